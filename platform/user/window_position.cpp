/*
 * Moves, sizes, shows, hides and reparents windows, and converts or hit-tests points against them.
 * Changes of placement funnel into SetWindowPosInternal: SetWindowPos, ShowWindow,
 * SetWindowPlacement and SetParent work out rectangles and SWP_ flags, and it updates the record,
 * the z-order, the backend's native window and the areas awaiting paint. Messages sent on the way
 * can run handlers that destroy the window, so a Window pointer has to be looked up again from its
 * handle afterwards. Cached origins and visible regions hang on generation counters, which must be
 * bumped when rectangles, shapes or sibling lists change.
 */
#include "platform/user/user_internal.h"

#include "platform/gdi/gdi_object.h"
#include "platform/rtl/sync.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_surface.h"

#include <algorithm>
#include <array>
#include <map>

using namespace user_internal;

namespace
{

// Where minimised windows are parked, out of sight, as callers expect of an iconic window.
constexpr int kIconicPosition = -32000;
// The size ShowWindow gives a minimised window's record; NormalRect keeps the real one for the
// restore.
constexpr int kIconicWidth = 160;
constexpr int kIconicHeight = 24;
// Starting values only: a WM_GETMINMAXINFO handler may replace them.
constexpr int kMinTrackWidth = 112;
constexpr int kMinTrackHeight = 27;
// Added by AdjustWindowRectEx when the caller says there is a menu, since StandardFrameInsets is
// given only the styles.
constexpr int kMenuHeight = 19;
// A batch that has reached this length is dropped by the next DeferWindowPos.
constexpr int kMaxDeferredPositions = 100000;
// A ShowWindow command handled exactly like SW_MINIMIZE.
constexpr int kForceMinimize = 11;

// The rectangle is tested first, then the window's own pixels, which are asked for in window
// coordinates: the screen point (130, 80) on a window at (100, 50) is asked for as (30, 30).
bool ContainsScreenPoint(const Window& window, const TPoint& screen)
{
    const TRect rect = WindowRectOnScreen(window);
    if (!PtInRect(rect, screen))
        return false;
    return ShowsWindowPixel(window, {screen.X - rect.Left, screen.Y - rect.Top});
}

// A sibling list as the search found it, on the stack when short: a handler of the hit test may
// reorder, add or destroy windows while the search goes on, and the search goes on over the
// windows as they were.
class SiblingSnapshot
{
public:
    // Up to 32 handles are copied into the inline array without touching the heap; a list of 33
    // goes to the vector. FData points at whichever copy was filled.
    explicit SiblingSnapshot(const std::vector<HWND>& list) : FSize(list.size())
    {
        if (FSize <= FInline.size()) {
            std::copy(list.begin(), list.end(), FInline.begin());
            FData = FInline.data();
        } else {
            FHeap = list;
            FData = FHeap.data();
        }
    }
    // FData may point into this object's own FInline, so a memberwise copy would go on reading the
    // array of the object it was copied from.
    SiblingSnapshot(const SiblingSnapshot&) = delete;
    SiblingSnapshot& operator=(const SiblingSnapshot&) = delete;

    const HWND* begin() const { return FData; }
    const HWND* end() const { return FData + FSize; }

private:
    // Not initialised: only the first FSize entries are filled, and none when the list went to
    // FHeap, so read it through begin and end.
    std::array<HWND, 32> FInline;
    std::vector<HWND> FHeap;
    const HWND* FData = nullptr;
    std::size_t FSize = 0;
};

// The screen origin of the client area the windows of one sibling list are placed in (the
// screen's for top-level windows), worked out once for the list instead of walking up the
// parents for each window. It stands while no window moved and the tree did not change; a hit
// test handler doing either makes the next window work it out again from its own parent.
class SiblingOrigin
{
public:
    SiblingOrigin() = default;
    // Stamps the point with both generations of the moment; Of trusts it only while neither has
    // changed.
    SiblingOrigin(const TPoint& point) : FPoint(point), FGeometry(GeometryGeneration()), FOrder(WindowOrderGeneration()), FIsKnown(true) {}

    TPoint Of(const Window& window)
    {
        // A default-constructed origin is unknown, so the first window asked about fills it in. A
        // top-level window has a null Parent, the lookup finds nothing, and the origin becomes (0,
        // 0).
        if (!FIsKnown || FGeometry != GeometryGeneration() || FOrder != WindowOrderGeneration()) {
            const Window* parent = FindWindowObject(window.Parent);
            *this = SiblingOrigin(parent ? ClientRectOnScreen(*parent).TopLeft() : TPoint{});
        }
        return FPoint;
    }

private:
    TPoint FPoint;
    unsigned FGeometry = 0;
    unsigned FOrder = 0;
    bool FIsKnown = false;
};

// Searches siblings top to bottom: children first, then the window itself; a window answering
// HTTRANSPARENT passes the point on to what lies beneath it.
HWND SearchSiblings(const std::vector<HWND>& siblings, SiblingOrigin origin, const TPoint& screen, int& hit,
                    bool sendHitTest, bool topLevel)
{
    // The snapshot lives as long as the loop. It holds handles rather than pointers, so the lookup
    // below weeds out windows that a handler destroyed in the meantime.
    for (HWND wnd : SiblingSnapshot(siblings)) {
        Window* window = FindWindowObject(wnd);
        if (!window || !(window->Style & WS_VISIBLE))
            continue;
        // Records are kept in the parent's client coordinates; adding this origin turns both
        // rectangles into screen ones.
        const TPoint at = origin.Of(*window);
        TRect rect = window->WindowRect;
        OffsetRect(rect, at.X, at.Y);
        if (!PtInRect(rect, screen) || !ShowsWindowPixel(*window, {screen.X - rect.Left, screen.Y - rect.Top}))
            continue;
        if (window->Style & WS_DISABLED) {
            if (!topLevel)
                continue;  // the parent takes the point of a disabled child
            // A disabled window is still asked: one that lets the mouse through (a toolbar's hint,
            // disabled so that it never takes the activation) must not eat the click beneath it.
            if (sendHitTest && int(SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(screen))) == HTTRANSPARENT)
                continue;
            // The handler may have destroyed the window; the search then goes on beneath it
            // instead of returning a dead handle.
            if (!IsWindow(wnd))
                continue;
            // A disabled top-level window ends the search before its children are looked at, so
            // nothing inside it can be hit.
            hit = HTERROR;
            return wnd;
        }
        TRect client = window->ClientRect;
        OffsetRect(client, at.X, at.Y);
        if (PtInRect(client, screen)) {
            // Children are searched only when the point is in the client area, outside which they
            // cannot show. Their origin is already known here, the client's corner, so it is
            // handed down ready. An inner find has set hit itself.
            const HWND inner =
                SearchSiblings(window->Children, SiblingOrigin(client.TopLeft()), screen, hit, sendHitTest, false);
            if (inner)
                return inner;
        }
        if (!sendHitTest) {
            // Without messages the answer is coarse: whatever lies outside the client area, the
            // caption included, is HTBORDER.
            hit = PtInRect(client, screen) ? HTCLIENT : HTBORDER;
            return wnd;
        }
        const LRESULT answer = SendMessage(wnd, WM_NCHITTEST, 0, PointToLParam(screen));
        // Checked before the answer is used, because the window may have gone while giving it.
        if (!IsWindow(wnd))
            continue;
        if (int(answer) == HTTRANSPARENT)
            continue;
        hit = int(answer);
        return wnd;
    }
    // No window of this list took the point. For a list of children the caller goes on to ask
    // their parent itself; for the top-level list hit keeps the HTNOWHERE that HitTestWindow put
    // there.
    return nullptr;
}

