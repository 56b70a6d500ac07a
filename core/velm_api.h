/* The export marks come from the lowest layer of the library; this name keeps
 * the headers of core/ and above, and installed consumers, reading as before. */
#ifndef VELM_CORE_API_H
#define VELM_CORE_API_H

#include "platform/velm_api.h"

#endif /* VELM_CORE_API_H */
