#include "controls/foundation/message_window.h"

#include "platform/forms/control.h"
#include "platform/forms/object_window.h"
#include "platform/user/window_api.h"

#include <memory>

namespace
{

TcxMessageWindow* gMessageWindow = nullptr;  // owned; freed by FreeMessageWindow

}  // namespace

TcxMessageWindow::TcxMessageWindow() : FHandle(nullptr)
{
    // The window calls back through a delegate bound to the non-virtual trampoline, so that the
    // derived WndProc is reached once construction is complete.
    FHandle = AllocateHWnd(TWndMethod([this](TMessage& message) { MainWndProc(message); }));
}

TcxMessageWindow::~TcxMessageWindow()
{
    DeallocateHWnd(FHandle);
}

void TcxMessageWindow::WndProc(TMessage& message)
{
    message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

TcxMessageWindow* GetMessageWindow()
{
    if (gMessageWindow == nullptr)
        gMessageWindow = std::make_unique<TcxMessageWindow>().release();
    return gMessageWindow;
}

void FreeMessageWindow()
{
    std::unique_ptr<TcxMessageWindow> window(gMessageWindow);
    gMessageWindow = nullptr;
}
