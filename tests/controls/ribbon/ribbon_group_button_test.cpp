/*
 * Tests the button that stands for a ribbon group on the quick-access toolbar: where it may be
 * placed, which toolbar it accepts, how it takes its caption from the group, and how its control
 * opens the group in a popup. The base fixture builds two tabs with three group bars, a
 * quick-access bar and a bar outside the ribbon; the derived fixture links a button for the first
 * group to the quick-access bar so that it can be pressed. Items come from the bar manager and
 * reach a bar through its links, and a link supplies the control drawn there. Simulated input is
 * followed by pumping the message queue, because closing and freeing a popup finish there. Some
 * tests in between cover the caption buttons of a group's own window.
 */
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/foundation/object_links.h"
#include "controls/ribbon/ribbon_context_commands.h"
#include "controls/ribbon/ribbon_group_button.h"
#include "controls/ribbon/ribbon_group_button_control.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_skin_table.h"
#include "controls/foundation/canvas.h"
#include <algorithm>
#include "controls/ribbon/ribbon_quick_access_bar.h"
#include "controls/ribbon/ribbon_status_bar_toolbar.h"
#include "platform/forms/bitmap.h"
#include "controls/ribbon/ribbon_strings.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

namespace
{
// A ribbon of two tabs; the first shows two groups, the second one; a quick-access toolbar and
// an ordinary toolbar outside the ribbon.
class RibbonGroupButtonTest : public RibbonTest
{
protected:
    void SetUp() override
    {
        // The base set-up and the form come first, since the steps below use the fixture's Ribbon
        // and Manager.
        RibbonTest::SetUp();
        NewRibbonForm(700, 400);
        TdxRibbonTab* first = AddTab("Карта"_cp);
        TdxRibbonTab* second = AddTab("Справка"_cp);
        Navigate = GroupBar("barNavigate", "Навигация"_cp);
        Notes = GroupBar("barNotes", "Заметки"_cp);
        About = GroupBar("barAbout", "О справочнике"_cp);
        AddGroup(first, Navigate);
        AddGroup(first, Notes);
        AddGroup(second, About);
        Quick = NewBar("barQuick");
        // This is what makes Quick the quick-access toolbar. Plain, made next, is given to neither
        // the ribbon nor a group, so it serves as the toolbar outside the ribbon.
        Ribbon->GetQuickAccessToolbar()->SetToolbar(Quick);
        Plain = NewBar("barPlain");
        test_driver::PumpUntilIdle();
    }
    // Makes a bar holding a single button with the bar's own caption. Tests rely on that one link:
    // they hook the click of the item at link 0 and expect the popup to show exactly one item.
    TdxBar* GroupBar(const char* name, const AnsiString& caption)
    {
        TdxBar* bar = NewBar(name);
        bar->SetCaption(caption);
        // CreateItem is told the class to make but returns a more general type, so the cast names
        // the class just asked for.
        auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        bar->GetItemLinks()->AddItem(button);
        return bar;
    }
    // Sets the toolbar while the button has no link yet, when even a toolbar outside the ribbon is
    // accepted. Passing nullptr gives a button without a group. The caller adds the link.
    TdxRibbonQuickAccessGroupButton* NewGroupButton(TdxBar* toolbar)
    {
        auto* button = static_cast<TdxRibbonQuickAccessGroupButton*>(
            Manager->CreateItem(ClassOf<TdxRibbonQuickAccessGroupButton>()));
        button->SetToolbar(toolbar);
        return button;
    }
    // What placing item on bar answers: "" when it is allowed, else the refusal.
    static std::string Placing(TdxBarItem* item, TdxBar* bar)
    {
        AnsiString text;
        const bool allowed = item->CanBePlacedOn(bar, text);
        // Checks both directions: a refusal must carry a text, and an allowed placing must leave
        // it empty. It is an EXPECT because the ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_EQ(allowed, text.empty()) << "a refusal always says why";
        return allowed ? "" : std::string(text.c_str());
    }

