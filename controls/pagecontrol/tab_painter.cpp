/*
 * Supplies the shared half of a tab control's painter: it reads the control's state, answers
 * questions about colours, margins and clips, and fixes the order of a repaint, while descendants
 * supply the operations that raise an abstract error here. Paint opens a TabRectsKept and calls
 * PaintContent, which draws navigator buttons, tabs and then the frame and page background. While
 * that object lives, TabRectOf, ShownRectOf, TabColorOf and VisibleTab answer from one entry per
 * visible tab. The content rectangles in FContentRects are shared state: the drawing hook and the
 * clip exclusion use whatever was worked out last. Clips are saved and restored as a stack, so
 * each save needs its own restore.
 */
#include "controls/pagecontrol/tab_painter.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/region.h"
#include "controls/foundation/visual_styles.h"
#include "controls/pagecontrol/pc_image_list.h"
#include "controls/pagecontrol/tab_control.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/system_info.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{

// Being noreturn lets the value-returning stubs below end in this call without a return statement.
[[noreturn]] void AbstractCall() { throw EAbstractError(SAbstractError); }

constexpr int kTabThemePartItem = 1;
constexpr int kThemeTextColorProperty = 3803;

}  // namespace

bool SystemHasHotLightColor()
{
    // NT from 5.0, and 98 (4.10) and Me (4.90) on the other line.
    if (Win32Platform() == VER_PLATFORM_WIN32_NT)
        return Win32MajorVersion() >= 5;
    // The minor version counts only at major 4: 4.0 gives false, 4.10 gives true, and a major of 5
    // passes whatever its minor.
    return Win32MajorVersion() > 4 || (Win32MajorVersion() == 4 && Win32MinorVersion() >= 10);
}

// The result has no control behind it, so ask it only for answers that do not read FParentControl.
TcxPCCustomPainter* PainterClassInfo(TcxPCPainterClass painterClass)
{
    return ClassInstanceAs<TcxPCCustomPainter>(painterClass);
}

// --- TcxPCPainterParentInfo --------------------------------------------------------------------

