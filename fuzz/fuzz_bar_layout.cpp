// Loads a bar layout from arbitrary INI text into a manager with bars, links and a sub-item, then
// saves it twice: a damaged layout may change the bars but never crash the manager or make it
// build without bound, and what it saves once it saves the same again.
#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

TdxBarManager* BuildManager(TForm* form)
{
    auto* manager = new TdxBarManager(form);
    manager->SetName("BarManager");
    auto item = [manager](TClass cls, const char* name) {
        TdxBarItem* made = manager->CreateItem(cls);
        made->SetName(name);
        made->SetCaption(name);
        return made;
    };
    TdxBarItem* open = item(ClassOf<TdxBarButton>(), "bbOpen");
    TdxBarItem* save = item(ClassOf<TdxBarButton>(), "bbSave");
    item(ClassOf<TdxBarButton>(), "bbPrint");
    auto* file = static_cast<TdxBarSubItem*>(item(ClassOf<TdxBarSubItem>(), "subFile"));
    file->GetItemLinks()->AddItem(open);
    file->GetItemLinks()->AddItem(save);
    TdxBar* menu = manager->GetBars()->AddBar();
    menu->SetCaption("Main menu");
    menu->GetItemLinks()->AddItem(file);
    menu->SetVisible(true);
    menu->DockToStyle(dsTop, 0, 0);
    TdxBar* tools = manager->GetBars()->AddBar();
    tools->SetCaption("Tools");
    tools->GetItemLinks()->AddItem(open);
    tools->GetItemLinks()->AddItem(save);
    return manager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeLookAndFeelUnit(), InitializeBarsUnit(), true);
    (void)initialized;
    if (size > 64 * 1024)
        return 0;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("MainForm");
    TdxBarManager* manager = BuildManager(form.get());
    try {
        TMemIniFile ini("");
        ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
        manager->LoadFromIniFile(&ini, manager->GetLayoutBase(), kBarLayoutIniKind);
        Verify(manager->GetBars()->GetCount() <= 1024);
        TMemIniFile once(""), twice("");
        manager->SaveToIniFile(&once, manager->GetLayoutBase(), kBarLayoutIniKind);
        manager->SaveToIniFile(&twice, manager->GetLayoutBase(), kBarLayoutIniKind);
        Verify(once.GetText() == twice.GetText());
    } catch (const Exception&) {
    }
    return 0;
}
