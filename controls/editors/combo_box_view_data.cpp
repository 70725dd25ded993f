// The layout and painting of a combo box: its combo-box look and the text drawn as the current
// item by the owner's OnDrawItem handler in lsFixedList.
#include "controls/editors/combo_box_view_data.h"

#include "controls/editors/combo_box.h"
#include "controls/foundation/canvas.h"
#include "platform/classes/class_cast.h"
#include "platform/rtl/string_list.h"

template <> void ClassDescription<TcxCustomComboBoxViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxViewData)
template <> void ClassDescription<TcxCustomComboBoxViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxViewInfo)

namespace
{

// Null stands both for a cell painted without an editor and for a host that is not a combo box, so
// callers need a single test before taking the editor's path.
TcxCustomComboBox* ComboBoxOf(EditViewHost* host)
{
    return host != nullptr ? ClassCast<TcxCustomComboBox>(host->HostControl()) : nullptr;
}

}  // namespace

// Answers false for any list style but lsFixedList. With an editor the question goes to the combo
// box; without one only the handler in the properties counts.
bool TcxCustomComboBoxViewData::DrawsItemText()
{
    auto* properties = ClassCast<TcxCustomComboBoxProperties>(GetProperties());
    if (properties == nullptr || properties->GetDropDownListStyle() != lsFixedList)
        return false;
    TcxCustomComboBox* comboBox = ComboBoxOf(Edit);
    return comboBox != nullptr ? comboBox->HasDrawItemHandler() : bool(properties->OnDrawItem);
}

// Keeps ItemIndex and CustomDrawing in step: index 0 turns the handler's drawing on and -1 turns
// it off, so a view info used before for an item goes back to plain text.
void TcxCustomComboBoxViewData::SetDrawnItem(TcxCustomEditViewInfo* viewInfo, Integer index)
{
    auto* comboViewInfo = ClassCast<TcxCustomComboBoxViewInfo>(viewInfo);
    if (comboViewInfo == nullptr)
        return;
    comboViewInfo->ItemIndex = index;
    comboViewInfo->TextPart.CustomDrawing = index != -1;
}

void TcxCustomComboBoxViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                          TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomDropDownEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    TcxCustomComboBox* comboBox = ComboBoxOf(Edit);
    // Without an editor this passes -1 even when DrawsItemText is true; the item of a painted cell
    // is found from its value in EditValueToDrawValue.
    SetDrawnItem(viewInfo, comboBox != nullptr && DrawsItemText() ? comboBox->GetItemIndex() : -1);
}

void TcxCustomComboBoxViewData::EditValueToDrawValue(TcxCanvas* canvas, const Variant& value,
                                                     TcxCustomEditViewInfo* viewInfo)
{
    TcxCustomDropDownEditViewData::EditValueToDrawValue(canvas, value, viewInfo);
    Integer index = -1;
    if (DrawsItemText()) {
        AnsiString text;
        EditValueToDisplayText(value, text);
        // The cast needs no test because DrawsItemText is true only for properties of this class.
        // A text that is not among the items gives -1 and is drawn as text.
        index = static_cast<TcxCustomComboBoxProperties*>(GetProperties())->GetItems()->IndexOf(text);
    }
    SetDrawnItem(viewInfo, index);
}

// ---- TcxCustomComboBoxViewInfo -----------------------------------------------------------------

TcxCustomComboBoxViewInfo::TcxCustomComboBoxViewInfo()
{
    OnDrawText = TcxTextEditDrawTextEvent(this, &TcxCustomComboBoxViewInfo::DrawTextHandler);
}

void TcxCustomComboBoxViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    // A source of another view info class has no item to give, so ItemIndex then keeps its value.
    if (auto* comboSource = dynamic_cast<const TcxCustomComboBoxViewInfo*>(&source))
        ItemIndex = comboSource->ItemIndex;
}

void TcxCustomComboBoxViewInfo::DrawTextHandler(TcxCustomTextEditViewInfo*, TcxCanvas* canvas, const TRect& rect)
{
    DrawItemText(canvas, rect);
}

void TcxCustomComboBoxViewInfo::DrawItemText(TcxCanvas* canvas, const TRect& rect)
{
    TOwnerDrawState state{odComboBoxEdit};
    if (Focused)
        state = state + TOwnerDrawState{odSelected, odFocused};
    PrepareCanvasFont(canvas);
    // The colours follow TextSelected, not Focused, so a handler can get odSelected together with
    // the normal colours. They are set before the call so that the handler starts from them.
    canvas->SetBrushColor(TextPart.TextSelected ? clHighlight : BackgroundColor);
    canvas->GetFont()->SetColor(TextPart.TextSelected ? clHighlightText : TextColor);
    if (TcxCustomComboBox* comboBox = ComboBoxOf(Edit)) {
        comboBox->DoDrawItem(canvas, ItemIndex, rect, state);
        return;
    }
    auto* properties = ClassCast<TcxCustomComboBoxProperties>(EditProperties);
    if (properties != nullptr && properties->OnDrawItem)
        properties->OnDrawItem(nullptr, canvas, ItemIndex, rect, state);
}
