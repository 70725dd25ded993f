/*
 * Drives the two favourites dialogs, the choice of a section and the editing of a section's name
 * and comment, through mouse and key input. Both calls are modal and return only once the dialog
 * closes, so a test first queues its steps with WhenModal, then makes the call, then checks the
 * result. Queued steps are used up in order, one for each modal window that comes up, which lets a
 * test follow a chain such as list, properties, list again. What a step reads from a dialog is
 * copied into locals of the test and compared after the call.
 */
#include "app/dialog_strings.h"
#include "app/favorites_dialogs.h"
#include "controls/editors/memo.h"
#include "controls/editors/specialised/list_box.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/std_buttons.h"
#include "tests/app/dialogs_test_support.h"

namespace
{
// Handed to both dialogs as their colour argument; the remove mode test reads it back as the
// dialog's own colour.
constexpr TColor kSkinPart65 = 16767935;

// Gives each test three sections with known indexes and sizes: 0 holds three organisations, 1
// none, 2 two. The tests spell out these positions and counts, so a change in SetUp must be
// carried through their expected lists.
class FavoritesDialogs : public AppDialogsTest
{
protected:
    void SetUp() override
    {
        AppDialogsTest::SetUp();
        // Three sections: the first holds three organisations, the second none, the third two.
        Favourites()->AddSection("Аптеки"_cp, ""_cp);
        // The empty section shows that a count of zero is still listed, and its name is the taken
        // one in the duplicate name test.
        Favourites()->AddSection("Школы"_cp, ""_cp);
        Favourites()->AddSection("Кафе"_cp, "у дома"_cp);
        // Only how many codes are added shows up in the expected lines: three here give "Аптеки
        // (3)".
        for (Integer org : {4, 8, 15})
            Favourites()->AddOrg(0, org);
        for (Integer org : {16, 23})
            Favourites()->AddOrg(2, org);
    }

    // The cast gives null when the component is absent or of another class. The tests use the
    // result directly, so the name here has to match the form's.
    static TcxListBox* List(TCustomForm* dialog)
    {
        return dynamic_cast<TcxListBox*>(dialog->FindComponent("lbFavoritesGroup"));
    }
    static TButton* Button(TCustomForm* dialog, const char* name)
    {
        return dynamic_cast<TButton*>(dialog->FindComponent(name));
    }
    static TcxMemo* Memo(TCustomForm* dialog, const char* name)
    {
        return dynamic_cast<TcxMemo*>(dialog->FindComponent(name));
    }
    // Copies the texts out of the dialog, so that they can still be compared after the modal call
    // has returned.
    static std::vector<AnsiString> Lines(TCustomForm* dialog)
    {
        std::vector<AnsiString> lines;
        TStrings* items = List(dialog)->GetItems();
        for (Integer i = 0; i < items->Count(); ++i)
            lines.push_back(items->Strings(i));
        return lines;
    }
    // Clicks a line of the section list where the user sees it.
    static void ClickLine(TCustomForm* dialog, Integer index)
    {
        // The lines belong to the inner list box, so its own coordinates have to be converted to
        // the screen before the click. The point is 20 pixels in and halfway down the line: one
        // reaching from 16 to 32 is clicked at 24.
        TListBox* inner = List(dialog)->GetInnerListBox();
        const TRect r = inner->ItemRect(index);
        test_driver::Click(form_test_driver::ScreenPointOf(inner, {r.Left + 20, (r.Top + r.Bottom) / 2}));
    }
    static void TypeInto(TcxMemo* memo, const AnsiString& text)
    {
        // TypeText names no target and the keys go to the focused control, so the click has to
        // come first.
        form_test_driver::Click(memo);
        form_test_driver::TypeText(text);
    }
};

TEST_F(FavoritesDialogs, RemoveModeListsTheFilteredSectionsAndAnswersTheRealIndex)
{
    std::vector<AnsiString> lines;
    AnsiString caption, okCaption;
    // Both flags start as the opposite of what is expected, so the checks fail if the queued step
    // never runs.
    bool hasCreateButton = true, okEnabledAtStart = true;
    WhenModal([&](TCustomForm* dialog) {
        lines = Lines(dialog);
        caption = dialog->GetCaption();
        okCaption = Button(dialog, "btnOK")->GetCaption();
        hasCreateButton = dialog->FindComponent("btnNew") != nullptr;
        okEnabledAtStart = Button(dialog, "btnOK")->GetEnabled();
        // Checked inside the step because the dialog is on screen only now.
        EXPECT_EQ(dialog->GetColor(), kSkinPart65);
        SaveScreen("favorites_section_remove");
        ClickLine(dialog, 1);
        form_test_driver::Click(Button(dialog, "btnOK"));
    });
    // No section has index -1, so nothing is preselected and the OK button has to wait for a
    // click.
    Integer section = -1;
    ASSERT_TRUE(SelectFavoritesSection(section, /*addMode=*/false, TIndexArray{0, 2}, kSkinPart65));
    EXPECT_EQ(section, 2) << "the real section index, not the list position";
    EXPECT_EQ(lines, (std::vector<AnsiString>{"Аптеки (3)"_cp, "Кафе (2)"_cp}));
    EXPECT_EQ(caption, "Удалить из избранного"_cp);
    EXPECT_EQ(okCaption, "Удалить из выбранного раздела"_cp);
    EXPECT_FALSE(hasCreateButton);
    EXPECT_FALSE(okEnabledAtStart);
}

TEST_F(FavoritesDialogs, AddModeListsEverySectionPreselectsTheGivenOneAndCancelChangesNothing)
{
    std::vector<AnsiString> lines;
    Integer preselected = -1;
    WhenModal([&](TCustomForm* dialog) {
        lines = Lines(dialog);
        preselected = List(dialog)->GetItemIndex();
        SaveScreen("favorites_section_add");
        // Escape has to close the dialog as a cancel, with no button clicked.
        form_test_driver::PressKey(VK_ESCAPE);
    });
    // Serves as both the preselection and the value that must survive the cancel.
    Integer section = 1;
    EXPECT_FALSE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65));
    EXPECT_EQ(section, 1);
    EXPECT_EQ(lines, (std::vector<AnsiString>{"Аптеки (3)"_cp, "Школы (0)"_cp, "Кафе (2)"_cp}));
    EXPECT_EQ(preselected, 1);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

