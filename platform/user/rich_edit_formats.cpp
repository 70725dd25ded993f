/*
 * Translates between the CHARFORMAT and PARAFORMAT structures of callers and the formats kept in
 * the document. Setting changes only the fields named in the caller's mask; reading fills the
 * structure from one format and clears the mask bits on which the selection disagrees. Character
 * formats go to the default, to the selected text or word, or, with nothing selected, to the
 * insert format that RichTypedFragment uses for the next typing. Paragraph formats cover whole
 * paragraphs touched by the selection. In plain-text mode a set covers the entire document and
 * clears the undo stack.
 */
#include "platform/user/rich_edit_internal.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>

// EM_SETCHARFORMAT, EM_GETCHARFORMAT, EM_SETPARAFORMAT and EM_GETPARAFORMAT.

namespace {

constexpr DWORD kEffectMasks = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
// What a read reports for uniform text. CFM_BACKCOLOR is left out because only the larger
// CHARFORMAT2 has a field for it.
constexpr DWORD kCharMaskAll = kEffectMasks | CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_OFFSET;
constexpr DWORD kParaMaskAll = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_NUMBERING;
constexpr BYTE kRussianCharset = 204;

// The caller states in cbSize which structure it passed, so the casts to CHARFORMAT2 are valid
// only after this test.
bool IsFormat2(const CHARFORMAT& format)
{
    return format.cbSize >= sizeof(CHARFORMAT2);
}

void ApplyCharFormat(const CHARFORMAT& source, RichCharFormat& target)
{
    const DWORD mask = source.dwMask;
    // A bit outside the mask leaves the field alone; one inside it sets or clears the field by
    // dwEffects. This works with one constant because each CFM_ bit equals its CFE_ bit.
    auto effect = [&](DWORD bit, bool& field) {
        if (mask & bit)
            field = (source.dwEffects & bit) != 0;
    };
    effect(CFM_BOLD, target.IsBold);
    effect(CFM_ITALIC, target.IsItalic);
    effect(CFM_UNDERLINE, target.IsUnderline);
    effect(CFM_STRIKEOUT, target.IsStrikeOut);
    effect(CFM_PROTECTED, target.IsProtected);
    if ((mask & CFM_SIZE) && source.yHeight > 0)
        target.SizeTwips = WholeHalfPoints(source.yHeight);  // what RTF can keep
    if (mask & CFM_COLOR) {
        // The automatic colour has no mask bit of its own and is set or cleared along with
        // CFM_COLOR.
        target.IsAutoColor = (source.dwEffects & CFE_AUTOCOLOR) != 0;
        target.Color = source.crTextColor;
    }
    // An empty name keeps the old face. The length is bounded because a name may fill the array
    // without a closing zero.
    if ((mask & CFM_FACE) && source.szFaceName[0])
        target.Face.assign(source.szFaceName, strnlen(source.szFaceName, kFaceNameSize));
    if ((mask & CFM_BACKCOLOR) && IsFormat2(source)) {
        const auto& source2 = static_cast<const CHARFORMAT2&>(source);
        target.IsAutoBackColor = (source.dwEffects & CFE_AUTOBACKCOLOR) != 0;
        target.BackColor = source2.crBackColor;
    }
}

// Fills the fields whatever the mask says and leaves dwMask to the caller.
void FillCharFormat(const RichCharFormat& format, CHARFORMAT& out)
{
    out.dwEffects = (format.IsBold ? CFE_BOLD : 0) | (format.IsItalic ? CFE_ITALIC : 0) |
                    (format.IsUnderline ? CFE_UNDERLINE : 0) | (format.IsStrikeOut ? CFE_STRIKEOUT : 0) |
                    (format.IsProtected ? CFE_PROTECTED : 0) |
                    (format.IsAutoColor ? CFE_AUTOCOLOR : 0);
    out.yHeight = format.SizeTwips;
    out.yOffset = 0;
    out.crTextColor = format.Color;
    out.bCharSet = kRussianCharset;
    std::memset(out.szFaceName, 0, sizeof(out.szFaceName));
    // At most kFaceNameSize - 1 bytes are copied over the cleared array, so a long name is cut and
    // still ends in a zero.
    std::memcpy(out.szFaceName, format.Face.data(), std::min<std::size_t>(format.Face.size(), kFaceNameSize - 1));
    if (IsFormat2(out)) {
        auto& out2 = static_cast<CHARFORMAT2&>(out);
        out2.dwEffects |= format.IsAutoBackColor ? CFE_AUTOBACKCOLOR : 0;
        out2.crBackColor = format.BackColor;
        out2.wWeight = static_cast<WORD>(format.IsBold ? 700 : 400);
    }
}

// The mask bits of what a differs in from b.
DWORD DifferingBits(const RichCharFormat& a, const RichCharFormat& b)
{
    DWORD bits = 0;
    bits |= a.IsBold != b.IsBold ? CFM_BOLD : 0;
    bits |= a.IsItalic != b.IsItalic ? CFM_ITALIC : 0;
    bits |= a.IsUnderline != b.IsUnderline ? CFM_UNDERLINE : 0;
    bits |= a.IsStrikeOut != b.IsStrikeOut ? CFM_STRIKEOUT : 0;
    bits |= a.IsProtected != b.IsProtected ? CFM_PROTECTED : 0;
    bits |= a.SizeTwips != b.SizeTwips ? CFM_SIZE : 0;
    // The automatic flag and the colour share one bit, so a difference in either makes the colour
    // mixed.
    bits |= a.IsAutoColor != b.IsAutoColor || a.Color != b.Color ? CFM_COLOR : 0;
    bits |= a.Face != b.Face ? CFM_FACE : 0;
    bits |= a.IsAutoBackColor != b.IsAutoBackColor || a.BackColor != b.BackColor ? CFM_BACKCOLOR : 0;
    return bits;
}

// Records the change as a replacement of the range by text of equal length, which is why end -
// start stands for the inserted length. The copy must come before the change, or undo would hold
// the new formats. Needs start <= end.
void ChangeWithUndo(RichEditState& state, int start, int end, const CHARFORMAT& format)
{
    RichFragment removed = state.Doc.Copy(start, end);
    state.Doc.ChangeCharFormat(start, end, [&format](RichCharFormat& run) { ApplyCharFormat(format, run); });
    state.Undo.Record(state.Doc.Snap(start), std::move(removed), end - start, false);
    state.IsModified = true;
}

// Extends from pos both ways up to a space, a tab or the paragraph's edge: in "ab cd" offset 4
// gives 3 to 5. Between two blanks the range is empty. As pos is passed by value, the caller may
// give the same variable for start.
void WordAround(const RichDocument& doc, int pos, int& start, int& end)
{
    const RichDocument::Place place = doc.PlaceOf(pos);
    const std::string_view text = doc.Paragraph(place.Paragraph).Text;
    int a = place.Offset;
    int b = place.Offset;
    auto isWord = [&text](int i) { return text[static_cast<std::size_t>(i)] != ' ' && text[static_cast<std::size_t>(i)] != '\t'; };
    while (a > 0 && isWord(a - 1))
        --a;
    while (b < static_cast<int>(text.size()) && isWord(b))
        ++b;
    start = doc.PositionOf({place.Paragraph, a});
    end = doc.PositionOf({place.Paragraph, b});
}

void ParagraphRange(const RichEditState& state, int& first, int& last)
{
    first = state.Doc.PlaceOf(state.SelStart()).Paragraph;
    // The paragraph holding the selection's end counts even when the selection reaches only its
    // start.
    last = state.Doc.PlaceOf(state.SelEnd()).Paragraph;
}

void ApplyParaFormat(const PARAFORMAT& source, RichParaFormat& target)
{
    const DWORD mask = source.dwMask;
    // PARAFORMAT counts the first line's start and the other lines' offset from it.
    int start = target.LeftIndent + target.FirstIndent;
    int offset = -target.FirstIndent;
    // An absolute start wins over a relative one when both bits are set.
    if (mask & PFM_STARTINDENT)
        start = source.dxStartIndent;
    else if (mask & PFM_OFFSETINDENT)
        start += source.dxStartIndent;
    if (mask & PFM_OFFSET)
        offset = source.dxOffset;
    // Converts back to the stored form. With LeftIndent 400 and FirstIndent -200, start and offset
    // are both 200; a new start of 500 gives LeftIndent 700 and FirstIndent -200, so the whole
    // paragraph shifts and keeps its shape.
    target.LeftIndent = start + offset;
    target.FirstIndent = -offset;
    if (mask & PFM_RIGHTINDENT)
        target.RightIndent = source.dxRightIndent;
    if ((mask & PFM_ALIGNMENT) && source.wAlignment >= PFA_LEFT && source.wAlignment <= PFA_JUSTIFY)
        target.Alignment = source.wAlignment;
    if (mask & PFM_NUMBERING)
        target.IsBullet = source.wNumbering == PFN_BULLET;
}

}  // namespace