    // The fixture does not delete these bars itself. A test that deletes one sets the field to
    // nullptr, so that no later code reads a dangling pointer.
    TdxBar* Navigate = nullptr;
    TdxBar* Notes = nullptr;
    TdxBar* About = nullptr;
    TdxBar* Quick = nullptr;
    TdxBar* Plain = nullptr;
};

TEST_F(RibbonGroupButtonTest, PlacingAnswersOneOfThreeRefusals)
{
    // This link makes Navigate a group that already has its button, which the fourth row below
    // needs in order to be refused.
    TdxRibbonQuickAccessGroupButton* placed = NewGroupButton(Navigate);
    Quick->GetItemLinks()->AddItem(placed);
    TdxRibbonQuickAccessGroupButton* outsider = NewGroupButton(Plain);  // no link yet: any toolbar is taken
    ASSERT_EQ(outsider->GetToolbar(), Plain);
    struct Case
    {
        const char* what;
        TdxBarItem* item;
        TdxBar* on;
        std::string_view refusal;
    };
    // The rows ask about placing but add no link, so they do not influence one another. That is
    // why "a button for another group" is allowed although three buttons for Notes exist by then:
    // none of them is linked to Quick.
    const Case cases[] = {
        {"on an ordinary toolbar", NewGroupButton(Notes), Plain, sdxRibbonGroupButtonOnlyOnQuickAccess},
        {"on a ribbon group", NewGroupButton(Notes), About, sdxRibbonGroupButtonOnlyOnQuickAccess},
        {"for a toolbar outside the ribbon", outsider, Quick, sdxRibbonGroupButtonToolbarNotInRibbon},
        {"a second button for a group", NewGroupButton(Navigate), Quick, sdxRibbonGroupButtonAlreadyOnQuickAccess},
        {"a button for another group", NewGroupButton(Notes), Quick, ""},
        {"a button without a toolbar", NewGroupButton(nullptr), Quick, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placing(c.item, c.on), std::string(c.refusal)) << c.what;

    // The bar passes the refusal on to whoever adds the link.
    try {
        // Here the link is really added, so the refusal arrives as an exception. The count checked
        // afterwards shows that the failed call leaves no link behind.
        Plain->GetItemLinks()->AddItem(NewGroupButton(Notes));
        ADD_FAILURE() << "an ordinary toolbar took a group button";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.Message().c_str()), std::string(sdxRibbonGroupButtonOnlyOnQuickAccess));
    }
    EXPECT_EQ(Plain->GetItemLinks()->Count(), 0);
}

TEST_F(RibbonGroupButtonTest, DraggingTheButtonAlongTheToolbarIsNotRefused)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Navigate);
    TdxBarItemLink* link = Quick->GetItemLinks()->AddItem(button);
    // The button's own link already counts as the button for Navigate, so a second link to the
    // same item is refused like a second button would be.
    EXPECT_EQ(Placing(button, Quick), std::string(sdxRibbonGroupButtonAlreadyOnQuickAccess));
    // A link marked as moving is left out of that count. Without this a drag would be refused,
    // since the copy is added while the original link still exists.
    link->Moving = true;  // drag and drop places a copy of this link
    EXPECT_EQ(Placing(button, Quick), "");
    TdxBarItemLink* copy = Quick->GetItemLinks()->AddItem(button);
    EXPECT_EQ(copy->GetItem(), button);
    // Ends the move: the original goes and the copy remains, so the group must still be found to
    // have its button on Quick.
    delete link;
    EXPECT_TRUE(TdxRibbonQuickAccessGroupButton::HasGroupButtonFor(Quick, Navigate));
}

TEST_F(RibbonGroupButtonTest, TheToolbarIsTakenOnlyWhereTheButtonCanShowIt)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Navigate);
    // The link has to exist before the toolbars are tried. An unlinked button takes any toolbar,
    // whereas a linked one keeps its old toolbar when the new one does not suit.
    Quick->GetItemLinks()->AddItem(button);
    TdxRibbonQuickAccessGroupButton* other = NewGroupButton(Notes);
    Quick->GetItemLinks()->AddItem(other);
    struct Case
    {
        const char* what;
        TdxBar* value;
        TdxBar* kept;
    };
    // The rows run in order on the same button, so what is kept depends on the row before. The
    // first three values are refused and leave Navigate, About is then accepted, and nullptr
    // clears it. Moving a row means working out the kept values again.
    const Case cases[] = {
        {"a toolbar outside the ribbon", Plain, Navigate},
        {"the quick-access toolbar itself", Quick, Navigate},
        {"a group that already has a button", Notes, Navigate},
        {"a group of another tab", About, About},
        {"none", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        button->SetToolbar(c.value);
        EXPECT_EQ(button->GetToolbar(), c.kept) << c.what;
    }
    EXPECT_TRUE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(Ribbon, About));
    EXPECT_FALSE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(Ribbon, Plain));
    // Without a ribbon the answer is false, even for a toolbar that is shown in one.
    EXPECT_FALSE(TdxRibbonQuickAccessGroupButton::IsToolbarInRibbon(nullptr, About));
}

