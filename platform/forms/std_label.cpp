/*
 * Draws a caption directly on its parent's surface and, with AutoSize, fits its own bounds to the
 * text. TextFlags feeds both Paint and AdjustBounds, so the measured text and the drawn text wrap
 * and treat prefixes alike. Changes to text, font, word wrap or prefix handling measure again and
 * repaint, while alignment and layout just repaint. A label can also stand in for another control:
 * its accelerator key moves the focus there, and a free notification keeps that link from
 * outliving the control.
 */
#include "platform/forms/std_label.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/messages.h"

const TEnumInfo TextLayoutInfo{{"tlTop", "tlCenter", "tlBottom"}};

// FAutoSize is set directly and after SetBounds, so nothing is measured during construction.
// csOpaque in the style set is what makes a new label start as not transparent.
TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks, csReplicatable};
    SetBounds(FLeft, FTop, 65, 17);
    FAutoSize = true;
}

UINT TCustomLabel::TextFlags() const
{
    // Indexed by FAlignment, so the order is that of the enumeration, with right before center.
    static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | kAlignments[FAlignment];
    flags |= FWordWrap ? DT_WORDBREAK : 0;
    // Without this flag DrawText takes "&Name" as Name with an underlined N; with it the ampersand
    // is drawn as it stands.
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    return flags;
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (!GetTransparent()) {
        canvas->GetBrush()->SetColor(FColor);
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->FillRect(GetClientRect());
    }
    // A clear brush lets the text be drawn without filling the space behind the letters, which a
    // transparent label depends on.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->SetFont(GetFont());
    AnsiString text = const_cast<TCustomLabel*>(this)->GetText();
    // An empty caption still measures one line, so that layout has a height to work with.
    if (text.empty())
        text = " ";
    TRect rect = GetClientRect();
    // DrawText places several lines only from the top, so the other layouts measure the text first
    // and move the top edge. DT_CALCRECT measures without drawing. In an area 50 high with text 20
    // high, the top moves down by 15 for tlCenter and by 30 for tlBottom.
    if (FLayout != tlTop) {
        TRect measured = rect;
        DrawText(canvas->GetHandle(), text.c_str(), -1, &measured, TextFlags() | DT_CALCRECT);
        const Integer textHeight = measured.Bottom - measured.Top;
        rect.Top += FLayout == tlCenter ? (rect.Bottom - rect.Top - textHeight) / 2 : rect.Bottom - rect.Top - textHeight;
    }
    UINT flags = TextFlags();
    // Disabled text looks engraved: a light copy goes one pixel right and down, then the dark text
    // is drawn over it. The other order would let the light copy cover the dark one.
    if (!GetEnabled()) {
        TRect shifted = rect;
        OffsetRect(shifted, 1, 1);
        canvas->GetFont()->SetColor(clBtnHighlight);
        DrawText(canvas->GetHandle(), text.c_str(), -1, &shifted, flags);
        canvas->GetFont()->SetColor(clBtnShadow);
    }
    DrawText(canvas->GetHandle(), text.c_str(), -1, &rect, flags);
}

// Does nothing while the form is loading, when text, font and size may still be arriving one by
// one, or when AutoSize is off.
void TCustomLabel::AdjustBounds()
{
    if (FComponentState.Contains(csLoading) || !FAutoSize)
        return;
    AnsiString text = GetText();
    if (text.empty())
        text = " ";
    // Measured on a memory context: the label may not have a parent window yet.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, GetFont()->GetHandle());
    // The current width goes in as the limit for wrapping, so a wrapped label grows in height.
    // Without wrapping, the measurement replaces the right edge with the width the text needs.
    TRect rect{0, 0, GetWidth(), 0};
    DrawText(dc, text.c_str(), -1, &rect, TextFlags() | DT_CALCRECT);
    // The old font goes back before the context is deleted, so the label's font is no longer
    // selected in a context when something later frees it.
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    // For a label at 100 that shrinks from a width of 65 to 45, right alignment gives 100 + 65 -
    // 45 = 120, keeping the right edge at 165, and centering gives 100 + 20 / 2 = 110. A wrapped
    // label keeps its left edge.
    Integer left = FLeft;
    const Integer width = rect.Right - rect.Left;
    // A right-aligned label grows to the left so that its right edge stays put.
    if (FAlignment == taRightJustify && !FWordWrap)
        left = FLeft + GetWidth() - width;
    else if (FAlignment == taCenter && !FWordWrap)
        left = FLeft + (GetWidth() - width) / 2;
    SetBounds(left, FTop, width, rect.Bottom - rect.Top);
}

