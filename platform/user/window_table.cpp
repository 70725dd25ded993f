/*
 * Keeps the window records behind HWND handles, the z-order of the top-level windows, and the
 * Win32-style calls that query or change a window through its handle. Most calls start in
 * FindWindowObject, which answers from a small per-thread store and goes to the locked table only
 * when that store is out of date. Adding or removing a record moves the table generation, which
 * makes the stored answers stale on every thread. Two more counters let other code see that
 * geometry or top-level order has changed. Calls that run window procedures or callbacks may
 * destroy windows on the way, so enumeration works on copies of handles and looks each one up
 * again.
 */
#include "platform/user/user_internal.h"

#include "platform/rtl/handle_table.h"
#include "platform/rtl/sync.h"
#include "platform/rtl/system_info.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_surface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

using namespace user_internal;

namespace
{

// Handle ids start high and step by two, so that they never meet HWND_BOTTOM (1),
// HWND_BROADCAST (0xFFFF) or the top of the range, and an id once freed is never handed out again.
using WindowIds = HandleIds<0x10000, 2>;

// Member order matters: Windows is built with a reference to Ids, so Ids must be constructed first
// and destroyed last. TopLevels holds handles only, front entry topmost on the screen; the records
// belong to Windows.
struct WindowTable
{
    WindowIds Ids;
    HandleTable<Window, WindowIds> Windows{Ids};
    std::vector<HWND> TopLevels;
};

// Created with the first window and released by ResetWindowTable at shut-down. The lock guards
// the table against readers on other threads (PostMessage); only the owning thread changes it.
std::mutex gTableMutex;
std::unique_ptr<WindowTable> gTable;

// Creates the table on first use, so callers need no start-up call. The reference holds until
// ResetWindowTable.
WindowTable& Table()
{
    if (!gTable)
        gTable = std::make_unique<WindowTable>();
    return *gTable;
}

// For callers that already hold the table lock. Unlike Table() it does not create the table: a
// null handle, or a call before the first window, gives null.
Window* FindUnlocked(HWND wnd)
{
    return wnd && gTable ? gTable->Windows.Find(IdFromHandle(wnd)) : nullptr;
}

// Both counters start at 1 because holders start theirs at 0: a WindowDrawingTarget with
// FGeneration 0 therefore works out its region on first use.
std::atomic<unsigned> gGeometryGeneration{1};
std::atomic<unsigned> gWindowOrderGeneration{1};

// Changed at every window record added or removed. A thread keeps the records it looked up last,
// each with the generation it was found in: while the table has not changed since, the handle
// still names that record (or none), and the lookup needs neither the lock nor the table. A
// search of the window under the pointer looks up each window of its path several times, and
// every sibling it passes: a form with its docks, bars and editors asks for a few dozen windows a
// move, so the records kept are enough for that many.
std::atomic<unsigned> gTableGeneration{1};

// One remembered answer. A null Object is an answer too: no such window existed at that
// generation.
struct FoundWindow
{
    HWND Wnd = nullptr;
    Window* Object = nullptr;
    unsigned Generation = 0;
};
thread_local std::array<FoundWindow, 64> tFound;

// Handles 0x10000 and 0x10002 fall in slots 0 and 1. Two handles 128 apart share a slot and push
// each other out, which costs another locked lookup but never gives a wrong record, since the slot
// also keeps its handle.
FoundWindow& FoundSlot(HWND wnd)
{
    // Ids step by two: the next bits spread neighbouring windows over the slots.
    return tFound[(reinterpret_cast<std::uintptr_t>(wnd) >> 1) % tFound.size()];
}

// Called with the table lock held, after the table has changed. The release half pairs with the
// acquire load in FindWindowObject.
void BumpTableGeneration()
{
    gTableGeneration.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace

namespace user_internal
{

// The mutex is not recursive: code holding it must look windows up with FindUnlocked, for
// FindWindowObject may lock it again.
std::mutex& TableMutex()
{
    return gTableMutex;
}

// Expects DestroyAllWindows to have run, as FinalizeWindowSystem arranges: records still in the
// table would be destroyed here under the lock. The generation moves so that no thread goes on
// using a pointer to a freed record.
void ResetWindowTable()
{
    std::lock_guard lock(TableMutex());
    gTable.reset();
    BumpTableGeneration();
}

// The table takes ownership; the returned pointer holds until RemoveWindowRecord or
// ResetWindowTable.
Window* AddWindowRecord(std::unique_ptr<Window> window)
{
    std::lock_guard lock(TableMutex());
    // Taken before the move, which leaves the unique_ptr empty.
    Window* raw = window.get();
    raw->Handle = HandleFromId<HWND>(Table().Windows.Add(std::move(window)));
    // Also drops a "no such window" answer that a thread may have kept for this handle.
    BumpTableGeneration();
    return raw;
}

// Removes the record only. The handle's entry in TopLevels or in its parent's Children is not
// touched here.
void RemoveWindowRecord(HWND wnd)
{
    // Declared outside the locked block so that the record outlives the lock.
    std::unique_ptr<Window> doomed;
    {
        std::lock_guard lock(TableMutex());
        if (gTable)
            doomed = gTable->Windows.Take(IdFromHandle(wnd));
        BumpTableGeneration();
    }
    // Destroyed outside the lock: the surface and extras may call back into the window manager.
    doomed.reset();
}

// The order generation moves when the list is asked for, not when it is edited, so ask again for
// each change instead of holding the reference. No lock is taken here.
std::vector<HWND>& MutableTopLevelWindows()
{
    BumpWindowOrder();  // taken to be changed
    return Table().TopLevels;
}

// Places a window in the z-order without leaving its band. With the list T1 T2 A B, T1 and T2
// topmost, a normal window goes before A for HWND_TOP, after B for HWND_BOTTOM and between A and B
// for A; T1 lies outside its band, so that also puts it before A. The band is read from ExStyle,
// so the caller sets WS_EX_TOPMOST first; passing HWND_TOPMOST does not set it.
void InsertTopLevel(HWND wnd, HWND insertAfter)
{
    BumpWindowOrder();
    std::lock_guard lock(TableMutex());
    std::vector<HWND>& list = Table().TopLevels;
    // Taken out before any iterator is formed, since erasing would invalidate them. It also
    // prevents a duplicate entry, and a window asked to go after itself is not found below and
    // lands at the top of its band.
    list.erase(std::remove(list.begin(), list.end(), wnd), list.end());
    Window* window = FindUnlocked(wnd);
    const bool topmost = window && (window->ExStyle & WS_EX_TOPMOST);
    auto isTopmost = [](HWND h) {
        const Window* w = FindUnlocked(h);
        return w && (w->ExStyle & WS_EX_TOPMOST);
    };
    // The topmost band comes first; a window goes to the top or bottom of its own band.
    auto bandBegin = topmost ? list.begin() : std::find_if_not(list.begin(), list.end(), isTopmost);
    auto bandEnd = topmost ? std::find_if_not(list.begin(), list.end(), isTopmost) : list.end();
    // The insertAfter constants are markers, not windows, so they are handled before the list is
    // searched.
    if (insertAfter == HWND_BOTTOM) {
        list.insert(bandEnd, wnd);
        return;
    }
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list.insert(bandBegin, wnd);
        return;
    }
    auto after = std::find(list.begin(), list.end(), insertAfter);
    // A neighbour that is unknown or in the other band cannot be honoured without mixing the
    // bands.
    if (after == list.end() || after < bandBegin || after >= bandEnd) {
        list.insert(bandBegin, wnd);
        return;
    }
    list.insert(after + 1, wnd);
}

// Does nothing to the list when the handle is not in it; the order generation moves all the same.
void RemoveTopLevel(HWND wnd)
{
    BumpWindowOrder();
    std::lock_guard lock(TableMutex());
    std::vector<HWND>& list = Table().TopLevels;
    list.erase(std::remove(list.begin(), list.end(), wnd), list.end());
}

// Works from the bottom of the z-order up and reads the list afresh each round, because destroying
// one window may destroy or create others. The round limit ends the loop even if procedures keep
// creating windows.
void DestroyAllWindows()
{
    // Destroy through the normal path so that every procedure sees WM_DESTROY; windows of other
    // threads (none in practice) are dropped without messages.
    for (int guard = 0; guard < 100000; ++guard) {
        // Only the handle is fetched under the lock; DestroyWindow runs window procedures, which
        // look windows up and would lock again.
        HWND next = nullptr;
        {
            std::lock_guard lock(TableMutex());
            if (gTable && !gTable->TopLevels.empty())
                next = gTable->TopLevels.back();
        }
        if (!next)
            break;
        // A window that refuses to be destroyed leaves the list anyway, or the next round would
        // pick it again.
        if (!DestroyWindow(next))
            RemoveTopLevel(next);
    }
    // Records still left are gathered first and removed afterwards: RemoveWindowRecord takes the
    // lock itself and changes the table being walked.
    std::vector<HWND> left;
    {
        std::lock_guard lock(TableMutex());
        if (gTable)
            gTable->Windows.ForEach([&](std::uintptr_t id, const Window&) { left.push_back(HandleFromId<HWND>(id)); });
    }
    for (HWND wnd : left)
        RemoveWindowRecord(wnd);
}

// Meant to be compared for equality with a number kept earlier, as ComputeVisibleRegion and
// WindowDrawingTarget::Refresh do.
unsigned GeometryGeneration()
{
    return gGeometryGeneration.load(std::memory_order_relaxed);
}

// Call it after the change has been written. A region worked out between the bump and the change
// would be kept as current although it shows the old geometry.
void BumpGeometryGeneration()
{
    gGeometryGeneration.fetch_add(1, std::memory_order_relaxed);
}

unsigned WindowOrderGeneration()
{
    return gWindowOrderGeneration.load(std::memory_order_relaxed);
}

// Relaxed order is enough for a counter that publishes no other data.
void BumpWindowOrder()
{
    gWindowOrderGeneration.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace user_internal

namespace
{

// Out of line, so that a lookup answered from the slot saves no registers for the lock.
[[gnu::noinline]] Window* FindAndKeep(HWND wnd, FoundWindow& slot, unsigned generation)
{
    Window* found = nullptr;
    {
        std::lock_guard lock(TableMutex());
        found = FindUnlocked(wnd);
    }
    // A null result is kept as well, so asking repeatedly for a dead handle stays off the lock
    // until a window is added or removed.
    slot = {wnd, found, generation};
    return found;
}

}  // namespace

// The common lookup; it sets no last error. A slot filled at generation 7 answers without the lock
// until a window is added or removed; the counter is then 8, the slot no longer matches and the
// table is asked again. The pointer must not be kept across anything that can destroy the window.
Window* FindWindowObject(HWND wnd)
{
    if (!wnd)
        return nullptr;
    FoundWindow& slot = FoundSlot(wnd);
    // Read before the lookup: a change made meanwhile leaves the slot stale, never wrong.
    const unsigned generation = gTableGeneration.load(std::memory_order_acquire);
    if (slot.Wnd == wnd && slot.Generation == generation)
        return slot.Object;
    return FindAndKeep(wnd, slot, generation);
}

// The lookup for calls that report a bad handle to their caller; a null handle counts as bad too.
Window* CheckWindowObject(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// A child's rectangle is relative to its parent's client area. If the top-level client area starts
// at x 108 on the screen and the child's WindowRect at 10, the result starts at 118.
TRect WindowRectOnScreen(const Window& window)
{
    TRect rect = window.WindowRect;
    if (const Window* parent = FindWindowObject(window.Parent)) {
        const TRect client = ClientRectOnScreen(*parent);
        OffsetRect(rect, client.Left, client.Top);
    }
    return rect;
}

// ClientRect is stored in the same coordinates as WindowRect, not from 0,0, so each level only
// adds the origin of the parent's client area. The recursion ends at a window whose parent is null
// or gone.
TRect ClientRectOnScreen(const Window& window)
{
    TRect rect = window.ClientRect;
    if (const Window* parent = FindWindowObject(window.Parent)) {
        const TRect client = ClientRectOnScreen(*parent);
        OffsetRect(rect, client.Left, client.Top);
    }
    return rect;
}

// Never null: if a parent's record is gone, the last window reached is the answer. The depth limit
// ends the walk should the parent links form a loop.
Window* TopLevelOf(Window& window)
{
    Window* current = &window;
    for (int depth = 0; current->Parent && depth < 10000; ++depth) {
        Window* parent = FindWindowObject(current->Parent);
        if (!parent)
            break;
        current = parent;
    }
    return current;
}

// This is the live list, topmost first. Code that runs callbacks while walking it must copy it, as
// EnumList and EnumThreadWindows do.
const std::vector<HWND>& TopLevelWindows()
{
    return Table().TopLevels;
}

// ---------------------------------------------------------------------------------------------
// Identity and tree.

BOOL IsWindow(HWND wnd)
{
    return FindWindowObject(wnd) != nullptr ? TRUE : FALSE;
}

// Needs WS_VISIBLE on the window and on every ancestor; a parent whose record is gone makes the
// answer FALSE. IsRedrawOff plays no part here, unlike in the visible region.
BOOL IsWindowVisible(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    for (int depth = 0; window && depth < 10000; ++depth) {
        if (!(window->Style & WS_VISIBLE))
            return FALSE;
        if (!window->Parent)
            return TRUE;
        window = FindWindowObject(window->Parent);
    }
    return FALSE;
}

// Looks at the window's own flag only: a child of a disabled parent still counts as enabled.
BOOL IsWindowEnabled(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    return window && !(window->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsIconic(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    return window && (window->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    return window && (window->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// WS_CHILD is tested before WS_POPUP and so wins when both are set. An owned window with neither
// style does not report its owner here; GetWindow with GW_OWNER does.
HWND GetParent(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    if (window->Style & WS_CHILD)
        return window->Parent;
    if (window->Style & WS_POPUP)
        return window->Owner;
    return window->Parent;
}

HWND GetAncestor(HWND wnd, UINT flags)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->Parent ? window->Parent : GetDesktopWindow();
    case GA_ROOT:
        return TopLevelOf(*window)->Handle;
    // Climbs by parent and owner in turn. For an edit box in a dialog owned by a form, the first
    // root is the dialog and the next the form; an owner that is itself a child is replaced by its
    // top-level window.
    case GA_ROOTOWNER: {
        Window* root = TopLevelOf(*window);
        for (int depth = 0; root->Owner && depth < 10000; ++depth) {
            Window* owner = FindWindowObject(root->Owner);
            if (!owner)
                break;
            root = TopLevelOf(*owner);
        }
        return root->Handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// True at any depth below the parent, but a window is not its own child. A null parent never
// matches, since the walk stops at a window without one.
BOOL IsChild(HWND parent, HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    for (int depth = 0; window && window->Parent && depth < 10000; ++depth) {
        if (window->Parent == parent)
            return TRUE;
        window = FindWindowObject(window->Parent);
    }
    return FALSE;
}

namespace
{
// Never null, and the live list rather than a copy. A window whose parent cannot be found is
// treated as top-level.
const std::vector<HWND>* SiblingList(const Window& window)
{
    if (Window* parent = FindWindowObject(window.Parent))
        return &parent->Children;
    return &TopLevelWindows();
}
}  // namespace

// Relations that need no sibling list are answered first; the rest fall through to the second
// switch. Lists run from top to bottom, so GW_HWNDNEXT moves down the z-order and GW_HWNDPREV up.
HWND GetWindow(HWND wnd, UINT relation)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    switch (relation) {
    case GW_CHILD:
        return window->Children.empty() ? nullptr : window->Children.front();
    case GW_OWNER:
        return window->Owner;
    // With several candidates the one highest in the z-order wins.
    case GW_ENABLEDPOPUP: {
        for (HWND top : TopLevelWindows()) {
            Window* popup = FindWindowObject(top);
            if (popup && popup->Owner == wnd && (popup->Style & WS_VISIBLE) && !(popup->Style & WS_DISABLED))
                return top;
        }
        return nullptr;
    }
    default:
        break;
    }
    const std::vector<HWND>& list = *SiblingList(*window);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), wnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// A null handle stands for the desktop, whose children are the top-level windows.
HWND GetTopWindow(HWND wnd)
{
    if (!wnd)
        return TopLevelWindows().empty() ? nullptr : TopLevelWindows().front();
    return GetWindow(wnd, GW_CHILD);
}

HWND GetNextWindow(HWND wnd, UINT relation)
{
    return GetWindow(wnd, relation);
}

// Only the window active right now is considered, and only if wnd owns it directly; otherwise wnd
// itself is returned.
HWND GetLastActivePopup(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return nullptr;
    const HWND active = GetActiveWindow();
    Window* activeWindow = FindWindowObject(active);
    if (activeWindow && activeWindow->Owner == wnd)
        return active;
    return wnd;
}

namespace
{
// Enumeration works on a copy, so that callbacks may create and destroy windows; windows that
// died meanwhile are skipped.
BOOL EnumList(std::vector<HWND> list, WNDENUMPROC proc, LPARAM lParam, bool deep)
{
    for (HWND wnd : list) {
        Window* window = FindWindowObject(wnd);
        if (!window)
            continue;
        // Copied before the callback runs, because the callback may destroy the window and with it
        // the Children list.
        std::vector<HWND> children = deep ? window->Children : std::vector<HWND>{};
        if (!proc(wnd, lParam))
            return FALSE;
        // Parents come before their children, and a FALSE from the callback ends the walk at every
        // level.
        if (deep && !EnumList(std::move(children), proc, lParam, true))
            return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    EnumList(TopLevelWindows(), proc, lParam, false);
    return TRUE;
}

// Walks all descendants, not just direct children. A null parent gives the top-level windows
// without their descendants.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!parent)
        return EnumWindows(proc, lParam);
    Window* window = CheckWindowObject(parent);
    if (!window)
        return FALSE;
    EnumList(window->Children, proc, lParam, true);
    return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The copy lives for the whole loop, so the callback may change the real list; each handle is
    // looked up again for the same reason.
    for (HWND wnd : std::vector<HWND>(TopLevelWindows())) {
        Window* window = FindWindowObject(wnd);
        if (window && window->ThreadId == threadId && !proc(wnd, lParam))
            return FALSE;
    }
    return TRUE;
}

// Reads the thread id while holding the lock, so a caller on another thread does not touch the
// record after the owner may have removed it.
DWORD GetWindowThreadProcessId(HWND wnd, DWORD* processId)
{
    DWORD threadId = 0;
    {
        std::lock_guard lock(TableMutex());
        if (Window* window = FindUnlocked(wnd))
            threadId = window->ThreadId;
    }
    // Zero stands for "not found"; processId is left unwritten in that case.
    if (!threadId) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId)
        *processId = GetCurrentProcessId();
    return threadId;
}

namespace
{
// Folds only A to Z, whatever the locale; other bytes must match exactly. Property names are
// compared with it too.
bool SameClassName(const AnsiString& a, const char* b)
{
    const std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A null class or window name matches anything. A className value below 0x10000 is compared as an
// atom and never read as a string, so 0xC001 is a number here. The text compared is the record's
// own; no WM_GETTEXT is sent.
bool Matches(const Window& window, const char* className, const char* windowName)
{
    // A class may be named by its atom in the low word of the pointer.
    const auto value = reinterpret_cast<std::uintptr_t>(className);
    if (className && value < 0x10000 && window.Class->Atom != value)
        return false;
    if (className && value >= 0x10000 && !SameClassName(window.Class->Name, className))
        return false;
    return !windowName || window.Text == windowName;
}
}  // namespace

// Searches from the top of the z-order, so the highest match wins; hidden windows are matched too.
HWND FindWindow(const char* className, const char* windowName)
{
    for (HWND wnd : TopLevelWindows()) {
        Window* window = FindWindowObject(wnd);
        if (window && Matches(*window, className, windowName))
            return wnd;
    }
    return nullptr;
}

HWND FindWindowA(const char* className, const char* windowName)
{
    return FindWindow(className, windowName);
}

// Looks at one level only: the direct children, or the top-level windows for a null parent.
// Passing each result back as childAfter steps through all matches; a childAfter that is not in
// the list ends the search with null.
HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName)
{
    const std::vector<HWND>* list = &TopLevelWindows();
    if (parent) {
        Window* window = CheckWindowObject(parent);
        if (!window)
            return nullptr;
        list = &window->Children;
    }
    auto it = list->begin();
    if (childAfter) {
        it = std::find(list->begin(), list->end(), childAfter);
        if (it == list->end())
            return nullptr;
        ++it;
    }
    for (; it != list->end(); ++it) {
        Window* window = FindWindowObject(*it);
        if (window && Matches(*window, className, windowName))
            return *it;
    }
    return nullptr;
}

HWND GetDesktopWindow()
{
    // The desktop has no record of its own; callers only pass it back as "no parent".
    return nullptr;
}

int GetDlgCtrlID(HWND wnd)
{
    Window* window = CheckWindowObject(wnd);
    return window ? static_cast<int>(window->Id) : 0;
}

// Direct children only; if two share an id, the one higher in the z-order is returned.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* window = CheckWindowObject(dialog);
    if (!window)
        return nullptr;
    for (HWND child : window->Children) {
        Window* c = FindWindowObject(child);
        if (c && c->Id == id)
            return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Window data.

namespace
{
// With 12 extra bytes an 8-byte value fits at index 4 but not at 5. The sign is tested first
// because a negative index turned unsigned could wrap: -4 plus 8 would come out as 4 and pass.
bool ExtraIndexFits(const Window& window, int index, std::size_t size)
{
    return index >= 0 && std::size_t(index) + size <= window.Extra.size();
}
}  // namespace

// Negative indexes name fixed slots, the others are byte offsets into Extra. A zero result may be
// a stored zero or a failure.
LONG_PTR GetWindowLongPtr(HWND wnd, int index)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window->Proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->Instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->Parent ? window->Parent : window->Owner);
    case GWL_ID: return window->Id;
    // Going through LONG extends the sign: the style 0x80000000 comes back as a negative LONG_PTR.
    // SetWindowLongPtr returns old styles the same way.
    case GWL_STYLE: return static_cast<LONG>(window->Style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->ExStyle);
    case GWL_USERDATA: return window->UserData;
    default: break;
    }
    if (ExtraIndexFits(*window, index, sizeof(LONG_PTR))) {
        LONG_PTR value = 0;
        // Copied bytewise, since the offset need not be aligned for the type.
        std::memcpy(&value, window->Extra.data() + index, sizeof(value));
        return value;
    }
    // Too near the end for a full-width value: in a 64-bit build with 12 extra bytes, index 8
    // still gives the last four.
    if (ExtraIndexFits(*window, index, sizeof(LONG))) {
        LONG value = 0;
        std::memcpy(&value, window->Extra.data() + index, sizeof(value));
        return value;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG GetWindowLong(HWND wnd, int index)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    // Handled here rather than by GetWindowLongPtr, which would read a wider value and take in the
    // bytes of the next slot.
    if (index >= 0) {
        if (!ExtraIndexFits(*window, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG value = 0;
        std::memcpy(&value, window->Extra.data() + index, sizeof(value));
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtr(wnd, index));
}

LONG GetWindowLongA(HWND wnd, int index)
{
    return GetWindowLong(wnd, index);
}

namespace
{
// Changes one style word, with WM_STYLECHANGING before and WM_STYLECHANGED after. The value stored
// is styleNew as the first message left it, so a procedure can alter the request.
void ChangeStyles(Window& window, int index, DWORD value)
{
    DWORD& slot = index == GWL_STYLE ? window.Style : window.ExStyle;
    STYLESTRUCT styles{slot, value};
    SendToWindow(window, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&styles));
    if (!FindWindowObject(window.Handle))
        return;
    // Read again after the message, whose handler may have changed the style itself.
    const DWORD old = slot;
    slot = styles.styleNew;
    // The new style is already stored, as InsertTopLevel reads it to pick the band; HWND_TOP then
    // means the top of the new band. Children have no band.
    if (index == GWL_EXSTYLE && ((old ^ slot) & WS_EX_TOPMOST) && !window.Parent)
        InsertTopLevel(window.Handle, HWND_TOP);
    // The exclusive or leaves only changed bits: from 0x8 to 0x80008 it gives 0x80000, so the
    // layered step runs and the topmost one does not.
    if (index == GWL_EXSTYLE && ((old ^ slot) & WS_EX_LAYERED)) {
        if ((slot & WS_EX_LAYERED) == 0)
            ForgetLayeredAttributes(window.Handle);
        ApplyNativeOpacity(window.Handle);
    }
    // After the style is stored and before WM_STYLECHANGED, so that a handler that draws gets a
    // region worked out with the new style.
    BumpGeometryGeneration();
    styles.styleOld = old;
    SendToWindow(window, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&styles));
}
}  // namespace

// Returns the previous value; as 0 can be a real previous value, it does not by itself mean
// failure.
LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_WNDPROC:
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(window->Proc);
        window->Proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(window->Instance);
        window->Instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWL_HWNDPARENT:
        // For top-level windows this slot is the owner; children keep their parent.
        old = reinterpret_cast<LONG_PTR>(window->Parent ? window->Parent : window->Owner);
        if (!window->Parent)
            window->Owner = reinterpret_cast<HWND>(value);
        return old;
    case GWL_ID:
        old = window->Id;
        window->Id = value;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        // Saved before ChangeStyles sends its messages. The window pointer is not used afterwards,
        // since a handler may have destroyed the window.
        old = static_cast<LONG>(index == GWL_STYLE ? window->Style : window->ExStyle);
        ChangeStyles(*window, index, static_cast<DWORD>(value));
        return old;
    case GWL_USERDATA:
        old = window->UserData;
        window->UserData = value;
        return old;
    default:
        break;
    }
    if (ExtraIndexFits(*window, index, sizeof(LONG_PTR))) {
        std::memcpy(&old, window->Extra.data() + index, sizeof(old));
        std::memcpy(window->Extra.data() + index, &value, sizeof(value));
        return old;
    }
    // Only four bytes are left at this offset, so the value is cut to 32 bits and the neighbouring
    // bytes stay as they are.
    if (ExtraIndexFits(*window, index, sizeof(LONG))) {
        LONG previous = 0;
        const LONG next = static_cast<LONG>(value);
        std::memcpy(&previous, window->Extra.data() + index, sizeof(previous));
        std::memcpy(window->Extra.data() + index, &next, sizeof(next));
        return previous;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG SetWindowLong(HWND wnd, int index, LONG value)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return 0;
    // Writes exactly four bytes; the full-width path would overwrite the slot that follows.
    if (index >= 0) {
        if (!ExtraIndexFits(*window, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old = 0;
        std::memcpy(&old, window->Extra.data() + index, sizeof(old));
        std::memcpy(window->Extra.data() + index, &value, sizeof(value));
        return old;
    }
    // Styles are bit sets and are widened without a sign: 0x80000000 stays so instead of becoming
    // 0xFFFFFFFF80000000. Other slots keep the sign, so an id of -1 remains -1.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetWindowLongPtr(wnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(SetWindowLongPtr(wnd, index, value));
}

LONG SetWindowLongA(HWND wnd, int index, LONG value)
{
    return SetWindowLong(wnd, index, value);
}

// ---------------------------------------------------------------------------------------------
// Properties. Names compare without regard to ASCII case, as atoms do.

namespace
{
// Gives the end iterator when the name is absent. Adding or erasing a property invalidates the
// result.
std::vector<std::pair<AnsiString, HANDLE>>::iterator FindProperty(Window& window, const char* name)
{
    return std::find_if(window.Properties.begin(), window.Properties.end(),
                        [&](const auto& entry) { return SameClassName(entry.first, name); });
}
}  // namespace

BOOL SetProp(HWND wnd, const char* name, HANDLE data)
{
    Window* window = CheckWindowObject(wnd);
    if (!window)
        return FALSE;
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A name already present keeps its first spelling and only its data is replaced, so names stay
    // unique apart from case.
    auto it = FindProperty(*window, name);
    if (it != window->Properties.end())
        it->second = data;
    else
        window->Properties.emplace_back(name, data);
    return TRUE;
}

BOOL SetPropA(HWND wnd, const char* name, HANDLE data)
{
    return SetProp(wnd, name, data);
}

// Null means no window, no name, no such property, or a property stored with null data.
HANDLE GetProp(HWND wnd, const char* name)
{
    Window* window = FindWindowObject(wnd);
    if (!window || !name)
        return nullptr;
    auto it = FindProperty(*window, name);
    return it == window->Properties.end() ? nullptr : it->second;
}

HANDLE GetPropA(HWND wnd, const char* name)
{
    return GetProp(wnd, name);
}

// Hands back the stored handle without closing or freeing what it refers to; that is left to the
// caller.
HANDLE RemoveProp(HWND wnd, const char* name)
{
    Window* window = FindWindowObject(wnd);
    if (!window || !name)
        return nullptr;
    auto it = FindProperty(*window, name);
    if (it == window->Properties.end())
        return nullptr;
    HANDLE data = it->second;
    window->Properties.erase(it);
    return data;
}

HANDLE RemovePropA(HWND wnd, const char* name)
{
    return RemoveProp(wnd, name);
}

// ---------------------------------------------------------------------------------------------
// Text goes through the window's procedure, so that controls keeping their own text answer.

BOOL SetWindowText(HWND wnd, const char* text)
{
    if (!CheckWindowObject(wnd))
        return FALSE;
    // A null text is sent as an empty one, so procedures need not expect a null pointer.
    return SendMessage(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND wnd, const char* text)
{
    return SetWindowText(wnd, text);
}

int GetWindowText(HWND wnd, char* buffer, int maxCount)
{
    if (!CheckWindowObject(wnd))
        return 0;
    if (!buffer || maxCount <= 0)
        return 0;
    // Ended before the message goes out, so a procedure that ignores WM_GETTEXT leaves an empty
    // string. maxCount includes the terminator.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(wnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextA(HWND wnd, char* buffer, int maxCount)
{
    return GetWindowText(wnd, buffer, maxCount);
}

int GetWindowTextLength(HWND wnd)
{
    if (!CheckWindowObject(wnd))
        return 0;
    return static_cast<int>(SendMessage(wnd, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowTextLengthA(HWND wnd)
{
    return GetWindowTextLength(wnd);
}

// Asks for the length, then for the text; both answers come from the window's procedure and need
// not agree.
AnsiString GetWindowTextString(HWND wnd)
{
    const int length = GetWindowTextLength(wnd);
    if (length <= 0)
        return {};
    // One more than the length for the terminator: five characters need a buffer of six.
    std::string buffer(std::size_t(length) + 1, '\0');
    const int copied = GetWindowText(wnd, buffer.data(), length + 1);
    // The reported count is held between 0 and length, so a wrong answer cannot grow the string or
    // turn into a huge size; this also drops the terminator.
    buffer.resize(std::size_t(std::clamp(copied, 0, length)));
    return buffer;
}
