#include "app/main_window.h"

// Handlers of the rubricator, the favourites page and the keys shared by the grids. Each is bound by the description;
// a body that says "Still to come" is not built yet.

void TfmMain::SearchRubricByName(const AnsiString&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::UpdateRubricRowHeights()
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::beRubricFilterChange(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricSelectAllClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricSelectNoneClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricInvertSelectionClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbRubricCharClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tsRubricatorResize(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgSelectionsDrawCell(TObject*, Integer, Integer, TRect, TGridDrawState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgSelectionsDblClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgSelectionsSelectCell(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesAddClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesRenameClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbFavoritesDeleteClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListAddToFavoritesClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::bbListRemoveFromFavoritesClick(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::mSetCommentEditing(TObject*, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgColumnSized(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgRubricsCheckButton(TObject*, Integer, Integer, bool&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::Label2Click(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridKeyDown(TObject*, Word&, TShiftState)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridKeyPress(TObject*, char&)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::dgGridTopLeftChanged(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tmIncSearchTimer(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}

void TfmMain::tmLineScrollInfoTimer(TObject*)
{
    // Still to come: the found-list, rubricator, history and favourites work.
}
