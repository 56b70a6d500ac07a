// FFT processors from start-up to shut-down, spectra of known sines through every window, decibels, the mel
// scale; window shapes and norms, cubic splines through a known polynomial, vector extremes.
#include "outside/signal/dspb.h"
#include "tests/outside/base/base_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lets Proc own a processor, so DSPB_FFTProcDestroy runs at scope exit, including after a failed
// ASSERT.
struct ProcDeleter {
    void operator()(DSPB_FFTPROC *p) const { DSPB_FFTProcDestroy(p); }
};
using Proc = std::unique_ptr<DSPB_FFTPROC, ProcDeleter>;

// amplitude * sin(2 pi cycles n / period + phase) for n = 0 .. count-1.
std::vector<float> sine(int count, double amplitude, double cycles, int period, double phase = 0.3)
{
    // With cycles a whole number and period equal to count, the frame holds exactly that many
    // periods, so its energy sits on bin `cycles`; for example, sine(1024, 0.5, 100, 1024) lands
    // on bin 100.
    std::vector<float> x(count);
    for (int n = 0; n < count; ++n)
        x[n] = float(amplitude * std::sin(2.0 * std::numbers::pi * cycles * n / period + phase));
    return x;
}

// A frame through a window of its length, as decibels of full scale.
std::vector<float> windowed_db(const std::vector<float> &frame, int kind)
{
    const int n = int(frame.size());
    // The window is as long as the frame, so there is no zero padding; db first holds the n / 2 +
    // 1 power bins and is then converted in place.
    std::vector<float> window(n), windowed = frame, db(n / 2 + 1);
    Proc proc(DSPB_FFTProcCreate(n));
    // An empty result on failure makes the caller's size check fail rather than read bins that
    // were never written.
    if (!DSPB_CreateWindow(kind, window.data(), n) || !proc)
        return {};
    DSPB_ApplyWindow(window.data(), windowed.data(), n);
    if (DSPB_FFTProcExecutePSD(proc.get(), windowed.data(), db.data()) != int(db.size()))
        return {};
    // Passing the window's norm factor scales full scale to the window's coherent gain, so a sine
    // reads its own amplitude in dB whatever the window; the 200 dB range keeps the floor far
    // below any bin the tests read.
    DSPB_PSDtoDB(n, db.data(), db.data(), nullptr, DSPB_GetWindowNormFactor(window.data(), n), 200.0);
    return db;
}

}  // namespace

TEST(SignalDspStartup, ProcessorsOutliveTheLastFinalize)
{
    // The setting is made before the first Initialize so it is in force at start-up, and it is
    // deleted at the end so later tests see the default.
    ASSERT_TRUE(BLSETTINGS_ChangeEx(nullptr, "dspb.fftw.prepare_plans=1"));
    ASSERT_EQ(DSPB_Initialize(), 1);
    ASSERT_EQ(DSPB_Initialize(), 1);  // nested
    Proc before(DSPB_FFTProcCreate(1024));
    // Two Initialize calls are matched by two Finalize calls; the third has nothing left to close
    // and must be harmless.
    DSPB_Finalize();
    DSPB_Finalize();
    DSPB_Finalize();  // one too many does nothing
    // `after` is created once every Initialize has been matched, and `before` is used after that,
    // so both must work without the library being initialized.
    Proc after(DSPB_FFTProcCreate(1024));
    ASSERT_TRUE(before && after);

    // 37 whole cycles in 1024 samples; both processors must give the same 513 bins (1024 / 2 + 1),
    // bit for bit.
    const auto x = sine(1024, 0.7, 37, 1024);
    std::vector<float> a(513), b(513);
    ASSERT_EQ(DSPB_FFTProcExecutePSD(before.get(), x.data(), a.data()), 513);
    ASSERT_EQ(DSPB_FFTProcExecutePSD(after.get(), x.data(), b.data()), 513);
    EXPECT_EQ(a, b);
    BLSETTINGS_DeleteEx(nullptr, "dspb.fftw.prepare_plans");
}

