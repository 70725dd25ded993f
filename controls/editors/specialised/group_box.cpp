// The group box: a captioned frame, the caption on any side or centred.
#include "controls/editors/specialised/group_box.h"

#include "controls/editors/edit_paint.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>
#include <climits>

namespace {

// The theme's group-box part and its states.
constexpr int kThemeGroupBoxPart = 4;
constexpr int kThemeGroupBoxNormal = 1;
constexpr int kThemeGroupBoxDisabled = 2;
constexpr int kThemeTextColorProperty = 3803;
// The container's shadow strips below and right of the frame.
constexpr int kGroupBoxShadowSize = 3;

// The names follow the order of TcxCaptionAlignment, from alTopLeft (0) to alCenterCenter (12). A
// value inserted into the enum needs its name at the same place here.
const TEnumInfo CaptionAlignmentInfo{{"alTopLeft", "alTopCenter", "alTopRight", "alBottomLeft", "alBottomCenter",
                                      "alBottomRight", "alLeftTop", "alLeftCenter", "alLeftBottom", "alRightTop",
                                      "alRightCenter", "alRightBottom", "alCenterCenter"}};

// Only the settings class varies between callers; the other fields of the kind keep their initial
// values.
TcxCustomEditKind GroupBoxKind(TClass propertiesClass)
{
    TcxCustomEditKind kind;
    kind.PropertiesClass = propertiesClass;
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxGroupBoxViewInfo>;
    return kind;
}

} // namespace

// Works in the box's own coordinates, from 0, 0; Calculate adds the offset of the bounds. In a 185
// by 105 box without shadow, a 40 by 13 caption at alTopLeft gives {8, 0, 48, 13}, and at
// alTopRight left = 185 - 8 - 40 = 137. The range tests here and in GroupBoxFrameRect depend on
// the order of the enum.
TRect GroupBoxCaptionRect(TcxCaptionAlignment a, int width, int height, int w, int h, int shadow)
{
    if (!IsVerticalCaption(a)) {
        int left = 8;
        if (a == alTopCenter || a == alBottomCenter || a == alCenterCenter)
            left = (width - shadow - w) / 2;
        else if (a == alTopRight || a == alBottomRight)
            left = width - shadow - 8 - w;
        int top = 0;
        // Two pixels stay free below the caption: 105 - 13 - 2 = 90, so it ends at 103. The shadow
        // is not subtracted, in keeping with HasShadow, which refuses one for bottom captions.
        if (a >= alBottomLeft && a <= alBottomRight)
            top = height - h - 2;
        else if (a == alCenterCenter)
            top = (height - shadow - h) / 2;
        return {left, top, left + w, top + h};
    }
    // Only vertical captions get here, so one comparison tells left from right. The strip reaches
    // one pixel past the edge: for h = 13 it runs from -1 to 12 on the left, and from 173 to 186
    // in a box 185 wide.
    const bool leftSide = a <= alLeftBottom;
    const int x0 = leftSide ? -1 : width - h + 1;
    int top = 8;
    // The text's length now runs down the box. alLeftTop and alRightTop keep the 8 set above. The
    // left centre is measured from the bottom, where its text starts, so an odd remainder rounds
    // the other way: for height 105 and w = 40 the left gives 105 - 32 - 40 = 33 and the right 65
    // / 2 = 32.
    switch (a) {
    case alLeftBottom: top = height - shadow - 8 - w; break;
    case alRightBottom: top = height - 8 - w; break;
    case alLeftCenter: top = height - shadow - (height - shadow - w) / 2 - w; break;
    case alRightCenter: top = (height - w) / 2; break;
    default: break;
    }
    return {x0, top, x0 + h, top + w};
}

// Each test relies on the earlier ones having failed, so their order matters. A centred caption
// matches none and leaves the rectangle as it came. For a line height of 13, half is 6, and a top
// caption moves the frame's top from 0 to 6.
TRect GroupBoxFrameRect(TcxCaptionAlignment a, const TRect& bounds, int lineHeight)
{
    TRect r = bounds;
    const int half = lineHeight / 2;
    if (a <= alTopRight)
        r.Top += half;
    else if (a <= alBottomRight)
        r.Bottom -= half;
    else if (a <= alLeftBottom)
        r.Left += half;
    else if (a <= alRightBottom)
        r.Right -= half;
    return r;
}

// --- Settings and layout ------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomGroupBoxProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomGroupBoxProperties)

