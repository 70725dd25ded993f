// Text drawing and measuring of the canvas, and the free text routines on DCs.
#include "controls/foundation/canvas.h"

#include "controls/foundation/geometry.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/user/window_api.h"

#include <memory>

namespace {
// The charset DEFAULT_CHARSET stands for on this system's Russian locale.
constexpr int kSystemDefaultCharset = RUSSIAN_CHARSET;

// Holds the one screen canvas shared by the measuring helpers: GetScreenCanvas fills it on first
// use and FreeScreenCanvas empties it. A pointer got before the free must not be kept, since a
// later call builds a new canvas.
std::unique_ptr<TcxScreenCanvas>& SharedScreenCanvas()
{
    static std::unique_ptr<TcxScreenCanvas> canvas;
    return canvas;
}

// A canvas whose DC is the screen's, got on demand and released with the canvas.
class TScreenCanvas : public TCanvas
{
public:
    ~TScreenCanvas() override
    {
        if (HDC dc = RawHandle()) {
            // A DC from GetDC goes back through ReleaseDC. The handle is cleared first, so the
            // base destructor, which runs after this one, no longer holds a released DC.
            SetHandle(nullptr);
            ReleaseDC(nullptr, dc);
        }
    }

protected:
    void CreateHandle() override { SetHandle(GetDC(nullptr)); }
};

// Measures from the origin, so Right and Bottom of the result are the width and height of the
// text. The width is a wrapping limit under DT_WORDBREAK; DrawText widens the rectangle when a
// single word is longer.
TRect WrappedRect(HDC dc, const AnsiString& text, int width, unsigned flags)
{
    TRect r{0, 0, width, 1};
    DrawTextOnDC(dc, text, r, DT_CALCRECT | flags);
    return r;
}
} // namespace

TSize TcxCanvas::GetTextExtentSize(const AnsiString& text)
{
    TSize size{0, 0};
    GetTextExtentPoint32(GetHandle(), text.data(), int(text.size()), &size);
    return size;
}

int TcxCanvas::FontHeight(TFont* font)
{
    // The font stays assigned to the canvas after the call, so a caller that needs the former font
    // has to save it first.
    SetFont(font);
    return GetTextHeight("Qq");
}

// Lets DrawText shrink or grow r to the text, then shifts the result by the difference from the
// original size. With r 0..100 wide, centred text 30 wide moves by (100 - 30) / 2 = 35 and ends at
// 35..65. Text wider than r gets a negative shift and hangs over both sides.
void TcxCanvas::CalcTextRect(const AnsiString& text, TRect& r, unsigned flags)
{
    const int width0 = RectWidth(r);
    const int height0 = RectHeight(r);
    const unsigned dtFlags = ConvertTextFlagsToDT(flags);
    // A rectangle without width is measured as one unit wide, while the alignment below still
    // works from the original width0.
    if (width0 <= 0 && !text.empty())
        r.Right = r.Left + 1;
    // A result of 0 means nothing was measured, so the rectangle collapses to its top-left corner
    // before it is aligned.
    if (DrawTextOnDC(GetHandle(), text, r, (dtFlags & ~DT_VCENTER) | DT_CALCRECT) == 0) {
        r.Right = r.Left;
        r.Bottom = r.Top;
    }
    const int width1 = RectWidth(r);
    const int height1 = RectHeight(r);
    if (dtFlags & DT_CENTER)
        r = RectOffset(r, (width0 - width1) / 2, 0);
    else if (dtFlags & DT_RIGHT)
        r = RectOffset(r, width0 - width1, 0);
    if (dtFlags & DT_VCENTER)
        r = RectOffset(r, 0, (height0 - height1) / 2);
    else if (dtFlags & DT_BOTTOM)
        r = RectOffset(r, 0, height0 - height1);
}

