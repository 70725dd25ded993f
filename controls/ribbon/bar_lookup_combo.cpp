/*
 * Implements a combo that chooses a record of a data set by its key and shows the text of a list
 * field, together with its bar control. UpdateFields turns the field names into field objects
 * whenever the data link reports a change, and KeyValueChanged moves the data set to the chosen
 * key and carries its text to the editor. Typing searches the list field and moves the data set's
 * cursor without changing the key value. The key under the cursor is taken over by Enter or Tab,
 * or by OK in the dialog, which borrows the same search code while it is open.
 */
#include "controls/ribbon/bar_lookup_combo.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/bar_lookup_grid.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/data_source.h"
#include "platform/forms/fields.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_edit.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "platform/rtl/numbers.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarLookupLink)

template <> void ClassDescription<TdxBarLookupCombo>::Describe(TClassTables& t)
{
    t.Field("AllowResizing", &TdxBarLookupCombo::FAllowResizing).Default(true);
    t.Field("Color", &TdxBarLookupCombo::FColor).Default(clWindow);
    t.Field("ImmediateDropDown", &TdxBarLookupCombo::FImmediateDropDown).Default(false);
    t.Property("KeyField", &TdxBarLookupCombo::GetKeyField, &TdxBarLookupCombo::SetKeyField);
    t.Property("ListField", &TdxBarLookupCombo::GetListField, &TdxBarLookupCombo::SetListField);
    t.Property("ListFieldIndex", &TdxBarLookupCombo::GetListFieldIndex, &TdxBarLookupCombo::SetListFieldIndex).Default(0);
    t.Property("ListSource", &TdxBarLookupCombo::GetListSource, &TdxBarLookupCombo::SetListSource);
    t.Property("RowCount", &TdxBarLookupCombo::GetRowCount, &TdxBarLookupCombo::SetRowCount);
    t.Field("PopupWidth", &TdxBarLookupCombo::FPopupWidth).Default(0);
    t.Field("OnKeyValueChange", &TdxBarLookupCombo::OnKeyValueChange);
}
IMPLEMENT_CLASS(TdxBarLookupCombo)
IMPLEMENT_CLASS(TdxBarLookupComboControl)

namespace
{
// Variant equality where a comparison that fails counts as unequal.
bool SameValue(const Variant& a, const Variant& b)
{
    // Null and empty count as the same missing value. They equal each other and no real value, and
    // are settled here without a comparison.
    const bool nullA = VarIsNull(a) || VarIsEmpty(a), nullB = VarIsNull(b) || VarIsEmpty(b);
    if (nullA || nullB)
        return nullA && nullB;
    try {
        // Comparing values of unlike types can raise, for instance a text such as "abc" against a
        // number.
        return VarCompareValue(a, b) == vrEqual;
    } catch (const Exception&) {
        return false;
    }
}
} // namespace

void TdxBarLookupLink::ActiveChanged()
{
    if (FOwner != nullptr)
        FOwner->UpdateFields();
}

void TdxBarLookupLink::LayoutChanged()
{
    // A new layout may bring other field objects, so the stored pointers are looked up again.
    ActiveChanged();
}

void TdxBarLookupLink::DataSetChanged()
{
    if (FOwner != nullptr)
        FOwner->DataChanged();
}

// --- Item -------------------------------------------------------------------------------------------

TdxBarLookupCombo::TdxBarLookupCombo(TComponent* owner)
    : TCustomdxBarCombo(owner), FSavedKeyValue(Null()), FDataLink(std::make_unique<TdxBarLookupLink>(this)),
      FGrid(std::make_unique<TdxBarPopupLookupControl>(this)), FKeyValue(Null())
{
}

TdxBarLookupCombo::~TdxBarLookupCombo()
{
    // The grid goes while the rest of the combo is intact. The link then loses its owner before it
    // lets go of its source, because that release can report a change and would otherwise run
    // UpdateFields on an object being destroyed.
    FGrid.reset();
    FDataLink->FOwner = nullptr;
    FDataLink->SetDataSource(nullptr);
}

