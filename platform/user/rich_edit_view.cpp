/*
 * Maps between document and client coordinates and keeps the window in step with the text. A
 * client point is the format rectangle's corner plus the document point minus the scroll offset,
 * and painting, hit testing and the caret all rest on that relation. RichRefresh is the step to
 * take after the text or the window changes: it sets the wrap width before any height is read and
 * then clamps the offsets. Notifications are sent synchronously, so the parent's code runs inside
 * them and may destroy the control before they return.
 */
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/caret.h"
#include "platform/user/messages.h"
#include "platform/user/rich_edit_internal.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>

// The rich edit's view: where the text lies in the window, painting, scrolling, the caret, the
// mouse, and the notifications the parent receives.

namespace {

constexpr int kWheelLines = 3;

bool ScrollsSideways(HWND wnd)
{
    return !RichIsWrapping(wnd);
}

// Zero when the text fits; 500 pixels of text in a rectangle 200 high scroll as far as 300.
int MaxScrollY(HWND wnd, RichEditState& state)
{
    return std::max(0, state.Layout.TotalHeight(state.Doc) - RichFormatRect(wnd).Height());
}

int MaxScrollX(HWND wnd, RichEditState& state)
{
    if (!ScrollsSideways(wnd))
        return 0;
    // The extra pixel leaves room for the one pixel wide caret behind the widest line's last
    // character.
    return std::max(0, state.Layout.MaxWidth(state.Doc) + 1 - RichFormatRect(wnd).Width());
}

int LineStep(RichEditState& state)
{
    return std::max(1, state.Layout.FirstLineHeight(state.Doc));
}

void UpdateScrollBars(HWND wnd, RichEditState& state)
{
    const DWORD style = RichStyleOf(wnd);
    const TRect rect = RichFormatRect(wnd);
    const UINT disable = (style & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (state.HasVertBar) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | disable;
        info.nMin = 0;
        // nMax is inclusive and a scroll bar stops at nMax - nPage + 1, so 500 pixels of text on a
        // page of 200 stop at 499 - 200 + 1 = 300, the same as MaxScrollY.
        info.nMax = std::max(0, state.Layout.TotalHeight(state.Doc) - 1);
        info.nPage = static_cast<UINT>(std::max(0, rect.Height()));
        info.nPos = state.ScrollY;
        SetScrollInfo(wnd, SB_VERT, &info, TRUE);
    }
    if (state.HasHorzBar) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | disable;
        info.nMin = 0;
        // Nothing is taken off here, because MaxScrollX counts one pixel more for the caret.
        // Wrapped text gets a range of 0, as it has nothing to scroll to.
        info.nMax = ScrollsSideways(wnd) ? state.Layout.MaxWidth(state.Doc) : 0;
        info.nPage = static_cast<UINT>(std::max(0, rect.Width()));
        info.nPos = state.ScrollX;
        SetScrollInfo(wnd, SB_HORZ, &info, TRUE);
    }
}

// Moves the offsets just far enough to show the caret and leaves clamping to RichRefresh. A caret
// at Y 300, 16 high, in a view of 200 scrolls to 316 - 200 = 116. If the caret is taller than the
// view, min picks its top edge.
void ScrollCaretIntoView(HWND wnd, RichEditState& state)
{
    const TRect rect = RichFormatRect(wnd);
    const RichLayout::CaretBox box = state.Layout.CaretOf(state.Doc, state.Caret);
    if (box.Y < state.ScrollY)
        state.ScrollY = box.Y;
    else if (box.Y + box.Height > state.ScrollY + rect.Height())
        state.ScrollY = std::min(box.Y, box.Y + box.Height - rect.Height());
    if (ScrollsSideways(wnd)) {
        if (box.X < state.ScrollX)
            state.ScrollX = box.X;
        else if (box.X + 1 > state.ScrollX + rect.Width())
            state.ScrollX = box.X + 1 - rect.Width();
    }
}

COLORREF BackgroundOf(HWND wnd, const RichEditState& state)
{
    if (!IsWindowEnabled(wnd))
        return GetSysColor(COLOR_BTNFACE);
    return state.IsSysBackground ? GetSysColor(COLOR_WINDOW) : state.Background;
}

