/*
 * Drives the modal naming, add-command and group-member dialogs of the bars from inside their own
 * loops, then checks what the caller got back. A dialog call blocks the test body, so a test first
 * queues its clicks and typing with Steps, then makes the call, and the queued lambdas run while
 * the dialog is open. What they see is either checked on the spot or carried out through locals
 * captured by reference and checked after the call returns. Controls are found by a path made of
 * the form's name and the control's name.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_name_dialogs.h"
#include "controls/bars/bar_sub_items.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_list_box.h"

#include <functional>

namespace
{
class NameDialogs : public BarsTest
{
protected:
    // The base fixture must be ready before the manager is made; the tests below use that manager
    // as Manager.
    void SetUp() override
    {
        BarsTest::SetUp();
        NewManager();
    }
    // Queues the steps for the dialog's loop; a last step closes whatever dialog is still open so
    // that a failed step ends the test instead of leaving the loop waiting.
    static void Steps(const char* form, std::vector<std::function<void()>> steps)
    {
        // Two dialogs in one test can share a form name. A closer left over from the first would
        // find the second one open with mrNone and abort it before its own steps ran.
        test_driver::ClearIdleActions();  // the closer of a dialog that ended already
        for (auto& step : steps)
            test_driver::QueueIdleAction(step);
        // Captures only the pointer, so the form name has to outlive the queue, as the string
        // literals passed here do. A dialog that already has a modal result is on its way out and
        // is not reported.
        test_driver::QueueIdleAction([form] {
            if (TCustomForm* open = form_test_driver::FindForm(form); open != nullptr && open->GetModalResult() == mrNone) {
                ADD_FAILURE() << form << " was left open";
                open->SetModalResult(mrAbort);
            }
        });
    }
    // Finding the form is not enough: after an accepted OK it may still exist for a moment, and
    // only mrNone tells that it goes on waiting for the user.
    static bool IsOpen(const char* form)
    {
        TCustomForm* found = form_test_driver::FindForm(form);
        return found != nullptr && found->GetModalResult() == mrNone;
    }
    // Reports a missing control with its path and still returns the null, since a fatal gtest
    // assertion cannot be used in a function that returns a value.
    static TControl* Find(const AnsiString& path)
    {
        TControl* control = form_test_driver::FindControl(path);
        EXPECT_NE(control, nullptr) << path;
        return control;
    }
    // Replaces the whole text as a user would: the click gives the edit the focus, Ctrl+A selects
    // everything, and the typing overwrites the selection. Empty text needs the Delete key,
    // because typing nothing would leave the old text in place.
    static void Retype(const AnsiString& path, const AnsiString& text)
    {
        form_test_driver::Click(Find(path));
        form_test_driver::PressKey('A', test_driver::kCtrl);
        if (text.empty())
            form_test_driver::PressKey(VK_DELETE);
        else
            form_test_driver::TypeText(text);
    }
};

TEST_F(NameDialogs, NameDialogKeepsOKDisabledWhileTheNameIsEmpty)
{
    // The string goes both ways: its value fills the edit when the dialog opens, and OK writes the
    // typed name back into it.
    AnsiString name = "Tools";
    Steps("dxBarNameEd", {[] {
              EXPECT_EQ(form_test_driver::FindForm("dxBarNameEd")->GetCaption(), "Новая категория"_cp);
              EXPECT_EQ(form_test_driver::ReadCaption(Find("dxBarNameEd.LName")), "&Имя категории:"_cp);
              EXPECT_EQ(form_test_driver::ReadText(Find("dxBarNameEd.EName")), "Tools");
              // The same button is asked again after each change of the text, so the enabled state
              // is seen to follow the edit in both directions: on for "Tools", off for "", on
              // again for "F".
              TControl* ok = Find("dxBarNameEd.BOK");
              EXPECT_TRUE(ok->GetEnabled());
              Retype("dxBarNameEd.EName", "");
              EXPECT_FALSE(ok->GetEnabled());
              form_test_driver::TypeText("F");
              EXPECT_TRUE(ok->GetEnabled());
              // One character was enough to enable OK; these complete the name to "File", which
              // the caller must receive.
              form_test_driver::TypeText("ile");
              form_test_driver::Click(ok);
          }});
    ASSERT_TRUE(EditBarOrCategoryName(name, true, 0, nullptr, Manager));
    EXPECT_EQ(name, "File");

    // The second call passes false and 1 where the first passed true and 0, and both the caption
    // and the label change to the toolbar wording.
    Steps("dxBarNameEd", {[] {
              EXPECT_EQ(form_test_driver::FindForm("dxBarNameEd")->GetCaption(), "Переименование панели инструментов"_cp);
              EXPECT_EQ(form_test_driver::ReadCaption(Find("dxBarNameEd.LName")), "&Имя панели инструментов:"_cp);
              EXPECT_TRUE(form_test_driver::Screenshot("bars_name_dialog.png"));
              form_test_driver::Click(Find("dxBarNameEd.BCancel"));
          }});
    // Cancel returns false and leaves the string alone, so it still holds "File" from the first
    // dialog.
    EXPECT_FALSE(EditBarOrCategoryName(name, false, 1, nullptr, Manager));
    EXPECT_EQ(name, "File");
}

TEST_F(NameDialogs, ToolbarNameThatAnotherToolbarHasIsRefused)
{
    TdxBar* edited = NewBar("Standard");
    NewBar("Formatting");
    struct Case
    {
        // Typed goes into the edit; Refused says whether OK must bring up the message and keep the
        // dialog open.
        const char* Typed;
        bool Refused;
    };
    const Case cases[] = {
        {"Formatting", true},   // another toolbar's caption
        {"Standard", false},    // its own caption
        {"formatting", false},  // case counts
        {"Drawing", false},
    };
    for (const Case& c : cases) {
        // Boxes are counted per case, so those of an earlier case must not be left in the list.
        ClearShownMessageBoxes();
        AnsiString name = edited->GetCaption();
        bool stillOpenAfterRefusal = false;
        // The box comes up while the click on OK is still being handled, so its answer has to be
        // waiting beforehand. Accepted names show no box and get no answer queued.
        if (c.Refused)
            QueueMessageBoxAnswer(mrOk);
        const AnsiString typed = c.Typed;
        // Two steps are needed because the outcome of OK shows only afterwards. For "Formatting"
        // the second step finds the dialog still open and cancels it, so the call can return
        // false. For "Drawing" the dialog has its result by then and the flag stays false.
        Steps("dxBarNameEd", {[&] {
                                  Retype("dxBarNameEd.EName", typed);
                                  form_test_driver::Click(Find("dxBarNameEd.BOK"));
                              },
                              [&] {
                                  stillOpenAfterRefusal = IsOpen("dxBarNameEd");
                                  if (stillOpenAfterRefusal)
                                      form_test_driver::Click(Find("dxBarNameEd.BCancel"));
                              }});
        // Passing the edited bar is what lets "Standard" through: a toolbar does carry that name,
        // but it is the one being renamed.
        const bool accepted = EditBarOrCategoryName(name, false, 1, edited, Manager);
        EXPECT_EQ(accepted, !c.Refused) << c.Typed;
        EXPECT_EQ(stillOpenAfterRefusal, c.Refused) << c.Typed;
        if (c.Refused) {
            // Fatal on purpose: the next line indexes the list and must not run when it is empty.
            ASSERT_EQ(ShownMessageBoxes().size(), 1u) << c.Typed;
            EXPECT_EQ(ShownMessageBoxes()[0].Text, "Панель «Formatting» уже есть. Введите другое имя."_cp);
        } else {
            EXPECT_TRUE(ShownMessageBoxes().empty()) << c.Typed;
            EXPECT_EQ(name, typed);
        }
    }
}

// The same text that a toolbar is refused in the test above is accepted here, because the true
// argument asks for a category name.
TEST_F(NameDialogs, CategoryNamesAreNotCheckedAgainstToolbars)
{
    NewBar("Formatting");
    AnsiString name = "Formatting";
    // OK is pressed without typing, so the name offered, already equal to a toolbar's caption, is
    // what gets judged.
    Steps("dxBarNameEd", {[] { form_test_driver::Click(Find("dxBarNameEd.BOK")); }});
    EXPECT_TRUE(EditBarOrCategoryName(name, true, 2, nullptr, Manager));
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(NameDialogs, AddCommandDialogCreatesTheChosenKindInTheChosenCategory)
{
    // The manager starts with one category, so "File" becomes index 1 and "Edit" index 2, which
    // gives the three entries the dialog must list.
    Manager->GetCategoriesStrings()->Add("File");
    Manager->GetCategoriesStrings()->Add("Edit");
    // Occupies the first free default name, so the dialog has to suggest dxBarButton2 instead of
    // dxBarButton1. The caption "Taken" plays no part in that.
    NewItem<TdxBarButton>("dxBarButton1", "Taken");
    Steps("dxBarItemAddEditor", {[] {
              auto* types = static_cast<TComboBox*>(Find("dxBarItemAddEditor.ComboBox1"));
              auto* categories = static_cast<TComboBox*>(Find("dxBarItemAddEditor.ComboBox2"));
              EXPECT_EQ(categories->GetItems()->Count(), 3);
              // The category passed to AddItemDialog, 2, comes up preselected.
              EXPECT_EQ(categories->GetItemIndex(), 2);
              EXPECT_EQ(types->GetItems()->Strings(0), "TdxBarButton");
              EXPECT_EQ(form_test_driver::ReadText(Find("dxBarItemAddEditor.Edit1")), "dxBarButton2");
              EXPECT_EQ(form_test_driver::ReadText(Find("dxBarItemAddEditor.Edit2")), "New Item");
              EXPECT_TRUE(form_test_driver::Screenshot("bars_add_command_dialog.png"));
              const Integer sub = types->GetItems()->IndexOf("TdxBarSubItem");
              // IndexOf gives -1 for a class that is not listed. The assertion leaves only this
              // lambda; the closer queued by Steps then ends the dialog.
              ASSERT_GE(sub, 0);
              types->SetItemIndex(sub);
              // Runs the handler that a choice by hand would run. The suggested name follows the
              // class: no sub item exists yet, so the number starts again at 1.
              types->OnClick(types);
              EXPECT_EQ(form_test_driver::ReadText(Find("dxBarItemAddEditor.Edit1")), "dxBarSubItem1");
              Retype("dxBarItemAddEditor.Edit2", "Recent files");
              form_test_driver::Click(Find("dxBarItemAddEditor.BOk"));
          }});
    TdxBarItem* item = AddItemDialog(Manager, 2);
    ASSERT_NE(item, nullptr);
    // The cast proves the real class of the new item, which the name dxBarSubItem1 alone would
    // not.
    EXPECT_NE(dynamic_cast<TdxBarSubItem*>(item), nullptr);
    EXPECT_EQ(item->Name(), "dxBarSubItem1");
    EXPECT_EQ(item->GetCaption(), "Recent files");
    EXPECT_EQ(item->GetCategory(), 2);

    // A category beyond the list selects the first; cancelling creates nothing.
    const Integer count = Manager->GetItemCount();
    Steps("dxBarItemAddEditor", {[] {
              EXPECT_EQ(static_cast<TComboBox*>(Find("dxBarItemAddEditor.ComboBox2"))->GetItemIndex(), 0);
              form_test_driver::Click(Find("dxBarItemAddEditor.BCancel"));
          }});
    // Only indexes 0 to 2 exist, so 7 falls back on the first category. Cancel gives null, and the
    // unchanged count shows that no item was made and left behind.
    EXPECT_EQ(AddItemDialog(Manager, 7), nullptr);
    EXPECT_EQ(Manager->GetItemCount(), count);
}

TEST_F(NameDialogs, AddCommandDialogTellsWhyANameCannotBeGiven)
{
    // The first argument is the component name, and that is what the dialog must find in use; the
    // equal caption is incidental.
    NewItem<TdxBarButton>("Taken", "Taken");
    const Integer count = Manager->GetItemCount();
    // One answer for each of the two refusals below.
    QueueMessageBoxAnswer(mrOk);
    QueueMessageBoxAnswer(mrOk);
    AnsiString freshName;
    bool stayedOpen = false;
    // Three steps share one dialog: a name in use, then a text that is no valid identifier, then
    // Cancel. Each refusal must leave the dialog open, or the next step would have nothing to work
    // on.
    Steps("dxBarItemAddEditor", {[] {
                                     Retype("dxBarItemAddEditor.Edit1", "Taken");
                                     form_test_driver::Click(Find("dxBarItemAddEditor.BOk"));
                                 },
                                 [&] {
                                     stayedOpen = IsOpen("dxBarItemAddEditor");
                                     // Read before the next typing replaces it. After the refusal
                                     // the edit holds a new suggestion in place of "Taken", and
                                     // with no default name in use that is dxBarButton1.
                                     freshName = form_test_driver::ReadText(Find("dxBarItemAddEditor.Edit1"));
                                     Retype("dxBarItemAddEditor.Edit1", "not a name");
                                     form_test_driver::Click(Find("dxBarItemAddEditor.BOk"));
                                 },
                                 [] { form_test_driver::Click(Find("dxBarItemAddEditor.BCancel")); }});
    EXPECT_EQ(AddItemDialog(Manager, 0), nullptr);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(freshName, "dxBarButton1");
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    // Only the offending name is looked for, so the rest of the message can be reworded without
    // breaking the test.
    EXPECT_NE(ShownMessageBoxes()[0].Text.find("Taken"), AnsiString::npos) << ShownMessageBoxes()[0].Text;
    EXPECT_NE(ShownMessageBoxes()[1].Text.find("not a name"), AnsiString::npos) << ShownMessageBoxes()[1].Text;
    EXPECT_EQ(Manager->GetItemCount(), count);
}

TEST_F(NameDialogs, GroupItemsDialogListsOtherGroupsAndCommandsByCategory)
{
    // No item is put into this category, so it must not appear as a header in the rows checked
    // below.
    Manager->GetCategoriesStrings()->Add("Empty");
    Manager->GetCategoriesStrings()->Add("Edit");
    TdxBarButton* copy = NewItem<TdxBarButton>("bCopy", "Copy");
    TdxBarButton* paste = NewItem<TdxBarButton>("bPaste", "Paste");
    copy->SetCategory(2);
    paste->SetCategory(2);
    // Left in category 0, which is the one listed as "~Default".
    NewItem<TdxBarButton>("bOpen", "Open");
    TdxBarGroup* target = Manager->CreateGroup();
    target->SetName("Target");
    // Paste is already a member of the target and is listed all the same; membership does not
    // filter the rows.
    target->AddMember(paste);

    // A single group: no groups header.
    std::vector<TComponent*> chosen;
    std::vector<AnsiString> rows;
    // Clears first so it can serve both dialogs. Steps stores copies of the lambda, but each copy
    // writes to the same rows vector.
    auto readRows = [&rows] {
        rows.clear();
        auto* list = static_cast<TListBox*>(Find("frmAddGroupItems.lbGroupItems"));
        for (Integer i = 0; i < list->GetItems()->Count(); ++i)
            rows.push_back(list->GetItems()->Strings(i));
    };
    Steps("frmAddGroupItems", {readRows, [] { form_test_driver::Click(Find("frmAddGroupItems.btnCancel")); }});
    EXPECT_FALSE(ChooseGroupItems(target, chosen));
    // Headers carry a leading "~". "Empty" is missing because it has no items, and no groups
    // header appears because the only group is the target itself.
    EXPECT_EQ(rows, (std::vector<AnsiString>{"~Default", "Open", "~Edit", "Copy", "Paste"}));

    TdxBarGroup* other = Manager->CreateGroup();
    other->SetName("Other");
    // The rows are now 0 groups header, 1 Other, 2 ~Default, 3 Open, 4 ~Edit, 5 Copy, 6 Paste.
    // Selecting 0, 1 and 5 therefore picks a header, a group and a command.
    Steps("frmAddGroupItems", {readRows, [] {
                                   auto* list = static_cast<TListBox*>(Find("frmAddGroupItems.lbGroupItems"));
                                   list->SetSelected(0, true);  // a header carries nothing
                                   list->SetSelected(1, true);
                                   list->SetSelected(5, true);
                                   EXPECT_TRUE(form_test_driver::Screenshot("bars_group_items_dialog.png"));
                                   form_test_driver::Click(Find("frmAddGroupItems.btnOk"));
                               }});
    ASSERT_TRUE(ChooseGroupItems(target, chosen));
    EXPECT_EQ(rows, (std::vector<AnsiString>{"~< Группы >"_cp, "Other", "~Default", "Open", "~Edit", "Copy", "Paste"}));
    // Three rows were selected but two components come back, in list order: the header at 0 adds
    // nothing.
    EXPECT_EQ(chosen, (std::vector<TComponent*>{other, copy}));
}

} // namespace

// The manager's rename asks in the toolbar-name dialog: OK renames, Cancel keeps the caption.
TEST_F(NameDialogs, RenamingABarWithTheDialogTakesOnlyAnAcceptedName)
{
    TdxBar* bar = NewBar("Tools");
    // Cancel goes first because it must leave "Tools" in place for the second round, whose step
    // expects that text in the edit. After OK the caption is "Drawing".
    for (const bool ok : {false, true}) {
        Steps("dxBarNameEd", {[ok] {
                  EXPECT_EQ(form_test_driver::ReadText(Find("dxBarNameEd.EName")), "Tools");
                  Retype("dxBarNameEd.EName", "Drawing");
                  form_test_driver::Click(Find(ok ? "dxBarNameEd.BOK" : "dxBarNameEd.BCancel"));
              }});
        EXPECT_EQ(Manager->RenameBarWithDialog(bar), ok);
        EXPECT_EQ(bar->GetCaption(), ok ? "Drawing" : "Tools");
    }
}
