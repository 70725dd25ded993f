/*
 * Implements a tabbed container whose pages are child windows. The page list FPages and the tab
 * collection of the strip run in parallel, so inserting, removing and moving a page change both at
 * the same index. A click on the strip goes through CanChange and Change to SetActivePage, while
 * code calls SetActivePage directly; ChangeActivePage then moves the focus, hides the old page and
 * shows the new one. Updates of the strip run inside an event lock, which makes Change return at
 * once instead of switching pages again. Docking builds on the same pages: a dropped control gets
 * a page of its own, which is freed when the control leaves.
 */
#include "controls/pagecontrol/page_control.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/visual_styles.h"
#include "controls/pagecontrol/tab_control_properties.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/control_published.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/drag_drop.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{

// Used for an index past the end: with three pages, 5 gives "5 is an invalid PageIndex value" and
// the range 0 to 2. A negative index is reported with the general list index message instead.
constexpr std::string_view kInvalidPageIndex =
    "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";

}  // namespace

// --- TcxTabSheet ---------------------------------------------------------------------------------

template <>
void ClassDescription<TcxTabSheet>::Describe(TClassTables& t)
{
    using S = TcxTabSheet;
    t.Property("BorderWidth", &S::GetBorderWidth, &S::SetBorderWidth).Default(0);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode, DragModeInfo).Default(dmManual);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("Highlighted", &S::GetHighlighted, &S::SetHighlighted).Default(false);
    t.Property("ImageIndex", &S::GetImageIndex, &S::SetImageIndex).Default(-1);
    // Not stored, because the order in which the pages are written already carries it; ReadState
    // rebuilds the index from that order.
    t.Property("PageIndex", &S::GetPageIndex, &S::SetPageIndex).Stored(false);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabVisible", &S::GetTabVisible, &S::SetTabVisible).Default(true);
    // The page control shows only its active page; what a page answers is not its own to write.
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Stored(false);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnDragDrop", &TControl::OnDragDrop);
    t.Field("OnDragOver", &TControl::OnDragOver);
    t.Field("OnEndDrag", &TControl::OnEndDrag);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnHide", &S::OnHide);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnResize", &TControl::OnResize);
    t.Field("OnShow", &S::OnShow);
    t.Field("OnStartDrag", &TControl::OnStartDrag);
}
IMPLEMENT_CLASS(TcxTabSheet)

TcxTabSheet::TcxTabSheet(TComponent* owner) : TCustomControl(owner)
{
    // Client alignment lets the page fill the area the page control leaves for it. The page starts
    // hidden until ChangeActivePage shows it, and csNoDesignVisible makes that hold in the
    // designer too, where invisible controls are otherwise displayed.
    SetAlign(alClient);
    SetControlStyle(GetControlStyle() + TControlStyle{csAcceptsControls, csNoDesignVisible});
    SetVisible(false);
    SetTabStop(false);
    SetParentColor(true);
}

// FPageControl is already null when the page control was destroyed first, since its destructor
// cuts the link. Otherwise the undocking note has to go before the page does, or ClientLeft would
// later delete a page that no longer exists.
TcxTabSheet::~TcxTabSheet()
{
    if (FPageControl != nullptr) {
        if (FPageControl->FUndockingSheet == this)
            FPageControl->FUndockingSheet = nullptr;
        FPageControl->RemovePage(this);
    }
}

void TcxTabSheet::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    // Without these class styles Windows does not invalidate the whole window on a size change;
    // WndProc does that itself on WM_WINDOWPOSCHANGED.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxTabSheet::ReadState(TReader& reader)
{
    TCustomControl::ReadState(reader);
    // The page order is the order in which the pages were written.
    if (FPageControl != nullptr) {
        // Each page read goes to the end, which also reorders pages that existed before: with A, B
        // in place and B, A in the stream, reading B changes nothing and reading A then gives B,
        // A.
        SetPageIndex(FPageControl->PageCount() - 1);
        // Remembered for Loaded, which needs the size the page control had at this point and not
        // the one it has after the form was aligned.
        FDesignedPageControlSize = {FPageControl->GetWidth(), FPageControl->GetHeight()};
    }
}

void TcxTabSheet::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    // Bounds that arrive while the page's own state is being read count as designed ones, and the
    // flag keeps Loaded from replacing them.
    if (FControlState.Contains(csReadingState))
        FBoundsRead = true;
    TCustomControl::SetBounds(left, top, width, height);
}