void TcxCanvas::DrawText(const AnsiString& text, TRect r, unsigned flags, bool enabled)
{
    if (text.empty())
        return;
    // Plain single-line text is positioned here and written with ExtTextOut. Line breaking, prefix
    // characters and ellipses need the Win32 DrawText.
    const bool useDrawText =
        !(flags & tfSingleLine) || (flags & (tfShowPrefix | tfEndEllipsis | tfPathEllipsis)) != 0;
    // One pixel is held back at the right and bottom of disabled text, so that its highlight copy
    // at +1, +1 still fits in r.
    const int d = enabled ? 0 : 1;
    const TSize extent = GetTextExtentSize(text);
    if (RectWidth(r) >= extent.cx && RectHeight(r) >= extent.cy)
        flags |= tfNoClip;
    unsigned options = 0;
    if (useDrawText) {
        // DrawText honours DT_BOTTOM and DT_VCENTER just for single lines, so wrapped text is
        // measured first and r.Top moved. With r from 10 to 110 and a text height of 40, centring
        // gives (120 - 40) / 2 = 40.
        if (!(flags & tfSingleLine) && (flags & (tfBottom | tfCenterV))) {
            TRect wrapped{0, 0, RectWidth(r) - d, 0};
            CalcTextRect(text, wrapped, tfLeft | tfTop | (flags & (tfWordBreak | tfShowPrefix | tfNoEditControl)));
            const int height = RectHeight(wrapped);
            if (flags & tfBottom)
                r.Top = r.Bottom - height - d;
            else
                r.Top = (r.Top + r.Bottom - height) / 2;
        }
    } else {
        // Text that does not fit keeps the left edge of r, so its beginning stays visible. In a
        // width of 0..100, text 40 wide starts at 60 when right-aligned, or at 59 when disabled.
        if (extent.cx < RectWidth(r)) {
            if (flags & tfRight)
                r.Left = r.Right - extent.cx - d;
            else if (flags & tfCenterH)
                r.Left = (r.Left + r.Right - extent.cx) / 2;
        }
        if (extent.cy < RectHeight(r)) {
            if (flags & tfBottom)
                r.Top = r.Bottom - extent.cy - d;
            else if (flags & tfCenterV)
                r.Top = (r.Top + r.Bottom - extent.cy) / 2;
        }
        options = (flags & tfNoClip) ? 0 : ETO_CLIPPED;
    }
    const unsigned dtFlags = ConvertTextFlagsToDT(flags);
    const TBrushStyle brushStyle = GetBrush()->GetStyle();
    const TColor fontColor = GetFont()->GetColor();
    auto output = [&](TRect& at) {
        if (useDrawText)
            DrawTextOnDC(GetHandle(), text, at, dtFlags);
        else
            ExtTextOutRect(GetHandle(), text, at.TopLeft(), at, options);
    };
    if (!enabled) {
        // A clear brush keeps the shadow pass from painting a background over the highlight drawn
        // before it.
        GetBrush()->SetStyle(bsClear);
        GetFont()->SetColor(clBtnHighlight);
        TRect highlight{r.Left + 1, r.Top + 1, r.Right, r.Bottom};
        output(highlight);
        r = {r.Left, r.Top, r.Right - 1, r.Bottom - 1};
        GetFont()->SetColor(clBtnShadow);
    }
    output(r);
    if (GetBrush()->GetStyle() != brushStyle)
        GetBrush()->SetStyle(brushStyle);
    GetFont()->SetColor(fontColor);
}

TcxScreenCanvas::TcxScreenCanvas() : TcxCanvas(nullptr), FScreenCanvas(std::make_unique<TScreenCanvas>())
{
    // The base class is constructed before FScreenCanvas exists, so it starts with nullptr and
    // gets the real canvas here.
    SetWrapped(FScreenCanvas.get());
}

TcxScreenCanvas::~TcxScreenCanvas() = default;

TcxScreenCanvas* GetScreenCanvas()
{
    auto& canvas = SharedScreenCanvas();
    if (!canvas)
        canvas = std::make_unique<TcxScreenCanvas>();
    return canvas.get();
}

void FreeScreenCanvas() { SharedScreenCanvas().reset(); }

unsigned ConvertTextFlagsToDT(unsigned flags)
{
    struct Pair
    {
        unsigned Flag, DT;
    };
    // tfLeft and tfTop have no entry because DT_LEFT and DT_TOP are zero: they are what remains
    // when no other alignment is set.
    constexpr Pair kPairs[] = {{tfRight, DT_RIGHT},           {tfCenterH, DT_CENTER},       {tfBottom, DT_BOTTOM},
                               {tfCenterV, DT_VCENTER},       {tfSingleLine, DT_SINGLELINE}, {tfNoClip, DT_NOCLIP},
                               {tfExpandTabs, DT_EXPANDTABS}, {tfEndEllipsis, DT_END_ELLIPSIS},
                               {tfCalcRect, DT_CALCRECT},     {tfPathEllipsis, DT_PATH_ELLIPSIS}};
    unsigned result = 0;
    for (const Pair& pair : kPairs)
        if (flags & pair.Flag)
            result |= pair.DT;
    // The prefix flag is inverted: DrawText treats & as a prefix by default, so it has to be told
    // not to.
    if (!(flags & tfShowPrefix))
        result |= DT_NOPREFIX;
    if (flags & tfWordBreak) {
        result |= DT_WORDBREAK;
        if (!(flags & tfNoEditControl))
            result |= DT_EDITCONTROL;
    }
    return result;
}

