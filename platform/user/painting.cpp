/*
 * Marks parts of windows as needing a repaint, hands out the DCs that repaint them and moves
 * pixels that a scroll or a window move can reuse. Invalidation cuts an area to the window, adds
 * it to the window's pending state, queues the window and passes the rest down to its children.
 * BeginPaint takes that pending area as the clip of a new DC; releasing the DC collects what was
 * drawn and presents it or leaves it for a later present. Each DC taken must therefore be given
 * back, by EndPaint or ReleaseDC. Sent messages can destroy windows, so handles are kept and
 * looked up again.
 */
#include "platform/user/user_internal.h"

#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/rop3.h"
#include "platform/rtl/sync.h"
#include "platform/user/caret.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace user_internal;

// Each window keeps an update region in window coordinates. Invalidation adds to it, painting takes
// it away, and a WM_PAINT is made up for a window that has one when its thread's queue is
// otherwise empty. Window DCs draw straight into the top-level window's surface; what they change
// is presented to the backend when the DC is released.

namespace
{

// How far an operation on a window reaches into the windows below it.
enum class ChildMode
{
    None,
    ByStyle,  // children unless the window clips them (WS_CLIPCHILDREN)
    // Goes through every level, even below a parent that has WS_CLIPCHILDREN.
    All,
};

// Ties a DC to the window it draws on and to the target that receives the drawing. The DC is
// created on a raw pointer to the target, so the entry has to own the target for as long as the DC
// is in use.
struct DCEntry
{
    HDC Dc = nullptr;
    HWND Wnd = nullptr;
    // Null for a screen DC, which has no dirty area to present on release.
    std::unique_ptr<WindowDrawingTarget> Target;
    // Screen entries have a null Wnd and are skipped when a window's DCs are dropped.
    bool IsScreen = false;
};

// The window DCs handed out and not yet released. A program holds a few at a time and releases
// the one it took last first, so a list searched from its end finds a DC at once.
std::unique_ptr<std::vector<DCEntry>> gDCs;
// Targets of released DCs, kept with the storage of their regions for the next DC: a paint takes
// one and gives it back, so a repaint of many windows allocates no target after the first.
std::vector<std::unique_ptr<WindowDrawingTarget>> gSpareTargets;
// Targets released while this many are already spare are destroyed instead of kept.
constexpr std::size_t kMaxSpareTargets = 8;
// Kept as a handle, not a pointer, so that a locked window destroyed in the meantime is simply no
// longer found.
HWND gLockedWindow = nullptr;

// What released DCs changed while presents were deferred: each top-level window with the area
// waiting for its next present, in window coordinates.
std::vector<std::pair<HWND, TRect>> gDeferredPresents;
// A count rather than a flag, because DeferPresents scopes can nest; presents are held back while
// it is above zero.
int gPresentDeferDepth = 0;

// Keeps one entry for each top-level window by growing its rectangle: (0,0,10,10) followed by
// (20,0,30,10) waits as (0,0,30,10), so the gap between them is presented too.
void AddDeferredPresent(HWND top, const TRect& dirty)
{
    for (auto& [wnd, area] : gDeferredPresents)
        if (wnd == top) {
            UnionRect(area, area, dirty);
            return;
        }
    gDeferredPresents.emplace_back(top, dirty);
}

// The area waiting for the window's present, taken off the list (empty when none waits).
TRect TakeDeferredPresent(HWND top)
{
    for (auto it = gDeferredPresents.begin(); it != gDeferredPresents.end(); ++it)
        if (it->first == top) {
            // Copied before the erase, which destroys the entry the iterator points to.
            const TRect area = it->second;
            gDeferredPresents.erase(it);
            return area;
        }
    return {};
}

// Creates the list on first use. Code that only searches or counts tests gDCs itself, so that it
// doesn't create an empty list.
std::vector<DCEntry>& DCs()
{
    if (!gDCs)
        gDCs = std::make_unique<std::vector<DCEntry>>();
    return *gDCs;
}

// The pointer returned points into the vector and holds only until an entry is added or erased.
// Null when the DC is not registered here.
DCEntry* FindEntry(HDC dc)
{
    if (!gDCs || !dc)
        return nullptr;
    for (auto it = gDCs->rbegin(); it != gDCs->rend(); ++it)
        if (it->Dc == dc)
            return &*it;
    return nullptr;
}

// Takes the last spare target if there is one. Reset has to set the same four values the
// constructor takes, as the spare was last used for another DC.
std::unique_ptr<WindowDrawingTarget> MakeTarget(HWND wnd, bool wholeWindow, bool clipChildren, bool clipSiblings)
{
    if (gSpareTargets.empty())
        return std::make_unique<WindowDrawingTarget>(wnd, wholeWindow, clipChildren, clipSiblings);
    std::unique_ptr<WindowDrawingTarget> target = std::move(gSpareTargets.back());
    gSpareTargets.pop_back();
    target->Reset(wnd, wholeWindow, clipChildren, clipSiblings);
    return target;
}

void KeepSpareTarget(std::unique_ptr<WindowDrawingTarget> target)
{
    if (target && gSpareTargets.size() < kMaxSpareTargets)
        gSpareTargets.push_back(std::move(target));
}

// The window rectangle moved to its own origin, which is the coordinate system of the update
// region.
TRect WholeWindow(const Window& window)
{
    return {0, 0, window.WindowRect.Width(), window.WindowRect.Height()};
}

// Both rectangles share one coordinate system, so subtracting the window's corner gives the client
// area's place inside the window. A window at (100,50) with its client area at (104,80) gives a
// client rectangle starting at (4,30).
TRect ClientInWindow(const Window& window)
{
    TRect client = window.ClientRect;
    OffsetRect(client, -window.WindowRect.Left, -window.WindowRect.Top);
    return client;
}

// Tests redraw only on the window itself, not on its parents.
bool IsPaintable(const Window& window)
{
    return IsWindowVisible(window.Handle) && !window.IsRedrawOff;
}

// Whether a region of one rectangle already holds the area: an edit's caret, selection and text
// changes invalidate its whole client several times before one paint.
bool CoversArea(const Region& region, const TRect& area)
{
    if (region.Rects().size() != 1)
        return false;
    const TRect& r = region.Rects().front();
    return r.Left <= area.Left && r.Top <= area.Top && r.Right >= area.Right && r.Bottom >= area.Bottom;
}

// Adds an area in window coordinates to the window's pending paint and hands the client part on to
// the children. A window that is hidden or has redraw off is left as it was, and so is the branch
// below it.
void Invalidate(Window& window, const Region& area, bool erase, bool frame, ChildMode children)
{
    if (!IsPaintable(window))
        return;
    // A whole form is invalidated window by window, so the regions are cut in place: an area of
    // one rectangle stays one rectangle and nothing is combined through a region of its own.
    const TRect client = ClientInWindow(window);
    Region clipped = area;
    clipped.CombineInPlace(WholeWindow(window), RGN_AND);
    // Whatever is left outside the client area is frame. It is recorded only as a flag, since
    // WM_NCPAINT is sent for the whole frame and needs no region.
    if (frame && !clipped.IsEmpty()) {
        Region frameArea = clipped;
        frameArea.CombineInPlace(client, RGN_DIFF);
        if (!frameArea.IsEmpty())
            window.NeedsNonClientPaint = true;
    }
    Region clientPart = std::move(clipped);
    clientPart.CombineInPlace(client, RGN_AND);
    // Update only ever receives client pixels here, so an area lying wholly on the frame changes
    // nothing but the frame flag.
    if (!clientPart.IsEmpty()) {
        if (window.Update.IsEmpty())
            window.Update = clientPart;
        else if (!CoversArea(window.Update, clientPart.Bounds()))
            window.Update = Region::Combine(window.Update, clientPart, RGN_OR);
        // The flag is only set, never cleared, so a later invalidation without erase can't cancel
        // an erase already asked for.
        if (erase)
            window.NeedsErase = true;
    }
    // Comes before the early return below, because a window with just a frame to paint must be
    // queued as well.
    QueueForPaint(window);
    const bool descend = children == ChildMode::All || (children == ChildMode::ByStyle && !(window.Style & WS_CLIPCHILDREN));
    if (!descend || clientPart.IsEmpty())
        return;
    // Comparing plain rectangles first spares the region work for children the area doesn't touch.
    const TRect partBounds = clientPart.Bounds();
    Region inChild;
    for (HWND child : window.Children) {
        Window* c = FindWindowObject(child);
        if (!c || !(c->Style & WS_VISIBLE))
            continue;
        // The child's frame in this window's coordinates.
        TRect frameRect = c->WindowRect;
        // A child's rectangle is relative to this window's client area. With the client area at
        // (4,30), a child at (10,20) lies at (14,50) in window coordinates, and the shift by
        // (-14,-50) further down turns the area into the child's own coordinates.
        OffsetRect(frameRect, client.Left, client.Top);
        TRect overlap;
        if (!IntersectRect(overlap, frameRect, partBounds))
            continue;
        // The region is declared outside the loop so that its storage can be reused from one child
        // to the next.
        inChild = clientPart;
        inChild.CombineInPlace(frameRect, RGN_AND);
        if (inChild.IsEmpty())
            continue;
        inChild.Offset(-frameRect.Left, -frameRect.Top);
        // The frame argument is true whatever the caller passed, because a child's frame lies
        // inside this window's client area. ByStyle is passed on unchanged, so each child's own
        // WS_CLIPCHILDREN decides about the level below it.
        Invalidate(*c, inChild, erase, true, children == ChildMode::All ? ChildMode::All : ChildMode::ByStyle);
    }
}

// Takes an area in window coordinates off the pending paint; a null area means everything. Neither
// form touches NeedsNonClientPaint, so a frame still to be painted stays pending.
void Validate(Window& window, const Region* area, ChildMode children)
{
    if (!area) {
        window.Update = {};
        window.NeedsErase = false;
        window.HasInternalPaint = false;
    } else {
        // The erase request lasts as long as any part of the update region does. An internal paint
        // request isn't tied to an area and survives this branch.
        window.Update = Region::Combine(window.Update, *area, RGN_DIFF);
        if (window.Update.IsEmpty())
            window.NeedsErase = false;
    }
    const bool descend = children == ChildMode::All || (children == ChildMode::ByStyle && !(window.Style & WS_CLIPCHILDREN));
    if (!descend)
        return;
    const TRect client = ClientInWindow(window);
    for (HWND child : window.Children) {
        Window* c = FindWindowObject(child);
        if (!c)
            continue;
        // Null stays null on the way down, so with ChildMode::All the entire branch is emptied,
        // with no test of position or visibility.
        if (!area) {
            Validate(*c, nullptr, children);
            continue;
        }
        TRect frameRect = c->WindowRect;
        OffsetRect(frameRect, client.Left, client.Top);
        Region inChild = Region::Combine(*area, Region(frameRect), RGN_AND);
        inChild.Offset(-frameRect.Left, -frameRect.Top);
        Validate(*c, &inChild, children);
    }
}

// Region argument of an API call in the window's client coordinates, moved to window coordinates.
Region ClientAreaToWindow(const Window& window, const TRect* rect, HRGN region)
{
    const TRect client = ClientInWindow(window);
    Region area;
    // A region handle takes precedence over a rectangle, and with neither the whole client area is
    // meant. A handle that isn't found leaves the area empty. The shift below works on a local
    // value, so the caller's region keeps its coordinates.
    if (region) {
        if (RegionObject* object = FindRegion(region))
            area = object->Value;
    } else if (rect) {
        area = Region(*rect);
    } else {
        area = Region({0, 0, client.Width(), client.Height()});
    }
    area.Offset(client.Left, client.Top);
    return area;
}

// Creates the DC and records it for release. The target's address stays the same when its owner is
// moved into the list or the list grows, so the DC's pointer to it remains valid. If no DC can be
// created, the target is destroyed on return.
HDC RegisterDC(HWND wnd, std::unique_ptr<WindowDrawingTarget> target)
{
    HDC dc = CreateSurfaceDC(target.get());
    if (!dc)
        return nullptr;
    DCEntry entry;
    entry.Dc = dc;
    entry.Wnd = wnd;
    entry.Target = std::move(target);
    DCs().push_back(std::move(entry));
    return dc;
}

// Deletes the DC and presents what it changed.
bool ReleaseEntry(HDC dc)
{
    DCEntry* found = FindEntry(dc);
    if (!found)
        return false;
    // Moved out first, because the erase shifts later entries over the place found points to.
    DCEntry entry = std::move(*found);
    gDCs->erase(gDCs->begin() + (found - gDCs->data()));
    // The DC goes before its target is put among the spares, where the next DC may pick it up.
    DeleteDC(dc);
    if (entry.Target) {
        // The rectangle is passed to PresentWindow without a shift, so it is in the top-level
        // window's coordinates even when the DC belonged to a child.
        const TRect dirty = entry.Target->TakeDirty();
        // The window may have been destroyed while its DC was out. Nothing is presented then, but
        // the target is still kept for reuse.
        Window* window = FindWindowObject(entry.Wnd);
        if (window && !IsRectEmpty(dirty)) {
            Window& top = *TopLevelOf(*window);
            if (gPresentDeferDepth > 0)
                AddDeferredPresent(top.Handle, dirty);
            else
                PresentWindow(top, dirty);
        }
        KeepSpareTarget(std::move(entry.Target));
    }
    return true;
}

// A region in screen coordinates moved to a target's coordinates.
Region ScreenRegionToTarget(HRGN region, const Window& window, bool wholeWindow)
{
    Region value;
    if (RegionObject* object = FindRegion(region))
        value = object->Value;
    // Subtracting the target's screen origin gives target coordinates: with a client area at
    // (200,100) on the screen, a region starting at (210,130) starts at (10,30) in a client DC.
    const TRect origin = wholeWindow ? WindowRectOnScreen(window) : ClientRectOnScreen(window);
    value.Offset(-origin.Left, -origin.Top);
    return value;
}

// The flag is cleared before the message is sent, so a frame invalidated by the handler stays
// pending instead of being wiped out afterwards.
void SendNonClientPaint(Window& window)
{
    window.NeedsNonClientPaint = false;
    // wParam 1 stands for "the whole frame".
    SendMessage(window.Handle, WM_NCPAINT, 1, 0);
}

// Sends WM_ERASEBKGND outside a paint, on a DC clipped to the update region. The region itself is
// left in place, so the WM_PAINT that follows still covers it. Clearing the flag first keeps a
// handler that asks for the update region with erase from coming back here without end.
void EraseNow(Window& window)
{
    if (!window.NeedsErase)
        return;
    window.NeedsErase = false;
    // Saved because the handler may destroy the window before the DC is released.
    const HWND wnd = window.Handle;
    HDC dc = GetDCEx(wnd, nullptr, 0);
    if (!dc)
        return;
    if (DCEntry* entry = FindEntry(dc)) {
        Region update = window.Update;
        const TRect client = ClientInWindow(window);
        update.Offset(-client.Left, -client.Top);
        entry->Target->SetExtraClip(std::move(update));
    }
    SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(wnd, dc);
}

// Paints or erases a window at once by sending the messages directly instead of waiting for the
// queue, then does the same for its children. Parents go first, so that children are drawn on top
// of them. The window is looked up again after every message, as its procedure may have destroyed
// it.
void UpdateNow(HWND wnd, ChildMode children, bool eraseOnly)
{
    Window* window = FindWindowObject(wnd);
    if (!window || !IsPaintable(*window))
        return;
    if (eraseOnly) {
        if (window->NeedsNonClientPaint)
            SendNonClientPaint(*window);
        if ((window = FindWindowObject(wnd)) != nullptr)
            EraseNow(*window);
    } else if (NeedsPaint(*window)) {
        SendMessage(wnd, WM_PAINT, 0, 0);
        window = FindWindowObject(wnd);
        if (window && NeedsPaint(*window)) {
            // A procedure that did not paint is not asked again.
            window->NeedsNonClientPaint = false;
            // ChildMode::None leaves the children's own update regions alone; they are painted by
            // the descent below.
            Validate(*window, nullptr, ChildMode::None);
        }
    }
    window = FindWindowObject(wnd);
    if (!window)
        return;
    const bool descend = children == ChildMode::All || (children == ChildMode::ByStyle);
    if (!descend)
        return;
    // Walks a copy of the list, since a child's procedure can create, destroy or reorder siblings
    // while it paints.
    for (HWND child : std::vector<HWND>(window->Children))
        UpdateNow(child, children, eraseOnly);
}

}  // namespace

