/*
 * Creates and destroys windows, running the message sequence that goes with each. Creation builds
 * a record, links it into its parent or the top-level list, then sends the creation messages;
 * destruction walks the tree twice, first announcing and then freeing. Any message sent may run a
 * handler that destroys the window, so code here keeps the HWND and looks the record up again
 * after a send instead of trusting the old pointer. Class window counts, sibling lists and native
 * windows are shared state that both halves must keep in step.
 */
#include "platform/user/user_internal.h"

#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_surface.h"

#include <algorithm>

using namespace user_internal;

namespace
{

// Where CW_USEDEFAULT puts a top-level window, and how large it makes it.
constexpr int kDefaultLeft = 32;
constexpr int kDefaultTop = 32;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Handle, id and first parent are copied out before anything is sent, since a parent's handler may
// destroy the child and leave the reference dangling.
void NotifyParents(Window& child, WORD event)
{
    if (child.ExStyle & WS_EX_NOPARENTNOTIFY)
        return;
    const HWND wnd = child.Handle;
    const WPARAM wParam = MAKEWPARAM(event, WORD(child.Id));
    HWND parent = child.Parent;
    // The depth limit ends the climb even if the parent links form a loop.
    for (int depth = 0; parent && depth < 10000; ++depth) {
        Window* p = FindWindowObject(parent);
        if (!p)
            break;
        SendMessage(parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(wnd));
        // Notification climbs while the windows on the way let it.
        p = FindWindowObject(parent);
        // The climb goes on past a window only if it is itself a child and lacks
        // WS_EX_NOPARENTNOTIFY, so a top-level ancestor is the last one told.
        if (!p || (p->ExStyle & WS_EX_NOPARENTNOTIFY) || !(p->Style & WS_CHILD))
            break;
        parent = p->Parent;
    }
}

// First pass of destruction, parents before children: for A with children B and C, WM_DESTROY
// arrives at A, B, C. Records stay in place during this pass, so handlers can still reach their
// children.
void SendDestroyTree(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return;
    window->IsDestroying = true;
    SendMessage(wnd, WM_DESTROY, 0, 0);
    window = FindWindowObject(wnd);
    if (!window)
        return;
    // Iterates over a copy, because handlers may change the child list while it is being walked. A
    // child already gone is skipped by the lookup.
    for (HWND child : std::vector<HWND>(window->Children))
        SendDestroyTree(child);
}

// Takes one window out of the shared structures without sending it a message itself. Children must
// have been dealt with before, as FinalizeTree does.
void FreeWindow(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return;
    // Timers, queued messages and DCs are dropped while the handle still resolves to a record.
    KillWindowTimers(wnd);
    ForgetWindowMessages(wnd);
    ForgetWindowDCs(wnd);
    if (Window* parent = FindWindowObject(window->Parent)) {
        auto& siblings = parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), wnd), siblings.end());
        BumpWindowOrder();
    } else {
        RemoveTopLevel(wnd);
    }
    if (window->HasNativeWindow)
        if (DisplayBackend* backend = CurrentBackend())
            backend->DestroyNativeWindow(wnd);
    // Releases the hold taken in CreateWindowEx; at zero the class may be unregistered.
    if (window->Class)
        --window->Class->WindowCount;
    ForgetLayeredAttributes(wnd);
    BumpGeometryGeneration();
    // Must stay last, because the window pointer is used up to this point and is dead afterwards.
    RemoveWindowRecord(wnd);
}

