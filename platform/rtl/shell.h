#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/hresult.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <functional>

// Show commands, as passed to ShellExecute and ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// ShellExecute answers an HINSTANCE that is really a number: above 32 is success.
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int kShellExecuteSuccess = 42;

// Opens a document or address with the desktop's handler: `xdg-open <file>` (for a "mailto:"
// address `xdg-email <address>` when that is installed, else `xdg-open` too) started by fork and
// exec (no shell in between; the CP1251 texts are passed as UTF-8; the handler inherits none of
// the program's descriptors but the standard streams), in the given folder when one is given.
// The handler only opens, so the verb must be empty, "open" or "explore" (any case); parameters
// and the show command have no meaning to it and are not passed. Answers kShellExecuteSuccess
// once the handler has started and has not refused the target within the verdict time (two
// seconds; one still running then has most likely taken it: a browser may run for hours),
// SE_ERR_FNF for an empty target or a missing folder, SE_ERR_NOASSOC for another verb, when
// xdg-open is not installed or when the handler ends with a failure within the verdict time
// (nothing here opens that kind of target, such as a "mailto:" address without a mail program),
// SE_ERR_OOM when no process can be started; failures also set the last error. With a recorder
// set, nothing runs: the recorder receives (verb, file) as given and the call succeeds.
HINSTANCE ShellExecute(HWND window, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand);
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// Called with SE_ERR_NOASSOC when a handler that was still running at the verdict time ends
// with a failure later (xdg-email takes about five seconds to give up without a mail program).
// It runs on a watching thread, never on the caller's: hand the news to the GUI thread.
using ShellLateFailure = std::function<void(int code)>;
// ShellExecute that watches the handler past the verdict time without blocking: a later
// failure calls lateFailure, so that it can be reported as one at once is. Nothing is called
// for a handler that succeeds or keeps running, nor for a failure answered by the call itself.
HINSTANCE ShellExecuteWatched(HWND window, const char* verb, const char* file, const char* parameters,
                              const char* directory, int showCommand, ShellLateFailure lateFailure);

// How long ShellExecute waits for the handler's answer (default 2000 ms); tests shorten it.
void SetShellHandlerVerdictTime(int milliseconds);

using ShellExecuteRecorder = std::function<void(const AnsiString& verb, const AnsiString& target)>;
// An empty function returns to really running the handler.
void SetShellExecuteRecorder(ShellExecuteRecorder recorder);

// The program that opens documents; tests point it elsewhere. Default "xdg-open", looked up on
// PATH.
void SetShellOpenCommand(const AnsiString& program);
// The program that takes "mailto:" addresses when it is installed. Default "xdg-email".
void SetShellMailCommand(const AnsiString& program);

// COM and OLE need no set-up here.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// The taskbar: never auto-hidden, a strip along the bottom of the screen.
inline constexpr DWORD ABM_NEW = 0;
inline constexpr DWORD ABM_REMOVE = 1;
inline constexpr DWORD ABM_QUERYPOS = 2;
inline constexpr DWORD ABM_SETPOS = 3;
inline constexpr DWORD ABM_GETSTATE = 4;
inline constexpr DWORD ABM_GETTASKBARPOS = 5;
inline constexpr DWORD ABM_ACTIVATE = 6;
inline constexpr DWORD ABM_GETAUTOHIDEBAR = 7;
inline constexpr DWORD ABM_SETAUTOHIDEBAR = 8;
inline constexpr DWORD ABM_WINDOWPOSCHANGED = 9;
inline constexpr UINT ABE_LEFT = 0;
inline constexpr UINT ABE_TOP = 1;
inline constexpr UINT ABE_RIGHT = 2;
inline constexpr UINT ABE_BOTTOM = 3;
inline constexpr UINT ABS_AUTOHIDE = 1;
inline constexpr UINT ABS_ALWAYSONTOP = 2;

struct APPBARDATA
{
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;
    RECT rc;
    LPARAM lParam;
};

// ABM_GETSTATE answers 0 (not auto-hidden, not on top). ABM_GETTASKBARPOS fills data->rc with
// the taskbar strip and data->uEdge with ABE_BOTTOM and answers 1. Other messages answer 0.
std::uintptr_t SHAppBarMessage(DWORD message, APPBARDATA* data);

// Where the taskbar strip lies in screen coordinates. The display sets it when it lays out its
// screen; until then it is a 30-pixel strip along the bottom of a 1024x768 screen.
void SetTaskbarBounds(const TRect& bounds);
TRect TaskbarBounds();
