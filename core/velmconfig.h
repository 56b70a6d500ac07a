/** @file
 * Configuration: the defaults of every "libvelm." setting, the text forms of
 * scale kinds, window types and colour schemes, the draw configuration
 * records, and the document entry points for draw options and properties. */
#ifndef VELMCONFIG_H
#define VELMCONFIG_H

#include <stdint.h>

#include "core/velm_api.h"
#include "core/velmstate.h"

VELM_EXTERN_C_BEGIN

/** A font of the drawing, from its "libvelm.draw.NAME." settings. */
typedef struct _VELMCONFIGFONT {
    char     familyName[256]; /**< font family */
    float    size; /**< points */
    int32_t  properties; /**< style bits (bold, italic ...) as the canvas takes them */
    uint32_t color; /**< 0xAARRGGBB */
    uint32_t inactiveColor; /**< 0xAARRGGBB, in an inactive view */
} VELMCONFIGFONT;

/** Colours, pens and fonts of the audio view, from the "libvelm.draw." settings (colours 0xAARRGGBB). */
typedef struct _VELMDRAWCONFIG {
    uint8_t  lowGraphicsDetails; /**< 1: plain fills instead of gradients and shadows */
    /** @{ */
    /** window background and border colours */
    uint32_t windowBgColor, roundBorderColor, appBorderBrush, innerBorderColor, outerBorderColor;
    /** @} */
    /** @{ */
    /** the line between waveform and spectrogram, scale lines and ticks */
    uint32_t kindSeparatorMiddleColor, scaleLinePen, scaleTickPen;
    /** @} */
    /** @{ */
    /** the waveform background gradient, upper half */
    uint32_t waveformBgGradientTopBegin, waveformBgGradientTopEnd;
    /** @} */
    /** @{ */
    /** the waveform background gradient, lower half */
    uint32_t waveformBgGradientBottomBegin, waveformBgGradientBottomEnd;
    /** @} */
    /** @{ */
    /** spectrogram and scale backgrounds, the zero line (active, inactive) */
    uint32_t spectralFormBgBrush, scaleBgBrush, zeroLinePen, inactiveZeroLinePen;
    /** @} */
    /** @{ */
    /** waveform pens: analog, digital, digital contour */
    uint32_t analogWaveformPen, digitalWaveformPen, digitalWaveformContourPen;
    /** @} */
    /** @{ */
    /** waveform pens of an inactive channel */
    uint32_t inactiveWaveformPen, inactiveWaveformContourPen;
    /** @} */
    /** @{ */
    /** custom track background gradient, upper half */
    uint32_t customTrackBgGradientTopBegin, customTrackBgGradientTopEnd;
    /** @} */
    /** @{ */
    /** custom track background gradient, lower half, and plain brush */
    uint32_t customTrackBgGradientBottomBegin, customTrackBgGradientBottomEnd, customTrackBgBrush;
    /** @} */
    /** @{ */
    /** alpha of overlays, by tint */
    uint32_t defaultTransparency, darkTransparency, redTransparency, greenTransparency, whiteTransparency;
    /** @} */
    /** @{ */
    /** edit and play cursor colours, active and inactive */
    uint32_t mainCursorActiveColor, playCursorActiveColor, mainCursorInactiveColor, playCursorInactiveColor;
    /** @} */
    /** @{ */
    /** 1: the cursors have a shadow, a slider */
    uint8_t  mainCursorDrawShadow, playCursorDrawShadow, mainCursorDrawSlider, playCursorDrawSlider;
    /** @} */
    /** @{ */
    /** region background gradient */
    uint32_t regionBackgroundGradientBegin, regionBackgroundGradientEnd;
    /** @} */
    /** @{ */
    /** region borders: plain, selected, focused */
    uint32_t regionBorderColor, selectedRegionBorderColor, regionFocusBorderColor;
    /** @} */
    /** @{ */
    /** fonts of the scales, the selector and the selection labels */
    VELMCONFIGFONT scaleFont, selectorFont, selectingLabelFont, selectingLabelInfoFont;
    /** @} */
    /** @{ */
    /** fonts of region texts, plain and phonetic */
    VELMCONFIGFONT regionTextFont, phoneticTextFont;
    /** @} */
} VELMDRAWCONFIG;

/** Colours and fonts of the time display (colours 0xAARRGGBB). */
typedef struct _VELMDISPLAYDRAWCONFIG {
    uint32_t gradientOn[3]; /**< background gradient while the document has a player (playing or paused) */
    uint32_t gradientOff[3]; /**< background gradient otherwise */
    /** @{ */
    /** fonts of the time, its editing, the information line and the audio format */
    VELMCONFIGFONT mainFont, editFont, infoFont, audioFormatFont;
    /** @} */
} VELMDISPLAYDRAWCONFIG;

/** Registers the defaults of every "libvelm." setting (returns 1).  The
 * spectrogram reads these, the preset's keys from the preset in use:
 *   libvelm.spectral.preset                 narrow (default), wide or custom
 *   libvelm.spectral.PRESET.fftlen          transform length (256)
 *   libvelm.spectral.PRESET.winsize         window length, at most fftlen (256 narrow, 40 wide and custom)
 *   libvelm.spectral.PRESET.normalize       stretch the levels shown to the full colour range (1)
 *   libvelm.spectral.PRESET.dynrange        dB shown below full scale (110)
 *   libvelm.spectral.PRESET.preemphcoef     pre-emphasis coefficient (0.9)
 *   libvelm.spectral.PRESET.wintype         rectangular, triangular, hanning, hamming, blackman (default),
 *                                           blackman-harris or blackman-nuttall
 *   libvelm.spectral.PRESET.colorscheme     grayscale (narrow and wide), invgrayscale, lineargrayscale,
 *                                           invlineargrayscale, ce2k (custom), magma or viridis
 *   libvelm.spectral.average                0 (default): one transform per pixel column, at its first
 *                                           sample; 1: a column wider than a transform shows the mean
 *                                           power of up to 32 transforms, in adjacent pairs spread evenly
 *                                           over it, so sound that fills only part of a column still
 *                                           shows (velm render turns it on). */
