// Link documents: opening one opens the audio it names.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "outside/base/blbase.h"

#include "tests/outside/signal/file/reader_helpers.hpp"

using namespace velmsig;
using namespace velmtest;

namespace {

// Each test gets a fresh folder holding take.wav, 2000 stereo frames of 16-bit PCM at 48 kHz, and
// samples_ keeps what was written so that reads can be compared with it.
class Link : public ::testing::Test {
protected:
    void SetUp() override {
        samples_ = test_signal(2, 2000);
        ASSERT_TRUE(write_sndfile(dir_.file("take.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, samples_));
    }
    TempDir dir_;
    std::vector<float> samples_;
};

TEST_F(Link, OpensTheNamedAudioRelativeToTheLinkFolderOrByWholeKeys) {
    // An INI text with a ';' comment line, a [velm] section and spaces around '='; the bare name
    // take.wav is looked up beside the link file.
    write_text(dir_.file("take.velmlink"), "; a comment\n[velm]\nlink.file = take.wav\nlink.options=NOEDITABLE\n");
    // The link opens both when detected under AUTO and when named outright as LINK.
    for (const char *text : {"AUTO", "LINK"}) {
        auto reader = open_reader(dir_.file("take.velmlink").c_str(), text);
        ASSERT_NE(reader, nullptr) << text << " " << AUDIOSIGNAL_GetLastError();
        const auto &f = reader->format();
        // The container is reported as LINK, while the coding and rate are those of the WAVE file
        // it names.
        EXPECT_EQ(std::vector<int>({f.containerKind, f.audioFormatKind, f.sampleRate}),
                  std::vector<int>({AUDIO_CONTAINER_LINK, AUDIO_FORMAT_PCM_16, 48000}));
        EXPECT_STREQ(reader->format_name(), "LINK");
        EXPECT_TRUE(reader->random_access());
        EXPECT_EQ(read_all(*reader), samples_);
    }
    ASSERT_TRUE(write_sndfile(dir_.file("take.pcm"), SF_FORMAT_RAW | SF_FORMAT_PCM_16, 8000, 2, samples_));
    // The second form has no section and uses whole dotted keys, an absolute target path, and a
    // format string, because the .pcm target has no header.
    write_text(dir_.file("raw.ini"), "velm.link.file=" + dir_.file("take.pcm") + "\nvelm.link.format=RAW[sr=8000,nc=2]\n");
    auto reader = open_reader(dir_.file("raw.ini").c_str(), "AUTO");
    ASSERT_NE(reader, nullptr) << AUDIOSIGNAL_GetLastError();
    // The rate comes from the link's format string, since the headerless file carries none.
    EXPECT_EQ(reader->format().sampleRate, 8000);
    EXPECT_EQ(read_all(*reader), samples_);
}


TEST_F(Link, RefusesLoopsMissingTargetsAndBadFormatsAndSharesItsFile) {
    const struct {
        const char *name, *text, *format;
        int error;
    } refused[] = {{"self", "[velm]\nlink.file=self.velmlink\n", "AUTO", AUDIO_ERROR_CORRUPT_DATA},
                   {"a", "[velm]\nlink.file=b.velmlink\n", "AUTO", AUDIO_ERROR_CORRUPT_DATA},  // a loop of two
                   {"gone", "[velm]\nlink.file=gone.wav\n", "AUTO", AUDIO_ERROR_FILE_NOT_FOUND},
                   {"nofile", "[velm]\nlink.options=EDITABLE\n", "LINK", AUDIO_ERROR_CORRUPT_DATA},
                   {"badfmt", "[velm]\nlink.file=take.wav\nlink.format=WAVE[sr=oops]\n", "AUTO",
                    AUDIO_ERROR_BAD_FORMAT_STRING}};
    // b names a through "./", so the loop a, b, a is caught even though the two spellings of a
    // differ.
    write_text(dir_.file("b.velmlink"), "[velm]\nlink.file=./a.velmlink\n");
    // Each refusal sets its own error: a self link or a loop is corrupt data, a missing target
    // keeps file-not-found, a link without link.file is corrupt, and a bad link.format surfaces as
    // a format-string error.
    for (const auto &r : refused) {
        write_text(dir_.file(std::string(r.name) + ".velmlink"), r.text);
        EXPECT_EQ(open_reader(dir_.file(std::string(r.name) + ".velmlink").c_str(), r.format), nullptr) << r.name;
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), r.error) << r.name;
    }
    // Chains of links are followed, but not endlessly.
    for (int i = 0; i < 12; ++i)
        write_text(dir_.file("c" + std::to_string(i) + ".velmlink"),
                   "[velm]\nlink.file=c" + std::to_string(i + 1) + ".velmlink\n");
    // c0 to c11 each name the next and c12 names the audio: from c6, seven link files are crossed
    // and the open succeeds; from c0, thirteen are crossed and it fails, so the depth limit lies
    // between the two.
    write_text(dir_.file("c12.velmlink"), "[velm]\nlink.file=take.wav\n");
    EXPECT_NE(open_reader(dir_.file("c6.velmlink").c_str(), "AUTO"), nullptr);
    EXPECT_EQ(open_reader(dir_.file("c0.velmlink").c_str(), "AUTO"), nullptr);

    // The document keeps its settings in the link file through the settings library: what one writes, the other reads.
    BLCORE_Initialize();
    std::string path = dir_.file("shared.velmlink");
    BLSETTINGS settings = BLSETTINGS_Create();
    // The settings object is tied to the link path as an INI file; the reader opens that file only
    // after Destroy.
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(settings, path.c_str(), "ini"), 1);
    // ChangeEx takes one whole dotted key and its value in a single text.
    ASSERT_EQ(BLSETTINGS_ChangeEx(settings, "velm.link.file=take.wav"), 1);
    ASSERT_EQ(BLSETTINGS_ChangeEx(settings, "velm.link.options=NOEDITABLE"), 1);
    BLSETTINGS_Destroy(settings);
    auto reader = open_reader(path.c_str(), "AUTO");
    // On failure, the file's text is printed to show what the settings library wrote.
    ASSERT_NE(reader, nullptr) << slurp(path);
    EXPECT_EQ(read_all(*reader), samples_);

