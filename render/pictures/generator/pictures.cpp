/*
 * Lists every picture the generator writes, pairing each name with a function that takes no
 * arguments and draws it, and hands the list out as a span. Painters that take parameters are
 * adapted through With, which fixes their arguments at compile time, so every entry can be called
 * the same way. The names become the PNG file names, and the entries are kept in alphabetical
 * order of name.
 */
#include "render/pictures/generator/pictures.h"

namespace velm::pictures {
namespace {

using enum FrameLook;
using enum FramePiece;

// A picture drawn by one of the parameterised painters.
template <auto draw, auto... arguments>
QImage With()
{
    // For example, With<DrawVolume, 2> returns DrawVolume(2). The arguments are template
    // parameters, so each must be a constant expression such as an enum value, an int or a bool.
    return draw(arguments...);
}

// Names do not always match the enum: RectWhole is saved as RegionRectOpen and RectTop as
// RegionRectTopOpen, and the volume argument of -1 is the muted VolumeOff while 3 waves is
// VolumeOn. The Selected look has only eleven pieces: no ragged edges and no square corners.
const PictureSpec kPictures[] = {
    {"Background", DrawBackgroundTile},
    {"BottomCursorSlider", With<DrawSlider, SliderKind::EditBottom>},
    {"Cancel", DrawCancel},
    {"LeftSelectionSlider", With<DrawSlider, SliderKind::SelectionBegin>},
    {"Lupa", With<DrawMagnifierIcon, false>},
    {"LupaMenu", With<DrawMagnifierIcon, true>},
    {"Mouse", DrawMouse},
    {"PlayOverlay", DrawPlayOverlay},
    {"RedCursorSlider", With<DrawSlider, SliderKind::Play>},
    {"RegionRaggedLeft", With<DrawFramePiece, Plain, RaggedLeft>},
    {"RegionRaggedRight", With<DrawFramePiece, Plain, RaggedRight>},
    {"RegionRectBottomLeft", With<DrawFramePiece, Plain, RectBottomLeft>},
    {"RegionRectBottomOpen", With<DrawFramePiece, Plain, RectBottom>},
    {"RegionRectBottomRight", With<DrawFramePiece, Plain, RectBottomRight>},
    {"RegionRectLeft", With<DrawFramePiece, Plain, RectLeft>},
    {"RegionRectOpen", With<DrawFramePiece, Plain, RectWhole>},
    {"RegionRectRight", With<DrawFramePiece, Plain, RectRight>},
    {"RegionRectTopLeft", With<DrawFramePiece, Plain, RectTopLeft>},
    {"RegionRectTopOpen", With<DrawFramePiece, Plain, RectTop>},
    {"RegionRectTopRight", With<DrawFramePiece, Plain, RectTopRight>},
    {"RegionRoundBottomLeftOpen", With<DrawFramePiece, Plain, RoundBottomLeft>},
    {"RegionRoundBottomRightOpen", With<DrawFramePiece, Plain, RoundBottomRight>},
    {"RegionRoundLeftOpen", With<DrawFramePiece, Plain, RoundLeft>},
    {"RegionRoundRightOpen", With<DrawFramePiece, Plain, RoundRight>},
    {"RegionRoundTopLeftOpen", With<DrawFramePiece, Plain, RoundTopLeft>},
    {"RegionRoundTopRightOpen", With<DrawFramePiece, Plain, RoundTopRight>},
    {"RightSelectionSlider", With<DrawSlider, SliderKind::SelectionEnd>},
    {"SelRegionRectBottomOpen", With<DrawFramePiece, Selected, RectBottom>},
    {"SelRegionRectLeft", With<DrawFramePiece, Selected, RectLeft>},
    {"SelRegionRectOpen", With<DrawFramePiece, Selected, RectWhole>},
    {"SelRegionRectRight", With<DrawFramePiece, Selected, RectRight>},
    {"SelRegionRectTopOpen", With<DrawFramePiece, Selected, RectTop>},
    {"SelRegionRoundBottomLeftOpen", With<DrawFramePiece, Selected, RoundBottomLeft>},
    {"SelRegionRoundBottomRightOpen", With<DrawFramePiece, Selected, RoundBottomRight>},
    {"SelRegionRoundLeftOpen", With<DrawFramePiece, Selected, RoundLeft>},
    {"SelRegionRoundRightOpen", With<DrawFramePiece, Selected, RoundRight>},
    {"SelRegionRoundTopLeftOpen", With<DrawFramePiece, Selected, RoundTopLeft>},
    {"SelRegionRoundTopRightOpen", With<DrawFramePiece, Selected, RoundTopRight>},
    {"TopCursorSlider", With<DrawSlider, SliderKind::EditTop>},
    {"TransparentCursorSlider", With<DrawSlider, SliderKind::Selection>},
    {"Volume33", With<DrawVolume, 1>},
    {"Volume66", With<DrawVolume, 2>},
    {"VolumeOff", With<DrawVolume, -1>},
    {"VolumeOn", With<DrawVolume, 3>},
    {"ZoomFull", With<DrawZoomButton, ZoomFace::Full>},
    {"ZoomIn", With<DrawZoomButton, ZoomFace::In>},
    {"ZoomOut", With<DrawZoomButton, ZoomFace::Out>},
    {"ZoomSelection", With<DrawZoomButton, ZoomFace::Selection>},
    {"ZoomVertIn", With<DrawZoomButton, ZoomFace::VerticalIn>},
    {"ZoomVertOut", With<DrawZoomButton, ZoomFace::VerticalOut>},
};

} // namespace

// The span views a static array, so it stays valid for the whole run, and its length comes from
// the array, so adding an entry needs no other change.
std::span<const PictureSpec> AllPictures()
{
    return kPictures;
}

} // namespace velm::pictures
