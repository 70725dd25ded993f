/*
 * Puts a ribbon toolbar window with two buttons over the test form and checks how it answers to
 * the mouse, which options and font it takes from its ribbon, and which commands its context menu
 * offers. The fixture builds the window, and the tests send it clicks or messages and then read
 * the click count or the popup of the shared design controller. Clicks are followed by pumping
 * messages until idle, since their effects are read only afterwards. The last test needs no clicks
 * and compares the customizing actions allowed for two window classes.
 */
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_popup_menu.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

namespace
{

// A ribbon bar window of a plain toolbar, docked on the form's top site, that names its ribbon.
class TTestRibbonBar : public TdxRibbonCustomBarControl
{
public:
    TTestRibbonBar(TComponent* owner, TdxBar* bar, TdxCustomRibbon* ribbon)
        : TdxRibbonCustomBarControl(owner, bar), Ribbon(ribbon)
    {
    }
    TdxCustomRibbon* GetRibbon() override { return Ribbon; }
    // Public so that a test can take the ribbon away while the window lives.
    TdxCustomRibbon* Ribbon;
};

class RibbonBarControlTest : public RibbonViewTest
{
protected:
    void SetUp() override
    {
        RibbonViewTest::SetUp();
        NewRibbon({"Главная"_cp});
        Bar = Manager->GetBars()->AddBar();
        Bar->SetCaption("Поиск"_cp);
        for (const char* caption : {"Найти", "Сбросить"}) {
            auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
            button->SetCaption(AnsiString(caption));
            // Both buttons add to the same counter, so Clicks tells how many clicks ran and not
            // which button took them. The handler captures the fixture.
            button->OnClick = TNotifyEvent([this](TObject*) { ++Clicks; });
            Bar->GetItemLinks()->AddItem(button);
        }
        Window = new TTestRibbonBar(Manager, Bar, Ribbon);
        Window->Redock(dsTop, nullptr);  // a window of its own over the form, in no site
        // The order counts: the window is docked, then its items are built, and only then is it
        // measured for the bounds set below.
        Window->RebuildBar(true);
        TSize size;
        Window->GetDockedSize(dsTop, size);
        // The 40 extra pixels leave a strip without items, whose last pixel the tests use as the
        // empty place to point at.
        Window->SetBounds(0, 0, size.cx + 40, size.cy);  // room right of the buttons
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Deleted before the base fixture is torn down, because the window still refers to its
        // toolbar, ribbon and manager.
        delete Window;
        RibbonViewTest::TearDown();
    }
    TdxBarItemControl* Control(int index) { return Bar->GetItemLinks()->GetLink(index)->GetControl(); }
    // The item's rectangle is in client coordinates while the test driver clicks on the screen: a
    // button from (10, 0) to (50, 22) is hit at (30, 11), moved by the window's client origin.
    TPoint ScreenCentreOf(TdxBarItemControl* control)
    {
        const TRect r = control->GetItemRect();
        return Window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    // The captions of the open context menu, nothing when none is open.
    std::vector<AnsiString> MenuCaptions()
    {
        std::vector<AnsiString> out;
        TdxBarCustomizingPopup* menu = GetBarDesignController()->Popup();
        // The popup can exist without a window of its own, so both are tested before it counts as
        // open.
        if (menu == nullptr || menu->GetBarControl() == nullptr)
            return out;
        for (int i = 0; i < menu->GetItemLinks()->Count(); ++i)
            out.push_back(menu->GetItemLinks()->GetLink(i)->GetItem()->GetCaption());
        return out;
    }
    void CloseMenu()
    {
        // Pumping lets the closing finish before the next right click opens a new menu.
        GetBarDesignController()->ClosePopup();
        test_driver::PumpUntilIdle();
    }

    TdxBar* Bar = nullptr;
    TTestRibbonBar* Window = nullptr;
    int Clicks = 0;
};

TEST_F(RibbonBarControlTest, TakesTheRibbonsOptionsAndGroupFontAndNeverWrapsOrShowsAMark)
{
    EXPECT_EQ(Window->GetBehaviorOptions(), TdxBarBehaviorOptions(0x1CC));
    EXPECT_EQ(Window->GetFont(), Ribbon->GetFonts()->GetGroup());
    EXPECT_FALSE(Window->IsMarkVisible());
    EXPECT_FALSE(Window->CanWrapItems());
    // The window is not rebuilt after this, so the font must be worked out from the ribbon at the
    // time of the call.
    Window->Ribbon = nullptr;
    EXPECT_NE(Window->GetFont(), Ribbon->GetFonts()->GetGroup()) << "without a ribbon the toolbar's font";
}

// Windows starts moving or sizing a window when the hit test answers with a caption or border
// code. Answering HTCLIENT everywhere, even outside the client area, keeps the user from dragging
// the group out of the ribbon.
TEST_F(RibbonBarControlTest, EveryPointAnswersAsClientSoNothingDragsTheWindow)
{
    RECT window;
    ::GetWindowRect(Window->Handle(), &window);
    const TPoint clientOrigin = Window->ClientToScreen({0, 0});
    // Width and height are one past the last client pixel, hence the minus one.
    const TPoint empty = Window->ClientToScreen({Window->GetClientWidth() - 1, Window->GetClientHeight() - 1});
    struct Case
    {
        const char* Where;
        TPoint Screen;
    } cases[] = {
        {"window corner", {window.Left, window.Top}},
        {"left of the client area", {window.Left, clientOrigin.Y + 2}},
        {"first button", ScreenCentreOf(Control(0))},
        {"empty client corner", empty},
    };
    for (const Case& c : cases) {
        // The message takes screen coordinates and is sent directly, so the cursor need not move.
        EXPECT_EQ(SendMessage(Window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(c.Screen.X, c.Screen.Y)), LRESULT(HTCLIENT))
            << c.Where;
        // The window also keeps the last code, which must agree with the answer it gave.
        EXPECT_EQ(Window->GetHitCode(), HTCLIENT) << c.Where;
    }
}

TEST_F(RibbonBarControlTest, ADoubleClickAtRunTimeIsTwoClicks)
{
    // Without CS_DBLCLKS Windows sends the second press as an ordinary button-down instead of a
    // double-click message, which is why both presses reach the button and the count below is 2.
    EXPECT_EQ(GetClassLong(Window->Handle(), GCL_STYLE) & CS_DBLCLKS, 0u);
    test_driver::DoubleClick(ScreenCentreOf(Control(0)));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Clicks, 2);
    EXPECT_EQ(Bar->GetDockingStyle(), dsNone) << "the toolbar itself was never docked by the test";
}

TEST_F(RibbonBarControlTest, ARightClickOnALinkOpensTheRibbonsCommandsInTheCustomizingPopup)
{
    // The quick-access toolbar shows: adding the command is offered.
    TdxBar* qat = Manager->GetBars()->AddBar();
    Ribbon->GetQuickAccessToolbar()->SetToolbar(qat);
    test_driver::PumpUntilIdle();
    test_driver::Click(ScreenCentreOf(Control(0)), MouseButton::Right);
    test_driver::PumpUntilIdle();
    // The whole list is compared, so order counts as well as presence.
    EXPECT_EQ(MenuCaptions(), (std::vector<AnsiString>{"Добавить на Панель быстрого доступа"_cp, "Ещё команды..."_cp,
                                                       "Разместить Панель быстрого доступа под Лентой"_cp,
                                                       "Свернуть Ленту"_cp}));
    EXPECT_EQ(Clicks, 0) << "the right click runs no command of the group";
    ASSERT_NE(GetBarDesignController()->Popup(), nullptr);
    // The controller has to know which link was clicked, as the menu's commands concern that link.
    EXPECT_TRUE(GetBarDesignController()->IsPopupLink(Bar->GetItemLinks()->GetLink(0)));
    ASSERT_NE(GetBarDesignController()->Popup()->GetBarControl(), nullptr);
    EXPECT_EQ(GetBarDesignController()->Popup()->GetBarControl()->GetPainter(), Window->GetPainter())
        << "drawn with the group window's painter";
    CloseMenu();

    // Hidden, it is not.
    Ribbon->GetQuickAccessToolbar()->SetVisible(false);
    test_driver::Click(ScreenCentreOf(Control(1)), MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(MenuCaptions(), (std::vector<AnsiString>{"Ещё команды..."_cp,
                                                       "Разместить Панель быстрого доступа под Лентой"_cp,
                                                       "Свернуть Ленту"_cp}));

    // A chosen command runs on the ribbon and the menu closes.
    TdxBarCustomizingPopup* menu = GetBarDesignController()->Popup();
    ASSERT_NE(menu, nullptr);
    // With the add command gone the menu has three entries, and index 2 is the last, which
    // minimizes the ribbon.
    menu->GetItemLinks()->GetLink(2)->GetItem()->Click();
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(Ribbon->GetShowTabGroups());
    // Minimizing must leave this window alive, as TearDown still deletes it.
    EXPECT_TRUE(IsLiveBarControl(Window));
    CloseMenu();
}

TEST_F(RibbonBarControlTest, ARightClickOnNeitherLinkNorCaptionOpensNothing)
{
    // The click lands on a link, where a menu would open, so only the empty command set can hold
    // it back.
    Ribbon->SetPopupMenuItems({});
    test_driver::Click(ScreenCentreOf(Control(0)), MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetBarDesignController()->Popup(), nullptr) << "a menu without commands never opens";

    // Now a command is available, so it is the place clicked that keeps the menu shut.
    Ribbon->SetPopupMenuItems({rpmiMinimizeRibbon});
    const TPoint empty = Window->ClientToScreen({Window->GetClientWidth() - 1, Window->GetClientHeight() - 1});
    // Makes sure the point really misses the items; otherwise the check below would test the wrong
    // case.
    ASSERT_EQ(Window->ItemControlAtPos(Window->ScreenToClient(empty)), nullptr);
    test_driver::Click(empty, MouseButton::Right);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetBarDesignController()->Popup(), nullptr);
}

} // namespace

