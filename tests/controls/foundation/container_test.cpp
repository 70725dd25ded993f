/*
 * Runs containers with their inner controls on a shown form and checks the two together: border
 * geometry, window region, hot and focused states, the handing on of focus and keys, colours,
 * fonts, painted scroll bars and clipping. The fixture puts two containers, A and B, on the form,
 * so that one can hold the focus while the other is looked at. Tests change the style or send
 * mouse and keyboard input, let pending messages run where the result depends on them, and then
 * read the view info, bounds, focus or pixels. Points given to At and MoveTo are relative to the
 * control named.
 */
#include "controls/foundation/container.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/style_controller.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_edit.h"
#include "platform/gdi/region.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/container_test_support.h"

#include <optional>

namespace {

// Mirrors its inner window's scroll bars by painted ones, as the memo does.
class TScrollingContainer : public TTestContainer
{
public:
    // Set before the container has a parent, and so before the inner window is made.
    explicit TScrollingContainer(TComponent* owner) : TTestContainer(owner) { Inner->WithVerticalBar = true; }

protected:
    bool HasScrollBars() override { return true; }
};

// Keeps the focus on its own window when it gets it, as a descendant may until it is moved.
class TFocusKeepingContainer : public TTestContainer
{
public:
    using TTestContainer::TTestContainer;

protected:
    // With this step left empty the focus stays on the container's own window, a state that the
    // ordinary container leaves at once by handing the focus to Inner.
    void FocusInnerControl() override {}
};

class ContainerTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        A = AddContainer(20, 20);
        B = AddContainer(20, 80);
        ShowForm();
    }
    // The form is passed as owner, so the tests do not delete the containers they add.
    TTestContainer* AddContainer(int left, int top)
    {
        auto* container = new TTestContainer(Form);
        container->SetParent(Form);
        container->SetBounds(left, top, 120, 40);
        return container;
    }
    // Reads the state the container last worked out. A change caused by input shows up after its
    // messages have been handled, which is why MoveTo pumps them before returning.
    static TcxContainerState State(TTestContainer* c) { return c->GetViewInfo()->ContainerState; }
    static TPoint At(TControl* control, int x, int y)
    {
        return form_test_driver::ScreenPointOf(control, {x, y});
    }
    void MoveTo(TControl* control, int x, int y)
    {
        test_driver::MoveMouse(At(control, x, y));
        test_driver::PumpUntilIdle();
    }

    TTestContainer* A = nullptr;
    TTestContainer* B = nullptr;
};

} // namespace

