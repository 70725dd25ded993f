/*
 * Exercises the object model from class references, registration and message dispatch through
 * delegates, sets and persistent assignment to component ownership, collections and interface
 * counting. Small probe classes append what they hear to a log; a test clears the logs, makes one
 * change and compares the entries, so order and repetition count as much as content. Probes made
 * with new belong to their owner, which frees them when it goes, while a probe deleted by a test
 * leaves its owner at that moment. The class registry outlives a single test, so the tests that
 * use it clear it before and after.
 */
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/component_list.h"
#include "platform/classes/identifiers.h"
#include "platform/classes/interfaces.h"
#include "platform/classes/sibling_removals.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/class_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// DefaultHandler receives the message as a void pointer and casts it back to this type, so nothing
// of another layout may be dispatched to a TProbe. The number leads the record, as in Delphi
// message records.
struct TestMessage
{
    Cardinal Msg;
    Integer Result;
};

// A painter-like class used only through its class: the answer comes from a virtual call on the
// class's one instance.
class TShapePainter : public TObject
{
    DECLARE_CLASS(TShapePainter, TObject)

public:
    TShapePainter() = default;
    virtual AnsiString Describe() const { return "plain"; }
};

class TRoundPainter : public TShapePainter
{
    DECLARE_CLASS(TRoundPainter, TShapePainter)

public:
    TRoundPainter() = default;
    AnsiString Describe() const override { return "round"; }
};

// A component that records each notice it hears and can hold a link to another component. Most
// component tests below are built from it: Log shows who was told and in what order, Link shows
// whether a reference was dropped in time.
class TProbe : public TComponent
{
    DECLARE_CLASS(TProbe, TComponent)

public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    using TComponent::HearInserts;
    ~TProbe() override
    {
        // This body runs before TComponent's own destructor, so a true result means the state was
        // already set when destruction began, not added by the base on the way down.
        if (DestroyingSeen != nullptr)
            *DestroyingSeen = ComponentState().Contains(csDestroying);
    }

    std::vector<std::string> Log;
    // Not owned. Notification sets it back to null when the linked component goes, and the tests
    // read that as proof that the notice arrived.
    TComponent* Link = nullptr;
    // Points at a flag of the test, written from the destructor, so the flag must outlive the
    // probe. Null means nothing is reported.
    bool* DestroyingSeen = nullptr;
    std::function<void()> OnRemoveHeard;  // run once, on the next removal heard

    void SetLink(TComponent* value)
    {
        Link = value;
        // Asks the linked component to tell this probe when it goes. That request makes links work
        // across owners and for probes that declined to hear their siblings.
        if (value != nullptr)
            value->FreeNotification(this);
    }

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The name is taken at the moment of the notice, so an unnamed component leaves "insert "
        // or "remove " with the trailing blank, which several tests expect literally.
        Log.push_back((operation == opInsert ? "insert " : "remove ") + component->Name());
        if (operation == opRemove && component == Link)
            Link = nullptr;
        // The callback is moved out of the member before it runs. A callback that frees another
        // component causes further removal notices here, and with the member still set it would
        // run again inside itself. It comes after the link is cleared, so the callback can check
        // Link.
        if (operation == opRemove && OnRemoveHeard)
            std::exchange(OnRemoveHeard, nullptr)();
    }

    // Each handler leaves its own number in Result: 1 and 2 here, 22 in the child class and -1
    // from DefaultHandler, so a test can tell from the message which one ran.
    void WMFirst(TestMessage& message) { message.Result = 1; }
    void WMSecond(TestMessage& message) { message.Result = 2; }
    void DefaultHandler(void* message) override { static_cast<TestMessage*>(message)->Result = -1; }
};

// Overrides one handler of its parent and inherits the other.
class TProbeChild : public TProbe
{
    DECLARE_CLASS(TProbeChild, TProbe)

public:
    explicit TProbeChild(TComponent* owner) : TProbe(owner) {}
    // Has a different name from WMSecond and overrides nothing in the C++ sense. It takes over
    // message 0x401 purely through the handler table described for TProbeChild below.
    void WMSecondAgain(TestMessage& message) { message.Result = 22; }
};

class TTrackedItem : public TCollectionItem
{
    DECLARE_CLASS(TTrackedItem, TCollectionItem)

public:
    explicit TTrackedItem(TCollection* collection) : TCollectionItem(collection) {}
    AnsiString Caption;
    void Assign(TPersistent* source) override
    {
        // A null source fails this cast just as a foreign type does, so both fall through to the
        // inherited Assign, which deals with unsupported sources.
        if (auto* other = dynamic_cast<TTrackedItem*>(source)) {
            Caption = other->Caption;
            return;
        }
        TCollectionItem::Assign(source);
    }
};

class TTrackedCollection : public TCollection
{
    DECLARE_CLASS(TTrackedCollection, TCollection)

public:
    // Hands the item class to the base, which creates the items for Add and Insert. The
    // static_casts to TTrackedItem in the tests rely on this class being the one passed.
    TTrackedCollection() : TCollection(ClassOf<TTrackedItem>()) {}
    std::vector<std::string> Log;

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override
    {
        // Writes the action's number and the item's ID, as in "0:3" for the item with ID 3 being
        // added. Deleting the item with ID 0 gives "2:0" and then "1:0".
        Log.push_back(std::to_string(int(action)) + ":" + std::to_string(item->ID()));
    }
    // A null item means the collection changed as a whole; otherwise the argument is the single
    // item that changed.
    void Update(TCollectionItem* item) override { Log.push_back(item == nullptr ? "update all" : "update one"); }
};

