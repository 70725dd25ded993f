// The skinned painter: states, bars, buttons and item text.
#include "controls/bars/bar_painter_skinned.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter_style_support.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/classes/interface_of.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text_measure.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <string_view>

using namespace bar_style;

namespace
{
// A part index no control uses: the general state without a hot part.
constexpr int kNoPart = -2;

// The const_cast is there so that the const state functions can call AsButtonLike. A null params
// gives null, and callers test the result because an item need not be a button.
TdxBarButtonLikeControlDrawParams* ButtonParams(const TdxBarItemControlDrawParams* params)
{
    return params != nullptr ? const_cast<TdxBarItemControlDrawParams*>(params)->AsButtonLike() : nullptr;
}

// A true result implies that ButtonParams is not null, so callers that have tested it read
// b->ArrowWidth without checking b again. Keep that implication if the condition changes.
bool IsSplitButton(const TdxBarItemControlDrawParams* params)
{
    const auto* b = ButtonParams(params);
    return b != nullptr && b->IsButton && params->DropDown;
}

// The height of one line of "Wg" in the DC's font.
int LineHeight(HDC dc)
{
    TSize wg{};
    GetTextExtentPoint32(dc, "Wg", 2, &wg);
    return wg.cy;
}

// The arrow spacer appended to the last caption line of a large drop-down item: as many dots as fit
// the arrow width, then a space.
int SpacerDots(HDC dc, int arrowWidth)
{
    TSize dot{};
    GetTextExtentPoint32(dc, ".", 1, &dot);
    // With an arrow width of 13 and a dot 3 pixels wide this gives 4 dots, which take 12 pixels. A
    // dot measured as zero wide would divide by zero, so it yields 1, and a dot wider than the
    // arrow also yields 1.
    return dot.cx > 0 ? std::max(arrowWidth / dot.cx, 1) : 1;
}

// The caption split at spaces into at most maxLines lines that fit width (the last line takes the
// rest). Views into the caption: nothing is copied.
int SplitCaption(HDC dc, std::string_view text, int width, int maxLines, std::string_view* lines)
{
    // Each pass cuts one line off the front of text. With room for "Save As" but not for "Save As
    // Copy", the spaces at 4 and 7 both fit, so the first line is "Save As" and "Copy" is left as
    // the last line. An empty caption returns 0.
    int count = 0;
    while (!text.empty() && count < maxLines) {
        // The last permitted line takes everything left without measuring it, so it can be wider
        // than width. This also keeps count within the caller's array of maxLines entries.
        if (count == maxLines - 1) {
            lines[count++] = text;
            break;
        }
        std::size_t cut = text.size();
        TSize size{};
        GetTextExtentPoint32(dc, text.data(), int(text.size()), &size);
        if (size.cx > width) {
            // The longest prefix ending before a space that still fits; else the first word.
            std::size_t best = std::string_view::npos;
            for (std::size_t pos = text.find(' '); pos != std::string_view::npos; pos = text.find(' ', pos + 1)) {
                GetTextExtentPoint32(dc, text.data(), int(pos), &size);
                // A prefix that is too wide ends the search only when a shorter one was already
                // found. If even the first word is too wide, it is still taken as best and the
                // next test stops the loop, so a line is never cut inside a word.
                if (size.cx > width && best != std::string_view::npos)
                    break;
                best = pos;
                if (size.cx > width)
                    break;
            }
            if (best != std::string_view::npos)
                cut = best;
        }
        lines[count++] = text.substr(0, cut);
        // Skips the space at the cut as well, so the next line doesn't start with it. When the
        // whole text was taken there is no such space, and the minimum stops remove_prefix from
        // running past the end.
        text.remove_prefix(std::min(cut + 1, text.size()));
    }
    return count;
}
} // namespace

IMPLEMENT_CLASS(TdxBarSkinnedPainter)

// --- The skin -----------------------------------------------------------------------------------------

InterfacePtr<IdxSkin> TdxBarSkinnedPainter::GetSkin() const
{
    // The result is null when FSkin provides no IdxSkin. Callers test for that and then draw
    // nothing, return clNone or use the TdxBarOffice11Painter result, so new uses need the same
    // test.
    return InterfaceOf<IdxSkin>(FSkin);
}

void TdxBarSkinnedPainter::DrawPart(HDC dc, const TRect& r, int partId, int state) const
{
    if (InterfacePtr<IdxSkin> skin = GetSkin())
        skin->DrawPart(dc, r, partId, state);
}

// Callers can get clNone when there is no skin, so the result isn't guaranteed to be a drawable
// colour.
TColor TdxBarSkinnedPainter::PartColor(int colorId, int state) const
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    return skin ? skin->GetPartColor(colorId, state) : clNone;
}

// --- States -------------------------------------------------------------------------------------------

int TdxBarSkinnedPainter::GetGeneralState(const TdxBarItemControlDrawParams* params, int partIndex)
{
    // Hot is tested first, so the part under the mouse looks hot while the other parts of the same
    // selected item look selected. Passing kNoPart skips this branch and gives the state of the
    // item as a whole.
    if (partIndex == params->HotPartIndex && params->CanSelect)
        return skin_state::kHot;
    if (params->CanSelect && params->Selected)
        return params->Enabled ? skin_state::kSelected : skin_state::kSelectedDisabled;
    return params->Enabled ? skin_state::kNormal : skin_state::kDisabled;
}

