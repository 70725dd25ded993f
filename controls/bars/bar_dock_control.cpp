/*
 * Lays out docked toolbars in rows inside a window at the edge of a form, fits the window's
 * thickness to those rows and paints the ground behind them. UpdateDock is the hub: handle
 * creation, resizing, dropping a bar and changing the manager lead to it, and it runs AlignRows
 * before UpdateSize, since the thickness is read from the windows just placed. Hit testing while a
 * bar is dragged measures the same visible windows through RowWindows. The rows belong either to
 * the site or, for a manager's edge site, to the manager's bars. The derived TdxBarDockControl is
 * the placeable form, with its own choice of manager and colour.
 */
#include "controls/bars/bar_dock_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_published.h"
#include "platform/forms/custom_form.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxDockControl)

template <> void ClassDescription<TdxBarDockControl>::Describe(TClassTables& t)
{
    using D = TdxBarDockControl;
    // The default is the alignment the constructor sets, so the two have to change together.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alTop);
    t.Field("AllowDocking", &D::AllowDocking).Default(true);
    t.Field("AllowZeroSizeInDesignTime", &D::AllowZeroSizeInDesignTime).Default(false);
    // The default anchors are those of a top-aligned control, in step with the Align default.
    PublishControlProperties(t, "Anchors Visible",
                             {{"Anchors", Int64(TAnchors{akLeft, akTop, akRight}.Mask())}});
    t.Property("BackgroundBitmap", &D::GetBackgroundBitmap, &D::SetBackgroundBitmap);
    t.Property("BarManager", static_cast<TdxBarManager* (D::*)() const>(&D::GetBarManager), &D::SetBarManager);
    // Color and ParentColor go through this class's setters instead of TControl's, because
    // assigning either one outside loading also turns UseOwnColor on.
    t.Property("Color", static_cast<TColor (D::*)() const>(&TControl::GetColor), &D::SetOwnColor).Stored(&D::IsColorStored).NamedValues(ColorIdentMap);
    t.Property("ParentColor", static_cast<bool (D::*)() const>(&TControl::GetParentColor), &D::SetOwnParentColor).Default(true);
    t.Field("SunkenBorder", &D::FSunkenBorder).Default(false);
    t.Property("UseOwnColor", &D::GetUseOwnColor, &D::SetUseOwnColor).Default(false);
    t.Field("UseOwnSunkenBorder", &D::FUseOwnSunkenBorder).Default(false);
}
IMPLEMENT_CLASS(TdxBarDockControl)

TdxDockControl::TdxDockControl(TComponent* owner)
    : TCustomControl(owner), FOwnRows(std::make_unique<TdxDockRows>(dsTop)),
      FBackgroundBitmap(std::make_unique<TBitmap>())
{
    // FRows is the set of rows in use and is not owned through this pointer: here it is the site's
    // own set, in CreateForManager the manager's.
    FRows = FOwnRows.get();
    FBackgroundBitmap->OnChange = TNotifyEvent([this](TObject*) { BackgroundChanged(); });
    SetParentColor(true);
}

// Makes one of the manager's edge sites. It gets no owner component, its rows are borrowed from
// the manager's bars, and its fixed FEdgeStyle makes GetDockingStyle ignore Align from then on.
TdxDockControl* TdxDockControl::CreateForManager(TdxBarManager* manager, TdxBarDockingStyle style)
{
    auto* site = new TdxDockControl(nullptr);
    site->FEdgeStyle = style;
    site->FBarManager = manager;
    site->FRows = manager->GetBars()->GetDockControl(style);
    // FRows has to point at the manager's rows before this, or it would be left on the freed set.
    site->FOwnRows.reset();
    site->SetBounds(0, 0, 0, 0);
    const TAlign align = style == dsLeft ? alLeft : style == dsRight ? alRight : style == dsBottom ? alBottom : alTop;
    site->SetAlign(align);
    // The form's idle pass reaches action clients alone: the top site stands for the manager.
    if (style == dsTop) {
        TControlStyle controlStyle = site->GetControlStyle();
        controlStyle.Include(csActionClient);
        site->SetControlStyle(controlStyle);
    }
    return site;
}

