/*
 * Turns the text of a report object into printed records, exported text or pixels. ExpandForPrint
 * fills Memo1 from the template lines in Memo, WrapText breaks Memo1 into FWrapped, and CalcHeight
 * copies that back and leaves DrawMode at 1 so that Print reuses the lines in the record it
 * writes. Draw wraps its lines at scale 1, and DrawLines paints them. The character kParagraphEnd
 * closes a paragraph's last line and also tells Draw that a text is wrapped already. Measuring
 * happens on the engine's shared scratch canvas, so its font and spacing must be set first.
 */
#include "report/report_memo.h"

#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/text_out.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/rtl_strings.h"
#include "report/report.h"
#include "report/report_band.h"
#include "report/report_engine.h"
#include "report/report_round.h"
#include "report/report_stream.h"
#include "report/report_table.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr std::string_view kHyphenVowels = "\xA8\xC0\xC5\xC8\xCE\xD3\xDB\xDD\xDE\xDF";
constexpr std::string_view kHyphenSigns = "\xDA\xDC";
constexpr std::string_view kWordDelimiters = " ,-.";
// Font sizes in points beyond this come from a damaged file.
constexpr std::int32_t kMaxFontSize = 4000;

// Sets a canvas's font to an object's font at the given height and turn. A canvas already so
// set, as it mostly is from one object of a report to the next, is left alone: each change would
// tell the canvas and have it select the font again.
void UseFont(TFont& canvasFont, TFont& font, Integer height, Integer orientation)
{
    if (canvasFont.GetName() == font.GetName() && canvasFont.GetStyle() == font.GetStyle() &&
        canvasFont.GetColor() == font.GetColor() && canvasFont.GetCharset() == font.GetCharset() &&
        canvasFont.GetPitch() == font.GetPitch() && canvasFont.GetHeight() == height &&
        canvasFont.GetOrientation() == orientation)
        return;
    canvasFont.Assign(&font);
    canvasFont.SetHeight(height);
    canvasFont.SetOrientation(orientation);
}

bool IsVowel(char c)
{
    return kHyphenVowels.find(c) != std::string_view::npos;
}

bool IsSign(char c)
{
    return kHyphenSigns.find(c) != std::string_view::npos;
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Two scans of the whole text: find_first_of with a set of two looks each character up in the
// set, a library call a character, which cost a printed line more than its wrapping's arithmetic.
bool HasLineBreak(std::string_view text)
{
    return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}

// The widths of the pieces of a line that start at one place, each as the canvas measures that
// piece alone: the rest of the line is measured once from the place, and a piece's width is the
// extent after its last character (the same sum of the same advances, character spacing and
// justification counted from the piece's start alike). Measured piece by piece, a line that wraps
// had every piece from its start up to each character measured: square in the line's length.
class PieceWidths
{
public:
    PieceWidths(TCanvas& canvas, std::string_view text) : FCanvas(canvas), FText(text) {}
    // The width of text[from..last].
    Integer Of(std::size_t from, std::size_t last)
    {
        // Extents count from the start of the piece: with from 4, the width of characters 4 to 6
        // is entry 2. If measuring fails, FFrom is npos, the piece is measured directly and the
        // next call tries again.
        if (from != FFrom) {
            FExtents.resize(FText.size() - from);
            FFrom = GetTextExtentExPoint(FCanvas.GetHandle(), FText.data() + from, int(FText.size() - from), 0, nullptr,
                                         FExtents.data(), nullptr)
                        ? from
                        : std::string_view::npos;
        }
        if (FFrom == std::string_view::npos)
            return FCanvas.TextWidth(FText.substr(from, last - from + 1));
        return FExtents[last - from];
    }

private:
    TCanvas& FCanvas;
    std::string_view FText;
    std::size_t FFrom = std::string_view::npos;  // where FExtents start; npos: not measured
    std::vector<int> FExtents;
};

AnsiString WithoutParagraphEnd(std::string_view line)
{
    if (!line.empty() && line.back() == kParagraphEnd)
        line.remove_suffix(1);
    return AnsiString(line);
}

}

// Returns the character counts after which a word may be split, in rising order, which lets
// WrapLine stop at the first that does not fit. A split comes after a vowel with another vowel in
// the next two letters, or between two other letters when a vowel follows them. With V for vowels
// and C for the rest, CVCV gives 2 and CVCCV gives 3.
std::vector<Integer> HyphenationPositions(std::string_view word)
{
    std::vector<Integer> positions;
    const AnsiString w = AnsiUpperCase(word);
    const Integer length = Integer(w.size());
    if (length <= 3)
        return positions;
    auto at = [&](Integer i) { return w[std::size_t(i - 1)]; };  // 1-based
    // The bounds keep two characters on each side of a split and the look-ahead to i + 2 inside
    // the word.
    for (Integer i = 2; i <= length - 2 && positions.size() < 255; ++i) {
        const bool vowelRule = IsVowel(at(i)) && (IsVowel(at(i + 1)) || IsVowel(at(i + 2)));
        const bool consonantRule =
            !IsVowel(at(i)) && !IsVowel(at(i + 1)) && !IsSign(at(i + 1)) && IsVowel(at(i + 2));
        if (vowelRule || consonantRule)
            positions.push_back(i);
    }
    return positions;
}

