// A toolbar window's caption buttons under the mouse: hot tracking with the hint, and the press.
#include "controls/bars/bar.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/object_links.h"
#include "platform/user/window_api.h"

// Button rectangles are kept from the window's corner, while mouse points come from the client's,
// so the point goes through the screen. With the window at (100, 50) and the client origin at
// (104, 70), client (10, -12) is screen (114, 58) and window (14, 8).
TPoint TdxBarControl::ClientToWindowPoint(const TPoint& client)
{
    const TPoint screen = ClientToScreen(client);
    RECT frame;
    ::GetWindowRect(Handle(), &frame);
    return {screen.X - frame.Left, screen.Y - frame.Top};
}

void TdxBarControl::RepaintCaptionButtons()
{
    // The buttons lie in the frame, which invalidating the client alone would not repaint;
    // RDW_FRAME asks for it.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TdxBarControl::CaptionButtonsChanged(TdxBarCaptionButton*)
{
    if (HandleAllocated())
        RepaintCaptionButtons();
}

void TdxBarControl::TrackCaptionButtons(const TPoint* client)
{
    TdxBarCaptionButtons* buttons = FBar != nullptr ? FBar->GetCaptionButtons() : nullptr;
    // A held button follows only the pointer's way to and from it.
    if (buttons == nullptr || buttons->Count() == 0 || !HandleAllocated() || FPressedCaptionButton >= 0)
        return;
    const auto hotButton = [buttons]() -> TdxBarCaptionButton* {
        for (Integer i = 0; i < buttons->Count(); ++i)
            if (buttons->GetButton(i)->GetState() == TdxBarCaptionButton::kHot)
                return buttons->GetButton(i);
        return nullptr;
    };
    TdxBarCaptionButton* before = hotButton();
    // Without a pointer the point is (-1, -1), outside the window, so no button comes out hot.
    // Comparing the hot button before and after spares a repaint for each mouse move.
    buttons->UpdateStates(client != nullptr ? ClientToWindowPoint(*client) : TPoint{-1, -1}, false);
    TdxBarCaptionButton* after = hotButton();
    if (after == before)
        return;
    RepaintCaptionButtons();
    // A button cooling down leaves alone a hint another object has taken meanwhile.
    if (TdxBarManager* manager = GetBarManager(); manager != nullptr && (after != nullptr || manager->HintObject == before))
        UpdateBarHint(manager, true, {}, after);
}

bool TdxBarControl::PressCaptionButton(const TPoint& client)
{
    TdxBarCaptionButtons* buttons = FBar != nullptr ? FBar->GetCaptionButtons() : nullptr;
    if (buttons == nullptr || buttons->Count() == 0 || !HandleAllocated() || IsCustomizing())
        return false;
    const TPoint p = ClientToWindowPoint(client);
    const Integer index = buttons->ButtonAt(p);
    if (index < 0)
        return false;
    // A pressed button shows no hint.
    if (TdxBarManager* manager = GetBarManager(); manager != nullptr && manager->HintObject == buttons->GetButton(index))
        UpdateBarHint(manager, false, {}, nullptr);
    // From here until the release or a lost capture this index marks the press: hot tracking
    // stops, and moves go to FollowPressedCaptionButton. The capture brings the release here even
    // when it happens outside the window.
    FPressedCaptionButton = int(index);
    buttons->GetButton(index)->SetState(TdxBarCaptionButton::kPressed);
    SetCapture(Handle());
    RepaintCaptionButtons();
    return true;
}

void TdxBarControl::FollowPressedCaptionButton(const TPoint& client)
{
    TdxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
    // The button list can shrink during a press, so the index is checked before it is used. The
    // caller has made sure that it is not negative.
    if (FPressedCaptionButton >= buttons->Count()) {
        CancelCaptionButtonPress();
        return;
    }
    TdxBarCaptionButton* button = buttons->GetButton(FPressedCaptionButton);
    const bool over = PtInRect(button->Rect, ClientToWindowPoint(client));
    const int state = over ? TdxBarCaptionButton::kPressed : TdxBarCaptionButton::kNormal;
    if (button->GetState() == state)
        return;
    button->SetState(state);
    RepaintCaptionButtons();
}

bool TdxBarControl::ReleaseCaptionButton(const TPoint& client)
{
    // False tells the caller that the release belongs to something else; a release beside the held
    // button still returns true and is used up.
    if (FPressedCaptionButton < 0)
        return false;
    const int index = FPressedCaptionButton;
    FPressedCaptionButton = -1;  // before the capture goes, so losing it cancels nothing
    if (GetCapture() == Handle())
        ReleaseCapture();
    TdxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
    const TPoint p = ClientToWindowPoint(client);
    const bool over = index < buttons->Count() && buttons->ButtonAt(p) == index;
    buttons->UpdateStates(p, false);
    RepaintCaptionButtons();
    // The click comes last, since it can run any handler: no member is touched after it.
    if (over)
        CaptionButtonClick(index);
    return true;
}

void TdxBarControl::CancelCaptionButtonPress()
{
    // Reached for each lost capture, so with nothing held it must do nothing.
    if (FPressedCaptionButton < 0)
        return;
    TdxBarCaptionButtons* buttons = FBar->GetCaptionButtons();
    // The buttons may have changed meanwhile: whatever is left looks idle.
    FPressedCaptionButton = -1;
    buttons->UpdateStates({-1, -1}, false);
    RepaintCaptionButtons();
}

void TdxBarControl::CaptionButtonClick(int index)
{
    TdxBarCaptionButtons* buttons = FBar != nullptr ? FBar->GetCaptionButtons() : nullptr;
    if (buttons != nullptr && index >= 0 && index < buttons->Count())
        buttons->GetButton(index)->Click();
}
