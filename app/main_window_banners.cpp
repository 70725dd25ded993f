#include "app/main_window.h"

// Handlers of the banners, the about pages and the mail buttons. Each is bound by the description;
// a body that says "Still to come" is not built yet.

void TfmMain::bnrClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::tmBannerRotatorTimer(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAdHideClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutHowToUseClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutAdvertisementClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::bbAboutVersionClick(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::dxBarLargeButton1Click(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}

void TfmMain::dxBarLargeButton2Click(TObject*)
{
    // Still to come: the banners, about pages and mail links work.
}
