#include "controls/pagecontrol/tab_control.h"

#include "controls/foundation/canvas.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/forms.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include <gtest/gtest.h>

using TabControlBehaviourTest = TabControlTest;

namespace
{

// A form whose published handler counts the selection changes of the controls it reads.
class TTabRoot : public TForm
{
    DECLARE_CLASS(TTabRoot, TForm)

public:
    using TOwnerType = TComponent;
    explicit TTabRoot(TComponent* owner) : TForm(owner) {}
    void TabsChange(TObject*) { ++Changes; }
    // Goes up only when a control calls the handler, so zero after reading means that loading
    // raised no change event.
    int Changes = 0;
};

}  // namespace

template <>
void ClassDescription<TTabRoot>::Describe(TClassTables& t)
{
    // Form text names its handler as a string, so OnChange = TabsChange can be resolved only if
    // the method is entered under exactly this name.
    t.Method("TabsChange", &TTabRoot::TabsChange);
}
IMPLEMENT_CLASS(TTabRoot)

TEST_F(TabControlBehaviourTest, Defaults)
{
    TTestTabControl* control = MakeControl({});
    EXPECT_EQ(control->GetOptions().Mask(), 177u);
    EXPECT_EQ(control->GetNavigatorPosition(), npRightTop);
    // Without tabs there is nothing to select or show, and -1 stands for none in all three
    // indexes.
    EXPECT_EQ(control->GetTabIndex(), -1);
    EXPECT_EQ(control->GetMainVisibleIndex(), -1);
    EXPECT_EQ(control->GetFirstShownIndex(), -1);
    EXPECT_TRUE(control->GetFocusable());
    EXPECT_TRUE(control->GetTabStop());
    EXPECT_EQ(control->GetStyle(), 0);
    // Taken straight from the constructor, because MakeControl gives its controls a size and would
    // hide the default one.
    TTestTabControl fresh(nullptr);
    EXPECT_EQ(fresh.GetWidth(), 289);
    EXPECT_EQ(fresh.GetHeight(), 193);
}

TEST_F(TabControlBehaviourTest, SetTabIndexSelectsWithEvents)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    // Selected beforehand so that the later check can show the index change clearing it.
    control->GetTabs()->GetTab(0)->SetSelected(true);
    // With three tabs the accepted range is -1 to 2. Both -2 and 3 lie just outside and are
    // ignored without an event.
    control->SetTabIndex(-2);
    control->SetTabIndex(3);
    EXPECT_TRUE(Events.empty());
    control->SetTabIndex(2);
    // The first event carries the index being left, the second the one arrived at.
    EXPECT_EQ(Events, (std::vector<std::string>{"changing 0", "change 2"}));
    EXPECT_FALSE(control->GetTabs()->GetTab(0)->GetSelected()) << "everything is deselected";
    EXPECT_EQ(control->GetMainVisibleIndex(), 2);
    Events.clear();
    // Unlike -2, -1 is a valid request: it leaves no main tab and still raises both events.
    control->SetTabIndex(-1);
    EXPECT_EQ(Events, (std::vector<std::string>{"changing 2", "change -1"}));
    EXPECT_EQ(control->GetMainVisibleIndex(), -1);
}

TEST_F(TabControlBehaviourTest, AVetoLeavesIndexSelectionAndFocusAlone)
{
    TTestTabControl* control = MakeControl({"A", "B", "C"});
    control->SetStyle(2);
    control->GetTabs()->GetTab(1)->SetSelected(true);
    control->GetTabs()->SetFocusedTab(2);
    // Set only after the preparation, so that the refusal meets just the change under test.
    AllowChange = false;
    control->SetTabIndex(2);
    EXPECT_EQ(control->GetTabIndex(), 0);
    EXPECT_TRUE(control->GetTabs()->GetTab(1)->GetSelected());
    EXPECT_EQ(control->GetFocusedTabIndex(), 2);
    // The question was asked once, and no "change" entry may follow a refusal.
    EXPECT_EQ(Events, (std::vector<std::string>{"changing 0"}));
}

TEST_F(TabControlBehaviourTest, EventsAreSuppressedInsideTheLock)
{
    TTestTabControl* control = MakeControl({"A", "B"});
    // The lock silences the events but does not hold back the change itself, so the index still
    // moves to 1.
    control->BeginEventLock();
    control->SetTabIndex(1);
    control->EndEventLock();
    EXPECT_EQ(control->GetTabIndex(), 1);
    EXPECT_TRUE(Events.empty());
}

