#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <memory>
#include <vector>

class TWinControl;
class TControlHook;
struct ControlHookThunkState;

// Sender, the message (its result may be set), and whether it is handled.
using THookMessageEvent = TDelegate<void(TObject* sender, TMessage& msg, bool& handled)>;

// Posted to the hook list's window with the record as lParam: install the record's procedure
// again on a re-created window, and free a record that has lost its last hook.
inline constexpr UINT CM_RELEASEHOOK = 0xB053;
inline constexpr UINT CM_RECREATEWINDOW = 0xB052;

// Sees every message of a windowed control before and after the control's own window procedure,
// without deriving from the control. Several hooks on one control share one TControlHook.
class TRxWindowHook : public TComponent
{
    DECLARE_CLASS(TRxWindowHook, TComponent)

public:
    explicit TRxWindowHook(TComponent* owner);
    ~TRxWindowHook() override;

    bool GetActive() const { return FActive; }
    void SetActive(bool value);
    TWinControl* GetWinControl() const;
    void SetWinControl(TWinControl* value);

    void HookControl() { SetActive(true); }
    void UnhookControl() { SetActive(false); }

    THookMessageEvent BeforeMessage;
    THookMessageEvent AfterMessage;

    // Whether the hooked control is the owner form (the "IsForm" value of form descriptions).
    bool HooksOwnerForm() const;
    void DefineProperties(TFiler& filer) override;
    bool IsWinControlStored() const;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    virtual void FireAfter(TMessage& msg, bool& handled);
    virtual void FireBefore(TMessage& msg, bool& handled);

private:
    void HookOn();
    void Release();
    void ReadForm(TReader& reader);
    void WriteForm(TWriter& writer);

    bool FActive = true;
    TWinControl* FControl = nullptr;  // link; FreeNotification asked
    TControlHook* FControlHook = nullptr;  // the record attached to, owned by the hook list

    friend class TControlHook;
};

// One replacement window procedure per hooked control, shared by every TRxWindowHook on it.
class TControlHook : public TObject
{
public:
    TControlHook() = default;
    ~TControlHook() override;
    TControlHook(const TControlHook&) = delete;
    TControlHook& operator=(const TControlHook&) = delete;

    TWinControl* Control() const { return FControl; }
    void SetTarget(TWinControl* value);
    void Attach(TRxWindowHook* hook);
    void Detach(TRxWindowHook* hook);
    void Install();
    void Uninstall();
    bool IsInstalled() const { return FPrevWndProc != nullptr; }
    Integer HookCount() const { return Integer(FList.size()); }
    WNDPROC NewWndProc() const { return FNewWndProc; }

private:
    LRESULT WindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void CallHooks(TMessage& msg, bool& handled, bool before);
    bool ControlDestroying() const;

    TWinControl* FControl = nullptr;      // link; the hooks clear it through SetTarget
    WNDPROC FNewWndProc = nullptr;        // this record's procedure, made when first installed
    // Shared with the procedure pointer, which may outlive the record (see window_hook.cpp).
    std::shared_ptr<ControlHookThunkState> FThunkState;
    WNDPROC FPrevWndProc = nullptr;       // the procedure replaced, or nullptr when not installed
    // The window whose chain holds this record's procedure. Uninstalling goes by it, not by the
    // control: a control's free notice arrives when only its component part is left.
    HWND FInstalledWnd = nullptr;
    std::vector<TRxWindowHook*> FList;    // attached hooks, not owned
    bool FDestroying = false;

    friend class THookList;
};

// Every TControlHook of the program, with a hidden window for the deferred re-hooking and
// freeing (so nothing changes while a record's own procedure runs).
class THookList : public TObject
{
public:
    THookList();
    ~THookList() override;
    THookList(const THookList&) = delete;
    THookList& operator=(const THookList&) = delete;

    // The record of a control, created when there is none.
    TControlHook* ControlHookFor(TWinControl* control);
    bool Contains(const TControlHook* hook) const;
    Integer Count() const { return Integer(FList.size()); }
    HWND Handle() const { return FHandle; }

private:
    void WndProc(TMessage& msg);
    void Remove(TControlHook* hook);

    std::vector<TControlHook*> FList;  // owned
    HWND FHandle = nullptr;

    friend class TControlHook;
};

// The program-wide list, created on first use; nullptr once finalised or never created.
THookList* GlobalHookList();
THookList* ExistingGlobalHookList();
// Frees the list and every record in it (unit finalisation).
void FinalizeWindowHooks();
