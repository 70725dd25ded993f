#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <string_view>

// The state of the modifier keys and mouse buttons as events report it.
enum TShiftStateItem
{
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble
};
using TShiftState = TSet<TShiftStateItem>;

// A shortcut word: the virtual key in the low byte plus the modifier bits below, so that a
// shortcut fits in a stored 16-bit property (Ctrl+Enter is 16397).
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+Shift+F5", "Alt+Enter", "Ins": modifiers in the order Shift, Ctrl, Alt, then the key's
// name. An unnamed key gives "" for the whole shortcut.
AnsiString ShortCutToText(TShortCut shortCut);
// The reverse of ShortCutToText, ignoring case; 0 for a text that names no shortcut.
TShortCut TextToShortCut(std::string_view text);

// From the MK_ flags of a mouse message.
TShiftState KeysToShiftState(Word keys);
// From the lParam of a key message: Alt is bit 29; Shift and Ctrl come from the key state.
TShiftState KeyDataToShiftState(Longint keyData);
// From the 256-byte key state GetKeyboardState fills.
TShiftState KeyboardStateToShiftState(const Byte* keyboardState);
TShiftState KeyboardStateToShiftState();

// Accelerators: "&Файл" is accelerated by Ф. IsAccel compares ignoring case; "&&" is a plain "&".
bool IsAccel(Word virtualKeyOrChar, std::string_view caption);
// The accelerator character of a caption, or 0.
char GetHotkey(std::string_view caption);
// The caption without its "&" marks ("&&" stays one "&").
AnsiString StripHotkey(std::string_view caption);