TdxDockControl::~TdxDockControl()
{
    // The bitmap is a member and outlives this body, so its handler is taken off before the site
    // it would repaint is torn down.
    FBackgroundBitmap->OnChange = nullptr;
    ReleaseBarAccessibilityHelpers(this);
    // The bar windows go with the site as its children; until then they must not reach it.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TdxBarControl*>(Controls(i)))
            window->DockControlDestroyed();
    if (FBarManager == nullptr)
        return;
    // The two kinds of site are known to the manager in different ways: a placeable one joined
    // through AddDockControl and has to leave through its counterpart.
    if (IsManagerDock())
        FBarManager->DockSiteDestroyed(this);
    else
        FBarManager->RemoveDockControl(this);
}

// A fixed edge wins over the alignment. Without one, any alignment other than left, right or
// bottom, alNone included, counts as a top site, so its rows run horizontally.
TdxBarDockingStyle TdxDockControl::GetDockingStyle() const
{
    if (FEdgeStyle != dsNone)
        return FEdgeStyle;
    switch (GetAlign()) {
    case alLeft: return dsLeft;
    case alRight: return dsRight;
    case alBottom: return dsBottom;
    default: return dsTop;
    }
}

bool TdxDockControl::IsVerticalSite() const
{
    const TdxBarDockingStyle style = GetDockingStyle();
    return style == dsLeft || style == dsRight;
}

// Row 0 starts at coordinate 0, so in a left or top site the first row lies at the form's outer
// edge, while in a right or bottom site the last one does.
bool TdxDockControl::IsLeadingSite() const
{
    const TdxBarDockingStyle style = GetDockingStyle();
    return style == dsLeft || style == dsTop;
}

TdxBarPainter* TdxDockControl::GetPainter()
{
    return FBarManager != nullptr ? FBarManager->GetPainter() : nullptr;
}

TClass TdxDockControl::GetBarControlClass()
{
    return ClassOf<TdxBarControl>();
}

TdxBarControl* TdxDockControl::CreateBarControl(TdxBar* bar)
{
    return new TdxBarControl(bar->GetBarManager(), bar);
}

// The border takes one pixel on each side, and three places have to agree on it: UpdateSize adds
// 2, WM_NCCALCSIZE shrinks the client area and WM_NCPAINT draws the edge.
bool TdxDockControl::UsesSunkenBorder()
{
    return FBarManager != nullptr && FBarManager->FSunkenBorder;
}

void TdxDockControl::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // WS_CLIPCHILDREN keeps the site's own painting from running over the toolbars, which are its
    // child windows.
    params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // CS_DBLCLKS is what makes Windows send the WM_LBUTTONDBLCLK handled in WndProc. The plain
    // assignment also drops any redraw-on-resize style, so UpdateDock invalidates the site itself.
    params.WindowClass.style = CS_DBLCLKS;
}

void TdxDockControl::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Comes before UpdateDock so that windows shown here already count when the rows are measured.
    // UpdateDock does nothing without a handle, so this is the first moment a layout can happen.
    if (FBarManager != nullptr)
        FBarManager->ShowPendingBars(this);
    UpdateDock();
}

// The windows of a row that take part in the layout. Bars without a window, hidden ones and those
// whose window sits in another site are left out, so an index into the result is not an index into
// the row. A row out of range gives an empty list.
std::vector<TdxBarControl*> TdxDockControl::RowWindows(int rowIndex)
{
    std::vector<TdxBarControl*> windows;
    if (FRows == nullptr || rowIndex < 0 || rowIndex >= FRows->RowCount())
        return windows;
    for (TdxBar* bar : FRows->Row(rowIndex))
        if (TdxBarControl* window = bar->GetBarControl();
            window != nullptr && window->GetDockControl() == this && window->GetVisible())
            windows.push_back(window);
    return windows;
}

// Taken from the windows' present bounds, so after a change it is right only once AlignRow has
// placed them. A row with no visible window has thickness 0.
int TdxDockControl::GetRowThickness(int rowIndex)
{
    int thickness = 0;
    for (TdxBarControl* window : RowWindows(rowIndex))
        thickness = std::max(thickness, IsVerticalSite() ? window->GetWidth() : window->GetHeight());
    return thickness;
}

