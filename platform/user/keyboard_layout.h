#pragma once

#include "platform/rtl/windows_types.h"
#include "platform/user/virtual_keys.h"

// The two keyboard layouts the program knows: US English and Russian (ЙЦУКЕН). Both layouts
// share the key positions and virtual-key codes; they differ only in the characters the letter
// and punctuation keys produce. Characters are CP1251 bytes, as WM_CHAR carries them.

// Keyboard layout handles: the language id in both words.
struct HKL__;
using HKL = HKL__*;
inline constexpr std::uintptr_t kLayoutIdUS = 0x04090409;
inline constexpr std::uintptr_t kLayoutIdRussian = 0x04190419;
inline HKL LayoutUS()
{
    return HandleFromId<HKL>(kLayoutIdUS);
}
inline HKL LayoutRussian()
{
    return HandleFromId<HKL>(kLayoutIdRussian);
}

// The layout WM_CHAR translation uses now; US at start. ActivateKeyboardLayout leaves it alone
// (the program calls it only to restore what it saw), so tests and the X11 backend, which knows
// the user's group, set it here. An unknown handle is ignored.
HKL GetKeyboardLayout(DWORD threadId);
HKL ActivateKeyboardLayout(HKL layout, UINT flags);
void SetActiveKeyboardLayout(HKL layout);

// Modifier state for translation: which shift keys are down and which locks are on.
inline constexpr UINT kShiftDown = 0x01;
inline constexpr UINT kCtrlDown = 0x02;
inline constexpr UINT kAltDown = 0x04;
inline constexpr UINT kCapsLockOn = 0x08;
inline constexpr UINT kNumLockOn = 0x10;

// The character a key makes in the given layout, as TranslateMessage turns WM_KEYDOWN into
// WM_CHAR: letters follow Shift and Caps Lock, Ctrl with a letter gives the control character
// (1..26 by the Latin key, whatever the layout), Ctrl+Alt gives nothing (neither layout has
// third-level characters), the numeric pad types only while Num Lock is on. `scanCode` is not
// needed by these layouts and may be 0. Answers false when the key makes no character.
bool TranslateVirtualKey(int vk, UINT scanCode, UINT shiftState, HKL layout, char& out);

// The same, with the modifiers read from a 256-byte key state array (high bit: down, low bit of
// VK_CAPITAL and VK_NUMLOCK: on), in the active layout. Answers 1 and the character, or 0.
int ToAscii(UINT vk, UINT scanCode, const BYTE* keyState, WORD* out, UINT flags);

// Character to key: the low byte is the virtual key, the high byte the shift state (1 Shift,
// 2 Ctrl, 4 Alt); -1 when no key makes the character. VkKeyScanEx looks only at the given layout.
// VkKeyScan tries the active layout first and then the other one, so that accelerators written
// in either alphabet find their key whichever layout is active.
SHORT VkKeyScanEx(char ch, HKL layout);
SHORT VkKeyScan(char ch);

// MapVirtualKey types: 0 virtual key to scan code, 1 scan code to virtual key, 2 virtual key to
// its unshifted character in the active layout (letters answer their capital). 0 when unmapped.
inline constexpr UINT MAPVK_VK_TO_VSC = 0;
inline constexpr UINT MAPVK_VSC_TO_VK = 1;
inline constexpr UINT MAPVK_VK_TO_CHAR = 2;
UINT MapVirtualKey(UINT code, UINT mapType);
UINT MapVirtualKeyA(UINT code, UINT mapType);
UINT MapVirtualKeyEx(UINT code, UINT mapType, HKL layout);

// True for keys whose scan code carries the extended flag (bit 24 of the key data): the
// navigation block, the right-hand Ctrl and Alt, Apps, the numeric pad's Divide.
bool IsExtendedKey(int vk);
