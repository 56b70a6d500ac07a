/*
 * Covers the text, file and list helpers. Double vectors and row-major matrices are written and
 * parsed as bracketed, comma-separated text. The Files fixture's temporary folder is used to check
 * file kinds, canonical names and file times. A last test checks the display-size setter and the
 * doubly linked list with its position-based iterator.
 */
#include "base_test_support.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(DoubleText, VectorRoundTripAndRefusals)
{
    const double values[] = {0.5, -1, 1e-10, 3.141592653589793, 48000};
    char buffer[128];
    // Numbers are written with enough digits to read back exactly, as the equality check below
    // requires, and the call returns the text length.
    const int length = BLSTRING_SetDoubleVectorToString(values, 5, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "[0.5,-1,1e-10,3.141592653589793,48000]");
    EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
    double back[5] = {};
    ASSERT_EQ(BLSTRING_GetDoubleVectorFromString(buffer, back, 5), 5);
    EXPECT_EQ(std::vector<double>(back, back + 5), std::vector<double>(values, values + 5));

    // Zero elements give "[]", which is 2 characters long.
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(values, 0, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "[]");
    // Spaces around brackets and commas and a leading + are accepted, and -3e2 reads as -300.
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(" [ 1 , +2.5,-3e2 ] ", back, 5), 3);
    EXPECT_EQ(std::vector<double>(back, back + 3), std::vector<double>({1, 2.5, -300}));
    // A null output with capacity 0 only counts the elements.
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString("[1,2,3]", nullptr, 0), 3) << "counting only";

    char small[8] = "junk";
    // Three values need "[0.5,-1,1e-10]", 14 characters plus the terminator, which does not fit in
    // 8 bytes. The call returns -1 and leaves the buffer empty rather than holding cut text.
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(values, 3, small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(nullptr, 3, small, sizeof small), -1);
    EXPECT_EQ(BLSTRING_SetDoubleVectorToString(values, 3, nullptr, 8), -1);

    double out[2];
    // The texts are: empty, no brackets, missing closing bracket, an empty element, a missing
    // comma, a non-number, trailing text, and empty elements around a comma.
    const char *bad[] = {"", "1,2", "[1,2", "[1,,2]", "[1 2]", "[a]", "[1]x", "[,]", "[1,]"};
    for (const char *text : bad) EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(text, out, 2), -1) << text;
    // Three values with room for two fail as a whole rather than filling the first two.
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString("[1,2,3]", out, 2), -1) << "over capacity";
    EXPECT_EQ(BLSTRING_GetDoubleVectorFromString(nullptr, out, 2), -1);
}

