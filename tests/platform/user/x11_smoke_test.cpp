// The X11 backend against a real X server: a window with two children takes Russian text typed on
// a us+ru keyboard, a click and a wheel notch, and the screen shows what the window's surface
// holds; text crosses the desktop's clipboard both ways; popups, regions, moves, the close button
// and focus changes made by the desktop reach the window manager. It needs a display of its own,
// so it runs only under tests/smoke/x11_smoke.sh (which starts a virtual one and sets X11_SMOKE);
// elsewhere it is skipped. The keyboard, pointer and screenshot come from a second connection, as
// another program would see them.
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/png_dump.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_backend.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/messages.h"
#include "platform/user/test_driver.h"
#include "platform/user/timers.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/layered_windows.h"
#include "platform/user/window_styles.h"
#include "platform/user/x11_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros must not reach the headers above.
#include "tests/support/x11_outside.h"

namespace {

const AnsiString kTyped = "Привет"_cp;
constexpr COLORREF kEditEmpty = RGB(255, 255, 255);
constexpr COLORREF kEditDone = RGB(0, 160, 0);
constexpr COLORREF kButtonIdle = RGB(128, 128, 128);
constexpr COLORREF kButtonClicked = RGB(0, 0, 200);

struct SmokeState
{
    AnsiString Text;
    std::vector<WORD> KeysDown;
    int WheelTotal = 0;
    int Clicks = 0;
};
SmokeState gSmoke;

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

LRESULT EditProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        gSmoke.KeysDown.push_back(WORD(wParam));
        return 0;
    case WM_CHAR:
        if (wParam >= 32)
            gSmoke.Text += char(wParam);
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_MOUSEWHEEL:
        gSmoke.WheelTotal += GET_WHEEL_DELTA_WPARAM(wParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(wnd, &paint);
        RECT client;
        GetClientRect(wnd, &client);
        Fill(dc, client, gSmoke.Text == kTyped ? kEditDone : kEditEmpty);
        EndPaint(wnd, &paint);
        return 0;
    }
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}

LRESULT ButtonProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        SetCapture(wnd);
        return 0;
    case WM_LBUTTONUP:
        ++gSmoke.Clicks;
        ReleaseCapture();
        InvalidateRect(wnd, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(wnd, &paint);
        RECT client;
        GetClientRect(wnd, &client);
        Fill(dc, client, gSmoke.Clicks > 0 ? kButtonClicked : kButtonIdle);
        EndPaint(wnd, &paint);
        return 0;
    }
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}

