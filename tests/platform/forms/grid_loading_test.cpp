/*
 * Builds a grid from a text description and checks that its properties and event handlers arrive.
 * TGridHostRoot registers two methods by name, and the reader matches those names against the
 * OnDrawCell and OnSelectCell lines of the description. Painting then has to reach the first
 * handler and a row change the second, which shows that the events really are connected to the
 * root object.
 */
#include "tests/platform/forms/grid_test_support.h"

#include "platform/classes/form_reader.h"

// A root that publishes the handlers a grid's description binds by name.
class TGridHostRoot : public TPanel
{
    DECLARE_CLASS(TGridHostRoot, TPanel)

public:
    explicit TGridHostRoot(TComponent* owner) : TPanel(owner) {}

    // Leaves a trace of each call, so the test can tell that painting reached the handler.
    void ListDrawCell(TObject*, Integer col, Integer row, TRect, TGridDrawState) { Drawn.push_back({col, row}); }
    void ListSelectCell(TObject*, Integer, Integer row, bool& canSelect) { canSelect = row != 2; }

    std::vector<TGridCoord> Drawn;
};

// The names given here are the ones the description text uses, so a rename has to be made in both
// places.
template <>
void ClassDescription<TGridHostRoot>::Describe(TClassTables& t)
{
    t.Method("ListDrawCell", &TGridHostRoot::ListDrawCell);
    t.Method("ListSelectCell", &TGridHostRoot::ListSelectCell);
}
IMPLEMENT_CLASS(TGridHostRoot)

namespace
{
constexpr std::string_view kGridDescription = R"(object GridHost: TGridHostRoot
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  BevelOuter = bvNone
  Caption = ''
  object dgList: TDrawGrid
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    Align = alClient
    BorderStyle = bsNone
    ColCount = 3
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 1000
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect, goThumbTracking]
    ScrollBars = ssVertical
    TabOrder = 0
    OnDrawCell = ListDrawCell
    OnSelectCell = ListSelectCell
  end
end
)";

using GridLoading = ControlsTest;

TEST_F(GridLoading, DescriptionSetsThePublishedPropertiesAndBindsTheEvents)
{
    InitializeGrids();
    // There is no owner, so the test deletes the root itself, and does so before FinalizeGrids.
    auto* root = new TGridHostRoot(nullptr);
    ReadComponentText(root, kGridDescription);
    root->SetParentWindow(FHost);
    test_driver::PumpUntilIdle();

    auto* grid = dynamic_cast<TDrawGrid*>(root->FindComponent("dgList"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetColCount(), 3);
    EXPECT_EQ(grid->GetRowCount(), 1000);
    EXPECT_EQ(grid->GetFixedCols(), 0);
    // The description doesn't mention FixedRows, so this is the grid's own default.
    EXPECT_EQ(grid->GetFixedRows(), 1);
    EXPECT_EQ(grid->GetDefaultRowHeight(), 18);
    EXPECT_EQ(grid->GetScrollBars(), ssVertical);
    EXPECT_EQ(grid->GetOptions(), (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect,
                                                goThumbTracking}));
    EXPECT_FALSE(root->Drawn.empty()) << "OnDrawCell was bound and painting called it";
    // The row starts at 1, and a refused move leaves it there.
    grid->SetRow(2);
    EXPECT_EQ(grid->GetRow(), 1) << "OnSelectCell was bound and refused row 2";
    delete root;
    FinalizeGrids();
}
}  // namespace
