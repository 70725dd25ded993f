/*
 * Lays out and paints the strip that a sizeable drop-down window carries in its non-client area.
 * The grip corner decides everything else: which edge the strip lies on, how the grip is mirrored
 * and which end gets the close button. Drawing is done in window coordinates with the origin at
 * the window's top left, and the two hit rectangles are turned into screen coordinates on the way
 * out. Grip and button are painted first and cut out of the clip region, so the strip's background
 * can then be filled in one call.
 */
#include "controls/foundation/dropdown_frame.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{

constexpr int kGripEdgeStrip = 2;  // cut from the grip on the corner's sides

bool IsRightCorner(TcxGripCorner corner)
{
    return corner == gcTopRight || corner == gcBottomRight;
}

bool IsTopCorner(TcxGripCorner corner)
{
    return corner == gcTopLeft || corner == gcTopRight;
}

// Cuts the strip on the corner's side off image (at its start when atStart) and answers it.
TRect CutEdgeStrip(TRect& image, bool horizontally, bool atStart)
{
    TRect strip = image;
    // The references pick the edges to move, so one body serves all four sides. With image
    // spanning 0 to 17 across, atStart gives a strip 0 to 2 and leaves 2 to 17; otherwise the
    // strip is 15 to 17 and 0 to 15 remains.
    Longint& stripFar = horizontally ? (atStart ? strip.Right : strip.Left) : (atStart ? strip.Bottom : strip.Top);
    Longint& imageNear = horizontally ? (atStart ? image.Left : image.Right) : (atStart ? image.Top : image.Bottom);
    const Longint imageEdge = imageNear;
    stripFar = atStart ? imageEdge + kGripEdgeStrip : imageEdge - kGripEdgeStrip;
    imageNear = stripFar;
    return strip;
}

TRect ToScreen(const TRect& r, const TRect& windowRect)
{
    return Rect(r.Left + windowRect.Left, r.Top + windowRect.Top, r.Right + windowRect.Left, r.Bottom + windowRect.Top);
}

// Saves the DC's clip region and puts it back on every way out (none when there was none).
class ClipRegionGuard
{
public:
    explicit ClipRegionGuard(HDC dc) : FDC(dc), FSaved(CreateRectRgn(0, 0, 0, 0))
    {
        // GetClipRgn copies into an existing region, hence the empty one made above, and answers 1
        // only when the DC has a clip region.
        FHadClip = GetClipRgn(dc, FSaved) == 1;
    }
    ~ClipRegionGuard()
    {
        // SelectClipRgn works on a copy, so the saved region can be deleted straight after; a null
        // region removes the clipping.
        SelectClipRgn(FDC, FHadClip ? FSaved : nullptr);
        DeleteObject(FSaved);
    }
    ClipRegionGuard(const ClipRegionGuard&) = delete;
    ClipRegionGuard& operator=(const ClipRegionGuard&) = delete;

private:
    HDC FDC;
    HRGN FSaved;
    bool FHadClip = false;
};

}  // namespace

Integer GetDropDownNCHeight()
{
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int captionButton = GetSystemMetrics(SM_CYSIZE);
    // The larger of scroll bar height plus 3 and caption button height plus 1: 17 and 18 give 20,
    // 17 and 22 give 23. The separating line's one pixel is included.
    return scrollHeight + 2 < captionButton ? captionButton + 1 : scrollHeight + 3;
}

TcxGripCorner GetDropDownGripCorner(const TRect& editRect, const TRect& dropDownRect)
{
    const bool below = editRect.Bottom < dropDownRect.Bottom;
    const bool right = editRect.Left < dropDownRect.Right;
    // Relies on the order of TcxGripCorner: 2 selects the bottom pair and 1 the right one, so both
    // together give 3, gcBottomRight.
    return TcxGripCorner((below ? 2 : 0) + (right ? 1 : 0));
}

Integer GripCornerToHitTest(TcxGripCorner corner)
{
    // Indexed by the corner's value, so the codes must stay in the order of TcxGripCorner.
    constexpr Integer codes[] = {HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT};
    return codes[corner];
}

