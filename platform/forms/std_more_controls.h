#pragma once

// Registers the further standard controls (up-downs, radio groups, scroll boxes, splitters,
// images) so that form descriptions can create them; UnregisterMoreStandardClasses takes them
// back. Called after InitializeStandardControls and before FinalizeStandardControls.
void RegisterMoreStandardClasses();
void UnregisterMoreStandardClasses();
