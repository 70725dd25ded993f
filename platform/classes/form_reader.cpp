/*
 * Turns a parsed form description into live components. ReadRootComponent drives the load:
 * ReadState on a component leads back to ReadData, which sets properties and then recurses through
 * ReadComponent for the children. References between components are queued as fixups during that
 * walk and set once the tree is complete, after which the Loaded calls follow. Defined properties
 * take another path: the object's DefineProperties calls back into the reader, whose Read methods
 * walk the value through a stack of cursors. The current node, parent, owner and cursors are
 * shared state, so nested reads must restore them.
 */
#include "platform/classes/form_reader.h"

#include "platform/classes/class_cast.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/global_fixups.h"
#include "platform/classes/identifiers.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
AnsiString Place(Integer line, std::string_view property)
{
    AnsiString place = " (line " + std::to_string(line);
    if (!property.empty())
        place += ", property " + AnsiString(property);
    return place + ")";
}

// Adds where the failure happened to an exception's message, once, keeping its class.
void AddPlace(Exception& e, Integer line, std::string_view property)
{
    // An exception passes through several nested catch blocks on its way out. The innermost adds
    // its place first, and this test keeps the outer ones from adding theirs.
    if (e.Message().find(" (line ") == AnsiString::npos && e.Message().find(" on line ") == AnsiString::npos)
        e.SetMessage(e.Message() + Place(line, property));
}

// The component an object read belongs to: itself, else the first component among its owners.
TComponent* HolderComponent(TObject* instance, TComponent* root)
{
    if (auto* component = dynamic_cast<TComponent*>(instance))
        return component;
    auto* persistent = dynamic_cast<TPersistent*>(instance);
    // The depth limit ends the walk after 16 owners, so even a circular owner chain cannot hang
    // the load.
    for (int depth = 0; persistent != nullptr && depth < 16; ++depth) {
        persistent = persistent->GetOwner();
        if (auto* component = dynamic_cast<TComponent*>(persistent))
            return component;
    }
    return root;
}

const char* KindText(FormValue::Kind kind)
{
    switch (kind) {
    case FormValue::Kind::Integer: return "an integer";
    case FormValue::Kind::Float: return "a float";
    case FormValue::Kind::String: return "a string";
    case FormValue::Kind::Ident: return "an identifier";
    case FormValue::Kind::Set: return "a set";
    case FormValue::Kind::List: return "a list";
    case FormValue::Kind::Collection: return "a collection";
    case FormValue::Kind::Binary: return "binary data";
    }
    return "a value";
}
}  // namespace

TReader::TReader(std::string_view text) : FTree(std::make_shared<const FormObject>(ParseFormDescription(text))) {}

TReader::TReader(std::shared_ptr<const FormObject> description) : FTree(std::move(description))
{
    // The other methods dereference the tree without a check, so a null description must be
    // stopped here.
    Verify(FTree != nullptr);
}

TReader::~TReader() = default;

void TReader::ReadRootComponent(TComponent* root)
{
    Verify(root != nullptr);
    // Only a node of kind Object must name the root's class; the other kinds may load into a root
    // of a different class.
    if (!SameIdentifier(root->ClassName(), FTree->ClassName) && FTree->Type == FormObject::Kind::Object)
        throw EReadError("Form description of " + FTree->ClassName + " cannot load a " + root->ClassName() +
                         Place(FTree->Line, ""));
    FRoot = root;
    FLookupRoot = root;
    FLoaded.clear();
    FFixups.clear();
    // The root goes in first, which is why its Loaded call comes before those of its children.
    FLoaded.push_back(root);
    root->SetLoading();
    root->SetReading(true);
    try {
        // A root that already has a name keeps it; the name in the text only fills an empty one.
        if (!FTree->Name.empty() && root->Name().empty())
            root->SetName(FTree->Name);
        // ReadData takes its node from FCurrent, so this must be set before ReadState. The root
        // has no parent here, and its children are owned by it unless GetChildOwner says
        // otherwise.
        FCurrent = FTree.get();
        FParent = nullptr;
        FOwner = root;
        root->ReadState(*this);
        ResolveFixups();
    } catch (...) {
        // Components freed by a failing ReadComponent were cut from FLoaded there, so the pointers
        // left here can still be used to clear the loading flags.
        for (TComponent* component : FLoaded)
            component->FComponentState -= TComponentState{csReading, csLoading};
        FLoaded.clear();
        FFixups.clear();
        throw;
    }
    // Two passes, so that no component in the list is still marked as reading when the first
    // Loaded runs and looks at its neighbours.
    for (TComponent* component : FLoaded)
        component->SetReading(false);
    for (TComponent* component : FLoaded)
        component->Loaded();
    // The form just read may be the one references of forms read before it wait for.
    GlobalFixupReferences();
}

