/*
 * Answers function calls made in report expressions, from text and date helpers to band
 * aggregates. OnFunction turns a name into an index in FList, and DoFunction switches on it. Text,
 * date and number functions evaluate their argument texts through the engine's parser, while
 * aggregates pass theirs on unevaluated. An aggregate works in two passes joined by the bands'
 * AggregateSource links: while the engine is collecting it registers an accumulator in the source
 * band, and later it reads the total back under a matching key.
 */
#include "report/report_functions.h"

#include "platform/forms/input_box.h"
#include "platform/forms/message_box.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/mask_text.h"
#include "platform/rtl/string_routines.h"
#include "report/report_band.h"
#include "report/report_engine.h"
#include "report/report_page.h"

namespace
{
// The values are positions in kStdNames, so both lists must keep the same order: SUM is entry 17
// in each, counted from 0.
enum StdFunction
{
    fnAvg, fnCount, fnDayOf, fnFormatDateTime, fnFormatFloat, fnFormatText, fnInput, fnLength,
    fnLowerCase, fnMax, fnMaxNum, fnMessageBox, fnMin, fnMinNum, fnMonthOf, fnNameCase, fnPos,
    fnSum, fnTrim, fnUpperCase, fnYearOf
};
constexpr const char* kStdNames[] = {
    "AVG", "COUNT", "DAYOF", "FORMATDATETIME", "FORMATFLOAT", "FORMATTEXT", "INPUT", "LENGTH",
    "LOWERCASE", "MAX", "MAXNUM", "MESSAGEBOX", "MIN", "MINNUM", "MONTHOF", "NAMECASE", "POS",
    "SUM", "TRIM", "UPPERCASE", "YEAROF"};

Variant Evaluate(const Variant& argument)
{
    return Engine().Parser.Calc(argument.AsString());
}

// The data band type that the aggregates of a band of this type sum over.
TfrBandType AccumulatingType(TfrBandType type)
{
    switch (type) {
    case btReportSummary: case btPageFooter: case btMasterFooter: case btGroupFooter: return btMasterData;
    case btDetailFooter: return btDetailData;
    case btSubDetailFooter: return btSubDetailData;
    case btCrossFooter: return btCrossData;
    default: return btNone;
    }
}

// Both passes must build the key from the same parts. The separator byte after each part keeps
// neighbouring texts from running together.
AnsiString AggregateKeyOf(const AnsiString& bandName, char code, const AnsiString& expression,
                          const AnsiString& flags)
{
    AnsiString key = bandName;
    for (const AnsiString& part : {AnsiString(1, code), expression, flags}) {
        key += '\x01';
        key += part;
    }
    key += '\x01';
    return key;
}

// Any part other than 0 or 1 gives the year.
Integer DatePart(const Variant& value, int part)
{
    Word year = 0, month = 0, day = 0;
    DecodeDate(value.AsDateTime(), year, month, day);
    return part == 0 ? day : part == 1 ? month : year;
}
}

// The lookup ignores the case of the name. On false, val is untouched.
bool TfrFunctionLibrary::OnFunction(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3,
                                    Variant& val)
{
    const Integer index = FList.IndexOf(UpperCase(name));
    if (index < 0)
        return false;
    DoFunction(index, p1, p2, p3, val);
    return true;
}

TfrStdFunctionLibrary::TfrStdFunctionLibrary()
{
    for (const char* name : kStdNames)
        FList.Add(name);
}

void TfrStdFunctionLibrary::Aggregate(char code, const AnsiString& expression, const AnsiString& bandText,
                                      const AnsiString& flags, Variant& val)
{
    ReportEngine& engine = Engine();
    TfrBand* current = engine.CurrentBand;
    // The early returns below leave this 0 as the result, and so does the collecting pass, which
    // just sets up accumulators.
    val = Variant(0);
    if (current == nullptr)
        return;
    if (engine.Collecting) {
        TfrBand* source = engine.AggregateSource;
        if (source == nullptr)
            return;
        AnsiString band = Trim(bandText);
        // Without a band name the types must pair up, as a master footer does with a master data
        // band. A given name must match the source's, in upper or lower case.
        if (band.empty()) {
            if (AccumulatingType(current->Typ) != source->Typ)
                return;
            band = source->Name;
        }
        if (UpperCase(band) != UpperCase(source->Name))
            return;
        AnsiString key = AggregateKeyOf(current->Name, code, expression, flags);
        // A row of cross cells keeps a template that each cross column copies.
        if (current->HasCrossCells && current->Typ != btCrossFooter)
            key = "0\x01" + key;
        const bool isMax = code == kAggregateMax;
        // MIN and MAX start from one constant with opposite signs, the others from zero. The link
        // set afterwards is what the reading pass follows to find the total.
        source->SetAggregate(key, code == kAggregateMin ? Variant(kMinAggregateStart)
                                  : isMax              ? Variant(-kMinAggregateStart)
                                                       : Variant(0));
        current->AggregateSource = source;
        return;
    }
    // A cell of a cross data column shows the entry of its column in the row's accumulating band.
    if (current->Typ == btCrossData) {
        // Two links lead to the total: the cross band points to the row's band, and that one to
        // the band that accumulates. Column 3 reads the key that starts with 3, while the
        // collecting pass stored its template under 0.
        TfrBand* row = current->AggregateSource;
        if (row != nullptr && row->AggregateSource != nullptr && engine.CurrentPage != nullptr)
            val = row->AggregateSource->GetAggregate(IntToStr(engine.CurrentPage->ColumnPos) + "\x01" +
                                                     AggregateKeyOf(row->Name, code, expression, flags));
        return;
    }
    if (current->AggregateSource != nullptr)
        val = current->AggregateSource->GetAggregate(AggregateKeyOf(current->Name, code, expression, flags));
}

