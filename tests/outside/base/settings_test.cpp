// Settings: the global registry, objects inserted over it, and ini files.
#include "base_test_support.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

using Settings = BaseTest;

TEST_F(Settings, ValuesDefaultsChangesCaseAndBracketedReadsThroughTheGlobalRegistry)
{
    // Keys take printf-style arguments; this registers 500 as the default value for the key.
    EXPECT_EQ(BLSETTINGS_SetDefaultEx(nullptr, "libvelm.draw.hovertime=%d", 500), 1);
    // Change stores the user's value, which reads ahead of any registered default.
    EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.hovertime=%d", 250), 1);
    // A default registered later never overrides the user's value.
    EXPECT_EQ(BLSETTINGS_SetDefaultEx(nullptr, "libvelm.draw.hovertime=%d", 900), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.hovertime"), 250);
    EXPECT_EQ(BLSETTINGS_DeleteEx(nullptr, "libvelm.draw.hovertime"), 1);
    // Deleting the value uncovers the newest registered default, 900, not the first one, 500.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.hovertime"), 900);
    // Delete removes only the value and not the default, so a second delete returns 0 while the
    // key still exists.
    EXPECT_EQ(BLSETTINGS_DeleteEx(nullptr, "libvelm.draw.hovertime"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(nullptr, "libvelm.draw.hovertime"), 1);
    EXPECT_EQ(BLSETTINGS_ExistsEx(nullptr, "libvelm.draw.nothing"), 0);

    EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, "a.b=1"), 1);
    // Spaces around the key and the value are trimmed, so this equals the stored a.b=1 and reports
    // no change.
    EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, "a.b = 1 "), 0) << "same value after trimming";
    // Keys are case-insensitive, so A.B replaces the value of a.b.
    EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, "A.B=2"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "a.b"), 2);

    // Texts stay valid until finalize: an earlier answer is not overwritten.
    BLSETTINGS_ChangeEx(nullptr, "k.text=first");
    // The returned pointer is not reused for later answers, so it stays readable after the value
    // changes.
    const char *first = BLSETTINGS_GetStringEx(nullptr, "k.text");
    BLSETTINGS_ChangeEx(nullptr, "k.text=second");
    EXPECT_STREQ(first, "first");

    // Bracketed reads fall back in order.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.spectral.%s.fftlen=[%d]", "narrow", 512), 512);
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "libvelm.spectral.preset=[narrow]"), "narrow");
    // A bracketed default applies to that one read only and is never registered, so a plain read
    // gives an empty text.
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "libvelm.spectral.preset"), "");
    // A missing key with no default reads as 0, 0.0 or false depending on the getter.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.missing"), 0);
    EXPECT_DOUBLE_EQ(BLSETTINGS_GetFloatEx(nullptr, "libvelm.missing"), 0.0);
    EXPECT_EQ(BLSETTINGS_GetBoolEx(nullptr, "libvelm.missing"), 0);

    // A registered default beats the bracketed one; a value beats both.
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.spectral.preset=wide");
    // The registered "wide" hides the bracketed "narrow"; on the next read the user's "custom"
    // hides both.
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "libvelm.spectral.preset=[narrow]"), "wide");
    BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.preset=custom");
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "libvelm.spectral.preset=[narrow]"), "custom");
    // Brackets are kept inside the default: a vector text survives.
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "x.vector=[[1,2]]"), "[1,2]");
}

