/*
 * Plays gestures into the headless display by posting native mouse and key events, then moving the
 * virtual clock on. Send turns one gesture into its whole sequence of events; nothing here sleeps,
 * so time passes only as AdvanceClock adds it. The object keeps no state between gestures, and
 * each sequence releases the buttons and keys it pressed.
 */
#include "tests/monkey/monkey_input.h"

#include "platform/rtl/clock.h"
#include "platform/user/display_backend.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"

namespace
{
// Virtual time between two gestures: what a quick hand takes, short enough that a click soon
// after another at the same point is a double click, as it is for a person.
constexpr DWORD kGestureMilliseconds = 40;
constexpr int kDragSteps = 6;

MouseButton NativeButton(GestureButton button)
{
    switch (button) {
    case GestureButton::Right:
        return MouseButton::Right;
    case GestureButton::Middle:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

// Presses Shift, Ctrl, Alt in that order and releases Alt, Ctrl, Shift, skipping those whose bit
// is not set.
void Modifiers(unsigned modifiers, bool down)
{
    const WORD keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    const unsigned bits[] = {kGestureShift, kGestureCtrl, kGestureAlt};
    for (int i = 0; i < 3; ++i) {
        const int at = down ? i : 2 - i;  // released in the reverse order
        if (modifiers & bits[at])
            PostNativeKey(keys[at], down);
    }
}

// Does nothing when there is no headless clock.
void AdvanceClock(DWORD milliseconds)
{
    if (VirtualClock* clock = HeadlessClock())
        clock->Advance(milliseconds);
}

class HeadlessInput : public GestureInput
{
public:
    void Send(const Gesture& gesture) override
    {
        const MouseButton button = NativeButton(gesture.Button);
        switch (gesture.Kind) {
        case GestureKind::Click:
            PostNativeMouse(NativeMouseAction::Move, gesture.From);
            PostNativeMouse(NativeMouseAction::Press, gesture.From, button);
            PostNativeMouse(NativeMouseAction::Release, gesture.From, button);
            break;
        case GestureKind::DoubleClick:
            PostNativeMouse(NativeMouseAction::Move, gesture.From);
            // Both clicks are posted before the clock is advanced, so this code puts no virtual
            // time between them.
            for (int i = 0; i < 2; ++i) {
                PostNativeMouse(NativeMouseAction::Press, gesture.From);
                PostNativeMouse(NativeMouseAction::Release, gesture.From);
            }
            break;
        case GestureKind::Drag:
            PostNativeMouse(NativeMouseAction::Move, gesture.From);
            PostNativeMouse(NativeMouseAction::Press, gesture.From);
            // Starts at 1 because the press already happened at From. Multiplying before dividing
            // keeps the fraction until the end: from X 0 to 10 the moves go to 1, 3, 5, 6, 8 and
            // 10, so the last one lands exactly on To.
            for (int i = 1; i <= kDragSteps; ++i) {
                const TPoint at{gesture.From.X + (gesture.To.X - gesture.From.X) * i / kDragSteps,
                                gesture.From.Y + (gesture.To.Y - gesture.From.Y) * i / kDragSteps};
                PostNativeMouse(NativeMouseAction::Move, at);
            }
            PostNativeMouse(NativeMouseAction::Release, gesture.To);
            break;
        case GestureKind::Wheel:
            PostNativeMouse(NativeMouseAction::Move, gesture.From);
            // Notches are whole steps and the event wants wheel units, so -2 is sent as -2 *
            // WHEEL_DELTA.
            PostNativeMouse(NativeMouseAction::Wheel, gesture.From, MouseButton::Left, gesture.Notches * WHEEL_DELTA);
            break;
        case GestureKind::Key:
            // The modifiers must be down before the key and stay down until it is released. The
            // character goes with the press alone.
            Modifiers(gesture.Modifiers, true);
            PostNativeKey(gesture.VirtualKey, true, gesture.Character);
            PostNativeKey(gesture.VirtualKey, false);
            Modifiers(gesture.Modifiers, false);
            break;
        case GestureKind::Wait:
            AdvanceClock(DWORD(gesture.Milliseconds));
            break;
        }
        // Added after a wait too: "wait 250" moves the clock by 290 in all.
        AdvanceClock(kGestureMilliseconds);
    }
};
} // namespace

std::unique_ptr<GestureInput> CreateHeadlessInput()
{
    return std::make_unique<HeadlessInput>();
}
