#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/actions.h"
#include "platform/forms/image_list.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <sstream>

namespace
{
// A bar manager shaped like the main window's: ten categories, Office 2003 style with the native
// look, a main-menu bar, check buttons in group 8, large buttons, a static, string combos, an
// item bound to an action, a shortcut and a link left out of the recently used ones.
std::string ReadWholeText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string MainWindowText()
{
    return ReadWholeText(OwnTestDataPath("../controls/bars/main_window_bars.txt"));
}

class BarForms : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        InitializeActions();
    }
    void Load(const std::string& text)
    {
        ReadComponentText(Form, text);
        Manager = dynamic_cast<TdxBarManager*>(Form->FindComponent("BarManager"));
        ASSERT_NE(Manager, nullptr);
    }
    template <typename T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(Form->FindComponent(name));
    }
};

TEST_F(BarForms, TheMainWindowsManagerLoadsAndResolvesEveryLink)
{
    Load(MainWindowText());
    TStrings* categories = Manager->GetCategories();
    ASSERT_EQ(categories->Count(), 10);
    EXPECT_EQ(categories->Strings(0), "Поиск организаций"_cp);
    EXPECT_EQ(categories->Strings(9), "Избранное"_cp);
    EXPECT_EQ(Manager->GetStyle(), bmsOffice11);
    EXPECT_EQ(Manager->GetCurrentPainterClass(), ClassOf<TdxBarOffice11Painter>());
    EXPECT_TRUE(Manager->GetAutoHideEmptyBars());
    EXPECT_EQ(Manager->GetMenuAnimations(), maFade);
    EXPECT_EQ(Manager->GetImageOptions()->GetImages(), Find<TImageList>("cxSmallImages"));
    EXPECT_TRUE(Manager->CanReset());

    TdxBar* menu = Find<TdxBar>("barRubricator");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Manager->GetMainMenuBar(), menu);
    EXPECT_TRUE(menu->GetVisible());
    EXPECT_TRUE(menu->GetMultiLine());
    EXPECT_TRUE(menu->IsLoadedFromForm());
    EXPECT_TRUE(Find<TdxBar>("BarManagerBar1")->FHidden);
    for (Integer b = 0; b < Manager->GetBars()->GetCount(); ++b) {
        TdxBarItemLinks* links = Manager->GetBars()->GetBar(b)->GetItemLinks();
        for (Integer i = 0; i < links->Count(); ++i)
            EXPECT_NE(links->GetLink(i)->GetItem(), nullptr) << "bar " << b << " link " << i;
    }
    ASSERT_EQ(menu->GetItemLinks()->Count(), 3);
    EXPECT_EQ(menu->GetItemLinks()->GetLink(0)->GetItem(), Find<TdxBarItem>("bcSearchDistrict"));
    EXPECT_TRUE(menu->GetItemLinks()->GetLink(1)->GetBeginGroup());
    TdxBarItemLink* print = menu->GetItemLinks()->GetLink(2);
    EXPECT_EQ(print->UseCount, 0);  // not among the recently used ones
    EXPECT_EQ(print->GetRecentIndex(), 2);

    auto* blue = Find<TdxBarLargeButton>("bbBlue");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(blue->GetDown());
    EXPECT_EQ(blue->GetGroupIndex(), 8);
    EXPECT_EQ(blue->Tag(), 1);
    EXPECT_EQ(blue->GetCategory(), 4);
    auto* cardPrint = Find<TdxBarButton>("bbCardPrint");
    EXPECT_EQ(cardPrint->GetCaption(), "Печатать"_cp);
    EXPECT_EQ(cardPrint->GetHint(), "Печатать информационную страницу"_cp);
    auto* group = Find<TdxBarGroup>("grpSearch");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 2);
    auto* type = Find<TdxBarCombo>("bcSearchSimpleType");
    EXPECT_EQ(type->GetItems()->Count(), 5);
    EXPECT_EQ(type->GetItemIndex(), 0);
}

