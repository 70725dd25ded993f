#include "controls/bars/bar_shadow.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "tests/controls/bars/bars_test_support.h"

#include <gtest/gtest.h>

namespace
{
using Parts = std::vector<TdxBarShadowPartLayout>;

constexpr int B = kShadowPartBottom, S = kShadowPartSide;

class ShadowTest : public BarsTest
{
};
} // namespace

TEST(ShadowLayout, PartsJoinTheWindowWithTheItemItDropsFrom)
{
    const TRect menu{100, 100, 200, 300};
    struct Case
    {
        const char* Name;
        TRect Parent, Owner;
        Parts Want;
    } cases[] = {
        {"no parent item", {}, menu, {{B, 3, {102, 300, 202, 302}}, {S, 4, {200, 102, 202, 300}}}},
        {"below a narrower button",
         {120, 80, 160, 100},
         menu,
         {{S, 4, {160, 82, 162, 100}}, {B, 3, {102, 300, 202, 302}}, {S, 4, {200, 102, 202, 300}}}},
        // Opening upward the two are exchanged: the menu is the upper rectangle.
        {"above a narrower button",
         {120, 300, 160, 320},
         menu,
         {{S, 4, {200, 102, 202, 300}},
          {B, 3, {122, 320, 162, 322}},
          {B, 1, {102, 300, 120, 302}},
          {B, 2, {160, 300, 202, 302}},
          {S, 0, {160, 300, 162, 320}}}},
        {"right of its item",
         {50, 120, 100, 140},
         {100, 110, 200, 300},
         {{S, 4, {200, 112, 202, 300}}, {B, 1, {52, 140, 100, 142}}, {B, 3, {102, 300, 202, 302}}}},
        {"left of its item",
         {200, 120, 250, 140},
         {100, 110, 200, 300},
         {{S, 4, {250, 122, 252, 140}},
          {S, 4, {200, 112, 202, 120}},
          {B, 3, {102, 300, 202, 302}},
          {S, 0, {200, 140, 202, 300}},
          {B, 2, {200, 140, 252, 142}}}},
        // A button wider than its menu: strips under the button on both sides, and the menu's
        // side strip from its top without fading.
        {"below a wider button",
         {100, 80, 220, 100},
         {120, 100, 200, 300},
         {{S, 4, {220, 82, 222, 100}},
          {B, 3, {122, 300, 202, 302}},
          {B, 1, {102, 100, 120, 102}},
          {B, 2, {200, 100, 222, 102}},
          {S, 0, {200, 100, 202, 300}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcBarShadowParts(c.Parent, c.Owner, 2), c.Want) << c.Name;
    // The thickness moves every edge: the layered shadow is 4 pixels.
    EXPECT_EQ(CalcBarShadowParts({}, menu, 4),
              (Parts{{B, 3, {104, 300, 204, 304}}, {S, 4, {200, 104, 204, 300}}}));
}

TEST(ShadowLayout, AlphaImagesFadeOutwardAndAtTheirEnds)
{
    // A side strip: 60, 45, 30, 15 from the window's edge outward, on every row.
    const auto side = CalcBarShadowAlpha(kShadowPartSide, 0, 4, 6, 4);
    for (int y : {0, 5})
        EXPECT_EQ(std::vector<BYTE>(side.begin() + y * 4, side.begin() + y * 4 + 4), (std::vector<BYTE>{60, 45, 30, 15}));
    // A bottom strip faded at its left end: the first four columns scaled by 1/5 to 4/5.
    const auto bottom = CalcBarShadowAlpha(kShadowPartBottom, kShadowFadeLeft, 8, 4, 4);
    EXPECT_EQ(std::vector<BYTE>(bottom.begin(), bottom.begin() + 8), (std::vector<BYTE>{12, 24, 36, 48, 60, 60, 60, 60}));
    EXPECT_EQ(bottom[3 * 8 + 0], 3);  // 15 x 1 / 5
    // Faded at the right end: the mirror image.
    const auto right = CalcBarShadowAlpha(kShadowPartBottom, kShadowFadeRight, 8, 4, 4);
    EXPECT_EQ(std::vector<BYTE>(right.begin(), right.begin() + 8), (std::vector<BYTE>{60, 60, 60, 60, 48, 36, 24, 12}));
    // A side strip faded at its top: the first four rows.
    const auto top = CalcBarShadowAlpha(kShadowPartSide, kShadowFadeTop, 4, 6, 4);
    EXPECT_EQ(std::vector<BYTE>(top.begin(), top.begin() + 4), (std::vector<BYTE>{12, 9, 6, 3}));
    EXPECT_EQ(std::vector<BYTE>(top.begin() + 16, top.begin() + 20), (std::vector<BYTE>{60, 45, 30, 15}));
}

TEST_F(ShadowTest, OpaqueStripsShowAndHideWithTheShadow)
{
    // Layered windows are absent here: two-pixel strips in the shadow colour.
    ASSERT_FALSE(IsBarShadowLayered());
    ASSERT_EQ(BarShadowThickness(), 2);
    Form->Show();
    TdxBarShadow shadow(Form);
    shadow.SetOwnerBounds({120, 300, 160, 320}, {100, 100, 200, 300});
    ASSERT_EQ(shadow.GetPartCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(shadow.GetPart(i)->HandleAllocated()) << "laid out while hidden, nothing shows";
    shadow.SetVisible(true);
    for (int i = 0; i < 5; ++i) {
        TdxBarShadowPart* part = shadow.GetPart(i);
        ASSERT_TRUE(part->HandleAllocated());
        EXPECT_TRUE(IsWindowVisible(part->Handle())) << i;
        EXPECT_EQ(SendMessage(part->Handle(), WM_NCHITTEST, 0, MAKELPARAM(part->GetLeft() + 1, part->GetTop() + 1)),
                  LRESULT(HTTRANSPARENT));
        TRect r;
        GetWindowRect(part->Handle(), &r);
        EXPECT_EQ(r, part->GetPartBounds());
        EXPECT_EQ(GetWindow(part->Handle(), GW_OWNER), Form->Handle());
    }
    // A layout while visible shows the new parts at once.
    shadow.SetOwnerBounds({}, {10, 10, 60, 60});
    ASSERT_EQ(shadow.GetPartCount(), 2);
    EXPECT_TRUE(IsWindowVisible(shadow.GetPart(0)->Handle()));
    // Hiding destroys the windows but keeps the parts; the same value again changes nothing.
    shadow.SetVisible(false);
    shadow.SetVisible(false);
    EXPECT_EQ(shadow.GetPartCount(), 2);
    EXPECT_FALSE(shadow.GetPart(0)->HandleAllocated());
    EXPECT_FALSE(shadow.GetPart(1)->HandleAllocated());
    shadow.Show({10, 10, 80, 60});
    EXPECT_TRUE(shadow.GetVisible());
    EXPECT_EQ(shadow.GetPart(0)->GetPartBounds(), (TRect{12, 60, 82, 62}));
    shadow.Hide();
}

TEST_F(ShadowTest, AFadingPartShorterThanTheThicknessNeverShows)
{
    Form->Show();
    TdxBarShadow shadow(Form);
    // A button one pixel taller than the thickness: its side strip is 1 pixel high.
    shadow.SetOwnerBounds({120, 97, 160, 100}, {100, 100, 200, 300});
    shadow.SetVisible(true);
    TdxBarShadowPart* strip = shadow.GetPart(0);
    ASSERT_EQ(strip->GetPartBounds(), (TRect{160, 99, 162, 100}));
    EXPECT_FALSE(strip->MayShow());
    EXPECT_TRUE(strip->GetAlpha().empty());
    EXPECT_FALSE(strip->HandleAllocated() && IsWindowVisible(strip->Handle()));
    // The others show, imaged at the current thickness.
    EXPECT_TRUE(IsWindowVisible(shadow.GetPart(1)->Handle()));
    EXPECT_EQ(shadow.GetPart(1)->GetAlpha().front(), BYTE(10));  // 30, scaled by 1/3 at the faded end
    shadow.Hide();
}