void TcxTabSheet::Loaded()
{
    // A hidden page is never aligned, so it would stay empty until first shown, and the controls on
    // it, loaded after it, would take their anchored distances from an empty page. Bounds its
    // description gives are the ones its controls were placed in, so it keeps them; without them
    // it takes the page area it was designed in: the page control's margins within the size it
    // was read with, which aligning the form may have changed since.
    if (FPageControl != nullptr && !GetVisible() && !FBoundsRead && FDesignedPageControlSize.X > 0) {
        // The margins are the page control's present size less its display area, and they are
        // taken off the size it was read with. Now 400 wide with an area of 392, the margin is 8,
        // so a page control read at 300 gives a page of 292. A size smaller than the margins gives
        // 0, not a negative width.
        const TRect area = FPageControl->GetDisplayRect();
        SetBounds(area.Left, area.Top,
                  std::max(0, FDesignedPageControlSize.X - (FPageControl->GetWidth() - area.Width())),
                  std::max(0, FDesignedPageControlSize.Y - (FPageControl->GetHeight() - area.Height())));
    }
    TCustomControl::Loaded();
}

// A page accepts a page control or null as its parent, and a request for another kind of parent is
// ignored without an error. The window itself is parented by InsertPage and RemovePage, which call
// the base method directly.
void TcxTabSheet::SetParent(TWinControl* parent)
{
    auto* pageControl = dynamic_cast<TcxPageControl*>(parent);
    if (parent != nullptr && pageControl == nullptr)
        return;
    SetPageControl(pageControl);
}

void TcxTabSheet::SetPageControl(TcxPageControl* value)
{
    if (value == FPageControl)
        return;
    // A page is in one page control at a time, so it leaves the old one completely, tab included,
    // before it joins the new one. RemovePage also clears FPageControl.
    if (FPageControl != nullptr)
        FPageControl->RemovePage(this);
    if (value == nullptr)
        return;
    value->InsertPage(this);
    // The first page added at run time or in the designer becomes the active one. While loading,
    // this is left to the ActivePage property that is being read.
    if (!value->IsLoadingNow() && value->FActivePage == nullptr)
        value->SetActivePage(this);
}

int TcxTabSheet::GetPageIndex() const
{
    // The index is looked up in FPages on each call and not stored, so it cannot go stale when
    // other pages are inserted, moved or removed. The result is -1 without a page control.
    if (FPageControl == nullptr)
        return -1;
    const auto& pages = FPageControl->FPages;
    const auto it = std::find(pages.begin(), pages.end(), this);
    return it == pages.end() ? -1 : int(it - pages.begin());
}

void TcxTabSheet::SetPageIndex(int value)
{
    if (FPageControl == nullptr)
        return;
    const int last = FPageControl->PageCount() - 1;
    if (value > last)
        throw EListError(Format(kInvalidPageIndex, {value, last}));
    if (value < 0)
        throw EListError(Format(SListIndexError, {value}));
    FPageControl->MovePage(this, value);
}

void TcxTabSheet::SetTabVisible(bool value)
{
    if (value == FTabVisible)
        return;
    FTabVisible = value;
    // Hiding the tab of the active page does not hide the page: SyncTab just leaves the strip with
    // no tab selected.
    UpdateTab();
    // A sole page whose tab was hidden may have been left inactive, for example after loading, so
    // showing its tab activates it.
    if (value && FPageControl != nullptr && FPageControl->PageCount() == 1 && FPageControl->FActivePage == nullptr)
        FPageControl->SetActivePage(this);
}

void TcxTabSheet::SetHighlighted(bool value)
{
    if (value != FHighlighted) {
        FHighlighted = value;
        UpdateTab();
    }
}

void TcxTabSheet::SetImageIndex(int value)
{
    if (value != FImageIndex) {
        FImageIndex = value;
        UpdateTab();
    }
}

void TcxTabSheet::SetEnabled(bool value)
{
    // The tab mirrors the enabled state, and a disabled page is passed over by FindNextPage when
    // that checks tabs.
    TCustomControl::SetEnabled(value);
    UpdateTab();
}

void TcxTabSheet::UpdateTab()
{
    if (FPageControl != nullptr)
        FPageControl->SyncTab(this);
}

void TcxTabSheet::DoShowingChanged()
{
    // A handler's exception goes to the application and does not stop the page switch.
    try {
        // When the SetVisible calls in ChangeActivePage lead here, FActivePage still names the
        // page being left; a handler must not take it for the new one.
        if (Showing()) {
            if (OnShow)
                OnShow(this);
        } else if (OnHide) {
            OnHide(this);
        }
    } catch (const Exception&) {
        if (Application() != nullptr)
            Application()->HandleException(this);
    }
}

void TcxTabSheet::EraseBackground(HDC dc)
{
    if (FPageControl == nullptr)
        return;
    // The themed pane is tried first and the painter's own background is the fallback. The origin
    // is the top left of the page's client area in page control coordinates: a page at (4, 24)
    // with a border of 2 passes (6, 26), so the part drawn here continues the pane around it.
    if (!FPageControl->PaintThemedPane(dc, {GetLeft() + FBorderWidth, GetTop() + FBorderWidth}))
        FPageControl->PaintSheetBackground(this, dc);
}

