/*
 * Checks how the paint box draws, by showing a real form on a headless display and reading pixels
 * back. The fixture starts the platform and builds a fresh white form for each test. A test
 * parents its boxes to that form, shows it and pumps messages until idle; only then are the paint
 * count and the pixels meaningful. At run time the picture comes from OnPaint, while at design
 * time a placeholder replaces it and OnPaint must stay uncalled.
 */
#include "map/mini_map.h"

#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/platform_startup.h"
#include "platform/user/display_backend.h"

#include <gtest/gtest.h>

namespace {

class MiniMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HeadlessConfig config;
        config.ScreenWidth = 640;
        config.ScreenHeight = 480;
        InitializePlatform(CreateHeadlessBackend(config));
        FForm = new TForm(nullptr);
        FForm->SetBounds(0, 0, 300, 200);
        FForm->SetColor(clWhite);
    }

    void TearDown() override
    {
        // The form is deleted while the platform is still up, and the pump handles messages left
        // queued before the platform shuts down.
        delete FForm;
        test_driver::PumpUntilIdle();
        FinalizePlatform();
    }

    TForm* FForm = nullptr;
};

TEST_F(MiniMapTest, AtRunTimeItIsOpaqueAndPaintsOnlyThroughOnPaint)
{
    auto* box = new ThsPaintBox(FForm);
    EXPECT_TRUE(box->GetControlStyle().Contains(csOpaque)) << "the parent paints nothing beneath it";
    box->SetBounds(10, 10, 120, 80);
    box->SetParent(FForm);
    int painted = 0;
    box->OnPaint = [&](TObject* sender) {
        ++painted;
        auto* self = static_cast<ThsPaintBox*>(sender);
        self->GetCanvas()->GetBrush()->SetColor(clLime);
        self->GetCanvas()->FillRect(TRect{0, 0, 20, 20});
    };
    FForm->Show();
    test_driver::PumpUntilIdle();
    EXPECT_GT(painted, 0);
    EXPECT_EQ(form_test_driver::ReadPixel(box, {5, 5}), COLORREF(0x00FF00));
    // This point is inside the 120 by 80 box but outside the 20 by 20 square, so a placeholder
    // would show here.
    EXPECT_EQ(form_test_driver::ReadPixel(box, {60, 60}), COLORREF(0xFFFFFF)) << "no placeholder";
}

TEST_F(MiniMapTest, AtDesignTimeItShowsItsNameOnAHatchedPlaceholder)
{
    // Two placeholders a whole number of hatch periods apart, one named and one not: they differ
    // only where the name is written.
    auto* named = new ThsPaintBox(FForm);
    auto* unnamed = new ThsPaintBox(FForm);
    named->SetName("pbMiniMap");
    int painted = 0;
    for (ThsPaintBox* box : {named, unnamed}) {
        box->SetDesigning(true);
        // The tops are 112 pixels apart, which must stay a multiple of the hatch period or the
        // pixel comparison below fails.
        box->SetBounds(8, box == named ? 8 : 120, 160, 96);
        box->SetParent(FForm);
        box->OnPaint = [&](TObject*) { ++painted; };
    }
    // The lower box ends at 120 + 96 = 216, past the fixture's height of 200.
    FForm->SetBounds(0, 0, 300, 260);
    FForm->Show();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(painted, 0) << "the placeholder stands in for the application's drawing";
    EXPECT_EQ(form_test_driver::ReadPixel(named, {0, 0}), COLORREF(0)) << "the black frame";
    EXPECT_EQ(form_test_driver::ReadPixel(named, {159, 95}), COLORREF(0));
    // The hatch: lines of the placeholder colour over the background between them.
    int lines = 0;
    int between = 0;
    for (int y = 2; y < 20; ++y)
        for (int x = 2; x < 20; ++x)
            (form_test_driver::ReadPixel(named, {x, y}) == COLORREF(kPaintBoxPlaceholderColor) ? lines
                                                                                               : between)++;
    EXPECT_GT(lines, 0);
    EXPECT_GT(between, 0);

    const int textWidth = named->GetCanvas()->TextWidth("pbMiniMap");
    const int textHeight = named->GetCanvas()->TextHeight("pbMiniMap");
    ASSERT_GT(textWidth, 0);
    // A name measuring 60 by 14 would give left 50, top 41, right 110 and bottom 55, the last two
    // exclusive.
    const TRect text = Bounds((160 - textWidth) / 2, (96 - textHeight) / 2, textWidth, textHeight);
    int inside = 0;
    int outside = 0;
    // Starts at 1 and stops short of the last row and column to leave out the frame.
    for (int y = 1; y < 95; ++y)
        for (int x = 1; x < 159; ++x) {
            const bool differs =
                form_test_driver::ReadPixel(named, {x, y}) != form_test_driver::ReadPixel(unnamed, {x, y});
            const bool inText = x >= text.Left && x < text.Right && y >= text.Top && y < text.Bottom;
            (inText ? inside : outside) += differs;
        }
    EXPECT_GT(inside, 0) << "the name is written in the centred box";
    EXPECT_EQ(outside, 0) << "and nowhere else";
}

} // namespace
