#pragma once

#include "controls/bars/bar_accessibility_helpers.h"

class TdxBarApplicationMenuControl;
class TdxBarExtraMenuControl;
class TdxExtraMenuDockControl;

// The application menu's window: its item controls, then the extra pane's dock site as the last
// child, so that the arrows move over both columns as over one menu.
class TdxBarApplicationMenuControlAccessibilityHelper : public TdxBarSubMenuControlAccessibilityHelper
{
    DECLARE_CLASS(TdxBarApplicationMenuControlAccessibilityHelper, TdxBarSubMenuControlAccessibilityHelper)

public:
    explicit TdxBarApplicationMenuControlAccessibilityHelper(TdxBarApplicationMenuControl* menu);
    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;

    TdxBarApplicationMenuControl* Menu() const;

private:
    // The extra pane's dock site's helper; nil while the menu has no pane.
    TdxBarAccessibilityHelper* PaneHelper();
};

// The extra pane's dock site: a child of the menu it sits in, with the pane's bar window as its
// child.
class TdxExtraMenuDockControlAccessibilityHelper : public TdxDockControlAccessibilityHelper
{
    DECLARE_CLASS(TdxExtraMenuDockControlAccessibilityHelper, TdxDockControlAccessibilityHelper)

public:
    explicit TdxExtraMenuDockControlAccessibilityHelper(TdxExtraMenuDockControl* dock);
    TcxAccessibilityHelper* GetParentHelper() override;
};

// The extra pane's bar window: a move from one of its strings is searched over the whole menu.
class TdxBarExtraMenuControlAccessibilityHelper : public TdxBarControlAccessibilityHelper
{
    DECLARE_CLASS(TdxBarExtraMenuControlAccessibilityHelper, TdxBarControlAccessibilityHelper)

public:
    explicit TdxBarExtraMenuControlAccessibilityHelper(TdxBarExtraMenuControl* pane);
    TdxBarAccessibilityHelper* GetNextChildInDirection(TdxBarAccessibilityHelper* child, int direction) override;

private:
    TCustomdxBarControlAccessibilityHelper* OwnerMenuHelper();
};

// Registers the helpers of the application menu's windows and puts the maker of its dock site's
// helper in front of the chooser in use (once); called at library start-up.
void InstallApplicationMenuAccessibility();
