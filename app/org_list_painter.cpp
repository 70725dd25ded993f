/*
 * Paints the grid of found organisations and works out how high its rows must be. DrawCell sends
 * each cell to the header, the not-found text, the icons, the card or the table layout. RowHeight
 * repeats the card and table layout without drawing, and two methods store its results in the
 * grid, so a change to an inset, gap, indent or number style must be made on both sides. Grid row
 * r shows organisation r - 1, because row 0 is the header. FText is a scratch string that the
 * drawing and measuring methods share; its content lasts only until the next use.
 */
#include "app/org_list_painter.h"

#include "directory/comm_list.h"
#include "directory/img_cache.h"
#include "directory/org_list.h"
#include "directory/rubric_list.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphic.h"
#include "platform/forms/grids.h"
#include "platform/forms/image_list.h"
#include "utilctl/cell_text.h"

#include <algorithm>

namespace {
// Drawing and measuring share these flags so that lines break at the same places. DT_NOPREFIX
// keeps an ampersand in a name from turning into an underline.
constexpr UINT kListWrappedText = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP;
// Taken off on both sides of a cell; RowHeight counts it as the 4 it subtracts from column widths.
constexpr Integer kFoundListCellInset = 2;
// RowHeight adds the same gap as a plain 2 after the logo and each text.
constexpr Integer kCardBlockGap = 2;
constexpr Integer kCardCommentIndent = 12;
constexpr Integer kFoundListLogoKind = 1;
constexpr Integer kNotFoundTextBottomOffset = 16;
constexpr Integer kTableNumberCol = 3;

TRect CardInsetRect(const TRect& rect)
{
    return TRect{rect.Left + kFoundListCellInset, rect.Top + kFoundListCellInset,
                 rect.Right - kFoundListCellInset, rect.Bottom - kFoundListCellInset};
}

// A first index of zero or below means the organisation has no communication records.
bool OrgHasComms(const TOrgRecord& org)
{
    return org.FirstComm() > 0;
}

// Besides an empty result this covers a missing list, so code behind this test may use Orgs
// without checking it again.
bool FoundOrgsShown(const OrgListSources& sources)
{
    return sources.Orgs != nullptr && sources.Orgs->GetOrgCount() > 0;
}
} // namespace

void ReadColumnWidths(TDrawGrid* grid, std::vector<Integer>& widths)
{
    widths.resize(std::size_t(grid->GetColCount()));
    for (Integer col = 0; col < grid->GetColCount(); ++col)
        widths[std::size_t(col)] = grid->GetColWidths(col);
}

// Returns the bottom coordinate of the wrapped text, not its height, so that a caller can place
// the next block under it. The second call, with DT_CALCRECT, draws nothing and only sets the
// rectangle to the size needed; each call gets its own copy because DrawText may change it.
Integer DrawWrappedText(TCanvas* canvas, const AnsiString& text, const TRect& rect, UINT alignment)
{
    TRect drawn = rect;
    DrawText(canvas->GetHandle(), text.data(), Integer(text.size()), &drawn, kListWrappedText | alignment);
    TRect measured = rect;
    DrawText(canvas->GetHandle(), text.data(), Integer(text.size()), &measured,
             kListWrappedText | alignment | DT_CALCRECT);
    return measured.Bottom;
}

// Measures with the canvas's current font. The width is kept at 1 or more, since a very narrow
// column can leave zero or less after the insets are subtracted.
Integer WrappedTextHeight(TCanvas* canvas, const AnsiString& text, Integer width)
{
    TRect measured{0, 0, std::max<Integer>(width, 1), 0};
    DrawText(canvas->GetHandle(), text.data(), Integer(text.size()), &measured,
             kListWrappedText | DT_CALCRECT);
    return measured.Bottom - measured.Top;
}

void DrawSortArrow(TCanvas* canvas, TCustomImageList* images, Integer index, const TRect& rect)
{
    if (images == nullptr)
        return;
    // Centres the image vertically and keeps the same distance from the right edge: an image 10
    // high in a header 20 high gets a margin of 5 on each of these sides.
    const Integer margin = (rect.Height() - images->GetHeight()) / 2;
    images->Draw(canvas, rect.Right - images->GetWidth() - margin, rect.Top + margin, index);
}

// Null when there is no picture source or it has no picture for this organisation, so callers test
// the result. They only draw or measure the picture and do not free it.
TGraphic* OrgListPainter::Logo(const TOrgRecord& org) const
{
    return FSources.Pictures != nullptr ? FSources.Pictures->GetImage(org.Code(), kFoundListLogoKind)
                                        : nullptr;
}