TfrMemoView::TfrMemoView() : FFont(std::make_unique<TFont>())
{
    Typ = gtMemo;
    BaseName = "Memo";
    Flags = flStretched | flWordWrap;
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(0);
    FFont->SetCharset(TFontCharset(Engine().DefaultCharset));
}

TfrMemoView::~TfrMemoView() = default;

// --- properties ------------------------------------------------------------------------------

namespace
{
struct FlagName
{
    std::string_view Name;
    Word Bit;
};
// Names are in upper case because SetProperty and GetProperty compare them with an upper-cased
// name.
constexpr FlagName kMemoFlags[] = {
    {"WORDWRAP", flWordWrap},   {"WORDBREAK", flWordBreak}, {"AUTOWIDTH", flAutoWidth},
    {"TEXTONLY", flTextOnly},   {"SUPPRESS", flSuppress},   {"HIDEZEROS", flHideZeros},
    {"UNDERLINES", flUnderlines}, {"RTLREADING", flRTLReading},
};
}

void TfrMemoView::ListProperties(std::vector<TfrPropRec>& list)
{
    TfrView::ListProperties(list);
    auto add = [&](std::string_view name, Word kind) { list.push_back(TfrPropRec{AnsiString(name), kind, {}, {}}); };
    for (const char* n : {"Font.Name", "Font.Size", "Font.Style", "Font.Color"})
        add(n, 0);
    add("Font", frdtHasEditor);
    add("Alignment", 0);
    add("DisplayFormat", frdtHasEditor);
    add("Highlight", frdtHasEditor);
    for (const char* n : {"LineSpacing", "CharSpacing", "GapX", "GapY"})
        add(n, frdtInteger);
    for (const char* n : {"Stretched", "WordWrap", "WordBreak", "AutoWidth", "TextOnly", "Suppress", "HideZeros"})
        add(n, frdtBoolean);
    add("Lines.Count", 0);
    add("Underlines", frdtBoolean);
    add("RTLReading", frdtBoolean);
}

void TfrMemoView::SetProperty(const AnsiString& name, const Variant& value)
{
    TfrView::SetProperty(name, value);
    const AnsiString n = UpperCase(name);
    if (n == "FONT.NAME")
        FFont->SetName(value.AsString());
    else if (n == "FONT.SIZE")
        FFont->SetSize(value.AsInteger());
    else if (n == "FONT.STYLE")
        FFont->SetStyle(TFontStyles::FromMask(UInt64(StoredFontStyleToPlatform(value.AsInteger()))));
    else if (n == "FONT.COLOR")
        FFont->SetColor(value.AsInteger());
    else if (n == "ALIGNMENT")
        Alignment = value.AsInteger();
    else if (n == "LINESPACING")
        LineSpacing = value.AsInteger();
    else if (n == "CHARSPACING")
        CharSpacing = value.AsInteger();
    for (const FlagName& flag : kMemoFlags)
        if (n == flag.Name)
            Flags = value.AsBoolean() ? (Flags | flag.Bit) : (Flags & ~flag.Bit);
}

Variant TfrMemoView::GetProperty(const AnsiString& name)
{
    const AnsiString n = UpperCase(name);
    if (n == "FONT.NAME") return Variant(FFont->GetName());
    if (n == "FONT.SIZE") return Variant(FFont->GetSize());
    if (n == "FONT.STYLE") return Variant(PlatformFontStyleToStored(Integer(FFont->GetStyle().Mask())));
    if (n == "FONT.COLOR") return Variant(FFont->GetColor());
    if (n == "ALIGNMENT") return Variant(Alignment);
    if (n == "LINESPACING") return Variant(LineSpacing);
    if (n == "CHARSPACING") return Variant(CharSpacing);
    if (n == "LINES.COUNT") return Variant(Memo.Count());
    for (const FlagName& flag : kMemoFlags)
        if (n == flag.Name)
            return Variant((Flags & flag.Bit) != 0);
    return TfrView::GetProperty(name);
}

Variant TfrMemoView::CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3)
{
    Variant result = TfrView::CallMethod(name, p1, p2, p3);
    // A null result is taken to mean that the base class does not know the method, and the call is
    // then tried on the lines in Memo.
    if (result.Type() == varNull)
        CallListMethod(Memo, name, result, p1, p2, p3, "LINES");
    return result;
}

