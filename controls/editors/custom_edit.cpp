// The base editor's life: construction, the properties it follows (its own or a repository
// item's), streaming, and the window messages it answers itself.
#include "controls/editors/custom_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_repository.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/editors_strings.h"
#include "controls/foundation/cx_timer.h"
#include "platform/forms/custom_form.h"
#include "platform/user/window_api.h"

#include <map>
#include <memory>

namespace {

// The in-place flag of the editor being created through CreateInplace: the class reference's
// factory passes only the owner.
bool gNextEditIsInplace = false;

// The kind of a plain editor: no inner edit and no per-row data. The style and view info classes
// stay null, which makes the constructor take the editor defaults.
TcxCustomEditKind BaseEditKind()
{
    return {ClassOf<TcxCustomEditProperties>(), nullptr, ClassOf<TcxEditDataBinding>(), nullptr};
}

// Whether all an editor's window has due lies under its shown inner edit, which covers it: a paint
// of the editor then draws nothing, and validating the area does what the paint would.
bool IsUpdateUnderInnerEdit(TWinControl* editor, TWinControl* inner)
{
    // A second child could need room outside the inner edit, so the shortcut is taken only when
    // the editor has exactly one control and the inner window is really visible.
    if (inner == nullptr || editor->ControlCount() != 1 || !inner->HandleAllocated() ||
        !IsWindowVisible(inner->GetHandle()))
        return false;
    TRect update;
    if (!GetUpdateRect(editor->GetHandle(), &update, FALSE))
        return false;
    const TRect covered = inner->GetBoundsRect();
    // The update rectangle bounds the whole update region, so its lying inside proves that the
    // region does. With an inner edit at (2, 2, 98, 18), an update of (10, 4, 50, 16) is covered,
    // while one starting at 0 touches the border and must be painted.
    return update.Left >= covered.Left && update.Top >= covered.Top && update.Right <= covered.Right &&
           update.Bottom <= covered.Bottom;
}

} // namespace

template <>
void ClassDescription<TcxCustomEdit>::Describe(TClassTables& t)
{
    t.Property("AutoSize", &TcxCustomEdit::GetAutoSize, &TcxCustomEdit::SetAutoSize).Default(true);
    t.Property("Transparent", &TcxCustomEdit::GetTransparent, &TcxCustomEdit::SetTransparent).Default(false);
    t.Property("EditValue", &TcxCustomEdit::GetPublishedEditValue, &TcxCustomEdit::SetEditValue)
        .Stored(&TcxCustomEdit::IsEditValueStored);
    PublishControlProperties(t, "Enabled");
    PublishEditControlProperties(t, "Style StyleDisabled StyleFocused StyleHot");
    PublishControlProperties(t, "TabOrder");
    // Written as defined properties instead: a measured side is not stored (DefineProperties).
    t.Property("Height", &TControl::GetHeight, &TControl::SetHeight).Stored(false);
    t.Property("Width", &TControl::GetWidth, &TControl::SetWidth).Stored(false);
}
IMPLEMENT_CLASS(TcxCustomEdit)

TcxCustomEdit::TcxCustomEdit(TComponent* owner) : TcxCustomEdit(owner, BaseEditKind()) {}

// The exchange reads the in-place flag and clears it at once, so an editor created while this one
// initializes does not inherit it. FIsInplace is still false while the container base is being
// constructed.
TcxCustomEdit::TcxCustomEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxContainer(owner, kind.StyleClass != nullptr ? kind.StyleClass : CreateContainerStyleOf<TcxEditStyle>,
                   kind.ViewInfoClass != nullptr ? kind.ViewInfoClass
                                                 : CreateContainerViewInfoOf<TcxCustomEditViewInfo>),
      FKind(kind), FIsInplace(std::exchange(gNextEditIsInplace, false))
{
    if (FKind.PropertiesClass == nullptr)
        FKind.PropertiesClass = ClassOf<TcxCustomEditProperties>();
    if (FKind.DataBindingClass == nullptr)
        FKind.DataBindingClass = ClassOf<TcxEditDataBinding>();
    // The styles were made before the in-place flag was known and so linked the default
    // controller, which an in-place editor never follows: its host styles it.
    if (FIsInplace)
        GetStyle()->SetStyleController(nullptr);
    FIsCreating = true;
    Initialize();
    FIsCreating = false;
    if (HandleAllocated())
        RefreshForMousePosition();
}

