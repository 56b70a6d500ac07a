// Reading: shared, wrapped, headerless, linked and bad files, the direct path for plain samples, format strings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "outside/base/blbase.h"
#include "outside/signal/file/direct_pcm_internal.hpp"
#include "outside/signal/file/formatstring_internal.hpp"
#include "outside/signal/file/unique_fd_internal.hpp"
#include "tests/outside/signal/file/reader_helpers.hpp"

using namespace velmsig;
using namespace velmtest;

namespace {

// Readers are shared by drawing and editing threads: concurrent reads at
// scattered places all get the right frames, on the direct path (WAVE) and
// through libsndfile (AIFF, FLAC).
TEST(Reader, ConcurrentReadsGetTheirOwnFrames) {
    TempDir dir;
    auto samples = test_signal(2, 40000);
    // Each container gets its own file and reader over the same 40000 stereo frames.
    for (const auto &[name, sf] : {std::pair{"c.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                   std::pair{"c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
                                   std::pair{"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}) {
        std::string path = dir.file(name);
        ASSERT_TRUE(write_sndfile(path, sf, 44100, 2, samples));
        auto reader = open_reader(path.c_str(), "AUTO");
        ASSERT_NE(reader, nullptr);
        // Atomic because four threads count their failures at the same time.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                std::vector<float> part(2 * 500);
                for (int k = 0; k < 40; ++k) {
                    // Two primes scatter the starts, and keeping them below 39500 keeps every
                    // 500-frame read inside the 40000 frames: t=1, k=2 gives (7919 + 6746) % 39500
                    // = 14665.
                    int64_t first = (t * 7919 + k * 3373) % 39500;
                    if (reader->read(first, part.data(), 500) != 500 ||
                        !std::equal(part.begin(), part.end(), samples.begin() + 2 * first))
                        ++wrong;
                }
            });
        // Joining before the check makes every increment of wrong visible to it.
        for (auto &th : threads) th.join();
        EXPECT_EQ(wrong, 0) << name;
    }
}

// Past 4 GB a tool that keeps the 32-bit RIFF header leaves sizes modulo 4 GB:
// six-byte frames that do not divide 4 GB, and exactly 4 GB, which claims no
// frame at all. Every frame is there (the files are sparse).
TEST(Reader, WrappedWaveOpensWithItsWholeLength) {
    // Each case gives a sample width, a frame count past 4 GB of data, and the last frame's bytes
    // together with the values they decode to.
    const struct {
        uint16_t bits;
        int64_t frames;
        std::string last;  // one stereo frame
        float left, right;
    } cases[] = {{24, ((int64_t{1} << 32) / 6) + 1000, std::string("\x00\x00\x10\x00\x00\xF0", 6), 0.125f, -0.125f},
                 {16, int64_t{1} << 30, "\xB8\x0B\x48\xF4", 3000 / 32768.0f, -3000 / 32768.0f}};
    TempDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.file("long.wav");
        // A stereo frame takes bits / 4 bytes. For 24 bits, 715828882 frames make 4294973292
        // bytes, which a 32-bit size field holds as 5996, not a whole number of frames. For 16
        // bits, 2^30 frames make exactly 2^32 bytes, held as 0.
        const int64_t data_bytes = c.frames * c.bits / 4;
        write_text(path, wave_header(2, 44100, c.bits, data_bytes));
        // The code takes the header as 44 bytes; extending the file leaves a sparse gap with room
        // for just the last frame.
        std::filesystem::resize_file(path, 44 + data_bytes - c.last.size());
        // Append mode puts the last frame's bytes at the very end of the file.
        std::ofstream(path, std::ios::binary | std::ios::app) << c.last;
        auto reader = open_reader(path.c_str(), "AUTO");
        ASSERT_NE(reader, nullptr);
        // The count must come from the file's size, not from the wrapped header field.
        ASSERT_EQ(reader->frames(), c.frames);
        float got[2] = {};
        ASSERT_EQ(reader->read(c.frames - 1, got, 1), 1);
        EXPECT_EQ(std::make_pair(got[0], got[1]), std::make_pair(c.left, c.right)) << c.frames;
        // Reading at the frame count returns 0, which marks the end.
        EXPECT_EQ(reader->read(c.frames, got, 1), 0);
    }
}

TEST(Reader, ReadsHeadlessFilesAsTheFormatStringSays) {
    TempDir dir;
    std::string path = dir.file("x.raw");
    auto samples = test_signal(2, 1000);
    // 1000 stereo frames of big-endian 16-bit samples, with no header.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 16000, 2, samples));

    auto reader = open_reader(path.c_str(), "RAW[sr=16000,nc=2,nbits=16,endian=big]");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(read_all(*reader), samples);

    // A header to skip, then the same samples little-endian.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_RAW | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 16000, 2, samples));
    // "HEADER!!" is eight bytes, matched by offset=8. nbits and endian are left out, and the read
    // still has to match the little-endian 16-bit samples.
    write_text(path, "HEADER!!" + slurp(path));
    reader = open_reader(path.c_str(), "RAW[sr=16000,nc=2,offset=8]");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(read_all(*reader), samples);

    // AUTO with a rate and channels falls back to headerless samples.
    reader = open_reader(path.c_str(), "AUTO[sr=8000,nc=1]");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->format().sampleRate, 8000);
    EXPECT_EQ(reader->frames(), (8 + 4000) / 2);