// The base call stores the value first, since AdjustBounds reads it and returns at once when it is
// off.
void TCustomLabel::SetAutoSize(bool value)
{
    TGraphicControl::SetAutoSize(value);
    AdjustBounds();
}

// Alignment moves the text inside the bounds but does not change its measured size, so a repaint
// is enough.
void TCustomLabel::SetAlignment(TAlignment value)
{
    if (FAlignment == value)
        return;
    FAlignment = value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout value)
{
    if (FLayout == value)
        return;
    FLayout = value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool value)
{
    if (FWordWrap == value)
        return;
    FWordWrap = value;
    AdjustBounds();
    Invalidate();
}

// The setting has no field of its own here: it is kept as the absence of csOpaque in the control
// style.
void TCustomLabel::SetTransparent(bool value)
{
    if (GetTransparent() == value)
        return;
    if (value)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool value)
{
    if (FShowAccelChar == value)
        return;
    FShowAccelChar = value;
    AdjustBounds();
    Invalidate();
}

// The label does not own this control. It asks to be told when the control is freed, and gives up
// the request to the previous one before the pointer is replaced.
void TCustomLabel::SetFocusControl(TWinControl* value)
{
    if (FFocusControl == value)
        return;
    if (FFocusControl != nullptr)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = value;
    if (value != nullptr)
        value->FreeNotification(this);
}

// Clearing the pointer here keeps CMDialogChar from calling into a control that no longer exists.
void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&)
{
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage&)
{
    AdjustBounds();
    Invalidate();
}

// A label cannot take the focus itself, so a matching key passes it to the linked control. The key
// counts only if the label is enabled, shows accelerators and the target can take the focus now. A
// Result of 1 marks the key as used; otherwise it is left untouched, so the key can go to others.
void TCustomLabel::CMDialogChar(TMessage& message)
{
    // This is a second view of the same message and not a copy, so both types must share one
    // layout.
    const auto& key = reinterpret_cast<TCMDialogChar&>(message);
    if (FFocusControl != nullptr && GetEnabled() && FShowAccelChar && IsAccel(key.CharCode, GetText()) &&
        FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        message.Result = 1;
    }
}

template <>
void ClassDescription<TCustomLabel>::Describe(TClassTables& t)
{
    // These entries connect the message numbers to the handlers above; a new handler needs its own
    // entry here.
    t.Message(CM_TEXTCHANGED, &TCustomLabel::CMTextChanged);
    t.Message(CM_FONTCHANGED, &TCustomLabel::CMFontChanged);
    t.Message(CM_DIALOGCHAR, &TCustomLabel::CMDialogChar);
}
IMPLEMENT_CLASS(TCustomLabel)

template <>
void ClassDescription<TLabel>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Alignment", &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment, AlignmentInfo).Default(taLeftJustify);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // True here because the constructor turns FAutoSize on, unlike an image, which publishes the
    // same property with false.
    t.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(true);
    t.Property("Caption", &TControl::GetTextProperty, &TControl::SetText);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clBtnFace)
                                .NamedValues(ColorIdentMap));
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("Layout", &TCustomLabel::GetLayout, &TCustomLabel::SetLayout, TextLayoutInfo).Default(tlTop);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(true);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent).Default(false);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Property("WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap).Default(false);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDblClick", &TControl::OnDblClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TLabel)
