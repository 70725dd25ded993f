// The X11 backend's pure parts, fed synthetic events: no X server is needed. The backend's private
// header is read here because these are its own tests.
#include "platform/rtl/ansi_string.h"
#include "platform/user/keyboard_layout.h"
#include "platform/user/cursors.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/x11_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// Last: Xlib's macros (None, Bool) must not reach the headers above.
#include "platform/user/x11_private.h"

using namespace x11;

namespace {

// The cast to an unsigned byte matters for letters above 0x7F, which could otherwise be negative
// and differ from the BYTE the backend returns.
BYTE Cp(const AnsiString& oneCharacter)
{
    return BYTE(oneCharacter.at(0));
}

// Xkb puts the group in bits 13 and 14 of the state; group 2 is the second layout (Russian here).
constexpr unsigned kSecondGroup = 1u << 13;
// Num Lock is the second modifier on every keymap the server ships.
constexpr unsigned kNumLock = Mod2Mask;

} // namespace

TEST(X11Keys, KeysymsTypeTheirCp1251Characters)
{
    struct Case
    {
        KeySym Sym;
        BYTE Expected;
    };
    // Zero means that the keysym types nothing, as for arrows, Shift and characters CP1251 lacks.
    // A Unicode keysym is 0x1000000 plus the code point, so 0x1000416 is U+0416 and 0x100263A is
    // U+263A. The control keys type their ASCII codes, and Enter on the pad gives the same 13 as
    // the main one.
    const Case cases[] = {
        {XK_a, 'a'},
        {XK_asciitilde, '~'},
        {XK_Cyrillic_a, Cp("а"_cp)},
        {XK_Cyrillic_YA, Cp("Я"_cp)},
        {XK_Cyrillic_yu, Cp("ю"_cp)},
        {XK_Cyrillic_HARDSIGN, Cp("Ъ"_cp)},
        {XK_Cyrillic_io, Cp("ё"_cp)},
        {XK_Cyrillic_IO, Cp("Ё"_cp)},
        {XK_Ukrainian_i, Cp("і"_cp)},
        {XK_numerosign, Cp("№"_cp)},
        {0xaa9, Cp("—"_cp)},
        {XK_EuroSign, Cp("€"_cp)},
        {0x1000416, Cp("Ж"_cp)}, // a Unicode keysym
        {XK_Return, 13},
        {XK_KP_Enter, 13},
        {XK_BackSpace, 8},
        {XK_Tab, 9},
        {XK_Escape, 27},
        {XK_KP_5, '5'},
        {XK_KP_Decimal, '.'},
        {XK_Left, 0},
        {XK_Shift_L, 0},
        {XK_F5, 0},
        {0x100263A, 0}, // a smiling face: not in CP1251
        {XK_Arabic_alef, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1251FromKeysym(c.Sym), c.Expected) << "keysym 0x" << std::hex << c.Sym;
}

TEST(X11Keys, CyrillicBlockCoversTheRussianAlphabetOnce)
{
    // Every keysym of the block types a distinct letter, the capitals sit 0x20 keysyms and 0x20
    // code bytes above the small letters, and together they are the whole alphabet without Ё.
    std::set<BYTE> seen;
    // The 32 small letters are 0x6c0 to 0x6df and the capitals 0x6e0 to 0x6ff. The keysyms don't
    // follow alphabetical order, so the loop checks the range and the distance to the capital, not
    // a fixed offset between keysym and byte.
    for (KeySym sym = 0x6c0; sym <= 0x6df; ++sym) {
        const BYTE small = Cp1251FromKeysym(sym);
        const BYTE capital = Cp1251FromKeysym(sym + 0x20);
        EXPECT_GE(small, 0xE0) << "keysym 0x" << std::hex << sym;
        EXPECT_EQ(capital, small - 0x20) << "keysym 0x" << std::hex << sym;
        seen.insert(small);
        seen.insert(capital);
    }
    // The set drops duplicates, so 64 entries prove that no two keysyms type the same letter; the
    // range checks above would let such a pair pass.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(X11Keys, KeysymsNameTheKeyTheyLieOn)
{
    struct Case
    {
        KeySym Sym;
        WORD Expected;
    };
    // A shifted symbol names the key it is printed on, so the exclamation mark gives '1', and
    // small and capital letters give the same key. The pad sends different keysyms with and
    // without Num Lock, so XK_KP_7 and XK_KP_Home lead to different virtual keys. An unknown
    // keysym gives 0.
    const Case cases[] = {
        {XK_a, 'A'},
        {XK_Z, 'Z'},
        {XK_5, '5'},
        {XK_exclam, '1'},
        {XK_question, VK_OEM_2},
        {XK_bracketleft, VK_OEM_4},
        {XK_F10, VK_F10},
        {XK_KP_7, VK_NUMPAD7},
        {XK_KP_Home, VK_HOME},
        {XK_KP_Add, VK_ADD},
        {XK_Menu, VK_APPS},
        {XK_Prior, VK_PRIOR},
        {XK_Control_R, VK_RCONTROL},
        {XK_ISO_Level3_Shift, VK_RMENU},
        {XK_Caps_Lock, VK_CAPITAL},
        // Cyrillic letters by their place on the Russian keyboard.
        {XK_Cyrillic_ef, 'A'},
        {XK_Cyrillic_ya, 'Z'},
        {XK_Cyrillic_SHORTI, 'Q'},
        {XK_Cyrillic_io, VK_OEM_3},
        {XK_Cyrillic_ZHE, VK_OEM_1},
        {XK_Cyrillic_be, VK_OEM_COMMA},
        {XK_Cyrillic_hardsign, VK_OEM_6},
        {0x12345, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyFromKeysym(c.Sym), c.Expected) << "keysym 0x" << std::hex << c.Sym;
}

TEST(X11Keys, KeyEventsBecomeKeysCharactersAndLayouts)
{
    struct Case
    {
        const char* What;
        // Base is the keysym of the key without modifiers or group, and Typed is what the state
        // made of it. They differ for Shift, for the second layout and for the pad under Num Lock.
        KeySym Base;
        KeySym Typed;
        unsigned State;
        unsigned Keycode;
        WORD Vk;
        BYTE Character;
        bool IsExtended;
        std::uintptr_t LayoutId;
    };
    // Base names the key, except on the pad, where Typed settles it: with Num Lock XK_KP_Home
    // becomes VK_NUMPAD7. The layout follows from letters, not from the group bit alone: a Russian
    // keymap in the first group still reports Russian, and a digit in the second group reports 0.
    // Ctrl turns C into 0x43 - 0x40 = 3 even when the layout types a Cyrillic letter, Ctrl with
    // Alt types nothing, and Alt alone keeps the character.
    const Case cases[] = {
        {"US g", XK_g, XK_g, 0, 42, 'G', 'g', false, kLayoutIdUS},
        {"US Shift+g", XK_g, XK_G, ShiftMask, 42, 'G', 'G', false, kLayoutIdUS},
        {"Russian g key", XK_g, XK_Cyrillic_pe, kSecondGroup, 42, 'G', Cp("п"_cp), false, kLayoutIdRussian},
        {"Russian Shift+g key", XK_g, XK_Cyrillic_PE, kSecondGroup | ShiftMask, 42, 'G', Cp("П"_cp), false,
         kLayoutIdRussian},
        {"Russian-only keymap", XK_Cyrillic_ya, XK_Cyrillic_ya, 0, 52, 'Z', Cp("я"_cp), false,
         kLayoutIdRussian},
        {"Ctrl+C typed in Russian", XK_c, XK_Cyrillic_es, ControlMask | kSecondGroup, 54, 'C', 3, false,
         kLayoutIdRussian},
        {"Ctrl+Alt+C", XK_c, XK_c, ControlMask | Mod1Mask, 54, 'C', 0, false, kLayoutIdUS},
        {"Alt+F", XK_f, XK_f, Mod1Mask, 41, 'F', 'f', false, kLayoutIdUS},
        {"pad 7 with Num Lock", XK_KP_Home, XK_KP_7, kNumLock, 79, VK_NUMPAD7, '7', false, 0},
        {"pad 7 without Num Lock", XK_KP_Home, XK_KP_Home, 0, 79, VK_HOME, 0, false, 0},
        {"grey Home", XK_Home, XK_Home, 0, 110, VK_HOME, 0, true, 0},
        {"pad Enter", XK_KP_Enter, XK_KP_Enter, 0, 104, VK_RETURN, 13, true, 0},
        {"main Enter", XK_Return, XK_Return, 0, 36, VK_RETURN, 13, false, 0},
        {"right Ctrl", XK_Control_R, XK_Control_R, 0, 105, VK_RCONTROL, 0, true, 0},
        {"digit in Russian", XK_3, XK_3, kSecondGroup, 12, '3', '3', false, 0},
        {"Euro on a third level", NoSymbol, XK_EuroSign, 0, 26, 0, Cp("€"_cp), false, 0},
    };
    for (const Case& c : cases) {
        const KeyInput key = TranslateKey(c.Base, c.Typed, c.State, c.Keycode);
        EXPECT_EQ(key.VirtualKey, c.Vk) << c.What;
        EXPECT_EQ(key.Character, c.Character) << c.What;
        EXPECT_EQ(key.IsExtended, c.IsExtended) << c.What;
        EXPECT_EQ(key.LayoutId, c.LayoutId) << c.What;
        // X keycodes lie 8 above the scan codes, so keycode 42 gives 34 and the main Enter, 36,
        // gives 28. Without a virtual key the scan code is 0 as well, as in the Euro case, whose
        // keycode is 26.
        EXPECT_EQ(key.ScanCode, c.Vk ? c.Keycode - 8 : 0) << c.What;
    }
}

// In a key state byte, bit 0 is the toggle and bit 7 says that the key is down. SyncLockToggles
// may change just the toggle bits, from the modifiers in the event, and returns whether it changed
// anything.
TEST(X11Keys, LockTogglesFollowTheEventState)
{
    struct Case
    {
        const char* What;
        unsigned State;
        BYTE CapsBefore;
        BYTE NumBefore;
        unsigned NumLockMask;
        BYTE CapsAfter;
        BYTE NumAfter;
        bool IsChanged;
    };
    // A lock key held down while its toggle goes off turns 0x81 into 0x80. When the Num Lock mask
    // is 0 its state can't be read from the event, so the old 0x01 has to stay and no change is
    // reported.
    const Case cases[] = {
        {"both already right", LockMask | kNumLock, 0x01, 0x01, kNumLock, 0x01, 0x01, false},
        {"caps turned on elsewhere", LockMask, 0x00, 0x00, kNumLock, 0x01, 0x00, true},
        {"num turned off elsewhere", 0, 0x00, 0x01, kNumLock, 0x00, 0x00, true},
        {"held key keeps its down bit", 0, 0x81, 0x00, kNumLock, 0x80, 0x00, true},
        {"no Num Lock modifier known", 0, 0x00, 0x01, 0, 0x00, 0x01, false},
    };
    for (const Case& c : cases) {
        BYTE keyState[256] = {};
        keyState[VK_CAPITAL] = c.CapsBefore;
        keyState[VK_NUMLOCK] = c.NumBefore;
        EXPECT_EQ(SyncLockToggles(c.State, c.NumLockMask, keyState), c.IsChanged) << c.What;
        EXPECT_EQ(keyState[VK_CAPITAL], c.CapsAfter) << c.What;
        EXPECT_EQ(keyState[VK_NUMLOCK], c.NumAfter) << c.What;
    }
}

TEST(X11Pointer, ButtonsWheelAndMotionUseScreenCoordinates)
{
    struct Case
    {
        int Type;
        unsigned Button;
        bool IsIgnored;
        NativeMouseAction Action;
        MouseButton Expected;
        int WheelDelta;
    };
    // X sends the wheel as presses of buttons 4 and 5, one press per notch, so their releases are
    // ignored or a notch would count twice. Wheel and motion results carry MouseButton::Left as a
    // filler value. Buttons 6 and 8 and events of another type give no input at all.
    const Case cases[] = {
        {ButtonPress, Button1, false, NativeMouseAction::Press, MouseButton::Left, 0},
        {ButtonRelease, Button1, false, NativeMouseAction::Release, MouseButton::Left, 0},
        {ButtonPress, Button2, false, NativeMouseAction::Press, MouseButton::Middle, 0},
        {ButtonRelease, Button3, false, NativeMouseAction::Release, MouseButton::Right, 0},
        {ButtonPress, Button4, false, NativeMouseAction::Wheel, MouseButton::Left, WHEEL_DELTA},
        {ButtonPress, Button5, false, NativeMouseAction::Wheel, MouseButton::Left, -WHEEL_DELTA},
        {ButtonRelease, Button4, true, {}, {}, 0},
        {ButtonRelease, Button5, true, {}, {}, 0},
        {ButtonPress, 6, true, {}, {}, 0}, // sideways wheel
        {ButtonPress, 8, true, {}, {}, 0}, // back
        {MotionNotify, 0, false, NativeMouseAction::Move, MouseButton::Left, 0},
        {KeyPress, 0, true, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // XEvent is a union, so just the member that belongs to the type is filled in; writing
        // both would overwrite shared storage.
        XEvent event{};
        event.type = c.Type;
        // Window coordinates differ from root ones: only the root ones are screen coordinates.
        if (c.Type == MotionNotify) {
            event.xmotion.x = 5;
            event.xmotion.y = 6;
            event.xmotion.x_root = 105;
            event.xmotion.y_root = 206;
        } else {
            event.xbutton.button = c.Button;
            event.xbutton.x = 5;
            event.xbutton.y = 6;
            event.xbutton.x_root = 105;
            event.xbutton.y_root = 206;
        }
        const std::optional<PointerInput> input = TranslatePointer(event);
        const std::string what = "type " + std::to_string(c.Type) + " button " + std::to_string(c.Button);
        // For an ignored event there is no value to compare, so the expected columns of that row
        // are unused.
        if (c.IsIgnored) {
            EXPECT_FALSE(input.has_value()) << what;
            continue;
        }
        ASSERT_TRUE(input.has_value()) << what;
        EXPECT_EQ(input->Action, c.Action) << what;
        EXPECT_EQ(input->Button, c.Expected) << what;
        EXPECT_EQ(input->WheelDelta, c.WheelDelta) << what;
        EXPECT_EQ(input->Screen, (TPoint{105, 206})) << what;
    }
}

TEST(X11Pointer, LeavingForElsewhereIsAMoveThere)
{
    struct Case
    {
        int Mode;
        int Detail;
        bool IsMove;
    };
    // A normal crossing counts as a move unless the pointer went into a child window. Crossings
    // caused by a grab starting or ending are dropped, since the pointer itself didn't move.
    const Case cases[] = {
        {NotifyNormal, NotifyNonlinear, true}, {NotifyNormal, NotifyAncestor, true},
        {NotifyNormal, NotifyInferior, false}, // into a child window of ours
        {NotifyGrab, NotifyNonlinear, false},  {NotifyUngrab, NotifyNonlinear, false},
    };
    for (const Case& c : cases) {
        XEvent event{};
        event.type = LeaveNotify;
        event.xcrossing.mode = c.Mode;
        event.xcrossing.detail = c.Detail;
        // The window's origin is at (100, 200) here, so x = -3 lies just outside its left edge and
        // the root position is (97, 207). The move has to report that outside point.
        event.xcrossing.x = -3;
        event.xcrossing.y = 7;
        event.xcrossing.x_root = 97;
        event.xcrossing.y_root = 207;
        const std::optional<PointerInput> input = TranslatePointer(event);
        // This is a fatal check, but it passes for an expected empty result too, so the test of
        // input below is still needed.
        ASSERT_EQ(input.has_value(), c.IsMove) << "mode " << c.Mode << " detail " << c.Detail;
        if (input) {
            EXPECT_EQ(input->Action, NativeMouseAction::Move);
            EXPECT_EQ(input->Screen, (TPoint{97, 207}));
        }
    }
}

TEST(X11Focus, OnlyRealMovesBetweenWindowsCount)
{
    struct Case
    {
        int Type;
        int Mode;
        int Detail;
        // True means focus gained, false means focus lost, and no value means that the event is to
        // be ignored.
        std::optional<bool> Expected;
    };
    // Focus changes made by a grab starting or ending are ignored, while a real change that
    // happens during a grab counts. A move into a child window, and the events sent because the
    // pointer is in the window or on the root, don't count either.
    const Case cases[] = {
        {FocusIn, NotifyNormal, NotifyNonlinear, true},
        {FocusIn, NotifyNormal, NotifyAncestor, true},
        {FocusOut, NotifyNormal, NotifyNonlinear, false},
        {FocusIn, NotifyWhileGrabbed, NotifyNonlinear, true},
        {FocusOut, NotifyGrab, NotifyNonlinear, std::nullopt},
        {FocusIn, NotifyUngrab, NotifyNonlinear, std::nullopt},
        {FocusOut, NotifyNormal, NotifyInferior, std::nullopt},
        {FocusIn, NotifyNormal, NotifyPointer, std::nullopt},
        {FocusIn, NotifyNormal, NotifyPointerRoot, std::nullopt},
    };
    for (const Case& c : cases) {
        XFocusChangeEvent event{};
        event.type = c.Type;
        event.mode = c.Mode;
        event.detail = c.Detail;
        // Comparing the optionals directly keeps an ignored event apart from a lost focus; testing
        // the value as a condition would merge the two.
        EXPECT_EQ(TranslateFocus(event), c.Expected)
            << "type " << c.Type << " mode " << c.Mode << " detail " << c.Detail;
    }
}

TEST(X11Connection, WorkAreaIsClippedToTheScreenAndNonsenseIsIgnored)
{
    const TSize screen{1024, 768};
    const TRect whole{0, 0, 1024, 768};
    struct Case
    {
        const char* What;
        std::vector<long> Numbers;
        TRect Expected;
    };
    // The numbers are x, y, width and height, while the result holds edges: {48, 0, 976, 768} ends
    // at 48 + 976 = 1024. An area that is too wide is cut, so 100 + 2000 = 2100 becomes 1024. A
    // negative origin is refused instead of cut: cutting {-5, 0, 1024, 768} would leave 1019 as
    // the right edge, but the whole screen is expected.
    const Case cases[] = {
        {"panel at the bottom", {0, 0, 1024, 740}, {0, 0, 1024, 740}},
        {"panel at the left", {48, 0, 976, 768}, {48, 0, 1024, 768}},
        {"wider than the screen", {100, 0, 2000, 768}, {100, 0, 1024, 768}},
        {"missing", {}, whole},
        {"too few numbers", {0, 0, 1024}, whole},
        {"negative", {-5, 0, 1024, 768}, whole},
        {"off the screen", {2000, 0, 10, 10}, whole},
        {"empty", {0, 0, 0, 0}, whole},
        {"absurd", {0, 0, 1L << 40, 768}, whole},
    };
    // The missing case passes a null pointer with a count of 0, so the function has to check the
    // count before it reads.
    for (const Case& c : cases)
        EXPECT_EQ(
            WorkAreaFromNumbers(c.Numbers.empty() ? nullptr : c.Numbers.data(), c.Numbers.size(), screen),
            c.Expected)
            << c.What;
}

TEST(X11Cursors, EverySystemCursorHasAFontShape)
{
    const int ids[] = {IDC_ARROW, IDC_IBEAM,    IDC_WAIT,        IDC_CROSS,  IDC_UPARROW, IDC_SIZE,
                       IDC_ICON,  IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE, IDC_SIZENS,  IDC_SIZEALL,
                       IDC_NO,    IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    // Zero is a valid glyph of the X cursor font, so the check is for 0 or more; -1 stands for an
    // id without a shape, as the last line shows.
    for (int id : ids)
        EXPECT_GE(CursorFontShape(id), 0) << "cursor " << id;
    EXPECT_EQ(CursorFontShape(IDC_ARROW), XC_left_ptr);
    EXPECT_EQ(CursorFontShape(IDC_IBEAM), XC_xterm);
    EXPECT_EQ(CursorFontShape(IDC_SIZEWE), XC_sb_h_double_arrow);
    EXPECT_EQ(CursorFontShape(IDC_SIZENS), XC_sb_v_double_arrow);
    EXPECT_EQ(CursorFontShape(IDC_HAND), XC_hand2);
    EXPECT_EQ(CursorFontShape(12345), -1);
}

TEST(X11Present, PixelsArePackedIntoTheVisualsChannels)
{
    // A layout is the red, green and blue masks, the bits per pixel and the byte order. The four
    // differ in channel width and order: 8 bits each, 5-6-5, 8 bits with red and blue swapped, and
    // 10 bits each.
    const PixelLayout direct{0xFF0000, 0xFF00, 0xFF, 32, LSBFirst};
    const PixelLayout rgb565{0xF800, 0x07E0, 0x001F, 16, LSBFirst};
    const PixelLayout bgr{0xFF, 0xFF00, 0xFF0000, 32, LSBFirst};
    const PixelLayout deep{0x3FF00000, 0xFFC00, 0x3FF, 32, LSBFirst};
    EXPECT_TRUE(IsDirectLayout(direct));
    // One difference is enough to stop a layout from being direct: the byte order here, then the
    // pixel size, then other masks.
    EXPECT_FALSE(IsDirectLayout({0xFF0000, 0xFF00, 0xFF, 32, MSBFirst}));
    EXPECT_FALSE(IsDirectLayout({0xFF0000, 0xFF00, 0xFF, 24, LSBFirst}));
    EXPECT_FALSE(IsDirectLayout(rgb565));
    EXPECT_FALSE(IsDirectLayout(bgr));

    struct Case
    {
        std::uint32_t Pixel;
        const PixelLayout* Layout;
        unsigned long Expected;
    };
    // The source pixel is 0xAARRGGBB and its alpha is dropped. For 5-6-5 the low bits are cut:
    // 0x80 gives 16, 32 and 16, or 0x8000 + 0x400 + 0x10 = 0x8410. For 10 bits a channel is
    // shifted up by 2 with zeros below, so full red is 0x3FC and not 0x3FF, and blue 1 becomes 4.
    const Case cases[] = {
        {0xFF123456, &direct, 0x123456}, {0xFFFF0000, &rgb565, 0xF800},   {0xFF00FF00, &rgb565, 0x07E0},
        {0xFF0000FF, &rgb565, 0x001F},   {0xFF808080, &rgb565, 0x8410},   {0xFFFF0000, &bgr, 0xFF},
        {0xFF0000FF, &bgr, 0xFF0000},    {0xFFFF0000, &deep, 0x3FC00000}, {0xFF000001, &deep, 0x4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackPixel(c.Pixel, *c.Layout), c.Expected) << "pixel 0x" << std::hex << c.Pixel;
}

TEST(X11Clipboard, RequestsGetTargetsOrTextOnlyWhileWeHaveText)
{
    // Atom numbers are handed out by the server at run time, so made-up distinct ones serve here;
    // XA_STRING is predefined and needs no entry.
    Atoms atoms;
    atoms.Targets = 101;
    atoms.Utf8String = 102;
    atoms.Text = 103;
    atoms.Clipboard = 104;
    struct Case
    {
        Atom Target;
        bool HaveText;
        SelectionAnswer Expected;
    };
    // A plain XA_STRING request is refused even when there is text; UTF8_STRING and TEXT are the
    // targets that get it. Without text even the list of targets is refused.
    const Case cases[] = {
        {101, true, SelectionAnswer::Targets}, {102, true, SelectionAnswer::Text},
        {103, true, SelectionAnswer::Text},    {XA_STRING, true, SelectionAnswer::Refuse},
        {999, true, SelectionAnswer::Refuse},  {101, false, SelectionAnswer::Refuse},
        {102, false, SelectionAnswer::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnswerSelectionRequest(c.Target, atoms, c.HaveText), c.Expected) << "target " << c.Target;

    // A copied picture is offered as image/png, alone or beside text.
    atoms.ImagePng = 105;
    struct PictureCase
    {
        Atom Target;
        bool HaveText;
        bool HavePicture;
        SelectionAnswer Expected;
    };
    // Either kind of content is enough for the target list, but a request for one kind isn't
    // answered with the other: text is refused when there is just a picture, and the reverse.
    const PictureCase pictureCases[] = {
        {105, false, true, SelectionAnswer::Picture}, {101, false, true, SelectionAnswer::Targets},
        {102, false, true, SelectionAnswer::Refuse},  {105, true, false, SelectionAnswer::Refuse},
        {105, true, true, SelectionAnswer::Picture},  {102, true, true, SelectionAnswer::Text},
    };
    for (const PictureCase& c : pictureCases)
        EXPECT_EQ(AnswerSelectionRequest(c.Target, atoms, c.HaveText, c.HavePicture), c.Expected)
            << "target " << c.Target << " text " << c.HaveText << " picture " << c.HavePicture;
}

TEST(X11Windows, ShapeRectanglesKeepToSixteenBitsAndDropEmptyOnes)
{
    struct Case
    {
        const char* What;
        TRect Rect;
        bool IsKept;
        XRectangle Expected;
    };
    // XRectangle holds a signed 16-bit origin and an unsigned 16-bit size. The edges are cut first
    // and the size is taken from what is left: 32767 - 30000 = 2767, and -32000 + 32768 = 768. A
    // rectangle that starts past 32767 has nothing left and is dropped, like one that was empty or
    // inverted from the start.
    const Case cases[] = {
        {"plain", {2, 3, 12, 8}, true, {2, 3, 10, 5}},
        {"negative origin", {-4, -2, 6, 2}, true, {-4, -2, 10, 4}},
        {"beyond 16 bits", {30000, 0, 70000, 10}, true, {30000, 0, 2767, 10}},
        {"below 16 bits", {-100000, 0, -32000, 10}, true, {-32768, 0, 768, 10}},
        {"empty", {5, 5, 5, 9}, false, {}},
        {"inverted", {9, 5, 5, 9}, false, {}},
        {"wholly beyond", {40000, 0, 50000, 10}, false, {}},
    };
    for (const Case& c : cases) {
        const std::vector<XRectangle> rects = ShapeRectangles({c.Rect});
        // This has to be fatal, because rects[0] is read below.
        ASSERT_EQ(rects.size(), c.IsKept ? 1u : 0u) << c.What;
        if (!c.IsKept)
            continue;
        EXPECT_EQ(rects[0].x, c.Expected.x) << c.What;
        EXPECT_EQ(rects[0].y, c.Expected.y) << c.What;
        EXPECT_EQ(rects[0].width, c.Expected.width) << c.What;
        EXPECT_EQ(rects[0].height, c.Expected.height) << c.What;
    }
}

TEST(X11Backend, WithoutADisplayTheProgramRunsHeadless)
{
    // The environment is the test's to borrow; it is put back whatever happens.
    struct DisplayVariable
    {
        // No value means that DISPLAY wasn't set at all, which the destructor restores by
        // unsetting it; a variable set to an empty string comes back as an empty string.
        std::optional<std::string> Saved;
        DisplayVariable()
        {
            if (const char* value = std::getenv("DISPLAY"))
                Saved = value;
        }
        // Restoring in a destructor covers the early return that a failed ASSERT makes.
        ~DisplayVariable()
        {
            if (Saved)
                setenv("DISPLAY", Saved->c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
    } keep;
    // Unset, empty, and naming a server nobody runs (no socket, no host to ask).
    const char* values[] = {nullptr, "", ":9999.0"};
    for (const char* value : values) {
        if (value)
            setenv("DISPLAY", value, 1);
        else
            unsetenv("DISPLAY");
        const std::string what = value ? std::string("DISPLAY=\"") + value + "\"" : "DISPLAY unset";
        // A null result is how the X11 backend says that it can't connect. CreateDisplayBackend
        // then has to return a backend all the same, the headless one.
        EXPECT_EQ(CreateX11Backend(), nullptr) << what;
        std::unique_ptr<DisplayBackend> chosen = CreateDisplayBackend();
        ASSERT_NE(chosen, nullptr) << what;
        EXPECT_STREQ(chosen->Name(), "headless") << what;
    }
}

TEST(X11Windows, TheDesktopsStatePropertiesTellAnIconFromAShownWindow)
{
    // WM_STATE: the state, then the icon window.
    const long iconic[] = {IconicState, 0};
    const long normal[] = {NormalState, 0};
    const long withdrawn[] = {WithdrawnState, 0};
    EXPECT_EQ(IconicFromWmState(iconic, 2), std::optional<bool>(true));
    EXPECT_EQ(IconicFromWmState(normal, 2), std::optional<bool>(false));
    // A withdrawn window is neither an icon nor shown, so there is no answer. An empty property
    // gives none either: the count of 0 decides, though the pointer passed is valid.
    EXPECT_EQ(IconicFromWmState(withdrawn, 2), std::nullopt);
    EXPECT_EQ(IconicFromWmState(iconic, 0), std::nullopt);

    constexpr Atom kHidden = 301;
    constexpr Atom kAbove = 302;
    // The hidden atom comes second, so finding it takes a search of the whole list; with a count
    // of 1 the same array has to give false, which shows that nothing past the count is read.
    const Atom hiddenAmongOthers[] = {kAbove, kHidden};
    EXPECT_TRUE(IconicFromNetWmState(hiddenAmongOthers, 2, kHidden));
    EXPECT_FALSE(IconicFromNetWmState(hiddenAmongOthers, 1, kHidden));
    EXPECT_FALSE(IconicFromNetWmState(nullptr, 0, kHidden));
}
