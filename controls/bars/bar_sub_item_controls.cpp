/*
 * Lets an item on a bar open, place and close the submenu made from its item links. The open menu
 * is not stored in the control but found through the BarControl of the item's links, which both
 * opening and closing consult. DropDown notifies the item, has RefreshSubItemLinks create the
 * menu, positions it and shows it; CloseUp detaches and closes it, then notifies the item.
 * Container items use their own menu class, whose listed links are added on opening and deleted on
 * closing. Calls that may destroy the control are followed by a check of a link guard.
 */
#include "controls/bars/bar_sub_item_controls.h"

#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/foundation/object_links.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

IMPLEMENT_CLASS(TdxBarSubItemControl)
IMPLEMENT_CLASS(TContainerItemSubMenuControl)
IMPLEMENT_CLASS(TdxBarContainerItemControl)

// --- Sub-item control -------------------------------------------------------------------------------------

TCustomdxBarSubItem* TdxBarSubItemControl::GetSubItem() const
{
    return dynamic_cast<TCustomdxBarSubItem*>(GetItem());
}

TdxBarSubMenuControl* TdxBarSubItemControl::GetMenu() const
{
    TCustomdxBarSubItem* item = GetSubItem();
    TdxBarItemLinks* links = item != nullptr ? item->GetItemLinks() : nullptr;
    return links != nullptr ? dynamic_cast<TdxBarSubMenuControl*>(links->BarControl) : nullptr;
}

TCustomdxBarControl* TdxBarSubItemControl::GetDropDownMenuControl()
{
    return GetMenu();
}

bool TdxBarSubItemControl::IsDroppedDown()
{
    // The menu hangs on the item's links, so finding one does not prove that this control opened
    // it; being active is required as well.
    return GetMenu() != nullptr && GetActive();
}

bool TdxBarSubItemControl::IsOnMainMenu()
{
    return GetBarControl() != nullptr && GetBarControl()->IsMainMenu();
}

bool TdxBarSubItemControl::CanPress()
{
    // The disabled state blocks a press here only for items with ItemsEditorMade set; the base
    // class decides for the others.
    TCustomdxBarSubItem* item = GetSubItem();
    if (item != nullptr && item->ItemsEditorMade && !item->GetEnabled())
        return false;
    return TdxBarButtonLikeControl::CanPress();
}

void TdxBarSubItemControl::ControlActivate(bool immediate)
{
    if (!CanOpenMenu())
        return;
    if (IsDroppedDown()) {
        // Back on the item whose menu is open: the pending close is dropped.
        CancelDelay();
        return;
    }
    TdxBarButtonLikeControl::ControlActivate(immediate);
}

void TdxBarSubItemControl::ControlInactivate(bool immediate)
{
    if (CanOpenMenu())
        TdxBarButtonLikeControl::ControlInactivate(immediate);
}

void TdxBarSubItemControl::DoMouseDown(bool byMouse, TShiftState)
{
    TdxBarManager* manager = GetBarManager();
    // A press on an item whose menu is open closes it only while customizing or in the standard
    // style. In other styles the menu stays open.
    if (IsDroppedDown()) {
        if (manager != nullptr && (manager->IsCustomizing() || manager->GetEffectiveStyle() == bmsStandard))
            ControlInactivate(true);
        return;
    }
    TcxObjectLinkGuard self(this);
    ControlActivate(true);
    if (!self.Alive() || byMouse)
        return;
    // When the press did not come from the mouse, the first shown item is selected so that the
    // keyboard has a starting point. A menu with no shown links gets no selection.
    TdxBarSubMenuControl* menu = GetMenu();
    TdxBarItemLinks* links = menu != nullptr ? menu->GetItemLinks() : nullptr;
    if (links != nullptr && links->GetShownLinkCount() > 0)
        menu->SetSelectedControl(links->GetShownLink(0)->GetControl());
}

void TdxBarSubItemControl::DropDownByKey()
{
    TdxBarButtonLikeControl::DropDownByKey();
    MouseDownClick(false, {});
}

