/*
 * Builds one radio button for each string in a list and keeps a single chosen index for them. A
 * change to the list runs ItemsChanged, then UpdateButtons, which matches the number of buttons,
 * their captions and checks, and lays them out. A click or arrow key on a button reports back
 * through ButtonClick, which stores the index and raises the group's own Click. FReading holds
 * this work back until the stored state is read, and FUpdating keeps checks set by the group from
 * counting as user clicks.
 */
#include "platform/forms/std_radio_group.h"

#include "platform/classes/class_registry.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_measure.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>

TGroupButton::TGroupButton(TComponent* owner) : TRadioButton(owner)
{
}

void TGroupButton::Click()
{
    // The group takes over the new index first, so the button's own click handling already sees
    // it.
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent()))
        group->ButtonClick(this);
    TRadioButton::Click();
}

void TGroupButton::KeyPress(char& key)
{
    TRadioButton::KeyPress(key);
    // Only a key that the button's handling has not set to zero goes on to the group.
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent()); group != nullptr && key != 0)
        group->KeyPress(key);
}

void TGroupButton::KeyDown(Word& key, TShiftState shift)
{
    TRadioButton::KeyDown(key, shift);
    if (auto* group = dynamic_cast<TCustomRadioGroup*>(GetParent()); group != nullptr && key != 0)
        group->KeyDown(key, shift);
}

IMPLEMENT_CLASS(TGroupButton)

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomGroupBox(owner)
{
    // The buttons come from the items: the group takes no other children.
    FControlStyle = {csSetCaption, csDoubleClicks, csParentBackground};
    FItems = std::make_unique<TStringList>();
    FItems->OnChange = TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged);
}

TCustomRadioGroup::~TCustomRadioGroup()
{
    // Unhooked first, so that nothing done to the list from here on can rebuild buttons in a group
    // being destroyed.
    FItems->OnChange = nullptr;
    SetButtonCount(0);
}

void TCustomRadioGroup::SetItems(TStrings* value)
{
    FItems->SetStrings(*value);
}

void TCustomRadioGroup::SetItemIndex(Integer value)
{
    // While reading, the items may not have arrived and there may be no buttons to clamp against;
    // the raw value is kept for UpdateButtons to apply.
    if (FReading) {
        FItemIndex = value;
        return;
    }
    value = std::clamp(value, Integer(-1), Integer(FButtons.size()) - 1);
    if (value == FItemIndex)
        return;
    FUpdating = true;
    // The old index is checked because one stored while reading was never limited to the number of
    // buttons.
    if (FItemIndex >= 0 && FItemIndex < Integer(FButtons.size()))
        FButtons[std::size_t(FItemIndex)]->SetChecked(false);
    FItemIndex = value;
    if (FItemIndex >= 0)
        FButtons[std::size_t(FItemIndex)]->SetChecked(true);
    FUpdating = false;
    UpdateTabStops();
}

void TCustomRadioGroup::SetColumns(Integer value)
{
    // At least one column, as ArrangeButtons divides by this number.
    value = std::clamp(value, Integer(1), Integer(16));
    if (FColumns == value)
        return;
    FColumns = value;
    ArrangeButtons();
    Invalidate();
}

// Reports no children: the buttons follow from the items and are made anew from them.
void TCustomRadioGroup::GetChildren(const TGetChildProc&, TComponent*)
{
}

void TCustomRadioGroup::ReadState(TReader& reader)
{
    FReading = true;
    TCustomGroupBox::ReadState(reader);
    FReading = false;
    // One rebuild after reading replaces those that ItemsChanged skipped, with the items and the
    // index both known.
    UpdateButtons();
}

void TCustomRadioGroup::Loaded()
{
    TCustomGroupBox::Loaded();
    // ArrangeButtons does nothing while csLoading is set, so the layout is made up for here, after
    // the base class has finished loading.
    ArrangeButtons();
}

void TCustomRadioGroup::CreateWnd()
{
    TCustomGroupBox::CreateWnd();
    ArrangeButtons();
}

void TCustomRadioGroup::Resize()
{
    TCustomGroupBox::Resize();
    ArrangeButtons();
}

void TCustomRadioGroup::CMEnabledChanged(TMessage& message)
{
    TCustomGroupBox::CMEnabledChanged(message);
    for (TGroupButton* button : FButtons)
        button->SetEnabled(GetEnabled());
}

void TCustomRadioGroup::CMFontChanged(TMessage& message)
{
    TCustomGroupBox::CMFontChanged(message);
    ArrangeButtons();
}

void TCustomRadioGroup::ButtonClick(TGroupButton* button)
{
    // A click that comes from the group's own SetChecked calls ends here, so setting ItemIndex in
    // code does not raise the group's Click.
    if (FUpdating)
        return;
    const auto at = std::find(FButtons.begin(), FButtons.end(), button);
    if (at == FButtons.end())
        return;
    FItemIndex = Integer(at - FButtons.begin());
    UpdateTabStops();
    Click();
}

void TCustomRadioGroup::UpdateTabStops()
{
    // The group is one stop for the Tab key: the chosen button, or the first when none is chosen.
    // The arrows move within it.
    for (std::size_t i = 0; i < FButtons.size(); ++i)
        FButtons[i]->SetTabStop(FItemIndex >= 0 ? Integer(i) == FItemIndex : i == 0);
}

