#include "platform/user/window_surface.h"

#include "platform/user/user_internal.h"

#include <algorithm>

using namespace user_internal;

namespace
{
constexpr std::uint32_t kBlankPixel = 0xFFFFFFFFu;
// A surface larger than this (in pixels) is refused; it bounds what a bad size can allocate.
constexpr std::int64_t kMaxSurfacePixels = 16384LL * 16384LL;
// A child window that reaches beyond its top-level window is drawn through a scratch copy of its
// whole area; one bigger than this (a size read from a damaged settings file) is not drawn at all
// rather than allocate gigabytes for pixels nobody can see.
constexpr std::int64_t kMaxScratchPixels = 8192LL * 8192LL;

int ClampDimension(int value)
{
    return std::max(0, value);
}
}  // namespace

WindowSurface::WindowSurface(int width, int height)
{
    Resize(width, height);
}

PixelView WindowSurface::View()
{
    if (FPixels.empty() || FWidth == 0 || FHeight == 0)
        return {};
    return {FPixels.data(), FWidth, FHeight, FStride};
}

void WindowSurface::Resize(int width, int height)
{
    width = ClampDimension(width);
    height = ClampDimension(height);
    if (std::int64_t(width) * height > kMaxSurfacePixels) {
        width = 0;
        height = 0;
    }
    if (width == FWidth && height == FHeight)
        return;
    // The storage is kept while the new width fits its rows and does not leave most of them (or
    // of the whole storage) unused.
    const std::int64_t area = std::int64_t(width) * height;
    const bool keep = width > 0 && height > 0 && width <= FStride && width * 2 >= FStride &&
                      area * 4 >= std::int64_t(FPixels.size());
    if (!keep) {
        Reallocate(width, height);
        return;
    }
    const std::size_t rows = std::size_t(height) * std::size_t(FStride);
    if (FPixels.size() < rows)
        FPixels.resize(rows);
    // What the window gains is blank: the columns right of the old width in the rows it had,
    // and the whole of the rows below them.
    if (width > FWidth)
        for (int y = 0; y < std::min(height, FHeight); ++y)
            std::fill_n(FPixels.begin() + std::ptrdiff_t(y) * FStride + FWidth, width - FWidth, kBlankPixel);
    for (int y = FHeight; y < height; ++y)
        std::fill_n(FPixels.begin() + std::ptrdiff_t(y) * FStride, width, kBlankPixel);
    FWidth = width;
    FHeight = height;
}

void WindowSurface::Reallocate(int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), kBlankPixel);
    const int keepWidth = std::min(width, FWidth);
    const int keepHeight = std::min(height, FHeight);
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(FPixels.begin() + std::ptrdiff_t(y) * FStride, keepWidth,
                    pixels.begin() + std::ptrdiff_t(y) * width);
    FPixels = std::move(pixels);
    FWidth = width;
    FHeight = height;
    FStride = width;
}

std::uint32_t WindowSurface::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return 0;
    return FPixels[std::size_t(y) * std::size_t(FStride) + std::size_t(x)];
}

// ---------------------------------------------------------------------------------------------

