#pragma once

// Registers the common dialog classes (and the printer's, for form descriptions that name them)
// so that form descriptions can create them; UnregisterDialogClasses takes them back.
void RegisterDialogClasses();
void UnregisterDialogClasses();