TEST_F(RibbonGroupButtonTest, TheCaptionIsTheGroupsAndADestroyedToolbarLeavesTheButtonWithout)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(Notes);
    Quick->GetItemLinks()->AddItem(button);
    EXPECT_EQ(button->GetCaption(), "Заметки"_cp);
    // The button reads its caption from its toolbar, so setting one on the button changes nothing
    // that GetCaption returns.
    button->SetCaption("Своё"_cp);
    EXPECT_EQ(button->GetCaption(), "Заметки"_cp) << "a caption of its own is ignored";
    EXPECT_FALSE(button->IsCaptionStored());
    Notes->SetCaption("Мои заметки"_cp);
    EXPECT_EQ(button->GetCaption(), "Мои заметки"_cp) << "renaming the group renames the button";
    EXPECT_EQ(Quick->GetItemLinks()->GetLink(0)->GetCaption(), "Мои заметки"_cp);

    // Deletes the bar while the button still refers to it. The button must drop the reference by
    // itself, after which its caption is empty. Placing then succeeds although the button is
    // already linked to Quick, because without a toolbar there is no group to count twice.
    delete Notes;
    Notes = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetToolbar(), nullptr);
    EXPECT_EQ(button->GetCaption(), "");
    EXPECT_EQ(Placing(button, Quick), "") << "a button without a toolbar may stay";
}
TEST_F(RibbonGroupButtonTest, AGroupWindowsMenuAddsAndRemovesItsGroupButton)
{
    auto* menu = new TdxBarPopupMenu(Form);
    menu->SetBarManager(Manager);
    TdxRibbonContextCommands* commands = Ribbon->GetContextCommands();
    const TNotifyEvent onClick([commands](TObject* sender) { commands->PopupMenuItemClick(sender); });
    // Fills the menu and returns the command at link 0, so the test depends on the newest command
    // standing there. In each call one of the last two arguments is nullptr: a group without a
    // link yields the add command, a link without a group the remove command.
    auto command = [&](TdxBarItemLink* under, TdxBar* group) {
        commands->AddRibbonPopupCommands(menu->GetItemLinks(), {rpmiQATAddRemoveItem}, onClick, under, group);
        return static_cast<TdxBarButton*>(menu->GetItemLinks()->GetLink(0)->GetItem());
    };
    TdxBarButton* add = command(nullptr, Notes);
    EXPECT_EQ(add->GetCaption(), "Добавить на Панель быстрого доступа"_cp);
    ASSERT_TRUE(add->GetEnabled());
    // Calls the click handler directly with the command as sender, so the menu need not be opened.
    commands->PopupMenuItemClick(add);
    ASSERT_EQ(Quick->GetItemLinks()->Count(), 1);
    TdxBarItemLink* link = Quick->GetItemLinks()->GetLink(0);
    auto* button = dynamic_cast<TdxRibbonQuickAccessGroupButton*>(link->GetItem());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetToolbar(), Notes);
    EXPECT_FALSE(command(nullptr, Notes)->GetEnabled()) << "one button per group";

    TdxBarButton* remove = command(link, nullptr);
    EXPECT_EQ(remove->GetCaption(), "Удалить из Панели быстрого доступа"_cp);
    // The guard must be made before the click. Afterwards the button pointer may dangle, and the
    // guard can still tell whether the object lives without touching it.
    TcxObjectLinkGuard buttonAlive(button);
    commands->PopupMenuItemClick(remove);
    EXPECT_FALSE(buttonAlive.Alive()) << "removing the button deletes the command";
    EXPECT_EQ(Quick->GetItemLinks()->Count(), 0);
}

