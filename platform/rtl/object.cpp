/*
 * Implements the runtime class model. Names and ancestry come straight from the metaclass records
 * and their Parent links, while message handlers, class tables and per-class instances are worked
 * out on demand and cached in one ObjectModelState. Dispatch finds its handlers through
 * ClassTablesOf, which has a class describe itself on first request. FinalizeObjectModel drops the
 * whole cache, so tables and instances obtained earlier must not be used after it.
 */
#include "platform/rtl/object.h"

#include "platform/rtl/class_tables.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace
{
// State of the object model, created on first use (never before main) and freed by
// FinalizeObjectModel. Everything runs on the GUI thread; the worker threads only ask class
// names, which read the constant metaclass records.
struct ObjectModelState
{
    // Handlers holds pointers into these tables; being declared first, Tables is destroyed last,
    // after those pointers are gone.
    std::map<TClass, std::unique_ptr<TClassTables>> Tables;
    std::map<TClass, std::unique_ptr<TObject>> Instances;
    // Message number -> the nearest handler along the class chain (nullptr: none), per class,
    // filled as messages arrive: every window message goes through Dispatch.
    std::unordered_map<TClass, std::unordered_map<Cardinal, const TMessageHandler*>> Handlers;
};

constinit std::unique_ptr<ObjectModelState> gState;

ObjectModelState& State()
{
    if (!gState)
        gState = std::make_unique<ObjectModelState>();
    return *gState;
}

// Folds only a to z, so bytes outside ASCII must match exactly, whatever the locale.
bool SameAsciiText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}
}  // namespace

constinit const TMetaClass TObject::StaticMetaClass{"TObject", nullptr, &ObjectFactory<TObject>,
                                                   &ClassDescription<TObject>::Describe};

const TEnumInfo BooleanEnumInfo{{"False", "True"}, 0};

AnsiString TObject::ClassName() const
{
    return ClassNameOf(ClassType());
}

bool TObject::ClassNameIs(std::string_view name) const
{
    return SameAsciiText(ClassType()->Name, name);
}

TClass TObject::ClassParent() const
{
    return ClassType()->Parent;
}

bool TObject::InheritsFrom(TClass ancestor) const
{
    // The :: is needed because the member function hides the free one of the same name.
    return ::InheritsFrom(ClassType(), ancestor);
}

void TObject::Dispatch(void* message)
{
    const Cardinal msg = *static_cast<const Cardinal*>(message);
    const TClass type = ClassType();
    auto& known = State().Handlers[type];
    auto it = known.find(msg);
    if (it == known.end()) {
        const TMessageHandler* found = nullptr;
        // Climbs from the object's own class, so a derived class's handler wins over an inherited
        // one. The break leaves only the inner loop; found being set ends the climb.
        for (TClass cls = type; cls != nullptr && found == nullptr; cls = cls->Parent)
            for (const TMessageHandler& handler : ClassTablesOf(cls).Messages())
                if (handler.Msg == msg) {
                    found = &handler;
                    break;
                }
        // A miss is stored as nullptr too, so an unhandled message walks the chain only once per
        // class.
        it = known.emplace(msg, found).first;
    }
    if (it->second != nullptr)
        it->second->Invoke(this, message, it->second->Code);
    else
        DefaultHandler(message);
}

void TObject::DefaultHandler(void*) {}

AnsiString ClassNameOf(TClass cls)
{
    return cls != nullptr ? AnsiString(cls->Name) : AnsiString();
}

// A class counts as inheriting from itself; a null cls or ancestor gives false.
bool InheritsFrom(TClass cls, TClass ancestor)
{
    for (; cls != nullptr; cls = cls->Parent)
        if (cls == ancestor)
            return true;
    return false;
}

TObject* CreateObject(TClass cls, TObject* owner)
{
    Verify(cls != nullptr);
    // A class without a factory and a factory that returns null fail alike, with EAbstractError.
    TObject* instance = cls->Factory != nullptr ? cls->Factory(owner) : nullptr;
    if (instance == nullptr)
        throw EAbstractError(SAbstractError);
    return instance;
}

// Gives the same object on each call until FinalizeObjectModel; the cache owns it, so callers must
// not delete it.
TObject* ClassInstance(TClass cls)
{
    std::unique_ptr<TObject>& slot = State().Instances[cls];
    if (!slot)
        slot.reset(CreateObject(cls));
    return slot.get();
}

const TClassTables& ClassTablesOf(TClass cls)
{
    Verify(cls != nullptr);
    std::unique_ptr<TClassTables>& slot = State().Tables[cls];
    if (!slot) {
        // Stored only once Describe has returned: if it throws, the slot stays empty and the next
        // call builds the tables afresh.
        auto tables = std::make_unique<TClassTables>();
        cls->Describe(*tables);
        slot = std::move(tables);
    }
    return *slot;
}

void FinalizeObjectModel()
{
    gState.reset();
}

void RaiseInvalidOwner(TClass cls)
{
    throw EInvalidCast(AnsiString("Invalid owner for a ") + cls->Name);
}

namespace class_tables_detail
{
void RaiseInvalidPropertyValue(const TPropInfo& info)
{
    throw EConvertError("Invalid property value for " + info.Name);
}
}  // namespace class_tables_detail