    // In the other direction, a hand-written link file is read back through the settings library.
    write_text(path, "[velm]\nlink.file=take.wav\nlink.options=NOEDITABLE\n");
    settings = BLSETTINGS_Create();
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(settings, path.c_str(), "ini"), 1);
    EXPECT_STREQ(BLSETTINGS_GetStringEx(settings, "velm.link.options"), "NOEDITABLE");
    BLSETTINGS_Destroy(settings);
    // Pairs with the BLCORE_Initialize above.
    BLCORE_Finalize();

    // A dotted section is not one the settings library reads: neither do we.
    write_text(path, "[velm.link]\nfile=take.wav\n");
    // A [velm.link] section with a short key is not recognised, so the open fails.
    EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
}

TEST_F(Link, SavingThroughALinkWritesTheNamedAudio) {
    std::string link_text = "[velm]\nlink.file=take.wav\n";
    write_text(dir_.file("take.velmlink"), link_text);
    auto louder = test_signal(2, 300);
    _audio_format f = AUDIO_InitFormat(48000, 2, 16);
    // A writer created on the link path with LINK writes into the file that the link names.
    auto writer = create_writer(dir_.file("take.velmlink").c_str(), f, "LINK", nullptr);
    ASSERT_NE(writer, nullptr) << AUDIOSIGNAL_GetLastError();
    ASSERT_TRUE(writer->write(louder.data(), 300));
    ASSERT_TRUE(writer->commit());
    // The link file itself stays byte for byte as it was written.
    EXPECT_EQ(slurp(dir_.file("take.velmlink")), link_text);
    auto reader = open_reader(dir_.file("take.wav").c_str(), "AUTO");
    ASSERT_NE(reader, nullptr);
    // take.wav now holds only the 300 new frames, not the 2000 frames from SetUp.
    EXPECT_EQ(read_all(*reader), louder);
}

}  // namespace
