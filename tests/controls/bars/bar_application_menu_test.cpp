#include "controls/bars/bar_application_menu.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_application_menu_accessibility.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_painter_skinned.h"
#include "platform/rtl/numbers.h"
#include "platform/user/test_driver.h"
#include "tests/controls/bars/bar_menu_test_support.h"
#include "tests/controls/bars/recording_skin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// An application menu with two large items and two strings in its extra pane, drawn through the
// skinned painter.
class ApplicationMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Menu = new TdxBarApplicationMenu(Form);
        Menu->Painter = &Painter;
        Open = NewItem<TdxBarButton>("OpenItem", "&Open");
        Print = NewItem<TdxBarButton>("PrintItem", "&Print");
        Open->OnClick = TNotifyEvent([this](TObject*) { Clicks.push_back("Open"); });
        Print->OnClick = TNotifyEvent([this](TObject*) { Clicks.push_back("Print"); });
        Menu->GetItemLinks()->AddItem(Open);
        Menu->GetItemLinks()->AddItem(Print);
        Menu->GetExtraPaneItems()->Add()->SetText("C:\\docs\\report.txt");
        Menu->GetExtraPaneItems()->Add()->SetText("letter.doc");
        Menu->OnExtraPaneItemClick = TDelegate<void(TObject*, int)>([this](TObject* sender, int index) {
            EXPECT_EQ(sender, Menu);
            PaneClicks.push_back(index);
        });
    }
    void TearDown() override
    {
        delete Menu;
        Menu = nullptr;
        MenuTest::TearDown();
    }
    TdxBarApplicationMenuControl* Show()
    {
        Menu->WaitForCloseUp = false;
        Menu->Popup(60, 60);
        Menu->WaitForCloseUp = true;
        test_driver::PumpUntilIdle();
        return dynamic_cast<TdxBarApplicationMenuControl*>(Menu->GetBarControl());
    }
    // A sub-item "Save as" in the left column with one entry of its own.
    TdxBarSubItem* AddSaveAs()
    {
        auto* sub = NewItem<TdxBarSubItem>("SaveAs", "Save &as");
        sub->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Plain", "Plain"));
        Menu->GetItemLinks()->AddItem(sub);
        return sub;
    }
    // The caption of the selected control of the window that has the keyboard, "" when none.
    static std::string Selected()
    {
        TCustomdxBarControl* active = GetActiveBarControl();
        TdxBarItemControl* control = active != nullptr ? active->GetSelectedControl() : nullptr;
        return control != nullptr ? std::string(control->GetLink()->GetCaption().c_str()) : "";
    }
    // The widest of the menu's own item controls: the column width.
    static int ColumnWidth(TdxBarApplicationMenuControl* window)
    {
        int width = 0;
        TdxBarItemLinks* links = window->GetItemLinks();
        for (int i = 0; i < links->GetShownLinkCount(); ++i)
            width = std::max(width, links->GetShownLink(i)->GetControl()->CalcHeight());
        return width;
    }
    TRecordingSkin Skin;
    TdxBarSkinnedPainter Painter{&Skin};
    TdxBarApplicationMenu* Menu = nullptr;
    TdxBarButton* Open = nullptr;
    TdxBarButton* Print = nullptr;
    std::vector<std::string> Clicks;
    std::vector<int> PaneClicks;
};

TEST_F(ApplicationMenuTest, StoredValuesAndDefaults)
{
    EXPECT_EQ(Menu->GetExtraPaneHeader(), "Последние документы"_cp);
    EXPECT_FALSE(Menu->IsExtraPaneHeaderStored());
    Menu->SetExtraPaneHeader("Files");
    EXPECT_TRUE(Menu->IsExtraPaneHeaderStored());
    Menu->SetExtraPaneHeader("Последние документы"_cp);
    EXPECT_FALSE(Menu->IsExtraPaneHeaderStored());
    EXPECT_FALSE(Menu->IsExtraPaneWidthRatioStored());
    Menu->SetExtraPaneWidthRatio(2.4);
    EXPECT_TRUE(Menu->IsExtraPaneWidthRatioStored());
    Menu->SetExtraPaneWidthRatio(2.5);
    EXPECT_FALSE(Menu->IsExtraPaneWidthRatioStored());
    EXPECT_TRUE(Menu->GetItemLinks()->GetOptionValue(ioSize));
    EXPECT_FALSE(Menu->GetItemLinks()->GetOptionValue(ioShowDescriptions));
    EXPECT_FALSE(Menu->GetItemLinks()->GetOptionValue(ioShowShortCuts));
}

