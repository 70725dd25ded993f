/*
 * Lets a test stand between the program and a display backend by overriding single calls, while
 * the rest reach the wrapped backend with their arguments and results unchanged. The wrapper owns
 * that backend for its whole life. Window opacity is a separate interface that the wrapped backend
 * may lack, so it is looked up at each call.
 */
#pragma once

#include "platform/user/display_backend.h"
#include "platform/user/native_opacity.h"

#include <memory>
#include <utility>

// A display backend that hands every call to the backend it wraps: test wrappers derive from it
// and override only what they watch or change (the program's waits, its windows' titles).
class ForwardingBackend : public DisplayBackend, public NativeOpacity
{
public:
    // Takes ownership; inner must not be null, since the forwarding methods dereference it
    // unchecked.
    explicit ForwardingBackend(std::unique_ptr<DisplayBackend> inner) : FInner(std::move(inner)) {}

    const char* Name() const override { return FInner->Name(); }
    bool HasCapability(BackendCapability capability) const override { return FInner->HasCapability(capability); }
    TSize ScreenSize() const override { return FInner->ScreenSize(); }
    TRect WorkArea() const override { return FInner->WorkArea(); }
    // Hands out the wrapped backend's own clock, so both run on the same time.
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
    // A cast of the wrapper to NativeOpacity succeeds whatever it wraps, so that cast says nothing
    // about the inner backend. When the inner one does not implement the interface, the alpha is
    // dropped silently.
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
    void PumpNativeInput(DWORD timeoutMs) override { FInner->PumpNativeInput(timeoutMs); }

protected:
    // For derived classes that need the wrapped backend directly; the reference is good only as
    // long as the wrapper lives.
    DisplayBackend& Inner() { return *FInner; }

private:
    std::unique_ptr<DisplayBackend> FInner;
};
