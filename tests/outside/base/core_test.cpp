// Start-up and shut-down, versions, the log, memory pools, threads, notifications, Lua helpers, texts, files, lists.
#include "base_test_support.h"
#include "outside/base/bllua.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Objects passed to Dispose, in call order; it lives across tests, so the test that reads it
// clears it first.
std::vector<void *> disposed;

// Disposal callback: records the object, unregisters it, and returns 1.
int Dispose(void *object)
{
    disposed.push_back(object);
    UnRegisterObject(object);
    return 1;
}

} // namespace

// A plain TEST rather than BaseTest, so the test controls the nesting itself: two starts here,
// then three finalizes below.
TEST(StartUp, NestedStartsNeedAsManyFinalizesAndTheLastDisposes)
{
    int a = 0, b = 0, c = 0;
    disposed.clear();
    BLCORE_Initialize();
    BLCORE_Initialize();
    // &c below has no disposer, so it can be registered but can never appear in disposed.
    EXPECT_EQ(RegisterObject(&a, 0, Dispose), 1);
    EXPECT_EQ(RegisterObject(&a, 0, Dispose), 0) << "registered once";
    EXPECT_EQ(RegisterObject(&b, 0, Dispose), 1);
    EXPECT_EQ(RegisterObject(&c, 0, nullptr), 1);
    // Unregistering &b leaves &a and &c, so the count is 2 and only &a is disposed at the last
    // finalize.
    EXPECT_EQ(UnRegisterObject(&b), 1);
    EXPECT_EQ(CountRegisteredObjects(), 2);

    // This finalize matches one of the two starts, so the library is still running afterwards.
    BLCORE_Finalize();
    EXPECT_TRUE(disposed.empty()) << "only the last finalize disposes";
    BLCORE_Finalize();
    EXPECT_EQ(disposed, std::vector<void *>{&a});
    BLCORE_Finalize(); // one too many does nothing
    EXPECT_FALSE(BLCORE_IsInitialized());
    EXPECT_EQ(CountRegisteredObjects(), 0);
    EXPECT_FALSE(IsRegisteredObject(&c));
    // Null objects are refused both ways, even after the library has stopped.
    EXPECT_EQ(RegisterObject(nullptr, 0, Dispose), 0);
    EXPECT_EQ(UnRegisterObject(nullptr), 0);
}

using Logging = BaseTest;

TEST_F(Logging, SinkSeesKeptMessagesAndAFileGetsThemAppended)
{
    // LogCapture remembers the level in effect now and restores it when the test ends, even though
    // the level is changed just below.
    LogCapture log;
    BLDEBUG_SetLevel(BLDEBUG_LEVEL_INFO);
    BLDEBUG_Log(1, "too detailed"); // one past the level
    EXPECT_TRUE(log.messages.empty());

    // A Windows size prefix reads as 64 bits.
    const int64_t before = 5000000000, after = 3000000000;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    // GCC does not know the %I64 prefixes, hence the suppressed warnings; the expected text shows
    // the 5 width applies to the 64-bit unsigned value, so 42 becomes three spaces then 42, and %%
    // becomes one percent sign.
    BLDEBUG_Log(-1, "Size change: %I64d -> %I64d (%d bytes freed) %5I64u%%", before, after, 7,
                static_cast<uint64_t>(42));
#pragma GCC diagnostic pop
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, "Size change: 5000000000 -> 3000000000 (7 bytes freed)    42%");

    BLDEBUG_SetSink(nullptr, nullptr);
    const std::string path = std::string(VELM_TEST_BINARY_DIR) + "/logging_test.log";
    // The old file is removed first, so the final comparison proves only the two messages logged
    // between opening and closing reach it.
    std::remove(path.c_str());
    BLDEBUG_Log(0, "before any destination");
    ASSERT_EQ(BLDEBUG_SetLogFile(path.c_str()), 1);
    BLDEBUG_Log(0, "first");
    // Errors go to the file with an "ERROR: " prefix, as the expected text shows.
    BLDEBUG_Error(-1, "second %d", 2);
    EXPECT_EQ(BLDEBUG_SetLogFile(nullptr), 1);
    BLDEBUG_Log(0, "after closing");
    EXPECT_EQ(ReadAll(path), "first\nERROR: second 2\n");
    // A path in a folder that does not exist cannot be opened, so 0 is returned.
    EXPECT_EQ(BLDEBUG_SetLogFile("/nonexistent-folder/x.log"), 0);
    std::remove(path.c_str());
}