// Owned windows stay above their owner: raising the owner brings them along, keeping their order.
void RaiseOwnedAbove(HWND owner, int depth = 0)
{
    // Stops the recursion should owner links ever form a loop.
    if (depth > 64)
        return;
    // Gathered before anything moves, since the loop below rearranges the top-level list. The
    // recursion at the end then brings along the windows these own in turn.
    std::vector<HWND> owned;
    for (HWND top : TopLevelWindows()) {
        Window* window = FindWindowObject(top);
        if (window && window->Owner == owner && top != owner)
            owned.push_back(top);
    }
    Window* ownerWindow = FindWindowObject(owner);
    if (!ownerWindow)
        return;
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        Window* window = FindWindowObject(*it);
        if (!window || ((window->ExStyle ^ ownerWindow->ExStyle) & WS_EX_TOPMOST))
            continue;  // a window of the other band keeps its place
        auto& list = MutableTopLevelWindows();
        list.erase(std::remove(list.begin(), list.end(), *it), list.end());
        list.insert(std::find(list.begin(), list.end(), owner), *it);
    }
    for (HWND wnd : owned)
        RaiseOwnedAbove(wnd, depth + 1);
}

// A top-level window has its topmost bit settled first and is then inserted in the global list;
// HWND_TOP is a null handle, matches no window and leaves the bit alone. A child is moved within
// its parent's Children, where the front is the top.
void ReorderSiblings(Window& window, HWND insertAfter, bool withOwned)
{
    if (!window.Parent) {
        if (insertAfter == HWND_TOPMOST)
            window.ExStyle |= WS_EX_TOPMOST;
        else if (insertAfter == HWND_NOTOPMOST)
            window.ExStyle &= ~WS_EX_TOPMOST;
        else if (Window* after = FindWindowObject(insertAfter))
            // Placing a window below a window of the other band moves it into that band.
            window.ExStyle = (window.ExStyle & ~WS_EX_TOPMOST) | (after->ExStyle & WS_EX_TOPMOST);
        InsertTopLevel(window.Handle, insertAfter);
        if (withOwned)
            RaiseOwnedAbove(window.Handle);
        return;
    }
    Window* parent = FindWindowObject(window.Parent);
    if (!parent)
        return;
    auto& list = parent->Children;
    // Tells a hit test in progress that the origins it remembers must be worked out again.
    BumpWindowOrder();
    // The window is taken out before insertAfter is looked up, since erasing shifts the positions.
    // With children A, B, C, placing A after C first leaves B, C and then gives B, C, A.
    list.erase(std::remove(list.begin(), list.end(), window.Handle), list.end());
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(window.Handle);
        return;
    }
    auto after = std::find(list.begin(), list.end(), insertAfter);
    // A handle that is not among these siblings counts as HWND_TOP, and so do the two topmost
    // values, as children have no separate band.
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST || after == list.end())
        list.insert(list.begin(), window.Handle);
    else
        list.insert(after + 1, window.Handle);
}

// The area of window (window coordinates) in its parent's window coordinates.
Region InParentWindowCoordinates(const Window& window, const TRect& parentRect)
{
    Window* parent = FindWindowObject(window.Parent);
    if (!parent)
        return {};
    // The rectangle comes in the parent's client coordinates, so the parent's left and top frame
    // are added. With the parent's window at (100, 100) and its client area at (104, 123), a
    // corner at (10, 10) becomes (14, 33).
    TRect rect = parentRect;
    OffsetRect(rect, parent->ClientRect.Left - parent->WindowRect.Left,
               parent->ClientRect.Top - parent->WindowRect.Top);
    return Region(rect);
}

// One DeferWindowPos call, kept as it was given. The window is held by handle, so one destroyed
// before the batch ends is refused by SetWindowPos when its turn comes.
struct DeferredPosition
{
    HWND Wnd;
    HWND InsertAfter;
    int X, Y, Cx, Cy;
    UINT Flags;
};

// Open batches by the number behind their HDWP. The map is made by the first BeginDeferWindowPos;
// an entry goes when its batch ends or when adding to it fails, so a finished handle is found
// missing rather than followed as a pointer.
std::unique_ptr<std::map<std::uintptr_t, std::vector<DeferredPosition>>> gDeferred;
std::uintptr_t gNextDeferId = 0x40000;

}  // namespace

