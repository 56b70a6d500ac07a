// Format records, descriptors, filter masks, labels, time conversions and 16-bit samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "outside/signal/audioformat.h"

namespace {

// Makes a record with AUDIO_InitFormat and fills in the container and coding, which that call does
// not take, cast to the record's 16-bit fields.
_audio_format stored(int rate, int channels, int bits, int container, int coding) {
    _audio_format f = AUDIO_InitFormat(rate, channels, bits);
    f.containerKind = static_cast<uint16_t>(container);
    f.audioFormatKind = static_cast<uint16_t>(coding);
    return f;
}

TEST(FormatRecord, InitNullAndDescriptors) {
    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    _audio_format too_many = AUDIO_InitFormat(8000, AUDIO_MAX_CHANNELS + 1, 16);
    // Too many channels fail validation.
    EXPECT_FALSE(AUDIO_IsValidFormat(&too_many));
    EXPECT_STREQ(AUDIO_ComposeFormatString(&f), "sr=44100,nc=2,nbits=16");
    // A null record composes to "invalid", not to a null pointer.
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
        // Container, coding and depth pick the entry, and the lookup writes its position into
        // index.
        _audio_format f = stored(48000, 2, c.bits, c.container, c.coding);
        const AUDIO_FORMAT_DESCR *d = AUDIO_GetFormatDescr(&f, &index);
        ASSERT_NE(d, nullptr) << c.entry;
        // index is bounds-checked before d->entries is used with it.
        ASSERT_TRUE(index >= 0 && index < d->numEntries) << c.entry;
        EXPECT_STREQ(d->entries[index].name, c.entry);
        // A link's entry takes any coding.
        if (c.container != AUDIO_CONTAINER_LINK) { EXPECT_EQ(d->entries[index].audioFormatKind, c.coding); }
        // Lossiness is a descriptor flag, and here only the Opus row has it.
        EXPECT_EQ(bool(d->flags & AUDIO_DESCR_LOSSY), c.coding == AUDIO_FORMAT_OPUS) << c.entry;
    }
    _audio_format memory = AUDIO_InitFormat(8000, 1, 16);
    // Without the container and coding that stored adds, no descriptor matches, and a null record
    // gives null as well.
    EXPECT_EQ(AUDIO_GetFormatDescr(&memory, &index), nullptr);
    EXPECT_EQ(AUDIO_GetFormatDescr(nullptr, &index), nullptr);
    // Names are matched regardless of case.
    EXPECT_EQ(AUDIO_GetFormatDescrByName("aiff", &index)->containerKind, AUDIO_CONTAINER_AIFF);
    EXPECT_EQ(AUDIO_GetFormatDescrByName("AUTO", &index), nullptr);
    // The lookup accepts a null index pointer.
    EXPECT_EQ(AUDIO_GetFormatDescrByName("nonsense", nullptr), nullptr);
    ASSERT_GT(AUDIO_NumFormatDescrs(), 8);
    // One past the last index yields null.
    EXPECT_EQ(AUDIO_GetFormatDescrByIndex(AUDIO_NumFormatDescrs()), nullptr);
    for (int i = 0; i < AUDIO_NumFormatDescrs(); ++i) {
        const AUDIO_FORMAT_DESCR *each = AUDIO_GetFormatDescrByIndex(i);
        // Each descriptor is non-empty and carries the read flag.
        EXPECT_TRUE(each->numEntries > 0 && (each->flags & AUDIO_DESCR_READ)) << i;
    }
}

TEST(FilterMask, UsesTheSoundDeviceBitsAndFitsFileTypes) {
    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    EXPECT_EQ(AUDIO_FormatFilterMaskFromAudioFormat(&f), 0x1100400u);
    // A rate the table lacks does not fit a device that lists rates.
    f = AUDIO_InitFormat(37800, 2, 16);
    EXPECT_EQ(AUDIO_FormatFilterMaskFromAudioFormat(&f) & AUDIO_FILTER_RATE_OTHER, AUDIO_FILTER_RATE_OTHER);

    // Restricts flags to the filter bits. The lookup result is dereferenced, so each name must be
    // known.
    auto flags = [](const char *name) { return AUDIO_GetFormatDescrByName(name, nullptr)->flags & AUDIO_FILTER_ALL; };
    _audio_format stereo48 = AUDIO_InitFormat(48000, 2, 16);
    _audio_format six24 = AUDIO_InitFormat(96000, 6, 24);
    _audio_format float32 = AUDIO_InitFormat(37800, 1, 32);
    EXPECT_TRUE(AUDIO_IsCompatible(&stereo48, flags("WAVE")));
    EXPECT_TRUE(AUDIO_IsCompatible(&six24, flags("FLAC")));
    // Six channels at 24 bits exceed MP3's flags, and 32-bit samples exceed FLAC's but fit WAVE.
    EXPECT_FALSE(AUDIO_IsCompatible(&six24, flags("MP3")));
    EXPECT_FALSE(AUDIO_IsCompatible(&float32, flags("FLAC")));
    EXPECT_TRUE(AUDIO_IsCompatible(&float32, flags("WAVE")));
    EXPECT_TRUE(AUDIO_IsCompatible(&six24, AUDIO_FILTER_ALL));
    // A null record is compatible with nothing.
    EXPECT_FALSE(AUDIO_IsCompatible(nullptr, AUDIO_FILTER_ALL));
}