TEST_F(ApplicationMenuTest, ExtraPaneStringsFillTheListItem)
{
    TdxBarExtraPaneListItem* item = Menu->PrepareExtraPaneItem();
    ASSERT_EQ(item->GetItems()->Count(), 2);
    EXPECT_EQ(item->GetItems()->Strings(0), "C:\\docs\\report.txt");
    EXPECT_EQ(item->GetItems()->Strings(1), "letter.doc");
    Menu->GetExtraPaneItems()->GetItem(0)->SetText("new.txt");
    Menu->PrepareExtraPaneItem();
    ASSERT_EQ(item->GetItems()->Count(), 2);
    EXPECT_EQ(item->GetItems()->Strings(0), "new.txt");
}

// With the ratio the pane is round(2.5 x W) wide beside a column of width W; with a size it is
// that many minimum item heights of text (22 under the skinned painter).
TEST_F(ApplicationMenuTest, WidthsOfTheTwoColumns)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->HasExtraPane());
    const int w = ColumnWidth(window);
    ASSERT_GT(w, 0);
    EXPECT_EQ(window->GetItemsArea().Width(), w);
    EXPECT_EQ(window->GetExtraPaneWidth(), int(std::nearbyint(2.5 * w)));
    EXPECT_EQ(window->GetExtraPaneRect().Width(), int(std::nearbyint(2.5 * w)));
    EXPECT_EQ(window->GetExtraPaneRect().Left, window->GetItemsArea().Right);
    // The dock site of the pane lies on it, its bar window fills it.
    TdxExtraMenuDockControl* dock = window->GetExtraPaneDock();
    EXPECT_EQ((TRect{dock->GetLeft(), dock->GetTop(), dock->GetLeft() + dock->GetWidth(), dock->GetTop() + dock->GetHeight()}),
              window->GetExtraPaneRect());
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetWidth(), dock->GetWidth());
    EXPECT_EQ(pane->GetHeight(), dock->GetHeight());
    EXPECT_TRUE(window->GetExtraPaneBar()->FHidden);
    // The header line and the two strings, one below the other from the top.
    TdxBarItemLinks* paneLinks = pane->GetItemLinks();
    ASSERT_EQ(paneLinks->GetShownLinkCount(), 3);
    EXPECT_EQ(paneLinks->GetShownLink(0)->GetCaption(), "Последние документы"_cp);
    EXPECT_EQ(paneLinks->GetShownLink(1)->GetCaption(), "&1 report");
    EXPECT_EQ(paneLinks->GetShownLink(2)->GetCaption(), "&2 letter");
    for (int i = 1; i < 3; ++i) {
        const TRect above = paneLinks->GetShownLink(i - 1)->GetItemRect(), r = paneLinks->GetShownLink(i)->GetItemRect();
        EXPECT_GE(r.Top, above.Bottom) << "link " << i;
        EXPECT_GT(r.Height(), 0) << "link " << i;
        EXPECT_LE(r.Bottom, pane->GetHeight()) << "link " << i;
    }
    window->Close();
    test_driver::PumpUntilIdle();

    Menu->SetExtraPaneSize(1);
    window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetExtraPaneRect().Width(), MulDiv(1, window->FTextHeight, 22));
    EXPECT_EQ(window->GetItemsArea().Width(), ColumnWidth(window));
}