TEST_F(Settings, TypedAndSecretReads)
{
    BLSETTINGS_ChangeEx(nullptr, "t.float=%f", 0.25);
    // The value is stored through %d as a signed int, and reading it back gives the same bit
    // pattern.
    BLSETTINGS_ChangeEx(nullptr, "t.colour=%d", static_cast<int>(0xFF404000u));
    // A hexadecimal text is parsed to the same int as the decimal text stored above.
    BLSETTINGS_ChangeEx(nullptr, "t.hex=0xFF404000");
    BLSETTINGS_ChangeEx(nullptr, "t.word=abc");
    // SetDefault accepts the bracket form too, and the 0.1 it registers is what the float read
    // returns.
    BLSETTINGS_SetDefaultEx(nullptr, "t.fade=[%f]", 0.1);
    EXPECT_DOUBLE_EQ(BLSETTINGS_GetFloatEx(nullptr, "t.float"), 0.25);
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "t.colour"), static_cast<int>(0xFF404000u));
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "t.hex"), static_cast<int>(0xFF404000u));
    EXPECT_DOUBLE_EQ(BLSETTINGS_GetFloatEx(nullptr, "t.fade"), 0.1);
    // A value that is not a number gives way to the defaults.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "t.word=[7]"), 7);
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "t.word"), 0);
    EXPECT_STREQ(BLSETTINGS_GetStringEx(nullptr, "t.word=[7]"), "abc");

    // Each text is stored, then read with the opposite bracketed default, so a result equal to
    // flag shows that the text itself was parsed. A number other than 0, such as 5, reads as true,
    // and the words match regardless of case.
    for (const auto &[text, flag] : {std::pair{"1", 1}, {"true", 1}, {"TRUE", 1}, {"yes", 1}, {"on", 1}, {"On", 1},
                                     {"5", 1}, {"0", 0}, {"false", 0}, {"no", 0}, {"off", 0}, {"OFF", 0}}) {
        BLSETTINGS_ChangeEx(nullptr, "t.flag=%s", text);
        EXPECT_EQ(BLSETTINGS_GetBoolEx(nullptr, flag ? "t.flag=[0]" : "t.flag=[1]"), flag) << text;
    }
    // Secret values read plain only through the secret call.
    EXPECT_EQ(BLSETTINGS_ChangeSecretEx(nullptr, "net.password=%s", "hunter2"), 1);
    EXPECT_STREQ(BLSETTINGS_GetSecretStringEx(nullptr, "net.password"), "hunter2");
    const std::string shown = BLSETTINGS_GetStringEx(nullptr, "net.password");
    // The ordinary getter returns a non-empty text that does not contain the secret.
    EXPECT_TRUE(!shown.empty() && shown.find("hunter2") == std::string::npos) << shown;
    BLSETTINGS_ChangeEx(nullptr, "net.user=anna");
    // A value stored in the normal way can also be read through the secret getter.
    EXPECT_STREQ(BLSETTINGS_GetSecretStringEx(nullptr, "net.user"), "anna");
}

