#pragma once

// Start-up and shut-down of the utility routines: the two screen cursors (crHand, crDragHand) are
// made at start-up; shut-down frees them and the cell text bitmap. Both may run again.
void InitializeUtilityRoutines();
void FinalizeUtilityRoutines();
