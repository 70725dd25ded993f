#pragma once

#include "platform/forms/control_types.h"
#include "platform/rtl/windows_types.h"

// The two screen cursors the utility routines add: a pointing hand and a hand that drags.
inline constexpr TCursor crHand = 14000;
inline constexpr TCursor crDragHand = 14001;

// Loads "RX_HANDCUR" and "RX_DRAGCUR" from the program's cursors (our own artwork drawn in code
// stands in when the program carries none) and, when the screen object exists, enters them in its
// cursor table as crHand and crDragHand.
void CreateUtilityCursors();
void DestroyUtilityCursors();
// The handle for crHand or crDragHand; nullptr for other numbers or before CreateUtilityCursors.
HCURSOR UtilityCursorHandle(TCursor cursor);
