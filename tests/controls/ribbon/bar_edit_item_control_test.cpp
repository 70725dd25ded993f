#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/dropdown_edit_properties.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_kinds.h"
#include "platform/user/display_backend.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/container_popup.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/image_list.h"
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
    // A text, a button and a combo item on a toolbar, for sweeps of the pointer.
    struct SweptBar
    {
        TcxBarEditItem* Text;
        TcxBarEditItem* Button;
        TcxBarEditItem* Combo;
        HWND Wnd;
        RECT Client;
    };
    SweptBar ThreeEditorsBar()
    {
        SweptBar bar{NewEditItem("Text", "TcxTextEditProperties", 90),
                     NewEditItem("Button", "TcxButtonEditProperties", 110),
                     NewEditItem("Combo", "TcxComboBoxProperties", 90), nullptr, {}};
        bar.Text->SetEditValue("Value");
        bar.Button->SetEditValue("Find");
        Toolbar({bar.Text, bar.Button, bar.Combo});
        bar.Wnd = Control(bar.Text)->GetBarControl()->Handle();
        GetClientRect(bar.Wnd, &bar.Client);
        return bar;
    }
    static std::vector<COLORREF> Shown(const SweptBar& bar)
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < bar.Client.Bottom; ++y)
            for (int x = 0; x < bar.Client.Right; ++x)
                pixels.push_back(test_driver::ReadWindowPixel(bar.Wnd, {x, y}));
        return pixels;
    }
    // A popup menu of the items, open at a screen point without waiting for it to close.
    TdxBarPopupMenu* OpenMenu(std::initializer_list<TdxBarItem*> items)
    {
        auto* menu = new TdxBarPopupMenu(Form);
        for (TdxBarItem* item : items)
            menu->GetItemLinks()->AddItem(item);
        menu->WaitForCloseUp = false;
        menu->Popup(100, 100);
        test_driver::PumpUntilIdle();
        return menu;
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

// Tab stores the text and the editing moves on with the keys: the next field has the focus and
// the letters typed at once land in it; Shift+Tab goes back the same way.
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
    ASSERT_TRUE(Control(second)->GetFocused());
    EXPECT_TRUE(Control(second)->HasWindow(GetFocus()));
    test_driver::TypeText("de");
    EXPECT_EQ(VarToStr(second->GetCurEditValue()), "de");
    EXPECT_EQ(VarToStr(first->GetCurEditValue()), "abc");
    test_driver::PressKey(VK_TAB, test_driver::kShift);
    EXPECT_EQ(VarToStr(second->GetEditValue()), "de");
    ASSERT_TRUE(Control(first)->GetFocused());
    EXPECT_TRUE(Control(first)->HasWindow(GetFocus()));
    // The field comes back with its text selected: typing replaces it.
    test_driver::TypeText("x");
    EXPECT_EQ(VarToStr(first->GetCurEditValue()), "x");
}

