// The extra item kinds driven as a user drives them, on the virtual clock.
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/user/display_backend.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <gtest/gtest.h>

namespace
{
// An 80 x 20 panel of the form hosted by a new container item.
TPanel* HostedPanel(TCustomForm* form, const char* name, TdxBarControlContainerItem* container)
{
    auto* panel = new TPanel(form);
    panel->SetName(name);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 80, 20);
    container->SetControl(panel);
    return panel;
}

TEST_F(ExtraItems2, HeldSpinButtonRepeatsOnTheVirtualClock)
{
    auto* spin = NewItem<TdxBarSpinEdit>("seHeld");
    spin->SetWidth(90);
    Toolbar({spin});
    auto* control = ControlOf<TdxBarSpinEditControl>(spin);
    ASSERT_NE(control, nullptr);
    ASSERT_GT(control->GetParts().size(), std::size_t(kSpinPartDown));
    ASSERT_FALSE(IsRectEmpty(control->GetParts()[kSpinPartUp]));
    ASSERT_EQ(GetDoubleClickTime(), 500u);
    const TPoint up = PartCentre(control, kSpinPartUp);
    auto value = [&] { return int(spin->GetCurValue()); };

    Press(up);
    EXPECT_EQ(value(), 1);  // one step at once
    EXPECT_EQ(control->GetPressedPart(), kSpinPartUp);
    test_driver::AdvanceClock(399);
    EXPECT_EQ(value(), 1);
    test_driver::AdvanceClock(1);
    EXPECT_EQ(value(), 2);  // after the double-click time less 100 ms
    test_driver::AdvanceClock(100);
    EXPECT_EQ(value(), 3);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(value(), 6);  // then every 100 ms

    // Off the button the button rises and nothing steps; back on, it goes on.
    const TRect item = ScreenRectOf(control);
    MoveTo({item.Left + 5, item.Top + item.Height() / 2});
    EXPECT_EQ(control->GetPressedPart(), -1);
    test_driver::AdvanceClock(500);
    EXPECT_EQ(value(), 6);
    MoveTo(up);
    test_driver::AdvanceClock(100);
    EXPECT_EQ(value(), 7);

    Release(up);
    EXPECT_FALSE(control->IsRepeating());
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(value(), 7);

    // The lower button steps down; the wheel steps by notches.
    Press(PartCentre(control, kSpinPartDown));
    Release(PartCentre(control, kSpinPartDown));
    EXPECT_EQ(value(), 6);
}

// Esc while a spin button is held leaves editing and ends the repeat, whether the button has
// risen (the pointer is off it: the control's close-up ends it) or is still held (the hidden
// editor loses the capture): nothing steps on afterwards, back on the button or not.
TEST_F(ExtraItems2, LeavingTheSpinEndsARepeatWhoseButtonHasRisen)
{
    auto* risen = NewItem<TdxBarSpinEdit>("seRisen");
    auto* held = NewItem<TdxBarSpinEdit>("seStillHeld");
    risen->SetWidth(90);
    held->SetWidth(90);
    Toolbar({risen, held});
    struct Case
    {
        TdxBarSpinEdit* Spin;
        bool PointerStays;
    } cases[] = {{risen, false}, {held, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spin->Name());
        auto* control = ControlOf<TdxBarSpinEditControl>(c.Spin);
        ASSERT_NE(control, nullptr);
        const TPoint up = PartCentre(control, kSpinPartUp);
        Press(up);
        if (!c.PointerStays) {
            const TRect item = ScreenRectOf(control);
            MoveTo({item.Left + 5, item.Top + item.Height() / 2});
        }
        ASSERT_TRUE(control->IsRepeating());
        test_driver::PressKey(VK_ESCAPE);
        EXPECT_FALSE(control->GetFocused());
        EXPECT_FALSE(control->IsRepeating());
        MoveTo(up);
        const int before = int(c.Spin->GetValue());
        test_driver::AdvanceClock(500);
        EXPECT_EQ(int(c.Spin->GetValue()), before);
        Release(up);
        EXPECT_FALSE(control->IsRepeating());
    }
}