void DrawGripCornerSizeGrip(HDC dc, TRect& r, TcxGripCorner corner)
{
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    if (IsRightCorner(corner))
        r.Left = r.Right - width;
    else
        r.Right = r.Left + width;
    if (IsTopCorner(corner))
        r.Bottom = r.Top + height;
    else
        r.Top = r.Bottom - height;

    // The system grip is drawn for a bottom right corner, so left corners need a horizontal flip
    // and top corners a vertical one.
    const bool mirrorHorizontally = !IsRightCorner(corner);
    const bool mirrorVertically = IsTopCorner(corner);
    TRect image = r;
    // The second strip is cut from what the first one left, so they don't overlap. For a bottom
    // right grip of 17 by 17 the image that remains is the upper left 15 by 15.
    for (const bool horizontally : {true, false}) {
        const TRect strip = CutEdgeStrip(image, horizontally, horizontally ? mirrorHorizontally : mirrorVertically);
        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    }

    // Draw the system grip upright into a bitmap and copy it mirrored, so its lines face the corner.
    const int imageWidth = image.Width();
    const int imageHeight = image.Height();
    // Leaves before any GDI object is created; r already holds the grip's rectangle by now.
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    HDC memoryDC = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, imageWidth, imageHeight);
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    TRect grip = Rect(0, 0, imageWidth, imageHeight);
    DrawFrameControl(memoryDC, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // A negative extent makes StretchBlt run backwards from its start, which must then be the last
    // pixel inside. An image from 2 to 17 starts at 16 and covers 15 pixels down to 2.
    StretchBlt(dc, mirrorHorizontally ? image.Right - 1 : image.Left, mirrorVertically ? image.Bottom - 1 : image.Top,
               mirrorHorizontally ? -imageWidth : imageWidth, mirrorVertically ? -imageHeight : imageHeight, memoryDC,
               0, 0, imageWidth, imageHeight, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memoryDC, previous);
    DeleteObject(bitmap);
    DeleteDC(memoryDC);
}

