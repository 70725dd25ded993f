// A window's constant alpha: recorded per window, shown through the backend only while the window
// is a layered top-level window.
#include "platform/user/layered_windows.h"

#include "platform/rtl/libraries.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/window_test_support.h"

namespace {

class LayeredWindows : public HeadlessWindowTest
{
protected:
    HWND TopLevel(DWORD exStyle)
    {
        return CreateWindowEx(exStyle, kRecorderClass, "Layered", WS_POPUP, 10, 10, 100, 60, nullptr, nullptr,
                              nullptr, nullptr);
    }
    void SetExStyle(HWND wnd, DWORD add, DWORD remove)
    {
        SetWindowLong(wnd, GWL_EXSTYLE, LONG((DWORD(GetWindowLong(wnd, GWL_EXSTYLE)) | add) & ~remove));
    }
};

TEST_F(LayeredWindows, TheAlphaShowsWhileTheWindowIsLayered)
{
    HWND wnd = TopLevel(0);
    ASSERT_NE(wnd, nullptr);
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

    SetExStyle(wnd, WS_EX_LAYERED, 0);
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 128);
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, 0, 40, LWA_ALPHA));
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 40);
    // A colour key alone leaves the window opaque.
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, RGB(255, 0, 255), 40, LWA_COLORKEY));
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 255);
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, 0, 200, LWA_ALPHA));

    // Taking the style away drops the attributes: the window is opaque again.
    SetExStyle(wnd, 0, WS_EX_LAYERED);
    EXPECT_EQ(HeadlessNativeOpacity(wnd), 255);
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
    SetParent(child, nullptr);
    EXPECT_EQ(HeadlessNativeOpacity(child), 90);
    DestroyWindow(child);
    DestroyWindow(parent);
}

TEST_F(LayeredWindows, AWindowThatDoesNotExistIsRefused)
{
    HWND wnd = TopLevel(WS_EX_LAYERED);
    DestroyWindow(wnd);
    SetLastError(0);
    EXPECT_FALSE(SetLayeredWindowAttributes(wnd, 0, 10, LWA_ALPHA));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(SetLayeredWindowAttributes(nullptr, 0, 10, LWA_ALPHA));
}

TEST_F(LayeredWindows, TheBindingTableOffersTheCall)
{
    RegisterAbsentLibraries();
    HMODULE user = LoadLibrary("User32.dll");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user, "SetLayeredWindowAttributes")),
              reinterpret_cast<void*>(&SetLayeredWindowAttributes));
    EXPECT_EQ(GetProcAddress(user, "UpdateLayeredWindow"), nullptr) << "per-pixel layering stays absent";
    FreeLibrary(user);
}

} // namespace