TDataSource* TdxBarLookupCombo::GetListSource() const
{
    return FDataLink->GetDataSource();
}

void TdxBarLookupCombo::SetListSource(TDataSource* value)
{
    if (TDataSource* old = FDataLink->GetDataSource(); old != nullptr && old != value)
        old->RemoveFreeNotification(this);
    FDataLink->SetDataSource(value);
    // The source may belong to another form or data module, so its removal is only reported on
    // request. Notification then clears the link.
    if (value != nullptr)
        value->FreeNotification(this);
}

void TdxBarLookupCombo::Notification(TComponent* component, TOperation operation)
{
    TCustomdxBarCombo::Notification(component, operation);
    // The null test matters because a combo without a source would otherwise match a null
    // component.
    if (operation == opRemove && component != nullptr && component == FDataLink->GetDataSource())
        SetListSource(nullptr);
}

void TdxBarLookupCombo::SetKeyField(const AnsiString& value)
{
    if (value == FKeyField)
        return;
    FKeyField = value;
    UpdateFields();
}

void TdxBarLookupCombo::SetListField(const AnsiString& value)
{
    if (value == FListField)
        return;
    FListField = value;
    UpdateFields();
}

void TdxBarLookupCombo::SetListFieldIndex(Integer value)
{
    // Negative values are ignored, but an index beyond the fields is kept, as the fields may not
    // be known yet; UpdateFields falls back to the first one until it fits.
    if (value < 0 || value == FListFieldIndex)
        return;
    FListFieldIndex = value;
    UpdateFields();
}

void TdxBarLookupCombo::SetRowCount(Integer value)
{
    // A count below 1 is ignored. An accepted one takes effect the next time the grid drops or the
    // dialog opens.
    if (value >= 1)
        FRowCount = value;
}

void TdxBarLookupCombo::UpdateFields()
{
    // The pointers are cleared first, so a closed data set leaves none to fields that may no
    // longer exist.
    FKeyFieldObject = nullptr;
    FListFieldObject = nullptr;
    FListFields.clear();
    FLookupActive = false;
    if (FDataLink->GetActive()) {
        TDataSet* dataSet = FDataLink->GetDataSet();
        FKeyFieldObject = dataSet->FindField(FKeyField);
        dataSet->GetFieldList(FListFields, FListField);
        // Without a list field the key itself is listed.
        if (FListFields.empty() && FKeyFieldObject != nullptr)
            FListFields.push_back(FKeyFieldObject);
        // With the list "Name;City", index 1 shows City, while index 5 is out of range and shows
        // Name.
        if (!FListFields.empty())
            FListFieldObject = FListFieldIndex < Integer(FListFields.size()) ? FListFields[std::size_t(FListFieldIndex)]
                                                                           : FListFields.front();
        FLookupActive = FListFieldObject != nullptr;
    }
    // A value cannot be matched without a key field, so it is dropped. This also happens when the
    // data set closes, since the fields are then not looked up.
    if (FKeyFieldObject == nullptr)
        FKeyValue = Null();
}

AnsiString TdxBarLookupCombo::CurrentListText() const
{
    return FListFieldObject != nullptr && FDataLink->GetActive() ? FListFieldObject->GetDisplayText() : AnsiString();
}

Variant TdxBarLookupCombo::CurrentKeyValue() const
{
    return FKeyFieldObject != nullptr && FDataLink->GetActive() ? FKeyFieldObject->GetAsVariant() : Null();
}

void TdxBarLookupCombo::DataChanged()
{
    if (!FLookupActive || VarIsNull(FKeyValue) || FKeyFieldObject == nullptr)
        return;
    // The text follows the data only while the cursor is on the chosen record. Moving to another
    // record, as a search does, leaves the shown value alone.
    if (SameValue(FKeyFieldObject->GetAsVariant(), FKeyValue))
        SetText(FListFieldObject->GetDisplayText());
}

