#include "tests/monkey/monkey_checks.h"

#include "tests/monkey/monkey_windows.h"

#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<HWND> ModalWindows()
{
    std::vector<HWND> modals;
    for (Integer i = 0; i < Screen()->FormCount(); ++i) {
        TCustomForm* form = Screen()->Forms(i);
        if (form->FormState().Contains(fsModal) && form->HandleAllocated())
            modals.push_back(form->Handle());
    }
    return modals;
}

// Position in the program's stacking order, topmost 0; -1 for a window not shown.
int StackingIndex(const std::vector<HWND>& tops, HWND wnd)
{
    auto found = std::find(tops.begin(), tops.end(), wnd);
    return found == tops.end() ? -1 : int(found - tops.begin());
}

std::string CheckModalWindows(ScreenWitness* witness)
{
    const std::vector<HWND> modals = ModalWindows();
    if (modals.empty())
        return {};
    const std::vector<HWND> tops = VisibleTopLevelWindows();
    bool anyTakesInput = false;
    for (HWND modal : modals) {
        if (!IsWindowVisible(modal) || (witness && !witness->IsShown(modal)))
            return "the modal window " + DescribeWindow(modal) + " is not on the screen";
        anyTakesInput = anyTakesInput || IsWindowEnabled(modal);
        const HWND owner = GetWindow(modal, GW_OWNER);
        if (owner == nullptr || !IsWindowVisible(owner))
            continue;
        if (StackingIndex(tops, modal) > StackingIndex(tops, owner) || (witness && !witness->IsAbove(modal, owner)))
            return "the modal window " + DescribeWindow(modal) + " is below its owner " + DescribeWindow(owner);
    }
    // A window the modal one opened without being modal itself (the bars' customizing dialog)
    // may disable it for a while; the user is locked out only when no shown window takes input.
    // Hints and menus do not count: only a window with a caption is one the user can work in.
    const bool anyWindowTakesInput = std::any_of(tops.begin(), tops.end(), [](HWND top) {
        return IsWindowEnabled(top) && (GetWindowLong(top, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    });
    if (!anyTakesInput && !anyWindowTakesInput)
        return "no window takes input: the modal window " + DescribeWindow(modals.back()) + " is disabled";
    return {};
}

std::string CheckFocus()
{
    const HWND focus = GetFocus();
    if (focus == nullptr)
        return {};
    if (!IsWindow(focus))
        return "the focus is on a destroyed window";
    if (!IsWindowVisible(focus))
        return "the focus is on the hidden window " + DescribeWindow(focus);
    return {};
}

// A window the pointer passes through (a menu's shadow) is no window a user has to reach.
bool IsPointerTransparent(HWND top, const TRect& frame)
{
    const LPARAM centre = MAKELPARAM(WORD((frame.Left + frame.Right) / 2), WORD((frame.Top + frame.Bottom) / 2));
    return SendMessage(top, WM_NCHITTEST, 0, centre) == HTTRANSPARENT;
}

std::string CheckWorkArea()
{
    const TRect workArea = CurrentBackend()->WorkArea();
    for (HWND top : VisibleTopLevelWindows()) {
        const TRect frame = ScreenRectOf(top);
        TRect inside{};
        if (frame.Width() > 0 && frame.Height() > 0 && !IntersectRect(inside, frame, workArea) &&
            !IsPointerTransparent(top, frame))
            return "the window " + DescribeWindow(top) + " is outside the screen's work area" +
                   (IsIconic(top) ? " (minimised)" : "");
    }
    return {};
}
} // namespace

std::string CheckWindows(ScreenWitness* witness)
{
    for (const std::string& problem : {CheckModalWindows(witness), CheckFocus(), CheckWorkArea()})
        if (!problem.empty())
            return problem;
    return {};
}
