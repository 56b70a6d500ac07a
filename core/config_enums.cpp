// Text forms of scale kinds, window types and colour schemes.
#include <cstring>

#include "core/velmconfig.h"
#include "core/velmcolormap.h"

namespace {

// One spelling of one numeric value; a value may appear in several entries, and every entry for
// the same value is a decoding alias.
struct Name {
    int value;
    const char *text;
};

// The first text of a value is its encoding.
const Name kHorzKinds[] = {{0, "sample"}, {0, "smpl"}, {1, "time"}, {2, "frame"}, {2, "frm"},
                           {3, "sample_view"}, {3, "smpl_view"}, {4, "time_view"}, {5, "frame_view"},
                           {5, "frm_view"}};
// Value 0 has four spellings and "%" is an alias of percentual; encoding 0 gives "sample", the
// first of them.
const Name kVertKinds[] = {{0, "sample"}, {0, "smpl"}, {0, "smp"}, {0, "sample_value"}, {1, "db"},
                           {2, "percentual"}, {2, "perc"}, {2, "%"}, {3, "normalized"}, {3, "norm"}};
const Name kSpecKinds[] = {{0, "hz"}, {0, "hertz"}, {1, "mels"}, {1, "mel"}};
// No entry has value 2, so encoding 2 here gives "undef"; VELMCONFIG_EncodeWinType catches that
// value before calling encode.
const Name kWinTypes[] = {{0, "rectangular"}, {1, "triangular"}, {3, "hanning"}, {4, "hamming"},
                          {5, "blackman"}, {6, "blackman-harris"}, {7, "blackman-nuttall"}};

// Matches exactly and case-sensitively with strcmp, returning the first matching entry's value;
// null or unknown text gives the fallback. Example: decode(kVertKinds, "perc", -1) returns 2, and
// decode(kVertKinds, "PERC", -1) returns -1.
template <size_t N>
int decode(const Name (&names)[N], const char *text, int fallback)
{
    if (!text) return fallback;
    for (const Name &n : names)
        if (std::strcmp(n.text, text) == 0) return n.value;
    return fallback;
}

// Returns the first text listed for the value, so encode(kHorzKinds, 2) is "frame" and never
// "frm"; a value with no entry gives "undef".
template <size_t N>
const char *encode(const Name (&names)[N], int value)
{
    for (const Name &n : names)
        if (n.value == value) return n.text;
    return "undef";
}

// Ties a colour map, compared by address, to its scheme name.
struct MapName {
    const VELMCOLORMAP *map;
    const char *text;
};

const MapName kColorSchemes[] = {
    {&VELMCOLORMAP_CE2K, "ce2k"},
    {&VELMCOLORMAP_INVLINEARGRAYSCALE, "invlineargrayscale"},
    {&VELMCOLORMAP_LINEARGRAYSCALE, "lineargrayscale"},
    {&VELMCOLORMAP_GRAYSCALE, "grayscale"},
    {&VELMCOLORMAP_INVGRAYSCALE, "invgrayscale"},
    {&VELMCOLORMAP_MAGMA, "magma"},
    {&VELMCOLORMAP_VIRIDIS, "viridis"},
};

} // namespace

const char *VELMCONFIG_EncodeWinType(int value)
{
    // Values 2 and above 7 are encoded as "blackman", which decodes back to 5; negative values
    // still reach encode and give "undef".
    if (value == 2 || value > 7) return "blackman";
    return encode(kWinTypes, value);
}

int VELMCONFIG_DecodeWinType(const char *text, int default_value)
{
    return decode(kWinTypes, text, default_value);
}

const char *VELMCONFIG_EncodeHorzScaleKind(int value)
{
    return encode(kHorzKinds, value);
}

int VELMCONFIG_DecodeHorzScaleKind(const char *text, int default_value)
{
    return decode(kHorzKinds, text, default_value);
}

const char *VELMCONFIG_EncodeVertScaleKind(int value)
{
    return encode(kVertKinds, value);
}

int VELMCONFIG_DecodeVertScaleKind(const char *text, int default_value)
{
    return decode(kVertKinds, text, default_value);
}

const char *VELMCONFIG_EncodeSpecScaleKind(int value)
{
    return encode(kSpecKinds, value);
}

int VELMCONFIG_DecodeSpecScaleKind(const char *text, int default_value)
{
    return decode(kSpecKinds, text, default_value);
}

// Matches by pointer identity only, so a separate map with the same contents encodes as "undef".
const char *VELMCONFIG_EncodeColorScheme(const VELMCOLORMAP *colormap)
{
    for (const MapName &m : kColorSchemes)
        if (m.map == colormap) return m.text;
    return "undef";
}

// Null or unknown text returns default_map unchanged, whatever it is, null included.
const VELMCOLORMAP *VELMCONFIG_DecodeColorScheme(const char *text, const VELMCOLORMAP *default_map)
{
    if (!text) return default_map;
    for (const MapName &m : kColorSchemes)
        if (std::strcmp(m.text, text) == 0) return m.map;
    return default_map;
}
