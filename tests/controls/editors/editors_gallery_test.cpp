/*
 * Builds a form with nine rows of editors, photographs it closed, and then photographs four of the
 * editors with their popups open. AddRow creates the label and editor pair that the other helpers
 * fill with cities, countries or rubrics. ShootDroppedDown drives one popup through F4, a
 * screenshot and Escape, and checks the state on the way. The units are initialized before any
 * editor is made, and the form is destroyed before they are finalized.
 */
#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/image_combo_box.h"
#include "controls/editors/mask_edit.h"
#include "controls/editors/memo.h"
#include "controls/editors/popup_edit.h"
#include "controls/editors/text_edit.h"

#include "controls/foundation/look_and_feel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_label.h"
#include "platform/forms/std_list_box.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"
#include "tests/controls/editors/image_combo_box_test_support.h"

#include <string>

// Every editor a form of the program uses, on one form as a user meets them: closed, then each
// drop-down opened in turn. The pictures go to the build folder.
namespace
{

// The test selects by position in this array: index 2 is Калининград and index 6 is
// Санкт-Петербург. A new city inserted in the middle changes the pictures.
const AnsiString kCities[] = {"Архангельск"_cp, "Вологда"_cp, "Калининград"_cp, "Мурманск"_cp,
                              "Новгород"_cp,    "Псков"_cp,   "Санкт-Петербург"_cp, "Тверь"_cp};

class EditorsGalleryTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeTextEditUnit();
        InitializeMaskEditUnit();
        InitializeButtonEditUnit();
        InitializeComboBoxUnit();
        InitializeImageComboBoxUnit();
        InitializePopupEditUnit();
        InitializeMemoUnit();
    }
    // Idle actions go first, because one may hold references to the form's editors or to a
    // finished helper's locals. The form is deleted while the editor units are still up, and the
    // pointer is cleared so that the base class does not meet a dead form. The units then close in
    // the reverse order of SetUp.
    void TearDown() override
    {
        test_driver::ClearIdleActions();
        delete Form;
        Form = nullptr;
        FinalizeMemoUnit();
        FinalizePopupEditUnit();
        FinalizeImageComboBoxUnit();
        FinalizeComboBoxUnit();
        FinalizeButtonEditUnit();
        FinalizeMaskEditUnit();
        FinalizeTextEditUnit();
        EditFormTest::TearDown();
    }

    // A caption on the left and the editor to its right, one row of the form.
    template <class Editor>
    Editor* AddRow(const AnsiString& caption, int top, int height = 21)
    {
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        label->SetBounds(16, top + 3, 130, 16);
        label->SetCaption(caption);
        auto* editor = new Editor(Form);
        editor->SetParent(Form);
        editor->SetBounds(150, top, 260, height);
        editor->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        return editor;
    }

    TcxComboBox* AddCities(const AnsiString& caption, int top, TcxEditDropDownListStyle style)
    {
        auto* combo = AddRow<TcxComboBox>(caption, top);
        combo->GetProperties()->SetDropDownListStyle(style);
        for (const AnsiString& city : kCities)
            combo->GetProperties()->GetItems()->Add(city);
        return combo;
    }

    // Values count from 1 while item indexes count from 0, so value 1 is Россия at index 0. The
    // name array has eight entries, and the loop runs to kFlagCount, so more flags need more names
    // here.
    TcxImageComboBox* AddCountries(int top)
    {
        auto* images = new TCustomImageList(Form);
        flag_images::AddFlags(*images);
        auto* combo = AddRow<TcxImageComboBox>("Страна:"_cp, top);
        combo->GetProperties()->SetImages(images);
        const AnsiString names[] = {"Россия"_cp, "Франция"_cp, "Германия"_cp, "Италия"_cp,
                                    "Украина"_cp, "Япония"_cp, "Швеция"_cp, "Финляндия"_cp};
        for (int i = 0; i < flag_images::kFlagCount; ++i) {
            TcxImageComboBoxItem* item = combo->GetProperties()->GetItems()->Add();
            item->SetValue(Variant(i + 1));
            item->SetDescription(names[i]);
        }
        return combo;
    }

    // A rubric picker that the popup edit lends to its popup.
    TListBox* AddRubricList()
    {
        auto* list = new TListBox(Form);
        list->SetParent(Form);
        list->SetBounds(0, 0, 260, 120);
        // Hidden at first, or the list would lie over the top left corner of the form in the
        // closed picture.
        list->SetVisible(false);
        for (const AnsiString& rubric : {"Автосервис"_cp, "Аптеки"_cp, "Банки"_cp, "Гостиницы"_cp,
                                         "Кафе и рестораны"_cp, "Музеи"_cp, "Театры"_cp})
            list->GetItems()->Add(rubric);
        // Index 4 is "Кафе и рестораны", the same text the test gives the popup edit, so the list
        // opens on the row that matches it.
        list->SetItemIndex(4);
        return list;
    }

    // Opens the editor's popup with F4, writes the screenshot while it is open, and cancels it
    // with Escape, also from inside a popup that took the focus. A popup that takes the focus runs its own loop until it closes, so its picture is
    // taken from the idle queue; the others are simply open once the key is handled.
    bool ShootDroppedDown(TcxCustomDropDownEdit* editor, const std::string& file)
    {
        editor->SetFocus();
        test_driver::PumpUntilIdle();
        bool shot = false;
        bool wasOpen = false;
        // May be called twice, from the idle queue and directly. It does nothing while the popup
        // is closed, and nothing after the first picture, so Escape is sent once.
        const auto shootAndClose = [&] {
            if (wasOpen || !editor->GetDroppedDown())
                return;
            wasOpen = true;
            shot = test_driver::Screenshot(file);
            form_test_driver::PressKey(VK_ESCAPE);
        };
        // Queued before F4 is pressed, since that key press may not return until the popup has
        // closed.
        test_driver::QueueIdleAction(shootAndClose);
        form_test_driver::PressKey(VK_F4);
        test_driver::PumpUntilIdle();
        // The action captures this function's locals by reference, so it must not stay in the
        // queue after the return.
        test_driver::ClearIdleActions();
        // Covers a popup that was still open without the idle action having run; if the picture
        // was already taken, this call returns at once.
        shootAndClose();
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(wasOpen) << file << ": F4 opens the popup";
        EXPECT_FALSE(editor->GetDroppedDown()) << file << ": Escape closes it again";
        EXPECT_EQ(editor->GetCloseReason(), crCancel) << file;
        return shot;
    }
};

