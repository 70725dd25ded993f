#pragma once

#include "controls/foundation/control_scroll_bar.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/grids.h"

#include <memory>

class TcxCanvas;
class TcxScreenCanvas;
class TcxDragAndDropObject;
class TcxDragImageList;
struct TWMKey;

// The look-and-feel of a control, for code that only holds the control.
class IcxLookAndFeelContainer : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{6065B58B-C557-4464-A67D-64183FD13F25}");
    virtual TcxLookAndFeel* GetLookAndFeel() = 0;

protected:
    ~IcxLookAndFeelContainer() = default;
};

enum TcxControlBorderStyle : Byte
{
    cxcbsNone,
    cxcbsDefault  // the painter's border
};

enum TcxDragAndDropState : Byte
{
    ddsNone,
    ddsStarting,  // mouse down, waiting for the drag threshold
    ddsInProcess
};

enum TcxKey
{
    kAll,
    kArrows,
    kChars,
    kTab
};
using TcxKeys = TSet<TcxKey>;

enum TcxScrollDirection : Byte
{
    dirNone,
    dirLeft,
    dirRight,
    dirUp,
    dirDown
};

// The base of the owner-drawn windowed controls: a TcxCanvas, its own look-and-feel whose painter
// draws the border, two painted scroll bars with a size grip laid out by the control from the
// data descendants set, a uniform mouse protocol with an internal drag and drop, wheel
// scrolling, popup menus of either kind and the dialog code from a set of wanted keys.
class TcxControl : public TCustomControl, public IcxLookAndFeelContainer
{
    DECLARE_CLASS(TcxControl, TCustomControl)

public:
    explicit TcxControl(TComponent* owner);
    ~TcxControl() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxLookAndFeelContainer, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    TcxCanvas* GetCxCanvas() const { return FCanvas.get(); }
    // The canvas to measure with: the control's own with a window, else a screen canvas.
    TcxCanvas* GetActiveCanvas();
    TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }
    void SetLookAndFeel(TcxLookAndFeel* value) { FLookAndFeel->Assign(value); }
    TcxCustomLookAndFeelPainter* GetPainter() const;

    TcxControlBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TcxControlBorderStyle value);
    TcxKeys GetKeys() const { return FKeys; }
    void SetKeys(TcxKeys value) { FKeys = value; }
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Only a TPopupMenu or a component with the component-popup-menu interface; anything else
    // is taken as none.
    void SetPopupMenu(TComponent* value);
    bool GetParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value) override;
    bool GetFocusOnClick() const { return FFocusOnClick; }
    void SetFocusOnClick(bool value) { FFocusOnClick = value; }

    TObject* GetMouseCaptureObject() const { return FMouseCaptureObject; }
    void SetMouseCaptureObject(TObject* object);
    TcxDragAndDropState GetDragAndDropState() const { return FDragAndDropState; }
    TcxDragAndDropObject* GetDragAndDropObject();
    void FinishDragAndDrop(bool accepted);
    // Whether a platform drag from this control copies (its cursor says so): Ctrl is held.
    virtual bool IsCopyDragDrop();
    // Hide and show the drag image of the platform drag over this control, around repainting.
    void HideDragImage();
    void ShowDragImage();
    // The image list of the drag under way (made on first request when the control has drag
    // images); nullptr when there is none or it holds no image.
    TDragImageList* GetDragImages() override;

    TcxControlScrollBar* GetHScrollBar() const { return FHScrollBar; }
    TcxControlScrollBar* GetVScrollBar() const { return FVScrollBar; }
    TcxSizeGrip* GetSizeGrip() const { return FSizeGrip; }
    bool GetHScrollBarVisible() const;
    bool GetVScrollBarVisible() const;
    // Sets the pending data of one bar; descendants call it from InitScrollBarsParameters.
    void SetScrollBarInfo(TScrollBarKind kind, Integer min, Integer max, Integer smallChange, Integer pageSize,
                          Integer position, bool allowShow, bool allowHide);
    virtual void UpdateScrollBars();
    void ScrollContent(TcxScrollDirection direction);
    bool IsPanScrolling() const { return FPanScrolling; }

    virtual TRect GetBounds();
    virtual TRect GetClientBounds();
    virtual Integer GetBorderSize();
    virtual bool IsFocused() { return Focused(); }
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
    virtual bool FocusWhenChildIsClicked(TControl* child) { (void)child; return CanFocusOnClick(); }
    virtual bool CanFocusEx();
    void SetExplicitBounds(const TRect& value) { FExplicitBounds = value; }

    TNotifyEvent OnFocusChanged;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    // --- Hooks (empty or trivial in the base) ----------------------------------------------
    virtual bool DoShowPopupMenu(TComponent* menu, Integer x, Integer y);
    virtual void ParentBackgroundChanged() {}
    virtual void AfterMouseDown(TMouseButton button, Integer x, Integer y);
    virtual bool AllowAutoDragAtDesignTime(Integer, Integer, TShiftState) { return true; }
    virtual void BeforeMouseDown(TMouseButton, TShiftState, Integer, Integer) {}
    virtual void BringInternalControlsToFront();
    virtual void FinishMouseOperations();
    virtual bool CanFocusOnClick();
    virtual bool CanFocusOnClickAt(Integer, Integer) { return CanFocusOnClick(); }
    virtual TCursor GetCursorAt(Integer, Integer) { return FOwnCursor; }
    virtual Integer GetMouseWheelScrollingKind();  // 0 none, 1 horizontal, 2 vertical
    virtual bool NeedEraseBackground() { return false; }
    virtual void InitControl();
    virtual bool IsInternalControl(TControl* control);
    virtual void LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {}
    virtual TRect GetHScrollBarBounds();
    virtual TRect GetSizeGripBounds();
    virtual TRect GetVScrollBarBounds();
    virtual void InitScrollBarsParameters() {}
    virtual bool IsPixelScrollBar(TScrollBarKind) { return false; }
    virtual bool HasScrollBars() { return true; }
    virtual bool KeepInternalControlsOnTop() { return true; }
    // Every scroll request (scroll bars, wheel) arrives here.
    virtual void Scroll(TScrollBarKind, TScrollCode, Integer&) {}
    virtual void SetInternalControlsBounds();
    virtual void UpdateInternalControlsState();
    virtual TClass GetDragAndDropObjectClass();
    // --- Platform drag images and drag object ---------------------------------------------
    virtual void DrawDragImage(TcxCanvas*, const TRect&) {}
    virtual TClass GetDragImagesClass();
    virtual TPoint GetDragImagesSize() { return {0, 0}; }
    virtual bool HasDragImages() { return false; }
    virtual void InitDragImages(TcxDragImageList* imageList);
    virtual TClass GetDragObjectClass();
    virtual bool CanStartDrag(TDragObject*) { return true; }
    virtual void ControlColorChanged() {}
    virtual void VisibleChanged() {}
    virtual bool AllowOperationWithoutFocus() { return false; }
    virtual void BoundsChanged() { UpdateScrollBars(); }
    virtual bool CanDrag(Integer, Integer) { return FDragAndDropState == ddsNone; }
    virtual void CursorChanged() { FOwnCursor = GetCursor(); }
    virtual void CancelMouseOperations();
    virtual void FocusChanged();
    virtual void FontChanged() { Invalidate(); }
    virtual bool IsFocusable() { return true; }
    virtual void MouseEnter(TControl* control);
    virtual void MouseLeave(TControl* control);
    virtual void TextChanged() {}
    virtual void DragAndDrop(const TPoint& p, bool& accepted);
    virtual void EndDragAndDrop(bool accepted);
    virtual bool StartDragAndDrop(const TPoint&) { return false; }
    virtual void BeginDragAndDrop();

    // --- Platform overrides ----------------------------------------------------------------
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void DoContextPopup(TPoint mousePos, bool& handled) override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void DoStartDrag(TDragObject*& dragObject) override;
    void DoEndDrag(TObject* target, Integer x, Integer y) override;
    void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;

    // Scrolls while the cursor is away from where the middle button went down, until a button,
    // the wheel or Escape ends it.
    void PanScroll();
    bool IsMenuShortCut(TWMKey& message);
    bool IsMouseInPressedArea(Integer x, Integer y) const;
    void SetDragAndDropState(TcxDragAndDropState value);
    void CreateScrollBars();
    void DestroyScrollBars();
    void RecreateScrollBars();
    void InitScrollBars();

