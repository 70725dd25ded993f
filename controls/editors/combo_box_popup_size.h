#pragma once

#include "platform/rtl/geometry.h"

#include <span>

// The room beside an item's text in the list.
inline constexpr Integer kComboItemTextPadding = 4;

// What the popup size rules of a combo box list need to know of the list: the height of every
// item, from the first on, and the scroll bar sizes.
struct ComboListMetrics
{
    std::span<const Integer> ItemHeights;
    // The widest item text, measured in the list's font.
    Integer WidestItem = 0;
    // The width the list scrolls over horizontally.
    Integer HorizontalExtent = 0;
    Integer VScrollBarWidth = 0;
    Integer HScrollBarHeight = 0;
};

// The client size a list of `rows` visible rows asks for: the rows' heights, the widest item
// plus 4 (plus the vertical scroll bar when more items follow), and, when that is wider than a
// maxWidth above 0, maxWidth with the horizontal scroll bar's height added. A maxHeight above 0
// takes rows away from the end (never the first) until the list fits.
TSize ComboListPopupSize(const ComboListMetrics& list, Integer rows, Integer maxHeight, Integer maxWidth);

// The height of the first n rows of the list at width: the sum of their item heights, plus the
// horizontal scroll bar when the width (less the vertical scroll bar while more items follow)
// is narrower than the horizontal extent.
Integer ComboListRowsHeight(const ComboListMetrics& list, Integer rows, Integer width);

// Snaps a size the user dragged the list to onto whole rows. listSize is the list's present
// client size; maxHeight 0 means no limit. The height becomes that of a whole number of rows
// (fewer when the drag passes maxHeight or the list grows past a row boundary, the row under the
// pointer when it shrinks); the width keeps room for the scroll bars shown.
void SnapComboListSize(const ComboListMetrics& list, const TSize& listSize, TSize& size, Integer maxHeight);

// The window size of a combo box popup: the requested size when the user sized it, or when it is
// not auto-sized and a width is requested; else the list's preferred size in the frame, at least
// the editor's width; the minimums while sizeable; never below the smallest window size.
struct ComboPopupSizeInput
{
    TRect ClientExtent;     // the frame around the client area
    TSize MinClientExtent;  // the smallest window size
    TSize Preferred;        // the list's preferred client size
    TSize Requested;        // the size asked for (0: none)
    TSize Minimum;          // the smallest size while sizeable (0: none)
    Integer EditWidth = 0;
    bool AutoSize = false;
    bool Sizeable = false;
    bool UserSized = false;
};
TSize ComboPopupWindowSize(const ComboPopupSizeInput& input);
