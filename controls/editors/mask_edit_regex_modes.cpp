/*
 * Handles the keys of a regular-expression mask by editing a model of the text first. Each key
 * handler calls Resync, changes FHead, FTail and the position of FExpression, and, where text is
 * added or removed, asks CheckTail whether the remainder still fits. A change that does not fit is
 * undone step by step and answered with a beep and false. SetText and ShowEditValue load the model
 * from outside, the first leaving the text in FTail unless a paste is pending, the second putting
 * it all in FHead.
 */
#include "controls/editors/mask_edit_regex_modes.h"

#include "controls/editors/mask_regex_text.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

TcxMaskEditRegExprMode::TcxMaskEditRegExprMode(MaskEditHost* edit, const MaskModeSettings& settings)
    : TcxMaskEditCustomMode(edit, settings)
{
    // Stepping takes the case rule on each call, so a later change of it needs no new compilation.
    FExpression.SetCaseInsensitive(Settings().CaseInsensitive);
}

void TcxMaskEditRegExprMode::SetEditMask(const AnsiString& mask)
{
    FEditMask = mask;
    // An empty mask leaves the expression uncompiled, a state that GetFormattedText and IsValid
    // test before using it.
    FExpression.Clear();
    if (IsEmptyMask(mask))
        return;
    TStringStream source{mask};
    try {
        FExpression.Compile(&source);
    } catch (const EcxRegExprError& error) {
        throw EcxMaskEditError(RegExprErrorsText(error.Errors()));
    }
}

void TcxMaskEditRegExprMode::GetFormattedText(AnsiString& text, bool)
{
    text = FExpression.IsCompiled() ? FormatRegExprText(FExpression, text, false) : AnsiString();
}

bool TcxMaskEditRegExprMode::IsValid(const AnsiString& text)
{
    // Empty text passes even without a compiled mask, while any other text then fails.
    if (text.empty())
        return true;
    const MaskModeSettings settings = Settings();
    const RegExprValidity validity{settings.CaseInsensitive, settings.IgnoreMaskBlank, false};
    return FExpression.IsCompiled() && IsRegExprTextValid(FExpression.Stream(), text, validity);
}

bool TcxMaskEditRegExprMode::IsCursorBegin()
{
    return Edit().SelStart() == 0;
}

bool TcxMaskEditRegExprMode::IsCursorEnd()
{
    return Edit().SelStart() == int(Edit().InnerText().size());
}

// Rebuilds Head and Tail from the inner edit when the caret may have moved outside the mode.
void TcxMaskEditRegExprMode::Resync()
{
    const AnsiString text = Edit().InnerText();
    // The model is kept unless it is empty while the edit holds text, or UpdateSelection has
    // flagged a caret change.
    if (!(FHead.empty() && FTail.empty() && !text.empty()) && !FMouseAction)
        return;
    FMouseAction = false;
    FExpression.Reset();
    FHead.clear();
    FTail = text;
    // With "12-34" and the caret at 3, Head becomes "12-" and Tail "34". A selection is split at
    // its start, so it then counts as starting at the caret.
    MoveTailToHead(std::min(Edit().SelStart(), int(text.size())));
}

bool TcxMaskEditRegExprMode::CheckTail()
{
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    return ::CheckTail(FExpression, FTail);
}

void TcxMaskEditRegExprMode::MoveHeadToTail(int count)
{
    for (; count > 0 && !FHead.empty(); --count) {
        FExpression.Prev();
        MoveHeadToTailWithoutStepping(1);
    }
}

void TcxMaskEditRegExprMode::MoveHeadToTailWithoutStepping(int count)
{
    for (; count > 0 && !FHead.empty(); --count) {
        // Going one by one from the back keeps the order: Head "123" with a count of 2 becomes
        // "1", and Tail gains "23" in front.
        FTail.insert(FTail.begin(), FHead.back());
        FHead.pop_back();
    }
}

void TcxMaskEditRegExprMode::MoveTailToHead(int count)
{
    for (; count > 0 && !FTail.empty(); --count) {
        // Next takes its argument by reference, so it gets a copy and the text's own character is
        // what moves.
        char c = FTail.front();
        FExpression.Next(c);
        FHead += FTail.front();
        FTail.erase(0, 1);
    }
}

bool TcxMaskEditRegExprMode::HasSelectionEndingAtCaret() const
{
    // The length of Head marks the caret. For a selection from 2 to 5, a Head of 5 characters
    // means the caret is at its end, and one of 2 that it is at its start.
    return Edit().SelLength() > 0 && Edit().SelStart() + Edit().SelLength() == int(FHead.size());
}

bool TcxMaskEditRegExprMode::HasSelectionStartingAtCaret() const
{
    return Edit().SelLength() > 0 && Edit().SelStart() == int(FHead.size());
}

// Takes the selection out of the model only and keeps it in FSelection, with its side, so that
// RestoreSelection can put it back. The inner edit is not changed here.
void TcxMaskEditRegExprMode::DeleteSelection()
{
    const std::size_t length = std::size_t(Edit().SelLength());
    FSelection.clear();
    if (HasSelectionStartingAtCaret()) {
        FSelection = FTail.substr(0, length);
        FTail.erase(0, length);
        FSelectionInTail = true;
    } else if (HasSelectionEndingAtCaret()) {
        FSelection = FHead.substr(FHead.size() - length);
        FHead.resize(FHead.size() - length);
        // The expression has consumed Head, so each character removed from it needs one step back.
        // Characters taken from Tail need none.
        for (std::size_t i = 0; i < length; ++i)
            FExpression.Prev();
        FSelectionInTail = false;
    }
}

