#pragma once

#include "controls/foundation/foundation_fwd.h"
#include "controls/foundation/region.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <span>
#include <vector>

class TBitmap;
class TGraphic;

using TcxBorders = TSet<TcxBorder>;
inline constexpr TcxBorders cxBordersAll{bLeft, bTop, bRight, bBottom};

// Text flags of TcxCanvas::DrawText and CalcTextRect (a 16-bit set).
inline constexpr unsigned tfLeft = 0x0001;
inline constexpr unsigned tfRight = 0x0002;
inline constexpr unsigned tfCenterH = 0x0004;
inline constexpr unsigned tfTop = 0x0008;
inline constexpr unsigned tfBottom = 0x0010;
inline constexpr unsigned tfCenterV = 0x0020;
inline constexpr unsigned tfSingleLine = 0x0040;
inline constexpr unsigned tfNoClip = 0x0080;
inline constexpr unsigned tfExpandTabs = 0x0100;
inline constexpr unsigned tfShowPrefix = 0x0200;
inline constexpr unsigned tfWordBreak = 0x0400;
inline constexpr unsigned tfEndEllipsis = 0x0800;
inline constexpr unsigned tfCalcRect = 0x1000;
inline constexpr unsigned tfPathEllipsis = 0x2000;
inline constexpr unsigned tfNoEditControl = 0x4000;

// A background: a tiling bitmap (may be nullptr) and the colour under it.
struct TcxBackground
{
    TBitmap* Bitmap = nullptr;
    TColor Color = clDefault;
};

// What every owner-drawn control paints through: a wrapper over a platform canvas that adds
// stacks of saved DC states, clip regions and font/brush/pen states, clipping in logical
// coordinates, frames drawn as filled strips on chosen sides, tiled backgrounds and text with its
// own alignment flags and an embossed disabled look. It never frees the canvas it wraps.
class TcxCanvas
{
public:
    explicit TcxCanvas(TCanvas* canvas) : FCanvas(canvas) {}
    virtual ~TcxCanvas();
    TcxCanvas(const TcxCanvas&) = delete;
    TcxCanvas& operator=(const TcxCanvas&) = delete;

    TCanvas* GetCanvas() const { return FCanvas; }
    TBrush* GetBrush() const { return FCanvas->GetBrush(); }
    TFont* GetFont() const { return FCanvas->GetFont(); }
    TPen* GetPen() const { return FCanvas->GetPen(); }
    HDC GetHandle() const { return FCanvas->GetHandle(); }
    void SetFont(TFont* font) { FCanvas->GetFont()->Assign(font); }

    TPoint GetDCOrigin() const;
    TPoint GetViewportOrigin() const;
    TPoint GetWindowOrigin() const;
    void SetWindowOrigin(const TPoint& origin);
    // Changes the brush colour only when it differs, so the brush handle is not made again.
    void SetBrushColor(TColor color);
    void SetFontAngle(int degrees);
    // Makes the canvas's font, brush and pen match what is selected into dc.
    void TakeObjectsFromDC(HDC dc);

    void SetPixel(int x, int y, TColor color) { FCanvas->SetPixels(x, y, color); }
    void MoveTo(int x, int y) { FCanvas->MoveTo(x, y); }
    void LineTo(int x, int y) { FCanvas->LineTo(x, y); }
    void Polygon(std::span<const TPoint> points) { FCanvas->Polygon(points); }
    void Polyline(std::span<const TPoint> points) { FCanvas->Polyline(points); }
    void DrawGraphic(int x, int y, TGraphic* graphic) { FCanvas->Draw(x, y, graphic); }
    void CopyRectFrom(const TRect& dest, TCanvas* source, const TRect& sourceRect)
    {
        FCanvas->CopyRect(dest, source, sourceRect);
    }
    void BeginPath();
    void EndPath();

    // clNone draws nothing; clDefault keeps the brush colour already set.
    void FillRectColor(const TRect& r, TColor color);
    // Fills with the brush, or tiles bitmap on the grid of its size in canvas coordinates. With
    // excludeRect, r is then taken out of the clip so later drawing leaves it alone.
    void FillRect(const TRect& r, TBitmap* bitmap = nullptr, bool excludeRect = false);
    // Each chosen side as a strip of lineWidth, in the order left, right, top, bottom, each strip
    // kept inside r.
    void FrameRect(const TRect& r, TColor color, int lineWidth = 1, TcxBorders borders = cxBordersAll,
                   bool excludeFrame = false);
    void DrawBorderedBackground(TRect r, const TcxBackground& background, TcxBorders borders, TColor frameColor,
                                int lineWidth, bool excludeRect);
    // Left and top in one colour, right and bottom in the other; right and bottom are drawn last,
    // so the top-right and bottom-left corners take the second colour.
    void DrawTwoColorFrame(const TRect& r, TColor leftTopColor, TColor rightBottomColor,
                           TcxBorders borders = cxBordersAll, int lineWidth = 1);
    void DrawEdge(const TRect& r, bool sunken, bool outer, TcxBorders borders = cxBordersAll);
    void DrawFocusRect(const TRect& r);
    void DrawFocusRectWidth(TRect r, int width);
    void InvertRect(const TRect& r);