namespace user_internal
{

// The area is in window coordinates. Passing false for children doesn't confine it to this window:
// children are still reached unless the window has WS_CLIPCHILDREN.
void InvalidateWindowRegion(Window& window, const Region& area, bool erase, bool frame, bool children)
{
    Invalidate(window, area, erase, frame, children ? ChildMode::All : ChildMode::ByStyle);
}

// Does nothing for a window without a surface of its own, such as a child that draws into its
// top-level window's surface.
void ResizeSurface(Window& window)
{
    if (window.Surface)
        window.Surface->Resize(window.WindowRect.Width(), window.WindowRect.Height());
}

// Presents are held back for as long as the object lives: ReleaseEntry then records the changed
// area instead of presenting it.
DeferPresents::DeferPresents()
{
    ++gPresentDeferDepth;
}

// Ending the scope presents nothing by itself. The recorded areas go out with the next
// PresentWindow for the same top-level window, or when PresentDeferred is called.
DeferPresents::~DeferPresents()
{
    --gPresentDeferDepth;
}

// Presents all recorded areas, unless an outer scope still holds presents back.
void PresentDeferred()
{
    if (gPresentDeferDepth > 0)
        return;
    while (!gDeferredPresents.empty()) {
        const HWND top = gDeferredPresents.back().first;
        // Taken off the list before the window is looked up, so the loop moves on even when the
        // window is gone.
        const TRect area = TakeDeferredPresent(top);
        if (Window* window = FindWindowObject(top))
            PresentWindow(*window, area);
    }
}

// Hands the requested area to the backend, joined with any area still waiting for this window, so
// that both go out in one present. The waiting area leaves the list before the tests below,
// whether or not a present follows.
void PresentWindow(Window& top, const TRect& requested)
{
    TRect dirty;
    UnionRect(dirty, requested, TakeDeferredPresent(top.Handle));
    if (!top.HasNativeWindow || !top.Surface || !(top.Style & WS_VISIBLE))
        return;
    DisplayBackend* backend = CurrentBackend();
    if (!backend)
        return;
    TRect area;
    // Cuts the area to the surface, so the backend is never asked for pixels beyond its edges; an
    // area wholly outside ends here.
    if (!IntersectRect(area, dirty, {0, 0, top.Surface->Width(), top.Surface->Height()}))
        return;
    if (WindowColorKey(top.Handle))
        ApplyNativeShape(top);
    backend->Present(top.Handle, top.Surface->View(), area);
}

// Drops the DCs still open on a window. Unlike a release, this presents nothing and keeps no
// target as a spare. Screen DCs stay registered.
void ForgetWindowDCs(HWND wnd)
{
    if (!gDCs)
        return;
    std::vector<HDC> doomed;
    for (const DCEntry& entry : *gDCs)
        if (entry.Wnd == wnd && !entry.IsScreen)
            doomed.push_back(entry.Dc);
    std::erase_if(*gDCs, [wnd](const DCEntry& entry) { return entry.Wnd == wnd && !entry.IsScreen; });
    for (HDC dc : doomed)
        DeleteDC(dc);
}

// Screen DCs count as well.
int OpenDCCount()
{
    return gDCs ? static_cast<int>(gDCs->size()) : 0;
}

// Carries a moved window's pixels to its new place in the top-level surface, so they needn't be
// painted again. The old rectangle and the old visible region are both in the top-level window's
// coordinates.
void MoveChildPixels(Window& window, const TRect& oldRect, const Region& oldVisible)
{
    Window* top = TopLevelOf(window);
    if (!top->Surface)
        return;
    PixelView view = top->Surface->View();
    if (!view.Pixels)
        return;
    const TPoint origin = WindowOriginInTopLevel(window);
    // The distance moved: from an old left edge of 10 to a new one of 30, dx is 20, and the pixel
    // for x = 35 is read from x = 15.
    const int dx = origin.X - oldRect.Left;
    const int dy = origin.Y - oldRect.Top;
    // Only pixels that were the window's before and are the window's now may be carried: the
    // rest of the old rectangle belongs to the parent's frame, its siblings or whatever lies
    // outside the parent's client area.
    Region carried = oldVisible;
    carried.Offset(dx, dy);
    Region dest = Region::Combine(ComputeVisibleRegion(window, true, false, true), carried, RGN_AND);
    dest = Region::Combine(dest, Region(TRect{0, 0, view.Width, view.Height}), RGN_AND);
    if (dest.IsEmpty())
        return;
    // The pieces may overlap each other's sources, so all sources are read before any is written.
    const TRect box = dest.Bounds();
    const int boxWidth = box.Width();
    // The buffer covers the bounding box of the destination and is indexed from the box's corner.
    // Only the places belonging to a piece are filled, and the second loop reads back exactly
    // those.
    std::vector<std::uint32_t> saved(std::size_t(boxWidth) * std::size_t(box.Height()));
    for (const TRect& piece : dest.Rects())
        for (int y = piece.Top; y < piece.Bottom; ++y)
            std::memcpy(&saved[std::size_t(y - box.Top) * std::size_t(boxWidth) + std::size_t(piece.Left - box.Left)],
                        view.Row(y - dy) + piece.Left - dx, std::size_t(piece.Width()) * sizeof(std::uint32_t));
    for (const TRect& piece : dest.Rects())
        for (int y = piece.Top; y < piece.Bottom; ++y)
            std::memcpy(view.Row(y) + piece.Left,
                        &saved[std::size_t(y - box.Top) * std::size_t(boxWidth) + std::size_t(piece.Left - box.Left)],
                        std::size_t(piece.Width()) * sizeof(std::uint32_t));
    PresentWindow(*top, box);
}

}  // namespace user_internal

