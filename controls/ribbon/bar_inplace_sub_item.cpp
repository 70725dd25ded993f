/*
 * Unfolds a container's links inside the menu that shows it and handles clicks, keys and painting
 * of its entry there. The control's Toggle flips the item's expanded state, and SetExpanded has
 * the menus showing the item laid out again, during which the two listing overrides put the links
 * in or take them out. FExpanded and FCollapsing together tell them which of the two is under way.
 * The layout replaces controls, so after a toggle the entry is found again through its link.
 * Outside a menu the control falls back on its inherited behaviour.
 */
#include "controls/ribbon/bar_inplace_sub_item.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "platform/user/virtual_keys.h"
#include "controls/foundation/object_links.h"

#include <algorithm>
#include <vector>

template <> void ClassDescription<TdxBarInPlaceSubItem>::Describe(TClassTables& t)
{
    using S = TdxBarInPlaceSubItem;
    t.Property("Expanded", &S::GetExpanded, &S::SetExpanded).Default(false);
    t.Field("KeepBeginGroupWhileExpanded", &S::KeepBeginGroupWhileExpanded).Default(false);
    t.Field("OnAfterExpand", &S::OnAfterExpand);
    t.Field("OnBeforeCollapse", &S::OnBeforeCollapse);
}
IMPLEMENT_CLASS(TdxBarInPlaceSubItem)

template <> void ClassDescription<TdxBarInPlaceSubItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarInPlaceSubItemControl)

// --- Item --------------------------------------------------------------------------------------

void TdxBarInPlaceSubItem::SetExpanded(bool value)
{
    if (value == FExpanded)
        return;
    // The collapse events come before FExpanded changes and while the block is still listed,
    // because ApplyBeginGroupRule counts over the block to find the link behind it.
    if (!value)
        for (Integer i = 0; i < GetLinkCount(); ++i)
            DoBeforeCollapse(GetLink(i));
    FExpanded = value;
    if (!IsLoading()) {
        // Each menu showing the item lists (or drops) the expanded links again.
        std::vector<TCustomdxBarControl*> menus;
        // Several links of the item may sit in one menu; collecting the menus without duplicates
        // lays each out once.
        for (Integer i = 0; i < GetLinkCount(); ++i)
            if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(GetLink(i)->GetBarControl()))
                if (std::find(menus.begin(), menus.end(), menu) == menus.end())
                    menus.push_back(menu);
        // The flag is set for both directions. While expanding, FExpanded is already true, so
        // DeleteListedItemLinks removes nothing: the old layout had no listed links.
        FCollapsing = true;
        try {
            for (TCustomdxBarControl* menu : menus)
                menu->RepaintBar();
        } catch (...) {
            // If the flag stayed set after an exception, later layouts of the expanded item would
            // no longer remove its listed links.
            FCollapsing = false;
            throw;
        }
        FCollapsing = false;
    }
    // The expand events follow the layout, when the block is listed and the link behind it has its
    // final position.
    if (value)
        for (Integer i = 0; i < GetLinkCount(); ++i)
            DoAfterExpand(GetLink(i));
}

void TdxBarInPlaceSubItem::AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink,
                                              bool getData)
{
    if (FExpanded)
        TdxBarContainerItem::AddListedItemLinks(links, index, sourceLink, getData);
}

void TdxBarInPlaceSubItem::DeleteListedItemLinks(TdxBarItemLinks* links, int index)
{
    // Listed links exist while expanded, and while a collapse re-lays out the menus that had them.
    if ((FExpanded && !FCollapsing) || (FCollapsing && !FExpanded))
        TdxBarContainerItem::DeleteListedItemLinks(links, index);
}

void TdxBarInPlaceSubItem::DoAfterExpand(TdxBarItemLink* link)
{
    if (OnAfterExpand)
        OnAfterExpand(this, link);
    ApplyBeginGroupRule(link, true);
}

void TdxBarInPlaceSubItem::DoBeforeCollapse(TdxBarItemLink* link)
{
    if (OnBeforeCollapse)
        OnBeforeCollapse(this, link);
    ApplyBeginGroupRule(link, false);
}

void TdxBarInPlaceSubItem::ApplyBeginGroupRule(TdxBarItemLink* link, bool value)
{
    // Toolbars are left out, as no block is listed there.
    if (!KeepBeginGroupWhileExpanded || link == nullptr || dynamic_cast<TdxBarControl*>(link->GetBarControl()) != nullptr)
        return;
    TdxBarItemLinks* links = link->GetLinks();
    if (links == nullptr)
        return;
    const Integer shown = links->ShowableIndexOf(link);
    if (shown < 0)
        return;
    TdxBarManager* manager = GetBarManager();
    const bool designing = manager != nullptr && manager->IsDesigning();
    // For a link at position 2 with 3 showable links of its own, the block takes 3 to 5 and the
    // rule applies to 2 + 3 + 1 = 6. In design mode the link directly after the item's own is
    // taken, here 3.
    const Integer after = shown + (designing ? 1 : GetItemLinks()->GetShowableLinkCount() + 1);
    // An item at the end of the menu has no link behind its block to mark.
    if (after < links->GetShowableLinkCount())
        links->GetShowableLink(after)->SetBeginGroup(value);
}