// The flag travels through a file-level variable that the constructor consumes, so editors must be
// created on one thread. The scope exit clears the flag when creation fails before the constructor
// has read it.
TcxCustomEdit* TcxCustomEdit::CreateInplace(TClass editClass, TComponent* owner, bool isInplace)
{
    Verify(::InheritsFrom(editClass, ClassOf<TcxCustomEdit>()));
    gNextEditIsInplace = isInplace;
    TcxEditScopeExit reset([] { gNextEditIsInplace = false; });
    return static_cast<TcxCustomEdit*>(CreateComponent(editClass, owner));
}

TClass TcxCustomEdit::GetPropertiesClassOf(TClass editClass)
{
    static std::map<TClass, TClass> known;
    auto found = known.find(editClass);
    if (found == known.end()) {
        // The sample has no owner component, so the pointer alone destroys it. If its creation
        // throws, nothing is stored and the next call tries again.
        std::unique_ptr<TcxCustomEdit> sample(CreateInplace(editClass, nullptr, true));
        found = known.emplace(editClass, sample->GetPropertiesClass()).first;
    }
    return found->second;
}

// Runs inside the base constructor, so virtual calls made here reach the versions of this class,
// not a kind's overrides; what differs between kinds has to come through FKind. The properties and
// the data binding must both exist before the hook and the provider are set, since those steps use
// them.
void TcxCustomEdit::Initialize()
{
    FChangeEventsCatcher = std::make_unique<TcxEditChangeEventsCatcher>(this);
    FProperties = static_cast<TcxCustomEditProperties*>(CreateObject(FKind.PropertiesClass, this));
    {
        // The view data is needed only to fill the content parameters and is freed at the end of
        // this block.
        std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
        viewData->GetEditContentParams(FInplaceContentParams);
        FInplaceParamsValid = true;
    }
    SetControlStyle(GetControlStyle() + csCaptureMouse + csSetCaption);
    SetTabStop(true);
    CreateInnerEdit(FInnerEdit);
    if (FInnerEdit != nullptr) {
        FInnerEditControl = FInnerEdit->InnerControlObject();
        InitializeInnerEdit();
        SetInnerControl(FInnerEditControl);
    }
    SetControlStyle(GetControlStyle() + csReplicatable);
    // Done after the inner edit is set up so that its control, when it is a child by now, gets the
    // flag as well.
    for (Integer i = 0; i < ControlCount(); ++i)
        Controls(i)->SetControlStyle(Controls(i)->GetControlStyle() + csReplicatable);
    FDataBinding = static_cast<TcxEditDataBinding*>(CreateObject(FKind.DataBindingClass, this));
    FAutoSize = !FIsInplace;
    FPressedButton = -1;
    FEditValue = Null();
    HookPropertiesChanged(true);
    // An in-place editor asks for all keys, so that they reach it and not the form's navigation.
    // Tab is added here only without an inner edit; an inner edit can ask WantTabKey instead.
    if (FIsInplace) {
        TcxKeys keys = GetKeys() + kAll + kArrows;
        if (FKind.InnerEditClass == nullptr)
            keys += kTab;
        SetKeys(keys);
    }
    FDblClickTimer = std::make_unique<TcxTimer>(nullptr);
    FDblClickTimer->SetEnabled(false);
    FDblClickTimer->SetInterval(GetDoubleClickTime());
    FDblClickTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomEdit::DblClickTimerTick));
    if (!FIsInplace)
        GiveOwnPropertiesProvider(true);
    GetEditViewInfo()->Edit = this;
    // The first real parent completes the set-up in SetParent.
    FParentPending = true;
}

