// The program's three page controls, read from form descriptions shaped like the program's own
// and driven headless: clicks, Ctrl+Tab, hot tracking, the history tab shown after a search and a
// card page disabled at run time.
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"
#include "tests/controls/pagecontrol/painters/tab_pictures.h"

#include <gtest/gtest.h>

namespace
{

// The main window's two page controls, with the handlers the form binds.
class TfmRoadMain : public TForm
{
    DECLARE_CLASS(TfmRoadMain, TForm)

public:
    using TOwnerType = TComponent;
    explicit TfmRoadMain(TComponent* owner) : TForm(owner) {}
    void pcConditionChange(TObject* sender) { Log(sender, "condition"); }
    void pcResultsChange(TObject* sender) { Log(sender, "results"); }
    void Log(TObject* sender, const std::string& name)
    {
        // An entry is the given name and the page index at the moment of the event, such as
        // "condition 1". The cast is unchecked, so these handlers may be bound to page controls
        // only.
        Events.push_back(name + " " + std::to_string(static_cast<TcxPageControl*>(sender)->GetActivePageIndex()));
    }
    std::vector<std::string> Events;
};

// Has no handlers because the card description binds none; a test that wants change events sets
// OnChange itself.
class TfmRoadCard : public TForm
{
    DECLARE_CLASS(TfmRoadCard, TForm)

public:
    using TOwnerType = TComponent;
    explicit TfmRoadCard(TComponent* owner) : TForm(owner) {}
};

}  // namespace

template <>
void ClassDescription<TfmRoadMain>::Describe(TClassTables& t)
{
    // These strings must match the OnChange values in kMainForm, where the handlers are given by
    // name alone.
    t.Method("pcConditionChange", &TfmRoadMain::pcConditionChange);
    t.Method("pcResultsChange", &TfmRoadMain::pcResultsChange);
}
IMPLEMENT_CLASS(TfmRoadMain)

template <>
void ClassDescription<TfmRoadCard>::Describe(TClassTables&)
{
}
IMPLEMENT_CLASS(TfmRoadCard)

namespace
{

// The image lists ilCondition and cxSmallImages are named here but not declared, so the form must
// already own them when this text is read. ActivePage names a sheet that appears further down, so
// it can be resolved only after the sheets have been read. pcResults gives no Style, unlike
// pcCondition.
constexpr std::string_view kMainForm = R"(object fmMain: TfmRoadMain
  Left = 40
  Top = 40
  Width = 760
  Height = 420
  Caption = 'CD. Ормилан. 2010'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  object LookAndFeel: TcxLookAndFeelController
    Kind = lfOffice11
  end
  object pcCondition: TcxPageControl
    Left = 0
    Top = 0
    Width = 346
    Height = 380
    ActivePage = tsRubricator
    Align = alClient
    HotTrack = True
    Images = ilCondition
    LookAndFeel.Kind = lfOffice11
    NavigatorPosition = npLeftBottom
    Options = [pcoAlwaysShowGoDialogButton, pcoGradient, pcoGradientClientArea]
    Style = 8
    TabOrder = 0
    TabPosition = tpBottom
    OnChange = pcConditionChange
    object tsRubricator: TcxTabSheet
      Caption = 'Рубрикатор'
      ImageIndex = 2
    end
    object tsMap: TcxTabSheet
      Caption = 'Карта'
      ImageIndex = 1
    end
    object cxTabSheet4: TcxTabSheet
      Caption = 'О справочнике'
      ImageIndex = 3
    end
  end
  object pcResults: TcxPageControl
    Left = 350
    Top = 0
    Width = 506
    Height = 380
    ActivePage = tsList
    Align = alRight
    Images = cxSmallImages
    TabOrder = 1
    OnChange = pcResultsChange
    object tsList: TcxTabSheet
      Caption = 'Найденное'
      ImageIndex = 43
    end
    object tsFavorites: TcxTabSheet
      Caption = 'Избранное'
      ImageIndex = 55
    end
    object tsHistory: TcxTabSheet
      Caption = 'История поиска'
      TabVisible = False
    end
  end
end
)";

constexpr std::string_view kCardForm = R"(object fmInfoPage: TfmRoadCard
  Left = 60
  Top = 60
  Width = 620
  Height = 360
  Caption = 'Карточка организации'
  object LookAndFeel: TcxLookAndFeelController
    Kind = lfOffice11
  end
  object pcCard: TcxPageControl
    Left = 0
    Top = 0
    Width = 612
    Height = 330
    ActivePage = tsPage
    Align = alClient
    TabOrder = 0
    object tsPage: TcxTabSheet
      Caption = 'Информационная страница'
    end
    object tsCard: TcxTabSheet
      Caption = 'Карточка организации'
    end
    object tsMyData: TcxTabSheet
      Caption = 'Мои данные'
    end
  end
end
)";

