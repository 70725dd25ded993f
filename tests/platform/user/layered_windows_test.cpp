// A window's constant alpha and colour key: recorded per window, shown only while the window is a
// layered top-level window.
#include "platform/user/layered_windows.h"

#include "platform/gdi/top_down_dib.h"
#include "platform/rtl/libraries.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/window_test_support.h"

namespace {

// Adds two helpers to the headless fixture: one makes a pop-up without a parent, the other edits
// extended style bits, which is how these tests move a window into and out of the layered state.
class LayeredWindows : public HeadlessWindowTest
{
protected:
    // Made without WS_VISIBLE, so a test that reads the screen must show the window first. It
    // covers x 10 to 109 and y 10 to 69 on the screen.
    HWND TopLevel(DWORD exStyle)
    {
        return CreateWindowEx(exStyle, kRecorderClass, "Layered", WS_POPUP, 10, 10, 100, 60, nullptr, nullptr,
                              nullptr, nullptr);
    }
    // Reads the style and writes it back, so the other bits survive. The removal is applied last:
    // a bit named in both arguments ends up cleared.
    void SetExStyle(HWND wnd, DWORD add, DWORD remove)
    {
        SetWindowLong(wnd, GWL_EXSTYLE, LONG((DWORD(GetWindowLong(wnd, GWL_EXSTYLE)) | add) & ~remove));
    }
};

TEST_F(LayeredWindows, TheAlphaShowsWhileTheWindowIsLayered)
{
    HWND wnd = TopLevel(0);
    ASSERT_NE(wnd, nullptr);
    // Start values that differ from those expected below, so the later checks pass only if the
    // getter really writes key, alpha and flags.
    COLORREF key = 1;
    BYTE alpha = 1;
    DWORD flags = 1;
    EXPECT_FALSE(GetLayeredWindowAttributes(wnd, &key, &alpha, &flags)) << "nothing set yet";

    // Recorded at once; not shown while the window lacks the layered style.
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, RGB(1, 2, 3), 128, LWA_ALPHA | LWA_COLORKEY));
    ASSERT_TRUE(GetLayeredWindowAttributes(wnd, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(1, 2, 3));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, LWA_ALPHA | LWA_COLORKEY);
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 255);

    // Adding the style is enough to bring the recorded 128 into effect; the attributes aren't set
    // a second time.
    SetExStyle(wnd, WS_EX_LAYERED, 0);
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 128);
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, 0, 40, LWA_ALPHA));
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 40);
    // A colour key alone leaves the window opaque.
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, RGB(255, 0, 255), 40, LWA_COLORKEY));
    // The call passed an alpha of 40 but not LWA_ALPHA, so the 40 must not be used.
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 255);
    // Puts a visible alpha back, so that the 255 expected next can't be left over from the colour
    // key step.
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, 0, 200, LWA_ALPHA));

    // Taking the style away drops the attributes: the window is opaque again.
    SetExStyle(wnd, 0, WS_EX_LAYERED);
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 255);
    // The record itself is gone, not just hidden. That differs from the start of the test, where
    // attributes set on a window without the style could still be read back.
    EXPECT_FALSE(GetLayeredWindowAttributes(wnd, nullptr, &alpha, nullptr));
    DestroyWindow(wnd);
}

TEST_F(LayeredWindows, AChildKeepsItsAlphaUntilItBecomesTopLevel)
{
    HWND parent = TopLevel(0);
    HWND child = CreateWindowEx(WS_EX_LAYERED, kRecorderClass, "Child", WS_CHILD, 0, 0, 20, 20, parent, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(child, 0, 90, LWA_ALPHA));
    EXPECT_EQ(HeadlessNativeOpacity(child), 255) << "a child has no native window";
    // A null parent turns the child into a top-level window, and the 90 recorded earlier must take
    // effect without being set again.
    SetParent(child, nullptr);
    EXPECT_EQ(HeadlessNativeOpacity(child), 90);
    // Destroying the former parent no longer takes this window along, so both are destroyed by
    // hand.
    DestroyWindow(child);
    DestroyWindow(parent);
}

// Fills a window's client rectangle with one colour through a window DC.
void LayeredFillWindow(HWND wnd, const TRect& rect, COLORREF color)
{
    HDC dc = GetDC(wnd);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    // The brush was handed to FillRect and never selected into the DC, so it can be deleted while
    // the DC is still held.
    DeleteObject(brush);
    ReleaseDC(wnd, dc);
}

