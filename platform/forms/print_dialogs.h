#pragma once

#include "platform/forms/dialogs.h"
#include "platform/forms/printer.h"
#include "platform/rtl/enum_set.h"

#include <string_view>

inline constexpr std::string_view SPrintDialogTitle = "Печать"_cpv;
inline constexpr std::string_view SPrinterSetupTitle = "Настройка печати"_cpv;
inline constexpr std::string_view SPageSetupTitle = "Параметры страницы"_cpv;
inline constexpr std::string_view SPrinterCaption = "Принтер:"_cpv;
inline constexpr std::string_view SPrinterPropertiesCaption = "Свойства..."_cpv;
inline constexpr std::string_view SPrinterButtonCaption = "Принтер..."_cpv;
inline constexpr std::string_view SPrintToFileCaption = "Печать в файл"_cpv;
inline constexpr std::string_view SPrintAllCaption = "Все"_cpv;
inline constexpr std::string_view SPrintSelectionCaption = "Выделенный фрагмент"_cpv;
inline constexpr std::string_view SPrintPagesCaption = "Страницы с"_cpv;
inline constexpr std::string_view SPrintToPageCaption = "по"_cpv;
inline constexpr std::string_view SPrintCopiesCaption = "Число копий:"_cpv;
inline constexpr std::string_view SPrintCollateCaption = "Разобрать по копиям"_cpv;
inline constexpr std::string_view SPaperCaption = "Размер бумаги:"_cpv;
inline constexpr std::string_view SPortraitCaption = "Книжная"_cpv;
inline constexpr std::string_view SLandscapeCaption = "Альбомная"_cpv;
inline constexpr std::string_view SMarginsCaption = "Поля (мм)"_cpv;
inline constexpr std::string_view SMarginLeftCaption = "Левое:"_cpv;
inline constexpr std::string_view SMarginRightCaption = "Правое:"_cpv;
inline constexpr std::string_view SMarginTopCaption = "Верхнее:"_cpv;
inline constexpr std::string_view SMarginBottomCaption = "Нижнее:"_cpv;
inline constexpr std::string_view SPrintCopiesInvalid = "Число копий должно быть от 1 до 9999."_cpv;
inline constexpr std::string_view SPrintPagesInvalid = "Номера страниц должны быть в пределах от %d до %d."_cpv;
inline constexpr std::string_view SMarginsInvalid =
    "Поля перекрываются или выходят за пределы бумаги.\nВведите другие значения полей."_cpv;

// --- The print dialog ----------------------------------------------------------------------------

enum TPrintRange
{
    prAllPages,
    prSelection,
    prPageNums
};
extern const TEnumInfo PrintRangeInfo;

enum TPrintDialogOption
{
    poPrintToFile,
    poPageNums,
    poSelection,
    poWarning,
    poHelp,
    poDisablePrintToFile
};
using TPrintDialogOptions = TSet<TPrintDialogOption>;
extern const TEnumInfo PrintDialogOptionInfo;

// The print dialog. Its form is "PrintDialogForm" with:
//   PrinterCombo, PropertiesButton   the printer and its properties (the printer set-up form)
//   PrintToFileCheck                 shown with poPrintToFile, disabled with poDisablePrintToFile
//   AllRadio, SelectionRadio, PagesRadio, FromEdit, ToEdit   the range (SelectionRadio needs
//                                    poSelection, PagesRadio poPageNums)
//   CopiesEdit, CollateCheck
//   OKButton, CancelButton
// OK selects the chosen printer with its properties and copy count on the application's
// printer. Page numbers must lie in MinPage..MaxPage (when MaxPage is set) with From <= To.
class TPrintDialog : public TCommonDialog
{
    DECLARE_CLASS(TPrintDialog, TCommonDialog)

public:
    explicit TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}

    bool Execute() override;

    bool GetCollate() const { return FCollate; }
    void SetCollate(bool value) { FCollate = value; }
    Integer GetCopies() const { return FCopies; }
    void SetCopies(Integer value) { FCopies = value; }
    Integer GetFromPage() const { return FFromPage; }
    void SetFromPage(Integer value) { FFromPage = value; }
    Integer GetToPage() const { return FToPage; }
    void SetToPage(Integer value) { FToPage = value; }
    Integer GetMinPage() const { return FMinPage; }
    void SetMinPage(Integer value) { FMinPage = value; }
    Integer GetMaxPage() const { return FMaxPage; }
    void SetMaxPage(Integer value) { FMaxPage = value; }
    TPrintDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TPrintDialogOptions value) { FOptions = value; }
    TPrintRange GetPrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange value) { FPrintRange = value; }
    bool GetPrintToFile() const { return FPrintToFile; }
    void SetPrintToFile(bool value) { FPrintToFile = value; }

    // The printer chosen and its settings, while the dialog runs (answers set them).
    Integer GetPrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(Integer value) { FPrinterIndex = value; }
    DEVMODE& Settings() { return FSettings; }

