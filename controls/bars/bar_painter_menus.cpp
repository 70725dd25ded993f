// The base painter's drawing of menu windows: the outline with its detach caption, the frame, the
// scroll buttons and their arrows, the expand button, separator items, list items and the text of
// a menu item with its shortcut.
#include "controls/bars/bar_painter.h"

#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/user_drawing.h"

#include <algorithm>

namespace
{
using namespace bar_style;
} // namespace

// --- Frame and detach caption ----------------------------------------------------------------------

void TdxBarPainter::DrawSubMenuOutline(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    // The four sides don't overlap: this column stops one pixel above the bottom and the row
    // starts one in and stops one short of the right, because DrawEdge below paints the whole
    // right column and bottom row.
    TRect column{r.Left, r.Top, r.Left + 1, r.Bottom - 1};
    TRect row{r.Left + 1, r.Top, r.Right - 1, r.Top + 1};
    FillRect(dc, &column, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(dc, &row, GetSysColorBrush(COLOR_BTNFACE));
    TRect edge = r;
    DrawEdge(dc, &edge, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
    TdxBarSubMenuControl* sub = AsMenu(menu);
    if (sub == nullptr || !sub->HasDetachCaption())
        return;
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // The bottom side is left out, so this inner edge stays open towards the items under the
    // caption.
    DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
    InflateRect(inner, -1, -1);
    // The ring is as high as the glyph column is wide, less one: a column of 22 gives 21 rows from
    // inner.Top.
    inner.Bottom = inner.Top + GetSubMenuGlyphColumnWidth(menu) - 1;
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    TRect caption;
    sub->GetDetachCaptionRect(caption);
    DrawSubMenuDetachBar(menu, dc, caption);
}

// Draws a raised edge and, one pixel inside it, a ring in the given brush. With a detach caption
// the top moves up by two, so the edge's top row and the ring's top row fall at r.Top - 2 and
// r.Top - 1, outside r, and no line separates the caption from the items.
void TdxBarPainter::DrawSubMenuFrame(TCustomdxBarControl* menu, HDC dc, HBRUSH brush, const TRect& r)
{
    TRect edge = r;
    TdxBarSubMenuControl* sub = AsMenu(menu);
    if (sub != nullptr && sub->HasDetachCaption())
        edge.Top -= 2;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    InflateRect(edge, -1, -1);
    FrameRect(dc, &edge, brush);
}

void TdxBarPainter::DrawSubMenuDetachBar(TCustomdxBarControl* menu, HDC dc, const TRect& r)
{
    TdxBarSubMenuControl* sub = AsMenu(menu);
    // A control that is not a menu has no hot state and gets the inactive colour.
    const bool hot = sub != nullptr && sub->GetDetachCaptionHot();
    TRect rect = r;
    FillRect(dc, &rect, GetSysColorBrush(hot ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

// --- Scroll buttons ----------------------------------------------------------------------------------

void TdxBarPainter::GetScrollButtonRect(TCustomdxBarControl* menu, bool bottom, TRect& r)
{
    TdxBarSubMenuControl* sub = AsMenu(menu);
    // The button is a strip at one end of the items area. With an area from 0 to 200 and a button
    // height of 12, the top button covers 0 to 12 and the bottom one 188 to 200.
    r = sub != nullptr ? sub->GetItemsArea() : menu->GetClientRect();
    if (bottom)
        r.Top = r.Bottom - GetScrollButtonHeight(menu);
    else
        r.Bottom = r.Top + GetScrollButtonHeight(menu);
}

void TdxBarPainter::DrawSubMenuScrollButton(TCustomdxBarControl* menu, bool bottom)
{
    // The arrow first: it cuts itself out of the clip so that the backgrounds leave it intact.
    DrawScrollArrow(menu, MenuDC(menu), bottom ? 1 : 0, clBtnText);
    // The order runs from front to back. The separator line also takes itself out of the clip, so
    // the background has to come last. The clip is not put back here: on return the arrow and the
    // line are still excluded from it.
    DrawSubMenuScrollArea(menu, bottom);
    DrawScrollButtonSeparator(menu, bottom);
    DrawScrollButtonBackground(menu, bottom);
}

void TdxBarPainter::DrawScrollArrow(TCustomdxBarControl* menu, HDC dc, int direction, TColor color)
{
    TRect button;
    GetScrollButtonRect(menu, direction != 0, button);
    int size = 0, rest = 0;
    // When the text height leaves no room for an arrow, nothing is drawn and the clip stays as it
    // was.
    CalcScrollArrowSize(menu->FTextHeight, size, rest);
    if (size <= 0)
        return;
    // A triangle of height size with a base of 2 size - 1 pixels, centred in the button: for an up
    // arrow bottom-left, tip, bottom-right; for a down arrow top-right, tip, top-left. The points
    // then move out by one pixel so that the filled polygon keeps its right and bottom edges.
    const int cx = (button.Left + button.Right) / 2;
    // With a button from (0, 0) to (100, 12) and size 4, cx is 50 and top is 4. The up arrow's
    // points (47, 7), (50, 4), (53, 7) become (47, 8), (50, 4), (54, 8) after the move.
    const int top = button.Top + (button.Height() - size) / 2;
    TPoint p[3];
    if (direction == 0) {
        p[0] = {cx - size + 1, top + size - 1};
        p[1] = {cx, top};
        p[2] = {cx + size - 1, top + size - 1};
        p[0].Y += 1;
        p[2].X += 1;
        p[2].Y += 1;
    } else {
        p[0] = {cx + size - 1, top};
        p[1] = {cx, top + size - 1};
        p[2] = {cx - size + 1, top};
        p[0].X += 1;
        p[1].Y += 1;
        // An odd sum of height and rest can't be centred evenly, so the down arrow goes up one
        // row. A height of 12 with a rest of 1 makes 13 and moves it.
        if ((button.Height() + rest) % 2 != 0)
            for (TPoint& q : p)
                q.Y -= 1;
    }
    HRGN arrow = CreatePolygonRgn(p, 3, WINDING);
    TRect bounds;
    GetRgnBox(arrow, &bounds);
    // The fill is limited to the arrow by narrowing the clip, so it also respects what was
    // excluded earlier. The old clip must be back before RGN_DIFF: taking the arrow out of a clip
    // that holds just the arrow would leave it empty, and the backgrounds would not appear.
    TdxSavedClip clip = SaveClipRgn(dc);
    ExtSelectClipRgn(dc, arrow, RGN_AND);
    FillSolid(dc, bounds, color);
    RestoreClipRgn(dc, clip);
    ExtSelectClipRgn(dc, arrow, RGN_DIFF);
    // ExtSelectClipRgn works with a copy of the region, so the handle can go while the exclusion
    // stays in force.
    DeleteObject(arrow);
}

void TdxBarPainter::DrawScrollButtonBackground(TCustomdxBarControl* menu, bool bottom)
{
    TRect r;
    GetScrollButtonRect(menu, bottom, r);
    TdxBarSubMenuControl* sub = AsMenu(menu);
    // The button takes its background from the item next to it, the last visible one at the bottom
    // or the first one at the top, so that it blends with the neighbouring row.
    TdxBarItemControl* item = sub == nullptr ? nullptr : bottom ? sub->GetLastVisibleControl() : sub->GetTopControl();
    HBRUSH brush = sub != nullptr ? sub->GetMenuBrush() : GetSubMenuBrush(menu);
    if (item != nullptr && sub != nullptr && item->RarelyUsed && !SubMenuBackgroundHasGlyphColumn())
        brush = sub->GetRarelyUsedBrush();
    menu->DrawBackground(MenuDC(menu), r, brush, clNone);
}

void TdxBarPainter::DrawScrollButtonSeparator(TCustomdxBarControl* menu, bool bottom)
{
    TdxBarSubMenuControl* sub = AsMenu(menu);
    if (!bottom || sub == nullptr)
        return;
    // The line marks the change between ordinary and rarely used items when it falls exactly at
    // the bottom button. It is one row high and reaches one pixel past the button on both sides.
    TdxBarItemControl* last = sub->GetLastVisibleControl();
    if (last == nullptr || !last->RarelyUsedBoundary)
        return;
    TRect button;
    GetScrollButtonRect(menu, true, button);
    TRect line{button.Left - 1, button.Top, button.Right + 1, button.Top + 1};
    HDC dc = MenuDC(menu);
    menu->DrawBackground(dc, line, GetSysColorBrush(last->RarelyUsed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT), clNone);
    // Without this the button background drawn next would cover the line.
    ExcludeClipRect(dc, line.Left, line.Top, line.Right, line.Bottom);
}

// --- The expand button ---------------------------------------------------------------------------------

void TdxBarPainter::DrawExpandButton(TCustomdxBarControl* menu, const TRect& r, bool hot)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    TdxBarSubMenuControl* sub = AsMenu(menu);
    HDC menuDC = MenuDC(menu);
    // Drawn off screen, then copied in one piece.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome bitmap,
    // and a bitmap compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.Width(), r.Height());
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // Moves the origin so that the menu's coordinates work unchanged on the small bitmap: the
    // point (r.Left, r.Top) lands on its pixel (0, 0).
    SetWindowOrgEx(memory, r.Left, r.Top, nullptr);
    {
        HBRUSH brush = sub != nullptr ? sub->GetMenuBrush() : GetSubMenuBrush(menu);
        TdxBarItemControl* last = sub != nullptr ? sub->GetLastVisibleControl() : nullptr;
        if (last != nullptr && last->RarelyUsed && sub != nullptr && !SubMenuBackgroundHasGlyphColumn())
            brush = sub->GetRarelyUsedBrush();
        menu->DrawBackground(memory, r, brush, clNone);
        if (hot)
            DrawExpandButtonFrame(menu, memory, r);
        DrawExpandArrows(menu, memory, hot, r);
    }
    // BitBlt reads its source position in logical coordinates, so the origin must be back at zero
    // for (0, 0) to mean the bitmap's first pixel.
    SetWindowOrgEx(memory, 0, 0, nullptr);
    BitBlt(menuDC, r.Left, r.Top, r.Width(), r.Height(), memory, 0, 0, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a DC, hence the old one goes back first.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    // Keeps whatever the menu paints later with this DC off the finished button.
    ExcludeClipRect(menuDC, r.Left, r.Top, r.Right, r.Bottom);
}

void TdxBarPainter::DrawExpandArrows(TCustomdxBarControl* menu, HDC dc, bool hot, const TRect& r)
{
    TdxBarSubMenuControl* sub = AsMenu(menu);
    const int markHeight = sub != nullptr ? sub->GetMarkHeight() : r.Height();
    const bool faded = IsWhiteButtonFace() && IsFlatButtons() && hot;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(faded ? COLOR_BTNFACE : COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int n = GetCheckSize(markHeight);
    const int x = (r.Left + r.Right - n - 1) / 2;
    const int y0 = r.Top + (markHeight - 2 * n) / 2;
    // Stacks n strokes into two thick chevrons, the second half moved down by a further n / 2.
    // With a mark height of 20 and n of 8, y0 is r.Top + 2 and the strokes start at offsets 2 to 5
    // and 10 to 13. Polyline leaves out the last point, so each stroke aims one pixel past its
    // end.
    for (int i = 0; i < n; ++i) {
        const int y = i < n / 2 ? y0 + i : y0 + i + n / 2;
        TPoint stroke[3] = {{x, y}, {x + n / 2, y + n / 2}, {x + n + 1, y - 1}};
        Polyline(dc, stroke, 3);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// --- Items -------------------------------------------------------------------------------------------

void TdxBarPainter::DrawSubMenuSeparatorItem(TCustomdxBarControl* menu, TdxBarItemControlDrawParams* params,
                                             const TRect& r, TcxCanvas* canvas)
{
    HDC dc = canvas->GetHandle();
    TdxBarItemControl* item = params != nullptr ? params->Control : nullptr;
    TdxBarSubMenuControl* sub = AsMenu(menu);
    const HBRUSH current = menu->GetCurrentBrush() != nullptr ? menu->GetCurrentBrush() : menu->GetBarBrush();
    // Inside the rarely used group the fill reaches past r, two pixels to the right and one to the
    // left unless the menu has a bar at its side. The item at the group's boundary takes the
    // ordinary bar brush instead.
    if (item != nullptr && item->RarelyUsed && !item->RarelyUsedBoundary) {
        TRect wide = r;
        if (sub == nullptr || sub->GetBarSize() == 0)
            --wide.Left;
        wide.Right += 2;
        FillRect(dc, &wide, current);
    } else if (item != nullptr && item->RarelyUsed) {
        menu->DrawBackground(dc, r, menu->GetBarBrush(), clNone);
    } else {
        menu->DrawBackground(dc, r, current, clNone);
    }
    TRect line = r;
    InflateRect(line, -SubMenuBeginGroupIndent(), -4);
    DrawMenuSeparatorLine(canvas, line);
}

void TdxBarPainter::DrawListItem(TdxBarItem* item, TdxBarItemLink* link, const TRect& r, TcxCanvas* canvas)
{
    HDC dc = canvas->GetHandle();
    TRect rect = r;
    FillRect(dc, &rect, canvas->GetBrush()->GetHandle());
    rect.Left += 2;
    rect.Right -= 2;
    AdjustListItemTextRect(rect);
    AnsiString text = item != nullptr ? item->GetCaption() : AnsiString();
    // While the link's control has an in-place window, its own caption is shown instead of the
    // item's.
    if (link != nullptr && link->GetControl() != nullptr && link->GetControl()->HasInPlaceWindow())
        text = link->GetControl()->GetCaption();
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), int(text.size()), &rect, DT_NOPREFIX);
    // The background mode is set to OPAQUE, not to what it was on entry, so a caller that needs
    // TRANSPARENT must set it again.
    SetBkMode(dc, OPAQUE);
}

void TdxBarPainter::DrawMenuItemText(TdxBarItemControlDrawParams* params, TRect r)
{
    TdxBarItemControl* control = params->Control;
    TCustomdxBarControl* bar = control->GetBarControl();
    HDC dc = params->Canvas->GetHandle();
    const int padding = GetSubMenuItemTextPadding();
    r.Top -= padding;
    r.Bottom += padding;
    TdxBarItemLinks* links = control->GetLink() != nullptr ? control->GetLink()->GetLinks() : nullptr;
    const bool large = links != nullptr && links->GetOptionValue(ioSize) && links->GetOptionValue(ioShowDescriptions);
    const bool flat = UseFlatTextColors();
    TRect caption = r;
    HFONT boldFont = nullptr;
    HGDIOBJ oldFont = nullptr;
    if (large) {
        // The line height is measured, and the description drawn, before the bold font is
        // selected, so both use the ordinary font.
        TSize wg{};
        GetTextExtentPoint32(dc, "Wg", 2, &wg);
        const int h = wg.cy;
        if (!params->Description.empty()) {
            // Reserves two text lines and half of the spare height for the description. With a
            // height of 60 and h of 13, the spare part is (60 - 39) / 4 * 2 = 10, so the
            // description gets 36 rows and the caption 24.
            const int b = r.Bottom - 2 * h - ((r.Height() - 3 * h) / 4) * 2;
            TRect description{r.Left, b, r.Right - bar->FTextHeight, r.Bottom};
            DrawItemText(control, dc, DT_WORDBREAK, flat, true, false, params->Selected, params->Enabled, DT_LEFT,
                         description, params->Description);
            caption.Bottom = b;
        }
        LOGFONT lf{};
        GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        boldFont = CreateFontIndirect(&lf);
        oldFont = SelectObject(dc, boldFont);
    }
    DrawItemText(control, dc, DT_SINGLELINE, flat, true, false, params->Selected, params->Enabled, DT_LEFT, caption,
                 params->Caption);
    // The ordinary font returns before the shortcut is drawn, and the bold one must be deselected
    // before it can be deleted.
    if (boldFont != nullptr) {
        SelectObject(dc, oldFont);
        DeleteObject(boldFont);
    }
    if (links != nullptr && links->GetOptionValue(ioShowShortCuts) && !params->ShortCutText.empty()) {
        // Starts again from r, not from the shortened caption, so in the large layout the shortcut
        // is placed within the full height of the row.
        TRect shortcut = r;
        shortcut.Right -= bar->FTextHeight + 5;
        DrawItemText(control, dc, DT_SINGLELINE, flat, true, false, params->Selected, params->Enabled, DT_RIGHT,
                     shortcut, params->ShortCutText);
    }
}
