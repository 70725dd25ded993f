#pragma once

#include "controls/editors/edit_button_view_info.h"
#include "controls/editors/edit_style.h"
#include "controls/foundation/container_view_info.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

class TFont;
class TWinControl;
class TcxCustomEditProperties;
class TcxCustomEditViewInfo;
class EditViewHost;

// Custom-draw events: a handler that drew sets handled. A nil canvas only asks whether the handler
// would draw.
using TcxEditDrawBackgroundEvent = TDelegate<void(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, bool& handled)>;
using TcxEditDrawButtonEvent =
    TDelegate<void(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, int index, bool& handled)>;
using TcxEditDrawButtonBackgroundEvent =
    TDelegate<void(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, const TRect& r, int index, bool& handled)>;
using TcxEditDrawButtonBorderEvent =
    TDelegate<void(TcxCustomEditViewInfo* sender, TcxCanvas* canvas, int index, TRect& backgroundRect,
                   TRect& contentRect, bool& handled)>;
using TcxEditGetButtonStateEvent = TDelegate<void(TcxEditButtonViewInfo* button, TcxEditButtonState& state)>;
using TcxEditPaintEvent = TDelegate<void(TcxCustomEditViewInfo* sender, TcxCanvas* canvas)>;

// Paint option bits an editor's owner hands through the view data.
inline constexpr Byte cxepoMultiLine = 2;
inline constexpr Byte cxepoOuterBorder = 4; // the owner of an inplace editor draws an outer border
inline constexpr Byte cxepoContentOption = 16;

// How the background of an editor is painted.
enum TcxEditBackgroundKind : Byte
{
    bkEventDrawn,      // the OnDrawBackground handler (inplace)
    bkUsualFrame,      // frame and fill
    bkTransparentInplace,
    bkSolid,           // the background colour
    bkParentBackground,
    bkThemedParent
};

// The result of an editor's layout and how it paints: background, border, shadow and edit
// buttons in every button style. It also answers hit tests and works out what a new layout must
// repaint. Every editor kind derives its own.
class TcxCustomEditViewInfo : public TcxContainerViewInfo
{
    DECLARE_CLASS(TcxCustomEditViewInfo, TcxContainerViewInfo)

public:
    TcxCustomEditViewInfo();
    ~TcxCustomEditViewInfo() override;

    // Container view info.
    TcxContainerBorderStyle GetPaintBorderStyle() const override { return TcxContainerBorderStyle(EditBorderStyle); }
    void DrawBackgroundAndBorder(TcxCanvas* canvas) override;
    void Assign(const TcxContainerViewInfo& source) override;
    std::unique_ptr<TcxRegion> CalcUpdateRegion(const TcxContainerViewInfo& other) const override;
    void MoveBy(int dx, int dy) override;
    void PaintOn(TcxCanvas* canvas) override;

