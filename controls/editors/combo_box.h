#pragma once

#include "controls/editors/combo_box_list_box.h"
#include "controls/editors/combo_box_lookup_data.h"
#include "controls/editors/combo_box_popup_window.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/combo_box_view_data.h"
#include "controls/editors/dropdown_edit.h"

// The inner edit of a combo box: its left-button release is no click of the editor.
class TcxCustomComboBoxInnerEdit : public TcxCustomDropDownInnerEdit
{
    DECLARE_CLASS(TcxCustomComboBoxInnerEdit, TcxCustomDropDownInnerEdit)

public:
    using TcxCustomDropDownInnerEdit::TcxCustomDropDownInnerEdit;

protected:
    void WndProc(TMessage& message) override;
};

// The drop-down editor whose popup lists its items: typed text completed from them, restricted to
// them or picked from them only (the list style), stepped through by keys, the wheel and, with
// Revertable, a double click; the items drawn and measured by the owner's handlers.
class TcxCustomComboBox : public TcxCustomDropDownEdit
{
    DECLARE_CLASS(TcxCustomComboBox, TcxCustomDropDownEdit)

public:
    explicit TcxCustomComboBox(TComponent* owner);

    TcxCustomComboBoxProperties* GetComboProperties() const;
    TcxCustomComboBoxProperties* GetActiveComboProperties();
    TcxComboBoxLookupData* GetComboLookupData() const;

    // OnDrawItem of the own settings, then of the active ones a repository item supplies.
    void DoDrawItem(TcxCanvas* canvas, Integer index, const TRect& rect, TOwnerDrawState state);
    void DoMeasureItem(Integer index, TcxCanvas* canvas, Integer& height);
    bool HasDrawItemHandler();
    bool HasMeasureItemHandler();

    // The next mouse move over the list does not move its selection.
    bool GetIgnoreNextListMouseMove() const { return FIgnoreNextListMouseMove; }
    void SetIgnoreNextListMouseMove(bool value) { FIgnoreNextListMouseMove = value; }

    void Activate(TcxCustomEditData*& editData) override;
    void PopupWindowShowed(TObject* sender) override;
    void PositionPopupContent(const TRect& clientRect) override;

protected:
    TcxCustomComboBox(TComponent* owner, const TcxCustomEditKind& kind);

    bool CanDropDown() override;
    void DataChange(TObject* sender) override;
    void GetPopupWindowClientPreferredSize(TSize& size) override;
    void SetupPopupWindow() override;
    void DblClick() override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    TRect InnerEditPlacement() override;
    void WndProc(TMessage& message) override;

private:
    friend struct ClassDescription<TcxCustomComboBox>;
    // Drags from the edit into the open list: a move over the list presses its button there.
    void TrackMouseIntoList(Integer x, Integer y);
    bool IsOpenRequestWaiting();

    bool FIgnoreNextListMouseMove = false;
};

// The published combo box.
class TcxComboBox : public TcxCustomComboBox
{
    DECLARE_CLASS(TcxComboBox, TcxCustomComboBox)

public:
    explicit TcxComboBox(TComponent* owner);
    TcxComboBoxProperties* GetProperties() const;
    TcxComboBoxProperties* GetActiveProperties();
    void SetProperties(TcxComboBoxProperties* value);
};

// Prepares a combo box for typing a filter value.
class TcxFilterComboBoxHelper : public TcxFilterDropDownEditHelper
{
    DECLARE_CLASS(TcxFilterComboBoxHelper, TcxFilterDropDownEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeProperties(TcxCustomEditProperties* properties, TcxCustomEditProperties* sourceProperties,
                              bool keepButtons) const override;
};

// Registers the combo box kind and its filter helper; the end removes them again.
void InitializeComboBoxUnit();
void FinalizeComboBoxUnit();
