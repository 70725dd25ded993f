#pragma once

#include "controls/editors/dropdown_edit_properties.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/inner_text_edit.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/text_edit_view_data.h"
#include "controls/foundation/look_and_feel.h"

#include <memory>

class TcxCustomDropDownEdit;
class TcxCustomEditPopupWindow;

// Private messages of the drop-down editors.
inline constexpr UINT CM_DROPDOWNCHAR = 0x806B;        // to the popup: a character for its focused control
inline constexpr UINT CM_DROPDOWNBYPASTE = 0x806C;     // to the editor: a paste opened the popup

// The layout of a drop-down editor: whether its popup is open and whether the mouse is over the
// editor meanwhile (the drop-down button then stays pressed).
class TcxCustomDropDownEditViewData : public TcxCustomTextEditViewData
{
    DECLARE_CLASS(TcxCustomDropDownEditViewData, TcxCustomTextEditViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    bool CanPressButton(TcxCustomEditViewInfo* viewInfo, int index) override;
    bool IsButtonPressed(TcxCustomEditViewInfo* viewInfo, int index) override;

    bool PopupOpen = false;
    bool HotWhileOpen = false;

private:
    bool IsDropDownButton(int index);
};

// The inner edit of a drop-down editor: no hint while the popup is open.
class TcxCustomDropDownInnerEdit : public TcxCustomInnerTextEdit
{
    DECLARE_CLASS(TcxCustomDropDownInnerEdit, TcxCustomInnerTextEdit)

public:
    using TcxCustomInnerTextEdit::TcxCustomInnerTextEdit;

protected:
    void WndProc(TMessage& message) override;
};

// What an in-place host keeps of a drop-down editor between activations: the popup size the
// user chose.
class TcxCustomDropDownEditData : public TcxCustomEditData
{
    DECLARE_CLASS(TcxCustomDropDownEditData, TcxCustomEditData)

public:
    using TcxCustomEditData::TcxCustomEditData;

    bool PopupUserSized = false;
    Integer PopupWidth = 0;
    Integer PopupHeight = 0;
};

// The look of a drop-down editor's popup: the editor's kind, the native flag of its view info
// and the skin name of its style, compared at each refresh.
class TcxEditPopupControlLookAndFeel : public TcxLookAndFeel
{
    DECLARE_CLASS(TcxEditPopupControlLookAndFeel, TcxLookAndFeel)

public:
    explicit TcxEditPopupControlLookAndFeel(TcxCustomDropDownEdit* edit);

    // Signals a master change with the values that differ from those last seen.
    void Refresh();
    TcxCustomDropDownEdit* GetEdit() const { return FEdit; }

protected:
    TcxLookAndFeelKind GetOwnKind() const override;
    bool GetOwnNativeStyle() const override;
    AnsiString GetOwnSkinName() const override;

private:
    TcxCustomDropDownEdit* FEdit;  // link; the editor owns this object
    TcxLookAndFeelData FSeen;
};

// The base of the editors that open a popup under their text: when it opens and closes, with
// which close reason, what a close accepts, how keys, clicks, the wheel, paste and focus act on
// it, how the popup window is set up and how a size chosen by the user is kept.
class TcxCustomDropDownEdit : public TcxCustomMaskEdit
{
    DECLARE_CLASS(TcxCustomDropDownEdit, TcxCustomMaskEdit)

public:
    ~TcxCustomDropDownEdit() override;

    TcxCustomDropDownEditProperties* GetProperties() const;
    TcxCustomDropDownEditProperties* GetActiveProperties();
    TcxCustomDropDownEditProperties* GetOwnProperties() const { return GetProperties(); }

    bool GetDroppedDown() { return HasPopupWindow(); }
    void SetDroppedDown(bool value);
    bool HasPopupWindow() override;
    // The popup window, made on first use (nullptr at design time).
    TcxCustomEditPopupWindow* GetPopupWindow();
    TcxCustomEditPopupWindow* PopupWindowIfMade() const { return FPopupWindow.get(); }
    TcxEditPopupControlLookAndFeel* GetPopupControlsLookAndFeel() const { return FPopupLookAndFeel.get(); }

    Integer GetCloseReason() const { return FCloseReason; }
    bool IsPopupInitialized() const { return FPopupInitialized; }
    bool IsActivatingByMouse() const { return FActivatingByMouse; }
    bool IsHotWhileOpen() const { return FHotWhileOpen; }
    bool GetPopupUserSized() const { return FPopupUserSized; }
    void SetPopupUserSized(bool value) { FPopupUserSized = value; }
    bool GetPopupResizedNow() const { return FPopupResizedNow; }
    void SetPopupResizedNow(bool value) { FPopupResizedNow = value; }

