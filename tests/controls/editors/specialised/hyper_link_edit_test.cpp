/*
 * Checks the hyperlink editor: how it adds its prefix, which addresses it passes to the shell, how
 * it is started, and how its settings and link colour are kept and shown. The first tests work on
 * a properties object or a function alone. The others use a fixture whose recorder takes the place
 * of the shell, so an opened link ends up as a line in Opened and the tests look there. Gestures
 * go through simulated input, and other cases call DoStart directly. Two form descriptions are
 * read into a small form class of their own, which has to be registered with the class macros.
 */
#include "controls/editors/specialised/hyper_link_edit.h"
#include "controls/editors/specialised/repository_items.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_repository.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/control_cursors.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/shell.h"
#include "platform/user/test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>
#include <vector>

namespace {

TEST(HyperLinkProperties, AddPrefixTrimsAndPrefixesOnlyWhatLacksIt)
{
    struct Case
    {
        const char* Prefix;
        const char* Text;
        const char* Expected;
    };
    const Case cases[] = {
        {"http://", "www.example.org", "http://www.example.org"},
        {"http://", "  www.example.org  ", "http://www.example.org"},
        {"http://", "http://x.org", "http://x.org"},
        {"http://", "HTTP://x.org", "HTTP://x.org"}, // no second prefix in another letter case
        {"http://", "   ", ""},
        {"http://", "", ""},
        {"", " x.org ", "x.org"},
        {"mailto:", "info@example.org", "mailto:info@example.org"},
        {" ftp:// ", "files.org", "ftp:// files.org"}, // the joined text is trimmed, not the prefix alone
    };
    TcxHyperLinkEditProperties properties(nullptr);
    for (const Case& c : cases) {
        properties.SetPrefix(c.Prefix);
        // Blank text gives an empty result and not a bare prefix. With an empty prefix only the
        // trimming is left, so " x.org " becomes "x.org".
        EXPECT_EQ(properties.AddPrefix(c.Text), c.Expected) << "'" << c.Prefix << "' + '" << c.Text << "'";
    }
}

TEST(HyperLinkProperties, OnlyWebAndMailAddressesAreSafeForTheShell)
{
    struct Case
    {
        const char* Address;
        bool Safe;
    };
    const Case cases[] = {
        {"http://example.org", true},  {"HTTPS://example.org/a?b=c", true}, {"ftp://files.org", true},
        {"mailto:info@example.org", true}, {"file:///etc/passwd", false},    {"/usr/bin/xterm", false},
        {"xterm", false},              {"C:\\Windows\\notepad.exe", false}, {"javascript:alert(1)", false},
        {"http://", false},            {"-h", false},                       {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsShellSafeHyperLink(c.Address), c.Safe) << c.Address;
}

TEST(HyperLinkProperties, AutoCompleteFollowsUsePrefixAndAssignCopiesEverything)
{
    TcxHyperLinkEditProperties properties(nullptr);
    EXPECT_TRUE(properties.GetAutoComplete());
    EXPECT_FALSE(properties.GetAutoSelect());
    EXPECT_EQ(properties.GetStartKey(), kHyperLinkDefaultStartKey);
    // AutoComplete is only a view of UsePrefix: false gives upNever, and both other values read as
    // true. Setting it to true gives upAlways even when it already reads true, so writing back
    // what was read would lose upOnlyOnExecute.
    properties.SetAutoComplete(false);
    EXPECT_EQ(properties.GetUsePrefix(), upNever);
    properties.SetUsePrefix(upOnlyOnExecute);
    EXPECT_TRUE(properties.GetAutoComplete());
    properties.SetAutoComplete(true);
    EXPECT_EQ(properties.GetUsePrefix(), upAlways);

    EXPECT_FALSE(properties.GetSupportedOperations().Contains(TcxEditSupportedOperation(0)));
    // Operation 0 is offered only while a single click opens the link, so the set of operations is
    // not fixed for the class.
    properties.SetSingleClick(true);
    EXPECT_TRUE(properties.GetSupportedOperations().Contains(TcxEditSupportedOperation(0)));

    int starts = 0;
    // The settings are moved away from their defaults before Assign, since a copy of a default
    // would prove nothing. UsePrefix is set again because the AutoComplete check left it at
    // upAlways.
    properties.SetLinkColor(clGreen);
    properties.SetPrefix("ftp://");
    properties.SetStartKey(ShortCut(VK_F5, {}));
    properties.SetUsePrefix(upOnlyOnExecute);
    properties.OnStartClick = [&](TObject*) { ++starts; };
    TcxHyperLinkEditProperties copy(nullptr);
    copy.Assign(&properties);
    EXPECT_EQ(copy.GetLinkColor(), clGreen);
    EXPECT_EQ(copy.GetPrefix(), "ftp://");
    EXPECT_TRUE(copy.GetSingleClick());
    EXPECT_EQ(copy.GetStartKey(), ShortCut(VK_F5, {}));
    EXPECT_EQ(copy.GetUsePrefix(), upOnlyOnExecute);
    // Handlers cannot be compared with each other, so the copied one is called and its effect
    // counted.
    copy.OnStartClick(nullptr);
    EXPECT_EQ(starts, 1);
}

// --- The editor on a form ----------------------------------------------------------------------

class HyperLinkFormTest : public SpecialisedFormTest
{
protected:
    void SetUp() override
    {
        SpecialisedFormTest::SetUp();
        // The recorder captures the fixture, so it must not outlive it. It is taken away at the
        // start of TearDown, before the form goes.
        SetShellExecuteRecorder([this](const AnsiString& verb, const AnsiString& target) {
            Opened.push_back(std::string(verb) + " " + std::string(target));
        });
    }
    void TearDown() override
    {
        SetShellExecuteRecorder({});
        SpecialisedFormTest::TearDown();
    }
    // The form is shown here, after the text is set, and it owns the editor. Further editors are
    // added by the test itself.
    TcxHyperLinkEdit* Build(const AnsiString& text)
    {
        auto* link = new TcxHyperLinkEdit(Form);
        link->SetParent(Form);
        link->SetBounds(10, 10, 200, 21);
        link->SetEditValue(Variant(text));
        ShowForm();
        return link;
    }
    std::vector<std::string> Opened;
};

TEST_F(HyperLinkFormTest, ValidationStoresThePrefixOnlyWhenAlwaysUsed)
{
    struct Case
    {
        TcxHyperLinkEditUsePrefix UsePrefix;
        const char* Typed;
        const char* Stored;
    };
    // Only upAlways changes the stored text. Text that already has the prefix, in any letter case,
    // is stored as typed.
    const Case cases[] = {
        {upAlways, "www.example.org", "http://www.example.org"},
        {upAlways, "http://x.org", "http://x.org"},
        {upAlways, "Http://x.org", "Http://x.org"},
        {upOnlyOnExecute, "www.example.org", "www.example.org"},
        {upNever, "www.example.org", "www.example.org"},
    };
    TcxHyperLinkEdit* link = Build("");
    for (const Case& c : cases) {
        link->GetProperties()->SetUsePrefix(c.UsePrefix);
        link->SetFocus();
        test_driver::PumpUntilIdle();
        // The same editor serves all the rows, so the text of the row before is selected and the
        // typing replaces it.
        link->SelectAll();
        form_test_driver::TypeText(c.Typed);
        // Runs the validation on the spot, without moving the focus away, and this is where the
        // prefix goes into the value.
        link->ValidateEdit(true);
        EXPECT_EQ(VarToStr(link->GetEditValue()), c.Stored) << c.Typed;
    }
}

TEST_F(HyperLinkFormTest, EachGestureOpensTheLinkAndOnlySafeAddressesReachTheShell)
{
    TcxHyperLinkEdit* link = Build("www.example.org");
    link->GetProperties()->SetUsePrefix(upOnlyOnExecute);

    // Double click when SingleClick is off; a single click then does nothing.
    form_test_driver::Click(link);
    EXPECT_TRUE(Opened.empty());
    // Moves the clock on so that the single click above cannot pair up with the first click of the
    // double click.
    test_driver::AdvanceClock(1000);
    form_test_driver::DoubleClick(link);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], "OPEN http://www.example.org") << "the shell gets the prefixed text";
    // With upOnlyOnExecute the prefix is added for the shell alone, and the editor's own value
    // stays as it was.
    EXPECT_EQ(VarToStr(link->GetEditValue()), "www.example.org");

