/*
 * Tests the button edit: which buttons it starts with, how its view style limits typing, which
 * button the keyboard clicks, and its entry in the editor kind registry. The fixture starts the
 * button edit unit after the base form fixture and closes it before, and Build puts an editor on
 * the shared form. Tests that need input call ShowForm before they click or press keys. One test
 * reads its editors from form text instead, under a small root component, and the last one saves a
 * picture.
 */
#include "controls/editors/button_edit.h"

#include "controls/editors/edit_buttons.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <vector>

namespace
{

class ButtonEditTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializeButtonEditUnit();
    }
    void TearDown() override
    {
        FinalizeButtonEditUnit();
        EditFormTest::TearDown();
    }
    // The form is both owner and parent, so the tests leave the editor to it. The top is a
    // parameter so that several editors can stand on one form without overlapping.
    TcxButtonEdit* Build(int top = 10)
    {
        auto* editor = new TcxButtonEdit(Form);
        editor->SetParent(Form);
        editor->SetBounds(10, top, 200, 21);
        return editor;
    }
};

// Holds a button edit as a form description does.
class TButtonEditRoot : public TComponent
{
    DECLARE_CLASS(TButtonEditRoot, TComponent)

public:
    using TComponent::TComponent;
};

TEST_F(ButtonEditTest, MadeInCodeItHasOneDefaultEllipsisButton)
{
    TcxButtonEdit* editor = Build();
    TcxEditButtons* buttons = editor->GetProperties()->GetButtons();
    ASSERT_EQ(buttons->Count(), 1);
    EXPECT_EQ(buttons->GetItem(0)->GetKind(), bkEllipsis);
    EXPECT_TRUE(buttons->GetItem(0)->GetDefault());
}

