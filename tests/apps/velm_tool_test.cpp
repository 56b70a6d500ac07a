// The velm tool, run as a program: what it prints for the demo sound and for files.
#include "testaudio.hpp"
#include "tool_run.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <string>

namespace {

using velmtest::contents;
using velmtest::expect_failure;
using velmtest::run_tool;
using velmtest::ToolRun;

// What libsndfile reads in a file's header; all zero when it cannot open it.
SF_INFO file_info(const std::string &path)
{
    // Zero-initialized, so a file libsndfile cannot open leaves every field zero.
    SF_INFO info{};
    // Only the header is wanted, so the file is closed at once.
    if (SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info)) sf_close(f);
    return info;
}

} // namespace

TEST(VelmTool, InfoMeasuresEveryChannelAndBadInputFails)
{
    velmtest::TempDir dir;
    const std::string path = dir.file("eight.wav");
    // Eight channels, channel k holding the constant k / 10: its peak, RMS
    // and DC offset are all k / 10.
    std::vector<float> frames;
    // 8000 frames at 8000 Hz make one second; channel c holds 0.1 * c.
    for (int i = 0; i < 8000; ++i)
        for (int c = 1; c <= 8; ++c) frames.push_back(0.1f * static_cast<float>(c));
    ASSERT_TRUE(velmtest::write_audio(path, frames, 8000, 8, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    // Measures only the middle half second.
    const ToolRun r = run_tool("info " + path + " --from 0.25 --to 0.75");
    // status is pclose's raw value, which is 0 only for an exit code of 0.
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.has("8000 Hz")) << r.output;
    EXPECT_TRUE(r.has("0.250 s .. 0.750 s")) << r.output;
    // Level in dBFS is 20 * log10(value): 0.1 gives -20.00, 0.5 gives -6.02, 0.8 gives -1.94.
    EXPECT_TRUE(r.has("channel 1: peak 0.1000 (-20.00 dBFS), RMS 0.1000 (-20.00 dBFS), DC offset +0.100000")) << r.output;
    EXPECT_TRUE(r.has("channel 5: peak 0.5000 (-6.02 dBFS), RMS 0.5000 (-6.02 dBFS), DC offset +0.500000")) << r.output;
    EXPECT_TRUE(r.has("channel 8: peak 0.8000 (-1.94 dBFS), RMS 0.8000 (-1.94 dBFS), DC offset +0.800000")) << r.output;
    expect_failure("frobnicate", 2, "unknown command");
}

TEST(VelmTool, RenderRefusesBadArguments)
{
    velmtest::TempDir dir;
    const std::string kept = dir.file("keep.png");
    std::ofstream(kept) << "old picture";
    // Each is refused while the arguments are read, so the exit code is 2 and the file is never
    // touched.
    const char *refused[] = {
        "--size 10x10", "--size 640", "--size 99999x400", "--lanes waves", "--set colour=red",
        "--set libvelm.", "--from -1", "--to 2 --bogus", "--colormap mauve",
    };
    for (const char *options : refused) expect_failure("render -o " + kept + " " + options, 2, "cannot use the argument");
    expect_failure("render --size 320x200", 2, "an argument is missing");
    // With no input named, the run still reaches the range check, which fails with exit 1 rather
    // than 2.
    expect_failure("render -o " + kept + " --from 30", 1, "the range holds no samples");
    expect_failure("render " + dir.file("missing.wav") + " -o " + kept, 1, "cannot open");
    EXPECT_EQ(contents(kept), "old picture");
}

// Drawing a waveform needs none of the libraries that only other features use:
// they are opened on first use, so start-up neither loads nor binds them.
TEST(VelmTool, DrawingAWaveformLoadsNoOptionalLibrary)
{
    velmtest::TempDir dir;
    const std::string wav = dir.file("tone.wav");
    ASSERT_TRUE(velmtest::write_audio(wav, std::vector<float>(44100, 0.25f), 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    // glibc's loader, with LD_DEBUG=libs, traces each library it searches and loads on standard
    // error, which run_tool merges into the output.
    const ToolRun r = run_tool("render " + wav + " -o " + dir.file("tone.png") + " --lanes waveform", "LD_DEBUG=libs ");
    ASSERT_EQ(r.exit_code(), 0) << r.output;
    // Finding libsndfile proves the trace is on; without it the checks below would pass for
    // nothing.
    ASSERT_TRUE(r.has("libsndfile.so")) << "no loader trace: " << r.output.substr(0, 2000);
    for (const char *optional : {"libsqlite3", "libasound", "libfftw3f", "liblilv", "librubberband", "liblua5.1", "libsoxr",
                                 "libavcodec", "libavformat"})
        EXPECT_FALSE(r.has(optional)) << optional;
}

TEST(VelmTool, ConvertTakesTheTypeFromTheFormatAndFailuresKeepTheOutput)
{
    velmtest::TempDir dir;
    const std::string in = dir.file("sine.wav");
    ASSERT_TRUE(velmtest::write_audio(in, velmtest::sine(22050, 2, 22050, 1000.0), 22050, 2));
    // The .snd name says nothing of the type; --format AIFF decides it, and the two channels
    // become three.
    const ToolRun r = run_tool("convert " + in + " " + dir.file("copy.snd") + " --format AIFF --channels 3");
    ASSERT_EQ(r.status, 0) << r.output;

    // SF_FORMAT_TYPEMASK keeps only the container type, dropping the sample encoding.
    const SF_INFO aiff = file_info(dir.file("copy.snd"));
    EXPECT_EQ(aiff.format & SF_FORMAT_TYPEMASK, SF_FORMAT_AIFF);
    EXPECT_EQ(aiff.channels, 3);
    const std::string mono = dir.file("mono.wav");
    const std::string kept = dir.file("keep.wav");
    ASSERT_TRUE(velmtest::write_audio(mono, velmtest::sine(8000, 1, 8000), 8000, 1));
    std::ofstream(kept) << "old sound";
    // 2 Hz parses as a rate but the conversion refuses it, hence exit 1, not 2.
    expect_failure("convert " + mono + " " + kept + " --rate 2", 1, "cannot convert to 2 Hz");
    // These fail while the arguments are read, with exit 2; "extra" is one path too many.
    for (const char *options : {"--rate fast", "--rate 0", "--channels -2", "--format", "extra"})
        expect_failure("convert " + mono + " " + kept + " " + options, 2, "cannot use the argument");
    expect_failure("convert " + mono, 2, "an argument is missing");
    EXPECT_EQ(contents(kept), "old sound");
}

TEST(VelmTool, EditUndoesAndRedoesInOrderAndAFailedStepKeepsTheOutput)
{
    velmtest::TempDir dir;
    const std::string in = dir.file("ramp.wav"), out = dir.file("edited.wav");
    // Sample i holds i / 8000, so each sample differs from the others and a reversal would show.
    std::vector<float> ramp(8000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 8000.0f;
    ASSERT_TRUE(velmtest::write_audio(in, ramp, 8000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    // The silence comes back with --redo; the reverse stays taken back.
    ASSERT_EQ(run_tool("edit " + in + " " + out + " --select 0:0.5 --silence --undo --redo --select 0.5:1 --reverse --undo").exit_code(), 0);
    const std::vector<float> hushed = velmtest::read_audio(out);
    // The first half is samples 0 to 3999: sample 3999 is silent, 4000 and 4001 are unreversed
    // ramp values.
    EXPECT_EQ(std::vector<float>(hushed.begin() + 3999, hushed.begin() + 4002), std::vector<float>({0, ramp[4000], ramp[4001]}));
    const std::string tone = dir.file("tone.wav"), kept = dir.file("kept.wav");
    ASSERT_TRUE(velmtest::write_audio(tone, velmtest::sine(8000, 1, 800), 8000, 1));
    std::ofstream(kept) << "precious";
    // --select-all is step 1 and the unknown effect step 2; the error names it.
    expect_failure("edit " + tone + " " + kept + " --select-all --effect nosuchstage[x=1]", 1, "step 2");
    EXPECT_EQ(contents(kept), "precious");
}

TEST(VelmTool, LoudnessAndPlugins)
{
    velmtest::TempDir dir;
    const std::string in = dir.file("tone.wav"), out = dir.file("louder.wav");
    // A 1 kHz stereo sine at -23 dBFS reads -23 LUFS.
    ASSERT_TRUE(velmtest::write_audio(in, velmtest::sine(48000, 2, 96000, 1000.0, std::pow(10.0, -23 / 20.0)), 48000, 2,
                                      SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    // The amplitude 10^(-23/20), about 0.0708, puts the sine at -23 dBFS, read back here as -23
    // LUFS.
    ToolRun r = run_tool("info " + in);
    EXPECT_TRUE(r.has("loudness: integrated -23.0 LUFS")) << r.output;
    // The loudness effect brings the file to its target, which info then reads back.
    ASSERT_EQ(run_tool("edit " + in + " " + out + " --effect loudness[target=-16]").exit_code(), 0);
    r = run_tool("info " + out);
    EXPECT_TRUE(r.has("integrated -16.0 LUFS")) << r.output;
    // Needs the plug-in named by this URI to be installed; its ports are listed.
    r = run_tool("plugins http://drobilla.net/plugins/mda/Overdrive");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.has("audio 2 in / 2 out")) << r.output;
    EXPECT_TRUE(r.has("control in   output")) << r.output;
    // An unknown URI is exit 1, not a parsing error.
    expect_failure("plugins urn:nothing", 1, "no installed LV2 plug-in");
    // A failed effect step says why.
    ASSERT_TRUE(velmtest::write_audio(in, velmtest::sine(8000, 1, 800), 8000, 1));
    // The failure is in the effect step itself, after the arguments have been accepted.
    expect_failure("edit " + in + " " + dir.file("out.wav") + " --effect lv2[uri=urn:nothing]",
                   1, "names no installed LV2 plug-in");
}