    // Without them a headerless file is not recognised.
    EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
    // RAW with a rate but no channel count is refused as a bad format string.
    EXPECT_EQ(open_reader(path.c_str(), "RAW[sr=8000]"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
}

// Samples read straight from the file equal libsndfile's own conversion, for
// every coding and byte order the direct path takes.
TEST(DirectPcm, MatchesLibsndfileInBothByteOrders) {
    TempDir dir;
    auto samples = test_signal(3, 5000);
    // The first two samples are set to the extremes, so full scale is compared in both directions.
    samples[0] = -1.0f;  // full scale both ways
    samples[1] = 0.999f;
    // Six codings in both byte orders make twelve files, each checked against libsndfile.
    for (const auto &[sf, coding] : {std::pair{SF_FORMAT_PCM_S8, AUDIO_FORMAT_PCM_S8}, {SF_FORMAT_PCM_U8, AUDIO_FORMAT_PCM_U8},
                                     {SF_FORMAT_PCM_16, AUDIO_FORMAT_PCM_16}, {SF_FORMAT_PCM_24, AUDIO_FORMAT_PCM_24},
                                     {SF_FORMAT_PCM_32, AUDIO_FORMAT_PCM_32}, {SF_FORMAT_FLOAT, AUDIO_FORMAT_FLOAT}})
        for (int order : {SF_ENDIAN_LITTLE, SF_ENDIAN_BIG}) {
            std::string path = dir.file("x.raw");
            ASSERT_TRUE(write_sndfile(path, SF_FORMAT_RAW | sf | order, 8000, 3, samples));
            // A headerless file gives libsndfile nothing to read, so the rate, channels and format
            // must be filled in before sf_open.
            SF_INFO info{0, 8000, 3, SF_FORMAT_RAW | sf | order, 0, 0};
            SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
            ASSERT_NE(f, nullptr);
            std::vector<float> theirs(samples.size());
            ASSERT_EQ(sf_readf_float(f, theirs.data(), 5000), 5000);
            sf_close(f);

            UniqueFd fd(open(path.c_str(), O_RDONLY));
            // Offset 0, three channels, and whether the samples are big-endian.
            DirectPcm direct(fd.get(), 0, coding, 3, order == SF_ENDIAN_BIG);
            ASSERT_TRUE(DirectPcm::handles(coding));
            std::vector<float> ours(samples.size());
            // Two pieces, the second running past the end.
            ASSERT_EQ(direct.read(0, ours.data(), 1234), 1234);
            // Only 5000 - 1234 = 3766 frames remain, so the second read returns that short count.
            // Its output starts 3 * 1234 floats in, at three floats per frame.
            ASSERT_EQ(direct.read(1234, ours.data() + 3 * 1234, 9999), 5000 - 1234);
            // Exact equality, with no tolerance.
            EXPECT_EQ(ours, theirs) << sf << " " << order;
        }
}

// Stores words as they are in memory; the descriptor of the raw file.
template <typename Word>
UniqueFd raw_file(const std::string &path, const std::vector<Word> &words) {
    // Created or truncated, readable and writable by the owner only.
    UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600));
    // Signed, so it can be compared with what write returns, which is -1 on failure.
    const auto bytes = static_cast<ssize_t>(words.size() * sizeof(Word));
    EXPECT_EQ(write(fd.get(), words.data(), static_cast<size_t>(bytes)), bytes);
    // The descriptor stays open for the caller.
    return fd;
}

