#include "controls/bars/bar_quick_customization.h"

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class QuickCustomizationTest : public ToolbarTest
{
protected:
    void TearDown() override
    {
        if (HasBarDesignController())
            GetBarDesignController()->CloseQuickControl();
        ToolbarTest::TearDown();
    }
    // Presses the toolbar's more-buttons mark.
    TdxBarQuickControl* OpenPopup(TdxBar* bar)
    {
        TdxBarControl* window = WindowOf(bar);
        TRect mark;
        window->GetSizingRect(mark);
        EXPECT_FALSE(IsRectEmpty(mark));
        test_driver::Click(window->ClientToScreen({(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2}));
        return GetBarDesignController()->QuickControl();
    }
    static std::vector<AnsiString> Captions(TdxBarItemLinks* links)
    {
        std::vector<AnsiString> captions;
        for (Integer i = 0; i < links->Count(); ++i)
            captions.push_back(links->GetLink(i)->GetCaption());
        return captions;
    }
    // Opens the entry's menu and answers its links.
    TdxBarItemLinks* OpenAddRemoveMenu(TdxBarQuickControl* popup)
    {
        TdxBarItemLinks* links = popup->GetItemLinks();
        TdxBarItemLink* entry = links->GetLink(links->Count() - 1);
        auto* control = dynamic_cast<TdxBarSubItemControl*>(entry->GetControl());
        EXPECT_NE(control, nullptr);
        if (control == nullptr)
            return nullptr;
        // Resting on the entry opens its menu.
        test_driver::MoveMouse(popup->ClientToScreen(
            {(entry->GetItemRect().Left + entry->GetItemRect().Right) / 2,
             (entry->GetItemRect().Top + entry->GetItemRect().Bottom) / 2}));
        test_driver::AdvanceClock(1000);
        EXPECT_NE(control->GetMenu(), nullptr);
        return entry->GetItem()->GetChildLinks();
    }
    void ClickEntry(TdxBarItemLink* entry)
    {
        TCustomdxBarControl* menu = entry->GetBarControl();
        ASSERT_NE(menu, nullptr);
        const TRect& r = entry->GetItemRect();
        test_driver::Click(menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    }
};

TEST_F(QuickCustomizationTest, ALinkUncheckedAndCheckedAgainHidesAndShowsIt)
{
    TdxBar* bar = NewToolbar("Tools", {"One", "Two", "Three"});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetParentBar(), WindowOf(bar));
    // Every link fits: the popup holds the entry alone.
    EXPECT_EQ(Captions(popup->GetItemLinks()), (std::vector<AnsiString>{"Добавить или удалить кнопки"_cp}));

    TdxBarItemLinks* menu = OpenAddRemoveMenu(popup);
    ASSERT_NE(menu, nullptr);
    // A bar the user made has no reset entry.
    EXPECT_EQ(Captions(menu), (std::vector<AnsiString>{"One", "Two", "Three", "Настроить..."_cp}));
    TdxBarItemLink* two = menu->GetLink(1);
    auto* control = dynamic_cast<TdxBarQuickCustItemControl*>(two->GetControl());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTargetLink(), bar->GetItemLinks()->GetLink(1));

    ClickEntry(two);
    EXPECT_FALSE(bar->GetItemLinks()->GetLink(1)->GetVisible());
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 2);
    EXPECT_EQ(bar->GetItemLinks()->GetLink(1)->GetControl(), nullptr) << "the toolbar shows it no more";
    ASSERT_EQ(menu->Count(), 4) << "the entry stays";
    control->CalcDrawParams(true);
    EXPECT_FALSE(static_cast<TdxBarButtonLikeControlDrawParams*>(control->GetDrawParams())->Down);

    ClickEntry(two);
    EXPECT_TRUE(bar->GetItemLinks()->GetLink(1)->GetVisible());
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 3);
    control->CalcDrawParams(true);
    EXPECT_TRUE(static_cast<TdxBarButtonLikeControlDrawParams*>(control->GetDrawParams())->Down);
}