// An item that may not be selected is passed over by the keyboard.
TEST_F(EditItemControlTest, TabPassesOverAnItemThatMayNotBeSelected)
{
    TcxBarEditItem* first = NewEditItem("First");
    TcxBarEditItem* skipped = NewEditItem("Skipped");
    TcxBarEditItem* third = NewEditItem("Third");
    skipped->CanSelect = false;
    Toolbar({first, skipped, third});
    EXPECT_FALSE(Control(skipped)->CanSelect());
    EXPECT_TRUE(Control(third)->CanSelect());
    TypeInto(first, "abc");
    test_driver::PressKey(VK_TAB);
    EXPECT_FALSE(Control(skipped)->GetSelected());
    EXPECT_TRUE(Control(third)->GetSelected());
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

// A user opens a combo item's drop-down (by its button, F4, Alt+Down after typing, or by typing
// itself), moves with Down and leaves with Tab (stored, on to the next item), Enter (the entry
// stored, menus closed) or Esc (nothing stored). Tab takes the entry Down reached where the
// settings say so (PostPopupValueOnTab, or ImmediateUpdateText, with which the text follows the
// list); otherwise the editor's text. Keys go through the application's pre-translation, as under
// the program's loop.
TEST_F(EditItemControlTest, LeavingAnOpenDropDownByTabEnterOrEscape)
{
    enum class Open
    {
        Button,
        F4,
        AltDownAfterTyping,  // with ImmediateDropDown off, typing leaves the list closed
        Typing               // with ImmediateDropDown on, the first character opens it
    };
    enum class Settings
    {
        Default,
        PostOnTab,
        TextFollowsList
    };
    struct Case
    {
        const char* Name;
        Open By;
        Settings With;
        Word Leave;
        AnsiString Stored;
    } cases[] = {{"button, Tab posting the entry", Open::Button, Settings::PostOnTab, VK_TAB, "Север"_cp},
                 {"F4, Tab posting the entry", Open::F4, Settings::PostOnTab, VK_TAB, "Север"_cp},
                 {"Alt+Down after typing, Tab posting the entry", Open::AltDownAfterTyping, Settings::PostOnTab,
                  VK_TAB, "Запад"_cp},
                 {"typing, text following the list, Tab", Open::Typing, Settings::TextFollowsList, VK_TAB,
                  "Запад"_cp},
                 {"typing, Tab keeping the text", Open::Typing, Settings::Default, VK_TAB, "Юг"_cp},
                 {"button, Tab keeping the empty text", Open::Button, Settings::Default, VK_TAB, ""},
                 {"button, Enter", Open::Button, Settings::Default, VK_RETURN, "Север"_cp},
                 {"F4, Enter", Open::F4, Settings::Default, VK_RETURN, "Север"_cp},
                 {"Alt+Down after typing, Enter", Open::AltDownAfterTyping, Settings::Default, VK_RETURN,
                  "Запад"_cp},
                 {"button, Esc", Open::Button, Settings::PostOnTab, VK_ESCAPE, ""},
                 {"typing, Esc", Open::Typing, Settings::TextFollowsList, VK_ESCAPE, ""}};
    TcxBarEditItem* item = NewEditItem("Region", "TcxComboBoxProperties", 120);
    auto* properties = dynamic_cast<TcxComboBoxProperties*>(item->GetProperties());
    ASSERT_NE(properties, nullptr);
    for (const AnsiString& s : {"Север"_cp, "Юг"_cp, "Запад"_cp})
        properties->GetItems()->Add(s);
    TcxBarEditItem* next = NewEditItem("Next");
    Toolbar({item, next});
    EXPECT_EQ(Control(item)->GetPartCount(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        properties->SetImmediateDropDown(c.By == Open::Typing);
        properties->SetPostPopupValueOnTab(c.With == Settings::PostOnTab);
        properties->SetImmediateUpdateText(c.With == Settings::TextFollowsList);
        item->SetEditValue("");
        Changes = 0;
        // A user's clicks of two cases are no double click.
        test_driver::AdvanceClock(GetDoubleClickTime() + 1);
        if (c.By == Open::Button) {
            test_driver::Click(PartCentre(Control(item), kEditPartButton));
        } else {
            ClickOn(item);
            ASSERT_NE(Control(item)->GetEditor(), nullptr);
            if (c.By == Open::F4)
                form_test_driver::PressKey(VK_F4);
            else
                form_test_driver::TypeText("Ю"_cp);
            if (c.By == Open::AltDownAfterTyping) {
                EXPECT_FALSE(Control(item)->IsDroppedDown());
                form_test_driver::PressKey(VK_DOWN, test_driver::kAlt);
            }
        }
        ASSERT_NE(Control(item)->GetEditor(), nullptr);
        ASSERT_TRUE(Control(item)->IsDroppedDown());
        form_test_driver::PressKey(VK_DOWN);
        form_test_driver::PressKey(c.Leave);
        EXPECT_FALSE(Control(item)->IsDroppedDown());
        EXPECT_EQ(Control(item)->GetEditor(), nullptr);
        EXPECT_EQ(VarToStr(item->GetEditValue()), c.Stored);
        EXPECT_EQ(Changes, c.Stored.empty() ? 0 : 1);
        EXPECT_EQ(Control(next)->GetSelected(), c.Leave == VK_TAB);
        Control(item)->GetBarControl()->SetIsActive(false);
    }
}

// Alt+Down let go of Alt first, as quick hands and some input tools do, is no press of Alt alone:
// the list it dropped stays open and the item keeps editing.
TEST_F(EditItemControlTest, AltDownReleasedAltFirstKeepsItsListOpen)
{
    TcxBarEditItem* item = NewEditItem("Region", "TcxComboBoxProperties", 120);
    dynamic_cast<TcxComboBoxProperties*>(item->GetProperties())->GetItems()->Add("Север"_cp);
    Toolbar({item});
    ClickOn(item);
    ASSERT_NE(Control(item)->GetEditor(), nullptr);
    PostNativeKey(VK_LMENU, true);
    PostNativeKey(VK_DOWN, true, 0, 0, true);
    PostNativeKey(VK_LMENU, false);
    PostNativeKey(VK_DOWN, false, 0, 0, true);
    test_driver::PumpUntilIdle();
    EXPECT_NE(Control(item)->GetEditor(), nullptr);
    EXPECT_TRUE(Control(item)->IsDroppedDown());
    form_test_driver::PressKey(VK_ESCAPE);
    Control(item)->GetBarControl()->SetIsActive(false);
}

// The one editor of a kind serves every editing: the pointer state it kept from a drop-down
// opened by its button (hot while open) must not make the next press on that button miss.
TEST_F(EditItemControlTest, TheDropDownButtonOpensTheListAgainAfterAKeyClosedIt)
{
    TcxBarEditItem* item = NewEditItem("Region", "TcxComboBoxProperties", 120);
    dynamic_cast<TcxComboBoxProperties*>(item->GetProperties())->GetItems()->Add("Север"_cp);
    Toolbar({item});
    for (Word close : {VK_RETURN, VK_TAB, VK_ESCAPE}) {
        SCOPED_TRACE(close);
        test_driver::AdvanceClock(GetDoubleClickTime() + 1);
        test_driver::Click(PartCentre(Control(item), kEditPartButton));
        ASSERT_TRUE(Control(item)->IsDroppedDown());
        form_test_driver::PressKey(close);
        EXPECT_FALSE(Control(item)->IsDroppedDown());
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
        if (round == 0) {
            EXPECT_EQ(fieldExits, 1);
        }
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

// An editor whose editing ended while a modal window held the bar's form disabled still hands a
// value it produces afterwards (a drop-down posting late, say) to the item, ahead of its own
// value-changed handler; an editor whose editing ended plainly leaves the item alone.
TEST_F(EditItemControlTest, AValueTheEditorProducesAfterAModalWindowEndedItsEditingReachesTheItem)
{
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "under a modal window" : "ended by Esc");
        TcxBarEditItem* item = NewEditItem(modal ? "Late" : "Plain", "TcxTextEditProperties");
        std::vector<AnsiString> seen;
        item->GetProperties()->OnEditValueChanged =
            TNotifyEvent([&](TObject*) { seen.push_back(VarToStr(item->GetEditValue())); });
        TdxBar* bar = Toolbar({item});
        TypeInto(item, "typed");
        TcxCustomEdit* editor = Control(item)->GetEditor();
        ASSERT_NE(editor, nullptr);
        std::unique_ptr<TForm> dialog;
        if (modal) {
            // What a modal window's opening does: the form disabled, the focus taken away.
            EnableWindow(Form->Handle(), FALSE);
            dialog = std::make_unique<TForm>(nullptr);
            dialog->SetBounds(300, 300, 160, 90);
            dialog->Show();
            test_driver::PumpUntilIdle();
        } else {
            test_driver::PressKey(VK_ESCAPE);
        }
        ASSERT_EQ(Control(item)->GetEditor(), nullptr);
        EXPECT_TRUE(VarIsNull(item->GetEditValue()));
        seen.clear();
        editor->SetEditValue("late");
        EXPECT_EQ(VarToStr(item->GetEditValue()), modal ? "late" : "");
        // The editor's own handler still runs, after the item has the value.
        EXPECT_EQ(seen, std::vector<AnsiString>{modal ? "late" : ""});
        dialog.reset();
        EnableWindow(Form->Handle(), TRUE);
        bar->SetVisible(false);
    }
}

// In a menu, and on a vertically docked toolbar drawn unrotated (where the editor still shows),
// the drop-down opens beside the item, top-aligned with the editor, not below it.
TEST_F(EditItemControlTest, InAMenuAndBesideAVerticalRowTheDropDownOpensToTheRight)
{
    TcxBarEditItem* inMenu = NewEditItem("InMenu", "TcxComboBoxProperties", 120);
    TcxBarEditItem* onBar = NewEditItem("OnBar", "TcxComboBoxProperties", 120);
    for (TcxBarEditItem* item : {inMenu, onBar})
        for (const AnsiString& s : {"Север"_cp, "Юг"_cp})
            dynamic_cast<TcxComboBoxProperties*>(item->GetProperties())->GetItems()->Add(s);
    TdxBar* bar = NewBar("Side");
    bar->GetItemLinks()->AddItem(onBar);
    bar->FRotateWhenVertical = false;
    bar->SetDockingStyle(dsLeft);
    bar->SetVisible(true);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(bar->GetBarControl()->IsVerticalDocked());

    std::unique_ptr<TdxBarPopupMenu> menu;
    for (TcxBarEditItem* item : {inMenu, onBar}) {
        SCOPED_TRACE(item->Name());
        if (item == inMenu) {
            menu.reset(OpenMenu({inMenu}));
            ASSERT_NE(menu->GetBarControl(), nullptr);
        }
        ASSERT_NE(Control(item), nullptr);
        test_driver::Click(CentreOf(Control(item)));
        auto* editor = dynamic_cast<TcxCustomDropDownEdit*>(Control(item)->GetEditor());
        ASSERT_NE(editor, nullptr);
        test_driver::PressKey(VK_F4);
        ASSERT_TRUE(Control(item)->IsDroppedDown());
        RECT pr, er;
        GetWindowRect(editor->GetPopupWindow()->Handle(), &pr);
        GetWindowRect(editor->Handle(), &er);
        EXPECT_NEAR(pr.Left, er.Right, 1);
        EXPECT_NEAR(pr.Top, er.Top, 1);
        test_driver::PressKey(VK_ESCAPE);
        EXPECT_EQ(Control(item)->GetEditor(), nullptr);
        test_driver::PressKey(VK_ESCAPE);
    }
}

TEST_F(EditItemControlTest, EnterInAMenuStoresOnceAndClosesTheMenu)
{
    TcxBarEditItem* item = NewEditItem("Find");
    std::unique_ptr<TdxBarPopupMenu> menu(OpenMenu({item}));
    TdxBarSubMenuControl* window = menu->GetBarControl();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsWindowVisible(window->Handle()));
    TypeInto(item, "Омск"_cp);
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "Омск"_cp);
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(menu->GetBarControl() == nullptr || !IsWindowVisible(menu->GetBarControl()->Handle()));
}