void TfrStdFunctionLibrary::DoFunction(Integer index, const Variant& p1, const Variant& p2, const Variant& p3,
                                       Variant& val)
{
    val = Variant("0");
    switch (StdFunction(index)) {
    case fnSum: Aggregate(kAggregateSum, p1.AsString(), p2.AsString(), p3.AsString(), val); break;
    case fnAvg: Aggregate(kAggregateAvg, p1.AsString(), p2.AsString(), p3.AsString(), val); break;
    case fnMin: Aggregate(kAggregateMin, p1.AsString(), p2.AsString(), p3.AsString(), val); break;
    case fnMax: Aggregate(kAggregateMax, p1.AsString(), p2.AsString(), p3.AsString(), val); break;
    // COUNT takes no expression, so its band name and flags come one argument earlier than in the
    // other aggregates.
    case fnCount: Aggregate(kAggregateCount, AnsiString(), p1.AsString(), p2.AsString(), val); break;
    case fnDayOf: val = Variant(DatePart(Evaluate(p1), 0)); break;
    case fnMonthOf: val = Variant(DatePart(Evaluate(p1), 1)); break;
    case fnYearOf: val = Variant(DatePart(Evaluate(p1), 2)); break;
    // The second argument is evaluated before the first, here and in several cases below. The
    // order shows when arguments themselves call INPUT or MESSAGEBOX, since it decides which
    // dialog opens first.
    case fnFormatDateTime: {
        const Variant date = Evaluate(p2);
        val = Variant(FormatDateTime(Evaluate(p1).AsString(), date.AsDateTime()));
        break;
    }
    case fnFormatFloat: {
        const Variant number = Evaluate(p2);
        val = Variant(FormatFloat(Evaluate(p1).AsString(), number.AsExtended()));
        break;
    }
    case fnFormatText: {
        const Variant text = Evaluate(p2);
        // The added mask fields say that the text comes without the mask's literals and that a
        // space stands for missing characters.
        val = Variant(FormatMaskText(Evaluate(p1).AsString() + ";0; ", text.AsString()));
        break;
    }
    case fnInput: {
        const AnsiString defaultValue = Evaluate(p2).AsString();
        val = Variant(InputBox(AnsiString(), Evaluate(p1).AsString(), defaultValue));
        break;
    }
    case fnLength: val = Variant(Integer(Evaluate(p1).AsString().size())); break;
    case fnLowerCase: val = Variant(AnsiLowerCase(Evaluate(p1).AsString())); break;
    case fnUpperCase: val = Variant(AnsiUpperCase(Evaluate(p1).AsString())); break;
    case fnNameCase: {
        AnsiString text = AnsiLowerCase(Evaluate(p1).AsString());
        // Taking the text from its second character would throw on an empty one. Just the first
        // character is raised: hELLO wORLD becomes Hello world.
        if (!text.empty())
            text = AnsiUpperCase(text.substr(0, 1)) + text.substr(1);
        val = Variant(text);
        break;
    }
    case fnTrim: val = Variant(Trim(Evaluate(p1).AsString())); break;
    case fnPos: {
        const AnsiString text = Evaluate(p2).AsString();
        val = Variant(Integer(Pos(Evaluate(p1).AsString(), text)));
        break;
    }
    case fnMaxNum: {
        const Variant a = Evaluate(p1);
        const Variant b = Evaluate(p2);
        val = a > b ? a : b;
        break;
    }
    case fnMinNum: {
        const Variant a = Evaluate(p1);
        const Variant b = Evaluate(p2);
        val = a < b ? a : b;
        break;
    }
    case fnMessageBox: {
        const Integer flags = Evaluate(p3).AsInteger();
        const AnsiString caption = Evaluate(p2).AsString();
        const AnsiString text = Evaluate(p1).AsString();
        val = Variant(Integer(MessageBox(nullptr, text.c_str(), caption.c_str(), UINT(flags))));
        break;
    }
    }
}
