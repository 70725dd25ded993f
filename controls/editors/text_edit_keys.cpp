// The text editor's keys and wheel: incremental completion from the lookup items while typing,
// stepping through the items, the clipboard shortcuts and the list editors' key rules.
#include "controls/editors/text_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_list_box.h"
#include "platform/rtl/string_list.h"
#include "platform/user/virtual_keys.h"

namespace
{

// Turns typed characters, navigation keys and wheel turns into moves through the lookup items. A
// typed character passes from DoEditKeyPress to a backspace or printable handler, which builds a
// search text and lets CompleteFromLookup show the match with its untyped tail selected.
// Navigation keys and the wheel end in StepLookupItem, which also reports the change and may post
// it. The paths share FHasCompletion, which decides whether the next key extends, shortens or
// drops a completion. A handler that consumes a key sets it to zero, so callers must test the key
// again after each call.
constexpr char kBackspace = '\b';
constexpr char kCtrlV = 22;
constexpr char kCtrlX = 24;

bool IsNavigationKey(Word key)
{
    return key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME || key == VK_UP || key == VK_DOWN;
}

TcxLookupStep StepForKey(Word key, TShiftState shift)
{
    switch (key) {
    case VK_PRIOR:
        // Ctrl widens a page step to the whole list: Page Up gives PageUp, Ctrl+Page Up gives
        // First.
        return shift.Contains(ssCtrl) ? TcxLookupStep::First : TcxLookupStep::PageUp;
    case VK_NEXT:
        return shift.Contains(ssCtrl) ? TcxLookupStep::Last : TcxLookupStep::PageDown;
    case VK_END:
        return TcxLookupStep::Last;
    case VK_HOME:
        return TcxLookupStep::First;
    case VK_UP:
        return TcxLookupStep::Previous;
    // Stands for Down alone, because the caller lets only keys accepted by IsNavigationKey
    // through.
    default:
        return TcxLookupStep::Next;
    }
}

}  // namespace

// --- IcxTextEditLookupDataOwner ------------------------------------------------------------

TStrings* TcxCustomTextEdit::GetLookupItems()
{
    return GetActiveTextProperties()->GetLookupItems();
}

TextEditingStyle TcxCustomTextEdit::GetEditingStyle()
{
    return GetActiveTextProperties()->GetEditingStyle();
}

bool TcxCustomTextEdit::GetMRUMode()
{
    return GetActiveTextProperties()->GetMRUMode();
}

Integer TcxCustomTextEdit::GetLookupListRowCount()
{
    return GetActiveTextProperties()->GetLookupListRowCount();
}

bool TcxCustomTextEdit::GetImmediateUpdateText()
{
    return GetActiveTextProperties()->GetImmediateUpdateText();
}

// --- Lookup items --------------------------------------------------------------------------

Integer TcxCustomTextEdit::GetItemIndex()
{
    return FLookupData ? LookupKeyToItemIndex(FLookupData->GetCurrentKey()) : -1;
}

Integer TcxCustomTextEdit::LookupKeyToItemIndex(const Variant& key)
{
    // Lookup keys are item positions here; a null or empty key means no current item and becomes
    // -1.
    return VarIsNull(key) || VarIsEmpty(key) ? -1 : Integer(key.AsInteger());
}

TObject* TcxCustomTextEdit::GetItemObject()
{
    const Integer index = GetItemIndex();
    return index == -1 ? nullptr : GetLookupItems()->Objects(index);
}

void TcxCustomTextEdit::SetItemIndex(Integer index)
{
    if (!FLookupData)
        return;
    const Integer previous = GetItemIndex();
    {
        // The click stays locked while the key changes, and the inner scope ends before the
        // comparison, so Click below runs unlocked.
        LockClick(true);
        TcxEditScopeExit unlock([this] { LockClick(false); });
        FLookupData->SetCurrentKey(ItemIndexToLookupKey(index));
    }
    // Compares the index actually reached, not the one asked for, so a request that changes
    // nothing neither clears the modified state nor clicks.
    if (GetItemIndex() != previous) {
        SetModified(false);
        Click();
    }
}

// Needs FLookupData to be present; callers must have checked it.
void TcxCustomTextEdit::LookupKeyToEditValue(const Variant& key, Variant& value)
{
    PrepareEditValue(Variant(FLookupData->GetDisplayText(key)), value, false);
}

