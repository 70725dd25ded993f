#pragma once

#include "platform/rtl/windows_types.h"

class Window;

// Whether a window's caption shows an icon at its left: a caption with a system menu does, except
// on a dialog frame (WS_EX_DLGMODALFRAME), whose caption text starts at the edge.
bool CaptionShowsIcon(const Window& window);

// Draws the caption's icon into the square at (x, y) of `size` pixels: the window's own small or
// large icon, else its class's, else the program's icon as the desktop knows it, else the system's
// application icon. A window of this program so never shows an empty gap where its icon belongs.
void DrawCaptionIcon(HDC dc, const Window& window, int x, int y, int size);