// Second pass, children before parents: for A with children B and C, WM_NCDESTROY arrives at B, C,
// A. Each record is freed straight after its own message, so that message is the last one sent to
// it here.
void FinalizeTree(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        return;
    window->IsDestroying = true;
    for (HWND child : std::vector<HWND>(window->Children))
        FinalizeTree(child);
    SendMessage(wnd, WM_NCDESTROY, 0, 0);
    FreeWindow(wnd);
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    WindowClassRecord* windowClass = FindClassRecord(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parentWindow = nullptr;
    // HWND_MESSAGE is not a real window, so it skips the handle check and leaves parentWindow
    // null; the window then becomes top-level without an owner.
    if (parent && parent != HWND_MESSAGE) {
        parentWindow = CheckWindowObject(parent);
        if (!parentWindow)
            return nullptr;
    }
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    const bool isChild = (style & WS_CHILD) != 0;
    // The show-state bits are held back from the record and applied through ShowWindow at the end,
    // once the window is fully created. The caller's original style is still used for those
    // decisions and in CREATESTRUCT.
    DWORD kept = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    // Overlapped windows always have a caption, and top-level windows never draw over each other.
    if (!(style & (WS_CHILD | WS_POPUP)))
        kept |= WS_CAPTION;
    if (!isChild)
        kept |= WS_CLIPSIBLINGS;

    if (!isChild) {
        // The default marker in x decides for both coordinates, and the one in width for both
        // sizes, so y or height is overwritten along with it.
        if (x == CW_USEDEFAULT) {
            x = kDefaultLeft;
            y = kDefaultTop;
        }
        if (width == CW_USEDEFAULT) {
            width = kDefaultWidth;
            height = kDefaultHeight;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    width = std::max(0, width);
    height = std::max(0, height);

    auto record = std::make_unique<Window>();
    record->ThreadId = GetCurrentThreadId();
    record->Class = windowClass;
    record->Style = kept;
    record->ExStyle = exStyle;
    // Copied from the class, so the window can later be given its own procedure without touching
    // the class.
    record->Proc = windowClass->Proc;
    record->Instance = instance;
    record->Extra.assign(std::size_t(windowClass->WindowExtraBytes), 0);
    if (isChild) {
        record->Parent = parent;
        // For a child the menu argument carries the control id, not a menu.
        record->Id = reinterpret_cast<LONG_PTR>(menu);
    } else if (parentWindow) {
        // An owner is held as a top-level window: naming a child control as the parent makes the
        // window containing that control the owner.
        record->Owner = TopLevelOf(*parentWindow)->Handle;
    }
    record->WindowRect = Bounds(x, y, width, height);
    record->ClientRect = record->WindowRect;
    record->NormalRect = record->WindowRect;
    Window* window = AddWindowRecord(std::move(record));
    const HWND wnd = window->Handle;
    // Counted before the first message goes out, so a handler cannot unregister the class under
    // the new window.
    ++windowClass->WindowCount;

    // Overlapped and sizeable windows are held to their tracking limits; popups take any size.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO info;
        FillMinMaxInfo(*window, info);
        SendMessage(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        window = FindWindowObject(wnd);
        if (!window)
            return nullptr;
        // The lower bound is itself capped by the maximum, because std::clamp requires low <=
        // high. With a minimum of 200 and a maximum of 100, the bounds become 100 and 100, and a
        // width of 640 ends as 100.
        width = std::clamp<int>(width, std::min(info.ptMinTrackSize.X, info.ptMaxTrackSize.X), info.ptMaxTrackSize.X);
        height = std::clamp<int>(height, std::min(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y), info.ptMaxTrackSize.Y);
        window->WindowRect = Bounds(x, y, width, height);
        window->ClientRect = window->WindowRect;
        window->NormalRect = window->WindowRect;
    }

    if (isChild) {
        parentWindow->Children.push_back(wnd);  // new children go to the bottom, after their elder siblings
        BumpWindowOrder();
    } else {
        InsertTopLevel(wnd, HWND_TOP);
        // Top-level windows get a surface and, with a backend present, a native window; children
        // get neither here.
        window->Surface = std::make_unique<WindowSurface>(width, height);
        if (DisplayBackend* backend = CurrentBackend()) {
            NativeWindowParams params;
            params.Bounds = window->WindowRect;
            params.IsPopup = (style & WS_POPUP) != 0;
            params.IsTopmost = (exStyle & WS_EX_TOPMOST) != 0;
            params.IsToolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
            params.Owner = window->Owner;
            params.Title = windowName ? windowName : "";
            params.HasAlphaChannel = (exStyle & WS_EX_LAYERED) != 0;
            backend->CreateNativeWindow(wnd, params);
            window->HasNativeWindow = true;
        }
    }
    BumpGeometryGeneration();

    CREATESTRUCT create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = LONG(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;

    // A refusal at this stage skips WM_DESTROY, as the window never got as far as WM_CREATE;
    // FinalizeTree sends WM_NCDESTROY and frees it. The error is set after the teardown so that
    // handlers run by it cannot overwrite it.
    if (!SendMessage(wnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        FinalizeTree(wnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    window = FindWindowObject(wnd);
    if (!window)
        return nullptr;
    window->IsCreated = true;
    RECT client = window->WindowRect;
    // With FALSE as wParam the message carries a plain RECT: the window rectangle goes in and the
    // handler shrinks it to the client rectangle.
    SendMessage(wnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    window = FindWindowObject(wnd);
    if (!window)
        return nullptr;
    window->ClientRect = client;
    BumpGeometryGeneration();

    // Past WM_NCCREATE a refusal goes through the full DestroyWindow path, including WM_DESTROY.
    if (SendMessage(wnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(wnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    window = FindWindowObject(wnd);
    if (!window)
        return nullptr;
    const TRect created = window->ClientRect;
    SendMessage(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(created.Width()), WORD(created.Height())));
    if (!IsWindow(wnd))
        return nullptr;
    // Going through SHORT keeps the sign within 16 bits: a left edge of -8 is packed as 0xFFF8 and
    // reads back as -8.
    SendMessage(wnd, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(created.Left)), WORD(SHORT(created.Top))));
    window = FindWindowObject(wnd);
    if (!window)
        return nullptr;
    if (isChild)
        NotifyParents(*window, WM_CREATE);
    if (!IsWindow(wnd))
        return nullptr;
    // A whole new window needs painting whether or not it is shown yet.
    window = FindWindowObject(wnd);
    window->NeedsNonClientPaint = true;
    QueueForPaint(*window);
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            ShowWindow(wnd, SW_SHOWMAXIMIZED);
        else if (style & WS_MINIMIZE)
            ShowWindow(wnd, SW_SHOWMINIMIZED);
        else
            ShowWindow(wnd, SW_SHOW);
    }
    // Showing the window runs handlers too, so it may be gone by now.
    return IsWindow(wnd) ? wnd : nullptr;
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    // A window can be destroyed only by the thread that created it.
    if (window->ThreadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A nested call, for example from a WM_DESTROY handler, reports success and leaves the work to
    // the outer call. The flag is set before the owned windows go, since their handlers may call
    // back here.
    if (window->IsDestroying)
        return TRUE;
    window->IsDestroying = true;

    // Owned windows go first, so that nothing outlives its owner.
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        Window* owned = FindWindowObject(top);
        if (owned && owned->Owner == wnd)
            DestroyWindow(top);
    }
    window = FindWindowObject(wnd);
    if (!window)
        return TRUE;
    if (window->Parent)
        NotifyParents(*window, WM_DESTROY);
    window = FindWindowObject(wnd);
    // A visible window is hidden while its record and tree are still whole; the lookup after it is
    // needed because hiding may run handlers.
    if (window && (window->Style & WS_VISIBLE))
        SetWindowPosInternal(*window, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window = FindWindowObject(wnd);
    if (!window)
        return TRUE;
    OnWindowDestroying(*window);
    // The two passes must stay in this order: the first needs the whole tree alive, and the second
    // frees it from the leaves up.
    SendDestroyTree(wnd);
    FinalizeTree(wnd);
    return TRUE;
}