using MemoryPool = BaseTest;

TEST_F(MemoryPool, BlocksAreZeroFilledOwnedAndReleased)
{
    // Two pools, so a block can be handed to the wrong one.
    BLMEM a = BLMEM_CreateMemDescrEx("A", 0, 0);
    BLMEM b = BLMEM_CreateMemDescrEx("B", 0, 0);
    void *from_a = BLMEM_New(a, 64);
    EXPECT_EQ(std::memcmp(from_a, std::vector<char>(64, 0).data(), 64), 0) << "blocks are zero-filled";
    int on_stack = 0;
    // Delete accepts only the exact start of a block from its own pool; the wrong pool, a stack
    // address and an address 8 bytes into the block each return 0.
    EXPECT_EQ(BLMEM_Delete(b, from_a), 0);
    EXPECT_EQ(BLMEM_Delete(a, &on_stack), 0);
    EXPECT_EQ(BLMEM_Delete(a, static_cast<char *>(from_a) + 8), 0);
    EXPECT_EQ(BLMEM_Delete(a, from_a), 1);
    EXPECT_EQ(BLMEM_Delete(a, from_a), 0) << "a block is deleted once";
    BLMEM_DisposeMemDescr(a);
    BLMEM_DisposeMemDescr(b);

    // Disposing frees every block (the leak check would report any left behind); resetting keeps the pool usable.
    BLMEM pool = BLMEM_CreateMemDescrEx("Many", 4096, 0);
    // Sizes 1 through 100 add up to 100*101/2 = 5050, the figure SizeInMemory reports, so it
    // counts requested bytes.
    for (int i = 1; i <= 100; ++i) ASSERT_NE(BLMEM_New(pool, static_cast<size_t>(i)), nullptr);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 5050);
    // Resetting drops every block at once; the pool still serves the 16-byte request below.
    EXPECT_EQ(BLMEM_ResetMemSpace(pool), 1);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 0);
    BLMEM_New(pool, 16);
    // Freeing unused memory keeps the one live 16-byte block, so the count stays 16.
    EXPECT_EQ(BLMEM_FreeUnusedMemory(pool), 1);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 16);
    EXPECT_EQ(BLMEM_DisposeMemDescr(pool), 1);
}

TEST_F(MemoryPool, AbsurdSizesAndNullHandlesFailAndOverlapCopy)
{
    // A null name reads back as an empty string.
    BLMEM pool = BLMEM_CreateMemDescrEx(nullptr, 0, 0);
    EXPECT_STREQ(BLMEM_Name(pool), "");
    // SIZE_MAX and one byte over BLMEM_MAX_BLOCK_SIZE both give null without changing the size
    // count.
    EXPECT_EQ(BLMEM_New(pool, SIZE_MAX), nullptr);
    EXPECT_EQ(BLMEM_New(pool, BLMEM_MAX_BLOCK_SIZE + 1), nullptr);
    EXPECT_EQ(BLMEM_SizeInMemory(pool), 0);
    // A zero-size request still returns a non-null pointer, and a second such request returns a
    // different one.
    void *empty = BLMEM_New(pool, 0);
    EXPECT_TRUE(empty != nullptr && empty != BLMEM_New(pool, 0));
    BLMEM_DisposeMemDescr(pool);

    EXPECT_EQ(BLMEM_New(nullptr, 8), nullptr);

    char text[] = "abcdefgh";
    // The ranges overlap; "abcde" lands at index 2 as if copied through a temporary, giving
    // "ababcdeh", and the destination is returned.
    EXPECT_EQ(BLMEM_OverlapMemCopy(text + 2, text, 5), text + 2);
    EXPECT_STREQ(text, "ababcdeh");
}

