/*
 * Support code for the file tests. A TempDir gives each test its own folder, which mkdtemp creates
 * and the destructor deletes with its contents. Files in it are made either through libsndfile
 * from test_signal's ramps or byte by byte with le and wave_header, then read back whole by slurp.
 * write_text stores bytes exactly as given, which lets tests plant damaged files.
 */
#include "tests/outside/signal/file/file_helpers.hpp"

#include <sndfile.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmtest {

TempDir::TempDir() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/velm-file-test-XXXXXX";
    // mkdtemp replaces the six X in place, and on failure path_ stays empty.
    path_ = mkdtemp(templ.data()) ? templ : std::string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may leave the folder read-only.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
}

std::vector<float> test_signal(int channels, int64_t frames) {
    std::vector<float> s(static_cast<size_t>(channels * frames));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] = static_cast<float>((i * 37 + c * 1000) % 2001 - 1000) * 16 / 32768.0f;
    return s;
}

bool write_sndfile(const std::string &path, int sf_format, int rate, int channels, const std::vector<float> &samples) {
    SF_INFO info{0, rate, channels, sf_format, 0, 0};
    SNDFILE *f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    // sf_close runs even after a short write, and both must succeed.
    return sf_close(f) == 0 && ok;
}

int run(const std::string &command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    // Returns -1 when the shell did not exit normally, for example when a signal ended it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string le(uint64_t v, int n) {
    std::string out;
    // Low byte first, with each shift bringing the next byte into the char.
    for (int i = 0; i < n; ++i) out += static_cast<char>(v >> (8 * i));
    return out;
}

std::string wave_header(uint16_t channels, uint32_t rate, uint16_t bits, uint64_t data_bytes) {
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    // The RIFF size 36 + data is the 44-byte header minus its first 8 bytes. For example, 2
    // channels at 16 bits give a block of 4 and a byte rate of 176400 at 44100 Hz.
    return "RIFF" + le(36 + data_bytes) + "WAVEfmt " + le(16) + le(1, 2) + le(channels, 2) + le(rate) +
           le(rate * block) + le(block, 2) + le(bits, 2) + "data" + le(data_bytes);
}

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace velmtest