// The link under a client point, as document positions; false when there is none.
bool LinkAt(HWND wnd, RichEditState& state, const TPoint& point, CHARRANGE& range)
{
    const TRect rect = RichFormatRect(wnd);
    if (!state.IsAutoUrl || point.X < rect.Left)
        return false;
    const int pos = RichPositionAtPoint(wnd, state, point);
    const RichDocument::Place place = state.Doc.PlaceOf(pos);
    std::vector<std::pair<int, int>> links;
    FindLinks(state.Doc.Paragraph(place.Paragraph).Text, links);
    for (const auto& link : links) {
        if (place.Offset >= link.first && place.Offset < link.second) {
            // FindLinks gives offsets within the paragraph, with the end exclusive; the base turns
            // them into document positions.
            const int base = state.Doc.ParagraphStart(place.Paragraph);
            range.cpMin = base + link.first;
            range.cpMax = base + link.second;
            return true;
        }
    }
    return false;
}

// EN_MSGFILTER and EN_LINK for a mouse message; true when the parent asks to drop it.
bool ParentDropsMouse(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (state.EventMask & ENM_MOUSEEVENTS) {
        MSGFILTER filter;
        filter.msg = msg;
        filter.wParam = wParam;
        filter.lParam = lParam;
        if (RichNotify(wnd, filter.nmhdr, EN_MSGFILTER) != 0)
            return true;
    }
    CHARRANGE range;
    // A wheel message carries screen coordinates in lParam, so it cannot be tested against links
    // in the client area.
    if ((state.EventMask & ENM_LINK) && msg != WM_MOUSEWHEEL && LinkAt(wnd, state, LParamToPoint(lParam), range)) {
        ENLINK link;
        link.msg = msg;
        link.wParam = wParam;
        link.lParam = lParam;
        link.chrg = range;
        if (RichNotify(wnd, link.nmhdr, EN_LINK) != 0)
            return true;
    }
    return false;
}

// The positions of the visual line at a client y, with its break, for the selection bar.
void LineAtY(HWND wnd, RichEditState& state, int y, int& start, int& end)
{
    const TRect rect = RichFormatRect(wnd);
    const int pos = state.Layout.PositionAt(state.Doc, 0, y - rect.Top + state.ScrollY);
    state.Layout.LineBounds(state.Doc, pos, start, end);
    const RichDocument::Place place = state.Doc.PlaceOf(end);
    if (place.Offset == state.Doc.Paragraph(place.Paragraph).Length())
        end = std::min(state.Doc.Length(), end + state.Doc.BreakLength());
    else
        end = std::min(state.Doc.Length(), end + 1);
}

}  // namespace

TRect RichFormatRect(HWND wnd)
{
    RECT client{};
    GetClientRect(wnd, &client);
    TRect rect = client;
    // Without a state the selection bar is left out. Right is held at or beyond Left, so a window
    // narrower than its margins gives a width of 0 and not a negative one.
    const RichEditState* state = RichStateOf(wnd);
    rect.Left += kRichLeftMargin + (state && state->HasSelectionBar ? kSelectionBarWidth : 0);
    rect.Right = std::max(rect.Left, rect.Right - kRichLeftMargin);
    return rect;
}

// The text wraps at the window's width unless the control scrolls sideways on its own.
bool RichIsWrapping(HWND wnd)
{
    return !(RichStyleOf(wnd) & ES_AUTOHSCROLL);
}

void RichPlaceCaret(HWND wnd, RichEditState& state)
{
    if (!state.HasFocus)
        return;
    const RichLayout::CaretBox box = state.Layout.CaretOf(state.Doc, state.Caret);
    // CreateCaret fixes the height and leaves the caret hidden, so it is made anew and shown only
    // when the height differs or this window does not own it; otherwise moving it is enough.
    if (box.Height != state.CaretHeight || CaretOwner() != wnd) {
        CreateCaret(wnd, nullptr, 1, box.Height);
        ShowCaret(wnd);
        state.CaretHeight = box.Height;
    }
    const TPoint point = RichPointOfPosition(wnd, state, state.Caret);
    SetCaretPos(point.X, point.Y);
}

// The way back from RichPositionAtPoint, but without clamping: a position scrolled out of view
// gives a point outside the rectangle. With Left 10, box.X 50 and ScrollX 20 the point's X is 40.
TPoint RichPointOfPosition(HWND wnd, RichEditState& state, int pos)
{
    const TRect rect = RichFormatRect(wnd);
    const RichLayout::CaretBox box = state.Layout.CaretOf(state.Doc, pos);
    return {rect.Left + box.X - state.ScrollX, rect.Top + box.Y - state.ScrollY};
}