TEST_F(ApplicationMenuTest, MarginsAndBehaviour)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TRect margins, plain;
    window->GetContentMargins(margins);
    Painter.GetSubMenuBorderRect(window, plain);
    const double s = window->FScale;
    EXPECT_EQ(margins.Left, plain.Left + int(std::lround(4 * s)));
    EXPECT_EQ(margins.Top, plain.Top + int(std::lround(16 * s)));
    EXPECT_EQ(margins.Right, plain.Right + int(std::lround(4 * s)));
    EXPECT_EQ(margins.Bottom, plain.Bottom + int(std::lround(27 * s)));
    EXPECT_EQ(window->GetBehaviorOptions(), 158);
    // Painting draws the outline and the frame's bands through the skin.
    Skin.Records.clear();
    RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Skin.Drew(skin_part::kAppMenuOutline));
    // The bands reach from the frame two pixels round both columns to the inner rectangle.
    TRect columns;
    UnionRect(columns, window->GetItemsArea(), window->GetExtraPaneRect());
    TRect inner;
    window->GetInnerRect(inner);
    int bands = 0;
    for (const TRecordingSkin::Record& r : Skin.PartsDrawn()) {
        if (r.Id == skin_part::kAppMenuTop) {
            EXPECT_EQ(r.Rect, (TRect{inner.Left, inner.Top, inner.Right, columns.Top - 2}));
            ++bands;
        } else if (r.Id == skin_part::kAppMenuBottom) {
            EXPECT_EQ(r.Rect, (TRect{inner.Left, columns.Bottom + 2, inner.Right, inner.Bottom}));
            ++bands;
        }
    }
    EXPECT_GE(bands, 2);
    // The extra pane shows and paints its divider.
    EXPECT_TRUE(IsWindowVisible(window->GetExtraPaneControl()->Handle()));
    EXPECT_TRUE(Skin.Drew(skin_part::kMenuDivider));
}

// The pane is an internal toolbar shown as any bar is: docked in the menu's own site, visible,
// frameless, in the menu's font, and kept out of the user's lists.
TEST_F(ApplicationMenuTest, ThePaneIsAHiddenToolbarDockedInTheMenusOwnSite)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBar* bar = window->GetExtraPaneBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetDockControl(), window->GetExtraPaneDock());
    EXPECT_TRUE(bar->GetVisible());
    EXPECT_TRUE(bar->GetHidden());
    EXPECT_EQ(bar->GetBorderStyle(), bbsNone);
    EXPECT_EQ(bar->GetBarControl(), window->GetExtraPaneControl());
    EXPECT_EQ(bar->GetFont()->GetName(), window->GetFont()->GetName());
    EXPECT_EQ(bar->GetFont()->GetHeight(), window->GetFont()->GetHeight());
    // Its window fills the site and has no frame.
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    EXPECT_EQ(pane->GetBoundsRect(), window->GetExtraPaneDock()->GetClientRect());
    EXPECT_EQ(pane->GetClientWidth(), pane->GetWidth());
    EXPECT_EQ(pane->GetClientHeight(), pane->GetHeight());

    // The bar goes with the menu window, and its window with it.
    const Integer bars = Manager->GetBars()->GetCount();
    window->Close();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Manager->GetBars()->GetCount(), bars - 1);
}

TEST_F(ApplicationMenuTest, CustomizingMenusHaveNoExtraPane)
{
    Manager->SetCustomizing(true);
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->HasExtraPane());
    EXPECT_EQ(window->GetItemsArea().Width(), ColumnWidth(window));
    window->Close();
    test_driver::PumpUntilIdle();
    Manager->SetCustomizing(false);
}

TEST_F(ApplicationMenuTest, SubMenuOfTheLeftColumnCoversTheExtraPane)
{
    AddSaveAs();
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TRect expected = window->GetExtraPaneRect();
    const TPoint origin = window->ClientToScreen({0, 0});
    OffsetRect(expected, origin.X, origin.Y);
    Key(window, 'A');
    TCustomdxBarControl* child = window->ChildBarControl();
    ASSERT_NE(child, nullptr);
    RECT bounds;
    GetWindowRect(child->Handle(), &bounds);
    EXPECT_EQ(bounds, expected);
}

