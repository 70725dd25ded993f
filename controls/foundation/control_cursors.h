#pragma once

#include "platform/forms/control_types.h"

// The screen cursors of the control set: drag and drop, pan scrolling, sizing and the colour
// picker, numbered 2100 to 2114, and the system hand as -2099.
inline constexpr TCursor crcxDragCopy = 2100;
inline constexpr TCursor crcxFullScroll = 2101;
inline constexpr TCursor crcxHorScroll = 2102;
inline constexpr TCursor crcxVerScroll = 2103;
inline constexpr TCursor crcxUpScroll = 2104;
inline constexpr TCursor crcxRightScroll = 2105;
inline constexpr TCursor crcxDownScroll = 2106;
inline constexpr TCursor crcxLeftScroll = 2107;
inline constexpr TCursor crcxRemove = 2108;
inline constexpr TCursor crcxVertSize = 2109;
inline constexpr TCursor crcxHorzSize = 2110;
inline constexpr TCursor crcxMultiDrag = 2111;
inline constexpr TCursor crcxNoDrop = 2112;
inline constexpr TCursor crcxDrag = 2113;
inline constexpr TCursor crcxColorPicker = 2114;
inline constexpr TCursor crcxHandPoint = -2099;

// Loads each cursor from the program's resources by its name ("CX_DRAGCOPYCURSOR" ...) or, when
// the program carries none, draws our own, and enters them in the screen's cursor table.
void CreateControlCursors();
void DestroyControlCursors();
