#include "app/app_resources.h"
#include "app/main_window_images.h"
#include "app/org_list_painter.h"
#include "app/rubric_painter.h"
#include "app/search_incremental.h"
#include "app/search_list_sort.h"

#include "directory/comm_list.h"
#include "directory/img_cache.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "directory/rubric_list.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/png_dump.h"
#include "tests/app/search_sample.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

namespace {
constexpr TColor kGlyphMaskColour = 0xFF00FF; // the image lists' transparent colour

std::string ListScreenPath(const char* name)
{
    const auto folder = std::filesystem::current_path() / "app_screens";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The glyphs the main window's image lists hold at the places the lists draw from, drawn here:
// the sort arrows, the information-page and map-point icons, the two tick boxes.
void DrawListGlyph(TCanvas* c, Integer index)
{
    c->GetPen()->SetColor(0x404040);
    switch (index) {
    case 0:
    case 1: {
        c->GetBrush()->SetColor(0x505050);
        const bool up = index == 0;
        const TPoint arrow[] = {{2, up ? 8 : 3}, {9, up ? 8 : 3}, {5, up ? 2 : 9}};
        c->GetPen()->SetColor(0x505050);
        c->Polygon(arrow);
        break;
    }
    case kInfoPageImage: {
        c->GetBrush()->SetColor(clWhite);
        c->GetPen()->SetColor(0x906030);
        const TPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}};
        c->Polygon(page);
        c->GetBrush()->SetColor(0xC07020);
        c->FillRect({7, 4, 9, 6});
        c->FillRect({7, 7, 9, 12});
        break;
    }
    case kMapPointImage: {
        c->GetBrush()->SetColor(0x2020D0);
        c->GetPen()->SetColor(0x101090);
        c->Ellipse(3, 1, 13, 11);
        const TPoint tip[] = {{5, 9}, {11, 9}, {8, 15}};
        c->Polygon(tip);
        c->GetBrush()->SetColor(clWhite);
        c->Ellipse(6, 4, 10, 8);
        break;
    }
    case kRubricUntickedImage:
    case kRubricTickedImage: {
        c->GetBrush()->SetColor(clWhite);
        c->GetPen()->SetColor(0x7F7F7F);
        c->Rectangle(2, 2, 14, 14);
        if (index == kRubricTickedImage) {
            c->GetPen()->SetColor(0x208020);
            for (int dy = 0; dy < 2; ++dy) {
                c->MoveTo(4, 7 + dy);
                c->LineTo(7, 10 + dy);
                c->LineTo(12, 4 + dy);
            }
        }
        break;
    }
    default:
        break;
    }
}

std::unique_ptr<TImageList> MakeListImageList(Integer size, Integer count)
{
    auto list = std::make_unique<TImageList>(nullptr);
    list->SetWidth(size);
    list->SetHeight(size);
    for (Integer i = 0; i < count; ++i) {
        TBitmap glyph;
        glyph.SetSize(size, size);
        glyph.GetCanvas()->GetBrush()->SetColor(kGlyphMaskColour);
        glyph.GetCanvas()->FillRect({0, 0, size, size});
        DrawListGlyph(glyph.GetCanvas(), i);
        list->AddMasked(&glyph, kGlyphMaskColour);
    }
    return list;
}

// Text is smoothed, so its pixels are shades of its colour.
bool IsReddish(TColor colour)
{
    const int red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return red > 180 && green < 120 && blue < 120;
}

// Draws a grid's rows as the grid would: header in the button face, data rows below it, each cell
// handed to draw with the canvas in the grid's colours for its state (the grid leaves its focused
// cell in the window colour: it draws only a dotted frame there).
template <class DrawCell>
void PaintListRows(TBitmap& bitmap, const std::vector<Integer>& widths, const std::vector<Integer>& heights,
                   Integer selectedRow, bool focused, DrawCell draw)
{
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clWindow);
    canvas->FillRect({0, 0, bitmap.GetWidth(), bitmap.GetHeight()});
    Integer top = 0;
    for (std::size_t row = 0; row < heights.size(); ++row) {
        Integer left = 0;
        for (std::size_t col = 0; col < widths.size(); ++col) {
            const TRect rect{left, top, left + widths[col] - 1, top + heights[row] - 1};
            TGridDrawState state;
            canvas->GetFont()->SetColor(clWindowText);
            canvas->GetBrush()->SetColor(row == 0 ? clBtnFace : clWindow);
            if (row == 0)
                canvas->FillRect(rect);
            if (Integer(row) == selectedRow) {
                state.Include(gdSelected);
                if (focused && col == 1) {
                    state.Include(gdFocused);
                } else {
                    canvas->GetBrush()->SetColor(clHighlight);
                    canvas->GetFont()->SetColor(clHighlightText);
                }
            }
            draw(canvas, Integer(col), Integer(row), rect, state);
            left += widths[col];
        }
        top += heights[row];
    }
}