void TcxTabSheet::SetBorderWidth(int value)
{
    if (FBorderWidth == value)
        return;
    FBorderWidth = value;
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE again, which is where the new border width
    // takes effect; the other flags leave position, size, order and activation alone. Without a
    // handle the width is applied once the window exists.
    if (HandleAllocated())
        SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The border strip in the themed pane; the window's own border painting otherwise.
void TcxTabSheet::PaintBorder()
{
    // A window DC has its origin at the corner of the window and not of the client area, so the
    // pane is offset by the page's position without the border. The client area is clipped out
    // first to keep its contents: 200 by 100 with a border of 3 excludes (3, 3) to (197, 97).
    HDC dc = GetWindowDC(GetHandle());
    ExcludeClipRect(dc, FBorderWidth, FBorderWidth, GetWidth() - FBorderWidth, GetHeight() - FBorderWidth);
    FPageControl->PaintThemedPane(dc, {GetLeft(), GetTop()});
    ReleaseDC(GetHandle(), dc);
}

void TcxTabSheet::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(message.WParam));
        // A nonzero result tells Windows that the background is done, so it does not erase again
        // with the class brush.
        message.Result = 1;
        return;
    case WM_NCCALCSIZE: {
        TCustomControl::WndProc(message);
        // With a nonzero WParam the message carries NCCALCSIZE_PARAMS, whose first rectangle is
        // the one to turn into the client area; with zero it carries a plain rectangle.
        TRect* r = message.WParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                       : reinterpret_cast<TRect*>(message.LParam);
        InflateRect(*r, -FBorderWidth, -FBorderWidth);
        // A page smaller than twice its border would get an inverted rectangle. At 10 wide with a
        // border of 8, left is 8 and right is 2, so right is raised to 8 and the client area is
        // empty.
        r->Right = std::max(r->Left, r->Right);
        r->Bottom = std::max(r->Top, r->Bottom);
        return;
    }
    case WM_NCPAINT:
        if (FBorderWidth > 0 && FPageControl != nullptr && FPageControl->GetPainter() != nullptr &&
            FPageControl->GetPainter()->IsNativePainter()) {
            PaintBorder();
            message.Result = 0;
            return;
        }
        break;
    case CM_SHOWINGCHANGED:
        // The inherited handling comes first, so that the window has really been shown or hidden
        // when OnShow or OnHide runs.
        TCustomControl::WndProc(message);
        DoShowingChanged();
        return;
    case CM_TEXTCHANGED:
        TCustomControl::WndProc(message);
        UpdateTab();
        return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TCustomControl::WndProc(message);
        // The tab is told as well as the page, since the colour change is passed to the strip as a
        // layout change. The tab is null before InsertPage has fetched it and after RemovePage.
        if (FTab != nullptr)
            FTab->Changed(tckLayout);
        Invalidate();
        return;
    case WM_WINDOWPOSCHANGED:
        TCustomControl::WndProc(message);
        // EraseBackground draws relative to the page's place in the page control, so after a move
        // or a resize the old pixels no longer fit and the page is drawn anew.
        Invalidate();
        return;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

// --- TcxPageControl ----------------------------------------------------------------------------

template <>
void ClassDescription<TcxPageControl>::Describe(TClassTables& t)
{
    using P = TcxPageControl;
    DescribeTabControlProperties(t);
    t.Property("ActivePage", &P::PublishedActivePage, &P::SetPublishedActivePage);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode, BiDiModeInfo).Default(bdLeftToRight);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("DockSite", &TWinControl::GetDockSite, &TWinControl::SetDockSite).Default(false);
    t.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag).NamedValues(CursorIdentMap);
    t.Property("DragKind", &TControl::GetDragKind, &TControl::SetDragKind, DragKindInfo).Default(dkDrag);
    t.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode, DragModeInfo).Default(dmManual);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnDockDrop", &TWinControl::OnDockDrop);
    t.Field("OnDockOver", &TWinControl::OnDockOver);
    t.Field("OnDragDrop", &TControl::OnDragDrop);
    t.Field("OnDragOver", &TControl::OnDragOver);
    t.Field("OnEndDock", &TControl::OnEndDock);
    t.Field("OnEndDrag", &TControl::OnEndDrag);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnGetSiteInfo", &TWinControl::OnGetSiteInfo);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnPageChanging", &P::OnPageChanging);
    t.Field("OnResize", &TControl::OnResize);
    t.Field("OnStartDock", &TControl::OnStartDock);
    t.Field("OnStartDrag", &TControl::OnStartDrag);
    t.Field("OnUnDock", &TWinControl::OnUnDock);
}
IMPLEMENT_CLASS(TcxPageControl)

TcxPageControl::TcxPageControl(TComponent* owner) : TcxCustomTabControl(owner) {}

TcxPageControl::~TcxPageControl()
{
    // The pages are freed as child windows later: they must not call back.
    for (TcxTabSheet* sheet : FPages) {
        sheet->FPageControl = nullptr;
        sheet->FTab = nullptr;
    }
    FPages.clear();
    FActivePage = nullptr;
}

