/*
 * Connects hint style controllers to the application's hint settings: its hint window class,
 * pauses and OnShowHint event. A controller installs the window class when constructed, and sets
 * the pauses and joins the chain of OnShowHint handlers once loaded; its destructor takes these
 * hooks out again. Controllers find one another through a shared unit object, which
 * InitializeHintStyleUnit must create before the first of them. A change in a controller's own
 * style is passed on to the styles registered as its listeners.
 */
#include "controls/hints/hint_controller.h"

#include "controls/hints/hint_window.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/rtl/libraries.h"

#include <algorithm>
#include <cstdio>

namespace
{

struct HintUnit
{
    // Not owned, in order of creation; the destructor relies on that order to find the first
    // controller.
    std::vector<TcxCustomHintStyleController*> Controllers;
    TcxHintedControlController* HintedControl = nullptr;
    // Stays null where USER32 does not export the function.
    TAnimateWindowProc AnimateWindow = nullptr;
};
std::unique_ptr<HintUnit> gUnit;

}  // namespace

const std::vector<TcxCustomHintStyleController*>& HintStyleControllerList()
{
    // Gives callers a valid empty list to refer to while the unit does not exist.
    static const std::vector<TcxCustomHintStyleController*> kNone;
    return gUnit ? gUnit->Controllers : kNone;
}

TcxHintedControlController* HintedControlController()
{
    return gUnit ? gUnit->HintedControl : nullptr;
}

TAnimateWindowProc HintAnimateWindowProc()
{
    return gUnit ? gUnit->AnimateWindow : nullptr;
}

// --- TcxHintedControlController ----------------------------------------------------------------

template <>
void ClassDescription<TcxHintedControlController>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxHintedControlController)

void TcxHintedControlController::SetHintedControl(TControl* value)
{
    if (value == FHintedControl)
        return;
    // The free notification moves along with the pointer, so the control that is no longer hinted
    // stops reporting to this object.
    if (FHintedControl != nullptr)
        FHintedControl->RemoveFreeNotification(this);
    FHintedControl = value;
    if (FHintedControl != nullptr)
        FHintedControl->FreeNotification(this);
}

void TcxHintedControlController::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clears the pointer when the hinted control is freed, so that it cannot dangle until the next
    // hint.
    if (operation == opRemove && component == FHintedControl)
        FHintedControl = nullptr;
}

// --- TcxCustomHintStyleController --------------------------------------------------------------

template <>
void ClassDescription<TcxCustomHintStyleController>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxCustomHintStyleController)

template <>
void ClassDescription<TcxHintStyleController>::Describe(TClassTables& t)
{
    using C = TcxHintStyleController;
    t.Property("Global", &C::GetGlobal, &C::SetGlobal).Stored(&C::IsGlobalStored);
    t.Property("HintStyle", &C::GetHintStyle, &C::SetHintStyle);
    t.Property("HintShortPause", &C::GetHintShortPause, &C::SetHintShortPause).Default(50);
    t.Property("HintPause", &C::GetHintPause, &C::SetHintPause).Default(500);
    t.Property("HintHidePause", &C::GetHintHidePause, &C::SetHintHidePause).Default(2500);
    t.Field("OnHintStyleChanged", &C::OnHintStyleChanged);
    t.Field("OnShowHint", &C::OnShowHint);
    t.Field("OnShowHintEx", &C::OnShowHintEx);
}
IMPLEMENT_CLASS(TcxHintStyleController)

TcxCustomHintStyleController::TcxCustomHintStyleController(TComponent* owner)
    : TComponent(owner), FHintStyle(std::make_unique<TcxCustomHintStyle>(this, false)),
      FHintWindow(std::make_unique<TcxCustomHintWindow>(nullptr))
{
    FHintStyle->OnChanged = TDelegate<void(TcxCustomHintStyle*)>(this, &TcxCustomHintStyleController::HintStyleChanged);
    if (gUnit) {
        // Added before the size is tested: the first controller sees 1 and becomes the global one,
        // the second sees 2 and does not.
        gUnit->Controllers.push_back(this);
        FGlobal = gUnit->Controllers.size() == 1;
    }
    HookHintWindowClass();
}

