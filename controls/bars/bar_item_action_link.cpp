/*
 * Keeps a bar item in step with an action while leaving alone the values the item has set for
 * itself. FSnapshot holds the action's values as of the last TakeSnapshot; each test compares the
 * item's current value with it, and Change copies the action's new value where the two were equal.
 * A snapshot must therefore exist before the action changes, and a new one is taken once the
 * copying is done.
 */
#include "controls/bars/bar_item_action_link.h"

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"

template <> void ClassDescription<TdxBarItemActionLink>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarItemActionLink)

TdxBarItemActionLink::TdxBarItemActionLink(TdxBarItem* client) : TActionLink(client) {}

TdxBarItem* TdxBarItemActionLink::Client() const
{
    return static_cast<TdxBarItem*>(FClient);
}

TCustomAction* TdxBarItemActionLink::Action() const
{
    // Null both without an action and for one that is no TCustomAction, so callers need just one
    // check.
    return dynamic_cast<TCustomAction*>(FAction);
}

void TdxBarItemActionLink::TakeSnapshot()
{
    // The braces fill Snapshot by position, so this order must match its field order. Without a
    // custom action the old snapshot stays.
    if (TCustomAction* action = Action())
        FSnapshot = {action->GetCaption(), action->GetHint(), action->GetChecked(), action->GetEnabled(),
                     action->GetVisible(), action->GetHelpContext(), action->GetImageIndex(), action->GetShortCut()};
}

// Each test compares the item with the action's values as they were before the current change:
// a value still equal to the action's is linked and follows it.
bool TdxBarItemActionLink::IsCaptionLinked() const
{
    return Action() != nullptr && Client()->GetCaption() == FSnapshot.Caption;
}

bool TdxBarItemActionLink::IsCheckedLinked() const
{
    auto* button = dynamic_cast<TdxBarButton*>(Client());
    return Action() != nullptr && button != nullptr && button->GetDown() == FSnapshot.Checked;
}

bool TdxBarItemActionLink::IsEnabledLinked() const
{
    return Action() != nullptr && Client()->GetEnabled() == FSnapshot.Enabled;
}

bool TdxBarItemActionLink::IsHelpContextLinked() const
{
    return Action() != nullptr && Client()->GetHelpContext() == FSnapshot.HelpContext;
}

bool TdxBarItemActionLink::IsHintLinked() const
{
    if (Action() == nullptr)
        return false;
    // A hint that merely repeats the plain caption counts as linked too: with caption "&Open..."
    // the hint "Open" is replaced by the action's. Change has already set a linked caption by
    // then, so the comparison sees the new one.
    const AnsiString& hint = Client()->GetHint();
    return hint == FSnapshot.Hint || hint == PlainItemCaption(Client()->GetCaption());
}

bool TdxBarItemActionLink::IsImageIndexLinked() const
{
    return Action() != nullptr && Client()->GetLargeImageIndex() == FSnapshot.ImageIndex;
}

bool TdxBarItemActionLink::IsShortCutLinked() const
{
    return Action() != nullptr && Client()->GetShortCut() == FSnapshot.ShortCut;
}

bool TdxBarItemActionLink::IsVisibleLinked() const
{
    if (Action() == nullptr)
        return false;
    // While the form loads, the visibility read from it is held apart in FLoadedVisible.
    // ivInCustomizing matches neither outcome below, so such an item keeps its setting.
    const TdxBarItemVisible visible =
        Client()->IsLoading() ? Client()->GetLoadedVisible() : Client()->GetVisible();
    return visible == (FSnapshot.Visible ? ivAlways : ivNever);
}

bool TdxBarItemActionLink::IsOnExecuteLinked() const
{
    return FAction != nullptr && Client()->OnClick == FAction->OnExecute;
}

void TdxBarItemActionLink::Change()
{
    TCustomAction* action = Action();
    if (action != nullptr) {
        TdxBarItem* item = Client();
        if (IsCaptionLinked())
            item->SetCaption(action->GetCaption());
        if (auto* button = dynamic_cast<TdxBarButton*>(item); button != nullptr && IsCheckedLinked())
            button->SetDown(action->GetChecked());
        if (IsEnabledLinked())
            item->SetEnabled(action->GetEnabled());
        if (IsHelpContextLinked())
            item->SetHelpContext(action->GetHelpContext());
        if (IsHintLinked())
            item->SetHint(action->GetHint());
        if (IsImageIndexLinked())
            item->SetLargeImageIndex(action->GetImageIndex());
        if (IsShortCutLinked())
            item->SetShortCut(action->GetShortCut());
        if (IsVisibleLinked())
            item->SetVisible(action->GetVisible() ? ivAlways : ivNever);
        // Must come last. With snapshot and item both at "Open" and the action now at "Load", an
        // earlier snapshot would make "Open" look like the item's own caption and it would stay.
        TakeSnapshot();
    }
    // The client's own notice is not raised: the linked values above are what follows the action.
}
