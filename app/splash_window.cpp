/*
 * Shows at most one splash window and tracks it through a single pointer, which the destructor and
 * ReleaseSplashWindow both clear, so it is reset whichever way the window goes.
 */
#include "app/splash_window.h"

#include "app/window_pictures.h"
#include "platform/forms/application.h"
#include "platform/forms/std_image.h"

namespace
{
TfmSplashScreen* gSplashWindow = nullptr;
} // namespace

TfmSplashScreen::~TfmSplashScreen()
{
    // A splash the user closed frees itself; the variable must not keep pointing at it.
    if (gSplashWindow == this)
        gSplashWindow = nullptr;
}

void TfmSplashScreen::FormShow(TObject*)
{
    Update();
    Application()->ProcessMessages();
}

void TfmSplashScreen::FormClose(TObject*, TCloseAction& action)
{
    action = caFree;
}

template <>
void ClassDescription<TfmSplashScreen>::Describe(TClassTables& t)
{
    t.Method("FormShow", &TfmSplashScreen::FormShow);
    t.Method("FormClose", &TfmSplashScreen::FormClose);
}
IMPLEMENT_CLASS(TfmSplashScreen)

TfmSplashScreen* SplashWindow() { return gSplashWindow; }

void ShowSplashWindow()
{
    // A second call leaves the existing window as it is.
    if (gSplashWindow != nullptr)
        return;
    gSplashWindow = CreateForm<TfmSplashScreen>(nullptr);
    LoadPictureResource(dynamic_cast<TImage*>(gSplashWindow->FindComponent("Image1")), "SPLASH");
    gSplashWindow->Show();
    gSplashWindow->Update();
}

void ReleaseSplashWindow()
{
    TfmSplashScreen* splash = gSplashWindow;
    // The pointer is cleared before Release, so SplashWindow() answers null from here on, whenever
    // the destructor runs. The destructor then finds no match and changes nothing.
    gSplashWindow = nullptr;
    if (splash != nullptr)
        splash->Release();
}
