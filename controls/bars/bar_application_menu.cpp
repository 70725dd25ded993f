/*
 * Implements a popup menu whose window has a second pane beside its item column, filled with the
 * strings of a collection. The menu component holds the strings and one list item that displays
 * them; the menu window builds a bar and a dock site to host that item. Showing runs in a fixed
 * order: layout yields the pane's rectangle, the pane is filled, docked and sized to it, then the
 * menu window appears. The pane's bar window passes accelerators, selection, behaviour options and
 * closing to the menu window, which searches accelerators in a merged copy of both columns' links.
 */
#include "controls/bars/bar_application_menu.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu_accessibility.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/numbers.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Serves three times: as the list item's first caption, as the header reported once that item is
// gone, and as the text the stored check compares with.
constexpr std::string_view kDefaultExtraPaneHeader = SdxBarExtraPaneHeader;
} // namespace

template <> void ClassDescription<TdxBarExtraPaneItem>::Describe(TClassTables& t)
{
    t.Property("Text", &TdxBarExtraPaneItem::GetText, &TdxBarExtraPaneItem::SetText);
}

template <> void ClassDescription<TdxBarApplicationMenu>::Describe(TClassTables& t)
{
    using M = TdxBarApplicationMenu;
    t.Property("ExtraPaneWidthRatio", &M::GetExtraPaneWidthRatio, &M::SetExtraPaneWidthRatio)
        .Stored(&M::IsExtraPaneWidthRatioStored);
    // 0 means no fixed size: CalcContentSize then derives the pane's width from
    // ExtraPaneWidthRatio.
    t.Property("ExtraPaneSize", &M::GetExtraPaneSize, &M::SetExtraPaneSize).Default(0);
    t.Property("ExtraPaneItems", &M::GetExtraPaneItems, &M::SetExtraPaneItems);
    t.Property("ExtraPaneHeader", &M::GetExtraPaneHeader, &M::SetExtraPaneHeader).Stored(&M::IsExtraPaneHeaderStored);
    t.Field("OnExtraPaneItemClick", &M::OnExtraPaneItemClick);
}

IMPLEMENT_CLASS(TdxBarExtraPaneItem)
IMPLEMENT_CLASS(TdxBarExtraPaneItems)
IMPLEMENT_CLASS(TdxBarApplicationMenu)
IMPLEMENT_CLASS(TdxExtraMenuDockControl)
IMPLEMENT_CLASS(TdxBarExtraMenuControlViewInfo)
IMPLEMENT_CLASS(TdxBarExtraMenuControl)
IMPLEMENT_CLASS(TdxBarApplicationMenuControl)

// --- Extra pane strings ----------------------------------------------------------------------------

void TdxBarExtraPaneItem::SetText(const AnsiString& value)
{
    // Setting the same text again sends no change notice.
    if (FText == value)
        return;
    FText = value;
    // False reports this one item as changed, not the whole collection.
    Changed(false);
}

void TdxBarExtraPaneItem::Assign(TPersistent* source)
{
    // A null source also fails the cast and goes on to the base.
    if (auto* other = dynamic_cast<TdxBarExtraPaneItem*>(source)) {
        SetText(other->GetText());
        return;
    }
    TCollectionItem::Assign(source);
}

// --- The menu component ------------------------------------------------------------------------------

TdxBarApplicationMenu::TdxBarApplicationMenu(TComponent* owner) : TdxBarCustomPopupMenu(owner)
{
    FExtraPaneItems = std::make_unique<TdxBarExtraPaneItems>(this);
    // Needs a manager already at construction, since the list item is created through it.
    FExtraPaneListItem =
        static_cast<TdxBarExtraPaneListItem*>(GetBarManager()->CreateItem(ClassOf<TdxBarExtraPaneListItem>()));
    // Makes the item's removal reach Notification, which clears the pointers to it.
    FExtraPaneListItem->FreeNotification(this);
    // Remembered separately because the destructor has to ask about the owner without touching the
    // item, which may be freed by then.
    FExtraPaneListItemOwner = FExtraPaneListItem->Owner();
    FExtraPaneListItem->SetCaption(AnsiString(kDefaultExtraPaneHeader));
    FExtraPaneListItem->OnClick = TNotifyEvent([this](TObject* sender) { DoExtraPaneItemClick(sender); });
}

