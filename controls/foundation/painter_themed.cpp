/*
 * Draws controls through Windows visual styles and falls back to the inherited drawing where no
 * theme is at hand. A themed method asks for the handle of its control type at the time of the
 * call, turns the button state into a theme state, often through one of the tables, and paints the
 * matching part. No handle is kept between calls, so a size and its drawing make the same null
 * test to stay in step.
 */
#include "controls/foundation/painter_themed.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_shapes.h"
#include "controls/foundation/visual_styles.h"
#include "platform/gdi/draw_text.h"

IMPLEMENT_CLASS(TcxWinXPLookAndFeelPainter)

namespace {
// Theme parts and properties.
constexpr int BP_PUSHBUTTON = 1;
constexpr int BP_CHECKBOX = 3;
// Part numbers count separately within each theme class, which is why several parts are 1; a
// number is valid only with the handle of its own class.
constexpr int HP_HEADERITEM = 1;
constexpr int WP_SMALLCLOSEBUTTON = 19;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int TP_BUTTON = 1;
constexpr int TVP_GLYPH = 2;
constexpr int SBP_ARROWBTN = 1;
constexpr int SBP_THUMBBTNHORZ = 2;
constexpr int SBP_THUMBBTNVERT = 3;
constexpr int SBP_LOWERTRACKHORZ = 4;
constexpr int SBP_UPPERTRACKHORZ = 5;
constexpr int SBP_LOWERTRACKVERT = 6;
constexpr int SBP_UPPERTRACKVERT = 7;
constexpr int SBP_GRIPPERHORZ = 8;
constexpr int SBP_GRIPPERVERT = 9;
constexpr int SBP_SIZEBOX = 10;
constexpr int LISTVIEW_BORDER_PART = 5;
constexpr int TMT_FILLCOLOR = 204;
constexpr int TMT_BORDERCOLOR = 3801;
constexpr int TMT_TEXTCOLOR = 3803;

// Theme states by button state: default, normal, hot, pressed, disabled.
constexpr int kPushButtonStates[] = {5, 1, 2, 3, 4};
// Default shares state 1 with normal, since the parts drawn with this table have no look of their
// own for a default button.
constexpr int kPlainStates[] = {1, 1, 2, 3, 4};
// For a toolbar button 2 is the hot look and 5 the checked one: at rest the button already shows a
// face, and hot needs a different state to stand out.
constexpr int kNavigatorStates[] = {2, 2, 5, 3, 4};
// The checked box states lie four above the unchecked ones in kPlainStates, so hot goes from 2 to
// 6.
constexpr int kCheckedStates[] = {5, 5, 6, 7, 8};
// The last entry reuses the normal state, so a disabled header looks like an enabled one.
constexpr int kHeaderStates[] = {1, 1, 2, 3, 1};

HTHEME Theme(TdxThemedObjectType type) { return GetThemeHandle(type); }

int ArrowState(TcxArrowDirection direction, TcxButtonState state)
{
    const int base = state == cxbsHot ? 2 : state == cxbsPressed ? 3 : state == cxbsDisabled ? 4 : 1;
    // Four states per direction, in the order up, down, left, right: a pressed left arrow is 2 * 4
    // + 3 = 11.
    return direction * 4 + base;
}

TRect ContentInsets(HTHEME theme, int part, int state)
{
    TRect content{};
    // Measures a 100 by 100 sample: a content area of {3, 3, 97, 97} means 3 pixels on all sides.
    // A failed call yields zero insets.
    if (GetThemeBackgroundContentRect(theme, nullptr, part, state, {0, 0, 100, 100}, content) != 0)
        return {};
    return {content.Left, content.Top, 100 - content.Right, 100 - content.Bottom};
}
} // namespace

