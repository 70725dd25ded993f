#pragma once

#include "app/main_window_parts.h"
#include "app/program_settings.h"
#include "app/search_incremental.h"
#include "app/search_road.h"
#include "map/map_types.h"
#include "controls/ribbon/ribbon_form.h"
#include "platform/forms/grids.h"
#include "platform/user/messages.h"

class TConstraintList;
class TIntegerList;
class TStrings;
class TfrView;
class Variant;
class TdxRibbon;
class TdxBarManager;
class TdxBarItem;
class TdxBarButton;
class TdxBarStatic;
class TcxPageControl;
class TcxTabSheet;
class TRxDrawGrid;
class ThsMapSurface;
class ThsPaintBox;
class TPanel;
class TSplitter;
class TImage;
class TTimer;
class TWebBrowser;
class TCustomImageList;
class RubricPainter;
class OrgListPainter;
struct SearchFieldValues;

// Posted when a search field's list or picker has taken its editing away: the field is entered
// again once it has closed.
constexpr UINT kReenterSearchFieldMessage = WM_USER + 2;
// Posted when Return in a search field has searched: the field's editing has closed by then.
constexpr UINT kKeysAfterSearchMessage = WM_USER + 3;

// The main window: the ribbon with its tabs and bars, the condition pages (rubricator, map, about)
// and the result pages (found list, favourites, history), the status bar and the advertisement
// panels. Everything the program does for the user happens in its handlers, bound by name from
// its description TfmMain.txt.
class TfmMain : public TdxRibbonForm
{
    DECLARE_CLASS(TfmMain, TdxRibbonForm)

public:
    explicit TfmMain(TComponent* owner);
    ~TfmMain() override;

    // --- Creation, start-up and shutdown --------------------------------------------------------
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormDestroy(TObject* sender);
    void WMUser1(TMessage& message);
    // Enters a search field again after its list or picker closed (see WireSearchLists).
    void WMReenterSearchField(TMessage& message);
    void WMKeysAfterSearch(TMessage& message);
    // Posts WM_USER+1; after the start-up has run it has no effect.
    void SplashOnClose(TObject* sender);
    bool IsStartupDone() const { return FStartupDone; }

    // --- Region switching ---------------------------------------------------------------------
    // False, with one message and the loaded region kept, when the region has no data folder here.
    bool SwitchRegion(Integer code, const AnsiString& name);
    void ScanInfoPages();
    void bbRegionSelectClick(TObject* sender);

    // --- Search description, tabs and pages ------------------------------------------------------
    AnsiString GetSearchDescription() const;
    void SetSearchDescription(const AnsiString& value);
    void SyncPages(TObject* changed);
    void RibbonTabChanged(TObject* sender);
    void pcConditionChange(TObject* sender);
    void pcResultsChange(TObject* sender);

    // --- Commands of the window itself ---------------------------------------------------------------
    void bbColorClick(TObject* sender);
    void dxBarButton2Click(TObject* sender);
    void bbDataUpdateClick(TObject* sender);
    void StatusBarDblClick(TObject* sender);
    const AnsiString& ColorSchemeName() const { return FColorSchemeName; }
    // The colour the skin gives the advertisement panels and the dialogs' backgrounds.
    TColor AdvertisementColor() const;