TdxBarApplicationMenu::~TdxBarApplicationMenu()
{
    // The open window goes first: its pane bar holds a link to the list item deleted below.
    if (TdxBarSubMenuControl* menu = GetBarControl())
        menu->Close();
    // A form that frees its components tells none of them of the others: the list item, the
    // form's too, may already be gone, and the form frees it in any case.
    if (FExtraPaneListItemOwner != nullptr && FExtraPaneListItemOwner->ComponentState().Contains(csDestroying))
        return;
    // If the item was removed earlier, Notification has set the pointer to null and this deletes
    // nothing.
    delete FExtraPaneListItem;
}

void TdxBarApplicationMenu::Notification(TComponent* component, TOperation operation)
{
    TdxBarCustomPopupMenu::Notification(component, operation);
    // Both pointers are cleared together, so the destructor does not question an owner whose item
    // is already gone. From here on the header reads as the default text and PrepareExtraPaneItem
    // returns null.
    if (operation == opRemove && component == FExtraPaneListItem) {
        FExtraPaneListItem = nullptr;
        FExtraPaneListItemOwner = nullptr;
    }
}

bool TdxBarApplicationMenu::GetDefaultOptionValue(TdxBarItemOption option, bool forOpenedMenus) const
{
    // Large items without shortcuts; the menus opened from them describe their items.
    switch (option) {
    case ioShowDescriptions: return forOpenedMenus;
    case ioShowShortCuts: return false;
    case ioSize: return true;
    }
    return false;
}

TClass TdxBarApplicationMenu::GetControlClass()
{
    return ClassOf<TdxBarApplicationMenuControl>();
}

TdxBarSubMenuControl* TdxBarApplicationMenu::CreateBarControl()
{
    auto* control = new TdxBarApplicationMenuControl(GetBarManager(), this);
    // The window draws with the painter set on the menu component.
    control->SetOwnPainter(Painter);
    return control;
}

AnsiString TdxBarApplicationMenu::GetExtraPaneHeader() const
{
    return FExtraPaneListItem != nullptr ? FExtraPaneListItem->GetCaption() : AnsiString(kDefaultExtraPaneHeader);
}

void TdxBarApplicationMenu::SetExtraPaneHeader(const AnsiString& value)
{
    // The header lives in the list item's caption, so a value set after the item is gone is
    // dropped.
    if (FExtraPaneListItem != nullptr)
        FExtraPaneListItem->SetCaption(value);
}

bool TdxBarApplicationMenu::IsExtraPaneHeaderStored() const
{
    // Compares text, so a header set back to the default wording is not stored.
    return GetExtraPaneHeader() != kDefaultExtraPaneHeader;
}

// Refills the list item from the collection and returns it, or null when the item is gone.
// ShowExtraPane calls it at every showing, which is how edits made to the collection since the
// last one reach the pane.
TdxBarExtraPaneListItem* TdxBarApplicationMenu::PrepareExtraPaneItem()
{
    if (FExtraPaneListItem == nullptr)
        return nullptr;
    TStringList* strings = FExtraPaneListItem->GetItems();
    strings->BeginUpdate();
    try {
        // Starting from an empty list keeps repeated showings from doubling the strings.
        strings->Clear();
        for (int i = 0; i < FExtraPaneItems->Count(); ++i)
            strings->Add(FExtraPaneItems->GetItem(i)->GetText());
    } catch (...) {
        // BeginUpdate must be matched on the failing path too, or the list would stay locked in
        // its update.
        strings->EndUpdate();
        throw;
    }
    strings->EndUpdate();
    return FExtraPaneListItem;
}

void TdxBarApplicationMenu::DoExtraPaneItemClick(TObject*)
{
    // Strings are added in collection order, so the index passed on matches the entry's position
    // in ExtraPaneItems at the last fill.
    if (OnExtraPaneItemClick && FExtraPaneListItem != nullptr)
        OnExtraPaneItemClick(this, FExtraPaneListItem->GetItemIndex());
}

// --- The extra pane's dock site ----------------------------------------------------------------------

