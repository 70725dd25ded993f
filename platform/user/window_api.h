#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/shell.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_styles.h"

#include <functional>

// The Windows-shaped window manager calls. Every call fails the way callers test for: FALSE,
// nullptr or 0, with the thread's last error set (ERROR_INVALID_WINDOW_HANDLE for a stale HWND);
// none throws. Strings are CP1251 (AnsiString bytes). Everything runs on the thread that owns the
// window, except PostMessage and PostThreadMessage, which any thread may call.

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using HDWP = HANDLE;
using TFarProc = WNDPROC;

// Window-manager error codes beyond the shared ones of platform/rtl/sync.h.
inline constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr DWORD ERROR_INVALID_HOOK_HANDLE = 1404;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;
inline constexpr DWORD ERROR_NO_TIMERS_AVAILABLE = 1405;
inline constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// ---------------------------------------------------------------------------------------------
// Classes.

struct WNDCLASS
{
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;  // a brush, or a system colour index + 1
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};
using WNDCLASSA = WNDCLASS;
using TWndClass = WNDCLASS;

struct WNDCLASSEX
{
    UINT cbSize = sizeof(WNDCLASSEX);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};
using WNDCLASSEXA = WNDCLASSEX;
using TWndClassEx = WNDCLASSEX;

// Class names compare without regard to ASCII case. Registering a name twice fails with
// ERROR_CLASS_ALREADY_EXISTS; unregistering a class that still has windows fails with
// ERROR_CLASS_HAS_WINDOWS. The instance handle is recorded but does not separate classes.
ATOM RegisterClass(const WNDCLASS* wndClass);
ATOM RegisterClassA(const WNDCLASS* wndClass);
ATOM RegisterClassEx(const WNDCLASSEX* wndClass);
ATOM RegisterClassExA(const WNDCLASSEX* wndClass);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
// FALSE with ERROR_CLASS_DOES_NOT_EXIST when no such class: callers probe class names this way.
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wndClass);
BOOL GetClassInfoA(HINSTANCE instance, const char* className, WNDCLASS* wndClass);
BOOL GetClassInfoEx(HINSTANCE instance, const char* className, WNDCLASSEX* wndClass);
int GetClassName(HWND wnd, char* buffer, int maxCount);
int GetClassNameA(HWND wnd, char* buffer, int maxCount);
AnsiString GetClassNameString(HWND wnd);
DWORD GetClassLong(HWND wnd, int index);
LONG_PTR GetClassLongPtr(HWND wnd, int index);
DWORD SetClassLong(HWND wnd, int index, LONG value);
LONG_PTR SetClassLongPtr(HWND wnd, int index, LONG_PTR value);

// ---------------------------------------------------------------------------------------------
// Creation, destruction, window data.

// Creation sends, in order: WM_GETMINMAXINFO (top-level windows with a sizing frame or caption),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, then shows the window when WS_VISIBLE
// was given. A FALSE from WM_NCCREATE or -1 from WM_CREATE destroys the window and answers nullptr.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// WM_DESTROY goes to the window, then to its children (parents first); WM_NCDESTROY goes to the
// children first and the window last. Owned windows are destroyed before their owner.
BOOL DestroyWindow(HWND wnd);

// Procedure slots (GWL_WNDPROC) form a chain: setting one answers the previous procedure, which
// the new one calls through CallWindowProc.
LONG GetWindowLong(HWND wnd, int index);
LONG GetWindowLongA(HWND wnd, int index);
LONG SetWindowLong(HWND wnd, int index, LONG value);
LONG SetWindowLongA(HWND wnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND wnd, int index);
LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value);
LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A procedure pointer bound to a callable, for window procedures that belong to an object. The
// pool of such pointers is fixed (kProcedureThunkCount); when it is exhausted the answer is
// nullptr with ERROR_NOT_ENOUGH_MEMORY. A freed pointer may be handed out again.
using WindowProcedureFunction = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
inline constexpr int kProcedureThunkCount = 4096;
WNDPROC AllocateProcedureThunk(WindowProcedureFunction function);
void FreeProcedureThunk(WNDPROC thunk);

// Properties.
BOOL SetProp(HWND wnd, const char* name, HANDLE data);
BOOL SetPropA(HWND wnd, const char* name, HANDLE data);
HANDLE GetProp(HWND wnd, const char* name);
HANDLE GetPropA(HWND wnd, const char* name);
HANDLE RemoveProp(HWND wnd, const char* name);
HANDLE RemovePropA(HWND wnd, const char* name);

// Text (WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH through the window's procedure).
BOOL SetWindowText(HWND wnd, const char* text);
BOOL SetWindowTextA(HWND wnd, const char* text);
int GetWindowText(HWND wnd, char* buffer, int maxCount);
int GetWindowTextA(HWND wnd, char* buffer, int maxCount);
int GetWindowTextLength(HWND wnd);
int GetWindowTextLengthA(HWND wnd);
AnsiString GetWindowTextString(HWND wnd);

// ---------------------------------------------------------------------------------------------
// Tree and identity.

