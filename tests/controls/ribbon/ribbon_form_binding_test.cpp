#include "controls/bars/bar_application_menu.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_painter_skinned.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/interface_of.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "platform/gdi/pixel_view.h"
#include "tests/controls/ribbon/recording_ribbon_skin.h"
#include "tests/controls/ribbon/ribbon_view_test_support.h"

#include <gtest/gtest.h>

namespace {

using RibbonFormBindingTest = RibbonViewTest;

TdxCustomRibbonForm* RibbonFormOf(TForm* form)
{
    return ClassCast<TdxCustomRibbonForm>(form);
}

TEST_F(RibbonFormBindingTest, NonClientDrawingBindsTheCaptionHelperToTheFormAndLetsGoOfIt)
{
    NewRibbon(MainWindowTabCaptions(), 1106, 750, true);
    TdxCustomRibbonForm* form = RibbonFormOf(Form);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(Ribbon->GetFormCaptionHelper(), nullptr);
    EXPECT_EQ(static_cast<IdxRibbonNonClientHelper*>(form->GetCaptionHelper()), Ribbon->GetFormCaptionHelper());
    EXPECT_TRUE(form->UseRibbonCaption());

    Ribbon->SetSupportNonClientDrawing(false);
    EXPECT_EQ(form->GetCaptionHelper(), nullptr);
    EXPECT_EQ(Ribbon->GetFormCaptionHelper(), nullptr);
    EXPECT_FALSE(form->UseRibbonCaption());

    Ribbon->SetSupportNonClientDrawing(true);
    EXPECT_NE(form->GetCaptionHelper(), nullptr);
    // The form goes with its ribbon still bound: the helper is unbound before it is freed (the
    // sanitizers see a use after free otherwise).
    delete Form;
    Form = nullptr;
}

TEST_F(RibbonFormBindingTest, OnAPlainFormTheRibbonDrawsNoCaption)
{
    NewRibbon(MainWindowTabCaptions(), 1106, 750, false);
    Ribbon->SetSupportNonClientDrawing(true);
    EXPECT_EQ(Ribbon->GetRibbonForm(), nullptr);
    EXPECT_NE(Ribbon->GetFormCaptionHelper(), nullptr) << "the helper exists while the option is on";
}

TEST_F(RibbonFormBindingTest, TheApplicationMenuIsDrawnThroughTheRibbonsSkin)
{
    NewRibbon(MainWindowTabCaptions(), 1106, 750, true);
    // The ribbon implements several interfaces; the skinned painter still finds its skin.
    ASSERT_TRUE(InterfaceOf<IdxSkin>(Ribbon));
    ASSERT_NE(dynamic_cast<TdxBarSkinnedPainter*>(Ribbon->GetGroupsPainter()), nullptr);

    auto* menu = new TdxBarApplicationMenu(Form);
    menu->SetBarManager(Manager);
    auto* item = static_cast<TdxBarButton*>(Manager->CreateItem(ClassOf<TdxBarButton>()));
    item->SetCaption("Выход"_cp);
    menu->GetItemLinks()->AddItem(item);
    Ribbon->GetApplicationButton()->SetMenu(menu);
    RecordingRibbonSkin recorder;
    Ribbon->SetSkin(&recorder);
    test_driver::PumpUntilIdle();
    recorder.Calls.clear();

    TdxBarPainter* painterWhileOpen = nullptr;
    std::size_t skinCallsWhileOpen = 0;
    test_driver::QueueIdleAction([&] {
        painterWhileOpen = menu->Painter;
        skinCallsWhileOpen = recorder.Calls.size();
        if (TdxBarSubMenuControl* window = menu->GetBarControl())
            window->HideWithParentMenus();
    });
    Ribbon->ShowApplicationMenu();
    EXPECT_EQ(painterWhileOpen, Ribbon->GetGroupsPainter());
    EXPECT_GT(skinCallsWhileOpen, 0u) << "the open menu painted with the ribbon's skin";
}

// The program keeps its search description in the document name and reads it back later: a
// main window that is no MDI parent has no child's caption to show there, so nothing clears it.
TEST_F(RibbonFormBindingTest, AMainWindowKeepsItsDocumentNameThroughResizeActivationAndCaption)
{
    NewRibbon(MainWindowTabCaptions(), 900, 260, true);
    Ribbon->SetDocumentName("Аптеки"_cp);
    Form->SetBounds(40, 40, 700, 300);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetDocumentName(), "Аптеки"_cp) << "after a resize";
    SendMessage(Form->GetHandle(), WM_NCACTIVATE, 0, 0);
    SendMessage(Form->GetHandle(), WM_NCACTIVATE, 1, 0);
    EXPECT_EQ(Ribbon->GetDocumentName(), "Аптеки"_cp) << "after activation";
    Form->SetCaption("Справочник"_cp);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Ribbon->GetDocumentName(), "Аптеки"_cp) << "after a caption change";
}