TEST(SignalDspFFTProc, RefusesLengthsThatAreNotPowersOfTwoOrAbsurd)
{
    LogCapture log(BLDEBUG_LEVEL_ALL);
    // Length 1 is 2^0 yet is refused, and 6144 = 3 · 2048 is not a power of two;
    // DSPB_MAX_FFT_LENGTH * 2 is logged below as 2097152, so the maximum length is 1048576.
    for (int n : {0, -8, 1, 3, 1000, 6144, DSPB_MAX_FFT_LENGTH * 2, INT32_MIN}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(DSPB_FFTProcCreate(n), nullptr);
    }
    EXPECT_NE(log.text().find("DSPB_FFTProcCreate: FFT length 1000 is not a power of two"), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("DSPB_FFTProcCreate: FFT length 2097152 is out of range"), std::string::npos)
        << log.text();

    float frame[16] = {}, psd[9];
    // A null processor yields 0 bins, and destroying null must do nothing.
    EXPECT_EQ(DSPB_FFTProcExecutePSD(nullptr, frame, psd), 0);
    DSPB_FFTProcDestroy(nullptr);
}

TEST(SignalDspFFTProc, ThreadsCreatingAtOnceGetWorkingProcessors)
{
    // Plan making is serialised; every thread creating a processor of a new length gets a working one.
    std::vector<std::thread> workers;
    // Each thread writes only its own element of bins, and the joins order those writes before the
    // checks; 0 marks a thread that never wrote, and -1 a failed creation.
    std::vector<int> bins(8, 0);
    for (int t = 0; t < 8; ++t) {
        workers.emplace_back([&, t] {
            const int n = 1 << (t + 9);  // 512 .. 65536
            std::vector<float> frame(n, 0.5f), psd(n / 2 + 1);
            Proc proc(DSPB_FFTProcCreate(n));
            bins[t] = proc ? DSPB_FFTProcExecutePSD(proc.get(), frame.data(), psd.data()) : -1;
        });
    }
    for (auto &w : workers)
        w.join();
    // Each length n must yield n / 2 + 1 bins, for example 257 for 512 and 32769 for 65536.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(bins[t], (1 << (t + 9)) / 2 + 1);
}

// A sine on a bin peaks there at its level in every window (amplitude 0.5 is -6.02 dB of full scale).
TEST(SignalDspSpectrum, SinesPeakAtTheirLevelInEveryWindow)
{
    const int n = 1024;
    // 100 whole cycles over 1024 samples sit exactly on bin 100, so the peak stays on that bin
    // whichever window widens it.
    const auto on_bin = sine(n, 0.5, 100, n);
    for (int kind : {DSPB_WINDOW_RECTANGULAR, DSPB_WINDOW_TRIANGULAR, DSPB_WINDOW_HANNING, DSPB_WINDOW_HAMMING,
                     DSPB_WINDOW_BLACKMAN, DSPB_WINDOW_BLACKMAN_HARRIS, DSPB_WINDOW_BLACKMAN_NUTTALL}) {
        SCOPED_TRACE(kind);
        const auto db = windowed_db(on_bin, kind);
        ASSERT_EQ(db.size(), size_t(n / 2 + 1));
        EXPECT_EQ(std::max_element(db.begin(), db.end()) - db.begin(), 100);
        EXPECT_NEAR(db[100], 20.0 * std::log10(0.5), 0.05);
    }
}

