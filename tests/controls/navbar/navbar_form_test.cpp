/*
 * Loads a navigation bar from form-description text, checks the objects that come out, writes them
 * back as text and then drives the bar with clicks and a mouse. Load puts the bar on Host and
 * returns it, and the host's click handler records the tag and caption of a click in Clicked,
 * which the tests compare. Tests that read a second time delete Host and put a fresh form in its
 * place. Two tests also save pictures for a person to look at.
 */
#include "tests/controls/navbar/navbar_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/gdi/blits.h"
#include "platform/user/cursors.h"
#include "tests/controls/foundation/foundation_test_support.h"

// Publishes the handler by name. Form text names an event's handler as a string, so without this
// entry the reader could not bind OnClick to the method.
template <>
void ClassDescription<TNavBarHostForm>::Describe(TClassTables& t)
{
    t.Method("nbiClick", &TNavBarHostForm::nbiClick);
}
IMPLEMENT_CLASS(TNavBarHostForm)


TEST_F(NavBarFormDescriptionTest, TheRegionBarLoadsAsDescribed)
{
    TdxNavBar* bar = Load(kRegionForm);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetView(), 12);
    EXPECT_TRUE(bar->GetDragDropFlags().Count() == 0);
    EXPECT_FALSE(bar->GetAllowSelectLinks());
    EXPECT_FALSE(bar->GetShowLinksHint());
    EXPECT_EQ(bar->GetDragCursor(), dxcrDrag);
    ASSERT_EQ(bar->GetGroups()->Count(), 2);
    EXPECT_EQ(bar->ActiveGroup(), bar->GetGroups()->Items(0));
    EXPECT_EQ(bar->GetGroups()->Items(0)->GetCaption(), "Норвель"_cp);
    ASSERT_EQ(bar->GetGroups()->Items(1)->LinkCount(), 9);
    EXPECT_EQ(bar->GetItems()->Count(), 10);
    TdxNavBarItem* item = bar->GetGroups()->Items(1)->Links(5)->GetItem();
    EXPECT_EQ(item->Tag(), 47);
    EXPECT_EQ(item->GetCaption(), "Ленинградская область"_cp);
    EXPECT_TRUE(item->OnClick);
    // Reading must leave the default styles untouched; that is also what lets the writer omit them
    // in the next test.
    for (Integer i = 0; i < bar->GetDefaultStyles()->Count(); ++i)
        EXPECT_TRUE(bar->GetDefaultStyles()->Items(i)->HasDefaultValues()) << i;
}

TEST_F(NavBarFormDescriptionTest, TheRegionBarWritesBackWhatItRead)
{
    Load(kRegionForm);
    const AnsiString written = WriteComponentText(Host);
    // The cursor goes out as its number, not as a symbolic name.
    EXPECT_NE(written.find("DragCursor = -1120"), AnsiString::npos) << written;
    EXPECT_NE(written.find("Item = nbi60"), AnsiString::npos);
    EXPECT_EQ(written.find("DefaultStyles."), AnsiString::npos) << "untouched default styles are not written";
    // A fresh form keeps values from the first read from hiding something the written text lost.
    // Comparing the two texts then covers whatever the writer puts out, not just picked
    // properties.
    delete Host;
    Host = new TNavBarHostForm(nullptr);
    ReadComponentText(Host, written);
    EXPECT_EQ(WriteComponentText(Host), written);
}

TEST_F(NavBarFormDescriptionTest, AClickOnEachItemCallsTheHandlerWithItsTagAndCaption)
{
    TdxNavBar* bar = Load(kRegionForm);
    for (Integer g = 0; g < bar->GetGroups()->Count(); ++g) {
        TdxNavBarGroup* group = bar->GetGroups()->Items(g);
        for (Integer i = 0; i < group->LinkCount(); ++i) {
            // Cleared before the click so that the comparison below also fails when the handler
            // runs twice or not at all.
            Host->Clicked.clear();
            bar->DoLinkClick(group->Links(i));
            const TdxNavBarItem* item = group->Links(i)->GetItem();
            EXPECT_EQ(Host->Clicked, (std::vector<TNavBarHostForm::Click>{{item->Tag(), item->GetCaption()}}));
        }
    }
}

