/*
 * Gives a template's band object its named properties, dataset methods and stream format, and
 * creates report objects by kind code. A band object holds the settings as designed, while its
 * Parent, when set, is the run-time band. In print mode, position, size and visibility are read
 * from and written to that run-time band, so scripts change the band being built and not the
 * template. Other settings stay in the band object, and a few of them are also passed on to the
 * run-time band. Saving and loading must keep the same field order.
 */
#include "report/report_band_view.h"

#include "platform/classes/classes_errors.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/char_case.h"
#include "report/report_band.h"
#include "report/report_dataset.h"
#include "report/report_engine.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_picture.h"
#include "report/report_simple_views.h"
#include "report/report_strings.h"
#include "report/report_stream.h"

#include <algorithm>

namespace
{
struct BandFlagName
{
    std::string_view Name;
    Word Bit;
};
// Names are in upper case because they are compared with the UpperCase form of the requested name.
// Stretched, bit 0, has no entry, so reading it falls through to TfrView.
constexpr BandFlagName kBandFlags[] = {
    {"FORMNEWPAGE", flBandNewPageAfter}, {"PRINTIFSUBSETEMPTY", flBandPrintIfSubsetEmpty},
    {"BREAKED", flBandBreaked},          {"ONFIRSTPAGE", flBandOnFirstPage},
    {"ONLASTPAGE", flBandOnLastPage},    {"REPEATHEADER", flBandRepeatHeader},
    {"PRINTCHILDIFINVISIBLE", flBandPrintChildIfInvisible},
};

bool InPrintMode()
{
    return Engine().DrawMode == kPrintMode;
}

// Which band types list a property: a bit per type.
constexpr UInt64 Types(std::initializer_list<int> types)
{
    // Bit t stands for band type t, so Types({5, 8}) gives 0x20 | 0x100 = 0x120, which matches
    // master data and detail data.
    UInt64 mask = 0;
    for (int t : types)
        mask |= UInt64(1) << t;
    return mask;
}
}

AnsiString BandTypeName(TfrBandType type)
{
    // The captions must lie in enum order: btMasterData is 5, so its caption is the sixth string.
    // Reordering TfrBandType would shift them.
    return LoadReportString(kResFirstBandName + Integer(type));
}

TfrBandView::TfrBandView()
{
    Typ = gtBand;
    BaseName = "Band";
    // The same default as TfrBand::Flags, 0x30.
    Flags = flBandOnFirstPage | flBandOnLastPage;
    Format = 0;
    VersionMinor = 1;
}

void TfrBandView::ListProperties(std::vector<TfrPropRec>& list)
{
    TfrView::ListProperties(list);
    // The band's Memo is listed as its OnBeforePrint script, so the entry made by TfrView is
    // renamed rather than a second one added.
    for (TfrPropRec& rec : list)
        if (rec.Name == "Memo")
            rec.Name = "OnBeforePrint";
    // BandType() turns an out-of-range FrameTyp into btNone, 22, so the shift stays within the 64
    // bits.
    const UInt64 type = UInt64(1) << BandType();
    auto add = [&](UInt64 types, std::string_view name, Word kind) {
        if ((types & type) != 0)
            list.push_back(TfrPropRec{AnsiString(name), kind, {}, {}});
    };
    // Every bit set, so all & ~Types({3}) lists a property for each type but the page footer.
    const UInt64 all = ~UInt64(0);
    add(all & ~Types({3}), "ChildBand", frdtEnum);
    add(all & ~Types({3}), "PrintChildIfInvisible", frdtBoolean);
    add(Types({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 18, 21}), "Stretched", frdtBoolean);
    add(Types({0, 1, 5, 6, 8, 9, 11, 12, 16}), "FormNewPage", frdtBoolean);
    add(Types({5, 8}), "PrintIfSubsetEmpty", frdtBoolean);
    add(Types({0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 17, 21}), "Breaked", frdtBoolean);
    add(Types({2, 3}), "OnFirstPage", frdtBoolean);
    add(Types({3}), "OnLastPage", frdtBoolean);
    add(Types({4, 7, 10, 16, 18}), "RepeatHeader", frdtBoolean);
    add(Types({5, 8, 11, 19}), "DataSource", frdtHasEditor);
    add(Types({5, 8, 11}), "Columns", frdtInteger);
    add(Types({5, 8, 11}), "ColumnWidth", frdtSize);
    add(Types({5, 8, 11}), "ColumnGap", frdtSize);
    add(Types({16}), "Condition", frdtString);
    add(Types({16}), "Master", frdtEnum);
    add(all, "EOF", 0);
}