bool IsShown(Display* display, XWindow window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Runs messages and waits for the server, a bounded number of rounds, until the condition holds.
bool PumpUntil(const std::function<bool()>& condition)
{
    constexpr int kRounds = 400;
    for (int round = 0; round < kRounds; ++round) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (condition())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
    return condition();
}

// The other side: a second client acting as the keyboard, the mouse and the screenshot tool.
class Outside : public X11Outside
{
public:
    ~Outside()
    {
        if (FDisplay && FHelper)
            XDestroyWindow(FDisplay, FHelper);
    }

    // Tries to grab the pointer as another program would, and lets it go again at once.
    int TryGrabPointer()
    {
        const int result = XGrabPointer(FDisplay, DefaultRootWindow(FDisplay), 0, ButtonPressMask,
                                        GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
        if (result == GrabSuccess)
            XUngrabPointer(FDisplay, CurrentTime);
        XSync(FDisplay, 0);
        return result;
    }

    // The whole screen written as a PNG through a 32-bit bitmap.
    bool Screenshot(const std::string& path)
    {
        XScreen* screen = DefaultScreenOfDisplay(FDisplay);
        const int width = WidthOfScreen(screen);
        const int height = HeightOfScreen(screen);
        XImage* image = XGetImage(FDisplay, DefaultRootWindow(FDisplay), 0, 0, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    0xFF000000u | std::uint32_t(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
        const bool saved = bitmap && SaveSurfaceAsPng(bitmap, path);
        if (bitmap)
            DeleteObject(bitmap);
        return saved;
    }

    // Asks the owner of CLIPBOARD for its data as a target (UTF-8 text unless named), pumping the
    // window system while the answer is due.
    std::optional<std::string> ReadClipboard(const char* target = "UTF8_STRING")
    {
        const XWindow helper = Helper();
        XConvertSelection(FDisplay, Intern("CLIPBOARD"), Intern(target), Intern("SMOKE_TRANSFER"),
                          helper, CurrentTime);
        XFlush(FDisplay);
        XEvent notify{};
        if (!PumpUntil(
                [&] { return XCheckTypedWindowEvent(FDisplay, helper, SelectionNotify, &notify) != 0; }))
            return std::nullopt;
        if (notify.xselection.property == 0)
            return std::nullopt;
        Atom type = 0;
        int format = 0;
        unsigned long length = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::optional<std::string> text;
        if (XGetWindowProperty(FDisplay, helper, notify.xselection.property, 0, 65536, 1, AnyPropertyType,
                               &type, &format, &length, &after, &data) == 0 &&
            data && type == Intern(target))
            text.emplace(reinterpret_cast<char*>(data), length);
        if (data)
            XFree(data);
        return text;
    }

    // The names of the targets the owner of CLIPBOARD offers.
    std::vector<std::string> ClipboardTargets()
    {
        const XWindow helper = Helper();
        XConvertSelection(FDisplay, Intern("CLIPBOARD"), Intern("TARGETS"), Intern("SMOKE_TRANSFER"), helper,
                          CurrentTime);
        XFlush(FDisplay);
        XEvent notify{};
        std::vector<std::string> names;
        if (!PumpUntil(
                [&] { return XCheckTypedWindowEvent(FDisplay, helper, SelectionNotify, &notify) != 0; }) ||
            notify.xselection.property == 0)
            return names;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(FDisplay, helper, notify.xselection.property, 0, 1024, 1, XA_ATOM, &type, &format,
                               &count, &after, &data) == 0 &&
            data && format == 32)
            for (unsigned long i = 0; i < count; ++i)
                if (char* name = XGetAtomName(FDisplay, reinterpret_cast<Atom*>(data)[i])) {
                    names.emplace_back(name);
                    XFree(name);
                }
        if (data)
            XFree(data);
        return names;
    }

    // Claims the screen's window manager selection, as a desktop that keeps minimised windows as
    // icons does; without one nothing on the display could bring a minimised window back.
    void ClaimWindowManager()
    {
        XSetSelectionOwner(FDisplay, Intern("WM_S0"), Helper(), CurrentTime);
        XSync(FDisplay, 0);
    }

    // Takes CLIPBOARD with text that ServeClipboard hands out.
    void OwnClipboard(const std::string& utf8)
    {
        FOffered = utf8;
        XSetSelectionOwner(FDisplay, Intern("CLIPBOARD"), Helper(), CurrentTime);
        XFlush(FDisplay);
    }

    // Answers the requests for CLIPBOARD that have arrived; true when one was answered with text.
    bool ServeClipboard()
    {
        bool served = false;
        XEvent request;
        while (XCheckTypedWindowEvent(FDisplay, Helper(), SelectionRequest, &request)) {
            const XSelectionRequestEvent& r = request.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = r.requestor;
            reply.xselection.selection = r.selection;
            reply.xselection.target = r.target;
            reply.xselection.time = r.time;
            if (r.target == Intern("UTF8_STRING")) {
                XChangeProperty(FDisplay, r.requestor, r.property, r.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(FOffered.data()),
                                int(FOffered.size()));
                reply.xselection.property = r.property;
                served = true;
            }
            XSendEvent(FDisplay, r.requestor, 0, 0, &reply);
        }
        XFlush(FDisplay);
        return served;
    }

private:
    Atom Intern(const char* name) { return XInternAtom(FDisplay, name, 0); }

    XWindow Helper()
    {
        if (!FHelper)
            FHelper = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, 0);
        return FHelper;
    }

    XWindow FHelper = 0;
    std::string FOffered;
};

AnsiString ClipboardText()
{
    AnsiString text;
    if (!OpenClipboard(nullptr))
        return text;
    if (auto* block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
        if (const char* chars = static_cast<const char*>(GlobalLock(block))) {
            text = chars;
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

void CopyText(const AnsiString& text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    EXPECT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    CloseClipboard();
}

TPoint CentreOnScreen(HWND wnd)
{
    RECT client;
    GetClientRect(wnd, &client);
    POINT centre{client.Right / 2, client.Bottom / 2};
    ClientToScreen(wnd, &centre);
    return centre;
}

// A window class painted in the button face, as the smoke windows are.
ATOM RegisterFaceClass(WNDPROC proc, const char* name)
{
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = name;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNFACE + 1));
    return RegisterClass(&windowClass);
}

// Each test talks to the display as another program would, through outside.
class X11Smoke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("X11_SMOKE") == nullptr)
            GTEST_SKIP() << "needs a display of its own: run tests/smoke/x11_smoke.sh";
        ASSERT_NE(outside.Get(), nullptr) << "no X display to talk to";
    }

    // The server's window of the given title once it is shown, pumping meanwhile; 0 when it is not
    // shown in time.
    XWindow ShownWindow(const AnsiString& title)
    {
        XWindow found = 0;
        PumpUntil([&] {
            found = outside.FindByTitle(Cp1251ToUtf8(title));
            return found != 0 && IsShown(outside.Get(), found);
        });
        return found;
    }

    Outside outside;
};

} // namespace

TEST_F(X11Smoke, ClipboardTextTravelsBothWays)
{
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));

    // Copied here, pasted there: the other program gets UTF-8.
    CopyText("Привет, мир"_cp);
    EXPECT_EQ(outside.ReadClipboard(), std::optional<std::string>("Привет, мир"));

    // Copied there: taking the selection from us brings its text into our clipboard.
    outside.OwnClipboard("Ёлка и ель");
    EXPECT_TRUE(PumpUntil([&] {
        outside.ServeClipboard();
        return ClipboardText() == "Ёлка и ель"_cp;
    })) << "clipboard holds \""
        << Cp1251ToUtf8(ClipboardText()) << "\"";
    EXPECT_EQ(GetClipboardOwner(), nullptr);

    FinalizeWindowSystem();
}

