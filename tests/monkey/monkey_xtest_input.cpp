/*
 * Plays gestures on an X display as synthesized mouse and keyboard input. CreateXTestInput hands
 * out a sender only if the display connection opened. Send then turns one gesture into one call on
 * the connection, syncs and sleeps, so gestures arrive one after another at a steady pace. Keys
 * take one of two routes, as typed text or as a keysym with modifiers, chosen in SendKey.
 */
#include "tests/monkey/monkey_input.h"

#include "platform/rtl/cp1251.h"
#include "platform/user/virtual_keys.h"
#include "tests/support/xtest_input.h"

#include <chrono>
#include <thread>

namespace
{
// Real time between two gestures, a quick hand's.
constexpr auto kGesturePause = std::chrono::milliseconds(30);

xtest::Button XButton(GestureButton button)
{
    switch (button) {
    case GestureButton::Right:
        return xtest::Button::Right;
    case GestureButton::Middle:
        return xtest::Button::Middle;
    default:
        return xtest::Button::Left;
    }
}

// The keysym of a key the chooser presses by its virtual-key code.
unsigned long KeysymOf(WORD virtualKey)
{
    // Letters map to the lower-case keysyms: 'C' is 'A' + 2 and gives XK_a + 2, which is XK_c.
    // Shift travels apart, in the modifiers.
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12)
        return XK_F1 + (virtualKey - VK_F1);
    switch (virtualKey) {
    case VK_RETURN:
        return XK_Return;
    case VK_ESCAPE:
        return XK_Escape;
    case VK_TAB:
        return XK_Tab;
    case VK_LEFT:
        return XK_Left;
    case VK_RIGHT:
        return XK_Right;
    case VK_UP:
        return XK_Up;
    case VK_DOWN:
        return XK_Down;
    case VK_PRIOR:
        return XK_Prior;
    case VK_NEXT:
        return XK_Next;
    case VK_HOME:
        return XK_Home;
    case VK_END:
        return XK_End;
    case VK_DELETE:
        return XK_Delete;
    case VK_BACK:
        return XK_BackSpace;
    case VK_SPACE:
        return XK_space;
    case VK_MENU:
        return XK_Alt_L;
    case VK_APPS:
        return XK_Menu;
    // Zero stands for a key without a mapping here; SendKey then presses nothing.
    default:
        return 0;
    }
}

unsigned XModifiers(unsigned modifiers)
{
    // The gesture flags and the xtest flags are separate sets, so the bits are carried over one by
    // one; a bit outside these three is dropped.
    return ((modifiers & kGestureShift) ? unsigned(xtest::kShift) : 0u) |
           ((modifiers & kGestureCtrl) ? unsigned(xtest::kCtrl) : 0u) | ((modifiers & kGestureAlt) ? unsigned(xtest::kAlt) : 0u);
}

class XTestInput : public GestureInput
{
public:
    XTestInput()
    {
        // The constructor cannot report failure, so a closed connection is left alone here and
        // CreateXTestInput asks IsOpen afterwards.
        if (FInput.IsOpen())
            FInput.InstallRussianGroup();
    }
    bool IsOpen() const { return FInput.IsOpen(); }

    void Send(const Gesture& gesture) override
    {
        switch (gesture.Kind) {
        case GestureKind::Click:
            FInput.Click(gesture.From, XButton(gesture.Button));
            break;
        case GestureKind::DoubleClick:
            FInput.DoubleClick(gesture.From);
            break;
        case GestureKind::Drag:
            FInput.Drag(gesture.From, gesture.To, 6);
            break;
        case GestureKind::Wheel:
            FInput.Wheel(gesture.From, gesture.Notches);
            break;
        case GestureKind::Key:
            SendKey(gesture);
            break;
        case GestureKind::Wait:
            break;  // the session lets the program run meanwhile
        }
        // Wait reaches this point too, so it costs one sync and one pause like the other kinds.
        FInput.Sync();
        std::this_thread::sleep_for(kGesturePause);
    }

private:
    // A typed letter goes as its character (the Russian ones through the keyboard's Russian
    // group); other keys by their keysym.
    void SendKey(const Gesture& gesture)
    {
        // Shift may accompany a typed character, but Ctrl or Alt makes it a shortcut, which has to
        // go by keysym. Space goes by keysym as well.
        const bool typed = gesture.Character >= 0x20 && (gesture.Modifiers & ~kGestureShift) == 0 &&
                           gesture.VirtualKey != VK_SPACE;
        // When Type returns false, the key falls through to the keysym route below.
        if (typed && FInput.Type(Cp1251ToUtf8(std::string(1, char(gesture.Character)))))
            return;
        if (const unsigned long keysym = KeysymOf(gesture.VirtualKey))
            FInput.Key(keysym, XModifiers(gesture.Modifiers));
    }

    xtest::Input FInput;
};
} // namespace

std::unique_ptr<GestureInput> CreateXTestInput()
{
    auto input = std::make_unique<XTestInput>();
    if (!input->IsOpen())
        return nullptr;
    return input;
}