    // The start key, Ctrl+Enter by default.
    Opened.clear();
    link->SetFocus();
    test_driver::PumpUntilIdle();
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(Opened, std::vector<std::string>{"OPEN http://www.example.org"});

    // A single click with SingleClick on, the hand cursor shown over the editor.
    Opened.clear();
    // The pointer leaves the editor before SingleClick changes, so the move back below is a real
    // entry that has to choose the cursor afresh.
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(Form, {5, 150}));
    test_driver::PumpUntilIdle();
    link->GetProperties()->SetSingleClick(true);
    test_driver::AdvanceClock(1000);
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(link, {20, 10}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(link->GetCursor(), crcxHandPoint);
    form_test_driver::Click(link);
    EXPECT_EQ(Opened, std::vector<std::string>{"OPEN http://www.example.org"});
    test_driver::MoveMouse(form_test_driver::ScreenPointOf(Form, {5, 150}));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(link->GetCursor(), crDefault);

    // Texts that must never be handed to the desktop's opener, and blank text.
    link->GetProperties()->SetUsePrefix(upNever);
    for (const char* text : {"file:///etc/passwd", "/usr/bin/xterm", "xterm", "   "}) {
        Opened.clear();
        link->SetEditValue(Variant(AnsiString(text)));
        link->DoStart();
        EXPECT_TRUE(Opened.empty()) << text;
    }
    // A prefix of another scheme is refused too.
    link->GetProperties()->SetUsePrefix(upOnlyOnExecute);
    link->GetProperties()->SetPrefix("file://");
    link->SetEditValue(Variant(AnsiString("/etc/passwd")));
    Opened.clear();
    link->DoStart();
    EXPECT_TRUE(Opened.empty());
}

