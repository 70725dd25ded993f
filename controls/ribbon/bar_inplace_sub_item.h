#pragma once

#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/rtl/delegate.h"

class TdxBarInPlaceSubItem;
using TdxBarInPlaceSubItemEvent = TDelegate<void(TdxBarInPlaceSubItem* sender, TdxBarItemLink* link)>;

// A container whose links, in a menu, are expanded in place below its own link (which stays) when
// it is clicked, instead of opening a sub-menu. On a toolbar it is an ordinary sub-menu button.
class TdxBarInPlaceSubItem : public TdxBarContainerItem
{
    DECLARE_CLASS(TdxBarInPlaceSubItem, TdxBarContainerItem)

public:
    explicit TdxBarInPlaceSubItem(TComponent* owner) : TdxBarContainerItem(owner) {}

    bool GetExpanded() const { return FExpanded; }
    void SetExpanded(bool value);
    // The link after the expanded block starts a group while the block shows.
    bool KeepBeginGroupWhileExpanded = false;
    TdxBarInPlaceSubItemEvent OnAfterExpand, OnBeforeCollapse;

    virtual void DoAfterExpand(TdxBarItemLink* link);
    virtual void DoBeforeCollapse(TdxBarItemLink* link);

    void AddListedItemLinks(TdxBarItemLinks* links, int index, TdxBarItemLink* sourceLink, bool getData) override;
    void DeleteListedItemLinks(TdxBarItemLinks* links, int index) override;
    bool HidesOwnLink() override { return false; }
    bool HasContent() const override { return true; }
    bool CanMergeWith(TdxBarItem* item) const override
    {
        return dynamic_cast<const TdxBarInPlaceSubItem*>(item) != nullptr;
    }

private:
    void ApplyBeginGroupRule(TdxBarItemLink* link, bool value);

    bool FExpanded = false;
    bool FCollapsing = false;
};

class TdxBarInPlaceSubItemControl : public TdxBarContainerItemControl
{
    DECLARE_CLASS(TdxBarInPlaceSubItemControl, TdxBarContainerItemControl)

public:
    explicit TdxBarInPlaceSubItemControl(TdxBarItemLink* link) : TdxBarContainerItemControl(link) {}

    TdxBarInPlaceSubItem* GetInPlaceSubItem() const;
    bool InMenu() const;

    void DoMouseDown(bool byMouse, TShiftState shift) override;
    bool WantsDblClick() override { return InMenu(); }
    void DblClick() override;
    void KeyDown(Word& key) override;
    bool WantsKey(Word key) override;
    int GetHeight() override;
    int GetWidth() override;
    bool CanOpenMenu() override { return !InMenu(); }
    bool IsSubMenuItem() override;
    void DoPaint(const TRect& r, int paintType) override;

private:
    // Clicks the item, toggles it and selects its link again in the re-laid-out menu.
    void Toggle();
};
