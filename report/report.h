#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_fwd.h"
#include "report/report_preview_types.h"

#include <memory>
#include <string>

class TStream;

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

    // Prepared pages. A damaged or compressed file shows "Unsupported FRF format" and leaves no
    // pages.
    bool LoadPreparedReport(const AnsiString& fileName);
    void SavePreparedReport(const AnsiString& fileName);

    // Builds the prepared pages; false when the build did not complete. A build error shows its
    // text in a message box and leaves no pages.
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
    TfrPreviewZoom InitialZoom = pzDefault;
    bool ModalPreview = true;
    bool ModifyPrepared = true;
    bool GrayedButtons = false;
    TfrPreviewButtons PreviewButtons = kDefaultPreviewButtons;

    // The text of the last message the report showed ("" when none).
    const AnsiString& LastMessage() const { return FLastMessage; }

    TfrDataset* Dataset = nullptr;
    bool PrintIfEmpty = true;
    TfrReportType ReportType = rtSimple;
    bool ShowProgress = false;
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

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ReadTemplate(std::string_view bytes);
    void ShowError(const AnsiString& text);
    void BuildReport();
    bool SpecialValue(const AnsiString& upperName, Variant& value);
    bool TryReportProcedure(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                            Variant& val);

    std::unique_ptr<TfrPages> FPages;
    std::unique_ptr<TfrEMFPages> FEMFPages;
    std::unique_ptr<TfrDataDictionary> FDictionary;
    AnsiString FLastMessage;
};

// Runs the report's build over the pages of its template (InitReport, PrepareFirstCalculation,
// FormPage, DoneReport) and adds the prepared pages; a build error is recorded in the engine.
void BuildTemplatePages(TfrReport& report);
