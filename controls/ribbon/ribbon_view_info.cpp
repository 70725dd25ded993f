/*
 * Works out where the ribbon's parts lie and which part a point hits. TdxRibbonViewInfo::Calculate
 * stores the rectangles in a fixed order: application button, quick-access toolbar, caption text,
 * groups area, MDI buttons, help button and last the tab row, as later steps read what earlier
 * ones stored. The tab row measures its headers, then picks one of three layouts by the room it
 * has. Predicates such as AreTabsShown are evaluated afresh on each call and guard both the layout
 * and HitTest. When the form crosses the size limit, the hidden flag flips and the calculation
 * starts again.
 */
#include "controls/ribbon/ribbon_view_info.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_client.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_groups_site.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/forms/custom_form.h"
#include "platform/gdi/region.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cstdlib>

using namespace RibbonMetrics;

namespace
{
// True for an inverted rectangle too, not just for one of zero size.
bool IsEmptyRect(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The left and top edges belong to the rectangle, the right and bottom edges do not. Where two
// headers meet at x = 100, that pixel goes to the one that starts there. An empty rectangle
// contains no point, so a part whose bounds were cleared cannot be hit.
bool Contains(const TRect& r, int x, int y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
} // namespace

// --- One tab header --------------------------------------------------------------------------------

TdxRibbonTabViewInfo::TdxRibbonTabViewInfo(TdxRibbonTab* tab) : FTab(tab)
{
    // Copes with a null tab or a tab without a ribbon by giving the painter a null skin. The skin
    // is read once, here; a changed skin arrives when TdxRibbonViewInfo::Calculate builds new
    // headers.
    TdxCustomRibbon* ribbon = tab != nullptr ? tab->GetRibbon() : nullptr;
    FPainter = std::make_unique<TdxRibbonTabPainter>(ribbon != nullptr ? ribbon->GetSkin() : nullptr);
}

// Defined here because the header only forward-declares TdxRibbonTabPainter, and deleting it
// through the unique_ptr needs the complete type.
TdxRibbonTabViewInfo::~TdxRibbonTabViewInfo() = default;

void TdxRibbonTabViewInfo::SetMeasuredWidths(int textWidth, int firstThreeWidth)
{
    FTextWidth = textWidth;
    // A caption 40 pixels wide whose first three characters take 18 gets an optimal width of 67
    // and a minimum of 28. If the three characters took 12, the sum would be 22 and the floor of
    // 27 would apply.
    FOptimalWidth = textWidth + TabOptimalExtra;
    FMinWidth = std::max(firstThreeWidth + TabMinimumExtra, TabMinimumWidth);
}

void TdxRibbonTabViewInfo::CalculateWidths(TcxCanvas* canvas)
{
    // From here on the tab and its ribbon must exist; only the constructor accepts null.
    const AnsiString& caption = FTab->GetCaption();
    // The font has to be selected before the two measurements below, which use the canvas's
    // current font.
    canvas->SetFont(FTab->GetRibbon()->GetFonts()->GetTabHeaderFont(false));
    // A caption of three characters or fewer passes the same width twice.
    SetMeasuredWidths(canvas->GetTextWidth(caption), canvas->GetTextWidth(caption.substr(0, 3)));
}

TRect TdxRibbonTabViewInfo::GetTextBoundsFor(const TRect& bounds) const
{
    // A header 67 wide and 24 high at the origin gets the text rectangle 5, 4, 62, 20.
    return Rect(bounds.Left + TabTextIndentX, bounds.Top + TabTextIndentY, bounds.Right - TabTextIndentX,
                bounds.Bottom - TabTextIndentY);
}

TRect TdxRibbonTabViewInfo::GetSeparatorBoundsFor(const TRect& bounds, BYTE alpha) const
{
    // A fully transparent separator gets an empty rectangle, just like a header that has none.
    if (!FHasSeparator || alpha == 0)
        return {};
    // The separator is the header's own last pixel column, so it never reaches into the next
    // header. It stops one pixel above the bottom.
    return Rect(bounds.Right - 1, bounds.Top, bounds.Right, bounds.Bottom - 1);
}

void TdxRibbonTabViewInfo::Calculate(const TRect& bounds, BYTE separatorAlpha)
{
    FBounds = bounds;
    // Replaces the width from SetWidth by that of the rectangle; PlaceHeaders builds the rectangle
    // from that width, so the two agree there.
    FWidth = bounds.Width();
    FSeparatorAlpha = separatorAlpha;
    FSeparatorBounds = GetSeparatorBoundsFor(bounds, separatorAlpha);
    FTextBounds = GetTextBoundsFor(bounds);
}

// Keyboard selection is decided first, then the mouse and the active flag. The result depends on
// whether the groups are visible, so it must be asked for when needed and not kept.
int TdxRibbonTabViewInfo::GetState() const
{
    TdxCustomRibbon* ribbon = FTab->GetRibbon();
    TdxBarAccessibilityHelper* helper = FindBarAccessibilityHelper(FTab);
    if (helper != nullptr && helper->IsSelectedInNavigation())
        return ribbon->AreGroupsVisible() ? 4 : 1;
    const bool hot = FTab->IsHot();
    const bool active = FTab->GetActive();
    if (!hot && !active)
        return 0;
    // With the groups collapsed the active tab looks like the others: normal, or hot under the
    // mouse.
    if (!ribbon->AreGroupsVisible() || !active)
        return hot ? 1 : 0;
    // While the groups popup is open the active tab stays at 2 even under the mouse; otherwise
    // hovering raises it to 3.
    return !hot || ribbon->IsTabGroupsPopupShown() ? 2 : 3;
}

// --- The tab row -----------------------------------------------------------------------------------

TdxRibbonTabsViewInfo::TdxRibbonTabsViewInfo(TdxRibbonViewInfo* owner) : FOwner(owner) {}

TdxRibbonTabsViewInfo::~TdxRibbonTabsViewInfo() = default;

void TdxRibbonTabsViewInfo::Clear()
{
    FItems.clear();
}

void TdxRibbonTabsViewInfo::Add(std::unique_ptr<TdxRibbonTabViewInfo> item)
{
    FItems.push_back(std::move(item));
}

// Compares tab pointers one by one. A tab that is not visible gives nullptr, because
// TdxRibbonViewInfo::Calculate adds headers for visible tabs only.
TdxRibbonTabViewInfo* TdxRibbonTabsViewInfo::Find(const TdxRibbonTab* tab) const
{
    for (const auto& item : FItems)
        if (item->GetTab() == tab)
            return item.get();
    return nullptr;
}

int TdxRibbonTabsViewInfo::GetScrollButtonWidth() const
{
    // Follows the row height: a row of 24 pixels gives buttons 13 wide. When the tabs are not
    // shown the height is 0 and the result is 1.
    return FOwner->GetTabsHeight() / 2 + 1;
}

TRect TdxRibbonTabsViewInfo::GetHeadersArea() const
{
    // In scrolling mode headers can lie partly under a scroll button; cutting the buttons off here
    // keeps clicks on them from reaching the header beneath.
    TRect r = FBounds;
    if (FLeftButtonShown)
        r.Left = FLeftButtonBounds.Right;
    if (FRightButtonShown)
        r.Right = FRightButtonBounds.Left;
    return r;
}

void TdxRibbonTabsViewInfo::Calculate(const TRect& bounds)
{
    // Measuring needs the ribbon's canvas, whereas Layout works from stored numbers alone and can
    // run without one.
    TcxCanvas* canvas = FOwner->GetRibbon()->GetActiveCanvas();
    for (const auto& item : FItems)
        item->CalculateWidths(canvas);
    Layout(bounds);
}

void TdxRibbonTabsViewInfo::Layout(const TRect& bounds)
{
    FBounds = bounds;
    // Buttons, alpha and totals are cleared before the early return below, so an empty row shows
    // no scroll buttons. The scroll offset is left alone, since CalculateScrolling carries it from
    // one layout to the next.
    FLeftButtonShown = FRightButtonShown = false;
    FLeftButtonBounds = FRightButtonBounds = TRect{};
    FSeparatorAlpha = 0;
    FTotalMinWidth = FTotalOptimalWidth = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        FTotalMinWidth += FItems[i]->GetMinWidth();
        FTotalOptimalWidth += FItems[i]->GetOptimalWidth();
        // The last header gets a separator only when the help or MDI buttons follow the row, so
        // SetHasButtonsAfter must be called before the layout.
        FItems[i]->SetHasSeparator(i + 1 < FItems.size() || FHasButtonsAfter);
    }
    if (FItems.empty())
        return;
    const int available = bounds.Width();
    // Three headers with optimal width 67 and minimum 28 total 201 and 84. A row of 201 or more
    // gets the optimal layout, 84 to 200 the shrunk one, and less than 84 scrolls.
    if (FTotalOptimalWidth <= available)
        CalculateOptimal();
    else if (FTotalMinWidth <= available)
        CalculateShrunk();
    else
        CalculateScrolling();
}

// Sets the headers side by side using the widths already given by SetWidth. In a scrolled row left
// lies before the row's own left edge, so the first headers may fall outside it.
void TdxRibbonTabsViewInfo::PlaceHeaders(int left)
{
    for (const auto& item : FItems) {
        const int width = item->GetWidth();
        item->Calculate(Rect(left, FBounds.Top, left + width, FBounds.Bottom), FSeparatorAlpha);
        left += width;
    }
}

void TdxRibbonTabsViewInfo::CalculateOptimal()
{
    FScrolling = false;
    // Drops the old offset, so a row that had room for its headers in between starts again at the
    // first tab when it next has to scroll.
    FScrollOffset = FMaxScrollOffset = 0;
    FSeparatorAlpha = 0;
    for (const auto& item : FItems)
        item->SetWidth(item->GetOptimalWidth());
    PlaceHeaders(FBounds.Left);
}

void TdxRibbonTabsViewInfo::CalculateShrunk()
{
    FScrolling = false;
    FScrollOffset = FMaxScrollOffset = 0;
    const int count = Count();
    // Positive here, because Layout calls this only when the optimal widths do not fit. It also
    // implies at least one header, so the divisions by count are valid.
    const int excess = FTotalOptimalWidth - FBounds.Width();
    // Three headers with an excess of 20 stay within the budget of 51. The separator alpha becomes
    // 20 * 255 / 51 = 100, and reaches 255 when the budget is used up.
    if (excess <= TabShrinkBudget * count) {
        // Every header gives up the same share; the separators fade in with the excess.
        FSeparatorAlpha = BYTE(MulDiv(excess, 255, TabShrinkBudget * count));
        for (int i = 0; i < count; ++i) {
            int width = FItems[i]->GetOptimalWidth() - excess / count;
            // The last headers take the remainder of the division. With an excess of 20 over three
            // headers each loses 6, and the last two lose one more: 6 + 7 + 7 = 20.
            if (i >= count - excess % count)
                --width;
            FItems[i]->SetWidth(width);
        }
    } else {
        FSeparatorAlpha = 255;
        for (const auto& item : FItems)
            item->SetWidth(item->GetOptimalWidth() - TabShrinkBudget);
        // The rest comes off the widest headers first, one pixel at a time, level by level.
        int rest = excess - TabShrinkBudget * count;
        int level = 0;
        for (const auto& item : FItems)
            level = std::max(level, item->GetWidth());
        // Starts one below the widest header, so the first pass touches only headers of that
        // greatest width.
        --level;
        // All headers but the last keep one pixel above their minimum, the same widths that
        // CalculateScrolling gives them.
        auto limit = [&](int i) { return FItems[i]->GetMinWidth() + (i + 1 < count ? 1 : 0); };
        // Ends the loop when every header is at its limit. Without this check, a rest that cannot
        // be placed would keep the loop running while level sinks.
        auto canShrink = [&] {
            for (int i = 0; i < count; ++i)
                if (FItems[i]->GetWidth() > limit(i))
                    return true;
            return false;
        };
        while (rest > 0 && canShrink()) {
            for (int i = 0; i < count && rest > 0; ++i) {
                const int width = FItems[i]->GetWidth();
                // Widths 52 and 50 with a rest of 5, limits aside: the first drops to 51, then 50;
                // both drop to 49; then the first drops to 48. The order of the headers decides
                // who gives the last pixel.
                if (width > level && width > limit(i)) {
                    FItems[i]->SetWidth(width - 1);
                    --rest;
                }
            }
            // Lowering the level lets the next narrower headers join in once the wider ones have
            // come down to them.
            --level;
        }
    }
    PlaceHeaders(FBounds.Left);
}

void TdxRibbonTabsViewInfo::CalculateScrolling()
{
    FScrolling = true;
    FSeparatorAlpha = 255;
    const int count = Count();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        // Three headers with a minimum of 50 become 51, 51 and 50 wide, 152 in total.
        FItems[i]->SetWidth(FItems[i]->GetMinWidth() + (i + 1 < count ? 1 : 0));
        total += FItems[i]->GetWidth();
    }
    // With 152 pixels of headers in a row of 100, the largest offset is 52. The lower bound of 0
    // also keeps the range valid for std::clamp below.
    FMaxScrollOffset = std::max(total - FBounds.Width(), 0);
    // The offset may come from an earlier layout. If it was 60 and the row has since grown so that
    // 52 is the limit, it is pulled back and the last header ends at the row's right edge.
    FScrollOffset = std::clamp(FScrollOffset, 0, FMaxScrollOffset);
    PlaceHeaders(FBounds.Left - FScrollOffset);
    const int buttonWidth = GetScrollButtonWidth();
    // Each button shows only while there is something to scroll to on its side: at offset 0 just
    // the right one, at the greatest offset just the left one.
    FLeftButtonShown = FScrollOffset > 0;
    FRightButtonShown = FScrollOffset < FMaxScrollOffset;
    // The buttons lie over the ends of the row and do not narrow FBounds, so neither the greatest
    // offset nor the header positions depend on them.
    if (FLeftButtonShown)
        FLeftButtonBounds = Rect(FBounds.Left, FBounds.Top, FBounds.Left + buttonWidth, FBounds.Bottom);
    if (FRightButtonShown)
        FRightButtonBounds = Rect(FBounds.Right - buttonWidth, FBounds.Top, FBounds.Right, FBounds.Bottom);
}

