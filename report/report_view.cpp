/*
 * Gives report objects their properties by name and carries views through drawing, printing and
 * storage. For drawing, PrepareDraw notes the canvas, ScaleGeometry turns the geometry into
 * pixels, DrawBackground and DrawFrame paint with it, and RestoreGeometry puts the report
 * coordinates back. For printing, BeginPrint readies the text, runs the script and aligns the
 * view, SaveToStream writes the record, and EndPrint restores the tag. The steps share the
 * engine's state, such as the current object, band, page and draw mode, so that state must be set
 * before they run.
 */
#include "report/report_view.h"

#include "platform/classes/classes_errors.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_routines.h"
#include "report/report.h"
#include "report/report_band.h"
#include "report/report_engine.h"
#include "report/report_round.h"
#include "report/report_page.h"
#include "report/report_script.h"
#include "report/report_stream.h"
#include "report/report_strings.h"

#include <cmath>
#include <limits>

namespace
{
constexpr Integer kMaxUniqueNameNumber = 10000;
// Widths are stored in thousandths, and 2,000,000 times 1000 still fits in a signed 32-bit number,
// whose limit is 2,147,483,647.
constexpr float kMaxStoredFrameWidth = 2'000'000.0f;

TfrPropRec Prop(std::string_view name, Word kind)
{
    return TfrPropRec{AnsiString(name), kind, {}, {}};
}

// Numbers the names from 0 in the order given, so for FrameStyle psSolid is 0 and psDash is 1.
// That order must match the numbers the property holds; a new name put in the middle would shift
// those after it.
TfrPropRec EnumProp(std::string_view name, std::initializer_list<const char*> names)
{
    TfrPropRec rec{AnsiString(name), frdtEnum, {}, {}};
    Integer value = 0;
    for (const char* n : names) {
        rec.EnumNames.emplace_back(n);
        rec.EnumValues.push_back(value++);
    }
    return rec;
}

bool IsBandOrSubReport(const TfrView& view)
{
    return view.Typ == gtBand || view.Typ == gtSubReport;
}
}

// --- TfrObject -------------------------------------------------------------------------------

void TfrObject::SetProperty(const AnsiString&, const Variant&) {}

Variant TfrObject::GetProperty(const AnsiString&)
{
    return Null();
}

Variant TfrObject::CallMethod(const AnsiString&, const Variant&, const Variant&, const Variant&)
{
    return Null();
}

// The list is built at the first call and kept in FProps, and the pointer returned points into it,
// so it holds good until that list is changed. Names match without regard to case.
const TfrPropRec* TfrObject::FindProperty(std::string_view name)
{
    if (FProps.empty())
        ListProperties(FProps);
    for (const TfrPropRec& rec : FProps)
        if (UpperCase(rec.Name) == UpperCase(name))
            return &rec;
    return nullptr;
}

// --- TfrView: properties ---------------------------------------------------------------------

TfrView::TfrView()
{
    ID = Engine().ObjectIdCounter++;
    // The low byte carries the decimal separator: a point, 0x2E, gives 0x22E.
    Format = 0x200 + Byte(FormatSettings().DecimalSeparator);
}

// The engine keeps plain pointers to views, so a dying view takes itself out of both places;
// otherwise they would point at freed memory.
TfrView::~TfrView()
{
    ReportEngine& engine = Engine();
    if (engine.CurrentObject == this)
        engine.CurrentObject = nullptr;
    std::erase(engine.NotifyList, this);
}

