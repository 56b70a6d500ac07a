/**
 * @file
 * The Lua 5.1 module "libvelm" (require "libvelm"):
 *   libvelm.open(name [, format = "AUTO"])   -> document, nil | nil, message
 *   libvelm:new([format = "AUTO[sr=8000,nc=1]"]) -> document, nil | nil, message
 *     (the format is the second argument: call it with a colon)
 *   document:save([name [, format]])          -> true | nil, message
 *   document:effect(script [, label])         -> true | nil, message
 *     (an effect script over the selections or all: "tempo[factor=1.1]",
 *     "loudness[target=-16]", "lv2[uri=...]"; one undo step)
 *   document:loudness()                       -> {integrated=LUFS, range=LU,
 *     shortterm_max=LUFS, true_peak=dBTP} | nil, message
 *   libvelm.plugins()                         -> { URI, ... } of the installed LV2 plug-ins
 *   document:undo()                           -> true | nil, "Nothing to undo"
 *   document:redo()                           -> true | nil, "Nothing to redo"
 *   document:undolabel(), document:redolabel() -> the label of the step that
 *     undo or redo would take, or nil
 *   tostring(document)                        -> "VELMAUDIO object at 0x..."
 * A document object owns its document, which is closed when Lua collects it.
 */
#ifndef VELMLUA_H
#define VELMLUA_H

#include "core/velm_api.h"

#include <lua5.1/lua.h>

VELM_EXTERN_C_BEGIN

/** Loads the base library's module first, then leaves the "libvelm" table on
 * the stack.  Returns 1. */
VELM_API int luaopen_libvelm(lua_State *L);

VELM_EXTERN_C_END

#endif /* VELMLUA_H */
