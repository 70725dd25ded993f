// Measuring, laying out and drawing the text of text editors with the text engine.

#include "controls/editors/text_edit_view_data.h"

#include "controls/foundation/canvas.h"
#include "platform/forms/colors.h"

#include <algorithm>
#include <climits>

namespace
{

constexpr unsigned kSingleLineFlags = mlSingleLine | mlKeepInsideTop | mlKeepInsideLeft;
// Large enough for any text, small enough that placing rows in it cannot overflow.
constexpr int kUnboundedExtent = INT_MAX / 4;

// Alignment bits pass through untouched, so a caller that needs the rows to start at the top has
// to clear mlVertAlignMask itself.
unsigned WordBreakFlags(unsigned flags)
{
    return (flags & ~mlSingleLine) | mlWordBreak | mlWholeRowsOnly;
}

int LineHeight(TcxCanvas* canvas)
{
    // The height is for the font now set on the canvas, so the editor's font must be in place
    // before anything here measures.
    return canvas->GetTextHeight("Zg");
}

// The rows the text takes in a rectangle of width, at most maxRows when that is positive.
int CountTextRows(TcxCanvas* canvas, const AnsiString& text, unsigned flags, int width, int maxRows,
                  int* widestRow = nullptr)
{
    TcxTextParams params;
    CalcTextParamsForCanvas(canvas, flags, params);
    TcxTextRows rows;
    int count = 0;
    // The rectangle is practically bottomless, so only maxRows can stop the count; zero or less
    // means no limit.
    MakeTextRowsForCanvas(canvas, text.data(), int(text.size()), {0, 0, width, kUnboundedExtent}, params, rows, count,
                          std::max(maxRows, 0));
    if (widestRow != nullptr)
        *widestRow = GetMaxTextRowWidth(rows, count);
    return count;
}

}  // namespace

unsigned GetTextEditDrawTextFlags(TAlignment horzAlignment, TcxEditVertAlignment vertAlignment)
{
    // Left and top have no bits of their own here, so those cases add nothing. The vertical
    // alignment is a value in a shifted field, which is why clearing mlVertAlignMask means top.
    unsigned flags = kSingleLineFlags;
    switch (horzAlignment) {
    case taRightJustify:
        flags |= mlhaRight;
        break;
    case taCenter:
        flags |= mlhaCenter;
        break;
    case taLeftJustify:
        break;
    }
    switch (vertAlignment) {
    case taBottomJustify:
        flags |= unsigned(mlvaBottom) << mlVertAlignShift;
        break;
    case taVCenter:
        flags |= unsigned(mlvaCenter) << mlVertAlignShift;
        break;
    case taTopJustify:
        break;
    }
    return flags;
}

TRect GetTextEditTextOffsets(const TRect& offsets, bool isInplace, TextEditingStyle editingStyle,
                             TAlignment horzAlignment, TcxEditVertAlignment vertAlignment)
{
    TRect result = offsets;
    if (isInplace || (editingStyle != TextEditingStyle::FixedList && editingStyle != TextEditingStyle::NoText))
        return result;
    // Top and Bottom change in opposite directions, so the text moves down a pixel without losing
    // height. With offsets of 2 on each side, left and top alignment give Left 3, Top 3, Right 2,
    // Bottom 1. Centred text takes the extra pixel on the left.
    if (vertAlignment == taTopJustify) {
        ++result.Top;
        --result.Bottom;
    }
    if (horzAlignment == taRightJustify)
        ++result.Right;
    else
        ++result.Left;
    return result;
}

TRect CalculateTextEditTextRect(const TRect& clientRect, const TRect& offsets, bool isInplace, int lineHeight)
{
    TRect r{clientRect.Left + offsets.Left, clientRect.Top + offsets.Top, clientRect.Right - offsets.Right,
            clientRect.Bottom - offsets.Bottom};
    // With a client rectangle from 0 to 16, offsets of 2 and a line of 15, the text would get 2 to
    // 14. The bottom is moved to min(17, 16) = 16, so the line uses up the lower offset but never
    // leaves the client rectangle.
    if (!isInplace && r.Height() < lineHeight)
        r.Bottom = std::min(r.Top + lineHeight, clientRect.Bottom);
    return r;
}

TColor InvertColor(TColor color)
{
    // System colours such as clHighlight are not RGB values, so the colour is resolved before its
    // bits are flipped.
    return TColor(ColorToRGB(color) ^ 0x00FFFFFF);
}

TcxTextSelectionColors GetTextEditSelectionColors(TColor selectionColor, TColor selectionTextColor,
                                                  TColor styleColor)
{
    // A given background decides first, then a given text colour; the missing one of the pair is
    // the inverse of the other, which keeps them apart. The style colour counts only when neither
    // is given, and it must be clHighlight itself, not a colour that merely looks the same.
    if (selectionColor != clDefault)
        return {selectionTextColor != clDefault ? selectionTextColor : InvertColor(selectionColor), selectionColor};
    if (selectionTextColor != clDefault)
        return {selectionTextColor, InvertColor(selectionTextColor)};
    if (styleColor == clHighlight)
        return {TColor(0xFFFFFF), TColor(0)};
    return {clHighlightText, clHighlight};
}

