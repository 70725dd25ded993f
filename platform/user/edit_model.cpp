/*
 * Edits a text buffer together with its selection and a single undo record. SetSelection places
 * the selection, passing both ends through Snap, and ReplaceSelection then swaps the selected
 * range for new text, so insertion and deletion are one operation. That call also extends,
 * replaces or clears the undo record, and Undo relies on the record still matching the text. The
 * word functions return positions and leave the selection alone.
 */
#include "platform/user/edit_model.h"

#include "platform/rtl/verify.h"

#include <algorithm>

bool IsEditWordBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EditModel::IsBreakInside(int pos) const
{
    return pos > 0 && pos < Length() && FText[pos - 1] == '\r' && FText[pos] == '\n';
}

int EditModel::Snap(int pos) const
{
    // With the text a, CR, LF, b, position 2 becomes 1 and position 9 becomes 4.
    pos = std::clamp(pos, 0, Length());
    return IsBreakInside(pos) ? pos - 1 : pos;
}

void EditModel::SetSelection(int anchor, int caret)
{
    FAnchor = Snap(anchor);
    FCaret = Snap(caret);
}

void EditModel::SetText(std::string_view text)
{
    FText.assign(text);
    FAnchor = FCaret = 0;
    FIsModified = false;
    // The recorded step holds a position in the old text, so it must not outlive it.
    EmptyUndo();
}

void EditModel::EmptyUndo()
{
    FHasUndo = false;
    FUndoPos = 0;
    FUndoInserted.clear();
    FUndoRemoved.clear();
    FUndoKind = ChangeKind::Other;
}

EditModel::ReplaceResult EditModel::ReplaceSelection(std::string_view text, bool canUndo, ChangeKind kind)
{
    ReplaceResult result;
    const int start = SelStart();
    const int end = SelEnd();
    const long long kept = static_cast<long long>(Length()) - (end - start);
    // SetText can leave more text than the limit, so room is held at 0; a selection can still be
    // deleted then. With a limit of 10, 9 characters and 2 of them selected, room is 3.
    const long long room = std::max<long long>(0, static_cast<long long>(FLimit) - kept);
    std::string_view insert = text;
    if (static_cast<long long>(insert.size()) > room) {
        insert = insert.substr(0, static_cast<std::size_t>(room));
        // Half a line break would leave a lone CR the user cannot see.
        if (!insert.empty() && insert.back() == '\r' && text[insert.size()] == '\n')
            insert.remove_suffix(1);
        result.IsCut = true;
    }
    // The undo record and the modified flag stay untouched here, though IsCut may already be set.
    if (insert.empty() && start == end)
        return result;

    const AnsiString removed = FText.substr(start, end - start);
    if (!canUndo) {
        // A change the caller does not want undone moves the text under the recorded step, which
        // could no longer be put back at the right place.
        EmptyUndo();
    } else if (kind == ChangeKind::Typing && FHasUndo && FUndoKind == ChangeKind::Typing && removed.empty() &&
               start == FUndoPos + static_cast<int>(FUndoInserted.size())) {
        // After two characters typed at 5, the next one merges only at 7; moving the caret
        // elsewhere starts a new step.
        FUndoInserted.append(insert);
    } else if (kind == ChangeKind::Deleting && FHasUndo && FUndoKind == ChangeKind::Deleting && insert.empty() &&
               FUndoInserted.empty() && (end == FUndoPos || start == FUndoPos)) {
        // A deletion ending at the recorded position lies before the earlier ones, so its text
        // goes in front and the position moves back. One starting there took the text that
        // followed, so it goes at the end.
        if (end == FUndoPos) {
            FUndoPos = start;
            FUndoRemoved.insert(0, removed);
        } else {
            FUndoRemoved.append(removed);
        }
    } else {
        FHasUndo = true;
        FUndoPos = start;
        FUndoInserted.assign(insert);
        FUndoRemoved = removed;
        FUndoKind = kind;
    }

    FText.replace(start, end - start, insert);
    FAnchor = FCaret = start + static_cast<int>(insert.size());
    FIsModified = true;
    result.Inserted = static_cast<int>(insert.size());
    result.IsChanged = true;
    return result;
}

bool EditModel::Undo()
{
    if (!FHasUndo)
        return false;
    const int insertedLength = static_cast<int>(FUndoInserted.size());
    Verify(FUndoPos >= 0 && FUndoPos + insertedLength <= Length());
    FText.replace(FUndoPos, insertedLength, FUndoRemoved);
    // The swap makes the record describe the reverse change at the same position. Marking it Other
    // keeps later typing or deleting from merging into it.
    std::swap(FUndoInserted, FUndoRemoved);
    FUndoKind = ChangeKind::Other;
    FAnchor = FUndoPos;
    FCaret = FUndoPos + static_cast<int>(FUndoInserted.size());
    FIsModified = true;
    return true;
}

int EditModel::WordLeft(int pos) const
{
    int p = Snap(pos);
    // Stops at an LF, so blanks are skipped only within the current line.
    while (p > 0 && IsEditWordBreak(FText[p - 1]) && FText[p - 1] != '\n')
        --p;
    if (p > 0 && FText[p - 1] == '\n') {
        // At the start of a line the previous word is the end of the line above.
        return p == pos ? Snap(p - 1) : p;
    }
    while (p > 0 && !IsEditWordBreak(FText[p - 1]))
        --p;
    return p;
}

int EditModel::WordRight(int pos) const
{
    int p = Snap(pos);
    const int length = Length();
    // From the end of a line, the step goes over the CR LF to the start of the next one.
    if (p < length && FText[p] == '\r')
        return Snap(p + 2);
    while (p < length && !IsEditWordBreak(FText[p]))
        ++p;
    while (p < length && (FText[p] == ' ' || FText[p] == '\t'))
        ++p;
    return p;
}

void EditModel::WordAt(int pos, int& start, int& end) const
{
    const int length = Length();
    int p = Snap(pos);
    // At the end of a line or of the text, the character before pos is used; an empty line gives
    // an empty range.
    if (p >= length || FText[p] == '\r' || FText[p] == '\n') {
        if (p > 0 && FText[p - 1] != '\r' && FText[p - 1] != '\n') {
            --p;
        } else {
            start = end = p;
            return;
        }
    }
    const bool isWord = !IsEditWordBreak(FText[p]);
    auto same = [isWord](char c) { return isWord ? !IsEditWordBreak(c) : (c == ' ' || c == '\t'); };
    start = p;
    while (start > 0 && same(FText[start - 1]))
        --start;
    end = p;
    while (end < length && same(FText[end]))
        ++end;
}
