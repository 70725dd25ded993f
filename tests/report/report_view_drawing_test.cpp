#include "platform/forms/bitmap.h"
#include "platform/forms/metafile.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/text_measure.h"
#include "report/report_band_view.h"
#include "report/report_engine.h"
#include "report/report_memo.h"
#include "report/report_page.h"
#include "report/report_picture.h"
#include "report/report_prepared.h"
#include "report/report_simple_views.h"
#include "report_page_builders.h"
#include "report_test_support.h"

#include <functional>

// How prepared objects draw: what they leave on the canvas for the objects after them, and what
// a huge stored geometry costs.

class ViewDrawingTest : public ReportTest
{
protected:
    TfrPage& AddPage()
    {
        TfrPage& page = Report->Pages().Add();
        page.Name = "Page1";
        AddBandView(page, "Title", btReportTitle, 20, 60);
        return page;
    }

    void Build()
    {
        Report->ShowProgress = false;
        ASSERT_TRUE(Report->PrepareReport()) << Report->LastMessage();
        ASSERT_GE(Report->EMFPages().Count(), 1);
    }

    template <typename T>
    T* PreparedObject(Integer page = 0)
    {
        TfrEMFPages& pages = Report->EMFPages();
        pages.LoadPageObjects(page);
        for (const auto& view : pages.Entry(page).PageObject->Objects)
            if (auto* object = dynamic_cast<T*>(view.get()))
                return object;
        return nullptr;
    }
};

TEST_F(ViewDrawingTest, ATickedCheckBoxFillsNothingWithTheBrushTheObjectBeforeItLeft)
{
    TfrPage& page = AddPage();
    TfrMemoView& red = AddMemoView(page, "Red", 20, 20, 100, 30, "Red");
    red.FillColor = 0x0000FF;
    TfrCheckBoxView& tick = AddView<TfrCheckBoxView>(page, "Tick", 200, 20, 30, 30);
    tick.Memo.Add("1");
    Build();
    auto* printed = PreparedObject<TfrCheckBoxView>();
    ASSERT_NE(printed, nullptr);
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    TBitmap bitmap;
    bitmap.SetSize(g.PaperWidth, g.PaperHeight);
    bitmap.GetCanvas()->GetBrush()->SetColor(0xFFFFFF);
    bitmap.GetCanvas()->FillRect(TRect{0, 0, g.PaperWidth, g.PaperHeight});
    Report->EMFPages().Draw(0, bitmap.GetCanvas(), TRect{0, 0, g.PaperWidth, g.PaperHeight});
    EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), "report_check_box_after_fill.png"));
    const Integer left = printed->Left;
    const Integer top = printed->Top;
    HDC dc = bitmap.GetCanvas()->GetHandle();
    EXPECT_EQ(GetPixel(dc, 40, top + 5), COLORREF(0x0000FF));  // the memo is filled
    for (const TPoint corner : {TPoint{left + 2, top + 2}, TPoint{left + 27, top + 2}, TPoint{left + 2, top + 27},
                                TPoint{left + 27, top + 27}})
        EXPECT_EQ(GetPixel(dc, corner.X, corner.Y), COLORREF(0xFFFFFF)) << corner.X << "," << corner.Y;
}

TEST_F(ViewDrawingTest, AWideDashedFrameIsDrawnOnlyWhereItFallsOnThePage)
{
    TfrPage& page = AddPage();
    TfrMemoView& framed = AddMemoView(page, "Framed", 20, 20, 200, 30, "Framed");
    framed.FrameTyp = 0x0F;
    framed.FrameStyle = psDash;
    framed.FrameWidth = 20000;
    Build();
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    TMetafile metafile;
    {
        TMetafileCanvas canvas(&metafile, nullptr);
        Report->EMFPages().Draw(0, &canvas, TRect{0, 0, g.PaperWidth, g.PaperHeight});
    }
    std::size_t lines = 0;
    std::size_t offPage = 0;
    for (const RecordedCall& call : metafile.GetRecording().Calls)
        if (call.Function == "LineTo") {
            ++lines;
            const TPoint end = call.Points.at(0);
            const bool across = end.X >= 0 && end.X <= g.PaperWidth;
            const bool down = end.Y >= 0 && end.Y <= g.PaperHeight;
            offPage += across && down ? 0 : 1;
        }
    // Each side's one-pixel lines stay within the page: at most its width or height each.
    EXPECT_GT(lines, 0u);
    EXPECT_EQ(offPage, 0u);
    EXPECT_LE(lines, std::size_t(2 * g.PaperWidth + 2 * g.PaperHeight));
}