void TdxBarSubItemControl::RefreshSubItemLinks()
{
    TCustomdxBarSubItem* item = GetSubItem();
    // Links that already have a bar control keep it, so one set of links never gets a second menu
    // here.
    if (item == nullptr || item->GetItemLinks() == nullptr || item->GetItemLinks()->BarControl != nullptr)
        return;
    TdxBarSubMenuControl* menu = item->CreateBarControl();
    menu->SetItemLinks(item->GetItemLinks());
}

void TdxBarSubItemControl::DropDown(bool)
{
    TCustomdxBarSubItem* item = GetSubItem();
    TCustomdxBarControl* bar = GetBarControl();
    if (item == nullptr || bar == nullptr || GetMenu() != nullptr)
        return;
    TcxObjectLinkGuard self(this);
    // Popup and OpeningClick run before the menu is created, so changes they make to the links are
    // in place when the menu takes them. Either call may leave this control destroyed, hence a
    // check after each.
    item->Popup();
    if (!self.Alive())
        return;
    item->OpeningClick();
    if (!self.Alive())
        return;
    RefreshSubItemLinks();
    TdxBarSubMenuControl* menu = GetMenu();
    if (menu == nullptr)
        return;
    const TRect r = GetItemRect();
    TPoint anchor;
    if (bar->GetPaintType() == kBarOrientationMenu) {
        TRect nc, content;
        menu->GetNonClientBorders(nc);
        menu->GetContentMargins(content);
        // Raising the menu by its top border and margin lines its first row up with this item. For
        // an item top of 40, a border of 2 and a margin of 1, the menu starts at 37 and its
        // content at 40.
        anchor = {r.Right, r.Top - nc.Top - content.Top};
        menu->OwnerWidth = r.Width();
    } else if (bar->IsVerticalDocked()) {
        anchor = {r.Right, r.Top};
        menu->OwnerWidth = r.Width();
    } else {
        anchor = {r.Left, r.Bottom};
        menu->OwnerHeight = r.Height();
    }
    menu->SubItemControl = this;
    // The anchor and the item's rectangle are in the bar's client coordinates until here; the menu
    // is placed in screen coordinates.
    if (bar->HandleAllocated()) {
        anchor = bar->ClientToScreen(anchor);
        const TPoint origin = bar->ClientToScreen({0, 0});
        menu->SetParentItem({r.Left + origin.X, r.Top + origin.Y, r.Right + origin.X, r.Bottom + origin.Y}, bar);
    }
    menu->SetBounds(anchor.X, anchor.Y, menu->GetWidth(), menu->GetHeight());
    bar->SetChildBarControl(menu);
    if (bar->GetPaintType() != kBarOrientationMenu)
        Repaint();
    // The key flag serves one opening: it is read into PlayAnimation and then cleared, so the next
    // opening by mouse does not inherit it.
    menu->PlayAnimation = FDropDownByKey != 0;
    FDropDownByKey = 0;
    menu->Show();
    if (self.Alive() && GetPainter()->GetDropDownMenuOffset() != 0)
        Repaint();
}

void TdxBarSubItemControl::CloseUp(bool hadMenu)
{
    TdxBarSubMenuControl* menu = GetMenu();
    // The link back is cut before Close, so the closing menu no longer points at this control.
    if (hadMenu && menu != nullptr)
        menu->SubItemControl = nullptr;
    TcxObjectLinkGuard self(this);
    // Closing can destroy the control or the item, so both are watched. The item's CloseUp comes
    // last and runs only if a menu was open and both survive.
    TcxObjectLinkGuard item(GetSubItem());
    if (menu != nullptr)
        menu->Close();
    if (!self.Alive())
        return;
    TdxBarButtonLikeControl::CloseUp(hadMenu);
    if (hadMenu && self.Alive() && item.Alive() && GetSubItem() != nullptr)
        GetSubItem()->CloseUp();
}

bool TdxBarSubItemControl::WantsKey(Word key)
{
    return TdxBarButtonLikeControl::WantsKey(key) || key == VK_RETURN;
}

