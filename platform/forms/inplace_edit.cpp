/*
 * Lets the user edit a grid cell's text in a small edit window laid over the cell. UpdateEdit is
 * the central step: it decides whether the editor may show, creates it on first use, loads the
 * current cell's text and moves the window into place. Typing travels back through EN_CHANGE,
 * WMCommand and UpdateText to SetEditText. FEditCell names the cell whose text the editor holds,
 * with {-1, -1} for none, and FUpdatingEditor marks text set by the program, which must not be
 * written back as typing.
 */
#include "platform/forms/grids.h"

#include "platform/user/edit_control.h"
#include "platform/user/messages.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

// --- TInplaceEdit -----------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* owner) : TWinControl(owner)
{
    FParentCtl3D = false;
    FCtl3D = false;
    FTabStop = false;
    FVisible = false;
    FControlStyle.Include(csCaptureMouse);
}

void TInplaceEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, kEditClassName);
    // Multi-line so that the text rectangle can be set inside the cell; the grid takes Enter.
    params.Style |= ES_MULTILINE | ES_AUTOHSCROLL | WS_CLIPCHILDREN;
    // The editor fills the cell, so it has no frame of its own, and without a tab stop the Tab
    // order does not stop at it.
    params.Style &= ~(WS_BORDER | WS_TABSTOP);
    params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TInplaceEdit::SetMaxLength(Integer value)
{
    // The value is kept even without a window, but EM_LIMITTEXT is sent just to an existing one.
    // For that message 0 means the control's own maximum, not an empty field.
    FMaxLength = value;
    if (HandleAllocated())
        SendMessage(GetHandle(), EM_LIMITTEXT, WPARAM(value), 0);
}

void TInplaceEdit::SelectAll()
{
    if (HandleAllocated())
        SendMessage(GetHandle(), EM_SETSEL, 0, LPARAM(-1));
}

void TInplaceEdit::Deselect()
{
    // Both ends land behind the last character, which leaves an empty selection with the caret at
    // the end of the text.
    if (HandleAllocated())
        SendMessage(GetHandle(), EM_SETSEL, 0x7FFFFFFF, LPARAM(-1));
}

bool TInplaceEdit::GetModified()
{
    return HandleAllocated() && SendMessage(GetHandle(), EM_GETMODIFY, 0, 0) != 0;
}

void TInplaceEdit::UpdateContents()
{
    if (FGrid == nullptr)
        return;
    // The limit goes to the window, so the window must exist before it.
    if (FGrid->HandleAllocated())
        HandleNeeded();
    SetMaxLength(FGrid->GetEditLimit());
    SetText(FGrid->GetEditText(FGrid->GetCol(), FGrid->GetRow()));
    // Loaded text counts as unmodified, so GetModified reports changes made after this point.
    if (HandleAllocated())
        SendMessage(GetHandle(), EM_SETMODIFY, 0, 0);
}

void TInplaceEdit::BoundsChanged()
{
    if (!HandleAllocated())
        return;
    // Leaves two pixels free at the left and right: a cell 80 wide and 20 high gives the text
    // rectangle 2, 0, 78, 20. EM_SETRECTNP works on multi-line edits and does not repaint, which
    // is why Move invalidates afterwards.
    TRect text{2, 0, GetWidth() - 2, GetHeight()};
    SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
}

void TInplaceEdit::UpdateLoc(const TRect& rect)
{
    // The bounds come first because BoundsChanged derives the text rectangle from the new width
    // and height.
    SetBoundsRect(rect);
    BoundsChanged();
}

void TInplaceEdit::Move(const TRect& rect)
{
    UpdateLoc(rect);
    if (!FShown) {
        FShown = true;
        SetVisible(true);
    }
    Invalidate();
}

void TInplaceEdit::Hide()
{
    if (!FShown)
        return;
    FShown = false;
    SetVisible(false);
}

