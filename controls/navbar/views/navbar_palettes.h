#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <functional>

class TBitmap;
class TCanvas;

// The colour sets the views share: the XP colour scheme, the advanced explorer bar's palette and
// the task pane's palette, each with its two sign bitmaps. A set lives from its first acquire to
// its last release; refresh recomputes the colours at any time and reloads the bitmaps while the
// set is held.

// 0 none, 1 blue, 2 olive, 3 silver: the colour of the Luna visual style, when one is in use.
int GetXPColorScheme();

inline constexpr int kAdvExplorerBarColorCount = 17;
void AcquireAdvExplorerBarColors();
void RefreshAdvExplorerBarColors();
void ReleaseAdvExplorerBarColors();
int AdvExplorerBarColorsRefCount();
// Entry index of the palette as computed last.
TColor AdvExplorerBarColor(int index);
// The tint of the highlight colour the palette derives its link colours from without a scheme.
TColor AdvExplorerBarHighlightTint();
TBitmap* AdvExplorerBarExpandSign();
TBitmap* AdvExplorerBarCollapseSign();

inline constexpr int kOffice11NavBarColorCount = 9;
void AcquireOffice11NavBarColors();
void RefreshOffice11NavBarColors();
void ReleaseOffice11NavBarColors();
int Office11NavBarColorsRefCount();
TColor Office11NavBarColor(int index);
TBitmap* Office11ExpandSign();
TBitmap* Office11CollapseSign();

// The sign bitmaps' recolouring: the top-left pixel is the transparent key and stays; every other
// pixel takes the colour recolour(pixel, canvas pixel under it); the result is drawn transparent.
using TdxSignRecolour = std::function<TColor(TColor pixel, TColor under)>;
void DrawRecolouredSign(TCanvas* canvas, const TPoint& topLeft, TBitmap* source, const TdxSignRecolour& recolour);

// The smallest and largest red value among the pixels the task pane's sign recolours (neither the
// key colour nor black). Min starts at 255 and Max at 1.
struct TdxRedRange
{
    int Min = 255;
    int Max = 1;
};
TdxRedRange RecolouredRedRange(TBitmap* source);
// How much of the first back colour a pixel of the given red value takes. When every recoloured
// pixel has the same red value the range is empty and the answer is 0 rather than a division by
// zero.
int Office11SignPercent(int red, const TdxRedRange& range);

// The shell-style set of the XP explorer bar: the module the shell names for its explorer-bar
// style, the bitmaps it holds by id (110, 112, 105, 101, 104, 100, 107, 103, 106, 102, 114), and
// the four fonts and the border colour of its style sheet. Without the module (the shell function
// is unbound where no shell style exists) the set stays empty and the fonts are the message font.
void BindShellStyle();
void UnbindShellStyle();
void AcquireShellStyle();
void RefreshShellStyle();
void ReleaseShellStyle();
int ShellStyleRefCount();
HMODULE ShellStyleModule();
// The bitmap of the id, or nullptr when the module has none.
TBitmap* ShellStyleBitmap(int id);
struct TdxShellStyleFonts;
const TdxShellStyleFonts& ShellStyleFonts();

// The navigation pane's pictures, loaded from the program's resources and set transparent while
// the set is held.
enum TdxNavPaneBitmap
{
    npOverflow,
    npSplitter,
    npArrowUp,
    npArrowDown,
    npDefaultLarge,
    npDefaultSmall,
    npBitmapCount
};
void AcquireNavPaneBitmaps();
void RefreshNavPaneBitmaps();
void ReleaseNavPaneBitmaps();
int NavPaneBitmapsRefCount();
TBitmap* NavPaneBitmap(TdxNavPaneBitmap bitmap);
