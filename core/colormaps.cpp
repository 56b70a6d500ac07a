// The exported colour maps: constant data, built at compile time.
#include "core/velmcolormap.h"

#include <array>
#include <cstdint>

namespace {

using Levels = std::array<std::uint8_t, 256>;

// floor(255 * (i / 255)^1.8): a grey ramp that gives weak values more room.
constexpr Levels kGammaLevels = {
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,
      1,   1,   2,   2,   2,   2,   3,   3,   3,   3,   4,   4,   4,   5,   5,   5,
      6,   6,   6,   7,   7,   7,   8,   8,   9,   9,   9,  10,  10,  11,  11,  12,
     12,  13,  13,  14,  14,  15,  15,  16,  16,  17,  17,  18,  18,  19,  20,  20,
     21,  21,  22,  22,  23,  24,  24,  25,  26,  26,  27,  28,  28,  29,  30,  30,
     31,  32,  33,  33,  34,  35,  36,  36,  37,  38,  39,  39,  40,  41,  42,  43,
     43,  44,  45,  46,  47,  48,  49,  49,  50,  51,  52,  53,  54,  55,  56,  57,
     57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,
     73,  74,  75,  76,  77,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  90,
     91,  92,  93,  94,  95,  96,  98,  99, 100, 101, 102, 104, 105, 106, 107, 108,
    110, 111, 112, 113, 115, 116, 117, 119, 120, 121, 122, 124, 125, 126, 128, 129,
    130, 132, 133, 134, 136, 137, 138, 140, 141, 143, 144, 145, 147, 148, 150, 151,
    153, 154, 155, 157, 158, 160, 161, 163, 164, 166, 167, 169, 170, 172, 173, 175,
    176, 178, 179, 181, 182, 184, 185, 187, 189, 190, 192, 193, 195, 197, 198, 200,
    201, 203, 205, 206, 208, 210, 211, 213, 215, 216, 218, 220, 221, 223, 225, 226,
    228, 230, 232, 233, 235, 237, 239, 240, 242, 244, 246, 247, 249, 251, 253, 255,
};

// The heat ramp's fixed points (every sixteenth entry and the last); the
// entries between are interpolated linearly.
struct Anchor {
    // The map entry this anchor fixes; anchors must rise strictly, since the span between
    // neighbours, to.index - from.index, is both the loop count and Blend's divisor, and a zero
    // span would divide by zero.
    int index;
    std::uint32_t rgb;
};
// Neighbouring spans share their end entry: entry 16 is written as the last step of the first span
// and again as step 0 of the next. Both writes give that anchor's exact colour, so all 256 entries
// are filled once the loop ends.
constexpr std::array<Anchor, 17> kHeatAnchors = {{
    {0, 0x000000},   {16, 0x01091B},  {32, 0x010323},  {48, 0x090130},  {64, 0x1C0140},
    {80, 0x380252},  {96, 0x610269},  {112, 0x84026E}, {128, 0xA00360}, {144, 0xC20344},
    {160, 0xE60519}, {176, 0xFB2F13}, {192, 0xFD8A3D}, {208, 0xFDC968}, {224, 0xFEF399},
    {240, 0xF7FEC6}, {255, 0xF8FEEB},
}};

// Takes one 8-bit channel of the packed value: shift 16 gives the top byte of the 24 bits, 8 the
// middle one, 0 the lowest.
constexpr unsigned char Channel(std::uint32_t rgb, int shift)
{
    return static_cast<unsigned char>((rgb >> shift) & 0xFF);
}

// Weights a by the steps left and b by the steps taken; adding steps / 2 before the integer
// division rounds instead of truncating. With a = 10, b = 20, steps = 16, step = 5: (110 + 100 +
// 8) / 16 = 13.
constexpr unsigned char Blend(unsigned char a, unsigned char b, int step, int steps)
{
    // Rounded to the nearest level.
    return static_cast<unsigned char>((a * (steps - step) + b * step + steps / 2) / steps);
}

constexpr VELMCOLORMAP MakeHeatMap()
{
    VELMCOLORMAP map{};
    for (std::size_t k = 0; k + 1 < kHeatAnchors.size(); ++k) {
        const Anchor from = kHeatAnchors[k], to = kHeatAnchors[k + 1];
        // 16 for every span but the last, which runs from 240 to 255 and has 15.
        const int steps = to.index - from.index;
        for (int step = 0; step <= steps; ++step) {
            map.entry[from.index + step] = {Blend(Channel(from.rgb, 16), Channel(to.rgb, 16), step, steps),
                                            Blend(Channel(from.rgb, 8), Channel(to.rgb, 8), step, steps),
                                            Blend(Channel(from.rgb, 0), Channel(to.rgb, 0), step, steps), 0};
        }
    }
    return map;
}

// rule maps each index 0..255 to one grey level, written to the first three fields; spare fills
// the fourth field of every entry.
template <typename Rule>
constexpr VELMCOLORMAP MakeGreyMap(Rule rule, unsigned char spare)
{
    VELMCOLORMAP map{};
    for (int i = 0; i < 256; ++i) {
        const unsigned char g = rule(i);
        map.entry[i] = {g, g, g, spare};
    }
    return map;
}

// Perceptual ramps (lightness rising evenly, readable without colour
// vision) as sixth-degree polynomial fits per channel of the published
// ramps, coefficients from the constant term up.
using Polynomial = std::array<double, 7>;
struct RampFit {
    Polynomial red, green, blue;
};

constexpr RampFit kMagmaFit = {
    {-0.002136485053939582, 0.2516605407371642, 8.353717279216625, -27.66873308576866, 52.17613981234068,
     -50.76852536473588, 18.65570506591883},
    {-0.000749655052795221, 0.6775232436837668, -3.577719514958484, 14.26473078096533, -27.94360607168351,
     29.04658282127291, -11.48977351997711},
    {-0.005386127855323933, 2.494026599312351, 0.3144679030132573, -13.64921318813922, 12.94416944238394,
     4.23415299384598, -5.601961508734096},
};

constexpr RampFit kViridisFit = {
    {0.2777273272234177, 0.1050930431085774, -0.3308618287255563, -4.634230498983486, 6.228269936347081,
     4.776384997670288, -5.435455855934631},
    {0.005407344544966578, 1.404613529898575, 0.214847559468213, -5.799100973351585, 14.17993336680509,
     -13.74514537774601, 4.645852612178535},
    {0.3340998053353061, 1.384590162594685, 0.09509516302823659, -19.33244095627987, 56.69055260068105,
     -65.35303263337234, 26.3124352495832},
};

// The channel level at t in 0..1, rounded and kept within 0..255.
constexpr unsigned char Evaluate(const Polynomial &p, double t)
{
    double value = 0.0;
    // Horner's rule from the highest coefficient down, so value ends as p[0] + p[1]·t + … +
    // p[6]·t^6.
    for (std::size_t k = p.size(); k-- > 0;) value = value * t + p[k];
    const double level = value * 255.0 + 0.5;
    // A fit can stray slightly outside 0..1, and converting a negative or too large double to
    // unsigned char is undefined, which constant evaluation would reject. At t = 0 the magma red
    // constant term gives -0.0021 * 255 + 0.5, about -0.045, clamped to 0.
    return static_cast<unsigned char>(level < 0.0 ? 0.0 : level > 255.0 ? 255.0 : level);
}

constexpr VELMCOLORMAP MakeRampMap(const RampFit &fit)
{
    VELMCOLORMAP map{};
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        map.entry[i] = {Evaluate(fit.red, t), Evaluate(fit.green, t), Evaluate(fit.blue, t), 0};
    }
    return map;
}

} // namespace