TEST_F(ContainerTest, BorderMarginsRegionAndActiveAreaFollowTheStyle)
{
    struct Case
    {
        const char* Name;
        bool Transparent;
        TcxContainerBorderStyle BorderStyle;
        TcxBorders Edges;
        bool Shadow;
        // Margins holds the widths on the four sides, while WithBorder and ActiveArea are
        // rectangles in the container's own coordinates.
        TRect Margins, WithBorder, ActiveArea; // for a 120 x 40 container
    };
    // A transparent border leaves a gap of one pixel outside a single line, so the margins are 2
    // and the frame starts at 1; a thick border fills both pixels itself. A shadow takes 3 more at
    // the right and bottom: 1 + 3 = 4 and 120 - 3 = 117 for the single border, 2 + 3 = 5 and 119 -
    // 3 = 116 for the transparent one. Edges that are left out have no margin, but the frame
    // rectangle stays whole.
    const Case cases[] = {
        {"transparent single",
         true,
         cbsSingle,
         cxBordersAll,
         false,
         {2, 2, 2, 2},
         {1, 1, 119, 39},
         {1, 1, 119, 39}},
        {"transparent thick",
         true,
         cbsThick,
         cxBordersAll,
         false,
         {2, 2, 2, 2},
         {0, 0, 120, 40},
         {0, 0, 120, 40}},
        {"single", false, cbsSingle, cxBordersAll, false, {1, 1, 1, 1}, {0, 0, 120, 40}, {0, 0, 120, 40}},
        {"single left and top",
         false,
         cbsSingle,
         {bLeft, bTop},
         false,
         {1, 1, 0, 0},
         {0, 0, 120, 40},
         {0, 0, 120, 40}},
        {"3D", false, cbs3D, cxBordersAll, false, {2, 2, 2, 2}, {0, 0, 120, 40}, {0, 0, 120, 40}},
        {"none", false, cbsNone, cxBordersAll, false, {0, 0, 0, 0}, {0, 0, 120, 40}, {0, 0, 120, 40}},
        {"ultra-flat paints single",
         false,
         cbsUltraFlat,
         cxBordersAll,
         false,
         {1, 1, 1, 1},
         {0, 0, 120, 40},
         {0, 0, 120, 40}},
        {"single with shadow",
         false,
         cbsSingle,
         cxBordersAll,
         true,
         {1, 1, 4, 4},
         {0, 0, 117, 37},
         {0, 0, 117, 37}},
        {"transparent with shadow",
         true,
         cbsSingle,
         cxBordersAll,
         true,
         {2, 2, 5, 5},
         {1, 1, 116, 36},
         {1, 1, 116, 36}},
    };
    for (const Case& c : cases) {
        TcxContainerStyle* style = A->GetStyle();
        style->SetTransparentBorder(c.Transparent);
        style->SetBorderStyle(c.BorderStyle);
        style->SetEdges(c.Edges);
        style->SetShadow(c.Shadow);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(A->CalcBorderMargins(), c.Margins) << c.Name;
        EXPECT_EQ(A->GetControlBoundsWithBorder(), c.WithBorder) << c.Name;
        EXPECT_EQ(A->CalcActiveAreaRect(), c.ActiveArea) << c.Name;
        // Taking the margins off 120 x 40 gives the place where Inner has to be, for example (2,
        // 2, 115, 35) for the transparent border with a shadow.
        TRect client = Rect(0, 0, 120, 40);
        ShrinkRectByMargins(client, c.Margins);
        EXPECT_EQ(A->Inner->GetBoundsRect(), client) << c.Name << ": the inner control fills the client area";
    }
}