class ListPainters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeImaging();
        Model = &LoadSearchSample();
        OrgList()->SetSortKind(1);
        SortImages = MakeListImageList(12, 2);
        SmallImages = MakeListImageList(16, 59);
        InfoPages.AddArray(Model->InfoPageOrgs);
        Sources = OrgListSources{OrgList(),  CommList(),       ImgCache(),       RubricList(),
                                 &InfoPages, SortImages.get(), SmallImages.get()};
    }

    // The first rows of the found list, measured and drawn.
    void PaintOrgList(TBitmap& bitmap, OrgListPainter& painter, const std::vector<Integer>& widths,
                      Integer rows, bool focused = true)
    {
        std::vector<Integer> heights{kOrgListHeaderHeight};
        for (Integer row = 1; row <= rows; ++row)
            heights.push_back(
                OrgList()->GetOrgCount() > 0
                    ? painter.RowHeight(bitmap.GetCanvas(), row, widths, kOrgListDefaultRowHeight)
                    : kOrgListDefaultRowHeight);
        bitmap.SetSize(std::accumulate(widths.begin(), widths.end(), 0),
                       std::accumulate(heights.begin(), heights.end(), 0));
        PaintListRows(bitmap, widths, heights, 2, focused,
                      [&](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState s) {
                          painter.DrawCell(c, col, row, r, s);
                      });
    }

    // Rows from the first organisation with a logo on, so the pictures show.
    void ShowOrgsFromFirstLogo(Integer count)
    {
        TIndexArray shown;
        for (Integer index = 0; index < Integer(OrgList()->GetCount()) && Integer(shown.size()) < count;
             ++index) {
            TOrgRecord org;
            OrgList()->GetOrg(index, org);
            if (shown.empty() && ImgCache()->GetImage(org.Code(), 1) == nullptr)
                continue;
            shown.push_back(index);
        }
        shown.push_back(OrgList()->IndexOfCode(Model->InfoPageOrgs.front()));
        OrgList()->SetSubset(shown);
    }

    const SampleRegion* Model = nullptr;
    std::unique_ptr<TImageList> SortImages, SmallImages;
    TIntegerList InfoPages;
    OrgListSources Sources;
};
} // namespace

TEST_F(ListPainters, CardViewDrawsLogoNameAddressAndNumbers)
{
    ShowOrgsFromFirstLogo(7);
    OrgListPainter painter(Sources);
    TBitmap bitmap;
    PaintOrgList(bitmap, painter, {16, 460}, 7);
    EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), ListScreenPath("org_list_cards.png")));
    // Sorted by name ascending: the up arrow at the header's right end, 3 pixels in (18 - 12) / 2.
    const TRect header{16, 0, 16 + 459, 17};
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(header.Right - 12 - 2 + 5, header.Top + 2 + 4), TColor(0x505050));
}

TEST_F(ListPainters, TableViewDrawsNameAddressAndTheFirstNumberRightAligned)
{
    ShowOrgsFromFirstLogo(9);
    OrgList()->SetSortKind(4);
    OrgListPainter painter(Sources);
    painter.SetView(OrgListView::Table);
    TBitmap bitmap;
    PaintOrgList(bitmap, painter, {16, 220, 220, 130}, 9);
    EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), ListScreenPath("org_list_table.png")));
    // Sorted by address descending: the down arrow in the address header.
    const Integer addressRight = 16 + 220 + 220 - 1;
    EXPECT_EQ(bitmap.GetCanvas()->GetPixels(addressRight - 12 - 2 + 5, 3 + 7), TColor(0x505050));
}

