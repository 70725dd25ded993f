#pragma once

// Start-up and shut-down of the utility routines and controls: the two screen cursors (crHand,
// crDragHand) are made and the controls' classes registered for form descriptions (with the spin
// and font glyphs); shut-down takes them back, frees the hook list's window and the cell text
// bitmap. Both may run again.
void InitializeUtilityRoutines();
void FinalizeUtilityRoutines();