void TfrBandView::SetProperty(const AnsiString& name, const Variant& value)
{
    const AnsiString n = UpperCase(name);
    // Stays null outside print mode or without a run-time band; geometry and visibility then go to
    // TfrView as for other objects.
    TfrBand* band = InPrintMode() ? Parent : nullptr;
    if (band != nullptr && (n == "LEFT" || n == "TOP" || n == "WIDTH" || n == "HEIGHT" || n == "VISIBLE")) {
        if (n == "LEFT") band->Left = value.AsInteger();
        else if (n == "TOP") band->Top = value.AsInteger();
        else if (n == "WIDTH") band->Width = value.AsInteger();
        else if (n == "HEIGHT") band->Height = value.AsInteger();
        else band->Visible = value.AsBoolean();
        return;
    }
    // Handled before TfrView sees the name; the template's own text in FormatStr is left as it is.
    if (n == "DATASOURCE") {
        if (band != nullptr)
            band->SetDataSource(value.AsString());
        return;
    }
    TfrView::SetProperty(name, value);
    // Sets or clears one bit and keeps the rest: from the default 0x30, FormNewPage true gives
    // 0x32, and OnLastPage false gives 0x10.
    for (const BandFlagName& flag : kBandFlags)
        if (n == flag.Name)
            Flags = value.AsBoolean() ? (Flags | flag.Bit) : (Flags & ~flag.Bit);
    if (n == "CHILDBAND") {
        ChildBand = value.AsString();
        if (band != nullptr && Engine().CurrentPage != nullptr) {
            // The name is looked up on the current page. When it is not found or is not a band
            // object, the run-time band ends up with no child.
            auto* child = dynamic_cast<TfrBandView*>(Engine().CurrentPage->FindObject(ChildBand));
            band->Child = child != nullptr ? child->Parent : nullptr;
        }
    } else if (n == "MASTER") {
        Master = value.AsString();
    } else if (n == "CONDITION") {
        // FormatStr also serves as the data-source text. The run-time band keeps the condition in
        // postfix form, so it is converted again on each change.
        FormatStr = value.AsString();
        if (band != nullptr)
            band->GroupCondition = Engine().Parser.ToPostfix(FormatStr);
    } else if (n == "COLUMNS") {
        Columns = value.AsInteger();
    } else if (n == "COLUMNGAP") {
        ColumnGap = value.AsInteger();
    } else if (n == "COLUMNWIDTH") {
        ColumnWidth = value.AsInteger();
    } else if (n == "NEWCOLUMNAFTER") {
        NewColumnAfter = value.AsInteger();
    }
}

Variant TfrBandView::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    TfrBand* band = InPrintMode() ? Parent : nullptr;
    // Reads the same fields SetProperty writes in print mode, so a script gets back the value it
    // has set.
    if (band != nullptr) {
        if (n == "LEFT") return Variant(band->Left);
        if (n == "TOP") return Variant(band->Top);
        if (n == "WIDTH") return Variant(band->Width);
        if (n == "HEIGHT") return Variant(band->Height);
        if (n == "VISIBLE") return Variant(band->Visible);
    }
    for (const BandFlagName& flag : kBandFlags)
        if (n == flag.Name)
            return Variant((Flags & flag.Bit) != 0);
    if (n == "CHILDBAND") return Variant(ChildBand);
    if (n == "MASTER") return Variant(Master);
    if (n == "CONDITION") return Variant(FormatStr);
    if (n == "COLUMNS") return Variant(Columns);
    if (n == "COLUMNGAP") return Variant(ColumnGap);
    if (n == "COLUMNWIDTH") return Variant(ColumnWidth);
    if (n == "NEWCOLUMNAFTER") return Variant(NewColumnAfter);
    // False when there is no run-time band or dataset, and so also outside print mode.
    if (n == "EOF") return Variant(band != nullptr && band->DataSet != nullptr && band->DataSet->Eof());
    return TfrView::GetProperty(name);
}