TEST_F(TabControlBehaviourTest, OptionsRelayoutOnlyForTheBitsThatMoveTabs)
{
    TTestTabControl* control = MakeControl({"A", "B"});
    const auto layouts = [] {
        // Counts the marks that PrepareLayout leaves in the painter's log.
        return std::count(StandInMetrics::Log.begin(), StandInMetrics::Log.end(), "layout");
    };
    struct Case
    {
        TcxPCOption Option;
        bool Relayout;
    };
    const Case cases[] = {{pcoSort, false},        {pcoRedrawOnResize, false}, {pcoGradient, true},
                          {pcoUsePageColorForTab, false}, {pcoCloseButton, true},  {pcoTopToBottomText, true},
                          {pcoNoArrows, true}};
    for (const Case& c : cases) {
        StandInMetrics::Log.clear();
        TcxPCOptions options = control->GetOptions();
        // Flips the bit whichever way it stands, so each case is a real change; setting an equal
        // value would prove nothing. The flips are not undone, and each case builds on the options
        // left by the one before.
        if (options.Contains(c.Option))
            options.Exclude(c.Option);
        else
            options.Include(c.Option);
        control->SetOptions(options);
        // Only whether a layout ran matters, not how many passes it took. The option's number is
        // printed because the loop hides which case failed.
        EXPECT_EQ(layouts() > 0, c.Relayout) << int(c.Option);
    }
}

TEST_F(TabControlBehaviourTest, ImageIndexStandsOnlyInsideTheImages)
{
    TTestTabControl* control = MakeControl({"A", "B", "C", "D", "E", "F"});
    TImageList images(nullptr);
    images.SetSize(16, 16);
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    for (int i = 0; i < 5; ++i)
        images.Add(&bitmap, nullptr);
    control->SetImages(&images);
    // Five images make 0 to 4 valid, so 5 is the first index past the end and has to come back as
    // -1.
    control->GetTabs()->GetTab(1)->SetImageIndex(5);
    EXPECT_EQ(control->GetImageIndex(1), -1);
    // No image index was set for tab 4 here, and its own position is the answer.
    EXPECT_EQ(control->GetImageIndex(4), 4);
    // The handler's answer passes the same range check: -7 is turned into -1.
    control->OnGetImageIndex = TcxGetTabImageEvent([](TObject*, int, int& index) { index = -7; });
    EXPECT_EQ(control->GetImageIndex(4), -1);
    // The list is a local and goes away before the fixture's control does.
    control->SetImages(nullptr);
}

TEST_F(TabControlBehaviourTest, WantsArrowsAndPrintsItsClient)
{
    TTestTabControl* control = MakeControl({"First", "Second"}, 200, 100);
    ShowForm();
    // Without this flag a dialog would use the arrow keys to move the focus between controls, and
    // the tabs would not get them.
    EXPECT_TRUE(SendMessage(control->GetHandle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS);
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(200, 100);
    // Lime is neither of the colours expected below, so a pixel the control failed to paint cannot
    // pass by chance.
    target.GetCanvas()->GetBrush()->SetColor(clLime);
    target.GetCanvas()->FillRect({0, 0, 200, 100});
    SendMessage(control->GetHandle(), WM_PRINTCLIENT, WPARAM(target.GetCanvas()->GetHandle()), 0);
    // The main tab's outline is drawn in the button text colour at its left edge.
    const TRect tab = control->GetTabs()->GetTab(0)->TabRect();
    EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(tab.Left, tab.Top + 5)), ColorToRGB(clBtnText));
    // The row ends at y 2 + 20 = 22, so the point at y 60 lies well inside the page, where the
    // painter's background fill shows.
    EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixels(100, 60)), ColorToRGB(clBtnFace)) << "the page";
}