namespace
{

bool IsShown(const Window& window)
{
    return (window.Style & WS_VISIBLE) && !window.IsRedrawOff;
}

// The window's frame in top-level window coordinates.
TRect FrameInTopLevel(const Window& window)
{
    const TPoint origin = WindowOriginInTopLevel(window);
    return Bounds(origin.X, origin.Y, window.WindowRect.Width(), window.WindowRect.Height());
}

TRect ClientInTopLevel(const Window& window)
{
    const TPoint origin = WindowOriginInTopLevel(window);
    TRect client = window.ClientRect;
    OffsetRect(client, origin.X - window.WindowRect.Left, origin.Y - window.WindowRect.Top);
    return client;
}

// The window's frame, cut to its window region, in top-level window coordinates.
Region ShapedFrame(const Window& window)
{
    const TRect frame = FrameInTopLevel(window);
    if (!window.Shape)
        return Region(frame);
    Region shape = *window.Shape;
    shape.Offset(frame.Left, frame.Top);
    return Region::Combine(shape, Region(frame), RGN_AND);
}

// What a child covers of its parent: its shaped frame cut to the parent's client area, for a
// child shows nothing outside it (over the parent's scroll bars, border or caption).
Region CoveredByChild(const Window& child, const Window& parent)
{
    return Region::Combine(ShapedFrame(child), Region(ClientInTopLevel(parent)), RGN_AND);
}

// Takes away what a shown child covers of its parent. A child whose frame misses what is left
// changes nothing, and checking its box first spares building its shape.
// parentClient is the parent's client area in top-level coordinates, which a child's window
// rectangle is relative to; the caller works it out once for all the children it walks.
void SubtractChild(Region& visible, const Window& child, const Window& parent, const TRect& parentClient)
{
    if (!IsShown(child))
        return;
    TRect frame = child.WindowRect;
    OffsetRect(frame, parentClient.Left, parentClient.Top);
    TRect overlap;
    if (!IntersectRect(overlap, frame, visible.Bounds()))
        return;
    visible = Region::Combine(visible, CoveredByChild(child, parent), RGN_DIFF);
}

void SubtractSiblingsAbove(Region& visible, const Window& window)
{
    Window* parent = FindWindowObject(window.Parent);
    if (!parent)
        return;
    const TRect parentClient = ClientInTopLevel(*parent);
    for (HWND sibling : parent->Children) {
        if (sibling == window.Handle)
            break;
        if (Window* other = FindWindowObject(sibling))
            SubtractChild(visible, *other, *parent, parentClient);
    }
}

Region WorkOutVisibleRegion(Window& window, bool wholeWindow, bool clipChildren, bool clipSiblings)
{
    Region visible(wholeWindow ? FrameInTopLevel(window) : ClientInTopLevel(window));
    if (window.Shape)
        visible = Region::Combine(visible, ShapedFrame(window), RGN_AND);
    if (!IsShown(window))
        return {};
    if (clipSiblings)
        SubtractSiblingsAbove(visible, window);
    if (clipChildren) {
        const TRect client = ClientInTopLevel(window);
        for (HWND child : window.Children) {
            if (Window* c = FindWindowObject(child))
                SubtractChild(visible, *c, window, client);
        }
    }
    const Window* current = &window;
    for (int depth = 0; current->Parent && depth < 10000; ++depth) {
        Window* parent = FindWindowObject(current->Parent);
        if (!parent)
            break;
        if (!IsShown(*parent))
            return {};
        visible = Region::Combine(visible, Region(ClientInTopLevel(*parent)), RGN_AND);
        if (parent->Shape)
            visible = Region::Combine(visible, ShapedFrame(*parent), RGN_AND);
        if (parent->Style & WS_CLIPSIBLINGS)
            SubtractSiblingsAbove(visible, *parent);
        current = parent;
    }
    return visible;
}

}  // namespace

const Region& ComputeVisibleRegion(Window& window, bool wholeWindow, bool clipChildren, bool clipSiblings)
{
    // Anything that moves, shows, hides, shapes, restyles or reorders a window starts a new
    // geometry generation, so a region worked out at the current one still holds.
    const unsigned generation = GeometryGeneration();
    Window::VisibleRegionMemo& memo =
        window.VisibleRegions[(wholeWindow ? 1u : 0u) | (clipChildren ? 2u : 0u) | (clipSiblings ? 4u : 0u)];
    if (memo.Generation != generation) {
        memo.Visible = WorkOutVisibleRegion(window, wholeWindow, clipChildren, clipSiblings);
        memo.Generation = generation;
    }
    return memo.Visible;
}

WindowDrawingTarget::WindowDrawingTarget(HWND wnd, bool wholeWindow, bool clipChildren, bool clipSiblings)
    : FWnd(wnd), FWholeWindow(wholeWindow), FClipChildren(clipChildren), FClipSiblings(clipSiblings)
{
}

void WindowDrawingTarget::Reset(HWND wnd, bool wholeWindow, bool clipChildren, bool clipSiblings)
{
    FWnd = wnd;
    FWholeWindow = wholeWindow;
    FClipChildren = clipChildren;
    FClipSiblings = clipSiblings;
    FExtraClip.reset();
    FGeneration = 0;
    FArea = {};
    FTopLevel = nullptr;
    FVisibleBounds = {};
    FUsingScratch = false;
    FDirty = {};
}

