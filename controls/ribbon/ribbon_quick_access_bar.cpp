/*
 * Runs the ribbon's quick-access toolbar: the site it docks in, the window that lays out its
 * buttons, the mark at its right end and the popup behind that mark. The site asks the ribbon for
 * its place, then stretches the window over itself; CalcLayout gives a rectangle to the items that
 * fit and leaves the others empty. Those empty rectangles are the shared record of overflow, read
 * when the mark is pressed. SetMarkState then builds a popup from the hidden links plus a
 * customize sub item. Closing runs back through QuickPopupClosed, which posts a message so that
 * the popup is deleted later.
 */
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_group_button_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_canvas.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/canvas.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_quick_access_menu.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/classes/component_list.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Posted to the quick-access window when its overflow popup has closed: the popup is freed outside
// the message that closed it.
constexpr UINT kFreeQuickPopupMessage = WM_USER + 31;

// Runs body with the DC's state saved; the state comes back also when body raises.
template <typename Body>
void WithSavedDC(HDC dc, Body body)
{
    const int saved = SaveDC(dc);
    try {
        body();
    } catch (...) {
        RestoreDC(dc, saved);
        throw;
    }
    RestoreDC(dc, saved);
}

// Set while the bar library's own quick-customization menu, which the toolbar machinery opens at
// every press of a mark, is taken down again: its closing must not reset the mark.
bool DiscardingLibraryQuickMenu = false;

TdxRibbonQuickAccessToolbar* QuickAccessOf(TdxCustomRibbon* ribbon)
{
    return ribbon != nullptr ? ribbon->GetQuickAccessToolbar() : nullptr;
}
} // namespace

// --- Painter --------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPainter>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPainter)

TdxRibbonQuickAccessPainter::TdxRibbonQuickAccessPainter(TdxCustomRibbon* ribbon)
    : TdxRibbonBarPainter(ribbon)
{
}

void TdxRibbonQuickAccessPainter::DrawGroupButton(TdxBarItemControl* control, HDC dc, const TRect& r, int state)
{
    // Without a skin nothing is drawn, not even the item's glyph and text.
    InterfacePtr<IdxSkin> skin = GetSkin();
    if (!skin)
        return;
    constexpr int kQuickAccessButton = 520;
    skin->DrawPart(dc, r, kQuickAccessButton, state);
    const TRect b = skin->GetPartBorders(kQuickAccessButton);
    // The content stays inside the borders of the skin part: with borders of 3 on each side, a 22
    // by 22 button leaves 16 by 16 for the glyph.
    const TRect inner{r.Left + b.Left, r.Top + b.Top, r.Right - b.Right, r.Bottom - b.Bottom};
    DrawItemGlyphAndText(control, dc, TdxBarButtonStates{}, inner);
}

// The width follows the window's height: about half of it, forced odd by the last bit. A height of
// 22 gives 24 / 2 = 12, then 13; a height of 24 gives 13 as it is. With no toolbar or window the
// height counts as 0 and the result is 1.
int TdxRibbonQuickAccessPainter::GetMarkButtonWidth()
{
    TdxRibbonQuickAccessToolbar* qat = QuickAccessOf(GetRibbon());
    TdxBar* bar = qat != nullptr ? qat->GetToolbar() : nullptr;
    TdxBarControl* window = bar != nullptr ? bar->GetBarControl() : nullptr;
    int h = window != nullptr ? window->GetHeight() : 0;
    // Before the window is first placed its height is the one it asks for.
    if (h <= 0 && window != nullptr)
        h = window->CalcHorzSize(dsTop);
    return ((h + 2) / 2) | 1;
}

// The gap between the last item and the mark button; a missing toolbar counts as one above the
// ribbon and gets the wider gap.
int TdxRibbonQuickAccessPainter::GetMarkSpacing()
{
    TdxRibbonQuickAccessToolbar* qat = QuickAccessOf(GetRibbon());
    return qat != nullptr && qat->GetPosition() == qtpBelowRibbon ? 5 : 12;
}

// The full room the mark takes from the items. For a window 22 high this is 13 + 12 = 25 above the
// ribbon and 13 + 5 = 18 below it. CalcLayout and CalcContentSize both reserve it through
// GetMarkAreaWidth, so they must keep using the same value.
int TdxRibbonQuickAccessPainter::GetMarkSize()
{
    return GetMarkButtonWidth() + GetMarkSpacing();
}