// --- expansion and printing ------------------------------------------------------------------

void TfrMemoView::ExpandMemo()
{
    Memo1.Clear();
    for (Integer i = 0; i < Memo.Count(); ++i) {
        const AnsiString line = Memo[i];
        // An empty template line is kept, but a line that expands to nothing is dropped below: a
        // line of text, an empty line and [X] with an empty X give two lines.
        if (line.empty()) {
            Memo1.Add(line);
            continue;
        }
        const AnsiString expanded = (Flags & flTextOnly) != 0 ? line : ExpandText(line);
        if (!HasLineBreak(expanded)) {
            if (!expanded.empty())
                Memo1.Add(expanded);
        } else {
            TStringList parts;
            parts.SetText(expanded);
            Memo1.AddStrings(parts);
        }
    }
}

void TfrMemoView::ExpandForPrint()
{
    TfrReport* report = Engine().CurrentReport;
    if (report != nullptr && report->OnBeforePrint) {
        // The handler gets a copy of the template. Lines it leaves alone are expanded as usual; if
        // it changes them, its text is final and is not expanded.
        Memo1.SetStrings(Memo);
        report->DoBeforePrint(Memo1, this);
        if (Memo1.Equals(Memo))
            ExpandMemo();
    } else {
        if (report != nullptr)
            report->DoBeforePrint(Memo1, this);
        ExpandMemo();
    }
}

void TfrMemoView::ApplyHighlight()
{
    if (HighlightCondition.empty())
        return;
    // Font and fill are changed in place, so callers save both first and put them back, as Print
    // and CalcHeight do.
    try {
        Variant value;
        Engine().Parser.CalcPostfix(HighlightCondition, value);
        if (value == Variant(0))
            return;
    } catch (const Exception&) {
        return;  // a condition that cannot be evaluated leaves the object plain
    }
    FFont->SetStyle(TFontStyles::FromMask(UInt64(StoredFontStyleToPlatform(HighlightStyle))));
    FFont->SetColor(HighlightColor);
    FillColor = HighlightFill;
}

void TfrMemoView::Print(ReportWriter& stream)
{
    PrepareDraw(Engine().ScratchCanvas());
    FStopAtBottom = true;
    // After CalcHeight the script has run and Memo1 is filled. Doing both again would repeat the
    // script's effects and lose the wrapped lines.
    if (DrawMode == 0) {
        RunScript();
        ExpandForPrint();
    }
    if (!IsVisible()) {
        DrawMode = 0;
        return;
    }
    TFont savedFont;
    savedFont.Assign(FFont.get());
    const Integer savedFill = FillColor;
    ApplyHighlight();
    std::vector<AnsiString> setAside;
    // Mode 2 prints the part of the text that fits. Memo1 is taken to hold one entry per output
    // line; WrapText runs for the FLineStep it sets, and its lines are not used.
    if (DrawMode == 2) {
        ScaleGeometry();
        WrapText();
        // A line takes the font's height and the spacing below it, but the last line of a piece
        // needs no spacing after it: n lines fit when n steps less one spacing fit between the gaps.
        const Integer fit = std::max(0, (Height - 2 * GapY + LineSpacing) / std::max(FLineStep, 1));
        // With a height of 60, gaps of 1, a spacing of 2 and a step of 15, fit is 60 / 15 = 4
        // lines. They take 4 * 15 - 2 = 58 pixels, just the room between the gaps.
        for (Integer i = 0; i < Memo1.Count(); ++i)
            setAside.push_back(Memo1[i]);
        Memo1.Clear();
        // Draw wraps a text that has no paragraph mark at all. A piece cut from the middle of a
        // paragraph has none, so a line with just the mark is added, which Draw removes again.
        bool hasParagraphEnd = false;
        for (Integer i = 0; i < std::min<Integer>(fit, Integer(setAside.size())); ++i) {
            Memo1.Add(setAside[i]);
            hasParagraphEnd = hasParagraphEnd || setAside[i].find(kParagraphEnd) != AnsiString::npos;
        }
        if (!hasParagraphEnd)
            Memo1.Add(AnsiString(1, kParagraphEnd));
        RestoreGeometry();
    }
    const AnsiString savedTag = Tag;
    const Byte savedAlign = BandAlign;
    // The object's display format is switched off while the tag expands. The unexpanded tag comes
    // back at the end, ready for the next print.
    if (Tag.find('[') != AnsiString::npos) {
        const Integer savedFormat = Format;
        Format = 0;
        Tag = ExpandText(Tag);
        Format = savedFormat;
    }
    ApplyPrintAlign();
    if (BandAlign == baWidth && Engine().CurrentBand != nullptr && Engine().CurrentBand->IsCrossBand())
        BandAlign = baNone;
    // The comparison is with the lines last written. A suppressed object writes nothing and leaves
    // FLastValue alone, so a run of equal values shows just the first.
    const bool suppressed = (Flags & flSuppress) != 0 && Memo1.Equals(FLastValue);
    if (!suppressed) {
        WriteObjectHeader(stream);
        SaveToStream(stream);
        if ((Flags & flSuppress) != 0)
            FLastValue.SetStrings(Memo1);
    }
    // What did not fit goes back to Memo1 for the next piece, and the added mark is not counted as
    // printed. With 7 unmarked lines of which 4 fit, Memo1 has 5 entries, 4 count and the last 3
    // remain. DrawMode ends at 0, so the caller must set 2 again for the next piece.
    if (DrawMode == 2) {
        const Integer printed = Memo1.Count() - (Memo1.Count() > 0 && Memo1[Memo1.Count() - 1] ==
                                                                         AnsiString(1, kParagraphEnd) ? 1 : 0);
        Memo1.Clear();
        for (std::size_t i = std::size_t(printed); i < setAside.size(); ++i)
            Memo1.Add(setAside[i]);
    }
    // The same object can print again with other data, so its font, fill, tag and alignment are
    // put back.
    FFont->Assign(&savedFont);
    FillColor = savedFill;
    Tag = savedTag;
    BandAlign = savedAlign;
    DrawMode = 0;
}

