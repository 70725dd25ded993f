/*
 * Checks how a form with a ribbon bound to it takes over its own frame: client area, hit codes,
 * window region, caption buttons, window menu, caption text and key preview. Apart from the class
 * registration check, the tests show Form with Ribbon inside it, act through messages or simulated
 * input, and pump until idle where posted work must arrive first. Results are read from the
 * windows, from the ribbon's caption helper, or from the logs SysCommands, IconDraws and
 * PreviewedKeys, which are cleared where earlier entries would confuse the check. Calls to
 * DefWindowProc go round the form's own handling to show what the plain window would answer.
 */
#include "tests/controls/ribbon/ribbon_form_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/gdi/region.h"
#include "platform/user/menus.h"
#include "platform/user/virtual_keys.h"

#include <cstring>

namespace
{

// The frame around the client area: left, top, right, bottom in pixels.
TRect ClientInsets(HWND wnd)
{
    // The client rectangle starts at 0,0, so only its origin needs mapping to the screen. A 400 by
    // 300 window at (50, 50) whose client area starts at (54, 50) and measures 392 by 299 gives
    // left 4, top 0, right 450 - 446 = 4 and bottom 350 - 349 = 1.
    TRect window;
    GetWindowRect(wnd, &window);
    TPoint origin{0, 0};
    ClientToScreen(wnd, &origin);
    TRect client;
    GetClientRect(wnd, &client);
    return {origin.X - window.Left, origin.Y - window.Top, window.Right - (origin.X + client.Right),
            window.Bottom - (origin.Y + client.Bottom)};
}

// An open menu is a top-level window of the popup menu class, so an empty result means that no
// menu is open.
std::vector<HWND> MenuWindows()
{
    std::vector<HWND> out;
    for (HWND wnd : TopLevelWindows())
        if (GetClassNameString(wnd) == kPopupMenuClassName)
            out.push_back(wnd);
    return out;
}

TEST_F(RibbonFormTest, ClientAreaReachesTheTopWithThinStripsAndFollowsMaximising)
{
    ShowRibbonForm();
    // No inset at the top means that the caption lies inside the client area, where the ribbon can
    // draw it.
    EXPECT_EQ(ClientInsets(FormHandle()), (TRect{4, 0, 4, 1}));

    Form->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(IsZoomed(FormHandle()));
    TRect maximised;
    GetMaximizedFrameBorders(FormHandle(), maximised);
    EXPECT_EQ(maximised, (TRect{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME),
                                GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)}));
    // Maximised, the top is inset as well: the client area keeps clear of the whole sizing frame
    // on the four sides. Going back to normal below must work the insets out again.
    EXPECT_EQ(ClientInsets(FormHandle()), maximised);

    Form->SetWindowState(wsNormal);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ClientInsets(FormHandle()), (TRect{4, 0, 4, 1}));
}

TEST_F(RibbonFormTest, UnboundFormKeepsTheStandardFrame)
{
    ShowRibbonForm();
    // With FALSE, WM_NCCALCSIZE takes the window rectangle and turns it in place into the client
    // rectangle. As it starts at 0,0, its left and top are then the standard insets themselves,
    // while right and bottom still have to be taken from 400 and 300.
    RECT standard{0, 0, 400, 300};
    DefWindowProc(FormHandle(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&standard));
    delete Ribbon;
    // Ribbon belongs to the fixture and outlives this step, so it must not keep pointing at the
    // deleted window.
    Ribbon = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(Form->UseRibbonCaption());
    EXPECT_EQ(GetRibbonNonClientHelper(Form), nullptr);
    EXPECT_EQ(ClientInsets(FormHandle()), (TRect{standard.Left, standard.Top, 400 - standard.Right,
                                                 300 - standard.Bottom}));
    char own[64] = {};
    // Asking DefWindowProc directly reads the text stored in the window, not an answer made up by
    // the form.
    DefWindowProc(FormHandle(), WM_GETTEXT, sizeof own, reinterpret_cast<LPARAM>(own));
    EXPECT_EQ(AnsiString(own), "Справочник организаций"_cp) << "the caption goes back into the window";
}

