#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the desktop knows the program's windows: the window class it groups them by (the desktop
// entry's StartupWMClass) and the icon it shows for them in every size the program has. Backends
// without a desktop ignore both. Set before the first window is made.
struct ProgramIcon
{
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // ARGB, non-premultiplied, row by row
};

struct ProgramIdentity
{
    std::string WindowClass = "program";  // ASCII
    std::vector<ProgramIcon> Icons;
};

void SetProgramIdentity(ProgramIdentity identity);
const ProgramIdentity& CurrentProgramIdentity();
