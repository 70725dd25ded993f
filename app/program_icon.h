#pragma once

// Tells the desktop who the program's windows are: the window class "ormilan" (the desktop
// entry's StartupWMClass) and the program's icon in each size embedded with the program
// (resources/app/icons/ormilan-<size>.png). Needs the program's resources registered.
void SetOrmilanIdentity();
