/*
 * Injects pointer and key events into the X server over a private connection, then waits until the
 * program in this process has dealt with them. The sending methods queue XTest requests, and Sync
 * pushes them through and waits for the server. FDisplay stays null when the constructor fails,
 * and the sending methods use it as it is, so a caller asks IsOpen() first. Key and the typing
 * methods go through LockGroup, which remembers the locked keyboard group in FLockedGroup.
 * Cyrillic text needs InstallRussianGroup first, and WaitUntilIdle normally follows an injection.
 */
#include "tests/support/xtest_input.h"

#include "platform/forms/forms.h"
#include "platform/rtl/clock.h"
#include "platform/user/window_api.h"

// X headers declare global types by these names. Renaming them during the includes leaves the
// plain names to the platform headers; the Xlib functions have C linkage, so linking is
// unaffected.
#define Window XWindow
#define Region XRegion
#define Screen XScreen
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef Window
#undef Region
#undef Screen

#include <unistd.h>

namespace xtest
{
namespace
{

// The Russian letters and the Latin keys that carry them on a Russian keyboard.
struct RussianKey
{
    // Finds the physical key; the two Cyrillic keysyms below go into that key's second group.
    KeySym Latin;
    char32_t Small;
    KeySym SmallSym;
    KeySym CapitalSym;
};

// Each letter stands in one row, so TypeCharacter can stop at the first match and the order of
// rows does not matter.
constexpr RussianKey kRussianKeys[] = {
    {XK_q, U'й', XK_Cyrillic_shorti, XK_Cyrillic_SHORTI},
    {XK_w, U'ц', XK_Cyrillic_tse, XK_Cyrillic_TSE},
    {XK_e, U'у', XK_Cyrillic_u, XK_Cyrillic_U},
    {XK_r, U'к', XK_Cyrillic_ka, XK_Cyrillic_KA},
    {XK_t, U'е', XK_Cyrillic_ie, XK_Cyrillic_IE},
    {XK_y, U'н', XK_Cyrillic_en, XK_Cyrillic_EN},
    {XK_u, U'г', XK_Cyrillic_ghe, XK_Cyrillic_GHE},
    {XK_i, U'ш', XK_Cyrillic_sha, XK_Cyrillic_SHA},
    {XK_o, U'щ', XK_Cyrillic_shcha, XK_Cyrillic_SHCHA},
    {XK_p, U'з', XK_Cyrillic_ze, XK_Cyrillic_ZE},
    {XK_bracketleft, U'х', XK_Cyrillic_ha, XK_Cyrillic_HA},
    {XK_bracketright, U'ъ', XK_Cyrillic_hardsign, XK_Cyrillic_HARDSIGN},
    {XK_a, U'ф', XK_Cyrillic_ef, XK_Cyrillic_EF},
    {XK_s, U'ы', XK_Cyrillic_yeru, XK_Cyrillic_YERU},
    {XK_d, U'в', XK_Cyrillic_ve, XK_Cyrillic_VE},
    {XK_f, U'а', XK_Cyrillic_a, XK_Cyrillic_A},
    {XK_g, U'п', XK_Cyrillic_pe, XK_Cyrillic_PE},
    {XK_h, U'р', XK_Cyrillic_er, XK_Cyrillic_ER},
    {XK_j, U'о', XK_Cyrillic_o, XK_Cyrillic_O},
    {XK_k, U'л', XK_Cyrillic_el, XK_Cyrillic_EL},
    {XK_l, U'д', XK_Cyrillic_de, XK_Cyrillic_DE},
    {XK_semicolon, U'ж', XK_Cyrillic_zhe, XK_Cyrillic_ZHE},
    {XK_apostrophe, U'э', XK_Cyrillic_e, XK_Cyrillic_E},
    {XK_z, U'я', XK_Cyrillic_ya, XK_Cyrillic_YA},
    {XK_x, U'ч', XK_Cyrillic_che, XK_Cyrillic_CHE},
    {XK_c, U'с', XK_Cyrillic_es, XK_Cyrillic_ES},
    {XK_v, U'м', XK_Cyrillic_em, XK_Cyrillic_EM},
    {XK_b, U'и', XK_Cyrillic_i, XK_Cyrillic_I},
    {XK_n, U'т', XK_Cyrillic_te, XK_Cyrillic_TE},
    {XK_m, U'ь', XK_Cyrillic_softsign, XK_Cyrillic_SOFTSIGN},
    {XK_comma, U'б', XK_Cyrillic_be, XK_Cyrillic_BE},
    {XK_period, U'ю', XK_Cyrillic_yu, XK_Cyrillic_YU},
    {XK_grave, U'ё', XK_Cyrillic_io, XK_Cyrillic_IO},
};

// The capital of a small Russian letter: ё stands apart from the rest of the alphabet.
char32_t CapitalOf(char32_t small)
{
    // й U+0439 less 0x20 is Й U+0419. The same step from ё U+0451 would give U+0431, the small б,
    // while Ё is U+0401.
    return small == U'ё' ? U'Ё' : small - 0x20;
}

// Decodes one UTF-8 character at pos and moves past it; U+FFFD for a malformed sequence.
char32_t NextCharacter(const std::string& text, size_t& pos)
{
    // The cast keeps bytes from 0x80 up positive where char is signed, so the comparisons below
    // work.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80)
        return lead;
    // The number of continuation bytes the lead announces; -1 for 0x80 to 0xBF, which cannot start
    // a character.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The sign is tested first, since -1 turned into size_t would spoil the sum. pos already
    // stands past the lead, so a bad one is skipped and the caller still moves on.
    if (extra < 0 || pos + size_t(extra) > text.size())
        return U'\uFFFD';
    // Keeps the payload bits of the lead: mask 0x1F for one extra byte, 0x0F for two, 0x07 for
    // three.
    char32_t value = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // pos stays on the offending byte, so a following call would start decoding there.
        if ((byte(pos) & 0xC0) != 0x80)
            return U'\uFFFD';
        // For й, bytes D0 B9: the lead leaves 0x10, shifted to 0x400, and 0x39 joins it to make
        // 0x439.
        value = (value << 6) | (byte(pos++) & 0x3F);
    }
    return value;
}

unsigned ButtonNumber(Button button)
{
    return static_cast<unsigned>(button);
}

}  // namespace