TEST_F(HyperLinkFormTest, OnStartClickHandlersReplaceTheShellOwnFirstThenTheRepositorys)
{
    TcxHyperLinkEdit* link = Build("http://example.org");
    std::vector<std::string> log;
    link->GetProperties()->OnStartClick = [&](TObject*) { log.push_back("own"); };
    link->DoStart();
    EXPECT_EQ(log, std::vector<std::string>{"own"});
    EXPECT_TRUE(Opened.empty());

    TcxEditRepository repository(nullptr);
    // The repository keeps the item it creates. The cast is needed to reach the typed properties,
    // and holds because the item's class was named in the call.
    auto* item = static_cast<TcxEditRepositoryHyperLinkItem*>(
        repository.CreateItem(ClassOf<TcxEditRepositoryHyperLinkItem>()));
    item->GetTypedProperties()->OnStartClick = [&](TObject*) { log.push_back("item"); };
    link->SetRepositoryItem(item);
    log.clear();
    link->DoStart();
    // Both handlers run, one after the other. The editor's own does not stand in for the item's.
    EXPECT_EQ(log, (std::vector<std::string>{"own", "item"}));

    // With the editor's own handler gone, the item's alone must still be enough to keep the shell
    // out.
    link->GetProperties()->OnStartClick = nullptr;
    log.clear();
    link->DoStart();
    EXPECT_EQ(log, std::vector<std::string>{"item"});
    EXPECT_TRUE(Opened.empty()) << "any handler keeps the shell out";
    // The repository is a local and goes at the end of this test, before the form, so the editor
    // has to let go of its item first.
    link->SetRepositoryItem(nullptr);
}

TEST_F(HyperLinkFormTest, TheStyleShowsTheLinkColourUnderlined)
{
    TcxHyperLinkEdit* link = Build("http://example.org");
    link->GetProperties()->SetLinkColor(clMaroon);
    // Nothing was set on the style itself: it takes its colour from the properties and follows a
    // change made after the editor was shown.
    EXPECT_EQ(link->GetStyle()->GetTextColor(), clMaroon);
    EXPECT_TRUE(link->GetStyle()->GetTextStyle().Contains(fsUnderline));
    TcxHyperLinkStyle loose(nullptr, cxsiNormal);
    // The colour's bytes are blue, green, red, so 0x00FF0000 is pure blue.
    EXPECT_EQ(loose.GetTextColor(), TColor(0x00FF0000)) << "a style without an editor paints blue";
}

} // namespace

namespace {

// Holds hyperlink editors as a form description does.
class THyperLinkRoot : public TForm
{
    DECLARE_CLASS(THyperLinkRoot, TForm)

public:
    using TForm::TForm;
};

} // namespace

// The unnamed namespace is closed around these lines because a template can only be specialised in
// a namespace that encloses it. The body is empty, since the class adds no properties of its own
// to its base.
template <> void ClassDescription<THyperLinkRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(THyperLinkRoot)