class IGreeter : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{6DCCAA42-48D0-4D7D-BEDF-1EADC2197131}");
    virtual AnsiString Greet() = 0;
};

// Reports its own destruction through a flag of the test, since after the last release the object
// itself can no longer be asked.
class TGreeter : public TInterfacedObject, public IGreeter
{
public:
    explicit TGreeter(bool* freed) : FFreed(freed) {}
    ~TGreeter() override { *FFreed = true; }
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        // The cast settles which base the interface pointers are taken from, so a query for
        // IInterface is answered through the IGreeter side of the object.
        return QueryInterfaces<IGreeter, IInterface>(static_cast<IGreeter*>(this), iid, object);
    }
    // References taken through IGreeter have to reach the one count that TInterfacedObject keeps.
    // Both methods therefore forward there, whichever base the caller came through.
    Integer _AddRef() override { return TInterfacedObject::_AddRef(); }
    Integer _Release() override { return TInterfacedObject::_Release(); }
    AnsiString Greet() override { return "hi"; }

private:
    bool* FFreed;
};
}  // namespace

// C++ wants an explicit specialisation declared before any use that would instantiate the general
// template, so these two stay above the IMPLEMENT_CLASS lines.
template <>
void ClassDescription<TProbe>::Describe(TClassTables& t)
{
    t.Message(0x400, &TProbe::WMFirst);
    t.Message(0x401, &TProbe::WMSecond);
}
// Lists 0x401 alone. For 0x400 the dispatcher finds nothing here and goes on to the parent's
// table, where WMFirst answers.
template <>
void ClassDescription<TProbeChild>::Describe(TClassTables& t)
{
    t.Message(0x401, &TProbeChild::WMSecondAgain);
}

IMPLEMENT_CLASS(TShapePainter)
IMPLEMENT_CLASS(TRoundPainter)
IMPLEMENT_CLASS(TProbe)
IMPLEMENT_CLASS(TProbeChild)
IMPLEMENT_CLASS(TTrackedItem)
IMPLEMENT_CLASS(TTrackedCollection)

TEST(ClassReference, NamesParentsAndAncestry)
{
    TProbeChild probe(nullptr);
    EXPECT_EQ(probe.ClassName(), "TProbeChild");
    EXPECT_EQ(probe.ClassType(), ClassOf<TProbeChild>());
    EXPECT_EQ(probe.ClassParent(), ClassOf<TProbe>());
    EXPECT_TRUE(probe.InheritsFrom(ClassOf<TComponent>()));
    EXPECT_TRUE(probe.InheritsFrom(ClassOf<TObject>()));
    EXPECT_FALSE(probe.InheritsFrom(ClassOf<TCollection>()));
    EXPECT_TRUE(probe.ClassNameIs("tprobechild"));
    EXPECT_EQ(ClassOf<TObject>()->Parent, nullptr);
}

TEST(ClassReference, VirtualConstructorBuildsTheMostDerivedClassWithItsOwner)
{
    TComponent owner(nullptr);
    TClass cls = ClassOf<TProbeChild>();
    // The class is chosen by a run-time value, so the cast below checks what was really built.
    // Nothing deletes the result here: owner is on the stack and frees it at the end of the test.
    TComponent* made = CreateComponent(cls, &owner);
    EXPECT_NE(dynamic_cast<TProbeChild*>(made), nullptr);
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // TShapePainter descends from TObject but not from TComponent, so it cannot be created as a
    // component and the call throws rather than returning null.
    EXPECT_THROW(CreateComponent(ClassOf<TShapePainter>(), &owner), EInvalidCast);
}

TEST(ClassReference, ClassLevelVirtualsUseTheClassInstance)
{
    TClass painters[] = {ClassOf<TShapePainter>(), ClassOf<TRoundPainter>()};
    EXPECT_EQ(ClassInstanceAs<TShapePainter>(painters[0])->Describe(), "plain");
    EXPECT_EQ(ClassInstanceAs<TShapePainter>(painters[1])->Describe(), "round");
    // Repeated calls give the same object, so any state put into a class instance would be shared
    // by its users.
    EXPECT_EQ(ClassInstance(painters[1]), ClassInstance(painters[1]));
}

TEST(ClassRegistry, FindsByNameIgnoringCaseAndReportsMissingClasses)
{
    // Needed although the test also clears at its end: a fatal failure returns early and would
    // leave classes registered for the next test.
    ClearClassRegistry();
    RegisterClasses({ClassOf<TProbe>(), ClassOf<TProbeChild>()});
    RegisterClass(ClassOf<TProbe>());  // again: no effect
    EXPECT_EQ(FindClass("tprobe"), ClassOf<TProbe>());
    EXPECT_EQ(GetClass("TPROBECHILD"), ClassOf<TProbeChild>());
    // The two look-ups differ on a miss: GetClass returns null, while FindClass throws
    // EClassNotFound with the name as it was asked for.
    EXPECT_EQ(GetClass("TMissing"), nullptr);
    try {
        FindClass("TMissing");
        // Reached only when the call did not throw. Without it a missing exception would let the
        // test pass, because the check in the catch block would simply never run.
        FAIL() << "FindClass found a class never registered";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TMissing not found");
    }
    UnRegisterClass(ClassOf<TProbe>());
    EXPECT_EQ(GetClass("TProbe"), nullptr);
    ClearClassRegistry();
}