TEST_F(ContainerTest, ShadowJoinsTheWindowRegionOffsetByThree)
{
    A->GetStyle()->SetTransparentBorder(false);
    A->GetStyle()->SetBorderStyle(cbsSingle);
    A->GetStyle()->SetShadow(true);
    test_driver::PumpUntilIdle();
    // GetWindowRgn copies into a region that must already exist and returns 0 when the window has
    // none. The copy belongs to the caller, hence the DeleteObject below.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(A->GetHandle(), region), 0);
    struct Probe
    {
        TPoint P;
        bool Inside;
    };
    // The region joins the bordered rectangle (0, 0, 117, 37) with the same rectangle moved by 3,
    // (3, 3, 120, 40). Right and bottom are exclusive, so 116 is the last column of the border and
    // 119 the last of the shadow.
    const Probe probes[] = {
        {{0, 0}, true},    // the border's corner
        {{116, 36}, true}, // the border's far corner
        {{119, 39}, true}, // the shadow's far corner, 3 down and right
        {{119, 2}, false}, // beside the shadow: it starts 3 below the top
        {{2, 39}, false},  // below the shadow: it starts 3 right of the left
        {{117, 3}, true},  // the shadow's top left
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(PtInRegion(region, probe.P.X, probe.P.Y) != FALSE, probe.Inside)
            << probe.P.X << ", " << probe.P.Y;
    DeleteObject(region);

    EXPECT_EQ(TColor(form_test_driver::ReadPixel(A, {118, 20})), TColor(ColorToRGB(clBtnShadow)))
        << "the shadow is painted";
    // (118, 38) belongs to the window region but lies outside the active area, which ends at 117 x
    // 37. The move to (60, 20) afterwards shows that the same container can become hot.
    MoveTo(A, 118, 38);
    EXPECT_FALSE(State(A).Contains(cxcsHot)) << "the shadow is not active area";
    MoveTo(A, 60, 20);
    EXPECT_TRUE(State(A).Contains(cxcsHot));
}

TEST_F(ContainerTest, HotTrackingWaitsWhileAButtonOrShiftIsHeld)
{
    MoveTo(A, 60, 20);
    // The state is a set: hot is added to normal or focused, and the active style is then chosen
    // from the members by rank.
    EXPECT_EQ(State(A), (TcxContainerState{cxcsNormal, cxcsHot}));
    EXPECT_EQ(A->GetActiveStyle(), A->GetStyleHot());
    MoveTo(Form, 300, 250);
    EXPECT_EQ(State(A), TcxContainerState{cxcsNormal}) << "leaving ends the hot state";

    PostNativeKey(VK_SHIFT, /*isDown=*/true);
    MoveTo(A, 60, 20);
    EXPECT_FALSE(State(A).Contains(cxcsHot)) << "Shift held";
    PostNativeKey(VK_SHIFT, /*isDown=*/false);
    // One pixel further on, so that the pointer really moves once Shift is up and the container
    // gets a new occasion to turn hot.
    MoveTo(A, 61, 20);
    EXPECT_TRUE(State(A).Contains(cxcsHot));

    // A press on the border focuses the container; while the button is held, moving over it
    // does not make it hot, and after the release it does.
    PostNativeMouse(NativeMouseAction::Press, At(A, 1, 1));
    test_driver::PumpUntilIdle();
    // y = 1 keeps the pointer in the two-pixel margin round the inner control, so the move
    // concerns the container's own window.
    MoveTo(A, 60, 1);
    EXPECT_EQ(State(A), TcxContainerState{cxcsFocused}) << "button held";
    PostNativeMouse(NativeMouseAction::Release, At(A, 60, 1));
    test_driver::PumpUntilIdle();
    MoveTo(A, 61, 1);
    EXPECT_EQ(State(A), (TcxContainerState{cxcsFocused, cxcsHot}));
    EXPECT_EQ(A->GetActiveStyle(), A->GetStyleFocused()) << "focus outranks hot";
}

TEST_F(ContainerTest, FocusPassesToTheInnerControlAndTabMovesOn)
{
    // (1, 1) lies outside the inner control, so the container's own window is hit and has to pass
    // the focus on from there.
    test_driver::Click(At(A, 1, 1));
    EXPECT_EQ(GetFocus(), A->Inner->GetHandle()) << "a click on the border: the container hands the focus on";
    form_test_driver::Click(B);
    EXPECT_EQ(GetFocus(), B->Inner->GetHandle());
    form_test_driver::Click(A);
    EXPECT_EQ(GetFocus(), A->Inner->GetHandle()) << "the container hands the focus to its inner control";
    EXPECT_TRUE(A->IsFocused());
    EXPECT_TRUE(State(A).Contains(cxcsFocused));
    EXPECT_FALSE(B->IsFocused());

    form_test_driver::PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), B->Inner->GetHandle()) << "Tab goes to the next container, into its inner control";
    EXPECT_FALSE(State(A).Contains(cxcsFocused));
    EXPECT_TRUE(State(B).Contains(cxcsFocused));

    form_test_driver::PressKey(VK_TAB, test_driver::kShift);
    EXPECT_EQ(GetFocus(), A->Inner->GetHandle()) << "Shift+Tab comes back";

    B->SetFocus();
    EXPECT_EQ(GetFocus(), B->Inner->GetHandle());
    EXPECT_EQ(Form->GetActiveControl(), B->Inner);

    B->SetEnabled(false);
    test_driver::PumpUntilIdle();
    // Disabled stands alone in the set: focused is gone, although B held the focus just before.
    EXPECT_EQ(State(B), TcxContainerState{cxcsDisabled});
    EXPECT_EQ(B->GetViewInfo()->BackgroundColor, clBtnFace);
    EXPECT_EQ(B->Inner->GetColor(), clBtnFace) << "the inner control takes the state's colour";
}