Input::Input(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return;
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // The connection is closed here because FDisplay is not set yet and the destructor would not
    // know of it.
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return;
    }
    // Our input must not wait behind another client's grab of the server.
    XTestGrabControl(display, True);
    FDisplay = display;
}

Input::~Input()
{
    if (!FDisplay)
        return;
    // The group lock belongs to the server's keyboard and would outlast this connection, leaving
    // later input in Russian.
    LockGroup(0);
    XCloseDisplay(FDisplay);
}

void Input::InstallRussianGroup()
{
    for (const RussianKey& key : kRussianKeys) {
        const KeyCode code = XKeysymToKeycode(FDisplay, key.Latin);
        if (code == 0)
            continue;
        // The core mapping takes the keysyms in pairs, two for each group: the q key becomes q, Q,
        // й, Й. The first pair is read back from the key, so Latin typing stays as it was.
        const KeySym syms[4] = {XkbKeycodeToKeysym(FDisplay, code, 0, 0), XkbKeycodeToKeysym(FDisplay, code, 0, 1),
                                key.SmallSym, key.CapitalSym};
        XChangeKeyboardMapping(FDisplay, code, 4, const_cast<KeySym*>(syms), 1);
    }
    XSync(FDisplay, False);
}

void Input::MoveTo(const TPoint& screen)
{
    // -1 means the screen the pointer is on. The last argument is a delay in milliseconds, and
    // CurrentTime is 0, so the event is made at once.
    XTestFakeMotionEvent(FDisplay, -1, screen.X, screen.Y, CurrentTime);
    Sync();
}

void Input::Press(Button button)
{
    XTestFakeButtonEvent(FDisplay, ButtonNumber(button), True, CurrentTime);
    Sync();
}

void Input::Release(Button button)
{
    XTestFakeButtonEvent(FDisplay, ButtonNumber(button), False, CurrentTime);
    Sync();
}

