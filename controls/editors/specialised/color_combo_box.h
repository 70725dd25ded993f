#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/edit_font_match.h"
#include "controls/editors/specialised/color_combo_properties.h"

#include <vector>

class TColorDialog;

// A colour box: a frame in the background colour, a frame in the frame colour inside it, then
// the fill the style asks for (the background for cxdcClear, the colour hatched over the
// background for cxdcHatched, the colour itself otherwise). An empty rectangle draws nothing.
void DrawColorBox(TCanvas* canvas, TRect rect, TColor frameColor, TcxDefaultColorStyle style, TColor background,
                  TColor color);

// The painting of a colour combo box: the colour box beside (or, without descriptions, instead
// of) the colour's name.
class TcxCustomColorComboBoxViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxCustomColorComboBoxViewInfo, TcxCustomTextEditViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void MoveBy(int dx, int dy) override;
    void PaintOn(TcxCanvas* canvas) override;
    // Beside the frame and buttons, repaints the box and the name where they differ from the old
    // look: nothing when they are drawn as before, the focus rectangle's line when only it comes
    // or goes (the list opening or closing), all of the editor otherwise.
    bool RepaintChanges(TWinControl* control, const TRect& innerRect, const TcxCustomEditViewInfo* old) override;
    bool ComparesOwnContent() const override;

    TRect ColorBoxRect;
    TColor ColorBoxColor = clNone;
    TColor ColorBoxFrameColor = clBtnShadow;
    Integer ColorBoxWidth = 30;
    TcxColorBoxAlign ColorBoxAlign = cbaLeft;
    TColor ColorBoxBackground = clWindow;
    bool ShowDescriptions = true;
    TcxDefaultColorStyle DefaultColorStyle = cxdcColor;
    bool IsColorInList = false;
    // The client area the box and the text share.
    TRect ContentRect;
    // A focused standalone editor without descriptions, or whose box leaves the description no
    // room, shows its focus round the box.
    bool ShowsFocusRect = false;
};

// The layout of a colour combo box: the colour box and the text rectangle, and which colour and
// name stand for the value.
class TcxCustomColorComboBoxViewData : public TcxCustomComboBoxViewData
{
    DECLARE_CLASS(TcxCustomColorComboBoxViewData, TcxCustomComboBoxViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    void DisplayValueToDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo) override;
    void EditValueToDisplayText(const Variant& value, AnsiString& text) override;
    void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                          TSize& minContentSize, const TcxEditSizeProperties& sizeProperties) override;

private:
    TcxCustomColorComboBoxProperties* ColorProperties() const;
    void LayoutColorBox(TcxCustomColorComboBoxViewInfo* info);
    void PutDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo);
};

// The list of a colour combo box: each row a colour box and the colour's name; the recently used
// colours first, the last of them underlined by a double separator.
class TcxCustomColorComboBoxListBox : public TcxComboBoxListBox
{
    DECLARE_CLASS(TcxCustomColorComboBoxListBox, TcxComboBoxListBox)

public:
    using TcxComboBoxListBox::TcxComboBoxListBox;

    // ItemHeight when set, else the standard height but at least 16; the last recently used
    // row is 3 pixels higher for its separator.
    Integer GetItemHeight(Integer index) override;
    void RecalcItemHeights() override;
    // Measured again only when the settings, the colours, the list's font or the row count
    // changed since the last time, or a handler of the editor names or measures the rows.
    void MeasureRows(Integer count, std::vector<Integer>& heights, Integer& widest) override;

protected:
    void CreateWnd() override;
    void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(Integer index, Integer& height) override;
    void WndProc(TMessage& message) override;

private:
    TcxCustomColorComboBoxProperties* ColorProperties();
    static TcxCustomColorComboBoxProperties* ColorPropertiesOf(TcxCustomComboBox* combo);
    Integer RowHeight(Integer index, TcxCustomComboBox* combo, TcxCustomColorComboBoxProperties* properties);
    void KnowWindowHeight(Integer index, Integer height);

    // The row heights the list's window holds, as it was told them (its measuring requests
    // answered, the heights set on it), -1 where unknown; forgotten whenever rows move. The list
    // is prepared on every drop, and asking the window for each row's height costs a message a
    // row.
    std::vector<Integer> FWindowHeights;