void WindowDrawingTarget::SetExtraClip(std::optional<Region> clip)
{
    FExtraClip = std::move(clip);
    FGeneration = 0;
}

void WindowDrawingTarget::Refresh() const
{
    const unsigned generation = GeometryGeneration();
    if (generation == FGeneration)
        return;
    FGeneration = generation;
    Window* window = FindWindowObject(FWnd);
    if (!window) {
        FArea = {};
        FTopLevel = nullptr;
        FVisible = {};
        FVisibleBounds = {};
        return;
    }
    FTopLevel = TopLevelOf(*window)->Handle;
    FArea = FWholeWindow ? FrameInTopLevel(*window) : ClientInTopLevel(*window);
    // Assigned into the region kept from the last DC, whose storage takes it without allocating.
    FVisible = ComputeVisibleRegion(*window, FWholeWindow, FClipChildren, FClipSiblings);
    FVisible.Offset(-FArea.Left, -FArea.Top);
    if (FExtraClip) {
        if (FExtraClip->Rects().size() == 1)
            FVisible.CombineInPlace(FExtraClip->Rects().front(), RGN_AND);
        else
            FVisible = Region::Combine(FVisible, *FExtraClip, RGN_AND);
    }
    FVisibleBounds = FVisible.Bounds();
}

int WindowDrawingTarget::Width() const
{
    Refresh();
    return FArea.Width();
}

int WindowDrawingTarget::Height() const
{
    Refresh();
    return FArea.Height();
}

const Region* WindowDrawingTarget::VisibleRegion() const
{
    Refresh();
    return &FVisible;
}

PixelView WindowDrawingTarget::BeginDraw()
{
    Refresh();
    Window* top = FindWindowObject(FTopLevel);
    if (!top || !top->Surface || FArea.Width() <= 0 || FArea.Height() <= 0)
        return {};
    PixelView surface = top->Surface->View();
    if (!surface.Pixels)
        return {};
    const TRect bounds{0, 0, surface.Width, surface.Height};
    TRect inside;
    IntersectRect(inside, FArea, bounds);
    if (inside == FArea) {
        FUsingScratch = false;
        return {surface.Row(FArea.Top) + FArea.Left, FArea.Width(), FArea.Height(), surface.Stride};
    }
    if (std::int64_t(FArea.Width()) * FArea.Height() > kMaxScratchPixels)
        return {};
    FUsingScratch = true;
    FScratch.assign(std::size_t(FArea.Width()) * std::size_t(FArea.Height()), 0);
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::copy_n(surface.Row(y) + inside.Left, inside.Width(),
                    FScratch.begin() + std::ptrdiff_t(y - FArea.Top) * FArea.Width() + (inside.Left - FArea.Left));
    return {FScratch.data(), FArea.Width(), FArea.Height(), FArea.Width()};
}

void WindowDrawingTarget::EndDraw(bool changed)
{
    if (!changed) {
        FUsingScratch = false;
        return;
    }
    if (!IsRectEmpty(FVisibleBounds)) {
        TRect dirty = FVisibleBounds;
        OffsetRect(dirty, FArea.Left, FArea.Top);
        if (IsRectEmpty(FDirty))
            FDirty = dirty;
        else
            UnionRect(FDirty, FDirty, dirty);
    }
    if (!FUsingScratch)
        return;
    FUsingScratch = false;
    Window* top = FindWindowObject(FTopLevel);
    if (!top || !top->Surface)
        return;
    PixelView surface = top->Surface->View();
    const TRect bounds{0, 0, surface.Width, surface.Height};
    for (TRect piece : FVisible.Rects()) {
        OffsetRect(piece, FArea.Left, FArea.Top);
        TRect inside;
        if (!IntersectRect(inside, piece, bounds))
            continue;
        for (int y = inside.Top; y < inside.Bottom; ++y)
            std::copy_n(FScratch.begin() + std::ptrdiff_t(y - FArea.Top) * FArea.Width() + (inside.Left - FArea.Left),
                        inside.Width(), surface.Row(y) + inside.Left);
    }
}

TRect WindowDrawingTarget::TakeDirty()
{
    const TRect dirty = FDirty;
    FDirty = {};
    return dirty;
}
