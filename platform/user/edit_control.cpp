/*
 * Runs the edit control's window class, from creating its state to painting, keyboard, mouse,
 * scrolling and the EM_ messages. Each window owns an EditState holding the text model, the font
 * measurements and the table of visual lines. EditWindowProc looks that state up for each message
 * and passes it to HandleMessage. User edits go through UserReplace into the model and then
 * TextChanged, which rebuilds the lines, notifies the parent and refreshes the view. Line numbers
 * and offsets come from the layout, so Relayout has to run after a change of text, font, width or
 * style before anything is measured or painted.
 */
#include "platform/user/edit_control.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/caret.h"
#include "platform/user/clipboard.h"
#include "platform/user/cursors.h"
#include "platform/user/edit_model.h"
#include "platform/user/edit_view.h"
#include "platform/user/resource_names.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/sounds.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Counted into widths and scroll ranges as well as the caret itself, so a caret standing after the
// last character still has a pixel to show in.
constexpr int kCaretWidth = 1;
constexpr int kWheelLines = 3;

// Everything one control remembers between messages. Create hangs it on the window object's
// ClassData, which owns it, so a reference to it is good only while the window lives. Layout
// stores starts and lengths that index into Model's text, which makes it stale from the moment the
// text changes until Relayout.
class EditState : public WindowExtra
{
public:
    EditModel Model;
    EditMeasure Measure;
    EditLayout Layout;
    int LeftMargin = 0;
    int RightMargin = 0;
    bool HasFormatRect = false;  // EM_SETRECT gave the rectangle; otherwise it follows the client
    // Means something only while HasFormatRect is set. Read it through FormatRectOf, which picks
    // between this rectangle and the client area.
    TRect FormatRect{};
    int ScrollX = 0;             // pixels of the text scrolled off to the left
    int FirstLine = 0;           // multi-line: the line at the top
    bool HasFocus = false;
    bool IsSelecting = false;    // the left button is down and dragging extends the selection
    // A client x coordinate, with a negative value meaning that no column is being kept. The next
    // vertical move then takes it from the caret.
    int GoalX = -1;              // Up and Down keep the column the caret started from
    // Holds the character widths of the line measured last. Each MeasureLine call overwrites it,
    // so finish with one line before measuring another.
    std::vector<int> Advances;   // scratch
    // The characters as painted, filled by DisplayText for one line at a time. PaintInto indexes
    // it in step with Advances.
    AnsiString Display;          // scratch
};

// Answers null when the window is unknown, has no ClassData yet, or carries the data of another
// class, because dynamic_cast checks the real type and passes null through. Handlers also call it
// after notifying the parent or moving the focus, to learn whether the control still exists.
EditState* StateOf(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    return window ? dynamic_cast<EditState*>(window->ClassData.get()) : nullptr;
}

// The window's style bits are the one record of read-only, password, alignment and scrolling
// modes. Asking afresh lets a style change take effect without a copy in EditState to keep in
// step.
DWORD StyleOf(HWND wnd)
{
    return static_cast<DWORD>(GetWindowLong(wnd, GWL_STYLE));
}

bool IsMultiLine(DWORD style)
{
    return (style & ES_MULTILINE) != 0;
}

// A multi-line control wraps unless it scrolls sideways.
bool IsWrapping(DWORD style)
{
    return IsMultiLine(style) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

bool ScrollsSideways(DWORD style)
{
    return (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0;
}

// Gives the area in which text is laid out, in client coordinates. A rectangle set by message is
// used as it stands, without the margins; otherwise the margins are taken off the client area.
TRect FormatRectOf(HWND wnd, const EditState& state)
{
    if (state.HasFormatRect)
        return state.FormatRect;
    RECT client{};
    GetClientRect(wnd, &client);
    TRect rect = client;
    rect.Left += state.LeftMargin;
    // Keeps the width from going negative in a narrow window. With a client 15 wide and margins of
    // 10 each, Left is 10 and Right would be 5, so Right becomes 10 and the width 0.
    rect.Right = std::max(rect.Left, rect.Right - state.RightMargin);
    return rect;
}

int VisibleLines(HWND wnd, const EditState& state)
{
    const TRect rect = FormatRectOf(wnd, state);
    // Counts whole lines: a height of 50 with 16-pixel lines gives 3, and the partial fourth is
    // left out. The minimum of 1 keeps page steps from becoming zero in a rectangle lower than one
    // line.
    return std::max(1, (rect.Bottom - rect.Top) / state.Measure.LineHeight());
}

// Packs the control's id and the code into WM_COMMAND, as dialogs expect. SendMessage runs the
// parent's handler to its end before this returns, so code after a call meets whatever that
// handler did to the control.
void Notify(HWND wnd, WORD code)
{
    HWND parent = GetParent(wnd);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(wnd)), code),
                    reinterpret_cast<LPARAM>(wnd));
}

// Rebuilds the line table from the current text, style, rectangle and font. It leaves FirstLine
// and ScrollX alone, so a caller that may end up with fewer lines clamps FirstLine afterwards.
void Relayout(HWND wnd, EditState& state)
{
    const DWORD style = StyleOf(wnd);
    const TRect rect = FormatRectOf(wnd, state);
    // Masking needs both ES_PASSWORD and a single-line control; in other cases the character is
    // reset to 0. Code that turns masking on must therefore have the style bit in place before
    // Relayout runs, or the character it set is lost.
    state.Measure.SetPasswordChar(IsMultiLine(style) || !(style & ES_PASSWORD) ? 0 : state.Measure.PasswordChar());
    state.Layout.Build(state.Model.Text(), IsMultiLine(style), IsWrapping(style), rect.Right - rect.Left, state.Measure);
}

// The advances of a visual line, into state.Advances; answers the line's width.
int MeasureLine(EditState& state, int line)
{
    // The line is cut straight out of the model's text by its stored start and length, so the
    // layout has to match the text at this point.
    const EditLine& l = state.Layout.Line(line);
    state.Measure.Advances(std::string_view(state.Model.Text()).substr(l.Start, l.Length), state.Advances);
    int width = 0;
    for (int advance : state.Advances)
        width += advance;
    return width;
}

