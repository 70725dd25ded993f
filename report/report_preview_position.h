#pragma once

class TCustomForm;

// Window positions in the settings store: key "Software\Dorlan", section "Form\" and the
// form's class name, values XPosition, YPosition, Width, Height and Maximized.
void SaveFormPosition(TCustomForm& form);
// Restores what SaveFormPosition stored, fitted whole onto the screen's work area; a value never
// stored, or a size under 100 pixels, keeps the form's current one, and a form without a stored
// state stays maximised.
void RestoreFormPosition(TCustomForm& form);