TEST(SignalDspSpectrum, DecibelsClampAtBothEndsAndBadArgumentsAreRefused)
{
    // n = 8 has bins 0 .. 4; full scale is norm² in the edge bins 0 and 4, norm² / 4 inside.
    const double norm = 100.0, range = 90.0;
    // With norm 100, full scale is 1e4 at the edges and 2500 inside: 1e4 / 1e4 gives 0 dB; 25 /
    // 2500 gives -20; 0 clamps to -range = -90; 25000 / 2500 = +10 dB clamps to 0; 10 / 1e4 gives
    // -30.
    const float in[5] = {1e4f, 25.0f, 0.0f, 25000.0f, 10.0f}, expected[5] = {0.0f, -20.0f, -90.0f, 0.0f, -30.0f};
    // NaN, a negative value, the tiny 1e-44 and -inf all land on the -90 floor, while +inf clamps
    // to the 0 dB top.
    const float odd[5] = {NAN, -1.0f, INFINITY, 1e-44f, -INFINITY};
    float out[5], out_odd[5];
    ASSERT_EQ(DSPB_PSDtoDB(8, in, out, nullptr, norm, range), 5);
    ASSERT_EQ(DSPB_PSDtoDB(8, odd, out_odd, nullptr, norm, range), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(out[k], expected[k], 1e-4) << k;
        EXPECT_EQ(out_odd[k], k == 2 ? 0.0f : -90.0f) << k;
    }

    const float ones[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    // Filling out with 7 shows that the refused calls below leave out[0] untouched.
    std::fill(out, out + 5, 7.0f);
    // Length 6 is not a power of two.
    EXPECT_EQ(DSPB_PSDtoDB(6, ones, out, nullptr, 1.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, nullptr, out, nullptr, 1.0, 90.0), 0);
    EXPECT_EQ(DSPB_PSDtoDB(8, ones, nullptr, nullptr, 1.0, 90.0), 0);
    // A zero or NaN norm factor is refused, and so is a negative or infinite range.
    for (const auto &[norm_factor, floor] : {std::pair{0.0, 90.0}, {1.0, -5.0}, {NAN, 90.0}, {1.0, INFINITY}})
        EXPECT_EQ(DSPB_PSDtoDB(8, ones, out, nullptr, norm_factor, floor), 0) << norm_factor << " " << floor;
    EXPECT_EQ(out[0], 7.0f);
}

TEST(SignalDspSpectrum, PreEmphasisWeightsMatchFilteringTheSignal)
{
    const int n = 1024;
    const double c = 0.9;
    std::vector<float> weights(n);
    // Each weight is |1 - c·e^(-iω)|² for its bin: (1 - c)² = 0.01 at DC, and (1 + c)² = 3.61 at
    // bin n / 2, where ω = π.
    ASSERT_EQ(DSPB_CreatePreEmphAdjust(weights.data(), n, c), 1);
    EXPECT_NEAR(weights[0], (1 - c) * (1 - c), 1e-6);
    EXPECT_NEAR(weights[n / 2], (1 + c) * (1 + c), 1e-6);

    // A whole number of periods filtered circularly by y[n] = x[n] - c x[n-1]
    // has exactly the weighted spectrum of the original.
    for (int bin : {5, 100, 400}) {
        SCOPED_TRACE(bin);
        const auto x = sine(n, 0.5, bin, n);
        std::vector<float> y(n);
        for (int i = 0; i < n; ++i)
            y[i] = float(x[i] - c * x[(i + n - 1) % n]);
        Proc proc(DSPB_FFTProcCreate(n));
        std::vector<float> px(n / 2 + 1), py(n / 2 + 1);
        ASSERT_TRUE(DSPB_FFTProcExecutePSD(proc.get(), x.data(), px.data()));
        ASSERT_TRUE(DSPB_FFTProcExecutePSD(proc.get(), y.data(), py.data()));
        // The weights go in as the fourth argument, so px becomes x's weighted dB spectrum while
        // py stays unweighted; both use norm n, so only the weights differ.
        DSPB_PSDtoDB(n, px.data(), px.data(), weights.data(), n, 200.0);
        DSPB_PSDtoDB(n, py.data(), py.data(), nullptr, n, 200.0);
        EXPECT_NEAR(px[bin], py[bin], 0.01);
    }

    std::vector<float> flat(n);
    // c = 0 leaves the signal unchanged, so every weight is 1.
    ASSERT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), n, 0.0), 1);
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](float w) { return w == 1.0f; }));
    // Length 1000 is not a power of two, and a NaN coefficient is refused.
    EXPECT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), 1000, 0.9), 0);
    EXPECT_EQ(DSPB_CreatePreEmphAdjust(flat.data(), n, NAN), 0);
}

TEST(SignalDspSpectrum, MelsHaveThePublishedValuesAndTheWayBackInverts)
{
    // The pairs fit 2595 · log10(1 + f / 700): 1000 Hz gives 2595 · log10(2.4286) ≈ 999.985, and
    // -1000 Hz mirrors to the negative value.
    for (const auto &[hz, mels] : {std::pair{0.0, 0.0}, {1000.0, 999.985}, {22050.0, 3923.337}, {-1000.0, -999.985}}) {
        EXPECT_NEAR(DSPBUTIL_Freq2Mels(hz), mels, 1e-3) << hz;
        EXPECT_NEAR(DSPBUTIL_Mels2Freq(mels), hz, 0.01) << hz;
    }
}

