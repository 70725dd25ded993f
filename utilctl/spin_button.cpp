/*
 * Implements a button whose two diagonal halves fire separate clicks, with auto-repeat while the
 * mouse is held. A press picks the half, shows it pressed, fires its click and starts the timer;
 * each tick then fires again for as long as that half is shown pressed. FDown is the state shared
 * by mouse handling, timer and painting, while FLastDown remembers where the press began. Painting
 * only copies one of three prepared bitmaps, which are drawn again after a change of size, glyph
 * or enabled state. The glyphs must be registered before the first button is built, because the
 * constructor loads them.
 */
#include "utilctl/spin_button.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/resources.h"
#include "platform/forms/colors.h"
#include "platform/rtl/numbers.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "utilctl/transparent_drawing.h"
#include "utilctl/utility_routines.h"

namespace
{
// Black arrows on white; white is left out when they are drawn.
constexpr std::array<std::uint32_t, 2> kMonoPalette = {0x000000, 0xFFFFFF};
// The key "#." makes '#' index 0 (black) and '.' index 1 (white). Row "..#..." becomes the bits
// 110111, stored from the high end of the byte as 0xDC and padded to 4 bytes, so the whole bitmap
// takes 40 + 8 + 6 * 4 = 72 bytes.
constexpr auto kSpinUpDib = GlyphDib<6, 6, 1>({"......",
                                               "..#...",
                                               ".###..",
                                               "#####.",
                                               "......",
                                               "......"},
                                              "#.", kMonoPalette);
constexpr auto kSpinDownDib = GlyphDib<6, 6, 1>({"......",
                                                 "......",
                                                 "#####.",
                                                 ".###..",
                                                 "..#...",
                                                 "......"},
                                                "#.", kMonoPalette);
constexpr char kSpinUpName[] = "RXSPINUP";
constexpr char kSpinDownName[] = "RXSPINDOWN";
}  // namespace

std::unique_ptr<TBitmap> LoadRequiredBitmap(const char* resourceName)
{
    std::unique_ptr<TBitmap> bitmap = LoadBitmapResource(HInstance, resourceName);
    if (!bitmap)
        RaiseResourceNotFound(resourceName);
    return bitmap;
}

void RegisterSpinButtonGlyphs()
{
    RegisterResource(RT_BITMAP, kSpinUpName, kSpinUpDib);
    RegisterResource(RT_BITMAP, kSpinDownName, kSpinDownDib);
}

TRxSpinButton::TRxSpinButton(TComponent* owner)
    : TGraphicControl(owner), FTopDownBitmap(std::make_unique<TBitmap>()),
      FBottomDownBitmap(std::make_unique<TBitmap>()), FNotDownBitmap(std::make_unique<TBitmap>())
{
    // Mouse capture keeps moves and the release coming while the pointer is outside the button,
    // which dragging relies on. Opaque fits because Paint covers the whole area.
    FControlStyle = {csCaptureMouse, csOpaque};
    SetBounds(FLeft, FTop, 20, 20);
    ReloadGlyph(FUpGlyph, kSpinUpName);
    ReloadGlyph(FDownGlyph, kSpinDownName);
}

TRxSpinButton::~TRxSpinButton()
{
    // The glyphs go before the control: their change events must not reach a half-destroyed one.
    if (FUpGlyph)
        FUpGlyph->OnChange = nullptr;
    if (FDownGlyph)
        FDownGlyph->OnChange = nullptr;
}

// Loading comes first, so a missing resource raises while the old glyph is still in place. The new
// bitmap gets its change event only after it is loaded, hence the direct call to GlyphChanged.
void TRxSpinButton::ReloadGlyph(std::unique_ptr<TBitmap>& glyph, const char* resourceName)
{
    glyph = LoadRequiredBitmap(resourceName);
    glyph->OnChange = TNotifyEvent(this, &TRxSpinButton::GlyphChanged);
    GlyphChanged(glyph.get());
}

// A given bitmap is assigned into the button's own one, so the change event stays attached and the
// caller's pointer is not kept.
void TRxSpinButton::SetUpGlyph(TBitmap* value)
{
    if (value == nullptr)
        ReloadGlyph(FUpGlyph, kSpinUpName);
    else
        FUpGlyph->Assign(value);
}

void TRxSpinButton::SetDownGlyph(TBitmap* value)
{
    if (value == nullptr)
        ReloadGlyph(FDownGlyph, kSpinDownName);
    else
        FDownGlyph->Assign(value);
}

// Only marks the faces as stale; the drawing waits for the next Paint, so several changes in a row
// cost one redraw.
void TRxSpinButton::GlyphChanged(TObject*)
{
    FRebuild = true;
    Invalidate();
}

void TRxSpinButton::SetFocusControl(TWinControl* value)
{
    FFocusControl = value;
    if (value != nullptr)
        value->FreeNotification(this);
}

void TRxSpinButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    // Clears the link when the linked control is destroyed, so that MouseDown does not use a
    // dangling pointer.
    if (operation == opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

void TRxSpinButton::SetDown(TSpinButtonState value)
{
    if (FDown == value)
        return;
    FDown = value;
    // Repaints at once instead of invalidating, so the pressed face is visible before a click
    // handler that may take long.
    Repaint();
}

bool TRxSpinButton::InBottomHalf(Integer x, Integer y, Integer width, Integer height)
{
    // Without a width there is no diagonal, and the division below would be by zero.
    if (width <= 0)
        return y > height;
    // The dividing line runs from the bottom-left corner (0, H) to the top-right corner (W, 0).
    return double(y) > double(height) - double(height) / double(width) * double(x);
}

bool TRxSpinButton::Contains(Integer x, Integer y) const
{
    return x >= 0 && x <= FWidth && y >= 0 && y <= FHeight;
}

TSpinButtonState TRxSpinButton::HalfAt(Integer x, Integer y) const
{
    return InBottomHalf(x, y, FWidth, FHeight) ? sbBottomDown : sbTopDown;
}

void TRxSpinButton::FireTopClick()
{
    if (OnTopClick)
        OnTopClick(this);
    // The high bit tells whether the mouse button is down right now. If it was released while the
    // handler ran, for example in a dialog the handler opened, the half is lifted here instead of
    // staying pressed and repeating.
    if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0)
        SetDown(sbNotDown);
}

void TRxSpinButton::FireBottomClick()
{
    if (OnBottomClick)
        OnBottomClick(this);
    if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0)
        SetDown(sbNotDown);
}

void TRxSpinButton::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !GetEnabled())
        return;
    // The focus moves before the click fires, so the handler already finds it on the linked
    // control.
    if (FFocusControl != nullptr && FFocusControl->GetTabStop() && FFocusControl->CanFocus() &&
        !FFocusControl->Focused())
        FFocusControl->SetFocus();
    if (FDown == sbNotDown) {
        FLastDown = FDown;
        if (HalfAt(x, y) == sbBottomDown) {
            SetDown(sbBottomDown);
            FireBottomClick();
        } else {
            SetDown(sbTopDown);
            FireTopClick();
        }
        // FLastDown still holds sbNotDown here. If the half is still pressed after its click, it
        // is recorded as the starting half; if the click lifted it, nothing is recorded and a
        // later move cannot press it again.
        if (FLastDown != FDown) {
            FLastDown = FDown;
            Repaint();
        }
        if (FRepeatTimer == nullptr) {
            FRepeatTimer = new TTimer(this);
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TRxSpinButton::RepeatTick));
        }
        // Switching the timer off and on restarts the wait, and the interval must be set back
        // because RepeatTick shortened it during an earlier press.
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->SetInterval(kSpinFirstRepeat);
        FRepeatTimer->SetEnabled(true);
    }
    FDragging = true;
}

void TRxSpinButton::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    // Leaving the button lifts the half, which also pauses the repeat, since RepeatTick fires
    // nothing in that state. Coming back to the starting half resumes it.
    if (!Contains(x, y)) {
        if (FDown != sbNotDown)
            SetDown(sbNotDown);
        return;
    }
    const TSpinButtonState half = HalfAt(x, y);
    if (FDown == half)
        return;
    // Back on the half the press started on, it shows pressed again; the other half stays up.
    SetDown(FLastDown == half ? half : sbNotDown);
}

void TRxSpinButton::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!FDragging)
        return;
    FDragging = false;
    // For a release outside, MouseMove has already lifted the half, and the next press sets
    // FLastDown anew.
    if (Contains(x, y)) {
        FDown = sbNotDown;
        FLastDown = sbNotDown;
        Repaint();
    }
}

void TRxSpinButton::RepeatTick(TObject*)
{
    // The first tick comes after the long delay; from here on the short one applies.
    FRepeatTimer->SetInterval(kSpinNextRepeat);
    if (FDown == sbNotDown || !GetMouseCapture())
        return;
    try {
        if (FDown == sbTopDown)
            FireTopClick();
        else
            FireBottomClick();
    } catch (...) {
        // A failing handler must not be called again ten times a second.
        FRepeatTimer->SetEnabled(false);
        throw;
    }
}

void TRxSpinButton::CMEnabledChanged(TMessage& message)
{
    TGraphicControl::CMEnabledChanged(message);
    FRebuild = true;
    Invalidate();
}

void TRxSpinButton::Paint()
{
    if (!GetEnabled() && !FComponentState.Contains(csDesigning))
        FDragging = false;
    // The cached faces are valid for one size only, so the size of one of them stands for all
    // three.
    if (FNotDownBitmap->GetHeight() != FHeight || FNotDownBitmap->GetWidth() != FWidth || FRebuild) {
        RenderStateBitmaps();
        FRebuild = false;
    }
    TBitmap* face = FDown == sbTopDown      ? FTopDownBitmap.get()
                    : FDown == sbBottomDown ? FBottomDownBitmap.get()
                                            : FNotDownBitmap.get();
    GetCanvas()->Draw(0, 0, face);
}