TEST_F(Settings, InsertedObjectsOverlayTheGlobalRegistry)
{
    // The global registry gets a default color of 1 and a user width of 10, and neither object
    // sets width.
    BLSETTINGS_SetDefaultEx(nullptr, "libvelm.draw.color=%d", 1);
    BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.width=%d", 10);
    BLSETTINGS doc = BLSETTINGS_Create();
    BLSETTINGS later = BLSETTINGS_Create();
    ASSERT_NE(doc, nullptr);
    BLSETTINGS_ChangeEx(doc, "libvelm.draw.color=%d", 2);
    BLSETTINGS_ChangeEx(later, "libvelm.draw.color=%d", 3);
    BLSETTINGS_SetDefaultEx(later, "libvelm.draw.height=%d", 40);

    EXPECT_EQ(BLSETTINGS_Insert(doc), 1);
    EXPECT_EQ(BLSETTINGS_Insert(later), 1);
    // Inserted objects sit over the global registry with the most recent on top, so later's 3
    // hides doc's 2 and the global default 1.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.color"), 3) << "last inserted first";
    // Width is set in neither object, so the read reaches the global value 10.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.width"), 10) << "falls through";
    // A default registered inside an inserted object is found through the global registry too.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.height"), 40);
    // Reads through an object see that object only.
    EXPECT_EQ(BLSETTINGS_GetIntEx(doc, "libvelm.draw.width"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(doc, "libvelm.draw.width"), 0);

    EXPECT_EQ(BLSETTINGS_Remove(later), 1);
    EXPECT_EQ(BLSETTINGS_Remove(later), 0);
    // With later removed, doc's 2 is on top again.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.color"), 2);
    EXPECT_EQ(BLSETTINGS_Destroy(doc), 1);
    // Destroying doc also takes it out of the chain, so the global default 1 shows.
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.color"), 1);
    EXPECT_EQ(BLSETTINGS_Destroy(doc), 0) << "a destroyed handle is refused";
    // A destroyed handle cannot be inserted again.
    EXPECT_EQ(BLSETTINGS_Insert(doc), 0);
    EXPECT_EQ(BLSETTINGS_Destroy(later), 1);
}

TEST_F(Settings, GlobalStampGrowsOnEveryVisibleChange)
{
    BLSETTINGS doc = BLSETTINGS_Create();
    // The stamp starts from the current global value; grew compares against it and then moves it
    // forward.
    uint64_t stamp = BLSETTINGS_GetTimeStampEx(nullptr);
    const auto grew = [&] {
        const uint64_t now = BLSETTINGS_GetTimeStampEx(nullptr);
        const bool result = now > stamp;
        stamp = now;
        return result;
    };
    BLSETTINGS_ChangeEx(nullptr, "s.a=1");
    EXPECT_TRUE(grew());
    BLSETTINGS_ChangeEx(nullptr, "s.a=1");
    // Writing an equal value leaves the stamp where it was.
    EXPECT_FALSE(grew()) << "no change, no new stamp";
    BLSETTINGS_SetDefaultEx(nullptr, "s.b=1");
    EXPECT_TRUE(grew());
    BLSETTINGS_ChangeEx(doc, "s.a=2");
    // doc is not yet inserted, so its change does not move the global stamp, although doc keeps a
    // stamp of its own.
    EXPECT_FALSE(grew()) << "an object outside the chain";
    EXPECT_GT(BLSETTINGS_GetTimeStampEx(doc), 0u);
    BLSETTINGS_Insert(doc);
    EXPECT_TRUE(grew()) << "inserting changes what the registry reads";
    BLSETTINGS_ChangeEx(doc, "s.a=3");
    // Once doc is inserted, a change inside it moves the global stamp too.
    EXPECT_TRUE(grew());
    BLSETTINGS_Remove(doc);
    // Removing doc changes what the registry reads, so the stamp moves.
    EXPECT_TRUE(grew());
    BLSETTINGS_Destroy(doc);
}

TEST_F(Settings, MalformedTextsAndHandlesFail)
{
    LogCapture log;
    // Each text breaks one rule: no '=', an empty key, brackets in the key, a line break, an empty
    // first or last key part, a leading ';', and a space inside the key.
    const char *malformed[] = {"no equals sign", "=value", "bad[key]=1", "line\nbreak=1",
                               "trailing.=1", ".leading=1", ";comment=1", "a. spaced=1"};
    for (const char *text : malformed) {
        EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, "%s", text), 0) << text;
        EXPECT_EQ(BLSETTINGS_SetDefaultEx(nullptr, "%s", text), 0) << text;
    }
    EXPECT_EQ(BLSETTINGS_ChangeEx(nullptr, nullptr), 0);
    EXPECT_EQ(BLSETTINGS_GetStringEx(nullptr, nullptr), nullptr);
    // Even with a bracketed default, an empty key gives a null result.
    EXPECT_EQ(BLSETTINGS_GetStringEx(nullptr, "=[x]"), nullptr);
    EXPECT_FALSE(log.messages.empty()) << "malformed settings are reported";
    EXPECT_EQ(BLSETTINGS_Destroy(nullptr), 0);
    EXPECT_EQ(BLSETTINGS_Insert(nullptr), 0);
    EXPECT_EQ(BLSETTINGS_Remove(nullptr), 0);
    // A null file name and a format other than ini are both refused.
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, nullptr, "ini"), 0);
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, "/tmp/x.ini", "xml"), 0);
}

// Runs without the fixture, so the test pairs its own initialize with the finalize that it checks.
TEST(SettingsFinalize, LastFinalizeClearsTheRegistry)
{
    BLCORE_Initialize();
    BLSETTINGS doc = BLSETTINGS_Create();
    BLSETTINGS_ChangeEx(doc, "f.x=1");
    BLSETTINGS_Insert(doc);
    BLSETTINGS_ChangeEx(nullptr, "f.y=2");
    const uint64_t before = BLSETTINGS_GetTimeStampEx(nullptr);
    // Finalize empties the global values and the chain, and it moves the global stamp forward.
    BLCORE_Finalize();
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "f.y"), 0);
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "f.x"), 0) << "the chain is emptied";
    EXPECT_GT(BLSETTINGS_GetTimeStampEx(nullptr), before);
    // doc survives finalize with its own value, and its creator still has to destroy it.
    EXPECT_EQ(BLSETTINGS_GetIntEx(doc, "f.x"), 1) << "objects belong to their creators";
    EXPECT_EQ(BLSETTINGS_Destroy(doc), 1);
}

