/*
 * Makes hidden windows that pass their messages to a method. AllocateHWnd wraps the method in a
 * procedure thunk, installs it and records it in the Thunks map; DeallocateHWnd uses that map to
 * find the thunk to free.
 */
#include "platform/forms/object_window.h"

#include "platform/forms/control_strings.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/user/window_api.h"

#include <map>

namespace
{
constexpr const char* kUtilWindowClass = "TPUtilWindow";

// The procedure each window got, to give back when the window goes.
std::map<HWND, WNDPROC>& Thunks()
{
    static std::map<HWND, WNDPROC> thunks;
    return thunks;
}

void RegisterUtilClass()
{
    // Each allocation comes through here, so a class already registered is left as it is.
    WNDCLASS existing{};
    if (GetClassInfo(nullptr, kUtilWindowClass, &existing))
        return;
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = kUtilWindowClass;
    if (::RegisterClass(&wc) == 0)
        throw EOutOfResources(Format(SWindowClassFailed, {AnsiString(kUtilWindowClass)}));
}
}  // namespace

HWND AllocateHWnd(TWndMethod method)
{
    RegisterUtilClass();
    HWND wnd = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
    if (wnd == nullptr)
        throw EOutOfResources(Format(SWindowCreateFailed, {AnsiString(kUtilWindowClass)}));
    // The thunk keeps its own copy of the method. Messages sent during CreateWindowEx went to
    // DefWindowProc, since the thunk is installed later.
    WNDPROC thunk = AllocateProcedureThunk([method](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        TMessage message{msg, wParam, lParam, 0};
        method(message);
        return message.Result;
    });
    // The window is destroyed before the throw, as the caller gets no handle to free.
    if (thunk == nullptr) {
        DestroyWindow(wnd);
        throw EOutOfResources(SOutOfWindowProcedures);
    }
    SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(thunk));
    Thunks()[wnd] = thunk;
    return wnd;
}

void DeallocateHWnd(HWND wnd)
{
    if (wnd == nullptr)
        return;
    auto it = Thunks().find(wnd);
    WNDPROC thunk = it != Thunks().end() ? it->second : nullptr;
    if (it != Thunks().end())
        Thunks().erase(it);
    // The object behind the method may be half destroyed: its window dies with the default procedure.
    if (IsWindow(wnd)) {
        SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
        DestroyWindow(wnd);
    }
    // The thunk is freed last, once no window can call it.
    if (thunk != nullptr)
        FreeProcedureThunk(thunk);
}

int AllocatedHWndCount()
{
    return int(Thunks().size());
}
