#pragma once

#include "platform/forms/canvas.h"
#include "platform/gdi/pdf_device.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/monitors.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

inline constexpr std::string_view SPrinting = "Printing in progress";
inline constexpr std::string_view SNotPrinting = "Printer is not currently printing";
inline constexpr std::string_view SInvalidPrinter = "Printer selected is not valid";
inline constexpr std::string_view SPrinterOutputFailed = "Не удалось записать задание печати в «%s»"_cpv;
inline constexpr std::string_view SPrinterSendFailed = "Не удалось отправить задание печати на «%s»"_cpv;
inline constexpr std::string_view SPdfPrinterName = "PDF";
inline constexpr std::string_view SDefaultBinName = "Автоматический выбор"_cpv;

class EPrinter : public Exception
{
public:
    using Exception::Exception;
};

// --- Printer settings, as the printer-settings record of the original system holds them --------

inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_SCALE = 0x00000010;
inline constexpr DWORD DM_COPIES = 0x00000100;
inline constexpr DWORD DM_DEFAULTSOURCE = 0x00000200;
inline constexpr DWORD DM_PRINTQUALITY = 0x00000400;
inline constexpr DWORD DM_COLOR = 0x00000800;
inline constexpr DWORD DM_YRESOLUTION = 0x00002000;
inline constexpr DWORD DM_COLLATE = 0x00008000;
inline constexpr DWORD DM_FORMNAME = 0x00010000;

inline constexpr short DMPAPER_LETTER = 1;
inline constexpr short DMPAPER_TABLOID = 3;
inline constexpr short DMPAPER_LEGAL = 5;
inline constexpr short DMPAPER_EXECUTIVE = 7;
inline constexpr short DMPAPER_A3 = 8;
inline constexpr short DMPAPER_A4 = 9;
inline constexpr short DMPAPER_A5 = 11;
inline constexpr short DMPAPER_B5 = 13;
inline constexpr short DMPAPER_ENV_DL = 27;
inline constexpr short DMPAPER_A2 = 66;
inline constexpr short DMPAPER_USER = 256;
inline constexpr short DMBIN_AUTO = 7;

inline constexpr int CCHFORMNAME = 32;

// An in-memory record handed around in a GlobalAlloc block (GetPrinter, the page set-up
// dialog); it never reaches a file.
struct DEVMODE
{
    char dmDeviceName[CCHDEVICENAME] = {};
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 0;
    WORD dmSize = sizeof(DEVMODE);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmPaperSize = DMPAPER_A4;
    short dmPaperLength = 0;  // tenths of a millimetre
    short dmPaperWidth = 0;
    short dmScale = 100;
    short dmCopies = 1;
    short dmDefaultSource = DMBIN_AUTO;
    short dmPrintQuality = 0;
    short dmColor = 2;
    short dmDuplex = 1;
    short dmYResolution = 0;
    short dmTTOption = 0;
    short dmCollate = 0;
    char dmFormName[CCHFORMNAME] = {};
    WORD dmLogPixels = 0;
    DWORD dmBitsPerPel = 0;
    DWORD dmPelsWidth = 0;
    DWORD dmPelsHeight = 0;
    DWORD dmDisplayFlags = 0;
    DWORD dmDisplayFrequency = 0;
};
using DEVMODEA = DEVMODE;
using PDEVMODE = DEVMODE*;

// --- Paper ---------------------------------------------------------------------------------------

struct PaperInfo
{
    short Code;
    std::string_view Name;
    int Width;   // tenths of a millimetre, portrait; 0 for the user-defined size
    int Height;
};
// The 67 papers every printer here offers: codes 1 to 47, 50 to 68 and 256 (user-defined).
std::span<const PaperInfo> PaperSizes();
// The entry of a code, or nullptr.
const PaperInfo* FindPaper(short code);

// --- Driver queries -------------------------------------------------------------------------------

inline constexpr WORD DC_PAPERS = 2;
inline constexpr WORD DC_PAPERSIZE = 3;
inline constexpr WORD DC_BINS = 6;
inline constexpr WORD DC_BINNAMES = 12;
inline constexpr WORD DC_PAPERNAMES = 16;
inline constexpr WORD DC_COPIES = 18;
inline constexpr WORD DC_ORIENTATION = 17;
inline constexpr int kPaperNameChars = 64;
inline constexpr int kBinNameChars = 24;

// What a printer of the list can do: DC_PAPERS (WORD codes), DC_PAPERNAMES (64-character
// names), DC_PAPERSIZE (POINT sizes in tenths of a millimetre), DC_BINS (WORD codes), DC_BINNAMES
// (24-character names), DC_COPIES and DC_ORIENTATION (90). Answers the count (output may be
// nullptr to ask only that), or -1 for an unknown device or capability.
int DeviceCapabilities(const char* device, const char* port, WORD capability, char* output, const DEVMODE* devMode);
int DeviceCapabilitiesA(const char* device, const char* port, WORD capability, char* output, const DEVMODE* devMode);

// --- The printer ------------------------------------------------------------------------------------

enum TPrinterOrientation
{
    poPortrait,
    poLandscape
};