    TSize GetTextExtentSize(const AnsiString& text);
    int GetTextWidth(const AnsiString& text) { return GetTextExtentSize(text).cx; }
    int GetTextHeight(const AnsiString& text) { return GetTextExtentSize(text).cy; }
    int FontHeight(TFont* font);
    // Measures text as DrawText would lay it out in r, then keeps the requested alignment of the
    // measured rectangle inside the r given.
    void CalcTextRect(const AnsiString& text, TRect& r, unsigned flags);
    // Text with the tf flags; a disabled text is drawn embossed (highlight at +1, +1, then shadow).
    void DrawText(const AnsiString& text, TRect r, unsigned flags, bool enabled = true);

    void ExcludeRectFromClip(const TRect& r);
    void ClipToRect(const TRect& r);
    // The DC's clip as a new region, in logical coordinates with considerOrigin; a DC without a
    // clip answers the rectangle 0..30000 in both directions.
    std::unique_ptr<TcxRegion> CopyClipRegion(bool considerOrigin = true);
    void SetClipRegion(const TcxRegion& region, TcxRegionOperation operation, bool considerOrigin = true);
    void SetClipRegion(std::unique_ptr<TcxRegion> region, TcxRegionOperation operation,
                       bool considerOrigin = true)
    {
        SetClipRegion(*region, operation, considerOrigin);
    }

    // Saved states are popped by the code that pushed them, in reverse order; pops on an empty
    // stack do nothing.
    void PushDC();
    void PopDC();
    void PushClipRegion();
    void PopClipRegion();
    void PushState();
    void PopState();

    // Turns or mirrors a 32-bit bitmap: angle 0 none, 1 a quarter turn counter-clockwise, 2 a
    // quarter turn clockwise, 3 a half turn.
    void RotateBitmap(TBitmap* bitmap, int angle, bool mirrorVertically);

protected:
    void SetWrapped(TCanvas* canvas) { FCanvas = canvas; }

private:
    // The font, brush and pen as PushState found them, with the handles they had then. A pop
    // that finds one of them as it was leaves it alone, so its handle is not made again.
    struct SavedObjects
    {
        TFont Font;
        TBrush Brush;
        TPen Pen;
        HGDIOBJ FontHandle = nullptr;
        HGDIOBJ BrushHandle = nullptr;
        HGDIOBJ PenHandle = nullptr;
    };

    TCanvas* FCanvas;  // link; not owned
    std::vector<int> FSavedDCs;
    // A saved clip; nullptr stands for "the DC had no clip", restored as no clip.
    std::vector<std::unique_ptr<TcxRegion>> FSavedRegions;
    // Kept from push to push (a control draws each of its parts inside a saved state); the first
    // FStateDepth are in use.
    std::vector<std::unique_ptr<SavedObjects>> FSavedStates;
    std::size_t FStateDepth = 0;
};

// A canvas over the screen DC, for measuring text. The shared one lives until the foundation's
// drawing shuts down.
class TcxScreenCanvas : public TcxCanvas
{
public:
    TcxScreenCanvas();
    ~TcxScreenCanvas() override;

private:
    std::unique_ptr<TCanvas> FScreenCanvas;
};

TcxScreenCanvas* GetScreenCanvas();
void FreeScreenCanvas();

unsigned ConvertTextFlagsToDT(unsigned flags);
int DrawTextOnDC(HDC dc, const AnsiString& text, TRect& r, unsigned dtFlags, int count = -1);
bool ExtTextOutRect(HDC dc, const AnsiString& text, const TPoint& p, const TRect& r, unsigned options,
                    int count = -1);
bool ExtTextOutAt(HDC dc, const AnsiString& text, const TPoint& p, unsigned options, int count = -1);
int MeasureFontTextWidth(TFont* font, const AnsiString& text, int size = 0);
int MeasureFontTextHeight(TFont* font, const AnsiString& text, int size = 0);
TSize GetTextLineSize(HDC dc, const AnsiString& text);
// The narrowest rectangle that holds text word-wrapped in lineCount lines (binary search on the
// width); with fixHeight the height is exactly lineCount lines.
void CalcMultiLineTextRect(HDC dc, const AnsiString& text, int lineCount, bool fixHeight, TRect& r);
void InvalidateWindowRect(HWND window, const TRect& r, bool erase);
void InvalidateWindow(HWND window, bool erase);
TRect& ShrinkRectByMargins(TRect& r, const TRect& margins);
bool BitBltRect(HDC destDC, HDC sourceDC, const TRect& destRect, const TPoint& sourceTopLeft, DWORD rop);
bool IsNonLatinCharsetText(int charset, const AnsiString& text);
