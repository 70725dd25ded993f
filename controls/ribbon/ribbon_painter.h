#pragma once

#include "platform/forms/graphics_objects.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TBitmap;
class TcxCanvas;
class TdxCustomRibbon;
class TdxCustomRibbonSkin;
class TdxRibbonTabViewInfo;
class TIcon;

// Draws the ribbon's own parts with the ribbon's current skin; the view info says what is shown
// and where. Parts that must not be painted over (caption buttons, scroll buttons, tab headers,
// the bottom line) take themselves out of the canvas's clip once drawn.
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
    virtual void DrawApplicationButtonGlyph(TcxCanvas* canvas, const TRect& r, TBitmap* glyph);
    virtual void DrawBackground(TcxCanvas* canvas, const TRect& r);
    virtual void DrawGroupsArea(TcxCanvas* canvas, const TRect& r);
    virtual void DrawGroupScrollButton(TcxCanvas* canvas, const TRect& r, bool isLeft, bool isPressed, bool isHot);
    virtual void DrawCaptionText(TcxCanvas* canvas, const TRect& r, const AnsiString& documentName,
                                 const AnsiString& caption, bool isActive);
    virtual void DrawGlassCaptionText(TcxCanvas* canvas, const TRect& r, const AnsiString& documentName,
                                      const AnsiString& caption, bool isActive);
    virtual void DrawQuickAccessToolbar(TcxCanvas* canvas, const TRect& r, bool isActive);
    virtual void DrawTabScrollButton(TcxCanvas* canvas, const TRect& r, bool isLeft, bool isPressed, bool isHot);
    // button: 0 minimise, 1 restore, 2 close.
    virtual void DrawMDIButton(TcxCanvas* canvas, const TRect& r, int button, int state);
    void DrawHelpButton(TcxCanvas* canvas, const TRect& r, int state);

    // The tab row: scroll buttons, then the headers clipped to the row between the buttons.
    void DrawTabRow(TcxCanvas* canvas);
    void DrawTab(TcxCanvas* canvas, TdxRibbonTabViewInfo* tab);
    // The groups site's own picture, in the site's coordinates: the groups area, the active tab's
    // header again over the area's top edge, then the site's scroll buttons.
    void DrawGroupsSite(TcxCanvas* canvas);
    // The pressed application button over the open application menu window, so the button shows
    // above the menu.
    void DrawAppMenuButton(HWND menuWindow);
    void DrawDefaultGlyph(TcxCanvas* canvas, const TRect& r);
    // The parent form's icon, else the application's.
    TIcon* GetFormIcon();
    void DrawBottomLine(TcxCanvas* canvas);
    void DrawDesignPlaceholder(TcxCanvas* canvas);
    // The document name's colour in the caption: the fonts' own, or the skin's.
    TColor GetDocumentNameColor(bool isActive);

    // The caption line cut to width with an end ellipsis, measured in dc's font. The text itself
    // is never written: the cut is made on a copy that grows to hold the dots. Empty for an empty
    // line or a width of 0 or less.
    static AnsiString GetEllipsisText(HDC dc, const AnsiString& text, int width);

protected:
    TdxCustomRibbonSkin* GetSkin() const;
    // 0 normal, 1 hot, 2 pressed, from the controller's parts.
    int GetCaptionPartState(int part) const;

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
    // One line at the bottom, centred, or left-aligned when the headers are squeezed.
    virtual void DrawText(TcxCanvas* canvas, const TRect& r, const AnsiString& caption, bool leftAligned);

private:
    TdxCustomRibbonSkin* FSkin;
};