TControl* TcxPCPainterParentInfo::ActivePage() const { return FControl->GetActivePage(); }
TcxCanvas* TcxPCPainterParentInfo::Canvas() const { return FControl->GetCxCanvas(); }
TFont* TcxPCPainterParentInfo::Font() const { return FControl->GetFont(); }
TColor TcxPCPainterParentInfo::Color() const { return FControl->GetColor(); }
TRect TcxPCPainterParentInfo::FarTabArea() const { return FControl->GetFarTabArea(); }
TRect TcxPCPainterParentInfo::NearTabArea() const { return FControl->GetNearTabArea(); }
int TcxPCPainterParentInfo::Width() const { return FControl->GetWidth(); }
int TcxPCPainterParentInfo::Height() const { return FControl->GetHeight(); }
bool TcxPCPainterParentInfo::HideTabs() const { return FControl->GetHideTabs(); }
int TcxPCPainterParentInfo::ImageBorder() const { return FControl->GetImageBorder(); }
int TcxPCPainterParentInfo::MainVisibleIndex() const { return FControl->GetMainVisibleIndex(); }
bool TcxPCPainterParentInfo::MultiLine() const { return FControl->GetMultiLine(); }
TcxPCNavigatorButtons TcxPCPainterParentInfo::ShownButtons() const { return FControl->GetShownButtons(); }
TcxPCNavigatorButtonState TcxPCPainterParentInfo::ButtonState(TcxPCNavigatorButton button) const
{
    return FControl->GetButtonState(button);
}
TcxPCNavigatorPosition TcxPCPainterParentInfo::NavigatorPosition() const { return FControl->GetNavigatorPosition(); }
TcxPCOptions TcxPCPainterParentInfo::Options() const { return FControl->GetOptions(); }
// GetPage takes a list index, so the visible index is first turned into its tab and then into that
// tab's list index. The result can be null, which the callers here test for.
TControl* TcxPCPainterParentInfo::PageOfTab(int visibleIndex) const
{
    return FControl->GetPage(VisibleTab(visibleIndex)->GetListIndex());
}
TColor TcxPCPainterParentInfo::PageColor(int visibleIndex) const
{
    TControl* page = PageOfTab(visibleIndex);
    return page != nullptr ? page->GetColor() : FControl->GetColor();
}
bool TcxPCPainterParentInfo::RaggedRight() const { return FControl->GetRaggedRight(); }
// Decides a tab's colour in order: its own colour, then its page's if allowed, else clDefault. A
// tab without a page returns its own colour even when that is clDefault, so callers must be ready
// for clDefault.
TColor TcxPCPainterParentInfo::TabColor(int visibleIndex) const
{
    TcxTab* tab = VisibleTab(visibleIndex);
    TControl* page = PageOfTab(visibleIndex);
    if (tab->GetColor() != clDefault || page == nullptr)
        return tab->GetColor();
    // Either the control's option or the painter's own preference is enough to let the page's
    // colour through.
    if (!FControl->GetOptions().Contains(pcoUsePageColorForTab) && !FControl->GetPainter()->UsePageColorForTab())
        return clDefault;
    // A page that takes its parent's colour has none of its own to lend to the tab.
    return page->GetParentColor() ? clDefault : page->GetColor();
}
TcxTabSlants* TcxPCPainterParentInfo::TabSlants() const { return FControl->GetTabSlants(); }
bool TcxPCPainterParentInfo::Rotate() const { return FControl->GetRotate(); }
int TcxPCPainterParentInfo::RowCount() const { return FControl->GetRowCount(); }
bool TcxPCPainterParentInfo::ScrollOpposite() const { return FControl->GetScrollOpposite(); }
bool TcxPCPainterParentInfo::ShowFrame() const { return FControl->GetShowFrame(); }
int TcxPCPainterParentInfo::TabHeight() const { return FControl->GetTabHeight(); }
int TcxPCPainterParentInfo::TabWidth() const { return FControl->GetTabWidth(); }
TcxTabPosition TcxPCPainterParentInfo::TabPosition() const { return FControl->GetTabPosition(); }
int TcxPCPainterParentInfo::NearRowCount() const { return FControl->GetNearRowCount(); }
TcxTab* TcxPCPainterParentInfo::VisibleTab(int visibleIndex) const
{
    return FControl->GetTabs()->GetVisibleTab(visibleIndex);
}
// Near rows are the normal side for top and left tabs, far rows for the other positions. With 3
// rows of which 2 are near, tpTop has one opposite row and gives true; a bottom control gives
// false only when its near count is 0.
bool TcxPCPainterParentInfo::HasOppositeRows() const
{
    const TcxTabPosition position = FControl->GetTabPosition();
    if (position == tpTop || position == tpLeft)
        return FControl->GetNearRowCount() != FControl->GetRowCount();
    return FControl->GetNearRowCount() != 0;
}

// --- TcxPCCustomPainter ------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCCustomPainter>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCCustomPainter)

TcxPCCustomPainter::TcxPCCustomPainter(TcxCustomTabControl* control)
    : FParentInfo(std::make_unique<TcxPCPainterParentInfo>(control)), FParentControl(control)
{
}

TcxPCCustomPainter::~TcxPCCustomPainter() = default;

TcxCanvas* TcxPCCustomPainter::Canvas() const { return FParentControl->GetCxCanvas(); }

TcxTab* TcxPCCustomPainter::VisibleTab(int visibleIndex) const
{
    // An index outside the kept entries, or a call outside a repaint, goes to the control's tab
    // list directly. Inside one, the pointer is looked up once and reused, so the set of visible
    // tabs must not change meanwhile.
    if (FKeepingTabRects && visibleIndex >= 0 && std::size_t(visibleIndex) < FKeptTabRects.size()) {
        TcxTab*& kept = FKeptTabRects[std::size_t(visibleIndex)].Object;
        if (kept == nullptr)
            kept = FParentControl->GetTabs()->GetVisibleTab(visibleIndex);
        return kept;
    }
    return FParentControl->GetTabs()->GetVisibleTab(visibleIndex);
}

TcxPCCustomPainter::TabRectsKept::TabRectsKept(TcxPCCustomPainter* painter)
{
    // Returning before FPainter is set makes the destructor do nothing, so an inner object neither
    // clears the outer one's entries nor resizes the vector under references into it.
    if (painter->FKeepingTabRects || painter->IsOwnerDrawEnabled() || painter->FParentControl->OnDrawTabEx.IsAssigned())
        return;
    FPainter = painter;
    painter->FKeptTabRects.assign(std::size_t(painter->FParentControl->GetTabs()->VisibleCount()), {});
    TCanvas* canvas = painter->Canvas()->GetCanvas();
    // The DC is taken only if the canvas already has one, so that keeping it does not itself ask
    // for a handle.
    painter->FKeptDC = canvas->HandleAllocated() ? canvas->GetHandle() : nullptr;
    // Raised last, so if sizing the vector throws, the painter is not left believing that entries
    // are kept.
    painter->FKeepingTabRects = true;
}