TEST_F(X11Smoke, ACopiedBitmapIsOfferedAsPng)
{
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));

    std::vector<std::uint32_t> pixels(std::size_t(7) * 5, 0xFFCC2020u);
    HBITMAP bitmap = CreateBitmap(7, 5, 1, 32, pixels.data());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_BITMAP, bitmap), nullptr);
    CloseClipboard();

    const std::vector<std::string> targets = outside.ClipboardTargets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), "image/png"), targets.end());
    EXPECT_EQ(std::find(targets.begin(), targets.end(), "UTF8_STRING"), targets.end()) << "no text to offer";
    const std::optional<std::string> png = outside.ReadClipboard("image/png");
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 24u);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The header chunk's width and height, big-endian, follow the signature and its own header.
    const auto be32 = [&](std::size_t at) {
        return (std::uint32_t(std::uint8_t((*png)[at])) << 24) | (std::uint32_t(std::uint8_t((*png)[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t((*png)[at + 2])) << 8) | std::uint32_t(std::uint8_t((*png)[at + 3]));
    };
    EXPECT_EQ(be32(16), 7u);
    EXPECT_EQ(be32(20), 5u);

    FinalizeWindowSystem();
}

TEST_F(X11Smoke, WindowTakesRussianTextClicksAndTheWheelAndShowsItsSurface)
{
    // Before the backend connects, so that it reads the two-group keyboard from the start.
    outside.InstallRussianGroup();

    std::unique_ptr<DisplayBackend> backend = CreateX11Backend();
    ASSERT_NE(backend, nullptr);
    ASSERT_STREQ(backend->Name(), "x11");
    ASSERT_TRUE(InitializeWindowSystem(std::move(backend)));
    gSmoke = {};

    WNDCLASS formClass;
    formClass.lpfnWndProc = &DefWindowProc;
    formClass.lpszClassName = "SmokeForm";
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNFACE + 1));
    WNDCLASS editClass;
    editClass.lpfnWndProc = &EditProc;
    editClass.lpszClassName = "SmokeEdit";
    WNDCLASS buttonClass;
    buttonClass.lpfnWndProc = &ButtonProc;
    buttonClass.lpszClassName = "SmokeButton";
    ASSERT_NE(RegisterClass(&formClass), 0);
    ASSERT_NE(RegisterClass(&editClass), 0);
    ASSERT_NE(RegisterClass(&buttonClass), 0);

    const AnsiString title = "Проверка"_cp;
    HWND form = CreateWindowEx(0, "SmokeForm", title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 60, 50,
                               360, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    HWND edit = CreateWindowEx(0, "SmokeEdit", "", WS_CHILD | WS_VISIBLE, 20, 20, 200, 40, form,
                               reinterpret_cast<HMENU>(std::uintptr_t(1)), nullptr, nullptr);
    HWND button = CreateWindowEx(0, "SmokeButton", "", WS_CHILD | WS_VISIBLE, 20, 90, 100, 40, form,
                                 reinterpret_cast<HMENU>(std::uintptr_t(2)), nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    ShowWindow(form, SW_SHOW);
    UpdateWindow(form);
    SetFocus(edit);

    const TPoint editCentre = CentreOnScreen(edit);
    const TPoint buttonCentre = CentreOnScreen(button);
    ASSERT_TRUE(PumpUntil([&] { return outside.Pixel(editCentre) == kEditEmpty; }))
        << "the window never showed";
    const XWindow top = outside.FindByTitle(Cp1251ToUtf8(title));
    ASSERT_NE(top, 0u) << "no X window carries the title";
    RECT frame;
    GetWindowRect(form, &frame);
    const TPoint origin{frame.Left, frame.Top};

    // П р и в е т on the Russian group: Shift for the capital, as a user would press it.
    const unsigned russian = 1u << 13;
    outside.Key(top, XK_Shift_L, russian, true);
    outside.Key(top, XK_g, russian | ShiftMask, true);
    outside.Key(top, XK_g, russian | ShiftMask, false);
    outside.Key(top, XK_Shift_L, russian | ShiftMask, false);
    for (KeySym sym : {XK_h, XK_b, XK_d, XK_t, XK_n}) {
        outside.Key(top, sym, russian, true);
        outside.Key(top, sym, russian, false);
    }
    outside.Button(top, origin, editCentre, true, Button4);
    outside.Button(top, origin, editCentre, false, Button4);
    outside.Button(top, origin, buttonCentre, true);
    outside.Flush();

    // Capture holds the real pointer: no other program can grab it until the button comes up.
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == button; })) << "the press did not arrive";
    EXPECT_EQ(outside.TryGrabPointer(), AlreadyGrabbed);
    outside.Button(top, origin, buttonCentre, false);
    outside.Flush();

    EXPECT_TRUE(PumpUntil([&] { return gSmoke.Clicks == 1 && gSmoke.Text == kTyped; }))
        << "typed \"" << Cp1251ToUtf8(gSmoke.Text) << "\", clicks " << gSmoke.Clicks;
    EXPECT_EQ(gSmoke.Text, kTyped);
    EXPECT_EQ(gSmoke.KeysDown, (std::vector<WORD>{VK_SHIFT, 'G', 'H', 'B', 'D', 'T', 'N'}));
    EXPECT_EQ(gSmoke.WheelTotal, WHEEL_DELTA);
    EXPECT_EQ(GetKeyboardLayout(0), LayoutRussian());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(outside.TryGrabPointer(), GrabSuccess);

    // Key pixels: the children's new colours reach the screen, and the frame, the caption and the
    // form's background show as the surface holds them.
    EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(editCentre) == kEditDone; }));
    EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(buttonCentre) == kButtonClicked; }));
    const TPoint samples[] = {
        {frame.Left + 1, frame.Top + 1},        // frame
        {frame.Left + 100, frame.Top + 12},     // caption
        {buttonCentre.X + 150, buttonCentre.Y}, // form background
        editCentre,
        buttonCentre,
    };
    for (const TPoint& point : samples)
        EXPECT_EQ(outside.Pixel(point), test_driver::ReadPixel(point)) << "at " << point.X << "," << point.Y;
    EXPECT_EQ(outside.Pixel({buttonCentre.X + 150, buttonCentre.Y}), GetSysColor(COLOR_BTNFACE));

    if (const char* path = std::getenv("X11_SMOKE_SCREENSHOT")) {
        EXPECT_TRUE(outside.Screenshot(path)) << path;
    }

    DestroyWindow(form);
    FinalizeWindowSystem();
}