// Only the button itself, at the right end and without the spacing. In a client area 200 wide with
// a button of 13 it covers 187 to 200, and the gap to its left stays bare.
void TdxRibbonQuickAccessPainter::CalcBarInnerRect(TCustomdxBarControl* barControl, TRect& r)
{
    r = barControl->GetClientRect();
    r.Left = r.Right - GetMarkButtonWidth();
}

void TdxRibbonQuickAccessPainter::CalcBarSizingRect(TCustomdxBarControl* barControl, TRect& r)
{
    CalcBarInnerRect(barControl, r);
}

// An empty rectangle: the bar has no border of its own, since what lies around it is painted by
// the ribbon.
void TdxRibbonQuickAccessPainter::GetBarBorderRect(TdxBar*, TCustomdxBarControl*, bool, TRect& r, bool)
{
    r = {};
}

void TdxRibbonQuickAccessPainter::DrawMarkBackground(TCustomdxBarControl* barControl, HDC dc, HBRUSH,
                                                     const TRect& r)
{
    // State 1 is the hot mark and 2 the pressed one, the same values SetMarkState works with. In
    // other states no button is drawn behind the mark.
    switch (barControl->GetMarkState()) {
    case 1: DrawPart(dc, r, skin_part::kButton, skin_state::kSelected); break;
    case 2: DrawPart(dc, r, skin_part::kButton, skin_state::kPressed); break;
    default: break;
    }
}

void TdxRibbonQuickAccessPainter::DrawMark(TCustomdxBarControl* barControl, HDC dc, const TRect& r)
{
    DrawMarkBackground(barControl, dc, nullptr, r);
    DrawPart(dc, r, skin_part::kMark, GetMarkPartState(barControl));
}

void TdxRibbonQuickAccessPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    TcxCanvas* canvas = barControl->GetCxCanvas();
    // Both handles are needed to convert coordinates between the two windows, so until they exist
    // the inherited background is used.
    if (GetRibbon() == nullptr || GetRibbon()->GetViewInfo() == nullptr || !GetRibbon()->HandleAllocated() ||
        !barControl->HandleAllocated()) {
        TdxRibbonBarPainter::DrawBarControlBackground(barControl);
        return;
    }
    const HDC dc = canvas->GetHandle();
    // Drawing in ribbon coordinates: the strip (or the caption) lines up with what the ribbon
    // draws around the window.
    POINT origin{0, 0};
    ClientToScreen(barControl->Handle(), &origin);
    ScreenToClient(GetRibbon()->Handle(), &origin);
    WithSavedDC(dc, [&] {
        // Moves the logical origin so that the ribbon's coordinates can be used as they are. If
        // this window starts at (40, 3) in the ribbon, what is drawn at (40, 3) lands on the
        // window's own (0, 0). The shift must not outlast this call, hence the saved DC.
        OffsetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
        TdxRibbonViewInfo* viewInfo = GetRibbon()->GetViewInfo();
        // The caption is painted only when the toolbar lies in it and the helper is of the
        // expected type; otherwise the strip is drawn through the ribbon's painter.
        auto* helper = dynamic_cast<TdxRibbonFormCaptionHelper*>(GetRibbon()->GetFormCaptionHelper());
        if (viewInfo->IsQuickAccessToolbarInCaption() && helper != nullptr)
            helper->PaintCaption(canvas);
        else if (GetRibbon()->GetRibbonPainter() != nullptr)
            GetRibbon()->GetRibbonPainter()->DrawQuickAccessToolbar(canvas, viewInfo->GetQuickAccessToolbarRect(), true);
    });
}

// --- Popup painter --------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPopupPainter>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupPainter)

void TdxRibbonQuickAccessPopupPainter::DrawSubItemButton(HDC dc, const TRect& r, int state)
{
    if (state != 0)
        DrawPart(dc, r, skin_part::kButton, state);
    // A selected sub item keeps the selected look for the button behind, while the mark on top is
    // drawn in its hot state.
    DrawPart(dc, r, skin_part::kMark, state == skin_state::kSelected ? skin_state::kHot : state);
}

