#include "app/splash_window.h"

#include "controls/foundation/gdiplus_png_picture.h"
#include "platform/classes/resources.h"
#include "platform/forms/application.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/rtl/streams.h"

namespace
{
TfmSplashScreen* gSplashWindow = nullptr;

// The picture is drawn by tools/make_splash_art and embedded as the resource SPLASH.
void LoadSplashPicture(TfmSplashScreen* splash)
{
    auto* image = dynamic_cast<TImage*>(splash->FindComponent("Image1"));
    std::span<const std::uint8_t> bytes;
    if (image == nullptr || !FindResourceBytes("SPLASH", RT_RCDATA, bytes))
        return;
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    stream.SetPosition(0);
    TdxPNGImage picture;
    picture.LoadFromStream(&stream);
    image->GetPicture()->SetGraphic(&picture);
}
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
    if (gSplashWindow != nullptr)
        return;
    gSplashWindow = CreateForm<TfmSplashScreen>(nullptr);
    LoadSplashPicture(gSplashWindow);
    gSplashWindow->Show();
    gSplashWindow->Update();
}

void ReleaseSplashWindow()
{
    TfmSplashScreen* splash = gSplashWindow;
    gSplashWindow = nullptr;
    if (splash != nullptr)
        splash->Release();
}
