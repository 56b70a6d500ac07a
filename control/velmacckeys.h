/* The button and modifier bits are shared by the canvas and the controller
 * and live below both; this name keeps the installed include path. */
#ifndef VELM_CONTROL_ACCKEYS_H
#define VELM_CONTROL_ACCKEYS_H

#include "core/velmacckeys.h"

#endif /* VELM_CONTROL_ACCKEYS_H */