// Bands and subreports get the short list, without frame, fill, tag or alignment. The list is what
// FindProperty searches, and it is narrower than what SetProperty accepts: GapX, GapY, Stretched
// and DataField can be set but are not listed.
void TfrView::ListProperties(std::vector<TfrPropRec>& list)
{
    list.clear();
    list.push_back(Prop("Name", frdtString | frdtOneObject));
    for (const char* n : {"Left", "Top", "Width", "Height"})
        list.push_back(Prop(n, frdtSize));
    list.push_back(Prop("Flags", 0));
    if (!IsBandOrSubReport(*this)) {
        list.push_back(Prop("FrameTyp", frdtInteger));
        list.push_back(Prop("FrameWidth", frdtSize | frdtFloat));
        list.push_back(Prop("FrameColor", frdtColor));
        list.push_back(EnumProp("FrameStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psDouble"}));
        list.push_back(Prop("FillColor", frdtColor));
        list.push_back(Prop("Tag", frdtHasEditor | frdtOneObject));
        list.push_back(
            EnumProp("BandAlign", {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baTop", "baRest"}));
    }
    list.push_back(Prop("Visible", frdtBoolean));
    list.push_back(Prop("Memo", frdtHasEditor | frdtOneObject));
    list.push_back(Prop("Memo.Count", 0));
    list.push_back(Prop("Restrictions", frdtHasEditor));
}

// An unknown name is ignored without an error. Memo and DataField both replace the whole memo,
// although GetProperty returns just the first line for DataField.
void TfrView::SetProperty(const AnsiString& name, const Variant& value)
{
    const AnsiString n = UpperCase(name);
    if (n == "NAME")
        Name = value.AsString();
    else if (n == "LEFT")
        Left = value.AsInteger();
    else if (n == "TOP")
        Top = value.AsInteger();
    else if (n == "WIDTH")
        Width = value.AsInteger();
    else if (n == "HEIGHT")
        Height = value.AsInteger();
    else if (n == "FLAGS")
        Flags = Word(value.AsInteger());
    else if (n == "FRAMETYP")
        FrameTyp = Word(value.AsInteger());
    else if (n == "FRAMECOLOR")
        FrameColor = value.AsInteger();
    else if (n == "FRAMESTYLE")
        FrameStyle = Word(value.AsInteger());
    else if (n == "FILLCOLOR")
        FillColor = value.AsInteger();
    else if (n == "FRAMEWIDTH")
        FrameWidth = float(value.AsExtended());
    else if (n == "VISIBLE")
        Visible = value.AsBoolean() ? 0xFFFF : 0;
    else if (n == "MEMO" || n == "DATAFIELD")
        Memo.SetText(value.AsString());
    else if (n == "GAPX")
        GapX = value.AsInteger();
    else if (n == "GAPY")
        GapY = value.AsInteger();
    else if (n == "STRETCHED")
        Flags = value.AsBoolean() ? (Flags | flStretched) : (Flags & ~flStretched);
    else if (n == "BANDALIGN")
        BandAlign = Byte(value.AsInteger());
    else if (n == "TAG")
        Tag = value.AsString();
}

// An unknown name gives Null. Visible is answered by IsVisible() and not read from the field
// directly.
Variant TfrView::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    if (n == "NAME") return Variant(Name);
    if (n == "LEFT") return Variant(Left);
    if (n == "TOP") return Variant(Top);
    if (n == "WIDTH") return Variant(Width);
    if (n == "HEIGHT") return Variant(Height);
    if (n == "FLAGS") return Variant(Integer(Flags));
    if (n == "FRAMETYP") return Variant(Integer(FrameTyp));
    if (n == "FRAMECOLOR") return Variant(FrameColor);
    if (n == "FRAMESTYLE") return Variant(Integer(FrameStyle));
    if (n == "FILLCOLOR") return Variant(FillColor);
    if (n == "FRAMEWIDTH") return Variant(double(FrameWidth));
    if (n == "VISIBLE") return Variant(IsVisible());
    if (n == "MEMO") return Variant(Memo.Text());
    if (n == "GAPX") return Variant(GapX);
    if (n == "GAPY") return Variant(GapY);
    if (n == "STRETCHED") return Variant((Flags & flStretched) != 0);
    if (n == "BANDALIGN") return Variant(Integer(BandAlign));
    if (n == "DATAFIELD") return Variant(Memo.Count() > 0 ? Memo[0] : AnsiString());
    if (n == "MEMO.COUNT") return Variant(Memo.Count());
    if (n == "TAG") return Variant(Tag);
    return Null();
}

// The base class is asked first, and the memo's list methods get their turn while the result is
// still Null. Hide and Show go through SetProperty, so they act just as an assignment to Visible
// would. Null is also the result of calls that return no value, so it does not tell a caller that
// the method is unknown.
Variant TfrView::CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3)
{
    Variant result = TfrObject::CallMethod(name, p1, p2, p3);
    if (result.Type() == varNull)
        CallListMethod(Memo, name, result, p1, p2, p3, "MEMO");
    const AnsiString n = UpperCase(name);
    if (n == "HIDE")
        SetProperty("Visible", Variant(false));
    else if (n == "SHOW")
        SetProperty("Visible", Variant(true));
    return result;
}