// --- Control -----------------------------------------------------------------------------------

TdxBarInPlaceSubItem* TdxBarInPlaceSubItemControl::GetInPlaceSubItem() const
{
    return dynamic_cast<TdxBarInPlaceSubItem*>(GetItem());
}

bool TdxBarInPlaceSubItemControl::InMenu() const
{
    return dynamic_cast<TdxBarSubMenuControl*>(GetBarControl()) != nullptr;
}

bool TdxBarInPlaceSubItemControl::IsSubMenuItem()
{
    return !InMenu() && TdxBarContainerItemControl::IsSubMenuItem();
}

void TdxBarInPlaceSubItemControl::Toggle()
{
    TdxBarInPlaceSubItem* item = GetInPlaceSubItem();
    TCustomdxBarControl* bar = GetBarControl();
    TdxBarItemLinks* links = bar != nullptr ? bar->GetItemLinks() : nullptr;
    if (item == nullptr || links == nullptr)
        return;
    // Everything needed after the toggle is read now, while this control still exists. The index
    // is kept only if the control is selected; -1 means there is no selection to restore.
    TdxBarItemLink* source = GetLink()->GetOriginLink();
    const Integer index = GetSelected() ? links->IndexOf(GetLink()) : -1;
    // The click and the expand events can run program handlers that free the bar or the item, so
    // both are checked before they are used again.
    TcxObjectLinkGuard barAlive(bar);
    TcxObjectLinkGuard itemAlive(item);
    item->DirectClick();
    if (!itemAlive.Alive())
        return;
    // The re-layout makes new controls: this one is gone after the toggle.
    item->SetExpanded(!item->GetExpanded());
    if (!barAlive.Alive() || index < 0 || index >= links->Count())
        return;
    // The block is listed below the item's own link, so that link keeps its index. Comparing the
    // origin link catches a handler that rearranged the menu, in which case nothing is selected.
    TdxBarItemLink* link = links->GetLink(index);
    if (link->GetOriginLink() == source && link->GetControl() != nullptr)
        bar->SelectByKey(link->GetControl());
}

void TdxBarInPlaceSubItemControl::DoMouseDown(bool byMouse, TShiftState shift)
{
    if (!InMenu()) {
        TdxBarContainerItemControl::DoMouseDown(byMouse, shift);
        return;
    }
    Toggle();
}

void TdxBarInPlaceSubItemControl::DblClick()
{
    // The second of two quick clicks arrives as a double click. Treating it as another press makes
    // the item toggle twice instead of losing a click.
    if (GetEnabled())
        DoMouseDown(true, {});
}

void TdxBarInPlaceSubItemControl::KeyDown(Word& key)
{
    if (InMenu() && (key == VK_LEFT || key == VK_RIGHT)) {
        // A key of 0 counts as handled. No member is used after Toggle, as this control may be
        // gone by then.
        key = 0;
        Toggle();
        return;
    }
    TdxBarContainerItemControl::KeyDown(key);
}

bool TdxBarInPlaceSubItemControl::WantsKey(Word key)
{
    TdxBarInPlaceSubItem* item = GetInPlaceSubItem();
    if (InMenu() && item != nullptr) {
        // KeyDown toggles on either arrow, so the direction is decided here: left is wanted only
        // to collapse and right only to expand. Left on a collapsed item is refused.
        if (key == VK_LEFT)
            return item->GetExpanded();
        if (key == VK_RIGHT)
            return !item->GetExpanded();
    }
    return TdxBarContainerItemControl::WantsKey(key);
}

int TdxBarInPlaceSubItemControl::GetHeight()
{
    return TdxBarContainerItemControl::GetHeight() + (InMenu() ? 1 : 0);
}

int TdxBarInPlaceSubItemControl::GetWidth()
{
    if (!InMenu())
        return TdxBarContainerItemControl::GetWidth();
    // The bar control cannot be null here, since InMenu has just cast it. A caption of 80 and a
    // text height of 13 give 98.
    return GetCaptionWidth() + GetBarControl()->GetTextHeight() + 5;
}

void TdxBarInPlaceSubItemControl::DoPaint(const TRect& r, int paintType)
{
    TdxBarInPlaceSubItem* item = GetInPlaceSubItem();
    if (paintType == kBarOrientationMenu && item != nullptr) {
        GetPainter()->DrawInPlaceSubItem(this, GetDrawParams()->Canvas->GetHandle(), r, item->GetExpanded(),
                                         GetSelected());
        return;
    }
    TdxBarContainerItemControl::DoPaint(r, paintType);
}