TEST_F(ExtraItems2, SpinArrowKeysStepWhileEditing)
{
    auto* spin = NewItem<TdxBarSpinEdit>("seKeysHeld");
    spin->SetWidth(90);
    spin->SetValue(10);
    Toolbar({spin});
    auto* control = ControlOf<TdxBarSpinEditControl>(spin);
    ASSERT_NE(control, nullptr);
    test_driver::Click(CentreOf(control));
    ASSERT_TRUE(control->GetFocused());
    test_driver::PressKey(VK_UP);
    test_driver::PressKey(VK_UP);
    test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(int(spin->GetCurValue()), 11);
    EXPECT_EQ(control->GetPressedPart(), -1);  // released with the key
    test_driver::TypeText("x7");
    EXPECT_EQ(control->EditText().find('x'), AnsiString::npos);
}

TEST_F(ExtraItems2, CtrlEnterOpensTheColourDialogFromTheShownEntry)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccKeys");
    combo->SetShowCustomColorButton(true);
    combo->SetWidth(140);
    combo->SetColor(clBlack);
    Toolbar({combo});
    auto* control = ControlOf<TdxBarColorComboControl>(combo);
    ASSERT_NE(control, nullptr);
    // Box, drop-down button and custom-colour button follow each other.
    const auto& parts = control->GetParts();
    ASSERT_FALSE(IsRectEmpty(parts[kEditPartExtra]));
    EXPECT_GT(parts[kEditPartButton].Width(), 0);
    EXPECT_LE(parts[kEditPartBox].Right, parts[kEditPartButton].Left);
    EXPECT_LE(parts[kEditPartButton].Right, parts[kEditPartExtra].Left);
    TPoint box = PartCentre(control, kEditPartBox);
    test_driver::Click(box);
    ASSERT_TRUE(control->GetFocused());
    test_driver::PressKey(VK_DOWN);  // shows "Maroon" without taking it
    ASSERT_EQ(control->GetCurIndex(), 1);
    EXPECT_EQ(combo->GetColor(), clBlack);
    TColor start = clNone;
    bool hiddenWhileOpen = false;
    SetNextDialogAnswer([&](TCommonDialog& d) {
        start = static_cast<TColorDialog&>(d).GetColor();
        hiddenWhileOpen = control->GetHidden();
        static_cast<TColorDialog&>(d).SetColor(TColor(0x00A5FF));
        return true;
    });
    test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(start, TColor(0x000080));
    EXPECT_TRUE(hiddenWhileOpen);  // the button shows pressed while the dialog is open
    EXPECT_EQ(combo->GetColor(), TColor(0x00A5FF));
    EXPECT_EQ(combo->GetItemIndex(), -1);

    // The button part opens it too, from the colour shown.
    test_driver::PressKey(VK_ESCAPE);
    TColor again = clNone;
    SetNextDialogAnswer([&](TCommonDialog& d) {
        again = static_cast<TColorDialog&>(d).GetColor();
        return false;
    });
    test_driver::Click(PartCentre(control, kEditPartExtra));
    EXPECT_EQ(again, TColor(0x00A5FF));
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

TEST_F(ExtraItems2, ResizingAHostedControlRelaysTheToolbarMovingDoesNot)
{
    auto* container = NewItem<TdxBarControlContainerItem>("ciPanel");
    TPanel* panel = HostedPanel(Form, "pnHosted", container);
    TdxBarButton* after = NewButton("After");
    Toolbar({container, after});
    auto* control = ControlOf<TdxBarControlContainerControl>(container);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsPlaced());
    TPlaceForm* form = container->GetPlaceForm();
    EXPECT_EQ(panel->GetParent(), form);
    EXPECT_EQ(form->GetParentWindow(), control->GetBarControl()->Handle());
    EXPECT_EQ(control->GetItemRect().Width(), 80);
    const int left = ControlOf<TdxBarItemControl>(after)->GetItemRect().Left;

    panel->SetWidth(120);
    test_driver::PumpUntilIdle();
    control = ControlOf<TdxBarControlContainerControl>(container);  // the re-layout made new controls
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetItemRect().Width(), 120);
    EXPECT_EQ(form->GetWidth(), 120);
    EXPECT_EQ(ControlOf<TdxBarItemControl>(after)->GetItemRect().Left, left + 40);

    // A move keeps the size: the toolbar stays as it is (a re-layout would place the panel back).
    TdxBarItemControl* kept = ControlOf<TdxBarItemControl>(after);
    panel->SetLeft(7);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(panel->GetLeft(), 7);
    EXPECT_EQ(ControlOf<TdxBarItemControl>(after), kept);
    EXPECT_EQ(ControlOf<TdxBarItemControl>(after)->GetItemRect().Left, left + 40);

    // One control, one container.
    auto* second = NewItem<TdxBarControlContainerItem>("ciSecond");
    EXPECT_THROW(second->SetControl(panel), Exception);
    EXPECT_EQ(second->GetControl(), nullptr);
    container->SetControl(nullptr);
    EXPECT_EQ(panel->GetParent(), nullptr);
    delete panel;
}