TcxCustomEdit::~TcxCustomEdit()
{
    FDblClickTimer.reset();
    // The item must stop calling this editor before its parts are taken down.
    if (FRepositoryItem != nullptr)
        FRepositoryItem->RemoveListener(this);
    // Cleared before the control is deleted, so that messages arriving during the deletion find no
    // inner edit to call.
    FInnerEdit = nullptr;
    // The inner control goes while the editor is whole: its window's last focus messages reach
    // the editor.
    delete std::exchange(FInnerEditControl, nullptr);
    // The hook and the provider are taken back while the properties and the data binding both
    // exist: the provider comes from the binding, which is deleted before the properties.
    HookPropertiesChanged(false);
    if (!FIsInplace)
        GiveOwnPropertiesProvider(false);
    delete FDataBinding;
    FDataBinding = nullptr;
    FModifiedStateStack.clear();
    delete FProperties;
    FProperties = nullptr;
    FChangeEventsCatcher.reset();
}

HRESULT TcxCustomEdit::QueryInterface(const TGUID& iid, void** object)
{
    // The pointer is handed out without counting: _AddRef and _Release give a constant -1, so
    // holding an interface does not keep the editor alive.
    if (iid == IcxRepositoryItemListener::IID) {
        *object = static_cast<IcxRepositoryItemListener*>(this);
        return S_OK;
    }
    return TcxContainer::QueryInterface(iid, object);
}

// --- Properties -------------------------------------------------------------------------------

TcxCustomEditProperties* TcxCustomEdit::GetActiveProperties()
{
    if (FRepositoryItem == nullptr)
        return FProperties;
    TcxCustomEditProperties* properties = FRepositoryItem->GetProperties();
    // An item's properties can serve several editors, so each call points them at the binding of
    // the editor that asks. Fetch them anew after other editors may have run instead of keeping
    // the pointer.
    properties->SetDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
    return properties;
}

void TcxCustomEdit::HookPropertiesChanged(bool hook)
{
    // Covers the editor's own properties only; changes of a repository item arrive through
    // ItemPropertiesChanged.
    FProperties->OnPropertiesChanged =
        hook ? TNotifyEvent(this, &TcxCustomEdit::PropertiesChanged) : TNotifyEvent();
}

void TcxCustomEdit::GiveOwnPropertiesProvider(bool give)
{
    FProperties->SetDefaultValuesProvider(give ? FDataBinding->GetDefaultValuesProvider() : nullptr);
}

void TcxCustomEdit::PropertiesChanged(TObject*)
{
    // Both the validation result and the measured size were worked out under the old settings, so
    // they are dropped before anything is refreshed.
    FValidated = false;
    FMeasuredAutoSize.reset();
    UpdateInnerEditReadOnly();
    if (FModifiedAfterEnter && RealReadOnly())
        SetModifiedAfterEnter(false);
    // This only turns transparency on: properties that are not transparent leave the editor's own
    // setting as it is.
    if (GetActiveProperties()->GetTransparent())
        SetTransparent(true);
    RefreshForMousePosition();
}

bool TcxCustomEdit::IsInnerEditUnavailable()
{
    // A kind without an inner edit class does not count as unavailable, so false here does not
    // promise that FInnerEdit is set; UpdateInnerEditReadOnly therefore tests the pointer too.
    return IsDestroying() || (FKind.InnerEditClass != nullptr && FInnerEdit == nullptr);
}

void TcxCustomEdit::UpdateInnerEditReadOnly()
{
    if (!IsInnerEditUnavailable() && FInnerEdit != nullptr)
        FInnerEdit->SetReadOnly(RealReadOnly());
}

void TcxCustomEdit::SetTransparent(bool value)
{
    if (FTransparent == value)
        return;
    FTransparent = value;
    RefreshForMousePosition();
    Invalidate();
}

bool TcxCustomEdit::ExecuteAction(TBasicAction* action)
{
    return FDataBinding->ExecuteAction(action);
}

bool TcxCustomEdit::UpdateAction(TBasicAction* action)
{
    return FDataBinding->UpdateAction(action);
}