TcxPCCustomPainter::TabRectsKept::~TabRectsKept()
{
    if (FPainter == nullptr)
        return;
    FPainter->FKeepingTabRects = false;
    FPainter->FKeptTabRects.clear();
    FPainter->FKeptDC = nullptr;
}

// Returns the entry's field chosen by the member pointer, running compute only when that field is
// still empty. A bad index, or no repaint in progress, computes afresh and stores nothing.
template <typename T, typename Compute>
T TcxPCCustomPainter::KeptOf(int visibleIndex, std::optional<T> KeptTabRects::*value, Compute compute)
{
    if (!FKeepingTabRects || visibleIndex < 0 || std::size_t(visibleIndex) >= FKeptTabRects.size())
        return compute();
    // This reference stays valid across compute, which may ask for other kept values, because the
    // vector keeps its size for as long as anything is kept.
    std::optional<T>& kept = FKeptTabRects[std::size_t(visibleIndex)].*value;
    if (!kept)
        kept = compute();
    return *kept;
}

TRect TcxPCCustomPainter::TabRectOf(int visibleIndex)
{
    return KeptOf(visibleIndex, &KeptTabRects::Tab,
                  [&] { return VisibleTab(visibleIndex)->TabRect(); });
}

TRect TcxPCCustomPainter::ShownRectOf(int visibleIndex)
{
    return KeptOf(visibleIndex, &KeptTabRects::Shown,
                  [&] { return VisibleTab(visibleIndex)->ShownRect(); });
}

TColor TcxPCCustomPainter::TabColorOf(int visibleIndex)
{
    return KeptOf(visibleIndex, &KeptTabRects::Color,
                  [&] { return GetTabColor(visibleIndex); });
}

// From here on, a stub that raises the abstract error must be overridden by a style before
// anything calls it. GetTabCorrection is the exception: its default is no correction.
int TcxPCCustomPainter::CalculateTabNormalWidth(TcxTab*) { AbstractCall(); }
void TcxPCCustomPainter::GetTabCorrection(int, TabRectAdjust& adjust) { adjust = {}; }
void TcxPCCustomPainter::GetTabImageMargins(int, TabMargins&) { AbstractCall(); }
void TcxPCCustomPainter::GetTabImageOnlyOffsets(int, DistancePair&) { AbstractCall(); }
void TcxPCCustomPainter::GetTabTextMargins(int, TabMargins&) { AbstractCall(); }
void TcxPCCustomPainter::GetGoDialogPosition(TSize, TPoint&) { AbstractCall(); }
int TcxPCCustomPainter::GetImageTextDistance(int) { AbstractCall(); }
int TcxPCCustomPainter::GetMinTabNormalWidth(int) { AbstractCall(); }
void TcxPCCustomPainter::GetReservedDistances(DistancePair&) { AbstractCall(); }
TColor TcxPCCustomPainter::GetTabColor(int) { AbstractCall(); }
void TcxPCCustomPainter::GetTabContentOffsets(int, DistancePair&) { AbstractCall(); }
void TcxPCCustomPainter::CalculateTabsRegion(TcxPCNavigatorButtons, TcxPCNavigatorLayout&) { AbstractCall(); }
void TcxPCCustomPainter::GetTabContentOffsetsNarrow(int, DistancePair&) { AbstractCall(); }
void TcxPCCustomPainter::StoreTabContentRects(int, const TRect&, const TRect&) { AbstractCall(); }
bool TcxPCCustomPainter::GetNavigatorButtonAt(int, int, TcxPCNavigatorButton&) { AbstractCall(); }
bool TcxPCCustomPainter::IsTabPressed(int) { AbstractCall(); }
void TcxPCCustomPainter::PaintNavigatorButtons() { AbstractCall(); }
void TcxPCCustomPainter::DrawFrameBorder() { AbstractCall(); }
void TcxPCCustomPainter::PaintTabs() { AbstractCall(); }
int TcxPCCustomPainter::CalculateTabNormalHeight() { AbstractCall(); }
void TcxPCCustomPainter::GetGoDialogButtonBounds(TRect&) { AbstractCall(); }

