// The adapter through which a text editor reaches its inner text edit.

#include "controls/editors/inner_text_edit.h"

#include "platform/classes/class_registry.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"

// FEdit is dereferenced without a null test, so the edit must be non-null and alive for each call
// made through here.
TcxCustomInnerTextEditHelper::TcxCustomInnerTextEditHelper(TcxCustomInnerTextEdit* edit)
    : TcxInterfacedPersistent(nullptr), FEdit(edit)
{
}

// An iid that none of the adapter's three interfaces answers goes to the base class, whose result
// is returned unchanged.
HRESULT TcxCustomInnerTextEditHelper::QueryInterface(const TGUID& iid, void** object)
{
    if (QueryInterfaces<IcxInnerTextEdit, IcxCustomInnerEdit, IcxContainerInnerControl>(this, iid, object) == S_OK)
        return S_OK;
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

TWinControl* TcxCustomInnerTextEditHelper::InnerControlObject()
{
    return FEdit;
}

TcxContainer* TcxCustomInnerTextEditHelper::OwningContainer()
{
    return FEdit->OwningContainer();
}

LRESULT TcxCustomInnerTextEditHelper::CallDefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message can change the window's text while GetEditValue answers from the known text, so
    // that text is dropped first; otherwise a stale value could be returned.
    FEdit->ForgetKnownText();
    return CallWindowProc(FEdit->DefWndProc(), FEdit->GetHandle(), message, wParam, lParam);
}

Variant TcxCustomInnerTextEditHelper::GetEditValue()
{
    return Variant(FEdit->KnownText());
}

TNotifyEvent TcxCustomInnerTextEditHelper::GetChangeHandler()
{
    return FEdit->OnChange;
}

bool TcxCustomInnerTextEditHelper::GetReadOnly()
{
    return FEdit->GetReadOnly();
}

void TcxCustomInnerTextEditHelper::LockPlacement(bool lock)
{
    FEdit->LockBounds(lock);
}

void TcxCustomInnerTextEditHelper::SetFocus()
{
    // The editor decides itself whether entering selects the text.
    const bool autoSelect = FEdit->GetAutoSelect();
    // Off only during the focus change. The old value goes back on both ways out: the catch
    // restores it before rethrowing, the last line does so after success.
    FEdit->SetAutoSelect(false);
    try {
        FEdit->SetFocus();
    } catch (...) {
        FEdit->SetAutoSelect(autoSelect);
        throw;
    }
    FEdit->SetAutoSelect(autoSelect);
}

void TcxCustomInnerTextEditHelper::SetEditValue(const Variant& value)
{
    const AnsiString text = value.AsString();
    // Must be worked out before SetText, since afterwards the two texts would match. At design
    // time, replacing "a" by "b" calls Change; setting "a" again still runs SetText but skips
    // Change.
    const bool notifyDesigner = FEdit->ComponentState().Contains(csDesigning) && FEdit->GetText() != text;
    FEdit->SetText(text);
    if (notifyDesigner)
        FEdit->Change();
}

void TcxCustomInnerTextEditHelper::SetParent(TWinControl* parent)
{
    FEdit->SetParent(parent);
}

void TcxCustomInnerTextEditHelper::SetChangeHandler(TNotifyEvent handler)
{
    FEdit->OnChange = handler;
}

void TcxCustomInnerTextEditHelper::SetReadOnly(bool value)
{
    FEdit->SetReadOnly(value);
}

void TcxCustomInnerTextEditHelper::ClearSelection()
{
    FEdit->ClearSelection();
}

void TcxCustomInnerTextEditHelper::CopyToClipboard()
{
    FEdit->CopyToClipboard();
}

TAlignment TcxCustomInnerTextEditHelper::GetAlignment()
{
    return FEdit->GetAlignment();
}

bool TcxCustomInnerTextEditHelper::GetAutoSelect()
{
    return FEdit->GetAutoSelect();
}

TEditCharCase TcxCustomInnerTextEditHelper::GetCharCase()
{
    return FEdit->GetCharCase();
}

TcxEditEchoMode TcxCustomInnerTextEditHelper::GetEchoMode()
{
    return FEdit->GetEchoMode();
}

bool TcxCustomInnerTextEditHelper::GetHideSelection()
{
    return FEdit->GetHideSelection();
}

char TcxCustomInnerTextEditHelper::GetImeTrailByte()
{
    // The byte is handed out only in IME state 2; in any other state the caller gets '\0',
    // whatever the edit holds.
    return FEdit->GetImeState() == 2 ? FEdit->GetImeByte() : '\0';
}

TImeMode TcxCustomInnerTextEditHelper::GetImeMode()
{
    return FEdit->GetImeMode();
}

AnsiString TcxCustomInnerTextEditHelper::GetImeName()
{
    return FEdit->GetImeName();
}

bool TcxCustomInnerTextEditHelper::GetKeyConsumed()
{
    return FEdit->GetKeyConsumed();
}

Integer TcxCustomInnerTextEditHelper::GetMaxLength()
{
    return FEdit->GetMaxLength();
}

bool TcxCustomInnerTextEditHelper::GetOEMConvert()
{
    return FEdit->GetOEMConvert();
}

TNotifyEvent TcxCustomInnerTextEditHelper::GetSelectionChangeHandler()
{
    return FEdit->OnSelChange;
}