// A user whose section is already selected clicks it, moves to the next one with the arrow key
// as the dialog opens, or takes it as shown with Return: each is a choice, and the button takes it.
TEST_F(FavoritesDialogs, ClickingThePreselectedSectionAnArrowKeyOrReturnChoosesASection)
{
    enum class Way { Click, ArrowKey, Return };
    struct Case
    {
        Way By;
        Integer Expected;
    };
    // Each way starts from section 1: a click on the selected line keeps 1, the down arrow moves
    // to 2, and Return takes 1 as shown.
    for (const Case c : {Case{Way::Click, 1}, Case{Way::ArrowKey, 2}, Case{Way::Return, 1}}) {
        bool okEnabled = false;
        WhenModal([&](TCustomForm* dialog) {
            if (c.By == Way::Return) {
                // Read before the key is pressed, since Return is expected to close the dialog.
                okEnabled = Button(dialog, "btnOK")->GetEnabled();
                form_test_driver::PressKey(VK_RETURN);
                // If Return did not close the dialog, Cancel ends the modal loop, so the test
                // fails on its checks instead of waiting for ever.
                if (dialog->GetModalResult() == mrNone)
                    form_test_driver::Click(Button(dialog, "btnCancel"));
                return;
            }
            if (c.By == Way::ArrowKey)
                form_test_driver::PressKey(VK_DOWN);
            else
                ClickLine(dialog, List(dialog)->GetItemIndex());
            okEnabled = Button(dialog, "btnOK")->GetEnabled();
            // A disabled OK button could not close the dialog, so Cancel is the way out then and
            // the call answers false.
            form_test_driver::Click(Button(dialog, okEnabled ? "btnOK" : "btnCancel"));
        });
        // Declared inside the loop because the call writes its answer here; the next way must
        // start from 1 again.
        Integer section = 1;
        EXPECT_TRUE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65)) << int(c.By);
        EXPECT_TRUE(okEnabled) << int(c.By);
        EXPECT_EQ(section, c.Expected) << int(c.By);
    }
}

TEST_F(FavoritesDialogs, PreselectionFindsTheGivenSectionInAFilteredList)
{
    Integer preselected = -1;
    WhenModal([&](TCustomForm* dialog) {
        preselected = List(dialog)->GetItemIndex();
        form_test_driver::PressKey(VK_ESCAPE);
    });
    Integer section = 2;
    SelectFavoritesSection(section, /*addMode=*/false, TIndexArray{0, 2}, kSkinPart65);
    EXPECT_EQ(preselected, 1) << "section 2 is the filtered list's second line";
}

