#pragma once

#include "controls/bars/bars_startup.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/hints/hint_controller.h"
#include "controls/navbar/navbar_unit.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/pagecontrol/properties_store.h"
#include "controls/ribbon/bar_db_items_unit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/std_controls_startup.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <algorithm>
#include <memory>
#include <vector>

// A headless application with every unit of the control suite started, and the component classes
// those start-ups registered beside the platform's own, with the controls of every editor kind:
// the classes the suite-wide checks (form round trip, published properties) go through.
class SuiteClassesTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
        InitializeLookAndFeelUnit();
        InitializeStandardControls();
        InitializeImaging();
        RegisterHostClasses();
        FPlatformClasses = RegisteredClasses();
        InitializeEditorsUnit();
        InitializeSpecialisedEditors();
        InitializeBarsUnit();
        InitializeRibbonUnit();
        InitializeRibbonFormUnit();
        InitializeStatusBarUnit();
        InitializeRibbonStatusBarUnit();
        InitializeExtraBarItemsUnit();
        RegisterPageControlClasses();
        RegisterPropertiesStoreClasses();
        InitializeNavBarUnit();
        InitializeHintStyleUnit();
        RegisterEditControlClasses();
    }
    void TearDown() override
    {
        for (TClass cls : FEditControlClasses)
            UnRegisterClass(cls);
        FinalizeHintStyleUnit();
        FinalizeNavBarUnit();
        UnregisterPropertiesStoreClasses();
        UnregisterPageControlClasses();
        FinalizeExtraBarItemsUnit();
        FinalizeRibbonStatusBarUnit();
        FinalizeStatusBarUnit();
        FinalizeRibbonFormUnit();
        FinalizeRibbonUnit();
        FinalizeBarsUnit();
        FinalizeSpecialisedEditors();
        FinalizeEditorsUnit();
        FinalizeImaging();
        FinalizeStandardControls();
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
    }

    // Classes of the test's own that must not count as the suite's (registered before the suite starts).
    virtual void RegisterHostClasses() {}

    // The component classes the suite's start-up registered, then the controls of the editor kinds.
    std::vector<TClass> SuiteComponentClasses() const
    {
        std::vector<TClass> classes;
        auto add = [&](TClass cls) {
            if (cls != nullptr && cls->Factory != nullptr && InheritsFrom(cls, TComponent::ClassInfo()) &&
                std::find(classes.begin(), classes.end(), cls) == classes.end())
                classes.push_back(cls);
        };
        for (TClass cls : RegisteredClasses())
            if (std::find(FPlatformClasses.begin(), FPlatformClasses.end(), cls) == FPlatformClasses.end())
                add(cls);
        TcxRegisteredClasses& kinds = GetEditorKindRegistry();
        for (Integer i = 0; i < kinds.GetCount(); ++i)
            add(EditControlClassOf(kinds.GetItem(i)));
        return classes;
    }

    // The control class of an editor kind, asked of a properties object made for the purpose: a
    // class's shared instance would keep the window its properties listen with until the end.
    static TClass EditControlClassOf(TClass propertiesClass)
    {
        const std::unique_ptr<TObject> properties(CreateObject(propertiesClass, nullptr));
        auto* edit = dynamic_cast<TcxCustomEditProperties*>(properties.get());
        return edit != nullptr ? edit->GetEditControlClass() : nullptr;
    }

    // The libraries register their editors' controls only in part; a program registers the ones
    // its forms hold, as this does for every kind.
    void RegisterEditControlClasses()
    {
        TcxRegisteredClasses& kinds = GetEditorKindRegistry();
        for (Integer i = 0; i < kinds.GetCount(); ++i) {
            const TClass cls = EditControlClassOf(kinds.GetItem(i));
            if (cls != nullptr && GetClass(cls->Name) == nullptr) {
                RegisterClass(cls);
                FEditControlClasses.push_back(cls);
            }
        }
    }

    std::vector<TClass> FPlatformClasses;
    std::vector<TClass> FEditControlClasses;
};
