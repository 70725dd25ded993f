#pragma once

#include "platform/rtl/ansi_string.h"

#include <string_view>

// The text of an edit control, its selection, its length limit and its one-step undo, apart from
// any window, so that the editing rules can be tested as plain data. Positions are character
// (byte) indexes into CP1251 text. Hard line breaks are CR LF; a position never falls between the
// CR and the LF, because a caret there would split one visible break into two halves.
class EditModel
{
public:
    // The limit a control starts with, and the largest one EM_LIMITTEXT can set.
    static constexpr int kDefaultLimit = 32767;
    static constexpr int kMaxLimit = 0x7FFFFFFE;

    // What the last change was, so that runs of typing or of Back undo as one step, as a user
    // expects after typing a word.
    enum class ChangeKind
    {
        Other,
        Typing,
        Deleting,
    };

    struct ReplaceResult
    {
        int Inserted = 0;      // characters inserted after the limit was applied
        bool IsCut = false;    // the limit cut the inserted text short
        bool IsChanged = false;
    };

    const AnsiString& Text() const { return FText; }
    int Length() const { return static_cast<int>(FText.size()); }

    int Anchor() const { return FAnchor; }
    int Caret() const { return FCaret; }
    int SelStart() const { return FAnchor < FCaret ? FAnchor : FCaret; }
    int SelEnd() const { return FAnchor < FCaret ? FCaret : FAnchor; }
    bool HasSelection() const { return FAnchor != FCaret; }
    AnsiString SelectedText() const { return FText.substr(SelStart(), SelEnd() - SelStart()); }

    // Both ends are clamped to the text and moved off the middle of a CR LF.
    void SetSelection(int anchor, int caret);
    // A position clamped to 0..Length and moved back off the middle of a CR LF.
    int Snap(int pos) const;

    // Replaces everything; the selection goes to the start, undo and the modified flag are cleared.
    // The limit is not applied: a program may set more text than a user may type.
    void SetText(std::string_view text);

    // Replaces the selection with text, cut to what the limit leaves room for (never between a CR
    // and its LF), and leaves the caret after the inserted text. canUndo records the change for
    // EM_UNDO; kind lets consecutive typing merge into one undo step.
    ReplaceResult ReplaceSelection(std::string_view text, bool canUndo, ChangeKind kind = ChangeKind::Other);

    int Limit() const { return FLimit; }
    void SetLimit(int limit) { FLimit = limit <= 0 ? kMaxLimit : limit; }

    bool IsModified() const { return FIsModified; }
    void SetModified(bool modified) { FIsModified = modified; }

    bool CanUndo() const { return FHasUndo; }
    void EmptyUndo();
    // Puts back what the last recorded change replaced and selects it; the change undone becomes
    // the new undo step, so a second undo redoes it. False when there is nothing to undo.
    bool Undo();

    // Word movement: words are runs of anything but blanks, tabs and line breaks.
    int WordLeft(int pos) const;   // start of the word at or before pos
    int WordRight(int pos) const;  // start of the next word after pos, or the end of a line
    // The word (or the run of blanks) around pos, for double-clicks.
    void WordAt(int pos, int& start, int& end) const;

private:
    bool IsBreakInside(int pos) const;

    AnsiString FText;
    int FAnchor = 0;
    int FCaret = 0;
    int FLimit = kDefaultLimit;
    bool FIsModified = false;

    // The last recorded change: at FUndoPos, FUndoInserted replaced FUndoRemoved.
    bool FHasUndo = false;
    int FUndoPos = 0;
    AnsiString FUndoInserted;
    AnsiString FUndoRemoved;
    ChangeKind FUndoKind = ChangeKind::Other;
};

// Blank, tab, CR or LF: what separates words.
bool IsEditWordBreak(char c);
