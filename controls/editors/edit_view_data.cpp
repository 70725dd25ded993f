/*
 * Turns an editor's properties, style and mouse position into the view info used for painting, and
 * measures the size an editor needs. CreateOf makes the object and Setup caches what depends on
 * properties and look-and-feel. Calculate then runs in a fixed order (state, border and colours,
 * buttons, client area, popup border), where later steps read what earlier ones left in the view
 * info or in members such as FContainerState and FBounds. GetEditSize takes the borders and
 * buttons from such a layout and adds the content. Without a live Edit, members such as Focused
 * stand in for it.
 */
#include "controls/editors/edit_view_data.h"

#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_host.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/verify.h"

#include <algorithm>

IMPLEMENT_CLASS(TcxCustomEditViewData)

namespace {

// The native theme states of the edit field.
constexpr int kEditThemeNormal = 1;
constexpr int kEditThemeHot = 2;
constexpr int kEditThemeDisabled = 4;
constexpr int kEditThemeFocused = 5;
constexpr int kEditThemeReadOnly = 6;
constexpr int kThemeFillColorProperty = 204;

// The shift flags that matter for hot tracking; keyboard modifiers are masked out with this set.
const TShiftState kMouseShift{ssLeft, ssRight, ssMiddle, ssDouble};

// Gives the width to the listed edges and 0 to the others: width 2 with left and top yields {2, 2,
// 0, 0}.
TRect ExtentOnEdges(int width, TcxBorders edges)
{
    return {edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0, edges.Contains(bRight) ? width : 0,
            edges.Contains(bBottom) ? width : 0};
}

TcxEditButtonStyle ButtonStyleOfKind(TcxLookAndFeelKind kind)
{
    switch (kind) {
    case lfFlat: return btsFlat;
    case lfStandard: return bts3D;
    case lfUltraFlat: return btsUltraFlat;
    default: return btsOffice11;
    }
}

TcxEditButtonStyle ButtonStyleOfBorder(TcxEditBorderStyle borderStyle)
{
    switch (borderStyle) {
    case ebsNone: return btsSimple;
    case ebsSingle: return btsHotFlat;
    case ebsFlat: return btsFlat;
    case ebsUltraFlat: return btsUltraFlat;
    case ebsOffice11: return btsOffice11;
    default: return bts3D; // thick and 3D
    }
}

TcxEditPopupBorderStyle PopupBorderOfKind(TcxLookAndFeelKind kind)
{
    switch (kind) {
    case lfFlat: return epbsFlat;
    case lfStandard: return epbsFrame3D;
    default: return epbsSingle;
    }
}

// Coarser than the mapping by kind: a 3D or thick border also gives a single popup border here,
// not a 3D frame.
TcxEditPopupBorderStyle PopupBorderOfBorder(TcxEditBorderStyle borderStyle)
{
    return borderStyle == ebsNone || borderStyle == ebsFlat ? epbsFlat : epbsSingle;
}

void ApplySizeConstraint(int& value, int maxValue, int minValue)
{
    // A limit of 0 means no limit. The minimum is applied last and wins a conflict: 50 with
    // maximum 30 and minimum 40 becomes 30, then 40.
    if (maxValue != 0)
        value = std::min(value, maxValue);
    if (minValue != 0)
        value = std::max(value, minValue);
}

} // namespace

std::unique_ptr<TcxCustomEditViewData> TcxCustomEditViewData::CreateOf(TClass cls, TcxCustomEditProperties* properties,
                                                                       TcxCustomEditStyle* style, bool isInplace)
{
    std::unique_ptr<TObject> object(CreateObject(cls));
    // The class is checked while the unique_ptr still owns the object; the static_cast after it
    // depends on this check.
    Verify(dynamic_cast<TcxCustomEditViewData*>(object.get()) != nullptr);
    std::unique_ptr<TcxCustomEditViewData> viewData(static_cast<TcxCustomEditViewData*>(object.release()));
    viewData->Setup(properties, style, isInplace);
    return viewData;
}