using Threads = BaseTest;

TEST_F(Threads, EndThreadJoinsTheWorkerAndMutexesHaveOwners)
{
    // Waiting joins the worker: it has finished once EndThread returns.
    static std::atomic<bool> finished{false};
    // The worker must be a capture-less lambda to convert to a plain function pointer, which is
    // why finished is a static atomic rather than a captured local.
    BLTHREAD t = BLTHREAD_AddThread(
        [](void *) -> void * {
            // The sleep makes it likely the worker is still running when EndThread is called, so
            // finished being true shows the call waited.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            finished = true;
            return nullptr;
        },
        nullptr, 0);
    EXPECT_EQ(BLTHREAD_EndThread(t, 1), 1);
    EXPECT_TRUE(finished);

    // A null thread function gives a null handle, and locking a null mutex returns 0.
    EXPECT_EQ(BLTHREAD_AddThread(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(MutexLock(nullptr), 0);

    BLMUTEX m = MutexInit();
    EXPECT_EQ(MutexLock(m), 1);
    EXPECT_EQ(MutexTryLock(m), 1) << "the owner may take its lock again";
    // Start at -1, so a 0 from the other thread differs from the thread never having run.
    int other_try = -1, other_unlock = -1;
    // The other thread, joined at once, tries to take and release the lock while this thread holds
    // it twice.
    std::thread([&] {
        other_try = MutexTryLock(m);
        other_unlock = MutexUnlock(m);
    }).join();
    EXPECT_EQ(std::make_pair(other_try, other_unlock), std::make_pair(0, 0)) << "only the owner may unlock";
    EXPECT_EQ(MutexDestroy(m), 0) << "a held lock is not destroyed";
    // Two unlocks balance the MutexLock and MutexTryLock above; a third finds nothing held.
    EXPECT_EQ(MutexUnlock(m), 1);
    EXPECT_EQ(MutexUnlock(m), 1);
    EXPECT_EQ(MutexUnlock(m), 0) << "nothing left to unlock";
    // Once fully released, another thread can take the lock; after it unlocks, destroy succeeds.
    std::thread([&] { other_try = MutexTryLock(m); MutexUnlock(m); }).join();
    EXPECT_EQ(other_try, 1);
    EXPECT_EQ(MutexDestroy(m), 1);
}

namespace {

// A Lua state with the standard libraries and the base module opened.
class Lua : public BaseTest {
protected:
    // Starts the library first, then runs luaopen_libvelmbase through lua_call with no results
    // kept, so the chunks below can reach the libvelmbase table.
    void SetUp() override
    {
        BaseTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_pushcfunction(L, luaopen_libvelmbase);
        lua_call(L, 0, 0);
    }
    // Teardown runs in reverse order: the Lua state is closed before the library is finalized.
    void TearDown() override
    {
        lua_close(L);
        BaseTest::TearDown();
    }
    // Runs a chunk; its first result as text (or the error message).
    std::string Run(const char *chunk)
    {
        // On failure luaL_dostring leaves the message on top; both paths empty the stack, so in
        // the next Run index 1 is that chunk's first result.
        if (luaL_dostring(L, chunk) != 0) {
            std::string error = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return error;
        }
        // An absent or nil first result reads as "nil"; anything else goes through
        // luaL_checkstring.
        std::string result = lua_isnoneornil(L, 1) ? "nil" : luaL_checkstring(L, 1);
        lua_settop(L, 0);
        return result;
    }
    lua_State *L = nullptr;
};

// Registration list holding only the terminating entry, for calls that need a valid list of no
// functions.
const luaL_Reg no_calls[] = {{nullptr, nullptr}};

} // namespace

TEST_F(Lua, HelpersRefuseNullArgumentsAndTheBaseModuleAnswers)
{
    // Each helper refuses a null state or a null name with 0.
    EXPECT_EQ(L_RegisterType(nullptr, "x", no_calls), 0);
    EXPECT_EQ(L_RegisterType(L, nullptr, no_calls), 0);
    EXPECT_EQ(L_OpenModule(L, nullptr, no_calls), 0);
    EXPECT_EQ(L_Return_ReturnStatus(nullptr, 1, "x"), 0);
    // Status 0 with a null message returns 2 and leaves "failed" on top; the depth check below
    // counts these two values.
    EXPECT_EQ(L_Return_ReturnStatus(L, 0, nullptr), 2);
    EXPECT_STREQ(lua_tostring(L, -1), "failed");
    EXPECT_EQ(L_RegisterType(L, "TEST.Bare", nullptr), 1);
    EXPECT_EQ(lua_gettop(L), 2) << "registering a type leaves the stack alone";

    // Clears those values, so Run starts on an empty stack.
    lua_settop(L, 0);
    // A registered component reads back from a script as its name followed by the four numbers
    // joined by dots.
    BLVERSION_Register("libvelm", 2, 6, 0, 2985);
    EXPECT_EQ(Run("return libvelmbase.version('libvelm')"), "libvelm 2.6.0.2985");
    EXPECT_EQ(Run("local v, why = libvelmbase.version('nothing'); return why"), "unknown component");

    // The first change returns true; repeating the identical assignment returns nil, which
    // tostring renders as "nil".
    EXPECT_EQ(Run("return tostring(libvelmbase.setsetting('libvelm.lua.answer=42'))"), "true");
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.lua.answer"), 42);
    EXPECT_EQ(Run("return tostring(libvelmbase.setsetting('libvelm.lua.answer=42'))"), "nil");
    // Lookup ignores case: "Lua.Answer" finds the key set as "lua.answer".
    EXPECT_EQ(Run("return libvelmbase.getsetting('libvelm.Lua.Answer')"), "42");
    EXPECT_EQ(Run("return libvelmbase.getsetting('libvelm.lua.other=[%d]')"), "%d")
        << "script texts are never used as formats";

    // The script's %s has no argument, and the captured text keeps it as written.
    LogCapture log;
    Run("libvelmbase.log(0, 'from a script %s')");
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, "from a script %s");

    char text[64];
    // This ends the fixture's single start; TearDown's loop then finds nothing left to finalize.
    BLCORE_Finalize();
    EXPECT_EQ(BLVERSION_String("libvelm", text, sizeof text), 0) << "finalize forgets versions";
}

namespace fs = std::filesystem;

// A plain TEST: these text helpers are called without starting the library.
TEST(DoubleText, VectorRoundTripAndRefusals)
{
    const double values[] = {0.5, -1, 1e-10, 3.141592653589793, 48000};
    char buffer[128];
    // Values are written as short as they read, -1 as "-1" and 48000 as "48000", and read back
    // exactly equal; the returned length excludes the terminator.
    const int length = BLSTRING_SetDoubleVectorToString(values, 5, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "[0.5,-1,1e-10,3.141592653589793,48000]");
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    double back[5] = {};
    ASSERT_EQ(BLSTRING_GetDoubleVectorFromString(buffer, back, 5), 5);
    EXPECT_EQ(std::vector<double>(back, back + 5), std::vector<double>(values, values + 5));

    // Zero values write "[]" and return its length, 2.
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(values, 0, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "[]");
    // Reading accepts spaces around brackets and commas, a leading "+", and exponents.
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(" [ 1 , +2.5,-3e2 ] ", back, 5), 3);
    EXPECT_EQ(std::vector<double>(back, back + 3), std::vector<double>({1, 2.5, -300}));
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString("[1,2,3]", nullptr, 0), 3) << "counting only";

    // Three values do not fit in 8 bytes, so the call returns -1 and leaves an empty string
    // instead of "junk".
    char small[8] = "junk";
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(values, 3, small, sizeof small), -1);
    EXPECT_STREQ(small, "");

    double out[2];
    // Each entry breaks the syntax: empty text, missing brackets, an empty or missing separator, a
    // non-number, trailing text, or commas without values.
    const char *bad[] = {"", "1,2", "[1,2", "[1,,2]", "[1 2]", "[a]", "[1]x", "[,]", "[1,]"};
    for (const char *text : bad) EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(text, out, 2), -1) << text;
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString("[1,2,3]", out, 2), -1) << "over capacity";
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(nullptr, out, 2), -1);
}