// Sorts keys between the grid and the edit window. A key passed to the grid is then set to 0, so
// the inherited handler is skipped and the edit does not act on it too.
void TInplaceEdit::KeyDown(Word& key, TShiftState shift)
{
    auto toGrid = [&] {
        if (FGrid != nullptr)
            FGrid->KeyDown(key, shift);
        key = 0;
    };
    // At the edge of its text an always-shown editor lets the arrow keys move between cells.
    auto atEdge = [&](bool leftward) {
        if (!HandleAllocated() || FGrid == nullptr || !FGrid->GetOptions().Contains(goAlwaysShowEditor))
            return false;
        const LRESULT sel = SendMessage(GetHandle(), EM_GETSEL, 0, 0);
        const Integer start = LOWORD(sel);
        const Integer end = HIWORD(sel);
        // With a selection the arrow first has to collapse it, so that is not an edge. For "abc"
        // with the caret at 3, start and end are both 3 and equal the text length, so Right goes
        // to the grid; at 2 it stays in the text.
        if (start != end)
            return false;
        return leftward ? start == 0 : end == GetTextLen();
    };
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE:
        toGrid();
        break;
    case VK_LEFT:
    case VK_HOME:
        if (shift.Contains(ssCtrl) || atEdge(true))
            toGrid();
        break;
    case VK_RIGHT:
    case VK_END:
        if (shift.Contains(ssCtrl) || atEdge(false))
            toGrid();
        break;
    case VK_TAB:
        if (!shift.Contains(ssAlt))
            toGrid();
        break;
    case VK_DELETE:
        // Delete produces no character and so never reaches KeyPress; the question whether the
        // cell may be modified has to be asked here.
        if (FGrid != nullptr && !FGrid->CanEditModify())
            key = 0;
        break;
    default:
        break;
    }
    if (key != 0)
        TWinControl::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(char& key)
{
    if (FGrid == nullptr) {
        TWinControl::KeyPress(key);
        return;
    }
    if (key == '\r' || key == '\t' || key == 27) {
        // Enter closes the editor, Tab and Escape were handled as keys already.
        if (key == '\r')
            FGrid->KeyPress(key);
        key = 0;
        return;
    }
    const bool printable = static_cast<unsigned char>(key) >= 32;
    // Control characters such as Backspace (8) skip the character check but still need
    // CanEditModify. A refused key is zeroed and answered with a beep.
    if ((printable && !FGrid->CanEditAcceptKey(key)) || !FGrid->CanEditModify()) {
        key = 0;
        MessageBeep(0);
        return;
    }
    TWinControl::KeyPress(key);
}

void TInplaceEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TInplaceEdit::WndProc(TMessage& message)
{
    // While the grid loads text itself, EN_CHANGE does not count as an edit and OnChange stays
    // silent; the message then takes the inherited path.
    if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == EN_CHANGE && FGrid != nullptr &&
        !FGrid->FUpdatingEditor) {
        Change();
        return;
    }
    if (message.Msg == WM_GETDLGCODE) {
        // Asks dialog-style key handling to leave the arrows and characters to the editor. Tab is
        // claimed just with goTabs; otherwise it keeps moving the focus between controls.
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (FGrid != nullptr && FGrid->GetOptions().Contains(goTabs))
            message.Result |= DLGC_WANTTAB;
        return;
    }
    TWinControl::WndProc(message);
}

IMPLEMENT_CLASS(TInplaceEdit)

