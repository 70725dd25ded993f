/*
 * Connects scripts to the report being built by resolving the names they read, call and assign.
 * Reads and calls go straight to the engine's current report, and without one the value stays as
 * it was. SetValue tries its targets in a fixed order and stops at the first that fits, so an
 * earlier kind of name hides a later one.
 */
#include "report/report_interpreter.h"

#include "platform/forms/custom_form.h"
#include "platform/rtl/char_case.h"
#include "report/report.h"
#include "report/report_band.h"
#include "report/report_dictionary.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_view.h"

void TInterpretator::GetValue(const AnsiString& name, Variant& value)
{
    if (TfrReport* report = Engine().CurrentReport)
        report->GetVariableValue(name, value);
}

void TInterpretator::DoFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                                Variant& value)
{
    if (TfrReport* report = Engine().CurrentReport)
        report->DoUserFunction(name, p1, p2, p3, value);
}

void TInterpretator::SetValue(const AnsiString& name, const Variant& value)
{
    ReportEngine& engine = Engine();
    TfrReport* report = engine.CurrentReport;
    const AnsiString upper = UpperCase(name);
    if (engine.Globals.IndexOf(name) >= 0) {
        engine.Globals.SetVariable(name, value);
        return;
    }
    if (report != nullptr && report->Dictionary().IsVariable(name)) {
        report->Dictionary().Variables.SetVariable(name, value);
        return;
    }
    // Outside a dialog page the name has no special meaning and falls through to the steps below;
    // on a dialog page without a form the value is dropped.
    if (upper == "MODALRESULT" && engine.CurrentPage != nullptr && engine.CurrentPage->PageType == ptDialog) {
        if (engine.CurrentPage->DialogForm)
            engine.CurrentPage->DialogForm->SetModalResult(value.AsInteger());
        return;
    }
    if (upper == "CURY" && engine.CurrentPage != nullptr) {
        // With a page or column request pending, the flag marks that the script has chosen the
        // position itself.
        if (TfrBand* band = engine.CurrentBand; band != nullptr &&
                                                (band->NewPageRequests > 0 || band->NewColumnRequests > 0))
            band->KeepPosition = true;
        engine.CurrentPage->CurY = value.AsInteger();
        return;
    }
    if (upper == "PROGRESS")
        return;  // the progress window is not part of this program's builds
    const ResolvedProperty target = ResolveObjectProperty(name);
    if (target.Object != nullptr && target.Object->FindProperty(target.Property) != nullptr) {
        target.Object->SetProperty(target.Property, value);
        return;
    }
    engine.Globals.SetVariable(name, value);
}
