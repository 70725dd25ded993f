#pragma once

#include "controls/bars/bar_item.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/string_list.h"

#include <memory>

class TdxBarDropDownListBox;
class TdxBarWinControl;
class TWinControl;

// The item kinds that show one command without a menu of their own. What they draw and how they
// react belongs to their item controls; here is their state and its rules.

class TdxBarLabel : public TdxBarItem
{
    DECLARE_CLASS(TdxBarLabel, TdxBarItem)
public:
    explicit TdxBarLabel(TComponent* owner) : TdxBarItem(owner) {}
};

class TdxBarSeparator : public TdxBarLabel
{
    DECLARE_CLASS(TdxBarSeparator, TdxBarLabel)
public:
    explicit TdxBarSeparator(TComponent* owner) : TdxBarLabel(owner) {}
    // Refused on every owner.
    bool CanBePlacedOn(TObject* linksOwner, AnsiString& errorText) override;
    AnsiString GetNewItemCaption() const override;
    TdxBarCustomizingActions GetSupportedActions() override;
};

enum TdxBarButtonStyle : unsigned char
{
    bsDefault,
    bsChecked,
    bsDropDown,
    bsCheckedDropDown
};

class TdxBarButton : public TdxBarItem
{
    DECLARE_CLASS(TdxBarButton, TdxBarItem)
public:
    explicit TdxBarButton(TComponent* owner) : TdxBarItem(owner) {}

    TdxBarButtonStyle GetButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TdxBarButtonStyle value);
    bool IsCheckedStyle() const { return FButtonStyle == bsChecked || FButtonStyle == bsCheckedDropDown; }
    bool GetDown() const { return FDown; }
    void SetDown(bool value);
    Integer GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Integer value);
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool value);
    bool FCloseSubMenuOnClick = true;
    bool FDropDownEnabled = true;
    // The popup menu a drop-down button opens; the popup menu clears it when it goes.
    TComponent* DropDownMenu = nullptr;
    bool FLowered = false;
    bool FUnclickAfterDoing = true;

    bool CanChangePaintStyle() const override { return true; }
    bool CanUseAccel(TdxBarItemLink* link) const override;
    AnsiString GetNewItemCaption() const override;
    TdxBarCustomizingActions GetSupportedActions() override;
    void DoClick() override;
    void ActionChange(TObject* sender, bool checkDefaults) override;
    bool IsDownStored() const;

private:
    TdxBarButton* FindDownButtonOfGroup() const;
    bool AnotherButtonOfGroupDown() const;

    TdxBarButtonStyle FButtonStyle = bsDefault;
    bool FDown = false;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
};

// A button that also has a large image of its own; its drawing belongs to the extra items.
class TdxBarLargeButton : public TdxBarButton
{
    DECLARE_CLASS(TdxBarLargeButton, TdxBarButton)
public:
    explicit TdxBarLargeButton(TComponent* owner) : TdxBarButton(owner) {}
    Integer GetLargeImageIndex() const override { return FLargeImageIndex; }
    void SetLargeImageIndex(Integer value) override { FLargeImageIndex = value; }
    Integer FLargeImageIndex = -1;
};

// A text that the program sets, shown on bars and status bars; its look belongs to the extra items.
class TdxBarStatic : public TdxBarItem
{
    DECLARE_CLASS(TdxBarStatic, TdxBarItem)
public:
    explicit TdxBarStatic(TComponent* owner) : TdxBarItem(owner) {}
};

// An item that shows an in-place editor.
class TdxBarWindowItem : public TdxBarItem
{
    DECLARE_CLASS(TdxBarWindowItem, TdxBarItem)
public:
    explicit TdxBarWindowItem(TComponent* owner) : TdxBarItem(owner) {}
    const AnsiString& GetText() const { return FText; }
    virtual void SetText(const AnsiString& value);
    // The text being edited: the editor's text while one of the item's controls edits, else Text.
    AnsiString GetCurText() const;
    void SetCurText(const AnsiString& value);
    bool IsClickable() const override { return false; }
    virtual void Change();
    TNotifyEvent OnChange, OnCurChange, OnEnter, OnExit;
    // The in-place editor's notices.
    virtual void CurChange();
    void DoEnter();
    void DoExit();
    void KeyDown(Word& key, TShiftState shift);
    void KeyUp(Word& key, TShiftState shift);
    void KeyPress(char& key);
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The control of the link that is editing now, nil when none.
    TdxBarWinControl* GetEditingControl() const;

protected:
    AnsiString FText;
};