void TcxWinXPLookAndFeelPainter::DrawThemeHeaderText(TcxCanvas* canvas, HTHEME theme, int part, int state,
                                                     const TRect& textR, const TcxTextOptions& options,
                                                     bool showPrefix, const AnsiString& text, TFont* font,
                                                     TColor textColor)
{
    if (text.empty())
        return;
    if (font != nullptr)
        canvas->SetFont(font);
    canvas->GetFont()->SetColor(textColor);
    TRect at = textR;
    // DT_VCENTER and DT_BOTTOM work on single-line text alone, so a wrapped block is measured
    // first and its top moved. In a rectangle 40 high, a block of 26 starts at 7 when centred and
    // at 14 when at the bottom.
    if (options.MultiLine && options.AlignV != taAlignTop) {
        TRect wrapped{0, 0, RectWidth(at), 0};
        canvas->CalcTextRect(text, wrapped, tfLeft | tfTop | tfWordBreak);
        at.Top = options.AlignV == taAlignBottom ? at.Bottom - RectHeight(wrapped)
                                                 : (at.Top + at.Bottom - RectHeight(wrapped)) / 2;
    }
    // Both tables are indexed by the alignment enums, so their order must follow the enumerators.
    constexpr DWORD kHorizontal[] = {0, DT_RIGHT, DT_CENTER};
    constexpr DWORD kVertical[] = {0, DT_BOTTOM, DT_VCENTER};
    DWORD flags = DT_EDITCONTROL | kHorizontal[options.AlignH] | kVertical[options.AlignV];
    flags |= options.MultiLine ? DT_WORDBREAK : DT_SINGLELINE;
    if (options.ShowEndEllipsis)
        flags |= DT_END_ELLIPSIS;
    if (!showPrefix)
        flags |= DT_NOPREFIX;
    DrawThemeTextAnsi(theme, canvas->GetHandle(), part, state, text, flags, at);
}

TcxLookAndFeelStyle TcxWinXPLookAndFeelPainter::GetPainterStyle() { return lfsNative; }

TColor TcxWinXPLookAndFeelPainter::ColorQuery33()
{
    COLORREF color = 0;
    // A result of 0 is success; COLORREF and TColor have the same byte order, so the cast is
    // enough.
    if (HTHEME theme = Theme(totComboBox); theme != nullptr && GetThemeColor(theme, 1, 1, TMT_BORDERCOLOR, color) == 0)
        return TColor(color);
    return TcxStandardLookAndFeelPainter::ColorQuery33();
}

// A fixed pale yellow, red and green at FF and blue at D5, that does not follow the theme.
TColor TcxWinXPLookAndFeelPainter::ColorQuery35() { return TColor(0xD5FFFF); }

void TcxWinXPLookAndFeelPainter::DrawScrollBarArrowButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                                          TcxArrowDirection direction, bool drawFace)
{
    if (HTHEME theme = Theme(totScrollBar))
        DrawThemeBackground(theme, canvas->GetHandle(), SBP_ARROWBTN, ArrowState(direction, state), r);
    else
        TcxStandardLookAndFeelPainter::DrawScrollBarArrowButton(canvas, r, state, direction, drawFace);
}

void TcxWinXPLookAndFeelPainter::DrawButtonFace(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    if (HTHEME theme = Theme(totButton))
        DrawThemeBackground(theme, canvas->GetHandle(), BP_PUSHBUTTON, kPushButtonStates[state], r);
    else
        TcxStandardLookAndFeelPainter::DrawButtonFace(canvas, r, state);
}

// Follows DrawBorder: a one-pixel ring with a theme, two nested frames without.
int TcxWinXPLookAndFeelPainter::GetBorderSize() { return Theme(totListView) != nullptr ? 1 : 2; }

void TcxWinXPLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, const TRect& r)
{
    HTHEME theme = Theme(totListView);
    if (theme == nullptr) {
        TcxStandardLookAndFeelPainter::DrawBorder(canvas, r);
        return;
    }
    // The clip hole confines the theme part to the outer pixel ring, so a control's content is
    // left alone. PushDC and PopDC enclose it, or the hole would stay in force for later drawing.
    canvas->PushDC();
    canvas->ExcludeRectFromClip(InflateRectBy(r, -1, -1));
    DrawThemeBackground(theme, canvas->GetHandle(), LISTVIEW_BORDER_PART, 0, r);
    canvas->PopDC();
}

int TcxWinXPLookAndFeelPainter::GetButtonBorderSize(TcxButtonState state)
{
    if (HTHEME theme = Theme(totButton))
        return ContentInsets(theme, BP_PUSHBUTTON, kPushButtonStates[state]).Left;
    return 2;
}

TColor TcxWinXPLookAndFeelPainter::GetButtonColor(TcxButtonState state)
{
    COLORREF color = 0;
    if (HTHEME theme = Theme(totButton);
        theme != nullptr && GetThemeColor(theme, BP_PUSHBUTTON, kPushButtonStates[state], TMT_FILLCOLOR, color) == 0)
        return TColor(color);
    return clBtnFace;
}

int TcxWinXPLookAndFeelPainter::ButtonExtraMetric() { return 2; }

