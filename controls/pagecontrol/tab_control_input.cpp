// How the tab control reacts to the user: hot tracking, the navigator buttons and their
// auto-repeat, clicks, the wheel, the keyboard, accelerators, the go dialog and focus.
#include "controls/pagecontrol/tab_control.h"

#include "controls/foundation/cx_timer.h"
#include "controls/foundation/object_links.h"
#include "controls/pagecontrol/tab_painter.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/collation.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <numeric>

namespace
{

// The first pause is longer than the later ones, so a short click on an arrow scrolls by one tab
// while a held press goes on to repeat.
constexpr Cardinal kFirstRepeatDelay = 300;
constexpr Cardinal kRepeatInterval = 150;

// A caption as the go dialog sorts it: every '&' removed, "&&" leaving one, a trailing one dropped.
AnsiString SortKeyOfCaption(const AnsiString& caption)
{
    // "&Save && Exit" becomes "Save & Exit": the first '&' is skipped and the 'S' behind it
    // copied, and of the pair the second '&' is copied as plain text.
    AnsiString key;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size())
                key += caption[++i];
            continue;
        }
        key += caption[i];
    }
    return key;
}

}  // namespace

// --- Hot state -------------------------------------------------------------------------------

void TcxCustomTabControl::UpdateHotState() { UpdateHotState(KeyboardStateToShiftState()); }

// Works the hot state out afresh from the current cursor position rather than from event
// coordinates, so it can also run when a button changes state or the go dialog closes without a
// mouse message. Either one navigator button or one tab ends up hot, or nothing does.
void TcxCustomTabControl::UpdateHotState(TShiftState shift)
{
    if (IsLoadingNow() || IsDestroying() || IsDesigning() || !HandleAllocated() || FGoDialogShown ||
        FPainter == nullptr)
        return;
    const bool tracking = FHotTrack || FPainter->IsHotTrackAlways();
    TcxPCNavigatorButtons hotButtons;
    int hotTab = -1;
    if (tracking && GetEnabled()) {
        TPoint cursor;
        GetCursorPos(&cursor);
        const TPoint p = ScreenToClient(cursor);
        TcxPCNavigatorButton button;
        // A pressed or disabled button does not turn hot, nor does any button while the left mouse
        // button is down; the point is then tested against the tabs instead.
        if (!shift.Contains(ssLeft) && FPainter->GetNavigatorButtonAt(p.X, p.Y, button) &&
            !FPressedButtons.Contains(button) && FButtonStates[button] != nbsDisabled) {
            hotButtons.Include(button);
        } else {
            hotTab = GetTabAtPoint(p.X, p.Y);
            // The -1 test must come first, because the last operand looks the tab up by index. A
            // held left button suppresses hot tabs just for painters that shift pressed content.
            if (hotTab != -1 && ((shift.Contains(ssLeft) && FPainter->ShiftsPressedContent()) ||
                                 !FTabs->GetVisibleTab(hotTab)->GetEnabled()))
                hotTab = -1;
        }
    }
    // Buttons that were hot are reset before the new set is stored. Both loops change nothing but
    // nbsHot and nbsNormal, so a pressed or disabled state survives a hot update.
    if (hotButtons != FHotButtons) {
        for (int i = 0; i < 4; ++i) {
            const auto button = TcxPCNavigatorButton(i);
            if (FHotButtons.Contains(button) && FButtonStates[button] == nbsHot)
                SetButtonState(button, nbsNormal);
        }
        FHotButtons = hotButtons;
        for (int i = 0; i < 4; ++i) {
            const auto button = TcxPCNavigatorButton(i);
            if (FHotButtons.Contains(button) && FButtonStates[button] == nbsNormal)
                SetButtonState(button, nbsHot);
        }
    }
    FTabs->SetHotTab(hotTab);
}

void TcxCustomTabControl::SetButtonState(TcxPCNavigatorButton button, TcxPCNavigatorButtonState state)
{
    const TcxPCNavigatorButtonState previous = FButtonStates[button];
    if (previous == state)
        return;
    // The new state is stored before the painter is told, and the painter is handed the old one.
    // Without a painter the state still changes.
    FButtonStates[button] = state;
    if (FPainter != nullptr)
        FPainter->InvalidateNavigatorButton(button, previous);
}

// --- Navigator buttons -------------------------------------------------------------------------