void DrawDropDownCloseButton(HDC dc, TRect& r, bool hot, TcxGripCorner corner, bool flat, bool pressed)
{
    const int width = GetSystemMetrics(SM_CXSIZE);
    const int height = GetSystemMetrics(SM_CXSIZE) + 1;
    if (IsRightCorner(corner))
        r.Right = r.Left + width;
    else
        r.Left = r.Right - width;
    // Centred in the strip, one pixel lower for a bottom corner. In a strip from 0 to 22 a height
    // of 19 gives top 1, or 2 at the bottom; the latter shrinks to 4 to 19 below.
    r.Top = (r.Top + r.Bottom - height) / 2 + (IsTopCorner(corner) ? 0 : 1);
    r.Bottom = r.Top + height;
    InflateRect(r, -1, -2);

    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    TRect frame = r;
    if (hot && !flat)
        DrawEdge(dc, &frame, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    else
        FrameRect(dc, &frame, face);
    frame = r;
    InflateRect(frame, -1, -1);
    FrameRect(dc, &frame, face);

    // The caller has already excluded the grip from this DC's clip, so the narrowing below must be
    // undone on return without losing that exclusion.
    ClipRegionGuard clip(dc);
    IntersectClipRect(dc, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    // The glyph's rectangle is one pixel larger than r and the clip one pixel smaller, so the
    // control's own border is cut away.
    TRect glyph = r;
    InflateRect(glyph, 1, 1);
    if (GetSystemMetrics(SM_CXSIZE) != 22)
        OffsetRect(glyph, 0, 1);
    DrawFrameControl(dc, &glyph, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT | (pressed && !flat ? DFCS_PUSHED : 0));
}

void DrawDropDownNonClientFrame(HWND wnd, bool sizeable, bool flatBorder, TcxGripCorner corner, TRect& gripRect,
                                TRect& closeRect, bool mouseOver, bool mouseDown)
{
    HDC dc = GetWindowDC(wnd);
    DrawDropDownNonClientFrameOn(dc, wnd, sizeable, flatBorder, corner, gripRect, closeRect, mouseOver, mouseDown);
    ReleaseDC(wnd, dc);
}

// The caller's DC keeps the grip and the close button excluded from its clip region afterwards.
void DrawDropDownNonClientFrameOn(HDC dc, HWND wnd, bool sizeable, bool flatBorder, TcxGripCorner corner,
                                  TRect& gripRect, TRect& closeRect, bool mouseOver, bool mouseDown)
{
    TRect windowRect;
    GetWindowRect(wnd, &windowRect);
    TRect client;
    GetClientRect(wnd, &client);
    POINT clientOrigin{0, 0};
    ClientToScreen(wnd, &clientOrigin);
    // The client area's offset from the window's left edge is used as the border width on all four
    // sides.
    const int borderWidth = clientOrigin.X - windowRect.Left;

    TRect r = Rect(0, 0, windowRect.Width(), windowRect.Height());
    HBRUSH frameBrush = GetSysColorBrush(flatBorder ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
    FrameRect(dc, &r, frameBrush);
    // Cleared up front so that a frame that isn't sizeable reports no hit areas.
    gripRect = {};
    closeRect = {};
    if (sizeable) {
        InflateRect(r, -borderWidth, -borderWidth);
        const int stripHeight = GetDropDownNCHeight();
        TRect strip = r;
        TRect line = r;
        // Strip and line together take up stripHeight. With a height of 20, a top strip starting
        // at 1 ends at 20 and its line at 21; a bottom strip ending at 200 starts at 181, under a
        // line at 180.
        if (IsTopCorner(corner)) {
            strip.Bottom = strip.Top + stripHeight - 1;
            line = Rect(r.Left, strip.Bottom, r.Right, strip.Bottom + 1);
        } else {
            strip.Top = strip.Bottom - stripHeight + 1;
            line = Rect(r.Left, strip.Top - 1, r.Right, strip.Top);
        }
        FillRect(dc, &line, frameBrush);

        TRect grip = strip;
        DrawGripCornerSizeGrip(dc, grip, corner);
        ExcludeClipRect(dc, grip.Left, grip.Top, grip.Right, grip.Bottom);
        // The hit area reaches two pixels past the drawn grip, which makes it easier to catch, but
        // vertically it stays inside the strip.
        InflateRect(grip, 2, 2);
        grip.Top = std::max(grip.Top, strip.Top);
        grip.Bottom = std::min(grip.Bottom, strip.Bottom);
        gripRect = ToScreen(grip, windowRect);

        TRect close = strip;
        // With the button held and the mouse moved off, it stays hot but no longer looks pressed.
        DrawDropDownCloseButton(dc, close, mouseOver || mouseDown, corner, flatBorder, mouseOver && mouseDown);
        ExcludeClipRect(dc, close.Left, close.Top, close.Right, close.Bottom);
        closeRect = ToScreen(close, windowRect);

        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        const LONG style = GetWindowLong(wnd, GWL_STYLE);
        // With both scroll bars showing, neither covers the square where they meet, just above the
        // line, so it is filled here.
        if (!IsTopCorner(corner) && (style & WS_VSCROLL) != 0 && (style & WS_HSCROLL) != 0) {
            const int cornerWidth = GetSystemMetrics(SM_CXVSCROLL);
            const int cornerHeight = GetSystemMetrics(SM_CYHSCROLL);
            const TRect square = Rect(r.Right - cornerWidth, line.Top - cornerHeight, r.Right, line.Top);
            FillRect(dc, &square, GetSysColorBrush(COLOR_BTNFACE));
        }
    }
}

int DrawTextStr(HDC dc, const AnsiString& text, int count, TRect& r, UINT format)
{
    return DrawTextA(dc, text.c_str(), count, &r, format);
}

BOOL ExtTextOutStr(HDC dc, int x, int y, UINT options, const TRect* clipRect, const AnsiString& text)
{
    // The length is passed explicitly, so output doesn't stop at an embedded zero.
    return ExtTextOut(dc, x, y, options, clipRect, text.c_str(), UINT(text.size()), nullptr);
}
