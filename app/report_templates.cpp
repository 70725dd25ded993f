#include "app/report_templates.h"

#include "app/report_texts.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/picture.h"
#include "report/report.h"
#include "report/report_band_view.h"
#include "report/report_dictionary.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_picture.h"
#include "report/report_printer.h"
#include "platform/rtl/variant.h"

#include <memory>

namespace {
constexpr Integer kA4Width = 2100; // tenths of a millimetre
constexpr Integer kA4Height = 2970;
constexpr Integer kBandWidth = 740;
constexpr float kHairline = 0.1f;
constexpr Integer kRowShade = 0xF3F3F3;
constexpr Integer kCreditGrey = 0x808080;

// One template under construction: a report of one A4 page without margins.
class TemplateBuilder
{
public:
    TemplateBuilder() : FReport(std::make_unique<TfrReport>(nullptr)), FPage(FReport->Pages().Add())
    {
        // Written on the virtual printer, so that the bytes do not depend on the machine's print
        // queues, but laid out on whatever printer the user has: the stored printer is not chosen.
        FrPrinter().SetPrinterIndex(FrPrinter().VirtualPrinterIndex());
        FReport->PrintToDefault = true;
        FPage.Paper.Size = 9;
        FPage.Paper.Width = kA4Width;
        FPage.Paper.Height = kA4Height;
        for (Integer& margin : FPage.Margins)
            margin = 0;
    }

    TfrPage& Page() { return FPage; }
    TfrReport& Report() { return *FReport; }

    TfrBandView& Band(const char* name, TfrBandType type, Integer top, Integer height, Word flags = 0)
    {
        TfrBandView& band = Add<TfrBandView>(name, 0, top, kBandWidth, height);
        band.FrameTyp = type;
        band.Flags = flags;
        return band;
    }

