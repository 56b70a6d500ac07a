// The embedded picture data: sizes, and agreement with their drawing code.
#include "render/pictures/generator/pictures.h"
#include "render/pictures/picturedata.h"
#include "widgets/expected_pictures.h"
#include "image_compare.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

namespace {

// One row of the expected-picture table: the name as a string for comparison with the generator,
// the size the decoded PNG must have, and the embedded data that the name refers to.
struct Expected {
    std::string name;
    int width, height;
    const velm::resources::EmbeddedPicture *data;
};

const std::vector<Expected> &ExpectedPictures()
{
// Each table entry expands to an initializer. #name turns the identifier into the string that is
// compared with the generator's names, and kPicture##name pastes it into the embedded symbol, so a
// name with no embedded picture fails to compile.
#define VELM_EXPECT(name, width, height) {#name, width, height, &velm::resources::kPicture##name},
    static const std::vector<Expected> pictures = {VELM_EXPECTED_PICTURES(VELM_EXPECT)};
#undef VELM_EXPECT
    return pictures;
}

QImage Decode(const velm::resources::EmbeddedPicture &picture)
{
    // Both sides are compared in ARGB32, the format that is also requested here.
    return QImage::fromData(picture.bytes, static_cast<int>(picture.size), "PNG")
        .convertToFormat(QImage::Format_ARGB32);
}

TEST(PictureData, AreWhatTheGeneratorDraws)
{
    std::map<std::string, const Expected *> by_name;
    // Indexed by name so the generator's order need not match the table's.
    for (const Expected &expected : ExpectedPictures()) by_name[expected.name] = &expected;
    const auto pictures = velm::pictures::AllPictures();
    // The count is pinned, so a picture added to or removed from only one side fails here.
    ASSERT_EQ(by_name.size(), 50u);
    ASSERT_EQ(pictures.size(), by_name.size());
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.name);
        const auto found = by_name.find(picture.name);
        ASSERT_NE(found, by_name.end());
        const Expected &expected = *found->second;
        EXPECT_EQ(expected.data->name, expected.name);
        const QImage decoded = Decode(*expected.data);
        EXPECT_EQ(decoded.size(), QSize(expected.width, expected.height)); // the sizes the view expects
        // A mismatch means the drawing code changed: run `ninja velm_pictures`.
        EXPECT_TRUE(velmtest::ImagesMatch(picture.draw(), decoded, picture.name, velmtest::kShapes));
    }
}

} // namespace
