/*
 * Turns keys, typed characters and clipboard commands into caret moves and edits of a
 * RichEditState. Caret moves go through RichSetSelection, which snaps both ends and drops what
 * belonged to the old selection. User edits build a fragment, mostly with RichTypedFragment, and
 * hand it to RichUserReplace, which checks read-only, protection and the limit before RichReplace
 * changes the document and records the undo step. RichUserReplace works on the current selection,
 * so a deletion first selects its range. After an edit the state is updated first, then the view
 * is refreshed, then the parent is notified.
 */
#include "platform/rtl/exceptions.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/messages.h"
#include "platform/user/rich_edit_internal.h"
#include "platform/user/rtf_reader.h"
#include "platform/user/rtf_writer.h"
#include "platform/user/sounds.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsReadOnly(HWND wnd)
{
    return (RichStyleOf(wnd) & ES_READONLY) != 0;
}

bool IsKeyDown(int key)
{
    // GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
    // negative.
    return GetKeyState(key) < 0;
}

bool IsWordBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// From a paragraph's end this goes to the next paragraph's start, so a break of whatever length is
// crossed in one step. At the document's end it stays there.
int NextPosition(const RichDocument& doc, int pos)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    if (place.Offset < doc.Paragraph(place.Paragraph).Length())
        return pos + 1;
    if (place.Paragraph + 1 < doc.ParagraphCount())
        return doc.ParagraphStart(place.Paragraph + 1);
    return doc.Length();
}

// The mirror of NextPosition: from a paragraph's start it lands behind the last character of the
// one before, never inside the break. At the document's start it gives 0.
int PreviousPosition(const RichDocument& doc, int pos)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    if (place.Offset > 0)
        return doc.PositionOf({place.Paragraph, place.Offset - 1});
    if (place.Paragraph > 0)
        return doc.ParagraphStart(place.Paragraph - 1) + doc.Paragraph(place.Paragraph - 1).Length();
    return 0;
}

// The start of the next word, or the next paragraph's start from a paragraph's end.
int WordRight(const RichDocument& doc, int pos)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    const std::string_view text = doc.Paragraph(place.Paragraph).Text;
    int offset = place.Offset;
    if (offset >= static_cast<int>(text.size()))
        return NextPosition(doc, pos);
    // The rest of the current word goes first, then the blanks behind it. In "ab  cd" offset 0
    // runs to 2 and then to 4, the start of "cd".
    while (offset < static_cast<int>(text.size()) && !IsWordBlank(text[static_cast<std::size_t>(offset)]))
        ++offset;
    while (offset < static_cast<int>(text.size()) && IsWordBlank(text[static_cast<std::size_t>(offset)]))
        ++offset;
    return doc.PositionOf({place.Paragraph, offset});
}

// The start of the word at or before pos; from a paragraph's start, the previous one's end.
int WordLeft(const RichDocument& doc, int pos)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    const std::string_view text = doc.Paragraph(place.Paragraph).Text;
    int offset = place.Offset;
    if (offset == 0)
        return PreviousPosition(doc, pos);
    // Blanks go first here, the reverse of WordRight. In "ab  cd" offset 4 runs back to 2 and then
    // to 0, while offset 6 finds no blank before it and stops at 4.
    while (offset > 0 && IsWordBlank(text[static_cast<std::size_t>(offset - 1)]))
        --offset;
    while (offset > 0 && !IsWordBlank(text[static_cast<std::size_t>(offset - 1)]))
        --offset;
    return doc.PositionOf({place.Paragraph, offset});
}

// A fragment cut to at most `room` characters (a break is never split).
RichFragment CutFragment(const RichFragment& fragment, int room, int breakLength)
{
    RichFragment out;
    int left = room;
    for (const RichParagraph& paragraph : fragment) {
        // Each paragraph but the first costs a break. With room 5 and breaks of 2, "abcd" and "ef"
        // give "abcd" alone, as 1 is left. With room 6 the break fits and an empty second
        // paragraph follows.
        if (!out.empty()) {
            if (left < breakLength)
                break;
            left -= breakLength;
        }
        RichParagraph part;
        part.Format = paragraph.Format;
        // A part may end up with no characters, so the first run's format is copied separately to
        // keep it.
        part.Runs[0].Format = paragraph.Runs[0].Format;
        part.AppendPart(paragraph, 0, std::min(left, paragraph.Length()));
        left -= part.Length();
        out.push_back(std::move(part));
    }
    return out;
}