void TdxRibbonTabsViewInfo::SetScrollOffset(int value)
{
    // The limit is the one from the last layout. Outside scrolling mode it is 0, so every value
    // becomes 0.
    value = std::clamp(value, 0, FMaxScrollOffset);
    if (value == FScrollOffset)
        return;
    // Only the number changes here; the headers keep their places until the row is laid out again.
    FScrollOffset = value;
    FOwner->GetRibbon()->Changed();
}

void TdxRibbonTabsViewInfo::MakeTabVisible(TdxRibbonTab* tab)
{
    // In the other two layouts the offset is 0 and there is nothing to scroll.
    if (!FScrolling)
        return;
    TdxRibbonTabViewInfo* header = Find(tab);
    if (header == nullptr)
        return;
    const TRect& r = header->GetBounds();
    const int buttonWidth = GetScrollButtonWidth();
    int offset = FScrollOffset;
    // For a row that starts at 8, a header at -22 moves the offset back by 30.
    if (r.Left < FBounds.Left) {
        offset -= FBounds.Left - r.Left;
        // Leaves room for the left button, which would otherwise cover the header's start. The
        // first header needs no room, because at offset 0 that button is gone.
        if (header != FItems.front().get())
            offset -= buttonWidth;
    }
    if (r.Right > FBounds.Right) {
        offset += r.Right - FBounds.Right;
        // The same on the right: the last header is reached at the greatest offset, where the
        // right button is not shown.
        if (header != FItems.back().get())
            offset += buttonWidth;
    }
    // A target past either end is clamped there, and an unchanged offset causes no new
    // calculation.
    SetScrollOffset(offset);
}

