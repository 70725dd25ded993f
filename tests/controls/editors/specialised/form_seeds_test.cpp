// The form descriptions of the editors that seed the form-description fuzz target load whole into
// a form, legacy properties included: a seed that stopped at its first object would leave the
// editors' readers unfuzzed.
#include "controls/editors/specialised/check_box.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/rich_edit.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{

using FormSeedsTest = SpecialisedFormTest;

std::string ReadSeed(const std::string& name)
{
    std::ifstream in(OwnTestDataPath("../../fuzz/corpus/fuzz_form_description/" + name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountObjects(const std::string& text)
{
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.find("object ") != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(FormSeedsTest, TheEditorSeedsLoadWholeIntoAForm)
{
    RegisterClasses({ClassOf<TcxCheckBox>(), ClassOf<TcxListBox>(), ClassOf<TcxColorComboBox>(),
                     ClassOf<TcxRichEdit>()});
    for (const char* seed : {"specialised_editors.txt", "color_combo_box.txt", "rich_edit.txt", "date_editors.txt"}) {
        const std::string text = ReadSeed(seed);
        ASSERT_FALSE(text.empty()) << seed;
        TForm form(nullptr);
        ASSERT_NO_THROW(ReadComponentText(&form, text)) << seed;
        EXPECT_EQ(form.ComponentCount(), CountObjects(text) - 1) << seed << ": every object below the form";
        EXPECT_NO_THROW(WriteComponentText(&form)) << seed;
    }
}

// The colour combo's old "Items" is a defined property that reads a collection: an item naming an
// unknown property is read as a defined property of its own, inside the outer one.
TEST_F(FormSeedsTest, AnUnknownPropertyInAnOldColourItemIsAReadErrorNotAFreedValue)
{
    RegisterClasses({ClassOf<TcxColorComboBox>()});
    const std::string text = OwnTestDataPath("form_description/crashers/legacy_colour_item_unknown_property.txt");
    std::ifstream in(text, std::ios::binary);
    const std::string form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(form.empty());
    TForm root(nullptr);
    try {
        ReadComponentText(&root, form);
        ADD_FAILURE() << "an unknown item property was taken";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("Desricption"), AnsiString::npos) << e.Message();
    }
}

} // namespace
