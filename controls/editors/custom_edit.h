#pragma once

#include "controls/editors/custom_edit_inner_edit.h"
#include "controls/editors/edit_auto_size.h"
#include "controls/editors/edit_errors.h"
#include "controls/editors/edit_repository.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_host.h"
#include "controls/foundation/container.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TBasicAction;
class TcxCustomEditProperties;
class TcxCustomEditData;
class TcxCustomEditViewInfo;
class TcxEditChangeEventsCatcher;
class TcxEditDataBinding;
class TcxEditStyle;
class TcxTimer;

// A display value the properties or an OnValidate handler rejected.
class EcxEditValidationError : public EcxEditError { public: using EcxEditError::EcxEditError; };

using TcxEditEditingEvent = TDelegate<void(TObject* sender, bool& canEdit)>;
using TcxEditAfterKeyDownEvent = TDelegate<void(TObject* sender, Word& key, TShiftState shift)>;

// What a kind gives the base editor at construction: the classes its Initialize creates. They are
// read in the base constructor, where the kind's own overrides cannot be reached yet.
struct TcxCustomEditKind
{
    TClass PropertiesClass = nullptr;  // TcxCustomEditProperties or a descendant
    TClass InnerEditClass = nullptr;   // a TWinControl implementing IcxCustomInnerEdit, or none
    TClass DataBindingClass = nullptr; // TcxEditDataBinding or a descendant; none: the base one
    TClass EditDataClass = nullptr;    // per-row in-place data, or none
    TcxContainerStyleClass StyleClass = nullptr;       // none: the editor style
    TcxContainerViewInfoClass ViewInfoClass = nullptr; // none: the editor view info
};

// The base control of every editor kind: an edit value (a variant), a display value held by the
// kind's inner edit, the rules that move one into the other, validation with focus recovery,
// posting to the data binding, change events that can be collected and fired later, in-place
// activation by a host, and the properties object it follows (its own or a repository item's).
class TcxCustomEdit : public TcxContainer, public IcxRepositoryItemListener, public EditViewHost
{
    DECLARE_CLASS(TcxCustomEdit, TcxContainer)

public:
    explicit TcxCustomEdit(TComponent* owner);
    ~TcxCustomEdit() override;

    // The virtual constructor with the in-place flag: creates an editor of editClass.
    static TcxCustomEdit* CreateInplace(TClass editClass, TComponent* owner, bool isInplace);
    // The properties class an editor class follows, asked of the class: a kind names it only to
    // the constructor, so a short-lived sample answers once per class and the answer is kept.
    static TClass GetPropertiesClassOf(TClass editClass);

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    // --- Value -----------------------------------------------------------------------------
    Variant GetEditValue() { Variant v; GetEditValue(v); return v; }
    virtual void GetEditValue(Variant& value);
    virtual void SetEditValue(const Variant& value);
    virtual void GetEditingValue(Variant& value);
    virtual void GetDisplayValue(AnsiString& text);
    AnsiString GetDisplayValue() { AnsiString t; GetDisplayValue(t); return t; }
    virtual void Clear();
    bool ValidateEdit(bool raiseError);
    void PostEditValue(bool validateFirst = false);
    void Reset();
    bool DoEditing();
    void DoChange();
    void DoEditValueChanged();
    void UserModified();
    bool CanPostEditValue();
    bool IsDataAware();
    bool IsDataAwarePaintCopy();
    bool HasValidateHandler();
    bool HasChangeHandler();
    // Fire the handlers of the own and, with a repository item, of the item's properties.
    virtual void DoOnChange();
    virtual void DoOnEditValueChanged();
    bool HasEditValueChangedHandler();
    bool InternalFocused();
    void DoClosePopup(Integer reason);
    // Actions aimed at the editor are the data binding's to run and update.
    bool ExecuteAction(TBasicAction* action) override;
    virtual bool UpdateAction(TBasicAction* action);

    bool GetValueModified() const { return FValueModified; }
    bool GetModifiedAfterEnter() const { return FModifiedAfterEnter; }
    void SetModified(bool value);
    void SetModifiedAfterEnter(bool value);
    void SaveModifiedState();
    void RestoreModifiedState();
    bool IsValidated() const { return FValidated; }
    bool IsValidating() const { return FValidating; }
    bool IsPosting() const { return FPosting; }
    bool IsUserEdit() const { return FUserEdit; }
    bool IsActivated() const { return FActivated; }