// Where the line's first character starts, from the format rectangle's left edge, before scrolling.
int AlignmentOffset(DWORD style, int formatWidth, int lineWidth)
{
    // In a rectangle 100 wide, a line of 60 starts at 40 when right-aligned and at 20 when
    // centred. A line wider than the rectangle has no room to share out and starts at 0, which
    // leaves the overflow to scrolling. ES_RIGHT wins if both bits are set.
    const int room = std::max(0, formatWidth - lineWidth);
    if (style & ES_RIGHT)
        return room;
    if (style & ES_CENTER)
        return room / 2;
    return 0;
}

// The caret point of a position, in client coordinates.
TPoint PointOfChar(HWND wnd, EditState& state, int pos)
{
    const DWORD style = StyleOf(wnd);
    const TRect rect = FormatRectOf(wnd, state);
    const int line = state.Layout.LineFromChar(pos);
    const int width = MeasureLine(state, line);
    int x = rect.Left + AlignmentOffset(style, rect.Right - rect.Left, width) - state.ScrollX;
    // The count is capped at the characters measured, so a position beyond them lands at the
    // line's end instead of reading past Advances.
    const int count = std::min<int>(pos - state.Layout.Line(line).Start, static_cast<int>(state.Advances.size()));
    for (int i = 0; i < count; ++i)
        x += state.Advances[i];
    const int y = rect.Top + (line - state.FirstLine) * state.Measure.LineHeight();
    return {x, y};
}

// The position nearest a client point: the line under it (clamped to the text) and the character
// boundary nearest its x.
int CharOfPoint(HWND wnd, EditState& state, const TPoint& point, int* lineOut = nullptr)
{
    const DWORD style = StyleOf(wnd);
    const TRect rect = FormatRectOf(wnd, state);
    int line = 0;
    if (IsMultiLine(style)) {
        const int dy = point.Y - rect.Top;
        // Rounds towards minus infinity, where plain division would round towards zero. With
        // 16-pixel lines, a point 1 pixel above the rectangle gives row -1 and one 17 above gives
        // -2. Dragging above the top therefore reaches earlier lines, and the caret scrolls them
        // into view.
        const int row = dy >= 0 ? dy / state.Measure.LineHeight() : -((-dy + state.Measure.LineHeight() - 1) / state.Measure.LineHeight());
        line = std::clamp(state.FirstLine + row, 0, state.Layout.LineCount() - 1);
    }
    if (lineOut)
        *lineOut = line;
    const int width = MeasureLine(state, line);
    int x = rect.Left + AlignmentOffset(style, rect.Right - rect.Left, width) - state.ScrollX;
    const EditLine& l = state.Layout.Line(line);
    for (int i = 0; i < l.Length; ++i) {
        const int advance = state.Advances[static_cast<std::size_t>(i)];
        // The boundary flips at the character's middle, with the odd pixel going to the left half.
        // For a width of 7 the limit is 3 + 1 = 4, so offsets 0 to 3 choose the position before
        // the character and 4 to 6 go on to the next.
        if (point.X < x + advance / 2 + (advance % 2))
            return state.Model.Snap(l.Start + i);
        x += advance;
    }
    // The point lies right of the last character's middle, or the line is empty, so the answer is
    // the line's end.
    return state.Model.Snap(l.Start + l.Length);
}

// Reports FirstLine and ScrollX to whichever bars the style has. SIF_DISABLENOSCROLL greys a bar
// out when everything fits instead of removing it, so the client width does not change while
// typing.
void UpdateScrollBars(HWND wnd, EditState& state)
{
    const DWORD style = StyleOf(wnd);
    if (style & WS_VSCROLL) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = state.Layout.LineCount() - 1;
        info.nPage = static_cast<UINT>(VisibleLines(wnd, state));
        info.nPos = state.FirstLine;
        SetScrollInfo(wnd, SB_VERT, &info, TRUE);
    }
    if (style & WS_HSCROLL) {
        const TRect rect = FormatRectOf(wnd, state);
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = state.Layout.MaxWidth() + kCaretWidth;
        info.nPage = static_cast<UINT>(std::max(0, rect.Right - rect.Left));
        info.nPos = state.ScrollX;
        SetScrollInfo(wnd, SB_HORZ, &info, TRUE);
    }
}

// Erasing can be left out because PaintInto fills the whole client area itself; erasing first
// would only add flicker.
void RedrawWithoutErasing(HWND wnd)
{
    InvalidateRect(wnd, nullptr, FALSE);
}

void PlaceCaret(HWND wnd, EditState& state)
{
    // The system caret is shared with other windows, so without the focus SetCaretPos could move a
    // caret that belongs to one of them.
    if (!state.HasFocus)
        return;
    const TPoint point = PointOfChar(wnd, state, state.Model.Caret());
    SetCaretPos(point.X, point.Y);
}

// The highest line that can stand at the top while the last page stays full. It is 0 when all
// lines fit, and it depends on the layout, so use it after Relayout.
int MaxFirstLine(HWND wnd, EditState& state)
{
    return std::max(0, state.Layout.LineCount() - VisibleLines(wnd, state));
}

// Scrolls so that the caret is in view; answers whether anything moved.
bool ScrollCaretIntoView(HWND wnd, EditState& state)
{
    const DWORD style = StyleOf(wnd);
    const TRect rect = FormatRectOf(wnd, state);
    const int oldFirst = state.FirstLine;
    const int oldScroll = state.ScrollX;
    const int caret = state.Model.Caret();
    if (IsMultiLine(style)) {
        const int line = state.Layout.LineFromChar(caret);
        const int visible = VisibleLines(wnd, state);
        if (line < state.FirstLine)
            state.FirstLine = line;
        else if (line >= state.FirstLine + visible)
            state.FirstLine = line - visible + 1;
    }
    if (ScrollsSideways(style)) {
        const int formatWidth = rect.Right - rect.Left;
        const TPoint point = PointOfChar(wnd, state, caret);
        const int x = point.X - rect.Left + state.ScrollX;  // caret offset in the unscrolled line
        // In a rectangle 100 wide with nothing scrolled, a caret at 120 sets ScrollX to 120 + 1 -
        // 100 = 21. That puts the caret at offset 99, the last visible pixel column.
        if (x < state.ScrollX)
            state.ScrollX = x;
        else if (x + kCaretWidth > state.ScrollX + formatWidth)
            state.ScrollX = x + kCaretWidth - formatWidth;
        // Nothing is left scrolled off when the whole line fits again.
        const int width = MeasureLine(state, state.Layout.LineFromChar(caret));
        // Limited to single-line controls, because in a multi-line one the caret's line may fit
        // while other lines still need the scrolling.
        if (!IsMultiLine(style) && width + kCaretWidth <= formatWidth)
            state.ScrollX = 0;
        state.ScrollX = std::max(0, state.ScrollX);
    }
    return oldFirst != state.FirstLine || oldScroll != state.ScrollX;
}