TcxCustomHintStyleController::~TcxCustomHintStyleController()
{
    // From here on HintStyleChanged no longer passes changes to the listeners.
    FDestroying = true;
    if (gUnit) {
        auto& list = gUnit->Controllers;
        // Only the last controller gives the window class back; while others remain, they still
        // need it.
        if (list.size() == 1 && list.front() == this)
            UnhookHintWindowClass();
        // The first controller holds the class in force before any took over; when it goes first,
        // the next one keeps it, so that the last to go gives the application its own class back.
        if (list.size() > 1 && list.front() == this)
            list[1]->FPrevHintWindowClass = FPrevHintWindowClass;
        // Must precede UnhookShowHint, whose walk through the list should meet only the other
        // controllers.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // A copy, because a style may remove itself from FListeners when it is told.
    const std::vector<TcxCustomHintStyle*> listeners = FListeners;
    for (TcxCustomHintStyle* style : listeners)
        style->ControllerRemoved(this);
    FHintStyle.reset();
    FListeners.clear();
    FHintWindow.reset();
    UnhookShowHint();
}

TClass TcxCustomHintStyleController::GetHintStyleClass() const
{
    return TcxCustomHintStyle::ClassInfo();
}

TClass TcxCustomHintStyleController::GetHintWindowClass() const
{
    return TcxCustomHintWindow::ClassInfo();
}

void TcxCustomHintStyleController::HookHintWindowClass()
{
    TApplication* application = ApplicationOrNull();
    if (application == nullptr)
        return;
    // With controllers A and then B, A saves the application's own class and B saves the one A
    // installed. That is why the destructor hands A's value on to B when A goes first.
    FPrevHintWindowClass = application->HintWindowClass;
    // Switching hints off and on again makes the application take the new class.
    application->SetShowHint(false);
    application->HintWindowClass = GetHintWindowClass();
    application->SetShowHint(true);
}

void TcxCustomHintStyleController::UnhookHintWindowClass()
{
    TApplication* application = ApplicationOrNull();
    // If other code has since installed a different class, it is left in place.
    if (application == nullptr || application->HintWindowClass != GetHintWindowClass())
        return;
    application->SetShowHint(false);
    application->HintWindowClass = FPrevHintWindowClass;
    application->SetShowHint(true);
}

void TcxCustomHintStyleController::HookShowHint()
{
    TApplication* application = ApplicationOrNull();
    // Hooking twice would save this controller's own handler as the previous one, and
    // ShowHintHandler would then call itself without end.
    if (application == nullptr || FShowHintHooked)
        return;
    FPrevShowHint = application->OnShowHint;
    application->OnShowHint = TShowHintEvent(this, &TcxCustomHintStyleController::ShowHintHandler);
    FShowHintHooked = true;
}

void TcxCustomHintStyleController::UnhookShowHint()
{
    TApplication* application = ApplicationOrNull();
    if (application == nullptr || !FShowHintHooked)
        return;
    FShowHintHooked = false;
    const TShowHintEvent mine(this, &TcxCustomHintStyleController::ShowHintHandler);
    // When this handler is still the outermost one, putting back the previous handler is enough.
    // Otherwise, with H hooked by A and then A by B, freeing A makes B's previous handler H.
    if (application->OnShowHint == mine) {
        application->OnShowHint = FPrevShowHint;
        return;
    }
    // A controller hooked later keeps this one's handler as its previous one: it gets this
    // one's previous handler instead, so the chain never reaches a freed controller.
    for (TcxCustomHintStyleController* other : HintStyleControllerList())
        if (other->FPrevShowHint == mine)
            other->FPrevShowHint = FPrevShowHint;
}

void TcxCustomHintStyleController::Loaded()
{
    TComponent::Loaded();
    // Sends the pauses in one go after loading, then tells the listeners about the style as
    // loaded.
    ApplyPauses();
    HintStyleChanged(FHintStyle.get());
    HookShowHint();
}

void TcxCustomHintStyleController::BeginUpdate()
{
    ++FUpdateCount;
}

void TcxCustomHintStyleController::EndUpdate()
{
    // Calls nest: after two BeginUpdate calls only the second EndUpdate applies the pauses. An
    // EndUpdate without a matching BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        ApplyPauses();
}

void TcxCustomHintStyleController::ApplyPauses()
{
    TApplication* application = ApplicationOrNull();
    // During an update the new values stay in the fields until EndUpdate sends them together.
    if (FUpdateCount != 0 || application == nullptr)
        return;
    application->HintShortPause = FHintShortPause;
    application->HintPause = FHintPause;
    application->HintHidePause = FHintHidePause;
}

void TcxCustomHintStyleController::SetHintShortPause(Integer value)
{
    FHintShortPause = value;
    ApplyPauses();
}

void TcxCustomHintStyleController::SetHintPause(Integer value)
{
    FHintPause = value;
    ApplyPauses();
}

void TcxCustomHintStyleController::SetHintHidePause(Integer value)
{
    FHintHidePause = value;
    ApplyPauses();
}

void TcxCustomHintStyleController::SetGlobal(bool value)
{
    // Keeps at most one listed controller global. Setting false does not choose another, so there
    // may be none.
    if (value)
        for (TcxCustomHintStyleController* other : HintStyleControllerList())
            other->FGlobal = false;
    FGlobal = value;
}

bool TcxCustomHintStyleController::IsGlobalStored() const
{
    // False only for a lone global controller, the state the constructor gives the first one. With
    // two controllers both values are stored, true as well as false.
    return !FGlobal || HintStyleControllerList().size() > 1;
}

void TcxCustomHintStyleController::AddListener(TcxCustomHintStyle* style)
{
    // A style added twice is kept once, so it hears of each change once.
    if (std::find(FListeners.begin(), FListeners.end(), style) == FListeners.end())
        FListeners.push_back(style);
}

void TcxCustomHintStyleController::RemoveListener(TcxCustomHintStyle* style)
{
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), style), FListeners.end());
}

