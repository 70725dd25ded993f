// The windows a user sees on every visit, photographed for a person to look at: a form with an
// edit and a memo, its menu open with the checked row highlighted, a message box and a common
// dialog. The pictures go to the working folder (the build's tests folder under ctest).
#include "dialogs_test_support.h"

#include "platform/forms/menus.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_memo.h"
#include "platform/user/virtual_keys.h"

#include <filesystem>
#include <string>

namespace
{
void TakeScreenshot(const char* name)
{
    const std::string path = (std::filesystem::current_path() / name).string();
    EXPECT_TRUE(form_test_driver::Screenshot(path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
}
}  // namespace

TEST_F(DialogsTest, EverydayWindowsArePhotographed)
{
    InitializeMenus();
    auto* form = new TForm(nullptr);
    form->SetBounds(20, 20, 420, 300);
    form->SetText("Справочник организаций"_cp);
    auto* menu = new TMainMenu(form);
    auto* view = new TMenuItem(form);
    view->SetCaption("&Вид"_cp);
    menu->GetItems()->Add(view);
    const char* const captions[] = {"&Карта", "&Список", "&Рубрики"};
    for (const char* caption : captions) {
        auto* item = new TMenuItem(form);
        item->SetCaption(Utf8ToCp1251(caption));
        item->SetChecked(view->Count() == 0);
        view->Add(item);
    }
    auto* zoom = new TMenuItem(form);
    zoom->SetCaption("&Масштаб"_cp);
    auto* larger = new TMenuItem(form);
    larger->SetCaption("&Крупнее"_cp);
    zoom->Add(larger);
    view->Add(zoom);
    form->SetMenu(menu);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(12, 12, 250, 23);
    edit->SetText("Невский проспект, 28"_cp);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(12, 48, 380, 150);
    memo->GetLines()->SetText("ООО «Ромашка»\r\nтел. 312-45-67\r\nПн–Пт 9:00–18:00"_cp);
    form->Show();
    test_driver::PumpUntilIdle();

    // F10 selects the bar, Down drops the menu with its first (checked) row highlighted.
    test_driver::QueueIdleAction([] {
        PostNativeKey(VK_DOWN, true);
        PostNativeKey(VK_DOWN, false);
    });
    test_driver::QueueIdleAction([] { TakeScreenshot("everyday_menu.png"); });
    test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
    form_test_driver::PressKey(VK_F10);
    test_driver::ClearIdleActions();

    test_driver::QueueIdleAction([] {
        TakeScreenshot("everyday_message_box.png");
        form_test_driver::FindForm("MessageDialog")->SetModalResult(mrCancel);
    });
    MessageDlg("Удалить организацию «Ромашка» из избранного?"_cp, mtConfirmation, mbYesNoCancel, 0);
    test_driver::ClearIdleActions();

    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(Root());
    MakeFile("Санкт-Петербург.txt"_cp);
    ExecuteWith(dialog, {[&] {
        TakeScreenshot("everyday_open_dialog.png");
        dialog.GetForm()->SetModalResult(mrCancel);
    }});
    delete form;
}