// ---------------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase)
{
    // Without a window, every top-level window is invalidated whole, frames and children included,
    // and the rectangle is ignored.
    if (!wnd) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
        return TRUE;
    }
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    Invalidate(*window, ClientAreaToWindow(*window, rect, nullptr), erase != FALSE, false, ChildMode::ByStyle);
    return TRUE;
}

BOOL InvalidateRgn(HWND wnd, HRGN region, BOOL erase)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    // Tested here because the conversion to an area would turn an unknown handle into an empty
    // region and the call would appear to succeed. A null region is valid and means the whole
    // client area.
    if (region && !FindRegion(region)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Invalidate(*window, ClientAreaToWindow(*window, nullptr, region), erase != FALSE, false, ChildMode::ByStyle);
    return TRUE;
}

BOOL ValidateRect(HWND wnd, const RECT* rect)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    // Without a rectangle the pending erase and internal paint requests are dropped too, which a
    // rectangle covering the whole client area wouldn't do for the internal paint. Children keep
    // their update regions either way.
    if (!rect) {
        Validate(*window, nullptr, ChildMode::None);
        return TRUE;
    }
    const Region area = ClientAreaToWindow(*window, rect, nullptr);
    Validate(*window, &area, ChildMode::None);
    return TRUE;
}

BOOL ValidateRgn(HWND wnd, HRGN region)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!region) {
        Validate(*window, nullptr, ChildMode::None);
        return TRUE;
    }
    const Region area = ClientAreaToWindow(*window, nullptr, region);
    Validate(*window, &area, ChildMode::None);
    return TRUE;
}