void Input::Click(const TPoint& screen, Button button)
{
    XTestFakeMotionEvent(FDisplay, -1, screen.X, screen.Y, CurrentTime);
    XTestFakeButtonEvent(FDisplay, ButtonNumber(button), True, CurrentTime);
    XTestFakeButtonEvent(FDisplay, ButtonNumber(button), False, CurrentTime);
    Sync();
}

// Both clicks are queued without a delay and sent together, which keeps them close in time and at
// the same point.
void Input::DoubleClick(const TPoint& screen)
{
    XTestFakeMotionEvent(FDisplay, -1, screen.X, screen.Y, CurrentTime);
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(FDisplay, Button1, True, CurrentTime);
        XTestFakeButtonEvent(FDisplay, Button1, False, CurrentTime);
    }
    Sync();
}

void Input::Drag(const TPoint& from, const TPoint& to, int steps)
{
    XTestFakeMotionEvent(FDisplay, -1, from.X, from.Y, CurrentTime);
    XTestFakeButtonEvent(FDisplay, Button1, True, CurrentTime);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps the rounding from adding up, and the last step lands
        // exactly on the target: from 10 to 20 in 4 steps gives 12, 15, 17, 20. With steps at 0
        // the loop is skipped, so nothing is divided by zero and the button is released where it
        // was pressed.
        XTestFakeMotionEvent(FDisplay, -1, from.X + (to.X - from.X) * step / steps,
                             from.Y + (to.Y - from.Y) * step / steps, CurrentTime);
    }
    XTestFakeButtonEvent(FDisplay, Button1, False, CurrentTime);
    Sync();
}

void Input::Wheel(const TPoint& screen, int steps)
{
    XTestFakeMotionEvent(FDisplay, -1, screen.X, screen.Y, CurrentTime);
    // X reports each wheel step as a press and release of a button. -3 gives three of Button5; 0
    // just moves the pointer.
    const unsigned button = steps > 0 ? Button4 : Button5;
    for (int step = 0; step < (steps > 0 ? steps : -steps); ++step) {
        XTestFakeButtonEvent(FDisplay, button, True, CurrentTime);
        XTestFakeButtonEvent(FDisplay, button, False, CurrentTime);
    }
    Sync();
}

// Shift is not added for a capital or a shifted sign: XK_A without kShift presses the same key as
// XK_a. When no key is found, it returns before anything is pressed.
bool Input::Key(unsigned long keysym, unsigned modifiers)
{
    const KeyCode code = XKeysymToKeycode(FDisplay, keysym);
    if (code == 0)
        return false;
    LockGroup(0);
    HoldModifiers(modifiers, true);
    Fake(code, true);
    Fake(code, false);
    HoldModifiers(modifiers, false);
    Sync();
    return true;
}

// A malformed sequence decodes to U+FFFD, which TypeCharacter refuses, so typing stops there.
// Empty text counts as typed. The first group is locked again on failure too.
bool Input::Type(const std::string& utf8)
{
    bool typed = true;
    for (size_t pos = 0; pos < utf8.size() && typed;)
        typed = TypeCharacter(NextCharacter(utf8, pos));
    LockGroup(0);
    Sync();
    return typed;
}

unsigned Input::PressThroughSpareKeycode(unsigned long keysym)
{
    int first = 0;
    int last = 0;
    XDisplayKeycodes(FDisplay, &first, &last);
    int spare = 0;
    // Searches from the top for a code whose first keysym is empty. 0 can mean "none found"
    // because X key codes start at 8.
    for (int code = last; code >= first && spare == 0; --code) {
        if (XkbKeycodeToKeysym(FDisplay, KeyCode(code), 0, 0) == NoSymbol)
            spare = code;
    }
    if (spare == 0)
        return 0;
    LockGroup(0);
    KeySym mapped[1] = {KeySym(keysym)};
    XChangeKeyboardMapping(FDisplay, spare, 1, mapped, 1);
    // The new mapping is announced to the clients before the press, so the program can learn the
    // keysym before it translates the key.
    Sync();
    Fake(unsigned(spare), true);
    Sync();
    return unsigned(spare);
}

