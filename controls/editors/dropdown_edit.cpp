// The drop-down editor: opening and closing its popup with a close reason, what a close accepts,
// the popup's set-up from the settings and the size a user gave it.
#include "controls/editors/dropdown_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_list_box.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/container_routines.h"
#include "platform/forms/control_messages.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

// The specialization stands before the class macro because it must be declared before any use that
// would instantiate the template.
template <> void ClassDescription<TcxCustomDropDownEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDropDownEdit)

TcxCustomEditKind DropDownEditKind(TClass propertiesClass)
{
    return {propertiesClass,
            ClassOf<TcxCustomDropDownInnerEdit>(),
            nullptr,
            ClassOf<TcxCustomDropDownEditData>(),
            nullptr,
            &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>};
}

TcxCustomDropDownEdit::TcxCustomDropDownEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomMaskEdit(owner, kind)
{
    FPopupLookAndFeel = std::make_unique<TcxEditPopupControlLookAndFeel>(this);
    FPopupLookAndFeel->OnChanged = [this](TcxLookAndFeel* sender, TcxLookAndFeelValues changed) {
        PopupLookAndFeelChanged(sender, changed);
    };
}

// The handlers are removed before the popup is closed, since they capture this editor and would
// otherwise call into it while it is being destroyed.
TcxCustomDropDownEdit::~TcxCustomDropDownEdit()
{
    if (FPopupWindow != nullptr) {
        FPopupWindow->OnClosed = nullptr;
        FPopupWindow->OnClosing = nullptr;
        FPopupWindow->OnShowed = nullptr;
        FPopupWindow->OnShowing = nullptr;
        FPopupWindow->OnCloseQuery = nullptr;
        FPopupWindow->ClosePopup();
        FPopupWindow.reset();
    }
}

