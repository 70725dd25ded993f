/*
 * Keeps and edits a document as paragraphs cut into format runs. Range edits go through Replace,
 * which rebuilds the touched paragraphs from the old head, the new pieces and the old tail;
 * ChangeCharFormat is a Copy, a change and a Replace. PlaceOf turns positions into paragraph and
 * offset, using a cache of paragraph starts that is extended on demand. Every edit ends in
 * Changed, which cuts the cache back and tells the listener, so a new kind of edit must end there
 * too.
 */
#include "platform/user/rich_edit_document.h"

#include "platform/rtl/verify.h"

#include <algorithm>

// Runs of 2 and 3 characters cover offsets 0 to 1 and 2 to 4, so offset 2 already gives the second
// run. An offset at or past the end gives the last run, which in an empty paragraph is its one
// empty run.
const RichCharFormat& RichParagraph::FormatAt(int offset) const
{
    int end = 0;
    for (const RichRun& run : Runs) {
        end += run.Length;
        if (offset < end)
            return run.Format;
    }
    return Runs.back().Format;
}

void RichParagraph::Append(std::string_view text, const RichCharFormat& format)
{
    if (text.empty())
        return;
    Text.append(text);
    const int length = static_cast<int>(text.size());
    // The lone empty run only holds a format for typing. The first real text replaces it, format
    // included, so no run of length 0 is left in front of text.
    if (Runs.size() == 1 && Runs[0].Length == 0) {
        Runs[0] = RichRun{length, format};
        return;
    }
    if (Runs.back().Format == format)
        Runs.back().Length += length;
    else
        Runs.push_back(RichRun{length, format});
}

// Cuts each source run to the wanted range. With runs of 4 and 6 characters, 2 to 7 adds 2
// characters in the first format and 3 in the second. An empty range adds nothing and leaves the
// format of an empty target alone.
void RichParagraph::AppendPart(const RichParagraph& source, int from, int to)
{
    int runStart = 0;
    for (const RichRun& run : source.Runs) {
        const int runEnd = runStart + run.Length;
        const int a = std::max(from, runStart);
        const int b = std::min(to, runEnd);
        if (a < b)
            Append(std::string_view(source.Text).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)),
                   run.Format);
        runStart = runEnd;
        if (runStart >= to)
            break;
    }
}

// Gives one paragraph more than there are breaks, so at least one even for empty text: "a\r\nb\n"
// becomes "a", "b" and an empty last paragraph.
RichFragment MakePlainFragment(std::string_view text, const RichCharFormat& charFormat,
                               const RichParaFormat& paraFormat)
{
    RichFragment fragment;
    auto start = [&] {
        RichParagraph paragraph;
        paragraph.Runs[0].Format = charFormat;
        paragraph.Format = paraFormat;
        fragment.push_back(std::move(paragraph));
    };
    start();
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        fragment.back().Append(text.substr(begin, i - begin), charFormat);
        // Skipping the LF of a CR LF keeps it from starting an extra empty paragraph.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
        start();
    }
    fragment.back().Append(text.substr(begin), charFormat);
    return fragment;
}

// Needs at least one paragraph, as breaks are counted as size - 1. Paragraphs of 3 and 2
// characters come to 6 with one-character breaks and to 7 with CR LF.
int FragmentLength(const RichFragment& fragment, int breakLength)
{
    int length = 0;
    for (const RichParagraph& paragraph : fragment)
        length += paragraph.Length();
    return length + breakLength * static_cast<int>(fragment.size() - 1);
}

RichDocument::RichDocument(int breakLength) : FBreakLength(breakLength)
{
    Verify(breakLength == 1 || breakLength == 2);
}

// Extends the prefix sums through upTo, resuming at the first start that isn't valid; the first
// start is 0. Paragraphs of 2 and 4 characters followed by a third, with breaks of 1, start at 0,
// 3 and 8.
void RichDocument::ValidateStarts(int upTo) const
{
    FStarts.resize(FParagraphs.size());
    for (int i = std::max(1, FValidStarts); i <= upTo; ++i)
        FStarts[static_cast<std::size_t>(i)] = FStarts[static_cast<std::size_t>(i - 1)] + Paragraph(i - 1).Length() + FBreakLength;
    FValidStarts = std::max(FValidStarts, upTo + 1);
}