namespace
{
// In customizing, a group's links offer view levels, button groups and positions, unlike an
// ordinary toolbar's, but neither paint styles nor the recently-used flag.
TEST_F(RibbonBarControlTest, AGroupWindowOffersItsOwnCustomizingActions)
{
    // Starts from a mask with all bits set and lets the helper of the window class strike out what
    // it forbids, so the result is what remains allowed.
    auto allowed = [](TClass windowClass) {
        TdxBarCustomizingActions actions = 0xFFFF;
        GetBarDesignController()->GetDesignHelper(windowClass)->RemoveForbiddenActions(actions);
        return actions;
    };
    const TdxBarCustomizingActions group = allowed(ClassOf<TdxRibbonGroupBarControl>());
    const TdxBarCustomizingActions toolbar = allowed(ClassOf<TdxBarControl>());
    // The complement is exactly what was struck out, so one action too many or too few fails. The
    // cast brings the promoted int back to the width of the mask.
    EXPECT_EQ(TdxBarCustomizingActions(~group), TdxBarCustomizingActions(kCustomizingActionPaintStyle |
                                                                         kCustomizingActionMostRecentlyUsed));
    for (TdxBarCustomizingActions action :
         {kCustomizingActionViewLevels, kCustomizingActionButtonGroup, kCustomizingActionPosition}) {
        EXPECT_NE(group & action, 0) << action;
        EXPECT_EQ(toolbar & action, 0) << action;
    }
}
}  // namespace