void TcxCustomTextEdit::HandleLookupSelection(TObject*)
{
    Variant value;
    LookupKeyToEditValue(FLookupData->GetCurrentKey(), value);
    const Variant previous = GetEditValue();
    // Edit permission is asked only when the text would change; choosing the item already shown
    // goes on without it.
    if (VarToStr(value) != VarToStr(previous) && !DoEditing())
        return;
    SaveModifiedState();
    {
        // Restores the modified state even if setting the value raises. The user's change is then
        // marked separately below, and only if the text really differs.
        TcxEditScopeExit restore([this] { RestoreModifiedState(); });
        InternalSetEditValueChecked(value);
    }
    if (VarToStr(GetEditValue()) != VarToStr(previous))
        SetModifiedAfterEnter(true);
    SelectAll();
    RefreshForMousePosition();
}

void TcxCustomTextEdit::RefreshLookupSelection()
{
    if (FLookupData)
        SetCompletionState(false);
}

void TcxCustomTextEdit::SetCompletionState(bool value)
{
    // Without a window there is nothing to repaint, so the state is left alone; an equal value
    // also skips the two refreshes.
    if (!HandleAllocated() || FHasCompletion == value)
        return;
    FHasCompletion = value;
    RefreshAtCursor();
    UpdateDrawValue();
}

bool TcxCustomTextEdit::IncrementalSearchApplies()
{
    if (!FLookupData)
        return false;
    // Both list styles search regardless of the property; free text searches only when incremental
    // search is on, and the remaining style does not search.
    const TextEditingStyle style = GetEditingStyle();
    return style == TextEditingStyle::ListText || style == TextEditingStyle::FixedList ||
           (style == TextEditingStyle::FreeText && GetActiveTextProperties()->GetIncrementalSearch());
}

bool TcxCustomTextEdit::CompleteFromLookup(AnsiString& text)
{
    AnsiString rest;
    // Locate supplies the part of the item beyond the search text. For "Lo" matching "London",
    // rest is "ndon", the editor shows "London" and characters 2 to 5 are selected, so the next
    // key replaces them.
    const bool found = FLookupData->Locate(text, rest, false);
    FHasCompletion = found;
    // An empty search never counts as a completion, even if an item was found. A fixed list keeps
    // its shown text instead of being blanked.
    if (text.empty()) {
        if (GetEditingStyle() != TextEditingStyle::FixedList)
            InternalSetDisplayValue(Variant(AnsiString()));
        FHasCompletion = false;
    }
    if (found) {
        AnsiString shown = text + rest;
        ApplyCharCase(shown, GetActiveTextProperties()->GetCharCase());
        GetDataBinding()->WriteDisplayText(Variant(shown));
        SelectText(Integer(text.size()), Integer(rest.size()));
    }
    UpdateDrawValue();
    return found;
}

bool TcxCustomTextEdit::StepLookupItem(TcxLookupStep direction, bool cycle)
{
    const Variant previousKey = FLookupData->GetCurrentKey();
    LockChangeEvents(true);
    // The previous flag is kept rather than assumed false, so a nested step does not end the outer
    // one's navigation state.
    const bool wasNavigating = std::exchange(FLookupNavigating, true);
    // Runs on every way out, including the early return for an unchanged item, so the event lock
    // stays balanced.
    TcxEditScopeExit restore([this, wasNavigating] {
        FLookupNavigating = wasNavigating;
        LockChangeEvents(false, true);
    });
    {
        LockClick(true);
        TcxEditScopeExit unlock([this] { LockClick(false); });
        FLookupData->StepCurrentItem(direction, cycle);
    }
    // At either end of the list without cycling the index may stay the same; then nothing is
    // marked modified or posted.
    if (LookupKeyToItemIndex(FLookupData->GetCurrentKey()) == LookupKeyToItemIndex(previousKey))
        return false;
    UserModified();
    // Immediate posting needs all three conditions, and validation comes last so it is not run
    // when posting is ruled out.
    if (CanPostEditValue() && GetActiveProperties()->GetImmediatePost() && ValidateEdit(true))
        PostEditValue();
    return true;
}

// --- Keys --------------------------------------------------------------------------------

void TcxCustomTextEdit::DoEditKeyPress(char& key)
{
    if (!HandleEditKeyPress(key))
        return;
    if (key == kCtrlV || key == kCtrlX) {
        // The shortcuts go through the editor's own insertion rules, not the EDIT control's.
        key == kCtrlV ? PasteFromClipboard() : CutToClipboard();
        // A zeroed character keeps the EDIT control from carrying out the same shortcut a second
        // time.
        key = 0;
        return;
    }
    // Cleared for each ordinary key; the search handlers set it again just before they look up an
    // item.
    FLookupSyncSuppressed = false;
    if (IncrementalSearchApplies())
        HandleLookupKeyPress(key);
}

