// The Qt back-end's behaviour, checked on the pixels it produces and against
// reviewed reference sheets (see image_compare.hpp to regenerate them), and its
// text conversion (Latin-1 bytes, phonetic escapes).
#include "outside/base/blbase.h"
#include "render/canvas/qt/qtcanvas_internal.h"
#include "image_compare.hpp"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

using velm::canvas::qt::_Convert2QString;

namespace {

// Colours passed to the canvas are laid out as 0x00BBGGRR, so red sits in the low byte, while the
// pixel buffers given to PutImage further down use 0xAARRGGBB.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
// The default view colours: a dark teal ground and light drawing.
constexpr uint32_t kGround = 0x504020;
constexpr uint32_t kLight = 0xE0F0C0;
constexpr uint32_t kOrange = 0x2080F0;
constexpr uint32_t kPurple = 0x802070;

// Each test gets a 160x100 canvas that has already begun drawing with the fixture's painter and
// has the output selected, so drawing calls work at once.
class QtCanvas : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 100;

    void SetUp() override
    {
        canvas = VELMCANVAS_CreateCanvasQT(nullptr, kWidth, kHeight);
        // SetUp asserts the resize succeeds, so every fixture test starts on a surface of exactly
        // kWidth by kHeight.
        ASSERT_EQ(VELMCANVAS_ResizeCanvas(canvas, kWidth, kHeight), 1);
        Begin();
    }

    void TearDown() override { VELMCANVAS_DestroyCanvas(canvas); }

    void Begin()
    {
        // Both steps are needed: as NothingPaintsOutsideBeginAndEndDraw shows, drawing returns 0
        // until a target is selected after BeginDraw.
        ASSERT_EQ(VELMCANVAS_BeginDraw(canvas, &painter), 1);
        ASSERT_EQ(VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT), 1);
    }

    // What the host would show; drawing goes on afterwards on the output.
    QImage Output()
    {
        // Ending the draw deactivates the painter before the output pixmap is read, and Begin then
        // resumes on the same canvas, so later drawing lands on top of what was shown.
        VELMCANVAS_EndDraw(canvas);
        QImage shown = static_cast<QPixmap *>(VELMCANVAS_GetOutputHandle(canvas))->toImage();
        Begin();
        // Converting to one fixed format lets pictures be compared with == and stacked into sheets
        // whatever format the pixmap holds.
        return shown.convertToFormat(QImage::Format_ARGB32);
    }

    // Keeps what the host would show and starts again on a fresh canvas.
    void Next(std::vector<QImage> &pictures)
    {
        // The picture is taken before TearDown destroys the canvas, and SetUp then builds a new
        // one with the same painter member.
        pictures.push_back(Output());
        TearDown();
        SetUp();
    }

    void Background(uint32_t color)
    {
        VELMCANVAS_SelectColor(canvas, color);
        VELMCANVAS_FillRect(canvas, 0, 0, kWidth, kHeight, 0);
    }

    // The painter belongs to the fixture and outlives each canvas; a canvas only uses it between
    // BeginDraw and EndDraw or its destruction.
    QPainter painter;
    VELMCANVAS canvas = nullptr;
};

// 0x00BBGGRR as the QRgb Qt reports for an opaque pixel.
QRgb Opaque(uint32_t color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Encodes the image to PNG in memory, so LoadImageQT can be fed the bytes a host would read from a
// file; if saving fails the array stays empty.
QByteArray PngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(QtCanvasLife, EverySlotIsFilledAndResizesKeepTheLeastHeight)
{
    VELMCANVAS canvas = VELMCANVAS_CreateCanvasQT(nullptr, 10, 10);
    ASSERT_NE(canvas, nullptr);
    // The static_assert ties the ops struct to exactly 57 function pointers, so the memcpy into a
    // plain array lets the loop check every slot without naming each member.
    static_assert(sizeof(_VELMCANVASOPS) == 57 * sizeof(void (*)()));
    void (*table[57])();
    std::memcpy(table, canvas->ops, sizeof table);
    for (int i = 0; i < 57; ++i) EXPECT_NE(table[i], nullptr) << "slot " << i;
    // The exported initialiser gives a host the very table of the back-end's canvases.
    _VELMCANVASOPS ops{};
    // The initialiser returns 1 and fills the struct when given one, and returns 0 for a null
    // pointer.
    ASSERT_EQ(VELMcanvas_QT_Initialize(&ops), 1);
    EXPECT_EQ(std::memcmp(&ops, canvas->ops, sizeof ops), 0);
    EXPECT_EQ(VELMcanvas_QT_Initialize(nullptr), 0);
    EXPECT_EQ(VELMCANVAS_DestroyCanvas(canvas), 1);
    // Resizes keep the least height.
    canvas = VELMCANVAS_CreateCanvasQT(nullptr, 400, 200);
    ASSERT_NE(canvas, nullptr);
    int w = -1, h = -1;
    // A canvas made at 400x200 and resized to 300x20 ends up 300x80: the width follows the request
    // but the height does not drop below 80.
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 300, 20), 1);
    VELMCANVAS_GetDimension(canvas, &w, &h);
    EXPECT_EQ(QSize(w, h), QSize(300, 80));
    EXPECT_EQ(VELMCANVAS_DestroyCanvas(canvas), 1);
}