// After the selection or the view changed: the caret, the bars and the picture follow.
void Refresh(HWND wnd, EditState& state, bool scrollCaret)
{
    if (scrollCaret)
        ScrollCaretIntoView(wnd, state);
    UpdateScrollBars(wnd, state);
    RedrawWithoutErasing(wnd);
    PlaceCaret(wnd, state);
}

// The common end of a text change. The lines are rebuilt before the clamp, since MaxFirstLine
// counts them. EN_UPDATE goes out before the new text is scheduled for drawing and EN_CHANGE after
// it.
void TextChanged(HWND wnd, EditState& state)
{
    Relayout(wnd, state);
    state.FirstLine = std::clamp(state.FirstLine, 0, MaxFirstLine(wnd, state));
    Notify(wnd, EN_UPDATE);
    Refresh(wnd, state, true);
    Notify(wnd, EN_CHANGE);
}

AnsiString ApplyCase(DWORD style, std::string_view text)
{
    if (style & ES_UPPERCASE)
        return AnsiUpperCase(text);
    if (style & ES_LOWERCASE)
        return AnsiLowerCase(text);
    return AnsiString(text);
}

// A change the user makes: refused in a read-only control, cut to the limit (and, in a
// single-line control that does not scroll, to what fits the width) with EN_MAXTEXT.
void UserReplace(HWND wnd, EditState& state, std::string_view text, EditModel::ChangeKind kind)
{
    const DWORD style = StyleOf(wnd);
    if (style & ES_READONLY) {
        MessageBeep(0);
        return;
    }
    AnsiString insert = ApplyCase(style, text);
    bool isCutByWidth = false;
    if (!IsMultiLine(style) && !ScrollsSideways(style) && !insert.empty()) {
        const TRect rect = FormatRectOf(wnd, state);
        const AnsiString& current = state.Model.Text();
        const int start = state.Model.SelStart();
        const int end = state.Model.SelEnd();
        // Drops bytes from the end of the insertion until the whole resulting line fits, counting
        // the selection as already replaced. If five equally wide characters fit and "wxyz" goes
        // in after "abc", then "yz" is cut and "wx" inserted. If nothing fits, the insertion ends
        // up empty.
        while (!insert.empty()) {
            const AnsiString result = current.substr(0, start) + insert + current.substr(end);
            if (state.Measure.Width(result) + kCaretWidth <= rect.Right - rect.Left)
                break;
            insert.pop_back();
            isCutByWidth = true;
        }
    }
    const EditModel::ReplaceResult result = state.Model.ReplaceSelection(insert, true, kind);
    if (result.IsCut || isCutByWidth) {
        Notify(wnd, EN_MAXTEXT);
        // The parent may have destroyed the control while handling EN_MAXTEXT, and state would
        // then refer to freed memory.
        if (!StateOf(wnd))
            return;
    }
    if (result.IsChanged)
        TextChanged(wnd, state);
}

// Uses the same condition as Relayout: ES_PASSWORD on a multi-line control masks nothing, so
// copying stays allowed there.
bool IsPassword(HWND wnd)
{
    return (StyleOf(wnd) & ES_PASSWORD) && !IsMultiLine(StyleOf(wnd));
}

void CopySelection(HWND wnd, EditState& state)
{
    if (IsPassword(wnd))
        return;  // a password never leaves the control
    if (!state.Model.HasSelection())
        return;
    SetClipboardText(wnd, state.Model.SelectedText());
}

// Without a selection nothing happens. The test also keeps a read-only control from beeping when
// there is nothing to clear.
void ClearSelection(HWND wnd, EditState& state)
{
    if (state.Model.HasSelection())
        UserReplace(wnd, state, {}, EditModel::ChangeKind::Other);
}

// Cutting a password would delete what the user cannot get back from the clipboard, so a
// password control refuses the whole cut; a read-only one refuses it too.
void CutSelection(HWND wnd, EditState& state)
{
    if (IsPassword(wnd) || (StyleOf(wnd) & ES_READONLY))
        return;
    CopySelection(wnd, state);
    ClearSelection(wnd, state);
}

// Takes a private copy of the text and closes the clipboard before UserReplace, since that sends
// notifications to the parent, whose handlers may want to open the clipboard themselves.
void Paste(HWND wnd, EditState& state)
{
    const DWORD style = StyleOf(wnd);
    if (style & ES_READONLY)
        return;
    if (!OpenClipboard(wnd))
        return;
    AnsiString text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
        const std::size_t size = GlobalSize(block);
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            // The search for the terminator stops at the block's size, so data without a closing
            // zero is not read past its end.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    // One line holds no line break: a single-line control takes the first line only.
    if (!IsMultiLine(style)) {
        // "one\r\ntwo" pastes as "one". Text that begins with a line break becomes empty, and the
        // selection is then left as it was.
        const std::size_t end = text.find_first_of("\r\n");
        if (end != AnsiString::npos)
            text.resize(end);
    }
    if (!text.empty())
        UserReplace(wnd, state, text, EditModel::ChangeKind::Other);
}

void Undo(HWND wnd, EditState& state)
{
    if (StyleOf(wnd) & ES_READONLY)
        return;
    if (state.Model.Undo())
        TextChanged(wnd, state);
}

// Treats "\r\n" as one character so that the caret cannot stop between its halves. In "ab\r\ncd"
// position 2 leads to 4. At the end of the text the position stays where it is.
int NextChar(const EditModel& model, int pos)
{
    const AnsiString& text = model.Text();
    if (pos + 1 < model.Length() && text[pos] == '\r' && text[pos + 1] == '\n')
        return pos + 2;
    return std::min(pos + 1, model.Length());
}

// Steps back one byte and lets Snap settle on a valid character boundary. From position 0 this
// asks for -1, so Snap has to accept positions before the text.
int PreviousChar(const EditModel& model, int pos)
{
    return model.Snap(pos - 1);
}