// Part 0 is the main face and part 1 the arrow of a split button. The order of the tests is the
// priority: for the main face, pressed beats down, down beats dropped down, and only then does the
// general state count. Other part indexes are normal.
int TdxBarSkinnedPainter::GetPartState(const TdxBarItemControlDrawParams* params, int partIndex)
{
    const auto* b = ButtonParams(params);
    const bool down = b != nullptr && b->Down;
    // While customizing, the mouse and keyboard have no effect: only the down and dropped-down
    // looks remain.
    if (params->Customizing)
        return down ? skin_state::kDown : params->DroppedDown ? skin_state::kDroppedDown : skin_state::kNormal;
    const bool split = IsSplitButton(params);
    if (partIndex == 0) {
        if (params->Pressed)
            return skin_state::kPressed;
        if (down)
            return params->HotPartIndex == 0 || (params->KeyboardSelected && !params->DropDown) ? skin_state::kDownHot
                                                                                                : skin_state::kDown;
        // When a split button is open only its arrow looks dropped down, through the part 1
        // branch, and the main face is merely selected. A button without a split has one face, so
        // that face carries the dropped-down look.
        if (params->DroppedDown)
            return split ? skin_state::kSelected : skin_state::kDroppedDown;
        return GetGeneralState(params, 0);
    }
    if (partIndex == 1) {
        if (params->DroppedDown)
            return skin_state::kDroppedDown;
        // The arrow of a down split button shares the down look only while neither mouse nor
        // keyboard is on the item. Otherwise it falls through to the general state, so that hot
        // and selected can show.
        if (down && params->HotPartIndex == kHotPartNone && !params->KeyboardSelected)
            return skin_state::kDown;
        return GetGeneralState(params, 1);
    }
    return skin_state::kNormal;
}

// An open drop-down takes priority over keyboard focus for both the box and the button. Params
// that are not edit-like count as not focused, and while customizing each part is normal.
int TdxBarSkinnedPainter::GetEditPartState(TdxBarItemControlDrawParams* params, int partIndex)
{
    if (params->Customizing)
        return skin_state::kNormal;
    const auto* edit = dynamic_cast<TdxBarEditLikeControlDrawParams*>(params);
    const bool editing = edit != nullptr && edit->Focused;
    const bool hot = IsEditHot(params);
    switch (partIndex) {
    case kEditPartBox:
        return params->DroppedDown ? skin_state::kDroppedDown : editing ? skin_state::kPressed
                                                                        : GetGeneralState(params, partIndex);
    case kEditPartButton:
        if (params->DroppedDown)
            return skin_state::kDroppedDown;
        if (editing || (hot && params->HotPartIndex == partIndex))
            return skin_state::kHot;
        return GetGeneralState(params, partIndex);
    case kEditPartExtra:
        if (hot)
            return skin_state::kPressed;
        if (params->DroppedDown || editing)
            return skin_state::kHot;
        return GetGeneralState(params, partIndex);
    default:
        return GetGeneralState(params, partIndex);
    }
}

int TdxBarSkinnedPainter::GetSpinPartState(const TdxBarItemControlDrawParams* params, int partIndex)
{
    const auto* edit = dynamic_cast<const TdxBarEditLikeControlDrawParams*>(params);
    // The pressed look needs the mouse to be over the same spin part that was pressed, so moving
    // off the part while holding the button takes the look away. The skin's dropped-down state
    // serves as the pressed picture here.
    if (edit != nullptr && edit->PressedSpinPart == partIndex && params->HotPartIndex == partIndex)
        return skin_state::kDroppedDown;
    const int state = GetGeneralState(params, partIndex);
    const int hot = params->HotPartIndex;
    // Stops a selected edit from lighting up spin parts that the mouse is not on. With
    // HotPartIndex 1, part 1 is already hot from GetGeneralState, while part 2 would be selected
    // and is turned back to normal.
    if (state == skin_state::kSelected && (hot == 1 || hot == 2 || hot == kHotPartInside || hot == kHotPartNone))
        return skin_state::kNormal;
    return state;
}

// A null bar control reads as 0 and gives the normal state, as does any value other than 1 and 2.
int TdxBarSkinnedPainter::GetBarState(TCustomdxBarControl* barControl)
{
    switch (barControl != nullptr ? barControl->GetMouseInside() : 0) {
    case 1: return skin_state::kHot;
    case 2: return skin_state::kDisabled;
    default: return skin_state::kNormal;
    }
}

int TdxBarSkinnedPainter::GetMarkPartState(TCustomdxBarControl* barControl)
{
    switch (barControl != nullptr ? barControl->GetMarkState() : 0) {
    case 1: return skin_state::kHot;
    case 2: return skin_state::kPressed;
    default: return skin_state::kNormal;
    }
}

// --- Bars -----------------------------------------------------------------------------------------------

bool TdxBarSkinnedPainter::UsesSkin()
{
    return true;
}

void TdxBarSkinnedPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    // The part spans the whole window; the client canvas sees it moved by the client's offset.
    TPoint offset;
    barControl->GetBackgroundOffset(offset);
    // With an offset of (3, 3) and a window of 200 by 30 the part is drawn at (-3, -3) to (197,
    // 27). It has the same part, size and state as in DrawBarNonClient, so the picture continues
    // across the edge between border and client area.
    const TRect r{-offset.X, -offset.Y, barControl->GetWidth() - offset.X, barControl->GetHeight() - offset.Y};
    DrawPart(barControl->GetCxCanvas()->GetHandle(), r, skin_part::kBar, GetBarState(barControl));
}

