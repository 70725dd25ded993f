#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"

class TdxBarControl;

// The quick customization popup of a toolbar's more-buttons mark: the links that did not fit,
// then, when the bar allows it, "Добавить или удалить кнопки" with a check entry per link of the
// toolbar, the reset entry and the customize command. Shown as a menu window that cannot be
// moved, sized or customized; a right click inside does nothing.
class TdxBarQuickControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TdxBarQuickControl, TdxBarSubMenuControl)

public:
    TdxBarQuickControl(TdxBarManager* manager, TdxBarControl* parentBar, const TRect& markRect);
    ~TdxBarQuickControl() override;

    // The toolbar whose mark opened the popup; nil once it went.
    TdxBarControl* GetParentBar() const;
    const TRect& GetMarkRect() const { return FMarkRect; }
    bool IsQuickControl() override { return true; }
    bool AllowCustomizing() override { return false; }
    void MouseLeave() override;
    void StartCloseTimer();
    bool IsCloseTimerRunning() const { return FCloseTimer; }
    // The timer's tick: the popup closes when the selection went to a control outside it.
    void CloseTimerFired();

protected:
    void WndProc(TMessage& message) override;

private:
    TdxBarControl* FParentBar;  // checked against the live bar windows before use
    TRect FMarkRect;
    bool FCloseTimer = false;
};

// The popup menu component behind the quick control.
class TdxBarQuickPopup : public TdxBarCustomizingPopup
{
    DECLARE_CLASS(TdxBarQuickPopup, TdxBarCustomizingPopup)

public:
    explicit TdxBarQuickPopup(TComponent* owner) : TdxBarCustomizingPopup(owner) {}
    void SetParentBar(TdxBarControl* bar, const TRect& markRect)
    {
        FParentBar = bar;
        FMarkRect = markRect;
    }
    TdxBarSubMenuControl* CreateBarControl() override;
    // The toolbar whose mark opened the popup; nil once it went.
    TdxBarControl* GetParentBar() const;

private:
    TdxBarControl* FParentBar = nullptr;
    TRect FMarkRect{};
};

// "Добавить или удалить кнопки": its menu is made again every time it opens.
class TdxBarQuickAccessItem : public TdxBarSubItem
{
    DECLARE_CLASS(TdxBarQuickAccessItem, TdxBarSubItem)

public:
    explicit TdxBarQuickAccessItem(TComponent* owner) : TdxBarSubItem(owner) {}
    // The toolbar window whose links the menu lists.
    TdxBarControl* Toolbar = nullptr;
    void Popup() override;
};

// The one item behind every check entry of the menu; each entry's link keeps in Data the toolbar
// link it stands for.
class TdxBarQuickCustItem : public TdxBarButton
{
    DECLARE_CLASS(TdxBarQuickCustItem, TdxBarButton)

public:
    explicit TdxBarQuickCustItem(TComponent* owner);
};

// A check entry: checked while its toolbar link is visible; a click shows or hides that link.
class TdxBarQuickCustItemControl : public TdxBarButtonControl
{
    DECLARE_CLASS(TdxBarQuickCustItemControl, TdxBarButtonControl)

public:
    explicit TdxBarQuickCustItemControl(TdxBarItemLink* link) : TdxBarButtonControl(link) {}
    // The toolbar link of the entry; nil when it went meanwhile.
    TdxBarItemLink* GetTargetLink() const;
    void CalcDrawParams(bool full) override;
    void ControlClick(bool byMouse) override;
};

// Fills the popup's links for a toolbar window (the hidden links, then the entry).
void FillQuickCustomizingPopup(TdxBarControl* toolbar, TdxBarItemLinks* links);
// Fills the entry's menu: a check entry per link of the toolbar, the reset and customize entries.
void FillQuickCustomizingMenu(TdxBarControl* toolbar, TdxBarItemLinks* links);
// Registers the popup's item classes with their controls (the library's start-up).
void RegisterQuickCustomizationItems();
