#include "app/org_list_painter.h"

#include "directory/org_list.h"
#include "directory/region_data.h"
#include "tests/app/search_sample.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <gtest/gtest.h>

namespace {
// The found list's grid on a shown form, over the whole sample region.
class OrgListRowHeights : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        LoadSearchSample();
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 420, 320);
        Grid = new TDrawGrid(Form);
        Grid->SetBounds(0, 0, 400, 300);
        Grid->SetFixedCols(0);
        Grid->SetColCount(2);
        Grid->SetColWidths(0, 16);
        Grid->SetColWidths(1, 360);
        Grid->SetDefaultRowHeight(kUnmeasured);
        Grid->SetRowCount(OrgList()->GetOrgCount() + 1);
        Grid->SetParent(Form);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        delete Form;
        FormsAppTest::TearDown();
    }

    // The rows that got a height other than the one they were given.
    std::pair<Integer, Integer> MeasuredRange()
    {
        Integer first = -1, last = -1;
        for (Integer row = 1; row < Grid->GetRowCount(); ++row)
            if (Grid->GetRowHeights(row) != kUnmeasured) {
                if (first < 0)
                    first = row;
                last = row;
            }
        return {first, last};
    }

    static constexpr Integer kUnmeasured = 5;
    TForm* Form = nullptr;
    TDrawGrid* Grid = nullptr;
};
} // namespace

TEST_F(OrgListRowHeights, OnlyTheRowsFromTheTopTo100PastTheVisibleOnesAreMeasured)
{
    OrgListPainter Painter(OrgListSources{.Orgs = OrgList()});
    // The header takes its height first; the rows in view are counted below it.
    Grid->SetRowHeights(0, kOrgListHeaderHeight);
    const Integer visible = Grid->GetVisibleRowCount();
    Painter.UpdateRowHeights(Grid);
    EXPECT_EQ(Grid->GetRowHeights(0), kOrgListHeaderHeight);
    EXPECT_EQ(MeasuredRange(), std::make_pair(1, 1 + visible + 100));

    const Integer lastMeasured = MeasuredRange().second;
    for (Integer row = 1; row <= lastMeasured; ++row)
        Grid->SetRowHeights(row, kUnmeasured);
    Grid->SetTopRow(1000);
    const Integer visibleThere = Grid->GetVisibleRowCount();
    Painter.UpdateRowHeights(Grid);
    EXPECT_EQ(MeasuredRange(), std::make_pair(1000, 1000 + visibleThere + 100));

    // Nothing shown: the row saying so goes back to the default height.
    OrgList()->SetSubset({});
    Grid->SetRowCount(2);
    Grid->SetRowHeights(1, 80);
    Painter.UpdateRowHeights(Grid);
    EXPECT_EQ(Grid->GetRowHeights(1), kUnmeasured);
}

// Measuring the rows of a region load reaches the screen as one picture, not once for each row
// as the scroll bar follows every height.
TEST_F(OrgListRowHeights, MeasuringTheRowsPresentsThePaneOncePerPaint)
{
    OrgListPainter Painter(OrgListSources{.Orgs = OrgList()});
    ResetHeadlessPresentLog();
    Painter.UpdateRowHeights(Grid);
    test_driver::PumpUntilIdle();
    ASSERT_GT(MeasuredRange().second, 100);
    // The scroll bar drawn anew, the frame and the grid's repaint go out as one picture, however
    // many of the more than a hundred rows were measured.
    EXPECT_EQ(HeadlessPresentCount(Form->GetHandle()), 1);
}
