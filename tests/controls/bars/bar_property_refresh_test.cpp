// The bar's and the manager's published setters keep the windows in step with the new value.

#include "tests/controls/bars/bar_toolbar_test_support.h"

#include "controls/bars/bar_component.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_link.h"
#include "platform/user/layered_windows.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace
{
// Calls bar and manager setters on live toolbar windows and checks that window and stored value
// agree afterwards. A typical test builds a bar with the ToolbarTest helpers, may float it or make
// it a status bar, drains pending messages, calls a setter and then reads the window's update
// region, bounds or recorded events. The drain has to come before a repaint check, because
// painting left over from set-up would otherwise count as the setter's work. BarDockTo extends the
// fixture with dock sites placed freely on a form. Bars, sites and groups are tied to the
// fixture's Manager and Form, apart from one test that builds a second pair.
class BarSetters : public ToolbarTest
{
protected:
    // The bar is hidden while its place and style change, so it comes up at its final place, 200
    // by 220. It returns the bar it was given so that it can wrap a NewToolbar call. Fetch the
    // window after this call, not before, since the bar is hidden and restyled in between.
    TdxBar* Floating(TdxBar* bar)
    {
        bar->SetVisible(false);
        bar->SetFloatLeft(200);
        bar->SetFloatTop(220);
        bar->SetDockingStyle(dsNone);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        return bar;
    }
    // No border, a whole row and the bottom edge together give the state in which SetSizeGrip
    // repaints; the same setter on a plain docked toolbar leaves the window alone.
    TdxBar* StatusBar(TdxBar* bar)
    {
        bar->SetBorderStyle(bbsNone);
        bar->SetWholeRow(true);
        bar->SetDockingStyle(dsBottom);
        test_driver::PumpUntilIdle();
        return bar;
    }
    // Whether a window waits to paint: the setter asked it to.
    static bool WaitsToPaint(TWinControl* window)
    {
        RECT r{};
        // The query leaves the update region as it is, so asking does not use up the pending paint
        // and the answer holds until messages are pumped.
        return GetUpdateRect(window->Handle(), &r, FALSE) != FALSE;
    }
};

// Docked needs no branch in the test below, since NewToolbar already hands out a docked bar.
enum class Place
{
    Docked,
    Floating,
    StatusBar
};

// Set runs twice on the same bar, so it must store a fixed value and not toggle one. Repaints is
// the expectation for the first call; the second is expected to repaint nothing in any row.
struct TRepaintCase
{
    const char* Name;
    Place Where;
    std::function<void(TdxBar*)> Set;
    bool Repaints;
};

// A changed value makes the window paint again where it shows the value; where it does not (a
// docked bar has no close button, a floating one does not wrap, the standard look has no
// customizing mark), the window is left alone.
TEST_F(BarSetters, AChangedValueRepaintsTheWindowThatShowsIt)
{
    // Each value here has to differ from what a new bar holds, or the first call would change
    // nothing and a row expecting a repaint would fail. Setters that depend on the bar's place
    // appear twice, once for each answer.
    const TRepaintCase cases[] = {
        {"AllowClose floating", Place::Floating, [](TdxBar* b) { b->SetAllowClose(false); }, true},
        {"AllowClose docked", Place::Docked, [](TdxBar* b) { b->SetAllowClose(false); }, false},
        {"AllowQuickCustomizing", Place::Docked, [](TdxBar* b) { b->SetAllowQuickCustomizing(false); }, true},
        {"BorderStyle", Place::Docked, [](TdxBar* b) { b->SetBorderStyle(bbsNone); }, true},
        {"Color", Place::Floating, [](TdxBar* b) { b->SetColor(clRed); }, true},
        {"MultiLine docked", Place::Docked, [](TdxBar* b) { b->SetMultiLine(true); }, true},
        {"MultiLine floating", Place::Floating, [](TdxBar* b) { b->SetMultiLine(true); }, false},
        {"NotDocking", Place::Docked, [](TdxBar* b) { b->SetNotDocking({dsLeft}); }, true},
        {"ShowMark", Place::Docked, [](TdxBar* b) { b->SetShowMark(false); }, true},
        {"UseRecentItems", Place::Docked, [](TdxBar* b) { b->SetUseRecentItems(false); }, true},
        {"UseRestSpace", Place::Docked, [](TdxBar* b) { b->SetUseRestSpace(true); }, true},
        {"RotateWhenVertical", Place::Docked, [](TdxBar* b) { b->SetRotateWhenVertical(false); }, true},
        {"SizeGrip status bar", Place::StatusBar, [](TdxBar* b) { b->SetSizeGrip(false); }, true},
        {"SizeGrip toolbar", Place::Docked, [](TdxBar* b) { b->SetSizeGrip(false); }, false},
        {"IsMainMenu", Place::Docked, [](TdxBar* b) { b->SetIsMainMenu(true); }, true},
    };
    int n = 0;
    for (const TRepaintCase& c : cases) {
        // The counter gives every case its own bar name, Bar1 to Bar15. The temporary string lives
        // until the call returns, so the pointer from c_str is good for its length.
        TdxBar* bar = NewToolbar(("Bar" + std::to_string(++n)).c_str(), {"Open", "Save"});
        if (c.Where == Place::Floating)
            Floating(bar);
        else if (c.Where == Place::StatusBar)
            StatusBar(bar);
        TdxBarControl* window = WindowOf(bar);
        ASSERT_NE(window, nullptr) << c.Name;
        test_driver::PumpUntilIdle();
        // Without this check, a window still dirty from set-up would make the expected repaints
        // pass by themselves.
        ASSERT_FALSE(WaitsToPaint(window)) << c.Name;
        c.Set(bar);
        // Read again, because the setter may have given the bar another window.
        window = WindowOf(bar);
        EXPECT_EQ(WaitsToPaint(window), c.Repaints) << c.Name;
        // Works off the first call's paint, so that anything pending after the second call comes
        // from that call.
        test_driver::PumpUntilIdle();
        c.Set(bar);
        EXPECT_FALSE(WaitsToPaint(window)) << c.Name << ": the same value again changes nothing";
        delete bar;
    }
}

TEST_F(BarSetters, TheStandardLookHasNoMarkToRepaintForQuickCustomizing)
{
    // The style is set before the bar is made, and the pump then clears the first paint; the check
    // below sees the setter alone.
    Manager->SetStyle(bmsStandard);
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    test_driver::PumpUntilIdle();
    bar->SetAllowQuickCustomizing(false);
    EXPECT_FALSE(WaitsToPaint(WindowOf(bar)));
    // The value is stored even though nothing was repainted.
    EXPECT_FALSE(bar->GetAllowQuickCustomizing());
}

TEST_F(BarSetters, WholeRowHidesADockedBarAndShowsItAgainAcrossTheSite)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    std::vector<bool> shown;
    // Records the visible state at each event, so the expected list fixes both the number of
    // changes and their order: hidden first, then shown.
    Manager->OnBarVisibleChange = TdxBarEvent([&shown](TdxBarManager*, TdxBar* b) { shown.push_back(b->GetVisible()); });
    // The bar must start narrower than its site, or the equal widths checked later would prove
    // nothing.
    ASSERT_LT(WindowOf(bar)->GetWidth(), Site(dsTop)->GetClientWidth());
    bar->SetWholeRow(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(WindowOf(bar)->GetWidth(), Site(dsTop)->GetClientWidth());

    // A floating bar keeps its window: nothing to hide.
    Floating(bar);
    // Floating hides and shows the bar itself, which adds entries that do not belong to
    // SetWholeRow.
    shown.clear();
    bar->SetWholeRow(false);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(bar->GetWholeRow());
}

TEST_F(BarSetters, AFloatingWindowTakesANewTranslucencyAtOnce)
{
    TdxBar* bar = Floating(NewToolbar("Tools", {"Open"}));
    bar->SetAlphaBlendValue(120);
    BYTE alpha = 0;
    // No messages are pumped in between, so the setter itself must have reached the window. The
    // call succeeds only on a window whose layered attributes have been set, so it also shows that
    // the floating window is layered.
    ASSERT_TRUE(GetLayeredWindowAttributes(WindowOf(bar)->Handle(), nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 120);

    bar->SetDockingStyle(dsTop);
    test_driver::PumpUntilIdle();
    bar->SetAlphaBlendValue(90);
    // The new value 90 is kept by the bar, but the docked window does not get the layered style.
    EXPECT_EQ(GetWindowLong(WindowOf(bar)->Handle(), GWL_EXSTYLE) & LONG(WS_EX_LAYERED), 0) << "docked stays opaque";
    EXPECT_EQ(bar->GetAlphaBlendValue(), 90);
}

// The window follows its bar's place: a floating one moves and sizes, a docked one moves along
// its row.
TEST_F(BarSetters, PositionSettersMoveTheWindow)
{
    TdxBar* docked = NewToolbar("Docked", {"Open"});
    docked->SetDockedLeft(120);
    // Read without pumping: the setter moves the window before it returns.
    EXPECT_EQ(WindowOf(docked)->GetLeft(), 120);

    TdxBar* floating = NewToolbar("Floating", {"Open", "Save", "Print"});
    // Set while the bar is still docked, so that it floats in its widest form and the width
    // measured below is a fair starting point.
    floating->SetFloatClientWidth(1000);  // all in one row
    Floating(floating);
    TdxBarControl* window = WindowOf(floating);
    floating->SetFloatLeft(260);
    floating->SetFloatTop(240);
    EXPECT_EQ(window->GetLeft(), 260);
    EXPECT_EQ(window->GetTop(), 240);
    const int wide = window->GetWidth();
    floating->SetFloatClientWidth(10);  // one button a row
    EXPECT_LT(window->GetWidth(), wide);
    // Narrowing the client width reshapes the window but leaves the bar's stored place at 260 by
    // 240.
    EXPECT_EQ(floating->GetFloatLeft(), 260);
    EXPECT_EQ(floating->GetFloatTop(), 240);
}

// Hidden, a docked bar keeps the place its window stood at, which its site may have pushed it to,
// and shows there again; it also keeps whether it stood alone in its row.
TEST_F(BarSetters, AHiddenDockedBarShowsAgainWhereItsWindowStood)
{
    TdxBar* wide = NewToolbar("Wide", {"Open"});
    // Asks for row 0 at offset 100, the same row as the first bar, so that growth of the first can
    // push this one.
    TdxBar* pushed = NewToolbar("Pushed", {"Save"}, dsTop, 0, 100);
    ASSERT_EQ(WindowOf(pushed)->GetLeft(), 100);
    for (const char* caption : {"Print", "Preview", "Properties", "Export"})
        wide->GetItemLinks()->AddItem(NewButton(caption));
    test_driver::PumpUntilIdle();
    const int stood = WindowOf(pushed)->GetLeft();
    ASSERT_GT(stood, 100) << "the grown bar pushes the next one along its row";

    // Whether it was alone in its row is written back too, over whatever the bar said before.
    TdxBar* alone = NewToolbar("Alone", {"Close"}, dsTop, 1);
    // Both flags are deliberately set against the facts: this bar shares its row, the other has
    // one to itself. Hiding each bar must turn its flag round.
    pushed->SetOneOnRow(true);
    alone->SetOneOnRow(false);
    alone->SetVisible(false);
    EXPECT_TRUE(alone->GetOneOnRow());
    pushed->SetVisible(false);
    EXPECT_EQ(pushed->GetDockedLeft(), stood);
    EXPECT_EQ(pushed->GetDockingStyle(), dsTop);
    EXPECT_FALSE(pushed->GetOneOnRow());
    // Deleting index 1 repeatedly keeps the original link and drops the four added ones. The first
    // bar is narrow again and no longer pushes, so a return to the same place can come only from
    // the stored offset.
    while (wide->GetItemLinks()->Count() > 1)
        wide->GetItemLinks()->Delete(1);
    test_driver::PumpUntilIdle();
    pushed->SetVisible(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(pushed)->GetLeft(), stood);
}

TEST_F(BarSetters, ADockedBarTurnedFloatingGoesWhereCodePlacedIt)
{
    // Never floated before: without a place of its own it floats where it stood, else at its place.
    TdxBar* unplaced = NewToolbar("Unplaced", {"Open"});
    // Taken in screen coordinates, because a docked window's own left is relative to its site
    // while a floating one's is relative to the screen.
    const int stoodLeft = WindowOf(unplaced)->ClientToScreen({0, 0}).X;
    unplaced->SetDockingStyle(dsNone);
    test_driver::PumpUntilIdle();
    EXPECT_NE(unplaced->GetFloatLeft(), 0);
    // The tolerance is there because the docked value is the corner of the client area and the
    // floating one is the window's outer edge, so frame widths come into the difference.
    EXPECT_LE(std::abs(WindowOf(unplaced)->GetLeft() - stoodLeft), 8) << "floats where it stood";

    TdxBar* placed = NewToolbar("Placed", {"Save"});
    placed->SetFloatLeft(300);
    placed->SetFloatTop(200);
    placed->SetDockingStyle(dsNone);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(WindowOf(placed)->GetLeft(), 300);
    EXPECT_EQ(WindowOf(placed)->GetTop(), 200);
}

TEST_F(BarSetters, AssignGoesThroughTheSetters)
{
    TdxBar* source = NewToolbar("Source", {"Open"});
    source->SetColor(clTeal);
    source->SetShowMark(false);
    source->SetNotDocking({dsNone});
    TdxBar* copy = Floating(NewToolbar("Copy", {"Save"}));
    // The copy floats while the source is docked at the top, so the docking style found afterwards
    // comes from the assignment and not from the copy's own start.
    copy->Assign(source);
    EXPECT_FALSE(copy->GetShowMark());
    EXPECT_EQ(copy->GetNotDocking(), TdxBarDockingStylesSet{dsNone});
    EXPECT_EQ(copy->GetDockingStyle(), dsTop);
    EXPECT_EQ(copy->GetColor(), clTeal);
}

// --- DockTo --------------------------------------------------------------------------------------

class BarDockTo : public BarSetters
{
protected:
    // The site is created with the parent as its owner, so a test either deletes the site itself
    // or deletes the parent form and lets it go along.
    TdxBarDockControl* PlaceableSite(TdxBarManager* manager, TWinControl* parent)
    {
        auto* site = new TdxBarDockControl(parent);
        site->SetParent(parent);
        site->SetBounds(0, 150, 400, 40);
        site->SetBarManager(manager);
        test_driver::PumpUntilIdle();
        return site;
    }
};

TEST_F(BarDockTo, DocksIntoASiteAtARowAndAnOffset)
{
    TdxBarDockControl* site = PlaceableSite(Manager, Form);
    TdxBar* first = NewToolbar("First", {"Open"});
    first->DockTo(site, 0, 0);
    TdxBar* second = NewToolbar("Second", {"Save"});
    second->SetOneOnRow(true);
    int styleChanges = 0;
    Manager->OnBarDockingStyleChange = TdxBarEvent([&styleChanges](TdxBarManager*, TdxBar*) { ++styleChanges; });
    // The site has row 0 alone, so row 5 becomes row 1 and the row count becomes 2; the offset 40
    // is taken as given.
    second->DockTo(site, 5, 40);  // beyond the rows: one new last row
    test_driver::PumpUntilIdle();
    // Site, row and offset change in one call, yet the application hears of it once.
    EXPECT_EQ(styleChanges, 1);
    EXPECT_EQ(second->GetDockControl(), site);
    EXPECT_EQ(second->GetDockingStyle(), site->GetDockingStyle());
    EXPECT_EQ(site->GetRows()->RowCount(), 2);
    EXPECT_EQ(second->GetRow(), 1);
    EXPECT_EQ(second->GetDockedLeft(), 40);
    // The flag set before docking survives the move.
    EXPECT_TRUE(second->GetOneOnRow());
    EXPECT_TRUE(second->GetVisible());
    ASSERT_NE(WindowOf(second), nullptr);
    EXPECT_EQ(WindowOf(second)->GetParent(), site);
    EXPECT_EQ(WindowOf(second)->GetLeft(), 40);

    // Nil leaves the explicit site for the form-edge site of the same side.
    second->DockTo(nullptr, 0, 0);
    // The bar stays docked on the side the site had; just the explicit site is dropped.
    EXPECT_EQ(second->GetDockControl(), nullptr);
    EXPECT_EQ(second->GetDockingStyle(), site->GetDockingStyle());
    delete site;
}

TEST_F(BarDockTo, IgnoresNoSiteAtAllAndASiteOfAnotherManager)
{
    auto* otherForm = new TBarsTestForm(nullptr);
    auto* other = new TdxBarManager(otherForm);
    TdxBarDockControl* foreign = PlaceableSite(other, otherForm);
    TdxBar* bar = Floating(NewToolbar("Tools", {"Open"}));
    // The bar floats, so there is no side whose form-edge site could stand in for nil, and the
    // call changes nothing. For a docked bar nil does have a meaning, as the test above shows.
    bar->DockTo(nullptr, 0, 0);
    bar->DockTo(foreign, 0, 0);
    EXPECT_EQ(bar->GetDockingStyle(), dsNone);
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_TRUE(bar->GetVisible());
    // Takes its manager and the foreign site with it, as both were created with this form as
    // owner.
    delete otherForm;
}

// Style and site together: a form-edge site or a refusing one counts as none; the site is taken
// when the style stays or a new site comes, else the style.
TEST_F(BarDockTo, StyleAndSiteTogether)
{
    TdxBarDockControl* site = PlaceableSite(Manager, Form);
    const TdxBarDockingStyle siteStyle = site->GetDockingStyle();
    TdxBar* bar = NewToolbar("Tools", {"Open"}, dsLeft);
    // The bar already has the left style, so the style stays and the new site wins; the bar then
    // reports the site's style, whatever that is.
    bar->DockTo(dsLeft, site);
    EXPECT_EQ(bar->GetDockControl(), site);
    EXPECT_EQ(bar->GetDockingStyle(), siteStyle);
    // The form's own right-hand site counts as no site, so the bar leaves the placeable one and
    // follows the style.
    bar->DockTo(dsRight, Site(dsRight));
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_EQ(bar->GetDockingStyle(), dsRight);
    // From here on the site refuses, so the next call falls back to the bottom style with no
    // explicit site.
    site->AllowDocking = false;
    bar->DockTo(dsBottom, site);
    EXPECT_EQ(bar->GetDockControl(), nullptr);
    EXPECT_EQ(bar->GetDockingStyle(), dsBottom);
    delete site;
}

TEST_F(BarDockTo, DockingIsAskedWithTheSite)
{
    TdxBarDockControl* site = PlaceableSite(Manager, Form);
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    struct TCase
    {
        const char* Name;
        TdxBarDockingStylesSet BarNot, ManagerNot;
        bool SiteAllows;
        // Null asks about the side in general, without naming a site.
        TdxDockControl* Site;
        bool Allowed;
    };
    const TdxBarDockingStyle style = site->GetDockingStyle();
    // Each row holds at most one objection, so its result shows whose refusal counts. The
    // manager's set blocks the form-edge site of that style but not the placeable site of the same
    // style.
    const TCase cases[] = {
        {"free edge", {}, {}, true, nullptr, true},
        {"bar refuses", {style}, {}, true, site, false},
        {"manager refuses an edge", {}, {style}, true, Site(style), false},
        {"manager refuses no placeable site", {}, {style}, true, site, true},
        {"the site refuses", {}, {}, false, site, false},
    };
    for (const TCase& c : cases) {
        // All three sources of refusal are written on every pass, so nothing carries over from the
        // row before.
        bar->SetNotDocking(c.BarNot);
        Manager->SetNotDocking(c.ManagerNot);
        site->AllowDocking = c.SiteAllows;
        EXPECT_EQ(Manager->IsDockingAllowed(bar, style, c.Site), c.Allowed) << c.Name;
    }
    TObject* asked = nullptr;
    // The last row leaves the site refusing, so a yes from here on can come only from this
    // handler.
    Manager->OnDocking = TdxBarCanDockingEvent([&asked](TdxBar*, TdxBarDockingStyle, TObject* dock, bool& can) {
        asked = dock;
        can = true;
    });
    EXPECT_TRUE(Manager->IsDockingAllowed(bar, style, site)) << "the event has the last word";
    EXPECT_EQ(asked, site);
    delete site;
}

// --- The manager's setters ---------------------------------------------------------------------

TEST_F(BarSetters, TheCloseButtonSwitchesRelayTheMainMenu)
{
    TdxBar* menu = NewToolbar("Menu", {"File", "Edit"});
    menu->SetIsMainMenu(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(menu);
    // Points the manager's selection at a control that the switch below discards; the manager must
    // let go of it, or it would keep the address of a deleted control.
    Manager->SelectedItemControl = menu->GetItemLinks()->GetLink(0)->GetControl();
    ASSERT_NE(Manager->SelectedItemControl, nullptr);
    Manager->SetShowCloseButton(true);
    EXPECT_EQ(Manager->SelectedItemControl, nullptr) << "the old controls go";
    EXPECT_TRUE(window->HasSystemButtons());
    EXPECT_TRUE(WaitsToPaint(window));
    // Clears the repaint of the first switch so that the flat look is measured by itself.
    test_driver::PumpUntilIdle();
    Manager->SetFlatCloseButton(true);
    EXPECT_TRUE(WaitsToPaint(window));
}

TEST_F(BarSetters, ManagerSettersRefreshTheWindows)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    TdxBarControl* window = WindowOf(bar);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"NotDocking", [this] { Manager->SetNotDocking({dsLeft}); }},
        {"ButtonArrowWidth", [this] { Manager->SetButtonArrowWidth(20); }},
        {"LargeButtonArrowWidth", [this] { Manager->SetLargeButtonArrowWidth(20); }},
    };
    for (const auto& [name, set] : cases) {
        // Each setter starts with a clean window, so a repaint cannot be credited to the one
        // before it.
        test_driver::PumpUntilIdle();
        set();
        EXPECT_TRUE(WaitsToPaint(window)) << name;
    }
    test_driver::PumpUntilIdle();
    Manager->SetButtonArrowWidth(1);  // ignored
    // The 20 comes from the loop above, so this check depends on that case having run.
    EXPECT_EQ(Manager->GetButtonArrowWidth(), 20);
    EXPECT_FALSE(WaitsToPaint(window));
}

