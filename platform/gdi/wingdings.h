#pragma once

// The symbol face the callers use for signs (found points, notes, the report's check boxes) keeps
// its signs at byte codes 33-255. We draw them with an ordinary Unicode face, so each code maps to
// the code point of the same sign.

// The code point for a byte of symbol text; 0 for codes below 33 other than the blank (32).
char32_t WingdingsCodePoint(unsigned char code);