// On a toolbar drawn vertically the item is a button that opens the value dialog; its links get
// the control of the bar's orientation each time the toolbar changes sides.
TEST_F(EditItemControlTest, AVerticalToolbarShowsTheItemAsAButtonThatOpensTheValueDialog)
{
    TcxBarEditItem* item = NewEditItem("Search");
    item->SetCaption("Город"_cp);
    TdxBar* bar = Toolbar({item});
    struct Step
    {
        TdxBarDockingStyle Style;
        bool Button;
    } steps[] = {{dsLeft, true}, {dsTop, false}, {dsRight, true}, {dsNone, false}, {dsLeft, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.Style));
        bar->SetDockingStyle(step.Style);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(ControlOf<TcxBarEditItemVerticalButtonControl>(item) != nullptr, step.Button);
        EXPECT_EQ(ControlOf<TcxBarEditItemControl>(item) != nullptr, !step.Button);
    }
    auto* button = ControlOf<TcxBarEditItemVerticalButtonControl>(item);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->CanClicked());
    EXPECT_TRUE(button->CanSelect());
    bool shown = false;
    test_driver::QueueIdleAction([&] {
        shown = test_driver::FindWindowByText("Enter value") != nullptr;
        test_driver::TypeText("Тула"_cp);
        test_driver::PressKey(VK_RETURN);
    });
    test_driver::QueueIdleAction([&] { test_driver::Click(test_driver::FindWindowByText("Cancel")); });
    test_driver::Click(CentreOf(button));
    test_driver::ClearIdleActions();
    EXPECT_TRUE(shown);
    EXPECT_EQ(VarToStr(item->GetEditValue()), "Тула"_cp);
    EXPECT_EQ(Changes, 1);
}