// --- The ribbon ------------------------------------------------------------------------------------

TdxRibbonViewInfo::TdxRibbonViewInfo(TdxCustomRibbon* ribbon)
    : FRibbon(ribbon), FTabsViewInfo(std::make_unique<TdxRibbonTabsViewInfo>(this))
{
}

TdxRibbonViewInfo::~TdxRibbonViewInfo() = default;

std::unique_ptr<TdxRibbonTabViewInfo> TdxRibbonViewInfo::CreateTabViewInfo(TdxRibbonTab* tab)
{
    return std::make_unique<TdxRibbonTabViewInfo>(tab);
}

bool TdxRibbonViewInfo::HasTabHeaders() const
{
    return FTabsViewInfo->Count() > 0;
}

// --- Predicates --------------------------------------------------------------------------------

bool TdxRibbonViewInfo::IsRibbonHidden() const
{
    // In the designer the ribbon stays visible however small the form is.
    if (FRibbon->IsDesigning())
        return false;
    TCustomForm* form = GetParentForm(FRibbon);
    // Either dimension being too small is enough. A form of exactly 300 by 250 still shows the
    // ribbon, and so does a ribbon without a parent form.
    return form != nullptr && (form->GetWidth() < HiddenMinWidth || form->GetHeight() < HiddenMinHeight);
}

