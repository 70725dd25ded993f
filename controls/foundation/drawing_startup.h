#pragma once

// Start-up and shut-down of the foundation's drawing layer: the visual-styles binding, the
// rectangle class's registration, the system-colour brushes and the shared brush cache; at the
// end also the shared screen canvas. Called after the platform's graphics start and before the
// painters start.
void InitializeFoundationDrawing();
void FinalizeFoundationDrawing();
