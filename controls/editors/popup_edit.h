#pragma once

#include "controls/editors/dropdown_edit.h"
#include "controls/editors/popup_edit_properties.h"

// The drop-down editor that shows a control of the form in its popup. While the popup is open
// the control (a panel, a grid, a whole form) is taken from its parent into the popup window and
// fills its client area; when the popup closes, the control goes back with its old parent,
// alignment, bounds and visibility, and a form gets its border style back. The popup takes the
// keyboard focus.
class TcxCustomPopupEdit : public TcxCustomDropDownEdit
{
    DECLARE_CLASS(TcxCustomPopupEdit, TcxCustomDropDownEdit)

public:
    explicit TcxCustomPopupEdit(TComponent* owner);
    ~TcxCustomPopupEdit() override;

    TcxCustomPopupEditProperties* GetProperties() const;
    TcxCustomPopupEditProperties* GetActiveProperties();

    // Sets the close reason and asks the popup to close and give the focus back to the editor
    // once the current message is done.
    virtual void ClosePopupWithReason(Integer reason);

    // --- Overrides --------------------------------------------------------------------------
    bool CanDropDown() override;
    // Refuses a popup control that is the popup itself or holds the editor.
    void DoInitPopup() override;
    TWinControl* GetPopupFocusedControl() override;
    void GetPopupWindowClientPreferredSize(TSize& size) override;
    void PositionPopupContent(const TRect& clientRect) override;
    void PopupWindowClosing(TObject* sender) override;
    void PopupWindowClosed(TObject* sender) override;

protected:
    TcxCustomPopupEdit(TComponent* owner, const TcxCustomEditKind& kind);

    // Gives the lent control back as it was (nothing when none is lent).
    virtual void RestorePopupControlParent();
    virtual void SavePopupControlState();

    void InitializePopupWindow() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend struct ClassDescription<TcxCustomPopupEdit>;
    TControl* PopupControl();
    void SetShownControl(TControl* control);

    // The popup control as it was before it went into the popup.
    struct SavedControlState
    {
        TWinControl* Parent = nullptr;
        TAlign Align = alNone;
        TRect Bounds;
        bool Visible = false;
        TFormBorderStyle BorderStyle = bsNone;  // for a form
    };
    static constexpr Integer kNoRequestedReason = -1;

    SavedControlState FSaved;
    Integer FRequestedCloseReason = kNoRequestedReason;  // asked by ClosePopupWithReason
    TControl* FShownControl = nullptr;  // link: the control lent to the popup; FreeNotification clears it
};

// The published popup edit.
class TcxPopupEdit : public TcxCustomPopupEdit
{
    DECLARE_CLASS(TcxPopupEdit, TcxCustomPopupEdit)

public:
    explicit TcxPopupEdit(TComponent* owner);
    TcxPopupEditProperties* GetProperties() const;
    TcxPopupEditProperties* GetActiveProperties();
    void SetProperties(TcxPopupEditProperties* value);
};

// Registers the popup edit kind; the end removes it again.
void InitializePopupEditUnit();
void FinalizePopupEditUnit();
