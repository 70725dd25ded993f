/*
 * Keeps two stacks whose steps turn into their own reverse as they cross from one to the other;
 * Undo and Redo are the same Apply with the stacks swapped. A new edit empties FRedo, since undone
 * steps describe a document that no longer exists. A step's positions fit only the document as its
 * edit left it, so an edit that goes unrecorded leaves older steps pointing at the wrong text.
 */
#include "platform/user/rich_edit_undo.h"

#include <algorithm>
#include <utility>

void RichUndoStack::Record(int start, RichFragment removed, int insertedLength, bool isTyping)
{
    FRedo.clear();
    if (FLimit <= 0)
        return;
    // Typing over a selection removes text and so needs a step of its own, though later characters
    // may join it. A letter at 5 gives Start 5 and Length 1; the next one at 6 equals 5 + 1 and
    // makes Length 2.
    const bool isEmptyRemoval = removed.size() == 1 && removed[0].Text.empty();
    if (isTyping && FIsTypingOpen && isEmptyRemoval && !FUndo.empty() &&
        FUndo.back().Start + FUndo.back().Length == start) {
        FUndo.back().Length += insertedLength;
        return;
    }
    FUndo.push_back(Step{start, std::move(removed), insertedLength, -1, {}});
    FIsTypingOpen = isTyping;
    while (static_cast<int>(FUndo.size()) > FLimit)
        FUndo.pop_front();
}

void RichUndoStack::RecordParagraphFormats(int first, std::vector<RichParaFormat> formats)
{
    FRedo.clear();
    FIsTypingOpen = false;
    if (FLimit <= 0)
        return;
    Step step;
    step.FirstParagraph = first;
    step.Formats = std::move(formats);
    FUndo.push_back(std::move(step));
    while (static_cast<int>(FUndo.size()) > FLimit)
        FUndo.pop_front();
}

bool RichUndoStack::Apply(RichDocument& doc, std::deque<Step>& from, std::deque<Step>& to, int& selStart,
                          int& selEnd)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    if (step.FirstParagraph >= 0) {
        const int count = static_cast<int>(step.Formats.size());
        const int first = std::min(step.FirstParagraph, doc.ParagraphCount() - 1);
        Step reverse;
        reverse.FirstParagraph = first;
        for (int i = 0; i < count && first + i < doc.ParagraphCount(); ++i) {
            // The format in use is saved before it is overwritten, which makes reverse the exact
            // way back.
            reverse.Formats.push_back(doc.Paragraph(first + i).Format);
            doc.SetParagraphFormat(first + i, step.Formats[static_cast<std::size_t>(i)]);
        }
        selStart = doc.ParagraphStart(first);
        const int last = first + static_cast<int>(reverse.Formats.size()) - 1;
        selEnd = doc.ParagraphStart(last) + doc.Paragraph(last).Length();
        to.push_back(std::move(reverse));
        return true;
    }
    // Copied before Replace overwrites it. The reverse step takes the length Replace returns,
    // since that is the range it will have to take out.
    RichFragment current = doc.Copy(step.Start, step.Start + step.Length);
    const int length = doc.Replace(step.Start, step.Start + step.Length, step.Content);
    to.push_back(Step{step.Start, std::move(current), length, -1, {}});
    selStart = step.Start;
    selEnd = step.Start + length;
    return true;
}

bool RichUndoStack::Undo(RichDocument& doc, int& selStart, int& selEnd)
{
    FIsTypingOpen = false;
    return Apply(doc, FUndo, FRedo, selStart, selEnd);
}

bool RichUndoStack::Redo(RichDocument& doc, int& selStart, int& selEnd)
{
    FIsTypingOpen = false;
    return Apply(doc, FRedo, FUndo, selStart, selEnd);
}

void RichUndoStack::Clear()
{
    FUndo.clear();
    FRedo.clear();
    FIsTypingOpen = false;
}

void RichUndoStack::SetLimit(int limit)
{
    FLimit = limit;
    while (static_cast<int>(FUndo.size()) > std::max(0, FLimit))
        FUndo.pop_front();
    if (FLimit <= 0)
        FRedo.clear();
}
