/*
 * Exercises a page control and its sheets: activating pages by click, by code and by loading,
 * moving and freeing pages, focus, docking, and reading and writing forms as text. Most tests
 * build the control with MakePages, whose handlers add each page change to the fixture's Events
 * together with the tab index at that moment, so the list shows whether the page or the tab moved
 * first. Setting AllowChange to false makes the changing handler refuse. Tests on stored forms
 * read text into a TfmPages instead, once the fixture has registered the classes that the text
 * names.
 */
#include "controls/pagecontrol/page_control.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/drag_drop.h"
#include "platform/forms/std_edit.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

namespace
{

// A form whose description holds a page control; it logs the page control's events.
class TfmPages : public TForm
{
    DECLARE_CLASS(TfmPages, TForm)

public:
    using TOwnerType = TComponent;
    explicit TfmPages(TComponent* owner) : TForm(owner) {}
    // The form text binds this handler by name. The sender is cast without a check, so it may be
    // assigned to page controls only.
    void PagesChange(TObject* sender)
    {
        auto* pages = static_cast<TcxPageControl*>(sender);
        Log.push_back("change page " + std::to_string(pages->GetActivePageIndex()) + " tab " +
                      std::to_string(pages->GetTabIndex()));
    }
    // LoadingShowsTheStoredPageWithoutEventsAndDropsADisabledOne expects this to stay empty while
    // a form is read.
    std::vector<std::string> Log;
};

}  // namespace

template <>
void ClassDescription<TfmPages>::Describe(TClassTables& t)
{
    // Listing the method under its name is what lets the reader resolve OnChange = PagesChange in
    // the form text.
    t.Method("PagesChange", &TfmPages::PagesChange);
}
IMPLEMENT_CLASS(TfmPages)

namespace
{

class PageControlTest : public TabControlTest
{
protected:
    // The base fixture is set up first and the classes are registered on top of it. TearDown
    // undoes the steps in reverse, so both registrations are gone before the base fixture is taken
    // down.
    void SetUp() override
    {
        TabControlTest::SetUp();
        RegisterPageControlClasses();
        RegisterClasses({ClassOf<TfmPages>()});
    }
    void TearDown() override
    {
        UnRegisterClasses({ClassOf<TfmPages>()});
        UnregisterPageControlClasses();
        TabControlTest::TearDown();
    }

    // Form owns the sheets, but it is SetParent that makes them pages of this control. Page i gets
    // the caption "Page i", which tests later use to tell pages apart after moves.
    TcxPageControl* MakePages(int count)
    {
        auto* pages = new TcxPageControl(Form);
        pages->SetParent(Form);
        pages->SetBounds(10, 10, 300, 150);
        for (int i = 0; i < count; ++i) {
            auto* sheet = new TcxTabSheet(Form);
            sheet->SetCaption("Page " + std::to_string(i));
            sheet->SetParent(pages);
        }
        // The handlers are attached after the sheets have been added, so the first page becoming
        // active is not recorded. Controls from several calls write to the same Events, which is
        // why tests clear it between steps.
        pages->OnPageChanging = TcxPageChangingEvent([this](TObject* sender, TcxTabSheet* page, bool& allow) {
            auto* control = static_cast<TcxPageControl*>(sender);
            // The tab index is read inside the event: "changing to 2 tab 0" means that tab 0 was
            // still selected when page 2 was asked for. A page number of -1 stands for no page.
            Events.push_back("changing to " + std::to_string(page != nullptr ? page->GetPageIndex() : -1) + " tab " +
                             std::to_string(control->GetTabIndex()));
            allow = AllowChange;
        });
        pages->OnChange = TNotifyEvent([this](TObject* sender) {
            auto* control = static_cast<TcxPageControl*>(sender);
            Events.push_back("change page " + std::to_string(control->GetActivePageIndex()) + " tab " +
                             std::to_string(control->GetTabIndex()));
        });
        return pages;
    }

