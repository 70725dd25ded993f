/*
 * Draws a bevelled container with a one-row caption and registers its messages, properties and
 * events. The outer bevel, the border band and the inner bevel are nested: Paint draws them from
 * the outside in, and AdjustClientRect takes the same widths off the area left for child controls,
 * so the two must agree. Setters store a value only when it differs, then do as much work as that
 * value needs: a repaint for the alignment, a realign as well for the bevels and the border width,
 * a new window for the border style. The tables at the end connect this code to message dispatch
 * and to form descriptions.
 */
#include "platform/forms/custom_panel.h"

#include "platform/forms/control_stored.h"
#include "platform/gdi/draw_text.h"

// The names stand in the order of the TBevelCut enumerators, bvNone first and bvSpace last. A new
// enumerator needs its name at the same place here.
const TEnumInfo BevelCutInfo{{"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
const TEnumInfo AlignmentInfo{{"taLeftJustify", "taRightJustify", "taCenter"}};

// Draws one-pixel rings from the outside in. Rect comes back smaller by width on each side, which
// lets Paint chain several calls on one rectangle. A width of 0 or less draws nothing and leaves
// rect as it was.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width)
{
    canvas->GetPen()->SetWidth(1);
    // Right and Bottom of a rectangle lie one past its last pixel, so they are pulled in while the
    // lines are drawn and put back after the loop. With (0,0,10,10) and width 1 the ring runs over
    // pixels 0 to 9, and rect ends as (1,1,9,9).
    --rect.Bottom;
    --rect.Right;
    while (width > 0) {
        --width;
        const TPoint topLeft{rect.Left, rect.Top};
        const TPoint topRight{rect.Right, rect.Top};
        const TPoint bottomRight{rect.Right, rect.Bottom};
        TPoint bottomLeft{rect.Left, rect.Bottom};
        canvas->GetPen()->SetColor(topColor);
        const TPoint upper[] = {bottomLeft, topLeft, topRight};
        canvas->Polyline(upper);
        canvas->GetPen()->SetColor(bottomColor);
        // GDI leaves out the last point of a polyline. Ending one pixel further left gets the
        // bottom left corner drawn in bottomColor; the top right corner also takes bottomColor,
        // since this line starts there.
        --bottomLeft.X;
        const TPoint lower[] = {topRight, bottomRight, bottomLeft};
        canvas->Polyline(lower);
        InflateRect(rect, -1, -1);
    }
    ++rect.Bottom;
    ++rect.Right;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    // This assignment replaces the whole style set, including whatever the base constructor put
    // there, so a style the panel needs must be listed here.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csOpaque,          csDoubleClicks, csReplicatable};
    // Only the size is set here: 185 by 41 pixels, at the position the control already has.
    SetBounds(FLeft, FTop, 185, 41);
    SetColor(clBtnFace);
}

void TCustomPanel::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (FBorderStyle == bsSingle) {
        // A 3D control shows its single border as a sunken client edge.
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
    // The bevels are drawn at the edges: a resize repaints only what it uncovers.
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// Leaves child controls the area inside the bevels and the border. With a border width of 2, a
// bevel width of 1 and both bevels shown, each side loses 2 + 1 + 1 = 4 pixels, exactly what the
// frames in Paint take.
void TCustomPanel::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    InflateRect(rect, -FBorderWidth, -FBorderWidth);
    Integer bevelSize = 0;
    if (FBevelOuter != bvNone)
        bevelSize += FBevelWidth;
    if (FBevelInner != bvNone)
        bevelSize += FBevelWidth;
    InflateRect(rect, -bevelSize, -bevelSize);
}

void TCustomPanel::Paint()
{
    // A lowered bevel has its shadow at the top and left and its highlight at the bottom and
    // right. Other values get the reverse, so bvSpace is drawn like bvRaised.
    const auto bevelColors = [](TPanelBevel bevel, TColor& top, TColor& bottom) {
        top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
    };
    TCanvas* canvas = GetCanvas();
    TRect rect = GetClientRect();
    TColor top = 0;
    TColor bottom = 0;
    if (FBevelOuter != bvNone) {
        bevelColors(FBevelOuter, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    // The border is a frame with both colours equal to the panel's own. It fills the band between
    // the bevels and moves rect inwards, so the inner bevel starts at the right place.
    Frame3D(canvas, rect, FColor, FColor, FBorderWidth);
    if (FBevelInner != bvNone) {
        bevelColors(FBevelInner, top, bottom);
        Frame3D(canvas, rect, top, bottom, FBevelWidth);
    }
    // With the parent's background in use the interior is not filled, and what is already there
    // stays visible behind the caption.
    if (!GetParentBackground()) {
        canvas->GetBrush()->SetColor(FColor);
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->FillRect(rect);
    }
    // A clear brush keeps the caption from painting a box behind its letters.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->SetFont(GetFont());
    const Integer fontHeight = canvas->TextHeight("W");
    // Centres one text row by hand. If rect runs from 1 to 40 and the font is 13 high, Top becomes
    // (40 + 1 - 13) / 2 = 14 and Bottom 27. Top must be computed first, because Bottom is derived
    // from it.
    rect.Top = (rect.Bottom + rect.Top - fontHeight) / 2;
    rect.Bottom = rect.Top + fontHeight;
    // Indexed by TAlignment, so the entries must follow the order of its enumerators: left, right,
    // centre.
    static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    const UINT flags = UINT(DrawTextBiDiModeFlags(Longint(DT_EXPANDTABS | DT_VCENTER | kAlignments[FAlignment])));
    AnsiString caption = GetText();
    DrawText(canvas->GetHandle(), caption.c_str(), -1, &rect, flags);
}

// The alignment only affects where Paint puts the caption, so child controls need no realigning.
void TCustomPanel::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    if (FBevelInner == value)
        return;
    FBevelInner = value;
    // The bevel changes the area that AdjustClientRect reports, so aligned children have to be
    // placed again before the repaint.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    if (FBevelOuter == value)
        return;
    FBevelOuter = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(TBevelWidth value)
{
    if (FBevelWidth == value)
        return;
    FBevelWidth = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(TBorderWidth value)
{
    if (FBorderWidth == value)
        return;
    FBorderWidth = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // CreateParams turns the border style into window style bits, which are read when the window
    // is created; a repaint alone would not show the change.
    RecreateWnd();
}

void TCustomPanel::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TCustomPanel::CMCtl3DChanged(TMessage& message)
{
    // CreateParams looks at FCtl3D only for a single border, so without one the window can stay.
    // The message goes on to the base class in both cases.
    if (FBorderStyle == bsSingle)
        RecreateWnd();
    TCustomControl::CMCtl3DChanged(message);
}

template <>
void ClassDescription<TCustomPanel>::Describe(TClassTables& t)
{
    // Ties the message numbers to the handlers, which are ordinary methods rather than overrides.
    // A handler missing from this table is not connected to its message here.
    t.Message(CM_TEXTCHANGED, &TCustomPanel::CMTextChanged);
    t.Message(CM_CTL3DCHANGED, &TCustomPanel::CMCtl3DChanged);
}
IMPLEMENT_CLASS(TCustomPanel)

template <>
void ClassDescription<TPanel>::Describe(TClassTables& t)
{
    // The Default values must agree with what a new panel really holds: taCenter, bvRaised or a
    // bevel width of 1 repeat the initialisers in TCustomPanel, and clBtnFace the colour its
    // constructor sets. Change both places together.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment, AlignmentInfo).Default(taCenter);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(false);
    t.Property("BevelInner", &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner, BevelCutInfo).Default(bvNone);
    t.Property("BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, BevelCutInfo).Default(bvRaised);
    t.Property("BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    t.Property("BiDiMode", &TControl::GetBiDiMode, &TControl::SetBiDiMode, BiDiModeInfo).Default(bdLeftToRight);
    t.Property("BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    t.Property("BorderStyle", &TCustomPanel::GetBorderStyle, &TCustomPanel::SetBorderStyle, BorderStyleInfo).Default(bsNone);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Constraints", &TControl::GetConstraints, &TControl::SetConstraints);
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("DragCursor", &TControl::GetDragCursor, &TControl::SetDragCursor).Default(crDrag).NamedValues(CursorIdentMap);
    t.Property("DragKind", &TControl::GetDragKind, &TControl::SetDragKind, DragKindInfo).Default(dkDrag);
    t.Property("DragMode", &TControl::GetDragMode, &TControl::SetDragMode, DragModeInfo).Default(dmManual);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("FullRepaint", &TCustomPanel::GetFullRepaint, &TCustomPanel::SetFullRepaint).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("Locked", &TCustomPanel::GetLocked, &TCustomPanel::SetLocked).Default(false);
    t.Property("ParentBiDiMode", &TControl::GetParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
    t.Property("ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground).Default(false);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentCtl3D", &TWinControl::GetParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    // Events are registered as fields, through a pointer to the member itself, since they have no
    // getter or setter.
    t.Field("OnCanResize", &TControl::OnCanResize);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnConstrainedResize", &TControl::OnConstrainedResize);
    t.Field("OnContextPopup", &TControl::OnContextPopup);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnDragDrop", &TControl::OnDragDrop);
    t.Field("OnDragOver", &TControl::OnDragOver);
    t.Field("OnEndDrag", &TControl::OnEndDrag);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnResize", &TControl::OnResize);
    t.Field("OnStartDrag", &TControl::OnStartDrag);
}
IMPLEMENT_CLASS(TPanel)
