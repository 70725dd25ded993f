// A contact sheet of every extra item kind on toolbars and in a menu in the Office 2003 look, with
// the eight glyphs enlarged.
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/blits.h"
#include "platform/rtl/int_text.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Three toolbars are stacked on the form and a menu is dropped from the third, then both windows
// are copied into one bitmap with the glyphs drawn below. The menu has to stay open until its
// window is copied, and its size is read only after the in-place sub-item has expanded.
TEST_F(ExtraItems2, EveryKindOnToolbarsAndInAMenuContactSheet)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    Form->SetBounds(20, 20, 640, 300);

    TImageList images(Form);
    AddExtraItemGlyphs(images);

    // First toolbar: the combos, the spin edit and the progress bar.
    auto* colour = NewItem<TdxBarColorCombo>("ccColour");
    auto* font = NewItem<TdxBarFontNameCombo>("fcFont");
    auto* picture = NewItem<TdxBarImageCombo>("icPicture");
    FillSheetCombos(colour, font, picture, &images);
    TdxBar* combos = Toolbar({colour, font, picture});

    auto* spin = NewItem<TdxBarSpinEdit>("seSize");
    spin->SetWidth(80);
    spin->SetPrefix(" пт"_cp);
    spin->SetMinValue(6);
    spin->SetMaxValue(72);
    spin->SetValue(12);
    auto* progress = NewItem<TdxBarProgressItem>("piLoad", "Загрузка"_cp.c_str());
    progress->SetPosition(60);
    auto* smooth = NewItem<TdxBarProgressItem>("piSmooth", "");
    smooth->SetSmooth(true);
    smooth->SetPosition(35);
    smooth->SetShowCaption(false);
    TdxBar* second = Toolbar({spin, progress, smooth});
    // Rows count from the top of the dock: the combos keep the place Toolbar gave them, and the
    // next two bars go to rows 1 and 2 at the left edge, so that no bar shares a row with another.
    second->SetRow(1);
    second->SetDockedLeft(0);

    // Third toolbar: a hosted panel, an empty container, the lists and the menu opener.
    auto* panel = new TPanel(Form);
    panel->SetName("pnHosted");
    panel->SetParent(Form);
    panel->SetCaption("Панель"_cp);
    panel->SetBounds(0, 0, 90, 20);
    auto* hosted = NewItem<TdxBarControlContainerItem>("ciPanel");
    hosted->SetControl(panel);
    auto* empty = NewItem<TdxBarControlContainerItem>("ciEmpty");
    // This one item is linked twice, on the third toolbar and again in the menu below, so both
    // places draw the same two paths. The first path is long enough to show how an overlong entry
    // is handled.
    auto* recent = NewItem<TdxBarMRUListItem>("mruFiles", "Недавние"_cp.c_str());
    recent->GetItems()->Add("C:\\Справочник\\Отчёты\\Организации по районам\\Северный округ\\список.txt"_cp);
    recent->GetItems()->Add("D:\\Данные\\карта.map"_cp);
    auto* bars = NewItem<TdxBarToolbarsListItem>("tlBars", "Панели"_cp.c_str());
    auto* menu = NewItem<TdxBarSubItem>("siMenu", "Меню"_cp.c_str());
    TdxBar* third = Toolbar({hosted, empty, recent, bars, menu});
    third->SetRow(2);
    third->SetDockedLeft(0);
    (void)combos;

    // The menu: the same kinds as menu entries, and an expanded in-place sub-item.
    auto* inplace = NewItem<TdxBarInPlaceSubItem>("ipMore", "Ещё"_cp.c_str());
    inplace->GetItemLinks()->AddItem(NewButton("Первый"_cp));
    inplace->GetItemLinks()->AddItem(NewButton("Второй"_cp));
    auto* menuSpin = NewItem<TdxBarSpinEdit>("seMenu", "Масштаб"_cp.c_str());
    menuSpin->SetShowCaption(true);
    menuSpin->SetValue(100);
    menuSpin->SetPrefix(" %");
    auto* menuProgress = NewItem<TdxBarProgressItem>("piMenu", "Ход"_cp.c_str());
    menuProgress->SetPosition(80);
    auto* menuColour = NewItem<TdxBarColorCombo>("ccMenu", "Цвет"_cp.c_str());
    menuColour->SetShowCaption(true);
    menuColour->SetColor(clRed);
    // The element type is spelled out because the five pointers have different classes, and a
    // plain braced list would give the compiler no common type to deduce.
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{menuColour, menuSpin, menuProgress, recent, inplace})
        menu->GetItemLinks()->AddItem(item);
    test_driver::PumpUntilIdle();

    auto* opener = ControlOf<TdxBarSubItemControl>(menu);
    ASSERT_NE(opener, nullptr);
    // The opener is made the bar's active control first, then dropped as if by a key, so the menu
    // opens without any mouse position being involved.
    third->GetBarControl()->ActivateForKeyboard(opener);
    opener->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* window = opener->GetMenu();
    ASSERT_NE(window, nullptr);
    // A click expands the in-place sub-item, adding its two buttons to the menu. The pump that
    // follows lets the menu settle at its new size before the rectangles are read.
    test_driver::Click(CentreOf(ControlOf<TdxBarInPlaceSubItemControl>(inplace)));
    ASSERT_TRUE(inplace->GetExpanded());
    test_driver::PumpUntilIdle();

    RECT formRect, menuRect;
    ::GetWindowRect(Form->Handle(), &formRect);
    ::GetWindowRect(window->Handle(), &menuRect);
    // Glyphs start 8 pixels below whichever window reaches lower, measured from the form's top.
    // With a form from 20 to 320 and a menu ending at 400, the row is 400 - 20 + 8 = 388.
    const int glyphRow = std::max(formRect.Bottom, menuRect.Bottom) - formRect.Top + 8;
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    // The second width is what the glyph row needs: six glyphs of 16 pixels and two of 13 at six
    // times their size, eight gaps of 10 and a left margin of 8, which is 576 + 156 + 80 + 8 =
    // 820. The wider of the two needs wins.
    sheet.SetSize(std::max<int>(std::max(formRect.Right, menuRect.Right) - formRect.Left + 8, 6 * 16 * 6 + 2 * 13 * 6 + 8 * 10 + 8),
                  glyphRow + 6 * 16 + 16);
    TCanvas* c = sheet.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    CopyWindowAt(Form->Handle(), sheet, 0, 0);
    // Pasted after the form and at its screen offset from it, so the menu covers the form just as
    // it does on the desktop.
    CopyWindowAt(window->Handle(), sheet, menuRect.Left - formRect.Left, menuRect.Top - formRect.Top);

    // The eight glyphs, six times their size, on a light grey ground that shows their edges.
    int x = 8;
    for (int i = 0; i < kExtraGlyphCount; ++i) {
        TBitmap glyph;
        LoadExtraGlyph(glyph, ExtraGlyphName(TdxBarExtraGlyph(i)));
        const int w = glyph.GetWidth() * 6, h = glyph.GetHeight() * 6;
        c->GetBrush()->SetColor(TColor(0xE8E8E8));
        // The ground reaches 2 pixels past the glyph on each side. As x moves on by the glyph's
        // width plus 10, 6 white pixels remain between neighbouring grounds.
        c->FillRect({x - 2, glyphRow - 2, x + w + 2, glyphRow + h + 2});
        glyph.SetTransparent(true);
        c->StretchDraw({x, glyphRow, x + w, glyphRow + h}, &glyph);
        x += w + 10;
    }
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PressKey(VK_ESCAPE);
    SaveScreenshot(sheet, "bar_extra_items2_sheet");
    // The container lets go of the panel before it is deleted, so it is not left holding a pointer
    // to a destroyed control.
    hosted->SetControl(nullptr);
    delete panel;
}
TEST_F(ExtraItems2, AHostedControlInAMenuShowsOnlyWhileTheMenuViewHoldsIt)
{
    auto* panel = new TPanel(Form);
    panel->SetName("pnInMenu");
    panel->SetParent(Form);
    panel->SetBounds(0, 0, 80, 20);
    panel->SetColor(TColor(0x3C8C3C));
    panel->SetCaption("Панель"_cp);
    auto* container = NewItem<TdxBarControlContainerItem>("ciInMenu");
    container->SetControl(panel);
    auto* sub = NewItem<TdxBarSubItem>("siLong", "Long");
    // The container goes in first, so it has index 0 and is the first entry to leave the view when
    // the top index rises. The 80 rows after it make the menu too long to fit, which the
    // HasBottomScroll check confirms.
    sub->GetItemLinks()->AddItem(container);
    for (int i = 0; i < 80; ++i)
        sub->GetItemLinks()->AddItem(NewButton(AnsiString("Row ") + IntToStr(i)));
    TdxBar* bar = Toolbar({sub});
    auto* opener = ControlOf<TdxBarSubItemControl>(sub);
    ASSERT_NE(opener, nullptr);
    bar->GetBarControl()->ActivateForKeyboard(opener);
    opener->DropDownByKey();
    test_driver::PumpUntilIdle();
    TdxBarSubMenuControl* menu = opener->GetMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->HasBottomScroll());
    auto* control = ControlOf<TdxBarControlContainerControl>(container);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->IsPlaced());
    EXPECT_TRUE(panel->GetVisible());

    RECT mr;
    ::GetWindowRect(menu->Handle(), &mr);
    // Two views stand side by side with 8 pixels between them, and only the top 200 pixels of the
    // menu are kept. A menu 120 wide gives a sheet of 248, with the second view at 128.
    const int w = mr.Right - mr.Left, h = std::min<int>(mr.Bottom - mr.Top, 200);
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(2 * w + 8, h);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), h});
    CopyWindowAt(menu->Handle(), sheet, 0, 0);

    // Scrolled out of the menu's view the control hides; back in, it shows again.
    menu->SetTopIndex(5);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(panel->GetVisible());
    CopyWindowAt(menu->Handle(), sheet, w + 8, 0);
    SaveScreenshot(sheet, "bar_hosted_control_menu");
    menu->SetTopIndex(0);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(panel->GetVisible());

    // The key goes straight to the menu's window, and the pump lets the closing finish before the
    // panel is detached and deleted.
    SendMessage(menu->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    test_driver::PumpUntilIdle();
    container->SetControl(nullptr);
    delete panel;
}

} // namespace