namespace {

constexpr COLORREF kPopupColor = RGB(200, 0, 0);

// Paints the client in the popup colour, its left part (leftWidth pixels) in another.
LRESULT PaintPopup(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, int leftWidth, COLORREF left)
{
    if (msg != WM_PAINT)
        return DefWindowProc(wnd, msg, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(wnd, &paint);
    RECT client;
    GetClientRect(wnd, &client);
    Fill(dc, client, kPopupColor);
    Fill(dc, {0, 0, leftWidth, client.Bottom}, left);
    EndPaint(wnd, &paint);
    return 0;
}

LRESULT PopupProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return PaintPopup(wnd, msg, wParam, lParam, 0, kPopupColor);
}

// Where the server has a window now, in root coordinates.
TPoint RootPosition(Display* display, XWindow window)
{
    int x = 0;
    int y = 0;
    XWindow child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

} // namespace

TEST_F(X11Smoke, PopupsBypassTheDesktopFollowTheirRegionAndWindowsHearTheDesktop)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));

    WNDCLASS formClass;
    formClass.lpfnWndProc = &DefWindowProc;
    formClass.lpszClassName = "SmokeOwner";
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNFACE + 1));
    WNDCLASS popupClass;
    popupClass.lpfnWndProc = &PopupProc;
    popupClass.lpszClassName = "SmokePopup";
    ASSERT_NE(RegisterClass(&formClass), 0);
    ASSERT_NE(RegisterClass(&popupClass), 0);

    const AnsiString formTitle = "Окно"_cp;
    const AnsiString popupTitle = "Всплывающее"_cp;
    HWND form = CreateWindowEx(0, "SmokeOwner", formTitle.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    HWND popup = CreateWindowEx(0, "SmokePopup", popupTitle.c_str(), WS_POPUP, 500, 100, 100, 100, form,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(popup, nullptr);
    const TPoint inside{525, 150};
    const TPoint cutAway{575, 150};
    const COLORREF desktop = outside.Pixel(cutAway);
    SetWindowRgn(popup, CreateRectRgn(0, 0, 50, 100), FALSE);
    ShowWindow(form, SW_SHOW);
    ShowWindow(popup, SW_SHOWNOACTIVATE);

    // The region cuts the popup on the screen, not only in its own painting.
    EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(inside) == kPopupColor; }));
    EXPECT_EQ(outside.Pixel(cutAway), desktop);

    const XWindow formWindow = outside.FindByTitle(Cp1251ToUtf8(formTitle));
    const XWindow popupWindow = outside.FindByTitle(Cp1251ToUtf8(popupTitle));
    ASSERT_NE(formWindow, 0u);
    ASSERT_NE(popupWindow, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, popupWindow, &attributes));
    EXPECT_TRUE(attributes.override_redirect) << "a popup must not be managed by the desktop";
    ASSERT_TRUE(XGetWindowAttributes(display, formWindow, &attributes));
    EXPECT_FALSE(attributes.override_redirect);
    XWindow transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(display, popupWindow, &transientFor));
    EXPECT_EQ(transientFor, formWindow);

    // The frame is ours: the desktop is asked for no decorations at all.
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", 0);
    ASSERT_EQ(
        XGetWindowProperty(display, formWindow, motif, 0, 5, 0, motif, &type, &format, &count, &after, &data),
        0);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(count, 5u);
    const long* hints = reinterpret_cast<const long*>(data);
    EXPECT_EQ(hints[0] & 2, 2) << "the decorations field is set";
    EXPECT_EQ(hints[2], 0) << "and asks for none";
    XFree(data);

    // Moves made by the program reach the server.
    SetWindowPos(popup, nullptr, 600, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(PumpUntil([&] { return RootPosition(display, popupWindow) == TPoint{600, 120}; }));

    // Moves made by the desktop reach the window manager.
    XMoveWindow(display, formWindow, 30, 300);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] {
        RECT frame;
        GetWindowRect(form, &frame);
        return frame.Left == 30 && frame.Top == 300 && frame.Right == 330 && frame.Bottom == 500;
    }));

    // The desktop's close button: the window closes as the system menu's Close would close it.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = formWindow;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", 0));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, formWindow, 0, 0, &close);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(form); })) << "the close request was not heard";

    if (IsWindow(popup))
        DestroyWindow(popup);
    if (IsWindow(form))
        DestroyWindow(form);
    FinalizeWindowSystem();
}

