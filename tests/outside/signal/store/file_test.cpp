// Signals opened from and saved to real files; regions moving with edits.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "outside/base/blbase.h"
#include "outside/signal/audioregion.h"
#include "store_test_support.hpp"

using namespace store_test;

namespace {

// PCM is read in place (summaries only in memory) with exact summaries, and
// survives the file going.
TEST(SignalStoreFile, PcmIsReadInPlaceWithExactSummariesAndSurvivesTheFileGoing)
{
    const int channels = 2;
    const int64_t frames = 150000;
    const std::string path = temp_path("pcm.wav");
    const Channels expected = write_file(path, random_channels(channels, frames, 41), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    AUDIOSIGNAL *signal =
        AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", AUDIOSIGNAL_OPEN_METADATA | AUDIOSIGNAL_OPEN_SAMPLES, nullptr, nullptr);
    EXPECT_EQ(AUDIOSIGNAL_SampleRate(signal), 44100);
    EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), 150000);
    EXPECT_LT(AUDIOSIGNAL_SizeInMemory(signal), 150000);  // summaries only, no decoded copy
    char text[64];
    ASSERT_EQ(AUDIOSIGNAL_GetFormatString(signal, text, sizeof text), 1);
    EXPECT_EQ(std::string(text).find("AUTO"), std::string::npos);
    EXPECT_EQ(AUDIOSIGNAL_SizeInDisk(signal), int64_t(44 + 150000 * 4));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_FILE),
              uint64_t(info.st_mtim.tv_sec) * 1000000000u + uint64_t(info.st_mtim.tv_nsec));
    EXPECT_EQ(AUDIOSIGNAL_HasChanges(signal), 0);
    unlink(path.c_str());
    EXPECT_EQ(read_all(signal), expected);
    for (int c = 0; c < channels; ++c) {
        AUDIOPOINTER pointer;
        AUDIOSIGNAL_InitAudioPointer(signal, &pointer, 3, c);
        for (int64_t at = 3; at < frames; at += 3001) {
            float lo, hi;
            const int64_t n = AUDIOSIGNAL_GetChannelMinMaxFromAudioPointer(signal, &pointer, 3001, &lo, &hi);
            const auto [a, b] = std::minmax_element(expected[size_t(c)].begin() + at, expected[size_t(c)].begin() + at + n);
            ASSERT_EQ(std::make_pair(lo, hi), std::make_pair(*a, *b)) << "channel " << c << " at " << at;
        }
        expect_sums(signal, c, expected[size_t(c)], 0, frames);
    }
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreFile, SummariesStayExactAcrossTheScansPieces)
{
    // A little over two of the scan's pieces, so that threads share it and
    // the last piece ends inside a window.
    const int64_t frames = 2 * (int64_t(1) << 20) + 1000;
    const std::string path = temp_path("long.wav");
    Channels samples = random_channels(1, frames, 47);
    samples[0][size_t(frames) - 1] = 1.0f;  // the peak in the last, partial window
    samples[0][(size_t(1) << 20) - 1] = -1.0f;  // the trough just before the first piece ends
    const Channels expected = write_file(path, samples, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    EXPECT_EQ(read_all(signal), expected);
    const auto &channel = expected[0];
    // Whole, and on the bounds of pieces and one sample off them.
    for (const auto &[at, n] : {std::pair<int64_t, int64_t>{0, frames}, {(1 << 20) - 1, 2}, {frames - 1, 1},
                               {(1 << 20) - 1, (1 << 20) + 2}, {(1 << 20) + 1, (1 << 20) - 2}}) {
        expect_sums(signal, 0, channel, at, n);
        float lo, hi;
        ASSERT_EQ(AUDIOSIGNAL_GetChannelMinMax(signal, 0, at, n, &lo, &hi), 1);
        const auto [a, b] = std::minmax_element(channel.begin() + at, channel.begin() + at + n);
        EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(*a, *b)) << at;
    }
    AUDIOSIGNAL_Destroy(signal);
    unlink(path.c_str());
}

// Takes the parts of a decode in the background until it ends; its end state.
int take_to_the_end(AUDIOSIGNAL *signal)
{
    int state;
    while ((state = AUDIOSIGNAL_TakeDecodedParts(signal, 0, nullptr)) == AUDIOSIGNAL_DECODE_RUNNING) usleep(1000);
    return state;
}

