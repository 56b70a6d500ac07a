// The library's own region format keeps everything and reads back losslessly.
#include "tests/outside/signal/region/region_test_support.hpp"

namespace {

// read_into writes text over the same scratch file in.vrgn on each call, reads it into target, and
// adds any skipped-line messages to problems.
class OwnFiles : public RegionFileTest {
protected:
    int read_into(RegionSet &target, const std::string &text, const char *format = "AUTO")
    {
        write_bytes(dir.file("in.vrgn"), text);
        return velmsig::read_region_file(target, dir.file("in.vrgn").c_str(), format, &problems);
    }
};

TEST_F(OwnFiles, EverythingComesBackBadLinesAreSkippedTrackLabelsAnnounced)
{
    // TestHost numbers a new name by its count of known tracks, and it knows only default as 0, so
    // words and phones get 1 and 2.
    const int words = set.track_number("words"), phones = set.track_number("phones");
    ASSERT_EQ(std::make_pair(words, phones), std::make_pair(1, 2));
    // A begin of 1/3 s checks that times survive exactly. The comment holds a tab, a newline, a
    // backslash and the two characters backslash-N, all of which must come back unchanged.
    Region *sentence = set.add(1.0 / 3.0, 7.1, 0, AUDIOREGION_FLAG_READONLY, "sentence",
                               "tab\there, line\nbreak, back\\slash and \\N");
    Region *word = set.add(1.0 / 3.0, 2.0, words, AUDIOREGION_FLAG_HIDETEXT, "", nullptr);
    // A null label, an empty label, and a comment that is literally backslash-N must each read
    // back as they were written.
    Region *phone = set.add(0.5, 1.0, phones, AUDIOREGION_FLAG_SELECTED, nullptr, "\\N");
    set.add(8.0, 8.0, 5, 0, "point on an unnamed track", nullptr);
    ASSERT_TRUE(AUDIOREGION_SetParent(word, sentence));
    ASSERT_TRUE(AUDIOREGION_SetParent(phone, word));

    const std::string path = dir.file("all.vrgn");
    ASSERT_EQ(velmsig::write_region_file(set, path.c_str(), nullptr), AUDIO_ERROR_NONE);

    // Another document knows the tracks under other numbers.
    TestHost other_host;
    // This host knows phones as 1 but does not know words, so reading matches tracks by name and
    // gives words the next free number, 2.
    other_host.tracks = {{"default", 0}, {"phones", 1}};
    RegionSet other(&other_host);
    ASSERT_EQ(velmsig::read_region_file(other, path.c_str(), "VRGN", &problems), AUDIO_ERROR_NONE);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(other_host.tracks["words"], 2);

    const auto on_phones = other.track_regions(1);
    ASSERT_EQ(on_phones.size(), 1u);
    const Region *p = on_phones[0];
    EXPECT_EQ(AUDIOREGION_GetLabel(p), nullptr);
    EXPECT_STREQ(AUDIOREGION_GetComment(p), "\\N");
    EXPECT_TRUE(AUDIOREGION_IsSelected(p));
    const Region *w = static_cast<const Region *>(AUDIOREGION_GetParent(p));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(AUDIOREGION_GetTrackId(w), 2);
    EXPECT_STREQ(AUDIOREGION_GetLabel(w), "");
    EXPECT_EQ(w->flags & AUDIOREGION_FLAG_HIDETEXT, AUDIOREGION_FLAG_HIDETEXT);
    // The equality is exact: there is no rounding on the way through the file.
    EXPECT_EQ(AUDIOREGION_Begin(w), 1.0 / 3.0);   // exactly
    const Region *s = static_cast<const Region *>(AUDIOREGION_TopParent(p));
    EXPECT_STREQ(AUDIOREGION_GetComment(s), "tab\there, line\nbreak, back\\slash and \\N");
    // The read-only flag came back, so the sentence cannot be deleted.
    EXPECT_FALSE(AUDIOREGION_CanDelete(s));
    EXPECT_EQ(AUDIOREGION_End(s), AUDIOREGION_End(sentence));
    EXPECT_EQ(other.track_regions(5).size(), 1u);

    // Writing the copy again gives the same file, byte for byte, once the
    // track numbers agree.
    TestHost same_host;
    // With the same name-to-number map as the writer, a read followed by a rewrite gives identical
    // bytes.
    same_host.tracks = host.tracks;
    RegionSet again(&same_host);
    ASSERT_EQ(velmsig::read_region_file(again, path.c_str(), nullptr, &problems), 0);
    const std::string second = dir.file("again.vrgn");
    ASSERT_EQ(velmsig::write_region_file(again, second.c_str(), "VRGN"), AUDIO_ERROR_NONE);
    EXPECT_EQ(read_bytes(second), read_bytes(path));

    // Bad lines are skipped and track labels announced.
    TestHost fresh;
    RegionSet plain(&fresh);
    // Besides good lines, the text holds a comment line, a track numbered 99, a region whose
    // parent 7 never appears, bad flags, an unknown escape, a repeated id and an unknown record
    // kind; six problems are reported and three regions are kept.
    const std::string text = "VELM-REGIONS\t1\r\n"
        "# written by hand\n"
        "track\t1\tnotes\tMy notes\n"
        "track\t99\tbad\t\\N\n"
        "region\t0\t-\t1\t0\t1\t2\tgood\t\\N\n"
        "region\t1\t0\t1\t0\t1.5\t1.8\tchild\t\\N\n"
        "region\t2\t7\t1\t0\t3\t4\torphan\t\\N\n"
        "region\t3\t-\t1\tzz\t3\t4\tbad flags\t\\N\n"
        "region\t4\t-\t1\t0\t3\t4\tbad \\q escape\t\\N\n"
        "region\t0\t-\t1\t0\t3\t4\tsame id\t\\N\n"
        "something\telse\n";
    // Only version 1 is known; a file without the header is not this format.
    EXPECT_EQ(read_into(plain, "VELM-REGIONS\t2\nregion\t0\t-\t0\t0\t1\t2\tx\t\\N\n", "VRGN"),
              AUDIO_ERROR_UNSUPPORTED_FORMAT);
    // Neither refused read adds anything, so the set stays empty.
    EXPECT_EQ(read_into(plain, "1\t2\tplain labels\n", "VRGN"), AUDIO_ERROR_CORRUPT_DATA);
    EXPECT_EQ(plain.size(), 0u);
    problems.clear();
    ASSERT_EQ(read_into(plain, text), AUDIO_ERROR_NONE);
    EXPECT_EQ(problems.size(), 6u);
    // Only track 1's label is announced to the host, because the track 99 line is skipped.
    ASSERT_EQ(fresh.labels.size(), 1u);
    EXPECT_EQ(fresh.labels[0], std::make_pair(std::string("notes"), std::string("My notes")));
    const auto regions = plain.track_regions(fresh.tracks["notes"]);
    ASSERT_EQ(regions.size(), 3u);
    // Regions come back in time order: good (1..2 s), its child (1.5..1.8 s), then the orphan at 3
    // s, which is kept without a parent.
    EXPECT_STREQ(AUDIOREGION_GetLabel(AUDIOREGION_GetParent(regions[1])), "good");
    EXPECT_EQ(AUDIOREGION_GetParent(regions[2]), nullptr);
}

}  // namespace