TEST_F(RibbonGroupButtonTest, AGroupGivingUpItsToolbarLeavesTheButtonWithout)
{
    TdxRibbonQuickAccessGroupButton* button = NewGroupButton(About);
    Quick->GetItemLinks()->AddItem(button);
    ASSERT_EQ(button->GetToolbar(), About);
    // The bar stays alive here, unlike when it is deleted: the group merely lets go of it. That is
    // enough for the button to lose its toolbar, and the group itself leaves the tab, whose group
    // count drops to 0.
    Ribbon->GetTabs()->Items(1)->GetGroups()->Items(0)->SetToolBar(nullptr);
    EXPECT_EQ(button->GetToolbar(), nullptr);
    EXPECT_EQ(Ribbon->GetTabs()->Items(1)->GetGroups()->Count(), 0);
}

// --- The button on the quick-access toolbar and its popup ------------------------------------------------

// A group's caption button turns hot under the pointer and shows its screen tip, as an item
// does, in the manager's hint window; moving off it takes the hint away.
TEST_F(RibbonGroupButtonTest, AGroupsCaptionButtonShowsItsScreenTipWhileThePointerIsOnIt)
{
    auto* repository = new TdxBarScreenTipRepository(Form);
    TdxBarScreenTip* tip = repository->GetItems()->Add();
    tip->GetHeader()->SetText("Параметры навигации"_cp);
    tip->GetDescription()->SetText("Масштаб, слои и подписи карты"_cp);
    auto* button = static_cast<TdxBarCaptionButton*>(Navigate->GetCaptionButtons()->Add());
    // Both a plain hint and a screen tip are set, so that the view info checked later shows the
    // screen tip taking precedence.
    button->SetHint("Параметры"_cp);
    button->SetScreenTip(tip);
    TdxBarControl* window = Navigate->GetBarControl();
    ASSERT_NE(window, nullptr);
    // Makes the window paint at once, frame included, so that the button's Rect is filled in
    // before the pointer position is worked out from it.
    RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    test_driver::PumpUntilIdle();
    ASSERT_FALSE(IsRectEmpty(button->Rect)) << "laid out in the group's caption";

    RECT frame;
    ::GetWindowRect(window->Handle(), &frame);
    // Rect is relative to the window's top left corner, not to its client area, so the window
    // origin is added to its centre. With the window at 100 and the button from 40 to 52, the
    // pointer goes to 100 + 46 = 146.
    const TPoint onButton{frame.Left + (button->Rect.Left + button->Rect.Right) / 2,
                          frame.Top + (button->Rect.Top + button->Rect.Bottom) / 2};
    test_driver::MoveMouse(onButton);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetState(), TdxBarCaptionButton::kHot);
    EXPECT_EQ(Manager->HintObject, button);
    EXPECT_TRUE(IsBarHintTimerRunning()) << "shown after the window's pause";
    // Shows the hint without waiting for the timer that was just found running.
    ShowBarHintNow(Manager);
    ASSERT_TRUE(IsBarHintVisible());
    auto* info = dynamic_cast<TdxBarScreenTipViewInfo*>(BarHintWindow()->GetViewInfo());
    ASSERT_NE(info, nullptr) << "the screen tip, not the plain hint";
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("ribbon_group_caption_button_tip.png"));

    // A point near the window's corner, away from the button but still inside the window.
    test_driver::MoveMouse({frame.Left + 5, frame.Top + 5});
    test_driver::PumpUntilIdle();
    EXPECT_EQ(button->GetState(), TdxBarCaptionButton::kNormal);
    EXPECT_FALSE(IsBarHintVisible());

    // The button still refers to the tip at this point, and must clear that reference when the tip
    // is deleted.
    delete tip;
    EXPECT_EQ(button->GetScreenTip(), nullptr) << "a freed tip is forgotten";
}