TEST_F(RibbonFormTest, HitCodesOfANormalAndAMaximisedForm)
{
    ShowRibbonForm();
    const int w = 400;
    const int h = 300;
    // The window icon case below relies on these bounds containing its point.
    ASSERT_EQ(Ribbon->Helper()->GetSystemMenuBounds(), (TRect{0, 0, GetSystemMetrics(SM_CYSIZE) + 2,
                                                               Ribbon->CaptionHeight - 2}));
    struct Case
    {
        TPoint Window;
        LRESULT Code;
        const char* What;
    };
    // Points are in window coordinates. Corners win over the bands beside them: (17, 2) still
    // sizes diagonally, while (200, 2) only sizes the top. The point (4, 4) already lies in the
    // client area, whose left inset is 4, so the form has to claim it as a corner itself.
    const Case normal[] = {
        {{2, 2}, HTTOPLEFT, "top-left corner"},
        {{w - 3, 2}, HTTOPRIGHT, "top-right corner"},
        {{w - 3, h - 3}, HTBOTTOMRIGHT, "bottom-right corner"},
        {{2, h - 3}, HTBOTTOMLEFT, "bottom-left corner"},
        {{4, 4}, HTTOPLEFT, "the corner follows the rounding inwards"},
        {{17, 2}, HTTOPLEFT, "the corner reaches along the top edge"},
        {{w - 2, 17}, HTTOPRIGHT, "and down the side"},
        {{200, 2}, HTTOP, "top band"},
        {{200, h - 1}, HTBOTTOM, "bottom band"},
        {{0, 150}, HTLEFT, "left strip"},
        {{w - 2, 150}, HTRIGHT, "right strip"},
        {{12, 12}, HTSYSMENU, "window icon"},
        {{150, 12}, HTCAPTION, "caption"},
        {{200, 150}, HTCLIENT, "client area"},
    };
    for (const Case& c : normal)
        EXPECT_EQ(HitTestAt(WindowPoint(c.Window.X, c.Window.Y)), c.Code) << c.What;
    EXPECT_EQ(HitTestAt(ButtonCentre(kCaptionButtonClose)), HTCLIENT) << "a caption button is the form's to click";
    // The hit test also marks the button under the point as hot. Hot and pressed buttons are kept
    // as index plus one, so that 0 can mean none.
    EXPECT_EQ(Ribbon->Helper()->GetHotButton(), kCaptionButtonClose + 1);

    Form->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    TRect frame;
    GetMaximizedFrameBorders(FormHandle(), frame);
    EXPECT_NE(HitTestAt(WindowPoint(200, 2)), HTTOP) << "a maximised form does not size";
    EXPECT_NE(HitTestAt(WindowPoint(0, 0)), HTTOPLEFT);
    // The frame takes up the first rows of a maximised window, so the caption is looked for below
    // frame.Top.
    EXPECT_EQ(HitTestAt(WindowPoint(200, frame.Top + 10)), HTCAPTION);
    EXPECT_EQ(HitTestAt(ButtonCentre(kCaptionButtonMaximize)), HTCLIENT);
}

TEST_F(RibbonFormTest, RibbonLetsTheFormAnswerForTheCaption)
{
    ShowRibbonForm();
    const TPoint caption = WindowPoint(150, 12);
    // HTTRANSPARENT makes the system ask the window underneath, which is the form, so the form can
    // answer HTCAPTION or a sizing code where the ribbon covers it. Below the caption the ribbon
    // keeps the mouse for itself.
    EXPECT_EQ(SendMessage(Ribbon->GetHandle(), WM_NCHITTEST, 0, PointToLParam(caption)), HTTRANSPARENT);
    const TPoint belowCaption = WindowPoint(150, Ribbon->CaptionHeight + 10);
    EXPECT_EQ(SendMessage(Ribbon->GetHandle(), WM_NCHITTEST, 0, PointToLParam(belowCaption)), HTCLIENT);
}

