#pragma once

#include "controls/bars/bar_accessibility_helpers.h"
#include "platform/rtl/delegate.h"

class TdxBar;
class TdxCustomRibbon;
class TdxRibbonApplicationButton;
class TdxRibbonTab;
class TdxRibbonTabCollection;

// The ribbon in the bar system's helper tree: the root of the application button, the tab row,
// the groups dock site of the active tab and the quick-access bar window. Its navigation order
// puts the tab row first, so Alt starts on the active tab.
class TdxRibbonAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TdxRibbonAccessibilityHelper(TdxCustomRibbon* ribbon);

    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    HWND GetOwnerWindow() override;
    TRect GetScreenBounds(Integer) override;
    Integer GetState(Integer) override;
    TdxBarManager* GetBarManager() override;
    TdxBarAccessibilityHelper* GetDefaultSelectable() override;
    bool IsNavigationContainer() override { return true; }
    TdxBarAccessibilityHelper* GetNavigationChild(int index) override;
    int GetNavigationChildCount() override;
    int GetNavigationChildIndex(TdxBarAccessibilityHelper* child) override;

    TdxCustomRibbon* Ribbon() const;

private:
    // The present children in one order: navigation order or child order.
    std::vector<TdxBarAccessibilityHelper*> Children(bool navigationOrder);
};

// A part of the ribbon that is no window of its own: it answers the ribbon's manager and window,
// and its bounds are a rectangle of the ribbon's client area.
class TdxRibbonPartAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonPartAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    using TdxBarAccessibilityHelper::TdxBarAccessibilityHelper;
    TdxBarManager* GetBarManager() override;
    HWND GetOwnerWindow() override;
    TRect GetScreenBounds(Integer) override;

    virtual TdxCustomRibbon* Ribbon() const = 0;

protected:
    // The part's rectangle in the ribbon's client coordinates.
    virtual TRect GetClientBounds() = 0;
};

// The round application button: Space or Down open the application menu from the keyboard, and
// closing that menu hands the selection back to the button.
class TdxRibbonApplicationButtonAccessibilityHelper : public TdxRibbonPartAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonApplicationButtonAccessibilityHelper, TdxRibbonPartAccessibilityHelper)

public:
    explicit TdxRibbonApplicationButtonAccessibilityHelper(TdxRibbonApplicationButton* button);

    TcxAccessibilityHelper* GetParentHelper() override;
    Integer GetState(Integer) override;
    bool GetSelectable() override { return IsVisible(); }
    bool WantsKey(Word key) override;
    bool HandleKey(Word& key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    TdxBarAccessibilityHelper* GetNextHelperInDirection(int direction) override;

    TdxCustomRibbon* Ribbon() const override;
    TdxRibbonApplicationButton* Button() const;

protected:
    TRect GetClientBounds() override;

private:
    void MenuClosedUp(TObject* sender);
    void InvalidateButton();

    TNotifyEvent FSavedOnCloseUp;
};

// The row of tab headers: its children are the tabs, its one navigation child the active tab.
class TdxRibbonTabCollectionAccessibilityHelper : public TdxRibbonPartAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonTabCollectionAccessibilityHelper, TdxRibbonPartAccessibilityHelper)

public:
    explicit TdxRibbonTabCollectionAccessibilityHelper(TdxRibbonTabCollection* tabs);

    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    TcxAccessibilityHelper* GetParentHelper() override;
    Integer GetState(Integer) override;
    bool IsNavigationContainer() override { return true; }
    TdxBarAccessibilityHelper* GetDefaultSelectable() override;
    TdxBarAccessibilityHelper* GetNavigationChild(int index) override;
    int GetNavigationChildCount() override;
    int GetNavigationChildIndex(TdxBarAccessibilityHelper* child) override;

    TdxCustomRibbon* Ribbon() const override;
    TdxRibbonTabCollection* Tabs() const;

protected:
    TRect GetClientBounds() override;

private:
    TdxBarAccessibilityHelper* ActiveTabHelper();
};

// One tab header. With the groups shown, selecting a tab activates it; on a minimised ribbon
// Enter or Space open its groups in the popup instead.
class TdxRibbonTabAccessibilityHelper : public TdxRibbonPartAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonTabAccessibilityHelper, TdxRibbonPartAccessibilityHelper)

public:
    explicit TdxRibbonTabAccessibilityHelper(TdxRibbonTab* tab);

    TcxAccessibilityHelper* GetParentHelper() override;
    Integer GetState(Integer) override;
    bool GetSelectable() override { return IsVisible(); }
    bool WantsKey(Word key) override;
    bool HandleKey(Word& key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    TdxBarAccessibilityHelper* GetNextHelperInDirection(int direction) override;

    TdxCustomRibbon* Ribbon() const override;
    TdxRibbonTab* Tab() const;

protected:
    TRect GetClientBounds() override;
};