void TdxRibbonQuickAccessPopupPainter::DrawBarControlBackground(TCustomdxBarControl* barControl)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr || ribbon->GetSkin() == nullptr) {
        TdxRibbonBarPainter::DrawBarControlBackground(barControl);
        return;
    }
    ribbon->GetSkin()->DrawQuickAccessToolbarPopup(barControl->GetCxCanvas()->GetHandle(),
                                                   barControl->GetClientRect());
}

// --- Dock control ---------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessDockControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessDockControl)

TdxRibbonQuickAccessDockControl::TdxRibbonQuickAccessDockControl(TdxCustomRibbon* ribbon)
    : TdxCustomRibbonDockControl(nullptr), FPainter(std::make_unique<TdxRibbonQuickAccessPainter>(ribbon)),
      FRibbon(ribbon)
{
    // The site starts hidden. The bar window shows it when it is constructed and hides it again
    // when it is destroyed, so the site is visible only while it has a toolbar window to hold.
    AllowDocking = false;
    SetAlign(alNone);
    SetVisible(false);
    SetBarManager(ribbon->GetBarManager());
    SetParent(ribbon);
}

TdxRibbonQuickAccessDockControl::~TdxRibbonQuickAccessDockControl() = default;

TdxBarPainter* TdxRibbonQuickAccessDockControl::GetPainter()
{
    return FPainter.get();
}

TClass TdxRibbonQuickAccessDockControl::GetBarControlClass()
{
    return ClassOf<TdxRibbonQuickAccessBarControl>();
}

TdxBarControl* TdxRibbonQuickAccessDockControl::CreateBarControl(TdxBar* bar)
{
    return new TdxRibbonQuickAccessBarControl(bar->GetBarManager(), bar);
}

// The order matters: the ribbon's update can resize this site, so the client area is read only
// afterwards. Each window is then laid out and repainted even when its bounds stay the same,
// because its items may have changed.
void TdxRibbonQuickAccessDockControl::AlignRows()
{
    // The ribbon places this site for the toolbar's content, then the window takes the site.
    if (!FRibbon->IsDestroying())
        FRibbon->Changed();
    const TRect client = GetClientRect();
    for (int row = 0; GetRows() != nullptr && row < GetRows()->RowCount(); ++row)
        for (TdxBarControl* window : RowWindows(row)) {
            if (window->GetBoundsRect() != client)
                window->SetBounds(0, 0, client.Width(), client.Height());
            window->RecalcViewInfo();
            window->Invalidate();
        }
}

// Showing or hiding the site changes the room the ribbon must leave for it, so the ribbon lays
// itself out again. This is also how the creation or destruction of a bar window reaches the
// ribbon. It is skipped while the ribbon is being destroyed or its bar manager is not available.
void TdxRibbonQuickAccessDockControl::WndProc(TMessage& message)
{
    TdxCustomRibbonDockControl::WndProc(message);
    if (message.Msg == CM_VISIBLECHANGED && !FRibbon->IsDestroying() && FRibbon->BarManagerAvailable())
        FRibbon->Changed();
}

// --- View info ------------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessBarControlViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessBarControlViewInfo)

bool TdxRibbonQuickAccessBarControlViewInfo::IsLastControl(TdxBarItemControl* control)
{
    auto* bar = dynamic_cast<TdxRibbonQuickAccessBarControl*>(GetBarControl());
    // The answer comes from the latest CalcLayout, which records the last control it placed.
    return bar != nullptr && control != nullptr && bar->GetLastControl() == control;
}

// --- Bar window -----------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessBarControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessBarControl)

TdxRibbonQuickAccessBarControl::TdxRibbonQuickAccessBarControl(TComponent* owner, TdxBar* bar)
    : TdxRibbonCustomBarControl(owner, bar), FDefaultGlyph(std::make_unique<TBitmap>()),
      FTemporaryItems(std::make_unique<TComponentList>(true))
{
    SetViewInfo(std::make_unique<TdxRibbonQuickAccessBarControlViewInfo>(this));
    // A first size only: CreateWnd has the glyph drawn again at the bar manager's glyph size.
    FDefaultGlyph->SetPixelFormat(pf32bit);
    FDefaultGlyph->SetSize(16, 16);
    // The bar's own window shows its site; a popup copy (made while the bar has its window)
    // leaves it alone.
    if (bar->GetBarControl() == nullptr && bar->GetDockControl() != nullptr)
        bar->GetDockControl()->SetVisible(true);
}

