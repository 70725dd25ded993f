#pragma once

// The libraries' start-ups in the program's order: picture formats, bar item kinds, ribbon skins,
// editor kinds, page-control painters, the PNG picture, the data store's empty objects, the
// navigation-bar views; and the classes the program's window descriptions name, the card
// window's among them. Stopping frees the card window first. Stopping runs the
// finalisations in reverse and unregisters what starting registered.
void StartProgramUnits();
void StopProgramUnits();

// The same without the data store: the libraries and the classes alone, for a window tested apart
// on data of its own loading.
void StartProgramLibraries();
void StopProgramLibraries();