TEST_F(EditorsGalleryTest, EveryEditorClosedAndDroppedDown)
{
    Form->SetCaption("Редакторы"_cp);
    Form->SetBounds(20, 20, 440, 470);

    auto* name = AddRow<TcxTextEdit>("Название:"_cp, 16);
    name->SetEditValue(Variant("Северная аптека"_cp));
    auto* phone = AddRow<TcxMaskEdit>("Телефон:"_cp, 46);
    // Four digits in brackets and three pairs of digits. The 1 in the second field keeps the
    // literals in the value, which is why the value below is written with its brackets and dashes.
    phone->GetProperties()->SetEditMask("!\\(9999\\) 99-99-99;1;_");
    phone->SetEditValue(Variant("(8172) 72-14-05"));
    auto* search = AddRow<TcxButtonEdit>("Поиск:"_cp, 76);
    TcxEditButton* clear = search->GetProperties()->GetButtons()->Add();
    clear->SetKind(bkText);
    clear->SetCaption("X");
    search->SetEditValue(Variant("аптека"_cp));
    TcxComboBox* city = AddCities("Город:"_cp, 106, lsEditList);
    city->SetEditValue(Variant("Вологда"_cp));
    TcxComboBox* fixedCity = AddCities("Город (из списка):"_cp, 136, lsEditFixedList);
    // Chosen by index instead of by text, unlike the editable combo above; the text must then
    // follow from the list.
    fixedCity->SetItemIndex(6);
    TcxComboBox* district = AddCities("Район:"_cp, 166, lsFixedList);
    district->SetItemIndex(2);
    TcxImageComboBox* country = AddCountries(196);
    country->SetEditValue(Variant(1));
    auto* rubric = AddRow<TcxPopupEdit>("Рубрика:"_cp, 226);
    rubric->GetProperties()->SetPopupControl(AddRubricList());
    rubric->SetEditValue(Variant("Кафе и рестораны"_cp));
    auto* comment = AddRow<TcxMemo>("Комментарий:"_cp, 256, 120);
    comment->GetProperties()->SetScrollBars(ssVertical);
    // Three line breaks make four lines, the third of them empty. The last three literals join
    // into one string, and the suffix at the end converts the whole of it.
    comment->SetEditValue(Variant("Вологда, ул. Мира, д. 12.\r\nКруглосуточно.\r\n\r\n"
                                  "Вход со двора, вторая дверь слева от арки; "
                                  "парковка у соседнего дома."_cp));
    ShowForm();
    // Focus on a plain text editor keeps the focused look off the drop-down editors in the closed
    // picture.
    name->SetFocus();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(comment->GetLines()->Count(), 4) << "the memo keeps its empty line";
    EXPECT_EQ(fixedCity->GetText(), kCities[6]);
    EXPECT_EQ(district->GetText(), kCities[2]);
    EXPECT_TRUE(test_driver::Screenshot("editors_gallery.png"));

    EXPECT_TRUE(ShootDroppedDown(city, "editors_gallery_combo_box.png"));
    EXPECT_TRUE(ShootDroppedDown(district, "editors_gallery_fixed_list.png"));
    EXPECT_TRUE(ShootDroppedDown(country, "editors_gallery_image_combo_box.png"));
    EXPECT_TRUE(ShootDroppedDown(rubric, "editors_gallery_popup_edit.png"));
    // The popup of this combo was opened and cancelled above, so its text must still be the one
    // set at the start.
    EXPECT_EQ(city->GetText(), "Вологда"_cp) << "Escape keeps the text";
}

}  // namespace
