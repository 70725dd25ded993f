/*
 * Checks the bar manager's rules: who may own it, what its setters accept, where new toolbars go,
 * when changes are reported, how names are made, which painter and fonts apply, how groups and
 * freed items behave, and who may customize. Most tests call NewManager first and then work on the
 * fixture's Form and Manager; a few build managers by hand, on a second form where two are needed.
 * The application's main form and the customizing state reach beyond one manager, so tests that
 * change them put them back.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/control_routines.h"
#include "platform/forms/colors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

// Ties handler names to member functions so that they can be found by string. The compiler does
// not compare the strings with the members, so a renamed method needs its string changed by hand.
template <> void ClassDescription<TBarsTestForm>::Describe(TClassTables& t)
{
    t.Method("ItemClick", &TBarsTestForm::ItemClick);
    t.Method("ColorSchemeClick", &TBarsTestForm::ColorSchemeClick);
}
IMPLEMENT_CLASS(TBarsTestForm)

namespace
{
using Managers = BarsTest;

TEST_F(Managers, BelongToAWindowedOwnerOnceEach)
{
    Application()->SetMainForm(Form);
    auto* manager = new TdxBarManager(nullptr);
    // Created with a null owner, the manager takes the application's main form, which is why that
    // was set first.
    EXPECT_EQ(manager->Owner(), Form);
    try {
        // The constructor itself throws, so the language releases the memory of the refused object
        // and there is no pointer to delete.
        new TdxBarManager(Form);
        FAIL() << "a second manager was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A control should contain only a single TdxBarManager");
    }
    TComponent plain(nullptr);
    try {
        new TdxBarManager(&plain);
        FAIL() << "a manager without a windowed owner was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TdxBarManager should have TWinControl as its Owner");
    }
    // The two refused managers must leave no entry behind in the list; just the first one counts.
    EXPECT_EQ(BarManagers().size(), 1u);
    Application()->SetMainForm(nullptr);
}

TEST_F(Managers, SettersClampOrIgnoreBadValues)
{
    NewManager();
    Manager->SetButtonArrowWidth(1);
    Manager->SetLargeButtonArrowWidth(1);
    Manager->SetWaitForDockingTime(-1);
    EXPECT_EQ(Manager->GetButtonArrowWidth(), 11);
    EXPECT_EQ(Manager->GetLargeButtonArrowWidth(), 13);
    EXPECT_EQ(Manager->GetWaitForDockingTime(), 21);
    Manager->SetRegistryPath("Software\\Bars");
    EXPECT_EQ(Manager->GetRegistryPath(), "\\Software\\Bars\\");
    Manager->SetRegistryPath("");
    EXPECT_EQ(Manager->GetRegistryPath(), "");

    // The thresholds agree with 100 / (100 - percents): 95 gives 100 / 5 = 20, 99 gives 100, 50
    // gives 2 and 0 gives 1. At 100 the divisor would be zero and the threshold is 0 instead; 150
    // is first cut to 100.
    struct Case { int percents; int expectedPercents; int threshold; };
    const Case cases[] = {{95, 95, 20}, {99, 99, 100}, {100, 100, 0}, {150, 100, 0}, {50, 50, 2}, {0, 0, 1}};
    for (const Case& c : cases) {
        Manager->SetMostRecentItemsPercents((unsigned char)c.percents);
        EXPECT_EQ(Manager->GetMostRecentItemsPercents(), c.expectedPercents) << c.percents;
        EXPECT_EQ(Manager->GetRecentItemsThreshold(), c.threshold) << c.percents;
    }
}

TEST_F(Managers, DockColorFollowsTheOwnerUntilSet)
{
    NewManager();
    Form->SetColor(clRed);
    EXPECT_EQ(Manager->GetDockColor(), clRed);
    EXPECT_FALSE(Manager->IsDockColorStored());
    Manager->SetDockColor(clBlue);
    // Setting a colour also ends the following of the owner, and from then on the colour counts as
    // one to be stored.
    EXPECT_FALSE(Manager->GetAutoDockColor());
    EXPECT_EQ(Manager->GetDockColor(), clBlue);
    EXPECT_TRUE(Manager->IsDockColorStored());
}

TEST_F(Managers, AddToolbarNamesAndPlacesNewBars)
{
    NewManager();
    const TRect workArea = GetMonitorWorkArea({0, 0});
    Form->SetBounds(workArea.Left, workArea.Top + 40, 300, 200);
    TdxBar* first = Manager->AddToolbar();
    EXPECT_EQ(first->GetCaption(), "Панель 1"_cp);
    // The float place is 10 pixels right of the form, level with its top: with a work area
    // starting at 0 that is 0 + 300 + 10 = 310.
    EXPECT_EQ(first->GetFloatLeft(), workArea.Left + 300 + 10);
    EXPECT_EQ(first->GetFloatTop(), workArea.Top + 40);
    EXPECT_EQ(first->GetDockingStyle(), dsTop);
    EXPECT_TRUE(first->GetVisible());
    EXPECT_FALSE(first->GetOneOnRow());
    TdxBar* second = Manager->AddToolbar();
    EXPECT_EQ(second->GetCaption(), "Панель 2"_cp);
    EXPECT_EQ(second->GetRow(), 1);
    TdxBar* menu = Manager->AddToolbar(/*isMainMenu=*/true);
    EXPECT_EQ(Manager->GetMainMenuBar(), menu);
    // The main menu takes row 0 although it was added third, after toolbars had been placed.
    EXPECT_EQ(menu->GetRow(), 0);
}

