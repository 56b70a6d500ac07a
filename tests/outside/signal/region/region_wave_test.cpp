// Cue points and labelled ranges inside WAV files, written here by hand
// chunk by chunk, and rewritten without touching the audio.
#include <sndfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

using velmtest::le;

std::string chunk(const std::string &id, const std::string &body)
{
    return id + le(uint32_t(body.size())) + body + (body.size() & 1 ? std::string(1, '\0') : "");
}

std::string text_entry(const std::string &id, uint32_t cue, const std::string &text)
{
    return chunk(id, le(cue) + text + '\0');
}

// One second of a 440 Hz sine, 16-bit mono at 8000 Hz.
std::string audio_chunks()
{
    std::string data;
    for (int i = 0; i < 8000; ++i) data += le(uint16_t(int16_t(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 8000.0)))), 2);
    return chunk("fmt ", le(1, 2) + le(1, 2) + le(8000) + le(16000) + le(2, 2) + le(16, 2)) + chunk("data", data);
}

std::string cue_chunk(const std::vector<std::pair<uint32_t, uint32_t>> &points, uint32_t claimed)
{
    std::string body = le(claimed);
    for (const auto &[id, offset] : points) body += le(id) + le(offset) + "data" + std::string(8, '\0') + le(offset);
    return chunk("cue ", body);
}

std::string ltxt(uint32_t cue, uint32_t length, const std::string &text)
{
    return chunk("ltxt", le(cue) + le(length) + "rgn " + std::string(8, '\0') + text);
}

std::string riff(const std::string &chunks) { return "RIFF" + le(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

std::vector<short> samples_of(const std::string &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<short> out(size_t(info.frames * info.channels));
    sf_readf_short(f, out.data(), info.frames);
    sf_close(f);
    return out;
}

class WaveCues : public RegionFileTest {
protected:
    std::string path = dir.file("take.wav");

    void SetUp() override { host.frames = 8000; }

    // Cue 1: a point at 0.25 s labelled "start"; cue 2: a range from 0.5 s lasting 0.125 s with a label and a note.
    std::string marked_file() const
    {
        const std::string adtl = "adtl" + text_entry("labl", 1, "start") +
                                 text_entry("labl", 2, "range") + ltxt(2, 1000, "") +
                                 text_entry("note", 2, "a note");
        const std::string info = chunk("LIST", "INFO" + chunk("INAM", std::string("Take one", 9)));
        return riff(audio_chunks() + info + cue_chunk({{1, 2000}, {2, 4000}}, 2) + chunk("LIST", adtl));
    }
};

TEST_F(WaveCues, ReadsPointsAndRangesAndRewritesThroughALinkKeepingTheAudioAndChunks)
{
    write_bytes(path, marked_file());
    ASSERT_EQ(velmsig::read_region_file(set, path.c_str(), "AUTO", &problems), AUDIO_ERROR_NONE);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(cues_of(set), Cues({{2000, 2000, "start"}, {4000, 5000, "range"}}));
    EXPECT_EQ(AUDIOREGION_GetComment(set.track_regions(-1)[0]), nullptr);
    EXPECT_STREQ(AUDIOREGION_GetComment(set.track_regions(-1)[1]), "a note");

    // Regions saved through a symbolic link land in the file it points at; the link stays a link.
    // The old cues are gone, the other chunks and the audio stay.
    const std::string link = dir.file("link.wav");
    ASSERT_EQ(symlink("take.wav", link.c_str()), 0);

    set.delete_all();
    set.add(0.1, 0.1, 0, 0, "through the link", nullptr);
    ASSERT_EQ(velmsig::write_region_file(set, link.c_str(), nullptr), AUDIO_ERROR_NONE);

    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string bytes = read_bytes(path);
    EXPECT_TRUE(bytes.find("through the link") != std::string::npos && bytes.find("Take one") != std::string::npos);
    EXPECT_EQ(bytes.find("start"), std::string::npos);
    EXPECT_EQ(samples_of(path).size(), 8000u);
    EXPECT_EQ(dir.entries().size(), 2u);
}

// A recording whose RIFF size was never updated from its header-only start
// still plays; adding cues to it keeps all of its audio.
TEST_F(WaveCues, AStaleRiffSizeDoesNotCutTheAudioAFileTooBigIsLeftAloneAndDamagedFilesAreRefused)
{
    std::string bytes = riff(audio_chunks());
    bytes.replace(4, 4, std::string("\x24\0\0\0", 4));   // 36: the header chunks only
    write_bytes(path, bytes);
    const std::vector<short> before = samples_of(path);
    ASSERT_EQ(before.size(), 8000u);

    set.add(0.5, 0.5, 0, 0, "kept", nullptr);
    ASSERT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_NONE);
    EXPECT_EQ(samples_of(path), before);
    EXPECT_NE(read_bytes(path).find("kept"), std::string::npos);

    // Past 4 GB a RIFF file's 32-bit sizes have wrapped: cues cannot be written into it, and
    // the refusal leaves the file as it was (sparse here).
    write_bytes(path, marked_file());
    const off_t big = off_t(1) << 32 | 4096;
    ASSERT_EQ(truncate(path.c_str(), big), 0);
    set.add(0.5, 0.5, 0, 0, "refused", nullptr);
    EXPECT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_WRITE);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, big);
    EXPECT_EQ(dir.entries().size(), 1u);

    set.delete_all();
    const struct {
        std::string bytes;
        int error;
    } refused[] = {{"RIFX....WAVE", AUDIO_ERROR_UNSUPPORTED_FORMAT}, {"RIF", AUDIO_ERROR_UNSUPPORTED_FORMAT}};
    for (const auto &r : refused) {
        write_bytes(path, r.bytes);
        problems.clear();
        EXPECT_EQ(velmsig::read_region_file(set, path.c_str(), "WAVE", &problems), r.error) << r.bytes.size();
        EXPECT_TRUE(set.track_regions(-1).empty());
    }
    const std::string text = dir.file("plain.txt");
    write_bytes(text, "1\t2\tx\n");
    EXPECT_EQ(velmsig::write_region_file(set, text.c_str(), "WAVE"), AUDIO_ERROR_UNSUPPORTED_FORMAT);
    EXPECT_EQ(read_bytes(text), "1\t2\tx\n");
    EXPECT_EQ(velmsig::write_region_file(set, dir.file("missing.wav").c_str(), nullptr), AUDIO_ERROR_FILE_NOT_FOUND);
}

}  // namespace
