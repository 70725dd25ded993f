#pragma once

#include "platform/gdi/device_context.h"

#include <cairo.h>

// Draws one call a PDF page recorded as PDF paths, honouring the state it was recorded with:
// origins, clip, pen style and width, brush kind (hatches and patterns as tiles aligned to the
// device origin), background mode and colour, fill mode, and the ROP2 mixes that need nothing of
// what lies beneath. cr is in device pixels of the printable area. Answers false, having drawn
// nothing, for a call a PDF cannot express as paths (a mix with the destination, a picture, a
// region, a system-colour brush); the page then falls back to pixels for that call.
bool PaintVectorCall(cairo_t* cr, const RecordedCall& call);

// Whether a call draws text lines the page keeps as text (the lines reach the page as runs).
bool IsTextOutputCall(const RecordedCall& call);