// Offers a string list to scripts under the name listName, which must be in upper case because the
// method name is put in upper case before the two are compared. With "MEMO" the calls are
// Memo.Add, Memo.Clear, Memo.Delete and Memo.IndexOf, besides the indexed reads and writes. An
// index outside the list changes nothing and leaves result as it came in.
void CallListMethod(TStrings& list, const AnsiString& name, Variant& result, const Variant& p1, const Variant& p2,
                    const Variant& p3, std::string_view listName)
{
    const AnsiString n = UpperCase(name);
    const AnsiString prefix = AnsiString(listName);
    auto lineIndex = [&](const Variant& v) { return v.AsInteger(); };
    // Indexed access uses its parameters as values: p1 is the list's name, p2 the line and p3 the
    // new text.
    if (n == "SETINDEXPROPERTY") {
        if (UpperCase(p1.AsString()) == prefix) {
            const Integer i = lineIndex(p2);
            if (i >= 0 && i < list.Count())
                list.Put(i, p3.AsString());
        }
    } else if (n == "GETINDEXPROPERTY") {
        if (UpperCase(p1.AsString()) == prefix) {
            const Integer i = lineIndex(p2);
            if (i >= 0 && i < list.Count())
                result = Variant(list[i]);
        }
    } else if (n == prefix + ".ADD") {
        // Unlike the indexed calls, Add, Delete and IndexOf receive the text of an expression,
        // which the parser has to work out first.
        list.Add(Engine().Parser.Calc(p1.AsString()).AsString());
    } else if (n == prefix + ".CLEAR") {
        list.Clear();
    } else if (n == prefix + ".DELETE") {
        const Integer i = Engine().Parser.Calc(p1.AsString()).AsInteger();
        if (i >= 0 && i < list.Count())
            list.Delete(i);
    } else if (n == prefix + ".INDEXOF") {
        result = Variant(list.IndexOf(Engine().Parser.Calc(p1.AsString()).AsString()));
    }
}

// --- TfrView: names and text -----------------------------------------------------------------

void TfrView::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

// Takes the lowest free number after BaseName: with a base of Memo and Memo1 and Memo3 in use, the
// name becomes Memo2. Without a current report nothing counts as taken, so the number is 1.
void TfrView::MakeUniqueName()
{
    Name.clear();
    TfrReport* report = Engine().CurrentReport;
    auto taken = [&](const AnsiString& candidate) {
        return report != nullptr && report->FindObject(candidate) != nullptr;
    };
    for (Integer i = 1; i <= kMaxUniqueNameNumber; ++i) {
        const AnsiString candidate = BaseName + IntToStr(i);
        if (!taken(candidate)) {
            SetProperty("Name", Variant(candidate));
            return;
        }
    }
    // Every numbered name is taken: the object id is unique among the live objects.
    SetProperty("Name", Variant(BaseName + "_" + IntToStr(ID)));
}

// Replaces the bracketed expressions in text by their formatted values. In "Total: [Sum]" the
// bracket opens at 7 and closes at 11; if the value is "5", those five characters become one and
// the scan goes on at 8. With no current report an expression becomes empty text.
AnsiString TfrView::ExpandText(std::string_view text)
{
    AnsiString result(text);
    TfrReport* report = Engine().CurrentReport;
    std::size_t i = 0;
    while (i < result.size()) {
        if (result[i] != '[') {
            ++i;
            continue;
        }
        std::size_t end = 0;
        const AnsiString expression = GetBrackets(result, i, end);
        // Without this check a missing closing bracket would let the replacement run to the end of
        // the text.
        if (end >= result.size() || result[end] != ']')
            throw EParserError(SUnterminatedBracket);
        const AnsiString value = report != nullptr ? report->GetFormattedValue(expression, this) : AnsiString();
        result.replace(i, end - i + 1, value);
        // The scan steps over the inserted value, so brackets inside it stay plain text, and a
        // value that contains its own expression cannot keep the loop going for ever.
        i += value.size();
    }
    return result;
}

void TfrView::RunScript()
{
    if (CompiledScript.Count() > 0 && Engine().Interpreter)
        Engine().Interpreter->DoScript(CompiledScript);
}

// --- TfrView: geometry and drawing -----------------------------------------------------------

Integer TfrView::ScaledRight() const
{
    // The far edge is rounded once from the saved geometry, so neighbours that touch in the report
    // also touch in pixels. At a scale of 1.5, Left 1 and Width 1 end at 3, while rounding both to
    // 2 and adding them would give 4. FSaved must have been filled by ScaleGeometry.
    return RoundToInt(ScaleX * (double(FSaved.Left) + FSaved.Width) + OffsetX);
}