    // --- Search road, found list and history ------------------------------------------------
    // The current search, the history and the found subset: every search of the window goes
    // through it.
    SearchRoad& Road() { return FRoad; }
    void RunSearch(TConstraintList* constraints, const AnsiString& description);
    // The same for a search named by a key of its own (a favourites section, a banner).
    void RunSearch(TConstraintList* constraints, const SearchKey& key);
    // Shows what a run of the search road changed: the found list, its count, the description,
    // the history.
    void ShowSearchResult(const SearchRunResult& result);
    void bbSearchDoClick(TObject* sender);
    void bbSimpleSearchDoClick(TObject* sender);
    void bbSearchClearClick(TObject* sender);
    void beSearchFieldCurChange(TObject* sender);
    void beSearchFieldKeyDown(TObject* sender, Word& key, TShiftState shift);
    void beSimpleSearchFieldKeyDown(TObject* sender, Word& key, TShiftState shift);
    void bcSearchSimpleLineEnter(TObject* sender);
    void bcSearchSimpleLineExit(TObject* sender);
    void beSearchCityPropertiesButtonClick(TObject* sender, Integer buttonIndex);
    void beSearchStreetPropertiesButtonClick(TObject* sender, Integer buttonIndex);
    void beSearchRubricKeyDown(TObject* sender, Word& key, TShiftState shift);
    // Enables the found list's commands on an organisation (open the card, add to or remove from
    // the favourites) exactly while one is shown; called whenever the list changes.
    void UpdateFoundListCommands();

    // --- Found list, rubricator, history, favourites, grid keys ----------------------------------------
    void UpdateOrgListRowHeights();
    // Stretches the found list's name column to fill the list; in the table the number column
    // keeps its width and the address column its own as far as the names leave it room.
    void StretchFoundListNameColumn();
    // The table's address and number widths as the view's choice or the user set them.
    void RememberFoundTableWidths();
    // Searches every organisation of the rubric of this name, as a double click on its row does.
    void SearchRubricByName(const AnsiString& rubricName);
    void UpdateRubricRowHeights();
    void dgOrgListDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgOrgListDblClick(TObject* sender);
    void dgOrgListMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void dgOrgListMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void dgOrgListContextPopup(TObject* sender, TPoint mousePos, bool& handled);
    void dgOrgListSelectCell(TObject* sender, Integer col, Integer row, bool& canSelect);
    void bbListViewClick(TObject* sender);
    void bbListSortByNameDescClick(TObject* sender);
    void bbListPostCodeVisibleClick(TObject* sender);
    void bbListOpenCardClick(TObject* sender);
    void bbListSendEMailClick(TObject* sender);
    void tsListResize(TObject* sender);
    void dgRubricsDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgRubricsDblClick(TObject* sender);
    void dgRubricsMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void beRubricFilterChange(TObject* sender);
    void bbRubricSelectAllClick(TObject* sender);
    void bbRubricSelectNoneClick(TObject* sender);
    void bbRubricInvertSelectionClick(TObject* sender);
    void bbRubricCharClick(TObject* sender);
    void tsRubricatorResize(TObject* sender);
    void dgHistoryDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgHistoryDblClick(TObject* sender);
    void dgSelectionsDrawCell(TObject* sender, Integer col, Integer row, TRect rect, TGridDrawState state);
    void dgSelectionsDblClick(TObject* sender);
    void dgSelectionsSelectCell(TObject* sender, Integer col, Integer row, bool& canSelect);
    void bbFavoritesAddClick(TObject* sender);
    void bbFavoritesRenameClick(TObject* sender);
    void bbFavoritesDeleteClick(TObject* sender);
    void bbListAddToFavoritesClick(TObject* sender);
    void bbListRemoveFromFavoritesClick(TObject* sender);
    void mSetCommentEditing(TObject* sender, bool& canEdit);
    void dgColumnSized(TObject* sender);
    void dgOrgListCheckButton(TObject* sender, Integer col, Integer row, bool& enabled);
    void dgRubricsCheckButton(TObject* sender, Integer col, Integer row, bool& enabled);
    void Label2Click(TObject* sender);
    void dgGridKeyDown(TObject* sender, Word& key, TShiftState shift);
    void dgGridKeyPress(TObject* sender, char& key);
    void dgGridTopLeftChanged(TObject* sender);
    void tmIncSearchTimer(TObject* sender);
    void tmLineScrollInfoTimer(TObject* sender);

