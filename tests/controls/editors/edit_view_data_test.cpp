/*
 * Checks the layout step of an editor, which turns style, properties, mouse input and host state
 * into the rectangles, states and colours kept in ViewInfo. Tests set the style and add buttons,
 * build the view data with MakeViewData, then let Calculate fill ViewInfo for given bounds. Host
 * stands for the surrounding editor and supplies focus, capture and the pressed button, so a test
 * can change it between two calculations. The size tests call GetEditSize instead, which measures
 * without given bounds.
 */
#include "controls/editors/edit_view_data.h"

#include "controls/editors/edit_paint.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/editors/edit_view_test_support.h"

namespace {

class EditViewDataTest : public EditViewTest
{
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        // A transparent border would add one pixel on each side. Without it the single border
        // takes exactly one, so the inside of a 100 x 20 editor is {1, 1, 99, 19}, the base of the
        // numbers below.
        Style->SetTransparentBorder(false);
        Style->SetBorderStyle(ebsSingle);
    }
    int ButtonWidth(int index) const { return RectWidth(ViewInfo.Button(index).Bounds); }
};

TEST_F(EditViewDataTest, BorderExtentFollowsStyleEdgesAndShadow)
{
    struct Case
    {
        TcxEditBorderStyle Border;
        TcxBorders Edges;
        bool Shadow;
        bool TransparentBorder;
        // Four margins in the order left, top, right, bottom, not a position: {2, 0, 0, 2} is a
        // two-pixel border on the left and bottom edges only.
        TRect Expected;
    };
    // The shadow adds three pixels on the right and bottom, so a flat border of 2 becomes {2, 2,
    // 5, 5} and leaves {2, 2, 95, 15} of a 100 x 20 editor. The transparent border turns a single
    // border's 1 into 2 on every side.
    const Case cases[] = {
        {ebsSingle, cxBordersAll, false, false, {1, 1, 1, 1}},
        {ebsThick, cxBordersAll, false, false, {2, 2, 2, 2}},
        {ebs3D, TcxBorders{bLeft, bBottom}, false, false, {2, 0, 0, 2}},
        {ebsUltraFlat, cxBordersAll, false, false, {1, 1, 1, 1}},
        {ebsNone, cxBordersAll, false, false, {0, 0, 0, 0}},
        {ebsFlat, cxBordersAll, true, false, {2, 2, 5, 5}},
        {ebsSingle, cxBordersAll, false, true, {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        Style->SetBorderStyle(c.Border);
        Style->SetEdges(c.Edges);
        Style->SetShadow(c.Shadow);
        Style->SetTransparentBorder(c.TransparentBorder);
        MakeViewData();
        Calculate({0, 0, 100, 20});
        EXPECT_EQ(ViewInfo.BorderExtent, c.Expected) << int(c.Border);
        EXPECT_EQ(ViewInfo.BorderRect, RectInsideMargins(TRect{0, 0, 100, 20}, c.Expected)) << int(c.Border);
        EXPECT_EQ(ViewInfo.ClientRect, ViewInfo.BorderRect) << "no buttons";
    }
}

TEST_F(EditViewDataTest, ButtonsStackFromTheRightBorderInward)
{
    AddButton(bkEllipsis);
    AddButton(bkDown);
    // A hidden button gets no view info, hence two entries for three buttons. ButtonIndex is what
    // leads from an entry back to the button in the properties.
    AddButton(bkGlyph, 0, true)->SetVisible(false);
    MakeViewData();
    Calculate({0, 0, 100, 20});
    // Buttons without a width of their own are as wide as this metric. It is read from the system
    // because it varies with the display settings.
    const int auto_ = GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_EQ(ViewInfo.ButtonCount(), 2);
    // The last visible button is placed first, at the border.
    EXPECT_EQ(ViewInfo.Button(1).ButtonIndex, 1);
    // The right edge is 100 less the one-pixel border. With a metric of 17 the buttons would be
    // {82, 1, 99, 19} and {65, 1, 82, 19}, and the client area would end at 65.
    EXPECT_EQ(ViewInfo.Button(1).Bounds, (TRect{99 - auto_, 1, 99, 19}));
    EXPECT_EQ(ViewInfo.Button(0).ButtonIndex, 0);
    EXPECT_EQ(ViewInfo.Button(0).Bounds, (TRect{99 - 2 * auto_, 1, 99 - auto_, 19}));
    EXPECT_EQ(ViewInfo.ClientRect, (TRect{1, 1, 99 - 2 * auto_, 19}));
    EXPECT_TRUE(ViewInfo.Button(1).Data.Rightmost);
    EXPECT_TRUE(ViewInfo.Button(0).Data.Leftmost);
    EXPECT_FALSE(ViewInfo.Button(0).Data.ComboBoxStyle);
    EXPECT_EQ(ViewInfo.Button(0).Data.Style, btsHotFlat) << "a single border with hot tracking";
}

TEST_F(EditViewDataTest, ButtonWidthsHonourFixedWidthAboveTheContentMargins)
{
    // A fixed width is kept only while it covers the content margins of 4: 5 stays 5, but the next
    // button's 3 is raised to 4.
    AddButton(bkEllipsis, 5);
    AddButton(bkEllipsis, 3);
    TcxEditButton* text = AddButton(bkText);
    text->SetCaption("&Очень длинная надпись"_cp);
    AddButton(bkText);
    AddButton(bkGlyph, 0, true);
    MakeViewData();
    Calculate({0, 0, 300, 20});
    const int auto_ = GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(ButtonWidth(0), 5);
    EXPECT_EQ(ButtonWidth(1), 4) << "never below the margins";
    // Measured on the visible caption, not on the raw one with its ampersand, plus the margins of
    // 4 and 3 more for text.
    EXPECT_EQ(ButtonWidth(2), 4 + Canvas.Canvas->GetTextWidth(text->GetVisibleCaption()) + 3);
    EXPECT_EQ(ButtonWidth(3), auto_) << "an empty caption is as wide as a scroll bar";
    EXPECT_EQ(ButtonWidth(4), auto_) << "a glyph button without a glyph";
    EXPECT_EQ(ViewInfo.Button(4).Bounds.Left, 1) << "left-aligned";
    EXPECT_EQ(ViewInfo.ClientRect.Left, 1 + auto_);
}

TEST_F(EditViewDataTest, ButtonsOnlyModeSharesTheSpareWidthInProportion)
{
    Properties->SetButtonsViewStyle(kButtonsViewStyleButtonsOnly);
    for (int i = 0; i < 3; ++i)
        AddButton(bkText, 17);
    MakeViewData();
    // 51 pixels of buttons and 10 to spare inside a one-pixel border.
    Calculate({0, 0, 63, 20});
    ASSERT_EQ(ViewInfo.ButtonCount(), 3);
    // The 61 inner pixels are handed out from the last button back. Two buttons get 17 + 3 = 20
    // and the first gets 17 + 4 = 21, so the rounding loss is absorbed and 20 + 20 + 21 fills the
    // width without a gap.
    EXPECT_EQ(ViewInfo.Button(2).Bounds, (TRect{42, 1, 62, 19})) << "17 x 10 div 51 = 3";
    EXPECT_EQ(ViewInfo.Button(1).Bounds, (TRect{22, 1, 42, 19}));
    EXPECT_EQ(ViewInfo.Button(0).Bounds, (TRect{1, 1, 22, 19})) << "the last visited takes the 4 left";
    EXPECT_EQ(ViewInfo.Button(0).VisibleBounds, ViewInfo.Button(0).Bounds);

    // Only the stretchable ones share when some are.
    Properties->GetButtons()->GetItem(1)->SetStretchable(false);
    MakeViewData();
    Calculate({0, 0, 63, 20});
    // Now 34 pixels of stretchable buttons share the 10: 17 x 10 div 34 = 5 for the last, and the
    // remaining 5 for the first. With the fixed 17 between them, 22 + 17 + 22 is again 61.
    EXPECT_EQ(ButtonWidth(2), 22);
    EXPECT_EQ(ButtonWidth(1), 17);
    EXPECT_EQ(ButtonWidth(0), 22);
    EXPECT_EQ(ViewInfo.Button(0).Bounds.Left, 1);
}

TEST_F(EditViewDataTest, PressMoveOffAndBackKeepsTheButtonHeld)
{
    AddButton(bkEllipsis);
    MakeViewData();
    const TRect bounds{0, 0, 100, 20};
    const TPoint over{95, 10};
    const TPoint off{20, 10};
    struct Step
    {
        const char* What;
        TPoint P;
        // The mouse button is 1 both for the press and for the release; Shift tells them apart,
        // since the left key is no longer in it on release.
        int Button;
        TShiftState Shift;
        // The button the host remembers as pressed, or -1. It is still -1 in the press step,
        // because that very calculation finds the press, and 0 while the key stays down.
        int HostPressed;
        TcxEditButtonState Expected;
        // Held needs the pointer over the button as well as the key down, so it drops on moving
        // off, while the host's memory lets it return on moving back without a new press.
        bool Held;
    };
    const Step steps[] = {
        {"hover", over, 0, {}, -1, ebsSelected, false},
        {"press", over, 1, {ssLeft}, -1, ebsPressed, true},
        {"hold", over, 0, {ssLeft}, 0, ebsPressed, true},
        {"move off", off, 0, {ssLeft}, 0, ebsNormal, false},
        {"move back", over, 0, {ssLeft}, 0, ebsPressed, true},
        {"release", over, 1, {}, -1, ebsSelected, false},
        {"leave", off, 0, {}, -1, ebsNormal, false},
    };
    for (const Step& s : steps) {
        Host.Pressed = s.HostPressed;
        // The host has the mouse captured exactly in the steps where a key is down.
        Host.Capture = !s.Shift.Empty();
        Calculate(bounds, s.P, s.Button, s.Shift);
        EXPECT_EQ(ViewInfo.Button(0).Data.State, s.Expected) << s.What;
        EXPECT_EQ(ViewInfo.IsButtonHeld, s.Held) << s.What;
        // A pressed button is not also reported as hot: at most one of the two indexes is 0, and
        // the other is -1.
        EXPECT_EQ(ViewInfo.PressedButton, s.Expected == ebsPressed ? 0 : -1) << s.What;
        EXPECT_EQ(ViewInfo.HotButton, s.Expected == ebsSelected ? 0 : -1) << s.What;
    }
}

TEST_F(EditViewDataTest, DisabledButtonsAndHiddenButtons)
{
    AddButton(bkEllipsis)->SetEnabled(false);
    AddButton(bkDown);
    MakeViewData();
    Calculate({0, 0, 100, 20}, {95, 10});
    EXPECT_EQ(ViewInfo.Button(0).Data.State, ebsDisabled);
    EXPECT_EQ(ViewInfo.Button(1).Data.State, ebsSelected);
    // Disabling the editor overrides the state of every button. It is set on the existing view
    // data, and the next calculation picks it up.
    ViewData->Enabled = false;
    Calculate({0, 0, 100, 20}, {95, 10});
    EXPECT_EQ(ViewInfo.Button(1).Data.State, ebsDisabled);
    // The pointer is still over the editor, but a disabled one does not gain the hot state beside
    // the disabled one.
    EXPECT_EQ(ViewInfo.ContainerState, TcxContainerState{cxcsDisabled});

    Style->SetButtonTransparency(ebtHideInactive);
    MakeViewData();
    Calculate({0, 0, 100, 20});
    EXPECT_EQ(ViewInfo.ButtonCount(), 0);
    EXPECT_EQ(ViewInfo.ClientRect, ViewInfo.BorderRect);
    // Focus alone brings the buttons back, with the same view data. The disabled one returns too,
    // as it is hidden by inactivity and not by its own state.
    Host.Focused = true;
    Calculate({0, 0, 100, 20});
    EXPECT_EQ(ViewInfo.ButtonCount(), 2);
}

TEST_F(EditViewDataTest, UltraFlatBorderLightsUpWhenActive)
{
    for (TcxEditBorderStyle border : {ebsUltraFlat, ebsOffice11}) {
        Style->SetBorderStyle(border);
        MakeViewData();
        const TColor hot = GetEditHotBorderColor(border == ebsOffice11);
        // The previous border's round ended with focus on, which would make the idle colour below
        // come out hot.
        Host.Focused = false;
        Calculate({0, 0, 100, 20});
        EXPECT_EQ(ViewInfo.BorderColor, clBtnShadow);
        EXPECT_EQ(ViewInfo.EditBorderStyle, ebsSingle) << "drawn as a single line";
        Calculate({0, 0, 100, 20}, {50, 10});
        EXPECT_EQ(ViewInfo.BorderColor, hot) << "hot with hot tracking";
        Host.Focused = true;
        Calculate({0, 0, 100, 20});
        EXPECT_EQ(ViewInfo.BorderColor, hot) << "focused";
    }
    EXPECT_EQ(GetEditHotBorderColor(false), clHighlight);
    EXPECT_EQ(GetEditHotBorderColor(true), Office11Color(41));
}

TEST_F(EditViewDataTest, ResolvedButtonStyleFollowsBorderOrLookAndFeel)
{
    AddButton(bkDown);
    struct Case
    {
        TcxEditBorderStyle Border;
        bool HotTrack;
        bool Inplace;
        TcxEditButtonStyle Expected;
    };
    // The border decides only for a standalone editor with hot tracking. No border gives btsSimple
    // with tracking but btsOffice11 without, and a single border gives btsOffice11 once in place.
    const Case cases[] = {
        {ebsSingle, true, false, btsHotFlat}, {ebsThick, true, false, bts3D},    {ebsFlat, true, false, btsFlat},
        {ebsNone, true, false, btsSimple},    {ebsNone, false, false, btsOffice11}, {ebsSingle, true, true, btsOffice11},
        {ebsUltraFlat, true, false, btsUltraFlat},
    };
    for (const Case& c : cases) {
        Style->SetBorderStyle(c.Border);
        Style->SetHotTrack(c.HotTrack);
        MakeViewData(c.Inplace);
        EXPECT_EQ(ViewData->GetResolvedButtonStyle(), c.Expected) << int(c.Border) << c.Inplace;
    }
    Style->SetButtonStyle(btsFlat);
    // An explicit button style beats the border: the last case left an ultra-flat one, which would
    // otherwise give btsUltraFlat.
    EXPECT_EQ(ViewData->GetResolvedButtonStyle(), btsFlat);
}

TEST_F(EditViewDataTest, SizeRequestNarrowerThanTheFixedPartAnswersThatWidth)
{
    AddButton(bkEllipsis, 30);
    MakeViewData();
    const TSize free = ViewData->GetEditSize(Canvas.Canvas.get(), Variant(), nullptr, {});
    EXPECT_EQ(free.cx, 32) << "border and button";
    EXPECT_EQ(free.cy, 2);
    // The third number is the requested width. Below the fixed part of 1 + 30 + 1 = 32 it is
    // returned as it is; above it the answer stays 32.
    const TSize narrow = ViewData->GetEditSize(Canvas.Canvas.get(), Variant(), nullptr, {-1, 0, 10});
    EXPECT_EQ(narrow.cx, 10);
    const TSize wide = ViewData->GetEditSize(Canvas.Canvas.get(), Variant(), nullptr, {-1, 0, 80});
    EXPECT_EQ(wide.cx, 32) << "no content here to widen";
}

} // namespace

namespace {

TEST_F(EditViewDataTest, TallGlyphButtonsRaiseTheMinimumHeight)
{
    TBitmap glyph;
    glyph.SetSize(12, 16);
    AddButton(bkGlyph)->SetGlyph(&glyph);
    MakeViewData();
    const TSize size = ViewData->GetEditSize(Canvas.Canvas.get(), Variant(), nullptr, {});
    // The glyph, the border above and below it and the content offset of hot-flat buttons.
    EXPECT_EQ(size.cy, 16 + 2 + 2);
    EXPECT_EQ(size.cx, 2 + 12 + 4) << "border, glyph and the button's margins";
}

} // namespace

namespace {

TEST_F(EditViewDataTest, ButtonsOnlyEditorIsMeasuredAsWideAsItsButtons)
{
    Properties->SetButtonsViewStyle(kButtonsViewStyleButtonsOnly);
    AddButton(bkText, 17);
    AddButton(bkText, 20);
    MakeViewData();
    const TSize size = ViewData->GetEditSize(Canvas.Canvas.get(), Variant(), nullptr, {});
    // The answer is the fixed widths and the two border pixels, 39. The sharing of spare pixels
    // belongs to a calculation with real bounds, where there is a width to fill.
    EXPECT_EQ(size.cx, 1 + 17 + 20 + 1) << "no spare width is shared while measuring";
}

} // namespace
