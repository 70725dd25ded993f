#pragma once

#include "platform/forms/std_buttons.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <vector>

class TCustomRadioGroup;

// One radio button of a group: made by the group from its items, never stored on its own.
class TGroupButton : public TRadioButton
{
    DECLARE_CLASS(TGroupButton, TRadioButton)

public:
    explicit TGroupButton(TComponent* owner);
    void Click() override;

protected:
    // Keys typed on a button are the group's keys too.
    void KeyPress(char& key) override;
    void KeyDown(Word& key, TShiftState shift) override;
};

// A group box whose items are radio buttons, laid out in Columns; ItemIndex is the checked one
// (-1 for none). A user's click on a button raises OnClick; setting ItemIndex from code does not.
class TCustomRadioGroup : public TCustomGroupBox
{
    DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)

public:
    explicit TCustomRadioGroup(TComponent* owner);
    ~TCustomRadioGroup() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* value);
    Integer GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(Integer value);
    Integer GetColumns() const { return FColumns; }
    void SetColumns(Integer value);
    // The button made for an item (for tests and for callers that enable single items).
    TGroupButton* Buttons(Integer index) const { return FButtons.at(std::size_t(index)); }
    Integer ButtonCount() const { return Integer(FButtons.size()); }
    // The items keep the buttons: each change of the list remakes them.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    friend class TGroupButton;
    void Loaded() override;
    void ReadState(TReader& reader) override;
    void CreateWnd() override;
    void Resize() override;
    void CMEnabledChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    // The arrows move the check between the buttons, as in a dialog: Up and Left to the
    // previous enabled button, Down and Right to the next, round the ends.
    void CMChildKey(TCMChildKey& message);
    void ButtonClick(TGroupButton* button);
    void ArrangeButtons();

private:
    void ItemsChanged(TObject* sender);
    void SetButtonCount(Integer count);
    void UpdateButtons();
    // The buttons are one tab stop: the checked one, or the first while none is.
    void UpdateTabStops();

    std::unique_ptr<TStringList> FItems;
    std::vector<TGroupButton*> FButtons;  // owned by the group as components, in item order
    Integer FItemIndex = -1;
    Integer FColumns = 1;
    bool FReading = false;
    bool FUpdating = false;  // the group itself checks a button: no click to report
};

class TRadioGroup : public TCustomRadioGroup
{
    DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)

public:
    explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
};
