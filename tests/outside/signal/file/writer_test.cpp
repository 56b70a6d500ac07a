// Saving: every writable type round-trips and opens in sox; a failed save
// leaves the old file byte for byte and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "tests/outside/signal/file/reader_helpers.hpp"

using namespace velmsig;
using namespace velmtest;

namespace {

_audio_format pcm_format(int rate, int channels, int bits) {
    _audio_format f = AUDIO_InitFormat(rate, channels, bits);
    f.audioFormatKind = AUDIO_FORMAT_PCM_16;
    return f;
}

bool save(const std::string &path, const _audio_format &format, const char *text, const std::vector<float> &samples,
          const AUDIOMETADATA *meta = nullptr) {
    auto writer = create_writer(path.c_str(), format, text, meta);
    if (!writer) return false;
    int64_t frames = static_cast<int64_t>(samples.size()) / format.numChannels;
    // Two pieces: writers take frames in any number of calls.
    return writer->write(samples.data(), frames / 2) &&
           writer->write(samples.data() + frames / 2 * format.numChannels, frames - frames / 2) && writer->commit();
}

struct SaveCase {
    const char *name;
    const char *format_text;
    const char *detected;  // the name the reader reports
    int container, coding, bits;
    bool lossy;
    int channels = 2;
    int tag = 0;  // WAVE: the format tag at byte 20; plain PCM where older readers (Python's wave) need it
};

class SaveRoundTrip : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveRoundTrip, ReopensWithTheSameSamplesOrEmptyAndSoxReadsIt) {
    const SaveCase &c = GetParam();
    TempDir dir;
    std::string path = dir.file(std::string("out.") + c.name);
    int rate = c.coding == AUDIO_FORMAT_OPUS ? 48000 : 44100;
    auto samples = test_signal(c.channels, 20000);
    if (c.lossy)
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.4f * static_cast<float>(std::sin(2 * M_PI * 500.0 * static_cast<double>(i / 2) / rate));
    _audio_format format = pcm_format(rate, c.channels, 16);
    if (!save(path, format, c.format_text, samples)) {
        ASSERT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
        GTEST_SKIP() << "the installed libsndfile does not write " << c.format_text;
    }

