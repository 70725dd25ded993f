#include "tests/controls/bars/bar_customize_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_customize_help_button.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_sub_menu_editor.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/message_box.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_page_control.h"
#include "platform/user/display_backend.h"
#include "platform/user/sounds.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/bitmap32.h"
#include "platform/rtl/libraries.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace
{
// The dialog hides and shows again with the customized form.
TEST_F(CustomizeDialog, TheDialogHidesAndShowsWithItsForm)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(IsWindowVisible(dialog->GetHandle()));
    ShowWindow(Form->GetHandle(), SW_HIDE);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
    ShowWindow(Form->GetHandle(), SW_SHOWNOACTIVATE);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
    form_test_driver::Click(Find("BClose"));
    test_driver::PumpUntilIdle();
}

TEST_F(CustomizeDialog, OneDialogForTheProcessWhileTheOtherManagersFormsAreDisabled)
{
    auto* otherForm = new TBarsTestForm(nullptr);
    otherForm->SetBounds(500, 100, 200, 150);
    otherForm->Show();
    auto* other = new TdxBarManager(otherForm);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_TRUE(IsCustomizingFormOpen()) << "the design controller's Customize command is disabled now";
    EXPECT_EQ(dialog->GetCaption(), "Настройка"_cp);
    EXPECT_EQ(dialog->GetClientWidth(), 366);
    EXPECT_EQ(dialog->GetClientHeight(), 310);
    auto* pages = Find<TPageControl>("PageControl");
    ASSERT_EQ(pages->GetPageCount(), 3);
    EXPECT_EQ(pages->GetPage(0)->GetCaption(), " Панели "_cp);
    EXPECT_EQ(pages->GetPage(1)->GetCaption(), " Команды "_cp);
    EXPECT_EQ(pages->GetPage(2)->GetCaption(), " Параметры "_cp);
    // At run time the design-time buttons do not exist.
    EXPECT_EQ(dialog->FindComponent("CategoriesPopupButtonPlace"), nullptr);
    EXPECT_EQ(dialog->FindComponent("CommandsPopupButtonPlace"), nullptr);
    EXPECT_FALSE(IsWindowEnabled(Form->GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(otherForm->GetHandle()));
    // The first bar is selected on opening.
    EXPECT_EQ(dialog->GetSelectionController()->GetSelection(),
              std::vector<TObject*>{Manager->GetBars()->GetBar(0)});

    // A second manager's request is ignored while the dialog is open.
    other->SetCustomizing(true);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetBarCustomizingForm(), dialog);
    EXPECT_EQ(dialog->GetManager(), Manager);
    EXPECT_FALSE(other->IsCustomizing());

    // Closing leaves customizing mode once and gives the forms back.
    form_test_driver::Click(Find("BClose"));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetBarCustomizingForm(), nullptr);
    EXPECT_FALSE(IsCustomizingFormOpen());
    EXPECT_FALSE(Manager->IsCustomizing());
    EXPECT_TRUE(IsWindowEnabled(otherForm->GetHandle()));
    EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));

    // Now the second manager may customize; leaving the mode closes its dialog.
    other->SetCustomizing(true);
    ASSERT_NE(GetBarCustomizingForm(), nullptr);
    EXPECT_EQ(GetBarCustomizingForm()->GetManager(), other);
    other->SetCustomizing(false);
    EXPECT_EQ(GetBarCustomizingForm(), nullptr);
    delete otherForm;
}

// While one manager customizes, every other manager's bars look unavailable (dimmed by a
// checkerboard) and its floating bars take no input; closing the dialog gives them back.
TEST_F(CustomizeDialog, TheOtherManagersBarsAreDimmedAndDisabledWhileTheDialogShows)
{
    // The checkerboard is blended through msimg32, which the program binds at start-up.
    struct TAlphaBlendBinding
    {
        const bool Bound = AlphaBlendBound();
        TAlphaBlendBinding() { BindAlphaBlend(); }
        ~TAlphaBlendBinding()
        {
            if (Bound)
                return;
            SetLibraryAvailable("msimg32", false);
            BindAlphaBlend();
            SetLibraryAvailable("msimg32", true);
        }
    } binding;
    auto* otherForm = new TBarsTestForm(nullptr);
    otherForm->SetBounds(520, 60, 260, 200);
    otherForm->Show();
    auto* other = new TdxBarManager(otherForm);
    auto* button = static_cast<TdxBarButton*>(other->CreateItem(ClassOf<TdxBarButton>()));
    button->SetCaption("Print");
    button->SetPaintStyle(psCaption);
    TdxBar* docked = other->GetBars()->AddBar();
    docked->GetItemLinks()->AddItem(button);
    docked->SetDockingStyle(dsTop);
    docked->SetVisible(true);
    TdxBar* floating = other->GetBars()->AddBar();
    floating->GetItemLinks()->AddItem(button);
    floating->SetFloatLeft(560);
    floating->SetFloatTop(300);
    floating->SetVisible(true);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(floating->IsFloating());
    HWND dockedWindow = docked->GetBarControl()->Handle();
    HWND floatingWindow = floating->GetBarControl()->Handle();
    // A patch of the bar's own background, right of its button: its pixels darker than the bar's
    // face (a checkerboard darkens every other cell).
    RECT bounds;
    ::GetWindowRect(dockedWindow, &bounds);
    const TPoint patch{bounds.Right - 8, (bounds.Top + bounds.Bottom) / 2 - 2};
    const COLORREF face = test_driver::ReadPixel(patch);
    const auto darkened = [&] {
        int count = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const COLORREF c = test_driver::ReadPixel({patch.X + x, patch.Y + y});
                count += GetRValue(c) + GetGValue(c) + GetBValue(c) < GetRValue(face) + GetGValue(face) + GetBValue(face);
            }
        return count;
    };
    ASSERT_EQ(darkened(), 0);
    const COLORREF ownBar = test_driver::ReadPixel(
        Manager->GetBars()->GetBar(1)->GetBarControl()->ClientToScreen({2, 2}));

    Open();
    EXPECT_TRUE(test_driver::Screenshot("bars_other_manager_customizing.png"));
    EXPECT_EQ(darkened(), 8) << "half the cells dimmed";
    EXPECT_EQ(test_driver::ReadPixel(Manager->GetBars()->GetBar(1)->GetBarControl()->ClientToScreen({2, 2})), ownBar)
        << "the customized manager's own bars stay as they are";
    EXPECT_FALSE(IsWindowEnabled(otherForm->GetHandle()));
    EXPECT_FALSE(IsWindowEnabled(floatingWindow));
    EXPECT_TRUE(IsWindowEnabled(Manager->GetBars()->GetBar(1)->GetBarControl()->Handle()));

    form_test_driver::Click(Find("BClose"));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(darkened(), 0);
    EXPECT_TRUE(IsWindowEnabled(floatingWindow));
    EXPECT_TRUE(IsWindowEnabled(otherForm->GetHandle()));
    delete otherForm;
}

