#pragma once

#include "platform/forms/graphics_objects.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TcxCanvas;
class TdxCustomRibbon;
class TdxCustomRibbonSkin;

// Draws the ribbon's own parts with the ribbon's current skin; the view info says what is shown
// and where.
class TdxRibbonPainter
{
public:
    explicit TdxRibbonPainter(TdxCustomRibbon* ribbon);
    virtual ~TdxRibbonPainter();
    TdxRibbonPainter(const TdxRibbonPainter&) = delete;
    TdxRibbonPainter& operator=(const TdxRibbonPainter&) = delete;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }

    // The whole ribbon, in paint order.
    virtual void Paint(TcxCanvas* canvas);
    virtual void DrawCaption(TcxCanvas* canvas, const TRect& r, bool isActive, bool isZoomed);
    virtual void DrawFormBorderIcon(TcxCanvas* canvas, const TRect& r, int kind, int state);
    virtual void DrawFormBorders(TcxCanvas* canvas, const TRect& r, const TRect& borders, bool isActive);
    virtual void DrawApplicationButton(TcxCanvas* canvas, const TRect& r, int state);
    virtual void DrawBackground(TcxCanvas* canvas, const TRect& r);
    virtual void DrawGroupsArea(TcxCanvas* canvas, const TRect& r);
    virtual void DrawQuickAccessToolbar(TcxCanvas* canvas, const TRect& r, bool isActive);

private:
    TdxCustomRibbon* FRibbon;
};

// Draws one tab header with a skin.
class TdxRibbonTabPainter
{
public:
    explicit TdxRibbonTabPainter(TdxCustomRibbonSkin* skin);
    virtual ~TdxRibbonTabPainter();
    TdxRibbonTabPainter(const TdxRibbonTabPainter&) = delete;
    TdxRibbonTabPainter& operator=(const TdxRibbonTabPainter&) = delete;

    TdxCustomRibbonSkin* GetSkin() const { return FSkin; }

    virtual void DrawBackground(TcxCanvas* canvas, const TRect& r, int state);
    virtual void DrawSeparator(TcxCanvas* canvas, const TRect& r, BYTE alpha);
    virtual void DrawText(TcxCanvas* canvas, const TRect& r, const AnsiString& caption, bool leftAligned);

private:
    TdxCustomRibbonSkin* FSkin;
};