// 32-bit values round like a scalar conversion, at the extremes and between two floats.
TEST(DirectPcm, ThirtyTwoBitValuesRoundLikeAScalarConversion) {
    TempDir dir;
    constexpr int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Values at the int32 limits, and values a float cannot hold exactly: 16777217 needs 25
    // mantissa bits, and 0x7FFFFFC0, halfway between two floats 128 apart, rounds to even, up to
    // 2^31, giving 1.0f just as hi does.
    const std::vector<int32_t> values{lo, lo + 1, hi, hi - 1, 0, 1, -1, (1 << 24) + 1, -(1 << 24) - 1, 0x7FFFFFC0, 0x40000041};
    UniqueFd fd = raw_file(dir.file("edges32.raw"), values);
    DirectPcm direct(fd.get(), 0, AUDIO_FORMAT_PCM_32, 1, false);
    std::vector<float> out(values.size());
    // One channel, so each value is one frame and all eleven come back.
    ASSERT_EQ(direct.read(0, out.data(), static_cast<int64_t>(values.size())), static_cast<int64_t>(values.size()));
    // Bit patterns are compared, so even a difference in the sign of zero fails; dividing by 2^31
    // is exact, which leaves all rounding to the int-to-float conversion.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(out[i]), std::bit_cast<uint32_t>(static_cast<float>(values[i]) / 2147483648.0f))
            << values[i];
}

// Case is ignored in names and keys, bps sets bits, WAVFLOAT sets container and coding together,
// and a FMTCONV stage fills the conversion fields.
TEST(FormatString, ParsesNamesKeysAndConversionsAndComposesThemBack) {
    ParsedFormat f;
    ASSERT_TRUE(parse_format_string("AUTO[sr=8000,nc=1]", &f));
    EXPECT_EQ(f.name, "AUTO");
    EXPECT_EQ(std::vector<int>({f.container, f.sample_rate, f.channels}), std::vector<int>({0, 8000, 1}));
    ASSERT_TRUE(parse_format_string("raw[SR=44100,nc=2,bps=24,endian=big,offset=128]", &f));
    EXPECT_EQ(f.name, "RAW");
    EXPECT_EQ(std::vector<int64_t>({f.container, f.bits, f.big_endian, f.offset}),
              std::vector<int64_t>({AUDIO_CONTAINER_RAW, 24, 1, 128}));
    ASSERT_TRUE(parse_format_string("WAVFLOAT", &f));
    EXPECT_EQ(std::make_pair(int(f.container), int(f.coding)), std::make_pair(AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT));
    ASSERT_TRUE(parse_format_string("AUTO:FMTCONV[sr=22050,nc=2,nbits=16]", &f));
    EXPECT_TRUE(f.conversion.present);
    EXPECT_EQ(std::vector<int>({f.conversion.sample_rate, f.conversion.channels, f.conversion.bits}),
              std::vector<int>({22050, 2, 16}));
    // Null and empty texts both stand for AUTO.
    for (const char *automatic : {static_cast<const char *>(nullptr), ""}) {
        ASSERT_TRUE(parse_format_string(automatic, &f));
        EXPECT_EQ(f.name, "AUTO");
    }

    for (const char *text : {"AUTO", "WAVE[nbits=24]", "RAW[sr=8000,nc=1,nbits=16,endian=little,offset=44]",
                             "OGG[quality=0.5]", "AUTO:FMTCONV[sr=16000,nc=1,nbits=16]", "FLAC[sr=96000,nc=6]"}) {
        // Cleared first, so nothing from the previous text is composed back.
        f = ParsedFormat{};
        ASSERT_TRUE(parse_format_string(text, &f)) << text;
        // Composing must reproduce the text exactly, key order included.
        EXPECT_EQ(compose_format_string(f), text);
    }
}

