// The catalogue from outside: rows, event answers, migration, unusable files, two processes at once.
#include "catalog_support.hpp"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

using cattest::CatalogTest;
using cattest::Reader;

// Checks open and close results, that a second open keeps the first catalogue, and the order and
// limit of the recent list.
TEST_F(CatalogTest, OpensOnceClosesOnlyWhatIsOpenAndListsTheRecentFiles)
{
    // Closing with nothing open and opening a null path both report 0.
    EXPECT_EQ(VELMDB_CloseDatabase(), 0);
    EXPECT_EQ(VELMDB_OpenDatabase(nullptr), 0);
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    const std::string other = dir.file("other.db");
    // A second open reports success but keeps the first catalogue. The path given to it is never
    // created, as the check below shows.
    EXPECT_EQ(VELMDB_OpenDatabase(other.c_str()), 1);
    EXPECT_GT(open_once(sound), 0);
    EXPECT_EQ(VELMDB_CloseDatabase(), 1);

    // The second open kept the first catalogue: the record went there.
    EXPECT_EQ(Reader(database).rows().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(other));
    // After the library's use, the catalogue is left in write-ahead log mode.
    EXPECT_EQ(Reader(database).first("PRAGMA journal_mode;"), "wal");
    const auto collect = [](const char *name, void *out) {
        static_cast<std::vector<std::string> *>(out)->push_back(name);
        return 1;
    };
    std::vector<std::string> names;
    // With no catalogue open, the list reports 0 and calls nothing, so `names` stays empty.
    EXPECT_EQ(VELMDB_ListRecentFiles(10, collect, &names), 0); // no catalogue open
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    const std::string second = dir.file("second.wav");
    ASSERT_TRUE(velmtest::write_audio(second, velmtest::sine(RATE, 1, FRAMES), RATE, 1));
    ASSERT_GT(open_once(sound), 0);
    ASSERT_GT(open_once(second), 0);
    // Both rows may carry the same second: the later one still comes first.
    Reader(database).run("UPDATE libvelm_velmdb_catalog_v2 SET lastaccess = '2020-01-01 00:00:00' WHERE filename = '" +
                         cattest::canonical(sound) + "';");
    // `sound`'s last access was pushed back to 2020, so `second` is listed first even if both were
    // opened in the same second.
    EXPECT_EQ(VELMDB_ListRecentFiles(10, collect, &names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{cattest::canonical(second), cattest::canonical(sound)}));
    names.clear();
    // A limit of 1 yields one name. A limit of 0 yields none and adds nothing, which leaves one
    // name in total.
    EXPECT_EQ(VELMDB_ListRecentFiles(1, collect, &names), 1);
    EXPECT_EQ(VELMDB_ListRecentFiles(0, collect, &names), 0);
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(VELMDB_CloseDatabase(), 1);
}

TEST_F(CatalogTest, AFilesRowIsWrittenOnOpenAndRecognisedOnReopen)
{
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    VELMAUDIO doc = VELMAUDIO_Open(sound.c_str(), "AUTO");
    ASSERT_NE(doc, nullptr);
    const int64_t id = VELMAUDIO_GetFileId(doc);
    const auto rows = Reader(database).rows();
    ASSERT_EQ(rows.size(), 1u);
    const cattest::Row &row = rows[0];
    EXPECT_EQ(row.id, id);
    EXPECT_EQ(row.filename, cattest::canonical(sound));
    // The stored time stamp is the file time the document reports.
    EXPECT_EQ(static_cast<uint64_t>(row.timestamp), VELMAUDIO_GetFileTime(doc));
    // 2205 frames at 22050 Hz is a duration of 0.1 s.
    EXPECT_DOUBLE_EQ(row.duration, static_cast<double>(FRAMES) / RATE);
    EXPECT_EQ(row.countaccess, 1);
    VELMAUDIO_Close(doc);
    Reader reader(database);
    // An old last access lets the reopen below prove that it updates the time.
    ASSERT_TRUE(reader.run("UPDATE libvelm_velmdb_catalog_v2 SET lastaccess = '2001-01-01 00:00:00';"));

    // A link to the unchanged file is recognised before it loads; the cached format text answers for it.
    VELMAUDIO link = VELMAUDIO_CreateLink(sound.c_str(), "AUTO");
    EXPECT_EQ(VELMAUDIO_GetFileId(link), id);
    const char *format = nullptr;
    // For a link to an unchanged file, this event returns 1 and fills the slot with the row's
    // `formatstring` before anything loads.
    EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, 0x20002, link, &format), 1);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(std::string(format), row.formatstring);
    ASSERT_EQ(VELMAUDIO_OpenLink(link), 1);
    VELMAUDIO_Close(link);
    const auto again = reader.rows();
    ASSERT_EQ(again.size(), 1u);
    // The second open raised the count from 1 to 2.
    EXPECT_EQ(again[0].countaccess, 2);
    EXPECT_NE(again[0].lastaccess, "2001-01-01 00:00:00");
}

