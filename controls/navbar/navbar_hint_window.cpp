/*
 * Shows a bar's hint in a popup window that is driven by direct window calls instead of the
 * control's Visible property. ShowHintAt stores the text, places and shows the window and paints
 * it at once; Paint then hands the drawing to the painter of the bar that owns the window.
 * HideHint and IsShowing ask the window itself, since Visible stays false throughout.
 */
#include "controls/navbar/navbar_hint_window.h"

#include "controls/foundation/visual_styles.h"
#include "controls/navbar/navbar.h"
#include "platform/forms/screen.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

template <>
void ClassDescription<TdxNavBarHintWindow>::Describe(TClassTables& t)
{
    t.Message(WM_NCHITTEST, &TdxNavBarHintWindow::WMNCHitTest);
    t.Message(WM_ERASEBKGND, &TdxNavBarHintWindow::WMEraseBkgnd);
}
IMPLEMENT_CLASS(TdxNavBarHintWindow)

TdxNavBarHintWindow::TdxNavBarHintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetVisible(false);
}

void TdxNavBarHintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // The style is replaced, not extended, so the child style of an ordinary control is gone and
    // the window can lie outside the bar.
    params.Style = WS_POPUP;
    params.ExStyle = WS_EX_TOOLWINDOW;
    params.WndParent = nullptr;
    params.WindowClass.style |= CS_SAVEBITS;
    if (RunsOnWindowsXPOrNewer())
        params.WindowClass.style |= CS_DROPSHADOW;
}

void TdxNavBarHintWindow::WMNCHitTest(TMessage& message)
{
    // Mouse messages go on to the window beneath, so a hint under the pointer does not take the
    // mouse from the bar.
    message.Result = HTTRANSPARENT;
}

void TdxNavBarHintWindow::WMEraseBkgnd(TMessage& message)
{
    // Reports the background as erased, which avoids a flash before Paint draws.
    message.Result = 1;
}

void TdxNavBarHintWindow::ShowHintAt(const AnsiString& text, const TRect& rect)
{
    FText = text;
    const Integer width = rect.Right - rect.Left;
    const Integer height = rect.Bottom - rect.Top;
    TScreen* screen = Screen();
    Integer left = rect.Left;
    Integer top = rect.Top;
    const Integer desktopLeft = screen->DesktopLeft();
    const Integer desktopTop = screen->DesktopTop();
    if (top + height > screen->DesktopHeight())
        top = screen->DesktopHeight() - height;
    if (left + width > screen->DesktopWidth())
        left = screen->DesktopWidth() - width;
    // Comes last so that the left and top edges win: a hint 1200 high on a desktop 1080 high,
    // starting at 0, is moved to -120 and then back to 0.
    left = std::max(left, desktopLeft);
    top = std::max(top, desktopTop);
    SetBounds(left, top, width, height);
    SetWindowPos(GetHandle(), HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE);
    ShowWindow(GetHandle(), SW_SHOWNOACTIVATE);
    Invalidate();
    Update();
}

void TdxNavBarHintWindow::HideHint()
{
    // HandleAllocated is asked first because GetHandle would create the window just to hide it.
    if (HandleAllocated() && IsWindowVisible(GetHandle()))
        ShowWindow(GetHandle(), SW_HIDE);
}

bool TdxNavBarHintWindow::IsShowing()
{
    return HandleAllocated() && IsWindowVisible(GetHandle());
}

void TdxNavBarHintWindow::Paint()
{
    if (auto* bar = dynamic_cast<TdxCustomNavBar*>(Owner())) {
        bar->Painter()->DrawHint();
        return;
    }
    TCustomControl::Paint();
}
