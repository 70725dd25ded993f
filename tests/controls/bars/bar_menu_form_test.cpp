/*
 * Reads a form holding several kinds of menu from its text form and checks the objects that
 * result, then writes the form back to text. The first test follows item names to the items they
 * stand for and requires the written text to equal the text read. The second clears the
 * application menu's assigned options and checks that its defaults still apply but stay out of the
 * text. Both start from the same constant, so a change to it affects the reading checks and the
 * written result alike.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"

namespace
{
// The menus of a main window: an application menu with two large links and shortcuts, a context
// menu keeping recently used items with a group, a link that names no item and a sub-menu, and a
// sub-item, a container item and a list item among the manager's commands.
const char* const kMenusText = R"(object fmBars: TBarsTestForm
  Left = 94
  Top = 29
  Width = 600
  Height = 400
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  object BarManager: TdxBarManager
    Categories.Strings = (
      'Commands')
    LookAndFeel.AssignedValues = []
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    DockControlHeights = (
      0
      0
      0
      0)
    object bbOpen: TdxBarButton
      Caption = 'Open'
      Category = 0
      Hint = 'Open'
      Visible = ivAlways
      OnClick = ItemClick
    end
    object bbPrint: TdxBarButton
      Caption = 'Print'
      Category = 0
      Hint = 'Print'
      Visible = ivAlways
    end
    object siSort: TdxBarSubItem
      Caption = 'Sort'
      Category = 0
      Visible = ivAlways
      ItemLinks = <
        item
          ItemName = 'bbOpen'
        end
        item
          BeginGroup = True
          ItemName = 'bbPrint'
        end>
      ItemOptions.ShowDescriptions = True
    end
    object ciRecent: TdxBarContainerItem
      Caption = 'Recent'
      Category = 0
      Visible = ivAlways
      ItemLinks = <
        item
          ItemName = 'bbPrint'
        end>
    end
    object liWindows: TdxBarListItem
      Caption = 'Windows'
      Category = 0
      Visible = ivAlways
      ItemIndex = 1
      Items.Strings = (
        'One'
        '-'
        'Two')
      ShowCheck = True
    end
  end
  object pmOrgList: TdxBarPopupMenu
    BarManager = BarManager
    ItemLinks = <
      item
        ItemName = 'bbOpen'
      end
      item
        BeginGroup = True
        ItemName = 'bbPrint'
      end
      item
      end
      item
        ItemName = 'siSort'
      end>
    UseRecentItems = True
  end
  object amMain: TdxBarApplicationMenu
    BarManager = BarManager
    ItemLinks = <
      item
        ItemName = 'bbOpen'
      end
      item
        ItemName = 'bbPrint'
      end>
    ItemOptions.ShowShortCuts = True
    ItemOptions.Size = misLarge
    ExtraPaneSize = 1
  end
end
)";

// Looks up components by the names given in the form text, which exist only after
// ReadComponentText has filled the form.
class BarMenuForms : public BarsTest
{
protected:
    // The cast gives null both for a name that is not found and for a component of another class,
    // so one ASSERT_NE on the result covers the two failures.
    template <typename T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(Form->FindComponent(name));
    }
    TdxBarItem* Item(const char* name) { return Find<TdxBarItem>(name); }
};

TEST_F(BarMenuForms, PopupMenusSubItemsAndTheApplicationMenuReadWithTheirLinks)
{
    ReadComponentText(Form, kMenusText);
    auto* popup = Find<TdxBarPopupMenu>("pmOrgList");
    ASSERT_NE(popup, nullptr);
    TdxBarItemLinks* links = popup->GetItemLinks();
    // The item without a name counts too: it keeps its place as link 2, which leaves siSort at
    // index 3.
    ASSERT_EQ(links->Count(), 4);
    EXPECT_EQ(links->GetLink(0)->GetItem(), Item("bbOpen"));
    EXPECT_EQ(links->GetLink(1)->GetItem(), Item("bbPrint"));
    EXPECT_TRUE(links->GetLink(1)->GetBeginGroup());
    EXPECT_EQ(links->GetLink(2)->GetItem(), nullptr);  // names no item and shows nothing
    EXPECT_EQ(links->GetLink(3)->GetItem(), Item("siSort"));
    EXPECT_TRUE(popup->GetUseRecentItems());

    auto* sort = Find<TdxBarSubItem>("siSort");
    ASSERT_NE(sort, nullptr);
    ASSERT_EQ(sort->GetItemLinks()->Count(), 2);
    EXPECT_EQ(sort->GetItemLinks()->GetLink(1)->GetItem(), Item("bbPrint"));
    // The option is asked of the links, not of the ItemOptions object it was read into, so this
    // also checks that the links take their options from the sub-item that owns them.
    EXPECT_TRUE(sort->GetItemLinks()->GetOptionValue(ioShowDescriptions));
    auto* recent = Find<TdxBarContainerItem>("ciRecent");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetItemLinks()->GetLink(0)->GetItem(), Item("bbPrint"));
    auto* windows = Find<TdxBarListItem>("liWindows");
    ASSERT_NE(windows, nullptr);
    // The '-' entry is an ordinary string in the list and is counted, which makes three.
    EXPECT_EQ(windows->GetItems()->Count(), 3);
    EXPECT_EQ(windows->GetItemIndex(), 1);
    EXPECT_TRUE(windows->ShowCheck);

    auto* application = Find<TdxBarApplicationMenu>("amMain");
    ASSERT_NE(application, nullptr);
    TdxBarItemLinks* appLinks = application->GetItemLinks();
    ASSERT_EQ(appLinks->Count(), 2);
    EXPECT_EQ(appLinks->GetLink(1)->GetItem(), Item("bbPrint"));
    // ShowShortCuts and Size come from the text. ShowDescriptions is not in it, so the last of
    // these three checks sees a default.
    EXPECT_TRUE(appLinks->GetOptionValue(ioShowShortCuts));
    EXPECT_TRUE(appLinks->GetOptionValue(ioSize));
    EXPECT_FALSE(appLinks->GetOptionValue(ioShowDescriptions));  // the menu's own default
    EXPECT_EQ(application->GetExtraPaneSize(), 1);

    // Comparing the whole text also pins the order of the properties, the empty link written as a
    // bare item, and the absence of any property the source text leaves out.
    EXPECT_EQ(WriteComponentText(Form), kMenusText);
}

TEST_F(BarMenuForms, TheApplicationMenusOwnDefaultsAreNotWritten)
{
    ReadComponentText(Form, kMenusText);
    auto* application = Find<TdxBarApplicationMenu>("amMain");
    // An empty set marks no option as assigned, so the values read from the text give way to the
    // menu's defaults. Size stays misLarge because that is also its default, while ShowShortCuts
    // drops from True to False.
    application->GetItemOptions()->SetAssignedValues({});
    const AnsiString written = WriteComponentText(Form);
    EXPECT_EQ(written.find("ItemOptions.Size"), AnsiString::npos) << written;
    EXPECT_EQ(written.find("ItemOptions.ShowShortCuts"), AnsiString::npos) << written;
    // Only the sub-item's own assignment is written.
    EXPECT_EQ(written.find("ItemOptions.ShowDescriptions"), written.rfind("ItemOptions.ShowDescriptions")) << written;
    TdxBarItemOptions* options = application->GetItemOptions();
    EXPECT_EQ(options->GetSize(), misLarge);
    EXPECT_FALSE(options->GetShowShortCuts());
    EXPECT_FALSE(options->GetShowDescriptions());
    // The links must agree with the options object after the reset: ioSize still reads as true
    // because the default size is large, and the other two read as false.
    EXPECT_TRUE(application->GetItemLinks()->GetOptionValue(ioSize));
    EXPECT_FALSE(application->GetItemLinks()->GetOptionValue(ioShowShortCuts));
    EXPECT_FALSE(application->GetItemLinks()->GetOptionValue(ioShowDescriptions));
}
} // namespace
