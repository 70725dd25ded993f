/*
 * Tests the helper routines that containers and their popups share. The geometry and drawing tests
 * work on plain rectangles and small bitmaps, whose pixels are compared as rows of letters. The
 * others need a form with real windows, since they ask the system about regions, enabled states,
 * queued messages and scroll bars. Some of the routines use state common to the whole program,
 * such as the list of open popups, the nested disabling count and the bound library entry, so the
 * tests put that state back before they end.
 */
#include "controls/foundation/container_routines.h"

#include "controls/foundation/popup_window.h"
#include "platform/forms/std_list_box.h"
#include "platform/gdi/region.h"
#include "platform/rtl/libraries.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <memory>

namespace
{

TEST(ContainerGeometryTest, BorderWidthsAndEdgeAdjustments)
{
    // None, single, thick, flat, 3-D, ultra flat, Office 2003.
    const Integer widths[] = {0, 1, 2, 2, 2, 1, 1};
    // The style's number is the index into the table, so the widths must stand in the order of the
    // enumeration.
    for (Byte style = 0; style < std::size(widths); ++style)
        EXPECT_EQ(GetContainerBorderWidth(TcxContainerBorderStyle(style)), widths[style]) << int(style);

    TRect grown = Rect(10, 10, 50, 40);
    // Only the named edges move outwards: left from 10 to 8 and bottom from 40 to 42.
    InflateRectByEdges(grown, 2, TcxBorders{bLeft, bBottom});
    EXPECT_EQ(grown, Rect(8, 10, 50, 42));
    TRect shrunk = Rect(10, 10, 50, 40);
    // The opposite choice: the edges not named, top and right, move inwards, from 10 to 12 and
    // from 50 to 48.
    ShrinkRectOnMissingEdges(shrunk, 2, TcxBorders{bLeft, bBottom});
    EXPECT_EQ(shrunk, Rect(10, 12, 48, 40));
}

using ContainerDrawingTest = FoundationDrawingTest;

TEST_F(ContainerDrawingTest, FillRectExceptPaintsOnlyTheRing)
{
    CanvasBitmap picture(6, 5);
    // Right and bottom are exclusive, so the hole covers columns 2 and 3 of rows 1 and 2.
    FillRectExcept(*picture.Canvas, Rect(0, 0, 6, 5), Rect(2, 1, 4, 3), clRed);
    EXPECT_EQ(picture.Rows(), (std::vector<std::string>{"rrrrrr", "rr..rr", "rr..rr", "rrrrrr", "rrrrrr"}));

    CanvasBitmap same(3, 3);
    // A hole as large as the rectangle leaves no ring, so nothing is painted.
    FillRectExcept(*same.Canvas, Rect(0, 0, 3, 3), Rect(0, 0, 3, 3), clRed);
    EXPECT_EQ(same.Rows(), (std::vector<std::string>{"...", "...", "..."}));

    CanvasBitmap noInner(3, 2);
    // An empty hole means the whole rectangle is filled. The third column lies outside it and
    // keeps its background.
    FillRectExcept(*noInner.Canvas, Rect(0, 0, 2, 2), TRect{}, clBlue);
    EXPECT_EQ(noInner.Rows(), (std::vector<std::string>{"bb.", "bb."}));
}

TEST_F(ContainerDrawingTest, ShadowStripsAreFilledThenClippedAway)
{
    CanvasBitmap picture(8, 7);
    // The shadow is the rectangle moved by 3, 3, less the rectangle itself. For 5 x 4 that is 3, 3
    // to 8, 7: row 3 has shadow only from column 5, as columns 3 and 4 belong to the rectangle,
    // and the rows below have it from column 3.
    PaintShadowStrips(*picture.Canvas, Rect(0, 0, 5, 4));
    picture.Canvas->FillRectColor(Rect(0, 0, 8, 7), clLime);
    // The strips keep the shadow colour: the fill after them no longer reaches them.
    const std::map<TColor, char> legend = {{clLime, 'g'}, {TColor(ColorToRGB(clBtnShadow)), 's'}};
    EXPECT_EQ(picture.Rows(legend), (std::vector<std::string>{"gggggggg", "gggggggg", "gggggggg", "gggggsss",
                                                              "gggsssss", "gggsssss", "gggsssss"}));
}

TEST_F(ContainerDrawingTest, WindowRegionCoversTheShadowAndLeavesTheHole)
{
    // With these arguments no region is needed at all, and the result is null instead of an empty
    // region.
    EXPECT_EQ(CalcWindowRegion(Rect(0, 0, 20, 10), true, TRect{}, true), nullptr);

    // The shadow reaches from 3, 3 to 23, 13. That takes in 21, 11 but neither 21, 1, which is
    // above it, nor 1, 11, which is left of it.
    TcxRegion region(CalcWindowRegion(Rect(0, 0, 20, 10), false, Rect(5, 3, 10, 6), true));
    EXPECT_TRUE(region.PtInRegionXY(0, 0));
    EXPECT_TRUE(region.PtInRegionXY(21, 11)) << "the shadow square moved by 3, 3";
    EXPECT_FALSE(region.PtInRegionXY(21, 1)) << "the corner above the shadow stays out";
    EXPECT_FALSE(region.PtInRegionXY(1, 11)) << "the corner left of the shadow stays out";
    EXPECT_FALSE(region.PtInRegionXY(6, 4)) << "the inner hole";
}

class ContainerRoutinesTest : public FoundationFormTest
{
protected:
    // The form owns every panel, whatever its parent, and so frees it. The bounds are given as
    // edges and turned into a size: 10 to 110 becomes a width of 100.
    TWinControl* AddPanel(TWinControl* parent, const TRect& bounds)
    {
        auto* panel = new TPanel(Form);
        panel->SetParent(parent);
        panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        return panel;
    }
};

TEST_F(ContainerRoutinesTest, WindowRegionIsAppliedOnlyWhenItChanges)
{
    ShowForm();
    const HWND wnd = AddPanel(Form, Rect(10, 10, 110, 60))->GetHandle();
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
    HRGN probe = CreateRectRgn(0, 0, 0, 0);

    SetWindowRegionIfChanged(wnd, Rect(0, 0, 90, 40), false, TRect{}, true);
    ASSERT_NE(GetWindowRgn(wnd, probe), RGN_ERROR);
    // The point is outside the 90 x 40 rectangle but inside its shadow, which ends at 93, 43.
    EXPECT_TRUE(PtInRegion(probe, 92, 42));

    // The same region again leaves the window's region object in place.
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(wnd, before);
    SetWindowRegionIfChanged(wnd, Rect(0, 0, 90, 40), false, TRect{}, true);
    GetWindowRgn(wnd, probe);
    EXPECT_TRUE(EqualRgn(before, probe));

    SetWindowRegionIfChanged(wnd, Rect(0, 0, 90, 40), true, TRect{}, false);
    // RGN_ERROR is how GetWindowRgn answers for a window that has no region.
    EXPECT_EQ(GetWindowRgn(wnd, probe), RGN_ERROR) << "no region asked for removes the old one";
    // Asking again for no region, when there is none to remove, must leave the window as it is.
    SetWindowRegionIfChanged(wnd, Rect(0, 0, 90, 40), true, TRect{}, false);
    EXPECT_EQ(GetWindowRgn(wnd, probe), RGN_ERROR);
    // Both are the test's own copies; the region set on a window belongs to the system and is not
    // freed here.
    DeleteObject(before);
    DeleteObject(probe);
}

TEST_F(ContainerRoutinesTest, WindowMembershipReachesChildrenAndOpenPopups)
{
    ShowForm();
    TWinControl* owner = AddPanel(Form, Rect(10, 10, 200, 150));
    TWinControl* inner = AddPanel(owner, Rect(5, 5, 50, 50));
    TWinControl* stranger = AddPanel(Form, Rect(210, 10, 300, 100));

    auto popup = std::make_unique<TcxPopupWindow>();
    popup->SetOwnerControl(owner);
    TWinControl* inPopup = new TPanel(popup.get());
    inPopup->SetParent(popup.get());
    // Creates the window without opening the popup, so that its handles can be asked about while
    // it still counts as closed.
    popup->HandleNeeded();
    // A second popup opened from a control on the first one.
    auto nested = std::make_unique<TcxPopupWindow>();
    nested->SetOwnerControl(inPopup);
    nested->HandleNeeded();

    EXPECT_FALSE(IsChildWindowOfControl(owner, owner->GetHandle())) << "its own window";
    EXPECT_TRUE(IsWindowOfControl(owner, owner->GetHandle(), false));
    EXPECT_TRUE(IsChildWindowOfControl(owner, inner->GetHandle()));
    EXPECT_FALSE(IsChildWindowOfControl(owner, stranger->GetHandle()));
    EXPECT_FALSE(IsChildWindowOfControl(owner, inPopup->GetHandle())) << "a closed popup is not counted";

    // Fills the list by hand instead of showing the popups: membership follows this list and each
    // popup's owner control. The nested popup is reached in two steps, through inPopup to the
    // first popup and from there to owner.
    OpenContainerPopups() = {popup.get(), nested.get()};
    EXPECT_TRUE(IsChildWindowOfControl(owner, inPopup->GetHandle()));
    EXPECT_TRUE(IsChildWindowOfControl(owner, nested->GetHandle())) << "a popup opened from its popup";
    EXPECT_TRUE(IsChildWindowOfControl(popup.get(), nested->GetHandle()));
    EXPECT_FALSE(IsChildWindowOfControl(stranger, inPopup->GetHandle()));
    // The popup's owner control is on the same form as inner, so its window counts as part of that
    // form.
    EXPECT_TRUE(IsWindowInControlForm(inner, popup->GetHandle()));
    EXPECT_FALSE(IsWindowInControlForm(inner, GetDesktopWindow()));
    // A null control has no windows, so the answer is false and not a failure.
    EXPECT_FALSE(IsWindowOfControl(nullptr, owner->GetHandle(), true));
    // The list holds bare pointers, so it is emptied before the two popups are destroyed at the
    // end of the test.
    OpenContainerPopups().clear();

    // Climbs from a panel inside a panel past all child windows up to the form.
    EXPECT_EQ(GetFirstNonChildAncestor(inner->GetHandle()), Form->GetHandle());
}

TEST_F(ContainerRoutinesTest, NestedDisablingReenablesOnceAndSkipsDestroyedWindows)
{
    ShowForm();
    auto second = std::make_unique<TForm>(nullptr);
    second->Show();
    auto gone = std::make_unique<TForm>(nullptr);
    gone->Show();
    const HWND formWnd = Form->GetHandle();

    BeginDisableAppWindows(true);
    EXPECT_FALSE(IsWindowEnabled(formWnd));
    EXPECT_FALSE(IsWindowEnabled(second->GetHandle()));
    // The switching state covers only the time in which the windows are being changed, so it is
    // off again once the call has returned.
    EXPECT_FALSE(IsSwitchingAppWindows());
    BeginDisableAppWindows(true);
    // Destroyed while disabled, so the outer end has to cope with a window that is no longer
    // there.
    gone.reset();
    EndDisableAppWindows();
    EXPECT_FALSE(IsWindowEnabled(formWnd)) << "still inside the outer pair";
    EndDisableAppWindows();
    EXPECT_TRUE(IsWindowEnabled(formWnd));
    EXPECT_TRUE(IsWindowEnabled(second->GetHandle()));
    EndDisableAppWindows();  // unbalanced: harmless
    // Had the extra end taken the count to -1, this call would bring it only to 0 and the form
    // would stay enabled.
    BeginDisableAppWindows(true);
    EXPECT_FALSE(IsWindowEnabled(formWnd)) << "the count did not go below zero";
    EndDisableAppWindows();
}

TEST_F(ContainerRoutinesTest, DiscardingMessagesKeepsAQuitRequest)
{
    ShowForm();
    const HWND wnd = Form->GetHandle();
    PostMessage(wnd, WM_USER + 1, 0, 0);
    PostMessage(wnd, WM_USER + 2, 0, 0);
    EXPECT_TRUE(DiscardPendingMessages(wnd, WM_USER, WM_USER + 10, false));
    MSG msg;
    // Looks without removing, so the second message is still queued for the next discard to clear.
    ASSERT_TRUE(PeekMessage(&msg, wnd, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u) << "without all only one is removed";

    PostQuitMessage(7);
    // Takes everything from the queue, yet the quit request must still be found there with its
    // exit code of 7.
    EXPECT_TRUE(DiscardPendingMessages(nullptr, 0, 0, true));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(DiscardPendingMessages(wnd, WM_USER, WM_USER + 10, true));
}

TEST_F(ContainerRoutinesTest, PaintedScrollBarsNeedThePlatformQuery)
{
    ShowForm();
    auto* list = new TListBox(Form);
    list->SetParent(Form);
    list->SetBounds(10, 10, 100, 60);
    // Twenty items don't fit into a height of 60, so the list shows the vertical scroll bar the
    // test measures.
    for (int i = 0; i < 20; ++i)
        list->GetItems()->Add("item");
    test_driver::PumpUntilIdle();

    BindScrollBarInfo();
    ASSERT_TRUE(GetUseCxScrollBars());
    SCROLLBARINFO info;
    // The system call fails unless cbSize holds the structure's size, so success shows that the
    // wrapper fills it in.
    info.cbSize = 0;
    ASSERT_TRUE(GetScrollBarInfoSafe(list->GetHandle(), OBJID_VSCROLL, info));
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
    // The client width leaves out the scroll bar, so the bar's right edge is the client's left
    // edge plus that width plus the width of a bar.
    EXPECT_EQ(info.rcScrollBar.Right, list->ClientToScreen(TPoint{0, 0}).X + list->GetClientWidth() +
                                          GetSystemMetrics(SM_CXVSCROLL));

    // Simulates a system without the function. The entry is read when binding, so each change of
    // it needs another BindScrollBarInfo to take effect.
    RegisterLibraryEntry("USER32", "GetScrollBarInfo", static_cast<void*>(nullptr));
    BindScrollBarInfo();
    EXPECT_FALSE(GetUseCxScrollBars());
    EXPECT_FALSE(GetScrollBarInfoSafe(list->GetHandle(), OBJID_VSCROLL, info));
    // Restored and bound again, or later tests would run as if the query were missing.
    RegisterLibraryEntry("USER32", "GetScrollBarInfo", &GetScrollBarInfo);
    BindScrollBarInfo();
}

// Its handlers only record the call and don't pass it on, so the log holds nothing but what the
// forwarders delivered.
class TRecordingControl : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;
    std::vector<std::string> Calls;

protected:
    void KeyDown(Word& key, TShiftState) override { Calls.push_back("key down " + std::to_string(key)); }
    void KeyPress(char& key) override { Calls.push_back(std::string("key press ") + key); }
    void MouseDown(TMouseButton, TShiftState, Integer x, Integer y) override
    {
        Calls.push_back("mouse down " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, Integer, Integer) override { Calls.push_back("mouse up"); }
    void DragOver(TObject*, Integer, Integer, TDragState, bool& accept) override
    {
        // The caller starts with false, so a true afterwards proves that the flag went through by
        // reference.
        accept = true;
        Calls.push_back("drag over");
    }
};

TEST_F(ContainerRoutinesTest, ForwardersReachTheProtectedHandlers)
{
    auto* control = new TRecordingControl(Form);
    Word key = VK_DOWN;
    char ch = 'q';
    bool accept = false;
    CallControlKeyDown(control, key, {});
    CallControlKeyPress(control, ch);
    CallControlMouseDown(control, mbLeft, {}, 3, 4);
    CallControlMouseUp(control, mbLeft, {}, 3, 4);
    CallControlDragOver(control, nullptr, 1, 1, dsDragMove, accept);
    EXPECT_TRUE(accept);
    // The 40 is the value of VK_DOWN, and the log also fixes the order of the calls.
    EXPECT_EQ(control->Calls, (std::vector<std::string>{"key down 40", "key press q", "mouse down 3,4", "mouse up",
                                                        "drag over"}));
    EXPECT_EQ(MouseButtonCode(mbLeft), 1);
    EXPECT_EQ(MouseButtonCode(mbRight), 2);
    EXPECT_EQ(MouseButtonCode(mbMiddle), 3);
}

TEST(ContainerTextTest, CaseComparisonFollowsTheLocale)
{
    // Case is folded beyond the ASCII letters, so the two spellings match only while case is
    // ignored.
    EXPECT_TRUE(CompareStringsCase("Привет"_cp, "ПРИВЕТ"_cp, false));
    EXPECT_FALSE(CompareStringsCase("Привет"_cp, "ПРИВЕТ"_cp, true));
    EXPECT_TRUE(CompareStringsCase("Ёж"_cp, "Ёж"_cp, true));
    // Ignoring case must not merge different letters: Ё and Е stay apart.
    EXPECT_FALSE(CompareStringsCase("Ёж"_cp, "Еж"_cp, false));
}

}  // namespace
