#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_navigation.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_group_button_control.h"
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_group_popups.h"
#include "controls/ribbon/ribbon_painter.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/main_window_ribbon_builder.h"
#include "tests/controls/ribbon/ribbon_quick_access_test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace
{

// The main window's ribbon with its groups, in each scheme: at full width, narrowed until groups
// reduce and collapse, with a collapsed group's popup open; written to the build folder to be
// looked at.
class RibbonGroupsScreenshotTest : public QuickAccessTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        QuickAccessTest::SetUp();
        main_window_ribbon::StartItemUnits();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        main_window_ribbon::StopItemUnits();
        QuickAccessTest::TearDown();
    }
    void MainWindowRibbon(int width)
    {
        NewRibbon({}, width, 750, true);
        Ribbon->BeginUpdate();
        main_window_ribbon::Build(Manager, Ribbon);
        Ribbon->EndUpdate();
        Ribbon->SetColorSchemeName(GetParam());
        Ribbon->SetDocumentName("Аптеки"_cp);
        Ribbon->SetActiveTab(Tab(1));
        test_driver::PumpUntilIdle();
    }
    void SetWidth(int width)
    {
        Form->SetBounds(Form->GetLeft(), Form->GetTop(), width, Form->GetHeight());
        test_driver::PumpUntilIdle();
    }
    // The top of the form as the screen shows it, height pixels of it, with whatever popup lies
    // over that part.
    void Shoot(const char* what, int height, HWND popup = nullptr)
    {
        RECT r;
        ::GetWindowRect(Form->Handle(), &r);
        if (popup != nullptr) {
            RECT p;
            ::GetWindowRect(popup, &p);
            r.Right = std::max(r.Right, p.Right + 8);
        }
        TBitmap picture;
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(r.Right - r.Left, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < r.Right - r.Left; ++x)
                picture.GetCanvas()->SetPixels(x, y, TColor(test_driver::ReadPixel({r.Left + x, r.Top + y})));
        SaveScreenshot(picture, std::string("ribbon_groups_") + GetParam() + "_" + what);
    }
    std::vector<TdxRibbonGroupBarControl*> Groups() { return main_window_ribbon::GroupWindows(Tab(1)); }
};

TEST_P(RibbonGroupsScreenshotTest, FullNarrowAndCollapsedPopup)
{
    MainWindowRibbon(1106);
    for (TdxRibbonGroupBarControl* group : Groups())
        ASSERT_FALSE(group->GetCollapsed());
    Shoot("full", Ribbon->GetHeight() + 8);

    SetWidth(430);
    TdxRibbonGroupBarControl* collapsed = nullptr;
    for (TdxRibbonGroupBarControl* group : Groups())
        if (group->GetCollapsed())
            collapsed = group;
    ASSERT_NE(collapsed, nullptr);
    Shoot("narrow", Ribbon->GetHeight() + 8);

    test_driver::Click(collapsed->ClientToScreen({collapsed->GetClientWidth() / 2, collapsed->GetClientHeight() / 2}));
    test_driver::PumpUntilIdle();
    ASSERT_NE(collapsed->GetCollapsedPopup(), nullptr);
    // The popup shows the group's caption in its caption strip: along the strip's middle row the
    // letters bring more colours than the strip's plain background.
    {
        TdxRibbonCollapsedGroupPopupBarControl* popup = collapsed->GetCollapsedPopup();
        RECT window;
        ::GetWindowRect(popup->Handle(), &window);
        const TRect strip =
            Ribbon->GetPartContentRect({0, 0, window.Right - window.Left, window.Bottom - window.Top}, rspGroup);
        std::set<TColor> colours;
        for (int x = strip.Left; x < strip.Right; ++x)
            colours.insert(test_driver::ReadPixel({window.Left + x, window.Top + (strip.Top + strip.Bottom) / 2}));
        EXPECT_GT(colours.size(), 3u) << "the caption strip holds no text";
    }
    Shoot("popup", Ribbon->GetHeight() + collapsed->GetCollapsedPopup()->GetHeight() + 12,
          collapsed->GetCollapsedPopup()->Handle());
    SendMessage(collapsed->GetCollapsedPopup()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    test_driver::PumpUntilIdle();
}

TEST_P(RibbonGroupsScreenshotTest, MinimisedRibbonLendsItsGroupsToThePopup)
{
    MainWindowRibbon(1106);
    Ribbon->SetShowTabGroups(false);
    test_driver::PumpUntilIdle();
    Ribbon->ShowTabGroupsPopup();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Ribbon->IsTabGroupsPopupShown());
    TdxRibbonTabGroupsPopupWindow* popup = Ribbon->GetTabGroupsPopup();
    RECT shown, ribbon;
    ::GetWindowRect(popup->GetHandle(), &shown);
    ::GetWindowRect(Ribbon->GetHandle(), &ribbon);
    EXPECT_LT(shown.Top, ribbon.Bottom) << "the popup starts at the tab row's bottom";
    EXPECT_EQ(Ribbon->GetGroupsDockControlSite()->GetParent(), popup) << "the groups moved into the popup";
    for (TdxRibbonGroupBarControl* group : Groups())
        EXPECT_EQ(group->GetViewInfo()->GetItemControlViewInfoCount(), group->GetItemLinks()->GetShowableLinkCount())
            << "every group lays its items out in the popup";
    // The popup shows the groups area's background, not an unpainted window: no black pixel on
    // a row between the groups' captions and the popup's bottom edge.
    test_driver::PumpUntilIdle();
    const int row = shown.Bottom - 3;
    int black = 0;
    for (int x = shown.Left + 4; x < shown.Right - 4; ++x)
        black += test_driver::ReadPixel({x, row}) == 0 ? 1 : 0;
    EXPECT_EQ(black, 0) << "row " << row;
    Shoot("minimised", shown.Bottom - ribbon.Top + 8, popup->GetHandle());
    Ribbon->CloseTabGroupsPopup();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetGroupsDockControlSite()->GetParent(), Ribbon) << "and back";
}

