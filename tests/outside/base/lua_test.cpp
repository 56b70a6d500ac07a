/*
 * Runs Lua scripts against the base module inside a fresh Lua state for each test. SetUp opens the
 * standard libraries and the module. Run executes one chunk and returns its first result, or the
 * error message, as text. The test checks that the binding helpers refuse null arguments, and that
 * scripts can reach component versions, settings and the log.
 */
#include "base_test_support.h"
#include "outside/base/bllua.h"

#include <string>

namespace {

// A Lua state with the standard libraries and the base module opened.
class Lua : public BaseTest {
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_pushcfunction(L, luaopen_libvelmbase);
        // The opener runs through lua_call with no arguments and no kept results, so the stack is
        // empty when each test body starts.
        lua_call(L, 0, 0);
    }
    void TearDown() override
    {
        lua_close(L);
        BaseTest::TearDown();
    }
    // Runs a chunk; its first result as text (or the error message).
    std::string Run(const char *chunk)
    {
        if (luaL_dostring(L, chunk) != 0) {
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            // Clearing the stack after every chunk means the next chunk's first result is again at
            // index 1.
            lua_settop(L, 0);
            return error;
        }
        // Index 1 holds the first result only because the stack was empty before the chunk ran; a
        // chunk that returns nothing or nil reads as "nil".
        std::string result = lua_isnoneornil(L, 1) ? "nil" : luaL_checkstring(L, 1);
        lua_settop(L, 0);
        return result;
    }
    lua_State *L = nullptr;
};

const luaL_Reg no_calls[] = {{nullptr, nullptr}};

} // namespace

TEST_F(Lua, HelpersRefuseNullArgumentsAndTheBaseModuleAnswers)
{
    EXPECT_EQ(L_RegisterType(nullptr, "x", no_calls), 0);
    EXPECT_EQ(L_RegisterType(L, nullptr, no_calls), 0);
    EXPECT_EQ(L_OpenModule(L, nullptr, no_calls), 0);
    EXPECT_EQ(L_Return_ReturnStatus(nullptr, 1, "x"), 0);
    // With a zero status the helper returns 2, and the value now on top of the stack is the text
    // "failed".
    EXPECT_EQ(L_Return_ReturnStatus(L, 0, nullptr), 2);
    EXPECT_STREQ(lua_tostring(L, -1), "failed");
    EXPECT_EQ(L_RegisterType(L, "TEST.Bare", nullptr), 1);
    // The two values left by the status call are still the only ones on the stack, so registering
    // a type leaves no net change.
    EXPECT_EQ(lua_gettop(L), 2) << "registering a type leaves the stack alone";

    // The base module reaches settings, versions and the log.
    lua_settop(L, 0);
    BLVERSION_Register("libvelm", 2, 6, 0, 2985);
    EXPECT_EQ(Run("return libvelmbase.version('libvelm')"), "libvelm 2.6.0.2985");
    EXPECT_EQ(Run("local v, why = libvelmbase.version('nothing'); return why"), "unknown component");

    EXPECT_EQ(Run("return tostring(libvelmbase.setsetting('libvelm.lua.answer=42'))"), "true");
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.lua.answer"), 42);
    // Setting the same value a second time reports no change, and the script prints that result as
    // nil.
    EXPECT_EQ(Run("return tostring(libvelmbase.setsetting('libvelm.lua.answer=42'))"), "nil");
    // The key is written with different capitals and still finds the value stored above.
    EXPECT_EQ(Run("return libvelmbase.getsetting('libvelm.Lua.Answer')"), "42");
    EXPECT_EQ(Run("return libvelmbase.getsetting('libvelm.lua.other=[%d]')"), "%d")
        << "script texts are never used as formats";

    LogCapture log;
    Run("libvelmbase.log(0, 'from a script %s')");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, "from a script %s");
}
