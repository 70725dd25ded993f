// Each component class of the control suite publishes the properties it is given: the table in
// tests/data/controls/published_properties.txt lists them class by class, and a class or property
// missing from the object model fails here by name.
#include "controls/bars/bar_manager.h"
#include "controls/editors/specialised/calendar.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/editors/specialised/push_button.h"
#include "controls/editors/specialised/radio_button.h"
#include "controls/pagecontrol/tabs.h"
#include "controls/ribbon/status_bar.h"
#include "controls/foundation/registered_classes.h"
#include "controls/splitter/hot_zone_styles.h"
#include "platform/classes/collection.h"
#include "platform/classes/type_info.h"
#include "platform/forms/control.h"
#include "platform/forms/forms.h"
#include "platform/rtl/exceptions.h"
#include "tests/controls/ribbon/suite_classes_fixture.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// How deep the search follows owned sub-objects and collection items for the classes they hold.
constexpr int kMaxPublishedSearchDepth = 3;

struct PublishedList
{
    std::string ClassName;
    std::vector<std::string> Properties;
};

// "Class: Property Property ..." lines; "#" starts a comment line.
std::vector<PublishedList> ReadPublishedLists(const std::string& path)
{
    std::ifstream file(path);
    std::vector<PublishedList> lists;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        if (line.empty() || line[0] == '#' || colon == std::string::npos)
            continue;
        PublishedList list{line.substr(0, colon), {}};
        std::istringstream names(line.substr(colon + 1));
        for (std::string name; names >> name;)
            list.Properties.push_back(name);
        lists.push_back(list);
    }
    return lists;
}

// Every class reachable from the suite's classes, by name: each class and its ancestors, the
// classes its published object properties declare, and, from an instance, the classes of its
// owned sub-objects and of its collections' items.
class PublishedClassFinder
{
public:
    void AddWithAncestors(TClass cls)
    {
        for (; cls != nullptr && FClasses.emplace(cls->Name, cls).second; cls = cls->Parent) {
            for (const TPropInfo* info : GetPropList(cls, {tkClass}))
                AddWithAncestors(info->PropClass);
        }
    }

    void AddInstance(TObject* instance, int depth)
    {
        AddWithAncestors(instance->ClassType());
        if (depth > kMaxPublishedSearchDepth)
            return;
        if (auto* collection = dynamic_cast<TCollection*>(instance)) {
            AddWithAncestors(collection->ItemClass());
            if (collection->Count() == 0)
                collection->Add();
            AddInstance(collection->Items(0), depth + 1);
            return;
        }
        for (const TPropInfo* info : GetPropList(instance->ClassType(), {tkClass})) {
            TObject* object = GetObjectProp(instance, *info);
            if (object != nullptr && dynamic_cast<TComponent*>(object) == nullptr)
                AddInstance(object, depth + 1);
        }
    }

    void AddRegistry(TcxRegisteredClasses& registry)
    {
        for (Integer i = 0; i < registry.GetCount(); ++i)
            AddWithAncestors(registry.GetItem(i));
    }

    TClass Find(const std::string& name) const
    {
        const auto it = FClasses.find(name);
        return it == FClasses.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, TClass> FClasses;
};

class PublishedProperties : public SuiteClassesTest
{
protected:
    void SetUp() override
    {
        SuiteClassesTest::SetUp();
        InitializeHotZoneStyles();
    }
    void TearDown() override
    {
        FinalizeHotZoneStyles();
        SuiteClassesTest::TearDown();
    }

    // Each suite class made on a form of its own (with a bar manager, which bar items need) and
    // searched; a class that refuses a plain form as its owner adds only its declared classes.
    void AddSuiteInstances(PublishedClassFinder& finder)
    {
        for (TClass cls : SuiteComponentClasses()) {
            finder.AddWithAncestors(cls);
            if (InheritsFrom(cls, TCustomForm::ClassInfo()))
                continue;
            auto* form = new TForm(nullptr);
            try {
                if (!InheritsFrom(cls, TdxBarManager::ClassInfo()))
                    new TdxBarManager(form);
                TComponent* subject = CreateComponent(cls, form);
                if (auto* control = dynamic_cast<TControl*>(subject))
                    control->SetParent(form);
                finder.AddInstance(subject, 0);
            } catch (const Exception&) {
                // Lives only inside its container, whose own search reaches it.
            }
            delete form;
        }
    }

    // Each registered panel style searched as a panel of a status bar holds it, so that the
    // collections a style owns (the state indicators) are reached too.
    static void AddPanelStyleInstances(PublishedClassFinder& finder)
    {
        auto* form = new TForm(nullptr);
        auto* bar = new TdxStatusBar(form);
        bar->SetParent(form);
        TcxRegisteredClasses& styles = GetRegisteredStatusBarPanelStyles();
        for (Integer i = 0; i < styles.GetCount(); ++i) {
            auto* panel = static_cast<TdxStatusBarPanel*>(bar->GetPanels()->Add());
            try {
                panel->SetPanelStyleClass(styles.GetItem(i));
            } catch (const Exception&) {
                continue; // a style that needs another kind of bar; its classes are added by name
            }
            if (panel->GetPanelStyle() != nullptr)
                finder.AddInstance(panel->GetPanelStyle(), 1);
        }
        delete form;
    }
};

TEST_F(PublishedProperties, EveryClassOfTheSuitePublishesThePropertiesItIsGiven)
{
    const std::vector<PublishedList> lists =
        ReadPublishedLists(OwnTestDataPath("controls/published_properties.txt"));
    ASSERT_GT(lists.size(), 90u);
    PublishedClassFinder finder;
    AddSuiteInstances(finder);
    finder.AddRegistry(GetRegisteredStatusBarPanelStyles());
    AddPanelStyleInstances(finder);
    finder.AddRegistry(*HotZoneStyleRegistry());
    // Classes no start-up registers: a program that puts them on its forms registers them.
    for (TClass cls : {ClassOf<TcxClock>(), ClassOf<TcxListBox>(), ClassOf<TcxButton>(), ClassOf<TcxRadioButton>(),
                       ClassOf<TcxTab>()})
        finder.AddWithAncestors(cls);

    std::string faults;
    for (const PublishedList& list : lists) {
        const TClass cls = finder.Find(list.ClassName);
        if (cls == nullptr) {
            faults += list.ClassName + ": the class is not reachable\n";
            continue;
        }
        std::string missing;
        for (const std::string& name : list.Properties)
            if (GetPropInfo(cls, name) == nullptr)
                missing += " " + name;
        if (!missing.empty())
            faults += list.ClassName + ": missing" + missing + "\n";
    }
    EXPECT_EQ(faults, "");
}
} // namespace
