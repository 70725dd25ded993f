/*
 * Checks how rows of the customizing form's command lists are painted by sampling single pixels
 * and comparing them with system colours. The row tests share a fixture that supplies one command
 * with a glyph and one without, and draws a row into an off-screen bitmap. The painter follows the
 * manager's style, so a test sets the style before it fetches the painter. The check button test
 * instead shows a real form, moves the mouse and reads pixels back from the screen.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"

#include <functional>
#include <memory>
#include <typeinfo>

namespace
{
class ListPainters : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
        WithPicture = NewItem<TdxBarButton>("bOpen", "&Open");
        // A red square on the transparent colour, which the left-bottom pixel names.
        TBitmap* glyph = WithPicture->GetGlyph();
        // The red square stops short of the glyph's edges (4 to 11 of 0 to 15), so the bottom-left
        // pixel stays fuchsia and keeps naming the transparent colour.
        glyph->SetSize(16, 16);
        glyph->GetCanvas()->GetBrush()->SetColor(clFuchsia);
        glyph->GetCanvas()->FillRect({0, 0, 16, 16});
        glyph->GetCanvas()->GetBrush()->SetColor(clRed);
        glyph->GetCanvas()->FillRect({4, 4, 12, 12});
        WithoutPicture = NewItem<TdxBarButton>("bSave", "&Save");
    }
    // The row drawn into a fresh 200 x 22 picture.
    std::unique_ptr<TBitmap> Row(const TdxBarCustomizingFormPainter& painter, TdxBarItem* item, TOwnerDrawState state)
    {
        // Rows start from the same black background, so two rows of one item differ only where the
        // painter drew them differently. The focus frame test relies on this.
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(200, 22);
        bitmap->GetCanvas()->GetBrush()->SetColor(clBlack);
        bitmap->GetCanvas()->FillRect({0, 0, 200, 22});
        DrawItemCustomizingRow(painter, bitmap->GetCanvas(), TRect{0, 0, 200, 22}, state, item);
        return bitmap;
    }
    // System colours are resolved to RGB here, so expected values must go through ColorToRGB too
    // before they are compared.
    static COLORREF At(TBitmap* bitmap, int x, int y) { return ColorToRGB(bitmap->GetCanvas()->GetPixels(x, y)); }
    TdxBarButton* WithPicture = nullptr;
    TdxBarButton* WithoutPicture = nullptr;
};

// The dynamic type of the manager's customizing-form painter.
const std::type_info& PainterType(TdxBarManager* manager)
{
    // Must stay a reference: a copy would be sliced to the declared type, and typeid would no
    // longer see the derived painter.
    const auto& painter = GetCustomizingFormPainter(manager);
    return typeid(painter);
}

TEST_F(ListPainters, EachStyleHasItsPainter)
{
    Manager->SetStyle(bmsStandard);
    EXPECT_EQ(PainterType(Manager), typeid(TdxBarCustomizingFormStandardPainter));
    Manager->SetStyle(bmsFlat);
    EXPECT_EQ(PainterType(Manager), typeid(TdxBarCustomizingFormFlatPainter));
    Manager->SetStyle(bmsOffice11);
    EXPECT_EQ(PainterType(Manager), typeid(TdxBarCustomizingFormOffice11Painter));
    // Coming straight from bmsOffice11, this passes only if the style change really switches back
    // to the standard painter.
    Manager->SetStyle(bmsEnhanced);
    EXPECT_EQ(PainterType(Manager), typeid(TdxBarCustomizingFormStandardPainter));
}

TEST_F(ListPainters, ASelectedCommandKeepsItsGlyphColumnOnlyWhenItHasAPicture)
{
    Manager->SetStyle(bmsStandard);
    const TdxBarCustomizingFormPainter& painter = GetCustomizingFormPainter(Manager);
    const COLORREF face = ColorToRGB(clBtnFace);
    const COLORREF highlight = ColorToRGB(clHighlight);
    auto picture = Row(painter, WithPicture, {odSelected});
    EXPECT_EQ(At(picture.get(), 3, 3), face) << "glyph column of a command with a picture";
    // A 16-pixel glyph centred in the 22-pixel row starts at y = 3, so its red square covers y = 7
    // to 14 and the sample at 11 falls inside it.
    EXPECT_EQ(At(picture.get(), 11, 11), ColorToRGB(clRed)) << "the picture, centred in the column";
    EXPECT_EQ(At(picture.get(), 0, 0), ColorToRGB(clBtnHighlight)) << "the raised edge round the column";
    EXPECT_EQ(At(picture.get(), 120, 2), highlight) << "caption area";
    auto plain = Row(painter, WithoutPicture, {odSelected});
    // Same point as in the glyph column above: with no picture the highlight runs over it.
    EXPECT_EQ(At(plain.get(), 3, 3), highlight);
    EXPECT_EQ(At(plain.get(), 120, 2), highlight);
    auto unselected = Row(painter, WithoutPicture, {});
    EXPECT_EQ(At(unselected.get(), 3, 3), face);
    EXPECT_EQ(At(unselected.get(), 120, 2), face);
}

TEST_F(ListPainters, SubItemsShowAnArrowAndEditorsABox)
{
    Manager->SetStyle(bmsStandard);
    const TdxBarCustomizingFormPainter& painter = GetCustomizingFormPainter(Manager);
    auto* sub = NewItem<TdxBarSubItem>("sRecent", "Recent");
    auto row = Row(painter, sub, {});
    // The arrow's first column: 7 pixels from (191, 7) down.
    EXPECT_EQ(At(row.get(), 191, 7), ColorToRGB(row->GetCanvas()->GetFont()->GetColor()));
    EXPECT_EQ(At(row.get(), 191, 13), ColorToRGB(row->GetCanvas()->GetFont()->GetColor()));
    // The arrow's column ends at 7 + 7 - 1 = 13, so y = 15 is already background.
    EXPECT_EQ(At(row.get(), 191, 15), ColorToRGB(clBtnFace));
    auto* edit = NewItem<TdxBarEdit>("eFind", "Find");
    auto editRow = Row(painter, edit, {});
    // The box right of the caption is white inside its frame, up to the row's end.
    EXPECT_EQ(At(editRow.get(), 150, 11), ColorToRGB(clWindow));
    EXPECT_EQ(At(editRow.get(), 1, 2), ColorToRGB(clBtnFace)) << "caption box";
}

TEST_F(ListPainters, TheThemedFocusFrameStartsPastTheGlyphColumn)
{
    Manager->SetStyle(bmsStandard);
    // Constructed directly, because none of the four styles tested above selects this painter.
    const TdxBarCustomizingFormXPPainter xp;
    struct Case
    {
        TdxBarItem* Item;
        int FirstChangedColumn;
    };
    for (const Case& c : {Case{WithPicture, 24}, Case{WithoutPicture, 0}}) {
        auto plain = Row(xp, c.Item, {odSelected});
        auto focused = Row(xp, c.Item, {odSelected, odFocused});
        // Stays -1 if focus changes nothing, which matches neither expected column and fails the
        // check.
        int first = -1;
        // Columns form the outer loop, so the first difference found is the leftmost one. The
        // break leaves only the inner loop; the test on first ends the outer one.
        for (int x = 0; x < 200 && first < 0; ++x)
            for (int y = 0; y < 22; ++y)
                if (At(plain.get(), x, y) != At(focused.get(), x, y)) {
                    first = x;
                    break;
                }
        EXPECT_EQ(first, c.FirstChangedColumn) << c.Item->Name();
    }
}

TEST_F(ListPainters, TheFlatPainterFramesTheSelectedRow)
{
    Manager->SetStyle(bmsFlat);
    const TdxBarCustomizingFormPainter& painter = GetCustomizingFormPainter(Manager);
    auto row = Row(painter, WithoutPicture, {odSelected});
    EXPECT_EQ(At(row.get(), 0, 10), ColorToRGB(clHighlight)) << "selection frame";
    EXPECT_EQ(At(row.get(), 100, 10), ColorToRGB(Manager->GetFlatSelectedColor()));
    // Unlike the standard painter, which fills an unselected row with the face colour throughout,
    // the flat one keeps that colour for the glyph column and uses the window colour beyond it.
    auto unselected = Row(painter, WithoutPicture, {});
    EXPECT_EQ(At(unselected.get(), 3, 3), ColorToRGB(clBtnFace)) << "glyph column";
    EXPECT_EQ(At(unselected.get(), 100, 3), ColorToRGB(clWindow));
}

} // namespace

namespace
{
// The check button's three looks on an active form: flat while up and away from the cursor, a
// raised edge under the cursor, a sunken edge while down (its menu open).
TEST_F(ListPainters, TheCheckButtonShowsUpHotAndDown)
{
    Form->SetBounds(100, 50, 300, 120);
    auto* button = new TCheckableButton(Form);
    button->SetParent(Form);
    button->SetBounds(20, 20, 90, 20);
    button->SetCaption("Изменить..."_cp);
    Form->Show();
    // The form must be shown and settled before the button's corners are converted to screen
    // coordinates.
    test_driver::PumpUntilIdle();
    const TPoint topLeft = button->ClientToScreen({0, 0});
    // Width and height are exclusive bounds, so the last pixel of the 90 x 20 button is (89, 19).
    const TPoint bottomRight = button->ClientToScreen({button->GetWidth() - 1, button->GetHeight() - 1});
    struct Look
    {
        const char* What;
        std::function<void()> Make;
        // Expected colours of the two opposite corner pixels. A raised edge is light at the top
        // left and dark at the bottom right; a sunken edge swaps them.
        TColor TopLeft, BottomRight;
    } looks[] = {
        {"up", [&] { test_driver::MoveMouse({10, 10}); }, clBtnFace, clBtnFace},
        {"hot", [&] { test_driver::MoveMouse(button->ClientToScreen({30, 10})); }, clBtnHighlight, clBtnShadow},
        {"down", [&] { button->SetDown(true); }, clBtnShadow, clBtnHighlight},
    };
    // The order matters, as state carries over: the button is pressed down while the cursor still
    // rests on it from the hot step.
    for (const Look& look : looks) {
        look.Make();
        button->Invalidate();
        // Lets the invalidated button repaint before its pixels are read from the screen.
        test_driver::PumpUntilIdle();
        EXPECT_EQ(test_driver::ReadPixel(topLeft), COLORREF(ColorToRGB(look.TopLeft))) << look.What;
        EXPECT_EQ(test_driver::ReadPixel(bottomRight), COLORREF(ColorToRGB(look.BottomRight))) << look.What;
    }
    // Taken after the loop, so the picture shows the down state.
    EXPECT_TRUE(test_driver::Screenshot("bars_check_button_down.png"));
}
} // namespace