void TdxBarSkinnedPainter::DrawBarNonClient(TCustomdxBarControl* barControl, HDC dc)
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    if (!skin)
        return;
    const TRect window{0, 0, barControl->GetWidth(), barControl->GetHeight()};
    TRect border;
    // border holds the thickness of each side, not a position, which is why Right and Bottom are
    // subtracted from the window's size below.
    GetBarBorderRect(BarOf(barControl), barControl, barControl->GetDockingStyle() != dsNone, border, false);
    TdxSavedClip clip = SaveClipRgn(dc);
    // Cuts the client area out of the clip, so drawing the full-size bar part touches only the
    // border. The caption and close button below are limited by the same clip, which must be
    // restored before returning because the caller owns the DC.
    ExcludeClipRect(dc, border.Left, border.Top, window.Right - border.Right, window.Bottom - border.Bottom);
    const int state = GetBarState(barControl);
    skin->DrawPart(dc, window, skin_part::kBar, state);
    // Only a floating bar has a caption. The close button must be placed before the text is drawn,
    // since it decides where the caption ends.
    if (barControl->GetDockingStyle() == dsNone) {
        TRect caption = skin->GetPartContentRect(window, skin_part::kBar);
        // The caption gives up the width of the caption buttons.
        auto* toolbar = dynamic_cast<TdxBarControl*>(barControl);
        if (toolbar != nullptr && toolbar->HasCloseButton()) {
            TRect close;
            toolbar->GetCloseButtonRect(close);
            // The button's rectangle is shifted by the left and top border to bring it into the
            // window coordinates used here. With a left border of 3, a button at 180 lies at 183,
            // and the caption then stops at 183 at the latest.
            OffsetRect(close, border.Left, border.Top);
            caption.Right = std::min(caption.Right, close.Left);
            DrawCloseButton(barControl, dc, close);
        }
        if (TdxBar* bar = BarOf(barControl); bar != nullptr && caption.Right > caption.Left)
            skin->DrawPartText(dc, bar->GetCaption(), caption, skin_part::kBar, state);
    }
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::GetFloatingCaptionRect(const TRect& r, TRect& caption)
{
    if (InterfacePtr<IdxSkin> skin = GetSkin())
        caption = skin->GetPartContentRect(r, skin_part::kBar);
    else
        TdxBarOffice11Painter::GetFloatingCaptionRect(r, caption);
}

void TdxBarSkinnedPainter::GetBarBorderRect(TdxBar* bar, TCustomdxBarControl* barControl, bool docked, TRect& r,
                                            bool hasScrollArrows)
{
    // With a skin the borders depend on the bar part alone: docking and scroll arrows make no
    // difference. DrawBarNonClient uses the result for the area it leaves out.
    if (InterfacePtr<IdxSkin> skin = GetSkin())
        r = skin->GetPartBorders(skin_part::kBar);
    else
        TdxBarOffice11Painter::GetBarBorderRect(bar, barControl, docked, r, hasScrollArrows);
}

int TdxBarSkinnedPainter::GetStyleMetric()
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    return skin ? skin->GetPartOffset(skin_part::kBar) : TdxBarOffice11Painter::GetStyleMetric();
}

void TdxBarSkinnedPainter::DrawBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor, HBRUSH, const TRect&,
                                             const TRect& r)
{
    TdxSavedClip clip = SaveClipRgn(dc);
    // The part is drawn at full window size and clipped to r, so repainting a small area gives the
    // same pixels as painting the whole background. Drawing the part straight into r would squeeze
    // its whole picture into that area.
    IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    TPoint offset;
    barControl->GetBackgroundOffset(offset);
    const TRect whole{-offset.X, -offset.Y, barControl->GetWidth() - offset.X, barControl->GetHeight() - offset.Y};
    DrawPart(dc, whole, skin_part::kBar, GetBarState(barControl));
    RestoreClipRgn(dc, clip);
}

void TdxBarSkinnedPainter::DrawDockedBarBackground(TCustomdxBarControl* barControl, HDC dc, TColor, HBRUSH,
                                                   const TRect&, const TRect& r)
{
    // Unlike DrawBarBackground, this fits the whole part into r, with no offset and no clipping.
    DrawPart(dc, r, skin_part::kBar, GetBarState(barControl));
}

void TdxBarSkinnedPainter::DrawTwoPixelLine(HDC dc, const TRect& r, bool horizontal, TColor first, TColor second)
{
    if (horizontal) {
        // Centres the two lines across r: at a height of 7 they lie 2 and 3 pixels below the top.
        // An odd leftover pixel goes below the lines, or to the right of them in the vertical
        // case.
        const int y = r.Top + (r.Height() - 2) / 2;
        FillRectSolid(dc, {r.Left, y, r.Right, y + 1}, first);
        FillRectSolid(dc, {r.Left, y + 1, r.Right, y + 2}, second);
    } else {
        const int x = r.Left + (r.Width() - 2) / 2;
        FillRectSolid(dc, {x, r.Top, x + 1, r.Bottom}, first);
        FillRectSolid(dc, {x + 1, r.Top, x + 2, r.Bottom}, second);
    }
}

void TdxBarSkinnedPainter::DrawBarSeparator(TCustomdxBarControl*, HDC dc, bool horizontal, HBRUSH, const TRect& r)
{
    // Dark above light across a horizontal separator; a vertical one has them swapped (light left).
    const TColor dark = TColor(RGB(162, 166, 170)), light = TColor(RGB(230, 232, 235));
    DrawTwoPixelLine(dc, r, horizontal, horizontal ? dark : light, horizontal ? light : dark);
}