TEST(QtCanvasLife, NothingPaintsOutsideBeginAndEndDraw)
{
    VELMCANVAS canvas = VELMCANVAS_CreateCanvasQT(nullptr, 50, 80);
    ASSERT_NE(canvas, nullptr);
    VELMCANVAS_ResizeCanvas(canvas, 50, 80);
    // Before BeginDraw, selecting a target, filling and measuring text all return 0.
    EXPECT_EQ(VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT), 0);
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 0, 0, 10, 10, 0), 0);
    EXPECT_EQ(VELMCANVAS_TextWidth(canvas, "abc"), 0);
    QPainter painter;
    ASSERT_EQ(VELMCANVAS_BeginDraw(canvas, &painter), 1);
    // Begun but no target selected yet.
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 0, 0, 10, 10, 0), 0);
    ASSERT_EQ(VELMCANVAS_SelectTarget(canvas, VELMCANVASTARGET_OUTPUT), 1);
    // Selecting the output target is what makes the host's painter active on it.
    EXPECT_TRUE(painter.isActive());
    EXPECT_EQ(VELMCANVAS_SelectColor(canvas, kRed), 1);
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 0, 0, 10, 10, 0), 1);
    EXPECT_EQ(VELMCANVAS_EndDraw(canvas), 1);
    // EndDraw deactivates the host's painter again, and later drawing calls return 0.
    EXPECT_FALSE(painter.isActive());
    EXPECT_EQ(VELMCANVAS_FillRect(canvas, 0, 0, 10, 10, 0), 0);
    const QImage shown = static_cast<QPixmap *>(VELMCANVAS_GetOutputHandle(canvas))->toImage();
    EXPECT_EQ(shown.pixel(5, 5), Opaque(kRed));
    // Pixels outside the red square read 0, so a new output starts fully transparent.
    EXPECT_EQ(shown.pixel(15, 5), 0u);
    VELMCANVAS_DestroyCanvas(canvas);
}

TEST(QtCanvasLife, PaintingWithoutAPainterIsLoggedAndGrowingIsReported)
{
    std::vector<std::string> messages;
    // The level is saved and restored, and the sink is removed before the assertions, because the
    // sink holds a pointer to the local vector and must not outlive it.
    const int level = BLDEBUG_GetLevel();
    BLDEBUG_SetLevel(BLDEBUG_LEVEL_ALL);
    BLDEBUG_SetSink([](int, int, const char *message, void *user) {
        static_cast<std::vector<std::string> *>(user)->push_back(message);
    }, &messages);
    VELMCANVAS canvas = VELMCANVAS_CreateCanvasQT(nullptr, 50, 80);
    // Drawing before BeginDraw returns 0 and logs the missing-BeginDraw message.
    EXPECT_EQ(VELMCANVAS_DrawLine(canvas, 0, 0, 5, 5), 0);
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 60, 90), 1);
    // A width of 20000 is refused: the call returns 0 and two messages are logged, the back-end's
    // refusal and then the generic resize failure.
    EXPECT_EQ(VELMCANVAS_ResizeCanvas(canvas, 20000, 90), 0);
    VELMCANVAS_DestroyCanvas(canvas);
    BLDEBUG_SetSink(nullptr, nullptr);
    BLDEBUG_SetLevel(level);
    // At the ALL level exactly these four messages come out, in this order.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], "VELM CANVAS QT: Missing VELMCANVAS_BeginDraw(...)");
    EXPECT_EQ(messages[1], "VELMCANVAS_ResizeCanvas: Canvas resized (60,90)");
    EXPECT_EQ(messages[2], "VELM CANVAS QT: Refused canvas dimensions (20000,90)");
    EXPECT_EQ(messages[3], "VELMCANVAS_ResizeCanvas: Unable to create new canvas with dimensions = (20000,90)");
}

