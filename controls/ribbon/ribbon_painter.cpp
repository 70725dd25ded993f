/*
 * Paints a ribbon by asking its view info what is shown and where, and leaving the look of most
 * parts to the current skin. Paint covers the client area from back to front, while the caption,
 * borders and border icons are reached from the form's non-client painting through the
 * TdxCustomRibbon methods at the end. DrawGroupsSite and DrawAppMenuButton work in the coordinates
 * of other windows. Several parts cut their rectangle out of the canvas's clip once drawn, so the
 * order of calls decides what later steps can cover. The ribbon pointer is the painter's one
 * field; skin, view info and controller are looked up afresh.
 */
#include "controls/ribbon/ribbon_painter.h"

#include "controls/bars/bar_canvas.h"
#include "controls/foundation/bitmap32.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/text_layout.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/icon.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/cursors.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace {

// Where the glyph sits inside the round application button.
constexpr int kGlyphInset = 9;
// The caption line: DrawTextWithHighlight's flags for one centred line cut with an end ellipsis.
constexpr unsigned kCaptionTextFlags = mlEndEllipsis | mlSingleLine | mlKeepInsideLeft |
                                       (unsigned(mlvaCenter) << mlVertAlignShift) | mlhaCenter;
// No highlight background behind the document name.
constexpr TColor kNoHighlightBackground = TColor(0x1FFFFFFF);
// Room the glow takes on either side of the caption text under composition.
constexpr int kGlowRoom = 20;

// Negative amounts shrink the rectangle. An inset of 9 turns a 38 pixel wide button into a 20
// pixel target, and one of 18 pixels or less into an empty or inverted rectangle, so callers test
// the result with IsEmptyRect.
TRect Inflated(const TRect& r, int dx, int dy)
{
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

TRect Intersection(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool IsEmptyRect(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// The form's small icon at the left of a caption without an application button.
TRect SystemIconBounds(const TRect& caption)
{
    constexpr int kIconSize = 16;
    constexpr int kIconLeft = 6;
    // Centres the icon vertically: a caption from 0 to 30 puts it at 7..23. In a caption lower
    // than 16 pixels it sticks out at the top and bottom.
    const int top = caption.Top + (caption.Bottom - caption.Top - kIconSize) / 2;
    return {caption.Left + kIconLeft, top, caption.Left + kIconLeft + kIconSize, top + kIconSize};
}

} // namespace

// ---- TdxRibbonPainter ----------------------------------------------------------------------------

TdxRibbonPainter::TdxRibbonPainter(TdxCustomRibbon* ribbon) : FRibbon(ribbon) {}

// The ribbon is borrowed, not owned, so it has to outlive its painter.
TdxRibbonPainter::~TdxRibbonPainter() = default;

TdxCustomRibbonSkin* TdxRibbonPainter::GetSkin() const
{
    return FRibbon->GetSkin();
}

// A pressed part looks pressed only while it is also the hot part, and falls back to 1 when it is
// not. While some other part is pressed, the hot part stays at 0, so two buttons never react at
// once.
int TdxRibbonPainter::GetCaptionPartState(int part) const
{
    const TdxRibbonController* controller = FRibbon->GetController();
    if (controller == nullptr)
        return 0;
    if (controller->GetPressedPart() == part)
        return controller->GetHotPart() == part ? 2 : 1;
    return controller->GetHotPart() == part && controller->GetPressedPart() == 0 ? 1 : 0;
}

void TdxRibbonPainter::Paint(TcxCanvas* canvas)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    if (viewInfo->IsDesignEmpty()) {
        DrawDesignPlaceholder(canvas);
        return;
    }
    // The background fills the whole bounds, so it has to come before everything else.
    DrawBackground(canvas, viewInfo->GetBounds());
    if (viewInfo->AreMDIButtonsShown())
        for (int i = 0; i < 3; ++i) {
            // An enabled button follows the controller, a disabled one takes its state from the
            // view info. The sum needs the three MDI part constants to be consecutive and in the
            // order minimise, restore, close.
            const int state = viewInfo->IsMDIButtonEnabled(i) ? GetCaptionPartState(rhpMDIMinimize + i)
                                                              : viewInfo->GetMDIButtonEnabledState(i);
            DrawMDIButton(canvas, viewInfo->GetMDIButtonBounds(i), i, state);
        }
    if (viewInfo->IsHelpButtonShown())
        DrawHelpButton(canvas, viewInfo->GetHelpButtonBounds(), GetCaptionPartState(rhpHelpButton));
    // A toolbar that sits in the form's caption is left to DrawCaption, which also knows whether
    // the form is active.
    if (viewInfo->IsQuickAccessToolbarShown() && !viewInfo->IsQuickAccessToolbarInCaption())
        DrawQuickAccessToolbar(canvas, viewInfo->GetQuickAccessToolbarRect(), true);
    if (viewInfo->AreTabsShown()) {
        const bool stripBelow = viewInfo->IsQuickAccessToolbarShown() && viewInfo->IsQuickAccessToolbarBelow();
        // The line closes the ribbon only when neither the groups area nor a toolbar lies under
        // the tab row. It is drawn before the tabs and leaves the clip, so no header can paint
        // over it.
        if (!viewInfo->AreGroupsShown() && !stripBelow)
            DrawBottomLine(canvas);
        DrawTabRow(canvas);
    }
    // Comes after the tab row, whose headers are out of the clip by now; in the other order the
    // area would cover the part of a header that overlaps it.
    if (viewInfo->AreGroupsShown())
        DrawGroupsArea(canvas, viewInfo->GetGroupsSiteBounds());
    // Last, so that the round button lies over the toolbar, tabs and groups area where they
    // overlap.
    if (viewInfo->IsApplicationButtonShown())
        DrawApplicationButton(canvas, viewInfo->GetApplicationButtonRect(), viewInfo->GetApplicationButtonState());
}

void TdxRibbonPainter::DrawDesignPlaceholder(TcxCanvas* canvas)
{
    const TRect r = FRibbon->GetViewInfo()->GetBounds();
    const HDC dc = canvas->GetHandle();
    const HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, ColorToRGB(clBlack));
    // The background colour fills the gaps between the hatch lines, and only in OPAQUE mode; in
    // transparent mode the gaps would keep whatever was there. Both settings are put back because
    // the device context belongs to the canvas.
    const COLORREF oldBk = SetBkColor(dc, 0xC0C0C0);
    const int oldMode = SetBkMode(dc, OPAQUE);
    FillRect(dc, &r, hatch);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBk);
    DeleteObject(hatch);
}