int LineEnd(const EditState& state, int line)
{
    const EditLine& l = state.Layout.Line(line);
    return l.Start + l.Length;
}

// The position on another visual line at the column the caret keeps while moving up and down.
int PosOnLine(HWND wnd, EditState& state, int line)
{
    const TRect rect = FormatRectOf(wnd, state);
    const int y = rect.Top + (line - state.FirstLine) * state.Measure.LineHeight();
    return CharOfPoint(wnd, state, {state.GoalX, y});
}

// With extend the anchor stays and only the caret end moves; otherwise both go to pos and any
// selection collapses.
void MoveCaret(HWND wnd, EditState& state, int pos, bool extend)
{
    if (extend)
        state.Model.SetSelection(state.Model.Anchor(), pos);
    else
        state.Model.SetSelection(pos, pos);
    Refresh(wnd, state, true);
}

bool IsKeyDown(int key)
{
    // GetKeyState sets the top bit of its 16-bit result while a key is down, which makes it
    // negative. It tells the state that belongs to the message being handled, so a quick release
    // does not change what a shortcut means.
    return GetKeyState(key) < 0;
}

void KeyDown(HWND wnd, EditState& state, WPARAM key)
{
    const DWORD style = StyleOf(wnd);
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool ctrl = IsKeyDown(VK_CONTROL);
    EditModel& model = state.Model;
    const int caret = model.Caret();
    const bool isVertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
    // A sideways move, an edit or another key gives the caret a new column, so the remembered one
    // is dropped.
    if (!isVertical)
        state.GoalX = -1;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        const bool left = key == VK_LEFT;
        int pos;
        if (ctrl)
            pos = left ? model.WordLeft(caret) : model.WordRight(caret);
        else if (model.HasSelection() && !shift)
            pos = left ? model.SelStart() : model.SelEnd();  // a collapsing selection keeps its edge
        else
            pos = left ? PreviousChar(model, caret) : NextChar(model, caret);
        MoveCaret(wnd, state, pos, shift);
        return;
    }
    case VK_HOME:
    case VK_END: {
        const bool home = key == VK_HOME;
        int pos;
        if (ctrl || !IsMultiLine(style)) {
            pos = home ? 0 : model.Length();
        } else {
            const int line = state.Layout.LineFromChar(caret);
            pos = home ? state.Layout.Line(line).Start : LineEnd(state, line);
        }
        MoveCaret(wnd, state, pos, shift);
        return;
    }
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!IsMultiLine(style)) {
            // One line: up and down move as left and right do.
            if (key == VK_UP || key == VK_DOWN)
                MoveCaret(wnd, state, key == VK_UP ? PreviousChar(model, caret) : NextChar(model, caret), shift);
            return;
        }
        if (state.GoalX < 0)
            state.GoalX = PointOfChar(wnd, state, caret).X;
        const int line = state.Layout.LineFromChar(caret);
        const int step = (key == VK_UP || key == VK_DOWN) ? 1 : VisibleLines(wnd, state);
        const bool up = key == VK_UP || key == VK_PRIOR;
        const int target = std::clamp(up ? line - step : line + step, 0, state.Layout.LineCount() - 1);
        if (target == line) {
            // Paging past the first or last line goes to the text's end, which becomes the column.
            state.GoalX = -1;
            MoveCaret(wnd, state, up ? (key == VK_PRIOR ? 0 : caret) : (key == VK_NEXT ? model.Length() : caret), shift);
            return;
        }
        if (key == VK_PRIOR || key == VK_NEXT) {
            // The page moves with the caret, so the caret keeps its row on the screen.
            state.FirstLine = std::clamp(state.FirstLine + (up ? -step : step), 0, MaxFirstLine(wnd, state));
        } else if (target < state.FirstLine || target >= state.FirstLine + VisibleLines(wnd, state)) {
            state.FirstLine = std::clamp(up ? target : target - VisibleLines(wnd, state) + 1, 0, MaxFirstLine(wnd, state));
        }
        const int goal = state.GoalX;
        MoveCaret(wnd, state, PosOnLine(wnd, state, target), shift);
        state.GoalX = goal;
        return;
    }
    case VK_DELETE:
        if (shift) {
            CutSelection(wnd, state);
            return;
        }
        if (!model.HasSelection()) {
            if (caret >= model.Length())
                return;
            // With nothing selected, the next character is selected first so that one path does
            // every deletion. A line break goes as a whole because NextChar steps over both of its
            // bytes.
            model.SetSelection(caret, NextChar(model, caret));
        }
        UserReplace(wnd, state, {}, EditModel::ChangeKind::Deleting);
        return;
    case VK_INSERT:
        if (ctrl)
            CopySelection(wnd, state);
        else if (shift)
            Paste(wnd, state);
        return;
    default:
        return;
    }
}

// Handles WM_CHAR. Ctrl with a letter arrives here as a control code, so those shortcuts are met
// as characters and not in KeyDown. Line breaks are stored as "\r\n", the pair NextChar steps over
// as one.
void CharTyped(HWND wnd, EditState& state, BYTE ch)
{
    const DWORD style = StyleOf(wnd);
    EditModel& model = state.Model;
    state.GoalX = -1;
    switch (ch) {
    case 1:  // Ctrl+A
        model.SetSelection(0, model.Length());
        Refresh(wnd, state, true);
        return;
    case 3:  // Ctrl+C
        CopySelection(wnd, state);
        return;
    case 22:  // Ctrl+V
        Paste(wnd, state);
        return;
    case 24:  // Ctrl+X
        CutSelection(wnd, state);
        return;
    case 26:  // Ctrl+Z
        Undo(wnd, state);
        return;
    case 8:  // Back
        if (!model.HasSelection()) {
            if (model.Caret() == 0)
                return;
            // The anchor stays at the old caret and the caret end moves back, so the character
            // before the caret is selected and then deleted.
            model.SetSelection(model.Caret(), PreviousChar(model, model.Caret()));
        }
        UserReplace(wnd, state, {}, EditModel::ChangeKind::Deleting);
        return;
    case '\r':
        // Without ES_WANTRETURN the Return key belongs to the dialog (its default button).
        if (IsMultiLine(style) && (style & ES_WANTRETURN))
            UserReplace(wnd, state, "\r\n", EditModel::ChangeKind::Typing);
        return;
    case '\n':  // Ctrl+Return always breaks the line
        if (IsMultiLine(style))
            UserReplace(wnd, state, "\r\n", EditModel::ChangeKind::Typing);
        return;
    case '\t':
        if (IsMultiLine(style))
            UserReplace(wnd, state, "\t", EditModel::ChangeKind::Typing);
        return;
    default:
        break;
    }
    // Control codes without a case above, such as Escape, insert nothing.
    if (ch < 32)
        return;
    if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return;
    }
    // The array has no terminating zero, so the view is given its length of 1.
    const char text[1] = {static_cast<char>(ch)};
    UserReplace(wnd, state, std::string_view(text, 1), EditModel::ChangeKind::Typing);
}

