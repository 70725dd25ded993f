#include "controls/ribbon/ribbon_design_helpers.h"

#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "platform/user/test_driver.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

// A ribbon with one group and a quick-access toolbar, and an ordinary toolbar beside it, each
// of two buttons.
class RibbonDesignHelpersTest : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        NewRibbonForm(700, 400);
        Group = ToolbarOfTwo("barGroup");
        AddGroup(AddTab("Карта"_cp), Group);
        Quick = ToolbarOfTwo("barQuick");
        Ribbon->GetQuickAccessToolbar()->SetToolbar(Quick);
        Plain = ToolbarOfTwo("barPlain");
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        GetBarDesignController()->ClosePopup();
        Manager->SetCustomizing(false);
        RibbonTest::TearDown();
    }
    TdxBar* ToolbarOfTwo(const char* name)
    {
        TdxBar* bar = NewBar(name);
        for (const AnsiString& caption : {"Найти"_cp, "Печать"_cp}) {
            auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
            button->SetCaption(caption);
            bar->GetItemLinks()->AddItem(button);
        }
        return bar;
    }
    // The captions of the link context menu a right click on the bar's second link opens while
    // customizing, sub-menu entries left out.
    std::set<AnsiString> CustomizingMenuOf(TdxBar* bar)
    {
        TdxBarItemLink* link = bar->GetItemLinks()->GetLink(1);
        const TRect r = link->GetItemRect();
        test_driver::Click(bar->GetBarControl()->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}),
                           MouseButton::Right);
        std::set<AnsiString> captions;
        TdxBarDesignController* controller = GetBarDesignController();
        EXPECT_EQ(controller->PopupLink(), link);
        if (controller->Popup() != nullptr)
            for (int i = 0; i < controller->Popup()->GetItemLinks()->Count(); ++i)
                captions.insert(controller->Popup()->GetItemLinks()->GetLink(i)->GetItem()->GetCaption());
        controller->ClosePopup();
        return captions;
    }

    TdxBar* Group = nullptr;
    TdxBar* Quick = nullptr;
    TdxBar* Plain = nullptr;
};

TEST_F(RibbonDesignHelpersTest, EachRibbonWindowKindForbidsItsOwnActions)
{
    struct Case
    {
        TClass window;
        TClass helper;
        TdxBarCustomizingActions forbidden;
    };
    const Case cases[] = {
        {ClassOf<TdxRibbonGroupBarControl>(), ClassOf<TdxRibbonGroupBarControlDesignHelper>(), 0x0820},
        {ClassOf<TdxRibbonQuickAccessBarControl>(), ClassOf<TdxRibbonQuickAccessBarControlDesignHelper>(), 0x0BC0},
        // The overflow popup shows the quick-access links and keeps their window's set.
        {ClassOf<TdxRibbonQuickAccessPopupBarControl>(), ClassOf<TdxRibbonQuickAccessBarControlDesignHelper>(),
         0x0BC0},
        // A status bar's toolbar window derives from the quick-access one but has its own helper.
        {ClassOf<TdxRibbonStatusBarBarControl>(), ClassOf<TdxRibbonStatusBarBarControlDesignHelper>(), 0x0860},
        {ClassOf<TdxBarApplicationMenuControl>(), ClassOf<TdxBarApplicationMenuControlDesignHelper>(), 0x09E0},
        {ClassOf<TdxBarControl>(), ClassOf<TdxBarControlDesignHelper>(), 0x09C0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ClassNameOf(c.window));
        TCustomdxBarControlDesignHelper* helper = GetBarDesignController()->GetDesignHelper(c.window);
        EXPECT_EQ(helper->ClassType(), c.helper);
        EXPECT_EQ(helper->GetForbiddenActions(), c.forbidden);
    }
}

// While customizing at run time, a group's link refuses the paint styles a toolbar's link offers
// and alone offers the position, view-level and button-group sub-menus; a quick-access link
// refuses "Begin a group", which draws no separator there.
TEST_F(RibbonDesignHelpersTest, TheCustomizingMenuOffersWhatItsWindowKindAllows)
{
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    const std::set<AnsiString> group = CustomizingMenuOf(Group);
    const std::set<AnsiString> quick = CustomizingMenuOf(Quick);
    const std::set<AnsiString> plain = CustomizingMenuOf(Plain);
    struct Case
    {
        const char* caption;
        bool onGroup, onQuick, onPlain;
    };
    const Case cases[] = {
        {"&Сбросить", true, true, true},
        {"&Обычный вид", false, true, true},
        {"Начать &группу", true, false, true},
        {"&Недавно использованная", false, false, false},
        {"&Положение", true, false, false},
        {"&Уровни показа", true, false, false},
        {"Гр&уппа кнопок", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const AnsiString caption = Utf8ToCp1251(c.caption);
        EXPECT_EQ(group.contains(caption), c.onGroup);
        EXPECT_EQ(quick.contains(caption), c.onQuick);
        EXPECT_EQ(plain.contains(caption), c.onPlain);
    }
}

// A group link's customizing menu with its view-level sub-menu open: the levels of the link are
// checked, and the sub-menu stays open while they are switched.
TEST_F(RibbonDesignHelpersTest, ScreenshotOfAGroupLinkMenuWithItsViewLevels)
{
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    TdxBarItemLink* link = Group->GetItemLinks()->GetLink(1);
    link->SetViewLevels({ivlLargeIconWithText, ivlSmallIcon});
    const TRect r = link->GetItemRect();
    test_driver::Click(Group->GetBarControl()->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}),
                       MouseButton::Right);
    TdxBarCustomizingPopup* popup = GetBarDesignController()->Popup();
    ASSERT_NE(popup, nullptr);
    TdxBarItemLink* levels = nullptr;
    for (int i = 0; i < popup->GetItemLinks()->Count(); ++i)
        if (popup->GetItemLinks()->GetLink(i)->GetItem()->GetCaption() == "&Уровни показа"_cp)
            levels = popup->GetItemLinks()->GetLink(i);
    ASSERT_NE(levels, nullptr);
    const TRect row = levels->GetItemRect();
    test_driver::Click(levels->GetBarControl()->ClientToScreen({(row.Left + row.Right) / 2, (row.Top + row.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    TdxBarItemLinks* entries = levels->GetItem()->GetChildLinks();
    ASSERT_NE(entries->GetLink(0)->GetControl(), nullptr) << "the sub-menu is open";
    std::vector<bool> checked;
    for (int i = 0; i < 4; ++i)
        checked.push_back(static_cast<TdxBarButton*>(entries->GetLink(i)->GetItem())->GetDown());
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(test_driver::Screenshot("ribbon_group_link_menu.png"));
}

}  // namespace