void TdxRibbonPainter::DrawBackground(TcxCanvas* canvas, const TRect& r)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    TRect rest = r;
    // With the toolbar above the ribbon and no non-client caption, the skin paints a band from the
    // top down to the toolbar's bottom, and the plain fill starts below it. With r.Top 0 and a
    // toolbar ending at 26, the band takes 0..26 and the fill begins at 26.
    if (viewInfo->IsQuickAccessToolbarShown() && !viewInfo->IsQuickAccessToolbarBelow() && !viewInfo->HasNonClient()) {
        const TRect band{r.Left, r.Top, r.Right, viewInfo->GetQuickAccessToolbarRect().Bottom};
        GetSkin()->DrawRibbonTopBand(canvas->GetHandle(), band);
        rest.Top = band.Bottom;
    }
    canvas->FillRectColor(rest, GetSkin()->GetPartColor(65, 0));
}

void TdxRibbonPainter::DrawBottomLine(TcxCanvas* canvas)
{
    const TRect bounds = FRibbon->GetViewInfo()->GetBounds();
    // The last two pixel rows, as Bottom is exclusive: bounds ending at 50 give a line at 48..50.
    const TRect line{bounds.Left, bounds.Bottom - 2, bounds.Right, bounds.Bottom};
    GetSkin()->DrawRibbonBottomLine(canvas->GetHandle(), line);
    canvas->ExcludeRectFromClip(line);
}

void TdxRibbonPainter::DrawGroupsArea(TcxCanvas* canvas, const TRect& r)
{
    GetSkin()->DrawTabGroupsArea(canvas->GetHandle(), r);
}

void TdxRibbonPainter::DrawQuickAccessToolbar(TcxCanvas* canvas, const TRect& r, bool isActive)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    const bool inCaption = viewInfo->IsQuickAccessToolbarInCaption();
    // Outside the caption the ribbon's background is laid under the toolbar first. It is drawn for
    // the full bounds and clipped to r, so that the top band ends where it does in Paint; passing
    // r alone would start the band at the toolbar's own top. In the caption the backdrop is
    // already there.
    if (!inCaption) {
        canvas->PushClipRegion();
        canvas->ClipToRect(r);
        DrawBackground(canvas, viewInfo->GetBounds());
        // The clip is restored before the skin draws, so the toolbar's picture is not cut to r.
        canvas->PopClipRegion();
    }
    GetSkin()->DrawQuickAccessToolbar(canvas->GetHandle(), r, viewInfo->IsQuickAccessToolbarBelow(),
                                      viewInfo->HasNonClient(), viewInfo->IsApplicationButtonShown(), isActive);
}

