#pragma once

#include "platform/forms/graphic_control.h"

enum TResizeStyle
{
    rsNone,     // nothing moves until the button is released
    rsLine,     // an inverted line follows the pointer; the neighbour resizes on release
    rsUpdate,   // the neighbour resizes as the pointer moves
    rsPattern   // as rsLine, drawn with a half-tone pattern
};

extern const TEnumInfo ResizeStyleInfo;

// newSize may be changed; accept false refuses the size.
using TCanResizeSplitEvent = TDelegate<void(TObject* sender, Integer& newSize, bool& accept)>;

// A bar, aligned to one side of its parent, that a user drags to resize the control aligned to
// the same side just before it (the neighbour). The neighbour keeps at least MinSize, and the
// others aligned to that side keep their room; with AutoSnap a neighbour dragged down to MinSize
// or below collapses to nothing.
class TSplitter : public TGraphicControl
{
    DECLARE_CLASS(TSplitter, TGraphicControl)

public:
    explicit TSplitter(TComponent* owner);
    ~TSplitter() override;

    bool GetAutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool value) { FAutoSnap = value; }
    bool GetBeveled() const { return FBeveled; }
    void SetBeveled(bool value);
    Integer GetMinSize() const { return FMinSize; }
    void SetMinSize(Integer value);
    TResizeStyle GetResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle value) { FResizeStyle = value; }
    // The control the splitter resizes, found on the side it is aligned to (nullptr when none).
    TControl* FindNeighbour() const;

    TCanResizeSplitEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    // The splitter's own question, beside the control's width-and-height one.
    using TGraphicControl::CanResize;
    virtual bool CanResize(Integer& newSize);
    void WMCancelMode(TWMCancelMode& message);
    void RequestAlign() override;

private:
    bool IsVertical() const { return FAlign == alLeft || FAlign == alRight; }
    void CalcSplitSize(Integer x, Integer y, Integer& newSize, Integer& split) const;
    bool DoCanResize(Integer& newSize);
    void UpdateControlSize();
    // While a drag lasts, Escape on the focused control breaks it off: its window procedure is
    // hooked and given back when the drag ends.
    void HookFocusedControl();
    void UnhookFocusedControl();
    void FocusedWndProc(TMessage& message);
    void CancelSizing();
    void AllocateLineDC();
    void ReleaseLineDC();
    void DrawLine();
    void StopSizing();

    // The drag in progress: the neighbour, the size it had, the size it is to get, and where the
    // inverted line stands (the offset of the pointer from the press).
    TControl* FControl = nullptr;  // link to the neighbour while a drag lasts; free notification
    TPoint FDownPos{};
    Integer FMaxSize = 0;
    Integer FNewSize = 0;
    Integer FOldSize = -1;
    Integer FSplit = 0;
    TWinControl* FFocused = nullptr;  // link while hooked; free notification
    TWndMethod FFocusedOldProc;
    HDC FLineDC = nullptr;
    HBRUSH FLineBrush = nullptr;     // owned while a line is drawn: half-tone or plain white
    HGDIOBJ FPreviousBrush = nullptr;
    bool FLineVisible = false;
    TPoint FLinePos{};
    bool FAutoSnap = true;
    bool FBeveled = false;
    Integer FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
};
