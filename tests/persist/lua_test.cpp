// The "libvelm" module in an embedding host: open, new and save with real files, bad arguments, collection.
#include "core/velmaudio.h"
#include "core/velmqueries.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "persist/velmlua.h"
#include "testaudio.hpp"

#include <gtest/gtest.h>
#include <lua5.1/lua.hpp>

#include <string>

namespace {

// A Lua state where require "libvelm" finds the module.
class LuaTest : public ::testing::Test {
protected:
    // Writes a two-channel sine file, then registers luaopen_libvelm under package.preload so that
    // require builds the module from the C function without searching any path. A failed ASSERT
    // here ends the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(velmtest::write_audio(input, velmtest::sine(RATE, 2, FRAMES), RATE, 2));
        L = luaL_newstate();
        luaL_openlibs(L);
        // Stack after the two gets is package then preload, so index -2 below names preload once
        // the function is pushed, and the pop of 2 leaves the stack empty.
        lua_getglobal(L, "package");
        lua_getfield(L, -1, "preload");
        lua_pushcfunction(L, luaopen_libvelm);
        lua_setfield(L, -2, "libvelm");
        lua_pop(L, 2);
        set("IN", input);
        ASSERT_EQ(run("libvelm = require 'libvelm'"), "");
    }
    // TearDown goes through close(), so a test that already closed the state by hand is not closed
    // twice.
    void TearDown() override { close(); }

    void close()
    {
        // lua_close runs the __gc of every userdata still alive, which is how the last test sees
        // its final collection.
        if (L) lua_close(L);
        L = nullptr;
    }

    void set(const char *name, const std::string &value)
    {
        // Pushing with an explicit length keeps paths intact even if they hold zero bytes.
        lua_pushlstring(L, value.data(), value.size());
        lua_setglobal(L, name);
    }

    std::string global(const char *name)
    {
        lua_getglobal(L, name);
        size_t length = 0;
        // lua_tolstring answers null for values that are neither strings nor numbers, which
        // becomes "<nil>".
        const char *text = lua_tolstring(L, -1, &length);
        std::string out = text ? std::string(text, length) : "<nil>";
        lua_pop(L, 1);
        return out;
    }

    // Runs a chunk; "" when it ran through, else the Lua error message.
    std::string run(const std::string &chunk)
    {
        // Both a syntax error from loading and a runtime error from pcall leave exactly one
        // message on the stack; with no handler it carries no traceback.
        if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return error;
        }
        return "";
    }

    static constexpr int RATE = 22050;
    // 4410 frames at 22050 Hz is 0.2 s of sound.
    static constexpr int FRAMES = 4410;
    velmtest::TempDir dir;
    std::string input = dir.file("in.wav");
    lua_State *L = nullptr;
};

TEST_F(LuaTest, OpenNewSaveAndReopenKeepTheSoundAndTheFormat)
{
    set("FLAC", dir.file("out.flac"));
    set("WIDE", dir.file("wide.wav"));
    // Saves as FLAC by extension and as 24-bit WAVE by an explicit format, then reopens the FLAC
    // with 'AUTO' and saves it once more, so the third file has gone through a full round trip.
    ASSERT_EQ(run("local doc, err = libvelm.open(IN)\n"
                  "assert(doc and err == nil)\n"
                  "assert(doc:save(FLAC) == true)\n"
                  "assert(doc:save(WIDE, 'WAVE[nbits=24]') == true)\n"
                  "local again, e2 = libvelm.open(FLAC, 'AUTO')\n"
                  "assert(again and e2 == nil)\n"
                  "assert(again:save(FLAC .. '.wav'))\n"),
              "");
    const auto original = velmtest::read_audio(input);
    for (const char *name : {"out.flac", "wide.wav", "out.flac.wav"}) {
        int rate = 0, channels = 0;
        const auto copy = velmtest::read_audio(dir.file(name), &rate, &channels);
        EXPECT_EQ(rate, RATE) << name;
        EXPECT_EQ(channels, 2) << name;
        ASSERT_EQ(copy.size(), original.size()) << name;
        // Every 97th sample is compared; the 1e-4 tolerance allows for rounding in the saved
        // sample formats.
        for (size_t i = 0; i < copy.size(); i += 97) ASSERT_NEAR(copy[i], original[i], 1e-4) << name << " at " << i;
    }
    // Covers a method call (module passed as first argument) and a plain call with nil, and a
    // format whose keys come in a different order; a bare new() gives 8000 Hz mono.
    struct Case {
        const char *call;
        int rate, channels;
    } cases[] = {
        {"libvelm:new()", 8000, 1},
        {"libvelm:new('AUTO[sr=44100,nc=2]')", 44100, 2},
        {"libvelm.new(nil, 'WAVE[nc=3,sr=16000,nbits=24]')", 16000, 3},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case writes new0.wav, new1.wav, new2.wav in turn.
        const std::string path = dir.file("new" + std::to_string(n++) + ".wav");
        set("OUT", path);
        ASSERT_EQ(run("local doc, err = " + std::string(c.call) + "\nassert(doc and err == nil)\nassert(doc:save(OUT))"), "")
            << c.call;
        int rate = 0, channels = 0;
        velmtest::read_audio(path, &rate, &channels);
        EXPECT_EQ(rate, c.rate) << c.call;
        EXPECT_EQ(channels, c.channels) << c.call;
    }
}

