#pragma once

// Registers the tab styles with the painter registry in the order of their style ids, with the
// colour caches they share and the listener that refreshes those caches when the system colours
// change. Calls nest: only the first registers and only the matching last unregisters.
void RegisterTabPainters();
void UnregisterTabPainters();
int TabPaintersRegistrationCount();