    // --- Map tab, mini map, found organisations on the map, printing -----------------------------------------
    void msMapChange(TObject* sender);
    void msMapMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void msMapMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void msMapMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void msMapMouseWheelDown(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    void msMapMouseWheelUp(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    void tsMapResize(TObject* sender);
    void tmShowMapInfoTimer(TObject* sender);
    void bbMapGabClick(TObject* sender);
    void bbMapZoomInClick(TObject* sender);
    void bbMapZoomOutClick(TObject* sender);
    void bbMapScaleUndoClick(TObject* sender);
    void bbMapZoomAllClick(TObject* sender);
    void bbMapToggleMinimapClick(TObject* sender);
    void bbMapSetRegionClick(TObject* sender);
    void bbMapClearRegionClick(TObject* sender);
    void bbMapSelectRegionAndSearchClick(TObject* sender);
    void bbMapAddNoteClick(TObject* sender);
    void bbMapDeleteNoteClick(TObject* sender);
    void bbMapShowNotesClick(TObject* sender);
    void bbMapShowXYClick(TObject* sender);
    void bbMapPrintClick(TObject* sender);
    void bbMapCopyToClipboardClick(TObject* sender);
    void bbMapShowLayersDialogClick(TObject* sender);
    void pbMiniMapPaint(TObject* sender);
    void pbMiniMapMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void pbMiniMapMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void pbMiniMapMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void UpdateMiniMapFrame();
    // The map parts that belong to the map loaded before: what a region switch leaves behind.
    void ResetMapStateOfNewMap();
    void bbListShowOnMapClick(TObject* sender);
    void bbListShowAllOnMapClick(TObject* sender);
    void bbListPrintClick(TObject* sender);
    void ListReportGetValue(const AnsiString& parName, Variant& parValue);
    void ListDatasetFirst(TObject* sender);
    void ListDatasetNext(TObject* sender);
    void ListDatasetPrior(TObject* sender);
    void ListDatasetCheckEOF(TObject* sender, bool& eof);
    void MapReportGetValue(const AnsiString& parName, Variant& parValue);
    void MapReportBeforePrint(TStrings& memo, TfrView* view);

    // --- Banners, about pages, mail links ---------------------------------------------------------
    void bnrClick(TObject* sender);
    void tmBannerRotatorTimer(TObject* sender);
    void bbAdHideClick(TObject* sender);
    void bbAboutHowToUseClick(TObject* sender);
    void bbAboutAdvertisementClick(TObject* sender);
    void bbAboutVersionClick(TObject* sender);
    void dxBarLargeButton1Click(TObject* sender);
    void dxBarLargeButton2Click(TObject* sender);

    // The settings as the start-up left them.
    const ProgramSettings& Settings() const { return FSettings; }

private:
    template <typename T>
    T* Part(const char* name) const
    {
        return MainWindowPart<T>(const_cast<TfmMain*>(this), name);
    }
    void ApplyColorScheme(const AnsiString& name);
    void PaintAdvertisementPanels();
    void PressColorButton(const AnsiString& scheme);
    void SizeGridsFromStore();
    void AlignUnpublishedControls();
    void AttachMapAtStartup(Integer code);
    void ShowRegionMapParts(bool hasMap, Integer code);
    void FillBanners();
    void FillSideBanners(const char* panelName, const char* imagePrefix, Integer kind);
    void SetMapViewOn(bool on);
    void SetResultsShown(bool shown);
    void ActivateTab(const char* name);
    void ShowFoundListPage();
    void ShowConditionPage(int index);
    void AfterConditionPage(int remembered);

    ProgramSettings FSettings;
    SearchRoad FRoad;
    AnsiString FColorSchemeName = "Blue";
    TIntegerList* PickerSettlementCodes = nullptr;  // owned
    TIntegerList* FInfoPageCodes = nullptr;          // owned; the store's InfoPageCodes while it lives
    bool FStartupDone = false;
    bool FUserDataSavedOnClose = false;  // the close query saved, so destruction need not
    bool MapLaidOut = false;
    bool FSyncingPages = false;       // guard of SyncPages: its own changes raise the same events
    int FRememberedConditionPage = 0;  // 0 rubricator, 1 map
    Integer BottomBannerIndex = 0;

    // --- The panes beside each other (main_window_panes.cpp) ---
    void WirePaneLayout();
    // Narrows the results pane while the window is too narrow for it and the rubricator or map
    // beside it, and gives it back its width as the window grows again.
    void KeepPanesUsable(TObject* sender = nullptr);
    void RememberResultsWidth(TObject* sender);
    Integer FResultsWidth = 0;  // the results pane's width as the form or the user's drag gave it

    // --- State of the search road, the found list and the history (main_window_search.cpp) ---
    SearchFieldValues ReadSearchFields() const;
    void WireSearchLists();
    void ReenterSearchFieldLater(WPARAM field);
    // A region just loaded gives the keys to the shown search field as soon as the window is the
    // active one and nothing else has taken them.
    void KeysToSearchFieldWhenActive();
    bool FSearchFieldKeysPending = false;
    HWND FFocusAtLoad = nullptr;  // what had the keys as the region loaded: not the user's new choice
    OrgListPainter FoundListPainter() const;
    void ShowFoundList();
    void ShowHistoryTop();
    void SortFoundList(Byte kind);
    // Presses the ribbon's sort button of the list's current order.
    void ShowFoundListSortKind();

    // --- State of the rubricator, the favourites page and the grid keys (main_window_rubrics.cpp,
    // main_window_favourites.cpp, main_window_grid_keys.cpp) ---
    RubricPainter MakeRubricPainter() const;
    // The identifying field of the current rubric row's record; 0 when no rubric row is current.
    Integer CurrentRubricId() const;
    // Selects the first rubric row whose record has the field, else row 1.
    void SelectRubricWithId(Integer id);
    void ToggleRubricTick(Integer row);
    // What the incremental search compares in a grid, and the grid's number of items.
    IncrementalSearch::FindRow IncrementalSearchRows(TRxDrawGrid* grid, Integer& itemCount) const;
    // The next typed character starts a new incremental search.
    void EndIncrementalSearchText();
    void WireFavouritesPage();
    void LayOutFavouritesHint(TObject* sender = nullptr);
    void mSetCommentChange(TObject* sender);
    // The comment editor shows the section of a grid row, or nothing (-1).
    void ShowSectionComment(Integer row);
    void StoreSectionComment();
    void FavouriteSectionsChanged();
    void PlaceRowsIndicator();
    void FollowRowsIndicator(TObject* sender = nullptr);
    void WireRowsIndicator();
    IncrementalSearch FIncrementalSearch;
    TRxDrawGrid* FRowsIndicatorGrid = nullptr;  // the grid the rows indicator tells of; a part of this window
    Integer FFoundAddressWidth = 0;  // the table's address and number widths as the view or the user
    Integer FFoundNumberWidth = 0;   // set them (RememberFoundTableWidths)
    bool FFittingFoundTable = false; // the window is setting the found list's widths itself
    bool FShowingSectionComment = false;  // the editor's text is being set, not edited


    // --- State of the map tab, the mini map and printing (main_window_map.cpp) ---
    struct MapTabDeleter
    {
        void operator()(class MainMapTab* tab) const;
    };
    std::unique_ptr<MainMapTab, MapTabDeleter> FMapTab;  // made when the map is first used
    MainMapTab& MapTab();

    // --- State of the banners and the about pages (main_window_banners.cpp) ---
    // Shows the n-th bottom banner, the animated control for a GIF picture, else the still one.
    void ShowBottomBanner(Integer n);
    // The first bottom banner from n on (round the end) whose picture can be shown, or -1.
    Integer NextShownBottomBanner(Integer n) const;
    // Tells the user, once for the loaded region, that some of its pictures could not be read.
    void TellPictureFailure();
    // Shows a page of the about folder in wbAbout; a missing file leaves the page shown.
    void ShowAboutPage(std::string_view fileName);
    // Sets what the card window asks of this window (main_window_card.cpp).
    void ConnectCardWindow();
};

// The main window while it exists; nullptr before it is made and after it is gone.
TfmMain* fmMain();