protected:
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override { return AnsiString(SPrintDialogTitle); }

private:
    bool FCollate = false;
    Integer FCopies = 0;
    Integer FFromPage = 0;
    Integer FToPage = 0;
    Integer FMinPage = 0;
    Integer FMaxPage = 0;
    TPrintDialogOptions FOptions;
    TPrintRange FPrintRange = prAllPages;
    bool FPrintToFile = false;
    Integer FPrinterIndex = 0;
    DEVMODE FSettings;
};

// A queued answer for a print dialog: OK with these copies and this range.
TDialogAnswer AnswerPrintDialog(Integer copies, TPrintRange range = prAllPages, Integer fromPage = 0,
                                Integer toPage = 0);

// --- The printer set-up dialog ---------------------------------------------------------------------

// The printer set-up dialog (also the printers' properties dialog). Its form is
// "PrinterSetupDialogForm" with PrinterCombo, PaperCombo, PortraitRadio, LandscapeRadio, OKButton
// and CancelButton. It edits PrinterIndex and Settings, which Execute takes from the
// application's printer and gives back to it on OK, unless the dialog is detached (then the
// caller fills and reads them, and the printer is fixed).
class TPrinterSetupDialog : public TCommonDialog
{
    DECLARE_CLASS(TPrinterSetupDialog, TCommonDialog)

public:
    explicit TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}

    bool Execute() override;

    Integer GetPrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(Integer value) { FPrinterIndex = value; }
    DEVMODE& Settings() { return FSettings; }
    bool GetDetached() const { return FDetached; }
    void SetDetached(bool value) { FDetached = value; }

protected:
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override { return AnsiString(SPrinterSetupTitle); }

private:
    Integer FPrinterIndex = 0;
    DEVMODE FSettings;
    bool FDetached = false;
};

// A queued answer for the printer set-up dialog: OK with this printer, paper and orientation.
TDialogAnswer AnswerPrinterSetup(Integer printerIndex, short paperSize, TPrinterOrientation orientation);

// --- The page set-up dialog -------------------------------------------------------------------------

enum TPageMeasureUnits
{
    pmDefault,      // the locale's: millimetres here
    pmMillimeters,  // margins in hundredths of a millimetre
    pmInches        // margins in thousandths of an inch
};
extern const TEnumInfo PageMeasureUnitsInfo;

enum TPageSetupDialogOption
{
    psoDefaultMinMargins,
    psoDisableMargins,
    psoDisableOrientation,
    psoDisablePagePainting,
    psoDisablePaper,
    psoDisablePrinter,
    psoMargins,
    psoMinMargins,
    psoShowHelp,
    psoWarning,
    psoNoNetworkButton
};
using TPageSetupDialogOptions = TSet<TPageSetupDialogOption>;
extern const TEnumInfo PageSetupDialogOptionInfo;

// The page set-up dialog. Its form is "PageSetupDialogForm" with PaperCombo, PortraitRadio,
// LandscapeRadio, LeftEdit, TopEdit, RightEdit, BottomEdit (millimetres), PrinterButton (the
// printer set-up form), OKButton and CancelButton. Margins start at 25 mm unless psoMargins says
// the given ones count; they may not go below the minimum margins (psoMinMargins: the given ones;
// psoDefaultMinMargins: the printer's unprintable margin) nor overlap. Like the printer set-up
// dialog it works on the application's printer unless detached.
class TPageSetupDialog : public TCommonDialog
{
    DECLARE_CLASS(TPageSetupDialog, TCommonDialog)

public:
    explicit TPageSetupDialog(TComponent* owner) : TCommonDialog(owner) {}

    bool Execute() override;