    // Counted locks; the outermost unlock of change events with invoke fires what was collected.
    void LockChangeEvents(bool lock, bool invokeChanged = true);
    bool IsChangeEventsLocked();
    void LockClick(bool lock);
    void LockEditValueChanging(bool lock);

    // --- Properties and repository item ------------------------------------------------------
    TcxCustomEditProperties* GetActiveProperties();
    TcxCustomEditProperties* GetProperties() const { return FProperties; }
    TcxEditRepositoryItem* GetRepositoryItem() const { return FRepositoryItem; }
    void SetRepositoryItem(TcxEditRepositoryItem* item);
    TClass GetPropertiesClass() const { return FKind.PropertiesClass; }
    TClass GetInnerEditClass() const { return FKind.InnerEditClass; }
    TClass GetEditDataClass() const { return FKind.EditDataClass; }
    TClass GetDataBindingClass() const { return FKind.DataBindingClass; }
    virtual bool IsRepositoryItemAcceptable(TcxEditRepositoryItem* item);
    virtual void PropertiesChanged(TObject* sender);
    // IcxRepositoryItemListener: the item tells its editors of changes and of its end.
    void ItemRemoved(TcxEditRepositoryItem* item) override;
    void ItemPropertiesChanged(TcxEditRepositoryItem* item) override;

    TcxEditDataBinding* GetDataBinding() const { return FDataBinding; }
    TcxEditChangeEventsCatcher* GetChangeEventsCatcher() const { return FChangeEventsCatcher.get(); }
    TcxCustomEditData* GetEditData() const { return FEditData; }
    IcxCustomInnerEdit* GetInnerEdit() const { return FInnerEdit; }