// Scrolls a multi-line control by lines; answers the lines actually moved.
int ScrollLines(HWND wnd, EditState& state, int lines)
{
    const int old = state.FirstLine;
    state.FirstLine = std::clamp(state.FirstLine + lines, 0, MaxFirstLine(wnd, state));
    if (state.FirstLine != old)
        Refresh(wnd, state, false);
    return state.FirstLine - old;
}

void ScrollBarRequest(HWND wnd, EditState& state, bool vertical, WORD code)
{
    const TRect rect = FormatRectOf(wnd, state);
    if (vertical) {
        const int page = VisibleLines(wnd, state);
        int lines = 0;
        switch (code) {
        case SB_LINEUP: lines = -1; break;
        case SB_LINEDOWN: lines = 1; break;
        case SB_PAGEUP: lines = -page; break;
        case SB_PAGEDOWN: lines = page; break;
        case SB_TOP: lines = -state.FirstLine; break;
        // Deliberately more than can be scrolled; ScrollLines cuts it back to the last full page.
        case SB_BOTTOM: lines = state.Layout.LineCount(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The position packed into the scroll message has only 16 bits, so the full tracking
            // position is asked from the bar.
            SCROLLINFO info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(wnd, SB_VERT, &info);
            lines = info.nTrackPos - state.FirstLine;
            break;
        }
        default: return;
        }
        if (ScrollLines(wnd, state, lines) != 0)
            Notify(wnd, EN_VSCROLL);
        return;
    }
    const int width = rect.Right - rect.Left;
    const int old = state.ScrollX;
    // The widest line plus the caret, less what is visible: 300 + 1 - 100 leaves 201 pixels to
    // scroll. If everything fits it is 0, and the clamp below then brings ScrollX to 0.
    const int maxScroll = std::max(0, state.Layout.MaxWidth() + kCaretWidth - width);
    switch (code) {
    case SB_LINELEFT: state.ScrollX -= state.Measure.AveCharWidth(); break;
    case SB_LINERIGHT: state.ScrollX += state.Measure.AveCharWidth(); break;
    case SB_PAGELEFT: state.ScrollX -= width; break;
    case SB_PAGERIGHT: state.ScrollX += width; break;
    case SB_LEFT: state.ScrollX = 0; break;
    case SB_RIGHT: state.ScrollX = maxScroll; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(wnd, SB_HORZ, &info);
        state.ScrollX = info.nTrackPos;
        break;
    }
    default: return;
    }
    state.ScrollX = std::clamp(state.ScrollX, 0, maxScroll);
    if (state.ScrollX != old) {
        Refresh(wnd, state, false);
        Notify(wnd, EN_HSCROLL);
    }
}

// Draws in two passes per line: the whole text in the normal colour, then the selected part over
// it. The parent picks the background brush through the colour message, and DefWindowProc supplies
// one if it answers none.
void PaintInto(HDC dc, HWND wnd, EditState& state)
{
    const DWORD style = StyleOf(wnd);
    const bool isEnabled = IsWindowEnabled(wnd) != FALSE;
    // A read-only or disabled edit looks like static text, and its parent colours it as such.
    const UINT colorMessage = (style & ES_READONLY) || !isEnabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HWND parent = GetParent(wnd);
    LRESULT brush = parent ? SendMessage(parent, colorMessage, reinterpret_cast<WPARAM>(dc),
                                         reinterpret_cast<LPARAM>(wnd))
                           : 0;
    if (!brush)
        brush = DefWindowProc(wnd, colorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(wnd));
    // Set after the colour message so that grey replaces whatever text colour the parent chose.
    if (!isEnabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT client{};
    GetClientRect(wnd, &client);
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(brush));

    HGDIOBJ oldFont = SelectObject(dc, state.Measure.Font() ? static_cast<HGDIOBJ>(state.Measure.Font())
                                                            : GetStockObject(SYSTEM_FONT));
    // Glyphs are drawn without a background of their own, so the parent's brush shows between
    // them.
    SetBkMode(dc, TRANSPARENT);
    // Read back after the colour message, because the parent's handler sets its text colour on
    // this DC. The selection pass changes the colour, so the loop restores this value for each
    // line.
    const COLORREF textColor = GetTextColor(dc);
    const TRect rect = FormatRectOf(wnd, state);
    const int lineHeight = state.Measure.LineHeight();
    // The selection is hidden without the focus unless ES_NOHIDESEL asks for it; the model keeps
    // it either way.
    const bool showSelection = state.Model.HasSelection() && (state.HasFocus || (style & ES_NOHIDESEL));
    const int selStart = state.Model.SelStart();
    const int selEnd = state.Model.SelEnd();
    const int lastLine = IsMultiLine(style) ? state.Layout.LineCount() - 1 : 0;
    for (int line = IsMultiLine(style) ? state.FirstLine : 0; line <= lastLine; ++line) {
        const int y = rect.Top + (line - (IsMultiLine(style) ? state.FirstLine : 0)) * lineHeight;
        if (y >= rect.Bottom)
            break;
        const EditLine& l = state.Layout.Line(line);
        const int width = MeasureLine(state, line);
        state.Measure.DisplayText(std::string_view(state.Model.Text()).substr(l.Start, l.Length), state.Display);
        const int x = rect.Left + AlignmentOffset(style, rect.Right - rect.Left, width) - state.ScrollX;
        TRect lineRect{rect.Left, y, rect.Right, std::min(y + lineHeight, rect.Bottom)};
        SetTextColor(dc, textColor);
        ExtTextOut(dc, x, y, ETO_CLIPPED, &lineRect, state.Display.data(), static_cast<UINT>(state.Display.size()),
                   state.Advances.data());
        // Turns the selection into offsets within this line. For a line starting at 10 with length
        // 5 and a selection from 12 to 20, a is 2 and b is 15 - 10 = 5. When the line lies outside
        // the selection, a is not below b and nothing is highlighted.
        const int a = std::max(selStart, l.Start) - l.Start;
        const int b = std::min(selEnd, l.Start + l.Length) - l.Start;
        if (showSelection && a < b) {
            int left = x;
            for (int i = 0; i < a; ++i)
                left += state.Advances[i];
            int right = left;
            for (int i = a; i < b; ++i)
                right += state.Advances[i];
            // The highlight is clipped to the format rectangle, but the text is still drawn from
            // the unclipped left, so the characters fall exactly on those of the first pass when
            // scrolled.
            TRect selRect{std::max(left, rect.Left), y, std::min(right, rect.Right), lineRect.Bottom};
            if (selRect.Left < selRect.Right) {
                SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                ExtTextOut(dc, left, y, ETO_CLIPPED | ETO_OPAQUE, &selRect, state.Display.data() + a,
                           static_cast<UINT>(b - a), state.Advances.data() + a);
            }
        }
    }
    // A font must not stay selected in a DC it does not belong to, or its owner could not delete
    // it.
    SelectObject(dc, oldFont);
}

