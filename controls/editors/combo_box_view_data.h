#pragma once

#include "controls/editors/dropdown_edit.h"
#include "controls/editors/text_edit_view_data.h"

// The layout of a combo box: the combo-box look and, in lsFixedList with an OnDrawItem handler,
// the item whose drawing stands for the text.
class TcxCustomComboBoxViewData : public TcxCustomDropDownEditViewData
{
    DECLARE_CLASS(TcxCustomComboBoxViewData, TcxCustomDropDownEditViewData)

public:
    bool HasComboBoxLook() override { return true; }
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;

private:
    // Whether the text is an item drawn by the handler.
    bool DrawsItemText();
    void SetDrawnItem(TcxCustomEditViewInfo* viewInfo, Integer index);
};

// The painting of a combo box; the text drawn by the editor's OnDrawItem handler when the view
// data chose an item for it.
class TcxCustomComboBoxViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxCustomComboBoxViewInfo, TcxCustomTextEditViewInfo)

public:
    TcxCustomComboBoxViewInfo();
    void Assign(const TcxContainerViewInfo& source) override;

    virtual void DrawItemText(TcxCanvas* canvas, const TRect& rect);

    // -1: the text is drawn as text.
    Integer ItemIndex = -1;

private:
    void DrawTextHandler(TcxCustomTextEditViewInfo* sender, TcxCanvas* canvas, const TRect& rect);
};