unsigned char TdxBarSubItemControl::GetPaintParts()
{
    TCustomdxBarSubItem* item = GetSubItem();
    const bool inMenu = GetBarControl() != nullptr && GetBarControl()->GetPaintType() == kBarOrientationMenu;
    unsigned char parts = 0;
    if (inMenu || (item != nullptr && item->GetShowCaption()))
        parts |= kPaintPartCaption;
    // An item without a caption gets the glyph part even when it has no image, so the result is
    // never zero.
    if ((parts & kPaintPartCaption) == 0 || HasImage(GetCurrentIconSize()))
        parts |= kPaintPartGlyph;
    return parts;
}

void TdxBarSubItemControl::CalcDrawParams(bool full)
{
    TdxBarButtonLikeControl::CalcDrawParams(full);
    GetDrawParams()->DropDown = true;
    // A main menu's titles open their menus without showing an arrow.
    if (auto* params = dynamic_cast<TdxBarButtonLikeControlDrawParams*>(GetDrawParams()))
        params->OnMainMenu = IsOnMainMenu();
    if (!full)
        return;
    // These follow the base calculation and replace its values, so the item looks pressed for as
    // long as its menu is open.
    const bool dropped = IsDroppedDown();
    GetDrawParams()->Pressed = dropped;
    GetDrawParams()->DroppedDown = dropped;
}

int TdxBarSubItemControl::GetCaptionAreaWidth()
{
    int width = TdxBarButtonLikeControl::GetCaptionAreaWidth();
    GetPainter()->CalcTextRect(GetDrawParams(), width);
    return width;
}

// --- Container menus ---------------------------------------------------------------------------------------

TContainerItemSubMenuControl::~TContainerItemSubMenuControl()
{
    // The closing flag is set before the window goes, so code run by its destruction sees it.
    // Destroying the window here, not in a base destructor, lets virtual calls still reach this
    // class.
    FClosing = true;
    if (HandleAllocated())
        DestroyHandle();
    if (ContainerItem != nullptr)
        ContainerItem->MarkListedItemsStale();
}

void TContainerItemSubMenuControl::CloseUpNotify()
{
    // A menu recreated for expanding still needs the listed links, so they are deleted only on a
    // real close.
    if (ContainerItem != nullptr && !IsRecreatingForExpand())
        ContainerItem->DeleteListedItemLinks(ContainerItem->GetItemLinks(), 0);
    TdxBarSubMenuControl::CloseUpNotify();
}

void TdxBarContainerItemControl::RefreshSubItemLinks()
{
    auto* item = dynamic_cast<TCustomdxBarContainerItem*>(GetItem());
    TdxBarManager* manager = GetBarManager();
    // While customizing no menu is created, so DropDown finds none and returns without opening
    // anything.
    if (item == nullptr || (manager != nullptr && manager->IsCustomizing()) || item->GetItemLinks()->BarControl != nullptr)
        return;
    auto* menu = new TContainerItemSubMenuControl(GetLink()->GetBarManager());
    menu->ContainerItem = item;
    menu->SetItemLinks(item->GetItemLinks());
    // The listed links go in after the menu is attached, and CloseUpNotify takes them out again.
    item->AddListedItemLinks(item->GetItemLinks(), 0, GetLink(), true);
}

bool TdxBarContainerItemControl::IsSelected()
{
    TdxBarManager* manager = GetBarManager();
    return TdxBarSubItemControl::IsSelected() && !(manager != nullptr && manager->IsCustomizing());
}

bool TdxBarContainerItemControl::IsSubMenuItem()
{
    TdxBarManager* manager = GetBarManager();
    return !(manager != nullptr && manager->IsCustomizing());
}

const AnsiString& TdxBarContainerItemControl::GetCaption()
{
    const AnsiString& caption = TdxBarSubItemControl::GetCaption();
    auto* item = dynamic_cast<TCustomdxBarContainerItem*>(GetItem());
    TCustomdxBarControl* bar = GetBarControl();
    if (bar == nullptr || bar->GetKind() == kBarKindToolbar || item == nullptr || !item->HidesOwnLink())
        return caption;
    // The function returns a reference, so the bracketed text has to live in a member; a local
    // string would be gone on return. A caption of Windows becomes (Windows), except on a toolbar.
    FShownCaption = "(" + caption + ")";
    return FShownCaption;
}