bool TcxCustomEdit::IsRepositoryItemAcceptable(TcxEditRepositoryItem* item)
{
    // Null is accepted because it detaches the item. Otherwise the item's properties must be of
    // the editor's properties class or a descendant: an editor following TcxComboBoxProperties
    // refuses an item with plain TcxCustomComboBoxProperties, which is the ancestor.
    return item == nullptr || ::InheritsFrom(item->GetProperties()->ClassType(), GetPropertiesClass());
}

void TcxCustomEdit::SetRepositoryItem(TcxEditRepositoryItem* item)
{
    if (item == FRepositoryItem)
        return;
    // Tested before anything changes, so a refused item leaves the editor with the one it had.
    if (!IsRepositoryItemAcceptable(item))
        throw EcxEditError(SEditRepositoryItemNotAcceptable);
    RepositoryItemChanging();
    if (FRepositoryItem != nullptr)
        FRepositoryItem->RemoveListener(this);
    FRepositoryItem = item;
    if (FRepositoryItem != nullptr)
        FRepositoryItem->AddListener(this);
    // While loading, nothing is applied here: Loaded calls PropertiesChanged for the properties
    // then active and hooks the own ones if there is no item.
    const bool quiet = IsLoading() || IsDestroying();
    if (item != nullptr) {
        GiveOwnPropertiesProvider(false);
        if (!quiet)
            PropertiesChanged(item->GetProperties());
        HookPropertiesChanged(false);
    } else {
        if (!quiet)
            HookPropertiesChanged(true);
        GiveOwnPropertiesProvider(true);
    }
    RepositoryItemChanged();
}

void TcxCustomEdit::ItemRemoved(TcxEditRepositoryItem* item)
{
    // Detaching calls RemoveListener on the item, so the item must still be usable when it tells
    // of its end. FRepositoryItem is null afterwards, so a later opRemove notification for the
    // same item does nothing.
    if (item == FRepositoryItem)
        SetRepositoryItem(nullptr);
}

void TcxCustomEdit::ItemPropertiesChanged(TcxEditRepositoryItem* item)
{
    if (!IsLoading() && !IsDestroying())
        PropertiesChanged(item->GetProperties());
}

void TcxCustomEdit::DoClosePopup(Integer reason)
{
    // With a repository item both handlers can fire, the editor's own first.
    if (FProperties->OnClosePopup)
        FProperties->OnClosePopup(this, reason);
    if (FRepositoryItem != nullptr && GetActiveProperties()->OnClosePopup)
        GetActiveProperties()->OnClosePopup(this, reason);
}

bool TcxCustomEdit::InternalFocused()
{
    // Also true without the focus when the display value is the same either way, so use IsFocused
    // to learn where the focus really is.
    return IsFocused() || !GetActiveProperties()->IsDisplayValueFocusDependent();
}

bool TcxCustomEdit::IsActiveControl()
{
    if (IsFocused())
        return true;
    // The form remembers its active control even while another window has the focus, and that
    // control can be the editor or its inner edit.
    TCustomForm* form = GetParentForm(this);
    return form != nullptr &&
           (form->GetActiveControl() == this ||
            (FInnerEditControl != nullptr && form->GetActiveControl() == FInnerEditControl));
}

bool TcxCustomEdit::IsChildWindow(HWND window)
{
    return IsChildWindowOfControl(this, window);
}

// --- Streaming and parenting ------------------------------------------------------------------

void TcxCustomEdit::Loaded()
{
    TcxContainer::Loaded();
    // Change events collected while the loaded state is applied are dropped, not fired, because
    // the unlock passes false for invokeChanged. The scope exit releases both locks even if a step
    // throws.
    LockChangeEvents(true);
    LockClick(true);
    TcxEditScopeExit unlock([this] {
        LockClick(false);
        LockChangeEvents(false, false);
    });
    FDataBinding->EditorStateChanged();
    RefreshForMousePosition();
    if (FRepositoryItem == nullptr)
        HookPropertiesChanged(true);
    PropertiesChanged(GetActiveProperties());
    GetViewInfo()->Shadow = false;
    StyleChanged(GetStyle());
}