// Reports the pending client area without taking it away, so repeated calls give the same answer
// until something paints or validates. A pending frame or internal paint alone gives FALSE. Asking
// for erase may send WM_ERASEBKGND from inside this call.
BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (erase)
        EraseNow(*window);
    const TRect client = ClientInWindow(*window);
    Region update = Region::Combine(window->Update, Region(client), RGN_AND);
    update.Offset(-client.Left, -client.Top);
    if (rect)
        *rect = update.Bounds();
    return update.IsEmpty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND wnd, HRGN region, BOOL erase)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return RGN_ERROR;
    // The region is checked before the erase, so a call with a bad handle fails without sending a
    // message.
    RegionObject* object = FindRegion(region);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return RGN_ERROR;
    }
    if (erase)
        EraseNow(*window);
    const TRect client = ClientInWindow(*window);
    Region update = Region::Combine(window->Update, Region(client), RGN_AND);
    update.Offset(-client.Left, -client.Top);
    object->Value = update;
    return update.Complexity();
}

// Paints the window and the whole branch below it before returning. Windows with nothing pending
// get no WM_PAINT.
BOOL UpdateWindow(HWND wnd)
{
    if (!CheckWindowObject(wnd))
        return FALSE;
    UpdateNow(wnd, ChildMode::All, false);
    return TRUE;
}

