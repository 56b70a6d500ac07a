// Document helpers shared inside the core.
#ifndef VELM_STARTUP_INTERNAL_HPP
#define VELM_STARTUP_INTERNAL_HPP

#include "core/velmaudio.h"

namespace velm {

// Final teardown of a document, without events or reference counting.
int close_document(VELMAUDIO doc);

// The callback through which a signal asks its document for things.
int signal_callback(void *document, int code, void *data1, void *data2);

void set_last_error(int code);
// A document-layer reason (VELM_ERROR_BUSY ...) with no signal library error
// behind it: VELMAUDIO_GetLastError answers it until a signal call fails.
void set_layer_error(int code);

} // namespace velm

#endif