void TcxCustomTextEdit::HandleLookupKeyPress(char& key)
{
    const bool wasUserEdit = IsUserEdit();
    SetUserEdit(true);
    LockClick(true);
    const Integer previousIndex = GetItemIndex();
    // Undoes the locks in a fixed order: the click is released first, and UserModified runs while
    // the edit still counts as the user's.
    TcxEditScopeExit restore([this, wasUserEdit, previousIndex] {
        LockClick(false);
        if (GetItemIndex() != previousIndex)
            UserModified();
        SetUserEdit(wasUserEdit);
    });
    const TextEditingStyle style = GetEditingStyle();
    if (key == kBackspace) {
        if (HandleBackspace(style))
            key = 0;
    } else if (Byte(key) >= 32) {
        // The Byte cast in the test above matters where char is signed: characters from 128 up
        // would otherwise be negative and be taken for control characters.
        if (HandlePrintableChar(key, style))
            key = 0;
    }
}

bool TcxCustomTextEdit::HandleBackspace(TextEditingStyle style)
{
    const AnsiString text = GetText();
    // List text may not hold an arbitrary shortened string, so the part after the caret is treated
    // as a completion and the branch below searches again with a shorter prefix.
    if (style == TextEditingStyle::ListText && !text.empty() && !FHasCompletion) {
        const Integer caret = GetSelStart();
        SelectText(caret, Integer(text.size()) - caret);
        FHasCompletion = true;
    }
    if (FHasCompletion) {
        // Only the text before the selection was typed. With "London" shown and "don" selected,
        // the prefix "Lon" becomes "Lo", and that is searched.
        AnsiString prefix = text.substr(0, std::size_t(GetSelStart()));
        if (!prefix.empty())
            prefix.pop_back();
        FLookupSyncSuppressed = true;
        // The search receives prefix by reference, so the typed text is kept apart for the case
        // without a match, where free text shows it with the caret at its end.
        const AnsiString typed = prefix;
        if (!CompleteFromLookup(prefix) && style == TextEditingStyle::FreeText && !typed.empty()) {
            GetDataBinding()->WriteDisplayText(Variant(typed));
            SelectText(Integer(typed.size()), 0);
        }
        return true;
    }
    // Without a completion, a fixed list swallows the key, while the other styles leave the
    // deletion to the EDIT control.
    return style == TextEditingStyle::FixedList;
}

bool TcxCustomTextEdit::HandlePrintableChar(char key, TextEditingStyle style)
{
    const AnsiString text = GetText();
    const Integer selStart = GetSelStart();
    const Integer selLength = GetSelLength();
    const bool caretAtEnd = selLength == 0 && selStart == Integer(text.size());
    // Typing in the middle of free text is plain insertion; completing there would overwrite what
    // follows the caret.
    if (style == TextEditingStyle::FreeText && !caretAtEnd && selLength == 0 && !FHasCompletion)
        return false;
    const bool hadCompletion = FHasCompletion;
    AnsiString search;
    // A selection is replaced along with everything after it: "London" with "don" selected and "g"
    // typed searches for "Long".
    if (selLength > 0)
        search = text.substr(0, std::size_t(selStart)) + key;
    else if (style == TextEditingStyle::FreeText || style == TextEditingStyle::ListText)
        search = AnsiString(text).insert(std::size_t(selStart), 1, key);
    else if (style == TextEditingStyle::FixedList && hadCompletion)
        search = text + key;
    else
        search = AnsiString(1, key);
    FLookupSyncSuppressed = true;
    bool found = CompleteFromLookup(search);
    // A fixed list that cannot extend the current search starts afresh with the new character
    // alone, so typing can jump to another item.
    if (!found && style == TextEditingStyle::FixedList && hadCompletion) {
        search = AnsiString(1, key);
        found = CompleteFromLookup(search);
    }
    if (found)
        return true;
    if (style == TextEditingStyle::ListText) {
        // The refused character is swallowed and the text stays; a non-empty text still counts as
        // a completion for the next key.
        FHasCompletion = !text.empty();
        return true;
    }
    if (style == TextEditingStyle::FixedList) {
        FHasCompletion = hadCompletion;
        return true;
    }
    return false;
}

bool TcxCustomTextEdit::HandleClipboardShortcut(Word key, TShiftState shift)
{
    // Accepts Shift alone, so Ctrl or Alt combinations with Insert and Delete go on to the later
    // handlers.
    if (!shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return false;
    if (key == VK_INSERT)
        PasteFromClipboard();
    else if (key == VK_DELETE)
        CutToClipboard();
    else
        return false;
    return true;
}

void TcxCustomTextEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    const TextEditingStyle style = GetEditingStyle();
    // These keys would move the caret or delete text, which a fixed list does not allow, so they
    // are used up here unless they are the clear or click key.
    if (style == TextEditingStyle::FixedList && (key == VK_LEFT || key == VK_RIGHT || key == VK_DELETE) &&
        !IsClearOrClickKey(key, shift)) {
        SetCompletionState(false);
        DoAfterKeyDown(key, shift);
        key = 0;
        return;
    }
    if (HandleClipboardShortcut(key, shift)) {
        key = 0;
        return;
    }
    const bool hadCompletion = FHasCompletion;
    // The base handler may zero the key, so the original is needed to recognize an Enter it
    // consumed.
    const Word pressed = key;
    TcxCustomEdit::DoEditKeyDown(key, shift);
    // The base editor drops the character of an Escape it handled by itself.
    FSwallowEnterEscapeChar = key == 0 && pressed == VK_RETURN;
    if (key == VK_RETURN && hadCompletion)
        SelectAll();
    // The range runs from Page Up to Delete and so covers the arrows, Home, End and Insert.
    if (key >= VK_PRIOR && key <= VK_DELETE && !HandleLookupKeyDown(key, shift))
        return;
    if (key == VK_END && GetSelLength() == 0 && style != TextEditingStyle::FixedList)
        SetCompletionState(false);
}