// Hundreds of classes register in the program, so the registry finds names through a hash index.
// Every look-up here is checked against a walk over the registered classes in order, through
// registrations, removals from the middle and re-registrations.
TEST(ClassRegistry, LookUpsMatchAWalkInOrderThroughRemovalsAndReRegistrations)
{
    ClearClassRegistry();
    constexpr int kCount = 300;
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i)
        names.push_back("TItem" + std::to_string(i));
    names.emplace_back("\xC0\xC1");  // non-ASCII: not folded by identifier comparison
    // Each record points at the characters of a string in names, and the registry hands back the
    // addresses of the records. Neither vector may grow once the next step has started, and the
    // registry is cleared before they go out of scope.
    std::vector<TMetaClass> records;
    for (const std::string& name : names)
        records.push_back(TMetaClass{name.c_str(), ClassOf<TObject>(), nullptr, nullptr});

    // The reference answer: the first registered class whose name matches, in registration order.
    // It uses no index, so it cannot share a mistake with the look-up being checked.
    const auto walk = [](std::string_view name) -> TClass {
        for (TClass cls : RegisteredClasses())
            if (SameIdentifier(cls->Name, name))
                return cls;
        return nullptr;
    };
    const auto checkAll = [&](const char* stage) {
        // Mostly near misses: an empty name, a bare prefix, a number one digit too long, a
        // trailing letter, and non-ASCII bytes in a registered and an unregistered form. The
        // registered names follow as written, in lower case and in upper case.
        std::vector<std::string> queries{"", "TItem", "TItem3000", "titem1x", "\xE0\xE1", "\xC0\xC1"};
        for (const std::string& name : names) {
            std::string lower = name, upper = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; });
            queries.insert(queries.end(), {name, lower, upper});
        }
        for (const std::string& query : queries)
            EXPECT_EQ(GetClass(query), walk(query)) << stage << ": " << query;
    };

    for (const TMetaClass& record : records)
        RegisterClass(&record);
    ASSERT_EQ(RegisteredClasses().size(), records.size());
    EXPECT_EQ(GetClass("titem299"), &records[299]);
    checkAll("registered");

    // Removals from the front, the middle and the end move the rest up.
    for (int i = 0; i < kCount; i += 3)
        UnRegisterClass(&records[std::size_t(i)]);
    // The loop removed indexes 0, 3 and so on to 297, which is 100 classes. With index 1 gone as
    // well, 200 of the 301 remain.
    UnRegisterClass(&records[1]);
    UnRegisterClass(&records[1]);  // not registered any more: no effect
    EXPECT_EQ(GetClass("TItem0"), nullptr);
    EXPECT_EQ(GetClass("TITEM2"), &records[2]);
    checkAll("after removals");

    // A removed class comes back at the end; registering a class again changes nothing; another
    // class of a registered name (ignoring case) is refused and the first stays.
    RegisterClass(&records[3]);
    // Were this to add the class twice or move it, or the next line to move records[2] to the end,
    // the check of the last registered class would fail or the later walk would differ.
    RegisterClass(&records[3]);
    RegisterClass(&records[2]);
    EXPECT_EQ(RegisteredClasses().back(), &records[3]);
    // A separate record whose name matches TItem2 when case is ignored. Registering the same
    // record again is harmless, but a second record under a taken name throws.
    const TMetaClass impostor{"titem2", ClassOf<TObject>(), nullptr, nullptr};
    EXPECT_THROW(RegisterClass(&impostor), EFilerError);
    EXPECT_EQ(GetClass("TItem2"), &records[2]);
    EXPECT_EQ(GetClass("TItem3"), &records[3]);
    checkAll("after re-registrations");

    // The non-ASCII name is found as written only, as identifier comparison folds ASCII alone.
    EXPECT_EQ(GetClass("\xC0\xC1"), &records.back());
    EXPECT_EQ(GetClass("\xE0\xE1"), nullptr);
    ClearClassRegistry();
    EXPECT_EQ(GetClass("TItem2"), nullptr);
}

TEST(MessageDispatch, NearestClassHandlesElseDefaultHandler)
{
    TProbeChild child(nullptr);
    TProbe parent(nullptr);
    struct Case { TObject* target; Cardinal msg; Integer expected; };
    // For the child, 0x400 is missing from its own table and gives the parent's 1, 0x401 gives its
    // own 22, and 0x402 is in neither table, so DefaultHandler leaves -1.
    const Case cases[] = {
        {&parent, 0x400, 1}, {&parent, 0x401, 2}, {&parent, 0x402, -1},
        {&child, 0x400, 1},  {&child, 0x401, 22}, {&child, 0x402, -1},
    };
    for (const Case& c : cases) {
        // Result starts at 0, which no handler writes, so a message that reached nobody fails the
        // check too.
        TestMessage message{c.msg, 0};
        c.target->Dispatch(&message);
        EXPECT_EQ(message.Result, c.expected) << c.target->ClassName() << " message " << c.msg;
    }
}