TEST(SignalStoreFile, CompressedFilesAreDecodedOnceOutOfMemory)
{
    const std::string path = temp_path("coded.flac");
    const Channels expected = write_file(path, random_channels(1, 100000, 42), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    // Too short for a decode in the background: whole at once either way.
    for (int flags : {0, AUDIOSIGNAL_OPEN_IN_BACKGROUND}) {
        AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", flags, nullptr, nullptr);
        ASSERT_NE(signal, nullptr);
        EXPECT_EQ(AUDIOSIGNAL_TakeDecodedParts(signal, 0, nullptr), AUDIOSIGNAL_DECODE_NONE);
        EXPECT_LT(AUDIOSIGNAL_SizeInMemory(signal), 10000);
        EXPECT_EQ(read_all(signal), expected);
        AUDIOSIGNAL_Destroy(signal);
    }
    unlink(path.c_str());
}

// Spans decoded at once join to the one-pass decode, sample for sample and
// summary for summary, at the length the writer was given (MP3's encoder
// delay and padding taken out through its gapless header).
TEST(SignalStoreFile, CompressedSpansDecodedAtOnceJoinExactly)
{
    const struct {
        const char *name;
        int format;
    } cases[] = {{"spans.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                 {"spans.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"spans.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                 {"spans.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    const int64_t frames = 800000;  // three spans of the shortest length worth one
    const Channels source = random_channels(2, frames, 43);
    ASSERT_EQ(BLSETTINGS_ChangeEx(nullptr, "audiosignal.decode.spans=3"), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp_path(c.name);
        const Channels expected = write_file(path, source, c.format, 48000);
        // Blocking; in the background to the end; stopped after its first
        // part (whole or cut to exact frames from the start, never wrong);
        // dropped unread.
        for (int pass = 0; pass < 4; ++pass) {
            AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", pass ? AUDIOSIGNAL_OPEN_IN_BACKGROUND : 0,
                                                     nullptr, nullptr);
            EXPECT_EQ(AUDIOSIGNAL_NumSamples(signal), frames);
            if (pass == 3) {
                AUDIOSIGNAL_Destroy(signal);
                continue;
            }
            AUDIOSIGNAL_DECODE status{};
            while (pass == 2 && AUDIOSIGNAL_TakeDecodedParts(signal, 1, &status) == AUDIOSIGNAL_DECODE_RUNNING &&
                   !(status.parts && status.first == 0))
                usleep(1000);
            if (pass == 2) AUDIOSIGNAL_StopDecode(signal);
            const int state = pass ? take_to_the_end(signal) : AUDIOSIGNAL_DECODE_NONE;
            EXPECT_EQ(AUDIOSIGNAL_TakeDecodedParts(signal, 0, nullptr), AUDIOSIGNAL_DECODE_NONE);
            const int64_t length = AUDIOSIGNAL_NumSamples(signal);
            Channels prefix = expected;
            for (auto &channel : prefix) channel.resize(size_t(length));
            EXPECT_GT(length, 0);
            EXPECT_TRUE(read_all(signal) == prefix) << pass;
            if (pass < 2) {
                EXPECT_NE(state, AUDIOSIGNAL_DECODE_FAILED);
                EXPECT_EQ(length, frames);
                EXPECT_EQ(AUDIOSIGNAL_HasChanges(signal), 0);
                expect_sums(signal, 1, expected[1], 0, frames);
            }
            AUDIOSIGNAL_Destroy(signal);
        }
        unlink(path.c_str());
    }
    BLSETTINGS_DeleteEx(nullptr, "audiosignal.decode.spans");
}

// Bytes this process wrote so far (files, the block file).
int64_t bytes_written()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value && key != "wchar:") {}
    return value;
}

