#include "controls/pagecontrol/painters_factory.h"

#include "controls/foundation/look_and_feel.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

template <>
void ClassDescription<TStandInPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStandInPainter)
template <>
void ClassDescription<TStandInButtonsPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStandInButtonsPainter)
template <>
void ClassDescription<TStandInFlatPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStandInFlatPainter)
template <>
void ClassDescription<TStandInOfficePainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStandInOfficePainter)
template <>
void ClassDescription<TStandInNativePainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TStandInNativePainter)
template <>
void ClassDescription<TTestTabControl>::Describe(TClassTables& t)
{
    DescribeTabControlProperties(t);
    t.Property("Tabs", &TTestTabControl::GetTabsStrings, &TTestTabControl::SetTabs);
    t.Property("TabIndex", &TTestTabControl::GetTabIndex, &TTestTabControl::SetTabIndex).Default(-1);
}
IMPLEMENT_CLASS(TTestTabControl)

TEST(PaintersFactory, IsMadeByTheFirstRegistrationAndFreedWithTheLast)
{
    ASSERT_FALSE(TcxPCPaintersFactory::Exists());
    // Registering the same class twice adds one entry, so the count below is 1 and a single
    // unregistration is enough to remove it.
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInFlatPainter>());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInFlatPainter>());
    EXPECT_TRUE(TcxPCPaintersFactory::Exists());
    EXPECT_EQ(TcxPCPaintersFactory::Count(), 1);
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInPainter>());
    // PainterClass takes a position in the registration order, so 1 is the second class.
    // GetPainterClass takes a style ID, and the same class happens to answer to 1 there too.
    EXPECT_EQ(TcxPCPaintersFactory::PainterClass(1), ClassOf<TStandInPainter>());
    EXPECT_EQ(TcxPCPaintersFactory::GetPainterClass(1), ClassOf<TStandInPainter>());
    // A style ID that no registered class has gives null, not an error.
    EXPECT_EQ(TcxPCPaintersFactory::GetPainterClass(4), nullptr);
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInFlatPainter>());
    EXPECT_TRUE(TcxPCPaintersFactory::Exists());
    // This was the last class, so the factory itself goes. The next registration has to build a
    // new one that remembers nothing of the old classes.
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInPainter>());
    EXPECT_FALSE(TcxPCPaintersFactory::Exists());
    TcxPCPaintersFactory::RegisterPainterClass(ClassOf<TStandInPainter>());
    EXPECT_EQ(TcxPCPaintersFactory::Count(), 1);
    TcxPCPaintersFactory::UnregisterPainterClass(ClassOf<TStandInPainter>());
    EXPECT_FALSE(TcxPCPaintersFactory::Exists());
}

TEST(PaintersFactory, ErrorsNameClassOperationAndReason)
{
    TcxLookAndFeel lookAndFeel(nullptr);
    // No class is registered at this point, so there is no style to fall back on. Messages have
    // the form class, dot, operation, colon, reason.
    EXPECT_EQ(ErrorOf([&] { TcxPCPaintersFactory::GetDefaultStyleID(&lookAndFeel); }),
              "TcxPCPaintersFactory.GetDefaultStyleID: There are no styles registered");
    EXPECT_EQ(ErrorOf([] { TcxPCPaintersFactory::GetPainterInstance(nullptr, nullptr); }),
              "TcxPCPaintersFactory.GetPainterInstance: PainterClass is nil");
    // Freeing a null painter is allowed; the test passes if the call simply returns.
    TcxPCPaintersFactory::FreePainter(nullptr);
}

using PainterStyleTest = TabControlTest;

// Each look picks its style by scanning back from the last class; a look no class represents
// falls back to the last class native to it, else the first class.
TEST_F(PainterStyleTest, LookAndFeelChoosesTheStyleAndStyleStaysZero)
{
    struct Case
    {
        TcxLookAndFeelKind Kind;
        bool NativeStyle;
        TcxPCStyleID Expected;
    };
    // The two lfUltraFlat rows show the fallback: without native style it ends at the first class,
    // style 1, and with native style at style 7.
    const Case cases[] = {{lfStandard, false, 1}, {lfFlat, false, 7}, {lfOffice11, false, 8},
                          {lfUltraFlat, false, 1}, {lfUltraFlat, true, 7}};
    for (const Case& c : cases) {
        TTestTabControl* control = MakeControl({"One"});
        control->GetLookAndFeel()->SetKind(c.Kind);
        control->GetLookAndFeel()->SetNativeStyle(c.NativeStyle);
        EXPECT_EQ(TcxPCPainterClass(control->GetPainter()->ClassType()),
                  TcxPCPaintersFactory::GetPainterClass(c.Expected))
            << int(c.Kind) << " " << c.NativeStyle;
        // A painter picked by the look is not recorded as an explicit style, so GetStyle still
        // gives 0.
        EXPECT_EQ(control->GetStyle(), 0);
        delete control;
    }
}

TEST_F(PainterStyleTest, ExplicitStyleAndBackToTheLook)
{
    TTestTabControl* control = MakeControl({"One", "Two"});
    control->GetLookAndFeel()->SetKind(lfOffice11);
    // An explicit style outranks the look, so the buttons painter is used although the kind is
    // lfOffice11.
    control->SetStyle(2);
    EXPECT_EQ(control->GetStyle(), 2);
    EXPECT_EQ(control->GetPainter()->ClassType(), ClassOf<TStandInButtonsPainter>());
    control->SetStyle(4);  // no class: ignored
    EXPECT_EQ(control->GetStyle(), 2);
    // Style 0 hands the choice back to the look. The kind set at the start still holds, so the
    // office painter returns.
    control->SetStyle(0);
    EXPECT_EQ(control->GetStyle(), 0);
    EXPECT_EQ(control->GetPainter()->ClassType(), ClassOf<TStandInOfficePainter>());
}