TEST(Time, SamplesAndSecondsConvertBothWaysLabelsNameAndShutDownsNeedStartUps) {
    EXPECT_STREQ(AUDIODEF_ContainerString(AUDIO_CONTAINER_WAVE), "Microsoft WAVE");
    EXPECT_STREQ(AUDIODEF_AudioFormatString(AUDIO_FORMAT_VORBIS), "Vorbis");
    EXPECT_EQ(AUDIODEF_ContainerString(999), nullptr);
    EXPECT_EQ(AUDIODEF_AudioFormatString(AUDIO_FORMAT_NONE), nullptr);

    _audio_format f = AUDIO_InitFormat(44100, 2, 16);
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1.0), 44100);
    // 0.495 of a frame gives 0, and 1.5 frames gives 2.
    EXPECT_EQ(AUDIO_Time2Sample(&f, 0.5 / 44100 * 0.99), 0);  // rounds to the nearest frame
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1.5 / 44100), 2);
    EXPECT_DOUBLE_EQ(AUDIO_Sample2Time(&f, 22050), 0.5);
    // About 2.8 million seconds of frames at 44100 Hz make the round trip exactly.
    EXPECT_EQ(AUDIO_Time2Sample(&f, AUDIO_Sample2Time(&f, 123456789012LL)), 123456789012LL);
    // Overflowing times clamp to INT64_MAX, while NaN and the null format give -1.
    EXPECT_EQ(AUDIO_Time2Sample(&f, 1e300), INT64_MAX);
    EXPECT_EQ(AUDIO_Time2Sample(&f, NAN), -1);
    _audio_format null = AUDIO_NullFormat();
    EXPECT_EQ(AUDIO_Time2Sample(&null, 1.0), -1);
    // Sample2Time reports a null record with -1.0.
    EXPECT_DOUBLE_EQ(AUDIO_Sample2Time(nullptr, 5), -1.0);

    EXPECT_EQ(AUDIO_Finalize(), 0);  // more shut-downs than start-ups
}

TEST(Sample16, ConversionsRoundClampRoundTripAndCountFrames) {
    const float floats[] = {0.5f, 1.0f, 2.0f, -1.0f, -3.0f, 0.4f / 32768, 0.6f / 32768, -0.6f / 32768, NAN, INFINITY};
    int16_t words[10];
    // Samples are scaled by 32768, rounded to nearest and clamped to int16.
    ASSERT_EQ(AUDIO_IEEEFloatToWord16(floats, words, 10), 10);
    // For example, 0.6/32768 gives 1, −0.6/32768 gives −1, 2.0 gives 32767, −3.0 gives −32768 and
    // NaN gives 0.
    const int16_t expected[] = {16384, 32767, 32767, -32768, -32768, 0, 1, -1, 0, 32767};
    EXPECT_EQ(std::vector<int16_t>(words, words + 10), std::vector<int16_t>(expected, expected + 10));

    int16_t all[65536], back[65536];
    float f[65536];
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
    AUDIO_Word16ToFloatIEEE(all, f, 65536);
    AUDIO_IEEEFloatToWord16(f, back, 65536);
    // Every 16-bit value survives a trip through float.
    EXPECT_EQ(std::memcmp(all, back, sizeof all), 0);
    // -32768 and 16384 divided by 32768 give −1 and 0.5.
    EXPECT_EQ(std::make_pair(f[0], f[32768 + 16384]), std::make_pair(-1.0f, 0.5f)) << "the scale is 32768";

    _audio_format stereo = AUDIO_InitFormat(44100, 2, 16);
    // 4095 bytes at 4 per stereo frame leave 1023 whole frames.
    EXPECT_EQ(AUDIO_SamplesSize16(&stereo, 4095), 1023);  // a partial frame does not count
}

}  // namespace