// The order of the tests matters: the header is drawn even without organisations, and the record
// is read only once the row is known to have one.
void OrgListPainter::DrawCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect,
                              TGridDrawState state)
{
    if (row == 0) {
        DrawHeader(canvas, col, rect);
        return;
    }
    if (!FoundOrgsShown(FSources)) {
        DrawNotFoundCell(canvas, col, row, rect);
        return;
    }
    const bool focused = state.Contains(gdFocused);
    const bool selected = state.Contains(gdSelected);
    // The grid leaves its focused cell in the window colour with only a dotted frame: too faint to
    // tell which organisation Return opens, so the current cell is drawn in the selection colours,
    // those of an active selection while the list has the keys.
    canvas->GetBrush()->SetColor(clWindow);
    // The icon column keeps the window colour even in the current row.
    if ((selected || focused) && col != 0) {
        canvas->GetBrush()->SetColor(focused ? clHighlight : clInactiveCaption);
        canvas->GetFont()->SetColor(focused ? clHighlightText : clCaptionText);
    }
    // Filled before the row is checked, so rows beyond the last organisation come out blank
    // instead of keeping old pixels.
    canvas->FillRect(rect);
    if (row - 1 >= FSources.Orgs->GetOrgCount())
        return;
    TOrgRecord org;
    FSources.Orgs->GetOrg(row - 1, org);
    // With a clear brush, text is drawn over the fill without a background box of its own. The
    // solid style is restored at the end because the next cell uses the same canvas.
    canvas->GetBrush()->SetStyle(bsClear);
    if (col == 0)
        DrawIcons(canvas, org, rect);
    else if (FView == OrgListView::Cards)
        DrawCard(canvas, row, org, rect, !selected && !focused);
    else
        DrawTableCell(canvas, col, row, org, rect);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// While no organisation is shown no cell can be chosen, so none is drawn in the selection colours
// (the table's current column would otherwise stand out as an empty coloured box). The first row
// says so in red 16 pixels above its bottom; in a column too narrow for one line (the table's name
// column of a narrow list) the words wrap upwards instead of being cut off by the next column.
void OrgListPainter::DrawNotFoundCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect)
{
    canvas->GetBrush()->SetColor(clWindow);
    canvas->FillRect(rect);
    if (row != 1 || col != 1)
        return;
    const AnsiString text(kNotFoundText);
    const TRect textRect{rect.Left + 2, rect.Top, rect.Right, rect.Bottom};
    const Integer wrapped = WrappedTextHeight(canvas, text, textRect.Width()) - canvas->TextHeight(text);
    canvas->GetFont()->SetColor(clRed);
    DrawWrappedText(canvas, text,
                    TRect{textRect.Left, std::max(rect.Top, rect.Bottom - kNotFoundTextBottomOffset - wrapped),
                          textRect.Right, rect.Bottom},
                    DT_LEFT);
}

void OrgListPainter::DrawHeader(TCanvas* canvas, Integer col, const TRect& rect)
{
    static constexpr std::string_view kTableHeaders[] = {"", "Название"_cpv, "Адрес"_cpv, "Телефон"_cpv};
    if (FView == OrgListView::Cards) {
        if (col == 1)
            DrawCanvasCellText(canvas, rect, AnsiString("Результаты поиска"_cpv), 0, 1, false, false);
    } else if (col >= 1 && col <= 3) {
        DrawCanvasCellText(canvas, rect, AnsiString(kTableHeaders[col]), 0, 1, false, false);
    }
    // The header is also drawn when there is no organisation list, and then there is no sort order
    // to show.
    if (FSources.Orgs == nullptr)
        return;
    const Byte kind = FSources.Orgs->GetSortKind();
    // Kinds 1 and 2 put the arrow in the name column, 3 and 4 in the address column; other kinds
    // match no column. The odd kind of each pair uses image 0, the even one image 1.
    const Integer arrowColumn = kind == 1 || kind == 2 ? 1 : kind == 3 || kind == 4 ? 2 : -1;
    if (col == arrowColumn)
        DrawSortArrow(canvas, FSources.SortImages, kind == 1 || kind == 3 ? 0 : 1, rect);
}

void OrgListPainter::DrawIcons(TCanvas* canvas, const TOrgRecord& org, const TRect& rect)
{
    TCustomImageList* images = FSources.SmallImages;
    if (images == nullptr)
        return;
    // The icons are stacked from here, so the map point moves up when there is no info page icon
    // above it.
    Integer top = rect.Top + 2;
    if (FSources.InfoPageCodes != nullptr && FSources.InfoPageCodes->Contains(org.Code())) {
        images->Draw(canvas, rect.Left, top, kInfoPageImage);
        top += images->GetHeight() + 2;
    }
    if (org.MapX() > 0)
        images->Draw(canvas, rect.Left, top, kMapPointImage);
}

