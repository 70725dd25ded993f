/*
 * Translates the numeric part codes of the skinned painters into calls on the ribbon's current
 * skin, and answers their questions about borders, content rectangles, colours and offsets. The
 * ribbon's interface methods build a short-lived table with the ribbon as its host and pass the
 * call on, so nothing is cached between two paints. A draw call asks the host for the skin, then
 * either handles the code in a switch or looks it up in the sorted row array. Drawing and
 * measuring both read the caption height from the host, so their results line up.
 */
#include "controls/ribbon/ribbon_skin_table.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_painter_skinned.h"
#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_painter.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/custom_form.h"
#include "platform/user/window_api.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>
#include <array>

namespace {

using SkinOperation = void (*)(TdxCustomRibbonSkin& skin, HDC dc, const TRect& r, int state);

// Pairs a part code with the function that draws it. The lambdas capture nothing, so they convert
// to plain function pointers and the array can be built at compile time.
struct TableRow
{
    int Code;
    SkinOperation Draw;
};

// The codes whose drawing needs nothing but the skin; sorted by code for the lookup. Codes 1
// (group), 452 (application menu header) and 520 (quick-access button) also need the ribbon and
// are drawn in DrawPart itself.
constexpr std::array kRows{
    TableRow{3, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawButton(dc, r, st); }},
    TableRow{4, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawSplitButtonArrowPart(dc, r, st); }},
    TableRow{5, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawSplitButtonMainPart(dc, r, st); }},
    TableRow{6, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawLargeButton(dc, r, st); }},
    TableRow{7,
             [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawLargeSplitButtonArrowPart(dc, r, st); }},
    TableRow{8,
             [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawLargeSplitButtonMainPart(dc, r, st); }},
    TableRow{11, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawEditButton(dc, r, st); }},
    TableRow{30, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawProgressBar(dc, r); }},
    TableRow{31, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawProgressBarCap(dc, r); }},
    TableRow{32, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawProgressFrame(dc, r); }},
    TableRow{40, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawScreenTip(dc, r); }},
    TableRow{336, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMarkArrow(dc, r, st); }},
    TableRow{337, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMarkArrowShifted(dc, r, st); }},
    TableRow{340, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawDropDownArrow(dc, r, st); }},
    TableRow{350, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawDropDownButtonPart(dc, r); }},
    TableRow{360, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawArrow(dc, r); }},
    TableRow{370, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMenuGlyphColumn(dc, r, st); }},
    TableRow{380, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawMenuBackgroundLeft(dc, r); }},
    TableRow{390, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawMenuBackgroundRight(dc, r); }},
    TableRow{400, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawMenuSeparator(dc, r); }},
    TableRow{410, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawMenuBackgroundFill(dc, r); }},
    TableRow{430, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMenuCheckMark(dc, r, st); }},
    TableRow{440, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMenuCheckFrame(dc, r, st); }},
    TableRow{442, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawMenuDetachGrip(dc, r); }},
    TableRow{446, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawMenuScrollArea(dc, r, st); }},
    TableRow{450, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawEditFrame(dc, r); }},
    TableRow{451, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawApplicationMenuBorder(dc, r); }},
    TableRow{453, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawApplicationMenuFooter(dc, r); }},
    TableRow{460, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawButtonGroup(dc, r, st); }},
    TableRow{470, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawButtonGroupBorderLeft(dc, r); }},
    TableRow{480,
             [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawButtonGroupSeparator(dc, r, st); }},
    TableRow{490, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int) { s.DrawButtonGroupBorderRight(dc, r); }},
    TableRow{500, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r,
                     int st) { s.DrawButtonGroupSplitButtonSeparator(dc, r, st); }},
    TableRow{510, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r,
                     int st) { s.DrawGroupCaptionButtonGlyphFrame(dc, r, st); }},
    TableRow{515, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawGroupCaptionButton(dc, r, st); }},
    TableRow{1000, [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawCollapsedGroup(dc, r, st); }},
    TableRow{1001,
             [](TdxCustomRibbonSkin& s, HDC dc, const TRect& r, int st) { s.DrawCollapsedGroupGlyphFrame(dc, r, st); }},
};

// FindRow searches by bisection, which needs sorted data, so a row put in out of order stops the
// build here. Equal codes pass the check, and of two such rows the lookup would reach just the
// first.
static_assert(std::is_sorted(kRows.begin(), kRows.end(),
                             [](const TableRow& a, const TableRow& b) { return a.Code < b.Code; }));

