/*
 * Decides when a bar hint appears and goes, using thread timers and one state object shared by the
 * managers. UpdateBarHint records a request and either starts the show pause or goes straight to
 * ShowBarHintNow, which picks the text and passes it to ShowBarHintText, which starts the hide
 * pause. Both pauses share one timer slot, so the running one is killed before the next starts.
 * Timers set without a window belong to the thread that set them, so these functions have to run
 * on one thread with a message loop.
 */
#include "controls/bars/bar_hint_controller.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_manager.h"
#include "platform/forms/application.h"
#include "platform/forms/win_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
struct HintState
{
    bool Active = false;
    AnsiString Text;
    bool ShownByTimer = false;
    // The manager the pause was started for, not owned. It may be gone when the timer fires, so
    // IsLiveManager checks it first.
    TdxBarManager* TimerManager = nullptr;
    UINT_PTR Timer = 0;       // the show pause, then the hide pause
    UINT_PTR GraceTimer = 0;
    bool Grace = false;
};

HintState& State()
{
    static HintState state;
    return state;
}

// Looks the pointer up in the manager list before following it, so one that has left the list is
// compared but not dereferenced.
bool IsLiveManager(TdxBarManager* manager)
{
    const auto& managers = BarManagers();
    return manager != nullptr && std::find(managers.begin(), managers.end(), manager) != managers.end() &&
           !manager->IsDestroying();
}

// Tests for the window first, because BarHintWindow would create one just to hide it.
void HideHintWindow()
{
    if (BarHintWindowExists())
        BarHintWindow()->HideHint();
}

// Overwrites the stored id, so the caller kills the running timer first. Without a window SetTimer
// picks the id itself, and KillTimer needs that one.
void StartTimer(UINT elapse, TIMERPROC proc)
{
    State().Timer = SetTimer(nullptr, 0, elapse, proc);
}

void ShowTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    TdxBarManager* manager = State().TimerManager;
    if (!IsLiveManager(manager))
        return;
    // The timer repeats until killed. The kill comes before the showing, which may put the hide
    // timer in the same slot.
    KillBarHintTimer();
    ShowBarHintNow(manager);
}

void HideTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    TdxBarManager* manager = State().TimerManager;
    if (!IsLiveManager(manager))
        return;
    KillBarHintTimer();
    UpdateBarHint(manager, false, {}, nullptr);
}

void GraceTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    KillBarHintGraceTimer();
}

// A form disabled under a modal window takes no input: the hints of its bars would stand over
// the modal window, while the mouse still passes over them.
bool OwnerTakesInput(TdxBarManager* manager)
{
    TWinControl* owner = manager->GetOwnerControl();
    if (owner == nullptr || !owner->HandleAllocated())
        return true;
    // A modal window disables the top-level form, not the owner control inside it, so the root
    // window is tested.
    HWND root = GetAncestor(owner->Handle(), GA_ROOT);
    return IsWindowEnabled(root != nullptr ? root : owner->Handle()) != FALSE;
}

// The selected control of the manager, when its bar window shows hints (not a menu in use).
bool HasHintingSelection(TdxBarManager* manager)
{
    TdxBarItemControl* selected = manager->SelectedItemControl;
    TCustomdxBarControl* bar = selected != nullptr ? selected->GetBarControl() : nullptr;
    return bar != nullptr && bar->ShowsHint();
}
} // namespace

void KillBarHintTimer()
{
    HintState& state = State();
    if (state.Timer != 0) {
        KillTimer(nullptr, state.Timer);
        state.Timer = 0;
    }
}

void KillBarHintGraceTimer()
{
    HintState& state = State();
    if (state.GraceTimer != 0) {
        KillTimer(nullptr, state.GraceTimer);
        state.GraceTimer = 0;
    }
    state.Grace = false;
}

void CancelBarHint()
{
    HintState& state = State();
    KillBarHintTimer();
    KillBarHintGraceTimer();
    HideHintWindow();
    state.Active = false;
    state.ShownByTimer = false;
    state.Text.clear();
    if (IsLiveManager(state.TimerManager))
        state.TimerManager->HintObject = nullptr;
    state.TimerManager = nullptr;
}

