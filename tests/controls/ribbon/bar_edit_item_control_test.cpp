#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/container_popup.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

namespace
{
// Editor items on a toolbar of a shown form, driven with synthetic input on the virtual clock.
class EditItemControlTest : public EditItems
{
protected:
    TcxBarEditItemControl* Control(TdxBarItem* item) { return ControlOf<TcxBarEditItemControl>(item); }
    void ClickOn(TdxBarItem* item) { test_driver::Click(CentreOf(Control(item))); }
    // Starts editing by a click and types text into the editor.
    void TypeInto(TcxBarEditItem* item, const AnsiString& text)
    {
        ClickOn(item);
        ASSERT_TRUE(Control(item)->GetFocused());
        ASSERT_NE(Control(item)->GetEditor(), nullptr);
        test_driver::TypeText(text);
    }
};

TEST_F(EditItemControlTest, TypingRaisesCurChangePerCharacterAndEnterStoresOnce)
{
    TcxBarEditItem* item = NewEditItem("Search");
    Toolbar({item});
    int curChanges = 0, enters = 0, exits = 0;
    item->OnCurChange = TNotifyEvent([&](TObject*) { ++curChanges; });
    item->OnEnter = TNotifyEvent([&](TObject*) { ++enters; });
    item->OnExit = TNotifyEvent([&](TObject*) { ++exits; });
    ClickOn(item);
    EXPECT_EQ(curChanges, 0);
    test_driver::TypeText("Москва"_cp);
    EXPECT_EQ(curChanges, 6);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(VarIsNull(item->GetEditValue()));
    EXPECT_EQ(VarToStr(item->GetCurEditValue()), "Москва"_cp);
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "Москва"_cp);
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(Control(item)->GetFocused());
    EXPECT_EQ(Control(item)->GetEditor(), nullptr);
    EXPECT_EQ(VarToStr(item->GetCurEditValue()), "Москва"_cp);
}
TEST_F(EditItemControlTest, EscapeAndClickingAwayKeepTheValueUnlessTheManagerSavesAlways)
{
    struct Case
    {
        const char* Name;
        bool AlwaysSave;
        bool ByEscape;
        bool Stored;
    } cases[] = {{"Esc", false, true, false},
                 {"Esc, always save", true, true, false},
                 {"click away", false, false, false},
                 {"click away, always save", true, false, true}};
    TcxBarEditItem* item = NewEditItem("City");
    TdxBarLargeButton* other = NewLarge("Other", "Other");
    Toolbar({item, other});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        item->SetEditValue("old");
        Changes = 0;
        Manager->FAlwaysSaveText = c.AlwaysSave;
        TypeInto(item, "new");
        if (c.ByEscape)
            test_driver::PressKey(VK_ESCAPE);
        else
            test_driver::Click(CentreOf(ControlOf<TdxBarItemControl>(other)));
        EXPECT_FALSE(Control(item)->GetFocused());
        EXPECT_EQ(Control(item)->GetEditor(), nullptr);
        EXPECT_EQ(VarToStr(item->GetEditValue()), c.Stored ? "new" : "old");
        EXPECT_EQ(Changes, c.Stored ? 1 : 0);
        Control(item)->GetBarControl()->SetIsActive(false);
    }
}

TEST_F(EditItemControlTest, TabStoresAndMovesToTheNextItem)
{
    TcxBarEditItem* first = NewEditItem("First");
    TcxBarEditItem* second = NewEditItem("Second");
    Toolbar({first, second});
    TypeInto(first, "abc");
    test_driver::PressKey(VK_TAB);
    EXPECT_EQ(VarToStr(first->GetEditValue()), "abc");
    EXPECT_EQ(Changes, 1);
    EXPECT_FALSE(Control(first)->GetFocused());
    EXPECT_TRUE(Control(second)->GetSelected());
}