TClass TcxCustomGroupBoxProperties::GetViewDataClass() const { return ClassOf<TcxGroupBoxViewData>(); }
TClass TcxCustomGroupBoxProperties::GetViewInfoClass() const { return ClassOf<TcxGroupBoxViewInfo>(); }
TClass TcxCustomGroupBoxProperties::GetEditControlClass() const { return ClassOf<TcxGroupBox>(); }

template <> void ClassDescription<TcxGroupBoxViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxGroupBoxViewData)

void TcxGroupBoxViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                    TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    // The base layout has to run first: EditBorderStyle and Shadow are read further down but not
    // set in this method. The view info passed in must be a TcxGroupBoxViewInfo, as the cast below
    // does not check it.
    TcxCustomEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    auto* info = static_cast<TcxGroupBoxViewInfo*>(viewInfo);
    // The box draws its frame itself, inside its own bounds: no border outside the client area.
    info->BorderRect = bounds;
    if (bounds.Right == INT_MAX || bounds.Bottom == INT_MAX)
        return; // a measuring pass: no caption to place
    info->Alignment = Alignment;
    info->Caption = Caption;
    info->Ctl3D = Ctl3D;
    TCanvas* target = canvas->GetCanvas();
    // The font must be in place before any measuring, because both the line height and the
    // caption's extent come from this canvas.
    if (GetStyle() != nullptr)
        target->SetFont(GetStyle()->GetFont());
    // Measured on a fixed text, so the line height depends on the font and not on the caption. An
    // empty caption therefore still shifts the frame and keeps its band free of children.
    info->LineHeight = target->TextHeight("Qq");
    // A caption along the top or bottom shows its accelerator underlined; a turned one is drawn
    // without it.
    const TSize size = Caption.empty() ? TSize{0, 0} : target->TextExtent(RemoveAccelChars(Caption));
    const int width = bounds.Right - bounds.Left;
    const int height = bounds.Bottom - bounds.Top;
    const int shadow = info->Shadow ? kGroupBoxShadowSize : 0;
    // An empty caption gets an empty rectangle; otherwise the rectangle is moved from the box's
    // own coordinates to those of the bounds.
    info->CaptionRect = Caption.empty() ? TRect{}
                                        : RectOffset(GroupBoxCaptionRect(Alignment, width, height, size.cx, size.cy, shadow),
                                                     bounds.Left, bounds.Top);
    // The shadow's strip is taken off the right and bottom before the frame is placed, so the
    // strips fit inside the bounds.
    const TRect frameBounds{bounds.Left, bounds.Top, bounds.Right - shadow, bounds.Bottom - shadow};
    info->FrameRect =
        Alignment == alCenterCenter ? frameBounds : GroupBoxFrameRect(Alignment, frameBounds, info->LineHeight);
    TcxLookAndFeel* lookAndFeel = GetStyle() != nullptr ? GetStyle()->GetLookAndFeel() : nullptr;
    // A skin painter rules the theme out even when the native style is on, and a theme that does
    // not open leaves the frame to the border styles in PaintOn.
    info->Themed = lookAndFeel != nullptr &&
                   (lookAndFeel->GetNativeStyle() || lookAndFeel->GetKind() == lfOffice11) &&
                   lookAndFeel->GetSkinPainter() == nullptr && GetThemeHandle(totButton) != nullptr;
    // Must follow the assignment of CaptionRect, from which the bitmap takes its size.
    info->SizeCaptionBitmap();

    // Child controls go inside the frame, clear of the caption's side.
    int border = 0;
    // The margin matches what PaintOn draws by hand: two pixels for the thick, flat and 3D frames,
    // one for the remaining visible styles.
    switch (info->EditBorderStyle) {
    case ebsNone: border = 0; break;
    case ebsThick:
    case ebsFlat:
    case ebs3D: border = 2; break;
    default: border = 1; break;
    }
    // The border is applied on all four sides, then the caption's side is replaced. A 3D box of
    // 185 by 105 without shadow starts as {2, 2, 183, 103}; a top caption with line height 13 sets
    // the top to 13 + 3 = 16. A centred caption replaces no side, so children may lie over it.
    TRect client = RectInsideMargins(frameBounds, {border, border, border, border});
    const int captionSide = info->LineHeight + 3;
    if (Alignment <= alTopRight)
        client.Top = bounds.Top + captionSide;
    else if (Alignment <= alBottomRight)
        client.Bottom = bounds.Bottom - captionSide;
    else if (Alignment <= alLeftBottom)
        client.Left = bounds.Left + captionSide;
    else if (Alignment <= alRightBottom)
        client.Right = bounds.Right - captionSide;
    info->ClientRect = client;
}

