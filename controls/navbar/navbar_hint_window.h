#pragma once

#include "platform/forms/custom_control.h"

// The bar's own hint window: a topmost tool window that never takes the activation, lets the mouse
// through and paints through its bar's painter.
class TdxNavBarHintWindow : public TCustomControl
{
    DECLARE_CLASS(TdxNavBarHintWindow, TCustomControl)

public:
    explicit TdxNavBarHintWindow(TComponent* owner);

    // Shows text at rect (screen coordinates), kept on the desktop.
    void ShowHintAt(const AnsiString& text, const TRect& rect);
    void HideHint();
    bool IsShowing();
    const AnsiString& HintText() const { return FText; }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& message);
    void WMEraseBkgnd(TMessage& message);

private:
    friend struct ClassDescription<TdxNavBarHintWindow>;
    AnsiString FText;
};
