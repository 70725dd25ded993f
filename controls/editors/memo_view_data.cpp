// The memo's view data and view info: the text as rows, its offsets and the height made for the
// visible line count.
#include "controls/editors/memo_view_data.h"

#include "controls/editors/edit_view_host.h"
#include "controls/editors/memo_properties.h"
#include "controls/foundation/canvas.h"
#include "platform/classes/class_registry.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

namespace
{

// Measures and lays out a memo's text as rows. The offsets around the text depend on whether the
// editor is in place, and their sums become the size correction used both for the content size and
// for the height made for a line count. The drawing flags are also the measuring flags, so
// wrapping affects both alike. Wrapping, alignment, scroll bars and line count are read from the
// properties on each call, not cached here.
constexpr TRect kStandaloneTextOffsets{1, 1, 1, 3};
constexpr TRect kInplaceTextOffsets{1, 1, 1, 1};

}  // namespace

TcxCustomMemoProperties* TcxCustomMemoViewData::MemoProperties()
{
    // The cast is unchecked, so this view data must only be given properties derived from the
    // memo's.
    return static_cast<TcxCustomMemoProperties*>(GetProperties());
}

unsigned TcxCustomMemoViewData::GetDrawTextFlags()
{
    unsigned flags = mlKeepInsideLeft | mlExpandTabs | mlWholeRowsOnly;
    if (MemoProperties()->WrapsWords())
        flags |= mlWordBreak | mlBreakLongWords;
    switch (MemoProperties()->GetAlignment()->GetHorz()) {
    case taRightJustify:
        return flags | mlhaRight;
    case taCenter:
        return flags | mlhaCenter;
    default:
        return flags | mlhaLeft;
    }
}

TRect TcxCustomMemoViewData::GetTextEditDrawTextOffsets()
{
    return IsInplace() ? kInplaceTextOffsets : kStandaloneTextOffsets;
}

TSize TcxCustomMemoViewData::GetEditContentSizeCorrection()
{
    const TRect offsets = GetTextEditDrawTextOffsets();
    // Standalone this gives 1 + 1 = 2 across and 1 + 3 = 4 down; in place it gives 2 and 2.
    return {offsets.Left + offsets.Right, offsets.Top + offsets.Bottom};
}

int TcxCustomMemoViewData::GetMaxLineCount()
{
    const Integer visibleLines = MemoProperties()->GetVisibleLineCount();
    // A count of 0 means no line count was set, and the inherited limit applies.
    return visibleLines > 0 ? visibleLines : TcxCustomTextEditViewData::GetMaxLineCount();
}

void TcxCustomMemoViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                             TcxCustomEditViewInfo* viewInfo, TSize& minContentSize,
                                             const TcxEditSizeProperties& sizeProperties)
{
    TcxCustomTextEditViewData::GetFixedPartSize(canvas, isInplace, fixedSize, viewInfo, minContentSize,
                                                sizeProperties);
    const TScrollStyle scrollBars = MemoProperties()->GetScrollBars();
    // The bar's height is added to the fixed part only when there is an actual editor, so sizes
    // worked out without one leave it out.
    if (Edit != nullptr && (scrollBars == ssHorizontal || scrollBars == ssBoth))
        fixedSize.cy += GetSystemMetrics(SM_CYHSCROLL);
    const Integer visibleLines = MemoProperties()->GetVisibleLineCount();
    if (visibleLines <= 0)
        return;
    // The paint font has to be selected before the text height is taken, since the row height
    // comes from it.
    canvas->SetFont(GetStyle()->GetPaintFont());
    const int linesHeight = GetEditContentSizeCorrection().cy + visibleLines * canvas->GetTextHeight("Zg");
    // Three lines of 13 pixels standalone need 4 + 3 * 13 = 43. A larger minimum from the
    // inherited call is kept, so the line count can raise the height but not lower it.
    minContentSize.cy = std::max(int(minContentSize.cy), linesHeight);
}

TSize TcxCustomMemoViewData::InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                                        const TcxEditSizeProperties& sizeProperties)
{
    AnsiString text;
    EditValueToDisplayText(value, text);
    canvas->SetFont(GetStyle()->GetPaintFont());
    TcxTextEditMeasureParams params;
    params.IsInplace = IsInplace();
    params.Correction = GetEditContentSizeCorrection();
    params.EmptyTextHasNoHeight = (PaintOptionBits & 1) != 0;
    params.MultiLineOutput = true;
    // The caller's size properties are const, so a copy carries the memo's own line limit,
    // replacing whatever limit the caller passed.
    TcxEditSizeProperties lines = sizeProperties;
    lines.MaxLineCount = GetMaxLineCount();
    return GetTextEditContentSize(canvas, text, params, /*addCorrection=*/true, 0, lines, GetDrawTextFlags());
}

IMPLEMENT_CLASS(TcxCustomMemoViewData)
IMPLEMENT_CLASS(TcxCustomMemoViewInfo)
