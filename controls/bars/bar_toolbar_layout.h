#pragma once

#include "controls/bars/bar_item.h"
#include "controls/bars/bars_fwd.h"
#include "platform/rtl/geometry.h"

#include <functional>
#include <vector>

// The geometry of toolbars and dock rows as plain values: the toolbar window and the dock site
// measure their item controls and bar windows, hand the numbers over and apply the answers.

// One shown link of a toolbar: its sizes along and across the bar, as measured, and the place
// the placement gives it.
struct TdxToolbarItem
{
    int Along = 0;
    int Across = 0;
    bool BeginGroup = false;
    TdxBarItemAlign Align = TdxBarItemAlign::iaLeft;
    int MinAlong = 0;       // the least an iaClient item may shrink to
    bool RowBreak = false;  // the item starts a new row (written by the wrap sizing)
    // Answers of the placement.
    TRect Rect{};
    int RowHeight = 0;
    bool RowEnd = false;
    bool Placed = false;
};

struct TdxToolbarLine
{
    bool Wraps = false;
    bool Vertical = false;          // docked left or right: along is y
    int LineLength = 0;             // room along, mark and system buttons already taken off
    int FixedRowHeight = 0;         // the client extent across, for a bar that does not wrap
    int ClientWidth = 0;            // columns of a wrapping vertical bar are laid from here leftward
    int SeparatorSize = 0;
    bool QuickAccess = false;       // shows nothing when even its first item does not fit
    int SystemButtonsAlong = 0;     // 0 without system buttons
};

// Places the items one after the other, breaking rows on a wrapping bar and stopping at the first
// item that does not fit on one that does not wrap. Answers whether an aligned item used up the
// rest of a line while more items follow (the bar is then truncated and shows its mark).
bool PlaceToolbarItems(const TdxToolbarLine& line, std::vector<TdxToolbarItem>& items);

// The rows of a wrapping bar for an available length: writes the items' row breaks (a group that
// overflows moves to the next row whole) and grows size (along = cx, across = cy) to what the rows
// need. mark is the room a shown mark takes off the length (0 when none); systemButtons is
// (along, across), or empty without system buttons.
void CalcToolbarWrappedSize(std::vector<TdxToolbarItem>& items, int length, int mark, int separatorSize,
                            const TSize& systemButtons, TSize& size);

// The length of all items in one line, separators before group starts included.
int ToolbarFullLength(const std::vector<TdxToolbarItem>& items, int separatorSize);

// One bar window in a dock row.
struct TdxDockColumn
{
    int Position = 0;    // where the user put it along the row
    int MinLength = 0;   // borders included
    int FullLength = 0;  // borders included
    bool WholeRow = false;
    bool UseRestSpace = false;
    bool Wraps = false;
    bool Moving = false;  // the bar being dragged
    // Answers.
    int Start = 0;
    int Length = 0;
    bool Truncated = false;
};

// Lays a row's bar windows out along a length: bars keep their positions when they fit; when the
// row overflows the last bars shrink first, down to their minimum, while the first still starts
// at 0; a WholeRow bar takes the whole row; UseRestSpace bars fill the gap after them.
void AlignDockColumns(std::vector<TdxDockColumn>& columns, int length);

// The drop position across a dock site: the row a point at coord joins, or before which a new row
// opens (newRow). rows holds each row's start and end across; extent is the client extent across;
// leading sites (left, top) have their strip 9 pixels into each span, trailing ones 14 from its end.
struct TdxDockSpan
{
    int Start = 0;
    int End = 0;
};
int DockRowIndexAtPoint(const std::vector<TdxDockSpan>& rows, bool leading, int extent, int coord, int zone,
                        bool& newRow);
// The coordinate across a site that DockRowIndexAtPoint matches to row index (a new row there when
// newRow): the middle of the part that answers it. A bar dragged from its row is held on this line
// so that it keeps its row while the cursor wanders across the row.
int DockRowCentre(const std::vector<TdxDockSpan>& rows, bool leading, int extent, int zone, int index, bool newRow);