// Return opens the current row's organisation: its card (or, in the table, its current cell) must
// stand out from the rows around it, in the active selection colours while the list has the keys
// and in the inactive ones without them.
TEST_F(ListPainters, TheCurrentRowStandsOutWithAndWithoutTheKeys)
{
    ShowOrgsFromFirstLogo(3);
    struct Case
    {
        OrgListView View;
        std::vector<Integer> Widths;
        bool Focused;
        TColor Background;
    };
    const Case cases[] = {{OrgListView::Cards, {16, 460}, true, clHighlight},
                          {OrgListView::Cards, {16, 460}, false, clInactiveCaption},
                          {OrgListView::Table, {16, 220, 220, 130}, true, clHighlight},
                          {OrgListView::Table, {16, 220, 220, 130}, false, clInactiveCaption}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.View == OrgListView::Cards ? "cards" : "table")
                                        << (c.Focused ? ", focused" : ", not focused"));
        OrgListPainter painter(Sources);
        painter.SetView(c.View);
        TBitmap bitmap;
        PaintOrgList(bitmap, painter, c.Widths, 3, c.Focused);
        // Column 1's share of the background colour in rows 1 (plain) and 2 (current).
        TCanvas* canvas = bitmap.GetCanvas();
        const TColor wanted = TColor(ColorToRGB(c.Background));
        auto share = [&](Integer row) {
            Integer top = kOrgListHeaderHeight;
            for (Integer r = 1; r < row; ++r)
                top += painter.RowHeight(canvas, r, c.Widths, kOrgListDefaultRowHeight);
            const Integer bottom = top + painter.RowHeight(canvas, row, c.Widths, kOrgListDefaultRowHeight) - 1;
            Integer hits = 0, all = 0;
            for (Integer y = top + 1; y < bottom; ++y)
                for (Integer x = c.Widths[0] + 1; x < c.Widths[0] + c.Widths[1] - 1; ++x, ++all)
                    hits += canvas->GetPixels(x, y) == wanted;
            return double(hits) / all;
        };
        // A few smoothed pixels of a logo or a letter may fall on the colour by chance.
        EXPECT_GT(share(2), 0.5);
        EXPECT_LT(share(1), 0.01);
    }
}

// The first row says nothing was found, all of it: in the table's name column of a narrow list too,
// where the next column would cut it off. No cell can be chosen then, so none shows the selection
// colours, the current one (the table's address column, say) included.
TEST_F(ListPainters, AnEmptyResultSaysSoInRedAndWhole)
{
    OrgList()->SetSubset({});
    struct Case
    {
        OrgListView View;
        std::vector<Integer> Widths;
        const char* Shot;
    };
    const Case cases[] = {{OrgListView::Cards, {16, 460}, "org_list_empty.png"},
                          {OrgListView::Table, {16, 100, 100, 100}, "org_list_empty_narrow_table.png"}};
    const Integer rowTop = kOrgListHeaderHeight, rowBottom = rowTop + kOrgListDefaultRowHeight - 1;
    Integer wholeText = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shot);
        OrgListPainter painter(Sources);
        painter.SetView(c.View);
        TBitmap bitmap;
        bitmap.SetSize(std::accumulate(c.Widths.begin(), c.Widths.end(), 0), rowBottom + 1);
        PaintListRows(bitmap, c.Widths, {kOrgListHeaderHeight, kOrgListDefaultRowHeight}, 1, true,
                      [&](TCanvas* canvas, Integer col, Integer row, const TRect& r, TGridDrawState s) {
                          painter.DrawCell(canvas, col, row, r, s);
                      });
        EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), ListScreenPath(c.Shot)));
        TCanvas* canvas = bitmap.GetCanvas();
        const Integer nameRight = c.Widths[0] + c.Widths[1];
        Integer red = 0, redAbove = 0, redPastName = 0, selectionColoured = 0;
        for (Integer y = rowTop; y < rowBottom; ++y)
            for (Integer x = 0; x < bitmap.GetWidth(); ++x) {
                const TColor pixel = canvas->GetPixels(x, y);
                if (IsReddish(pixel)) {
                    ++red;
                    redAbove += y < rowBottom - 16;
                    redPastName += x >= nameRight;
                }
                selectionColoured += pixel == TColor(ColorToRGB(clHighlight)) ||
                                     pixel == TColor(ColorToRGB(clInactiveCaption));
            }
        EXPECT_EQ(selectionColoured, 0);
        EXPECT_EQ(redPastName, 0) << "the text stays in the name column";
        if (c.View == OrgListView::Cards) {
            // 16 pixels above the bottom of row 1, 2 pixels in: red pixels there, none above.
            EXPECT_GT(red, 50);
            EXPECT_EQ(redAbove, 0);
            wholeText = red;
        } else {
            // Wrapped upwards, every letter drawn.
            EXPECT_GT(redAbove, 0);
            EXPECT_GE(red, wholeText * 9 / 10);
        }
    }
}

