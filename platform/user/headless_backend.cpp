/*
 * Stands in for a screen with one record per window, kept in a map. The window calls write bounds,
 * title, visibility, opacity and a log of presents into the record. The functions at the end read
 * them back through CurrentHeadless, and answer a neutral default when another backend, or none,
 * is current. Waiting is where threads meet: PumpNativeInput sleeps until WakeUp sets a flag, and
 * the mutex guards that flag alone.
 */
#include "platform/user/display_backend.h"

#include "platform/rtl/sync.h"
#include "platform/rtl/verify.h"
#include "platform/user/layered_windows.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_api.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

// The display for tests: nothing native exists, time is virtual, and the only input is what
// tests send through the input door. It keeps what a real display would know about each window,
// so tests can see what was presented.

namespace
{

// A wait that only another thread could end gives up after this much real time: a test that
// waits on input nobody sends fails loudly instead of hanging.
constexpr auto kStallLimit = std::chrono::seconds(60);

struct NativeWindow
{
    TRect Bounds{};
    bool IsVisible = false;
    AnsiString Title;
    int PresentCount = 0;
    // The bounding rectangle of what was presented since the record was made or the log last
    // reset.
    TRect Dirty{};
    BYTE Opacity = 255;
};

class HeadlessBackend : public DisplayBackend, public NativeOpacity
{
public:
    explicit HeadlessBackend(const HeadlessConfig& config) : FConfig(config)
    {
        // A clock from the config is borrowed and must outlive the backend; otherwise the backend
        // makes its own, starting at 0.
        if (FConfig.Clock) {
            FClock = FConfig.Clock;
        } else {
            FOwnClock = std::make_unique<VirtualClock>(0);
            FClock = FOwnClock.get();
        }
    }

    const char* Name() const override { return "headless"; }

    bool HasCapability(BackendCapability capability) const override
    {
        return capability == BackendCapability::VirtualTime || capability == BackendCapability::PointerGrab ||
               (capability == BackendCapability::TranslucentWindows && FConfig.Composited) ||
               (capability == BackendCapability::MinimizedWindows && FConfig.WindowManager);
    }

    TSize ScreenSize() const override { return {FConfig.ScreenWidth, FConfig.ScreenHeight}; }

    TRect WorkArea() const override
    {
        // A strip of 40 on a 1080-pixel-high screen leaves a bottom of 1040. A negative strip
        // counts as 0, so the area does not grow past the screen.
        return {0, 0, FConfig.ScreenWidth, FConfig.ScreenHeight - std::max(0, FConfig.WorkAreaBottomStrip)};
    }

    TickSource* Clock() override { return FClock; }
    VirtualClock* Virtual() { return FClock; }

    void CreateNativeWindow(HWND wnd, const NativeWindowParams& params) override
    {
        // A handle that already has a record keeps its visibility, opacity and present log; only
        // bounds and title are replaced.
        NativeWindow& window = FWindows[wnd];
        window.Bounds = params.Bounds;
        window.Title = params.Title;
    }

    void DestroyNativeWindow(HWND wnd) override { FWindows.erase(wnd); }

    // The setters index the map, so a handle without a record gets a default one first. The
    // getters use find and add nothing.
    void ShowNativeWindow(HWND wnd, bool visible, bool /*activate*/) override { FWindows[wnd].IsVisible = visible; }

    void SetNativeBounds(HWND wnd, const TRect& bounds) override { FWindows[wnd].Bounds = bounds; }

    void RestackNativeWindow(HWND /*wnd*/, HWND /*below*/) override {}

    void SetNativeTitle(HWND wnd, const AnsiString& title) override { FWindows[wnd].Title = title; }

    void SetNativeOpacity(HWND wnd, BYTE alpha) override { FWindows[wnd].Opacity = alpha; }

    int Opacity(HWND wnd) const
    {
        auto it = FWindows.find(wnd);
        return it == FWindows.end() ? 255 : it->second.Opacity;
    }

    void Present(HWND wnd, const PixelView& /*pixels*/, const TRect& dirty) override
    {
        NativeWindow& window = FWindows[wnd];
        ++window.PresentCount;
        // Presents of {0, 0, 10, 10} and then {20, 5, 30, 15} leave {0, 0, 30, 15}, which also
        // covers the gap between them.
        if (IsRectEmpty(window.Dirty))
            window.Dirty = dirty;
        else
            UnionRect(window.Dirty, window.Dirty, dirty);
    }

