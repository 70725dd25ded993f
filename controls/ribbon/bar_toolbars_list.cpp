/*
 * Fills a sub-item's menu with one check button per eligible toolbar and keeps those buttons until
 * the next filling or the item's end. Refreshing the menu's links calls BuildToolbarsList, which
 * frees the previous buttons, asks the manager for new ones and adds them to the item's links.
 * FButtons is the shared list: buttons that are destroyed elsewhere report back and leave it, so
 * none is deleted twice.
 */
#include "controls/ribbon/bar_toolbars_list.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"

#include <algorithm>

template <> void ClassDescription<TdxBarToolbarsListItem>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarToolbarsListItem)
template <> void ClassDescription<TdxBarToolbarsListItemControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarToolbarsListItemControl)

TdxBarToolbarsListItem::~TdxBarToolbarsListItem()
{
    // The buttons belong to the form; while the form goes it frees them itself.
    if (FButtonsOwner != nullptr && FButtonsOwner->ComponentState().Contains(csDestroying))
        FButtons.clear();
    FreeButtons();
}

void TdxBarToolbarsListItem::Notification(TComponent* component, TOperation operation)
{
    TCustomdxBarSubItem::Notification(component, operation);
    // A button destroyed by someone else leaves the list here, so FreeButtons does not delete it
    // again.
    if (operation == opRemove)
        FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), component), FButtons.end());
}

void TdxBarToolbarsListItem::FreeButtons()
{
    // The list is emptied before the deletes: each dying button calls Notification, which erases
    // from FButtons and would upset a loop running over it.
    const std::vector<TdxBarItem*> buttons = std::move(FButtons);
    FButtons.clear();
    for (TdxBarItem* button : buttons)
        delete button;
}

void TdxBarToolbarsListItem::BuildToolbarsList()
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return;
    // The customize command of the last opening is a temporary item of the design controller.
    GetBarDesignController()->FreeItemsOfLinks(GetItemLinks());
    FreeButtons();
    TdxBars* bars = manager->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i) {
        TdxBar* bar = bars->GetBar(i);
        if (!bar->CanClose() || bar->FHidden || bar->GetMergedWith() != nullptr)
            continue;
        auto* button = static_cast<TdxBarButton*>(manager->CreateItem(ClassOf<TdxBarButton>()));
        FButtons.push_back(button);
        FButtonsOwner = button->Owner();
        button->FreeNotification(this);
        button->SetCaption(bar->GetCaption());
        button->SetButtonStyle(bsChecked);
        button->SetDown(bar->GetVisible());
        // The state is read at the click, not when the menu was built, so the toggle follows
        // changes made in between.
        button->OnClick = TNotifyEvent([bar](TObject*) { bar->SetVisible(!bar->GetVisible()); });
        GetItemLinks()->AddItem(button);
    }
    GetBarDesignController()->AddCustomizeCommand(GetItemLinks(), ClassOf<TdxBarButton>(), true);
}

void TdxBarToolbarsListItemControl::RefreshSubItemLinks()
{
    TdxBarManager* manager = GetBarManager();
    auto* item = dynamic_cast<TdxBarToolbarsListItem*>(GetItem());
    // Rebuilding deletes the old buttons, so it is skipped while the links have a bar control and
    // while the manager is customizing.
    if (item != nullptr && !(manager != nullptr && manager->IsCustomizing()) &&
        item->GetItemLinks()->BarControl == nullptr)
        item->BuildToolbarsList();
    TdxBarSubItemControl::RefreshSubItemLinks();
}
