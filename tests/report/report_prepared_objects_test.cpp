/*
 * Checks what can be done with a page once a report is prepared: finding the object under a point,
 * changing objects and saving them, and handing them to an export filter. The PreparedObjectsTest
 * fixture prepares one page and sets handlers that store the name of the object they are given.
 * Hit clears those names, asks ObjectAt and returns the name that fits a click or a mouse move.
 * RecordingFilter turns export calls into strings, so their order and arguments compare in one
 * step. The last test uses only the list of registered filters.
 */
#include "report/report_export.h"
#include "report/report_simple_views.h"
#include "report_page_builders.h"
#include "report_test_support.h"

namespace
{
// Records what the report hands an export filter, one line per call.
class RecordingFilter : public TfrExportFilter
{
public:
    void OnBeginPage() override { Calls.push_back("page"); }
    void OnEndPage() override { Calls.push_back("end page"); }
    void OnData(Integer x, Integer y, TfrView* view) override
    {
        Calls.push_back("object " + view->Name + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnText(const TRect&, Integer, Integer, const AnsiString& text, Word frameLines, TfrView* view) override
    {
        Calls.push_back("text " + view->Name + " '" + text + "' frames " + std::to_string(frameLines));
    }
    std::vector<AnsiString> Calls;
};
}

// One prepared page of free objects: Wide at (100, 50) 200 x 40, and Over, overlapping its right
// part, at (250, 60) 100 x 20.
class PreparedObjectsTest : public ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        TfrPage& page = Report->Pages().Add();
        // 15 sets all four frame bits. The export test takes them apart: 13 is 15 - 2, without the
        // bottom line, and 7 is 15 - 8, without the top line.
        AddMemoView(page, "Wide", 100, 50, 200, 40, "Первая строка\r\nвторая"_cp).FrameTyp = 15;
        AddMemoView(page, "Over", 250, 60, 100, 20, "сверху"_cp);
        TfrCheckBoxView& check = AddView<TfrCheckBoxView>(page, "Tick", 400, 50, 20, 20);
        // An expression that holds: the prepared page gives its text as "1", while the export
        // filter receives "X".
        check.Memo.Add("1 = 1");
        ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
        ASSERT_EQ(Report->EMFPages().Count(), 1);
        Report->OnObjectClick = [this](TfrView* view) { Clicked = view->Name; };
        Report->OnMouseOverObject = [this](TfrView* view, TCursor& cursor) {
            Hovered = view->Name;
            cursor = crHandPoint;
        };
    }

    // A handler runs only on a hit, so an empty name means a miss, and the result of ObjectAt must
    // agree with it. The cursor may change only on a mouse move, since only that handler sets it.
    AnsiString Hit(TPoint point, bool click = true)
    {
        // One test calls Hit many times; without clearing, a miss would return the name left by an
        // earlier hit.
        Clicked.clear();
        Hovered.clear();
        TCursor cursor = crDefault;
        const bool handled = Report->EMFPages().ObjectAt(0, point, cursor, click);
        const AnsiString name = click ? Clicked : Hovered;
        EXPECT_EQ(handled, !name.empty());
        EXPECT_EQ(cursor, !click && handled ? crHandPoint : crDefault);
        return name;
    }

    AnsiString Clicked;
    AnsiString Hovered;
};

TEST_F(PreparedObjectsTest, ClicksAndMouseMovesFindTheObjectPrintedLastUnderThePoint)
{
    struct Case
    {
        TPoint Point;
        bool Click;
        const char* Expected;
    };
    // Wide covers x 100 to 299 and y 50 to 89, Over x 250 to 349 and y 60 to 79. So (299, 89) is
    // the last point of Wide and lies below Over, while x 300 and x 99 fall just outside Wide.
    const Case cases[] = {
        {{120, 55}, true, "Wide"},   {{260, 70}, true, "Over"},  // the overlap goes to the later object
        {{260, 70}, false, "Over"},  {{299, 89}, false, "Wide"},  // the right and bottom edges lie outside
        {{300, 89}, true, ""},       {{99, 50}, true, ""},       {{410, 60}, true, "Tick"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.Point, c.Click), c.Expected) << c.Point.X << "," << c.Point.Y;
}

