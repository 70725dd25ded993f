#pragma once

// Start-up and shut-down of the control classes, after the graphics classes': start-up
// registers the controls with the class registry so that form descriptions can create them;
// shut-down removes them and drops what the drag manager and the object procedures still hold.
void InitializeControls();
void FinalizeControls();