// Window lists and task bars show what the ribbon draws as the caption, not the form's first text.
TEST_F(RibbonFormBindingTest, TheDesktopTitleFollowsTheRibbonsCaption)
{
    NewRibbon(MainWindowTabCaptions(), 900, 260, true);
    const HWND wnd = Form->GetHandle();
    struct Step { const char* Caption; const char* Document; const char* Title; };
    const Step steps[] = {
        {"CD Ормилан. 2010 - Норвель", "", "CD Ормилан. 2010 - Норвель"},
        {nullptr, "Аптеки", "Аптеки - CD Ормилан. 2010 - Норвель"},
        {"CD Ормилан. 2010 - Архангельск", nullptr, "Аптеки - CD Ормилан. 2010 - Архангельск"},
        {nullptr, "", "CD Ормилан. 2010 - Архангельск"},
    };
    for (const Step& step : steps) {
        if (step.Caption != nullptr)
            Form->SetCaption(Utf8ToCp1251(step.Caption));
        if (step.Document != nullptr)
            Ribbon->SetDocumentName(Utf8ToCp1251(step.Document));
        EXPECT_EQ(Cp1251ToUtf8(HeadlessNativeTitle(wnd)), step.Title);
        EXPECT_EQ(Cp1251ToUtf8(Form->GetCaption()), Cp1251ToUtf8(RibbonFormOf(Form)->GetCaptionText()));
    }
}

// The main window as the user sees it: the ribbon draws the form's caption, with the caption
// buttons the helper lays out, over the tabs. Written as ribbon_main_form.png; open it and look.
TEST_F(RibbonFormBindingTest, TheRibbonFormShowsTheRibbonsCaptionAndButtons)
{
    NewRibbon(MainWindowTabCaptions(), 900, 260, true);
    Ribbon->SetDocumentName("Аптеки"_cp);
    Form->SetBounds(40, 40, 900, 260);
    test_driver::PumpUntilIdle();
    auto* helper = dynamic_cast<TdxRibbonFormCaptionHelper*>(Ribbon->GetFormCaptionHelper());
    ASSERT_NE(helper, nullptr);

    TRect window;
    GetWindowRect(Form->GetHandle(), &window);
    TBitmap shot;
    shot.SetPixelFormat(pf32bit);
    shot.SetSize(window.Width(), window.Height());
    for (int row = 0; row < window.Height(); ++row) {
        auto* line = static_cast<std::uint32_t*>(shot.ScanLine(row));
        for (int col = 0; col < window.Width(); ++col)
            line[col] = PixelFromColorRef(test_driver::ReadPixel({window.Left + col, window.Top + row}));
    }
    ASSERT_TRUE(SaveSurfaceAsPng(shot.GetHandle(), BuildFolderPath("ribbon_main_form.png")));

    // The caption comes first through the helper: the close button's glyph differs from the
    // caption beside the buttons.
    const TRect close = helper->GetButtonRect(0);
    ASSERT_GT(close.Width(), 0);
    const TPoint centre = test_driver::ScreenPointOf(Ribbon->GetHandle(), {(close.Left + close.Right) / 2,
                                                                           (close.Top + close.Bottom) / 2});
    const TPoint beside = test_driver::ScreenPointOf(Ribbon->GetHandle(), {close.Left - 60, (close.Top + close.Bottom) / 2});
    EXPECT_NE(test_driver::ReadPixel(centre), test_driver::ReadPixel(beside));
}

} // namespace
