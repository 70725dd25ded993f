#pragma once

// A user's hands on a real X server: pointer and keyboard input injected through the XTest
// extension from a connection of its own, so that it reaches the program's windows through the
// server, its focus and grabs, and the backend's translation, as a person's input does. Xlib stays
// out of this header; keysyms are the XK_ names of <X11/keysym.h> (macros only).
#include "platform/rtl/geometry.h"

#include <X11/keysym.h>

#include <string>

struct _XDisplay;

namespace xtest
{

enum Modifier : unsigned
{
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
};

enum class Button : unsigned
{
    Left = 1,
    Middle = 2,
    Right = 3,
};

class Input
{
public:
    // Opens the display named (nullptr: $DISPLAY). IsOpen() is false when it cannot be opened or
    // the server does not speak XTest.
    explicit Input(const char* displayName = nullptr);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    bool IsOpen() const { return FDisplay != nullptr; }
    _XDisplay* Connection() const { return FDisplay; }

    // Gives the Latin letter keys a second group with the Russian letters where a Russian
    // keyboard has them, as a user with a us+ru layout has. Type needs it for Cyrillic text; do it
    // before the program connects, so that its keyboard map is current from the start.
    void InstallRussianGroup();

    void MoveTo(const TPoint& screen);
    void Press(Button button = Button::Left);
    void Release(Button button = Button::Left);
    void Click(const TPoint& screen, Button button = Button::Left);
    void DoubleClick(const TPoint& screen);
    // Presses at from, moves there in steps to to, releases.
    void Drag(const TPoint& from, const TPoint& to, int steps = 4);
    // Wheel steps at a point: positive away from the user (button 4), negative towards (button 5).
    void Wheel(const TPoint& screen, int steps);

    // Presses and releases the key that makes the keysym (in the first group), with the modifiers
    // held around it. Answers false when no key of the keyboard makes it.
    bool Key(unsigned long keysym, unsigned modifiers = kNoModifier);
    // Types UTF-8 text key by key: Latin, digits, US punctuation and the Russian letters (the
    // Russian group locked while they are typed). Answers false at the first character no key
    // makes, having typed those before it.
    bool Type(const std::string& utf8);
    // Presses a keysym no key makes as typing tools do: a spare key code is mapped to it for the
    // press. Answers the key code, 0 when the keyboard has no spare one.
    unsigned PressThroughSpareKeycode(unsigned long keysym);
    // Maps the spare key code away again, then releases it: the program reads a release that
    // translates to nothing.
    void ReleaseSpareKeycode(unsigned keycode);

    // Returns once the server has taken every request sent so far and the events they made have
    // been written to their clients.
    void Sync();

private:
    void Fake(unsigned keycode, bool press);
    void HoldModifiers(unsigned modifiers, bool press);
    bool TypeCharacter(char32_t character);
    void LockGroup(unsigned group);

    _XDisplay* FDisplay = nullptr;
    unsigned FLockedGroup = 0;
};

// Runs this process's message loop until what was injected has arrived and been handled and no
// message is waiting, or timeoutMs passed. Answers whether it became idle. For a program running
// in this process on the display the input goes to.
bool WaitUntilIdle(Input& input, int timeoutMs = 5000);

}  // namespace xtest
