// The AUDIO_ file calls, format records and conversions, the last error, the open check and metadata.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "outside/signal/audioformat.h"
#include "outside/signal/audiometadata.h"
#include "tests/outside/signal/file/file_helpers.hpp"

using namespace velmtest;

namespace {

// Reads the whole file in blocks of 512 frames and returns the interleaved samples. The buffer
// holds 512 × channels floats because counts are in frames, and each pass keeps n × channels of
// them.
std::vector<float> load_all(AUDIO_FILE *file) {
    _audio_format f = AUDIO_GetAudioFileFormat(file);
    std::vector<float> all, part(static_cast<size_t>(512 * f.numChannels));
    int64_t n;
    while ((n = AUDIO_ReadIEEEFloat(file, part.data(), 512)) > 0)
        all.insert(all.end(), part.begin(), part.begin() + n * f.numChannels);
    // The loop stops on the first count that is not positive. Expecting 0 here, rather than a
    // negative count, ties the stop to the end of the file.
    EXPECT_EQ(n, 0);
    return all;
}

TEST(FileApi, ConvertsRateAndChannelsWhileLoading) {
    TempDir dir;
    std::string path = dir.file("tone.wav");
    const int rate = 8000, frames = 8000;
    std::vector<float> stereo(2 * frames);
    // Left is a 250 Hz sine at half scale, which is 32 samples a period at 8000 Hz. The inner
    // assignment sets left, and right becomes half of it.
    for (int i = 0; i < frames; ++i)  // (L + R) / 2 = 0.75 L
        stereo[2 * i + 1] = 0.5f * (stereo[2 * i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 250.0 * i / rate)));
    // A 32-bit float WAV keeps the samples exactly, so the mixed values can be compared with
    // EXPECT_FLOAT_EQ.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, rate, 2, stereo));

    // Channels only: every frame stays where it was.
    AUDIO_FILE *mono = AUDIO_LoadFile(path.c_str(), "AUTO:FMTCONV[nc=1]");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(AUDIO_GetAudioFileFormat(mono).numChannels, 1);
    auto m = load_all(mono);
    // One channel means one sample per frame, so 8000 frames in give 8000 samples out.
    ASSERT_EQ(m.size(), static_cast<size_t>(frames));
    // 97 = 3 × 32 + 1, so successive checks step one sample through the 32-sample period.
    for (int i = 0; i < frames; i += 97) EXPECT_FLOAT_EQ(m[i], 0.75f * stereo[2 * i]);
    EXPECT_EQ(AUDIO_WriteIEEEFloat(mono, m.data(), 1), -1);  // not a writer
    AUDIO_CloseFile(mono);

    // Rate: twice the frames (the resampler itself is checked with the effects).
    AUDIO_FILE *up = AUDIO_LoadFile(path.c_str(), "AUTO:FMTCONV[sr=16000,nc=2,nbits=16]");
    ASSERT_NE(up, nullptr);
    // The format reports the converted rate and depth, not the file's 8000 Hz float.
    _audio_format f = AUDIO_GetAudioFileFormat(up);
    EXPECT_EQ(f.sampleRate, 16000);
    EXPECT_EQ(f.bitsPerSample, 16);
    auto u = load_all(up);
    AUDIO_CloseFile(up);
    // The expected count is 2 channels × 2 × 8000 frames = 32000 samples. The 128-sample slack is
    // 64 stereo frames for the resampler's edges.
    EXPECT_NEAR(static_cast<double>(u.size()), 2.0 * 2 * frames, 2.0 * 64);
}