    auto reader = open_reader(path.c_str(), c.container == AUDIO_CONTAINER_RAW ? "RAW[sr=44100,nc=2]" : "AUTO");
    ASSERT_NE(reader, nullptr) << AUDIOSIGNAL_GetLastError();
    const auto &f = reader->format();
    EXPECT_EQ(std::vector<int>({f.containerKind, f.audioFormatKind, f.bitsPerSample, f.sampleRate}),
              std::vector<int>({c.container, c.coding, c.bits, rate}));
    EXPECT_STREQ(reader->format_name(), c.detected);
    // Compressed files decode in order only.
    const bool sequential = c.container == AUDIO_CONTAINER_FLAC || c.container == AUDIO_CONTAINER_OGG ||
                            c.container == AUDIO_CONTAINER_MPEG;
    EXPECT_EQ(reader->random_access(), !sequential);
    if (c.container != AUDIO_CONTAINER_RAW) {
        // The detected name, as a document keeps it, opens the file again.
        auto again = open_reader(path.c_str(), reader->format_name());
        ASSERT_NE(again, nullptr) << reader->format_name();
        EXPECT_EQ(again->format().audioFormatKind, c.coding);
    }
    auto got = read_all(*reader, sequential ? 4096 : 777);
    if (c.bits == 8) {
        ASSERT_EQ(got.size(), samples.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], samples[i], 1.0 / 128) << i;
    } else if (!c.lossy) {
        EXPECT_EQ(got, samples);
    } else {
        ASSERT_GE(got.size(), samples.size() / 2);
        double worst = 0;
        for (size_t i = got.size() / 4; i < got.size() / 2; ++i)
            worst = std::max(worst, double(std::fabs(got[i] - samples[i])));
        EXPECT_LT(worst, 0.1);
    }
    if (!sequential) {
        // A read running past the end gets the frames that are there; at the end, none.
        std::vector<float> part(static_cast<size_t>(100 * c.channels));
        EXPECT_EQ(reader->read(19950, part.data(), 100), 50);
        EXPECT_TRUE(std::equal(part.begin(), part.begin() + 50 * c.channels, got.end() - 50 * c.channels));
        EXPECT_EQ(reader->read(20000, part.data(), 100), 0);
    }
    if (c.tag) {
        const std::string head = slurp(path).substr(0, 512);
        size_t fmt = head.find("fmt ");
        ASSERT_NE(fmt, std::string::npos);
        EXPECT_EQ(static_cast<unsigned char>(head[fmt + 8]) | static_cast<unsigned char>(head[fmt + 9]) << 8, c.tag);
        if (c.tag == 1) {
            EXPECT_EQ(fmt, 12u);  // the canonical place: the tag at byte 20
        }
    }
    // No samples: the file opens again empty, or the save fails clearly
    // where the type cannot say "no samples" (FLAC, Opus).
    const std::string empty = dir.file(std::string("empty.") + c.name);
    AUDIOSIGNAL_ResetLastError();
    auto writer = create_writer(empty.c_str(), pcm_format(48000, 2, 16), c.format_text, nullptr);
    ASSERT_NE(writer, nullptr);
    if (writer->commit()) {
        auto none = open_reader(empty.c_str(), c.container == AUDIO_CONTAINER_RAW ? "RAW[sr=48000,nc=2]" : "AUTO");
        ASSERT_NE(none, nullptr) << AUDIOSIGNAL_GetLastError();
        EXPECT_EQ(none->frames(), 0);
    } else {
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
        writer.reset();
        EXPECT_EQ(dir.entries().size(), 1u);
    }
    if (c.container == AUDIO_CONTAINER_RAW || c.coding == AUDIO_FORMAT_OPUS || c.coding == AUDIO_FORMAT_MP3 ||
        c.container == AUDIO_CONTAINER_RF64)
        return;  // sox reads neither headerless files without options nor these codecs
    EXPECT_EQ(run("sox " + path + " -n stat"), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveRoundTrip,
    ::testing::Values(SaveCase{"wav", "WAVE", "WAVE", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_16, 16, false, 2, 1},
                      SaveCase{"wav8", "WAVE[nbits=8]", "WAVE", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_U8, 8, false, 1, 1},
                      SaveCase{"wav3", "WAVE", "WAVE", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_16, 16, false, 3, 0xFFFE},
                      SaveCase{"wav24", "WAVE[nbits=24]", "WAVE", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_24, 24, false, 2, 0xFFFE},
                      SaveCase{"wav32", "WAVPCM[nbits=32]", "WAVE", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_32, 32, false},
                      SaveCase{"wavf", "WAVFLOAT", "WAVFLOAT", AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT, 32, false, 2, 0xFFFE},
                      SaveCase{"rf64", "RF64", "RF64", AUDIO_CONTAINER_RF64, AUDIO_FORMAT_PCM_16, 16, false},
                      SaveCase{"w64", "W64[nbits=24]", "W64", AUDIO_CONTAINER_W64, AUDIO_FORMAT_PCM_24, 24, false},
                      SaveCase{"aiff", "AIFF", "AIFF", AUDIO_CONTAINER_AIFF, AUDIO_FORMAT_PCM_16, 16, false},
                      SaveCase{"caf", "CAF[nbits=24]", "CAF", AUDIO_CONTAINER_CAF, AUDIO_FORMAT_PCM_24, 24, false},
                      SaveCase{"raw", "RAW", "RAW", AUDIO_CONTAINER_RAW, AUDIO_FORMAT_PCM_16, 16, false},
                      SaveCase{"flac", "FLAC", "FLAC", AUDIO_CONTAINER_FLAC, AUDIO_FORMAT_FLAC, 16, false},
                      SaveCase{"flac24", "FLAC[nbits=24]", "FLAC", AUDIO_CONTAINER_FLAC, AUDIO_FORMAT_FLAC, 24, false},
                      SaveCase{"ogg", "OGG[quality=0.6]", "OGG", AUDIO_CONTAINER_OGG, AUDIO_FORMAT_VORBIS, 16, true},
                      SaveCase{"opus", "OPUS", "OPUS", AUDIO_CONTAINER_OGG, AUDIO_FORMAT_OPUS, 16, true},
                      SaveCase{"mp3", "MP3", "MP3", AUDIO_CONTAINER_MPEG, AUDIO_FORMAT_MP3, 16, true}),
    [](const auto &info) { return std::string(info.param.name); });