// Loads either form on demand: a test calls LoadMain, LoadCard or both, and the pointers for a
// form that was not loaded stay null.
class RoadTest : public PainterTest
{
protected:
    void SetUp() override
    {
        PainterTest::SetUp();
        // Remembers whether the controller class was absent, so that TearDown unregisters it only
        // if this fixture registered it.
        FRegisterController = GetClass("TcxLookAndFeelController") == nullptr;
        if (FRegisterController)
            RegisterClass(ClassOf<TcxLookAndFeelController>());
        RegisterClasses({ClassOf<TfmRoadMain>(), ClassOf<TfmRoadCard>()});
    }
    void TearDown() override
    {
        // Deleting a form also frees the image lists and page controls it owns, so this comes
        // before the classes are unregistered. A form that was never loaded is null, and deleting
        // null does nothing.
        delete Main;
        delete Card;
        Main = nullptr;
        Card = nullptr;
        UnRegisterClasses({ClassOf<TfmRoadMain>(), ClassOf<TfmRoadCard>()});
        if (FRegisterController)
            UnRegisterClass(ClassOf<TcxLookAndFeelController>());
        PainterTest::TearDown();
    }

    // The image lists are created, named and filled before the description is read, because the
    // Images properties refer to them by name. The page controls are looked up by name afterwards,
    // as the reader creates them.
    void LoadMain()
    {
        Main = new TfmRoadMain(nullptr);
        ConditionImages = new TImageList(Main);
        ConditionImages->SetName("ilCondition");
        AddConditionPictures(*ConditionImages);
        SmallImages = new TImageList(Main);
        SmallImages->SetName("cxSmallImages");
        AddSmallPictures(*SmallImages);
        ReadComponentText(Main, kMainForm);
        Condition = dynamic_cast<TcxPageControl*>(Main->FindComponent("pcCondition"));
        Results = dynamic_cast<TcxPageControl*>(Main->FindComponent("pcResults"));
        ASSERT_NE(Condition, nullptr);
        ASSERT_NE(Results, nullptr);
        // Showing the form and draining its messages settles the layout before a test asks for tab
        // rectangles or sends input.
        Main->Show();
        test_driver::PumpUntilIdle();
    }
    void LoadCard()
    {
        Card = new TfmRoadCard(nullptr);
        ReadComponentText(Card, kCardForm);
        CardPages = dynamic_cast<TcxPageControl*>(Card->FindComponent("pcCard"));
        ASSERT_NE(CardPages, nullptr);
        Card->Show();
        test_driver::PumpUntilIdle();
    }
    // The index counts visible tabs, not pages; the two part ways after a hidden tab. The result
    // is in the control's own coordinates: a tab from 10 to 70 across and 2 to 22 down gives (40,
    // 12).
    static TPoint TabCentre(TcxPageControl* pages, int visibleIndex)
    {
        const TRect r = pages->GetTabs()->GetVisibleTab(visibleIndex)->ShownRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static void ClickTab(TcxPageControl* pages, int visibleIndex)
    {
        // Pumping until idle lets the page change and its OnChange finish before the caller checks
        // them.
        test_driver::Click(test_driver::ScreenPointOf(pages->GetHandle(), TabCentre(pages, visibleIndex)));
        test_driver::PumpUntilIdle();
    }

    TfmRoadMain* Main = nullptr;
    TfmRoadCard* Card = nullptr;
    TImageList* ConditionImages = nullptr;
    TImageList* SmallImages = nullptr;
    TcxPageControl* Condition = nullptr;
    TcxPageControl* Results = nullptr;
    TcxPageControl* CardPages = nullptr;

private:
    bool FRegisterController = false;
};

}  // namespace

TEST_F(RoadTest, MainWindowPageControlsReadAndDrawWithTheOfficePainter)
{
    LoadMain();
    EXPECT_EQ(Condition->GetPainter()->GetStyleID(), 8);
    EXPECT_EQ(Condition->GetStyle(), 8);
    EXPECT_EQ(Results->GetPainter()->GetStyleID(), 8);
    // The description sets no Style for this control, so its own style stays 0 while the painter
    // in use is still number 8.
    EXPECT_EQ(Results->GetStyle(), 0);
    EXPECT_EQ(Condition->PageCount(), 3);
    EXPECT_EQ(Condition->GetActivePageIndex(), 0);
    EXPECT_EQ(Condition->GetTabIndex(), 0);
    EXPECT_EQ(Condition->Pages(0)->GetImageIndex(), 2);
    EXPECT_EQ(Results->GetActivePageIndex(), 0);
    // The history sheet is read with TabVisible = False: it keeps its tab at index 2, but only two
    // of the three tabs count as visible.
    EXPECT_FALSE(Results->GetTabs()->GetTab(2)->GetVisible());
    EXPECT_EQ(Results->GetTabs()->VisibleCount(), 2);
    // Setting ActivePage while the form is read must not raise OnChange.
    EXPECT_TRUE(Main->Events.empty());

    // The band between the bottom tabs and the page takes the hot gradient's page-side colour.
    std::unique_ptr<TBitmap> shot = Snapshot(Condition);
    const TRect frame = Condition->GetPageFrameRect();
    // Bottom is exclusive, so Bottom - 1 and Bottom - 2 are the last two rows inside the frame,
    // next to the tabs at the bottom.
    EXPECT_EQ(PixelAt(shot.get(), frame.Left + 40, frame.Bottom - 1), Rgb(Office11HotLightColor()));
    EXPECT_EQ(PixelAt(shot.get(), frame.Left + 40, frame.Bottom - 2), Rgb(Office11HotLightColor()));
    // The page's gradient starts in the bar light colour at the top of the page.
    const TRect page = Condition->GetDisplayRect();
    EXPECT_EQ(PixelAt(shot.get(), page.Left + 5, page.Top), Rgb(Office11BarLightColor()));
}

