#pragma once

#include "platform/forms/grids.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

#include <span>
#include <vector>

class TCanvas;
class TCommList;
class TCustomImageList;
class TDrawGrid;
class TGraphic;
class TImgCache;
class TIntegerList;
class TOrgList;
class TRubricList;
struct TOrgRecord;

// The found list's two views: a card per organisation (two columns: icons, card) or a table row
// (four columns: icons, name, address, first number).
enum class OrgListView
{
    Cards,
    Table
};

// What the found list draws from: the loaded region's lists and the main window's image lists
// (the 12 x 12 sort arrows, the small images). Any may be nullptr; what it would give is left out.
struct OrgListSources
{
    TOrgList* Orgs = nullptr;
    TCommList* Comms = nullptr;
    TImgCache* Pictures = nullptr;
    TRubricList* Rubrics = nullptr;
    TIntegerList* InfoPageCodes = nullptr;
    TCustomImageList* SortImages = nullptr;
    TCustomImageList* SmallImages = nullptr;
};

inline constexpr Integer kOrgListDefaultRowHeight = 36;
inline constexpr Integer kOrgListHeaderHeight = 18;
// Rows measured beyond the visible ones when the heights are brought up to date.
inline constexpr Integer kOrgListRowsMeasuredAhead = 100;
inline constexpr Integer kInfoPageImage = 19;
inline constexpr Integer kMapPointImage = 56;

// Draws the cells of the found list on a canvas that carries the grid's font and, for the state,
// the grid's colours; the grid's row r shows the list's organisation r - 1.
class OrgListPainter
{
public:
    explicit OrgListPainter(const OrgListSources& sources) : FSources(sources) {}

    OrgListView View() const { return FView; }
    void SetView(OrgListView view) { FView = view; }
    Integer ColumnCount() const { return FView == OrgListView::Cards ? 2 : 4; }

    void DrawCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect, TGridDrawState state);
    // The height row needs with the grid's column widths and default row height.
    Integer RowHeight(TCanvas* canvas, Integer row, std::span<const Integer> colWidths,
                      Integer defaultHeight);
    // Heights of the header and of the rows from the top one to 100 past the visible ones; the
    // rest keep theirs. Nothing while no organisation is shown.
    void UpdateRowHeights(TDrawGrid* grid);
    // Heights of row and of the rows above it, as many as fill the grid's height: the grid can
    // then place row at its bottom by the heights the rows are drawn at.
    void MeasureRowsEndingAt(TDrawGrid* grid, Integer row);

    // What the first row says while no organisation is shown.
    static constexpr std::string_view kNotFoundText = "* организации не найдены *"_cpv;

private:
    void DrawNotFoundCell(TCanvas* canvas, Integer col, Integer row, const TRect& rect);
    void DrawHeader(TCanvas* canvas, Integer col, const TRect& rect);
    void DrawIcons(TCanvas* canvas, const TOrgRecord& org, const TRect& rect);
    void DrawCard(TCanvas* canvas, Integer row, const TOrgRecord& org, const TRect& rect, bool plainColours);
    void DrawTableCell(TCanvas* canvas, Integer col, Integer row, const TOrgRecord& org, const TRect& rect);
    TGraphic* Logo(const TOrgRecord& org) const;
    // The three texts of a card's numbers, for the rubric ticked in the rubricator.
    void CardNumbers(const TOrgRecord& org, AnsiString& style2, AnsiString& style3, AnsiString& style4);

    OrgListSources FSources;
    std::vector<Integer> FColWidths; // scratch of UpdateRowHeights
    OrgListView FView = OrgListView::Cards;
    AnsiString FText; // scratch, reused by every cell
};

// The grid's column widths, into widths (reused).
void ReadColumnWidths(TDrawGrid* grid, std::vector<Integer>& widths);
// Draws text word-wrapped from the top left of rect (no prefix, tabs expanded, no clipping) and
// answers the bottom of what it drew.
Integer DrawWrappedText(TCanvas* canvas, const AnsiString& text, const TRect& rect, UINT alignment);
// The height text takes word-wrapped in width.
Integer WrappedTextHeight(TCanvas* canvas, const AnsiString& text, Integer width);
// The sort arrow at the right end of a header cell, with equal margins above, below and right.
void DrawSortArrow(TCanvas* canvas, TCustomImageList* images, Integer index, const TRect& rect);