TEST(FileApi, BadArgumentsFailCleanlyTheLastErrorIsPerThreadAndOpenChecksReadHeaders) {
    // A valid format, so that in the "WAVE[sr=x]" call only the descriptor string can be at fault.
    _audio_format f = AUDIO_InitFormat(8000, 1, 16);
    // A null path fails with AUDIO_ERROR_BAD_ARGUMENT.
    EXPECT_EQ(AUDIO_LoadFile(nullptr, "AUTO"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_ARGUMENT);
    // A null format is refused, and only the return value is checked here.
    EXPECT_EQ(AUDIO_CreateFileEx("/tmp/x.wav", nullptr, "WAVE"), nullptr);
    // A non-numeric rate inside the brackets is a format-string error.
    EXPECT_EQ(AUDIO_CreateFileEx("/tmp/x.wav", &f, "WAVE[sr=x]"), nullptr);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
    int other = -1;  // the last error is the calling thread's own
    // A new thread reads AUDIO_ERROR_NONE although this thread's last error is still
    // BAD_FORMAT_STRING.
    std::thread([&other] { other = AUDIOSIGNAL_GetLastError(); }).join();
    EXPECT_EQ(other, AUDIO_ERROR_NONE);

    TempDir dir;
    std::string path = dir.file("ok.flac");
    // A real 1000-frame mono FLAC file for the cases that should succeed.
    ASSERT_TRUE(write_sndfile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, test_signal(1, 1000)));
    // Flag 0 and AUDIO_CANOPEN_DECODE both accept the file.
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", 0), 1);
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO", AUDIO_CANOPEN_DECODE), 1);
    // An unclosed bracket in the format string fails even for a readable file.
    EXPECT_EQ(AUDIOSIGNAL_CanOpen(path.c_str(), "AUTO[", 0), 0);
    EXPECT_EQ(AUDIOSIGNAL_GetLastError(), AUDIO_ERROR_BAD_FORMAT_STRING);
    // A missing file and a text file fail with different codes.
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
    // Each row pairs the setter and getter of one named field with a value that no other row uses.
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
    // All fields are set before any is read, so a setter that wrote into another field's slot
    // would show in the next loop.
    for (const auto &f : fields) EXPECT_EQ(f.set(m, f.value), 1) << f.value;
    for (const auto &f : fields) EXPECT_STREQ(f.get(m), f.value);   // no field overwrites another
    // The named title is also reachable through the generic key TITLE.
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "TITLE"), "Song");
    EXPECT_FALSE(AUDIOMETADATA_IsEmpty(m));

    // Keys match regardless of case: the entry is set as Comment and read as comment.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "Comment", "take two"), 1);
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "comment"), "take two");
    // A null value removes the entry, and the getter then returns null.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "comment", nullptr), 1);
    EXPECT_EQ(AUDIOMETADATA_GetMetaData(m, "comment"), nullptr);

    // The duplicate keeps "Song" after the original's title changes, so it shares no text with it.
    AUDIOMETADATA *copy = AUDIOMETADATA_Duplicate(m);
    AUDIOMETADATA_SetTitle(m, "Changed");
    EXPECT_STREQ(AUDIOMETADATA_GetTitle(copy), "Song");
    EXPECT_EQ(AUDIOMETADATA_Destroy(copy), 1);
    EXPECT_EQ(AUDIOMETADATA_Destroy(m), 1);

    m = AUDIOMETADATA_Create();
    // The payload has a zero byte inside, so its length must come from the size argument, not from
    // a terminator.
    const unsigned char cover[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", cover, sizeof cover), 1);
    int size = -1;
    // Binary keys also ignore case.
    const void *got = AUDIOMETADATA_GetBinaryMetaData(m, "COVER", &size);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(size, 7);
    EXPECT_EQ(std::memcmp(got, cover, 7), 0);
    // A zero-length entry with non-null data is kept: the lookup returns non-null with size 0.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "empty", cover, 0), 1);
    EXPECT_NE(AUDIOMETADATA_GetBinaryMetaData(m, "empty", &size), nullptr);
    EXPECT_EQ(size, 0);
    // Null data removes the entry, and the lookup still writes 0 into size.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", nullptr, 0), 1);
    EXPECT_EQ(AUDIOMETADATA_GetBinaryMetaData(m, "cover", &size), nullptr);
    EXPECT_EQ(size, 0);
    // Negative sizes and sizes above AUDIOMETADATA_MAX_BINARY_SIZE are refused.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, -1), 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, AUDIOMETADATA_MAX_BINARY_SIZE + 1), 0);
    AUDIOMETADATA_Destroy(m);

    // A null handle is refused.
    EXPECT_EQ(AUDIOMETADATA_SetTitle(nullptr, "x"), 0);
    m = AUDIOMETADATA_Create();
    // The sum is zero when both the null key and the empty key return 0.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, nullptr, "x") + AUDIOMETADATA_SetMetaData(m, "", "x"), 0);
    AUDIOMETADATA_Destroy(m);
}

// Builds a record with AUDIO_InitFormat, then sets the container and coding that call does not
// take, narrowing both to the record's 16-bit fields.
_audio_format stored(int rate, int channels, int bits, int container, int coding) {
    _audio_format f = AUDIO_InitFormat(rate, channels, bits);
    f.containerKind = static_cast<uint16_t>(container);
    f.audioFormatKind = static_cast<uint16_t>(coding);
    return f;
}