LRESULT RichSetCharFormat(HWND wnd, RichEditState& state, WPARAM scope, const CHARFORMAT* format)
{
    if (!format || format->cbSize < sizeof(CHARFORMAT))
        return FALSE;
    const bool isAll = (scope & SCF_ALL) || state.IsPlainText();
    if (isAll || scope == SCF_DEFAULT) {
        // A copy is needed because the default changes on the next line, and the runs are compared
        // with its old value.
        const RichCharFormat oldDefault = state.DefaultFormat;
        ApplyCharFormat(*format, state.DefaultFormat);
        const RichCharFormat& newDefault = state.DefaultFormat;
        // Text in the default format follows the default; SCF_ALL changes every character.
        state.Doc.ChangeCharFormat(0, state.Doc.Length(), [&](RichCharFormat& run) {
            if (isAll)
                ApplyCharFormat(*format, run);
            else if (run == oldDefault)
                run = newDefault;
        });
        // Earlier steps hold text in the old formats, and this change is not recorded itself, so
        // they are dropped.
        state.Undo.Clear();
        if (state.HasInsertFormat)
            ApplyCharFormat(*format, state.InsertFormat);
    } else if (scope & (SCF_SELECTION | SCF_WORD)) {
        int start = state.SelStart();
        int end = state.SelEnd();
        if (start == end && (scope & SCF_WORD))
            WordAround(state.Doc, start, start, end);
        // No text changes here, so nothing is recorded, redrawn or notified. The insert format
        // starts from the typing format, so fields outside the mask keep what the caret's
        // surroundings give.
        if (start == end) {
            if (!state.HasInsertFormat)
                state.InsertFormat = state.Doc.TypingFormat(start);
            ApplyCharFormat(*format, state.InsertFormat);
            state.HasInsertFormat = true;
            return TRUE;
        }
        ChangeWithUndo(state, start, end, *format);
    } else {
        return FALSE;
    }
    RichRefresh(wnd, state, false);
    InvalidateRect(wnd, nullptr, FALSE);
    RichContentChanged(wnd, state);
    return TRUE;
}

