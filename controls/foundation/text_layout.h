#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <vector>

class TcxCanvas;

// The multi-line text engine that stands in for DrawText where controls need more: rows broken by
// words and, for long words, by characters; justified and vertically spread rows; an end
// ellipsis; and a highlighted character range painted over its own background.

// Layout flags (a 32-bit set). Bits 0-2 hold the horizontal alignment, bits 4-5 the vertical one.
inline constexpr unsigned mlHorzAlignMask = 0x07;
inline constexpr unsigned mlVertAlignMask = 0x30;
inline constexpr unsigned mlVertAlignShift = 4;
inline constexpr unsigned mlKeepInsideLeft = 0x40;
inline constexpr unsigned mlKeepInsideTop = 0x80;
inline constexpr unsigned mlWordBreak = 0x100;
inline constexpr unsigned mlSingleLine = 0x200;
inline constexpr unsigned mlExpandTabs = 0x400;
inline constexpr unsigned mlEndEllipsis = 0x800;
inline constexpr unsigned mlExternalLeading = 0x2000;
inline constexpr unsigned mlWholeRowsOnly = 0x4000;
inline constexpr unsigned mlNoClip = 0x8000;
inline constexpr unsigned mlBreakLongWords = 0x20000;
inline constexpr unsigned mlCalcRect = 0x100000;
inline constexpr unsigned mlReturnRowCount = 0x200000;

// Horizontal alignments (bits 0-2).
inline constexpr std::uint8_t mlhaLeft = 0;
inline constexpr std::uint8_t mlhaCenter = 1;
inline constexpr std::uint8_t mlhaRight = 2;
inline constexpr std::uint8_t mlhaJustify = 3;     // the last row of a paragraph stays ragged
inline constexpr std::uint8_t mlhaJustifyAll = 4;  // every row is stretched
// Vertical alignments (bits 4-5, shifted down).
inline constexpr std::uint8_t mlvaTop = 0;
inline constexpr std::uint8_t mlvaCenter = 1;
inline constexpr std::uint8_t mlvaBottom = 2;
inline constexpr std::uint8_t mlvaSpread = 3;

struct TcxTextParams
{
    int CharHeight = 0;
    int ExternalLeading = 0;  // only with mlExternalLeading
    int RowHeight = 0;
    int EllipsisWidth = 0;    // only with mlEndEllipsis
    char BreakChar = ' ';
    std::uint8_t HorzAlignment = mlhaLeft;
    std::uint8_t VertAlignment = mlvaTop;
    bool WordBreak = false;
    bool SingleLine = false;
    bool ExpandTabs = false;
    bool EndEllipsis = false;
    bool ExternalLeadingOn = false;
    bool WholeRowsOnly = false;
    bool NoClip = false;
    bool KeepInsideLeft = false;
    bool KeepInsideTop = false;
    bool BreakLongWords = false;
    bool ReturnRowCount = false;
    bool CalcOnly = false;
    int MaxCharWidth = 0;
    std::uint8_t CharSet = 0;

    bool IsJustified() const { return HorzAlignment == mlhaJustify || HorzAlignment == mlhaJustifyAll; }
};

struct TcxTextRow
{
    const char* Text = nullptr;  // the row's first character, inside the laid-out string
    int TextLength = 0;
    int TextWidth = 0;
    int TextHeight = 0;
    int BreakCount = 0;  // word separators in the row, spread by justification
    int TextOriginX = 0;
    int TextOriginY = 0;
    int StartOffset = 0;  // the row's first character counted from the start of the text
};
using TcxTextRows = std::vector<TcxTextRow>;

inline constexpr char cxEllipsisText[] = "...";
inline constexpr int cxEllipsisLength = 3;

void CalcTextParams(HDC dc, unsigned flags, TcxTextParams& params);
void CalcTextParamsForCanvas(TcxCanvas* canvas, unsigned flags, TcxTextParams& params);

// Breaks text into rows for r; answers false when maxRows (when positive) cut the text short.
// The rows point into text, which must outlive them.
bool MakeTextRows(HDC dc, const char* text, int length, const TRect& r, const TcxTextParams& params,
                  TcxTextRows& rows, int& rowCount, int maxRows = 0);
bool MakeTextRowsForCanvas(TcxCanvas* canvas, const char* text, int length, const TRect& r,
                           const TcxTextParams& params, TcxTextRows& rows, int& rowCount, int maxRows = 0);
void PlaceTextRows(HDC dc, const TRect& r, const TcxTextParams& params, TcxTextRows& rows, int rowCount);
// Draws placed rows in the DC's font and text colour; the DC's clip, background mode and
// justification are as they were afterwards.
void DrawTextRows(HDC dc, const TRect& r, const TcxTextParams& params, const TcxTextRows& rows, int rowCount,
                  int highlightStart, int highlightLength, TColor highlightBkColor, TColor highlightTextColor,
                  bool lastRowCut);
int GetMaxTextRowWidth(const TcxTextRows& rows, int count);

// The whole pipeline. With mlCalcRect r receives the rectangle the text needs. Answers the height
// used, or the row count with mlReturnRowCount (or when the height is 0).
int DrawTextWithHighlight(HDC dc, const AnsiString& text, TRect& r, unsigned flags, int highlightStart,
                          int highlightLength, TColor highlightBkColor, TColor highlightTextColor,
                          int maxRows = 0, int leftMargin = 0, int rightMargin = 0);
int DrawCanvasTextWithHighlight(TcxCanvas* canvas, const AnsiString& text, TRect& r, unsigned flags,
                                int highlightStart, int highlightLength, TColor highlightBkColor,
                                TColor highlightTextColor, int maxRows = 0, int leftMargin = 0,
                                int rightMargin = 0);
int DrawCanvasTextWithFlags(TcxCanvas* canvas, const AnsiString& text, TRect& r, unsigned flags,
                            int maxRows = 0, int leftMargin = 0, int rightMargin = 0);

TRect InsetRectHorizontally(const TRect& r, const TcxTextParams& params, int leftMargin, int rightMargin);
TRect OutsetRectHorizontally(const TRect& r, const TcxTextParams& params, int leftMargin, int rightMargin);