TEST_F(ButtonEditTest, ReadFromAFormDescriptionItHasExactlyTheStreamedButtons)
{
    // The reader makes components from the class names in the text, so the class has to be
    // registered before the text is read.
    RegisterClasses({ClassOf<TcxButtonEdit>()});
    TButtonEditRoot root(nullptr);
    ReadComponentText(&root, "object Root: TButtonEditRoot\n"
                             "  object City: TcxButtonEdit\n"
                             "    Properties.Buttons = <\n"
                             "      item\n"
                             "        Kind = bkText\n"
                             "        Caption = 'X'\n"
                             "      end\n"
                             "      item\n"
                             "        Default = True\n"
                             "        Kind = bkDown\n"
                             "      end>\n"
                             "    Properties.ViewStyle = vsHideCursor\n"
                             "  end\n"
                             "  object Bare: TcxButtonEdit\n"
                             "  end\n"
                             "end\n");
    // A missing component and one of another class both give null here, and the assertion then
    // stops the test before the pointer is used.
    auto* editor = dynamic_cast<TcxButtonEdit*>(root.FindComponent("City"));
    ASSERT_NE(editor, nullptr);
    TcxEditButtons* buttons = editor->GetProperties()->GetButtons();
    ASSERT_EQ(buttons->Count(), 2) << "the default ellipsis button is not kept before them";
    EXPECT_EQ(buttons->GetItem(0)->GetKind(), bkText);
    EXPECT_EQ(buttons->GetItem(0)->GetCaption(), "X");
    EXPECT_EQ(buttons->GetItem(1)->GetKind(), bkDown);
    EXPECT_TRUE(buttons->GetItem(1)->GetDefault());
    EXPECT_TRUE(editor->GetProperties()->GetHideCursor());

    // The second object streams no properties at all, which shows that the default button of an
    // editor made in code does not appear here even when nothing replaces it.
    auto* bare = dynamic_cast<TcxButtonEdit*>(root.FindComponent("Bare"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetProperties()->GetButtons()->Count(), 0) << "a form that streams no buttons has none";
}

TEST_F(ButtonEditTest, EveryViewStyleButNormalHidesTheCursorAndStopsEditing)
{
    TcxButtonEdit* editor = Build();
    ShowForm();
    struct Case
    {
        TcxTextEditViewStyle Style;
        bool HideCursor;
    };
    // One editor goes through all the cases, with vsNormal last, so the final pass also shows that
    // editing comes back after the styles that stop it.
    const Case cases[] = {{vsHideCursor, true}, {vsButtonsOnly, true}, {vsButtonsAutoWidth, true}, {vsNormal, false}};
    for (const Case& c : cases) {
        editor->GetProperties()->SetViewStyle(c.Style);
        // Sets the text afresh, since an earlier pass could have changed it. End then puts the
        // caret after the last letter, so typing that is let through gives the old text followed
        // by "ab".
        editor->SetEditValue(Variant(AnsiString("Тверь"_cp)));
        form_test_driver::Click(editor);
        form_test_driver::PressKey(VK_END);
        form_test_driver::TypeText("ab");
        EXPECT_EQ(editor->GetProperties()->GetHideCursor(), c.HideCursor) << int(c.Style);
        EXPECT_EQ(editor->GetProperties()->GetViewStyle(), c.Style);
        EXPECT_EQ(editor->GetText(), c.HideCursor ? "Тверь"_cp : "Тверьab"_cp) << int(c.Style);
    }
}

TEST_F(ButtonEditTest, CtrlEnterClicksTheDefaultButton)
{
    TcxButtonEdit* editor = Build();
    // The editor already has its ellipsis button at index 0, so this one gets index 1.
    TcxEditButton* clear = editor->GetProperties()->GetButtons()->Add();
    clear->SetKind(bkText);
    clear->SetCaption("X");
    std::vector<Integer> clicked;
    editor->GetProperties()->OnButtonClick = [&clicked](TObject*, Integer index) { clicked.push_back(index); };
    ShowForm();
    form_test_driver::Click(editor);

    // The first Ctrl+Enter reports 0, the ellipsis button. Once the added button is made the
    // default, the same keys report 1, and the plain Enter adds no entry, which leaves {0, 1}.
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    clear->SetDefault(true);
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    form_test_driver::PressKey(VK_RETURN);
    EXPECT_EQ(clicked, (std::vector<Integer>{0, 1})) << "a plain Enter clicks nothing";
}

TEST_F(ButtonEditTest, TheButtonStylesApplyAndThePopupBorderDoesNot)
{
    TcxButtonEdit* editor = Build();
    EXPECT_TRUE(editor->IsStylePropertyAvailable("ButtonStyle", false));
    EXPECT_TRUE(editor->IsStylePropertyAvailable("ButtonTransparency", false));
    EXPECT_FALSE(editor->IsStylePropertyAvailable("PopupBorderStyle", false));
}

TEST_F(ButtonEditTest, KindIsRegistered)
{
    TcxRegisteredClasses& kinds = GetEditorKindRegistry();
    const Integer index = kinds.IndexOfClass(ClassOf<TcxButtonEditProperties>());
    ASSERT_NE(index, -1);
    EXPECT_EQ(kinds.GetDescription(index), "ButtonEdit");
    // Closing the unit by hand shows that it takes its entry out of the registry. It is started
    // again afterwards because TearDown closes it once more.
    FinalizeButtonEditUnit();
    EXPECT_EQ(kinds.IndexOfClass(ClassOf<TcxButtonEditProperties>()), -1);
    InitializeButtonEditUnit();
}

// Button edits in each view style, in the Office 2003 look, for a person to look at.
TEST_F(ButtonEditTest, ButtonEditsInEveryViewStyle)
{
    Form->SetCaption("Button edits");
    Form->SetBounds(20, 20, 300, 210);
    const TcxTextEditViewStyle styles[] = {vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth};
    for (int i = 0; i < 4; ++i) {
        // The tops are 20, 56, 92 and 128; with editors 21 high that leaves 15 pixels between
        // neighbours.
        TcxButtonEdit* editor = Build(20 + 36 * i);
        editor->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        TcxEditButton* clear = editor->GetProperties()->GetButtons()->Add();
        clear->SetKind(bkText);
        clear->SetCaption("X");
        editor->GetProperties()->SetViewStyle(styles[i]);
        editor->SetEditValue(Variant(AnsiString("Великий Новгород"_cp)));
    }
    ShowForm();
    // Lets pending messages, painting among them, run out before the picture is taken. The test
    // checks that the picture was saved, not what it shows.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("button_edits.png"));
}

}  // namespace

// These stand outside the unnamed namespace because a template can't be specialized from within a
// namespace that doesn't enclose it. The class is still visible here, and its description is empty
// because it publishes nothing of its own.
template <> void ClassDescription<TButtonEditRoot>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TButtonEditRoot)