void TRxSpinButton::RenderStateBitmaps()
{
    RenderStateBitmap(FTopDownBitmap.get(), sbTopDown);
    RenderStateBitmap(FBottomDownBitmap.get(), sbBottomDown);
    RenderStateBitmap(FNotDownBitmap.get(), sbNotDown);
}

void TRxSpinButton::RenderStateBitmap(TBitmap* bitmap, TSpinButtonState state)
{
    const Integer w = FWidth;
    const Integer h = FHeight;
    const bool top = state == sbTopDown;
    const bool bottom = state == sbBottomDown;
    // The size is set even when nothing can be drawn, so that the comparison in Paint finds it
    // matching.
    bitmap->SetSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    TCanvas* canvas = bitmap->GetCanvas();
    TPen* pen = canvas->GetPen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, w, h));
    // Draws a connected line through the points. LineTo leaves out the end pixel, so end points
    // lie one step past the last pixel wanted.
    auto line = [canvas, pen](TColor colour, std::initializer_list<TPoint> points) {
        pen->SetColor(colour);
        const TPoint* p = points.begin();
        canvas->MoveTo(p->X, p->Y);
        for (++p; p != points.end(); ++p)
            canvas->LineTo(p->X, p->Y);
    };
    pen->SetColor(clWindowFrame);
    canvas->Rectangle(0, 0, w, h);
    // Starts and ends outside the bitmap so that both corners are covered: at 20 x 20 it runs
    // through (0, 19) to (19, 0).
    line(clWindowFrame, {{-1, h}, {w, -1}});

    // Light left and top edges make the upper half look raised, dark ones sunken. The raised half
    // also gets a shadow just above the diagonal.
    line(top ? clBtnShadow : clBtnHighlight, {{1, h - 4}, {1, 1}, {w - 3, 1}});
    if (!top)
        line(clBtnShadow, {{1, h - 3}, {w - 2, 0}});

    // The lower half is lit the other way round: dark outer edges and a light diagonal when
    // raised, swapped when pressed.
    line(bottom ? clBtnHighlight : clBtnShadow, {{2, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
    line(bottom ? clBtnShadow : clBtnHighlight, {{2, h - 2}, {w - 1, 1}});

    // Centres a glyph at one or three quarters of the extent. For 20 pixels and a 6-pixel glyph
    // that gives 5 - 3 = 2 and 15 - 3 = 12.
    auto place = [](Integer extent, Integer quarters, Integer glyph) {
        return Integer(Round(Extended(extent) * quarters / 4 - Extended(glyph) / 2));
    };
    if (!FUpGlyph->Empty()) {
        // The up arrow moves one pixel right and down while pressed, from 3 to 4 in a 20-pixel
        // button.
        const Integer d = top ? 2 : 1;
        DrawBitmapTransparent(canvas, FUpGlyph.get(), FUpGlyph->GetTransparentColor(),
                              place(w, 1, FUpGlyph->GetWidth()) + d, place(h, 1, FUpGlyph->GetHeight()) + d, 0, 0,
                              0, 0, 0, 0);
    }
    if (!FDownGlyph->Empty())
        DrawBitmapTransparent(canvas, FDownGlyph.get(), FDownGlyph->GetTransparentColor(),
                              place(w, 3, FDownGlyph->GetWidth()) - 1, place(h, 3, FDownGlyph->GetHeight()) - 1,
                              0, 0, 0, 0, 0, 0);
    // Drawn after the glyph, this second dark line beside the diagonal deepens the pressed look.
    if (bottom)
        line(clBtnShadow, {{3, h - 2}, {w - 1, 2}});
}

template <>
void ClassDescription<TRxSpinButton>::Describe(TClassTables& t)
{
    t.Message(CM_ENABLEDCHANGED, &TRxSpinButton::CMEnabledChanged);
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    // Glyphs are set through the setter, so assigning nullptr here too restores the built-in
    // picture.
    t.Property("DownGlyph", &TRxSpinButton::GetDownGlyph, &TRxSpinButton::SetDownGlyph);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("FocusControl", &TRxSpinButton::GetFocusControl, &TRxSpinButton::SetFocusControl);
    t.Property("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("UpGlyph", &TRxSpinButton::GetUpGlyph, &TRxSpinButton::SetUpGlyph);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnBottomClick", &TRxSpinButton::OnBottomClick);
    t.Field("OnTopClick", &TRxSpinButton::OnTopClick);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnMouseMove", &TControl::OnMouseMove);
    t.Field("OnMouseUp", &TControl::OnMouseUp);
}
IMPLEMENT_CLASS(TRxSpinButton)
