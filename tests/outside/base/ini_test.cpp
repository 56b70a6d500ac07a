/*
 * Tests the settings INI backend on real files in a separate folder for each test. Values written
 * through one settings object are read back by a new object bound to the same file. Damaged files
 * load what they can and are not rewritten until a change is made. Refused paths and failed writes
 * leave the old file as it was. The IniFile fixture starts the library through BaseTest and
 * creates the folder. BindWithOneValue gives a settings object whose file already holds one value,
 * the baseline for the failed-write test.
 */
#include "base_test_support.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class IniFile : public BaseTest {
protected:
    // The folder is named after the current test, so tests never share files.
    void SetUp() override
    {
        BaseTest::SetUp();
        folder = fs::path(VELM_TEST_BINARY_DIR) /
                 ("ini_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "settings.ini";
    }
    void TearDown() override
    {
        // Finalizes first, then adds owner permissions back to the folder so remove_all can enter
        // and delete it.
        BaseTest::TearDown();
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // A settings object bound to the file, which holds one value; before is its text.
    BLSETTINGS BindWithOneValue(std::string &before)
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value.
        BLSETTINGS s = BLSETTINGS_Create();
        EXPECT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
        // The change writes the file at once, so before holds the text on disk right after.
        BLSETTINGS_ChangeEx(s, "keep.me=1");
        before = ReadAll(path);
        EXPECT_NE(before.find("me=1"), std::string::npos);
        return s;
    }
    fs::path folder, path;
};

} // namespace

TEST_F(IniFile, ValuesSurviveARoundTrip)
{
    BLSETTINGS s = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
    EXPECT_FALSE(fs::exists(path)) << "nothing is written before a change";
    // The default stays in memory; the text check below shows it is never written.
    BLSETTINGS_SetDefaultEx(s, "libvelm.draw.hovertime=500");
    // The values cover a mixed-case key, a comma and a colon, a key with no dot, a newline and a
    // backslash, and a value that begins like an obscured secret; each must read back exactly.
    const std::pair<const char *, const char *> values[] = {
        {"libvelm.Draw.Color", "-16777216"}, {"libvelm.playback.devicename", "hw:0,0"}, {"dspb.fftw.prepare_plans", "1"},
        {"toplevel", "yes"}, {"text.multiline", "one\ntwo \\ three"}, {"text.brace", "{obscured}00"}};
    for (const auto &[key, value] : values) BLSETTINGS_ChangeEx(s, "%s=%s", key, value);
    // Stored obscured, so the plain value never appears in the file, yet GetSecretStringEx returns
    // it.
    BLSETTINGS_ChangeSecretEx(s, "net.password=%s", "hunter2");
    BLSETTINGS_Destroy(s);

    const std::string text = ReadAll(path);
    // The part before the first dot becomes the section, so libvelm.Draw.Color is written as
    // Draw.Color under [libvelm].
    EXPECT_NE(text.find("[libvelm]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Draw.Color=-16777216\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("hovertime"), std::string::npos) << "defaults are not written";
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << "secrets are obscured";
    EXPECT_LT(text.find("toplevel=yes"), text.find("\n[")) << "keys without a section come first";

    BLSETTINGS t = BLSETTINGS_Create();
    // The format name matches regardless of case.
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(t, path.c_str(), "INI"), 1);
    for (const auto &[key, value] : values) EXPECT_STREQ(BLSETTINGS_GetStringEx(t, key), value) << key;
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "libvelm.draw.color"), -16777216);
    EXPECT_EQ(BLSETTINGS_GetBoolEx(t, "toplevel"), 1);
    EXPECT_STREQ(BLSETTINGS_GetSecretStringEx(t, "net.password"), "hunter2");
    EXPECT_EQ(BLSETTINGS_ExistsEx(t, "libvelm.draw.hovertime"), 0);

    // Deleting a key writes the file without it.
    EXPECT_EQ(BLSETTINGS_DeleteEx(t, "dspb.fftw.prepare_plans"), 1);
    EXPECT_EQ(ReadAll(path).find("prepare_plans"), std::string::npos);
    BLSETTINGS_Destroy(t);
}

TEST_F(IniFile, DamagedFileLoadsWhatItCanAndIsNotRewrittenByReading)
{
    using namespace std::string_literals;
    // Each line after draw.good shows one kind of damage; embedded nulls need the s suffix, which
    // keeps the whole text, null bytes included.
    const std::string junk = "[libvelm]\n"
                             "draw.good=1\n"
                             "this line has no equals sign\n"
                             "=no key\n"
                             "draw.long=" + std::string(200000, 'x') + "\n"
                             "\x01\x02\xff\xfe=binary\n"
                             "bin\0ary=1\n"s
                             "[broken section\n"
                             "lost=1\n"
                             "[other]\n"
                             "secret={obscured}XYZ\n"
                             "after=2\n"
                             "\0\0\0garbage"s;
    WriteAll(path, junk);
    const auto size_before = fs::file_size(path);

    LogCapture log;
    BLSETTINGS s = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(s, "libvelm.draw.good"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(s, "other.after"), 2);
    // The 200000-character value, the key under the unclosed section header and the bracketed
    // secret are dropped, while keys after them still load.
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "libvelm.draw.long"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "lost"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "other.secret"), 0);
    EXPECT_GE(log.messages.size(), 7u) << "each unreadable line is reported";
    EXPECT_EQ(fs::file_size(path), size_before) << "reading never rewrites the file";
    EXPECT_EQ(ReadAll(path), junk);

    // The first write keeps the damaged original beside the new file.
    BLSETTINGS_ChangeEx(s, "libvelm.draw.good=3");
    EXPECT_EQ(ReadAll(folder / "settings.ini.bak"), junk);
    BLSETTINGS_Destroy(s);
    BLSETTINGS t = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(t, path.c_str(), "ini"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "libvelm.draw.good"), 3);
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "other.after"), 2);
    BLSETTINGS_Destroy(t);
}

// Folders and oversized files are refused; a write that fails (a file size
// limit, as a full disk) leaves the old file whole.
TEST_F(IniFile, RefusedFilesAndFailedWritesKeepTheOldFile)
{
    // A folder is refused, and so is a file one byte over BLSETTINGS_MAX_FILE_SIZE; refusing it
    // leaves its size unchanged.
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, folder.c_str(), "ini"), 0);
    WriteAll(path, "a=1\n");
    fs::resize_file(path, BLSETTINGS_MAX_FILE_SIZE + 1);
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, path.c_str(), "ini"), 0);
    EXPECT_EQ(fs::file_size(path), BLSETTINGS_MAX_FILE_SIZE + 1u);
    fs::remove(path);

    std::string before;
    BLSETTINGS s = BindWithOneValue(before);
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // SIGXFSZ is ignored, so going past the size limit makes the write fail instead of ending the
    // process.
    auto *old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // The limit equals the current file size, so the 4096-character value cannot be written.
    small.rlim_cur = before.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        LogCapture log;
        BLSETTINGS_ChangeEx(s, "keep.me=%s", std::string(4096, 'y').c_str());
        // Limit and handler are restored right after the attempt, before any check, so later file
        // writes are not limited.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_FALSE(log.messages.empty());
        // Only settings.ini may remain, so the failed write must leave no partial file beside it.
        for (const auto &entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary file is left";
    }
    BLSETTINGS_Destroy(s);
}