// The groups dock site of the active tab: its children are the group windows in layout order. It
// hangs below the ribbon, except while it lies in the tab-groups popup.
class TdxRibbonGroupsDockControlAccessibilityHelper : public TdxDockControlAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonGroupsDockControlAccessibilityHelper, TdxDockControlAccessibilityHelper)

public:
    explicit TdxRibbonGroupsDockControlAccessibilityHelper(TdxDockControl* dock)
        : TdxDockControlAccessibilityHelper(dock)
    {
    }

    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    TcxAccessibilityHelper* GetParentHelper() override;
    Integer GetState(Integer) override;
    TdxBarAccessibilityHelper* GetDefaultSelectable() override { return GetFirstSelectableHelper(); }

    TdxCustomRibbon* Ribbon() const;

private:
    // The group windows from left to right.
    std::vector<TdxBarControl*> Groups();
};

// A group window. A collapsed group is one selectable leaf whose Enter or Space open its popup;
// in an expanded group the arrows move across groups left and right, and up and down only
// within the group, leaving it for the active tab above or the caption button below.
class TdxRibbonGroupBarControlAccessibilityHelper : public TdxBarControlAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonGroupBarControlAccessibilityHelper, TdxBarControlAccessibilityHelper)

public:
    explicit TdxRibbonGroupBarControlAccessibilityHelper(TdxBarControl* bar) : TdxBarControlAccessibilityHelper(bar) {}

    Integer GetChildCount() override;
    TcxAccessibilityHelper* GetChild(Integer index) override;
    bool GetSelectable() override;
    bool IsNavigationContainer() override { return !IsCollapsed(); }
    bool WantsKey(Word key) override;
    bool HandleKey(Word& key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    TdxBarAccessibilityHelper* GetNextHelperInDirection(int direction) override;
    TdxBarAccessibilityHelper* GetNextChildInDirection(TdxBarAccessibilityHelper* child, int direction) override;

    // The group shows as one button (its window is too narrow for its commands).
    virtual bool IsCollapsed();
    // The window is a popup (a collapsed group's popup) rather than a group of the dock site.
    virtual bool IsPopup();
    // Opens the collapsed group's popup; answers the popup window (nil when none opened).
    virtual TCustomdxBarControl* OpenCollapsedPopup();
    TdxCustomRibbon* Ribbon() const;

    // The search behind the arrows from an item of this window (the window itself when nil).
    TdxBarAccessibilityHelper* GetItemHelperInDirection(TdxBarAccessibilityHelper* origin, int direction);
};

// The quick-access bar window: a toolbar whose mark is its last child, hanging below the ribbon;
// its arrows search the whole ribbon (or only the overflow popup when it is one).
class TdxRibbonQuickAccessBarControlAccessibilityHelper : public TdxBarControlAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonQuickAccessBarControlAccessibilityHelper, TdxBarControlAccessibilityHelper)

public:
    explicit TdxRibbonQuickAccessBarControlAccessibilityHelper(TdxBarControl* bar)
        : TdxBarControlAccessibilityHelper(bar)
    {
    }

    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    TcxAccessibilityHelper* GetParentHelper() override;
    TdxBarAccessibilityHelper* GetNextChildInDirection(TdxBarAccessibilityHelper* child, int direction) override;

    TdxCustomRibbon* Ribbon() const;

private:
    bool IsMarkShown();
};

// The quick-access toolbar's mark: besides dropping its popup, it moves the keyboard selection
// into the overflow popup when the popup shows hidden commands.
class TdxRibbonQuickAccessBarControlMarkAccessibilityHelper : public TdxBarControlMarkAccessibilityHelper
{
    DECLARE_CLASS(TdxRibbonQuickAccessBarControlMarkAccessibilityHelper, TdxBarControlMarkAccessibilityHelper)

public:
    explicit TdxRibbonQuickAccessBarControlMarkAccessibilityHelper(TdxBarControl* bar)
        : TdxBarControlMarkAccessibilityHelper(bar)
    {
    }

    bool HandleKey(Word& key) override;
};

// The helper of a ribbon object (the ribbon, its application button, tab collection or a tab),
// made on first use; nil for anything else.
TdxBarAccessibilityHelper* GetRibbonAccessibilityHelper(TObject* owner);
// Moves the keyboard selection to the first selectable element of a helper (nothing when nil).
void SelectFirstAccessibilityHelper(TdxBarAccessibilityHelper* helper);
// The open application menu of the ribbon selects its first command (the message the keyboard
// posts while opening it).
void SelectApplicationMenuFirstItem(TdxCustomRibbon* ribbon);
// Whether a bar window lies in a ribbon (a group of a tab, or the quick-access toolbar).
TdxCustomRibbon* RibbonOfBarControl(TCustomdxBarControl* bar);

// The ribbon unit's helper registrations: the helpers' chooser and the keyboard entry lookup
// that starts Alt at the ribbon of a window. Removing puts back what was there before.
void InstallRibbonAccessibility();
void RemoveRibbonAccessibility();
