/*
 * Builds forms from text descriptions and checks that properties, child controls and event
 * handlers come out as written, and that a failed load leaves no form behind. One group of tests
 * registers a description as a resource under the class name and creates the form through the
 * application or CreateForm. The other reads text straight into a form and writes it out again to
 * compare. Registered descriptions are shared between tests, so those that register one clear the
 * resources at their end.
 */
#include "tests/platform/forms/forms_app_test_support.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/class_tables.h"
#include "platform/user/virtual_keys.h"

#include <memory>
#include <string>
#include <utility>
#include <string_view>

// A form whose handlers the description binds by name.
class TLoadedForm : public TForm
{
    DECLARE_CLASS(TLoadedForm, TForm)

public:
    explicit TLoadedForm(TComponent* owner) : TForm(owner) {}
    std::vector<std::string> Calls;
    // Set inside FormCreate, since only there can it show that the child controls were already
    // read when OnCreate ran.
    bool ButtonExistedAtCreate = false;

    void FormCreate(TObject*)
    {
        Calls.push_back("FormCreate");
        ButtonExistedAtCreate = FindComponent("pnButton") != nullptr;
    }
    // The name of the sender goes into the log, which shows that the click came from the control
    // in the description.
    void ButtonClick(TObject* sender) { Calls.push_back("ButtonClick:" + static_cast<TComponent*>(sender)->Name()); }
    void FormKeyDown(TObject*, Word& key, TShiftState)
    {
        // The form sees keys meant for its controls because the description sets KeyPreview. Only
        // F2 is logged, so other keys do not disturb the expected list.
        if (key == VK_F2)
            Calls.push_back("F2");
    }
    void TimerTick(TObject*) { Calls.push_back("Tick"); }
    // Closing frees the form, so a test that closes it must not delete it as well.
    void FormClose(TObject*, TCloseAction& action) { action = caFree; }
};

// A form class whose description was never registered.
class TUndescribedForm : public TForm
{
    DECLARE_CLASS(TUndescribedForm, TForm)

public:
    explicit TUndescribedForm(TComponent* owner) : TForm(owner) {}
};

// Ties the handler names used in the description to the member functions. A name in the text, such
// as "OnClick = ButtonClick", can be bound only if it is listed here with the same spelling. The
// specialization stands before IMPLEMENT_CLASS because C++ requires it to be declared before
// anything instantiates the general template.
template <>
void ClassDescription<TLoadedForm>::Describe(TClassTables& t)
{
    t.Method("FormCreate", &TLoadedForm::FormCreate);
    t.Method("ButtonClick", &TLoadedForm::ButtonClick);
    t.Method("FormKeyDown", &TLoadedForm::FormKeyDown);
    t.Method("TimerTick", &TLoadedForm::TimerTick);
    t.Method("FormClose", &TLoadedForm::FormClose);
}
IMPLEMENT_CLASS(TLoadedForm)
IMPLEMENT_CLASS(TUndescribedForm)

namespace
{
// The caption is written as character codes: #1055 to #1082 spell the five letters that the test
// compares with GetText. The timer's interval of 250 also matters, as the expected number of ticks
// follows from it.
constexpr std::string_view kFormDescription = R"(object fmLoaded: TLoadedForm
  Left = 40
  Top = 30
  Width = 320
  Height = 200
  BorderStyle = bsSingle
  Caption = #1055#1086#1080#1089#1082
  Color = clBtnFace
  KeyPreview = True
  Visible = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object pnButton: TPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 30
    Caption = 'Press'
    TabOrder = 0
    OnClick = ButtonClick
  end
  object tmTick: TTimer
    Interval = 250
    OnTimer = TimerTick
  end
end
)";

// The unknown property sits in the child, so reading fails when the form and its panel are already
// under way. That makes the test cover the removal of a half-built form.
constexpr std::string_view kBrokenDescription = R"(object fmLoaded: TLoadedForm
  Width = 320
  object pnButton: TPanel
    NoSuchProperty = 1
  end
end
)";