// Sets the node's own properties before making its children, so a child is created under an
// already configured parent. Nested calls overwrite FCurrent, FParent and FOwner, hence the saved
// copies and the reference to the node.
void TReader::ReadData(TComponent* instance)
{
    const FormObject& node = *FCurrent;
    for (const FormProperty& property : node.Properties)
        ReadProperty(instance, property);
    TComponent* savedParent = FParent;
    TComponent* savedOwner = FOwner;
    FParent = instance->GetChildParent();
    // A component that names no owner for its children leaves them to the root, where
    // ResolveFixups looks up plain names.
    FOwner = instance->GetChildOwner() != nullptr ? instance->GetChildOwner() : FRoot;
    try {
        for (const FormObject& child : node.Children)
            if (!IsLeftOut(child))
                ReadComponent(child);
    } catch (...) {
        FParent = savedParent;
        FOwner = savedOwner;
        FCurrent = &node;
        throw;
    }
    FParent = savedParent;
    FOwner = savedOwner;
    FCurrent = &node;
}

// Skipping a node here skips its whole subtree, since its children would only be reached through
// ReadComponent. Names are compared without regard to case, and the root itself is not tested.
bool TReader::IsLeftOut(const FormObject& node) const
{
    return std::any_of(FLeftOut.begin(), FLeftOut.end(),
                       [&](const AnsiString& name) { return SameIdentifier(name, node.Name); });
}

// Makes or finds one component, prepares it, and lets its ReadState read the node. On failure the
// reader's lists go back to their earlier lengths before the component is freed.
void TReader::ReadComponent(const FormObject& node)
{
    TComponent* instance = nullptr;
    bool created = false;
    // With 3 components loaded before a panel, and the panel and two children added, the list
    // holds 6; a failure in the panel cuts it back to 3.
    const std::size_t loadedBefore = FLoaded.size();
    const std::size_t fixupsBefore = FFixups.size();
    const FormObject* saved = FCurrent;
    try {
        // A node of another kind than Object changes a component that already exists, so it is
        // looked up by name in the current owner and not created.
        if (node.Type != FormObject::Kind::Object) {
            instance = FOwner->FindComponent(node.Name);
            if (instance == nullptr)
                throw EReadError("Ancestor for '" + node.Name + "' not found");
        } else {
            TClass cls = FindClass(node.ClassName);
            instance = CreateComponent(cls, FOwner);
            // Set only once creation has succeeded, so the handler below deletes just what this
            // call made and leaves a found component to its owner.
            created = true;
        }
        instance->SetLoading();
        instance->SetReading(true);
        // Added before the children are read, so a parent stands ahead of its children in FLoaded
        // and gets its Loaded call first.
        FLoaded.push_back(instance);
        if (!node.Name.empty())
            instance->SetName(node.Name);
        if (FParent != nullptr && instance->HasParent())
            instance->SetParentComponent(FParent);
        // A negative ChildPos leaves the child where SetParentComponent put it. The order can only
        // be set after the parent is.
        if (FParent != nullptr && node.ChildPos >= 0)
            FParent->SetChildOrder(instance, node.ChildPos);
        FCurrent = &node;
        instance->ReadState(*this);
        FCurrent = saved;
    } catch (Exception& e) {
        FCurrent = saved;
        // What was loaded beneath the failing object may be freed with it: forget it all.
        FLoaded.resize(loadedBefore);
        FFixups.resize(fixupsBefore);
        if (created)
            delete instance;
        AddPlace(e, node.Line, "");
        throw;
    }
}