// A row spans the whole client length. With start 26 and thickness 24, a top site 600 wide gives
// {0, 26, 600, 50}.
TRect TdxDockControl::RowRectAt(int start, int thickness)
{
    const TRect client = GetClientRect();
    return IsVerticalSite() ? TRect{start, 0, start + thickness, client.Bottom}
                            : TRect{0, start, client.Right, start + thickness};
}

void TdxDockControl::GetRowRect(int rowIndex, TRect& r)
{
    r = {};
    if (FRows == nullptr || rowIndex < 0 || rowIndex >= FRows->RowCount())
        return;
    int start = 0;
    for (int i = 0; i < rowIndex; ++i)
        start += GetRowThickness(i);
    r = RowRectAt(start, GetRowThickness(rowIndex));
}

// Holds one rectangle for each row, empty rows included, so that positions match the row indexes
// of FRows. The running start spares the repeated summing that calling GetRowRect for each row
// would cost.
std::vector<TRect> TdxDockControl::RowRects()
{
    std::vector<TRect> rects;
    const int count = FRows != nullptr ? FRows->RowCount() : 0;
    rects.reserve(std::size_t(count));
    int start = 0;
    for (int i = 0; i < count; ++i) {
        const int thickness = GetRowThickness(i);
        rects.push_back(RowRectAt(start, thickness));
        start += thickness;
    }
    return rects;
}

int TdxDockControl::GetRowsSize()
{
    int size = 0;
    if (FRows != nullptr)
        for (int i = 0; i < FRows->RowCount(); ++i)
            size += GetRowThickness(i);
    return size;
}

// Each row starts where the rows before it, as just laid out, end.
void TdxDockControl::AlignRows()
{
    if (FRows == nullptr)
        return;
    const TRect client = GetClientRect();
    const int length = IsVerticalSite() ? client.Height() : client.Width();
    int start = 0;
    for (int i = 0; i < FRows->RowCount(); ++i) {
        AlignRow(i, length, start);
        start += GetRowThickness(i);
    }
}

// Works in three passes because each needs the whole result of the one before: lengths are shared
// out only when every window's needs are known, and bounds are set only when the thickest window
// is. "Along" means in the row's direction, "across" means its thickness.
void TdxDockControl::AlignRow(int rowIndex, int length, int rowStart)
{
    const std::vector<TdxBarControl*> windows = RowWindows(rowIndex);
    if (windows.empty())
        return;
    // Named so that it lives until the method returns and covers all three passes; an unnamed
    // temporary would end on this line.
    const TdxBarControl::TMeasureScope measureOnce(windows);
    const TdxBarDockingStyle style = GetDockingStyle();
    const bool vertical = IsVerticalSite();
    std::vector<TdxDockColumn> columns(windows.size());
    for (std::size_t i = 0; i < windows.size(); ++i) {
        TdxBarControl* window = windows[i];
        TdxBar* bar = window->GetBar();
        window->HandleNeeded();
        // The traces of the last layout are put back before measuring, so that a bar cut short in
        // a narrow row is not measured as cut when the row has grown.
        window->SetTruncated(false);
        bar->GetItemLinks()->SetRecentLinkCount(-1);
        const TSize border = window->GetBorderSize(style);
        const int borderAlong = vertical ? border.cy : border.cx;
        TdxDockColumn& col = columns[i];
        // The names read crosswise: a vertical site takes its minimum from CalcHorzSize, a
        // horizontal one from CalcVertSize. Both lengths include the border, so they compare
        // directly with the row's length.
        col.MinLength = (vertical ? window->CalcHorzSize(style) : window->CalcVertSize(style)) + borderAlong;
        col.FullLength = (vertical ? window->GetFullHeight(style) : window->GetFullWidth(style)) + borderAlong;
        // A bar that can be shortened needs room for its mark even at the minimum. With minimum
        // 40, full length 200 and a mark of 11 the minimum becomes 51; where minimum and full
        // length agree nothing is added.
        if (!window->IsMarkVisible() && col.MinLength != col.FullLength)
            col.MinLength += GetPainter()->GetMarkSize();
        // The position the bar asks for, not the one it gets: that one comes back in Start.
        col.Position = vertical ? bar->GetDockedTop() : bar->GetDockedLeft();
        col.WholeRow = bar->GetWholeRow();
        col.UseRestSpace = bar->FUseRestSpace;
        col.Wraps = window->CanWrapItems();
    }
    // Turns the needs gathered above into Start, Length and Truncated, which the two passes below
    // read.
    AlignDockColumns(columns, length);
    std::vector<int> thickness(windows.size());
    int rowThickness = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        TdxBarControl* window = windows[i];
        TdxDockColumn& col = columns[i];
        window->SetTruncated(col.Truncated);
        // Asked for again instead of kept from the first pass, as the truncated flag may have
        // changed since.
        const TSize border = window->GetBorderSize(style);
        const int borderAlong = vertical ? border.cy : border.cx;
        const int borderAcross = vertical ? border.cx : border.cy;
        int content = col.Length - borderAlong;
        // Here the mark is not part of the content, so its room is taken off first: a length of
        // 200 with a border of 4 and a mark of 11 leaves 185 for the items.
        if (col.Truncated && !GetPainter()->BarAllowQuickCustomizing(window))
            content -= GetPainter()->GetMarkSize();
        TSize size{};
        if (vertical) {
            window->CalcSizeForHeight(style, content, size);
            thickness[i] = size.cx + borderAcross;
        } else {
            window->CalcSize(style, content, size);
            thickness[i] = size.cy + borderAcross;
        }
        // The thickest window sets the row: with windows of 24 and 30, both are given 30 below.
        rowThickness = std::max(rowThickness, thickness[i]);
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        TdxBarControl* window = windows[i];
        const TdxDockColumn& col = columns[i];
        const TRect bounds = vertical ? TRect{rowStart, col.Start, rowStart + rowThickness, col.Start + col.Length}
                                      : TRect{col.Start, rowStart, col.Start + col.Length, rowStart + rowThickness};
        if (bounds != window->GetBoundsRect())
            window->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        // Done even when the bounds stay the same, since the truncated flag and the links that fit
        // may have changed within the same rectangle.
        window->RecalcViewInfo();
        window->Invalidate();
    }
}

