#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_fonts.h"
#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "controls/ribbon/ribbon_view_info.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/std_controls_startup.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A form whose handlers a ribbon's events are bound to; it records what it was told.
class TRibbonTestForm : public TForm
{
    DECLARE_CLASS(TRibbonTestForm, TForm)
public:
    explicit TRibbonTestForm(TComponent* owner) : TForm(owner) {}
    void RibbonTabChanged(TObject* sender)
    {
        auto* ribbon = static_cast<TdxCustomRibbon*>(sender);
        Changes.push_back(ribbon->GetActiveTab() != nullptr ? ribbon->GetActiveTab()->Name() : AnsiString("-"));
    }
    std::vector<AnsiString> Changes;
};

// The main window's ribbon as its form description gives it: seven tabs over seventeen
// toolbars, the quick-access toolbar, Tahoma fonts and the blue scheme.
inline std::string MainWindowRibbonText()
{
    std::ifstream file(OwnTestDataPath("../controls/ribbon/main_window_ribbon.txt"), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A headless application with the bar manager, the ribbon skins and the ribbon's classes started.
class RibbonTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
        InitializeLookAndFeelUnit();
        InitializeStandardControls();
        InitializeImaging();
        InitializeBarsUnit();
        RegisterRibbonSkins();
        InitializeRibbonUnit();
        if (GetClass("TRibbonTestForm") == nullptr)
            RegisterClass(ClassOf<TRibbonTestForm>());
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        FinalizeRibbonUnit();
        EXPECT_FALSE(IsRibbonMouseHookInstalled());
        FinalizeBarSkinManager();
        FinalizeBarsUnit();
        FinalizeImaging();
        FinalizeStandardControls();
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
    }

    // The main window: its ribbon read from the description, OnTabChanged bound, the form shown.
    void LoadMainWindow(bool show = true)
    {
        Form = new TRibbonTestForm(nullptr);
        ReadComponentText(Form, MainWindowRibbonText());
        Ribbon = Find<TdxRibbon>("Ribbon");
        Manager = Find<TdxBarManager>("BarManager");
        ASSERT_NE(Ribbon, nullptr);
        ASSERT_NE(Manager, nullptr);
        Ribbon->OnTabChanged = TdxRibbonEvent(Form, &TRibbonTestForm::RibbonTabChanged);
        if (show)
            ShowForm();
    }
    // An empty form of the given size with a manager and a ribbon on it, shown.
    void NewRibbonForm(int width = 600, int height = 400)
    {
        Form = new TRibbonTestForm(nullptr);
        Form->SetBounds(50, 50, width, height);
        Manager = new TdxBarManager(Form);
        Manager->SetName("BarManager");
        Ribbon = new TdxRibbon(Form);
        Ribbon->SetName("Ribbon");
        Ribbon->SetParent(Form);
        Ribbon->SetBarManager(Manager);
        Ribbon->OnTabChanged = TdxRibbonEvent(Form, &TRibbonTestForm::RibbonTabChanged);
        ShowForm();
    }
    void ShowForm()
    {
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    template <typename T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(Form->FindComponent(name));
    }
    TdxRibbonTab* AddTab(const AnsiString& caption)
    {
        TdxRibbonTab* tab = Ribbon->GetTabs()->Add();
        tab->SetCaption(caption);
        return tab;
    }
    TdxBar* NewBar(const char* name)
    {
        TdxBar* bar = Manager->GetBars()->AddBar();
        static_cast<TComponent*>(bar)->SetName(name);
        bar->SetCaption(name);
        bar->SetVisible(true);
        return bar;
    }
    TdxRibbonTabGroup* AddGroup(TdxRibbonTab* tab, TdxBar* bar)
    {
        TdxRibbonTabGroup* group = tab->GetGroups()->Add();
        group->SetToolBar(bar);
        return group;
    }
    TdxRibbonViewInfo* ViewInfo() const { return Ribbon->GetViewInfo(); }

    TRibbonTestForm* Form = nullptr;
    TdxRibbon* Ribbon = nullptr;
    TdxBarManager* Manager = nullptr;
};