const TableRow* FindRow(int code)
{
    // Finds the first row whose code is not below the wanted one. For 11 that is the row of 11;
    // for 9 it is also the row of 11, which is why the code is compared again below; for 2000 it
    // is the end, which must not be read.
    const auto it = std::lower_bound(kRows.begin(), kRows.end(), code,
                                     [](const TableRow& row, int value) { return row.Code < value; });
    return it != kRows.end() && it->Code == code ? &*it : nullptr;
}

// A group's borders: 2 left, 2 top, 3 right, and its caption strip (3 below it) plus 1 at the bottom.
constexpr int kGroupLeft = 2;
constexpr int kGroupTop = 2;
constexpr int kGroupRight = 3;
constexpr int kGroupCaptionBottom = 3;

} // namespace

// The three codes named here are drawn by DrawPart's switch and have no row. A code added to that
// switch without a row has to be added here too, or it would be drawn yet reported as unknown.
bool TdxRibbonSkinTable::IsKnownPart(int partCode)
{
    return partCode == rspGroup || partCode == rspApplicationMenuHeader || partCode == rspQuickAccessButton ||
           FindRow(partCode) != nullptr;
}

void TdxRibbonSkinTable::DrawPart(HDC dc, const TRect& rect, int partCode, int state)
{
    TdxCustomRibbonSkin& skin = *FHost.GetSkinForTable();
    switch (partCode) {
    case rspGroup: {
        // The background ends where the caption begins, so the two neither overlap nor leave a
        // gap. With a bottom of 90 and a caption height of 15 the border lies at 90 - (15 + 3) =
        // 72.
        const int captionTop = rect.Bottom - (FHost.GetGroupCaptionHeightForTable() + kGroupCaptionBottom);
        skin.DrawTabGroupBackground(dc, {rect.Left, rect.Top, rect.Right, captionTop}, state);
        skin.DrawTabGroupCaption(dc, {rect.Left, captionTop, rect.Right, rect.Bottom}, state);
        return;
    }
    case rspApplicationMenuHeader:
        skin.DrawApplicationMenuHeader(dc, rect);
        // Comes after the header because the ribbon may draw its button over the menu window, and
        // a header painted later could cover it.
        FHost.ApplicationMenuHeaderDrawn();
        return;
    case rspQuickAccessButton: {
        const TdxRibbonQuickAccessPlacement placement = FHost.GetQuickAccessPlacement();
        skin.DrawQuickAccessToolbarButton(dc, rect, placement.BelowRibbon, placement.InFormCaption,
                                          placement.FormActive, state);
        return;
    }
    default:
        if (const TableRow* row = FindRow(partCode))
            row->Draw(skin, dc, rect, state);
    }
}

void TdxRibbonSkinTable::DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partCode, int)
{
    if (partCode != rspGroup)
        return;
    TFont* font = FHost.GetGroupHeaderFontForTable();
    // The DC belongs to the caller, so the old font, colour and mode are kept and put back below
    // in reverse order.
    const HGDIOBJ oldFont = SelectObject(dc, font->GetHandle());
    const COLORREF oldColor = SetTextColor(dc, ColorToRGB(font->GetColor()));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // DrawText takes a rectangle it may change, so it gets a copy. Moving the top down by 1 shifts
    // the centre by half a pixel: 72 to 87 is centred at 79.5, 73 to 87 at 80.
    TRect r = rect;
    r.Top += 1;
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
}

// Gives the rectangle for a group's caption text, and an empty one for other codes. A group of (0,
// 0, 100, 90) with a caption height of 15 gives (2, 72, 97, 87), whose top is the line where
// DrawPart starts the caption strip.
TRect TdxRibbonSkinTable::GetPartContentRect(const TRect& rect, int partCode)
{
    if (partCode != rspGroup)
        return {};
    const int bottom = rect.Bottom - kGroupCaptionBottom;
    return {rect.Left + kGroupLeft, bottom - FHost.GetGroupCaptionHeightForTable(), rect.Right - kGroupRight, bottom};
}

// Returns a thickness for each side, not a position. A group's bottom border takes in the caption
// strip: a caption height of 15 gives 15 + 3 + 1 = 19. Codes without a case have no borders.
TRect TdxRibbonSkinTable::GetPartBorders(int partCode)
{
    switch (partCode) {
    case rspGroup:
        return {kGroupLeft, kGroupTop, kGroupRight, FHost.GetGroupCaptionHeightForTable() + kGroupCaptionBottom + 1};
    case rspButton:
    case rspQuickAccessButton:
        return {3, 3, 3, 3};
    case rspCollapsedGroup:
        return {2, 2, 2, 2};
    case rspCollapsedGroupGlyphFrame:
        return {7, 4, 7, 11};
    default:
        return {};
    }
}

