#pragma once

// Shared between the window manager's own files only; nothing outside platform/user includes it.

#include "platform/user/display_backend.h"
#include "platform/user/window_object.h"

#include <mutex>

namespace user_internal
{

// The window table. Windows are created and destroyed only on their own thread, under the table
// lock; other threads (PostMessage) read it under the same lock.
std::mutex& TableMutex();
void ResetWindowTable();
Window* AddWindowRecord(std::unique_ptr<Window> window);   // assigns the handle
void RemoveWindowRecord(HWND wnd);
std::vector<HWND>& MutableTopLevelWindows();
// Top-level windows in z-order with the topmost band first, so insertion keeps the band.
void InsertTopLevel(HWND wnd, HWND insertAfter);
void RemoveTopLevel(HWND wnd);
void DestroyAllWindows();

WindowClassRecord* FindClassRecord(const char* name);
void ResetClasses();

// Geometry changes bump a generation that cached visible regions compare against.
unsigned GeometryGeneration();
void BumpGeometryGeneration();
// Any change to a list of top-level windows or of a window's children (creation, destruction,
// z-order, re-parenting) bumps this one, which the order of the windows awaiting paint follows.
unsigned WindowOrderGeneration();
void BumpWindowOrder();

// The thread that started the window system: its queue is woken through the backend.
bool IsGuiThread();
DWORD GuiThreadId();
void SetGuiThread(DWORD threadId);

// Sending with the call-window-procedure hooks around the window's procedure.
LRESULT SendToWindow(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);

// The queue.
void ResetQueues();
void WakeQueueOf(DWORD threadId);
void ForgetWindowMessages(HWND wnd);
// Runs one message if any is ready (dispatched), answering false when none was.
bool DispatchOnePending();

// Timers and hooks.
void KillWindowTimers(HWND wnd);
void ResetTimers();
bool FindDueTimer(HWND filter, DWORD threadId, DWORD now, MSG& msg, bool remove);
bool NextTimerDue(DWORD threadId, DWORD& due);
int TimerCount();
int HookCount();
void ResetHooks();
// Runs the filters of one kind; answers the first filter's result (nonzero: swallow).
LRESULT CallHookChain(int idHook, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int idHook);

// Input: raw native input waits in the GUI thread's queue and is cooked into messages on demand.
void ResetInput();
bool CookNextInput(HWND filter, UINT filterMin, UINT filterMax, MSG& msg, bool remove);
bool HasPendingInput();
void OnWindowDestroying(Window& window);
void OnWindowHidden(Window& window);
BYTE CharacterOfKeyMessage(const MSG& msg);
void ActivateWindow(HWND wnd, WORD how);
void UpdateKeyStateForMessage(const MSG& msg);

// Painting.
void InvalidateWindowRegion(Window& window, const Region& area, bool erase, bool frame, bool children);
bool NeedsPaint(const Window& window);
// Puts a window on its thread's list of windows awaiting paint: whoever gives a window an update
// region, internal paint or a frame to paint calls it afterwards.
void QueueForPaint(Window& window);
// The first window of the thread's list, in the tree's order, that is shown and passes the filter.
bool FindPaintWindow(HWND filter, DWORD threadId, HWND& found);
void ResetPaintLists();
void ResizeSurface(Window& window);
// Presents the top-level window's surface within dirty, together with whatever waits for its
// next present (DeferPresents).
void PresentWindow(Window& top, const TRect& dirty);
// While one lives, window DCs released on this thread keep what they changed for their top-level
// window's next present: drawings outside a paint (a scroll bar following each change of its
// range, the frame drawn at the start of a paint) reach the screen with the paint, in one picture.
class DeferPresents
{
public:
    DeferPresents();
    ~DeferPresents();
    DeferPresents(const DeferPresents&) = delete;
    DeferPresents& operator=(const DeferPresents&) = delete;
};
// Presents what still waits; the queue calls it when it has nothing left to deliver, so that a
// drawing no paint followed is on the screen before the thread waits for input.
void PresentDeferred();
void ForgetWindowDCs(HWND wnd);
int OpenDCCount();
}  // namespace user_internal

void ResetPaintingState();

namespace user_internal
{
void MoveChildPixels(Window& window, const TRect& oldWindowRect, const Region& oldVisible);
void PaintNonClientDefault(Window& window, HRGN update);

// Non-client layout.
int DefaultHitTest(Window& window, const TPoint& screen);
// pressed: started by a press of the left button (not from the window menu), so it ends with it.
void RunMoveSizeLoop(Window& window, int hitCode, const TPoint& start, bool pressed);
void DrawClassicFrame(Window& window, HDC windowDC);
bool DefaultNonClient(Window& window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Geometry helpers.
TPoint ClientOriginOnScreen(const Window& window);
TPoint WindowOriginInTopLevel(const Window& window);
void SetWindowPosInternal(Window& window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Whether the window can be minimised: a top-level window needs a desktop that keeps its icon.
bool CanMinimize(const Window& window);
HWND HitTestWindow(const TPoint& screen, int& hitCode, bool sendHitTest);
void FillMinMaxInfo(Window& window, MINMAXINFO& info);

}  // namespace user_internal