void TcxCustomEditViewData::Setup(TcxCustomEditProperties* properties, TcxCustomEditStyle* style, bool isInplace)
{
    FProperties = properties;
    FStyle = style;
    FIsInplace = isInplace;
    Initialize();
    SelectionColor = clDefault;
    SelectionTextColor = clDefault;
    // Must come last: it reads the properties, the style and the in-place flag set above.
    InitCacheData();
}

void TcxCustomEditViewData::Initialize()
{
    InplaceOffsets = {};
    Enabled = true;
}

void TcxCustomEditViewData::InitCacheData()
{
    // These are snapshots. A later change to the buttons, the alignment or the look-and-feel shows
    // up here only when InitCacheData runs again.
    FVisibleButtonCount = FProperties->GetButtons()->GetVisibleCount();
    FFormattedByData = !FProperties->IsValueFormattedByData(false);
    FHorzAlignment = FProperties->GetAlignment()->GetHorz();
    FNativeStyle = IsNativeStyle(FStyle->GetLookAndFeel());
    // Needs FNativeStyle from the line before for the vertical correction.
    GetEditContentParams(ContentParams);
}

TRect TcxCustomEditViewData::GetDefaultContentOffsets()
{
    return FIsInplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3};
}

void TcxCustomEditViewData::GetEditContentParams(TcxEditContentParams& params)
{
    params.Offsets = GetDefaultContentOffsets();
    // Brings the horizontal total to 3 whatever the offsets are: 1 + 1 leaves a correction of 1,
    // and GetEditContentSizeCorrection adds them up to 3 again.
    params.SizeCorrectionH = 3 - (params.Offsets.Left + params.Offsets.Right);
    params.SizeCorrectionV = FNativeStyle ? GetNativeInplaceHeightCorrection(FProperties, FIsInplace) : 0;
    params.ExternalBorderBounds = {};
    // Bit 0 is clear, so GetPaintOptions does not add cxepoContentOption for these defaults.
    params.Options = 2;
}

TSize TcxCustomEditViewData::GetEditContentSizeCorrection()
{
    // With the default offsets and no native style, the height correction is 1 + 3 = 4 for a
    // stand-alone editor and 1 + 1 = 2 in place.
    const TcxEditContentParams& p = ContentParams;
    return {p.Offsets.Left + p.Offsets.Right + p.SizeCorrectionH, p.Offsets.Top + p.Offsets.Bottom + p.SizeCorrectionV};
}

bool TcxCustomEditViewData::IsNativeStyle(TcxLookAndFeel* lookAndFeel)
{
    return lookAndFeel->GetNativeStyle() && IsThemeAvailable(true, totEdit);
}

bool TcxCustomEditViewData::HasShadow() { return FStyle->GetShadow() && !FNativeStyle; }

bool TcxCustomEditViewData::CanPressButton(TcxCustomEditViewInfo*, int) { return true; }

bool TcxCustomEditViewData::IsButtonPressed(TcxCustomEditViewInfo*, int) { return false; }

void TcxCustomEditViewData::EditValueToDisplayText(const Variant&, AnsiString& text) { text.clear(); }

void TcxCustomEditViewData::GetDisplayTextForValue(const Variant& value, AnsiString& text)
{
    EditValueToDisplayText(value, text);
    // The handler runs after the conversion, so it is given the finished text, which is empty
    // unless a descendant converts the value.
    if (OnGetDisplayText)
        OnGetDisplayText(this, text);
}

bool TcxCustomEditViewData::GetEditFocused() { return Edit != nullptr ? Edit->HostFocused() : Focused; }

int TcxCustomEditViewData::GetPressedButtonIndex() { return Edit != nullptr ? Edit->PressedButtonIndex() : -1; }

Byte TcxCustomEditViewData::GetPaintOptions() const
{
    Byte options = PaintOptionBits;
    if (!RectIsEmpty(ContentParams.ExternalBorderBounds))
        options |= cxepoOuterBorder;
    if ((ContentParams.Options & 1) != 0)
        options |= cxepoContentOption;
    return options;
}

