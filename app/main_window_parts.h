#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/types.h"
#include "platform/rtl/verify.h"

class TCustomGrid;
class TfmMain;

// A component of the main window's description by name; a missing one is a broken description.
template <typename T>
T* MainWindowPart(TComponent* window, const char* name)
{
    auto* found = dynamic_cast<T*>(window->FindComponent(name));
    Verify(found != nullptr);
    return found;
}

// Gives a grid the rows of count records below its header: count + 1, at least 2.
void SetGridRows(TCustomGrid* grid, Integer count);
void SelectGridCell(TCustomGrid* grid, Integer col, Integer row);
// The rubric rows the rubricator shows (0 while nothing is loaded).
Integer RubricRowCount();
// Selects the quick search's first type, "по названию".
void SelectFirstQuickSearchType(TComponent* window);
// Enters every published handler of the main window.
void DescribeMainWindowMethods(TClassTables& t);