namespace user_internal
{

TPoint ClientOriginOnScreen(const Window& window)
{
    return ClientRectOnScreen(window).TopLeft();
}

// Measured through the screen positions of both frames, which gives (0, 0) for a top-level window.
// The cast is there only because TopLevelOf takes a non-const Window; nothing is written through
// it.
TPoint WindowOriginInTopLevel(const Window& window)
{
    Window& self = const_cast<Window&>(window);
    Window* top = TopLevelOf(self);
    const TRect screen = WindowRectOnScreen(window);
    const TRect topScreen = WindowRectOnScreen(*top);
    return {screen.Left - topScreen.Left, screen.Top - topScreen.Top};
}

// Fills in the defaults that a WM_GETMINMAXINFO handler may then adjust, so it has to run before
// that message is sent.
void FillMinMaxInfo(Window& window, MINMAXINFO& info)
{
    const FrameInsets frame = StandardFrameInsets(window.Style, window.ExStyle);
    // Stands in for the display when there is no backend.
    TRect work{0, 0, 1024, 768};
    TSize screen{1024, 768};
    if (DisplayBackend* backend = CurrentBackend()) {
        work = backend->WorkArea();
        screen = backend->ScreenSize();
    }
    // A window with a sizing border is made larger than the work area so that the border falls
    // outside it. With a work area of 1024 by 768 and a frame of 4, the size is 1032 by 776 at
    // (-4, -4).
    const int border = (window.Style & WS_THICKFRAME) ? frame.Left : 0;
    info.ptMaxSize = {work.Width() + 2 * border, work.Height() + 2 * border};
    info.ptMaxPosition = {-border, -border};
    info.ptMinTrackSize = {kMinTrackWidth, kMinTrackHeight};
    info.ptMaxTrackSize = {screen.cx + 12, screen.cy + 12};
}

// The code is preset so that a miss reports HTNOWHERE. With sendHitTest false no window is sent a
// message, so the search cannot change the tree it walks.
HWND HitTestWindow(const TPoint& screen, int& hitCode, bool sendHitTest)
{
    hitCode = HTNOWHERE;
    return SearchSiblings(TopLevelWindows(), SiblingOrigin(), screen, hitCode, sendHitTest, true);
}

// The order of steps matters: WM_WINDOWPOSCHANGING may rewrite the request, WM_NCCALCSIZE gives
// the client area, then the record and z-order change, the backend follows, repaint is queued,
// activation happens and WM_WINDOWPOSCHANGED reports the outcome. Positions are in the parent's
// client coordinates, or the screen's for a top-level window. The window may be destroyed by the
// time this returns, so callers must look the handle up again.
void SetWindowPosInternal(Window& windowIn, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    const HWND wnd = windowIn.Handle;
    Window* window = &windowIn;
    // Taken before any message is sent; what moved, what was resized and what needs paint are all
    // judged against these two.
    const TRect oldWindow = window->WindowRect;
    const TRect oldClient = window->ClientRect;
    const bool wasVisible = (window->Style & WS_VISIBLE) != 0;
    // Parts the caller left out are filled with the present values, so the handler below sees a
    // complete rectangle.
    if (flags & SWP_NOSIZE) {
        cx = oldWindow.Width();
        cy = oldWindow.Height();
    }
    if (flags & SWP_NOMOVE) {
        x = oldWindow.Left;
        y = oldWindow.Top;
    }
    // Showing a visible window or hiding a hidden one is no change, so the flag is dropped before
    // the handler sees it. Maximising a visible window therefore reaches the backend through
    // SWP_STATECHANGED instead.
    if ((flags & SWP_SHOWWINDOW) && wasVisible)
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !wasVisible)
        flags &= ~SWP_HIDEWINDOW;
    WINDOWPOS pos{wnd, insertAfter, x, y, cx, cy, flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        window = FindWindowObject(wnd);
        if (!window)
            return;
    }
    // From here on the handler's flags and numbers count. SWP_NOSIZE and SWP_NOMOVE still win over
    // any size or position it wrote.
    flags = pos.flags;
    if (flags & SWP_NOSIZE) {
        pos.cx = oldWindow.Width();
        pos.cy = oldWindow.Height();
    }
    if (flags & SWP_NOMOVE) {
        pos.x = oldWindow.Left;
        pos.y = oldWindow.Top;
    }
    // Negative sizes become zero: a width of -5 gives an empty window, not an inverted rectangle.
    const TRect newWindow = Bounds(pos.x, pos.y, std::max(0, pos.cx), std::max(0, pos.cy));
    const bool moved = newWindow.TopLeft() != oldWindow.TopLeft();
    const bool sized = newWindow.Width() != oldWindow.Width() || newWindow.Height() != oldWindow.Height();
    const bool frameChanged = (flags & SWP_FRAMECHANGED) != 0;

    // What of the window could be seen before, to keep its pixels when it moves.
    const bool isChild = window->Parent != nullptr;
    Region oldVisible;
    // Must be worked out before the record and the z-order change, or it would describe the new
    // place. Only children need it, as their pixels are carried across the surface they share with
    // their top-level window.
    if (isChild && wasVisible && (moved || sized))
        oldVisible = ComputeVisibleRegion(*window, true, false, true);
    const TPoint oldOrigin = isChild ? WindowOriginInTopLevel(*window) : TPoint{};