const TcxCustomEditStyle* TcxCustomEditViewData::BaseStyle() const { return FStyle->GetBaseStyle(); }

// ---- Calculation -------------------------------------------------------------------------------

void TcxCustomEditViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                      TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    // Only mouse buttons may keep the editor from becoming hot; a held Ctrl or Shift key must not.
    shift *= kMouseShift;
    // Saved before CalculateState overwrites it, for the comparison of border widths below.
    const TcxEditBorderStyle previousBorder = viewInfo->EditBorderStyle;
    CalculateState(bounds, p, button, shift, viewInfo, isMouseEvent);
    // A thinner border widens the active area, which may make the editor hot after all.
    if (!FIsInplace && !FNativeStyle &&
        GetContainerBorderWidth(TcxContainerBorderStyle(viewInfo->EditBorderStyle)) <
            GetContainerBorderWidth(TcxContainerBorderStyle(previousBorder)))
        CalculateState(bounds, p, button, shift, viewInfo, isMouseEvent);
    viewInfo->BorderStyle = TcxContainerBorderStyle(viewInfo->EditBorderStyle);
    // Must be set before CalculateContainerProperties, because GetBorderColor reads the state from
    // this member.
    FContainerState = viewInfo->ContainerState;
    viewInfo->EditProperties = FProperties;
    const Byte buttonsView = FProperties->GetButtonsViewStyle();
    // A measuring pass lays out in unbounded width: sharing it would make the buttons endless.
    const bool measuring = bounds.Right == INT_MAX;
    // In place, any view style but the normal one makes the buttons fill the editor; a stand-alone
    // editor does so for buttons-only alone.
    FButtonsFillMode = !measuring && (FIsInplace ? buttonsView != kButtonsViewStyleNormal
                                                 : buttonsView == kButtonsViewStyleButtonsOnly);
    // GetClientExtent measures the buttons' distance from these bounds.
    FBounds = bounds;
    viewInfo->Painter = FStyle->GetLookAndFeel()->GetSkinPainter();
    viewInfo->Bounds = bounds;
    TakeEditState(viewInfo);
    CalculateContainerProperties(viewInfo);
    // The buttons must be laid out before the client area and the popup border, since both depend
    // on the buttons in the view info.
    CalculateButtonsViewInfo(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    viewInfo->ClientRect = RectInsideMargins(bounds, GetClientExtent(canvas, viewInfo));
    viewInfo->InnerEditRect =
        Edit != nullptr && Edit->HasInnerEdit() ? Edit->InnerEditBounds() : viewInfo->ClientRect;
    CalculatePopupBorderStyle(viewInfo);
}

void TcxCustomEditViewData::CalculateState(const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                                           TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    viewInfo->ContainerState = GetContainerState(bounds, p, button, shift, isMouseEvent);
    FActiveOrHot = FContainerState.Contains(cxcsFocused) || FContainerState.Contains(cxcsHot);
    // Mode 0 means no hot tracking, 1 tracking while idle, 2 tracking while focused or hot.
    if (IsDesigning || !FStyle->GetHotTrack() || FIsInplace)
        viewInfo->HotTrackMode = 0;
    else
        viewInfo->HotTrackMode = FActiveOrHot ? 2 : 1;
    viewInfo->HotState = TcxContainerHotState(viewInfo->HotTrackMode);
    // From here on the live editor's active style applies, so the border style below and the later
    // steps of Calculate read from it.
    if (Edit != nullptr)
        FStyle = Edit->ActiveStyle();
    // A native stand-alone editor reports the normal style's border unchanged. Otherwise
    // GetBorderStyle applies, which gives ebsNone in place and turns the ultra-flat and Office 11
    // borders into a single one.
    viewInfo->EditBorderStyle = FIsInplace || !FNativeStyle ? GetBorderStyle() : BaseStyle()->GetBorderStyle();
}

