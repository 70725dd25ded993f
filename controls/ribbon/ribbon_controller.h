#pragma once

#include "controls/foundation/cx_control.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/geometry.h"

class TdxCustomRibbon;

// Turns the ribbon's mouse and keyboard input into actions.
class TdxRibbonController
{
public:
    explicit TdxRibbonController(TdxCustomRibbon* ribbon);
    virtual ~TdxRibbonController();
    TdxRibbonController(const TdxRibbonController&) = delete;
    TdxRibbonController& operator=(const TdxRibbonController&) = delete;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }

    virtual void CancelMode();
    virtual void HideHint();
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(Word& key, TShiftState shift);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseLeave();
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    // True when the wheel was taken (a tab switch).
    virtual bool MouseWheelDown(TShiftState shift, const TPoint& mousePos);
    virtual bool MouseWheelUp(TShiftState shift, const TPoint& mousePos);

private:
    TdxCustomRibbon* FRibbon;
};

// The child window below the tab row that holds the active tab's groups dock control.
class TdxRibbonGroupsDockControlSite : public TcxControl
{
    DECLARE_CLASS(TdxRibbonGroupsDockControlSite, TcxControl)

public:
    explicit TdxRibbonGroupsDockControlSite(TdxCustomRibbon* ribbon);
    ~TdxRibbonGroupsDockControlSite() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }

protected:
    bool HasScrollBars() override { return false; }
    bool IsFocusable() override { return false; }
    void AlignControls(TControl* control, TRect& rect) override;

private:
    TdxCustomRibbon* FRibbon;
};
