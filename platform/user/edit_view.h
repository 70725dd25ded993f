#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <string_view>
#include <vector>

// How an edit control's text lies on the screen: the font's measures, the visual lines (hard
// breaks and, when wrapping, soft ones) and the advance of each character.

// Measures text in the control's font on a memory DC of its own, so that measuring never needs
// the window's DC. With a password character every character measures as that character.
class EditMeasure
{
public:
    EditMeasure();
    ~EditMeasure();
    EditMeasure(const EditMeasure&) = delete;
    EditMeasure& operator=(const EditMeasure&) = delete;

    void SetFont(HFONT font);
    HFONT Font() const { return FFont; }
    void SetPasswordChar(char passwordChar) { FPasswordChar = passwordChar; }
    char PasswordChar() const { return FPasswordChar; }

    int LineHeight() const { return FLineHeight; }
    int AveCharWidth() const { return FAveCharWidth; }

    // The text as drawn: password characters, and tabs as blanks (their width comes from the
    // advances).
    void DisplayText(std::string_view text, AnsiString& out) const;
    // One advance per character, tabs expanded to stops every eight average characters counted
    // from the start of the text.
    void Advances(std::string_view text, std::vector<int>& out);
    int Width(std::string_view text);

private:
    HDC FDC = nullptr;
    HFONT FFont = nullptr;
    char FPasswordChar = 0;
    int FLineHeight = 16;
    int FAveCharWidth = 8;
    AnsiString FScratch;
    std::vector<int> FExtents;
    // The last text measured, as it was given, with its password character and advances: after a
    // change the layout, the scroll, the caret and the paint each measure the same line again.
    bool FMeasured = false;
    char FMeasuredPasswordChar = 0;
    AnsiString FMeasuredText;
    std::vector<int> FMeasuredAdvances;
};

struct EditLine
{
    int Start = 0;
    int Length = 0;  // without the CR LF that ends a hard line
};

// The visual lines of the text. A single-line control has one line whatever the text holds; a
// multi-line one breaks at every CR LF and, when wrapping, before the word that would cross the
// wrap width (blanks may hang past it; a word wider than the line is broken where it crosses).
class EditLayout
{
public:
    void Build(const AnsiString& text, bool isMultiLine, bool isWrapping, int wrapWidth, EditMeasure& measure);

    int LineCount() const { return static_cast<int>(FLines.size()); }
    const EditLine& Line(int index) const { return FLines[static_cast<std::size_t>(index)]; }
    // The line holding the character; a position at a soft break belongs to the line it starts.
    int LineFromChar(int pos) const;
    // The widest line, for the horizontal scroll range.
    int MaxWidth() const { return FMaxWidth; }

private:
    std::vector<EditLine> FLines{EditLine{}};
    int FMaxWidth = 0;
    std::vector<int> FAdvances;
};
