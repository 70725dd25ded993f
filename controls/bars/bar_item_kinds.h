#pragma once

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/control_types.h"
#include "platform/forms/menus.h"
#include "platform/rtl/string_list.h"

#include <memory>

class TdxBarDropDownListBox;
class TdxBarWinControl;
class TWinControl;
class TCanvas;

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

// A button with a large image (and an optional hot one) drawn above or beside its caption. Its
// small ImageIndex follows LargeImageIndex while SyncImageIndex is set.
class TdxBarLargeButton : public TdxBarButton
{
    DECLARE_CLASS(TdxBarLargeButton, TdxBarButton)
public:
    explicit TdxBarLargeButton(TComponent* owner);
    ~TdxBarLargeButton() override;

    bool GetAutoGrayScale() const { return FAutoGrayScale; }
    void SetAutoGrayScale(bool value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value);
    Integer GetHotImageIndex() const { return FHotImageIndex; }
    void SetHotImageIndex(Integer value);
    TBitmap* GetHotGlyph() const { return FHotGlyph.get(); }
    void SetHotGlyph(TBitmap* value);
    Integer GetLargeImageIndex() const override { return FLargeImageIndex; }
    void SetLargeImageIndex(Integer value) override;
    bool GetSyncImageIndex() const { return FSyncImageIndex; }
    void SetSyncImageIndex(bool value);
    void SetImageIndex(Integer value) override;
    TdxBarGlyphLayout GetGlyphLayout() const { return FGlyphLayout; }
    void SetGlyphLayout(TdxBarGlyphLayout value);

    bool HasHotImage() const { return FHotImageIndex >= 0; }
    bool HasLargeImage() const { return FLargeImageIndex >= 0; }
    bool CanUseAccel(TdxBarItemLink* link) const override;
    void Loaded() override;
    // Re-lays out every bar window that shows the item.
    virtual void WidthChanged();
    virtual void HotGlyphChanged();
    virtual void LargeGlyphChanged();
    bool IsLargeImageIndexStored() const;

private:
    void SynchronizeImageIndexes();

    bool FAutoGrayScale = true;
    Integer FHeight = 0;
    Integer FHotImageIndex = -1;
    bool FSynchronizing = false;
    std::unique_ptr<TBitmap> FHotGlyph;
    Integer FLargeImageIndex = -1;
    bool FSyncImageIndex = true;
    Integer FWidth = 0;
    bool FImageIndexLoaded = false;
    bool FSyncImageIndexLoaded = false;
    TdxBarGlyphLayout FGlyphLayout = glTop;
};

// A caption with an optional glyph inside an optional frame, clickable only when AllowClick is set.
class TdxBarStatic : public TdxBarItem
{
    DECLARE_CLASS(TdxBarStatic, TdxBarItem)
public:
    explicit TdxBarStatic(TComponent* owner) : TdxBarItem(owner) {}

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool GetAllowClick() const { return FAllowClick; }
    void SetAllowClick(bool value) { FAllowClick = value; }
    TdxBarStaticBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TdxBarStaticBorderStyle value);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value) { SetSize(FHeight, value); }
    Integer GetLeftIndent() const { return FLeftIndent; }
    void SetLeftIndent(Integer value) { SetSize(FLeftIndent, value); }
    Integer GetRightIndent() const { return FRightIndent; }
    void SetRightIndent(Integer value) { SetSize(FRightIndent, value); }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer value) { SetSize(FWidth, value); }

    bool IsClickable() const override { return FAllowClick; }
    // The controls fill their inside with the style's colour.
    bool HasStyleBackground() const override { return true; }
    // A static caption never takes its accelerator.
    bool CanUseAccel(TdxBarItemLink*) const override { return false; }

private:
    void SetSize(Integer& field, Integer value);

    TAlignment FAlignment = taCenter;
    bool FAllowClick = false;
    TdxBarStaticBorderStyle FBorderStyle = sbsNone;
    Integer FHeight = 0;
    Integer FLeftIndent = 0;
    Integer FRightIndent = 0;
    Integer FWidth = 0;
};

// The names of the static border styles in form descriptions.
extern const TEnumInfo kStaticBorderInfo;

// Pixels a static's frame takes on each side.
int StaticBorderWidth(TdxBarStaticBorderStyle style);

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
    // The editor's keys, after the item's events (kinds with a key filter override them).
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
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
    // Slot 1 holds the editor's style.
    int GetStyleKind() const override { return 2; }
    // The font and colours of the editor part (slot 1 of the style data).
    TcxStyle* GetStyleEdit() const { return GetStylesData()->GetStyle(1); }
    void SetStyleEdit(TcxStyle* value) { GetStylesData()->SetStyle(1, value); }
    TdxBarItemStyleValues GetStyleEditValues() const { return GetStyleValuesOf(GetStyleEdit()); }

