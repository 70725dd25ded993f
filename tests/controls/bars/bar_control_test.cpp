/*
 * Checks a bar window and the item controls on it through their measurements, hit tests, notices
 * and lifetime. Tests that look at items add their buttons first and then call ShowWindow, which
 * lays the links out at once, so controls and rectangles can be read straight afterwards. Tests
 * that need another control kind destroy the link's control, build their own on the same link and
 * call Initialize on it by hand. Expected sizes are computed from the window's own canvas and font
 * rather than written as fixed pixels, so they hold for whatever font is installed.
 */
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_draw_routines.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "controls/foundation/object_links.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/bars/bar_control_test_support.h"

#include <gtest/gtest.h>

namespace
{
// A bar window that inherits every abstract slot, to show that they raise.
class TBareBarControl : public TCustomdxBarControl
{
public:
    using TCustomdxBarControl::TCustomdxBarControl;
};

// A control kind with one part covering the left half of its rectangle.
class THalfPartControl : public TdxBarButtonControl
{
public:
    using TdxBarButtonControl::TdxBarButtonControl;
    void CalcParts() override
    {
        const TRect r = GetItemRect();
        // Integer halving leaves an odd pixel to the uncovered side: a rectangle from 10 to 51
        // gets a part from 10 to 30, 20 pixels wide, with 21 left over.
        FParts = {TRect{r.Left, r.Top, (r.Left + r.Right) / 2, r.Bottom}};
    }
};

// A control kind that offers no view level at all: a fault of the kind, reported when it is made.
class TNoLevelsControl : public TdxBarButtonControl
{
public:
    using TdxBarButtonControl::TdxBarButtonControl;
    TdxBarItemViewLevels GetPossibleViewLevels() override { return {}; }
};

// A button control whose large glyph stands at a chosen side of the caption.
TdxBarGlyphLayout gLayout = glLeft;
class TLayoutButtonControl : public TdxBarButtonControl
{
public:
    using TdxBarButtonControl::TdxBarButtonControl;
    // Read through the global on each call, so one existing control can be switched between
    // layouts. Its draw parameters have to be worked out again after a switch.
    TdxBarGlyphLayout GetGlyphLayout() override { return gLayout; }
};
} // namespace

TEST_F(BarControlTest, AbstractSlotsRaiseAndTheDefaultBehaviourOptionsAre0x13)
{
    auto* bare = new TBareBarControl(Manager);
    EXPECT_THROW(bare->GetKind(), EAbstractError);
    EXPECT_THROW(bare->IsMainMenu(), EAbstractError);
    EXPECT_THROW(bare->GetSeparatorSize(), EAbstractError);
    EXPECT_THROW(bare->RepaintItem(nullptr), EAbstractError);
    // Unlike the four slots above, this one has an inherited answer, so a bare window can be asked
    // for it.
    EXPECT_EQ(bare->GetBehaviorOptions(), 0x13);
    delete bare;

    ShowWindow();
    auto* child = new TTestBarControl(Manager);
    child->SetParentBarControl(Window);
    EXPECT_EQ(Window->ChildBarControl(), child) << "both ends of the pair are set";
    // Both windows keep their Options field at 0, so both answers come from the base class and not
    // from a value set by the test.
    EXPECT_EQ(child->GetBehaviorOptions(), Window->GetBehaviorOptions());
    EXPECT_TRUE(Window->IsParentOf(child));
    // The child goes first while the parent lives on until TearDown, so the parent has to drop its
    // pointer to the child.
    delete child;
    EXPECT_EQ(Window->ChildBarControl(), nullptr);
}

TEST_F(BarControlTest, LiveListFollowsConstructionAndDestruction)
{
    // Only the difference is tested, so bar windows that are already alive do not disturb the
    // counts.
    const int before = LiveBarControlCount();
    auto* window = new TTestBarControl(Manager);
    EXPECT_TRUE(IsLiveBarControl(window));
    EXPECT_EQ(LiveBarControlCount(), before + 1);
    delete window;
    // The pointer is stale from here on: it may be looked up in the live list but must not be
    // dereferenced.
    EXPECT_FALSE(IsLiveBarControl(window));
    EXPECT_EQ(LiveBarControlCount(), before);
}