// Works through the flags in a fixed order: invalidate, request an internal paint, validate,
// withdraw the internal paint, and only then paint or erase at once. When opposing flags are
// combined, the later step therefore wins, and the immediate update sees the final state.
BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN updateRegion, UINT flags)
{
    if (!wnd) {
        for (HWND top : std::vector<HWND>(TopLevelWindows()))
            RedrawWindow(top, update, updateRegion, flags);
        return TRUE;
    }
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    const ChildMode children = (flags & RDW_ALLCHILDREN) ? ChildMode::All
                               : (flags & RDW_NOCHILDREN) ? ChildMode::None
                                                          : ChildMode::ByStyle;
    Region area;
    // A null area normally means the client area, which would leave the frames out; with RDW_FRAME
    // it is widened to the whole window.
    if (!update && !updateRegion && (flags & RDW_FRAME))
        area = Region(WholeWindow(*window));
    else
        area = ClientAreaToWindow(*window, update, updateRegion);
    if (flags & RDW_INVALIDATE) {
        Invalidate(*window, area, (flags & RDW_ERASE) != 0, (flags & RDW_FRAME) != 0, children);
        // Marks the frame even when the given area lies entirely inside the client area, where
        // Invalidate finds no frame to repaint.
        if ((flags & RDW_FRAME) && IsPaintable(*window))
            window->NeedsNonClientPaint = true;
    }
    if (flags & RDW_INTERNALPAINT)
        window->HasInternalPaint = true;
    // Invalidate queues before the two flags above are set, so a window that needs painting only
    // because of them has to be queued here.
    QueueForPaint(*window);
    if (flags & RDW_VALIDATE) {
        Validate(*window, &area, children);
        if (flags & RDW_NOFRAME)
            window->NeedsNonClientPaint = false;
        if (flags & RDW_NOERASE)
            window->NeedsErase = false;
    }
    if (flags & RDW_NOINTERNALPAINT)
        window->HasInternalPaint = false;
    if (flags & RDW_UPDATENOW)
        UpdateNow(wnd, children, false);
    else if (flags & RDW_ERASENOW)
        UpdateNow(wnd, children, true);
    return TRUE;
}