// A form freed with its bars shown frees the manager's links bar by bar as its first item goes
// rather than item by item; either way no link or item announces its going to the form's
// handlers, and a popup menu of another owner loses the links it had to the form's items (the
// sanitized build checks that no freed link is used on the way).
TEST_F(BarForms, FreeingTheFormFreesEveryLinkWithoutAnnouncingIt)
{
    Load(MainWindowText());
    Form->Show();
    test_driver::PumpUntilIdle();
    int announced = 0;
    Manager->OnItemLinkDelete = TdxBarItemLinkEvent([&announced](TdxBarManager*, TdxBarItemLink*) { ++announced; });
    for (Integer i = 0; i < Manager->GetItemCount(); ++i)
        Manager->GetItem(i)->OnDestroy = TNotifyEvent([&announced](TObject*) { ++announced; });
    auto* outside = new TComponent(nullptr);
    auto* popup = new TdxBarPopupMenu(outside);
    popup->SetBarManager(Manager);
    for (Integer i = 0; i < 3; ++i)
        popup->GetItemLinks()->AddItem(Manager->GetItem(i));
    delete Form;
    Form = nullptr;
    Manager = nullptr;
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(popup->GetItemLinks()->Count(), 0);
    EXPECT_EQ(popup->GetBarManager(), nullptr);
    delete outside;
}

TEST_F(BarForms, TheMainWindowsManagerWritesBackEqual)
{
    const std::string text = MainWindowText();
    Load(text);
    EXPECT_EQ(WriteComponentText(Form), text);
}

TEST_F(BarForms, TheCallsOfTheProgramWork)
{
    Load(MainWindowText());
    // The colour buttons: one group, pressing another releases the first; code clicks toggle.
    auto* blue = Find<TdxBarLargeButton>("bbBlue");
    auto* gray = Find<TdxBarLargeButton>("bbGray");
    gray->SetDown(true);
    EXPECT_FALSE(blue->GetDown());
    gray->SetDown(false);
    EXPECT_TRUE(gray->GetDown());
    blue->DoClick();
    EXPECT_TRUE(blue->GetDown());
    EXPECT_FALSE(gray->GetDown());
    EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"scheme:bbBlue"}));

    // The district list is refilled by code and read back.
    auto* district = Find<TdxBarCombo>("bcSearchDistrict");
    district->GetItems()->Clear();
    district->GetItems()->Add("");
    district->GetItems()->Add("Центральный"_cp);
    district->SetItemIndex(1);
    EXPECT_EQ(district->GetText(), "Центральный"_cp);
    district->SetItemIndex(5);
    EXPECT_EQ(district->GetItemIndex(), -1);
    EXPECT_EQ(district->GetText(), "");

    // The quick-search line, its current text and a static text with its hint.
    auto* line = Find<TdxBarEdit>("bcSearchSimpleLine");
    EXPECT_EQ(line->GetCurText(), "быстрый поиск"_cp);
    line->SetCurText("");
    EXPECT_EQ(line->GetText(), "");
    auto* count = Find<TdxBarStatic>("lOrgCount");
    count->SetCaption("Найдено: 12"_cp);
    EXPECT_EQ(count->GetHint(), "Найдено: 12"_cp);

    // Shortcuts reach the commands through the bars' links.
    TdxBar* menu = Find<TdxBar>("barRubricator");
    EXPECT_TRUE(menu->GetItemLinks()->IsShortCut(ShortCut('P', {ssCtrl})));
    EXPECT_EQ(Form->Clicks.back(), "bbListPrint");
    // Hiding a command hides its links; disabling it ignores its shortcut.
    auto* print = Find<TdxBarButton>("bbListPrint");
    print->SetEnabled(false);
    EXPECT_FALSE(menu->GetItemLinks()->IsShortCut(ShortCut('P', {ssCtrl})));
    print->SetVisible(ivNever);
    EXPECT_EQ(menu->GetItemLinks()->GetShownLinkCount(), 2);
    Find<TdxBar>("barStatus")->SetVisible(false);
    EXPECT_FALSE(Find<TdxBar>("barStatus")->GetVisible());

    // The action's command runs the action's handler once.
    Find<TdxBarButton>("bbCardPrint")->DirectClick();
    EXPECT_EQ(Form->Clicks.back(), "actnPrint");
}

