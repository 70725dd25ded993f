#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/windows_types.h"

#include <functional>
#include <string_view>
#include <vector>

// The content of a rich edit control apart from any window: paragraphs of CP1251 text, each cut
// into runs of one character format and carrying one paragraph format. Positions count the
// characters of the paragraphs and one break between each two (two in the CR LF documents of the
// oldest class version); the last paragraph has no break. A paragraph holds line breaks inside it
// as '\v' and tabs as '\t'.

// RTF's size for text that names none: 12 points.
inline constexpr int kRtfDefaultSizeTwips = 240;

// A size as RTF can keep it: whole half-points (ten twips), from 1 to 1638 points.
inline constexpr int WholeHalfPoints(int twips)
{
    const int rounded = (twips < 0 ? 0 : twips > 32760 ? 32760 : twips) + 5;
    return rounded / 10 * 10 < 20 ? 20 : rounded / 10 * 10;
}

struct RichCharFormat
{
    AnsiString Face = "Arial";
    int SizeTwips = kRtfDefaultSizeTwips;  // always whole half-points
    bool IsBold = false;
    bool IsItalic = false;
    bool IsUnderline = false;
    bool IsStrikeOut = false;
    // Protected text is changed only when the parent allows it (EN_PROTECTED).
    bool IsProtected = false;
    bool IsAutoColor = true;  // the window text colour
    COLORREF Color = 0;
    bool IsAutoBackColor = true;  // no background of its own
    COLORREF BackColor = 0;

    bool operator==(const RichCharFormat&) const = default;
};

// Indents in twips as RTF counts them: LeftIndent for every line, FirstIndent added for the first.
struct RichParaFormat
{
    WORD Alignment = 1;  // PFA_LEFT, PFA_RIGHT, PFA_CENTER, PFA_JUSTIFY
    int LeftIndent = 0;
    int RightIndent = 0;
    int FirstIndent = 0;
    bool IsBullet = false;

    bool operator==(const RichParaFormat&) const = default;
};

struct RichRun
{
    int Length = 0;
    RichCharFormat Format;
};

// Runs cover Text exactly, and adjacent runs differ in format. An empty paragraph keeps one empty
// run, whose format is what typing there starts with.
struct RichParagraph
{
    AnsiString Text;
    std::vector<RichRun> Runs{RichRun{}};
    RichParaFormat Format;

    int Length() const { return static_cast<int>(Text.size()); }
    const RichCharFormat& FormatAt(int offset) const;
    // Appends text in one format, merging with the last run when the format matches.
    void Append(std::string_view text, const RichCharFormat& format);
    // Appends characters [from, to) of another paragraph with their formats.
    void AppendPart(const RichParagraph& source, int from, int to);
};

// A piece of a document: every paragraph but the last ends with a break. A fragment of one
// paragraph is text without a break.
using RichFragment = std::vector<RichParagraph>;

// Text split at CR, LF and CR LF into paragraphs of one format.
RichFragment MakePlainFragment(std::string_view text, const RichCharFormat& charFormat,
                               const RichParaFormat& paraFormat);
int FragmentLength(const RichFragment& fragment, int breakLength);

class RichDocument
{
public:
    struct Place
    {
        int Paragraph = 0;
        int Offset = 0;
    };

    // Told which paragraphs a change replaced: `removed` paragraphs from `first` became `inserted`.
    using ChangeListener = std::function<void(int first, int removed, int inserted)>;

    explicit RichDocument(int breakLength = 1);

    int BreakLength() const { return FBreakLength; }
    int ParagraphCount() const { return static_cast<int>(FParagraphs.size()); }
    const RichParagraph& Paragraph(int index) const { return FParagraphs[static_cast<std::size_t>(index)]; }
    int ParagraphStart(int index) const;
    int Length() const;
    bool IsEmpty() const { return FParagraphs.size() == 1 && FParagraphs[0].Text.empty(); }

    // The paragraph and offset of a position clamped to the document; a position inside a
    // CR LF break belongs to the end of the paragraph before it.
    Place PlaceOf(int pos) const;
    int PositionOf(const Place& place) const { return ParagraphStart(place.Paragraph) + place.Offset; }
    // A position clamped to the document and moved back off the middle of a CR LF.
    int Snap(int pos) const;

    // Characters [start, end) with paragraph breaks as CR (or CR LF when useCrLf or the document
    // itself uses CR LF).
    AnsiString Text(int start, int end, bool useCrLf) const;
    RichFragment Copy(int start, int end) const;
    // Replaces [start, end) with the fragment; answers the inserted length. A paragraph keeps the
    // format of its break, so the paragraph that ends where the old text ended keeps its format.
    int Replace(int start, int end, const RichFragment& fragment);

    // The format typing at pos takes: that of the character before it in its paragraph, or of the
    // paragraph's first run at its start.
    const RichCharFormat& TypingFormat(int pos) const;
    void SetParagraphFormat(int index, const RichParaFormat& format);
    // Applies a change to the character formats of [start, end).
    void ChangeCharFormat(int start, int end, const std::function<void(RichCharFormat&)>& change);

    // Empties the document to one paragraph of the given formats.
    void Clear(const RichCharFormat& charFormat, const RichParaFormat& paraFormat);
    // The document becomes the fragment, taken over without a copy: what Clear and then Replace of
    // the whole document would make, at the cost of neither. The last paragraph takes paraFormat,
    // as the break of the cleared document it stands in for.
    void Assign(RichFragment fragment, const RichParaFormat& paraFormat);

    void SetChangeListener(ChangeListener listener) { FListener = std::move(listener); }

private:
    void Changed(int first, int removed, int inserted);
    void ValidateStarts(int upTo) const;

    int FBreakLength;
    std::vector<RichParagraph> FParagraphs{RichParagraph{}};
    // Paragraph starts are kept as prefix sums valid for the first FValidStarts paragraphs, so
    // that typing at the end of a long document recounts only what follows the change.
    mutable std::vector<int> FStarts{0};
    mutable int FValidStarts = 1;
    ChangeListener FListener;
};