// A press on a group's caption button looks pressed while the pointer stays on it and clicks the
// button when let go over it; let go elsewhere, nothing is clicked and the mouse is free again.
TEST_F(RibbonGroupButtonTest, AGroupsCaptionButtonClicksOnlyWhenReleasedOverIt)
{
    auto* button = static_cast<TdxBarCaptionButton*>(Navigate->GetCaptionButtons()->Add());
    int clicks = 0;
    TObject* sender = nullptr;
    // The handler captures locals by reference, so it may run only while this test function is
    // active.
    button->OnClick = TNotifyEvent([&](TObject* s) { ++clicks; sender = s; });
    TdxBarControl* window = Navigate->GetBarControl();
    ASSERT_NE(window, nullptr);
    RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    test_driver::PumpUntilIdle();
    ASSERT_FALSE(IsRectEmpty(button->Rect));
    RECT frame;
    ::GetWindowRect(window->Handle(), &frame);
    const TPoint onButton{frame.Left + (button->Rect.Left + button->Rect.Right) / 2,
                          frame.Top + (button->Rect.Top + button->Rect.Bottom) / 2};
    const TPoint offButton{frame.Left + 5, frame.Top + 5};
    // Pumps after each posted action, so that the window has handled it before the state is read.
    const auto mouse = [](NativeMouseAction action, const TPoint& p) {
        PostNativeMouse(action, p);
        test_driver::PumpUntilIdle();
    };

    struct Case
    {
        const char* Name;
        bool ReleasedOver;
        int Clicks;
        int StateAfter;
    };
    // The final state follows from where the pointer is at release: over the button it stays hot,
    // elsewhere it is normal. Both rows press on the button and move off it; the first row also
    // moves back before letting go.
    for (const Case& c : {Case{"released over it", true, 1, TdxBarCaptionButton::kHot},
                          Case{"released elsewhere", false, 0, TdxBarCaptionButton::kNormal}}) {
        SCOPED_TRACE(c.Name);
        clicks = 0;
        mouse(NativeMouseAction::Move, onButton);
        mouse(NativeMouseAction::Press, onButton);
        EXPECT_EQ(button->GetState(), TdxBarCaptionButton::kPressed);
        EXPECT_EQ(clicks, 0) << "the press alone clicks nothing";
        if (c.ReleasedOver) {
            EXPECT_TRUE(test_driver::Screenshot("ribbon_group_caption_button_pressed.png"));
        }
        mouse(NativeMouseAction::Move, offButton);
        EXPECT_EQ(button->GetState(), TdxBarCaptionButton::kNormal) << "off the button it looks idle";
        if (c.ReleasedOver) {
            mouse(NativeMouseAction::Move, onButton);
            EXPECT_EQ(button->GetState(), TdxBarCaptionButton::kPressed) << "back on it, pressed again";
        }
        mouse(NativeMouseAction::Release, c.ReleasedOver ? onButton : offButton);
        EXPECT_EQ(clicks, c.Clicks);
        EXPECT_EQ(button->GetState(), c.StateAfter);
        // If the window kept the mouse capture after the release, later mouse input would still go
        // to it.
        EXPECT_NE(GetCapture(), window->Handle()) << "the mouse is let go";
        // Takes the pointer off the button so that the next row does not start with it hot.
        mouse(NativeMouseAction::Move, offButton);
    }
    // The sender comes from the first row. The second row clicks nothing and so leaves it as it
    // was.
    EXPECT_EQ(sender, button);
}

// Caption buttons added to a shown group widen it so that its caption still ends before them;
// removed, they give the room back.
TEST_F(RibbonGroupButtonTest, AddingCaptionButtonsWidensTheGroupAndRemovingThemNarrowsIt)
{
    TdxBarControl* window = Navigate->GetBarControl();
    ASSERT_NE(window, nullptr);
    const int plainWidth = window->GetWidth();
    // Measured in the font of the group header, so that the caption's right edge can be worked out
    // below. With the content starting at 4 and a caption 60 wide, the buttons may begin at 64 or
    // further right.
    const int caption = MeasureFontTextWidth(Ribbon->GetFonts()->GetGroupHeaderFont(), Navigate->GetCaption());
    TdxBarCaptionButtons* buttons = Navigate->GetCaptionButtons();
    int width = plainWidth;
    // The number is just a label for the trace. Each pass adds one button and compares with the
    // width left by the pass before, so the second button must widen the group again.
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        buttons->Add();
        test_driver::PumpUntilIdle();
        RedrawWindow(window->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        const TRect text = Ribbon->GetPartContentRect({0, 0, window->GetWidth(), window->GetHeight()}, rspGroup);
        const TRect bounds = buttons->GetRect();
        ASSERT_FALSE(IsRectEmpty(bounds));
        EXPECT_LE(text.Left + caption, bounds.Left) << "the caption ends before the buttons";
        EXPECT_GT(window->GetWidth(), width) << "each button widens the group";
        width = window->GetWidth();
    }
    EXPECT_TRUE(test_driver::Screenshot("ribbon_group_caption_buttons_added.png"));
    // The width must return exactly to the value measured before the first button was added.
    buttons->Clear();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(window->GetWidth(), plainWidth);
}