TdxExtraMenuDockControl::TdxExtraMenuDockControl(TComponent* owner, TdxBarApplicationMenuControl* ownerMenu)
    : TdxBarDockControl(owner), FOwnerMenu(ownerMenu)
{
    AllowDocking = false;
}

TClass TdxExtraMenuDockControl::GetBarControlClass()
{
    return ClassOf<TdxBarExtraMenuControl>();
}

// Has to create the class that GetBarControlClass names: GetExtraPaneControl casts to it, and with
// another class it would return null and ShowExtraPane would skip building the pane.
TdxBarControl* TdxExtraMenuDockControl::CreateBarControl(TdxBar* bar)
{
    return new TdxBarExtraMenuControl(bar->GetBarManager(), bar, FOwnerMenu);
}

void TdxExtraMenuDockControl::UpdateSize()
{
    // The menu window gives the site its size: the pane's rectangle.
}

// Stretches the bar windows in the site over its whole client area instead of arranging them in
// rows.
void TdxExtraMenuDockControl::AlignRows()
{
    const TRect client = GetClientRect();
    for (int i = 0; i < ControlCount(); ++i) {
        auto* bar = dynamic_cast<TdxBarControl*>(Controls(i));
        if (bar == nullptr)
            continue;
        // A bar already in place is left alone, which spares it a resize and a frame
        // recalculation.
        if (bar->GetLeft() == client.Left && bar->GetTop() == client.Top && bar->GetWidth() == client.Width() &&
            bar->GetHeight() == client.Height())
            continue;
        bar->SetBounds(client.Left, client.Top, client.Width(), client.Height());
        // Position and size are ignored here; SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE
        // even without a size change, and WndProc answers it by giving the client the whole
        // window.
        if (bar->HandleAllocated())
            SetWindowPos(bar->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

// --- The extra pane's bar window -----------------------------------------------------------------------

TdxBarExtraMenuControl::TdxBarExtraMenuControl(TComponent* owner, TdxBar* bar, TdxBarApplicationMenuControl* ownerMenu)
    : TdxBarControl(owner, bar), FOwnerMenu(ownerMenu)
{
    // Set explicitly, since a virtual call from a base constructor would not reach this class's
    // GetViewInfoClass.
    SetViewInfo(std::make_unique<TdxBarExtraMenuControlViewInfo>(this));
}

void TdxBarExtraMenuControl::CalcItemsArea()
{
    TdxBarControl::CalcItemsArea();
    // Rows start 2 pixels in from the left edge that the base computed.
    FItemsArea.Left += 2;
}

void TdxBarExtraMenuControl::CalcLayout()
{
    // Controls are created on demand, judged by the first shown link alone. FCreatingControls
    // stops a layout requested during creation or teardown from starting another creation.
    if (!FCreatingControls && (GetItemLinks() == nullptr || GetItemLinks()->GetShownLinkCount() == 0 ||
                               GetItemLinks()->GetShownLink(0)->GetControl() == nullptr))
        CreateControls();
    CalcItemsArea();
    TdxBarItemLinks* links = GetItemLinks();
    if (links == nullptr)
        return;
    // One column from the top, with room for a separator above every link that begins a group.
    links->ClearItemRects();
    // With a top of 0, two controls 20 and 30 high and a separator of 6 before the second, the
    // rectangles run 0 to 20 and 26 to 56.
    int top = FItemsArea.Top;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        // The first shown link gets no separator room even if it begins a group.
        if (i > 0 && link->GetBeginGroup())
            top += GetSeparatorSize();
        // Across a horizontal bar a control's extent is its CalcWidth.
        const TRect r{FItemsArea.Left, top, FItemsArea.Right, top + control->CalcWidth()};
        link->SetItemRect(r);
        top = r.Bottom;
    }
}

// Fills the gap CalcLayout left above the control: for a control starting at 26 and a separator
// size of 6, the separator spans 20 to 26.
void TdxBarExtraMenuControlViewInfo::CalcSeparatorRect(TdxBarItemControl* control, const TRect& r, int)
{
    AddSeparatorInfo({r.Left, r.Top - GetBarControl()->GetSeparatorSize(), r.Right, r.Top}, 0, control);
}

// The pane also counts as active whenever the menu window does, since the two act as one menu.
bool TdxBarExtraMenuControl::IsInActiveChain()
{
    return TdxBarControl::IsInActiveChain() || (FOwnerMenu != nullptr && FOwnerMenu->IsInActiveChain());
}

void TdxBarExtraMenuControl::CreateItemControls()
{
    FCreatingControls = true;
    try {
        // Links are expanded before the base creates controls, so that controls are made for the
        // expanded links. FExpanded keeps the record that DestroyItemControls needs to undo it.
        // While customizing, the links stay unexpanded.
        if (!IsCustomizing())
            ExpandContainerItemLinks(GetItemLinks(), FExpanded);
        TdxBarControl::CreateItemControls();
    } catch (...) {
        FCreatingControls = false;
        throw;
    }
    FCreatingControls = false;
}

void TdxBarExtraMenuControl::DestroyItemControls()
{
    // Keeps CalcLayout from creating controls again if a layout is requested during the teardown.
    FCreatingControls = true;
    // The view lists only these controls: it lets go of them first.
    GetViewInfo()->Clear();
    TdxBarControl::DestroyItemControls();
    // Runs after the controls are destroyed, undoing the steps of CreateItemControls in reverse
    // order.
    CollapseContainerItemLinks(GetItemLinks(), FExpanded);
    FCreatingControls = false;
}

void TdxBarExtraMenuControl::DoHide()
{
    // Hiding may free the menu window, so the guard is set up before the base call and asked
    // afterwards. If the window survives, it is hidden along with its parent menus.
    TcxObjectLinkGuard owner(FOwnerMenu);
    TdxBarControl::DoHide();
    if (owner.Alive() && FOwnerMenu != nullptr)
        FOwnerMenu->HideWithParentMenus();
}

TdxBarItemLink* TdxBarExtraMenuControl::GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from,
                                                       bool& notUnique)
{
    // The menu window does the search because it knows the links of both columns; a key pressed in
    // the pane can thus find an item in the left column.
    return FOwnerMenu->GetLinkByAccel(key, shift, from, notUnique);
}

void TdxBarExtraMenuControl::SelectAndEnter(TdxBarItemControl* control, bool selectOnly)
{
    FOwnerMenu->SelectAndEnter(control, selectOnly);
}

TdxBarBehaviorOptions TdxBarExtraMenuControl::GetBehaviorOptions()
{
    return FOwnerMenu->GetBehaviorOptions();
}

TdxBarPainter* TdxBarExtraMenuControl::GetPainter()
{
    return FOwnerMenu != nullptr ? FOwnerMenu->GetPainter() : TdxBarControl::GetPainter();
}

TClass TdxBarExtraMenuControl::GetViewInfoClass()
{
    return ClassOf<TdxBarExtraMenuControlViewInfo>();
}

TClass TdxBarExtraMenuControl::GetAccessibilityHelperClass()
{
    return ClassOf<TdxBarExtraMenuControlAccessibilityHelper>();
}

void TdxBarExtraMenuControl::HideAlone()
{
    // The pane does not close by itself: the request closes the menu window.
    FOwnerMenu->CloseByKey();
}

void TdxBarExtraMenuControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCCALCSIZE:
        // No frame: asked for the valid rectangles, the client is the whole window.
        if (message.WParam != 0) {
            message.Result = 0;
            return;
        }
        TdxBarControl::WndProc(message);
        return;
    // There is no frame to paint, so the message is answered without reaching the base.
    case WM_NCPAINT:
        message.Result = 0;
        return;
    default:
        TdxBarControl::WndProc(message);
    }
}

