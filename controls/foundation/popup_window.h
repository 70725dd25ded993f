#pragma once

#include "platform/forms/custom_form.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TcxCanvas;

enum TcxPopupAlign : Byte
{
    pwaBefore,  // left of (or above) the owner, or edges aligned at its start
    pwaCenter,
    pwaAfter
};

enum TcxPopupDirection : Byte
{
    pdHorizontal,  // opens left or right of the owner rectangle
    pdVertical     // opens above or below it
};

enum TcxPopupBorderStyle : Byte
{
    pbsNone,
    pbsFlat,       // a one-pixel line in the frame colour
    pbs3D,         // a raised inner edge
    pbsDoubleEdge  // a raised outer edge, then a raised inner edge
};

enum TcxPopupSide : Integer
{
    psLeft,
    psTop,
    psRight,
    psBottom
};

// A borderless stay-on-top form placed against a rectangle of an owner control: sized from its
// child controls, flipped to the side with more room and kept inside the monitor's work area. It
// closes when it loses activation.
class TcxPopupWindow : public TForm
{
    DECLARE_CLASS(TcxPopupWindow, TForm)

public:
    TcxPopupWindow();
    ~TcxPopupWindow() override;

    virtual void ShowPopup();
    virtual void ClosePopup();

    bool GetAdjustable() const { return FAdjustable; }
    void SetAdjustable(bool value) { FAdjustable = value; }
    TcxPopupAlign GetAlignHorz() const { return FAlignHorz; }
    void SetAlignHorz(TcxPopupAlign value) { FAlignHorz = value; }
    TcxPopupAlign GetAlignVert() const { return FAlignVert; }
    void SetAlignVert(TcxPopupAlign value) { FAlignVert = value; }
    TcxPopupDirection GetDirection() const { return FDirection; }
    void SetDirection(TcxPopupDirection value) { FDirection = value; }
    Integer GetBorderSpace() const { return FBorderSpace; }
    void SetBorderSpace(Integer value) { FBorderSpace = value; }
    TcxPopupBorderStyle GetPopupBorderStyle() const { return FPopupBorderStyle; }
    // Moves the child controls back from the old frame; the next CalculateSize places them
    // inside the new one.
    void SetPopupBorderStyle(TcxPopupBorderStyle value);
    TColor GetFrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor value) { FFrameColor = value; }
    const TRect& GetOwnerBounds() const { return FOwnerBounds; }
    void SetOwnerBounds(const TRect& value) { FOwnerBounds = value; }
    TControl* GetOwnerControl() const { return FOwnerControl; }
    void SetOwnerControl(TControl* value);
    TcxCanvas* GetCxCanvas() const { return FCxCanvas.get(); }

    virtual void CalculatePosition(TPoint& pos);
    // With automatic size: the child controls move inside the frame and the form takes their
    // extent plus the frame. Positions are relative to the client area inside the frame, so
    // calling it again (every ShowPopup does) gives the same size.
    virtual void CalculateSize();
    virtual Integer GetFrameWidth(TcxPopupSide side);
    virtual Integer GetBorderWidth(TcxPopupSide side);
    virtual TRect GetClientBounds();
    virtual TRect GetOwnerScreenBounds();
    void RestoreControlsPosition();

protected:
    virtual void InitPopup();
    virtual void DrawFrame();
    virtual void VisibleChanged() {}
    void Paint() override;
    void Deactivate() override;
    void WndProc(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ShiftControls(Integer dx, Integer dy);
    // Places the popup on the direction's axis by the given alignments (step two of placement).
    void PlaceByDirection(const TRect& owner, TcxPopupAlign alignHorz, TcxPopupAlign alignVert, TPoint& pos,
                          TPoint& reference) const;

    bool FAdjustable = true;
    TcxPopupAlign FAlignHorz = pwaBefore;
    TcxPopupAlign FAlignVert = pwaAfter;
    Integer FBorderSpace = 0;
    TcxPopupBorderStyle FPopupBorderStyle = pbsNone;
    std::unique_ptr<TcxCanvas> FCxCanvas;
    TcxPopupDirection FDirection = pdVertical;
    TColor FFrameColor = clWindowText;
    TRect FOwnerBounds;
    TControl* FOwnerControl = nullptr;  // link; FreeNotification clears it
    HWND FPrevActiveWindow = nullptr;
    TPoint FControlsShift;  // how far CalculateSize has moved the child controls
};