TEST_F(ViewDrawingTest, ADashedFrameMillionsOfPixelsLongIsCutToThePageAlongItsLength)
{
    TfrPage& page = AddPage();
    TfrMemoView& framed = AddMemoView(page, "Framed", 20, 20, 200, 30, "Framed");
    framed.FrameTyp = 0x0F;
    framed.FrameStyle = psDash;
    framed.FrameWidth = 10;
    Build();
    auto* printed = PreparedObject<TfrMemoView>();
    ASSERT_NE(printed, nullptr);
    printed->Width = 2'000'000;
    printed->Height = 2'000'000;
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    TMetafile metafile;
    {
        TMetafileCanvas canvas(&metafile, nullptr);
        Report->EMFPages().Draw(0, &canvas, TRect{0, 0, g.PaperWidth, g.PaperHeight});
    }
    // A pen pattern's period of 24 may lie past the page's edges, so that the dashes stay in step.
    std::size_t lines = 0;
    for (const RecordedCall& call : metafile.GetRecording().Calls)
        if (call.Function == "LineTo" || call.Function == "MoveTo") {
            lines += call.Function == "LineTo" ? 1 : 0;
            const TPoint p = call.Points.at(0);
            EXPECT_LE(p.X, g.PaperWidth + 48) << call.Function;
            EXPECT_LE(p.Y, g.PaperHeight + 48) << call.Function;
        }
    EXPECT_GT(lines, 0u);
}

TEST_F(ViewDrawingTest, UnderlinesAreRuledForEveryRowThatFallsOnThePageAndNoOther)
{
    TfrPage& page = AddPage();
    TfrMemoView& ruled = AddMemoView(page, "Ruled", 20, 20, 200, 90, "Ruled");
    ruled.Flags |= flUnderlines;
    Build();
    auto* printed = PreparedObject<TfrMemoView>();
    ASSERT_NE(printed, nullptr);
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    auto ruledRows = [&] {
        TMetafile metafile;
        {
            TMetafileCanvas canvas(&metafile, nullptr);
            Report->EMFPages().Draw(0, &canvas, TRect{0, 0, g.PaperWidth, g.PaperHeight});
        }
        std::vector<Integer> rows;
        for (const RecordedCall& call : metafile.GetRecording().Calls)
            if (call.Function == "LineTo")
                rows.push_back(call.Points.at(0).Y);
        return rows;
    };
    const std::vector<Integer> fitting = ruledRows();
    ASSERT_GE(fitting.size(), 2u);
    const Integer step = fitting[1] - fitting[0];
    ASSERT_GT(step, 0);
    EXPECT_EQ(Integer(fitting.size()), printed->Height / step);

    // A stored height far past the page rules the rows down to the page's bottom edge, not the
    // hundred thousand rows the height holds.
    printed->Height = 1'000'000;
    const std::vector<Integer> tall = ruledRows();
    ASSERT_FALSE(tall.empty());
    EXPECT_EQ(tall.front(), fitting.front());
    EXPECT_LE(tall.back(), g.PaperHeight + step);
    EXPECT_GT(tall.back(), g.PaperHeight - step);
    EXPECT_EQ(Integer(tall.size()), (tall.back() - tall.front()) / step + 1);
}

