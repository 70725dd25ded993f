#pragma once

#include "controls/ribbon/ribbon_form.h"
#include "directory/integer_list.h"
#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"

#include <functional>
#include <string>
#include <vector>
#include <memory>

class TAction;
class TcxListBox;
class TcxPageControl;
class TcxRichEdit;
class TdxBar;
class TdxRibbon;
class TLabel;
class TOpenDialog;
class TStringList;
class TTimer;
class TWebBrowser;

// What the card window needs of the window that opens it. Whoever opens cards sets them once; an
// unset one does nothing (or, for the favourites dialog, answers "cancelled").
struct CardWindowHooks
{
    // The main window's ribbon colour scheme, given to the card's ribbon at every opening.
    std::function<AnsiString()> ColorSchemeName;
    // Searches every organisation of the rubric in the main window.
    std::function<void(const AnsiString& rubricName)> SearchRubric;
    // The favourites section dialog: true when the user confirmed; sectionIndex is then the
    // chosen section.
    std::function<bool(Integer& sectionIndex, bool addMode, const TIndexArray& filter, TColor background)>
        SelectFavoritesSection;
};
void SetCardWindowHooks(CardWindowHooks hooks);

// Shows the card of a row of the found list (0-based) modally; returns when the window closes.
// The window is made on the first call and kept for the run.
void ShowOrgCard(Integer orgIndex);
// Frees the card window, if any; the program's end calls it.
void FreeCardWindow();
class TfmInfoPage;
// The card window; nullptr until the first card is shown.
TfmInfoPage* CardWindow();

// The organisation card window: the organisation's information page, the generated card with
// its map, and the user's own note and files on the organisation.
class TfmInfoPage : public TdxRibbonForm
{
    DECLARE_CLASS(TfmInfoPage, TdxRibbonForm)

public:
    explicit TfmInfoPage(TComponent* owner);
    ~TfmInfoPage() override;

    // The browser of the page shown: the information page's on page 0, else the card's.
    TWebBrowser* CurrentBrowser() const;
    // Refills the file list; the file at nativePath is chosen afterwards, else the one chosen before.
    void UpdateFileList(const std::string& nativePath = {});
    // Puts the organisation on the map, or offers the web map when it has no map position.
    void ShowCardMap();

    Integer GetOrgCode() const { return OrgCode; }
    Integer GetOrgRow() const { return OrgRow; }
    const TStringList& GetRubricNames() const { return *RubricNames; }
    const AnsiString& GetAddressText() const { return AddressText; }
    // The organisation's per-user folder, without a trailing separator.
    AnsiString OrgFolder() const;

    // Handlers bound by the form description.
    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void wbInfoPageStatusTextChange(TObject* sender, const AnsiString& text);
    void wbInfoPageCommandStateChange(TObject* sender, Integer command, bool enable);
    void wbInfoPageNewWindow2(TObject* sender, bool& cancel);
    void wbOrgCardBeforeNavigate2(TObject* sender, const AnsiString& url, bool& cancel);
    void actnPrintExecute(TObject* sender);
    void actnCloseExecute(TObject* sender);
    void actnSearchExecute(TObject* sender);
    void actnGoBackExecute(TObject* sender);
    void actnGoForwardExecute(TObject* sender);
    void actnStopExecute(TObject* sender);
    void bbCardAddToFavoritesClick(TObject* sender);
    void bbCardRemoveFromFavoritesClick(TObject* sender);
    void Label2Click(TObject* sender);
    void Label4Click(TObject* sender);
    void lbFilesDblClick(TObject* sender);
    // The file commands from the keyboard: the two commands under the list are links that take no
    // focus, so the list answers Insert (add), Delete (remove) and Enter (open) itself.
    void lbFilesKeyDown(TObject* sender, Word& key, TShiftState shift);
    void bbShowOnGoogleMapClick(TObject* sender);
    void wbMapBeforeNavigate2(TObject* sender, const AnsiString& url, bool& cancel);
    void tmShowMapTimer(TObject* sender);