TEST(DoubleText, MatrixRoundTrip)
{
    // Row-major: the first three values are row one, the next three row two.
    const double gains[] = {1, 0.5, 0, -0.25, 2, 3};
    char buffer[256];
    ASSERT_GT(BLSTRING_SetDoubleMatrixToString(gains, 2, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "[[1,0.5,0],[-0.25,2,3]]");
    double back[6];
    int rows = 0, columns = 0;
    // Returns the count of values read and sets rows and columns from the nesting.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString(buffer, back, 6, &rows, &columns), 6);
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(2, 3));
    EXPECT_EQ(std::vector<double>(back, back + 6), std::vector<double>(gains, gains + 6));

    // Zero rows write "[]", which reads back as 0 values and 0 rows.
    EXPECT_EQ(BLSTRING_SetDoubleMatrixToString(gains, 0, 3, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "[]");
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[]", back, 6, &rows, &columns), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[[1,2],[3]]", back, 6, &rows, &columns), -1) << "ragged rows";
    // Four values do not fit a capacity of 3.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[[1,2],[3,4]]", back, 3, &rows, &columns), -1);
    // A flat vector is not a matrix.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[1,2]", back, 6, &rows, &columns), -1);
    char small[10];
    // The 23-character matrix text cannot fit in 10 bytes.
    EXPECT_EQ(BLSTRING_SetDoubleMatrixToString(gains, 2, 3, small, sizeof small), -1);
}

