#pragma once

// Enters the bar's three cursors (links, drag, drag copy) in the screen's table: from the
// program's resources by name when it carries them, else drawn here.
void CreateNavBarCursors();
void DestroyNavBarCursors();