    virtual TClass GetButtonViewInfoClass() const { return ClassOf<TcxEditButtonViewInfo>(); }
    virtual bool IsRepaintOnStateChangingNeeded() const { return true; }
    virtual void DrawButton(TcxCanvas* canvas, int index);
    virtual void SetOnDrawBackground(TcxEditDrawBackgroundEvent value) { OnDrawBackground = std::move(value); }
    virtual void DrawButtonBorder3D(TcxCanvas* canvas, TcxEditButtonViewInfo& button, TColor& backgroundColor,
                                    TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawButtonBorderFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button, TColor& backgroundColor,
                                      TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawButtonBorderHotFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button, TColor& backgroundColor,
                                         TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawNativeButtonBorder(TcxCanvas* canvas, TcxEditButtonViewInfo& button, int index,
                                        TColor& backgroundColor, TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawButtonBorderSimple(TcxCanvas* canvas, TcxEditButtonViewInfo& button, TColor& backgroundColor,
                                        TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawButtonBorderUltraFlat(TcxCanvas* canvas, TcxEditButtonViewInfo& button, bool office11,
                                           TColor& backgroundColor, TColor& textColor, TRect& contentRect, TRect& r);
    virtual void DrawNativeButtonBackground(TcxCanvas* canvas, TcxEditButtonViewInfo& button, const TRect& r);
    virtual void DrawButtonBackground(TcxCanvas* canvas, TcxEditButtonViewInfo& button, TColor backgroundColor,
                                      const TRect& r);
    virtual void PaintButton(TcxCanvas* canvas, int index);
    virtual void DrawButtonBorder(TcxCanvas* canvas, int index, TColor& backgroundColor, TColor& textColor,
                                  TRect& contentRect, TRect& r);
    virtual void DrawButtonContent(TcxCanvas* canvas, int index, bool pressedLook, TColor backgroundColor,
                                   TColor textColor, const TRect& r);
    virtual bool HasHotButton() const;
    virtual bool IsPointInButton(const TPoint& p) const;
    virtual bool NeedShowHint(TcxCanvas* canvas, const TPoint& p, AnsiString& text);
    virtual bool NeedShowHintEx(TcxCanvas* canvas, const TPoint& p, AnsiString& text, TRect& textRect);
    virtual void PrepareCanvasFont(TcxCanvas*) {}
    virtual bool Repaint(TWinControl* control, const TcxCustomEditViewInfo* old);
    virtual bool RepaintChanges(TWinControl* control, const TRect& innerRect, const TcxCustomEditViewInfo* old);
    // Whether RepaintChanges, given an earlier look, also repaints what differs inside the client
    // area that the kind draws itself (its text and whatever goes beside it). Only then may an
    // editor whose inner edit does not paint the text repaint just the changes since a deferred
    // refresh; otherwise it is repainted whole. Here only the frame, background and buttons are
    // compared.
    virtual bool ComparesOwnContent() const { return false; }

    // Keeps existing button view infos (their last state matters to the next layout).
    void SetButtonCount(int count);
    int ButtonCount() const { return int(ButtonsInfo.size()); }
    TcxEditButtonViewInfo& Button(int index) const { return *ButtonsInfo[std::size_t(index)]; }
    void DrawButtons(TcxCanvas* canvas);

    bool HasBackgroundEventDrawn(TcxCanvas* canvas);
    bool QueryBackgroundDrawnByEvent() { return HasBackgroundEventDrawn(nullptr); }
    bool IsButtonCustomDrawn(int index);
    TcxEditBackgroundKind GetBackgroundKind();
    bool HasNonSolidBackground();
    bool IsTransparentBackground();
    bool IsNativeParentBackground();
    void DrawEditBackground(TcxCanvas* canvas, const TRect& r, const TRect& innerRect, bool innerIncluded);
    TRect ClampToClientRect(const TRect& r) const;

    TcxEditDrawBackgroundEvent OnDrawBackground;
    TcxEditDrawButtonEvent OnDrawButton;
    TcxEditDrawButtonBackgroundEvent OnDrawButtonBackground;
    TcxEditDrawButtonBorderEvent OnDrawButtonBorder;
    TcxEditGetButtonStateEvent OnGetButtonState;
    TcxEditPaintEvent OnPaint;

    EditViewHost* Edit = nullptr; // link; nullptr for an inplace painter without a control
    TRect BorderExtent;
    TcxEditBorderStyle EditBorderStyle = ebsNone;
    std::vector<std::unique_ptr<TcxEditButtonViewInfo>> ButtonsInfo;
    int BarValue1 = 0; // kept for owners that draw editors in bars
    int BarValue2 = 0;
    TcxCustomEditProperties* EditProperties = nullptr; // link; of the last layout
    bool Enabled = true;
    bool Focused = false;
    TFont* Font = nullptr; // link; for text buttons
    bool EraseBackground = false;
    bool HasInplaceOffsets = false;
    bool InnerEditVisible = false;
    Byte HotTrackMode = 0; // 0 none, 1 normal, 2 active
    TRect InnerEditRect;
    bool IsButtonHeld = false;
    bool IsInnerControl = false;
    bool IsPaintCopy = false;
    bool IsDesigning = false;
    bool IsInplace = false;
    bool IsDescendantFlag = false;
    int Left = 0; // the origin inside the control, for hit tests and invalidation
    int Top = 0;
    Byte PaintOptions = 0;
    TcxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
    int PressedButton = -1;
    int HotButton = -1;
    TRect InnerBorderRect;
    TColor TextColor = clBtnText;
    bool Transparent = false;
    TObject* DescendantData = nullptr; // link; for descendants

private:
    bool FIsPaintingButtons = false;
};
