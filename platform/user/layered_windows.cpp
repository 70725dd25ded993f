/*
 * Keeps the layered attributes of each window in a table and turns them into what the display
 * shows. SetLayeredWindowAttributes records colour key, alpha and flags, then ApplyNativeOpacity
 * hands the backend first the window's shape and then its opacity. The colour key becomes a region
 * computed from the surface pixels, and ShowsWindowPixel answers the same question for a single
 * point. UpdateLayeredWindow does not touch the table: it copies pixels with their own alpha into
 * the window surface and presents them.
 */
#include "platform/user/layered_windows.h"

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"
#include "platform/rtl/sync.h"
#include "platform/user/display_backend.h"
#include "platform/user/native_opacity.h"
#include "platform/user/user_internal.h"
#include "platform/user/window_surface.h"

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
// Read and written only under gLayeredMutex; null as long as no window has been given attributes.
std::unordered_map<HWND, LayeredAttributes>* gLayered = nullptr;  // made on first use

// Copies the entry out, so callers work on it without holding the lock. On false the caller's
// structure is left as it was.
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

// The pixels of the surface that are not the key, row by row.
Region ColorKeyShape(const WindowSurface& surface, COLORREF key)
{
    const std::uint32_t cut = PixelFromColorRef(key) & 0x00FFFFFFu;
    std::vector<std::vector<std::pair<int, int>>> rows(std::size_t(surface.Height()));
    for (int y = 0; y < surface.Height(); ++y) {
        auto& spans = rows[std::size_t(y)];
        int start = -1;
        // Runs one step past the right edge, where shown is false, to close a span that reaches
        // it. In a row 4 wide with pixels 1 to 3 shown, the span opens at 1 and x = 4 closes it as
        // (1, 4), end exclusive. The width test comes first so that PixelAt is not asked for
        // column 4.
        for (int x = 0; x <= surface.Width(); ++x) {
            const bool shown = x < surface.Width() && (surface.PixelAt(x, y) & 0x00FFFFFFu) != cut;
            if (shown && start < 0)
                start = x;
            else if (!shown && start >= 0) {
                spans.emplace_back(start, x);
                start = -1;
            }
        }
    }
    return Region::FromRowSpans(0, rows);
}
} // namespace

std::optional<COLORREF> WindowColorKey(HWND wnd)
{
    const Window* window = FindWindowObject(wnd);
    LayeredAttributes attributes;
    if (window == nullptr || (window->ExStyle & WS_EX_LAYERED) == 0 || !FindAttributes(wnd, attributes) ||
        (attributes.Flags & LWA_COLORKEY) == 0)
        return std::nullopt;
    return attributes.Key & 0x00FFFFFFu;
}

bool ShowsWindowPixel(const Window& window, const TPoint& local)
{
    // The window's own shape cuts first; the colour key can only take further pixels away.
    if (window.Shape && !window.Shape->Contains(local))
        return false;
    if ((window.ExStyle & WS_EX_LAYERED) == 0 || !window.Surface)
        return true;
    const std::optional<COLORREF> key = WindowColorKey(window.Handle);
    return !key || (window.Surface->PixelAt(local.X, local.Y) & 0x00FFFFFFu) != (PixelFromColorRef(*key) & 0x00FFFFFFu);
}

void ApplyNativeShape(Window& window)
{
    DisplayBackend* backend = CurrentBackend();
    if (!window.HasNativeWindow || backend == nullptr || !backend->HasCapability(BackendCapability::WindowShapes))
        return;
    const std::optional<COLORREF> key = WindowColorKey(window.Handle);
    if (!key || !window.Surface) {
        // Without a key, or without pixels to compare, only the window's own shape counts, and
        // null is passed when it has none.
        backend->SetNativeShape(window.Handle, window.Shape ? &*window.Shape : nullptr);
        return;
    }
    // Computed from the pixels as they are now, so this function has to run again whenever the
    // drawing changes which pixels have the key colour.
    Region shape = ColorKeyShape(*window.Surface, *key);
    if (window.Shape)
        shape = Region::Combine(shape, *window.Shape, RGN_AND);
    backend->SetNativeShape(window.Handle, &shape);
}