// Opens a paint: the frame first, then a client DC clipped to the update region, then the
// background. The pending state is cleared before WM_ERASEBKGND is sent, so anything invalidated
// from then on belongs to the next paint. EndPaint has to follow, to release the DC and restore
// the caret.
HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (window->NeedsNonClientPaint) {
        // The frame reaches the screen with the client area, at EndPaint.
        DeferPresents framePresentsWithPaint;
        SendNonClientPaint(*window);
        if ((window = FindWindowObject(wnd)) == nullptr)
            return nullptr;
    }
    // The update region is taken over as the paint's clip rather than copied: it is left empty.
    const TRect client = ClientInWindow(*window);
    Region update = std::move(window->Update);
    window->Update = {};
    update.CombineInPlace(client, RGN_AND);
    update.Offset(-client.Left, -client.Top);
    const bool erase = window->NeedsErase;
    window->NeedsErase = false;
    window->HasInternalPaint = false;
    // Tells EndPaint that a caret was taken off by this call and has to be put back.
    window->IsInPaint = true;
    // A shown caret's inverted pixels would be painted over and then inverted back wrongly, so
    // the caret comes off for the paint and goes back on in EndPaint.
    CaretBeforePaint(wnd);
    auto target = MakeTarget(wnd, false, (window->Style & WS_CLIPCHILDREN) != 0, (window->Style & WS_CLIPSIBLINGS) != 0);
    // Read before the region is moved into the target.
    const TRect paintBounds = update.Bounds();
    target->SetExtraClip(std::move(update));
    HDC dc = RegisterDC(wnd, std::move(target));
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = paintBounds;
    paint->fErase = FALSE;
    if (erase && dc) {
        const LRESULT erased = SendMessage(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // fErase tells the painter whether the background is still its job: a WM_ERASEBKGND
        // handler that returns 0 has not erased it.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND wnd, const PAINTSTRUCT* paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The window may have been destroyed during its own paint; the DC is released all the same.
    Window* window = FindWindowObject(wnd);
    const bool wasInPaint = window && window->IsInPaint;
    if (window)
        window->IsInPaint = false;
    // Comes before the caret is restored, so the paint is finished and its pixels are out before
    // the caret is drawn over them.
    ReleaseEntry(paint->hdc);
    if (wasInPaint)
        CaretAfterPaint(wnd);
    return TRUE;
}

// Makes a DC for the client area, or for the whole window with DCX_WINDOW, and registers it for
// ReleaseDC. With no window it returns a screen DC, registered without a target.
HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags)
{
    if (!wnd) {
        HDC dc = GetScreenDC();
        if (dc) {
            DCEntry entry;
            entry.Dc = dc;
            entry.IsScreen = true;
            DCs().push_back(std::move(entry));
        }
        return dc;
    }
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    const bool whole = (flags & DCX_WINDOW) != 0;
    // Clipping is turned on by either the flag or the window's style, so leaving out the flag
    // can't turn off what the style asks for.
    const bool clipChildren = (flags & DCX_CLIPCHILDREN) || (window->Style & WS_CLIPCHILDREN);
    const bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (window->Style & WS_CLIPSIBLINGS);
    auto target = MakeTarget(wnd, whole, clipChildren, clipSiblings);
    // The regions of DCX_INTERSECTRGN and DCX_EXCLUDERGN are in screen coordinates, as WM_NCPAINT
    // hands them over; the value 1 stands for the whole window.
    // The DC takes the region over, as callers expect: they hand in a copy and never delete it.
    const bool realRegion = clip && reinterpret_cast<std::uintptr_t>(clip) != 1;
    if (realRegion && (flags & DCX_INTERSECTRGN)) {
        target->SetExtraClip(ScreenRegionToTarget(clip, *window, whole));
        DeleteObject(clip);
    } else if (realRegion && (flags & DCX_EXCLUDERGN)) {
        // The target accepts only a region to stay inside, so an exclusion is expressed as the
        // full drawing area minus the given region.
        const TRect area = whole ? WholeWindow(*window) : TRect{0, 0, window->ClientRect.Width(), window->ClientRect.Height()};
        target->SetExtraClip(Region::Combine(Region(area), ScreenRegionToTarget(clip, *window, whole), RGN_DIFF));
        DeleteObject(clip);
    }
    return RegisterDC(wnd, std::move(target));
}