void TCustomRadioGroup::CMChildKey(TCMChildKey& message)
{
    const WPARAM key = message.CharCode;
    const auto at = std::find(FButtons.begin(), FButtons.end(), message.Sender);
    const bool arrow = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
    // Other keys, senders that are not buttons of this group, and arrows with Alt held go on to
    // the base class.
    if (!arrow || at == FButtons.end() || GetKeyState(VK_MENU) < 0) {
        TCustomGroupBox::CMChildKey(message);
        return;
    }
    message.Result = 1;
    const Integer count = Integer(FButtons.size());
    // Going back is written as count - 1 steps forward, which avoids a negative remainder: with
    // four buttons, Up from the first gives (0 + 3) % 4 = 3, the last.
    const Integer step = key == VK_DOWN || key == VK_RIGHT ? 1 : count - 1;
    Integer i = Integer(at - FButtons.begin());
    // Buttons that cannot take the focus are passed over, and the search stops before returning to
    // the sender.
    for (Integer tried = 1; tried < count; ++tried) {
        i = (i + step) % count;
        TGroupButton* next = FButtons[std::size_t(i)];
        if (!next->CanFocus())
            continue;
        next->SetFocus();
        // Reaching a button by the keyboard checks it as a click would.
        if (!next->GetChecked())
            next->SetChecked(true);
        return;
    }
}

void TCustomRadioGroup::ItemsChanged(TObject*)
{
    if (FReading)
        return;
    // Keeps the index inside a shortened list: with index 2, going from three items to two chooses
    // 1, and an empty list gives -1.
    if (FItemIndex >= FItems->Count())
        FItemIndex = FItems->Count() - 1;
    UpdateButtons();
}

void TCustomRadioGroup::SetButtonCount(Integer count)
{
    while (Integer(FButtons.size()) < count) {
        auto* button = new TGroupButton(this);
        // Hidden until ArrangeButtons has given it a place.
        button->SetVisible(false);
        button->SetEnabled(GetEnabled());
        button->SetParent(this);
        FButtons.push_back(button);
    }
    while (Integer(FButtons.size()) > count) {
        TGroupButton* button = FButtons.back();
        // Taken off the list before it is deleted, so FButtons never holds a destroyed button.
        FButtons.pop_back();
        delete button;
    }
}

void TCustomRadioGroup::UpdateButtons()
{
    SetButtonCount(FItems->Count());
    FUpdating = true;
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->SetText(FItems->Strings(Integer(i)));
        FButtons[i]->SetChecked(Integer(i) == FItemIndex);
    }
    FUpdating = false;
    UpdateTabStops();
    ArrangeButtons();
    Invalidate();
}

void TCustomRadioGroup::ArrangeButtons()
{
    if (FButtons.empty() || FReading || FComponentState.Contains(csLoading))
        return;
    // Measured on the screen: the group may have no window yet.
    TEXTMETRIC metrics{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, GetFont()->GetHandle());
    GetTextMetrics(screen, &metrics);
    // The old font goes back before the screen's device context is released, since the group's
    // font must not stay selected in it.
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    const Integer textHeight = Integer(metrics.tmHeight);
    const Integer count = Integer(FButtons.size());
    // Rounded up, so the last column may be shorter: five buttons in two columns stand as three
    // and two.
    const Integer perColumn = (count + FColumns - 1) / FColumns;
    const Integer buttonWidth = std::max(Integer(0), (GetWidth() - 10) / FColumns);
    // The rows share the height below the caption; what does not divide evenly is split above
    // and below them.
    const Integer free = std::max(Integer(0), GetHeight() - textHeight - 5);
    const Integer buttonHeight = free / perColumn;
    // With a height of 107, a text height of 13 and three rows, 89 pixels are free: each row gets
    // 29, and half of the 2 left over moves the first row from 14 to 15.
    const Integer topMargin = textHeight + 1 + (free % perColumn) / 2;
    for (Integer i = 0; i < count; ++i) {
        TGroupButton* button = FButtons[std::size_t(i)];
        // Buttons run down each column before the next begins: with three to a column, index 4 is
        // the second row of the second column.
        const Integer left = (i / perColumn) * buttonWidth + 8;
        button->SetBounds(left, (i % perColumn) * buttonHeight + topMargin, buttonWidth, buttonHeight);
        button->SetVisible(true);
    }
}

template <>
void ClassDescription<TCustomRadioGroup>::Describe(TClassTables& t)
{
    t.Message(CM_ENABLEDCHANGED, &TCustomRadioGroup::CMEnabledChanged);
    t.Message(CM_FONTCHANGED, &TCustomRadioGroup::CMFontChanged);
    t.Message(CM_CHILDKEY, &TCustomRadioGroup::CMChildKey);
}
IMPLEMENT_CLASS(TCustomRadioGroup)

template <>
void ClassDescription<TRadioGroup>::Describe(TClassTables& t)
{
    DescribeGroupFrame(t, [&t](std::string_view next) {
        if (next == "Ctl3D") {
            t.Property("Columns", &TCustomRadioGroup::GetColumns, &TCustomRadioGroup::SetColumns).Default(1);
        } else if (next == "ParentColor") {
            // ItemIndex is listed ahead of Items, so an index can be set before its items exist;
            // SetItemIndex allows for that while reading.
            t.Property("ItemIndex", &TCustomRadioGroup::GetItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
            t.Property("Items", &TCustomRadioGroup::GetItems, &TCustomRadioGroup::SetItems);
        }
    });
}
IMPLEMENT_CLASS(TRadioGroup)