int RichDocument::ParagraphStart(int index) const
{
    if (index >= FValidStarts)
        ValidateStarts(index);
    return FStarts[static_cast<std::size_t>(index)];
}

int RichDocument::Length() const
{
    const int last = ParagraphCount() - 1;
    return ParagraphStart(last) + Paragraph(last).Length();
}

RichDocument::Place RichDocument::PlaceOf(int pos) const
{
    const int last = ParagraphCount() - 1;
    ValidateStarts(last);
    pos = std::clamp(pos, 0, Length());
    // Finds the last start not above pos. "ab" and "cd" parted by CR LF start at 0 and 4, so
    // position 3 lies in paragraph 0 at offset 3, which the minimum below cuts to 2, just before
    // the break.
    const auto it = std::upper_bound(FStarts.begin(), FStarts.begin() + last + 1, pos);
    const int index = static_cast<int>(it - FStarts.begin()) - 1;
    const int offset = std::min(pos - FStarts[static_cast<std::size_t>(index)], Paragraph(index).Length());
    return {index, offset};
}

int RichDocument::Snap(int pos) const
{
    return PositionOf(PlaceOf(pos));
}

AnsiString RichDocument::Text(int start, int end, bool useCrLf) const
{
    const Place a = PlaceOf(start);
    const Place b = PlaceOf(std::max(start, end));
    // With CR LF asked of a document that counts a break as one position, the text comes out
    // longer than end - start.
    const char* lineBreak = useCrLf || FBreakLength == 2 ? "\r\n" : "\r";
    AnsiString text;
    for (int i = a.Paragraph; i <= b.Paragraph; ++i) {
        const RichParagraph& paragraph = Paragraph(i);
        const int from = i == a.Paragraph ? a.Offset : 0;
        const int to = i == b.Paragraph ? b.Offset : paragraph.Length();
        text.append(paragraph.Text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (i != b.Paragraph)
            text += lineBreak;
    }
    return text;
}

RichFragment RichDocument::Copy(int start, int end) const
{
    const Place a = PlaceOf(start);
    const Place b = PlaceOf(std::max(start, end));
    RichFragment fragment;
    for (int i = a.Paragraph; i <= b.Paragraph; ++i) {
        const RichParagraph& source = Paragraph(i);
        RichParagraph part;
        part.Format = source.Format;
        const int from = i == a.Paragraph ? a.Offset : 0;
        const int to = i == b.Paragraph ? b.Offset : source.Length();
        // Set before anything is appended, so an empty part still carries the format found at its
        // place.
        part.Runs[0].Format = source.FormatAt(from);
        part.AppendPart(source, from, to);
        fragment.push_back(std::move(part));
    }
    return fragment;
}

// Takes the two ends in either order. Replacing 1 to 2 of "abc" with "X" builds "a", then "aX",
// then "aXc", and returns 1.
int RichDocument::Replace(int start, int end, const RichFragment& fragment)
{
    // The tail needs a piece to join, so a deletion passes one empty paragraph, not an empty
    // vector.
    Verify(!fragment.empty());
    const Place a = PlaceOf(std::min(start, end));
    const Place b = PlaceOf(std::max(start, end));
    const RichParagraph& first = Paragraph(a.Paragraph);
    const RichParagraph& last = Paragraph(b.Paragraph);

    std::vector<RichParagraph> made;
    made.reserve(fragment.size());
    RichParagraph head;
    head.Runs[0].Format = first.FormatAt(std::max(0, a.Offset - 1));
    head.AppendPart(first, 0, a.Offset);
    for (std::size_t i = 0; i < fragment.size(); ++i) {
        const RichParagraph& piece = fragment[i];
        RichParagraph paragraph = i == 0 ? std::move(head) : RichParagraph{};
        if (i != 0)
            paragraph.Runs[0].Format = piece.Runs[0].Format;
        // An empty start takes the piece's format, even from an empty piece: that is how an
        // empty paragraph gets the format chosen for it.
        if (paragraph.Text.empty())
            paragraph.Runs[0].Format = piece.Runs[0].Format;
        paragraph.AppendPart(piece, 0, piece.Length());
        paragraph.Format = piece.Format;
        made.push_back(std::move(paragraph));
    }
    RichParagraph& tailOwner = made.back();
    // last still refers into FParagraphs, so the tail must be copied before the moves below
    // overwrite it.
    tailOwner.AppendPart(last, b.Offset, last.Length());
    tailOwner.Format = last.Format;

    const int inserted = FragmentLength(fragment, FBreakLength);
    const int removedCount = b.Paragraph - a.Paragraph + 1;
    const int madeCount = static_cast<int>(made.size());
    const auto firstIt = FParagraphs.begin() + a.Paragraph;
    // Paragraphs are overwritten in place as far as both counts reach, and only the difference is
    // inserted or erased. A break put into one paragraph makes two: one is moved, one inserted,
    // and the listener hears that 1 became 2.
    const int common = std::min(removedCount, madeCount);
    std::move(made.begin(), made.begin() + common, firstIt);
    if (madeCount > removedCount)
        FParagraphs.insert(firstIt + common, std::make_move_iterator(made.begin() + common),
                           std::make_move_iterator(made.end()));
    else if (removedCount > madeCount)
        FParagraphs.erase(firstIt + common, firstIt + removedCount);
    Changed(a.Paragraph, removedCount, madeCount);
    return inserted;
}

const RichCharFormat& RichDocument::TypingFormat(int pos) const
{
    const Place place = PlaceOf(pos);
    return Paragraph(place.Paragraph).FormatAt(std::max(0, place.Offset - 1));
}

// No position moves, but the listener still has to hear of the new format. The index must be a
// valid one, as it isn't checked.
void RichDocument::SetParagraphFormat(int index, const RichParaFormat& format)
{
    FParagraphs[static_cast<std::size_t>(index)].Format = format;
    Changed(index, 1, 1);
}

// Expects start not above end, because Copy reads a reversed range as empty while Replace puts the
// ends in order. An empty paragraph changes too, since Replace takes the format of an empty piece
// there.
void RichDocument::ChangeCharFormat(int start, int end, const std::function<void(RichCharFormat&)>& change)
{
    RichFragment fragment = Copy(start, end);
    for (RichParagraph& paragraph : fragment) {
        for (RichRun& run : paragraph.Runs)
            change(run.Format);
        // Runs that became alike merge.
        RichParagraph merged;
        merged.Format = paragraph.Format;
        merged.Runs[0].Format = paragraph.Runs[0].Format;
        merged.AppendPart(paragraph, 0, paragraph.Length());
        paragraph = std::move(merged);
    }
    Replace(start, end, fragment);
}

void RichDocument::Clear(const RichCharFormat& charFormat, const RichParaFormat& paraFormat)
{
    const int removed = ParagraphCount();
    FParagraphs.assign(1, RichParagraph{});
    FParagraphs[0].Runs[0].Format = charFormat;
    FParagraphs[0].Format = paraFormat;
    Changed(0, removed, 1);
}

void RichDocument::Assign(RichFragment fragment, const RichParaFormat& paraFormat)
{
    // The document must keep at least one paragraph: Length and PlaceOf use the last one without a
    // test.
    Verify(!fragment.empty());
    const int removed = ParagraphCount();
    FParagraphs = std::move(fragment);
    FParagraphs.back().Format = paraFormat;
    Changed(0, removed, ParagraphCount());
}

// The start of paragraph first depends only on those before it, so first + 1 starts stay valid.
// The cache is cut before the listener runs, so positions it asks for are counted from the new
// paragraphs.
void RichDocument::Changed(int first, int removed, int inserted)
{
    FValidStarts = std::min(FValidStarts, first + 1);
    if (FListener)
        FListener(first, removed, inserted);
}
