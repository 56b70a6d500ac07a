// Library start-up: the services, then the subsystems wired to the document.
#ifndef VELM_ENTRY_STARTUP_HPP
#define VELM_ENTRY_STARTUP_HPP

namespace velm {

// Run when the shared library is loaded and unloaded.
void process_attach();
void process_detach();

// Fill the hooks of the document and of the renderer from the layers above.
void wire_document_hooks();
void wire_control_hooks();

} // namespace velm

#endif
