#pragma once

#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon.h"

#include <memory>

class TdxBarItem;
class TdxBarItemLink;
class TdxRibbonPopupMenu;
class TdxRibbonQuickAccessToolbar;

// The behaviour options every ribbon bar window has: keyboard navigation owns the selection, the
// right click acts on release, and the toolbar's own hit test is left to the system.
inline constexpr TdxBarBehaviorOptions kRibbonBarBehaviorOptions = 0x1CC;

// The base of every bar window the ribbon hosts (its groups, the collapsed-group popup, the
// quick-access toolbar and its overflow popup, the status bar's toolbars). It draws no background
// of its own (the ribbon or the form's caption shows under it), takes the ribbon's group font,
// can never be dragged by a caption or border, gets no double clicks at run time, and opens the
// ribbon's commands on a right click.
class TdxRibbonCustomBarControl : public TdxBarControl
{
    DECLARE_CLASS(TdxRibbonCustomBarControl, TdxBarControl)

public:
    TdxRibbonCustomBarControl(TComponent* owner, TdxBar* bar);
    ~TdxRibbonCustomBarControl() override;

    // --- Own virtual operations, in slot order ---------------------------------------------------
    // The ribbon the window belongs to; abstract here.
    virtual TdxCustomRibbon* GetRibbon();
    // The cursor lies in the strip of the window below its client area (a group's caption).
    virtual bool IsCursorInCaption();
    // A command of the ribbon's context menu was chosen: the ribbon runs it.
    virtual void DoPopupMenuCommand(TdxBarItem* item);
    // What the context menu shows: the ribbon's items without the menu's own items, and without
    // adding to or removing from the quick-access toolbar while that toolbar is hidden.
    virtual TdxRibbonPopupMenuItems GetPopupMenuItems();

    // The ribbon's quick-access toolbar, nil without a ribbon.
    TdxRibbonQuickAccessToolbar* GetQuickAccessToolbar();
    // The context menu last opened from this window, nil before the first.
    TdxRibbonPopupMenu* GetContextMenu() const { return FContextMenu.get(); }

    // --- Overrides --------------------------------------------------------------------------------
    TdxBarBehaviorOptions GetBehaviorOptions() override;
    TFont* GetFont() override;
    bool IsMarkVisible() override { return false; }
    bool CanWrapItems() override { return false; }
    bool IsMouseInactive(bool checkPos) override;
    void DoRightClick(TdxBarItemControl* control) override;
    // Fills the context menu's links with the ribbon's commands.
    void ItemLinksChanged(TdxBarItemLinks* links) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void WndProc(TMessage& message) override;

private:
    void ShowContextMenu(TdxBarItemLink* link);
    void ContextCommandClick(TObject* sender);

    std::unique_ptr<TdxRibbonPopupMenu> FContextMenu;  // the last one opened, kept until the next
    TdxBarItemLink* FPopupLink = nullptr;  // the link under the menu being filled
};

// Whether another bar menu, or a dropped-down item of another bar window, holds the input: an
// open sub-menu, or a dropped-down control (with checkCursor only while the cursor is outside it).
bool IsOtherBarMenuActive(TCustomdxBarControl* barControl, bool checkCursor);
