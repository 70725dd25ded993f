// Loads any INI text as a navigation bar layout, with styles, into a bar that already has groups,
// items, styles and a hosted control, then saves it twice. A damaged layout may change the bar but
// must leave it consistent: every link names one of the bar's items, every style reference one of
// its style items, every hosted control its own group; a picture is only ever a graphic; the bar
// grows no further than the store could describe; and what it saves once it saves the same again.
#include "controls/foundation/look_and_feel.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_group_control.h"
#include "controls/navbar/navbar_unit.h"
#include "controls/navbar/views/navbar_views_unit.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/graphic.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/verify.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

namespace
{

TdxNavBar* BuildBar(TForm* form)
{
    // On the form, so that what a load leaves is laid out and painted as a user would see it.
    auto* bar = new TdxNavBar(form);
    bar->SetParent(form);
    bar->SetBounds(0, 0, 200, 400);
    bar->SetView(12);
    bar->GetStyles()->Add();
    bar->GetStyles()->Add()->GetStyle()->SetBackColor(clYellow);
    const char* names[] = {"nbiOne", "nbiTwo", "nbiThree"};
    for (const char* name : names) {
        TdxNavBarItem* item = bar->GetItems()->Add();
        item->SetName(name);
        item->SetCaption(name);
    }
    TdxNavBarGroup* first = bar->GetGroups()->Add();
    first->SetName("nbgFirst");
    first->SetCaption("First");
    first->CreateLink(bar->GetItems()->Items(0));
    first->CreateLink(bar->GetItems()->Items(2));
    first->SetStyleHeader(bar->GetStyles()->Items(1));
    TdxNavBarGroup* host = bar->GetGroups()->Add();
    host->SetName("nbgHost");
    host->SetCaption("Host");
    host->SetUseControl(true);
    bar->SetBarStyle(TdxCustomNavBar::bsHint, bar->GetStyles()->Items(0));
    return bar;
}

void VerifyStyleReference(TdxCustomNavBar* bar, TdxNavBarStyleItem* style)
{
    Verify(style == nullptr || (style->GetIndex() >= 0 && style->GetIndex() < bar->GetStyles()->Count() &&
                                bar->GetStyles()->Items(style->GetIndex()) == style));
}

void VerifyConsistent(TdxCustomNavBar* bar, Integer sectionBound)
{
    TdxNavBarItems* items = bar->GetItems();
    // A load reads at most as many sections as the bar had plus the store's; each may add one.
    Verify(items->Count() <= 3 + (3 + sectionBound) && bar->GetGroups()->Count() <= 2 + (2 + sectionBound));
    Verify(bar->GetStyles()->Count() <= 2 + sectionBound);
    for (Integer i = 0; i < bar->GetStyles()->Count(); ++i)
        if (TGraphic* graphic = bar->GetStyles()->Items(i)->GetStyle()->GetImage()->GetGraphic())
            Verify(graphic->InheritsFrom(ClassOf<TGraphic>()) && !graphic->Empty());
    for (Integer i = 0; i < items->Count(); ++i)
        VerifyStyleReference(bar, items->Items(i)->GetStyle());
    std::set<TdxNavBarGroupControl*> controls;
    for (Integer g = 0; g < bar->GetGroups()->Count(); ++g) {
        TdxNavBarGroup* group = bar->GetGroups()->Items(g);
        for (Integer j = 0; j < group->LinkCount(); ++j) {
            TdxNavBarItem* item = group->Links(j)->GetItem();
            Verify(item != nullptr && items->Items(item->GetIndex()) == item);
        }
        for (Integer slot = 0; slot < 8; ++slot)
            VerifyStyleReference(bar, group->GetStyleAt(TdxNavBarGroup::StyleSlot(slot)));
        if (TdxNavBarGroupControl* control = group->GetControl()) {
            Verify(control->GetGroup() == group);
            Verify(controls.insert(control).second);
        }
    }
    for (Integer slot = 0; slot < 8; ++slot)
        VerifyStyleReference(bar, bar->GetBarStyle(TdxCustomNavBar::BarStyleSlot(slot)));
    Verify(bar->GetActiveGroupIndex() < bar->GetGroups()->Count());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized =
        (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()), InitializeGraphics(), InitializeControls(),
         InitializeForms(), InitializeStandardControls(), InitializeLookAndFeelUnit(), InitializeNavBarUnit(),
         InitializeNavBarViewsUnit(), true);
    (void)initialized;
    if (size > 16 * 1024)
        return 0;
    auto form = std::make_unique<TForm>(nullptr);
    TdxNavBar* bar = BuildBar(form.get());
    TMemIniFile ini("");
    ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    TStringList sections;
    ini.ReadSections(sections);
    // Nothing in a store is an error: a load never stops half applied.
    bar->LoadLayout(&ini, true);
    VerifyConsistent(bar, sections.Count());
    form->Show();
    RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    test_driver::PumpUntilIdle();
    TMemIniFile once(""), twice("");
    bar->SaveLayout(&once, true);
    bar->SaveLayout(&twice, true);
    Verify(once.GetText() == twice.GetText());
    return 0;
}