    TRect newClient = oldClient;
    if (sized || frameChanged) {
        NCCALCSIZE_PARAMS params;
        // On the way in these are the new window, old window and old client rectangles; on the way
        // out the first one holds the new client rectangle.
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        window->WindowRect = newWindow;  // the calculation may ask for the window's new frame
        SendMessage(wnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        window = FindWindowObject(wnd);
        if (!window)
            return;
        newClient = params.rgrc[0];
    } else if (moved) {
        // A plain move asks nobody: the client area shifts with the frame. From (10, 10) to (30,
        // 15) both go by (20, 5).
        OffsetRect(newClient, newWindow.Left - oldWindow.Left, newWindow.Top - oldWindow.Top);
    }
    window->WindowRect = newWindow;
    window->ClientRect = newClient;
    // Uses the handler's insertAfter, and comes before the backend part, which reads the neighbour
    // above from the reordered list.
    if (!(flags & SWP_NOZORDER))
        ReorderSiblings(*window, pos.hwndInsertAfter, !(flags & SWP_NOOWNERZORDER));
    if (flags & SWP_SHOWWINDOW)
        window->Style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        window->Style &= ~WS_VISIBLE;
    // A plain window's latest place is the one to restore to. While minimised or maximised it is
    // left alone, or the parked or enlarged rectangle would replace it.
    if (!(window->Style & (WS_MINIMIZE | WS_MAXIMIZE)))
        window->NormalRect = newWindow;
    // Outdates the remembered visible regions and hit-test origins. It follows the new rectangles,
    // order and visibility, and precedes the repaint work that relies on them.
    BumpGeometryGeneration();
    const bool isVisible = (window->Style & WS_VISIBLE) != 0;
    // The desktop's focus follows the activation and never runs ahead of it: a window that is not
    // activated here must not take the display's focus, or its focus event would activate it later.
    const bool activates = !isChild && isVisible && !(flags & SWP_NOACTIVATE) &&
                           !(window->ExStyle & WS_EX_NOACTIVATE) && !(window->Style & WS_DISABLED);

    // Top-level windows alone hold pixels, so a resized child needs no surface of its own.
    if (!isChild && sized && window->Surface)
        ResizeSurface(*window);
    if (!isChild && window->HasNativeWindow) {
        if (DisplayBackend* backend = CurrentBackend()) {
            if (moved || sized)
                backend->SetNativeBounds(wnd, newWindow);
            // The window the list keeps just above this one; none when it leads the list.
            const auto listedAbove = [wnd]() -> HWND {
                const auto& list = TopLevelWindows();
                auto it = std::find(list.begin(), list.end(), wnd);
                return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
            };
            if (!(flags & SWP_NOZORDER))
                backend->RestackNativeWindow(wnd, listedAbove());
            // A shown window that is minimised, maximised or restored is shown again in its new
            // state: the desktop keeps a minimised one as an icon.
            if ((flags & SWP_SHOWWINDOW) || ((flags & SWP_STATECHANGED) && isVisible)) {
                backend->ShowNativeWindow(wnd, true, activates);
                // Showing raises the window above every other on the server, the topmost band's
                // (a hint's) among them. It goes back under them: a window placed later by the
                // list, below a hint, would otherwise land under this one (a dialog under the
                // card that opened it, once the card had been maximised and restored).
                if (HWND above = listedAbove())
                    backend->RestackNativeWindow(wnd, above);
            }
            if (flags & SWP_HIDEWINDOW)
                backend->ShowNativeWindow(wnd, false, false);
        }
    }

    // Relative to the window's corner, so the old and new client areas can be compared even when
    // the window moved as well.
    const TRect clientInWindow = [&] {
        TRect r = newClient;
        OffsetRect(r, -newWindow.Left, -newWindow.Top);
        return r;
    }();
    if (!(flags & SWP_NOREDRAW)) {
        const TRect whole{0, 0, newWindow.Width(), newWindow.Height()};
        // A window just shown has nothing on the screen to keep, so the whole of it is painted.
        if (flags & SWP_SHOWWINDOW) {
            InvalidateWindowRegion(*window, Region(whole), true, true, true);
        } else if (isVisible && (moved || sized || frameChanged)) {
            const UINT classStyle = window->Class ? window->Class->Style : 0;
            // The class may ask for a full repaint when the width or the height changes, and a
            // moved child may have been told not to carry its pixels.
            const bool fullRedraw = ((classStyle & CS_HREDRAW) && newWindow.Width() != oldWindow.Width()) ||
                                    ((classStyle & CS_VREDRAW) && newWindow.Height() != oldWindow.Height()) ||
                                    (isChild && moved && (flags & SWP_NOCOPYBITS));
            const TRect oldClientInWindow = [&] {
                TRect r = oldClient;
                OffsetRect(r, -oldWindow.Left, -oldWindow.Top);
                return r;
            }();
            // When the client area starts elsewhere within the window, the kept pixels would lie
            // in the wrong place. A caption gained, for one, may push the client corner from (4,
            // 4) to (4, 23).
            if (fullRedraw || clientInWindow.TopLeft() != oldClientInWindow.TopLeft()) {
                InvalidateWindowRegion(*window, Region(whole), true, true, true);
            } else {
                // Keep what is already drawn; only the frame and the uncovered strips need paint.
                Region exposed = Region::Combine(Region(clientInWindow), Region(oldClientInWindow), RGN_DIFF);
                if (isChild && moved) {
                    MoveChildPixels(*window, Bounds(oldOrigin.X, oldOrigin.Y, oldWindow.Width(), oldWindow.Height()),
                                    oldVisible);
                    // Whatever of the window could not be seen before has no pixels to move.
                    Region carried = oldVisible;
                    // The visible region is in the top-level window's coordinates; taking off the
                    // old origin puts it in the window's own, ready to be subtracted from the
                    // whole.
                    carried.Offset(-oldOrigin.X, -oldOrigin.Y);
                    // Its frame among it: a document scrolled into sight needs its edges drawn.
                    const Region missing = Region::Combine(Region(whole), carried, RGN_DIFF);
                    if (!missing.IsEmpty())
                        InvalidateWindowRegion(*window, missing, true, true, true);
                }
                // A client area widened from 200 to 250 leaves a strip 50 wide to paint; one that
                // only shrank leaves nothing.
                if (!exposed.IsEmpty())
                    InvalidateWindowRegion(*window, exposed, true, false, true);
                // The frame follows the window's edges, so it is repainted even when no client
                // strip was exposed.
                if (sized || frameChanged) {
                    window->NeedsNonClientPaint = true;
                    QueueForPaint(*window);
                }
            }
        }
        // The parent shows again where a child no longer covers it.
        if (isChild && wasVisible && ((flags & SWP_HIDEWINDOW) || moved || sized)) {
            // Worked out in the parent's client coordinates. A child spanning 10 to 110 across
            // that moves to 40 to 140 uncovers 10 to 40; a hidden one uncovers its whole old
            // rectangle.
            Region uncovered(Bounds(oldWindow.Left, oldWindow.Top, oldWindow.Width(), oldWindow.Height()));
            if (isVisible)
                uncovered = Region::Combine(uncovered, Region(newWindow), RGN_DIFF);
            if (!uncovered.IsEmpty())
                if (Window* parent = FindWindowObject(window->Parent)) {
                    for (const TRect& piece : uncovered.Rects()) {
                        Region one = InParentWindowCoordinates(*window, piece);
                        InvalidateWindowRegion(*parent, one, true, false, true);
                    }
                }
        }
    }

    // Activation comes between the two notifications, as the window becomes the active one; a
    // child placed without SWP_NOACTIVATE is told it became the active child.
    if (activates)
        ActivateWindow(wnd, WA_ACTIVE);
    else if (isChild && !(flags & SWP_NOACTIVATE))
        SendMessage(wnd, WM_CHILDACTIVATE, 0, 0);
    // Both the activation and WM_CHILDACTIVATE run handlers that may have destroyed the window.
    window = FindWindowObject(wnd);
    if (!window)
        return;

    // The closing message tells what happened rather than what was asked: a requested size equal
    // to the present one is reported with SWP_NOSIZE, and handlers can skip their layout.
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height())
        pos.flags |= SWP_NOCLIENTSIZE;
    if (newClient.TopLeft() == oldClient.TopLeft())
        pos.flags |= SWP_NOCLIENTMOVE;
    pos.x = newWindow.Left;
    pos.y = newWindow.Top;
    pos.cx = newWindow.Width();
    pos.cy = newWindow.Height();
    SendMessage(wnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    window = FindWindowObject(wnd);
    if (window && (flags & SWP_HIDEWINDOW))
        OnWindowHidden(*window);
}

// Children and windows without a native window do not depend on the desktop here. For the others
// the backend decides; where it cannot minimise, ShowWindow leaves the window as it is.
bool CanMinimize(const Window& window)
{
    if (window.Parent || !window.HasNativeWindow)
        return true;
    DisplayBackend* backend = CurrentBackend();
    return backend == nullptr || backend->HasCapability(BackendCapability::MinimizedWindows);
}

}  // namespace user_internal

BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    // A window cannot be placed after itself, so its order is left alone while the move and size
    // still apply.
    if (insertAfter == wnd)
        flags |= SWP_NOZORDER;
    // The request is always carried out before returning, so the asynchronous flag is removed and
    // handlers do not see it.
    SetWindowPosInternal(*window, insertAfter, x, y, cx, cy, flags & ~SWP_ASYNCWINDOWPOS);
    return TRUE;
}

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(wnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible, enabled top-level window becomes active as well,
// unless its style forbids activation.
BOOL BringWindowToTop(HWND wnd)
{
    return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace
{

// Shared by minimising and maximising. It saves what the restore needs before the state bits are
// overwritten, then lets SetWindowPosInternal apply the rectangle.
void ChangeState(Window& window, DWORD state, const TRect& rect, UINT extraFlags)
{
    // Saved only from the plain state. A window of 400 by 300 that is maximised and then minimised
    // still has 400 by 300 here.
    if (!(window.Style & (WS_MINIMIZE | WS_MAXIMIZE)))
        window.NormalRect = window.WindowRect;
    // Skipped for a window already minimised: its maximise bit is gone by then, and asking again
    // would forget that it came from maximised.
    if (state == WS_MINIMIZE && !(window.Style & WS_MINIMIZE))
        window.RestoresToMaximized = (window.Style & WS_MAXIMIZE) != 0;
    // Set before the placement, so that the frame calculation and the handlers see the new state
    // and NormalRect is not overwritten.
    window.Style = (window.Style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    SetWindowPosInternal(window, HWND_TOP, rect.Left, rect.Top, rect.Width(), rect.Height(),
                         SWP_FRAMECHANGED | SWP_STATECHANGED | extraFlags);
}

// Starts from the defaults and lets the window adjust them by message. The position is an offset
// from the corner of the area being filled.
TRect MaximizedRect(Window& window)
{
    MINMAXINFO info;
    FillMinMaxInfo(window, info);
    SendMessage(window.Handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    TRect work{0, 0, info.ptMaxSize.X, info.ptMaxSize.Y};
    if (DisplayBackend* backend = CurrentBackend())
        work = backend->WorkArea();
    if (window.Parent) {
        if (Window* parent = FindWindowObject(window.Parent))
            work = {0, 0, parent->ClientRect.Width(), parent->ClientRect.Height()};
        // A child fills its parent's client area. The offset is taken off both sides, so a parent
        // of 800 by 600 with an offset of (-4, -4) gives 808 by 608 at (-4, -4).
        return Bounds(work.Left + info.ptMaxPosition.X, work.Top + info.ptMaxPosition.Y,
                      work.Width() - 2 * info.ptMaxPosition.X, work.Height() - 2 * info.ptMaxPosition.Y);
    }
    return Bounds(work.Left + info.ptMaxPosition.X, work.Top + info.ptMaxPosition.Y, info.ptMaxSize.X,
                  info.ptMaxSize.Y);
}

}  // namespace

// The result tells whether the window was visible before, not whether the command succeeded.
// WM_SHOWWINDOW is sent only when visibility is about to change, and the window is looked up again
// after it.
BOOL ShowWindow(HWND wnd, int command)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    const bool wasVisible = (window->Style & WS_VISIBLE) != 0;
    const bool isChild = window->Parent != nullptr;
    // Showing a child does not activate it.
    UINT activation = isChild ? SWP_NOACTIVATE : 0;
    switch (command) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        SendMessage(wnd, WM_SHOWWINDOW, FALSE, 0);
        if ((window = FindWindowObject(wnd)) == nullptr)
            return TRUE;
        SetWindowPosInternal(*window, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case kForceMinimize: {
        // Refused before any message is sent, so the window sees no sign of the attempt.
        if (!CanMinimize(*window))
            return wasVisible;
        if (!wasVisible)
            SendMessage(wnd, WM_SHOWWINDOW, TRUE, 0);
        if ((window = FindWindowObject(wnd)) == nullptr)
            return wasVisible;
        // An X of -1 means that no position was set, and the window is parked out of sight.
        const TPoint at = window->MinPosition.X != -1 ? window->MinPosition : TPoint{kIconicPosition, kIconicPosition};
        const UINT flags = SWP_SHOWWINDOW | SWP_NOACTIVATE;
        ChangeState(*window, WS_MINIMIZE, Bounds(at.X, at.Y, kIconicWidth, kIconicHeight), flags);
        // A minimised top-level window must not stay the active one, so the activation is given up
        // here.
        if ((window = FindWindowObject(wnd)) != nullptr && !isChild && GetActiveWindow() == wnd)
            ActivateWindow(nullptr, WA_INACTIVE);
        return wasVisible;
    }
    case SW_SHOWMAXIMIZED: {
        if (!wasVisible)
            SendMessage(wnd, WM_SHOWWINDOW, TRUE, 0);
        if ((window = FindWindowObject(wnd)) == nullptr)
            return wasVisible;
        ChangeState(*window, WS_MAXIMIZE, MaximizedRect(*window), SWP_SHOWWINDOW | activation);
        return wasVisible;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_SHOWNA: {
        if (command == SW_SHOWNOACTIVATE || command == SW_SHOWNA)
            activation = SWP_NOACTIVATE;
        // SW_SHOW and SW_SHOWNA show a window in the state it has; the other commands of this
        // group bring it out of minimised or maximised.
        const bool restore = command != SW_SHOW && command != SW_SHOWNA && (window->Style & (WS_MINIMIZE | WS_MAXIMIZE));
        if (!wasVisible)
            SendMessage(wnd, WM_SHOWWINDOW, TRUE, 0);
        if ((window = FindWindowObject(wnd)) == nullptr)
            return wasVisible;
        // A window minimised while maximised comes back maximised, as the desktop's user expects.
        if (command == SW_RESTORE && (window->Style & WS_MINIMIZE) && window->RestoresToMaximized) {
            // SW_RESTORE alone comes this way. SW_SHOWNORMAL on the same window goes on to its
            // normal rectangle.
            ChangeState(*window, WS_MAXIMIZE, MaximizedRect(*window), SWP_SHOWWINDOW | activation);
            return wasVisible;
        }
        if (restore) {
            // The state bits go before the placement, so the frame is calculated for a plain
            // window and NormalRect follows it again.
            const TRect normal = window->NormalRect;
            window->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            SetWindowPosInternal(*window, HWND_TOP, normal.Left, normal.Top, normal.Width(), normal.Height(),
                                 SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_STATECHANGED | activation);
        } else {
            // The window is raised only when it may also be activated; a child, or a window shown
            // without activation, keeps its place in the order.
            SetWindowPosInternal(*window, HWND_TOP, 0, 0, 0, 0,
                                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | activation |
                                     (isChild || activation ? SWP_NOZORDER : 0u));
        }
        return wasVisible;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL ShowOwnedPopups(HWND owner, BOOL show)
{
    if (!CheckWindowObject(owner))
        return FALSE;
    // Iterates over a copy, because ShowWindow may reorder the list and its handlers may create or
    // destroy windows.
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        Window* window = FindWindowObject(top);
        if (window && window->Owner == owner)
            ShowWindow(top, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    return TRUE;
}

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!gDeferred)
        gDeferred = std::make_unique<std::map<std::uintptr_t, std::vector<DeferredPosition>>>();
    const std::uintptr_t id = gNextDeferId;
    // Moving on for each batch keeps the handle of a finished one from matching the next. The
    // count given by the caller only sizes the first reservation, up to 1024; a batch may grow
    // beyond it.
    gNextDeferId += 2;
    (*gDeferred)[id].reserve(std::size_t(std::min(count, 1024)));
    return reinterpret_cast<HDWP>(id);
}

HDWP DeferWindowPos(HDWP info, HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!gDeferred || !gDeferred->count(reinterpret_cast<std::uintptr_t>(info))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto& list = (*gDeferred)[reinterpret_cast<std::uintptr_t>(info)];
    // On either failure the whole batch is thrown away, so none of its moves happen and the handle
    // is finished; the caller must not pass it on to EndDeferWindowPos.
    if (!CheckWindowObject(wnd) || list.size() >= std::size_t(kMaxDeferredPositions)) {
        gDeferred->erase(reinterpret_cast<std::uintptr_t>(info));
        return nullptr;
    }
    list.push_back({wnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info)
{
    if (!gDeferred || !gDeferred->count(reinterpret_cast<std::uintptr_t>(info))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The list is moved out and its entry erased before anything is applied, since handlers run by
    // SetWindowPos may open, extend or end batches of their own.
    std::vector<DeferredPosition> list = std::move((*gDeferred)[reinterpret_cast<std::uintptr_t>(info)]);
    gDeferred->erase(reinterpret_cast<std::uintptr_t>(info));
    // Applied one after another in the order they were added, so a later entry can be placed after
    // a window that an earlier one moved. An entry that fails does not stop the rest.
    for (const DeferredPosition& p : list)
        SetWindowPos(p.Wnd, p.InsertAfter, p.X, p.Y, p.Cx, p.Cy, p.Flags);
    return TRUE;
}

BOOL GetWindowPlacement(HWND wnd, WINDOWPLACEMENT* placement)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!placement) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Reported only while the window is minimised, as the remembered state has no bearing on it
    // otherwise.
    placement->flags = (window->Style & WS_MINIMIZE) && window->RestoresToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    placement->showCmd = (window->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                         : (window->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
    placement->ptMinPosition = window->MinPosition;
    placement->ptMaxPosition = window->MaxPosition;
    // NormalRect is read only for a minimised or maximised window; a plain one answers with where
    // it is now.
    placement->rcNormalPosition = (window->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? window->NormalRect : window->WindowRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND wnd, const WINDOWPLACEMENT* placement)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!placement) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TRect normal = placement->rcNormalPosition;
    if (!window->Parent) {
        // A saved position from a larger or another screen is brought back onto this one.
        TRect work{0, 0, 1024, 768};
        if (DisplayBackend* backend = CurrentBackend())
            work = backend->WorkArea();
        // The size is cut first, which keeps the upper bound of each clamp from falling below the
        // lower one. On a work area from 0 to 1024, a window 300 wide saved at 2000 comes back at
        // 724.
        const int width = std::min<int>(normal.Width(), work.Width());
        const int height = std::min<int>(normal.Height(), work.Height());
        const int left = std::clamp<int>(normal.Left, work.Left, work.Right - width);
        const int top = std::clamp<int>(normal.Top, work.Top, work.Bottom - height);
        normal = Bounds(left, top, width, height);
    }
    if (placement->flags & WPF_SETMINPOSITION)
        window->MinPosition = placement->ptMinPosition;
    window->MaxPosition = placement->ptMaxPosition;
    // Read before anything moves. A plain window is placed at once; a minimised or maximised one
    // only has its NormalRect replaced and gets there on its next restore.
    const bool isPlain = !(window->Style & (WS_MINIMIZE | WS_MAXIMIZE));
    if (isPlain)
        SetWindowPosInternal(*window, nullptr, normal.Left, normal.Top, normal.Width(), normal.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    if ((window = FindWindowObject(wnd)) == nullptr)
        return TRUE;
    window->NormalRect = normal;
    // A visible plain window asked to be normal needs no further call, as it has been placed
    // already. One that is minimised or maximised goes through SW_RESTORE, which is why its way
    // back to maximised is cleared first.
    const int command = int(placement->showCmd);
    // A normal placement ends normal, whatever the window was minimised from.
    if (command == SW_SHOWNORMAL)
        window->RestoresToMaximized = false;
    if (command == SW_HIDE)
        ShowWindow(wnd, SW_HIDE);
    else if (command == SW_SHOWNORMAL && !isPlain)
        ShowWindow(wnd, SW_RESTORE);
    else if (command != SW_SHOWNORMAL || !(window->Style & WS_VISIBLE))
        ShowWindow(wnd, command);
    // A minimised placement says itself what its restore brings back.
    if ((window = FindWindowObject(wnd)) != nullptr && (window->Style & WS_MINIMIZE))
        window->RestoresToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    return TRUE;
}

BOOL GetWindowRect(HWND wnd, RECT* rect)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = WindowRectOnScreen(*window);
    return TRUE;
}

// The corner is always (0, 0), as client coordinates start there. A frame thicker than the window
// would give a negative extent, which is reported as zero.
BOOL GetClientRect(HWND wnd, RECT* rect)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = {0, 0, std::max<int>(0, window->ClientRect.Width()), std::max<int>(0, window->ClientRect.Height())};
    return TRUE;
}

// Maps through the screen, where a null window stands for the screen itself. Both windows are
// checked before any point is changed.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    TPoint fromOrigin{};
    TPoint toOrigin{};
    if (from) {
        Window* window = CheckWindowObject(from);
        if (!window)
            return 0;
        fromOrigin = ClientOriginOnScreen(*window);
    }
    if (to) {
        Window* window = CheckWindowObject(to);
        if (!window)
            return 0;
        toOrigin = ClientOriginOnScreen(*window);
    }
    // With origins at (100, 50) and (30, 20) the shift is (70, 30), and the point (5, 5) becomes
    // (75, 35).
    const int dx = fromOrigin.X - toOrigin.X;
    const int dy = fromOrigin.Y - toOrigin.Y;
    if (points)
        for (UINT i = 0; i < count; ++i) {
            points[i].X += dx;
            points[i].Y += dy;
        }
    // Zero is also a proper result, when both origins coincide. The cleared error lets a caller
    // tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    // The horizontal shift is in the low word and the vertical one in the high word, each cut to
    // 16 bits; the points themselves moved by the full amounts.
    return int(MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy))));
}

BOOL ClientToScreen(HWND wnd, POINT* point)
{
    Window* window = CheckWindowObject(wnd);
    if (!window || !point)
        return FALSE;
    const TPoint origin = ClientOriginOnScreen(*window);
    point->X += origin.X;
    point->Y += origin.Y;
    return TRUE;
}

BOOL ScreenToClient(HWND wnd, POINT* point)
{
    Window* window = CheckWindowObject(wnd);
    if (!window || !point)
        return FALSE;
    const TPoint origin = ClientOriginOnScreen(*window);
    point->X -= origin.X;
    point->Y -= origin.Y;
    return TRUE;
}

// Grows a client rectangle outward to the window that would hold it. With insets of 4, 23, 4 and
// 4, a rectangle of 200 by 100 at the origin becomes -4, -23, 204, 104; a menu moves the top to
// -42.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FrameInsets frame = StandardFrameInsets(style, exStyle);
    rect->Left -= frame.Left;
    rect->Top -= frame.Top + (hasMenu ? kMenuHeight : 0);
    rect->Right += frame.Right;
    rect->Bottom += frame.Bottom;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu)
{
    return AdjustWindowRectEx(rect, style, hasMenu, 0);
}

// Windows under the point are sent WM_NCHITTEST, so their handlers may run before this returns.
HWND WindowFromPoint(POINT point)
{
    int hit = HTNOWHERE;
    return HitTestWindow(point, hit, true);
}

// Looks at direct children only, topmost first. A point outside the client area gives nullptr,
// while one that no child takes gives the parent. No message is sent, so the live list can be
// walked without a copy.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    Window* window = CheckWindowObject(parent);
    if (!window)
        return nullptr;
    const TRect client{0, 0, window->ClientRect.Width(), window->ClientRect.Height()};
    if (!PtInRect(client, point))
        return nullptr;
    const TPoint origin = ClientOriginOnScreen(*window);
    const TPoint screen{point.X + origin.X, point.Y + origin.Y};
    for (HWND child : window->Children) {
        Window* c = FindWindowObject(child);
        if (!c)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT))
            continue;
        if (ContainsScreenPoint(*c, screen))
            return child;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

HWND RealChildWindowFromPoint(HWND parent, POINT point)
{
    Window* window = CheckWindowObject(parent);
    if (!window)
        return nullptr;
    const TPoint origin = ClientOriginOnScreen(*window);
    const TPoint screen{point.X + origin.X, point.Y + origin.Y};
    // A copy, unlike in ChildWindowFromPointEx, because the hit-test message below may lead a
    // handler to change the children.
    for (HWND child : std::vector<HWND>(window->Children)) {
        Window* c = FindWindowObject(child);
        if (!c || !(c->Style & WS_VISIBLE) || !ContainsScreenPoint(*c, screen))
            continue;
        if (int(SendMessage(child, WM_NCHITTEST, 0, PointToLParam(screen))) == HTTRANSPARENT)
            continue;
        return child;
    }
    return parent;
}

// The region is in window coordinates, and a null one takes the shape away. On success the handle
// belongs to the window manager; after a failure it is still the caller's.
int SetWindowRgn(HWND wnd, HRGN region, BOOL redraw)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    std::optional<Region> shape;
    if (region) {
        RegionObject* object = FindRegion(region);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        // The value is copied before the handle is deleted, so the window does not depend on the
        // GDI object.
        shape = object->Value;
        // The window manager owns the region from now on.
        DeleteObject(region);
    }
    window->Shape = std::move(shape);
    // The shape takes part in the visible regions, so the remembered ones must be outdated before
    // the repaint below.
    BumpGeometryGeneration();
    ApplyNativeShape(*window);
    if (redraw && (window->Style & WS_VISIBLE)) {
        const TRect whole{0, 0, window->WindowRect.Width(), window->WindowRect.Height()};
        InvalidateWindowRegion(*window, Region(whole), true, true, true);
        if (Window* parent = FindWindowObject(window->Parent)) {
            // The parent is repainted under the window's whole rectangle, since a smaller shape
            // may uncover it anywhere. The shift by the parent's frame turns client coordinates
            // into its window coordinates.
            TRect area = window->WindowRect;
            OffsetRect(area, parent->ClientRect.Left - parent->WindowRect.Left,
                       parent->ClientRect.Top - parent->WindowRect.Top);
            InvalidateWindowRegion(*parent, Region(area), true, false, false);
        }
    }
    return 1;
}

