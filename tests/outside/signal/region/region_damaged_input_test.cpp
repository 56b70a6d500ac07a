// Damaged region files: whatever the bytes, reading ends with an answer and
// leaves only regions that lie inside the signal.
#include <random>

#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// A valid file of each format, written from one set of regions.
std::vector<std::pair<std::string, std::string>> valid_files(const ScratchDir &dir)
{
    // With 8000 frames the signal ends at 1.0 in the bounds checked below.
    TestHost host;
    host.frames = 8000;
    RegionSet set(&host);
    set.track_number("words");
    // set.add takes a begin and an end: a spans 0.1 to 0.4, b lies inside it from 0.2 to 0.3, and
    // the third region is a point at 0.6.
    Region *a = set.add(0.1, 0.4, 0, 0, "first", "a comment");
    Region *b = set.add(0.2, 0.3, 1, AUDIOREGION_FLAG_SELECTED, "inner", nullptr);
    set.set_parent(b, a);
    set.add(0.6, 0.6, 1, 0, "point", nullptr);

    // A WAV file to carry cues: a format chunk and a little silence.
    const std::string wav = dir.file("seed.wav");
    // The explicit length keeps the embedded NUL bytes in the string.
    const std::string fmt("\x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0", 20);
    write_bytes(wav, std::string("RIFF\x64\0\0\0WAVEfmt ", 16) + fmt + "data" + std::string("\x40\0\0\0", 4) +
                         std::string(64, '\0'));

    std::vector<std::pair<std::string, std::string>> files;
    for (const char *format : {"LABELS", "VRGN", "WAVE"}) {
        // The WAVE cues go into the seed WAV file; the text formats share one path, which is read
        // back straight after each write.
        const std::string path = std::string(format) == "WAVE" ? wav : dir.file("seed");
        EXPECT_EQ(velmsig::write_region_file(set, path.c_str(), format), AUDIO_ERROR_NONE);
        files.emplace_back(format, read_bytes(path));
    }
    return files;
}

std::string damage(std::string bytes, std::mt19937 &random)
{
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    // Between 1 and 8 edits per file.
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const size_t at = random() % bytes.size();
        switch (kind(random)) {
        case 0: bytes[at] = char(byte(random)); break;
        // Truncation at 0 empties the file, which ends the edits early.
        case 1: bytes.resize(at); break;
        case 2: bytes.insert(at, 1, char(byte(random))); break;
        // The index runs 0 to 7, over the eight characters of the literal (tab, line break,
        // backslash, NUL, minus, digit, 'e', point) and never its terminator.
        default: bytes[at] = "\t\n\\\0-9e."[random() % 8]; break;
        }
    }
    return bytes;
}

TEST(DamagedRegionFiles, ReadingNeverLeavesRegionsOutsideTheSignal)
{
    ScratchDir dir;
    // A fixed seed damages the files the same way on every run, so a failing round can be
    // replayed.
    std::mt19937 random(20261206);
    const std::string path = dir.file("damaged");
    for (const auto &[format, bytes] : valid_files(dir)) {
        int with_regions = 0, with_problems = 0;
        for (int round = 0; round < 300; ++round) {
            write_bytes(path, damage(bytes, random));
            TestHost host;
            host.frames = 8000;
            RegionSet set(&host);
            std::vector<std::string> problems;
            const int error = velmsig::read_region_file(set, path.c_str(), format.c_str(), &problems);
            // A read that fails must leave no regions behind.
            if (error) { EXPECT_EQ(set.size(), 0u) << format << " round " << round; }
            with_regions += set.size() > 0;
            with_problems += !problems.empty() || error;
            // Each region left must start at 0 or later, have no negative length, end by 1.0 and
            // lie inside its parent, with 1e-12 allowed for rounding.
            for (const Region *r : set.select({})) {
                ASSERT_GE(r->begin, 0.0) << format << " round " << round;
                ASSERT_GE(r->length, 0.0) << format << " round " << round;
                ASSERT_LE(r->begin + r->length, 1.0 + 1e-12) << format << " round " << round;
                if (r->parent) {
                    ASSERT_GE(r->begin, r->parent->begin);
                    ASSERT_LE(r->begin + r->length, r->parent->begin + r->parent->length + 1e-12);
                }
            }
        }
        // The damage both spares files and breaks them.
        EXPECT_GT(with_regions, 0) << format;
        // Both counts above zero show that some damage is read past and some is caught.
        EXPECT_GT(with_problems, 0) << format;
    }
}

}  // namespace
