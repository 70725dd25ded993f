/*
 * Tracks how a bar's caption buttons look and which one the mouse is over. The collection tests a
 * point against the rectangles the bar window has set, and passes each enabled button its new
 * state. A state that really differs is reported as a collection change, which ends in a call to
 * the owning bar. Clicks take a separate path, straight to the button's handler.
 */
#include "controls/bars/bar_caption_buttons.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/foundation/free_notificator.h"
#include "platform/rtl/class_tables.h"

template <> void ClassDescription<TdxBarCaptionButton>::Describe(TClassTables& t)
{
    t.Property("Enabled", &TdxBarCaptionButton::GetEnabled, &TdxBarCaptionButton::SetEnabled).Default(true);
    t.Property("Hint", &TdxBarCaptionButton::GetHint, &TdxBarCaptionButton::SetHint);
    t.Property("ScreenTip", &TdxBarCaptionButton::GetScreenTip, &TdxBarCaptionButton::SetScreenTip);
    t.Field("OnClick", &TdxBarCaptionButton::OnClick);
}
IMPLEMENT_CLASS(TdxBarCaptionButton)

template <> void ClassDescription<TdxBarCaptionButtons>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarCaptionButtons)

TdxBarCaptionButton::TdxBarCaptionButton(TCollection* collection) : TCollectionItem(collection) {}

TdxBarCaptionButton::~TdxBarCaptionButton()
{
    // A hot button may be the manager's hint object.
    if (TdxBar* bar = GetBar(); bar != nullptr && bar->GetBarManager() != nullptr)
        BarHintObjectDestroyed(bar->GetBarManager(), this);
}

TdxBar* TdxBarCaptionButton::GetBar() const
{
    // A button without a collection, or in one that a bar does not own, has no bar.
    return Collection() != nullptr ? dynamic_cast<TdxBar*>(Collection()->GetOwner()) : nullptr;
}

void TdxBarCaptionButton::SetScreenTip(TdxBarScreenTip* value)
{
    if (FScreenTip == value)
        return;
    if (FNotificator == nullptr) {
        FNotificator = std::make_unique<TcxFreeNotificator>(nullptr);
        FNotificator->OnFreeNotification = TcxFreeNotificationEvent(this, &TdxBarCaptionButton::ScreenTipFreed);
    }
    FNotificator->Unsubscribe(FScreenTip);
    FScreenTip = value;
    FNotificator->Subscribe(FScreenTip);
}

void TdxBarCaptionButton::ScreenTipFreed(TComponent* component)
{
    // The comparison keeps a late notice about another component from clearing the current link.
    if (component == FScreenTip)
        FScreenTip = nullptr;
}

void TdxBarCaptionButton::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    // An enabled button restarts as normal even under the mouse; the next UpdateStates makes it
    // hot.
    SetState(value ? kNormal : kDisabled);
}

void TdxBarCaptionButton::SetState(int value)
{
    if (FState != value) {
        FState = value;
        // Passing false reports this one button rather than the whole collection, so Update
        // receives it as item.
        Changed(false);
    }
}

void TdxBarCaptionButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TdxBarCaptionButton::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<TdxBarCaptionButton*>(source)) {
        // The setter is used here because the drawn state must follow the flag.
        SetEnabled(other->FEnabled);
        FHint = other->FHint;
        Rect = other->Rect;
        OnClick = other->OnClick;
        return;
    }
    TCollectionItem::Assign(source);
}

TdxBarCaptionButtons::TdxBarCaptionButtons(TPersistent* bar) : TOwnedCollection(bar, ClassOf<TdxBarCaptionButton>()) {}

void TdxBarCaptionButtons::Update(TCollectionItem* item)
{
    if (auto* bar = dynamic_cast<TdxBar*>(GetOwner()))
        bar->CaptionButtonsChanged(this, item);
}

void TdxBarCaptionButtons::UpdateStates(const TPoint& point, bool pressed)
{
    for (Integer i = 0; i < Count(); ++i) {
        TdxBarCaptionButton* button = GetButton(i);
        // Skipped so that kDisabled is not overwritten by a hot or normal state.
        if (!button->GetEnabled())
            continue;
        // The right and bottom edges are outside: a rectangle from x 10 to 26 contains 10 but not
        // 26, so adjoining buttons are never hot together.
        const bool under = PtInRect(button->Rect, point);
        button->SetState(under ? (pressed ? TdxBarCaptionButton::kPressed : TdxBarCaptionButton::kHot)
                               : TdxBarCaptionButton::kNormal);
    }
}

Integer TdxBarCaptionButtons::ButtonAt(const TPoint& point) const
{
    // Where rectangles overlap the lowest index wins.
    for (Integer i = 0; i < Count(); ++i)
        if (GetButton(i)->GetEnabled() && PtInRect(GetButton(i)->Rect, point))
            return i;
    return -1;
}

TRect TdxBarCaptionButtons::GetRect() const
{
    TRect result{};
    for (Integer i = 0; i < Count(); ++i) {
        const TRect& r = GetButton(i)->Rect;
        if (IsRectEmpty(r))
            continue;
        // The first rectangle that is not empty is the start. Spans 0 to 16 and 20 to 36 give 0 to
        // 36, gap included.
        if (IsRectEmpty(result))
            result = r;
        else
            UnionRect(result, result, r);
    }
    return result;
}
