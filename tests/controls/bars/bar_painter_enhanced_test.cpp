#include "tests/controls/bars/bar_painter_standard_support.h"

#include <gtest/gtest.h>

namespace
{
class EnhancedPainterTest : public StandardPainterTest
{
protected:
    void SetUp() override
    {
        StandardPainterTest::SetUp();
        UseStyle(bmsEnhanced);
    }
};
} // namespace

// The mark button is framed by its state: flat, raised when hot, sunken while its menu is open;
// inside, the bar's own colour.
TEST_F(EnhancedPainterTest, MarkBackgroundByState)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    struct Case
    {
        int State;
        TColor TopLeft, BottomRight;
    } cases[] = {{0, clBtnFace, clBtnFace}, {1, clBtnHighlight, clBtnShadow}, {2, clBtnShadow, clBtnHighlight}};
    for (const Case& c : cases) {
        bar->MarkState = c.State;
        NewPicture(20, 30);
        Painter()->DrawMarkBackground(bar, DC(), GetSysColorBrush(COLOR_BTNFACE), {2, 2, 13, 24});
        EXPECT_EQ(At(2, 2), Rgb(c.TopLeft)) << c.State;
        EXPECT_EQ(At(12, 23), Rgb(c.BottomRight)) << c.State;
        EXPECT_EQ(At(7, 12), Rgb(clBtnFace)) << c.State;
        EXPECT_EQ(At(1, 1), Rgb(clFuchsia)) << "nothing outside " << c.State;
    }
}

// The default look's chevrons are the flat ones in the text colour; the classic look's are
// embossed, a light and a dark stroke.
TEST_F(EnhancedPainterTest, ChevronsFlatHereEmbossedInTheClassicLook)
{
    TStyledBarControl* bar = ShowStyledBar(dsTop, {0, 0, 200, 26});
    auto colours = [&]() {
        std::set<COLORREF> seen;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                if (At(x, y) != Rgb(clBtnFace))
                    seen.insert(At(x, y));
        return seen;
    };
    NewPicture(12, 12, clBtnFace);
    Painter()->DrawMarkChevron(bar, DC(), 4, 0);
    EXPECT_EQ(colours(), std::set<COLORREF>{Rgb(clBtnText)});
    TdxBarStandardPainter classic;
    NewPicture(12, 12, clBtnFace);
    classic.DrawMarkChevron(bar, DC(), 4, 0);
    EXPECT_EQ(colours(), (std::set<COLORREF>{Rgb(clBtnHighlight), Rgb(clBtnShadow)}));
}

// The default look on one sheet: the painter's parts in every state above, real windows below.
TEST_F(EnhancedPainterTest, ContactSheet)
{
    TBitmap scene;
    TakeRealScene(scene);
    ASSERT_FALSE(HasFatalFailure());
    DrawSheet("bars_enhanced_sheet", &scene);
}
