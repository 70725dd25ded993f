/*
 * Checks style objects, the collection of default styles and the registry of views, without
 * creating a bar. The style fixture hooks the change handler and appends every reported kind to a
 * list, so a test can compare the value, the set of assigned flags and the notifications; an
 * operation meant to be silent must leave that list empty. The registry tests run between the
 * start and the end of the navigation bar unit, and use painter classes only as entries to
 * register.
 */
#include "tests/controls/navbar/navbar_test_support.h"

#include "platform/forms/bitmap.h"

#include <vector>

namespace
{

struct Report
{
    TdxNavBarChangeType Kind;
    bool operator==(const Report&) const = default;
};

class NavBarStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hooked after Style has been constructed, so nothing from its construction is in the
        // list.
        Style.OnChangeHandler = [this](TdxBaseNavBarStyle*, TdxNavBarChangeType kind) { Reports.push_back(kind); };
    }
    TdxNavBarStyle Style;
    std::vector<TdxNavBarChangeType> Reports;
};

}  // namespace

TEST_F(NavBarStyleTest, ANewStyleAssignsNothing)
{
    EXPECT_EQ(Style.GetBackColor(), clWhite);
    EXPECT_EQ(Style.GetBackColor2(), clWhite);
    EXPECT_EQ(Style.GetAlphaBlending(), 255);
    EXPECT_EQ(Style.GetHAlignment(), haLeft);
    EXPECT_EQ(Style.GetVAlignment(), vaCenter);
    EXPECT_EQ(Style.GetGradientMode(), gmHorizontal);
    EXPECT_EQ(Style.GetAssignedValues(), TdxBarStyleAssignedValues{});
}

TEST_F(NavBarStyleTest, SettersAddTheirFlagAndReportOnlyRealChanges)
{
    struct Row
    {
        const char* Name;
        std::function<void()> Set;
        TdxBarStyleAssignedValue Flag;
        TdxNavBarChangeType Kind;
    };
    // Every value differs from the one a new style has, so the first call is a real change. The
    // last row goes through the font object instead of a style setter: the style must notice it,
    // and it reports a recalculation because the text size affects the layout.
    const std::vector<Row> rows = {
        {"BackColor", [&] { Style.SetBackColor(clRed); }, savBackColor, doRedraw},
        {"BackColor2", [&] { Style.SetBackColor2(clBlue); }, savBackColor2, doRedraw},
        {"AlphaBlending", [&] { Style.SetAlphaBlending(60); }, savAlphaBlending, doRedraw},
        {"AlphaBlending2", [&] { Style.SetAlphaBlending2(61); }, savAlphaBlending2, doRedraw},
        {"GradientMode", [&] { Style.SetGradientMode(gmVertical); }, savGradientMode, doRedraw},
        {"HAlignment", [&] { Style.SetHAlignment(haRight); }, savHAlignment, doRedraw},
        {"VAlignment", [&] { Style.SetVAlignment(vaTop); }, savVAlignment, doRedraw},
        {"the font itself", [&] { Style.GetFont()->SetSize(14); }, savFont, doRecalc},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Reports.clear();
        row.Set();
        EXPECT_TRUE(Style.GetAssignedValues().Contains(row.Flag));
        EXPECT_EQ(Reports, std::vector<TdxNavBarChangeType>{row.Kind});
        Reports.clear();
        const TdxBarStyleAssignedValues before = Style.GetAssignedValues();
        // The same lambda runs a second time, now with the value already in place.
        row.Set();
        EXPECT_TRUE(Reports.empty()) << "the same value again reports nothing";
        EXPECT_EQ(Style.GetAssignedValues(), before);
    }
}

TEST_F(NavBarStyleTest, AnEqualValueAddsNothing)
{
    // White is already the back colour, so the setter finds no change, and the flag stays out
    // although the setter was called.
    Style.SetBackColor(clWhite);
    EXPECT_FALSE(Style.GetAssignedValues().Contains(savBackColor));
    EXPECT_TRUE(Reports.empty());
}