TEST_F(RoadTest, ClicksCtrlTabAndHotTrackingSwitchTheConditionPages)
{
    LoadMain();
    ClickTab(Condition, 1);
    EXPECT_EQ(Condition->GetActivePageIndex(), 1);
    // The whole log is compared, so a second event for the same click fails as surely as a missing
    // one.
    EXPECT_EQ(Main->Events, (std::vector<std::string>{"condition 1"}));
    EXPECT_TRUE(Condition->Pages(1)->GetVisible());
    EXPECT_FALSE(Condition->Pages(0)->GetVisible());

    // The key goes to the focused window, so the control takes focus first. Ctrl+Tab then moves
    // from page 1 to page 2.
    Condition->SetFocus();
    test_driver::PumpUntilIdle();
    test_driver::PressKey(VK_TAB, test_driver::kCtrl);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Condition->GetActivePageIndex(), 2);
    EXPECT_EQ(Main->Events, (std::vector<std::string>{"condition 1", "condition 2"}));

    // The control is asked for a tab that is on view, since the mouse needs a shown rectangle to
    // land on.
    const int shown = Condition->GetFirstShownIndex();
    test_driver::MoveMouse(test_driver::ScreenPointOf(Condition->GetHandle(), TabCentre(Condition, shown)));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Condition->GetHotTabIndex(), shown);
    EXPECT_TRUE(Condition->GetTabs()->GetVisibleTab(shown)->IsHot());
}

TEST_F(RoadTest, TheHistoryTabShowsAfterASearch)
{
    LoadMain();
    const int before = Results->GetTabs()->VisibleCount();
    // What a search does: show the history tab, then the found list page.
    Results->Pages(2)->SetTabVisible(true);
    // Page 0 is already active, so this raises no event, and the log checked below holds only the
    // click.
    Results->SetActivePageIndex(0);
    EXPECT_EQ(Results->GetTabs()->VisibleCount(), before + 1);
    EXPECT_TRUE(Results->GetTabs()->GetTab(2)->IsShown());
    // With all three tabs visible, visible index 2 and page index 2 mean the same tab.
    ClickTab(Results, 2);
    EXPECT_EQ(Results->GetActivePageIndex(), 2);
    EXPECT_EQ(Main->Events, (std::vector<std::string>{"results 2"}));
}

TEST_F(RoadTest, ACardPageDisabledAtRunTimeCannotBeChosen)
{
    LoadCard();
    EXPECT_EQ(CardPages->GetPainter()->GetStyleID(), 8);
    int changes = 0;
    // Counts changes from here on, whether they come from code or from a click.
    CardPages->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    // No information page: the first page is disabled and the card page shown.
    CardPages->Pages(0)->SetEnabled(false);
    CardPages->SetActivePageIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(CardPages->GetTabs()->GetTab(0)->GetEnabled());
    // A click on the disabled tab must move neither the active page nor the counter.
    ClickTab(CardPages, 0);
    EXPECT_EQ(CardPages->GetActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    ClickTab(CardPages, 2);
    EXPECT_EQ(CardPages->GetActivePageIndex(), 2);
    EXPECT_EQ(changes, 2);
    // Going forward from the last page wraps round and passes over the disabled one: from 2, past
    // 0, to 1.
    CardPages->SelectNextPage(true);
    EXPECT_EQ(CardPages->GetActivePageIndex(), 1);
}

// Checks only what the Screenshot calls return; the pictures themselves are compared with nothing.
TEST_F(RoadTest, ScreenshotsOfTheThreePageControls)
{
    LoadMain();
    Results->Pages(2)->SetTabVisible(true);
    // The mouse rests on tab 1 while page 0 is active, so one picture has both a hot tab and an
    // active one.
    test_driver::MoveMouse(test_driver::ScreenPointOf(Condition->GetHandle(), TabCentre(Condition, 1)));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("pagecontrol_road_main.png"));
    // The main form stays open beside the card; TearDown deletes both.
    LoadCard();
    CardPages->Pages(0)->SetEnabled(false);
    CardPages->SetActivePageIndex(1);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("pagecontrol_road_card.png"));
}
