// The drop-down editor's layout flags, its inner edit and the look its popup follows.
#include "controls/editors/dropdown_edit.h"

#include "controls/editors/edit_view_info.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/control_messages.h"

template <> void ClassDescription<TcxCustomDropDownEditViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDropDownEditViewData)

template <> void ClassDescription<TcxCustomDropDownInnerEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDropDownInnerEdit)

template <> void ClassDescription<TcxCustomDropDownEditData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDropDownEditData)

template <> void ClassDescription<TcxEditPopupControlLookAndFeel>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxEditPopupControlLookAndFeel)

// --- View data -----------------------------------------------------------------------------------

namespace
{

// A null host gives nullptr, so callers test the result before using the editor.
TcxCustomDropDownEdit* DropDownEditOf(EditViewHost* host)
{
    return host != nullptr ? ClassCast<TcxCustomDropDownEdit>(host->HostControl()) : nullptr;
}

}  // namespace

// The inherited pass runs first because the selection flag written afterwards must replace
// whatever that pass left there. Every condition has to hold: a focused fixed-list editor outside
// a host grid loses the flag as soon as PopupOpen becomes true.
void TcxCustomDropDownEditViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                              TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomTextEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    // A fixed-list editor shows its focused text selected, unless a completion or the open popup
    // shows the choice instead.
    TcxCustomDropDownEdit* edit = DropDownEditOf(Edit);
    // The cast is unchecked, so viewInfo must be a text edit view info.
    auto* textViewInfo = static_cast<TcxCustomTextEditViewInfo*>(viewInfo);
    textViewInfo->TextPart.TextSelected =
        edit != nullptr && !IsInplace() && edit->GetEditingStyle() == TextEditingStyle::FixedList &&
        !edit->HasCompletion() && Focused && !edit->IsTransparent() && !PopupOpen;
}

// The index is compared with the properties' visible index, which is 0 unless a properties class
// overrides it.
bool TcxCustomDropDownEditViewData::IsDropDownButton(int index)
{
    auto* properties = static_cast<TcxCustomDropDownEditProperties*>(GetProperties());
    return index == properties->GetDropDownButtonVisibleIndex();
}

// While HotWhileOpen is set the drop-down button refuses a press; the other buttons keep the
// inherited rule.
bool TcxCustomDropDownEditViewData::CanPressButton(TcxCustomEditViewInfo* viewInfo, int index)
{
    if (IsDropDownButton(index) && HotWhileOpen)
        return false;
    return TcxCustomTextEditViewData::CanPressButton(viewInfo, index);
}

// An inherited pressed state wins. Otherwise only the drop-down button can qualify, and only when
// the properties keep it pressed: with that setting at its default of false, an open popup alone
// does not press it.
bool TcxCustomDropDownEditViewData::IsButtonPressed(TcxCustomEditViewInfo* viewInfo, int index)
{
    if (TcxCustomTextEditViewData::IsButtonPressed(viewInfo, index))
        return true;
    auto* properties = static_cast<TcxCustomDropDownEditProperties*>(GetProperties());
    return IsDropDownButton(index) && properties->GetKeepDropDownButtonPressed() && (PopupOpen || HotWhileOpen);
}

// --- Inner edit ------------------------------------------------------------------------------------

void TcxCustomDropDownInnerEdit::WndProc(TMessage& message)
{
    // A nonzero result tells the sender not to show the hint. Returning at once keeps the
    // inherited handler from changing that answer.
    if (message.Msg == CM_HINTSHOW) {
        auto* edit = ClassCast<TcxCustomDropDownEdit>(OwningContainer());
        if (edit != nullptr && edit->HasPopupWindow()) {
            message.Result = 1;
            return;
        }
    }
    TcxCustomInnerTextEdit::WndProc(message);
}

// --- Popup look and feel ---------------------------------------------------------------------------

TcxEditPopupControlLookAndFeel::TcxEditPopupControlLookAndFeel(TcxCustomDropDownEdit* edit)
    : TcxLookAndFeel(edit), FEdit(edit)
{
    // Takes the baseline for Refresh, whose first call would otherwise compare against default
    // values. The getters read through FEdit, so it must already be set here.
    FSeen = {GetOwnKind(), GetOwnNativeStyle(), GetOwnSkinName()};
}

TcxLookAndFeelKind TcxEditPopupControlLookAndFeel::GetOwnKind() const
{
    return FEdit->GetStyle()->GetLookAndFeel()->GetKind();
}

bool TcxEditPopupControlLookAndFeel::GetOwnNativeStyle() const
{
    // An editor without a view info counts as not native, so the first native layout appears to
    // Refresh as a change.
    TcxCustomEditViewInfo* viewInfo = FEdit->GetEditViewInfo();
    return viewInfo != nullptr && viewInfo->NativeStyle;
}

AnsiString TcxEditPopupControlLookAndFeel::GetOwnSkinName() const
{
    return FEdit->GetStyle()->GetLookAndFeel()->GetSkinName();
}

// Compares the editor's present look with the last one seen and announces only the values that
// differ. FSeen is updated before the notice, so a Refresh made from within it finds nothing new
// and does not announce the same change twice.
void TcxEditPopupControlLookAndFeel::Refresh()
{
    const TcxLookAndFeelData now{GetOwnKind(), GetOwnNativeStyle(), GetOwnSkinName()};
    const TcxLookAndFeelValues changed = DifferingValues(FSeen, now);
    FSeen = now;
    if (!changed.Empty())
        MasterChanged(nullptr, changed);
}
