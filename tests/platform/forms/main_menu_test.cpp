/*
 * Checks how menus and actions work with a form and the application's message loop: shortcuts run
 * items, the native bar follows the item tree, and idle passes update actions. Keys either go
 * straight to IsFormMenuShortCut, with the Ctrl state set by hand, or are pressed through the test
 * driver on a shown form. MenuForm supplies a ready File > New menu that a test must still attach
 * with SetMenu. Tests that set the application's OnIdle clear it before they end, because the
 * application object is not theirs.
 */
#include "forms_app_test_support.h"

#include "platform/forms/action_links.h"
#include "platform/forms/actions.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/menus.h"
#include "platform/forms/std_buttons.h"
#include "platform/user/menu_window.h"
#include "platform/user/menus.h"

#include <gtest/gtest.h>

#include <algorithm>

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

    // The key message carries only the key code, so Ctrl has to come from the thread's keyboard
    // state. The whole table is read and written back with one entry changed; the high bit, 0x80,
    // means the key is down.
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
    // Owning the menu is not enough: the form looks for shortcuts only in the menu given to
    // SetMenu.
    EXPECT_FALSE(IsFormMenuShortCut(form, key)) << "no menu on the form yet";
    form->SetMenu(menu);
    // A true answer means the item has already been run, as the count below confirms.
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
    // The handle is fetched again because changing an item can rebuild the bar.
    bar = GetMenu(form->Handle());
    EXPECT_EQ(GetMenuStringValue(bar, 0, MF_BYPOSITION), "&Document");
    // The tab separates the caption from the shortcut text, which the item adds from its ShortCut
    // value.
    EXPECT_EQ(GetMenuStringValue(GetSubMenu(bar, 0), 0, MF_BYPOSITION), "&New\tCtrl+N");

    // Freeing the menu clears the form's link and the window's bar.
    delete menu;
    EXPECT_EQ(form->GetMenu(), nullptr);
    EXPECT_EQ(GetMenu(form->Handle()), nullptr);
    delete form;
}

// A form with a main menu holding File > New (Ctrl+N).
struct MenuForm
{
    // Form must stay the first member, since the initialisers below pass it as owner, and deleting
    // it in the destructor frees the rest. The click handler captures this, so the struct must not
    // be copied or moved while the form lives.
    TForm* Form = new TForm(nullptr);
    TMainMenu* Menu = new TMainMenu(Form);
    TMenuItem* File = new TMenuItem(Form);
    TMenuItem* Create = new TMenuItem(Form);
    int Created = 0;

    MenuForm()
    {
        File->SetCaption("&File");
        Menu->GetItems()->Add(File);
        Create->SetCaption("&New");
        Create->SetShortCut(TextToShortCut("Ctrl+N"));
        Create->OnClick = [this](TObject*) { ++Created; };
        File->Add(Create);
    }
    ~MenuForm() { delete Form; }
};

TEST_F(MainMenuTest, AShownFormRunsItsMenuShortCutBeforeTheKeyGoesOn)
{
    MenuForm f;
    f.Form->SetMenu(f.Menu);
    std::vector<Word> keysSeen;
    // Records the keys that get as far as the form's own handler. The checks count only N, because
    // the Ctrl key itself may arrive here as well.
    f.Form->OnKeyDown = [&](TObject*, Word& key, TShiftState) { keysSeen.push_back(key); };
    f.Form->Show();
    test_driver::PumpUntilIdle();

    form_test_driver::PressKey('N', test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(f.Created, 1) << "Ctrl+N ran the menu item";
    EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), Word('N')), 0) << "the shortcut key went no further";

    form_test_driver::PressKey('N');
    test_driver::PumpUntilIdle();
    EXPECT_EQ(f.Created, 1) << "N alone is no shortcut";
    EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), Word('N')), 1);

    // Created stays at 1 from the first press, so any run of the disabled item would show as 2.
    f.Create->SetEnabled(false);
    form_test_driver::PressKey('N', test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(f.Created, 1) << "a disabled item's shortcut does nothing";
}

TEST_F(MainMenuTest, AMenuOpenedByTheDriversKeysReadsTheKeysQueuedForIt)
{
    MenuForm f;
    f.Form->SetMenu(f.Menu);
    // A default button would take Enter first if the driver's pre-translation reached the
    // menu's own loop.
    auto* ok = new TButton(f.Form);
    ok->SetParent(f.Form);
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    f.Form->Show();
    test_driver::PumpUntilIdle();

    bool menuOpen = false;
    // Queued before the key press because Alt+F enters the menu's own loop, and PressKey returns
    // only when that ends. The open state has to be noted from inside the loop; afterwards the
    // menu is closed.
    test_driver::QueueIdleAction([&] {
        menuOpen = menus_internal::MenuLoopActive();
        PostNativeKey(VK_RETURN, true, '\r');
        PostNativeKey(VK_RETURN, false);
    });
    // A menu still open is closed, so that a failure ends the test's wait.
    test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
    form_test_driver::PressKey('F', test_driver::kAlt);
    // If Enter closed the menu first, the Escape action may still be queued; it is dropped so that
    // it cannot reach the form.
    test_driver::ClearIdleActions();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(menuOpen) << "Alt+F dropped the File menu down";
    EXPECT_EQ(f.Created, 1) << "Enter ran the menu's selected item";
    EXPECT_EQ(okClicks, 0);
}