TEST_F(NavBarFormDescriptionTest, AWrittenDefaultStyleKeepsItsValuesAfterReading)
{
    // The 14 characters replaced are four spaces, "View = 12" and the newline; the View line is
    // put back after the style. The style therefore stands before View in the text, and reading
    // the view must not wipe the red that was read first.
    const std::string text = std::string(kRegionForm).replace(
        std::string(kRegionForm).find("    View = 12\n"), 14,
        "    DefaultStyles.Background.BackColor = clRed\n    View = 12\n");
    TdxNavBar* bar = Load(text.c_str());
    EXPECT_EQ(bar->GetDefaultStyles()->Items(dsBackground)->GetBackColor(), clRed);
    EXPECT_FALSE(bar->GetDefaultStyles()->Items(dsBackground)->HasDefaultValues());
    EXPECT_EQ(bar->GetDefaultStyles()->Items(dsGroupBackground)->GetBackColor(), clAppWorkSpace);
    bar->SetView(3);
    EXPECT_EQ(bar->GetDefaultStyles()->Items(dsBackground)->GetBackColor(), clAppWorkSpace)
        << "a change of view brings the view's values back";
}

TEST_F(NavBarFormDescriptionTest, AHostedPanelIsReadBackIntoItsGroup)
{
    // The panel stands beside its group in the text, not inside it. GroupIndex = 0 is what ties it
    // to nbgOne.
    const char* text = R"(object fmPanel: TNavBarHostForm
  object NavBar: TdxNavBar
    View = 0
    object nbgOne: TdxNavBarGroup
      Caption = 'One'
      LinksUseSmallImages = True
      SelectedLinkIndex = -1
      ShowAsIconView = False
      ShowControl = True
      TopVisibleLinkIndex = 0
      UseControl = True
      UseSmallImages = True
      Visible = True
    end
    object nbgOneControl: TdxNavBarGroupControl
      Left = 0
      Top = 20
      Width = 150
      Height = 80
      GroupIndex = 0
      OriginalHeight = 80
    end
  end
end
)";
    TdxNavBar* bar = Load(text);
    TdxNavBarGroup* group = bar->GetGroups()->Items(0);
    ASSERT_NE(group->GetControl(), nullptr);
    EXPECT_EQ(group->GetControl()->GetGroup(), group);
    EXPECT_TRUE(group->GetUseControl());
    EXPECT_EQ(group->GetControl()->GetOriginalHeight(), 80);

    delete Host;
    Host = new TNavBarHostForm(nullptr);
    // "GroupIndex = 0" is 14 characters long. The bar has one group, so index 3 names none and the
    // read has to throw.
    const std::string bad = std::string(text).replace(std::string(text).find("GroupIndex = 0"), 14, "GroupIndex = 3");
    try {
        ReadComponentText(Host, bad);
        ADD_FAILURE() << "a panel of a group that does not exist was read";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.Message()).find("Invalid the TdxNavBarGroupControl parent or group."), std::string::npos)
            << e.Message();
    }
}

TEST_F(NavBarFormDescriptionTest, TwoItemsReadWithOneActionKeepTheirOwnCaptions)
{
    // The reader makes objects from class names, so both action classes must be registered before
    // Load meets them.
    RegisterClasses({ClassOf<TAction>(), ClassOf<TActionList>()});
    const char* text = R"(object fmActions: TNavBarHostForm
  object alTest: TActionList
    object actRegion: TAction
      Caption = 'From action'
      Hint = 'Action hint'
    end
  end
  object NavBar: TdxNavBar
    View = 0
    object nbiEmpty: TdxNavBarItem
      Action = actRegion
    end
    object nbiOwn: TdxNavBarItem
      Action = actRegion
      Caption = 'Own'
    end
  end
end
)";
    // While reading, the action fills in just what the item leaves empty: nbiEmpty takes its
    // caption, nbiOwn keeps 'Own' but still takes the hint.
    Load(text);
    auto* empty = static_cast<TdxNavBarItem*>(Host->FindComponent("nbiEmpty"));
    auto* own = static_cast<TdxNavBarItem*>(Host->FindComponent("nbiOwn"));
    auto* action = static_cast<TAction*>(Host->FindComponent("actRegion"));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(empty->GetCaption(), "From action");
    EXPECT_EQ(own->GetCaption(), "Own");
    EXPECT_EQ(own->GetHint(), "Action hint") << "an empty hint takes the action's";

    // Going through null makes the next call a new assignment, outside reading, where the action's
    // values win over 'Own'.
    own->SetAction(nullptr);
    own->SetAction(action);
    EXPECT_EQ(own->GetCaption(), "From action") << "assigning at run time overwrites";
    action->SetCaption("Changed");
    EXPECT_EQ(empty->GetCaption(), "Changed");

    // The item must drop its pointer when the action is destroyed, or it would be left dangling.
    delete action;
    EXPECT_EQ(empty->GetAction(), nullptr);
}

