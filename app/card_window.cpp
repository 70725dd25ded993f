/*
 * Shows one organisation's card in a modal window that is made once and then refilled for each
 * card. ShowOrgCard makes the window if needed, has PrepareOpening load the new organisation's
 * data and runs the modal loop; the map is left to a timer tick. OrgCode, set early in the
 * opening, is the key from which the folder, note, file list, map and favourites steps find their
 * data. Links clicked in the generated pages come back as navigation events, which are classified
 * and mostly cancelled in favour of an action of the program. The opener's services are reached
 * through a shared set of hooks, any of which may be unset.
 */
#include "app/card_window.h"

#include "app/card_window_strings.h"
#include "app/org_card_html.h"
#include "app/web_links.h"
#include "controls/bars/bar.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "map/map_surface.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_splitter.h"
#include "platform/forms/timer.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/user/rich_edit.h"
#include "platform/rtl/verify.h"
#include "platform/web/web_browser.h"

#include <utility>

namespace
{

// The one card window of the run.
TfmInfoPage* gCardWindow = nullptr;

// The set is created on first use, so it exists whenever it is asked for. Its members start as
// empty functions, and calling an empty std::function throws, so callers test a hook before using
// it.
CardWindowHooks& Hooks()
{
    static CardWindowHooks hooks;
    return hooks;
}

// Finds a component of the description by name and checks its type. A missing name and a component
// of another class both end as a null pointer, so the one Verify covers both.
template <typename T>
T* CardPart(TComponent* form, const char* name)
{
    auto* found = dynamic_cast<T*>(form->FindComponent(name));
    Verify(found != nullptr);
    return found;
}

// The part of the ribbon skin whose colour the favourites dialogs take.
constexpr int kFavouritesDialogColorPart = 65;

} // namespace

// Replaces the whole set: a hook left empty in the argument becomes unset even if an earlier call
// had supplied it.
void SetCardWindowHooks(CardWindowHooks hooks)
{
    Hooks() = std::move(hooks);
}

std::vector<TClass> CardWindowClasses()
{
    return {ClassOf<TfmInfoPage>(), ClassOf<TWebBrowser>(), ClassOf<TcxRichEdit>(), ClassOf<TcxListBox>(),
            ClassOf<ThsMapSurface>()};
}

void RegisterCardWindowClasses()
{
    for (TClass cls : CardWindowClasses())
        RegisterClass(cls);
}

TfmInfoPage::TfmInfoPage(TComponent* owner) : TdxRibbonForm(owner) {}

TfmInfoPage::~TfmInfoPage() = default;

// Resolves the description's components into fields before anything else, because the wiring below
// and the later opening steps use these pointers without testing them.
void TfmInfoPage::FormCreate(TObject*)
{
    Ribbon = CardPart<TdxRibbon>(this, "Ribbon");
    pcCard = CardPart<TcxPageControl>(this, "pcCard");
    wbInfoPage = CardPart<TWebBrowser>(this, "wbInfoPage");
    wbOrgCard = CardPart<TWebBrowser>(this, "wbOrgCard");
    wbMap = CardPart<TWebBrowser>(this, "wbMap");
    lMapInfo = CardPart<TLabel>(this, "lMapInfo");
    reNote = CardPart<TcxRichEdit>(this, "reNote");
    lbFiles = CardPart<TcxListBox>(this, "lbFiles");
    barBrowse = CardPart<TdxBar>(this, "barBrowse");
    barMap = CardPart<TdxBar>(this, "barMap");
    barGoogleMap = CardPart<TdxBar>(this, "barGoogleMap");
    actnStop = CardPart<TAction>(this, "actnStop");
    actnGoBack = CardPart<TAction>(this, "actnGoBack");
    actnGoForward = CardPart<TAction>(this, "actnGoForward");
    OpenDialog = CardPart<TOpenDialog>(this, "OpenDialog");
    tmShowMap = CardPart<TTimer>(this, "tmShowMap");

    // The editors publish only their size: they follow the page's edges from here.
    reNote->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    // Without akTop the list keeps its height and follows the bottom edge, while the note,
    // anchored on four sides, takes up the change. If the page grows by 50 pixels, the note
    // becomes 50 taller and the list moves down by 50.
    lbFiles->SetAnchors(TAnchors{akLeft, akRight, akBottom});
    // The list box container does not pass its inner list's double click on: listen to the list.
    lbFiles->GetInnerListBox()->OnDblClick = TNotifyEvent(this, &TfmInfoPage::lbFilesDblClick);
    lbFiles->OnKeyDown = TKeyEvent(this, &TfmInfoPage::lbFilesKeyDown);
    msMap = CardPart<TControl>(this, "msMap");
    // The exchange installs the form's procedure and keeps the previous one in a single step. The
    // saved procedure must stay valid while the hook is in place, since MapViewWndProc hands it
    // each message.
    FMapViewProc = std::exchange(msMap->WindowProc, TWndMethod(this, &TfmInfoPage::MapViewWndProc));
    FWebMapProc = std::exchange(wbMap->WindowProc, TWndMethod(this, &TfmInfoPage::WebMapWndProc));
    // The hooks react only to later visibility changes, so the starting state has to be arranged
    // once by hand.
    ArrangeMapPane();
    // Must exist before the first WriteCardPage, which dereferences it, as does GetRubricNames.
    RubricNames = std::make_unique<TStringList>();
    tmShowMap->SetEnabled(true);
    // With 1 as its argument the message switches on the rich edit's own recognition of web
    // addresses in the note's text.
    SendMessage(reNote->GetRichInnerEdit()->GetHandle(), EM_AUTOURLDETECT, 1, 0);
}