// A DC handed in (WM_PAINT's wParam, as a copy of a window's picture asks for it, or a print-client
// request) is drawn into as it is, its state kept; otherwise the edit paints its own window.
void Paint(HWND wnd, EditState& state, HDC given)
{
    if (given != nullptr) {
        const int saved = SaveDC(given);
        PaintInto(given, wnd, state);
        RestoreDC(given, saved);
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(wnd, &paint);
    if (!dc)
        return;
    PaintInto(dc, wnd, state);
    EndPaint(wnd, &paint);
}

void SetMargins(HWND wnd, EditState& state, WPARAM flags, LPARAM value)
{
    // EC_USEFONTINFO asks for a margin from the font, here half the average character width: 7
    // pixels give 3. Other values are pixels.
    auto margin = [&state](WORD requested) {
        return requested == EC_USEFONTINFO ? state.Measure.AveCharWidth() / 2 : static_cast<int>(requested);
    };
    if (flags & EC_LEFTMARGIN)
        state.LeftMargin = margin(LOWORD(value));
    if (flags & EC_RIGHTMARGIN)
        state.RightMargin = margin(HIWORD(value));
    // The margins narrow the format rectangle, so wrapping and the caret position have to be
    // worked out again.
    Relayout(wnd, state);
    Refresh(wnd, state, true);
}

// Goes through SHORT so that a negative coordinate of a scrolled-off character survives in 16
// bits: -5 is stored as 0xFFFB, which the caller reads back as a signed word.
LRESULT PackPoint(const TPoint& point)
{
    return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(point.X)), static_cast<WORD>(static_cast<SHORT>(point.Y)));
}

// Handles WM_NCCREATE, where FALSE makes the window's creation fail. Text and password character
// are only stored here; the first layout is made at WM_CREATE.
LRESULT Create(HWND wnd, LPARAM lParam)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return FALSE;
    auto state = std::make_unique<EditState>();
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    if (create && create->lpszName)
        state->Model.SetText(create->lpszName);
    if ((window->Style & ES_PASSWORD) && !IsMultiLine(window->Style))
        state->Measure.SetPasswordChar('*');
    // The state is handed to the window before the default processing, so messages sent from there
    // on already find it.
    window->ClassData = std::move(state);
    return DefWindowProc(wnd, WM_NCCREATE, 0, lParam);
}