void TdxRibbonPainter::DrawMDIButton(TcxCanvas* canvas, const TRect& r, int button, int state)
{
    GetSkin()->DrawMDIButton(canvas->GetHandle(), r, button, state);
    // Keeps the later steps of the same paint, such as the tab row and the groups area, off the
    // button.
    canvas->ExcludeRectFromClip(r);
}

void TdxRibbonPainter::DrawHelpButton(TcxCanvas* canvas, const TRect& r, int state)
{
    GetSkin()->DrawHelpButton(canvas->GetHandle(), r, false, state);
    canvas->ExcludeRectFromClip(r);
}

namespace {
// Pressed wins over hot. These numbers differ from the 0, 1, 2 of GetCaptionPartState, so the two
// must not be mixed.
int ScrollButtonState(bool isPressed, bool isHot)
{
    return isPressed ? 4 : isHot ? 2 : 0;
}
} // namespace

void TdxRibbonPainter::DrawTabScrollButton(TcxCanvas* canvas, const TRect& r, bool isLeft, bool isPressed, bool isHot)
{
    GetSkin()->DrawTabScrollButton(canvas->GetHandle(), r, isLeft ? 1 : 0, ScrollButtonState(isPressed, isHot));
    // The arrow goes over the skin's button and stays black in each state. The box ends 4 pixels
    // above the bottom, against 2 for the group buttons, which sets the arrow a little higher.
    FRibbon->GetPainter()->DrawFilledArrow(canvas, {r.Left + 2, r.Top, r.Right - 2, r.Bottom - 4}, clBlack,
                                           isLeft ? adLeft : adRight);
    canvas->ExcludeRectFromClip(r);
}

void TdxRibbonPainter::DrawGroupScrollButton(TcxCanvas* canvas, const TRect& r, bool isLeft, bool isPressed,
                                             bool isHot)
{
    GetSkin()->DrawGroupScrollButton(canvas->GetHandle(), r, isLeft ? 1 : 0, ScrollButtonState(isPressed, isHot));
    FRibbon->GetPainter()->DrawFilledArrow(canvas, {r.Left + 2, r.Top, r.Right - 2, r.Bottom - 2}, clBlack,
                                           isLeft ? adLeft : adRight);
    canvas->ExcludeRectFromClip(r);
}

void TdxRibbonPainter::DrawTabRow(TcxCanvas* canvas)
{
    TdxRibbonTabsViewInfo* tabs = FRibbon->GetViewInfo()->GetTabsViewInfo();
    const TdxRibbonController* controller = FRibbon->GetController();
    // Without a controller both parts are 0, which stands for no part, and the buttons are drawn
    // in their normal state.
    const int hot = controller != nullptr ? controller->GetHotPart() : 0;
    // The pressed look follows the repeating part, so a button stays down for as long as its
    // scrolling repeats.
    const int repeating = controller != nullptr ? controller->GetRepeatingPart() : 0;
    // The buttons come before the headers and leave the clip, so a header that runs under a button
    // cannot cover it.
    if (tabs->IsLeftButtonShown())
        DrawTabScrollButton(canvas, tabs->GetLeftButtonBounds(), true, repeating == rhpTabScrollLeft,
                            hot == rhpTabScrollLeft);
    if (tabs->IsRightButtonShown())
        DrawTabScrollButton(canvas, tabs->GetRightButtonBounds(), false, repeating == rhpTabScrollRight,
                            hot == rhpTabScrollRight);
    canvas->PushClipRegion();
    // Scrolled headers may reach past the row; the clip cuts them at the headers area.
    canvas->ClipToRect(tabs->GetHeadersArea());
    for (int i = 0; i < tabs->Count(); ++i)
        DrawTab(canvas, tabs->Items(i));
    canvas->PopClipRegion();
    // The headers leave the clip in a second pass, after PopClipRegion: the pop brings back the
    // saved clip and would undo exclusions made inside it. It also lets neighbouring headers draw
    // over each other's edges before any of them is closed off.
    for (int i = 0; i < tabs->Count(); ++i) {
        // Only the part inside the row is excluded. A header at 80..140 in a row ending at 100
        // takes out 80..100, and the rest stays open for other painting.
        const TRect shown = Intersection(tabs->Items(i)->GetBounds(), tabs->GetBounds());
        if (!IsEmptyRect(shown))
            canvas->ExcludeRectFromClip(shown);
    }
}