TEST_F(RibbonFormTest, WindowRegionIsRoundedWhenNormalAndTheFrameLessRectangleWhenMaximised)
{
    ShowRibbonForm();
    // GetWindowRgn copies into a region that must already exist, hence the empty one. The test
    // owns this copy, uses it for both states and deletes it at the end.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(FormHandle(), region), 0) << "the form has a window region";
    EXPECT_FALSE(PtInRegion(region, 0, 0)) << "rounded corner";
    EXPECT_FALSE(PtInRegion(region, 399, 0));
    // The rounding takes fewer than six pixels along each edge: (0, 0) is cut off, but (5, 0) and
    // (0, 5) are inside.
    EXPECT_TRUE(PtInRegion(region, 5, 0));
    EXPECT_TRUE(PtInRegion(region, 0, 5));
    EXPECT_TRUE(PtInRegion(region, 200, 150));
    EXPECT_TRUE(PtInRegion(region, 399, 150)) << "the region reaches the window's right edge";

    Form->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    TRect frame;
    GetMaximizedFrameBorders(FormHandle(), frame);
    TRect window;
    GetWindowRect(FormHandle(), &window);
    ASSERT_NE(GetWindowRgn(FormHandle(), region), 0) << "the form has a window region";
    TRect box;
    GetRgnBox(region, &box);
    // The region is in window coordinates and leaves out the frame, so nothing of the frame is
    // shown while the form is maximised.
    EXPECT_EQ(box, (TRect{frame.Left, frame.Top, window.Width() - frame.Right, window.Height() - frame.Bottom}));
    DeleteObject(region);
}

TEST_F(RibbonFormTest, MinimumTrackingSize)
{
    ShowRibbonForm();
    MINMAXINFO info;
    SendMessage(FormHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize, (POINT{200, 100}));
}

// --- Caption buttons -------------------------------------------------------------------------------

TEST_F(RibbonFormTest, ButtonsLineUpFromTheRightEdgeAsTheBorderStyleAllows)
{
    ShowRibbonForm();
    struct Case
    {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        std::vector<int> LeftToRight;
    };
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize, biHelp};
    // The border style limits what the icons ask for: with the same full set of icons a dialog
    // shows help and close, a tool window only close, and a form without border nothing.
    const Case cases[] = {
        {bsSizeable, all, {kCaptionButtonMinimize, kCaptionButtonMaximize, kCaptionButtonHelp, kCaptionButtonClose}},
        {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, {kCaptionButtonMinimize, kCaptionButtonMaximize, kCaptionButtonClose}},
        {bsSingle, {biSystemMenu}, {kCaptionButtonClose}},
        {bsDialog, all, {kCaptionButtonHelp, kCaptionButtonClose}},
        {bsToolWindow, all, {kCaptionButtonClose}},
        {bsSizeToolWin, all, {kCaptionButtonClose}},
        {bsNone, all, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border style " << int(c.Style) << ", icons " << c.Icons.Mask());
        Form->SetBorderStyle(c.Style);
        Form->SetBorderIcons(c.Icons);
        test_driver::PumpUntilIdle();
        TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
        const bool tool = c.Style == bsToolWindow || c.Style == bsSizeToolWin;
        // Tool windows have the small caption, and their button follows its size.
        const int size = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE);
        // The walk goes from the right edge to the left, each button touching the one before. With
        // a client width of 392 and a size of 18, close spans 374 to 392, maximise 356 to 374 and
        // minimise 338 to 356.
        int right = Form->GetClientWidth();
        for (auto it = c.LeftToRight.rbegin(); it != c.LeftToRight.rend(); ++it) {
            const TRect r = helper->GetButtonRect(*it);
            EXPECT_EQ(r.Right, right) << "button " << *it;
            EXPECT_EQ(r.Width(), size);
            EXPECT_EQ(r.Height(), size);
            right -= size;
        }
        // Buttons are numbered 0 to 3. A hidden one must have an empty rectangle, or it could
        // still be hit.
        for (int button = 0; button < 4; ++button)
            if (std::find(c.LeftToRight.begin(), c.LeftToRight.end(), button) == c.LeftToRight.end()) {
                EXPECT_EQ(helper->GetButtonRect(button), TRect{}) << "button " << button << " is not shown";
            }
        if (!c.LeftToRight.empty()) {
            // After the walk, right is the left edge of the leftmost button shown.
            EXPECT_EQ(helper->GetButtonsBounds().Left, right + 0) << "the union of the shown buttons";
        }
    }
}