// Makes the site as thick as its rows: rows of 26 and 24 give 50, or 52 with the sunken border. A
// size of 0 gets no border, so an empty site takes no room.
void TdxDockControl::UpdateSize()
{
    int size = GetRowsSize();
    if (size > 0 && UsesSunkenBorder())
        size += 2;
    if (IsVerticalSite()) {
        // An unchanged size also leaves keyboard mode alone, as nothing on the form has moved.
        if (GetWidth() == size)
            return;
        const int right = GetLeft() + GetWidth();
        // With no alignment the parent does not hold the site to its edge, so the far side is kept
        // by hand: a right side at 800 and a new width of 50 put the left side at 750. The bottom
        // site does the same below.
        if (GetDockingStyle() == dsRight && GetAlign() == alNone)
            SetBounds(right - size, GetTop(), size, GetHeight());
        else
            SetWidth(size);
    } else {
        if (GetHeight() == size)
            return;
        const int bottom = GetTop() + GetHeight();
        if (GetDockingStyle() == dsBottom && GetAlign() == alNone)
            SetBounds(GetLeft(), bottom - size, GetWidth(), size);
        else
            SetHeight(size);
    }
    if (HandleAllocated() && IsWindowVisible(Handle()))
        EndKeyboardModeOfMovedToolbar();
}

// The site grew or shrank, and the bars of the form moved with it: a toolbar the keyboard works
// in leaves keyboard mode, as the menus it opened no longer hang from their buttons. A toolbar
// held by the mouse is left alone (it is being dragged), and so are those the change cannot have
// moved: a placeable site moves none of the edge sites' toolbars, a site moves none of another
// manager's of its form.
void TdxDockControl::EndKeyboardModeOfMovedToolbar()
{
    // A customizing drag holds the mouse in a loop of its own and keeps the menus it opened.
    if (FBarManager != nullptr && FBarManager->IsDragging())
        return;
    // The active window may be a menu several levels deep; the head of its chain is the toolbar
    // the keyboard started from.
    TCustomdxBarControl* root = GetActiveBarControl();
    while (root != nullptr && root->GetParentInChain() != nullptr)
        root = root->GetParentInChain();
    auto* toolbar = dynamic_cast<TdxBarControl*>(root);
    if (toolbar == nullptr || toolbar->IsQuickControl() ||
        (toolbar->HandleAllocated() && GetCapture() == toolbar->Handle()))
        return;
    if (!IsManagerDock() &&
        (toolbar->GetDockControl() == nullptr || toolbar->GetDockControl()->IsManagerDock()))
        return;
    // A site with no form above it passes this test for another manager's toolbar as well.
    if (toolbar->GetBarManager() == FBarManager || GetParentForm(this) == nullptr)
        toolbar->HideWithParentMenus();
}