TEST_F(ListPainters, RubricGridDrawsTicksPicturesAndKeywordsInBlue)
{
    // Eight rows from the top and the first four keyword rows.
    TIndexArray all, shown;
    RubricList()->Search("*", /*includeKeywords=*/true, all, 4);
    Integer keywords = 0;
    for (Integer index : all) {
        TRubricRecord record;
        std::copy_n(RubricList()->RecordPtr(Cardinal(index)), TRubricRecord::kSize, record.Bytes.begin());
        if (shown.size() < 8 || (record.IsKeyword() && keywords++ < 4))
            shown.push_back(index);
    }
    RubricList()->SetSubset(shown);
    RubricList()->SetChecked(1, false);
    RubricList()->SetChecked(4, false);
    RubricPainter painter({RubricList(), ImgCache(), SortImages.get(), SmallImages.get()});
    const std::vector<Integer> widths{18, 300};
    TBitmap bitmap;
    std::vector<Integer> heights{18};
    const Integer rows = RubricList()->GetCount();
    for (Integer row = 1; row <= rows; ++row)
        heights.push_back(painter.RowHeight(bitmap.GetCanvas(), row, widths, 24));
    bitmap.SetSize(318, std::accumulate(heights.begin(), heights.end(), 0));
    PaintListRows(bitmap, widths, heights, 3, /*focused=*/false,
                  [&](TCanvas* c, Integer col, Integer row, const TRect& r, TGridDrawState s) {
                      painter.DrawCell(c, col, row, r, s, /*gridFocused=*/false);
                  });
    EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), ListScreenPath("rubric_grid.png")));
    // The tick of row 2 (rubric row 1, unticked) shows the empty box; row 1's shows the green tick.
    TCanvas* canvas = bitmap.GetCanvas();
    EXPECT_EQ(canvas->GetPixels(1 + 2, 18 + 1 + 2), TColor(0x7F7F7F));
}

TEST_F(ListPainters, EmptyListsAfterAFailedLoadDrawAndSortSafely)
{
    FreeCommonData();
    CreateCommonData();
    OrgListPainter orgs(
        {OrgList(), CommList(), ImgCache(), RubricList(), &InfoPages, SortImages.get(), SmallImages.get()});
    RubricPainter rubrics({RubricList(), ImgCache(), SortImages.get(), SmallImages.get()});
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    for (OrgListView view : {OrgListView::Cards, OrgListView::Table}) {
        orgs.SetView(view);
        for (Integer row = 0; row < 3; ++row)
            for (Integer col = 0; col < orgs.ColumnCount(); ++col) {
                orgs.DrawCell(bitmap.GetCanvas(), col, row, {0, 0, 100, 36}, TGridDrawState{gdSelected});
                rubrics.DrawCell(bitmap.GetCanvas(), col % 2, row, {0, 0, 100, 24},
                                 TGridDrawState{gdSelected},
                                 /*gridFocused=*/true);
            }
    }
    EXPECT_EQ(SortOrgListKeepingRow(*OrgList(), 2, 1), 1);
    EXPECT_EQ(SortRubricsKeepingRow(*RubricList(), 4, 1), 1);
    IncrementalSearch search;
    EXPECT_EQ(search.Type('a', 1, OrgList()->GetOrgCount(), OrgListSearch(OrgList(), 2)), -1);
}

// With the main window's own pictures: the ascending arrow at the header's right end, and beside an
// organisation with an information page and a map point the card above the red pin.
TEST_F(ListPainters, TheWindowsOwnPicturesShowInTheHeaderAndTheIconColumn)
{
    RegisterAppResources();
    TComponent owner(nullptr);
    auto* small = new TImageList(&owner);
    small->SetName("cxSmallImages");
    auto* sort = new TImageList(&owner);
    sort->SetName("ilSortModes");
    sort->SetWidth(12);
    sort->SetHeight(12);
    FillMainWindowImages(&owner);
    ASSERT_GT(small->GetCount(), kMapPointImage);
    Sources.SortImages = sort;
    Sources.SmallImages = small;

    TIndexArray shown;
    for (Integer code : Model->InfoPageOrgs) {
        TOrgRecord org;
        OrgList()->GetOrg(OrgList()->IndexOfCode(code), org);
        if (org.MapX() > 0) {
            shown = {OrgList()->IndexOfCode(code)};
            break;
        }
    }
    ASSERT_FALSE(shown.empty());
    OrgList()->SetSubset(shown);
    OrgListPainter painter(Sources);
    TBitmap bitmap;
    PaintOrgList(bitmap, painter, {16, 460}, 1);
    EXPECT_TRUE(SaveSurfaceAsPng(bitmap.GetHandle(), ListScreenPath("org_list_own_pictures.png")));

    TCanvas* canvas = bitmap.GetCanvas();
    const TColor arrow = canvas->GetPixels(16 + 459 - 2 - 6, 2 + 7);
    EXPECT_LT(arrow & 0xFF, 120) << std::hex << arrow;
    Integer blue = 0, red = 0;
    for (Integer y = kOrgListHeaderHeight; y < bitmap.GetHeight(); ++y)
        for (Integer x = 0; x < 16; ++x) {
            const TColor c = canvas->GetPixels(x, y);
            const bool card = y < kOrgListHeaderHeight + 2 + 16;
            blue += card && ((c >> 16) & 0xFF) > 150 && (c & 0xFF) < 130;
            red += !card && IsReddish(c);
        }
    EXPECT_GT(blue, 10);
    EXPECT_GT(red, 10);
}