TcxContainerState TcxCustomEditViewData::GetContainerState(const TRect& bounds, const TPoint& p, int, TShiftState shift,
                                                           bool)
{
    // Disabled comes before design mode, and both return early, so neither can be combined with
    // focused or hot.
    if (!Enabled)
        return TcxContainerState{cxcsDisabled};
    if (IsDesigning)
        return TcxContainerState{cxcsNormal};
    TcxContainerState state{GetEditFocused() ? cxcsFocused : cxcsNormal};
    const TRect activeArea = Edit != nullptr ? Edit->ActiveAreaRect(bounds) : RectInsideMargins(bounds, InplaceOffsets);
    // A pressed button blocks the hot state unless the editor itself has captured the mouse, so
    // dragging across from another control does not light it up. Hot is added to focused or normal
    // and doesn't replace it.
    if (RectContainsPoint(activeArea, p) && (shift.Empty() || (Edit != nullptr && Edit->HasMouseCapture())))
        state.Include(cxcsHot);
    return state;
}

void TcxCustomEditViewData::TakeEditState(TcxCustomEditViewInfo* viewInfo)
{
    viewInfo->Enabled = Enabled;
    viewInfo->Focused = GetEditFocused();
    // This and the other flags taken from Edit are false when there is no live editor.
    viewInfo->EraseBackground = Edit != nullptr && Edit->NeedEraseBackground();
    viewInfo->InnerEditVisible = Edit != nullptr && Edit->HasInnerEdit() && Edit->IsInnerEditVisible();
    viewInfo->IsPaintCopy = Edit != nullptr && Edit->IsPaintingCopy();
    viewInfo->IsInnerControl = Edit != nullptr && Edit->HasInnerControl();
    viewInfo->IsDesigning = IsDesigning;
    viewInfo->IsInplace = FIsInplace;
    viewInfo->IsDescendantFlag = IsDescendantFlag;
    viewInfo->PaintOptions = GetPaintOptions();
    viewInfo->Edges = FStyle->GetEdges();
    viewInfo->Font = FStyle->IsDirectAccessMode() ? FStyle->GetFont() : FStyle->GetPaintFont();
    // HasShadow does not look at the in-place flag, so it is tested here.
    viewInfo->Shadow = HasShadow() && !FIsInplace;
    viewInfo->DescendantData = DescendantData;
    viewInfo->Edit = Edit;
}

void TcxCustomEditViewData::CalculateContainerProperties(TcxCustomEditViewInfo* viewInfo)
{
    viewInfo->NativeStyle = FNativeStyle;
    // The order sets the priority: disabled, read-only, focused, hot, normal. A focused read-only
    // editor therefore gets the read-only state.
    if (!FNativeStyle)
        viewInfo->NativeState = 0;
    else if (!Enabled)
        viewInfo->NativeState = kEditThemeDisabled;
    else if (FProperties->GetReadOnly())
        viewInfo->NativeState = kEditThemeReadOnly;
    else if (viewInfo->ContainerState.Contains(cxcsFocused))
        viewInfo->NativeState = kEditThemeFocused;
    else
        viewInfo->NativeState = viewInfo->ContainerState.Contains(cxcsHot) ? kEditThemeHot : kEditThemeNormal;
    viewInfo->BorderExtent = GetBorderExtent();
    viewInfo->BorderRect = RectInsideMargins(viewInfo->Bounds, viewInfo->BorderExtent);
    viewInfo->InnerBorderRect = viewInfo->BorderRect;
    viewInfo->HasInplaceOffsets = InplaceOffsets != TRect{};
    // In place the view info's border colour is left as it was.
    if (!FIsInplace)
        viewInfo->BorderColor = GetBorderColor();
    viewInfo->TextColor = FStyle->GetTextColor();
    TColor background = FStyle->GetColor();
    const bool parentColor = Edit != nullptr && Edit->UsesParentColor();
    COLORREF themeColor = 0;
    // A disabled native editor takes its background from the theme unless it uses the parent's
    // colour or the style has a colour assigned. The query depends on NativeState set above; a
    // result of 0 means success, and on failure the style's colour stays.
    if (!Enabled && FNativeStyle && !parentColor && !FStyle->GetAssignedValues().Contains(csvColor) &&
        GetThemeColor(GetThemeHandle(totEdit), 1, viewInfo->NativeState, kThemeFillColorProperty, themeColor) == 0)
        background = TColor(themeColor);
    viewInfo->AssignBackgroundColor(background);
}

