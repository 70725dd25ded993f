#include "utilctl/window_hook.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/object_window.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <memory>

template <>
void ClassDescription<TRxWindowHook>::Describe(TClassTables& t)
{
    t.Property("Active", &TRxWindowHook::GetActive, &TRxWindowHook::SetActive).Default(true);
    t.Property("WinControl", &TRxWindowHook::GetWinControl, &TRxWindowHook::SetWinControl)
        .Stored(&TRxWindowHook::IsWinControlStored);
    t.Field("BeforeMessage", &TRxWindowHook::BeforeMessage);
    t.Field("AfterMessage", &TRxWindowHook::AfterMessage);
}
IMPLEMENT_CLASS(TRxWindowHook)

namespace
{
// Made by GlobalHookList on first use and freed by FinalizeWindowHooks.
THookList* gHookList = nullptr;

WNDPROC CurrentProcOf(HWND wnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtr(wnd, GWL_WNDPROC));
}

bool IsDestroying(const TComponent* component)
{
    return component->ComponentState().Contains(csDestroying);
}
}  // namespace

// What a record's procedure pointer calls. The pointer outlives the record when another
// subclasser has put its own procedure in front of ours and still calls ours as its previous one:
// the record is then gone, and the pointer passes every message on to the procedure beneath.
struct ControlHookThunkState
{
    TControlHook* Owner = nullptr;
    WNDPROC Previous = nullptr;
};

// ---- TRxWindowHook ---------------------------------------------------------------------------

TRxWindowHook::TRxWindowHook(TComponent* owner) : TComponent(owner) {}

TRxWindowHook::~TRxWindowHook()
{
    SetActive(false);
    SetWinControl(nullptr);
}

TWinControl* TRxWindowHook::GetWinControl() const
{
    return FControlHook != nullptr ? FControlHook->Control() : FControl;
}

void TRxWindowHook::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (value)
        HookOn();
    else
        Release();
}

void TRxWindowHook::HookOn()
{
    if (FControl != nullptr && !IsDestroying(this)) {
        TControlHook* record = GlobalHookList()->ControlHookFor(FControl);
        record->Attach(this);
    }
    FActive = true;
}

void TRxWindowHook::Release()
{
    if (FControlHook != nullptr)
        FControlHook->Detach(this);
    FActive = false;
}

void TRxWindowHook::SetWinControl(TWinControl* value)
{
    if (value == FControl)
        return;
    const bool wasActive = FActive;
    Release();
    if (FControl != nullptr)
        FControl->RemoveFreeNotification(this);
    FControl = value;
    if (FControl != nullptr)
        FControl->FreeNotification(this);
    if (wasActive)
        HookOn();
}

bool TRxWindowHook::HooksOwnerForm() const
{
    TWinControl* control = GetWinControl();
    return control != nullptr && control == Owner() && dynamic_cast<TCustomForm*>(Owner()) != nullptr;
}

bool TRxWindowHook::IsWinControlStored() const
{
    return GetWinControl() != nullptr && !HooksOwnerForm();
}

void TRxWindowHook::DefineProperties(TFiler& filer)
{
    TComponent::DefineProperties(filer);
    bool hasData = HooksOwnerForm();
    if (auto* ancestor = dynamic_cast<TRxWindowHook*>(filer.Ancestor()))
        hasData = ancestor->HooksOwnerForm() != HooksOwnerForm();
    filer.DefineProperty(
        "IsForm", [this](TReader& reader) { ReadForm(reader); }, [this](TWriter& writer) { WriteForm(writer); },
        hasData);
}

void TRxWindowHook::ReadForm(TReader& reader)
{
    if (reader.ReadBoolean()) {
        if (auto* form = dynamic_cast<TCustomForm*>(Owner()))
            SetWinControl(form);
    }
}

void TRxWindowHook::WriteForm(TWriter& writer)
{
    writer.WriteBoolean(HooksOwnerForm());
}

void TRxWindowHook::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component != nullptr && component != this &&
        (component == FControl || component == Owner()))
        SetWinControl(nullptr);
}

