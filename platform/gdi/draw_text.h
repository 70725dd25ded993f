#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// Formatted text in a rectangle: alignment, word wrap, tabs, the "&" prefix and ellipses.

inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080; // bits 8-15 of the format give the tab length
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

// Draws (or with DT_CALCRECT measures) count characters of text (count -1: up to the terminating
// zero) in rect. Answers the height of the text, or with DT_VCENTER / DT_BOTTOM the offset from
// rect->top to the bottom of the text; 0 on failure and for empty text. DT_CALCRECT changes only
// rect->right and rect->bottom and draws nothing. DT_MODIFYSTRING needs the AnsiString form.
int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format);
int DrawTextA(HDC dc, const char* text, int count, TRect* rect, UINT format);
// The same; with DT_MODIFYSTRING and an ellipsis the shortened text is written back to text,
// which grows or shrinks as needed.
int DrawText(HDC dc, AnsiString& text, TRect* rect, UINT format);