    // --- Introduced virtual operations -----------------------------------------------------
    virtual bool CanDropDown() { return false; }
    virtual void CloseUp(Integer reason);
    virtual void DropDown();
    virtual void DeinitializePopup();
    virtual void DoInitPopup();
    // Never called: a slot kept for descendants.
    virtual void SpareDropDownHook() {}
    virtual TWinControl* GetPopupFocusedControl();
    // The client size the popup's content asks for; every kind supplies it.
    virtual void GetPopupWindowClientPreferredSize(TSize& size) = 0;
    virtual void PositionPopupContent(const TRect& clientRect);
    virtual bool CanProcessBarShortCut() { return true; }

    // --- Overrides --------------------------------------------------------------------------
    void Activate(TcxCustomEditData*& editData) override;
    void ActivateByKey(char key, TcxCustomEditData*& editData) override;
    void ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData) override;
    bool Deactivate() override;
    bool IsContainerFocused() override;
    void PasteFromClipboard() override;
    void PropertiesChanged(TObject* sender) override;
    bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent) override;
    bool WantTabKey() override;

    // --- Popup window notifications (bound by CreatePopupWindow) ----------------------------
    virtual void PopupWindowClosed(TObject* sender);
    virtual void PopupWindowCloseQuery(TObject* sender, bool& canClose);
    virtual void PopupWindowClosing(TObject*) {}
    virtual void PopupWindowShowing(TObject*) {}
    virtual void PopupWindowShowed(TObject* sender);

protected:
    TcxCustomDropDownEdit(TComponent* owner, const TcxCustomEditKind& kind);

    virtual void CreatePopupWindow();
    virtual void DoCloseUp();
    virtual void DoPopup();
    virtual void InitializeLookupData();
    virtual void SetupPopupWindow();
    virtual void PopupLookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {}
    virtual void InitializePopupWindow();

    void InitializeEditData() override;
    std::unique_ptr<TcxCustomEditViewData> CreateViewData() override;
    void DoButtonDown(Integer buttonIndex) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void DoEditKeyPress(char& key) override;
    void DoEditProcessTab(TShiftState shift) override;
    bool CanSendActivationKey(char key) override;
    bool IsLookupNavigationAllowed(bool byWheel) override;
    void StyleChanged(TObject* sender) override;
    TcxContainerStyleValues GetUnusedStyleValues() const override { return {}; }
    void CreateHandle() override;
    void DestroyWnd() override;
    void DoExit() override;
    // Closes the popup before the editor starts its dock drag.
    void DoStartDock(TDragObject*& dragObject) override;
    bool DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos) override;
    void FocusChanged() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

private:
    friend struct ClassDescription<TcxCustomDropDownEdit>;
    bool IsOpenRequestQueued();
    void DiscardOpenRequest();
    void AcceptPopupValue();
    void KeepUserSize();
    void ValidateAndPostOnClose();
    void HandlePasteOpened();
    bool ToggleByKey(Word key, TShiftState shift);
    bool CloseByEnterOrEscape(Word key, TShiftState shift);
    void PostCharToPopup(char key);
    void FireEvent(TNotifyEvent TcxCustomDropDownEditProperties::*event);
    TcxCustomDropDownEditData* DropDownEditData() const;

    std::unique_ptr<TcxCustomEditPopupWindow> FPopupWindow;
    std::unique_ptr<TcxEditPopupControlLookAndFeel> FPopupLookAndFeel;
    Integer FCloseReason = crUnknown;
    bool FPopupInitialized = false;
    bool FActivatingByMouse = false;
    bool FHotWhileOpen = false;
    bool FPopupUserSized = false;
    bool FPopupResizedNow = false;
};

// Prepares a drop-down editor for typing a filter value; its buttons stay, as they open the list
// the value is picked from.
class TcxFilterDropDownEditHelper : public TcxFilterMaskEditHelper
{
    DECLARE_CLASS(TcxFilterDropDownEditHelper, TcxFilterMaskEditHelper)

public:
    bool KeepsEditButtons() const override { return true; }
};

// The edit kind of a drop-down editor: its properties class and the drop-down inner edit, the
// text view info.
TcxCustomEditKind DropDownEditKind(TClass propertiesClass);