void TcxCustomTabControl::UpdateNavigatorButtons()
{
    const int count = FVisibleTabs->Count();
    const bool canGoBack = FFirstShownIndex > 0;
    // With 5 tabs and index 4 shown last, going forward is possible while that tab is cut off,
    // since dropping a tab at the front gives it room. If it is also the first one shown,
    // scrolling cannot help and the button is disabled.
    const bool canGoForward = !(FLastShownIndex >= count - 1 && (FLastTabFits || FFirstShownIndex == FLastShownIndex));
    const bool reversed = IsReversedRow();
    bool changed = false;
    // Brings one shown button in line with what is possible now. Disabling a button also empties
    // the pressed set, which is how MouseDown and the repeat timer learn that scrolling has
    // reached the end.
    const auto apply = [&](TcxPCNavigatorButton button, bool enabled) {
        if (!FShownButtons.Contains(button))
            return;
        if (!enabled && FButtonStates[button] != nbsDisabled) {
            SetButtonState(button, nbsDisabled);
            FHotButtons = {};
            FPressedButtons = {};
            changed = true;
        } else if (enabled && FButtonStates[button] == nbsDisabled) {
            SetButtonState(button, nbsNormal);
            changed = true;
        }
    };
    // In a reversed row the tabs run from the far end, so the two arrows swap the directions in
    // which they move the first index.
    apply(reversed ? nbForward : nbBack, canGoBack);
    apply(reversed ? nbBack : nbForward, canGoForward);
    apply(nbClose, FMainVisibleIndex >= 0);
    if (changed)
        UpdateHotState();
}

void TcxCustomTabControl::ScrollByButton(TcxPCNavigatorButton button)
{
    // This check is what keeps the index in range here: UpdateNavigatorButtons disables a shown
    // arrow at its end of the row, and the step below is not clamped until CalculateLayout runs.
    if (FButtonStates[button] == nbsDisabled)
        return;
    const TcxPCNavigatorButton forward = IsReversedRow() ? nbBack : nbForward;
    FFirstShownIndex += button == forward ? 1 : -1;
    LayoutChanged();
}

void TcxCustomTabControl::ScrollTabs(int delta)
{
    if (FMultiLine)
        return;
    // The steps are taken one by one so that the button state is looked at again before each of
    // them.
    for (int i = 0; i < std::abs(delta); ++i)
        ScrollByButton(delta > 0 ? nbForward : nbBack);
}

void TcxCustomTabControl::RepeatTimerHandler(TObject*)
{
    // The first tick comes after kFirstRepeatDelay; from then on the shorter interval applies.
    // When neither arrow is pressed any more, the handler turns its own timer off.
    FRepeatTimer->SetInterval(kRepeatInterval);
    if (FPressedButtons.Contains(nbBack))
        ScrollByButton(nbBack);
    else if (FPressedButtons.Contains(nbForward))
        ScrollByButton(nbForward);
    else
        FRepeatTimer->SetEnabled(false);
}

void TcxCustomTabControl::StopRepeatTimer()
{
    // The timer is created by the first press of an arrow, so it may not exist yet.
    if (FRepeatTimer != nullptr)
        FRepeatTimer->SetEnabled(false);
}

// --- Mouse ---------------------------------------------------------------------------------

void TcxCustomTabControl::SetTabPressed(int visibleIndex)
{
    const int old = FPressedTabIndex;
    if (old == visibleIndex)
        return;
    // The index is stored before either notification, so both tabs are reported when the new
    // pressed state already holds.
    FPressedTabIndex = visibleIndex;
    if (old != -1)
        FTabs->TabChanged(old, tckPressed);
    if (visibleIndex != -1)
        FTabs->TabChanged(visibleIndex, tckPressed);
}

void TcxCustomTabControl::SelectTabByClick(int visibleIndex, bool ctrl)
{
    // With Ctrl in multi-select mode, a click on the main tab leaves no tab active, and a click on
    // another tab toggles its selection without making it the main one.
    if (FMultiSelectMode && FPainter->AllowsMultiSelect() && ctrl) {
        if (visibleIndex == FMainVisibleIndex) {
            SetTabIndex(-1);
        } else {
            TcxTab* tab = FTabs->GetVisibleTab(visibleIndex);
            tab->SetSelected(!tab->GetSelected());
        }
        return;
    }
    // Clicks are resolved to visible indexes, while SetTabIndex takes an index into the full list
    // that also counts hidden tabs.
    SetTabIndex(FTabs->GetVisibleTab(visibleIndex)->GetListIndex());
}

