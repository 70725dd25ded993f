/*
 * Tests the open and save dialogs together with the filter, mask and name-list parsing they rest
 * on. A dialog is run in one of two ways: ExecuteWith opens the real form and hands it a list of
 * steps that type, click and press keys, while SetNextDialogAnswer queues a result that the next
 * Execute takes without making a form. Both ways are logged in ExecutedDialogs, and message boxes
 * are logged in ShownMessageBoxes, so a test can check what the user would have seen. Files are
 * made in a scratch folder, and Path turns a relative name into a full one there. Source text is
 * UTF-8 and goes through _cp or Utf8ToCp1251 before it meets a dialog.
 */
#include "dialogs_test_support.h"

#include "platform/forms/open_save_dialog.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_list_box.h"

namespace
{
// Copies the entries into a vector, so that a whole list can be compared in one check. The cast is
// unchecked, so the control passed in must really be a list box.
std::vector<AnsiString> Items(TControl* list)
{
    std::vector<AnsiString> items;
    TStrings* strings = static_cast<TCustomListBox*>(list)->GetItems();
    for (Integer i = 0; i < strings->Count(); ++i)
        items.push_back(strings->Strings(i));
    return items;
}
}  // namespace

TEST(FileFilter, SplitsDescriptionsAndMasks)
{
    struct Case
    {
        const char* Filter;
        std::vector<std::pair<AnsiString, std::vector<AnsiString>>> Expected;
    };
    // The odd shapes are what matter here. An empty filter gives no entries, a description with no
    // mask after it gets "*", and a closing bar adds no entry. In "*.bmp; *.jpg;" the blank after
    // the semicolon is trimmed and the empty piece at the end is dropped, which leaves two masks.
    const Case cases[] = {
        {"", {}},
        {"Слои карты (*.lr)|*.lr", {{"Слои карты (*.lr)"_cp, {"*.lr"}}}},
        {"Pictures|*.bmp; *.jpg;|All|*.*", {{"Pictures", {"*.bmp", "*.jpg"}}, {"All", {"*.*"}}}},
        {"Only a description", {{"Only a description", {"*"}}}},
        {"A|*.a|", {{"A", {"*.a"}}}},
    };
    for (const Case& c : cases) {
        const AnsiString filter = Utf8ToCp1251(c.Filter);
        const std::vector<FileFilter> parsed = ParseFileFilter(filter);
        // The loop below indexes Expected by the parsed position, so a difference in size has to
        // stop the test before it reads past the end.
        ASSERT_EQ(parsed.size(), c.Expected.size()) << c.Filter;
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].Description, c.Expected[i].first) << c.Filter;
            EXPECT_EQ(parsed[i].Masks, c.Expected[i].second) << c.Filter;
        }
    }
}

TEST(FileFilter, MasksIgnoreCaseAndNameListsSplit)
{
    EXPECT_TRUE(MatchesFileMasks("КАРТА.LR"_cp, {"*.lr"}));
    // "notes" has no dot and fails "*.txt", so the match has to come from "*.*", which therefore
    // accepts names without an extension too.
    EXPECT_TRUE(MatchesFileMasks("notes", {"*.txt", "*.*"}));
    EXPECT_FALSE(MatchesFileMasks("notes.txt", {"*.lr"}));
    // Text without quotes is one name with its outer blanks trimmed. Quotes separate several names
    // and protect the blank inside "a b.lr".
    EXPECT_EQ(SplitFileNameList("  слой.lr "_cp), std::vector<AnsiString>{"слой.lr"_cp});
    EXPECT_EQ(SplitFileNameList("\"a b.lr\" \"c.lr\""), (std::vector<AnsiString>{"a b.lr", "c.lr"}));
    // Blanks alone give an empty list, not a list with one empty name.
    EXPECT_TRUE(SplitFileNameList("   ").empty());
}

