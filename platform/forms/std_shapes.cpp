/*
 * Draws a bevel in one of seven shapes, and offers a blank area that a handler paints. The bevel's
 * setters store a changed value and call Invalidate; Paint later reads the fields and the current
 * size, so no drawn result is kept between paints. The paint box prepares the canvas and then
 * hands over to OnPaint. The Describe functions list what is published by name, with defaults that
 * have to agree with the values a new object starts with.
 */
#include "platform/forms/std_shapes.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/custom_panel.h"

// The names here and in BevelShapeInfo stand in the same order as the enumerators in the header; a
// new enumerator needs its name at the same place.
const TEnumInfo BevelStyleInfo{{"bsLowered", "bsRaised"}};
const TEnumInfo BevelShapeInfo{{"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle.Include(csReplicatable);
    SetBounds(FLeft, FTop, 50, 50);
}

void TBevel::SetShape(TBevelShape value)
{
    if (FShape == value)
        return;
    FShape = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    Invalidate();
}

// The first colour goes to the top and left, the second to the bottom and right. With light taken
// to come from the top left, shadow first looks sunken and highlight first looks raised, so
// swapping the two is all that the style does.
void TBevel::Paint()
{
    TCanvas* canvas = GetCanvas();
    const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
    const Integer w = GetWidth();
    const Integer h = GetHeight();
    canvas->GetPen()->SetWidth(1);
    // A line is two pixels: the shadow and the highlight beside it, which reads as a groove or ridge.
    const auto line = [canvas](TColor color, Integer x1, Integer y1, Integer x2, Integer y2) {
        canvas->GetPen()->SetColor(color);
        canvas->MoveTo(x1, y1);
        // LineTo leaves out its end point, so a line to x = w ends on column w - 1, the last one
        // of the control.
        canvas->LineTo(x2, y2);
    };
    switch (FShape) {
    case bsBox: {
        TRect rect{0, 0, w, h};
        Frame3D(canvas, rect, first, second, 1);
        break;
    }
    case bsFrame: {
        // Despite their names the two rectangles are the same size, one shifted a pixel down and
        // right of the other. At 50 by 50 the first colour lies on rows and columns 0 and 48 and
        // the second on 1 and 49, which makes a groove or ridge all round.
        TRect outer{0, 0, w - 1, h - 1};
        Frame3D(canvas, outer, first, first, 1);
        TRect inner{1, 1, w, h};
        Frame3D(canvas, inner, second, second, 1);
        break;
    }
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair takes the last two rows: with a height of 50 these are 48 and 49.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    // A spacer paints nothing and merely takes up room.
    case bsSpacer:
        break;
    }
}

template <>
void ClassDescription<TBevel>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    // The defaults of Shape and Style repeat the initial values of FShape and FStyle in the
    // header; change them together.
    t.Property("Shape", &TBevel::GetShape, &TBevel::SetShape, BevelShapeInfo).Default(bsBox);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Style", &TBevel::GetStyle, &TBevel::SetStyle, BevelStyleInfo).Default(bsLowered);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TBevel)

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle.Include(csReplicatable);
    SetBounds(FLeft, FTop, 105, 105);
}

void TPaintBox::Paint()
{
    TCanvas* canvas = GetCanvas();
    // The handler starts out with the control's own font and colour on the canvas, whatever an
    // earlier paint had selected there.
    canvas->SetFont(GetFont());
    canvas->GetBrush()->SetColor(FColor);
    // At design time an empty box still shows where it is; at run time the owner paints it all.
    if (FComponentState.Contains(csDesigning)) {
        canvas->GetPen()->SetStyle(psDash);
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->Rectangle(0, 0, GetWidth(), GetHeight());
    }
    // A handler that is set runs at design time too, after the dashed outline, and so paints over
    // it.
    if (OnPaint)
        OnPaint(this);
}

template <>
void ClassDescription<TPaintBox>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
    t.Field("OnPaint", &TPaintBox::OnPaint);
}
IMPLEMENT_CLASS(TPaintBox)