// SetClipboardData needs a movable block, and CF_TEXT needs a closing zero, hence the extra byte.
// The caller owns the block until the clipboard has accepted it.
HGLOBAL MakeBlock(std::string_view bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (!block)
        return nullptr;
    if (void* memory = GlobalLock(block)) {
        std::memcpy(memory, bytes.data(), bytes.size());
        static_cast<char*>(memory)[bytes.size()] = '\0';
        GlobalUnlock(block);
    }
    return block;
}

std::string BlockBytes(HANDLE data)
{
    HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
    std::string bytes;
    const std::size_t size = GlobalSize(block);
    if (const char* memory = static_cast<const char*>(GlobalLock(block))) {
        // GlobalSize may exceed what was asked for, so the text ends at the first zero; the size
        // bounds the search when there is none. The block belongs to the clipboard and is only
        // unlocked, not freed.
        bytes.assign(memory, strnlen(memory, size));
        GlobalUnlock(block);
    }
    return bytes;
}

UINT RichTextFormat()
{
    // Registering the same name again returns the same format number, so no copy of it has to be
    // kept.
    return RegisterClipboardFormat(kRichTextClipboardFormat);
}

void MoveCaret(HWND wnd, RichEditState& state, int pos, bool extend)
{
    RichSetSelection(wnd, state, extend ? state.Anchor : pos, pos);
}

// Deletes the selection when there is one and ignores from and to; otherwise deletes [from, to).
// The range is written straight into Anchor and Caret because RichUserReplace replaces whatever is
// selected. Equal ends, such as Back at the document's start, do nothing.
void DeleteRange(HWND wnd, RichEditState& state, int from, int to)
{
    const int anchor = state.Anchor;
    const int caret = state.Caret;
    if (!state.HasSelection()) {
        if (from == to)
            return;
        state.Anchor = from;
        state.Caret = to;
    }
    // A refused deletion leaves the caret where it was.
    if (!RichUserReplace(wnd, state, RichTypedFragment(state, {}), false) && RichStateOf(wnd) == &state) {
        // A parent's handler may have destroyed the window during the call, so state is written
        // only while it is still the window's own.
        state.Anchor = anchor;
        state.Caret = caret;
    }
}

// Finds the new position by probing the layout at the remembered column and a y on the target
// line. Passing through a short line therefore does not lose the column.
void MoveVertically(HWND wnd, RichEditState& state, WPARAM key, bool extend)
{
    const RichLayout::CaretBox box = state.Layout.CaretOf(state.Doc, state.Caret);
    if (state.GoalX < 0)
        state.GoalX = box.X;
    const TRect rect = RichFormatRect(wnd);
    // A page is one line less than the visible height, so a line of the old view stays in sight:
    // height 200 and a line of 16 give 184. The minimum of 1 keeps the step positive in a very low
    // window.
    const int page = std::max(1, rect.Height() - box.Height);
    int y = box.Y;
    switch (key) {
    case VK_UP: y = box.Y - 1; break;
    case VK_DOWN: y = box.Y + box.Height; break;
    case VK_PRIOR: y = box.Y - page; break;
    case VK_NEXT: y = box.Y + page; break;
    default: break;
    }
    const int total = state.Layout.TotalHeight(state.Doc);
    int pos;
    // Beyond the first or last line, Up and Down leave the caret where it is, while Page Up and
    // Page Down go to the document's very start or end.
    if (y < 0)
        pos = key == VK_PRIOR ? 0 : state.Caret;
    else if (y >= total)
        pos = key == VK_NEXT ? state.Doc.Length() : state.Caret;
    else
        pos = state.Layout.PositionAt(state.Doc, state.GoalX, y);
    if (key == VK_PRIOR || key == VK_NEXT)
        RichScrollBy(wnd, state, 0, key == VK_PRIOR ? -page : page);
    // MoveCaret ends in RichSetSelection, which resets GoalX to -1, so the column is saved around
    // the call for the next vertical move.
    const int goal = state.GoalX;
    MoveCaret(wnd, state, pos, extend);
    state.GoalX = goal;
}