TEST_F(PainterStyleTest, RotationNeedsAStyleThatAllowsIt)
{
    TTestTabControl* control = MakeControl({"One"});
    // Rotation is requested before the style changes, so that style 7 has something to switch off.
    control->SetRotate(true);
    control->SetStyle(7);
    EXPECT_FALSE(control->GetRotate()) << "a style without rotation switches it off";
    // Asking again under the same style raises an error instead of being dropped silently, and the
    // property stays false.
    EXPECT_EQ(ErrorOf([&] { control->SetRotate(true); }), "StandInFlat style does not support rotation of tabs");
    EXPECT_FALSE(control->GetRotate());
}

TEST_F(PainterStyleTest, TextColourOfHotHighlightedAndPlainTabs)
{
    TTestTabControl* control = MakeControl({"One", "Two", "Three"});
    ShowForm();
    TcxPCCustomPainter* painter = control->GetPainter();
    // One tab for each state: 1 is hot, 2 is highlighted and 0 is left plain.
    control->GetTabs()->SetHotTab(1);
    control->GetTabs()->GetTab(2)->SetHighlighted(true);
    // The platform reports 6.1, which has the hot-light colour.
    EXPECT_TRUE(SystemHasHotLightColor());
    EXPECT_EQ(painter->GetTabTextColor(1), clHotLight);
    EXPECT_EQ(painter->GetTabTextColor(2), clHighlightText);
    EXPECT_EQ(painter->GetTabTextColor(0), clBtnText);
}

TEST_F(PainterStyleTest, ThemedHighlightedCaptionFallsBackToTheFontColour)
{
    // The fake theme has to be in place before style 9 is chosen and its painter is asked for
    // colours.
    FakeTheme::Reset(u"NormalColor");
    FakeTheme::Install();
    TTestTabControl* control = MakeControl({"One", "Two"});
    control->SetStyle(9);
    control->GetFont()->SetColor(TColor(0x123456));
    control->GetTabs()->GetTab(1)->SetHighlighted(true);
    EXPECT_TRUE(control->GetPainter()->IsNativePainter());
    EXPECT_TRUE(control->GetPainter()->IsHotTrackAlways());
    // With the native painter a highlighted tab takes the control's font colour, not
    // clHighlightText as in the test above.
    EXPECT_EQ(control->GetPainter()->GetTabTextColor(1), TColor(0x123456));
    // The control is deleted while the theme is still installed, so none of its code runs after
    // the removal.
    delete control;
    FakeTheme::Remove();
}

TEST_F(PainterStyleTest, ClipStackKeepsTheAbsenceOfAClip)
{
    TTestTabControl* control = MakeControl({"One"});
    ShowForm();
    TcxCanvas* canvas = control->GetCxCanvas();
    TcxPCCustomPainter* painter = control->GetPainter();
    HDC dc = canvas->GetHandle();
    // GetClipRgn copies into a region that must already exist. It returns 0 when the context has
    // no clip and 1 when it has one.
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(dc, probe), 0) << "the canvas starts without a clip";
    // Left and right are both 5, so nothing could be drawn. The call fails and saves no entry,
    // which is why the count after the next call is 1.
    EXPECT_FALSE(painter->SetClipRect({5, 5, 5, 20}, false)) << "an empty rectangle";
    EXPECT_TRUE(painter->SetClipRect({5, 5, 50, 20}, false));
    EXPECT_EQ(painter->SavedClipRegionCount(), 1);
    EXPECT_EQ(GetClipRgn(dc, probe), 1);
    EXPECT_FALSE(painter->SetClipRect({100, 100, 120, 120}, true)) << "outside what is visible";
    // This rectangle lies inside the current clip of 5, 5, 50, 20, so it succeeds. Only the two
    // successful calls need a matching RestoreClipRegion.
    EXPECT_TRUE(painter->SetClipRect({10, 10, 30, 15}, true));
    painter->RestoreClipRegion();
    painter->RestoreClipRegion();
    EXPECT_EQ(GetClipRgn(dc, probe), 0) << "the null entry removes the clip again";
    painter->RestoreClipRegion();  // empty: nothing
    DeleteObject(probe);
}

TEST(TabPainterRoutines, TransformPoint)
{
    // Left differs from top and width (30) from height (40), so a formula that mixes up two edges
    // gives a wrong point.
    const TRect r{10, 20, 40, 60};
    struct Case
    {
        int Transform;
        TPoint In, Out;
    };
    // Right and bottom lie just outside the rectangle, hence the -1 in mirrored coordinates:
    // transform 1 turns y 25 into 54, and would turn the top row 20 into 59, the last row inside.
    // Transforms 2 and 3 also swap the axes, giving (5, 57) and (44, 57).
    const Case cases[] = {{0, {12, 25}, {12, 25}},
                          {1, {12, 25}, {12, 20 + 60 - 25 - 1}},
                          {2, {12, 25}, {25 + 40 - 60, 60 + 10 - 12 - 1}},
                          {3, {12, 25}, {10 + 60 - 1 - 25, 10 + 60 - 1 - 12}}};
    for (const Case& c : cases)
        EXPECT_EQ(TcxPCCustomPainter::TransformPoint(r, c.In, c.Transform), c.Out) << c.Transform;
}
