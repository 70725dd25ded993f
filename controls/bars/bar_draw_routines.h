#pragma once

#include "controls/bars/bar_item_link.h"
#include "controls/foundation/draw_image.h"
#include "platform/forms/colors.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

#include <functional>
#include <span>

class TBitmap;
class TCustomImageList;
class TcxCanvas;

// Low-level drawing and helper routines shared by the bar windows, item controls and painters.

// Arrow directions of DrawArrow: 1 points down, every other value right.
inline constexpr int kBarArrowDown = 1;
inline constexpr int kBarArrowRight = 2;

// The size S of an arrow filling r: E = width - 8 (down) or height - 6 (right); S = (E - 1) div 2,
// plus 1 when E is odd, at least 3.
int CalcBarArrowSize(const TRect& r, int direction);
// The three corners of an arrow of size s centred in r.
void CalcBarArrowPoints(const TRect& r, int direction, int s, TPoint (&points)[3]);
void DrawArrow(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool noEmboss);
void DrawArrowSized(HDC dc, const TRect& r, int direction, bool enabled, bool selected, bool noEmboss, int size);
// A polygon of lastIndex + 1 points with a temporary solid pen and brush.
void PolygonByColor(HDC dc, std::span<const TPoint> points, int lastIndex, TColor fillColor, TColor penColor);
// A triangle with an axis-aligned base (base0 to base1) and its tip, filled row by row (column by
// column for an upright base) so that small arrows come out with the same pixels everywhere.
void FillBarTriangle(HDC dc, const TPoint& base0, const TPoint& base1, const TPoint& tip, TColor color);
void FrameFlatSelRect(HDC dc, const TRect& r);
void DrawDoubleFrame(HDC dc, const TRect& r, int sysColor);
// Two nested frames of the pixels where x + y is even, in clBtnText.
void DrawDottedFrame(HDC dc, const TRect& r);
void DrawCheckerOverlay(HDC dc, const TRect& r);

// The shared 8 x 8 checked brush: button highlight with button-face pixels where row and column
// have the same parity. Built on first use and on colour changes; never deleted by callers.
void RebuildCheckerBrush();
HBRUSH GetCheckedPatternBrush();
void FreeCheckerBrush();

// Without a bitmap (or with an empty one) fills r with brush, else a temporary solid brush of
// color; with a bitmap tiles it (FillRectByBitmap).
void FillBackgroundRect(HDC dc, const TRect& r, const TRect& originRect, TBitmap* bitmap, TColor color,
                        HBRUSH brush);
// Tiles bitmap so that originRect's top-left lies on a tile corner, covering originRect, clipped
// to r; the DC's clip is restored. An empty bitmap draws nothing.
void FillRectByBitmap(HDC dc, const TRect& r, const TRect& originRect, TBitmap* bitmap);

// A saved clip: the region (nullptr when the DC had none).
struct TdxSavedClip
{
    HRGN Region = nullptr;
    bool Exists = false;
};
TdxSavedClip SaveClipRgn(HDC dc);
// Puts the clip back and deletes the saved region.
void RestoreClipRgn(HDC dc, TdxSavedClip& saved);
void AddClipRect(HDC dc, const TRect& r);

// Keeps the whole state of a DC (clip, objects, colours) for the length of a scope, also when
// drawing throws. Saving the state is cheaper than copying the clip into a region and selecting
// it back, so a scope that only narrows the clip uses it too.
class TdxSavedDCState
{
public:
    explicit TdxSavedDCState(HDC dc);
    ~TdxSavedDCState();
    TdxSavedDCState(const TdxSavedDCState&) = delete;
    TdxSavedDCState& operator=(const TdxSavedDCState&) = delete;

private:
    HDC FDC;
    int FLevel;
};
void ExcludeFrameRegion(TcxCanvas* canvas, const TRect& outerRect, const TRect& innerRect);
void DeleteObjectAndClear(HGDIOBJ& handle);
void SelectAndDeleteObject(HDC dc, HGDIOBJ previous);