// Adds a linked button for Navigate and counts the clicks of the command inside that group. The
// helpers look up the window and the control on every call instead of storing them, because
// rebuilding the bar replaces the controls.
class RibbonGroupButtonControlTest : public RibbonGroupButtonTest
{
protected:
    void SetUp() override
    {
        RibbonGroupButtonTest::SetUp();
        // This item is the one GroupBar put on the bar. Clicks therefore tells whether the group's
        // command ran, not whether the group button was pressed.
        Navigate->GetItemLinks()->GetLink(0)->GetItem()->OnClick = TNotifyEvent([this](TObject*) { ++Clicks; });
        Button = NewGroupButton(Navigate);
        Quick->GetItemLinks()->AddItem(Button);
        test_driver::PumpUntilIdle();
    }
    TdxRibbonQuickAccessBarControl* Window() { return static_cast<TdxRibbonQuickAccessBarControl*>(Quick->GetBarControl()); }
    TdxRibbonQuickAccessGroupButtonControl* Control()
    {
        // Gives nullptr when the link shows through a control of another class, which lets a test
        // assert the class.
        return dynamic_cast<TdxRibbonQuickAccessGroupButtonControl*>(Quick->GetItemLinks()->GetLink(0)->GetControl());
    }
    TPoint ButtonCentre()
    {
        // The item's rectangle is in the client coordinates of the toolbar window, which therefore
        // does the conversion to screen coordinates.
        const TRect r = Control()->GetItemRect();
        return Window()->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    void Press(const TPoint& p)
    {
        test_driver::Click(p);
        test_driver::PumpUntilIdle();
    }
    static TPoint CentreOf(TControl* control)
    {
        return control->ClientToScreen({control->GetClientWidth() / 2, control->GetClientHeight() / 2});
    }
    TdxRibbonQuickAccessGroupButton* Button = nullptr;
    int Clicks = 0;
};

TEST_F(RibbonGroupButtonControlTest, TheButtonShowsTheGroupsGlyphOnlyAndItsCaptionAsHint)
{
    TdxRibbonQuickAccessGroupButtonControl* control = Control();
    ASSERT_NE(control, nullptr) << "the item class shows through its own control";
    EXPECT_TRUE(control->IsDropDown());
    EXPECT_FALSE(control->CanSelectNonEdit());
    EXPECT_EQ(control->GetRealPaintParts(), kPaintPartGlyph);
    EXPECT_EQ(control->GetHint(), "Навигация"_cp);
    Navigate->SetCaption("Переходы"_cp);
    EXPECT_EQ(control->GetHint(), "Переходы"_cp) << "the hint follows the group's caption";

    TBitmap* glyph = nullptr;
    TCustomImageList* images = nullptr;
    // An arbitrary marker: it must still be there after the calls, which shows that no image list
    // index was written.
    int index = 7;
    EXPECT_FALSE(control->GetImageData(0, true, glyph, images, index)) << "a group without a glyph shows none";
    EXPECT_EQ(glyph, nullptr);
    TBitmap picture;
    picture.SetSize(16, 16);
    Navigate->SetGlyph(&picture);
    EXPECT_TRUE(control->GetImageData(0, true, glyph, images, index));
    // Compared with the bar's own glyph rather than with the local picture, so the test holds
    // whether or not the bar makes a copy.
    EXPECT_EQ(glyph, Navigate->GetGlyph());
    EXPECT_EQ(images, nullptr);
    EXPECT_EQ(index, 7) << "the index is left alone";

    // GetDrawParams returns what was last calculated, so the parameters are refreshed before they
    // are read.
    control->CalcDrawParams(true);
    EXPECT_TRUE(control->GetDrawParams()->Enabled);
    EXPECT_FALSE(control->GetDrawParams()->DroppedDown);
}

TEST_F(RibbonGroupButtonControlTest, APressOpensTheGroupBelowTheButtonAndASecondPressClosesIt)
{
    Press(ButtonCentre());
    TdxRibbonQuickAccessGroupButtonPopupBarControl* popup = Control()->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(IsWindowVisible(popup->Handle()));
    EXPECT_TRUE(popup->GetIsActive()) << "the popup is the active bar window";
    // The popup shows the group's own bar, while its parent window is the quick-access toolbar
    // that holds the button.
    EXPECT_EQ(popup->GetParentBar(), Navigate);
    EXPECT_EQ(popup->ParentBarControl(), Window());
    EXPECT_EQ(popup->GetBehaviorOptions(), kRibbonBarBehaviorOptions);
    EXPECT_EQ(popup->GetItemLinks()->Count(), 1);
    EXPECT_FALSE(IsRectEmpty(popup->GetItemLinks()->GetLink(0)->GetItemRect()));
    RECT shown;
    ::GetWindowRect(popup->Handle(), &shown);
    const TRect r = Control()->GetItemRect();
    // The popup is expected with its top left corner at the button's bottom left corner, both in
    // screen coordinates.
    const TPoint below = Window()->ClientToScreen({r.Left, r.Bottom});
    EXPECT_EQ(shown.Left, below.X);
    EXPECT_EQ(shown.Top, below.Y);
    Control()->CalcDrawParams(true);
    EXPECT_TRUE(Control()->GetDrawParams()->DroppedDown) << "the button shows pressed while open";

    // The press lands on the button while its popup is open, so it could close the popup and open
    // it again. The check is repeated after another pump to catch a reopening that arrives through
    // a posted message.
    Press(ButtonCentre());
    EXPECT_EQ(Control()->GetPopup(), nullptr) << "the closing press does not open it again";
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Control()->GetPopup(), nullptr);
    Press(ButtonCentre());
    EXPECT_NE(Control()->GetPopup(), nullptr) << "the next press opens it again";
}