TEST_F(BarForms, ACategoryOutOfRangeBecomesNone)
{
    Load("object fmBars: TBarsTestForm\n"
         "  object BarManager: TdxBarManager\n"
         "    Categories.Strings = (\n      'Only')\n"
         "    object bbStray: TdxBarButton\n      Caption = 'Stray'\n      Category = 5\n      Visible = ivAlways\n    end\n"
         "  end\nend\n");
    auto* stray = Find<TdxBarButton>("bbStray");
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->GetCategory(), -1);
}

// A large button writes both image indexes it was read with, in step or not: the small one is the
// item's own property, not only a shadow of the large one.
TEST_F(BarForms, ALargeButtonWritesBackBothImageIndexesItRead)
{
    const struct
    {
        const char* indexes;
        int large, small;
        bool sync;
    } cases[] = {
        {"      ImageIndex = 30\n      LargeImageIndex = 30\n", 30, 30, true},
        {"      ImageIndex = 43\n      LargeImageIndex = 31\n      SyncImageIndex = False\n", 31, 43, false},
    };
    for (const auto& c : cases) {
        const std::string item = std::string("    object lbFind: TdxBarLargeButton\n"
                                             "      Caption = 'Find'\n"
                                             "      Category = 0\n"
                                             "      Visible = ivAlways\n") +
                                 c.indexes + "    end\n";
        delete Form;
        Form = new TBarsTestForm(nullptr);
        Load("object fmBars: TBarsTestForm\n  object BarManager: TdxBarManager\n" + item + "  end\nend\n");
        auto* button = Find<TdxBarLargeButton>("lbFind");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLargeImageIndex(), c.large) << c.indexes;
        EXPECT_EQ(button->GetImageIndex(), c.small) << c.indexes;
        EXPECT_EQ(button->GetSyncImageIndex(), c.sync) << c.indexes;
        const AnsiString written = WriteComponentText(Form);
        EXPECT_NE(written.find(item), AnsiString::npos) << written;
    }
}

// A bar docked in a placeable site of the form; the site comes after the manager in the text, so
// both the bar's site and the site's manager are references resolved once everything exists.
std::string DockControlText(const char* siteName)
{
    return std::string("object fmBars: TBarsTestForm\n"
                       "  object BarManager: TdxBarManager\n"
                       "    object bbOne: TdxBarButton\n      Caption = 'One'\n      Visible = ivAlways\n    end\n"
                       "    object barTools: TdxBar\n"
                       "      Caption = 'Tools'\n"
                       "      DockControl = ") + siteName + "\n"
                       "      DockingStyle = dsTop\n"
                       "      ItemLinks = <\n        item\n          ItemName = 'bbOne'\n        end>\n"
                       "      Visible = True\n"
                       "    end\n"
                       "  end\n"
                       "  object dcTools: TdxBarDockControl\n"
                       "    Align = alLeft\n"
                       "    BarManager = BarManager\n"
                       "  end\n"
                       "end\n";
}

