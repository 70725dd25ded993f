// The client's own scroll bars: a client made with WS_HSCROLL or WS_VSCROLL shows a bar while its
// documents reach beyond its area on that side, and scrolling moves the documents. The bars are
// worked out again (WM_MDICALCCHILDSCROLL, posted once for many changes) whenever a document
// moves, is sized, shown, hidden or destroyed, and when the client's own size changes. A maximised
// document fills the client: no bars then.
//
// The position is always 0 at the client's current origin, the range reaching from the leftmost
// (topmost) edge of a document to the farthest, so that a bar's thumb shows where the client's
// area lies among its documents; a scroll moves the documents and works the bars out anew.
#include "platform/user/mdi_client.h"
#include "platform/user/mdi_internal.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace mdi_internal
{
namespace
{
// One arrow click scrolls this far.
constexpr int kMdiScrollLine = 16;

// What the visible documents cover, in the client's coordinates; empty when none is visible.
TRect DocumentsExtent(HWND client)
{
    TRect extent{};
    bool any = false;
    for (HWND child : VisibleChildrenOf(client)) {
        TRect bounds;
        GetWindowRect(child, &bounds);
        TPoint corners[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
        MapWindowPoints(nullptr, client, corners, 2);
        const TRect place{corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
        extent = any ? TRect{std::min(extent.Left, place.Left), std::min(extent.Top, place.Top),
                             std::max(extent.Right, place.Right), std::max(extent.Bottom, place.Bottom)}
                     : place;
        any = true;
    }
    return extent;
}

// The client area the client's own procedure leaves itself with the given bars shown, from its
// origin: a frame may draw the client without frame and bars, so that a shown bar takes no room.
TRect ClientAreaWithBars(HWND client, DWORD bars)
{
    TRect rect;
    GetWindowRect(client, &rect);
    rect = {0, 0, rect.Width(), rect.Height()};
    Window* window = FindWindowObject(client);
    if (window == nullptr)
        return rect;
    const DWORD style = window->Style;
    window->Style = (style & ~DWORD(WS_HSCROLL | WS_VSCROLL)) | bars;
    SendMessage(client, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    if ((window = FindWindowObject(client)) != nullptr)
        window->Style = style;
    return {0, 0, rect.Width(), rect.Height()};
}

bool HasMaximisedDocument(HWND client)
{
    for (HWND child : VisibleChildrenOf(client))
        if (IsZoomed(child))
            return true;
    return false;
}

// Shows the bar over [low, high) with the page visible, or hides it.
void SetClientBar(HWND client, int bar, bool needed, int low, int high, int page)
{
    if (!needed) {
        ShowScrollBar(client, bar, FALSE);
        return;
    }
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = low;
    info.nMax = high - 1;
    info.nPage = UINT(page);
    info.nPos = 0;
    SetScrollInfo(client, bar, &info, TRUE);
}
} // namespace

void RecalculateScrollBars(HWND client)
{
    ClientState* state = StateOf(client);
    if (state == nullptr || !state->CanScroll || state->IsScrolling || state->IsClosing)
        return;
    state->IsScrolling = true;  // the bars' own showing resizes the client: no recalculation inside
    // The area the client has without bars, and the room each bar takes when shown.
    const TRect area = ClientAreaWithBars(client, 0);
    const int barWidth = area.Right - ClientAreaWithBars(client, WS_VSCROLL).Right;
    const int barHeight = area.Bottom - ClientAreaWithBars(client, WS_HSCROLL).Bottom;

    const TRect extent = HasMaximisedDocument(client) ? area : DocumentsExtent(client);
    int width = area.Right;
    int height = area.Bottom;
    bool needsHorizontal = false;
    bool needsVertical = false;
    // A bar shown takes room from the other direction, which may then need its bar too.
    for (int pass = 0; pass < 2; ++pass) {
        needsHorizontal = extent.Left < 0 || extent.Right > width;
        needsVertical = extent.Top < 0 || extent.Bottom > height;
        width = area.Right - (needsVertical ? barWidth : 0);
        height = area.Bottom - (needsHorizontal ? barHeight : 0);
    }
    SetClientBar(client, SB_HORZ, needsHorizontal, std::min(extent.Left, 0), std::max(extent.Right, width), width);
    SetClientBar(client, SB_VERT, needsVertical, std::min(extent.Top, 0), std::max(extent.Bottom, height), height);
    if ((state = StateOf(client)) != nullptr)
        state->IsScrolling = false;
}

void PostScrollRecalculation(HWND client)
{
    ClientState* state = StateOf(client);
    if (state == nullptr || !state->CanScroll || state->IsScrollPending || state->IsClosing)
        return;
    state->IsScrollPending = true;
    PostMessage(client, WM_MDICALCCHILDSCROLL, 0, 0);
}

void ScrollDocuments(HWND client, int bar, WORD request, int thumb)
{
    ClientState* state = StateOf(client);
    if (state == nullptr || !state->CanScroll || state->IsScrolling)
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(client, bar, &info))
        return;
    const int page = std::max(int(info.nPage), 1);
    const int last = info.nMax - std::max(int(info.nPage) - 1, 0);
    int pos = info.nPos;
    switch (request) {
    case SB_LINEUP: pos -= kMdiScrollLine; break;
    case SB_LINEDOWN: pos += kMdiScrollLine; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    // The documents follow the thumb when it is let go: working the range out anew while the
    // thumb is dragged would pull it from under the pointer.
    case SB_THUMBPOSITION: pos = thumb; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = last; break;
    default: return;
    }
    pos = std::clamp(pos, info.nMin, std::max(info.nMin, last));
    const int delta = info.nPos - pos;
    if (delta == 0)
        return;
    state->IsScrolling = true;
    for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsChildOf(client, child))
            continue;
        TRect bounds;
        GetWindowRect(child, &bounds);
        TPoint corner{bounds.Left, bounds.Top};
        MapWindowPoints(nullptr, client, &corner, 1);
        const int dx = bar == SB_HORZ ? delta : 0;
        const int dy = bar == SB_VERT ? delta : 0;
        SetWindowPos(child, nullptr, corner.X + dx, corner.Y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((state = StateOf(client)) != nullptr)
        state->IsScrolling = false;
    RecalculateScrollBars(client);
}

} // namespace mdi_internal