private:
    friend struct ClassDescription<TcxControl>;
    void ScrollBarScroll(TObject* sender, TScrollCode scrollCode, Integer& scrollPos);
    // The scroll-bar sizes follow the system metrics.
    void SystemMetricsChanged();
    void CalculateScrollBars();
    void HideBothPixelScrollBars();
    bool HandleMessageBeforeInherited(TMessage& message);
    bool HandleAutomaticDragPress(TMessage& message);
    TPoint MouseMessagePoint(const TMessage& message);
    void HandleMessageAfterInherited(const TMessage& message);
    LRESULT DialogCode() const;
    void ContextMenu(TMessage& message);
    void LookAndFeelChangedHandler(TcxLookAndFeel* sender, TcxLookAndFeelValues changed)
    {
        LookAndFeelChanged(sender, changed);
    }

    std::unique_ptr<TcxScreenCanvas> FScreenCanvas;
    TcxControlBorderStyle FBorderStyle = cxcbsNone;
    bool FCalculatingScrollBars = false;
    std::unique_ptr<TcxCanvas> FCanvas;
    TCursor FOwnCursor = 0;
    std::unique_ptr<TcxDragAndDropObject> FDragAndDropObject;
    TClass FDragAndDropObjectClass = nullptr;
    TCursor FSavedScreenCursor = 0;
    std::unique_ptr<TcxDragImageList> FDragImages;  // for one platform drag
    std::unique_ptr<TDragObject> FDragObject;       // the last platform drag's; see TcxDragControlObject
    TcxDragAndDropState FDragAndDropState = ddsNone;
    bool FFinishingDragAndDrop = false;
    bool FFocusOnClick = true;
    TcxControlScrollBar* FHScrollBar = nullptr;  // owned through the component tree
    bool FSavedHVisible = false;
    bool FSavedVVisible = false;
    bool FShowDisabledInstead = false;
    TcxKeys FKeys;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    bool FMouseButtonPressed = false;
    TObject* FMouseCaptureObject = nullptr;  // link; cleared when the capture moves on
    TPoint FMouseDownPos;
    TScrollStyle FScrollBars = ssBoth;
    TcxSizeGrip* FSizeGrip = nullptr;            // owned through the component tree
    bool FInUpdateScrollBars = false;
    int FUpdateScrollBarsDepth = 0;  // nesting of this control's UpdateScrollBars
    TcxControlScrollBar* FVScrollBar = nullptr;  // owned through the component tree
    bool FPanScrolling = false;
    bool FLastParentBackground = true;
    bool FParentBackground = true;
    TRect FExplicitBounds;
};
