/*
 * Follows messages through controls with real windows: creation and destruction, property changes,
 * inheritance from the parent, notifications reflected to the child, keys and a hooked window
 * procedure. TLoggingControl children write what they receive to the shared gControlLog, which
 * tests clear right before the action they look at and then read through LoggedFor. The tests
 * delete the root at the end, which takes the children still on it along.
 */
#include "tests/platform/forms/controls_test_support.h"

#include "platform/user/virtual_keys.h"

namespace
{
using ControlMessages = ControlsTest;

// A foreign subclass in front of a control's object procedure, recording what passes.
WNDPROC gPreviousProc = nullptr;
// Shared by every use of RecordingSubclass, so it is cleared before the subclass is put in place.
std::vector<UINT> gSubclassLog;
// A plain window procedure carries no object, so the procedure to go on to is kept in
// gPreviousProc. With just one such variable, only one window can be subclassed this way at a
// time.
LRESULT RecordingSubclass(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    gSubclassLog.push_back(msg);
    return CallWindowProc(gPreviousProc, wnd, msg, wParam, lParam);
}

TEST_F(ControlMessages, CreationShowingAndDestructionArriveInWindowOrder)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetParent(root);
    // Painting arrives only once the queue is worked through. Nothing here asks for the child's
    // handle: having a parent is enough to get its window created.
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(child->HandleAllocated());
    const std::vector<UINT> created = LoggedFor(child);
    EXPECT_TRUE(InOrder(created, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // Shown after creation, then painted.
    EXPECT_TRUE(InOrder(created, {WM_CREATE, CM_SHOWINGCHANGED, WM_WINDOWPOSCHANGED, WM_PAINT}));

    gControlLog.clear();
    // Position and size become edges: 5 + 70 = 75 on the right and 6 + 30 = 36 at the bottom.
    child->SetBounds(5, 6, 70, 30);
    EXPECT_TRUE(InOrder(LoggedFor(child), {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
    EXPECT_EQ(child->GetBoundsRect(), Rect(5, 6, 75, 36));

    // Destruction is seen from outside the object: a subclass in front of its procedure.
    HWND wnd = child->GetHandle();
    gSubclassLog.clear();
    // The value returned is the procedure that was installed before, which must be the control's
    // own. Messages go through the recorder first and then on to it.
    gPreviousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingSubclass)));
    ASSERT_EQ(gPreviousProc, child->ObjectInstance());
    // From here on child must not be used. The handle was saved beforehand to check that the
    // window is gone, that it no longer leads to a control and that the parent has dropped the
    // child.
    delete child;
    EXPECT_TRUE(InOrder(gSubclassLog, {WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(FindControl(wnd), nullptr);
    EXPECT_EQ(root->ControlCount(), 0);
    delete root;
}

TEST_F(ControlMessages, PropertyChangesNotifyThroughControlMessages)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetParent(root);
    struct Case
    {
        const char* What;
        std::function<void()> Change;
        UINT Expected;
    };
    // The cases run in order on one child and their effects add up: from the second on it is
    // disabled, from the third on it is hidden too, and the messages must still come. It takes its
    // own red before the parent turns blue, which the check after the loop depends on.
    const Case cases[] = {
        {"Enabled", [&] { child->SetEnabled(false); }, CM_ENABLEDCHANGED},
        {"Visible", [&] { child->SetVisible(false); }, CM_VISIBLECHANGED},
        {"Color", [&] { child->SetColor(clRed); }, CM_COLORCHANGED},
        {"Font", [&] { child->GetFont()->SetSize(14); }, CM_FONTCHANGED},
        {"Text", [&] { child->SetText("Новый"_cp); }, CM_TEXTCHANGED},
        {"Cursor", [&] { child->SetCursor(crHandPoint); }, CM_CURSORCHANGED},
        {"parent Color", [&] { root->SetColor(clBlue); }, CM_PARENTCOLORCHANGED},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message found below comes from this change and not from an
        // earlier one.
        gControlLog.clear();
        c.Change();
        const std::vector<UINT> log = LoggedFor(child);
        EXPECT_NE(std::find(log.begin(), log.end(), c.Expected), log.end()) << c.What;
    }
    // The child chose its own colour, so the parent's does not reach it; its text sits in the window.
    EXPECT_EQ(child->GetColor(), clRed);
    EXPECT_EQ(child->GetText(), "Новый"_cp);
    EXPECT_FALSE(IsWindowEnabled(child->GetHandle()));
    delete root;
}

TEST_F(ControlMessages, ParentFontAndColorFlowToChildrenThatInheritThem)
{
    TPanel* root = CreateRoot();
    auto* inherits = new TLoggingControl(nullptr);
    inherits->SetParent(root);
    auto* own = new TLoggingControl(nullptr);
    own->SetParent(root);
    // Changing the font directly is enough to stop following the parent; nobody sets ParentFont to
    // false here.
    own->GetFont()->SetName("Courier New");
    root->GetFont()->SetName("Arial");
    root->GetFont()->SetSize(12);
    EXPECT_EQ(inherits->GetFont()->GetName(), "Arial");
    EXPECT_EQ(inherits->GetFont()->GetSize(), 12);
    EXPECT_TRUE(inherits->GetParentFont());
    EXPECT_EQ(own->GetFont()->GetName(), "Courier New");
    EXPECT_FALSE(own->GetParentFont());
    // Asking for the parent's font again takes it.
    own->SetParentFont(true);
    EXPECT_EQ(own->GetFont()->GetName(), "Arial");

    // Following the parent's colour has to be asked for here, whereas the font was followed
    // without asking.
    inherits->SetParentColor(true);
    root->SetColor(clYellow);
    EXPECT_EQ(inherits->GetColor(), clYellow);
    // Setting the colour it has already still stops it following the parent.
    inherits->SetColor(clYellow);
    EXPECT_FALSE(inherits->GetParentColor());
    root->SetColor(clLime);
    EXPECT_EQ(inherits->GetColor(), clYellow);
    delete root;
}

TEST_F(ControlMessages, NotificationsAreReflectedToTheChildThatSentThem)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetParent(root);
    HWND parentWnd = root->GetHandle();
    HWND childWnd = child->GetHandle();

    struct Case
    {
        UINT Msg;
        WPARAM WParam;
        UINT Reflected;
    };
    const Case cases[] = {
        {WM_COMMAND, MAKEWPARAM(7, 1), CN_COMMAND},
        {WM_HSCROLL, MAKEWPARAM(2, 40), CN_HSCROLL},
        {WM_VSCROLL, MAKEWPARAM(3, 0), CN_VSCROLL},
    };
    for (const Case& c : cases) {
        gControlLog.clear();
        // The parent gets the message with the child's window in the lParam, as a standard control
        // would send it. The child must see exactly one message, the CN_ counterpart, with both
        // parameters unchanged.
        SendMessage(parentWnd, c.Msg, c.WParam, reinterpret_cast<LPARAM>(childWnd));
        ASSERT_EQ(gControlLog.size(), 1u) << c.Reflected;
        EXPECT_EQ(gControlLog[0].Msg, c.Reflected);
        EXPECT_EQ(gControlLog[0].WParam, c.WParam);
        EXPECT_EQ(gControlLog[0].LParam, reinterpret_cast<LPARAM>(childWnd));
    }

    // WM_NOTIFY names the sender in the header its lParam points to.
    struct Header
    {
        // The fields have to match the start of the system's NMHDR in order and type, since the
        // parent reads the sender's window from here.
        HWND From;
        UINT_PTR Id;
        UINT Code;
    } header{childWnd, 9, 0xFFFFFFF0u};
    gControlLog.clear();
    SendMessage(parentWnd, WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(LoggedFor(child), std::vector<UINT>{CN_NOTIFY});

    // Owner-drawn items are found by the child's id.
    gControlLog.clear();
    // The lParam is 0, so the id in the wParam is all there is to find the child by.
    SendMessage(parentWnd, WM_DRAWITEM, WPARAM(GetDlgCtrlID(childWnd)), 0);
    EXPECT_EQ(LoggedFor(child), std::vector<UINT>{CN_DRAWITEM});

    // Colour messages come back with the child's brush, its colours set in the DC.
    child->SetColor(clLime);
    HDC dc = GetDC(childWnd);
    // The answer is the handle of the child's own brush, which the system would use to paint the
    // background; the parent does not put in its own.
    const LRESULT brush = SendMessage(parentWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(childWnd));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(child->GetBrush()->GetHandle()));
    EXPECT_EQ(GetBkColor(dc), ColorToRGB(clLime));
    ReleaseDC(childWnd, dc);
    delete root;
}

TEST_F(ControlMessages, ReflectedKeyDownComesBeforeTheKeyAndCanSwallowIt)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetParent(root);
    std::vector<Word> keys;
    child->OnKeyDown = TKeyEvent([&](TObject*, Word& key, TShiftState) { keys.push_back(key); });
    // Keys go to the window with the focus, so the focus has to have arrived before a key is
    // pressed.
    child->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(child->Focused());

    gControlLog.clear();
    test_driver::PressKey('A');
    EXPECT_TRUE(InOrder(LoggedFor(child, {CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR}),
                        {CN_KEYDOWN, WM_KEYDOWN, CN_CHAR, WM_CHAR}));
    EXPECT_EQ(keys, std::vector<Word>{'A'});

    // A control that answers the reflected key takes it: no WM_KEYDOWN, no OnKeyDown.
    child->SwallowReflectedKeys = true;
    gControlLog.clear();
    test_driver::PressKey('B');
    const std::vector<UINT> log = LoggedFor(child, {CN_KEYDOWN, WM_KEYDOWN});
    EXPECT_EQ(log, std::vector<UINT>{CN_KEYDOWN});
    // Still only the key from the first press: the handler was not called for 'B'.
    EXPECT_EQ(keys, std::vector<Word>{'A'});
    delete root;
}

TEST_F(ControlMessages, WindowProcCanBeHookedAndChained)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetParent(root);
    // Another object takes over the control's procedure, sees everything first and swallows one
    // message, handing the rest to the procedure it replaced.
    TWndMethod previous = child->WindowProc;
    std::vector<UINT> seen;
    // The hook refers to previous and seen, which are locals of this test, so it must not stay on
    // the control after the test ends.
    child->WindowProc = TWndMethod([&](TMessage& message) {
        seen.push_back(message.Msg);
        if (message.Msg == CM_TEXTCHANGED)
            return;
        previous(message);
    });
    // The hook keeps CM_TEXTCHANGED, so the control never logs it, while WM_SETTEXT is passed on
    // and logged once.
    child->SetText("abc");
    EXPECT_NE(std::find(seen.begin(), seen.end(), CM_TEXTCHANGED), seen.end());
    EXPECT_TRUE(LoggedFor(child, {CM_TEXTCHANGED}).empty());
    EXPECT_EQ(LoggedFor(child, {WM_SETTEXT}).size(), 1u);
    // Puts the control's own procedure back before it is destroyed, so messages sent during
    // destruction no longer pass through the hook.
    child->WindowProc = previous;
    delete root;
}
}  // namespace