TEST_F(Settings, ConcurrentChangesAndReadsStayConsistent)
{
    BLSETTINGS doc = BLSETTINGS_Create();
    std::vector<std::thread> workers;
    // Four threads each write their own key and doc's shared key. They insert doc when i is 0, 50,
    // 100 and so on, and remove it when i is 25, 75 and so on, so reads run while the chain is
    // changing.
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t, doc] {
            for (int i = 0; i < 300; ++i) {
                BLSETTINGS_ChangeEx(nullptr, "par.thread%d=%d", t, i);
                BLSETTINGS_ChangeEx(doc, "par.shared=%d", i);
                if (i % 50 == 0) BLSETTINGS_Insert(doc);
                if (i % 50 == 25) BLSETTINGS_Remove(doc);
                const int seen = BLSETTINGS_GetIntEx(nullptr, "par.thread%d", t);
                // Only this thread writes its own key and doc never holds it, so the read must
                // give i even while other threads change the chain.
                ASSERT_EQ(seen, i) << "a thread reads its own last value";
                BLSETTINGS_GetStringEx(nullptr, "par.shared=[none]");
            }
        });
    for (auto &w : workers) w.join();
    // Every thread writes 299 to doc last, so whichever thread finished last, doc holds 299.
    EXPECT_EQ(BLSETTINGS_GetIntEx(doc, "par.shared"), 299);
    BLSETTINGS_Destroy(doc);
}

namespace {

class IniFile : public BaseTest {
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // Each test gets a folder named after it, cleared first so that files left by an earlier
        // run have no effect.
        folder = fs::path(VELM_TEST_BINARY_DIR) /
                 ("ini_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder / "settings.ini";
    }
    void TearDown() override
    {
        BaseTest::TearDown();
        // Owner permissions are added back before the folder is removed, so the removal can enter
        // it.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    fs::path folder, path;
};

} // namespace

TEST_F(IniFile, ValuesSurviveARoundTrip)
{
    BLSETTINGS s = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
    // Attaching a file that does not exist yet does not create it.
    EXPECT_FALSE(fs::exists(path)) << "nothing is written before a change";
    BLSETTINGS_SetDefaultEx(s, "libvelm.draw.hovertime=500");
    // The values include mixed-case keys, a colon and a comma, a key with no dot, a line break and
    // a backslash, and a text that begins like an obscured secret.
    const std::pair<const char *, const char *> values[] = {
        {"libvelm.Draw.Color", "-16777216"}, {"libvelm.playback.devicename", "hw:0,0"}, {"dspb.fftw.prepare_plans", "1"},
        {"toplevel", "yes"}, {"text.multiline", "one\ntwo \\ three"}, {"text.brace", "{obscured}00"}};
    for (const auto &[key, value] : values) BLSETTINGS_ChangeEx(s, "%s=%s", key, value);
    BLSETTINGS_ChangeSecretEx(s, "net.password=%s", "hunter2");
    // Destroying s here leaves only the file, so the checks below read what was written to disk.
    BLSETTINGS_Destroy(s);

    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("[libvelm]\n"), std::string::npos) << text;
    // The part before the first dot becomes the section, so libvelm.Draw.Color is written as
    // Draw.Color under [libvelm] and keeps its case.
    EXPECT_NE(text.find("Draw.Color=-16777216\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("hovertime"), std::string::npos) << "defaults are not written";
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << "secrets are obscured";
    // A key without a dot is written before the first section header.
    EXPECT_LT(text.find("toplevel=yes"), text.find("\n[")) << "keys without a section come first";

    BLSETTINGS t = BLSETTINGS_Create();
    // Passing INI in capitals is accepted as the same format.
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(t, path.c_str(), "INI"), 1);
    // Every value reads back exactly, including the line break, the backslash and the brace text.
    for (const auto &[key, value] : values) EXPECT_STREQ(BLSETTINGS_GetStringEx(t, key), value) << key;
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "libvelm.draw.color"), -16777216);
    EXPECT_STREQ(BLSETTINGS_GetSecretStringEx(t, "net.password"), "hunter2");
    // The default registered on s was never written, so t does not have it.
    EXPECT_EQ(BLSETTINGS_ExistsEx(t, "libvelm.draw.hovertime"), 0);

    EXPECT_EQ(BLSETTINGS_DeleteEx(t, "dspb.fftw.prepare_plans"), 1);
    // Deleting a value rewrites the file straight away.
    EXPECT_EQ(ReadAll(path).find("prepare_plans"), std::string::npos);
    BLSETTINGS_Destroy(t);
}