Integer TfrView::ScaledBottom() const
{
    return RoundToInt(ScaleY * (double(FSaved.Top) + FSaved.Height) + OffsetY);
}

// Overwrites the geometry fields with pixels, so RestoreGeometry has to follow before they are
// used as report coordinates again. A second call in between would save the pixels as if they were
// the originals.
void TfrView::ScaleGeometry()
{
    FSaved = SavedGeometry{Left, Top, Width, Height, GapX, GapY, FrameWidth};
    // The designer draws objects at their own coordinates, so scale and offset are reset for that
    // mode, and they stay reset after RestoreGeometry.
    if (Engine().DrawMode == kDesignMode) {
        ScaleX = ScaleY = 1.0;
        OffsetX = OffsetY = 0;
    }
    const double fw = FSaved.FrameWidth;
    Left = RoundToInt(Left * ScaleX) + OffsetX;
    Top = RoundToInt(Top * ScaleY) + OffsetY;
    Width = RoundToInt(ScaleX * Width);
    Height = RoundToInt(ScaleY * Height);
    FrameWidth = float(ScaleX * fw);
    const Integer hx = RoundToInt(ScaleX * fw / 2);
    const Integer hy = RoundToInt(ScaleY * fw / 2);
    // The gaps grow with the frame so that the content keeps clear of it: half the frame's width
    // goes to GapX and a quarter to GapY. At scale 1 a frame of 4 adds 2 and 1.
    GapX = hx + RoundToInt(ScaleX * FSaved.GapX);
    GapY = RoundToInt(ScaleY * FSaved.GapY) + hy / 2;
    Integer right = ScaledRight();
    Integer bottom = ScaledBottom();
    Integer left = Left;
    Integer top = Top;
    // DRect is the area inside the frame, drawn in only on sides that have a line. At scale 1,
    // Left 10, Width 100 and a frame of 4 on both sides give a left of 12 and a right of 108.
    if (HasFrameLine(frRight))
        right -= hx;
    if (HasFrameLine(frBottom))
        bottom -= hy;
    if (HasFrameLine(frLeft))
        left += RoundToInt((ScaleX * fw - 1) / 2);
    if (HasFrameLine(frTop))
        top += RoundToInt((ScaleY * fw - 1) / 2);
    // The right and bottom edges of a rectangle are exclusive, so one is added to take in the last
    // pixel: 108 becomes 109.
    DRect = TRect{left, top, right + 1, bottom + 1};
}

void TfrView::RestoreGeometry()
{
    Left = FSaved.Left;
    Top = FSaved.Top;
    Width = FSaved.Width;
    Height = FSaved.Height;
    FrameWidth = FSaved.FrameWidth;
    GapX = FSaved.GapX;
    GapY = FSaved.GapY;
}

// Needs the scaled geometry, so it belongs between ScaleGeometry and RestoreGeometry. Nothing is
// painted in the first pass.
void TfrView::DrawBackground()
{
    const ReportEngine& engine = Engine();
    if (engine.FirstPass || Canvas == nullptr)
        return;
    const bool print = engine.DrawMode == kPrintMode;
    // On paper no fill means that what lies beneath stays visible; on screen the area is painted
    // white instead.
    if (print && FillColor == kNoFill)
        return;
    SetBkMode(Canvas->GetHandle(), OPAQUE);
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(FillColor == kNoFill ? 0xFFFFFF : FillColor);
    // Print fills the object's full rectangle, under the frame as well, while the screen fills
    // just the part inside the frame.
    if (print)
        Canvas->FillRect(TRect{Left, Top, ScaledRight(), ScaledBottom()});
    else
        Canvas->FillRect(DRect);
}

namespace {
// Every pen pattern repeats after this many pixels: a line cut at a multiple of it from its start
// keeps its dashes where they were.
constexpr Int64 kPenPatternPeriod = 24;

// Cuts the stretch from..to (from <= to) of a line to the page's low..high with a pattern period
// to spare at either end, its start moved by whole periods.
void ClipAlongToPage(Integer& from, Integer& to, Integer low, Integer high)
{
    if (from > to)
        return;
    // With from at -1000 and low at 0, before is 976, which holds 40 whole periods, so from moves
    // by 960 to -40. The dashes keep their places because the shift is a multiple of the period.
    // The sums are done in Int64, as coordinates near the limits would overflow an Integer.
    const Int64 before = Int64(low) - kPenPatternPeriod - from;
    if (before > 0)
        from = Integer(from + before / kPenPatternPeriod * kPenPatternPeriod);
    to = Integer(std::min<Int64>(to, Int64(high) + kPenPatternPeriod));
    // A stretch that lies wholly off the page would end before its start here; it shrinks to a
    // single point.
    if (to < from)
        to = from;
}
} // namespace