Integer TfrMemoView::CalcHeight()
{
    DrawMode = 1;
    PrepareDraw(Engine().ScratchCanvas());
    RunScript();
    if (!IsVisible())
        return 0;
    ExpandForPrint();
    TFont savedFont;
    savedFont.Assign(FFont.get());
    const Integer savedFill = FillColor;
    // Highlighting comes before measuring, because another font style can change the widths and
    // with them the line breaks.
    ApplyHighlight();
    ScaleGeometry();
    Integer height = 0;
    if (Memo1.Count() > 0) {
        height = WrapText();
        // The wrapped lines replace the expanded ones, so Print can divide the text line by line.
        Memo1.Clear();
        for (const AnsiString& line : FWrapped)
            Memo1.Add(line);
    }
    RestoreGeometry();
    FFont->Assign(&savedFont);
    FillColor = savedFill;
    return height;
}

// --- wrapping --------------------------------------------------------------------------------

Integer TfrMemoView::FontHeight() const
{
    // Negative, as Windows expects for a character height, and in pixels at 96 per inch: 10 points
    // give -13. Code that subtracts it is adding the height, so a LineSpacing of 2 makes a step of
    // 2 + 13 = 15.
    return -RoundToInt(FFont->GetSize() * 96.0 / 72.0);
}

Integer TfrMemoView::TextWidthOf(std::string_view text)
{
    return Engine().ScratchCanvas()->TextWidth(text);
}

// Breaks one line while scanning it once, with start at the beginning of the output line and blank
// at its last blank. With room for seven equal characters, aaa bbb ccc overflows at index 8; the
// blank at index 7 ends the first line, and ccc follows with the paragraph mark. Lines broken
// inside a paragraph carry no mark, which is how DrawLines knows that it may justify them.
void TfrMemoView::WrapLine(const AnsiString& s, Integer maxWidth, Int64& position, Integer step)
{
    auto add = [&](AnsiString line) {
        FWrapped.push_back(std::move(line));
        position += step;
    };
    const std::size_t n = s.size();
    const bool hasBreaks = HasLineBreak(s);
    if (!hasBreaks && (n <= 1 || TextWidthOf(s) <= maxWidth)) {
        add(s + kParagraphEnd);
        return;
    }
    PieceWidths widths(*Engine().ScratchCanvas(), s);
    std::size_t start = 0;
    std::ptrdiff_t blank = -1;  // the last blank of the current output line
    for (std::size_t a = 0; a < n; ++a) {
        const char c = s[a];
        if (IsLineBreak(c)) {
            add(s.substr(start, a - start) + kParagraphEnd);
            // A run of line breaks counts as one, so empty lines inside the text vanish.
            while (a + 1 < n && IsLineBreak(s[a + 1]))
                ++a;
            start = a + 1;
            blank = -1;
            continue;
        }
        // A blank is not measured, so it may hang over the edge without forcing a break.
        if (c == ' ') {
            blank = std::ptrdiff_t(a);
            continue;
        }
        if (widths.Of(start, a) <= maxWidth)
            continue;
        // Tries to fill the line with part of the overflowing word. Each split is measured with
        // its hyphen and the longest that fits wins; if none does, the break falls to the last
        // blank or cuts the word.
        if ((Flags & flWordBreak) != 0) {
            const std::size_t wordStart = blank >= std::ptrdiff_t(start) ? std::size_t(blank) + 1 : start;
            std::size_t wordEnd = s.find_first_of(kWordDelimiters, wordStart);
            if (wordEnd == AnsiString::npos)
                wordEnd = n;
            std::size_t cut = 0;
            for (Integer p : HyphenationPositions(std::string_view(s).substr(wordStart, wordEnd - wordStart))) {
                const std::size_t end = wordStart + std::size_t(p);
                if (end <= start)
                    continue;
                if (TextWidthOf(s.substr(start, end - start) + "-") > maxWidth)
                    break;
                cut = end;
            }
            if (cut > start) {
                add(s.substr(start, cut - start) + "-");
                start = cut;
                blank = -1;
                a = start - 1;
                continue;
            }
        }
        // The blank itself is dropped: one line ends before it and the next begins after it.
        if (blank >= std::ptrdiff_t(start)) {
            add(s.substr(start, std::size_t(blank) - start));
            start = std::size_t(blank) + 1;
        } else {
            // No blank to break at: the word is cut, keeping at least one character per line.
            const std::size_t cut = std::max(a, start + 1);
            add(s.substr(start, cut - start));
            start = cut;
        }
        blank = -1;
        a = start - 1;
    }
    if (start < n)
        add(s.substr(start) + kParagraphEnd);
}