// The map controls' procedures point into this form, so they are put back while the form and its
// controls still exist.
void TfmInfoPage::FormDestroy(TObject*)
{
    UnhookMapPane();
    RubricNames.reset();
}

// --- The map pane ------------------------------------------------------------------------------------

void TfmInfoPage::ArrangeMapPane()
{
    lMapInfo->SetAlign(alClient);
    // The label is recomputed from both maps rather than toggled, so the order in which they show
    // or hide does not matter: with msMap hidden and wbMap visible it stays hidden, and it returns
    // when both are hidden.
    lMapInfo->SetVisible(!msMap->GetVisible() && !wbMap->GetVisible());
}

void TfmInfoPage::MapViewWndProc(TMessage& message)
{
    // The previous procedure runs first, so the control has finished with the message before the
    // label is arranged.
    FMapViewProc(message);
    if (message.Msg == CM_VISIBLECHANGED)
        ArrangeMapPane();
}

void TfmInfoPage::WebMapWndProc(TMessage& message)
{
    FWebMapProc(message);
    if (message.Msg == CM_VISIBLECHANGED)
        ArrangeMapPane();
}

// Returns each saved procedure to its control and empties the saved copy. It is meant to run once
// per FormCreate: a second run would install the emptied copies. The null tests cover controls
// that were never looked up.
void TfmInfoPage::UnhookMapPane()
{
    if (msMap != nullptr)
        msMap->WindowProc = std::exchange(FMapViewProc, TWndMethod());
    if (wbMap != nullptr)
        wbMap->WindowProc = std::exchange(FWebMapProc, TWndMethod());
}

TWebBrowser* TfmInfoPage::CurrentBrowser() const
{
    return pcCard->GetActivePageIndex() == 0 ? wbInfoPage : wbOrgCard;
}

AnsiString TfmInfoPage::OrgFolder() const
{
    // The code is appended directly, so UserRegionFolder() has to end with a separator. Code 1234
    // gives that folder followed by "1234".
    return UserRegionFolder() + std::to_string(OrgCode);
}

TColor TfmInfoPage::FavouritesDialogColor() const
{
    TdxCustomRibbonSkin* skin = Ribbon->GetSkin();
    // A ribbon without a skin has no part colours, so the dialogs then get the standard button
    // face colour.
    return skin != nullptr ? skin->ColorOfPart(kFavouritesDialogColorPart, 0) : clBtnFace;
}

// --- Opening ---------------------------------------------------------------------------------------

void TfmInfoPage::WriteCardPage(Integer row)
{
    AnsiString html;
    OrgCardInfo info;
    // One build fills the page, the rubric names and the texts used outside the page, so all three
    // describe the same row.
    BuildOrgCardHtml(row, html, *RubricNames, info);
    AddressText = info.AddressText;
    lMapInfo->SetCaption(info.MapInfoText);
    OrgRow = row;
    // A failed write is reported but does not stop the opening: the address, map message and row
    // already belong to the new card, and the note and files are still loaded.
    if (!WriteHtmlToBrowser(html, wbOrgCard))
        Application()->MessageBox(AnsiString(SCardPageNotShown), AnsiString(SCardErrorCaption), MB_OK | MB_ICONERROR);
}