void ApplyNativeOpacity(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (window == nullptr || !window->HasNativeWindow)
        return;
    // Done before the cast below, so a backend that supports shapes but not opacity still gets the
    // shape.
    ApplyNativeShape(*window);
    auto* backend = dynamic_cast<NativeOpacity*>(CurrentBackend());
    if (backend == nullptr)
        return;
    LayeredAttributes attributes;
    const bool translucent = (window->ExStyle & WS_EX_LAYERED) != 0 && FindAttributes(wnd, attributes) &&
                             (attributes.Flags & LWA_ALPHA) != 0;
    // 255 is sent when the style or LWA_ALPHA is gone, which undoes an opacity set earlier.
    backend->SetNativeOpacity(wnd, translucent ? attributes.Alpha : BYTE(255));
}

void ForgetLayeredAttributes(HWND wnd)
{
    Window* window = FindWindowObject(wnd);
    if (window != nullptr && window->HasPixelAlpha) {
        window->HasPixelAlpha = false;
        if (DisplayBackend* backend = CurrentBackend(); backend != nullptr && window->HasNativeWindow)
            backend->SetNativePixelAlpha(wnd, false);
    }
    // Reached even when the window object no longer exists, so its entry still leaves the table.
    std::lock_guard lock(gLayeredMutex);
    if (gLayered != nullptr)
        gLayered->erase(wnd);
}

BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, BYTE alpha, DWORD flags)
{
    if (CheckWindowObject(wnd) == nullptr)
        return FALSE;
    {
        // The inner block releases the lock before ApplyNativeOpacity, which takes the same mutex
        // again through FindAttributes. std::mutex is not recursive, so holding it across that
        // call would block the thread on itself.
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

BOOL UpdateLayeredWindow(HWND wnd, HDC /*screenDC*/, const TPoint* destination, const TSize* size, HDC source,
                         const TPoint* sourcePoint, COLORREF /*key*/, const BLENDFUNCTION* blend, DWORD flags)
{
    Window* window = CheckWindowObject(wnd);
    if (window == nullptr)
        return FALSE;
    // Only a layered top-level window taking a premultiplied source through its alpha.
    if ((window->ExStyle & WS_EX_LAYERED) == 0 || window->IsChildWindow() || (flags & ULW_ALPHA) == 0 ||
        blend == nullptr || (blend->AlphaFormat & AC_SRC_ALPHA) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (destination != nullptr || size != nullptr) {
        const TRect now = window->WindowRect;
        // A missing destination keeps the current corner and a missing size the current extent.
        const TPoint at = destination != nullptr ? *destination : TPoint{now.Left, now.Top};
        const TSize extent = size != nullptr ? *size : TSize{now.Width(), now.Height()};
        SetWindowPos(wnd, nullptr, at.X, at.Y, extent.cx, extent.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    DeviceContext* dc = FindDCOrFail(source);
    if (dc == nullptr || !window->Surface)
        return FALSE;
    const TPoint from = sourcePoint != nullptr ? *sourcePoint : TPoint{0, 0};
    {
        DrawScope scope(*dc);
        if (!scope.IsValid())
            return FALSE;
        const PixelView& pixels = scope.View();
        PixelView surface = window->Surface->View();
        // Covers the whole surface; points outside the source become 0, fully transparent. With a
        // source 12 wide and from.X = 10, columns 0 and 1 are copied and the rest are cleared.
        for (int y = 0; y < surface.Height; ++y)
            for (int x = 0; x < surface.Width; ++x)
                surface.At(x, y) = pixels.Contains(from.X + x, from.Y + y) ? pixels.At(from.X + x, from.Y + y) : 0u;
    }
    // ForgetLayeredAttributes clears this again and tells the backend.
    window->HasPixelAlpha = true;
    if (DisplayBackend* backend = CurrentBackend(); backend != nullptr && window->HasNativeWindow)
        backend->SetNativePixelAlpha(wnd, true);
    // Drops any pending paint, so an ordinary WM_PAINT does not follow and draw over the pixels
    // just copied.
    ValidateRect(wnd, nullptr);
    user_internal::PresentWindow(*window, {0, 0, window->Surface->Width(), window->Surface->Height()});
    return TRUE;
}
