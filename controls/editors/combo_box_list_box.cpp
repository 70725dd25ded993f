// The owner-drawn lists of the combo box kinds: item texts from the lookup data, heights from
// the settings or the owner's measuring, drawing by the owner's handler, picking by a click.
#include "controls/editors/combo_box_list_box.h"

#include "controls/editors/combo_box.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/classes/class_cast.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>

template <> void ClassDescription<TcxCustomComboBoxListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxListBox)
template <> void ClassDescription<TcxComboBoxListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxComboBoxListBox)

TcxCustomComboBoxListBox::TcxCustomComboBoxListBox(TComponent* owner) : TcxCustomEditListBox(owner)
{
    SetStyle(lbOwnerDrawVariable);
}

TcxCustomComboBox* TcxCustomComboBoxListBox::GetComboBox()
{
    return ClassCast<TcxCustomComboBox>(GetEdit());
}

void TcxCustomComboBoxListBox::GetItemText(Integer index, AnsiString& text)
{
    TcxCustomComboBox* comboBox = GetComboBox();
    TcxCustomTextEditLookupData* lookupData = comboBox != nullptr ? comboBox->GetLookupData() : nullptr;
    if (lookupData == nullptr || index < 0 || index >= lookupData->GetItemCount()) {
        TcxCustomEditListBox::GetItemText(index, text);
        return;
    }
    lookupData->GetItem(index, text);
}

Integer TcxCustomComboBoxListBox::GetHeight(Integer rowCount)
{
    Integer height = 0;
    for (Integer i = 0; i < rowCount; ++i)
        height += GetItemHeight(i);
    return height;
}

void TcxCustomComboBoxListBox::MeasureRows(Integer count, std::vector<Integer>& heights, Integer& widest)
{
    heights.resize(std::size_t(count));
    widest = 0;
    for (Integer i = 0; i < count; ++i) {
        heights[std::size_t(i)] = GetItemHeight(i);
        widest = std::max(widest, GetItemWidth(i));
    }
}

Integer TcxCustomComboBoxListBox::GetItemHeight(Integer index)
{
    return TcxCustomEditListBox::GetItemHeight(index);
}

void TcxCustomComboBoxListBox::CreateParams(TCreateParams& params)
{
    TcxCustomEditListBox::CreateParams(params);
    // An owner-drawn item may depend on the list's width: redraw it whole when that changes.
    if (TcxCustomComboBox* comboBox = GetComboBox(); comboBox != nullptr && comboBox->HasDrawItemHandler())
        params.WindowClass.style |= CS_HREDRAW;
}

bool TcxCustomComboBoxListBox::DoCustomDrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    TcxCustomComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr || !comboBox->HasDrawItemHandler())
        return false;
    comboBox->DoDrawItem(GetCxCanvas(), index, rect, state);
    return true;
}

void TcxCustomComboBoxListBox::MeasureItem(Integer index, Integer& height)
{
    height = GetItemHeight(index);
}

void TcxCustomComboBoxListBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    if (TcxCustomComboBox* comboBox = GetComboBox(); comboBox != nullptr && comboBox->GetIgnoreNextListMouseMove()) {
        comboBox->SetIgnoreNextListMouseMove(false);
        return;
    }
    if (HandleAllocated() && GetCapture() == GetHandle()) {
        const Integer index = ItemAtPos(TPoint{x, y}, /*existsOnly=*/true);
        if (index >= 0 && index != GetItemIndex())
            TcxCustomEditListBox::SetItemIndexAndSync(index);
        return;
    }
    TcxCustomEditListBox::MouseMove(shift, x, y);
}

void TcxCustomComboBoxListBox::PressWithoutFocus(const TPoint& point)
{
    SetCapture(GetHandle());
    const Integer index = ItemAtPos(point, /*existsOnly=*/true);
    if (index >= 0 && index != GetItemIndex())
        TcxCustomEditListBox::SetItemIndexAndSync(index);
}

void TcxCustomComboBoxListBox::WndProc(TMessage& message)
{
    // The list's own press handling would focus it, and an editor that loses the focus closes
    // its popup.
    if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && GetComboBox() != nullptr &&
        HandleAllocated()) {
        PressWithoutFocus(LParamToPoint(message.LParam));
        message.Result = 0;
        return;
    }
    TcxCustomEditListBox::WndProc(message);
}

// ---- TcxComboBoxListBox ------------------------------------------------------------------------

Integer TcxComboBoxListBox::GetItemHeight(Integer index)
{
    TcxCustomComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr)
        return TcxCustomComboBoxListBox::GetItemHeight(index);
    const Integer ownHeight = comboBox->GetActiveComboProperties()->GetItemHeight();
    Integer height = ownHeight > 0 ? ownHeight : TcxCustomComboBoxListBox::GetItemHeight(index);
    if (index >= 0 && comboBox->HasMeasureItemHandler())
        comboBox->DoMeasureItem(index, GetCxCanvas(), height);
    return height;
}

void TcxComboBoxListBox::RecalcItemHeights()
{
    TcxCustomComboBox* comboBox = GetComboBox();
    TcxCustomComboBoxListBox::SetItemHeight(GetItemHeight(-1));
    const TListBoxStyle style =
        comboBox != nullptr && comboBox->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed;
    // In a list of variable rows the list's row height is the first row's: give it back its own.
    if (style == lbOwnerDrawVariable && HandleAllocated() && GetItems()->Count() > 0)
        SendMessage(GetHandle(), LB_SETITEMHEIGHT, 0, GetItemHeight(0));
    if (GetStyle() == style)
        return;
    // A new style makes a new window, which would forget the selection the list opened on.
    const Integer index = GetItemIndex();
    SetStyle(style);
    if (index != -1 && GetItemIndex() != index)
        TcxCustomEditListBox::SetItemIndexAndSync(index);
}

void TcxComboBoxListBox::SetItemIndexAndSync(Integer index)
{
    if (TcxCustomComboBox* comboBox = GetComboBox())
        comboBox->SetIgnoreNextListMouseMove(true);
    TcxCustomComboBoxListBox::SetItemIndexAndSync(index);
}

void TcxComboBoxListBox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomComboBoxListBox::MouseUp(button, shift, x, y);
    if (button != mbLeft)
        return;
    if (GetCapture() == GetHandle())
        ReleaseCapture();
    // Below the last item there is nothing to pick: the list stays open.
    const Integer index = ItemAtPos(TPoint{x, y}, /*existsOnly=*/true);
    TcxCustomComboBox* comboBox = GetComboBox();
    if (index < 0 || comboBox == nullptr)
        return;
    SetItemIndexAndSync(index);
    comboBox->CloseUp(crEnter);
}

void TcxComboBoxListBox::Resize()
{
    TcxCustomComboBoxListBox::Resize();
    TcxCustomComboBox* comboBox = GetComboBox();
    if (comboBox == nullptr || !comboBox->HasPopupWindow() || !HandleAllocated())
        return;
    // The square between the two painted bars is not covered by either of them.
    const TRect corner = GetSizeGripRect();
    if (corner.Width() > 0 && corner.Height() > 0)
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}
