// Loads a bar layout with the ribbon's section from any INI text into a shown ribbon form (two
// tabs whose groups name toolbars, and the quick-access toolbar), then saves it twice: a damaged
// layout may move the toolbars and the quick-access toolbar but never crash the ribbon, and what it
// saves once it saves the same again.
#include "bar_layout_manager.h"
#include "ribbon_fuzz_startup.h"

#include "controls/ribbon/ribbon_quick_access.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/forms/application.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
TdxBar* NewToolbar(TdxBarManager* manager, const char* name)
{
    TdxBar* bar = manager->GetBars()->AddBar();
    static_cast<TComponent*>(bar)->SetName(name);
    bar->SetCaption(name);
    bar->SetVisible(true);
    for (const char* caption : {"One", "Two"}) {
        TdxBarItem* button = manager->CreateItem(ClassOf<TdxBarButton>());
        button->SetName(AnsiString(name) + caption);
        button->SetCaption(caption);
        bar->GetItemLinks()->AddItem(button);
    }
    return bar;
}

// The main window's shape in small: a manager, a ribbon, two tabs of groups, a quick-access bar.
TdxBarManager* BuildRibbonForm(TForm* form)
{
    form->SetName("fmMain");
    form->SetBounds(50, 50, 600, 400);
    auto* manager = new TdxBarManager(form);
    manager->SetName("BarManager");
    auto* ribbon = new TdxRibbon(form);
    ribbon->SetName("Ribbon");
    ribbon->SetParent(form);
    ribbon->SetBarManager(manager);
    for (const char* tabName : {"tabHome", "tabMap"}) {
        TdxRibbonTab* tab = ribbon->GetTabs()->Add();
        tab->SetName(tabName);
        tab->SetCaption(tabName);
        for (const char* suffix : {"Edit", "View"})
            tab->GetGroups()->Add()->SetToolBar(NewToolbar(manager, (AnsiString(tabName) + suffix).c_str()));
    }
    ribbon->GetQuickAccessToolbar()->SetToolbar(NewToolbar(manager, "barQuick"));
    return manager;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeRibbonFuzzing();
    if (size > 64 * 1024)
        return 0;
    auto form = std::make_unique<TForm>(nullptr);
    TdxBarManager* manager = BuildRibbonForm(form.get());
    form->Show();
    LoadIniLayoutAndSaveTwice(manager, data, size, [] { Application()->ProcessMessages(); });
    return 0;
}