void TcxCustomHintStyleController::NotifyListener(TcxCustomHintStyle* style)
{
    // The style updates itself before the event, so a handler sees it already changed.
    style->ControllerChanged();
    if (OnHintStyleChanged)
        OnHintStyleChanged(this, style);
}

void TcxCustomHintStyleController::HintStyleChanged(TcxCustomHintStyle* style)
{
    // Fires for the changed style first and then once per listener through NotifyListener: with
    // three listeners, one change raises the event four times. During destruction only this first
    // event is raised.
    if (OnHintStyleChanged)
        OnHintStyleChanged(this, style);
    if (FDestroying)
        return;
    // A copy, since a listener or an event handler may add or remove listeners during the walk.
    const std::vector<TcxCustomHintStyle*> listeners = FListeners;
    for (TcxCustomHintStyle* listener : listeners)
        NotifyListener(listener);
}

const AnsiString& TcxCustomHintStyleController::HintCaption() const
{
    return FHintWindow->GetHintCaption();
}

void TcxCustomHintStyleController::ShowHintHandler(AnsiString& hintStr, bool& canShow, THintInfo& hintInfo)
{
    // Recorded before the events run, so their handlers can already ask for the hinted control. It
    // is recorded even if the hint is then refused.
    if (TcxHintedControlController* holder = HintedControlController())
        holder->SetHintedControl(hintInfo.HintControl);
    if (OnShowHint)
        OnShowHint(this, hintStr, canShow, hintInfo);
    // Starts empty for each hint, so a caption from the previous hint does not carry over when no
    // handler sets one.
    AnsiString caption;
    if (OnShowHintEx)
        OnShowHintEx(this, caption, hintStr, canShow, hintInfo);
    FHintWindow->SetHintCaption(caption);
    // The previous handler comes last and gets the text and settings as changed here. It is
    // skipped once the hint has been refused.
    if (canShow && FPrevShowHint)
        FPrevShowHint(hintStr, canShow, hintInfo);
}

// --- Start-up ----------------------------------------------------------------------------------

void InitializeHintStyleUnit()
{
    gUnit = std::make_unique<HintUnit>();
    // GetModuleHandle takes no reference to the library, so there is nothing to free later.
    if (HMODULE user32 = GetModuleHandle("USER32"))
        gUnit->AnimateWindow = reinterpret_cast<TAnimateWindowProc>(GetProcAddress(user32, "AnimateWindow"));
    // Has no owner, so FinalizeHintStyleUnit must delete it.
    gUnit->HintedControl = new TcxHintedControlController(nullptr);
    RegisterClasses({TcxHintStyleController::ClassInfo()});
}

void FinalizeHintStyleUnit()
{
    if (!gUnit)
        return;
    UnRegisterClass(TcxHintStyleController::ClassInfo());
    delete gUnit->HintedControl;
    gUnit->HintedControl = nullptr;
    // Controllers still alive are only reported, not freed, because the list does not own them.
    if (!gUnit->Controllers.empty())
        std::fprintf(stderr, "HintStyleControllerList.Count <> 0\n");
    gUnit.reset();
}
