#include "platform/user/user_internal.h"

#include <algorithm>
#include <span>
#include <unordered_map>

using namespace user_internal;

// The windows awaiting a paint, a list for each thread, so that the next WM_PAINT is found without
// walking the window tree. A window joins its thread's list when it first needs painting and
// leaves it when a search finds it painted, or gone. The list keeps the tree's order (parents
// before children, siblings top first): every window of the tree is numbered in that order again
// whenever a list of children or of top-level windows changed, and a list is sorted again when
// the numbering or its own contents moved. Windows that are hidden, under a hidden parent or have
// redraw off stay on the list and are passed over, as the walk passes over their branch.

namespace
{

struct PaintList
{
    std::vector<HWND> Windows;
    // Windows[0, Start) have left the list: a search that finds the painted windows at the front
    // moves this on instead of moving every window behind them, which made painting a form of
    // hundreds of windows square in their number.
    std::size_t Start = 0;
    unsigned SortedForPass = 0;  // the numbering pass the order holds for; 0 for none

    void DropLeft()
    {
        Windows.erase(Windows.begin(), Windows.begin() + std::ptrdiff_t(Start));
        Start = 0;
    }
};

std::mutex gPaintListsLock;
std::unique_ptr<std::unordered_map<DWORD, PaintList>> gPaintLists;
unsigned gNumberedForOrder = 0;  // WindowOrderGeneration() of the last numbering
unsigned gNumberingPass = 0;

void NumberBranch(const std::vector<HWND>& list, unsigned& next)
{
    for (HWND wnd : list) {
        Window* window = FindWindowObject(wnd);
        if (!window)
            continue;
        window->PaintOrder = next++;
        window->PaintOrderPass = gNumberingPass;
        NumberBranch(window->Children, next);
    }
}

void NumberTreeIfChanged()
{
    const unsigned order = WindowOrderGeneration();
    if (gNumberingPass != 0 && gNumberedForOrder == order)
        return;
    ++gNumberingPass;
    unsigned next = 0;
    NumberBranch(TopLevelWindows(), next);
    gNumberedForOrder = order;
}

bool IsNumbered(const Window& window)
{
    return window.PaintOrderPass == gNumberingPass;
}

// Windows the tree no longer reaches sort last; they come back with the next numbering.
unsigned SortKey(HWND wnd)
{
    const Window* window = FindWindowObject(wnd);
    return window && IsNumbered(*window) ? window->PaintOrder : ~0u;
}

void SortByTreeOrder(PaintList& list)
{
    list.DropLeft();
    std::vector<std::pair<unsigned, HWND>> keyed;
    keyed.reserve(list.Windows.size());
    for (HWND wnd : list.Windows)
        keyed.emplace_back(SortKey(wnd), wnd);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        list.Windows[i] = keyed[i].second;
    list.SortedForPass = gNumberingPass;
}

// The walk never enters a hidden branch or one with redraw off.
bool IsShownWithRedraw(const Window& window)
{
    for (const Window* w = &window; w; w = FindWindowObject(w->Parent))
        if (!(w->Style & WS_VISIBLE) || w->IsRedrawOff)
            return false;
    return true;
}

bool PassesFilter(HWND wnd, HWND filter)
{
    return !filter || wnd == filter || IsChild(filter, wnd);
}

}  // namespace

namespace user_internal
{

bool NeedsPaint(const Window& window)
{
    return !window.Update.IsEmpty() || window.HasInternalPaint || window.NeedsNonClientPaint;
}

void QueueForPaint(Window& window)
{
    if (window.IsPaintQueued || !NeedsPaint(window))
        return;
    std::lock_guard lock(gPaintListsLock);
    if (!gPaintLists)
        gPaintLists = std::make_unique<std::unordered_map<DWORD, PaintList>>();
    PaintList& list = (*gPaintLists)[window.ThreadId];
    list.DropLeft();
    window.IsPaintQueued = true;
    // While the order holds, a window the numbering reached goes straight to its place.
    const bool ordered = list.SortedForPass == gNumberingPass && gNumberedForOrder == WindowOrderGeneration();
    if (ordered && IsNumbered(window)) {
        const auto place = std::upper_bound(list.Windows.begin(), list.Windows.end(), window.PaintOrder,
                                            [](unsigned order, HWND wnd) { return order < SortKey(wnd); });
        list.Windows.insert(place, window.Handle);
        return;
    }
    list.Windows.push_back(window.Handle);
    list.SortedForPass = 0;
}

bool FindPaintWindow(HWND filter, DWORD threadId, HWND& found)
{
    std::lock_guard lock(gPaintListsLock);
    if (!gPaintLists)
        return false;
    auto it = gPaintLists->find(threadId);
    if (it == gPaintLists->end() || it->second.Start == it->second.Windows.size())
        return false;
    PaintList& list = it->second;
    NumberTreeIfChanged();
    if (list.SortedForPass != gNumberingPass)
        SortByTreeOrder(list);
    // Windows painted or destroyed since they joined leave the list on the way.
    std::vector<HWND>& windows = list.Windows;
    std::size_t kept = list.Start;
    bool isFound = false;
    std::size_t next = list.Start;
    for (; next < windows.size() && !isFound; ++next) {
        const HWND wnd = windows[next];
        Window* window = FindWindowObject(wnd);
        if (!window || !NeedsPaint(*window)) {
            if (window)
                window->IsPaintQueued = false;
            // Leaving from the front of the list moves nothing.
            if (kept == list.Start)
                kept = list.Start = next + 1;
            continue;
        }
        windows[kept++] = wnd;
        if (window->ThreadId == threadId && IsNumbered(*window) && IsShownWithRedraw(*window) &&
            PassesFilter(wnd, filter)) {
            found = wnd;
            isFound = true;
        }
    }
    windows.erase(windows.begin() + std::ptrdiff_t(kept), windows.begin() + std::ptrdiff_t(next));
    if (list.Start == windows.size())
        list.DropLeft();
    return isFound;
}

void ResetPaintLists()
{
    std::lock_guard lock(gPaintListsLock);
    if (gPaintLists)
        for (auto& [thread, list] : *gPaintLists)
            for (HWND wnd : std::span(list.Windows).subspan(list.Start))
                if (Window* window = FindWindowObject(wnd))
                    window->IsPaintQueued = false;
    gPaintLists.reset();
    gNumberedForOrder = 0;
}

}  // namespace user_internal
