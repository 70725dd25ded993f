#include "platform/web/link_title_tip.h"

#include "platform/forms/application.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/screen.h"
#include "platform/forms/timer.h"
#include "platform/rtl/object.h"
#include "platform/user/window_api.h"

namespace {
// Below the pointer, clear of the cursor's arrow, as the application places its hints.
constexpr Integer kBelowPointer = 20;
// How often a shown tip looks whether its browser is still there under the pointer.
constexpr Integer kWatchInterval = 100;
} // namespace

LinkTitleTip::LinkTitleTip() : FTimer(std::make_unique<TTimer>(nullptr))
{
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer(TNotifyEvent([this](TObject* sender) { TimerFired(sender); }));
}

LinkTitleTip::~LinkTitleTip() = default;

void LinkTitleTip::Follow(HWND owner, const AnsiString& title)
{
    if (title == FTitle && owner == FOwner)
        return;
    Hide();
    FOwner = owner;
    FTitle = title;
    if (FTitle.empty() || FOwner == nullptr)
        return;
    FTimer->SetInterval(Cardinal(Application()->HintPause));
    FTimer->SetEnabled(true);
}

void LinkTitleTip::Hide()
{
    FTimer->SetEnabled(false);
    FWindow.reset();
}

AnsiString LinkTitleTip::ShownText() const
{
    return FWindow != nullptr ? FWindow->GetText() : AnsiString();
}

bool LinkTitleTip::IsPointerOnOwner() const
{
    POINT cursor{};
    return IsWindowVisible(FOwner) && GetCursorPos(&cursor) && WindowFromPoint(cursor) == FOwner;
}

void LinkTitleTip::TimerFired(TObject*)
{
    // A browser gone from under the pointer (its window closed or covered) forgets the title, so
    // that coming back to it shows the tip again.
    if (!IsPointerOnOwner()) {
        Hide();
        FTitle.clear();
        return;
    }
    if (FWindow == nullptr) {
        Show();
        return;
    }
    // Once read, the tip goes, and the same title waits for the pointer to come to it again.
    ++FShownTicks;
    if (Application()->HintHidePause > 0 && FShownTicks * kWatchInterval >= Application()->HintHidePause)
        Hide();
}

void LinkTitleTip::Show()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // In the application's own hint window, so the tip looks as every other hint of the program.
    const TClass cls = Application()->HintWindowClass != nullptr ? Application()->HintWindowClass : ClassOf<THintWindow>();
    FWindow.reset(dynamic_cast<THintWindow*>(CreateObject(cls, nullptr)));
    if (FWindow == nullptr)
        return;
    FWindow->SetColor(Application()->HintColor);
    const Integer maxWidth = Screen() != nullptr ? Screen()->Width() : 800;
    const TRect size = FWindow->CalcHintRect(maxWidth, FTitle, nullptr);
    FWindow->ActivateHint(Bounds(cursor.X, cursor.Y + kBelowPointer, size.Width(), size.Height()), FTitle);
    FShownTicks = 0;
    FTimer->SetInterval(Cardinal(kWatchInterval));
    FTimer->SetEnabled(true);
}
