#pragma once

#include "controls/hints/hint_style.h"
#include "platform/classes/component.h"
#include "platform/forms/application.h"
#include "platform/rtl/delegate.h"

#include <vector>

class TControl;
class TcxCustomHintWindow;

using TcxHintStyleChangedEvent = TDelegate<void(TObject* sender, TcxCustomHintStyle* style)>;
using TcxShowHintEvent = TDelegate<void(TObject* sender, AnsiString& hintStr, bool& canShow, THintInfo& hintInfo)>;
using TcxShowHintExEvent =
    TDelegate<void(TObject* sender, AnsiString& caption, AnsiString& hintStr, bool& canShow, THintInfo& hintInfo)>;

// The component that gives the application styled hints: while it exists the application's hint
// windows are styled hint windows, its pauses are the application's, and it sees every hint
// before it shows (and may give it a caption).
class TcxCustomHintStyleController : public TComponent
{
    DECLARE_CLASS(TcxCustomHintStyleController, TComponent)

public:
    explicit TcxCustomHintStyleController(TComponent* owner);
    ~TcxCustomHintStyleController() override;

    void Loaded() override;

    virtual TClass GetHintStyleClass() const;
    virtual TClass GetHintWindowClass() const;
    virtual void HookHintWindowClass();
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void AddListener(TcxCustomHintStyle* style);
    virtual void NotifyListener(TcxCustomHintStyle* style);
    virtual void RemoveListener(TcxCustomHintStyle* style);
    virtual void UnhookHintWindowClass();
    virtual void HookShowHint();
    virtual void UnhookShowHint();

    bool GetGlobal() const { return FGlobal; }
    void SetGlobal(bool value);
    TcxCustomHintStyle* GetHintStyle() const { return FHintStyle.get(); }
    void SetHintStyle(TcxCustomHintStyle* value) { FHintStyle->Assign(value); }
    Integer GetHintShortPause() const { return FHintShortPause; }
    void SetHintShortPause(Integer value);
    Integer GetHintPause() const { return FHintPause; }
    void SetHintPause(Integer value);
    Integer GetHintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(Integer value);

    // The caption the last OnShowHintEx gave the hint being shown.
    const AnsiString& HintCaption() const;

    TcxHintStyleChangedEvent OnHintStyleChanged;
    TcxShowHintEvent OnShowHint;
    TcxShowHintExEvent OnShowHintEx;

    // Global is written only when it is false or when several controllers exist.
    bool IsGlobalStored() const;

private:
    void ApplyPauses();
    void HintStyleChanged(TcxCustomHintStyle* style);
    void ShowHintHandler(AnsiString& hintStr, bool& canShow, THintInfo& hintInfo);

    bool FGlobal = false;
    std::unique_ptr<TcxCustomHintStyle> FHintStyle;
    Integer FHintShortPause = 50;
    Integer FHintPause = 500;
    Integer FHintHidePause = 2500;
    int FUpdateCount = 0;
    bool FDestroying = false;
    std::vector<TcxCustomHintStyle*> FListeners;
    TClass FPrevHintWindowClass = nullptr;
    TShowHintEvent FPrevShowHint;
    bool FShowHintHooked = false;
    std::unique_ptr<TcxCustomHintWindow> FHintWindow;  // carries only the caption
};

class TcxHintStyleController : public TcxCustomHintStyleController
{
    DECLARE_CLASS(TcxHintStyleController, TcxCustomHintStyleController)

public:
    using TcxCustomHintStyleController::TcxCustomHintStyleController;
};

// Every controller alive, in creation order (empty outside the unit's start-up and shut-down).
const std::vector<TcxCustomHintStyleController*>& HintStyleControllerList();

// Remembers the control whose hint is being shown, and forgets it when that control goes or the
// hint hides.
class TcxHintedControlController : public TComponent
{
    DECLARE_CLASS(TcxHintedControlController, TComponent)

public:
    explicit TcxHintedControlController(TComponent* owner) : TComponent(owner) {}
    TControl* GetHintedControl() const { return FHintedControl; }
    void SetHintedControl(TControl* value);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TControl* FHintedControl = nullptr;
};
TcxHintedControlController* HintedControlController();

// The system's window animation, looked up in "USER32" at start-up; nullptr when it is absent.
using TAnimateWindowProc = BOOL (*)(HWND wnd, DWORD time, DWORD flags);
TAnimateWindowProc HintAnimateWindowProc();

// Start-up: looks the window animation up, makes the controller list and the hinted-control
// holder, and registers the controller for the form reader. Shut-down undoes it; controllers
// still alive then are reported on the error output, since nothing can be raised during exit.
void InitializeHintStyleUnit();
void FinalizeHintStyleUnit();
