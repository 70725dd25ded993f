#pragma once

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"

class TdxBarControl;

// "Добавить или удалить кнопки": its menu is made again every time it opens, in a menu window of
// the quick-customization kind.
class TdxBarQuickAccessItem : public TdxBarSubItem
{
    DECLARE_CLASS(TdxBarQuickAccessItem, TdxBarSubItem)

public:
    explicit TdxBarQuickAccessItem(TComponent* owner) : TdxBarSubItem(owner) { GetItemLinks()->SetInternal(true); }
    // The toolbar window whose links the menu lists.
    TdxBarControl* Toolbar = nullptr;
    void Popup() override;
    TdxBarSubMenuControl* CreateBarControl() override;
};

// The menu of the quick-access entry.
class TdxBarQuickAccessSubControl : public TdxBarSubMenuControl
{
    DECLARE_CLASS(TdxBarQuickAccessSubControl, TdxBarSubMenuControl)

public:
    explicit TdxBarQuickAccessSubControl(TdxBarManager* manager) : TdxBarSubMenuControl(manager) {}
    bool IsQuickControl() override { return true; }
};

// The one item behind every check entry of the menu; each entry's link keeps in Data the toolbar
// link it stands for.
class TdxBarQuickCustItem : public TdxBarButton
{
    DECLARE_CLASS(TdxBarQuickCustItem, TdxBarButton)

public:
    explicit TdxBarQuickCustItem(TComponent* owner);
};

// The reset and customize entries of the menu: commands whose rows keep the check entries' check
// area, empty, so that the captions line up.
class TdxBarQuickCustExtButton : public TdxBarButton
{
    DECLARE_CLASS(TdxBarQuickCustExtButton, TdxBarButton)

public:
    explicit TdxBarQuickCustExtButton(TComponent* owner) : TdxBarButton(owner) {}
};

// A button with a square check area in front of it, as wide as the button is high.
class TdxCustomQuickCustItemControl : public TdxBarButtonControl
{
    DECLARE_CLASS(TdxCustomQuickCustItemControl, TdxBarButtonControl)

public:
    explicit TdxCustomQuickCustItemControl(TdxBarItemLink* link) : TdxBarButtonControl(link) {}
    // Whether the check area shows the check glyph.
    virtual bool IsChecked() { return false; }
    // Whether the check area holds a box at all: a command that is never checked leaves it empty.
    virtual bool HasCheckBox() { return true; }
    // The check area of a control drawn into r: the square at r's start.
    static TRect CheckAreaOf(const TRect& r) { return {r.Left, r.Top, r.Left + r.Height(), r.Bottom}; }
    // This control's check area when drawn into r.
    virtual TRect GetCheckArea(const TRect& r) { return CheckAreaOf(r); }
    int GetHorzWidth() override;
    int GetSubMenuWidth() override;
    void DoPaint(const TRect& r, int paintType) override;
};

// A check entry: shows the toolbar link it stands for (caption, glyph, shortcut) and is checked
// while that link is visible; a click shows or hides the link.
class TdxBarQuickCustItemControl : public TdxCustomQuickCustItemControl
{
    DECLARE_CLASS(TdxBarQuickCustItemControl, TdxCustomQuickCustItemControl)

public:
    explicit TdxBarQuickCustItemControl(TdxBarItemLink* link) : TdxCustomQuickCustItemControl(link) {}
    // The toolbar link of the entry; nil when it went meanwhile.
    TdxBarItemLink* GetTargetLink() const;
    bool IsChecked() override;
    const AnsiString& GetCaption() override;
    TBitmap* GetGlyph() override;
    int GetImageIndex() override;
    TShortCut GetShortCut() override;
    bool CanSelectNonEdit() override { return false; }
    void ControlClick(bool byMouse) override;
};

class TdxBarQuickCustExtButtonControl : public TdxCustomQuickCustItemControl
{
    DECLARE_CLASS(TdxBarQuickCustExtButtonControl, TdxCustomQuickCustItemControl)

public:
    explicit TdxBarQuickCustExtButtonControl(TdxBarItemLink* link) : TdxCustomQuickCustItemControl(link) {}
    // Its row is taller than a check entry's by its own height; its check area keeps the width of
    // a check entry's, so that the captions line up.
    int GetExtraHeight() override;
    int GetSubMenuHeight() override;
    int GetSubMenuWidth() override;
    TRect GetCheckArea(const TRect& r) override;
    bool HasCheckBox() override { return false; }
};

// Draws the check area: a sunken box, with the check glyph when checked.
void DrawQuickCustCheckArea(HDC dc, const TRect& area, bool checked, bool enabled);