// A kind that cannot edit in place shows as a plain caption (with its glyph when it has one) and
// is never clicked; editable kinds keep the button's own paint style.
TEST_F(EditItemControlTest, TheVerticalButtonClicksOnlyForKindsThatEditInPlace)
{
    struct Case
    {
        const char* Kind;
        bool Glyph;
        bool Clicked;
        TdxBarPaintStyle Style;
    } cases[] = {{"TcxTextEditProperties", false, true, psCaption},
                 {"TcxCheckBoxProperties", false, true, psCaption},
                 {"TcxProgressBarProperties", false, false, psCaption},
                 {"TcxProgressBarProperties", true, false, psCaptionGlyph}};
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    TBitmap glyph;
    DrawArt(glyph, Art::Lens, 16);
    images->AddMasked(&glyph, kKey);
    Manager->GetImageOptions()->SetImages(images);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Kind) + (c.Glyph ? " with glyph" : ""));
        TcxBarEditItem* item = NewEditItem(("v" + std::to_string(++n)).c_str(), c.Kind);
        item->SetCaption("Поле"_cp);
        if (c.Glyph)
            item->SetImageIndex(0);
        TdxBar* bar = Toolbar({item});
        bar->SetDockingStyle(dsLeft);
        test_driver::PumpUntilIdle();
        auto* button = ControlOf<TcxBarEditItemVerticalButtonControl>(item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->CanClicked(), c.Clicked);
        EXPECT_EQ(button->CanSelect(), c.Clicked);
        EXPECT_EQ(button->GetPaintStyle(), c.Style);
        bar->SetVisible(false);
    }
    Manager->GetImageOptions()->SetImages(nullptr);
}

} // namespace

