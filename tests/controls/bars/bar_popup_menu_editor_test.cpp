#include "controls/editors/editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/drawing_startup.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/shortcuts.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A text editor on the form whose popup menu is a bar popup menu.
class EditorPopupMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        InitializeFoundationDrawing();
        InitializeContainerUnit();
        InitializeEditorsUnit();
        InitializeTextEditUnit();
        Form->SetBounds(100, 50, 400, 300);
        Editor = new TcxTextEdit(Form);
        Editor->SetParent(Form);
        Editor->SetBounds(20, 60, 200, 21);
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        delete Editor;
        FinalizeTextEditUnit();
        FinalizeEditorsUnit();
        FinalizeContainerUnit();
        FinalizeFoundationDrawing();
        MenuTest::TearDown();
    }
    TdxBarButton* AddCommand(const char* name, TShortCut shortCut)
    {
        auto* button = NewItem<TdxBarButton>(name, name);
        button->SetShortCut(shortCut);
        button->OnClick = TNotifyEvent([this](TObject* sender) { Clicked.push_back(static_cast<TComponent*>(sender)->Name()); });
        Popup->GetItemLinks()->AddItem(button);
        return button;
    }

    TcxTextEdit* Editor = nullptr;
    std::vector<std::string> Clicked;
};
} // namespace

// A right click on the editor opens the bar menu with its corner at the click; the caller waits
// until the menu closes (here by Esc), and the editor does not open a menu of its own.
TEST_F(EditorPopupMenuTest, ARightClickOpensTheBarMenuAtTheClick)
{
    NewPopup(3);
    Editor->SetPopupMenu(Popup);
    ASSERT_EQ(Editor->GetPopupMenu(), Popup) << "a bar popup menu is taken as a popup menu";
    const TPoint inside = test_driver::ScreenPointOf(Editor->Handle(), {30, 10});
    TPoint openedAt{-1, -1};
    int shownLinks = 0;
    bool shot = false;
    test_driver::QueueIdleAction([&] {
        TdxBarSubMenuControl* menu = Popup->GetBarControl();
        if (menu == nullptr)
            return;
        openedAt = {menu->GetLeft(), menu->GetTop()};
        shownLinks = menu->GetItemLinks()->GetShownLinkCount();
        shot = test_driver::Screenshot(BuildFolderPath("bars_editor_popup_menu.png"));
        SendMessage(menu->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    test_driver::Click(inside, MouseButton::Right);
    test_driver::ClearIdleActions();
    EXPECT_EQ(openedAt, inside);
    EXPECT_EQ(shownLinks, 3);
    EXPECT_TRUE(shot);
    EXPECT_EQ(Popup->GetBarControl(), nullptr) << "closed again when the click returned";
    EXPECT_FALSE(Popup->GetIsPoppedUp());

    delete Popup;
    Popup = nullptr;
    EXPECT_EQ(Editor->GetPopupMenu(), nullptr) << "a freed menu is forgotten";
}

// The menu's shortcuts work while the editor has the focus: the item runs and the key does not
// reach the text. Alt combinations come as system keys; other keys still type.
TEST_F(EditorPopupMenuTest, TheMenusShortcutsRunItsItemsFromTheFocusedEditor)
{
    NewPopup(0);
    AddCommand("CopyAddress", TShortCut(scCtrl | 'K'));
    AddCommand("ClearAddress", TShortCut(scCtrl | scShift | 'L'));
    AddCommand("Lookup", TShortCut(scAlt | 'J'));
    Editor->SetPopupMenu(Popup);
    Form->Show();
    form_test_driver::Click(Editor);
    ASSERT_TRUE(Editor->InternalFocused());
    struct Case
    {
        WORD Key;
        unsigned Modifiers;
        const char* Runs;  // nullptr: no item runs, the key types
    };
    const Case cases[] = {
        {'K', test_driver::kCtrl, "CopyAddress"},
        {'L', test_driver::kCtrl | test_driver::kShift, "ClearAddress"},
        {'L', test_driver::kCtrl, nullptr},
        {'J', test_driver::kAlt, "Lookup"},
        {'K', test_driver::kNoModifier, nullptr},
    };
    for (const Case& c : cases) {
        Clicked.clear();
        const AnsiString before = Editor->GetText();
        form_test_driver::PressKey(c.Key, c.Modifiers);
        test_driver::PumpUntilIdle();
        if (c.Runs != nullptr) {
            EXPECT_EQ(Clicked, std::vector<std::string>{c.Runs}) << char(c.Key) << " with " << c.Modifiers;
            EXPECT_EQ(Editor->GetText(), before) << "the shortcut does not type";
        } else {
            EXPECT_TRUE(Clicked.empty()) << char(c.Key) << " with " << c.Modifiers;
        }
    }
    EXPECT_EQ(Editor->GetText(), "k") << "the plain key typed";
}
