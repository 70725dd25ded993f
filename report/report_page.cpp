/*
 * Keeps the settings of a report or dialog page, turns paper and margins into printable edges, and
 * loads, saves and exposes those settings by name. ChangePaper is where paper settings become
 * Geometry, from which the printable edges are worked out; the constructor and LoadFromStream both
 * end in it. The engine supplies shared state: the draw mode changes what some getters answer, and
 * the current version decides how a stored page is read. TfrPages owns the pages, and a page that
 * is destroyed withdraws itself as the engine's current page.
 */
#include "report/report_page.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/numbers.h"
#include "report/report_band.h"
#include "report/report_engine.h"
#include "report/report_printer.h"
#include "report/report_stream.h"

TfrPage::TfrPage()
{
    // ChangePaper takes the size as an argument and stores it again; zero width and height and bin
    // -1 ask for no particular dimensions and the default bin.
    Paper.Size = Engine().DefaultPaperSize;
    ChangePaper(Paper.Size, 0, 0, -1, 0);
}

TfrPage::~TfrPage()
{
    // Clears the engine's pointer only if it refers to this page, so it neither dangles nor loses
    // another page.
    if (Engine().CurrentPage == this)
        Engine().CurrentPage = nullptr;
}

// Paper must be filled in completely before ApplyPrinterPaper runs, since Geometry is worked out
// from it. SetProperty writes Paper alone, so Geometry keeps its earlier values until this is
// called. A bin of -1 stands for the default one.
void TfrPage::ChangePaper(Integer size, Integer width, Integer height, Integer bin, Byte orientation)
{
    Paper.Size = size;
    Paper.Width = width;
    Paper.Height = height;
    Paper.Orientation = orientation;
    Paper.Bin = bin == -1 ? kDefaultBin : bin;
    Geometry = ApplyPrinterPaper(Paper);
}

Integer TfrPage::PrintableLeft() const
{
    if (!UseMargins)
        return 0;
    // A margin of 0 means "not set" and falls back to the printer's own unprintable offset, so it
    // does not place the edge at the paper's rim; turning UseMargins off does that.
    return Margins[0] != 0 ? Margins[0] : Geometry.OffsetX;
}

Integer TfrPage::PrintableTop() const
{
    if (!UseMargins)
        return 0;
    return Margins[1] != 0 ? Margins[1] : Geometry.OffsetY;
}

Integer TfrPage::PrintableRight() const
{
    if (!UseMargins)
        return Geometry.PaperWidth;
    // Answers a coordinate, not a margin width: on paper 794 wide a margin of 36 gives 758, while
    // margin 0 with offset 20 and printable width 750 gives 770.
    return Margins[2] != 0 ? Geometry.PaperWidth - Margins[2] : Geometry.OffsetX + Geometry.PrintableWidth;
}

Integer TfrPage::PrintableBottom() const
{
    Integer bottom = Geometry.PaperHeight;
    if (UseMargins)
        bottom = Margins[3] != 0 ? Geometry.PaperHeight - Margins[3] : Geometry.OffsetY + Geometry.PrintableHeight;
    // In print mode a real page footer takes its height off the bottom, whether margins are used
    // or not, so other content ends above it. With a bottom at 1000 and a footer 40 high the
    // answer is 960.
    TfrBand* footer = Band(btPageFooter);
    if (Engine().DrawMode == kPrintMode && footer != nullptr && footer->IsReal())
        bottom -= footer->Height;
    return bottom;
}

// Names compare without regard to case and the first match wins. The view stays owned by Objects;
// nullptr means no match.
TfrView* TfrPage::FindObject(std::string_view name) const
{
    for (const auto& view : Objects)
        if (AnsiCompareText(view->Name, name) == 0)
            return view.get();
    return nullptr;
}

// Maps a band type to the data band of its level, with titles, page bands and groups counted to
// the master level. A data type maps to itself, and a type not listed gives nullptr.
TfrBand* TfrPage::DataBandFor(TfrBandType type) const
{
    switch (type) {
    case btReportTitle: case btReportSummary: case btPageHeader: case btPageFooter: case btMasterHeader:
    case btMasterData: case btMasterFooter: case btGroupHeader: case btGroupFooter:
        return Band(btMasterData);
    case btDetailData: case btDetailFooter: return Band(btDetailData);
    case btSubDetailData: case btSubDetailFooter: return Band(btSubDetailData);
    case btCrossData: case btCrossFooter: return Band(btCrossData);
    default: return nullptr;
    }
}

// --- properties ------------------------------------------------------------------------------