TEST_F(ContainerTest, TheFormsTabWalkStepsThroughInnerControls)
{
    // Inner windows that leave Tab to the form: only the form's walk moves the focus here.
    A->Inner->HandsTabToContainer = false;
    B->Inner->HandsTabToContainer = false;
    auto* edit = new TEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(200, 20, 100, 24);
    // The edit is created after A and B but takes the first place, which makes the walk edit, A,
    // B.
    edit->SetTabOrder(0);
    test_driver::PumpUntilIdle();

    edit->SetFocus();
    TWinControlList list;
    Form->GetTabOrderList(list);
    EXPECT_EQ(list, (TWinControlList{edit, A, B})) << "the containers' own children are not listed";

    struct Step
    {
        UINT modifiers;
        TWinControl* focused;
    };
    // Forward steps wrap from B to the edit and backward steps from the edit to B. The last step
    // leaves the focus in B's inner control, which the second list below depends on.
    const Step steps[] = {{0, A->Inner},
                          {0, B->Inner},
                          {0, edit},
                          {test_driver::kShift, B->Inner},
                          {test_driver::kShift, A->Inner},
                          {test_driver::kShift, edit},
                          {test_driver::kShift, B->Inner}};
    for (const Step& step : steps) {
        form_test_driver::PressKey(VK_TAB, step.modifiers);
        // An assertion that ends the test, because each step starts where the one before stopped;
        // after one wrong stop the rest would mean nothing.
        ASSERT_EQ(GetFocus(), step.focused->GetHandle()) << (step.modifiers != 0 ? "Shift+Tab" : "Tab");
        EXPECT_EQ(Form->GetActiveControl(), step.focused);
    }

    list.clear();
    Form->GetTabOrderList(list);
    EXPECT_EQ(list, (TWinControlList{edit, A, B->Inner})) << "the active inner control stands in for B";
}

TEST_F(ContainerTest, MovingTheFocusedContainerWindowActivatesTheInnerControl)
{
    auto* keeper = new TFocusKeepingContainer(Form);
    keeper->SetParent(Form);
    keeper->SetBounds(200, 20, 120, 40);
    // A hidden control cannot take the focus, so the first move below has nothing to activate.
    keeper->Inner->SetVisible(false);
    test_driver::PumpUntilIdle();
    keeper->SetFocus();
    ASSERT_EQ(GetFocus(), keeper->GetHandle());
    // Each call changes the bounds, here the top from 20 to 30 and later to 40, because the move
    // itself is what triggers the activation under test.
    keeper->SetBounds(200, 30, 120, 40);
    EXPECT_EQ(GetFocus(), keeper->GetHandle()) << "an inner control that cannot take the focus is left alone";

    keeper->Inner->SetVisible(true);
    A->SetBounds(20, 20, 130, 40);
    EXPECT_EQ(GetFocus(), keeper->GetHandle()) << "moving a container without the focus changes nothing";
    // The last step proves something only if Inner is not yet the active control.
    ASSERT_NE(Form->GetActiveControl(), keeper->Inner);

    keeper->SetBounds(200, 40, 120, 40);
    EXPECT_EQ(Form->GetActiveControl(), keeper->Inner);
    EXPECT_EQ(GetFocus(), keeper->Inner->GetHandle());
}

