// Shared by the bar layout fuzz targets: a form's bar manager with bars, links and a sub-item for
// a stored layout to rearrange, and the start-up its library needs.
#pragma once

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
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

inline void InitializeBarLayoutFuzzing()
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeLookAndFeelUnit(), InitializeBarsUnit(), true);
    (void)initialized;
}

inline TdxBarManager* BuildLayoutManager(TForm* form)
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

// Shows the manager's form with the bars the layout left, docked and floating, and paints them, as a
// user would see what was read.
inline void PaintLoadedLayout(TdxBarManager* manager)
{
    auto* form = dynamic_cast<TForm*>(manager->GetOwner());
    Verify(form != nullptr);
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    test_driver::PumpUntilIdle();
}

// Loads the bytes as the manager's layout in INI text, runs afterLoad, then saves twice: what it
// saves once it must save the same again. Refusals with the library's own exception are fine.
inline void LoadIniLayoutAndSaveTwice(TdxBarManager* manager, const std::uint8_t* data, std::size_t size,
                                      const std::function<void()>& afterLoad = {})
{
    try {
        TMemIniFile ini("");
        ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
        manager->LoadFromIniFile(&ini, manager->GetLayoutBase(), kBarLayoutIniKind);
        Verify(manager->GetBars()->GetCount() <= 1024);
        PaintLoadedLayout(manager);
        if (afterLoad)
            afterLoad();
        TMemIniFile once(""), twice("");
        manager->SaveToIniFile(&once, manager->GetLayoutBase(), kBarLayoutIniKind);
        manager->SaveToIniFile(&twice, manager->GetLayoutBase(), kBarLayoutIniKind);
        Verify(once.GetText() == twice.GetText());
    } catch (const Exception&) {
    }
}
