/*
 * Lists visible windows and describes one as a single line of UTF-8 text for messages and logs.
 */
#include "tests/monkey/monkey_windows.h"

#include "platform/rtl/cp1251.h"
#include "platform/user/window_api.h"

namespace
{
// The LPARAM carries the caller's vector; returning TRUE keeps the enumeration going past hidden
// windows.
BOOL CollectVisible(HWND wnd, LPARAM list)
{
    if (IsWindowVisible(wnd))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
    return TRUE;
}
} // namespace

std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(&CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> VisibleWindowsWithin(HWND top)
{
    // The top window comes first and is included without a visibility test.
    std::vector<HWND> windows{top};
    EnumChildWindows(top, &CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

TRect ScreenRectOf(HWND wnd)
{
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return rect;
}

std::string DescribeWindow(HWND wnd)
{
    std::string text = Cp1251ToUtf8(GetWindowTextString(wnd));
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) {
        std::size_t cut = kLongest;
        // Steps back over UTF-8 continuation bytes: if byte 40 is the second half of a Cyrillic
        // letter, the cut moves to 39.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;  // never inside a character
        text = text.substr(0, cut) + "...";
    }
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '#')
            c = ' ';
    return Cp1251ToUtf8(GetClassNameString(wnd)) + " '" + text + "'";
}