int DrawTextOnDC(HDC dc, const AnsiString& text, TRect& r, unsigned dtFlags, int count)
{
    return ::DrawText(dc, text.data(), count < 0 ? int(text.size()) : count, &r, dtFlags);
}

bool ExtTextOutRect(HDC dc, const AnsiString& text, const TPoint& p, const TRect& r, unsigned options, int count)
{
    return ExtTextOut(dc, p.X, p.Y, options, &r, text.data(), UINT(count < 0 ? text.size() : count), nullptr) != FALSE;
}

bool ExtTextOutAt(HDC dc, const AnsiString& text, const TPoint& p, unsigned options, int count)
{
    return ExtTextOut(dc, p.X, p.Y, options, nullptr, text.data(), UINT(count < 0 ? text.size() : count), nullptr) !=
           FALSE;
}

namespace {
// Works on the shared screen canvas, whose font is overwritten by each call; the caller's font is
// left as it was. A size of 0 keeps the font's own size.
TSize MeasureFontText(TFont* font, const AnsiString& text, int size)
{
    TcxScreenCanvas* screen = GetScreenCanvas();
    screen->GetFont()->Assign(font);
    if (size != 0)
        screen->GetFont()->SetSize(size);
    return screen->GetTextExtentSize(text);
}
} // namespace

int MeasureFontTextWidth(TFont* font, const AnsiString& text, int size) { return MeasureFontText(font, text, size).cx; }

int MeasureFontTextHeight(TFont* font, const AnsiString& text, int size) { return MeasureFontText(font, text, size).cy; }

TSize GetTextLineSize(HDC dc, const AnsiString& text)
{
    TRect r;
    CalcMultiLineTextRect(dc, text, 1, false, r);
    return RectSize(r);
}

// For one line this measures directly, which also ends the recursion through GetTextLineSize. For
// more lines it halves the range of widths until lo and hi are neighbours.
void CalcMultiLineTextRect(HDC dc, const AnsiString& text, int lineCount, bool fixHeight, TRect& r)
{
    r = {};
    if (lineCount <= 0)
        return;
    if (lineCount == 1) {
        DrawTextOnDC(dc, text, r, DT_CALCRECT | DT_SINGLELINE);
        return;
    }
    const int target = lineCount * GetTextLineSize(dc, "Wg").cy;
    // Wrapping at width 1 breaks at every chance, so lo starts at the widest unbreakable piece; hi
    // starts at the width of the text on one line. With lo 40 and hi 200 the first try is 120: too
    // tall makes lo 120, otherwise hi becomes 120.
    int lo = RectWidth(WrappedRect(dc, text, 1, DT_WORDBREAK));
    int hi = RectWidth(WrappedRect(dc, text, 0, DT_SINGLELINE));
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (RectHeight(WrappedRect(dc, text, mid, DT_WORDBREAK)) > target)
            lo = mid;
        else
            hi = mid;
    }
    // The starting lo was never tried in the loop and may already fit, so it is tested before
    // falling back to hi.
    r = WrappedRect(dc, text, lo, DT_WORDBREAK);
    if (r.Bottom > target)
        r = WrappedRect(dc, text, hi, DT_WORDBREAK);
    if (fixHeight)
        r.Bottom = target;
}

void InvalidateWindowRect(HWND window, const TRect& r, bool erase) { InvalidateRect(window, &r, erase); }

void InvalidateWindow(HWND window, bool erase) { InvalidateRect(window, nullptr, erase); }

TRect& ShrinkRectByMargins(TRect& r, const TRect& margins)
{
    r = RectInsideMargins(r, margins);
    return r;
}

bool IsNonLatinCharsetText(int charset, const AnsiString& text)
{
    // The first byte decides for the whole text: an ASCII start answers false whatever the
    // charset. Empty text is judged by its charset alone.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80)
        return false;
    if (charset == DEFAULT_CHARSET)
        charset = kSystemDefaultCharset;
    return charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET || charset == ARABIC_CHARSET;
}