TdxRibbonQuickAccessBarControl::~TdxRibbonQuickAccessBarControl()
{
    // The popup goes before the temporary items, because its links still point to the customize
    // sub item that the list owns.
    delete FQuickPopup;
    FQuickPopup = nullptr;
    FTemporaryItems.reset();
    // Only the bar's own window may hide the site. A popup runs this destructor too, but it is not
    // the window the bar refers to, so the toolbar stays visible when a popup is freed.
    TdxBar* bar = GetBar();
    if (bar != nullptr && bar->GetBarControl() == this && bar->GetDockControl() != nullptr &&
        !bar->GetDockControl()->ComponentState().Contains(csDestroying))
        bar->GetDockControl()->SetVisible(false);
}

TClass TdxRibbonQuickAccessBarControl::GetViewInfoClass()
{
    return ClassOf<TdxRibbonQuickAccessBarControlViewInfo>();
}

// Null while the window is not docked in a quick-access site, so callers have to check the result.
TdxCustomRibbon* TdxRibbonQuickAccessBarControl::GetRibbon()
{
    auto* site = dynamic_cast<TdxRibbonQuickAccessDockControl*>(GetDockControl());
    return site != nullptr ? site->GetRibbon() : nullptr;
}

TdxBarPainter* TdxRibbonQuickAccessBarControl::GetPainter()
{
    if (TdxDockControl* site = GetDockControl())
        if (TdxBarPainter* painter = site->GetPainter())
            return painter;
    return TdxRibbonCustomBarControl::GetPainter();
}

// The flag makes CalcContentSize answer with an empty size while the window is being created. It
// is also cleared when creation raises, or the toolbar would keep measuring as empty.
void TdxRibbonQuickAccessBarControl::CreateWnd()
{
    FCreatingWindow = true;
    try {
        TdxRibbonCustomBarControl::CreateWnd();
    } catch (...) {
        FCreatingWindow = false;
        throw;
    }
    FCreatingWindow = false;
    DrawDefaultGlyph(FDefaultGlyph.get());
}

void TdxRibbonQuickAccessBarControl::DrawDefaultGlyph(TBitmap* bitmap)
{
    TdxCustomRibbon* ribbon = GetRibbon();
    if (ribbon == nullptr || ribbon->GetSkin() == nullptr)
        return;
    TdxBarManager* manager = GetBarManager();
    // A missing manager or a glyph size of 0 falls back to 16. The 32-bit pixel format set below
    // is what lets each row be filled as one 32-bit value per pixel.
    const int side = manager != nullptr && manager->GetGlyphSize() > 0 ? manager->GetGlyphSize() : 16;
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(side, side);
    // Black and fully transparent: the skin's glyph keeps its own alpha over it.
    for (int y = 0; y < side; ++y)
        std::fill_n(static_cast<std::uint32_t*>(bitmap->ScanLine(y)), side, 0u);
    ribbon->GetSkin()->DrawDefaultGlyph(bitmap->GetCanvas()->GetHandle(), {0, 0, side, side});
}

int TdxRibbonQuickAccessBarControl::GetItemViewLevel(TdxBarItemControl* control)
{
    return control->GetViewInfo()->GetMostCompactLevel();
}

int TdxRibbonQuickAccessBarControl::GetMarkAreaWidth()
{
    return IsMarkVisible() ? GetPainter()->GetMarkSize() : 0;
}

// The bar is at least as high as a row in a ribbon group: an inherited 20 with a group row of 22
// gives 22. Before the window is placed, the mark's width is derived from this value too.
int TdxRibbonQuickAccessBarControl::CalcHorzSize(TdxBarDockingStyle style)
{
    const int inherited = TdxRibbonCustomBarControl::CalcHorzSize(style);
    TdxCustomRibbon* ribbon = GetRibbon();
    return ribbon != nullptr ? std::max(inherited, ribbon->GetGroupRowHeight()) : inherited;
}

void TdxRibbonQuickAccessBarControl::CalcSize(TdxBarDockingStyle, int width, TSize& size)
{
    size = CalcContentSize(width);
}

