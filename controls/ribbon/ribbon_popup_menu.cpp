/*
 * Gives a popup menu a ribbon's look by naming its own window class and handing each new window
 * the ribbon's groups painter. The link to the ribbon is a plain pointer, kept valid by free
 * notification.
 */
#include "controls/ribbon/ribbon_popup_menu.h"

#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"

IMPLEMENT_CLASS(TdxRibbonPopupMenuControl)

template <>
void ClassDescription<TdxRibbonPopupMenu>::Describe(TClassTables& t)
{
    using M = TdxRibbonPopupMenu;
    t.Property("Ribbon", &M::GetRibbon, &M::SetRibbon);
}
IMPLEMENT_CLASS(TdxRibbonPopupMenu)

TdxBarBehaviorOptions TdxRibbonPopupMenuControl::GetBehaviorOptions()
{
    // The mask is applied last, so 0x40 is cleared even if the ribbon options contain it.
    return TdxBarBehaviorOptions((kRibbonBarBehaviorOptions | 0x02 | 0x10) & ~0x40);
}

TdxRibbonPopupMenu::~TdxRibbonPopupMenu()
{
    // Withdraws the notification, so the ribbon does not call a destroyed menu.
    SetRibbon(nullptr);
}

void TdxRibbonPopupMenu::SetRibbon(TdxCustomRibbon* value)
{
    if (value == FRibbon)
        return;
    if (FRibbon != nullptr)
        FRibbon->RemoveFreeNotification(this);
    FRibbon = value;
    if (FRibbon != nullptr)
        FRibbon->FreeNotification(this);
}

void TdxRibbonPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TdxBarPopupMenu::Notification(component, operation);
    if (operation == opRemove && component == FRibbon)
        FRibbon = nullptr;
}

TClass TdxRibbonPopupMenu::GetControlClass()
{
    return ClassOf<TdxRibbonPopupMenuControl>();
}

TdxBarSubMenuControl* TdxRibbonPopupMenu::CreateBarControl()
{
    auto* menu = new TdxRibbonPopupMenuControl(GetBarManager());
    // The painter is fetched at creation; SetRibbon does not update an existing window.
    if (FRibbon != nullptr)
        menu->SetOwnPainter(FRibbon->GetGroupsPainter());
    return menu;
}