TEST_F(ContainerTest, TheWindowIsMadeWithoutCaptionAndGetsTheTextAfterwards)
{
    auto* container = new TTestContainer(Form);
    container->SetText("Поиск"_cp);
    // Optional, so that a WM_CREATE that is never seen fails the comparison below instead of
    // passing for an empty caption.
    std::optional<AnsiString> createdCaption;
    int textMessagesSeen = 0;
    // Saved because the hook has to call the former procedure; going through container->WindowProc
    // would call the hook itself again. The hook is in place before the parent and the handle are
    // set, so that it sees the window being created.
    const TWndMethod original = container->WindowProc;
    container->WindowProc = [&, original](TMessage& message) {
        if (message.Msg == WM_CREATE)
            createdCaption = AnsiString(reinterpret_cast<const CREATESTRUCT*>(message.LParam)->lpszName);
        if (message.Msg == WM_SETTEXT)
            ++textMessagesSeen;
        original(message);
    };
    container->SetParent(Form);
    container->HandleNeeded();
    // Put back because the lambda refers to locals of this test, while the container lives on with
    // the form.
    container->WindowProc = original;

    EXPECT_EQ(createdCaption, AnsiString());
    EXPECT_EQ(textMessagesSeen, 0) << "the text bypasses the control's own window procedure";
    char buffer[32] = {};
    // Asks through the window handle, so it shows that the text arrived in the window although no
    // WM_SETTEXT passed the hook.
    GetWindowText(container->GetHandle(), buffer, int(sizeof buffer));
    EXPECT_EQ(AnsiString(buffer), "Поиск"_cp);
    EXPECT_EQ(container->GetText(), "Поиск"_cp);
}