void TdxBarSkinnedPainter::DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    // The toolbar window has no alternative mark form yet: every mark is part 336.
    DrawPart(dc, r, skin_part::kMark, GetMarkPartState(barControl));
}

void TdxBarSkinnedPainter::AfterResize(HWND wnd, const TRect& windowRect, bool)
{
    // The region is relative to the window's own corner, hence the zero origin. The added 1 is
    // needed because a round-rect region leaves out its right and bottom edges, which would
    // otherwise cut a row and a column off the window.
    HRGN region = CreateRoundRectRgn(0, 0, windowRect.Width() + 1, windowRect.Height() + 1, 2, 2);
    // After a successful call the system owns the region and it must not be deleted or used again.
    // Only on failure does it still belong to this function, which then has to free it.
    if (SetWindowRgn(wnd, region, TRUE) == 0)
        DeleteObject(region);
}

int TdxBarSkinnedPainter::GetEmptyBarHeight()
{
    return 2;
}

int TdxBarSkinnedPainter::GetEmptyBarWidth(TCustomdxBarControl* barControl)
{
    int width = TdxBarOffice11Painter::GetEmptyBarWidth(barControl);
    TdxBarItemLinks* links = barControl != nullptr ? barControl->GetItemLinks() : nullptr;
    // Only menus get the extra 2 pixels, and only while ioSize is off. A menu without item links
    // counts as having it off.
    if (barControl != nullptr && barControl->GetKind() == kBarKindMenu && !(links != nullptr && links->GetOptionValue(ioSize)))
        width += 2;
    return width;
}

// --- Buttons ------------------------------------------------------------------------------------------------

void TdxBarSkinnedPainter::DrawButtonFaces(TdxBarItemControlDrawParams* params, const TRect& r)
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    if (!skin)
        return;
    HDC dc = params->Canvas->GetHandle();
    const auto* b = ButtonParams(params);
    // The group value tells where the button sits: 1 starts a group, 2 is inside it, 3 ends it, 4
    // is a group of one and 0 means no group. The border and separator tests below depend on these
    // meanings.
    const int group = b != nullptr ? b->ButtonGroupState : 0;
    int whole = skin_part::kButton, main = skin_part::kSplitMain, arrow = skin_part::kSplitArrow;
    // Icon size is tested before the group, so a large button in a group keeps the large faces. It
    // still gets the group's borders and separators, which depend only on the group value.
    if (params->IconSize != 0) {
        whole = skin_part::kLargeButton;
        main = skin_part::kLargeSplitMain;
        arrow = skin_part::kLargeSplitArrow;
    } else if (group != 0) {
        whole = main = arrow = skin_part::kGroupButton;
    }
    const bool split = IsSplitButton(params);
    const bool vertical = params->Orientation == kBarOrientationVertical;
    struct Face
    {
        TRect R;
        int Part, Index, Group;
    } faces[2];
    int count = 0;
    if (split) {
        const auto& parts = params->Control->GetParts();
        // The size comes from the control's laid-out arrow part when it has one, otherwise from
        // ArrowWidth. With r from 0 to 60 and a size of 13, the main face covers 0 to 47 and the
        // arrow 47 to 60.
        const int size = parts.size() > 1 ? (vertical ? parts[1].Height() : parts[1].Width()) : b->ArrowWidth;
        TRect mainR = r, arrowR = r;
        if (vertical)
            mainR.Bottom = arrowR.Top = r.Bottom - size;
        else
            mainR.Right = arrowR.Left = r.Right - size;
        // The main part never ends a group and the arrow part never starts one.
        const int mainGroup = group == 3 ? 2 : group == 4 ? 1 : group;
        const int arrowGroup = group == 1 ? 2 : group == 4 ? 3 : group;
        faces[count++] = {mainR, main, 0, mainGroup};
        faces[count++] = {arrowR, arrow, 1, arrowGroup};
    } else {
        faces[count++] = {r, whole, 0, group};
    }
    for (int i = 0; i < count; ++i) {
        const Face& f = faces[i];
        const TRect& R = f.R;
        const int state = GetPartState(params, f.Index);
        TRect face = R;
        const bool leftBorder = f.Group == 1 || f.Group == 4;
        const bool rightBorder = f.Group == 3 || f.Group == 4;
        // The face gives up one pixel where a border goes, but the border strip is two pixels
        // wide. It therefore overlaps the face by one pixel and has to be drawn after it.
        if (leftBorder)
            ++face.Left;
        if (rightBorder)
            --face.Right;
        skin->DrawPart(dc, face, f.Part, state);
        if (leftBorder)
            skin->DrawPart(dc, {R.Left, R.Top, R.Left + 2, R.Bottom}, skin_part::kGroupLeftBorder, skin_state::kNormal);
        if (rightBorder)
            skin->DrawPart(dc, {R.Right - 2, R.Top, R.Right, R.Bottom}, skin_part::kGroupRightBorder,
                           skin_state::kNormal);
        const bool arrowPart = split && f.Index == 1;
        // The separator to the next button belongs at the button's outer right edge, so in a split
        // button only the arrow face draws it. The main face's right edge is the inner boundary,
        // handled below.
        if ((f.Group == 1 || f.Group == 2) && (!split || arrowPart))
            skin->DrawPart(dc, {R.Right - 1, R.Top, R.Right, R.Bottom}, skin_part::kGroupSeparator, state);
        // This line straddles the boundary, one pixel on each face. It is drawn with the arrow,
        // which comes second in faces, so neither face can paint over it afterwards.
        if (f.Group != 0 && arrowPart)
            skin->DrawPart(dc, {R.Left - 1, R.Top, R.Left + 1, R.Bottom}, skin_part::kGroupSplitSeparator, state);
    }
}