bool TdxBarLookupCombo::LocateKey()
{
    // With no key field there is nothing to look for. Returning true keeps KeyValueChanged from
    // moving the cursor to the first record.
    if (FKeyFieldObject == nullptr)
        return true;
    if (VarIsNull(FKeyValue) || !FDataLink->GetActive())
        return false;
    // Moving the cursor raises data notices, and those can reach UpdateFields, which may reset
    // FKeyValue. The search uses a copy, and the copy is put back afterwards.
    const Variant key = FKeyValue;
    bool found = false;
    try {
        found = FDataLink->GetDataSet()->Locate(FKeyField, key, {});
    } catch (const Exception&) {
        found = false;
    }
    FKeyValue = key;
    return found;
}

void TdxBarLookupCombo::KeyValueChanged()
{
    AnsiString text;
    if (FLookupActive) {
        if (!LocateKey())
            FDataLink->GetDataSet()->First();
        text = CurrentListText();
    }
    // The editor gets the text before the event, so a handler already sees it there. The item's
    // own text follows the event and is skipped if the handler freed the combo.
    SetEditorText(text);
    TcxObjectLinkGuard self(this);
    if (OnKeyValueChange)
        OnKeyValueChange(this);
    if (self.Alive())
        SetText(text);
}

void TdxBarLookupCombo::SetKeyValue(const Variant& value)
{
    // The types must agree as well: the text "5" and the number 5 can compare as equal, yet
    // replacing one by the other is a change.
    if (SameValue(value, FKeyValue) && VarType(value) == VarType(FKeyValue))
        return;
    FKeyValue = value;
    KeyValueChanged();
}

HWND TdxBarLookupCombo::EditorHandle() const
{
    // While the dialog is open its edit stands in for the bar's editor. The result is null when no
    // window exists, which callers have to check.
    if (FDialogEdit != nullptr)
        return FDialogEdit->HandleAllocated() ? FDialogEdit->Handle() : nullptr;
    TdxBarWinControl* control = GetEditingControl();
    return control != nullptr ? control->GetEditHandle() : nullptr;
}

AnsiString TdxBarLookupCombo::EditorText() const
{
    if (FDialogEdit != nullptr)
        return FDialogEdit->GetText();
    return GetCurText();
}

void TdxBarLookupCombo::SetEditorText(const AnsiString& text)
{
    if (FDialogEdit != nullptr)
        FDialogEdit->SetText(text);
    else
        SetCurText(text);
}

void TdxBarLookupCombo::SetEditorSelection(int start, int end)
{
    // The positions are those of EM_SETSEL, so 0 and -1 select the whole text.
    if (HWND edit = EditorHandle())
        SendMessage(edit, EM_SETSEL, WPARAM(start), LPARAM(end));
}

void TdxBarLookupCombo::ResetSearch()
{
    FSearchActive = false;
    FSearchText.clear();
}

void TdxBarLookupCombo::ShowCurrentRecord()
{
    // Shows the record under the cursor without making it the value; FKeyValue stays as it is.
    SetEditorText(CurrentListText());
    ResetSearch();
    SetEditorSelection(0, -1);
}

void TdxBarLookupCombo::OpenDropDown()
{
    // The dialog has its grid in view already, so a search there must not drop a second one.
    if (FDroppedDown || FDialogGrid != nullptr)
        return;
    if (auto* control = dynamic_cast<TCustomdxBarComboControl*>(GetEditingControl()))
        control->SetDroppedDown(true);
}

bool TdxBarLookupCombo::CheckKeyForDropDownWindow(Word key, TShiftState)
{
    // Remembers that the user confirmed with Tab or Enter; SetFocused reads the flag when the
    // focus leaves and then takes the record under the cursor.
    if (key == VK_TAB || key == VK_RETURN)
        FChooseOnLeave = true;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    // Left and Right belong to the grid as well, so they do not move the caret in the text.
    case VK_DOWN: return true;
    default: return false;
    }
}

TWinControl* TdxBarLookupCombo::GetDropDownWindow()
{
    return FGrid.get();
}

void TdxBarLookupCombo::KeyDown(Word& key, TShiftState shift)
{
    if (key == VK_ESCAPE)
        ResetSearch();
    TCustomdxBarCombo::KeyDown(key, shift);
}