namespace {

std::vector<std::pair<HWND, WPARAM>> gAppActivations;

LRESULT ActivationProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ACTIVATEAPP)
        gAppActivations.emplace_back(wnd, wParam);
    return DefWindowProc(wnd, msg, wParam, lParam);
}

} // namespace

TEST_F(X11Smoke, FocusMovedByTheDesktopMovesTheActivation)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&ActivationProc, "SmokeActivation"), 0);

    const AnsiString firstTitle = "Первое"_cp;
    const AnsiString secondTitle = "Второе"_cp;
    HWND first = CreateWindowEx(0, "SmokeActivation", firstTitle.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 200,
                                150, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowEx(0, "SmokeActivation", secondTitle.c_str(), WS_OVERLAPPEDWINDOW, 300, 40, 200,
                                 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ShowWindow(first, SW_SHOW);
    ShowWindow(second, SW_SHOW);
    const XWindow firstWindow = outside.FindByTitle(Cp1251ToUtf8(firstTitle));
    const XWindow secondWindow = outside.FindByTitle(Cp1251ToUtf8(secondTitle));
    ASSERT_NE(firstWindow, 0u);
    ASSERT_NE(secondWindow, 0u);
    ASSERT_TRUE(PumpUntil([&] { return IsShown(display, firstWindow) && IsShown(display, secondWindow); }));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == second; }));
    // Activation asked the server for the focus too.
    XWindow focus = 0;
    int revert = 0;
    EXPECT_TRUE(PumpUntil([&] {
        XGetInputFocus(display, &focus, &revert);
        return focus == secondWindow;
    }));

    // From one of our windows to the other: the application stays active throughout.
    gAppActivations.clear();
    XSetInputFocus(display, firstWindow, RevertToParent, CurrentTime);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == first; }));
    EXPECT_TRUE(gAppActivations.empty()) << gAppActivations.size() << " WM_ACTIVATEAPP on a move within";

    // To nowhere of ours: the application is told it lost the activation.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }));
    EXPECT_TRUE(std::find(gAppActivations.begin(), gAppActivations.end(),
                          std::make_pair(first, WPARAM(FALSE))) != gAppActivations.end());

    DestroyWindow(first);
    DestroyWindow(second);
    FinalizeWindowSystem();
}

TEST_F(X11Smoke, MinimisingIconifiesAndTheDesktopRestores)
{
    Display* display = outside.Get();
    // The request to iconify goes to the desktop through the root window.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    outside.Flush();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&DefWindowProc, "SmokeIconic"), 0);
    const AnsiString title = "Свёрнутое"_cp;
    HWND wnd = CreateWindowEx(0, "SmokeIconic", title.c_str(), WS_OVERLAPPEDWINDOW, 60, 60, 240, 160, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    ShowWindow(wnd, SW_SHOW);
    // The desktop sees the window once the backend's requests have reached the server.
    XWindow native = 0;
    ASSERT_TRUE(PumpUntil([&] { return (native = outside.FindByTitle(Cp1251ToUtf8(title))) != 0; }))
        << "no X window carries the title";
    ASSERT_TRUE(PumpUntil([&] { return IsShown(display, native); }));

    // No window manager: the window stays as it is, usable, rather than lost.
    ShowWindow(wnd, SW_MINIMIZE);
    EXPECT_FALSE(IsIconic(wnd));
    EXPECT_TRUE(IsShown(display, native));

    outside.ClaimWindowManager();
    ShowWindow(wnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(wnd));
    const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", 0);
    bool asked = false;
    EXPECT_TRUE(PumpUntil([&] {
        XEvent event;
        while (XCheckTypedEvent(display, ClientMessage, &event))
            asked = asked || (event.xclient.window == native && event.xclient.message_type == changeState &&
                              event.xclient.data.l[0] == IconicState);
        return asked;
    })) << "the desktop was asked to iconify the window";
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, native, &attributes));
    EXPECT_EQ(attributes.width, 240) << "the native window keeps its size for the desktop to restore";

    // The desktop iconifies it, then brings it back as a click on its icon would.
    XUnmapWindow(display, native);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] { return !IsShown(display, native); }));
    XMapWindow(display, native);
    outside.Flush();
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(wnd); })) << "restored from the desktop";
    RECT frame;
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{60, 60, 300, 220}));
    DestroyWindow(wnd);
    FinalizeWindowSystem();
}

namespace {

std::vector<WPARAM> gSizeKinds;

LRESULT SizeRecordingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        gSizeKinds.push_back(wParam);
    return DefWindowProc(wnd, msg, wParam, lParam);
}