// The cast is unchecked here and in GetActiveProperties, so the kind given to the constructor must
// name a properties class derived from TcxCustomDropDownEditProperties.
TcxCustomDropDownEditProperties* TcxCustomDropDownEdit::GetProperties() const
{
    return static_cast<TcxCustomDropDownEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomDropDownEditProperties* TcxCustomDropDownEdit::GetActiveProperties()
{
    return static_cast<TcxCustomDropDownEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

// Null when there is no edit data or it is of another class; callers must test for that.
TcxCustomDropDownEditData* TcxCustomDropDownEdit::DropDownEditData() const
{
    return dynamic_cast<TcxCustomDropDownEditData*>(GetEditData());
}

// --- The popup window --------------------------------------------------------------------------

TcxCustomEditPopupWindow* TcxCustomDropDownEdit::GetPopupWindow()
{
    // The window is made on first use and then kept for later openings. In the designer none is
    // made, so callers must be ready for null.
    if (FPopupWindow == nullptr && !ComponentState().Contains(csDesigning))
        CreatePopupWindow();
    return FPopupWindow.get();
}

void TcxCustomDropDownEdit::CreatePopupWindow()
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    auto* window = dynamic_cast<TcxCustomEditPopupWindow*>(CreateObject(properties->GetPopupWindowClass(), this));
    // dynamic_cast gives null when the properties name a class that is not an edit popup window;
    // this is checked before the pointer is stored and used.
    Verify(window != nullptr);
    FPopupWindow.reset(window);
    window->SetCaptureKeyboard(properties->PopupWindowCapturesFocus());
    window->SetTopMost(!IsInplace());
    window->SetBiDiMode(GetBiDiMode());
    window->GetStyle()->GetLookAndFeel()->SetMasterLookAndFeel(GetStyle()->GetLookAndFeel());
    window->OnClosed = [this](TObject* sender) { PopupWindowClosed(sender); };
    window->OnCloseQuery = [this](TObject* sender, bool& canClose) { PopupWindowCloseQuery(sender, canClose); };
    window->OnClosing = [this](TObject* sender) { PopupWindowClosing(sender); };
    window->OnShowing = [this](TObject* sender) { PopupWindowShowing(sender); };
    window->OnShowed = [this](TObject* sender) { PopupWindowShowed(sender); };
}

// True only while the popup is visible, not when it merely exists. It reads the field directly, so
// that asking does not create the window.
bool TcxCustomDropDownEdit::HasPopupWindow()
{
    return FPopupWindow != nullptr && FPopupWindow->GetVisible();
}

// The editor counts as focused while its popup is visible, even if the focus itself has moved into
// the popup.
bool TcxCustomDropDownEdit::IsContainerFocused()
{
    return TcxCustomMaskEdit::IsContainerFocused() || HasPopupWindow();
}

// Tells whether DropDown has posted an opening that has not been handled yet. The message is only
// looked at and stays in the queue.
bool TcxCustomDropDownEdit::IsOpenRequestQueued()
{
    if (FPopupWindow == nullptr || !FPopupWindow->HandleAllocated())
        return false;
    MSG msg;
    return PeekMessage(&msg, FPopupWindow->GetHandle(), CM_POPUPAGAINWINDOW, CM_POPUPAGAINWINDOW, PM_NOREMOVE) != 0;
}

// Withdraws an opening that was posted but not yet carried out. DropDown has already prepared the
// popup by then, so the closing steps are run here directly; otherwise FPopupInitialized would
// stay set and the next opening would skip OnInitPopup.
void TcxCustomDropDownEdit::DiscardOpenRequest()
{
    if (FPopupWindow != nullptr && FPopupWindow->HandleAllocated() &&
        DiscardPendingMessages(FPopupWindow->GetHandle(), CM_POPUPAGAINWINDOW, CM_POPUPAGAINWINDOW, true)) {
        FPopupWindow->ForgetCalculatedSize();
        PopupWindowClosed(FPopupWindow.get());
    }
}

void TcxCustomDropDownEdit::SetDroppedDown(bool value)
{
    if (value == HasPopupWindow())
        return;
    // While an opening is still queued the popup is not visible yet, so the test above lets a
    // second request through; the queue is checked to avoid posting it twice.
    if (!value)
        CloseUp(crUnknown);
    else if (!IsOpenRequestQueued())
        DropDown();
}

// Prepares the popup and posts a request to show it, so the popup is not yet open on return.
// OnInitPopup runs before CanDropDown is asked, which lets its handler's changes count in the
// answer; a refusal takes the preparation back.
void TcxCustomDropDownEdit::DropDown()
{
    if (!HandleAllocated() || !IsWindowVisible(GetHandle()) || GetPopupWindow() == nullptr)
        return;
    DoInitPopup();
    if (!CanDropDown()) {
        DeinitializePopup();
        return;
    }
    InitializePopupWindow();
    // The popup window pops up with GetPopupFocusedControl when the request arrives.
    FPopupWindow->HandleNeeded();
    // The window needs its handle by now, since a message posted to a null handle goes to the
    // thread and reaches no window.
    PostMessage(FPopupWindow->GetHandle(), CM_POPUPAGAINWINDOW, 0, 0);
}

// Calls the handler of the editor's own properties first. With a repository item, the handler of
// the active properties is called as well.
void TcxCustomDropDownEdit::FireEvent(TNotifyEvent TcxCustomDropDownEditProperties::*event)
{
    if (GetProperties()->*event)
        (GetProperties()->*event)(this);
    if (GetRepositoryItem() != nullptr && GetActiveProperties()->*event)
        (GetActiveProperties()->*event)(this);
}

void TcxCustomDropDownEdit::DoInitPopup()
{
    if (FPopupInitialized)
        return;
    // Set before the event, so a handler that opens the popup again does not fire it a second
    // time. If the handler throws, the flag is cleared and the next attempt starts afresh.
    FPopupInitialized = true;
    try {
        FireEvent(&TcxCustomDropDownEditProperties::OnInitPopup);
    } catch (...) {
        FPopupInitialized = false;
        throw;
    }
    // Done after the event, so the list is prepared with whatever the handler changed.
    if (GetLookupData() != nullptr)
        GetLookupData()->PrepareListForPopup();
}

// Undoes DoInitPopup, after a refused opening as well as after a close. The flag makes a second
// call do nothing.
void TcxCustomDropDownEdit::DeinitializePopup()
{
    if (!FPopupInitialized)
        return;
    FPopupInitialized = false;
    if (GetLookupData() != nullptr)
        GetLookupData()->SelectCurrentKeyInList();
}

// The order matters: the settings determine the size, the size is needed for the position, and the
// position is corrected to the work area before the bounds are set. Only then can the view info
// supply the client rectangle in which the content is placed.
void TcxCustomDropDownEdit::InitializePopupWindow()
{
    TcxCustomEditPopupWindow* window = GetPopupWindow();
    // Set again at each opening, because the window is reused and the properties may have changed
    // since it was created.
    window->SetCaptureKeyboard(GetActiveProperties()->PopupWindowCapturesFocus());
    InitializeLookupData();
    SetupPopupWindow();
    window->CalculateSize();
    TPoint pos;
    window->CalculatePosition(pos);
    window->CorrectBoundsToWorkArea(pos);
    window->SetBounds(pos.X, pos.Y, window->GetWidth(), window->GetHeight());
    window->CalculateViewInfo();
    PositionPopupContent(window->GetEditViewInfo()->ClientRect);
    window->RefreshWindowRegion();
    window->KeepCalculatedSize();
}

void TcxCustomDropDownEdit::SetupPopupWindow()
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    TcxCustomEditPopupWindow* window = GetPopupWindow();
    window->SetDirection(properties->GetPopupDirection());
    window->SetAlignHorz(properties->GetPopupHorzAlignment());
    window->SetAlignVert(properties->GetPopupVertAlignment());
    window->SetClientEdge(properties->GetPopupClientEdge());
    window->SetMinHeight(properties->GetPopupMinHeight());
    window->SetMinWidth(properties->GetPopupMinWidth());
    window->SetPopupAutoSize(properties->GetPopupAutoSize());
    window->SetSizeable(properties->GetPopupSizeable());
    window->SetSysPanelStyle(properties->GetPopupSysPanelStyle());
    TcxCustomDropDownEditData* data = DropDownEditData();
    // An in-place editor takes the size the user gave the popup from its edit data, where
    // KeepUserSize stored it. In all other cases the size comes from the properties.
    if (IsInplace() && properties->GetPopupSizeable() && data != nullptr && data->PopupUserSized) {
        window->SetPopupWidth(data->PopupWidth);
        window->SetPopupHeight(data->PopupHeight);
    } else {
        window->SetPopupWidth(properties->GetPopupWidth());
        window->SetPopupHeight(properties->GetPopupHeight());
    }
    auto* style = static_cast<TcxCustomEditStyle*>(GetStyle());
    window->SetCloseButton(style->GetPopupFlag());
    TcxCustomEditViewInfo* viewInfo = GetEditViewInfo();
    window->SetBorderStyle(viewInfo->PopupBorderStyle);
    window->SetNativeStyle(viewInfo->NativeStyle);
    window->SetShadow(viewInfo->Shadow);
}

