#include "platform/forms/std_scroll_bar.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/virtual_keys.h"
#include "report/report_toolbar.h"
#include "report_preview_test_support.h"

TEST_F(PreviewTest, PageWidthScreenshotShowsTheListCentredWithItsShadow)
{
    List->InitialZoom = pzPageWidth;
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(List->EMFPages().Count(), 0) << "the window holds the pages while it is open";
    ASSERT_GE(preview->PageCount(), 2);
    EXPECT_EQ(preview->ZoomMode(), PreviewZoomMode::PageWidth);
    const TRect& first = preview->Layout().PageRects[0];
    EXPECT_EQ(first.Left, 10);
    EXPECT_EQ(first.Right, preview->PBox->GetWidth() - 10);
    EXPECT_TRUE(form_test_driver::Screenshot("report_preview_page_width.png"));
    // The page is white inside its black frame, the ground around it grey.
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left + 3, first.Top + 3}), 0xFFFFFFu);
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left, first.Top + 3}), 0u);
    EXPECT_EQ(form_test_driver::ReadPixel(preview->PBox, TPoint{first.Left - 5, first.Top + 3}), 0x808080u);
    preview->Close();
    test_driver::PumpUntilIdle();
    EXPECT_GE(List->EMFPages().Count(), 2) << "closing hands the pages back";
}

// The tool bar as a user sees it, four times enlarged, for a look at the glyphs.
TEST_F(PreviewTest, ToolbarScreenshotEnlarged)
{
    TfrPreviewForm* preview = OpenPreview();
    ASSERT_NE(preview, nullptr);
    constexpr Integer kZoom = 4;
    const Integer width = preview->Panel1->GetWidth() + 4;
    const Integer height = preview->ToolbarPanel->GetHeight();
    TBitmap enlarged;
    enlarged.SetSize(width * kZoom, height * kZoom);
    TCanvas* canvas = enlarged.GetCanvas();
    for (Integer y = 0; y < height; ++y) {
        for (Integer x = 0; x < width; ++x) {
            canvas->GetBrush()->SetColor(TColor(form_test_driver::ReadPixel(preview->ToolbarPanel, TPoint{x, y})));
            canvas->FillRect(TRect{x * kZoom, y * kZoom, (x + 1) * kZoom, (y + 1) * kZoom});
        }
    }
    EXPECT_TRUE(SaveSurfaceAsPng(enlarged.GetHandle(), "report_preview_toolbar_x4.png"));
}