TEST_F(CustomizeDialog, MenuAndHintOptionsSetInCodeShowInAnOpenDialog)
{
    Open();
    auto* hints = Find<TCheckBox>("CBHint1Ex");
    auto* recentFirst = Find<TCheckBox>("CBMenusShowRecentItemsFirst");
    ASSERT_TRUE(hints->GetChecked());
    Manager->SetShowHint(false);
    EXPECT_FALSE(hints->GetChecked());
    Manager->SetMenusShowRecentItemsFirst(false);
    EXPECT_FALSE(recentFirst->GetChecked());
    Manager->SetMenuAnimations(maFade);
    EXPECT_EQ(Find<TComboBox>("ComboBoxMenuAnimationsEx")->GetItemIndex(), Integer(maFade));
}

TEST_F(CustomizeDialog, ToolbarsAreToggledCreatedRenamedResetAndDeleted)
{
    Open();
    auto* bars = Find<TListBox>("lbBarsList");
    // The hidden bar is left out at run time.
    EXPECT_EQ(Rows(bars), (std::vector<AnsiString>{"Menu", "Standard"}));
    TdxBar* standard = Manager->GetBars()->GetBar(1);
    TdxBar* menu = Manager->GetBars()->GetBar(0);

    // Space flips a bar that can close; the main menu cannot, and beeps.
    ClickRow(bars, 1);
    EXPECT_EQ(GetBarCustomizingForm()->GetSelectionController()->GetSelection(), std::vector<TObject*>{standard});
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_FALSE(standard->GetVisible());
    ClickRow(bars, 1, 4);  // a press inside the square toggles too
    EXPECT_TRUE(standard->GetVisible());
    const int beeps = MessageBeepCount();
    ClickRow(bars, 0);
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_TRUE(menu->GetVisible());
    EXPECT_EQ(MessageBeepCount(), beeps + 1);

    // A bar made with the form can be reset but not renamed.
    ClickRow(bars, 1);
    EXPECT_FALSE(Find("BBarRename")->GetEnabled());
    EXPECT_TRUE(Find("BBarReset")->GetVisible());
    EXPECT_TRUE(Find("BBarReset")->GetEnabled());

    // New: the name dialog names the new bar, which is selected.
    NameWith([&] { form_test_driver::Click(Find("BBarNew")); }, {"Mine"});
    ASSERT_EQ(Manager->GetBars()->GetCount(), 4);
    TdxBar* mine = Manager->GetBars()->GetBar(3);
    EXPECT_EQ(mine->GetCaption(), "Mine");
    EXPECT_EQ(Rows(bars), (std::vector<AnsiString>{"Menu", "Standard", "Mine"}));
    EXPECT_EQ(bars->GetItemIndex(), 2);
    EXPECT_TRUE(Find("BBarRename")->GetEnabled());
    EXPECT_FALSE(Find("BBarReset")->GetEnabled());

    // Rename: another bar's caption is refused, a new one taken.
    QueueMessageBoxAnswer(mrOk);
    NameWith([&] { form_test_driver::Click(Find("BBarRename")); }, {"Standard", "Tools"});
    EXPECT_EQ(mine->GetCaption(), "Tools");
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Панель «Standard» уже есть. Введите другое имя."_cp);
    EXPECT_EQ(Rows(bars), (std::vector<AnsiString>{"Menu", "Standard", "Tools"}));

    // Reset brings the design's links back after the question.
    ClearShownMessageBoxes();
    standard->GetItemLinks()->AddItem(Manager->FindItemByName("bCopy"));
    ASSERT_EQ(standard->GetItemLinks()->Count(), 3);
    ClickRow(bars, 1);
    QueueMessageBoxAnswer(mrOk);
    form_test_driver::Click(Find("BBarReset"));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Отменить все изменения, внесённые в панель «Standard»?"_cp);
    EXPECT_EQ(standard->GetItemLinks()->Count(), 2);

    // Delete asks first; Cancel keeps the bar.
    ClickRow(bars, 2);
    QueueMessageBoxAnswer(mrCancel);
    form_test_driver::Click(Find("BBarDelete"));
    EXPECT_EQ(Manager->GetBars()->GetCount(), 4);
    QueueMessageBoxAnswer(mrOk);
    form_test_driver::Click(Find("BBarDelete"));
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить панель «Tools»?"_cp);
    EXPECT_EQ(Manager->GetBars()->GetCount(), 3);
    EXPECT_EQ(Rows(bars), (std::vector<AnsiString>{"Menu", "Standard"}));
    EXPECT_EQ(bars->GetItemIndex(), 1);
}

