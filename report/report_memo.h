#pragma once

#include "report/report_view.h"

#include <memory>
#include <vector>

class TFont;

// Flags bits of a text object (bit 0 is Stretched).
inline constexpr Word flWordWrap = 0x02;
inline constexpr Word flWordBreak = 0x04;
inline constexpr Word flAutoWidth = 0x08;
inline constexpr Word flTextOnly = 0x10;
inline constexpr Word flSuppress = 0x20;
inline constexpr Word flHideZeros = 0x40;
inline constexpr Word flUnderlines = 0x80;
inline constexpr Word flRTLReading = 0x100;

// Alignment bits.
inline constexpr Integer frtaRight = 1;
inline constexpr Integer frtaCenter = 2;
inline constexpr Integer frtaJustify = 3;
inline constexpr Integer frtaVertical = 4;
inline constexpr Integer frtaMiddle = 8;
inline constexpr Integer frtaDown = 16;

// Ends a paragraph line: drawing removes it and never justifies such a line.
inline constexpr char kParagraphEnd = 1;

// The text object: lines with [expressions], wrapped into its width, measured for stretching
// bands and drawn with its font, alignment, rotation, spacing and highlight.
class TfrMemoView : public TfrStretcheable
{
public:
    TfrMemoView();
    ~TfrMemoView() override;

    void SetProperty(const AnsiString& name, const Variant& value) override;
    Variant GetProperty(const AnsiString& name) override;
    Variant CallMethod(const AnsiString& name, const Variant& p1, const Variant& p2, const Variant& p3) override;
    void ListProperties(std::vector<TfrPropRec>& list) override;

    void Draw(TCanvas* canvas) override;
    void Print(ReportWriter& stream) override;
    void Export() override;
    void LoadFromStream(ReportReader& stream) override;
    void SaveToStream(ReportWriter& stream) override;
    void LoadFromField(ReportTable& table, Integer field) override;
    Integer CalcHeight() override;
    Integer MinHeight() override { return FLineStep; }
    Integer RemainHeight() override { return Memo1.Count() * FLineStep; }

    void ExpandMemo();
    // The width in template pixels that the lines need.
    Integer CalcTextWidth(const TStrings& lines);
    // Wraps the expanded text into the wrap list; answers the text height.
    Integer WrapText();
    const std::vector<AnsiString>& WrappedLines() const { return FWrapped; }
    // Forgets the last printed text, so that a suppressed value prints again.
    void ResetLastValue() { FLastValue.Clear(); }

    TFont* Font() const { return FFont.get(); }
    Integer Alignment = 0;
    Word HighlightStyle = 2;  // stored font style bits
    Integer HighlightColor = 0;
    Integer HighlightFill = 0xFFFFFF;
    AnsiString HighlightCondition;
    Integer LineSpacing = 2;
    Integer CharSpacing = 0;
    Integer LinesDrawn = 0;

private:
    void ExpandForPrint();
    // Applies the highlight when its condition holds; errors leave the object as it is.
    void ApplyHighlight();
    void SetFontOnCanvas(TCanvas* canvas);
    void DrawLines();
    // Draws one line, or in export mode hands it to the export filter with the frame lines that
    // belong to line index of count (rotated lines pass none).
    void OutputLine(Integer x, Integer y, const TRect& clip, Cardinal options, const AnsiString& line, Integer index,
                    Integer count);
    // Sets a wrapped line that runs a little past the available width where drawn closer, so that
    // it fits; true when the canvas's character spacing was changed from baseExtra.
    bool SetCloserToFit(const AnsiString& line, Integer available, Integer baseExtra);
    void DrawUnderlines();
    void WrapLine(const AnsiString& line, Integer maxWidth, Int64& position, Integer step);
    Integer TextWidthOf(std::string_view text);
    bool IsRotated() const { return (Alignment & frtaVertical) != 0; }
    Integer FontHeight() const;

    std::unique_ptr<TFont> FFont;
    TStringList FLastValue;
    bool FPreWrapped = false;
    bool FStopAtBottom = false;
    bool FExportMode = false;  // lines go to the export filter in use instead of the canvas
    Integer FLineStep = 0;
    std::vector<AnsiString> FWrapped;
};

// The positions after which a Russian word (CP1251) may be hyphenated, in increasing order.
std::vector<Integer> HyphenationPositions(std::string_view word);
