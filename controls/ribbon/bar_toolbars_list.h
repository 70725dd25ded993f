#pragma once

#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"

#include <vector>

// A sub-item whose menu lists the manager's toolbars with check marks, built anew at each opening:
// one check button per toolbar that can be closed, is not hidden and not merged; clicking one
// shows or hides its toolbar. "Настроить..." follows when the manager may be customized.
class TdxBarToolbarsListItem : public TCustomdxBarSubItem
{
    DECLARE_CLASS(TdxBarToolbarsListItem, TCustomdxBarSubItem)

public:
    explicit TdxBarToolbarsListItem(TComponent* owner) : TCustomdxBarSubItem(owner) {}
    ~TdxBarToolbarsListItem() override;

    bool IsUserSubItem() override { return false; }
    // Its links are made at each opening: it merges only with another toolbars list.
    bool CanMergeWith(TdxBarItem* item) const override
    {
        return dynamic_cast<TdxBarToolbarsListItem*>(item) != nullptr;
    }
    // Fills the item's links with the toolbar list.
    void BuildToolbarsList();
    int ToolbarButtonCount() const { return int(FButtons.size()); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FreeButtons();
    std::vector<TdxBarItem*> FButtons;  // made through the manager; freed here
    TComponent* FButtonsOwner = nullptr;  // link; the form that owns the buttons
};

class TdxBarToolbarsListItemControl : public TdxBarSubItemControl
{
    DECLARE_CLASS(TdxBarToolbarsListItemControl, TdxBarSubItemControl)

public:
    explicit TdxBarToolbarsListItemControl(TdxBarItemLink* link) : TdxBarSubItemControl(link) {}
    void RefreshSubItemLinks() override;
};