TEST_F(CustomizeDialog, CommandsFollowTheChosenCategory)
{
    Open();
    Find<TPageControl>("PageControl")->SetActivePageIndex(1);
    test_driver::PumpUntilIdle();
    auto* categories = Find<TListBox>("lbCategories");
    auto* items = Find<TListBox>("lbItems");
    // Only the visible categories at run time; the first is chosen.
    EXPECT_EQ(Rows(categories), (std::vector<AnsiString>{"File", "Edit"}));
    EXPECT_EQ(Rows(items), (std::vector<AnsiString>{"&Open...", "&Save"}));
    EXPECT_EQ(items->GetItemIndex(), -1) << "only a bar is chosen at the opening";
    ClickRow(items, 0);
    EXPECT_EQ(form_test_driver::ReadCaption(Find("DescriptionLabel")), "Opens a saved list");
    EXPECT_EQ(GetBarCustomizingForm()->GetSelectionController()->GetSelection().back(),
              Manager->FindItemByName("bOpen"));
    ClickRow(categories, 1);
    EXPECT_EQ(Rows(items), (std::vector<AnsiString>{"&Copy", "Find", "City", "Recent"}));
    EXPECT_EQ(items->GetItemIndex(), -1) << "the chosen command is in the other category";
    // A command chosen elsewhere shows as chosen wherever its category is shown.
    GetBarCustomizingForm()->GetSelectionController()->SelectComponent(Manager->FindItemByName("cCity"), 2);
    EXPECT_EQ(items->GetItemIndex(), 2);
    ClickRow(categories, 0);
    EXPECT_EQ(items->GetItemIndex(), -1);
    ClickRow(categories, 1);
    EXPECT_EQ(items->GetItemIndex(), 2);
    // The flat style's commands list is on the window colour.
    EXPECT_EQ(items->GetColor(), TColor(clWindow));
}

// What the dialog holds, control by control: name, class, parent, place, visibility, tab order and
// text, and the lists' rows.
std::vector<std::string> DialogParts(TdxBarCustomizingForm* dialog)
{
    std::vector<std::string> parts;
    for (Integer i = 0; i < dialog->ComponentCount(); ++i) {
        TComponent* component = dialog->Components(i);
        std::string part = component->Name() + ": " + std::string(component->ClassName());
        if (auto* control = dynamic_cast<TControl*>(component)) {
            const TRect r = control->GetBoundsRect();
            part += " in " + (control->GetParent() != nullptr ? control->GetParent()->Name() : std::string("-")) + " at " +
                    std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
                    std::to_string(r.Bottom) + (control->GetVisible() ? " shown '" : " hidden '") + control->GetText() + "'";
        }
        if (auto* control = dynamic_cast<TWinControl*>(component))
            part += " tab " + std::to_string(control->GetTabOrder());
        if (auto* list = dynamic_cast<TListBox*>(component))
            for (Integer k = 0; k < list->GetItems()->Count(); ++k)
                part += " | " + list->GetItems()->Strings(k);
        parts.push_back(part);
    }
    return parts;
}

// Opened by a running program, the dialog reads its description without the design pages; it
// holds what the whole description read and then stripped of them holds, control by control.
TEST_F(CustomizeDialog, TheDesignPagesLeftOutOfTheReadLeaveTheSameDialog)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::string> opened = DialogParts(dialog);
    Manager->SetCustomizing(false);
    test_driver::PumpUntilIdle();
    ASSERT_EQ(GetBarCustomizingForm(), nullptr);

    auto* whole = CreateForm<TdxBarCustomizingForm>(nullptr);
    EXPECT_NE(whole->FindComponent("tsCommands"), nullptr);
    EXPECT_NE(whole->FindComponent("LAllCommands"), nullptr);
    whole->Setup(Manager);
    whole->Show();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(whole->FindComponent("tsGroups"), nullptr);
    EXPECT_EQ(whole->FindComponent("lbGroupItems"), nullptr);
    EXPECT_EQ(DialogParts(whole), opened);
    delete whole;
    test_driver::PumpUntilIdle();
}

// The wheel turns for the focused control; over a list it scrolls that list instead, unless a
// list has the focus.
TEST_F(CustomizeDialog, AWheelTurnOverAListScrollsItUnlessAListHasTheFocus)
{
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "bMore" + std::to_string(i);
        auto* item = NewItem<TdxBarButton>(name.c_str(), name.c_str());
        item->SetCategory(1);
        item->SetVisible(ivAlways);
    }
    Open();
    Find<TPageControl>("PageControl")->SetActivePageIndex(1);
    test_driver::PumpUntilIdle();
    auto* categories = Find<TListBox>("lbCategories");
    auto* items = Find<TListBox>("lbItems");
    ClickRow(categories, 1);
    ASSERT_EQ(items->GetItems()->Count(), 16);
    const TPoint over = form_test_driver::ScreenPointOf(items, {40, 30});
    Find<TButton>("BClose")->SetFocus();
    test_driver::Wheel(over, -1);
    EXPECT_EQ(items->GetTopIndex(), 3) << "three lines a notch";
    test_driver::Wheel(over, 1);
    EXPECT_EQ(items->GetTopIndex(), 0);
    categories->SetFocus();
    test_driver::Wheel(over, -1);
    EXPECT_EQ(items->GetTopIndex(), 0);
}