LRESULT RichGetCharFormat(RichEditState& state, WPARAM scope, CHARFORMAT* format)
{
    if (!format || format->cbSize < sizeof(CHARFORMAT))
        return 0;
    DWORD mask = kCharMaskAll | (IsFormat2(*format) ? CFM_BACKCOLOR : 0);
    if (scope == SCF_DEFAULT) {
        FillCharFormat(state.DefaultFormat, *format);
    } else if (!state.HasSelection()) {
        FillCharFormat(state.HasInsertFormat ? state.InsertFormat : state.Doc.TypingFormat(state.Caret), *format);
    } else {
        const RichFragment selected = state.Doc.Copy(state.SelStart(), state.SelEnd());
        const RichCharFormat* first = nullptr;
        for (const RichParagraph& paragraph : selected) {
            for (const RichRun& run : paragraph.Runs) {
                // Runs without characters show no format, so they must not make the selection look
                // mixed.
                if (run.Length == 0)
                    continue;
                // Every later run is compared with the first one: a bold run followed by a plain
                // one clears CFM_BOLD, while the values filled in below remain those of the first.
                if (!first)
                    first = &run.Format;
                else
                    mask &= ~DifferingBits(*first, run.Format);
            }
        }
        // A selection of nothing but breaks has no run with characters, so the format of its first
        // empty run is reported.
        FillCharFormat(first ? *first : selected.front().Runs.front().Format, *format);
    }
    format->dwMask = mask;
    return static_cast<LRESULT>(mask);
}

