// Spectra of known sines through every window, decibels and the mel scale.
#include "spectrum_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using dsptest::sine;
using dsptest::windowed_db;

namespace {

// name only labels failures through SCOPED_TRACE; kind picks the window.
struct WindowCase {
    int kind;
    const char *name;
};

const WindowCase kWindows[] = {
    {DSPB_WINDOW_RECTANGULAR, "rectangular"},         {DSPB_WINDOW_TRIANGULAR, "triangular"},
    {DSPB_WINDOW_HANNING, "hanning"},                 {DSPB_WINDOW_HAMMING, "hamming"},
    {DSPB_WINDOW_BLACKMAN, "blackman"},               {DSPB_WINDOW_BLACKMAN_HARRIS, "blackman-harris"},
    {DSPB_WINDOW_BLACKMAN_NUTTALL, "blackman-nuttall"},
};

// Index of the largest bin; on a tie, max_element returns the first one.
int peak_bin(const std::vector<float> &db)
{
    return int(std::max_element(db.begin(), db.end()) - db.begin());
}

}  // namespace

// A sine on a bin peaks there at its level in every window (amplitude 0.5 is
// -6.02 dB of full scale).
TEST(SignalDspSpectrum, SinesPeakAtTheirLevelInEveryWindow)
{
    const int n = 1024;
    // 100 whole cycles in 1024 samples put all the energy on bin 100.
    const auto on_bin = sine(n, 0.5, 100, n);
    for (const auto &w : kWindows) {
        SCOPED_TRACE(w.name);
        // The window and the FFT are both n long, so there is no zero padding.
        const auto db = windowed_db(on_bin, w.kind, n, n);
        ASSERT_EQ(db.size(), size_t(n / 2 + 1));
        EXPECT_EQ(peak_bin(db), 100);
        EXPECT_NEAR(db[100], 20.0 * std::log10(0.5), 0.05);
    }
}

TEST(SignalDspSpectrum, DecibelsClampAtBothEndsAndBadArgumentsAreRefused)
{
    // n = 8 has bins 0 .. 4; full scale is norm² in the edge bins 0 and 4, norm² / 4 inside.
    const double norm = 100.0, range = 90.0;
    // With norm 100, full scale is 1e4 at the edges and 2500 inside: 25 / 2500 gives -20 dB, 0
    // clamps to -90, 25000 / 2500 = +10 dB clamps to 0, and 10 / 1e4 gives -30.
    const float in[5] = {1e4f, 25.0f, 0.0f, 25000.0f, 10.0f}, expected[5] = {0.0f, -20.0f, -90.0f, 0.0f, -30.0f};
    // NaN, negative, tiny and -inf inputs reach the -90 floor; +inf clamps to 0 dB.
    const float odd[5] = {NAN, -1.0f, INFINITY, 1e-44f, -INFINITY};
    float out[5], out_odd[5];
    ASSERT_EQ(DSPB_PSDtoDB(8, in, out, nullptr, norm, range), 5);
    ASSERT_EQ(DSPB_PSDtoDB(8, odd, out_odd, nullptr, norm, range), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-4) << k;
        EXPECT_EQ(out_odd[k], k == 2 ? 0.0f : -90.0f) << k;
    }

    // Bad arguments are refused.
    const float ones[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // Filling out with 7 shows that none of the refused calls below writes out[0].
    std::fill(out, out + 5, 7.0f);
    // 6 is not a power of two.
    EXPECT_EQ(DSPB_PSDtoDB(6, ones, out, nullptr, 1.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, nullptr, out, nullptr, 1.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, nullptr, nullptr, 1.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, out, nullptr, 0.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, out, nullptr, 1.0, -5.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, out, nullptr, NAN, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, out, nullptr, 1.0, INFINITY), 0);
    EXPECT_EQ(out[0], 7.0f);
}

TEST(SignalDspSpectrum, PreEmphasisWeightsMatchFilteringTheSignal)
{
    const int n = 1024;
    const double c = 0.9;
    std::vector<float> weights(n);
    ASSERT_EQ(DSPB_CreatePreEmphAdjust(weights.data(), n, c), 1);
    EXPECT_NEAR(weights[0], (1 - c) * (1 - c), 1e-6);
    EXPECT_NEAR(weights[n / 2], (1 + c) * (1 + c), 1e-6);
    // The response depends on cos ω, which is symmetric about n / 2, so bins 100 and n - 100 get
    // the same weight.
    EXPECT_NEAR(weights[100], weights[n - 100], 1e-6);

    // A whole number of periods filtered circularly by y[n] = x[n] - c x[n-1]
    // has exactly the weighted spectrum of the original.
    for (int bin : {5, 100, 400}) {
        SCOPED_TRACE(bin);
        const auto x = sine(n, 0.5, bin, n);
        std::vector<float> y(n);
        for (int i = 0; i < n; ++i)
            y[i] = float(x[i] - c * x[(i + n - 1) % n]);
        dsptest::Proc proc(DSPB_FFTProcCreate(n));
        std::vector<float> px(n / 2 + 1), py(n / 2 + 1);
        ASSERT_TRUE(DSPB_FFTProcExecutePSD(proc.get(), x.data(), px.data()));
        ASSERT_TRUE(DSPB_FFTProcExecutePSD(proc.get(), y.data(), py.data()));
        // Only px is weighted; both calls use norm n, so any mismatch comes from the weights
        // alone.
        DSPB_PSDtoDB(n, px.data(), px.data(), weights.data(), n, 200.0);
        DSPB_PSDtoDB(n, py.data(), py.data(), nullptr, n, 200.0);
        EXPECT_NEAR(px[bin], py[bin], 0.01);
    }

    std::vector<float> flat(n);
    ASSERT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), n, 0.0), 1);
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](float w) { return w == 1.0f; }));
    EXPECT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), 1000, 0.9), 0);
    // A null output buffer is refused, and so is a NaN coefficient.
    EXPECT_EQ(DSPB_CreatePreEmphAdjust(nullptr, n, 0.9), 0);
    EXPECT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), n, NAN), 0);
}

TEST(SignalDspSpectrum, MelsHaveThePublishedValuesAndTheWayBackInverts)
{
    for (const auto &[hz, mels] : {std::pair{0.0, 0.0}, {1000.0, 999.985}, {22050.0, 3923.337}, {-1000.0, -999.985}}) {
        EXPECT_NEAR(DSPBUTIL_Freq2Mels(hz), mels, 1e-3) << hz;
        EXPECT_NEAR(DSPBUTIL_Mels2Freq(mels), hz, 0.01) << hz;
    }
}