// In a menu DrawContainerItem draws the item and only the arrow is added here. On a bar the order
// is faces, glyph, caption, arrow, each painted over the one before. Items on the main menu get no
// arrow in either case.
void TdxBarSkinnedPainter::DrawButtonLikeControl(TdxBarItemControlDrawParams* params, const TRect& rect)
{
    auto* b = ButtonParams(params);
    if (params->Orientation == kBarOrientationMenu) {
        DrawContainerItem(params, rect);
        if (params->DropDown && !(b != nullptr && b->OnMainMenu)) {
            // A split button keeps its own arrow part (with a divider in large menus).
            if (IsSplitButton(params))
                DrawDropDownButtonPart(params, rect);
            else
                DrawDropDownArrowPart(params, rect);
        }
        return;
    }
    HDC dc = params->Canvas->GetHandle();
    DrawButtonFaces(params, rect);
    TRect r = rect;
    const bool split = IsSplitButton(params);
    // The faces needed the full rectangle, but glyph and caption must stay off the arrow part, so
    // r shrinks to the main part. The arrow size is found as in DrawButtonFaces and the two must
    // agree. A drop-down without a split keeps the full r.
    if (split) {
        const auto& parts = params->Control->GetParts();
        const bool vertical = params->Orientation == kBarOrientationVertical;
        const int arrow = parts.size() > 1 ? (vertical ? parts[1].Height() : parts[1].Width()) : b->ArrowWidth;
        if (vertical)
            r.Bottom -= arrow;
        else
            r.Right -= arrow;
    }
    TRect glyphArea{};
    if (params->IconSize == 2)
        glyphArea = r;
    TdxBarButtonStates states = ButtonStatesOf(params);
    TRect textRect = r;
    DrawGlyphAndTextInRect(params->Control, dc, states, (params->PaintParts & kPaintPartGlyph) == 0, params->IconSize,
                           params->PaintParts, textRect, glyphArea, r);
    if ((params->PaintParts & kPaintPartCaption) != 0) {
        unsigned align = DT_LEFT;
        TRect caption = r;
        // textRect goes in as the glyph rectangle: for buttons that are not large its right edge
        // decides where the caption starts, so this has to follow the glyph drawing.
        CalcItemTextRect(params, caption, align, textRect);
        DrawSkinItemText(params, caption, align | DT_VCENTER);
    }
    if (params->DropDown && !(b != nullptr && b->OnMainMenu)) {
        if (split)
            DrawDropDownButtonPart(params, rect);
        else
            DrawDropDownArrowPart(params, rect);
    }
}

void TdxBarSkinnedPainter::DrawGlyphAndText(TdxBarItemControl* control, HDC dc, const TdxBarButtonStates& states,
                                            bool glyphHidden, int iconSize, const TRect& r)
{
    // The check mark comes first, so that it lies behind the glyph, and before the early return,
    // so that a down button without a glyph still shows it.
    if (states.Down) {
        TRect check = r;
        InflateRect(check, -1, -1);
        DrawPart(dc, check, glyphHidden ? skin_part::kCheckNoGlyph : skin_part::kCheckBehindGlyph,
                 states.Enabled ? skin_state::kNormal : skin_state::kDisabled);
    }
    if (glyphHidden)
        return;
    TBitmap* glyph = nullptr;
    TCustomImageList* images = nullptr;
    int index = -1;
    control->FindImageData(iconSize, states.Enabled, glyph, images, index);
    const TSize size = control->GetGlyphSize(iconSize);
    TRect g{r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, 0, 0};
    // Large buttons on a bar replace the plain centring with CalcLargeGlyphRect, which leaves room
    // for the caption if one is painted. Right and Bottom are set from the glyph size afterwards
    // for both cases.
    if (iconSize == 2 && states.Orientation != kBarOrientationMenu) {
        g = r;
        CalcLargeGlyphRect(control, size, g, control->GetGlyphLayout(),
                           (control->GetDrawParams()->PaintParts & kPaintPartCaption) != 0,
                           states.Orientation == kBarOrientationVertical);
    }
    g.Right = g.Left + size.cx;
    g.Bottom = g.Top + size.cy;
    TdxBarManager* manager = control->GetBarManager();
    // Without a manager there are no image options, and each use below has its own default: no
    // transparency pixel, no smoothing and clNone as the image list background.
    TdxBarImageOptions* options = manager != nullptr ? manager->GetImageOptions() : nullptr;
    TdxItemGlyphStates glyphStates;
    glyphStates.S8 = states.Enabled || control->CanDrawGlyphEnabled();
    glyphStates.S6 = glyphStates.S7 = false;
    if (const auto* button = ButtonParams(control->GetDrawParams()))
        glyphStates.GrayScale = button->GrayGlyph && states.Enabled;
    DrawItemGlyph(dc, options != nullptr && options->UseLeftBottomPixelAsTransparent, g,
                  options != nullptr && options->SmoothGlyphs, MakeDisabledImagesFaded(control->GetBarControl()),
                  glyphStates, options != nullptr ? options->ImageListBkColor : clNone, index, images, glyph);
}

