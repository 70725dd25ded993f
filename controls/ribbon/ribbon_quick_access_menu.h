#pragma once

#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"

#include <string_view>

class TdxBarItemLink;

// The caption line over the check buttons of the customize menu.
inline constexpr std::string_view sdxRibbonQuickAccessCustomize = "Настроить Панель быстрого доступа"_cpv;

// The customize button at the end of the quick-access overflow popup. Its menu lists one check
// button per command of the toolbar and the ribbon's own commands; it is built afresh at every
// opening by the quick-access bar window (OnPopup).
class TdxRibbonQuickAccessPopupSubItem : public TdxBarSubItem
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupSubItem, TdxBarSubItem)

public:
    explicit TdxRibbonQuickAccessPopupSubItem(TComponent* owner) : TdxBarSubItem(owner) {}
    TdxBarSubMenuControl* CreateBarControl() override;
    // The menu's caption line is a separator item, which other menus refuse.
    bool CanContainItem(TdxBarItem* item, AnsiString& errorText) override;
};

// The customize menu: no context menu inside it.
class TdxRibbonQuickAccessPopupSubMenuControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupSubMenuControl, TdxBarSubMenuControl)

public:
    explicit TdxRibbonQuickAccessPopupSubMenuControl(TComponent* owner) : TdxBarSubMenuControl(owner) {}
    void DoRightClick(TdxBarItemControl*) override {}
};

// The customize button's control: as wide as the mark, drawn as the mark's arrow over a button
// face while hot or open; closing its menu gives the keyboard selection back to the mark when the
// overflow popup was never shown.
class TdxRibbonQuickAccessPopupSubItemControl : public TdxBarSubItemControl
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupSubItemControl, TdxBarSubItemControl)

public:
    explicit TdxRibbonQuickAccessPopupSubItemControl(TdxBarItemLink* link) : TdxBarSubItemControl(link) {}
    int GetWidth() override;
    void DoPaint(const TRect& r, int paintType) override;
    void CloseUp(bool hadMenu) override;
    // The state the button is drawn in: 4 dropped down, 3 selected, else 0.
    int GetButtonState();
};

// A check button of the customize menu: it stands for one link of the toolbar and shows or hides
// that link when clicked.
class TdxRibbonQuickAccessPopupSubItemButton : public TdxBarButton
{
    DECLARE_CLASS(TdxRibbonQuickAccessPopupSubItemButton, TdxBarButton)

public:
    explicit TdxRibbonQuickAccessPopupSubItemButton(TComponent* owner) : TdxBarButton(owner) {}
    // The toolbar link the button stands for; the button lives only while the menu is built.
    TdxBarItemLink* GetLinkData() const { return FLinkData; }
    void SetLinkData(TdxBarItemLink* link) { FLinkData = link; }
    void Click() override;

private:
    TdxBarItemLink* FLinkData = nullptr;
};

// Makes one check button per present link of links in target, each registered in temporaryItems
// (which owns them): Down is the link's Visible, the caption the link's.
class TComponentList;
class TdxBarItemLinks;
void AddLinkCheckButtons(TdxBarItemLinks* target, TdxBarItemLinks* links, TComponentList* temporaryItems);

// Registers the customize button's control and the check buttons with the item registry.
void InitializeRibbonQuickAccessMenuUnit();
void FinalizeRibbonQuickAccessMenuUnit();