class Files : public BaseTest {
protected:
    // Rebuilds files_test/sub/a.wav holding "data" after removing leftovers from any earlier run.
    void SetUp() override
    {
        BaseTest::SetUp();
        folder = fs::path(VELM_TEST_BINARY_DIR) / "files_test";
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        file = folder / "sub" / "a.wav";
        std::ofstream(file) << "data";
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        BaseTest::TearDown();
    }
    fs::path folder, file;
};

TEST_F(Files, KindsExistenceCanonicalNamesAndTimes)
{
    // Kinds seen here: 1 for a file, 2 for a folder, 3 for /dev/null, 0 for a missing path.
    EXPECT_EQ(BLIO_GetHFileKind(file.c_str()), 1);
    EXPECT_EQ(BLIO_GetHFileKind(folder.c_str()), 2);
    EXPECT_EQ(BLIO_GetHFileKind("/dev/null"), 3);
    EXPECT_EQ(BLIO_GetHFileKind((folder / "none").c_str()), 0);
    EXPECT_TRUE(BLIO_FileExists(file.c_str()));
    EXPECT_FALSE(BLIO_FileExists((folder / "none").c_str()));
    EXPECT_FALSE(BLIO_FileExists(""));

    // Canonical names are absolute, tidy and cut to the buffer.
    char buffer[1024];
    const std::string messy = (folder / "sub" / ".." / "sub" / "." / "a.wav").string();
    ASSERT_NE(BLIO_ExtractCanonicalFileName(messy.c_str(), buffer, sizeof buffer), nullptr);
    // The comparison is against std::filesystem::canonical, so ".." and "." must be resolved away.
    EXPECT_EQ(fs::path(buffer), fs::canonical(file));

    // A name that does not exist yet is still made absolute and tidy.
    const fs::path cwd = fs::current_path();
    // Relative names resolve from the working directory, so it is switched and restored before the
    // check, leaving later tests unaffected.
    fs::current_path(folder);
    EXPECT_NE(BLIO_ExtractCanonicalFileName("sub/../new.wav", buffer, sizeof buffer), nullptr);
    fs::current_path(cwd);
    EXPECT_EQ(fs::path(buffer), fs::canonical(folder) / "new.wav");

    char small[6];
    // A 6-byte buffer gets the first 5 characters plus the terminator, and the buffer itself is
    // returned; a zero-size buffer gives null.
    EXPECT_EQ(BLIO_ExtractCanonicalFileName(file.c_str(), small, sizeof small), small);
    EXPECT_EQ(std::string(small), fs::canonical(file).string().substr(0, 5));
    EXPECT_EQ(BLIO_ExtractCanonicalFileName("x", buffer, 0), nullptr);

    // Kinds 0, 1 and 2 all give a nonzero time for an existing file; kind 2 is the one tracked
    // below.
    const uint64_t before = BLUTIL_GetFileTime(file.c_str(), 2);
    ASSERT_GT(before, 0u);
    EXPECT_GT(BLUTIL_GetFileTime(file.c_str(), 0), 0u);
    EXPECT_GT(BLUTIL_GetFileTime(file.c_str(), 1), 0u);
    EXPECT_EQ(BLtimeToBLtimeStamp(before), BLUTIL_GetFileTime(file.c_str(), 2))
        << "a stamp equals the unchanged file's time";
    // Moving the write time 5 seconds ahead raises kind 2 by 5,000,000,000, so these times count
    // nanoseconds.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    EXPECT_EQ(BLUTIL_GetFileTime(file.c_str(), 2), before + 5000000000ull);
    EXPECT_EQ(BLUTIL_GetFileTime((folder / "none").c_str(), 2), 0u);
    // A missing file or an unknown kind such as 7 gives 0.
    EXPECT_EQ(BLUTIL_GetFileTime(file.c_str(), 7), 0u);
    // The current time is in the same unit as file times.
    EXPECT_GE(BLgetgmtime(), before);
}