TEST_F(BarControlTest, MetricsClampScaleAndSpacing)
{
    struct Case
    {
        // A negative height asks GDI for a character height in pixels, so -40 means larger letters
        // than -8.
        int FontHeight;
    } cases[] = {{-8}, {-11}, {-40}};
    Manager->SetUseSystemFont(false);
    for (const Case& c : cases) {
        Manager->GetFont()->SetHeight(c.FontHeight);
        ShowWindow();
        Window->CalcMetrics();
        const int textHeight = Window->FTextHeight;
        EXPECT_EQ(textHeight, Window->GetCxCanvas()->GetTextHeight("Wg") + 6);
        // A text height of 38 gives a scale of 2.0, while 17 would give about 0.89 and is raised
        // to 1.0. The divisor is a double, so the quotient keeps its fraction.
        EXPECT_DOUBLE_EQ(Window->FScale, std::max(textHeight / 19.0, 1.0)) << c.FontHeight;
        // This division is between integers: a text height of 24 gives 4, 25 gives 5, and anything
        // below 20 is lifted to 4.
        EXPECT_EQ(Window->FSpacing, std::max(textHeight / 5, 4)) << c.FontHeight;
        EXPECT_EQ(Window->FEditControlHeight, Window->GetCxCanvas()->GetTextHeight("0") + 6);
        EXPECT_EQ(Window->FComboButtonWidth, 2 * Window->GetCxCanvas()->GetTextWidth("0") - 1);
        // Each round makes a new window, and ShowWindow overwrites the pointer without freeing the
        // old one. Setting it to null keeps TearDown from deleting the last window a second time.
        delete Window;
        Window = nullptr;
    }
}

TEST_F(BarControlTest, TextBelowTheMinimumItemHeightGivesScaleOneAndSpacingFour)
{
    // The manager's font cannot go below 11 pixels, so a painter asks for taller items instead.
    class TTallItemsPainter : public TdxBarPainter
    {
    public:
        int GetMinItemHeight() override { return 30; }
    } painter;
    ShowWindow();
    Window->SetOwnPainter(&painter);
    Window->CalcMetrics();
    // Guards the two expectations below: up to 19 both lower limits apply, since 19 / 19.0 is
    // exactly 1.0 and 19 / 5 is 3, which is raised to 4.
    ASSERT_LT(Window->FTextHeight, 20);
    EXPECT_EQ(Window->FScale, 1.0);
    EXPECT_EQ(Window->FSpacing, 4);
    // The painter is a local object and the window lives until TearDown, so the window has to let
    // go of it before this body ends.
    Window->SetOwnPainter(nullptr);
}

TEST_F(BarControlTest, ButtonSizesFollowThePaintStyleAndViewLevel)
{
    TdxBarButton* caption = AddButton("CaptionOnly", "Open");
    ShowWindow();
    TdxBarItemControl* control = ControlOf(caption);
    // Without an image a standard button on a toolbar shows its caption.
    EXPECT_EQ(control->GetDrawParams()->PaintParts, kPaintPartCaption);
    EXPECT_EQ(control->GetViewInfo()->GetPossibleViewLevels(), TdxBarItemViewLevels{ivlSmallIconWithText});
    const int textWidth = control->GetCaptionWidth();
    const int indent = Window->GetFont()->GetSize() / 2;
    // CalcHeight is the extent along a horizontal bar, which is how the test window's Layout uses
    // it. A caption 30 pixels wide in a font of size 8 gives 30 + 2 * 4 = 38.
    EXPECT_EQ(control->CalcHeight(), textWidth + 2 * indent);
    // Across the bar: at least the button height when the caption is drawn.
    EXPECT_EQ(control->CalcWidth(), std::max(Window->FTextHeight, 22));
    // The large level is not among the possible levels checked above, and asking for its width
    // raises instead of returning a guess.
    EXPECT_THROW(control->GetViewInfo()->GetWidth(ivlLargeIconWithText), Exception);
}