// The results are cleared first, so an organisation without numbers gives three empty strings,
// which both the drawing and the measuring skip. Both call this method and so see the same texts.
void OrgListPainter::CardNumbers(const TOrgRecord& org, AnsiString& style2, AnsiString& style3,
                                 AnsiString& style4)
{
    style2.clear();
    style3.clear();
    style4.clear();
    if (!OrgHasComms(org) || FSources.Comms == nullptr)
        return;
    // Stays -1 without a rubric list; otherwise the ticked rubrics decide which of the
    // organisation's rubrics the numbers are taken for.
    Integer rubric = -1;
    if (FSources.Rubrics != nullptr) {
        TIndexArray ticked;
        FSources.Rubrics->GetCheckedCodes(ticked);
        rubric = FSources.Comms->FindOrgRubric(org.FirstComm(), ticked);
    }
    FSources.Comms->FormatComms(org.FirstComm(), 2, rubric, style2);
    FSources.Comms->FormatComms(org.FirstComm(), 3, rubric, style3);
    FSources.Comms->FormatComms(org.FirstComm(), 4, rubric, style4);
}

void OrgListPainter::DrawCard(TCanvas* canvas, Integer row, const TOrgRecord& org, const TRect& rect,
                              bool plainColours)
{
    const TRect inset = CardInsetRect(rect);
    Integer top = inset.Top;
    if (TGraphic* logo = Logo(org)) {
        canvas->Draw(rect.Right - 2 - logo->GetWidth(), rect.Top + 2, logo);
        // The logo stands at the right, but the text starts below it and not beside it, which is
        // why RowHeight adds its full height.
        top = rect.Top + 2 + logo->GetHeight() + kCardBlockGap;
    }
    // DrawCell has already set the selection's text colour if there is one. Blocks of a selected
    // card all use it, and it is put back at the end.
    const TColor textColour = canvas->GetFont()->GetColor();
    auto block = [&](const AnsiString& text, TColor colour, Integer indent, UINT alignment) {
        if (text.empty())
            return;
        canvas->GetFont()->SetColor(plainColours ? colour : textColour);
        // Each block moves top on for the next: one that starts at 12 and is 26 high ends at 38,
        // and the next starts at 40. An empty text takes no room.
        top = DrawWrappedText(canvas, text, TRect{inset.Left + indent, top, inset.Right, inset.Bottom},
                              alignment) +
              kCardBlockGap;
    };
    block(AnsiString(org.Name()), textColour, 0, DT_LEFT);
    FSources.Orgs->GetAddressText(row - 1, FText);
    block(FText, clNavy, 0, DT_LEFT);
    AnsiString style2, style3, style4;
    CardNumbers(org, style2, style3, style4);
    block(style2, clNavy, 0, DT_RIGHT);
    block(style3, clNavy, 0, DT_RIGHT);
    // The test also protects the use of Comms, since CardNumbers leaves the text empty when that
    // list is missing.
    if (!style4.empty())
        block(style4, TColor(FSources.Comms->GetOrgColor(org.FirstComm())), kCardCommentIndent, DT_LEFT);
    canvas->GetFont()->SetColor(textColour);
}

void OrgListPainter::DrawTableCell(TCanvas* canvas, Integer col, Integer row, const TOrgRecord& org,
                                   const TRect& rect)
{
    const TRect inset = CardInsetRect(rect);
    Integer top = inset.Top;
    if (TGraphic* logo = Logo(org)) {
        if (col == 1)
            canvas->Draw(inset.Left, inset.Top, logo);
        // Only the name column draws the logo, but the other columns move down as well, so the
        // texts of a row start level.
        top += logo->GetHeight() + kCardBlockGap;
    }
    const TRect textRect{inset.Left, top, inset.Right, inset.Bottom};
    if (col == 1) {
        DrawWrappedText(canvas, AnsiString(org.Name()), textRect, DT_LEFT);
    } else if (col == 2) {
        FSources.Orgs->GetAddressText(row - 1, FText);
        DrawWrappedText(canvas, FText, textRect, DT_LEFT);
    } else if (col == kTableNumberCol && OrgHasComms(org) && FSources.Comms != nullptr) {
        FSources.Comms->FormatComms(org.FirstComm(), 1, -1, FText);
        DrawWrappedText(canvas, FText, textRect, DT_RIGHT);
    }
}

