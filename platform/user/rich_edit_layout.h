#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"
#include "platform/user/rich_edit_document.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

// How a rich edit document lies on a device: fonts made for the device's resolution, each
// paragraph broken into lines at the wrap width, and the painting of lines with their formats
// and the selection. Paragraph layouts are cached and only the paragraphs a change touched are
// laid out again, so that typing in a long document costs the same as in a short one.

// The fonts of the character formats at one resolution; owned and deleted here.
class RichFontCache
{
public:
    struct Entry
    {
        RichCharFormat Format;
        HFONT Font = nullptr;
        int Height = 0;
        int Ascent = 0;
        std::uint64_t LastUse = 0;
    };

    explicit RichFontCache(int dpiY) : FDpiY(dpiY) {}
    ~RichFontCache();
    RichFontCache(const RichFontCache&) = delete;
    RichFontCache& operator=(const RichFontCache&) = delete;

    // The font of a format, made on first use and measured on the DC. Formats that differ only in
    // colours share one font. The entry stays valid until Clear.
    const Entry& Get(const RichCharFormat& format, HDC measureDC);
    std::size_t Size() const { return FEntries.size(); }
    // Lets go of the fonts used longest ago until at most keep remain; the rest stay valid.
    void Trim(std::size_t keep);
    void Clear();

private:
    // What makes a font of a format: face, size and the four effects.
    using Key = std::tuple<AnsiString, int, bool, bool, bool, bool>;
    static Key KeyOf(const RichCharFormat& format);

    int FDpiY;
    std::map<Key, Entry> FEntries;
    Entry* FLastHit = nullptr;
    std::uint64_t FUseClock = 0;
};

// One visual line of a paragraph. Offsets are within the paragraph; Left is where its first
// character starts from the left of the format rectangle, Top from the paragraph's top.
struct RichLine
{
    int Start = 0;
    int Length = 0;  // a '\v' that ends the line is included
    int Top = 0;
    int Height = 0;
    int Ascent = 0;
    int Left = 0;
    int Width = 0;
};

struct RichParagraphLayout
{
    std::vector<RichLine> Lines;
    std::vector<int> Advances;  // one per character of the paragraph
    std::vector<int> RunEnds;   // where each run of the paragraph ends: a line finds its first run here
    int Height = 0;
    int Width = 0;  // the widest line's right edge
    int BulletLeft = -1;  // where the bullet is drawn, or -1 without one
    bool IsValid = false;
};

struct RichPaintColors
{
    COLORREF Text = 0;
    COLORREF HighlightText = 0;
    COLORREF Highlight = 0;
    COLORREF Link = 0;
};

class RichLayout
{
public:
    // Lays out for a device of the given resolution, measuring on measureDC (borrowed), or on a
    // memory DC of its own when that is nullptr.
    RichLayout(int dpiX, int dpiY, HDC measureDC = nullptr);
    ~RichLayout();
    RichLayout(const RichLayout&) = delete;
    RichLayout& operator=(const RichLayout&) = delete;

    int DpiX() const { return FDpiX; }
    int DpiY() const { return FDpiY; }
    int TwipsToX(int twips) const;
    int TwipsToY(int twips) const;

    // 0 or less: no wrapping.
    void SetWrapWidth(int width);
    int WrapWidth() const { return FWrapWidth; }
    void InvalidateAll(int paragraphCount);
    // Follows a document change (see RichDocument::ChangeListener).
    void ParagraphsChanged(int first, int removed, int inserted);

    const RichParagraphLayout& Paragraph(const RichDocument& doc, int index);
    int ParagraphTop(const RichDocument& doc, int index);
    int TotalHeight(const RichDocument& doc);
    int MaxWidth(const RichDocument& doc);
    // The paragraph under a y (clamped to the document).
    int ParagraphAt(const RichDocument& doc, int y);

    struct CaretBox
    {
        int X = 0;
        int Y = 0;
        int Height = 0;
    };
    // Where the caret stands before a position, in document coordinates.
    CaretBox CaretOf(const RichDocument& doc, int pos);
    // The position nearest a document point.
    int PositionAt(const RichDocument& doc, int x, int y);
    // The start and the end (before a closing '\v') of the visual line holding pos.
    void LineBounds(const RichDocument& doc, int pos, int& start, int& end);
    // The line of a laid-out paragraph that holds an offset.
    int LineOfOffset(const RichParagraphLayout& layout, int offset) const;
    // The height of the line at the document's start, for line scrolling.
    int FirstLineHeight(const RichDocument& doc);

    // Paints a paragraph with its top-left at (x, y) on dc, showing [selStart, selEnd) of the
    // document selected, and marking detected links when isLinking. Only lines [firstLine,
    // lastLine) are painted, all of them by default.
    void PaintParagraph(HDC dc, const RichDocument& doc, int index, int x, int y, int selStart, int selEnd,
                        const RichPaintColors& colors, bool isLinking, int firstLine = 0, int lastLine = -1);

private:
    void Build(const RichParagraph& paragraph, RichParagraphLayout& out);
    void BreakLines(const RichParagraph& paragraph, RichParagraphLayout& out);
    void LineMetrics(const RichParagraph& paragraph, const std::vector<int>& runEnds, RichLine& line);
    void ValidateTops(const RichDocument& doc, int upTo);

    int FDpiX;
    int FDpiY;
    HDC FMeasureDC = nullptr;
    bool FOwnsDC = false;
    int FWrapWidth = 0;
    RichFontCache FFonts;
    std::vector<RichParagraphLayout> FParagraphs;
    // Paragraph tops as prefix sums valid for the first FValidTops paragraphs.
    std::vector<int> FTops{0};
    int FValidTops = 1;
    // The widest paragraph, kept as paragraphs are laid out; a change that takes away a paragraph
    // as wide as it makes it count again.
    int FMaxWidth = 0;
    bool FIsMaxWidthValid = false;
    // Scratch, reused between paragraphs.
    std::vector<int> FExtents;
    AnsiString FDisplay;
};

// The characters of text that start a detected link ("http://", "https://", "ftp://", "mailto:",
// "www."), from..to of each link within a paragraph.
void FindLinks(std::string_view text, std::vector<std::pair<int, int>>& links);