// A form that fills the work area (maximised, its frame just outside) leaves no room beside it:
// the new toolbar's float place lies past the screen's edge, yet once floated its window is on
// the work area, where the user can take it.
TEST_F(Managers, ANewToolbarOfAFormFillingTheScreenFloatsOnTheWorkArea)
{
    NewManager();
    const TRect workArea = GetMonitorWorkArea({0, 0});
    // The form reaches 4 pixels past the work area on each side. On one 1920 wide and starting at
    // 0, its right edge is 1924 and the float place 1934, off the area, so floating has to move
    // the window back.
    Form->SetBounds(workArea.Left - 4, workArea.Top - 4, workArea.Width() + 8, workArea.Height() + 8);
    Form->Show();
    TdxBar* bar = Manager->AddToolbar();
    bar->GetItemLinks()->AddItem(NewItem<TdxBarButton>("bbFloated", "Floated"));
    bar->SetDockingStyle(dsNone);
    test_driver::PumpUntilIdle();
    ASSERT_NE(bar->GetBarControl(), nullptr);
    RECT frame{};
    GetWindowRect(bar->GetBarControl()->Handle(), &frame);
    TRect inside{};
    // The overlap equals the window's frame just when the frame lies wholly inside the work area;
    // a partly hidden window gives a smaller rectangle.
    EXPECT_TRUE(IntersectRect(inside, frame, workArea) && inside == TRect(frame))
        << frame.Left << "," << frame.Top << " - " << frame.Right << "," << frame.Bottom;
}

// The main menu's window is the main menu bar's while it shows one; none without that bar.
TEST_F(Managers, TheMainMenuControlIsTheMainMenuBarsWindow)
{
    NewManager();
    Form->Show();
    Manager->AddToolbar();
    EXPECT_EQ(Manager->GetMainMenuControl(), nullptr) << "no main menu bar";
    TdxBar* menu = Manager->AddToolbar(/*isMainMenu=*/true);
    // Without this check a missing window would make the next comparison pass, null against null.
    ASSERT_NE(menu->GetBarControl(), nullptr);
    EXPECT_EQ(Manager->GetMainMenuControl(), menu->GetBarControl());
    menu->SetVisible(false);
    EXPECT_EQ(Manager->GetMainMenuControl(), nullptr) << "a hidden main menu has no window";
}

TEST_F(Managers, ModificationNoticesWaitForTheLock)
{
    NewManager();
    Manager->SetDesigning(true, false);
    Manager->NotifyModified();
    EXPECT_EQ(Manager->ModifiedCount(), 1);
    // Locks nest and gather notices into one. After two locks and two notices the first unlock
    // leaves the count at 1; the second brings it to 2, not 3.
    Manager->LockModified();
    Manager->LockModified();
    Manager->NotifyModified();
    Manager->NotifyModified();
    Manager->UnlockModified();
    EXPECT_EQ(Manager->ModifiedCount(), 1);
    Manager->UnlockModified();
    EXPECT_EQ(Manager->ModifiedCount(), 2);
    Manager->SetDesigning(false, false);
}

