#pragma once

// The drag, drag-copy, no-drop and edit-sizing cursors (1041 to 1044), drawn in code and put in
// the screen's cursor table by the library's start-up.
void LoadBarCursors();
void FreeBarCursors();
