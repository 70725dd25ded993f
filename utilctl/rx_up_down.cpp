/*
 * Turns an up-down control into a source of single clicks: a step arrives as a scroll message, the
 * sign of its position picks the click to fire, and the position then returns to 0.
 */
#include "utilctl/rx_up_down.h"

#include "platform/classes/class_registry.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"

#include <algorithm>

Integer SpinButtonWidth()
{
    return std::min<Integer>(GetSystemMetrics(SM_CXVSCROLL), 15);
}

TRxUpDown::TRxUpDown(TComponent* owner) : TCustomUpDown(owner)
{
    SetOrientation(udVertical);
    SetMin(-1);
    SetMax(1);
    SetPosition(0);
    SetBounds(FLeft, FTop, SpinButtonWidth(), FHeight);
}

TRxUpDown::~TRxUpDown()
{
    // Whoever listens may already be going away with the same owner.
    OnClick = nullptr;
}

// The width passed in is ignored, so a layout change can alter the height but not the width.
void TRxUpDown::SetBounds(Integer left, Integer top, Integer, Integer height)
{
    TCustomUpDown::SetBounds(left, top, SpinButtonWidth(), height);
}

void TRxUpDown::ScrollMessage(TWMScroll& message)
{
    if (message.ScrollCode != SB_THUMBPOSITION || FChanging)
        return;
    FChanging = true;
    try {
        if (message.Pos > 0 && OnClick)
            OnClick(this, btNext);
        else if (message.Pos < 0 && OnClick)
            OnClick(this, btPrev);
        // The reset runs while FChanging is still set, so a message it causes is dropped above.
        // Without it, a second step up would start at 1, already the maximum.
        if (HandleAllocated())
            SendMessage(FHandle, UDM_SETPOS, 0, 0);
    } catch (...) {
        FChanging = false;
        throw;
    }
    FChanging = false;
}

template <>
void ClassDescription<TRxUpDown>::Describe(TClassTables& t)
{
    t.Message(CN_HSCROLL, &TRxUpDown::ScrollMessage);
    t.Message(CN_VSCROLL, &TRxUpDown::ScrollMessage);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TCustomUpDown::OnClick);
}
IMPLEMENT_CLASS(TRxUpDown)