// Links marked internal (the menus the system fills for itself) change without the designer hearing.
TEST_F(Managers, ChangesToInternalLinksLeaveTheLayoutUnmodified)
{
    NewManager();
    auto* button = NewItem<TdxBarButton>("dxBarButton1");
    Manager->SetDesigning(true, false);
    for (const bool internal : {false, true}) {
        SCOPED_TRACE(internal ? "internal" : "reported");
        auto* subItem = NewItem<TdxBarSubItem>(internal ? "dxBarSubItem2" : "dxBarSubItem1");
        subItem->GetItemLinks()->SetInternal(internal);
        // Read after the sub-item is made and marked, so that the comparison sees just what
        // AddItem does. It asks for more than before, not for exactly one more.
        const Integer before = Manager->ModifiedCount();
        subItem->GetItemLinks()->AddItem(button);
        EXPECT_EQ(Manager->ModifiedCount() > before, !internal);
        EXPECT_EQ(subItem->GetItemLinks()->Count(), 1) << "the change itself is made either way";
    }
    Manager->SetDesigning(false, false);
}

TEST_F(Managers, UniqueNamesAndCaptions)
{
    NewManager();
    EXPECT_EQ(Manager->GetUniqueItemName(ClassOf<TdxBarButton>()), "dxBarButton1");
    NewItem<TdxBarButton>("dxBarButton1");
    EXPECT_EQ(Manager->GetUniqueItemName(ClassOf<TdxBarButton>()), "dxBarButton2");
    NewBar("Панель 1"_cp.c_str());
    EXPECT_EQ(Manager->GetUniqueBarCaption("Панель "_cp), "Панель 2"_cp);
    EXPECT_EQ(Manager->GetBars()->GetBar(0)->Name(), "BarManagerBar1");
    EXPECT_EQ(Manager->GetUniqueBarName("BarManagerBar"), "BarManagerBar2");
    EXPECT_FALSE(Manager->CanReset());  // made in code, not read from a form
}

TEST_F(Managers, RenamingRenamesOnlyItsOwnItems)
{
    auto* first = new TdxBarManager(Form);
    first->SetName("dxBarManager1");
    auto* otherForm = new TBarsTestForm(nullptr);
    auto* tenth = new TdxBarManager(otherForm);
    tenth->SetName("dxBarManager10");
    auto* lookalike = static_cast<TdxBarItem*>(tenth->CreateItem(ClassOf<TdxBarButton>()));
    // This name begins with the text dxBarManager1 too. Replacing the bare prefix would turn it
    // into Bars0Button, so the rename has to go by the item's manager and not by the name alone.
    lookalike->SetName("dxBarManager10Button");
    auto* own = static_cast<TdxBarItem*>(first->CreateItem(ClassOf<TdxBarButton>()));
    own->SetName("dxBarManager1Button");
    // An item of this form that belongs to the other manager (as a frame's items do).
    auto* foreign = new TdxBarButton(tenth);
    // Moves the item to Form's component list although it was created for the other manager.
    // Walking the form's components therefore meets an item that must keep its name.
    tenth->RemoveComponent(foreign);
    Form->InsertComponent(foreign);
    foreign->SetName("dxBarManager10Other");
    first->SetDesigning(true, false);
    first->SetName("Bars");
    EXPECT_EQ(own->Name(), "BarsButton");
    EXPECT_EQ(foreign->Name(), "dxBarManager10Other");
    EXPECT_EQ(lookalike->Name(), "dxBarManager10Button");
    delete otherForm;
}

TEST_F(Managers, StyleChoosesThePainterClass)
{
    NewManager();
    struct Case { TdxBarManagerStyle style; TClass painter; };
    const Case cases[] = {{bmsStandard, ClassOf<TdxBarStandardPainter>()},
                          {bmsEnhanced, ClassOf<TdxBarEnhancedPainter>()},
                          {bmsFlat, ClassOf<TdxBarFlatPainter>()},
                          {bmsXP, ClassOf<TdxBarEnhancedPainter>()},  // no visual styles here
                          {bmsOffice11, ClassOf<TdxBarOffice11Painter>()}};
    for (const Case& c : cases) {
        Manager->SetStyle(c.style);
        EXPECT_EQ(Manager->GetCurrentPainterClass(), c.painter) << int(c.style);
    }
    Manager->SetStyle(bmsUseLookAndFeel);
    Manager->GetLookAndFeel()->SetKind(lfFlat);
    // Native style wins over the flat kind: the enhanced painter is chosen, as for bmsXP above. It
    // is turned off again below so that the next kind can take effect.
    Manager->GetLookAndFeel()->SetNativeStyle(true);
    EXPECT_EQ(Manager->GetCurrentPainterClass(), ClassOf<TdxBarEnhancedPainter>());
    Manager->GetLookAndFeel()->SetNativeStyle(false);
    Manager->GetLookAndFeel()->SetKind(lfOffice11);
    EXPECT_EQ(Manager->GetEffectiveStyle(), bmsOffice11);
    EXPECT_EQ(Manager->GetCurrentPainterClass(), ClassOf<TdxBarOffice11Painter>());
    Manager->SetStyle(bmsStandard);
    EXPECT_FALSE(Manager->UsesRecentItems());
}