void TcxMaskEditRegExprMode::RestoreSelection()
{
    // When nothing was taken out, FSelection is empty and both branches leave the model alone.
    if (FSelectionInTail) {
        FTail.insert(0, FSelection);
    } else {
        for (char original : FSelection) {
            char c = original;
            FExpression.Next(c);
            FHead += original;
        }
    }
    FSelection.clear();
}

void TcxMaskEditRegExprMode::PrepareSelectAll()
{
    Resync();
    MoveTailToHead(int(FTail.size()));
}

bool TcxMaskEditRegExprMode::PressEnd()
{
    PrepareSelectAll();
    return true;
}

bool TcxMaskEditRegExprMode::PressHome()
{
    Resync();
    if (!FHead.empty()) {
        FTail.insert(0, FHead);
        FHead.clear();
        // A reset replaces stepping back once for each character of Head.
        FExpression.Reset();
    }
    return true;
}

bool TcxMaskEditRegExprMode::PressLeft()
{
    Resync();
    if (FHead.empty())
        return true;
    const bool shift = Edit().IsShiftSelecting();
    // Without Shift, Left collapses a selection to its start: Head gives up the selected
    // characters if the caret is at the end, and stays as it is if the caret is already at the
    // start.
    if (!shift && HasSelectionEndingAtCaret())
        MoveHeadToTail(Edit().SelLength());
    else if (shift || !HasSelectionStartingAtCaret())
        MoveHeadToTail(1);
    return true;
}

bool TcxMaskEditRegExprMode::PressRight()
{
    Resync();
    if (FTail.empty())
        return true;
    const bool shift = Edit().IsShiftSelecting();
    // The mirror of PressLeft: a selection from 2 to 5 with a Head of 2 characters ends with a
    // Head of 5.
    if (!shift && HasSelectionStartingAtCaret())
        MoveTailToHead(Edit().SelLength());
    else if (shift || !HasSelectionEndingAtCaret())
        MoveTailToHead(1);
    return true;
}

// Typing or Backspace that would leave the rest of the text unable to follow is refused, as
// Delete is: no keystroke drops text the user did not select.
bool TcxMaskEditRegExprMode::PressSymbol(char& c)
{
    Resync();
    if (Edit().SelLength() > 0)
        DeleteSelection();
    bool result = false;
    if (FExpression.Next(c)) {
        FHead += c;
        // Next judges only the new character. With a mask of exactly two digits, Head "1" and Tail
        // "2", a typed 3 is accepted by Next, but the "2" no longer fits and the 3 is taken back.
        result = CheckTail();
        if (!result) {
            // This must precede RestoreSelection, which may replay the selection from the current
            // position.
            FExpression.Prev();
            FHead.pop_back();
        }
    }
    if (!result)
        RestoreSelection();
    FSelection.clear();
    if (!result)
        Beep();
    return result;
}

bool TcxMaskEditRegExprMode::PressBackspace()
{
    Resync();
    bool result = true;
    if (Edit().SelLength() > 0) {
        DeleteSelection();
        result = CheckTail();
        if (!result)
            RestoreSelection();
    } else if (!FHead.empty()) {
        // The step back comes before CheckTail, which must test Tail from the end of the shortened
        // Head.
        FExpression.Prev();
        const char removed = FHead.back();
        FHead.pop_back();
        result = CheckTail();
        if (!result) {
            char c = removed;
            FExpression.Next(c);
            FHead += removed;
        }
    }
    FSelection.clear();
    if (!result)
        Beep();
    return result;
}

// A deletion after which the rest of the text no longer fits is refused: cutting the rest off
// would lose what the user typed there.
bool TcxMaskEditRegExprMode::PressDeleteOverSelection()
{
    // On success FSelection stays filled, and PressDelete clears it.
    DeleteSelection();
    if (CheckTail())
        return true;
    RestoreSelection();
    return false;
}

bool TcxMaskEditRegExprMode::PressDelete()
{
    Resync();
    bool result = true;
    if (Edit().SelLength() > 0) {
        result = PressDeleteOverSelection();
    } else if (!FTail.empty()) {
        // The expression has not consumed this character, so it stays where it is and only the fit
        // of the rest is tested.
        const char deleted = FTail.front();
        FTail.erase(0, 1);
        if (!CheckTail()) {
            FTail.insert(FTail.begin(), deleted);
            result = false;
        }
    }
    FSelection.clear();
    if (!result)
        Beep();
    return result;
}

void TcxMaskEditRegExprMode::SetText(const AnsiString& text)
{
    FExpression.Reset();
    FHead.clear();
    FTail = text;
    if (FPastedLength > 0 && !text.empty() && FEdit) {
        // After a paste Head must reach the end of the pasted part: with the caret at 2 and 3
        // characters pasted, the first 5 move.
        MoveTailToHead(Edit().SelStart() + FPastedLength);
        FPastedLength = 0;
    }
}

void TcxMaskEditRegExprMode::ShowEditValue()
{
    TcxMaskEditCustomMode::ShowEditValue();
    if (!HasInnerEdit())
        return;
    // The text is read back after the inherited call has run, and the caret is put at its end to
    // match a Head that holds everything.
    FHead = Edit().InnerText();
    FTail.clear();
    Edit().SetSelStartSilently(int(FHead.size()));
    FExpression.Reset();
    AnsiString accepted;
    FExpression.NextText(FHead, accepted);
}
