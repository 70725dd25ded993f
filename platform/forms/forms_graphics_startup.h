#pragma once

// Start-up and shut-down of the graphics classes, in the program's start-up order (after the
// drawing layer's). Start-up registers the picture classes with the class registry and their file
// and clipboard formats with TPicture; shut-down removes them. Both may run again afterwards.
void InitializeGraphics();
void FinalizeGraphics();