bool TcxCustomTextEdit::IsLookupListKey(Word key, TShiftState shift)
{
    return GetActiveTextProperties()->IsLookupListKey(key, shift);
}

HWND TcxCustomTextEdit::GetLookupListWindow()
{
    TcxCustomEditListBox* listBox = FLookupData ? FLookupData->GetListBox() : nullptr;
    return listBox != nullptr && listBox->HandleAllocated() ? listBox->GetHandle() : nullptr;
}

bool TcxCustomTextEdit::UseLeftAlignmentOnEditing()
{
    return GetActiveProperties()->GetUseLeftAlignmentOnEditing();
}

// Answers false when the key is done with.
bool TcxCustomTextEdit::HandleLookupKeyDown(Word& key, TShiftState shift)
{
    const TextEditingStyle style = GetEditingStyle();
    if ((key == VK_LEFT || key == VK_RIGHT) && !shift.Contains(ssShift) && GetSelLength() > 0) {
        // Collapses the selection to the side of the arrow: with start 2 and length 4, Left puts
        // the caret at 2 and Right at 6.
        const Integer target = key == VK_LEFT ? GetSelStart() : GetSelStart() + GetSelLength();
        SelectText(target, 0);
        key = 0;
    }
    if (key == VK_LEFT || key == VK_RIGHT || key == 0) {
        SetCompletionState(false);
        return key != 0;
    }
    if (key == VK_DELETE) {
        if (style == TextEditingStyle::ListText) {
            DoAfterKeyDown(key, shift);
            key = 0;
            return false;
        }
        SetCompletionState(false);
        return true;
    }
    if (!IsNavigationKey(key))
        return true;
    const bool homeOrEnd = key == VK_HOME || key == VK_END;
    // Home and End step through items only in a fixed list; elsewhere they keep moving the caret
    // in the text.
    if (FLookupData && IsLookupNavigationAllowed(false) && !FLookupData->IsEmpty() &&
        (!homeOrEnd || style == TextEditingStyle::FixedList)) {
        StepLookupItem(StepForKey(key, shift));
        key = 0;
        return false;
    }
    // Multi-line text needs Up, Down and the page keys for its caret; a single line uses them up
    // so they do not shift it sideways.
    if (homeOrEnd || GetInnerTextEdit()->GetMultiLine())
        return true;
    DoAfterKeyDown(key, shift);
    key = 0;
    return false;
}

bool TcxCustomTextEdit::CanKeyDownModifyEdit(Word key, TShiftState shift)
{
    if (TcxCustomEdit::CanKeyDownModifyEdit(key, shift) || key == VK_DELETE)
        return true;
    if (!FLookupData || FLookupData->IsEmpty() || !IsLookupNavigationAllowed(false))
        return false;
    // With the popup open these keys do not count as changing the editor's value.
    if (key == VK_PRIOR || key == VK_NEXT)
        return !HasPopupWindow();
    if (key == VK_UP || key == VK_DOWN)
        return !HasPopupWindow() && !shift.Contains(ssAlt);
    return false;
}

bool TcxCustomTextEdit::CanKeyPressModifyEdit(char key)
{
    return key == kBackspace || key == kCtrlV || key == kCtrlX || Byte(key) >= 32;
}

void TcxCustomTextEdit::DoExit()
{
    TcxCustomEdit::DoExit();
    SetCompletionState(false);
}

bool TcxCustomTextEdit::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    if (TcxCustomEdit::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    if (!IsLookupNavigationAllowed(true) || HasPopupWindow() || !FLookupData || FLookupData->IsEmpty() ||
        !IsMouseWheelAllowed(shift))
        return false;
    // The wheel is reported as handled even if editing is refused, so the message does not travel
    // on.
    if (DoEditing())
        StepLookupItem(wheelDelta > 0 ? TcxLookupStep::Previous : TcxLookupStep::Next);
    return true;
}