// The printer object. Its printers are the "PDF" printer, which writes each job to a file, and
// then the print system's queues (CUPS) when it lists any; a job for a queue is written to a
// temporary PDF and sent with lp when it ends. Every printer draws through one PDF device at
// 600 pixels per inch; its paper, orientation and unprintable margin are the current printer's.
//
// Job state: idle -> BeginDoc -> printing (NewPage ...) -> EndDoc or Abort -> idle. Settings
// (printer, paper, orientation, copies) cannot change while printing.
class TPrinter : public TObject
{
public:
    static constexpr int kResolution = 600;

    TPrinter();
    ~TPrinter() override;

    // "PDF" first, then the print queues (listed once, on first use; Refresh lists them again).
    TStrings* Printers();
    void Refresh();
    // -1 selects the default printer (the PDF printer).
    Integer GetPrinterIndex();
    void SetPrinterIndex(Integer value);

    const AnsiString& GetTitle() const { return FTitle; }
    void SetTitle(const AnsiString& value) { FTitle = value; }

    // The file the PDF printer writes, replaced when it exists. Empty (the default) means a new
    // file in the user's documents folder named after the title (made safe for a file name,
    // "document" when empty), numbered "<title> (2).pdf" and on when that name is taken, so that
    // no earlier print is overwritten; the printed-file notice is told its name.
    const AnsiString& GetOutputFileName() const { return FOutputFileName; }
    void SetOutputFileName(const AnsiString& value) { FOutputFileName = value; }
    // The file the last job wrote (for the PDF printer), empty before any.
    const AnsiString& LastOutputFile() const { return FLastOutputFile; }

    void BeginDoc();
    void EndDoc();
    void Abort();
    void NewPage();
    bool Printing() const { return FPrinting; }
    bool Aborted() const { return FAborted; }
    // 1-based number of the page being drawn.
    Integer GetPageNumber() const { return FPageNumber; }

    // The canvas on the printer's device; drawing needs a job (EPrinter otherwise).
    TCanvas* GetCanvas();
    // The printer's device: the job's while printing, else one for queries (GetDeviceCaps).
    HDC GetHandle();
    // The printable area in device pixels.
    Integer GetPageWidth();
    Integer GetPageHeight();
    // The faces the printer can embed: the screen's fonts.
    TStrings* Fonts();

    TPrinterOrientation GetOrientation();
    void SetOrientation(TPrinterOrientation value);
    Integer GetCopies();
    void SetCopies(Integer value);
    // A DMPAPER_ code of PaperSizes(); DMPAPER_USER takes the custom size.
    short GetPaperSize();
    void SetPaperSize(short code);
    // Width and height in tenths of a millimetre, portrait; selects DMPAPER_USER.
    void SetCustomPaperSize(int widthTenthsMm, int heightTenthsMm);
    // The paper's portrait width and height in tenths of a millimetre.
    TSize PaperSizeTenthsMm();
    // The unprintable margin on every side, 0 to 50 mm (0 by default).
    Integer GetPhysicalOffsetMm();
    void SetPhysicalOffsetMm(Integer value);

    // The current printer's names and settings record. deviceMode is a block the printer owns
    // (do not free it); it holds the current settings each time GetPrinter is asked.
    void GetPrinter(char* device, char* driver, char* port, HGLOBAL& deviceMode);
    // Selects the printer named device (EPrinter SInvalidPrinter when the list lacks it) and takes
    // the settings of deviceMode, when given, by its dmFields. The block stays the caller's.
    void SetPrinter(const char* device, const char* driver, const char* port, HGLOBAL deviceMode);

    // The settings of the current printer as a record, and back (by dmFields).
    DEVMODE CurrentSettings();
    void ApplySettings(const DEVMODE& settings);

private:
    struct Settings;
    Settings& Current();
    void CheckNotPrinting();
    void ApplyPageSetup();
    AnsiString JobFileName() const;
    void DropReservedJobFile();

    std::unique_ptr<TStringList> FPrinters;
    std::vector<Settings> FSettings;
    Integer FPrinterIndex = 0;
    AnsiString FTitle;
    AnsiString FOutputFileName;
    AnsiString FLastOutputFile;
    AnsiString FJobFile;
    bool FJobFileReserved = false; // FJobFile was made for this job under a free name
    bool FPrinting = false;
    bool FAborted = false;
    Integer FPageNumber = 0;
    HDC FDC = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    std::unique_ptr<TStringList> FFonts;
    HGLOBAL FDeviceMode = nullptr;
};

// Told the file a job of the PDF printer wrote under a name of the printer's choosing, when the
// job ends: the program says where the file went. An empty function tells nobody (the default).
using TPrintedFileNotice = std::function<void(const AnsiString& file)>;
void SetPrintedFileNotice(TPrintedFileNotice notice);

// The application's printer, made on first use.
TPrinter* Printer();
// Puts another printer in place (nullptr frees the current one on the next call) and answers
// the previous one, which the caller then owns.
TPrinter* SetPrinter(TPrinter* printer);
// Frees the application's printer (shut-down and tests).
void FreePrinter();