    // The captions come from the tabs, not the sheets, so comparing them also checks that the tab
    // order follows the page order.
    static std::string Captions(TcxPageControl* pages)
    {
        std::string text;
        for (int i = 0; i < pages->GetTabs()->GetCount(); ++i)
            text += (i ? "," : "") + pages->GetTabs()->GetTab(i)->GetCaption();
        return text;
    }
};

// ActivePage names a sheet that is written further down, so it can be resolved only after the
// sheets have been read. tsThird is disabled so that a test can name it as the stored active page.
constexpr std::string_view kPagesForm = R"(object fmPages: TfmPages
  Left = 50
  Top = 50
  Width = 400
  Height = 300
  object pcPages: TcxPageControl
    Left = 0
    Top = 0
    Width = 380
    Height = 250
    ActivePage = tsSecond
    OnChange = PagesChange
    object tsFirst: TcxTabSheet
      Caption = 'First'
    end
    object tsSecond: TcxTabSheet
      Caption = 'Second'
    end
    object tsThird: TcxTabSheet
      Caption = 'Third'
      Enabled = False
    end
  end
end
)";

}  // namespace

// The first sheet to arrive is made active and shown; the later ones stay hidden. Page i and tab i
// belong together, and a sheet's GetTab leads to the same object as the tab list.
TEST_F(PageControlTest, PagesAndTabsKeepOneOrderAndTheFirstPageBecomesActive)
{
    TcxPageControl* pages = MakePages(3);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(Captions(pages), "Page 0,Page 1,Page 2");
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(0));
    EXPECT_TRUE(pages->Pages(0)->GetVisible());
    EXPECT_FALSE(pages->Pages(1)->GetVisible());
    EXPECT_EQ(pages->GetTabIndex(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pages->Pages(i)->GetPageIndex(), i);
        EXPECT_EQ(pages->Pages(i)->GetTab(), pages->GetTabs()->GetTab(i));
    }
    // A sheet's caption, highlight and image follow into its tab.
    pages->Pages(1)->SetCaption("Renamed");
    pages->Pages(1)->SetHighlighted(true);
    pages->Pages(1)->SetImageIndex(2);
    EXPECT_EQ(pages->GetTabs()->GetTab(1)->GetCaption(), "Renamed");
    EXPECT_TRUE(pages->GetTabs()->GetTab(1)->GetHighlighted());
    EXPECT_EQ(pages->GetTabs()->GetTab(1)->GetRawImageIndex(), 2);
}

// A parent of another kind is ignored without an error and the sheet stays where it was. Moving
// the sheet to another page control leaves the old one with no page and no active sheet, while the
// new one makes its first page active.
TEST_F(PageControlTest, ASheetAcceptsOnlyAPageControlAsItsParent)
{
    TcxPageControl* pages = MakePages(1);
    TcxTabSheet* sheet = pages->Pages(0);
    sheet->SetParent(Form);
    EXPECT_EQ(sheet->GetParent(), pages);
    EXPECT_EQ(pages->PageCount(), 1);
    TcxPageControl* other = MakePages(0);
    sheet->SetParent(other);
    EXPECT_EQ(pages->PageCount(), 0);
    EXPECT_EQ(pages->GetActiveSheet(), nullptr);
    EXPECT_EQ(other->PageCount(), 1);
    EXPECT_EQ(other->GetActiveSheet(), sheet);
    EXPECT_EQ(sheet->GetPageControl(), other);
    sheet->SetParent(nullptr);
    EXPECT_EQ(sheet->GetPageControl(), nullptr);
    EXPECT_EQ(other->GetTabs()->GetCount(), 0);
    delete sheet;
}

// On a click the tab is selected before OnChange runs, so the second line already says tab 2. The
// first line still says tab 0, because the question is asked before anything moves.
TEST_F(PageControlTest, ClickFiresPageChangingOnceBeforeAndChangeOnceAfter)
{
    TcxPageControl* pages = MakePages(3);
    ShowForm();
    ClickAt(pages, TabCentre(pages, 2));
    EXPECT_EQ(Events, (std::vector<std::string>{"changing to 2 tab 0", "change page 2 tab 2"}));
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(2));
    EXPECT_TRUE(pages->Pages(2)->GetVisible());
    EXPECT_FALSE(pages->Pages(0)->GetVisible());
}

