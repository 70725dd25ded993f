/*
 * Rotates the bottom advertisement banner, answers clicks on banners, and opens the about pages
 * and mail links. Each timer tick looks for the next banner whose picture can be had from the
 * image cache and puts it on show together with its organisation code. A click reads that code
 * back from the control, searches for it and may open the organisation's card. BottomBannerIndex
 * keeps the rotation's place between ticks.
 */
#include "app/main_window.h"

#include "app/card_window.h"
#include "app/web_links.h"
#include "controls/bars/bar_item_kinds.h"
#include "directory/constraints.h"
#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "imaging/gif_picture.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/rtl/files.h"
#include "platform/web/web_browser.h"
#include "utilctl/gif_animator.h"
#include "utilctl/rx_draw_grid.h"

#include <string_view>

// The banners, the about pages and the mail buttons of the main window.

namespace
{
constexpr Integer kBottomBannersKind = 7;
constexpr std::string_view kBannerPanels[] = {"pBottomAd", "pLeftAd", "pRightAd"};
constexpr auto kMailCaption = "Обратная связь"_cpv;
constexpr auto kPicturesNotRead = "Не удалось прочитать изображения региона, они не показываются.\r\n"_cpv;
} // namespace

// Tries each number at most once, wrapping at the end: with 3 banners and `from` 3 it tries 0, 1,
// 2. Returns -1 when there is no cache, no banner or no picture. `from` must not be negative,
// since % keeps the sign.
Integer TfmMain::NextShownBottomBanner(Integer from) const
{
    TImgCache* cache = ImgCache();
    const Integer count = cache != nullptr ? cache->CountOfKind(kBottomBannersKind) : 0;
    for (Integer step = 0; step < count; ++step) {
        const Integer n = (from + step) % count;
        if (cache->GetImageByNumber(n, kBottomBannersKind) != nullptr)
            return n;
    }
    return -1;
}

void TfmMain::TellPictureFailure()
{
    TImgCache* cache = ImgCache();
    const AnsiString failure = cache != nullptr ? cache->TakeFailure() : AnsiString();
    if (!failure.empty())
        ShowDirectoryError(AnsiString(kPicturesNotRead) + failure);
}

// Needs a cache and a number from NextShownBottomBanner; neither is checked here.
void TfmMain::ShowBottomBanner(Integer n)
{
    TImgCache* cache = ImgCache();
    TPayedRecord record;
    cache->GetIndexRecordByNumber(n, kBottomBannersKind, record);
    TGraphic* picture = cache->GetImageByNumber(n, kBottomBannersKind);
    auto* still = Part<TImage>("bnrBottom");
    auto* animated = Part<TRxGIFAnimator>("bnrBottomAny");
    auto* gif = dynamic_cast<TGIFImage*>(picture);
    TControl* shown = animated;
    if (gif != nullptr) {
        animated->SetImage(gif);
    } else {
        still->GetPicture()->Assign(picture);
        shown = still;
    }
    // Both controls follow the same test, so one hides as the other appears, and the animator
    // stops for a still picture.
    still->SetVisible(gif == nullptr);
    animated->SetVisible(gif != nullptr);
    animated->SetAnimate(gif != nullptr);
    shown->SetHint(AnsiString(record.Hint()));
    // bnrClick takes the organisation code from this tag and the hint for its search key.
    shown->SetTag(record.Code());
    shown->Repaint();
    BottomBannerIndex = n;
}

void TfmMain::tmBannerRotatorTimer(TObject*)
{
    // The bottom panel decides, not the still picture: a GIF banner hides the still picture, and
    // the rotation must go on past it. A banner that cannot be read is passed over.
    if (ImgCache() == nullptr || !Part<TControl>("pBottomAd")->GetVisible())
        return;
    const Integer next = NextShownBottomBanner(BottomBannerIndex + 1);
    // With one readable banner the search comes round to the current number, which is then left
    // alone.
    if (next >= 0 && next != BottomBannerIndex)
        ShowBottomBanner(next);
    TellPictureFailure();
}

void TfmMain::bnrClick(TObject* sender)
{
    auto* banner = dynamic_cast<TControl*>(sender);
    if (banner == nullptr || OrgList() == nullptr)
        return;
    const Integer code = banner->Tag();
    TConstraintList constraints;
    constraints.AddConstraint(TOrgCodeConstraint::CreateWithCode(code));
    RunSearch(&constraints, SearchKey::Banner(code, banner->GetHint()));
    // Only codes listed here go on to a card; for others the click ends with the search.
    if (InfoPageCodes() == nullptr || !InfoPageCodes()->Contains(code))
        return;
    // An organisation the region lacks leaves the "not found" row current: no card for it.
    const Integer row = Part<TRxDrawGrid>("dgOrgList")->GetRow() - 1;
    // Grid row 1 is organisation 0, so grid row 0 gives -1 and stops here.
    if (row < 0 || row >= OrgList()->GetOrgCount())
        return;
    TOrgRecord org;
    OrgList()->GetOrg(row, org);
    if (org.Code() == code)
        ShowOrgCard(row);
}

void TfmMain::bbAdHideClick(TObject*)
{
    // Hiding pBottomAd also pauses the rotation, because the timer handler checks that panel.
    const bool shown = !Part<TdxBarButton>("bbAdHide")->GetDown();
    for (std::string_view panel : kBannerPanels)
        Part<TControl>(AnsiString(panel).c_str())->SetVisible(shown);
}

void TfmMain::ShowAboutPage(std::string_view fileName)
{
    // The parts are joined without separators, so the folder strings must bring their own. If the
    // file is missing, the browser keeps its current page.
    const AnsiString path = RegionFolder() + AnsiString(AboutFolderName) + AnsiString(fileName);
    if (FileExists(path))
        Part<TWebBrowser>("wbAbout")->Navigate("file:///" + path);
}

void TfmMain::bbAboutHowToUseClick(TObject*) { ShowAboutPage("index.html"); }

void TfmMain::bbAboutAdvertisementClick(TObject*) { ShowAboutPage("advertisement.html"); }

void TfmMain::bbAboutVersionClick(TObject*) { ShowAboutPage("version.html"); }

void TfmMain::dxBarLargeButton1Click(TObject*) { OpenLinkOrWarn(NewOrganisationMailLink(), kMailCaption); }

void TfmMain::dxBarLargeButton2Click(TObject*) { OpenLinkOrWarn(FeedbackMailLink(), kMailCaption); }