// Throws on an index out of range, unlike GetPage, which answers null for the same index.
TcxTabSheet* TcxPageControl::Pages(int index) const
{
    if (index < 0 || index >= PageCount())
        throw EListError(Format(SListIndexError, {index}));
    return FPages[std::size_t(index)];
}

TControl* TcxPageControl::GetActivePage() { return FActivePage; }

TControl* TcxPageControl::GetPage(int index)
{
    return index >= 0 && index < PageCount() ? FPages[std::size_t(index)] : nullptr;
}

int TcxPageControl::GetActivePageIndex() const { return FActivePage != nullptr ? FActivePage->GetPageIndex() : -1; }

void TcxPageControl::SetActivePageIndex(int index)
{
    // An index out of range, -1 included, is not an error here but asks for no active page.
    SetActivePage(index >= 0 && index < PageCount() ? FPages[std::size_t(index)] : nullptr);
}

// --- Pages and tabs ----------------------------------------------------------------------------------

void TcxPageControl::InsertPage(TcxTabSheet* sheet)
{
    // While this is set, ImagesChanged leaves the tabs alone, because FPages and the tabs are
    // briefly of different length. It has to be cleared on an exception too.
    FAddingPage = true;
    try {
        FPages.push_back(sheet);
        sheet->FPageControl = this;
        // The base method is named on purpose. The page's own SetParent would end in
        // SetPageControl, find FPageControl already set to this control and return without
        // parenting the window.
        sheet->TCustomControl::SetParent(this);
        // The page was appended above, so its index is the last one and the tab goes in at the
        // same place. The tab pointer is fetched after the insertion.
        GetTabs()->Insert(PageCount() - 1, sheet->GetCaption());
    } catch (...) {
        FAddingPage = false;
        throw;
    }
    FAddingPage = false;
    sheet->FTab = GetTabs()->GetTab(PageCount() - 1);
    SyncTab(sheet);
}

void TcxPageControl::SyncTab(TcxTabSheet* sheet)
{
    // Nothing is copied while loading; Loaded makes up for it with SyncAllTabs once the pages have
    // their final properties.
    if (IsLoadingNow() || sheet->FTab == nullptr)
        return;
    TcxTab* tab = sheet->FTab;
    // The strip follows the page; whatever it selects meanwhile does not switch pages.
    BeginEventLock();
    try {
        tab->SetCaption(sheet->GetCaption());
        tab->SetEnabled(sheet->GetEnabled());
        tab->SetImageIndex(sheet->GetImageIndex());
        tab->SetHighlighted(sheet->GetHighlighted());
        tab->SetVisible(sheet->GetTabVisible());
        // The selection is set again because hiding or showing the tab can change it. An active
        // page with a hidden tab has no tab to select, hence -1.
        if (sheet == FActivePage)
            SetTabIndex(tab->GetVisible() ? tab->GetListIndex() : -1);
    } catch (...) {
        EndEventLock();
        throw;
    }
    EndEventLock();
}

void TcxPageControl::SyncAllTabs()
{
    for (TcxTabSheet* sheet : FPages)
        SyncTab(sheet);
}

void TcxPageControl::RemovePage(TcxTabSheet* sheet)
{
    const bool check = !IsDesigning();
    // The neighbour is chosen while the page is still in the list, since the search starts from
    // its position. Of A, B, C, removing B gives C; removing C finds nothing ahead and gives B;
    // removing the last remaining page gives null. In the designer pages with hidden or disabled
    // tabs count too.
    TcxTabSheet* neighbour = FindNextPage(sheet, true, false, check);
    if (neighbour == nullptr)
        neighbour = FindNextPage(sheet, false, false, check);
    if (neighbour == sheet)
        neighbour = nullptr;
    ResetSelection();
    const auto it = std::find(FPages.begin(), FPages.end(), sheet);
    if (it != FPages.end()) {
        const int index = int(it - FPages.begin());
        FPages.erase(it);
        if (!IsDestroying())
            GetTabs()->Delete(index);
    }
    sheet->FTab = nullptr;
    if (FActivePage == sheet) {
        // The leaving page is no longer ours: it is hidden, not asked about.
        FActivePage = nullptr;
        if (!sheet->ComponentState().Contains(csDestroying))
            sheet->SetVisible(false);
    }
    SetActivePage(neighbour);
    sheet->FPageControl = nullptr;
    // The base method is called again, as the page's own SetParent would lead back through
    // SetPageControl.
    sheet->TCustomControl::SetParent(nullptr);
}