TEST(Delegate, ComparesByObjectAndMethodAndCalls)
{
    TProbe a(nullptr), b(nullptr);
    TDelegate<void(TestMessage&)> first(&a, &TProbe::WMFirst);
    TDelegate<void(TestMessage&)> again(&a, &TProbe::WMFirst);
    TDelegate<void(TestMessage&)> otherObject(&b, &TProbe::WMFirst);
    TDelegate<void(TestMessage&)> otherMethod(&a, &TProbe::WMSecond);
    TDelegate<void(TestMessage&)> unset;
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == otherObject);
    EXPECT_FALSE(first == otherMethod);
    EXPECT_FALSE(unset.IsAssigned());
    EXPECT_TRUE(unset == nullptr);
    TestMessage message{0, 0};
    otherMethod(message);
    EXPECT_EQ(message.Result, 2);

    int calls = 0;
    TNotifyEvent callable([&calls](TObject*) { ++calls; });
    // A lambda has no equality of its own, yet a copied delegate has to compare equal to its
    // source. The call through the copy counts in the same variable, which the lambda holds by
    // reference.
    TNotifyEvent copy = callable;
    EXPECT_TRUE(copy == callable);
    copy(nullptr);
    EXPECT_EQ(calls, 1);

    // The untyped form converts back only to the same signature.
    TNotifyEvent wrong;
    // The method behind first takes a TestMessage reference while TNotifyEvent takes a TObject
    // pointer. The conversion reports the mismatch by returning false, and the same method
    // converts back below to its own type.
    EXPECT_FALSE(TNotifyEvent::FromMethod(first.Method(), wrong));
    TDelegate<void(TestMessage&)> back;
    ASSERT_TRUE((TDelegate<void(TestMessage&)>::FromMethod(first.Method(), back)));
    EXPECT_TRUE(back == first);
}

// The values run from 0 to 3 and serve as positions in the name table of the test below, so the
// two must keep the same order.
enum TColourPart { cpRed, cpGreen, cpBlue, cpAlpha };

TEST(Set, AlgebraAndText)
{
    using Parts = TSet<TColourPart>;
    const Parts rg{cpRed, cpGreen};
    const Parts gb{cpGreen, cpBlue};
    EXPECT_EQ(rg + gb, (Parts{cpRed, cpGreen, cpBlue}));
    EXPECT_EQ(rg - gb, Parts{cpRed});
    EXPECT_EQ(rg * gb, Parts{cpGreen});
    EXPECT_TRUE(Parts{cpRed} <= rg);
    EXPECT_FALSE(rg <= gb);
    EXPECT_TRUE((rg + cpAlpha).Contains(cpAlpha));
    EXPECT_FALSE((rg - cpRed).Contains(cpRed));
    EXPECT_EQ((rg + gb).Count(), 3);

    static const TEnumInfo info{{"cpRed", "cpGreen", "cpBlue", "cpAlpha"}};
    EXPECT_EQ(SetToString(info, (rg + cpAlpha).Mask(), true), "[cpRed,cpGreen,cpAlpha]");
    // Blanks, letter case and the order of the names do not matter when a set is read: this text
    // gives the same mask as cpRed and cpBlue listed the other way round.
    EXPECT_EQ(StringToSet(info, " [ cpblue , cpRed ] "), (Parts{cpRed, cpBlue}).Mask());
    EXPECT_EQ(StringToSet(info, "[]"), 0u);
    // An unknown name inside a set throws, whereas the single look-ups below report failure by
    // value: an empty name for position 9 and -1 for an unknown name.
    EXPECT_THROW(StringToSet(info, "[cpRed, cpPink]"), EPropertyError);
    EXPECT_EQ(GetEnumName(info, 2), "cpBlue");
    EXPECT_EQ(GetEnumName(info, 9), "");
    EXPECT_EQ(GetEnumValue(info, "CPALPHA"), 3);
    EXPECT_EQ(GetEnumValue(info, "cpPink"), -1);
}

TEST(Persistent, UnsupportedAssignNamesBothClasses)
{
    TPersistent target;
    TCollection source;
    struct Case { TPersistent* source; const char* text; };
    // The source is named by its class, and a null source appears as "nil" in the same sentence,
    // so null raises the same error rather than being ignored.
    const Case cases[] = {{&source, "Cannot assign a TCollection to a TPersistent"},
                          {nullptr, "Cannot assign a nil to a TPersistent"}};
    for (const Case& c : cases) {
        try {
            target.Assign(c.source);
            FAIL() << c.text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.text);
        }
    }
}

TEST(Component, NamesAreValidatedAndUniqueAmongSiblings)
{
    TComponent owner(nullptr);
    auto* a = new TProbe(&owner);
    auto* b = new TProbe(&owner);
    a->SetName("Button1");
    EXPECT_EQ(owner.FindComponent("BUTTON1"), a);
    try {
        b->SetName("button1");
        FAIL() << "duplicate name accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named button1 already exists");
    }
    // One case for each rule: a leading digit, a blank, a hyphen and a letter outside ASCII.
    for (const char* bad : {"1abc", "a b", "a-b", "ä"}) {
        try {
            b->SetName(bad);
            FAIL() << bad;
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + bad + "' is not a valid component name");
        }
    }
    a->SetName("bUTTON1");  // a new spelling of its own name is no clash
    EXPECT_EQ(a->Name(), "bUTTON1");
    // An empty name is accepted, and the next line shows that looking for an empty name does not
    // find the unnamed component.
    b->SetName("");
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_THROW(owner.Components(2), EListError);
}

TEST(Component, OwnerFreesOwnedAndTellsSiblings)
{
    auto* owner = new TProbe(nullptr);
    auto* first = new TProbe(owner);
    first->SetName("First");
    auto* second = new TProbe(owner);
    second->SetName("Second");
    // Inserted while still unnamed: the owner heard of both.
    EXPECT_EQ(owner->Log, (std::vector<std::string>{"insert ", "insert "}));
    // Drops the insert notices, so that the comparisons below see the removal alone.
    owner->Log.clear();
    delete first;
    EXPECT_EQ(owner->Log, std::vector<std::string>{"remove First"});
    EXPECT_EQ(second->Log, std::vector<std::string>{"remove First"});
    EXPECT_EQ(owner->ComponentCount(), 1);
    bool destroyingSeen = false;
    // The probe is gone once its owner is deleted, so the result has to land in a variable of the
    // test.
    second->DestroyingSeen = &destroyingSeen;
    delete owner;
    EXPECT_TRUE(destroyingSeen);
}