// The two flat styles turn to clBtnShadow when the box is disabled; the other styles leave the
// choice to the base class. The argument tells the colour routine which of the two asks.
TColor TcxGroupBoxViewData::GetBorderColor()
{
    const TcxEditBorderStyle style = GetStyle()->GetBorderStyle();
    if (style != ebsUltraFlat && style != ebsOffice11)
        return TcxCustomEditViewData::GetBorderColor();
    return Enabled ? GetEditHotBorderColor(style == ebsOffice11) : clBtnShadow;
}

// The strips lie below and right of the frame, just where a bottom or right caption sits, so those
// sides are refused. The remaining sides still need the base class to agree.
bool TcxGroupBoxViewData::HasShadow()
{
    const bool sideTakesShadow =
        Alignment <= alTopRight || (Alignment >= alLeftTop && Alignment <= alLeftBottom) || Alignment == alCenterCenter;
    return sideTakesShadow && TcxCustomEditViewData::HasShadow();
}

// --- Painting -----------------------------------------------------------------------------------

template <> void ClassDescription<TcxGroupBoxViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxGroupBoxViewInfo)

void TcxGroupBoxViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    // A source of another class hands over only what the base copies. CaptionBitmap is left out,
    // since each view info owns its own; PaintCaption creates it when needed.
    if (auto* other = dynamic_cast<const TcxGroupBoxViewInfo*>(&source)) {
        Alignment = other->Alignment;
        Caption = other->Caption;
        CaptionRect = other->CaptionRect;
        FrameRect = other->FrameRect;
        LineHeight = other->LineHeight;
        Themed = other->Themed;
        Ctl3D = other->Ctl3D;
    }
}

// The order matters: background, frame and shadow under a reduced clip, then the full clip again,
// and the caption last.
void TcxGroupBoxViewInfo::PaintOn(TcxCanvas* canvas)
{
    TCanvas* target = canvas->GetCanvas();
    target->GetBrush()->SetStyle(bsSolid);
    target->GetBrush()->SetColor(BackgroundColor);
    target->FillRect(Bounds);

    // The frame, with the caption's band left out of it.
    std::unique_ptr<TcxRegion> clip = canvas->CopyClipRegion();
    // Two more pixels are left out at either end of the text, so the frame's line does not touch
    // it: a caption from 8 to 48 opens a gap from 6 to 50.
    if (!Caption.empty())
        canvas->ExcludeRectFromClip(InflateRectBy(CaptionRect, 2, 0));
    const TRect r = FrameRect;
    if (Themed) {
        // The theme's group-box part, normal or disabled, around the children.
        if (EditBorderStyle != ebsNone)
            DrawThemeBackground(GetThemeHandle(totButton), canvas->GetHandle(), kThemeGroupBoxPart,
                                Enabled ? kThemeGroupBoxNormal : kThemeGroupBoxDisabled, r);
    } else switch (EditBorderStyle) {
    case ebsNone:
        break;
    case ebsSingle:
    case ebsUltraFlat:
    case ebsOffice11:
        canvas->FrameRect(r, BorderColor);
        break;
    case ebsThick:
        // Drawn two pixels wide, which is the margin Calculate keeps for this style.
        canvas->FrameRect(r, BorderColor, 2);
        break;
    case ebsFlat:
        canvas->FrameRect(r, clBtnShadow);
        canvas->FrameRect(InflateRectBy(r, -1, -1), clBtnHighlight);
        break;
    case ebs3D:
        if (Ctl3D) {
            // An etched line: the shadow, and the highlight one pixel right and down.
            canvas->FrameRect({r.Left, r.Top, r.Right - 1, r.Bottom - 1}, clBtnShadow);
            canvas->FrameRect({r.Left + 1, r.Top + 1, r.Right, r.Bottom}, clBtnHighlight);
        } else {
            canvas->FrameRect(r, clWindowFrame);
            // The second ring has the background's colour, so this frame takes up two pixels just
            // like the etched one.
            canvas->FrameRect(InflateRectBy(r, -1, -1), BackgroundColor);
        }
        break;
    }
    if (Shadow)
        PaintShadowStrips(*canvas, r);
    // The saved region has to return before the caption is painted, as CaptionRect is still
    // excluded until then.
    canvas->SetClipRegion(std::move(clip), roSet);
    if (!Caption.empty())
        PaintCaption(canvas);
}

