#pragma once

// Registers for form reading the editor classes the small dialogs' descriptions name and no
// library registers (the memo, list box, combo box and colour combo box); the program's start-up
// calls it before a dialog is made. Registering again is harmless.
void RegisterAppDialogClasses();