// A hosted control shows and hides with its item: an item made invisible takes the control off
// the toolbar with its place form; visible again, the control is back over the item. A hidden
// toolbar hides it too.
TEST_F(ExtraItems2, AHostedControlFollowsItsItemsVisibility)
{
    auto* container = NewItem<TdxBarControlContainerItem>("ciFollows");
    TPanel* panel = HostedPanel(Form, "pnFollows", container);
    TdxBar* bar = Toolbar({container, NewButton("Beside")});
    ASSERT_NE(ControlOf<TdxBarControlContainerControl>(container), nullptr);
    ASSERT_TRUE(IsWindowVisible(panel->Handle()));

    container->SetVisible(ivNever);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(ControlOf<TdxBarControlContainerControl>(container), nullptr);
    EXPECT_FALSE(container->GetPlaceForm()->GetVisible());
    EXPECT_FALSE(IsWindowVisible(panel->Handle()));

    container->SetVisible(ivAlways);
    test_driver::PumpUntilIdle();
    auto* control = ControlOf<TdxBarControlContainerControl>(container);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    EXPECT_EQ(container->GetPlaceForm()->GetBoundsRect(), control->GetItemRect());

    bar->SetVisible(false);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(panel->Handle()));
    container->SetControl(nullptr);
    delete panel;
}

// A hosted control freed while its item still holds it: the item hears of it when only the
// control's component part is left, so it lets go without touching the control, and the
// toolbar lays out the placeholder.
TEST_F(ExtraItems2, AHostedControlFreedWhileHeldLeavesTheItemEmpty)
{
    auto* container = NewItem<TdxBarControlContainerItem>("ciFreed");
    TPanel* panel = HostedPanel(Form, "pnFreed", container);
    Toolbar({container});
    ASSERT_NE(ControlOf<TdxBarControlContainerControl>(container), nullptr);

    delete panel;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(container->GetControl(), nullptr);
    EXPECT_EQ(container->GetPlaceForm()->ControlCount(), 0);
    EXPECT_NE(ControlOf<TdxBarControlContainerControl>(container), nullptr);
}