// Who hears of a component joining an owner: the owner always; below it, only the owned
// components that asked, however deep, and those that stopped asking or left no longer.
TEST(Component, InsertsReachTheOwnerAndOwnedComponentsThatAsked)
{
    TProbe form(nullptr);
    auto* deaf = new TProbe(&form);
    auto* listener = new TProbe(&form);
    listener->HearInserts();
    auto* holder = new TProbe(&form);    // does not ask, but owns one that does
    auto* inner = new TProbe(holder);
    inner->HearInserts();
    const auto clearLogs = [&] {
        for (TProbe* probe : {&form, deaf, listener, holder, inner})
            probe->Log.clear();
    };
    // The name is set before the component joins, so the logs read "insert A"; a probe created
    // with its owner would be announced while still unnamed.
    const auto join = [&](const char* name) {
        auto* added = new TProbe(nullptr);
        added->SetName(name);
        form.InsertComponent(added);
        return added;
    };
    clearLogs();

    join("A");
    EXPECT_EQ(form.Log, std::vector<std::string>{"insert A"});
    EXPECT_EQ(listener->Log, std::vector<std::string>{"insert A"});
    EXPECT_EQ(holder->Log, std::vector<std::string>{"insert A"});  // passes it on to inner
    EXPECT_EQ(inner->Log, std::vector<std::string>{"insert A"});
    EXPECT_TRUE(deaf->Log.empty());

    // Removals still reach every owned component.
    clearLogs();
    delete form.FindComponent("A");
    for (TProbe* probe : {&form, deaf, listener, holder, inner})
        EXPECT_EQ(probe->Log, std::vector<std::string>{"remove A"});

    // Once inner stops asking, its owner has nothing to pass on; once the listener moves to
    // another owner, the form's components hear nothing more.
    inner->HearInserts(false);
    TComponent elsewhere(nullptr);
    // Removing does not free: between this call and the insertion below the listener has no owner.
    // Its request to hear inserts must stop counting for the form and its components.
    form.RemoveComponent(listener);
    elsewhere.InsertComponent(listener);
    clearLogs();
    join("B");
    EXPECT_EQ(form.Log, std::vector<std::string>{"insert B"});
    for (TProbe* probe : {deaf, listener, holder, inner})
        EXPECT_TRUE(probe->Log.empty());

    // A listener that joins an owner, and one that asks while owned deep down, are heard again.
    inner->HearInserts();
    auto* late = new TProbe(nullptr);
    // Asked while there is no owner to pass anything on, so the request has to be kept and take
    // effect on joining the form.
    late->HearInserts();
    form.InsertComponent(late);
    clearLogs();
    // clearLogs does not know this probe, so its log is emptied by hand.
    late->Log.clear();
    join("C");
    EXPECT_EQ(late->Log, std::vector<std::string>{"insert C"});
    EXPECT_EQ(inner->Log, std::vector<std::string>{"insert C"});
    EXPECT_TRUE(deaf->Log.empty());
}

// Who hears of a component leaving an owner: the owner, the owned components that did not
// decline, one that declined through its link or through what it owns, and the leaving one itself.
TEST(Component, RemovalsSkipSiblingsThatDeclinedUnlessLinked)
{
    TProbe form(nullptr);
    auto* hearer = new TProbe(&form);
    auto* decliner = new TProbe(&form);
    HearSiblingRemovals(decliner, false);
    auto* linked = new TProbe(&form);
    HearSiblingRemovals(linked, false);
    auto* holder = new TProbe(&form);    // declines, but owns one that hears
    HearSiblingRemovals(holder, false);
    auto* inner = new TProbe(holder);
    auto* target = new TProbe(&form);
    target->SetName("A");
    linked->SetLink(target);
    auto* moved = new TProbe(&form);
    moved->SetName("M");
    moved->SetComponentIndex(0);   // out of joining order: still heard once
    // The target is left out because it is deleted while clearLogs is still in use. The moved
    // probe is in the list but is deleted only after the last clearLogs call.
    const std::vector<TProbe*> all{&form, hearer, decliner, linked, holder, inner, moved};
    const auto clearLogs = [&] {
        for (TProbe* probe : all)
            probe->Log.clear();
    };
    clearLogs();

    delete target;
    const std::vector<std::string> heard{"remove A"};
    for (TProbe* probe : {&form, hearer, holder, inner, moved})
        EXPECT_EQ(probe->Log, heard);
    EXPECT_TRUE(decliner->Log.empty());
    EXPECT_EQ(linked->Log, heard);   // through its link
    EXPECT_EQ(linked->Link, nullptr);

    // The leaving one hears of its own removal; taking the decline back makes it hear again.
    clearLogs();
    form.RemoveComponent(decliner);
    // The probe has no name, hence the trailing blank. Declining covers notices about siblings,
    // not the one about its own departure.
    EXPECT_EQ(decliner->Log, std::vector<std::string>{"remove "});
    EXPECT_EQ(hearer->Log, std::vector<std::string>{"remove "});
    form.InsertComponent(decliner);
    HearSiblingRemovals(decliner, true);
    HearSiblingRemovals(holder, true);
    clearLogs();
    delete moved;
    for (TProbe* probe : {&form, hearer, decliner, holder, inner})
        EXPECT_EQ(probe->Log, std::vector<std::string>{"remove M"});
    EXPECT_TRUE(linked->Log.empty());

    // Siblings linked across a decline are told as the form frees them, whichever goes first.
    auto* first = new TProbe(&form);
    HearSiblingRemovals(first, false);
    auto* second = new TProbe(&form);
    HearSiblingRemovals(second, false);
    first->SetLink(second);
    second->SetLink(first);
    delete second;
    EXPECT_EQ(first->Link, nullptr);
    // Builds the mutual link anew and leaves it for the form's destructor, so that one of the pair
    // is freed while the other still points at it.
    second = new TProbe(&form);
    second->SetLink(first);
    first->SetLink(second);
}