void TdxBarExtraMenuControl::Paint()
{
    if (GetItemLinks() == nullptr)
        return;
    TdxBarPainter* painter = GetPainter();
    TcxCanvas* canvas = GetCxCanvas();
    HBRUSH brush = GetBarBrush();
    // The background goes first because separators and items are drawn over it.
    painter->DrawExtraMenuBackground(this, canvas, clNone, brush, GetClientRect());
    TCustomdxBarControlViewInfo* info = GetViewInfo();
    for (int i = 0; i < info->GetSeparatorCount(); ++i) {
        TRect r;
        unsigned char kind;
        info->GetSeparatorInfo(i, r, kind);
        painter->DrawExtraMenuSeparator(this, canvas, true, brush, r);
    }
    for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i) {
        TdxBarItemControl* control = info->GetItemControlViewInfo(i)->GetControl();
        const TRect r = control->GetItemRect();
        // A control without room in the layout has an empty rectangle and is skipped.
        if (!IsRectEmpty(r))
            DrawItemControl(control, canvas, r);
    }
}

// --- The menu window ------------------------------------------------------------------------------------

TdxBarApplicationMenuControl::TdxBarApplicationMenuControl(TComponent* owner, TdxBarApplicationMenu* menu)
    : TdxBarSubMenuControl(owner), FMenu(menu)
{
    TdxBarManager* manager = menu != nullptr ? menu->GetBarManager() : nullptr;
    // Without a manager, or while customizing, the window gets neither dock site nor bar.
    if (manager == nullptr || manager->IsCustomizing())
        return;
    FExtraPaneDock = new TdxExtraMenuDockControl(owner, this);
    FExtraPaneDock->SetBarManager(manager);
    // As a child of this window, the site takes its bounds in the menu's client coordinates.
    FExtraPaneDock->SetParent(this);
    manager->BeginUpdate();
    try {
        FExtraPaneBar = manager->GetBars()->AddBar();
        // The bar joins the manager's ordinary bar collection, so these settings keep it from
        // being customized or docked as a user's toolbar would be.
        FExtraPaneBar->FAllowQuickCustomizing = false;
        FExtraPaneBar->FAllowCustomizing = false;
        FExtraPaneBar->FNotDocking = TdxBarDockingStylesSet{dsNone};
        FExtraPaneBar->FHidden = true;
        FExtraPaneBar->GetFont()->Assign(GetFont());
        FExtraPaneBar->SetUseOwnFont(false);
    } catch (...) {
        // Balances BeginUpdate before the exception leaves, so the manager is not left in its
        // update state.
        manager->EndUpdate();
        throw;
    }
    manager->EndUpdate();
}

