#pragma once

#include "platform/gdi/device_context.h"

#include <cstddef>

#include <cairo.h>

// The pixels of one recorded call that a PDF cannot express as paths, placed on the page as an
// image of just the rectangle the call can touch (within its clip and the page). page holds the
// whole page's calls; they are moved out and back while parts of them replay, so it is unchanged
// afterwards. cr is in device pixels of the printable area.
//
// How the image is made:
// - A call whose result does not depend on what lies beneath (a source copy, a transparent blit,
//   a region fill, an edge) is replayed alone through the pixel path twice, once over black and
//   once over white. Pixels that come out the same are the call's; the others it left alone and
//   stay clear in the image, so whatever the page drew before shows through.
// - A call that mixes with the destination (XOR and the other ROP2/ROP3 mixes, alpha blending,
//   inversions) is composed from what lies beneath: every call before it on the page is replayed
//   through the pixel path into the rectangle, then the call itself, and the image is opaque.
void PaintFallbackCall(cairo_t* cr, Recording& page, std::size_t index, const TRect& pageBounds);

// The device rectangle a recorded call can touch, before clipping; empty when it names none.
TRect RecordedCallBounds(const RecordedCall& call);