// FLAC, Ogg Vorbis and MP3 are read in place: no decoded copy, the same
// samples as libsndfile's one pass from two threads at once (whose reads
// seek), and kept when saved over.
TEST(SignalStoreFile, CompressedFilesAreReadInPlaceFromSeveralThreads)
{
    const struct {
        const char *name;
        int channels, format;
    } cases[] = {{"in_place.flac", 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                 {"in_place.flac", 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                 {"in_place.ogg", 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                 {"in_place.mp3", 2, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
    ASSERT_EQ(BLSETTINGS_ChangeEx(nullptr, "audiosignal.decode.spans=3"), 1);
    for (const auto &[name, channels, format] : cases) {
        SCOPED_TRACE(name);
        const std::string path = temp_path(name);
        const Channels expected = write_file(path, random_channels(channels, 800000, 49), format);
        const int64_t before = bytes_written();
        AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
        ASSERT_NE(signal, nullptr);
        EXPECT_LT(bytes_written() - before, 65536) << channels;
        EXPECT_TRUE(read_all(signal) == expected) << channels;
        auto reader = [&](uint32_t seed) {
            std::mt19937 random(seed);
            std::vector<float> out(5000);
            for (int k = 0; k < 200; ++k) {
                const int64_t at = random() % (800000 - out.size()), n = 1 + random() % out.size();
                for (int c = 0; c < channels; ++c) {
                    ASSERT_EQ(AUDIOSIGNAL_GetChannelSamples(signal, c, at, out.data(), n), n);
                    ASSERT_TRUE(std::equal(out.begin(), out.begin() + n, expected[size_t(c)].begin() + at)) << at;
                }
            }
        };
        std::thread other(reader, 1);
        reader(2);
        other.join();
        AUDIOSIGNAL_ReverseEx(signal, 0, 0, AUDIOSIGNAL_END);
        const Channels reversed = read_all(signal);
        ASSERT_EQ(AUDIOSIGNAL_Save(signal, path.c_str(), "AUTO"), 1);
        EXPECT_TRUE(read_all(signal) == reversed);
        AUDIOSIGNAL_Destroy(signal);
        unlink(path.c_str());
    }
    BLSETTINGS_DeleteEx(nullptr, "audiosignal.decode.spans");
}

// A file's frames, interleaved, as libsndfile reads them.
std::vector<float> file_frames(const std::string &path)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    if (!file) return {};
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    return frames;
}

TEST(SignalStoreFile, StreamedConversionsEqualTheSignalPath)
{
    const std::string wav = temp_path("convert_in.wav"), flac = temp_path("convert_in.flac");
    const Channels source = random_channels(2, 150001, 48);
    write_file(wav, source, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    write_file(flac, source, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    struct Case {
        std::string in, out, effect;
    };
    for (const Case &c : {Case{wav, "convert.flac", ""}, Case{wav, "convert.wav", "fmtconv[sr=48000]"},
                          Case{flac, "convert.wav", "fmtconv[sr=48000,nc=1]"}}) {
        SCOPED_TRACE(c.in + " -> " + c.out + " " + c.effect);
        const std::string streamed = temp_path("streamed_" + c.out), whole = temp_path("whole_" + c.out);
        ASSERT_EQ(AUDIOSIGNAL_ConvertFile(c.in.c_str(), "AUTO", streamed.c_str(), "AUTO", c.effect.c_str()),
                  AUDIOSIGNAL_CONVERT_DONE);
        AUDIOSIGNAL *signal = AUDIOSIGNAL_OpenEx(c.in.c_str(), "AUTO", AUDIOSIGNAL_OPEN_METADATA, nullptr, nullptr);
        AUDIOSIGNAL *converted = c.effect.empty() ? signal : AUDIOSIGNAL_ApplyTransform(signal, c.effect.c_str());
        ASSERT_EQ(AUDIOSIGNAL_Save(converted, whole.c_str(), "AUTO"), 1);
        if (converted != signal) AUDIOSIGNAL_Destroy(converted);
        AUDIOSIGNAL_Destroy(signal);
        const std::vector<float> expected = file_frames(whole);
        EXPECT_GT(expected.size(), 150000u);
        EXPECT_EQ(file_frames(streamed), expected);
        unlink(streamed.c_str());
        unlink(whole.c_str());
    }
    // Each failing step says which it was and writes nothing.
    const std::string out = temp_path("convert_failed.wav");
    EXPECT_EQ(AUDIOSIGNAL_ConvertFile(temp_path("missing.wav").c_str(), "AUTO", out.c_str(), "AUTO", nullptr),
              AUDIOSIGNAL_CONVERT_BAD_INPUT);
    EXPECT_EQ(AUDIOSIGNAL_ConvertFile(wav.c_str(), "AUTO", out.c_str(), "AUTO", "fmtconv[sr=2]"),
              AUDIOSIGNAL_CONVERT_BAD_EFFECT);
    EXPECT_EQ(AUDIOSIGNAL_ConvertFile(wav.c_str(), "AUTO", out.c_str(), "NOSUCHTYPE", nullptr),
              AUDIOSIGNAL_CONVERT_BAD_OUTPUT);
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    unlink(wav.c_str());
    unlink(flac.c_str());
}

// A saved signal takes the file's name; saving over the file a signal reads
// from in place keeps its samples.
TEST(SignalStoreFile, SavingOverTheFileReadInPlaceKeepsTheSamples)
{
    const std::string path = temp_path("saved.wav");
    AUDIOSIGNAL *signal = make_signal(random_channels(2, 80000, 43));
    ASSERT_EQ(AUDIOSIGNAL_Save(signal, path.c_str(), "WAVE[nb=32,af=float]") || AUDIOSIGNAL_Save(signal, path.c_str(), "AUTO"),
              1);
    EXPECT_EQ(AUDIOSIGNAL_GetFileName(signal), path);
    AUDIOSIGNAL_Destroy(signal);
    AUDIOSIGNAL *back = AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    AUDIOSIGNAL_ReverseEx(back, 0, 0, AUDIOSIGNAL_END);
    const Channels reversed = read_all(back);
    ASSERT_EQ(AUDIOSIGNAL_Save(back, path.c_str(), "AUTO"), 1);
    EXPECT_EQ(read_all(back), reversed);
    AUDIOSIGNAL_Destroy(back);
    unlink(path.c_str());
}

TEST(SignalStoreFile, BadFilesFailCleanly)
{
    EXPECT_EQ(AUDIOSIGNAL_OpenEx(nullptr, "AUTO", 0, nullptr, nullptr), nullptr);
    AUDIOSIGNAL_ResetLastError();
    EXPECT_EQ(AUDIOSIGNAL_OpenEx(temp_path("missing.wav").c_str(), "AUTO", 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_FILE_NOT_FOUND);

    const std::string path = temp_path("garbage.wav");
    std::ofstream(path) << "RIFF\xff\xff\xff\x7fWAVEfmt garbage that is no header at all";
    EXPECT_EQ(AUDIOSIGNAL_OpenEx(path.c_str(), "AUTO", 0, nullptr, nullptr), nullptr);
    EXPECT_NE(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_NONE);
    unlink(path.c_str());

    // A compressed file cut short: a blocking open fails; in the background
    // the decode fails and keeps the frames decoded exactly from the start.
    const std::string flac = temp_path("cut.flac");
    Channels expected = write_file(flac, random_channels(2, 800000, 45), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    struct stat info{};
    ASSERT_EQ(stat(flac.c_str(), &info), 0);
    ASSERT_EQ(truncate(flac.c_str(), info.st_size * 3 / 5), 0);
    EXPECT_EQ(AUDIOSIGNAL_OpenEx(flac.c_str(), "AUTO", 0, nullptr, nullptr), nullptr);
    AUDIOSIGNAL *cut = AUDIOSIGNAL_OpenEx(flac.c_str(), "AUTO", AUDIOSIGNAL_OPEN_IN_BACKGROUND, nullptr, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(take_to_the_end(cut), AUDIOSIGNAL_DECODE_FAILED);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_READ);
    EXPECT_EQ(AUDIOSIGNAL_HasChanges(cut), 1);
    const int64_t kept = AUDIOSIGNAL_NumSamples(cut);
    EXPECT_GT(kept, 0);
    for (auto &channel : expected) channel.resize(size_t(kept));
    EXPECT_TRUE(read_all(cut) == expected);
    AUDIOSIGNAL_Destroy(cut);
    // A frame spoilt in the middle fails the open too.
    write_file(flac, random_channels(2, 800000, 45), SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    {
        std::fstream file(flac, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(info.st_size / 2);
        file.write(std::string(64, '\0').data(), 64);
    }
    EXPECT_EQ(AUDIOSIGNAL_OpenEx(flac.c_str(), "AUTO", 0, nullptr, nullptr), nullptr);
    unlink(flac.c_str());

    AUDIOSIGNAL *signal = make_signal(random_channels(1, 100, 44));
    EXPECT_EQ(AUDIOSIGNAL_Save(signal, "/nonexistent-folder/x.wav", "AUTO"), 0);
    EXPECT_EQ(AUDIOSIGNAL_Save(signal, nullptr, "AUTO"), 0);
    AUDIOSIGNAL_Destroy(signal);
}

TEST(SignalStoreFile, AnEditWithNoActiveChannelMovesNoRegion)
{
    const Channels samples = random_channels(2, 44100 * 6, 46);
    AUDIOSIGNAL *signal = make_signal(samples);
    AUDIOREGION *region = AUDIOSIGNAL_AddRegionToTrackEx(signal, 0, 4.0, 5.0, "word", nullptr, 0);
    ASSERT_NE(region, nullptr);
    AUDIOSIGNAL_DisableChannel(signal, 0);
    AUDIOSIGNAL_DisableChannel(signal, 1);
    const uint64_t stamp = AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES);
    // No channel takes part, so nothing is removed: the region must stay over its audio.
    EXPECT_EQ(AUDIOSIGNAL_ClearEx(signal, 0, 0, 44100), 0);
    EXPECT_EQ(AUDIOREGION_BeginSample(region), 4 * 44100);
    // Silence and reverse change nothing either, so they do not claim a change.
    EXPECT_EQ(AUDIOSIGNAL_SilenceEx(signal, 0, 0, 44100), 0);
    EXPECT_EQ(AUDIOSIGNAL_ReverseEx(signal, 0, 0, 44100), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES), stamp);
    EXPECT_EQ(read_all(signal), samples);
    // With the channels taking part, clearing the second before it moves it.
    AUDIOSIGNAL_EnableChannel(signal, 0);
    AUDIOSIGNAL_EnableChannel(signal, 1);
    ASSERT_EQ(AUDIOSIGNAL_ClearEx(signal, 0, 0, 44100), 1);
    EXPECT_EQ(std::make_pair(AUDIOREGION_BeginSample(region), AUDIOREGION_EndSample(region)),
              std::make_pair(int64_t(3 * 44100), int64_t(4 * 44100)));
    AUDIOSIGNAL_Destroy(signal);
}

}  // namespace
