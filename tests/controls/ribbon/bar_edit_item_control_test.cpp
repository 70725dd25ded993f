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
} // namespace
