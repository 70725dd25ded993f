/*
 * Brings up the bar controls for a test and gives them a form to live on. SetUp starts the units
 * and makes the form; a test then calls NewManager and builds its items and bars through NewItem
 * and NewBar, which work on the stored Manager. The form's handlers append to Clicks, so a test
 * can compare the order of clicks, and LinkedItemNames turns a bar's links into names to compare.
 */
#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/std_controls_startup.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <string>
#include <vector>

// A form whose published handlers the bar items of a description bind to by name.
class TBarsTestForm : public TForm
{
    DECLARE_CLASS(TBarsTestForm, TForm)
public:
    explicit TBarsTestForm(TComponent* owner) : TForm(owner) {}
    // The cast is unchecked, so the sender has to be a TComponent.
    void ItemClick(TObject* sender) { Clicks.push_back(static_cast<TComponent*>(sender)->Name()); }
    void ColorSchemeClick(TObject* sender) { Clicks.push_back("scheme:" + static_cast<TComponent*>(sender)->Name()); }
    std::vector<std::string> Clicks;
};

// A headless application with the bar manager's classes registered and one empty form.
class BarsTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        InitializeControlUnit();
        InitializeStandardControls();
        InitializeLookAndFeelUnit();
        InitializeBarsUnit();
        // TearDown leaves the class registered, so a later test in the same process can find it
        // there already.
        if (GetClass("TBarsTestForm") == nullptr)
            RegisterClass(ClassOf<TBarsTestForm>());
        Form = new TBarsTestForm(nullptr);
        Form->SetBounds(100, 50, 400, 300);
    }
    void TearDown() override
    {
        // The form goes first, while the units its controls rely on are still up; the units then
        // close in the reverse of their SetUp order.
        delete Form;
        FinalizeBarsUnit();
        FinalizeLookAndFeelUnit();
        FinalizeStandardControls();
        FinalizeControlUnit();
        FormsAppTest::TearDown();
    }
    TdxBarManager* NewManager()
    {
        Manager = new TdxBarManager(Form);
        Manager->SetName("BarManager");
        return Manager;
    }
    template <typename T>
    T* NewItem(const char* name, const char* caption = "")
    {
        // Manager is null until NewManager has run, so that call comes first. The cast relies on
        // CreateItem making an object of the class it is given.
        auto* item = static_cast<T*>(Manager->CreateItem(ClassOf<T>()));
        item->SetName(name);
        item->SetCaption(caption);
        return item;
    }
    TdxBar* NewBar(const char* caption)
    {
        TdxBar* bar = Manager->GetBars()->AddBar();
        bar->SetCaption(caption);
        return bar;
    }

    TBarsTestForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
};

// The names of the items a bar's links show, in order; an unnamed item (one a merge made) by its
// class name.
inline std::vector<std::string> LinkedItemNames(TdxBar* bar)
{
    std::vector<std::string> names;
    for (Integer i = 0; i < bar->GetItemLinks()->Count(); ++i) {
        TdxBarItem* item = bar->GetItemLinks()->GetLink(i)->GetItem();
        names.push_back(item->Name().empty() ? item->ClassName() : item->Name());
    }
    return names;
}