void TdxBarSkinnedPainter::DrawDropDownButtonBackground(TdxBarItemControlDrawParams* params, const TRect& r, HBRUSH)
{
    HDC dc = params->Canvas->GetHandle();
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    if (params->Orientation == kBarOrientationMenu && params->IconSize != 0) {
        // A 4 by 7 glyph scaled by the bar's scale factor, centred.
        const double scale = bar != nullptr ? bar->FScale : 1.0;
        // Adding 0.5 before the cast rounds to the nearest pixel: at a scale of 1.5 the width 6.5
        // becomes 6 and the height 11.
        const int w = int(4 * scale + 0.5), h = int(7 * scale + 0.5);
        const int x = r.Left + (r.Width() - w) / 2, y = r.Top + (r.Height() - h) / 2;
        DrawPart(dc, {x, y, x + w, y + h}, skin_part::kLargeMenuArrow, GetPartState(params, 1));
        return;
    }
    TSize min;
    GetMinButtonSize(min);
    // In an arrow strip 13 pixels wide the 5-pixel arrow starts 4 pixels in, which leaves 4 on the
    // other side. The state is that of part 1 even for a button without a split.
    const int x = r.Left + (r.Width() - min.cx) / 2, y = r.Top + (r.Height() - min.cy) / 2;
    DrawPart(dc, {x, y, x + min.cx, y + min.cy}, skin_part::kDropDownArrow, GetPartState(params, 1));
}

void TdxBarSkinnedPainter::DrawDropDownButtonPart(TdxBarItemControlDrawParams* params, TRect r)
{
    auto* b = ButtonParams(params);
    const auto& parts = params->Control->GetParts();
    const bool vertical = params->Orientation == kBarOrientationVertical;
    const int arrow = parts.size() > 1 ? (vertical ? parts[1].Height() : parts[1].Width())
                                       : (b != nullptr ? b->ArrowWidth : 0);
    // r is a copy, so cutting it down to the arrow at the bottom or right end leaves the caller's
    // rectangle alone.
    if (vertical)
        r.Top = r.Bottom - arrow;
    else
        r.Left = r.Right - arrow;
    DrawDropDownButtonBackground(params, r, nullptr);
    if (params->Orientation == kBarOrientationMenu && params->IconSize != 0) {
        // The divider beside the arrow of a large split item, 14 pixels high at scale 1.
        const int scale = std::max(r.Height() / std::max(GetMinItemHeight(), 1), 1);
        const int height = 14 * scale;
        const int top = r.Top + (r.Height() - height) / 2;
        FillRectSolid(params->Canvas->GetHandle(), {r.Left, top, r.Left + 1, top + height},
                      PartColor(skin_color::kLargeItemDivider, GetPartState(params, 1)));
    }
}

void TdxBarSkinnedPainter::DrawDropDownArrowPart(TdxBarItemControlDrawParams* params, TRect r)
{
    TCustomdxBarControl* bar = BarControlOf(params->Control);
    const int textHeight = bar != nullptr ? bar->FTextHeight : 0;
    if (params->Orientation == kBarOrientationMenu) {
        // In a menu the arrow strip is as wide as the bar's text height, so it grows with the
        // font. On a bar it has the fixed width from GetButtonArrowWidth.
        r.Left = r.Right - textHeight;
        if (params->IconSize != 0) {
            DrawDropDownButtonBackground(params, r, nullptr);
            return;
        }
        // A sub-menu arrow pointing right.
        DrawArrowAt(params, {(r.Left + r.Right) / 2 - 1, (r.Top + r.Bottom) / 2}, kBarArrowRight);
        return;
    }
    if (params->Orientation == kBarOrientationVertical)
        r.Top = r.Bottom - GetButtonArrowWidth(nullptr);
    else
        r.Left = r.Right - GetButtonArrowWidth(nullptr);
    DrawDropDownButtonBackground(params, r, nullptr);
}

void TdxBarSkinnedPainter::CorrectLargeTextRect(TdxBarItemControlDrawParams* params, TRect& layout)
{
    if (!params->DropDown || params->IconSize != 2) {
        TdxBarOffice11Painter::CorrectLargeTextRect(params, layout);
        return;
    }
    const int line = LineHeight(params->Canvas->GetHandle());
    layout.Bottom -= 2;
    // With two lines of 13 pixels and a bottom of 60, the bottom moves to 58 and the top to 32.
    // Other items use the inherited rule.
    layout.Top = layout.Bottom - kLargeCaptionLines * line;
}

// r comes in as the space for the caption and goes out narrowed. Large buttons get a block of
// kLargeCaptionLines lines ending one pixel above the bottom, and CalcLargeGlyphRect reserves the
// same height, so a change to one needs the other.
void TdxBarSkinnedPainter::CalcItemTextRect(TdxBarItemControlDrawParams* params, TRect& r, unsigned& align,
                                            const TRect& glyphRect)
{
    if (params->IconSize == 2) {
        const int line = LineHeight(params->Canvas->GetHandle());
        r.Bottom -= 1;
        r.Top = r.Bottom - kLargeCaptionLines * line;
        align = DT_CENTER;
        return;
    }
    if ((params->PaintParts & kPaintPartGlyph) != 0 && glyphRect.Right > glyphRect.Left)
        r.Left = glyphRect.Right + GetButtonWidthIndent() / 2;
    else
        r.Left += params->Control->GetTextIndent();
    align = DT_LEFT | DT_VCENTER;
}

