/*
 * Checks the arithmetic that places pages in the preview, without opening a window.
 * LayOutPreviewPages takes page sizes in units, the index of the current page, a zoom mode, a
 * scale and the view's size, and returns the scale used, the page rectangles and the scroll
 * ranges. The expected numbers count a gap of 10 pixels around and between pages. The last test
 * covers the conversion of margins between units and hundredths of a millimetre.
 */
#include "report/report_page_setup.h"
#include "report/report_preview_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const TSize kA4{760, 1074};  // a portrait page in units, roughly A4
}

TEST(PreviewLayout, FittingModesScaleToTheCurrentPage)
{
    const std::vector<TSize> pages{kA4, kA4, kA4};
    const TSize view{780, 500};
    struct Case
    {
        PreviewZoomMode Mode;
        double Expected;
    };
    // One page has a gap on both sides, 20 in all; two pages side by side have three, 30 in all.
    // The results are 1.0, about 0.447 and about 0.493; the given 0.75 counts only in ByScale.
    const Case cases[] = {
        {PreviewZoomMode::PageWidth, (780.0 - 20) / 760},
        {PreviewZoomMode::WholePage, (500.0 - 20) / 1074},
        {PreviewZoomMode::TwoPages, (780.0 - 30) / (2 * 760)},
        {PreviewZoomMode::ByScale, 0.75},
    };
    for (const Case& c : cases) {
        const PreviewLayout layout = LayOutPreviewPages(pages, 0, c.Mode, 0.75, view);
        EXPECT_DOUBLE_EQ(layout.Scale, c.Expected) << "mode " << int(c.Mode);
    }
}

TEST(PreviewLayout, WholePageCentresEachPageInARowOfItsOwn)
{
    const std::vector<TSize> pages{kA4, kA4};
    const PreviewLayout layout = LayOutPreviewPages(pages, 0, PreviewZoomMode::WholePage, 1.0, TSize{780, 500});
    ASSERT_EQ(layout.PageRects.size(), 2u);
    for (const TRect& r : layout.PageRects)
        EXPECT_EQ(r.Left, (780 - r.Width()) / 2);
    EXPECT_EQ(layout.PageRects[1].Top, layout.PageRects[0].Bottom + 10);
    EXPECT_EQ(layout.HorzRange, 0);
    // The range is how far the view can move until the gap below the last page shows: with pages
    // about 480 high it is roughly 980 - 500 + 10 = 490.
    EXPECT_EQ(layout.VertRange, layout.PageRects[1].Bottom - 500 + 10);
}

TEST(PreviewLayout, TwoPagesShowsALonePageFromTheLeft)
{
    const std::vector<TSize> pages{kA4};
    const PreviewLayout layout = LayOutPreviewPages(pages, 0, PreviewZoomMode::TwoPages, 1.0, TSize{780, 500});
    ASSERT_EQ(layout.PageRects.size(), 1u);
    // A lone page keeps the left one of the two places and is not centred.
    EXPECT_EQ(layout.PageRects[0].Left, 10);
    EXPECT_EQ(layout.PageRects[0].Width(), 375);  // (780 - 30) / 2
}

TEST(PreviewLayout, SmallPagesStandSideBySideAsManyAsFit)
{
    const std::vector<TSize> pages(5, TSize{100, 140});
    // 10 + 3 x (100 + 10) = 340 fits 400; a fourth would need 450.
    const PreviewLayout layout = LayOutPreviewPages(pages, 0, PreviewZoomMode::ByScale, 1.0, TSize{400, 300});
    const std::vector<TRect> expected{{10, 10, 110, 150}, {120, 10, 220, 150}, {230, 10, 330, 150},
                                      {10, 160, 110, 300}, {120, 160, 220, 300}};
    EXPECT_EQ(layout.PageRects, expected);
    EXPECT_EQ(layout.HorzRange, 0);
    // The second row ends at 300; with the gap below it that makes 310, ten more than the view's
    // height.
    EXPECT_EQ(layout.VertRange, 10);
    // A line inside a row gives the first page of that row; 155 lies in the gap between 150 and
    // 160 and gives -1.
    EXPECT_EQ(PageAtLine(layout.PageRects, 11, true), 0);
    EXPECT_EQ(PageAtLine(layout.PageRects, 155, true), -1);
    EXPECT_EQ(PageAtLine(layout.PageRects, 161, true), 3);
}

TEST(PreviewLayout, AViewSmallerThanItsGapsOrAPageOfNoSizeKeepsAPositiveScale)
{
    // A view of 12 x 8 is smaller than its gaps, so 12 - 20 would give a negative scale. A page of
    // no size would mean dividing by zero; there the given scale, 0.5, is kept.
    const std::vector<TSize> pages{kA4, TSize{0, 0}};
    for (const PreviewZoomMode mode :
         {PreviewZoomMode::PageWidth, PreviewZoomMode::WholePage, PreviewZoomMode::TwoPages}) {
        const PreviewLayout squeezed = LayOutPreviewPages(pages, 0, mode, 1.0, TSize{12, 8});
        EXPECT_GT(squeezed.Scale, 0.0) << int(mode);
        for (const TRect& r : squeezed.PageRects)
            EXPECT_GE(r.Width(), 0);
        const PreviewLayout empty = LayOutPreviewPages(pages, 1, mode, 0.5, TSize{780, 500});
        EXPECT_DOUBLE_EQ(empty.Scale, 0.5) << int(mode);
    }
}

TEST(PageSetupMargins, ConfirmedUnchangedEveryMarginComesBackAsItWas)
{
    // A unit is about 27.8 hundredths of a millimetre, so rounding to a whole hundredth never
    // loses a unit: 20 becomes 556, which is 20.02 units and comes back as 20.
    for (Integer units = 0; units <= 2000; ++units)
        ASSERT_EQ(HundredthsMmToUnits(UnitsToHundredthsMm(units)), units) << "units " << units;
    EXPECT_EQ(UnitsToHundredthsMm(18), 500);
    EXPECT_EQ(UnitsToHundredthsMm(20), 556);  // 555.6, to the nearest
    EXPECT_EQ(HundredthsMmToUnits(2000), 72);
}