TColor TcxGroupBoxViewInfo::CaptionColor() const
{
    COLORREF themeColor = 0;
    // The theme's colour counts only when the query succeeds. A theme without one falls through to
    // the style's colour, or to gray when disabled.
    if (Themed && GetThemeColor(GetThemeHandle(totButton), kThemeGroupBoxPart,
                                Enabled ? kThemeGroupBoxNormal : kThemeGroupBoxDisabled, kThemeTextColorProperty,
                                themeColor) == S_OK)
        return TColor(themeColor);
    return Enabled ? TextColor : clGrayText;
}

// Creates the bitmap on first use and resizes it only when the caption's size has changed, so
// repeated layouts and paints reuse it. Both Calculate and PaintCaption call it.
void TcxGroupBoxViewInfo::SizeCaptionBitmap()
{
    if (!CaptionBitmap) {
        CaptionBitmap = std::make_unique<TBitmap>();
        CaptionBitmap->SetPixelFormat(pf32bit);
    }
    if (CaptionBitmap->GetWidth() != CaptionRect.Width() || CaptionBitmap->GetHeight() != CaptionRect.Height())
        CaptionBitmap->SetSize(CaptionRect.Width(), CaptionRect.Height());
}

void TcxGroupBoxViewInfo::PaintCaption(TcxCanvas* canvas)
{
    const TRect c = CaptionRect;
    SizeCaptionBitmap();  // a view info assigned from another has none of its own yet
    TCanvas* target = CaptionBitmap->GetCanvas();
    const TRect local{0, 0, c.Width(), c.Height()};
    // The bitmap is reused and the previous call left its brush clear, so the solid style must be
    // set again before the fill wipes the old caption.
    target->GetBrush()->SetStyle(bsSolid);
    target->GetBrush()->SetColor(BackgroundColor);
    target->FillRect(local);

    // The caption, turned by 90 degrees on the left (reading upwards) and 270 on the right.
    const bool vertical = IsVerticalCaption(Alignment);
    const bool leftSide = Alignment <= alLeftBottom;
    if (Font != nullptr)
        target->SetFont(Font);
    // Orientation counts tenths of a degree anticlockwise, so 900 reads upwards and 2700
    // downwards. It and the colour are set after SetFont, which would otherwise replace them.
    target->GetFont()->SetOrientation(vertical ? (leftSide ? 900 : 2700) : 0);
    target->GetFont()->SetColor(CaptionColor());
    target->GetBrush()->SetStyle(bsClear);
    if (!vertical) {
        TcxCanvas bitmapCanvas(target);
        // tfShowPrefix turns the ampersand into an underline. The TextOut calls below know no such
        // prefix, so there the ampersands are removed first.
        bitmapCanvas.DrawText(Caption, local, tfLeft | tfTop | tfSingleLine | tfShowPrefix | tfNoClip);
    } else if (leftSide) {
        // Upward text starts in the bottom left corner of the bitmap, downward text in the top
        // right one.
        target->TextOut(0, local.Bottom, RemoveAccelChars(Caption));
    } else {
        target->TextOut(local.Right, 0, RemoveAccelChars(Caption));
    }
    target->GetFont()->SetOrientation(0);
    canvas->GetCanvas()->Draw(c.Left, c.Top, CaptionBitmap.get());
}

// --- The control --------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomGroupBox>::Describe(TClassTables& t)
{
    using G = TcxCustomGroupBox;
    // The default must equal the initial value of FAlignment, because a form does not store a
    // property that has its default.
    t.Property("Alignment", &G::GetAlignment, &G::SetAlignment, CaptionAlignmentInfo).Default(alTopLeft);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
}
IMPLEMENT_CLASS(TcxCustomGroupBox)

template <> void ClassDescription<TcxGroupBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxGroupBox)

TcxCustomGroupBox::TcxCustomGroupBox(TComponent* owner)
    : TcxCustomGroupBox(owner, ClassOf<TcxCustomGroupBoxProperties>())
{
}

TcxCustomGroupBox::TcxCustomGroupBox(TComponent* owner, TClass propertiesClass)
    : TcxCustomGroupBox(owner, GroupBoxKind(propertiesClass))
{
}

