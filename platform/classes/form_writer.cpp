/*
 * Builds a FormObject tree from a live component, guided by the type information of its class.
 * WriteComponent makes a node and runs the component's WriteState; WriteData fills the current
 * node with properties and calls WriteComponent for each child. Properties that a class defines
 * itself arrive through DefineProperty and DefineBinaryProperty, whose callbacks supply values or
 * bytes. The shared state says where output goes: FCurrent is the node, FDefineTarget and
 * FDefinePrefix the property list, FValues the stack of open value lists. These calls nest, so the
 * outer state is saved and put back around them.
 */
#include "platform/classes/form_writer.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/handler_stand_in.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/string_list.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The value a property of a narrower float type really holds, as the shortest decimal that reads
// back to it, so that 0.1 in a double is written "0.1" and not with the long double's noise.
Extended Shortest(Extended value, TFloatType type)
{
    // Tries 1 to 17 significant digits; 17 settle any double and 9 any single. The single nearest
    // to 0.1 is about 0.10000000149 as an Extended, yet the text 0.1 converts back to it, so the
    // Extended nearest to 0.1 is returned. Other float types pass through unchanged.
    if (type != ftSingle && type != ftDouble)
        return value;
    char text[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*Lg", precision, value);
        const Extended back = std::strtold(text, nullptr);
        if (type == ftSingle ? float(back) == float(value) : double(back) == double(value))
            return back;
    }
    return value;
}
}  // namespace

// Both roots must be set before anything is written: FRoot is handed to GetChildren, while
// FLookupRoot decides how component references are spelled and which event handlers are kept.
FormObject TWriter::WriteRootComponent(TComponent* root)
{
    Verify(root != nullptr);
    FRoot = root;
    FLookupRoot = root;
    return WriteComponent(root);
}

// FCurrent points at a node on this call's stack, and WriteData writes through it. The pointer and
// the writing flag are reset on return and on an exception alike, so a parent continues with its
// own node and no pointer to a dead one remains.
FormObject TWriter::WriteComponent(TComponent* component)
{
    FormObject node;
    node.Name = component->Name();
    node.ClassName = component->ClassName();
    FormObject* saved = FCurrent;
    FCurrent = &node;
    component->SetWriting(true);
    try {
        component->WriteState(*this);
    } catch (...) {
        component->SetWriting(false);
        FCurrent = saved;
        throw;
    }
    component->SetWriting(false);
    FCurrent = saved;
    return node;
}

void TWriter::WriteData(TComponent* instance)
{
    // Taken once, before the children change FCurrent. A child is complete when it is pushed, so
    // growth of the Children vector cannot move a node that is still being written.
    FormObject& node = *FCurrent;
    WriteProperties(instance, AnsiString(), node.Properties);
    instance->GetChildren([this, &node](TComponent* child) { node.Children.push_back(WriteComponent(child)); },
                          FRoot);
}

// Appends in a fixed order: properties from type information, then the lines of a string list,
// then what DefineProperties adds. The prefix is empty or ends in a dot, so "Items." gives
// Items.Strings. An empty string list adds no Strings entry.
void TWriter::WriteProperties(TObject* instance, const AnsiString& prefix, std::vector<FormProperty>& out)
{
    for (const TPropInfo* info : GetPropList(instance->ClassType()))
        WriteProperty(instance, *info, prefix, out);
    if (auto* strings = dynamic_cast<TStrings*>(instance)) {
        if (strings->Count() > 0) {
            FormValue list;
            list.Type = FormValue::Kind::List;
            for (Integer i = 0; i < strings->Count(); ++i) {
                FormValue item;
                item.Type = FormValue::Kind::String;
                item.Text = strings->Strings(i);
                list.Items.push_back(std::move(item));
            }
            out.push_back(FormProperty{prefix + "Strings", std::move(list), 0});
        }
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(instance)) {
        // DefineProperties is not told the target, so it travels in these members. The old values
        // are saved because a callback that writes a collection comes through here again for each
        // item.
        std::vector<FormProperty>* savedTarget = FDefineTarget;
        const AnsiString savedPrefix = FDefinePrefix;
        FDefineTarget = &out;
        FDefinePrefix = prefix;
        persistent->DefineProperties(*this);
        FDefineTarget = savedTarget;
        FDefinePrefix = savedPrefix;
    }
}