void TcxCustomEditViewData::CalculatePopupBorderStyle(TcxCustomEditViewInfo* viewInfo)
{
    TcxEditPopupBorderStyle popupBorder = FStyle->GetPopupBorderStyle();
    // An explicit popup border is kept. Without a live editor the default stays unresolved in the
    // view info.
    if (popupBorder == epbsDefault && Edit != nullptr) {
        const TcxLookAndFeelKind kind = FStyle->GetLookAndFeel()->GetKind();
        const TcxEditBorderStyle border = FStyle->GetBorderStyle();
        // A borderless editor with buttons, like an in-place one, has no border to match, so the
        // look-and-feel kind decides.
        if (FIsInplace || (border == ebsNone && viewInfo->ButtonCount() > 0))
            popupBorder = PopupBorderOfKind(kind);
        else
            popupBorder = PopupBorderOfBorder(border);
    }
    viewInfo->PopupBorderStyle = popupBorder;
}

// ---- Border ------------------------------------------------------------------------------------

TcxEditBorderStyle TcxCustomEditViewData::GetBorderStyle()
{
    if (FIsInplace)
        return ebsNone;
    const TcxEditBorderStyle style = FStyle->GetBorderStyle();
    // Both styles are drawn as a single line; what sets them apart is the colour chosen in
    // GetBorderColor.
    return style == ebsUltraFlat || style == ebsOffice11 ? ebsSingle : style;
}

TColor TcxCustomEditViewData::GetBorderColor()
{
    // Asks the style directly, because GetBorderStyle would already have turned the two special
    // styles into ebsSingle.
    const TcxEditBorderStyle style = FStyle->GetBorderStyle();
    if (style != ebsUltraFlat && style != ebsOffice11)
        return FStyle->GetBorderColor();
    const bool active =
        FContainerState.Contains(cxcsFocused) || (FContainerState.Contains(cxcsHot) && FStyle->GetHotTrack());
    // Enabled editors in design mode show the hot colour even when idle; other idle ones get the
    // button shadow colour.
    if (active || (IsDesigning && Enabled))
        return GetEditHotBorderColor(style == ebsOffice11);
    return clBtnShadow;
}

TRect TcxCustomEditViewData::GetBorderExtent()
{
    // In place the offsets take the role of the border, and no shadow is added.
    if (FIsInplace)
        return InplaceOffsets;
    const bool skin = FStyle->GetLookAndFeel()->GetSkinPainter() != nullptr;
    TRect extent;
    // A transparent border reserves 2 on each side whatever the edges say, but a skin overrides it
    // and takes 1 on each listed edge if a border is drawn.
    if (FStyle->GetTransparentBorder() && !skin)
        extent = {2, 2, 2, 2};
    else if (!FStyle->DrawsBorder() || (FNativeStyle && BaseStyle()->GetBorderStyle() == ebsNone))
        extent = {};
    else if (FNativeStyle)
        extent = {2, 2, 2, 2};
    else
        extent = ExtentOnEdges(skin ? 1 : GetContainerBorderWidth(TcxContainerBorderStyle(GetBorderStyle())),
                               FStyle->GetEdges());
    // The shadow lies to the right and below: a transparent border of {2, 2, 2, 2} becomes {2, 2,
    // 5, 5}.
    if (HasShadow()) {
        extent.Right += 3;
        extent.Bottom += 3;
    }
    return extent;
}