// Accelerators are looked up across both columns; a letter two links share selects without
// clicking, the next press moves on.
TEST_F(ApplicationMenuTest, AcceleratorsAcrossBothColumns)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    Key(window, '2');
    EXPECT_EQ(PaneClicks, (std::vector<int>{1}));
    test_driver::PumpUntilIdle();
    window = Show();
    ASSERT_NE(window, nullptr);
    Key(window, 'O');
    EXPECT_EQ(Clicks, (std::vector<std::string>{"Open"}));
}

TEST_F(ApplicationMenuTest, ClickOnAPaneStringReportsItsIndexAndCloses)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    TdxBarItemControl* second = pane->GetItemLinks()->GetShownLink(2)->GetControl();
    ASSERT_NE(second, nullptr);
    const TRect r = second->GetItemRect();
    test_driver::Click(pane->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    EXPECT_EQ(PaneClicks, (std::vector<int>{1}));
    EXPECT_EQ(Menu->GetBarControl(), nullptr);
}

TEST_F(ApplicationMenuTest, SharedLetterIsReportedAndOnlySelects)
{
    Menu->GetExtraPaneListItem()->ShowNumbers = false;
    Menu->GetExtraPaneItems()->GetItem(0)->SetText("&Pricing.txt");
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    bool notUnique = false;
    TdxBarItemLink* first = window->GetLinkByAccel('P', {}, nullptr, notUnique);
    EXPECT_TRUE(notUnique);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItem(), Print);
    TdxBarItemLink* second = window->GetLinkByAccel('P', {}, first, notUnique);
    EXPECT_TRUE(notUnique);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetCaption(), "&Pricing");
    EXPECT_EQ(second->GetLinks(), window->GetExtraPaneBar()->GetItemLinks());
    // By key: the first press selects Print, the second the pane's string; nothing is clicked.
    Key(window, 'P');
    EXPECT_EQ(window->GetSelectedControl(), Print->GetLink(0)->GetControl());
    Key(window, 'P');
    EXPECT_EQ(window->GetSelectedControl(), nullptr);
    EXPECT_EQ(window->GetExtraPaneControl()->GetSelectedControl(), second->GetControl());
    EXPECT_TRUE(Clicks.empty());
    EXPECT_TRUE(PaneClicks.empty());
    // A letter of one link alone clicks it.
    bool unique = true;
    EXPECT_EQ(window->GetLinkByAccel('O', {}, nullptr, unique)->GetItem(), Open);
    EXPECT_FALSE(unique);
}

// The menu's own links are large without descriptions or shortcuts; a menu opened from them
// describes its items, unless its links assign otherwise. Nothing of this is an assigned value.
TEST_F(ApplicationMenuTest, MenusOpenedFromTheLinksShowDescriptions)
{
    TdxBarItemLinks* links = AddSaveAs()->GetItemLinks();
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    Key(window, 'A');
    ASSERT_NE(window->ChildBarControl(), nullptr);
    ASSERT_EQ(window->ChildBarControl()->GetItemLinks(), links);
    EXPECT_TRUE(links->GetOptionValue(ioShowDescriptions));
    EXPECT_TRUE(links->GetOptionValue(ioSize));
    EXPECT_FALSE(links->GetOptionValue(ioShowShortCuts));
    EXPECT_FALSE(Menu->GetItemLinks()->GetOptionValue(ioShowDescriptions));
    EXPECT_TRUE(Menu->GetItemOptions()->GetAssignedValues().Empty());
    EXPECT_TRUE(links->GetItemOptions()->GetAssignedValues().Empty());
    links->GetItemOptions()->SetShowDescriptions(false);
    EXPECT_FALSE(links->GetOptionValue(ioShowDescriptions));
    links->GetItemOptions()->SetAssignedValues({});
    window->Close();
    test_driver::PumpUntilIdle();
    // Shown on its own again, the sub-item's links take the plain defaults.
    EXPECT_FALSE(links->GetOptionValue(ioShowDescriptions));
    EXPECT_FALSE(links->GetOptionValue(ioSize));
}