int RichPositionAtPoint(HWND wnd, RichEditState& state, const TPoint& client)
{
    const TRect rect = RichFormatRect(wnd);
    // The clamp sends points above the text to its first line and points below it to its last, so
    // a drag out of the window still has a position.
    const int y = std::clamp(client.Y - rect.Top + state.ScrollY, 0, std::max(0, state.Layout.TotalHeight(state.Doc) - 1));
    return state.Layout.PositionAt(state.Doc, client.X - rect.Left + state.ScrollX, y);
}

// Brings what depends on the text and the window's size up to date. The wrap width comes first
// since it decides the heights; the caret is brought into view before the clamp, which may correct
// the result; the bars and the caret then take the final offsets.
void RichRefresh(HWND wnd, RichEditState& state, bool scrollCaret)
{
    const TRect rect = RichFormatRect(wnd);
    state.Layout.SetWrapWidth(RichIsWrapping(wnd) ? std::max(1, rect.Width()) : 0);
    const int oldX = state.ScrollX;
    const int oldY = state.ScrollY;
    if (scrollCaret)
        ScrollCaretIntoView(wnd, state);
    state.ScrollY = std::clamp(state.ScrollY, 0, MaxScrollY(wnd, state));
    state.ScrollX = std::clamp(state.ScrollX, 0, MaxScrollX(wnd, state));
    UpdateScrollBars(wnd, state);
    // No erase is asked for, since RichPaint fills the whole client area itself.
    InvalidateRect(wnd, nullptr, FALSE);
    RichPlaceCaret(wnd, state);
    if (oldY != state.ScrollY && (state.EventMask & ENM_SCROLL))
        RichNotifyCommand(wnd, EN_VSCROLL);
    if (oldX != state.ScrollX && (state.EventMask & ENM_SCROLL))
        RichNotifyCommand(wnd, EN_HSCROLL);
}

void RichPaint(HWND wnd, RichEditState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(wnd, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(wnd, &client);
    const HBRUSH background = CreateSolidBrush(BackgroundOf(wnd, state));
    // Filled before the clip is set, so that the margins and the selection bar get the background
    // too.
    FillRect(dc, &client, background);
    DeleteObject(background);

    const TRect rect = RichFormatRect(wnd);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    // A control without the focus shows its selection only under ES_NOHIDESEL; the empty range 0
    // to 0 paints as no selection.
    const bool showSelection = state.HasFocus || (RichStyleOf(wnd) & ES_NOHIDESEL);
    const int selStart = showSelection && !state.IsSelectionHidden ? state.SelStart() : 0;
    const int selEnd = showSelection && !state.IsSelectionHidden ? state.SelEnd() : 0;
    RichPaintColors colors;
    colors.Text = IsWindowEnabled(wnd) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    colors.Highlight = GetSysColor(COLOR_HIGHLIGHT);
    colors.HighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    colors.Link = GetSysColor(COLOR_HOTLIGHT);
    const int originX = rect.Left - state.ScrollX;
    const int originY = rect.Top - state.ScrollY;
    const int paintTop = std::max<int>(paint.rcPaint.Top, rect.Top);
    const int count = state.Doc.ParagraphCount();
    // Starts at the paragraph under the top of the update area and stops at the first one below
    // it. Scrolled by 300 with the rectangle's top at 10, originY is -290, and an update from 10
    // starts at document y 300.
    for (int i = state.Layout.ParagraphAt(state.Doc, paintTop - originY); i < count; ++i) {
        const int top = originY + state.Layout.ParagraphTop(state.Doc, i);
        if (top >= std::min<int>(paint.rcPaint.Bottom, rect.Bottom))
            break;
        state.Layout.PaintParagraph(dc, state.Doc, i, originX, top, selStart, selEnd, colors, state.IsAutoUrl);
    }
    RestoreDC(dc, saved);
    EndPaint(wnd, &paint);
}

void RichScrollBy(HWND wnd, RichEditState& state, int dx, int dy)
{
    const int oldX = state.ScrollX;
    const int oldY = state.ScrollY;
    state.ScrollY = std::clamp(state.ScrollY + dy, 0, MaxScrollY(wnd, state));
    state.ScrollX = std::clamp(state.ScrollX + dx, 0, MaxScrollX(wnd, state));
    if (oldX == state.ScrollX && oldY == state.ScrollY)
        return;
    UpdateScrollBars(wnd, state);
    InvalidateRect(wnd, nullptr, FALSE);
    RichPlaceCaret(wnd, state);
    if (state.EventMask & ENM_SCROLL)
        RichNotifyCommand(wnd, oldY != state.ScrollY ? EN_VSCROLL : EN_HSCROLL);
}

void RichScrollRequest(HWND wnd, RichEditState& state, bool vertical, WORD code)
{
    const TRect rect = RichFormatRect(wnd);
    const int line = LineStep(state);
    // A vertical page keeps one line of the old view: 200 high with lines of 16 moves by 184. It
    // is at least one line, so a tiny window still scrolls.
    const int page = std::max(line, vertical ? rect.Height() - line : rect.Width());
    const int current = vertical ? state.ScrollY : state.ScrollX;
    int target = current;
    switch (code) {
    case SB_LINEUP: target = current - line; break;
    case SB_LINEDOWN: target = current + line; break;
    case SB_PAGEUP: target = current - page; break;
    case SB_PAGEDOWN: target = current + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = vertical ? MaxScrollY(wnd, state) : MaxScrollX(wnd, state); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info;
        // SIF_TRACKPOS gives the full 32 bit thumb position, which the scroll message cuts to 16
        // bits.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(wnd, vertical ? SB_VERT : SB_HORZ, &info);
        target = info.nTrackPos;
        break;
    }
    default: return;
    }
    if (vertical)
        RichScrollBy(wnd, state, 0, target - current);
    else
        RichScrollBy(wnd, state, target - current, 0);
}

