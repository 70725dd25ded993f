/*
 * Drives a scrolling control on a shown form and checks its scroll bar layout, keyboard and wheel
 * handling, dragging, context menu, focus and mouse capture. A layout starts with
 * UpdateScrollBars, which asks the control for its ranges through InitScrollBarsParameters; that
 * override answers from a content size or from a rule the test supplies, and the visible bars and
 * client bounds are then compared with worked-out values. Input is posted or sent as window
 * messages, and the control records the resulting scroll calls for the tests to read.
 */
#include "controls/foundation/cx_control.h"

#include "controls/foundation/control_routines.h"
#include "controls/foundation/drag_and_drop.h"
#include "platform/forms/mouse.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/recording_popup_menu.h"

#include <functional>
#include <vector>

namespace
{

// A control whose scroll bars follow a content size, or a rule of the test's own.
class TScrollingControl : public TcxControl
{
public:
    explicit TScrollingControl(TComponent* owner) : TcxControl(owner) {}

    TSize Content{100, 100};
    bool Pixel = false;
    bool AllowHide = true;
    std::function<void(TScrollingControl&)> Rule;  // replaces the content rule when set
    std::vector<std::pair<TScrollBarKind, TScrollCode>> Scrolls;
    // Returned by StartDragAndDrop, so a press begins a drag only in a test that sets this first.
    bool Dragging = false;

    using TcxControl::SetScrollBarInfo;
    using TcxControl::GetClientBounds;
    using TcxControl::GetDragAndDropState;

protected:
    void InitScrollBarsParameters() override
    {
        // A rule takes over completely: Content and AllowHide are then not looked at.
        if (Rule) {
            Rule(*this);
            return;
        }
        const TRect client = GetClientBounds();
        // The range ends at the content size less one and the page is the client's extent. Content
        // 400 high in a client of 150 gives 0 to 399 with a page of 150, so the bar is needed. The
        // client shrinks when a bar shows, so the answer can differ from one pass to the next.
        SetScrollBarInfo(sbHorizontal, 0, Content.cx - 1, 1, client.Width(), 0, true, AllowHide);
        SetScrollBarInfo(sbVertical, 0, Content.cy - 1, 1, client.Height(), 0, true, AllowHide);
    }
    bool IsPixelScrollBar(TScrollBarKind) override { return Pixel; }
    void Scroll(TScrollBarKind kind, TScrollCode code, Integer&) override { Scrolls.push_back({kind, code}); }
    bool StartDragAndDrop(const TPoint&) override { return Dragging; }
};

class CxControlTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        Control = new TScrollingControl(Form);
        Control->SetParent(Form);
        Control->SetBounds(10, 10, 200, 150);
        ShowForm();
    }
    void Layout(TSize content)
    {
        // Set before the update, which reads it through InitScrollBarsParameters.
        Control->Content = content;
        Control->UpdateScrollBars();
    }
    bool HVisible() { return Control->GetHScrollBar()->GetVisible(); }
    bool VVisible() { return Control->GetVScrollBar()->GetVisible(); }

    TScrollingControl* Control = nullptr;
};

}  // namespace

TEST_F(CxControlTest, ScrollBarInfoHidesOrDisablesABarThatIsNotNeeded)
{
    struct Case
    {
        const char* Name;
        TScrollStyle Style;
        TScrollBarKind Kind;
        Integer Max, PageSize;
        bool AllowHide;
        bool Visible, Enabled;
    };
    // The range 0 to 99 holds 100 positions, so a page of 100 covers it and a page of 50 does not.
    // A bar the style rules out is hidden even when hiding is not allowed, yet stays enabled; a
    // covered bar that may not hide is shown disabled instead.
    const Case cases[] = {
        {"needed", ssBoth, sbVertical, 99, 50, true, true, true},
        {"kind not admitted by ScrollBars", ssHorizontal, sbVertical, 99, 50, false, false, true},
        {"page covers the range, may hide", ssBoth, sbVertical, 99, 100, true, false, true},
        {"page covers the range, may not hide", ssBoth, sbVertical, 99, 100, false, true, false},
        {"admitted horizontal", ssHorizontal, sbHorizontal, 99, 50, true, true, true},
    };
    for (const Case& c : cases) {
        Control->SetScrollBars(c.Style);
        Control->SetScrollBarInfo(c.Kind, 0, c.Max, 1, c.PageSize, 0, /*allowShow=*/true, c.AllowHide);
        const TcxScrollBarData& data =
            (c.Kind == sbHorizontal ? Control->GetHScrollBar() : Control->GetVScrollBar())->Data;
        EXPECT_EQ(data.Visible, c.Visible) << c.Name;
        EXPECT_EQ(data.Enabled, c.Enabled) << c.Name;
    }
    // The page of 100000 is shorter than the range, so the bar is needed, but it exceeds 32767,
    // the largest signed 16-bit value.
    Control->SetScrollBarInfo(sbVertical, 0, 200000, 1, 100000, 0, true, true);
    Control->SetScrollBars(ssBoth);
    Control->SetScrollBarInfo(sbVertical, 0, 200000, 1, 100000, 0, true, true);
    EXPECT_EQ(Control->GetVScrollBar()->Data.LargeChange, 32767) << "a page past 16 bits is clamped";
}

