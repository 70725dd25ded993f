#pragma once

#include "platform/forms/win_control.h"

#include "platform/rtl/delegate.h"

enum TScrollBarKind
{
    sbHorizontal,
    sbVertical
};

enum TScrollCode
{
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

extern const TEnumInfo ScrollBarKindInfo;

// OnScroll may move scrollPos before the bar takes it.
using TScrollEvent = TDelegate<void(TObject* sender, TScrollCode scrollCode, Integer& scrollPos)>;

// A free-standing scroll bar over the standard SCROLLBAR window. The control keeps the range and
// position and moves them itself on the reflected scroll messages, as the window only reports.
class TScrollBar : public TWinControl
{
    DECLARE_CLASS(TScrollBar, TWinControl)

public:
    explicit TScrollBar(TComponent* owner);

    TScrollBarKind GetKind() const { return FKind; }
    void SetKind(TScrollBarKind value);
    Integer GetMin() const { return FMin; }
    void SetMin(Integer value) { SetParams(FPosition, value, FMax); }
    Integer GetMax() const { return FMax; }
    void SetMax(Integer value) { SetParams(FPosition, FMin, value); }
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value) { SetParams(value, FMin, FMax); }
    Integer GetPageSize() const { return FPageSize; }
    void SetPageSize(Integer value);
    Integer GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer value) { FSmallChange = value; }
    Integer GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(Integer value) { FLargeChange = value; }
    // Sets all three at once; a minimum above the maximum is an error.
    void SetParams(Integer position, Integer min, Integer max);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    virtual void Change();
    virtual void Scroll(TScrollCode scrollCode, Integer& scrollPos);
    void CNScroll(TMessage& message);

private:
    void PushToWindow();
    TScrollBarKind FKind = sbHorizontal;
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPosition = 0;
    Integer FPageSize = 0;
    Integer FSmallChange = 1;
    Integer FLargeChange = 1;
};