class TdxCustomBarEdit : public TdxBarWindowItem
{
    DECLARE_CLASS(TdxCustomBarEdit, TdxBarWindowItem)
public:
    explicit TdxCustomBarEdit(TComponent* owner);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    bool CanUseAccel(TdxBarItemLink* link) const override;

private:
    Integer FWidth = 100;
};

class TdxBarEdit : public TdxCustomBarEdit
{
    DECLARE_CLASS(TdxBarEdit, TdxCustomBarEdit)
public:
    explicit TdxBarEdit(TComponent* owner) : TdxCustomBarEdit(owner) {}
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer value) { FMaxLength = value < 0 ? 0 : value; }
    bool FReadOnly = false;

private:
    Integer FMaxLength = 0;
};

class TCustomdxBarCombo : public TdxBarEdit
{
    DECLARE_CLASS(TCustomdxBarCombo, TdxBarEdit)
public:
    explicit TCustomdxBarCombo(TComponent* owner) : TdxBarEdit(owner) {}
    bool FShowEditor = true;
    TNotifyEvent OnCloseUp, OnDropDown;
    // Without an editor the text is shown painted and cannot be typed.
    bool IsReadOnlyText() const { return !FShowEditor; }
    // Shows the drop-down window with its top-left corner at a screen point; closes it again.
    virtual void DropDown(int x, int y);
    virtual void CloseUp();
    // Whether a key pressed in the editor belongs to the open drop-down window.
    virtual bool CheckKeyForDropDownWindow(Word key, TShiftState shift);
    virtual TWinControl* GetDropDownWindow() { return nullptr; }
    bool GetDroppedDown() const { return FDroppedDown; }

protected:
    bool FDroppedDown = false;
};

// A combo of strings: the program fills Items and reads the chosen index and text.
class TdxBarCustomCombo : public TCustomdxBarCombo
{
    DECLARE_CLASS(TdxBarCustomCombo, TCustomdxBarCombo)
public:
    explicit TdxBarCustomCombo(TComponent* owner);
    ~TdxBarCustomCombo() override;

    TStringList* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    TStrings* GetItemsStrings() const;
    void Loaded() override;
    Integer GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer value);
    Integer GetCurItemIndex() const { return FItemIndex; }
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    Integer GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(Integer value) { FDropDownCount = value; }
    Integer FDropDownWidth = 0;
    Integer FItemHeight = 0;
    void SetText(const AnsiString& value) override;
    // The first string with the longest common prefix with text (ignoring case); -1 when none
    // shares the first character.
    Integer FindPrefixItem(const AnsiString& text) const;
    // The list's width for the given edit part width, text widths and scroll-bar width.
    Integer CalcDropDownWidth(Integer editWidth, const std::vector<Integer>& textWidths, Integer scrollBarWidth) const;
    // The list's height for the given row heights: 4 + the first DropDownCount rows.
    Integer CalcDropDownHeight(const std::vector<Integer>& rowHeights) const;
    void DropDown(int x, int y) override;
    void CloseUp() override;
    bool CheckKeyForDropDownWindow(Word key, TShiftState shift) override;
    TWinControl* GetDropDownWindow() override;
    void CurChange() override;
    TdxBarDropDownListBox* GetListBox();

private:
    void ItemsChanged(TObject* sender);
    std::unique_ptr<TdxBarDropDownListBox> FListBox;

    std::unique_ptr<TStringList> FItems;
    Integer FItemIndex = -1;
    bool FSorted = false;
    Integer FDropDownCount = 8;
};

class TdxBarCombo : public TdxBarCustomCombo
{
    DECLARE_CLASS(TdxBarCombo, TdxBarCustomCombo)
public:
    explicit TdxBarCombo(TComponent* owner) : TdxBarCustomCombo(owner) {}
};