void TdxRibbonPainter::DrawTab(TcxCanvas* canvas, TdxRibbonTabViewInfo* tab)
{
    // Stands in when the tab has no painter of its own. It lives on the stack for this one call,
    // so nothing may keep a reference to it.
    TdxRibbonTabPainter local(GetSkin());
    TdxRibbonTabPainter& painter = tab->GetPainter() != nullptr ? *tab->GetPainter() : local;
    painter.DrawBackground(canvas, tab->GetBounds(), tab->GetState());
    // While the groups are not visible, even the active tab takes the inactive font.
    const bool isActive = tab->GetTab() == FRibbon->GetActiveTab() && FRibbon->AreGroupsVisible();
    canvas->SetFont(FRibbon->GetFonts()->GetTabHeaderFont(isActive));
    // Two alphas are in play: the row's value decides the text's alignment, left-aligned at 255
    // and centred below that, while the tab's own value sets the strength of its separator, with 0
    // leaving it out.
    const BYTE alpha = FRibbon->GetViewInfo()->GetTabsViewInfo()->GetSeparatorAlpha();
    painter.DrawText(canvas, tab->GetTextBounds(), tab->GetTab()->GetCaption(), alpha == 255);
    if (tab->HasSeparator() && tab->GetSeparatorAlpha() > 0)
        painter.DrawSeparator(canvas, tab->GetSeparatorBounds(), tab->GetSeparatorAlpha());
}

void TdxRibbonPainter::DrawGroupsSite(TcxCanvas* canvas)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    TdxRibbonGroupsDockControlSite* siteWindow = FRibbon->GetGroupsDockControlSite();
    // A minimised ribbon lends the site to its tab-groups popup: there the site fills the popup,
    // which the ribbon's own layout (with no groups area) knows nothing of, and no tab lies over it.
    const bool inPopup = siteWindow != nullptr && siteWindow->GetParent() != FRibbon;
    const TRect site = inPopup ? TRect{0, 0, siteWindow->GetClientWidth(), siteWindow->GetClientHeight()}
                               : viewInfo->GetGroupsSiteBounds();
    // The site is a window of its own, so its area starts at 0,0 whatever its place in the ribbon.
    DrawGroupsArea(canvas, {0, 0, site.Right - site.Left, site.Bottom - site.Top});
    TdxRibbonTab* active = FRibbon->GetActiveTab();
    TdxRibbonTabViewInfo* header = active != nullptr && viewInfo->AreTabsShown() && !inPopup
                                       ? viewInfo->GetTabsViewInfo()->Find(active)
                                       : nullptr;
    if (header != nullptr) {
        const TPoint origin = canvas->GetWindowOrigin();
        // Header bounds are in the ribbon's coordinates, so the origin moves by the site's
        // position: with the site at top 50, a header ending at 52 shows its last two rows at the
        // top of the site. The move comes before the clip, because the headers area is in ribbon
        // coordinates too, and the old origin is put back for the scroll buttons.
        canvas->SetWindowOrigin({origin.X + site.Left, origin.Y + site.Top});
        canvas->PushClipRegion();
        canvas->ClipToRect(viewInfo->GetTabsViewInfo()->GetHeadersArea());
        DrawTab(canvas, header);
        canvas->PopClipRegion();
        canvas->SetWindowOrigin(origin);
    }
    const TdxRibbonController* controller = FRibbon->GetController();
    const int hot = controller != nullptr ? controller->GetHotPart() : 0;
    const int repeating = controller != nullptr ? controller->GetRepeatingPart() : 0;
    if (siteWindow == nullptr)
        return;
    // The scroll buttons come last, in the site's own coordinates, and lie over both the area and
    // the header.
    const TdxRibbonGroupsDockControlSiteViewInfo& buttons = siteWindow->GetViewInfo();
    if (buttons.CanScrollLeft())
        DrawGroupScrollButton(canvas, buttons.GetLeftButtonBounds(), true, repeating == rhpGroupScrollLeft,
                              hot == rhpGroupScrollLeft);
    if (buttons.CanScrollRight())
        DrawGroupScrollButton(canvas, buttons.GetRightButtonBounds(), false, repeating == rhpGroupScrollRight,
                              hot == rhpGroupScrollRight);
}

