/*
 * Drags splitters with simulated mouse and key input and checks the widths of the panels beside
 * them. SetUp lays out the controls on a root 400 wide, and both splitters report to one list,
 * FMoved, which takes the neighbour's width at each OnMoved. Most drags go through a helper in one
 * go, while the tests of line style send press, move and release one by one to look at the state
 * in between.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_more_controls.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_splitter.h"
#include "platform/user/virtual_keys.h"

namespace
{
// A root with, from left to right: a panel and its splitter, a panel filling the rest, and a
// splitter and its panel on the right.
class StdSplitter : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        FLeftPanel = AddPanel(alLeft, {0, 0, 100, 300});
        // The start positions put each splitter, 3 wide, on the inner side of its panel: 100 is
        // the left panel's right edge, and 317 + 3 = 320 is the right panel's left edge.
        FLeftSplitter = AddSplitter(alLeft, 100);
        FRightPanel = AddPanel(alRight, {320, 0, 400, 300});
        FRightSplitter = AddSplitter(alRight, 317);
        FMiddle = AddPanel(alClient, {103, 0, 317, 300});
        for (TSplitter* splitter : {FLeftSplitter, FRightSplitter}) {
            splitter->SetResizeStyle(rsUpdate);
            // The width is read inside the event, so a recorded value also shows that the
            // neighbour had its new size before OnMoved was raised.
            splitter->OnMoved = TNotifyEvent([this](TObject* sender) {
                FMoved.push_back(sender == FLeftSplitter ? FLeftPanel->GetWidth() : FRightPanel->GetWidth());
            });
        }
        test_driver::PumpUntilIdle();
    }
    TPanel* AddPanel(TAlign align, const TRect& bounds)
    {
        auto* panel = new TPanel(FRoot);
        panel->SetParent(FRoot);
        panel->SetBoundsRect(bounds);
        panel->SetAlign(align);
        return panel;
    }
    TSplitter* AddSplitter(TAlign align, Integer left)
    {
        auto* splitter = new TSplitter(FRoot);
        splitter->SetParent(FRoot);
        splitter->SetLeft(left);
        splitter->SetAlign(align);
        return splitter;
    }
    void DragBy(TSplitter* splitter, Integer dx)
    {
        // The press point must lie on the splitter, which is only 3 wide; x = 1 is its middle
        // column.
        form_test_driver::Drag(splitter, {1, 50}, {1 + dx, 50});
    }
    TPanel* FLeftPanel = nullptr;
    TPanel* FRightPanel = nullptr;
    TPanel* FMiddle = nullptr;
    TSplitter* FLeftSplitter = nullptr;
    TSplitter* FRightSplitter = nullptr;
    std::vector<Integer> FMoved;
};

TEST_F(StdSplitter, FindsTheNeighbourOnItsAlignedSide)
{
    EXPECT_EQ(FLeftSplitter->FindNeighbour(), FLeftPanel);
    EXPECT_EQ(FRightSplitter->FindNeighbour(), FRightPanel);
    EXPECT_EQ(FLeftSplitter->GetCursor(), crHSplit);
    // A hidden panel no longer counts as a neighbour, even though it is still aligned to the same
    // side.
    FLeftPanel->SetVisible(false);
    EXPECT_EQ(FLeftSplitter->FindNeighbour(), nullptr);
}

TEST_F(StdSplitter, DraggingResizesTheNeighbourWithinItsLimits)
{
    // The neighbour may take all the room but MinSize, less what the other side panels keep:
    // 400 - 30 - (3 + 80 + 3) = 284.
    struct Case
    {
        TSplitter* Splitter;
        Integer Delta;
        bool AutoSnap;
        Integer Expected;  // the neighbour's width after the drag
    };
    // From 100 on the left, 40 gives 140 and -50 gives 50. Without AutoSnap -1000 stops at
    // MinSize, 30; with it -254 ends at 0. On the right the sign turns round: -20 widens 80 to
    // 100.
    const Case cases[] = {
        {FLeftSplitter, 40, true, 140},   {FLeftSplitter, -50, true, 50},  {FLeftSplitter, 1000, true, 284},
        {FLeftSplitter, -1000, false, 30}, {FLeftSplitter, -254, true, 0}, // down to MinSize snaps shut
        {FRightSplitter, -20, true, 100}, {FRightSplitter, 30, true, 50},
    };
    for (const Case& c : cases) {
        // Both widths are set anew, since a case may leave its panel shut and the limit of 284
        // counts on a right panel of 80.
        FLeftPanel->SetWidth(100);
        FRightPanel->SetWidth(80);
        c.Splitter->SetAutoSnap(c.AutoSnap);
        DragBy(c.Splitter, c.Delta);
        TControl* neighbour = c.Splitter == FLeftSplitter ? FLeftPanel : FRightPanel;
        EXPECT_EQ(neighbour->GetWidth(), c.Expected) << "by " << c.Delta;
    }
    // The right panel keeps its right edge; the middle fills what is left.
    EXPECT_EQ(FRightPanel->GetBoundsRect().Right, 400);
    EXPECT_EQ(FMiddle->GetBoundsRect().Right, FRightSplitter->GetLeft());
    EXPECT_EQ(FMiddle->GetLeft(), FLeftSplitter->GetLeft() + 3);
}

TEST_F(StdSplitter, OnCanResizeMayAdjustOrRefuseAndOnMovedReportsEachResize)
{
    std::vector<Integer> asked;
    // The handler changes the size through the reference. The first drag asks for 100 + 37 = 137
    // and gets 130; the second asks for 130 + 99 = 229, which is refused, so the width stays and
    // FMoved gains nothing.
    FLeftSplitter->OnCanResize = TCanResizeSplitEvent([&asked](TObject*, Integer& newSize, bool& accept) {
        asked.push_back(newSize);
        if (newSize > 150)
            accept = false;
        newSize = newSize / 10 * 10;
    });
    form_test_driver::Drag(FLeftSplitter, {1, 50}, {38, 50}, 1);
    EXPECT_EQ(asked, (std::vector<Integer>{137}));
    EXPECT_EQ(FLeftPanel->GetWidth(), 130);
    form_test_driver::Drag(FLeftSplitter, {1, 50}, {100, 50}, 1);
    EXPECT_EQ(FLeftPanel->GetWidth(), 130);
    EXPECT_EQ(FMoved, (std::vector<Integer>{130}));
}

TEST_F(StdSplitter, ALineFollowsThePointerAndTheSizeChangesOnRelease)
{
    FLeftSplitter->SetResizeStyle(rsLine);
    const TPoint lineAt{150, 20};  // on the root, where the line stands after moving 50
    // With these panels hidden the root itself shows at lineAt, where its pixel can be read.
    FRightPanel->SetVisible(false);
    FMiddle->SetVisible(false);
    test_driver::PumpUntilIdle();
    const COLORREF before = form_test_driver::ReadPixel(FRoot, lineAt);
    FLeftSplitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 50));
    FLeftSplitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(51, 50));
    EXPECT_EQ(FLeftPanel->GetWidth(), 100);
    // The line inverts what is under it, so every colour bit differs while it is shown.
    EXPECT_EQ(form_test_driver::ReadPixel(FRoot, lineAt), before ^ 0xFFFFFF);
    FLeftSplitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(51, 50));
    EXPECT_EQ(FLeftPanel->GetWidth(), 150);
    EXPECT_EQ(FMoved, (std::vector<Integer>{150}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::ReadPixel(FRoot, {250, 20}), before);
}
TEST_F(StdSplitter, EscapeBreaksOffADragAndLeavesTheFocusedControlAsItWas)
{
    auto* edit = new TEdit(FRoot);
    edit->SetParent(FMiddle);
    edit->SetBounds(10, 10, 80, 21);
    edit->SetFocus();
    // Kept to compare after Escape: the drag must not leave the focused edit with another window
    // procedure.
    const TWndMethod editProc = edit->WindowProc;
    FLeftSplitter->SetResizeStyle(rsLine);
    FLeftSplitter->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 50));
    FLeftSplitter->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(41, 50));
    form_test_driver::PressKey(VK_ESCAPE);
    // The release comes after the drag was broken off, so it must not apply the 40 pixels moved.
    FLeftSplitter->Perform(WM_LBUTTONUP, 0, MAKELPARAM(41, 50));
    EXPECT_EQ(FLeftPanel->GetWidth(), 100);
    EXPECT_TRUE(FMoved.empty());
    EXPECT_TRUE(edit->WindowProc == editProc);
    // Afterwards a drag works as ever.
    DragBy(FLeftSplitter, 20);
    EXPECT_EQ(FLeftPanel->GetWidth(), 120);
}
}  // namespace