TEST(SignalDspWindows, ShortWindowsHaveTheirTextbookValuesAndTheCoherentSum)
{
    const struct {
        int kind;
        double a0;
        std::vector<float> w;
    } cases[] = {{DSPB_WINDOW_RECTANGULAR, 1.0, {1.0f, 1.0f, 1.0f, 1.0f}},
                 {DSPB_WINDOW_TRIANGULAR, 0.5, {0.0f, 0.5f, 1.0f, 0.5f}},
                 {DSPB_WINDOW_HANNING, 0.5, {0.0f, 0.5f, 1.0f, 0.5f}},
                 {DSPB_WINDOW_HAMMING, 0.54, {0.08f, 0.54f, 1.0f, 0.54f}},
                 {DSPB_WINDOW_BLACKMAN, 0.42, {0.0f, 0.34f, 1.0f, 0.34f}},
                 {DSPB_WINDOW_BLACKMAN_HARRIS, 0.35875, {}},
                 {DSPB_WINDOW_BLACKMAN_NUTTALL, 0.3635819, {}}};
    std::vector<float> w(256);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // The length-4 values are periodic windows, peaking at 1 on index 2 = n / 2; for example,
        // Hamming 0.54 - 0.46·cos(2πi / 4) gives 0.08, 0.54, 1, 0.54. Blackman-Harris and
        // Blackman-Nuttall have no length-4 values listed, so only their sums are checked.
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 4), 1);
        for (size_t i = 0; i < c.w.size(); ++i) EXPECT_NEAR(w[i], c.w[i], 1e-6) << i;
        ASSERT_EQ(DSPB_CreateWindow(c.kind, w.data(), 256), 1);
        // The coherent sum of these cosine-sum windows equals a0 · N, for example 0.5 · 256 = 128
        // for Hanning and 256 for rectangular.
        EXPECT_NEAR(DSPB_GetWindowNormFactor(w.data(), 256), c.a0 * 256, 1e-4);
    }
    float one;
    // A one-sample Hanning window is 1, not 0, so its norm factor is 1.
    ASSERT_EQ(DSPB_CreateWindow(DSPB_WINDOW_HANNING, &one, 1), 1);
    EXPECT_EQ(DSPB_GetWindowNormFactor(&one, 1), 1.0);
}

TEST(SignalDspWindows, ApplyMultipliesOnlyTheWindowLengthAndBadArgumentsAreRefused)
{
    float w[4] = {0.0f, 0.5f, 1.0f, 0.25f};
    float frame[6] = {2, 2, 2, 2, 2, 2};
    // Only the first 4 of the 6 samples are multiplied: 2 · {0, 0.5, 1, 0.25} = {0, 1, 2, 0.5},
    // and samples 4 and 5 stay at 2.
    ASSERT_EQ(DSPB_ApplyWindow(w, frame, 4), 1);
    EXPECT_EQ(std::vector<float>(frame, frame + 6), std::vector<float>({0, 1, 2, 0.5f, 2, 2}));

    // Filling w with 9 shows that the refused CreateWindow calls write nothing into it.
    std::fill(w, w + 4, 9.0f);
    // Kind 2 is the unused one.
    for (const auto &[kind, n] : {std::pair{2, 4}, {8, 4}, {-1, 4}, {DSPB_WINDOW_HANNING, 0}, {DSPB_WINDOW_HANNING, -4},
                                  {DSPB_WINDOW_HANNING, DSPB_MAX_WINDOW_LENGTH + 1}})
        EXPECT_EQ(DSPB_CreateWindow(kind, w, n), 0) << kind << " " << n;
    EXPECT_EQ(std::vector<float>(w, w + 4), std::vector<float>(4, 9.0f));
    // A zero-length apply returns 0, and a negative-length norm factor returns 0.0.
    EXPECT_EQ(DSPB_ApplyWindow(w, w, 0), 0);
    EXPECT_EQ(DSPB_GetWindowNormFactor(w, -1), 0.0);
}