void TdxDockControl::UpdateDock()
{
    // A call turned away here is not remembered, so whoever ends the update or the loading has to
    // ask for the layout again. FAligning stops recursion: UpdateSize resizes the site, and Resize
    // calls back into this method.
    if (FBarManager == nullptr || FBarManager->IsUpdating() || FBarManager->IsDestroying() ||
        FBarManager->IsInLoadPhase() || FAligning || !HandleAllocated())
        return;
    FAligning = true;
    try {
        const TRect client = GetClientRect();
        AlignRows();
        UpdateSize();
        // A size change moves the length of the rows: lay them out once more for it. Over the
        // same client area a second pass lays every row out as the first did (a row's layout
        // depends on the length and its own bars, its place on the rows before it, all as just
        // laid out), so it is left out: it had measured every toolbar again at each resize.
        if (GetClientRect() != client)
            AlignRows();
    } catch (...) {
        // Without this reset an exception during one layout would block all later ones.
        FAligning = false;
        throw;
    }
    FAligning = false;
    Invalidate();
}

void TdxDockControl::Resize()
{
    TCustomControl::Resize();
    UpdateDock();
}

// Reduces the question to one dimension, the direction across the rows. Rows without visible
// windows stay in as spans of zero thickness, so the index returned fits FRows directly.
int TdxDockControl::GetRowIndexAtPoint(const TPoint& screen, bool& newRow)
{
    const TPoint p = ScreenToClient(screen);
    std::vector<TdxDockSpan> rows;
    for (const TRect& r : RowRects())
        rows.push_back(IsVerticalSite() ? TdxDockSpan{r.Left, r.Right} : TdxDockSpan{r.Top, r.Bottom});
    const TRect client = GetClientRect();
    return DockRowIndexAtPoint(rows, IsLeadingSite(), IsVerticalSite() ? client.Width() : client.Height(),
                               IsVerticalSite() ? p.X : p.Y, kDockingZoneSize, newRow);
}

// The place before the first bar whose docked position is at or past the point, else the end of
// the row. With bars at 0, 100 and 250, a point at 120 gives 2, one at 100 gives 1 and one at 300
// gives 3. Hidden bars count too, since the result indexes the row and not its windows.
int TdxDockControl::GetColIndexAtPoint(int rowIndex, const TPoint& screen)
{
    if (FRows == nullptr || rowIndex < 0 || rowIndex >= FRows->RowCount())
        return 0;
    const TPoint p = ScreenToClient(screen);
    const std::vector<TdxBar*>& bars = FRows->Row(rowIndex);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int along = IsVerticalSite() ? bars[i]->GetDockedTop() : bars[i]->GetDockedLeft();
        if (along >= (IsVerticalSite() ? p.Y : p.X))
            return int(i);
    }
    return int(bars.size());
}