// Inserting inside a protected run changes it, inserting at its edge does not; a removed range
// changes protected text when any character of it is protected.
bool RangeTouchesProtected(const RichDocument& doc, int start, int end)
{
    if (start == end) {
        const RichDocument::Place place = doc.PlaceOf(start);
        const RichParagraph& paragraph = doc.Paragraph(place.Paragraph);
        // Both neighbours must be protected and in the same paragraph; at a paragraph's start or
        // end an insertion is always free.
        return place.Offset > 0 && place.Offset < paragraph.Length() &&
               paragraph.FormatAt(place.Offset - 1).IsProtected && paragraph.FormatAt(place.Offset).IsProtected;
    }
    for (const RichParagraph& paragraph : doc.Copy(start, end))
        for (const RichRun& run : paragraph.Runs)
            if (run.Length > 0 && run.Format.IsProtected)
                return true;
    return false;
}

void ToggleEffect(HWND wnd, RichEditState& state, DWORD effect)
{
    CHARFORMAT current;
    RichGetCharFormat(state, SCF_SELECTION, &current);
    CHARFORMAT format;
    format.dwMask = effect;
    // RichGetCharFormat clears the mask bit when the selection is mixed, so a partly bold
    // selection becomes all bold first, and only a wholly bold one is turned off. Mask and effect
    // bits have equal values, so one constant serves for both.
    format.dwEffects = (current.dwMask & effect) && (current.dwEffects & effect) ? 0 : effect;
    RichSetCharFormat(wnd, state, SCF_SELECTION, &format);
}

}  // namespace

void RichSetSelection(HWND wnd, RichEditState& state, int anchor, int caret, bool scrollCaret)
{
    // The old bounds are taken before the ends move. They are compared as start and end, so merely
    // swapping anchor and caret does not count as a change.
    const int oldStart = state.SelStart();
    const int oldEnd = state.SelEnd();
    state.Anchor = state.Doc.Snap(anchor);
    state.Caret = state.Doc.Snap(caret);
    state.GoalX = -1;
    if (oldStart != state.SelStart() || oldEnd != state.SelEnd()) {
        // A format chosen at the old caret must not follow it elsewhere, and typing at the new
        // place must not join the earlier undo step.
        state.HasInsertFormat = false;
        state.Undo.StopTyping();
        InvalidateRect(wnd, nullptr, FALSE);
    }
    RichRefresh(wnd, state, scrollCaret);
    RichSelectionChanged(wnd, state);
}

// Leaves Anchor and Caret untouched, so the caller has to set them to positions valid in the
// changed document.
int RichReplace(RichEditState& state, int start, int end, const RichFragment& fragment, bool canUndo, bool isTyping)
{
    RichFragment removed;
    // The old content and the snapped start must be taken before Replace, which changes the text
    // they refer to.
    if (canUndo)
        removed = state.Doc.Copy(start, end);
    const int from = state.Doc.Snap(std::min(start, end));
    const int inserted = state.Doc.Replace(start, end, fragment);
    if (canUndo)
        state.Undo.Record(from, std::move(removed), inserted, isTyping);
    else
        state.Undo.Clear();
    state.HasInsertFormat = false;
    state.IsModified = true;
    return inserted;
}

bool RichAllowsChange(HWND wnd, RichEditState& state, int start, int end)
{
    if (!RangeTouchesProtected(state.Doc, start, end))
        return true;
    // Without ENM_PROTECTED the parent is not asked and the change is refused outright.
    if (!(state.EventMask & ENM_PROTECTED))
        return false;
    ENPROTECTED request;
    request.msg = state.CurrentMsg;
    request.wParam = state.CurrentWParam;
    request.lParam = state.CurrentLParam;
    request.chrg = {start, end};
    // The parent allows the change by answering 0. Its handler may also destroy the window, so the
    // state must still be the window's own before a caller goes on using it.
    return RichNotify(wnd, request.nmhdr, EN_PROTECTED) == 0 && RichStateOf(wnd) == &state;
}