    // The rows as last measured and what they were measured from. The list is measured on every
    // drop, and naming every colour costs a text formatted and measured a row.
    struct MeasuredRows
    {
        const TcxCustomColorComboBoxProperties* Properties = nullptr;
        Cardinal ChangeStamp = 0;
        TMeasuredFont Font;
        std::vector<Integer> Heights;
        Integer Widest = 0;
    };
    MeasuredRows FMeasuredRows;
};

// The lookup data of a colour combo box: its items are the colours' names, recently used first.
class TcxColorComboBoxLookupData : public TcxComboBoxLookupData
{
    DECLARE_CLASS(TcxColorComboBoxLookupData, TcxComboBoxLookupData)

public:
    using TcxComboBoxLookupData::TcxComboBoxLookupData;

    TClass GetListBoxClass() override;
    void GetItem(Integer index, AnsiString& text) override;
    Integer GetItemCount() override;
    void SyncListWithText() override;
    // After the recently used colours changed: the index that now shows color.
    Integer LocateAfterMRUChange(TColor color);

protected:
    // The colour box beside each name.
    Integer RowDecorationWidth() override;

private:
    TcxCustomColorComboBoxProperties* ColorProperties() const;
};

// The colour combo box: a fixed list of colours, the recently used ones first; Delete clears the
// colour; the ellipsis button (AllowSelectColor) adds a colour from the colour dialog.
class TcxCustomColorComboBox : public TcxCustomComboBox
{
    DECLARE_CLASS(TcxCustomColorComboBox, TcxCustomComboBox)

public:
    explicit TcxCustomColorComboBox(TComponent* owner);
    ~TcxCustomColorComboBox() override;

    TcxCustomColorComboBoxProperties* GetColorProperties() const;
    TcxCustomColorComboBoxProperties* GetActiveColorProperties();

    // The colour the editor shows.
    TColor GetColorValue() const;
    // Written to a form description only when it differs from DefaultColor.
    bool IsColorValueStored() const;
    void SetColorValue(TColor value);

    void SelectCustomColor();
    void AddColorToMRU(TColor color);
    void ClearColor();

    TObject* GetItemObject() override { return nullptr; }
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;
    void CloseUp(Integer reason) override;
    bool IsChildWindow(HWND window) override;
    // The colour dialog keeps the editor focused while it is open.
    bool IsContainerFocused() override;
    void DoButtonClick(Integer buttonIndex) override;
    void PropertiesChanged(TObject* sender) override;
    // The dialog made by the first ellipsis click, nullptr before.
    TColorDialog* GetColorDialog() const { return FColorDialog; }

protected:
    TcxCustomColorComboBox(TComponent* owner, const TcxCustomEditKind& kind);

    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void InternalGetEditingValue(Variant& value) override;
    bool IsValidChar(char key) override;
    void LookupKeyToEditValue(const Variant& key, Variant& value) override;
    void SynchronizeDisplayValue() override;
    void UpdateDrawValue() override;

private:
    friend struct ClassDescription<TcxCustomColorComboBox>;
    void HookListLoaded();
    // The list was prepared anew: the selection goes, the value is cleared and posted.
    void ResetColorSelection(TObject* sender);
    Variant CurrentItemValue();

    TColorDialog* FColorDialog = nullptr;  // owned by the editor
    bool FDialogShowing = false;
    bool FPropertiesChanging = false;
};

// The published colour combo box.
class TcxColorComboBox : public TcxCustomColorComboBox
{
    DECLARE_CLASS(TcxColorComboBox, TcxCustomColorComboBox)

public:
    explicit TcxColorComboBox(TComponent* owner);
    TcxColorComboBoxProperties* GetProperties() const;
    TcxColorComboBoxProperties* GetActiveProperties();
    void SetProperties(TcxColorComboBoxProperties* value);
};

// Prepares a colour combo box for picking a filter value.
class TcxFilterColorComboBoxHelper : public TcxFilterComboBoxHelper
{
    DECLARE_CLASS(TcxFilterColorComboBoxHelper, TcxFilterComboBoxHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
    TcxFilterOperators GetSupportedFilterOperators(TcxCustomEditProperties* properties, const TcxValueType* valueType,
                                                   bool extendedSet) const override;
};

// Registers the colour combo box kind and its filter helper; the end removes them again.
void InitializeColorComboBoxUnit();
void FinalizeColorComboBoxUnit();
