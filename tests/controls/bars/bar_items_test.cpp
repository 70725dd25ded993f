/*
 * Checks how bar items react to property changes and clicks, driving buttons, combos, edits and a
 * separator directly from code. Each test first makes a manager, which the items, bars and links
 * it then builds rely on. Clicks are observed through handlers that write to locals of the test,
 * while placement and visibility are read back from the link list of a bar. The fixture is used as
 * it stands under another name, so tests share no state beyond what it sets up for each of them.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "platform/rtl/exceptions.h"

namespace
{
using Items = BarsTest;

// The hint is compared with the old caption stripped of its ampersand and trailing dots:
// "&Open..." counts as "Open", so that hint becomes "Save". Only the part before the bar character
// is replaced, an empty hint is filled from the new caption, and a hint that differs from the old
// caption is left alone.
TEST_F(Items, HintFollowsCaption)
{
    NewManager();
    struct Case { const char* caption; const char* hint; const char* newCaption; const char* expected; };
    const Case cases[] = {
        {"&Open...", "Open", "&Save...", "Save"},
        {"&Open...", "Open|Opens a file", "Close", "Close|Opens a file"},
        {"Open", "Something else", "Close", "Something else"},
        {"Open", "", "Cl&ose", "Close"},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto* item = NewItem<TdxBarButton>(("b" + std::to_string(n++)).c_str(), c.caption);
        item->SetHint(c.hint);
        item->SetCaption(c.newCaption);
        EXPECT_EQ(item->GetHint(), c.expected) << c.caption << " -> " << c.newCaption;
    }
}

TEST_F(Items, DownFollowsTheGroupRules)
{
    NewManager();
    auto* a = NewItem<TdxBarButton>("a");
    auto* b = NewItem<TdxBarButton>("b");
    auto* plain = NewItem<TdxBarButton>("plain");
    for (TdxBarButton* button : {a, b}) {
        button->SetButtonStyle(bsChecked);
        button->SetGroupIndex(1);
    }
    plain->SetGroupIndex(3);
    EXPECT_EQ(plain->GetGroupIndex(), 0);  // only checked buttons join groups
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());

    struct Step { TdxBarButton* button; bool down; bool aDown; bool bDown; };
    // The steps run on the same two buttons, so each row starts from the state the row before it
    // left; reordering them changes the expected values.
    const Step steps[] = {
        {a, true, true, false},
        {a, false, true, false},  // the only down button of a group without AllowAllUp stays down
        {b, true, false, true},   // pressing the other releases the first
        {b, false, false, true},
    };
    for (const Step& s : steps) {
        s.button->SetDown(s.down);
        EXPECT_EQ(a->GetDown(), s.aDown);
        EXPECT_EQ(b->GetDown(), s.bDown);
    }
    // Set on one button, the flag is read from the other, because it holds for the whole group. It
    // is what lets the next call release the last down button.
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->GetAllowAllUp());
    b->SetDown(false);
    EXPECT_FALSE(b->GetDown());
    // Pressed again so that the style change below has a down state to clear.
    b->SetDown(true);
    b->SetButtonStyle(bsDefault);
    EXPECT_FALSE(b->GetDown());  // a style change releases the button
}

// The log fixes the order of a click: the manager's handler runs before the button's own, and the
// button's handler already sees the toggled state. Once disabled, neither way of clicking adds an
// entry, so the log stays at two.
TEST_F(Items, ClickFromCodeTogglesThenRunsOnClick)
{
    NewManager();
    auto* button = NewItem<TdxBarButton>("check");
    button->SetButtonStyle(bsChecked);
    std::vector<std::string> log;
    Manager->OnClickItem = TdxBarClickItemEvent([&log](TdxBarManager*, TdxBarItem*) { log.push_back("manager"); });
    button->OnClick = TNotifyEvent([&log, button](TObject*) { log.push_back(button->GetDown() ? "down" : "up"); });
    button->DoClick();
    EXPECT_EQ(log, (std::vector<std::string>{"manager", "down"}));
    button->SetEnabled(false);
    button->DoClick();
    button->DirectClick();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Items, ExceptionsOfClicksGoToTheApplication)
{
    NewManager();
    auto* button = NewItem<TdxBarButton>("b");
    std::vector<AnsiString> reported;
    Application()->OnException = TExceptionEvent([&reported](TObject*, const Exception& e) { reported.push_back(e.Message()); });
    button->OnClick = TNotifyEvent([](TObject*) { throw Exception("broken"); });
    button->DirectClick();
    EXPECT_EQ(reported, (std::vector<AnsiString>{"broken"}));
    // The handler holds a reference to a local vector and the application object outlives this
    // test, so it must be detached before the vector goes.
    Application()->OnException = nullptr;
}

TEST_F(Items, AHandlerMayFreeItsOwnItem)
{
    NewManager();
    auto* button = NewItem<TdxBarButton>("b");
    TdxBar* bar = NewBar("Bar");
    bar->GetItemLinks()->AddItem(button);
    // The button pointer dangles after this handler runs, so the checks look the item up by name
    // and count the bar's links instead.
    button->OnClick = TNotifyEvent([](TObject* sender) { delete static_cast<TdxBarItem*>(sender); });
    button->DirectClick();
    EXPECT_EQ(Manager->FindItemByName("b"), nullptr);
    EXPECT_EQ(bar->GetItemLinks()->Count(), 0);
    // A link handler that frees its bar.
    TdxBar* other = NewBar("Other");
    auto* freer = NewItem<TdxBarButton>("freer");
    other->GetItemLinks()->AddItem(freer);
    // Here the item survives its bar: the click must return normally although the link's owner is
    // gone, leaving the item with no links.
    freer->OnClick = TNotifyEvent([other](TObject*) { delete other; });
    freer->DoClick();
    EXPECT_EQ(freer->GetLinkCount(), 0);
}

TEST_F(Items, AnActionHandlerRunsOnce)
{
    NewManager();
    auto* action = new TAction(Form);
    int runs = 0;
    action->OnExecute = TNotifyEvent([&runs](TObject*) { ++runs; });
    action->SetCaption("Print");
    action->SetShortCut(ShortCut('P', {ssCtrl}));
    auto* button = NewItem<TdxBarButton>("print");
    button->SetAction(action);
    EXPECT_EQ(button->GetCaption(), "Print");
    EXPECT_EQ(button->GetShortCut(), ShortCut('P', {ssCtrl}));
    EXPECT_TRUE(button->OnClick == action->OnExecute);
    EXPECT_FALSE(button->IsCaptionStored());
    button->DirectClick();
    // The button's OnClick equals the action's OnExecute, so a click that ran both would count
    // two.
    EXPECT_EQ(runs, 1);
    action->SetVisible(false);
    EXPECT_EQ(button->GetVisible(), ivNever);
    action->SetVisible(true);
    EXPECT_EQ(button->GetVisible(), ivAlways);
    // Setting the button's own visibility to a value unlike the action's ends the following;
    // otherwise hiding the action next would give ivNever.
    button->SetVisible(ivInCustomizing);
    action->SetVisible(false);
    EXPECT_EQ(button->GetVisible(), ivInCustomizing);  // no longer linked
    delete action;
    EXPECT_EQ(button->GetAction(), nullptr);
}

TEST_F(Items, CombosAndEdits)
{
    NewManager();
    auto* combo = NewItem<TdxBarCombo>("combo");
    for (const char* s : {"Alpha", "Beta", "Alps"})
        combo->GetItems()->Add(s);
    struct Case { const char* text; int expected; };
    // Case is ignored and the longest shared beginning wins, the earlier string on a tie: "alpx"
    // shares "alp" with both Alpha and Alps and gives 0, while "alps" matches Alps in full and
    // gives 2. No shared first letter, or empty text, gives -1.
    const Case cases[] = {{"alpx", 0}, {"al", 0}, {"alps", 2}, {"b", 1}, {"zeta", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(combo->FindPrefixItem(c.text), c.expected) << c.text;

    combo->SetText("Beta");
    EXPECT_EQ(combo->GetItemIndex(), 1);
    combo->SetText("Gamma");
    EXPECT_EQ(combo->GetItemIndex(), -1);
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->GetText(), "Alps");
    // Index 7 is past the three strings, so the selection and the text are both cleared.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), "");
    combo->GetItems()->Clear();
    combo->GetItems()->Add("");
    combo->GetItems()->Add("Central");
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->GetCurText(), "Central");

    // Ten strings in a list of eight rows: eight rows high, and the scroll bar is added.
    combo->GetItems()->Clear();
    for (int i = 0; i < 10; ++i)
        combo->GetItems()->Add("s" + std::to_string(i));
    // Ten rows of 13 are offered but eight count: 4 + 104 = 108.
    EXPECT_EQ(combo->CalcDropDownHeight(std::vector<Integer>(10, 13)), 4 + 8 * 13);
    // The strings are only 20 wide, so the requested 100 decides the result; the 4 and 17 taken
    // off are added back.
    EXPECT_EQ(combo->CalcDropDownWidth(100, std::vector<Integer>(10, 20), 17), 100 - 4 - 17 + 4 + 17);

    auto* edit = NewItem<TdxBarEdit>("edit");
    // Neither zero nor a negative width is taken as given; the width reads 100 afterwards.
    for (int width : {0, -5})
        edit->SetWidth(width);
    EXPECT_EQ(edit->GetWidth(), 100);
    int changes = 0;
    edit->OnChange = TNotifyEvent([&changes](TObject*) { ++changes; });
    edit->SetCurText("query");
    EXPECT_EQ(edit->GetText(), "query");
    EXPECT_EQ(changes, 1);
}

TEST_F(Items, ASeparatorRefusesEveryOwner)
{
    NewManager();
    TdxBar* bar = NewBar("Bar");
    auto* separator = NewItem<TdxBarSeparator>("sep");
    try {
        bar->GetItemLinks()->AddItem(separator);
        FAIL() << "a separator was placed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "На эту панель нельзя поместить разделитель"_cp);
    }
    // The refusal must not leave an empty link behind in the bar.
    EXPECT_EQ(bar->GetItemLinks()->Count(), 0);
}

TEST_F(Items, VisibilityReachesTheLinks)
{
    NewManager();
    TdxBar* bar = NewBar("Bar");
    auto* item = NewItem<TdxBarButton>("b");
    bar->GetItemLinks()->AddItem(item);
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 1);
    item->SetVisible(ivNever);
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 0);
    // The same value hides the link now and shows it once customizing starts, without the item
    // being touched again.
    item->SetVisible(ivInCustomizing);
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 0);
    Manager->SetCustomizing(true);
    EXPECT_EQ(bar->GetItemLinks()->GetShownLinkCount(), 1);
    Manager->SetCustomizing(false);
    item->SetCategory(99);
    EXPECT_EQ(item->GetCategory(), 0);  // out of range at run time: ignored
}
} // namespace