// The style is read once before the switch, so a case that changes it works from the old bits
// here, while the helpers ask StyleOf again and see the new ones.
LRESULT HandleMessage(HWND wnd, EditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const DWORD style = StyleOf(wnd);
    EditModel& model = state.Model;
    switch (msg) {
    case WM_CREATE:
        Relayout(wnd, state);
        UpdateScrollBars(wnd, state);
        return 0;
    case WM_SIZE:
        Relayout(wnd, state);
        // A wider window may wrap into fewer lines, which can leave the old top line beyond the
        // last page.
        state.FirstLine = std::clamp(state.FirstLine, 0, MaxFirstLine(wnd, state));
        Refresh(wnd, state, false);
        return 0;
    case WM_STYLECHANGED:
        Relayout(wnd, state);
        Refresh(wnd, state, false);
        return 0;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        model.SetText(text ? std::string_view(text) : std::string_view());
        // The old scroll position means nothing for the new text, so the view starts at the top
        // left before TextChanged brings the caret in.
        state.ScrollX = 0;
        state.FirstLine = 0;
        TextChanged(wnd, state);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // Leaves room for the terminator: a buffer of 5 receives 4 characters and a zero, and 4 is
        // returned. The zero-size test above keeps wParam - 1 from wrapping round to a huge count.
        const std::size_t count = std::min<std::size_t>(wParam - 1, model.Text().size());
        std::memcpy(buffer, model.Text().data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return model.Length();
    case WM_SETFONT:
        state.Measure.SetFont(reinterpret_cast<HFONT>(wParam));
        Relayout(wnd, state);
        if (state.HasFocus) {
            // The caret's height follows the font, so it has to be created anew, and a new caret
            // starts hidden until ShowCaret.
            CreateCaret(wnd, nullptr, kCaretWidth, state.Measure.LineHeight());
            ShowCaret(wnd);
        }
        ScrollCaretIntoView(wnd, state);
        UpdateScrollBars(wnd, state);
        PlaceCaret(wnd, state);
        if (lParam)
            RedrawWithoutErasing(wnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.Measure.Font());
    case WM_GETDLGCODE:
        // A multi-line control asks the dialog for all keys, since Tab is text there and Return
        // may be.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (IsMultiLine(style) ? DLGC_WANTALLKEYS : 0);
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT fills the background with the colours the parent picks
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // Paint takes a null DC to mean a real WM_PAINT and calls BeginPaint, so a print request
        // without a DC must not get that far.
        if (msg == WM_PAINT || wParam != 0)
            Paint(wnd, state, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ENABLE:
        RedrawWithoutErasing(wnd);
        return 0;
    case WM_SETFOCUS:
        state.HasFocus = true;
        CreateCaret(wnd, nullptr, kCaretWidth, state.Measure.LineHeight());
        PlaceCaret(wnd, state);
        ShowCaret(wnd);
        RedrawWithoutErasing(wnd);
        Notify(wnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state.HasFocus = false;
        // Another window may already have made its own caret, which must not be destroyed here.
        if (CaretOwner() == wnd)
            DestroyCaret();
        RedrawWithoutErasing(wnd);
        Notify(wnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(wnd, state, wParam);
        return 0;
    case WM_CHAR:
        CharTyped(wnd, state, static_cast<BYTE>(wParam));
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != wnd)
            SetFocus(wnd);
        // SetFocus sends messages at once, among them EN_SETFOCUS to the parent, whose handler may
        // destroy this control.
        if (!StateOf(wnd))
            return 0;
        const int pos = CharOfPoint(wnd, state, LParamToPoint(lParam));
        if (wParam & MK_SHIFT)
            model.SetSelection(model.Anchor(), pos);
        else
            model.SetSelection(pos, pos);
        state.GoalX = -1;
        state.IsSelecting = true;
        // With the capture, moves and the button's release keep arriving when the mouse leaves the
        // window, which is what lets a drag scroll the text.
        SetCapture(wnd);
        Refresh(wnd, state, true);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state.IsSelecting && GetCapture() == wnd) {
            const int pos = CharOfPoint(wnd, state, LParamToPoint(lParam));
            // Mouse moves within the same character change nothing, so the redraw is skipped.
            if (pos != model.Caret()) {
                model.SetSelection(model.Anchor(), pos);
                Refresh(wnd, state, true);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.IsSelecting) {
            state.IsSelecting = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the button's release may never arrive here; ending
        // the drag now keeps later moves from selecting.
        state.IsSelecting = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        int start = 0;
        int end = 0;
        model.WordAt(CharOfPoint(wnd, state, LParamToPoint(lParam)), start, end);
        model.SetSelection(start, end);
        Refresh(wnd, state, true);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (IsMultiLine(style)) {
            // A positive delta means the wheel turned away from the user, towards the start of the
            // text. A delta of 240 is 2 notches and scrolls by -6 lines.
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (notches && ScrollLines(wnd, state, -notches * kWheelLines) != 0)
                Notify(wnd, EN_VSCROLL);
            return 0;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The window's own bars send a zero lParam; a nonzero one names a separate scroll bar
        // control.
        if (lParam == 0)
            ScrollBarRequest(wnd, state, msg == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_CUT:
        CutSelection(wnd, state);
        return 0;
    case WM_COPY:
        CopySelection(wnd, state);
        return 0;
    case WM_PASTE:
        Paste(wnd, state);
        return 0;
    case WM_CLEAR:
        if (!(style & ES_READONLY))
            ClearSelection(wnd, state);
        return 0;
    case WM_UNDO:
    case EM_UNDO: {
        // Asked before the undo, because undoing may itself change what CanUndo answers.
        const bool could = model.CanUndo() && !(style & ES_READONLY);
        Undo(wnd, state);
        return could ? TRUE : FALSE;
    }
    case EM_CANUNDO:
        return model.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        model.EmptyUndo();
        return 0;
    case EM_GETSEL: {
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(model.SelStart());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(model.SelEnd());
        return MAKELRESULT(static_cast<WORD>(model.SelStart()), static_cast<WORD>(model.SelEnd()));
    }
    case EM_SETSEL: {
        const int start = static_cast<int>(static_cast<LONG>(wParam));
        const int end = static_cast<int>(static_cast<LONG>(lParam));
        if (start == -1) {
            // -1 drops the selection and leaves the caret where it was.
            model.SetSelection(model.Caret(), model.Caret());
        } else {
            const int length = model.Length();
            // The first value becomes the anchor and the second the caret end, with a negative one
            // standing for the end of the text. So 0 and -1 select everything. The view stays put;
            // EM_SCROLLCARET brings the caret in.
            model.SetSelection(start < 0 ? length : start, end < 0 ? length : end);
        }
        Refresh(wnd, state, false);
        return 0;
    }
    // A change made by the program, not the user: it goes straight to the model, so the read-only
    // test, case conversion and width cut of UserReplace do not apply. wParam says whether it can
    // be undone.
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        const EditModel::ReplaceResult result =
            model.ReplaceSelection(text ? std::string_view(text) : std::string_view(), wParam != 0);
        if (result.IsCut) {
            Notify(wnd, EN_MAXTEXT);
            if (!StateOf(wnd))
                return 0;
        }
        if (result.IsChanged)
            TextChanged(wnd, state);
        return 0;
    }
    case EM_LIMITTEXT: {
        // Zero asks for the largest limit. The comparison is unsigned, so a negative value passed
        // by the caller counts as huge and gets the same limit.
        const WPARAM limit = wParam == 0 || wParam > WPARAM(EditModel::kMaxLimit) ? WPARAM(EditModel::kMaxLimit) : wParam;
        model.SetLimit(static_cast<int>(limit));
        return 0;
    }
    case EM_GETLIMITTEXT:
        return model.Limit();
    case EM_SETMARGINS:
        SetMargins(wnd, state, wParam, lParam);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(static_cast<WORD>(state.LeftMargin), static_cast<WORD>(state.RightMargin));
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = FormatRectOf(wnd, state);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP: {
        const RECT* rect = reinterpret_cast<const RECT*>(lParam);
        // A null rectangle drops the one set earlier, and the format area follows the client and
        // the margins again.
        state.HasFormatRect = rect != nullptr;
        if (rect)
            state.FormatRect = *rect;
        Relayout(wnd, state);
        state.FirstLine = std::clamp(state.FirstLine, 0, MaxFirstLine(wnd, state));
        ScrollCaretIntoView(wnd, state);
        UpdateScrollBars(wnd, state);
        PlaceCaret(wnd, state);
        if (msg == EM_SETRECT)
            RedrawWithoutErasing(wnd);
        return 0;
    }
    case EM_POSFROMCHAR: {
        const int index = static_cast<int>(wParam);
        // The index may equal the length, which gives the caret point after the last character.
        if (index < 0 || index > model.Length())
            return -1;
        return PackPoint(PointOfChar(wnd, state, index));
    }
    case EM_CHARFROMPOS: {
        int line = 0;
        const int pos = CharOfPoint(wnd, state, LParamToPoint(lParam), &line);
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        const int index = static_cast<int>(static_cast<LONG>(msg == EM_EXLINEFROMCHAR ? lParam : LPARAM(wParam)));
        if (!IsMultiLine(style))
            return 0;
        return state.Layout.LineFromChar(index < 0 ? model.SelStart() : std::min(index, model.Length()));
    }
    case EM_LINEINDEX: {
        const int line = static_cast<int>(static_cast<LONG>(wParam));
        if (line < 0)
            return state.Layout.Line(state.Layout.LineFromChar(model.Caret())).Start;
        if (line >= state.Layout.LineCount())
            return -1;
        return state.Layout.Line(line).Start;
    }
    case EM_LINELENGTH: {
        const int index = static_cast<int>(static_cast<LONG>(wParam));
        if (index < 0) {
            // The characters of the selection's lines that the selection leaves out.
            const int first = state.Layout.LineFromChar(model.SelStart());
            const int last = state.Layout.LineFromChar(model.SelEnd());
            // For lines starting at 0 and 7, the second 5 long, and a selection from 2 to 9, this
            // is 2 before the selection plus 12 - 9 = 3 after it, so 5.
            return (model.SelStart() - state.Layout.Line(first).Start) + (LineEnd(state, last) - model.SelEnd());
        }
        return state.Layout.Line(state.Layout.LineFromChar(std::min(index, model.Length()))).Length;
    }
    case EM_GETLINE: {
        char* buffer = reinterpret_cast<char*>(lParam);
        const int line = IsMultiLine(style) ? static_cast<int>(wParam) : 0;
        if (!buffer || line < 0 || line >= state.Layout.LineCount())
            return 0;
        WORD size = 0;
        // Has to be read before the copy below overwrites it. No terminating zero is added, so the
        // caller must go by the returned count.
        std::memcpy(&size, buffer, sizeof(size));  // the caller's buffer size, in its first word
        const EditLine& l = state.Layout.Line(line);
        const int count = std::min<int>(size, l.Length);
        std::memcpy(buffer, model.Text().data() + l.Start, static_cast<std::size_t>(count));
        return count;
    }
    case EM_GETLINECOUNT:
        return IsMultiLine(style) ? state.Layout.LineCount() : 1;
    case EM_GETFIRSTVISIBLELINE: {
        if (IsMultiLine(style))
            return state.FirstLine;
        // One line: the first character not scrolled off to the left.
        MeasureLine(state, 0);
        int x = 0;
        int index = 0;
        // A character cut by the left edge still counts as visible. With widths of 8 and ScrollX
        // at 10, the first ends at 8 and is passed, the second ends at 16, and the answer is 1.
        while (index < static_cast<int>(state.Advances.size()) && x + state.Advances[index] <= state.ScrollX)
            x += state.Advances[index++];
        return index;
    }
    case EM_LINESCROLL: {
        if (!IsMultiLine(style))
            return FALSE;
        const int chars = static_cast<int>(static_cast<LONG>(wParam));
        const int lines = static_cast<int>(static_cast<LONG>(lParam));
        if (ScrollsSideways(style) && chars) {
            const TRect rect = FormatRectOf(wnd, state);
            const int maxScroll = std::max(0, state.Layout.MaxWidth() + kCaretWidth - (rect.Right - rect.Left));
            state.ScrollX = std::clamp(state.ScrollX + chars * state.Measure.AveCharWidth(), 0, maxScroll);
        }
        state.FirstLine = std::clamp(state.FirstLine + lines, 0, MaxFirstLine(wnd, state));
        Refresh(wnd, state, false);
        return TRUE;
    }
    case EM_SCROLL: {
        if (!IsMultiLine(style))
            return FALSE;
        const int page = VisibleLines(wnd, state);
        int lines = 0;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: lines = -1; break;
        case SB_LINEDOWN: lines = 1; break;
        case SB_PAGEUP: lines = -page; break;
        case SB_PAGEDOWN: lines = page; break;
        default: return FALSE;
        }
        const int moved = ScrollLines(wnd, state, lines);
        // The low word tells how many lines really moved, negative for up, which is less than
        // asked near either end.
        return MAKELRESULT(static_cast<WORD>(static_cast<SHORT>(moved)), TRUE);
    }
    case EM_SCROLLCARET:
        Refresh(wnd, state, true);
        return TRUE;
    case EM_GETMODIFY:
        return model.IsModified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        model.SetModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        // The style bit is the whole switch: editing commands test it when they run, and painting
        // uses it to choose the colour message, hence the redraw.
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
        RedrawWithoutErasing(wnd);
        return TRUE;
    case EM_SETPASSWORDCHAR: {
        if (IsMultiLine(style))
            return 0;
        const char ch = static_cast<char>(wParam);
        // Character and style are both set before Relayout, which would reset the character to 0
        // if it found no ES_PASSWORD. A zero character clears the bit and shows the text plainly.
        state.Measure.SetPasswordChar(ch);
        SetWindowLong(wnd, GWL_STYLE, static_cast<LONG>(ch ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
        Relayout(wnd, state);
        Refresh(wnd, state, true);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        // Through BYTE, so that a character above 127 comes back as a positive value and not
        // sign-extended.
        return static_cast<BYTE>(state.Measure.PasswordChar());
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT EditWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
        return Create(wnd, lParam);
    EditState* state = StateOf(wnd);
    // Messages that arrive before WM_NCCREATE has attached the state, or after it is gone, get the
    // default handling.
    if (!state)
        return DefWindowProc(wnd, msg, wParam, lParam);
    return HandleMessage(wnd, *state, msg, wParam, lParam);
}

void RegisterEditClass()
{
    WNDCLASS existing;
    // Makes repeated calls harmless: an edit class that is already registered is left as it is.
    if (GetClassInfo(nullptr, kEditClassName, &existing))
        return;
    WNDCLASS wc;
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double-clicking would not
    // select a word.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &EditWindowProc;
    wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
    wc.lpszClassName = kEditClassName;
    RegisterClass(&wc);
}

void UnregisterEditClass()
{
    UnregisterClass(kEditClassName, nullptr);
}