// One painter is handed to two canvases in turn; after the second SelectTarget it is active on the
// second canvas's output.
TEST(QtCanvasLife, DestroyingACanvasReleasesTheHostsPainterOnItOnly)
{
    QPainter painter;
    VELMCANVAS first = VELMCANVAS_CreateCanvasQT(nullptr, 50, 80);
    VELMCANVAS second = VELMCANVAS_CreateCanvasQT(nullptr, 50, 80);
    VELMCANVAS_BeginDraw(first, &painter);
    VELMCANVAS_SelectTarget(first, VELMCANVASTARGET_OUTPUT);
    VELMCANVAS_BeginDraw(second, &painter);
    VELMCANVAS_SelectTarget(second, VELMCANVASTARGET_OUTPUT);
    // Destroying the first canvas must leave the painter alone, because it is now painting on the
    // second canvas; only destroying the second ends it.
    VELMCANVAS_DestroyCanvas(first);
    EXPECT_TRUE(painter.isActive());
    VELMCANVAS_DestroyCanvas(second);
    EXPECT_FALSE(painter.isActive());
}

TEST_F(QtCanvas, RestoringOverlappingOverlaysBringsBackTheOldestPixels)
{
    Background(kGreen);
    VELMCANVAS_SelectColor(canvas, kRed);
    VELMCANVAS_FillRect(canvas, 20, 20, 40, 30, 12);
    const QImage before = Output();

    // Two overlapping saves grow one overlay rectangle to their union, from 10 to 54 on both axes:
    // width 54 - 10 + 1 = 45, with right and bottom inclusive.
    EXPECT_EQ(VELMCANVAS_SaveOverlay(canvas, 10, 10, 30, 30), 1);
    VELMCANVAS_SelectColor(canvas, kBlue);
    VELMCANVAS_FillRect(canvas, 10, 10, 30, 30, 0);
    EXPECT_EQ(VELMCANVAS_SaveOverlay(canvas, 25, 25, 30, 30), 1);
    VELMCANVAS_SelectColor(canvas, 0xFFFFFF);
    VELMCANVAS_FillRect(canvas, 25, 25, 30, 30, 0);
    _VELMRECT saved{};
    ASSERT_EQ(VELMCANVAS_GetOverlayRect(canvas, &saved), 1);
    EXPECT_EQ((std::vector<int>{saved.left, saved.top, saved.width, saved.height, saved.right, saved.bottom}),
              (std::vector<int>{10, 10, 45, 45, 54, 54}));
    // A single restore brings back the pixels from before the first save, so the output again
    // equals the picture taken before any overlay.
    EXPECT_EQ(VELMCANVAS_RestoreOverlay(canvas), 1);
    EXPECT_EQ(Output(), before);
}