void TRxWindowHook::FireAfter(TMessage& msg, bool& handled)
{
    if (AfterMessage)
        AfterMessage(this, msg, handled);
}

void TRxWindowHook::FireBefore(TMessage& msg, bool& handled)
{
    if (BeforeMessage)
        BeforeMessage(this, msg, handled);
}

// ---- TControlHook ----------------------------------------------------------------------------

TControlHook::~TControlHook()
{
    FDestroying = true;
    if (gHookList != nullptr)
        gHookList->Remove(this);
    while (!FList.empty())
        Detach(FList.back());
    FControl = nullptr;
    if (FNewWndProc != nullptr) {
        if (FPrevWndProc != nullptr) {
            // Still beneath another subclasser's procedure: the pointer must stay callable.
            FThunkState->Owner = nullptr;
            FThunkState->Previous = FPrevWndProc;
        } else {
            FreeProcedureThunk(FNewWndProc);
        }
    }
}

void TControlHook::SetTarget(TWinControl* value)
{
    if (value == FControl)
        return;
    Uninstall();
    FControl = value;
    if (!FList.empty())
        Install();
}

void TControlHook::Attach(TRxWindowHook* hook)
{
    if (std::find(FList.begin(), FList.end(), hook) == FList.end()) {
        FList.push_back(hook);
        hook->FControlHook = this;
        SetTarget(hook->FControl);
    }
    Install();
}

void TControlHook::Detach(TRxWindowHook* hook)
{
    const auto it = std::find(FList.begin(), FList.end(), hook);
    if (it == FList.end())
        return;
    hook->FControlHook = nullptr;
    FList.erase(it);
    if (FList.empty()) {
        Uninstall();
        // A record without hooks waits for its deferred free; it must not keep a link to a
        // control that may be freed meanwhile (unless its procedure is still in a live chain).
        if (FPrevWndProc == nullptr || !IsWindow(FInstalledWnd))
            FControl = nullptr;
        // Freed through the list's window: this may run inside the record's own procedure.
        // A hook attached again before the message arrives keeps the record.
        if (!FDestroying && gHookList != nullptr && gHookList->Handle() != nullptr)
            PostMessage(gHookList->Handle(), CM_RELEASEHOOK, 0, reinterpret_cast<LPARAM>(this));
    }
}

bool TControlHook::ControlDestroying() const
{
    return FControl != nullptr && IsDestroying(FControl);
}

void TControlHook::Install()
{
    if (FControl == nullptr || FControl->ComponentState().Contains(csDesigning) || ControlDestroying() ||
        FDestroying)
        return;
    FControl->HandleNeeded();
    const HWND wnd = FControl->GetHandle();
    if (wnd == nullptr)
        return;
    if (FNewWndProc == nullptr) {
        FThunkState = std::make_shared<ControlHookThunkState>();
        FThunkState->Owner = this;
        FNewWndProc = AllocateProcedureThunk(
            [state = FThunkState](HWND w, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (state->Owner != nullptr)
                    return state->Owner->WindowProc(w, msg, wParam, lParam);
                return CallWindowProc(state->Previous, w, msg, wParam, lParam);
            });
        if (FNewWndProc == nullptr)
            return;
    }
    const WNDPROC current = CurrentProcOf(wnd);
    // With a previous procedure remembered while another procedure is in front, ours is still in
    // the chain beneath it (the platform puts such a procedure back in front of a re-created
    // window): putting ours in front again would make the chain a loop.
    if (current == FNewWndProc || FPrevWndProc != nullptr) {
        if (FPrevWndProc != nullptr && !IsWindow(FInstalledWnd))
            FInstalledWnd = wnd;
        return;
    }
    FPrevWndProc = current;
    FInstalledWnd = wnd;
    SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FNewWndProc));
}

void TControlHook::Uninstall()
{
    if (FPrevWndProc == nullptr)
        return;
    if (FInstalledWnd != nullptr && IsWindow(FInstalledWnd) && CurrentProcOf(FInstalledWnd) == FNewWndProc) {
        SetWindowLongPtr(FInstalledWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevWndProc));
        FPrevWndProc = nullptr;
        FInstalledWnd = nullptr;
    }
    // Otherwise another subclasser put its procedure in front of ours and calls ours as its
    // previous one: it stays in place, and ours keeps passing messages down the chain (the
    // record's destructor keeps the procedure callable for as long as the program runs).
}