    void PumpNativeInput(DWORD timeoutMs) override
    {
        if (timeoutMs == 0)
            return;
        // The handler runs for bounded and unbounded waits alike, on the waiting thread and before
        // the lock is taken, so it may call WakeUp itself. Answering true ends the wait.
        if (FIdle && (*FIdle)())
            return;
        // Virtual time does not pass while waiting: a bounded wait ends at once.
        if (timeoutMs != INFINITE)
            return;
        std::unique_lock lock(FWakeMutex);
        // Testing the flag ignores spurious wake-ups and catches a WakeUp that came before the
        // wait began.
        const bool woken = FWake.wait_for(lock, kStallLimit, [&] { return FIsWoken; });
        Verify(woken);  // a message loop waits for input that nothing will send
        // Several WakeUp calls before this point count as one. The early returns above leave the
        // flag set, so such a wake ends the next unbounded wait at once.
        FIsWoken = false;
    }

    void WakeUp() override
    {
        {
            // Setting the flag under the mutex keeps it from falling between the waiter's test and
            // its sleep, where the notification would be lost.
            std::lock_guard lock(FWakeMutex);
            FIsWoken = true;
        }
        FWake.notify_all();
    }

    void GrabPointer(HWND wnd) override { FGrab = wnd; }
    void UngrabPointer() override { FGrab = nullptr; }
    void SetCursorShape(HCURSOR cursor) override { FCursor = cursor; }
    void WarpPointer(const TPoint& /*screen*/) override {}

    void SetIdleHandler(std::function<bool()> handler)
    {
        // An empty function removes the handler, so PumpNativeInput can test the pointer alone.
        if (handler)
            FIdle = std::make_unique<std::function<bool()>>(std::move(handler));
        else
            FIdle.reset();
    }

    AnsiString Title(HWND wnd) const
    {
        auto it = FWindows.find(wnd);
        return it == FWindows.end() ? AnsiString() : it->second.Title;
    }

    int PresentCount(HWND wnd) const
    {
        auto it = FWindows.find(wnd);
        return it == FWindows.end() ? 0 : it->second.PresentCount;
    }

    TRect PresentedArea(HWND wnd) const
    {
        auto it = FWindows.find(wnd);
        return it == FWindows.end() ? TRect{} : it->second.Dirty;
    }

    void ResetPresentLog()
    {
        // The records stay, with their titles, bounds and opacity; only the counts and areas start
        // afresh.
        for (auto& [wnd, window] : FWindows) {
            window.PresentCount = 0;
            window.Dirty = {};
        }
    }

private:
    HeadlessConfig FConfig;
    std::unique_ptr<VirtualClock> FOwnClock;
    VirtualClock* FClock = nullptr;  // FOwnClock, or the test's clock (not owned)
    std::map<HWND, NativeWindow> FWindows;
    std::unique_ptr<std::function<bool()>> FIdle;
    std::mutex FWakeMutex;
    std::condition_variable FWake;
    bool FIsWoken = false;
    HWND FGrab = nullptr;
    HCURSOR FCursor = nullptr;
};

HeadlessBackend* CurrentHeadless()
{
    // The cast gives null for a backend of another type and for no backend, and each caller checks
    // for that.
    return dynamic_cast<HeadlessBackend*>(CurrentBackend());
}

}  // namespace

std::unique_ptr<DisplayBackend> CreateHeadlessBackend(const HeadlessConfig& config)
{
    return std::make_unique<HeadlessBackend>(config);
}

VirtualClock* HeadlessClock()
{
    HeadlessBackend* backend = CurrentHeadless();
    return backend ? backend->Virtual() : nullptr;
}

void SetHeadlessIdleHandler(std::function<bool()> handler)
{
    if (HeadlessBackend* backend = CurrentHeadless())
        backend->SetIdleHandler(std::move(handler));
}

int HeadlessPresentCount(HWND wnd)
{
    HeadlessBackend* backend = CurrentHeadless();
    return backend ? backend->PresentCount(wnd) : 0;
}

TRect HeadlessPresentedArea(HWND wnd)
{
    HeadlessBackend* backend = CurrentHeadless();
    return backend ? backend->PresentedArea(wnd) : TRect{};
}

AnsiString HeadlessNativeTitle(HWND wnd)
{
    HeadlessBackend* backend = CurrentHeadless();
    return backend ? backend->Title(wnd) : AnsiString();
}

int HeadlessNativeOpacity(HWND wnd)
{
    HeadlessBackend* backend = CurrentHeadless();
    // 255, fully opaque, is also the answer for a window without a record.
    return backend ? backend->Opacity(wnd) : 255;
}

void ResetHeadlessPresentLog()
{
    if (HeadlessBackend* backend = CurrentHeadless())
        backend->ResetPresentLog();
}