TEST_F(BarForms, ABarsPlaceableSiteIsReadResolvedAndWrittenBack)
{
    Load(DockControlText("dcTools"));
    Form->Show();
    test_driver::PumpUntilIdle();
    auto* site = Find<TdxBarDockControl>("dcTools");
    ASSERT_NE(site, nullptr);
    TdxBar* bar = Manager->GetBars()->GetBar(0);
    EXPECT_EQ(site->GetBarManager(), Manager);
    // The site wins over the docking style read before it: the bar takes the site's style.
    EXPECT_EQ(bar->GetDockControl(), site);
    EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
    EXPECT_EQ(site->GetRows()->RowOf(bar), 0);
    ASSERT_NE(bar->GetBarControl(), nullptr);
    EXPECT_EQ(bar->GetBarControl()->GetParent(), site);
    EXPECT_EQ(site->GetWidth(), bar->GetBarControl()->GetWidth());

    const AnsiString written = WriteComponentText(Form);
    EXPECT_NE(written.find("      DockControl = dcTools\n"), AnsiString::npos) << written;
    auto* again = new TBarsTestForm(nullptr);
    ReadComponentText(again, written);
    again->Show();
    test_driver::PumpUntilIdle();
    auto* againManager = dynamic_cast<TdxBarManager*>(again->FindComponent("BarManager"));
    ASSERT_NE(againManager, nullptr);
    EXPECT_EQ(againManager->GetBars()->GetBar(0)->GetDockControl(), again->FindComponent("dcTools"));
    EXPECT_EQ(WriteComponentText(again), written);
    delete again;

    // A bar docked at a form edge names no site.
    bar->SetDockingStyle(dsTop);
    EXPECT_EQ(WriteComponentText(Form).find("DockControl ="), AnsiString::npos);
}

// A bar described in a row far below the others takes the next row.
TEST_F(BarForms, ARowFarBelowTheOthersTakesTheNextRow)
{
    Load(ReadWholeText(OwnTestDataPath("form_description/crashers/bar_row_2147483647.txt")));
    TdxDockRows* rows = Manager->GetBars()->GetDockControl(dsTop);
    EXPECT_EQ(rows->RowCount(), 2);
    EXPECT_EQ(Find<TdxBar>("barTools")->GetRow(), 1);
}