void TfrView::DrawFrameLine(Integer x1, Integer y1, Integer x2, Integer y2, bool vertical)
{
    TPen* pen = Canvas->GetPen();
    const Integer width = RoundToInt(FrameWidth);
    // Draws the line moved sideways by shift pixels: to the right for a vertical line, downwards
    // for a horizontal one.
    auto line = [&](Integer shift) {
        if (vertical) {
            Canvas->MoveTo(x1 + shift, y1);
            Canvas->LineTo(x2 + shift, y2);
        } else {
            Canvas->MoveTo(x1, y1 + shift);
            Canvas->LineTo(x2, y2 + shift);
        }
    };
    if (FrameStyle != psSolid && FrameStyle != psDouble) {
        // A patterned pen is one pixel wide, so a wide frame is drawn as parallel lines; only
        // those that fall on the page are drawn, or a frame millions of pixels wide would be
        // drawn line by line. Each line is cut to the page along its length too, or a frame a
        // million pixels long would be drawn dash by dash.
        Canvas->GetBrush()->SetColor(FillColor == kNoFill ? 0xFFFFFF : FillColor);
        pen->SetWidth(1);
        const TRect page = PageArea();
        ClipAlongToPage(vertical ? y1 : x1, vertical ? y2 : x2, vertical ? page.Top : page.Left,
                        vertical ? page.Bottom : page.Right);
        const Int64 across = vertical ? x1 : y1;
        const Int64 low = vertical ? page.Left : page.Top;
        const Int64 high = vertical ? page.Right : page.Bottom;
        // The parallel lines are centred on the edge: a width of 3 gives shifts -1, 0 and 1, a
        // width of 4 gives -2 to 1, and a width of 0 still gives one line. The page's limits
        // narrow this range.
        const Int64 first = std::max<Int64>(-(width / 2), low - across);
        const Int64 last = std::min<Int64>(Int64(std::max(width, 1)) - width / 2, high - across);
        for (Int64 shift = first; shift < last; ++shift)
            line(Integer(shift));
        // DrawFrame sets the pen once for its four sides, so the width must be back in place for
        // the next one.
        pen->SetWidth(width);
    } else if (FrameStyle != psDouble) {
        line(0);
    } else {
        // A double frame is three strokes side by side, the middle one in the fill colour to make
        // the gap; with a width of 2 they lie at -2, 0 and 2. The colour is put back before the
        // third stroke, which also leaves the pen right for the next side.
        line(-width);
        pen->SetColor(FillColor == kNoFill ? 0xFFFFFF : FillColor);
        line(0);
        pen->SetColor(FrameColor);
        line(width);
    }
}

// Gives the area that patterned lines are cut to, in pixels. Without a current page the canvas's
// clip box serves, and failing that a rectangle so large that it cuts next to nothing; its limits
// are halved so that right minus left still fits in an Integer.
TRect TfrView::PageArea() const
{
    const TfrPage* page = Engine().CurrentPage;
    if (page == nullptr || Canvas == nullptr) {
        TRect clip{};
        if (Canvas != nullptr && GetClipBox(Canvas->GetHandle(), &clip) != ERROR_REGION)
            return clip;
        return TRect{std::numeric_limits<Integer>::min() / 2, std::numeric_limits<Integer>::min() / 2,
                     std::numeric_limits<Integer>::max() / 2, std::numeric_limits<Integer>::max() / 2};
    }
    const double scaleX = Engine().DrawMode == kDesignMode ? 1.0 : ScaleX;
    const double scaleY = Engine().DrawMode == kDesignMode ? 1.0 : ScaleY;
    return TRect{OffsetX, OffsetY, OffsetX + RoundToInt(scaleX * page->Geometry.PaperWidth),
                 OffsetY + RoundToInt(scaleY * page->Geometry.PaperHeight)};
}