TEST_F(PreparedObjectsTest, APageStretchedToThePrintableAreaIsHitAtItsScaledPlace)
{
    PreparedPage& entry = Report->EMFPages().Entry(0);
    // Without the page's own margins the whole paper is squeezed into the printable area less the
    // left 30 and the top 20, so both the scale and the shift count in a hit.
    entry.UseMargins = false;
    entry.Margins[0] = 30;
    entry.Margins[1] = 20;
    const PageGeometry& g = entry.Geometry;
    ASSERT_GT(g.PaperWidth, 0);
    const double scaleX = double(g.PrintableWidth - 30) / g.PaperWidth;
    const double scaleY = double(g.PrintableHeight - 20) / g.PaperHeight;
    // At a scale near 1 the unscaled point would still fall on Tick, and the miss checked below
    // would prove nothing.
    ASSERT_LT(scaleX, 0.99);
    // The scaled place of a point well inside Tick, and the unscaled place, which misses it now.
    const TPoint scaled{Integer(410 * scaleX) + 30 + g.OffsetX, Integer(60 * scaleY) + 20 + g.OffsetY};
    // A page point is scaled first, then moved by the margin and the printer's offset. Integer
    // cuts fractions off; 410 is the middle of Tick, so the loss of a unit does not matter.
    EXPECT_EQ(Hit(scaled), "Tick");
    EXPECT_EQ(Hit({405 + 30 + g.OffsetX, 55 + 20 + g.OffsetY}), "");
    EXPECT_EQ(Hit({Integer(120 * scaleX) + 30 + g.OffsetX, Integer(55 * scaleY) + 20 + g.OffsetY}), "Wide");
}

TEST_F(PreparedObjectsTest, WithoutHandlersAHitRunsNothing)
{
    // Only the click handler is taken away. ObjectAt returns false although Wide lies under the
    // point: the result says whether a handler ran.
    Report->OnObjectClick = {};
    TCursor cursor = crDefault;
    EXPECT_FALSE(Report->EMFPages().ObjectAt(0, {120, 55}, cursor, /*click=*/true));
}

TEST_F(PreparedObjectsTest, ChangedPageObjectsAreSavedAndReadBack)
{
    TfrEMFPages& pages = Report->EMFPages();
    pages.LoadPageObjects(0);
    TfrView& over = *pages.Entry(0).PageObject->Objects[1];
    over.Memo.SetText("исправлено\r\nдве строки"_cp);
    over.Left = 500;
    pages.SavePageObjects(0);
    // Dropping the loaded objects makes the next reading start from the stored page, so the checks
    // below see what SavePageObjects wrote and not the objects edited here.
    pages.Entry(0).PageObject.reset();

    const std::vector<PrintedText> texts = PrintedTexts(*Report);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, "Первая строка\r\nвторая\r\n"_cp);
    EXPECT_EQ(texts[1].Text, "исправлено\r\nдве строки\r\n"_cp);
    EXPECT_EQ(texts[1].Left, 500);
    EXPECT_EQ(texts[2].Text, "1\r\n");
    // The file keeps the change too.
    const std::string file = pages.SaveToBytes("");
    pages.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
    EXPECT_EQ(PrintedTexts(*Report)[1].Left, 500);
}

TEST_F(PreparedObjectsTest, ExportHandsEveryObjectAndItsTextLinesToTheFilter)
{
    RecordingFilter filter;
    Report->ExportFilter = &filter;
    Engine().CurrentReport = Report;
    Report->EMFPages().ExportPage(0);
    // The filter is a local object, so the report must let go of it before the test ends.
    Report->ExportFilter = nullptr;
    Engine().CurrentReport = nullptr;
    // No "page" or "end page" is expected: ExportPage called by itself hands over just the objects
    // and their text lines.
    const std::vector<AnsiString> expected = {
        "object Wide 100,50",
        // A single frame around two lines: the first keeps all but the bottom line, the last
        // all but the top line.
        "text Wide 'Первая строка' frames 13"_cp,
        "text Wide 'вторая' frames 7"_cp,
        "object Over 250,60",
        "text Over 'сверху' frames 0"_cp,
        "object Tick 400,50",
        "text Tick 'X' frames 15",
    };
    EXPECT_EQ(filter.Calls, expected);
}

class ExportFilterTest : public ReportTest
{
};

TEST_F(ExportFilterTest, EachFilterRegistersOnceAndAtMostThirtyTwoDo)
{
    // The list of filters holds plain pointers, so the objects are kept alive here, each with an
    // address of its own.
    std::vector<std::unique_ptr<RecordingFilter>> filters;
    for (int i = 0; i < 34; ++i) {
        filters.push_back(std::make_unique<RecordingFilter>());
        RegisterExportFilter(filters.back().get(), "Filter", "*.txt");
    }
    // The size would stay the same for a full list anyway; the unchanged description is what shows
    // that the first entry was not replaced.
    RegisterExportFilter(filters[0].get(), "Again", "*.txt");
    EXPECT_EQ(ExportFilters().size(), kMaxExportFilters);
    EXPECT_EQ(ExportFilters()[0].FilterDesc, "Filter");
    UnregisterExportFilter(filters[0].get());
    EXPECT_EQ(ExportFilters().size(), kMaxExportFilters - 1);
    // The second filter moves to the front, so removal keeps the order of the rest.
    EXPECT_EQ(ExportFilters()[0].Filter, filters[1].get());
}