void TcxPCCustomPainter::FillPageClientArea()
{
    Canvas()->FillRectColor(GetDisplayRect(), GetPageClientAreaColor());
}

// Falls back from the active page to the main tab's page and then to the control's colour. The -1
// test must come before PageOfTab, which dereferences the tab it finds.
TColor TcxPCCustomPainter::GetPageClientAreaColor()
{
    TControl* page = FParentControl->GetActivePage();
    if (page == nullptr && FParentControl->GetMainVisibleIndex() != -1)
        page = FParentInfo->PageOfTab(FParentControl->GetMainVisibleIndex());
    return page != nullptr ? page->GetColor() : FParentControl->GetColor();
}

void TcxPCCustomPainter::GetFrameMargins(TabMargins& margins) { margins = FParentControl->CanonicalTabAreaMargins(); }

// Adds the frame's width to every side, on top of the frame margins: a left margin of 2 with a
// frame 3 wide gives 5. A hidden frame adds nothing.
void TcxPCCustomPainter::GetPageClientMargins(TabMargins& margins)
{
    GetFrameMargins(margins);
    if (IsFrameVisible()) {
        const int width = GetFrameWidth();
        margins.Left += width;
        margins.Top += width;
        margins.Right += width;
        margins.Bottom += width;
    }
}

// The hook receives FContentRects as they stand, so they must have been worked out for this same
// tab beforehand.
void TcxPCCustomPainter::DoDrawTabEx(int visibleIndex)
{
    FParentControl->DrawTabHook(Canvas(), VisibleTab(visibleIndex), FContentRects);
}

TColor TcxPCCustomPainter::GetTabDefinedColor(int visibleIndex) { return FParentInfo->TabColor(visibleIndex); }

// A style that returns a shaped region here must also make GetTabClipRect return false.
// RectangularTabClip asks that one first and, on true, never looks at the region.
std::unique_ptr<TcxRegion> TcxPCCustomPainter::GetTabClipRegion(int visibleIndex)
{
    return std::make_unique<TcxRegion>(ShownRectOf(visibleIndex));
}

bool TcxPCCustomPainter::GetTabClipRect(int visibleIndex, TRect& r)
{
    r = ShownRectOf(visibleIndex);
    return true;
}

// Highlighting is tested before hot tracking, so a highlighted tab keeps its colour under the
// mouse. A native painter asks the theme for the highlighted colour and uses the control's font
// colour if there is no theme or the query fails.
TColor TcxPCCustomPainter::GetTabTextColor(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (tab->GetHighlighted()) {
        if (!IsNativePainter())
            return clHighlightText;
        COLORREF color;
        HTHEME theme = GetThemeHandle(totTab);
        if (theme != nullptr &&
            GetThemeColor(theme, kTabThemePartItem, GetThemeTabState(visibleIndex), kThemeTextColorProperty, color) == S_OK)
            return TColor(color);
        return FParentControl->GetFont()->GetColor();
    }
    if (tab->IsHot())
        return GetHotTrackColor();
    return clBtnText;
}

// The fallback is pure blue, since a TColor holds blue in its high byte and red in its low one.
TColor TcxPCCustomPainter::GetHotTrackColor() { return SystemHasHotLightColor() ? clHotLight : TColor(0xFF0000); }

// The main tab is tested first, so it stays in state 3 even while hot; other tabs give 2 when hot
// and 1 otherwise.
int TcxPCCustomPainter::GetThemeTabState(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    if (tab->IsMainTab())
        return 3;
    return tab->IsHot() ? 2 : 1;
}

// The frame comes last because PaintFrame ends by cutting the page frame rectangle out of the
// clip, which would stop later drawing there. It runs even when the tabs are hidden.
void TcxPCCustomPainter::PaintContent()
{
    if (!FParentControl->GetHideTabs()) {
        PaintNavigatorButtons();
        PaintTabs();
    }
    PaintFrame();
}

void TcxPCCustomPainter::InvalidateTab(int visibleIndex) { InvalidateRect(VisibleTab(visibleIndex)->ShownRect()); }

bool TcxPCCustomPainter::IsFrameVisible() { return FParentControl->GetShowFrame(); }

