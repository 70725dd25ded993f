/*
 * Holds the one engine-wide state object in a function-local static pointer, builds it in
 * InitializeReportEngine and drops it in FinalizeReportEngine. Everything else here reaches it
 * through Engine(), so those calls are valid only between the two. The add-in and library tables
 * refuse a repeated class name and stop growing at their limits, without telling the caller. A
 * calculation failure goes through ComposeCalculationError, which records the text and marks the
 * outermost report as terminated; IsReportTerminated reads that same mark.
 */
#include "report/report_engine.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/verify.h"
#include "report/report.h"
#include "report/report_functions.h"
#include "report/report_interpreter.h"
#include "report/report_locale.h"
#include "report/report_nonvisual_control.h"
#include "report/report_printer.h"
#include "report/report_simple_views.h"
#include "report/report_strings.h"
#include "report/report_view.h"

void RegisterEmbeddedResources_report();

namespace
{
// The local static is constructed on the first call, so the order in which static objects of other
// files are initialized does not matter. It stays null until InitializeReportEngine fills it.
std::unique_ptr<ReportEngine>& EngineHolder()
{
    static std::unique_ptr<ReportEngine> engine;
    return engine;
}

void FillConstants(TfrVariables& constants)
{
    struct Named
    {
        const char* Name;
        Integer Value;
    };
    // Colours keep red in the lowest byte and blue in the third, so clRed is 0xFF and clBlue is
    // 0xFF0000.
    static constexpr Named kColors[] = {
        {"clWhite", 0xFFFFFF}, {"clBlack", 0},          {"clMaroon", 0x80},      {"clGreen", 0x8000},
        {"clOlive", 0x8080},   {"clNavy", 0x800000},    {"clPurple", 0x800080},  {"clTeal", 0x808000},
        {"clGray", 0x808080},  {"clSilver", 0xC0C0C0},  {"clRed", 0xFF},         {"clLime", 0xFF00},
        {"clYellow", 0xFFFF},  {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
        {"clTransparent", 0x1FFFFFFF},
    };
    // The position in this list is the value: the loop below numbers the names upwards from
    // 0x80000000, so clBtnFace, at index 15, becomes 0x8000000F. Inserting or reordering a name
    // shifts the colours after it.
    static constexpr const char* kSystemColors[] = {
        "clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu", "clWindow",
        "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText", "clActiveBorder", "clInactiveBorder",
        "clAppWorkSpace", "clHighlight", "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText",
        "clBtnText", "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText",
        "clInfoBk"};
    // The fs, frft and frta values are bits that scripts may add up, such as fsBold + fsItalic =
    // 3, while the ba and ps values are plain ordinals.
    static constexpr Named kOthers[] = {
        {"mrNone", 0},      {"mrOk", 1},          {"mrCancel", 2},     {"mrYes", 6},          {"mrNo", 7},
        {"fsBold", 2},      {"fsItalic", 1},      {"fsUnderline", 4},  {"fsStrikeOut", 8},    {"frftNone", 0},
        {"frftRight", 1},   {"frftBottom", 2},    {"frftLeft", 4},     {"frftTop", 8},        {"frtaLeft", 0},
        {"frtaRight", 1},   {"frtaCenter", 2},    {"frtaVertical", 4}, {"frtaMiddle", 8},     {"frtaDown", 16},
        {"baNone", 0},      {"baLeft", 1},        {"baRight", 2},      {"baCenter", 3},       {"baWidth", 4},
        {"baBottom", 5},    {"baTop", 6},         {"baRest", 7},       {"psSolid", 0},        {"psDash", 1},
        {"psDot", 2},       {"psDashDot", 3},     {"psDashDotDot", 4}, {"psDouble", 5},       {"mb_Ok", 0},
        {"mb_OkCancel", 1}, {"mb_YesNo", 4},      {"mb_YesNoCancel", 3}, {"mb_IconError", 16},
        {"mb_IconQuestion", 32}, {"mb_IconInformation", 64}, {"mb_IconWarning", 48},
    };
    constants.SetSorted(true);
    for (const Named& c : kColors)
        constants.SetVariable(c.Name, Variant(c.Value));
    // As a signed 32-bit Integer this is the lowest value, so counting up from it moves towards
    // zero and cannot overflow.
    Integer system = Integer(0x80000000u);
    for (const char* name : kSystemColors)
        constants.SetVariable(name, Variant(system++));
    for (const Named& c : kOthers)
        constants.SetVariable(c.Name, Variant(c.Value));
    constants.SetVariable("CRLF", Variant("\r\n"));
    constants.SetVariable("Null", Null());
}
}

ReportEngine::ReportEngine() = default;

// The members are still alive while this body runs. Clearing a parent takes the control out of the
// form's list, so the loop takes index 0 each time until the count reaches zero; a rising index
// would skip every second control.
ReportEngine::~ReportEngine()
{
    // The controls belong to their report objects, which may outlive the engine's form.
    if (HiddenDialogForm)
        while (HiddenDialogForm->ControlCount() > 0)
            HiddenDialogForm->Controls(0)->SetParent(nullptr);
}

TForm& ReportEngine::DialogForm()
{
    if (!HiddenDialogForm) {
        HiddenDialogForm = std::make_unique<TForm>(nullptr);
        HiddenDialogForm->SetName("DialogForm");
        HiddenDialogForm->SetBounds(-100, -100, 10, 10);
    }
    return *HiddenDialogForm;
}

// The bitmap only has to supply a device context for measuring, which does not depend on its size.
// The canvas stays owned by the engine and is shared, so a caller puts back what it selects into
// it.
TCanvas* ReportEngine::ScratchCanvas()
{
    if (!ScratchBitmap) {
        ScratchBitmap = std::make_unique<TBitmap>();
        ScratchBitmap->SetWidth(8);
        ScratchBitmap->SetHeight(8);
    }
    return ScratchBitmap->GetCanvas();
}

ReportEngine& Engine()
{
    // Catches a call made before InitializeReportEngine or after FinalizeReportEngine, when the
    // holder is null.
    Verify(EngineHolder() != nullptr);
    return *EngineHolder();
}

bool IsReportTerminated()
{
    const ReportEngine& engine = Engine();
    // The same choice of report as in ComposeCalculationError, so a stop set there is seen here
    // even while a sub-report is current. With no report at all the answer is false.
    TfrReport* report = engine.MasterReport != nullptr ? engine.MasterReport : engine.CurrentReport;
    return report != nullptr && report->Terminated;
}

TfrLocale& ReportLocale()
{
    static TfrLocale locale;
    return locale;
}

void InitializeReportEngine()
{
    // A repeated call keeps the existing engine with its registered classes and libraries.
    if (EngineHolder())
        return;
    RegisterEmbeddedResources_report();
    // The holder is filled before the registrations below because they go through Engine().
    EngineHolder() = std::make_unique<ReportEngine>();
    ReportEngine& engine = *EngineHolder();
    // A resource text that is not a number gives charset 1.
    engine.DefaultCharset = Byte(StrToIntDef(LoadReportString(kResDefaultCharset), 1));
    engine.Interpreter = std::make_unique<TInterpretator>();
    engine.Globals.SetSorted(true);
    FillConstants(engine.Constants);
    AddFunctionLibrary(std::make_unique<TfrStdFunctionLibrary>());
    AddObjectClass(TfrAddInObjectInfo{"TfrCheckBoxView", [] { return std::make_unique<TfrCheckBoxView>(); },
                                      LoadReportString(kResCheckBoxHint)});
    AddObjectClass(TfrAddInObjectInfo{"TfrNonVisualControl", [] { return std::make_unique<TfrNonVisualControl>(); }, ""});
    InitializeReportPrinter();
}

void FinalizeReportEngine()
{
    // The printer is shut down while the engine still exists, mirroring its start as the last step
    // of initialization. A later InitializeReportEngine finds the holder empty and builds a new
    // engine.
    FinalizeReportPrinter();
    EngineHolder().reset();
}

void AddObjectClass(TfrAddInObjectInfo info)
{
    auto& addIns = Engine().AddIns;
    // The limit is tested first, so once 32 classes are there nothing more is added, whatever its
    // name.
    if (addIns.size() >= kMaxAddIns)
        return;
    for (const TfrAddInObjectInfo& entry : addIns)
        if (entry.ClassName == info.ClassName)
            return;
    addIns.push_back(std::move(info));
}

// Takes ownership in either case: a library that is refused is destroyed on return, so the caller
// must not keep a raw pointer to it.
void AddFunctionLibrary(std::unique_ptr<TfrFunctionLibrary> library)
{
    auto& libraries = Engine().Libraries;
    if (libraries.size() >= kMaxFunctionLibraries)
        return;
    for (const auto& installed : libraries)
        if (installed->ClassName() == library->ClassName())
            return;
    libraries.push_back(std::move(library));
}

void RemoveFunctionLibrary(std::string_view className)
{
    // Erasing the entry also destroys the library, and a name that is not installed changes
    // nothing.
    std::erase_if(Engine().Libraries, [&](const auto& library) { return library->ClassName() == className; });
}

void ComposeCalculationError(const AnsiString& message)
{
    ReportEngine& engine = Engine();
    // The first failure is the one to tell: a build unwinding from it may fail again on the way
    // (a page that can no longer fit what was being shown).
    if (engine.ErrorFlag)
        return;
    // While the flag stays set, later failures leave both the text and the reports untouched.
    engine.ErrorFlag = true;
    // The text is built in order: the error heading, the current object's memo lines, a blank
    // line, the report label with its name, the object label with its name, and last the message.
    // Names and memo lines are left out when there is no current report or object, but the labels
    // remain.
    AnsiString text = LoadReportString(kResCalcError);
    if (engine.CurrentObject != nullptr)
        for (Integer i = 0; i < engine.CurrentObject->Memo.Count(); ++i)
            text += "\r\n" + engine.CurrentObject->Memo[i];
    text += "\r\n\r\n" + LoadReportString(kResReportLabel) + " ";
    if (engine.CurrentReport != nullptr)
        text += engine.CurrentReport->Name();
    text += "\r\n" + LoadReportString(kResObjectLabel) + " ";
    if (engine.CurrentObject != nullptr)
        text += engine.CurrentObject->Name;
    text += "\r\n" + message;
    engine.ErrorText = text;
    // The master is marked rather than the running sub-report, since IsReportTerminated looks at
    // the master first and would miss a mark on the sub-report.
    TfrReport* master = engine.MasterReport != nullptr ? engine.MasterReport : engine.CurrentReport;
    if (master != nullptr)
        master->Terminated = true;
}
