// The text editor's selection and clipboard: replacing the selection under the maximum length,
// casing and lookup rules, cutting, copying and pasting.
#include "controls/editors/text_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"

#include <algorithm>
#include <cstring>

namespace
{

// Answers false and leaves text as it was when the clipboard holds no text or cannot be opened or
// read.
bool ReadClipboardText(HWND owner, AnsiString& text)
{
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner))
        return false;
    bool read = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
        const std::size_t size = GlobalSize(block);
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The block may be larger than its text, so copying stops at the first null, and at
            // the block's size if there is none. The copy is made before CloseClipboard because
            // the handle belongs to the clipboard: it is unlocked here but not freed.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock(block);
            read = true;
        }
    }
    CloseClipboard();
    return read;
}

}  // namespace

// A list editor without a completion shows no selection, and one without editing has none.
bool TcxCustomTextEdit::HasVisibleSelection()
{
    const TextEditingStyle style = GetEditingStyle();
    return GetInnerTextEdit() != nullptr && style != TextEditingStyle::NoText &&
           (style != TextEditingStyle::FixedList || FHasCompletion);
}

Integer TcxCustomTextEdit::GetSelStart()
{
    // Hidden selections read as 0, which also makes ClearSelection and CutToClipboard return at
    // once for them.
    return HasVisibleSelection() ? GetInnerTextEdit()->GetSelStart() : 0;
}

Integer TcxCustomTextEdit::GetSelLength()
{
    return HasVisibleSelection() ? GetInnerTextEdit()->GetSelLength() : 0;
}

void TcxCustomTextEdit::SetSelStart(Integer value)
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner != nullptr && GetEditingStyle() != TextEditingStyle::NoText)
        inner->SetSelStart(value);
}

void TcxCustomTextEdit::SetSelLength(Integer value)
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner != nullptr && GetEditingStyle() != TextEditingStyle::NoText)
        inner->SetSelLength(value);
}

void TcxCustomTextEdit::SelectText(Integer start, Integer length)
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner != nullptr && GetEditingStyle() != TextEditingStyle::NoText)
        inner->Select(start, length);
}

AnsiString TcxCustomTextEdit::GetSelText()
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    // Reads the inner edit directly, without the HasVisibleSelection test that GetSelStart and
    // GetSelLength apply.
    return inner != nullptr ? inner->GetSelText() : AnsiString();
}

void TcxCustomTextEdit::SelectAll()
{
    if (IcxInnerTextEdit* inner = GetInnerTextEdit())
        inner->SelectAll();
}

// The whole text of a list editor is replaced; otherwise the selection is. Under a maximum length
// only as much of the inserted text is taken as there is room for: the text already there stays.
bool TcxCustomTextEdit::CanInsertSelText(AnsiString text, AnsiString& newText, Integer& newCaret)
{
    // Anything behind an embedded null is dropped first, so that it counts neither towards the
    // maximum length nor in the new caret position.
    if (const std::size_t end = text.find('\0'); end != AnsiString::npos)
        text.resize(end);
    const TextEditingStyle style = GetEditingStyle();
    if (IsUserEdit() && style == TextEditingStyle::NoText)
        return false;
    if (style == TextEditingStyle::FixedList || style == TextEditingStyle::NoText)
        SelectAll();
    const AnsiString current = GetText();
    // Start and length are clamped to the current text, as substr throws for a start beyond the
    // end.
    const std::size_t selStart = std::min<std::size_t>(std::size_t(std::max<Integer>(GetSelStart(), 0)), current.size());
    const std::size_t selLength =
        std::min<std::size_t>(std::size_t(std::max<Integer>(GetSelLength(), 0)), current.size() - selStart);
    const AnsiString before = current.substr(0, selStart);
    const AnsiString after = current.substr(selStart + selLength);
    const Integer maxLength = GetActiveTextProperties()->GetMaxLength();
    // The limit binds only user edits of free text. With a maximum of 10 and 3 of 8 characters
    // selected, 5 are kept and there is room for 5, so of 7 inserted characters the first 5 are
    // taken. Without room the insertion is refused, but an empty text still passes, so that
    // cutting works in a text that is already full.
    if (IsUserEdit() && style == TextEditingStyle::FreeText && maxLength > 0) {
        const std::size_t kept = before.size() + after.size();
        const std::size_t room = std::size_t(maxLength) > kept ? std::size_t(maxLength) - kept : 0;
        if (room == 0 && !text.empty())
            return false;
        text.resize(std::min(text.size(), room));
    }
    newText = style == TextEditingStyle::FixedList ? text : before + text + after;
    newCaret = Integer(style == TextEditingStyle::FixedList ? text.size() : before.size() + text.size());
    Variant value(newText);
    // The check takes value by reference and may change its casing, which is why newText is read
    // back from it at the end.
    if (!GetActiveTextProperties()->IsDisplayValueValid(value, InternalFocused()))
        return false;
    // Asked last, so that a text refused by the length or lookup rules never gets as far as
    // DoEditing.
    if (IsUserEdit() && !DoEditing())
        return false;
    newText = VarToStr(value);
    return true;
}