void TdxBarSkinnedPainter::CalcCaptionSize(TdxBarItemControlDrawParams* params, TRect& r)
{
    if (params->IconSize != 2 || params->Orientation == kBarOrientationMenu) {
        TdxBarOffice11Painter::CalcCaptionSize(params, r);
        return;
    }
    // Two lines: the widest line of the caption split where it best halves.
    HDC dc = params->Canvas->GetHandle();
    const std::string_view text = params->Caption;
    TSize whole{};
    GetTextExtentPoint32(dc, text.data(), int(text.size()), &whole);
    int arrow = 0;
    if (params->DropDown) {
        TSize dot{};
        GetTextExtentPoint32(dc, ".", 1, &dot);
        TSize space{};
        GetTextExtentPoint32(dc, " ", 1, &space);
        // This must match the spacer that DrawSkinItemText puts after the last line, otherwise the
        // measured width would not fit the line and its arrow.
        arrow = SpacerDots(dc, GetButtonArrowWidth(nullptr)) * dot.cx + space.cx;
    }
    int best = whole.cx + arrow;
    for (std::size_t pos = text.find(' '); pos != std::string_view::npos; pos = text.find(' ', pos + 1)) {
        TSize first{}, second{};
        GetTextExtentPoint32(dc, text.data(), int(pos), &first);
        GetTextExtentPoint32(dc, text.data() + pos + 1, int(text.size() - pos - 1), &second);
        // The arrow counts only for the second line. If the whole caption takes 100 and the arrow
        // 15, the start value is 115; a split into 60 and 35 needs max(60, 50), so 60 wins. At
        // that width SplitCaption picks a first line at least this long, so the rest fits too.
        best = std::min(best, std::max(first.cx, second.cx + arrow));
    }
    r = {0, 0, best, kLargeCaptionLines * LineHeight(dc)};
}

void TdxBarSkinnedPainter::CalcTextRect(TdxBarItemControlDrawParams* params, int& x)
{
    if (params->IconSize != 0 || params->Orientation == kBarOrientationMenu || !params->DropDown)
        return;
    auto* b = ButtonParams(params);
    // Makes room for the arrow of a small drop-down on a bar. With an arrow width of 13 a text
    // width of 60 becomes 73, and a split button adds the item margins 3 and 2 for a total of 78.
    x += b != nullptr ? b->ArrowWidth : GetButtonArrowWidth(nullptr);
    if (IsSplitButton(params)) {
        TRect margins;
        GetItemMargins(margins);
        x += margins.Left + margins.Right;
    }
}

int TdxBarSkinnedPainter::GetButtonHeightIndent()
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    if (!skin)
        return TdxBarOffice11Painter::GetButtonHeightIndent();
    const TRect borders = skin->GetPartBorders(skin_part::kButton);
    // The indent is the sum of both skin borders, not one side: borders of 3 above and 3 below
    // give 6.
    return borders.Top + borders.Bottom;
}

int TdxBarSkinnedPainter::GetButtonWidthIndent()
{
    InterfacePtr<IdxSkin> skin = GetSkin();
    if (!skin)
        return TdxBarOffice11Painter::GetButtonWidthIndent();
    const TRect borders = skin->GetPartBorders(skin_part::kButton);
    return borders.Left + borders.Right;
}

namespace
{
// max(A, B) plus the indent, made even when the two differ in parity.
int AddIndentEven(int a, int b, int indent)
{
    // The extra pixel lets something of size b be centred without a remainder. With b = 5 and an
    // indent of 6, both a = 16 and a = 17 give 23, which leaves 17 inside the borders and 6 on
    // each side of b. The test is against 0 because a negative odd difference has the remainder
    // -1.
    return std::max(a, b) + indent + ((a - b) % 2 != 0 ? 1 : 0);
}
} // namespace

int TdxBarSkinnedPainter::AddButtonHeightIndent(int a)
{
    TSize min;
    GetMinButtonSize(min);
    return AddIndentEven(a, min.cy, GetButtonHeightIndent());
}

int TdxBarSkinnedPainter::AddButtonWidthIndent(int a)
{
    TSize min;
    GetMinButtonSize(min);
    return AddIndentEven(a, min.cx, GetButtonWidthIndent());
}

void TdxBarSkinnedPainter::GetMinButtonSize(TSize& size)
{
    // These numbers do two jobs: they are the size of the arrow drawn by
    // DrawDropDownButtonBackground and the lower limit for button content in the two indent
    // methods.
    size = {5, 4};
}

int TdxBarSkinnedPainter::GetButtonArrowWidth(TdxBarManager*)
{
    // The arrow strip, the spacer in large captions and the width added by CalcTextRect use this
    // value, so measuring and drawing change together.
    return 13;
}

int TdxBarSkinnedPainter::GetButtonSizeExtra()
{
    return 0;
}

int TdxBarSkinnedPainter::GetDropDownButtonWidthExtra()
{
    return 0;
}

int TdxBarSkinnedPainter::GetGlyphScale(TCustomdxBarControl*, int charWidth)
{
    return charWidth + 8;
}

void TdxBarSkinnedPainter::FillItemBackgroundRect(TdxBarItemControl* control, HDC dc, bool solid, HBRUSH brush,
                                                  const TRect& r)
{
    // Only unselected menu items are filled. For the others nothing is painted here, so whatever
    // the skin has already drawn underneath stays visible.
    if (InMenu(control) && !control->GetDrawParams()->Selected)
        TdxBarOffice11Painter::FillItemBackgroundRect(control, dc, solid, brush, r);
}

// --- Text ------------------------------------------------------------------------------------------------------

int TdxBarSkinnedPainter::GetTextHeight(TcxCanvas* canvas)
{
    // CalcLargeGlyphRect takes the same 3 pixels off FTextHeight to get back to the bare line
    // height, so change both together.
    return LineHeight(canvas->GetHandle()) + 3;
}

