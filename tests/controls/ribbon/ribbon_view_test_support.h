#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_controller.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_painter.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/std_controls_startup.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>
#include <vector>

// The main window's tab captions, in order.
inline std::vector<AnsiString> MainWindowTabCaptions()
{
    return {"Рубрикатор"_cp, "Карта"_cp,     "Расширенный поиск"_cp, "Найденное"_cp,
            "Избранное"_cp,  "Настройки"_cp, "Справка"_cp};
}

// The main window's tabs three times over: far more than a 420-pixel row holds even at their
// narrowest.
inline std::vector<AnsiString> ScrollingTabCaptions()
{
    std::vector<AnsiString> captions;
    for (int i = 0; i < 3; ++i)
        for (const AnsiString& caption : MainWindowTabCaptions())
            captions.push_back(caption);
    return captions;
}

// A headless application with the bar and ribbon libraries started, the three skins registered
// and a shown form, for a ribbon to sit on.
class RibbonViewTest : public FoundationAppTest
{
protected:
    // The program's main window is 1106 x 750: the screen holds it whole.
    RibbonViewTest()
    {
        ScreenWidth = 1280;
        ScreenHeight = 800;
    }
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
        InitializeLookAndFeelUnit();
        InitializeStandardControls();
        InitializeImaging();
        InitializeBarsUnit();
        InitializeRibbonUnit();
        if (BarSkinManager()->Count() == 0)
            RegisterRibbonSkins();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        FinalizeRibbonUnit();
        FinalizeBarSkinManager();
        FinalizeBarsUnit();
        FinalizeImaging();
        FinalizeStandardControls();
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
    }

    // A shown form (a ribbon form when asked) with a bar manager and a ribbon of the given tabs
    // in the program's fonts: Tahoma 11 pixels.
    TdxRibbon* NewRibbon(const std::vector<AnsiString>& captions, int width = 1106, int height = 750,
                         bool ribbonForm = false)
    {
        Form = ribbonForm ? new TdxRibbonForm(nullptr) : new TForm(nullptr);
        Form->SetBounds(0, 0, width, height);
        Form->SetCaption("CD. Ормилан. 2010"_cp);
        Manager = new TdxBarManager(Form);
        Ribbon = new TdxRibbon(Form);
        Ribbon->SetBarManager(Manager);
        Ribbon->SetParent(Form);
        for (int i = 0; i < 3; ++i) {
            TFont* font = Ribbon->GetFonts()->GetFontByIndex(i);
            font->SetName("Tahoma");
            font->SetHeight(-11);
        }
        for (const AnsiString& caption : captions)
            Ribbon->GetTabs()->Add()->SetCaption(caption);
        Ribbon->SetSupportNonClientDrawing(ribbonForm);
        Form->Show();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Form->GetWidth(), width) << "the form does not fit the screen";
        return Ribbon;
    }
    TdxRibbonTab* Tab(int index) { return Ribbon->GetTabs()->Items(index); }
    TdxRibbonViewInfo* ViewInfo() { return Ribbon->GetViewInfo(); }
    TdxRibbonController* Controller() { return Ribbon->GetController(); }
    // The centre of a client rectangle of the ribbon, on the screen.
    TPoint ScreenCentre(const TRect& r)
    {
        return test_driver::ScreenPointOf(Ribbon->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    TRect TabBounds(int visibleIndex) { return ViewInfo()->GetTabsViewInfo()->Items(visibleIndex)->GetBounds(); }

    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TdxRibbon* Ribbon = nullptr;
};