LRESULT TControlHook::WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message{msg, wParam, lParam, 0};
    if (FControl == nullptr)
        return CallWindowProc(FPrevWndProc != nullptr ? FPrevWndProc : DefWindowProc, wnd, msg, wParam, lParam);
    bool handled = false;
    if (msg != WM_QUIT)
        CallHooks(message, handled, /*before=*/true);
    if (!handled || msg == WM_DESTROY) {
        const WNDPROC next = FPrevWndProc != nullptr ? FPrevWndProc : FControl->DefWndProc();
        try {
            message.Result = CallWindowProc(next != nullptr ? next : DefWindowProc, wnd, message.Msg,
                                            message.WParam, message.LParam);
        } catch (...) {
            CallHooks(message, handled, /*before=*/false);
            throw;
        }
        CallHooks(message, handled, /*before=*/false);
    }
    if (msg == WM_DESTROY) {
        Uninstall();
        if (gHookList != nullptr && gHookList->Handle() != nullptr && !FDestroying && !ControlDestroying())
            PostMessage(gHookList->Handle(), CM_RECREATEWINDOW, 0, reinterpret_cast<LPARAM>(this));
    }
    return message.Result;
}

void TControlHook::CallHooks(TMessage& msg, bool& handled, bool before)
{
    if (FList.empty() || FControl == nullptr || FDestroying || ControlDestroying())
        return;
    // From the last attached to the first; a handler may detach hooks, so re-check the index.
    for (std::size_t i = FList.size(); i-- > 0;) {
        if (i >= FList.size())
            continue;
        TRxWindowHook* hook = FList[i];
        try {
            if (before)
                hook->FireBefore(msg, handled);
            else
                hook->FireAfter(msg, handled);
        } catch (const Exception&) {
            if (TApplication* app = ApplicationOrNull())
                app->HandleException(hook);
            else
                throw;
        }
        if (handled)
            break;
    }
}

// ---- THookList -------------------------------------------------------------------------------

THookList::THookList()
{
    FHandle = AllocateHWnd(TWndMethod([this](TMessage& msg) { WndProc(msg); }));
}

THookList::~THookList()
{
    while (!FList.empty()) {
        TControlHook* record = FList.back();
        FList.pop_back();
        delete record;
    }
    DeallocateHWnd(FHandle);
    FHandle = nullptr;
}

TControlHook* THookList::ControlHookFor(TWinControl* control)
{
    for (TControlHook* record : FList)
        if (record->Control() == control)
            return record;
    auto record = std::make_unique<TControlHook>();
    FList.push_back(record.get());
    return record.release();
}

bool THookList::Contains(const TControlHook* hook) const
{
    return std::find(FList.begin(), FList.end(), hook) != FList.end();
}

void THookList::Remove(TControlHook* hook)
{
    const auto it = std::find(FList.begin(), FList.end(), hook);
    if (it != FList.end())
        FList.erase(it);
}

void THookList::WndProc(TMessage& msg)
{
    try {
        auto* record = reinterpret_cast<TControlHook*>(msg.LParam);
        if (msg.Msg == CM_RECREATEWINDOW) {
            if (Contains(record))
                record->Install();
        } else if (msg.Msg == CM_RELEASEHOOK) {
            if (Contains(record) && record->HookCount() == 0)
                delete record;
        } else {
            msg.Result = DefWindowProc(FHandle, msg.Msg, msg.WParam, msg.LParam);
        }
    } catch (const Exception&) {
        if (TApplication* app = ApplicationOrNull())
            app->HandleException(this);
        else
            throw;
    }
}

THookList* GlobalHookList()
{
    if (gHookList == nullptr)
        gHookList = new THookList();
    return gHookList;
}

THookList* ExistingGlobalHookList()
{
    return gHookList;
}

void FinalizeWindowHooks()
{
    THookList* list = gHookList;
    gHookList = nullptr;
    delete list;
}