TEST(Display, NonsenseSizesAreIgnoredAndLists)
{
    // Both values are out of range and ignored, so the height read back is the 1080 already in
    // effect.
    BLUTILS_SetDisplaySize(0, -5);
    EXPECT_EQ(BLUTILS_GetDisplayHeight(), 1080);

    int a = 1, b = 2, c = 3;
    DLList *list = DLList_Create();
    EXPECT_EQ(DLList_Append(list, &a), 1);
    EXPECT_EQ(DLList_Append(list, &c), 1);
    // Position 1 places &b between &a and &c; position 9 is past the end of three items and is
    // refused.
    EXPECT_EQ(DLList_Insert(list, 1, &b), 1);
    EXPECT_EQ(DLList_Insert(list, 9, &b), 0);
    EXPECT_EQ(DLList_Append(list, nullptr), 0);
    EXPECT_EQ(DLList_Count(list), 3u);
    DLListIterator it;
    ASSERT_EQ(DLList_StartIterator(list, &it), 1);
    EXPECT_EQ(DLList_Next(&it), &a);
    EXPECT_EQ(DLList_Next(&it), &b);
    // The iterator has handed out two items and sits at index 2; after &a goes the list is [b, c],
    // so index 2 is past the end and Next gives null.
    EXPECT_EQ(DLList_Remove(list, &a), 1);
    EXPECT_EQ(DLList_Next(&it), nullptr) << "walks by position after a removal";
    EXPECT_EQ(DLList_Get(list, 0), &b);
    EXPECT_EQ(DLList_Get(list, 5), nullptr);
    EXPECT_EQ(DLList_Remove(list, &a), 0);
    EXPECT_EQ(DLList_Destroy(list), 1);
    EXPECT_EQ(DLList_Destroy(nullptr), 0);
}

namespace {

// A handler that records what it saw and answers as told.
struct Listener {
    std::string name;
    int answer = 1;
    // Journal shared by several listeners to record call order across them; null skips recording.
    std::vector<std::string> *journal = nullptr;
    // Copies of each event received.
    std::vector<BLNotifyEvent> seen;

    // user is the Listener registered with this function, and its answer becomes this handler's
    // result.
    static int Handle(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<Listener *>(user);
        self->seen.push_back(*event);
        if (self->journal) self->journal->push_back(self->name);
        return self->answer;
    }
};

} // namespace

using Notify = BaseTest;

