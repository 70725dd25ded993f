#pragma once

#include "platform/classes/form_text.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/class_tables.h"

#include <memory>
#include <string_view>
#include <vector>

class TCollection;
class TComponent;

// Loads a form description into components. The text is parsed whole first; then the reader
//   1. creates each object through the class registry, owned by the root (or by the enclosing
//      component's GetChildOwner) and parented to the enclosing component's GetChildParent;
//   2. sets published properties, collection items and defined properties, in text order;
//   3. binds events to the root's published methods by name;
//   4. resolves component references once everything exists, so a reference may name a
//      component that comes later in the text;
//   5. calls Loaded on every component it loaded, root first, in creation order.
// An error names the line and the property; a component created for the failing object is freed.
// A reference of the form "Form.Component" whose form is not found stays nil (another form may
// not exist yet); an unknown plain name is an error.
class TReader : public TFiler
{
public:
    explicit TReader(std::string_view text);
    // Reads a description parsed before (the parsed tree is only read, so readers may share it).
    explicit TReader(std::shared_ptr<const FormObject> description);
    ~TReader() override;

    // Reads the description into an existing root; its class name must match (ignoring case).
    void ReadRootComponent(TComponent* root);

    // Reads the current object's properties and children into instance (TComponent::ReadState).
    void ReadData(TComponent* instance);
    TComponent* Parent() const { return FParent; }
    TComponent* Owner() const { return FOwner; }
    const FormObject& Description() const { return *FTree; }
    // Objects of the description (by name, anywhere beneath the root) not to make, nor anything
    // beneath them: a form whose description holds parts only one of its modes uses leaves them
    // out rather than making them and freeing them again. Nothing outside them may refer to them.
    void LeaveOut(std::vector<AnsiString> names) { FLeftOut = std::move(names); }

    void DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc writeData,
                        bool hasData) override;
    void DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc writeData,
                              bool hasData) override;

    // The value of a defined property, read in order by its read procedure. Each raises
    // EReadError "Invalid property value" when the next value is of another kind.
    FormValue::Kind NextValue() const;
    Int64 ReadInteger();
    AnsiString ReadString();
    AnsiString ReadIdent();
    bool ReadBoolean();
    Extended ReadFloat();
    AnsiString ReadBinary();
    void ReadListBegin();
    bool EndOfList() const;
    void ReadListEnd();
    void ReadCollection(TCollection* collection);
    // Reads the properties of a collection entry into an object of the caller's choosing (a
    // defined property that keeps its entries elsewhere than in a collection).
    void ReadProperties(TObject* instance, const std::vector<FormProperty>& properties);
    // The next value whatever its kind, for properties that store typed values (a float's
    // suffix tells single, currency and date apart; nil and Null are identifiers).
    const FormValue& ReadValue();
    // The next value as a variant (integers, floats by suffix, strings, True/False, Null, nil).
    Variant ReadVariant();

private:
    struct Fixup
    {
        TObject* Instance;
        const TPropInfo* Info;
        AnsiString Target;
        AnsiString Property;
        Integer Line;
    };
    struct Cursor
    {
        const std::vector<FormValue>* Items;
        std::size_t Index;
    };

    void ReadComponent(const FormObject& node);
    bool IsLeftOut(const FormObject& node) const;
    void ReadProperty(TObject* instance, const FormProperty& property);
    void SetProperty(TObject* instance, const TPropInfo& info, const FormValue& value, const FormProperty& property);
    bool ReadDefinedProperty(TObject* instance, std::string_view name, const FormValue& value);
    void ReadCollectionValue(TCollection* collection, const FormValue& value);
    void ResolveFixups();
    const FormValue& Take();
    const FormValue& Peek() const;
    [[noreturn]] void Invalid(std::string_view what) const;

    std::shared_ptr<const FormObject> FTree;
    const FormObject* FCurrent = nullptr;
    TComponent* FParent = nullptr;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FLoaded;
    std::vector<Fixup> FFixups;
    std::vector<Cursor> FCursors;      // values of the defined property being read
    std::vector<FormValue> FDefinedValue;
    AnsiString FDefineName;            // the defined property the text names
    bool FDefineHandled = false;
    std::vector<AnsiString> FLeftOut;
};

// A form value as a variant: an integer (32 bits when it fits), a float by its suffix (single,
// currency, date, else double), a string, True/False, Null or nil (empty). Anything else raises
// EReadError "Invalid property value".
Variant FormValueToVariant(const FormValue& value);

// Loads text into an existing root component (a form's constructor does this with its own
// description).
void ReadComponentText(TComponent* root, std::string_view text);
// Loads a parsed description into an existing root.
void ReadComponentDescription(TComponent* root, std::shared_ptr<const FormObject> description);
// Creates the root through the class registry, owned by owner, and loads the text into it.
TComponent* CreateComponentFromText(std::string_view text, TComponent* owner);