TEST_F(BarControlTest, LargeViewLevelSizesByGlyphLayout)
{
    TdxBarButton* button = AddButton("Big", "Print");
    button->SetPaintStyle(psCaptionGlyph);
    ShowWindow();
    TdxBarItemLink* link = button->GetLink(0);
    // The link's own control makes way for the test's class. The new one is built by hand, so it
    // is initialized, put at the large level and given draw parameters before anything is
    // measured.
    link->DestroyControl();
    auto* control = static_cast<TdxBarItemControl*>(new TLayoutButtonControl(link));
    control->Initialize();
    control->SetViewLevel(ivlLargeIconWithText);
    control->CalcDrawParams(true);
    const int g = 20;  // no image at the large level measures 20 x 20
    EXPECT_EQ(control->GetGlyphSize(2), (TSize{20, 20}));
    const int t = Window->GetCxCanvas()->GetTextHeight("Qq");
    const int c = control->GetCaptionWidth();
    // Side by side, the widths add up and the taller of glyph and text sets the height; stacked,
    // it is the other way round. With t = 13 and c = 30, glLeft gives 20 + 6 = 26 high and 20 + 30
    // + 16 = 66 wide, and glTop gives 20 + 13 + 7 = 40 high and 36 + 10 = 46 wide.
    struct Case
    {
        TdxBarGlyphLayout Layout;
        int Height, Width;
    } cases[] = {{glLeft, std::max(g, t) + 6, g + c + 16},
                 {glRight, std::max(g, t) + 6, g + c + 16},
                 {glTop, g + t + 7, std::max(g, c + 6) + 10},
                 {glBottom, g + t + 7, std::max(g, c + 6) + 10}};
    for (const Case& k : cases) {
        gLayout = k.Layout;
        control->CalcDrawParams(true);
        EXPECT_EQ(control->GetDefaultLargeHeight(), k.Height) << int(k.Layout);
        EXPECT_EQ(control->GetDefaultLargeWidth(), k.Width) << int(k.Layout);
    }
    // The global outlives this test, so it is put back to its starting value.
    gLayout = glLeft;
    delete control;
}

TEST_F(BarControlTest, HotPartIs100InsideTheRectangleButOutsideEveryPart)
{
    TdxBarButton* button = AddButton("Half", "Half");
    ShowWindow();
    TdxBarItemLink* link = button->GetLink(0);
    // Taken before the control is destroyed, so that the replacement can be given the same place
    // on the bar.
    const TRect r = link->GetItemRect();
    link->DestroyControl();
    auto* control = new THalfPartControl(link);
    control->Initialize();
    // The rectangle is set before BoundsChanged because CalcParts derives the part from the item
    // rectangle.
    link->SetItemRect(r);
    control->BoundsChanged();
    // The three lookups cover the three kinds of answer: an index into FParts, a point inside the
    // rectangle that no part covers, and a point outside the rectangle.
    EXPECT_EQ(control->GetPartAt({r.Left + 1, r.Top + 1}), 0);
    EXPECT_EQ(control->GetPartAt({r.Right - 1, r.Top + 1}), kHotPartInside);
    EXPECT_EQ(control->GetPartAt({r.Right + 5, r.Top + 1}), kHotPartNone);
    control->MouseMoveAt({r.Right - 1, r.Top + 1});
    EXPECT_EQ(control->GetHotPartIndex(), 100);
    delete control;
}

TEST_F(BarControlTest, HidingClosesTheCascadeUnlessHideAlone)
{
    ShowWindow();
    // The manager's HideAll closes the active window's cascade as the window's own call does.
    enum Way { Alone, Cascade, ManagersHideAll };
    // Every round builds a fresh pair, because hiding changes the activation state that the next
    // way has to start from.
    for (Way way : {Cascade, Alone, ManagersHideAll}) {
        const bool alone = way == Alone;
        auto* parent = new TTestBarControl(Manager);
        auto* child = new TTestBarControl(Manager);
        parent->SetParent(Form);
        child->SetParent(Form);
        parent->HandleNeeded();
        child->HandleNeeded();
        child->SetParentBarControl(parent);
        // The parent is activated before the child, which makes the child the active window with
        // the parent behind it in the chain.
        parent->ActivateForKeyboard(nullptr);
        child->ActivateForKeyboard(nullptr);
        ASSERT_EQ(GetActiveBarControl(), child);
        EXPECT_EQ(child->NextInChain(), parent);
        if (way == Alone)
            child->HideAlone();
        else if (way == Cascade)
            child->HideWithParentMenus();
        else
            TdxBarManager::HideAll();
        EXPECT_FALSE(child->GetIsActive());
        // Only the lone hide leaves the parent active; the other two ways take it down together
        // with the child.
        EXPECT_EQ(parent->GetIsActive(), alone) << (alone ? "hide alone" : "cascade");
        // After a lone hide the parent is still the active window, so it is released here. The
        // check below then holds for all three ways.
        parent->RestoreActiveObject();
        EXPECT_EQ(GetActiveBarControl(), nullptr);
        delete child;
        delete parent;
    }
}