// constinit forces every map to be computed at compile time; any step that cannot be evaluated as
// a constant fails the build instead of running at startup.
constinit const VELMCOLORMAP VELMCOLORMAP_CE2K = MakeHeatMap();
constinit const VELMCOLORMAP VELMCOLORMAP_GRAYSCALE =
    MakeGreyMap([](int i) { return kGammaLevels[i]; }, 0);
// Reads the gamma table backwards, so entry 0 is 255 and entry 255 is 0.
constinit const VELMCOLORMAP VELMCOLORMAP_INVGRAYSCALE =
    MakeGreyMap([](int i) { return kGammaLevels[255 - i]; }, 0);
constinit const VELMCOLORMAP VELMCOLORMAP_LINEARGRAYSCALE =
    MakeGreyMap([](int i) { return static_cast<unsigned char>(i); }, 0);
// The only map whose fourth field is 255; every other map here leaves it 0.
constinit const VELMCOLORMAP VELMCOLORMAP_INVLINEARGRAYSCALE =
    MakeGreyMap([](int i) { return static_cast<unsigned char>(255 - i); }, 255);
constinit const VELMCOLORMAP VELMCOLORMAP_MAGMA = MakeRampMap(kMagmaFit);
constinit const VELMCOLORMAP VELMCOLORMAP_VIRIDIS = MakeRampMap(kViridisFit);