// Places the items from left to right until one does not fit. With a client width of 100, no
// margins or separators and a mark area of 25, items 30 wide end at 30 and 60; the third would end
// at 90, past 75, and is left out. An item that ends exactly at the limit still fits.
void TdxRibbonQuickAccessBarControl::CalcLayout()
{
    TRect m;
    GetContentMargins(m);
    TdxBarItemLinks* links = GetItemLinks();
    FHiddenItems = false;
    FLastControl = nullptr;
    if (links == nullptr)
        return;
    // All rectangles start empty, and the links that get no place stay so. AllItemsFit and
    // AddHiddenLinks recognize hidden items by exactly this.
    links->ClearItemRects();
    const int markWidth = GetMarkAreaWidth();
    const int clientWidth = GetClientWidth();
    const int clientHeight = GetClientHeight();
    int x = m.Left;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        if (link->GetControl() == nullptr)
            link->CreateControl();
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        // CalcHeight is the control's extent along a horizontal bar.
        const int w = control->CalcHeight();
        const int s = GetSeparatorWidth(link, i == 0);
        // The first item that does not fit ends the layout, even if a narrower one follows, so the
        // hidden items are always the tail of the bar. If not even the first fits, it still counts
        // as the last control.
        if (clientWidth - markWidth < x + s + w) {
            FHiddenItems = true;
            if (FLastControl == nullptr)
                FLastControl = control;
            break;
        }
        link->SetItemRect({x + s, m.Top, x + s + w, clientHeight - m.Bottom});
        x += s + w;
        FLastControl = control;
    }
}

// Measures the mark area plus as many leading items as maxWidth allows, then adds the margins. The
// popup passes the largest int, so no item is cut off there.
TSize TdxRibbonQuickAccessBarControl::CalcContentSize(int maxWidth)
{
    // HandleNeeded below would start creating the window again while it is already being created,
    // so the size stays empty until that is done.
    if ((!CanAllocateHandle(this) && !IsPopupWindow()) || FCreatingWindow)
        return {0, 0};
    HandleNeeded();
    TSize size{GetMarkAreaWidth(), CalcHorzSize(dsTop)};
    bool added = false;
    if (TdxBarItemLinks* links = GetItemLinks())
        for (int i = 0; i < links->GetShowableLinkCount(); ++i) {
            TdxBarItemLink* link = links->GetShowableLink(i);
            if (link->GetControl() == nullptr)
                link->CreateControl();
            TdxBarItemControl* control = link->GetControl();
            if (control == nullptr)
                continue;
            const int w = GetSeparatorWidth(link, i == 0) + control->CalcHeight();
            if (size.cx + w > maxWidth)
                break;
            size.cx += w;
            // CalcWidth is the extent across a horizontal bar, the counterpart of CalcHeight along
            // it; the tallest item sets the height.
            size.cy = std::max(int(size.cy), control->CalcWidth());
            added = true;
        }
    // With no item before it, the mark needs no gap: an area of 25 with a spacing of 12 shrinks to
    // the 13 of the button. The popup has another painter and keeps its width.
    if (IsMarkVisible() && !added)
        if (auto* painter = dynamic_cast<TdxRibbonQuickAccessPainter*>(GetPainter()))
            size.cx -= painter->GetMarkSpacing();
    TRect m;
    GetContentMargins(m);
    size.cx += m.Left + m.Right;
    size.cy += m.Top + m.Bottom;
    return size;
}

// Expects CalcLayout to have run. A showable link that is not among the shown ones counts as not
// fitting; a shown link without a control is ignored.
bool TdxRibbonQuickAccessBarControl::AllItemsFit()
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return true;
    if (links->GetShownLinkCount() != links->GetShowableLinkCount())
        return false;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        if (link->GetControl() != nullptr && IsRectEmpty(link->GetItemRect()))
            return false;
    }
    return true;
}

// Copies the links that got no rectangle, with their settings. The copies refer to the same items,
// and the bar's own links stay untouched.
void TdxRibbonQuickAccessBarControl::AddHiddenLinks(TdxBarItemLinks* target)
{
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        if (link->GetItem() == nullptr || !IsRectEmpty(link->GetItemRect()))
            continue;
        TdxBarItemLink* copy = target->AddItem(link->GetItem());
        copy->Assign(link);
    }
}

void TdxRibbonQuickAccessBarControl::ClearTemporaryItems()
{
    // The list owns its components, so clearing it frees them as well.
    FTemporaryItems->Clear();
}