void TdxBarLookupCombo::KeyPress(char& key)
{
    if (FListFieldObject == nullptr) {
        TCustomdxBarCombo::KeyPress(key);
        return;
    }
    const char typed = key;
    // Clearing the key keeps the edit from inserting the character itself, as the text is set from
    // the record found below.
    key = 0;
    TcxObjectLinkGuard self(this);
    if (typed == '\b') {
        const AnsiString text = EditorText();
        DWORD start = 0, end = 0;
        if (HWND edit = EditorHandle())
            SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Backspace over a fully selected text empties the editor and ends the search.
        if (start == 0 && end == DWORD(text.size())) {
            ResetSearch();
            SetEditorText({});
        } else if (FSearchActive && !FSearchText.empty()) {
            // Otherwise Backspace shortens the search text and leaves the record and the shown
            // text alone. For "Berlin" found by "Ber", the search text becomes "Be" and the
            // selection grows to 2 through 6.
            FSearchText.pop_back();
            SetEditorSelection(int(FSearchText.size()), int(text.size()));
        }
    } else if (static_cast<unsigned char>(typed) >= 32 && !FSearching) {
        // The flag blocks a nested key while this one is handled. It also tells DropDown to leave
        // the cursor on the match instead of going back to the saved key.
        FSearching = true;
        // The first character after a reset starts a new search text, whatever the editor showed
        // before.
        FSearchText = FSearchActive ? FSearchText + typed : AnsiString(1, typed);
        FSearchActive = true;
        bool found = false;
        try {
            found = FDataLink->GetActive() &&
                    FDataLink->GetDataSet()->Locate(FListFieldObject->GetFieldName(), FSearchText,
                                                    {loCaseInsensitive, loPartialKey});
        } catch (const Exception&) {
            found = false;
        }
        if (found) {
            const AnsiString text = CurrentListText();
            SetEditorText(text);
            // The part not typed is selected: "be" finds "Berlin" and selects 2 through 6, so the
            // user sees how far the search has come.
            SetEditorSelection(int(FSearchText.size()), int(text.size()));
        } else {
            // A character without a match is taken back: "Berx" returns to "Ber" and the editor
            // keeps its text. If it was the first one, the search ends and the editor is emptied.
            // Either way the list opens to show what there is.
            if (FSearchText.size() > 1) {
                FSearchText.pop_back();
            } else {
                ResetSearch();
                SetEditorText({});
            }
            OpenDropDown();
        }
        if (self.Alive() && FImmediateDropDown)
            OpenDropDown();
        // The flag is released only after the list has opened, because DropDown reads it. Opening
        // can run handlers that free the combo, hence the guard.
        if (self.Alive())
            FSearching = false;
    }
    if (self.Alive())
        TCustomdxBarCombo::KeyPress(key);
}

// The grid looks like the editor it drops from: its font and the painter's editor colours; an own
// Color other than clWindow wins over the background.
void TdxBarLookupCombo::ApplyEditStyle(TCustomdxBarComboControl* control, TdxBarPopupLookupControl* grid)
{
    TColor text = clWindowText, back = clWindow;
    if (TdxBarPainter* painter = control->GetPainter())
        painter->GetEditColors(control, text, back);
    if (HFONT font = control->GetEditFont())
        grid->GetFont()->SetHandle(font);
    else if (TCustomdxBarControl* bar = control->GetBarControl())
        grid->GetFont()->Assign(bar->GetFont());
    // The colour is set after the font, because assigning a font would replace it.
    grid->GetFont()->SetColor(text);
    grid->Color = FColor != clWindow ? FColor : back;
}