TEST_F(CatalogTest, AChangedFileIsNotRecognisedAndEventsNeedADocumentAndASlot)
{
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    const int64_t first = open_once(sound);
    ASSERT_GT(first, 0);
    // Setting both file times to 1000000000 s makes the stored time stamp stale.
    struct utimbuf times = {1000000000, 1000000000};
    ASSERT_EQ(utime(sound.c_str(), &times), 0);

    VELMAUDIO fresh = VELMAUDIO_CreateUnresolvedLink();
    // The id before linking. Linking a changed file must not alter it.
    const int64_t untouched = VELMAUDIO_GetFileId(fresh);
    ASSERT_EQ(VELMAUDIO_Link(fresh, sound.c_str(), "AUTO"), 1);
    EXPECT_EQ(VELMAUDIO_GetFileId(fresh), untouched);
    const char *format = nullptr;
    BLNOTIFY_SendEvent(nullptr, nullptr, 0, 0x20002, fresh, &format);
    // No cached format is answered for a file whose time stamp no longer matches.
    EXPECT_EQ(format, nullptr);

    // Loading it records the new time under the same row.
    ASSERT_EQ(VELMAUDIO_OpenLink(fresh), 1);
    // Once loaded, the changed file is matched to its old row. The row count stays 1 and its time
    // stamp is renewed.
    EXPECT_EQ(VELMAUDIO_GetFileId(fresh), first);
    const auto rows = Reader(database).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(static_cast<uint64_t>(rows[0].timestamp), VELMAUDIO_GetFileTime(fresh));
    VELMAUDIO_Close(fresh);
    // Events without a document or a slot for the answer are refused.
    VELMAUDIO doc = VELMAUDIO_Open(sound.c_str(), "AUTO");
    int64_t id = -7;
    int not_a_document = 0;
    // Each of the four codes is refused for a null document, a null answer slot, or a pointer that
    // is not a document. Because of that, `id` keeps its -7.
    for (uint32_t code : {0x20001u, 0x20002u, 0x20005u, 0x20006u}) {
        EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, code, nullptr, &id), 0);
        EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, code, doc, nullptr), 0);
        EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, code, &not_a_document, &id), 0);
    }
    EXPECT_EQ(id, -7);
    // This code returns 1 even with no document and no slot.
    EXPECT_EQ(BLNOTIFY_SendEvent(nullptr, nullptr, 0, 0x20003, nullptr, nullptr), 1);
    VELMAUDIO_Close(doc);
    EXPECT_EQ(Reader(database).rows().size(), 1u);
}

TEST_F(CatalogTest, SavingRecordsTheNewFile)
{
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    _audio_format format = AUDIO_InitFormat(16000, 1, 16);
    VELMAUDIO doc = VELMAUDIO_New(&format);
    // 8000 frames at 16000 Hz is half a second of silence.
    ASSERT_GT(AUDIOSIGNAL_AppendSilence(VELMAUDIO_GetAudioSignal(doc), 8000), 0);
    const std::string saved = dir.file("saved.flac");
    ASSERT_EQ(VELMAUDIO_SaveAs(doc, saved.c_str(), "AUTO"), 1);
    const int64_t id = VELMAUDIO_GetFileId(doc);
    // Saving again to the same path keeps the id that `SaveAs` gave.
    ASSERT_EQ(VELMAUDIO_Save(doc), 1);
    EXPECT_EQ(VELMAUDIO_GetFileId(doc), id);
    VELMAUDIO_Close(doc);

    const auto rows = Reader(database).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].filename, cattest::canonical(saved));
    // Reopening the saved file finds the row that saving wrote.
    EXPECT_EQ(open_once(saved), id);
}

