/*
 * Checks speed buttons from single properties up to painted pixels: glyph images and their
 * transparent colour, groups that hold one button down, flat and pressed looks, layout, actions
 * and reading from a text description. The fixture's helpers make buttons on a white root and turn
 * points on a control into screen points for the mouse. Changes to a button show after the message
 * queue is pumped, so the tests pump before they read a pixel.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/forms/actions.h"
#include "platform/forms/colors.h"
#include "platform/forms/std_speed_button.h"
#include "platform/forms/std_tool_bar.h"

namespace
{
class SpeedButtons : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FRoot->SetColor(clWhite);
    }

    // Makes a 26 x 26 button on the root. A group index of 0, the default, means that it belongs
    // to no group.
    TSpeedButton* Button(Integer left, Integer top, Integer groupIndex = 0)
    {
        auto* button = new TSpeedButton(FRoot);
        button->SetBounds(left, top, 26, 26);
        button->SetGroupIndex(groupIndex);
        button->SetParent(FRoot);
        return button;
    }

    COLORREF Pixel(Integer x, Integer y) { return test_driver::ReadWindowPixel(FRoot->GetHandle(), {x, y}); }
    TPoint Screen(TControl* control, Integer x, Integer y)
    {
        // The control's position is added to the point and converted through the root's window, so
        // this holds for controls placed directly on the root.
        return test_driver::ScreenPointOf(FRoot->GetHandle(), {control->GetLeft() + x, control->GetTop() + y});
    }
    // The middle of a 26 x 26 button.
    void ClickOn(TControl* control) { test_driver::Click(Screen(control, 13, 13)); }

    // A 16 x 16 glyph of one colour with a square of another from (4, 4) to (11, 11).
    static void PaintGlyph(TBitmap* glyph, TColor background, TColor square)
    {
        glyph->SetSize(16, 16);
        TCanvas* canvas = glyph->GetCanvas();
        canvas->GetBrush()->SetColor(background);
        canvas->FillRect({0, 0, 16, 16});
        canvas->GetBrush()->SetColor(square);
        // FillRect leaves out the right and bottom edges, so 12 ends the square at 11. The bottom
        // left pixel keeps the background colour, which matters because a glyph takes its
        // transparent colour from there.
        canvas->FillRect({4, 4, 12, 12});
    }
};

TEST_F(SpeedButtons, AGlyphsShapeSetsNumGlyphsWhenItHoldsWholeSquaresBelowFive)
{
    struct Case
    {
        Integer Width, Height;
        Integer Expected;  // NumGlyphs after the glyph is set, starting from 2
    };
    // The width is divided by the height: 64 / 16 = 4 images and 48 / 16 = 3. 80 / 16 = 5 is too
    // many and counts as one image. 40 is no multiple of 16 and an empty glyph has no shape, so
    // both keep the 2 set before.
    const Case cases[] = {{64, 16, 4}, {80, 16, 1}, {40, 16, 2}, {16, 16, 1}, {48, 16, 3}, {0, 0, 2}};
    for (const Case& c : cases) {
        TSpeedButton* button = Button(0, 0);
        button->SetNumGlyphs(2);
        TBitmap glyph;
        glyph.SetSize(c.Width, c.Height);
        button->SetGlyph(&glyph);
        EXPECT_EQ(button->GetNumGlyphs(), c.Expected) << c.Width << " x " << c.Height;
        delete button;
    }
    // Out of range counts are refused.
    TSpeedButton* button = Button(0, 0);
    for (Integer bad : {0, 5, -1})
        button->SetNumGlyphs(bad);
    // The count is still the 1 a new button starts with.
    EXPECT_EQ(button->GetNumGlyphs(), 1);
}

TEST_F(SpeedButtons, ButtonsOfAGroupHoldOneDownAndAllowAllUpLetsItUp)
{
    TSpeedButton* a = Button(10, 10, 1);
    TSpeedButton* b = Button(40, 10, 1);
    TSpeedButton* c = Button(70, 10, 1);
    TSpeedButton* other = Button(100, 10, 2);
    TSpeedButton* plain = Button(130, 10, 0);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    // Put down first, so that the checks on the other group can show that it stays untouched.
    other->SetDown(true);

    ClickOn(b);
    EXPECT_TRUE(b->GetDown());
    EXPECT_EQ(clicks, 1);
    // Setting Down by code lets the rest of the group up just as a click does.
    a->SetDown(true);
    EXPECT_TRUE(a->GetDown());
    EXPECT_FALSE(b->GetDown()) << "the group lets the others up";
    EXPECT_FALSE(c->GetDown());
    EXPECT_TRUE(other->GetDown()) << "another group is left alone";

    // Without AllowAllUp a click on the down button keeps it down (and still clicks).
    ClickOn(a);
    EXPECT_TRUE(a->GetDown());
    a->SetDown(false);
    // Code cannot let up the last down button of a group either while AllowAllUp is off.
    EXPECT_TRUE(a->GetDown());

    // AllowAllUp set on one button reaches the whole group.
    c->SetAllowAllUp(true);
    EXPECT_TRUE(a->GetAllowAllUp());
    EXPECT_TRUE(b->GetAllowAllUp());
    ClickOn(a);
    EXPECT_FALSE(a->GetDown());
    // Letting the button up does not put another one down in its place; the group may now be
    // empty.
    EXPECT_FALSE(b->GetDown() || c->GetDown());

    // Outside a group a button never stays down.
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());
    ClickOn(plain);
    EXPECT_FALSE(plain->GetDown());
}

TEST_F(SpeedButtons, TheGlyphKeysOutItsBottomLeftColourUnlessOneIsFixed)
{
    TSpeedButton* button = Button(10, 10);
    // An empty glyph keys out olive.
    EXPECT_EQ(button->GetTransparentColor(), clOlive);
    TBitmap glyph;
    PaintGlyph(&glyph, clOlive, clRed);
    button->SetGlyph(&glyph);
    test_driver::PumpUntilIdle();
    // Centred in the 26 x 26 button: the glyph starts at (26 - 16) / 2 = 5.
    const Integer gx = 10 + 5;
    const Integer gy = 10 + 5;
    const COLORREF face = ColorToRGB(clBtnFace);
    // Glyph point (1, 1) is in the background and (8, 8) in the square, which runs from 4 to 11.
    EXPECT_EQ(Pixel(gx + 1, gy + 1), face) << "the olive corner is keyed out";
    EXPECT_EQ(Pixel(gx + 8, gy + 8), ColorToRGB(clRed));

    // A fixed colour keys out that colour instead.
    button->GetGlyph()->SetTransparentColor(clRed);
    // Changing the button's own glyph has to repaint the button without another SetGlyph. The two
    // colours now swap roles: the olive is drawn and the face shows through the square.
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetTransparentColor(), clRed);
    EXPECT_EQ(Pixel(gx + 1, gy + 1), ColorToRGB(clOlive));
    EXPECT_EQ(Pixel(gx + 8, gy + 8), face);
}

TEST_F(SpeedButtons, ASwatchDrawnOnTheGlyphReadsBackAndShows)
{
    // A colour swatch: a fixed transparent colour no swatch uses, a white frame and the colour.
    TSpeedButton* button = Button(10, 10);
    const struct
    {
        TColor Colour;
    } cases[] = {{0x123456}, {clBlack}, {1}};
    // The same button and glyph serve all the colours, so each round also checks that the swatch
    // before it is drawn over.
    for (const auto& c : cases) {
        TBitmap* glyph = button->GetGlyph();
        glyph->SetSize(16, 16);
        // Setting a colour also switches the glyph to tmFixed. Otherwise the bottom left pixel
        // would decide, and drawing the swatch could change what is keyed out.
        glyph->SetTransparentColor(7654321);
        TCanvas* canvas = glyph->GetCanvas();
        canvas->GetPen()->SetColor(clWhite);
        canvas->GetBrush()->SetColor(c.Colour);
        // The pen draws the outline on pixels 1 and 14, and the brush fills 2 to 13. So (3, 3) is
        // the swatch colour and (1, 1) the white frame.
        canvas->Rectangle(1, 1, 15, 15);
        EXPECT_EQ(glyph->GetCanvas()->GetPixels(3, 3), c.Colour);
        EXPECT_EQ(glyph->GetTransparentMode(), tmFixed);
        test_driver::PumpUntilIdle();
        // The glyph starts at 10 + 5 = 15 in the window.
        EXPECT_EQ(Pixel(15 + 3, 15 + 3), COLORREF(c.Colour)) << "the button repaints with the new colour";
        EXPECT_EQ(Pixel(15 + 1, 15 + 1), ColorToRGB(clWhite));
    }
}

TEST_F(SpeedButtons, AFlatButtonShowsItsFrameOnlyUnderThePointer)
{
    TSpeedButton* button = Button(50, 50);
    button->SetFlat(true);
    int entered = 0;
    button->OnMouseEnter = [&](TObject*) { ++entered; };
    // The pointer is first put outside the button, so that the test does not depend on where it
    // was before.
    test_driver::MoveMouse(test_driver::ScreenPointOf(FRoot->GetHandle(), {5, 5}));
    const COLORREF white = ColorToRGB(clWhite);
    EXPECT_EQ(Pixel(50, 50), white) << "transparent and not hot: the panel shows";
    // The opposite corner of the button: 50 + 26 - 1 = 75.
    EXPECT_EQ(Pixel(75, 75), white);

    test_driver::MoveMouse(Screen(button, 13, 13));
    EXPECT_TRUE(button->IsMouseInControl());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Pixel(50, 50), ColorToRGB(clBtnHighlight)) << "raised: light top-left";
    EXPECT_EQ(Pixel(75, 75), ColorToRGB(clBtnShadow)) << "raised: dark bottom-right";
    EXPECT_EQ(Pixel(60, 60), white) << "the face stays transparent";

    test_driver::MoveMouse(test_driver::ScreenPointOf(FRoot->GetHandle(), {5, 5}));
    EXPECT_FALSE(button->IsMouseInControl());
    EXPECT_EQ(Pixel(50, 50), white);

    // A flat button that is not transparent fills its face.
    button->SetTransparent(false);
    test_driver::PumpUntilIdle();
    // The pointer is still outside, so the filled face does not depend on the button being hot.
    EXPECT_EQ(Pixel(60, 60), ColorToRGB(clBtnFace));
}

TEST_F(SpeedButtons, ADownButtonShowsTheCheckeredFaceAndAPressShiftsTheGlyph)
{
    TSpeedButton* button = Button(10, 10, 1);
    button->SetDown(true);
    test_driver::PumpUntilIdle();
    // bsExclusive is the state of a button that its group holds down; one pressed by the mouse is
    // in bsDown, as checked further on.
    EXPECT_EQ(button->GetState(), bsExclusive);
    // Inside the frame the face alternates white and button face pixel by pixel.
    const COLORREF first = Pixel(20, 14);
    const COLORREF second = Pixel(21, 14);
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == ColorToRGB(clWhite) && second == ColorToRGB(clBtnFace)) ||
                (second == ColorToRGB(clWhite) && first == ColorToRGB(clBtnFace)));
    EXPECT_EQ(Pixel(20, 15), second) << "the next row is shifted by one";

    // A glyph moves a pixel down and right while the button is held.
    TSpeedButton* plain = Button(60, 10);
    TBitmap glyph;
    PaintGlyph(&glyph, clOlive, clRed);
    plain->SetGlyph(&glyph);
    test_driver::PumpUntilIdle();
    // The square runs from glyph column 4 to 11; the glyph starts at 60 + 5.
    EXPECT_EQ(Pixel(65 + 12, 15 + 8), ColorToRGB(clBtnFace));
    // The message goes straight to the button without a release, so the pressed look can be read.
    // The pixel checked is glyph column 12, one past the square; shifting the glyph by one brings
    // red column 11 there.
    plain->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(13, 13));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(plain->GetState(), bsDown);
    EXPECT_EQ(Pixel(65 + 12, 15 + 8), ColorToRGB(clRed));
    plain->Perform(WM_LBUTTONUP, 0, MAKELPARAM(13, 13));
    EXPECT_EQ(plain->GetState(), bsUp);
}

TEST_F(SpeedButtons, ADisabledOneImageGlyphIsEmbossedAndItsOwnDisabledImageIsUsedWhenGiven)
{
    TSpeedButton* button = Button(10, 10);
    TBitmap glyph;
    PaintGlyph(&glyph, clOlive, clBlack);
    button->SetGlyph(&glyph);
    button->SetEnabled(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetState(), bsDisabled);
    // The dark square in shadow, its highlight copy showing one pixel below and right of it.
    EXPECT_EQ(Pixel(15 + 6, 15 + 6), ColorToRGB(clBtnShadow));
    // The square ends at 11, so pixel (12, 12) can get its colour only from the copy shifted by
    // one, which covers 5 to 12.
    EXPECT_EQ(Pixel(15 + 12, 15 + 12), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(15 + 1, 15 + 1), ColorToRGB(clBtnFace));

    // Two images: the second is the disabled one, its white taking the highlight colour.
    TBitmap pair;
    // Two images of 16 x 16 side by side. The second starts at column 16, so its square from 20 to
    // 27 is at 4 to 11 within that image, the same place as the blue one.
    pair.SetSize(32, 16);
    TCanvas* canvas = pair.GetCanvas();
    canvas->GetBrush()->SetColor(clOlive);
    canvas->FillRect({0, 0, 32, 16});
    canvas->GetBrush()->SetColor(clBlue);
    canvas->FillRect({4, 4, 12, 12});
    canvas->GetBrush()->SetColor(clWhite);
    canvas->FillRect({20, 4, 28, 12});
    button->SetGlyph(&pair);
    EXPECT_EQ(button->GetNumGlyphs(), 2);
    test_driver::PumpUntilIdle();
    // The button is still disabled, so this pixel comes from the second image. Enabling it again
    // brings back the blue of the first.
    EXPECT_EQ(Pixel(15 + 8, 15 + 8), ColorToRGB(clBtnHighlight));
    button->SetEnabled(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Pixel(15 + 8, 15 + 8), ColorToRGB(clBlue));
}

TEST_F(SpeedButtons, LayoutMarginAndSpacingPlaceGlyphAndCaption)
{
    const TRect client{0, 0, 100, 40};
    const TSize glyph{16, 16};
    const TSize text{30, 14};
    // A Margin or Spacing of -1 leaves that distance to be worked out from the room available.
    struct Case
    {
        TButtonLayout Layout;
        Integer Margin, Spacing;
        TPoint Glyph;
        TPoint Text;
    };
    // Across the layout direction each part is centred by itself: (40 - 16 + 1) / 2 = 12 for the
    // glyph and (40 - 14 + 1) / 2 = 13 for the text. With margin 2 the glyph ends at 18 and the
    // text starts at 18 + (82 - 30) / 2 = 44. On top, the text starts at 3 + 16 + 1 = 20; at the
    // bottom the glyph starts at 40 - 3 - 16 = 21 and the text at 21 - 1 - 14 = 6.
    const Case cases[] = {
        // Centred block: (100 - 16 - 4 - 30 + 1) / 2 = 25.
        {blGlyphLeft, -1, 4, {25, 12}, {45, 13}},
        {blGlyphRight, -1, 4, {59, 12}, {25, 13}},
        // Margin and spacing both free: the room left is cut in three, (100 - 46) / 3 = 18.
        {blGlyphLeft, -1, -1, {18, 12}, {52, 13}},
        // A fixed margin with free spacing centres the text in what follows the glyph.
        {blGlyphLeft, 2, -1, {2, 12}, {44, 13}},
        {blGlyphTop, 3, 1, {42, 3}, {35, 20}},
        {blGlyphBottom, 3, 1, {42, 21}, {35, 6}},
    };
    for (const Case& c : cases) {
        const auto placed = button_glyph::PlaceGlyphAndText(client, glyph, text, c.Layout, c.Margin, c.Spacing);
        EXPECT_EQ(placed.GlyphPos, c.Glyph) << "layout " << c.Layout << " margin " << c.Margin;
        EXPECT_EQ((TPoint{placed.TextBounds.Left, placed.TextBounds.Top}), c.Text)
            << "layout " << c.Layout << " margin " << c.Margin;
    }
    // Without a caption the spacing goes: the glyph alone is centred.
    const auto alone = button_glyph::PlaceGlyphAndText(client, glyph, {0, 0}, blGlyphLeft, -1, 4);
    // (100 - 16 + 1) / 2 = 42. Counting the spacing of 4 as well would have given 40.
    EXPECT_EQ(alone.GlyphPos, (TPoint{42, 12}));
}

TEST_F(SpeedButtons, AnActionDrivesCaptionStateAndClick)
{
    auto* actions = new TActionList(FRoot);
    auto* action = new TAction(FRoot);
    action->SetActionList(actions);
    action->SetCaption("Go");
    action->SetHint("Run it");
    int executed = 0;
    action->OnExecute = [&](TObject*) { ++executed; };
    // The button needs a group, because outside one it would not stay down when the action is
    // checked.
    TSpeedButton* button = Button(10, 10, 3);
    button->SetAction(action);
    EXPECT_EQ(button->GetTextProperty(), "Go");
    EXPECT_EQ(button->GetHint(), "Run it");
    ClickOn(button);
    // The button has no OnClick of its own, so the click goes to the action's OnExecute.
    EXPECT_EQ(executed, 1);

    action->SetEnabled(false);
    EXPECT_FALSE(button->GetEnabled());
    action->SetEnabled(true);
    action->SetChecked(true);
    EXPECT_TRUE(button->GetDown()) << "a checked action holds its grouped button down";
    action->SetVisible(false);
    EXPECT_FALSE(button->GetVisible());

    // A freed action leaves the button without one.
    delete action;
    // The button has to drop its pointer when the action goes, or it would go on using a deleted
    // object.
    EXPECT_EQ(button->GetAction(), nullptr);
}

TEST_F(SpeedButtons, AnAcceleratorOfTheCaptionClicksTheButton)
{
    TSpeedButton* button = Button(10, 10);
    button->SetCaption("&Bold");
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    // The result tells the sender whether the key was taken: 1 for the letter after the ampersand,
    // in either case, and 0 for one that is not the button's. A disabled button does not take its
    // key.
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'b', 0), 1);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'x', 0), 0);
    button->SetEnabled(false);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'b', 0), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SpeedButtons, ADescriptionSetsGroupsAndTheirDownButton)
{
    // AlignLeft is down from the start, which works because it also has a GroupIndex; without a
    // group Down would not hold. Both buttons are in group 2, which the last step of the test
    // relies on.
    constexpr std::string_view kStyles = R"(object Styles: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 40
  object AlignLeft: TSpeedButton
    Left = 4
    Top = 4
    Width = 23
    Height = 22
    GroupIndex = 2
    Down = True
    Caption = 'L'
  end
  object AlignRight: TSpeedButton
    Left = 30
    Top = 4
    Width = 23
    Height = 22
    GroupIndex = 2
    Caption = 'R'
    Flat = True
    Layout = blGlyphTop
    Margin = 2
    Spacing = 1
    NumGlyphs = 2
  end
end
)";
    // The panel has no owner, so the test deletes it itself at the end. The description is read
    // into this existing panel, which gets the host as its parent window afterwards.
    auto* root = new TPanel(nullptr);
    ReadComponentText(root, kStyles);
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();
    // The cast gives null both for a missing name and for a component of another type, so the one
    // assertion below catches either.
    auto* left = dynamic_cast<TSpeedButton*>(root->FindComponent("AlignLeft"));
    auto* right = dynamic_cast<TSpeedButton*>(root->FindComponent("AlignRight"));
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->GetDown());
    EXPECT_EQ(left->GetState(), bsExclusive);
    EXPECT_TRUE(right->GetFlat());
    EXPECT_EQ(right->GetLayout(), blGlyphTop);
    EXPECT_EQ(right->GetMargin(), 2);
    EXPECT_EQ(right->GetSpacing(), 1);
    // The description has no glyph, and without one nothing replaces the count that was read.
    EXPECT_EQ(right->GetNumGlyphs(), 2);
    right->SetDown(true);
    // Buttons made from a description let each other up just like those made in code.
    EXPECT_FALSE(left->GetDown());
    delete root;
}
}  // namespace