TColor TdxBarSkinnedPainter::GetTextColor(TdxBarItemControl* control, bool, bool)
{
    // kNoPart keeps the mouse position out of the choice, so the text colour follows only selected
    // and enabled. A missing control or missing draw params gives the normal colour.
    const int state = control != nullptr && control->GetDrawParams() != nullptr
                          ? GetGeneralState(control->GetDrawParams(), kNoPart)
                          : skin_state::kNormal;
    return PartColor(skin_color::kItemText, state);
}

TColor TdxBarSkinnedPainter::GetEnabledTextColor(TdxBarItemControl* control, bool selected, bool flat)
{
    return TdxBarOffice11Painter::GetEnabledTextColor(control, selected, flat);
}

void TdxBarSkinnedPainter::GetDisabledTextColors(TdxBarItemControl* control, bool selected, TColor& shadow,
                                                 TColor& text, bool flat)
{
    // Both outputs get the same colour. The disabled look comes from the skin, since GetTextColor
    // reads the enabled flag from the draw params.
    shadow = text = GetTextColor(control, selected, flat);
}

void TdxBarSkinnedPainter::GetItemMargins(TRect& r)
{
    r = {3, 0, 2, 0};
}

void TdxBarSkinnedPainter::CalcLargeGlyphRect(TdxBarItemControl* control, const TSize& glyphSize, TRect& r,
                                              TdxBarGlyphLayout, bool captionShown, bool)
{
    // Centred in the part of the button above the caption block.
    TRect area = r;
    if (captionShown) {
        TCustomdxBarControl* bar = control->GetBarControl();
        const int line = bar != nullptr && bar->FTextHeight > 3 ? bar->FTextHeight - 3 : control->GetTextHeight();
        // With a text height of 16 a line is 13, so two lines and the extra pixel reserve 27. In a
        // button 60 high that leaves 33 for the glyph, and a 16-pixel glyph starts 8 below the
        // top.
        area.Bottom -= 1 + kLargeCaptionLines * line;
    }
    const int x = area.Left + (area.Width() - glyphSize.cx) / 2;
    const int y = area.Top + (area.Height() - glyphSize.cy) / 2;
    r = {x, y, x + glyphSize.cx, y + glyphSize.cy};
}

void TdxBarSkinnedPainter::DrawSkinItemText(TdxBarItemControlDrawParams* params, const TRect& r, unsigned flags)
{
    HDC dc = params->Canvas->GetHandle();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    TColor text = clNone, shadow = clNone;
    // Without a control there is nothing to ask for item colours, so the skin's item text colour
    // for the general state is used directly.
    if (params->Control != nullptr)
        GetItemTextColors(params->Control, params->Enabled, text, shadow, true, params->Selected);
    else
        text = PartColor(skin_color::kItemText, GetGeneralState(params, kNoPart));
    const COLORREF oldColor = SetTextColor(dc, ColorToRGB(text));
    const std::string_view caption = params->Caption;
    // The caller's alignment flags matter only on this single-line path. Large captions are placed
    // line by line below and ignore them.
    if (params->IconSize != 2) {
        TRect rect = r;
        DrawText(dc, caption.data(), int(caption.size()), &rect, flags | DT_SINGLELINE);
    } else {
        // The array size and the limit given to SplitCaption are the same constant, which is what
        // keeps the writes in bounds. The lines point into the caption, so it must stay unchanged
        // until the loop ends.
        std::string_view lines[kLargeCaptionLines];
        const int count = SplitCaption(dc, caption, r.Width(), kLargeCaptionLines, lines);
        const int line = LineHeight(dc);
        // Runs through the full number of lines even if the caption filled fewer. A one-line
        // caption then has an empty last line, and that line still draws the arrow of a drop-down.
        for (int i = 0; i < std::max(count, kLargeCaptionLines); ++i) {
            const std::string_view s = i < count ? lines[i] : std::string_view();
            const bool last = i == std::max(count, kLargeCaptionLines) - 1;
            TSize size{};
            GetTextExtentPoint32(dc, s.data(), int(s.size()), &size);
            int spacer = 0, dotWidth = 0, dots = 0;
            if (last && params->DropDown) {
                TSize dot{}, space{};
                GetTextExtentPoint32(dc, ".", 1, &dot);
                GetTextExtentPoint32(dc, " ", 1, &space);
                dots = SpacerDots(dc, GetButtonArrowWidth(nullptr));
                dotWidth = dot.cx;
                spacer = dots * dot.cx + space.cx;
            }
            // Text and spacer are centred as one unit. In a width of 60, a text of 20 with four
            // 3-pixel dots and a 3-pixel space takes 35, so it starts at 12 and the arrow covers
            // 35 to 47.
            const int x = r.Left + (r.Width() - size.cx - spacer) / 2;
            const int y = r.Top + i * line;
            TRect rect{x, y, x + size.cx, y + line};
            if (!s.empty())
                DrawText(dc, s.data(), int(s.size()), &rect, DT_SINGLELINE | DT_LEFT | DT_TOP);
            if (spacer > 0) {
                // The spacer's dots are where the arrow glyph goes.
                const int arrowLeft = x + size.cx + (size.cx > 0 ? spacer - dots * dotWidth : 0);
                DrawPart(dc, {arrowLeft, y, arrowLeft + dots * dotWidth, y + line}, skin_part::kDropDownArrow,
                         GetPartState(params, 1));
            }
        }
    }
    // The DC belongs to the canvas and is used for other drawing, so the text colour and
    // background mode are put back as they were.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}
