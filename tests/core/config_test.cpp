/*
 * Checks that settings in the global store (the nullptr context) reach the library's
 * configuration. A user value survives a reset of the configuration, and a spectral preset and a
 * horizontal scale kind reach a VELMSTATE through ApplyStateConfiguration, which returns at once
 * when nothing changed and ignores a value it cannot decode. The second test covers the name and
 * value conversions of the enums and colour maps, and the draw records filled from the settings.
 * Each test deletes the keys it set so later tests see the defaults.
 */
#include "core/velmaudio.h"
#include "core/velmconfig.h"
#include "render/canvas/velmcanvas.h"

#include <gtest/gtest.h>

TEST(ConfigDefaults, UserValuesSurviveAResetAndPresetsReachTheState)
{
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.hovertime=%d", 750));
    // The reset must not overwrite the 750 set just before.
    VELMCONFIG_ResetConfiguration();
    EXPECT_EQ(BLSETTINGS_GetIntEx(nullptr, "libvelm.draw.hovertime"), 750);
    BLSETTINGS_DeleteEx(nullptr, "libvelm.draw.hovertime");
    VELMSTATE *s = VELMSTATE_Create();
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.preset=wide"));
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.horzscalekind=frm_view"));
    // The "wide" preset yields a window size of 40 and the grayscale map, and "frm_view" decodes
    // to 5, as ConfigEnums checks.
    ASSERT_EQ(VELMCONFIG_ApplyStateConfiguration(nullptr, s), 1);
    EXPECT_EQ(s->spectral.windowSize, 40);
    EXPECT_EQ(s->spectral.colorScheme, &VELMCOLORMAP_GRAYSCALE);
    EXPECT_EQ(s->horzScaleKind, 5);
    EXPECT_TRUE(s->status & STATUS_VISUAL_CHANGED);

    // Nothing changed since: the second application returns at once.
    s->status = 0;
    s->horzScaleKind = 2;
    ASSERT_EQ(VELMCONFIG_ApplyStateConfiguration(nullptr, s), 1);
    EXPECT_EQ(s->horzScaleKind, 2);

    // A mistyped value leaves the state as it was.
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "libvelm.spectral.wide.wintype=Blackman"));
    s->spectral.windowType = 4;
    ASSERT_EQ(VELMCONFIG_ApplyStateConfiguration(nullptr, s), 1);
    EXPECT_EQ(s->spectral.windowType, 4);

    BLSETTINGS_DeleteEx(nullptr, "libvelm.spectral.wide.wintype");
    BLSETTINGS_DeleteEx(nullptr, "libvelm.spectral.preset");
    BLSETTINGS_DeleteEx(nullptr, "libvelm.draw.horzscalekind");
    VELMSTATE_Destroy(s);
    // A null state is refused with 0.
    EXPECT_EQ(VELMCONFIG_ApplyStateConfiguration(nullptr, nullptr), 0);
}

TEST(ConfigEnums, DecodeIsExactEncodeTakesTheFirstNameAndRecordsFill)
{
    EXPECT_EQ(VELMCONFIG_DecodeHorzScaleKind("frm_view", -1), 5);
    EXPECT_EQ(VELMCONFIG_DecodeHorzScaleKind("Time", -1), -1);
    // 2 encodes as "frame" while "frm_view" decodes to 5; the out-of-range value 9 encodes as
    // "undef".
    EXPECT_STREQ(VELMCONFIG_EncodeHorzScaleKind(2), "frame");
    EXPECT_STREQ(VELMCONFIG_EncodeHorzScaleKind(9), "undef");
    EXPECT_EQ(VELMCONFIG_DecodeVertScaleKind("%", 0), 2);
    EXPECT_STREQ(VELMCONFIG_EncodeVertScaleKind(3), "normalized");
    EXPECT_EQ(VELMCONFIG_DecodeSpecScaleKind("mel", 0), 1);
    EXPECT_STREQ(VELMCONFIG_EncodeWinType(2), "blackman");
    // 2 and 12 both encode as "blackman", yet "blackman" decodes to 5. A round trip therefore
    // holds only for the values listed in the loop below.
    EXPECT_STREQ(VELMCONFIG_EncodeWinType(12), "blackman");
    EXPECT_EQ(VELMCONFIG_DecodeWinType(VELMCONFIG_EncodeWinType(2), 0), 5);
    EXPECT_EQ(VELMCONFIG_DecodeWinType("Blackman", 4), 4);
    for (int v : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(VELMCONFIG_DecodeWinType(VELMCONFIG_EncodeWinType(v), -1), v);
    EXPECT_EQ(VELMCONFIG_DecodeColorScheme("invgrayscale", nullptr), &VELMCOLORMAP_INVGRAYSCALE);
    EXPECT_STREQ(VELMCONFIG_EncodeColorScheme(&VELMCOLORMAP_CE2K), "ce2k");
    EXPECT_STREQ(VELMCONFIG_EncodeColorScheme(nullptr), "undef");
    // The records are read from the settings; sizes are converted on the way.
    VELMDRAWCONFIG c{};
    ASSERT_EQ(VELMCONFIG_InitDrawConfig(&c), 1);
    EXPECT_FLOAT_EQ(c.regionTextFont.size, 7.5f); // 10 x 0.75
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "libvelm.draw.windowbgcolor=%d", 0x123456));
    ASSERT_EQ(VELMCONFIG_InitDrawConfig(&c), 1);
    EXPECT_EQ(c.windowBgColor, 0x123456u);
    BLSETTINGS_DeleteEx(nullptr, "libvelm.draw.windowbgcolor");
    VELMDISPLAYDRAWCONFIG d{};
    ASSERT_EQ(VELMCONFIG_InitDisplayDrawConfig(&d), 1);
    EXPECT_EQ(d.gradientOn[2], 0x404000u);
}