// The sub item becomes the first entry of the temporary list, which CustomizeMenuPopup relies on
// to keep it. It must also be the last link added to the popup, since GetSubItem looks for it
// there.
void TdxRibbonQuickAccessBarControl::AddQuickCustomizeItem(TdxBarItemLinks* links)
{
    ClearTemporaryItems();
    auto* item = new TdxRibbonQuickAccessPopupSubItem(GetBarManager());
    FTemporaryItems->Add(item);
    item->OnPopup = TNotifyEvent(this, &TdxRibbonQuickAccessBarControl::CustomizeMenuPopup);
    links->AddItem(item);
}

void TdxRibbonQuickAccessBarControl::CustomizeMenuPopup(TObject* sender)
{
    auto* item = dynamic_cast<TdxRibbonQuickAccessPopupSubItem*>(sender);
    if (item == nullptr)
        return;
    // The previous opening's buttons go; the sub item itself stays (it is the first of the list).
    while (FTemporaryItems->Count() > 1)
        FTemporaryItems->Delete(FTemporaryItems->Count() - 1);
    item->GetItemLinks()->Clear();
    AddQuickCustomizeItems(item->GetItemLinks());
}

// The caption and the check buttons refer to the bar's own links and appear only if there are
// some; the ribbon's commands follow in either case. The caption is kept in the temporary list so
// that the next opening frees it.
void TdxRibbonQuickAccessBarControl::AddQuickCustomizeItems(TdxBarItemLinks* links)
{
    TdxBarItemLinks* own = GetItemLinks();
    if (own != nullptr && own->GetPresentLinkCount() > 0) {
        auto* caption = new TdxBarSeparator(GetBarManager());
        caption->SetCaption(AnsiString(sdxRibbonQuickAccessCustomize));
        FTemporaryItems->Add(caption);
        links->AddItem(caption);
        AddLinkCheckButtons(links, own, FTemporaryItems.get());
    }
    if (TdxCustomRibbon* ribbon = GetRibbon())
        ribbon->GetQuickAccessToolbar()->AddPopupCommands(links);
}

TdxRibbonQuickAccessPopupBarControl* TdxRibbonQuickAccessBarControl::CreateQuickPopup()
{
    return new TdxRibbonQuickAccessPopupBarControl(this, GetBar());
}

void TdxRibbonQuickAccessBarControl::SetMarkState(int value)
{
    if (DiscardingLibraryQuickMenu)
        return;
    // Read before the inherited call changes it: the steps below act only when the mark enters or
    // leaves the pressed state 2, not when the same state is set again.
    const int previous = GetMarkState();
    if (value == 2 && FQuickPopup != nullptr && !FQuickPopup->IsOpen()) {
        // The popup closed under the press that now lands on the mark (it is freed after that
        // press): the mark stays hot and nothing opens again.
        TdxRibbonCustomBarControl::SetMarkState(1);
        return;
    }
    TdxRibbonCustomBarControl::SetMarkState(value);
    // The mark of this window opens the overflow popup below, never the library's menu as well.
    if (value == 2 && previous != 2 && HasBarDesignController()) {
        TdxBarQuickControl* quick = GetBarDesignController()->QuickControl();
        if (quick != nullptr && quick->GetParentBar() == this) {
            // Closing the library's menu can come back into this method. The flag makes that
            // nested call return at once, and it is cleared on an exception too, or the mark would
            // stop reacting.
            DiscardingLibraryQuickMenu = true;
            try {
                GetBarDesignController()->CloseQuickControl();
            } catch (...) {
                DiscardingLibraryQuickMenu = false;
                throw;
            }
            DiscardingLibraryQuickMenu = false;
        }
    }
    // At most one popup exists at a time, and its place is computed from this window's screen
    // position, so the window needs a handle. The hidden links go in first and the customize item
    // last.
    if (value == 2 && previous != 2 && FQuickPopup == nullptr && HandleAllocated()) {
        FQuickPopup = CreateQuickPopup();
        AddHiddenLinks(FQuickPopup->GetPopupLinks());
        AddQuickCustomizeItem(FQuickPopup->GetPopupLinks());
        TRect mark;
        GetSizingRect(mark);
        const TPoint topLeft = ClientToScreen({mark.Left, mark.Top});
        FQuickPopup->ShowAtRect({topLeft.X, topLeft.Y, topLeft.X + mark.Width(), topLeft.Y + mark.Height()});
    } else if (value != 2 && previous == 2 && FQuickPopup != nullptr) {
        FQuickPopup->ClosePopup();
    }
}

