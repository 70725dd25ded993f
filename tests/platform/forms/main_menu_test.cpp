#include "forms_app_test_support.h"

#include "platform/forms/menus.h"
#include "platform/user/menus.h"

#include <gtest/gtest.h>

namespace
{

class MainMenuTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        InitializeMenus();
    }

    static void SetControlKey(bool down)
    {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }
};

TEST_F(MainMenuTest, TheFormsMenuRunsShortCutsAndShowsOnItsBar)
{
    auto* form = new TForm(nullptr);
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("&File");
    menu->GetItems()->Add(file);
    auto* create = new TMenuItem(form);
    create->SetCaption("&New");
    create->SetShortCut(TextToShortCut("Ctrl+N"));
    int created = 0;
    create->OnClick = [&](TObject*) { ++created; };
    file->Add(create);

    TWMKey key;
    key.Msg = WM_KEYDOWN;
    key.CharCode = 'N';
    SetControlKey(true);
    EXPECT_FALSE(IsFormMenuShortCut(form, key)) << "no menu on the form yet";
    form->SetMenu(menu);
    EXPECT_TRUE(IsFormMenuShortCut(form, key));
    EXPECT_EQ(created, 1);
    SetControlKey(false);
    EXPECT_FALSE(IsFormMenuShortCut(form, key));
    EXPECT_EQ(created, 1);

    // On the window's bar, the menu follows the tree.
    menu->AttachTo(form->Handle());
    HMENU bar = GetMenu(form->Handle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuStringValue(bar, 0, MF_BYPOSITION), "&File");
    file->SetCaption("&Document");
    bar = GetMenu(form->Handle());
    EXPECT_EQ(GetMenuStringValue(bar, 0, MF_BYPOSITION), "&Document");
    EXPECT_EQ(GetMenuStringValue(GetSubMenu(bar, 0), 0, MF_BYPOSITION), "&New\tCtrl+N");

    // Freeing the menu clears the form's link and the window's bar.
    delete menu;
    EXPECT_EQ(form->GetMenu(), nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    delete form;
}

}  // namespace