VELM_API int VELMCONFIG_ResetConfiguration(void);
/** Copies the current display settings into a view state of doc; 0 for null arguments. */
VELM_API int VELMCONFIG_ApplyStateConfiguration(VELMAUDIO doc, VELMSTATE *state);
/** @{ */
/** Fills a draw configuration record (colours, fonts, sizes of the audio view): Init with the defaults, Get from the current settings.  0 for a null record. */
VELM_API int VELMCONFIG_InitDrawConfig(VELMDRAWCONFIG *config);
VELM_API int VELMCONFIG_GetDrawConfig(VELMDRAWCONFIG *config);
/** @} */
/** @{ */
/** The same for the time display's configuration record. */
VELM_API int VELMCONFIG_InitDisplayDrawConfig(VELMDISPLAYDRAWCONFIG *config);
VELM_API int VELMCONFIG_GetDisplayDrawConfig(VELMDISPLAYDRAWCONFIG *config);
/** @} */

/** @{ */
/** Text forms of the FFT window types and the horizontal, vertical and
 * spectral scale kinds, as settings hold them.  Decoding compares the whole
 * text (case matters) and answers the default for anything else; encoding
 * answers "undef" for unknown values. */
VELM_API const char *VELMCONFIG_EncodeWinType(int value);
VELM_API int         VELMCONFIG_DecodeWinType(const char *text, int default_value);
VELM_API const char *VELMCONFIG_EncodeHorzScaleKind(int value);
VELM_API int         VELMCONFIG_DecodeHorzScaleKind(const char *text, int default_value);
VELM_API const char *VELMCONFIG_EncodeVertScaleKind(int value);
VELM_API int         VELMCONFIG_DecodeVertScaleKind(const char *text, int default_value);
VELM_API const char *VELMCONFIG_EncodeSpecScaleKind(int value);
VELM_API int         VELMCONFIG_DecodeSpecScaleKind(const char *text, int default_value);
/** @} */
/** @{ */
/** The name of a spectrogram colour map, and the map of a name (default_map for an unknown one). */
VELM_API const char *VELMCONFIG_EncodeColorScheme(const struct VELMCOLORMAP *colormap);
VELM_API const struct VELMCOLORMAP *VELMCONFIG_DecodeColorScheme(const char *text, const struct VELMCOLORMAP *default_map);
/** @} */

/** @{ */
/** Draw options (the view flags) of a document: whether any bit of mask is
 * set, setting and clearing bits (a repaint request).  0 for null. */
VELM_API int      VELMAUDIO_ChkDrawOption(VELMAUDIO doc, uint32_t mask);
VELM_API int      VELMAUDIO_SetDrawOption(VELMAUDIO doc, uint32_t mask);
VELM_API int      VELMAUDIO_ClrDrawOption(VELMAUDIO doc, uint32_t mask);
/** @} */
/** What the lanes show: the low two view flags. */
VELM_API uint32_t VELMAUDIO_GetDrawKindOption(VELMAUDIO doc);
/** Chooses what the lanes show (the low two view flags: waveform, spectrogram or both); sends 0x20028 and a repaint request. */
VELM_API int      VELMAUDIO_SetDrawKindOption(VELMAUDIO doc, uint32_t kind);
/** Non-zero when the view flag 0x200000 (view shown) is set. */
VELM_API int      VELMAUDIO_IsVisible(VELMAUDIO doc);
/** @{ */
/** Sets or reads a draw property of the view by kind: 0 and 1 the drawing
 * width and height (raised to the view's minimum), 3 the vertical, 4 the
 * spectral and 5 the horizontal scale kind (each sends its event, 0x2002A,
 * 0x2002B, 0x20029), 6 the waveform share of the height, 7 the navigator
 * height.  Other kinds change nothing and answer 1; 0 without a view state. */
VELM_API int      VELMAUDIO_SetDrawProperty(VELMAUDIO doc, int kind, int32_t value);
VELM_API int32_t  VELMAUDIO_GetDrawProperty(VELMAUDIO doc, int kind);
/** @} */
/** @{ */
/** Reads or sets the spectrogram settings of the view (FFT length, dynamic range, pre-emphasis, window); setting different ones asks for a repaint.  0 for null arguments. */
VELM_API int      VELMAUDIO_GetDrawSpectralConfig(VELMAUDIO doc, VELMSPECTRALCONFIG *out);
VELM_API int      VELMAUDIO_SetDrawSpectralConfig(VELMAUDIO doc, const VELMSPECTRALCONFIG *in);
/** @} */
/** @{ */
/** Steps the horizontal, vertical or spectral scale to its next kind (through VELMAUDIO_SetDrawProperty). */
VELM_API int      VELMAUDIO_SelectNextHorzScaleKind(VELMAUDIO doc);
VELM_API int      VELMAUDIO_SelectNextVertScaleKind(VELMAUDIO doc);
VELM_API int      VELMAUDIO_SelectNextSpecScaleKind(VELMAUDIO doc);
/** @} */

VELM_EXTERN_C_END

#endif /* VELMCONFIG_H */