    TfrMemoView& Memo(const char* name, TRect bounds, const AnsiString& text, Integer size, bool bold = false)
    {
        TfrMemoView& memo = Add<TfrMemoView>(name, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
        memo.Memo.SetText(text);
        memo.Font()->SetName("Arial");
        memo.Font()->SetSize(size);
        if (bold)
            memo.Font()->SetStyle(TFontStyles{fsBold});
        return memo;
    }

    TfrPictureView& Picture(const char* name, TRect bounds, const AnsiString& text)
    {
        TfrPictureView& picture =
            Add<TfrPictureView>(name, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
        picture.Memo.SetText(text);
        return picture;
    }

    std::string Save() { return FReport->SaveToBytes(); }

private:
    // bounds as left, top, width, height
    template <typename T> T& Add(const char* name, Integer left, Integer top, Integer width, Integer height)
    {
        auto view = std::make_unique<T>();
        view->Name = name;
        view->SetBounds(left, top, width, height);
        T& result = *view;
        FPage.Objects.push_back(std::move(view));
        return result;
    }

    std::unique_ptr<TfrReport> FReport;
    TfrPage& FPage;
};

// Template rectangles are written left, top, width, height, as the tables give them.
TRect Box(Integer left, Integer top, Integer width, Integer height)
{
    return {left, top, width, height};
}

void LineBelow(TfrView& view, float width = 1.0f)
{
    view.FrameTyp = frBottom;
    view.FrameWidth = width;
}

void LineAbove(TfrView& view)
{
    view.FrameTyp = frTop;
}

// A footer text: at the bottom of its box with a line above it, zero values hidden or not.
void FooterStyle(TfrMemoView& memo, bool hideZeros = true)
{
    memo.Alignment = frtaDown;
    if (hideZeros)
        memo.Flags |= flHideZeros;
    LineAbove(memo);
}

// The stand-in picture of the map template, replaced by the map at every print: a plan of blocks
// between streets on a pale ground.
void DrawMapPlaceholder(TBitmap& bitmap)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(77, 71);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(0xE8F0F4);
    canvas->FillRect({0, 0, 77, 71});
    canvas->GetBrush()->SetColor(0xC8D8E0);
    for (Integer row = 0; row < 4; ++row)
        for (Integer column = 0; column < 4; ++column)
            canvas->FillRect({4 + column * 19, 4 + row * 17, 18 + column * 19, 17 + row * 17});
    canvas->GetPen()->SetColor(0xC08040);
    canvas->GetPen()->SetWidth(3);
    canvas->MoveTo(0, 60);
    canvas->LineTo(77, 12);
}

// The card's logo strip above the organisation's name: a thin rule that fades from the program's
// blue to white.
void DrawCardLogo(TBitmap& bitmap)
{
    constexpr Integer kWidth = 576;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(kWidth, 1);
    TCanvas* canvas = bitmap.GetCanvas();
    for (Integer x = 0; x < kWidth; ++x) {
        const Integer fade = x * 255 / kWidth;
        const Integer red = 0x30 + (0xFF - 0x30) * fade / 255;
        const Integer green = 0x60 + (0xFF - 0x60) * fade / 255;
        const Integer blue = 0xB0 + (0xFF - 0xB0) * fade / 255;
        canvas->SetPixels(x, 0, TColor(red | green << 8 | blue << 16));
    }
}
} // namespace

std::string MakeListReportTemplate()
{
    TemplateBuilder t;
    t.Page().Script.SetText("l := 0");

    // A long title (a favourites section's name, a search over many words) wraps onto more lines:
    // the band grows with it, or the lines past the first are cut off and the header overlaps.
    t.Band("ReportTitle1", btReportTitle, 36, 32, flStretched);
    LineBelow(t.Memo("Memo11", Box(20, 40, 716, 20), "[ListTitle]", 12, /*bold=*/true), kHairline);

    t.Band("PageHeader1", btPageHeader, 92, 24, flBandOnFirstPage);
    const struct
    {
        const char* name;
        Integer left, width;
        AnsiString text;
    } headers[] = {{"Memo6", 20, 204, "Название"_cp},
                   {"Memo7", 224, 204, "Адрес"_cp},
                   {"Memo8", 428, 132, "Телефон"_cp},
                   {"Memo10", 560, 176, "e-mail"}};
    for (const auto& header : headers)
        LineBelow(
            t.Memo(header.name, Box(header.left, 92, header.width, 20), header.text, 10, /*bold=*/true));

    TfrBandView& master = t.Band("MasterData1", btMasterData, 152, 1);
    master.DataSourceText() = "ListDataset";
    master.ChildBand = "Child1";
    master.Script.SetText("if l = 1 then l := 0 else l := 1");
    t.Picture("Picture1", Box(20, 152, 716, 1), "[Logo]");

    t.Band("Child1", btChild, 184, 16, flStretched).ChildBand = "Child2";
    TfrMemoView& shade = t.Memo("Memo12", Box(20, 184, 716, 16), "", 10);
    shade.HighlightCondition = "l";
    shade.HighlightFill = kRowShade;
    const struct
    {
        const char* name;
        Integer left, width;
        const char* text;
    } cells[] = {{"Memo1", 20, 204, "[Name]"},
                 {"Memo2", 224, 204, "[Address]"},
                 {"Memo3", 428, 132, "[Phone]\r\n[Fax]"},
                 {"Memo5", 560, 176, "[EMail]"}};
    for (const auto& cell : cells)
        t.Memo(cell.name, Box(cell.left, 184, cell.width, 16), cell.text, 10).Alignment = frtaMiddle;

    t.Band("Child2", btChild, 216, 4);
    t.Memo("Memo15", Box(20, 216, 716, 4), "", 10);

    t.Band("PageFooter1", btPageFooter, 340, 28, flBandOnFirstPage | flBandOnLastPage);
    FooterStyle(
        t.Memo("Memo13", Box(20, 348, 716, 20), "[DATE] [TIME] [ListFooter] " + PublisherNotice(), 8));
    TfrMemoView& pageNumber = t.Memo("Memo14", Box(560, 348, 176, 20), "стр. [PAGE#]"_cp, 8);
    FooterStyle(pageNumber);
    pageNumber.Alignment = frtaRight | frtaDown;
    return t.Save();
}

std::string MakeMapReportTemplate()
{
    TemplateBuilder t;
    t.Band("ReportTitle1", btReportTitle, 20, 1028);
    LineBelow(t.Memo("Memo21", Box(20, 20, 716, 20), "[MapTitle]", 12, /*bold=*/true), kHairline);
    TfrPictureView& map = t.Picture("pMap", Box(19, 48, 720, 916), "");
    map.BandAlign = baCenter;
    map.Flags = flStretched | flPictureCenter | flPictureKeepAspect;
    TBitmap placeholder;
    DrawMapPlaceholder(placeholder);
    map.Picture()->Assign(&placeholder);
    t.Memo("Memo1", Box(20, 972, 716, 54), MapCredit(), 8).Font()->SetColor(kCreditGrey);
    FooterStyle(
        t.Memo("Memo22", Box(20, 1028, 716, 20), "[DATE] [TIME] [MapFooter] " + PublisherNotice(), 8));
    TfrMemoView& pageNumber = t.Memo("Memo23", Box(560, 1028, 176, 20), "стр. [PAGE#]"_cp, 8);
    FooterStyle(pageNumber);
    pageNumber.Alignment = frtaRight | frtaDown;
    return t.Save();
}

std::string MakeCardReportTemplate()
{
    TemplateBuilder t;
    t.Band("ReportTitle1", btReportTitle, 44, 32).ChildBand = "cldLogo";
    LineBelow(t.Memo("Memo1", Box(20, 44, 716, 24), "Карточка организации"_cp, 12, /*bold=*/true));

    t.Band("cldLogo", btChild, 116, 1).ChildBand = "cldName";
    TBitmap logo;
    DrawCardLogo(logo);
    t.Picture("Picture2", Box(100, 116, 576, 1), "[Logo]").Picture()->Assign(&logo);

    const struct
    {
        const char* band;
        TfrBandType type;
        Integer top;
        const char* child;
        const char* labelName;
        AnsiString label;
        const char* valueName;
        const char* value;
    } rows[] = {{"cldName", btChild, 164, "cldAddress", "Memo4", "Название"_cp, "Memo2", "[OrgName]"},
                {"cldAddress", btChild, 188, "", "Memo5", "Адрес"_cp, "Memo3", "[OrgAddress]"},
                {"MasterData1", btMasterData, 212, "", "Memo7", "Рубрика"_cp, "Memo6", "[RubricName]"}};
    // Each row grows with its text: a long name, address or rubric wraps whole instead of being cut
    // at the first line.
    for (const auto& row : rows) {
        TfrBandView& band = t.Band(row.band, row.type, row.top, 16, flStretched);
        band.ChildBand = row.child;
        if (row.type == btMasterData)
            band.DataSourceText() = "RubricDataset";
        t.Memo(row.labelName, Box(20, row.top, 80, 16), row.label, 10).Alignment = frtaRight;
        t.Memo(row.valueName, Box(100, row.top, 640, 16), row.value, 11, /*bold=*/true);
    }

    // A comment may run to a few lines; the row grows with it.
    TfrBandView& detail = t.Band("DetailData1", btDetailData, 244, 16, flStretched);
    detail.DataSourceText() = "CommDataset";
    detail.Script.SetText("begin\r\n"
                          "  c_data := [Comms];\r\n"
                          "  if c_data = '' then\r\n"
                          "  begin\r\n"
                          "    Memo8.Left := 144;\r\n"
                          "    Memo8.Width := 576\r\n"
                          "  end\r\n"
                          "  else\r\n"
                          "  begin\r\n"
                          "    Memo8.Left := 240;\r\n"
                          "    Memo8.Width := 480;\r\n"
                          "    c_data := c_data + ' '\r\n"
                          "  end\r\n"
                          "end");
    t.Memo("Memo9", Box(20, 244, 176, 16), "[CommType]", 10).Alignment = frtaRight;
    t.Memo("Memo8", Box(196, 244, 544, 16), "[c_data][Comment]", 11);

    t.Band("MasterFooter1", btMasterFooter, 276, 512);
    t.Picture("Picture1", Box(20, 292, 720, 488), "[Map]");

    // The footer also closes the first and the last page: a card is mostly one page, and its notice
    // belongs on it.
    t.Band("PageFooter1", btPageFooter, 1028, 32, flBandOnFirstPage | flBandOnLastPage);
    FooterStyle(t.Memo("Memo13", Box(20, 1036, 720, 16), "[DATE]  [TIME] [OrgFooter]", 8),
                /*hideZeros=*/false);
    TfrMemoView& pageNumber = t.Memo("Memo14", Box(564, 1036, 176, 16), "стр. [PAGE#]"_cp, 8);
    pageNumber.Alignment = frtaRight | frtaDown;

    // A dictionary's variables begin with a category, a name with a blank in front.
    TfrDataDictionary& dictionary = t.Report().Dictionary();
    dictionary.Variables.SetVariable(" Организация"_cp, Variant(AnsiString()));
    for (const char* variable : {"OrgName", "OrgAddress", "RubricName", "Comms", "CommType", "Comment"})
        dictionary.Variables.SetVariable(variable, Variant(AnsiString()));
    for (const char* source : {"RubricDataset", "CommDataset", "MapDataset"})
        dictionary.BandDatasources.SetVariable(source, Variant(AnsiString(source)));
    return t.Save();
}
