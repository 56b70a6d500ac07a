// Region files: label texts and subtitles as other programs write them, format texts, the library's own lossless
// format, cues in WAV files rewritten without touching the audio, and damaged files of each kind.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// Fixture that writes a text into the scratch directory and reads it into a region set, collecting
// complaints about lines in problems.
class LabelFiles : public RegionFileTest {
protected:
    // The text is written under name first, so each call replaces that file's contents before
    // reading.
    int read_into(RegionSet &target, const std::string &text, const char *format, const std::string &name)
    {
        write_bytes(dir.file(name), text);
        return velmsig::read_region_file(target, dir.file(name).c_str(), format, &problems);
    }
    int read(const std::string &text, const char *format = "LABELS", const std::string &name = "labels.txt")
    {
        return read_into(set, text, format, name);
    }
    int write(const char *name, const char *format = "LABELS")
    {
        return velmsig::write_region_file(set, dir.file(name).c_str(), format);
    }
    // The regions as begin frame, end frame and label, compared with expected lists below.
    Cues cues() const { return cues_of(set); }
};

TEST_F(LabelFiles, ReadsWhatOtherEditorsWriteSkippingBadLinesAndFailingOnOnlyBadOnes)
{
    // Windows line ends, a trailing blank, a frequency line, an empty text.
    ASSERT_EQ(read("2.25\t2.25\tpoint \r\n\\\t100.0\t2000.0\r\n\r\n5.0\t6.0\t\r\n"), AUDIO_ERROR_NONE);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(cues(), Cues({{18000, 18000, "point"}, {40000, 48000, ""}}));
    // Reading records no change with the host.
    EXPECT_EQ(host.changes, 0);

    set.delete_all();
    // The byte order mark is skipped, and the last line is read though no line break ends it.
    ASSERT_EQ(read("\xEF\xBB\xBF" "1.0\t2.0\tgood\none\ttwo\tbad\n1,5\t2,5\tcomma decimals\nnan\t3\tnot a number\n"
                   "7.0\t8.0\talso good"), AUDIO_ERROR_NONE);   // no final line break
    // Three lines are refused: words for times, decimal commas and a time that is not a number.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 2"), std::string::npos);
    EXPECT_EQ(cues(), Cues({{8000, 16000, "good"}, {56000, 64000, "also good"}}));

    // Blank-separated fields and single times; regions outside the signal clamped.
    set.delete_all();
    // Times 9.5 to 20 end at the signal's end, frame 80000; -1 to 0.5 starts at 0; 12 to 13
    // becomes a point at 80000; a single time gives a point.
    ASSERT_EQ(read("1.0  2.0   two words\n4.5\tcue\n9.5\t20\tlong\n-1\t0.5\tearly\n12\t13\tbeyond\n"), AUDIO_ERROR_NONE);
    EXPECT_EQ(cues(), Cues({{0, 4000, "early"}, {8000, 16000, "two words"}, {36000, 36000, "cue"},
                            {76000, 80000, "long"}, {80000, 80000, "beyond"}}));

    set.delete_all();
    // A file of bad lines only fails as corrupt, as does a NUL inside a text; an empty file reads
    // with no regions.
    EXPECT_EQ(read("garbage\n\x01\x02\x03\n"), AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(read(std::string("1\t2\tx\0y\n", 9)), AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(read(""), AUDIO_ERROR_NONE);
    // An unknown format name fails before anything is read, so no region is added.
    EXPECT_EQ(read("1\t2\tx\n", "CSV"), AUDIO_ERROR_BAD_FORMAT_STRING);
    EXPECT_TRUE(cues().empty());
    EXPECT_EQ(velmsig::read_region_file(set, dir.file("none.txt").c_str(), "LABELS", &problems),
              AUDIO_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(velmsig::read_region_file(set, nullptr, "LABELS", &problems), AUDIO_ERROR_BAD_ARGUMENT);
    // A path in a directory that does not exist fails as not found.
    EXPECT_EQ(write("no/such/dir.txt"), AUDIO_ERROR_FILE_NOT_FOUND);
}

TEST_F(LabelFiles, RoundTripThroughAFileANamedTrackAndFormatTexts)
{
    // The tab in the label cannot survive a tab-separated file: it is written as a blank.
    Region *a = set.add(0.125, 1.0, 0, 0, "a\tb", "comments are not kept");
    set.add(2.0, 2.0, 3, 0, "point", nullptr);
    set.add(4.0, 5.0, 1, AUDIOREGION_FLAG_TEMPORARY, "temporary", nullptr);
    // Neither the temporary nor the deleted region is written, while the point on track 3 is.
    AUDIOREGION_DeleteEx(set.add(6.0, 7.0, 1, 0, "deleted", nullptr), 0);
    AUDIOREGION_SetChanged(a, 1);
    ASSERT_EQ(write("out.txt", nullptr), AUDIO_ERROR_NONE);
    // Times are written with six decimals, and with no format given the text has the label format.
    EXPECT_EQ(read_bytes(dir.file("out.txt")), "0.125000\t1.000000\ta b\n2.000000\t2.000000\tpoint\n");
    // A successful save clears the region's changed flag.
    EXPECT_FALSE(AUDIOREGION_IsChanged(a));
    set.delete_all();
    ASSERT_EQ(velmsig::read_region_file(set, dir.file("out.txt").c_str(), "AUTO", &problems), AUDIO_ERROR_NONE);
    // AUTO recognises the label text; 0.125 s is frame 1000.
    EXPECT_EQ(cues(), Cues({{1000, 8000, "a b"}, {16000, 16000, "point"}}));

    set.delete_all();
    ASSERT_EQ(read("1\t2\tx\n3\t4\ty\n", "labels[track=words]"), AUDIO_ERROR_NONE);
    // Reading with a track option creates that track with the host when it is missing.
    ASSERT_EQ(host.tracks.count("words"), 1u);
    set.add(5.0, 6.0, 0, 0, "other track", nullptr);
    // The region on track 0 is left out: only the named track is written.
    ASSERT_EQ(write("words.txt", "LABELS[track=words]"), AUDIO_ERROR_NONE);
    EXPECT_EQ(read_bytes(dir.file("words.txt")), "1.000000\t2.000000\tx\n3.000000\t4.000000\ty\n");

    velmsig::RegionFormatText f;
    // Blanks around the kind, the key and the value are dropped, but the blank inside "a b" stays.
    ASSERT_TRUE(velmsig::parse_region_format(" Wave [ track = a b ] ", &f));
    EXPECT_EQ(f.kind, velmsig::RegionFormat::Wave);
    EXPECT_EQ(f.track, "a b");
    // An unknown kind, an unclosed bracket and a key without a value are each refused.
    for (const char *bad : {"MP3", "LABELS[track=x", "LABELS[track]"}) EXPECT_FALSE(velmsig::parse_region_format(bad, &f)) << bad;
}

TEST_F(LabelFiles, FailedSavesLeaveNothing)
{
    // A folder cannot be replaced by a file: the rename fails.
    std::filesystem::create_directory(dir.file("folder"));
    // The failed rename reports a write error and leaves the folder in place.
    EXPECT_EQ(write("folder"), AUDIO_ERROR_WRITE);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    // A track the document cannot add is refused before anything is written.
    write_bytes(dir.file("keep.txt"), "old contents\n");
    // Eight more tracks, numbered 1 to 8, are put into the host before asking for a ninth.
    for (int i = 0; i < 8; ++i) host.tracks.emplace("t" + std::to_string(i), i + 1);
    EXPECT_EQ(write("keep.txt", "LABELS[track=ninth]"), AUDIO_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(read_bytes(dir.file("keep.txt")), "old contents\n");
    EXPECT_EQ(dir.entries().size(), 2u);   // the folder and keep.txt, no temporary file
}

TEST_F(LabelFiles, SubtitlesRoundTripAndReadWhatOtherProgramsWrite)
{
    // Frame 8 is 1 ms; the labels carry a line break, UTF-8 text and characters that subtitle
    // markup uses, and the last cue ends at the signal's end.
    const Cues expected{{8, 12000, "first line\nsecond line, \xC3\xA9t\xC3\xA9"}, {18000, 18000, "a < b & c --> d"},
                        {79992, 80000, ""}};
    for (const char *name : {"out.srt", "out.vtt"}) {
        set.delete_all();
        for (const auto &[b, e, label] : expected) set.add(b / 8000.0, e / 8000.0, 0, 0, label.c_str(), nullptr);
        // With no format given, each file is written as the subtitles its extension names, and
        // read back the same way.
        ASSERT_EQ(write(name, nullptr), AUDIO_ERROR_NONE) << name;
        set.delete_all();
        ASSERT_EQ(velmsig::read_region_file(set, dir.file(name).c_str(), nullptr, &problems), AUDIO_ERROR_NONE);
        EXPECT_EQ(cues(), expected) << name;
    }
    // The first cue starts at frame 8, written as 00:00:00,001, with its number on the line
    // before.
    EXPECT_EQ(read_bytes(dir.file("out.srt")).substr(0, 43), "1\n00:00:00,001 --> 00:00:01,500\nfirst line\n");

    // Line ends in CR LF, a byte order mark, screen coordinates after the times, a header with
    // text, metadata, NOTE and STYLE blocks, a cue name, cue settings and a time without hours
    // must all be read past.
    const std::pair<const char *, const char *> files[] = {
        {"crlf.srt", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nthere\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9\r\n<i>World</i>\r\n\r\n\r\n"},
        {"tool.vtt", "WEBVTT - made by a tool\nKind: captions\nLanguage: en\n\n"
         "NOTE a comment\nthat spans lines\n\nSTYLE\n::cue { color: red }\n\n"
         "intro\n00:00:01.000 --> 00:00:02.500 align:start position:10%\nHello\nthere\n\n"
         "00:03.000 --> 00:04.000\n<v Roger>World &amp; &lt;all&gt;</v>\n"},
    };
    for (const auto &[name, bytes] : files) {
        set.delete_all();
        ASSERT_EQ(read(bytes, "AUTO", name), AUDIO_ERROR_NONE) << name;
        EXPECT_TRUE(problems.empty()) << name;
        const bool vtt = std::string(name).ends_with(".vtt");
        // 1.0 to 2.5 s is frames 8000 to 20000; SRT keeps the italic tags as text, while VTT drops
        // the voice tag and decodes the entities.
        EXPECT_EQ(cues(), Cues({{8000, 20000, "Hello\nthere"}, {24000, 32000, vtt ? "World & <all>" : "<i>World</i>"}}));
    }
}

// One bad cue refuses the whole file, and the region already in the set stays.
TEST_F(LabelFiles, MalformedSubtitlesAreRefusedWhole)
{
    set.add(0.5, 1.0, 0, 0, "kept", nullptr);
    // The NUL inside the text needs an explicit length, and sizeof nul - 1 leaves out the
    // terminator.
    static const char nul[] = "1\n00:00:01,000 --> 00:00:02,000\na\0b\n";
    const struct {
        const char *name, *format;
        std::string bytes;
        const char *where;
    } files[] = {
        {"no-number.srt", "AUTO", "1\n00:00:01,000 --> 00:00:02,000\nok\n\nxx\n00:00:03,000 --> 00:00:04,000\nbad\n",
         "line 5"},
        {"no-times.srt", "SRT", "1\n00:00:01,000 -> 00:00:02,000\nbad\n", "line 2"},
        {"backwards.srt", "SRT", "1\n00:00:05,000 --> 00:00:02,000\nbad\n", "line 2"},
        {"minutes.srt", "SRT", "1\n00:61:01,000 --> 00:62:02,000\nbad\n", "line 2"},
        {"short-ms.vtt", "VTT", "WEBVTT\n\n00:01.00 --> 00:02.000\nbad\n", "line 3"},
        {"no-header.vtt", "AUTO", "00:01.000 --> 00:02.000\nbad\n", "WEBVTT"},
        {"glued.vtt", "VTT", "WEBVTTX\n\n00:01.000 --> 00:02.000\nbad\n", "WEBVTT"},
        {"latin1.srt", "SRT", "1\n00:00:01,000 --> 00:00:02,000\ncaf\xE9\n", "UTF-8"},
        {"nul.srt", "SRT", std::string(nul, sizeof nul - 1), "UTF-8"},
    };
    for (const auto &f : files) {
        problems.clear();
        // Each file is refused as corrupt with one problem naming the line or the rule it broke: a
        // block without a number, a single-dash arrow, an end before the start, 61 minutes,
        // two-digit milliseconds, a missing or glued WEBVTT header, or text that is not UTF-8.
        EXPECT_EQ(read(f.bytes, f.format, f.name), AUDIO_ERROR_CORRUPT_DATA) << f.name;
        ASSERT_EQ(problems.size(), 1u) << f.name;
        EXPECT_NE(problems[0].find(f.where), std::string::npos) << f.name << ": " << problems[0];
        // The kept region, 0.5 to 1.0 s, is still frames 4000 to 8000 and still the only one.
        EXPECT_EQ(cues(), Cues({{4000, 8000, "kept"}})) << f.name;
    }
}

TEST_F(LabelFiles, OwnFormatKeepsEverythingBadLinesAreSkippedTrackLabelsAnnounced)
{
    const int words = set.track_number("words"), phones = set.track_number("phones");
    // Named tracks are numbered in the order they are first asked for.
    ASSERT_EQ(std::make_pair(words, phones), std::make_pair(1, 2));
    // The comment holds a tab, a line break, a backslash and the two characters backslash N, which
    // must stay apart from a missing comment.
    Region *sentence = set.add(1.0 / 3.0, 7.1, 0, AUDIOREGION_FLAG_READONLY, "sentence",
                               "tab\there, line\nbreak, back\\slash and \\N");
    Region *word = set.add(1.0 / 3.0, 2.0, words, AUDIOREGION_FLAG_HIDETEXT, "", nullptr);
    // A missing label with the comment backslash N must read back as exactly that, and the empty
    // label on word as empty, not missing.
    Region *phone = set.add(0.5, 1.0, phones, AUDIOREGION_FLAG_SELECTED, nullptr, "\\N");
    set.add(8.0, 8.0, 5, 0, "point on an unnamed track", nullptr);
    ASSERT_TRUE(AUDIOREGION_SetParent(word, sentence));
    ASSERT_TRUE(AUDIOREGION_SetParent(phone, word));

    const std::string path = dir.file("all.vrgn");
    ASSERT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_NONE);

    // Another document knows the tracks under other numbers.
    TestHost other_host;
    // Here "phones" is 1 and "words" is unknown, so reading must match tracks by name and give
    // "words" a new number.
    other_host.tracks = {{"default", 0}, {"phones", 1}};
    RegionSet other(&other_host);
    ASSERT_EQ(velmsig::read_region_file(other, path.c_str(), "VRGN", &problems), AUDIO_ERROR_NONE);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(other_host.tracks["words"], 2);

    const auto on_phones = other.track_regions(1);
    ASSERT_EQ(on_phones.size(), 1u);
    const Region *p = on_phones[0];
    EXPECT_EQ(AUDIOREGION_GetLabel(p), nullptr);
    EXPECT_STREQ(AUDIOREGION_GetComment(p), "\\N");
    EXPECT_TRUE(AUDIOREGION_IsSelected(p));
    const Region *w = static_cast<const Region *>(AUDIOREGION_GetParent(p));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(AUDIOREGION_GetTrackId(w), 2);
    EXPECT_STREQ(AUDIOREGION_GetLabel(w), "");
    EXPECT_EQ(w->flags & AUDIOREGION_FLAG_HIDETEXT, AUDIOREGION_FLAG_HIDETEXT);
    // The begin time is written so that 1/3 reads back bit for bit.
    EXPECT_EQ(AUDIOREGION_Begin(w), 1.0 / 3.0);   // exactly
    const Region *s = static_cast<const Region *>(AUDIOREGION_TopParent(p));
    EXPECT_STREQ(AUDIOREGION_GetComment(s), "tab\there, line\nbreak, back\\slash and \\N");
    // The read-only flag survives: the top region cannot be deleted.
    EXPECT_FALSE(AUDIOREGION_CanDelete(s));
    EXPECT_EQ(other.track_regions(5).size(), 1u);

    // Writing the copy again gives the same file, byte for byte, once the track numbers agree.
    TestHost same_host;
    // With the same track numbers, writing the copy must give the first file byte for byte.
    same_host.tracks = host.tracks;
    RegionSet again(&same_host);
    ASSERT_EQ(velmsig::read_region_file(again, path.c_str(), nullptr, &problems), 0);
    const std::string second = dir.file("again.vrgn");
    ASSERT_EQ(velmsig::write_region_file(again, second.c_str(), "VRGN"), AUDIO_ERROR_NONE);
    EXPECT_EQ(read_bytes(second), read_bytes(path));

    TestHost fresh;
    RegionSet plain(&fresh);
    // A hand-written file: a CR LF header, a comment line, one good track, and region lines of id,
    // parent, track, flags, begin, end, label and comment, where "-" means no parent and backslash
    // N no text.
    const std::string text = "VELM-REGIONS\t1\r\n"
        "# written by hand\n"
        "track\t1\tnotes\tMy notes\n"
        "track\t99\tbad\t\\N\n"
        "region\t0\t-\t1\t0\t1\t2\tgood\t\\N\n"
        "region\t1\t0\t1\t0\t1.5\t1.8\tchild\t\\N\n"
        "region\t2\t7\t1\t0\t3\t4\torphan\t\\N\n"
        "region\t3\t-\t1\tzz\t3\t4\tbad flags\t\\N\n"
        "region\t4\t-\t1\t0\t3\t4\tbad \\q escape\t\\N\n"
        "region\t0\t-\t1\t0\t3\t4\tsame id\t\\N\n"
        "something\telse\n";
    // Only version 1 is known; a file without the header is not this format.
    EXPECT_EQ(read_into(plain, "VELM-REGIONS\t2\nregion\t0\t-\t0\t0\t1\t2\tx\t\\N\n", "VRGN", "in.vrgn"),
              AUDIO_ERROR_UNSUPPORTED_FORMAT);
    // Without the header the file is corrupt for this format, and nothing is added.
    EXPECT_EQ(read_into(plain, "1\t2\tplain labels\n", "VRGN", "in.vrgn"), AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(plain.size(), 0u);
    problems.clear();
    ASSERT_EQ(read_into(plain, text, "AUTO", "in.vrgn"), AUDIO_ERROR_NONE);
    // Six lines are reported and skipped or kept without their parent: the track numbered 99, the
    // parent 7 that no region has, the flags "zz", the unknown escape, the repeated id 0 and the
    // unknown record.
    EXPECT_EQ(problems.size(), 6u);
    // The track's label "My notes" is passed to the host under its name, and the file's track 1
    // becomes whatever number "notes" gets there.
    ASSERT_EQ(fresh.labels.size(), 1u);
    EXPECT_EQ(fresh.labels[0], std::make_pair(std::string("notes"), std::string("My notes")));
    const auto regions = plain.track_regions(fresh.tracks["notes"]);
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_STREQ(AUDIOREGION_GetLabel(AUDIOREGION_GetParent(regions[1])), "good");
    // The child keeps "good" as its parent, and the orphan is kept but without a parent.
    EXPECT_EQ(AUDIOREGION_GetParent(regions[2]), nullptr);
}

// A valid file of each format, written from one set of regions.
std::vector<std::pair<std::string, std::string>> valid_files(const ScratchDir &dir)
{
    TestHost host;
    host.frames = 8000;
    RegionSet set(&host);
    set.track_number("words");
    Region *a = set.add(0.1, 0.4, 0, 0, "first", "a comment");
    Region *b = set.add(0.2, 0.3, 1, AUDIOREGION_FLAG_SELECTED, "inner", nullptr);
    set.set_parent(b, a);
    set.add(0.6, 0.6, 1, 0, "point", nullptr);

    // A WAV file to carry cues: a format chunk and a little silence.
    const std::string wav = dir.file("seed.wav");
    // A header followed by 64 zero bytes of audio.
    write_bytes(wav, velmtest::wave_header(1, 8000, 16, 64) + std::string(64, '\0'));

    std::vector<std::pair<std::string, std::string>> files;
    for (const char *format : {"LABELS", "VRGN", "WAVE"}) {
        const std::string path = std::string(format) == "WAVE" ? wav : dir.file("seed");
        EXPECT_EQ(velmsig::write_region_file(set, path.c_str(), format), AUDIO_ERROR_NONE);
        files.emplace_back(format, read_bytes(path));
    }
    return files;
}

std::string damage(std::string bytes, std::mt19937 &random)
{
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    // Each edit picks a position afresh in the bytes as they stand after the edits before it.
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (kind(random)) {
        case 0: bytes[at] = char(byte(random)); break;
        case 1: bytes.resize(at); break;
        case 2: bytes.insert(at, 1, char(byte(random))); break;
        default: bytes[at] = "\t\n\\\0-9e."[random() % 8]; break;
        }
    }
    return bytes;
}

// Whatever the bytes, reading ends with an answer and leaves only regions inside the signal.
TEST(DamagedRegionFiles, ReadingNeverLeavesRegionsOutsideTheSignal)
{
    ScratchDir dir;
    // A fixed seed makes every run damage the files the same way.
    std::mt19937 random(20261206);
    const std::string path = dir.file("damaged");
    for (const auto &[format, bytes] : valid_files(dir)) {
        int with_regions = 0, with_problems = 0;
        for (int round = 0; round < 300; ++round) {
            write_bytes(path, damage(bytes, random));
            TestHost host;
            host.frames = 8000;
            RegionSet set(&host);
            std::vector<std::string> problems;
            const int error = velmsig::read_region_file(set, path.c_str(), format.c_str(), &problems);
            // A failed read must have added nothing.
            if (error) { EXPECT_EQ(set.size(), 0u) << format << " round " << round; }
            with_regions += set.size() > 0;
            with_problems += !problems.empty() || error;
            for (const Region *r : set.select({})) {
                ASSERT_GE(r->begin, 0.0) << format << " round " << round;
                ASSERT_GE(r->length, 0.0) << format << " round " << round;
                ASSERT_LE(r->begin + r->length, 1.0 + 1e-12) << format << " round " << round;
                if (r->parent) {
                    ASSERT_GE(r->begin, r->parent->begin);
                    ASSERT_LE(r->begin + r->length, r->parent->begin + r->parent->length + 1e-12);
                }
            }
        }
        // The damage both spares files and breaks them.
        EXPECT_GT(with_regions, 0) << format;
        EXPECT_GT(with_problems, 0) << format;
    }
}

using velmtest::le;

std::string chunk(const std::string &id, const std::string &body)
{
    // The size field leaves out the pad byte that follows an odd body: a 9-byte body takes 8 + 9 +
    // 1 = 18 bytes.
    return id + le(uint32_t(body.size())) + body + (body.size() & 1 ? std::string(1, '\0') : "");
}

std::string text_entry(const std::string &id, uint32_t cue, const std::string &text)
{
    // A cue id, then the text with its NUL: "start" gives a 10-byte body.
    return chunk(id, le(cue) + text + '\0');
}

// One second of a 440 Hz sine, 16-bit mono at 8000 Hz.
std::string audio_chunks()
{
    std::string data;
    // Each sample is 16-bit little-endian, the sine at an amplitude of 12000.
    for (int i = 0; i < 8000; ++i) data += le(uint16_t(int16_t(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 8000.0)))), 2);
    // The format body: PCM, 1 channel, 8000 Hz, 16000 bytes per second, 2-byte frames, 16 bits.
    return chunk("fmt ", le(1, 2) + le(1, 2) + le(8000) + le(16000) + le(2, 2) + le(16, 2)) + chunk("data", data);
}

std::string cue_chunk(const std::vector<std::pair<uint32_t, uint32_t>> &points, uint32_t claimed)
{
    // The count comes first and is taken as given, so it need not match the number of points.
    std::string body = le(claimed);
    // Each point is 24 bytes: id, position, the "data" chunk name, zero chunk and block starts,
    // and the sample offset.
    for (const auto &[id, offset] : points) body += le(id) + le(offset) + "data" + std::string(8, '\0') + le(offset);
    return chunk("cue ", body);
}

std::string ltxt(uint32_t cue, uint32_t length, const std::string &text)
{
    // A cue id, a length in frames, the purpose "rgn " and eight zero bytes of country, language,
    // dialect and code page, then the text.
    return chunk("ltxt", le(cue) + le(length) + "rgn " + std::string(8, '\0') + text);
}

// The RIFF size counts "WAVE" and every chunk after it.
std::string riff(const std::string &chunks) { return "RIFF" + le(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

std::vector<short> samples_of(const std::string &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    // libsndfile counts frames, so the buffer holds frames times channels samples.
    std::vector<short> out(size_t(info.frames * info.channels));
    sf_readf_short(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

class WaveCues : public RegionFileTest {
protected:
    std::string path = dir.file("take.wav");

    // 8000 frames, one second at the 8000 Hz of audio_chunks.
    void SetUp() override { host.frames = 8000; }

    // Cue 1: a point at 0.25 s labelled "start"; cue 2: a range from 0.5 s lasting 0.125 s with a label and a note.
    std::string marked_file() const
    {
        // Labels for cues 1 and 2, a length of 1000 frames for cue 2, and a note for cue 2 that
        // becomes its comment.
        const std::string adtl = "adtl" + text_entry("labl", 1, "start") +
                                 text_entry("labl", 2, "range") + ltxt(2, 1000, "") +
                                 text_entry("note", 2, "a note");
        // The INFO list holds a 9-byte name with its NUL and must survive the rewrite untouched.
        const std::string info = chunk("LIST", "INFO" + chunk("INAM", std::string("Take one", 9)));
        return riff(audio_chunks() + info + cue_chunk({{1, 2000}, {2, 4000}}, 2) + chunk("LIST", adtl));
    }
};

TEST_F(WaveCues, ReadsPointsAndRangesAndRewritesThroughALinkKeepingTheAudioAndChunks)
{
    write_bytes(path, marked_file());
    ASSERT_EQ(velmsig::read_region_file(set, path.c_str(), "AUTO", &problems), AUDIO_ERROR_NONE);
    EXPECT_TRUE(problems.empty());
    // Cue 2 starts at frame 4000 and its 1000 frames end it at 5000.
    EXPECT_EQ(cues_of(set), Cues({{2000, 2000, "start"}, {4000, 5000, "range"}}));
    EXPECT_EQ(AUDIOREGION_GetComment(set.track_regions(-1)[0]), nullptr);
    EXPECT_STREQ(AUDIOREGION_GetComment(set.track_regions(-1)[1]), "a note");

    // Regions saved through a symbolic link land in the file it points at; the link stays a link.
    // The old cues are gone, the other chunks and the audio stay.
    const std::string link = dir.file("link.wav");
    // The link's target is relative, so it resolves within the scratch directory.
    ASSERT_EQ(symlink("take.wav", link.c_str()), 0);

    set.delete_all();
    set.add(0.1, 0.1, 0, 0, "through the link", nullptr);
    ASSERT_EQ(velmsig::write_region_file(set, link.c_str(), nullptr), AUDIO_ERROR_NONE);

    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string bytes = read_bytes(path);
    EXPECT_TRUE(bytes.find("through the link") != std::string::npos && bytes.find("Take one") != std::string::npos);
    // The old label "start" is gone with the old cues, while the name from the INFO list stays.
    EXPECT_EQ(bytes.find("start"), std::string::npos);
    EXPECT_EQ(samples_of(path).size(), 8000u);
    // Only the file and the link remain: no temporary file is left.
    EXPECT_EQ(dir.entries().size(), 2u);
}

// A recording whose RIFF size was never updated from its header-only start
// still plays; adding cues to it keeps all of its audio.
TEST_F(WaveCues, AStaleRiffSizeDoesNotCutTheAudioAFileTooBigIsLeftAloneAndDamagedFilesAreRefused)
{
    std::string bytes = riff(audio_chunks());
    bytes.replace(4, 4, std::string("\x24\0\0\0", 4));   // 36: the header chunks only
    write_bytes(path, bytes);
    // libsndfile still reads all 8000 samples despite the stale size.
    const std::vector<short> before = samples_of(path);
    ASSERT_EQ(before.size(), 8000u);

    set.add(0.5, 0.5, 0, 0, "kept", nullptr);
    ASSERT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_NONE);
    // The rewrite keeps every sample as it was.
    EXPECT_EQ(samples_of(path), before);
    EXPECT_NE(read_bytes(path).find("kept"), std::string::npos);

    // Past 4 GB a RIFF file's 32-bit sizes have wrapped: cues cannot be written into it, and
    // the refusal leaves the file as it was (sparse here).
    write_bytes(path, marked_file());
    // 2^32 + 4096 bytes; truncate extends the file without writing the gap.
    const off_t big = off_t(1) << 32 | 4096;
    ASSERT_EQ(truncate(path.c_str(), big), 0);
    set.add(0.5, 0.5, 0, 0, "refused", nullptr);
    // The refusal changes neither the file's size nor the directory, which still holds only
    // take.wav.
    EXPECT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_WRITE);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, big);
    EXPECT_EQ(dir.entries().size(), 1u);

    set.delete_all();
    const struct {
        std::string bytes;
        int error;
    } refused[] = {{"RIFX....WAVE", AUDIO_ERROR_UNSUPPORTED_FORMAT}, {"RIF", AUDIO_ERROR_UNSUPPORTED_FORMAT}};
    for (const auto &r : refused) {
        write_bytes(path, r.bytes);
        problems.clear();
        EXPECT_EQ(velmsig::read_region_file(set, path.c_str(), "WAVE", &problems), r.error) << r.bytes.size();
        EXPECT_TRUE(set.track_regions(-1).empty());
    }
    const std::string text = dir.file("plain.txt");
    write_bytes(text, "1\t2\tx\n");
    // Cues are not written into a file that is not WAV, and the text stays as it was.
    EXPECT_EQ(velmsig::write_region_file(set, text.c_str(), "WAVE"), AUDIO_ERROR_UNSUPPORTED_FORMAT);
    EXPECT_EQ(read_bytes(text), "1\t2\tx\n");
    // Cues are written only into an existing WAV file: a missing one is not created.
    EXPECT_EQ(velmsig::write_region_file(set, dir.file("missing.wav").c_str(), nullptr), AUDIO_ERROR_FILE_NOT_FOUND);
}

}  // namespace
