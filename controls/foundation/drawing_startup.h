#pragma once

// Start-up and shut-down of the foundation's drawing layer: the visual-styles binding, the
// rectangle class's registration, the system-colour brushes, the shared brush cache and the
// painters' shared artwork; at the end also the shared screen canvas. Called after the platform's
// graphics start.
void InitializeFoundationDrawing();
void FinalizeFoundationDrawing();
