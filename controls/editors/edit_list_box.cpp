/*
 * Shows an editor's choices as a list whose rows are measured and drawn in code. Row height and
 * text widths are cached, and dropped when the font no longer matches the one they were measured
 * in. Clicks, and pointer moves under hot tracking, end in OnSelectItem, through which the owner
 * learns of a selection. The list reaches its editor through the popup window that owns it, and
 * asks the lookup owner for the editing style.
 */
#include "controls/editors/edit_list_box.h"

#include "controls/editors/lookup_data.h"
#include "controls/foundation/popup_window.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/class_registry.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/forms/control_messages.h"
#include "platform/user/window_api.h"

TcxCustomEditListBox::TcxCustomEditListBox(TComponent* owner) : TcxCustomInnerListBox(owner)
{
    SetBorderStyle(bsNone);
    // Rows are measured and drawn here, one text line high in the list's font.
    SetStyle(lbOwnerDrawVariable);
}

bool TcxCustomEditListBox::IsVisible()
{
    // The handle is tested first because GetHandle could create the window just to answer.
    return HandleAllocated() && IsWindowVisible(GetHandle());
}

void TcxCustomEditListBox::SetItemCount(Integer count)
{
    TStrings* items = GetItems();
    if (items->Count() == count)
        return;
    items->BeginUpdate();
    try {
        while (items->Count() < count)
            items->Add("");
        // Rows go from the end, so those kept hold their text: 5 rows cut to 3 lose index 4, then
        // index 3.
        while (items->Count() > count)
            items->Delete(items->Count() - 1);
    } catch (...) {
        // Closes the update before the error travels on; otherwise the list would stay locked.
        items->EndUpdate();
        throw;
    }
    items->EndUpdate();
}

TWinControl* TcxCustomEditListBox::GetEdit()
{
    auto* popup = ClassCast<TcxPopupWindow>(GetOwner());
    // Gives nullptr when the list's owner is no popup window, or the popup serves no window
    // control.
    return popup != nullptr ? ClassCast<TWinControl>(popup->GetOwnerControl()) : nullptr;
}

void TcxCustomEditListBox::GetItemText(Integer index, AnsiString& text)
{
    text = GetItems()->Strings(index);
}

// OnSelectItem is fired even when the index stays the same; MouseMove therefore compares before it
// calls.
void TcxCustomEditListBox::SetItemIndexAndSync(Integer index)
{
    SetItemIndex(index);
    UpdateScrollBars();
    if (OnSelectItem)
        OnSelectItem(this);
}

void TcxCustomEditListBox::ForgetMeasurementsOnFontChange()
{
    if (FMeasuredFont.Matches(GetFont()))
        return;
    FMeasuredFont.Take(GetFont());
    // A negative height means not measured yet; with the texts cleared too, each row is measured
    // again when next asked for.
    FTextRowHeight = -1;
    FMeasuredTexts.clear();
}

Integer TcxCustomEditListBox::TextRowHeight()
{
    ForgetMeasurementsOnFontChange();
    if (FTextRowHeight < 0) {
        GetCanvas()->SetFont(GetFont());
        // A tall letter and one that reaches below the line give a height that serves every row.
        FTextRowHeight = GetCanvas()->TextHeight("Wg");
    }
    return FTextRowHeight;
}

Integer TcxCustomEditListBox::RowTextWidth(Integer index, const AnsiString& text)
{
    ForgetMeasurementsOnFontChange();
    // A negative index has no place in the cache, so its text is measured on each call.
    if (index < 0) {
        GetCanvas()->SetFont(GetFont());
        return GetCanvas()->TextWidth(text);
    }
    // The cache grows only as far as it is asked: index 7 needs 8 entries.
    if (std::size_t(index) >= FMeasuredTexts.size())
        FMeasuredTexts.resize(std::size_t(index) + 1);
    MeasuredText& row = FMeasuredTexts[std::size_t(index)];
    // The text is kept beside its width, so a row whose text has changed is measured anew.
    if (row.Width < 0 || row.Text != text) {
        GetCanvas()->SetFont(GetFont());
        row.Width = GetCanvas()->TextWidth(text);
        row.Text = text;
    }
    return row.Width;
}

Integer TcxCustomEditListBox::GetItemHeight(Integer)
{
    return TextRowHeight();
}

Integer TcxCustomEditListBox::GetHeight(Integer rowCount)
{
    // The -1 means no row in particular; 8 rows of 13 pixels give 104.
    return rowCount * GetItemHeight(-1);
}

Integer TcxCustomEditListBox::GetItemWidth(Integer index)
{
    AnsiString text;
    GetItemText(index, text);
    return RowTextWidth(index, text);
}

void TcxCustomEditListBox::MeasureItem(Integer, Integer& height)
{
    height = GetItemHeight(-1);
}

void TcxCustomEditListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    // A custom drawer that returns true has taken over the row, background included.
    if (DoCustomDrawItem(index, rect, state))
        return;
    TCanvas* canvas = GetCanvas();
    canvas->FillRect(rect);
    // The background is already filled, so a row without an item shows blank.
    if (index < 0 || index >= GetItems()->Count())
        return;
    TRect textRect = rect;
    if (UseRightToLeftAlignment())
        textRect.Right -= 2;
    else
        textRect.Left += 2;
    AnsiString text;
    GetItemText(index, text);
    canvas->GetBrush()->SetStyle(bsClear);
    // Without DT_NOPREFIX an ampersand in the text would be swallowed and the next letter
    // underlined.
    DrawText(canvas->GetHandle(), text.c_str(), int(text.size()), &textRect,
             UINT(DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX)));
}

bool TcxCustomEditListBox::IsOwnerDrawn()
{
    IcxTextEditLookupDataOwner* owner = FLookupOwnerOfEdit(GetEdit());
    if (owner == nullptr)
        return false;
    const TextEditingStyle style = owner->GetEditingStyle();
    return style == TextEditingStyle::FixedList || style == TextEditingStyle::NoText;
}

void TcxCustomEditListBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxCustomInnerListBox::MouseMove(shift, x, y);
    // While the list holds the mouse capture, moves are left to the base class.
    if (GetCapture() == GetHandle() || !FHotTrack)
        return;
    const Integer index = ItemAtPos(TPoint{x, y}, false);
    // Moves inside the selected row are dropped, so OnSelectItem fires once for each row entered.
    if (index >= 0 && index < GetItems()->Count() && index != GetItemIndex())
        SetItemIndexAndSync(index);
}

void TcxCustomEditListBox::Click()
{
    TcxCustomInnerListBox::Click();
    if (OnSelectItem)
        OnSelectItem(this);
}

bool TcxCustomEditListBox::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    if (TcxCustomInnerListBox::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A positive delta means the wheel was turned away from the user, which scrolls up.
    const WPARAM code = wheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (UINT i = 0; i < lines; ++i)
        SendMessage(GetHandle(), WM_VSCROLL, code, 0);
    return true;
}

void TcxCustomEditListBox::WndProc(TMessage& message)
{
    TcxCustomInnerListBox::WndProc(message);
    // A shown list draws its focused look while the keyboard focus stays in the editor.
    if (message.Msg == CM_SHOWINGCHANGED && HandleAllocated())
        CallWindowProc(DefWndProc(), GetHandle(), WM_SETFOCUS, 0, 0);
}

IMPLEMENT_CLASS(TcxCustomEditListBox)