void TfmInfoPage::ShowInformationPage()
{
    const AnsiString relative = AnsiString(HtmlFolderName) + std::to_string(OrgCode) + "\\default.html";
    AnsiString path = UserRegionFolder() + relative;
    // The user's own region folder takes precedence, and the program's region folder is tried when
    // it has no page. For code 1234 both are searched for the HTML folder's "1234\default.html".
    if (!FileExists(path))
        path = RegionFolder() + relative;
    const bool hasPage = FileExists(path);
    // Page 0 is disabled as well as left, so that the user cannot switch to a browser still
    // holding another organisation's page.
    pcCard->Pages(0)->SetEnabled(hasPage);
    barBrowse->SetVisible(hasPage);
    if (hasPage) {
        wbInfoPage->Navigate("file:///" + path);
        pcCard->SetActivePageIndex(0);
        SetActiveControl(wbInfoPage);
    } else {
        pcCard->SetActivePageIndex(1);
        SetActiveControl(wbOrgCard);
    }
    // The browser is kept from card to card: "Назад" must not lead to another organisation's page.
    wbInfoPage->ClearHistory();
}

void TfmInfoPage::PrepareOpening(Integer row)
{
    if (Hooks().ColorSchemeName)
        Ribbon->SetColorSchemeName(Hooks().ColorSchemeName());
    barMap->SetVisible(false);
    barGoogleMap->SetVisible(false);
    // The map of the card shown before (perhaps of another region) must not stand above this one's.
    CardPart<ThsMapSurface>(this, "msMap")->SetVisible(false);
    // Hiding the maps also reaches ArrangeMapPane through the hooked procedures, which brings the
    // message label back until a map is shown.
    wbMap->SetVisible(false);
    wbMap->Navigate("about:blank");
    TOrgRecord org;
    OrgList()->GetOrg(row, org);
    // Has to precede LoadNote, ShowInformationPage and UpdateFileList, which build their paths
    // from OrgCode and would otherwise read the previous organisation's files.
    OrgCode = org.Code();
    WriteCardPage(row);
    LoadNote();
    ShowInformationPage();
    UpdateFileList();
    // Rearmed at each opening, because the tick switches the timer off and so does ShowOrgCard
    // after the window closes.
    tmShowMap->SetEnabled(true);
}

void ShowOrgCard(Integer orgIndex)
{
    if (gCardWindow == nullptr) {
        // The description names its component classes as text, so they must be registered before
        // the form is created from it.
        RegisterCardWindowClasses();
        // The form gets no owner to delete it; FreeCardWindow does that.
        gCardWindow = CreateForm<TfmInfoPage>(nullptr);
    }
    gCardWindow->PrepareOpening(orgIndex);
    gCardWindow->ShowModal();
    // A card closed before its map showed must not place the organisation afterwards: the card
    // map shares the region's map, and placing it replaces the main window's found layer.
    gCardWindow->tmShowMap->SetEnabled(false);
}

TfmInfoPage* CardWindow()
{
    return gCardWindow;
}

void FreeCardWindow()
{
    // The global is cleared before the delete starts, so CardWindow() already answers nullptr
    // while the form is being destroyed. With no window this deletes a null pointer, which does
    // nothing.
    delete std::exchange(gCardWindow, nullptr);
}

void TfmInfoPage::tmShowMapTimer(TObject*)
{
    // A timer goes on ticking until disabled; switching it off first makes this a single run per
    // opening.
    tmShowMap->SetEnabled(false);
    ShowCardMap();
    // The map view is kept from card to card: "Вернуться" must go back through this card's views
    // only, never to the place of the organisation shown before.
    CardPart<ThsMapSurface>(this, "msMap")->ClearHistory();
}