// Primitives without anti-aliased edges, each on a fresh canvas, compared pixel
// by pixel: line ends, paths, clips, moved blocks, absurd coordinates, points,
// the alpha factor, raw, indexed, decoded and file images.
TEST_F(QtCanvas, ReferenceSheet)
{
    // Each Next call closes one scene, and the stacked scenes form a single reference sheet.
    std::vector<QImage> pictures;
    VELMCANVAS_SelectColor(canvas, kRed);
    // Horizontal lines drawn in both directions plus a vertical one fix exactly which end pixels
    // are set.
    VELMCANVAS_DrawLine(canvas, 2, 5, 10, 5);
    VELMCANVAS_DrawLine(canvas, 10, 8, 2, 8);
    VELMCANVAS_DrawLine(canvas, 20, 2, 20, 6);
    VELMCANVAS_SelectColor(canvas, kBlue);
    // MoveTo works without a path, but LineTo and ClosePath return 0 until InitPath starts one; a
    // second InitPath while a path is open returns 0, and after ClosePath LineTo returns 0 again.
    EXPECT_EQ(VELMCANVAS_MoveTo(canvas, 5, 25), 1);
    EXPECT_EQ(VELMCANVAS_LineTo(canvas, 30, 25), 0);
    EXPECT_EQ(VELMCANVAS_ClosePath(canvas), 0);
    EXPECT_EQ(VELMCANVAS_InitPath(canvas), 1);
    EXPECT_EQ(VELMCANVAS_InitPath(canvas), 0);
    EXPECT_EQ(VELMCANVAS_LineTo(canvas, 5, 40), 1);
    EXPECT_EQ(VELMCANVAS_LineTo(canvas, 15, 40), 1);
    EXPECT_EQ(VELMCANVAS_ClosePath(canvas), 1);
    EXPECT_EQ(VELMCANVAS_LineTo(canvas, 15, 60), 0);
    // Points are accepted for x in 0..159 and y in 0..99; x = kWidth or y = kHeight lies just
    // outside and returns 0.
    EXPECT_EQ(VELMCANVAS_DrawPoint(canvas, 3, 84, kBlue), 1);
    EXPECT_EQ(VELMCANVAS_DrawPoint(canvas, kWidth, 84, kBlue), 0);
    EXPECT_EQ(VELMCANVAS_DrawPoint(canvas, 3, kHeight, kBlue), 0);
    Next(pictures);

    Background(kGreen);
    // _VELMRECT fields are left, top, width, height, right, bottom, with right = left + width - 1:
    // here 10 + 50 - 1 = 59.
    const _VELMRECT area{10, 10, 50, 40, 59, 49};
    const _VELMRECT hole{20, 20, 10, 10, 29, 29};
    VELMCANVAS_SetDrawArea(canvas, &area);
    VELMCANVAS_ProtectDrawArea(canvas, &hole);
    // The overlay copy restarts the painter; the clip must come back.
    VELMCANVAS_SaveOverlay(canvas, 0, 0, 5, 5);
    VELMCANVAS_SelectColor(canvas, kRed);
    // The full-surface red fill lands only inside the draw area and outside the protected hole.
    VELMCANVAS_FillRect(canvas, 0, 0, kWidth, kHeight, 0);
    VELMCANVAS_ClearDrawArea(canvas); // back to the draw area
    VELMCANVAS_SelectColor(canvas, kBlue);
    // After the first ClearDrawArea the hole is no longer protected, so this blue square at
    // (20,20) shows inside what was the hole.
    VELMCANVAS_FillRect(canvas, 20, 20, 5, 5, 0);
    VELMCANVAS_ClearDrawArea(canvas); // no clip at all
    // After the second ClearDrawArea nothing is clipped, so a square at (100,80), outside the
    // former area, is drawn too.
    VELMCANVAS_FillRect(canvas, 100, 80, 5, 5, 0);
    Next(pictures);

    Background(kGreen);
    VELMCANVAS_SelectColor(canvas, kRed);
    VELMCANVAS_FillRect(canvas, 10, 10, 10, 10, 0);
    VELMCANVAS_SelectColor(canvas, kBlue);
    VELMCANVAS_FillRect(canvas, 20, 10, 10, 10, 0);
    // This shifts the 20x10 red and blue pair from (10,10) to (15,10) on the output.
    EXPECT_EQ(VELMCANVAS_MoveBlock(canvas, 10, 10, 20, 10, 15, 10), 1);
    // The output is kept in the memory target before the black background wipes it, so MoveBlock2
    // can bring the shifted block back at (100,50).
    EXPECT_EQ(VELMCANVAS_CopyCanvas(canvas, VELMCANVASTARGET_OUTPUT, VELMCANVASTARGET_MEMORY), 1);
    Background(0x000000);
    EXPECT_EQ(VELMCANVAS_MoveBlock2(canvas, VELMCANVASTARGET_MEMORY, 15, 10, 20, 10, VELMCANVASTARGET_OUTPUT, 100, 50),
              1);
    // Only the part on the surface moves, to where it belongs.
    EXPECT_EQ(VELMCANVAS_MoveBlock(canvas, -10, 50, 100000, 100000, 30, 20), 1);
    // Drawing keeps going to the current target after cross-target copies.
    VELMCANVAS_SelectColor(canvas, kBlue);
    VELMCANVAS_FillRect(canvas, 0, 0, 3, 3, 0);
    Next(pictures);

    // Every call in this scene gets extreme coordinates; none of their results are checked, but
    // the picture must still match the sheet.
    constexpr int kFar = std::numeric_limits<int>::max();
    constexpr int kNear = std::numeric_limits<int>::min();
    const _VELMRECT far_area{kFar - 5, kNear, kFar, kFar, 0, 0};
    const unsigned char index = 7;
    VELMCANVAS_SelectColor(canvas, kRed);
    VELMCANVAS_SaveOverlay(canvas, kFar - 1, kFar - 1, kFar, kFar);
    VELMCANVAS_MoveBlock(canvas, kNear, kNear, kFar, kFar, kFar, kFar);
    VELMCANVAS_MoveBlock2(canvas, 1, kFar, kFar, kFar, kFar, 2, kNear, kNear);
    VELMCANVAS_DrawLine(canvas, kFar, kNear, kNear, kFar);
    VELMCANVAS_DrawAlphaRect(canvas, kFar, kFar, kFar, kFar, VELMCANVASALPHA_DARKTOP);
    VELMCANVAS_PutImage(canvas, kFar, kFar, kFar, kFar, &index, 1, 1, 1, kNear, kFar, kFar, kFar);
    VELMCANVAS_TextOut(canvas, kFar, kFar, "far");
    // kNear + kFar is -1, so this rectangle lies wholly left of and above the surface.
    VELMCANVAS_FillRect(canvas, kNear, kNear, kFar, kFar, 0);
    VELMCANVAS_FillRect(canvas, -10, -10, kFar, kFar, 0); // cut to the surface, which it covers
    VELMCANVAS_ShadowRect(canvas, kFar, kFar, kFar, kFar, kFar, 0xFF000010);
    VELMCANVAS_SetDrawArea(canvas, &far_area);
    VELMCANVAS_ProtectDrawArea(canvas, &far_area);
    VELMCANVAS_ClearDrawArea(canvas);
    VELMCANVAS_ClearDrawArea(canvas);
    VELMCANVAS_RestoreOverlay(canvas);
    Next(pictures);

    Background(kRed);
    EXPECT_EQ(VELMCANVAS_Clear(canvas), 1); // transparent from here on
    VELMCANVAS_SelectColor(canvas, 0xFFFFFF);
    // SetAlphaFactor returns the previous factor: 1.0 on a new canvas, then 0.5 when it is set
    // back.
    EXPECT_EQ(VELMCANVAS_SetAlphaFactor(canvas, 0.5f), 1.0f);
    VELMCANVAS_FillRect(canvas, 0, 0, 10, 10, 0);
    VELMCANVAS_DrawLine(canvas, 0, 20, 10, 20);
    EXPECT_EQ(VELMCANVAS_SetAlphaFactor(canvas, 1.0f), 0.5f);
    // 300 is not one of the alpha modes, so the call is refused with 0.
    EXPECT_EQ(VELMCANVAS_DrawAlphaRect(canvas, 0, 0, 10, 10, 300), 0);
    EXPECT_EQ(VELMCANVAS_DrawAlphaRect(canvas, 0, 30, 100, 10, VELMCANVASALPHA_DARKRIGHT), 1);
    // Two columns, four rows: red, green, blue, white from the top.
    const uint32_t pixels[8] = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00,
                                0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF};
    // The ninth argument is 0 for these 32-bit pixels and 1 for the index bytes below; 2 is
    // refused, as is a column count of 0 in the next call.
    EXPECT_EQ(VELMCANVAS_PutImage(canvas, 10, 50, 2, 2, pixels, 2, 4, 0, 0, 0, 2, 2), 1);
    EXPECT_EQ(VELMCANVAS_PutImage(canvas, 20, 50, 2, 2, pixels, 2, 4, 2, 0, 0, 2, 2), 0);
    EXPECT_EQ(VELMCANVAS_PutImage(canvas, 20, 50, 2, 2, pixels, 0, 4, 0, 0, 0, 2, 2), 0);
    // A new canvas starts with the inverted linear grey scale.
    const unsigned char indices[4] = {0, 100, 200, 255};
    // The same four indices are drawn on rows 60 and 61, before and after CE2K is selected, so the
    // sheet records both colour maps side by side.
    VELMCANVAS_PutImage(canvas, 0, 60, 4, 1, indices, 4, 1, 1, 0, 0, 4, 1);
    EXPECT_EQ(VELMCANVAS_SelectColorMap(canvas, &VELMCOLORMAP_CE2K), 1);
    VELMCANVAS_PutImage(canvas, 0, 61, 4, 1, indices, 4, 1, 1, 0, 0, 4, 1);
    Next(pictures);

    QImage source(6, 4, QImage::Format_ARGB32);
    source.fill(qRgb(10, 200, 30));
    const QByteArray png = PngOf(source);
    // The PNG bytes decode into an image, while arbitrary text or a length of 0 give null.
    VELMCANVASIMAGE image = VELMCANVAS_LoadImageQT(png.constData(), png.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(VELMCANVAS_LoadImageQT("not an image", 12), nullptr);
    EXPECT_EQ(VELMCANVAS_LoadImageQT(png.constData(), 0), nullptr);
    EXPECT_EQ(VELMCANVAS_PasteImage(canvas, image, 1, 1), 1);
    EXPECT_EQ(VELMCANVAS_PasteImageScaled(canvas, image, 20, 20, 30, 2), 1);
    // A 3x3 image is filled from the output's top-left corner and pasted again at (100,50); both
    // images are destroyed through the canvas that made them.
    VELMCANVASIMAGE copy = VELMCANVAS_CreateImage(canvas, 3, 3);
    EXPECT_EQ(VELMCANVAS_CopyImage(canvas, 0, 0, 3, 3, copy), 1);
    EXPECT_EQ(VELMCANVAS_PasteImage(canvas, copy, 100, 50), 1);
    EXPECT_EQ(VELMCANVAS_DestroyImage(canvas, copy), 1);
    EXPECT_EQ(VELMCANVAS_DestroyImage(canvas, image), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage wide(40, 10, QImage::Format_ARGB32);
    wide.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(wide.save(dir.filePath("wide.png")));
    // A file image is drawn into a 20x20 box, while a path that does not exist returns 0.
    EXPECT_EQ(VELMCANVAS_DrawImage(canvas, 40, 60, 20, 20, dir.filePath("wide.png").toLocal8Bit().constData()), 1);
    EXPECT_EQ(VELMCANVAS_DrawImage(canvas, 0, 0, 20, 20, dir.filePath("missing.png").toLocal8Bit().constData()), 0);
    pictures.push_back(Output());
    // The last scene is taken with Output rather than Next, since no further canvas is needed.
    EXPECT_TRUE(velmtest::MatchesGolden(velmtest::StackImages(pictures), "primitives", {8, 0.0}));
}

TEST_F(QtCanvas, TextIsMeasuredInTheSelectedFont)
{
    _VELMCANVASFONT font{"Tahoma", 8.0f, 0, {0, 0, 0, 0}};
    ASSERT_EQ(VELMCANVAS_SelectFont(canvas, &font), 1);
    // Widths and heights at size 8 are the baseline for the 16-point checks below.
    const int small_width = VELMCANVAS_TextWidth(canvas, "Waveform");
    const int small_height = VELMCANVAS_TextHeight(canvas, "Waveform");
    font.size = 16.0f;
    ASSERT_EQ(VELMCANVAS_SelectFont(canvas, &font), 1);
    // Doubling the size must more than double the height's baseline in width terms: over 1.5 times
    // the small width.
    EXPECT_GT(VELMCANVAS_TextWidth(canvas, "Waveform"), small_width * 3 / 2);
    EXPECT_GT(VELMCANVAS_TextHeight(canvas, "Waveform"), small_height);
    // An empty string measures 0 wide.
    EXPECT_EQ(VELMCANVAS_TextWidth(canvas, ""), 0);
    // The escape reads as one character.
    EXPECT_EQ(VELMCANVAS_TextWidth(canvas, "\\c,a"), VELMCANVAS_TextWidth(canvas, "\xE7"
                                                                                  "a"));
    // A zero size and a NaN size are both refused with 0.
    font.size = 0.0f;
    EXPECT_EQ(VELMCANVAS_SelectFont(canvas, &font), 0);
    font.size = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(VELMCANVAS_SelectFont(canvas, &font), 0);
}

// Each drawing on a fresh canvas, stacked into one sheet: gradients, lines,
// paths, envelopes and points, raw, copied, tiled and scaled images, the low
// profile; then text styles, vertical and phonetic text.
TEST_F(QtCanvas, GoldenSheets)
{
    std::vector<QImage> pictures;
    Background(kGround);
    // With no alpha bytes, the gradient runs from orange to purple.
    VELMCANVAS_SelectGradient(canvas, kOrange, kPurple);
    VELMCANVAS_FillHorzGradientRect(canvas, 8, 8, 144, 24, 0);
    VELMCANVAS_FillVertGradientRect(canvas, 8, 40, 60, 52, 20);
    // Alphas from the colours' top bytes: opaque orange to a faint light.
    VELMCANVAS_SelectGradient(canvas, 0xFF000000 | kOrange, 0x20000000 | kLight);
    VELMCANVAS_FillHorzGradientRect(canvas, 80, 40, 72, 52, 0x400 | 0x20000 | 24);
    Next(pictures);
    Background(kGround);
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_DrawLine(canvas, 4, 4, 60, 4);
    VELMCANVAS_DrawLine(canvas, 60, 8, 4, 8);
    VELMCANVAS_DrawLine(canvas, 4, 12, 60, 30);
    // MoveTo before InitPath makes the path start at (70,30); the eight LineTo steps zigzag
    // between y 5 and 30 up to (150,30), and ClosePath joins the end back to the start.
    VELMCANVAS_MoveTo(canvas, 70, 30);
    VELMCANVAS_InitPath(canvas);
    for (int i = 1; i <= 8; ++i) VELMCANVAS_LineTo(canvas, 70 + i * 10, (i % 2) ? 5 : 30);
    VELMCANVAS_ClosePath(canvas);
    // An envelope: the top edge left to right, then the bottom edge back.
    std::vector<int> xs, ys;
    // 140 points in all. The top edge stays in y 48..60, since (i*7)%13 is 0..12; for example i =
    // 2 gives 14 % 13 = 1 and y = 59. The bottom edge stays in y 66..76.
    for (int i = 0; i < 70; ++i) {
        xs.push_back(10 + i * 2);
        ys.push_back(60 - (i * 7) % 13);
    }
    for (int i = 69; i >= 0; --i) {
        xs.push_back(10 + i * 2);
        ys.push_back(66 + (i * 5) % 11);
    }
    VELMCANVAS_SelectColor(canvas, kOrange);
    // The selected orange and a purple with alpha byte 0x80, passed as the last argument, are both
    // used for the polygon.
    VELMCANVAS_DrawPolygon(canvas, xs.data(), ys.data(), static_cast<int>(xs.size()), 0x80000000 | kPurple);
    const int px[] = {4, 30, 50, 90, 156};
    const int py[] = {96, 84, 94, 82, 92};
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_DrawPolyline(canvas, px, py, 5);
    // Ten points, at x = 100, 105, … 145.
    for (int i = 0; i < 10; ++i) VELMCANVAS_DrawPoint(canvas, 100 + i * 5, 40, kOrange);
    Next(pictures);
    Background(kGround);
    // A premultiplied ramp whose rows fade from opaque to clear.
    std::vector<uint32_t> ramp(64 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Each channel is scaled by the row's alpha. For example, x = 63 on row 0 gives a =
            // 255 and r = 63*4 = 252, while the last row has a = 255 - 248 = 7. Green stays 0.
            const uint32_t a = 255 - y * 8, r = x * 4 * a / 255, b = (63 - x) * 4 * a / 255;
            ramp[y * 64 + x] = (a << 24) | (r << 16) | b;
        }
    }
    VELMCANVAS_PutImage(canvas, 4, 4, 64, 32, ramp.data(), 64, 32, 0, 0, 0, 64, 32);
    // Takes the 32x16 block starting at column 16 of the top rows and stretches it to 84x32.
    VELMCANVAS_PutImage(canvas, 72, 4, 84, 32, ramp.data(), 64, 32, 0, 16, 0, 32, 16); // upper half, scaled
    VELMCANVASIMAGE tile = VELMCANVAS_CreateImage(canvas, 10, 8);
    // The tile is copied from the ramp already drawn on the output, so it must come after the
    // PutImage calls.
    VELMCANVAS_CopyImage(canvas, 20, 8, 10, 8, tile);
    const _VELMRECT area{4, 44, 70, 52, 73, 95};
    // The area is 70x52 from (4,44), with right 73 and bottom 95, and the tile repeats across it.
    VELMCANVAS_TileImage(canvas, tile, &area);
    VELMCANVAS_PasteImageScaled(canvas, tile, 80, 44, 76, 52);
    VELMCANVAS_DestroyImage(canvas, tile);
    Next(pictures);
    Background(kGround);
    // Low profile stays on for the fill, the line and the shadow in this scene.
    VELMCANVAS_UseLowProfile(canvas, 1);
    VELMCANVAS_SelectColor(canvas, kLight);
    VELMCANVAS_FillRect(canvas, 8, 8, 60, 40, 20);
    VELMCANVAS_DrawLine(canvas, 80, 8, 152, 92);
    VELMCANVAS_SelectShadowColor(canvas, 0x000000);
    VELMCANVAS_ShadowRect(canvas, 20, 64, 40, 20, 8, 0xA0000008);
    Next(pictures);
    // The four shape scenes are checked before the text is drawn on the current canvas.
    EXPECT_TRUE(velmtest::MatchesGolden(velmtest::StackImages(pictures), "shapes_sheet", velmtest::kShapes));
    Background(kGround);
    // The font's colour bytes E0 F0 C0 match kLight.
    _VELMCANVASFONT font{"Tahoma", 9.0f, 0, {0xE0, 0xF0, 0xC0, 0}};
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOut(canvas, 4, 2, "Waveform 0:01.250");
    font.style = VELMCANVASFONT_BOLD | VELMCANVASFONT_SHADOW;
    VELMCANVAS_SelectFont(canvas, &font);
    // The bold shadowed line is drawn in this font colour rather than the one given in the font
    // struct.
    VELMCANVAS_SelectFontColor(canvas, 0x40C0FF);
    VELMCANVAS_TextOut(canvas, 4, 20, "Bold with shadow");
    font.style = VELMCANVASFONT_ITALIC | VELMCANVASFONT_UNDERLINE;
    font.size = 11.0f;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOut(canvas, 4, 40, "Italic underlined");
    font.style = 0;
    VELMCANVAS_SelectFont(canvas, &font);
    // Phonetic escapes go through the same conversion that the TextConversion test checks.
    VELMCANVAS_TextOut(canvas, 4, 64, "\\shi\\:f \\'1f\\ef\\ng \\tf\\ae\\ng\\ks");
    font.size = 8.0f;
    VELMCANVAS_SelectFont(canvas, &font);
    VELMCANVAS_TextOutVertical(canvas, 150, 4, "dB scale");
    // The text sheet is a single canvas, taken with Output and not stacked.
    EXPECT_TRUE(velmtest::MatchesGolden(Output(), "text_sheet", velmtest::kText));
}