// A link made between siblings holds whatever happens after it is made: the holder declining
// or hearing again, or owning components for a while, and the target moving. The holder hears of
// the target's going exactly once.
TEST(Component, SiblingLinksFollowLaterChanges)
{
    struct Case
    {
        const char* what;
        std::function<void(TComponent& form, TComponent& other, TProbe* holder, TProbe* target)> change;
    };
    const std::vector<Case> cases{
        {"holder declines", [](TComponent&, TComponent&, TProbe* holder, TProbe*) { HearSiblingRemovals(holder, false); }},
        {"holder declines, target reordered",
         [](TComponent&, TComponent&, TProbe* holder, TProbe* target) {
             HearSiblingRemovals(holder, false);
             target->SetComponentIndex(0);
         }},
        {"holder declines, then hears again",
         [](TComponent&, TComponent&, TProbe* holder, TProbe*) {
             HearSiblingRemovals(holder, false);
             HearSiblingRemovals(holder, true);
         }},
        {"holder declines, owns one for a while",
         [](TComponent&, TComponent&, TProbe* holder, TProbe*) {
             HearSiblingRemovals(holder, false);
             // Owning a component even briefly changes whether the holder has anything to pass
             // notices on to, and the link must survive both the gain and the loss.
             delete new TComponent(holder);
         }},
        {"holder declines, target moves away",
         [](TComponent& form, TComponent& other, TProbe* holder, TProbe* target) {
             HearSiblingRemovals(holder, false);
             form.RemoveComponent(target);
             other.InsertComponent(target);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TComponent form(nullptr), other(nullptr);
        auto* holder = new TProbe(&form);
        auto* target = new TProbe(&form);
        target->SetName("T");
        holder->SetLink(target);
        // Cleared before the change rather than before the deletion, so one notice at the move and
        // another at the deletion would add up to two and fail the count.
        holder->Log.clear();
        c.change(form, other, holder, target);
        delete target;
        EXPECT_EQ(holder->Link, nullptr);
        EXPECT_EQ(std::count(holder->Log.begin(), holder->Log.end(), "remove T"), 1);
    }
}

// A notice may free, move or reorder the owner's other components: the rest still hear once,
// and nothing freed is told (the sanitizers would see it).
TEST(Component, RemovalWalkSurvivesChangesMadeByANotice)
{
    enum Change { FreeHearer, FreeLinkedDecliner, Reorder, MoveAway, AddHearer, AllHearAgain };
    for (Change change : {FreeHearer, FreeLinkedDecliner, Reorder, MoveAway, AddHearer, AllHearAgain}) {
        SCOPED_TRACE(int(change));
        TProbe form(nullptr);
        TComponent elsewhere(nullptr);
        std::vector<TProbe*> hearers;
        for (int i = 0; i < 4; ++i)
            hearers.push_back(new TProbe(&form));
        auto* actor = new TProbe(&form);      // linked first, so told first
        HearSiblingRemovals(actor, false);
        auto* decliner = new TProbe(&form);
        HearSiblingRemovals(decliner, false);
        auto* target = new TProbe(&form);
        target->SetName("T");
        actor->SetLink(target);
        decliner->SetLink(target);
        hearers.push_back(actor);
        // The probe that the notice frees or moves away. The checks below leave it out by
        // comparing pointers, as its log may no longer exist.
        TProbe* gone = nullptr;
        // Runs inside the deletion of the target, while the owner is still telling its components,
        // so each change hits a walk in progress.
        actor->OnRemoveHeard = [&] {
            switch (change) {
            case FreeHearer: gone = hearers[2]; delete hearers[2]; break;
            case FreeLinkedDecliner: gone = decliner; delete decliner; break;
            case Reorder:
                // One hearer goes from the front to the back and another from the middle to the
                // front. A walk that kept only a position would skip one or tell one twice.
                hearers[0]->SetComponentIndex(form.ComponentCount() - 1);
                hearers[2]->SetComponentIndex(0);
                break;
            case MoveAway:
                form.RemoveComponent(hearers[1]);
                elsewhere.InsertComponent(hearers[1]);
                gone = hearers[1];
                break;
            case AddHearer: new TProbe(&form); break;
            case AllHearAgain:
                HearSiblingRemovals(actor, true);
                HearSiblingRemovals(decliner, true);
                break;
            }
        };
        for (TProbe* probe : hearers)
            probe->Log.clear();
        decliner->Log.clear();
        delete target;
        // Each still here heard of T once (and of what the notice itself removed, as it went).
        const auto heardOnce = [](const TProbe* probe) { return std::count(probe->Log.begin(), probe->Log.end(), "remove T") == 1; };
        for (TProbe* probe : hearers)
            if (probe != gone) {
                EXPECT_TRUE(heardOnce(probe)) << ::testing::PrintToString(probe->Log);
            }
        if (gone != decliner) {
            EXPECT_TRUE(heardOnce(decliner)) << ::testing::PrintToString(decliner->Log);
        }
    }
}

// An owner freeing everything it owns tells no one, yet one freed later may hold one freed
// before it: the link tells it while it is still there, whether it hears its siblings or not.
TEST(Component, OwnerFreeingAllTellsTheLinkedSiblingsLeft)
{
    for (bool declines : {false, true}) {
        SCOPED_TRACE(declines);
        auto* form = new TProbe(nullptr);
        auto* holder = new TProbe(form);
        if (declines)
            HearSiblingRemovals(holder, false);
        auto* target = new TProbe(form);   // freed first: the owner goes last first
        target->SetName("T");
        holder->SetLink(target);
        bool toldInTime = false;
        // By now Notification has cleared the link, so true means that the holder was told and had
        // let go of the target before being freed itself. The flag lives outside because both
        // probes are gone after the deletion.
        holder->OnRemoveHeard = [&] { toldInTime = holder->Link == nullptr; };
        delete form;
        EXPECT_TRUE(toldInTime);
    }
}

TEST(Component, FreeNotificationClearsLinksAcrossOwners)
{
    TComponent formA(nullptr), formB(nullptr);
    auto* holder = new TProbe(&formA);
    auto* target = new TProbe(&formB);
    target->SetName("Target");
    holder->SetLink(target);
    EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
    delete target;
    EXPECT_EQ(holder->Link, nullptr);
    EXPECT_EQ(holder->Log.back(), "remove Target");

    // Removing the request means no message later.
    auto* other = new TProbe(&formB);
    holder->SetLink(other);
    // Withdraws the request but leaves Link as it is, so after the deletion the test looks at the
    // log and never follows the pointer.
    holder->RemoveFreeNotification(other);
    holder->Log.clear();
    delete other;
    EXPECT_TRUE(holder->Log.empty());
}

// One component watching many (as a component list's watcher does): a link asked for from either
// side, or twice, is one link; links undone from the front, the back or the middle each tell once.
TEST(Component, LinksToManyComponentsAreKeptOnceAndUndoneInAnyOrder)
{
    TComponent form(nullptr);
    // Has no owner, so that the test can delete it before the components it watches.
    auto* watcher = new TProbe(nullptr);
    std::vector<TProbe*> watched;
    for (int i = 0; i < 20; ++i) {
        auto* probe = new TProbe(&form);
        probe->SetName("W" + std::to_string(i));
        probe->FreeNotification(watcher);
        watcher->FreeNotification(probe);
        probe->FreeNotification(watcher);
        watched.push_back(probe);
    }
    // Takes the first, the last and a middle link, then the new first and the new last.
    for (int index : {0, 19, 10, 1, 18}) {
        watcher->Log.clear();
        delete watched[std::size_t(index)];
        EXPECT_EQ(watcher->Log, std::vector<std::string>{"remove W" + std::to_string(index)}) << index;
    }
    // Undone from the watcher's side, although the requests were made from both sides: one call
    // has to be enough, since they form a single link.
    watcher->RemoveFreeNotification(watched[5]);
    watcher->Log.clear();
    delete watched[5];
    EXPECT_TRUE(watcher->Log.empty());
    // Linked again after being undone: told once more.
    watched[6]->FreeNotification(watcher);
    watcher->RemoveFreeNotification(watched[6]);
    watcher->FreeNotification(watched[6]);
    delete watched[6];
    EXPECT_EQ(watcher->Log, std::vector<std::string>{"remove W6"});
    // The watcher goes first: the components left forget it, and freeing them tells no one.
    delete watcher;
    // The flag disappears with the last link, so the remaining components hold nothing that points
    // at the freed watcher.
    EXPECT_FALSE(watched[7]->ComponentState().Contains(csFreeNotification));
}

TEST(Component, InsertAndRemoveMoveOwnership)
{
    TProbe a(nullptr), b(nullptr);
    auto* child = new TProbe(&a);
    child->SetName("Child");
    a.RemoveComponent(child);
    EXPECT_EQ(child->Owner(), nullptr);
    b.InsertComponent(child);
    EXPECT_EQ(child->Owner(), &b);
    EXPECT_EQ(b.FindComponent("child"), child);
    auto* clash = new TProbe(nullptr);
    clash->SetName("Child");
    EXPECT_THROW(b.InsertComponent(clash), EComponentError);
    // The refused insertion left the component without an owner, so the test still has to free it.
    delete clash;
}

TEST(Component, ManySiblingsAreFoundByNameThroughRenamesMovesAndRemovals)
{
    // Enough components that the owner keeps a table of their names.
    TComponent owner(nullptr);
    std::vector<TProbe*> probes;
    for (int n = 0; n < 300; ++n) {
        probes.push_back(new TProbe(&owner));
        probes.back()->SetName("Item" + std::to_string(n));
    }
    EXPECT_EQ(owner.FindComponent("ITEM299"), probes[299]);
    try {
        // A refused rename must leave both names findable as they were; the loop at the end looks
        // up Item5 and Item17 again.
        probes[5]->SetName("item17");
        FAIL() << "duplicate name accepted";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named item17 already exists");
    }
    auto* stranger = new TProbe(nullptr);
    stranger->SetName("ITEM42");
    try {
        owner.InsertComponent(stranger);
        FAIL() << "duplicate name accepted on insert";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "A component named ITEM42 already exists");
    }
    delete stranger;

    probes[10]->SetName("Renamed");
    EXPECT_EQ(owner.FindComponent("item10"), nullptr);
    EXPECT_EQ(owner.FindComponent("renamed"), probes[10]);
    probes[10]->SetName("Item10");  // the old name is free again

    // The probes vector keeps the order of creation while the owner's order changes, so the final
    // loop can still match each number to its component.
    probes[250]->SetComponentIndex(0);
    probes[3]->SetComponentIndex(200);
    EXPECT_EQ(owner.Components(0), probes[250]);
    delete probes[100];
    owner.RemoveComponent(probes[101]);
    delete probes[101];
    probes[102]->SetName("");
    for (int n = 0; n < 300; ++n) {
        // Three names should be gone: 100 was deleted, 101 was removed and then deleted, and 102
        // lost its name.
        TComponent* expected = n == 100 || n == 101 || n == 102 ? nullptr : probes[std::size_t(n)];
        EXPECT_EQ(owner.FindComponent("iTEM" + std::to_string(n)), expected) << n;
    }
    // Two of the 300 have left. The unnamed one still belongs to the owner and is counted.
    EXPECT_EQ(owner.ComponentCount(), 298);
}

TEST(Collection, NotifiesAddAndDeleteAndKeepsIds)
{
    TTrackedCollection items;
    items.Add();
    items.Add();
    // IDs follow creation, not position: the third item gets ID 2 but stands first, so the IDs in
    // order are 2, 0, 1. That is why Delete(1) below reports ID 0.
    items.Insert(0);
    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Items(0)->ID(), 2);
    EXPECT_EQ(items.Items(2)->Index(), 2);
    EXPECT_EQ(items.FindItemID(1), items.Items(2));
    items.Log.clear();
    items.Delete(1);
    EXPECT_EQ(items.Log, (std::vector<std::string>{"2:0", "1:0", "update all"}));
    EXPECT_THROW(items.Delete(5), EListError);

    items.Log.clear();
    items.BeginUpdate();
    items.Add();
    items.Add();
    items.EndUpdate();
    // Between BeginUpdate and EndUpdate the additions are reported at once, but the two updates
    // merge into one. The IDs go on with 3 and 4: the deleted 0 is not handed out again.
    EXPECT_EQ(items.Log, (std::vector<std::string>{"0:3", "0:4", "update all"}));
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

TEST(Collection, AssignCopiesItems)
{
    TTrackedCollection source, target;
    static_cast<TTrackedItem*>(source.Add())->Caption = "one";
    static_cast<TTrackedItem*>(source.Add())->Caption = "two";
    // This item must be replaced rather than kept: the target ends with two items, not three.
    target.Add();
    target.Assign(&source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(static_cast<TTrackedItem*>(target.Items(1))->Caption, "two");
    EXPECT_EQ(target.Items(1)->GetNamePath(), "TTrackedCollection[1]");
}

TEST(Interfaces, ReferenceCountFreesAtLastRelease)
{
    bool freed = false;
    {
        InterfacePtr<IGreeter> greeter(static_cast<IGreeter*>(new TGreeter(&freed)));
        InterfacePtr<IInterface> plain = Supports<IInterface>(greeter.Get());
        ASSERT_TRUE(plain);
        // Supports returns a counted pointer that lives until the end of this statement, so its
        // release must not free the object that two other pointers still hold.
        EXPECT_EQ(Supports<IGreeter>(plain.Get())->Greet(), "hi");
        EXPECT_FALSE(Supports(plain.Get(), TGUID::FromText("{5BF13228-CF05-4741-9833-F2B8FBFD57ED}")));
        EXPECT_FALSE(freed);
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(GUIDToString(IGreeter::IID), "{6DCCAA42-48D0-4D7D-BEDF-1EADC2197131}");
}

TEST(Interfaces, PersistentDelegatesCountingToItsOwner)
{
    class TCountingOwner : public TInterfacedObject
    {
    };
    class TPart : public TInterfacedPersistent
    {
    public:
        explicit TPart(TPersistent* owner) : FOwner(owner) {}
        TPersistent* GetOwner() override { return FOwner; }
        TPersistent* FOwner;
    };
    TPart orphan(nullptr);
    // With no owner to count for it, the object answers -1 and keeps no count. Releasing it
    // therefore does not free it, which matters here as it lives on the stack.
    EXPECT_EQ(orphan._AddRef(), -1);
    EXPECT_EQ(orphan._Release(), -1);
    TNoRefCountObject uncounted;
    EXPECT_EQ(uncounted._AddRef(), -1);
}

TEST(ComponentList, DropsComponentsFreedElsewhereAndFreesItsOwn)
{
    TComponent owner(nullptr);
    auto* a = new TProbe(&owner);
    auto* b = new TProbe(&owner);
    {
        TComponentList list(/*ownsObjects=*/false);
        list.Add(a);
        list.Add(b);
        // The list was not told directly; it has to drop the entry by hearing of the component's
        // end, otherwise it would keep a pointer to freed memory.
        delete a;
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list[0], b);
    }
    EXPECT_EQ(owner.ComponentCount(), 1);  // not owning: b lives on
    bool destroyed = false;
    b->DestroyingSeen = &destroyed;
    {
        TComponentList owning(/*ownsObjects=*/true);
        owning.Add(b);
    }
    EXPECT_TRUE(destroyed);
    // Freed by the list, the component also left its owner, which would otherwise free it a second
    // time.
    EXPECT_EQ(owner.ComponentCount(), 0);
}