TEST_F(Managers, FontsAndColours)
{
    struct Case { int height; int expected; };
    // Negative heights are character heights, and 11 is the least allowed: -10 becomes -11 while
    // -13 stays. Zero and the positive 12 also come out as -11.
    const Case cases[] = {{-10, -11}, {-8, -11}, {0, -11}, {12, -11}, {-11, -11}, {-13, -13}};
    for (const Case& c : cases)
        EXPECT_EQ(ClampBarFontHeight(c.height), c.expected) << c.height;
    // Without a theme the themed bar brush takes the face colour.
    EXPECT_EQ(ThemedBarFillColor(), clBtnFace);

    NewManager();
    EXPECT_TRUE(Manager->GetUseSystemFont());
    EXPECT_LE(Manager->GetBarFont()->GetHeight(), -11);
    // Scaling works the fonts out again without making the system's font the manager's own.
    for (bool scaled : {!Manager->GetScaled(), Manager->GetScaled()}) {
        // Both loop values are worked out before the first pass, so the first pass flips the
        // setting and the second puts the original back.
        Manager->SetScaled(scaled);
        EXPECT_TRUE(Manager->GetUseSystemFont()) << scaled;
        EXPECT_FALSE(Manager->IsFontStored()) << scaled;
    }
    int notices = 0;
    Manager->FontChangedHandlers().Add(TdxEventHandler([&notices](TObject*, const void*) { ++notices; }));
    Manager->GetFont()->SetName("Tahoma");
    EXPECT_FALSE(Manager->GetUseSystemFont());
    EXPECT_TRUE(Manager->IsFontStored());
    EXPECT_EQ(notices, 1);
    const COLORREF face = ColorToRGB(clBtnFace);
    const COLORREF bar = ColorToRGB(Manager->GetFlatBrushColor(1));
    // The bar colour lies 16 percent of the way from the face colour to white. MulDiv rounds to
    // the nearest: a red part of 212 gives 43 * 16 / 100 = 6.88, so 7, and the result is 219.
    EXPECT_EQ(GetRValue(bar), GetRValue(face) + MulDiv(255 - GetRValue(face), 16, 100));
    EXPECT_NE(Manager->GetFlatBrush(4), nullptr);
}

TEST_F(Managers, HandlerCollectionsKeepOneEntryPerHandler)
{
    TdxEventHandlerCollection handlers;
    std::vector<int> calls;
    struct Listener : TObject
    {
        Listener(std::vector<int>* calls, int id) : Calls(calls), Id(id) {}
        std::vector<int>* Calls;
        int Id;
        void Handle(TObject*, const void*) { Calls->push_back(Id); }
    } a(&calls, 1), b(&calls, 2);
    handlers.Add(TdxEventHandler(&a, &Listener::Handle));
    handlers.Add(TdxEventHandler(&b, &Listener::Handle));
    // A repeat of the first handler, which is not added: object and method decide equality, not
    // the wrapper. The first call therefore logs 1, 2 and the second, after the removal, just 2.
    handlers.Add(TdxEventHandler(&a, &Listener::Handle));
    EXPECT_EQ(handlers.Count(), 2);
    handlers.CallHandlers(nullptr, nullptr);
    handlers.Remove(TdxEventHandler(&a, &Listener::Handle));
    handlers.CallHandlers(nullptr, nullptr);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(Managers, GroupsRefuseRecursionAndPassStateDown)
{
    NewManager();
    auto* outer = Manager->CreateGroup();
    auto* inner = Manager->CreateGroup();
    auto* a = NewItem<TdxBarButton>("a");
    auto* b = NewItem<TdxBarButton>("b");
    outer->AddMember(a);
    outer->AddMember(inner);
    inner->AddMember(b);
    // The first pass adds outer to itself. The second adds outer to inner, which outer already
    // holds, so the refusal must look through nested groups and not just compare the two.
    for (TdxBarGroup* bad : {outer, inner}) {
        try {
            (bad == outer ? outer : inner)->AddMember(bad == outer ? outer : outer);
            FAIL() << "a recursive group was accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Группа не может входить сама в себя"_cp);
        }
    }
    // The state travels two levels: a is a direct member of outer, b is reached through inner.
    outer->SetEnabled(false);
    EXPECT_FALSE(a->GetEnabled());
    EXPECT_FALSE(b->GetEnabled());
    outer->SetVisible(ivNever);
    EXPECT_EQ(b->GetVisible(), ivNever);
    delete b;  // a freed member leaves its group
    EXPECT_EQ(inner->GetMemberCount(), 0);
}