// Called by the popup after it has hidden itself. The mark is reset through the base class, past
// the override that would call ClosePopup again. Without a window handle no message is posted, and
// the destructor frees the popup.
void TdxRibbonQuickAccessBarControl::QuickPopupClosed(TdxRibbonQuickAccessPopupBarControl* popup)
{
    if (popup != FQuickPopup)
        return;
    if (GetMarkState() == 2)
        TdxRibbonCustomBarControl::SetMarkState(0);
    if (HandleAllocated())
        PostMessage(Handle(), kFreeQuickPopupMessage, 0, 0);
}

// Drops the press that opened a popup: the coming button release is ignored and no control counts
// as pressed. The capture is released only if this window holds it, so another window's capture is
// not disturbed.
void TdxRibbonQuickAccessBarControl::EndPressOnOpenedPopup()
{
    FIgnoreNextButtonUp = true;
    FPressedControl = nullptr;
    FMouseDownState = false;
    if (HandleAllocated() && GetCapture() == Handle())
        ReleaseCapture();
}

void TdxRibbonQuickAccessBarControl::WndProc(TMessage& message)
{
    if (message.Msg == kFreeGroupButtonPopupsMessage) {
        FreeClosedGroupButtonPopups(this);
        return;
    }
    if (message.Msg == kFreeQuickPopupMessage) {
        // The popup is deleted only if it is closed at this point; a second message finds no popup
        // and does nothing.
        if (FQuickPopup != nullptr && !FQuickPopup->IsOpen()) {
            delete FQuickPopup;
            FQuickPopup = nullptr;
        }
        return;
    }
    TdxRibbonCustomBarControl::WndProc(message);
}

// --- Overflow popup -------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonQuickAccessPopupBarControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonQuickAccessPopupBarControl)

TdxRibbonQuickAccessPopupBarControl::TdxRibbonQuickAccessPopupBarControl(TdxRibbonQuickAccessBarControl* opener,
                                                                         TdxBar* bar)
    : TdxRibbonQuickAccessBarControl(opener->GetBarManager(), bar), FOpener(opener),
      FPainter(std::make_unique<TdxRibbonQuickAccessPopupPainter>(opener->GetRibbon())),
      FLinks(std::make_unique<TdxBarItemLinks>(opener->GetBarManager(), this))
{
    // The base took the bar's links: the popup shows its own instead. The bar's controls belong
    // to the opener and stay, and the bar's links go back to the opener.
    FAdoptingLinks = true;
    SetItemLinks(FLinks.get());
    FAdoptingLinks = false;
    // Taking the links over in the base constructor pointed the bar's links at this popup, so the
    // opener is restored as their window.
    bar->GetItemLinks()->BarControl = opener;
    SetDockingStyle(dsTop);
}

// Does nothing while the constructor swaps the links, since the controls found then belong to the
// opener. Later calls concern the popup's own links and run as usual.
void TdxRibbonQuickAccessPopupBarControl::DestroyItemControls()
{
    if (!FAdoptingLinks)
        TdxRibbonQuickAccessBarControl::DestroyItemControls();
}

TdxRibbonQuickAccessPopupBarControl::~TdxRibbonQuickAccessPopupBarControl()
{
    // The popup is deactivated while its links still exist, then detached from them, so that the
    // base destructor does not reach links already freed.
    SetIsActive(false);
    SetItemLinks(nullptr);
    FLinks.reset();
}

TdxCustomRibbon* TdxRibbonQuickAccessPopupBarControl::GetRibbon()
{
    // The popup floats outside the dock site, so it asks its opener instead of looking for a site
    // itself.
    return FOpener->GetRibbon();
}

TdxBarPainter* TdxRibbonQuickAccessPopupBarControl::GetPainter()
{
    return FPainter.get();
}

