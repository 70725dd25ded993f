#pragma once

#include "directory/integer_list.h"
#include "platform/forms/grids.h"

class TCustomImageList;
class TcxBarEditItem;
class Variant;
class TdxBarCombo;
class TLookupList;
class TRxDrawGrid;

// What the settlement and street pickers share.

// A picker filters a list of the data store through the list's subset while it is open. This
// guard takes the subset away for the picker and gives the list back exactly what it showed
// before (the same subset, or none) on every way out.
class LookupSubsetGuard
{
public:
    explicit LookupSubsetGuard(TLookupList* list);
    ~LookupSubsetGuard();
    LookupSubsetGuard(const LookupSubsetGuard&) = delete;
    LookupSubsetGuard& operator=(const LookupSubsetGuard&) = delete;

private:
    TLookupList* FList;
    bool FWasFiltered;
    TIndexArray FSubset;
};

// Sets a bar edit item's value and that of the editor open in it: a click on a button of the field
// opens its editor, which would otherwise show the old text until the focus leaves it.
void SetEditItemValue(TcxBarEditItem* item, const Variant& value);

// The names of all regions of the region list, in its order.
void FillRegionCombo(TdxBarCombo* combo);
// The region code of the combo's chosen row, or kNotFoundCode when none is chosen.
Integer ChosenRegionCode(const TdxBarCombo* combo);

// Makes found the list's subset and shows it in the grid: the row count follows (at least one
// data row), the row of the record with selectedCode is selected when there is one, the grid is
// repainted. selectedCode is first set to the code of the row selected before, when there was one.
void ShowFoundRows(TLookupList* list, const TIndexArray& found, TRxDrawGrid* grid, Integer& selectedCode);
// Selects the first grid row whose record has the code; the selection stays when none has it.
void SelectRowOfCode(const TLookupList* list, TRxDrawGrid* grid, Integer code);
// The list's record index shown at the grid's selected row, or -1 when the list is empty.
Integer SelectedRecordIndex(const TLookupList* list, const TRxDrawGrid* grid);

// Draws one data cell of a list grid (a picker's, the search history's): the selection colours as
// the grids of the program use them, and the text through the grid's cell text, left-aligned
// unless alignment says otherwise (TRxDrawGrid::DrawCellText's).
void DrawPickerCell(TRxDrawGrid* grid, const TRect& rect, TGridDrawState state, const AnsiString& text,
                    int alignment = 0);
// Fills a data cell of an empty list with the window colour.
void DrawEmptyPickerCell(TRxDrawGrid* grid, const TRect& rect);

// The main window's sort-arrow images (0 ascending, 1 descending), or nullptr while there is no
// main window that has them.
TCustomImageList* SortModeImages();
// Draws a sort arrow at the right end of a header cell, vertically centred, with the margin
// above and below repeated at the right. Nothing without images.
void DrawSortArrow(TRxDrawGrid* grid, const TRect& rect, Integer imageIndex);

// Adds the pickers' large "choose" and "cancel" pictures to an image list, in that order.
void LoadPickerGlyphs(TCustomImageList* images);
