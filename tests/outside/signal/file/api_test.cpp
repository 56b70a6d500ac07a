// The AUDIO_ file calls, the last error, the open check and metadata objects, through the shared library.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "outside/signal/audioformat.h"
#include "outside/signal/audiometadata.h"
#include "tests/outside/signal/file/file_helpers.hpp"

using namespace velmtest;

namespace {

std::vector<float> load_all(AUDIO_FILE *file) {
    _audio_format f = AUDIO_GetAudioFileFormat(file);
    std::vector<float> all, part(static_cast<size_t>(512 * f.numChannels));
    int64_t n;
    while ((n = AUDIO_ReadIEEEFloat(file, part.data(), 512)) > 0)
        all.insert(all.end(), part.begin(), part.begin() + n * f.numChannels);
    EXPECT_EQ(n, 0);
    return all;
}

TEST(FileApi, ConvertsRateAndChannelsWhileLoading) {
    TempDir dir;
    std::string path = dir.file("tone.wav");
    const int rate = 8000, frames = 8000;
    std::vector<float> stereo(2 * frames);
    for (int i = 0; i < frames; ++i)  // (L + R) / 2 = 0.75 L
        stereo[2 * i + 1] = 0.5f * (stereo[2 * i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 250.0 * i / rate)));
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 2, stereo));

    // Channels only: every frame stays where it was.
    AUDIO_FILE *mono = AUDIO_LoadFile(path.c_str(), "AUTO:FMTCONV[nc=1]");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(AUDIO_GetAudioFileFormat(mono).numChannels, 1);
    auto m = load_all(mono);
    ASSERT_EQ(m.size(), static_cast<size_t>(frames));
    for (int i = 0; i < frames; i += 97) EXPECT_FLOAT_EQ(m[i], 0.75f * stereo[2 * i]);
    EXPECT_EQ(AUDIO_WriteIEEEFloat(mono, m.data(), 1), -1);  // not a writer
    AUDIO_CloseFile(mono);

    // Rate: twice the frames (the resampler itself is checked with the effects).
    AUDIO_FILE *up = AUDIO_LoadFile(path.c_str(), "AUTO:FMTCONV[sr=16000,nc=2,nbits=16]");
    ASSERT_NE(up, nullptr);
    _audio_format f = AUDIO_GetAudioFileFormat(up);
    EXPECT_EQ(f.sampleRate, 16000);
    EXPECT_EQ(f.bitsPerSample, 16);
    auto u = load_all(up);
    AUDIO_CloseFile(up);
    EXPECT_NEAR(static_cast<double>(u.size()), 2.0 * 2 * frames, 2.0 * 64);
}

