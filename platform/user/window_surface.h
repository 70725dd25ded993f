#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"
#include "platform/user/window_object.h"

#include <cstdint>
#include <optional>
#include <vector>

// The pixels of one top-level window, frame included. Children draw into their top-level
// window's surface through window DCs, clipped to what of them is visible.
class WindowSurface
{
public:
    WindowSurface(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    PixelView View();
    // Keeps the pixels that still fit (top-left anchored); new area starts opaque white.
    void Resize(int width, int height);
    std::uint32_t PixelAt(int x, int y) const;  // 0 outside
    // Pixels between rows (the width the storage was last laid out for, at least Width()).
    int Stride() const { return FStride; }

private:
    // Lays the storage out afresh, one row of the new width after another.
    void Reallocate(int width, int height);

    int FWidth = 0;
    int FHeight = 0;
    // A window resized back and forth (a form dragged by its edge) keeps its storage: rows stay
    // where they are, a narrower window leaves the columns past its width unused, and only the
    // area the window gains is filled. Allocating and clearing the whole surface at every step
    // cost more than painting the window again.
    int FStride = 0;
    std::vector<std::uint32_t> FPixels;
};

// Where a window DC draws: an area of a top-level window's surface (the client area or the
// whole window), clipped to the part of the window that shows. The visible region follows moves
// and z-order changes made while the DC is held. When the window dies, drawing does nothing.
class WindowDrawingTarget : public DrawingTarget
{
public:
    WindowDrawingTarget(HWND wnd, bool wholeWindow, bool clipChildren, bool clipSiblings);
    // Made over for another DC, as if constructed anew, keeping the storage of its regions.
    void Reset(HWND wnd, bool wholeWindow, bool clipChildren, bool clipSiblings);

    HWND Owner() const { return FWnd; }
    bool IsWholeWindow() const { return FWholeWindow; }
    // An extra clip in target coordinates (the update region of a paint DC, a GetDCEx region).
    void SetExtraClip(std::optional<Region> clip);

    int Width() const override;
    int Height() const override;
    PixelView BeginDraw() override;
    void EndDraw(bool changed) override;
    const Region* VisibleRegion() const override;

    // The changed area since the last call, in top-level window coordinates.
    TRect TakeDirty();

private:
    void Refresh() const;

    HWND FWnd;
    bool FWholeWindow;
    bool FClipChildren;
    bool FClipSiblings;
    std::optional<Region> FExtraClip;

    // Cached against the geometry generation.
    mutable unsigned FGeneration = 0;
    mutable TRect FArea{};          // the target area in top-level window coordinates
    mutable HWND FTopLevel = nullptr;
    mutable Region FVisible;        // target coordinates
    mutable TRect FVisibleBounds{}; // its bounds, which every drawing call adds to the dirty area

    // Areas that do not lie wholly inside the surface are drawn through a scratch copy, so that
    // a view never points outside the surface's memory.
    std::vector<std::uint32_t> FScratch;
    bool FUsingScratch = false;
    TRect FDirty{};
};

// The visible part of a window in top-level window coordinates: its area clipped by its
// ancestors' client areas, window regions, and (as asked) its children and the siblings above.
// The answer is kept with the window and holds until the next change of geometry.
const Region& ComputeVisibleRegion(Window& window, bool wholeWindow, bool clipChildren, bool clipSiblings);