bool TdxRibbonViewInfo::CanShowParts(bool ignoreHidden) const
{
    return FRibbon->BarManagerAvailable() && (ignoreHidden || !FRibbon->IsHidden());
}

bool TdxRibbonViewInfo::AreTabsShown(bool ignoreHidden) const
{
    // Asks the header list, so the answer depends on what was last added to the tab row as well as
    // on the ribbon's settings.
    return (ignoreHidden || !FRibbon->IsHidden()) && FRibbon->GetShowTabHeaders() && HasTabHeaders();
}

bool TdxRibbonViewInfo::IsQuickAccessToolbarShown(bool ignoreHidden) const
{
    TdxRibbonQuickAccessToolbar* qat = FRibbon->GetQuickAccessToolbar();
    // The null test must come before the bar's own visibility is read, as a toolbar may have no
    // bar.
    return CanShowParts(ignoreHidden) && qat->GetVisible() && qat->GetToolbar() != nullptr &&
           qat->GetToolbar()->GetVisible();
}

bool TdxRibbonViewInfo::IsQuickAccessToolbarBelow() const
{
    return FRibbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon;
}

bool TdxRibbonViewInfo::AreGroupsShown(bool ignoreHidden) const
{
    // An open popup counts as shown even when the groups are collapsed. Callers that lay out the
    // ribbon itself therefore test for the popup separately.
    return CanShowParts(ignoreHidden) && (FRibbon->GetShowTabGroups() || FRibbon->IsTabGroupsPopupShown()) &&
           HasTabHeaders();
}

// Without the form caption the button lives in the quick-access strip above the tabs.
bool TdxRibbonViewInfo::IsApplicationButtonShown(bool ignoreHidden) const
{
    return (ignoreHidden || !FRibbon->IsHidden()) && FRibbon->GetApplicationButton()->GetVisible() &&
           AreTabsShown(ignoreHidden) &&
           (FNonClient || (IsQuickAccessToolbarShown(ignoreHidden) && !IsQuickAccessToolbarBelow()));
}

bool TdxRibbonViewInfo::IsQuickAccessToolbarInCaption(bool ignoreHidden) const
{
    return FNonClient && !IsQuickAccessToolbarBelow() && IsQuickAccessToolbarShown(ignoreHidden);
}

bool TdxRibbonViewInfo::IsHelpButtonShown() const
{
    // The button exists only while a handler is assigned to OnHelpButtonClick.
    return !FRibbon->IsHidden() && AreTabsShown() && static_cast<bool>(FRibbon->OnHelpButtonClick);
}

bool TdxRibbonViewInfo::AreMDIButtonsShown() const
{
    if (FRibbon->IsHidden() || !AreTabsShown() || !FRibbon->BarManagerAvailable())
        return false;
    // The main form's active document, read from its client: maximised, with a system menu.
    const TdxBarMDIChildState child = ReadMainFormActiveMDIChild();
    return child.Window != nullptr && child.Maximized && child.HasSystemMenu;
}

// --- Measures ----------------------------------------------------------------------------------

int TdxRibbonViewInfo::GetCaptionHeight() const
{
    return FNonClient ? FRibbon->GetCaptionHeight() : 0;
}

int TdxRibbonViewInfo::GetTopOffset() const
{
    if (FNonClient)
        return GetCaptionHeight();
    // Without a form caption the quick-access strip takes its place on top. Its stored bounds are
    // read, so CalculateQuickAccessToolbar must have run first.
    if (IsQuickAccessToolbarShown() && !IsQuickAccessToolbarBelow())
        return FQuickAccessToolbarBounds.Bottom;
    return 0;
}