TEST_F(BarControlTest, DockedNextToNeedsASharedEdgeAndOverlap)
{
    ShowWindow();
    // Covers x from 100 to 180 and y from 100 to 160; the parent rectangles below are placed
    // against these edges.
    Window->SetBounds(100, 100, 80, 60);
    struct Case
    {
        // The first three touch the top, bottom and left edge and overlap along it. The fourth
        // ends at 99, one pixel short of the top. The fifth meets the window only at the corner
        // (100, 100), so nothing overlaps, and the last is empty.
        TRect Parent;
        bool Docked;
    } cases[] = {{{100, 80, 150, 100}, true},  {{90, 160, 120, 180}, true}, {{60, 100, 100, 130}, true},
                 {{100, 79, 150, 99}, false},  {{20, 80, 100, 100}, false}, {{}, false}};
    for (const Case& c : cases) {
        Window->SetParentItem(c.Parent, nullptr);
        EXPECT_EQ(Window->IsDockedNextTo(), c.Docked) << c.Parent.Left << "," << c.Parent.Top;
    }
    // The joining edge: the top line under an item above, one pixel in from both ends.
    Window->SetParentItem({90, 80, 150, 100}, nullptr);
    TRect edge;
    Window->GetJoinEdgeRect(false, edge);
    // The item spans x 90 to 150 and the window 100 to 180, so they share 100 to 150. That is 0 to
    // 50 in the window's own coordinates, and 1 to 49 with a pixel off each end.
    EXPECT_EQ(edge, (TRect{1, 0, 49, 1}));
    Window->GetJoinEdgeRect(true, edge);
    // With true the same edge is given on the item's side, in the coordinates of the item's
    // rectangle: its bottom row, y 99 to 100, and x 101 to 149.
    EXPECT_EQ(edge, (TRect{101, 99, 149, 100}));
    Window->SetParentItem({60, 100, 100, 130}, nullptr);
    Window->GetJoinEdgeRect(false, edge);
    // For an item on the left the edge is a column: the shared y range 100 to 130 becomes 0 to 30,
    // shortened to 1 to 29.
    EXPECT_EQ(edge, (TRect{0, 1, 1, 29}));
    Window->SetParentItem({}, nullptr);
    Window->GetJoinEdgeRect(false, edge);
    // The variable still held the previous edge, so this shows that it is cleared when there is no
    // parent item.
    EXPECT_EQ(edge, TRect{});
}

TEST_F(BarControlTest, ItemLinkAtTellsSideAndGroupGap)
{
    TdxBarButton* a = AddButton("A", "Alpha");
    TdxBarButton* b = AddButton("B", "Beta");
    // Set before ShowWindow, since the gap is put in when the links are laid out.
    b->GetLink(0)->SetBeginGroup(true);
    ShowWindow();
    const TRect ra = a->GetLink(0)->GetItemRect(), rb = b->GetLink(0)->GetItemRect();
    EXPECT_EQ(rb.Left - ra.Right, 6) << "the begin-group gap is the separator size";
    TdxBarItemLink* link;
    bool vertical, before, inGroup;
    ASSERT_TRUE(Window->GetItemLinkAt({ra.Left + 2, ra.Top + 2}, link, vertical, before, inGroup));
    EXPECT_EQ(link, a->GetLink(0));
    // Two pixels from the left end counts as before the item; two pixels from the right end of the
    // other one counts as after it.
    EXPECT_TRUE(before);
    EXPECT_FALSE(inGroup);
    ASSERT_TRUE(Window->GetItemLinkAt({rb.Right - 2, rb.Top + 2}, link, vertical, before, inGroup));
    EXPECT_EQ(link, b->GetLink(0));
    EXPECT_FALSE(before);
    EXPECT_FALSE(Window->GetItemLinkAt({rb.Right + 50, rb.Top + 2}, link, vertical, before, inGroup));
}