Variant TfrBandView::CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3)
{
    Variant result = TfrView::CallMethod(name, p1, p2, p3);
    const AnsiString n = UpperCase(name);
    // Depends only on Parent and not on the draw mode, unlike the property access above.
    TfrDataset* dataset = Parent != nullptr ? Parent->DataSet : nullptr;
    if (dataset == nullptr)
        return result;
    if (n == "NEXT")
        dataset->Next();
    else if (n == "PRIOR")
        dataset->Prior();
    else if (n == "FIRST")
        dataset->First();
    // Moving the dataset does not alter the result, which is still the one TfrView returned.
    return result;
}

void TfrBandView::Draw(TCanvas* canvas)
{
    // Band objects print nothing; a designer would draw their outline.
    PrepareDraw(canvas);
}

void TfrBandView::SaveToStream(ReportWriter& stream)
{
    // The base fields come first, then these in the order LoadFromStream reads them; a new field
    // has to be added on both sides.
    TfrView::SaveToStream(stream);
    stream.WriteCountedString(ChildBand);
    stream.WriteI32(Columns);
    stream.WriteI32(ColumnWidth);
    stream.WriteI32(ColumnGap);
    stream.WriteI32(NewColumnAfter);
    stream.WriteCountedString(Master);
}

void TfrBandView::LoadFromStream(ReportReader& stream)
{
    TfrView::LoadFromStream(stream);
    // Streams up to version 23 end with the base fields here, so the band settings keep the values
    // they had.
    if (Engine().CurrentVersion <= 23)
        return;
    ChildBand = stream.ReadCountedString();
    Columns = stream.ReadCoordinate();
    ColumnWidth = stream.ReadCoordinate();
    ColumnGap = stream.ReadCoordinate();
    NewColumnAfter = stream.ReadCoordinate();
    // Master is read only for object versions above 20: major 2 and minor 1 give 21 and read it, 2
    // and 0 give 20 and skip it.
    if (VersionMajor * 10 + VersionMinor > 20)
        Master = stream.ReadCountedString();
}

// The caller owns the new object. An unknown kind gives null, while an add-in whose class is not
// registered throws, so callers have two failures to handle.
std::unique_ptr<TfrView> MakeReportObject(Byte kind, std::string_view className)
{
    switch (kind) {
    case gtMemo: return std::make_unique<TfrMemoView>();
    case gtPicture: return std::make_unique<TfrPictureView>();
    case gtBand: return std::make_unique<TfrBandView>();
    case gtSubReport: return std::make_unique<TfrSubReportView>();
    case gtLine: return std::make_unique<TfrLineView>();
    case gtAddIn: break;
    default: return nullptr;
    }
    ReportEngine& engine = Engine();
    for (const TfrAddInObjectInfo& info : engine.AddIns) {
        if (info.ClassName == className) {
            std::unique_ptr<TfrView> view = info.Create();
            // Set after creation, so the object counts as an add-in whatever Typ its constructor
            // chose.
            view->Typ = gtAddIn;
            return view;
        }
    }
    // The engine's error is set before the throw, so it remains after the exception is caught. The
    // class name is appended to earlier error text, and the exception carries the whole text.
    engine.ErrorFlag = true;
    engine.ErrorText += AnsiString(className) + "\r\n";
    throw EClassNotFound(engine.ErrorText);
}