// Zero, as the theme's pressed state already shows the press; DrawButton accordingly leaves the
// caption in place.
int TcxWinXPLookAndFeelPainter::GetButtonPressedOffset() { return 0; }

TColor TcxWinXPLookAndFeelPainter::GetButtonTextColor(TcxButtonState state, TColor color)
{
    COLORREF themed = 0;
    if (HTHEME theme = Theme(totButton);
        theme != nullptr && GetThemeColor(theme, BP_PUSHBUTTON, kPushButtonStates[state], TMT_TEXTCOLOR, themed) == 0)
        return TColor(themed);
    return TcxStandardLookAndFeelPainter::GetButtonTextColor(state, color);
}

void TcxWinXPLookAndFeelPainter::DrawButton(TcxCanvas* canvas, TRect r, const AnsiString& caption,
                                            TcxButtonState state, bool drawBorder, TColor faceColor, TColor textColor)
{
    HTHEME theme = Theme(totButton);
    if (theme == nullptr) {
        TcxStandardLookAndFeelPainter::DrawButton(canvas, r, caption, state, drawBorder, faceColor, textColor);
        return;
    }
    // The drawBorder flag and both colours have no effect here, because the theme part includes
    // border and face.
    DrawThemeBackground(theme, canvas->GetHandle(), BP_PUSHBUTTON, kPushButtonStates[state], r);
    if (!caption.empty())
        DrawThemeTextAnsi(theme, canvas->GetHandle(), BP_PUSHBUTTON, kPushButtonStates[state], caption,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, r);
}

void TcxWinXPLookAndFeelPainter::DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    if (HTHEME theme = Theme(totTreeView)) {
        DrawThemeBackground(theme, canvas->GetHandle(), TVP_GLYPH, expanded ? 2 : 1, r);
        canvas->ExcludeRectFromClip(r);
    } else {
        TcxStandardLookAndFeelPainter::DrawExpandButton(canvas, r, expanded, color);
    }
}

bool TcxWinXPLookAndFeelPainter::ExpandButtonFlag() { return false; }

int TcxWinXPLookAndFeelPainter::GetExpandButtonSize()
{
    TSize size{};
    // Measures the opened glyph, state 2, and reports its width alone. The 12 returned otherwise
    // is the size of the classic button.
    if (HTHEME theme = Theme(totTreeView); theme != nullptr &&
                                           GetThemePartSize(theme, nullptr, TVP_GLYPH, 2, nullptr, TS_TRUE, size) == 0)
        return size.cx;
    return 12;
}

bool TcxWinXPLookAndFeelPainter::ShowsHotParts() { return true; }

// The themed box has its border inside the part that DrawCheckTick paints, so no separate width is
// reserved and DrawCheckBorder draws nothing.
int TcxWinXPLookAndFeelPainter::CheckBoxBorderWidth() { return Theme(totButton) != nullptr ? 0 : 2; }

void TcxWinXPLookAndFeelPainter::DrawCheckTick(TcxCanvas* canvas, const TRect& r, TcxButtonState state, bool checked,
                                               TColor tickColor)
{
    // Paints the whole box, not just the tick, and does so when unchecked too.
    if (HTHEME theme = Theme(totButton))
        DrawThemeBackground(theme, canvas->GetHandle(), BP_CHECKBOX,
                            checked ? kCheckedStates[state] : kPlainStates[state], r);
    else
        TcxStandardLookAndFeelPainter::DrawCheckTick(canvas, r, state, checked, tickColor);
}

void TcxWinXPLookAndFeelPainter::DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    if (Theme(totButton) == nullptr)
        TcxStandardLookAndFeelPainter::DrawCheckBorder(canvas, r, state);
}

void TcxWinXPLookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                            TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
                                            const TcxTextOptions& options, const AnsiString& text, TFont* font,
                                            TColor textColor, TColor bkColor,
                                            const TcxDrawBackgroundEvent& onDrawBackground, bool rightEdge,
                                            bool lastFlag)
{
    HTHEME theme = Theme(totHeader);
    if (theme == nullptr) {
        TcxStandardLookAndFeelPainter::DrawHeader(canvas, r, textR, neighbors, borders, state, options, text, font,
                                                  textColor, bkColor, onDrawBackground, rightEdge, lastFlag);
        return;
    }
    // Neighbours, borders, background colour and the onDrawBackground event play no part once a
    // theme paints the header.
    DrawThemeBackground(theme, canvas->GetHandle(), HP_HEADERITEM, kHeaderStates[state], r);
    // Header text does shift by a pixel when pressed, unlike button captions.
    const TRect at = state == cxbsPressed ? RectOffset(textR, 1, 1) : textR;
    DrawThemeHeaderText(canvas, theme, HP_HEADERITEM, kHeaderStates[state], at, options, false, text, font, textColor);
}