char TcxCustomInnerTextEditHelper::GetPasswordChar()
{
    return FEdit->GetEditPasswordChar();
}

Integer TcxCustomInnerTextEditHelper::GetSelLength()
{
    // While the IME state is above 0 the answer comes from the cached field, not from the edit.
    // SetSelLength, Select and CacheSelection write that field, so a length set in this state
    // reads back unchanged.
    return FEdit->GetImeState() > 0 ? FCachedSelLength : FEdit->GetSelLength();
}

Integer TcxCustomInnerTextEditHelper::GetSelStart()
{
    return FEdit->GetImeState() > 0 ? FCachedSelStart : FEdit->GetSelStart();
}

AnsiString TcxCustomInnerTextEditHelper::GetSelText()
{
    return FEdit->GetSelText();
}

void TcxCustomInnerTextEditHelper::SelectAll()
{
    // Without a window handle the request is dropped, not kept for later.
    if (FEdit->HandleAllocated())
        FEdit->SelectAll();
}

void TcxCustomInnerTextEditHelper::SetAlignment(TAlignment value)
{
    // A host that wants left alignment while editing overrides whatever was asked for: taCenter is
    // then stored as taLeftJustify. The host is asked at each call, and without a host the value
    // is stored as given.
    IcxInnerTextEditHost* host = FEdit->GetHost();
    if (host != nullptr && host->UseLeftAlignmentOnEditing())
        value = taLeftJustify;
    FEdit->SetStoredAlignment(value);
}

void TcxCustomInnerTextEditHelper::SetAutoSelect(bool value)
{
    FEdit->SetAutoSelect(value);
}

void TcxCustomInnerTextEditHelper::SetCharCase(TEditCharCase value)
{
    FEdit->SetCharCase(value);
}

void TcxCustomInnerTextEditHelper::SetEchoMode(TcxEditEchoMode value)
{
    FEdit->SetEchoMode(value);
}

void TcxCustomInnerTextEditHelper::SetHideSelection(bool value)
{
    FEdit->SetHideSelection(value);
}

void TcxCustomInnerTextEditHelper::SetKeyConsumed(bool value)
{
    FEdit->SetKeyConsumed(value);
}

void TcxCustomInnerTextEditHelper::SetImeMode(TImeMode value)
{
    FEdit->SetImeMode(value);
}

void TcxCustomInnerTextEditHelper::SetImeName(const AnsiString& value)
{
    FEdit->SetImeName(value);
}

void TcxCustomInnerTextEditHelper::SetMaxLength(Integer value)
{
    FEdit->SetMaxLength(value);
}

void TcxCustomInnerTextEditHelper::SetOEMConvert(bool value)
{
    FEdit->SetOEMConvert(value);
}

void TcxCustomInnerTextEditHelper::SetSelectionChangeHandler(TNotifyEvent handler)
{
    FEdit->OnSelChange = handler;
}

void TcxCustomInnerTextEditHelper::SetPasswordChar(char value)
{
    FEdit->SetEditPasswordChar(value);
}

void TcxCustomInnerTextEditHelper::SetSelLength(Integer value)
{
    // The handle test comes before the IME test, so without a window even the cached length stays
    // as it was.
    if (!FEdit->HandleAllocated())
        return;
    if (FEdit->GetImeState() > 0)
        FCachedSelLength = value;
    else
        FEdit->SetSelLength(value);
}

void TcxCustomInnerTextEditHelper::SetSelStart(Integer value)
{
    if (!FEdit->HandleAllocated())
        return;
    // As with the length, the start is only remembered during IME input, and the edit's real
    // selection isn't touched.
    if (FEdit->GetImeState() > 0)
        FCachedSelStart = value;
    else
        FEdit->SetSelStart(value);
}

// One selection message instead of a start and a length (which reads the start back and sets the
// selection again): each setting moves and redraws the caret.
void TcxCustomInnerTextEditHelper::Select(Integer start, Integer length)
{
    if (!FEdit->HandleAllocated())
        return;
    // Both halves are cached together and no message is sent, so the selection in the window stays
    // put while the IME state is above 0.
    if (FEdit->GetImeState() > 0) {
        CacheSelection(start, length);
        return;
    }
    // EM_SETSEL takes a start and an end, not a length: start 3 with length 4 is sent as 3 and 7,
    // which selects the characters at 3 to 6.
    SendMessage(FEdit->GetHandle(), EM_SETSEL, WPARAM(start), LPARAM(start + length));
    // EM_SETSEL doesn't scroll by itself, so this second message is needed to bring the caret into
    // view.
    SendMessage(FEdit->GetHandle(), EM_SCROLLCARET, 0, 0);
}

void TcxCustomInnerTextEditHelper::SetSelText(const AnsiString& value)
{
    FEdit->SetSelText(value);
}

// Stores both values without looking at the handle or the IME state. GetSelStart and GetSelLength
// return them only while that state is above 0; otherwise they have no effect on the answers.
void TcxCustomInnerTextEditHelper::CacheSelection(Integer start, Integer length)
{
    FCachedSelStart = start;
    FCachedSelLength = length;
}

IMPLEMENT_CLASS(TcxCustomInnerTextEditHelper)