TEST_F(RibbonFormTest, ClickingAButtonPostsItsCommand)
{
    struct Case
    {
        TWindowState State;
        int Button;
        WPARAM Command;
    };
    // The maximise button serves two commands: it posts SC_RESTORE when the form is already
    // maximised.
    const Case cases[] = {
        {wsNormal, kCaptionButtonClose, SC_CLOSE},
        {wsNormal, kCaptionButtonMinimize, SC_MINIMIZE},
        {wsNormal, kCaptionButtonMaximize, SC_MAXIMIZE},
        {wsMaximized, kCaptionButtonMaximize, SC_RESTORE},
    };
    ShowRibbonForm();
    Form->SetBorderIcons({biSystemMenu, biMinimize, biMaximize, biHelp});
    test_driver::PumpUntilIdle();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.Button << ", state " << int(c.State));
        Form->SetWindowState(c.State);
        test_driver::PumpUntilIdle();
        Form->SysCommands.clear();
        test_driver::Click(ButtonCentre(c.Button));
        // Comparing the whole log also catches a command posted twice.
        EXPECT_EQ(Form->SysCommands, std::vector<WPARAM>{c.Command});
        EXPECT_EQ(Ribbon->Helper()->GetPressedButton(), 0);
        EXPECT_EQ(GetCapture(), nullptr) << "the capture is given back";
    }
    Form->SetWindowState(wsNormal);
    test_driver::PumpUntilIdle();
    Form->SysCommands.clear();
    // Help is tried on a dialog, where only help and close are shown.
    Form->SetBorderIcons({biSystemMenu, biHelp});
    Form->SetBorderStyle(bsDialog);
    test_driver::PumpUntilIdle();
    test_driver::Click(ButtonCentre(kCaptionButtonHelp));
    EXPECT_EQ(Form->SysCommands, std::vector<WPARAM>{SC_CONTEXTHELP});
}