namespace {

TEST_F(HyperLinkFormTest, SettingsRoundTripThroughFormDescriptionsWithOnlyWhatDiffers)
{
    // The reader finds classes by the names in the text, so the editor's class has to be
    // registered before the description is read.
    RegisterClasses({ClassOf<TcxHyperLinkEdit>()});
    THyperLinkRoot root(nullptr);
    // Files changes each of the five settings and Plain changes none, so one text shows both what
    // is written and what is left out. The start key 116 is F5 with no modifier.
    ReadComponentText(&root, "object Root: THyperLinkRoot\n"
                             "  object Files: TcxHyperLinkEdit\n"
                             "    Properties.LinkColor = clGreen\n"
                             "    Properties.Prefix = 'ftp://'\n"
                             "    Properties.SingleClick = True\n"
                             "    Properties.StartKey = 116\n"
                             "    Properties.UsePrefix = upOnlyOnExecute\n"
                             "  end\n"
                             "  object Plain: TcxHyperLinkEdit\n"
                             "  end\n"
                             "end\n");
    auto* files = dynamic_cast<TcxHyperLinkEdit*>(root.FindComponent("Files"));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->GetProperties()->GetPrefix(), "ftp://");
    EXPECT_EQ(files->GetProperties()->GetLinkColor(), clGreen);

    const AnsiString text = WriteComponentText(&root);
    for (const char* line : {"Properties.LinkColor = clGreen", "Properties.Prefix = 'ftp://'",
                             "Properties.SingleClick = True", "Properties.StartKey = 116",
                             "Properties.UsePrefix = upOnlyOnExecute"})
        EXPECT_NE(text.find(line), AnsiString::npos) << line << "\n" << text;
    const std::size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, AnsiString::npos);
    // Plain is the last object written, so a search from its name to the end sees its lines alone
    // and not those of Files.
    EXPECT_EQ(text.find("Properties.", plainAt), AnsiString::npos) << "defaults, the default prefix included, stay out";
    EXPECT_EQ(text.find("AutoComplete"), AnsiString::npos) << "it only mirrors UsePrefix";

    THyperLinkRoot again(nullptr);
    ReadComponentText(&again, text);
    auto* reread = dynamic_cast<TcxHyperLinkEdit*>(again.FindComponent("Files"));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetProperties()->GetPrefix(), "ftp://");
    EXPECT_EQ(reread->GetProperties()->GetUsePrefix(), upOnlyOnExecute);
    EXPECT_TRUE(reread->GetProperties()->GetSingleClick());
}

TEST_F(HyperLinkFormTest, ContactSheetStandaloneAndInPlace)
{
    TcxHyperLinkEdit* link = Build("http://www.example.org/справочник"_cp);
    auto* other = new TcxHyperLinkEdit(Form);
    other->SetParent(Form);
    other->SetBounds(10, 40, 200, 21);
    other->GetProperties()->SetLinkColor(clMaroon);
    other->SetEditValue(Variant(AnsiString("mailto:info@example.org")));
    test_driver::PumpUntilIdle();

    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(230, 110);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    TcxCanvas canvas(sheet.GetCanvas());
    // The form is painted at 0, 0, so the editors' own positions can be used as positions on the
    // sheet below.
    Form->PaintTo(sheet.GetCanvas()->GetHandle(), 0, 0);
    // Stand-alone, the inner edit shows the text in the link colour with its underline: a copy of
    // the form shows both.
    for (TcxHyperLinkEdit* edit : {link, other}) {
        const TColor colour = edit->GetProperties()->GetLinkColor();
        // Counts exact matches only, so the blended edges of smoothed letters do not count. The
        // limits are lower bounds and not exact numbers.
        int inLinkColour = 0;
        for (int y = edit->GetTop(); y < edit->GetTop() + edit->GetHeight(); ++y)
            for (int x = edit->GetLeft(); x < edit->GetLeft() + edit->GetWidth(); ++x)
                inLinkColour += sheet.GetCanvas()->GetPixels(x, y) == colour ? 1 : 0;
        EXPECT_GT(inLinkColour, 100) << VarToStr(edit->GetEditValue());
    }

    // In place, as a grid cell paints it: the link colour and the underline come from the view info.
    TcxHyperLinkEditProperties properties(nullptr);
    properties.SetLinkColor(TColor(0x00008000));
    TcxEditStyle style(nullptr, cxsiNormal);
    TcxHyperLinkEditViewInfo viewInfo;
    // Lies below both editors, which end at 31 and 61, so the green pixels counted can only come
    // from the in-place painting.
    const TRect cell{10, 75, 210, 95};
    PaintInplace(&canvas, &properties, &style, cell, Variant(AnsiString("ftp://files.example.org")), viewInfo);
    int green = 0;
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            green += sheet.GetCanvas()->GetPixels(x, y) == TColor(0x00008000) ? 1 : 0;
    EXPECT_GT(green, 60) << "the text and its underline in the link colour";
    SaveScreenshot(sheet, "hyper_link_sheet");
}

} // namespace