TEST_F(CxControlTest, LayoutShowsWhatTheContentNeedsWithTheGripBetweenBothBars)
{
    Layout({100, 100});
    EXPECT_FALSE(HVisible());
    EXPECT_FALSE(VVisible());
    Layout({100, 400});
    EXPECT_FALSE(HVisible());
    EXPECT_TRUE(VVisible());
    // The bar is 17 pixels wide, 200 - 17 = 183, and runs the full height because no horizontal
    // bar is shown.
    EXPECT_EQ(Control->GetVScrollBar()->GetBoundsRect(), Rect(183, 0, 200, 150));
    // The vertical bar narrows the client, which now needs the horizontal bar too.
    Layout({190, 400});
    EXPECT_TRUE(HVisible());
    EXPECT_TRUE(VVisible());
    EXPECT_TRUE(Control->GetSizeGrip()->GetVisible());
    EXPECT_EQ(Control->GetSizeGrip()->GetBoundsRect(), Rect(183, 133, 200, 150));
    // Both bars take 17 pixels, which leaves 183 by 133 of the 200 by 150 control; the grip fills
    // the corner where they would meet.
    EXPECT_EQ(Control->GetClientBounds(), Rect(0, 0, 183, 133));
}

TEST_F(CxControlTest, OscillatingBarsEndShownInsteadOfToggling)
{
    // The horizontal bar is needed only while the vertical one is hidden, and the vertical one
    // only while the horizontal one shows: no layout satisfies both.
    Control->Rule = [](TScrollingControl& c) {
        // Both states are read before either bar is set, so the two calls below answer for the
        // same layout.
        const bool hShown = c.GetHScrollBarVisible();
        const bool vShown = c.GetVScrollBarVisible();
        // A page of 50 calls for the bar and a page of 100 does away with it. Followed literally
        // from both hidden, the rule gives horizontal alone, then both, then vertical alone, then
        // none, and so round again.
        c.SetScrollBarInfo(sbHorizontal, 0, 99, 1, vShown ? 100 : 50, 0, true, true);
        c.SetScrollBarInfo(sbVertical, 0, 99, 1, hShown ? 50 : 100, 0, true, true);
    };
    Control->UpdateScrollBars();
    // Which bar remains is left open; the test only asks that one does and that the result then
    // stays put.
    EXPECT_TRUE(HVisible() || VVisible());
    test_driver::PumpUntilIdle();
    const bool h = HVisible();
    const bool v = VVisible();
    Control->UpdateScrollBars();
    EXPECT_EQ(HVisible(), h) << "a second layout does not flip the bars";
    EXPECT_EQ(VVisible(), v);
}

TEST_F(CxControlTest, BarsNeededOnlyBecauseOfEachOtherAreBothHidden)
{
    Control->Pixel = true;
    // With both bars shown the page would be 183 by 133, 12 pixels short each way; with both
    // hidden, 200 by 150 holds everything.
    Layout({195, 145});  // each page short of its range by less than the other bar's thickness
    EXPECT_FALSE(HVisible());
    EXPECT_FALSE(VVisible());
}