Integer TfrMemoView::WrapText()
{
    TCanvas* canvas = Engine().ScratchCanvas();
    // Font and spacing must be on the canvas before any width is taken. The spacing is cleared
    // after the loop because the canvas is shared.
    UseFont(*canvas->GetFont(), *FFont, FontHeight(), IsRotated() ? 900 : 0);
    SetTextCharacterExtra(canvas->GetHandle(), CharSpacing);
    FWrapped.clear();
    const Integer step = LineSpacing - FontHeight();
    // Turned text runs along the height of the box, so its lines are limited by the height and
    // advance across the width.
    Int64 position = IsRotated() ? Left + GapX : Top + GapY;
    const Integer maxWidth = IsRotated() ? Height - 2 * GapY : Width - 2 * GapX;
    for (Integer i = 0; i < Memo1.Count(); ++i) {
        const AnsiString line = Memo1[i];
        if (FPreWrapped) {
            FWrapped.push_back(line);
            position += step;
        } else if ((Flags & flWordWrap) != 0) {
            WrapLine(line, maxWidth, position, step);
        } else {
            FWrapped.push_back(IsRotated() ? line : line + kParagraphEnd);
            position += step;
        }
    }
    SetTextCharacterExtra(canvas->GetHandle(), 0);
    FLineStep = step;
    // The starting edge cancels out: three lines with a step of 15 and gaps of 1 give 3 * 15 + 2 =
    // 47. The sum has 64 bits and is capped at half the integer range, which leaves callers room
    // to add to it.
    const Int64 height = IsRotated() ? position + GapX - Left : position + GapY - Top;
    return Integer(std::min<Int64>(height, std::numeric_limits<Integer>::max() / 2));
}

Integer TfrMemoView::CalcTextWidth(const TStrings& lines)
{
    TCanvas* canvas = Engine().ScratchCanvas();
    canvas->GetFont()->Assign(FFont.get());
    canvas->GetFont()->SetHeight(FontHeight());
    SetTextCharacterExtra(canvas->GetHandle(), RoundToInt(CharSpacing * ScaleX));
    Integer widest = 0;
    for (Integer i = 0; i < lines.Count(); ++i) {
        AnsiString line = lines[i];
        std::erase(line, kParagraphEnd);
        widest = std::max(widest, canvas->TextWidth(line));
    }
    SetTextCharacterExtra(canvas->GetHandle(), 0);
    // A widest line of 100 at scale 1, with a frame of 1 and gaps of 2, gives 100 + 1 + 4 + 1 =
    // 106.
    return RoundToInt(widest / ScaleX + FrameWidth + 2 * GapX + 1);
}

// --- drawing ---------------------------------------------------------------------------------

void TfrMemoView::SetFontOnCanvas(TCanvas* canvas)
{
    SetBkMode(canvas->GetHandle(), TRANSPARENT);
    const Integer orientation = IsRotated() ? 900 : 0;
    if (IsPrinting) {
        canvas->GetFont()->Assign(FFont.get());
        canvas->GetFont()->SetOrientation(orientation);
        return;
    }
    // At scale 1 the height is rounded as in FontHeight, so drawing agrees with wrapping. At other
    // scales it is cut towards zero: 10 points at scale 2 are 26.67 pixels and give -26.
    const double points = FFont->GetSize() * 96.0 / 72.0;
    UseFont(*canvas->GetFont(), *FFont, ScaleY != 1.0 ? -Integer(std::trunc(points * ScaleY)) : -RoundToInt(points),
            orientation);
}