TEST_F(BarForms, BadDescriptionsFailWithTheReadersMessages)
{
    struct Case { std::string text; const char* message; };
    const Case cases[] = {
        {"object fmBars: TBarsTestForm\n  object BarManager: TdxBarManager\n    DockControlHeights = 5\n  end\nend\n",
         "Invalid property value: a list expected (line 3, property DockControlHeights)"},
        {"object fmBars: TBarsTestForm\n  object BarManager: TdxBarManager\n    Style = bmsNone\n  end\nend\n",
         "Invalid property value bmsNone for Style (line 3, property Style)"},
        {"object fmBars: TBarsTestForm\n  object BarManager: TdxBarManager\n    object b: TdxBar\n      ItemLinks = <\n"
         "        item\n          ItemName = 5\n        end>\n    end\n  end\nend\n",
         "Invalid property value: a string expected (line 6, property ItemName)"},
        {DockControlText("dcMissing"), "Unresolved component reference 'dcMissing' (line 9, property DockControl)"},
    };
    for (const Case& c : cases) {
        TBarsTestForm* form = new TBarsTestForm(nullptr);
        try {
            ReadComponentText(form, c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        delete form;
    }
}
} // namespace

// An older description lists its bars in the manager's "Bars" stream: each entry, at the position
// it names or after the one before, is read with every property it stores; its name is the bar's
// old name, not a new component name.
TEST_F(BarForms, TheOlderBarsStreamAppliesEveryStoredProperty)
{
    Load("object fmBars: TBarsTestForm\n"
         "  object BarManager: TdxBarManager\n"
         "    Bars = <\n"
         "      item\n"
         "        Name = 'dxOldStandard'\n"
         "        Caption = 'Standard'\n"
         "        AllowClose = False\n"
         "        DockingStyle = dsLeft\n"
         "        ItemLinks = <\n          item\n            ItemName = 'bbOne'\n          end>\n"
         "        OneOnRow = True\n"
         "        Visible = True\n"
         "      end\n"
         "      item [3]\n"
         "        Caption = 'Far'\n"
         "        DockingStyle = dsNone\n"
         "        FloatLeft = 40\n"
         "        FloatTop = 30\n"
         "        Visible = True\n"
         "      end>\n"
         "    object bbOne: TdxBarButton\n      Caption = 'One'\n      Visible = ivAlways\n    end\n"
         "  end\n"
         "end\n");
    TdxBars* bars = Manager->GetBars();
    ASSERT_EQ(bars->GetCount(), 4) << "the entry at position 3 makes the bars before it";
    TdxBar* standard = bars->GetBar(0);
    EXPECT_EQ(standard->GetCaption(), "Standard");
    EXPECT_EQ(standard->FOldName, "dxOldStandard");
    EXPECT_NE(standard->Name(), "dxOldStandard");
    EXPECT_FALSE(standard->GetAllowClose());
    EXPECT_EQ(standard->GetDockingStyle(), dsLeft);
    EXPECT_TRUE(standard->GetOneOnRow());
    EXPECT_TRUE(standard->GetVisible());
    ASSERT_EQ(standard->GetItemLinks()->Count(), 1);
    EXPECT_EQ(standard->GetItemLinks()->GetLink(0)->GetItem(), Find<TdxBarItem>("bbOne"));
    for (Integer made : {1, 2})
        EXPECT_FALSE(bars->GetBar(made)->GetVisible()) << made;
    TdxBar* far = bars->GetBar(3);
    EXPECT_EQ(far->GetCaption(), "Far");
    EXPECT_EQ(far->GetDockingStyle(), dsNone);
    EXPECT_EQ(far->GetFloatLeft(), 40);
    EXPECT_EQ(far->GetFloatTop(), 30);
    EXPECT_TRUE(far->GetVisible());
}

// A position no layout reaches, or a value that is no list of bars, is an error of the
// description rather than thousands of bars.
TEST_F(BarForms, ADamagedBarsStreamIsAReadError)
{
    for (const char* bars : {"<\n      item [100000]\n        Caption = 'Far'\n      end>", "(1 2 3)"}) {
        auto* form = new TBarsTestForm(nullptr);
        const std::string text = std::string("object fmBars: TBarsTestForm\n  object BarManager: TdxBarManager\n") +
                                 "    Bars = " + bars + "\n  end\nend\n";
        EXPECT_THROW(ReadComponentText(form, text), EReadError) << bars;
        auto* manager = dynamic_cast<TdxBarManager*>(form->FindComponent("BarManager"));
        EXPECT_TRUE(manager == nullptr || manager->GetBars()->GetCount() == 0) << bars;
        delete form;
    }
}

// A bar read into a placeable site whose window is not made yet waits in the pending list; the
// site's window shows it.
TEST_F(BarForms, ABarReadIntoASiteWithoutWindowWaitsForIt)
{
    Load(DockControlText("dcTools"));
    TdxBar* bar = Manager->GetBars()->GetBar(0);
    ASSERT_FALSE(Find<TdxBarDockControl>("dcTools")->HandleAllocated());
    EXPECT_TRUE(Manager->IsPendingBar(bar));
    EXPECT_EQ(bar->GetBarControl(), nullptr);
    Form->Show();
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(bar->GetVisible());
    EXPECT_NE(bar->GetBarControl(), nullptr);
    EXPECT_FALSE(Manager->HasPendingBars());
}

// The placeable site a bar was last docked in is kept: it names the side to return to, the form
// and the stored layout carry it, and a floating bar toggled back docks there, not at a form edge.
TEST_F(BarForms, TheSiteABarWasLastDockedInTravelsAndTakesItBack)
{
    Load(DockControlText("dcTools"));
    Form->Show();
    test_driver::PumpUntilIdle();
    auto* site = Find<TdxBarDockControl>("dcTools");
    TdxBar* bar = Manager->GetBars()->GetBar(0);
    ASSERT_EQ(bar->GetDockedDockControl(), site);
    EXPECT_EQ(bar->GetDockedDockingStyle(), dsLeft) << "the side is the site's";

    bar->SetDockingStyle(dsNone);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDockedDockControl(), site) << "floating keeps the site to return to";
    const AnsiString written = WriteComponentText(Form);
    EXPECT_NE(written.find("      DockedDockControl = dcTools\n"), AnsiString::npos) << written;
    EXPECT_EQ(written.find("DockedDockingStyle"), AnsiString::npos) << "the site gives the side";
    TMemIniFile layout("");
    Manager->SaveToIniFile(&layout, Manager->GetLayoutBase(), kBarLayoutIniKind);
    EXPECT_EQ(layout.ReadString(Manager->GetLayoutBase() + "Bar0", "DockedDockControl", ""), "dcTools");

    auto* again = new TBarsTestForm(nullptr);
    ReadComponentText(again, DockControlText("dcTools"));
    auto* againManager = dynamic_cast<TdxBarManager*>(again->FindComponent("BarManager"));
    againManager->GetBars()->GetBar(0)->SetDockedDockControl(nullptr);
    againManager->LoadFromIniFile(&layout, Manager->GetLayoutBase(), kBarLayoutIniKind);
    EXPECT_EQ(againManager->GetBars()->GetBar(0)->GetDockedDockControl(), again->FindComponent("dcTools"));
    delete again;

    ASSERT_NE(bar->GetBarControl(), nullptr);
    SendMessage(bar->GetBarControl()->Handle(), WM_USER + 3, 0, 0);  // the caption's double click
    test_driver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDockControl(), site);
    EXPECT_EQ(bar->GetDockingStyle(), dsLeft);
}