// ---- Application button --------------------------------------------------------------------------

void TdxRibbonPainter::DrawApplicationButton(TcxCanvas* canvas, const TRect& r, int state)
{
    if (!FRibbon->GetViewInfo()->IsApplicationButtonShown())
        return;
    GetSkin()->DrawApplicationButton(canvas->GetHandle(), r, state);
    TBitmap* glyph = FRibbon->GetApplicationButton()->GetGlyph();
    // With no usable glyph the form's icon takes the same inset square, so the button is never
    // left blank for want of a glyph.
    if (glyph == nullptr || glyph->Empty())
        DrawDefaultGlyph(canvas, Inflated(r, -kGlyphInset, -kGlyphInset));
    else
        DrawApplicationButtonGlyph(canvas, r, glyph);
}

void TdxRibbonPainter::DrawApplicationButtonGlyph(TcxCanvas* canvas, const TRect& r, TBitmap* glyph)
{
    // The whole glyph is fitted to this target whatever its size or proportions: a 32 by 32 glyph
    // on a 38 pixel button is drawn at 20 by 20.
    const TRect target = Inflated(r, -kGlyphInset, -kGlyphInset);
    if (IsEmptyRect(target))
        return;
    const TRect whole{0, 0, glyph->GetWidth(), glyph->GetHeight()};
    // A 32-bit glyph carries its own alpha and is blended; the other formats have one transparent
    // colour and go through the colour key below.
    if (glyph->GetPixelFormat() == pf32bit) {
        AlphaBlendBitmap(canvas->GetHandle(), glyph, target, whole, true, 255);
        return;
    }
    // The glyph's transparent colour is left out, so the button shows through it.
    TransparentBlt(canvas->GetHandle(), target.Left, target.Top, target.Right - target.Left,
                   target.Bottom - target.Top, glyph->GetCanvas()->GetHandle(), 0, 0, whole.Right, whole.Bottom,
                   ColorToRGB(glyph->GetTransparentColor()));
}

TIcon* TdxRibbonPainter::GetFormIcon()
{
    // GetParentForm gives null for a ribbon that is not on a form, and a form may have no icon;
    // both cases end at the application's icon. The result may still be empty, so the caller tests
    // it, and it stays the property of the form or the application.
    if (TCustomForm* form = GetParentForm(FRibbon); form != nullptr && !form->GetIcon()->Empty())
        return form->GetIcon();
    return Application()->GetIcon();
}

void TdxRibbonPainter::DrawDefaultGlyph(TcxCanvas* canvas, const TRect& r)
{
    if (IsEmptyRect(r))
        return;
    TIcon* icon = GetFormIcon();
    // Neither the form nor the application has an icon: the skin's own glyph stands in.
    if (icon == nullptr || icon->Empty()) {
        GetSkin()->DrawDefaultGlyph(canvas->GetHandle(), r);
        return;
    }
    // DrawIconEx stretches the icon to the given size. A width or height of 0 would mean the
    // icon's own size instead, which the empty test above rules out.
    DrawIconEx(canvas->GetHandle(), r.Left, r.Top, icon->GetHandle(), r.Right - r.Left, r.Bottom - r.Top, 0, nullptr,
               DI_NORMAL);
}

void TdxRibbonPainter::DrawAppMenuButton(HWND menuWindow)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    if (menuWindow == nullptr || !FRibbon->HandleAllocated() || !viewInfo->IsApplicationButtonShown())
        return;
    TRect ribbonRect, menuRect;
    GetWindowRect(FRibbon->GetHandle(), &ribbonRect);
    GetWindowRect(menuWindow, &menuRect);
    // The whole difference between window and client height is taken to lie above the client area,
    // which is where the button's coordinates start.
    const int nonClientTop = FRibbon->GetHeight() - FRibbon->GetClientHeight();
    TRect r = viewInfo->GetApplicationButtonRect();
    // Shifts the button from the ribbon to the menu window by way of the screen. With the ribbon's
    // window at 100,100, the menu at 104,130 and no non-client part, the shift is -4,-30: a button
    // at top 8, bottom 46 lands at -22..16, and only its lower 16 rows show over the menu.
    const int dx = ribbonRect.Left - menuRect.Left;
    const int dy = ribbonRect.Top - menuRect.Top + nonClientTop;
    r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    // A window DC starts at the window's corner, as GetWindowRect does, so the shift above fits
    // even when the menu has borders.
    const HDC dc = GetWindowDC(menuWindow);
    {
        // The inner block ends the binding before the DC is released; the shared bar canvas must
        // not stay bound to a released DC.
        TdxBarCanvasBinding binding(dc);
        DrawApplicationButton(GetBarCanvas(), r, 2);
    }
    ReleaseDC(menuWindow, dc);
}