TEST_F(ViewDrawingTest, ASplitTextPutsOnEachPageAsManyLinesAsItsPieceHolds)
{
    // Arial 10 pt is 13 pixels with 2 pixels of spacing: a 15-pixel step, and gaps of 1 above and
    // below. n lines need 1 + 15 n - 2 + 1 pixels, the last line without the spacing after it.
    constexpr Integer kLines = 150;
    for (Integer title = 10; title < 26; ++title) {
        SCOPED_TRACE(title);
        Report->Pages().Clear();
        TfrPage& page = Report->Pages().Add();
        page.Name = "Page1";
        AddBandView(page, "Title", btReportTitle, 0, title);
        TfrBandView& band = AddBandView(page, "Data", btMasterData, 100, 20, "1");
        band.Flags |= flBandBreaked | flStretched;
        AnsiString text;
        for (Integer i = 0; i < kLines; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        AddMemoView(page, "Text", 20, 100, 300, 18, text).Flags |= flStretched;
        Build();
        Integer total = 0;
        const std::vector<PrintedText> pieces = PrintedTexts(*Report);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const PrintedText& piece = pieces[i];
            const Integer lines = Integer(std::count(piece.Text.begin(), piece.Text.end(), '\n'));
            total += lines;
            if (i + 1 < pieces.size()) {
                EXPECT_EQ(lines, piece.Height / 15) << "a piece " << piece.Height << " high";
            }
            EXPECT_EQ(Integer(TextsOfPage(*Report, piece.Page).size()), lines);
        }
        EXPECT_EQ(total, kLines);
    }
}

// Wrapping measures the rest of a line once from each line's start and reads each piece's width
// from its extents: the lines come out as they do with every piece measured alone on the scratch
// canvas (spacing between characters, cut words, Cyrillic, a width narrower than one letter).
TEST_F(ViewDrawingTest, WrappedLinesAreThoseOfMeasuringEveryPieceAlone)
{
    struct Case
    {
        AnsiString Text;
        Integer Width;
        Integer CharSpacing;
    };
    const Case cases[] = {
        {"Organisation 1047, Nevsky prospekt 161, tel. (812) 555-2046", 120, 0},
        {"Organisation 1047, Nevsky prospekt 161, tel. (812) 555-2046", 120, 4},
        {"Невский проспект, дом 161, корпус 2, литера А, помещение 14-Н"_cp, 90, 0},
        {"Averyveryveryverylongwordwithoutanyblanks  and  double  blanks", 60, 1},
        {"Narrow", 6, 0},
    };
    TfrPage& page = AddPage();
    TfrMemoView& memo = AddMemoView(page, "Wrapped", 0, 0, 100, 400, "");
    memo.Flags = Word((memo.Flags | flWordWrap) & ~flWordBreak);
    for (const Case& c : cases) {
        memo.Width = c.Width;
        memo.CharSpacing = c.CharSpacing;
        memo.Memo1.Clear();
        memo.Memo1.Add(c.Text);
        memo.WrapText();
        // The same wrap with each piece from a line's start measured on its own.
        TCanvas* canvas = Engine().ScratchCanvas();
        SetTextCharacterExtra(canvas->GetHandle(), c.CharSpacing);
        const std::string_view s = c.Text;
        const Integer maxWidth = c.Width - 2 * memo.GapX;
        std::vector<AnsiString> expected;
        std::size_t start = 0;
        std::ptrdiff_t blank = -1;
        for (std::size_t a = 0; a < s.size(); ++a) {
            if (s[a] == ' ') {
                blank = std::ptrdiff_t(a);
                continue;
            }
            if (canvas->TextWidth(s.substr(start, a - start + 1)) <= maxWidth)
                continue;
            const std::size_t end = blank >= std::ptrdiff_t(start) ? std::size_t(blank) : std::max(a, start + 1);
            expected.emplace_back(s.substr(start, end - start));
            start = blank >= std::ptrdiff_t(start) ? end + 1 : end;
            blank = -1;
            a = start - 1;
        }
        if (start < s.size())
            expected.push_back(AnsiString(s.substr(start)) + kParagraphEnd);
        SetTextCharacterExtra(canvas->GetHandle(), 0);
        EXPECT_EQ(memo.WrappedLines(), expected) << c.Text << " in " << c.Width;
        EXPECT_GT(expected.size(), 2u) << c.Text << " wraps";
    }
}

