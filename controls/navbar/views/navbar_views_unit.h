#pragma once

// Registers the views of this library (8, 9 and 10: the explorer bars; 12: the task pane) and
// their sign pictures; the bar's own unit starts first. Finalisation unregisters them.
void InitializeNavBarViewsUnit();
void FinalizeNavBarViewsUnit();