TEST_F(FavoritesDialogs, CreatingASectionWithATakenNameSaysSoAndAddsNothing)
{
    std::vector<AnsiString> linesAfter;
    // Opens the properties dialog, which is the next modal window and so goes to the second queued
    // step.
    WhenModal([&](TCustomForm* dialog) { form_test_driver::Click(Button(dialog, "btnNew")); });
    WhenModal([&](TCustomForm* properties) {
        TypeInto(Memo(properties, "mName"), "Школы"_cp);
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    // The answer is queued ahead because the message box appears while the modal call is still
    // running.
    QueueMessageBoxAnswer(mrOk);
    // The third step meets the section list again, after the name was refused and the message
    // answered.
    WhenModal([&](TCustomForm* dialog) {
        linesAfter = Lines(dialog);
        // A refused name must not leave any section selected.
        EXPECT_FALSE(Button(dialog, "btnOK")->GetEnabled());
        form_test_driver::Click(Button(dialog, "btnCancel"));
    });
    Integer section = -1;
    EXPECT_FALSE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Text, "Раздел с таким именем уже существует"_cp);
    EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Создание раздела"_cp);
    EXPECT_EQ(Favourites()->GetCount(), 3);
    EXPECT_EQ(linesAfter, (std::vector<AnsiString>{"Аптеки (3)"_cp, "Школы (0)"_cp, "Кафе (2)"_cp}));
}

TEST_F(FavoritesDialogs, ANewSectionIsAddedSelectedAndChosen)
{
    WhenModal([&](TCustomForm* dialog) { form_test_driver::Click(Button(dialog, "btnNew")); });
    WhenModal([&](TCustomForm* properties) {
        TypeInto(Memo(properties, "mName"), "Музеи"_cp);
        TypeInto(Memo(properties, "mComment"), "на выходные"_cp);
        SaveScreen("favorites_name_create");
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    WhenModal([&](TCustomForm* dialog) {
        EXPECT_EQ(List(dialog)->GetItemIndex(), 3);
        // The new line counts as a choice at once; no click on the list is needed.
        EXPECT_TRUE(Button(dialog, "btnOK")->GetEnabled());
        form_test_driver::Click(Button(dialog, "btnOK"));
    });
    Integer section = -1;
    ASSERT_TRUE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65));
    EXPECT_EQ(section, 3);
    // Asserted, not just expected, because Item(3) below needs a fourth section.
    ASSERT_EQ(Favourites()->GetCount(), 4);
    EXPECT_EQ(Favourites()->Item(3).Text, "Музеи"_cp);
    EXPECT_EQ(Favourites()->Item(3).Comment, "на выходные"_cp);
}

// After "Создать раздел" the user presses Return to put the organisation into the section just
// made; the button that made it kept the keys and Return asked for yet another section.
TEST_F(FavoritesDialogs, ReturnAfterMakingASectionChoosesIt)
{
    WhenModal([&](TCustomForm* dialog) { form_test_driver::Click(Button(dialog, "btnNew")); });
    WhenModal([&](TCustomForm* properties) {
        TypeInto(Memo(properties, "mName"), "Музеи"_cp);
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    bool closedByReturn = false;
    WhenModal([&](TCustomForm* dialog) {
        // Should Return open the properties dialog again, it is cancelled from there.
        test_driver::QueueIdleAction([] {
            if (TCustomForm* properties = ShownForm("TfmSetFavoritesNameDlg"))
                form_test_driver::Click(Button(properties, "btnCancel"));
        });
        form_test_driver::PressKey(VK_RETURN);
        // Noted before the fallback click on Cancel, which would change the modal result.
        closedByReturn = dialog->GetModalResult() == mrOk;
        if (!closedByReturn)
            form_test_driver::Click(Button(dialog, "btnCancel"));
    });
    // Starts at a valid section other than the new one, so 3 can only come from the choice made by
    // Return.
    Integer section = 0;
    EXPECT_TRUE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65));
    // When Return closes the dialog at once, the idle action meant for a second properties dialog
    // may still be queued; it must not run in a later test.
    test_driver::ClearIdleActions();
    EXPECT_TRUE(closedByReturn);
    EXPECT_EQ(section, 3) << "the section just made";
    EXPECT_EQ(Favourites()->GetCount(), 4);
}

// A filtered list in add mode would not show a section made from it, and selecting its last line
// would answer another section.
TEST_F(FavoritesDialogs, ANewSectionMadeFromAFilteredListIsTheOneChosen)
{
    WhenModal([&](TCustomForm* dialog) { form_test_driver::Click(Button(dialog, "btnNew")); });
    WhenModal([&](TCustomForm* properties) {
        TypeInto(Memo(properties, "mName"), "Музеи"_cp);
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    std::vector<AnsiString> lines;
    WhenModal([&](TCustomForm* dialog) {
        lines = Lines(dialog);
        form_test_driver::Click(Button(dialog, "btnOK"));
    });
    Integer section = -1;
    ASSERT_TRUE(SelectFavoritesSection(section, /*addMode=*/true, TIndexArray{0}, kSkinPart65));
    EXPECT_EQ(section, 3);
    EXPECT_EQ(lines, (std::vector<AnsiString>{"Аптеки (3)"_cp, "Музеи (0)"_cp}));
}

TEST_F(FavoritesDialogs, TheNameMustNotBeEmptyButBlanksAreAName)
{
    // Takes four readings of the OK button: on opening, with only a comment, with two blanks as
    // the name, and with the name emptied again.
    std::vector<bool> enabled;
    WhenModal([&](TCustomForm* properties) {
        TButton* ok = Button(properties, "btnOK");
        enabled.push_back(ok->GetEnabled());
        TypeInto(Memo(properties, "mComment"), "без названия"_cp);
        enabled.push_back(ok->GetEnabled());
        TypeInto(Memo(properties, "mName"), "  "_cp);
        enabled.push_back(ok->GetEnabled());
        // One backspace for each of the two blanks typed, which brings the name back to empty.
        form_test_driver::PressKey(VK_BACK);
        form_test_driver::PressKey(VK_BACK);
        enabled.push_back(ok->GetEnabled());
        form_test_driver::Click(Button(properties, "btnCancel"));
    });
    AnsiString name, comment = "старый"_cp;
    EXPECT_FALSE(EditFavoritesSection(name, comment, kSkinPart65, /*createMode=*/true));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(comment, "старый"_cp) << "cancel copies nothing back";
}

TEST_F(FavoritesDialogs, KeysTypedAsTheDialogOpensWriteTheName)
{
    WhenModal([&](TCustomForm* properties) {
        // No click goes before the typing, so the text reaches the name only if that field has the
        // focus on opening.
        form_test_driver::TypeText("Музеи"_cp);
        TButton* ok = Button(properties, "btnOK");
        // With the keys gone elsewhere the name is empty and OK disabled; Cancel then closes the
        // dialog and the assertion reports it.
        form_test_driver::Click(ok->GetEnabled() ? ok : Button(properties, "btnCancel"));
    });
    AnsiString name, comment;
    ASSERT_TRUE(EditFavoritesSection(name, comment, kSkinPart65, /*createMode=*/true));
    EXPECT_EQ(name, "Музеи"_cp);
    EXPECT_EQ(comment, "");
}

// Return in the name confirms the dialog, as its default button says; a name pasted in two lines
// comes back as one. The comment keeps its line breaks.
TEST_F(FavoritesDialogs, ReturnInTheNameConfirmsAndTheNameStaysOneLine)
{
    struct Case
    {
        AnsiString typed;
        AnsiString pasted;
        AnsiString expected;
    };
    // The first case types a plain name. The second starts from two lines ending in a break: the
    // inner break becomes one blank and the last one is dropped, giving "Музеи города".
    const Case cases[] = {
        {"Музеи"_cp, "", "Музеи"_cp},
        {"", "Музеи\r\nгорода\r\n"_cp, "Музеи города"_cp},
    };
    for (const Case& c : cases) {
        WhenModal([&](TCustomForm* properties) {
            Memo(properties, "mComment")->SetText("первая\r\nвторая"_cp);
            TcxMemo* nameEdit = Memo(properties, "mName");
            // Setting the text directly stands in for pasting, as typed keys could not bring in
            // the line breaks: Return confirms the dialog.
            if (!c.pasted.empty())
                nameEdit->SetText(c.pasted);
            form_test_driver::Click(nameEdit);
            // Moves the caret behind the text, so that Return is pressed at its end, where a memo
            // would otherwise start a new line.
            form_test_driver::PressKey(VK_END);
            form_test_driver::TypeText(c.typed);
            form_test_driver::PressKey(VK_RETURN);
            // Keeps the test from hanging if Return merely added a line to the name.
            if (properties->GetModalResult() == mrNone)
                form_test_driver::Click(Button(properties, "btnCancel"));
        });
        AnsiString name, comment;
        ASSERT_TRUE(EditFavoritesSection(name, comment, kSkinPart65, /*createMode=*/true)) << c.expected;
        EXPECT_EQ(name, c.expected);
        EXPECT_EQ(comment, "первая\r\nвторая"_cp);
    }
}

// A user renaming types the new name at once: it replaces the old one, it is not put before it.
TEST_F(FavoritesDialogs, ANameTypedAsTheRenameDialogOpensReplacesTheOldOne)
{
    WhenModal([&](TCustomForm* properties) {
        // Typed without a click, which would drop the selection: the old name is replaced only if
        // it is selected as a whole on opening.
        form_test_driver::TypeText("Музеи"_cp);
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    AnsiString name = "Кафе"_cp, comment = "у дома"_cp;
    ASSERT_TRUE(EditFavoritesSection(name, comment, kSkinPart65, /*createMode=*/false));
    EXPECT_EQ(name, "Музеи"_cp);
    EXPECT_EQ(comment, "у дома"_cp);
}

TEST_F(FavoritesDialogs, RenameModeShowsTheTextsAndAnswersTheEditedOnes)
{
    AnsiString okCaption, shownName, shownComment;
    bool okEnabled = false;
    WhenModal([&](TCustomForm* properties) {
        okCaption = Button(properties, "btnOK")->GetCaption();
        okEnabled = Button(properties, "btnOK")->GetEnabled();
        // The longer caption is read whole, and the button stays clear of its neighbour.
        TButton* ok = Button(properties, "btnOK");
        // The form's canvas is given the button's font, so that the caption is measured in the
        // type it is drawn with.
        properties->GetCanvas()->GetFont()->Assign(ok->GetFont());
        // Leaves more than 8 pixels beyond the text for the button's edges.
        EXPECT_GT(ok->GetWidth(), properties->GetCanvas()->TextWidth(okCaption) + 8);
        EXPECT_LE(ok->GetLeft() + ok->GetWidth(), Button(properties, "btnCancel")->GetLeft());
        EXPECT_GE(ok->GetLeft(), 0);
        shownName = Memo(properties, "mName")->GetText();
        shownComment = Memo(properties, "mComment")->GetText();
        SaveScreen("favorites_name_rename");
        form_test_driver::Click(Memo(properties, "mName"));
        // End drops any selection and puts the caret last, so the typed text is added: "Кафе"
        // becomes "Кафе 2".
        form_test_driver::PressKey(VK_END);
        form_test_driver::TypeText(" 2"_cp);
        form_test_driver::Click(Button(properties, "btnOK"));
    });
    AnsiString name = "Кафе"_cp, comment = "у дома"_cp;
    ASSERT_TRUE(EditFavoritesSection(name, comment, kSkinPart65, /*createMode=*/false));
    EXPECT_EQ(okCaption, "Переименовать раздел"_cp);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(shownName, "Кафе"_cp);
    EXPECT_EQ(shownComment, "у дома"_cp);
    EXPECT_EQ(name, "Кафе 2"_cp);
    EXPECT_EQ(comment, "у дома"_cp);
}

// A keyboard user reaches every button of the section choice from the list the dialog opens on,
// and comes back to the list.
TEST_F(FavoritesDialogs, TabWalksFromTheListThroughTheButtonsAndBack)
{
    // Collects six entries: the focus on opening, after each of four Tabs, and after one
    // Shift+Tab.
    std::vector<std::string> focused;
    WhenModal([&](TCustomForm* dialog) {
        auto focusedName = [dialog] {
            // Turns the focused window into its control. The focus sits in the list's inner box,
            // which is reported as "list"; a window without a control gives an empty name.
            TWinControl* control = FindControl(GetFocus());
            return control == List(dialog)->GetInnerListBox() ? std::string("list")
                                                               : std::string(control ? control->Name().c_str() : "");
        };
        focused.push_back(focusedName());
        // Three Tabs visit the buttons and the fourth wraps round to the list.
        for (int i = 0; i < 4; ++i) {
            form_test_driver::PressKey(VK_TAB);
            focused.push_back(focusedName());
        }
        // From the list, one step backwards has to wrap to the last button, Cancel.
        form_test_driver::PressKey(VK_TAB, test_driver::kShift);
        focused.push_back(focusedName());
        form_test_driver::Click(Button(dialog, "btnCancel"));
    });
    // A preselected section keeps the OK button enabled; Tab passes over disabled controls, so
    // with -1 the walk would be one stop shorter.
    Integer section = 0;
    EXPECT_FALSE(SelectFavoritesSection(section, /*addMode=*/true, {}, kSkinPart65));
    EXPECT_EQ(focused, (std::vector<std::string>{"list", "btnNew", "btnOK", "btnCancel", "list", "btnCancel"}));
}

} // namespace