// The list gets the focus only if the popup contains it and captures the focus. Otherwise the
// inner edit is answered, so typing goes on there, or null if there is none.
TWinControl* TcxCustomDropDownEdit::GetPopupFocusedControl()
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    if (GetLookupData() != nullptr && properties->PopupContainsLookupList() &&
        properties->PopupWindowCapturesFocus()) {
        if (auto* list = dynamic_cast<TWinControl*>(GetLookupData()->GetListBox()))
            return list;
    }
    return GetInnerEdit() != nullptr ? GetInnerEdit()->InnerControlObject() : nullptr;
}

void TcxCustomDropDownEdit::InitializeLookupData()
{
    // In the designer GetPopupWindow may answer null, so the list is not set up there.
    if (GetLookupData() == nullptr || ComponentState().Contains(csDesigning) ||
        !GetActiveProperties()->PopupContainsLookupList())
        return;
    GetLookupData()->InitializeList(GetPopupWindow());
}

void TcxCustomDropDownEdit::PositionPopupContent(const TRect& clientRect)
{
    if (GetLookupData() != nullptr)
        GetLookupData()->PositionList(clientRect);
}

// --- Popup window notifications ----------------------------------------------------------------

void TcxCustomDropDownEdit::PopupWindowShowed(TObject*)
{
    // The open look and the text's new selection are worked out once, by the next paint.
    const bool deferred = DeferRefreshes(true);
    // Restores the earlier state on every way out, also when a handler throws.
    TcxEditScopeExit restore([this, deferred] { DeferRefreshes(deferred); });
    RefreshForMousePosition();
    FPopupWindow->CalculateViewInfo();
    PositionPopupContent(FPopupWindow->GetEditViewInfo()->ClientRect);
    DoPopup();
    UpdateDrawValue();
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    // Looks up only the text before the caret: with "Berlin" and the caret at 3, that is "Ber".
    // The maximum with 0 keeps a negative position from turning into a huge unsigned length.
    if (GetLookupData() != nullptr && HasCompletion() && properties->GetImmediateDropDown() &&
        properties->PopupWindowCapturesFocus())
        GetLookupData()->LocateTypedPrefix(GetText().substr(0, std::size_t(std::max(GetSelStart(), 0))));
    // Cleared last, so size changes during the opening are not taken for the user's own when
    // KeepUserSize runs at the close.
    FPopupResizedNow = false;
}

