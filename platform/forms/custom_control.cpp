/*
 * Lends the control's canvas the paint DC for the length of a Paint call and marks the control as
 * custom painted while WM_PAINT is handled.
 */
#include "platform/forms/custom_control.h"


TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner)
{
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl()
{
    FCanvas->FreeHandle();
}

void TCustomControl::PaintWindow(HDC dc)
{
    FCanvas->Lock();
    FCanvas->SetHandle(dc);
    // On both ways out the handle is taken back before the lock is released, so the next holder of
    // the lock does not find this DC.
    try {
        FCanvas->UpdateTextFlags();
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

void TCustomControl::WMPaint(TWMPaint& message)
{
    FControlState.Include(csCustomPaint);
    try {
        TWinControl::WMPaint(message);
    } catch (...) {
        FControlState.Exclude(csCustomPaint);
        throw;
    }
    FControlState.Exclude(csCustomPaint);
}

template <>
void ClassDescription<TCustomControl>::Describe(TClassTables& t)
{
    t.Message(WM_PAINT, &TCustomControl::WMPaint);
}
IMPLEMENT_CLASS(TCustomControl)
