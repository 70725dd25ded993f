// Contact sheets of the extra items in the ribbon look: the items in groups of a ribbon tab, drawn
// by the ribbon's group painter, and a menu dropped from a group in the ribbon's menu look.
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"
#include "tests/controls/ribbon/extra_items_ribbon_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The ribbon's pictures pasted into contact sheets.
class ExtraItemsRibbonSheet : public ExtraItemsRibbon
{
protected:
    // The ribbon as the screen shows it, pasted into the sheet at a height.
    void PasteRibbon(TBitmap& sheet, int top)
    {
        RECT r;
        ::GetWindowRect(Ribbon->Handle(), &r);
        PasteScreen(sheet, {r.Left, r.Top, r.Right, r.Bottom}, {0, top});
    }
    // Copies pixel by pixel from the screen, so whatever lies on top, such as an open menu, is
    // included. The right and bottom edges are exclusive, as in the rectangles GetWindowRect
    // returns. With a screen left of 20 and a target X of 0, screen column 25 lands in sheet
    // column 5.
    static void PasteScreen(TBitmap& sheet, const TRect& screen, const TPoint& at)
    {
        for (int y = screen.Top; y < screen.Bottom; ++y)
            for (int x = screen.Left; x < screen.Right; ++x)
                sheet.GetCanvas()->SetPixels(at.X + x - screen.Left, at.Y + y - screen.Top,
                                             TColor(test_driver::ReadPixel({x, y})));
    }
    // Gives the sheet its format and size and fills it with white, so that areas nothing is pasted
    // into, such as the gaps between rows, have a defined colour.
    static void WhiteSheet(TBitmap& sheet, int width, int height)
    {
        sheet.SetPixelFormat(pf32bit);
        sheet.SetSize(width, height);
        sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
        sheet.GetCanvas()->FillRect({0, 0, width, height});
    }
    int RibbonHeight() const { return Ribbon->GetHeight(); }
};

