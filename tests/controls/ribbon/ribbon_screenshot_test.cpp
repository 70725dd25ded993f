/*
 * Paints the ribbon into 32-bit bitmaps and saves one tall sheet per test and colour scheme. Each
 * test builds a ribbon, asserts that the layout is in the state the picture is meant to show,
 * captures one or more looks and stacks them. No pixel is compared, so a wrong drawing still
 * passes and has to be spotted by eye. The main-window test goes through three forms in turn,
 * replacing the fixture's Form between them.
 */
#include "controls/ribbon/ribbon_painter.h"

#include "tests/controls/ribbon/ribbon_view_test_support.h"

namespace {

// Pictures of the main window's ribbon frame and the card window's caption-only ribbon, in each
// scheme at the main window's width, written to the build folder to be looked at.
class RibbonScreenshotTest : public RibbonViewTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // The ribbon as the form shows it: its client area, with the form's caption strip drawn over
    // the top by the ribbon as the form's caption helper asks for it.
    void Capture(TBitmap& picture, bool active = true)
    {
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(Ribbon->GetWidth(), Ribbon->GetHeight());
        Ribbon->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
        // Comes after PaintTo because it draws over the top of that picture; in the other order
        // the client area would cover the caption.
        if (Ribbon->GetCaptionHeight() > 0) {
            TcxCanvas canvas(picture.GetCanvas());
            Ribbon->DrawRibbonFormCaption(&canvas, {0, 0, Ribbon->GetWidth(), Ribbon->GetCaptionHeight()}, "", active,
                                          false);
        }
    }
    // Pictures stacked top to bottom with a 6-pixel gap.
    static void Stack(TBitmap& sheet, std::vector<TBitmap*> pictures)
    {
        // The gap is added after each picture, the last one too: heights 100 and 50 give a sheet
        // of 162 with 6 blank rows at the bottom.
        int height = 0, width = 0;
        for (TBitmap* p : pictures) {
            height += p->GetHeight() + 6;
            width = std::max(width, p->GetWidth());
        }
        sheet.SetPixelFormat(pf32bit);
        sheet.SetSize(width, height);
        // White shows in the gaps and to the right of narrower pictures, such as the 420-pixel
        // ribbon below the 1106-pixel one.
        sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
        sheet.GetCanvas()->FillRect({0, 0, width, height});
        int top = 0;
        for (TBitmap* p : pictures) {
            sheet.GetCanvas()->Draw(0, top, p);
            top += p->GetHeight() + 6;
        }
    }
    void MainWindowRibbon(int width, const std::vector<AnsiString>& captions = MainWindowTabCaptions())
    {
        NewRibbon(captions, width, 750, true);
        Ribbon->SetColorSchemeName(GetParam());
        Ribbon->SetDocumentName("Аптеки"_cp);
        // Lets pending work finish before the callers read scroll state and separator alpha.
        test_driver::PumpUntilIdle();
    }
};

TEST_P(RibbonScreenshotTest, MainWindowFrame)
{
    TBitmap optimal, hot, pressed, shrunk, scrolling, minimised;
    MainWindowRibbon(1106);
    // The sheet's file name comes from the parameter, so a scheme that did not take effect would
    // be saved under the wrong name.
    ASSERT_EQ(Ribbon->GetColorSchemeName(), GetParam());
    ASSERT_FALSE(ViewInfo()->GetTabsViewInfo()->IsScrolling());
    ASSERT_EQ(ViewInfo()->GetTabsViewInfo()->GetSeparatorAlpha(), 0);
    Capture(optimal);
    Ribbon->SetAppButtonState(1);
    Capture(hot);
    Ribbon->SetAppButtonState(2);
    Capture(pressed);
    // Back to state 0, or the minimised picture would still carry the pressed button.
    Ribbon->SetAppButtonState(0);
    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    Capture(minimised);
    // Nulling the pointer keeps the fixture from holding a deleted form if a later assertion ends
    // the test early.
    delete Form;
    Form = nullptr;

    MainWindowRibbon(420);
    // 420 is the in-between width: separators have begun to show, but the tabs do not scroll yet.
    ASSERT_GT(ViewInfo()->GetTabsViewInfo()->GetSeparatorAlpha(), 0);
    ASSERT_FALSE(ViewInfo()->GetTabsViewInfo()->IsScrolling());
    Capture(shrunk);
    delete Form;
    Form = nullptr;

    MainWindowRibbon(400, ScrollingTabCaptions());
    ASSERT_TRUE(ViewInfo()->GetTabsViewInfo()->IsScrolling());
    ViewInfo()->GetTabsViewInfo()->SetScrollOffset(40);
    test_driver::PumpUntilIdle();
    Capture(scrolling);

    TBitmap sheet;
    Stack(sheet, {&optimal, &hot, &pressed, &minimised, &shrunk, &scrolling});
    SaveScreenshot(sheet, std::string("ribbon_frame_") + GetParam());
}

TEST_P(RibbonScreenshotTest, CardWindowCaptionOnly)
{
    NewRibbon({}, 1106, 600, true);
    Form->SetCaption("Карточка организации"_cp);
    Ribbon->SetShowTabHeaders(false);
    Ribbon->SetShowTabGroups(false);
    Ribbon->SetColorSchemeName(GetParam());
    test_driver::PumpUntilIdle();
    // Confirms that both bands are really hidden, so that the pictures show the caption alone.
    ASSERT_FALSE(ViewInfo()->AreTabsShown());
    ASSERT_FALSE(ViewInfo()->AreGroupsShown());
    TBitmap active, inactive, sheet;
    Capture(active, true);
    Capture(inactive, false);
    Stack(sheet, {&active, &inactive});
    SaveScreenshot(sheet, std::string("ribbon_card_caption_") + GetParam());
}

// The string is both the scheme name and the file suffix, so "Blue" gives ribbon_frame_Blue and
// ribbon_card_caption_Blue.
INSTANTIATE_TEST_SUITE_P(Schemes, RibbonScreenshotTest, ::testing::Values("Blue", "Black", "Silver"));

} // namespace