TEST_F(EditItemControlTest, ItemsOfOneKindShareTheEditorAndEachShowsItsOwnValueAndSettings)
{
    TcxBarEditItem* first = NewEditItem("First");
    TcxBarEditItem* second = NewEditItem("Second");
    first->SetPropertiesClassName("TcxTextEditProperties");
    second->SetPropertiesClassName("TcxTextEditProperties");
    second->GetProperties()->SetReadOnly(true);
    first->SetEditValue("один"_cp);
    second->SetEditValue("два"_cp);
    Toolbar({first, second});
    ClickOn(first);
    TcxCustomEdit* editor = Control(first)->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "один"_cp);
    EXPECT_FALSE(editor->GetProperties()->GetReadOnly());
    ClickOn(second);
    EXPECT_EQ(Control(first)->GetEditor(), nullptr);
    ASSERT_EQ(Control(second)->GetEditor(), editor);
    EXPECT_EQ(VarToStr(editor->GetEditValue()), "два"_cp);
    EXPECT_TRUE(editor->GetProperties()->GetReadOnly());
    EXPECT_EQ(VarToStr(first->GetEditValue()), "один"_cp);
}

TEST_F(EditItemControlTest, TheButtonEditsButtonRunsItsHandler)
{
    TcxBarEditItem* item = NewEditItem("Find", "TcxButtonEditProperties", 120);
    int clicks = 0;
    item->GetProperties()->OnButtonClick = TcxEditButtonClickEvent([&](TObject*, Integer) { ++clicks; });
    Toolbar({item});
    ClickOn(item);
    TcxCustomEdit* editor = Control(item)->GetEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_GT(editor->GetEditViewInfo()->ButtonCount(), 0);
    const TRect b = editor->GetEditViewInfo()->Button(0).Bounds;
    test_driver::Click(test_driver::ScreenPointOf(editor->Handle(), {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EditItemControlTest, ACheckBoxTogglesByClickAndBySpace)
{
    TcxBarEditItem* item = NewEditItem("Exact", "TcxCheckBoxProperties", 20);
    item->SetEditValue(false);
    Toolbar({item});
    ClickOn(item);
    ASSERT_NE(Control(item)->GetEditor(), nullptr);
    EXPECT_TRUE(VarEqualsSameType(item->GetCurEditValue(), Variant(true)));
    test_driver::PressKey(VK_SPACE);
    EXPECT_TRUE(VarEqualsSameType(item->GetCurEditValue(), Variant(false)));
    test_driver::PressKey(VK_SPACE);
    test_driver::PressKey(VK_RETURN);
    EXPECT_TRUE(VarEqualsSameType(item->GetEditValue(), Variant(true)));
}

TEST_F(EditItemControlTest, ADropDownClosedWithEnterStoresAndWithEscapeDoesNot)
{
    TcxBarEditItem* item = NewEditItem("Region", "TcxComboBoxProperties", 120);
    auto* properties = dynamic_cast<TcxComboBoxProperties*>(item->GetProperties());
    ASSERT_NE(properties, nullptr);
    for (const AnsiString& s : {"Север"_cp, "Юг"_cp, "Запад"_cp})
        properties->GetItems()->Add(s);
    Toolbar({item});
    EXPECT_EQ(Control(item)->GetPartCount(), 4);
    for (bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Esc");
        item->SetEditValue("");
        Changes = 0;
        ClickOn(item);
        ASSERT_NE(Control(item)->GetEditor(), nullptr);
        test_driver::PressKey(VK_F4);
        ASSERT_TRUE(Control(item)->IsDroppedDown());
        test_driver::PressKey(VK_DOWN);
        test_driver::PressKey(enter ? VK_RETURN : VK_ESCAPE);
        EXPECT_FALSE(Control(item)->IsDroppedDown());
        EXPECT_EQ(Control(item)->GetEditor(), nullptr);
        EXPECT_EQ(VarToStr(item->GetEditValue()), enter ? "Север"_cp : "");
        EXPECT_EQ(Changes, enter ? 1 : 0);
        Control(item)->GetBarControl()->SetIsActive(false);
    }
}

TEST_F(EditItemControlTest, ARefusedValueIsReportedWithTheItemsWordingAndNotStored)
{
    TcxBarEditItem* item = NewEditItem("Code", "TcxTextEditProperties");
    item->SetEditValue("ok");
    AnsiString seen;
    item->GetProperties()->OnValidate =
        TcxEditValidateEvent([&](TObject*, Variant&, TCaption& errorText, bool& error) {
            seen = errorText;
            error = true;
        });
    Toolbar({item});
    TypeInto(item, "bad");
    Changes = 0;
    EXPECT_THROW(Control(item)->SaveEditText(), EcxEditValidationError);
    EXPECT_EQ(seen, "The edit value is invalid");
    EXPECT_EQ(VarToStr(item->GetEditValue()), "ok");
    EXPECT_EQ(Changes, 0);
    test_driver::PressKey(VK_ESCAPE);
}

TEST_F(EditItemControlTest, TheBarStyleDropDownAddsAPartOnlyForOneDropDownButton)
{
    struct Case
    {
        const char* Kind;
        bool BarStyle;
        int Parts;
    } cases[] = {{"TcxComboBoxProperties", true, 4},
                 {"TcxComboBoxProperties", false, 3},
                 {"TcxButtonEditProperties", true, 3},
                 {"", true, 3}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + (c.BarStyle ? " bar style" : ""));
        TcxBarEditItem* item = NewEditItem(("e" + std::to_string(++n)).c_str(), c.Kind);
        item->SetBarStyleDropDownButton(c.BarStyle);
        Toolbar({item});
        EXPECT_EQ(Control(item)->GetPartCount(), c.Parts);
        EXPECT_EQ(Control(item)->GetDropDownButtonWidth() > 0, c.Parts == 4);
    }
}

TEST_F(EditItemControlTest, TheFormsFocusedControlStandsForTheEditorWhileItEdits)
{
    TcxBarEditItem* item = NewEditItem("Search");
    Toolbar({item});
    auto* field = new TcxTextEdit(Form);
    field->SetParent(Form);
    field->SetBounds(10, 200, 100, 21);
    int fieldExits = 0;
    field->OnExit = TNotifyEvent([&](TObject*) { ++fieldExits; });
    field->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_NE(Form->GetActiveControl(), nullptr);
    ASSERT_TRUE(field->ContainsControl(Form->GetActiveControl()));
    TWinControl* fake = BarEditItemFakeWinControl();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ClickOn(item);
        TcxCustomEdit* editor = Control(item)->GetEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Form->GetActiveControl(), fake);
        EXPECT_EQ(fake->GetParent(), Form);
        EXPECT_EQ(fake->Handle(), editor->Handle());
        if (round == 0)
            EXPECT_EQ(fieldExits, 1);
        test_driver::TypeText(round == 0 ? "x" : "y");
        test_driver::PressKey(VK_RETURN);
        EXPECT_EQ(fake->GetParent(), nullptr);
        EXPECT_FALSE(fake->HandleAllocated());
        EXPECT_NE(Form->GetActiveControl(), fake);
        EXPECT_EQ(Changes, round + 1);
    }
}

