#pragma once

#include "platform/rtl/delegate.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

class TWinControl;

using TdxNavBarScrollEvent = TDelegate<void(TObject* sender, Integer scrollCode, Integer& position)>;

// Drives the window's own vertical scroll bar of a navigation bar.
class TdxNavBarScrollBar : public TObject
{
    DECLARE_CLASS(TdxNavBarScrollBar, TObject)

public:
    explicit TdxNavBarScrollBar(TWinControl* owner);

    // Raises EInvalidOperation "Scrollbar property out of range" when min > max or max < page.
    void SetParams(Integer min, Integer max, Integer page, Integer position, bool redraw = true);
    void SetPosition(Integer position);
    void SetVisible(bool value);
    void Scroll(Integer code, Integer& position);
    // A new window shows no scroll bar: range 0 to 100, page 0, position 0, hidden.
    void ResetInfo();

    Integer Min() const { return FMin; }
    Integer Max() const { return FMax; }
    Integer PageSize() const { return FPage; }
    Integer Position() const { return FPosition; }
    bool Visible() const { return FVisible; }
    Integer LargeChange() const { return FLargeChange; }
    Integer SmallChange() const { return FSmallChange; }
    void SetSmallChange(Integer value) { FSmallChange = value; }

    TdxNavBarScrollEvent OnScroll;

private:
    TWinControl* FOwner;
    Integer FMin = 0;
    Integer FMax = 100;
    Integer FPage = 0;
    Integer FPosition = 0;
    bool FVisible = false;
    Integer FLargeChange = 1;
    Integer FSmallChange = 1;
};