// The code goes to the skin unchecked, so the skin also decides the answer for codes that DrawPart
// would ignore.
TColor TdxRibbonSkinTable::GetPartColor(int partCode, int state)
{
    return FHost.GetSkinForTable()->GetPartColor(partCode, state);
}

int TdxRibbonSkinTable::GetPartOffset(int partCode)
{
    switch (partCode) {
    case rspGroup:
        return 2;
    case rspButtonGroup:
        return 3;
    default:
        return 0;
    }
}

// ---- The ribbon's skin interface ---------------------------------------------------------------------

void TdxCustomRibbon::DrawPart(HDC dc, const TRect& rect, int partId, int state)
{
    TdxRibbonSkinTable(*this).DrawPart(dc, rect, partId, state);
}

void TdxCustomRibbon::DrawPartText(HDC dc, const AnsiString& text, const TRect& rect, int partId, int state)
{
    TdxRibbonSkinTable(*this).DrawPartText(dc, text, rect, partId, state);
}

TRect TdxCustomRibbon::GetPartContentRect(const TRect& rect, int partId)
{
    return TdxRibbonSkinTable(*this).GetPartContentRect(rect, partId);
}

TRect TdxCustomRibbon::GetPartBorders(int partId)
{
    return TdxRibbonSkinTable(*this).GetPartBorders(partId);
}

TColor TdxCustomRibbon::GetPartColor(int partId, int state)
{
    return TdxRibbonSkinTable(*this).GetPartColor(partId, state);
}

int TdxCustomRibbon::GetPartOffset(int partId)
{
    return TdxRibbonSkinTable(*this).GetPartOffset(partId);
}

TFont* TdxCustomRibbon::GetGroupHeaderFontForTable()
{
    return GetFonts()->GetGroupHeaderFont();
}

TdxRibbonQuickAccessPlacement TdxCustomRibbon::GetQuickAccessPlacement()
{
    TdxRibbonQuickAccessPlacement placement;
    placement.BelowRibbon = GetViewInfo()->IsQuickAccessToolbarBelow();
    placement.InFormCaption = GetViewInfo()->HasNonClient();
    TCustomForm* form = GetRibbonForm();
    // With no form, or a form without a window yet, the strip counts as active. HandleAllocated is
    // asked first because reading a control's handle would create its window. GetActiveWindow
    // knows the calling thread's windows, so the form counts as inactive while another program is
    // in front.
    placement.FormActive = form == nullptr || !form->HandleAllocated() || form->GetHandle() == GetActiveWindow();
    return placement;
}

// Each step may come up empty (menu not shown, no menu assigned, no bar window), and then nothing
// is drawn. The HandleAllocated test keeps a paint call from creating the menu's window.
void TdxCustomRibbon::ApplicationMenuHeaderDrawn()
{
    if (!IsApplicationMenuShown())
        return;
    TdxBarCustomPopupMenu* menu = GetApplicationButton()->GetMenu();
    TCustomdxBarControl* window = menu != nullptr ? menu->GetBarControl() : nullptr;
    if (window != nullptr && window->HandleAllocated())
        GetRibbonPainter()->DrawAppMenuButton(window->GetHandle());
}

// On an unknown ID the result is false and *object keeps its old value. No reference is counted
// here, so the pointer is good as long as the ribbon lives.
bool TdxCustomRibbon::QueryDrawingInterface(const TGUID& iid, void** object)
{
    // The casts matter because the target is a void pointer: each interface may sit at its own
    // offset in the ribbon, and a plain this could point to the wrong part of the object.
    if (iid == IdxSkin::IID)
        *object = static_cast<IdxSkin*>(this);
    else if (iid == IdxRibbonFormNonClientPainter::IID)
        *object = static_cast<IdxRibbonFormNonClientPainter*>(this);
    else
        return false;
    return true;
}

// Made at the first call and owned by the ribbon, so callers share one painter and must not delete
// it.
TdxBarPainter* TdxCustomRibbon::GetGroupsPainter()
{
    // The painter of the ribbon's menus and bar windows draws through the ribbon's skin table.
    if (FGroupsPainter == nullptr)
        FGroupsPainter = std::make_unique<TdxRibbonBarPainter>(this);
    return FGroupsPainter.get();
}