// The main window as it usually stands: the quick search in the caption beside the application
// button, the map tab's groups of large and small buttons at the program's width, then the window
// narrowed until the first group collapses.
TEST_P(RibbonGroupsScreenshotTest, TypicalWindowAndFirstCollapse)
{
    MainWindowRibbon(1106);
    AddQuickSearch();
    test_driver::MoveMouse({Form->GetLeft() + 1000, Form->GetTop() + 400});
    test_driver::PumpUntilIdle();
    RECT f;
    ::GetWindowRect(Form->Handle(), &f);
    TBitmap typical, collapsed;
    CaptureScreenRect(typical, {f.Left, f.Top, f.Right, f.Top + Ribbon->GetHeight() + 8});
    int width = 1106;
    auto anyCollapsed = [&] {
        for (TdxRibbonGroupBarControl* group : Groups())
            if (group->GetCollapsed())
                return true;
        return false;
    };
    while (!anyCollapsed() && width > 300) {
        width -= 10;
        SetWidth(width);
    }
    ASSERT_TRUE(anyCollapsed());
    ::GetWindowRect(Form->Handle(), &f);
    CaptureScreenRect(collapsed, {f.Left, f.Top, f.Right, f.Top + Ribbon->GetHeight() + 8});
    TBitmap sheet;
    StackPictures(sheet, {&typical, &collapsed});
    SaveScreenshot(sheet, std::string("ribbon_groups_") + GetParam() + "_typical");
}

// The program's quick search in the caption while the window narrows: from the width where the
// search button no longer fits down to the narrowest, the mark's overflow popup lists what the
// strip hides, before the customize button.
TEST_P(RibbonGroupsScreenshotTest, QuickAccessOverflowWhileNarrowing)
{
    MainWindowRibbon(1106);
    AddQuickSearch();
    ASSERT_FALSE(Window()->HasHiddenItems());
    // The first width at which the strip hides a command, then the narrowest.
    int first = 1106;
    while (!Window()->HasHiddenItems() && first > 300)
        SetWidth(first -= 10);
    ASSERT_TRUE(Window()->HasHiddenItems());
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (int width : {first, 300}) {
        SetWidth(width);
        ASSERT_TRUE(Window()->HasHiddenItems()) << width;
        int hidden = 0;
        for (int i = 0; i < Toolbar->GetItemLinks()->GetShownLinkCount(); ++i)
            hidden += IsRectEmpty(Toolbar->GetItemLinks()->GetShownLink(i)->GetItemRect()) ? 1 : 0;
        test_driver::MoveMouse({Form->GetLeft() + width - 10, Form->GetTop() + 300});
        ClickMark();
        TdxRibbonQuickAccessPopupBarControl* popup = Window()->GetQuickPopup();
        ASSERT_NE(popup, nullptr) << width;
        ASSERT_TRUE(popup->IsShownAsStrip()) << width;
        EXPECT_EQ(GetBarDesignController()->QuickControl(), nullptr) << "a second menu opened with the popup";
        EXPECT_EQ(popup->GetPopupLinks()->Count(), hidden + 1) << width;
        RECT p, f;
        ::GetWindowRect(popup->Handle(), &p);
        ::GetWindowRect(Form->Handle(), &f);
        pictures.push_back(std::make_unique<TBitmap>());
        const int bottom = std::max<int>(p.Bottom, f.Top + Ribbon->GetHeight());
        CaptureScreenRect(*pictures.back(), {f.Left, f.Top, std::max<int>(f.Right, p.Right + 8), bottom + 8});
        ClickMark();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Window()->GetQuickPopup() == nullptr || !Window()->GetQuickPopup()->IsOpen(), true) << width;
    }
    TBitmap sheet;
    std::vector<TBitmap*> stack;
    for (auto& picture : pictures)
        stack.push_back(picture.get());
    StackPictures(sheet, stack);
    SaveScreenshot(sheet, std::string("ribbon_groups_") + GetParam() + "_quick_overflow");
}