// Returning early leaves the property out of the text. Otherwise one entry is added under prefix
// plus name, except for a plain sub-object, which can add several through WriteProperties.
void TWriter::WriteProperty(TObject* instance, const TPropInfo& info, const AnsiString& prefix,
                            std::vector<FormProperty>& out)
{
    if (!info.Get || !IsStoredProp(instance, info))
        return;
    FormValue value;
    switch (info.Kind) {
    case tkInteger:
    case tkInt64: {
        const Int64 number = GetOrdProp(instance, info);
        AnsiString ident;
        if (info.Idents != nullptr && info.Idents->IntToIdent != nullptr && info.Idents->IntToIdent(number, ident)) {
            value.Type = FormValue::Kind::Ident;
            value.Text = ident;
        } else {
            value.Type = FormValue::Kind::Integer;
            value.Int = number;
        }
        break;
    }
    case tkChar:
    case tkWChar:
        value.Type = FormValue::Kind::String;
        value.Text = AnsiString(1, char(GetOrdProp(instance, info)));
        break;
    case tkEnumeration:
        value.Type = FormValue::Kind::Ident;
        value.Text = info.EnumInfo != nullptr ? GetEnumName(*info.EnumInfo, Integer(GetOrdProp(instance, info)))
                                              : AnsiString();
        // An ordinal without a name has no text form, so the write fails instead of dropping the
        // value.
        if (value.Text.empty())
            throw EWriteError(SWriteError);
        break;
    case tkSet: {
        value.Type = FormValue::Kind::Set;
        const UInt64 mask = UInt64(GetOrdProp(instance, info));
        // Bit n stands for ordinal n: mask 5 has bits 0 and 2 set and gives the names of ordinals
        // 0 and 2, in that order. Mask 0 is still written, as [].
        for (Integer ordinal = 0; ordinal < 64; ++ordinal) {
            if ((mask >> ordinal & 1) == 0)
                continue;
            AnsiString name = info.EnumInfo != nullptr ? GetEnumName(*info.EnumInfo, ordinal) : AnsiString();
            if (name.empty())
                throw EWriteError(SWriteError);
            value.Names.push_back(std::move(name));
        }
        break;
    }
    case tkFloat: {
        const Extended number = GetFloatProp(instance, info);
        // Zero is left out only when the property has no default; with one, the zero is written.
        if (number == 0 && !info.HasDefault)
            return;
        if (!std::isfinite(number))
            throw EWriteError(SWriteError);
        value.Type = FormValue::Kind::Float;
        value.Float = Shortest(number, info.FloatType);
        value.FloatSuffix = info.FloatType == ftSingle ? 's' : info.FloatType == ftCurr ? 'c' : 0;
        break;
    }
    case tkString:
    case tkLString:
    case tkWString:
        value.Type = FormValue::Kind::String;
        value.Text = GetStrProp(instance, info);
        if (value.Text.empty())
            return;
        break;
    case tkClass: {
        TObject* object = GetObjectProp(instance, info);
        if (object == nullptr)
            return;
        // Components are tested first because they are written as references, by name. Their
        // properties are not followed from here, so components that refer to each other cannot
        // cause endless recursion.
        if (auto* component = dynamic_cast<TComponent*>(object)) {
            value.Type = FormValue::Kind::Ident;
            // The bare name serves for the root, for what it owns and for a component without an
            // owner; otherwise the owner's name and a dot go in front. If either name needed is
            // empty, the reference is left out.
            if (component == FLookupRoot || component->Owner() == FLookupRoot || component->Owner() == nullptr)
                value.Text = component->Name();
            else if (!component->Owner()->Name().empty())
                value.Text = component->Owner()->Name() + "." + component->Name();
            if (component->Name().empty() || value.Text.empty())
                return;
            break;
        }
        if (auto* collection = dynamic_cast<TCollection*>(object)) {
            if (collection->Count() == 0)
                return;
            value = CollectionValue(collection);
            break;
        }
        // The object has no value of its own: its properties go into the same list under a longer
        // prefix, so Font adds Font.Name and the like. The return skips the push at the end.
        WriteProperties(object, prefix + info.Name + ".", out);
        return;
    }
    case tkVariant: {
        const Variant variant = GetVariantProp(instance, info);
        // Left out of a property, although VariantToFormValue would give nil for an empty variant.
        if (variant.Type() == varEmpty)
            return;
        value = VariantToFormValue(variant);
        break;
    }
    case tkMethod: {
        TMethod method = GetMethodProp(instance, info);
        // A handler another component stood in for is written as the one it stands in for.
        if (const auto* standIn = dynamic_cast<const IHandlerStandIn*>(method.Data);
            standIn != nullptr && method.Data != FLookupRoot)
            method = standIn->StoodInHandler(method);
        // The text carries only a method name, looked up in the root's class, so a handler on
        // another object cannot be expressed and is left out. This test must follow the step
        // above, which can change Data.
        if (!method.IsAssigned() || method.Data != FLookupRoot)
            return;
        value.Type = FormValue::Kind::Ident;
        value.Text = MethodName(FLookupRoot->ClassType(), method);
        if (value.Text.empty())
            return;
        break;
    }
    default:
        return;
    }
    out.push_back(FormProperty{prefix + info.Name, std::move(value), 0});
}