TEST(DoubleText, MatrixRoundTrip)
{
    // Values are in row-major order: the first three make the first row.
    const double gains[] = {1, 0.5, 0, -0.25, 2, 3};
    char buffer[256];
    ASSERT_GT(BLSTRING_SetDoubleMatrixToString(gains, 2, 3, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "[[1,0.5,0],[-0.25,2,3]]");
    double back[6];
    int rows = 0, columns = 0;
    // The call returns the element count and sets rows and columns separately.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString(buffer, back, 6, &rows, &columns), 6);
    EXPECT_EQ(std::make_pair(rows, columns), std::make_pair(2, 3));
    EXPECT_EQ(std::vector<double>(back, back + 6), std::vector<double>(gains, gains + 6));

    EXPECT_EQ(BLSTRING_SetDoubleMatrixToString(gains, 0, 3, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "[]");
    // "[]" gives zero elements and zero rows.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[]", back, 6, &rows, &columns), 0);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[[1,2],[3]]", back, 6, &rows, &columns), -1)
        << "ragged rows";
    // Four values do not fit in a capacity of 3.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[[1,2],[3,4]]", back, 3, &rows, &columns), -1);
    // A flat vector is not accepted as a matrix.
    EXPECT_EQ(BLSTRING_GetDoubleMatrixFromString("[1,2]", back, 6, &rows, &columns), -1);
    char small[10];
    // The 23-character text "[[1,0.5,0],[-0.25,2,3]]" does not fit in 10 bytes.
    EXPECT_EQ(BLSTRING_SetDoubleMatrixToString(gains, 2, 3, small, sizeof small), -1);
}

class Files : public BaseTest {
protected:
    void SetUp() override
    {
        BaseTest::SetUp();
        // A fixed folder under the test binary folder, cleared at every setup.
        folder = fs::path(VELM_TEST_BINARY_DIR) / "files_test";
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        file = folder / "sub" / "a.wav";
        // Writes four bytes so that the file exists as a regular file.
        std::ofstream(file) << "data";
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        BaseTest::TearDown();
    }
    fs::path folder, file;
};

TEST_F(Files, KindsExistenceCanonicalNamesAndTimes)
{
    // The kinds seen here are 1 for a regular file, 2 for a folder, 3 for a device such as
    // /dev/null, and 0 for a missing name or null.
    EXPECT_EQ(BLIO_GetHFileKind(file.c_str()), 1);
    EXPECT_EQ(BLIO_GetHFileKind(folder.c_str()), 2);
    EXPECT_EQ(BLIO_GetHFileKind("/dev/null"), 3);
    EXPECT_EQ(BLIO_GetHFileKind((folder / "none").c_str()), 0);
    EXPECT_EQ(BLIO_GetHFileKind(nullptr), 0);
    EXPECT_TRUE(BLIO_FileExists(file.c_str()));
    EXPECT_FALSE(BLIO_FileExists((folder / "none").c_str()));
    EXPECT_FALSE(BLIO_FileExists(""));

    // Canonical names are absolute, tidy and cut to the buffer.
    char buffer[1024];
    const std::string messy = (folder / "sub" / ".." / "sub" / "." / "a.wav").string();
    ASSERT_NE(BLIO_ExtractCanonicalFileName(messy.c_str(), buffer, sizeof buffer), nullptr);
    // The result must match std::filesystem::canonical for the same file, with the "." and ".."
    // parts resolved.
    EXPECT_EQ(fs::path(buffer), fs::canonical(file));

    // A name that does not exist yet is still made absolute and tidy.
    const fs::path cwd = fs::current_path();
    // A relative name resolves against the current directory, so the test switches to folder and
    // then back.
    fs::current_path(folder);
    EXPECT_NE(BLIO_ExtractCanonicalFileName("sub/../new.wav", buffer, sizeof buffer), nullptr);
    fs::current_path(cwd);
    EXPECT_EQ(fs::path(buffer), fs::canonical(folder) / "new.wav");

    char small[6];
    // A 6-byte buffer keeps the first five characters plus a terminator, and the call still
    // returns the buffer.
    EXPECT_EQ(BLIO_ExtractCanonicalFileName(file.c_str(), small, sizeof small), small);
    EXPECT_EQ(std::string(small), fs::canonical(file).string().substr(0, 5));
    EXPECT_EQ(BLIO_ExtractCanonicalFileName(nullptr, buffer, 10), nullptr);
    // A zero-size buffer is refused.
    EXPECT_EQ(BLIO_ExtractCanonicalFileName("x", buffer, 0), nullptr);

    // Kinds 0, 1 and 2 each give a non-zero time, and kind 7 gives 0.
    const uint64_t before = BLUTIL_GetFileTime(file.c_str(), 2);
    ASSERT_GT(before, 0u);
    EXPECT_GT(BLUTIL_GetFileTime(file.c_str(), 0), 0u);
    EXPECT_GT(BLUTIL_GetFileTime(file.c_str(), 1), 0u);
    // Converting the kind-2 time to a stamp gives the same value back.
    EXPECT_EQ(BLtimeToBLtimeStamp(before), BLUTIL_GetFileTime(file.c_str(), 2))
        << "a stamp equals the unchanged file's time";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    // Moving the write time 5 s later raises the kind-2 time by 5000000000, so the unit is
    // nanoseconds.
    EXPECT_EQ(BLUTIL_GetFileTime(file.c_str(), 2), before + 5000000000ull);
    EXPECT_EQ(BLUTIL_GetFileTime((folder / "none").c_str(), 2), 0u);
    EXPECT_EQ(BLUTIL_GetFileTime(file.c_str(), 7), 0u);
    // The current time is in the same unit as file times.
    EXPECT_GE(BLgetgmtime(), before);
}

TEST(Display, NonsenseSizesAreIgnoredAndLists)
{
    // Zero width and negative height are ignored, and the height reads 1080 afterwards.
    BLUTILS_SetDisplaySize(0, -5);
    EXPECT_EQ(BLUTILS_GetDisplayHeight(), 1080);

    int a = 1, b = 2, c = 3;
    DLList *list = DLList_Create();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(DLList_Append(list, &a), 1);
    EXPECT_EQ(DLList_Append(list, &c), 1);
    // Inserting at position 1 puts b between a and c; position 9 is past the end and is refused.
    EXPECT_EQ(DLList_Insert(list, 1, &b), 1);
    EXPECT_EQ(DLList_Insert(list, 9, &b), 0);
    // A null item is refused.
    EXPECT_EQ(DLList_Append(list, nullptr), 0);
    EXPECT_EQ(DLList_Count(list), 3u);
    DLListIterator it;
    ASSERT_EQ(DLList_StartIterator(list, &it), 1);
    EXPECT_EQ(DLList_Next(&it), &a);
    EXPECT_EQ(DLList_Next(&it), &b);
    EXPECT_EQ(DLList_Remove(list, &a), 1);
    // The iterator walks by position. After it returns b from position 1, removing a moves b to
    // position 0 and c to position 1, so position 2 is past the end and c is skipped.
    EXPECT_EQ(DLList_Next(&it), nullptr) << "walks by position after a removal";
    EXPECT_EQ(DLList_Get(list, 0), &b);
    EXPECT_EQ(DLList_Get(list, 5), nullptr);
    // a is no longer in the list, so removing it again fails.
    EXPECT_EQ(DLList_Remove(list, &a), 0);
    // A null list counts as empty, and a null iterator yields nothing.
    EXPECT_EQ(DLList_Count(nullptr), 0u);
    EXPECT_EQ(DLList_Next(nullptr), nullptr);
    EXPECT_EQ(DLList_Destroy(list), 1);
    EXPECT_EQ(DLList_Destroy(nullptr), 0);
}