TdxBarApplicationMenuControl::~TdxBarApplicationMenuControl()
{
    // The base destructor reaches only the base teardown: the pane's strings are taken off first.
    if (TdxBarExtraMenuControl* pane = GetExtraPaneControl())
        pane->DestroyControls();
    // The merged copies go before the bar whose links they were copied from.
    FAllLinks.reset();
    // The bar takes its window with it, out of the site that goes next.
    delete std::exchange(FExtraPaneBar, nullptr);
    // The field is null before the deletion starts, so code reached during the teardown does not
    // find a half-destroyed object.
    delete std::exchange(FExtraPaneDock, nullptr);
}

TdxBarExtraMenuControl* TdxBarApplicationMenuControl::GetExtraPaneControl() const
{
    // Null both when there is no bar and when the bar has no window yet.
    return FExtraPaneBar != nullptr ? dynamic_cast<TdxBarExtraMenuControl*>(FExtraPaneBar->GetBarControl()) : nullptr;
}

void TdxBarApplicationMenuControl::CalcContentSize(TSize& size)
{
    // The base measures the left column, and the pane's width is added to that. A size of 200 with
    // a text height of 30 and a minimum item height of 20 gives 300; with size 0, a column of 200
    // and a ratio of 1.5 also give 300, making 500 in total. FExtraPaneWidth is kept for
    // CalcItemsArea, so this has to run first.
    TdxBarSubMenuControl::CalcContentSize(size);
    if (!HasExtraPane())
        return;
    const int paneSize = FMenu->GetExtraPaneSize();
    if (paneSize != 0)
        FExtraPaneWidth = MulDiv(paneSize, FTextHeight, GetPainter()->GetMinItemHeight());
    else
        FExtraPaneWidth = int(std::nearbyint(size.cx * FMenu->GetExtraPaneWidthRatio()));
    size.cx += FExtraPaneWidth;
}

void TdxBarApplicationMenuControl::CalcItemsArea()
{
    TdxBarSubMenuControl::CalcItemsArea();
    if (!HasExtraPane())
        return;
    // Splits the area in two at one shared edge: 0 to 500 with a pane width of 300 leaves items 0
    // to 200 and the pane 200 to 500, both at full height.
    FExtraPaneRect = FItemsArea;
    FItemsArea.Right -= FExtraPaneWidth;
    FExtraPaneRect.Left = FItemsArea.Right;
}