void TcxPageControl::MovePage(TcxTabSheet* sheet, int index)
{
    const int current = sheet->GetPageIndex();
    if (current == index)
        return;
    // The index is the final position, counted after the page has been taken out: moving A to 2 in
    // A, B, C, D first leaves B, C, D and then gives B, C, A, D. The tabs get the same move to
    // stay parallel.
    FPages.erase(FPages.begin() + current);
    FPages.insert(FPages.begin() + index, sheet);
    GetTabs()->Move(current, index);
    sheet->FTab = GetTabs()->GetTab(index);
    SyncTab(sheet);
    BeginEventLock();
    try {
        // The active page may have shifted even when another page was moved, so the strip is
        // pointed at its new index. The lock keeps this from counting as a switch.
        SetTabIndex(GetActivePageIndex());
    } catch (...) {
        EndEventLock();
        throw;
    }
    EndEventLock();
}

// Searches from the neighbour of the current page, or from the near end of the list when the
// current page is null or not in it: the first page going forward, the last going back. From the
// last of three pages, going forward reaches index 3, which is null without wrapping and continues
// at 0 with it. With the tab check, pages that are disabled or have a hidden tab are passed over.
TcxTabSheet* TcxPageControl::FindNextPage(TcxTabSheet* current, bool goForward, bool wrapAround,
                                          bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    const auto it = std::find(FPages.begin(), FPages.end(), current);
    const int start = it == FPages.end() ? -1 : int(it - FPages.begin());
    int index = start;
    if (index == -1)
        index = goForward ? 0 : count - 1;
    else
        index += goForward ? 1 : -1;
    for (;;) {
        if (index < 0 || index >= count) {
            if (!wrapAround)
                return nullptr;
            index = goForward ? 0 : count - 1;
        }
        if (index == start)
            return nullptr;
        TcxTabSheet* page = FPages[std::size_t(index)];
        if (!checkTabVisible || (page->GetTabVisible() && page->GetEnabled()))
            return page;
        index += goForward ? 1 : -1;
    }
}

void TcxPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    TcxTabSheet* page = FindNextPage(FActivePage, goForward, true, checkTabVisible);
    if (page != nullptr && page != FActivePage)
        SetActivePage(page);
}

// --- Switching pages ---------------------------------------------------------------------------

bool TcxPageControl::CanChangePage(TcxTabSheet* newPage)
{
    // Allowed unless a handler objects, and inside an event lock the handler is not asked. So a
    // click asks once, in CanChange: Change then holds the lock while ChangeActivePage comes
    // through here again.
    bool allow = true;
    if (OnPageChanging && !EventsSuppressed())
        OnPageChanging(this, newPage, allow);
    return allow;
}

void TcxPageControl::ShowControl(TControl* control)
{
    // Asked to bring a control into view, the page control first activates the page if it is one
    // of its own, then passes the request on to the inherited handling.
    auto* sheet = dynamic_cast<TcxTabSheet*>(control);
    if (sheet != nullptr && sheet->GetPageControl() == this)
        SetActivePage(sheet);
    TcxCustomTabControl::ShowControl(control);
}

void TcxPageControl::SetActivePage(TcxTabSheet* sheet)
{
    // A nested call made while the strip is being updated is ignored, and so is a page that
    // belongs to another page control.
    if (FSettingActivePage || (sheet != nullptr && sheet->FPageControl != this))
        return;
    // The page changes before the strip does. If the switch was refused, by OnPageChanging or by a
    // control that kept the focus, FActivePage is not the requested page and the strip is left as
    // it is. A page that was already active passes this test, so its tab is selected again.
    ChangeActivePage(sheet);
    if (FActivePage != sheet)
        return;
    FSettingActivePage = true;
    BeginEventLock();
    try {
        SetTabIndex(sheet != nullptr && sheet->GetTabVisible() ? sheet->GetPageIndex() : -1);
    } catch (...) {
        EndEventLock();
        FSettingActivePage = false;
        throw;
    }
    EndEventLock();
    FSettingActivePage = false;
}

void TcxPageControl::ChangeActivePage(TcxTabSheet* sheet)
{
    if (sheet == FActivePage || !CanChangePage(sheet))
        return;
    // A focused control on the page being left must give up the focus before its page is hidden.
    // The focus is moved to the page itself, which gives the control the chance to refuse; an
    // EInvalidOperation is swallowed because the test below decides.
    TCustomForm* form = GetParentForm(this);
    if (form != nullptr && FActivePage != nullptr && form->GetActiveControl() != nullptr &&
        FActivePage->ContainsControl(form->GetActiveControl())) {
        try {
            form->SetActiveControl(FActivePage);
        } catch (const EInvalidOperation&) {
        }
        if (form->GetActiveControl() != FActivePage) {
            // The form kept its active control: the tab goes back to the current page.
            SetTabIndex(FActivePage->GetPageIndex());
            return;
        }
    }
    // The focus follows the switch just when it was on the old page. It goes to the new page if
    // that is enabled and the page control can take focus, and to the page control itself
    // otherwise.
    TWinControl* focusTarget = nullptr;
    if (sheet != nullptr && form != nullptr && FActivePage != nullptr && form->GetActiveControl() == FActivePage) {
        const bool canFocusSheet = sheet->GetEnabled() && GetVisible() && GetEnabled() && GetParent() != nullptr &&
                                   GetParent()->CanFocus();
        focusTarget = canFocusSheet ? static_cast<TWinControl*>(sheet) : this;
    }
    if (FActivePage != nullptr)
        FActivePage->SetVisible(false);
    if (sheet != nullptr) {
        sheet->BringToFront();
        sheet->SetVisible(true);
        sheet->Invalidate();
    }
    if (focusTarget != nullptr && focusTarget->CanFocus())
        form->SetActiveControl(focusTarget);
    FActivePage = sheet;
    PageChanged();
    // Once the page is active, the focus moves on from the bare page window to the first control
    // on it that is a tab stop.
    if (form != nullptr && sheet != nullptr && form->GetActiveControl() == sheet)
        sheet->SelectNext(nullptr, true, true);
}