TEST(FileApi, BadArgumentsFailCleanlyTheLastErrorIsPerThreadAndOpenChecksReadHeaders) {
    _audio_format f = AUDIO_InitFormat(8000, 1, 16);
    EXPECT_EQ(AUDIO_LoadFile(nullptr, "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(AUDIO_CreateFileEx("/tmp/x.wav", nullptr, "WAVE"), nullptr);
    EXPECT_EQ(AUDIO_CreateFileEx("/tmp/x.wav", &f, "WAVE[sr=x]"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
    int other = -1;  // the last error is the calling thread's own
    std::thread([&other] { other = AUDIOSIGNAL_GetLastError(); }).join();
    EXPECT_EQ(other, AUDIO_ERROR_NONE);
    float buf[4];
    EXPECT_EQ(AUDIO_ReadIEEEFloat(nullptr, buf, 1), -1);
    EXPECT_EQ(AUDIO_WriteIEEEFloat(nullptr, buf, 1), -1);
    EXPECT_EQ(AUDIO_CloseFile(nullptr), 0);
    EXPECT_EQ(AUDIO_GetAudioFileFormat(nullptr).sampleRate, 0);

    TempDir dir;
    std::string path = dir.file("ok.flac");
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, test_signal(1, 1000)));
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", 0), 1);
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", AUDIO_CANOPEN_DECODE), 1);
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO[", 0), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(dir.file("none.wav").c_str(), "AUTO", 0), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_FILE_NOT_FOUND);
    write_text(dir.file("text.txt"), "just some words, not sound\n");
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(dir.file("text.txt").c_str(), "AUTO", 0), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_UNSUPPORTED_FORMAT);
}

TEST(Metadata, NamedFieldsBinaryEntriesAndNullArguments) {
    AUDIOMETADATA *m = AUDIOMETADATA_Create();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(AUDIOMETADATA_IsEmpty(m));
    EXPECT_EQ(AUDIOMETADATA_GetTitle(m), nullptr);
    const struct {
        int (*set)(AUDIOMETADATA *, const char *);
        const char *(*get)(const AUDIOMETADATA *);
        const char *value;
    } fields[] = {{AUDIOMETADATA_SetTitle, AUDIOMETADATA_GetTitle, "Song"},
                  {AUDIOMETADATA_SetArtist, AUDIOMETADATA_GetArtist, "Artist"},
                  {AUDIOMETADATA_SetAlbumArtist, AUDIOMETADATA_GetAlbumArtist, "Various"},
                  {AUDIOMETADATA_SetAlbumName, AUDIOMETADATA_GetAlbumName, "Album"},
                  {AUDIOMETADATA_SetComposer, AUDIOMETADATA_GetComposer, "Composer"},
                  {AUDIOMETADATA_SetTrackNum, AUDIOMETADATA_GetTrackNum, "3"},
                  {AUDIOMETADATA_SetTotalAlbumTracks, AUDIOMETADATA_GetTotalAlbumTracks, "12"},
                  {AUDIOMETADATA_SetDiscNum, AUDIOMETADATA_GetDiscNum, "1"},
                  {AUDIOMETADATA_SetTotalAlbumDiscs, AUDIOMETADATA_GetTotalAlbumDiscs, "2"},
                  {AUDIOMETADATA_SetGenre, AUDIOMETADATA_GetGenre, "Folk"}};
    for (const auto &f : fields) EXPECT_EQ(f.set(m, f.value), 1) << f.value;
    for (const auto &f : fields) EXPECT_STREQ(f.get(m), f.value);   // no field overwrites another
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "TITLE"), "Song");
    EXPECT_FALSE(AUDIOMETADATA_IsEmpty(m));

    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "Comment", "take two"), 1);
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "comment"), "take two");
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "comment", nullptr), 1);
    EXPECT_EQ(AUDIOMETADATA_GetMetaData(m, "comment"), nullptr);

    AUDIOMETADATA *copy = AUDIOMETADATA_Duplicate(m);
    AUDIOMETADATA_SetTitle(m, "Changed");
    EXPECT_STREQ(AUDIOMETADATA_GetTitle(copy), "Song");
    EXPECT_EQ(AUDIOMETADATA_Destroy(copy), 1);
    EXPECT_EQ(AUDIOMETADATA_Destroy(m), 1);

    m = AUDIOMETADATA_Create();
    const unsigned char cover[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", cover, sizeof cover), 1);
    int size = -1;
    const void *got = AUDIOMETADATA_GetBinaryMetaData(m, "COVER", &size);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(size, 7);
    EXPECT_EQ(std::memcmp(got, cover, 7), 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "empty", cover, 0), 1);
    EXPECT_NE(AUDIOMETADATA_GetBinaryMetaData(m, "empty", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", nullptr, 0), 1);
    EXPECT_EQ(AUDIOMETADATA_GetBinaryMetaData(m, "cover", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, -1), 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, AUDIOMETADATA_MAX_BINARY_SIZE + 1), 0);
    AUDIOMETADATA_Destroy(m);

    EXPECT_EQ(AUDIOMETADATA_SetTitle(nullptr, "x"), 0);
    EXPECT_EQ(AUDIOMETADATA_GetTitle(nullptr), nullptr);
    EXPECT_EQ(AUDIOMETADATA_Destroy(nullptr), 0);
    EXPECT_EQ(AUDIOMETADATA_Duplicate(nullptr), nullptr);
    m = AUDIOMETADATA_Create();
    EXPECT_EQ(AUDIOMETADATA_SetTitle(m, nullptr), 0);
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, nullptr, "x") + AUDIOMETADATA_SetMetaData(m, "", "x"), 0);
    EXPECT_EQ(AUDIOMETADATA_GetMetaData(m, nullptr), nullptr);
    AUDIOMETADATA_Destroy(m);
}

}  // namespace
