#pragma once

#include "platform/user/rich_edit_document.h"

#include <deque>
#include <vector>

// The undo and redo history of a rich edit control. Each step is one replacement of a range by
// a fragment; undoing puts back what the range held and keeps what it removes for redo. Typing
// that continues where the last typing step ended joins that step, so a typed word undoes at
// once, as a user expects.
class RichUndoStack
{
public:
    static constexpr int kDefaultLimit = 100;

    // Records that [start, start + insertedLength) now holds what `removed` held. isTyping lets
    // the step join the typing step before it.
    void Record(int start, RichFragment removed, int insertedLength, bool isTyping);
    // Records that paragraphs from `first` had these formats before a paragraph format change.
    void RecordParagraphFormats(int first, std::vector<RichParaFormat> formats);
    // Ends the current typing step, so that the next typing starts a step of its own.
    void StopTyping() { FIsTypingOpen = false; }

    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    // Apply the last step's reverse to the document; answer the range to select afterwards
    // (start, end), or false when there is nothing to undo.
    bool Undo(RichDocument& doc, int& selStart, int& selEnd);
    bool Redo(RichDocument& doc, int& selStart, int& selEnd);
    void Clear();
    // 0 turns undo off; a smaller limit drops the oldest steps.
    void SetLimit(int limit);

private:
    struct Step
    {
        int Start = 0;
        RichFragment Content;  // what to put back
        int Length = 0;        // the characters to replace with it
        // A paragraph format step instead: the formats of the paragraphs from FirstParagraph.
        int FirstParagraph = -1;
        std::vector<RichParaFormat> Formats;
    };

    static bool Apply(RichDocument& doc, std::deque<Step>& from, std::deque<Step>& to, int& selStart, int& selEnd);

    std::deque<Step> FUndo;
    std::deque<Step> FRedo;
    bool FIsTypingOpen = false;
    int FLimit = kDefaultLimit;
};