TEST_F(CxControlTest, AControlLaidOutFromItsParentsLayoutKeepsItsBarsEnabled)
{
    auto* inner = new TScrollingControl(Form);
    inner->SetParent(Control);
    inner->SetBounds(0, 0, 150, 100);
    inner->Content = {100, 400};
    // The outer layout lays out the inner control while its own call is under way.
    Control->Rule = [inner](TScrollingControl& c) {
        // A range of 0 to 0 is covered by a page of 1, so the outer control needs no bars and
        // merely has a layout under way when the inner one starts.
        c.SetScrollBarInfo(sbHorizontal, 0, 0, 1, 1, 0, true, true);
        c.SetScrollBarInfo(sbVertical, 0, 0, 1, 1, 0, true, true);
        inner->UpdateScrollBars();
    };
    Control->UpdateScrollBars();
    EXPECT_TRUE(inner->GetVScrollBar()->GetVisible());
    EXPECT_TRUE(inner->GetVScrollBar()->GetEnabled()) << "the inner control's bar is needed and usable";
    // The inner control's vertical bar leaves 150 - 17 = 133 pixels, still enough for content 100
    // wide.
    EXPECT_FALSE(inner->GetHScrollBar()->GetVisible());
}

TEST_F(CxControlTest, DialogCodeFollowsTheWantedKeys)
{
    Control->SetKeys({kArrows, kTab});
    EXPECT_EQ(SendMessage(Control->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTTAB);
    // While Ctrl is held, Tab drops out of the answer and the arrows stay. The pump lets the key
    // state change before the message is sent.
    PostNativeKey(VK_CONTROL, true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(SendMessage(Control->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    PostNativeKey(VK_CONTROL, false);
    test_driver::PumpUntilIdle();
    Control->SetKeys({kAll, kChars});
    EXPECT_EQ(SendMessage(Control->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS | DLGC_WANTCHARS);
}

TEST_F(CxControlTest, WheelScrollsLinesOnlyWithAVisibleVerticalBar)
{
    // Wheel messages go to the focused window, so the control needs the focus first.
    Control->SetFocus();
    const TPoint centre = test_driver::ScreenPointOf(Control->GetHandle(), {50, 50});
    test_driver::Wheel(centre, -1);
    EXPECT_TRUE(Control->Scrolls.empty()) << "no vertical bar: nothing happens";
    Layout({100, 400});
    test_driver::Wheel(centre, -1);
    // One notch arrives as a series of single-line scrolls, as many as the mouse's line setting.
    // The size is asserted first because the next line reads the first entry.
    ASSERT_EQ(Control->Scrolls.size(), std::size_t(Mouse()->WheelScrollLines()));
    EXPECT_EQ(Control->Scrolls[0], std::make_pair(sbVertical, scLineDown));
    Control->Scrolls.clear();
    // Two notches upwards still give one notch's worth of lines; the list was cleared so that the
    // count covers this turn alone.
    test_driver::Wheel(centre, 2);
    ASSERT_FALSE(Control->Scrolls.empty());
    EXPECT_EQ(Control->Scrolls[0], std::make_pair(sbVertical, scLineUp)) << "only the sign counts";
    EXPECT_EQ(Control->Scrolls.size(), std::size_t(Mouse()->WheelScrollLines()));
}

TEST_F(CxControlTest, EscapeEndsAPendingDragAndOtherKeysAreSwallowed)
{
    Control->Dragging = true;
    const TPoint point = test_driver::ScreenPointOf(Control->GetHandle(), {50, 50});
    test_driver::MoveMouse(point);
    PostNativeMouse(NativeMouseAction::Press, point);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Control->GetDragAndDropState(), ddsStarting);
    // The press only left the drag pending; moving 20 pixels with the button down sets it going.
    test_driver::MoveMouse({point.X + 20, point.Y});
    EXPECT_EQ(Control->GetDragAndDropState(), ddsInProcess);
    test_driver::PressKey('A');
    EXPECT_EQ(Control->GetDragAndDropState(), ddsInProcess) << "other keys are swallowed";
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Control->GetDragAndDropState(), ddsNone);
    // Escape ended the drag but the button is still down, so it is let go before the test
    // finishes.
    PostNativeMouse(NativeMouseAction::Release, point);
    test_driver::PumpUntilIdle();
}

TEST_F(CxControlTest, ScrollBarsFollowAChangeOfTheSystemMetrics)
{
    Layout({190, 400});
    ASSERT_TRUE(HVisible() && VVisible());
    // Kept for the end of the test, because the overrides reach beyond this one control.
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    SetSystemMetricForTest(SM_CYHSCROLL, 21, /*notify=*/true);
    SetSystemMetricForTest(SM_CXVSCROLL, 23, /*notify=*/true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Control->GetHScrollBar()->GetHeight(), 21);
    EXPECT_EQ(Control->GetVScrollBar()->GetWidth(), 23);
    // 200 - 23 = 177 and 150 - 21 = 129: each bar makes room for the other's new thickness.
    EXPECT_EQ(Control->GetVScrollBar()->GetBoundsRect(), Rect(177, 0, 200, 129)) << "laid out again";
    SetSystemMetricForTest(SM_CYHSCROLL, height, false);
    SetSystemMetricForTest(SM_CXVSCROLL, width, false);
}

namespace
{

// Told when it loses a control's mouse capture.
class TCaptureOwner : public TObject, public IcxMouseCaptureObject
{
public:
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxMouseCaptureObject, IInterface>(this, iid, object);
    }
    // Nothing is counted: the tests hold these objects on the stack, so releasing an interface
    // must not free them.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void DoCancelMode() override { ++Cancelled; }
    int Cancelled = 0;
};

}  // namespace

TEST_F(CxControlTest, ContextMenuShowsAComponentMenuAtTheClickOrTheClientOrigin)
{
    auto* menu = new TRecordingPopupMenu(Form);
    Control->SetPopupMenu(menu);
    EXPECT_EQ(Control->GetPopupMenu(), menu);
    const TPoint inside = test_driver::ScreenPointOf(Control->GetHandle(), {30, 40});
    SendMessage(Control->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control->GetHandle()),
                PointToLParam(inside));
    // Windows passes (-1, -1) when the menu is asked for from the keyboard. There is no click
    // position then, so the menu is expected at the client origin.
    SendMessage(Control->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control->GetHandle()),
                PointToLParam({-1, -1}));
    const std::vector<TPoint> expected = {inside, test_driver::ScreenPointOf(Control->GetHandle(), {0, 0})};
    EXPECT_EQ(menu->Shown, expected);

    auto* plain = new TComponent(Form);
    Control->SetPopupMenu(plain);
    EXPECT_EQ(Control->GetPopupMenu(), nullptr) << "a component that is no menu is taken as none";
    Control->SetPopupMenu(menu);
    // Deleted while the control still refers to it, so the getter would return a dangling pointer
    // if the control did not let go.
    delete menu;
    EXPECT_EQ(Control->GetPopupMenu(), nullptr) << "a freed menu is forgotten";
}