// The pointer swept along a toolbar of a text, a button and a combo item: after every move the
// window shows what a repaint of the whole bar from nothing shows. The items keep their look while
// the pointer stays in one part of them, and a hot change repaints only the two items over a
// background filled where the clip lets it through: neither may leave a stale look behind (a
// button that stays hot, a frame of the item left) or a background that differs from the whole.
TEST_F(EditItemControlTest, APointerSweepLeavesTheBarAsAWholeRepaintDrawsIt)
{
    const SweptBar bar = ThreeEditorsBar();
    for (TdxBarManagerStyle style : {bmsStandard, bmsOffice11}) {
        SCOPED_TRACE(int(style));
        Manager->SetStyle(style);
        test_driver::PumpUntilIdle();
        const TRect r = Control(bar.Button)->GetItemRect();
        bool buttonWasHot = false;
        for (int x = 1; x < bar.Client.Right; x += 5) {
            SCOPED_TRACE(x);
            test_driver::MoveMouse(test_driver::ScreenPointOf(bar.Wnd, {x, (r.Top + r.Bottom) / 2}));
            test_driver::PumpUntilIdle();
            buttonWasHot = buttonWasHot || Control(bar.Button)->GetViewInfo()->HotButton >= 0;
            const std::vector<COLORREF> swept = Shown(bar);
            InvalidateRect(bar.Wnd, nullptr, FALSE);
            test_driver::PumpUntilIdle();
            ASSERT_EQ(swept, Shown(bar));
        }
        // The sweep crossed the button edit's button, which showed itself hot.
        EXPECT_TRUE(buttonWasHot);
    }
}