// Resolves a possibly dotted name to an object and a property. For "Font.Color" the loop looks up
// Font, moves target to that object and leaves "Color" as the path. A published property is tried
// first, then a defined property of the target, then one of the starting object under the full
// name.
void TReader::ReadProperty(TObject* instance, const FormProperty& property)
{
    try {
        std::string_view path = property.Name;
        TObject* target = instance;
        for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
            const std::string_view part = path.substr(0, dot);
            const TPropInfo* info = GetPropInfo(target, part);
            if (info == nullptr || info->Kind != tkClass) {
                // A dotted name whose first part is no object property may be one the object
                // defines whole (a tree view's "Items.Data").
                if (target == instance && ReadDefinedProperty(instance, property.Name, property.Value))
                    return;
                throw EReadError(FormatMessage(SUnknownProperty, {part}));
            }
            target = GetObjectProp(target, *info);
            // A sub-object must already exist, as the reader does not create one for a dotted
            // path.
            if (target == nullptr)
                throw EReadError(FormatMessage(SUnknownProperty, {part}));
            path.remove_prefix(dot + 1);
        }
        if (const TPropInfo* info = GetPropInfo(target, path)) {
            // The whole property goes along too, because a reference resolved later needs its name
            // and line for an error message.
            SetProperty(target, *info, property.Value, property);
            return;
        }
        if (ReadDefinedProperty(target, path, property.Value))
            return;
        // An owner may define a property of a sub-object that cannot define its own (a string
        // list is no persistent here): "Categories.Visibles" is then the owner's.
        if (target != instance && ReadDefinedProperty(instance, property.Name, property.Value))
            return;
        throw EReadError(FormatMessage(SUnknownProperty, {path}));
    } catch (Exception& e) {
        AddPlace(e, property.Line, property.Name);
        throw;
    }
}

// Returns false when the object defines no property of this name, so that ReadProperty can try
// elsewhere. Once a read procedure has started, trouble with the value is raised as an exception
// instead.
bool TReader::ReadDefinedProperty(TObject* instance, std::string_view name, const FormValue& value)
{
    // A string list stores its lines as the defined property "Strings". The name is compared
    // first: a form holds thousands of collection items with defined properties, and the run-time
    // cast of one costs far more.
    if (auto* strings = SameIdentifier(name, "Strings") ? dynamic_cast<TStrings*>(instance) : nullptr) {
        if (value.Type != FormValue::Kind::List)
            Invalid("a list");
        strings->BeginUpdate();
        try {
            // The text replaces the lines already there. EndUpdate is called on the failure path
            // as well, to keep it paired with BeginUpdate.
            strings->Clear();
            for (const FormValue& item : value.Items) {
                if (item.Type != FormValue::Kind::String)
                    Invalid("a string");
                strings->Add(item.Text);
            }
        } catch (...) {
            strings->EndUpdate();
            throw;
        }
        strings->EndUpdate();
        return true;
    }
    auto* persistent = ClassCast<TPersistent>(instance);
    if (persistent == nullptr)
        return false;
    // A defined property may read a collection whose items define properties of their own: the
    // outer value (which value may lie in) and its cursors are set aside, alive, until it is done.
    // Outside any other (a form's thousands of collection items with defined properties), there
    // is nothing to set aside: the value and its cursor go into the members' room kept from the
    // last one, and nothing is allocated.
    const bool outermost = FCursors.empty() && FDefinedValue.empty();
    std::vector<FormValue> outerValue;
    std::vector<Cursor> outerCursors;
    if (outermost) {
        FDefinedValue.push_back(value);
        // The cursor runs over FDefinedValue, a list of one holding the value, so the Read methods
        // treat the value itself as item 0.
        FCursors.push_back(Cursor{&FDefinedValue, 0});
    } else {
        // The copy is made before the swap because value may lie inside FDefinedValue. Swapping
        // vectors leaves their elements in place, so outer cursors into nested lists stay valid
        // while outerValue holds them.
        outerValue.push_back(value);
        std::swap(FDefinedValue, outerValue);
        outerCursors = std::exchange(FCursors, {Cursor{&FDefinedValue, 0}});
    }
    const AnsiString outerName = std::exchange(FDefineName, AnsiString(name));
    const bool outerHandled = std::exchange(FDefineHandled, false);
    const auto restoreOuter = [&] {
        // Clearing keeps the vectors' capacity, which the next outermost value then reuses.
        if (outermost) {
            FCursors.clear();
            FDefinedValue.clear();
        } else {
            // Swapping back comes before the return to the outer read, whose first cursor points
            // at the FDefinedValue member and must find its own value there again.
            std::swap(FDefinedValue, outerValue);
            FCursors = std::move(outerCursors);
        }
        FDefineName = outerName;
        FDefineHandled = outerHandled;
    };
    bool handled = false;
    try {
        persistent->DefineProperties(*this);
        handled = FDefineHandled;
        // A complete read leaves one cursor, since each opened list was closed, and index 1, since
        // the single value was taken. A procedure that stops halfway through a list fails this
        // test.
        if (handled && (FCursors.size() != 1 || FCursors[0].Index != 1))
            Invalid("the whole value to be read");
    } catch (...) {
        restoreOuter();
        throw;
    }
    restoreOuter();
    return handled;
}