TEST_F(CustomizeDialog, OptionsShowThePersonalisedMenusOutsideTheStandardStyle)
{
    struct Case
    {
        TdxBarManagerStyle Style;
        bool Enhanced;
    };
    for (const Case c : {Case{bmsStandard, false}, Case{bmsFlat, true}, Case{bmsOffice11, true}}) {
        Manager->SetStyle(c.Style);
        Open();
        EXPECT_EQ(Find("EnhancedOptionsPanel")->GetVisible(), c.Enhanced) << int(c.Style);
        EXPECT_EQ(Find("StandardOptionsPanel")->GetVisible(), !c.Enhanced) << int(c.Style);
        Manager->SetCustomizing(false);
    }
    // Each option writes straight back to the manager.
    Manager->SetStyle(bmsFlat);
    Manager->SetShowHint(true);
    Open();
    Find<TPageControl>("PageControl")->SetActivePageIndex(2);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Find<TCheckBox>("CBHint2Ex")->GetEnabled());
    form_test_driver::Click(Find("CBHint1Ex"));
    EXPECT_FALSE(Manager->GetShowHint());
    form_test_driver::Click(Find("CBLargeIconsEx"));
    EXPECT_TRUE(Manager->GetImageOptions()->GetLargeIcons());
    Manager->SetMenusShowRecentItemsFirst(false);
    UpdateCustomizingFormOptions();
    EXPECT_FALSE(Find<TCheckBox>("CBShowFullMenusAfterDelay")->GetEnabled());
}

// The help button shows the help sign until the manager gives it a glyph of its own, and shows
// and hides with the manager's switch while the dialog is open.
TEST_F(CustomizeDialog, TheHelpButtonShowsTheManagersGlyphOrTheHelpSign)
{
    Open();
    auto* help = Find<TdxBarHelpButton>("BHelp");
    EXPECT_FALSE(help->GetVisible());
    Manager->SetShowHelpButton(true);
    EXPECT_TRUE(help->GetVisible());
    test_driver::PumpUntilIdle();
    // The 16-pixel picture sits in the middle of the 24 x 23 button, from (4, 3).
    const auto pixel = [help](int x, int y) { return test_driver::ReadWindowPixel(help->Handle(), {4 + x, 3 + y}); };
    EXPECT_EQ(pixel(7, 11), RGB(255, 255, 255)) << "the dot of the question mark";
    const COLORREF disc = pixel(2, 8);
    EXPECT_GT(int(GetBValue(disc)), int(GetRValue(disc)) + 100) << "the blue disc around it";
    EXPECT_EQ(pixel(0, 0), ColorToRGB(clBtnFace)) << "the corners are the button's face";

    // The manager's glyph: a red square whose bottom-left pixel is its transparent colour.
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    glyph.GetCanvas()->GetBrush()->SetColor(clRed);
    glyph.GetCanvas()->FillRect({0, 0, 16, 16});
    glyph.GetCanvas()->SetPixels(0, 15, clLime);
    Manager->SetHelpButtonGlyph(&glyph);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(pixel(7, 11), RGB(255, 0, 0));
    EXPECT_EQ(pixel(0, 15), ColorToRGB(clBtnFace));

    Manager->SetShowHelpButton(false);
    EXPECT_FALSE(help->GetVisible());
}

TEST_F(CustomizeDialog, PagesScreenshot)
{
    Manager->SetStyle(bmsFlat);
    Manager->SetShowHelpButton(true);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetBounds(60, 60, dialog->GetWidth(), dialog->GetHeight());
    auto* pages = Find<TPageControl>("PageControl");
    pages->SetActivePageIndex(1);
    ClickRow(Find<TListBox>("lbCategories"), 1);
    ClickRow(Find<TListBox>("lbItems"), 0);
    test_driver::PumpUntilIdle();
    // The sign is the button's own: a dialog opened after the graphics were started again shows it.
    const HWND help = Find<TdxBarHelpButton>("BHelp")->Handle();
    EXPECT_EQ(test_driver::ReadWindowPixel(help, {4 + 7, 3 + 11}), RGB(255, 255, 255)) << "the question mark's dot";
    EXPECT_TRUE(test_driver::Screenshot("bars_customize.png"));
    pages->SetActivePageIndex(0);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_toolbars.png"));
    pages->SetActivePageIndex(2);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_options.png"));
}

// The dialog's texts a user reads that carry no Russian letter: captions, hints and the choices
// of its combo boxes, of every control it owns, shown or not. Lists show the manager's own names and
// the description line the chosen command's text, so neither is the dialog's.
bool IsCyrillic(unsigned char c)
{
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}
bool HasCyrillic(const AnsiString& text)
{
    return std::any_of(text.begin(), text.end(), IsCyrillic);
}
bool HasLetter(unsigned char c)
{
    return std::isalpha(c) || IsCyrillic(c);
}
void CollectTextsWithoutCyrillic(TComponent* owner, std::vector<AnsiString>& found)
{
    auto check = [&found](TComponent* where, const AnsiString& text) {
        if (std::any_of(text.begin(), text.end(), HasLetter) && !HasCyrillic(text))
            found.push_back(where->Name() + ": " + text);
    };
    for (Integer i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        CollectTextsWithoutCyrillic(component, found);
        auto* control = dynamic_cast<TControl*>(component);
        if (control == nullptr || dynamic_cast<TListBox*>(control) != nullptr || control->Name() == "DescriptionLabel")
            continue;
        check(control, control->GetHint());
        if (auto* combo = dynamic_cast<TComboBox*>(control)) {
            for (Integer k = 0; k < combo->GetItems()->Count(); ++k)
                check(combo, combo->GetItems()->Strings(k));
        } else {
            check(control, control->GetText());
        }
    }
}
std::vector<AnsiString> TextsWithoutCyrillic(TCustomForm* form)
{
    std::vector<AnsiString> found;
    if (!HasCyrillic(form->GetCaption()))
        found.push_back(form->GetCaption());
    CollectTextsWithoutCyrillic(form, found);
    return found;
}

