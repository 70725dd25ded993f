/*
 * Puts static labels, large buttons and editor items on toolbars of a test form, brings them into
 * the states worth seeing and saves pictures of the result. A test fills and shows its bars, then
 * pumps messages until idle so that the controls exist and have painted, and moves the pointer or
 * starts an editor before it copies pixels. The expectations check that the state to be pictured
 * was reached; the pictures themselves are not compared here. CopyWindow needs a picture that
 * already has its size, which CaptureWindow sets for a single window and the editor sheet works
 * out for a stack of strips.
 */
#include "tests/controls/ribbon/extra_items_test_support.h"

#include "controls/bars/bar_appearance.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_properties.h"
#include "controls/ribbon/bar_edit_item_control.h"
#include "controls/ribbon/bar_extra_item_controls.h"
#include "platform/user/virtual_keys.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

namespace
{
// Copies a window with its children into the picture at the given top.
void CopyWindow(HWND wnd, TBitmap& picture, int top)
{
    // Screen coordinates; only the differences are used, as the width and height to copy.
    RECT r;
    ::GetWindowRect(wnd, &r);
    // The DC of the whole window, not of its client area, so source point 0, 0 is the outer corner
    // of the frame.
    HDC dc = ::GetWindowDC(wnd);
    BitBlt(picture.GetCanvas()->GetHandle(), 0, top, r.Right - r.Left, r.Bottom - r.Top, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(wnd, dc);
}

// A window with its frame and children, as it shows on the screen.
void CaptureWindow(HWND wnd, TBitmap& picture)
{
    RECT r;
    ::GetWindowRect(wnd, &r);
    // Format and size come before the copy: the blit is clipped to the bitmap and would leave
    // nothing in an empty one.
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(r.Right - r.Left, r.Bottom - r.Top);
    CopyWindow(wnd, picture, 0);
}

using ExtraItemScreens = ExtraItems;

// Statics in every frame and large buttons normal (grey), hot, pressed, disabled and in colour,
// in the Office 2003 look.
TEST_F(ExtraItemScreens, StaticsAndLargeButtonsContactSheet)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    Form->SetBounds(20, 20, 560, 170);

    TdxBar* statics = NewBar("Рамки"_cp.c_str());
    int n = 0;
    for (auto [style, caption] :
         {std::pair{sbsNone, "Без рамки"_cp}, std::pair{sbsLowered, "Вдавленная"_cp}, std::pair{sbsRaised, "Выпуклая"_cp},
          std::pair{sbsEtched, "Гравировка"_cp}, std::pair{sbsBump, "Выступ"_cp}}) {
        // The counter keeps the component names distinct: st1 for the first frame up to st5 for
        // the last.
        const std::string name = "st" + std::to_string(++n);
        auto* label = NewItem<TdxBarStatic>(name.c_str(), caption.c_str());
        label->SetBorderStyle(style);
        label->SetLeftIndent(4);
        label->SetRightIndent(4);
        statics->GetItemLinks()->AddItem(label);
    }
    auto* count = NewItem<TdxBarStatic>("stCount", "Найдено: 1024"_cp.c_str());
    count->SetBorderStyle(sbsLowered);
    count->SetAlignment(taRightJustify);
    // A fixed width leaves spare room beside the text, without which the right alignment could not
    // be seen.
    count->SetWidth(130);
    count->SetHeight(20);
    statics->GetItemLinks()->AddItem(count);
    statics->SetDockingStyle(dsTop);
    statics->SetVisible(true);

    TdxBar* large = NewBar("Кнопки"_cp.c_str());
    struct LargeButtonLook
    {
        const char* name;
        // Held by value, so a row owns its text for as long as the loop reads it.
        AnsiString caption;
        Art art;
    };
    std::vector<TdxBarLargeButton*> buttons;
    // The order matters: the lines below pick the buttons by position, 0 staying grey, 1 hot, 2
    // down, 3 disabled, 4 in colour and 5 with the glyph on the left.
    for (const LargeButtonLook& s : {LargeButtonLook{"lbGrey", "Поиск"_cp, Art::Lens},
                                     LargeButtonLook{"lbHot", "Увеличить"_cp, Art::ZoomIn},
                                     LargeButtonLook{"lbDown", "Схема"_cp, Art::Palette},
                                     LargeButtonLook{"lbOff", "Справка"_cp, Art::Help},
                                     LargeButtonLook{"lbColour", "В цвете"_cp, Art::Palette},
                                     LargeButtonLook{"lbLeft", "Подсказка"_cp, Art::Help}}) {
        auto* button = NewItem<TdxBarLargeButton>(s.name, s.caption.c_str());
        // The picture is drawn straight into the button's own bitmap, and GlyphChanged then
        // reports the change to the button.
        DrawArt(*button->GetLargeGlyph(), s.art);
        button->GlyphChanged();
        large->GetItemLinks()->AddItem(button);
        buttons.push_back(button);
    }
    // The checked style is set first, so that the button can then stay down.
    buttons[2]->SetButtonStyle(bsChecked);
    buttons[2]->SetDown(true);
    buttons[3]->SetEnabled(false);
    buttons[4]->SetAutoGrayScale(false);
    buttons[5]->SetGlyphLayout(glLeft);
    buttons[5]->SetAutoGrayScale(false);
    large->SetDockingStyle(dsTop);
    // Both bars dock at the top; the row number asks for a second row under the statics.
    large->SetRow(1);
    large->SetVisible(true);
    test_driver::PumpUntilIdle();

    // The pointer rests on the second button: it shows its colours, the others stay grey.
    auto* hot = dynamic_cast<TdxBarLargeButtonControl*>(buttons[1]->GetLink(0)->GetControl());
    ASSERT_NE(hot, nullptr);
    const TRect r = hot->GetItemRect();
    // The item rectangle is relative to the bar, so its centre is converted to a screen point. A
    // button from 40 to 100 gives x = 70.
    test_driver::MoveMouse(test_driver::ScreenPointOf(hot->GetBarControl()->Handle(),
                                                      {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(hot->GetSelected());
    EXPECT_FALSE(hot->UseGrayScaleGlyph());
    auto* grey = dynamic_cast<TdxBarLargeButtonControl*>(buttons[0]->GetLink(0)->GetControl());
    EXPECT_TRUE(grey->UseGrayScaleGlyph());
    // The form alone, and three times larger for single pixels.
    TBitmap picture;
    CaptureWindow(Form->Handle(), picture);
    SaveScreenshot(picture, "extra_bar_items_sheet");
}
using EditItemScreens = EditItems;

// Every editor kind the main window uses on a toolbar in the Office 2003 look: the first strip
// idle, then each item hot under the pointer, then each item editing.
TEST_F(EditItemScreens, EditorItemsIdleHotAndEditingContactSheet)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetBounds(20, 20, 620, 120);
    TcxBarEditItem* text = NewEditItem("Text", "", 110);
    text->SetCaption("Город"_cp);
    text->SetShowCaption(true);
    text->SetEditValue("Москва"_cp);
    TcxBarEditItem* button = NewEditItem("Button", "TcxButtonEditProperties", 110);
    button->SetEditValue("Тверская, 1"_cp);
    TcxBarEditItem* check = NewEditItem("Check", "TcxCheckBoxProperties", 16);
    check->SetCaption("Точно"_cp);
    check->SetShowCaption(true);
    check->SetEditValue(true);
    TcxBarEditItem* combo = NewEditItem("Combo", "TcxComboBoxProperties", 110);
    for (const AnsiString& s : {"Север"_cp, "Юг"_cp})
        dynamic_cast<TcxComboBoxProperties*>(combo->GetProperties())->GetItems()->Add(s);
    combo->SetEditValue("Север"_cp);
    TdxBar* bar = Toolbar({text, button, check, combo});
    TCustomdxBarControl* window = bar->GetBarControl();
    const std::vector<TcxBarEditItem*> items{text, button, check, combo};

    // Measured once and used twice: for the strips here and for placing the drop-down at the end,
    // so the bar must stay where it is.
    RECT r;
    ::GetWindowRect(window->Handle(), &r);
    // The height of one strip: the bar and a gap of 4 pixels. A bar 26 high gives strips 30 apart.
    const int h = r.Bottom - r.Top + 4;
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    // One idle strip, then a hot and an editing one for each item: with four items 1 + 2 * 4 = 9
    // strips, 270 pixels at 30 apart.
    picture.SetSize(r.Right - r.Left, h * int(1 + 2 * items.size()));
    picture.GetCanvas()->GetBrush()->SetColor(clWhite);
    // White shows in the gaps, which the copied strips do not cover.
    picture.GetCanvas()->FillRect({0, 0, picture.GetWidth(), picture.GetHeight()});
    int row = 0;
    // The corner of the screen lies outside the form, which starts at 20, 20, so no item is hot in
    // the first strip.
    test_driver::MoveMouse({0, 0});
    test_driver::PumpUntilIdle();
    // The row counter runs on through both loops: strip 0 is idle, 1 to 4 are hot and 5 to 8 are
    // editing.
    CopyWindow(window->Handle(), picture, h * row++);
    for (TcxBarEditItem* item : items) {
        test_driver::MoveMouse(CentreOf(ControlOf<TcxBarEditItemControl>(item)));
        test_driver::PumpUntilIdle();
        CopyWindow(window->Handle(), picture, h * row++);
    }
    test_driver::MoveMouse({0, 0});
    for (TcxBarEditItem* item : items) {
        auto* control = ControlOf<TcxBarEditItemControl>(item);
        // The check box would toggle under a click: it starts editing from the keyboard instead.
        if (item == check) {
            // The keyboard way in steps: the bar selects the control, the control takes the focus,
            // and then its editor is activated.
            window->SetSelectedControl(control);
            control->SetFocused(true);
            control->ActivateAtCursor(false);
        } else {
            test_driver::Click(CentreOf(control));
        }
        // The pointer leaves again, so the strip shows the editing look without the pointer over
        // the item.
        test_driver::MoveMouse({0, 0});
        test_driver::PumpUntilIdle();
        // Not an assertion that stops the test: if one kind fails, the strips of the others are
        // still made.
        EXPECT_NE(control->GetEditor(), nullptr) << item->Name();
        CopyWindow(window->Handle(), picture, h * row++);
        // Escape and the deactivated bar end this round, so the next item does not start from a
        // bar still in use.
        test_driver::PressKey(VK_ESCAPE);
        window->SetIsActive(false);
        test_driver::PumpUntilIdle();
    }
    SaveScreenshot(picture, "extra_bar_edit_items_sheet");

    // The combo dropped down: the drop-down framed by the bar, under the editing item.
    auto* comboControl = ControlOf<TcxBarEditItemControl>(combo);
    test_driver::Click(CentreOf(comboControl));
    // F4 goes to the editor that the click has just started, so the click has to come first.
    test_driver::PressKey(VK_F4);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(comboControl->IsDroppedDown());
    auto* dropDown = dynamic_cast<TcxCustomDropDownEdit*>(comboControl->GetEditor());
    ASSERT_NE(dropDown, nullptr);
    // The drop-down is a window of its own, so copying the bar does not bring it along; it gets a
    // second copy below.
    HWND popup = dropDown->GetPopupWindow()->Handle();
    RECT pr;
    ::GetWindowRect(popup, &pr);
    TBitmap open;
    open.SetPixelFormat(pf32bit);
    // From the top of the bar to the bottom of the drop-down, with 4 pixels to spare: a bar at 50
    // and a drop-down ending at 120 give 74.
    open.SetSize(r.Right - r.Left, pr.Bottom - r.Top + 4);
    open.GetCanvas()->GetBrush()->SetColor(clWhite);
    open.GetCanvas()->FillRect({0, 0, open.GetWidth(), open.GetHeight()});
    CopyWindow(window->Handle(), open, 0);
    HDC dc = ::GetWindowDC(popup);
    // Screen positions become offsets from the bar's corner. With the bar at 24, 50 and the
    // drop-down at 300, 72 the copy lands at 276, 22.
    BitBlt(open.GetCanvas()->GetHandle(), pr.Left - r.Left, pr.Top - r.Top, pr.Right - pr.Left, pr.Bottom - pr.Top, dc,
           0, 0, SRCCOPY);
    ::ReleaseDC(popup, dc);
    SaveScreenshot(open, "extra_bar_edit_items_dropdown");
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PressKey(VK_ESCAPE);
}
// Editor items on a toolbar docked on the left in the Office 2003 look: buttons of their captions
// (with the glyph where the item has one), the first under the pointer; a kind that cannot edit in
// place shows its caption and glyph. The same items stay editors on the top toolbar.
TEST_F(EditItemScreens, EditorItemsAsButtonsOnALeftToolbar)
{
    Manager->SetStyle(bmsOffice11);
    Form->SetCaption("Справочник организаций"_cp);
    Form->SetBounds(20, 20, 420, 260);
    auto* images = new TImageList(Form);
    images->SetWidth(16);
    images->SetHeight(16);
    // The order fixes the image indexes used in the table below: the lens is 0, the help sign 1.
    for (Art art : {Art::Lens, Art::Help}) {
        TBitmap glyph;
        DrawArt(glyph, art, 16);
        // Pixels in the key colour become transparent in the list.
        images->AddMasked(&glyph, kKey);
    }
    Manager->GetImageOptions()->SetImages(images);
    struct EditField
    {
        const char* Name;
        const char* Kind;
        AnsiString Caption;
        // Index into the image list above; -1 gives the item no glyph.
        int Image;
    };
    TdxBar* side = NewBar("Поля"_cp.c_str());
    TdxBar* top = NewBar("Поля сверху"_cp.c_str());
    std::vector<TcxBarEditItem*> items;
    for (const EditField& field : {EditField{"City", "", "Город"_cp, 0},
                                   EditField{"Street", "TcxButtonEditProperties", "Улица"_cp, -1},
                                   EditField{"Exact", "TcxCheckBoxProperties", "Точно"_cp, -1},
                                   EditField{"Load", "TcxProgressBarProperties", "Загрузка"_cp, 1}}) {
        TcxBarEditItem* item = NewEditItem(field.Name, field.Kind, 90);
        item->SetCaption(field.Caption);
        item->SetImageIndex(field.Image);
        // The side bar comes first, so link 0 of an item belongs to it and link 1 to the top bar.
        // The lookup through GetLink(0) further down depends on this order.
        side->GetItemLinks()->AddItem(item);
        top->GetItemLinks()->AddItem(item);
        items.push_back(item);
    }
    items[0]->SetEditValue("Москва"_cp);
    items[2]->SetEditValue(true);
    items[3]->SetEditValue(60);
    top->SetDockingStyle(dsTop);
    top->SetVisible(true);
    side->SetDockingStyle(dsLeft);
    side->SetVisible(true);
    test_driver::PumpUntilIdle();
    // The cast is part of the check: on the left bar the item must be shown by the button control,
    // not by the one that edits in place.
    auto* first = dynamic_cast<TcxBarEditItemVerticalButtonControl*>(items[0]->GetLink(0)->GetControl());
    ASSERT_NE(first, nullptr);
    test_driver::MoveMouse(CentreOf(first));
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(first->GetSelected());
    TBitmap picture;
    CaptureWindow(Form->Handle(), picture);
    SaveScreenshot(picture, "extra_bar_edit_items_left_toolbar");
    // The manager lets go of the list while the form, its owner, still keeps it alive.
    Manager->GetImageOptions()->SetImages(nullptr);
}

} // namespace