void TcxCustomEdit::ReadState(TReader& reader)
{
    // Properties read from the stream would otherwise each trigger a refresh; Loaded sets the hook
    // again when there is no repository item.
    HookPropertiesChanged(false);
    TcxContainer::ReadState(reader);
}

void TcxCustomEdit::SetName(const AnsiString& newName)
{
    TcxContainer::SetName(newName);
    FDataBinding->EditorStateChanged();
}

void TcxCustomEdit::SetParent(TWinControl* parent)
{
    // Runs once, for the first parent that is not null, and before the container takes that
    // parent. The flag is cleared first so that a nested SetParent does not repeat the work.
    if (FParentPending && parent != nullptr) {
        FParentPending = false;
        FDataBinding->EditorStateChanged();
        PropertiesChanged(FProperties);
        FDataBinding->RefreshDisplay();
    }
    TcxContainer::SetParent(parent);
}

void TcxCustomEdit::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    TcxContainer::GetChildren(
        [this, &proc](TComponent* child) {
            if (child != FInnerEditControl)
                proc(child);
        },
        root);
}

void TcxCustomEdit::Notification(TComponent* component, TOperation operation)
{
    TcxContainer::Notification(component, operation);
    if (operation == opRemove && component == FRepositoryItem)
        SetRepositoryItem(nullptr);
}

// --- Messages ---------------------------------------------------------------------------------

void TcxCustomEdit::HandleClipboardMessage(UINT msg)
{
    // In a read-only editor a paste is ignored and a cut becomes a copy. A plain copy returns
    // before FUserEdit is touched, since it changes nothing.
    if (msg == WM_COPY) {
        CopyToClipboard();
        return;
    }
    if (msg == WM_PASTE && RealReadOnly())
        return;
    // The former value is restored instead of false, because the message can arrive inside another
    // user edit.
    const bool userEdit = FUserEdit;
    FUserEdit = true;
    TcxEditScopeExit restore([this, userEdit] { FUserEdit = userEdit; });
    if (msg == WM_PASTE)
        PasteFromClipboard();
    else if (RealReadOnly())
        CopyToClipboard();
    else
        CutToClipboard();
}

void TcxCustomEdit::DefaultHandler(void* message)
{
    // An in-place editor's host shows its own menu: the request does not climb to the parents.
    if (FIsInplace && static_cast<TMessage*>(message)->Msg == WM_CONTEXTMENU)
        return;
    TcxContainer::DefaultHandler(message);
}

void TcxCustomEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCCALCSIZE:
        // Answering without the container leaves the proposed rectangle untouched, so the whole
        // window becomes client area.
        if (FNonClientCalculationOff) {
            message.Result = 0;
            return;
        }
        break;
    case WM_COPY:
    case WM_CUT:
    case WM_PASTE:
        HandleClipboardMessage(message.Msg);
        message.Result = 0;
        return;
    case CM_DIALOGCHAR:
        if (HandleDialogChar(message))
            return;
        break;
    case CM_SHOWINGCHANGED:
        // The container answers first; the inner edit is then placed only if the editor is
        // showing.
        TcxContainer::WndProc(message);
        if (Showing())
            AdjustInnerControl();
        return;
    case WM_PAINT:
        // Worked out before the paint takes the update region, so that what the refresh
        // invalidates is painted by this paint, not by another one.
        if (FRefreshPending)
            FinishDeferredRefresh();
        // A nonzero WParam carries a device context to draw on, so that paint must not be skipped.
        // Otherwise the region is validated by hand, or Windows would keep sending WM_PAINT.
        if (message.WParam == 0 && IsUpdateUnderInnerEdit(this, FInnerEditControl)) {
            ValidateRect(GetHandle(), nullptr);
            message.Result = 0;
            return;
        }
        break;
    default:
        break;
    }
    TcxContainer::WndProc(message);
}