// Glyph draw mode from the eight state flags; s8 enabled, s7 pressed, s6 hot.
TcxImageDrawMode GetDrawMode(bool s1, bool s2, bool s3, bool s4, bool s5, bool s6, bool s7, bool s8);
struct TdxItemGlyphStates
{
    bool S1 = false, S2 = false, S3 = false, S4 = false, S5 = false, S6 = false, S7 = false, S8 = true;
    // An enabled glyph drawn in greys: each covered pixel takes (red + green + blue) div 3.
    bool GrayScale = false;
};
void DrawBarGlyph(HDC dc, const TRect& r, TBitmap* bitmap, bool enabled);
// The glyph (bitmap, or image index of images when the bitmap is empty) in the mode of the states.
// bkColor becomes "no background" when a non-empty bitmap is given.
void DrawItemGlyph(HDC dc, bool useLeftBottomPixel, const TRect& r, bool smooth, bool fadeDisabled,
                   const TdxItemGlyphStates& states, TColor bkColor, int imageIndex, TCustomImageList* images,
                   TBitmap* glyph);
// Runs draw on an off-screen copy of r (at the origin) and puts the covered pixels back into dc
// in greys, (red + green + blue) div 3 in every channel.
void DrawGrayScaleGlyph(HDC dc, const TRect& r, const std::function<void(HDC, const TRect&)>& draw);
// Draws the platform's size-grip glyph into r so that only its non-face pixels show: what was
// under r stays where the glyph is background.
void DrawSizeGripTransparent(HDC dc, const TRect& r);

// The screen's colour depth, read at start-up and on colour changes.
int ScreenColorDepth();
void RefreshDeviceConsts();
TColor GetNearestScreenColor(TColor color);
TRect GetWorkArea(const TPoint& p);
// Where a popup toolbar of this size opens under anchor (screen): at anchor's left edge, moved
// left or right into the work area, and above anchor when it would pass the work area's bottom.
// A popup opened from a window dragged partly off the screen still shows.
TPoint PopupOriginBelow(const TRect& anchor, const TSize& size);
int ScaleToScreenDPI(int value, int baseDPI);
void CheckEditWidth(int& width, int minWidth);
inline void RaiseToMinimum(int& value, int minimum)
{
    if (value < minimum)
        value = minimum;
}
// Kills a timer with an id other than 0 and clears the id; answers whether one was killed.
bool KillTimerAndClear(HWND wnd, UINT_PTR& timerId);
// Dispatch the pending mouse (512-522) or paint messages one by one; a WM_QUIT found stops the
// loop and is posted again for the loop that owns it.
void ProcessMouseMessages();
void ProcessPaintMessages();
void DiscardCharMessages(HWND wnd);

// Menu sounds: 0 "MenuPopup", 1 "MenuCommand", 2 stops any sound. Nothing while sounds are off.
void PlayMenuSound(int kind);
void SetMenuSoundsEnabled(bool value);
bool MenuSoundsEnabled();
// The application's message box with the application title.
int BarMessageBox(const AnsiString& text, UINT flags);
// " (" + the shortcut's text + ")", empty for no shortcut.
AnsiString FormatShortCutText(TShortCut shortCut);
// Deletes every "&" at positions 1 .. length - 1 together with nothing else ("&&" gives "&"); a
// final "&" stays.
AnsiString StripAccelChars(const AnsiString& caption);

// In a set of view levels: the lowest (4 when empty), the highest (255 when empty), the next
// after a given one (4 when none).
int GetFirstViewLevel(TdxBarItemViewLevels levels);
int GetLastViewLevel(TdxBarItemViewLevels levels);
int GetNextViewLevel(TdxBarItemViewLevels levels, int level);

bool IsLeftButtonPressed();
bool IsRightButtonPressed();