int GetWindowRgn(HWND wnd, HRGN region)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return RGN_ERROR;
    RegionObject* object = FindRegion(region);
    if (!object || !window->Shape)
        return RGN_ERROR;
    // Hands out a copy, so changing the caller's region does not alter the window's shape. A
    // window without a shape answers RGN_ERROR.
    object->Value = *window->Shape;
    return object->Value.Complexity();
}

HWND SetParent(HWND child, HWND newParent)
{
    Window* window = CheckWindowObject(child);
    if (!window)
        return nullptr;
    // A message-only parent is treated as none, so the window becomes, or stays, an ordinary
    // top-level one.
    if (newParent == HWND_MESSAGE)
        newParent = nullptr;
    Window* parentWindow = nullptr;
    if (newParent) {
        parentWindow = CheckWindowObject(newParent);
        if (!parentWindow)
            return nullptr;
        // A window placed under itself or its own descendant would close the parent chain into a
        // loop.
        if (newParent == child || IsChild(child, newParent)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    const HWND oldParent = window->Parent;
    if (oldParent == newParent)
        return oldParent;
    const bool wasVisible = (window->Style & WS_VISIBLE) != 0;
    // Hidden while it still belongs to the old parent, so that the area it covered there is
    // repainted. The last call of this function shows it again in the new place.
    if (wasVisible)
        SetWindowPosInternal(*window, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((window = FindWindowObject(child)) == nullptr)
        return nullptr;
    const TRect client = window->ClientRect;
    const TRect frame = window->WindowRect;
    // Taken off the list it was on, its old parent's or the top-level one, before being added to
    // the other, so no list keeps it twice.
    if (Window* old = FindWindowObject(oldParent)) {
        old->Children.erase(std::remove(old->Children.begin(), old->Children.end(), child), old->Children.end());
        BumpWindowOrder();
    } else {
        RemoveTopLevel(child);
    }
    DisplayBackend* backend = CurrentBackend();
    if (newParent) {
        parentWindow = FindWindowObject(newParent);
        parentWindow->Children.insert(parentWindow->Children.begin(), child);
        BumpWindowOrder();
        window->Parent = newParent;
        // A child draws on its top-level window's surface, so its own native window and pixels are
        // given up.
        if (window->HasNativeWindow && backend)
            backend->DestroyNativeWindow(child);
        window->HasNativeWindow = false;
        window->Surface.reset();
    } else {
        window->Parent = nullptr;
        InsertTopLevel(child, HWND_TOP);
        // Without a parent the window must hold its own pixels, frame included.
        window->Surface = std::make_unique<WindowSurface>(frame.Width(), frame.Height());
        if (backend) {
            NativeWindowParams params;
            params.Bounds = frame;
            params.IsPopup = true;
            params.IsTopmost = (window->ExStyle & WS_EX_TOPMOST) != 0;
            params.IsToolWindow = (window->ExStyle & WS_EX_TOOLWINDOW) != 0;
            params.Owner = window->Owner;
            params.Title = window->Text;
            params.HasAlphaChannel = (window->ExStyle & WS_EX_LAYERED) != 0;
            backend->CreateNativeWindow(child, params);
            // Set before the final placement, because SetWindowPosInternal passes over the backend
            // for a window without it.
            window->HasNativeWindow = true;
            ApplyNativeOpacity(child);
        }
    }
    // The window keeps its position numbers, now read in the new parent's coordinates.
    window->WindowRect = frame;
    window->ClientRect = client;
    BumpGeometryGeneration();
    // Neither moves nor sizes: it puts the window on top of its new siblings and shows it if it
    // was visible before.
    SetWindowPosInternal(*window, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (wasVisible ? SWP_SHOWWINDOW : 0u));
    // A null result may also mean that the window was top-level before, not only that the call
    // failed.
    return oldParent;
}