// AUTO picks the type from the extension (WAVE for unknown ones); float
// signals stay float; FLAC takes 16 bits for an unspecified depth and its
// deepest, 24, for floats.
TEST(Save, AutoPicksTheTypeFromTheExtensionAndKeepsFloatSignalsFloat) {
    const _audio_format floating = AUDIO_InitFormat(8000, 1, 32);  // 32 bits: float samples
    const struct {
        const char *name, *text;
        _audio_format format;
        int container, coding, bits;
    } cases[] = {{"a.aif", "AUTO", pcm_format(8000, 1, 16), AUDIO_CONTAINER_AIFF, AUDIO_FORMAT_PCM_16, 16},
                 {"b.unknown", "", pcm_format(8000, 1, 24), AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_24, 24},
                 {"c.wav", "WAVE", floating, AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT, 32},
                 {"d.flac", "AUTO", AUDIO_InitFormat(8000, 1, 0), AUDIO_CONTAINER_FLAC, AUDIO_FORMAT_FLAC, 16},
                 {"e.flac", "AUTO", floating, AUDIO_CONTAINER_FLAC, AUDIO_FORMAT_FLAC, 24},
                 {"f.opus", "AUTO", pcm_format(48000, 1, 16), AUDIO_CONTAINER_OGG, AUDIO_FORMAT_OPUS, 16}};
    TempDir dir;
    for (const auto &c : cases) {
        const auto samples = test_signal(c.format.numChannels, c.coding == AUDIO_FORMAT_OPUS ? 4800 : 500);
        ASSERT_TRUE(save(dir.file(c.name), c.format, c.text, samples)) << c.name;
        auto reader = open_reader(dir.file(c.name).c_str(), c.text[0] ? c.text : "AUTO");
        ASSERT_NE(reader, nullptr) << c.name;
        const auto &f = reader->format();
        EXPECT_EQ(std::vector<int>({f.containerKind, f.audioFormatKind, f.bitsPerSample, f.sampleRate, f.numChannels}),
                  std::vector<int>({c.container, c.coding, c.bits, c.format.sampleRate, c.format.numChannels})) << c.name;
        if (c.coding != AUDIO_FORMAT_OPUS) { EXPECT_EQ(read_all(*reader), samples) << c.name; }
    }
}