// ---- Caption ---------------------------------------------------------------------------------------

void TdxRibbonPainter::DrawCaption(TcxCanvas* canvas, const TRect& r, bool isActive, bool isZoomed)
{
    TdxRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
    // Under composition the system supplies the caption's background, and a skin picture would
    // cover the glass.
    if (!IsCompositionEnabled())
        GetSkin()->DrawFormCaption(canvas->GetHandle(), r, isActive, isZoomed);
    // A hidden ribbon leaves an ordinary caption: icon and text, with no toolbar or application
    // button.
    if (viewInfo->IsRibbonHidden())
        DrawDefaultGlyph(canvas, SystemIconBounds(r));
    else {
        // The toolbar goes before the application button, which lies over its edge where they
        // meet.
        if (viewInfo->IsQuickAccessToolbarInCaption())
            DrawQuickAccessToolbar(canvas, viewInfo->GetQuickAccessToolbarRect(), isActive);
        if (viewInfo->IsApplicationButtonShown())
            DrawApplicationButton(canvas, viewInfo->GetApplicationButtonRect(), viewInfo->GetApplicationButtonState());
        else
            DrawDefaultGlyph(canvas, SystemIconBounds(r));
    }
    DrawCaptionText(canvas, viewInfo->GetCaptionTextRect(), viewInfo->GetDocumentName(), viewInfo->GetCaption(),
                    isActive);
}

TColor TdxRibbonPainter::GetDocumentNameColor(bool isActive)
{
    const TColor own = FRibbon->GetFonts()->GetDocumentNameColor();
    // clDefault means that no colour was set for the document name, so the skin decides.
    if (own != clDefault)
        return own;
    return GetSkin()->GetTextColor(isActive ? 2 : 1);
}

