/*
 * Works the standard mask as an overwrite cursor on the inner edit's text, beside the beep and
 * redisplay shared by the mask kinds. The mode keeps no text of its own: each action reads text
 * and selection through the host, writes them back there, and usually answers false so that the
 * inner edit does not handle the key again. Caret moves through SetSelStart are reported back to
 * UpdateSelection, which widens an empty selection to one character; the silent setters avoid that
 * report. With a blank mask Count() is 0, which switches off masking of the text and the widening.
 */
#include "controls/editors/mask_edit_modes.h"

#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

TcxMaskEditCustomMode::TcxMaskEditCustomMode(MaskEditHost* edit, const MaskModeSettings& settings)
    : FEdit(edit), FSettings(settings)
{
}

void TcxMaskEditCustomMode::Beep() const
{
    if (Settings().BeepOnError)
        MessageBeep(kSimpleBeep);
}

void TcxMaskEditCustomMode::ShowEditValue()
{
    if (!HasInnerEdit())
        return;
    AnsiString text;
    // Text modified since entering exists only in the inner edit, so it is reformatted in place;
    // otherwise the edit value is shown afresh.
    if (Edit().IsModifiedAfterEnter()) {
        text = Edit().InnerText();
        GetFormattedText(text, true);
    } else {
        text = Edit().EditValueDisplayText();
    }
    Edit().SetInnerEditDisplayValue(text);
}

bool IsEmptyMask(std::string_view mask)
{
    // A mask without characters counts as empty too, since all_of holds for an empty range.
    return std::all_of(mask.begin(), mask.end(), [](char c) {
        return c == ' ' || c == '\0' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    });
}

void TcxMaskEditStandardMode::SetEditMask(const AnsiString& mask)
{
    // Kept even for a blank mask, because EditMask() is compared later to tell whether the mode
    // still fits.
    FEditMask = mask;
    if (IsEmptyMask(mask)) {
        FMask.Clear();
        return;
    }
    FMask.SetMask(mask);
    // Without an inner edit the mask's empty value still has to reach the edit value; the flag
    // leaves that to UpdateEditValue.
    FNeedUpdateEditValue = !HasInnerEdit();
}

void TcxMaskEditStandardMode::GetFormattedText(AnsiString& text, bool textHoldsLiterals)
{
    FMask.Format(text, true, textHoldsLiterals);
}

void TcxMaskEditStandardMode::GetMaskedText(AnsiString& text, bool textHoldsLiterals)
{
    // A blank mask leaves the text as it came.
    if (FMask.Count() == 0)
        return;
    FMask.Format(text, Settings().CharCase == ecNormal, textHoldsLiterals);
    FMask.GetValueText(text);
}

char TcxMaskEditStandardMode::GetBlank(int) const
{
    // The same blank serves every position here. An override receives a 1-based position, and a
    // NUL answer makes PressDelete leave that character alone.
    return FMask.GetBlank();
}

bool TcxMaskEditStandardMode::IsValid(const AnsiString& text)
{
    if (FMask.IsValid(text))
        return true;
    if (!Settings().IgnoreMaskBlank)
        return false;
    // Under IgnoreMaskBlank a field left unfilled passes: formatting an empty text gives that
    // state, and the match must be exact.
    AnsiString empty;
    GetFormattedText(empty, true);
    return text == empty;
}

bool TcxMaskEditStandardMode::IsLiteralAt(int position) const
{
    // Positions outside the mask count as non-literal, which ends the loops that skip literals.
    return position >= 0 && position < FMask.Count() && FMask.Items(position).IsLiteral();
}

// The literal positions that open the range [from, to).
int TcxMaskEditStandardMode::LeadingLiteralCount(int from, int to) const
{
    int count = 0;
    while (from + count < to && IsLiteralAt(from + count))
        ++count;
    return count;
}

// The literal positions that close the range [from, to).
int TcxMaskEditStandardMode::TrailingLiteralCount(int from, int to) const
{
    int count = 0;
    while (to - count - 1 >= from && IsLiteralAt(to - count - 1))
        ++count;
    return count;
}

