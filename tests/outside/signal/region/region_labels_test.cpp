// Label text and subtitle files, as other programs write them, and format texts.
#include <filesystem>

#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// Each test writes its text to a real file in the test's folder and reads it back through the
// library, so the reader and writer are exercised end to end.
class LabelFiles : public RegionFileTest {
protected:
    // Writes text under name and reads it into set, collecting problem messages. It returns the
    // reader's code. Tests that leave name at its default overwrite the same file each time.
    int read(const std::string &text, const char *format = "LABELS", const std::string &name = "labels.txt")
    {
        write_bytes(dir.file(name), text);
        return velmsig::read_region_file(set, dir.file(name).c_str(), format, &problems);
    }
    // The tests pass a null format so that the file name's extension picks the kind: label text
    // for out.txt, subtitles for .srt and .vtt.
    int write(const char *name, const char *format = "LABELS")
    {
        return velmsig::write_region_file(set, dir.file(name).c_str(), format);
    }
    // Gives (begin frame, end frame, label) triples. They come back ordered by begin, not in file
    // order.
    Cues cues() const { return cues_of(set); }
};

TEST_F(LabelFiles, ReadsWhatOtherEditorsWriteSkippingBadLinesAndFailingOnOnlyBadOnes)
{
    // Windows line ends, a trailing blank, a frequency line, an empty text.
    ASSERT_EQ(read("2.25\t2.25\tpoint \r\n\\\t100.0\t2000.0\r\n\r\n5.0\t6.0\t\r\n"), AUDIO_ERROR_NONE);
    // The frequency line starting with a backslash is skipped without a problem, and so is the
    // blank line. At 8000 Hz, 2.25 s gives frame 18000, and the label loses its trailing blank.
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(cues(), Cues({{18000, 18000, "point"}, {40000, 48000, ""}}));
    // Reading regions from a file is not counted as a change of the document.
    EXPECT_EQ(host.changes, 0);

    set.delete_all();
    ASSERT_EQ(read("\xEF\xBB\xBF" "1.0\t2.0\tgood\none\ttwo\tbad\n1,5\t2,5\tcomma decimals\nnan\t3\tnot a number\n"
                   "7.0\t8.0\talso good"), AUDIO_ERROR_NONE);   // no final line break
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 2"), std::string::npos);
    EXPECT_EQ(cues(), Cues({{8000, 16000, "good"}, {56000, 64000, "also good"}}));

    // Blank-separated fields and single times; regions outside the signal clamped.
    set.delete_all();
    ASSERT_EQ(read("1.0  2.0   two words\n4.5\tcue\n9.5\t20\tlong\n-1\t0.5\tearly\n12\t13\tbeyond\n"), AUDIO_ERROR_NONE);
    // The times trace as follows. The 4.5 s single time becomes a point at 36000. The end at 20 s
    // is clamped to 80000. The begin at -1 s becomes 0. The span 12..13 s collapses to a point at
    // the signal's end.
    EXPECT_EQ(cues(), Cues({{0, 4000, "early"}, {8000, 16000, "two words"}, {36000, 36000, "cue"},
                            {76000, 80000, "long"}, {80000, 80000, "beyond"}}));

    // A file of only bad lines fails; so do bad names.
    set.delete_all();
    // With no good line left, the read fails instead of returning an empty success.
    EXPECT_EQ(read("garbage\n\x01\x02\x03\n"), AUDIO_ERROR_CORRUPT_DATA);
    // The length 9 keeps the embedded NUL inside the label, and that line is refused.
    EXPECT_EQ(read(std::string("1\t2\tx\0y\n", 9)), AUDIO_ERROR_CORRUPT_DATA);
    // An empty file has no bad line, so it reads as success with nothing added.
    EXPECT_EQ(read(""), AUDIO_ERROR_NONE);
    EXPECT_EQ(read("1\t2\tx\n", "CSV"), AUDIO_ERROR_BAD_FORMAT_STRING);
    // None of the failed or empty reads above left a cue behind.
    EXPECT_TRUE(cues().empty());
    EXPECT_EQ(velmsig::read_region_file(set, dir.file("none.txt").c_str(), "LABELS", &problems),
              AUDIO_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(velmsig::read_region_file(set, nullptr, "LABELS", &problems), AUDIO_ERROR_BAD_ARGUMENT);
    // A missing parent folder is reported as file-not-found, the same code a read gives.
    EXPECT_EQ(write("no/such/dir.txt"), AUDIO_ERROR_FILE_NOT_FOUND);
}

TEST_F(LabelFiles, RoundTripThroughAFileANamedTrackAndFormatTexts)
{
    // The tab inside the label collides with the field separator, so it is written as a blank. The
    // comment is not written at all.
    Region *a = set.add(0.125, 1.0, 0, 0, "a\tb", "comments are not kept");
    set.add(2.0, 2.0, 3, 0, "point", nullptr);
    // Neither the temporary region nor the deleted region below appears in the output.
    set.add(4.0, 5.0, 1, AUDIOREGION_FLAG_TEMPORARY, "temporary", nullptr);
    AUDIOREGION_DeleteEx(set.add(6.0, 7.0, 1, 0, "deleted", nullptr), 0);
    AUDIOREGION_SetChanged(a, 1);
    // A null format with a .txt name writes label text with six decimals. A successful write also
    // clears the changed mark set on a.
    ASSERT_EQ(write("out.txt", nullptr), AUDIO_ERROR_NONE);
    EXPECT_EQ(read_bytes(dir.file("out.txt")), "0.125000\t1.000000\ta b\n2.000000\t2.000000\tpoint\n");
    EXPECT_FALSE(AUDIOREGION_IsChanged(a));
    set.delete_all();
    ASSERT_EQ(velmsig::read_region_file(set, dir.file("out.txt").c_str(), "AUTO", &problems), AUDIO_ERROR_NONE);
    // 0.125 s × 8000 = frame 1000. The label comes back as "a b", not "a\tb".
    EXPECT_EQ(cues(), Cues({{1000, 8000, "a b"}, {16000, 16000, "point"}}));

    set.delete_all();
    // Format names are matched without regard to case. The track named in brackets is created on
    // the host when it does not exist.
    ASSERT_EQ(read("1\t2\tx\n3\t4\ty\n", "labels[track=words]"), AUDIO_ERROR_NONE);
    ASSERT_EQ(host.tracks.count("words"), 1u);
    EXPECT_EQ(set.track_regions(host.tracks["words"]).size(), 2u);
    set.add(5.0, 6.0, 0, 0, "other track", nullptr);
    // Only the regions of track "words" are written, so the region on track 0 added above is
    // absent from the file.
    ASSERT_EQ(write("words.txt", "LABELS[track=words]"), AUDIO_ERROR_NONE);
    EXPECT_EQ(read_bytes(dir.file("words.txt")), "1.000000\t2.000000\tx\n3.000000\t4.000000\ty\n");

    // Format texts.
    velmsig::RegionFormatText f;
    // Blanks around the kind, the bracket, the key and the equals sign are ignored, while the
    // blank inside the track name is kept.
    ASSERT_TRUE(velmsig::parse_region_format(" Wave [ track = a b ] ", &f));
    EXPECT_EQ(f.kind, velmsig::RegionFormat::Wave);
    EXPECT_EQ(f.track, "a b");
    // A null format text parses as Auto.
    ASSERT_TRUE(velmsig::parse_region_format(nullptr, &f));
    EXPECT_EQ(f.kind, velmsig::RegionFormat::Auto);
    ASSERT_TRUE(velmsig::parse_region_format("vrgn", &f));
    EXPECT_EQ(f.kind, velmsig::RegionFormat::Own);
    // These are refused: an unknown kind, an unclosed bracket, and a key without a value.
    for (const char *bad : {"MP3", "LABELS[track=x", "LABELS[track]"}) EXPECT_FALSE(velmsig::parse_region_format(bad, &f)) << bad;
}

// A failed save leaves nothing behind.
TEST_F(LabelFiles, FailedSavesLeaveNothing)
{
    // A folder cannot be replaced by a file: the rename fails.
    std::filesystem::create_directory(dir.file("folder"));
    // The write fails and the folder survives.
    EXPECT_EQ(write("folder"), AUDIO_ERROR_WRITE);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    // A track the document cannot add is refused before anything is written.
    write_bytes(dir.file("keep.txt"), "old contents\n");
    // Eight tracks, t0 to t7 with ids 1 to 8, are already taken, so the host has no room for a
    // ninth named track.
    for (int i = 0; i < 8; ++i) host.tracks.emplace("t" + std::to_string(i), i + 1);
    EXPECT_EQ(write("keep.txt", "LABELS[track=ninth]"), AUDIO_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(read_bytes(dir.file("keep.txt")), "old contents\n");
    // A count of exactly two shows that no leftover file from either failed save is in the folder.
    EXPECT_EQ(dir.entries().size(), 2u);   // the folder and keep.txt, no temporary file
}

TEST_F(LabelFiles, SubtitlesRoundTripAndReadWhatOtherProgramsWrite)
{
    const Cues expected{{8, 12000, "first line\nsecond line, \xC3\xA9t\xC3\xA9"}, {18000, 18000, "a < b & c --> d"},
                        {79992, 80000, ""}};
    for (const char *name : {"out.srt", "out.vtt"}) {
        set.delete_all();
        // Frames are turned back into seconds so that the round trip must land on the same frames.
        for (const auto &[b, e, label] : expected) set.add(b / 8000.0, e / 8000.0, 0, 0, label.c_str(), nullptr);
        ASSERT_EQ(write(name, nullptr), AUDIO_ERROR_NONE) << name;
        set.delete_all();
        // A null format lets the reader choose subtitles from the file itself or its name.
        ASSERT_EQ(velmsig::read_region_file(set, dir.file(name).c_str(), nullptr, &problems), AUDIO_ERROR_NONE);
        EXPECT_EQ(cues(), expected) << name;
    }
    // The 43 characters cover the cue number, both times in SRT's comma-millisecond form, and the
    // first text line.
    EXPECT_EQ(read_bytes(dir.file("out.srt")).substr(0, 43), "1\n00:00:00,001 --> 00:00:01,500\nfirst line\n");

    // Subtitles as other programs write them.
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
        // Only VTT strips the voice tag and decodes entities. SRT keeps markup such as <i>
        // verbatim.
        const bool vtt = std::string(name).ends_with(".vtt");
        // 1 s, 2.5 s, 3 s and 4 s give frames 8000, 20000, 24000 and 32000. Multi-line cue text is
        // joined with "\n".
        EXPECT_EQ(cues(), Cues({{8000, 20000, "Hello\nthere"}, {24000, 32000, vtt ? "World & <all>" : "<i>World</i>"}}));
    }
}

TEST_F(LabelFiles, MalformedSubtitlesAreRefusedWhole)
{
    // This region must survive every failed read below. A bad subtitle file adds nothing at all,
    // unlike label files, which skip bad lines.
    set.add(0.5, 1.0, 0, 0, "kept", nullptr);
    // sizeof nul - 1 drops only the array's terminating NUL and keeps the one between a and b.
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
        // problems is cleared because the reader appends to it and each file must report exactly
        // one message.
        problems.clear();
        EXPECT_EQ(read(f.bytes, f.format, f.name), AUDIO_ERROR_CORRUPT_DATA) << f.name;
        ASSERT_EQ(problems.size(), 1u) << f.name;
        EXPECT_NE(problems[0].find(f.where), std::string::npos) << f.name << ": " << problems[0];
        EXPECT_EQ(cues(), Cues({{4000, 8000, "kept"}})) << f.name;
    }
}

}  // namespace