// The low four bits of FrameTyp stand for the sides, and with none of them set there is nothing to
// draw. Left and Top are used as pixels, so the geometry must be scaled at this point.
void TfrView::DrawFrame()
{
    const ReportEngine& engine = Engine();
    if (engine.FirstPass || Canvas == nullptr || (FrameTyp & 0x0F) == 0)
        return;
    Canvas->GetBrush()->SetStyle(bsSolid);
    TPen* pen = Canvas->GetPen();
    pen->SetColor(FrameColor);
    pen->SetWidth(RoundToInt(FrameWidth));
    // A double frame takes a solid pen because DrawFrameLine builds it from separate strokes. A
    // style number beyond the known ones is drawn as psDashDotDot.
    pen->SetStyle(FrameStyle == psDouble ? psSolid : TPenStyle(std::min<Word>(FrameStyle, psDashDotDot)));
    const Integer right = ScaledRight();
    const Integer bottom = ScaledBottom();
    if (HasFrameLine(frRight))
        DrawFrameLine(right, Top, right, bottom, true);
    if (HasFrameLine(frLeft))
        DrawFrameLine(Left, Top, Left, bottom, true);
    if (HasFrameLine(frBottom))
        DrawFrameLine(Left, bottom, right, bottom, false);
    if (HasFrameLine(frTop))
        DrawFrameLine(Left, Top, right, Top, false);
}

// Making this view the current object lets expressions name its properties without an object name,
// as ResolveObjectProperty shows. Alignment to the page moves the view in print mode only, so the
// other modes show it where it was placed.
void TfrView::PrepareDraw(TCanvas* canvas)
{
    Canvas = canvas;
    Engine().CurrentObject = this;
    if (BandAlign != baNone && Engine().DrawMode == kPrintMode)
        ApplyBandAlign();
}

void TfrView::ApplyBandAlign()
{
    TfrPage* page = Engine().CurrentPage;
    if (page == nullptr)
        return;
    const Integer limitLeft = page->PrintableLeft();
    const Integer limitRight = page->PrintableRight();
    TfrBand* band = Engine().CurrentBand;
    // Brings Top into the terms of a view outside the current band: when this view belongs to the
    // band and the other does not, the band's top is taken off, so 130 in a band at 100 compares
    // as 30.
    auto topOf = [&](const TfrView& other) {
        return band != nullptr && other.Parent != band && Parent == band ? Top - band->Top : Top;
    };
    // The nearest neighbour with the same alignment on this object's row, left or right of it.
    auto neighbour = [&](Byte align, bool toTheLeft) -> TfrView* {
        TfrView* best = nullptr;
        for (const auto& other : page->Objects) {
            if (other.get() == this || other->Typ == gtBand || other->BandAlign != align)
                continue;
            // A neighbour must start at the same top and reach at least as far down as this view;
            // a shorter one does not push it aside.
            if (other->Top != topOf(*other) || other->Top + other->Height < Top + Height)
                continue;
            if (toTheLeft ? other->Left >= Left : other->Left <= Left)
                continue;
            if (best == nullptr || (toTheLeft ? other->Left >= best->Left : other->Left < best->Left))
                best = other.get();
        }
        return best;
    };
    switch (BandAlign) {
    case baLeft: {
        TfrView* n = neighbour(baLeft, true);
        Left = n != nullptr ? n->Left + n->Width : limitLeft;
        break;
    }
    case baRight: {
        TfrView* n = neighbour(baRight, false);
        Left = n != nullptr ? n->Left - Width - 1 : limitRight - Width;
        break;
    }
    // Both neighbours are looked up before Left changes, because the search compares against it.
    // With a left neighbour ending at 200 and a right one starting at 600, Left becomes 200 and
    // Width 399, one unit short of the right neighbour.
    case baRest: {
        TfrView* l = neighbour(baLeft, true);
        TfrView* r = neighbour(baRight, false);
        Left = l != nullptr ? l->Left + l->Width : limitLeft;
        Width = r != nullptr ? r->Left - Left - 1 : limitRight - Left;
        break;
    }
    case baCenter:
        Left = limitLeft + (limitRight - limitLeft - Width) / 2;
        break;
    case baWidth:
        // Inside a band the width is left to ApplyPrintAlign.
        if (band == nullptr) {
            Left = limitLeft;
            Width = limitRight - limitLeft - 1;
        }
        break;
    default:
        break;
    }
    // A neighbour beyond the printable width would leave a negative width; none is drawn then.
    Width = std::max(Width, 0);
}

// Aligns the view to its band, where ApplyBandAlign works across the page. BeginPrint calls it
// after the script, so a height changed there counts: in a band at 100 that is 50 high, a view of
// height 20 aligned to the bottom gets a top of 130.
void TfrView::ApplyPrintAlign()
{
    TfrBand* band = Engine().CurrentBand;
    if (band == nullptr)
        return;
    if (BandAlign == baBottom)
        Top = band->Top + band->Height - Height;
    else if (BandAlign == baTop)
        Top = band->Top;
    else if (BandAlign == baWidth && band->IsCrossBand())
        Width = band->Width;
}