// The caption of a narrowing window with the quick search in it: at 560, 480 and 400 pixels the
// document name and title, cut with dots, and the strip end before the caption buttons.
TEST_P(RibbonGroupsScreenshotTest, NarrowWindowsCaptionStopsAtItsButtons)
{
    MainWindowRibbon(1106);
    AddQuickSearch();
    test_driver::MoveMouse({Form->GetLeft() + 200, Form->GetTop() + 400});
    std::vector<std::unique_ptr<TBitmap>> pictures;
    for (int width : {560, 480, 400}) {
        SetWidth(width);
        RECT f;
        ::GetWindowRect(Form->Handle(), &f);
        pictures.push_back(std::make_unique<TBitmap>());
        CaptureScreenRect(*pictures.back(), {f.Left, f.Top, f.Right, f.Top + Ribbon->GetCaptionHeight() + 30});
    }
    TBitmap sheet;
    StackPictures(sheet, {pictures[0].get(), pictures[1].get(), pictures[2].get()});
    SaveScreenshot(sheet, std::string("ribbon_groups_") + GetParam() + "_narrow_caption");
}

// The quick-access toolbar in the caption with six commands and the button of the map tab's
// "Заметки" group, its popup open; and the application menu open over the ribbon. (The strip's
// overflow popup and customize menu are in the quick-access screenshots.)
TEST_P(RibbonGroupsScreenshotTest, QuickAccessGroupButtonAndApplicationMenu)
{
    MainWindowRibbon(1106);
    TdxBar* quick = Manager->GetBars()->AddBar();
    quick->SetCaption("Панель быстрого доступа"_cp);
    quick->SetVisible(true);
    int kind = 0;
    for (const AnsiString& caption : {"Печать"_cp, "Обновить"_cp, "Экспорт"_cp, "Копировать"_cp, "Избранное"_cp,
                                      "Справка"_cp}) {
        auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        main_window_ribbon::DrawGlyph(*button->GetGlyph(), kind++, 16);
        button->GlyphChanged();
        quick->GetItemLinks()->AddItem(button);
    }
    Ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
    TdxBar* notes = Tab(1)->GetGroups()->Items(2)->GetToolBar();
    ASSERT_EQ(notes->GetCaption(), "Заметки"_cp);
    TBitmap glyph;
    main_window_ribbon::DrawGlyph(glyph, 4, 16);
    notes->SetGlyph(&glyph);
    auto* groupButton = static_cast<TdxRibbonQuickAccessGroupButton*>(
        Manager->CreateItem(ClassOf<TdxRibbonQuickAccessGroupButton>()));
    TdxBarItemLink* link = quick->GetItemLinks()->AddItem(groupButton);
    groupButton->SetToolbar(notes);
    auto* window = dynamic_cast<TdxRibbonQuickAccessBarControl*>(quick->GetBarControl());
    ASSERT_NE(window, nullptr);
    window->RebuildBar(true);
    test_driver::PumpUntilIdle();
    auto* control = dynamic_cast<TdxRibbonQuickAccessGroupButtonControl*>(link->GetControl());
    ASSERT_NE(control, nullptr);
    const TRect r = control->GetItemRect();
    test_driver::Click(window->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    ASSERT_NE(control->GetPopup(), nullptr);
    RECT popup;
    ::GetWindowRect(control->GetPopup()->Handle(), &popup);
    RECT form;
    ::GetWindowRect(Form->Handle(), &form);
    Shoot("quick_group_button", std::max<int>(Ribbon->GetHeight(), popup.Bottom - form.Top) + 8,
          control->GetPopup()->Handle());
    test_driver::PressKey(VK_ESCAPE);
    test_driver::Click(TPoint{form.Right - 10, form.Bottom - 10});
    // The bars' tracking timer sees the pointer gone and takes the button's hot look away.
    test_driver::AdvanceClock(500);
    test_driver::PumpUntilIdle();

    // The program's application menu: large items with large glyphs, the second after a
    // separator. Its extra pane carries a Russian header over a few strings here, so that the
    // picture shows both columns.
    auto* menu = new TdxBarApplicationMenu(Form);
    menu->SetBarManager(Manager);
    menu->SetExtraPaneHeader("Недавние регионы"_cp);
    for (const AnsiString& text : {"Москва"_cp, "Санкт-Петербург"_cp, "Новосибирск"_cp})
        menu->GetExtraPaneItems()->Add()->SetText(text);
    std::vector<int> kinds;
    for (const AnsiString& caption : {"Выбор региона"_cp, "Выход"_cp}) {
        auto* item = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        item->SetCaption(caption);
        main_window_ribbon::DrawGlyph(*item->GetLargeGlyph(), kind, 32);
        main_window_ribbon::DrawGlyph(*item->GetGlyph(), kind, 16);
        item->GlyphChanged();
        kinds.push_back(kind++);
        menu->GetItemLinks()->AddItem(item)->SetBeginGroup(kinds.size() == 2);
    }
    Ribbon->GetApplicationButton()->SetMenu(menu);
    test_driver::PumpUntilIdle();
    bool shot = false;
    test_driver::QueueIdleAction([&] {
        auto* menuWindow = dynamic_cast<TdxBarApplicationMenuControl*>(menu->GetBarControl());
        ASSERT_NE(menuWindow, nullptr);
        // Each item shows its large glyph at the left of its row.
        for (int i = 0; i < 2; ++i) {
            TdxBarItemControl* control = menu->GetItemLinks()->GetLink(i)->GetControl();
            ASSERT_NE(control, nullptr);
            const TRect r = control->GetItemRect();
            int glyph = 0;
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < std::min<int>(r.Right, r.Left + 48); ++x)
                    glyph += TColor(test_driver::ReadPixel(menuWindow->ClientToScreen({x, y}))) ==
                                     main_window_ribbon::GlyphColour(kinds[i])
                                 ? 1
                                 : 0;
            EXPECT_GT(glyph, 100) << "item " << i << " shows no glyph";
        }
        // The pane's Russian header is drawn whole: its letters keep off every edge of its row.
        TdxBarExtraMenuControl* pane = menuWindow->GetExtraPaneControl();
        ASSERT_NE(pane, nullptr);
        TRect h{};
        for (int i = 0; i < pane->GetItemLinks()->Count() && IsRectEmpty(h); ++i)
            if (dynamic_cast<TdxBarLabel*>(pane->GetItemLinks()->GetLink(i)->GetItem()) != nullptr)
                h = pane->GetItemLinks()->GetLink(i)->GetItemRect();
        ASSERT_FALSE(IsRectEmpty(h)) << "the pane has no header";
        const TColor background = TColor(test_driver::ReadPixel(pane->ClientToScreen({h.Right - 2, h.Top + 1})));
        TRect ink{h.Right, h.Bottom, h.Left, h.Top};
        for (int y = h.Top; y < h.Bottom; ++y)
            for (int x = h.Left; x < h.Right; ++x)
                if (TColor(test_driver::ReadPixel(pane->ClientToScreen({x, y}))) != background) {
                    ink.Left = std::min<int>(ink.Left, x);
                    ink.Right = std::max<int>(ink.Right, x + 1);
                    ink.Top = std::min<int>(ink.Top, y);
                    ink.Bottom = std::max<int>(ink.Bottom, y + 1);
                }
        EXPECT_GT(ink.Width(), 60) << "the header shows no text";
        EXPECT_GT(ink.Top, h.Top);
        EXPECT_LT(ink.Bottom, h.Bottom);
        EXPECT_LT(ink.Right, h.Right);
        EXPECT_GE(ink.Left, h.Left);
        RECT m, f;
        ::GetWindowRect(menuWindow->Handle(), &m);
        ::GetWindowRect(Form->Handle(), &f);
        Shoot("application_menu", m.Bottom - f.Top + 8, menuWindow->Handle());
        // A string of the pane taken by the keyboard shows selected in the pane's window.
        TdxBarItemControl* second = pane->GetItemLinks()->GetShownLink(2)->GetControl();
        GetBarNavigationController()->ChangeSelectedObject(false, QueryBarAccessibilityHelper(second), nullptr);
        EXPECT_EQ(pane->GetSelectedControl(), second);
        EXPECT_EQ(menuWindow->GetSelectedControl(), nullptr);
        RedrawWindow(menuWindow->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Shoot("application_menu_pane_selected", m.Bottom - f.Top + 8, menuWindow->Handle());
        shot = true;
        menuWindow->CloseByKey();
    });
    Ribbon->ShowApplicationMenu();
    EXPECT_TRUE(shot);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RibbonGroupsScreenshotTest, ::testing::Values("Blue", "Black", "Silver"));

} // namespace