TEST_F(RibbonGroupButtonControlTest, APressElsewhereClosesThePopupAndACommandInItRunsAndClosesIt)
{
    Press(ButtonCentre());
    ASSERT_NE(Control()->GetPopup(), nullptr);
    // The middle of the groups area lies outside both popup and button. Clicks staying 0 confirms
    // that this press did not hit the group's command either.
    Press(CentreOf(Ribbon->GetActiveTab()->GetGroupsDockControl()));
    EXPECT_EQ(Control()->GetPopup(), nullptr) << "a press outside closes it";
    EXPECT_EQ(Clicks, 0);

    Press(ButtonCentre());
    TdxRibbonQuickAccessGroupButtonPopupBarControl* popup = Control()->GetPopup();
    ASSERT_NE(popup, nullptr);
    const TRect item = popup->GetItemLinks()->GetLink(0)->GetItemRect();
    Press(popup->ClientToScreen({(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2}));
    EXPECT_EQ(Clicks, 1) << "the group's command ran";
    EXPECT_EQ(Control()->GetPopup(), nullptr) << "and its popup closed";
}

TEST_F(RibbonGroupButtonControlTest, TheButtonIsNoLongerHotOnceItsPopupClosedWithThePointerElsewhere)
{
    const TPoint elsewhere = CentreOf(Ribbon->GetActiveTab()->GetGroupsDockControl());
    // With Esc the popup closes while the pointer is still over the button, and the press
    // elsewhere follows. In the other pass that press itself closes the popup. The button must end
    // up not hot either way.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "closed by Esc, then a press elsewhere" : "closed by a press elsewhere");
        Press(ButtonCentre());
        ASSERT_NE(Control()->GetPopup(), nullptr);
        if (byEscape) {
            test_driver::PressKey(VK_ESCAPE);
            test_driver::PumpUntilIdle();
        }
        Press(elsewhere);
        ASSERT_EQ(Control()->GetPopup(), nullptr);
        // The bars notice the pointer gone from a window on their tracking timer.
        test_driver::AdvanceClock(500);
        test_driver::PumpUntilIdle();
        Control()->CalcDrawParams(true);
        EXPECT_EQ(Control()->GetDrawParams()->HotPartIndex, kHotPartNone);
        EXPECT_FALSE(Control()->GetDrawParams()->DroppedDown);
    }
}

