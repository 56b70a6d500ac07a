// Subtitle files: round trips, files in the shapes other programs write, and
// malformed files refused whole.
#include <gtest/gtest.h>

#include "outside/signal/region/region_files.hpp"
#include "tests/outside/signal/region/region_test_support.hpp"

using velmsig::Region;
using velmsig::RegionSet;

namespace {

// An expected cue: begin and end in seconds, and its label.
struct Cue {
    double begin, end;
    const char *text;
};

class SubtitleFiles : public ::testing::Test {
protected:
    TestHost host;   // 8000 Hz, ten seconds
    RegionSet set{&host};
    ScratchDir dir;
    std::vector<std::string> problems;

    // read writes the bytes to name in the scratch folder, reads them into set, and appends any
    // problems.
    int read(const std::string &name, const std::string &bytes, const char *format = "AUTO")
    {
        const std::string path = dir.file(name);
        write_bytes(path, bytes);
        return velmsig::read_region_file(set, path.c_str(), format, &problems);
    }

    void expect_cues(const std::vector<Cue> &cues, const std::string &what)
    {
        // Cues are compared in track_regions(-1) order, with 1e-9 s of slack for times that pass
        // through milliseconds.
        const std::vector<Region *> regions = set.track_regions(-1);
        ASSERT_EQ(regions.size(), cues.size()) << what;
        for (size_t i = 0; i < cues.size(); ++i) {
            EXPECT_NEAR(AUDIOREGION_Begin(regions[i]), cues[i].begin, 1e-9) << what << " cue " << i;
            EXPECT_NEAR(AUDIOREGION_End(regions[i]), cues[i].end, 1e-9) << what << " cue " << i;
            EXPECT_STREQ(AUDIOREGION_GetLabel(regions[i]), cues[i].text) << what << " cue " << i;
        }
    }
};

TEST_F(SubtitleFiles, RoundTripsKeepMillisecondsAndLineBreaks)
{
    // Each format gets a 1 ms begin, a two-line UTF-8 label, text containing <, & and -->, a
    // zero-length cue, and an empty label ending at 10 s; set is emptied before each read back.
    for (const char *name : {"out.srt", "out.vtt"}) {
        TestHost source_host;
        RegionSet source(&source_host);
        source.add(0.001, 1.5, 0, 0, "first line\nsecond line, \xC3\xA9t\xC3\xA9", nullptr);
        source.add(2.25, 2.25, 0, 0, "a < b & c --> d", nullptr);
        source.add(9.999, 10.0, 0, 0, "", nullptr);
        const std::string path = dir.file(name);
        ASSERT_EQ(velmsig::write_region_file(source, path.c_str(), nullptr), AUDIO_ERROR_NONE) << name;
        set.delete_all();
        ASSERT_EQ(velmsig::read_region_file(set, path.c_str(), nullptr, &problems), AUDIO_ERROR_NONE) << name;
        expect_cues({{0.001, 1.5, "first line\nsecond line, \xC3\xA9t\xC3\xA9"}, {2.25, 2.25, "a < b & c --> d"},
                     {9.999, 10.0, ""}},
                    name);
    }
    // The 43 bytes cover the index, the time line with commas (0.001 s written as 00:00:00,001)
    // and the first text line.
    EXPECT_EQ(read_bytes(dir.file("out.srt")).substr(0, 43), "1\n00:00:00,001 --> 00:00:01,500\nfirst line\n");
    EXPECT_EQ(read_bytes(dir.file("out.vtt")).substr(0, 8), "WEBVTT\n\n");
}

TEST_F(SubtitleFiles, ReadsWhatOtherProgramsWrite)
{
    const struct {
        const char *name, *bytes;
    } files[] = {
        {"crlf.srt",
         "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\nthere\r\n\r\n"
         "2\r\n00:00:03,000 --> 00:00:04,000 X1:10 X2:20 Y1:5 Y2:9\r\n<i>World</i>\r\n\r\n\r\n"},
        {"tool.vtt",
         "WEBVTT - made by a tool\nKind: captions\nLanguage: en\n\n"
         "NOTE a comment\nthat spans lines\n\nSTYLE\n::cue { color: red }\n\n"
         "intro\n00:00:01.000 --> 00:00:02.500 align:start position:10%\nHello\nthere\n\n"
         "00:03.000 --> 00:04.000\n<v Roger>World &amp; &lt;all&gt;</v>\n"},
    };
    // Both files must give the same two cues with no problems, despite a byte order mark, CRLF
    // line ends, trailing coordinates, a header title, metadata, NOTE and STYLE blocks, a cue id,
    // cue settings and short mm:ss times.
    for (const auto &f : files) {
        set.delete_all();
        ASSERT_EQ(read(f.name, f.bytes), AUDIO_ERROR_NONE) << f.name;
        EXPECT_TRUE(problems.empty()) << f.name;
        const bool vtt = std::string(f.name).ends_with(".vtt");
        // WebVTT drops the voice tag and decodes entities, while SRT keeps its italics tag as
        // text.
        expect_cues({{1.0, 2.5, "Hello\nthere"}, {3.0, 4.0, vtt ? "World & <all>" : "<i>World</i>"}}, f.name);
    }
}

TEST_F(SubtitleFiles, MalformedFilesAreRefusedWhole)
{
    // This region must survive every refused read, which shows that a bad file adds nothing.
    set.add(0.5, 1.0, 0, 0, "kept", nullptr);
    // A char array keeps the embedded NUL. Taking sizeof less one drops only the terminator,
    // whereas building a string from the pointer alone would stop at the NUL.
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
        EXPECT_EQ(read(f.name, f.bytes, f.format), AUDIO_ERROR_CORRUPT_DATA) << f.name;
        ASSERT_EQ(problems.size(), 1u) << f.name;
        EXPECT_NE(problems[0].find(f.where), std::string::npos) << f.name << ": " << problems[0];
        expect_cues({{0.5, 1.0, "kept"}}, f.name);
    }
}

}  // namespace
