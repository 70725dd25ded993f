#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The non-client frame of a resizable drop-down list: a strip along the edge away from its edit
// box, with a size grip in the corner away from the edit box and a close button at the other end.

enum TcxGripCorner : Integer
{
    gcTopLeft,
    gcTopRight,
    gcBottomLeft,
    gcBottomRight
};

// The strip's height.
Integer GetDropDownNCHeight();
// The corner away from the edit box.
TcxGripCorner GetDropDownGripCorner(const TRect& editRect, const TRect& dropDownRect);
// The hit-test code that resizes the window from that corner.
Integer GripCornerToHitTest(TcxGripCorner corner);
// Draws the size grip facing the corner in r's corner; r becomes the grip's rectangle.
void DrawGripCornerSizeGrip(HDC dc, TRect& r, TcxGripCorner corner);
// Draws the close button at the strip's end away from the grip; r becomes its rectangle.
void DrawDropDownCloseButton(HDC dc, TRect& r, bool hot, TcxGripCorner corner, bool flat, bool pressed);
// Paints the whole non-client area of wnd. The grip and close-button rectangles come back in
// screen coordinates, for hit tests; both are empty when the frame is not sizeable.
void DrawDropDownNonClientFrame(HWND wnd, bool sizeable, bool flatBorder, TcxGripCorner corner, TRect& gripRect,
                                TRect& closeRect, bool mouseOver, bool mouseDown);
// The same on a DC of the whole window that the caller holds.
void DrawDropDownNonClientFrameOn(HDC dc, HWND wnd, bool sizeable, bool flatBorder, TcxGripCorner corner,
                                  TRect& gripRect, TRect& closeRect, bool mouseOver, bool mouseDown);

int DrawTextStr(HDC dc, const AnsiString& text, int count, TRect& r, UINT format);
BOOL ExtTextOutStr(HDC dc, int x, int y, UINT options, const TRect* clipRect, const AnsiString& text);