int TdxRibbonViewInfo::GetTabsHeight() const
{
    if (!AreTabsShown())
        return 0;
    // The font height may be negative, as GDI uses the sign to tell character height from cell
    // height. A height of -11 gives a row of 24.
    return 2 * std::abs(FRibbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
}

int TdxRibbonViewInfo::GetGroupsAreaHeight(bool force) const
{
    // With force the height is given even when the groups are not shown in the ribbon.
    if (!force && !AreGroupsShown())
        return 0;
    return FRibbon->GetGroupHeight() + GroupsAreaOffsets.Top + GroupsAreaOffsets.Bottom;
}

int TdxRibbonViewInfo::GetRibbonHeight()
{
    const bool popup = FRibbon->IsTabGroupsPopupShown();
    int height;
    // The lowest part decides the height: a toolbar below the ribbon, else the groups area, else
    // the tab row. Groups in a popup do not count, because they are not part of the ribbon's own
    // area.
    if (IsQuickAccessToolbarShown() && IsQuickAccessToolbarBelow() && !popup)
        height = FQuickAccessToolbarBounds.Bottom;
    else if (AreGroupsShown() && !popup)
        height = GetGroupsAreaBounds().Bottom;
    else
        height = GetTabsHeight() + GetTopOffset() + 1;
    // With no tabs and nothing above them the sum is 1. In the designer anything under 8 is
    // replaced by the placeholder height, so the control stays large enough to select.
    FDesignEmpty = FRibbon->IsDesigning() && height < 8;
    return FDesignEmpty ? DesignPlaceholderHeight : height;
}

TSize TdxRibbonViewInfo::GetScaledApplicationButtonSize() const
{
    TSize size{42, 42};
    if (TdxCustomRibbonSkin* skin = FRibbon->GetSkin())
        size = skin->GetApplicationButtonSize();
    return {ScaleToScreenDPI(size.cx, 96), ScaleToScreenDPI(size.cy, 96)};
}

TRect TdxRibbonViewInfo::GetApplicationButtonMargins() const
{
    return Rect(ScaleToScreenDPI(4, 96), ScaleToScreenDPI(8, 96), ScaleToScreenDPI(4, 96), 0);
}

TRect TdxRibbonViewInfo::GetApplicationButtonArea() const
{
    const TSize size = GetScaledApplicationButtonSize();
    const TRect m = GetApplicationButtonMargins();
    // Before scaling, the fallback button of 42 by 42 with margins 4, 8, 4 and 0 takes an area of
    // 50 by 50.
    return Rect(0, 0, size.cx + m.Left + m.Right, size.cy + m.Top + m.Bottom);
}

TRect TdxRibbonViewInfo::GetApplicationButtonBounds() const
{
    const TRect area = GetApplicationButtonArea();
    const TSize size = GetScaledApplicationButtonSize();
    // Centres the button in its area instead of applying the margins side by side. In an area of
    // 50 by 50 a button of 42 starts at 4, 4, so the top margin of 8 is split between top and
    // bottom.
    const int left = area.Left + (area.Width() - size.cx) / 2;
    const int top = area.Top + (area.Height() - size.cy) / 2;
    return Rect(left, top, left + size.cx, top + size.cy);
}

int TdxRibbonViewInfo::GetApplicationButtonState() const
{
    // The keyboard's selection shows the button hot.
    TdxBarAccessibilityHelper* helper = FindBarAccessibilityHelper(FRibbon->GetApplicationButton());
    if (helper != nullptr && helper->IsSelectedInNavigation())
        return 1;
    return FRibbon->GetAppButtonState();
}

HRGN TdxRibbonViewInfo::CreateApplicationButtonRegion() const
{
    if (IsEmptyRect(FApplicationButtonArea))
        return nullptr;
    // The region covers the whole area with its margins, not just the button's own rectangle.
    const TRect& r = FApplicationButtonArea;
    return CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
}

AnsiString TdxRibbonViewInfo::GetCaption() const
{
    TCustomForm* form = FRibbon->GetRibbonForm();
    if (form == nullptr)
        return {};
    AnsiString caption = form->GetCaption();
    // The document name comes first, so the form's caption carries the dash: GetCaptionTextBounds
    // measures "Report" and " - Editor" joined as one text.
    if (!FRibbon->GetDocumentName().empty())
        caption = " - " + caption;
    return caption;
}

AnsiString TdxRibbonViewInfo::GetDocumentName() const
{
    return FRibbon->GetDocumentName();
}

int TdxRibbonViewInfo::GetCaptionRight() const
{
    // The form's caption buttons lie inside the ribbon's client area, at its right end.
    auto* helper = dynamic_cast<TdxRibbonFormCaptionHelper*>(FRibbon->GetFormCaptionHelper());
    // A missing helper, or one of another type, makes the cast give null, and the caption then
    // runs to the ribbon's right edge.
    return helper != nullptr ? std::min(FBounds.Right, helper->GetCaptionButtonsLeft()) : FBounds.Right;
}

TRect TdxRibbonViewInfo::GetCaptionArea() const
{
    // From the application button or the quick-access strip to the caption buttons.
    TRect r = Rect(FBounds.Left, 0, GetCaptionRight(), GetCaptionHeight());
    if (!FRibbon->IsHidden()) {
        if (IsQuickAccessToolbarInCaption())
            r.Left = FQuickAccessToolbarBounds.Right;
        else if (IsApplicationButtonShown())
            r.Left = FApplicationButtonArea.Right;
    }
    // On a narrow form the left part can reach past the caption buttons; the area then becomes
    // empty instead of inverted.
    r.Right = std::max(r.Left, r.Right);
    return r;
}

TRect TdxRibbonViewInfo::GetCaptionTextBounds() const
{
    TRect r = GetCaptionArea();
    r.Left += 4;
    r.Right = std::max(r.Left, r.Right - 4);
    TcxCanvas* canvas = FRibbon->GetActiveCanvas();
    canvas->SetFont(FRibbon->GetFonts()->GetFormCaptionFont(true));
    // Both texts are measured as one string in the caption font, with 20 pixels added when desktop
    // composition is on.
    const int textWidth =
        canvas->GetTextWidth(GetDocumentName() + GetCaption()) + (IsCompositionEnabled() ? 20 : 0);
    TRect c = Rect(FBounds.Left + 4, r.Top, FBounds.Right - 4, r.Bottom);
    // In a ribbon 800 wide the strip runs from 4 to 796. A text of 200 leaves 592 free, so the
    // centred rectangle is 300 to 501, one pixel wider than the text.
    const int free = c.Width() - textWidth;
    if (free >= 0) {
        c.Left += free / 2;
        c.Right -= free / 2 - 1;
        // Centring over the ribbon is accepted only if the text stays clear of the quick-access
        // toolbar and the caption buttons; otherwise the free area between them is returned.
        if (c.Left >= r.Left && c.Right <= r.Right)
            return c;  // centred over the whole ribbon
    }
    return r;
}

// --- Quick-access toolbar ----------------------------------------------------------------------

TRect TdxRibbonViewInfo::GetQuickAccessToolbarMargins(bool ignoreHidden) const
{
    if (IsQuickAccessToolbarBelow())
        return Rect(2, 2, 2, 2);
    TdxCustomRibbonSkin* skin = FRibbon->GetSkin();
    const bool button = IsApplicationButtonShown(ignoreHidden);
    const int indent = skin != nullptr ? skin->GetApplicationButtonIndent(button) : (button ? 13 : 0);
    if (FNonClient) {
        // Centres the content in the caption: with 7 pixels to spare, 4 go above and 3 below. The
        // toolbar's full height then equals the caption height, which is why the content size must
        // be stored before the bounds are asked for.
        const int d = GetCaptionHeight() - FQuickAccessToolbarContent.cy;
        return Rect(indent + 1, d - d / 2, 0, d / 2);
    }
    return Rect(indent + 1, 4, 0, 5);
}

int TdxRibbonViewInfo::GetQuickAccessToolbarMaxWidth() const
{
    if (IsQuickAccessToolbarBelow())
        return std::max(FBounds.Right, 0);
    int left = 0;
    int right = FBounds.Right;
    TdxCustomRibbonSkin* skin = FRibbon->GetSkin();
    // Must agree with GetQuickAccessToolbarLeft, which starts the strip at the same point under
    // the button's right part.
    if (IsApplicationButtonShown())
        left = FApplicationButtonArea.Right - (skin != nullptr ? skin->GetApplicationButtonIndent(true) : 13);
    if (FNonClient) {
        left = std::max(FBounds.Left, left);
        right = GetCaptionRight() - (IsCompositionEnabled() ? 20 : 0);
    }
    return std::max(right - left, 0);
}

TSize TdxRibbonViewInfo::GetQuickAccessToolbarSize() const
{
    if (!IsQuickAccessToolbarShown())
        return {0, 0};
    TdxBar* bar = FRibbon->GetQuickAccessToolbar()->GetToolbar();
    TdxBarControl* window = bar->GetBarControl();
    // A bar without a window has nothing to measure and takes no room.
    if (window == nullptr)
        return {0, 0};
    // Only the left and right margins are used here. They do not depend on the content height, so
    // this can run before the new content size is stored.
    const TRect m = GetQuickAccessToolbarMargins();
    const int maxWidth = std::max(GetQuickAccessToolbarMaxWidth() - m.Left - m.Right, 0);
    // The quick-access window measures the links that fit; any other window has its own size.
    if (auto* quick = dynamic_cast<TdxRibbonQuickAccessBarControl*>(window))
        return quick->CalcContentSize(maxWidth);
    return {std::min(window->GetWidth(), maxWidth), window->GetHeight()};
}

int TdxRibbonViewInfo::GetQuickAccessToolbarLeft() const
{
    if (IsQuickAccessToolbarBelow())
        return FBounds.Left;
    if (IsApplicationButtonShown()) {
        TdxCustomRibbonSkin* skin = FRibbon->GetSkin();
        // The strip begins inside the button's area by the indent, and its left margin is the
        // indent plus 1. The content therefore starts one pixel to the right of the area.
        return FApplicationButtonArea.Right - (skin != nullptr ? skin->GetApplicationButtonIndent(true) : 13);
    }
    if (FNonClient)
        return FBounds.Left + 4;
    return FBounds.Left + 2;
}

int TdxRibbonViewInfo::GetQuickAccessToolbarTop() const
{
    if (!IsQuickAccessToolbarBelow())
        return 0;
    // Gives the bottom edge of the groups area: the groups overlap the tab row by one pixel, so
    // that pixel is taken off here as well.
    return GetCaptionHeight() + GetTabsHeight() + GetGroupsAreaHeight() - (AreTabsShown() ? 1 : 0);
}

int TdxRibbonViewInfo::GetQuickAccessToolbarWidth() const
{
    if (!IsQuickAccessToolbarShown())
        return 0;
    if (IsQuickAccessToolbarBelow())
        return FBounds.Right;
    const TRect m = GetQuickAccessToolbarMargins();
    return FQuickAccessToolbarContent.cx + m.Left + m.Right;
}

int TdxRibbonViewInfo::GetQuickAccessToolbarHeight() const
{
    if (!IsQuickAccessToolbarShown())
        return 0;
    const TRect m = GetQuickAccessToolbarMargins();
    return FQuickAccessToolbarContent.cy + m.Top + m.Bottom;
}

TRect TdxRibbonViewInfo::GetQuickAccessToolbarBounds() const
{
    const int left = GetQuickAccessToolbarLeft();
    const int top = GetQuickAccessToolbarTop();
    return Rect(left, top, left + GetQuickAccessToolbarWidth(), top + GetQuickAccessToolbarHeight());
}

TRect TdxRibbonViewInfo::GetQuickAccessToolbarClientBounds() const
{
    const TRect m = GetQuickAccessToolbarMargins();
    TRect r = FQuickAccessToolbarBounds;
    r.Left += m.Left;
    r.Top += m.Top;
    // The right edge comes from the content and not from the margin. Below the ribbon the strip is
    // as wide as the ribbon, while the dock control inside is only as wide as its links.
    r.Right = r.Left + FQuickAccessToolbarContent.cx;
    r.Bottom -= m.Bottom;
    return r;
}

// --- Tabs and groups ---------------------------------------------------------------------------

TRect TdxRibbonViewInfo::GetTabsBounds() const
{
    TRect r;
    // Without an application button its area is empty and the row starts at 8.
    r.Left = std::max(FApplicationButtonArea.Right, TabRowMinLeft);
    // The help button stands to the left of the MDI buttons, so it limits the row first. Both sets
    // of bounds must be calculated before this is called.
    if (IsHelpButtonShown())
        r.Right = FHelpButtonBounds.Left - 1;
    else if (AreMDIButtonsShown())
        r.Right = FMDIButtons[0].Left - 1;
    else
        r.Right = FBounds.Right - TabRowRightMargin;
    r.Top = FBounds.Top + GetTopOffset();
    r.Bottom = r.Top + GetTabsHeight();
    return r;
}

TRect TdxRibbonViewInfo::GetGroupsAreaBounds() const
{
    TRect r = FBounds;
    // The area starts one pixel higher when tabs are shown, so that it overlaps the bottom line of
    // the tab row.
    r.Top = FBounds.Top + GetTopOffset() + GetTabsHeight() - (AreTabsShown() ? 1 : 0);
    r.Bottom = r.Top + GetGroupsAreaHeight();
    return r;
}

TRect TdxRibbonViewInfo::GetGroupsSiteClientBounds() const
{
    const TRect area = GetGroupsAreaBounds();
    const TRect o = GetGroupsAreaOffsets();
    // In the site's own coordinates, with the area's top left corner as 0, 0.
    return Rect(o.Left, o.Top, area.Width() - o.Right, area.Height() - o.Bottom);
}

// --- Calculation -------------------------------------------------------------------------------

void TdxRibbonViewInfo::CalculateApplicationButton()
{
    if (IsApplicationButtonShown()) {
        FApplicationButtonArea = GetApplicationButtonArea();
        FApplicationButtonBounds = GetApplicationButtonBounds();
    } else {
        FApplicationButtonArea = FApplicationButtonBounds = TRect{};
    }
}

void TdxRibbonViewInfo::CalculateQuickAccessToolbar()
{
    const bool shown = IsQuickAccessToolbarShown();
    if (shown) {
        // The content size comes first, because the bounds and margins are computed from it.
        FQuickAccessToolbarContent = GetQuickAccessToolbarSize();
        FQuickAccessToolbarBounds = GetQuickAccessToolbarBounds();
    } else {
        FQuickAccessToolbarContent = {0, 0};
        FQuickAccessToolbarBounds = TRect{};
    }
    TdxBarDockControl* dock = FRibbon->GetQuickAccessToolbar()->GetDockControl();
    if (dock == nullptr)
        return;
    const TRect r = GetQuickAccessToolbarClientBounds();
    // The dock control is hidden along with the toolbar, and keeps its last bounds until it is
    // shown again.
    dock->SetVisible(shown);
    if (shown)
        dock->SetBounds(r.Left, r.Top, std::max(r.Width(), 0), std::max(r.Height(), 0));
}

void TdxRibbonViewInfo::CalculateCaption()
{
    FCaptionTextBounds = FNonClient ? GetCaptionTextBounds() : TRect{};
}

void TdxRibbonViewInfo::CalculateGroupsArea()
{
    const bool popup = FRibbon->IsTabGroupsPopupShown();
    const bool shown = AreGroupsShown();
    if (shown && !popup) {
        FGroupsSiteBounds = GetGroupsAreaBounds();
        FGroupsAreaClientBounds = GetGroupsSiteClientBounds();
    } else {
        FGroupsSiteBounds = FGroupsAreaClientBounds = TRect{};
    }
    // With the popup open, the site and the tabs' dock controls are left as they are; only the
    // stored rectangles are cleared.
    if (popup)
        return;
    if (TdxRibbonGroupsDockControlSite* site = FRibbon->GetGroupsDockControlSite()) {
        const TRect& r = FGroupsSiteBounds;
        site->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        site->SetVisible(shown);
    }
    if (shown) {
        // Every tab in the collection is updated, not just the active or visible ones, and only
        // after the site has its new bounds.
        TdxRibbonTabCollection* tabs = FRibbon->GetTabs();
        for (int i = 0; i < tabs->Count(); ++i)
            tabs->Items(i)->UpdateGroupsDockControl();
    }
}

void TdxRibbonViewInfo::CalculateMDIButtons()
{
    // Cleared first, so the early return leaves neither old rectangles nor old disabled flags
    // behind.
    for (int i = 0; i < 3; ++i) {
        FMDIButtons[i] = TRect{};
        FMDIButtonDisabled[i] = false;
    }
    if (!AreMDIButtonsShown())
        return;
    const int side = GetTabsHeight() - 2;
    const int top = GetTopOffset();
    int right = FBounds.Right;
    // Placed from the right edge inwards, close button first. With a row of 24 and a right edge of
    // 800 the side is 22, and the buttons start at 778, 756 and 734.
    for (int i = 2; i >= 0; --i) {
        FMDIButtons[i] = Rect(right - side, top, right, top + side);
        right -= side;
    }
    // A command the child's system menu disables makes its button disabled; restoring always works.
    const TdxBarMDIChildState child = ReadMainFormActiveMDIChild();
    FMDIButtonDisabled[0] = child.Greyed[0];
    FMDIButtonDisabled[2] = child.Greyed[2];
}

void TdxRibbonViewInfo::CalculateHelpButton()
{
    FHelpButtonBounds = TRect{};
    if (!IsHelpButtonShown())
        return;
    const int side = GetTabsHeight() - 2;
    const int top = GetTopOffset();
    // Reads the minimise button's left edge, so CalculateMDIButtons has to run before this. With
    // that edge at 734 and a side of 22 the help button spans 712 to 734.
    const int right = AreMDIButtonsShown() ? FMDIButtons[0].Left : FBounds.Right;
    FHelpButtonBounds = Rect(right - side, top, right, top + side);
}

void TdxRibbonViewInfo::CalculateTabs()
{
    // Set before the row is calculated, since the layout reads it to decide on the last header's
    // separator.
    FTabsViewInfo->SetHasButtonsAfter(IsHelpButtonShown() || AreMDIButtonsShown());
    if (AreTabsShown())
        FTabsViewInfo->Calculate(GetTabsBounds());
}

void TdxRibbonViewInfo::Calculate(const TRect& bounds)
{
    FBounds = bounds;
    // Set before anything else is placed: the caption height, the top offset and several
    // predicates depend on it.
    FNonClient = FRibbon->GetSupportNonClientDrawing() && FRibbon->GetRibbonForm() != nullptr;
    // The fonts must be current before the steps below, which take the tab height and the text
    // widths from them.
    FRibbon->GetFonts()->UpdateFonts();
    CalculateApplicationButton();
    CalculateQuickAccessToolbar();
    CalculateCaption();
    // Compares the form's size with the stored flag. After the flip the two agree, so the nested
    // call runs through to the end and this one returns without repeating its work.
    if (IsRibbonHidden() != FRibbon->IsHidden()) {
        FRibbon->SetHidden(!FRibbon->IsHidden());
        Calculate(bounds);
        // When hidden, the nested call skips the tabs in CalculateGroupsArea, so the active tab's
        // dock control is updated here.
        if (FRibbon->IsHidden() && FRibbon->GetActiveTab() != nullptr)
            FRibbon->GetActiveTab()->UpdateGroupsDockControl();
        return;
    }
    // Destroys the old headers, so no pointer from Find or Items may be kept across a calculation.
    // The row object itself survives, and with it the scroll offset.
    FTabsViewInfo->Clear();
    TdxRibbonTabCollection* tabs = FRibbon->GetTabs();
    for (int i = 0; i < tabs->Count(); ++i)
        if (tabs->Items(i)->GetVisible())
            FTabsViewInfo->Add(CreateTabViewInfo(tabs->Items(i)));
    // From here on the header list is complete, which AreTabsShown and the predicates built on it
    // rely on.
    CalculateGroupsArea();
    CalculateMDIButtons();
    CalculateHelpButton();
    CalculateTabs();
    // Hidden outside the designer, the ribbon shrinks to the form caption, or to 0 when it does
    // not draw one.
    FHeight = FRibbon->IsHidden() && !FRibbon->IsDesigning() ? GetCaptionHeight() : GetRibbonHeight();
}

// --- Hit test ----------------------------------------------------------------------------------

namespace
{
// The groups area's scroll button at a point of the ribbon: the site window below the tabs shows
// the buttons in its own coordinates.
TdxRibbonHitPart GroupScrollButtonAt(TdxRibbonGroupsDockControlSite* site, int x, int y)
{
    if (site == nullptr || !site->GetVisible())
        return rhpNone;
    const TdxRibbonGroupsDockControlSiteViewInfo& buttons = site->GetViewInfo();
    // For a site at 0, 53 the ribbon point 5, 60 becomes 5, 7.
    const int siteX = x - site->GetLeft(), siteY = y - site->GetTop();
    if (buttons.CanScrollLeft() && Contains(buttons.GetLeftButtonBounds(), siteX, siteY))
        return rhpGroupScrollLeft;
    if (buttons.CanScrollRight() && Contains(buttons.GetRightButtonBounds(), siteX, siteY))
        return rhpGroupScrollRight;
    return rhpNone;
}
} // namespace

// The first match wins, and a point that hits nothing returns rhpNone. The rectangles are those of
// the last Calculate, while the predicates are checked now, so a part hidden since then is not
// reported.
TdxRibbonHitInfo TdxRibbonViewInfo::HitTest(int x, int y) const
{
    TdxRibbonHitInfo info;
    if (AreMDIButtonsShown()) {
        for (int i = 0; i < 3; ++i)
            if (Contains(FMDIButtons[i], x, y)) {
                // Relies on the three MDI codes following each other in the same order as
                // FMDIButtons.
                info.Part = TdxRibbonHitPart(rhpMDIMinimize + i);
                return info;
            }
    } else if (IsHelpButtonShown() && Contains(FHelpButtonBounds, x, y)) {
        info.Part = rhpHelpButton;
        return info;
    }
    if (AreTabsShown()) {
        if (FTabsViewInfo->IsLeftButtonShown() && Contains(FTabsViewInfo->GetLeftButtonBounds(), x, y)) {
            info.Part = rhpTabScrollLeft;
            return info;
        }
        if (FTabsViewInfo->IsRightButtonShown() && Contains(FTabsViewInfo->GetRightButtonBounds(), x, y)) {
            info.Part = rhpTabScrollRight;
            return info;
        }
        // The header rectangles reach beyond the visible row when it scrolls, so the point is
        // first tested against the clipped area.
        if (Contains(FTabsViewInfo->GetHeadersArea(), x, y))
            for (int i = 0; i < FTabsViewInfo->Count(); ++i)
                if (Contains(FTabsViewInfo->Items(i)->GetBounds(), x, y)) {
                    info.Part = rhpTab;
                    info.Tab = FTabsViewInfo->Items(i)->GetTab();
                    return info;
                }
    }
    if (IsApplicationButtonShown() && Contains(FApplicationButtonBounds, x, y)) {
        info.Part = rhpApplicationButton;
        return info;
    }
    info.Part = GroupScrollButtonAt(FRibbon->GetGroupsDockControlSite(), x, y);
    return info;
}
