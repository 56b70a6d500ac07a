// velm render's selections, regions and cursor, and the marks it refuses.
#include "testaudio.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

using velmtest::run_tool;
using velmtest::ToolRun;

namespace {

// Two seconds of a tone at 16 kHz, a label file of three regions beside it.
class VelmRenderMarks : public ::testing::Test {
protected:
    // 32000 samples at 16 kHz make two seconds. Each label line is start, end and name,
    // tab-separated; the second label starts and ends at 0.5, a region of no length.
    void SetUp() override
    {
        ASSERT_TRUE(velmtest::write_audio(sound, velmtest::sine(16000, 1, 32000, 300.0, 0.4), 16000, 1));
        std::ofstream(labels) << "0.1\t0.3\tone\n0.5\t0.5\tpoint\n1.0\t1.8\tlast\n";
    }

    // Declared before sound and labels, whose initializers call dir.file, so it must be built
    // first.
    velmtest::TempDir dir;
    const std::string sound = dir.file("tone.wav");
    const std::string labels = dir.file("labels.txt");
};

} // namespace

TEST_F(VelmRenderMarks, MarksReachTheDocumentAndBadOnesAreRefused)
{
    const std::string out = dir.file("marked.png");
    ToolRun r = run_tool("render " + sound + " -o " + out + " --size 400x240 --verbose --select 0.2:0.4 --select 1.2:1.5" +
                         " --regions " + labels + " --cursor 0.7");
    ASSERT_EQ(r.exit_code(), 0) << r.output;
    // Exactly this one line: all three labels, the zero-length one included, and both selections.
    EXPECT_EQ(r.output, "velm: 3 regions, 2 selections\n");
    EXPECT_EQ(QImage(QString::fromStdString(out), "PNG").size(), QSize(400, 240));

    // Every run below names this file as its output; the final check shows that none of them
    // replaced it.
    const std::string kept = dir.file("keep.png");
    std::ofstream(kept) << "old picture";
    const std::string base = "render " + sound + " -o " + kept + " ";
    // Each of these is refused while reading the arguments, with exit 2: a reversed, open,
    // non-numeric or empty selection, unknown scale names, a negative or non-numeric cursor, an
    // empty regions path and a --regions with no value.
    for (const char *options : {"--select 2:1", "--select 1", "--select a:b", "--select 1:1", "--horz-scale minutes",
                                "--vert-scale ''", "--spectral-scale HZ", "--cursor -1", "--cursor soon", "--regions ''",
                                "--regions"})
        velmtest::expect_failure(base + options, 2, "cannot use the argument");

    std::ofstream(dir.file("garbage.txt"), std::ios::binary) << std::string("\x01\x02\xff\xfe nothing here\n", 17);
    // The header is right, but the cue timing has "to" where WebVTT puts "-->", so reading it
    // fails as damaged.
    std::ofstream(dir.file("broken.vtt")) << "WEBVTT\n\n00:00.100 to 00:00.400\nhello\n";
    // These arguments parse, but fail against the two-second sound or the named file, with exit 1.
    const std::pair<std::string, std::string> failing[] = {
        {"--select 5:6", "velm: the selection 5:6 holds no samples\n"},
        {"--cursor 9", "velm: the cursor at 9 s is past the end of the sound\n"},
        {"--regions " + dir.file("missing.txt"), "velm: cannot read the regions in '" + dir.file("missing.txt") + "': no such file\n"},
        {"--regions " + dir.file("garbage.txt"), "velm: cannot read the regions in '" + dir.file("garbage.txt") + "': the data is damaged\n"},
        {"--regions " + dir.file("broken.vtt"), "velm: cannot read the regions in '" + dir.file("broken.vtt") + "': the data is damaged\n"},
    };
    // The whole output must be this single message.
    for (const auto &[options, message] : failing) {
        const ToolRun r = run_tool(base + options);
        EXPECT_EQ(r.exit_code(), 1) << options;
        EXPECT_EQ(r.output, message);
    }
    EXPECT_EQ(velmtest::contents(kept), "old picture");
}