TcxTabSheet* TcxPageControl::ActivePageFromTabIndex()
{
    const int index = GetTabIndex();
    // Relies on the tabs and FPages having the same order. No selection, or an index without a
    // page, means no active page.
    return index == -1 || index >= PageCount() ? nullptr : FPages[std::size_t(index)];
}

bool TcxPageControl::CanChange(int newTabIndex)
{
    if (!TcxCustomTabControl::CanChange(newTabIndex))
        return false;
    // Behind these indexes there is no page to ask OnPageChanging about, so the inherited answer
    // stands.
    if (newTabIndex == -1 || newTabIndex >= PageCount())
        return true;
    return CanChangePage(FPages[std::size_t(newTabIndex)]);
}

void TcxPageControl::Change()
{
    // Inside an event lock the page control is bringing the strip in step with its pages.
    if (EventsSuppressed())
        return;
    // CanChange has already put the question to OnPageChanging for a click, and the lock keeps
    // SetActivePage from asking a second time.
    BeginEventLock();
    try {
        SetActivePage(ActivePageFromTabIndex());
    } catch (...) {
        EndEventLock();
        throw;
    }
    EndEventLock();
    // The call in ChangeActivePage ran while events were suppressed; this one comes after the lock
    // has been released.
    PageChanged();
}

// Deleting the page is enough: its destructor calls RemovePage, which takes out the tab and picks
// a neighbour. Without an active page this does nothing.
void TcxPageControl::CloseActiveTab() { delete FActivePage; }

void TcxPageControl::ImagesChanged()
{
    // Hands the image indexes to the tabs again, except during InsertPage, when the newest page
    // has no tab yet.
    if (!FAddingPage)
        for (TcxTabSheet* sheet : FPages)
            if (sheet->FTab != nullptr)
                sheet->FTab->SetImageIndex(sheet->GetImageIndex());
    TcxCustomTabControl::ImagesChanged();
}

void TcxPageControl::Loaded()
{
    TcxCustomTabControl::Loaded();
    // SyncTab did nothing during loading, so captions, images, visibility and the selected tab
    // reach the strip here.
    SyncAllTabs();
    // At run time a disabled page does not stay active after loading. The lock means
    // OnPageChanging is not asked and cannot keep it. The designer leaves the page active.
    if (!IsDesigning() && FActivePage != nullptr && !FActivePage->GetEnabled()) {
        BeginEventLock();
        try {
            SetActivePage(nullptr);
        } catch (...) {
            EndEventLock();
            throw;
        }
        EndEventLock();
    }
}

void TcxPageControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Pages in page order, then the other children.
    for (TcxTabSheet* sheet : FPages)
        proc(sheet);
    // Filters out the pages already reported above, which would otherwise be written twice.
    // Reporting them in page order matters because ReadState takes the order from the stream.
    TGetChildProc others = [&](TComponent* child) {
        if (dynamic_cast<TcxTabSheet*>(child) == nullptr)
            proc(child);
    };
    TcxCustomTabControl::GetChildren(others, root);
}

bool TcxPageControl::CanFocusOnClick()
{
    if (!TcxCustomTabControl::CanFocusOnClick())
        return false;
    // A press beside the tabs, held as -1, may take the focus; a press on a tab may do so if it is
    // the active page's tab when this is asked. The comparison uses visible indexes, which skip
    // hidden tabs and so differ from page indexes.
    return FMouseDownTab == -1 || (FActivePage != nullptr && FActivePage->FTab != nullptr &&
                                   FActivePage->FTab->GetVisibleIndex() == FMouseDownTab);
}

void TcxPageControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // Held just for the inherited handling, so that CanFocusOnClick knows which tab is pressed; it
    // goes back to -1 right after.
    FMouseDownTab = GetTabAtPoint(x, y);
    TcxCustomTabControl::MouseDown(button, shift, x, y);
    // The tab of a docked client is its handle: pressed, it drags the client out; a double click
    // floats it.
    TControl* client = button == mbLeft ? DockClientOfTab(FMouseDownTab) : nullptr;
    FMouseDownTab = -1;
    if (client == nullptr)
        return;
    // Docking to null makes the client float. BeginDrag with false waits until the mouse has moved
    // some way, so a plain click on the tab still just selects it.
    if (shift.Contains(ssDouble))
        client->ManualDock(nullptr);
    else
        client->BeginDrag(false);
}

