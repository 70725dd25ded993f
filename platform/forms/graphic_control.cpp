#include "platform/forms/graphic_control.h"

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner)
{
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl()
{
    FCanvas->FreeHandle();
}

// Painted by the parent window into its paint DC, already moved to this control's corner and
// clipped to it.
void TGraphicControl::WMPaint(TWMPaint& message)
{
    if (message.DC == nullptr || FComponentState.Contains(csDestroying))
        return;
    FCanvas->Lock();
    FCanvas->SetHandle(message.DC);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
}

template <>
void ClassDescription<TGraphicControl>::Describe(TClassTables& t)
{
    t.Message(WM_PAINT, &TGraphicControl::WMPaint);
}
IMPLEMENT_CLASS(TGraphicControl)