TEST(FormatRecord, InitNullAndDescriptors) {
    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    // One channel past AUDIO_MAX_CHANNELS makes the record invalid.
    _audio_format too_many = AUDIO_InitFormat(8000, AUDIO_MAX_CHANNELS + 1, 16);
    EXPECT_FALSE(AUDIO_IsValidFormat(&too_many));
    EXPECT_STREQ(AUDIO_ComposeFormatString(&f), "sr=44100,nc=2,nbits=16");
    // A null record composes to the text "invalid" rather than to a null pointer.
    EXPECT_STREQ(AUDIO_ComposeFormatString(nullptr), "invalid");

    int index = -1;
    const struct {
        int container, coding, bits;
        const char *entry;
    } cases[] = {{AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_PCM_24, 24, "WAVE"},
                 {AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT, 32, "WAVFLOAT"},
                 {AUDIO_CONTAINER_OGG, AUDIO_FORMAT_OPUS, 16, "OPUS"},
                 {AUDIO_CONTAINER_LINK, AUDIO_FORMAT_PCM_16, 16, "LINK"}};
    for (const auto &c : cases) {
        // Each row's container, coding and depth select one entry of a descriptor, and the entry's
        // position comes back through index.
        _audio_format f = stored(48000, 2, c.bits, c.container, c.coding);
        const AUDIO_FORMAT_DESCR *d = AUDIO_GetFormatDescr(&f, &index);
        ASSERT_NE(d, nullptr) << c.entry;
        // index must address an entry of d before d->entries is read with it.
        ASSERT_TRUE(index >= 0 && index < d->numEntries) << c.entry;
        EXPECT_STREQ(d->entries[index].name, c.entry);
        // A link's entry takes any coding.
        if (c.container != AUDIO_CONTAINER_LINK) { EXPECT_EQ(d->entries[index].audioFormatKind, c.coding); }
        // Only the Opus row belongs to a lossy descriptor.
        EXPECT_EQ(bool(d->flags & AUDIO_DESCR_LOSSY), c.coding == AUDIO_FORMAT_OPUS) << c.entry;
    }
    // A record without the container and coding that stored sets has no descriptor.
    _audio_format memory = AUDIO_InitFormat(8000, 1, 16);
    EXPECT_EQ(AUDIO_GetFormatDescr(&memory, &index), nullptr);
    // Name lookup ignores case.
    EXPECT_EQ(AUDIO_GetFormatDescrByName("aiff", &index)->containerKind, AUDIO_CONTAINER_AIFF);
    // AUTO names no descriptor, and a null index pointer is accepted.
    EXPECT_EQ(AUDIO_GetFormatDescrByName("AUTO", &index), nullptr);
    EXPECT_EQ(AUDIO_GetFormatDescrByName("nonsense", nullptr), nullptr);
    ASSERT_GT(AUDIO_NumFormatDescrs(), 8);
    // Valid indices run from 0 to count − 1, and the count itself gives null.
    EXPECT_EQ(AUDIO_GetFormatDescrByIndex(AUDIO_NumFormatDescrs()), nullptr);
    for (int i = 0; i < AUDIO_NumFormatDescrs(); ++i) {
        const AUDIO_FORMAT_DESCR *each = AUDIO_GetFormatDescrByIndex(i);
        // Every descriptor has at least one entry and carries the read flag.
        EXPECT_TRUE(each->numEntries > 0 && (each->flags & AUDIO_DESCR_READ)) << i;
    }
}

TEST(FilterMask, UsesTheSoundDeviceBitsAndFitsFileTypes) {
    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    EXPECT_EQ(AUDIO_FormatFilterMaskFromAudioFormat(&f), 0x1100400u);
    // A rate the table lacks does not fit a device that lists rates.
    f = AUDIO_InitFormat(37800, 2, 16);
    EXPECT_EQ(AUDIO_FormatFilterMaskFromAudioFormat(&f) & AUDIO_FILTER_RATE_OTHER, AUDIO_FILTER_RATE_OTHER);

    // Keeps only a descriptor's filter bits. The lookup result is dereferenced, so every name used
    // here must exist.
    auto flags = [](const char *name) { return AUDIO_GetFormatDescrByName(name, nullptr)->flags & AUDIO_FILTER_ALL; };
    _audio_format stereo48 = AUDIO_InitFormat(48000, 2, 16);
    _audio_format six24 = AUDIO_InitFormat(96000, 6, 24);
    _audio_format float32 = AUDIO_InitFormat(37800, 1, 32);
    EXPECT_TRUE(AUDIO_IsCompatible(&stereo48, flags("WAVE")));
    EXPECT_TRUE(AUDIO_IsCompatible(&six24, flags("FLAC")));
    // MP3's flags reject six channels at 24 bits, and FLAC's reject 32-bit samples, which WAVE
    // takes.
    EXPECT_FALSE(AUDIO_IsCompatible(&six24, flags("MP3")));
    EXPECT_FALSE(AUDIO_IsCompatible(&float32, flags("FLAC")));
    EXPECT_TRUE(AUDIO_IsCompatible(&float32, flags("WAVE")));
    // The full filter accepts even six channels at 24 bits and 96 kHz.
    EXPECT_TRUE(AUDIO_IsCompatible(&six24, AUDIO_FILTER_ALL));
}