void TdxDockControl::InsertBar(TdxBarControl* barControl, const TPoint& screen)
{
    if (FBarManager == nullptr || FRows == nullptr)
        return;
    TdxBar* bar = barControl->GetBar();
    // The bar leaves its old row first, so it is neither counted in that row's test for emptiness
    // nor compared with itself when the column is sought.
    FRows->Remove(bar);
    // A row the bar leaves empty goes before the point is matched to the rows.
    FRows->DeleteEmptyRows();
    bool newRow = false;
    int row = GetRowIndexAtPoint(screen, newRow);
    if (bar->GetWholeRow())
        newRow = true;
    // A new row may go after the last one, an existing row must be in range. On a site without
    // rows the clamp gives 0, which is not below the row count of 0, so the next test asks for a
    // new row.
    row = std::clamp(row, 0, newRow ? FRows->RowCount() : std::max(FRows->RowCount() - 1, 0));
    if (row >= FRows->RowCount())
        newRow = true;
    else if (!newRow)
        for (TdxBar* other : FRows->Row(row))
            if (other->GetWholeRow())
                newRow = true;
    const TPoint p = ScreenToClient(screen);
    // The drop point is stored as the position the bar asks for; AlignRow reads it at each later
    // layout.
    if (IsVerticalSite())
        bar->SetDockedTop(std::max(p.Y, 0));
    else
        bar->SetDockedLeft(std::max(p.X, 0));
    if (newRow)
        FRows->InsertRow(row);
    // A row just inserted is empty, so the column is 0 without a search.
    FRows->Insert(bar, row, newRow ? 0 : GetColIndexAtPoint(row, screen));
    UpdateDock();
}

// Gives a screen coordinate, X for a vertical site and Y for a horizontal one, for the row the bar
// stands in.
int TdxDockControl::GetRowCentreLine(TdxBarControl* barControl)
{
    const bool vertical = IsVerticalSite();
    const int row = FRows != nullptr ? FRows->RowOf(barControl->GetBar()) : -1;
    // The rows as the drop sees them once the bar has left: a row it held alone is gone.
    std::vector<TdxDockSpan> spans;
    // Unlike in RowRects, rows with nothing left to show are dropped here, and each one before the
    // bar's row lowers the index. If the bar is alone in row 1, between rows of 26 and 30, the
    // spans are 0-26 and 26-56, index stays 1 and alone is true.
    int index = std::max(row, 0), start = 0;
    bool alone = true;
    for (int i = 0; FRows != nullptr && i < FRows->RowCount(); ++i) {
        int thickness = 0;
        for (TdxBarControl* window : RowWindows(i))
            if (window != barControl)
                thickness = std::max(thickness, vertical ? window->GetWidth() : window->GetHeight());
        if (i == row)
            alone = thickness == 0;
        if (thickness == 0) {
            if (i < row)
                --index;
            continue;
        }
        spans.push_back({start, start + thickness});
        start += thickness;
    }
    const TRect client = GetClientRect();
    const int centre = DockRowCentre(spans, IsLeadingSite(), vertical ? client.Width() : client.Height(),
                                     kDockingZoneSize, index, alone);
    const TPoint screen = ClientToScreen(vertical ? TPoint{centre, 0} : TPoint{0, centre});
    return vertical ? screen.X : screen.Y;
}

void TdxDockControl::GetDockingZone(TRect& r)
{
    // The bounds are relative to the parent, so the parent's origin moves them to the screen;
    // without a parent they stay as they are.
    r = GetBoundsRect();
    if (GetParent() != nullptr) {
        const TPoint origin = GetParent()->ClientToScreen({0, 0});
        OffsetRect(r, origin.X, origin.Y);
    }
    // A vertical site is widened only to its sides, a horizontal one in all four directions. Even
    // a site of zero thickness thus offers a zone to drop on.
    InflateRect(r, kDockingZoneSize, IsVerticalSite() ? 0 : kDockingZoneSize);
}

void TdxDockControl::Paint()
{
    const TRect r = GetClientRect();
    if (IsRectEmpty(r))
        return;
    const TColor color = GetColor();
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillBackground(GetCanvas()->GetHandle(), r, r, color, brush);
    DeleteObject(brush);
}

void TdxDockControl::SetBackgroundBitmap(TBitmap* value)
{
    // The content goes into the site's own bitmap instead of the pointer being taken over; the
    // repaint follows from its OnChange handler.
    FBackgroundBitmap->Assign(value);
}

