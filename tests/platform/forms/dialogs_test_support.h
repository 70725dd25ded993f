#pragma once

#include "forms_app_test_support.h"

#include "platform/forms/dialogs.h"
#include "platform/forms/message_box.h"
#include "platform/forms/printer.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/files.h"
#include "platform/user/list_box_control.h"
#include "tests/support/current_folder_guard.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The application fixture with a scratch folder (its name in CP1251 as the dialogs give names),
// the current folder put back afterwards, no dialog answer left over and the application's
// printer freed.
class DialogsTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        FSavedDir = GetCurrentDir();
        char pattern[] = "/tmp/dialogs_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(pattern, resolved), nullptr);
        FRoot = resolved;
        ClearDialogAnswers();
        ClearExecutedDialogs();
    }

    void TearDown() override
    {
        EXPECT_EQ(PendingDialogAnswers(), 0u) << "a queued dialog answer was not taken";
        ClearDialogAnswers();
        FreePrinter();
        SetCurrentDir(FSavedDir);
        std::filesystem::remove_all(FRoot);
        FormsAppTest::TearDown();
    }

    // The scratch folder's path of a CP1251 name, as the dialogs answer it.
    AnsiString Root() const { return SystemPath(FRoot); }
    AnsiString Path(const AnsiString& name) const { return Root() + "/" + name; }
    void MakeFile(const AnsiString& name) const { std::ofstream(NativePath(Path(name))) << "x"; }
    void MakeFolder(const AnsiString& name) const { std::filesystem::create_directory(NativePath(Path(name))); }

    // Runs the dialog with steps queued for its loop, one per idle moment; a last step closes a
    // dialog still open, so a failed step ends the test instead of leaving the loop waiting.
    static bool ExecuteWith(TCommonDialog& dialog, const std::vector<std::function<void()>>& steps)
    {
        for (const auto& step : steps)
            test_driver::QueueIdleAction(step);
        test_driver::QueueIdleAction([&dialog] {
            if (TCustomForm* form = dialog.GetForm()) {
                ADD_FAILURE() << "the dialog was left open";
                form->SetModalResult(mrAbort);
            }
        });
        const bool result = dialog.Execute();
        test_driver::ClearIdleActions();
        return result;
    }

    static TControl* Find(const char* path)
    {
        TControl* control = form_test_driver::FindControl(path);
        EXPECT_NE(control, nullptr) << path;
        return control;
    }

    // Clicks a list item of a list box control.
    static void ClickItem(TWinControl* list, int index, bool twice = false)
    {
        TRect rect{};
        ASSERT_NE(SendMessage(list->GetHandle(), LB_GETITEMRECT, WPARAM(index), LPARAM(&rect)), LB_ERR);
        const TPoint point{rect.Left + 4, (rect.Top + rect.Bottom) / 2};
        if (twice)
            test_driver::DoubleClick(form_test_driver::ScreenPointOf(list, point));
        else
            test_driver::Click(form_test_driver::ScreenPointOf(list, point));
    }

    // Replaces an edit's text as a user does: click, select everything, type.
    static void Retype(TControl* edit, const AnsiString& text)
    {
        form_test_driver::Click(edit);
        form_test_driver::PressKey('A', test_driver::kCtrl);
        form_test_driver::TypeText(text);
    }

    std::string FRoot;  // UTF-8

private:
    AnsiString FSavedDir;
};