void TcxCustomTabControl::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // The inherited handler may lead to the destruction of this control, so no member is touched
    // after it until the guard has been asked.
    TcxObjectLinkGuard alive(this);
    TcxControl::MouseDown(button, shift, x, y);
    if (!alive.Alive() || button != mbLeft || FHideTabs)
        return;
    UpdateHotState(shift);
    TcxPCNavigatorButton navigatorButton;
    if (FPainter->GetNavigatorButtonAt(x, y, navigatorButton)) {
        if (FButtonStates[navigatorButton] == nbsPressed || FButtonStates[navigatorButton] == nbsDisabled)
            return;
        FHotButtons.Exclude(navigatorButton);
        SetButtonState(navigatorButton, nbsPressed);
        FPressedButtons = TcxPCNavigatorButtons{navigatorButton};
        if (navigatorButton == nbBack || navigatorButton == nbForward) {
            ScrollByButton(navigatorButton);
            // The scroll just made may have disabled this button and emptied the pressed set. In
            // that case there is nothing to repeat and the timer is not started.
            if (FPressedButtons.Contains(navigatorButton)) {
                if (FRepeatTimer == nullptr) {
                    FRepeatTimer = new TcxTimer(this);
                    FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomTabControl::RepeatTimerHandler));
                }
                // Turning the timer off and on again restarts it with the full first delay; an
                // earlier press may have left the shorter interval behind.
                FRepeatTimer->SetEnabled(false);
                FRepeatTimer->SetInterval(kFirstRepeatDelay);
                FRepeatTimer->SetEnabled(true);
            }
        }
        return;
    }
    const int tab = GetTabAtPoint(x, y);
    if (tab == -1 || !FTabs->GetVisibleTab(tab)->IsEnabledNow())
        return;
    // Painters that shift pressed content select on release, so the press is just recorded here
    // and MouseUp completes it. For the others the press itself selects.
    if (FPainter->ShiftsPressedContent())
        SetTabPressed(tab);
    else
        SelectTabByClick(tab, shift.Contains(ssCtrl));
}

void TcxCustomTabControl::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxControl::MouseMove(shift, x, y);
    if (FHideTabs || FGoDialogShown)
        return;
    if (!FPressedButtons.Empty()) {
        TcxPCNavigatorButton button;
        const bool over = FPainter->GetNavigatorButtonAt(x, y, button) && FPressedButtons.Contains(button);
        // Sliding off a pressed button cancels the press for good: the set is emptied, so moving
        // back over the button neither resumes the repeat nor makes the release count as a click.
        if (!over) {
            StopRepeatTimer();
            for (int i = 0; i < 4; ++i)
                if (FPressedButtons.Contains(TcxPCNavigatorButton(i)))
                    SetButtonState(TcxPCNavigatorButton(i), nbsNormal);
            FPressedButtons = {};
        }
    }
    if (FPressedTabIndex != -1 && GetTabAtPoint(x, y) != FPressedTabIndex)
        SetTabPressed(-1);
    UpdateHotState(shift);
}

void TcxCustomTabControl::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard alive(this);
    TcxControl::MouseUp(button, shift, x, y);
    if (!alive.Alive() || button != mbLeft || FHideTabs || FGoDialogShown)
        return;
    TcxPCNavigatorButton navigatorButton;
    if (FPainter->GetNavigatorButtonAt(x, y, navigatorButton)) {
        StopRepeatTimer();
        if (FButtonStates[navigatorButton] == nbsDisabled)
            return;
        // Taken before the pressed set is cleared below, because the close button needs the answer
        // afterwards.
        const bool wasPressed = FPressedButtons.Contains(navigatorButton);
        if (navigatorButton == nbGoDialog && wasPressed) {
            // The flag is set before the popup opens and holds off hot tracking and mouse moves
            // meanwhile. The button keeps its pressed look until GoDialogClosed resets it.
            FGoDialogShown = true;
            ShowGoDialog();
            return;
        }
        if (FButtonStates[navigatorButton] == nbsPressed)
            FPressedButtons = {};
        SetButtonState(navigatorButton, nbsNormal);
        UpdateHotState(shift);
        // The order of the operands matters: the question whether the tab may close can itself
        // destroy the control, so the guard is asked after it and before the close.
        if (navigatorButton == nbClose && wasPressed && CanCloseActiveTab() && alive.Alive())
            CloseActiveTab();
        return;
    }
    const int tab = GetTabAtPoint(x, y);
    if (tab == -1 || !FTabs->GetVisibleTab(tab)->IsEnabledNow())
        return;
    // A release selects just when it falls on the tab that was pressed. The pressed state is
    // dropped first, as selecting may destroy the control.
    if (FPainter->ShiftsPressedContent() && tab == FPressedTabIndex) {
        SetTabPressed(-1);
        SelectTabByClick(tab, shift.Contains(ssCtrl));
        if (!alive.Alive())
            return;
    }
    UpdateHotState(shift);
}