TEST_F(ExtraItems2, InPlaceSubItemExpandsBelowItselfAndStaysSelected)
{
    auto* sub = NewItem<TdxBarSubItem>("siMenu", "Menu");
    auto* inplace = NewItem<TdxBarInPlaceSubItem>("ipRecent", "Recent");
    inplace->KeepBeginGroupWhileExpanded = true;
    TdxBarButton* one = NewButton("One");
    TdxBarButton* two = NewButton("Two");
    TdxBarButton* tail = NewButton("Tail");
    inplace->GetItemLinks()->AddItem(one);
    inplace->GetItemLinks()->AddItem(two);
    sub->GetItemLinks()->AddItem(inplace);
    sub->GetItemLinks()->AddItem(tail);
    std::vector<std::string> events;
    inplace->OnAfterExpand = TdxBarInPlaceSubItemEvent(
        [&](TdxBarInPlaceSubItem*, TdxBarItemLink*) { events.push_back("expand"); });
    inplace->OnBeforeCollapse = TdxBarInPlaceSubItemEvent(
        [&](TdxBarInPlaceSubItem*, TdxBarItemLink*) { events.push_back("collapse"); });
    TdxBar* bar = Toolbar({sub});
    auto* opener = ControlOf<TdxBarSubItemControl>(sub);
    ASSERT_NE(opener, nullptr);
    bar->GetBarControl()->ActivateForKeyboard(opener);
    opener->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = opener->GetMenu();
    ASSERT_NE(menu, nullptr);
    auto* control = ControlOf<TdxBarInPlaceSubItemControl>(inplace);
    ASSERT_NE(control, nullptr);
    const int height = control->GetItemRect().Height();

    test_driver::Click(CentreOf(control));
    ASSERT_TRUE(inplace->GetExpanded());
    TdxBarItemLinks* links = menu->GetItemLinks();
    auto captionAt = [&](int i) { return links->GetShowableLink(i)->GetItem()->GetCaption(); };
    ASSERT_EQ(links->GetShowableLinkCount(), 4);
    EXPECT_EQ(captionAt(0), "Recent");
    EXPECT_EQ(captionAt(1), "One");
    EXPECT_EQ(captionAt(2), "Two");
    EXPECT_EQ(captionAt(3), "Tail");
    EXPECT_TRUE(links->GetShowableLink(3)->GetBeginGroupValue());
    control = ControlOf<TdxBarInPlaceSubItemControl>(inplace);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(menu->GetSelectedControl(), control);
    EXPECT_EQ(control->GetItemRect().Height(), height);
    // The expanded links sit below it.
    EXPECT_GE(links->GetShowableLink(1)->GetControl()->GetItemRect().Top, control->GetItemRect().Bottom);

    // The menu window takes the keys while it is open.
    auto key = [menu](WORD k) {
        SendMessage(menu->Handle(), WM_KEYDOWN, k, 0);
        test_driver::PumpUntilIdle();
    };
    key(VK_LEFT);
    EXPECT_FALSE(inplace->GetExpanded());
    ASSERT_EQ(links->GetShowableLinkCount(), 2);
    EXPECT_EQ(captionAt(1), "Tail");
    EXPECT_FALSE(links->GetShowableLink(1)->GetBeginGroupValue());
    EXPECT_EQ(events, (std::vector<std::string>{"expand", "collapse"}));
    key(VK_RIGHT);
    EXPECT_TRUE(inplace->GetExpanded());
    EXPECT_EQ(links->GetShowableLinkCount(), 4);
    key(VK_ESCAPE);
}

TEST_F(ExtraItems2, ToolbarsListOffersTheClosableToolbars)
{
    TdxBar* main = NewToolbar("Main", {"A"});
    TdxBar* tools = NewToolbar("Tools", {"B"}, dsTop, 1);
    tools->SetVisible(false);
    TdxBar* fixed = NewToolbar("Fixed", {"C"}, dsTop, 2);
    fixed->SetAllowClose(false);
    TdxBar* merged = NewToolbar("Merged", {"D"}, dsTop, 3);
    main->Merge(merged);
    auto* list = NewItem<TdxBarToolbarsListItem>("tlBars", "Toolbars");
    TdxBar* host = Toolbar({list});
    test_driver::Click(CentreOf(ControlOf<TdxBarItemControl>(list)));
    test_driver::AdvanceClock(500);
    TdxBarItemLinks* links = list->GetItemLinks();
    std::vector<std::string> shown;
    for (Integer i = 0; i < links->Count(); ++i) {
        auto* button = dynamic_cast<TdxBarButton*>(links->GetLink(i)->GetItem());
        ASSERT_NE(button, nullptr);
        shown.push_back(std::string(button->GetCaption()) + (button->GetDown() ? "+" : "-"));
    }
    // A bar merged into another is not listed; the customize command closes the list.
    EXPECT_EQ(shown, (std::vector<std::string>{"Main+", "Tools-", "Items+", "Настроить..."_cp + "-"}));
    (void)host;
    // Clicking the entry shows its toolbar.
    links->GetLink(1)->GetItem()->DirectClick();
    EXPECT_TRUE(tools->GetVisible());
    test_driver::PressKey(VK_ESCAPE);
}
} // namespace
