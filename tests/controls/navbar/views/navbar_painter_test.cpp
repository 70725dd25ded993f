/*
 * Runs the task pane's painter inside a real bar and checks which drawing slots it enters, in what
 * order, and where links and drop arrows end up. A recording painter, registered as view 20,
 * writes a line to a shared log and then passes the call on to the real painter. The same painter
 * creates layouts that count their calculations and group layouts whose items area a test can
 * shorten. Paint() shows the form, empties the log and forces one repaint, so the log then
 * describes that repaint alone. The geometry tests skip the log and call the layout and arrow
 * functions directly.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "platform/forms/bitmap.h"
#include "platform/gdi/clipping.h"

// A full specialisation of a member function is an ordinary, non-inline function, so it is defined
// in this one source file and not in the header that several test files include. It stands before
// IMPLEMENT_CLASS because a specialisation must come before any use that would instantiate the
// general template.
template <>
void ClassDescription<TNavBarHostForm>::Describe(TClassTables& t)
{
    t.Method("nbiClick", &TNavBarHostForm::nbiClick);
}
IMPLEMENT_CLASS(TNavBarHostForm)
IMPLEMENT_CLASS(TStandInPainter)

namespace
{

// Global because the painters are created from their registered class, so a test has no chance to
// hand them a log of its own.
std::vector<std::string> gCalls;
int gCalculations = 0;

// The task pane's layout, counting its calculations.
class TCountingViewInfo : public TdxNavBarOffice11ViewInfo
{
public:
    using TdxNavBarOffice11ViewInfo::TdxNavBarOffice11ViewInfo;
    void CalculateBounds() override
    {
        ++gCalculations;
        TdxNavBarOffice11ViewInfo::CalculateBounds();
    }
};

// The task pane's group layout with a way to shorten its items area, so that links can be cut.
class TCuttableGroupViewInfo : public TdxNavBarOffice11GroupViewInfo
{
public:
    using TdxNavBarOffice11GroupViewInfo::TdxNavBarOffice11GroupViewInfo;
    // Moves only the stored bottom edge. No layout runs, so the link rectangles keep their places
    // and may now reach past the area.
    void SetItemsBottom(Integer bottom) { FItemsRect.Bottom = bottom; }
};

// The task pane's painter recording every drawing slot it runs.
class TRecordingPainter : public TdxNavBarOffice11Painter
{
    DECLARE_CLASS(TRecordingPainter, TdxNavBarOffice11Painter)

public:
    using TdxNavBarOffice11Painter::TdxNavBarOffice11Painter;

    TdxNavBarViewInfo* CreateViewInfo() override { return new TCountingViewInfo(this); }
    // Every group layout of view 20 is made here, which is what lets the tests cast the result of
    // GroupViewInfoOf to TCuttableGroupViewInfo without a check.
    TdxNavBarGroupViewInfo* CreateGroupViewInfo(TdxNavBarViewInfo* viewInfo, TdxNavBarGroup* group,
                                               bool captionVisible, bool itemsVisible) override
    {
        return new TCuttableGroupViewInfo(viewInfo, group, captionVisible, itemsVisible);
    }
    void DrawBackground() override
    {
        gCalls.push_back("background");
        TdxNavBarOffice11Painter::DrawBackground();
    }
    void DrawGroupBackground(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("group background " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupBackground(g);
    }
    void DrawGroupBorder(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("group border " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupBorder(g);
    }
    // The line is logged before the real painter runs, so whatever that painter draws inside this
    // slot is logged after it: "links A" comes first, then "link caption 1".
    void DrawGroupLinks(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("links " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupLinks(g);
    }
    void DrawLinkCaption(TdxNavBarLinkViewInfo* l) override
    {
        gCalls.push_back("link caption " + std::to_string(l->Item()->Tag()));
        TdxNavBarOffice11Painter::DrawLinkCaption(l);
    }
    void DrawGroupCaptionButton(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("caption button " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupCaptionButton(g);
    }
    void DrawGroupCaptionText(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("caption text " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupCaptionText(g);
    }
    void DrawGroupCaptionSign(TdxNavBarGroupViewInfo* g) override
    {
        gCalls.push_back("caption sign " + g->Group()->Name());
        TdxNavBarOffice11Painter::DrawGroupCaptionSign(g);
    }
    void DrawScrollButtons() override
    {
        gCalls.push_back("scroll buttons");
        TdxNavBarOffice11Painter::DrawScrollButtons();
    }
    void DrawGroupDropTarget() override
    {
        gCalls.push_back("group drop target");
        TdxNavBarOffice11Painter::DrawGroupDropTarget();
    }
    void DrawLinkDropTarget() override
    {
        gCalls.push_back("link drop target");
        TdxNavBarOffice11Painter::DrawLinkDropTarget();
    }
};

}  // namespace

IMPLEMENT_CLASS(TRecordingPainter)

namespace
{

class NavBarPainterTest : public NavBarViewsTest
{
protected:
    void RegisterViews() override
    {
        NavBarViewsTest::RegisterViews();
        TdxNavBarViewsFactory::Instance()->Register(20, "Recording", ClassOf<TRecordingPainter>());
    }
    void UnregisterViews() override
    {
        // The factory is a single shared instance, so a view left in it would still be there for
        // the tests that follow.
        TdxNavBarViewsFactory::Instance()->Unregister(20);
        NavBarViewsTest::UnregisterViews();
    }
    void SetUp() override
    {
        NavBarViewsTest::SetUp();
        // The log and the counter are globals and outlive a test, so they start afresh here.
        gCalls.clear();
        gCalculations = 0;
    }
    // The region bar in the recording view, groups named A and B, each with one link (tags 1, 2).
    void MakeRecordingBar()
    {
        MakeBar(200, 300);
        Bar->SetView(20);
        TdxNavBarGroup* a = AddGroup("A");
        // The log prints Name(), not the caption passed to AddGroup, so the name has to be set as
        // well.
        a->SetName("A");
        AddItem(a, "one", 1);
        TdxNavBarGroup* b = AddGroup("B");
        b->SetName("B");
        AddItem(b, "two", 2);
    }
    void Paint()
    {
        ShowForm();
        // Showing the form can already paint the bar. Clearing the log after it keeps those calls
        // out of the comparison.
        gCalls.clear();
        Bar->Invalidate();
        // Update paints at once instead of leaving the paint message in the queue, so the log is
        // complete when this returns.
        Bar->Update();
    }
};

}  // namespace

// Within a group the caption is drawn after the links. The drop-target slots run in an ordinary
// paint too, with no drag under way.
TEST_F(NavBarPainterTest, DrawControlPaintsBackgroundGroupsScrollButtonsThenDropTargets)
{
    MakeRecordingBar();
    Paint();
    const std::vector<std::string> expected = {
        "background",
        "group background A", "group border A", "links A", "link caption 1",
        "caption button A", "caption text A", "caption sign A",
        "group background B", "group border B", "links B", "link caption 2",
        "caption button B", "caption text B", "caption sign B",
        "scroll buttons", "group drop target", "link drop target"};
    EXPECT_EQ(gCalls, expected);
}

// Of the 18 lines of a full paint 13 remain. The handled background takes one away and so does
// link 2, while "links B" stays because only the link itself was handled. The handled caption of A
// takes three, since button, text and sign all belong to one caption event.
TEST_F(NavBarPainterTest, AHandledCustomDrawSuppressesOnlyItsOwnElement)
{
    MakeRecordingBar();
    Bar->OnCustomDrawBackground = TdxNavBarCustomDrawEvent(
        [](TObject*, TCanvas*, TdxNavBarViewInfo*, bool& handled) { handled = true; });
    Bar->OnCustomDrawLink = TdxNavBarCustomDrawLinkEvent(
        [](TObject*, TCanvas*, TdxNavBarLinkViewInfo* link, bool& handled) { handled = link->Item()->Tag() == 2; });
    Bar->OnCustomDrawGroupCaption = TdxNavBarCustomDrawGroupEvent(
        [](TObject*, TCanvas*, TdxNavBarGroupViewInfo* group, bool& handled) { handled = group->Group()->Name() == "A"; });
    Paint();
    const std::vector<std::string> expected = {
        "group background A", "group border A", "links A", "link caption 1",
        "group background B", "group border B", "links B",
        "caption button B", "caption text B", "caption sign B",
        "scroll buttons", "group drop target", "link drop target"};
    EXPECT_EQ(gCalls, expected);
}

// The last three slots are entered even when the bar has no groups, so they must cope with an
// empty layout.
TEST_F(NavBarPainterTest, ABarWithoutGroupsPaintsOnlyItsBackground)
{
    MakeBar(200, 300);
    Bar->SetView(20);
    Paint();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"background", "scroll buttons", "group drop target", "link drop target"}));
}

TEST_F(NavBarPainterTest, ARedrawAloneRepaintsWithoutRecalculating)
{
    MakeRecordingBar();
    Paint();
    TdxNavBarCustomPainter* painter = Bar->Painter();
    const int calculations = gCalculations;
    // doRedraw marks only the bitmap as stale, so the next paint must reuse the layout. doRecalc,
    // further down, makes the layout stale and has to raise the count.
    painter->Invalidate(doRedraw);
    EXPECT_FALSE(painter->RecalcPending());
    EXPECT_TRUE(painter->RedrawPending());
    Bar->Invalidate();
    Bar->Update();
    EXPECT_EQ(gCalculations, calculations);
    EXPECT_FALSE(gCalls.empty()) << "the bitmap was drawn again";
    EXPECT_FALSE(painter->RedrawPending());

    painter->Invalidate(doRecalc);
    Bar->Invalidate();
    Bar->Update();
    EXPECT_GT(gCalculations, calculations);
}

TEST_F(NavBarPainterTest, ALinkCutByTheItemsAreaIsDrawnDownToItsEdgeAndOneBelowItNotAtAll)
{
    MakeRecordingBar();
    TdxNavBarGroup* a = Bar->GetGroups()->Items(0);
    AddItem(a, "three", 3);
    ShowForm();
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    auto* group = static_cast<TCuttableGroupViewInfo*>(info->GroupViewInfoOf(a));
    const TRect first = group->Links(0)->Rect();
    const TRect second = group->Links(1)->Rect();
    // Half way down the first link. If that link ran from 40 to 60, the cut would be at 50: row 49
    // must be red, while rows 50 and 59 must not.
    const Integer cut = first.Top + (first.Bottom - first.Top) / 2;
    group->SetItemsBottom(cut);
    ASSERT_LT(cut, second.Top);

    std::vector<Integer> drawn;
    // The handler fills the link's whole rectangle, beyond the cut, so only a clip set by the
    // painter can keep the lower half from turning red.
    Bar->OnCustomDrawLink = TdxNavBarCustomDrawLinkEvent(
        [&drawn](TObject*, TCanvas* canvas, TdxNavBarLinkViewInfo* link, bool& handled) {
            drawn.push_back(link->Item()->Tag());
            canvas->GetBrush()->SetColor(clRed);
            canvas->FillRect(link->Rect());
            handled = true;
        });
    TBitmap* bitmap = Bar->OffscreenBitmap();
    static_cast<TdxNavBarPainter*>(Bar->Painter())->DrawGroupLinks(group);
    EXPECT_EQ(drawn, std::vector<Integer>{1}) << "the link below the items area is skipped";
    const Integer x = (first.Left + first.Right) / 2;
    EXPECT_EQ(ColorToRGB(bitmap->GetCanvas()->GetPixels(x, cut - 1)), ColorToRGB(clRed));
    // The bottom of the items area is exclusive, so the row at the cut itself is already outside.
    EXPECT_NE(ColorToRGB(bitmap->GetCanvas()->GetPixels(x, cut)), ColorToRGB(clRed));
    EXPECT_NE(ColorToRGB(bitmap->GetCanvas()->GetPixels(x, first.Bottom - 1)), ColorToRGB(clRed));
}

TEST_F(NavBarPainterTest, TheDropArrowHasBothHeadsBetweenLinksAndHalvesAtTheEnds)
{
    MakeRecordingBar();
    TdxNavBarGroup* a = Bar->GetGroups()->Items(0);
    AddItem(a, "three", 3);
    ShowForm();
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    TdxNavBarGroupViewInfo* group = info->GroupViewInfoOf(a);
    TdxNavBarLinkViewInfo* first = group->Links(0);
    TdxNavBarLinkViewInfo* second = group->Links(1);
    const Integer w = group->Rect().Right - group->Rect().Left;
    ASSERT_EQ(info->DropArrowHeight(), 8);
    ASSERT_EQ(info->DropArrowLength(), 6);

    struct Case
    {
        const char* Name;
        TdxNavBarLinkViewInfo* Previous;
        TdxNavBarLinkViewInfo* Next;
        TPoint Origin;
        Integer Up;    // how far the heads reach above the line
        Integer Down;  // and below it
    };
    // An arrow head is 8 high, 4 on each side of the line. With no link before the line the upper
    // half is missing, and with no link after it the lower half is.
    const Case cases[] = {
        {"between", first, second, {first->Rect().Left, first->Rect().Bottom}, 4, 4},
        {"above the first", nullptr, first, {first->Rect().Left, first->Rect().Top}, 0, 4},
        {"below the last", second, nullptr, {second->Rect().Left, second->Rect().Bottom}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TdxDropArrowPoints points{};
        ASSERT_TRUE(CalcDropArrowPoints(info, group, c.Previous, c.Next, points));
        const Integer x = c.Origin.X;
        const Integer y = c.Origin.Y;
        // Points 0 to 2 are the left head and 3 to 5 the right one, each with its tip first. With
        // x = 0 and w = 100 the left base is at 0 and its tip at 6; the right base is at 99, the
        // last pixel inside, and its tip at 93.
        const TPoint expected[6] = {{x + 6, y}, {x, y - c.Up}, {x, y + c.Down},
                                    {x + w - 7, y}, {x + w - 1, y - c.Up}, {x + w - 1, y + c.Down}};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(points.P[i], expected[i]) << i;
    }
    TdxDropArrowPoints points{};
    // Without a link on either side there is no place to mark, so the function reports false.
    EXPECT_FALSE(CalcDropArrowPoints(info, group, nullptr, nullptr, points));
}

TEST_F(NavBarPainterTest, AnArrowEndOnTheItemsAreasRightOrBottomEdgeDrawsNothing)
{
    MakeRecordingBar();
    ShowForm();
    TdxNavBarViewInfo* info = Bar->ViewInfo();
    auto* group = static_cast<TCuttableGroupViewInfo*>(info->GroupViewInfoOf(Bar->GetGroups()->Items(0)));
    TdxNavBarLinkViewInfo* link = group->Links(0);
    TdxDropArrowPoints points{};
    // The same call has to succeed before the edge is moved; otherwise the false below could have
    // some other cause.
    ASSERT_TRUE(CalcDropArrowPoints(info, group, link, nullptr, points));
    group->SetItemsBottom(link->Rect().Bottom);  // the line now lies on the excluded bottom edge
    EXPECT_FALSE(CalcDropArrowPoints(info, group, link, nullptr, points));
}
