// Metadata objects: named fields, free texts and binary entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "outside/signal/audiometadata.h"

namespace {

TEST(Metadata, NamedFieldsBinaryEntriesAndNullArguments) {
    AUDIOMETADATA *m = AUDIOMETADATA_Create();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(AUDIOMETADATA_IsEmpty(m));
    EXPECT_EQ(AUDIOMETADATA_GetTitle(m), nullptr);
    // Each row pairs a setter with its getter, so all ten named fields go through one loop.
    const struct {
        int (*set)(AUDIOMETADATA *, const char *);
        const char *(*get)(const AUDIOMETADATA *);
        const char *value;
    } fields[] = {{AUDIOMETADATA_SetTitle, AUDIOMETADATA_GetTitle, "Song"},
                  {AUDIOMETADATA_SetArtist, AUDIOMETADATA_GetArtist, "Artist"},
                  {AUDIOMETADATA_SetAlbumArtist, AUDIOMETADATA_GetAlbumArtist, "Various"},
                  {AUDIOMETADATA_SetAlbumName, AUDIOMETADATA_GetAlbumName, "Album"},
                  {AUDIOMETADATA_SetComposer, AUDIOMETADATA_GetComposer, "Composer"},
                  {AUDIOMETADATA_SetTrackNum, AUDIOMETADATA_GetTrackNum, "3"},
                  {AUDIOMETADATA_SetTotalAlbumTracks, AUDIOMETADATA_GetTotalAlbumTracks, "12"},
                  {AUDIOMETADATA_SetDiscNum, AUDIOMETADATA_GetDiscNum, "1"},
                  {AUDIOMETADATA_SetTotalAlbumDiscs, AUDIOMETADATA_GetTotalAlbumDiscs, "2"},
                  {AUDIOMETADATA_SetGenre, AUDIOMETADATA_GetGenre, "Folk"}};
    for (const auto &f : fields) EXPECT_EQ(f.set(m, f.value), 1) << f.value;
    for (const auto &f : fields) EXPECT_STREQ(f.get(m), f.value);   // no field overwrites another
    // A generic lookup by the key "TITLE" finds the value that SetTitle stored.
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "TITLE"), "Song");
    EXPECT_FALSE(AUDIOMETADATA_IsEmpty(m));

    // Keys match regardless of case: "Comment" is stored, and "comment" reads it.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "Comment", "take two"), 1);
    EXPECT_STREQ(AUDIOMETADATA_GetMetaData(m, "comment"), "take two");
    // A null value removes the entry and still returns 1.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, "comment", nullptr), 1);
    EXPECT_EQ(AUDIOMETADATA_GetMetaData(m, "comment"), nullptr);

    // The duplicate is independent: changing the original afterwards leaves the copy's title as
    // "Song".
    AUDIOMETADATA *copy = AUDIOMETADATA_Duplicate(m);
    AUDIOMETADATA_SetTitle(m, "Changed");
    EXPECT_STREQ(AUDIOMETADATA_GetTitle(copy), "Song");
    // Destroy returns 1 for a valid handle and 0 for null, as checked below.
    EXPECT_EQ(AUDIOMETADATA_Destroy(copy), 1);
    EXPECT_EQ(AUDIOMETADATA_Destroy(m), 1);

    // Binary entries.
    m = AUDIOMETADATA_Create();
    // The zero byte inside the data means entries must be kept by length, not as C strings.
    const unsigned char cover[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", cover, sizeof cover), 1);
    int size = -1;
    // Binary keys also match regardless of case, and size receives the stored length of 7.
    const void *got = AUDIOMETADATA_GetBinaryMetaData(m, "COVER", &size);
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(size, 7);
    EXPECT_EQ(std::memcmp(got, cover, 7), 0);
    // A zero size with non-null data still keeps an entry, seen as a non-null pointer with size 0.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "empty", cover, 0), 1);
    EXPECT_NE(AUDIOMETADATA_GetBinaryMetaData(m, "empty", &size), nullptr);
    EXPECT_EQ(size, 0);
    // Null data removes the entry: the lookup then returns null and sets size to 0.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "cover", nullptr, 0), 1);
    EXPECT_EQ(AUDIOMETADATA_GetBinaryMetaData(m, "cover", &size), nullptr);
    EXPECT_EQ(size, 0);
    // A negative size, and a size one past AUDIOMETADATA_MAX_BINARY_SIZE, are both refused with 0.
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, -1), 0);
    EXPECT_EQ(AUDIOMETADATA_SetBinaryMetaData(m, "x", cover, AUDIOMETADATA_MAX_BINARY_SIZE + 1), 0);
    AUDIOMETADATA_Destroy(m);

    // Null handles and keys.
    EXPECT_EQ(AUDIOMETADATA_SetTitle(nullptr, "x"), 0);
    // The null handles tried here give 0 or null from each call.
    EXPECT_EQ(AUDIOMETADATA_GetTitle(nullptr), nullptr);
    EXPECT_EQ(AUDIOMETADATA_Destroy(nullptr), 0);
    EXPECT_EQ(AUDIOMETADATA_Duplicate(nullptr), nullptr);
    m = AUDIOMETADATA_Create();
    // SetTitle refuses a null value with 0, while SetMetaData above takes a null value as removal.
    EXPECT_EQ(AUDIOMETADATA_SetTitle(m, nullptr), 0);
    // A null key and an empty key are both refused; the sum is 0 when both calls return 0.
    EXPECT_EQ(AUDIOMETADATA_SetMetaData(m, nullptr, "x") + AUDIOMETADATA_SetMetaData(m, "", "x"), 0);
    EXPECT_EQ(AUDIOMETADATA_GetMetaData(m, nullptr), nullptr);
    AUDIOMETADATA_Destroy(m);
}

}  // namespace