void TfmInfoPage::ShowCardMap()
{
    TOrgRecord org;
    OrgList()->GetOrgByCode(OrgCode, org);
    // A zero or negative MapX means that the organisation has no map position. The local map then
    // stays hidden and the bar with the web map command appears instead.
    if (!(org.MapX() > 0)) {
        barGoogleMap->SetVisible(true);
        return;
    }
    // The result can be ignored here, because on failure the web map is offered by that method
    // itself.
    PlaceOrgOnCardMap();
}

// --- Links and the browsers --------------------------------------------------------------------------

void TfmInfoPage::wbOrgCardBeforeNavigate2(TObject*, const AnsiString& url, bool& cancel)
{
    const CardLink link = ClassifyCardLink(url);
    switch (link.Kind) {
    // Leaves cancel untouched, so the browser carries on with this navigation; the other kinds
    // reach the end and are cancelled, which keeps the card page in place.
    case CardLinkKind::Other: return;
    case CardLinkKind::Web:
    case CardLinkKind::Mail:
        OpenLinkOrWarn(link.Target, SCardErrorCaption);
        break;
    case CardLinkKind::Map: ShowCardMap(); break;
    case CardLinkKind::Rubric:
        // The search runs while the card is still open, and the modal result then ends ShowModal.
        // Without the hook a rubric link just closes the card.
        if (Hooks().SearchRubric)
            Hooks().SearchRubric(link.Target);
        SetModalResult(mrOk);
        break;
    case CardLinkKind::Refused: break;
    }
    cancel = true;
}

void TfmInfoPage::wbInfoPageStatusTextChange(TObject*, const AnsiString& text)
{
    wbInfoPage->SetHint(text);
    Application()->SetHint(text);
}

void TfmInfoPage::wbInfoPageNewWindow2(TObject*, bool& cancel)
{
    // Cancelling keeps pages from opening browser windows outside the card.
    cancel = true;
}

void TfmInfoPage::wbInfoPageCommandStateChange(TObject*, Integer command, bool enable)
{
    // This command is a general request to refresh the buttons, not the state of one of them, so
    // enable is ignored and the browser is asked whether it is still loading.
    if (command == CSC_UPDATECOMMANDS)
        actnStop->SetEnabled(CurrentBrowser()->GetBusy());
    else if (command == CSC_NAVIGATEFORWARD)
        actnGoForward->SetEnabled(enable);
    else if (command == CSC_NAVIGATEBACK)
        actnGoBack->SetEnabled(enable);
}

void TfmInfoPage::actnGoBackExecute(TObject*)
{
    CurrentBrowser()->GoBack();
}

void TfmInfoPage::actnGoForwardExecute(TObject*)
{
    CurrentBrowser()->GoForward();
}

void TfmInfoPage::actnStopExecute(TObject*)
{
    CurrentBrowser()->Stop();
}

void TfmInfoPage::actnSearchExecute(TObject*)
{
    CurrentBrowser()->GoSearch();
}

void TfmInfoPage::actnCloseExecute(TObject*)
{
    SetModalResult(mrOk);
}

void TfmInfoPage::actnPrintExecute(TObject*)
{
    // The information page prints as the browser shows it; the other pages print the card report.
    if (pcCard->GetActivePageIndex() == 0)
        wbInfoPage->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER);
    else
        PrintCardReport();
}

void TfmInfoPage::bbShowOnGoogleMapClick(TObject*)
{
    // Showing the browser makes the map message give way through WebMapWndProc. AddressText is the
    // one left by the last WriteCardPage.
    wbMap->SetVisible(true);
    // The browser control cannot reach the network: its own page names the address and links to
    // the outside map, which the system's browser opens.
    if (!WriteHtmlToBrowser(BuildWebMapHtml(AddressText, WebMapAddress(WebMapHost(), AddressText)), wbMap))
        Application()->MessageBox(AnsiString(SCardWebMapNotShown), AnsiString(SCardErrorCaption), MB_OK | MB_ICONERROR);
}

void TfmInfoPage::wbMapBeforeNavigate2(TObject*, const AnsiString& url, bool& cancel)
{
    const CardLink link = ClassifyCardLink(url);
    if (link.Kind == CardLinkKind::Other)
        return;
    // On this page only web links lead anywhere: mail, map, rubric and refused links are cancelled
    // without any action.
    if (link.Kind == CardLinkKind::Web)
        OpenLinkOrWarn(link.Target, SCardErrorCaption);
    cancel = true;
}

// --- Favourites --------------------------------------------------------------------------------------