TControl* TcxPageControl::DockClientOfTab(int visibleIndex) const
{
    if (visibleIndex < 0)
        return nullptr;
    // A page counts as holding a docked client when it has exactly one control and that control
    // names this page control as its dock site. A designed page with a single button on it does
    // not qualify.
    for (TcxTabSheet* sheet : FPages)
        if (sheet->FTab != nullptr && sheet->FTab->GetVisibleIndex() == visibleIndex &&
            sheet->ControlCount() == 1 && sheet->Controls(0)->GetHostDockSite() == this)
            return sheet->Controls(0);
    return nullptr;
}

bool TcxPageControl::PaintThemedPane(HDC dc, TPoint origin)
{
    // Returns false without drawing when the painter is not native or no theme is active, so that
    // the caller can paint in another way.
    TcxPCCustomPainter* painter = GetPainter();
    HTHEME theme = painter != nullptr && painter->IsNativePainter() ? GetThemeHandle(totTab) : nullptr;
    if (theme == nullptr)
        return false;
    // The frame is in page control coordinates and the DC starts at origin, so it is shifted back
    // by that much: a frame at 4 grows to 2, and with an origin of 6 it starts at -4. The DC then
    // shows the matching piece of one large pane.
    TRect pane = InflateRectBy(GetPageFrameRect(), 2, 2);
    OffsetRect(pane, -origin.X, -origin.Y);
    constexpr int kPanePart = 9;
    DrawThemeBackground(theme, dc, kPanePart, 0, pane);
    return true;
}

void TcxPageControl::AlignControls(TControl* control, TRect& rect)
{
    TcxCustomTabControl::AlignControls(control, rect);
    // A themed border is not repainted by the move itself.
    TcxTabSheet* page = FActivePage;
    if (page != nullptr && page->HandleAllocated() && page->GetBorderWidth() > 0 && GetPainter() != nullptr &&
        GetPainter()->IsNativePainter()) {
        HRGN region = CreateRectRgn(page->GetLeft(), page->GetTop(), page->GetLeft() + page->GetWidth(),
                                    page->GetTop() + page->GetHeight());
        SendMessage(page->GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
        // SendMessage returns after the page has handled the message, so the region can be freed
        // here.
        DeleteObject(region);
    }
}

void TcxPageControl::PaintSheetBackground(TcxTabSheet* sheet, HDC dc)
{
    TcxPCCustomPainter* painter = GetPainter();
    if (painter == nullptr)
        return;
    // The page control's canvas is lent to the page's DC, as the painter draws on that canvas in
    // page control coordinates. The window origin is moved by the page's position: for a
    // borderless page at (4, 24), what is drawn at (4, 24) lands on the page's (0, 0). Handle,
    // origin and lock are restored on an exception too, or later drawing would go to a foreign DC.
    TCanvas* canvas = GetCanvas();
    canvas->Lock();
    HDC saved = canvas->GetHandle();
    TPoint origin;
    GetWindowOrgEx(dc, &origin);
    SetWindowOrgEx(dc, origin.X + sheet->GetLeft(), origin.Y + sheet->GetTop(), nullptr);
    canvas->SetHandle(dc);
    try {
        painter->FillPageClientArea();
    } catch (...) {
        canvas->SetHandle(saved);
        SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
        canvas->Unlock();
        throw;
    }
    canvas->SetHandle(saved);
    SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
    canvas->Unlock();
}

void TcxPageControl::WndProc(TMessage& message)
{
    if (message.Msg == CM_CONTROLCHANGE && message.LParam != 0) {
        TcxCustomTabControl::WndProc(message);
        // A nonzero LParam means that a control is being inserted. The inherited handling has
        // finished by then, so the control can be given another parent.
        ControlInserted(true, reinterpret_cast<TControl*>(message.WParam));
        return;
    }
    TcxCustomTabControl::WndProc(message);
}

// --- Docking -------------------------------------------------------------------------------------

void TcxPageControl::ControlInserted(bool inserting, TControl* control)
{
    // A control dropped on the page control at design time goes to the page control's parent.
    if (!inserting || !IsDesigning() || dynamic_cast<TcxTabSheet*>(control) != nullptr || GetParent() == nullptr)
        return;
    // Taken before the parent changes and then shifted by the page control's own position, so the
    // control stays where it was dropped: at (10, 30) in a page control at (100, 50) it ends up at
    // (110, 80).
    const TRect bounds = control->GetBoundsRect();
    control->SetParent(GetParent());
    control->SetBounds(bounds.Left + GetLeft(), bounds.Top + GetTop(), bounds.Width(), bounds.Height());
}

bool TcxPageControl::CanDockClient(TControl* client) const
{
    // A control that already sits alone on one of the pages cannot be docked here a second time.
    for (TcxTabSheet* sheet : FPages)
        if (sheet->ControlCount() == 1 && sheet->Controls(0) == client)
            return false;
    return true;
}

TRect TcxPageControl::DockOverRect()
{
    TRect r;
    // In screen coordinates: the docking outline covers the whole page control, because the client
    // becomes a page and not a part of one.
    GetWindowRect(GetHandle(), &r);
    return r;
}

void TcxPageControl::CreateDockSheet(TDragDockObject* dragDockObject)
{
    TControl* control = dragDockObject->GetControl();
    for (TcxTabSheet* sheet : FPages)
        if (sheet->ControlCount() == 1 && sheet->Controls(0) == control) {
            // A client that already has its page gets no second one; the page just moves to the
            // end.
            sheet->SetPageIndex(PageCount() - 1);
            return;
        }
    FNewDockSheet = new TcxTabSheet(this);
    try {
        if (auto* form = dynamic_cast<TCustomForm*>(control))
            FNewDockSheet->SetCaption(form->GetCaption());
        FNewDockSheet->SetPageControl(this);
        control->SetParent(FNewDockSheet);
    } catch (...) {
        // Deleting the half-built page also takes it off the strip again, as its destructor calls
        // RemovePage.
        delete FNewDockSheet;
        FNewDockSheet = nullptr;
        throw;
    }
    TcxTabSheet* sheet = FNewDockSheet;
    FNewDockSheet = nullptr;
    // A hidden client gets a page with a hidden tab that is not activated.
    // DockClientVisibilityChanged shows the tab when the client appears.
    sheet->SetTabVisible(control->GetVisible());
    if (control->GetVisible())
        SetActivePage(sheet);
    // The client fills its page from here on; PrepareUndock sets the alignment back to none.
    control->SetAlign(alClient);
}

void TcxPageControl::GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock)
{
    if (!CanDockClient(client)) {
        canDock = false;
        return;
    }
    TcxCustomTabControl::GetSiteInfo(client, influenceRect, mousePos, canDock);
}