bool RichUserReplace(HWND wnd, RichEditState& state, const RichFragment& fragment, bool isTyping)
{
    if (IsReadOnly(wnd)) {
        MessageBeep(0);
        return false;
    }
    if (!RichAllowsChange(wnd, state, state.SelStart(), state.SelEnd()))
        return false;
    const int breakLength = state.Doc.BreakLength();
    // The selected text is about to go, so its length counts as free: with limit 10, length 8 and
    // 3 selected, room is 10 - (8 - 3) = 5. Room is negative when the document is already over the
    // limit, hence the max below.
    const int room = state.Limit - (state.Doc.Length() - (state.SelEnd() - state.SelStart()));
    const bool isCut = FragmentLength(fragment, breakLength) > room;
    const RichFragment kept = isCut ? CutFragment(fragment, std::max(0, room), breakLength) : fragment;
    if (isCut) {
        RichNotifyCommand(wnd, EN_MAXTEXT);
        if (RichStateOf(wnd) != &state)
            return false;
    }
    // With nothing to insert and nothing to remove, no undo step is recorded and the parent hears
    // of no change.
    if (FragmentLength(kept, breakLength) == 0 && !state.HasSelection())
        return false;
    const int start = state.SelStart();
    const int inserted = RichReplace(state, start, state.SelEnd(), kept, true, isTyping);
    state.Anchor = state.Caret = start + inserted;
    state.GoalX = -1;
    RichRefresh(wnd, state, true);
    RichContentChanged(wnd, state);
    RichSelectionChanged(wnd, state);
    return true;
}

// A format chosen for insertion wins over the surrounding text. The offset check matters when the
// selection starts at a paragraph's end, where there is no character to take a format from.
RichFragment RichTypedFragment(RichEditState& state, std::string_view text)
{
    const RichDocument::Place place = state.Doc.PlaceOf(state.SelStart());
    const RichParagraph& paragraph = state.Doc.Paragraph(place.Paragraph);
    RichCharFormat format;
    if (state.HasInsertFormat)
        format = state.InsertFormat;
    else if (state.HasSelection() && place.Offset < paragraph.Length())
        format = paragraph.FormatAt(place.Offset);  // typing over a selection takes its first character's format
    else
        format = state.Doc.TypingFormat(state.SelStart());
    format.IsProtected = false;  // what the user types is not protected by what stands beside it
    return MakePlainFragment(text, format, paragraph.Format);
}

// Makes no check of read-only, protection or limit. The content counts as unmodified afterwards,
// unlike after RichReplace, and the old content cannot be brought back by undo.
void RichSetContent(HWND wnd, RichEditState& state, RichFragment fragment)
{
    state.Doc.Assign(std::move(fragment), state.DefaultPara);
    state.Undo.Clear();
    state.HasInsertFormat = false;
    state.IsModified = false;
    state.Anchor = state.Caret = 0;
    state.ScrollX = state.ScrollY = 0;
    RichRefresh(wnd, state, true);
    RichContentChanged(wnd, state);
    RichSelectionChanged(wnd, state);
}

RichFragment RichFragmentFromBytes(RichEditState& state, std::string_view bytes, bool isRtf)
{
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    RichFragment fragment;
    bool isRead = false;
    if (isRtf) {
        try {
            fragment = ReadRtf(span, state.DefaultFormat);
            isRead = true;
        } catch (const EReadError&) {
            // Not sound RTF: the bytes load as plain text instead.
        }
    }
    if (!isRead)
        fragment = MakePlainFragment(bytes, state.DefaultFormat, state.DefaultPara);
    if (state.IsPlainText()) {
        for (RichParagraph& paragraph : fragment) {
            paragraph.Format = state.DefaultPara;
            // One run has to cover the whole paragraph, so that run lengths still add up to the
            // text: runs of 2 and 3 characters become one of 5.
            paragraph.Runs.assign(1, RichRun{paragraph.Length(), state.DefaultFormat});
        }
    }
    return fragment;
}

