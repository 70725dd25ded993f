/*
 * Checks the colours, gradients, fonts and sign sizes that views 6 and 11 report through their
 * view infos, with plain system colours and with a fake theme behind the visual styles.
 * MakeViewBar builds the same two-group bar for each form test, and InstallThemeWithColours puts
 * the theme under it. A test that changes the theme or a style calls Layout again before reading
 * values. The last test also compares painted pixels with the reported colours, moving the mouse
 * to reach the hot state.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/foundation/visual_styles.h"
#include "controls/navbar/views/navbar_xp_views.h"
#include "platform/user/absent_libraries.h"
#include "tests/controls/foundation/fake_theme.h"

namespace
{

// The explorer-bar colours the fake theme answers: part 1 and 8 by their gradient colours only,
// part 5 by a fill and a border colour, part 12 by its fill.
HRESULT XpExplorerBarColor(HTHEME, int part, int, int property, COLORREF* color)
{
    struct Entry
    {
        int Part, Property;
        COLORREF Color;
    };
    // The values are COLORREFs, with red in the lowest byte: 0xE0A080 is red 0x80, green 0xA0,
    // blue 0xE0.
    static const Entry entries[] = {
        {1, 3810, 0xE0A080}, {1, 3811, 0xC06040}, {5, 3802, 0xF7DFD6}, {5, 3801, 0xFFFFFF},
        {8, 3810, 0xFFFFFF}, {8, 3811, 0xF0D0C6}, {12, 3802, 0xA04010},
    };
    for (const Entry& e : entries)
        if (e.Part == part && e.Property == property) {
            *color = e.Color;
            return 0;
        }
    // A part and property missing from the table fail and leave the output untouched. Part 8 has
    // no entry for 3802, so the view must go on to its gradient pair.
    return E_FAIL;
}

class NavBarXPViewsTest : public NavBarViewsTest
{
protected:
    // First is the active group and later becomes the special one, so the checks of ordinary
    // captions read Second.
    TdxNavBarViewInfo* MakeViewBar(Integer view)
    {
        MakeBar(160, 300);
        Bar->SetView(view);
        First = AddGroup("Центр"_cp);
        Second = AddGroup("Юг"_cp);
        AddItem(First, "Москва"_cp);
        AddItem(Second, "Ростов"_cp);
        Bar->SetActiveGroup(First);
        ShowForm();
        return Layout();
    }
    // Replaces just the colour function of the fake table. The table is installed between
    // finalizing and initializing the visual styles, so that they start with the new functions in
    // place.
    void InstallThemeWithColours()
    {
        ThemeTable table = FakeTheme::Table();
        table.GetThemeColor = &XpExplorerBarColor;
        FinalizeVisualStyles();
        InstallThemeTable(table);
        InitializeVisualStyles();
        FakeTheme::Reset(u"NormalColor");
    }
    // Also runs after the tests that installed no theme, so Remove has to cope with that.
    void TearDown() override
    {
        FakeTheme::Remove();
        NavBarViewsTest::TearDown();
    }
    TdxNavBarGroup* First = nullptr;
    TdxNavBarGroup* Second = nullptr;
};

}  // namespace

TEST_F(NavBarXPViewsTest, WithoutVisualStylesTheXPExplorerBarIsTheExplorerBar)
{
    TdxNavBarViewInfo* info = MakeViewBar(11);
    EXPECT_EQ(info->CaptionSignSize(), 18);
    EXPECT_EQ(info->BackgroundBackColor(), clWindow);
    TdxNavBarGroupViewInfo* group = info->GroupViewInfoOf(Second);
    EXPECT_EQ(group->CaptionBackColor(), clBtnFace);
    EXPECT_EQ(group->BackgroundBackColor(), clWindow);
    EXPECT_EQ(group->BorderColor(), clBtnFace) << "the caption's second colour, as in the explorer bar";
    EXPECT_EQ(group->CaptionFontColor(), clBtnText);
    EXPECT_TRUE(group->CaptionFont()->GetStyle().Contains(fsBold));
}

TEST_F(NavBarXPViewsTest, TheThemedExplorerBarReadsItsPartsFillFirstThenGradient)
{
    MakeViewBar(11);
    InstallThemeWithColours();
    // The bar was laid out before the theme went in, so its view info is fetched again.
    TdxNavBarViewInfo* info = Layout();
    EXPECT_EQ(info->CaptionSignSize(), 22);
    EXPECT_EQ(info->BackgroundBackColor(), TColor(0xE0A080));
    EXPECT_EQ(info->BackgroundBackColor2(), TColor(0xC06040));
    EXPECT_EQ(info->BackgroundGradientMode(), gmVertical);
    TdxNavBarGroupViewInfo* group = info->GroupViewInfoOf(Second);
    // Part 5 has a fill colour: a flat fill.
    EXPECT_EQ(group->BackgroundBackColor(), TColor(0xF7DFD6));
    // A flat fill is reported as two equal colours, which a gradient drawn from them shows as one.
    EXPECT_EQ(group->BackgroundBackColor2(), TColor(0xF7DFD6));
    EXPECT_EQ(group->BorderColor(), TColor(0xFFFFFF));
    // Part 8 has none: its two gradient colours, horizontally.
    EXPECT_EQ(group->CaptionBackColor(), TColor(0xFFFFFF));
    EXPECT_EQ(group->CaptionBackColor2(), TColor(0xF0D0C6));
    EXPECT_EQ(group->CaptionGradientMode(), gmHorizontal);
    // The special group reads part 12.
    Bar->SetShowSpecialGroup(true);
    info = Layout();
    TdxNavBarGroupViewInfo* special = info->GroupViewInfoOf(First);
    // Stops the test if First is not special, because part 12 would then have no bearing on its
    // caption.
    ASSERT_TRUE(special->State().Contains(esSpecial));
    EXPECT_EQ(special->CaptionBackColor(), TColor(0xA04010));
    EXPECT_EQ(special->CaptionBackColor2(), TColor(0xA04010));
    // Without the shell-style module the fonts stay the view's own: the special group's caption
    // text is not turned white.
    EXPECT_EQ(special->CaptionFontColor(), clCaptionText);
    // A theme without colours for a part keeps the style's values.
    FakeTheme::Install();
    FakeTheme::Reset(u"NormalColor");
    info = Layout();
    // The caption is back at clBtnFace, as in the test without visual styles, while the sign size
    // stays at 22 instead of 18.
    EXPECT_EQ(info->GroupViewInfoOf(Second)->CaptionBackColor(), clBtnFace);
    EXPECT_EQ(info->CaptionSignSize(), 22) << "the theme still opens";
}

TEST_F(NavBarXPViewsTest, XP1CaptionsGradeTheActiveCaptionColourAndStylesOverrideThemPerGroup)
{
    TdxNavBarViewInfo* info = MakeViewBar(6);
    TdxNavBarGroupViewInfo* second = info->GroupViewInfoOf(Second);
    EXPECT_EQ(second->CaptionBackColor(), clActiveCaption);
    // The caption runs from the system colour to a darker shade, the background from a lighter
    // tint to the system colour.
    EXPECT_EQ(second->CaptionBackColor2(), NavBarDark(clActiveCaption, 60));
    EXPECT_EQ(second->BackgroundBackColor(), NavBarLight(clInactiveCaption, 40));
    EXPECT_EQ(second->BackgroundBackColor2(), clInactiveCaption);
    EXPECT_EQ(Bar->GetDefaultStyles()->Items(dsBackground)->GetBackColor(), clAppWorkSpace);
    EXPECT_EQ(Bar->GetDefaultStyles()->Items(dsGroupHeader)->GetFont()->GetColor(), clCaptionText);

    // A style with caption colours on one group only.
    TdxNavBarGroup* third = AddGroup("Урал"_cp);
    // The style belongs to the bar's collection and takes effect through SetStyleHeader on Second
    // alone; the third group, added without a style, shows that the defaults still hold.
    TdxNavBarStyleItem* style = Bar->GetStyles()->Add();
    style->GetStyle()->SetBackColor(clRed);
    style->GetStyle()->SetBackColor2(clYellow);
    Second->SetStyleHeader(style);
    info = Layout();
    EXPECT_EQ(info->GroupViewInfoOf(Second)->CaptionBackColor(), clRed);
    EXPECT_EQ(info->GroupViewInfoOf(Second)->CaptionBackColor2(), clYellow);
    EXPECT_EQ(info->GroupViewInfoOf(third)->CaptionBackColor2(), NavBarDark(clActiveCaption, 60));
}

// Collapsed starts at 102 and expanded at 100, and hot tracking adds 1: collapsed and hot gives
// 102 + 1 = 103.
TEST(NavBarXPExplorerBarSign, PicturesByExpansionAndHotTracking)
{
    using S = TdxNavBarElementState;
    // No shell style here: the special group falls back to the normal pictures.
    EXPECT_EQ(XPExplorerBarSignBitmapId(S{esExpanded, esHotTracked}), 101);
    EXPECT_EQ(XPExplorerBarSignBitmapId(S{esExpanded}), 100);
    EXPECT_EQ(XPExplorerBarSignBitmapId(S{esHotTracked, esSpecial}), 103);
    EXPECT_EQ(XPExplorerBarSignBitmapId(S{}), 102);
}

TEST_F(NavBarXPViewsTest, XP1CaptionsRunFromALightTintToTheirColourOrALighterOneWhenHot)
{
    TdxNavBarViewInfo* info = MakeViewBar(6);
    // Repaints and drains the queue before each read, so that the offscreen bitmap shows the
    // current hot state.
    auto pixel = [&](Integer x, Integer y) {
        Bar->Repaint();
        test_driver::PumpUntilIdle();
        return ColorToRGB(Bar->OffscreenBitmap()->GetCanvas()->GetPixels(x, y));
    };
    // Allows a difference of 6 per channel, since the sampled points lie a little inside the ends
    // of the gradient: 0x86 passes for 0x80, 0x87 does not.
    auto near = [](COLORREF actual, TColor expected) {
        const COLORREF e = ColorToRGB(expected);
        for (int shift : {0, 8, 16})
            if (std::abs(int((actual >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > 6)
                return false;
        return true;
    };
    const TRect caption = info->GroupViewInfoOf(Second)->CaptionRect();
    const Integer y = (caption.Top + caption.Bottom) / 2;
    const TColor back = info->GroupViewInfoOf(Second)->CaptionBackColor();
    EXPECT_TRUE(near(pixel(caption.Left + 3, y), NavBarLight(back, 40)));
    // Right is exclusive, so Right - 4 leaves three pixels to the edge, just as Left + 3 does on
    // the other side.
    EXPECT_TRUE(near(pixel(caption.Right - 4, y), back));
    // Hot: the second colour is a lighter tint.
    const TPoint p = form_test_driver::ScreenPointOf(Bar, TPoint{caption.Left + 3, caption.Top + 2});
    PostNativeMouse(NativeMouseAction::Move, p);
    test_driver::PumpUntilIdle();
    PostNativeMouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
    test_driver::PumpUntilIdle();
    // Without this the pixel check below could fail merely because the mouse did not reach the
    // caption.
    ASSERT_EQ(Bar->HotTrackedGroup(), Second);
    info = Layout();
    EXPECT_TRUE(near(pixel(caption.Right - 4, y), NavBarLight(info->GroupViewInfoOf(Second)->CaptionBackColor(), 80)));
}