void TdxDockControl::BackgroundChanged()
{
    Invalidate();
    // Invalidating the site does not reach its child windows, and their frames need RDW_FRAME, as
    // plain invalidation covers only the client area.
    for (Integer i = 0; i < ControlCount(); ++i)
        if (auto* window = dynamic_cast<TdxBarControl*>(Controls(i)); window != nullptr && window->HandleAllocated())
            RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

bool TdxDockControl::HasOwnBackground()
{
    return !FBackgroundBitmap->GetEmpty();
}

// The first ground that exists wins: the site's bitmap, the manager's shared one, the painter's
// face, then the plain colour. Mind the argument order: the painter takes origin before r, the
// other two calls take r first.
void TdxDockControl::FillBackground(HDC dc, const TRect& r, const TRect& origin, TColor color, HBRUSH brush)
{
    TBitmap* bitmap = !FBackgroundBitmap->GetEmpty() ? FBackgroundBitmap.get() : nullptr;
    if (TBitmap* shared = FBarManager != nullptr ? FBarManager->GetBackgrounds()->GetBar() : nullptr;
        bitmap == nullptr && shared != nullptr && !shared->GetEmpty())
        bitmap = shared;
    if (bitmap != nullptr)
        FillRectByBitmap(dc, r, origin, bitmap);
    else if (TdxBarPainter* painter = GetPainter())
        painter->FillDockBackground(this, dc, color, brush, origin, r);
    else
        FillBackgroundRect(dc, r, origin, nullptr, color, brush);
}

void TdxDockControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // Reports the ground as erased, because Paint fills the whole client area and erasing before
    // it would flicker.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_NCCALCSIZE:
        if (UsesSunkenBorder()) {
            // What LParam points at depends on WParam: a parameter block whose first rectangle is
            // the proposed window, or a single rectangle.
            TRect* r = message.WParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                           : reinterpret_cast<TRect*>(message.LParam);
            InflateRect(*r, -1, -1);
            message.Result = 0;
            return;
        }
        break;
    case WM_NCPAINT:
        if (UsesSunkenBorder()) {
            // The border lies outside the client area, so it needs the DC of the whole window.
            HDC dc = GetWindowDC(Handle());
            TRect r{0, 0, GetWidth(), GetHeight()};
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            ReleaseDC(Handle(), dc);
            message.Result = 0;
            return;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        TCustomControl::WndProc(message);
        // A status bar's size grip comes and goes with where the bottom site lies on the form
        // (and whether the form is maximised).
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
        // With both flags set the window neither moved nor changed size, for example when only its
        // z-order changed, and the grip cannot be affected.
        if (pos == nullptr || (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE) ||
            FBarManager == nullptr || GetDockingStyle() != dsBottom || FRows == nullptr)
            return;
        for (int row = 0; row < FRows->RowCount(); ++row)
            for (TdxBarControl* window : RowWindows(row))
                if (window->GetBar()->IsStatusBarLike() && window->GetBar()->ShowsSizeGrip() != window->HasSizeGrip())
                    window->RefreshBar();
        return;
    }
    case WM_MOUSEACTIVATE:
        TCustomControl::WndProc(message);
        // A click on the bars leaves the activation where it is (the focus stays in the form's
        // editor, say), but the form comes up from under the windows that covered it.
        if (FBarManager != nullptr && !FBarManager->IsDesigning() &&
            FindHostPopupWindow(this, false) == nullptr) {
            // MA_NOACTIVATE still lets the click through to the window. As Windows then does not
            // bring the form up either, RaiseHostForm does that separately.
            message.Result = MA_NOACTIVATE;
            RaiseHostForm();
        }
        return;
    case WM_LBUTTONDBLCLK:
        if (FBarManager != nullptr && FBarManager->FCanCustomize)
            FBarManager->SetCustomizing(true);
        message.Result = 0;
        return;
    case WM_RBUTTONDOWN: {
        // The inherited handling may run code that frees the site, so members are touched
        // afterwards only if the guard still finds it alive.
        TcxObjectLinkGuard alive(this);
        TCustomControl::WndProc(message);
        if (alive.Alive() && FBarManager != nullptr && !FBarManager->IsCustomizing())
            ShowToolbarsPopup();
        return;
    }
    default: break;
    }
    TCustomControl::WndProc(message);
}

TWinControl* TdxDockControl::GetHostForm()
{
    if (TCustomForm* form = GetParentForm(this))
        return form;
    // A site with no form above it falls back on the control the manager belongs to.
    return FBarManager != nullptr ? FBarManager->GetOwnerControl() : nullptr;
}