void TcxPCCustomPainter::PaintFrame()
{
    if (IsFrameVisible())
        DrawFrameBorder();
    FillPageClientArea();
    // Whatever is painted on this canvas afterwards leaves the page and its frame untouched until
    // the clip is reset.
    Canvas()->ExcludeRectFromClip(GetPageFrameRect());
}

// --- Routines for descendants ------------------------------------------------------------------

void TcxPCCustomPainter::SaveClipRegion()
{
    // The DC keeps the clip itself (none included), with no region handle copied out and back.
    HDC dc = Canvas()->GetHandle();
    SaveClip(dc);
    // The DC itself is remembered so that the restore goes to the one whose clip was saved,
    // whatever handle the canvas has by then.
    FSavedClipDCs.push_back(dc);
}

// Undoes the latest save still open; with none open it does nothing.
void TcxPCCustomPainter::RestoreClipRegion()
{
    if (FSavedClipDCs.empty())
        return;
    RestoreClip(FSavedClipDCs.back());
    FSavedClipDCs.pop_back();
}

// True means the old clip was saved and the caller must call RestoreClipRegion; false means
// nothing was saved or changed, and there is nothing to draw. With intersect the clip can only
// shrink, while without it r replaces the clip and may reach outside the old one.
bool TcxPCCustomPainter::SetClipRect(const TRect& r, bool intersect)
{
    if (IsRectEmpty(r))
        return false;
    if (intersect && !RectVisible(Canvas()->GetHandle(), &r))
        return false;
    SaveClipRegion();
    if (intersect)
        Canvas()->ClipToRect(r);
    else
        Canvas()->SetClipRegion(TcxRegion(r), roSet);
    return true;
}

// On false, box may still have been filled with the bounds of a shaped region, so use it only on
// true. An empty region also gives false, as GetRgnBox then reports NULLREGION.
bool TcxPCCustomPainter::RectangularTabClip(int visibleIndex, TRect& box)
{
    if (GetTabClipRect(visibleIndex, box))
        return true;
    const std::unique_ptr<TcxRegion> tab = GetTabClipRegion(visibleIndex);
    return GetRgnBox(tab->GetHandle(), &box) == SIMPLEREGION;
}

// Protects the image and caption already drawn from the background fill that follows, by taking
// them out of the clip. Native painters skip this and keep their content in the clip.
void TcxPCCustomPainter::ExcludeTabContentFromClip(int visibleIndex)
{
    if (IsNativePainter())
        return;
    // A caption left to be drawn over its row's fill keeps its place in the clip for that fill.
    const TRect text = FCaptionLeftToBackground && FContentRects.VisibleIndex == visibleIndex ? TRect{} : FContentRects.TextRect;
    TRect box;
    if (RectangularTabClip(visibleIndex, box)) {
        // A rectangular tab, the usual case, takes its content rectangles out one by one: the
        // same clip as the region arithmetic below, without copying the clip twice per tab.
        for (const TRect& r : {FContentRects.ImageRect, text}) {
            // Each piece is trimmed to the tab's clip first: text from 10 to 100 in a box ending
            // at 80 is cut only from 10 to 80. An empty rectangle intersects nothing and is
            // skipped.
            TRect part;
            if (IntersectRect(part, r, box))
                CutTabContentFromClip(part);
        }
        return;
    }
    // For a shaped tab, image and text are joined, limited to the tab's region and then
    // subtracted, so a part of the content outside the shape stays paintable.
    TcxRegion content(FContentRects.ImageRect);
    content.Combine(TcxRegion(text), roAdd);
    content.Combine(*GetTabClipRegion(visibleIndex), roIntersect);
    Canvas()->SetClipRegion(content, roSubtract);
}

void TcxPCCustomPainter::CutTabContentFromClip(const TRect& r) { Canvas()->ExcludeRectFromClip(r); }

// True means the handler has taken over the drawing by clearing defaultDraw. With no handler the
// flag stays true and the result is false.
bool TcxPCCustomPainter::DrawTabByEvent(int visibleIndex)
{
    bool defaultDraw = true;
    if (FParentControl->OnDrawTab)
        FParentControl->OnDrawTab(FParentControl, VisibleTab(visibleIndex), defaultDraw);
    return !defaultDraw;
}

bool TcxPCCustomPainter::IsOwnerDrawEnabled()
{
    return FParentControl->GetOwnerDraw() && FParentControl->OnDrawTab.IsAssigned();
}

bool TcxPCCustomPainter::HasImages() { return FParentControl->GetImageList()->GetImageSize().cx > 0; }