void TcxMaskEditStandardMode::UpdateSelection()
{
    // Silent, because a reported change would come straight back here.
    if (HasInnerEdit() && FMask.Count() > 0 && Edit().SelLength() == 0)
        Edit().SetSelLengthSilently(1);
}

bool TcxMaskEditStandardMode::IsCursorBegin()
{
    // With one leading literal, starts 0 and 1 both count as the beginning, since 1 is the first
    // position that can be typed in.
    return Edit().SelStart() <= LeadingLiteralCount(0, FMask.Count()) && Edit().SelLength() < 2;
}

bool TcxMaskEditStandardMode::IsCursorEnd()
{
    return Edit().SelStart() == int(Edit().InnerText().size());
}

void TcxMaskEditStandardMode::ShowEditValue()
{
    TcxMaskEditCustomMode::ShowEditValue();
    UpdateSelection();
}

void TcxMaskEditStandardMode::UpdateEditValue()
{
    if (!FNeedUpdateEditValue || !FEdit)
        return;
    // The flag is cleared after the write, so a write that raises leaves the update pending.
    Edit().InternalSetEditValueChecked(FMask.GetEmptyValue());
    FNeedUpdateEditValue = false;
}

void TcxMaskEditStandardMode::BeforePaste()
{
    // Selects as many characters as the paste brings, so that it overwrites instead of inserting.
    // SetPastedLength must come first, and the start is kept for AfterPaste.
    FPasteStart = Edit().SelStart();
    Edit().SetSelLengthSilently(FPastedLength);
}

void TcxMaskEditStandardMode::AfterPaste()
{
    // Start 3 with 4 pasted characters in a mask of 6 gives min(7, 5) = 5; the outer max covers an
    // empty mask, where Count() - 1 is -1.
    const int position = std::max(0, std::min(FPasteStart + FPastedLength, FMask.Count() - 1));
    Edit().SetSelStart(position);
    if (IsLiteralAt(position))
        PressRight();
}

bool TcxMaskEditStandardMode::PressHome()
{
    if (Edit().IsShiftSelecting())
        return true;
    Edit().SetSelStart(0);
    if (IsLiteralAt(0))
        PressRight();
    return false;
}

bool TcxMaskEditStandardMode::PressEnd()
{
    if (Edit().IsShiftSelecting())
        return true;
    Edit().SetSelStart(int(Edit().InnerText().size()));
    return false;
}

// Going through 0 makes the inner edit report the move even when the start stays where it is.
void TcxMaskEditStandardMode::MoveCaretThroughZero(int position)
{
    Edit().SetSelStart(0);
    Edit().SetSelStart(position);
}

// Turns the one-character cursor into an ordinary selection growing to the left.
bool TcxMaskEditStandardMode::PressLeftShifted()
{
    // With the cursor on position 4 the caret goes to 5 with nothing selected, so the Left keys
    // run back over the cursor's own character.
    if (Edit().SelLength() == 1) {
        Edit().SetSelStartSilently(Edit().SelStart() + 1);
        Edit().SetSelLengthSilently(0);
        Edit().SendKeyDown(VK_LEFT);
        Edit().SendKeyDown(VK_LEFT);
    }
    return true;
}

void TcxMaskEditStandardMode::PressLeftOverSelection()
{
    const int start = Edit().SelStart();
    const int end = start + Edit().SelLength();
    const int literals = LeadingLiteralCount(start, end);
    int position = start + literals;
    // A selection of literals alone has no place to type: the caret goes behind the text if the
    // selection reaches its end, otherwise to the selection's start.
    if (position == end)
        position = end >= int(Edit().InnerText().size()) ? end : start;
    MoveCaretThroughZero(position);
}