// DefineProperties offers its properties one after another; only the first whose name matches the
// one in the text, and which can be read, runs. The rest return at once.
void TReader::DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc, bool)
{
    if (FDefineHandled || FDefineName.empty() || !SameIdentifier(name, FDefineName) || !readData)
        return;
    // Set before the procedure runs. A nested defined property exchanges this flag for its own and
    // puts it back, so the mark survives.
    FDefineHandled = true;
    readData(*this);
}

// Works like DefineProperty, but takes the binary value whole and hands it over as a memory
// stream.
void TReader::DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc, bool)
{
    if (FDefineHandled || FDefineName.empty() || !SameIdentifier(name, FDefineName) || !readData)
        return;
    FDefineHandled = true;
    const AnsiString bytes = ReadBinary();
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    // Writing leaves the position at the end, so without this the procedure would find nothing to
    // read.
    stream.SetPosition(0);
    readData(stream);
}

// Checks that the kind of value in the text fits the property's type, then stores it through the
// property information. Component references are the exception: they are only queued here.
void TReader::SetProperty(TObject* instance, const TPropInfo& info, const FormValue& value, const FormProperty& property)
{
    // This always throws. The cases below count on it, for instance when they dereference EnumInfo
    // right after the check.
    auto wrongKind = [&]() -> void {
        throw EReadError(AnsiString(SInvalidPropertyValue) + ": " + KindText(value.Type) + " for " + info.Name);
    };
    switch (info.Kind) {
    case tkInteger:
    case tkInt64:
        if (value.Type == FormValue::Kind::Integer) {
            // The range covers both signed and unsigned 32-bit values: -2147483648 and 4294967295
            // pass, 4294967296 does not. A tkInt64 property skips the test.
            if (info.Kind == tkInteger && (value.Int < -2147483648LL || value.Int > 4294967295LL))
                throw EReadError("Integer out of range for " + info.Name);
            SetOrdProp(instance, info, value.Int);
        } else if (Int64 named = 0; value.Type == FormValue::Kind::Ident && info.Idents != nullptr &&
                                    info.Idents->IdentToInt != nullptr && info.Idents->IdentToInt(value.Text, named)) {
            // An identifier is accepted when the property has a table that turns names into
            // integers and the name is in it.
            SetOrdProp(instance, info, named);
        } else {
            wrongKind();
        }
        return;
    case tkChar:
    case tkWChar:
        // The string must be exactly one byte long. The cast to unsigned char keeps a byte such as
        // 233 from turning into -23 where char is signed.
        if (value.Type == FormValue::Kind::String && value.Text.size() == 1)
            SetOrdProp(instance, info, static_cast<unsigned char>(value.Text[0]));
        else if (value.Type == FormValue::Kind::Integer && value.Int >= 0 && value.Int <= 255)
            SetOrdProp(instance, info, value.Int);
        else
            wrongKind();
        return;
    case tkEnumeration: {
        if (value.Type != FormValue::Kind::Ident || info.EnumInfo == nullptr)
            wrongKind();
        const Integer ordinal = GetEnumValue(*info.EnumInfo, value.Text);
        if (ordinal < 0)
            throw EReadError("Invalid property value " + value.Text + " for " + info.Name);
        SetOrdProp(instance, info, ordinal);
        return;
    }
    case tkSet: {
        if (value.Type != FormValue::Kind::Set || info.EnumInfo == nullptr)
            wrongKind();
        // Each name sets the bit of its ordinal: ordinals 0 and 3 give 1 + 8 = 9. An empty set
        // gives 0, and a repeated name changes nothing.
        UInt64 mask = 0;
        for (const AnsiString& name : value.Names) {
            const Integer ordinal = GetEnumValue(*info.EnumInfo, name);
            // Besides unknown names this refuses ordinals from 64 up, which would shift past the
            // width of the mask.
            if (ordinal < 0 || ordinal >= 64)
                throw EReadError("Invalid property element " + name + " for " + info.Name);
            mask |= UInt64(1) << ordinal;
        }
        SetOrdProp(instance, info, Int64(mask));
        return;
    }
    case tkFloat:
        if (value.Type == FormValue::Kind::Float)
            SetFloatProp(instance, info, value.Float);
        else if (value.Type == FormValue::Kind::Integer)
            SetFloatProp(instance, info, Extended(value.Int));
        else
            wrongKind();
        return;
    case tkString:
    case tkLString:
    case tkWString:
        if (value.Type != FormValue::Kind::String)
            wrongKind();
        SetStrProp(instance, info, value.Text);
        return;
    case tkClass:
        if (value.Type == FormValue::Kind::Collection) {
            // Items are read into the collection the object already has; the property itself is
            // not assigned, so a null collection is an error.
            auto* collection = dynamic_cast<TCollection*>(GetObjectProp(instance, info));
            if (collection == nullptr)
                wrongKind();
            ReadCollectionValue(collection, value);
        } else if (value.Type == FormValue::Kind::Ident) {
            // Only nil can be set at once. Another name may belong to a component further down the
            // text, so it is queued. The fixup keeps plain pointers to the instance and to info,
            // and both must live until ResolveFixups has run.
            if (SameIdentifier(value.Text, "nil"))
                SetObjectProp(instance, info, nullptr);
            else
                FFixups.push_back(Fixup{instance, &info, value.Text, property.Name, property.Line});
        } else {
            wrongKind();
        }
        return;
    case tkVariant:
        SetVariantProp(instance, info, FormValueToVariant(value));
        return;
    case tkMethod: {
        if (value.Type != FormValue::Kind::Ident)
            wrongKind();
        if (SameIdentifier(value.Text, "nil")) {
            // An empty method clears the event.
            SetMethodProp(instance, info, TMethod());
            return;
        }
        // Handlers are looked up on the root, whichever component the event belongs to.
        const TMethod method = MethodAddress(FLookupRoot, value.Text);
        if (!method.IsAssigned())
            throw EMethodNotFound(FormatMessage(SMethodNotFound, {value.Text}));
        // The signatures are compared only when the property states one, so that an event cannot
        // be bound to a method taking other parameters.
        if (info.MethodSignature != nullptr && *info.MethodSignature != *method.Signature)
            throw EReadError("Method '" + value.Text + "' does not fit " + info.Name);
        SetMethodProp(instance, info, method);
        return;
    }
    default:
        wrongKind();
    }
}

