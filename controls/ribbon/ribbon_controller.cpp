#include "controls/ribbon/ribbon_controller.h"

#include "controls/ribbon/ribbon.h"

TdxRibbonController::TdxRibbonController(TdxCustomRibbon* ribbon) : FRibbon(ribbon) {}

TdxRibbonController::~TdxRibbonController() = default;

void TdxRibbonController::CancelMode() {}

void TdxRibbonController::HideHint() {}

void TdxRibbonController::KeyDown(Word&, TShiftState) {}

void TdxRibbonController::KeyPress(char&) {}

void TdxRibbonController::KeyUp(Word&, TShiftState) {}

void TdxRibbonController::MouseDown(TMouseButton, TShiftState, int, int) {}

void TdxRibbonController::MouseLeave() {}

void TdxRibbonController::MouseMove(TShiftState, int, int) {}

void TdxRibbonController::MouseUp(TMouseButton, TShiftState, int, int) {}

bool TdxRibbonController::MouseWheelDown(TShiftState, const TPoint&)
{
    return false;
}

bool TdxRibbonController::MouseWheelUp(TShiftState, const TPoint&)
{
    return false;
}

// --- Groups site -------------------------------------------------------------------------------

template <> void ClassDescription<TdxRibbonGroupsDockControlSite>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxRibbonGroupsDockControlSite)

TdxRibbonGroupsDockControlSite::TdxRibbonGroupsDockControlSite(TdxCustomRibbon* ribbon)
    : TcxControl(ribbon), FRibbon(ribbon)
{
    SetDoubleBuffered(true);
    SetTabStop(false);
    SetParent(ribbon);
}

TdxRibbonGroupsDockControlSite::~TdxRibbonGroupsDockControlSite() = default;

// The groups dock control is placed by its tab.
void TdxRibbonGroupsDockControlSite::AlignControls(TControl*, TRect&) {}
