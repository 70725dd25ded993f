/*
 * Checks that a control tree survives having its root window destroyed and made again, including a
 * window procedure that was hooked in from outside. The hook and the control each keep a log of
 * messages, and comparing the two shows which messages the hook held back and which it let
 * through.
 */
#include "tests/platform/forms/controls_test_support.h"

namespace
{
using Recreate = ControlsTest;

// There is one slot for the replaced procedure, so HookProc can serve only one window at a time.
WNDPROC gHookPrevious = nullptr;
std::vector<UINT> gHookLog;
LRESULT HookProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    gHookLog.push_back(msg);
    if (msg == WM_USER + 7)
        return 77;  // swallowed here: the control never sees it
    return CallWindowProc(gHookPrevious, wnd, msg, wParam, lParam);
}

TEST_F(Recreate, RecreatingKeepsStateChildrenAndSubclassHooks)
{
    TPanel* root = CreateRoot();
    auto* child = new TLoggingControl(nullptr);
    child->SetBounds(12, 14, 50, 30);
    child->SetParent(root);
    child->SetText("Текст"_cp);
    auto* hidden = new TLoggingControl(nullptr);
    // Hidden before it gets a parent, so no window is made for it at any point here.
    hidden->SetVisible(false);
    hidden->SetParent(root);
    auto* graphic = new TLoggingGraphic(nullptr);
    graphic->SetParent(root);
    test_driver::PumpUntilIdle();

    HWND oldRoot = root->GetHandle();
    HWND oldChild = child->GetHandle();
    gHookLog.clear();
    // The call returns the procedure being replaced, which the hook needs for passing messages on.
    gHookPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(oldChild, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc)));

    root->RecreateWnd();
    test_driver::PumpUntilIdle();
    HWND newChild = child->GetHandle();
    EXPECT_NE(root->GetHandle(), oldRoot);
    EXPECT_FALSE(IsWindow(oldChild));
    EXPECT_NE(newChild, oldChild);
    EXPECT_EQ(::GetParent(newChild), root->GetHandle());
    EXPECT_EQ(child->GetText(), "Текст"_cp);
    EXPECT_EQ(GetWindowTextString(newChild), "Текст"_cp);
    // The right and bottom edges are 12 + 50 and 14 + 30.
    EXPECT_EQ(child->GetBoundsRect(), Rect(12, 14, 62, 44));
    EXPECT_TRUE(IsWindowVisible(newChild));
    EXPECT_EQ(root->ControlCount(), 3);
    EXPECT_FALSE(hidden->HandleAllocated()) << "a hidden child gets its window when shown";
    EXPECT_EQ(FindControl(newChild), child);

    // The hook sits in front of the new window's procedure, still swallowing and passing on.
    gHookLog.clear();
    // Both logs are emptied so that messages from the recreation do not count.
    gControlLog.clear();
    EXPECT_EQ(SendMessage(newChild, WM_USER + 7, 0, 0), 77);
    SendMessage(newChild, WM_USER + 8, 0, 0);
    EXPECT_EQ(gHookLog, (std::vector<UINT>{WM_USER + 7, WM_USER + 8}));
    EXPECT_EQ(LoggedFor(child, {WM_USER + 7, WM_USER + 8}), std::vector<UINT>{WM_USER + 8});

    // Unhooked before deletion, so the messages of destruction go straight to the control.
    SetWindowLongPtr(newChild, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gHookPrevious));
    delete root;
}
}  // namespace