// Here the page leads and the tab follows, the reverse of a click: a handler that reads the tab
// index in OnChange still gets 0, and the index is 1 once the call returns.
TEST_F(PageControlTest, SetActivePageFiresChangeWhileTheTabIsStillTheOldOne)
{
    TcxPageControl* pages = MakePages(3);
    pages->SetActivePage(pages->Pages(1));
    EXPECT_EQ(Events, (std::vector<std::string>{"changing to 1 tab 0", "change page 1 tab 0"}));
    EXPECT_EQ(pages->GetTabIndex(), 1);
    // A sheet of another page control is ignored.
    TcxPageControl* other = MakePages(1);
    Events.clear();
    pages->SetActivePage(other->Pages(0));
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(pages->GetActivePageIndex(), 1);
}

TEST_F(PageControlTest, ShowingAControlTurnsEveryPageControlAboveItToItsPage)
{
    // An outer page control whose last page holds an inner one; the control shown sits on the
    // inner control's last page.
    TcxPageControl* outer = MakePages(3);
    // The inner control gets no handlers, so Events holds the outer control's lines alone.
    auto* inner = new TcxPageControl(Form);
    inner->SetParent(outer->Pages(2));
    for (int i = 0; i < 2; ++i)
        (new TcxTabSheet(Form))->SetParent(inner);
    auto* edit = new TEdit(Form);
    edit->SetParent(inner->Pages(1));
    edit->SetVisible(false);
    ShowForm();
    ASSERT_EQ(outer->GetActivePageIndex(), 0);
    ASSERT_EQ(inner->GetActivePageIndex(), 0);

    Events.clear();
    // The edit can be showing only if the sheets above it are visible, so both page controls must
    // turn: the outer one to page 2 and the inner one to page 1. The outer control's events follow
    // the same order as SetActivePage, with the tab still at 0.
    edit->Show();
    EXPECT_EQ(outer->GetActivePageIndex(), 2);
    EXPECT_EQ(outer->GetTabIndex(), 2);
    EXPECT_EQ(inner->GetActivePageIndex(), 1);
    EXPECT_TRUE(edit->Showing());
    EXPECT_EQ(Events, (std::vector<std::string>{"changing to 2 tab 0", "change page 2 tab 0"}));

    // A veto keeps the page; showing a sheet of another page control changes nothing here.
    AllowChange = false;
    outer->ShowControl(outer->Pages(0));
    EXPECT_EQ(outer->GetActivePageIndex(), 2);
    outer->ShowControl(inner->Pages(0));
    EXPECT_EQ(outer->GetActivePageIndex(), 2);
}

// A refusal leaves a single line in Events: no change is reported, and the clicked tab does not
// stay selected.
TEST_F(PageControlTest, AVetoOnATabClickLeavesPageAndTabAsTheyWere)
{
    TcxPageControl* pages = MakePages(3);
    ShowForm();
    AllowChange = false;
    ClickAt(pages, TabCentre(pages, 1));
    EXPECT_EQ(Events, (std::vector<std::string>{"changing to 1 tab 0"}));
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(0));
    EXPECT_EQ(pages->GetTabIndex(), 0);
}

// With three pages, -1 and 3 lie just outside the range on either side. Both mean "no page" and
// raise no error, whereas SetPageIndex on a sheet throws for the same values.
TEST_F(PageControlTest, AnIndexOutsideThePagesLeavesNoPageActive)
{
    for (const int index : {-1, 3}) {
        Events.clear();
        TcxPageControl* pages = MakePages(3);
        pages->SetActivePageIndex(1);
        // Drops the lines from the move to page 1, so that Events holds just what the index
        // outside the range causes.
        Events.clear();
        pages->SetActivePageIndex(index);
        EXPECT_EQ(pages->GetActiveSheet(), nullptr) << index;
        EXPECT_FALSE(pages->Pages(1)->GetVisible()) << index;
        EXPECT_EQ(pages->GetTabIndex(), -1) << index;
        EXPECT_EQ(Events, (std::vector<std::string>{"changing to -1 tab 1", "change page -1 tab 1"})) << index;
        delete pages;
    }
}