void TdxBarLookupCombo::DropDown(int x, int y)
{
    if (FDroppedDown)
        return;
    // The program's own window replaces the kind's.
    if (OnGetDropDownWindow) {
        TCustomdxBarCombo::DropDown(x, y);
        return;
    }
    // Each drop starts without a pending choice, so a Tab or Enter from an earlier one has no
    // effect.
    FChooseOnLeave = false;
    TCustomdxBarComboControl* control = nullptr;
    // An item can have a control on several bars. The one already marked as dropped is the one
    // being opened, and it supplies the position, colours and font.
    for (Integer i = 0; i < GetLinkCount() && control == nullptr; ++i) {
        auto* candidate = dynamic_cast<TCustomdxBarComboControl*>(GetLinkControl(GetLink(i)));
        if (candidate != nullptr && candidate->GetDroppedDown())
            control = candidate;
    }
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (bar == nullptr || !bar->HandleAllocated())
        return;
    TdxBarPopupLookupControl* grid = FGrid.get();
    grid->IsPopup = true;
    grid->SetParentWindow(bar->Handle());
    const TRect editRect = control->GetEditWindowRect();
    // The middle of the editor in screen coordinates: an editor from 4 to 24 gives 14 before the
    // conversion.
    POINT centre{0, (editRect.Top + editRect.Bottom) / 2};
    ClientToScreen(bar->Handle(), &centre);
    grid->EditorCentreY = centre.Y;
    ApplyEditStyle(control, grid);
    grid->SetListField(FListField.empty() ? FKeyField : FListField);
    grid->SetListFieldIndex(FListFieldIndex);
    grid->SetListSource(GetListSource());
    grid->SetRowCount(FRowCount);
    grid->HandleNeeded();
    if (grid->GetDataLink()->GetActive()) {
        grid->RefreshRows();
        // Outside a search the cursor returns to the saved key, so the grid opens where it was
        // left. During a search it has to stay on the match.
        if (!FSearching && !VarIsNull(FSavedKeyValue) && FKeyFieldObject != nullptr) {
            try {
                FDataLink->GetDataSet()->Locate(FKeyField, FSavedKeyValue, {});
            } catch (const Exception&) {
                // A saved key that cannot be found leaves the cursor where it is.
            }
        }
    }
    // The grid is at least as wide as the item without its caption area. An item of 150 with a
    // caption area of 40 gives 110, while a remembered width of 200 wins over that.
    const int width = std::max<int>(FPopupWidth, control->GetItemRect().Width() - control->GetCaptionAreaWidth());
    const int height = grid->GetHeight();
    const TRect r = control->DropDownBounds(x, y, {width, height});
    // The window is shown without being activated, so the focus stays in the editor and typing
    // goes on.
    SetWindowPos(grid->Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The rows are read again because the cursor may have moved and the window now has its final
    // size.
    grid->RefreshRows();
    TCustomdxBarCombo::DropDown(x, y);
}

void TdxBarLookupCombo::CloseUp()
{
    if (!FDroppedDown)
        return;
    // With a window supplied by the program the grid was not used, so its size and state must not
    // be copied back.
    if (ShowsSuppliedWindow()) {
        TCustomdxBarCombo::CloseUp();
        return;
    }
    FGrid->StopTracking();
    // The grid's present size is kept for the next drop and for the dialog.
    FRowCount = FGrid->GetRowCount();
    FPopupWidth = FGrid->GetWidth();
    ResetSearch();
    // The key is read from the cursor while the fields are still at hand, and DropDown searches
    // for it next time.
    FSavedKeyValue = CurrentKeyValue();
    TCustomdxBarCombo::CloseUp();
    if (FGrid->HandleAllocated())
        ShowWindow(FGrid->Handle(), SW_HIDE);
    // The grid object is kept for the next drop but gives up its source, so it no longer follows
    // the data while hidden, and its parent, as the bar's window may not last until then.
    FGrid->SetListSource(nullptr);
    FGrid->SetParentWindow(nullptr);
}

void TdxBarLookupCombo::Click()
{
    TCustomdxBarCombo::Click();
    // The dialog would change the value, so a read-only combo does not open it.
    if (!OnClick && !FReadOnly)
        ShowSelectDialog();
}

TdxBarLookupCombo::DialogLayout TdxBarLookupCombo::CalcDialogLayout(int editHeight, int gridWidth, int gridHeight)
{
    // An edit height of 24 gives buttons of 81 x 25 and a gap f of 6. With a grid width of 200,
    // the edit spans 6 to 206, OK starts at 212, and the client width is 200 + 81 + 18 = 299.
    const int h = editHeight, bh = MulDiv(h, 43, 42), bw = MulDiv(bh, 13, 4), f = h / 4;
    DialogLayout l;
    l.Edit = {f, f, f + gridWidth, f + h};
    l.Grid = {f, l.Edit.Bottom + f, f + gridWidth, l.Edit.Bottom + f + gridHeight};
    l.OkButton = {l.Grid.Right + f, f, l.Grid.Right + f + bw, f + bh};
    l.CancelButton = {l.OkButton.Left, l.OkButton.Bottom + f, l.OkButton.Right, l.OkButton.Bottom + f + bh};
    l.ClientWidth = gridWidth + bw + 3 * f;
    // The client is as tall as the taller column: edit and grid on the left, or the two buttons on
    // the right. With the numbers above and a grid height of 100 that is 142 against 68.
    l.ClientHeight = std::max(3 * f + h + gridHeight, 3 * f + 2 * bh);
    return l;
}

TdxBarLookupCombo::DialogLayout TdxBarLookupCombo::RelayoutDialog(int editHeight, int clientWidth, int clientHeight)
{
    // The reverse of CalcDialogLayout: buttons keep their size at the right edge, and edit and
    // grid take what is left. The factors must match there, or the controls would jump on the
    // first resize. At edit height 24 a client width of 399 leaves 399 - 81 - 18 = 300 for the
    // edit.
    const int h = editHeight, bh = MulDiv(h, 43, 42), bw = MulDiv(bh, 13, 4), f = h / 4;
    DialogLayout l;
    const int width = clientWidth - bw - 3 * f;
    l.Edit = {f, f, f + width, f + h};
    l.Grid = {f, l.Edit.Bottom + f, f + width, clientHeight - f};
    l.OkButton = {clientWidth - f - bw, f, clientWidth - f, f + bh};
    l.CancelButton = {l.OkButton.Left, l.OkButton.Bottom + f, l.OkButton.Right, l.OkButton.Bottom + f + bh};
    l.ClientWidth = clientWidth;
    l.ClientHeight = clientHeight;
    return l;
}

bool TdxBarLookupCombo::ShowSelectDialog()
{
    auto form = std::make_unique<TCustomForm>(nullptr);
    form->SetCaption("Select value");
    if (TdxBarManager* manager = GetBarManager())
        form->GetFont()->Assign(manager->GetFont());
    if (FAllowResizing) {
        form->SetBorderStyle(bsSizeable);
        form->SetBorderIcons({});
    } else {
        form->SetBorderStyle(bsDialog);
    }
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    // The dialog has a grid of its own, as FGrid is kept for the drop-down. It is declared after
    // the form, so it is destroyed before its parent even when an exception leaves the method.
    auto grid = std::make_unique<TdxBarPopupLookupControl>(this);
    grid->SetParent(form.get());
    grid->Color = clWindow;
    grid->GetFont()->Assign(form->GetFont());
    grid->SetListField(FListField.empty() ? FKeyField : FListField);
    grid->SetListFieldIndex(FListFieldIndex);
    grid->SetListSource(GetListSource());
    grid->SetVisible(true);
    auto* ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto* cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    TCustomForm* dialog = form.get();
    TdxBarPopupLookupControl* dialogGrid = grid.get();
    grid->OnRowDblClick = TNotifyEvent([dialog](TObject*) { dialog->SetModalResult(mrOk); });
    // Typing runs through the combo's own search, which writes to this edit once FDialogEdit is
    // set.
    edit->OnKeyPress = TKeyPressEvent([this](TObject*, char& key) { KeyPress(key); });
    edit->OnKeyDown = TKeyEvent([this, dialogGrid](TObject*, Word& key, TShiftState shift) {
        // Navigation keys move the grid while the focus stays in the edit. They are cleared so
        // that the caret does not move as well.
        if (CheckKeyForDropDownWindow(key, shift)) {
            dialogGrid->KeyDownHandler(key, shift);
            key = 0;
        }
    });

    const int editHeight = edit->GetHeight();
    const int gridWidth = FPopupWidth > 0 ? FPopupWidth : edit->GetWidth();
    const DialogLayout l = CalcDialogLayout(editHeight, gridWidth, grid->RowHeight() * FRowCount + 4);
    edit->SetBoundsRect(l.Edit);
    grid->SetBoundsRect(l.Grid);
    ok->SetBoundsRect(l.OkButton);
    cancel->SetBoundsRect(l.CancelButton);
    form->SetClientWidth(l.ClientWidth);
    form->SetClientHeight(l.ClientHeight);
    // The handler is attached after the first sizing, so the client size calls above do not run
    // it.
    form->OnResize = TNotifyEvent([=](TObject*) {
        const DialogLayout r = RelayoutDialog(editHeight, dialog->GetClientWidth(), dialog->GetClientHeight());
        edit->SetBoundsRect(r.Edit);
        dialogGrid->SetBoundsRect(r.Grid);
        ok->SetBoundsRect(r.OkButton);
        cancel->SetBoundsRect(r.CancelButton);
    });
    form->SetPosition(poScreenCenter);
    form->SetActiveControl(edit);

    // Until these are cleared, editor text and selection go to the dialog's edit. They must not
    // outlive the form, or the next search would write to a freed control.
    FDialogEdit = edit;
    FDialogGrid = dialogGrid;
    edit->SetText(GetText());
    // Puts the cursor on the present key, so the grid opens at the current value.
    LocateKey();
    const bool accepted = form->ShowModal() == mrOk;
    if (accepted && FLookupActive) {
        // The key is set directly instead of through SetKeyValue, so the text is refreshed and the
        // event raised even when the same record is chosen again.
        FKeyValue = CurrentKeyValue();
        KeyValueChanged();
    }
    FRowCount = grid->GetRowCount();
    FPopupWidth = grid->GetWidth();
    FDialogEdit = nullptr;
    FDialogGrid = nullptr;
    ResetSearch();
    // The grid is freed while the form, its parent, still exists.
    grid.reset();
    return accepted;
}

// --- Control ------------------------------------------------------------------------------------------

TdxBarLookupCombo* TdxBarLookupComboControl::GetLookupCombo() const
{
    return dynamic_cast<TdxBarLookupCombo*>(GetItem());
}

void TdxBarLookupComboControl::SetFocused(bool value)
{
    TdxBarLookupCombo* combo = GetLookupCombo();
    if (combo == nullptr || value == FFocused) {
        TCustomdxBarComboControl::SetFocused(value);
        return;
    }
    // The text is read before the inherited call, since the editor may be gone once the focus has
    // left.
    const AnsiString text = value ? AnsiString() : EditText();
    if (value)
        combo->ResetSearch();
    TcxObjectLinkGuard self(this);
    TCustomdxBarComboControl::SetFocused(value);
    if (!self.Alive())
        return;
    if (value)
        combo->SaveKeyValue();
    if (!combo->FLookupActive || !combo->FChooseOnLeave)
        return;
    if (value) {
        combo->LocateKey();
    } else {
        // The flag is cleared first, so a change handler that moves the focus does not make the
        // choice a second time.
        combo->FChooseOnLeave = false;
        // An emptied editor means no value and gives Null; otherwise the record under the cursor
        // becomes the value.
        combo->SetKeyValue(!text.empty() && combo->FKeyFieldObject != nullptr ? combo->CurrentKeyValue() : Null());
    }
}

void TdxBarLookupComboControl::EditWndProc(TMessage& message)
{
    TdxBarLookupCombo* combo = GetLookupCombo();
    if (combo != nullptr && message.Msg == WM_KEYDOWN && (message.WParam == VK_RETURN || message.WParam == VK_TAB) &&
        combo->FKeyFieldObject != nullptr) {
        // Enter and Tab take the record under the cursor before the inherited handling, which may
        // move the focus or close the list. The change event can free this control, and then the
        // message goes no further.
        TcxObjectLinkGuard self(this);
        combo->FKeyValue = combo->CurrentKeyValue();
        combo->KeyValueChanged();
        if (!self.Alive())
            return;
    }
    TCustomdxBarComboControl::EditWndProc(message);
}