void TdxRibbonPainter::DrawCaptionText(TcxCanvas* canvas, const TRect& r, const AnsiString& documentName,
                                       const AnsiString& caption, bool isActive)
{
    // Set before the branch because both ways need it, and the glass version also measures the
    // text with it.
    canvas->SetFont(FRibbon->GetFonts()->GetFormCaptionFont(isActive));
    if (IsCompositionEnabled()) {
        DrawGlassCaptionText(canvas, r, documentName, caption, isActive);
        return;
    }
    TRect bounds = r;
    // A clear brush lets the caption's picture show behind the letters. It goes back to solid
    // afterwards, since the canvas is shared with later drawing.
    canvas->GetBrush()->SetStyle(bsClear);
    // The highlight covers the leading documentName.size() characters: for "Doc1" followed by " -
    // App" the first 4 take the document name's colour and the rest keep the font's. An empty name
    // highlights nothing.
    DrawCanvasTextWithHighlight(canvas, documentName + caption, bounds, kCaptionTextFlags, 0,
                                int(documentName.size()), kNoHighlightBackground, GetDocumentNameColor(isActive));
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TdxRibbonPainter::DrawGlassCaptionText(TcxCanvas* canvas, const TRect& r, const AnsiString& documentName,
                                            const AnsiString& caption, bool)
{
    const AnsiString line = documentName + caption;
    canvas->GetBrush()->SetStyle(bsClear);
    TCustomForm* form = FRibbon->GetRibbonForm();
    // A maximised form gets white text from the left edge of r, drawn without the ellipsis cut or
    // the glow allowance.
    if (form != nullptr && form->GetWindowState() == wsMaximized) {
        canvas->GetFont()->SetColor(clWhite);
        canvas->DrawText(line, r, tfLeft | tfCenterV | tfSingleLine);
    } else {
        // The cut leaves room for the glow, and the box is then centred with that room added back.
        // In a 300 pixel caption the text may take 280; if it measures 100, the box is 120 wide
        // and starts 90 from the left. Under 20 pixels the cut is empty, and max keeps the box
        // from starting left of r.
        const AnsiString cut = GetEllipsisText(canvas->GetHandle(), line, r.Right - r.Left - kGlowRoom);
        const int width = canvas->GetTextWidth(cut) + kGlowRoom;
        const int left = r.Left + std::max(0, (r.Right - r.Left - width) / 2);
        canvas->DrawText(cut, {left, r.Top, left + width, r.Bottom}, tfCenterH | tfCenterV | tfSingleLine);
    }
    canvas->GetBrush()->SetStyle(bsSolid);
}

AnsiString TdxRibbonPainter::GetEllipsisText(HDC dc, const AnsiString& text, int width)
{
    if (text.empty() || width <= 0)
        return AnsiString();
    // The cut goes into a copy: DT_MODIFYSTRING may make the text longer than the caption (the
    // dots replace fewer characters than they take), and the caption itself must stay as it is.
    AnsiString copy = text;
    // Only the width limits the cut; the height of 32 has no effect on a single line.
    TRect r{0, 0, width, 32};
    // DT_CALCRECT makes the call measure without drawing, and DT_MODIFYSTRING writes the shortened
    // text back into the copy.
    DrawText(dc, copy, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    return copy;
}

void TdxRibbonPainter::DrawFormBorders(TcxCanvas* canvas, const TRect& r, const TRect& borders, bool isActive)
{
    GetSkin()->DrawFormBorders(canvas->GetHandle(), r, borders, FRibbon->GetCaptionHeight(), isActive);
}

void TdxRibbonPainter::DrawFormBorderIcon(TcxCanvas* canvas, const TRect& r, int kind, int state)
{
    GetSkin()->DrawFormCaptionButton(canvas->GetHandle(), r, kind, state);
}

// ---- TdxRibbonTabPainter ---------------------------------------------------------------------------

TdxRibbonTabPainter::TdxRibbonTabPainter(TdxCustomRibbonSkin* skin) : FSkin(skin) {}

// The skin is borrowed as well, so a painter kept by a tab must not be used after its skin is
// gone.
TdxRibbonTabPainter::~TdxRibbonTabPainter() = default;

void TdxRibbonTabPainter::DrawBackground(TcxCanvas* canvas, const TRect& r, int state)
{
    FSkin->DrawTab(canvas->GetHandle(), r, state);
}

void TdxRibbonTabPainter::DrawSeparator(TcxCanvas* canvas, const TRect& r, BYTE alpha)
{
    FSkin->DrawTabSeparator(canvas->GetHandle(), r, alpha);
}

void TdxRibbonTabPainter::DrawText(TcxCanvas* canvas, const TRect& r, const AnsiString& caption, bool leftAligned)
{
    // The clear brush keeps the text from painting a box over the header's background; solid is
    // restored for the next user of the canvas.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->DrawText(caption, r, tfSingleLine | tfBottom | (leftAligned ? tfLeft : tfCenterH));
    canvas->GetBrush()->SetStyle(bsSolid);
}

// ---- The ribbon form's non-client painter ------------------------------------------------------------

void TdxCustomRibbon::DrawRibbonFormCaption(TcxCanvas* canvas, const TRect& rect, const AnsiString&, bool active,
                                            bool zoomed)
{
    // The caption string handed in is ignored: DrawCaption takes the document name and caption
    // from the view info, which keeps them apart for colouring.
    GetRibbonPainter()->DrawCaption(canvas, rect, active, zoomed);
}

void TdxCustomRibbon::DrawRibbonFormBorders(TcxCanvas* canvas, const TRect& rect, const TRect& borders, bool active)
{
    GetRibbonPainter()->DrawFormBorders(canvas, rect, borders, active);
}

void TdxCustomRibbon::DrawRibbonFormBorderIcon(TcxCanvas* canvas, const TRect& rect, int glyphKind, int state)
{
    GetRibbonPainter()->DrawFormBorderIcon(canvas, rect, glyphKind, state);
}

TColor TdxCustomRibbon::GetCaptionAreaColor()
{
    return GetSkin()->GetPartColor(15, 0);
}

HRGN TdxCustomRibbon::GetApplicationButtonRegion()
{
    return GetViewInfo()->CreateApplicationButtonRegion();
}