// --- TfrView: printing and records -----------------------------------------------------------

void TfrView::WriteObjectHeader(ReportWriter& stream) const
{
    // SaveToStream does not write the type, so it goes ahead of the record here, followed by the
    // class name for an add-in.
    stream.WriteU8(Typ);
    if (Typ == gtAddIn)
        stream.WriteCountedString(AddInClassName());
}

// Returns false for a view that is not to be printed, and EndPrint must not follow then: the tag
// has not been saved yet, and an old one would be put back. The text to print is built in Memo1,
// which leaves Memo as the template.
bool TfrView::BeginPrint()
{
    PrepareDraw(Engine().ScratchCanvas());
    Memo1.SetStrings(Memo);
    if (TfrReport* report = Engine().CurrentReport)
        report->DoBeforePrint(Memo1, this);
    RunScript();
    // Visibility is tested after the script, since the script may hide or show the view.
    if (!IsVisible())
        return false;
    // The tag is expanded in place, so its template is kept for EndPrint to restore; otherwise the
    // next print would repeat this one's value.
    FSavedTag = Tag;
    if (Tag.find('[') != AnsiString::npos)
        Tag = ExpandText(Tag);
    ApplyPrintAlign();
    return true;
}

void TfrView::EndPrint()
{
    Tag = FSavedTag;
}

void TfrView::Print(ReportWriter& stream)
{
    if (!BeginPrint())
        return;
    WriteObjectHeader(stream);
    SaveToStream(stream);
    EndPrint();
}

void TfrView::LoadFromField(ReportTable&, Integer) {}

void TfrView::Export()
{
    if (TfrReport* report = Engine().CurrentReport)
        report->ExportObject(this);
}

// Packs a width into one whole number: whole widths up to 10 are stored as they are, others in
// thousandths. So 2 is stored as 2, 1.5 as 1500 and 12 as 12000; a negative width becomes 0.
std::int32_t EncodeFrameWidth(float width)
{
    const float w = std::clamp(width, 0.0f, kMaxStoredFrameWidth);
    const bool whole = w == std::trunc(w);
    if (whole && w <= 10)
        return std::int32_t(w);
    const std::int32_t thousandths = std::int32_t(Round(double(w) * 1000));
    // Up to 10 the stored number reads back as whole pixels, so a fraction that small becomes
    // the nearest width the record carries: none, or 0.011. Every one of them draws a hairline.
    if (thousandths <= 10)
        return thousandths <= 5 ? 0 : 11;
    return thousandths;
}

// Reverses EncodeFrameWidth: 2 reads as 2 and 1500 as 1.5. A negative number is converted to
// double before its sign is turned, because the lowest 32-bit number has no positive counterpart.
float DecodeFrameWidth(std::int32_t stored)
{
    // Negative numbers are thousandths too (files written by earlier versions of this engine).
    if (stored < 0)
        return float(-double(stored) / 1000);
    if (stored <= 10)
        return float(stored);
    return float(double(stored) / 1000);
}

// The order of the fields is the file format, and LoadFromStream has to read them in the same
// order. A field added or moved here needs the same change there.
void TfrView::SaveToStream(ReportWriter& stream)
{
    // A record is always written in the current record version, whatever version it was read in.
    stream.WriteCountedString(Name);
    stream.WriteU8(kRecordVersionMajor);
    stream.WriteU8(Typ == gtBand ? kBandRecordVersionMinor : 0);
    stream.WriteCoordinate(Left);
    stream.WriteCoordinate(Top);
    stream.WriteCoordinate(Width);
    stream.WriteCoordinate(Height);
    stream.WriteU16(Flags);
    stream.WriteU16(FrameTyp);
    stream.WriteI32(EncodeFrameWidth(FrameWidth));
    stream.WriteI32(FrameColor);
    stream.WriteU16(FrameStyle);
    stream.WriteI32(FillColor);
    // A prepared view stores its finished text from Memo1. The format, script and visibility
    // belong to the template and are left out, so IsPrepared must have the same value when the
    // record is read.
    if (IsPrepared) {
        stream.WriteCountedLines(Memo1);
    } else {
        stream.WriteI32(Format);
        stream.WriteCountedString(FormatStr);
        stream.WriteCountedLines(Memo);
        stream.WriteCountedLines(Script);
        stream.WriteU16(Visible);
    }
    stream.WriteU16(Restrictions);
    stream.WriteCountedString(Tag);
    stream.WriteCoordinate(GapX);
    stream.WriteCoordinate(GapY);
    // The reader takes this byte only when the record's major version is above 1, so it stays last
    // among the common fields.
    stream.WriteU8(BandAlign);
}