// What a window manager does when it iconifies a window or brings it back: unmaps or maps it and
// records the state in WM_STATE and _NET_WM_STATE.
void ActAsTheDesktop(Display* display, XWindow window, bool iconify)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", 0);
    const long state[2] = {iconify ? IconicState : NormalState, 0};
    if (iconify)
        XUnmapWindow(display, window);
    else
        XMapWindow(display, window);
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    const Atom hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", 0);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", 0), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hidden), iconify ? 1 : 0);
    XFlush(display);
}

} // namespace

TEST_F(X11Smoke, TheDesktopIconifyingAWindowMinimisesIt)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&SizeRecordingProc, "SmokeDesktopIconic"), 0);
    outside.ClaimWindowManager();
    const AnsiString title = "Свёрнутое рабочим столом"_cp;
    HWND wnd = CreateWindowEx(0, "SmokeDesktopIconic", title.c_str(), WS_OVERLAPPEDWINDOW, 70, 50, 260, 170,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    ShowWindow(wnd, SW_SHOW);
    // The desktop sees the window once the backend's requests have reached the server.
    XWindow native = 0;
    ASSERT_TRUE(PumpUntil([&] { return (native = outside.FindByTitle(Cp1251ToUtf8(title))) != 0; }))
        << "no X window carries the title";
    ASSERT_TRUE(PumpUntil([&] { return IsShown(display, native); }));
    // The window's own state properties come back to it as changes too; they must change nothing.
    int rounds = 0;
    PumpUntil([&] { return ++rounds > 8; });
    EXPECT_FALSE(IsIconic(wnd));

    gSizeKinds.clear();
    ActAsTheDesktop(display, native, /*iconify=*/true);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(wnd); })) << "the desktop's icon is a minimised window";
    EXPECT_EQ(gSizeKinds, std::vector<WPARAM>{SIZE_MINIMIZED});
    EXPECT_FALSE(IsShown(display, native)) << "nothing maps the icon back";

    gSizeKinds.clear();
    ActAsTheDesktop(display, native, /*iconify=*/false);
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(wnd); })) << "restored from the desktop";
    EXPECT_EQ(gSizeKinds, std::vector<WPARAM>{SIZE_RESTORED});
    RECT frame;
    GetWindowRect(wnd, &frame);
    EXPECT_EQ(frame, (TRect{70, 50, 330, 220}));
    DestroyWindow(wnd);
    FinalizeWindowSystem();
}

TEST_F(X11Smoke, ALayeredWindowTellsTheCompositorItsOpacity)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&DefWindowProc, "SmokeLayered"), 0);
    const AnsiString title = "Полупрозрачное"_cp;
    HWND wnd = CreateWindowEx(0, "SmokeLayered", title.c_str(), WS_POPUP, 60, 60, 120, 50, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    ShowWindow(wnd, SW_SHOWNOACTIVATE);
    XWindow native = 0;
    ASSERT_TRUE(PumpUntil([&] { return (native = outside.FindByTitle(Cp1251ToUtf8(title))) != 0; }));
    const Atom opacityAtom = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", 0);
    // The property as the compositor reads it, or -1 when the window carries none.
    auto opacity = [&]() -> long long {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long long value = -1;
        if (XGetWindowProperty(display, native, opacityAtom, 0, 1, 0, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == 0 &&
            data != nullptr) {
            if (count == 1)
                value = (long long)(*reinterpret_cast<unsigned long*>(data) & 0xFFFFFFFFul);
            XFree(data);
        }
        return value;
    };

    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, 0, 128, LWA_ALPHA));
    EXPECT_EQ(opacity(), -1) << "not layered yet";
    SetWindowLong(wnd, GWL_EXSTYLE, GetWindowLong(wnd, GWL_EXSTYLE) | LONG(WS_EX_LAYERED));
    EXPECT_EQ(opacity(), 0x80808080ll);
    SetWindowLong(wnd, GWL_EXSTYLE, GetWindowLong(wnd, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
    EXPECT_EQ(opacity(), -1) << "opaque again";
    DestroyWindow(wnd);
    FinalizeWindowSystem();
}

namespace {

constexpr COLORREF kColorKey = RGB(255, 0, 255);

// The left half of the window in the colour key, the right half in the popup colour.
LRESULT KeyedProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    RECT client;
    GetClientRect(wnd, &client);
    return PaintPopup(wnd, msg, wParam, lParam, client.Right / 2, kColorKey);
}

} // namespace