void TcxCustomTextEdit::ReplaceSelection(const AnsiString& newText, Integer newCaret)
{
    // The text goes in before the caret, because newCaret is a position in the new text.
    InternalSetDisplayValue(Variant(newText));
    SetSelStart(newCaret);
    SetSelLength(0);
}

void TcxCustomTextEdit::SetSelText(const AnsiString& text)
{
    const bool wasUserEdit = IsUserEdit();
    // Inserting counts as a user edit only while the editor has the focus. Otherwise
    // CanInsertSelText skips the maximum length, the refusal for editors without editing, and
    // DoEditing.
    SetUserEdit(InternalFocused());
    TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
    AnsiString newText;
    Integer newCaret = 0;
    if (CanInsertSelText(text, newText, newCaret))
        ReplaceSelection(newText, newCaret);
}

void TcxCustomTextEdit::ClearSelection()
{
    if (GetSelLength() == 0)
        return;
    const bool wasUserEdit = IsUserEdit();
    SetUserEdit(InternalFocused());
    TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
    const AnsiString text = GetText();
    const auto start = std::size_t(GetSelStart());
    // With "abcdef", start 2 and length 3 this gives "ab" + "f". The min keeps the second substr
    // within the text.
    const AnsiString rest = text.substr(0, start) + text.substr(std::min(text.size(), start + std::size_t(GetSelLength())));
    // The caret moves only when the shortened text was accepted; a refusal leaves the selection
    // alone.
    if (TrySetDisplayText(rest))
        SelectText(Integer(start), 0);
}

void TcxCustomTextEdit::CopyToClipboard()
{
    const TextEditingStyle style = GetEditingStyle();
    if (style == TextEditingStyle::FixedList || style == TextEditingStyle::NoText)
        SelectAll();
    // A length above 0 implies an inner edit, so the pointer needs no test of its own.
    if (GetSelLength() > 0)
        GetInnerTextEdit()->CopyToClipboard();
}

void TcxCustomTextEdit::CutToClipboard()
{
    if (GetSelLength() == 0)
        return;
    const bool wasUserEdit = IsUserEdit();
    // Unlike SetSelText, a cut is a user edit with or without the focus, so DoEditing is always
    // asked before the text changes.
    SetUserEdit(true);
    TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
    AnsiString newText;
    Integer newCaret = 0;
    // Tried as an insertion of nothing before the clipboard is touched: a refused cut leaves both
    // the clipboard and the text unchanged. For a fixed list this also selects the whole text, so
    // all of it is copied and the new text is empty.
    if (!CanInsertSelText(AnsiString(), newText, newCaret))
        return;
    // The copy has to come before the replacement, which removes the selected text from the inner
    // edit.
    GetInnerTextEdit()->CopyToClipboard();
    ReplaceSelection(newText, newCaret);
}

void TcxCustomTextEdit::PasteFromClipboard()
{
    AnsiString text;
    // Without a window the clipboard is opened with no owner. The pasted text then takes the same
    // path as SetSelText, with its length, casing and lookup rules.
    if (ReadClipboardText(HandleAllocated() ? GetHandle() : nullptr, text))
        SetSelText(text);
}
