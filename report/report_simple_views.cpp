/*
 * Implements three simple report objects: a line, a sub-report placeholder and a check box. Each
 * draws itself between PrepareDraw and, where scaling is needed, a ScaleGeometry and
 * RestoreGeometry pair, and leaves common work to TfrView. The check box keeps its state as text:
 * Print evaluates the expression in Memo1 to a whole number, and IsChecked later judges the first
 * character of Memo1. What the save methods append after the base data must be read back by the
 * load methods in the same order.
 */
#include "report/report_simple_views.h"

#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/int_text.h"
#include "report/report.h"
#include "report/report_engine.h"
#include "report/report_stream.h"

#include <cmath>

// --- line ------------------------------------------------------------------------------------

TfrLineView::TfrLineView()
{
    Typ = gtLine;
    BaseName = "Line";
    FrameTyp = frLeft;
    FillColor = 0xFFFFFF;
}

void TfrLineView::ListProperties(std::vector<TfrPropRec>& list)
{
    TfrView::ListProperties(list);
    list.push_back(TfrPropRec{"Stretched", frdtBoolean, {}, {}});
}

void TfrLineView::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    // The longer side decides the direction: a box 100 wide and 3 high gets height 0 and a top
    // frame only, while equal sides give a vertical line. The box is flattened before scaling, so
    // DrawFrame has a single edge to draw.
    if (Height < Width) {
        Height = 0;
        FrameTyp = frTop;
    } else {
        Width = 0;
        FrameTyp = frLeft;
    }
    ScaleGeometry();
    DrawFrame();
    RestoreGeometry();
}

void TfrLineView::Print(ReportWriter& stream)
{
    TfrView::Print(stream);
    if (DrawMode == 2)
        FRemainHeight -= Height;
    DrawMode = 0;
}

Integer TfrLineView::CalcHeight()
{
    FRemainHeight = Height;
    return Height;
}

// --- sub-report ------------------------------------------------------------------------------

TfrSubReportView::TfrSubReportView()
{
    Typ = gtSubReport;
    BaseName = "SubReport";
}

void TfrSubReportView::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    canvas->GetBrush()->SetColor(0xFFFFFF);
    canvas->GetPen()->SetColor(0);
    canvas->GetPen()->SetWidth(1);
    // Rectangle leaves out its right and bottom edges, so the extra 1 makes the border reach Left
    // + Width and Top + Height.
    canvas->Rectangle(Left, Top, Left + Width + 1, Top + Height + 1);
    canvas->GetFont()->SetName("Arial");
    canvas->GetFont()->SetSize(8);
    canvas->GetFont()->SetColor(0);
    canvas->TextOut(Left + 2, Top + 2, Name);
}

void TfrSubReportView::SaveToStream(ReportWriter& stream)
{
    TfrView::SaveToStream(stream);
    stream.WriteI32(SubPage);
}

void TfrSubReportView::LoadFromStream(ReportReader& stream)
{
    TfrView::LoadFromStream(stream);
    SubPage = stream.ReadI32();
}

// --- check box -------------------------------------------------------------------------------

TfrCheckBoxView::TfrCheckBoxView()
{
    BaseName = "Check";
    FrameWidth = 2.0f;
    FrameTyp = frRight | frBottom | frLeft | frTop;
    Engine().Constants.SetVariable("csCross", Variant(Integer(csCross)));
    Engine().Constants.SetVariable("csCheck", Variant(Integer(csCheck)));
}

void TfrCheckBoxView::ListProperties(std::vector<TfrPropRec>& list)
{
    TfrView::ListProperties(list);
    list.push_back(TfrPropRec{"CheckStyle", frdtEnum, {"csCross", "csCheck"}, {0, 1}});
    list.push_back(TfrPropRec{"CheckColor", frdtColor, {}, {}});
    list.push_back(TfrPropRec{"DataField", frdtString | frdtHasEditor | frdtOneObject, {}, {}});
}

