/*
 * Checks that drawing resources made from system colours follow a colour change. The test fills
 * the brush cache and draws the radio pictures, changes six colours, looks at brushes, scroll-bar
 * pattern and radio pictures, then resets the colours and looks again. The system colours are
 * shared state, so the reset must run whatever the checks find.
 */
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/radio_images.h"

#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <array>

namespace
{

using PaletteChangeTest = FoundationAppTest;

// The radio picture of every painted kind, side by side, over white.
std::vector<std::string> RadioPictures()
{
    const TSize size = RadioButtonImageSize();
    CanvasBitmap sheet(size.cx * 4, size.cy);
    for (int kind = 0; kind < 4; ++kind)
        DrawRadioButtonImage(sheet.Canvas.get(), kind * size.cx, 0, clWhite, TcxLookAndFeelKind(kind), cxbsNormal,
                             /*checked=*/true, /*focused=*/false, /*isDesigning=*/false);
    // Each pixel becomes a decimal number in its row's string, so two pictures can be compared
    // with a plain vector comparison.
    std::vector<std::string> rows;
    for (int y = 0; y < sheet.Bitmap.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < sheet.Bitmap.GetWidth(); ++x)
            row += std::to_string(COLORREF(sheet.At(x, y))) + ",";
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(PaletteChangeTest, ASystemColourChangeRemakesCachedBrushesPatternsAndRadioPictures)
{
    SolidBrushCache()->GetBrush(RGB(1, 2, 3));
    // The count of 1 holds only if the cache was empty when the test began.
    ASSERT_EQ(SolidBrushCache()->Depth(), 1);
    const std::vector<std::string> classic = RadioPictures();

    const std::array<int, 6> indices = {COLOR_BTNFACE,   COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                        COLOR_3DDKSHADOW, COLOR_WINDOW,       COLOR_WINDOWTEXT};
    // Colours pair with the indices above by position, so both arrays must keep the same order.
    const std::array<COLORREF, 6> colors = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200),
                                            RGB(90, 0, 90),   RGB(250, 250, 0),  RGB(0, 90, 90)};
    SetSysColors(int(indices.size()), indices.data(), colors.data());

    // No messages are pumped in between, so the release has to happen within SetSysColors.
    EXPECT_EQ(SolidBrushCache()->Depth(), 0) << "the cached brushes were released";
    TCanvas* pattern = ScrollBarPattern(false)->GetCanvas();
    EXPECT_EQ(COLORREF(pattern->GetPixels(0, 0)), RGB(200, 10, 10)) << "the page pattern follows the face";
    EXPECT_EQ(COLORREF(pattern->GetPixels(1, 0)), RGB(10, 200, 10)) << "and the highlight";
    EXPECT_NE(RadioPictures(), classic) << "the radio pictures follow the colours";

    ResetSysColors();
    EXPECT_EQ(RadioPictures(), classic) << "and come back with the classic scheme";
    // Reads through the canvas fetched before the reset, so the pattern bitmap must survive the
    // change and be repainted in place.
    EXPECT_EQ(COLORREF(pattern->GetPixels(0, 0)), COLORREF(GetSysColor(COLOR_BTNFACE)));
}