void TfrPage::ListProperties(std::vector<TfrPropRec>& list)
{
    list.clear();
    auto add = [&](std::string_view name, Word kind) { list.push_back(TfrPropRec{AnsiString(name), kind, {}, {}}); };
    // In the enum records the two lists run in parallel: the value at a position is what the name
    // at that position stores. They need not count up from 0, as BorderStyle's 3 and 2 show.
    list.push_back(TfrPropRec{"Type", frdtEnum, {"ptReport", "ptDialog"}, {0, 1}});
    add("Visible", frdtBoolean);
    // The list depends on the current PageType, so it has to be fetched again after "Type"
    // changes. Dialog pages stop here and get none of the paper properties.
    if (PageType == ptDialog) {
        list.push_back(TfrPropRec{"BorderStyle", frdtEnum, {"bsDialog", "bsSizeable"}, {3, 2}});
        add("Caption", frdtString);
        add("Color", frdtColor);
        for (const char* n : {"Left", "Top", "Width", "Height"})
            add(n, frdtSize);
        list.push_back(TfrPropRec{"Position", frdtEnum, {"poDesigned", "poScreenCenter"}, {0, 4}});
        add("OnActivate", frdtHasEditor);
        return;
    }
    add("Size", frdtEnum);
    for (const char* n : {"Width", "Height", "LeftMargin", "TopMargin", "RightMargin", "BottomMargin"})
        add(n, frdtSize);
    list.push_back(TfrPropRec{"Orientation", frdtEnum, {"poPortrait", "poLandscape"}, {0, 1}});
    for (const char* n : {"PrintToPrevPage", "StretchToPrintable"})
        add(n, frdtBoolean);
    add("Columns", frdtInteger);
    add("ColumnGap", frdtSize);
    add("OnBeforePrint", frdtHasEditor);
}

// Names match in any case and unknown ones are ignored. Width and Height go to the dialog or to
// the paper depending on PageType, so a caller setting several properties must set Type before
// them.
void TfrPage::SetProperty(const AnsiString& name, const Variant& value)
{
    const AnsiString n = UpperCase(name);
    const bool dialog = PageType == ptDialog;
    if (n == "LEFT") DialogLeft = value.AsInteger();
    else if (n == "TOP") DialogTop = value.AsInteger();
    else if (n == "WIDTH") {
        // Paper dimensions are stored in a finer unit, 50 to every 18 given: 756 becomes 756 * 50
        // / 18 = 2100. AsExtended keeps the division from truncating before Round.
        if (dialog) DialogWidth = value.AsInteger();
        else Paper.Width = Integer(Round(value.AsExtended() * 10 * 5 / 18));
    } else if (n == "HEIGHT") {
        if (dialog) DialogHeight = value.AsInteger();
        else Paper.Height = Integer(Round(value.AsExtended() * 10 * 5 / 18));
    } else if (n == "TYPE") PageType = Byte(value.AsInteger());
    else if (n == "BORDERSTYLE") BorderStyle = Byte(value.AsInteger());
    else if (n == "CAPTION") Caption = value.AsString();
    else if (n == "NAME") Name = value.AsString();
    else if (n == "COLOR") Color = value.AsInteger();
    else if (n == "POSITION") Position = Byte(value.AsInteger());
    else if (n == "SIZE") Paper.Size = value.AsInteger();
    else if (n == "LEFTMARGIN") Margins[0] = value.AsInteger();
    else if (n == "TOPMARGIN") Margins[1] = value.AsInteger();
    else if (n == "RIGHTMARGIN") Margins[2] = value.AsInteger();
    else if (n == "BOTTOMMARGIN") Margins[3] = value.AsInteger();
    else if (n == "ORIENTATION") Paper.Orientation = Byte(value.AsInteger());
    else if (n == "PRINTTOPREVPAGE") PrintToPrevPage = value.AsBoolean();
    else if (n == "STRETCHTOPRINTABLE") UseMargins = !value.AsBoolean();
    else if (n == "COLUMNS") Columns = value.AsInteger();
    else if (n == "COLUMNGAP") ColumnGap = value.AsInteger();
    else if (n == "VISIBLE") Visible = value.AsBoolean();
}

// Mirrors SetProperty, except that margins read differently in print mode; an unknown name gives
// Null.
Variant TfrPage::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    const bool dialog = PageType == ptDialog;
    const bool print = Engine().DrawMode == kPrintMode;
    if (n == "LEFT") return Variant(DialogLeft);
    if (n == "TOP") return Variant(DialogTop);
    // The inverse of the conversion in SetProperty: 2100 / 10.0 * 18 / 5 = 756.
    if (n == "WIDTH") return dialog ? Variant(DialogWidth) : Variant(Integer(Round(Paper.Width / 10.0 * 18 / 5)));
    if (n == "HEIGHT") return dialog ? Variant(DialogHeight) : Variant(Integer(Round(Paper.Height / 10.0 * 18 / 5)));
    if (n == "TYPE") return Variant(Integer(PageType));
    if (n == "BORDERSTYLE") return Variant(Integer(BorderStyle));
    if (n == "CAPTION") return Variant(Caption);
    if (n == "NAME") return Variant(Name);
    if (n == "COLOR") return Variant(Color);
    if (n == "POSITION") return Variant(Integer(Position));
    if (n == "SIZE") return Variant(Paper.Size);
    // While printing, the four margin names answer the edges of the printable area, so RightMargin
    // and BottomMargin are coordinates from the left and top. Otherwise they give the stored
    // margins, where 0 means not set.
    if (n == "LEFTMARGIN") return Variant(print ? PrintableLeft() : Margins[0]);
    if (n == "TOPMARGIN") return Variant(print ? PrintableTop() : Margins[1]);
    if (n == "RIGHTMARGIN") return Variant(print ? PrintableRight() : Margins[2]);
    if (n == "BOTTOMMARGIN") return Variant(print ? PrintableBottom() : Margins[3]);
    if (n == "ORIENTATION") return Variant(Integer(Paper.Orientation));
    if (n == "PRINTTOPREVPAGE") return Variant(PrintToPrevPage);
    if (n == "STRETCHTOPRINTABLE") return Variant(!UseMargins);
    if (n == "COLUMNS") return Variant(Columns);
    if (n == "COLUMNGAP") return Variant(ColumnGap);
    if (n == "VISIBLE") return Variant(Visible);
    return Null();
}