void TcxCustomTabControl::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    if (!FGoDialogShown)
        UpdateHotState(TShiftState{});
}

// Tests just the axis across the row, taking the first shown tab as the measure, so the empty
// stretch beside the tabs counts as part of the band too.
bool TcxCustomTabControl::IsInRowBand(TPoint p)
{
    if (FMultiLine || FFirstShownIndex < 0 || FFirstShownIndex >= FVisibleTabs->Count())
        return false;
    const TRect r = FTabs->GetVisibleTab(FFirstShownIndex)->TabRect();
    if (FTabPosition == tpTop || FTabPosition == tpBottom)
        return p.Y >= r.Top && p.Y < r.Bottom;
    return p.X >= r.Left && p.X < r.Right;
}

bool TcxCustomTabControl::HandleWheel(int delta, TPoint mousePos)
{
    if (!IsInRowBand(ScreenToClient(mousePos)))
        return false;
    // Inside the band the wheel counts as handled even when no tab could be scrolled.
    ScrollTabs(delta);
    return true;
}

bool TcxCustomTabControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    return TcxControl::DoMouseWheelDown(shift, mousePos) || HandleWheel(+1, mousePos);
}

bool TcxCustomTabControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    return TcxControl::DoMouseWheelUp(shift, mousePos) || HandleWheel(-1, mousePos);
}

// --- Keyboard --------------------------------------------------------------------------------

void TcxCustomTabControl::KeyDown(Word& key, TShiftState shift)
{
    TcxControl::KeyDown(key, shift);
    // A key of 0 means the inherited handler has used it up. Zeroing it here passes the same
    // message on to the caller.
    if (key != 0 && HandleKey(key, shift))
        key = 0;
}

// Picks a start index and a step from the key, then looks from there for a tab that is enabled.
// The result true means the key is consumed, even if no tab was changed.
bool TcxCustomTabControl::HandleKey(Word& key, TShiftState shift)
{
    const int count = FVisibleTabs->Count();
    if (FHideTabs || count == 0)
        return false;
    if (shift == TShiftState{ssAlt} || shift == TShiftState{ssShift, ssAlt})
        return false;
    int step = 0;
    bool wrap = false;
    int start = -1;
    switch (key) {
    case VK_TAB:
        if (!shift.Contains(ssCtrl))
            return false;
        step = shift.Contains(ssShift) ? -1 : 1;
        wrap = true;
        break;
    case VK_LEFT:
    case VK_UP:
        step = -1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        step = 1;
        break;
    case VK_RETURN:
    case VK_SPACE:
        // These keys act on the focused tab, which the arrow keys set below for painters that
        // shift pressed content; without one the key is left alone.
        if (FFocusedTabIndex == -1)
            return false;
        SetTabIndex(FTabs->GetVisibleTab(FFocusedTabIndex)->GetListIndex());
        return true;
    case VK_HOME:
    case VK_END: {
        // The comparison flips Home and End in a reversed row. There Home starts at count - 1 and
        // steps by -1, which is the tab at the left or top end.
        const bool home = (key == VK_HOME) != IsReversedRow();
        start = home ? 0 : count - 1;
        step = home ? 1 : -1;
        break;
    }
    default:
        return false;
    }
    if (start == -1) {
        // Arrow keys follow the direction seen on screen, so a reversed row turns their step
        // round. Ctrl+Tab keeps to index order.
        if (IsReversedRow() && key != VK_TAB)
            step = -step;
        if (FFocusedTabIndex != -1)
            start = FFocusedTabIndex + step;
        else if (FMainVisibleIndex != -1)
            start = FMainVisibleIndex + step;
        else
            start = step > 0 ? 0 : count - 1;
        if (start < 0 || start >= count) {
            if (!wrap)
                return true;
            // With 5 tabs, -1 becomes 4 and 5 becomes 0. Arrow keys have stopped at the end above
            // and count as consumed.
            start = (start + count) % count;
        }
    }
    int found = -1;
    int i = start;
    while (true) {
        if (FTabs->GetVisibleTab(i)->IsEnabledNow()) {
            found = i;
            break;
        }
        i += step;
        if (i < 0 || i >= count) {
            if (!wrap)
                break;
            i = (i + count) % count;
        }
        // A wrapping search ends after one full lap, which happens when all tabs are disabled.
        if (i == start)
            break;
    }
    if (found == -1)
        return true;
    // With such painters the arrows, Home and End move just the focus, and Enter or Space selects
    // later. Ctrl+Tab selects at once.
    if (FPainter->ShiftsPressedContent() && key != VK_TAB)
        FTabs->SetFocusedTab(found);
    else if (found != FMainVisibleIndex)
        SetTabIndex(FTabs->GetVisibleTab(found)->GetListIndex());
    return true;
}