FormValue TWriter::CollectionValue(TCollection* collection)
{
    FormValue value;
    value.Type = FormValue::Kind::Collection;
    for (Integer i = 0; i < collection->Count(); ++i) {
        FormValue::CollectionItem item;
        // The prefix starts empty again, because names between item and end are relative to the
        // item.
        WriteProperties(collection->Items(i), AnsiString(), item.Properties);
        value.CollectionItems.push_back(std::move(item));
    }
    return value;
}

// Runs writeData with a fresh vector to collect into, then makes one property of the result. The
// callback must produce exactly one value: two WriteInteger calls in a row are refused, but the
// same two between WriteListBegin and WriteListEnd form one list.
void TWriter::DefineProperty(const AnsiString& name, TReaderProc, TWriterProc writeData, bool hasData)
{
    if (!hasData || !writeData || FDefineTarget == nullptr)
        return;
    std::vector<FormProperty>* target = FDefineTarget;
    const AnsiString prefix = FDefinePrefix;
    std::vector<FormValue> values;
    // The outer stack is set aside because writeData can lead back here, through WriteCollection
    // and an item that defines properties of its own.
    auto savedValues = std::move(FValues);
    FValues.assign(1, &values);
    try {
        writeData(*this);
    } catch (...) {
        FValues = std::move(savedValues);
        throw;
    }
    // One remaining entry means that the lists opened were closed again. It has to be checked
    // before the saved stack replaces this one.
    const bool balanced = FValues.size() == 1;
    FValues = std::move(savedValues);
    if (!balanced || values.size() != 1)
        throw EWriteError(SWriteError);
    target->push_back(FormProperty{prefix + name, std::move(values[0]), 0});
}

void TWriter::DefineBinaryProperty(const AnsiString& name, TStreamProc, TStreamProc writeData, bool hasData)
{
    if (!hasData || !writeData || FDefineTarget == nullptr)
        return;
    TMemoryStream stream;
    writeData(stream);
    FormValue value;
    value.Type = FormValue::Kind::Binary;
    const Int64 size = stream.Size();
    value.Text.resize(std::size_t(size));
    // Writing leaves the position where it stopped, so it returns to the start before the bytes
    // are read back. Empty data skips the read but still adds a property, printed as {}.
    stream.SetPosition(0);
    if (size > 0)
        stream.ReadBuffer(value.Text.data(), Longint(size));
    FDefineTarget->push_back(FormProperty{FDefinePrefix + name, std::move(value), 0});
}

// Adds to the innermost open list, or to the vector that DefineProperty put at the bottom. With an
// empty stack there is nowhere to write, and the call fails.
void TWriter::Push(FormValue value)
{
    if (FValues.empty())
        throw EWriteError(SWriteError);
    FValues.back()->push_back(std::move(value));
}

void TWriter::WriteInteger(Int64 number)
{
    FormValue value;
    value.Type = FormValue::Kind::Integer;
    value.Int = number;
    Push(std::move(value));
}

void TWriter::WriteString(const AnsiString& text)
{
    FormValue value;
    value.Type = FormValue::Kind::String;
    value.Text = text;
    Push(std::move(value));
}