TEST_F(Notify, HandlersSeeTheEventInOrderThenTheDefaults)
{
    std::vector<std::string> journal;
    int owner = 0, payload1 = 1, payload2 = 2;
    // All three share one journal, so call order across the dispatcher's handlers and the defaults
    // can be checked.
    Listener first{"first", 1, &journal}, second{"second", 1, &journal}, fallback{"default", 1, &journal};
    // Each event on d reports this pointer as its owner.
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(&owner);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &first), 1);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &second), 1);
    // Default handlers are not tied to d and run after the dispatcher's own handlers.
    EXPECT_EQ(BLNOTIFY_AddDefaultHandler(Listener::Handle, &fallback), 1);

    // The event code and both payload pointers reach each handler unchanged, along with the
    // dispatcher and its owner.
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20024, &payload1, &payload2), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "default"}));
    ASSERT_EQ(first.seen.size(), 1u);
    const BLNotifyEvent &e = first.seen[0];
    EXPECT_EQ(std::make_tuple(e.event, e.data1, e.data2, e.dispatcher, e.owner),
              std::make_tuple(0x20024u, static_cast<void *>(&payload1), static_cast<void *>(&payload2), d,
                              static_cast<void *>(&owner)));

    // The global dispatcher reaches its own handlers and the default ones only.
    Listener global{"global", 1, &journal};
    // A null dispatcher stands for the global one.
    BLNOTIFY_AddHandler(nullptr, Listener::Handle, &global);
    journal.clear();
    EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, 0x20003, nullptr, nullptr), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"global", "default"}));
    // Events on the global dispatcher report a null owner.
    EXPECT_EQ(fallback.seen.back().owner, nullptr);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 1);
}

TEST_F(Notify, FirstRefusalIsTheAnswerEveryHandlerStillRunsAndRegistrationRules)
{
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(nullptr);
    // Traces: veto's 0 makes the result 0; once veto is removed, agree's 1 and odd's 7 give 7.
    Listener agree{"agree", 1}, veto{"veto", 0}, odd{"odd", 7};
    BLNOTIFY_AddHandler(d, Listener::Handle, &agree);
    BLNOTIFY_AddHandler(d, Listener::Handle, &veto);
    BLNOTIFY_AddDefaultHandler(Listener::Handle, &odd);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x2000B, nullptr, nullptr), 0);
    EXPECT_EQ(odd.seen.size(), 1u) << "handlers after a refusal still see the event";
    BLNOTIFY_DelHandler(d, Listener::Handle, &veto);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 7);
    // With no handler at all, nobody refused.
    BLNOTIFY_DelHandler(d, Listener::Handle, &agree);
    BLNOTIFY_DelDefaultHandler(Listener::Handle, &odd);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 1);
    BLNOTIFY_DestroyDispatcher(d);

    d = BLNOTIFY_CreateDispatcher(nullptr);
    Listener a{"a"};
    // The same function and user pair added twice returns 1 both times but is kept once, so the
    // second delete finds nothing.
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 1);
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 1);
    EXPECT_EQ(BLNOTIFY_DelHandler(d, Listener::Handle, &a), 1);
    EXPECT_EQ(BLNOTIFY_DelHandler(d, Listener::Handle, &a), 0) << "a pair is kept once";
    // A null function is refused, and a pair never added as a default cannot be deleted.
    EXPECT_EQ(BLNOTIFY_AddHandler(d, nullptr, &a), 0);
    EXPECT_EQ(BLNOTIFY_DelDefaultHandler(Listener::Handle, &a), 0);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 1);
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 0) << "a destroyed dispatcher is refused";
    // The stale handle is refused by later calls, and sending on it returns 0.
    EXPECT_EQ(BLNOTIFY_AddHandler(d, Listener::Handle, &a), 0);
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 1, nullptr, nullptr), 0);
}

namespace {

// Handlers that change the registrations while an event is delivered.
struct Reentrant {
    // Set by the test; the handlers use event->dispatcher instead.
    BLNOTIFY dispatcher = nullptr;
    Listener added{"added"}, removed{"removed"};
    int calls = 0;

