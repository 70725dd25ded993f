#include "platform/user/layered_windows.h"

#include "platform/rtl/sync.h"
#include "platform/user/native_opacity.h"
#include "platform/user/user_internal.h"

#include <mutex>
#include <unordered_map>

namespace
{
struct LayeredAttributes
{
    COLORREF Key = 0;
    BYTE Alpha = 255;
    DWORD Flags = 0;
};

std::mutex gLayeredMutex;
std::unordered_map<HWND, LayeredAttributes>* gLayered = nullptr;  // made on first use

bool FindAttributes(HWND wnd, LayeredAttributes& attributes)
{
    std::lock_guard lock(gLayeredMutex);
    if (gLayered == nullptr)
        return false;
    const auto it = gLayered->find(wnd);
    if (it == gLayered->end())
        return false;
    attributes = it->second;
    return true;
}
} // namespace

void ApplyNativeOpacity(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr || !window->HasNativeWindow)
        return;
    auto* backend = dynamic_cast<NativeOpacity*>(CurrentBackend());
    if (backend == nullptr)
        return;
    LayeredAttributes attributes;
    const bool translucent = (window->ExStyle & WS_EX_LAYERED) != 0 && FindAttributes(wnd, attributes) &&
                             (attributes.Flags & LWA_ALPHA) != 0;
    backend->SetNativeOpacity(wnd, translucent ? attributes.Alpha : BYTE(255));
}

void ForgetLayeredAttributes(HWND wnd)
{
    std::lock_guard lock(gLayeredMutex);
    if (gLayered != nullptr)
        gLayered->erase(wnd);
}

BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags)
{
    if (CheckWindowObject(wnd) == nullptr)
        return FALSE;
    {
        std::lock_guard lock(gLayeredMutex);
        if (gLayered == nullptr)
            gLayered = new std::unordered_map<HWND, LayeredAttributes>();
        (*gLayered)[wnd] = {key, alpha, flags};
    }
    ApplyNativeOpacity(wnd);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND wnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    if (CheckWindowObject(wnd) == nullptr)
        return FALSE;
    LayeredAttributes attributes;
    if (!FindAttributes(wnd, attributes)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (key != nullptr)
        *key = attributes.Key;
    if (alpha != nullptr)
        *alpha = attributes.Alpha;
    if (flags != nullptr)
        *flags = attributes.Flags;
    return TRUE;
}