TEST_F(DialogsTest, OpenDialogListsCyrillicNamesAndTakesAClickedFile)
{
    MakeFolder("Карты"_cp);
    MakeFile("слой.lr"_cp);
    MakeFile("дороги.LR"_cp);
    MakeFile("заметки.txt"_cp);
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(Path(""));
    dialog.SetFilter("Слои карты (*.lr)|*.lr|Все файлы|*.*"_cp);
    dialog.SetOptions({ofFileMustExist, ofNoChangeDir, ofHideReadOnly});
    // Execute does not return until the form closes, so checks on the open form have to sit inside
    // the steps. The first step looks and selects, the second one accepts.
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::FindForm("OpenDialogForm")->GetText(), "Открыть"_cp);
            EXPECT_EQ(Items(Find("OpenDialogForm.FolderList")), (std::vector<AnsiString>{"..", "Карты"_cp}));
            // The mask ignores case, so "дороги.LR" is listed, and "заметки.txt" is held back by
            // the first filter. The names come sorted: "слой.lr" was made first but stands second,
            // at index 1, where the click below expects it.
            EXPECT_EQ(Items(Find("OpenDialogForm.FileList")), (std::vector<AnsiString>{"дороги.LR"_cp, "слой.lr"_cp}));
            EXPECT_FALSE(Find("OpenDialogForm.ReadOnlyCheck")->GetVisible());
            ClickItem(static_cast<TWinControl*>(Find("OpenDialogForm.FileList")), 1);
            EXPECT_EQ(form_test_driver::ReadText(Find("OpenDialogForm.FileNameEdit")), "слой.lr"_cp);
        },
        [&] { form_test_driver::Click(Find("OpenDialogForm.OKButton")); },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetFileName(), Path("слой.lr"_cp));
    // A single choice fills the file list as well as the file name, both with the full path.
    ASSERT_EQ(dialog.GetFiles()->Count(), 1);
    EXPECT_EQ(dialog.GetFiles()->Strings(0), Path("слой.lr"_cp));
    // The size is asserted first because the next checks index the log.
    ASSERT_EQ(ExecutedDialogs().size(), 1u);
    EXPECT_EQ(ExecutedDialogs()[0].ClassName, "TOpenDialog");
    EXPECT_TRUE(ExecutedDialogs()[0].Result);
}

TEST_F(DialogsTest, OpenDialogFollowsFiltersMasksAndFolders)
{
    MakeFolder("Карты"_cp);
    MakeFile("Карты/север.lr"_cp);
    MakeFile("заметки.txt"_cp);
    MakeFile("слой.lr"_cp);
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(Path(""));
    dialog.SetFilter("Слои карты|*.lr|Все файлы|*.*"_cp);
    // The filter index counts from one while the combo counts from zero, so 2 here is item 1 in
    // the form.
    dialog.SetFilterIndex(2);
    dialog.SetOptions({ofNoChangeDir});
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            auto* combo = static_cast<TComboBox*>(Find("OpenDialogForm.FilterCombo"));
            EXPECT_EQ(combo->GetItemIndex(), 1);
            // The "*.*" filter shows both files of the scratch folder. The file inside "Карты" is
            // not counted, since only the current folder is listed.
            EXPECT_EQ(Items(Find("OpenDialogForm.FileList")).size(), 2u);
            // A mask typed in the name field lists through it and keeps the dialog open.
            Retype(Find("OpenDialogForm.FileNameEdit"), "*.txt");
            form_test_driver::PressKey(VK_RETURN);
            EXPECT_EQ(Items(Find("OpenDialogForm.FileList")), std::vector<AnsiString>{"заметки.txt"_cp});
            // A folder name opens the folder.
            Retype(Find("OpenDialogForm.FileNameEdit"), "Карты"_cp);
            form_test_driver::PressKey(VK_RETURN);
            EXPECT_EQ(form_test_driver::ReadCaption(Find("OpenDialogForm.FolderLabel")), Path("Карты"_cp));
            // The box is shown because ofHideReadOnly is not among the options this time.
            EXPECT_TRUE(Find("OpenDialogForm.ReadOnlyCheck")->GetVisible());
        },
        [&] {
            // Enter on a folder of the list opens it: ".." goes back up.
            auto* folders = static_cast<TWinControl*>(Find("OpenDialogForm.FolderList"));
            // Item 0 is "..", which comes ahead of the subfolders, so "Карты" is item 1 once the
            // dialog is back in the scratch folder.
            ClickItem(folders, 0);
            form_test_driver::PressKey(VK_RETURN);
            EXPECT_EQ(form_test_driver::ReadCaption(Find("OpenDialogForm.FolderLabel")), Root());
            ClickItem(folders, 1);
            form_test_driver::PressKey(VK_RETURN);
            // The typed mask stays until another is chosen.
            EXPECT_TRUE(Items(Find("OpenDialogForm.FileList")).empty());
            Retype(Find("OpenDialogForm.FileNameEdit"), "*.lr");
            form_test_driver::PressKey(VK_RETURN);
            EXPECT_EQ(Items(Find("OpenDialogForm.FileList")), std::vector<AnsiString>{"север.lr"_cp});
            // The tick comes back to the caller as ofReadOnly in the dialog's options, checked
            // after the run.
            form_test_driver::Click(Find("OpenDialogForm.ReadOnlyCheck"));
            ClickItem(static_cast<TWinControl*>(Find("OpenDialogForm.FileList")), 0);
            // With a file picked, Enter accepts the dialog instead of opening a folder or listing
            // through a mask.
            form_test_driver::PressKey(VK_RETURN);
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetFileName(), Path("Карты/север.lr"_cp));
    EXPECT_TRUE(dialog.GetOptions().Contains(ofReadOnly));
}