    // Removes itself from the dispatcher that is delivering; calls shows it ran for one event
    // only.
    static int RemoveItself(const BLNotifyEvent *event, void *user)
    {
        ++static_cast<Reentrant *>(user)->calls;
        BLNOTIFY_DelHandler(event->dispatcher, RemoveItself, user);
        return 1;
    }
    // Adds the added listener and removes the removed one, which comes later in the order.
    static int AddAndRemoveOthers(const BLNotifyEvent *event, void *user)
    {
        auto *self = static_cast<Reentrant *>(user);
        ++self->calls;
        BLNOTIFY_AddHandler(event->dispatcher, Listener::Handle, &self->added);
        BLNOTIFY_DelHandler(event->dispatcher, Listener::Handle, &self->removed);
        return 1;
    }
    // Destroys the dispatcher in the middle of its own delivery and answers 0.
    static int DestroyDispatcher(const BLNotifyEvent *event, void *user)
    {
        ++static_cast<Reentrant *>(user)->calls;
        BLNOTIFY_DestroyDispatcher(event->dispatcher);
        return 0;
    }
};

} // namespace

TEST_F(Notify, HandlersMayChangeRegistrationsDuringDelivery)
{
    Reentrant r;
    r.dispatcher = BLNOTIFY_CreateDispatcher(nullptr);
    // Order matters: removed comes after AddAndRemoveOthers, so it is taken out before its turn.
    BLNOTIFY_AddHandler(r.dispatcher, Reentrant::RemoveItself, &r);
    BLNOTIFY_AddHandler(r.dispatcher, Reentrant::AddAndRemoveOthers, &r);
    BLNOTIFY_AddHandler(r.dispatcher, Listener::Handle, &r.removed);

    EXPECT_EQ(BLNOTIFY_SendEvent(r.dispatcher, nullptr, 0, 1, nullptr, nullptr), 1);
    EXPECT_EQ(r.calls, 2);
    EXPECT_TRUE(r.removed.seen.empty()) << "removed before its turn: skipped";
    EXPECT_TRUE(r.added.seen.empty()) << "added during delivery: from the next event on";

    // RemoveItself is gone and added now runs, so calls rises by one, from AddAndRemoveOthers
    // only.
    EXPECT_EQ(BLNOTIFY_SendEvent(r.dispatcher, nullptr, 0, 2, nullptr, nullptr), 1);
    EXPECT_EQ(r.calls, 3) << "the self-removing handler ran once";
    EXPECT_EQ(r.added.seen.size(), 1u);
    BLNOTIFY_DestroyDispatcher(r.dispatcher);
}

TEST_F(Notify, AHandlerMayDestroyItsDispatcherAndFinalizeForgetsHandlers)
{
    Reentrant r;
    Listener after{"after"}, fallback{"default"};
    BLNOTIFY d = BLNOTIFY_CreateDispatcher(nullptr);
    // Registered ahead of after, so the destruction happens before after's turn.
    BLNOTIFY_AddHandler(d, Reentrant::DestroyDispatcher, &r);
    BLNOTIFY_AddHandler(d, Listener::Handle, &after);
    BLNOTIFY_AddDefaultHandler(Listener::Handle, &fallback);
    // The 0 is DestroyDispatcher's answer; the default handler still runs.
    EXPECT_EQ(BLNOTIFY_SendEvent(d, nullptr, 0, 0x20009, nullptr, nullptr), 0);
    EXPECT_TRUE(after.seen.empty()) << "the dispatcher's handlers went with it";
    EXPECT_EQ(fallback.seen.size(), 1u);
    // The handle was destroyed during delivery, so a second destroy returns 0.
    EXPECT_EQ(BLNOTIFY_DestroyDispatcher(d), 0);

    Listener global{"global"};
    BLNOTIFY_AddHandler(nullptr, Listener::Handle, &global);
    // Ends the fixture's single start, dropping both the global handler and the default one, so
    // the send below reaches neither; TearDown finds nothing left to finalize.
    BLCORE_Finalize();
    BLNOTIFY_SendEvent(nullptr, nullptr, 0, 1, nullptr, nullptr);
    EXPECT_TRUE(global.seen.empty());
    EXPECT_EQ(fallback.seen.size(), 1u);
}