void UpdateBarHint(TdxBarManager* manager, bool show, const AnsiString& hintText, TObject* hintObject)
{
    HintState& state = State();
    // A hide request with nothing active ends here and leaves the manager's hint object alone.
    if (manager == nullptr || manager->IsDestroying() || manager->IsCustomizing() || !manager->GetShowHint() || (!show && !state.Active))
        return;
    state.Active = show;
    state.Text = hintText;
    state.ShownByTimer = false;
    const bool something = show && OwnerTakesInput(manager) && (HasHintingSelection(manager) || !hintText.empty() || hintObject != nullptr);
    // Ends the show pause of an earlier request, or the hide pause of the hint on screen.
    KillBarHintTimer();
    manager->HintObject = hintObject;
    if (something) {
        if (IsBarHintVisible() || state.Grace) {
            ShowBarHintNow(manager);
        } else {
            state.TimerManager = manager;
            StartTimer(BarHintWindow()->GetShowPause(), &ShowTimerProc);
        }
        return;
    }
    if (!IsBarHintVisible())
        return;
    HideHintWindow();
    // A hide request, such as the one from the hide timer, opens no grace period.
    if (show) {
        KillBarHintGraceTimer();
        state.GraceTimer = SetTimer(nullptr, 0, kBarHintGracePeriod, &GraceTimerProc);
        state.Grace = true;
    }
}

// Fixed text wins over the hint object and skips the enabled check. With neither, both flags stay
// false and the window is left as it is.
void ShowBarHintNow(TdxBarManager* manager)
{
    HintState& state = State();
    // Asked again here, since a modal window may have opened during the show pause.
    if (!OwnerTakesInput(manager)) {
        CancelBarHint();
        return;
    }
    bool shown = false;
    bool hide = false;
    if (!state.Text.empty()) {
        shown = ShowBarHintText(manager, state.Text, {});
        hide = !shown;
    } else if (IdxBarHintSource* source = HintSourceOf(manager->HintObject)) {
        bool hideWhenNone = true;
        AnsiString hint, shortCut;
        if (source->GetHintText(hideWhenNone, hint, shortCut)) {
            if (source->IsHintEnabled() || manager->FShowHintForDisabledItems) {
                const bool appShortCuts = Application() != nullptr && Application()->HintShortCuts;
                if (!manager->GetShowShortCutInHint() && !appShortCuts)
                    shortCut.clear();
                shown = ShowBarHintText(manager, hint, shortCut);
                hide = !shown;
            } else {
                hide = true;
            }
        } else {
            hide = hideWhenNone;
        }
    }
    if (!shown && hide)
        UpdateBarHint(manager, false, {}, nullptr);
}

bool ShowBarHintText(TdxBarManager* manager, const AnsiString& hint, const AnsiString& shortCut)
{
    TdxBarHintWindow* window = BarHintWindow();
    if (!window->ShowHint(manager, hint, shortCut)) {
        window->HideHint();
        return false;
    }
    HintState& state = State();
    // Set on the immediate path too, after UpdateBarHint has cleared it.
    state.ShownByTimer = true;
    state.TimerManager = manager;
    KillBarHintTimer();
    StartTimer(window->GetHideTimeout(), &HideTimerProc);
    return true;
}

bool IsBarHintActive()
{
    return State().Active;
}

bool IsBarHintGraceRunning()
{
    return State().Grace;
}

bool IsBarHintShownByTimer()
{
    return State().ShownByTimer;
}

bool IsBarHintTimerRunning()
{
    return State().Timer != 0;
}

bool IsBarHintVisible()
{
    return BarHintWindowExists() && BarHintWindow()->IsHintVisible();
}

void BarManagerHintsDestroying(TdxBarManager* manager)
{
    HintState& state = State();
    manager->HintObject = nullptr;
    if (state.TimerManager == manager) {
        if (state.Timer != 0) {
            KillBarHintTimer();
            HideHintWindow();
        }
        state.TimerManager = nullptr;
    }
    KillBarHintGraceTimer();
    const auto& managers = BarManagers();
    // Gives the same answer whether or not the manager has already left the list.
    const bool othersLeft = std::any_of(managers.begin(), managers.end(),
                                        [manager](TdxBarManager* m) { return m != manager; });
    if (!othersLeft) {
        // The reset below forgets the timer id, so the timer has to be killed first.
        KillBarHintTimer();
        state = HintState{};
        FreeBarHintWindow();
    }
}

void BarHintObjectDestroyed(TdxBarManager* manager, TObject* object)
{
    if (manager == nullptr || object == nullptr || manager->HintObject != object)
        return;
    // HintSourceOf applies dynamic_cast to this pointer, which needs a living object.
    manager->HintObject = nullptr;
    if (State().TimerManager == manager) {
        KillBarHintTimer();
        HideHintWindow();
        State().Active = false;
    }
}