void TdxDockControl::RaiseHostForm()
{
    TWinControl* host = GetHostForm();
    if (host != nullptr && host->HandleAllocated())
        SetWindowPos(host->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Updates the visible bars of the whole manager, not just those docked here, because only the top
// edge site is marked as an action client.
void TdxDockControl::InitiateAction()
{
    TCustomControl::InitiateAction();
    TdxBars* bars = FBarManager != nullptr ? FBarManager->GetBars() : nullptr;
    // By index at each step: an action's update may add or free bars.
    for (Integer i = 0; bars != nullptr && i < bars->GetCount(); ++i)
        if (TdxBar* bar = bars->GetBar(i); bar->GetVisible())
            bar->GetItemLinks()->UpdateActions();
}

void TdxDockControl::ShowToolbarsPopup()
{
    GetBarDesignController()->ShowToolbarsPopup(FBarManager, GetPainter());
}

// --- TdxBarDockControl ---------------------------------------------------------------------------

TdxBarDockControl::TdxBarDockControl(TComponent* owner) : TdxDockControl(owner)
{
    SetAlign(alTop);
    // Inside this constructor the call reaches this class's GetRowsSize, not that of a class
    // derived from it.
    SetHeight(GetRowsSize());
}

void TdxBarDockControl::SetBarManager(TdxBarManager* manager)
{
    if (manager == FBarManager)
        return;
    // The site leaves the old manager while FBarManager still names it, and joins the new one only
    // after the field is set. With nil the colour falls back to the parent's and UpdateDock
    // returns at once.
    if (FBarManager != nullptr)
        FBarManager->RemoveDockControl(this);
    FBarManager = manager;
    if (manager != nullptr)
        manager->AddDockControl(this);
    UpdateColor();
    UpdateDock();
}

void TdxBarDockControl::SetOwnColor(TColor value)
{
    SetColor(value);
    // Assigning a colour outside loading counts as choosing an own one. While loading the flag
    // keeps its value, since UseOwnColor is a property of its own.
    SetUseOwnColor(FUseOwnColor || !ComponentState().Contains(csLoading));
    BackgroundChanged();  // the docked bars continue the site's colour
}

void TdxBarDockControl::SetOwnParentColor(bool value)
{
    SetParentColor(value);
    SetUseOwnColor(FUseOwnColor || !ComponentState().Contains(csLoading));
    BackgroundChanged();
}

void TdxBarDockControl::SetUseOwnColor(bool value)
{
    if (FUseOwnColor == value)
        return;
    FUseOwnColor = value;
    // Turning the flag off brings back the manager's or the parent's colour; turning it on keeps
    // the present colour.
    UpdateColor();
    BackgroundChanged();
}

void TdxBarDockControl::UpdateColor()
{
    if (FUseOwnColor)
        return;
    // Uses the inherited setters on purpose: SetOwnColor and SetOwnParentColor would turn
    // UseOwnColor on.
    if (FBarManager == nullptr || FBarManager->GetAutoDockColor())
        SetParentColor(true);
    else
        SetColor(FBarManager->GetDockColor());
}

bool TdxBarDockControl::HasOwnBackground()
{
    return FUseOwnColor || TdxDockControl::HasOwnBackground();
}

void TdxBarDockControl::FillBackground(HDC dc, const TRect& r, const TRect& origin, TColor color, HBRUSH brush)
{
    // An own colour stands before the manager's bitmap and the painter's face, as a bar's own
    // colour does on the bar; an own bitmap stands before both.
    if (FUseOwnColor && GetBackgroundBitmap()->GetEmpty())
        FillBackgroundRect(dc, r, origin, nullptr, GetColor(), nullptr);
    else
        TdxDockControl::FillBackground(dc, r, origin, color, brush);
}

int TdxBarDockControl::GetRowsSize()
{
    const int size = TdxDockControl::GetRowsSize();
    if (size != 0)
        return size;
    // An empty site keeps a strip of 3 pixels in the designer, so that it can still be seen and
    // selected, unless zero size is allowed there; at run time it shrinks to nothing.
    return ComponentState().Contains(csDesigning) && !AllowZeroSizeInDesignTime ? 3 : 0;
}