void RichKeyDown(HWND wnd, RichEditState& state, WPARAM key)
{
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool ctrl = IsKeyDown(VK_CONTROL);
    const RichDocument& doc = state.Doc;
    const int caret = state.Caret;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        const bool left = key == VK_LEFT;
        int pos;
        // Ctrl is tested first, so a word move starts from the caret even with a selection. A
        // plain arrow only collapses the selection to its left or right edge.
        if (ctrl)
            pos = left ? WordLeft(doc, caret) : WordRight(doc, caret);
        else if (state.HasSelection() && !shift)
            pos = left ? state.SelStart() : state.SelEnd();
        else
            pos = left ? PreviousPosition(doc, caret) : NextPosition(doc, caret);
        MoveCaret(wnd, state, pos, shift);
        return;
    }
    case VK_HOME:
    case VK_END: {
        int start = 0;
        int end = doc.Length();
        if (!ctrl)
            state.Layout.LineBounds(doc, caret, start, end);
        MoveCaret(wnd, state, key == VK_HOME ? start : end, shift);
        return;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        MoveVertically(wnd, state, key, shift);
        return;
    case VK_DELETE:
        if (shift)
            RichCut(wnd, state);
        else
            DeleteRange(wnd, state, caret, ctrl ? WordRight(doc, caret) : NextPosition(doc, caret));
        return;
    case VK_BACK:
        // Only Ctrl+Back is handled as a key; plain Back is deleted in RichChar when its character
        // 8 arrives, so handling it here too would delete twice.
        if (ctrl && !state.HasSelection())
            DeleteRange(wnd, state, WordLeft(doc, caret), caret);
        return;
    case VK_INSERT:
        if (ctrl)
            RichCopy(wnd, state);
        else if (shift)
            RichPaste(wnd, state);
        return;
    default:
        return;
    }
}

void RichChar(HWND wnd, RichEditState& state, BYTE ch)
{
    // Ctrl with a letter arrives as the letter's place in the alphabet, so 1 is A and 22 is V.
    switch (ch) {
    case 1:  // Ctrl+A
        RichSetSelection(wnd, state, 0, state.Doc.Length());
        return;
    case 2:  // Ctrl+B
        ToggleEffect(wnd, state, CFM_BOLD);
        return;
    case 3:  // Ctrl+C
        RichCopy(wnd, state);
        return;
    case 21:  // Ctrl+U
        ToggleEffect(wnd, state, CFM_UNDERLINE);
        return;
    case 22:  // Ctrl+V
        RichPaste(wnd, state);
        return;
    case 24:  // Ctrl+X
        RichCut(wnd, state);
        return;
    case 25:  // Ctrl+Y
        RichUndoRedo(wnd, state, true);
        return;
    case 26:  // Ctrl+Z
        RichUndoRedo(wnd, state, false);
        return;
    case 8:  // Back
        if (!IsKeyDown(VK_CONTROL))
            DeleteRange(wnd, state, PreviousPosition(state.Doc, state.Caret), state.Caret);
        return;
    case '\r':
    case '\n':
        // Shift+Enter breaks the line inside the paragraph; Enter starts a new paragraph, and
        // an undo step of its own.
        state.Undo.StopTyping();
        RichUserReplace(wnd, state, RichTypedFragment(state, IsKeyDown(VK_SHIFT) ? "\v" : "\r"), false);
        return;
    case '\t':
        // Ctrl+I arrives as the tab's character; Ctrl+Tab brings none.
        if (IsKeyDown(VK_CONTROL))
            ToggleEffect(wnd, state, CFM_ITALIC);
        else
            RichUserReplace(wnd, state, RichTypedFragment(state, "\t"), true);
        return;
    default:
        break;
    }
    // Control characters without a case above are dropped and not inserted as text.
    if (ch < 32)
        return;
    const char text[1] = {static_cast<char>(ch)};
    RichUserReplace(wnd, state, RichTypedFragment(state, std::string_view(text, 1)), true);
}

