#pragma once

// Start-up and shut-down of the picture classes, after the graphics classes' start-up. Start-up
// registers the GIF, PNG, icon list and animated cursor classes, the clipboard formats "GIF Image"
// and "Morvex Icon", the file formats ".gif" and ".png" (PNG last, so its class is the one used),
// and installs the PNG codec the GDI+ subset reads and writes PNG streams with. Both may run again.
void InitializeImaging();
void FinalizeImaging();