// Escape, the Cancel button and a queued cancel must all end the same way: Execute gives false and
// the name set beforehand stays exactly as it was, without even being turned into a full path.
TEST_F(DialogsTest, CancelAndEscapeLeaveTheFileNameAlone)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("прежний.lr"_cp);
    EXPECT_FALSE(ExecuteWith(dialog, {[] { form_test_driver::PressKey(VK_ESCAPE); }}));
    EXPECT_FALSE(ExecuteWith(dialog, {[&] { form_test_driver::Click(Find("OpenDialogForm.CancelButton")); }}));
    SetNextDialogAnswer(AnswerCancel());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.GetFileName(), "прежний.lr"_cp);
    ASSERT_EQ(ExecutedDialogs().size(), 3u);
    // Entry 2 is the queued run. It made no form, yet it is logged with the default caption like
    // the others.
    EXPECT_EQ(ExecutedDialogs()[2].Caption, "Открыть"_cp);
}

// One dialog serves all the cases, so each case starts from the name the one before it left.
// "новый" becomes "новый.lr" through the default extension. "слой" becomes "слой.lr", which
// exists, so the question is asked: No gives false and keeps "новый.lr", Yes takes the new name.
// "пометки.txt" has an extension of its own and keeps it. The order of the rows therefore matters.
TEST_F(DialogsTest, SaveAnswersGoThroughExtensionAndOverwriteQuestion)
{
    MakeFile("слой.lr"_cp);
    struct Case
    {
        const char* Typed;
        TModalResult BoxAnswer;  // mrNone: no question expected
        bool Expected;
        const char* FileName;    // relative to the scratch folder
    };
    const Case cases[] = {
        {"новый", mrNone, true, "новый.lr"},
        {"слой", mrNo, false, "новый.lr"},
        {"слой", mrYes, true, "слой.lr"},
        {"пометки.txt", mrNone, true, "пометки.txt"},
    };
    TSaveDialog dialog(nullptr);
    dialog.SetInitialDir(Path(""));
    dialog.SetDefaultExt("lr");
    dialog.SetFilter("Все файлы|*.*");
    dialog.SetOptions({ofOverwritePrompt, ofNoChangeDir});
    for (const Case& c : cases) {
        // Boxes from earlier cases would otherwise be counted in the check of this one.
        ClearShownMessageBoxes();
        if (c.BoxAnswer != mrNone)
            QueueMessageBoxAnswer(c.BoxAnswer);
        // The queued name goes through the same extension and overwrite steps as a typed one,
        // which is why a box answer may be needed as well.
        SetNextDialogAnswer(AnswerFileDialog(Utf8ToCp1251(c.Typed)));
        EXPECT_EQ(dialog.Execute(), c.Expected) << c.Typed;
        EXPECT_EQ(dialog.GetFileName(), Path(Utf8ToCp1251(c.FileName))) << c.Typed;
        // Checks both directions: one question when the file exists, and none when it does not.
        ASSERT_EQ(ShownMessageBoxes().size(), c.BoxAnswer != mrNone ? 1u : 0u) << c.Typed;
        if (c.BoxAnswer != mrNone) {
            EXPECT_EQ(ShownMessageBoxes()[0].Text, Path("слой.lr"_cp) + " уже существует.\nЗаменить?"_cp);
            EXPECT_EQ(ShownMessageBoxes()[0].Caption, "Сохранить как"_cp);
        }
    }
    EXPECT_TRUE(dialog.GetOptions().Contains(ofExtensionDifferent)) << "the last name was a .txt";
}