TEST_F(NavBarFormDescriptionTest, TheRegionBarAnswersTheMouseOnScreen)
{
    TdxNavBar* bar = Load(kRegionForm);
    Host->Show();
    test_driver::PumpUntilIdle();
    // Sent, not posted, so the application has handled its activation before the mouse moves.
    SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
    TdxNavBarViewInfo* info = bar->ViewInfo();
    TdxNavBarGroupViewInfo* city = info->GroupViewInfoOf(bar->GetGroups()->Items(0));
    ASSERT_NE(city, nullptr);
    ASSERT_EQ(city->LinkCount(), 1);
    const TRect caption = city->Links(0)->CaptionRect();
    // A point 5 right of and 4 below the caption's corner, turned from the bar's coordinates into
    // screen coordinates for the mouse driver.
    const TPoint point = form_test_driver::ScreenPointOf(bar, TPoint{caption.Left + 5, caption.Top + 4});

    // Hovering shows the links cursor; the click reaches the handler with the region's code and name.
    test_driver::MoveMouse(point);
    // One pixel further, so that a move with a changed position follows the first.
    test_driver::MoveMouse(TPoint{point.X + 1, point.Y});
    EXPECT_EQ(bar->HotTrackedLink(), bar->GetGroups()->Items(0)->Links(0));
    EXPECT_EQ(GetCursor(), ::Screen()->GetCursors(dxcrLinks));
    test_driver::Click(TPoint{point.X + 1, point.Y});
    EXPECT_EQ(Host->Clicked, (std::vector<TNavBarHostForm::Click>{{78, "Норвель и Норвельская область"_cp}}));
    EXPECT_EQ(bar->GetGroups()->Items(0)->GetSelectedLinkIndex(), -1) << "selection is off";

    // The stand-in drawing of the dialog's bar, to look at until the views draw it.
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(bar->GetWidth(), bar->GetHeight());
    // Copies the bar's offscreen bitmap, so the picture does not depend on what covers the window.
    BitBlt(picture.GetCanvas()->GetHandle(), 0, 0, bar->GetWidth(), bar->GetHeight(),
           bar->OffscreenBitmap()->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    SaveScreenshot(picture, "navbar_region_stand_in");
}

TEST_F(NavBarFormDescriptionTest, TheBarsCursorsAreDrawn)
{
    // The three cursors on white and on a dark ground, for the eye.
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // Three columns of 40 pixels by two rows of 40, the white row above the dark one.
    sheet.SetSize(3 * 40, 80);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect(TRect{0, 0, 120, 40});
    sheet.GetCanvas()->GetBrush()->SetColor(TColor(0x604020));
    sheet.GetCanvas()->FillRect(TRect{0, 40, 120, 80});
    int column = 0;
    for (TCursor cursor : {dxcrLinks, dxcrDrag, dxcrDragCopy}) {
        HCURSOR handle = ::Screen()->GetCursors(cursor);
        ASSERT_NE(handle, nullptr) << cursor;
        // Equality with the default cursor would mean that the number had no cursor of its own.
        EXPECT_NE(handle, ::Screen()->GetCursors(crDefault)) << cursor;
        // Inset by 4 in the cell: column 1 draws at x = 44, at y = 4 on white and y = 44 on the
        // dark ground.
        DrawIcon(sheet.GetCanvas()->GetHandle(), column * 40 + 4, 4, handle);
        DrawIcon(sheet.GetCanvas()->GetHandle(), column * 40 + 4, 44, handle);
        ++column;
    }
    SaveScreenshot(sheet, "navbar_cursors");
}