TEST_F(LuaTest, FailuresAnswerNilAndWrongArgumentsRaiseTheStandardErrors)
{
    set("MISSING", dir.file("missing.wav"));
    set("NOFOLDER", dir.file("no/folder/x.wav"));
    // Failures to open, create or save return nil and a message instead of raising. The bad
    // formats cover a non-number, a huge channel count, an open bracket, an unknown key, an empty
    // string, a missing type and a negative rate.
    ASSERT_EQ(run("local doc, err = libvelm.open(MISSING)\n"
                  "assert(doc == nil and err == 'Unable to open VELMAUDIO.', tostring(err))\n"
                  "for _, bad in ipairs({'AUTO[sr=abc]', 'AUTO[nc=100000]', 'AUTO[sr=8000', 'AUTO[colour=red]', '', "
                  "'[sr=8000]', 'AUTO[sr=-5]'}) do\n"
                  "  local d, e = libvelm:new(bad)\n"
                  "  assert(d == nil and e == 'Unable to open VELMAUDIO.', bad)\n"
                  "end\n"
                  "local untitled = libvelm:new()\n"
                  "local ok, msg = untitled:save()\n"
                  "assert(ok == nil and msg == 'Unable to save VELMAUDIO')\n"
                  "ok, msg = untitled:save(NOFOLDER)\n"
                  "assert(ok == nil and msg == 'Unable to save VELMAUDIO')\n"
                  "ok, msg = untitled:save(IN .. '.wav', 'NOSUCHTYPE')\n"
                  "assert(ok == nil and msg == 'Unable to save VELMAUDIO')\n"),
              "");
    struct Case {
        const char *call, *message;
    } cases[] = {
        {"libvelm.open(IN, {})", "bad argument #2 to 'open' (string expected, got table)"},
        {"local d = libvelm:new(); d.save({})", "bad argument #1 to 'save' (KORVA.libvelm.VELMAUDIO expected, got table)"},
        {"local d = libvelm:new(); getmetatable(d).__gc(42)", "bad argument #1 to '__gc' (KORVA.libvelm.VELMAUDIO expected, got number)"},
    };
    for (const Case &c : cases) {
        const std::string error = run(c.call);
        // Wrong argument types, unlike failed operations, raise a Lua error.
        EXPECT_NE(error.find("bad argument"), std::string::npos) << c.call << ": " << error;
        // Lua names the function only when it can see how it was called.
        EXPECT_NE(error.find(std::string(c.message).substr(std::string(c.message).find('('))), std::string::npos)
            << c.call << ": " << error;
    }
}

