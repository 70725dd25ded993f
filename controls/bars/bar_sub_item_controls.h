#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_sub_menu_control.h"

class TCustomdxBarSubItem;
class TCustomdxBarContainerItem;

// The control of a sub-item: opens the item's menu beside itself (in menus and on vertically
// docked bars) or below itself, with the 400 ms delay of the button-like controls.
class TdxBarSubItemControl : public TdxBarButtonLikeControl
{
    DECLARE_CLASS(TdxBarSubItemControl, TdxBarButtonLikeControl)

public:
    explicit TdxBarSubItemControl(TdxBarItemLink* link) : TdxBarButtonLikeControl(link) {}

    // --- Own virtual operations, in slot order ---
    // Gives the item's links their menu window.
    virtual void RefreshSubItemLinks();
    virtual bool CanOpenMenu() { return true; }

    TCustomdxBarSubItem* GetSubItem() const;
    TdxBarSubMenuControl* GetMenu() const;

    TCustomdxBarControl* GetDropDownMenuControl() override;
    TCustomdxBarControl* GetSubMenuControl() override { return GetDropDownMenuControl(); }
    bool IsDroppedDown() override;
    bool CanClicked() override { return false; }
    bool CanSelectNonEdit() override { return false; }
    bool IsDropDown() override { return true; }
    bool IsSubMenuItem() override { return true; }
    bool IsOnMainMenu() override;
    bool CanPress() override;
    void ControlActivate(bool immediate) override;
    void ControlInactivate(bool immediate) override;
    void DoMouseDown(bool byMouse, TShiftState shift) override;
    void DropDownByKey() override;
    void DropDown(bool byMouse) override;
    void CloseUp(bool hadMenu) override;
    bool WantsKey(Word key) override;
    unsigned char GetPaintParts() override;
    void CalcDrawParams(bool full) override;
    // The caption area as the painter widens it for the drop-down arrow beside the caption.
    int GetCaptionAreaWidth() override;
};

// The menu of a container or list item: filled with the listed links at every opening and
// emptied of them when it closes.
class TContainerItemSubMenuControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TContainerItemSubMenuControl, TdxBarSubMenuControl)

public:
    explicit TContainerItemSubMenuControl(TComponent* owner) : TdxBarSubMenuControl(owner) {}
    ~TContainerItemSubMenuControl() override;
    bool IsCustomizing() override { return false; }
    TCustomdxBarContainerItem* ContainerItem = nullptr;

protected:
    void CloseUpNotify() override;
};

class TdxBarContainerItemControl : public TdxBarSubItemControl
{
    DECLARE_CLASS(TdxBarContainerItemControl, TdxBarSubItemControl)

public:
    explicit TdxBarContainerItemControl(TdxBarItemLink* link) : TdxBarSubItemControl(link) {}
    void RefreshSubItemLinks() override;
    bool IsSelected() override;
    bool IsSubMenuItem() override;
    const AnsiString& GetCaption() override;

private:
    AnsiString FShownCaption;  // the link's caption, in brackets when the item hides its own link
};
