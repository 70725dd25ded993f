#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"
#include "report/report_export.h"
#include "report/report_fwd.h"
#include "report/report_parser.h"
#include "report/report_variables.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmap;
class TCanvas;
class TForm;

inline constexpr Byte kDesignMode = 0;
inline constexpr Byte kPrintMode = 1;
inline constexpr Byte kTemplateVersion = 24;
inline constexpr std::size_t kMaxAddIns = 32;
inline constexpr std::size_t kMaxFunctionLibraries = 32;

// One entry of the add-in table: a report object class created by its class name.
struct TfrAddInObjectInfo
{
    AnsiString ClassName;
    std::function<std::unique_ptr<TfrView>()> Create;
    AnsiString Hint;
};

// The engine-wide state that every report uses while it loads, builds, prints or shows; one
// report is built at a time.
struct ReportEngine
{
    ReportEngine();
    ~ReportEngine();

    Byte DrawMode = kDesignMode;
    bool FirstPass = false;
    // Set while a band is calculated for the first time: aggregates register, texts are not
    // formatted and undefined names raise no error.
    bool Collecting = false;
    TfrReport* CurrentReport = nullptr;
    TfrReport* MasterReport = nullptr;
    TfrPage* CurrentPage = nullptr;
    TfrBand* CurrentBand = nullptr;
    TfrView* CurrentObject = nullptr;
    TfrBand* AggregateSource = nullptr;  // the data band that collects aggregates while Collecting
    Integer ObjectIdCounter = 0;
    Byte CurrentVersion = kTemplateVersion;  // the version of the template being read
    Byte DefaultCharset = 1;
    Integer DefaultPaperSize = 9;
    bool ErrorFlag = false;
    AnsiString ErrorText;
    Integer PageNumber = 0;  // counted from 0
    Integer TotalPages = 0;
    TDateTime Date = 0;
    TDateTime Time = 0;
    Variant LastValue;
    AnsiString EvaluatingName;  // the recursion guard of names evaluated as expressions
    bool DialogCancelled = false;
    // Page continuation: the next page to build goes on on the last prepared page, at the y and
    // bottom limit where the previous page ended; AfterFooter tells that that prepared page has
    // its page footer already.
    struct
    {
        bool Pending = false;
        bool AfterFooter = false;
        Integer Y = 0;
        Integer Bottom = 0;
    } Continuation;
    // Set while a report of a composite builds whose next report goes on on its last page.
    bool NextReportContinues = false;
    // Bands being shown inside one another: a page break inside a band shows the page footer and
    // header, a band shows its child band, a sub-report plays its bands.
    Integer BandNesting = 0;

    std::vector<TfrAddInObjectInfo> AddIns;
    std::vector<std::unique_ptr<TfrFunctionLibrary>> Libraries;
    std::vector<TfrView*> NotifyList;
    std::vector<TfrExportFilterInfo> ExportFilters;
    TfrParser Parser;
    std::unique_ptr<TfrInterpretator> Interpreter;
    TfrVariables Globals;
    TfrVariables Constants;
    std::unique_ptr<TBitmap> ScratchBitmap;
    std::unique_ptr<TForm> HiddenDialogForm;

    TCanvas* ScratchCanvas();
    // The hidden form "DialogForm", off the screen, where the controls of dialog pages stay
    // between dialogs (made on first use).
    TForm& DialogForm();
};

// The engine's state; InitializeReportEngine creates it and FinalizeReportEngine frees it.
ReportEngine& Engine();
// Whether the report being built (the master report while a sub-report runs) was told to stop.
bool IsReportTerminated();
void InitializeReportEngine();
void FinalizeReportEngine();

// Adds an object class to the add-in table unless one of that name is there (at most 32).
void AddObjectClass(TfrAddInObjectInfo info);
// Creates and installs a function library unless one of its class is installed (at most 32).
void AddFunctionLibrary(std::unique_ptr<TfrFunctionLibrary> library);
void RemoveFunctionLibrary(std::string_view className);

// Composes the calculation error text for a failure while building, sets the engine's error flag
// and terminates the master report's build.
void ComposeCalculationError(const AnsiString& message);