BOOL IsWindow(HWND wnd);
BOOL IsWindowVisible(HWND wnd);  // the window and all its ancestors have WS_VISIBLE
BOOL IsWindowEnabled(HWND wnd);
BOOL EnableWindow(HWND wnd, BOOL enable);  // answers TRUE when the window was disabled before
BOOL IsIconic(HWND wnd);
BOOL IsZoomed(HWND wnd);
HWND GetParent(HWND wnd);                   // the parent of a child, the owner of a popup
HWND GetAncestor(HWND wnd, UINT flags);
inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;
// A desktop (nullptr) parent makes the window top-level; the WS_CHILD style is left as it is.
HWND SetParent(HWND child, HWND newParent);
BOOL IsChild(HWND parent, HWND wnd);
HWND GetWindow(HWND wnd, UINT relation);
HWND GetTopWindow(HWND wnd);
HWND GetNextWindow(HWND wnd, UINT relation);
HWND GetLastActivePopup(HWND wnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND wnd, DWORD* processId);
// Matches class and (when given) title exactly; "Shell_TrayWnd" and other shell windows do not
// exist here.
HWND FindWindow(const char* className, const char* windowName);
HWND FindWindowA(const char* className, const char* windowName);
HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName);
HWND GetDesktopWindow();
int GetDlgCtrlID(HWND wnd);
HWND GetDlgItem(HWND dialog, int id);

// ---------------------------------------------------------------------------------------------
// Messages and the queue.

LRESULT SendMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
LRESULT SendMessageTimeout(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           DWORD_PTR* result);
// Safe from any thread; wakes the owning thread's loop.
BOOL PostMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Order of retrieval: sent messages are delivered first, then posted messages, then input, then
// WM_PAINT, then WM_TIMER. filterMin = filterMax = 0 means every message.
BOOL PeekMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL PeekMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// 0 for WM_QUIT, -1 on a bad window, else nonzero.
BOOL GetMessage(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax);
BOOL GetMessageA(MSG* msg, HWND wnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
BOOL WaitMessage();
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags);
DWORD GetQueueStatus(UINT flags);
BOOL InSendMessage();
DWORD GetMessageTime();
DWORD GetMessagePos();
BOOL ReplyMessage(LRESULT result);
UINT RegisterWindowMessage(const char* name);  // 0xC000..0xFFFF, the same number for the same name
UINT RegisterWindowMessageA(const char* name);

// ---------------------------------------------------------------------------------------------
// Timers.

// With a window, id is the caller's and WM_TIMER goes to the window; setting the same window and
// id again restarts the timer with the new interval. Without a window a fresh id is answered.
// Intervals below 10 ms count as 10. 0 with ERROR_NO_TIMERS_AVAILABLE when no timer can be made.
UINT_PTR SetTimer(HWND wnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND wnd, UINT_PTR id);

// ---------------------------------------------------------------------------------------------
// Hooks: filter chains of the calling thread, run in installation order.

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Focus, activation, capture, key state.

HWND SetFocus(HWND wnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND wnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND wnd);
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
HWND GetCapture();
SHORT GetKeyState(int virtualKey);       // bit 15 down, bit 0 toggled
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keyState);   // 256 bytes: 0x80 down, 0x01 toggled
BOOL SetKeyboardState(const BYTE* keyState);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
UINT GetDoubleClickTime();               // 500 ms
BOOL SetDoubleClickTime(UINT milliseconds);
BOOL SwapMouseButton(BOOL swap);
// Waits in a modal loop for the pointer to leave the drag rectangle (TRUE) or the left button to
// be released or Escape pressed (FALSE).
BOOL DragDetect(HWND wnd, POINT point);

// ---------------------------------------------------------------------------------------------
// Geometry and placement.

BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND wnd, int command);  // answers whether the window was visible before
BOOL ShowOwnedPopups(HWND owner, BOOL show);
BOOL BringWindowToTop(HWND wnd);
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP info, HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL EndDeferWindowPos(HDWP info);
BOOL GetWindowPlacement(HWND wnd, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND wnd, const WINDOWPLACEMENT* placement);
BOOL GetWindowRect(HWND wnd, RECT* rect);   // screen coordinates
BOOL GetClientRect(HWND wnd, RECT* rect);   // {0, 0, width, height}
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL ClientToScreen(HWND wnd, POINT* point);
BOOL ScreenToClient(HWND wnd, POINT* point);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle);
// Deepest visible, enabled-or-not window under the screen point; windows answering HTTRANSPARENT
// pass the point to the windows beneath.
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);   // parent's client coordinates
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
HWND RealChildWindowFromPoint(HWND parent, POINT point);
// The region (window coordinates) becomes the window's; the window manager owns and deletes it.
int SetWindowRgn(HWND wnd, HRGN region, BOOL redraw);
// Copies the window's region into region; ERROR (0) when the window has none.
int GetWindowRgn(HWND wnd, HRGN region);

// ---------------------------------------------------------------------------------------------
// Painting.

BOOL InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND wnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND wnd, const RECT* rect);
BOOL ValidateRgn(HWND wnd, HRGN region);
BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND wnd, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND wnd);
BOOL RedrawWindow(HWND wnd, const RECT* update, HRGN updateRegion, UINT flags);
HDC BeginPaint(HWND wnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND wnd, const PAINTSTRUCT* paint);
// GetDC(nullptr) is the screen DC. GetDCEx's DCX_INTERSECTRGN / DCX_EXCLUDERGN region is in screen
// coordinates (as WM_NCPAINT hands it over; the value 1 means the whole window) and the DC takes
// it over: it is deleted by the call.
HDC GetDC(HWND wnd);
HDC GetDCEx(HWND wnd, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);
HWND WindowFromDC(HDC dc);
BOOL ScrollWindow(HWND wnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
int ScrollWindowEx(HWND wnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   RECT* updateRect, UINT flags);
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
              RECT* updateRect);
BOOL LockWindowUpdate(HWND wnd);