TEST_F(X11Smoke, AColourKeyCutsItsPixelsOutOfTheWindow)
{
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&KeyedProc, "SmokeKeyed"), 0);
    HWND wnd = CreateWindowEx(WS_EX_LAYERED, "SmokeKeyed", "Keyed", WS_POPUP, 400, 300, 100, 60, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    const TPoint keyed{420, 330};
    const TPoint painted{480, 330};
    const COLORREF desktop = outside.Pixel(keyed);
    ASSERT_TRUE(SetLayeredWindowAttributes(wnd, kColorKey, 255, LWA_COLORKEY));
    ShowWindow(wnd, SW_SHOWNOACTIVATE);

    EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(painted) == kPopupColor; }));
    EXPECT_EQ(outside.Pixel(keyed), desktop) << "the key's pixels are holes";
    // Without the layered style the window is whole again.
    SetWindowLong(wnd, GWL_EXSTYLE, GetWindowLong(wnd, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
    EXPECT_TRUE(PumpUntil([&] { return outside.Pixel(keyed) == kColorKey; }));
    DestroyWindow(wnd);
    FinalizeWindowSystem();
}

namespace {

XWindow DesktopFocus(Display* display)
{
    XWindow focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

// Where a window stands among the root's children, bottom first; -1 when it is not one of them.
int StackPosition(Display* display, XWindow window)
{
    XWindow root = 0;
    XWindow parent = 0;
    XWindow* children = nullptr;
    unsigned count = 0;
    int position = -1;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            if (children[i] == window)
                position = int(i);
        if (children)
            XFree(children);
    }
    return position;
}

// Lets the server's answers to everything asked so far arrive and be handled.
void Settle()
{
    int rounds = 0;
    PumpUntil([&] { return ++rounds > 8; });
}

} // namespace

// With no window manager the desktop's focus is whatever the program last asked for, and its
// focus events come back later: they must never activate a window the program did not activate.
TEST_F(X11Smoke, TheDesktopFocusFollowsTheActivationAndNeverRunsAhead)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&DefWindowProc, "SmokeFocusForm"), 0);
    ASSERT_NE(RegisterFaceClass(&PopupProc, "SmokeFocusPopup"), 0);
    const auto create = [](const AnsiString& title, DWORD style, DWORD exStyle, const TRect& r, HWND owner) {
        return CreateWindowEx(exStyle, exStyle & WS_EX_NOACTIVATE ? "SmokeFocusPopup" : "SmokeFocusForm",
                              title.c_str(), style, r.Left, r.Top, r.Width(), r.Height(), owner, nullptr, nullptr,
                              nullptr);
    };
    const AnsiString mainTitle = "Главное"_cp;
    const AnsiString listTitle = "Список"_cp;
    const AnsiString otherTitle = "Другое"_cp;
    const AnsiString boxTitle = "Ошибка"_cp;
    HWND main = create(mainTitle, WS_OVERLAPPEDWINDOW, 0, {40, 40, 440, 340}, nullptr);
    ASSERT_NE(main, nullptr);
    HWND edit = CreateWindowEx(0, "SmokeFocusForm", "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 24, main, nullptr,
                               nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    SetFocus(edit);
    XWindow mainWindow = 0;
    ASSERT_TRUE(PumpUntil([&] {
        mainWindow = outside.FindByTitle(Cp1251ToUtf8(mainTitle));
        return mainWindow != 0 && DesktopFocus(display) == mainWindow;
    }));

    // A drop-down list that never activates, shown as forms show themselves.
    HWND list = create(listTitle, WS_POPUP, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, {60, 80, 200, 200}, main);
    ASSERT_NE(list, nullptr);
    ShowWindow(list, SW_SHOW);
    // Watched before the program hears the map event, where a window shown active takes the focus:
    // looked for without pumping, a little while, as the server may not have made it yet.
    XWindow listWindow = 0;
    for (int tries = 0; tries < 400 && listWindow == 0; ++tries) {
        listWindow = outside.FindByTitle(Cp1251ToUtf8(listTitle));
        if (listWindow == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(listWindow, 0u);
    XSelectInput(display, listWindow, FocusChangeMask);
    XSync(display, 0);
    ASSERT_TRUE(PumpUntil([&] { return IsShown(display, listWindow); }));
    Settle();
    XEvent focusIn;
    EXPECT_FALSE(XCheckTypedWindowEvent(display, listWindow, FocusIn, &focusIn)) << "the list took the keyboard";
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), edit) << "the list's owner keeps the keyboard";
    EXPECT_EQ(DesktopFocus(display), mainWindow);
    EXPECT_TRUE(IsWindowVisible(list));
    DestroyWindow(list);

    // Another window, then back to the main one; a new window comes up before the focus events of
    // that return have arrived, as an error box right after a dialog closes: once a plain window,
    // once a modal box over the disabled main window.
    HWND other = create(otherTitle, WS_OVERLAPPEDWINDOW, 0, {500, 40, 700, 240}, nullptr);
    ShowWindow(other, SW_SHOW);
    const XWindow otherWindow = [&] {
        XWindow found = 0;
        PumpUntil([&] { return (found = outside.FindByTitle(Cp1251ToUtf8(otherTitle))) != 0; });
        return found;
    }();
    for (const bool modal : {false, true}) {
        SetActiveWindow(other);
        ASSERT_TRUE(PumpUntil([&] { return DesktopFocus(display) == otherWindow; }));
        SetActiveWindow(main);
        HWND box = create(boxTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {150, 150, 400, 260}, nullptr);
        ASSERT_NE(box, nullptr);
        EnableWindow(main, modal ? FALSE : TRUE);
        ShowWindow(box, SW_SHOW);
        const XWindow boxWindow = ShownWindow(boxTitle);
        ASSERT_NE(boxWindow, 0u);
        Settle();
        EXPECT_EQ(GetActiveWindow(), box) << (modal ? "modal" : "plain");
        EXPECT_TRUE(PumpUntil([&] { return DesktopFocus(display) == boxWindow; })) << "the box has the keyboard";
        EXPECT_GT(StackPosition(display, boxWindow), StackPosition(display, mainWindow)) << "the box is on top";
        EnableWindow(main, TRUE);
        DestroyWindow(box);
    }

    DestroyWindow(other);
    DestroyWindow(main);
    FinalizeWindowSystem();
}