// A negative image index marks a tab without an image, and a list whose images have no width
// counts as no images at all.
bool TcxPCCustomPainter::TabHasImage(int visibleIndex)
{
    return HasImages() && VisibleTab(visibleIndex)->GetImageIndex() >= 0;
}

TSize TcxPCCustomPainter::GetImageSize() { return FParentControl->GetImageList()->GetImageSize(); }

TSize TcxPCCustomPainter::GetRotatedImageSize() { return FParentControl->GetImageList()->GetRotatedImageSize(); }

// One sample with a tall letter and a descender is measured for every visible tab, so the result
// varies with the tabs' fonts and not with their captions. With no visible tabs it is 0.
int TcxPCCustomPainter::GetMaxCaptionHeight()
{
    int height = 0;
    TcxTabs* tabs = FParentControl->GetTabs();
    for (int i = 0; i < tabs->VisibleCount(); ++i)
        height = std::max(height, FParentControl->GetTextSize(tabs->GetVisibleTab(i), "Zg").cy);
    return height;
}

TBitmap* TcxPCCustomPainter::GetRotatedCaptionCache(int visibleIndex)
{
    return VisibleTab(visibleIndex)->GetRotatedCaptionCache();
}

void TcxPCCustomPainter::InvalidateRect(const TRect& r)
{
    // A control without a window has nothing to invalidate, and GetHandle is not called for it.
    if (FParentControl->HandleAllocated())
        InvalidateWindowRect(FParentControl->GetHandle(), r, false);
}

void TcxPCCustomPainter::InvalidateTabArea(int visibleIndex)
{
    TcxTab* tab = VisibleTab(visibleIndex);
    // Rows are counted from the near side: with 2 near rows, rows 0 and 1 lie in the near area and
    // row 2 in the far one.
    InvalidateRect(tab->DisplayRow < FParentControl->GetNearRowCount() ? FParentControl->GetNearTabArea()
                                                                        : FParentControl->GetFarTabArea());
}

void TcxPCCustomPainter::PrepareTabFont(TcxTab* tab, TcxCanvas* canvas) { FParentControl->PrepareTabFont(tab, canvas); }

// Draws on the control's canvas when none is given, and leaves that canvas's pen in the new
// colour.
void TcxPCCustomPainter::DrawPolyline(const TPoint* points, int count, TcxCanvas* canvas, TColor color)
{
    if (count <= 0)
        return;
    if (canvas == nullptr)
        canvas = Canvas();
    canvas->GetPen()->SetColor(color);
    canvas->Polyline(std::span<const TPoint>(points, count));
    // GDI's Polyline leaves out its final point: from (0,0) to (5,0) it paints x 0 to 4, and this
    // adds x 5. The count test above keeps the index in range.
    canvas->SetPixel(points[count - 1].X, points[count - 1].Y, color);
}

void TcxPCCustomPainter::DrawTransformedPolyline(const TRect& r, const TPoint* points, int count, TColor color,
                                                 int transform)
{
    // The points are copied, so the caller can reuse one array of points for several transforms.
    std::vector<TPoint> transformed(points, points + count);
    for (TPoint& p : transformed)
        p = TransformPoint(r, p, transform);
    DrawPolyline(transformed.data(), count, nullptr, color);
}

// Maps a point of a shape drawn as a horizontal tab, standing on r.Bottom and starting at r.Left,
// to another side. For r from (0,0) to (20,100), the point (0,99) becomes (19,99) in case 2 and
// stays (0,99) in case 3, so the shape's base lands on the right or left edge. Case 1 flips top
// and bottom. The -1 is there because Right and Bottom lie one past the last pixel.
TPoint TcxPCCustomPainter::TransformPoint(const TRect& r, TPoint p, int transform)
{
    switch (transform) {
    case 1: return {p.X, r.Top + r.Bottom - p.Y - 1};
    case 2: return {p.Y + r.Right - r.Bottom, r.Bottom + r.Left - p.X - 1};
    case 3: return {r.Left + r.Bottom - 1 - p.Y, r.Left + r.Bottom - 1 - p.X};
    default: return p;
    }
}

TRect TcxPCCustomPainter::GetDisplayRect() { return FParentControl->GetDisplayRect(); }

TRect TcxPCCustomPainter::GetPageFrameRect() { return FParentControl->GetPageFrameRect(); }