TEST_F(RibbonFormTest, PressOnMaximiseAndReleaseOnCloseDoesNothing)
{
    ShowRibbonForm();
    // A command needs press and release on the same button, so neither maximise nor close may be
    // posted here.
    test_driver::Drag(ButtonCentre(kCaptionButtonMaximize), ButtonCentre(kCaptionButtonClose));
    EXPECT_TRUE(Form->SysCommands.empty());
    EXPECT_TRUE(IsWindowVisible(FormHandle()));
    EXPECT_FALSE(IsZoomed(FormHandle()));
    EXPECT_EQ(Ribbon->Helper()->GetPressedButton(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RibbonFormTest, PressedButtonDrawsPressedOnlyWhileHot)
{
    ShowRibbonForm();
    TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
    test_driver::MoveMouse(ButtonCentre(kCaptionButtonMaximize));
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonMaximize), 1) << "hot";
    // Calling the helper directly stops the action between press and release, which a simulated
    // click would run through. The states seen are 0 normal, 1 hot, 2 pressed and hot, 3 inactive,
    // and 4 inactive and hot.
    ASSERT_TRUE(helper->MouseDown(ButtonCentre(kCaptionButtonMaximize), mbLeft));
    EXPECT_EQ(GetCapture(), FormHandle());
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonMaximize), 2) << "pressed and hot";
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonClose), 0);
    EXPECT_EQ(Ribbon->IconDraws.back(), (TTestRibbonWindow::IconDraw{rbigMaximize, 2}))
        << "the buttons are repainted at once (maximise is the last drawn)";
    EXPECT_TRUE(helper->MouseUp(ButtonCentre(kCaptionButtonMaximize), mbLeft));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(RibbonFormTest, DeactivationForgetsAPressedButtonAndDrawsInactiveStates)
{
    ShowRibbonForm();
    TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
    test_driver::MoveMouse(ButtonCentre(kCaptionButtonMaximize));
    ASSERT_TRUE(helper->MouseDown(ButtonCentre(kCaptionButtonMaximize), mbLeft));
    ASSERT_EQ(helper->GetPressedButton(), kCaptionButtonMaximize + 1);

    // Only the draws caused by the deactivation should remain in the log.
    Ribbon->IconDraws.clear();
    SendMessage(FormHandle(), WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(Form->IsNonClientActive());
    EXPECT_EQ(helper->GetPressedButton(), 0);
    EXPECT_FALSE(helper->GetActive());
    // The last repaint of the three buttons shows the inactive look.
    ASSERT_GE(Ribbon->IconDraws.size(), 3u);
    for (auto it = Ribbon->IconDraws.end() - 3; it != Ribbon->IconDraws.end(); ++it) {
        const auto& draw = *it;
        // State 4 is for the button still under the pointer, 3 for the others.
        EXPECT_TRUE(draw.State == 3 || draw.State == 4) << "glyph " << draw.Glyph << " state " << draw.State;
    }
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonMaximize), 4) << "inactive and hot";
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonClose), 3);

    helper->MouseUp(ButtonCentre(kCaptionButtonMaximize), mbLeft);
    // A command would be posted, not sent, so the queue has to be emptied before an empty log
    // proves anything.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Form->SysCommands.empty()) << "a forgotten press posts nothing";

    SendMessage(FormHandle(), WM_NCACTIVATE, TRUE, 0);
    EXPECT_TRUE(helper->GetActive());
    EXPECT_EQ(helper->GetButtonState(kCaptionButtonClose), 0);
}

TEST_F(RibbonFormTest, HotButtonIsClearedOnTheClockOnceTheCursorLeaves)
{
    ShowRibbonForm();
    TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
    test_driver::MoveMouse(ButtonCentre(kCaptionButtonMinimize));
    EXPECT_EQ(helper->GetHotButton(), kCaptionButtonMinimize + 1);
    EXPECT_TRUE(helper->IsHotTracking());

    // Each tick looks at where the pointer is, so time alone does not clear a button that is still
    // under it.
    test_driver::AdvanceClock(100);
    EXPECT_EQ(helper->GetHotButton(), kCaptionButtonMinimize + 1) << "still over the button";

    // The form's client area below the ribbon: no hit test reaches the helper from there.
    test_driver::MoveMouse(WindowPoint(200, 200));
    // The move itself changes nothing, as the ribbon does not see it; the button goes cold only
    // when the clock advances.
    EXPECT_EQ(helper->GetHotButton(), kCaptionButtonMinimize + 1);
    Ribbon->IconDraws.clear();
    test_driver::AdvanceClock(20);
    EXPECT_EQ(helper->GetHotButton(), 0);
    EXPECT_FALSE(helper->IsHotTracking());
    // Minimise is not the last button drawn, so the whole log is searched, not just its end.
    EXPECT_NE(std::find(Ribbon->IconDraws.begin(), Ribbon->IconDraws.end(),
                        TTestRibbonWindow::IconDraw{rbigMinimize, 0}),
              Ribbon->IconDraws.end())
        << "the buttons are repainted without the hot one";
}