// Statics in every frame, large buttons normal (grey), hot, pressed, disabled and in colour, and
// every editor kind the main window uses: idle, a large button hot, each editor hot under the
// pointer, then each editor editing in turn.
TEST_F(ExtraItemsRibbonSheet, StaticsLargeButtonsAndEditorItems)
{
    TdxBar* frames = Group("grFrames", "Рамки"_cp);
    int n = 0;
    for (auto [style, caption] : {std::pair{sbsNone, "Без рамки"_cp}, std::pair{sbsLowered, "Вдавленная"_cp},
                                  std::pair{sbsRaised, "Выпуклая"_cp}, std::pair{sbsEtched, "Гравировка"_cp},
                                  std::pair{sbsBump, "Выступ"_cp}}) {
        // The counter rises before use, so the five statics are named st1 to st5.
        const std::string name = "st" + std::to_string(++n);
        auto* label = Add<TdxBarStatic>(frames, name.c_str(), caption);
        label->SetBorderStyle(style);
        label->SetLeftIndent(4);
        label->SetRightIndent(4);
    }
    TdxBar* buttons = Group("grButtons", "Кнопки"_cp);
    std::vector<TdxBarLargeButton*> large;
    // The order of this table matters: the code below picks buttons out of the vector by index, 1
    // for the hot one, 2 for the pressed, 3 for the disabled and 4 for the one in colour.
    for (auto [name, caption, art] : {std::tuple{"lbGrey", "Поиск"_cp, Art::Lens},
                                      std::tuple{"lbHot", "Увеличить"_cp, Art::ZoomIn},
                                      std::tuple{"lbDown", "Схема"_cp, Art::Palette},
                                      std::tuple{"lbOff", "Справка"_cp, Art::Help},
                                      std::tuple{"lbColour", "В цвете"_cp, Art::Palette}}) {
        auto* button = Add<TdxBarLargeButton>(buttons, name, caption);
        DrawArt(*button->GetLargeGlyph(), art);
        // The picture is drawn straight into the button's bitmap, so the button is told about the
        // change afterwards.
        button->GlyphChanged();
        large.push_back(button);
    }
    large[2]->SetButtonStyle(bsChecked);
    large[2]->SetDown(true);
    large[3]->SetEnabled(false);
    large[4]->SetAutoGrayScale(false);

    TdxBar* fields = Group("grFields", "Поля"_cp);
    // Builds one editor in the fields group. The properties class is chosen here, before any
    // caller asks for the item's properties, and an empty caption switches the caption off.
    auto editor = [&](const char* name, const char* kind, int width, const AnsiString& caption) {
        auto* item = Add<TcxBarEditItem>(fields, name, caption);
        item->SetPropertiesClassName(kind);
        item->SetWidth(width);
        item->SetShowCaption(!caption.empty());
        return item;
    };
    TcxBarEditItem* text = editor("edCity", "", 110, "Город"_cp);
    text->SetEditValue("Москва"_cp);
    TcxBarEditItem* street = editor("edStreet", "TcxButtonEditProperties", 110, "Улица"_cp);
    street->SetEditValue("Тверская, 1"_cp);
    TcxBarEditItem* region = editor("edRegion", "TcxComboBoxProperties", 110, "Округ"_cp);
    // The cast gives a combo's properties only because the editor was created with that class name
    // just above; with another kind it would yield null.
    for (const AnsiString& s : {"Север"_cp, "Юг"_cp})
        dynamic_cast<TcxComboBoxProperties*>(region->GetProperties())->GetItems()->Add(s);
    region->SetEditValue("Север"_cp);
    TcxBarEditItem* exact = editor("edExact", "TcxCheckBoxProperties", 16, "Точно"_cp);
    exact->SetEditValue(true);
    Show("Элементы"_cp, {frames, buttons, fields});

    // The check box is pictured hot but left out of the editing pass, so the two lists differ by
    // one.
    const std::vector<TcxBarEditItem*> edited{text, street, region};
    const std::vector<TcxBarEditItem*> hotEditors{text, street, region, exact};
    const int h = RibbonHeight() + 4;
    RECT r;
    ::GetWindowRect(Ribbon->Handle(), &r);
    TBitmap sheet;
    // One row for the idle ribbon, one for the hot button, then one per hot editor and one per
    // edited one: 2 + 4 + 3 = 9 rows. Each PasteRibbon call below must advance the row exactly
    // once to match. With a ribbon 150 high, h is 154 and the sheet 1386.
    WhiteSheet(sheet, r.Right - r.Left, h * int(2 + hotEditors.size() + edited.size()));
    int row = 0;
    // The pointer is parked in the screen's corner, away from the items, so that the first row
    // shows them idle.
    test_driver::MoveMouse({0, 0});
    test_driver::PumpUntilIdle();
    PasteRibbon(sheet, h * row++);

    auto* hot = ControlOf<TdxBarLargeButtonControl>(large[1]);
    ASSERT_NE(hot, nullptr);
    test_driver::MoveMouse(CentreOf(hot));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(hot->GetSelected());
    PasteRibbon(sheet, h * row++);
    for (TcxBarEditItem* item : hotEditors) {
        auto* control = ControlOf<TcxBarEditItemControl>(item);
        ASSERT_NE(control, nullptr) << item->Name();
        // Moving to the next editor also takes the pointer off the previous one, so each row has a
        // single hot item. The pump repaints before the pixels are read.
        test_driver::MoveMouse(CentreOf(control));
        test_driver::PumpUntilIdle();
        PasteRibbon(sheet, h * row++);
    }

    for (TcxBarEditItem* item : edited) {
        SCOPED_TRACE(item->Name());
        auto* control = ControlOf<TcxBarEditItemControl>(item);
        ASSERT_NE(control, nullptr);
        // The clock is moved past the double-click time, so that this click cannot pair with the
        // previous one and count as a double click.
        test_driver::AdvanceClock(GetDoubleClickTime() + 1);
        test_driver::Click(CentreOf(control));
        // The pointer leaves after the click, so the row shows the editing state without the hot
        // look mixed in.
        test_driver::MoveMouse({0, 0});
        test_driver::PumpUntilIdle();
        EXPECT_NE(control->GetEditor(), nullptr);
        PasteRibbon(sheet, h * row++);
        // Escape ends the edit and the bar is then made inactive, so the next editor starts from
        // an idle ribbon.
        test_driver::PressKey(VK_ESCAPE);
        control->GetBarControl()->SetIsActive(false);
        test_driver::PumpUntilIdle();
    }
    SaveScreenshot(sheet, "extra_bar_items_ribbon_sheet");
}