TRect TcxCustomEditViewData::GetNativeBorderExtent(TcxCanvas* canvas)
{
    if (FIsInplace)
        return InplaceOffsets;
    if (!FNativeStyle)
        return GetBorderExtent();
    const bool hasBorder = BaseStyle()->GetBorderStyle() != ebsNone;
    if (!FStyle->GetTransparentBorder() && !hasBorder)
        return {};
    // A real border takes its margins from the theme, where GetBorderExtent uses a fixed 2; the 2
    // below is left for a transparent border without one.
    if (hasBorder)
        return ThemeContentMargins(canvas, totEdit, 1, 1);
    return {2, 2, 2, 2};
}

TRect TcxCustomEditViewData::GetClientExtent(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo)
{
    TRect extent = GetBorderExtent();
    // Here the sides use the native margins, while top and bottom keep the values from
    // GetBorderExtent.
    if (FProperties->GetButtonsViewStyle() != kButtonsViewStyleNormal && viewInfo->ButtonCount() > 0) {
        const TRect native = GetNativeBorderExtent(canvas);
        extent.Left = native.Left;
        extent.Right = native.Right;
    }
    if (HScrollBar != nullptr && HScrollBar->GetVisible())
        extent.Bottom += HScrollBar->GetHeight();
    if (VScrollBar != nullptr && VScrollBar->GetVisible())
        extent.Right += VScrollBar->GetWidth();
    // The button reaching furthest in decides; widths are not summed. In bounds 0 to 100,
    // right-hand buttons starting at 80 and 60 give 20, then 40, and a left one ending at 15 gives
    // a left extent of 15.
    for (int i = 0; i < viewInfo->ButtonCount(); ++i) {
        const TcxEditButtonViewInfo& b = viewInfo->Button(i);
        if (b.Data.LeftAlignment)
            extent.Left = std::max(extent.Left, b.Bounds.Right - FBounds.Left);
        else
            extent.Right = std::max(extent.Right, FBounds.Right - b.Bounds.Left);
    }
    return extent;
}

// ---- Measuring ---------------------------------------------------------------------------------

void TcxCustomEditViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                             TcxCustomEditViewInfo* viewInfo, TSize& minContentSize,
                                             const TcxEditSizeProperties&)
{
    minContentSize = {0, 0};
    // Borders, scroll bars and buttons are what separates bounds from client area: width 100 with
    // a client width of 77 gives 23. The difference also holds for a layout in unbounded width.
    fixedSize = {RectWidth(viewInfo->Bounds) - RectWidth(viewInfo->ClientRect),
                 RectHeight(viewInfo->Bounds) - RectHeight(viewInfo->ClientRect)};
    int height = 0;
    bool fontPrepared = false;
    TcxEditButtons* buttons = FProperties->GetButtons();
    for (int i = 0; i < buttons->Count(); ++i) {
        TcxEditButton* button = buttons->GetItem(i);
        if (!button->GetVisible())
            continue;
        // Only the tallest visible button matters. Glyphs count everywhere, captions of text
        // buttons only in place.
        if (button->GetKind() == bkGlyph && button->HasGlyph() && IsBitmapUsable(button->GetGlyph()))
            height = std::max(height, int(button->GetGlyph()->GetHeight()));
        else if (isInplace && button->GetKind() == bkText) {
            PrepareTextButtonFont(canvas, viewInfo, fontPrepared);
            if (!button->GetVisibleCaption().empty())
                height = std::max(height, canvas->GetTextHeight(button->GetVisibleCaption()));
        }
    }
    if (height <= 0)
        return;
    const TRect native = GetNativeBorderExtent(canvas);
    height += native.Top + native.Bottom +
              CalcEditButtonContentOffset(canvas, GetResolvedButtonStyle(), viewInfo->NativeStyle);
    // Turns the height of the whole editor into one for its content. A glyph of 16 with margins of
    // 2 + 2 and an offset of 2 needs 22; with a fixed height of 4 that leaves 18.
    minContentSize.cy = std::max(0, height - int(fixedSize.cy));
}