bool TcxMaskEditStandardMode::PressLeft()
{
    if (Edit().IsShiftSelecting())
        return PressLeftShifted();
    if (Edit().SelLength() >= 2) {
        PressLeftOverSelection();
        return false;
    }
    const int start = Edit().SelStart();
    // From start 4 with a literal at 3 the count is 1 and the caret lands on 2. If only literals
    // precede, it stays.
    const int literals = TrailingLiteralCount(0, start);
    if (literals < start)
        Edit().SetSelStart(start - literals - 1);
    return false;
}

void TcxMaskEditStandardMode::PressRightOverSelection()
{
    const int start = Edit().SelStart();
    const int end = start + Edit().SelLength();
    const int length = int(Edit().InnerText().size());
    MoveCaretThroughZero(end < length ? end - TrailingLiteralCount(start, end) - 1 : length);
}

bool TcxMaskEditStandardMode::PressRight()
{
    if (Edit().IsShiftSelecting()) {
        // Drops the one-character cursor so that the inner edit extends the selection from an
        // empty one.
        if (Edit().SelLength() == 1)
            Edit().SetSelLengthSilently(0);
        return true;
    }
    if (Edit().SelLength() >= 2) {
        PressRightOverSelection();
        return false;
    }
    int position = Edit().SelStart() + 1;
    while (IsLiteralAt(position))
        ++position;
    // The position equal to the text size is allowed: it is the end position that IsCursorEnd
    // tests for.
    if (position <= int(Edit().InnerText().size()))
        Edit().SetSelStart(position);
    return false;
}

bool TcxMaskEditStandardMode::PressDelete()
{
    const int start = Edit().SelStart();
    const int end = start + Edit().SelLength();
    // Blanks characters instead of removing them, so the text keeps the mask's length. The range
    // is read once beforehand, as each pass rewrites the text and resets the caret.
    for (int position = start; position < end; ++position) {
        const char blank = GetBlank(position + 1);
        AnsiString text = Edit().InnerText();
        if (IsLiteralAt(position) || blank == '\0' || position >= int(text.size()))
            continue;
        text[std::size_t(position)] = blank;
        Edit().SetInnerEditDisplayValue(text);
        Edit().SetSelStart(start);
    }
    return false;
}

bool TcxMaskEditStandardMode::PressBackspace()
{
    // A lone cursor first steps left and the character there is blanked; a longer selection is
    // blanked where it stands.
    if (Edit().SelLength() <= 1)
        PressLeft();
    PressDelete();
    return false;
}

bool TcxMaskEditStandardMode::PressSymbol(char& c)
{
    const AnsiString text = Edit().InnerText();
    const int start = Edit().SelStart();
    if (text.empty() || start >= int(text.size()))
        return false;
    // A character typed on a literal is tried at the next editable position. Shift is cleared
    // first, or PressRight would not move the caret; the comparison of starts ends the recursion
    // when it cannot move.
    if (IsLiteralAt(start)) {
        Edit().SetShiftSelecting(false);
        if (Edit().SelLength() > 1)
            PressDelete();
        PressRight();
        if (Edit().SelStart() != start)
            PressSymbol(c);
        return false;
    }
    // Both checks run on a copy and before PressDelete, so a refused character leaves the selected
    // text intact. CanTypeCharAt counts from 1, hence start + 1.
    char typed = c;
    if (start >= FMask.Count() || !FMask.Items(start).Check(typed) || !Edit().CanTypeCharAt(typed, start + 1))
        return false;
    if (typed == '\0') {
        Beep();
        return false;
    }
    if (Edit().SelLength() > 1)
        PressDelete();
    // The editor may have moved the caret on (a time editor types "7" as "07").
    const int at = Edit().SelStart();
    AnsiString replaced = Edit().InnerText();
    if (at >= int(replaced.size()))
        return false;
    replaced[std::size_t(at)] = typed;
    Edit().SetInnerEditDisplayValue(replaced);
    Edit().SetSelStart(at);
    // A capital typed with Shift held would otherwise make PressRight extend a selection instead
    // of advancing.
    Edit().SetShiftSelecting(false);
    PressRight();
    return false;
}