TEST_F(NavBarStyleTest, AssignCopiesTheAssignedSetExactly)
{
    TdxNavBarStyle source;
    source.SetBackColor(clRed);
    source.SetHAlignment(haRight);
    // Narrows the set by hand although the alignment was set too. The copy must therefore take
    // over the value haRight without its flag.
    source.SetAssignedValues(TdxBarStyleAssignedValues{} + savBackColor);
    Style.Assign(&source);
    EXPECT_EQ(Style.GetBackColor(), clRed);
    EXPECT_EQ(Style.GetHAlignment(), haRight);
    EXPECT_EQ(Style.GetAssignedValues(), TdxBarStyleAssignedValues{} + savBackColor)
        << "copying the font and picture adds no flags of their own";
    // A bitmap is not a style, so there is nothing to copy from it and Assign raises the
    // conversion error.
    TBitmap other;
    EXPECT_THROW(Style.Assign(&other), EConvertError);
}

TEST_F(NavBarStyleTest, ResetGivesTheNeutralValuesSilently)
{
    Style.SetBackColor(clRed);
    Style.GetFont()->SetName("Arial");
    // The two setters above have reported already; without this the check for silence would fail.
    Reports.clear();
    Style.Reset();
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(Style.GetBackColor(), clWhite);
    EXPECT_EQ(Style.GetFont()->GetName(), "MS Sans Serif");
    EXPECT_EQ(Style.GetFont()->GetHeight(), -11);
    EXPECT_EQ(Style.GetFont()->GetColor(), clWindowText);
    EXPECT_EQ(Style.GetAssignedValues(), TdxBarStyleAssignedValues{});
}

TEST_F(NavBarStyleTest, DefaultStylesReportOutsideAnUpdateAndRememberTheUserChanged)
{
    TdxNavBarDefaultStyles styles(nullptr);
    int changes = 0;
    styles.OnChange = TdxNavBarChangeEvent([&](TObject*, TdxNavBarChangeType) { ++changes; });
    // Plays the part of a view that supplies default values. Lime differs from the initial white,
    // so a report that was not held back would be counted.
    for (Integer i = 0; i < styles.Count(); ++i)
        styles.Items(i)->DefaultValuesRoutine = [](TdxNavBarDefaultStyle* style) { style->SetBackColor(clLime); };
    styles.ResetDefaults(false);
    EXPECT_EQ(changes, 0) << "filling in the view's values reports nothing";
    EXPECT_TRUE(styles.Items(dsHint)->HasDefaultValues());
    // A change made outside ResetDefaults counts as the user's: it reports once and takes away the
    // mark of default values.
    styles.Items(dsHint)->SetBackColor(clRed);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(styles.Items(dsHint)->HasDefaultValues());
    styles.ResetDefaults(true);
    EXPECT_EQ(styles.Items(dsHint)->GetBackColor(), clRed) << "only untouched styles are reset";
    // With false the user's changes are overwritten as well, and the mark comes back.
    styles.ResetDefaults(false);
    EXPECT_EQ(styles.Items(dsHint)->GetBackColor(), clLime);
    EXPECT_TRUE(styles.Items(dsHint)->HasDefaultValues());
}

// --- The view registry ---------------------------------------------------------------------------

class NavBarRegistryTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        InitializeNavBarUnit();
    }
    void TearDown() override
    {
        // Undone in reverse order, so the unit ends while the application set up by the base is
        // still there.
        FinalizeNavBarUnit();
        FoundationAppTest::TearDown();
    }
};

TEST_F(NavBarRegistryTest, IdsAreUniqueAndUnknownOnesFailWithTheirNumber)
{
    TdxNavBarViewsFactory* factory = TdxNavBarViewsFactory::Instance();
    factory->Register(3, "Office2View", ClassOf<TStandInPainter>());
    try {
        // Name and class both differ from the first entry, so it is the id alone that makes this a
        // duplicate.
        factory->Register(3, "Again", ClassOf<TdxNavBarCustomPainter>());
        ADD_FAILURE() << "registered twice";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "ID of view = 3 is already exists.");
    }
    // The refused registration must leave the first entry, its name and its class as they were.
    ASSERT_EQ(factory->Count(), 1);
    EXPECT_EQ(factory->Names(0), "Office2View");
    EXPECT_EQ(factory->PainterClass(3), ClassOf<TStandInPainter>());
    try {
        factory->PainterClass(14);
        ADD_FAILURE() << "an unknown id answered";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot find view with ID = 14.");
    }
    // An id that is not registered is ignored here, whereas PainterClass raises an error for one.
    factory->Unregister(9);
    EXPECT_EQ(factory->Count(), 1);
    factory->Unregister(3);
    EXPECT_EQ(factory->Count(), 0);
}
