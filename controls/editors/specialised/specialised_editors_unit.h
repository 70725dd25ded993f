#pragma once

// Start-up of the specialised editors, after the editors unit: the check box kind (with its tick
// mask) and the repository item classes. The end undoes it in reverse.
void InitializeSpecialisedEditors();
void FinalizeSpecialisedEditors();