TEST_F(QuickCustomizationTest, ARightClickInsideDoesNothingAndTheCloseTimerWaitsForAnOutsideSelection)
{
    TdxBar* bar = NewToolbar("Tools", {"One"});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    TdxBarItemLink* entry = popup->GetItemLinks()->GetLink(0);
    const TPoint inside = popup->ClientToScreen({entry->GetItemRect().Left + 4, entry->GetItemRect().Top + 4});
    test_driver::Click(inside, MouseButton::Right);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup);
    EXPECT_FALSE(GetBarDesignController()->IsPopupShown()) << "no context menu";

    // The timer closes the popup only when the selection went elsewhere.
    popup->StartCloseTimer();
    test_driver::AdvanceClock(250);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup);
    EXPECT_FALSE(popup->IsCloseTimerRunning());
    Manager->SelectedItemControl = bar->GetItemLinks()->GetLink(0)->GetControl();
    popup->StartCloseTimer();
    test_driver::AdvanceClock(150);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), popup) << "not before 200 ms";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr);
    EXPECT_EQ(WindowOf(bar)->GetMarkState(), 0) << "the mark is released";
}

TEST_F(QuickCustomizationTest, LinksThatDoNotFitAreListedFirst)
{
    Form->SetBounds(100, 50, 240, 320);
    test_driver::PumpUntilIdle();
    TdxBar* bar = NewToolbar("Tools", {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten",
                                       "Eleven", "Twelve", "Thirteen", "Fourteen"});
    TdxBarItemLinks* links = bar->GetItemLinks();
    std::vector<AnsiString> hidden;
    for (Integer i = 0; i < links->Count(); ++i)
        if (links->GetLink(i)->GetControl() != nullptr && IsRectEmpty(links->GetLink(i)->GetItemRect()))
            hidden.push_back(links->GetLink(i)->GetCaption());
    ASSERT_FALSE(hidden.empty()) << "the form is too wide for the test";
    const int cut = int(hidden.size());
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    std::vector<AnsiString> expected = hidden;
    expected.push_back("Добавить или удалить кнопки"_cp);
    EXPECT_EQ(Captions(popup->GetItemLinks()), expected);
    // Without quick customizing the hidden links stay and the entry goes.
    GetBarDesignController()->CloseQuickControl();
    bar->FAllowQuickCustomizing = false;
    TdxBarCustomizingPopup check(nullptr);
    check.SetBarManager(Manager);
    FillQuickCustomizingPopup(WindowOf(bar), check.GetItemLinks());
    EXPECT_EQ(check.GetItemLinks()->Count(), cut);
}

TEST_F(QuickCustomizationTest, AClickOnTheMarkOpensThePopupInEveryLook)
{
    struct Case {
        TdxBarManagerStyle style;
        TdxBarDockingStyle dock;
    };
    // (the Standard look has no quick customizing)
    for (const Case c : {Case{bmsEnhanced, dsTop}, Case{bmsFlat, dsTop},
                         Case{bmsFlat, dsLeft}, Case{bmsOffice11, dsTop}, Case{bmsOffice11, dsLeft},
                         Case{bmsOffice11, dsBottom}, Case{bmsXP, dsTop}}) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << ", site " << int(c.dock));
        Manager->SetStyle(c.style);
        TdxBar* bar = NewToolbar("Tools", {"One", "Two"}, c.dock);
        test_driver::PumpUntilIdle();
        TdxBarControl* window = WindowOf(bar);
        TRect mark;
        window->GetSizingRect(mark);
        const TRect client = window->GetClientRect();
        // The mark is the far end of the bar, inside its window.
        if (c.dock == dsLeft)
            EXPECT_EQ(mark.Bottom >= client.Bottom && mark.Top < client.Bottom, true);
        else
            EXPECT_EQ(mark.Right >= client.Right && mark.Left < client.Right, true);
        TdxBarQuickControl* popup = OpenPopup(bar);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetParentBar(), window);
        EXPECT_EQ(window->GetMarkState(), 2);
        GetBarDesignController()->CloseQuickControl();
        EXPECT_NE(window->GetMarkState(), 2) << "released (hot while the pointer rests on it)";
        test_driver::AdvanceClock(1000);
        EXPECT_NE(OpenPopup(bar), nullptr) << "the next press opens it again";
        GetBarDesignController()->CloseQuickControl();
        delete bar;
    }
}

}  // namespace