TEST_F(MainMenuTest, TheFormsWindowShowsItsMainMenuOnTheBar)
{
    {
        // Menu set before the window exists: the new window gets the bar.
        MenuForm f;
        f.Form->SetMenu(f.Menu);
        HMENU bar = GetMenu(f.Form->Handle());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetMenuStringValue(bar, 0, MF_BYPOSITION), "&File");
        // A recreated window keeps it.
        f.Form->SetBorderStyle(bsSingle);
        // The change of border style makes a new window, so the old handle is of no use and
        // Handle() is called again.
        bar = GetMenu(f.Form->Handle());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetMenuStringValue(bar, 0, MF_BYPOSITION), "&File");
        // Taking the menu away empties the bar.
        f.Form->SetMenu(nullptr);
        EXPECT_EQ(GetMenu(f.Form->Handle()), nullptr);
    }
    {
        // Menu set on a form whose window already exists.
        MenuForm f;
        // Calling Handle() creates the window, which makes the later SetMenu act on a window that
        // already exists.
        HWND wnd = f.Form->Handle();
        EXPECT_EQ(GetMenu(wnd), nullptr);
        f.Form->SetMenu(f.Menu);
        HMENU bar = GetMenu(wnd);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(GetMenuStringValue(GetSubMenu(bar, 0), 0, MF_BYPOSITION), "&New\tCtrl+N");
    }
}

TEST_F(MainMenuTest, TheApplicationUpdatesActionsWhenItsQueueRunsDry)
{
    auto* form = new TForm(nullptr);
    auto* list = new TActionList(form);
    auto* action = new TAction(form);
    action->SetActionList(list);
    bool canRun = false;
    int updates = 0;
    // The handler copies canRun into the action, so the enabled state shows whether an update
    // really ran.
    action->OnUpdate = [&](TObject*) {
        ++updates;
        action->SetEnabled(canRun);
    };
    // Keeping the idle handler busy stops the loop from waiting for a message that never comes.
    Application()->OnIdle = [](TObject*, bool& done) { done = false; };
    test_driver::PumpUntilIdle();

    // The queue has just been emptied, so this call finds no message and makes one idle pass
    // instead.
    Application()->HandleMessage();
    EXPECT_EQ(updates, 1) << "one idle pass, one update";
    EXPECT_FALSE(action->GetEnabled());
    canRun = true;
    Application()->HandleMessage();
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(action->GetEnabled());

    // A message waiting is handled instead: no idle pass.
    PostMessage(form->Handle(), WM_NULL, 0, 0);
    Application()->HandleMessage();
    EXPECT_EQ(updates, 2);
    Application()->OnIdle = nullptr;
    delete form;
}

TEST_F(MainMenuTest, IdlePassesReachTheActionsOfVisibleActionClientsOnShownForms)
{
    auto* form = new TForm(nullptr);
    // The outer panel gets no action, so the idle update must go down through a container that is
    // no client itself to reach the nested one.
    auto* outer = new TPanel(form);
    outer->SetParent(form);
    auto* nested = new TPanel(form);
    nested->SetParent(outer);
    auto* hidden = new TPanel(form);
    hidden->SetParent(form);
    // Actions outside any list: only the clients' idle update reaches them.
    int nestedUpdates = 0, hiddenUpdates = 0;
    auto* nestedAction = new TAction(form);
    nestedAction->OnUpdate = [&](TObject*) { ++nestedUpdates; };
    auto* hiddenAction = new TAction(form);
    hiddenAction->SetVisible(false);  // the link hides its client
    hiddenAction->OnUpdate = [&](TObject*) { ++hiddenUpdates; };
    // Linking an action marks the control with csActionClient and passes on the action's
    // visibility, which is why the second panel is hidden below.
    SetControlAction(nested, nestedAction);
    SetControlAction(hidden, hiddenAction);
    EXPECT_TRUE(nested->GetControlStyle().Contains(csActionClient));
    EXPECT_FALSE(hidden->GetVisible());

    Application()->OnIdle = [](TObject*, bool& done) { done = false; };
    test_driver::PumpUntilIdle();
    // Both counters restart after the pump, so only the idle pass made by the next HandleMessage
    // is counted.
    nestedUpdates = hiddenUpdates = 0;
    Application()->HandleMessage();
    EXPECT_EQ(nestedUpdates, 0) << "a form not shown updates nothing";

    form->Show();
    test_driver::PumpUntilIdle();
    nestedUpdates = 0;
    Application()->HandleMessage();
    EXPECT_EQ(nestedUpdates, 1) << "a client inside a nested container, once per idle pass";
    EXPECT_EQ(hiddenUpdates, 0) << "an invisible client is skipped";

    // Unlinking takes the style away, and the count must stay at 1 through one more idle pass.
    SetControlAction(nested, nullptr);
    EXPECT_FALSE(nested->GetControlStyle().Contains(csActionClient));
    Application()->HandleMessage();
    EXPECT_EQ(nestedUpdates, 1);
    Application()->OnIdle = nullptr;
    delete form;
}

}  // namespace
