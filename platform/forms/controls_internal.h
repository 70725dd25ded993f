#pragma once

// Calls between the control classes' own files; nothing outside them uses these.

// Gives back the window DCs control canvases borrowed during a message (control_canvas.cpp).
void FreeDeviceContexts();
// Shut-down: the DC list, the window-to-control table and the drag manager go.
void ForgetDeviceContextList();
void ForgetControlWindows();
void FinalizeDragManager();
