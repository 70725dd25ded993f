#pragma once

// Start-up of the bar manager's units: registers the classes form descriptions name.
void InitializeBarsUnit();
// Shut-down in reverse.
void FinalizeBarsUnit();