HDC GetDC(HWND wnd)
{
    return GetDCEx(wnd, nullptr, 0);
}

HDC GetWindowDC(HWND wnd)
{
    return GetDCEx(wnd, nullptr, DCX_WINDOW);
}

// The DC alone identifies the entry, so the window argument plays no part. An unknown or already
// released DC gives 0.
int ReleaseDC(HWND /*wnd*/, HDC dc)
{
    return ReleaseEntry(dc) ? 1 : 0;
}

// Null both for a DC that isn't registered and for a screen DC.
HWND WindowFromDC(HDC dc)
{
    const DCEntry* entry = FindEntry(dc);
    return entry ? entry->Wnd : nullptr;
}

BOOL LockWindowUpdate(HWND wnd)
{
    // One window at a time may be locked; its drawing is suppressed until it is unlocked, when it
    // is repainted whole.
    HWND& locked = gLockedWindow;
    if (!wnd) {
        if (Window* window = FindWindowObject(locked)) {
            // Redraw has to be back on before RedrawWindow, since invalidation ignores a window
            // that has it off.
            window->IsRedrawOff = false;
            BumpGeometryGeneration();
            RedrawWindow(locked, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        locked = nullptr;
        return TRUE;
    }
    // Only a lock on a window that still exists refuses a new one; a handle left over from a
    // destroyed window doesn't block it.
    if (FindWindowObject(locked))
        return FALSE;
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    locked = wnd;
    window->IsRedrawOff = true;
    BumpGeometryGeneration();
    return TRUE;
}

// Scrolls part of the client area in four steps: move the children if asked, copy the pixels that
// can be reused, shift the pending update along with them, and report or invalidate what the copy
// left uncovered. Rectangles and the returned region are in client coordinates.
int ScrollWindowEx(HWND wnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   RECT* updateRect, UINT flags)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return RGN_ERROR;
    if (flags & SW_SCROLLCHILDREN) {
        for (HWND child : std::vector<HWND>(window->Children)) {
            Window* c = FindWindowObject(child);
            if (!c)
                continue;
            // Child rectangles are already in this window's client coordinates and can be compared
            // directly. A child that doesn't touch the scrolled rectangle stays where it is.
            if (scrollRect) {
                TRect overlap;
                if (!IntersectRect(overlap, c->WindowRect, *scrollRect))
                    continue;
            }
            SetWindowPos(child, nullptr, c->WindowRect.Left + dx, c->WindowRect.Top + dy, 0, 0,
                         SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        }
        // Moving children sends messages, and a handler may have destroyed this window.
        if ((window = FindWindowObject(wnd)) == nullptr)
            return RGN_ERROR;
    }
    const TRect client{0, 0, window->ClientRect.Width(), window->ClientRect.Height()};
    TRect area = scrollRect ? *scrollRect : client;
    IntersectRect(area, area, client);
    TRect clip = clipRect ? *clipRect : client;
    IntersectRect(clip, clip, client);
    TRect limit;
    // Pixels neither come from nor go to anywhere outside this rectangle: the scrolled area, cut
    // by the clip and the client area.
    IntersectRect(limit, area, clip);

    // What can be carried: the visible pixels of the scrolled area, moved by the offset.
    Window* top = TopLevelOf(*window);
    const TRect clientInWindow = ClientInWindow(*window);
    Region visible = ComputeVisibleRegion(*window, false, (window->Style & WS_CLIPCHILDREN) != 0, true);
    const TPoint origin = WindowOriginInTopLevel(*window);
    // Brings the visible region from the top-level window's coordinates to this window's client
    // coordinates.
    visible.Offset(-(origin.X + clientInWindow.Left), -(origin.Y + clientInWindow.Top));
    Region source = Region::Combine(visible, Region(limit), RGN_AND);
    Region carried = source;
    carried.Offset(dx, dy);
    // A pixel is reused only if both its old and its new place are visible and inside the limit.
    // In a fully visible client area 100 high with dy = -10, rows 0 to 100 shift to -10 to 90, of
    // which 0 to 90 remain.
    carried = Region::Combine(carried, Region::Combine(visible, Region(limit), RGN_AND), RGN_AND);

    if (top->Surface && !carried.IsEmpty()) {
        PixelView view = top->Surface->View();
        const int baseX = origin.X + clientInWindow.Left;
        const int baseY = origin.Y + clientInWindow.Top;
        const TRect bounds = carried.Bounds();
        // A snapshot of the source rows keeps overlapping moves correct.
        const TRect from = Bounds(bounds.Left - dx, bounds.Top - dy, bounds.Width(), bounds.Height());
        std::vector<std::uint32_t> copy(std::size_t(from.Width()) * std::size_t(from.Height()));
        for (int y = 0; y < from.Height(); ++y)
            for (int x = 0; x < from.Width(); ++x) {
                const int sx = baseX + from.Left + x;
                const int sy = baseY + from.Top + y;
                // The snapshot covers the whole bounding rectangle, which may reach past the
                // surface; places outside it are filled with 0 instead of being read.
                copy[std::size_t(y) * std::size_t(from.Width()) + std::size_t(x)] =
                    view.Contains(sx, sy) ? view.At(sx, sy) : 0;
            }
        for (const TRect& piece : carried.Rects())
            for (int y = piece.Top; y < piece.Bottom; ++y)
                for (int x = piece.Left; x < piece.Right; ++x) {
                    const int tx = baseX + x;
                    const int ty = baseY + y;
                    // Snapshot and destination have the same size, so offsets from the
                    // destination's corner find the matching source pixel: with dy = -10, row 0 is
                    // filled from snapshot row 0, which was read from client row 10.
                    if (view.Contains(tx, ty))
                        view.At(tx, ty) = copy[std::size_t(y - bounds.Top) * std::size_t(from.Width()) +
                                               std::size_t(x - bounds.Left)];
                }
        TRect dirty = bounds;
        OffsetRect(dirty, baseX, baseY);
        PresentWindow(*top, dirty);
    }

    // The pending update of the scrolled area moves with its pixels.
    Region pending = window->Update;
    pending.Offset(-clientInWindow.Left, -clientInWindow.Top);
    Region inside = Region::Combine(pending, Region(limit), RGN_AND);
    // Only the part of the pending update inside the limit moves, and what is pushed past the
    // limit is dropped. The part outside stays put. Without this shift, unpainted pixels would
    // arrive at a place no longer marked for painting.
    if (!inside.IsEmpty()) {
        Region outside = Region::Combine(pending, Region(limit), RGN_DIFF);
        inside.Offset(dx, dy);
        inside = Region::Combine(inside, Region(limit), RGN_AND);
        Region moved = Region::Combine(outside, inside, RGN_OR);
        moved.Offset(clientInWindow.Left, clientInWindow.Top);
        window->Update = moved;
        QueueForPaint(*window);
    }

    // Everything in the limit that received no reused pixel, including places whose source was
    // hidden by another window. In the example above, that is rows 90 to 100.
    const Region uncovered = Region::Combine(Region(limit), carried, RGN_DIFF);
    // Without SW_INVALIDATE nothing is marked here, and the caller has to repaint from the region
    // or rectangle handed back.
    if (flags & SW_INVALIDATE) {
        Region area2 = uncovered;
        area2.Offset(clientInWindow.Left, clientInWindow.Top);
        Invalidate(*window, area2, (flags & SW_ERASE) != 0, false,
                   (flags & SW_SCROLLCHILDREN) ? ChildMode::All : ChildMode::ByStyle);
    }
    if (updateRegion)
        if (RegionObject* object = FindRegion(updateRegion))
            object->Value = uncovered;
    if (updateRect)
        *updateRect = uncovered.Bounds();
    return uncovered.Complexity();
}

BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    // Scrolling the entire client area takes the children along; with a rectangle given, they stay
    // where they are.
    const UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect ? 0u : SW_SCROLLCHILDREN);
    return ScrollWindowEx(wnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != RGN_ERROR ? TRUE : FALSE;
}

// Scrolls by copying within one DC. It knows nothing of update regions: the uncovered area is only
// handed back, and the caller has to repaint it.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
              RECT* updateRect)
{
    DeviceContext* context = FindDC(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const TRect bounds = context->TargetBounds();
    TRect area = scrollRect ? *scrollRect : bounds;
    TRect clip = clipRect ? *clipRect : area;
    TRect limit;
    IntersectRect(limit, area, clip);
    TRect destination = limit;
    OffsetRect(destination, dx, dy);
    TRect moved;
    // Cuts the shifted area back to the limit. For a limit of rows 0 to 100 and dy = 30, the
    // destination is 30 to 130 and 30 to 100 is copied from 0 to 70, leaving 0 to 30 uncovered.
    IntersectRect(moved, destination, limit);
    // A shift larger than the limit leaves nothing to copy, and the whole limit is then reported
    // as uncovered.
    if (!IsRectEmpty(moved))
        BitBlt(dc, moved.Left, moved.Top, moved.Width(), moved.Height(), dc, moved.Left - dx, moved.Top - dy, SRCCOPY);
    const Region uncovered = Region::Combine(Region(limit), Region(moved), RGN_DIFF);
    if (updateRegion)
        if (RegionObject* object = FindRegion(updateRegion))
            object->Value = uncovered;
    if (updateRect)
        *updateRect = uncovered.Bounds();
    return TRUE;
}

// Drops every window DC and the locked window at shut-down.
void ResetPaintingState()
{
    // The DCs are deleted while their entries still own the targets they draw on, and only then is
    // the list freed. Changes not yet presented are discarded.
    if (gDCs) {
        for (const DCEntry& entry : *gDCs)
            DeleteDC(entry.Dc);
        gDCs.reset();
    }
    gSpareTargets.clear();
    gLockedWindow = nullptr;
    gDeferredPresents.clear();
    gPresentDeferDepth = 0;
    ResetPaintLists();
}