TEST(TextConversion, Latin1BytesAndPhoneticEscapes)
{
    // Byte 0xE9 is é in Latin-1, so bytes above 0x7F are read as Latin-1 rather than as UTF-8.
    EXPECT_EQ(_Convert2QString("\xE9t\xE9"), QString::fromUtf8("été"));
    // Escapes give phonetic symbols; unknown ones a question mark, a cut one nothing.
    EXPECT_EQ(_Convert2QString("\\c,a"), QString::fromUtf8("ça"));
    EXPECT_EQ(_Convert2QString("\\shi\\:f p"), QString::fromUtf8("\u0283i\u02D0 p"));
    // "\\bs" yields a literal backslash, so a backslash can follow other escapes in the output.
    EXPECT_EQ(_Convert2QString("\\'1ba\\bs"), QString::fromUtf8("\u02C8ba\\"));
    EXPECT_EQ(_Convert2QString("\\|f\\`^"), QString::fromUtf8("|\u0300"));
    EXPECT_EQ(_Convert2QString("\\~^\\O."), QString::fromUtf8("\u0303\u0298"));
    EXPECT_EQ(_Convert2QString("\\zz"), QString("?"));
    EXPECT_EQ(_Convert2QString("a\\z"), QString("a?"));
    EXPECT_EQ(_Convert2QString("a\\"), QString("a"));
    // A backslash apostrophe before a break or the end is a modifier apostrophe.
    EXPECT_EQ(_Convert2QString("a\\' b"), QString::fromUtf8("a\u02BC b"));
    EXPECT_EQ(_Convert2QString("a\\'\nb"), QString::fromUtf8("a\u02BC\nb"));
    EXPECT_EQ(_Convert2QString("a\\'"), QString::fromUtf8("a\u02BC"));
}

} // namespace