TEST(Time, SamplesAndSecondsConvertBothWaysLabelsNameAndShutDownsNeedStartUps) {
    EXPECT_STREQ(AUDIODEF_ContainerString(AUDIO_CONTAINER_WAVE), "Microsoft WAVE");
    EXPECT_STREQ(AUDIODEF_AudioFormatString(AUDIO_FORMAT_VORBIS), "Vorbis");
    EXPECT_EQ(AUDIODEF_ContainerString(999), nullptr);
    EXPECT_EQ(AUDIODEF_AudioFormatString(AUDIO_FORMAT_NONE), nullptr);

    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1.0), 44100);
    // 0.99 × half a frame is 0.495 frames, which rounds down to 0, while 1.5 frames rounds up to
    // 2.
    EXPECT_EQ(AUDIO_Time2Sample(&f, 0.5 / 44100 * 0.99), 0);  // rounds to the nearest frame
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1.5 / 44100), 2);
    EXPECT_DOUBLE_EQ(AUDIO_Sample2Time(&f, 22050), 0.5);
    // About 2.8 million seconds' worth of frames survives the trip through double seconds exactly.
    EXPECT_EQ(AUDIO_Time2Sample(&f, AUDIO_Sample2Time(&f, 123456789012LL)), 123456789012LL);
    // Times past the int64 range saturate at INT64_MAX, while NaN and the null format give -1.
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1e300), INT64_MAX);
    EXPECT_EQ(AUDIO_Time2Sample(&f, NAN), -1);
    _audio_format null = AUDIO_NullFormat();
    EXPECT_EQ(AUDIO_Time2Sample(&null, 1.0), -1);

    EXPECT_EQ(AUDIO_Finalize(), 0);  // more shut-downs than start-ups
}

TEST(Sample16, ConversionsRoundClampRoundTripAndCountFrames) {
    const float floats[] = {0.5f, 1.0f, 2.0f, -1.0f, -3.0f, 0.4f / 32768, 0.6f / 32768, -0.6f / 32768, NAN, INFINITY};
    int16_t words[10];
    // The number of converted samples comes back. Each float is scaled by 32768, rounded to
    // nearest and clamped to the int16 range.
    ASSERT_EQ(AUDIO_IEEEFloatToWord16(floats, words, 10), 10);
    // 0.5 gives 16384, and 1.0 and 2.0 clamp to 32767. 0.6/32768 rounds to 1, 0.4/32768 to 0, NaN
    // becomes 0 and infinity 32767.
    const int16_t expected[] = {16384, 32767, 32767, -32768, -32768, 0, 1, -1, 0, 32767};
    EXPECT_EQ(std::vector<int16_t>(words, words + 10), std::vector<int16_t>(expected, expected + 10));

    int16_t all[65536], back[65536];
    float f[65536];
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
    AUDIO_Word16ToFloatIEEE(all, f, 65536);
    AUDIO_IEEEFloatToWord16(f, back, 65536);
    // All 65536 words survive the trip word → float → word unchanged.
    EXPECT_EQ(std::memcmp(all, back, sizeof all), 0);
    // Index 0 holds -32768 and index 49152 holds 16384, so dividing by 32768 gives -1 and 0.5.
    EXPECT_EQ(std::make_pair(f[0], f[32768 + 16384]), std::make_pair(-1.0f, 0.5f)) << "the scale is 32768";

    _audio_format stereo = AUDIO_InitFormat(44100, 2, 16);
    // 4095 bytes at 4 bytes per 16-bit stereo frame is 1023.75 frames, counted as 1023.
    EXPECT_EQ(AUDIO_SamplesSize16(&stereo, 4095), 1023);  // a partial frame does not count
}

}  // namespace
