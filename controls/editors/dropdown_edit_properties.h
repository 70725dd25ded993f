#pragma once

#include "controls/editors/mask_edit_properties.h"
#include "controls/foundation/popup_window.h"
#include "platform/forms/custom_form.h"

class TBitmap;

// The settings of an editor that opens a popup window under its text: when typing or the button
// opens it, where it is placed, its frame and size, and the popup events. A glyph given to the
// drop-down button turns it into a glyph button.
class TcxCustomDropDownEditProperties : public TcxCustomMaskEditProperties
{
    DECLARE_CLASS(TcxCustomDropDownEditProperties, TcxCustomMaskEditProperties)

public:
    explicit TcxCustomDropDownEditProperties(TPersistent* owner);
    ~TcxCustomDropDownEditProperties() override;

    void Assign(TPersistent* source) override;
    // Applies the glyph button rule, then the inherited change notice.
    void Changed() override;
    TClass GetViewDataClass() const override;
    TClass GetEditControlClass() const override;
    bool PopupContainsLookupList() override { return true; }

    // --- Introduced virtual slots ----------------------------------------------------------
    virtual Integer GetDropDownButtonVisibleIndex() const { return 0; }
    virtual bool OpensPopupOnClick() const { return false; }
    virtual bool NeedsValidationOnPopupClose() const { return false; }
    // A TcxCustomEditPopupWindow class (created with the editor as its owner control).
    virtual TClass GetPopupWindowClass() const;
    virtual bool CanResizePopup() const { return true; }
    virtual bool PopupWindowCapturesFocus() const { return false; }

    // --- Settings --------------------------------------------------------------------------
    // The glyph of the button at DropDownGlyphButtonIndex; nullptr when that button is missing.
    TBitmap* GetButtonGlyph() const;
    void SetButtonGlyph(TBitmap* value);
    Integer GetDropDownGlyphButtonIndex() const { return FDropDownGlyphButtonIndex; }
    // Moves the glyph (and the glyph kind) to the button at index.
    void SetGlyphButtonIndex(Integer index);
    bool GetImmediateDropDown() const { return FImmediateDropDown; }
    void SetImmediateDropDown(bool value) { FImmediateDropDown = value; }
    bool GetImmediatePopup() const { return FImmediatePopup; }
    void SetImmediatePopup(bool value) { FImmediatePopup = value; }
    bool GetKeepDropDownButtonPressed() const { return FKeepDropDownButtonPressed; }
    TAlignment GetPopupAlignment() const;
    void SetPopupAlignment(TAlignment value);
    TcxPopupAlign GetPopupHorzAlignment() const { return FPopupHorzAlignment; }
    void SetPopupHorzAlignment(TcxPopupAlign value) { FPopupHorzAlignment = value; }
    TcxPopupAlign GetPopupVertAlignment() const { return FPopupVertAlignment; }
    void SetPopupVertAlignment(TcxPopupAlign value) { FPopupVertAlignment = value; }
    TcxPopupDirection GetPopupDirection() const { return FPopupDirection; }
    void SetPopupDirection(TcxPopupDirection value) { FPopupDirection = value; }
    bool GetPopupAutoSize() const { return FPopupAutoSize; }
    void SetPopupAutoSize(bool value) { FPopupAutoSize = value; }
    bool GetPopupClientEdge() const { return FPopupClientEdge; }
    void SetPopupClientEdge(bool value);
    // Sizes: a negative width is 0; a positive width and any height stay at least the minimum.
    Integer GetPopupWidth() const { return FPopupWidth; }
    void SetPopupWidth(Integer value);
    Integer GetPopupHeight() const { return FPopupHeight; }
    void SetPopupHeight(Integer value);
    // Never negative; re-applies the current size.
    Integer GetPopupMinWidth() const { return FPopupMinWidth; }
    void SetPopupMinWidth(Integer value);
    Integer GetPopupMinHeight() const { return FPopupMinHeight; }
    void SetPopupMinHeight(Integer value);
    bool GetPopupSizeable() const { return FPopupSizeable; }
    void SetPopupSizeable(bool value);
    bool GetPopupSysPanelStyle() const { return FPopupSysPanelStyle; }
    void SetPopupSysPanelStyle(bool value);
    bool GetPostPopupValueOnTab() const { return FPostPopupValueOnTab; }
    void SetPostPopupValueOnTab(bool value) { FPostPopupValueOnTab = value; }

    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnInitPopup;
    TNotifyEvent OnPopup;

protected:
    // Only Assign writes it; kinds that draw the button pressed while open set it here.
    void SetKeepDropDownButtonPressed(bool value) { FKeepDropDownButtonPressed = value; }

private:
    friend struct ClassDescription<TcxCustomDropDownEditProperties>;
    TcxEditButton* GlyphButton() const;
    // The glyph button rule: a usable glyph makes the button bkGlyph; a bkGlyph button without
    // one goes back to bkDown.
    void ApplyGlyphButtonKind();
    template <typename T> void SetAndNotify(T& field, const T& value);

    Integer FDropDownGlyphButtonIndex = 0;
    bool FImmediateDropDown = true;
    bool FImmediatePopup = false;
    bool FKeepDropDownButtonPressed = false;
    TcxPopupAlign FPopupHorzAlignment = pwaBefore;
    TcxPopupAlign FPopupVertAlignment = pwaAfter;
    TcxPopupDirection FPopupDirection = pdVertical;
    bool FPopupAutoSize = true;
    bool FPopupClientEdge = false;
    Integer FPopupWidth = 0;
    Integer FPopupHeight = 0;
    Integer FPopupMinWidth = 0;
    Integer FPopupMinHeight = 0;
    bool FPopupSizeable = false;
    bool FPopupSysPanelStyle = false;
    bool FPostPopupValueOnTab = false;
    bool FChanging = false;
};

// The close reasons of a drop-down popup.
enum TcxEditCloseUpReason : Integer
{
    crUnknown = 0,  // focus lost or closed by code
    crTab = 1,      // accepted by Tab
    crClose = 2,    // toggled by Alt+Up, Alt+Down or F4
    crCancel = 3,   // Escape or Cancel
    crEnter = 4     // Enter, OK or a click on a list item
};

// Reasons 1, 2 and 4 take the list's value.
inline bool CloseReasonAccepts(Integer reason)
{
    return reason == crTab || reason == crClose || reason == crEnter;
}