// Replaces the collection's contents: existing items are cleared, then one is added for each entry
// in the text. The update is ended on failure too, and items added up to then stay in the
// collection.
void TReader::ReadCollectionValue(TCollection* collection, const FormValue& value)
{
    collection->BeginUpdate();
    try {
        collection->Clear();
        for (const FormValue::CollectionItem& item : value.CollectionItems) {
            TCollectionItem* instance = collection->Add();
            for (const FormProperty& property : item.Properties)
                ReadProperty(instance, property);
        }
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

// Sets the queued references now that the components exist. A plain name must be found in the
// root, while a dotted one may be handed on to the global fixups.
void TReader::ResolveFixups()
{
    for (const Fixup& fixup : FFixups) {
        TComponent* target = nullptr;
        const std::size_t dot = fixup.Target.find('.');
        if (dot == AnsiString::npos) {
            // The root is not among its own components, so a reference to it by name is matched
            // separately.
            if (SameIdentifier(fixup.Target, FRoot->Name()))
                target = FRoot;
            else
                target = FRoot->FindComponent(fixup.Target);
            if (target == nullptr)
                throw EReadError(FormatMessage(SUnresolvedReference, {fixup.Target}) +
                                 Place(fixup.Line, fixup.Property));
        } else {
            // For "Form2.Table1" the dot is at 5, so the owner is "Form2" and the component, taken
            // from position 6, is "Table1".
            const std::string_view ownerName = std::string_view(fixup.Target).substr(0, dot);
            TComponent* owner = SameIdentifier(ownerName, FRoot->Name()) ? FRoot : FindGlobalComponent(ownerName);
            if (owner != nullptr)
                target = owner->FindComponent(std::string_view(fixup.Target).substr(dot + 1));
            // This also holds when the form was found but has no such component: that reference
            // waits as well and raises no error here.
            if (target == nullptr) {
                // Another form that does not exist yet: the reference waits for it.
                AddGlobalFixup(FRoot, HolderComponent(fixup.Instance, FRoot), fixup.Instance, *fixup.Info, fixup.Target);
                continue;
            }
        }
        try {
            SetObjectProp(fixup.Instance, *fixup.Info, target);
        } catch (Exception& e) {
            AddPlace(e, fixup.Line, fixup.Property);
            throw;
        }
    }
    FFixups.clear();
}

void TReader::Invalid(std::string_view what) const
{
    throw EReadError(AnsiString(SInvalidPropertyValue) + ": " + AnsiString(what) + " expected");
}

// Raises an error both when no defined property is being read and when the current list is used
// up. The reference points into the value held for that property, so it lasts no longer than that
// read.
const FormValue& TReader::Peek() const
{
    if (FCursors.empty() || FCursors.back().Index >= FCursors.back().Items->size())
        Invalid("a value");
    return (*FCursors.back().Items)[FCursors.back().Index];
}

// Moving the index does not touch the value, so the reference stays good after the step.
const FormValue& TReader::Take()
{
    const FormValue& value = Peek();
    ++FCursors.back().Index;
    return value;
}

FormValue::Kind TReader::NextValue() const
{
    return Peek().Type;
}

Int64 TReader::ReadInteger()
{
    // The kind is tested before Take, so a value of the wrong kind is not consumed.
    if (NextValue() != FormValue::Kind::Integer)
        Invalid("an integer");
    return Take().Int;
}

AnsiString TReader::ReadString()
{
    if (NextValue() != FormValue::Kind::String)
        Invalid("a string");
    return Take().Text;
}

AnsiString TReader::ReadIdent()
{
    if (NextValue() != FormValue::Kind::Ident)
        Invalid("an identifier");
    return Take().Text;
}

bool TReader::ReadBoolean()
{
    // Unlike a wrong kind, an identifier other than True or False has already been taken when the
    // error is raised.
    const AnsiString ident = ReadIdent();
    if (SameIdentifier(ident, "True"))
        return true;
    if (SameIdentifier(ident, "False"))
        return false;
    Invalid("True or False");
}

Extended TReader::ReadFloat()
{
    // An integer is converted, so a read procedure need not care whether the text says 2 or 2.0.
    if (NextValue() == FormValue::Kind::Integer)
        return Extended(Take().Int);
    if (NextValue() != FormValue::Kind::Float)
        Invalid("a float");
    return Take().Float;
}

AnsiString TReader::ReadBinary()
{
    if (NextValue() != FormValue::Kind::Binary)
        Invalid("binary data");
    return Take().Text;
}

// Take moves the outer cursor past the list before the inner one is pushed. For a list of two
// values the outer index goes from 0 to 1 and the inner one runs from 0 to 2; after ReadListEnd,
// reading goes on behind the list.
void TReader::ReadListBegin()
{
    if (NextValue() != FormValue::Kind::List)
        Invalid("a list");
    const FormValue& list = Take();
    FCursors.push_back(Cursor{&list.Items, 0});
}

// Also true when there is no cursor at all, so a loop on it ends outside a defined property.
bool TReader::EndOfList() const
{
    return FCursors.empty() || FCursors.back().Index >= FCursors.back().Items->size();
}

void TReader::ReadListEnd()
{
    // The bottom cursor belongs to the value itself and was not opened by ReadListBegin, so it
    // must not be popped. Items left unread are an error too.
    if (FCursors.size() < 2 || !EndOfList())
        Invalid("the end of the list");
    FCursors.pop_back();
}

// The returned reference is to the reader's own copy; a caller that needs it after the defined
// property is done must copy it.
const FormValue& TReader::ReadValue()
{
    return Take();
}

Variant TReader::ReadVariant()
{
    return FormValueToVariant(Take());
}

Variant FormValueToVariant(const FormValue& value)
{
    switch (value.Type) {
    case FormValue::Kind::Integer:
        // 2147483647 becomes a 32-bit variant, 2147483648 a 64-bit one.
        if (value.Int >= -2147483648LL && value.Int <= 2147483647LL)
            return Variant(Integer(value.Int));
        return Variant(value.Int);
    case FormValue::Kind::Float:
        // The suffix letter picks the variant's type; a float with none of these suffixes becomes
        // a double.
        switch (value.FloatSuffix) {
        case 's': return Variant(float(value.Float));
        case 'c': return Variant(Currency(value.Float));
        case 'd': return VarFromDateTime(TDateTime(value.Float));
        default: return Variant(double(value.Float));
        }
    case FormValue::Kind::String:
        return Variant(value.Text);
    case FormValue::Kind::Ident:
        if (SameIdentifier(value.Text, "True"))
            return Variant(true);
        if (SameIdentifier(value.Text, "False"))
            return Variant(false);
        // Null and nil differ: the first gives a Null variant, the second an empty one. Other
        // identifiers fall through to the error at the end.
        if (SameIdentifier(value.Text, "Null"))
            return Null();
        if (SameIdentifier(value.Text, "nil"))
            return Variant();
        break;
    default:
        break;
    }
    throw EReadError(AnsiString(SInvalidPropertyValue) + ": " + KindText(value.Type) + " for a variant");
}

// A component reference among these properties is only queued, so instance must stay alive until
// the root has finished loading.
void TReader::ReadProperties(TObject* instance, const std::vector<FormProperty>& properties)
{
    for (const FormProperty& property : properties)
        ReadProperty(instance, property);
}

void TReader::ReadCollection(TCollection* collection)
{
    if (NextValue() != FormValue::Kind::Collection)
        Invalid("a collection");
    // The value taken lies in FDefinedValue. Items with defined properties of their own swap that
    // vector aside without moving its elements, so the reference holds throughout.
    ReadCollectionValue(collection, Take());
}

void ReadComponentText(TComponent* root, std::string_view text)
{
    // The text is parsed whole in the constructor, so a syntax error is raised before the root is
    // touched.
    TReader reader(text);
    reader.ReadRootComponent(root);
}

void ReadComponentDescription(TComponent* root, std::shared_ptr<const FormObject> description)
{
    TReader reader(std::move(description));
    reader.ReadRootComponent(root);
}

// Creates the root from the class the text names. If loading fails, the half-loaded root is
// deleted and the exception passed on, so the caller gets either a loaded component or none.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner)
{
    TReader reader(text);
    TClass cls = FindClass(reader.Description().ClassName);
    TComponent* root = CreateComponent(cls, owner);
    try {
        reader.ReadRootComponent(root);
    } catch (...) {
        delete root;
        throw;
    }
    return root;
}