TEST_F(BarSetters, SunkenBorderReframesTheSites)
{
    NewToolbar("Tools", {"Open"});
    TdxDockControl* site = Site(dsTop);
    const int plain = site->GetHeight();
    Manager->SetSunkenBorder(true);
    test_driver::PumpUntilIdle();
    // The border adds its two pixels outside the client area, so the bars keep the height they
    // had; with the border off, the site returns to its old size.
    EXPECT_EQ(site->GetHeight(), plain + 2);
    EXPECT_EQ(site->GetClientHeight(), plain);
    Manager->SetSunkenBorder(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(site->GetHeight(), plain);
}

TEST_F(BarSetters, ThePlaceableSitesFollowTheDockColour)
{
    auto* site = new TdxBarDockControl(Form);
    site->SetParent(Form);
    site->SetBarManager(Manager);
    Form->SetColor(clNavy);
    // Automatic colouring is switched off first so that the dock colour applies; switching it back
    // on makes the site take the form's colour again.
    Manager->SetAutoDockColor(false);
    Manager->SetDockColor(clTeal);
    EXPECT_EQ(site->GetColor(), clTeal);
    Manager->SetAutoDockColor(true);
    EXPECT_EQ(site->GetColor(), clNavy);
    delete site;
}

// --- Popups the application may add to -----------------------------------------------------------

TEST_F(BarSetters, TheLinkContextMenuIsOfferedToTheApplication)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    Manager->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    TdxBarItemLinks* offered = nullptr;
    // The handler runs while the popup is being prepared: it keeps the list it was offered and
    // adds a link, which must then be in the menu that is shown.
    Manager->OnShowCustomizingPopup = TdxBarShowPopupEvent([&offered, this](TdxBarManager*, TdxBarItemLinks* links) {
        offered = links;
        links->AddItem(NewButton("Extra"));
    });
    TdxBarDesignController* controller = GetBarDesignController();
    controller->ShowLinkPopup(WindowOf(bar), bar->GetItemLinks()->GetLink(0));
    ASSERT_NE(offered, nullptr);
    ASSERT_TRUE(controller->IsPopupShown());
    // The added link is read while the popup is still open, and it must be the last one.
    EXPECT_EQ(offered->GetLink(offered->Count() - 1)->GetItem()->GetCaption(), "Extra");
    // The popup is closed before customizing ends, so it does not outlast the mode it was opened
    // in.
    controller->ClosePopup();
    Manager->SetCustomizing(false);
}

