#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

// How the standard controls speak to the window that holds them: notifications through
// WM_COMMAND, colours asked through the WM_CTLCOLOR messages, and the font they draw with.

// Sends WM_COMMAND (low word the control's id, high word code, lParam the control) to the
// control's parent; nothing when the control has none.
void NotifyParent(HWND control, WORD code);
// The brush the parent answers to the colour message (for example WM_CTLCOLORLISTBOX), after it
// had the chance to set the DC's text and background colours. A parent that answers nothing
// gets the default: the system brush of defaultColor with the default text colour.
HBRUSH ControlBrush(HWND control, HDC dc, UINT colorMessage, int defaultColor);
// The font the control was given through WM_SETFONT, or the default GUI font.
HFONT ControlFontOr(HFONT font);
// The height of a line of text in a font.
int FontLineHeight(HFONT font);