// Each text breaks one rule: brackets, empty parts, spacing, ranges, unknown names or keys,
// stages, or characters outside the grammar.
TEST(FormatString, RefusesMalformedTexts) {
    for (const char *text :
         {"WAVE[", "WAVE]", "WAVE[]x", "[sr=1]", "NOSUCH", "WAVE[sr]", "WAVE[sr=]", "WAVE[=8000]", "WAVE[sr=8000,]",
          "WAVE[,sr=8000]", "WAVE[sr=8000 ]", "WAVE [sr=8000]", "WAVE[sr=0]", "WAVE[sr=-5]", "WAVE[sr=99999999999]",
          "WAVE[sr=12abc]", "WAVE[nc=65]", "WAVE[nc=0]", "WAVE[nbits=12]", "WAVE[nbits=48]", "WAVE[colour=red]",
          "WAVE[sr=8000][nc=1]", "WAVE[sr=[8000]]", "RAW[endian=middle]", "OGG[quality=2]", "OGG[quality=nan]",
          "AUTO:", "AUTO:FMTCONV[sr=1]:FMTCONV[nc=1]", "AUTO:GAIN[x=1]", "AUTO:FMTCONV[nc=x]", "WA-VE",
          "WAVE[sr=8000\n]", "WAVE\x01"}) {
        ParsedFormat f;
        EXPECT_FALSE(parse_format_string(text, &f)) << text;
    }
    // A number far too long for any integer must fail.
    std::string huge = "WAVE[sr=" + std::string(5000, '1') + "]";
    ParsedFormat f;
    EXPECT_FALSE(parse_format_string(huge.c_str(), &f));
}

// Writes the given bytes as bad.wav in a fresh folder and checks both ways of opening.
class Corrupt : public ::testing::Test {
protected:
    // Opening fails with `error`, through every way in.
    void expect_refused(const std::string &bytes, int error) {
        std::string path = dir_.file("bad.wav");
        write_text(path, bytes);
        // Cleared first, so an error left by an earlier call cannot satisfy the check.
        AUDIOSIGNAL_ResetLastError();
        EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), error);
        // AUDIOSIGNAL_CanOpen must refuse the file too and leave the same error.
        EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", AUDIO_CANOPEN_DECODE), 0);
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), error);
    }
    TempDir dir_;
};