TEST_F(LuaTest, UndoRedoEffectsLoudnessAndPlugins)
{
    // A freshly opened document has no history, so redo and redolabel both answer nil.
    ASSERT_EQ(run("doc = libvelm.open(IN)\nassert(doc:redo() == nil and doc:redolabel() == nil)"), "");
    lua_getglobal(L, "doc");
    // The userdata block holds the VELMAUDIO handle, so C calls below act on the same document the
    // script sees.
    VELMAUDIO doc = *static_cast<VELMAUDIO *>(lua_touserdata(L, -1));
    // An edit made through the C API must show up in the Lua undo history under its label.
    ASSERT_TRUE(VELMAUDIO_SelectAll(doc) && VELMAUDIO_Silence(doc, "Hush"));
    // After undo and redo, a second redo has nothing left and returns nil with 'Nothing to redo'
    // as its second value.
    ASSERT_EQ(run("assert(doc:undolabel() == 'Hush' and doc:undo() == true and doc:redolabel() == 'Hush')\n"
                  "assert(doc:redo() == true and select(2, doc:redo()) == 'Nothing to redo')"),
              "");
    // Starting from -1 and 1 means a call that left them unset would fail the zero checks.
    float low = -1, high = 1;
    ASSERT_TRUE(VELMAUDIO_GetChannelMinMax(doc, 0, &low, &high));
    EXPECT_EQ(low, 0.0f); // silent again after the redo
    EXPECT_EQ(high, 0.0f);
    // Loudness needs 400 ms blocks: a second of tone.
    const std::string tone = dir.file("second.wav");
    // RATE frames make one second of tone.
    ASSERT_TRUE(velmtest::write_audio(tone, velmtest::sine(RATE, 2, RATE), RATE, 2));
    set("TONE", tone);
    // The loudness effect must bring integrated loudness to -20 within 0.2 and keep the true peak
    // at or under 0.05 for a ceiling of 0; a tempo factor of 1000 is refused with a message.
    ASSERT_EQ(run("local doc = libvelm.open(TONE)\n"
                  "local before = doc:loudness()\n"
                  "assert(doc:effect('loudness[target=-20,ceiling=0]') == true)\n"
                  "local after = doc:loudness()\n"
                  "assert(math.abs(after.integrated + 20) < 0.2, after.integrated)\n"
                  "assert(after.integrated ~= before.integrated and after.true_peak <= 0.05)\n"
                  "local ok, message = doc:effect('tempo[factor=1000]')\n"
                  "assert(ok == nil and message == 'Unable to run the effect')\n"
                  "local uris = libvelm.plugins()\n"
                  "FOUND = false\n"
                  "for _, uri in ipairs(uris) do FOUND = FOUND or uri:match('mda/Overdrive$') ~= nil end\n"
                  "FOUND = tostring(FOUND)\n"),
              "");
    // FOUND is turned into a string so global() can read it back.
    EXPECT_EQ(global("FOUND"), "true");
}

// Collection closes each document once, also those a failed script left.
TEST_F(LuaTest, CollectionClosesEachDocumentOnce)
{
    const int before = CountRegisteredObjects();
    // The error ends the chunk, leaving both documents unreachable.
    EXPECT_NE(run("local a = libvelm.open(IN)\nlocal b = libvelm:new()\nerror('stopped here')").find("stopped here"),
              std::string::npos);
    testing::internal::CaptureStderr();
    ASSERT_EQ(run("collectgarbage()\ncollectgarbage()"), "");
    // Two unreachable documents, so two collection messages, and the object count returns to where
    // it started.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I have been collected!\nI have been collected!\n");
    EXPECT_EQ(CountRegisteredObjects(), before);
    ASSERT_EQ(run("kept = libvelm.open(IN)"), "");
    // Keeping the document in a global stops it being collected.
    EXPECT_EQ(CountRegisteredObjects(), before + 1);

    // A collector called by hand closes the document once; later calls and the last collection find none.
    testing::internal::CaptureStderr();
    // Two hand calls of __gc close the document once; saving it afterwards fails with nil.
    ASSERT_EQ(run("local gc = getmetatable(kept).__gc\ngc(kept)\ngc(kept)\nassert(kept:save() == nil)"), "");
    EXPECT_EQ(CountRegisteredObjects(), before);
    close();
    // Three messages in all across the two hand calls and the close, while the count drops only
    // once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "I have been collected!\nI have been collected!\nI have been collected!\n");
    EXPECT_EQ(CountRegisteredObjects(), before);
}

} // namespace