    // --- The card map and the card report (card_window_map.cpp) ---
    // Puts the organisation on the card map at 100 times the whole map's scale, replacing the
    // found layer; false when the region has no map to show it on (the web map is offered then).
    bool PlaceOrgOnCardMap();
    // Prints the card as a report built from the directory's records, with its map picture.
    void PrintCardReport();
    void msMapChange(TObject* sender);
    void msMapMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void msMapMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void msMapMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void msMapMouseWheelDown(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    void msMapMouseWheelUp(TObject* sender, TShiftState shift, TPoint mousePos, bool& handled);
    void bbZoomOutClick(TObject* sender);
    void bbMapGoBackClick(TObject* sender);
    void bbMapShowAllClick(TObject* sender);
    void bbMapCopyClick(TObject* sender);
    void bbMapCenterClick(TObject* sender);

private:
    friend void ShowOrgCard(Integer orgIndex);

    // The opening steps before the window shows; false when the card page could not be shown.
    void PrepareOpening(Integer row);
    void WriteCardPage(Integer row);
    void LoadNote();
    void ShowInformationPage();
    // Writes the note, or removes its file when the note was emptied; false (with the reason
    // shown) when the note could not be kept, so that the window stays open.
    bool KeepNote();
    TColor FavouritesDialogColor() const;
    // The map pane's message fills the pane while neither map shows, and gives the pane up to a map
    // that does.
    void ArrangeMapPane();
    void MapViewWndProc(TMessage& message);
    void WebMapWndProc(TMessage& message);
    void UnhookMapPane();
    AnsiString NoteFileName() const;
    // The chosen attached file: its name as shown, and its path as the file system holds it.
    AnsiString SelectedFileName() const;
    std::string SelectedNativePath() const;
    // Chooses the file the list's focus marks when none is chosen.
    void ChooseFocusedFile();
    // Copies the file into the organisation's folder; answers the copy's path, empty when none was made.
    std::string AddFile(const AnsiString& source);

    // Components of the description.
    TdxRibbon* Ribbon = nullptr;
    TcxPageControl* pcCard = nullptr;
    TWebBrowser* wbInfoPage = nullptr;
    TWebBrowser* wbOrgCard = nullptr;
    TWebBrowser* wbMap = nullptr;
    TLabel* lMapInfo = nullptr;
    TControl* msMap = nullptr;
    TWndMethod FMapViewProc;
    TWndMethod FWebMapProc;
    TcxRichEdit* reNote = nullptr;
    TcxListBox* lbFiles = nullptr;
    TdxBar* barBrowse = nullptr;
    TdxBar* barMap = nullptr;
    TdxBar* barGoogleMap = nullptr;
    TAction* actnStop = nullptr;
    TAction* actnGoBack = nullptr;
    TAction* actnGoForward = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TTimer* tmShowMap = nullptr;

    Integer OrgCode = 0;
    Integer OrgRow = 0;
    std::unique_ptr<TStringList> RubricNames;
    // The attached files' names as the file system holds them, in the order lbFiles lists them:
    // a name that is no text of the code page is listed with its bytes replaced.
    std::vector<std::string> AttachedNativeNames;
    AnsiString AddressText;
    // The note's file existed but could not be read: it is left alone, and the note cannot be
    // edited while the card shows it.
    bool FNoteUnreadable = false;

    // --- State of the card map and the card report (card_window_map.cpp) ---
    struct CardMapDeleter
    {
        void operator()(class CardMapPart* part) const;
    };
    std::unique_ptr<CardMapPart, CardMapDeleter> FCardMap; // made when the map is first used
    CardMapPart& CardMap();
};

// The classes the card window's description is made of, and their registration.
std::vector<TClass> CardWindowClasses();
void RegisterCardWindowClasses();
// Enters the card map's handlers, which the description binds by name.
void DescribeCardMapMethods(TClassTables& t);
