#include "base_test_support.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<void *> disposed;

int Dispose(void *object)
{
    disposed.push_back(object);
    UnRegisterObject(object);
    return 1;
}


} // namespace

TEST(StartUp, NestedStartsNeedAsManyFinalizesAndTheLastDisposes)
{
    int a = 0, b = 0, c = 0;
    disposed.clear();
    BLCORE_Initialize();
    BLCORE_Initialize();
    EXPECT_EQ(RegisterObject(&a, 0, Dispose), 1);
    EXPECT_EQ(RegisterObject(&a, 0, Dispose), 0) << "registered once";
    EXPECT_EQ(RegisterObject(&b, 0, Dispose), 1);
    EXPECT_EQ(RegisterObject(&c, 0, nullptr), 1);
    EXPECT_EQ(UnRegisterObject(&b), 1);
    EXPECT_FALSE(IsRegisteredObject(&b));
    EXPECT_TRUE(IsRegisteredObject(&a));
    EXPECT_EQ(CountRegisteredObjects(), 2);

    BLCORE_Finalize();
    EXPECT_TRUE(disposed.empty()) << "only the last finalize disposes";
    BLCORE_Finalize();
    EXPECT_EQ(disposed, std::vector<void *>{&a});
    BLCORE_Finalize(); // one too many does nothing
    EXPECT_FALSE(BLCORE_IsInitialized());
    EXPECT_EQ(CountRegisteredObjects(), 0);
    EXPECT_FALSE(IsRegisteredObject(&c));
    EXPECT_EQ(RegisterObject(nullptr, 0, Dispose), 0);
    EXPECT_EQ(UnRegisterObject(nullptr), 0);
}

using Versions = BaseTest;

TEST_F(Versions, RegisteredVersionReadsBack)
{
    char text[64];
    EXPECT_EQ(BLVERSION_Register("libvelm", 2, 6, 0, 2985), 1);
    ASSERT_EQ(BLVERSION_String("libvelm", text, sizeof text), 1);
    EXPECT_STREQ(text, "libvelm 2.6.0.2985");
    EXPECT_EQ(BLVERSION_String("unknown", text, sizeof text), 0);
    EXPECT_EQ(BLVERSION_Register(nullptr, 1, 0, 0, 0), 0);
    BLCORE_Finalize();
    EXPECT_EQ(BLVERSION_String("libvelm", text, sizeof text), 0) << "finalize forgets versions";
}

using Logging = BaseTest;

TEST_F(Logging, SinkSeesKeptMessagesAndAFileGetsThemAppended)
{
    LogCapture log;
    BLDEBUG_SetLevel(BLDEBUG_LEVEL_INFO);
    BLDEBUG_Log(1, "too detailed"); // one past the level
    EXPECT_TRUE(log.messages.empty());

    // A Windows size prefix reads as 64 bits.
    const int64_t before = 5000000000, after = 3000000000;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    BLDEBUG_Log(-1, "Size change: %I64d -> %I64d (%d bytes freed) %5I64u%%", before, after, 7,
                static_cast<uint64_t>(42));
#pragma GCC diagnostic pop
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].text, "Size change: 5000000000 -> 3000000000 (7 bytes freed)    42%");

    // A file destination appends lines.
    BLDEBUG_SetSink(nullptr, nullptr);
    const std::string path = std::string(VELM_TEST_BINARY_DIR) + "/logging_test.log";
    std::remove(path.c_str());
    BLDEBUG_Log(0, "before any destination");
    ASSERT_EQ(BLDEBUG_SetLogFile(path.c_str()), 1);
    BLDEBUG_Log(0, "first");
    BLDEBUG_Error(-1, "second %d", 2);
    EXPECT_EQ(BLDEBUG_SetLogFile(nullptr), 1);
    BLDEBUG_Log(0, "after closing");
    EXPECT_EQ(ReadAll(path), "first\nERROR: second 2\n");
    EXPECT_EQ(BLDEBUG_SetLogFile("/nonexistent-folder/x.log"), 0);
    std::remove(path.c_str());
}