TEST_F(CatalogTest, OddAndLongFileNamesAreStoredAndFoundAgain)
{
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    // The names hold quotes, a newline, raw high bytes, text shaped like SQL, and multi-byte
    // sequences. Each must be stored and matched as it stands.
    const std::vector<std::string> names = {
        "it's \"quoted\".wav", "line\nbreak.wav", "bytes \xff\xfe\x80.wav", "x'); DROP TABLE libvelm_velmdb_catalog_v2;--.wav",
        "\xc3\xa9t\xc3\xa9 \xe2\x99\xab.wav"};
    const auto samples = velmtest::sine(8000, 1, 800);
    std::vector<int64_t> ids;
    for (const std::string &name : names) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(velmtest::write_audio(path, samples, 8000, 1)) << name;
        ids.push_back(open_once(path));
    }
    // Reopening each file returns its first id, which is why every row counts 2 below.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(open_once(dir.file(names[i])), ids[i]) << names[i];

    const auto rows = Reader(database).rows();
    ASSERT_EQ(rows.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows[i].filename, cattest::canonical(dir.file(names[i])));
        EXPECT_EQ(rows[i].countaccess, 2);
    }
    // Long names that share a beginning stay apart.
    const std::string folder =
        dir.file(std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c'));
    std::filesystem::create_directories(folder);
    const std::string one = folder + "/one.wav", two = folder + "/two.wav";
    ASSERT_GT(one.size(), 511u);
    ASSERT_TRUE(velmtest::write_audio(one, samples, 8000, 1));
    ASSERT_TRUE(velmtest::write_audio(two, samples, 8000, 1));
    const int64_t first = open_once(one), second = open_once(two);
    EXPECT_GT(second, 0);
    // The two long paths, which share their first 600-odd characters, must get separate rows.
    EXPECT_NE(first, second);
}

// An earlier release's catalogue: the first table, a regions table and its index, the current one.
void make_old_catalogue(const std::string &path)
{
    // Builds the older layout: a first table with 2000 rows carrying 500-byte blobs, a regions
    // table with an index, and a `v2` table holding one row.
    Reader old(path);
    ASSERT_TRUE(old.run("CREATE TABLE libvelm_velmdb_catalog (id INTEGER PRIMARY KEY, filename VARCHAR, data BLOB);"));
    ASSERT_TRUE(old.run("CREATE TABLE libvelm_velmdb_regions (id INTEGER PRIMARY KEY, text_data VARCHAR);"));
    ASSERT_TRUE(old.run("CREATE INDEX libvelm_velmdb_regions_ix_text_data ON libvelm_velmdb_regions (text_data);"));
    ASSERT_TRUE(old.run(
        "CREATE TABLE libvelm_velmdb_catalog_v2 (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, filename VARCHAR NOT "
        "NULL UNIQUE, timestamp INTEGER NOT NULL, duration DOUBLE NOT NULL, filesize INTEGER NOT NULL, formatstring "
        "VARCHAR NOT NULL, samplerate INTEGER NOT NULL, numchannels INTEGER NOT NULL, lastaccess TIMESTAMP NOT NULL "
        "DEFAULT CURRENT_TIMESTAMP, countaccess INTEGER NOT NULL DEFAULT 1);"));
    // This row must survive migration with its count of 9.
    ASSERT_TRUE(old.run("INSERT INTO libvelm_velmdb_catalog_v2 (filename, timestamp, duration, filesize, formatstring, "
                        "samplerate, numchannels, countaccess) VALUES ('/kept.wav', 5, 1.5, 0, 'WAVE', 44100, 2, 9);"));
    ASSERT_TRUE(old.run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                        "INSERT INTO libvelm_velmdb_catalog (filename, data) SELECT 'old' || i, zeroblob(500) FROM n;"));
    // Copies the 2000 filenames into regions, so the index holds them all too.
    ASSERT_TRUE(old.run("INSERT INTO libvelm_velmdb_regions (text_data) SELECT filename FROM libvelm_velmdb_catalog;"));
}