namespace
{
// The bar windows shown, as their windows are told.
std::vector<HWND> gShownBarWindows;
HHOOK gShowHook = nullptr;

LRESULT RecordBarWindowShown(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && message->message == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        if ((pos->flags & SWP_SHOWWINDOW) != 0 && dynamic_cast<TdxBarControl*>(FindControl(message->hwnd)) != nullptr)
            gShownBarWindows.push_back(message->hwnd);
    }
    return CallNextHookEx(gShowHook, code, wParam, lParam);
}
} // namespace

// Floating bars read with a form that is not shown yet (the main window's ribbon bars float until
// the ribbon takes them) come up with the form: none is put on the screen alone before it.
TEST_F(BarForms, FloatingBarsReadWithAHiddenFormShowWithIt)
{
    std::string text = "object fmBars: TBarsTestForm\n  Left = 100\n  Top = 50\n  Width = 400\n  Height = 300\n"
                       "  object BarManager: TdxBarManager\n";
    for (int i = 0; i < 3; ++i)
        text += "    object bar" + std::to_string(i) + ": TdxBar\n      Caption = 'Floating " + std::to_string(i) +
                "'\n      DockingStyle = dsNone\n      FloatLeft = " + std::to_string(500 + 10 * i) +
                "\n      FloatTop = 400\n      FloatClientWidth = 60\n      FloatClientHeight = 22\n"
                "      ItemLinks = <\n        item\n          ItemName = 'bbOne'\n        end>\n"
                "      Visible = True\n    end\n";
    text += "    object bbOne: TdxBarButton\n      Caption = 'One'\n    end\n  end\nend\n";
    gShownBarWindows.clear();
    gShowHook = SetWindowsHookExA(WH_CALLWNDPROC, &RecordBarWindowShown, nullptr, GetCurrentThreadId());
    Load(text);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(gShownBarWindows.empty()) << gShownBarWindows.size() << " shown before their form";
    Form->Show();
    test_driver::PumpUntilIdle();
    UnhookWindowsHookEx(gShowHook);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TdxBarControl* window = Manager->GetBars()->GetBar(i)->GetBarControl();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(IsWindowVisible(window->Handle()));
        RECT r;
        GetWindowRect(window->Handle(), &r);
        EXPECT_EQ(r.Left, 500 + 10 * i) << "at its float place";
        EXPECT_EQ(r.Top, 400);
    }
    EXPECT_EQ(gShownBarWindows.size(), 3u) << "each once, with the form";
}