TEST_F(CustomizeDialog, EveryTextOfTheDialogIsRussian)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextsWithoutCyrillic(dialog), std::vector<AnsiString>{});
}

TEST_F(DesignCustomizeDialog, EveryTextOfTheDesignPagesIsRussian)
{
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->FindComponent("tsGroups"), nullptr);
    EXPECT_EQ(TextsWithoutCyrillic(dialog), std::vector<AnsiString>{});
}

} // namespace

namespace
{
// The order after moving the chosen entries one place, as the design pages' move commands do.
TEST(MoveSelectedEntries, ChosenEntriesMoveTogetherOnePlace)
{
    TObject a, b, c, d, e;
    const std::vector<TObject*> list{&a, &b, &c, &d, &e};
    struct Case
    {
        std::vector<bool> Chosen;
        int Direction;
        std::vector<TObject*> Expected;
    };
    const Case cases[] = {
        {{false, false, true, false, false}, -1, {&a, &c, &b, &d, &e}},
        {{false, true, false, true, false}, -1, {&b, &d, &a, &c, &e}},  // scattered entries close up
        {{true, false, false, false, false}, -1, {&a, &b, &c, &d, &e}},  // never above the top
        {{false, true, false, true, false}, 1, {&a, &c, &e, &b, &d}},
        {{false, false, false, true, true}, 1, {&a, &b, &c, &d, &e}},  // never below the end
        {{false, false, false, false, false}, 1, {&a, &b, &c, &d, &e}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveSelectedEntries(list, c.Chosen, c.Direction), c.Expected);
}

TEST_F(DesignCustomizeDialog, TheDesignPagesShowOnlyInDesignMode)
{
    Open();
    auto* pages = Find<TPageControl>("PageControl");
    ASSERT_EQ(pages->GetPageCount(), 5);
    EXPECT_EQ(pages->GetPage(3)->GetCaption(), " Все команды "_cp);
    EXPECT_EQ(pages->GetPage(4)->GetCaption(), "Группы"_cp);
    EXPECT_TRUE(Find<TListBox>("lbItems")->GetMultiSelect());
    EXPECT_TRUE(Find<TListBox>("lbBarsList")->GetMultiSelect());
    // Design mode lists the hidden bar and category too.
    EXPECT_EQ(Rows(Find<TListBox>("lbBarsList")), (std::vector<AnsiString>{"Menu", "Standard", "Secret bar"}));
    EXPECT_EQ(Rows(Find<TListBox>("lbCategories")), (std::vector<AnsiString>{"File", "Edit", "Secret"}));
}

TEST_F(DesignCustomizeDialog, AllCommandsListNamesCaptionsAndShortcutsInColumns)
{
    Manager->FindItemByName("bSave")->SetShortCut(TextToShortCut("Ctrl+S"));
    Open();
    TListBox* list = ShowPage("tsCommands", "LAllCommands");
    EXPECT_EQ(Rows(list), (std::vector<AnsiString>{"bOpen", "bSave", "bCopy", "eFind", "cCity", "sRecent", "bHidden"}));
    const Integer* columns = GetBarCustomizingForm()->GetAllCommandsColumns();
    TCanvas* canvas = list->GetCanvas();
    canvas->SetFont(list->GetFont());
    EXPECT_EQ(columns[0], canvas->TextWidth("sRecent"));
    EXPECT_EQ(columns[1], canvas->TextWidth("&Open..."));
    EXPECT_EQ(columns[2], canvas->TextWidth(ShortCutToText(TextToShortCut("Ctrl+S"))));
    // The column lines run on below the last row.
    const TPoint below = form_test_driver::ScreenPointOf(list, {columns[0] + 10, list->GetClientHeight() - 3});
    EXPECT_EQ(test_driver::ReadPixel(below), COLORREF(ColorToRGB(clBtnShadow)));
    // A click selects the command for the designer.
    ClickRow(list, 1, 4);
    EXPECT_EQ(Designer.GetSelection(), std::vector<TObject*>{Manager->FindItemByName("bSave")});
    EXPECT_TRUE(list->GetSelected(1));
    // Every command kind publishes its shortcut: the list stays the same without the filter.
    form_test_driver::Click(Find("CBShowCommandsWithShortCut"));
    EXPECT_EQ(Rows(list).size(), 7u);
}

TEST_F(DesignCustomizeDialog, GroupsAreAddedMovedAndDeletedWithTheirMembers)
{
    Open();
    TListBox* groups = ShowPage("tsGroups", "lbGroups");
    TListBox* members = Find<TListBox>("lbGroupItems");
    EXPECT_FALSE(Find("BAddGroupItem")->GetEnabled());
    form_test_driver::Click(Find("BAddGroup"));
    Key(groups, VK_INSERT);
    ASSERT_EQ(Manager->GetGroupCount(), 2);
    EXPECT_EQ(Rows(groups), (std::vector<AnsiString>{"dxBarGroup1", "dxBarGroup2"}));
    TdxBarGroup* first = Manager->GetGroup(0);
    TdxBarGroup* second = Manager->GetGroup(1);
    EXPECT_EQ(Designer.GetSelection(), std::vector<TObject*>{second});
    EXPECT_TRUE(Find("BAddGroupItem")->GetEnabled());
    EXPECT_TRUE(Find("BMoveUpGroup")->GetEnabled());
    EXPECT_FALSE(Find("BMoveDownGroup")->GetEnabled());

    // Members of the chosen group, a group among them drawn in bold.
    for (const char* name : {"bOpen", "bSave", "bCopy"})
        second->AddMember(Manager->FindItemByName(name));
    second->AddMember(first);
    GetBarCustomizingForm()->RefreshList(members);
    EXPECT_EQ(Rows(members), (std::vector<AnsiString>{"bOpen", "bSave", "bCopy", "dxBarGroup1"}));
    EXPECT_EQ(members->ItemRect(0).Height(), members->GetCanvas()->TextHeight("Qq") + 2);

    // Ctrl+Down moves the chosen members together; Delete takes them out of the group only.
    ClickRow(members, 0, 4);
    Key(members, VK_DOWN, TShiftState{ssCtrl});
    EXPECT_EQ(Rows(members), (std::vector<AnsiString>{"bSave", "bOpen", "bCopy", "dxBarGroup1"}));
    EXPECT_TRUE(members->GetSelected(1));
    Key(members, VK_DELETE);
    EXPECT_EQ(Rows(members), (std::vector<AnsiString>{"bSave", "bCopy", "dxBarGroup1"}));
    EXPECT_EQ(second->IndexOfMember(Manager->FindItemByName("bOpen")), -1);
    EXPECT_NE(Manager->FindItemByName("bOpen"), nullptr);

    // The groups list moves the group in the manager; Delete frees it and selects the next.
    ClickRow(groups, 1, 4);
    form_test_driver::Click(Find("BMoveUpGroup"));
    EXPECT_EQ(Manager->GetGroup(0), second);
    EXPECT_EQ(Rows(groups), (std::vector<AnsiString>{"dxBarGroup2", "dxBarGroup1"}));
    Key(groups, VK_DELETE);
    ASSERT_EQ(Manager->GetGroupCount(), 1);
    EXPECT_EQ(Manager->GetGroup(0), first) << "a deleted group frees none of its members";
    EXPECT_NE(Manager->FindItemByName("bSave"), nullptr);
    EXPECT_NE(Manager->FindItemByName("bCopy"), nullptr);
    EXPECT_EQ(Rows(groups), (std::vector<AnsiString>{"dxBarGroup1"}));
    EXPECT_TRUE(groups->GetSelected(0));
}

TEST_F(DesignCustomizeDialog, CategoriesAreInsertedAndDeletedWithKeys)
{
    Open();
    TListBox* categories = ShowPage("tsItems", "lbCategories");
    ClickRow(categories, 1, 4);
    NameWith([&] { Key(categories, VK_INSERT); }, {"Tools"});
    EXPECT_EQ(Rows(categories), (std::vector<AnsiString>{"File", "Tools", "Edit", "Secret"}));
    EXPECT_EQ(Manager->FindItemByName("bCopy")->GetCategory(), 2) << "the commands follow their category";
    EXPECT_EQ(categories->GetItemIndex(), 1);

    // Deleting the last category selects the new last one; Cancel keeps it.
    ClickRow(categories, 3, 4);
    QueueMessageBoxAnswer(mrCancel);
    Key(categories, VK_DELETE);
    EXPECT_EQ(Rows(categories).size(), 4u);
    QueueMessageBoxAnswer(mrOk);
    Key(categories, VK_DELETE);
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить категорию «Secret»?"_cp);
    EXPECT_EQ(Rows(categories), (std::vector<AnsiString>{"File", "Tools", "Edit"}));
    EXPECT_EQ(categories->GetItemIndex(), 2);
    TListBox* items = Find<TListBox>("lbItems");
    EXPECT_EQ(Rows(items), (std::vector<AnsiString>{"&Copy", "Find", "City", "Recent"}));

    // Delete on the commands frees the chosen command and chooses the next one.
    ClickRow(items, 1, 4);
    Key(items, VK_DELETE);
    EXPECT_EQ(Manager->FindItemByName("eFind"), nullptr);
    EXPECT_EQ(Rows(items), (std::vector<AnsiString>{"&Copy", "City", "Recent"}));
    EXPECT_TRUE(items->GetSelected(1));
    EXPECT_EQ(Designer.GetSelection(), std::vector<TObject*>{Manager->FindItemByName("cCity")});
}

TEST_F(DesignCustomizeDialog, DesignPagesScreenshot)
{
    Manager->FindItemByName("bSave")->SetShortCut(TextToShortCut("Ctrl+S"));
    Manager->FindItemByName("bCopy")->SetShortCut(TextToShortCut("Ctrl+C"));
    TdxBarGroup* group = Manager->CreateGroup();
    group->SetName("dxBarGroupFile");
    TdxBarGroup* edit = Manager->CreateGroup();
    edit->SetName("dxBarGroupEdit");
    for (const char* name : {"bOpen", "bSave"})
        group->AddMember(Manager->FindItemByName(name));
    group->AddMember(edit);
    TdxBarCustomizingForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetBounds(60, 60, dialog->GetWidth(), dialog->GetHeight());
    TListBox* all = ShowPage("tsCommands", "LAllCommands");
    ClickRow(all, 1, 4);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_all_commands.png"));
    TListBox* groups = ShowPage("tsGroups", "lbGroups");
    ClickRow(groups, 0, 4);
    ClickRow(Find<TListBox>("lbGroupItems"), 2, 4);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("bars_customize_groups.png"));
}
} // namespace