// Page and tab can part: with its tab hidden, page 1 stays active while the tab index is -1, and
// no event tells of it. A tab index of -1 therefore does not prove that no page is active.
TEST_F(PageControlTest, HidingTheActiveTabKeepsThePageActiveWithNoTabSelected)
{
    TcxPageControl* pages = MakePages(3);
    pages->SetActivePageIndex(1);
    Events.clear();
    pages->Pages(1)->SetTabVisible(false);
    EXPECT_EQ(pages->GetActivePageIndex(), 1);
    EXPECT_EQ(pages->GetTabIndex(), -1);
    EXPECT_TRUE(Events.empty());
    pages->Pages(1)->SetTabVisible(true);
    EXPECT_EQ(pages->GetTabIndex(), 1);
}

TEST_F(PageControlTest, ShowingTheTabOfTheOnlyPageMakesItActive)
{
    TcxPageControl* pages = MakePages(1);
    TcxTabSheet* sheet = pages->Pages(0);
    sheet->SetTabVisible(false);
    // Hiding the tab leaves the page active, so it has to be deactivated separately before showing
    // the tab can prove anything.
    pages->SetActivePage(nullptr);
    ASSERT_EQ(pages->GetActiveSheet(), nullptr);
    sheet->SetTabVisible(true);
    EXPECT_EQ(pages->GetActiveSheet(), sheet);
    EXPECT_EQ(pages->GetTabIndex(), 0);
}

TEST_F(PageControlTest, FreeingAPageMakesItsNeighbourActive)
{
    // Not the active page: its next neighbour becomes active all the same.
    TcxPageControl* pages = MakePages(3);
    TcxTabSheet* second = pages->Pages(1);
    TcxTabSheet* third = pages->Pages(2);
    delete second;
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(Captions(pages), "Page 0,Page 2");
    EXPECT_EQ(pages->GetActiveSheet(), third);
    // The third sheet was page 2 and has moved up to page 1, so its tab index is 1.
    EXPECT_EQ(pages->GetTabIndex(), 1);
    // The last page falls back to the one before it.
    delete third;
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(0));
    delete pages->Pages(0);
    EXPECT_EQ(pages->GetActiveSheet(), nullptr);
    EXPECT_EQ(pages->GetTabs()->GetCount(), 0);
}

// With page 1 active, moving page 0 to the end gives the order 1, 2, 0. The active sheet is still
// the same object, but its tab index falls from 1 to 0, so the selection has to follow the sheet
// and not the number.
TEST_F(PageControlTest, MovingAPageMovesItsTabAndKeepsTheActiveTabSelected)
{
    TcxPageControl* pages = MakePages(3);
    TcxTabSheet* first = pages->Pages(0);
    pages->SetActivePageIndex(1);
    TcxTabSheet* active = pages->GetActiveSheet();
    first->SetPageIndex(2);
    EXPECT_EQ(Captions(pages), "Page 1,Page 2,Page 0");
    EXPECT_EQ(first->GetPageIndex(), 2);
    EXPECT_EQ(first->GetTab(), pages->GetTabs()->GetTab(2));
    EXPECT_EQ(pages->GetActiveSheet(), active);
    EXPECT_EQ(pages->GetTabIndex(), 0);
    // The two ends of the range fail in different ways: too large an index gets a message naming
    // the allowed range, a negative one gets the list's own index error.
    EXPECT_EQ(ErrorOf([&] { first->SetPageIndex(3); }),
              "3 is an invalid PageIndex value.  PageIndex must be between 0 and 2");
    EXPECT_EQ(ErrorOf([&] { first->SetPageIndex(-1); }), "Индекс списка вне допустимых пределов (-1)"_cp);
}

