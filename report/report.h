#pragma once

#include "platform/classes/component.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_fwd.h"

#include <functional>
#include <memory>
#include <string>

class TStream;
class PageList;

enum TfrReportType
{
    rtSimple,
    rtMultiple
};

using TBeginPageEvent = TDelegate<void(Integer pageNumber)>;
using TEndPageEvent = TDelegate<void(Integer pageNumber)>;
using TBeginBandEvent = TDelegate<void(TfrBand* band)>;
using TEndBandEvent = TDelegate<void(TfrBand* band)>;
using TDetailEvent = TDelegate<void(const AnsiString& parName, Variant& parValue)>;
using TEnterRectEvent = TDelegate<void(TStrings& memo, TfrView* view)>;
using TFunctionEvent =
    TDelegate<void(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3, Variant& val)>;
using TReportProgressEvent = TDelegate<void(Integer n)>;
using TManualBuildEvent = TDelegate<void(TfrPage* page)>;
using TBeginDocEvent = TDelegate<void()>;
using TEndDocEvent = TDelegate<void()>;
using TObjectClickEvent = TDelegate<void(TfrView* view)>;
using TMouseOverObjectEvent = TDelegate<void(TfrView* view, TCursor& cursor)>;
using TBeginColumnEvent = TDelegate<void(TfrBand* band)>;
using TPrintColumnEvent = TDelegate<void(Integer colNo, Integer& width)>;

class TfrExportFilter;
class TfrProgressForm;

// --- component properties, printing and progress ---

enum TfrPreviewZoom
{
    pzDefault,
    pzPageWidth,
    pzOnePage,
    pzTwoPages
};

enum TfrPreviewButton
{
    pbZoom,
    pbLoad,
    pbSave,
    pbPrint,
    pbFind,
    pbHelp,
    pbExit,
    pbPageSetup
};
using TfrPreviewButtons = TSet<TfrPreviewButton>;

using TPrintReportEvent = TDelegate<void()>;

// Which pages of the page list print.
enum TfrPrintPages
{
    ppAll,
    ppOdd,
    ppEven
};

// The report component: a template of pages, the prepared pages a build makes of it, and the
// data dictionary. While it builds it answers every name and function an expression asks for.
class TfrReport : public TComponent
{
    DECLARE_CLASS(TfrReport, TComponent)

public:
    explicit TfrReport(TComponent* owner);
    ~TfrReport() override;

    // Template. Load failures show a message box with the caption "Error": a version above 24
    // "Unsupported FRF format" (the template stays), a damaged template the same text (the
    // template becomes one empty page), unknown object classes the list of their names.
    void LoadFromStream(TStream& stream);
    void LoadFromBytes(std::string_view bytes);
    void SaveToStream(TStream& stream);
    std::string SaveToBytes();
    bool LoadFromFile(const AnsiString& fileName);
    void Clear();
    TfrView* FindObject(std::string_view name) const;

    // Prepared pages. A damaged or compressed file shows "Unsupported FRF format" and leaves the
    // pages held before.
    bool LoadPreparedReport(const AnsiString& fileName);
    void SavePreparedReport(const AnsiString& fileName);

    // Builds the prepared pages; false when the build did not complete. A build error shows its
    // text in a message box and leaves no pages. Asked again while it builds (the window system
    // runs meanwhile, so Print may be clicked twice), it does nothing and answers false.
    bool PrepareReport();

