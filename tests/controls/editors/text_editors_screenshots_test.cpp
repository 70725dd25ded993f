/*
 * A popup list is opened beneath a text editor, and its selection is checked twice before a
 * picture is taken: first on the row of the editor's text, then on the row under the mouse. The
 * editor supplies the items through the lookup owner interface, the list box asks its edit for
 * each row's text, and the lookup data ties the two together. The text and items are set before
 * the list is initialised, and the popup is sized from that list before it is shown.
 */
#include "controls/editors/edit_list_box.h"
#include "controls/editors/lookup_data.h"
#include "controls/foundation/popup_window.h"
#include "platform/rtl/string_list.h"
#include "tests/controls/editors/inner_text_edit_test_support.h"

#include <memory>

namespace
{

// A text editor with lookup items that shows them in a drop-down list.
class TListedTextEditor : public TTestTextEditor, public IcxTextEditLookupDataOwner
{
public:
    explicit TListedTextEditor(TComponent* owner) : TTestTextEditor(owner) {}
    TStrings* GetLookupItems() override { return &Items; }
    TextEditingStyle GetEditingStyle() override { return TextEditingStyle::FixedList; }
    bool GetMRUMode() override { return false; }
    Integer GetLookupListRowCount() override { return 8; }
    bool GetImmediateUpdateText() override { return false; }
    bool DoEditing() override { return true; }
    AnsiString GetEditText() override { return Edit->GetText(); }
    void BeginLookupDataUpdate() override {}
    void EndLookupDataUpdate() override {}
    bool IsEditingCheckRunning() override { return false; }
    TStringList Items;
};

}  // namespace

// The list of a drop-down kind: its rows show the items of the editor that owns the popup.
class TLookupItemsListBox : public TcxCustomEditListBox
{
    DECLARE_CLASS(TLookupItemsListBox, TcxCustomEditListBox)

public:
    explicit TLookupItemsListBox(TComponent* owner) : TcxCustomEditListBox(owner) {}
    void GetItemText(Integer index, AnsiString& text) override
    {
        // The list knows its edit only by a general type, so the items are reached by a cast; an
        // edit that is no lookup owner gives blank rows.
        auto* owner = dynamic_cast<IcxTextEditLookupDataOwner*>(GetEdit());
        text = owner != nullptr ? owner->GetLookupItems()->Strings(index) : AnsiString();
    }
};
IMPLEMENT_CLASS(TLookupItemsListBox)

namespace
{

class TListLookupData : public TcxCustomTextEditLookupData
{
public:
    using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;
    TClass GetListBoxClass() override { return ClassOf<TLookupItemsListBox>(); }
};

using TextEditorsScreenshotTest = TextEditFormTest;

TEST_F(TextEditorsScreenshotTest, TextEditorWithItsLookupListOpen)
{
    auto* editor = new TListedTextEditor(Form);
    editor->SetParent(Form);
    editor->SetBounds(20, 20, 220, 21);
    editor->GetStyle()->GetFont()->Assign(Form->GetFont());
    for (const AnsiString& city : {"Архангельск"_cp, "Вологда"_cp, "Выборг"_cp, "Мурманск"_cp, "Новгород"_cp,
                                   "Петрозаводск"_cp, "Псков"_cp, "Санкт-Петербург"_cp, "Сыктывкар"_cp, AnsiString("Tver")})
        editor->Items.Add(city);
    editor->Edit->SetText("Санкт-Петербург"_cp);
    auto data = std::make_unique<TListLookupData>(editor);
    auto* popup = new TcxPopupWindow();
    popup->SetOwnerControl(editor);
    data->InitializeList(popup);
    TcxCustomEditListBox* list = data->GetListBox();
    // Popup bounds are in screen coordinates, so the editor's bottom left corner is converted
    // first.
    const TPoint below = editor->ClientToScreen({0, editor->GetHeight()});
    // Eight of the ten items fit, matching GetLookupListRowCount.
    popup->SetBounds(below.X, below.Y, 220, list->GetHeight(8));
    data->PositionList({0, 0, 220, list->GetHeight(8)});
    popup->Show();
    test_driver::PumpUntilIdle();
    editor->Edit->SetFocus();
    // Offset 6 skips "Санкт-" and the next 9 characters are "Петербург", so the picture also shows
    // a partial selection.
    editor->Inner()->SetSelStart(6);
    editor->Inner()->SetSelLength(9);
    EXPECT_EQ(list->GetItemIndex(), 7) << "the list opens on the editor's text";
    // Row 5 differs from the opening row 7, so the next check can pass only if the mouse move
    // changes the selection.
    const TRect hotRow = list->ItemRect(5);
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(list, {40, hotRow.Top + 3}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(list->GetItemIndex(), 5) << "the hot row is selected";
    EXPECT_EQ(data->GetListItemIndex(), 5);
    EXPECT_TRUE(test_driver::Screenshot("text_editor_lookup_list.png"));
    // The popup goes first; data is destroyed later, at the end of the scope.
    delete popup;
}

}  // namespace