TEST(SignalDspSpline, QuadraticIsReproducedAndGoesOnStraightBeyondTheEnds)
{
    // Unevenly spaced knots, as the columns of zoomed samples can be.
    const std::vector<float> x = {-2.0f, -1.5f, -0.25f, 0.0f, 0.6f, 1.0f, 1.8f, 2.5f, 3.0f};
    // d2 is pre-filled with 99, so any second derivative left unwritten would spoil the values
    // below.
    std::vector<float> y, d2(x.size(), 99.0f);
    for (float k : x) y.push_back(k * k);
    // The end values 2.0 and 2.0 equal the second derivative of x² everywhere, which lets the
    // spline reproduce x² exactly, so at(0.3) must give 0.09.
    ASSERT_EQ(DSPBSPLINE_Estimate(x.data(), y.data(), 9, 2.0, 2.0, d2.data()), 1);
    auto at = [&](double t) { return DSPBSPLINE_Interpolate(x.data(), y.data(), d2.data(), 9, t); };
    EXPECT_NEAR(at(0.3), 0.09, 1e-4);
    // Beyond the ends the curve goes on straight: x^2 has slope 6 at 3 and -4 at -2.
    EXPECT_NEAR(at(4.0), 9.0 + 6.0, 1e-4);
    // At -3: 4 + (-4) · (-3 + 2) = 8.
    EXPECT_NEAR(at(-3.0), 4.0 + 4.0, 1e-4);
}

TEST(SignalDspSpline, OnePointAndBadPoints)
{
    const float x1[] = {4.0f}, y1[] = {-3.0f};
    float d1[1] = {7.0f};
    // With one knot the curve is the constant y, so any x, here 100, gives -3.
    ASSERT_EQ(DSPBSPLINE_Estimate(x1, y1, 1, 0, 0, d1), 1);
    EXPECT_EQ(DSPBSPLINE_Interpolate(x1, y1, d1, 1, 100.0), -3.0f);

    const float x[] = {0.0f, 1.0f, 1.0f, 2.0f}, y[] = {0, 1, 2, 3};
    float d2[4] = {5, 5, 5, 5};
    const float down[] = {3.0f, 2.0f, 1.0f, 0.0f}, holes[] = {0.0f, NAN, 2.0f, 3.0f};
    // Repeated, falling and missing knots, and a missing value.
    for (const auto &[xs, ys] : {std::pair{x, y}, {down, y}, {holes, y}, {y, holes}})
        EXPECT_EQ(DSPBSPLINE_Estimate(xs, ys, 4, 0, 0, d2), 0);
    // A NaN end condition is refused, and so is n = 0; d2 still holding 5 afterwards shows that no
    // refused call wrote to it.
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 4, NAN, 0, d2), 0);
    EXPECT_EQ(DSPBSPLINE_Estimate(y, y, 0, 0, 0, d2), 0);
    EXPECT_EQ(std::vector<float>(d2, d2 + 4), std::vector<float>(4, 5.0f));

    ASSERT_EQ(DSPBSPLINE_Estimate(y, y, 4, 0, 0, d2), 1);
    // With no knots the result is 0, and a NaN position gives NaN rather than an end value.
    EXPECT_EQ(DSPBSPLINE_Interpolate(y, y, d2, 0, 1.0), 0.0f);
    EXPECT_TRUE(std::isnan(DSPBSPLINE_Interpolate(y, y, d2, 4, NAN)));
}

// Extremes over exactly the given length skip NaNs; nothing to compare gives zero.
TEST(SignalDspVector, ExtremesSkipNaNsAndNothingGivesZero)
{
    // nans[0] is NaN, so with n = 1 no number remains and both extremes are 0; over all 5 entries
    // the NaNs are skipped, leaving -2 and 4.
    const float v[] = {0.5f, -3.25f, 7.0f, 2.0f, -1.0f}, nans[] = {NAN, 4.0f, NAN, -2.0f, NAN};
    const struct {
        const float *v;
        int n;
        float min, max;
    } cases[] = {{v, 5, -3.25f, 7.0f}, {v, 1, 0.5f, 0.5f},       {v + 3, 2, -1.0f, 2.0f}, {v, 2, -3.25f, 0.5f},
                 {nans, 5, -2.0f, 4.0f}, {nans, 1, 0.0f, 0.0f}, {nullptr, 3, 0.0f, 0.0f}, {v, 0, 0.0f, 0.0f},
                 {v, -1, 0.0f, 0.0f}};
    for (const auto &c : cases) {
        // v + 3 with n = 2 covers only {2, -1}, and v with n = 2 only {0.5, -3.25}, so the
        // extremes come from exactly n entries.
        EXPECT_EQ(FVectorMin(c.v, c.n), c.min) << c.n;
        EXPECT_EQ(FVectorMax(c.v, c.n), c.max) << c.n;
    }
}