// After the starting page the arguments are direction, wrapping and skipping of unavailable pages.
// From page 0 with skipping on, hidden page 1 and disabled page 2 are passed over and page 3 is
// found; with skipping off, page 1 is taken. From page 3 forward, page 0 is found with wrapping on
// and null with it off. A null start going backward begins at the last page.
TEST_F(PageControlTest, NextPageSkipsHiddenAndDisabledPagesAndWraps)
{
    TcxPageControl* pages = MakePages(4);
    pages->Pages(1)->SetTabVisible(false);
    pages->Pages(2)->SetEnabled(false);
    EXPECT_EQ(pages->FindNextPage(pages->Pages(0), true, true, true), pages->Pages(3));
    EXPECT_EQ(pages->FindNextPage(pages->Pages(3), true, true, true), pages->Pages(0));
    EXPECT_EQ(pages->FindNextPage(pages->Pages(3), true, false, true), nullptr);
    EXPECT_EQ(pages->FindNextPage(pages->Pages(0), true, false, false), pages->Pages(1));
    EXPECT_EQ(pages->FindNextPage(nullptr, false, false, true), pages->Pages(3));
    // Going backward from page 0 wraps to page 3.
    pages->SelectNextPage(false);
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(3));
}

TEST_F(PageControlTest, ShowAndHideEventsFireAndTheirErrorsGoToTheApplication)
{
    TcxPageControl* pages = MakePages(2);
    ShowForm();
    std::vector<std::string> log;
    pages->Pages(0)->OnHide = TNotifyEvent([&](TObject*) {
        log.push_back("hide 0");
        // The error must not stop the switch halfway: it is handed to the application's
        // OnException, after which page 1 still gets its OnShow and becomes active.
        throw Exception("hide failed");
    });
    pages->Pages(1)->OnShow = TNotifyEvent([&](TObject*) { log.push_back("show 1"); });
    std::vector<std::string> handled;
    Application()->OnException = TExceptionEvent([&](TObject*, const Exception& error) {
        handled.push_back(error.Message());
    });
    pages->SetActivePageIndex(1);
    // The handler refers to the local vector, so it is removed before the test body ends.
    Application()->OnException = {};
    EXPECT_EQ(log, (std::vector<std::string>{"hide 0", "show 1"}));
    EXPECT_EQ(handled, (std::vector<std::string>{"hide failed"}));
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(1));
}

// The focus has to be inside the page that is being left, which is why an edit is focused before
// each switch. Once that page is hidden its edit cannot keep the focus, so the form needs a new
// active control.
TEST_F(PageControlTest, SwitchingFromAFocusedPageFocusesTheFirstControlOfTheNewPage)
{
    TcxPageControl* pages = MakePages(2);
    auto* firstEdit = new TEdit(Form);
    firstEdit->SetParent(pages->Pages(0));
    auto* secondEdit = new TEdit(Form);
    secondEdit->SetParent(pages->Pages(1));
    ShowForm();
    firstEdit->SetFocus();
    ASSERT_EQ(Form->GetActiveControl(), firstEdit);
    pages->SetActivePageIndex(1);
    EXPECT_EQ(Form->GetActiveControl(), secondEdit);
    // A disabled page cannot take the focus: the page control does.
    secondEdit->SetFocus();
    pages->Pages(0)->SetEnabled(false);
    pages->SetActivePageIndex(0);
    EXPECT_EQ(Form->GetActiveControl(), pages);
}