// A plain popup's sub-menus see the plain defaults, and what the popup assigns.
TEST_F(ApplicationMenuTest, PlainPopupsPassTheirOwnOptionsOn)
{
    auto* sub = NewItem<TdxBarSubItem>("More", "&More");
    sub->GetItemLinks()->AddItem(NewItem<TdxBarButton>("Plain", "Plain"));
    NewPopup(1)->GetItemLinks()->AddItem(sub);
    TdxBarSubMenuControl* popup = MenuTest::Open(60, 60);
    ASSERT_NE(popup, nullptr);
    Key(popup, 'M');
    ASSERT_NE(popup->ChildBarControl(), nullptr);
    TdxBarItemLinks* links = sub->GetItemLinks();
    EXPECT_FALSE(links->GetOptionValue(ioShowDescriptions));
    EXPECT_TRUE(links->GetOptionValue(ioShowShortCuts));
    EXPECT_FALSE(links->GetOptionValue(ioSize));
    Popup->GetItemOptions()->SetSize(misLarge);
    EXPECT_TRUE(links->GetOptionValue(ioSize));
    popup->Close();
    test_driver::PumpUntilIdle();
}

// The pane's list item is listed with every making of the pane's controls and taken off with them:
// rebuilding the pane neither loses nor doubles its strings, and closing leaves the bar's link alone.
TEST_F(ApplicationMenuTest, ThePaneListsItsStringsWithEveryMakingOfItsControls)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    TdxBarItemLinks* links = pane->GetItemLinks();
    ASSERT_EQ(links->GetShownLinkCount(), 3);
    for (int round = 0; round < 2; ++round) {
        pane->RebuildBar(true);
        ASSERT_EQ(links->GetShownLinkCount(), 3) << round;
        EXPECT_EQ(links->GetShownLink(1)->GetCaption(), "&1 report");
        EXPECT_NE(links->GetShownLink(2)->GetControl(), nullptr);
    }
    pane->DestroyControls();
    ASSERT_EQ(links->Count(), 1) << "only the list item's own link stays";
    EXPECT_EQ(links->GetLink(0)->GetItem(), Menu->GetExtraPaneListItem());
    pane->RebuildBar(true);
    EXPECT_EQ(links->GetShownLinkCount(), 3);
    window->Close();
    test_driver::PumpUntilIdle();
    window = Show();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetExtraPaneControl()->GetItemLinks()->GetShownLinkCount(), 3);
}

// The header stands above the strings, parted from them by a separator in the band just above
// the first string, across the pane.
TEST_F(ApplicationMenuTest, ThePanesSeparatorLiesJustAboveTheFirstString)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    TCustomdxBarControlViewInfo* info = pane->GetViewInfo();
    ASSERT_EQ(info->GetSeparatorCount(), 1);
    TRect band;
    unsigned char kind = 0;
    info->GetSeparatorInfo(0, band, kind);
    const TRect header = pane->GetItemLinks()->GetShownLink(0)->GetItemRect();
    const TRect first = pane->GetItemLinks()->GetShownLink(1)->GetItemRect();
    EXPECT_EQ(band, (TRect{first.Left, first.Top - pane->GetSeparatorSize(), first.Right, first.Top}));
    EXPECT_EQ(band.Top, header.Bottom);
    EXPECT_EQ(info->GetItemControlViewInfoCount(), 3);
}

// The menu's helper has the pane's dock site as its last child, the site names the menu as its
// parent, so every element of the pane lies in the menu's tree.
TEST_F(ApplicationMenuTest, ThePaneIsTheLastChildOfTheMenusHelper)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    auto* menu = dynamic_cast<TdxBarApplicationMenuControlAccessibilityHelper*>(QueryBarAccessibilityHelper(window));
    ASSERT_NE(menu, nullptr);
    const int items = window->GetViewInfo()->GetItemControlViewInfoCount();
    ASSERT_EQ(menu->GetChildCount(), items + 1);
    TdxBarAccessibilityHelper* dock = menu->GetChildBarHelper(items);
    ASSERT_NE(dynamic_cast<TdxExtraMenuDockControlAccessibilityHelper*>(dock), nullptr);
    EXPECT_EQ(dock, QueryBarAccessibilityHelper(window->GetExtraPaneDock()));
    EXPECT_EQ(menu->IndexOfChild(dock), items);
    EXPECT_EQ(dock->GetParentBarHelper(), menu);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    TdxBarAccessibilityHelper* paneHelper = QueryBarAccessibilityHelper(pane);
    EXPECT_NE(dynamic_cast<TdxBarExtraMenuControlAccessibilityHelper*>(paneHelper), nullptr);
    EXPECT_EQ(dock->GetChildCount(), 1);
    EXPECT_EQ(dock->GetChildBarHelper(0), paneHelper);
    TdxBarAccessibilityHelper* string = QueryBarAccessibilityHelper(pane->GetItemLinks()->GetShownLink(1)->GetControl());
    EXPECT_EQ(string->GetRootHelper(), menu);
}