TEST_F(RibbonGroupButtonControlTest, WithoutAToolbarTheButtonIsDisabledAndOpensNothing)
{
    TdxRibbonQuickAccessGroupButton* empty = NewGroupButton(nullptr);
    Quick->GetItemLinks()->AddItem(empty);
    test_driver::PumpUntilIdle();
    // Link 0 is the fixture's button for Navigate, so the one just added is at 1.
    auto* control = dynamic_cast<TdxRibbonQuickAccessGroupButtonControl*>(Quick->GetItemLinks()->GetLink(1)->GetControl());
    ASSERT_NE(control, nullptr);
    control->CalcDrawParams(true);
    EXPECT_FALSE(control->GetDrawParams()->Enabled);
    // Opening by click and opening by key are tried separately, as both have to refuse a button
    // without a group.
    control->DropDown(true);
    EXPECT_EQ(control->GetPopup(), nullptr);
    control->DropDownByKey();
    EXPECT_EQ(control->GetPopup(), nullptr);

    // On the toolbar the keyboard has made active, a key opens a button with a group as a click
    // does; closing up frees the popup.
    Window()->ActivateForKeyboard(Control());
    Control()->DropDownByKey();
    test_driver::PumpUntilIdle();
    ASSERT_NE(Control()->GetPopup(), nullptr);
    Control()->CloseUp(false);
    // Closing up hides the popup at once but frees it later, from the message queue. Its handle
    // can therefore still be read here, and GetPopup gives nullptr only after the pump.
    EXPECT_FALSE(IsWindowVisible(Control()->GetPopup()->Handle()));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Control()->GetPopup(), nullptr);
    // Ends the keyboard activation started above, so the toolbar is not left active when the
    // fixture is torn down.
    Window()->SetIsActive(false);
}

TEST_F(RibbonGroupButtonControlTest, DestroyingTheOpenGroupsToolbarOrTheButtonFreesThePopup)
{
    Press(ButtonCentre());
    ASSERT_NE(Control()->GetPopup(), nullptr);
    Window()->RebuildBar(true);  // the control goes with its popup
    test_driver::PumpUntilIdle();
    // Asked for again because the rebuild made a new control; a pointer kept from before would
    // dangle.
    ASSERT_NE(Control(), nullptr);
    EXPECT_EQ(Control()->GetPopup(), nullptr);
    Press(ButtonCentre());
    ASSERT_NE(Control()->GetPopup(), nullptr);
    // Deletes the item while its popup is open. Its link must go with it, leaving the toolbar
    // empty.
    delete Button;
    Button = nullptr;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Quick->GetItemLinks()->Count(), 0);
}

TEST_F(RibbonGroupButtonControlTest, OnlyTheQuickAccessWindowsDesignMenuOffersAGroupButton)
{
    // Counts how often the editor is offered instead of just looking for it, so the expected 1
    // also rules out a double registration.
    auto editorsOf = [](TClass windowClass) {
        std::vector<TClass> list;
        GetBarDesignController()->GetDesignHelper(windowClass)->GetItemEditorClasses(list);
        return std::count(list.begin(), list.end(), ClassOf<TdxAddGroupButtonEditor>());
    };
    EXPECT_EQ(editorsOf(ClassOf<TdxRibbonQuickAccessBarControl>()), 1);
    EXPECT_EQ(editorsOf(ClassOf<TdxBarControl>()), 0);
    EXPECT_EQ(editorsOf(ClassOf<TdxRibbonGroupBarControl>()), 0);
    EXPECT_EQ(editorsOf(ClassOf<TdxRibbonStatusBarBarControl>()), 0) << "nor a status bar toolbar's";
    auto* editor = ClassInstanceAs<TdxAddGroupButtonEditor>(ClassOf<TdxAddGroupButtonEditor>());
    ASSERT_NE(editor, nullptr);
    // The ampersand marks the accelerator letter and is part of the caption, which is also the key
    // GetItemClass is asked with.
    EXPECT_EQ(editor->GetCaption(), "Add Gro&upButton");
    EXPECT_EQ(editor->GetItemClass(editor->GetCaption()), ClassOf<TdxRibbonQuickAccessGroupButton>());

    // What the command makes at design time: a button without a toolbar, drawn enabled.
    TdxRibbonQuickAccessGroupButton* made = NewGroupButton(nullptr);
    Quick->GetItemLinks()->AddItem(made);
    test_driver::PumpUntilIdle();
    auto* control = dynamic_cast<TdxRibbonQuickAccessGroupButtonControl*>(Quick->GetItemLinks()->GetLink(1)->GetControl());
    ASSERT_NE(control, nullptr);
    // At run time a button without a toolbar is drawn disabled. In design mode it has to look
    // enabled, so the flag is set before the parameters are calculated and taken back afterwards.
    made->SetDesigning(true, false);
    control->CalcDrawParams(true);
    EXPECT_TRUE(control->GetDrawParams()->Enabled);
    made->SetDesigning(false, false);
}
} // namespace
