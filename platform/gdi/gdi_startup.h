#pragma once

// Start-up and shut-down of the drawing layer, called in the program's start-up order. Start-up
// creates the stock objects and fills the late-bound entries the drawing layer provides;
// shut-down frees every object and DC still in the tables. Both may be called again afterwards
// (tests run them around each other).
void InitializeGdi();
void FinalizeGdi();