// The colour, font and image combos, the spin edit, progress bars and the recently used list in
// groups, and a menu dropped from a group holding the same kinds with an expanded in-place
// sub-item.
TEST_F(ExtraItemsRibbonSheet, EveryKindInGroupsAndInAMenu)
{
    TImageList images(Form);
    const SheetCombos combos = AddSheetCombos(images);
    TdxBarColorCombo* colour = combos.Colour;

    TdxBar* values = Group("grValues", "Величины"_cp);
    auto* spin = Add<TdxBarSpinEdit>(values, "seSize", "Кегль"_cp);
    spin->SetWidth(80);
    spin->SetPrefix(" пт"_cp);
    spin->SetMinValue(6);
    spin->SetMaxValue(72);
    spin->SetValue(12);
    auto* progress = Add<TdxBarProgressItem>(values, "piLoad", "Загрузка"_cp);
    progress->SetPosition(60);
    auto* smooth = Add<TdxBarProgressItem>(values, "piSmooth");
    smooth->SetSmooth(true);
    smooth->SetPosition(35);

    TdxBar* more = Group("grMore", "Ещё"_cp);
    auto* recent = Add<TdxBarMRUListItem>(more, "mruFiles", "Недавние"_cp);
    recent->GetItems()->Add("C:\\Справочник\\Отчёты\\Организации по районам\\Северный округ\\список.txt"_cp);
    recent->GetItems()->Add("D:\\Данные\\карта.map"_cp);
    auto* menu = Add<TdxBarSubItem>(more, "siMenu", "Меню"_cp);
    // Add links an item to a group, so the items meant for the menu alone are made by the manager
    // directly and linked below.
    auto* inplace = static_cast<TdxBarInPlaceSubItem*>(Manager->CreateItem(ClassOf<TdxBarInPlaceSubItem>()));
    inplace->SetName("ipMore");
    inplace->SetCaption("Ещё"_cp);
    for (const AnsiString& caption : {"Первый"_cp, "Второй"_cp}) {
        auto* button = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        inplace->GetItemLinks()->AddItem(button);
    }
    auto* menuSpin = static_cast<TdxBarSpinEdit*>(Manager->CreateItem(ClassOf<TdxBarSpinEdit>()));
    menuSpin->SetName("seMenu");
    menuSpin->SetCaption("Масштаб"_cp);
    menuSpin->SetShowCaption(true);
    menuSpin->SetValue(100);
    menuSpin->SetPrefix(" %");
    auto* menuProgress = static_cast<TdxBarProgressItem*>(Manager->CreateItem(ClassOf<TdxBarProgressItem>()));
    menuProgress->SetName("piMenu");
    menuProgress->SetCaption("Ход"_cp);
    menuProgress->SetPosition(80);
    // The colour combo and the recent list already sit in groups and get a second link here, while
    // the other three appear only in the menu. The links are added before Show lays the tab out.
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{colour, menuSpin, menuProgress, recent, inplace})
        menu->GetItemLinks()->AddItem(item);
    Show("Оформление"_cp, {combos.Group, values, more});

    const int h = RibbonHeight() + 4;
    RECT ribbonRect;
    ::GetWindowRect(Ribbon->Handle(), &ribbonRect);
    // The idle ribbon is captured into its own bitmap before the menu opens. The final sheet
    // cannot be sized yet, because its measures depend on where the menu ends.
    TBitmap idle;
    WhiteSheet(idle, ribbonRect.Right - ribbonRect.Left, h);
    PasteRibbon(idle, 0);

    auto* opener = ControlOf<TdxBarSubItemControl>(menu);
    ASSERT_NE(opener, nullptr);
    opener->GetBarControl()->ActivateForKeyboard(opener);
    opener->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* window = opener->GetMenu();
    ASSERT_NE(window, nullptr);
    // The sub-item's control is looked up only now, once the menu that displays it is open. The
    // click then expands it, which the check on GetExpanded confirms.
    auto* expander = ControlOf<TdxBarInPlaceSubItemControl>(inplace);
    ASSERT_NE(expander, nullptr);
    test_driver::Click(CentreOf(expander));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(inplace->GetExpanded());

    RECT menuRect;
    ::GetWindowRect(window->Handle(), &menuRect);
    // The sheet reaches to the ribbon's right edge or 8 pixels past the menu's, whichever is
    // further. With the ribbon from 20 to 620 and the menu ending at 700, the width is 708 - 20 =
    // 688.
    const int width = std::max(ribbonRect.Right, menuRect.Right + 8) - ribbonRect.Left;
    // The idle picture takes the first h pixels; below it there is room down to 8 pixels under the
    // menu, but never less than another h. With h 154, a ribbon top of 50 and a menu bottom of
    // 450, that is 154 + 408 = 562.
    const int height = h + std::max<int>(menuRect.Bottom - ribbonRect.Top + 8, h);
    TBitmap sheet;
    WhiteSheet(sheet, width, height);
    sheet.GetCanvas()->Draw(0, 0, &idle);
    // Ribbon and menu are read in one pass from the ribbon's top left corner, which keeps their
    // positions relative to each other.
    PasteScreen(sheet, {ribbonRect.Left, ribbonRect.Top, std::max(ribbonRect.Right, menuRect.Right), menuRect.Bottom},
                {0, h});
    // Closed only now, since the pixels come from the live screen and the menu had to be showing
    // while they were read.
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PressKey(VK_ESCAPE);
    SaveScreenshot(sheet, "bar_extra_items2_ribbon_sheet");
    // The image list is a local of this test and is destroyed on return, so the combo drops its
    // reference first.
    combos.Picture->SetImages(nullptr);
}

} // namespace