// Reads a record from the current or an older file version, where fields came in over time.
// Whatever the version does not hold keeps the value the view already has, apart from the name and
// the record version, which are filled in here.
void TfrView::LoadFromStream(ReportReader& stream)
{
    const Byte version = Engine().CurrentVersion;
    auto readString = [&]() { return version >= 23 ? stream.ReadCountedString() : stream.ReadOldString(); };
    auto readLines = [&](TStrings& lines) {
        if (version >= 23)
            stream.ReadCountedLines(lines);
        else
            stream.ReadOldLines(lines);
    };
    // Prepared records of version 23 carry no name, and neither do records before 23, so the view
    // gets a fresh one.
    if (version > 23 || (version == 23 && !IsPrepared))
        Name = readString();
    else
        MakeUniqueName();
    if (version > 23) {
        VersionMajor = stream.ReadU8();
        VersionMinor = stream.ReadU8();
    } else {
        // Zero here also keeps the read of BandAlign at the end from running, as such records do
        // not have it.
        VersionMajor = VersionMinor = 0;
    }
    Left = stream.ReadCoordinate();
    Top = stream.ReadCoordinate();
    Width = stream.ReadCoordinate();
    Height = stream.ReadCoordinate();
    Flags = stream.ReadU16();
    FrameTyp = stream.ReadU16();
    const std::int32_t frameWidth = stream.ReadI32();
    FrameColor = stream.ReadI32();
    FrameStyle = stream.ReadU16();
    FillColor = stream.ReadI32();
    if (!IsPrepared) {
        Format = stream.ReadI32();
        FormatStr = readString();
    }
    readLines(IsPrepared ? Memo1 : Memo);
    // A prepared record has one text, and Memo gets it too, so that code reading either list finds
    // it.
    if (IsPrepared)
        Memo.SetStrings(Memo1);
    if (version > 22 && !IsPrepared) {
        readLines(Script);
        Visible = stream.ReadU16();
    }
    if (version > 23) {
        Restrictions = stream.ReadU16();
        Tag = stream.ReadCountedString();
        GapX = stream.ReadCoordinate();
        GapY = stream.ReadCoordinate();
    }
    FrameWidth = DecodeFrameWidth(frameWidth);
    if (VersionMajor > 1)
        BandAlign = stream.ReadU8();
}

// --- Object creation and resolution ----------------------------------------------------------

ResolvedProperty ResolveObjectProperty(const AnsiString& text)
{
    // Splits a reference such as Memo1.Left into an object and a property name. A null object in
    // the result means that nothing was found, and a name without a dot goes to the current
    // object, which may itself be null.
    ReportEngine& engine = Engine();
    const std::size_t dot = text.find('.');
    if (dot == AnsiString::npos)
        return {engine.CurrentObject, text};
    const AnsiString objectName = text.substr(0, dot);
    const AnsiString property = text.substr(dot + 1);
    const AnsiString upper = UpperCase(objectName);
    TfrReport* report = engine.CurrentReport;
    // A digit must follow PAGE, so an object named PageTotal is still looked up as an object
    // below. Pages count from 1 in scripts and from 0 in the list: Page2.Visible is the page at
    // index 1. A number that cannot be read becomes 0 and fails the range test.
    if (upper.starts_with("PAGE") && upper.size() > 4 && upper[4] >= '0' && upper[4] <= '9') {
        const Integer number = StrToIntDef(upper.substr(4), 0);
        if (report != nullptr && number >= 1 && number <= report->Pages().Count())
            return {&report->Pages().Page(number - 1), property};
        return {};
    }
    if (report != nullptr)
        if (TfrView* view = report->FindObject(objectName))
            return {view, property};
    // The part before the dot may be a property of the current object, as in Memo.Count; the whole
    // text is then passed on as the property name. Report objects come first, so one named Memo
    // would win.
    if (engine.CurrentObject != nullptr && engine.CurrentObject->FindProperty(objectName) != nullptr)
        return {engine.CurrentObject, text};
    return {};
}