void TcxCustomDropDownEdit::DoPopup()
{
    // Forgets the reason of the previous close, so that a close which does not go through CloseUp
    // is not reported with it.
    FCloseReason = crUnknown;
    FireEvent(&TcxCustomDropDownEditProperties::OnPopup);
}

void TcxCustomDropDownEdit::AcceptPopupValue()
{
    if (GetLookupData() != nullptr) {
        const Variant previousKey = GetLookupData()->GetCurrentKey();
        LockClick(true);
        TcxEditScopeExit unlock([this] { LockClick(false); });
        GetLookupData()->ApplyListSelection();
        // The keys before and after are compared so that choosing the current entry again does not
        // count as a change by the user.
        if (!VarEquals(previousKey, GetLookupData()->GetCurrentKey()))
            UserModified();
    }
    // Posts here only when no validation is due at the close; ValidateAndPostOnClose handles the
    // opposite case, so one close does not post through both.
    if (!GetActiveProperties()->NeedsValidationOnPopupClose() && GetActiveProperties()->GetImmediatePost() &&
        CanPostEditValue())
        PostEditValue(true);
}

// Takes over the popup's value, if the reason accepts it, while the window is still open. If that
// throws, the change lock is released and the popup stays open.
void TcxCustomDropDownEdit::CloseUp(Integer reason)
{
    if (!HasPopupWindow())
        return;
    LockChangeEvents(true);
    {
        TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
        if (CloseReasonAccepts(reason))
            AcceptPopupValue();
    }
    // Must be stored before ClosePopup, because DoCloseUp passes it on when the window reports
    // that it has closed.
    FCloseReason = reason;
    FPopupWindow->ClosePopup();
}

// Acts only on a sizeable popup that was resized since it was shown. An in-place editor stores the
// size in its edit data, other editors write it to the active properties; SetupPopupWindow reads
// it back from the same place at the next opening.
void TcxCustomDropDownEdit::KeepUserSize()
{
    if (!GetActiveProperties()->GetPopupSizeable() || !FPopupResizedNow || FPopupWindow == nullptr)
        return;
    if (IsInplace()) {
        if (TcxCustomDropDownEditData* data = DropDownEditData()) {
            data->PopupUserSized = true;
            data->PopupWidth = FPopupWindow->GetWidth();
            data->PopupHeight = FPopupWindow->GetHeight();
        }
    } else {
        GetActiveProperties()->SetPopupWidth(FPopupWindow->GetWidth());
        GetActiveProperties()->SetPopupHeight(FPopupWindow->GetHeight());
    }
}

// Validates first, so that the value posted is the one validation left behind. The change lock
// covers both steps and is released even if validation throws.
void TcxCustomDropDownEdit::ValidateAndPostOnClose()
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    if (!properties->NeedsValidationOnPopupClose() || !properties->GetImmediatePost() || !CanPostEditValue())
        return;
    LockChangeEvents(true);
    TcxEditScopeExit unlock([this] { LockChangeEvents(false); });
    ValidateEdit(true);
    PostEditValue();
}

// The size is read before any handler runs, and the popup is marked as uninitialized before
// OnCloseUp, so a handler that reopens it gets a full preparation. Validation and posting follow
// the event and thus include a value its handler has set.
void TcxCustomDropDownEdit::PopupWindowClosed(TObject*)
{
    // The closed look is worked out once, by the next paint.
    const bool deferred = DeferRefreshes(true);
    TcxEditScopeExit restore([this, deferred] { DeferRefreshes(deferred); });
    KeepUserSize();
    DeinitializePopup();
    if (GetEditingStyle() == TextEditingStyle::FixedList)
        RefreshForMousePosition();
    DoCloseUp();
    ValidateAndPostOnClose();
    RefreshForMousePosition();
}

void TcxCustomDropDownEdit::DoCloseUp()
{
    DoClosePopup(FCloseReason);
    FireEvent(&TcxCustomDropDownEditProperties::OnCloseUp);
}

// Both handlers work on the same canClose, so the one of the active properties sees the first
// answer and may overrule it.
void TcxCustomDropDownEdit::PopupWindowCloseQuery(TObject*, bool& canClose)
{
    if (GetProperties()->OnCloseQuery)
        GetProperties()->OnCloseQuery(this, canClose);
    if (GetRepositoryItem() != nullptr && GetActiveProperties()->OnCloseQuery)
        GetActiveProperties()->OnCloseQuery(this, canClose);
}

template <> void ClassDescription<TcxFilterDropDownEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterDropDownEditHelper)
