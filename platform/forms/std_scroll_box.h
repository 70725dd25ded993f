#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/forms/win_control.h"

class TScrollingWinControl;

// One of the two scroll bars of a scrolling control. Range is the extent of what can be shown
// (the children's, when the control scrolls automatically); the bar shows only while the range
// is larger than the client area, and Position then runs from 0 to range minus the client size.
class TControlScrollBar : public TPersistent
{
    DECLARE_CLASS(TControlScrollBar, TPersistent)

public:
    TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);

    void Assign(TPersistent* source) override;

    TScrollBarKind GetKind() const { return FKind; }
    Integer GetIncrement() const { return FIncrement; }
    void SetIncrement(Integer value) { FIncrement = value; }
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer value);
    Integer GetPosition() const { return FPosition; }
    void SetPosition(Integer value);
    // Setting a range from code turns the control's AutoScroll off, as the range is then the
    // caller's.
    Integer GetRange() const { return FRange; }
    void SetRange(Integer value);
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    // Whether the bar shows now.
    bool IsScrollBarVisible() const;
    // The part of the range that cannot be seen: the largest position.
    Integer ScrollRange() const;
    // The client size along the bar.
    Integer ControlSize() const;

private:
    friend class TScrollingWinControl;
    void DoSetRange(Integer value);
    void Update();
    void ScrollMessage(TWMScroll& message);
    void CalcAutoRange();

    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    Integer FIncrement = 8;
    Integer FMargin = 0;
    Integer FPosition = 0;
    Integer FRange = 0;
    bool FTracking = false;
    bool FVisible = true;
};

// A windowed control whose children may lie beyond its client area; its own scroll bars move
// them into view. With AutoScroll the ranges follow the children.
class TScrollingWinControl : public TWinControl
{
    DECLARE_CLASS(TScrollingWinControl, TWinControl)

public:
    explicit TScrollingWinControl(TComponent* owner);
    ~TScrollingWinControl() override;

    TControlScrollBar* GetHorzScrollBar() const { return FHorzScrollBar.get(); }
    void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
    TControlScrollBar* GetVertScrollBar() const { return FVertScrollBar.get(); }
    void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(value); }
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);
    // Moves every child by dx, dy (the view moves the other way).
    void ScrollBy(Integer deltaX, Integer deltaY);
    // Scrolls as little as needed for the control to show whole (as much of it as fits).
    void ScrollInView(TControl* control);
    void DisableAutoRange() { ++FAutoRangeCount; }
    void EnableAutoRange();

protected:
    friend class TControlScrollBar;
    void CreateWnd() override;
    void Loaded() override;
    void AlignControls(TControl* control, TRect& rect) override;
    void AdjustClientRect(TRect& rect) override;
    void Resize() override;
    void WMHScroll(TWMScroll& message);
    void WMVScroll(TWMScroll& message);
    // A notch of the wheel scrolls the vertical bar by the system's wheel lines of Increment
    // each; a box with nothing to scroll leaves the wheel to its parent.
    bool DoMouseWheelDown(TShiftState shift, TPoint mousePos) override;
    bool DoMouseWheelUp(TShiftState shift, TPoint mousePos) override;
    // Recomputes the ranges (when automatic) and shows, hides and sets both bars.
    void UpdateScrollBars();

private:
    bool WheelScroll(Integer notches);

    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    bool FAutoScroll = true;
    Integer FAutoRangeCount = 0;
    bool FUpdatingScrollBars = false;  // showing a bar resizes the client, which asks again
};

// A scrolling container with a border, for panes of controls larger than their place.
class TScrollBox : public TScrollingWinControl
{
    DECLARE_CLASS(TScrollBox, TScrollingWinControl)

public:
    explicit TScrollBox(TComponent* owner);

    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);

protected:
    void CreateParams(TCreateParams& params) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};