TEST_F(CatalogTest, MigratesTheEarlierReleasesCatalogue)
{
    make_old_catalogue(database);
    const auto size_before = std::filesystem::file_size(database);
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    {
        Reader reader(database);
        // After migration only the `v2` table and its `lastaccess` index remain. The older tables
        // and the regions index are gone.
        EXPECT_EQ(reader.first("SELECT group_concat(name) FROM sqlite_master WHERE name LIKE 'libvelm_velmdb_%';"),
                  "libvelm_velmdb_catalog_v2,libvelm_velmdb_catalog_v2_ix_lastaccess");
        const auto rows = reader.rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].filename, "/kept.wav");
        EXPECT_EQ(rows[0].countaccess, 9);
        // No free pages are left, so the space of the dropped tables has been reclaimed.
        EXPECT_EQ(reader.first("PRAGMA freelist_count;"), "0");
    }
    // Vacuumed: once the last connection is gone, the file has shrunk.
    EXPECT_EQ(VELMDB_CloseDatabase(), 1);
    // The dropped blobs alone took about 1 MB, so the closed file must be under a tenth of its old
    // size.
    EXPECT_LT(std::filesystem::file_size(database), size_before / 10);
}

// Unusable catalogue files are refused, reported once and left as they were; the library works on.
class BadCatalogTest : public CatalogTest {
protected:
    // Opening fails with one logged message, keeps the file's bytes and leaves no catalogue open.
    void expect_refused(const std::string &path)
    {
        // Records whether the path existed and, for a regular file, its bytes, so the refusal can
        // be shown to change neither.
        const bool existed = std::filesystem::exists(path);
        const bool regular = std::filesystem::is_regular_file(path);
        const std::string before = regular ? cattest::file_bytes(path) : "";
        {
            // The logger captures errors only inside this block. Exactly one line is expected.
            velmtest::LogLines errors(BLDEBUG_KIND_ERROR);
            EXPECT_EQ(VELMDB_OpenDatabase(path.c_str()), 0);
            EXPECT_EQ(errors.lines.size(), 1u);
        }
        EXPECT_EQ(std::filesystem::exists(path), existed);
        if (regular) {
            EXPECT_EQ(cattest::file_bytes(path), before);
        }
        // A refused open must leave no `-wal` or `-journal` file beside the path.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        // A close returning 0 shows that no catalogue stayed open.
        EXPECT_EQ(VELMDB_CloseDatabase(), 0);
        // Audio still opens with no catalogue in place.
        VELMAUDIO doc = VELMAUDIO_Open(sound.c_str(), "AUTO");
        EXPECT_NE(doc, nullptr);
        VELMAUDIO_Close(doc);
    }
};

