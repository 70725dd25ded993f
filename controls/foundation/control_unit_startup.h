#pragma once

// Start-up and shut-down of the base-control unit: the cursors, mouse tracking and the shared
// hidden windows. Finalisation frees what the unit created on first use.
void InitializeControlUnit();
void FinalizeControlUnit();