protected:
    // The kind's own glyph gives way to the stored one: a form that stores none means none.
    void ReadState(TReader& reader) override;

private:
    Integer FWidth = 100;
    bool FGlyphClearedForReading = false;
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

class TCustomdxBarCombo;
// The program's own drop-down window for a combo (0: the combo does not drop down).
using TdxBarGetDropDownWindowEvent = TDelegate<void(TCustomdxBarCombo* sender, HWND& window)>;
// The program's say on whether a key typed in the editor goes to the open drop-down window.
using TdxBarCheckKeyForDropDownWindowEvent =
    TDelegate<void(TCustomdxBarCombo* sender, Word key, TShiftState shift, bool& acceptKey)>;

class TCustomdxBarCombo : public TdxBarEdit
{
    DECLARE_CLASS(TCustomdxBarCombo, TdxBarEdit)
public:
    explicit TCustomdxBarCombo(TComponent* owner) : TdxBarEdit(owner) {}
    bool FShowEditor = true;
    TNotifyEvent OnCloseUp, OnDropDown;
    TdxBarGetDropDownWindowEvent OnGetDropDownWindow;
    TdxBarCheckKeyForDropDownWindowEvent OnCheckKeyForDropDownWindow;
    // Without an editor the text is shown painted and cannot be typed.
    bool IsReadOnlyText() const { return !FShowEditor; }
    // Shows the drop-down window with its top-left corner at a screen point; closes it again.
    // With OnGetDropDownWindow the window it supplies is moved there (kept inside the work area)
    // and shown without activation; without a window the combo does not drop down.
    virtual void DropDown(int x, int y);
    virtual void CloseUp();
    // Whether a key pressed in the editor belongs to the open drop-down window: the kind's answer
    // as OnCheckKeyForDropDownWindow changes it (kinds whose window takes a fixed set of keys
    // answer alone).
    virtual bool CheckKeyForDropDownWindow(Word key, TShiftState shift);
    // The kind's own answer: all keys but Tab, Enter and Esc.
    virtual bool IsKeyForDropDownWindow(Word key, TShiftState shift);
    // The kind's own drop-down window; nil for the base, whose window comes from the event.
    virtual TWinControl* GetDropDownWindow() { return nullptr; }
    // The window that drops down: OnGetDropDownWindow's answer when the handler is set, else the
    // kind's own window (0 without a handle).
    HWND GetDropDownHandle();
    bool GetDroppedDown() const { return FDroppedDown; }
    // The window that shows dropped down now (the supplied one or the kind's own); 0 while closed.
    HWND GetOpenDropDownHandle();

protected:
    // Whether the open drop-down is the window OnGetDropDownWindow supplied; kinds with a window
    // of their own leave theirs alone then.
    bool ShowsSuppliedWindow() const { return FSuppliedWindow != nullptr; }
    bool FDroppedDown = false;

private:
    HWND FSuppliedWindow = nullptr;  // the event's window while it shows
};

// A combo of strings: the program fills Items and reads the chosen index and text.
class TdxBarCustomCombo;
// Owner drawing of a string combo's row on the combo's list canvas (GetListCanvas), and its height.
using TdxBarDrawItemEvent =
    TDelegate<void(TdxBarCustomCombo* sender, Integer index, TRect rect, TOwnerDrawState state)>;
using TdxBarMeasureItemEvent = TDelegate<void(TdxBarCustomCombo* sender, Integer index, Integer& height)>;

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
    // Owner drawing of one string (index -1: the text) on a list or the shown entry, its height
    // (0: the canvas font's) and its width; kinds with pictures beside the strings override them.
    virtual void DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state);
    virtual Integer MeasureItem(TCanvas* canvas, Integer index);
    virtual Integer MeasureItemWidth(TCanvas* canvas, Integer index);
    // Whether the shown entry is owner-drawn (through DrawItem) instead of written as text.
    virtual bool DrawsShownEntry() const { return false; }
    // A row (or, for -1, the text) drawn on a canvas: by OnDrawItem when set (with a focus
    // rectangle for a focused row), else by DrawItem.
    void DoDrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state);
    // A row's height: with OnMeasureItem, ItemHeight when above 0 (else the height of "Qq" on the
    // canvas) as the handler changes it; without, MeasureItem's answer (0: the canvas font's).
    Integer DoMeasureItem(TCanvas* canvas, Integer index);
    // The canvas a row is being drawn on; the drop-down list's canvas otherwise.
    TCanvas* GetListCanvas();
    TdxBarDrawItemEvent OnDrawItem;
    TdxBarMeasureItemEvent OnMeasureItem;

private:
    void ItemsChanged(TObject* sender);
    std::unique_ptr<TdxBarDropDownListBox> FListBox;

    std::unique_ptr<TStringList> FItems;
    TCanvas* FDrawCanvas = nullptr;  // set while a row is drawn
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
