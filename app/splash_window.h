#pragma once

#include "platform/forms/custom_form.h"

// The picture shown while the program starts; the main window's creation releases it.
class TfmSplashScreen : public TForm
{
    DECLARE_CLASS(TfmSplashScreen, TForm)

public:
    explicit TfmSplashScreen(TComponent* owner) : TForm(owner) {}
    ~TfmSplashScreen() override;

    // Paints at once and lets the pending messages through, so the picture is on screen before
    // the rest of the start-up runs.
    void FormShow(TObject* sender);
    // Only when the user closes the window: it frees itself.
    void FormClose(TObject* sender, TCloseAction& action);
};

// The splash window while it exists; cleared whenever the window goes, however it goes.
TfmSplashScreen* SplashWindow();
// Creates the window (no owner), shows and paints it.
void ShowSplashWindow();
// Releases the window when there is one and forgets it.
void ReleaseSplashWindow();