// The row must be one that shows an organisation, from 1 to their count. The default height
// matters only in the table view; a card's height comes from its content alone.
Integer OrgListPainter::RowHeight(TCanvas* canvas, Integer row, std::span<const Integer> colWidths,
                                  Integer defaultHeight)
{
    TOrgRecord org;
    FSources.Orgs->GetOrg(row - 1, org);
    TGraphic* logo = Logo(org);
    const Integer logoHeight = logo != nullptr ? logo->GetHeight() + 2 : 0;
    if (FView == OrgListView::Table) {
        // Gives how far a text outgrows the inside of a default row. With a default height of 20
        // and a text 39 high it is 39 - 16 = 23, so the row becomes 43, the text plus both insets.
        // The tallest column decides, and a column the grid lacks adds nothing.
        auto extra = [&](const AnsiString& text, Integer col) {
            if (std::size_t(col) >= colWidths.size())
                return 0;
            return std::max(0, WrappedTextHeight(canvas, text, colWidths[std::size_t(col)] - 4) -
                                   (defaultHeight - 4));
        };
        Integer most = extra(AnsiString(org.Name()), 1);
        FSources.Orgs->GetAddressText(row - 1, FText);
        most = std::max(most, extra(FText, 2));
        if (OrgHasComms(org) && FSources.Comms != nullptr) {
            FSources.Comms->FormatComms(org.FirstComm(), 1, -1, FText);
            most = std::max(most, extra(FText, kTableNumberCol));
        }
        return defaultHeight + logoHeight + most;
    }
    const Integer width = colWidths.size() > 1 ? colWidths[1] - 4 : 0;
    Integer height = logoHeight;
    auto add = [&](const AnsiString& text, Integer indent) {
        // Skips empty texts just as DrawCard does, and narrows the width by the indent so that the
        // comment wraps as it will be painted.
        if (!text.empty())
            height += WrappedTextHeight(canvas, text, width - indent) + 2;
    };
    add(AnsiString(org.Name()), 0);
    FSources.Orgs->GetAddressText(row - 1, FText);
    add(FText, 0);
    AnsiString style2, style3, style4;
    CardNumbers(org, style2, style3, style4);
    add(style2, 0);
    add(style3, 0);
    add(style4, kCardCommentIndent);
    // The 2 is the top inset; the gap after the last block already serves as the bottom one.
    return height + 2;
}

// Measures upwards from the given row until the client area is filled, so the rows that fit above
// it have their real heights. With a client height of 300 and rows of 99 plus a grid line of 1 it
// stops after three.
void OrgListPainter::MeasureRowsEndingAt(TDrawGrid* grid, Integer row)
{
    if (!FoundOrgsShown(FSources))
        return;
    ReadColumnWidths(grid, FColWidths);
    TCanvas* canvas = grid->GetCanvas();
    Integer filled = 0;
    for (Integer r = std::min(row, FSources.Orgs->GetOrgCount()); r >= 1 && filled < grid->GetClientHeight(); --r) {
        const Integer height = RowHeight(canvas, r, FColWidths, grid->GetDefaultRowHeight());
        grid->SetRowHeights(r, height);
        filled += height + grid->GetGridLineWidth();
    }
}

void OrgListPainter::UpdateRowHeights(TDrawGrid* grid)
{
    if (!FoundOrgsShown(FSources)) {
        // The row that says nothing was found keeps no height of an organisation shown before.
        if (grid->GetRowCount() > 1)
            grid->SetRowHeights(1, grid->GetDefaultRowHeight());
        return;
    }
    grid->SetRowHeights(0, kOrgListHeaderHeight);
    // The header in row 0 has a fixed height and no organisation, so measuring starts at row 1 at
    // the earliest.
    const Integer first = std::max<Integer>(grid->GetTopRow(), 1);
    // Covers the visible rows and a few after them, limited by the rows of the grid and by the
    // organisations found. Rows further down keep their height until a later call reaches them.
    const Integer last = std::min({grid->GetRowCount() - 1,
                                   grid->GetTopRow() + grid->GetVisibleRowCount() + kOrgListRowsMeasuredAhead,
                                   FSources.Orgs->GetOrgCount()});
    ReadColumnWidths(grid, FColWidths);
    TCanvas* canvas = grid->GetCanvas();
    std::vector<Integer> heights;
    for (Integer row = first; row <= last; ++row)
        heights.push_back(RowHeight(canvas, row, FColWidths, grid->GetDefaultRowHeight()));
    // Set as one change: the grid redraws its scroll bar and repaints once, not once a row.
    grid->SetRowHeightsFrom(first, heights);
}
