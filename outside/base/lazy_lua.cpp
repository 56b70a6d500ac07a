// Lua, opened when the first script runs (see lazylib_internal.h).  Both the
// base library and libvelm call Lua, so both compile this file.
#include "outside/base/lazylib_internal.h"
#include "velm_sonames.h"

#include <lua5.1/lua.hpp>

#include <cstdarg>

// Each expansion is a distinct lambda with its own static, so every function below is looked up
// once, on its first call, and later calls reuse the cached address.
#define LAZY(fn) VELM_LAZY(VELM_SONAME_LUA51, fn)

// Every forwarder keeps the exact signature from lua.hpp, so a mismatch fails to compile; the
// first call of any of them can abort the process when the library or function is missing.
lua_Integer luaL_checkinteger(lua_State *a, int b) { return LAZY(luaL_checkinteger)(a, b); }
const char *luaL_checklstring(lua_State *a, int b, size_t *c) { return LAZY(luaL_checklstring)(a, b, c); }
void *luaL_checkudata(lua_State *a, int b, const char *c) { return LAZY(luaL_checkudata)(a, b, c); }
int luaL_newmetatable(lua_State *a, const char *b) { return LAZY(luaL_newmetatable)(a, b); }
const char *luaL_optlstring(lua_State *a, int b, const char *c, size_t *d) { return LAZY(luaL_optlstring)(a, b, c, d); }
void luaL_register(lua_State *a, const char *b, const luaL_Reg *c) { LAZY(luaL_register)(a, b, c); }
void lua_call(lua_State *a, int b, int c) { LAZY(lua_call)(a, b, c); }
void lua_createtable(lua_State *a, int b, int c) { LAZY(lua_createtable)(a, b, c); }
void lua_getfield(lua_State *a, int b, const char *c) { LAZY(lua_getfield)(a, b, c); }
void *lua_newuserdata(lua_State *a, size_t b) { return LAZY(lua_newuserdata)(a, b); }
void lua_pushboolean(lua_State *a, int b) { LAZY(lua_pushboolean)(a, b); }
void lua_pushcclosure(lua_State *a, lua_CFunction b, int c) { LAZY(lua_pushcclosure)(a, b, c); }
void lua_pushnil(lua_State *a) { LAZY(lua_pushnil)(a); }
void lua_pushnumber(lua_State *a, lua_Number b) { LAZY(lua_pushnumber)(a, b); }
void lua_pushstring(lua_State *a, const char *b) { LAZY(lua_pushstring)(a, b); }
void lua_pushvalue(lua_State *a, int b) { LAZY(lua_pushvalue)(a, b); }
void lua_rawseti(lua_State *a, int b, int c) { LAZY(lua_rawseti)(a, b, c); }
void lua_setfield(lua_State *a, int b, const char *c) { LAZY(lua_setfield)(a, b, c); }
int lua_setmetatable(lua_State *a, int b) { return LAZY(lua_setmetatable)(a, b); }
void lua_settop(lua_State *a, int b) { LAZY(lua_settop)(a, b); }

// A variadic call cannot be forwarded; its v variant does the same work.
const char *lua_pushfstring(lua_State *a, const char *b, ...)
{
    // No va_list can be passed on through the lazily bound pointer, so the arguments are collected
    // here and handed to the v variant.
    va_list arguments;
    va_start(arguments, b);
    const char *pushed = lua_pushvfstring(a, b, arguments);
    // va_end runs only after lua_pushvfstring has consumed the list; the returned pointer comes
    // from Lua, not from the list.
    va_end(arguments);
    return pushed;
}
// lua.hpp already declares this function, so the call above resolves to this forwarder even though
// it is defined later.
const char *lua_pushvfstring(lua_State *a, const char *b, va_list c) { return LAZY(lua_pushvfstring)(a, b, c); }