    // --- Published ---------------------------------------------------------------------------
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) override;
    Integer GetHeight();
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool value);
    TcxEditEditingEvent GetOnEditing() const { return FOnEditing; }
    void SetOnEditing(TcxEditEditingEvent value) { FOnEditing = std::move(value); }
    TNotifyEvent GetPropertiesEvents() const { return FPropertiesEvents; }
    void SetPropertiesEvents(TNotifyEvent value) { FPropertiesEvents = std::move(value); }
    TcxEditAfterKeyDownEvent GetOnAfterKeyDown() const { return FOnAfterKeyDown; }
    void SetOnAfterKeyDown(TcxEditAfterKeyDownEvent value) { FOnAfterKeyDown = std::move(value); }
    TNotifyEvent GetOnPostEditValue() const { return FOnInplacePostEditValue; }
    void SetOnPostEditValue(TNotifyEvent value) { FOnInplacePostEditValue = std::move(value); }
    // Told after the editor's focused state changed (a host that borrows the editor watches it).
    TNotifyEvent OnFocusChanged;

    // --- Clipboard and selection (kinds fill these) ------------------------------------------
    virtual void CopyToClipboard() {}
    virtual void CutToClipboard() {}
    virtual void PasteFromClipboard() {}
    virtual void SelectAll() {}
    virtual bool IsInnerEditTextPainted() { return false; }
    virtual bool IsChildWindow(HWND window);
    virtual void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused);

    // --- In place ----------------------------------------------------------------------------
    bool IsInplace() override { return FIsInplace; }
    // The content parameters an in-place host gives the editor's layout.
    const TcxEditContentParams& GetInplaceContentParams() const { return FInplaceContentParams; }
    void SetInplaceContentParams(const TcxEditContentParams& value);
    // Where a host shows the in-place editor: the host's item and the record of its row (-1 for
    // none), told to the handlers that choose by them.
    TObject* GetInplaceItem() const { return FInplaceItem; }
    Integer GetInplaceRecordIndex() const { return FInplaceRecordIndex; }
    void SetInplacePosition(TObject* item, Integer recordIndex);
    virtual void Activate(TcxCustomEditData*& editData);
    virtual void ActivateByKey(char key, TcxCustomEditData*& editData);
    virtual void ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData);
    virtual bool Deactivate();
    TcxTimer* GetDblClickTimer() const { return FDblClickTimer.get(); }

    // --- Keys, mouse, layout (offered to kinds and hosts) ------------------------------------
    Integer GetButtonIndexAt(const TPoint& clientPoint);
    Integer GetPressedButton() const { return FPressedButton; }
    void RefreshAtCursor();
    // While refreshes are deferred, a refresh that is not a mouse event only marks the view as
    // out of date and the editor as to be repainted: the next paint works the view out once. A
    // keyboard step that presses a button, changes the text and releases the button then lays
    // the editor out and paints it once instead of three times.
    // Gives the setting it replaces.
    bool DeferRefreshes(bool value)
    {
        const bool previous = FDeferRefreshes;
        FDeferRefreshes = value;
        return previous;
    }
    bool IsRefreshPending() const { return FRefreshPending; }
    // A copy of the look on the screen while a deferred refresh keeps it for an editor that draws
    // its text itself, else nullptr: what changes the view info meanwhile repaints what it changed
    // against this copy, since the refresh at the paint compares with the view info as it then is.
    std::unique_ptr<TcxCustomEditViewInfo> CopyOfLookKeptForOwnText();
    // A refresh asked for while this is set changes nothing of the worked-out view but what
    // IsWorkedOutViewCurrent checks: a deferred refresh made only of such refreshes is finished at
    // the paint without working the view out again. Gives the setting it replaces.
    bool MarkRefreshesViewKeeping(bool value) { return std::exchange(FRefreshesKeepView, value); }
    void DoAfterKeyDown(Word& key, TShiftState shift);
    bool IsClearOrClickKey(Word key, TShiftState shift);
    bool IsMouseWheelAllowed(TShiftState shift);
    bool IsInnerEditUnavailable();
    void UpdateInnerEditReadOnly();
    virtual bool RealReadOnly();
    virtual void ClickDefaultButton();
    virtual void DoButtonClick(Integer buttonIndex);
    // The view info's painted state, for hosts and tests.
    TcxCustomEditViewInfo* GetEditViewInfo() const;
    bool RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent) override;
    bool IsFocusingForError() const { return FIsFocusingForError; }

    // --- EditViewHost: what the view data and view info ask of the editor -------------------
    TWinControl* HostControl() override { return this; }
    TcxCustomEditStyle* ActiveStyle() override;
    bool HostFocused() override { return InternalFocused(); }
    int PressedButtonIndex() override { return FPressedButton; }
    bool HasMouseCapture() override;
    TRect ActiveAreaRect(const TRect&) override { return CalcActiveAreaRect(); }
    bool NeedEraseBackground() override { return TcxContainer::NeedEraseBackground(); }
    bool IsPaintingCopy() override { return GetControlState().Contains(csPaintCopy); }
    bool HasInnerEdit() override { return FInnerEdit != nullptr; }
    bool IsInnerEditVisible() override;
    TRect InnerEditBounds() override;
    bool HasInnerControl() override { return GetInnerControl() != nullptr; }
    bool IsChildControlDC(HDC) override { return false; }
    bool IsTransparent() override { return !FIsInplace && FTransparent; }
    bool IsNativeParentBackground() override { return IsNativeBackground(); }
    bool UsesParentColor() override { return GetDefaultParentColor(); }
    TSizeConstraints* SizeConstraints() override { return GetConstraints(); }

    // --- For the inner edit ------------------------------------------------------------------
    virtual bool WantTabKey() { return FIsInplace; }
    void SetUserEdit(bool value) { FUserEdit = value; }
    // The inner edit gained or lost the focus.
    void InnerEditFocusChanged() { FocusChanged(); }

    void Click() override;
    void DblClick() override;
    void SetParent(TWinControl* parent) override;
    // The inner edit is part of the editor, not a child a form description holds.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    // For kinds: the classes they create.
    TcxCustomEdit(TComponent* owner, const TcxCustomEditKind& kind);

    // Introduced virtual operations, with the base behaviour the kinds refine.
    virtual void AdjustInnerEditPosition();
    virtual void BeginPostEditValue() { FPosting = true; }
    virtual void EndPostEditValue() { FPosting = false; }
    using TcxContainer::CanAutoSize;
    virtual bool CanAutoSize();
    virtual bool CanAutoWidth();
    virtual TcxAutoSizeReuse AutoSizeReuse(const TcxEditSizeProperties& sizeProperties);
    bool IsAutoSizeIndependentOfValue();
    virtual bool CanKeyDownModifyEdit(Word, TShiftState) { return false; }
    virtual bool CanKeyPressModifyEdit(char) { return false; }
    virtual bool CanModify();
    virtual void DataChange(TObject* sender);
    virtual void CreateInnerEdit(IcxCustomInnerEdit*& innerEdit);
    virtual std::unique_ptr<TcxCustomEditViewData> CreateViewData();
    virtual void DoButtonDown(Integer) {}
    virtual void DoButtonUp(Integer) {}
    virtual void DoEditKeyDown(Word& key, TShiftState shift);
    virtual void DoEditKeyPress(char& key) { HandleEditKeyPress(key); }
    virtual void DoEditKeyUp(Word&, TShiftState) {}
    virtual void DoEditProcessTab(TShiftState) {}
    virtual void EditFocusChanged();
    virtual void PrepareEditingOnEnter();
    virtual void GetEditSizeProperties(TcxEditSizeProperties& sizeProperties);
    virtual void GetClearValue(Variant& value) { value = Null(); }
    virtual void HandleValidationError(const AnsiString& errorText);
    virtual void InitializeEditData() {}
    virtual void InitializeInnerEdit();
    virtual void InitializeViewData(TcxCustomEditViewData* viewData);
    virtual bool CanEdit() { return true; }
    virtual void InternalGetEditingValue(Variant& value) { GetEditValue(value); }
    virtual void InternalSetDisplayValue(const Variant&) {}
    virtual void InternalSetEditValue(const Variant& value, bool validateEditValue);
    virtual void SetInternalDisplayValue(const Variant& value);
    virtual bool IsActiveControl();
    virtual bool CanClickWhileLoading() { return false; }
    virtual bool IsClickKey(Word key, TShiftState shift);
    bool IsEditValueStored() const;
    virtual bool IsNativeBackground() { return false; }
    virtual bool IsValidChar(char key);
    virtual void DrawAsCopy();
    virtual void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool focused);
    virtual void ProcessViewInfoChanges(TcxContainerViewInfo* oldViewInfo, bool isMouseEvent);
    virtual void RepositoryItemChanged() {}
    virtual void RepositoryItemChanging() {}
    virtual void ResetEditValue();
    virtual bool CanSendActivationKey(char) { return true; }
    virtual bool TrySetDisplayText(const AnsiString&) { return false; }
    virtual void InternalSetEditValueChecked(const Variant& value);
    virtual void SetInnerEditDisplayValue(const Variant&) {}
    virtual void SynchronizeDisplayValue() {}
    virtual void SynchronizeEditValue() {}
    virtual bool NeedsDisplaySyncOnEnter() { return true; }
    virtual void UpdateDrawValue() {}
    virtual bool AllowKeyDown(Word key, TShiftState shift);
    virtual bool HandleEditKeyPress(char& key);
    virtual bool WantNavigationKeys() { return false; }
    virtual void LockedInnerEditWndProc(TMessage& message);
    // Whether the worked-out view still shows the state a view-keeping refresh may have changed.
    virtual bool IsWorkedOutViewCurrent() { return true; }
    virtual void LockInnerEditRepainting();
    virtual void UnlockInnerEditRepainting();

    // --- Overrides of the container and the platform -----------------------------------------
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void ReadState(TReader& reader) override;
    void SetName(const AnsiString& newName) override;
    void DefineProperties(TFiler& filer) override;
    bool CanResize(Integer& newWidth, Integer& newHeight) override;
    void StyleChanged(TObject* sender) override;
    void WndProc(TMessage& message) override;
    void DefaultHandler(void* message) override;
    void CreateHandle() override;
    void Paint() override;
    void GetTabOrderList(TWinControlList& list) override;
    bool MovesFocusOnTab() override { return false; }
    TRect CalcBorderMargins() override;
    TcxContainerStyleValues GetUnusedStyleValues() const override;
    bool NeedsParentRepaint() override { return IsNativeBackground() || IsTransparent(); }
    void AdjustInnerControl() override;
    void FocusInnerControl() override;
    void DoEnter() override;
    void DoExit() override;
    void FocusChanged() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void KeyUp(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void RequestAlign() override;

    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsEditDestroying() { return IsDestroying(); }
    void SetValidated(bool value) { FValidated = value; }
    Variant& PreviousEditValue() { return FPrevEditValue; }

private:
    friend struct ClassDescription<TcxCustomEdit>;
    // The editor's companions call its protected value operations as the editor itself would.
    friend class TcxEditDataBinding;
    friend class TcxCustomEditData;
    void Initialize();
    // The published EditValue, read through the kinds' GetEditValue.
    Variant GetPublishedEditValue() const { return const_cast<TcxCustomEdit*>(this)->GetEditValue(); }
    void HookPropertiesChanged(bool hook);
    void FireChangeEvent(void (TcxCustomEdit::*fire)());
    void ShowRejectedDisplayValue(const Variant& displayValue);
    void ClearByKey();
    void ProcessTabKey(Word& key, TShiftState shift);
    void ProcessEnterKey();
    void ProcessEscapeKey();
    bool ModalFormIsClosing();
    bool IsOnlyControlOfLosingForm();
    void GiveOwnPropertiesProvider(bool give);
    void ExitHandling(bool fireExit);
    void HandleClipboardMessage(UINT msg);
    bool HandleDialogChar(TMessage& message);
    void DblClickTimerTick(TObject* sender);
    void ApplyAutoSize(Integer& width, Integer& height);
    TSize MeasureAutoSize();
    TcxEditAutoSizeSources AutoSizeSources(const TcxEditSizeProperties& sizeProperties, TcxAutoSizeReuse reuse);
    void EnsureHandleForAutoSize();
    void DeferRefresh();
    void FinishDeferredRefresh();
    bool CanRepaintOnlyChangesSinceDeferral();
    bool CanKeepLookThroughDeferral();
    TRect DeferralPaintTrigger();
    bool RepaintRefreshed(const TcxCustomEditViewInfo* previous, const TcxCustomEditViewInfo* deferredFrom,
                          const TRect& innerRect);
    // A blank view info of the editor's view info class, and a copy of the view info as it stands.
    std::unique_ptr<TcxCustomEditViewInfo> NewViewInfo();
    std::unique_ptr<TcxCustomEditViewInfo> CopyOfViewInfo();
    bool HasDefaultButton();

    TcxCustomEditKind FKind;
    bool FAutoSize = true;
    std::optional<TcxEditAutoSizeMeasure> FMeasuredAutoSize;
    Integer FPressedButton = -1;
    std::unique_ptr<TcxEditChangeEventsCatcher> FChangeEventsCatcher;
    Integer FClickLockCount = 0;
    std::unique_ptr<TcxTimer> FDblClickTimer;
    TcxCustomEditData* FEditData = nullptr; // link; the host owns it
    bool FEditingCheck = false;
    Integer FEditValueChangingLockCount = 0;
    bool FFocusedState = false;
    bool FHandleGuard = false;
    IcxCustomInnerEdit* FInnerEdit = nullptr; // the inner control is owned as a component
    TWinControl* FInnerEditControl = nullptr;
    TWndMethod FSavedInnerEditWndProc;
    bool FIsInnerEditRepaintingLocked = false;
    bool FInplaceParamsValid = false;
    TObject* FInplaceItem = nullptr;  // link
    Integer FInplaceRecordIndex = -1;
    bool FValidated = false;
    bool FValidating = false;
    bool FEscapeHandled = false;
    bool FParentPending = true;
    bool FIsInplace = false;
    bool FPosting = false;
    bool FUserEdit = false;
    bool FValueModified = false;
    bool FModifiedAfterEnter = false;
    Variant FPrevEditValue;
    std::vector<std::pair<bool, bool>> FModifiedStateStack;
    TNotifyEvent FPropertiesEvents;
    TcxEditRepositoryItem* FRepositoryItem = nullptr; // link; the item tells us when it goes
    bool FTransparent = false;
    bool FIsFocusingForError = false;
    TcxEditAfterKeyDownEvent FOnAfterKeyDown;
    TcxEditEditingEvent FOnEditing;
    TNotifyEvent FOnInplacePostEditValue;
    TcxEditDataBinding* FDataBinding = nullptr; // owned
    Variant FEditValue;
    TcxCustomEditProperties* FProperties = nullptr; // owned
    bool FNonClientCalculationOff = false;
    bool FIsCreating = false;
    bool FDeferRefreshes = false;
    bool FRefreshPending = false;
    bool FRefreshesKeepView = false;
    // Whether a refresh deferred since the last worked-out view may change it.
    bool FDeferredViewChanged = false;
    // False while refreshes are turned away: the view info then no longer shows what is painted.
    bool FViewInfoWorkedOut = false;
    // While only what differs from the look on the screen when a refresh was first deferred needs
    // repainting. The view info keeps that look until the refresh at the paint: deferred refreshes
    // do not work it out.
    bool FLookKeptSinceDeferral = false;
    TRect FInnerBoundsBeforeDeferral;
    TRect FBoundsBeforeDeferral;
    TcxEditContentParams FInplaceContentParams;
    bool FActivated = false;
};