// --- The grid's editor hooks ------------------------------------------------------------------

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TCustomGrid::CanEditShow()
{
    // Row selection rules editing out, and so does design time. Without goAlwaysShowEditor the
    // grid must also be the active control.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
           !ComponentState().Contains(csDesigning) && HandleAllocated() &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomGrid::SetEditorMode(bool value)
{
    if (value)
        ShowEditor();
    else
        HideEditor();
}

void TCustomGrid::ShowEditor()
{
    // The mode is set before UpdateEdit because CanEditShow tests it. The editor can still stay
    // hidden, so callers check IsShown afterwards.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor()
{
    FEditorMode = false;
    if (FInplaceEdit == nullptr || !FInplaceEdit->IsShown())
        return;
    // The text must be stored before Hide, since UpdateText does nothing for a hidden editor.
    UpdateText();
    // Read before hiding, because hiding can take the focus away from the window. The grid takes
    // the focus back just when the editor had it.
    const bool hadFocus = FInplaceEdit->HandleAllocated() && ::GetFocus() == FInplaceEdit->GetHandle();
    FInplaceEdit->Hide();
    FEditCell = TGridCoord{-1, -1};
    if (hadFocus && HandleAllocated())
        ::SetFocus(GetHandle());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::ShowEditorChar(char ch)
{
    ShowEditor();
    if (FInplaceEdit == nullptr || !FInplaceEdit->IsShown())
        return;
    // The typed character replaces the cell's text, as it would in a selected edit field.
    FInplaceEdit->SelectAll();
    // The cast through unsigned char keeps characters above 127 from being sign-extended: 0xE9
    // arrives as 233 and not as a huge value.
    SendMessage(FInplaceEdit->GetHandle(), WM_CHAR, WPARAM(static_cast<unsigned char>(ch)), 0);
}

void TCustomGrid::UpdateEdit()
{
    if (!CanEditShow()) {
        // FEditorMode is left alone here, so the editor comes back at a later UpdateEdit once the
        // conditions hold again.
        if (FInplaceEdit != nullptr && FInplaceEdit->IsShown()) {
            UpdateText();
            FInplaceEdit->Hide();
            FEditCell = TGridCoord{-1, -1};
        }
        return;
    }
    if (FInplaceEdit == nullptr) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->FGrid = this;
        // Makes the grid hear of the editor's destruction, so that Notification can clear the
        // pointer.
        FInplaceEdit->FreeNotification(this);
        FInplaceEdit->SetParent(this);
    }
    const TRect rect = CellRect(FCurrent.X, FCurrent.Y);
    // An empty rectangle means the cell has no visible area to put the editor on. The text is
    // stored and the editor hidden; clearing FEditCell forces a fresh load when the cell has an
    // area again.
    if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) {
        UpdateText();
        FInplaceEdit->Hide();
        FEditCell = TGridCoord{-1, -1};
        return;
    }
    // Text is loaded just when the editor moves to another cell. For the same cell it is merely
    // repositioned, which keeps the caret and selection.
    if (!(FEditCell == FCurrent)) {
        // Setting the text can raise EN_CHANGE while FEditCell still names the previous cell.
        // Without the flag, UpdateText would write the new cell's text into the old one. It is
        // reset on an exception too, or later typing would no longer be stored.
        FUpdatingEditor = true;
        try {
            FInplaceEdit->UpdateContents();
        } catch (...) {
            FUpdatingEditor = false;
            throw;
        }
        FUpdatingEditor = false;
        FEditCell = FCurrent;
        // Kept for CancelEdit, which puts this text back.
        FEditOriginal = FInplaceEdit->GetText();
        FInplaceEdit->Move(rect);
        FInplaceEdit->SelectAll();
    } else {
        FInplaceEdit->Move(rect);
    }
    if (IsActiveControl() && ::GetFocus() != FInplaceEdit->GetHandle())
        ::SetFocus(FInplaceEdit->GetHandle());
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

void TCustomGrid::UpdateText()
{
    if (FInplaceEdit == nullptr || !FInplaceEdit->IsShown() || FEditCell.X < 0 || FUpdatingEditor)
        return;
    // Writes to FEditCell and not to FCurrent, which may already have moved on when UpdateEdit
    // calls this.
    SetEditText(FEditCell.X, FEditCell.Y, FInplaceEdit->GetText());
}

void TCustomGrid::CancelEdit()
{
    if (FInplaceEdit == nullptr || !FInplaceEdit->IsShown() || FEditCell.X < 0)
        return;
    // The text went to the cell as it was typed, so the cell gets its old text back too.
    FUpdatingEditor = true;
    try {
        // The editor's text is restored before the cell's, because HideEditor below stores the
        // editor's text once more. With the typed text still in it, the cancel would be undone.
        FInplaceEdit->SetText(FEditOriginal);
    } catch (...) {
        FUpdatingEditor = false;
        throw;
    }
    FUpdatingEditor = false;
    SetEditText(FEditCell.X, FEditCell.Y, FEditOriginal);
    if (!FOptions.Contains(goAlwaysShowEditor))
        HideEditor();
}

void TCustomGrid::InvalidateEditor()
{
    // Forgetting the cell makes UpdateEdit reload the text even if the current cell is the same.
    // What the editor held is not written back, as UpdateText ignores a negative column.
    FEditCell = TGridCoord{-1, -1};
    UpdateEdit();
}

void TCustomGrid::WMCommand(TWMCommand& message)
{
    if (FInplaceEdit != nullptr && FInplaceEdit->HandleAllocated() && message.Ctl == FInplaceEdit->GetHandle() &&
        message.NotifyCode == EN_CHANGE)
        UpdateText();
    TCustomControl::WMCommand(message);
}

void TCustomGrid::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == FInplaceEdit) {
        // The next UpdateEdit that may show an editor creates a new one, and the cleared FEditCell
        // makes it load the cell's text.
        FInplaceEdit = nullptr;
        FEditCell = TGridCoord{-1, -1};
    }
}
