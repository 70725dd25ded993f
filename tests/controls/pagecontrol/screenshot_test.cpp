/*
 * Builds five tab controls on one form, brings them into different states and has the test driver
 * write two pictures. The expectations make sure that the states worth looking at were really
 * reached before the first picture is taken. The second picture depends on order, because its
 * action is queued before the click that opens the go dialog. Four of the controls borrow a local
 * image list and let go of it at the end.
 */
#include "platform/forms/image_list.h"
#include "tests/controls/pagecontrol/tab_control_test_support.h"

#include "platform/user/display_backend.h"

#include <gtest/gtest.h>

using ScreenshotTest = TabControlTest;

namespace
{

// The form is given as both owner and parent, so callers only borrow the returned pointer. With
// null images the tabs get no pictures.
TTestTabControl* Place(TForm* form, const TRect& bounds, std::initializer_list<AnsiString> captions,
                       TCustomImageList* images)
{
    auto* control = new TTestTabControl(form);
    control->SetParent(form);
    control->SetBoundsRect(bounds);
    control->SetImages(images);
    for (const AnsiString& caption : captions)
        control->GetTabs()->Add(caption);
    return control;
}

}  // namespace

// Tab controls drawn by the stand-in painter in their main states, for a person to look at:
// a scrolled row with arrows, a hot, a disabled, a highlighted and a coloured tab, tabs at the
// bottom with the go-dialog and close buttons, several rows, tabs on the left and turned tabs;
// then the go dialog open.
TEST_F(ScreenshotTest, TabControlsInTheirMainStates)
{
    TImageList images(nullptr);
    AddTabPictures(images);
    Form->SetCaption("Tab controls");
    Form->SetBounds(20, 20, 660, 470);

    TTestTabControl* row = Place(Form, {10, 10, 330, 110},
                                 {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp, "Найденное"_cp, "Избранное"_cp,
                                  "История поиска"_cp},
                                 &images);
    row->SetHotTrack(true);
    row->GetTabs()->GetTab(2)->SetEnabled(false);
    row->GetTabs()->GetTab(1)->SetHighlighted(true);
    row->SetShowFrame(true);

    TTestTabControl* bottom = Place(Form, {340, 10, 640, 110}, {"Найденное"_cp, "Избранное"_cp, "&Сводка"_cp}, &images);
    bottom->SetTabPosition(tpBottom);
    bottom->SetNavigatorPosition(npLeftBottom);
    bottom->SetOptions(bottom->GetOptions() + TcxPCOptions{pcoGoDialog, pcoCloseButton, pcoSort});
    bottom->GetTabs()->GetTab(2)->SetColor(TColor(0xC0F0FF));
    bottom->SetTabIndex(1);
    bottom->SetShowFrame(true);

    TTestTabControl* rows = Place(Form, {10, 120, 330, 300},
                                  {"Организации"_cp, "Рубрики"_cp, "Улицы"_cp, "Населённые пункты"_cp, "Телефоны"_cp,
                                   "Заметки"_cp, "Файлы"_cp},
                                  nullptr);
    rows->SetMultiLine(true);
    rows->SetShowFrame(true);
    rows->SetTabIndex(1);

    TTestTabControl* left = Place(Form, {340, 120, 640, 300}, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp}, &images);
    left->SetTabPosition(tpLeft);
    left->SetShowFrame(true);
    left->SetTabIndex(1);

    TTestTabControl* turned = Place(Form, {10, 310, 640, 440}, {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp}, &images);
    turned->SetRotate(true);
    turned->SetShowFrame(true);
    turned->GetTabs()->GetTab(2)->SetEnabled(false);

    ShowForm();
    // Tab 3 becomes the main tab so that tab 4 can show the hot colour, which the painter
    // withholds from the main tab.
    row->SetTabIndex(3);
    test_driver::MoveMouse(test_driver::ScreenPointOf(row->GetHandle(), TabCentre(row, 4)));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(row->GetHotTabIndex(), 4);
    EXPECT_FALSE(row->GetShownButtons().Empty());
    EXPECT_GT(rows->GetRowCount(), 1);
    EXPECT_TRUE(test_driver::Screenshot("pagecontrol_standin.png"));

    bool shot = false;
    // Queued ahead of the click because the dialog is expected to hold up that call until it
    // closes. The action takes the picture while the dialog is open, then posts Escape to end it;
    // the check of shot right after the click relies on this.
    test_driver::QueueIdleAction([&] {
        shot = test_driver::Screenshot("pagecontrol_go_dialog.png");
        PostNativeKey(VK_ESCAPE, true);
    });
    ClickAt(bottom, ButtonCentre(bottom, nbGoDialog));
    EXPECT_TRUE(shot);
    // The image list is a local that dies with this test, so the controls using it drop it first.
    // The control named rows was placed with null images and needs no such step.
    for (TTestTabControl* control : {row, bottom, left, turned})
        control->SetImages(nullptr);
}