TEST_F(LayeredWindows, AColourKeyCutsHolesThatShowAndHitWhatLiesBeneath)
{
    constexpr COLORREF kKey = RGB(255, 0, 255);
    constexpr COLORREF kPainted = RGB(0, 0, 200);
    constexpr COLORREF kBeneath = RGB(0, 160, 0);
    HWND below = CreateWindowEx(0, kRecorderClass, "Below", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    HWND wnd = TopLevel(WS_EX_LAYERED);  // 10, 10, 100 x 60
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    LayeredFillWindow(below, {0, 0, 200, 100}, kBeneath);
    // The left 50 columns get the key colour and the right 50 a different one, so one window
    // offers both a possible hole and a part that must stay solid.
    LayeredFillWindow(wnd, {0, 0, 50, 60}, kKey);
    LayeredFillWindow(wnd, {50, 0, 100, 60}, kPainted);
    // Screen points. With the window at 10, 10, the hole is client point 20, 30 in the keyed half,
    // and the solid point is 70, 30 in the painted half.
    const TPoint hole{30, 40};
    const TPoint solid{80, 40};

    struct Case
    {
        const char* State;
        DWORD Flags;       // the layered attributes, 0 for none
        bool IsLayered;    // the window keeps WS_EX_LAYERED
        COLORREF AtHole;   // what the screen shows at the keyed pixels
    };
    // The constant alpha is expected to leave the pixels read back unblended: "alpha only" still
    // shows kKey exactly. Of these attributes just the key changes what is read, and just while
    // the style is there.
    const Case cases[] = {
        {"no attributes", 0, true, kKey},
        {"alpha only", LWA_ALPHA, true, kKey},
        {"colour key", LWA_COLORKEY, true, kBeneath},
        {"key and alpha", LWA_COLORKEY | LWA_ALPHA, true, kBeneath},
        {"layered style taken away", LWA_COLORKEY, false, kKey},
    };
    for (const Case& c : cases) {
        SetExStyle(wnd, WS_EX_LAYERED, 0);
        if (c.Flags != 0) {
            ASSERT_TRUE(SetLayeredWindowAttributes(wnd, kKey, 200, c.Flags));
        }
        // The style goes after the attributes were set, so this round checks that a key already in
        // force stops cutting.
        if (!c.IsLayered)
            SetExStyle(wnd, 0, WS_EX_LAYERED);
        EXPECT_EQ(test_driver::ReadPixel(hole), c.AtHole) << c.State;
        // Hit testing has to agree with the picture: where the lower window shows through, it also
        // receives the point.
        EXPECT_EQ(WindowFromPoint(hole), c.AtHole == kBeneath ? below : wnd) << c.State;
        EXPECT_EQ(test_driver::ReadPixel(solid), kPainted) << c.State;
        EXPECT_EQ(WindowFromPoint(solid), wnd) << c.State;
        // The flags alone would also match the last row, whose window is no longer layered, hence
        // the second condition.
        if (c.Flags == LWA_COLORKEY && c.IsLayered) {
            EXPECT_TRUE(test_driver::Screenshot("layered_colour_key.png"));
        }
        // Dropping the style drops the attributes with it, so the next round inherits no key or
        // alpha from this one.
        SetExStyle(wnd, 0, WS_EX_LAYERED);
    }
    DestroyWindow(wnd);
    DestroyWindow(below);
}

// A memory DC holding a w x h 32-bit image of one premultiplied pixel value.
HDC LayeredPremultipliedSource(int w, int h, std::uint32_t pixel)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib32(w, h, &bits);
    // Rows of 32-bit pixels need no padding, so the image is one unbroken run of w * h values.
    std::fill_n(static_cast<std::uint32_t*>(bits), std::size_t(w) * std::size_t(h), pixel);
    HDC dc = CreateCompatibleDC(nullptr);
    // The bitmap stays selected and the caller gets just the DC, so both must be released through
    // LayeredFreeSource.
    SelectObject(dc, bitmap);
    return dc;
}