    // The value and function callbacks of the engine's parser during a build.
    void GetVariableValue(const AnsiString& name, Variant& value);
    void DoUserFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                        Variant& val);
    // Evaluates one bracketed expression of an object's text and formats it.
    AnsiString GetFormattedValue(const AnsiString& expression, TfrView* view);
    void DoBeforePrint(TStrings& memo, TfrView* view);
    void ShowProgressStep(Integer pageNumber);

    TfrPages& Pages() const { return *FPages; }
    TfrEMFPages& EMFPages() const { return *FEMFPages; }
    TfrDataDictionary& Dictionary() const { return *FDictionary; }

    // --- Preview (report_preview_show.cpp) ---
    // Prepares the report and shows its pages; shows nothing when there are none. The preview
    // window holds the prepared pages while it is open and hands them back when it closes.
    void ShowReport();
    void ShowPreparedReport();
    std::unique_ptr<TfrEMFPages> TakeEMFPages();
    void GiveEMFPages(std::unique_ptr<TfrEMFPages> pages);

    // The text of the last message the report showed ("" when none).
    const AnsiString& LastMessage() const { return FLastMessage; }

    TfrDataset* Dataset = nullptr;
    // An embedded preview: when set, ShowPreparedReport shows the pages there instead of a window.
    // A link: freeing the panel, on whatever form, clears it.
    TfrPreview* GetPreview() const { return FPreview; }
    void SetPreview(TfrPreview* value);
    bool PrintIfEmpty = true;
    TfrReportType ReportType = rtSimple;
    AnsiString Title;
    bool DoublePass = false;
    bool PrintToDefault = false;
    AnsiString PrinterName;
    bool Terminated = false;
    bool FinalPass = false;
    AnsiString FileName;

    TBeginDocEvent OnBeginDoc;
    TEndDocEvent OnEndDoc;
    TBeginPageEvent OnBeginPage;
    TEndPageEvent OnEndPage;
    TBeginBandEvent OnBeginBand;
    TEndBandEvent OnEndBand;
    TDetailEvent OnGetValue;
    TEnterRectEvent OnBeforePrint;
    TFunctionEvent OnUserFunction;
    TReportProgressEvent OnProgress;
    TManualBuildEvent OnManualBuild;

    // --- objects of prepared pages: the preview's clicks and mouse moves, and export ---
    TObjectClickEvent OnObjectClick;
    TMouseOverObjectEvent OnMouseOverObject;
    // The filter in use while the prepared pages are exported, none otherwise. Objects hand
    // themselves (at Left, Top) and their text lines to it through these two.
    TfrExportFilter* ExportFilter = nullptr;
    void ExportObject(TfrView* view);
    void ExportText(const TRect& drawRect, Integer x, Integer y, const AnsiString& text, Word frameLines,
                    TfrView* view);

    // --- cross-tabs: before a band's row of cross cells, and before each cross column (the
    // handler may change the column's width) ---
    TBeginColumnEvent OnBeginColumn;
    TPrintColumnEvent OnPrintColumn;
    void DoBeginColumn(TfrBand* band);
    void DoPrintColumn(Integer columnNumber, Integer& width);

    // --- component properties, printing and progress ---

    Integer DefaultCopies = 1;
    bool DefaultCollate = true;
    bool GrayedButtons = false;
    TfrPreviewZoom InitialZoom = pzDefault;
    bool MDIPreview = false;
    bool ModalPreview = true;
    bool ModifyPrepared = true;
    TfrPreviewButtons PreviewButtons{pbZoom, pbLoad, pbSave, pbPrint, pbFind, pbHelp, pbExit};
    bool ShowPrintDialog = true;
    bool ShowProgress = true;
    // The template goes into the form description as the "ReportForm" property.
    bool StoreInDFM = false;
    TPrintReportEvent OnPrintReport;

    // Selects the printer of that name unless the template prints to the default printer; the
    // name is remembered in any case.
    void SetPrinterTo(const AnsiString& printerName);

    // Prints the prepared pages on the application's printer: the page list ("" all pages, "1,3,5-12",
    // "3-" to the last), copies (below 1 count as 1), collation and the page kind. A page list that
    // is not one is refused with a message before anything prints; false then, or when the job was
    // cancelled or failed.
    virtual bool PrintPreparedReport(const AnsiString& pageNumbers, Integer copies, bool collate,
                                     TfrPrintPages printPages);
    // The same inside the progress window (unless OnProgress is set or ShowProgress is off).
    bool PrintWithProgress(const AnsiString& pageNumbers, Integer copies, bool collate, TfrPrintPages printPages);
    // Hands the prepared pages to an export filter writing fileName; false when the filter's events
    // or dialog cancelled it, or the file could not be written (a message says so).
    bool ExportTo(TfrExportFilter& filter, const AnsiString& fileName);
    // The designer would open a prepared page; this program has none.
    void EditPreparedReport(Integer) {}
    // False after prepared pages were loaded from a file, true after a build.
    bool CanRebuild() const { return FCanRebuild; }
    // True while PrepareReport runs: the template and pages are in use and must stay as they are.
    bool IsBuilding() const { return FBuilding; }
    // The progress window while a build, print job or export shows it (nullptr otherwise).
    TfrProgressForm* ProgressForm() const { return FProgress; }

    void DefineProperties(TFiler& filer) override;
    void Loaded() override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The frame around page building: the template's pages, once or once per record.
    virtual void BuildReport();
    // Raised around a build: the report's OnBeginDoc and OnEndDoc.
    virtual void BeginDocument();
    virtual void EndDocument();

private:
    friend class TfrCompositeReport;

    void ReadTemplate(std::string_view bytes);
    // The engine's parser asks this report for names and functions.
    void InstallParserCallbacks();
    void ShowError(const AnsiString& text);
    bool UsesProgressWindow() const { return !OnProgress && ShowProgress; }
    bool RunPasses();
    void BuildAllPasses();
    void ResetPass();
    AnsiString ProgressCaption() const;
    bool RunWithProgress(const AnsiString& prefix, const std::function<void()>& work);
    bool PrintPages(const PageList& list, Integer copies, bool collate, TfrPrintPages printPages);
    void PrintOnePage(Integer index, bool firstOfJob);
    void ExportPages(TfrExportFilter& filter);
    bool SpecialValue(const AnsiString& upperName, Variant& value);
    bool TryReportProcedure(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                            Variant& val);

    std::unique_ptr<TfrPages> FPages;
    std::unique_ptr<TfrEMFPages> FEMFPages;
    std::unique_ptr<TfrDataDictionary> FDictionary;
    AnsiString FLastMessage;
    bool FSavedDoublePass = false;
    bool FCanRebuild = false;
    bool FBuilding = false;                // a PrepareReport is running, further down the stack
    TfrProgressForm* FProgress = nullptr;  // link: the window of the operation running
    TfrPreview* FPreview = nullptr;        // link; SetPreview asks for its free notification
    std::string FStoredTemplate;           // read from the form description until Loaded
    std::string FBuildTemplate;            // the template as it was when the build began
};

// Makes a report the engine's current one; the current report and the draw mode come back on every
// way out.
class CurrentReportScope
{
public:
    explicit CurrentReportScope(TfrReport* report);
    ~CurrentReportScope();
    CurrentReportScope(const CurrentReportScope&) = delete;
    CurrentReportScope& operator=(const CurrentReportScope&) = delete;

private:
    TfrReport* FSavedReport;
    Byte FSavedMode;
};

// Runs the report's build over the pages of its template (InitReport, PrepareFirstCalculation,
// FormPage, DoneReport) and adds the prepared pages; a build error is recorded in the engine.
void BuildTemplatePages(TfrReport& report);