void TWriter::WriteIdent(const AnsiString& ident)
{
    FormValue value;
    value.Type = FormValue::Kind::Ident;
    value.Text = ident;
    Push(std::move(value));
}

void TWriter::WriteBoolean(bool flag)
{
    WriteIdent(flag ? "True" : "False");
}

void TWriter::WriteFloat(Extended number)
{
    if (!std::isfinite(number))
        throw EWriteError(SWriteError);
    FormValue value;
    value.Type = FormValue::Kind::Float;
    value.Float = number;
    Push(std::move(value));
}

void TWriter::WriteSingle(Single number)
{
    // WriteFloat either throws or leaves its value last in the open list, so back() on the next
    // line is that value.
    WriteFloat(Shortest(number, ftSingle));
    FValues.back()->back().FloatSuffix = 's';
}

void TWriter::WriteCurrency(Extended number)
{
    WriteFloat(number);
    FValues.back()->back().FloatSuffix = 'c';
}

void TWriter::WriteDate(TDateTime number)
{
    WriteFloat(Shortest(number, ftDouble));
    FValues.back()->back().FloatSuffix = 'd';
}

void TWriter::WriteBinary(const AnsiString& bytes)
{
    FormValue value;
    value.Type = FormValue::Kind::Binary;
    value.Text = bytes;
    Push(std::move(value));
}

void TWriter::WriteListBegin()
{
    FormValue value;
    value.Type = FormValue::Kind::List;
    Push(std::move(value));
    // Points into the list value just pushed. The pointer holds because Push adds only to the top
    // vector: while this list is open, the vector around it cannot grow and move it.
    FValues.push_back(&FValues.back()->back().Items);
}

void TWriter::WriteListEnd()
{
    // The bottom entry belongs to DefineProperty, so an end without a begin is refused.
    if (FValues.size() < 2)
        throw EWriteError(SWriteError);
    FValues.pop_back();
}

void TWriter::WriteCollection(TCollection* collection)
{
    Push(CollectionValue(collection));
}

FormValue VariantToFormValue(const Variant& source)
{
    const Variant& variant = source.Target();
    FormValue value;
    const TVarType type = variant.Type();
    // Tested before the type is masked, since masking strips the array flag and the element type
    // would then pass for a plain value.
    if ((type & varArray) != 0)
        throw EWriteError(SWriteError);
    try {
        switch (type & varTypeMask) {
        case varEmpty:
            value.Type = FormValue::Kind::Ident;
            value.Text = "nil";
            return value;
        case varNull:
            value.Type = FormValue::Kind::Ident;
            value.Text = "Null";
            return value;
        case varBoolean:
            value.Type = FormValue::Kind::Ident;
            value.Text = variant.AsBoolean() ? "True" : "False";
            return value;
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
        case varLongWord:
        case varInt64:
            value.Type = FormValue::Kind::Integer;
            value.Int = variant.AsInt64();
            return value;
        case varSingle:
        case varDouble:
        case varCurrency:
        case varDate: {
            const Extended number = variant.AsExtended();
            if (!std::isfinite(number))
                throw EWriteError(SWriteError);
            value.Type = FormValue::Kind::Float;
            const TVarType base = type & varTypeMask;
            // Single, double and date values are shortened for the type they came from; currency
            // keeps its number. The suffix tells what the digits alone would lose: a date of 1.5
            // is written 1.5d, a double plain 1.5.
            value.Float = base == varSingle ? Shortest(number, ftSingle)
                          : base == varCurrency ? number
                                                : Shortest(number, ftDouble);
            value.FloatSuffix = base == varSingle ? 's' : base == varCurrency ? 'c' : base == varDate ? 'd' : 0;
            return value;
        }
        default:
            value.Type = FormValue::Kind::String;
            value.Text = variant.AsString();
            return value;
        }
    } catch (const EVariantError&) {
        // A variant that cannot be converted is reported with the same error type as other values
        // that cannot be written.
        throw EWriteError(SWriteError);
    }
}

AnsiString WriteComponentText(TComponent* root)
{
    // The tree is finished before printing starts, so a property that cannot be written raises
    // before any text exists.
    TWriter writer;
    return FormatFormDescription(writer.WriteRootComponent(root));
}