TcxCustomGroupBox::TcxCustomGroupBox(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomEdit(owner, kind)
{
    // The flags are added to the inherited ones; csAcceptsControls is what lets the box hold
    // children.
    SetControlStyle(GetControlStyle() + TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents});
    SetBounds(GetLeft(), GetTop(), 185, 105);
    // The frame is no tab stop itself, so Tab goes to the children.
    SetTabStop(false);
}

// The caption's side decides where the children may lie, so a change realigns them as well as
// repainting. The field is set first because the new layout reads it through InitializeViewData.
// Without a window handle there is nothing to lay out yet.
void TcxCustomGroupBox::SetAlignment(TcxCaptionAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    if (HandleAllocated()) {
        RefreshAtCursor();
        Realign();
    }
    Invalidate();
}

// First step of the path from control to screen: alignment, text and Ctl3D go into the view data
// here, Calculate turns them into rectangles in the view info, and PaintOn draws from those alone.
// A new setting that affects painting has to pass through all of them.
void TcxCustomGroupBox::InitializeViewData(TcxCustomEditViewData* viewData)
{
    TcxCustomEdit::InitializeViewData(viewData);
    if (auto* data = dynamic_cast<TcxGroupBoxViewData*>(viewData)) {
        data->Alignment = FAlignment;
        data->Caption = const_cast<TcxCustomGroupBox*>(this)->GetText();
        data->Ctl3D = GetCtl3D();
    }
}

void TcxCustomGroupBox::AdjustClientRect(TRect& rect)
{
    // Without a handle, or during destruction, there is no measuring on the canvas and the
    // inherited area is used.
    if (IsDestroying() || !HandleAllocated()) {
        TcxCustomEdit::AdjustClientRect(rect);
        return;
    }
    // Laid out afresh: the frame and the caption's side leave the rest to the children.
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    TcxGroupBoxViewInfo info;
    // The point {-1, -1} lies outside the box, so the layout sees no mouse over it. The incoming
    // rectangle is replaced, not narrowed.
    viewData->Calculate(GetCxCanvas(), Rect(0, 0, GetWidth(), GetHeight()), {-1, -1}, 0, {}, &info, false);
    rect = info.ClientRect;
}

// The flag is cleared on both ways out, so an exception raised while the focus moves does not
// leave IsSelectingFirst set.
void TcxCustomGroupBox::SelectFirstChild()
{
    FIsSelectingFirst = true;
    try {
        SelectFirst();
    } catch (...) {
        FIsSelectingFirst = false;
        throw;
    }
    FIsSelectingFirst = false;
}

void TcxCustomGroupBox::WndProc(TMessage& message)
{
    // Ctl3D changes how a 3D frame is drawn but not the space it takes, so a repaint is enough and
    // the children stay where they are.
    if (message.Msg == CM_CTL3DCHANGED) {
        TcxCustomEdit::WndProc(message);
        Invalidate();
        return;
    }
    // With the caption "&Options", Alt+O selects the first child. Result 1 reports the key as
    // handled, and the base class does not see the message; a box that cannot take the focus
    // passes it on.
    if (message.Msg == CM_DIALOGCHAR && IsAccel(Word(message.WParam), GetText()) && CanFocus()) {
        SelectFirstChild();
        message.Result = 1;
        return;
    }
    TcxCustomEdit::WndProc(message);
}

void TcxCustomGroupBox::StyleChanged(TObject* sender)
{
    TcxCustomEdit::StyleChanged(sender);
    // The same conditions as in AdjustClientRect, which Realign needs in order to measure with the
    // new font.
    if (HandleAllocated() && !IsDestroying())
        Realign();
}

TcxContainerStyle* TcxCustomGroupBox::GetStyleForState(TcxContainerState state)
{
    return state.Contains(cxcsDisabled) ? GetStyleDisabled() : GetStyle();
}

TcxContainerStyleValues TcxCustomGroupBox::GetUnusedStyleValues() const
{
    TcxContainerStyleValues values = TcxCustomEdit::GetUnusedStyleValues();
    // GetStyleForState knows no hot state, so hot tracking is reported as unused in addition to
    // the inherited values.
    values.Include(csvHotTrack);
    return values;
}

void TcxCustomGroupBox::TextChanged()
{
    // No realigning here: the children's area depends on the line height and the caption's side,
    // not on its text.
    TcxCustomEdit::TextChanged();
    Invalidate();
}

TcxGroupBox::TcxGroupBox(TComponent* owner) : TcxCustomGroupBox(owner, ClassOf<TcxCustomGroupBoxProperties>()) {}
