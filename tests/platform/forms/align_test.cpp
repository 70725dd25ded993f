/*
 * Tests how controls share out their parent's area: alignment to an edge, anchors, size limits,
 * scaling and automatic sizing. The tests build panels in a root panel of 400 x 300, change a
 * property or the parent's size, and compare the resulting bounds, which are relative to the
 * parent. Setting an alignment or resizing the parent lays the children out at once, unless
 * alignment is disabled.
 */
#include "tests/platform/forms/controls_test_support.h"

namespace
{
using Alignment = ControlsTest;

// Without the outer bevel a panel has no inset of its own that would shift its children. The
// alignment is set last, when bounds and parent are in place, so an aligned panel starts from the
// given position and thickness. The panel has no owner.
TPanel* AddPanel(TWinControl* parent, const TRect& bounds, TAlign align = alNone)
{
    auto* panel = new TPanel(nullptr);
    panel->SetBevelOuter(bvNone);
    panel->SetBoundsRect(bounds);
    panel->SetParent(parent);
    panel->SetAlign(align);
    return panel;
}

TEST_F(Alignment, EachAlignmentTakesItsEdgeOfTheParent)
{
    struct Case
    {
        TAlign Align;
        TRect Expected;
    };
    // A 50 x 40 control at (10, 10) in a 400 x 300 parent.
    const Case cases[] = {
        {alNone, {10, 10, 60, 50}},     {alTop, {0, 0, 400, 40}},    {alBottom, {0, 260, 400, 300}},
        {alLeft, {0, 0, 50, 300}},      {alRight, {350, 0, 400, 300}}, {alClient, {0, 0, 400, 300}},
    };
    TPanel* root = CreateRoot();
    for (const Case& c : cases) {
        TPanel* child = AddPanel(root, {10, 10, 60, 50}, c.Align);
        EXPECT_EQ(child->GetBoundsRect(), c.Expected) << "align " << c.Align;
        if (child->HandleAllocated()) {
            RECT onScreen{};
            GetWindowRect(child->GetHandle(), &onScreen);
            EXPECT_EQ(onScreen.Width(), c.Expected.Width()) << "window of align " << c.Align;
        }
        delete child;
    }
    delete root;
}

TEST_F(Alignment, PanelLayoutStacksBarsAndGivesTheRestToTheClient)
{
    TPanel* root = CreateRoot();
    // Border and bevel keep their width free all round.
    root->SetBorderWidth(3);
    root->SetBevelOuter(bvRaised);
    root->SetBevelWidth(2);
    TPanel* top = AddPanel(root, {0, 0, 10, 30}, alTop);
    TPanel* bottom = AddPanel(root, {0, 0, 10, 20}, alBottom);
    TPanel* left = AddPanel(root, {0, 0, 60, 10}, alLeft);
    TPanel* right = AddPanel(root, {0, 0, 40, 10}, alRight);
    TPanel* client = AddPanel(root, {0, 0, 10, 10}, alClient);
    // The inset is 3 + 2 = 5. Top and bottom run across the full inner width, 5 to 395; left and
    // right fit between them, 35 to 275; the client gets what is left.
    EXPECT_EQ(top->GetBoundsRect(), Rect(5, 5, 395, 35));
    EXPECT_EQ(bottom->GetBoundsRect(), Rect(5, 275, 395, 295));
    EXPECT_EQ(left->GetBoundsRect(), Rect(5, 35, 65, 275));
    EXPECT_EQ(right->GetBoundsRect(), Rect(355, 35, 395, 275));
    EXPECT_EQ(client->GetBoundsRect(), Rect(65, 35, 355, 275));

    // Hiding a bar gives its room to the client; resizing the parent re-lays everything out.
    top->SetVisible(false);
    EXPECT_EQ(client->GetBoundsRect(), Rect(65, 5, 355, 275));
    root->SetBounds(0, 0, 300, 200);
    // The right bar now starts at 300 - 5 - 40 = 255 and the bottom one at 200 - 5 - 20 = 175.
    EXPECT_EQ(client->GetBoundsRect(), Rect(65, 5, 255, 175));
    EXPECT_EQ(right->GetBoundsRect(), Rect(255, 5, 295, 175));
    delete root;
}

TEST_F(Alignment, BarsOfOneEdgeStackInTheOrderOfTheirPositions)
{
    TPanel* root = CreateRoot();
    TPanel* first = AddPanel(root, {0, 0, 10, 30}, alTop);
    TPanel* second = AddPanel(root, {0, 100, 10, 110}, alTop);
    EXPECT_EQ(first->GetTop(), 0);
    EXPECT_EQ(second->GetTop(), 30);
    // Moving the second bar above the first puts it first.
    second->SetTop(0);
    // Both bars ask for top 0 at that moment; the one just moved wins, and the other follows below
    // its height of 10.
    EXPECT_EQ(second->GetTop(), 0);
    EXPECT_EQ(first->GetTop(), 10);
    delete root;
}

TEST_F(Alignment, AnchorsKeepDistancesWhenTheParentResizes)
{
    TPanel* root = CreateRoot();
    struct Case
    {
        TAnchors Anchors;
        TRect Expected;  // after the parent grows from 400 x 300 to 500 x 400
    };
    // The parent grows by 100 each way. An anchored far side moves with it, so 380 becomes 480,
    // and opposite anchors together stretch the control. Without anchors the size stays 80 x 30
    // around the new centre: 425 - 40 = 385 and 353 - 15 = 338.
    const Case cases[] = {
        {{akLeft, akTop}, {300, 250, 380, 280}},
        {{akRight, akBottom}, {400, 350, 480, 380}},
        {{akLeft, akRight, akTop}, {300, 250, 480, 280}},
        {{akLeft, akTop, akBottom}, {300, 250, 380, 380}},
        // Neither side: the centre keeps its proportion (340 of 400 → 425 of 500, 265 of 300 → 353
        // of 400).
        {{}, {385, 338, 465, 368}},
    };
    for (const Case& c : cases) {
        // Sets the starting size again, since the previous case left 500 x 400, before the child
        // is placed and its anchors are measured from it.
        root->SetBounds(0, 0, 400, 300);
        TPanel* child = AddPanel(root, {300, 250, 380, 280});
        child->SetAnchors(c.Anchors);
        root->SetBounds(0, 0, 500, 400);
        EXPECT_EQ(child->GetBoundsRect(), c.Expected) << "anchors " << c.Anchors.Mask();
        delete child;
    }
    delete root;
}

// A restored position near the largest integer: the anchors' arithmetic stays within the
// integers, whichever sides the control keeps.
TEST_F(Alignment, AnchorsOfAControlFarOutsideStayWithinTheIntegers)
{
    TPanel* root = CreateRoot();
    for (const TAnchors anchors : {TAnchors{akLeft}, TAnchors{}}) {
        root->SetBounds(0, 0, 400, 300);
        TPanel* child = AddPanel(root, {10, 10, 30, 30});
        child->SetAnchors(anchors);
        // Neither set holds the top or the bottom, so the vertical position is recalculated on
        // resize. The bottom edge would be 0x7fffffff + 20, past the largest int; a sum that
        // wrapped would turn negative and fail the check.
        child->SetTop(0x7fffffff);
        root->SetBounds(0, 0, 500, 400);
        EXPECT_GT(child->GetTop(), 300) << "anchors " << anchors.Mask();
        delete child;
    }
    delete root;
}

TEST_F(Alignment, ConstraintsLimitAlignedControlsAndTheRestMovesUp)
{
    TPanel* root = CreateRoot();
    TPanel* left = AddPanel(root, {0, 0, 80, 10});
    left->GetConstraints()->SetMaxWidth(50);
    left->SetAlign(alLeft);
    TPanel* client = AddPanel(root, {0, 0, 10, 10}, alClient);
    client->GetConstraints()->SetMaxHeight(100);
    // The height limit came after the alignment, so the client is laid out once more. It starts at
    // 50, where the limited left panel ends, not at 80.
    client->Realign();
    EXPECT_EQ(left->GetBoundsRect(), Rect(0, 0, 50, 300));
    EXPECT_EQ(client->GetBoundsRect(), Rect(50, 0, 400, 100));

    // A size request below the minimum is raised to it.
    left->GetConstraints()->SetMinHeight(10);
    TPanel* small = AddPanel(root, {0, 0, 10, 10});
    small->GetConstraints()->SetMinWidth(25);
    small->SetWidth(5);
    EXPECT_EQ(small->GetWidth(), 25);
    delete root;
}

TEST_F(Alignment, DisabledAlignmentWaitsForEnableAlign)
{
    TPanel* root = CreateRoot();
    root->DisableAlign();
    TPanel* child = AddPanel(root, {10, 10, 60, 50}, alClient);
    EXPECT_EQ(child->GetBoundsRect(), Rect(10, 10, 60, 50));
    root->EnableAlign();
    EXPECT_EQ(child->GetBoundsRect(), Rect(0, 0, 400, 300));
    delete root;
}

TEST_F(Alignment, ScalingMovesAndSizesChildrenAndTheirFonts)
{
    TPanel* root = CreateRoot();
    TPanel* child = AddPanel(root, {10, 20, 50, 60});
    child->GetFont()->SetSize(10);
    root->ScaleBy(3, 2);
    EXPECT_EQ(child->GetBoundsRect(), Rect(15, 30, 75, 90));
    EXPECT_EQ(child->GetFont()->GetSize(), 15);
    delete root;
}

TEST_F(Alignment, AutoSizeFitsTheChildrenInsideBorderAndBevel)
{
    TPanel* root = CreateRoot();
    TPanel* holder = AddPanel(root, {0, 0, 200, 150});
    holder->SetBevelOuter(bvRaised);  // one pixel all round
    AddPanel(holder, {10, 10, 60, 50});
    AddPanel(holder, {30, 40, 90, 70});
    holder->SetAutoSize(true);
    // 90 is the right edge of the outermost child. Taking off the left bevel and adding both gives
    // 91, so the free space before the first child is kept.
    EXPECT_EQ(holder->GetWidth(), 90 - 1 + 2);
    EXPECT_EQ(holder->GetHeight(), 70 - 1 + 2);
    delete root;
}

TEST_F(Alignment, CanResizeAndOnResizeAreAskedAndTold)
{
    TPanel* root = CreateRoot();
    TPanel* child = AddPanel(root, {0, 0, 50, 50});
    int resizes = 0;
    child->OnResize = TNotifyEvent([&](TObject*) { ++resizes; });
    child->OnCanResize = TCanResizeEvent([](TObject*, int& width, int&, bool& resize) {
        resize = width <= 100;
    });
    child->SetWidth(80);
    EXPECT_EQ(child->GetWidth(), 80);
    EXPECT_EQ(resizes, 1);
    // The handler refuses widths above 100, so the old width stays and OnResize is not called.
    child->SetWidth(120);
    EXPECT_EQ(child->GetWidth(), 80);
    EXPECT_EQ(resizes, 1);
    delete root;
}
}  // namespace