TEST_F(TabControlBehaviourTest, TabIndexReadFromAFormSelectsWithoutEvents)
{
    // The reader finds classes by the names in the text, so they have to be registered before it
    // starts.
    RegisterClasses({ClassOf<TTestTabControl>(), ClassOf<TTabRoot>()});
    TTabRoot root(nullptr);
    ReadComponentText(&root, "object Root: TTabRoot\n"
                             "  object Tabs1: TTestTabControl\n"
                             "    Left = 0\n"
                             "    Top = 0\n"
                             "    Width = 200\n"
                             "    Height = 100\n"
                             "    Tabs.Strings = (\n"
                             "      'A'\n"
                             "      'B'\n"
                             "      'C')\n"
                             "    TabIndex = 2\n"
                             "    OnChange = TabsChange\n"
                             "  end\n"
                             "end\n");
    auto* control = dynamic_cast<TTestTabControl*>(root.FindComponent("Tabs1"));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetTabIndex(), 2);
    EXPECT_EQ(control->GetMainVisibleIndex(), 2);
    EXPECT_EQ(root.Changes, 0);
    // Shows that the handler was really connected; otherwise the zero above could come from a
    // missing link.
    control->SetTabIndex(1);
    EXPECT_EQ(root.Changes, 1);
    UnRegisterClasses({ClassOf<TTestTabControl>(), ClassOf<TTabRoot>()});
}

TEST_F(TabControlBehaviourTest, PublishedPropertiesRoundTripWithThePageArea)
{
    RegisterClasses({ClassOf<TTestTabControl>(), ClassOf<TTabRoot>(), ClassOf<TcxTabSlants>()});
    TTabRoot root(nullptr);
    auto* control = new TTestTabControl(&root);
    control->SetName("Tabs1");
    control->SetParent(&root);
    control->SetBounds(0, 0, 240, 120);
    control->GetTabs()->Add("Рубрикатор"_cp);
    control->GetTabs()->Add("Карта"_cp);
    control->SetTabPosition(tpBottom);
    control->SetHotTrack(true);
    control->SetNavigatorPosition(npLeftBottom);
    control->SetOptions(TcxPCOptions{pcoAlwaysShowGoDialogButton, pcoGradient, pcoGradientClientArea});
    control->SetShowFrame(true);
    control->SetTabIndex(1);
    control->GetTabSlants()->SetKind(skCutCorner);
    const AnsiString text = WriteComponentText(&root);
    EXPECT_NE(text.find("ClientRectBottom = "), std::string::npos) << text;
    // The frame is one pixel wide, so a control 240 wide has its page from 1 to 239. The tabs are
    // at the bottom, which leaves only the frame above the page and puts its top at 1 too.
    EXPECT_NE(text.find("ClientRectLeft = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("ClientRectTop = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("ClientRectRight = 239"), std::string::npos) << text;
    EXPECT_NE(text.find("TabPosition = tpBottom"), std::string::npos) << text;
    EXPECT_NE(text.find("Options = [pcoAlwaysShowGoDialogButton, pcoGradient, pcoGradientClientArea]"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Style ="), std::string::npos) << "the published style stays 0";

    TTabRoot copy(nullptr);
    ReadComponentText(&copy, text);
    auto* read = dynamic_cast<TTestTabControl*>(copy.FindComponent("Tabs1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTabs()->Text(), control->GetTabs()->Text());
    EXPECT_EQ(read->GetTabIndex(), 1);
    EXPECT_EQ(read->GetTabPosition(), tpBottom);
    EXPECT_EQ(read->GetTabSlants()->GetKind(), skCutCorner);
    // The page area is compared as a result of layout, so position, frame and tabs must all have
    // come back.
    EXPECT_EQ(read->GetDisplayRect(), control->GetDisplayRect());
    // Writing the copy again has to give the same text, which also covers stored properties
    // without a check of their own, such as the hot tracking.
    EXPECT_EQ(WriteComponentText(&copy), text);
    UnRegisterClasses({ClassOf<TTestTabControl>(), ClassOf<TTabRoot>(), ClassOf<TcxTabSlants>()});
}

TEST_F(TabControlBehaviourTest, StoredPageAreaAnswersWhileLoading)
{
    TTestTabControl* control = MakeControl({"A"}, 200, 100);
    const TRect live = control->GetDisplayRect();
    // The page starts below the row at 2 + 20 = 22. No frame was switched on, so it reaches the
    // other three edges.
    EXPECT_EQ(live, (TRect{0, StandInMetrics::Inset + StandInMetrics::TabHeight, 200, 100}));
}