// An item keeps the looks it had (idle, hot, over its button) and brings one back when the pointer
// returns to where it was worked out for. Every position of sweeps back and forth must show what
// it shows when each item's look is worked out afresh there (its value changed and set back,
// which no kept look was made for, and the bar repainted whole).
TEST_F(EditItemControlTest, LooksBroughtBackDrawWhatLooksWorkedOutAfreshDraw)
{
    const SweptBar bar = ThreeEditorsBar();
    bar.Combo->SetEditValue("One");
    for (TdxBarManagerStyle style : {bmsStandard, bmsOffice11}) {
        SCOPED_TRACE(int(style));
        Manager->SetStyle(style);
        test_driver::PumpUntilIdle();
        const TRect r = Control(bar.Button)->GetItemRect();
        auto moveTo = [&](int x) {
            test_driver::MoveMouse(test_driver::ScreenPointOf(bar.Wnd, {x, (r.Top + r.Bottom) / 2}));
            test_driver::PumpUntilIdle();
        };
        std::vector<int> xs;
        std::vector<std::vector<COLORREF>> afresh;
        for (int x = 1; x < bar.Client.Right; x += 6) {
            moveTo(x);
            for (TcxBarEditItem* item : {bar.Text, bar.Button, bar.Combo}) {
                const Variant value = item->GetEditValue();
                item->SetEditValue("-");
                item->SetEditValue(value);
            }
            InvalidateRect(bar.Wnd, nullptr, FALSE);
            test_driver::PumpUntilIdle();
            xs.push_back(x);
            afresh.push_back(Shown(bar));
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < 2 * xs.size(); ++k) {
                const std::size_t i = k < xs.size() ? xs.size() - 1 - k : k - xs.size();
                SCOPED_TRACE(xs[i]);
                moveTo(xs[i]);
                ASSERT_EQ(afresh[i], Shown(bar));
            }
        }
    }
}

// An item's paint prepares the editors' shared style from the draw parameters worked out at the
// paint's start; asked outside a paint the item works them out anew. Both prepare the same style,
// for the item at rest and selected (in the Standard look the selection changes a button edit's).
TEST_F(EditItemControlTest, AnItemsPaintPreparesTheStyleItsParametersGiveAtAnyTime)
{
    const SweptBar bar = ThreeEditorsBar();
    Manager->SetStyle(bmsStandard);
    test_driver::PumpUntilIdle();
    TcxBarEditItemControl* control = Control(bar.Button);
    const TRect r = control->GetItemRect();
    struct Prepared
    {
        TColor Color, TextColor;
        TcxLookAndFeelKind Kind;
        bool Native;
        bool operator==(const Prepared&) const = default;
    };
    auto prepared = [](TcxCustomEditStyle* style) {
        return Prepared{style->GetColor(), style->GetTextColor(), style->GetLookAndFeel()->GetKind(),
                        style->GetLookAndFeel()->GetNativeStyle()};
    };
    TcxCustomEditStyle* style = control->GetEditStyle();  // shared: each preparation fills it in again
    std::vector<Prepared> seen;
    for (const int x : {int(bar.Client.Right) - 1, (r.Left + r.Right) / 2}) {
        test_driver::MoveMouse(test_driver::ScreenPointOf(bar.Wnd, {x, (r.Top + r.Bottom) / 2}));
        test_driver::PumpUntilIdle();
        SCOPED_TRACE(control->GetSelected() ? "selected" : "at rest");
        InvalidateRect(bar.Wnd, &r, FALSE);
        test_driver::PumpUntilIdle();
        const Prepared inPaint = prepared(style);
        ASSERT_EQ(control->GetEditStyle(), style);
        EXPECT_TRUE(inPaint == prepared(style));
        seen.push_back(inPaint);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0] == seen[1]) << "the selection shows in the style";
}