TEST_F(ContainerTest, KeysSentToTheContainerReachTheInnerControl)
{
    std::vector<UINT> received;
    const TWndMethod original = A->Inner->WindowProc;
    A->Inner->WindowProc = [&received, original](TMessage& message) {
        if (message.Msg == WM_KEYDOWN || message.Msg == WM_CHAR)
            received.push_back(message.Msg);
        original(message);
    };
    // SendMessage returns after the container has handled the key, so both messages can be checked
    // without pumping. Their order is checked as well.
    SendMessage(A->GetHandle(), WM_KEYDOWN, 'X', 0);
    SendMessage(A->GetHandle(), WM_CHAR, 'x', 0);
    EXPECT_EQ(received, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    A->Inner->WindowProc = original;
}

TEST_F(ContainerTest, ControlColourLivesInTheStyleAndParentColourWins)
{
    // The colour given to the control becomes an assigned value of its style, which is what lets
    // it beat the controller's clAqua further down.
    A->SetColor(clYellow);
    EXPECT_TRUE(A->GetStyle()->GetAssignedValues().Contains(csvColor));
    EXPECT_EQ(A->GetViewInfo()->BackgroundColor, clYellow);
    TcxStyleController controller(nullptr);
    controller.GetStyleNormal()->SetColor(clAqua);
    A->GetStyle()->SetStyleController(&controller);
    EXPECT_EQ(A->GetStyle()->GetColor(), clYellow) << "the own colour survives a controller change";
    B->GetStyle()->SetStyleController(&controller);
    EXPECT_EQ(B->GetViewInfo()->BackgroundColor, clAqua);
    EXPECT_FALSE(B->GetStyle()->GetAssignedValues().Contains(csvColor));

    Form->SetColor(clGreen);
    // Turning ParentColor on drops the assigned yellow, and the clAqua of the controller that is
    // still attached does not step in either.
    A->SetParentColor(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(A->GetStyle()->GetColor(), clGreen);
    EXPECT_FALSE(A->GetStyle()->GetAssignedValues().Contains(csvColor))
        << "the parent's colour is not the own";
    // Detached before the local controller is destroyed, since A and B outlive this function.
    A->GetStyle()->SetStyleController(nullptr);
    B->GetStyle()->SetStyleController(nullptr);
}

TEST_F(ContainerTest, ParentFontReachesTheStyleWithoutAssigningIt)
{
    // While ParentFont is on, the form's font comes down into the style's font without being
    // marked as assigned, so a borrowed font can still be told from one of the style's own.
    Form->GetFont()->SetSize(14);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(A->GetParentFont());
    EXPECT_EQ(A->GetFont()->GetSize(), 14);
    EXPECT_EQ(A->GetStyle()->GetFont()->GetSize(), 14);
    EXPECT_FALSE(A->GetStyle()->IsValueAssigned(csvFont));
    EXPECT_EQ(A->Inner->GetFont()->GetSize(), 14) << "the inner control gets the paint font";

    A->GetStyle()->GetFont()->SetName("Courier New");
    EXPECT_TRUE(A->GetStyle()->IsValueAssigned(csvFont));
    EXPECT_FALSE(A->GetParentFont()) << "a font of the style's own ends the parent's";
    EXPECT_EQ(A->GetFont()->GetName(), "Courier New");
    // The size stays at 14: the style's own font began with the values borrowed last and changed
    // the name alone, and the form no longer reaches it.
    Form->GetFont()->SetSize(9);
    EXPECT_EQ(A->GetFont()->GetSize(), 14);
}

TEST_F(ContainerTest, BorderColourFollowsStateAndLook)
{
    struct Case
    {
        const char* Name;
        TcxContainerBorderStyle BorderStyle;
        bool Focused;
        TColor Expected;
    };
    // Ultra-flat and Office borders change the frame colour with the focus and ignore the style's
    // border colour, while the idle single border takes clWindowFrame from the style.
    const Case cases[] = {
        {"ultra-flat idle", cbsUltraFlat, false, clBtnShadow},
        {"ultra-flat focused", cbsUltraFlat, true, clHighlight},
        {"office idle", cbsOffice11, false, clBtnShadow},
        {"office focused", cbsOffice11, true, Office11Color(41)},
        {"single takes the style's colour", cbsSingle, false, clWindowFrame},
    };
    for (const Case& c : cases) {
        A->GetStyle()->SetBorderStyle(c.BorderStyle);
        A->GetStyle()->SetTransparentBorder(false);
        if (c.Focused)
            A->SetFocus();
        else
            B->SetFocus();
        // Takes the pointer off A so that hot does not mix with the idle and focused cases, and
        // lets pending messages run before the pixels are read.
        MoveTo(Form, 300, 250);
        EXPECT_EQ(A->GetViewInfo()->BorderColor, c.Expected) << c.Name;
        EXPECT_EQ(A->GetViewInfo()->BorderStyle, cbsSingle) << c.Name << ": painted as one line";
        // Without the transparent gap the frame is column 0 and the inside begins at column 1. y =
        // 20 is half the height, well away from the corners.
        EXPECT_EQ(TColor(form_test_driver::ReadPixel(A, {0, 20})), TColor(ColorToRGB(c.Expected))) << c.Name;
        EXPECT_EQ(TColor(form_test_driver::ReadPixel(A, {1, 20})), TColor(ColorToRGB(clWindow))) << c.Name;
    }
}

TEST_F(ContainerTest, StylePropertiesAvailablePerState)
{
    EXPECT_TRUE(A->IsStylePropertyAvailable("Color", /*mustBePublished=*/true));
    EXPECT_TRUE(A->IsStylePropertyAvailable("bordercolor", true)) << "names compare without case";
    EXPECT_FALSE(A->IsStylePropertyAvailable("Shadow", true));
    EXPECT_FALSE(A->IsStylePropertyAvailable("LookAndFeel", true));
    // The same name that was refused as a published property is available here, so the second
    // argument separates what may be published from what exists at all.
    EXPECT_TRUE(A->IsStylePropertyAvailable("Shadow", false));
}

TEST_F(ContainerTest, PaintedScrollBarsMirrorTheInnerWindowsBars)
{
    BindScrollBarInfo();
    ASSERT_TRUE(GetUseCxScrollBars());
    auto* memo = new TScrollingContainer(Form);
    memo->SetParent(Form);
    memo->SetBounds(200, 20, 150, 100);
    test_driver::PumpUntilIdle();
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 99;
    info.nPage = 20;
    info.nPos = 10;
    SetScrollInfo(memo->Inner->GetHandle(), SB_VERT, &info, TRUE);
    // The numbers went straight to the inner window, so this call brings the painted bars up to
    // date. Placement is not skipped, since the bar's bounds are checked too.
    memo->UpdateInnerScrollBars(/*skipPlacement=*/false);

    TcxScrollBar* bar = memo->GetVScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetVisible());
    EXPECT_FALSE(memo->GetHScrollBar()->GetVisible()) << "the inner window has no horizontal bar";
    EXPECT_EQ(bar->GetMax(), 99);
    EXPECT_EQ(bar->GetPageSize(), 20);
    EXPECT_EQ(bar->GetPosition(), 10);
    SCROLLBARINFO inner;
    ASSERT_TRUE(GetScrollBarInfoSafe(memo->Inner->GetHandle(), OBJID_VSCROLL, inner));
    // rcScrollBar is in screen coordinates, while the painted bar's bounds are relative to the
    // memo, so the corner has to be converted before the two are compared.
    const TPoint topLeft = memo->ScreenToClient(TPoint{inner.rcScrollBar.Left, inner.rcScrollBar.Top});
    EXPECT_EQ(bar->GetBoundsRect(),
              Bounds(topLeft.X, topLeft.Y, inner.rcScrollBar.Width(), inner.rcScrollBar.Height()))
        << "the painted bar lies over the inner window's own";
}

TEST_F(ContainerTest, AnInnerControlStickingOutIsClippedToTheClientArea)
{
    // The container's window is 120 x 40; the inner control is moved 6 pixels past its left edge
    // and 18 past its right one.
    A->Inner->SetBounds(-6, 2, 144, 36);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(A->Inner->GetHandle(), region), 0) << "a partly visible control gets a region";
    // The inner control starts at -6, so container columns 0 to 119 are its own columns 6 to 125;
    // 5 and 126 are the first ones cut off on either side.
    EXPECT_FALSE(PtInRegion(region, 5, 10));
    EXPECT_TRUE(PtInRegion(region, 6, 10));
    EXPECT_TRUE(PtInRegion(region, 125, 10));
    EXPECT_FALSE(PtInRegion(region, 126, 10));
    DeleteObject(region);

    A->RefreshForMousePosition();
    EXPECT_EQ(A->Inner->GetBoundsRect(), Rect(2, 2, 118, 38)) << "a refresh puts it back";
    // The first region was deleted, so the second query needs a new one. Here 0 is the wanted
    // answer: the clipping region has been removed from the window.
    region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(A->Inner->GetHandle(), region), 0) << "fully visible again: no region";
    DeleteObject(region);
}

