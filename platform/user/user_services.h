#pragma once

// Start-up and shut-down of the window system's services beside the window manager proper:
// monitors and work area, system metrics and their change notices, the answers of the binding
// table (monitor functions present; layered windows, themes, composition and accessibility
// absent), cursors and icons, the caret, the clipboard, keyboard layout, sounds and help.
// InitializeWindowSystem calls InitializeUserServices once the backend is in place, and
// FinalizeWindowSystem calls FinalizeUserServices before the windows go.

void InitializeUserServices();
void FinalizeUserServices();