void TdxRibbonQuickAccessPopupBarControl::CreateParams(TCreateParams& params)
{
    TdxRibbonQuickAccessBarControl::CreateParams(params);
    // Replaces the styles the base set for a docked child: the popup is a top-level window above
    // the others, and as a tool window it gets no taskbar button.
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

bool TdxRibbonQuickAccessPopupBarControl::HasShadow()
{
    // When all items fit, the popup window has an empty region and only carries the customize
    // menu, so there is nothing to cast a shadow.
    return !FOpener->AllItemsFit();
}

void TdxRibbonQuickAccessPopupBarControl::GetPopupSize(TSize& size)
{
    size = CalcContentSize(std::numeric_limits<int>::max());
}

// Relies on the customize item being the last link; null if the popup is empty or ends with
// another kind of item.
TdxRibbonQuickAccessPopupSubItem* TdxRibbonQuickAccessPopupBarControl::GetSubItem() const
{
    if (FLinks->Count() == 0)
        return nullptr;
    return dynamic_cast<TdxRibbonQuickAccessPopupSubItem*>(FLinks->GetLink(FLinks->Count() - 1)->GetItem());
}

void TdxRibbonQuickAccessPopupBarControl::ShowAtRect(const TRect& r)
{
    TWinControl* form = GetBarManager() != nullptr ? GetBarManager()->GetOwnerControl() : nullptr;
    if (form != nullptr && form->HandleAllocated())
        SetParentWindow(form->Handle());
    // The handle must exist before the size is measured and the window placed.
    HandleNeeded();
    TSize size;
    GetPopupSize(size);
    const TPoint origin = PopupOriginBelow(r, size);
    SetBounds(origin.X, origin.Y, size.cx, size.cy);
    FOpen = true;
    // With nothing hidden there is no strip to show. The window is still opened, but with an empty
    // region, so that the customize menu has a window to belong to. The system owns the region
    // once it is set, so it is not deleted here.
    const bool invisible = FOpener->AllItemsFit();
    // Only a visible strip closes when it loses activation; the invisible one is never activated
    // here and must not close for that reason.
    FShownAsStrip = !invisible;
    if (invisible)
        SetWindowRgn(Handle(), CreateRectRgn(0, 0, 0, 0), FALSE);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    SetVisible(true);
    RecalcViewInfo();
    Invalidate();
    if (!invisible) {
        SetIsActive(true);
        return;
    }
    // Everything fits: the customize menu opens at once, hanging from the mark.
    TdxRibbonQuickAccessPopupSubItem* item = GetSubItem();
    if (item == nullptr || FLinks->Count() == 0)
        return;
    TRect mark;
    FOpener->GetSizingRect(mark);
    // The mark is known in the opener's client coordinates and goes through the screen into the
    // popup's. With the opener at screen x 200 and the popup at 290, a mark at 90 becomes 0.
    const TPoint topLeft = ScreenToClient(FOpener->ClientToScreen({mark.Left, mark.Top}));
    FLinks->GetLink(FLinks->Count() - 1)
        ->SetItemRect({topLeft.X, topLeft.Y, topLeft.X + mark.Width(), topLeft.Y + mark.Height()});
    item->OpenMenu();
}

void TdxRibbonQuickAccessPopupBarControl::ClosePopup()
{
    // Hiding the window can lead back here through DoHide. Clearing FOpen and setting FClosing
    // first makes the nested call return, so the opener is told once per opening.
    if (!FOpen || FClosing)
        return;
    FClosing = true;
    FOpen = false;
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
    SetVisible(false);
    FClosing = false;
    FOpener->QuickPopupClosed(this);
}

void TdxRibbonQuickAccessPopupBarControl::DoSetIsActive(bool value)
{
    // The inherited call may destroy this popup. The guard is asked first, so no member is read
    // after that.
    TcxObjectLinkGuard alive(this);
    TdxRibbonQuickAccessBarControl::DoSetIsActive(value);
    if (alive.Alive() && !value && FShownAsStrip)
        ClosePopup();
}

void TdxRibbonQuickAccessPopupBarControl::DoHide()
{
    // A popup hidden by other means is closed as well, so the opener resets its mark and frees it.
    TdxRibbonQuickAccessBarControl::DoHide();
    ClosePopup();
}

TdxRibbonQuickAccessBarControl* QuickAccessBarControlOf(TCustomdxBarControl* barControl)
{
    // The popup class derives from the bar window class, so it has to be tested first; otherwise a
    // popup would be returned as if it were the toolbar's own window. Null and other bar windows
    // give null.
    if (auto* popup = dynamic_cast<TdxRibbonQuickAccessPopupBarControl*>(barControl))
        return popup->GetQuickAccessBarControl();
    if (auto* window = dynamic_cast<TdxRibbonQuickAccessBarControl*>(barControl))
        return window;
    return nullptr;
}
