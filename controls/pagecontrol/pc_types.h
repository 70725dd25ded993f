#pragma once

#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"

#include <vector>

// The small types the tab control, its tabs, its layout and its painters share.

enum TcxTabPosition : unsigned char
{
    tpTop,
    tpBottom,
    tpLeft,
    tpRight
};

// For rows along the top or bottom Left/Right picks the end of the row; for rows along a side
// Top/Bottom does.
enum TcxPCNavigatorPosition : unsigned char
{
    npLeftTop,
    npLeftBottom,
    npRightTop,
    npRightBottom
};

enum TcxPCOption : unsigned char
{
    pcoAlwaysShowGoDialogButton,
    pcoCloseButton,
    pcoFixedTabWidthWhenRotated,
    pcoGoDialog,
    pcoGradient,
    pcoGradientClientArea,
    pcoNoArrows,
    pcoRedrawOnResize,
    pcoSort,
    pcoTopToBottomText,
    pcoUsePageColorForTab
};
using TcxPCOptions = TSet<TcxPCOption>;
inline constexpr unsigned kDefaultPCOptions = 177;
// Bits whose change moves tabs, and bits that only change colours.
inline constexpr unsigned kRelayoutPCOptions = 0x027F;
inline constexpr unsigned kRepaintPCOptions = 0x0430;

enum TcxPCNavigatorButton : unsigned char
{
    nbBack,     // towards the first tab
    nbForward,
    nbGoDialog,
    nbClose
};
using TcxPCNavigatorButtons = TSet<TcxPCNavigatorButton>;

enum TcxPCNavigatorButtonState : unsigned char
{
    nbsNormal,
    nbsPressed,
    nbsHot,
    nbsDisabled
};

// What changed about one tab; the painter repaints what the kind affects.
enum TcxPCTabChangeKind : unsigned char
{
    tckContent,
    tckColor,
    tckEnabled,
    tckControlFocus,
    tckHighlighted,
    tckHot,
    tckMainTab,
    tckLayout,
    tckPressed,
    tckSelected,
    tckFocused
};

enum TcxPCStandardStyle : unsigned char
{
    tsTabs,
    tsButtons,
    tsFlatButtons
};

enum TcxTabSlantKind : unsigned char
{
    skCutCorner,
    skSlant
};
enum TcxTabSlantPosition : unsigned char
{
    spLeft,
    spRight
};
using TcxTabSlantPositions = TSet<TcxTabSlantPosition>;

using TcxPCStyleID = int;

// Deltas the painter adds to the sides of a tab's normal rectangle.
struct TabRectAdjust
{
    int LeftDelta = 0;
    int TopDelta = 0;
    int RightDelta = 0;
    int BottomDelta = 0;
};

// Where the layout put a tab: its left-top corner, its length along the row and the painter's
// correction of its rectangle.
struct TabPlacement
{
    TPoint Origin;
    int Length = 0;
    TabRectAdjust Adjust;
};

// What the painter reports for one set of shown navigator buttons.
struct TcxPCNavigatorLayout
{
    TRect TabStripRect;     // the strip for the rows once the buttons are taken out
    int NearExtra = 0;
    int FarExtra = 0;
    int TabAreaGap = 0;     // least distance between the near area's end and the far area's start
    int AvailableLength = 0;
    TRect RowSpaceRect;     // its corners are where rows start (TabAreaStart) and end (TabAreaEnd)
};

// The laid-out image and caption rectangles of the tab drawn last.
struct TabContentRects
{
    TRect ImageRect;
    TRect TextRect;
    int VisibleIndex = -1;
};

struct LineSpan
{
    int First = 0;
    int Last = 0;
};
using TcxPCLineIndexBoundsArray = std::vector<LineSpan>;

// A pair of distances (before, after) along a row, or (horizontal, vertical).
struct DistancePair
{
    int First = 0;
    int Second = 0;
};

// Margins (left, top, right, bottom).
struct TabMargins
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};
