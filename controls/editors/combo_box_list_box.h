#pragma once

#include "controls/editors/edit_list_box.h"

#include <vector>

class TcxCustomComboBox;

// The owner-drawn list of a combo box: rows of variable height, drawn by the editor's
// OnDrawItem handler when it has one, their texts from the lookup data. A selection set by code
// makes the next mouse move over the list leave the selection alone, so that a list opening
// under the pointer keeps its current item. A press never takes the focus from the editor: the
// list follows the held mouse and a release picks.
class TcxCustomComboBoxListBox : public TcxCustomEditListBox
{
    DECLARE_CLASS(TcxCustomComboBoxListBox, TcxCustomEditListBox)

public:
    explicit TcxCustomComboBoxListBox(TComponent* owner);

    // The combo box whose popup holds the list, when there is one.
    TcxCustomComboBox* GetComboBox();
    void GetItemText(Integer index, AnsiString& text) override;
    // The sum of the first rowCount item heights.
    Integer GetHeight(Integer rowCount) override;
    Integer GetItemHeight(Integer index) override;
    // The heights of the first count rows and the widest of their texts, as the popup is sized.
    virtual void MeasureRows(Integer count, std::vector<Integer>& heights, Integer& widest);

protected:
    void CreateParams(TCreateParams& params) override;
    bool DoCustomDrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void MeasureItem(Integer index, Integer& height) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

private:
    // A press selects the item under it and holds the mouse; the focus stays in the editor.
    void PressWithoutFocus(const TPoint& point);
};

// The list of the combo box: the items' height from ItemHeight or the editor's OnMeasureItem;
// a left-button release on an item picks it and closes the popup.
class TcxComboBoxListBox : public TcxCustomComboBoxListBox
{
    DECLARE_CLASS(TcxComboBoxListBox, TcxCustomComboBoxListBox)

public:
    using TcxCustomComboBoxListBox::TcxCustomComboBoxListBox;

    Integer GetItemHeight(Integer index) override;
    // Sets the list's row height and chooses fixed or variable rows.
    void RecalcItemHeights() override;
    void SetItemIndexAndSync(Integer index) override;

protected:
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void Resize() override;
};