TEST_F(PageControlTest, LoadingShowsTheStoredPageWithoutEventsAndDropsADisabledOne)
{
    auto* form = new TfmPages(nullptr);
    ReadComponentText(form, kPagesForm);
    auto* pages = dynamic_cast<TcxPageControl*>(form->FindComponent("pcPages"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(Captions(pages), "First,Second,Third");
    EXPECT_EQ(pages->GetActivePageIndex(), 1);
    EXPECT_EQ(pages->GetTabIndex(), 1);
    EXPECT_TRUE(pages->Pages(1)->GetVisible());
    // The sheet's Enabled = False from the text has reached its tab.
    EXPECT_FALSE(pages->GetTabs()->GetTab(2)->GetEnabled());
    EXPECT_TRUE(form->Log.empty());
    delete form;

    std::string disabled(kPagesForm);
    // 21 is the length of the text being replaced and must change with it. If the form text lost
    // that line, find would return npos and replace would throw.
    disabled.replace(disabled.find("ActivePage = tsSecond"), 21, "ActivePage = tsThird");
    form = new TfmPages(nullptr);
    ReadComponentText(form, disabled);
    pages = dynamic_cast<TcxPageControl*>(form->FindComponent("pcPages"));
    // A stored active page that is disabled is dropped, and no other page takes its place.
    EXPECT_EQ(pages->GetActiveSheet(), nullptr);
    EXPECT_EQ(pages->GetTabIndex(), -1);
    EXPECT_TRUE(form->Log.empty());
    delete form;
}

// Page 0 is moved to the end first, so the order of creation and the page order differ. Reading
// adds pages in the order they are written, so the children have to come out in page order for a
// stored form to keep it.
TEST_F(PageControlTest, ThePagesAreTheChildrenInPageOrder)
{
    TcxPageControl* pages = MakePages(3);
    pages->Pages(0)->SetPageIndex(2);
    std::vector<TComponent*> children;
    pages->GetChildren([&](TComponent* child) { children.push_back(child); }, Form);
    ASSERT_EQ(children.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children[i], pages->Pages(i));
}

// Calls the docking methods directly, without the mouse, and so steps through what a drag does:
// DockDrop adds a page, UnDock releases the client, and ClientLeft removes the emptied page.
TEST_F(PageControlTest, DockedControlsGetAPageOfTheirOwnAndLeaveItEmptied)
{
    TcxPageControl* pages = MakePages(1);
    pages->SetDockSite(true);
    auto* panel = new TCustomControl(Form);
    panel->SetParent(Form);
    panel->SetText("Заметки\r\nвторая строка"_cp);
    TDragDockObject dock(panel);
    int drops = 0;
    pages->OnDockDrop = decltype(pages->OnDockDrop)([&](TObject*, TDragDockObject* source, int, int) {
        EXPECT_EQ(source, &dock);
        ++drops;
    });
    pages->DockDrop(&dock, 5, 5);
    ASSERT_EQ(pages->PageCount(), 2);
    TcxTabSheet* sheet = pages->Pages(1);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(panel->GetParent(), sheet);
    EXPECT_EQ(panel->GetAlign(), alClient);
    EXPECT_EQ(pages->GetActiveSheet(), sheet);
    // The panel already has a page here, so the control does not accept it as a new client.
    EXPECT_FALSE(pages->CanDockClient(panel));
    // A caption change reaches the tab cut at the line break; hiding the client hides the tab.
    pages->DockClientCaptionChanged(panel, panel->GetText());
    EXPECT_EQ(pages->GetTabs()->GetTab(1)->GetCaption(), "Заметки"_cp);
    pages->DockClientVisibilityChanged(panel, false);
    EXPECT_FALSE(sheet->GetTabVisible());
    pages->DockClientVisibilityChanged(panel, true);
    // Docking again moves the page to the end instead of making another.
    TcxTabSheet* last = new TcxTabSheet(Form);
    last->SetParent(pages);
    // The sheet stands at index 1 with the new one after it. Docking the same panel again keeps
    // the count at 3 and moves its sheet to index 2.
    pages->DockDrop(&dock, 5, 5);
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(sheet->GetPageIndex(), 2);
    // Undocking: a refusal keeps it; otherwise the page goes once the client has left.
    pages->OnUnDock = decltype(pages->OnUnDock)([](TObject*, TControl*, TWinControl*, bool& allow) { allow = false; });
    EXPECT_FALSE(pages->UnDock(nullptr, panel));
    pages->OnUnDock = {};
    // UnDock resets the panel's alignment and notes its sheet, but the page stays until the panel
    // has another parent.
    EXPECT_TRUE(pages->UnDock(nullptr, panel));
    EXPECT_EQ(pages->GetUndockingSheet(), sheet);
    EXPECT_EQ(panel->GetAlign(), alNone);
    panel->SetParent(Form);
    // Called once the panel has moved to the form. It removes the noted sheet, so the pointer
    // sheet must not be used from here on.
    pages->ClientLeft(panel);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->GetUndockingSheet(), nullptr);
    EXPECT_NE(pages->GetActiveSheet(), nullptr);
}

// Dragged with the mouse onto a page control that is a dock site, a control gets a page of its own.
// Dragged out by its tab, it already lives alone on a page there, so the page control is no target:
// it floats, and its emptied page goes. A double click on its tab floats it too.
TEST_F(PageControlTest, AControlDraggedToDockGetsAPageAndLeavesItToFloat)
{
    TcxPageControl* pages = MakePages(1);
    pages->SetDockSite(true);
    auto* notes = new TPanel(Form);
    notes->SetParent(Form);
    notes->SetBounds(10, 200, 120, 50);
    notes->SetText("Заметки"_cp);
    notes->SetDragKind(dkDock);
    notes->SetDragMode(dmAutomatic);
    int dockOvers = 0;
    pages->OnDockOver = TDockOverEvent(
        [&dockOvers](TObject*, TDragDockObject*, int, int, TDragState, bool&) { ++dockOvers; });
    std::vector<TObject*> ends;
    notes->OnEndDock =
        TEndDragEvent([&ends](TObject*, TObject* target, int, int) { ends.push_back(target); });
    ShowForm();

    // The drop point lies well inside the page control, which is 300 by 150, while the panel
    // starts below it on the form.
    test_driver::Drag(notes->ClientToScreen({5, 5}), pages->ClientToScreen({150, 80}), 4);
    ASSERT_EQ(pages->PageCount(), 2);
    TcxTabSheet* sheet = pages->Pages(1);
    EXPECT_GT(dockOvers, 0);
    EXPECT_EQ(ends, std::vector<TObject*>{pages});
    EXPECT_EQ(notes->GetParent(), sheet);
    EXPECT_EQ(notes->GetHostDockSite(), pages);
    EXPECT_EQ(notes->GetAlign(), alClient);
    EXPECT_EQ(pages->GetActiveSheet(), sheet);
    sheet->SetCaption(notes->GetText());
    // Lets pending painting finish, so that the picture shows the docked state.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("pagecontrol_docked_page.png"));

    dockOvers = 0;
    // The drag ends over the same page control, yet OnDockOver must not fire and the panel must
    // float. The count is set to 0 just before, so calls from the first drag do not hide a new
    // one.
    test_driver::Drag(pages->ClientToScreen(TabCentre(pages, 1)), pages->ClientToScreen({60, 90}), 4);
    EXPECT_EQ(dockOvers, 0);
    ASSERT_TRUE(notes->Floating());
    // The drag ends on the floating window that now hosts the panel, not on the page control.
    EXPECT_EQ(ends.back(), notes->GetHostDockSite());
    EXPECT_EQ(notes->GetAlign(), alClient); // it fills its floating window
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->GetActiveSheet(), pages->Pages(0));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("pagecontrol_floating_client.png"));

    // Docks the panel again without the mouse, which gives the double click a tab to act on.
    ASSERT_TRUE(notes->ManualDock(pages));
    ASSERT_EQ(pages->PageCount(), 2);
    test_driver::DoubleClick(pages->ClientToScreen(TabCentre(pages, 1)));
    EXPECT_TRUE(notes->Floating());
    EXPECT_EQ(pages->PageCount(), 1);
    delete notes;
    // Handles messages left over from freeing the floating panel before TearDown runs.
    test_driver::PumpUntilIdle();
}

