#pragma once

#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"

class TdxCustomRibbon;

// The menu window of a ribbon popup menu: a sub-menu window that shows no hints of its own.
class TdxRibbonPopupMenuControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TdxRibbonPopupMenuControl, TdxBarSubMenuControl)

public:
    explicit TdxRibbonPopupMenuControl(TComponent* owner) : TdxBarSubMenuControl(owner) {}

    // The ribbon bar windows' options with the menu options added and the hint option removed.
    TdxBarBehaviorOptions GetBehaviorOptions() override;
};

// A popup menu drawn in a ribbon's skin: its menu window borrows the ribbon's groups painter.
// Without a ribbon it is an ordinary popup menu.
class TdxRibbonPopupMenu : public TdxBarPopupMenu
{
    DECLARE_CLASS(TdxRibbonPopupMenu, TdxBarPopupMenu)

public:
    explicit TdxRibbonPopupMenu(TComponent* owner) : TdxBarPopupMenu(owner) {}
    ~TdxRibbonPopupMenu() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    void SetRibbon(TdxCustomRibbon* value);

    TClass GetControlClass() override;
    TdxBarSubMenuControl* CreateBarControl() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TdxCustomRibbon* FRibbon = nullptr;  // link; SetRibbon asks for its free notification
};