void TcxPageControl::DockOver(TDragDockObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    source->SetDockRect(DockOverRect());
    TcxCustomTabControl::DockOver(source, x, y, state, accept);
}

void TcxPageControl::DockDrop(TDragDockObject* source, Integer x, Integer y)
{
    // The page is in place before OnDockDrop runs, so the handler finds the client already docked.
    CreateDockSheet(source);
    if (OnDockDrop)
        OnDockDrop(this, source, x, y);
}

bool TcxPageControl::PrepareUndock(TWinControl*, TControl* client)
{
    for (TcxTabSheet* sheet : FPages)
        if (sheet->ContainsControl(client)) {
            // Noted now because ClientLeft comes when the client is no longer on the page and
            // could not be used to find it.
            FUndockingSheet = sheet;
            break;
        }
    client->SetAlign(alNone);
    return true;
}

bool TcxPageControl::UnDock(TWinControl* newTarget, TControl* client)
{
    // A handler that refuses leaves the client and its page as they were, since PrepareUndock is
    // then not called.
    bool allow = true;
    if (OnUnDock)
        OnUnDock(this, client, newTarget, allow);
    return allow && PrepareUndock(newTarget, client);
}

void TcxPageControl::ClientLeft(TControl*)
{
    // Without a page noted by PrepareUndock there is nothing to free. The note is cleared before
    // the page is deleted, so that it does not point at a page being destroyed.
    if (IsDestroying() || FUndockingSheet == nullptr)
        return;
    SelectNextPage(true, true);
    TcxTabSheet* sheet = FUndockingSheet;
    FUndockingSheet = nullptr;
    delete sheet;
}

void TcxPageControl::DockClientCaptionChanged(TControl* client, const AnsiString& caption)
{
    for (TcxTabSheet* sheet : FPages)
        if (sheet->ContainsControl(client)) {
            // A tab shows one line, so the caption is cut at the first line break:
            // "Report\r\nDraft" becomes "Report".
            const std::size_t end = caption.find_first_of("\r\n");
            sheet->SetCaption(end == AnsiString::npos ? caption : caption.substr(0, end));
        }
}

void TcxPageControl::DockClientVisibilityChanged(TControl* client, bool visible)
{
    // The tab follows the client: hiding a docked form hides its tab and showing it brings the tab
    // back, while the page itself stays in the list.
    for (TcxTabSheet* sheet : FPages)
        if (sheet->ContainsControl(client))
            sheet->SetTabVisible(visible);
}

// Both classes have to be registered before a form that contains them is read, as the reader
// creates components by class name.
void RegisterPageControlClasses() { RegisterClasses({ClassOf<TcxPageControl>(), ClassOf<TcxTabSheet>()}); }

void UnregisterPageControlClasses() { UnRegisterClasses({ClassOf<TcxPageControl>(), ClassOf<TcxTabSheet>()}); }
