// Every component class the control suite registers, and every editor kind's control, goes through a
// form description with each published property moved away from where it starts: written, read
// into a fresh form and written again, it must give the same text. A property the reader refuses,
// or one the writer loses, fails here without anyone having to list it.
#include "controls/bars/bar_manager.h"
#include "controls/foundation/component_collection.h"
#include "controls/navbar/navbar_group_control.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/collection.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/type_info.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/int_text.h"
#include "tests/controls/ribbon/suite_classes_fixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// The host of every component under test; its one published handler takes every plain event.
class TRoundTripForm : public TForm
{
    DECLARE_CLASS(TRoundTripForm, TForm)
public:
    explicit TRoundTripForm(TComponent* owner) : TForm(owner) {}
    void Handler(TObject*) {}
};

template <> void ClassDescription<TRoundTripForm>::Describe(TClassTables& t)
{
    t.Method("Handler", &TRoundTripForm::Handler);
}
IMPLEMENT_CLASS(TRoundTripForm)

namespace
{
// How deep the walk follows sub-objects and collection items.
constexpr int kMaxRoundTripDepth = 3;

class FormRoundTrip : public SuiteClassesTest
{
protected:
    void RegisterHostClasses() override
    {
        if (GetClass("TRoundTripForm") == nullptr)
            RegisterClass(ClassOf<TRoundTripForm>());
    }
};

// Moves one property away from the value it has; false when the property takes none of the values
// tried (a setter may keep a value in range or refuse it).
class PropertyMover
{
public:
    PropertyMover(TRoundTripForm* form, int& referenceCount) : FForm(form), FReferenceCount(referenceCount) {}

    void MoveAll(TObject* instance, int depth)
    {
        if (depth > kMaxRoundTripDepth)
            return;
        if (auto* collection = dynamic_cast<TCollection*>(instance)) {
            MoveCollection(collection, depth);
            return;
        }
        for (const TPropInfo* info : GetPropList(instance->ClassType())) {
            try {
                Move(instance, *info, depth);
            } catch (const Exception&) {
                // A value the property refuses leaves it where it was; what it took must round-trip.
            }
        }
    }

private:
    void MoveCollection(TCollection* collection, int depth)
    {
        if (collection->Count() == 0)
            collection->Add();
        for (Integer i = 0; i < collection->Count(); ++i)
            MoveAll(collection->Items(i), depth + 1);
    }

    void Move(TObject* instance, const TPropInfo& info, int depth)
    {
        switch (info.Kind) {
        case tkInteger:
        case tkInt64:
        case tkChar:
        case tkWChar: {
            const Int64 start = GetOrdProp(instance, info);
            for (Int64 value : {start + 1, start + 2, Int64(1), Int64(5), Int64(0)})
                if (info.IsWritable() && TrySetOrd(instance, info, start, value))
                    return;
            return;
        }
        case tkEnumeration: {
            const Int64 start = GetOrdProp(instance, info);
            const TEnumInfo& names = info.EnumInfo != nullptr ? *info.EnumInfo : BooleanEnumInfo;
            for (Integer value = names.MinValue; value <= names.MaxValue(); ++value)
                if (value != start && info.IsWritable() && TrySetOrd(instance, info, start, value))
                    return;
            return;
        }
        case tkSet: {
            const Int64 start = GetOrdProp(instance, info);
            const Integer count = info.EnumInfo != nullptr ? Integer(info.EnumInfo->Names.size()) : 0;
            for (Integer member = 0; member < count && member < 64; ++member)
                if (info.IsWritable() && TrySetOrd(instance, info, start, start ^ (Int64(1) << member)))
                    return;
            return;
        }
        case tkFloat:
            if (info.IsWritable())
                SetFloatProp(instance, info, GetFloatProp(instance, info) + 1.5);
            return;
        case tkString:
        case tkLString:
        case tkWString:
            if (info.IsWritable())
                SetStrProp(instance, info, "Moved " + info.Name);
            return;
        case tkClass:
            MoveObject(instance, info, depth);
            return;
        case tkMethod:
            // The one handler the host publishes is a notify event; an event of another signature
            // would need a handler of its own on the form, and binding by name is alike for all.
            if (info.IsWritable() && info.MethodSignature != nullptr &&
                *info.MethodSignature == typeid(void(TObject*)))
                SetMethodProp(instance, info, MethodAddress(FForm, "Handler"));
            return;
        case tkVariant:
            if (info.IsWritable())
                SetVariantProp(instance, info, Variant(AnsiString("Moved")));
            return;
        default:
            return;
        }
    }

    bool TrySetOrd(TObject* instance, const TPropInfo& info, Int64 start, Int64 value)
    {
        try {
            SetOrdProp(instance, info, value);
        } catch (const Exception&) {
            return false;
        }
        return GetOrdProp(instance, info) != start;
    }

