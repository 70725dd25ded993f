#pragma once

#include "controls/foundation/cx_control.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/mouse_tracking.h"
#include "platform/forms/std_buttons.h"

#include <memory>

class TcxCanvas;
class TControlCanvas;
class TcxCustomLookAndFeelPainter;

// The state a radio button paints in: disabled; normal while designed; while it holds the mouse
// capture pressed over itself and hot elsewhere; otherwise hot when the pointer is over it with no
// mouse button or shift key down.
TcxButtonState RadioButtonPaintState(bool enabled, bool designing, bool captured, bool inside, TShiftState shift);

// How far the caption keeps from the client area on the caption's side of the image (left, top,
// right, bottom) for a button in a group painted in place, natively, and with word wrap.
TRect RadioCaptionMargins(bool inplaceGroupChild, bool native, bool wordWrap, TAlignment alignment);

// A radio button that paints itself through the look-and-feel painters, with hot and pressed
// states, transparency, the parent's background and word wrap. Reaching an unchecked one with the
// focus checks it.
class TcxRadioButton : public TRadioButton, public IcxMouseTrackingCaller, public IcxLookAndFeelContainer
{
    DECLARE_CLASS(TcxRadioButton, TRadioButton)

public:
    explicit TcxRadioButton(TComponent* owner);
    ~TcxRadioButton() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void MouseLeave() override;
    TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }
    TcxLookAndFeel* GetOwnLookAndFeel() const { return FLookAndFeel.get(); }
    void SetLookAndFeel(TcxLookAndFeel* value) { FLookAndFeel->Assign(value); }

    void SetParentBackground(bool value) override;
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);

    // Only a TPopupMenu or a component with the component-popup-menu interface (a bar popup
    // menu); anything else is taken as none.
    TComponent* GetPopupMenu() const { return TRadioButton::GetPopupMenu(); }
    void SetPopupMenu(TComponent* value);

    TcxButtonState GetButtonState() const { return FButtonState; }
    const TRect& GetButtonRect() const { return FButtonRect; }
    void Invalidate() override;

protected:
    void CreateHandle() override;
    void CreateParams(TCreateParams& params) override;
    void DoEnter() override;
    void DoContextPopup(TPoint mousePos, bool& handled) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

    virtual void DrawCaption(TcxCanvas* canvas, TcxCustomLookAndFeelPainter* painter);
    virtual void AdjustCaptionRect(TRect& r);
    // Paints the background behind the button; answers whether it came from the parent.
    virtual bool FillBackground(TcxCanvas* canvas);
    virtual bool IsInplace() { return false; }
    virtual bool IsGroupChild() { return false; }
    virtual bool IsNativeBackground();
    virtual bool IsNativeStyle();
    virtual bool IsTransparent();
    virtual bool UsesParentBackground();
    virtual void Paint(TcxCanvas* canvas);
    void UpdateButtonState(const TPoint& p, TShiftState shift);
    TcxCustomLookAndFeelPainter* GetPainter();

private:
    void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    void DrawItem(HDC dc);

    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    std::unique_ptr<TControlCanvas> FControlCanvas;
    std::unique_ptr<TcxCanvas> FCanvas;
    TcxButtonState FButtonState = cxbsNormal;
    TRect FButtonRect;
    bool FTransparent = false;
    bool FWordWrap = false;
    bool FIsFocused = false;
};