void TfrMemoView::Draw(TCanvas* canvas)
{
    // This is the engine's DrawMode, not the object's field of the same name that Print and
    // CalcHeight use.
    const bool print = Engine().DrawMode == kPrintMode;
    if ((Flags & flAutoWidth) != 0 && print && Memo.Count() > 0) {
        const Integer w = CalcTextWidth(Memo);
        if (IsRotated()) {
            Height = w;
        } else {
            // The right edge stays in place: Left 100, Width 80 and a new width of 50 give Left
            // 130, and both end at 180. Left is set first because it needs the old Width.
            if ((Alignment & frtaRight) != 0)
                Left = Left + Width - w;
            Width = w;
        }
    }
    PrepareDraw(canvas);
    FStopAtBottom = false;
    Memo1.SetStrings(Memo);
    if (Memo1.Count() > 0) {
        // One mark anywhere is enough to keep the stored line breaks. A closing line with nothing
        // but the mark is a signal and is not drawn.
        FPreWrapped = false;
        bool lastIsParagraphEnd = false;
        for (Integer i = 0; i < Memo1.Count(); ++i) {
            const AnsiString line = Memo1[i];
            FPreWrapped = FPreWrapped || line.find(kParagraphEnd) != AnsiString::npos;
            lastIsParagraphEnd = line.size() == 1 && line[0] == kParagraphEnd;
        }
        if (lastIsParagraphEnd)
            Memo1.Delete(Memo1.Count() - 1);
        const double savedX = ScaleX;
        const double savedY = ScaleY;
        // Breaks are found at scale 1 whatever the zoom or printer, so they do not shift with the
        // scale. The real scales return after RestoreGeometry, which closes the pair opened at
        // scale 1.
        ScaleX = ScaleY = 1.0;
        ScaleGeometry();
        // The extra width serves wrapping alone and keeps small measuring differences from
        // breaking a line the box was sized for.
        if ((Flags & flAutoWidth) != 0 && print)
            Width += 100;
        WrapText();
        RestoreGeometry();
        ScaleX = savedX;
        ScaleY = savedY;
        Memo1.Clear();
        for (const AnsiString& line : FWrapped)
            Memo1.Add(line);
    }
    ScaleGeometry();
    if (!FExportMode) {
        DrawBackground();
        DrawFrame();
        if ((Flags & flUnderlines) != 0)
            DrawUnderlines();
    }
    if (Memo1.Count() > 0)
        DrawLines();
    SetTextCharacterExtra(canvas->GetHandle(), 0);
    RestoreGeometry();
}

void TfrMemoView::DrawUnderlines()
{
    TPen* pen = Canvas->GetPen();
    pen->SetColor(FrameColor);
    pen->SetWidth(RoundToInt(FrameWidth));
    pen->SetStyle(psSolid);
    const Integer step = RoundToInt(LineSpacing * ScaleY) - FontHeight();
    if (step <= 0)
        return;
    // Only the rows that fall on the page and the canvas's drawable area (or reach them with the
    // pen's width) are drawn: a stored height of millions of pixels would otherwise be ruled line
    // by line.
    TRect page = PageArea();
    TRect drawable{};
    // No overlap means that no row can show. If the clip box cannot be read, the page alone sets
    // the limits.
    if (GetClipBox(Canvas->GetHandle(), &drawable) != ERROR_REGION && !IntersectRect(page, page, drawable))
        return;
    const Int64 reach = Int64(std::max(pen->GetWidth(), 1)) / 2 + 1;
    // With a step of 20, firstY 100, a page from 0 to 300 and a reach of 1, first is -5 raised to
    // 0 and last is 10 + 1 = 11. Rows at 100 to 300 are drawn even if the height holds 50000 of
    // them.
    const Int64 firstY = Int64(Top) + GapY + RoundToInt(2 * ScaleY) - FontHeight();
    const Int64 rows = Height / step;
    const Int64 first = std::max<Int64>(0, Int64(std::ceil(double(Int64(page.Top) - reach - firstY) / step)));
    const Int64 last = std::min<Int64>(rows, Int64(std::floor(double(Int64(page.Bottom) + reach - firstY) / step)) + 1);
    for (Int64 i = first; i < last; ++i) {
        const Integer y = Integer(firstY + i * step);
        Canvas->MoveTo(Left, y);
        Canvas->LineTo(Left + Width - 1, y);
    }
}