// --- page record -----------------------------------------------------------------------------

void TfrPage::SaveToStream(ReportWriter& stream) const
{
    // Marks a record that ends with script lines; the loader tells it from a paper size, which
    // would otherwise stand in this place.
    stream.WriteI32(-1);
    stream.WriteI32(Paper.Size);
    stream.WriteI32(Paper.Width);
    stream.WriteI32(Paper.Height);
    for (Integer margin : Margins)
        stream.WriteI32(margin);
    stream.WriteU8(Paper.Orientation);
    stream.WriteI32(Paper.Bin);
    stream.WriteI16(PrintToPrevPage ? 1 : 0);
    stream.WriteI16(UseMargins ? 1 : 0);
    stream.WriteI32(Columns);
    stream.WriteI32(ColumnGap);
    stream.WriteU8(PageType);
    stream.WriteCountedString(Name);
    stream.WriteU8(BorderStyle);
    stream.WriteCountedString(Caption);
    stream.WriteI32(Color);
    stream.WriteI32(DialogLeft);
    stream.WriteI32(DialogTop);
    stream.WriteI32(DialogWidth);
    stream.WriteI32(DialogHeight);
    stream.WriteU8(Position);
    stream.WriteCountedLines(Script);
}

// Engine().CurrentVersion must be set before the call, because the layout depends on it. For
// versions other than 24 the dialog settings and the name are not in the record and keep their
// present values.
void TfrPage::LoadFromStream(ReportReader& stream)
{
    const Byte version = Engine().CurrentVersion;
    // Cleared first so that a record without script lines leaves no script from before.
    Script.Clear();
    const std::int32_t lead = stream.ReadI32();
    const bool hasLead = lead == -1;
    // With the marker the size is the next value; without it the value already read is the size,
    // so a lead of 9 means size 9.
    const Integer size = hasLead ? stream.ReadI32() : lead;
    const Integer width = stream.ReadCoordinate();
    const Integer height = stream.ReadCoordinate();
    for (Integer& margin : Margins)
        margin = stream.ReadCoordinate();
    const Byte orientation = stream.ReadU8();
    // Up to version 22 six more bytes follow the orientation; they must be passed over or every
    // later field would be read from the wrong place.
    if (version <= 22)
        stream.Skip(6);
    const Integer bin = version == 24 ? stream.ReadI32() : -1;
    PrintToPrevPage = stream.ReadI16() != 0;
    UseMargins = stream.ReadI16() != 0;
    Columns = stream.ReadCoordinate();
    ColumnGap = stream.ReadCoordinate();
    if (version == 24) {
        PageType = stream.ReadU8();
        Name = stream.ReadCountedString();
        const Byte border = stream.ReadU8();
        // Stored 0 and 1 are translated to 3 and 2, the values ListProperties uses. The 3 and 2
        // that SaveToStream writes pass through unchanged, so both forms load alike.
        BorderStyle = border == 0 ? 3 : border == 1 ? 2 : border;
        Caption = stream.ReadCountedString();
        Color = stream.ReadI32();
        DialogLeft = stream.ReadCoordinate();
        DialogTop = stream.ReadCoordinate();
        DialogWidth = stream.ReadCoordinate();
        DialogHeight = stream.ReadCoordinate();
        // Any nonzero value becomes 4, the screen-centred position, which also keeps a saved 4 as
        // it is.
        Position = stream.ReadU8() != 0 ? 4 : 0;
        if (hasLead)
            stream.ReadCountedLines(Script);
    }
    // Comes last, when all paper values are known, and sets Paper and Geometry together.
    ChangePaper(size, width, height, bin, orientation);
}

// --- pages -----------------------------------------------------------------------------------

TfrPage& TfrPages::Add()
{
    FPages.push_back(std::make_unique<TfrPage>());
    return *FPages.back();
}

// An index out of range is ignored. Erasing destroys the page, so references to it end here, and
// the pages after it move down by one.
void TfrPages::Delete(Integer index)
{
    if (index >= 0 && index < Count())
        FPages.erase(FPages.begin() + index);
}

void TfrPages::AlignObjects()
{
    for (const auto& page : FPages) {
        // Set before drawing so that views drawn now find their own page as the current one. It is
        // not restored: afterwards the last page is current.
        Engine().CurrentPage = page.get();
        for (const auto& view : page->Objects)
            if (view->BandAlign != baNone && view->Typ != gtBand)
                view->Draw(Engine().ScratchCanvas());
    }
}