// Writers that narrow the samples themselves (FLAC in pieces on every core,
// 16-bit PCM several at a time) give the file of one pass of libsndfile
// (clipping on, as saves have it), through rounding ties and clipped peaks.
TEST(Save, OwnNarrowingEqualsOnePassOfLibsndfile) {
    TempDir dir;
    auto samples = test_signal(3, 300001);  // several pieces, a short last block
    const float odd[] = {1.5f, -1.5f, 1.0f, -1.0f, 2.5f / 32768, -2.5f / 32768, 3.5f / 32768, 0.49999f / 32768,
                         1000.7f / 32768, -1000.7f / 32768};
    std::copy(std::begin(odd), std::end(odd), samples.begin() + 3000);
    const struct {
        const char *name, *text;
        int sf_format;
    } cases[] = {{"16.flac", "FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"24.flac", "FLAC[nbits=24]", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                 {"16.wav", "WAVE", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                 {"16.aiff", "AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ours = dir.file(c.name), one_pass = dir.file(std::string("one_pass_") + c.name);
        const int bits = (c.sf_format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_24 ? 24 : 16;
        ASSERT_TRUE(save(ours, pcm_format(44100, 3, bits), c.text, samples));
        SF_INFO info{0, 44100, 3, c.sf_format, 0, 0};
        SNDFILE *file = sf_open(one_pass.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        sf_writef_float(file, samples.data(), 300001);
        sf_close(file);
        // STREAMINFO: block and frame sizes, length, the samples' digest.
        if ((c.sf_format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
            EXPECT_EQ(slurp(ours).substr(8, 34), slurp(one_pass).substr(8, 34));
        auto a = open_reader(ours.c_str(), "AUTO"), b = open_reader(one_pass.c_str(), "AUTO");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(read_all(*a), read_all(*b));
    }
}

TEST(Save, RefusesWhatTheTypeCannotHold) {
    TempDir dir;
    std::string path = dir.file("x.flac");
    _audio_format f = pcm_format(8000, 2, 16);
    const struct {
        _audio_format format;
        const char *text;
        int error;
    } refused[] = {{f, "FLAC[nbits=32]", AUDIO_ERROR_UNSUPPORTED_FORMAT},
                   {f, "WAVE:FMTCONV[sr=8000]", AUDIO_ERROR_BAD_FORMAT_STRING},
                   {f, "WAVE[", AUDIO_ERROR_BAD_FORMAT_STRING},
                   {AUDIO_NullFormat(), "WAVE", AUDIO_ERROR_BAD_ARGUMENT}};
    for (const auto &r : refused) {
        EXPECT_EQ(create_writer(path.c_str(), r.format, r.text, nullptr), nullptr) << r.text;
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), r.error) << r.text;
    }
    EXPECT_TRUE(dir.entries().empty());
}

// A save that fails on a full disk (a file size limit in a forked child) or is
// abandoned leaves the old file byte for byte and no temporary file.
TEST(Save, FullDiskOrAbandonedWriterLeaveTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("old.wav");
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test_signal(1, 4000)));
    const std::string before = slurp(path);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail instead of killing
        struct rlimit limit = {64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = save(path, pcm_format(8000, 2, 16), "WAVE", test_signal(2, 200000));
        _exit(saved ? 1 : AUDIOSIGNAL_GetLastError() == AUDIO_ERROR_WRITE ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.wav"});

    {
        auto writer = create_writer(path.c_str(), pcm_format(8000, 1, 16), "WAVE", nullptr);
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->write(test_signal(1, 100).data(), 100));
        EXPECT_EQ(dir.entries().size(), 2u);  // the temporary file beside it
    }
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"old.wav"});
}

// A save through a symbolic link replaces the file it names, keeping its
// permissions; the longest file names are taken (the temporary name stays
// within the limit).
TEST(Save, ThroughALinkKeepsTheLinkAndThePermissionsAndTakesTheLongestNames) {
    TempDir dir;
    std::string path = dir.file("keep.wav"), link = dir.file("link.wav");
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test_signal(1, 10)));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(symlink("keep.wav", link.c_str()), 0);
    ASSERT_TRUE(save(link, pcm_format(8000, 1, 16), "WAVE", test_signal(1, 700)));
    struct stat st{}, target{};
    ASSERT_EQ(lstat(link.c_str(), &st) | stat(path.c_str(), &target), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode) && (target.st_mode & 0777) == 0640u);
    EXPECT_EQ(open_reader(path.c_str(), "AUTO")->frames(), 700);
    EXPECT_TRUE(save(dir.file(std::string(251, 'n') + ".wav"), pcm_format(8000, 1, 16), "AUTO", test_signal(1, 10)));
}

// Which metadata fields each type carries (libsndfile's strings).
TEST(Save, MetadataSurvivesWhereTheTypeCarriesIt) {
    TempDir dir;
    AUDIOMETADATA *meta = AUDIOMETADATA_Create();
    AUDIOMETADATA_SetTitle(meta, "Night Take");
    AUDIOMETADATA_SetArtist(meta, "The Band");
    AUDIOMETADATA_SetGenre(meta, "Jazz");
    auto samples = test_signal(1, 1000);
    for (const char *name : {"m.flac", "m.aiff"}) {
        std::string path = dir.file(name);
        ASSERT_TRUE(save(path, pcm_format(44100, 1, 16), "AUTO", samples, meta)) << name;
        auto reader = open_reader(path.c_str(), "AUTO");
        ASSERT_NE(reader, nullptr);
        AUDIOMETADATA *got = reader->metadata();
        ASSERT_NE(got, nullptr) << name;
        EXPECT_STREQ(AUDIOMETADATA_GetTitle(got), "Night Take") << name;
        // AIFF keeps only title, artist and comment.
        EXPECT_STREQ(AUDIOMETADATA_GetGenre(got), std::string(name) == "m.aiff" ? nullptr : "Jazz") << name;
    }
    AUDIOMETADATA_Destroy(meta);
}

}  // namespace