// Takes a nonzero code from PressThroughSpareKeycode. Once unmapped, the code counts as spare
// again for the next search.
void Input::ReleaseSpareKeycode(unsigned keycode)
{
    KeySym unmapped[1] = {NoSymbol};
    XChangeKeyboardMapping(FDisplay, int(keycode), 1, unmapped, 1);
    Sync();
    Fake(keycode, false);
    Sync();
}

bool Input::TypeCharacter(char32_t character)
{
    for (const RussianKey& key : kRussianKeys) {
        if (character != key.Small && character != CapitalOf(key.Small))
            continue;
        const KeyCode code = XKeysymToKeycode(FDisplay, key.Latin);
        // Without this test a key lacking the second group would pass for typed while making
        // something other than the Russian letter.
        if (code == 0 || XkbKeycodeToKeysym(FDisplay, code, 1, 0) != key.SmallSym)
            return false;  // the keyboard has no Russian group
        LockGroup(1);
        const unsigned shift = character == key.Small ? kNoModifier : kShift;
        HoldModifiers(shift, true);
        Fake(code, true);
        Fake(code, false);
        HoldModifiers(shift, false);
        return true;
    }
    KeySym sym = character;  // Latin-1 keysyms are their characters
    if (character == U'\n')
        sym = XK_Return;
    else if (character == U'\t')
        sym = XK_Tab;
    else if (character < 0x20 || character > 0xFF)
        return false;
    const KeyCode code = XKeysymToKeycode(FDisplay, sym);
    if (code == 0)
        return false;
    LockGroup(0);
    // Shift is held when the plain key gives another keysym: for 'A' the unshifted level is 'a',
    // so Shift goes down.
    const unsigned shift = XkbKeycodeToKeysym(FDisplay, code, 0, 0) == sym ? kNoModifier : kShift;
    HoldModifiers(shift, true);
    Fake(code, true);
    Fake(code, false);
    HoldModifiers(shift, false);
    return true;
}

void Input::Sync()
{
    // The second round trip starts after the server's answer to the first was written, which it
    // does together with the events our requests made for other clients.
    XSync(FDisplay, False);
    XSync(FDisplay, False);
}

void Input::Fake(unsigned keycode, bool press)
{
    XTestFakeKeyEvent(FDisplay, keycode, press ? True : False, CurrentTime);
}

// Goes through the keys in the same order for press and release: kCtrl | kShift is 3, so Control_L
// comes first, then Shift_L. kNoModifier sends nothing.
void Input::HoldModifiers(unsigned modifiers, bool press)
{
    const std::pair<Modifier, KeySym> keys[] = {{kCtrl, XK_Control_L}, {kAlt, XK_Alt_L}, {kShift, XK_Shift_L}};
    for (const auto& [modifier, sym] : keys) {
        if (modifiers & modifier)
            Fake(XKeysymToKeycode(FDisplay, sym), press);
    }
}

// Skips the request when the group is already locked. FLockedGroup stays right as long as this
// connection's group changes go through here.
void Input::LockGroup(unsigned group)
{
    if (group == FLockedGroup)
        return;
    XkbLockGroup(FDisplay, XkbUseCoreKbd, group);
    FLockedGroup = group;
}

bool WaitUntilIdle(Input& input, int timeoutMs)
{
    const DWORD start = GetTickCount();
    // Two quiet looks in a row: what the program's own requests made the server send (a mapped
    // window's exposure, a focus change) arrives between them.
    int quietLooks = 0;
    while (quietLooks < 2) {
        // The unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The limit is looked at between passes, so a long message handler can overrun it.
        if (int(GetTickCount() - start) > timeoutMs)
            return false;
        input.Sync();
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // takes in what the connection holds
        // The high word tells what is in the queue now; the low word tells what was added since
        // the last look.
        if (HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0) {
            ++quietLooks;
            usleep(2000);
        } else {
            // Handling messages can cause new ones, so the count of quiet looks starts over.
            quietLooks = 0;
            Application()->ProcessMessages();
        }
    }
    return true;
}

}  // namespace xtest