TEST_F(IniFile, DamagedFileLoadsWhatItCanAndIsNotRewrittenByReading)
{
    using namespace std::string_literals;
    // The text mixes good lines with: a line without '=', an empty key, a 200000-character value,
    // control bytes in a key, an embedded NUL, an unclosed section header and the line under it,
    // an unreadable secret, and trailing NULs. The s suffix keeps the NULs inside the string.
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

    LogCapture log;
    BLSETTINGS s = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(s, "libvelm.draw.good"), 1);
    EXPECT_EQ(BLSETTINGS_GetIntEx(s, "other.after"), 2);
    // The long value, the line under the broken header and the unreadable secret are all dropped,
    // while the lines around them still load.
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "libvelm.draw.long"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "lost"), 0);
    EXPECT_EQ(BLSETTINGS_ExistsEx(s, "other.secret"), 0);
    // At least seven reports are expected, one for each bad line.
    EXPECT_GE(log.messages.size(), 7u) << "each unreadable line is reported";
    EXPECT_EQ(ReadAll(path), junk) << "reading never rewrites the file";

    // The first write keeps the damaged original beside the new file.
    BLSETTINGS_ChangeEx(s, "libvelm.draw.good=3");
    // The first write saves the damaged file as settings.ini.bak next to the new one.
    EXPECT_EQ(ReadAll(folder / "settings.ini.bak"), junk);
    BLSETTINGS_Destroy(s);
    BLSETTINGS t = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(t, path.c_str(), "ini"), 1);
    // The rewritten file holds both the new value and the good value kept from the damaged file.
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "libvelm.draw.good"), 3);
    EXPECT_EQ(BLSETTINGS_GetIntEx(t, "other.after"), 2);
    BLSETTINGS_Destroy(t);
}

// Folders and oversized files are refused; a write that fails (a file size
// limit, as a full disk) leaves the old file whole.
TEST_F(IniFile, RefusedFilesAndFailedWritesKeepTheOldFile)
{
    // A folder given as the file name is refused.
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, folder.c_str(), "ini"), 0);
    WriteAll(path, "a=1\n");
    // The file is made one byte larger than the size limit, so it is refused and left unchanged.
    fs::resize_file(path, BLSETTINGS_MAX_FILE_SIZE + 1);
    EXPECT_EQ(BLSETTINGS_SetConfigFileEx(nullptr, path.c_str(), "ini"), 0);
    EXPECT_EQ(fs::file_size(path), BLSETTINGS_MAX_FILE_SIZE + 1u);
    fs::remove(path);

    BLSETTINGS s = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(s, path.c_str(), "ini"), 1);
    BLSETTINGS_ChangeEx(s, "keep.me=1");
    const std::string before = ReadAll(path);
    ASSERT_NE(before.find("me=1"), std::string::npos);
    struct rlimit old_limit;
    // RLIMIT_FSIZE is lowered to the current file size so that the larger write below fails.
    // SIGXFSZ is ignored so that the process gets a write error instead of being terminated.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto *old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = before.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    {
        LogCapture log;
        // A 4096-character value makes the new file larger than the limit.
        BLSETTINGS_ChangeEx(s, "keep.me=%s", std::string(4096, 'y').c_str());
        // The limit and the signal handler are restored before the checks, so the reads and later
        // writes run under normal limits.
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
        // The failed write leaves the old text whole and is logged, and only settings.ini stays in
        // the folder.
        EXPECT_EQ(ReadAll(path), before);
        EXPECT_FALSE(log.messages.empty());
        for (const auto &entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), "settings.ini") << "no temporary file is left";
    }
    BLSETTINGS_Destroy(s);
}