// A manager freed before its owner takes its groups with it; a form reader that gives up on a
// half-read manager frees it so.
TEST_F(Managers, FreeingAManagerFreesItsGroups)
{
    NewManager();
    auto* group = Manager->CreateGroup();
    group->AddMember(NewItem<TdxBarButton>("a"));
    Manager->CreateGroup()->AddMember(group);
    const Integer owned = Form->ComponentCount();
    delete Manager;
    // The fixture's pointer is cleared because the object is gone already.
    Manager = nullptr;
    EXPECT_EQ(Form->ComponentCount(), owned - 4) << "the manager, its item and both groups";
}

// A freed item leaves the manager's list and its groups as an extraction, whichever end of the
// list it stands at; a form frees its items last first.
TEST_F(Managers, FreedItemsLeaveTheirListsAsExtractions)
{
    NewManager();
    auto* group = Manager->CreateGroup();
    std::vector<TdxBarButton*> items;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        items.push_back(NewItem<TdxBarButton>(name));
        group->AddMember(items.back());
    }
    std::vector<std::pair<AnsiString, TdxComponentListChangeKind>> heard;
    // The manager's own handler is kept and called from the replacement, so the list works as
    // usual while the test listens. It is put back at the end, since the replacement refers to
    // local variables.
    const TdxComponentListChangedEvent managerHandler = Manager->Items().OnComponentListChanged;
    Manager->Items().OnComponentListChanged =
        TdxComponentListChangedEvent([&](TObject* sender, TComponent* component, TdxComponentListChangeKind kind) {
            heard.emplace_back(component != nullptr ? component->Name() : AnsiString("?"), kind);
            if (managerHandler)
                managerHandler(sender, component, kind);
        });
    // The indexes refer to the local vector, which does not shrink, so they stay right after each
    // delete. Freeing e, a and c leaves b and d, in their old order, in both the manager and the
    // group.
    for (std::size_t index : {4u, 0u, 2u}) // the last, the first, then one in the middle
        delete items[index];
    ASSERT_EQ(Manager->GetItemCount(), 2);
    EXPECT_EQ(Manager->GetItem(0), items[1]);
    EXPECT_EQ(Manager->GetItem(1), items[3]);
    ASSERT_EQ(group->GetMemberCount(), 2);
    EXPECT_EQ(group->GetMember(0), items[1]);
    EXPECT_EQ(group->GetMember(1), items[3]);
    const std::vector<std::pair<AnsiString, TdxComponentListChangeKind>> expected = {
        {"e", clckExtracted}, {"a", clckExtracted}, {"c", clckExtracted}};
    // One notice per freed item, in the order of freeing, and the name must still be readable when
    // it comes.
    EXPECT_EQ(heard, expected);
    Manager->Items().OnComponentListChanged = managerHandler;
}
} // namespace

namespace
{
TEST_F(Managers, OnlyOneManagerCustomizesAtATime)
{
    NewManager();
    auto* otherForm = new TBarsTestForm(nullptr);
    auto* other = new TdxBarManager(otherForm);
    std::vector<std::string> log;
    Manager->OnShowCustomizingForm = TNotifyEvent([&log](TObject*) { log.push_back("show"); });
    Manager->OnHideCustomizingForm = TNotifyEvent([&log](TObject*) { log.push_back("hide"); });
    other->SetCustomizing(true);
    // The request is refused quietly while the other manager customizes: no exception, and no
    // entry in the log.
    Manager->SetCustomizing(true);
    EXPECT_FALSE(Manager->IsCustomizing());
    EXPECT_TRUE(Manager->IsOtherManagerCustomizing());
    other->SetCustomizing(false);
    Manager->SetCustomizing(true);
    Manager->SetCustomizing(true);
    EXPECT_TRUE(Manager->IsCustomizing());
    Manager->SetCustomizing(false);
    // Of the three requests to start, the first was refused and the third found customizing
    // already on, so the form is shown once and hidden once.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "hide"}));
    delete otherForm;
}
} // namespace
