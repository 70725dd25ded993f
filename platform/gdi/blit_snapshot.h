#pragma once

#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The replay a recording keeps for a call that reads a source DC (see SnapshotSourceReplay): the
// copy of the source pixels it draws from travels with it, so a device that scales pictures
// itself (a PDF page) can find the picture of a recorded blit through the replay's target and
// place it as it is, rather than drawing the blit at its own resolution.
struct SourceSnapshotReplay
{
    std::shared_ptr<const std::vector<std::uint32_t>> Pixels; // top-down rows, 0x00RRGGBB
    int Width = 0;
    int Height = 0;
    // Where the call's source corner lies in the copy: the copy is the part of the source
    // rectangle that lay inside the source, so (0, 0) with the call's source size means all of it.
    int SourceX = 0;
    int SourceY = 0;
    bool Monochrome = false;
    COLORREF SourceBk = 0;
    std::function<void(HDC target, HDC memory, int sourceX, int sourceY)> Draw;

    void operator()(HDC target) const;
};