// A page control aligned within its form, with an anchored panel on its hidden second page.
constexpr std::string_view kHiddenSheetForm = R"(object fmPages: TfmPages
  Left = 50
  Top = 50
  Width = 400
  Height = 300
  object pcPages: TcxPageControl
    Left = 0
    Top = 0
    Width = 380
    Height = 250
    Align = alClient
    ActivePage = tsFirst
    object tsFirst: TcxTabSheet
      Caption = 'First'
    end
    object tsSecond: TcxTabSheet
      Caption = 'Second'
      object pnAnchored: TPanel
        Left = 10
        Top = 40
        Width = 300
        Height = 100
        Anchors = [akLeft, akTop, akRight, akBottom]
      end
    end
  end
end
)";

// A page read while hidden is never aligned until it is shown; the controls anchored on it keep
// the distances from its edges that they were designed with, although aligning the form sized the
// page control anew before they were loaded.
TEST_F(PageControlTest, AnchoredControlsKeepTheirDistancesOnAPageReadWhileHidden)
{
    auto* form = new TfmPages(nullptr);
    ReadComponentText(form, kHiddenSheetForm);
    auto* pages = dynamic_cast<TcxPageControl*>(form->FindComponent("pcPages"));
    auto* panel = dynamic_cast<TControl*>(form->FindComponent("pnAnchored"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(panel, nullptr);
    // If loading left the height at 250, the distances could not go wrong and the test would prove
    // nothing.
    ASSERT_NE(pages->GetHeight(), 250) << "the form's alignment sized the page control";
    // The page area within the page control's size as written.
    const TRect area = pages->GetDisplayRect();
    // The width of the control minus that of its page area is what the edges take, whatever the
    // control's size. Taking it from the written 380 gives the page width as designed, and the
    // panel's right edge is at 10 + 300. If the edges took 2, the gap would be 380 - 2 - 310 = 68.
    // The height works alike, with the tab strip included.
    const int rightGap = 380 - (pages->GetWidth() - area.Width()) - (10 + 300);
    const int bottomGap = 250 - (pages->GetHeight() - area.Height()) - (40 + 100);
    form->Show();
    // Resizes the form while the second page is still hidden, so the page must catch up with a
    // second change of size when it is shown.
    form->SetBounds(50, 50, 380, 330);
    pages->SetActivePageIndex(1);
    TcxTabSheet* sheet = pages->Pages(1);
    // The page must have taken the current page area before the gaps are measured, or they would
    // be measured against a stale size.
    EXPECT_EQ(sheet->GetClientHeight(), pages->GetDisplayRect().Height());
    EXPECT_EQ(panel->GetLeft(), 10);
    EXPECT_EQ(panel->GetTop(), 40);
    EXPECT_EQ(sheet->GetClientWidth() - (panel->GetLeft() + panel->GetWidth()), rightGap);
    EXPECT_EQ(sheet->GetClientHeight() - (panel->GetTop() + panel->GetHeight()), bottomGap);
    delete form;
}

namespace
{
// Holds copies of the rectangles, so they can be compared after the form they came from has been
// freed. The defaulted comparison is what EXPECT_EQ uses.
struct PagesHiddenSheetPlaces
{
    TRect Sheet;
    TRect Panel;
    bool operator==(const PagesHiddenSheetPlaces&) const = default;
};

// Needs a form that holds both tsSecond and pnAnchored, as one read from kHiddenSheetForm or from
// its written text does; the results of the casts are used unchecked.
PagesHiddenSheetPlaces PagesReadHiddenSheetPlaces(TfmPages* form)
{
    auto* sheet = dynamic_cast<TControl*>(form->FindComponent("tsSecond"));
    auto* panel = dynamic_cast<TControl*>(form->FindComponent("pnAnchored"));
    return {sheet->GetBoundsRect(), panel->GetBoundsRect()};
}
}  // namespace

// A page control aligned within its form is sized anew by loading; a hidden sheet on it and the
// controls anchored there are written as loading placed them, and reading that text gives the
// same places again, however often the form goes through the writer.
TEST_F(PageControlTest, AHiddenSheetReadWrittenAndReadAgainKeepsItsPlaces)
{
    std::string text(kHiddenSheetForm);
    std::vector<std::string> written;
    std::vector<PagesHiddenSheetPlaces> places;
    // Round 0 reads the text as designed and the later rounds read what the writer produced. Each
    // form is freed at the end of its round, so nothing but the text passes from one round to the
    // next.
    for (int round = 0; round < 3; ++round) {
        auto form = std::make_unique<TfmPages>(nullptr);
        ReadComponentText(form.get(), text);
        places.push_back(PagesReadHiddenSheetPlaces(form.get()));
        text = std::string(WriteComponentText(form.get()));
        written.push_back(text);
    }
    // The first written text is not compared with kHiddenSheetForm, because loading sizes the page
    // control anew and the written numbers may differ. From then on both places and text must stay
    // fixed; a shift in each round would add up with every save. The written text is printed on
    // failure to show which numbers moved.
    EXPECT_EQ(places[1], places[0]) << written[0];
    EXPECT_EQ(places[2], places[1]);
    EXPECT_EQ(written[1], written[0]);
    EXPECT_EQ(written[2], written[1]);
}
