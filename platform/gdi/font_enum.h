#pragma once

#include "platform/gdi/fonts.h"

// Font enumeration: the families a font list offers, each as a LOGFONT and TEXTMETRIC with its
// font type. The list holds the installed scalable families, the face names our substitution
// table answers for (so "Arial" and "Tahoma" can be chosen), and the test font.

inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Called once per family (or per style of the family asked for); returning 0 stops.
using FONTENUMPROC = int (*)(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);

// family nullptr: one call per family. Otherwise one call per style (regular, bold, italic, bold
// italic) of that family, none when it is unknown. Answers the callback's last answer, 1 when it
// was never called, 0 for a bad DC.
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data);
// With an empty lfFaceName every family, else that family's styles; only lfFaceName and lfCharSet
// are read, and DEFAULT_CHARSET takes every character set. flags must be 0.
int EnumFontFamiliesEx(HDC dc, const LOGFONT* logFont, FONTENUMPROC proc, LPARAM data, DWORD flags);