bool TdxBarApplicationMenuControl::GetChildMenuBounds(TRect& bounds)
{
    if (!HasExtraPane())
        return TdxBarSubMenuControl::GetChildMenuBounds(bounds);
    // Menus of the left column open exactly over the extra pane.
    const TPoint origin = HandleAllocated() ? ClientToScreen({0, 0}) : TPoint{GetLeft(), GetTop()};
    // The pane's rectangle is in client coordinates and the result in screen ones: a pane from 200
    // to 500 in a window whose origin is at 100 gives 300 to 600.
    bounds = FExtraPaneRect;
    OffsetRect(bounds, origin.X, origin.Y);
    return true;
}

void TdxBarApplicationMenuControl::DrawBorder(HDC dc, const TRect& windowRect)
{
    GetPainter()->DrawApplicationMenuOutline(this, dc, windowRect);
}

void TdxBarApplicationMenuControl::GetContentMargins(TRect& margins)
{
    TdxBarSubMenuControl::GetContentMargins(margins);
    TRect extra;
    GetPainter()->GetApplicationMenuMargins(extra);
    // The painter's margins are unscaled and come on top of the base margins. Halves round away
    // from zero: 3 at a scale of 1.5 is 4.5 and adds 5.
    margins.Left += int(std::lround(extra.Left * FScale));
    margins.Top += int(std::lround(extra.Top * FScale));
    margins.Right += int(std::lround(extra.Right * FScale));
    margins.Bottom += int(std::lround(extra.Bottom * FScale));
}

void TdxBarApplicationMenuControl::ShowMenuWindow()
{
    HandleNeeded();
    CalcLayout();
    ShowExtraPane();
    TdxBarSubMenuControl::ShowMenuWindow();
}