void TfmInfoPage::bbCardAddToFavoritesClick(TObject*)
{
    // Favourites work with record indexes while the card keeps the organisation's code, so the
    // index is looked up afresh at each click.
    const Integer recordIndex = OrgList()->IndexOfCode(OrgCode);
    Integer section = -1;
    // An unset hook counts as a cancelled dialog, and AddOrg is then not reached with the
    // placeholder section -1.
    if (Hooks().SelectFavoritesSection &&
        Hooks().SelectFavoritesSection(section, /*addMode=*/true, TIndexArray(), FavouritesDialogColor()))
        OrgSelections()->AddOrg(section, recordIndex);
}

void TfmInfoPage::bbCardRemoveFromFavoritesClick(TObject*)
{
    const Integer recordIndex = OrgList()->IndexOfCode(OrgCode);
    TIndexArray sections;
    // The sections found here become the dialog's filter; with none found the user is told so and
    // no dialog opens.
    if (!OrgSelections()->FindSectionsWithOrg(recordIndex, sections)) {
        Application()->MessageBox(AnsiString(SCardNotInFavorites), AnsiString(SCardFavoritesRemoveCaption), MB_OK);
        return;
    }
    Integer section = -1;
    if (!Hooks().SelectFavoritesSection ||
        !Hooks().SelectFavoritesSection(section, /*addMode=*/false, sections, FavouritesDialogColor()))
        return;
    OrgSelections()->RemoveOrg(section, recordIndex);
    // The section's name is read after the removal, so this relies on RemoveOrg leaving the
    // section itself at the same index, even when it held just this organisation.
    Application()->MessageBox(AnsiString(SCardRemovedFromSection) + OrgSelections()->Item(section).Text,
                              AnsiString(SCardFavoritesRemoveCaption), MB_OK);
}

// Ties the handler names used in the form description to methods. The strings must match the
// description, so renaming a handler means changing both. lbFilesKeyDown is not entered because
// FormCreate attaches it in code.
template <> void ClassDescription<TfmInfoPage>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TfmInfoPage::FormCreate);
    t.Method("FormDestroy", &TfmInfoPage::FormDestroy);
    t.Method("FormCloseQuery", &TfmInfoPage::FormCloseQuery);
    t.Method("wbInfoPageStatusTextChange", &TfmInfoPage::wbInfoPageStatusTextChange);
    t.Method("wbInfoPageCommandStateChange", &TfmInfoPage::wbInfoPageCommandStateChange);
    t.Method("wbInfoPageNewWindow2", &TfmInfoPage::wbInfoPageNewWindow2);
    t.Method("wbOrgCardBeforeNavigate2", &TfmInfoPage::wbOrgCardBeforeNavigate2);
    t.Method("actnPrintExecute", &TfmInfoPage::actnPrintExecute);
    t.Method("actnCloseExecute", &TfmInfoPage::actnCloseExecute);
    t.Method("actnSearchExecute", &TfmInfoPage::actnSearchExecute);
    t.Method("actnGoBackExecute", &TfmInfoPage::actnGoBackExecute);
    t.Method("actnGoForwardExecute", &TfmInfoPage::actnGoForwardExecute);
    t.Method("actnStopExecute", &TfmInfoPage::actnStopExecute);
    t.Method("bbCardAddToFavoritesClick", &TfmInfoPage::bbCardAddToFavoritesClick);
    t.Method("bbCardRemoveFromFavoritesClick", &TfmInfoPage::bbCardRemoveFromFavoritesClick);
    t.Method("Label2Click", &TfmInfoPage::Label2Click);
    t.Method("Label4Click", &TfmInfoPage::Label4Click);
    t.Method("lbFilesDblClick", &TfmInfoPage::lbFilesDblClick);
    t.Method("bbShowOnGoogleMapClick", &TfmInfoPage::bbShowOnGoogleMapClick);
    t.Method("wbMapBeforeNavigate2", &TfmInfoPage::wbMapBeforeNavigate2);
    t.Method("tmShowMapTimer", &TfmInfoPage::tmShowMapTimer);
    // Adds the map handlers to the same table; without this call the description's names for them
    // would have no methods behind them.
    DescribeCardMapMethods(t);
}
IMPLEMENT_CLASS(TfmInfoPage)
