#pragma once

#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"

// A hidden window whose messages go to the virtual WndProc (DefWindowProc in the base).
class TcxMessageWindow
{
public:
    TcxMessageWindow();
    virtual ~TcxMessageWindow();
    TcxMessageWindow(const TcxMessageWindow&) = delete;
    TcxMessageWindow& operator=(const TcxMessageWindow&) = delete;

    HWND GetHandle() const { return FHandle; }

protected:
    virtual void WndProc(TMessage& message);

private:
    void MainWndProc(TMessage& message) { WndProc(message); }
    HWND FHandle;
};

// The shared message window of the control set, created on first use and freed by the
// base-control unit's finalisation.
TcxMessageWindow* GetMessageWindow();
void FreeMessageWindow();
