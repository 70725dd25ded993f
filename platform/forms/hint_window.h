#pragma once

#include "platform/forms/custom_control.h"

// The small window a hint shows in: a topmost tool window with a saved background under it,
// shown without taking activation or focus from the window the pointer is over.
class THintWindow : public TCustomControl
{
    DECLARE_CLASS(THintWindow, TCustomControl)

public:
    explicit THintWindow(TComponent* owner);

    // The size the hint text needs (at most maxWidth wide), as a rectangle at (0, 0).
    virtual TRect CalcHintRect(Integer maxWidth, const AnsiString& hint, void* data);
    // Shows the hint at rect (screen coordinates), kept on the screen.
    virtual void ActivateHint(TRect rect, const AnsiString& hint);
    virtual void ActivateHintData(const TRect& rect, const AnsiString& hint, void* data);
    // Hides the hint and destroys its window.
    void ReleaseHandle();
    bool IsHintVisible();

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& message);
};