// --- Groups --------------------------------------------------------------------------------------

TEST_F(BarSetters, AGroupKnowsItsPlaceAndItsMembersNames)
{
    TdxBarGroup* a = Manager->CreateGroup();
    TdxBarGroup* b = Manager->CreateGroup();
    TdxBarGroup* c = Manager->CreateGroup();
    a->AddMember(NewButton("One"));
    a->AddMember(b);
    b->SetName("Inner");
    // A member is reported by its component name, not by its caption One; an index past the last
    // member gives an empty string.
    EXPECT_EQ(a->GetMemberName(0), "bb1");
    EXPECT_EQ(a->GetMemberName(1), "Inner");
    EXPECT_EQ(a->GetMemberName(2), "");
    EXPECT_EQ(c->GetGroupIndex(), 2);
    // Each move starts from the order the previous one left. The index is the place after the
    // move: from c, a, b, moving c to 1 gives a, c, b. Values below zero end at the front.
    const std::pair<Integer, std::vector<TdxBarGroup*>> moves[] = {
        {0, {c, a, b}},
        {1, {a, c, b}},
        {9, {a, b, c}},  // clamped to the end
        {-3, {c, a, b}},
    };
    for (const auto& [to, order] : moves) {
        c->SetGroupIndex(to);
        for (Integer i = 0; i < 3; ++i)
            EXPECT_EQ(Manager->GetGroup(i), order[std::size_t(i)]) << "to " << to << " at " << i;
    }
    // A group without a manager has no list to stand in: its index is -1, setting one does
    // nothing, and the manager's count stays at 3. Nothing owns it, so the pointer here frees it.
    const std::unique_ptr<TdxBarGroup> loose(new TdxBarGroup(nullptr));
    EXPECT_EQ(loose->GetGroupIndex(), -1);
    loose->SetGroupIndex(0);
    EXPECT_EQ(Manager->GetGroupCount(), 3);
}
} // namespace
