#include "tests/monkey/monkey_chooser.h"

#include "tests/monkey/monkey_windows.h"

#include "platform/user/keyboard_layout.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// A key a person presses on its own, with its modifiers.
struct PlainKey
{
    WORD VirtualKey;
    unsigned Modifiers;
    int Weight;
};

// Enter, Escape and Tab move through dialogs; the arrows and page keys through lists and grids;
// Alt, F10, F4 and Ctrl+F1 reach the ribbon, drop-down lists and the window menu.
constexpr PlainKey kPlainKeys[] = {
    {VK_RETURN, 0, 6},      {VK_ESCAPE, 0, 5},          {VK_TAB, 0, 5},      {VK_TAB, kGestureShift, 2},
    {VK_LEFT, 0, 3},        {VK_RIGHT, 0, 3},           {VK_UP, 0, 3},       {VK_DOWN, 0, 4},
    {VK_DOWN, kGestureAlt, 2}, {VK_PRIOR, 0, 1},        {VK_NEXT, 0, 1},     {VK_HOME, 0, 1},
    {VK_END, 0, 1},         {VK_DELETE, 0, 3},          {VK_BACK, 0, 3},     {VK_SPACE, 0, 3},
    {VK_MENU, 0, 2},        {VK_F10, 0, 2},             {VK_F4, 0, 2},       {VK_F4, kGestureAlt, 1},
    {VK_F1, kGestureCtrl, 1}, {VK_RETURN, kGestureShift, 1}, {VK_F2, 0, 1},  {VK_APPS, 0, 1},
};

// A letter, digit or Cyrillic letter typed as a person types it: the key that makes it in its
// layout, with Shift when that layout needs it.
Gesture TypedCharacter(char character, HKL layout)
{
    Gesture gesture;
    gesture.Kind = GestureKind::Key;
    const SHORT scan = VkKeyScanEx(character, layout);
    gesture.VirtualKey = WORD(scan & 0xFF);
    gesture.Modifiers = (scan & 0x100) ? kGestureShift : 0;
    gesture.Character = BYTE(character);
    return gesture;
}

// The character the US layout gives for a key pressed with these modifiers (Enter, Tab, Escape,
// Space and Backspace have one), as the keyboard would send it with the key.
BYTE CharacterOfKey(WORD virtualKey, unsigned modifiers)
{
    if (modifiers & (kGestureCtrl | kGestureAlt))
        return 0;
    char character = 0;
    const UINT shiftState = (modifiers & kGestureShift) ? kShiftDown : 0;
    return TranslateVirtualKey(virtualKey, 0, shiftState, LayoutUS(), character) ? BYTE(character) : 0;
}

// Where a pointer gesture lands: inside both the control and its top-level window, on screen.
TRect ReachableArea(HWND control, HWND top)
{
    TRect area = ScreenRectOf(control);
    const TRect frame = ScreenRectOf(top);
    IntersectRect(area, area, frame);
    return area;
}
} // namespace

int GestureChooser::Between(int lowest, int highest)
{
    return std::uniform_int_distribution<int>(lowest, highest)(FRandom);
}

bool GestureChooser::OneIn(int n)
{
    return Between(1, n) == 1;
}

Gesture GestureChooser::Next()
{
    const int roll = Between(1, 100);
    if (roll <= 4) {
        Gesture wait;
        wait.Kind = GestureKind::Wait;
        wait.Milliseconds = Between(50, 1500);
        return wait;
    }
    if (roll <= 40)
        return NextKey();
    return NextPointerGesture();
}

Gesture GestureChooser::NextKey()
{
    const int roll = Between(1, 100);
    if (roll <= 20)
        return TypedCharacter(char('a' + Between(0, 25)), LayoutUS());
    if (roll <= 30)
        return TypedCharacter(char('0' + Between(0, 9)), LayoutUS());
    if (roll <= 50) {
        // CP1251 А..я, the Russian layout's letters.
        const char letter = char(0xC0 + Between(0, 63));
        return TypedCharacter(letter, LayoutRussian());
    }
    int total = 0;
    for (const PlainKey& key : kPlainKeys)
        total += key.Weight;
    int pick = Between(0, total - 1);
    for (const PlainKey& key : kPlainKeys) {
        pick -= key.Weight;
        if (pick < 0) {
            Gesture gesture;
            gesture.Kind = GestureKind::Key;
            gesture.VirtualKey = key.VirtualKey;
            gesture.Modifiers = key.Modifiers;
            gesture.Character = CharacterOfKey(key.VirtualKey, key.Modifiers);
            return gesture;
        }
    }
    return {};
}

Gesture GestureChooser::NextPointerGesture()
{
    const std::vector<HWND> tops = VisibleTopLevelWindows();
    if (tops.empty()) {
        Gesture wait;
        wait.Kind = GestureKind::Wait;
        wait.Milliseconds = 100;
        return wait;
    }
    // The topmost window half the time: what just opened is what a person looks at.
    const HWND top = OneIn(2) ? tops.front() : tops[std::size_t(Between(0, int(tops.size()) - 1))];
    const std::vector<HWND> controls = VisibleWindowsWithin(top);
    HWND control = controls[std::size_t(Between(0, int(controls.size()) - 1))];
    TRect area = ReachableArea(control, top);
    if (area.Width() <= 0 || area.Height() <= 0) {
        control = top;
        area = ScreenRectOf(top);
    }
    const auto pointIn = [&](const TRect& rect) {
        return TPoint{Between(rect.Left, std::max<int>(rect.Left, rect.Right - 1)),
                      Between(rect.Top, std::max<int>(rect.Top, rect.Bottom - 1))};
    };
    Gesture gesture;
    gesture.From = pointIn(area);
    gesture.Target = DescribeWindow(control);
    const int roll = Between(1, 100);
    if (roll <= 58) {
        gesture.Kind = GestureKind::Click;
    } else if (roll <= 70) {
        gesture.Kind = GestureKind::Click;
        gesture.Button = GestureButton::Right;
    } else if (roll <= 71) {
        gesture.Kind = GestureKind::Click;
        gesture.Button = GestureButton::Middle;
    } else if (roll <= 84) {
        gesture.Kind = GestureKind::DoubleClick;
    } else if (roll <= 92) {
        // Mostly within the window (a splitter, a scroll box, a map), sometimes out of it.
        gesture.Kind = GestureKind::Drag;
        gesture.To = OneIn(4) ? pointIn(ScreenRectOf(top)) : pointIn(area);
        if (OneIn(6))
            gesture.To = {gesture.From.X + Between(-300, 300), gesture.From.Y + Between(-300, 300)};
    } else {
        gesture.Kind = GestureKind::Wheel;
        gesture.Notches = OneIn(2) ? Between(1, 3) : -Between(1, 3);
    }
    return gesture;
}
