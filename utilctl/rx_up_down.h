#pragma once

#include "platform/forms/std_up_down.h"

// The width of the spin edits' step buttons: the system's vertical scroll-bar width, at most 15.
Integer SpinButtonWidth();

// The platform's vertical up-down reduced to a click source: it rests at position 0 in the range
// -1..1, so that every step moves it off 0; each step fires OnClick (next for up, previous for
// down) and puts it back at 0. Its width stays SpinButtonWidth.
class TRxUpDown : public TCustomUpDown
{
    DECLARE_CLASS(TRxUpDown, TCustomUpDown)

public:
    explicit TRxUpDown(TComponent* owner);
    ~TRxUpDown() override;

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

protected:
    void ScrollMessage(TWMScroll& message);

private:
    friend struct ClassDescription<TRxUpDown>;
    bool FChanging = false;  // a click is being reported; the reset to 0 must not report again
};