namespace {

// The quick customization popup with its add-or-remove menu open, in the Office 2003 look.
TEST_F(QuickCustomizationTest, ScreenshotOfThePopup)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    TdxBarItemLinks* menu = OpenAddRemoveMenu(popup);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Count(), 4);
    ClickEntry(menu->GetLink(2));
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 2);
    EXPECT_TRUE(test_driver::Screenshot("bars_quick_customization.png"));
}

}  // namespace

namespace {

// While the add-or-remove menu is open its row is drawn selected from edge to edge: the glyph
// column takes the row's fill instead of staying white.
TEST_F(QuickCustomizationTest, TheOpenAddRemoveRowFillsItsGlyphColumnLikeTheRestOfTheRow)
{
    for (const TdxBarManagerStyle style : {bmsOffice11, bmsFlat}) {
        SCOPED_TRACE(int(style));
        Manager->SetStyle(style);
        TdxBar* bar = NewToolbar(style == bmsFlat ? "Flat" : "Office", {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
        TdxBarQuickControl* popup = OpenPopup(bar);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(OpenAddRemoveMenu(popup), nullptr);
        test_driver::PumpUntilIdle();
        TdxBarItemLinks* links = popup->GetItemLinks();
        const TRect row = links->GetLink(links->Count() - 1)->GetItemRect();
        const int y = (row.Top + row.Bottom) / 2;
        const COLORREF glyphColumn = test_driver::ReadPixel(popup->ClientToScreen({row.Left + 6, y}));
        const COLORREF text = test_driver::ReadPixel(popup->ClientToScreen({row.Left + popup->GetTextHeight() + 7, y}));
        EXPECT_EQ(glyphColumn, text);
        EXPECT_NE(glyphColumn, COLORREF(ColorToRGB(clWhite)));
        GetBarDesignController()->CloseQuickControl();
        bar->SetVisible(false);
    }
}

}  // namespace

namespace {

// The popup hangs from the mark: when the toolbar shrinks under it, the popup's parent rectangle
// (where its frame opens and its shadow stops) follows the mark to its new place.
TEST_F(QuickCustomizationTest, ThePopupFollowsTheMarkWhenTheToolbarShrinks)
{
    Manager->SetStyle(bmsOffice11);
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить все поля"_cp});
    TdxBarControl* window = WindowOf(bar);
    TdxBarQuickControl* popup = OpenPopup(bar);
    ASSERT_NE(popup, nullptr);
    const int oldWidth = window->GetWidth();
    bar->GetItemLinks()->GetLink(1)->GetItem()->SetCaption("Все"_cp);
    test_driver::PumpUntilIdle();
    ASSERT_LT(window->GetWidth(), oldWidth) << "the toolbar shrank";
    ASSERT_EQ(GetBarDesignController()->QuickControl(), popup) << "the popup stays open";
    TRect mark;
    window->GetSizingRect(mark);
    const TPoint origin = window->ClientToScreen({0, 0});
    OffsetRect(mark, origin.X, origin.Y);
    EXPECT_EQ(popup->GetParentItemRect(), mark);
    RECT hung;
    ::GetWindowRect(popup->Handle(), &hung);
    EXPECT_EQ(hung.Left, mark.Left) << "the popup hangs below the mark";
    EXPECT_EQ(hung.Top, mark.Bottom);
    EXPECT_TRUE(test_driver::Screenshot("bars_quick_customization_shrunk.png"));
}

}  // namespace