// A top-level window of the application that records being disabled and enabled.
class TEnableProbe : public TForm
{
public:
    using TForm::TForm;
    std::vector<bool> Enables;

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_ENABLE)
            Enables.push_back(message.WParam != 0);
        TForm::WndProc(message);
    }
};

TEST_F(EditItemControlTest, LeavingTheEditorOfAnInactiveApplicationDisablesTheOtherWindowsMeanwhile)
{
    TcxBarEditItem* item = NewEditItem("Search");
    Toolbar({item});
    auto* probe = new TEnableProbe(Form);
    probe->SetBounds(600, 400, 120, 80);
    probe->Show();
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        ClickOn(item);
        ASSERT_NE(Control(item)->GetEditor(), nullptr);
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
        ASSERT_EQ(Application()->Active(), active);
        probe->Enables.clear();
        Control(item)->ControlInactivate(true);
        EXPECT_EQ(Control(item)->GetEditor(), nullptr);
        EXPECT_EQ(probe->Enables, (active ? std::vector<bool>{} : std::vector<bool>{false, true}));
        EXPECT_TRUE(IsWindowEnabled(probe->Handle()));
        EXPECT_TRUE(IsWindowEnabled(Form->Handle()));
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, TRUE, 0);
    }
}

TEST_F(EditItemControlTest, FocusMovingIntoTheEditorKeepsThePopupHoldingTheBarOpen)
{
    auto popup = std::make_unique<TcxCustomPopupWindow>(Form);
    popup->SetBounds(0, 0, 200, 60);
    popup->SetOwnerBounds({0, 0, Form->GetWidth(), 20});
    popup->SetModalMode(false);
    popup->SetCaptureKeyboard(false);
    popup->Popup(nullptr);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(IsPopupWindowOpen(popup.get()));
    TCustomForm* parentForm = BarEditItemEditorParentForm();
    parentForm->SetParentWindow(popup->Handle());
    parentForm->SetBounds(4, 4, 100, 22);
    parentForm->SetVisible(true);
    auto* editor = new TcxTextEdit(parentForm);
    editor->SetParent(parentForm);
    bool openWhileFocusing = false;
    // Something taking the activation away while the focus moves in would close an unlocked popup.
    editor->OnEnter = TNotifyEvent([&](TObject*) {
        SendMessage(popup->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
        openWhileFocusing = IsPopupWindowOpen(popup.get());
    });
    parentForm->SetFocusedControl(editor);
    EXPECT_TRUE(openWhileFocusing);
    EXPECT_TRUE(IsPopupWindowOpen(popup.get()));
    // The lock is given back: the next deactivation closes the popup.
    SendMessage(popup->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsPopupWindowOpen(popup.get()));
    delete editor;
    parentForm->SetVisible(false);
    parentForm->SetParentWindow(nullptr);
}

TEST_F(EditItemControlTest, TheDropDownIsFramedByTheBarWhileTheItemEdits)
{
    TcxBarEditItem* item = NewEditItem("Region", "TcxComboBoxProperties", 120);
    auto* properties = dynamic_cast<TcxComboBoxProperties*>(item->GetProperties());
    ASSERT_NE(properties, nullptr);
    for (const AnsiString& s : {"Север"_cp, "Юг"_cp})
        properties->GetItems()->Add(s);
    Toolbar({item});
    ClickOn(item);
    auto* editor = dynamic_cast<TcxCustomDropDownEdit*>(Control(item)->GetEditor());
    ASSERT_NE(editor, nullptr);
    test_driver::PressKey(VK_F4);
    ASSERT_TRUE(Control(item)->IsDroppedDown());
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    EXPECT_EQ(popup->GetEditViewInfo()->GetBorderWidth(), Control(item)->GetPainter()->GetDefaultIndent());
    // On a horizontal toolbar the drop-down keeps its own placement: below the editor.
    auto* editorProperties = dynamic_cast<TcxCustomDropDownEditProperties*>(editor->GetProperties());
    EXPECT_EQ(editorProperties->GetPopupDirection(), pdVertical);
    RECT pr, er;
    GetWindowRect(popup->Handle(), &pr);
    GetWindowRect(editor->Handle(), &er);
    EXPECT_GE(pr.Top, er.Bottom - 1);
    test_driver::PressKey(VK_DOWN);
    test_driver::PressKey(VK_RETURN);
    EXPECT_FALSE(Control(item)->IsDroppedDown());
    EXPECT_EQ(Control(item)->GetEditor(), nullptr);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "Север"_cp);
    // The drop-down is the editor's own again once the item is done with it.
    EXPECT_FALSE(popup->GetEditViewInfo()->OnCustomDrawPopupBorder);
    EXPECT_FALSE(popup->OnKeyDown);
}

} // namespace