void TdxBarApplicationMenuControl::ShowExtraPane()
{
    if (!HasExtraPane())
        return;
    TdxBarExtraPaneListItem* item = FMenu->PrepareExtraPaneItem();
    TdxBarItemLinks* links = FExtraPaneBar->GetItemLinks();
    // The link is added at the first showing and reused later. With no list item the pane stays
    // empty.
    if (links->Count() == 0 && item != nullptr)
        links->AddItem(item);
    // The site gets its size before the bar is docked, because AlignRows stretches the bar over
    // the site's client area.
    FExtraPaneDock->SetBounds(FExtraPaneRect.Left, FExtraPaneRect.Top, FExtraPaneRect.Width(), FExtraPaneRect.Height());
    FExtraPaneBar->SetDockControl(FExtraPaneDock);
    FExtraPaneBar->SetBorderStyle(bbsNone);
    FExtraPaneBar->SetVisible(true);
    // The menu window is not on the screen yet, so nothing made the pane's window: it is made now,
    // laid out over the whole site and filled with the strings.
    if (TdxBarExtraMenuControl* pane = GetExtraPaneControl()) {
        // AlignRows refreshes the frame only of a bar that has a handle, so the handle is made
        // first.
        pane->HandleNeeded();
        FExtraPaneDock->AlignRows();
        pane->RebuildBar(true);
        pane->ShowNoActivate();
    }
    // SWP_SHOWWINDOW makes the site visible, and SWP_NOACTIVATE does so without taking activation
    // from the current window.
    SetWindowPos(FExtraPaneDock->Handle(), nullptr, FExtraPaneRect.Left, FExtraPaneRect.Top, FExtraPaneRect.Width(),
                 FExtraPaneRect.Height(), SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void TdxBarApplicationMenuControl::DrawContent()
{
    TdxBarSubMenuControl::DrawContent();
    // CalcItemsArea cut the pane out of the items area, so the two are joined again, along with
    // the side bar if it has a size, to give one background rectangle.
    TRect all = GetItemsArea();
    if (HasExtraPane())
        UnionRect(all, all, FExtraPaneRect);
    if (GetBarSize() > 0) {
        TRect bar;
        GetBarRect(bar);
        UnionRect(all, all, bar);
    }
    GetPainter()->DrawApplicationMenuBackground(this, GetCxCanvas(), all, GetBarBrush());
}

TdxBarItemLink* TdxBarApplicationMenuControl::FindLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from)
{
    // An existing list is not rebuilt here, since that would discard the link passed as the
    // starting point. Both that link and the result belong to FAllLinks, not to the columns
    // themselves.
    if (FAllLinks == nullptr)
        RebuildAllLinks();
    // Alt is ignored, so a key matches the same link with or without it.
    shift.Exclude(ssAlt);
    return FAllLinks->FindLinkByAccel(key, shift, from);
}

// Translates between the columns' own links and their merged copies. With three links in the menu
// and one in the pane, the pane's link has index 3: the search starts at copy 3, and a hit on copy
// 3 returns FAllSources[3]. An unknown or null starting link leaves the start null.
TdxBarItemLink* TdxBarApplicationMenuControl::GetLinkByAccel(Word key, TShiftState shift, TdxBarItemLink* from,
                                                             bool& notUnique)
{
    // Rebuilt for every search, because FAllSources holds plain pointers that go stale when either
    // column's links change.
    RebuildAllLinks();
    TdxBarItemLink* start = nullptr;
    for (std::size_t i = 0; i < FAllSources.size(); ++i)
        if (FAllSources[i] == from && from != nullptr)
            start = FAllLinks->GetLink(Integer(i));
    TdxBarItemLink* copy = TdxBarSubMenuControl::GetLinkByAccel(key, shift, start, notUnique);
    if (copy == nullptr)
        return nullptr;
    const Integer index = FAllLinks->IndexOf(copy);
    // A result that is not among the copies has no source and yields null.
    return index >= 0 && std::size_t(index) < FAllSources.size() ? FAllSources[std::size_t(index)] : nullptr;
}

void TdxBarApplicationMenuControl::SelectAndEnter(TdxBarItemControl* control, bool selectOnly)
{
    TdxBarNavigationController* controller = GetBarNavigationController();
    TdxBarAccessibilityHelper* helper = control != nullptr ? QueryBarAccessibilityHelper(control) : nullptr;
    // Without a navigation controller or a helper for the control, a null control included, the
    // base does the selecting.
    if (controller == nullptr || helper == nullptr) {
        TdxBarSubMenuControl::SelectAndEnter(control, selectOnly);
        return;
    }
    TCustomdxBarControl* window = control->GetBarControl();
    // Changing the selection can destroy the control's window, so the guard is asked before the
    // window is used again.
    TcxObjectLinkGuard windowAlive(window);
    controller->ChangeSelectedObject(false, helper, nullptr);
    // Enter goes to the window that holds the control, which may be the pane rather than this
    // menu.
    if (!selectOnly && windowAlive.Alive() && window->HandleAllocated())
        SendMessage(window->Handle(), WM_KEYDOWN, VK_RETURN, 0);
}

TClass TdxBarApplicationMenuControl::GetAccessibilityHelperClass()
{
    return ClassOf<TdxBarApplicationMenuControlAccessibilityHelper>();
}

// Keeps FAllLinks and FAllSources parallel: entry i of one is the copy of entry i of the other.
// GetLinkByAccel depends on this to map links both ways, so the two must be cleared and filled
// together.
void TdxBarApplicationMenuControl::RebuildAllLinks()
{
    if (FAllLinks == nullptr)
        FAllLinks = std::make_unique<TdxBarItemLinks>(GetBarManager(), FMenu);
    FAllLinks->BeginUpdate();
    try {
        FAllLinks->Clear();
        FAllSources.clear();
        auto copyFrom = [&](TdxBarItemLinks* links) {
            if (links == nullptr)
                return;
            for (int i = 0; i < links->Count(); ++i) {
                TdxBarItemLink* source = links->GetLink(i);
                TdxBarItemLink* copy = FAllLinks->AddLink();
                copy->Assign(source);
                FAllSources.push_back(source);
            }
        };
        // The menu's own links come first and the pane's after them, which sets their order in the
        // merged list.
        copyFrom(GetItemLinks());
        if (HasExtraPane())
            copyFrom(FExtraPaneBar->GetItemLinks());
    } catch (...) {
        FAllLinks->EndUpdate();
        throw;
    }
    FAllLinks->EndUpdate();
}