void TfrMemoView::DrawLines()
{
    SetFontOnCanvas(Canvas);
    HDC dc = Canvas->GetHandle();
    SetTextCharacterExtra(dc, RoundToInt(CharSpacing * ScaleX));
    const TRect clip{DRect.Left + 1, DRect.Top, DRect.Right - 2, DRect.Bottom - 1};
    const Integer fontHeight = Canvas->GetFont()->GetHeight();
    const Integer textHeight = RoundToInt(double(Memo1.Count()) * (LineSpacing - FontHeight()) * ScaleY);
    const Integer savedLeft = Left;
    const Integer savedTop = Top;
    // Vertical alignment shifts turned text sideways through Left and upright text down through
    // Top; both are put back at the end. In a box 100 high, a text of 45 set in the middle moves
    // down by 55 / 2 = 27.
    const Integer vertical = Alignment & (frtaMiddle | frtaDown);
    const Integer horizontal = Alignment & 3;
    if (IsRotated()) {
        if (vertical == frtaMiddle)
            Left += (DRect.Right - DRect.Left - textHeight) / 2;
        else if (vertical == frtaDown)
            Left = DRect.Right - textHeight;
    } else if (!FStopAtBottom) {
        if (vertical == frtaMiddle)
            Top += (DRect.Bottom - DRect.Top - textHeight) / 2;
        else if (vertical == frtaDown)
            Top = DRect.Bottom - textHeight - 1;
    }
    const UINT options = ETO_CLIPPED | ((Flags & flRTLReading) != 0 ? ETO_RTLREADING : 0);
    const Integer baseExtra = GetTextCharacterExtra(dc);
    LinesDrawn = 0;
    if (!IsRotated()) {
        Integer y = Top + GapY;
        const Integer step = RoundToInt(LineSpacing * ScaleY) - fontHeight;
        for (Integer i = 0; i < Memo1.Count(); ++i) {
            // With FStopAtBottom a line must fit whole; without it the last line may be cut by the
            // clip.
            if ((FStopAtBottom && DRect.Bottom < y + step) || y > DRect.Bottom)
                break;  // the lines below the drawing rectangle would be clipped away
            AnsiString line = Memo1[i];
            // Empty lines and the last line of a paragraph count as ends, which keeps them from
            // being stretched.
            const bool paragraphEnd = line.empty() || line.back() == kParagraphEnd;
            if (!line.empty() && line.back() == kParagraphEnd)
                line.pop_back();
            const Integer blanks = Integer(std::count(line.begin(), line.end(), ' '));
            const bool justify = horizontal == frtaJustify && !paragraphEnd && blanks > 0;
            // Left-aligned lines, most of a report, need no width.
            const bool needsWidth = horizontal == frtaRight || horizontal == frtaCenter || justify;
            const Integer drawWidth = DRect.Right - DRect.Left;
            const Integer room = std::min(drawWidth - 2 * GapX, clip.Right - (Left + GapX));
            // Comes before TextWidth, because closer spacing changes the width that the alignment
            // is computed from.
            const bool closer = !justify && SetCloserToFit(line, room, baseExtra);
            const Integer w = needsWidth ? Canvas->TextWidth(line) : 0;
            Integer x = Left + GapX;
            if (horizontal == frtaRight)
                x = DRect.Right + Left - DRect.Left - GapX - w - 1;
            else if (horizontal == frtaCenter)
                x = Left + GapX + (drawWidth - 2 * GapX - w) / 2;
            // The slack is shared among the blanks: 190 of room less a width of 172 leaves 18, or
            // 6 for each of three blanks. It is cleared after the line, or it would distort the
            // measuring and drawing of the next.
            if (justify)
                SetTextJustification(dc, drawWidth - 2 * GapX - w, blanks);
            OutputLine(x, y, clip, options, line, i, Memo1.Count());
            if (justify)
                SetTextJustification(dc, 0, 0);
            if (closer)
                SetTextCharacterExtra(dc, baseExtra);
            ++LinesDrawn;
            y += step;
        }
    } else {
        Integer x = Left + GapX;
        const Integer step = RoundToInt(LineSpacing * ScaleX) - fontHeight;
        for (Integer i = 0; i < Memo1.Count() && x <= DRect.Right; ++i) {
            const AnsiString line = WithoutParagraphEnd(Memo1[i]);
            const Integer w = Canvas->TextWidth(line);
            const Integer drawHeight = DRect.Bottom - DRect.Top;
            // Turned text is written upwards, so a line starts at the bottom gap. Right alignment
            // starts it its own width below the top gap, so that it ends there. These lines are
            // neither justified nor set closer.
            Integer y = DRect.Bottom - GapY;
            if (horizontal == frtaRight)
                y = Top + GapY + w;
            else if (horizontal == frtaCenter)
                y = DRect.Bottom - GapY - (drawHeight - 2 * GapY - w) / 2 - 1;
            OutputLine(x, y, clip, options, line, -1, Memo1.Count());
            ++LinesDrawn;
            x += step;
        }
    }
    Left = savedLeft;
    Top = savedTop;
}

