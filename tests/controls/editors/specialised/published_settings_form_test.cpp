// Settings every editor kind publishes read from a form description and, where they are stored,
// are written back as they were read.
#include "controls/editors/specialised/blob_edit.h"
#include "controls/editors/specialised/currency_edit.h"
#include "controls/editors/specialised/date_edit.h"
#include "controls/editors/specialised/group_box.h"
#include "controls/editors/specialised/hyper_link_edit.h"
#include "controls/editors/specialised/mru_edit.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/specialised/time_edit.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{

using PublishedSettingsTest = SpecialisedFormTest;

// One form description to try: the class of its single editor and the property lines put into it.
// The same strings serve as input and as expected output, so they must be spelled exactly as the
// writer spells them, such as 36526.0 and not 36526.
struct SettingsCase
{
    const char* className;
    std::vector<std::string> lines;  // "Name = value", as the writer writes them
};

// Builds a form with one child named Editor. Each line is indented by four spaces, the depth at
// which the test below looks for it in the written text.
std::string FormWith(const SettingsCase& c)
{
    std::string text = "object fmSettings: TForm\n  object Editor: " + std::string(c.className) + "\n";
    for (const std::string& line : c.lines)
        text += "    " + line + "\n";
    return text + "  end\nend\n";
}

TEST_F(PublishedSettingsTest, PublishedSettingsReadAndWriteBack)
{
    // The description names its classes as text, so they are registered before anything is read.
    RegisterClasses({ClassOf<TcxSpinEdit>(), ClassOf<TcxCurrencyEdit>(), ClassOf<TcxDateEdit>(),
                     ClassOf<TcxTimeEdit>(), ClassOf<TcxBlobEdit>(), ClassOf<TcxGroupBox>()});
    const SettingsCase cases[] = {
        {"TcxSpinEdit", {"Properties.MaxValue = 12.5", "Properties.MinValue = 2.5"}},
        {"TcxCurrencyEdit", {"Properties.MaxValue = 12.5", "Properties.MinValue = 2.5"}},
        {"TcxDateEdit",
         {"Properties.MaxDate = 36526.0", "Properties.MinDate = 36000.0", "Properties.PostPopupValueOnTab = True"}},
        {"TcxTimeEdit", {"Properties.Circular = True"}},
        {"TcxBlobEdit",
         {"Properties.ImmediatePopup = False", "Properties.MemoOEMConvert = True", "Properties.PopupHeight = 160",
          "Properties.PopupWidth = 300"}},
        {"TcxGroupBox", {"Caption = 'Address'"}},
        {"TcxSpinEdit",
         {"Enabled = False", "Style.Color = clYellow", "TabOrder = 0", "Properties.ImmediatePost = True",
          "Properties.ReadOnly = True"}},
        // The style's own font stays the editor's, not the form's it is read into.
        {"TcxSpinEdit", {"Style.Font.Height = -16", "Style.Font.Name = 'Courier New'", "Style.IsFontAssigned = True"}},
    };
    for (const SettingsCase& c : cases) {
        // A new form for each case keeps one case's Editor out of the text written for the next.
        TForm form(nullptr);
        try {
            ReadComponentText(&form, FormWith(c));
        } catch (const Exception& e) {
            // A failed read is reported with its class and the loop goes on, so one run shows
            // every failing case; the half-read form is not written.
            ADD_FAILURE() << c.className << ": " << e.Message();
            continue;
        }
        const std::string written = WriteComponentText(&form);
        // The indent and the line end belong to the search: "PopupHeight = 160" is not met by a
        // written 1600, nor "Caption" by a longer name that ends in it.
        for (const std::string& line : c.lines)
            EXPECT_NE(written.find("    " + line + "\n"), std::string::npos) << c.className << ": " << line << "\n" << written;
    }
}

// These editors publish their text; the edit value that carries it is what they write.
TEST_F(PublishedSettingsTest, TheTextOfLinkRecentAndBlobEditorsIsRead)
{
    RegisterClasses({ClassOf<TcxHyperLinkEdit>(), ClassOf<TcxMRUEdit>(), ClassOf<TcxBlobEdit>()});
    for (const char* className : {"TcxHyperLinkEdit", "TcxMRUEdit", "TcxBlobEdit"}) {
        TForm form(nullptr);
        // An exception ends the whole test here, so the classes after it are not tried.
        ASSERT_NO_THROW(ReadComponentText(&form, FormWith({className, {"Text = 'http://example.org'"}})))
            << className;
        // The cast to the common base lets one loop check the edit value of three classes.
        auto* edit = dynamic_cast<TcxCustomEdit*>(form.FindComponent("Editor"));
        ASSERT_NE(edit, nullptr) << className;
        EXPECT_EQ(VarToStr(edit->GetEditValue()), "http://example.org") << className;
    }
}

} // namespace