void RichCopy(HWND wnd, RichEditState& state)
{
    if (!state.HasSelection())
        return;
    // Both forms are built before the clipboard is opened, so it stays open only for the handover.
    const AnsiString text = RichText(state, state.SelStart(), state.SelEnd(), true);
    const std::string rtf = WriteRtf(state.Doc.Copy(state.SelStart(), state.SelEnd()));
    if (!OpenClipboard(wnd))
        return;
    // Emptying also makes wnd the clipboard's owner, which RichOfferClipboard tests later.
    EmptyClipboard();
    // A successful SetClipboardData passes the block to the system, which then frees it; only a
    // refused block is still ours to free.
    if (HGLOBAL block = MakeBlock(text); block && !SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    if (!state.IsPlainText()) {
        if (HGLOBAL block = MakeBlock(rtf); block && !SetClipboardData(RichTextFormat(), block))
            GlobalFree(block);
    }
    CloseClipboard();
    state.ClipboardChars = state.SelEnd() - state.SelStart();
}

void RichOfferClipboard(HWND wnd, RichEditState& state)
{
    if (state.ClipboardChars < 0 || GetClipboardOwner() != wnd)
        return;
    ENSAVECLIPBOARD offer;
    offer.cch = state.ClipboardChars;
    // Cleared before the parent is asked, so the same copy is offered only once. A nonzero answer
    // empties the clipboard.
    state.ClipboardChars = -1;
    if (RichNotify(wnd, offer.nmhdr, EN_SAVECLIPBOARD) != 0 && OpenClipboard(wnd)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

void RichCut(HWND wnd, RichEditState& state)
{
    // Returns silently when read-only, ahead of the beep in RichUserReplace. The copy comes first,
    // so protected text may reach the clipboard even if its removal is then refused.
    if (IsReadOnly(wnd) || !state.HasSelection())
        return;
    RichCopy(wnd, state);
    RichUserReplace(wnd, state, RichTypedFragment(state, {}), false);
}

void RichPaste(HWND wnd, RichEditState& state)
{
    if (IsReadOnly(wnd) || !OpenClipboard(wnd))
        return;
    std::string bytes;
    bool isRtf = false;
    // RTF is preferred unless the window holds plain text; if its data cannot be had, isRtf stays
    // false and CF_TEXT is tried.
    if (!state.IsPlainText() && IsClipboardFormatAvailable(RichTextFormat())) {
        if (HANDLE data = GetClipboardData(RichTextFormat())) {
            bytes = BlockBytes(data);
            isRtf = true;
        }
    }
    if (!isRtf) {
        if (HANDLE data = GetClipboardData(CF_TEXT))
            bytes = BlockBytes(data);
    }
    // The bytes are already copied, so the clipboard is closed before the edit, during which the
    // parent may be notified.
    CloseClipboard();
    if (bytes.empty())
        return;
    RichFragment fragment = isRtf ? RichFragmentFromBytes(state, bytes, true) : RichTypedFragment(state, bytes);
    RichUserReplace(wnd, state, fragment, false);
}

bool RichCanPaste(UINT format)
{
    // Format 0 asks whether either supported format is there; any other number must be one of the
    // two.
    if (format != 0)
        return (format == CF_TEXT || format == RichTextFormat()) && IsClipboardFormatAvailable(format);
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(RichTextFormat());
}

bool RichUndoRedo(HWND wnd, RichEditState& state, bool isRedo)
{
    if (IsReadOnly(wnd))
        return false;
    int start = 0;
    int end = 0;
    // The undo stack changes the document and reports the affected range, which becomes the
    // selection. With nothing to undo or redo, nothing else is touched.
    if (!(isRedo ? state.Undo.Redo(state.Doc, start, end) : state.Undo.Undo(state.Doc, start, end)))
        return false;
    state.IsModified = true;
    state.HasInsertFormat = false;
    state.Anchor = state.Doc.Snap(start);
    state.Caret = state.Doc.Snap(end);
    RichRefresh(wnd, state, true);
    RichContentChanged(wnd, state);
    RichSelectionChanged(wnd, state);
    return true;
}