TEST_F(DialogsTest, SaveDialogAddsTheSelectedFiltersExtensionAndAsksThroughItsForm)
{
    MakeFile("карта.bmp"_cp);
    TSaveDialog dialog(nullptr);
    dialog.SetInitialDir(Path(""));
    dialog.SetDefaultExt("jpg");
    dialog.SetFilter("JPEG|*.jpg|Точечные рисунки|*.bmp"_cp);
    // The second filter is "*.bmp" while the default extension is "jpg". A typed "карта" must
    // become "карта.bmp", so the selected filter wins over the default extension. That file
    // exists, which also brings up the overwrite question.
    dialog.SetFilterIndex(2);
    dialog.SetTitle("Сохранить карту"_cp);
    dialog.SetOptions({ofOverwritePrompt});
    const bool chosen = ExecuteWith(dialog, {
        [&] {
            EXPECT_EQ(form_test_driver::FindForm("SaveDialogForm")->GetText(), "Сохранить карту"_cp);
            Retype(Find("SaveDialogForm.FileNameEdit"), "карта"_cp);
            // The answer is queued before the click, because the click opens the question and does
            // not return until it is answered.
            form_test_driver::AnswerMessageBox(mrYes);
            form_test_driver::Click(Find("SaveDialogForm.OKButton"));
        },
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialog.GetFileName(), Path("карта.bmp"_cp));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].Result, mrYes);
    // Without ofNoChangeDir the current folder follows the chosen file.
    EXPECT_EQ(GetCurrentDir(), Root());
}

TEST_F(DialogsTest, OpenChecksRefuseMissingFilesAndFolders)
{
    MakeFile("слой.lr"_cp);
    MakeFile("дороги.lr"_cp);
    struct Case
    {
        TOpenOptions Options;
        const char* Typed;
        bool Expected;
        const char* Message;  // the start of the refusal's text, or nullptr
        std::vector<const char*> Files;
    };
    // Each row pairs the options with a typed name. A missing file or folder is refused only when
    // the matching option asks for the check; with no options "нет.lr" is accepted although it
    // does not exist. Two quoted names both come back with ofAllowMultiSelect, and without it only
    // the first is kept.
    const Case cases[] = {
        {{ofFileMustExist}, "нет.lr", false, "Файл не найден", {}},
        {{ofPathMustExist}, "нет/слой.lr", false, "Путь не найден", {}},
        {{}, "нет.lr", true, nullptr, {"нет.lr"}},
        {{ofAllowMultiSelect, ofFileMustExist}, "\"слой.lr\" \"дороги.lr\"", true, nullptr, {"слой.lr", "дороги.lr"}},
        {{ofFileMustExist}, "\"слой.lr\" \"дороги.lr\"", true, nullptr, {"слой.lr"}},
    };
    for (const Case& c : cases) {
        // A new dialog for each row keeps the file list of one row out of the next, so a refused
        // row can expect an empty list.
        TOpenDialog dialog(nullptr);
        dialog.SetInitialDir(Path(""));
        TOpenOptions options = c.Options;
        options.Include(ofNoChangeDir);
        dialog.SetOptions(options);
        ClearShownMessageBoxes();
        // A refusal shows a message box, so its answer has to be waiting before Execute runs.
        if (c.Message != nullptr)
            QueueMessageBoxAnswer(mrOk);
        SetNextDialogAnswer(AnswerFileDialog(Utf8ToCp1251(c.Typed)));
        EXPECT_EQ(dialog.Execute(), c.Expected) << c.Typed;
        if (c.Message != nullptr) {
            ASSERT_EQ(ShownMessageBoxes().size(), 1u) << c.Typed;
            // Only the presence of the text is checked, so the rest of the message is free to
            // change.
            EXPECT_NE(ShownMessageBoxes()[0].Text.find(Utf8ToCp1251(c.Message)), AnsiString::npos) << c.Typed;
        }
        std::vector<AnsiString> expected;
        for (const char* name : c.Files)
            expected.push_back(Path(Utf8ToCp1251(name)));
        std::vector<AnsiString> files;
        for (Integer i = 0; i < dialog.GetFiles()->Count(); ++i)
            files.push_back(dialog.GetFiles()->Strings(i));
        EXPECT_EQ(files, expected) << c.Typed;
    }
}