// The order matters: the bitmap can be asked for only while the DC exists, and it can be deleted
// only once no DC has it selected.
void LayeredFreeSource(HDC dc)
{
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST_F(LayeredWindows, APerPixelImageShowsThroughItsAlpha)
{
    constexpr COLORREF kBeneath = RGB(0, 200, 100);
    HWND below = CreateWindowEx(0, kRecorderClass, "Below", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, nullptr, nullptr);
    LayeredFillWindow(below, {0, 0, 200, 100}, kBeneath);
    HWND wnd = TopLevel(WS_EX_LAYERED);  // 10, 10, 100 x 60
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    // Half-transparent black: premultiplied, the colour channels are 0.
    HDC source = LayeredPremultipliedSource(100, 60, 0x80000000u);
    const TSize size{100, 60};
    const TPoint origin{0, 0};
    BLENDFUNCTION blend;
    blend.AlphaFormat = AC_SRC_ALPHA;
    // The null position leaves the window at 10, 10, which the two pixel checks below rely on.
    ASSERT_TRUE(UpdateLayeredWindow(wnd, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA));
    // An alpha of 0x80 is 128, so 255 - 128 = 127 parts of what lies beneath remain: green 200 *
    // 127 / 255 = 99 and blue 100 * 127 / 255 = 49.
    EXPECT_EQ(test_driver::ReadPixel({50, 40}), RGB(0, 200 * 127 / 255, 100 * 127 / 255));
    EXPECT_EQ(test_driver::ReadPixel({150, 40}), kBeneath) << "outside the layered window";

    // Refused: an image without its alpha, and a window that is not layered.
    blend.AlphaFormat = 0;
    EXPECT_FALSE(UpdateLayeredWindow(wnd, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA));
    blend.AlphaFormat = AC_SRC_ALPHA;
    SetExStyle(wnd, 0, WS_EX_LAYERED);
    // The same arguments succeeded above, so the missing style is the reason for the refusal.
    EXPECT_FALSE(UpdateLayeredWindow(wnd, nullptr, nullptr, &size, source, &origin, 0, &blend, ULW_ALPHA));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Without the layered style the window is opaque again: its pixels cover what lies beneath.
    EXPECT_NE(test_driver::ReadPixel({50, 40}), RGB(0, 200 * 127 / 255, 100 * 127 / 255));
    LayeredFreeSource(source);
    DestroyWindow(wnd);
    DestroyWindow(below);
}

TEST_F(LayeredWindows, AWindowThatDoesNotExistIsRefused)
{
    HWND wnd = TopLevel(WS_EX_LAYERED);
    DestroyWindow(wnd);
    // Clears the error left by earlier calls, so the code read below must come from the refused
    // call.
    SetLastError(0);
    EXPECT_FALSE(SetLayeredWindowAttributes(wnd, 0, 10, LWA_ALPHA));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(SetLayeredWindowAttributes(nullptr, 0, 10, LWA_ALPHA));
}

TEST_F(LayeredWindows, TheBindingTableOffersTheCall)
{
    // The library has to be registered before LoadLibrary can find it by name.
    RegisterAbsentLibraries();
    HMODULE user = LoadLibrary("User32.dll");
    ASSERT_NE(user, nullptr);
    // The lookup must yield the very function the program links to; both sides are cast to void*
    // because their pointer types differ.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user, "SetLayeredWindowAttributes")),
              reinterpret_cast<void*>(&SetLayeredWindowAttributes));
    EXPECT_EQ(GetProcAddress(user, "UpdateLayeredWindow"), nullptr) << "no compositor shows per-pixel layering";
    FreeLibrary(user);
}

} // namespace

// Per-pixel layering is bound only where a compositor shows it.
TEST(LayeredWindowBinding, ThePerPixelCallIsBoundOnlyOnACompositedScreen)
{
    // Starts and stops the window system itself in both rounds, since the two rounds need
    // different screens.
    for (const bool composited : {false, true}) {
        HeadlessConfig config;
        config.Composited = composited;
        ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
        // Registered again in both rounds, after the backend is in place, because the expected
        // binding depends on that backend.
        RegisterAbsentLibraries();
        HMODULE user = LoadLibrary("User32.dll");
        const void* bound = reinterpret_cast<void*>(GetProcAddress(user, "UpdateLayeredWindow"));
        EXPECT_EQ(bound, composited ? reinterpret_cast<void*>(&UpdateLayeredWindow) : nullptr)
            << "composited " << composited;
        FreeLibrary(user);
        // Shuts this round's system down so the next one can start with the other configuration.
        FinalizeWindowSystem();
    }
}
