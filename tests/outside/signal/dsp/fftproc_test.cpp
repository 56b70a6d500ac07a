// FFT processors: energy, refused lengths and creation from many threads.
#include "spectrum_helpers.hpp"

#include "tests/outside/base/base_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>

using dsptest::Proc;

namespace {

// Uniform samples in [-1, 1) from a fixed-seed mt19937, so every run tests the same frames.
std::vector<float> noise(int count, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    std::vector<float> x(count);
    for (auto &v : x) v = dist(gen);
    return x;
}

}  // namespace

TEST(SignalDspFFTProc, PowerSpectrumKeepsTheFrameEnergy)
{
    // n = 2 has only bins 0 and 1, so the inner-bin loop below does nothing for it.
    for (int n : {2, 64, 4096}) {
        SCOPED_TRACE(n);
        // Seed 7 + n gives each length its own frame.
        const auto x = noise(n, 7u + n);
        Proc proc(DSPB_FFTProcCreate(n));
        ASSERT_TRUE(proc);
        std::vector<float> psd(n / 2 + 1);
        ASSERT_EQ(DSPB_FFTProcExecutePSD(proc.get(), x.data(), psd.data()), n / 2 + 1);
        // Parseval over the one-sided spectrum: inner bins stand for two.
        double spectral = psd.front() + psd.back(), temporal = 0.0;
        // For n = 64, bins 0 and 32 count once and bins 1 .. 31 count twice; by Parseval, the
        // summed bin powers divided by n must equal Σx² to within 1e-5 of it.
        for (int k = 1; k < n / 2; ++k) spectral += 2.0 * psd[k];
        for (float v : x) temporal += double(v) * v;
        EXPECT_NEAR(spectral / n, temporal, temporal * 1e-5);
    }

}

TEST(SignalDspFFTProc, RefusesLengthsThatAreNotPowersOfTwoOrAbsurd)
{
    LogCapture log(BLDEBUG_LEVEL_ALL);
    for (int n : {0, -8, 1, 3, 1000, 6144, DSPB_MAX_FFT_LENGTH * 2, INT32_MIN}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(DSPB_FFTProcCreate(n), nullptr);
    }
    EXPECT_NE(log.text().find("DSPB_FFTProcCreate: FFT length 1000 is not a power of two"), std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("DSPB_FFTProcCreate: FFT length 2097152 is out of range"), std::string::npos)
        << log.text();

    // A valid 16-point processor isolates each null buffer: a null frame or a null output yields 0
    // bins.
    Proc proc(DSPB_FFTProcCreate(16));
    float frame[16] = {}, psd[9];
    EXPECT_EQ(DSPB_FFTProcExecutePSD(nullptr, frame, psd), 0);
    EXPECT_EQ(DSPB_FFTProcExecutePSD(proc.get(), nullptr, psd), 0);
    EXPECT_EQ(DSPB_FFTProcExecutePSD(proc.get(), frame, nullptr), 0);
    DSPB_FFTProcDestroy(nullptr);
}

TEST(SignalDspFFTProc, ThreadsCreatingAtOnceGetWorkingProcessors)
{
    // Plan making is serialised; every thread creating a processor of a new length gets a working one.
    std::vector<std::thread> workers;
    // Each thread writes only bins[t], and the joins order those writes before the checks; -1
    // marks a failed creation, and a zero left over marks a thread that never wrote.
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
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(bins[t], (1 << (t + 9)) / 2 + 1);
}