TEST_F(RibbonFormTest, MovingFromAButtonToTheCaptionClearsTheHotButtonAtOnce)
{
    ShowRibbonForm();
    TdxRibbonFormCaptionHelper* helper = Ribbon->Helper();
    test_driver::MoveMouse(ButtonCentre(kCaptionButtonClose));
    EXPECT_EQ(helper->GetHotButton(), kCaptionButtonClose + 1);
    // Over the caption the hit test does reach the helper, so the hot button is cleared without
    // advancing the clock.
    test_driver::MoveMouse(WindowPoint(150, 12));
    EXPECT_EQ(helper->GetHotButton(), 0);
}

// --- Window menu ----------------------------------------------------------------------------------

TEST_F(RibbonFormTest, RightClickOnTheCaptionOpensTheWindowMenuAndADismissedMenuPostsNothing)
{
    ShowRibbonForm();
    bool menuShown = false;
    // The menu runs its own loop inside Click, which returns only when the menu is closed. The
    // look at the menu and the Escape that ends it must therefore be queued before the click.
    test_driver::QueueIdleAction([&menuShown] {
        menuShown = !MenuWindows().empty();
        PostNativeKey(VK_ESCAPE, true);
        PostNativeKey(VK_ESCAPE, false);
    });
    test_driver::Click(WindowPoint(150, 12), MouseButton::Right);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(MenuWindows().empty());
    EXPECT_TRUE(Form->SysCommands.empty()) << "no command for a dismissed menu";
    // The queued action refers to the local menuShown, so none may be left when the test returns.
    test_driver::ClearIdleActions();
}

TEST_F(RibbonFormTest, ChoosingFromTheWindowMenuPostsTheCommand)
{
    ShowRibbonForm();
    const UINT close = SC_CLOSE;
    test_driver::QueueIdleAction([] {
        // The last item of the window menu is Close; Up from nothing selected wraps to it.
        PostNativeKey(VK_UP, true);
        PostNativeKey(VK_UP, false);
        PostNativeKey(VK_RETURN, true, '\r');
        PostNativeKey(VK_RETURN, false);
    });
    // Click comes back only after the queued keys have chosen an item and closed the menu.
    test_driver::Click(WindowPoint(150, 12), MouseButton::Right);
    test_driver::ClearIdleActions();
    // A choice from the menu arrives as the same system command that the close button posts.
    EXPECT_EQ(Form->SysCommands, std::vector<WPARAM>{close});
}

TEST_F(RibbonFormTest, RightClickOnTheButtonsOpensNoMenu)
{
    ShowRibbonForm();
    bool menuShown = false;
    // This action only looks and posts no keys, as there should be no menu to dismiss.
    test_driver::QueueIdleAction([&menuShown] { menuShown = !MenuWindows().empty(); });
    test_driver::Click(ButtonCentre(kCaptionButtonMinimize), MouseButton::Right);
    // The loop has to become idle for the queued look to happen; without it menuShown could stay
    // false untested.
    test_driver::PumpUntilIdle();
    test_driver::ClearIdleActions();
    EXPECT_FALSE(menuShown);
    EXPECT_TRUE(Form->SysCommands.empty());
}

// --- Text -----------------------------------------------------------------------------------------

TEST_F(RibbonFormTest, CaptionTextIsKeptOutOfTheWindow)
{
    ShowRibbonForm("Карточка организации"_cp);
    char before[64] = {};
    DefWindowProc(FormHandle(), WM_GETTEXT, sizeof before, reinterpret_cast<LPARAM>(before));
    // The new text goes to the form, which keeps it as its caption and does not pass it on. The
    // window's own text, read round the form before and after, must be the same.
    SetWindowText(FormHandle(), "Регион: Санкт-Петербург"_cp.c_str());
    EXPECT_EQ(Form->GetCaption(), "Регион: Санкт-Петербург"_cp);
    EXPECT_EQ(Form->GetCaptionText(), "Регион: Санкт-Петербург"_cp);
    char own[64] = {};
    DefWindowProc(FormHandle(), WM_GETTEXT, sizeof own, reinterpret_cast<LPARAM>(own));
    EXPECT_STREQ(own, before) << "the window's own text is left alone";
    // The length comes from the form's caption, not from the window: 23 bytes, one for each
    // character in code page 1251.
    EXPECT_EQ(GetWindowTextLength(FormHandle()), int("Регион: Санкт-Петербург"_cp.size()));
}

