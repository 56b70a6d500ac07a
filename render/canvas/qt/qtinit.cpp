// The Qt back-end's operations table.
#include "render/canvas/qt/qtcanvas_internal.h"

namespace velm::canvas::qt {

const _VELMCANVASOPS &Operations()
{
    // Filled once, under the language's guarded initialisation.
    static const _VELMCANVASOPS ops = [] {
        // The table starts value-initialised, so any slot left unset is null; the lifecycle code
        // checks slots such as CreateCanvas and LoadImage for null before calling them.
        _VELMCANVASOPS table{};
        // The result is not checked, because the initializer fails only on a null pointer, and
        // &table is never null.
        VELMcanvas_QT_Initialize(&table);
        // The substitutions are entered here, once, together with the table.
        SubstituteDefaultFamilies();
        return table;
    }();
    return ops;
}

} // namespace velm::canvas::qt

// This writes a whole table, so it also serves a caller's own table. Every slot is set from the
// back-end functions named in the header.
int VELMcanvas_QT_Initialize(_VELMCANVASOPS *ops)
{
    using namespace velm::canvas::qt;
    // A null table returns 0 and nothing is written.
    if (!ops) return 0;
    *ops = _VELMCANVASOPS{
        .CreateCanvas = _CreateCanvas,
        .GetOutputHandle = _GetOutputHandle,
        .GetDrawObject = _GetDrawObject,
        .SetDrawObject = _SetDrawObject,
        .SelectTarget = _SelectTarget,
        .BeginDraw = _BeginDraw,
        .EndDraw = _EndDraw,
        .UseLowProfile = _UseLowProfile,
        .ResizeCanvas = _ResizeCanvas,
        .DestroyCanvas = _DestroyCanvas,
        .CopyCanvas = _CopyCanvas,
        .InitPath = _InitPath,
        .ClosePath = _ClosePath,
        .Clear = _Clear,
        .ProtectDrawArea = _ProtectDrawArea,
        .SetDrawArea = _SetDrawArea,
        .ClearDrawArea = _ClearDrawArea,
        .GetDimension = _GetDimension,
        .GetMaxDimension = _GetMaxDimension,
        .DrawPoint = _DrawPoint,
        .MoveTo = _MoveTo,
        .LineTo = _LineTo,
        .DrawPolygon = _DrawPolygon,
        .DrawPolyline = _DrawPolyline,
        .DrawLine = _DrawLine,
        .TextOut = _TextOut,
        .TextOutVertical = _TextOutVertical,
        .SaveOverlay = _SaveOverlay,
        .GetOverlayRect = _GetOverlayRect,
        .RestoreOverlay = _RestoreOverlay,
        .CreateImage = _CreateImage,
        .CopyImage = _CopyImage,
        .PasteImage = _PasteImage,
        .PasteImageScaled = _PasteImageScaled,
        .DestroyImage = _DestroyImage,
        .ImageWidth = _ImageWidth,
        .ImageHeight = _ImageHeight,
        .PutImage = _PutImage,
        .FillRect = _FillRect,
        .BorderRect = _BorderRect,
        .FillHorzGradientRect = _FillHorzGradientRect,
        .FillVertGradientRect = _FillVertGradientRect,
        .ShadowRect = _ShadowRect,
        .SelectColor = _SelectColor,
        .SelectColorMap = _SelectColorMap,
        .SelectShadowColor = _SelectShadowColor,
        .SelectFont = _SelectFont,
        .SelectFontColor = _SelectFontColor,
        .SelectGradient = _SelectGradient,
        .SetAlphaFactor = _SetAlphaFactor,
        .MoveBlock = _MoveBlock,
        .MoveBlock2 = _MoveBlock2,
        .TextWidth = _TextWidth,
        .TextHeight = _TextHeight,
        .DrawAlphaRect = _DrawAlphaRect,
        .DrawImage = _DrawImage,
        .LoadImage = _LoadImage,
    };
    // After the assignment every slot that is listed is non-null.
    return 1;
}