LRESULT RichMouse(HWND wnd, RichEditState& state, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For WM_CAPTURECHANGED lParam is a window handle and not a point, and the drag has to end
    // whatever the parent would answer.
    if (msg != WM_CAPTURECHANGED && ParentDropsMouse(wnd, state, msg, wParam, lParam))
        return 0;
    const TPoint point = LParamToPoint(lParam);
    const bool isInSelectionBar = state.HasSelectionBar && point.X < RichFormatRect(wnd).Left;
    switch (msg) {
    case WM_LBUTTONDOWN: {
        if (GetFocus() != wnd)
            SetFocus(wnd);
        // SetFocus runs focus handlers, which may destroy this control, so the state is looked up
        // before it is used again.
        if (RichStateOf(wnd) != &state)
            return 0;
        if (isInSelectionBar) {
            int start = 0;
            int end = 0;
            LineAtY(wnd, state, point.Y, start, end);
            RichSetSelection(wnd, state, (wParam & MK_SHIFT) ? state.Anchor : start, end);
        } else {
            const int pos = RichPositionAtPoint(wnd, state, point);
            RichSetSelection(wnd, state, (wParam & MK_SHIFT) ? state.Anchor : pos, pos);
        }
        state.IsSelecting = true;
        SetCapture(wnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state.IsSelecting && GetCapture() == wnd) {
            const int pos = RichPositionAtPoint(wnd, state, point);
            if (pos != state.Caret)
                RichSetSelection(wnd, state, state.Anchor, pos);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.IsSelecting) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
            // function.
            state.IsSelecting = false;
            if (GetCapture() == wnd)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        state.IsSelecting = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        int start = 0;
        int end = 0;
        if (isInSelectionBar) {
            // A double click in the bar takes the whole paragraph.
            const int paragraph = state.Doc.PlaceOf(RichPositionAtPoint(wnd, state, {RichFormatRect(wnd).Left, point.Y})).Paragraph;
            start = state.Doc.ParagraphStart(paragraph);
            // The next paragraph's start lies behind the break, so the break is selected too.
            end = paragraph + 1 < state.Doc.ParagraphCount() ? state.Doc.ParagraphStart(paragraph + 1) : state.Doc.Length();
        } else {
            const int pos = RichPositionAtPoint(wnd, state, point);
            const RichDocument::Place place = state.Doc.PlaceOf(pos);
            const std::string_view text = state.Doc.Paragraph(place.Paragraph).Text;
            auto isWord = [&text](int i) { return text[static_cast<std::size_t>(i)] != ' ' && text[static_cast<std::size_t>(i)] != '\t' && text[static_cast<std::size_t>(i)] != '\v'; };
            // Widens both ways from the click up to a blank, a tab or a '\v'. In "foo bar  baz" a
            // click at 5 goes back to 4 and on to 7, and the two blanks move the end to 9. A click
            // on a blank just behind a word takes that word.
            int a = place.Offset;
            int b = place.Offset;
            while (a > 0 && isWord(a - 1))
                --a;
            while (b < static_cast<int>(text.size()) && isWord(b))
                ++b;
            while (b < static_cast<int>(text.size()) && text[static_cast<std::size_t>(b)] == ' ')
                ++b;  // the word takes its trailing blanks, as a word selection does
            start = state.Doc.PositionOf({place.Paragraph, a});
            end = state.Doc.PositionOf({place.Paragraph, b});
        }
        RichSetSelection(wnd, state, start, end);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Turning the wheel away from the user gives a positive delta: 240 is 2 notches and
        // scrolls up by 6 lines, hence the minus sign.
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        RichScrollBy(wnd, state, 0, -notches * kWheelLines * LineStep(state));
        return 0;
    }
    default:
        return 0;
    }
}

