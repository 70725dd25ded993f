/*
 * Draws edges, push, radio and check buttons, scroll and caption buttons, menu glyphs and focus
 * frames by filling small rectangles. DrawEdge, DrawFrameControl and DrawFocusRect look up the DC,
 * check the arguments, record the call if there is a recorder, and then paint through a Painter
 * unless the DC only records. The shape functions work in logical coordinates; Painter alone maps
 * them to the device and applies the clip. Edge shrinks its rectangle as it draws, and that is how
 * callers learn the inside. CreateCheckBoxSheet draws its cells through the same public functions.
 */
#include "platform/gdi/user_drawing.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/system_colors.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints single colours and inversions in logical coordinates on one DC, inside its clip.
class Painter
{
public:
    explicit Painter(DeviceContext& dc) : FDC(dc), FScope(dc) {}
    // Reports the change once, however many fills were made. This body runs before FScope is
    // destroyed, so the scope is still open here.
    ~Painter()
    {
        if (FDrawn)
            FScope.MarkChanged();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // When this is false, Fill and InvertEvenPixels do nothing, so the shape functions need no
    // check of their own.
    bool IsValid() const { return FScope.IsValid(); }

    // Right and Bottom are exclusive, and an empty or inverted rectangle is ignored. The rectangle
    // is mapped to device coordinates first, and each piece the clip leaves is written straight
    // into the pixel rows.
    void Fill(const TRect& logical, COLORREF color)
    {
        if (!IsValid() || logical.Right <= logical.Left || logical.Bottom <= logical.Top)
            return;
        const std::uint32_t pixel = PixelFromColorRef(color);
        const PixelView& view = FScope.View();
        ForEachClipRect(FDC, FDC.LogicalToDeviceRect(logical), [&](const TRect& piece) {
            for (int y = piece.Top; y < piece.Bottom; ++y)
                std::fill(view.Row(y) + piece.Left, view.Row(y) + piece.Right, pixel);
        });
        // Set even when the clip leaves nothing to paint, so a change may be reported without one.
        FDrawn = true;
    }

    void Pixel(int x, int y, COLORREF color) { Fill({x, y, x + 1, y + 1}, color); }

    // Inverts the colour of the pixels of a logical rectangle whose device coordinates have an
    // even sum.
    void InvertEvenPixels(const TRect& logical)
    {
        if (!IsValid() || logical.Right <= logical.Left || logical.Bottom <= logical.Top)
            return;
        const PixelView& view = FScope.View();
        ForEachClipRect(FDC, FDC.LogicalToDeviceRect(logical), [&](const TRect& piece) {
            // Each row starts on its first pixel with an even sum: with Left 3 and y 4 the sum is
            // 7, so the row starts at x 4 and goes on in twos. The exclusive-or leaves the top
            // byte alone, and repeating it brings the old colours back.
            for (int y = piece.Top; y < piece.Bottom; ++y)
                for (int x = piece.Left + ((piece.Left + y) & 1); x < piece.Right; x += 2)
                    view.At(x, y) ^= 0x00FFFFFFu;
        });
        FDrawn = true;
    }

private:
    DeviceContext& FDC;
    DrawScope FScope;
    bool FDrawn = false;
};

COLORREF Sys(int index)
{
    return GetSysColor(index);
}

// Paints a one-pixel line on each side named in sides, then moves r inwards on just those sides,
// so that the next call draws inside this one. Bottom and right come after top and left, so the
// dark colour wins the top-right and bottom-left corners where both lines are drawn.
void Border(Painter& painter, TRect& r, UINT sides, COLORREF light, COLORREF dark)
{
    if (sides & BF_TOP)
        painter.Fill({r.Left, r.Top, r.Right, r.Top + 1}, light);
    if (sides & BF_LEFT)
        painter.Fill({r.Left, r.Top, r.Left + 1, r.Bottom}, light);
    if (sides & BF_BOTTOM)
        painter.Fill({r.Left, r.Bottom - 1, r.Right, r.Bottom}, dark);
    if (sides & BF_RIGHT)
        painter.Fill({r.Right - 1, r.Top, r.Right, r.Bottom}, dark);
    if (sides & BF_LEFT)
        ++r.Left;
    if (sides & BF_TOP)
        ++r.Top;
    if (sides & BF_RIGHT)
        --r.Right;
    if (sides & BF_BOTTOM)
        --r.Bottom;
}

// Draws up to two nested borders, outer first, and leaves in r what they enclose. With all four
// sides and both layers, {0, 0, 20, 20} ends as {2, 2, 18, 18}. BF_MONO is tested before BF_FLAT,
// and the raised bit before the sunken one, so the first wins when both are set.
void Edge(Painter& painter, TRect& r, UINT edge, UINT flags)
{
    const UINT sides = flags & BF_RECT;
    const UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    if (outer) {
        if (flags & BF_MONO)
            Border(painter, r, sides, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        else if (flags & BF_FLAT)
            Border(painter, r, sides, Sys(COLOR_3DSHADOW), Sys(COLOR_3DSHADOW));
        else if (outer & BDR_RAISEDOUTER)
            Border(painter, r, sides, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW));
        else
            Border(painter, r, sides, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
    }
    if (inner) {
        if (flags & BF_MONO)
            Border(painter, r, sides, Sys(COLOR_WINDOW), Sys(COLOR_WINDOW));
        else if (flags & BF_FLAT)
            Border(painter, r, sides, Sys(COLOR_3DFACE), Sys(COLOR_3DFACE));
        else if (inner & BDR_RAISEDINNER)
            Border(painter, r, sides, Sys(COLOR_3DHILIGHT), Sys(COLOR_3DSHADOW));
        else
            Border(painter, r, sides, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
    }
    // Only what is left inside the borders is filled; with edge 0 that is the whole of r.
    if (flags & BF_MIDDLE)
        painter.Fill(r, Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
}

// A 20 x 13 rectangle gives side 13, moved 3 to the right. An inverted rectangle gives side 0, for
// which Disk and Ring draw nothing.
TRect CenteredSquare(const TRect& r)
{
    const int side = std::max<int>(0, std::min(r.Width(), r.Height()));
    const int left = r.Left + (r.Width() - side) / 2, top = r.Top + (r.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

// The tick of check boxes and menus: 7 x 7, stroked three pixels thick.
// clang-format off
constexpr const char* kTick[7] = {
    "......#",
    ".....##",
    "#...###",
    "##.###.",
    "#####..",
    ".###...",
    "..#....",
};
// clang-format on

void Tick(Painter& painter, const TRect& area, COLORREF color)
{
    // The mask has a fixed size, so a larger area just gets more margin: in a 9 x 9 area the tick
    // starts one pixel in.
    const int left = area.Left + (area.Width() - 7) / 2, top = area.Top + (area.Height() - 7) / 2;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kTick[y][x] == '#')
                painter.Pixel(left + x, top + y, color);
}

enum class Direction
{
    Up,
    Down,
    Left,
    Right
};

// A solid triangle, its base 2n-1 pixels and its height n, centred in area.
void Arrow(Painter& painter, const TRect& area, Direction direction, COLORREF color)
{
    const int side = std::min(area.Width(), area.Height());
    // For a 16 x 16 area n is 17 / 4 = 4, so the base is 7 pixels. With centre 7 and start 6, an
    // upward arrow grows from the single pixel x 7 in row 6 to x 4 through 10 in row 9. A tiny
    // area still gets one row.
    const int n = std::max(1, (side + 1) / 4);
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    const int across = vertical ? area.Width() : area.Height();
    const int along = vertical ? area.Height() : area.Width();
    const int centre = (across - 1) / 2;
    const int start = (along - n) / 2;
    // Up and left have their point at start; down and right have it at the far end, start + n - 1,
    // and widen backwards from there.
    for (int k = 0; k < n; ++k) {
        // Row k of the triangle, counted from its point.
        const int step =
            (direction == Direction::Up || direction == Direction::Left) ? start + k : start + n - 1 - k;
        const int from = centre - k, to = centre + k + 1;
        if (vertical)
            painter.Fill({area.Left + from, area.Top + step, area.Left + to, area.Top + step + 1}, color);
        else
            painter.Fill({area.Left + step, area.Top + from, area.Left + step + 1, area.Top + to}, color);
    }
}

TRect Shifted(const TRect& r, int d)
{
    return {r.Left + d, r.Top + d, r.Right + d, r.Bottom + d};
}

// Draws a glyph in the text colour, or embossed (light, then shadow one pixel up-left) when
// inactive.
template <typename G> void Glyph(const TRect& area, UINT state, G draw)
{
    // The light copy must come first: the two can overlap, and the shadow copy has to stay on top.
    if (state & DFCS_INACTIVE) {
        draw(Shifted(area, 1), Sys(COLOR_3DHILIGHT));
        draw(area, Sys(COLOR_3DSHADOW));
    } else {
        draw(area, Sys(COLOR_BTNTEXT));
    }
}

// Distances are taken from pixel centres, hence the 0.5, which keeps the shape symmetric for odd
// and even sides. The width gives the centre for both axes, so square must have equal sides.
void Disk(Painter& painter, const TRect& square, double radius, COLORREF color, int ringFrom = -1)
{
    const double centre = square.Width() / 2.0;
    for (int y = 0; y < square.Height(); ++y)
        for (int x = 0; x < square.Width(); ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d <= radius && (ringFrom < 0 || d > radius - 1))
                painter.Pixel(square.Left + x, square.Top + y, color);
        }
}

// A ring one pixel wide, light on its upper-left half and dark on its lower-right half.
void Ring(Painter& painter, const TRect& square, double radius, COLORREF light, COLORREF dark)
{
    const double centre = square.Width() / 2.0;
    for (int y = 0; y < square.Height(); ++y)
        for (int x = 0; x < square.Width(); ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Radii that differ by one give rings that touch without sharing a pixel. Pixels on
            // the dividing diagonal, where dx + dy is 0, take the dark colour.
            if (d <= radius && d > radius - 1)
                painter.Pixel(square.Left + x, square.Top + y, dx + dy < 0 ? light : dark);
        }
}

// Tests for push buttons, then radio buttons; the plain check box has kind 0, so it and the
// three-state box are what remains. rect is written only for a push button with DFCS_ADJUSTRECT.
void Button(Painter& painter, TRect* rect, UINT state)
{
    const UINT kind = state & 0x1F;
    if (kind & DFCS_BUTTONPUSH) {
        TRect r = *rect;
        UINT flags =
            BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
        // Checked looks the same as pushed. Both edge styles have two layers, so r comes back 2
        // pixels smaller on each side.
        Edge(painter, r, (state & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED, flags);
        if (state & DFCS_ADJUSTRECT)
            *rect = r;
        return;
    }
    const TRect box = CenteredSquare(*rect);
    if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOMASK | DFCS_BUTTONRADIOIMAGE)) {
        const double radius = box.Width() / 2.0;
        if (kind & DFCS_BUTTONRADIOMASK) {
            painter.Fill(box, RGB(255, 255, 255));
            Disk(painter, box, radius, RGB(0, 0, 0));
            return;
        }
        const bool greyed = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
        // In a 13-pixel box the radius is 6.5: this disk reaches 4.5, the inner ring covers 4.5 to
        // 5.5 and the outer one 5.5 to 6.5, so background and rings do not overlap.
        Disk(painter, box, radius - 2, Sys(greyed ? COLOR_3DFACE : COLOR_WINDOW));
        if (state & DFCS_MONO) {
            Ring(painter, box, radius, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        } else if (state & DFCS_FLAT) {
            Ring(painter, box, radius, Sys(COLOR_3DSHADOW), Sys(COLOR_3DSHADOW));
            Ring(painter, box, radius - 1, Sys(COLOR_WINDOW), Sys(COLOR_WINDOW));
        } else {
            Ring(painter, box, radius, Sys(COLOR_3DSHADOW), Sys(COLOR_3DHILIGHT));
            Ring(painter, box, radius - 1, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT));
        }
        // The dot goes on last, over the background, with a radius of at least 1; a 13-pixel box
        // gives 6.5 / 3, about 2.2.
        if (state & DFCS_CHECKED)
            Disk(painter, box, std::max(1.0, radius / 3),
                 Sys((state & DFCS_INACTIVE) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
        return;
    }
    // Check box, two- or three-state.
    TRect inside = box;
    // BF_MIDDLE is left out because the inside is filled below, in a colour that depends on the
    // state.
    const UINT flags = BF_RECT | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
    Edge(painter, inside, EDGE_SUNKEN, flags);
    // The third state is a grey tick; the box itself stays as unchecked, so a tick mask taken as
    // the difference of two cells holds for every row of the check-box sheet.
    const bool mixed = (kind & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
    const bool greyed = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    painter.Fill(inside, Sys(greyed ? COLOR_3DFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED)
        Tick(painter, inside, Sys((mixed || (state & DFCS_INACTIVE)) ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

void SizeGrip(Painter& painter, const TRect& rect, UINT state)
{
    if (!(state & DFCS_TRANSPARENT))
        painter.Fill(rect, Sys(COLOR_3DFACE));
    const int side = std::min(rect.Width(), rect.Height());
    // Ridges run from the bottom-right corner outwards: a gap, two shadow diagonals, a light one.
    for (int m = 1; m < side && m < 12; ++m) {
        // The limit of 12 gives three ridges at most: m 1 to 3, 5 to 7 and 9 to 11.
        const int phase = m % 4;
        if (phase == 0)
            continue;
        const COLORREF color = Sys(phase == 3 ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
        // One diagonal: the pixels whose distances u and v from the corner add up to m, so m 3 has
        // four of them.
        for (int u = 0; u <= m; ++u) {
            const int v = m - u;
            // DFCS_SCROLLSIZEGRIPRIGHT mirrors the grip into the bottom-left corner.
            const int x = (state & DFCS_SCROLLSIZEGRIPRIGHT) ? rect.Left + u : rect.Right - 1 - u;
            painter.Pixel(x, rect.Bottom - 1 - v, color);
        }
    }
}

void Scroll(Painter& painter, const TRect& rect, UINT state)
{
    const UINT kind = state & 0x1F;
    if (kind & (DFCS_SCROLLSIZEGRIP | DFCS_SCROLLSIZEGRIPRIGHT)) {
        SizeGrip(painter, rect, state);
        return;
    }
    TRect r = rect;
    const bool pushed = (state & DFCS_PUSHED) != 0;
    // A pushed scroll button gets a flat edge, not a sunken one; the arrow also moves by one pixel
    // below.
    Edge(painter, r, EDGE_RAISED,
         BF_RECT | BF_MIDDLE | ((pushed || (state & DFCS_FLAT)) ? BF_FLAT : 0) |
             ((state & DFCS_MONO) ? BF_MONO : 0));
    Direction direction = Direction::Down;
    switch (kind) {
    case DFCS_SCROLLUP:
        direction = Direction::Up;
        break;
    case DFCS_SCROLLLEFT:
        direction = Direction::Left;
        break;
    case DFCS_SCROLLRIGHT:
        direction = Direction::Right;
        break;
    // Down needs no case: a kind not listed above keeps the value set before the switch.
    default:
        break;
    }
    // The arrow is centred in the whole rectangle, not in what Edge left in r.
    const TRect area = pushed ? Shifted(rect, 1) : rect;
    Glyph(area, state, [&](const TRect& a, COLORREF color) { Arrow(painter, a, direction, color); });
}

void Caption(Painter& painter, const TRect& rect, UINT state)
{
    TRect r = rect;
    Edge(painter, r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED,
         BF_RECT | BF_MIDDLE | ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0));
    // A 16 x 14 button gives g = 14 - 7 = 7, and the glyph starts 4 to the right and 3 down.
    const int g = std::max(3, std::min(rect.Width(), rect.Height()) - 7);
    TRect glyph{rect.Left + (rect.Width() - g) / 2, rect.Top + (rect.Height() - g) / 2, 0, 0};
    glyph.Right = glyph.Left + g;
    glyph.Bottom = glyph.Top + g;
    if (state & DFCS_PUSHED)
        glyph = Shifted(glyph, 1);
    const UINT kind = state & 0x0F;
    // An inactive glyph runs this twice, at two positions and in two colours, so the shapes must
    // be placed from a and not from glyph.
    Glyph(glyph, state, [&](const TRect& a, COLORREF color) {
        const int side = a.Width();
        switch (kind) {
        case DFCS_CAPTIONCLOSE:
            // Two diagonals, two pixels thick.
            for (int i = 0; i < side; ++i) {
                // The min keeps the last row inside the square: with side 7 and i 6 it is one
                // pixel wide, not two. The second fill mirrors the first.
                painter.Fill({a.Left + i, a.Top + i, a.Left + std::min(i + 2, side), a.Top + i + 1}, color);
                painter.Fill({a.Right - std::min(i + 2, side), a.Top + i, a.Right - i, a.Top + i + 1}, color);
            }
            break;
        case DFCS_CAPTIONMIN:
            // With side 7 the bar is 14 / 3 = 4 pixels wide.
            painter.Fill({a.Left, a.Bottom - 2, a.Left + std::max(2, side * 2 / 3), a.Bottom}, color);
            break;
        case DFCS_CAPTIONMAX:
            painter.Fill({a.Left, a.Top, a.Right, a.Top + 2}, color);
            painter.Fill({a.Left, a.Top, a.Left + 1, a.Bottom}, color);
            painter.Fill({a.Right - 1, a.Top, a.Right, a.Bottom}, color);
            painter.Fill({a.Left, a.Bottom - 1, a.Right, a.Bottom}, color);
            break;
        case DFCS_CAPTIONRESTORE: {
            // The window behind at the top right, the one in front at the bottom left.
            const int w = std::max(3, side * 2 / 3);
            // With side 7, w is 4, and the two squares share one pixel: the lower-left of back and
            // the upper-right of front.
            const TRect back{a.Right - w, a.Top, a.Right, a.Top + w};
            const TRect front{a.Left, a.Bottom - w, a.Left + w, a.Bottom};
            for (const TRect& box : {back, front}) {
                if (&box != &back)
                    painter.Fill({box.Left + 1, box.Top + 2, box.Right - 1, box.Bottom - 1},
                                 Sys(COLOR_3DFACE));
                painter.Fill({box.Left, box.Top, box.Right, box.Top + 2}, color);
                painter.Fill({box.Left, box.Top, box.Left + 1, box.Bottom}, color);
                painter.Fill({box.Right - 1, box.Top, box.Right, box.Bottom}, color);
                painter.Fill({box.Left, box.Bottom - 1, box.Right, box.Bottom}, color);
            }
            break;
        }
        // Other kinds get the button frame without a glyph.
        default:
            break;
        }
    });
}

// Menu glyphs are masks: black on white.
void Menu(Painter& painter, const TRect& rect, UINT state)
{
    // The colours are fixed, and only the low four bits of state count, so an inactive glyph looks
    // like an active one.
    painter.Fill(rect, RGB(255, 255, 255));
    const COLORREF black = RGB(0, 0, 0);
    switch (state & 0x0F) {
    case DFCS_MENUARROW:
        Arrow(painter, rect, Direction::Right, black);
        break;
    // Despite its name, this arrow points left.
    case DFCS_MENUARROWRIGHT:
        Arrow(painter, rect, Direction::Left, black);
        break;
    case DFCS_MENUCHECK:
        Tick(painter, rect, black);
        break;
    case DFCS_MENUBULLET: {
        const TRect square = CenteredSquare(rect);
        Disk(painter, square, std::max(1.0, square.Width() / 6.0), black);
        break;
    }
    default:
        break;
    }
}

// Rectangles reaching further than this are refused: nothing on any surface is that far out, and
// edge arithmetic on them could wrap.
constexpr Longint kFarthest = 1 << 28;

// The limits themselves are accepted. A width or height is then at most 1 << 29, and even doubled,
// as Caption does with its glyph side, it fits in 32 bits.
bool IsReasonable(const TRect& r)
{
    for (Longint v : {r.Left, r.Top, r.Right, r.Bottom})
        if (v < -kFarthest || v > kFarthest)
            return false;
    return true;
}

template <typename F>
void Record(DeviceContext& dc, const char* function, const TRect& rect, std::vector<long> values, F replay)
{
    // Does nothing for a DC without a recorder. Callers check their arguments first, so a refused
    // call is not recorded, and they record before they paint or change the caller's rectangle.
    if (RecordingDevice* recorder = dc.Recorder()) {
        RecordedCall call;
        call.Function = function;
        call.Rect = rect;
        call.Values = std::move(values);
        call.Replay = replay;
        recorder->Add(std::move(call));
    }
}

} // namespace

BOOL DrawEdge(HDC handle, TRect* rect, UINT edge, UINT flags)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect || (flags & BF_DIAGONAL) || !IsReasonable(*rect)) {
        // A bad handle is reported ahead of any bad argument.
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    const TRect original = *rect;
    Record(*dc, "DrawEdge", original, {static_cast<long>(edge), static_cast<long>(flags)}, [=](HDC target) {
        // The replay adjusts its own copy, so BF_ADJUST does not reach the caller's rectangle a
        // second time.
        TRect r = original;
        DrawEdge(target, &r, edge, flags);
    });
    TRect r = *rect;
    if (dc->IsRecordingOnly()) {
        // Work out where the inside is without drawing.
        const UINT sides = flags & BF_RECT;
        // This must give the same r as Edge, where Border moves each painted side in by one pixel
        // per layer; a change to the layers there has to be repeated here.
        const int layers = ((edge & BDR_OUTER) ? 1 : 0) + ((edge & BDR_INNER) ? 1 : 0);
        r.Left += (sides & BF_LEFT) ? layers : 0;
        r.Top += (sides & BF_TOP) ? layers : 0;
        r.Right -= (sides & BF_RIGHT) ? layers : 0;
        r.Bottom -= (sides & BF_BOTTOM) ? layers : 0;
    } else {
        Painter painter(*dc);
        Edge(painter, r, edge, flags);
    }
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC handle, TRect* rect, UINT type, UINT state)
{
    DeviceContext* dc = FindDC(handle);
    // The range test leaves just the two menu types for the default case of the switch below.
    if (!dc || !rect || type < DFC_CAPTION || type > DFC_POPUPMENU || !IsReasonable(*rect)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    const TRect original = *rect;
    Record(*dc, "DrawFrameControl", original, {static_cast<long>(type), static_cast<long>(state)},
           [=](HDC target) {
               TRect r = original;
               DrawFrameControl(target, &r, type, state);
           });
    if (dc->IsRecordingOnly()) {
        // Mirrors what Button does to the rectangle when it paints, two layers on all four sides:
        // {0, 0, 75, 23} becomes {2, 2, 73, 21}. The two must be kept in step.
        if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH) && (state & DFCS_ADJUSTRECT))
            *rect = {rect->Left + 2, rect->Top + 2, rect->Right - 2, rect->Bottom - 2};
        return TRUE;
    }
    Painter painter(*dc);
    switch (type) {
    case DFC_BUTTON:
        Button(painter, rect, state);
        break;
    case DFC_SCROLL:
        Scroll(painter, *rect, state);
        break;
    case DFC_CAPTION:
        Caption(painter, *rect, state);
        break;
    default:
        Menu(painter, *rect, state);
        break;
    }
    return TRUE;
}

// A second call that lands on the same device pixels removes the frame again, since both calls
// invert the same ones.
BOOL DrawFocusRect(HDC handle, const TRect* rect)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !rect || !IsReasonable(*rect)) {
        SetGdiLastError(dc ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return FALSE;
    }
    const TRect r = *rect;
    Record(*dc, "DrawFocusRect", r, {}, [=](HDC target) { DrawFocusRect(target, &r); });
    // An empty rectangle counts as success, and by this point it has already been recorded.
    if (dc->IsRecordingOnly() || r.Right <= r.Left || r.Bottom <= r.Top)
        return TRUE;
    Painter painter(*dc);
    // Each frame pixel is inverted exactly once, corners included.
    painter.InvertEvenPixels({r.Left, r.Top, r.Right, r.Top + 1});
    // In a frame one pixel high, top and bottom are the same row, and inverting it twice would
    // erase it.
    if (r.Bottom - 1 > r.Top)
        painter.InvertEvenPixels({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    // The columns leave out the first and last rows, done above; at a height of 2 or less they are
    // empty and ignored.
    painter.InvertEvenPixels({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    if (r.Right - 1 > r.Left)
        painter.InvertEvenPixels({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
    return TRUE;
}

// The caller owns the returned bitmap and has to delete it; nullptr means that the DC or the
// bitmap could not be made.
HBITMAP CreateCheckBoxSheet()
{
    constexpr int kColumns = 4, kRows = 3;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP sheet = CreateCompatibleBitmap(dc, kColumns * kCheckBoxCellSize, kRows * kCheckBoxCellSize);
    if (!dc || !sheet) {
        DeleteDC(dc);
        DeleteObject(sheet);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(dc, sheet);
    // Rows go by kind and columns by state, so code that picks a cell depends on the order of both
    // arrays.
    const UINT kinds[kRows] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
    const UINT states[kColumns] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            TRect cell{column * kCheckBoxCellSize, row * kCheckBoxCellSize, (column + 1) * kCheckBoxCellSize,
                       (row + 1) * kCheckBoxCellSize};
            // The corners a round button leaves are the face colour, as on a dialog.
            DrawEdge(dc, &cell, 0, BF_MIDDLE);
            // Neither call asks for an adjusted rectangle, so the control gets the same whole cell
            // as the background fill.
            DrawFrameControl(dc, &cell, DFC_BUTTON, kinds[row] | states[column]);
        }
    // The sheet is deselected before the DC is deleted, which leaves it free for the caller to
    // select or delete.
    SelectObject(dc, old);
    DeleteDC(dc);
    return sheet;
}