// Lines are wrapped at the font's height rounded to whole pixels. Drawn three times larger (as on
// a printer) the font keeps its true height, a few per cent wider: every line must still end inside
// its clip, a line that just fitted set closer rather than losing its last letters.
TEST_F(ViewDrawingTest, WrappedLinesDrawnLargerEndInsideTheirBox)
{
    TfrPage& page = AddPage();
    const AnsiString text = "190478, Санкт-Петербург, Лермонтовский пр., 27, вл. 3, Невский проспект 161, "
                            "тел. (812) 555-20-46, факс (812) 555-20-47, Большая Морская ул., 26, вл. 4"_cp;
    std::vector<Integer> widths;
    for (Integer width = 120; width <= 300; width += 12)
        widths.push_back(width);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        TfrMemoView& memo = AddMemoView(page, ("Wrapped" + std::to_string(i)).c_str(), 20, 20 + Integer(i) * 70,
                                        widths[i], 68, text);
        memo.Flags = Word((memo.Flags | flWordWrap) & ~flWordBreak);
    }
    Build();
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    TMetafile metafile;
    {
        TMetafileCanvas canvas(&metafile, nullptr);
        Report->EMFPages().Draw(0, &canvas, TRect{0, 0, 3 * g.PaperWidth, 3 * g.PaperHeight});
    }
    HDC measure = CreateCompatibleDC(nullptr);
    Integer lines = 0;
    Integer setCloser = 0;
    for (const RecordedCall& call : metafile.GetRecording().Calls) {
        if (call.Function != "ExtTextOut" || call.Text.empty())
            continue;
        ++lines;
        SelectObject(measure, call.Font);
        SetTextCharacterExtra(measure, call.CharacterExtra);
        TSize size{};
        GetTextExtentPoint32(measure, call.Text.data(), int(call.Text.size()), &size);
        EXPECT_LE(call.Points.at(0).X + size.cx, call.Rect.Right) << call.Text;
        setCloser += call.CharacterExtra < 0 ? 1 : 0;
    }
    DeleteDC(measure);
    EXPECT_GT(lines, Integer(widths.size()) * 2) << "every memo wraps";
    EXPECT_GT(setCloser, 0) << "some line only fits set closer";
}

// A picture shown smaller than its pixels (a print map in the preview's whole-page zoom) is
// averaged: thin dark lines come out grey instead of running together into solid black. Shown
// larger (on the printed page) it keeps its pixels as they are.
TEST_F(ViewDrawingTest, APictureShownSmallerIsAveragedAndOneShownLargerKeepsItsPixels)
{
    TfrPage& page = AddPage();
    auto& picture = AddView<TfrPictureView>(page, "Lines", 20, 20, 160, 40);
    picture.Flags = flStretched;
    TBitmap lines;
    lines.SetSize(160, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            lines.GetCanvas()->SetPixels(x, y, x % 4 == 0 ? TColor(0x000000) : TColor(0xFFFFFF));
    picture.Picture()->Assign(&lines);
    Build();
    const auto* printed = PreparedObject<TfrPictureView>();
    ASSERT_NE(printed, nullptr);
    const Integer left = printed->Left, top = printed->Top;
    const PageGeometry& g = Report->EMFPages().Entry(0).Geometry;
    // The page drawn at a quarter of its size (four of the picture's pixels become one) and at
    // twice its size (one becomes two by two).
    const auto draw = [&](int width, int height, const std::function<void(HDC)>& check) {
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        bitmap.GetCanvas()->GetBrush()->SetColor(0xFFFFFF);
        bitmap.GetCanvas()->FillRect(TRect{0, 0, width, height});
        Report->EMFPages().Draw(0, bitmap.GetCanvas(), TRect{0, 0, width, height});
        check(bitmap.GetCanvas()->GetHandle());
    };
    draw(g.PaperWidth / 4, g.PaperHeight / 4, [&](HDC dc) {
        const COLORREF middle = GetPixel(dc, (left + 80) / 4, (top + 20) / 4);
        EXPECT_GT(middle & 0xFF, 0x60u) << "a black pixel among three white ones averages to grey";
        EXPECT_LT(middle & 0xFF, 0xF0u);
    });
    draw(g.PaperWidth * 2, g.PaperHeight * 2, [&](HDC dc) {
        EXPECT_EQ(GetPixel(dc, 2 * (left + 80), 2 * (top + 20)), COLORREF(0x000000)) << "a line stays black";
        EXPECT_EQ(GetPixel(dc, 2 * (left + 82), 2 * (top + 20)), COLORREF(0xFFFFFF)) << "paper stays white";
    });
}
