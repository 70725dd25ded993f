#pragma once

#include "controls/foundation/container_routines.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/user/owner_draw.h"
#include "platform/rtl/ansi_string.h"

#include <memory>

class TcxScrollBar;

// The list box inside a list-box container (the list box control and the lists of drop-down
// editors). Its own scroll bars are covered by two painted ones placed on its parent at the same
// spot; it forwards mouse, keys, drags and the wheel to its container in the container's
// coordinates, selects the first item that starts with what was typed within the last
// AutoCompleteDelay milliseconds, and lends its item requests to a TcxCanvas.
class TcxCustomInnerListBox : public TListBox, public IcxContainerInnerControl
{
    DECLARE_CLASS(TcxCustomInnerListBox, TListBox)

public:
    explicit TcxCustomInnerListBox(TComponent* owner);
    ~TcxCustomInnerListBox() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    TWinControl* InnerControlObject() override { return this; }
    TcxContainer* OwningContainer() override { return FContainer; }
    // Set by the container that hosts the list box.
    void SetContainer(TcxContainer* value);

    bool GetAutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool value) { FAutoComplete = value; }
    DWORD GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
    void SetAutoCompleteDelay(DWORD value) { FAutoCompleteDelay = value; }
    const AnsiString& GetSearchText() const { return FSearchText; }

    void AddItemWithObject(const AnsiString& text, TObject* object);
    Integer GetHorizontalExtent();
    void SetHorizontalExtent(Integer value);
    // Keep and restore the canvas brush and font colours around drawing an item.
    void SaveCanvasColors();
    void RestoreCanvasColors();
    // The square between the two painted bars, in the list box's window coordinates; empty
    // unless both are visible.
    TRect GetSizeGripRect();
    virtual void UpdateScrollBars();

    TcxCanvas* GetCxCanvas() const { return FCxCanvas.get(); }
    TcxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
    TcxScrollBar* GetHScrollBar() const { return FHScrollBar; }
    TcxScrollBar* GetVScrollBar() const { return FVScrollBar; }

    void Click() override;
    void DblClick() override;
    void DragDrop(TObject* source, Integer x, Integer y) override;
    void DefaultHandler(void* message) override;

protected:
    virtual void AutoCompleteKeyPress(char& key);
    virtual void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    // Whether the focused item gets a focus rectangle.
    virtual bool IsOwnerDrawn() { return !OnDrawItem; }

    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
    TComponent* GetPopupMenuComponent() override;
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;

private:
    TcxScrollBar* CreateScrollBar(TScrollBarKind kind);
    void UpdateScrollBar(TcxScrollBar* bar, TScrollBarKind kind);
    void PlaceScrollBar(TcxScrollBar* bar, TScrollBarKind kind);
    // Where the list box's own bar of kind is on its parent, when it is shown within the list box.
    bool FindOwnBar(TScrollBarKind kind, TRect& bounds, bool& enabled);
    // Whether the frame holds nothing but the list box's own bars, each under its painted bar.
    bool PaintedBarsCoverFrame();
    // Whether the painted bar is shown on parent at bounds, above the list box.
    bool CoversOwnBar(TcxScrollBar* bar, TWinControl* parent, const TRect& bounds);
    // Whether the list box is shown but one of its parents is not.
    bool IsBehindHiddenParent();
    void HScrollHandler(TObject* sender, TScrollCode code, Integer& position);
    void VScrollHandler(TObject* sender, TScrollCode code, Integer& position);
    void DrawItemOnCanvas(const DRAWITEMSTRUCT& item);
    void PaintSizeGrip(HDC windowDC);
    bool HasSizeGrip();
    void HandleAutoDragPress(TMessage& message);
    void HandleFocusMessage(TMessage& message);
    void PaintRows(TMessage& message);
    void SelectFoundItem(Integer index);

    bool FAutoComplete = true;
    DWORD FAutoCompleteDelay = 500;
    AnsiString FSearchText;
    std::unique_ptr<TcxCanvas> FCxCanvas;
    TcxScrollBar* FHScrollBar = nullptr;  // owned as components; nullptr once freed elsewhere
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    TColor FSavedBrushColor = clNone;
    TColor FSavedFontColor = clNone;
    DWORD FLastKeyTime = 0;
    bool FIsUpdatingScrollBars = false;
    bool FIsRedrawOff = false;
    bool FScrollBarsOutdated = false;  // an update was left for the next paint
    bool FPaintingRows = false;        // inside the list's own paint, which fills the client itself
    Integer FScrollBarPlacementLock = 0;
    TcxScrollBar* FVScrollBar = nullptr;
    TcxContainer* FContainer = nullptr;
};
