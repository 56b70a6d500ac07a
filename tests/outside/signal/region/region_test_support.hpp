// A stand-in for the signal that holds a region set, scratch files, and a fixture for the region file tests.
#ifndef REGION_TEST_SUPPORT_HPP
#define REGION_TEST_SUPPORT_HPP

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "outside/signal/region/region_files.hpp"
#include "outside/signal/region/region_internal.hpp"
#include "tests/outside/signal/file/file_helpers.hpp"

using velmsig::Region;
using velmsig::RegionSet;

struct TestHost : velmsig::RegionHost {
    int rate = 8000;
    int64_t frames = 80000;   // ten seconds
    std::map<std::string, int> tracks{{"default", 0}};
    std::vector<std::pair<std::string, std::string>> labels;
    int changes = 0;

    AUDIOSIGNAL *region_signal() override { return reinterpret_cast<AUDIOSIGNAL *>(this); }
    int region_sample_rate() const override { return rate; }
    int64_t region_frames() const override { return frames; }
    int region_request(uint32_t code, void *data1, void *data2) override
    {
        const std::string name = static_cast<const char *>(data1);
        if (code == 0x10025) {
            auto it = tracks.find(name);
            if (it == tracks.end()) {
                if (tracks.size() >= 8) return 0;
                it = tracks.emplace(name, int(tracks.size())).first;
            }
            *static_cast<int32_t *>(data2) = it->second;
            return 1;
        }
        if (code == 0x10026) {
            labels.emplace_back(name, static_cast<const char *>(data2));
            return 1;
        }
        return 0;
    }
    void regions_changed() override { ++changes; }
};

inline std::pair<int64_t, int64_t> span(const AUDIOREGION *r)
{
    return {AUDIOREGION_BeginSample(r), AUDIOREGION_EndSample(r)};
}

using Span = std::pair<int64_t, int64_t>;
using Cues = std::vector<std::tuple<int64_t, int64_t, std::string>>;

// Each live region of a set as begin and end sample and label.
inline Cues cues_of(const velmsig::RegionSet &set)
{
    Cues out;
    for (const velmsig::Region *r : set.track_regions(-1)) {
        const char *label = AUDIOREGION_GetLabel(r);
        out.emplace_back(span(r).first, span(r).second, label ? label : "");
    }
    return out;
}

// Scratch folders and files come from the file tests' helpers.
using ScratchDir = velmtest::TempDir;
inline void write_bytes(const std::string &path, const std::string &bytes) { velmtest::write_text(path, bytes); }
inline std::string read_bytes(const std::string &path) { return velmtest::slurp(path); }

// A region set on the stand-in (8000 Hz, ten seconds) and a scratch folder.
class RegionFileTest : public ::testing::Test {
protected:
    TestHost host;
    RegionSet set{&host};
    ScratchDir dir;
    std::vector<std::string> problems;
};

#endif  // REGION_TEST_SUPPORT_HPP
