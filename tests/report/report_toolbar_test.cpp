/*
 * Drives the toolbar button and separator on a shown form and judges them by pixels read back and
 * by the alignment they end up with. The fixture supplies a form, a bar along its top and a button
 * with a folder glyph, and the control tests add what else they need to that form. Pixel checks
 * pump messages after a change, so that repainting is done before the read. The glyph test needs
 * no window and inspects the bitmaps directly.
 */
#include "platform/forms/custom_panel.h"
#include "platform/gdi/system_colors.h"
#include "report/report_toolbar.h"
#include "report/report_toolbar_glyphs.h"
#include "tests/platform/forms/forms_app_test_support.h"

namespace
{
// Equal channels count as grey, so black and white pass too; a test that needs a certain shade
// must compare it as well.
bool IsGrey(COLORREF c)
{
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
}
}  // namespace

class ReportToolbarTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        Form = new TForm(nullptr);
        Form->SetBounds(100, 100, 300, 200);
        Bar = new TPanel(Form);
        Bar->SetParent(Form);
        Bar->SetBounds(0, 0, 300, 30);
        Bar->SetAlign(alTop);
        Button = new TfrTBButton(Form);
        Button->SetParent(Bar);
        Button->SetBounds(0, 0, 24, 24);
        LoadToolbarGlyph(*Button->GetGlyph(), ToolbarGlyph::Open);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The bar and the button have the form as owner and go with it, so they get no delete of
        // their own.
        delete Form;
        FormsAppTest::TearDown();
    }
    // The colour at the middle of the folder's front, where the glyph is yellow.
    COLORREF GlyphPixel() { return form_test_driver::ReadPixel(Button, TPoint{4 + 7, 4 + 10}); }

    TForm* Form = nullptr;
    TPanel* Bar = nullptr;
    TfrTBButton* Button = nullptr;
};

TEST_F(ReportToolbarTest, AGreyedInactiveGlyphTakesItsColoursOnlyUnderThePointer)
{
    ASSERT_TRUE(Button->GetFlat());
    ASSERT_TRUE(Button->GetGrayedInactive());
    const COLORREF quiet = GlyphPixel();
    EXPECT_TRUE(IsGrey(quiet)) << std::hex << quiet;
    // Pins the exact shade, which IsGrey alone would leave open.
    EXPECT_EQ(quiet, ColorToRGB(GreyedPixel(TColor(RGB(252, 233, 79)))));
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(Button));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GlyphPixel(), RGB(252, 233, 79));
    // x = 200 is well to the right of the 24-pixel button but still on the bar, so the pointer
    // leaves the button without leaving the form.
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(Bar, TPoint{200, 15}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(IsGrey(GlyphPixel()));
    // The pointer is still off the button here, so the colours must come back from the property
    // alone.
    Button->SetGrayedInactive(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GlyphPixel(), RGB(252, 233, 79));
}

// The button and separator take their alignment from the panel around their bar: a bar docked left
// or right stacks them from the top, otherwise they line up from the left.
TEST_F(ReportToolbarTest, ToolbarControlsLineUpFromTheTopOfAVerticalBar)
{
    struct Case
    {
        TAlign OuterAlign;
        TAlign Expected;
    };
    const Case cases[] = {{alRight, alTop}, {alLeft, alTop}, {alTop, alLeft}, {alNone, alLeft}};
    for (const Case& c : cases) {
        auto* outer = new TPanel(Form);
        outer->SetParent(Form);
        // Set before the controls are parented, because their alignment is read straight after
        // SetParent with no messages pumped.
        outer->SetAlign(c.OuterAlign);
        auto* bar = new TPanel(Form);
        bar->SetParent(outer);
        auto* button = new TfrTBButton(Form);
        button->SetParent(bar);
        auto* separator = new TfrTBSeparator(Form);
        separator->SetParent(bar);
        EXPECT_EQ(button->GetAlign(), c.Expected) << "outer align " << int(c.OuterAlign);
        EXPECT_EQ(separator->GetAlign(), c.Expected) << "outer align " << int(c.OuterAlign);
    }
}

TEST_F(ReportToolbarTest, ASeparatorDrawsAnEtchedLineAcrossItsMiddle)
{
    auto* separator = new TfrTBSeparator(Form);
    separator->SetParent(Bar);
    separator->SetBounds(40, 0, 8, 24);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(separator->GetAlign(), alLeft);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Taken from the laid-out width: at 8 pixels x is 4, so the shadow is column 3 and the
    // highlight column 4.
    const Integer x = separator->GetWidth() / 2;
    EXPECT_EQ(form_test_driver::ReadPixel(separator, TPoint{x - 1, 10}), shadow);
    EXPECT_EQ(form_test_driver::ReadPixel(separator, TPoint{x, 10}), highlight);
    // Row 1 lies above the etched line, which stops short of the separator's top edge.
    EXPECT_EQ(form_test_driver::ReadPixel(separator, TPoint{x - 1, 1}), face);
    separator->SetDrawBevel(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::ReadPixel(separator, TPoint{x - 1, 10}), face);
}

TEST(ReportToolbarGlyphs, EveryGlyphKeysOutItsBackgroundFromTheBottomLeftCorner)
{
    const ToolbarGlyph glyphs[] = {ToolbarGlyph::Zoom,      ToolbarGlyph::Open, ToolbarGlyph::Save,
                                   ToolbarGlyph::Print,     ToolbarGlyph::PageSetup, ToolbarGlyph::Find,
                                   ToolbarGlyph::Help,      ToolbarGlyph::Close,     ToolbarGlyph::PageUp,
                                   ToolbarGlyph::PageDown};
    for (ToolbarGlyph glyph : glyphs) {
        TBitmap bitmap;
        LoadToolbarGlyph(bitmap, glyph);
        // Stops here on an empty bitmap, whose bottom row would be -1.
        ASSERT_FALSE(bitmap.GetEmpty());
        EXPECT_EQ(bitmap.GetCanvas()->GetPixels(0, bitmap.GetHeight() - 1), clOlive) << int(glyph);
        Integer drawn = 0;
        for (Integer y = 0; y < bitmap.GetHeight(); ++y)
            for (Integer x = 0; x < bitmap.GetWidth(); ++x)
                drawn += bitmap.GetCanvas()->GetPixels(x, y) != clOlive;
        // Guards against a glyph that is nearly all background: a 16 by 16 bitmap would need more
        // than 256 / 5 = 51 drawn pixels.
        EXPECT_GT(drawn, bitmap.GetWidth() * bitmap.GetHeight() / 5) << int(glyph);
    }
}