// Passes the characters as raw bytes, without a terminating zero. The name is the same for each
// text, so a second description would compete with one left from an earlier test.
void RegisterDescription(std::string_view text)
{
    RegisterResource(RT_RCDATA, "TLoadedForm",
                     std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

using FormLoading = FormsAppTest;

// With the standard controls registered, for descriptions that hold them.
class FormReading : public FormsAppTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the standard controls are
        // registered and removed while it is in place.
        FormsAppTest::SetUp();
        InitializeStandardControls();
    }
    void TearDown() override
    {
        FinalizeStandardControls();
        FormsAppTest::TearDown();
    }
};

TEST_F(FormLoading, DescriptionBuildsTheFormAndBindsHandlersThatFireOnInput)
{
    RegisterDescription(kFormDescription);
    TLoadedForm* form = nullptr;
    // Takes the pointer by reference: its type selects the form class, and the new form is stored
    // in it. As the first form created this way, it also becomes the main form.
    Application()->CreateForm(form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application()->GetMainForm(), form);
    EXPECT_EQ(form_test_driver::FindForm("fmLoaded"), form);
    EXPECT_EQ(form->Calls, std::vector<std::string>{"FormCreate"});
    EXPECT_TRUE(form->ButtonExistedAtCreate);
    EXPECT_EQ(form->GetText(), "Поиск"_cp);
    EXPECT_EQ(form->GetBorderStyle(), bsSingle);
    EXPECT_EQ(form->GetBoundsRect(), Bounds(40, 30, 320, 200));
    // Visible in the description: on screen as creation ends.
    ASSERT_TRUE(form->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(form->GetHandle()));

    TControl* button = form_test_driver::FindControl("fmLoaded.pnButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(form_test_driver::ReadCaption(button), "Press");
    // Drops the FormCreate entry, so the list below holds only what the input and the clock cause.
    form->Calls.clear();
    form_test_driver::Click(button);
    form_test_driver::PressKey(VK_F2);
    // The clock is moved by hand, so no real time passes: 1000 / 250 gives exactly four ticks.
    test_driver::AdvanceClock(1000);
    EXPECT_EQ(form->Calls, (std::vector<std::string>{"ButtonClick:pnButton", "F2", "Tick", "Tick", "Tick", "Tick"}));

    // The main form's close ends the application's loop.
    form->Close();
    // Lets the application process what Close has left in the queue; after that it must count as
    // terminated.
    Application()->HandleMessage();
    EXPECT_TRUE(Application()->Terminated());
    ClearResources();
}

TEST_F(FormLoading, FormsWithoutOrWithABadDescriptionAreNotLeft)
{
    // The class itself is registered, but no resource carries its name, so the lookup fails before
    // anything is read.
    EXPECT_THROW(CreateForm<TUndescribedForm>(nullptr), EResNotFound);
    RegisterDescription(kBrokenDescription);
    TLoadedForm* form = nullptr;
    EXPECT_ANY_THROW(Application()->CreateForm(form));
    // The failed creation must leave the caller's pointer null, the screen's form list empty and
    // no main form set.
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(Screen()->FormCount(), 0);
    EXPECT_EQ(Application()->GetMainForm(), nullptr);
    // A plain TForm needs no description.
    TForm* plain = CreateForm<TForm>(nullptr);
    EXPECT_FALSE(plain->GetVisible());
    delete plain;
    ClearResources();
}

// A form read before its window exists lays out its anchored controls against the client area
// the window will have, so the window's frame moves nothing and the description reads back as it
// was written, whatever the frame.
TEST_F(FormReading, AnchoredControlsStayPutWhenTheWindowOfAReadFormComes)
{
    const std::pair<const char*, TFormBorderStyle> frames[] = {
        {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog},         {"bsSingle", bsSingle},
        {"bsNone", bsNone},         {"bsSizeToolWin", bsSizeToolWin}, {"bsToolWindow", bsToolWindow},
    };
    for (const auto& [name, border] : frames) {
        // The sizeable frame is the default, which the writer leaves out.
        const std::string borderLine = border == bsSizeable ? "" : std::string("  BorderStyle = ") + name + "\n";
        // The property order, indentation and line ends are those of the writer. Any change here
        // that the writer would not make itself breaks the comparison at the end of the loop.
        const std::string text = "object fmAnchored: TForm\n"
                                 "  Left = 0\n"
                                 "  Top = 0\n"
                                 "  Width = 480\n"
                                 "  Height = 300\n" +
                                 borderLine +
                                 "  Font.Height = -11\n"
                                 "  Font.Name = 'MS Sans Serif'\n"
                                 "  PixelsPerInch = 96\n"
                                 "  object btnCancel: TButton\n"
                                 "    Left = 389\n"
                                 "    Top = 238\n"
                                 "    Width = 75\n"
                                 "    Height = 25\n"
                                 "    Anchors = [akRight, akBottom]\n"
                                 "    TabOrder = 0\n"
                                 "  end\n"
                                 "end\n";
        auto form = std::make_unique<TForm>(nullptr);
        ReadComponentText(form.get(), text);
        // The client size below has to be worked out without a window, so the test is only
        // meaningful if reading has not created one.
        ASSERT_FALSE(form->HandleAllocated()) << name;
        const TPoint clientBefore{form->GetClientWidth(), form->GetClientHeight()};
        // Creates the window, whose real frame now decides the client area.
        form->HandleNeeded();
        EXPECT_EQ(clientBefore.X, form->GetClientWidth()) << name;
        EXPECT_EQ(clientBefore.Y, form->GetClientHeight()) << name;
        EXPECT_EQ(form->GetBorderStyle(), border);
        auto* button = dynamic_cast<TControl*>(form->FindComponent("btnCancel"));
        ASSERT_NE(button, nullptr);
        // A control anchored right and bottom moves with the client area's far edges. If the size
        // assumed while reading were 6 pixels too wide, the left edge would shift from 389 to 383
        // here.
        EXPECT_EQ(button->GetBoundsRect(), Bounds(389, 238, 75, 25)) << name;
        EXPECT_EQ(WriteComponentText(form.get()), text) << name;
    }
}

// A stored tab order is a place in the tab list, kept beside a windowed control that the form
// made itself before reading (a bar's helper window, say), which is not written: the description
// reads the same order back each time.
TEST_F(FormReading, StoredTabOrdersKeepTheirPlacesBesideAControlTheFormMadeItself)
{
    // Place 1 is left out on purpose: it belongs to the panel that the form makes for itself and
    // that the text does not mention.
    constexpr std::string_view text = "object fmTabbed: TForm\n"
                                      "  object edFirst: TEdit\n"
                                      "    TabOrder = 0\n"
                                      "  end\n"
                                      "  object edThird: TEdit\n"
                                      "    TabOrder = 2\n"
                                      "  end\n"
                                      "  object edFourth: TEdit\n"
                                      "    TabOrder = 3\n"
                                      "  end\n"
                                      "end\n";
    std::string written(text);
    // The second pass reads what the first one wrote, so an order that slipped by one place on
    // writing would show up there.
    for (int pass = 0; pass < 2; ++pass) {
        auto form = std::make_unique<TForm>(nullptr);
        auto* own = new TPanel(nullptr);  // the form's own, made before reading, not written
        // The panel has a parent but no owner. It therefore takes a place in the tab list without
        // being one of the form's components, which are what gets written.
        own->SetParent(form.get());
        ReadComponentText(form.get(), written);
        const auto tabOrder = [&](const char* name) {
            return static_cast<TWinControl*>(form->FindComponent(name))->GetTabOrder();
        };
        EXPECT_EQ(tabOrder("edFirst"), 0) << pass;
        // The panel was there first, but the stored orders 0, 2 and 3 push it into the gap at 1.
        EXPECT_EQ(own->GetTabOrder(), 1) << pass;
        EXPECT_EQ(tabOrder("edThird"), 2) << pass;
        EXPECT_EQ(tabOrder("edFourth"), 3) << pass;
        written = WriteComponentText(form.get());
        EXPECT_NE(written.find("  object edFourth: TEdit\n"), std::string::npos) << written;
        // Had the orders been renumbered without the unwritten panel, edFourth would have been
        // written with 2 instead of 3.
        EXPECT_NE(written.find("    TabOrder = 3\n"), std::string::npos) << written;
        // Without an owner the panel is the test's to delete, and this is done while the form,
        // destroyed at the end of the pass, still exists.
        delete own;
    }
}

}  // namespace