// The server keeps the windows in the order of the program's list. Showing a window raises it on
// the server above every other, a hidden topmost one (a hint) among them, as a maximise or restore
// shows it again: it must go back under the hint, or a box the list places below the hint lands
// under the window that opened it.
TEST_F(X11Smoke, AWindowMaximisedAndRestoredStaysUnderTheBoxItOpensNext)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&DefWindowProc, "SmokeStackForm"), 0);
    ASSERT_NE(RegisterFaceClass(&PopupProc, "SmokeStackHint"), 0);
    const AnsiString hintTitle = "Подсказка"_cp;
    HWND hint = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, "SmokeStackHint",
                               hintTitle.c_str(), WS_POPUP, 20, 20, 120, 24, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hint, nullptr);
    ShowWindow(hint, SW_SHOWNOACTIVATE);
    ASSERT_NE(ShownWindow(hintTitle), 0u);
    ShowWindow(hint, SW_HIDE);

    const AnsiString cardTitle = "Карточка"_cp;
    const AnsiString boxTitle = "Раздел"_cp;
    HWND card = CreateWindowEx(0, "SmokeStackForm", cardTitle.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(card, nullptr);
    ShowWindow(card, SW_SHOW);
    const XWindow cardWindow = ShownWindow(cardTitle);
    ASSERT_NE(cardWindow, 0u);
    for (const int state : {SW_MAXIMIZE, SW_RESTORE}) {
        ShowWindow(card, state);
        Settle();
    }
    HWND box = CreateWindowEx(0, "SmokeStackForm", boxTitle.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 120, 120,
                              240, 160, card, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    ShowWindow(box, SW_SHOW);
    const XWindow boxWindow = ShownWindow(boxTitle);
    ASSERT_NE(boxWindow, 0u);
    Settle();
    EXPECT_GT(StackPosition(display, boxWindow), StackPosition(display, cardWindow)) << "the box is above the card";

    DestroyWindow(box);
    DestroyWindow(card);
    DestroyWindow(hint);
    FinalizeWindowSystem();
}

// A hint (a topmost popup) shown and hidden, then the window maximised: the window is restacked
// under the hint, where the program keeps it, and must not come up above everything. A box shown
// over it afterwards is restacked under the hint too, and was left under the window.
TEST_F(X11Smoke, AWindowMaximisedInPlaceStaysUnderTheWindowsKeptAboveIt)
{
    Display* display = outside.Get();
    ASSERT_TRUE(InitializeWindowSystem(CreateX11Backend()));
    ASSERT_NE(RegisterFaceClass(&DefWindowProc, "SmokeStackForm"), 0);
    ASSERT_NE(RegisterFaceClass(&PopupProc, "SmokeStackHint"), 0);
    const AnsiString mainTitle = "Окно"_cp;
    const AnsiString hintTitle = "Подсказка"_cp;
    const AnsiString boxTitle = "Заметка"_cp;
    HWND main = CreateWindowEx(0, "SmokeStackForm", mainTitle.c_str(), WS_OVERLAPPEDWINDOW, 40, 40, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    ShowWindow(main, SW_SHOW);
    const XWindow mainWindow = ShownWindow(mainTitle);
    ASSERT_NE(mainWindow, 0u);

    HWND hint = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "SmokeStackHint",
                               hintTitle.c_str(), WS_POPUP, 60, 60, 120, 20, main, nullptr, nullptr, nullptr);
    ASSERT_NE(hint, nullptr);
    SetWindowPos(hint, HWND_TOPMOST, 60, 60, 120, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    const XWindow hintWindow = ShownWindow(hintTitle);
    ASSERT_NE(hintWindow, 0u);
    ShowWindow(hint, SW_HIDE);
    Settle();

    ShowWindow(main, SW_MAXIMIZE);
    Settle();
    ASSERT_TRUE(IsZoomed(main));
    EXPECT_LT(StackPosition(display, mainWindow), StackPosition(display, hintWindow))
        << "maximising raised the window over the hint kept above it";

    // A modal box over the disabled window, shown as forms show themselves.
    HWND box = CreateWindowEx(0, "SmokeStackForm", boxTitle.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 150, 150,
                              250, 110, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    EnableWindow(main, FALSE);
    ShowWindow(box, SW_SHOW);
    BringWindowToTop(box);
    SetActiveWindow(box);
    const XWindow boxWindow = ShownWindow(boxTitle);
    ASSERT_NE(boxWindow, 0u);
    Settle();
    EXPECT_GT(StackPosition(display, boxWindow), StackPosition(display, mainWindow)) << "the box is hidden under the window";

    EnableWindow(main, TRUE);
    DestroyWindow(box);
    DestroyWindow(hint);
    DestroyWindow(main);
    FinalizeWindowSystem();
}