void RichNotifyCommand(HWND wnd, WORD code)
{
    if (HWND parent = GetParent(wnd))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(wnd)), code),
                    reinterpret_cast<LPARAM>(wnd));
}

// The header has to be the first member of its notification structure, since the parent casts its
// address back to the whole. Without a parent the answer is 0, which ParentDropsMouse reads as
// keeping the message.
LRESULT RichNotify(HWND wnd, NMHDR& header, UINT code)
{
    HWND parent = GetParent(wnd);
    if (!parent)
        return 0;
    header.hwndFrom = wnd;
    header.idFrom = static_cast<std::uintptr_t>(GetDlgCtrlID(wnd));
    header.code = code;
    return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(header.idFrom), reinterpret_cast<LPARAM>(&header));
}

void RichSelectionChanged(HWND wnd, RichEditState& state)
{
    if (state.NotifiedSelStart == state.SelStart() && state.NotifiedSelEnd == state.SelEnd())
        return;
    // Stored even when the parent did not ask for the event, so turning ENM_SELCHANGE on later
    // does not report an old change. Stored before sending, so a nested call with the same
    // selection finds nothing new.
    state.NotifiedSelStart = state.SelStart();
    state.NotifiedSelEnd = state.SelEnd();
    if (!(state.EventMask & ENM_SELCHANGE))
        return;
    SELCHANGE change;
    change.chrg.cpMin = state.SelStart();
    change.chrg.cpMax = state.SelEnd();
    const int length = state.SelEnd() - state.SelStart();
    change.seltyp = length == 0 ? SEL_EMPTY : static_cast<WORD>(SEL_TEXT | (length > 1 ? SEL_MULTICHAR : 0));
    RichNotify(wnd, change.nmhdr, EN_SELCHANGE);
}

void RichRequestResize(HWND wnd, RichEditState& state, bool always)
{
    if (!(state.EventMask & ENM_REQUESTRESIZE))
        return;
    const int height = state.Layout.TotalHeight(state.Doc);
    if (!always && height == state.RequestedHeight)
        return;
    // Set before sending, so that a parent that resizes the control in answer is not asked for the
    // same height again, unless always is set.
    state.RequestedHeight = height;
    const TRect rect = RichFormatRect(wnd);
    REQRESIZE request;
    request.rc = {rect.Left, rect.Top, rect.Right, rect.Top + height};
    RichNotify(wnd, request.nmhdr, EN_REQUESTRESIZE);
}

// Reports EN_UPDATE, then EN_CHANGE, then a wanted resize. The parent may destroy the control in
// either of the first two, so the state is looked up again before its event mask is read.
void RichContentChanged(HWND wnd, RichEditState& state)
{
    if (state.EventMask & ENM_UPDATE)
        RichNotifyCommand(wnd, EN_UPDATE);
    if (RichStateOf(wnd) != &state)
        return;
    if (state.EventMask & ENM_CHANGE)
        RichNotifyCommand(wnd, EN_CHANGE);
    if (RichStateOf(wnd) != &state)
        return;
    RichRequestResize(wnd, state, false);
}
