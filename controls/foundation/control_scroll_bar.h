#pragma once

#include "controls/foundation/scroll_bar.h"

// The data a TcxControl sets for one of its scroll bars before the layout applies it.
struct TcxScrollBarData
{
    Integer Min = 0;
    Integer Max = 100;
    Integer Position = 0;
    Integer PageSize = 0;
    SmallInt SmallChange = 1;
    SmallInt LargeChange = 1;
    bool Enabled = true;
    bool Visible = false;
    bool AllowShow = false;
    bool AllowHide = false;
};

// One of the two painted scroll bars a TcxControl owns. It follows the control's look-and-feel
// and focuses the control when clicked.
class TcxControlScrollBar : public TcxScrollBar
{
    DECLARE_CLASS(TcxControlScrollBar, TcxScrollBar)

public:
    explicit TcxControlScrollBar(TComponent* owner);

    // Pushes the pending data into the bar.
    void ApplyData();
    void UpdateState() { UpdateControlState(); }
    TcxScrollBarData Data;

protected:
    virtual void FocusParent();
    void WndProc(TMessage& message) override;
};

// The square between two visible scroll bars.
class TcxSizeGrip : public TCustomControl
{
    DECLARE_CLASS(TcxSizeGrip, TCustomControl)

public:
    explicit TcxSizeGrip(TComponent* owner);
    void UpdateState() { UpdateControlState(); }

protected:
    void Paint() override;
};