TEST_F(RibbonFormTest, GetTextFillsAtMostTheBufferLessOne)
{
    ShowRibbonForm("Справочник"_cp);
    struct Case
    {
        WPARAM TextMax;
        LRESULT Answer;
        const char* Expected;  // what the buffer holds, up to TextMax bytes
    };
    // The table below holds pointers into these two strings, so they have to outlive it.
    const std::string full = "Справочник"_cp;
    const std::string cut = full.substr(0, 4);
    // The text has 10 bytes and the terminator counts against the buffer: 5 bytes hold four
    // characters, 11 hold it exactly, and 1 holds only the zero. The answer is the number of
    // characters copied, without the terminator.
    const Case cases[] = {
        {0, 0, ""},
        {1, 0, ""},
        {5, 4, cut.c_str()},
        {11, 10, full.c_str()},
        {40, 10, full.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "TextMax " << c.TextMax);
        char buffer[48];
        // The filler shows which bytes were written. The buffer is larger than the biggest
        // TextMax, so the byte just past it can be checked too.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(SendMessage(FormHandle(), WM_GETTEXT, c.TextMax, reinterpret_cast<LPARAM>(buffer)), c.Answer);
        if (c.TextMax == 0) {
            EXPECT_EQ(buffer[0], '#') << "a buffer of no bytes is not written";
            continue;
        }
        EXPECT_EQ(std::string(buffer), c.Expected);
        // The rest of the buffer is cleared, not just terminated: with a TextMax of 40, bytes 10
        // to 39 are zero.
        for (std::size_t i = std::strlen(c.Expected); i < c.TextMax; ++i)
            EXPECT_EQ(buffer[i], '\0') << "byte " << i << " is zero-filled";
        EXPECT_EQ(buffer[c.TextMax], '#') << "nothing beyond the buffer";
    }
}

// --- Keys -----------------------------------------------------------------------------------------

TEST_F(RibbonFormTest, CtrlF1ReachesTheRibbonThroughKeyPreview)
{
    ShowRibbonForm();
    EXPECT_TRUE(Form->GetKeyPreview());
    // Simulated keys go to the active window, so the form has to be in front before the key is
    // pressed.
    SetForegroundWindow(FormHandle());
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_F1, test_driver::kCtrl);
    ASSERT_FALSE(Ribbon->PreviewedKeys.empty());
    EXPECT_EQ(Ribbon->PreviewedKeys.back().Key, VK_F1);
    EXPECT_TRUE(Ribbon->PreviewedKeys.back().Ctrl);
    // Ctrl+F1 is not only passed on but acted upon: it hides the ribbon's groups.
    EXPECT_FALSE(Ribbon->GroupsShown);

    // The ribbon is still bound here, so an empty log shows that the form stops forwarding keys
    // once preview is off.
    Form->SetKeyPreview(false);
    Ribbon->PreviewedKeys.clear();
    test_driver::PressKey(VK_F1, test_driver::kCtrl);
    EXPECT_TRUE(Ribbon->PreviewedKeys.empty()) << "only with key preview on";
}

TEST_F(RibbonFormTest, FormClassesAreRegisteredForDescriptions)
{
    // A form description names its class as text, so both names must lead to the very class that
    // ClassOf gives. No form is needed for this.
    EXPECT_EQ(GetClass("TdxRibbonForm"), ClassOf<TdxRibbonForm>());
    EXPECT_EQ(GetClass("TdxCustomRibbonForm"), ClassOf<TdxCustomRibbonForm>());
}

}  // namespace
