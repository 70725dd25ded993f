// The report procedures that scripts call: STOPREPORT, NEWPAGE, NEWCOLUMN, SHOWBAND, INC, DEC,
// SETARRAY, GETARRAY, and a method of an object written as object name, full stop, method name.
#include "report/report.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/string_routines.h"
#include "report/report_band.h"
#include "report/report_engine.h"
#include "report/report_page.h"
#include "report/report_script.h"
#include "report/report_view.h"

namespace
{
// Array elements are ordinary global variables, one for each index, so an array needs no declared
// size. Element 3 of Sales is Arr_Sales_3, and the text "3" names the same element as the number
// 3.
AnsiString ArrayVariableName(const AnsiString& array, const Variant& index)
{
    const AnsiString key = index.Type() == varString ? index.AsString() : AnsiString(std::to_string(index.AsInteger()));
    return "Arr_" + array + "_" + key;
}

// Reads the value through the parser under the upper-case name and writes the sum through the
// interpreter under the name as given; DEC comes here with a step of -1.
void StepVariable(const AnsiString& name, const Variant& step)
{
    ReportEngine& engine = Engine();
    Variant value;
    engine.Parser.OnGetValue(UpperCase(name), value);
    engine.Interpreter->SetValue(name, value + step);
}
}

// Answers whether the name was handled. The names are compared in upper case, so the caller has to
// pass them that way. Only GETARRAY and object methods write val.
bool TfrReport::TryReportProcedure(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                                   Variant& val)
{
    ReportEngine& engine = Engine();
    TfrBand* band = engine.CurrentBand;
    if (name == "STOPREPORT") {
        Terminated = true;
    } else if (name == "NEWPAGE") {
        // Requests are counted, so two calls ask for two pages. Without a current band the call is
        // accepted and does nothing.
        if (band != nullptr)
            ++band->NewPageRequests;
    } else if (name == "NEWCOLUMN") {
        if (band != nullptr)
            ++band->NewColumnRequests;
    } else if (name == "SHOWBAND") {
        if (engine.CurrentPage != nullptr)
            engine.CurrentPage->ShowBandByName(Trim(p1.AsString()));
    } else if (name == "INC" || name == "DEC") {
        StepVariable(Trim(p1.AsString()), Variant(name == "INC" ? 1 : -1));
    } else if (name == "SETARRAY" || name == "GETARRAY") {
        // The array's name is taken as written, while the index and the value are expressions and
        // are calculated first.
        const AnsiString array = Trim(p1.AsString());
        const Variant index = engine.Parser.Calc(p2.AsString());
        const bool set = name == "SETARRAY";
        const Variant value = set ? engine.Parser.Calc(p3.AsString()) : Null();
        // A full stop means an indexed property of an object instead of a global array.
        if (array.find('.') != AnsiString::npos) {
            const ResolvedProperty target = ResolveObjectProperty(array);
            if (target.Object != nullptr) {
                const Variant result = target.Object->CallMethod(set ? "SETINDEXPROPERTY" : "GETINDEXPROPERTY",
                                                                 Variant(UpperCase(target.Property)), index, value);
                if (!set)
                    val = result;
            }
        } else if (set) {
            engine.Globals.SetVariable(ArrayVariableName(array, index), value);
        } else {
            val = engine.Globals.GetVariable(ArrayVariableName(array, index));
        }
    } else if (name.find('.') != AnsiString::npos) {
        // Reached only after the built-in names; an unknown object answers false, like any other
        // unknown name.
        const ResolvedProperty target = ResolveObjectProperty(name);
        if (target.Object == nullptr)
            return false;
        val = target.Object->CallMethod(target.Property, p1, p2, p3);
    } else {
        return false;
    }
    return true;
}