namespace
{
using SubMenuEditor = CustomizeDialog;

TEST_F(SubMenuEditor, CarriesTheMenuAndGoesWithTheSubItem)
{
    auto* sub = static_cast<TdxBarSubItem*>(Manager->FindItemByName("sRecent"));
    sub->GetItemLinks()->AddItem(Manager->FindItemByName("bCopy"));
    ShowSubMenuEditor(sub->GetItemLinks());
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Manager->IsCustomizing());
    ASSERT_NE(GetBarCustomizingForm(), nullptr);
    EXPECT_EQ(Find<TPageControl>("PageControl")->GetActivePageIndex(), 1) << "the dialog shows its commands";
    TdxBarSubMenuEditor* editor = GetSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaption(), "Редактор подменю"_cp);
    EXPECT_EQ(editor->GetClientHeight(), 0);
    EXPECT_GT(editor->GetHeight(), 0) << "the caption stays";
    editor->FormActivate(editor);
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = editor->MenuControl();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetLeft(), editor->GetLeft());
    EXPECT_EQ(menu->GetTop(), editor->GetTop() + editor->GetHeight());
    EXPECT_EQ(editor->GetWidth(), menu->GetWidth());
    EXPECT_TRUE(test_driver::Screenshot("bars_sub_menu_editor.png"));

    // Moving the editor drags the menu with it.
    editor->SetBounds(editor->GetLeft() + 30, editor->GetTop() + 20, editor->GetWidth(), editor->GetHeight());
    test_driver::PumpUntilIdle();
    EXPECT_EQ(menu->GetLeft(), editor->GetLeft());
    EXPECT_EQ(menu->GetTop(), editor->GetTop() + editor->GetHeight());

    // Deleting the sub-item whose links it edits closes it.
    delete sub;
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetSubMenuEditor(), nullptr);
}