// While the handler runs, the dialog already reports the candidate name, so the handler can judge
// it by GetFileName. When the handler refuses, the queued run ends with false and the earlier
// name, empty here, is put back.
TEST_F(DialogsTest, CanCloseHandlerMayRefuse)
{
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(Path(""));
    dialog.SetOptions({ofNoChangeDir});
    AnsiString seen;
    dialog.OnCanClose = [&](TObject* sender, bool& canClose) {
        seen = static_cast<TOpenDialog*>(sender)->GetFileName();
        canClose = false;
    };
    SetNextDialogAnswer(AnswerFileDialog("а.lr"_cp));
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(seen, Path("а.lr"_cp));
    EXPECT_EQ(dialog.GetFileName(), "");
}

TEST_F(DialogsTest, AnAnswerForAnotherKindOfDialogIsAnError)
{
    class TOtherDialog : public TCommonDialog
    {
    public:
        using TCommonDialog::TCommonDialog;

    protected:
        // No form is needed, since the queued answer has to be rejected before one would be used.
        TCustomForm* CreateForm() override { return nullptr; }
        AnsiString DefaultCaption() const override { return "other"; }
    };
    TOtherDialog other(nullptr);
    SetNextDialogAnswer(AnswerFileDialog("x"));
    // A file answer does not fit this dialog class. The mismatch must throw instead of passing for
    // a cancel, or a test that queued the wrong answer would go unnoticed.
    EXPECT_THROW(other.Execute(), EInvalidOperation);
}

TEST_F(DialogsTest, ShowAndCloseEventsFramePlainAndAnsweredRuns)
{
    TOpenDialog dialog(nullptr);
    std::vector<std::string> events;
    // Records whether a form exists at the moment of showing, which tells the two kinds of run
    // apart: the first has a form, the queued one does not. Both still raise show and then close,
    // once each.
    dialog.OnShow = [&](TObject*) { events.push_back(dialog.GetForm() != nullptr ? "show form" : "show"); };
    dialog.OnClose = [&](TObject*) { events.push_back("close"); };
    ExecuteWith(dialog, {[] { form_test_driver::PressKey(VK_ESCAPE); }});
    SetNextDialogAnswer(AnswerCancel());
    dialog.Execute();
    EXPECT_EQ(events, (std::vector<std::string>{"show form", "close", "show", "close"}));
}

TEST_F(DialogsTest, PictureDialogsOfferTheRegisteredPictureFormats)
{
    TOpenPictureDialog open(nullptr);
    const std::vector<FileFilter> filters = ParseFileFilter(open.GetFilter());
    // Entry 0 gathers the masks of all picture formats and the single formats follow it, so at
    // least two entries are needed before filters[0] says anything.
    ASSERT_GE(filters.size(), 2u) << open.GetFilter();
    // Names in either case must match the combined masks.
    for (const char* name : {"карта.bmp", "ФОТО.JPG", "значок.ico"})
        EXPECT_TRUE(MatchesFileMasks(Utf8ToCp1251(name), filters[0].Masks)) << name;
    EXPECT_FALSE(MatchesFileMasks("слой.lr"_cp, filters[0].Masks));
    TSavePictureDialog save(nullptr);
    // Both dialogs must offer the same filter text, so a format that can be chosen in one can be
    // chosen in the other.
    EXPECT_EQ(save.GetFilter(), open.GetFilter());
}