// The arrows move between the columns by geometry, Up and Down go on inside the pane, and Enter
// on a string of the pane reports its index.
TEST_F(ApplicationMenuTest, ArrowsMoveBetweenTheMenuAndThePane)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(GetActiveBarControl(), window);
    EXPECT_EQ(Selected(), "&Open");
    test_driver::PressKey(VK_RIGHT);
    EXPECT_EQ(GetActiveBarControl(), pane) << "the pane's window takes the keyboard";
    EXPECT_EQ(Selected(), "&1 report");
    EXPECT_EQ(window->GetSelectedControl(), nullptr);
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "&2 letter");
    test_driver::PressKey(VK_LEFT);
    EXPECT_EQ(GetActiveBarControl(), window) << "back in the left column";
    EXPECT_NE(Selected(), "");
    EXPECT_EQ(pane->GetSelectedControl(), nullptr);
    test_driver::PressKey(VK_RIGHT);
    ASSERT_EQ(GetActiveBarControl(), pane);
    const std::string string = Selected();
    ASSERT_TRUE(string == "&1 report" || string == "&2 letter") << string;
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(PaneClicks, (std::vector<int>{string == "&1 report" ? 0 : 1}));
    EXPECT_EQ(Menu->GetBarControl(), nullptr);
    EXPECT_EQ(GetActiveBarControl(), nullptr);
}

// Two links with one letter, one in each column: each press moves the selection to the other
// through the navigation, from whichever window has the keyboard; Enter clicks the one selected.
TEST_F(ApplicationMenuTest, SharedLetterMovesTheSelectionBetweenTheColumns)
{
    Menu->GetExtraPaneListItem()->ShowNumbers = false;
    Menu->GetExtraPaneItems()->GetItem(0)->SetText("&Pricing.txt");
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    TdxBarExtraMenuControl* pane = window->GetExtraPaneControl();
    const std::pair<TCustomdxBarControl*, const char*> steps[] = {
        {window, "&Print"}, {pane, "&Pricing"}, {window, "&Print"}, {pane, "&Pricing"}};
    for (const auto& [active, caption] : steps) {
        test_driver::PressKey('P');
        EXPECT_EQ(GetActiveBarControl(), active) << caption;
        EXPECT_EQ(Selected(), caption);
        TCustomdxBarControl* other = active == window ? static_cast<TCustomdxBarControl*>(pane) : window;
        EXPECT_EQ(other->GetSelectedControl(), nullptr) << caption;
    }
    EXPECT_TRUE(Clicks.empty());
    EXPECT_TRUE(PaneClicks.empty());
    test_driver::PressKey('P');
    test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(Clicks, (std::vector<std::string>{"Print"}));
    EXPECT_EQ(Menu->GetBarControl(), nullptr);
}

// Esc while the pane has the keyboard closes the menu.
TEST_F(ApplicationMenuTest, EscapeInThePaneClosesTheMenu)
{
    TdxBarApplicationMenuControl* window = Show();
    ASSERT_NE(window, nullptr);
    test_driver::PressKey(VK_DOWN);
    test_driver::PressKey(VK_RIGHT);
    ASSERT_EQ(GetActiveBarControl(), window->GetExtraPaneControl());
    test_driver::PressKey(VK_ESCAPE);
    EXPECT_EQ(Menu->GetBarControl(), nullptr);
    EXPECT_EQ(GetActiveBarControl(), nullptr);
}
} // namespace
