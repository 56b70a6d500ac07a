// Format strings: what parses, what composes back, what is refused.
#include <gtest/gtest.h>

#include "outside/signal/file/formatstring_internal.hpp"
#include "outside/signal/audioformat.h"

using namespace velmsig;

namespace {

// Names and keys match regardless of case ("raw", "SR"), and bps fills the same bits field as
// nbits; these parses all reuse one ParsedFormat without clearing it.
TEST(FormatString, ParsesNamesKeysAndConversionsAndComposesThemBack) {
    ParsedFormat f;
    ASSERT_TRUE(parse_format_string("AUTO[sr=8000,nc=1]", &f));
    EXPECT_EQ(f.name, "AUTO");
    // AUTO leaves the container at 0, yet the rate and channels in its brackets are still kept.
    EXPECT_EQ(std::vector<int>({f.container, f.sample_rate, f.channels}), std::vector<int>({0, 8000, 1}));
    ASSERT_TRUE(parse_format_string("raw[SR=44100,nc=2,bps=24,endian=big,offset=128]", &f));
    EXPECT_EQ(f.name, "RAW");
    // endian=big is stored as 1 in big_endian, and offset keeps its byte count of 128.
    EXPECT_EQ(std::vector<int64_t>({f.container, f.bits, f.big_endian, f.offset}),
              std::vector<int64_t>({AUDIO_CONTAINER_RAW, 24, 1, 128}));
    ASSERT_TRUE(parse_format_string("WAVFLOAT", &f));
    // The single name WAVFLOAT sets both the container and the coding, with no keys needed.
    EXPECT_EQ(std::make_pair(int(f.container), int(f.coding)), std::make_pair(AUDIO_CONTAINER_WAVE, AUDIO_FORMAT_FLOAT));
    ASSERT_TRUE(parse_format_string("AUTO:FMTCONV[sr=22050,nc=2,nbits=16]", &f));
    // After a colon, FMTCONV fills the conversion fields and marks them present.
    EXPECT_TRUE(f.conversion.present);
    EXPECT_EQ(std::vector<int>({f.conversion.sample_rate, f.conversion.channels, f.conversion.bits}),
              std::vector<int>({22050, 2, 16}));
    // A null pointer and an empty string both parse as AUTO.
    for (const char *automatic : {static_cast<const char *>(nullptr), ""}) {
        ASSERT_TRUE(parse_format_string(automatic, &f));
        EXPECT_EQ(f.name, "AUTO");
    }

    // What parses composes back.
    for (const char *text : {"AUTO", "WAVE[nbits=24]", "RAW[sr=8000,nc=1,nbits=16,endian=little,offset=44]",
                             "OGG[quality=0.5]", "AUTO:FMTCONV[sr=16000,nc=1,nbits=16]", "FLAC[sr=96000,nc=6]"}) {
        // Clearing first keeps fields set by the previous text out of the composed string.
        f = ParsedFormat{};
        ASSERT_TRUE(parse_format_string(text, &f)) << text;
        // The whole text must come back unchanged, so these texts use the key order and spelling
        // that compose_format_string writes.
        EXPECT_EQ(compose_format_string(f), text);
    }
}

// Refused are unbalanced or repeated brackets, empty keys and values, stray commas, spaces and
// control characters, out-of-range numbers, unknown names, keys and stages, and a second
// conversion stage.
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
    // Five thousand digits overflow any integer type, so the text must be refused.
    std::string huge = "WAVE[sr=" + std::string(5000, '1') + "]";
    ParsedFormat f;
    EXPECT_FALSE(parse_format_string(huge.c_str(), &f));
}

}  // namespace