TEST_F(Corrupt, EmptyMissingAndOverclaimingFiles) {
    // An empty file counts as corrupt data, not as an unknown format.
    expect_refused("", AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(open_reader(dir_.file("none.wav").c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_FILE_NOT_FOUND);
    // A folder is not audio of any known kind.
    EXPECT_EQ(open_reader(dir_.path().c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
    // A null path is an argument error.
    EXPECT_EQ(open_reader(nullptr, "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    std::string data(4000, '\x01');
    // A header claiming 100 channels, or a rate of 0, in front of 4000 bytes of data is refused as
    // corrupt.
    for (const auto &header : {wave_header(100, 44100, 16, 4000), wave_header(2, 0, 16, 4000)})
        expect_refused(header + data, AUDIO_ERROR_CORRUPT_DATA);
}

TEST_F(Corrupt, TruncatedFilesOpenWithWhatTheyHoldAndReadsAreChecked) {
    auto samples = test_signal(2, 10000);
    std::string path = dir_.file("t.wav");
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, samples));
    std::string whole = slurp(path);

    // Under 12 bytes, the RIFF and WAVE tags are not all present, so the format is unknown. At 12
    // and 30 bytes the file is a WAVE whose format chunk is absent or incomplete, so it is
    // corrupt.
    for (size_t cut : {4u, 12u, 30u})
        expect_refused(whole.substr(0, cut), cut < 12 ? AUDIO_ERROR_UNSUPPORTED_FORMAT : AUDIO_ERROR_CORRUPT_DATA);

    // Cut inside the samples: the frames that are there.
    write_text(path, whole.substr(0, whole.size() - 4000));
    auto reader = open_reader(path.c_str(), "AUTO");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->frames(), 10000 - 1000);

    // Read arguments are checked (a stereo file: INT64_MAX frames overflow the positions).
    std::vector<float> out(4000);
    // A negative start fails with -1 and a bad-argument error.
    EXPECT_EQ(reader->read(-1, out.data(), 1), -1);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    // A null buffer fails the same way.
    EXPECT_EQ(reader->read(0, nullptr, 1), -1);
    // INT64_MAX frames times two channels overflows the position arithmetic, so the read is
    // refused.
    EXPECT_EQ(reader->read(0, out.data(), INT64_MAX), -1);
}

// Valid files with bytes of their headers changed at random: each opens or
// fails, and what opens reads to its end within what the file can hold.
TEST_F(Corrupt, MutatedHeadersNeverCrash) {
    // The seed is fixed, so a failing mutation is the same on every run.
    std::mt19937 random(11);
    auto samples = test_signal(2, 3000);
    // Six containers, from plain PCM to compressed streams.
    for (int sf : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, SF_FORMAT_CAF | SF_FORMAT_FLOAT,
                   SF_FORMAT_RF64 | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        std::string path = dir_.file("m");
        ASSERT_TRUE(write_sndfile(path, sf, 44100, 2, samples));
        const std::string whole = slurp(path);
        for (int round = 0; round < 40; ++round) {
            std::string bytes = whole;
            // Rounds change one to four bytes in turn, within the first 128 bytes, or anywhere in
            // a shorter file.
            for (int k = 0; k < 1 + round % 4; ++k)
                bytes[random() % std::min<size_t>(bytes.size(), 128)] = static_cast<char>(random());
            write_text(path, bytes);
            auto reader = open_reader(path.c_str(), "AUTO");
            if (!reader) {
                // A refusal must leave some error set.
                EXPECT_NE(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_NONE);
                continue;
            }
            // The channel count is checked before it sizes the buffer below.
            ASSERT_LE(reader->format().numChannels, AUDIO_MAX_CHANNELS);
            std::vector<float> part(static_cast<size_t>(4096 * reader->format().numChannels));
            int64_t total = 0;
            // Reads run until the reader returns 0 at the end or -1 on error.
            for (int64_t n; (n = reader->read(total, part.data(), 4096)) > 0;) total += n;
            // Only random-access readers are held to this bound; a frame count above the byte
            // count would mean frames claimed that the file cannot hold.
            if (reader->random_access()) { EXPECT_LE(total, static_cast<int64_t>(bytes.size())); }
        }
    }
}

// A fresh folder holding take.wav, with 2000 stereo 16-bit frames at 48 kHz; samples_ holds what
// was written.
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
    // The relative target name is resolved from the link file's folder; spaces around '=' and a
    // ';' comment line are accepted.
    write_text(dir_.file("take.velmlink"), "; a comment\n[velm]\nlink.file = take.wav\nlink.options=NOEDITABLE\n");
    for (const char *text : {"AUTO", "LINK"}) {
        auto reader = open_reader(dir_.file("take.velmlink").c_str(), text);
        ASSERT_NE(reader, nullptr) << text << " " << AUDIOSIGNAL_GetLastError();
        const auto &f = reader->format();
        // LINK as the container, with the coding and rate of the WAVE file it names.
        EXPECT_EQ(std::vector<int>({f.containerKind, f.audioFormatKind, f.sampleRate}),
                  std::vector<int>({AUDIO_CONTAINER_LINK, AUDIO_FORMAT_PCM_16, 48000}));
        EXPECT_STREQ(reader->format_name(), "LINK");
        // Random access carries through from the target.
        EXPECT_TRUE(reader->random_access());
        EXPECT_EQ(read_all(*reader), samples_);
    }
    ASSERT_TRUE(write_sndfile(dir_.file("take.pcm"), SF_FORMAT_RAW | SF_FORMAT_PCM_16, 8000, 2, samples_));
    // No section here: whole keys with the velm prefix, an absolute target, and a format string
    // for its headerless samples.
    write_text(dir_.file("raw.ini"), "velm.link.file=" + dir_.file("take.pcm") + "\nvelm.link.format=RAW[sr=8000,nc=2]\n");
    auto reader = open_reader(dir_.file("raw.ini").c_str(), "AUTO");
    ASSERT_NE(reader, nullptr) << AUDIOSIGNAL_GetLastError();
    // The 8000 comes from link.format.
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
    // "./a.velmlink" names the same file as a, which closes the loop a, b, a.
    write_text(dir_.file("b.velmlink"), "[velm]\nlink.file=./a.velmlink\n");
    for (const auto &r : refused) {
        write_text(dir_.file(std::string(r.name) + ".velmlink"), r.text);
        EXPECT_EQ(open_reader(dir_.file(std::string(r.name) + ".velmlink").c_str(), r.format), nullptr) << r.name;
        // Each refusal leaves its own error code; a missing target passes through as
        // file-not-found.
        EXPECT_EQ(AUDIOSIGNAL_GetLastError(), r.error) << r.name;
    }
    // Chains of links are followed, but not endlessly.
    for (int i = 0; i < 12; ++i)
        write_text(dir_.file("c" + std::to_string(i) + ".velmlink"),
                   "[velm]\nlink.file=c" + std::to_string(i + 1) + ".velmlink\n");
    // c6 reaches the audio across seven link files and opens; c0 needs thirteen and is refused.
    write_text(dir_.file("c12.velmlink"), "[velm]\nlink.file=take.wav\n");
    EXPECT_NE(open_reader(dir_.file("c6.velmlink").c_str(), "AUTO"), nullptr);
    EXPECT_EQ(open_reader(dir_.file("c0.velmlink").c_str(), "AUTO"), nullptr);

    // The document keeps its settings in the link file through the settings library: what it writes opens.
    BLCORE_Initialize();
    std::string path = dir_.file("shared.velmlink");
    BLSETTINGS settings = BLSETTINGS_Create();
    // The settings library writes the INI file at the link path.
    ASSERT_EQ(BLSETTINGS_SetConfigFileEx(settings, path.c_str(), "ini"), 1);
    ASSERT_EQ(BLSETTINGS_ChangeEx(settings, "velm.link.file=take.wav"), 1);
    ASSERT_EQ(BLSETTINGS_ChangeEx(settings, "velm.link.options=NOEDITABLE"), 1);
    // The reader opens the file only after the settings object is gone.
    BLSETTINGS_Destroy(settings);
    auto reader = open_reader(path.c_str(), "AUTO");
    // On failure, the file's text is printed to show what was written.
    ASSERT_NE(reader, nullptr) << slurp(path);
    EXPECT_EQ(read_all(*reader), samples_);
    // Pairs with the BLCORE_Initialize above.
    BLCORE_Finalize();

    // A dotted section is not one the settings library reads: neither do we.
    write_text(path, "[velm.link]\nfile=take.wav\n");
    // A dotted section name is refused.
    EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
}

TEST_F(Link, SavingThroughALinkWritesTheNamedAudio) {
    std::string link_text = "[velm]\nlink.file=take.wav\n";
    write_text(dir_.file("take.velmlink"), link_text);
    auto louder = test_signal(2, 300);
    _audio_format f = AUDIO_InitFormat(48000, 2, 16);
    // A LINK writer on the link path writes into take.wav.
    auto writer = create_writer(dir_.file("take.velmlink").c_str(), f, "LINK", nullptr);
    ASSERT_NE(writer, nullptr) << AUDIOSIGNAL_GetLastError();
    ASSERT_TRUE(writer->write(louder.data(), 300));
    ASSERT_TRUE(writer->commit());
    // The link file is left as it was.
    EXPECT_EQ(slurp(dir_.file("take.velmlink")), link_text);
    auto reader = open_reader(dir_.file("take.wav").c_str(), "AUTO");
    ASSERT_NE(reader, nullptr);
    // Only the 300 new frames remain in take.wav.
    EXPECT_EQ(read_all(*reader), louder);
}

// What libsndfile decodes of a file, read until it stops; its channels.
std::vector<float> sndfile_decode(const std::string &path, int *channels) {
    // A zeroed info lets libsndfile take the format from the file's header.
    SF_INFO info{};
    SNDFILE *sf = sf_open(path.c_str(), SFM_READ, &info);
    // If the open fails, the result is an empty vector and channels is left untouched.
    if (!sf) return {};
    *channels = info.channels;
    std::vector<float> all, part(static_cast<size_t>(4096 * info.channels));
    // Reads 4096 frames at a time until libsndfile returns 0.
    for (sf_count_t n; (n = sf_readf_float(sf, part.data(), 4096)) > 0;)
        all.insert(all.end(), part.begin(), part.begin() + n * info.channels);
    sf_close(sf);
    return all;
}

// Compares only the common prefix; callers check the sizes themselves.
float largest_difference(const std::vector<float> &a, const std::vector<float> &b) {
    float largest = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Ogg Vorbis is decoded by libavcodec: the same length, channel order and
// samples (within a conformant decoder's rounding) as libsndfile gives, and
// reads after a seek equal the sequential decode.
TEST(Vorbis, DecodesAsLibsndfileDoes) {
    TempDir dir;
    const std::string sine = dir.file("sine.wav");
    // A six-channel float source of 70001 frames, from which every case is cut.
    ASSERT_TRUE(write_sndfile(sine, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 6, test_signal(6, 70001)));
    // Each sox trim takes a start and a length, in samples with the s suffix, and remix picks
    // source channels: short.ogg is one mono sample, three.ogg is 5000 three-channel frames from
    // frame 100, and six.ogg is the whole source.
    struct Case { const char *name, *sox; } cases[] = {
        {"short.ogg", "trim 0 1s remix 1"}, {"tiny.ogg", "trim 0 700s remix 1 2"}, {"mono.ogg", "trim 0 44099s remix 3"},
        {"stereo.ogg", "remix 1 2"}, {"six.ogg", ""}, {"three.ogg", "trim 100s 5000s remix 1 2 3"},
        {"one_page.ogg", "trim 0 13230s"}};  // libavcodec's trimming of it comes out short
    for (const Case &c : cases) {
        const std::string path = dir.file(c.name);
        // Needs sox on the path; a nonzero exit status fails the case.
        ASSERT_EQ(run("sox " + sine + " -C 3 " + path + " " + c.sox), 0) << c.name;
        int channels = 0;
        const std::vector<float> theirs = sndfile_decode(path, &channels);
        auto reader = open_reader(path.c_str(), "AUTO");
        ASSERT_NE(reader, nullptr) << c.name;
        EXPECT_STREQ(reader->format_name(), "OGG") << c.name;
        // The frame count is taken from libsndfile's decode.
        const int64_t frames = int64_t(theirs.size()) / channels;
        EXPECT_EQ(reader->frames(), frames) << c.name;
        // Chunks of 777 frames make reads start at places other than the 1000-frame default.
        const std::vector<float> ours = read_all(*reader, 777);
        ASSERT_EQ(ours.size(), theirs.size()) << c.name;
        // The 1e-5 tolerance allows for decoder rounding.
        EXPECT_LT(largest_difference(ours, theirs), 1e-5f) << c.name;
        // Random reads go through a second reader from another() and are checked against the first
        // reader's sequential decode.
        auto other = reader->another();
        ASSERT_NE(other, nullptr);
        std::mt19937 random(5);
        for (int k = 0; k < 12; ++k) {
            // The first read starts at the last frame, so it returns 1; for one-frame short.ogg,
            // every start is 0.
            const int64_t first = k == 0 ? frames - 1 : int64_t(random() % uint64_t(frames));
            std::vector<float> part(static_cast<size_t>(500 * channels));
            const int64_t n = other->read(first, part.data(), 500);
            // A read running past the end returns just the frames that are left.
            ASSERT_EQ(n, std::min<int64_t>(500, frames - first)) << c.name << " at " << first;
            // Exact equality: a read after a seek must match the sequential decode bit for bit.
            EXPECT_TRUE(std::equal(part.begin(), part.begin() + n * channels, ours.begin() + first * channels))
                << c.name << " at " << first;
        }
    }
}

// A cut file reads the whole pages it holds, as libsndfile does, and a file
// cut inside its headers does not open.
TEST(Vorbis, TruncatedFilesReadTheirWholePages) {
    TempDir dir;
    const std::string path = dir.file("cut.ogg");
    // 200000 stereo frames in Ogg Vorbis, written by libsndfile.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, test_signal(2, 200000)));
    const std::string bytes = slurp(path);
    // Keeps two thirds of the bytes, cutting somewhere inside the stream.
    write_text(path, bytes.substr(0, bytes.size() * 2 / 3));
    int channels = 0;
    const std::vector<float> theirs = sndfile_decode(path, &channels);
    auto reader = open_reader(path.c_str(), "AUTO");
    ASSERT_NE(reader, nullptr);
    // Stereo, so twice the frame count equals libsndfile's sample count.
    EXPECT_EQ(reader->frames() * 2, int64_t(theirs.size()));
    const std::vector<float> ours = read_all(*reader);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_LT(largest_difference(ours, theirs), 1e-5f);
    // 100 bytes end inside the stream's headers, so opening fails as corrupt data.
    write_text(path, bytes.substr(0, 100));
    EXPECT_EQ(open_reader(path.c_str(), "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_CORRUPT_DATA);
}

}  // namespace