void TfrCheckBoxView::SetProperty(const AnsiString& name, const Variant& value)
{
    TfrView::SetProperty(name, value);
    const AnsiString n = UpperCase(name);
    if (n == "CHECKSTYLE")
        CheckStyle = Byte(value.AsInteger());
    else if (n == "CHECKCOLOR")
        CheckColor = value.AsInteger();
}

Variant TfrCheckBoxView::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    if (n == "CHECKSTYLE")
        return Variant(Integer(CheckStyle));
    if (n == "CHECKCOLOR")
        return Variant(CheckColor);
    return TfrView::GetProperty(name);
}

bool TfrCheckBoxView::IsChecked() const
{
    // At design time the mark always shows. Otherwise "1" and "-1" count as checked, while "0",
    // "05", an empty first line and an empty memo do not.
    return Engine().DrawMode == kDesignMode || (Memo1.Count() > 0 && !Memo1[0].empty() && Memo1[0][0] != '0');
}

void TfrCheckBoxView::Draw(TCanvas* canvas)
{
    PrepareDraw(canvas);
    // IsChecked reads Memo1, so the text has to be copied before it is asked.
    Memo1.SetStrings(Memo);
    ScaleGeometry();
    DrawBackground();
    if (IsChecked()) {
        TFont* font = canvas->GetFont();
        font->SetName("Wingdings");
        font->SetColor(CheckColor);
        font->SetStyle(TFontStyles());
        font->SetCharset(1);
        // A negative height asks for the character height without the leading above it, so a box
        // 20 high gets a font of -20 and the mark fills it.
        font->SetHeight(-(DRect.Bottom - DRect.Top));
        const AnsiString symbol(1, CheckStyle == csCross ? char(0xFB) : char(0xFC));
        SetBkMode(canvas->GetHandle(), TRANSPARENT);
        // The mark alone is drawn: the brush an earlier object left must not fill the box.
        canvas->GetBrush()->SetStyle(bsClear);
        // Centres the mark: in a box 40 wide, a mark 16 wide starts 12 from the left edge.
        canvas->TextRect(DRect, DRect.Left + (DRect.Right - DRect.Left - canvas->TextWidth(symbol)) / 2, DRect.Top,
                         symbol);
    }
    DrawFrame();
    RestoreGeometry();
}

void TfrCheckBoxView::Print(ReportWriter& stream)
{
    if (!BeginPrint())
        return;
    if (Memo1.Count() > 0) {
        const Variant value = Engine().Parser.Calc(Memo1[0]);
        // Cutting off the fraction makes the first character decisive: 0.7 is stored as "0" and
        // prints unchecked, 1.5 as "1" and prints checked.
        Memo1.Put(0, IntToStr(Int64(std::trunc(double(value.AsExtended())))));
    }
    WriteObjectHeader(stream);
    SaveToStream(stream);
    EndPrint();
}

void TfrCheckBoxView::Export()
{
    TfrView::Export();
    TfrReport* report = Engine().CurrentReport;
    if (report == nullptr)
        return;
    Memo1.SetStrings(Memo);
    ScaleGeometry();
    // The rectangle is copied while the geometry is scaled, but Left and Top are passed on after
    // it has been restored.
    const TRect drawRect = DRect;
    RestoreGeometry();
    report->ExportText(drawRect, Left, Top, IsChecked() ? AnsiString("X") : AnsiString(), FrameTyp, this);
}

void TfrCheckBoxView::SaveToStream(ReportWriter& stream)
{
    TfrView::SaveToStream(stream);
    stream.WriteU8(CheckStyle);
    stream.WriteI32(CheckColor);
}

void TfrCheckBoxView::LoadFromStream(ReportReader& stream)
{
    TfrView::LoadFromStream(stream);
    // Data of version 23 or below lacks these two fields. Reading them anyway would consume bytes
    // of whatever follows, so the object keeps the values it has. CurrentVersion must be set
    // before loading.
    if (Engine().CurrentVersion > 23) {
        CheckStyle = stream.ReadU8();
        CheckColor = stream.ReadI32();
    }
}