TEST_F(BarControlTest, TheWindowAnswersMouseActivationWithoutActivating)
{
    ShowWindow();
    // MA_NOACTIVATE refuses the activation but lets the mouse message through, so the bar still
    // receives the click.
    EXPECT_EQ(SendMessage(Window->Handle(), WM_MOUSEACTIVATE, WPARAM(Form->Handle()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    // A nonzero answer tells Windows that no further erasing is needed.
    EXPECT_EQ(SendMessage(Window->Handle(), WM_ERASEBKGND, 0, 0), 1);
    // Focus given to the bar goes back to the manager's form.
    ::SetFocus(Window->Handle());
    // The focus is judged only once the queue is empty, so it need not be handed back within
    // SetFocus itself.
    test_driver::PumpUntilIdle();
    EXPECT_NE(GetFocus(), Window->Handle());
    EXPECT_EQ(GetFocus(), Form->Handle());
}

TEST_F(BarControlTest, ItemNoticesReachTheControlsOfItsLinks)
{
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    images->AddMasked(&glyph, clFuchsia);
    Manager->GetImageOptions()->SetImages(images);
    TdxBarButton* button = AddButton("Open", "Open");
    TdxBarButton* other = AddButton("Other", "Other");
    ShowWindow();
    // The image list is assigned but the button has no image index yet, so only the level with
    // text is possible.
    ASSERT_EQ(ControlOf(button)->GetViewInfo()->GetPossibleViewLevels(), TdxBarItemViewLevels{ivlSmallIconWithText});
    // An image appears: the possible levels change and the bar lays its controls out again.
    button->SetImageIndex(0);
    EXPECT_EQ(ControlOf(button)->GetViewInfo()->GetPossibleViewLevels(),
              (TdxBarItemViewLevels{ivlSmallIconWithText, ivlSmallIcon}));
    EXPECT_EQ(ControlOf(button)->GetDrawParams()->PaintParts, kPaintPartGlyph);
    // Disabling only repaints the control.
    Window->Repainted.clear();
    TdxBarItemControl* before = ControlOf(button);
    button->SetEnabled(false);
    // The same control object shows that the bar was not rebuilt, and the list below shows exactly
    // one repaint.
    EXPECT_EQ(ControlOf(button), before);
    EXPECT_EQ(Window->Repainted, std::vector<TdxBarItemControl*>{before});
    // Hiding an item takes its control off the bar.
    other->SetVisible(ivNever);
    EXPECT_EQ(other->GetLink(0)->GetControl(), nullptr);
    EXPECT_EQ(Window->GetViewInfo()->GetItemControlViewInfoCount(), 1);
    // Shown again, it comes back on the bar at once: it had no control to be told.
    other->SetVisible(ivAlways);
    EXPECT_NE(other->GetLink(0)->GetControl(), nullptr);
    EXPECT_EQ(Window->GetViewInfo()->GetItemControlViewInfoCount(), 2);
    // The list is owned by the form and not by the manager, so the manager is detached from it
    // before teardown.
    Manager->GetImageOptions()->SetImages(nullptr);
}

TEST_F(BarControlTest, ViewInfoCachesWidthsPerLevelAndRefusesAKindWithoutLevels)
{
    TdxBarButton* button = AddButton("Open", "Open");
    ShowWindow();
    TdxBarItemControlViewInfo* info = ControlOf(button)->GetViewInfo();
    const int width = info->GetWidth(ivlSmallIconWithText);
    EXPECT_EQ(width, ControlOf(button)->CalcHeight());
    EXPECT_EQ(info->GetViewLevel(), ivlDefault) << "measuring leaves the level as it was";
    button->GetLink(0)->SetUserCaption("A much longer caption");
    button->GetLink(0)->SetUserDefine({udCaption});
    ControlOf(button)->CalcDrawParams(true);
    // Even a forced recalculation of the draw parameters leaves the stored width alone; after a
    // caption change it stays out of date until ResetCachedValues is called.
    EXPECT_EQ(info->GetWidth(ivlSmallIconWithText), width) << "the width is measured once";
    info->ResetCachedValues();
    EXPECT_GT(info->GetWidth(ivlSmallIconWithText), width);

    TdxBarItemLink* link = button->GetLink(0);
    link->DestroyControl();
    auto* broken = new TNoLevelsControl(link);
    // Caught by hand because the message text is checked too. The text names TdxBarButtonControl
    // although the object is a TNoLevelsControl.
    try {
        broken->Initialize();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TdxBarButtonControl.GetPossibleViewLevels = []");
    }
    // The object exists although Initialize raised, so it is still deleted here, and its
    // destructor has to cope with that state.
    delete broken;
}

TEST_F(BarControlTest, AManagerFreedUnderItsBarWindowLeavesNothingDangling)
{
    AddButton("Open", "Open");
    ShowWindow();
    // The address is kept for the lookup at the end, while the fixture's pointer is cleared so
    // that TearDown does not delete the window again.
    TTestBarControl* window = Window;
    Window = nullptr;  // the manager owns the window and frees it
    delete Manager;
    Manager = nullptr;
    EXPECT_FALSE(IsLiveBarControl(window));
}