    void MoveObject(TObject* instance, const TPropInfo& info, int depth)
    {
        TObject* object = GetObjectProp(instance, info);
        if (object != nullptr && dynamic_cast<TComponent*>(object) == nullptr) {
            MoveAll(object, depth + 1);  // an owned sub-object or collection
            return;
        }
        if (object != nullptr || !info.IsWritable() || info.PropClass == nullptr ||
            !InheritsFrom(info.PropClass, TComponent::ClassInfo()))
            return;
        SetObjectProp(instance, info, ReferencedComponent(info.PropClass));
    }

    // A component of the form the reference can name: one already there, else a new one of a
    // class a description can name (the property's own class may be an abstract base).
    TComponent* ReferencedComponent(TClass cls)
    {
        for (Integer i = 0; i < FForm->ComponentCount(); ++i)
            if (FForm->Components(i)->InheritsFrom(cls) && !FForm->Components(i)->Name().empty())
                return FForm->Components(i);
        // An item of a component collection lives in its container's collection, never alone.
        const TClass made = RegisteredClassOf(cls);
        if (made == nullptr || InheritsFrom(made, TcxComponentCollectionItem::ClassInfo()))
            return nullptr;
        TComponent* component = CreateComponent(made, FForm);
        component->SetName("Reference" + IntToStr(++FReferenceCount));
        if (auto* control = dynamic_cast<TControl*>(component))
            control->SetParent(FForm);
        return component;
    }

    // The class itself when registered, else the first registered class below it; never a form.
    static TClass RegisteredClassOf(TClass cls)
    {
        if (GetClass(cls->Name) == cls && cls->Factory != nullptr && !InheritsFrom(cls, TCustomForm::ClassInfo()))
            return cls;
        for (TClass registered : RegisteredClasses())
            if (InheritsFrom(registered, cls) && registered->Factory != nullptr &&
                !InheritsFrom(registered, TCustomForm::ClassInfo()))
                return registered;
        return nullptr;
    }

    TRoundTripForm* FForm;
    int& FReferenceCount;
};

// The first line where two texts part, for the failure message.
std::string FirstDifference(const std::string& before, const std::string& after)
{
    std::size_t line = 0;
    while (line < before.size() && line < after.size() && before[line] == after[line])
        ++line;
    const std::size_t start = before.rfind('\n', line == 0 ? 0 : line - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return "written: " + before.substr(from, before.find('\n', line) - from) +
           "\n    read back: " + after.substr(from, after.find('\n', line) - from);
}

// A component of the class on a form of its own (with a bar manager, which bar items and popup
// menus belong to); nullptr when the class refuses a plain form as its owner: such a part lives
// only inside its container (a ribbon's tab), which writes it as its child in its own round trip.
TComponent* NewSubject(TClass cls, TRoundTripForm* form)
{
    if (!InheritsFrom(cls, TdxBarManager::ClassInfo()))
        (new TdxBarManager(form))->SetName("BarManager");
    try {
        return CreateComponent(cls, form);
    } catch (const Exception&) {
        return nullptr;
    }
}

// The class's round trip; "" when it holds, else what went wrong.
std::string RoundTrip(TClass cls)
{
    auto* form = new TRoundTripForm(nullptr);
    std::string fault;
    try {
        TComponent* subject = NewSubject(cls, form);
        if (subject == nullptr) {
            delete form;
            return fault;
        }
        subject->SetName("Subject");
        if (auto* control = dynamic_cast<TControl*>(subject))
            control->SetParent(form);
        int references = 0;
        PropertyMover(form, references).MoveAll(subject, 0);
        const std::string written = WriteComponentText(form);
        auto* again = new TRoundTripForm(nullptr);
        try {
            ReadComponentText(again, written);
            const std::string rewritten = WriteComponentText(again);
            if (rewritten != written)
                fault = FirstDifference(written, rewritten);
        } catch (const Exception& e) {
            fault = "reading back: " + e.Message();
        }
        delete again;
    } catch (const Exception& e) {
        fault = "writing: " + e.Message();
    }
    delete form;
    return fault;
}

TEST_F(FormRoundTrip, EveryComponentClassOfTheSuiteReadsBackWhatItWrites)
{
    const std::vector<TClass> classes = SuiteComponentClasses();
    ASSERT_GT(classes.size(), 50u);
    std::string faults;
    for (TClass cls : classes) {
        // A form is the root of a description of its own, never a component inside another.
        if (InheritsFrom(cls, TCustomForm::ClassInfo()))
            continue;
        // A group's control lives only inside its group on a navigation bar, which writes it with
        // the group; alone on a form it refuses to be written.
        if (cls == TdxNavBarGroupControl::ClassInfo())
            continue;
        const std::string fault = RoundTrip(cls);
        if (!fault.empty())
            faults += std::string(cls->Name) + ": " + fault + "\n";
    }
    EXPECT_EQ(faults, "");
}
} // namespace