unsigned GetMultiLineDrawTextFlags(TcxCanvas* canvas, const AnsiString& text, unsigned flags, int width,
                                   int textHeight)
{
    // mlReturnRowCount belongs to this count only and must not get into the flags returned for
    // drawing.
    const int rows = CountTextRows(canvas, text, WordBreakFlags(flags) | mlReturnRowCount, width, 0);
    if (rows <= 1)
        return flags;
    unsigned result = WordBreakFlags(flags);
    // Three rows of 13 need 39 pixels; in a height of 30 the vertical alignment is dropped, so the
    // first rows are the ones shown.
    if (rows * LineHeight(canvas) > textHeight)
        result &= ~mlVertAlignMask;
    return result;
}

TSize GetTextEditContentSize(TcxCanvas* canvas, const AnsiString& text, const TcxTextEditMeasureParams& params,
                             bool addCorrection, int lineCount, const TcxEditSizeProperties& sizeProperties,
                             unsigned flags)
{
    const int lineHeight = LineHeight(canvas);
    const int emptyHeight = text.empty() && params.EmptyTextHasNoHeight ? 0 : lineHeight;
    TSize size;
    if (sizeProperties.Width >= 0) {
        // For a width of 100 this leaves 100 to a standalone editor, 99 when its alignment applies
        // and 98 to an inplace one.
        const int available = sizeProperties.Width - 3 + (params.IsInplace ? 0 : 2) + (params.AlignmentApplies ? 0 : 1);
        // A given line count settles the height without measuring the text, even when no room is
        // left for it.
        if (lineCount > 0) {
            size = {sizeProperties.Width, lineCount * lineHeight};
        } else if (available <= 0) {
            size = {0, emptyHeight};
        } else if (text.empty()) {
            size = {sizeProperties.Width, emptyHeight};
        } else {
            const unsigned rowFlags = WordBreakFlags(flags & ~mlVertAlignMask) | mlReturnRowCount;
            const int rows = CountTextRows(canvas, text, rowFlags, available, sizeProperties.MaxLineCount);
            size = {sizeProperties.Width, rows * lineHeight};
        }
    } else if ((flags & mlSingleLine) == 0 || params.MultiLineOutput) {
        // The width is unbounded, so no row is broken for lack of room and the widest one gives
        // the width. The rows counted do not set the height: it is lineCount lines, or one.
        const int maxRows = lineCount > 0 ? lineCount : sizeProperties.MaxLineCount;
        int widest = 0;
        CountTextRows(canvas, text, WordBreakFlags(flags) | mlCalcRect, kUnboundedExtent, maxRows, &widest);
        size = {widest, lineHeight * (lineCount > 0 ? lineCount : 1)};
    } else {
        size = {text.empty() ? 0 : canvas->GetTextWidth(text), lineHeight};
    }
    // The same pixel that was taken from the available width above.
    if (params.AlignmentApplies)
        ++size.cx;
    if (addCorrection)
        size.cx += params.Correction.cx;
    // A height of zero stays zero, so an empty text that should take no height does not get the
    // correction either.
    if (size.cy > 0)
        size.cy += params.Correction.cy;
    return size;
}

namespace
{

void PrepareTextLayout(TcxCanvas* canvas, TcxTextEditTextPart& part)
{
    // Set before the empty-rectangle exit, so that case is not tried again on each draw. Later
    // changes to the text, rectangle, flags or selection range have no effect until LayoutPrepared
    // is cleared.
    part.LayoutPrepared = true;
    CalcTextParamsForCanvas(canvas, part.DrawTextFlags, part.LayoutParams);
    part.LayoutRect = part.TextRect;
    part.RowCount = 0;
    if (IsRectEmpty(part.LayoutRect))
        return;
    const bool complete = MakeTextRowsForCanvas(canvas, part.Text.data(), int(part.Text.size()), part.LayoutRect,
                                                part.LayoutParams, part.Rows, part.RowCount, part.MaxLineCount);
    const unsigned flags = part.DrawTextFlags;
    // The last row is marked as cut only when rows were left out and the flags ask for several
    // whole rows with an end ellipsis.
    part.LastRowCut = !complete && (flags & mlEndEllipsis) != 0 && (flags & mlWholeRowsOnly) != 0 &&
                      (flags & mlSingleLine) == 0;
    PlaceTextRows(canvas->GetHandle(), part.LayoutRect, part.LayoutParams, part.Rows, part.RowCount);
    const int length = int(part.Text.size());
    part.HighlightStart = part.SelStart;
    // The selection is cut to the text: in 10 characters, a start of 7 with a length of 5
    // highlights 3. A start below zero or at the end highlights nothing.
    part.HighlightLength = part.SelStart < 0 || part.SelStart >= length
                               ? 0
                               : std::clamp(part.SelLength, 0, length - part.SelStart);
}

}  // namespace

void DrawTextEditText(TcxCanvas* canvas, TcxTextEditTextPart& part, TFont* font, TColor textColor)
{
    if (part.Text.empty())
        return;
    // The font has to be set before the layout is prepared, since the rows are measured with the
    // canvas.
    canvas->SetFont(font);
    canvas->GetFont()->SetColor(part.TextSelected ? clHighlightText : textColor);
    if (!part.LayoutPrepared)
        PrepareTextLayout(canvas, part);
    if (part.RowCount == 0)
        return;
    DrawTextRows(canvas->GetHandle(), part.LayoutRect, part.LayoutParams, part.Rows, part.RowCount,
                 part.HighlightStart, part.HighlightLength, part.SelBackgroundColor, part.SelTextColor,
                 part.LastRowCut);
}
