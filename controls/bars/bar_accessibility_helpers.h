#pragma once

#include "controls/bars/bar_accessibility.h"

class TCustomdxBarControl;
class TdxBarCaptionButtons;
class TdxBarControl;
class TdxBarItemControl;
class TdxBarSubMenuControl;
class TdxDockControl;

// The MSAA state bit of an element that does not show.
inline constexpr Integer kStateSystemInvisible = 0x8000;

// A dock site: its children are the bar windows of its rows, row by row, column by column.
class TdxDockControlAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxDockControlAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TdxDockControlAccessibilityHelper(TdxDockControl* dock);
    TdxBarManager* GetBarManager() override;
    bool IsNavigationContainer() override { return true; }
    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    HWND GetOwnerWindow() override;
    TRect GetScreenBounds(Integer) override;
    Integer GetState(Integer) override;

protected:
    TdxDockControl* Dock() const;
};

// A bar window (toolbar or menu): its children are the item controls of its view info, in order.
class TCustomdxBarControlAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TCustomdxBarControlAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TCustomdxBarControlAccessibilityHelper(TCustomdxBarControl* bar);
    bool CanUseKeyboardNavigation() override;
    TdxBarManager* GetBarManager() override;
    bool IsNavigationContainer() override { return true; }
    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    HWND GetOwnerWindow() override;
    TRect GetScreenBounds(Integer) override;
    Integer GetState(Integer) override;

    // The nearest helper of this window in direction from the child's screen bounds.
    virtual TdxBarAccessibilityHelper* GetNextChildInDirection(TdxBarAccessibilityHelper* child, int direction);
    // The window lets its selected control go (or hands the keyboard back when it holds it).
    virtual void UnselectChild();

    TCustomdxBarControl* BarControl() const;

protected:
    int ItemControlCount();
};

// A toolbar window: selecting it activates it for the keyboard; the caption buttons' group is its
// last child; along its line the arrows follow the links, across it the geometry.
class TdxBarControlAccessibilityHelper : public TCustomdxBarControlAccessibilityHelper
{
    DECLARE_CLASS(TdxBarControlAccessibilityHelper, TCustomdxBarControlAccessibilityHelper)

public:
    explicit TdxBarControlAccessibilityHelper(TdxBarControl* bar);
    TdxBarAccessibilityHelper* GetDefaultSelectable() override { return this; }
    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    TcxAccessibilityHelper* GetParentHelper() override;
    bool HandleKey(Word& key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    TdxBarAccessibilityHelper* GetNextChildInDirection(TdxBarAccessibilityHelper* child, int direction) override;

    TdxBarControl* Toolbar() const;

private:
    bool HasCaptionButtons();
};

// A menu window: it handles its keys itself (expanding, closing, moving to the parent bar).
class TdxBarSubMenuControlAccessibilityHelper : public TCustomdxBarControlAccessibilityHelper
{
    DECLARE_CLASS(TdxBarSubMenuControlAccessibilityHelper, TCustomdxBarControlAccessibilityHelper)

public:
    explicit TdxBarSubMenuControlAccessibilityHelper(TdxBarSubMenuControl* menu);
    bool HandleKey(Word& key) override;
    void UnselectChild() override;
};

// A toolbar's mark (more buttons): below the toolbar's helper without being one of its children.
class TdxBarControlMarkAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxBarControlMarkAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TdxBarControlMarkAccessibilityHelper(TdxBarControl* bar);
    TdxBarManager* GetBarManager() override;
    bool HandleKey(Word& key) override;
    bool WantsKey(Word key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    HWND GetOwnerWindow() override;
    TcxAccessibilityHelper* GetParentHelper() override;
    TRect GetScreenBounds(Integer) override;
    bool GetSelectable() override { return IsOwnerObjectAlive(); }
    Integer GetState(Integer) override;
    // The mark's drop-down closed: with flag set and navigation on, the mark is selected again.
    void AfterDropDownClosed(bool flag);
    // Whether the drop-down was opened from the keyboard.
    bool DroppedByKey = false;

private:
    TdxBarControl* Toolbar() const;
};

// The caption buttons of a toolbar, last button first.
class TdxBarCaptionButtonsAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxBarCaptionButtonsAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TdxBarCaptionButtonsAccessibilityHelper(TdxBarControl* bar);
    TdxBarManager* GetBarManager() override;
    bool IsNavigationContainer() override { return true; }
    TcxAccessibilityHelper* GetChild(Integer index) override;
    Integer GetChildCount() override;
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;
    HWND GetOwnerWindow() override;
    TcxAccessibilityHelper* GetParentHelper() override;
    TRect GetScreenBounds(Integer) override;
    Integer GetState(Integer) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;

    TdxBarControl* Toolbar() const;
    TdxBarCaptionButtons* Buttons() const;
};

// One caption button of a toolbar, by its index.
class TdxBarCaptionButtonAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxBarCaptionButtonAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    TdxBarCaptionButtonAccessibilityHelper(TdxBarControl* bar, int index);
    TdxBarManager* GetBarManager() override;
    bool HandleKey(Word& key) override;
    bool WantsKey(Word key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    HWND GetOwnerWindow() override;
    TcxAccessibilityHelper* GetParentHelper() override;
    TRect GetScreenBounds(Integer) override;
    bool GetSelectable() override { return IsOwnerObjectAlive(); }
    Integer GetState(Integer) override;
    int GetIndex() const { return FIndex; }

private:
    TdxBarControl* Toolbar() const;
    // The buttons show hot for a keyboard selection, else follow the cursor.
    void RefreshStates();
    int FIndex;
};

// An item control: selecting it selects the control in its window (entering an edit).
class TdxBarItemControlAccessibilityHelper : public TdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxBarItemControlAccessibilityHelper, TdxBarAccessibilityHelper)

public:
    explicit TdxBarItemControlAccessibilityHelper(TdxBarItemControl* control);
    TdxBarManager* GetBarManager() override;
    TdxBarAccessibilityHelper* GetNextHelperInDirection(int direction) override;
    bool HandleKey(Word& key) override;
    void Select(bool byKey) override;
    void Unselect(TdxBarAccessibilityHelper* next) override;
    HWND GetOwnerWindow() override;
    TcxAccessibilityHelper* GetParentHelper() override;
    TRect GetScreenBounds(Integer) override;
    bool GetSelectable() override;
    Integer GetState(Integer) override;

    TdxBarItemControl* Control() const;

private:
    TCustomdxBarControlAccessibilityHelper* ParentBarHelper();
};

// The helpers' makers for every bar object; called at library start-up.
void InstallBarAccessibilityHelpers();
// The mark's helper is selected by the keyboard (its window draws it hot).
bool IsBarMarkSelectedInNavigation(TdxBarControl* bar);
// The mark's drop-down (state 2) closed.
void BarMarkDropDownClosed(TdxBarControl* bar);
