#pragma once

#include "controls/foundation/cx_control.h"
#include "platform/rtl/geometry.h"

class TdxCustomRibbon;

// The scroll buttons of the groups site: a strip at either side of the site's client area,
// shown when the active tab's groups can scroll that way.
class TdxRibbonGroupsDockControlSiteViewInfo
{
public:
    // canScrollLeft and canScrollRight come from the active tab's groups dock control;
    // buttonWidth is half the tab row's height plus one.
    void Calculate(const TRect& client, bool groupsShown, bool canScrollLeft, bool canScrollRight, int buttonWidth);

    const TRect& GetLeftButtonBounds() const { return FLeftButton; }
    const TRect& GetRightButtonBounds() const { return FRightButton; }
    bool CanScrollLeft() const { return FCanScrollLeft; }
    bool CanScrollRight() const { return FCanScrollRight; }

private:
    bool FCanScrollLeft = false;
    bool FCanScrollRight = false;
    TRect FLeftButton;
    TRect FRightButton;
};

// The child window below the tab row that holds the active tab's groups dock control. It paints
// the groups area (with the active tab's header over its top edge) and hands its mouse input to
// the ribbon's controller in the ribbon's coordinates.
class TdxRibbonGroupsDockControlSite : public TcxControl
{
    DECLARE_CLASS(TdxRibbonGroupsDockControlSite, TcxControl)

public:
    explicit TdxRibbonGroupsDockControlSite(TdxCustomRibbon* ribbon);
    ~TdxRibbonGroupsDockControlSite() override;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxRibbonGroupsDockControlSiteViewInfo& GetViewInfo() { return FViewInfo; }
    // The groups dock control of the ribbon's active tab, nullptr without one.
    TWinControl* GetActiveDockControl() const;
    void InvalidateSite();
    // Recomputes the scroll buttons from the active tab's groups dock control.
    void CalculateViewInfo(bool canScrollLeft, bool canScrollRight);

protected:
    bool HasScrollBars() override { return false; }
    bool IsFocusable() override { return false; }
    void AlignControls(TControl* control, TRect& rect) override;
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseLeave(TControl* control) override;
    void CancelMouseOperations() override;
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;

private:
    TPoint ToRibbon(int x, int y) const;

    TdxCustomRibbon* FRibbon;
    TdxRibbonGroupsDockControlSiteViewInfo FViewInfo;
};