// Stays empty even without a theme, so this painter inverts nothing over the fallback header
// either.
void TcxWinXPLookAndFeelPainter::InvertHeaderRect(TcxCanvas*, const TRect&) {}

void TcxWinXPLookAndFeelPainter::DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending)
{
    DrawSortArrowLines(canvas, r, ascending, SortArrowSize(), clBtnShadow, clBtnShadow);
}

bool TcxWinXPLookAndFeelPainter::HeaderFlagSecond() { return true; }

TSize TcxWinXPLookAndFeelPainter::SortArrowSize() { return {7, 8}; }

int TcxWinXPLookAndFeelPainter::GetFooterBorderSize() { return 1; }

int TcxWinXPLookAndFeelPainter::GetFooterSeparatorSize() { return 1; }

bool TcxWinXPLookAndFeelPainter::FooterFlag() { return false; }

void TcxWinXPLookAndFeelPainter::DrawSmallCloseButton(TcxCanvas* canvas, TRect r, TcxButtonState state)
{
    if (HTHEME theme = Theme(totWindow))
        DrawThemeBackground(theme, canvas->GetHandle(), WP_SMALLCLOSEBUTTON, kPlainStates[state], r);
    else
        TcxStandardLookAndFeelPainter::DrawSmallCloseButton(canvas, r, state);
}

void TcxWinXPLookAndFeelPainter::DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state,
                                                    bool useBlueArrow)
{
    // The arrow is part of the theme image, so useBlueArrow matters in the fallback only.
    if (HTHEME theme = Theme(totComboBox))
        DrawThemeBackground(theme, canvas->GetHandle(), CP_DROPDOWNBUTTON, kPlainStates[state], r);
    else
        TcxStandardLookAndFeelPainter::DrawDropDownButton(canvas, r, state, useBlueArrow);
}

void TcxWinXPLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r,
                                                   TcxScrollBarPart part, TcxButtonState state)
{
    if (RectIsEmpty(r))
        return;
    HTHEME theme = Theme(totScrollBar);
    if (theme == nullptr) {
        TcxStandardLookAndFeelPainter::DrawScrollBarPart(canvas, horizontal, r, part, state);
        return;
    }
    // Unlike in the classic drawing, a disabled thumb is still painted, in state 4.
    const int partState = state == cxbsHot ? 2 : state == cxbsPressed ? 3 : state == cxbsDisabled ? 4 : 1;
    HDC dc = canvas->GetHandle();
    switch (part) {
    case sbpThumbnail:
        DrawThemeBackground(theme, dc, horizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, partState, r);
        // The grip goes over the thumb and has no states, hence 0.
        DrawThemeBackground(theme, dc, horizontal ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT, 0, r);
        break;
    case sbpPageUp:
        DrawThemeBackground(theme, dc, horizontal ? SBP_LOWERTRACKHORZ : SBP_LOWERTRACKVERT, partState, r);
        break;
    case sbpPageDown:
        DrawThemeBackground(theme, dc, horizontal ? SBP_UPPERTRACKHORZ : SBP_UPPERTRACKVERT, partState, r);
        break;
    case sbpLineUp:
    case sbpLineDown:
        // Takes the button state itself, not partState, because ArrowState does its own mapping
        // per direction.
        DrawScrollBarArrowButton(canvas, r, state, ScrollBarPartArrow(horizontal, part), true);
        break;
    case sbpNone: break;
    }
}

void TcxWinXPLookAndFeelPainter::PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor)
{
    if (HTHEME theme = Theme(totScrollBar)) {
        // The size box image does not cover its whole rectangle, so the background goes down
        // first.
        canvas->FillRectColor(r, bkColor);
        DrawThemeBackground(theme, canvas->GetHandle(), SBP_SIZEBOX, 1, r);
    } else {
        TcxCustomLookAndFeelPainter::PaintSizeGrip(canvas, r, clDefault);
    }
}

void TcxWinXPLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    if (HTHEME theme = Theme(totToolBar))
        DrawThemeBackground(theme, canvas->GetHandle(), TP_BUTTON, kNavigatorStates[state], r);
    else
        TcxCustomLookAndFeelPainter::DrawNavigatorButton(canvas, r, state);
}