// Lines are wrapped on the scratch canvas, with the font's height rounded to whole pixels. Drawn
// larger (printed, or previewed zoomed in) the font keeps its true height, a few per cent wider,
// and a line that just fitted would run past its box and lose its last letters to the clip; it is
// set closer by as little as makes it fit. A line far wider than its box was not made to fit (a
// word longer than the box) and is left to the clip, as is any line of a text that is not wrapped.
bool TfrMemoView::SetCloserToFit(const AnsiString& line, Integer available, Integer baseExtra)
{
    if ((Flags & flWordWrap) == 0 || line.size() < 2 || available <= 0)
        return false;
    // An excess of up to a tenth of the room is corrected, its share per character rounded up: 3
    // pixels over on 40 characters give (3 + 39) / 40 = 1 less for each. True tells the caller to
    // restore the spacing.
    const Integer over = Canvas->TextWidth(line) - available;
    if (over <= 0 || over > available / 10)
        return false;
    const Integer characters = Integer(line.size());
    SetTextCharacterExtra(Canvas->GetHandle(), baseExtra - (over + characters - 1) / characters);
    return true;
}

// Sends a line to the canvas or, when exporting, to the report with the frame sides that belong to
// it. Of three lines the first loses the bottom side, the second both top and bottom, and the
// third the top. Turned lines come with index -1 and get no frame.
void TfrMemoView::OutputLine(Integer x, Integer y, const TRect& clip, Cardinal options, const AnsiString& line,
                             Integer index, Integer count)
{
    if (!FExportMode) {
        ExtTextOut(Canvas->GetHandle(), x, y, options, &clip, line.data(), UINT(line.size()), nullptr);
        return;
    }
    Word frames = index < 0 ? Word(0) : FrameTyp;
    if (index > 0)
        frames &= Word(~frTop);
    if (index >= 0 && index < count - 1)
        frames &= Word(~frBottom);
    if (TfrReport* report = Engine().CurrentReport)
        report->ExportText(DRect, x, y, line, frames, this);
}

void TfrMemoView::Export()
{
    TfrView::Export();
    FExportMode = true;
    // The flag has to be cleared on failure too, or later drawing would go on exporting.
    try {
        Draw(Engine().ScratchCanvas());
    } catch (...) {
        FExportMode = false;
        throw;
    }
    FExportMode = false;
}

// --- records ---------------------------------------------------------------------------------

void TfrMemoView::LoadFromField(ReportTable& table, Integer field)
{
    Memo1.Clear();
    TStringList lines;
    lines.SetText(GetFieldValue(table, field).AsString());
    Memo1.AddStrings(lines);
}

void TfrMemoView::SaveToStream(ReportWriter& stream)
{
    TfrView::SaveToStream(stream);
    stream.WriteCountedString(FFont->GetName());
    stream.WriteI32(FFont->GetSize());
    stream.WriteI16(std::int16_t(PlatformFontStyleToStored(Integer(FFont->GetStyle().Mask()))));
    stream.WriteI32(FFont->GetColor());
    stream.WriteI32(Alignment);
    stream.WriteI16(std::int16_t(FFont->GetCharset()));
    // A prepared record leaves out the highlight settings. Print applies highlighting before it
    // saves, so the result is already in the font and fill.
    if (!IsPrepared) {
        stream.WriteI16(std::int16_t(HighlightStyle));
        stream.WriteI32(HighlightColor);
        stream.WriteI32(HighlightFill);
        stream.WriteCountedString(HighlightCondition);
    }
    stream.WriteI32(LineSpacing);
    stream.WriteI32(CharSpacing);
}

void TfrMemoView::LoadFromStream(ReportReader& stream)
{
    TfrView::LoadFromStream(stream);
    // The version decides the layout: below 23, strings have the older form and the engine's
    // default replaces the stored character set, and the two spacings are read only above 23.
    const Byte version = Engine().CurrentVersion;
    auto readString = [&]() { return version >= 23 ? stream.ReadCountedString() : stream.ReadOldString(); };
    FFont->SetName(readString());
    const std::int32_t size = stream.ReadI32();
    // Checked before use, so a size out of range ends the load instead of reaching the font.
    if (size < -kMaxFontSize || size > kMaxFontSize)
        throw EReadError(SReadError);
    FFont->SetSize(size);
    FFont->SetStyle(TFontStyles::FromMask(UInt64(StoredFontStyleToPlatform(stream.ReadI16() & 0x0F))));
    FFont->SetColor(stream.ReadI32());
    Alignment = stream.ReadI32();
    const std::int16_t charset = stream.ReadI16();
    FFont->SetCharset(TFontCharset(version < 23 ? Engine().DefaultCharset : Byte(charset)));
    if (!IsPrepared) {
        HighlightStyle = Word(stream.ReadI16());
        HighlightColor = stream.ReadI32();
        HighlightFill = stream.ReadI32();
        HighlightCondition = readString();
    }
    if (version > 23) {
        LineSpacing = stream.ReadCoordinate();
        CharSpacing = stream.ReadCoordinate();
    }
    // A record of version 21 gets word wrap whatever its flags say.
    if (version == 21)
        Flags |= flWordWrap;
}
