/*
 * Measures, places, shows and paints the window of a hint. CalcHintRect gives the size as a
 * rectangle at the origin, ActivateHint takes one in screen coordinates and shows the window
 * there, and ReleaseHandle takes the window away. The caption that ActivateHint sets is the text
 * Paint draws.
 */
#include "platform/forms/hint_window.h"

#include "platform/forms/screen.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/class_tables.h"
#include "platform/user/system_metrics.h"

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clInfoBk);
    if (Screen() != nullptr)
        GetFont()->Assign(Screen()->HintFont());
    // Set after Assign, so the text colour does not depend on the font copied in.
    GetFont()->SetColor(clInfoText);
    SetParentFont(false);
    SetParentColor(false);
    FVisible = false;
}

void THintWindow::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
    params.WindowClass.style |= CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(Integer maxWidth, const AnsiString& hint, void*)
{
    // maxWidth limits the wrapping of the text, and the padding comes on top: text measured at 100
    // by 13 gives 106 by 15.
    TRect rect{0, 0, maxWidth, 0};
    GetCanvas()->GetFont()->Assign(GetFont());
    // The screen's device context serves for measuring, so this window's own handle is not needed.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetCanvas()->GetFont()->GetHandle());
    ::DrawText(dc, hint.c_str(), -1, &rect, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Room for the border and a little air around the text.
    rect.Right += 6;
    rect.Bottom += 2;
    return rect;
}

void THintWindow::ActivateHint(TRect rect, const AnsiString& hint)
{
    SetCaption(hint);
    const Integer screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const Integer screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Kept on the screen: pushed left from the right edge, and above the point when it would
    // fall off the bottom.
    if (rect.Right > screenWidth)
        OffsetRect(rect, screenWidth - rect.Right, 0);
    // Checked after the right edge, so a hint wider than the screen starts at the left edge and
    // runs off the right.
    if (rect.Left < 0)
        OffsetRect(rect, -rect.Left, 0);
    // On a screen 1080 high, a hint from 1070 to 1100 goes up by 30 + 24 and ends at 1016 to 1046.
    if (rect.Bottom > screenHeight)
        OffsetRect(rect, 0, -(rect.Height() + 24));
    if (rect.Top < 0)
        OffsetRect(rect, 0, -rect.Top);
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetWindowPos(GetHandle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(const TRect& rect, const AnsiString& hint, void*)
{
    ActivateHint(rect, hint);
}

void THintWindow::ReleaseHandle()
{
    DestroyHandle();
}

bool THintWindow::IsHintVisible()
{
    // Asks Windows rather than FVisible, which the constructor clears although ActivateHint shows
    // the window directly.
    return HandleAllocated() && IsWindowVisible(GetHandle());
}

void THintWindow::Paint()
{
    TRect rect = GetClientRect();
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(rect);
    canvas->GetFont()->Assign(GetFont());
    // Cleared only after the fill, so the text is drawn without a background box of its own.
    canvas->GetBrush()->SetStyle(bsClear);
    InflateRect(rect, -2, -1);
    rect.Left += 1;
    const AnsiString text = GetText();
    ::DrawText(canvas->GetHandle(), text.c_str(), -1, &rect, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

void THintWindow::WMNCHitTest(TMessage& message)
{
    // The pointer passes through a hint to the window beneath.
    message.Result = HTTRANSPARENT;
}

template <>
void ClassDescription<THintWindow>::Describe(TClassTables& t)
{
    t.Message(WM_NCHITTEST, &THintWindow::WMNCHitTest);
}
IMPLEMENT_CLASS(THintWindow)
