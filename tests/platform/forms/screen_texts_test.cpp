// Text meant for the screen is CP1251. A Russian literal that missed its conversion reaches the
// screen as UTF-8 bytes read as CP1251 ("РћС‚РјРµРЅР°" for "Отмена"); these tests look for such
// text in the sources of the screen-facing libraries and in every dialog as it is shown.
#include "dialogs_test_support.h"

#include "platform/forms/color_dialog.h"
#include "platform/forms/font_dialog.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/print_dialogs.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_list_box.h"
#include "tests/support/test_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace
{
// Whether the bytes hold a UTF-8 encoded Cyrillic letter (lead byte D0 or D1, then a
// continuation byte), which CP1251 text never spells: it would read "Р" or "С" followed by a
// sign of the upper punctuation block.
bool HasUtf8Cyrillic(std::string_view text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((lead == 0xD0 || lead == 0xD1) && next >= 0x80 && next <= 0xBF)
            return true;
    }
    return false;
}

// The index past a quoted literal or character constant starting at pos (which holds the quote).
std::size_t SkipQuoted(std::string_view source, std::size_t pos)
{
    const char quote = source[pos];
    std::size_t i = pos + 1;
    while (i < source.size() && source[i] != quote && source[i] != '\n')
        i += source[i] == '\\' ? 2 : 1;
    return std::min(i + 1, source.size());
}

// String literals with bytes beyond ASCII that are not converted by the _cp or _cpv suffix,
// as "file:line" entries. Comments and character constants are skipped.
std::vector<std::string> UnconvertedLiterals(const std::string& fileName, std::string_view source)
{
    std::vector<std::string> found;
    std::size_t i = 0;
    while (i < source.size()) {
        if (source.substr(i, 2) == "//") {
            i = std::min(source.find('\n', i), source.size());
        } else if (source.substr(i, 2) == "/*") {
            i = std::min(source.find("*/", i + 2), source.size() - 2) + 2;
        } else if (source[i] == '\'') {
            i = SkipQuoted(source, i);
        } else if (source[i] == '"') {
            const std::size_t end = SkipQuoted(source, i);
            const std::string_view literal = source.substr(i, end - i);
            const bool wide = std::any_of(literal.begin(), literal.end(),
                                          [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            if (wide && source.substr(end, 3) != "_cp")
                found.push_back(fileName + ":" +
                                std::to_string(std::count(source.begin(), source.begin() + std::ptrdiff_t(i), '\n') + 1));
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

// Every text a form shows: its caption, its controls' texts and the items of its lists.
void CollectTexts(TControl* control, std::vector<AnsiString>& texts)
{
    texts.push_back(control->GetText());
    if (auto* list = dynamic_cast<TCustomListBox*>(control))
        for (Integer i = 0; i < list->GetItems()->Count(); ++i)
            texts.push_back(list->GetItems()->Strings(i));
    if (auto* combo = dynamic_cast<TCustomComboBox*>(control))
        for (Integer i = 0; i < combo->GetItems()->Count(); ++i)
            texts.push_back(combo->GetItems()->Strings(i));
    if (auto* parent = dynamic_cast<TWinControl*>(control))
        for (Integer i = 0; i < parent->ControlCount(); ++i)
            CollectTexts(parent->Controls(i), texts);
}

std::vector<AnsiString> Utf8TextsOf(TControl* form)
{
    std::vector<AnsiString> texts;
    CollectTexts(form, texts);
    std::erase_if(texts, [](const AnsiString& text) { return !HasUtf8Cyrillic(text); });
    return texts;
}
}  // namespace

TEST(ScreenTexts, TheScreenFacingLibrariesConvertEveryRussianLiteral)
{
    // The detector itself: UTF-8 is caught, the same word in CP1251 is not.
    EXPECT_TRUE(HasUtf8Cyrillic("Отмена"));
    EXPECT_FALSE(HasUtf8Cyrillic("Отмена"_cp));
    EXPECT_EQ(UnconvertedLiterals("a.h", "x = \"Да\"_cp; y = \"Нет\"; // \"Ок\"\n'\"' \"Ок\"_cpv").size(), 1u);

    const std::filesystem::path platform = OwnTestDataPath("../../platform");
    std::vector<std::string> found;
    for (const char* folder : {"classes", "gdi", "user", "forms"})
        for (const auto& entry : std::filesystem::directory_iterator(platform / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto more = UnconvertedLiterals(std::string(folder) + "/" + entry.path().filename().string(), source);
            found.insert(found.end(), more.begin(), more.end());
        }
    EXPECT_TRUE(found.empty()) << "unconverted Russian literal at " << ::testing::PrintToString(found);
}

TEST_F(DialogsTest, EveryCommonDialogShowsItsTextsInTheCodePage)
{
    std::vector<std::unique_ptr<TCommonDialog>> dialogs;
    dialogs.push_back(std::make_unique<TOpenDialog>(nullptr));
    dialogs.push_back(std::make_unique<TSaveDialog>(nullptr));
    dialogs.push_back(std::make_unique<TOpenPictureDialog>(nullptr));
    dialogs.push_back(std::make_unique<TColorDialog>(nullptr));
    dialogs.push_back(std::make_unique<TFontDialog>(nullptr));
    dialogs.push_back(std::make_unique<TPrintDialog>(nullptr));
    dialogs.push_back(std::make_unique<TPrinterSetupDialog>(nullptr));
    dialogs.push_back(std::make_unique<TPageSetupDialog>(nullptr));
    for (const auto& dialog : dialogs) {
        bool seen = false;
        ExecuteWith(*dialog, {[&] {
            TCustomForm* form = dialog->GetForm();
            ASSERT_NE(form, nullptr) << dialog->ClassName();
            seen = true;
            EXPECT_EQ(Utf8TextsOf(form), std::vector<AnsiString>{}) << dialog->ClassName();
            EXPECT_EQ(form_test_driver::FindControl(form, "CancelButton")->GetText(), "Отмена"_cp);
            form->SetModalResult(mrCancel);
        }});
        EXPECT_TRUE(seen) << dialog->ClassName();
    }
}

TEST_F(DialogsTest, MessageDialogsShowTheirTextsInTheCodePage)
{
    const TMsgDlgButtons all{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
                             mbHelp};
    for (TMsgDlgType type : {mtWarning, mtError, mtInformation, mtConfirmation}) {
        std::unique_ptr<TForm> dialog(CreateMessageDialog("Вопрос"_cp, type, all));
        EXPECT_EQ(Utf8TextsOf(dialog.get()), std::vector<AnsiString>{}) << int(type);
    }
}