LRESULT RichSetParaFormat(HWND wnd, RichEditState& state, const PARAFORMAT* format)
{
    if (!format || format->cbSize < sizeof(PARAFORMAT))
        return FALSE;
    int first = 0;
    int last = state.Doc.ParagraphCount() - 1;
    if (state.IsPlainText())
        ApplyParaFormat(*format, state.DefaultPara);
    else
        ParagraphRange(state, first, last);
    std::vector<RichParaFormat> old;
    // The old formats are gathered in paragraph order from first on, the order in which
    // RecordParagraphFormats receives them.
    for (int i = first; i <= last; ++i) {
        old.push_back(state.Doc.Paragraph(i).Format);
        RichParaFormat changed = old.back();
        ApplyParaFormat(*format, changed);
        state.Doc.SetParagraphFormat(i, changed);
    }
    if (state.IsPlainText())
        state.Undo.Clear();
    else
        state.Undo.RecordParagraphFormats(first, std::move(old));
    state.IsModified = true;
    RichRefresh(wnd, state, false);
    InvalidateRect(wnd, nullptr, FALSE);
    RichContentChanged(wnd, state);
    return TRUE;
}

LRESULT RichGetParaFormat(RichEditState& state, PARAFORMAT* format)
{
    if (!format || format->cbSize < sizeof(PARAFORMAT))
        return 0;
    int first = 0;
    int last = 0;
    ParagraphRange(state, first, last);
    const RichParaFormat& head = state.Doc.Paragraph(first).Format;
    DWORD mask = kParaMaskAll;
    for (int i = first + 1; i <= last; ++i) {
        const RichParaFormat& other = state.Doc.Paragraph(i).Format;
        // The first line's start is compared as a sum, as PARAFORMAT counts it. Paragraphs with
        // LeftIndent 400 and FirstIndent -200, and with 200 and 0, both start at 200, so
        // PFM_STARTINDENT stays while PFM_OFFSET is cleared.
        mask &= ~((other.LeftIndent + other.FirstIndent != head.LeftIndent + head.FirstIndent ? PFM_STARTINDENT : 0) |
                  (other.FirstIndent != head.FirstIndent ? PFM_OFFSET : 0) |
                  (other.RightIndent != head.RightIndent ? PFM_RIGHTINDENT : 0) |
                  (other.Alignment != head.Alignment ? PFM_ALIGNMENT : 0) |
                  (other.IsBullet != head.IsBullet ? PFM_NUMBERING : 0));
    }
    format->dwMask = mask;
    format->dxStartIndent = head.LeftIndent + head.FirstIndent;
    // The sign turns round because dxOffset measures the other lines from the first, and
    // FirstIndent the first from the others.
    format->dxOffset = -head.FirstIndent;
    format->dxRightIndent = head.RightIndent;
    format->wAlignment = head.Alignment;
    format->wNumbering = head.IsBullet ? PFN_BULLET : 0;
    format->cTabCount = 0;
    return static_cast<LRESULT>(mask);
}