void TcxCustomEditViewData::CalculateFixedPartSize(TcxCanvas* canvas, const TcxEditSizeProperties& sizeProperties,
                                                   TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                                                   TSize& minContentSize)
{
    std::unique_ptr<TObject> temporary;
    // A view info passed in must already be calculated, as its rectangles are used as they stand.
    // Otherwise a temporary one is laid out, with INT_MAX as the right bound so that Calculate
    // treats it as a measuring pass, and freed on return.
    if (viewInfo == nullptr) {
        temporary.reset(CreateObject(FProperties->GetViewInfoClass()));
        viewInfo = dynamic_cast<TcxCustomEditViewInfo*>(temporary.get());
        Verify(viewInfo != nullptr);
        Calculate(canvas, {0, 0, INT_MAX, INT_MAX}, {-1, -1}, 0, {}, viewInfo, false);
    }
    GetFixedPartSize(canvas, FIsInplace, fixedSize, viewInfo, minContentSize, sizeProperties);
}

TSize TcxCustomEditViewData::InternalGetEditContentSize(TcxCanvas*, const Variant&, const TcxEditSizeProperties&)
{
    return {0, 0};
}

TSize TcxCustomEditViewData::GetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                                const TcxEditSizeProperties& sizeProperties)
{
    if (FProperties->GetButtonsViewStyle() == kButtonsViewStyleNormal)
        return InternalGetEditContentSize(canvas, value, sizeProperties);
    canvas->SetFont(FStyle->GetPaintFont());
    // Views made of buttons report no content width, just the height of one text line; the sample
    // has a capital and a descender.
    return {0, canvas->GetTextHeight("Zg") + GetEditContentSizeCorrection().cy};
}

TSize TcxCustomEditViewData::GetEditSize(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo,
                                         const TcxEditSizeProperties& sizeProperties)
{
    TSize fixed;
    TSize minContent;
    CalculateFixedPartSize(canvas, sizeProperties, fixed, viewInfo, minContent);
    TcxEditSizeProperties contentProperties = sizeProperties;
    bool narrowerThanFixedPart = false;
    // A negative width means unconstrained. With a fixed part of 24, a width of 100 leaves 76 for
    // the content, while a width of 10 leaves 0 and is returned as 10 instead of growing to 24.
    if (sizeProperties.Width >= 0) {
        contentProperties.Width = sizeProperties.Width - fixed.cx;
        if (contentProperties.Width < 0) {
            contentProperties.Width = 0;
            narrowerThanFixedPart = true;
        }
    }
    TSize content = GetEditContentSize(canvas, value, contentProperties);
    content = {std::max(content.cx, minContent.cx), std::max(content.cy, minContent.cy)};
    TSize size{narrowerThanFixedPart ? sizeProperties.Width : fixed.cx + content.cx, fixed.cy + content.cy};
    // Size limits apply to a live stand-alone editor, after the content minimum, so a maximum
    // height can cut below what the buttons need.
    if (!FIsInplace && Edit != nullptr) {
        if (TSizeConstraints* constraints = Edit->SizeConstraints()) {
            ApplySizeConstraint(size.cy, constraints->GetMaxHeight(), constraints->GetMinHeight());
            ApplySizeConstraint(size.cx, constraints->GetMaxWidth(), constraints->GetMinWidth());
        }
    }
    return size;
}

TcxEditButtonStyle TcxCustomEditViewData::GetResolvedButtonStyle()
{
    const TcxEditButtonStyle style = FStyle->GetButtonStyle();
    if (style != btsDefault)
        return style;
    // A borderless editor without hot tracking follows the look-and-feel kind, as in-place ones
    // do. With hot tracking it follows its border instead, and ebsNone then gives btsSimple.
    if (FIsInplace || (FStyle->GetBorderStyle() == ebsNone && !FStyle->GetHotTrack()))
        return ButtonStyleOfKind(FStyle->GetLookAndFeel()->GetKind());
    return ButtonStyleOfBorder(FStyle->GetBorderStyle());
}