    // In the units of Units.
    Integer GetMarginLeft() const { return FMargins.Left; }
    void SetMarginLeft(Integer value) { FMargins.Left = value; }
    Integer GetMarginTop() const { return FMargins.Top; }
    void SetMarginTop(Integer value) { FMargins.Top = value; }
    Integer GetMarginRight() const { return FMargins.Right; }
    void SetMarginRight(Integer value) { FMargins.Right = value; }
    Integer GetMarginBottom() const { return FMargins.Bottom; }
    void SetMarginBottom(Integer value) { FMargins.Bottom = value; }
    Integer GetMinMarginLeft() const { return FMinMargins.Left; }
    void SetMinMarginLeft(Integer value) { FMinMargins.Left = value; }
    Integer GetMinMarginTop() const { return FMinMargins.Top; }
    void SetMinMarginTop(Integer value) { FMinMargins.Top = value; }
    Integer GetMinMarginRight() const { return FMinMargins.Right; }
    void SetMinMarginRight(Integer value) { FMinMargins.Right = value; }
    Integer GetMinMarginBottom() const { return FMinMargins.Bottom; }
    void SetMinMarginBottom(Integer value) { FMinMargins.Bottom = value; }
    // The paper as chosen, turned by the orientation, in the units of Units.
    Integer GetPageWidth() const { return FPageWidth; }
    Integer GetPageHeight() const { return FPageHeight; }
    TPageMeasureUnits GetUnits() const { return FUnits; }
    void SetUnits(TPageMeasureUnits value) { FUnits = value; }
    TPageSetupDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TPageSetupDialogOptions value) { FOptions = value; }

    Integer GetPrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(Integer value) { FPrinterIndex = value; }
    DEVMODE& Settings() { return FSettings; }
    bool GetDetached() const { return FDetached; }
    void SetDetached(bool value) { FDetached = value; }

    // Hundredths of a millimetre per unit of Units, times 100 (pmInches: 254).
    int UnitScale() const { return FUnits == pmInches ? 254 : 100; }
    // Recomputes PageWidth and PageHeight from Settings.
    void UpdatePageSize();

protected:
    TCustomForm* CreateForm() override;
    AnsiString DefaultCaption() const override { return AnsiString(SPageSetupTitle); }

private:
    TRect FMargins{};
    TRect FMinMargins{};
    Integer FPageWidth = 0;
    Integer FPageHeight = 0;
    TPageMeasureUnits FUnits = pmDefault;
    TPageSetupDialogOptions FOptions{psoDefaultMinMargins};
    Integer FPrinterIndex = 0;
    DEVMODE FSettings;
    bool FDetached = false;
};

// A queued answer for the page set-up dialog: OK with these margins (in the dialog's units).
TDialogAnswer AnswerPageSetup(const TRect& margins);

// --- The window manager's calls ---------------------------------------------------------------------

inline constexpr DWORD DM_OUT_BUFFER = 2;
inline constexpr DWORD DM_IN_PROMPT = 4;
inline constexpr DWORD DM_IN_BUFFER = 8;

// The size of the settings record (mode 0); copies the device's settings, merged with input
// under DM_IN_BUFFER, to output under DM_OUT_BUFFER; with DM_IN_PROMPT shows the printer set-up
// form first (detached) and answers IDOK or IDCANCEL. -1 for a device the printer list lacks.
LONG DocumentProperties(HWND owner, HANDLE printer, const char* device, DEVMODE* output, const DEVMODE* input,
                        DWORD mode);
LONG DocumentPropertiesA(HWND owner, HANDLE printer, const char* device, DEVMODE* output, const DEVMODE* input,
                         DWORD mode);

// The printer's names in one block: offsets (in characters from the block's start) of the
// driver, device and port names, each NUL-terminated.
struct DEVNAMES
{
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};

inline constexpr DWORD PSD_MINMARGINS = 0x00000001;
inline constexpr DWORD PSD_MARGINS = 0x00000002;
inline constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
inline constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
inline constexpr DWORD PSD_DISABLEMARGINS = 0x00000010;
inline constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
inline constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
inline constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PSD_DISABLEPAPER = 0x00000200;

struct PAGESETUPDLG
{
    DWORD lStructSize = sizeof(PAGESETUPDLG);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;   // DEVMODE; made when nullptr, kept up to date on OK
    HGLOBAL hDevNames = nullptr;  // DEVNAMES; likewise
    DWORD Flags = 0;
    TPoint ptPaperSize{};         // out: the paper, turned, in the units of the flags
    TRect rtMinMargin{};
    TRect rtMargin{};
    HANDLE hInstance = nullptr;
    LPARAM lCustData = 0;
    void* lpfnPageSetupHook = nullptr;  // hooks and templates are not offered
    void* lpfnPagePaintHook = nullptr;
    const char* lpPageSetupTemplateName = nullptr;
    HGLOBAL hPageSetupTemplate = nullptr;
};
using PAGESETUPDLGA = PAGESETUPDLG;

// Runs the page set-up dialog over the record (answered by queued answers like the class); the
// application's printer is not changed: the caller takes the blocks. Margins are in hundredths
// of a millimetre unless PSD_INTHOUSANDTHSOFINCHES. FALSE when cancelled or for a bad record.
BOOL PageSetupDlg(PAGESETUPDLG* setup);
BOOL PageSetupDlgA(PAGESETUPDLG* setup);

// The device name of a DEVNAMES block, empty for a bad one.
AnsiString DevNamesDevice(HGLOBAL devNames);