TEST_F(SubMenuEditor, GoesWhenCustomizingEnds)
{
    auto* sub = static_cast<TdxBarSubItem*>(Manager->FindItemByName("sRecent"));
    ShowSubMenuEditor(sub->GetItemLinks());
    test_driver::PumpUntilIdle();
    ASSERT_NE(GetSubMenuEditor(), nullptr);
    Manager->SetCustomizing(false);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetSubMenuEditor(), nullptr);
    EXPECT_EQ(GetBarCustomizingForm(), nullptr);
}
} // namespace

namespace
{
// The Commands page showing the "Edit" category, whose first command is "&Copy".
class CustomizeDrag : public CustomizeDialog
{
protected:
    TListBox* ShowEditCommands()
    {
        Open();
        Find<TPageControl>("PageControl")->SetActivePageIndex(1);
        test_driver::PumpUntilIdle();
        auto* items = Find<TListBox>("lbItems");
        ClickRow(Find<TListBox>("lbCategories"), 1);
        EXPECT_EQ(items->GetItems()->Strings(0), "&Copy");
        return items;
    }
    // Presses on the list's first row, drags in four steps to the screen point and releases there.
    void DragFirstCommandTo(TListBox* items, const TPoint& to)
    {
        const TRect row = items->ItemRect(0);
        Drag(form_test_driver::ScreenPointOf(items, {row.Left + 40, (row.Top + row.Bottom) / 2}), to);
    }
};

// A command dragged out of the list onto the left half of a bar's first link lands before it:
// on a toolbar and on the main menu.
TEST_F(CustomizeDrag, ACommandDraggedOntoABarsLinkIsAddedBeforeIt)
{
    TListBox* items = ShowEditCommands();
    for (const int barIndex : {1, 0}) {
        TdxBar* bar = Manager->GetBars()->GetBar(barIndex);
        SCOPED_TRACE(bar->GetCaption());
        TdxBarControl* window = bar->GetBarControl();
        ASSERT_NE(window, nullptr);
        const int before = bar->GetItemLinks()->Count();
        TdxBarItem* first = bar->GetItemLinks()->GetLink(0)->GetItem();
        const TRect target = bar->GetItemLinks()->GetLink(0)->GetItemRect();
        DragFirstCommandTo(items,
                           form_test_driver::ScreenPointOf(window, {target.Left + 2, (target.Top + target.Bottom) / 2}));
        EXPECT_FALSE(Manager->IsDragging());
        ASSERT_EQ(bar->GetItemLinks()->Count(), before + 1);
        EXPECT_EQ(bar->GetItemLinks()->GetLink(0)->GetItem(), Manager->FindItemByName("bCopy"));
        EXPECT_EQ(bar->GetItemLinks()->GetLink(1)->GetItem(), first);
    }
}

// While the dialog is open the customized form takes no clicks of its own, yet a link dragged on
// its toolbar still moves; closing the dialog gives the form back.
TEST_F(CustomizeDrag, TheCustomizedFormTakesNoClicksButItsToolbarStillTakesDrags)
{
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetBounds(20, 250, 90, 25);
    int clicks = 0;
    button->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    test_driver::PumpUntilIdle();
    const TPoint onButton = form_test_driver::ScreenPointOf(button, {45, 12});
    Open();
    EXPECT_FALSE(IsWindowEnabled(Form->GetHandle()));
    test_driver::AdvanceClock(1000);
    test_driver::Click(onButton);
    EXPECT_EQ(clicks, 0) << "the form's own controls do not act";

    TdxBar* standard = Manager->GetBars()->GetBar(1);
    TdxBarControl* window = standard->GetBarControl();
    ASSERT_NE(window, nullptr);
    TdxBarItem* open = standard->GetItemLinks()->GetLink(0)->GetItem();
    const TRect first = standard->GetItemLinks()->GetLink(0)->GetItemRect();
    const TRect second = standard->GetItemLinks()->GetLink(1)->GetItemRect();
    // "Open" dragged onto the right part of "Save" goes after it.
    Drag(form_test_driver::ScreenPointOf(window, {(first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2}),
         form_test_driver::ScreenPointOf(window, {second.Right - 2, (second.Top + second.Bottom) / 2}));
    EXPECT_FALSE(Manager->IsDragging());
    ASSERT_EQ(standard->GetItemLinks()->Count(), 2);
    EXPECT_EQ(standard->GetItemLinks()->GetLink(1)->GetItem(), open);

    form_test_driver::Click(Find("BClose"));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(IsWindowEnabled(Form->GetHandle()));
    test_driver::AdvanceClock(1000);
    test_driver::Click(onButton);
    EXPECT_EQ(clicks, 1);
}

// A command dragged over the sub-menu editor's caption opens the edited menu, so that the command
// can go on into it; a command the menu cannot take ("Recent" into its own menu) leaves the menu
// closed.
TEST_F(CustomizeDrag, TheSubMenuEditorOpensItsMenuOnlyForACommandItCanTake)
{
    TListBox* items = ShowEditCommands();
    auto* recent = static_cast<TdxBarSubItem*>(Manager->FindItemByName("sRecent"));
    TdxBarItemLinks* links = recent->GetItemLinks();
    links->AddItem(Manager->FindItemByName("bOpen"));
    ShowSubMenuEditor(links);
    test_driver::PumpUntilIdle();
    TdxBarSubMenuEditor* editor = GetSubMenuEditor();
    ASSERT_NE(editor, nullptr);
    if (TdxBarSubMenuControl* menu = editor->MenuControl())
        menu->Close();
    TdxBarCustomizingForm* dialog = GetBarCustomizingForm();
    editor->SetBounds(dialog->GetLeft() + dialog->GetWidth() + 40, dialog->GetTop(), editor->GetWidth(),
                      editor->GetHeight());
    test_driver::PumpUntilIdle();
    ASSERT_EQ(editor->MenuControl(), nullptr);
    const auto rowPoint = [items](Integer index) {
        const TRect row = items->ItemRect(index);
        return form_test_driver::ScreenPointOf(items, {row.Left + 40, (row.Top + row.Bottom) / 2});
    };
    const TPoint caption{editor->GetLeft() + 30, editor->GetTop() + (editor->GetHeight() - editor->GetClientHeight()) / 2};
    // Just below the caption: the first row of the menu, on its upper half.
    const TPoint firstRow{editor->GetLeft() + 30, editor->GetTop() + editor->GetHeight() + 5};
    ASSERT_EQ(items->GetItems()->Strings(3), "Recent");

    DragThrough({rowPoint(3), caption});
    EXPECT_EQ(editor->MenuControl(), nullptr) << "the menu cannot take its own sub-item";
    EXPECT_EQ(links->Count(), 1);

    DragThrough({rowPoint(0), caption, firstRow});
    ASSERT_NE(editor->MenuControl(), nullptr);
    ASSERT_EQ(links->Count(), 2);
    EXPECT_EQ(links->GetLink(0)->GetItem(), Manager->FindItemByName("bCopy"));
    EXPECT_EQ(links->GetLink(1)->GetItem(), Manager->FindItemByName("bOpen"));
}

TEST_F(CustomizeDrag, ACommandDraggedOffTheBarsChangesNothingAndAShortPressOnlySelects)
{
    TListBox* items = ShowEditCommands();
    TdxBar* standard = Manager->GetBars()->GetBar(1);
    TdxBar* menu = Manager->GetBars()->GetBar(0);
    // Dragged beyond the drag distance and dropped where no bar is: no bar gains or loses a link.
    const TRect row = items->ItemRect(0);
    const TPoint from = form_test_driver::ScreenPointOf(items, {row.Left + 40, (row.Top + row.Bottom) / 2});
    DragFirstCommandTo(items, {from.X + 200, from.Y + 200});
    EXPECT_FALSE(Manager->IsDragging());
    EXPECT_EQ(standard->GetItemLinks()->Count(), 2);
    EXPECT_EQ(menu->GetItemLinks()->Count(), 1);
    EXPECT_EQ(GetBarCustomizingForm()->GetSelectionController()->GetSelection().back(), Manager->FindItemByName("bCopy"));

    // A press and release in place selects the command and drags nothing.
    const TRect second = items->ItemRect(1);
    test_driver::AdvanceClock(1000);
    test_driver::Click(form_test_driver::ScreenPointOf(items, {second.Left + 40, (second.Top + second.Bottom) / 2}));
    EXPECT_EQ(items->GetItemIndex(), 1);
    EXPECT_EQ(GetBarCustomizingForm()->GetSelectionController()->GetSelection().back(), Manager->FindItemByName("eFind"));
    EXPECT_EQ(standard->GetItemLinks()->Count(), 2);
}
} // namespace