TEST_F(CxControlTest, ClicksFocusTheControlUnlessItDeclines)
{
    auto* other = new TFocusBox(Form);
    other->SetParent(Form);
    other->SetBounds(250, 10, 60, 30);
    // Focus starts elsewhere, so that a click which leaves it alone can be told from one which
    // takes it.
    other->SetFocus();
    Control->SetFocusOnClick(false);
    test_driver::Click(test_driver::ScreenPointOf(Control->GetHandle(), {50, 50}));
    EXPECT_FALSE(Control->Focused());
    Control->SetFocusOnClick(true);
    test_driver::AdvanceClock(1000);  // not the second half of a double click, which never focuses
    test_driver::Click(test_driver::ScreenPointOf(Control->GetHandle(), {50, 50}));
    EXPECT_TRUE(Control->Focused());
}

TEST_F(CxControlTest, AnObjectLosingTheMouseCaptureIsTold)
{
    TCaptureOwner first;
    TCaptureOwner second;
    Control->SetMouseCaptureObject(&first);
    EXPECT_EQ(GetCapture(), Control->GetHandle());
    // Handing the capture to another object cancels the previous one, exactly once.
    Control->SetMouseCaptureObject(&second);
    EXPECT_EQ(first.Cancelled, 1);
    // Clearing the object cancels the last holder and releases the window's capture. It also
    // leaves the control without a pointer to the local objects, which go away before the control
    // does.
    Control->SetMouseCaptureObject(nullptr);
    EXPECT_EQ(second.Cancelled, 1);
    EXPECT_EQ(GetCapture(), nullptr);
}
