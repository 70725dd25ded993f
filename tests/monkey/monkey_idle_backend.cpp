#include "tests/monkey/monkey_idle_backend.h"

#include "platform/user/messages.h"
#include "platform/user/native_opacity.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// The longest single wait: the hook is asked again at least this often while nothing happens.
constexpr DWORD kWaitSliceMs = 20;

class IdleHookBackend : public DisplayBackend, public NativeOpacity
{
public:
    IdleHookBackend(std::unique_ptr<DisplayBackend> inner, std::function<bool()> idle)
        : FInner(std::move(inner)), FIdle(std::move(idle))
    {
    }

    const char* Name() const override { return FInner->Name(); }
    bool HasCapability(BackendCapability capability) const override { return FInner->HasCapability(capability); }
    TSize ScreenSize() const override { return FInner->ScreenSize(); }
    TRect WorkArea() const override { return FInner->WorkArea(); }
    TickSource* Clock() override { return FInner->Clock(); }
    void CreateNativeWindow(HWND wnd, const NativeWindowParams& params) override
    {
        FInner->CreateNativeWindow(wnd, params);
    }
    void DestroyNativeWindow(HWND wnd) override { FInner->DestroyNativeWindow(wnd); }
    void ShowNativeWindow(HWND wnd, bool visible, bool activate) override
    {
        FInner->ShowNativeWindow(wnd, visible, activate);
    }
    void SetNativeBounds(HWND wnd, const TRect& bounds) override { FInner->SetNativeBounds(wnd, bounds); }
    void RestackNativeWindow(HWND wnd, HWND below) override { FInner->RestackNativeWindow(wnd, below); }
    void SetNativeTitle(HWND wnd, const AnsiString& title) override { FInner->SetNativeTitle(wnd, title); }
    void SetNativeShape(HWND wnd, const Region* shape) override { FInner->SetNativeShape(wnd, shape); }
    void SetNativeFocus(HWND wnd) override { FInner->SetNativeFocus(wnd); }
    void SetNativePixelAlpha(HWND wnd, bool shown) override { FInner->SetNativePixelAlpha(wnd, shown); }
    void SetNativeOpacity(HWND wnd, BYTE alpha) override
    {
        if (auto* opacity = dynamic_cast<NativeOpacity*>(FInner.get()))
            opacity->SetNativeOpacity(wnd, alpha);
    }
    void Present(HWND wnd, const PixelView& pixels, const TRect& dirty) override
    {
        FInner->Present(wnd, pixels, dirty);
    }
    void WakeUp() override { FInner->WakeUp(); }
    void GrabPointer(HWND wnd) override { FInner->GrabPointer(wnd); }
    void UngrabPointer() override { FInner->UngrabPointer(); }
    void SetCursorShape(HCURSOR cursor) override { FInner->SetCursorShape(cursor); }
    void WarpPointer(const TPoint& screen) override { FInner->WarpPointer(screen); }

    void PumpNativeInput(DWORD timeoutMs) override
    {
        FInner->PumpNativeInput(0);
        if (timeoutMs == 0 || HasWork())
            return;
        if (FIdle())
            return;
        FInner->PumpNativeInput(std::min(timeoutMs, kWaitSliceMs));
    }

private:
    // What the server sent has become messages the loop will take before it waits again.
    static bool HasWork()
    {
        const DWORD work = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_TIMER;
        return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & work) != 0;
    }

    std::unique_ptr<DisplayBackend> FInner;
    std::function<bool()> FIdle;
};
} // namespace

std::unique_ptr<DisplayBackend> WrapWithIdleHook(std::unique_ptr<DisplayBackend> backend, std::function<bool()> idle)
{
    return std::make_unique<IdleHookBackend>(std::move(backend), std::move(idle));
}