TEST_F(BadCatalogTest, TextFilesFoldersAndMissingFoldersAreRefused)
{
    const std::string notes = dir.file("notes.txt");
    std::ofstream(notes) << "These are my notes, not a database.\n" << std::string(5000, 'x');
    expect_refused(notes);
    // A path under folders that do not exist is refused without creating any of them.
    expect_refused(dir.file("no/such/folder/catalog.db"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
    // An empty name gives the temporary folder's own path, which is a folder.
    expect_refused(dir.file(""));
}

TEST_F(BadCatalogTest, ADamagedCatalogueIsLeftAlone)
{
    ASSERT_EQ(VELMDB_OpenDatabase(database.c_str()), 1);
    // Forty rows make the file span more than three 4096-byte pages, as checked below.
    for (int i = 0; i < 40; ++i) {
        const std::string path = dir.file("tone" + std::to_string(i) + ".wav");
        std::filesystem::copy_file(sound, path);
        ASSERT_GT(open_once(path), 0);
    }
    ASSERT_EQ(VELMDB_CloseDatabase(), 1);
    // With the journal switched back to DELETE mode, the bytes read below are the whole catalogue,
    // and no `-wal` file is expected.
    ASSERT_TRUE(Reader(database).run("PRAGMA journal_mode=DELETE;"));

    // Scribble over the middle of the second page, where the rows live.
    std::string bytes = cattest::file_bytes(database);
    ASSERT_GT(bytes.size(), 3u * 4096);
    // Overwrites bytes 4104 to 4199 of the second page with one repeated value.
    for (size_t i = 4096 + 8; i < 4096 + 200; ++i) bytes[i] = static_cast<char>(0xA5);
    std::ofstream(database, std::ios::binary | std::ios::trunc) << bytes;
    expect_refused(database);
}

// Another program's database is left alone, and so is a catalogue it keeps reading: the switch to
// the write-ahead log gives up after the wait a write would get, however often it retried.
TEST_F(BadCatalogTest, AnotherProgramsDatabaseOrACatalogueItKeepsReadingIsLeftAlone)
{
    {
        // The connection closes at the end of the block, so the refusal meets a database nobody
        // holds open.
        Reader other(database);
        ASSERT_TRUE(other.run("CREATE TABLE notes (id INTEGER PRIMARY KEY, text VARCHAR);"));
        ASSERT_TRUE(other.run("INSERT INTO notes (text) VALUES ('mine');"));
    }
    expect_refused(database);
    const std::string read = dir.file("read.db");
    // This connection stays open with a read transaction on a table of the first catalogue's name
    // while the open is attempted.
    Reader other(read);
    ASSERT_TRUE(other.run("CREATE TABLE libvelm_velmdb_catalog (id INTEGER);"));
    ASSERT_TRUE(other.run("BEGIN;"));
    ASSERT_EQ(other.first("SELECT count(*) FROM libvelm_velmdb_catalog;"), "0");
    expect_refused(read);
    // The commit still succeeds, so the refused open left the reader's transaction intact.
    EXPECT_TRUE(other.run("COMMIT;"));
}

// Two processes record the same files at once; no record is lost and every file keeps one row.
constexpr int FILES = 6;
constexpr int ROUNDS = 5;

// The child: its own connection, every file opened ROUNDS times; the exit status counts unrecorded opens.
[[noreturn]] void record_in_child(const std::string &database, const std::vector<std::string> &files)
{
    // A failed open counts 100. The exit status is capped at 100 so the count fits in the status
    // byte.
    int failures = VELMDB_OpenDatabase(database.c_str()) == 1 ? 0 : 100;
    for (int round = 0; round < ROUNDS; ++round)
        for (const std::string &file : files) {
            VELMAUDIO doc = VELMAUDIO_Open(file.c_str(), "AUTO");
            if (!doc || VELMAUDIO_GetFileId(doc) <= 0) ++failures;
            VELMAUDIO_Close(doc);
        }
    if (VELMDB_CloseDatabase() != 1) ++failures;
    // `_exit` ends the forked child without running exit handlers or static destructors it shares
    // with the parent's image.
    _exit(failures > 100 ? 100 : failures);
}

TEST_F(CatalogTest, TwoProcessesWriteAtOnce)
{
    std::vector<std::string> files;
    for (int i = 0; i < FILES; ++i) {
        files.push_back(dir.file("shared" + std::to_string(i) + ".wav"));
        std::filesystem::copy_file(sound, files.back());
    }
    pid_t children[2];
    for (pid_t &child : children) {
        // The child never returns from `record_in_child`, so only the parent goes on to wait.
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) record_in_child(database, files);
    }
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Status 0 means all 30 of that child's opens got an id and the close succeeded.
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    const auto rows = Reader(database).rows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(FILES));
    // Two children open each file 5 times, so each of the 6 rows must count 10.
    for (const cattest::Row &row : rows) EXPECT_EQ(row.countaccess, 2 * ROUNDS) << row.filename;
}

} // namespace