bool TcxCustomTabControl::DialogChar(Word charCode)
{
    if (!CanFocus())
        return false;
    // Goes through the full list, not the visible tabs, so i can be passed to SetTabIndex as it
    // is. The first tab that matches and can be selected wins.
    for (int i = 0; i < FTabs->GetCount(); ++i) {
        TcxTab* tab = FTabs->GetTab(i);
        if (IsAccel(charCode, tab->GetCaption()) && CanSelectTab(i)) {
            SetTabIndex(i);
            return true;
        }
    }
    return false;
}

// --- Go dialog ---------------------------------------------------------------------------------

template <>
void ClassDescription<TcxPCGoDialog>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TcxPCGoDialog)

TcxPCGoDialog::TcxPCGoDialog(TComponent* owner) : TPopupMenu(owner), FControl(dynamic_cast<TcxCustomTabControl*>(owner))
{
}

// Refills the menu at each showing, so it reflects the tabs that are visible and enabled at that
// moment.
void TcxPCGoDialog::Build(TcxCustomTabControl* control)
{
    GetItems()->Clear();
    struct Entry
    {
        AnsiString Caption;
        AnsiString Key;
        int ListIndex;
    };
    std::vector<Entry> entries;
    TcxTabs* tabs = control->GetTabs();
    for (int i = 0; i < tabs->VisibleCount(); ++i) {
        TcxTab* tab = tabs->GetVisibleTab(i);
        if (tab->IsEnabledNow())
            entries.push_back({tab->GetCaption(), SortKeyOfCaption(tab->GetCaption()), tab->GetListIndex()});
    }
    // The stable sort leaves tabs with equal keys in tab order.
    if (control->GetOptions().Contains(pcoSort))
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return AnsiCompareText(a.Key, b.Key) < 0; });
    for (const Entry& entry : entries) {
        auto* item = new TMenuItem(this);
        item->SetCaption(entry.Caption);
        // After sorting, the position in the menu says nothing about the tab, so the item carries
        // the list index to ItemClick.
        item->SetTag(entry.ListIndex);
        item->OnClick = TNotifyEvent(this, &TcxPCGoDialog::ItemClick);
        GetItems()->Add(item);
    }
}

void TcxPCGoDialog::ItemClick(TObject* sender)
{
    if (auto* item = dynamic_cast<TMenuItem*>(sender))
        FControl->GoDialogClosed(item->Tag());
}

void TcxCustomTabControl::ShowGoDialog()
{
    if (FGoDialog == nullptr) {
        // Without a dialog the shown flag and the pressed button must still be reset, or the
        // control would go on ignoring mouse moves.
        GoDialogClosed(-1);
        return;
    }
    FGoDialog->Build(this);
    TRect bounds;
    FPainter->GetGoDialogButtonBounds(bounds);
    const TPoint corner = ClientToScreen(TPoint{bounds.Left, bounds.Bottom});
    TcxObjectLinkGuard alive(this);
    FGoDialog->Popup(corner.X, corner.Y);
    // A chosen item's click follows from the message the closed loop posted.
    if (alive.Alive())
        GoDialogClosed(-1);
}

// Runs twice when an item is chosen: first with -1 as the popup returns, which resets the button,
// then with the item's index, when the flag is already clear and just the selection is left to do.
void TcxCustomTabControl::GoDialogClosed(int listIndex)
{
    if (FGoDialogShown) {
        FGoDialogShown = false;
        FButtonStates[nbGoDialog] = nbsNormal;
        FPressedButtons = {};
        if (FPainter != nullptr)
            FPainter->InvalidateNavigatorButton(nbGoDialog, nbsPressed);
    }
    TcxObjectLinkGuard alive(this);
    if (listIndex != -1)
        SetTabIndex(listIndex);
    if (alive.Alive())
        UpdateHotState();
}

// --- Focus -----------------------------------------------------------------------------------

void TcxCustomTabControl::FocusChanged()
{
    TcxControl::FocusChanged();
    // The main index can be out of date until the next layout, so its range is checked before the
    // tab is looked up.
    if (IsDestroying() || FMainVisibleIndex == -1 || FMainVisibleIndex >= FVisibleTabs->Count())
        return;
    if (FTabs->GetVisibleTab(FMainVisibleIndex)->IsShown())
        FTabs->TabChanged(FMainVisibleIndex, tckControlFocus);
}