TEST_F(ContainerTest, AReflectedKeyThatIsAMenuShortCutIsHandled)
{
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetShortCut(ShortCut(VK_F5, {}));
    int clicks = 0;
    item->OnClick = [&clicks](TObject*) { ++clicks; };
    menu->GetItems()->Add(item);
    // The menu is attached but not opened, so its shortcut has to be found through the key
    // handling alone.
    A->SetPopupMenu(menu);

    // Three messages separate the conditions: a reflected F5 matches the item, a reflected F6
    // matches nothing, and F5 as a plain WM_KEYDOWN is ignored although its key would match. The
    // click count therefore stays at 1 after the last two.
    TMessage shortCut{CN_KEYDOWN, VK_F5, 0, 0};
    EXPECT_TRUE(A->HandleReflectedKeyDown(shortCut));
    EXPECT_EQ(shortCut.Result, 1);
    EXPECT_EQ(clicks, 1);
    TMessage otherKey{CN_KEYDOWN, VK_F6, 0, 0};
    EXPECT_FALSE(A->HandleReflectedKeyDown(otherKey));
    TMessage notReflected{WM_KEYDOWN, VK_F5, 0, 0};
    EXPECT_FALSE(A->HandleReflectedKeyDown(notReflected));
    EXPECT_EQ(clicks, 1);
}
