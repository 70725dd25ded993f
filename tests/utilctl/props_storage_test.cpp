/*
 * Tests how published properties are turned into section/key/text entries and read back. A sample
 * component publishes one property of each kind, and an in-memory map stands behind the storage's
 * handlers, so a test can inspect what was written or plant text of its own before a load.
 * Property lines have to be resolved against the root form first, because that step attaches to
 * each line the component it names. Later tests cover nested sections, damaged values, references
 * to other forms and the parsing of the lines themselves.
 */
#include "utilctl/props_storage.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <map>
#include <memory>
#include <utility>

enum TSampleColor
{
    scRed,
    scGreen,
    scBlue
};
using TSampleColors = TSet<TSampleColor>;
// The names stand in the order of the enumerators, so an addition to one list needs the same place
// in the other.
const TEnumInfo SampleColorInfo{{"scRed", "scGreen", "scBlue"}};

// A sub-object whose properties are stored under its owner's key (the way a font is).
class TSampleFont : public TPersistent
{
    DECLARE_CLASS(TSampleFont, TPersistent)
public:
    Integer FSize = 8;
    AnsiString FName = "Arial";
};

// An element of the sample collection. Its published fields end up under keys made of the item's
// index and the field, such as Item1_Weight.
class TSampleItem : public TCollectionItem
{
    DECLARE_CLASS(TSampleItem, TCollectionItem)
public:
    explicit TSampleItem(TCollection* collection) : TCollectionItem(collection) {}
    Integer FWeight = 0;
    AnsiString FCaption;
};

// One published property of every kind the storage handles.
class TSampleComponent : public TComponent
{
    DECLARE_CLASS(TSampleComponent, TComponent)
public:
    explicit TSampleComponent(TComponent* owner) : TComponent(owner) {}
    TStrings* GetLines() const { return FLines.get(); }
    // Copies the strings instead of taking the pointer, so the component keeps its own list and
    // the caller keeps the one passed in.
    void SetLines(TStrings* value) { FLines->SetStrings(*value); }
    TCollection* GetItems() const { return FItems.get(); }
    void SetItems(TCollection* value) { FItems->Assign(value); }

    Integer FCount = 0;
    char FLetter = 'a';
    TSampleColor FColor = scRed;
    double FRatio = 0;
    float FSmall = 0;
    AnsiString FCaption;
    TSampleColors FColors;
    bool FFlag = false;
    Int64 FBig = 0;
    Variant FData;
    // Points into this same object, at the member declared below. Taking that address before the
    // font is constructed is fine, since nothing is read through it yet.
    TSampleFont* FFont = &FOwnFont;
    TComponent* FBuddy = nullptr;  // a reference, not owned

private:
    TSampleFont FOwnFont;
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    // Told to create TSampleItem elements, which is what makes the static_casts on Add() and
    // Items() in the tests valid.
    std::unique_ptr<TOwnedCollection> FItems = std::make_unique<TOwnedCollection>(this, ClassOf<TSampleItem>());
};

template <>
void ClassDescription<TSampleFont>::Describe(TClassTables& t)
{
    t.Field("Size", &TSampleFont::FSize);
    t.Field("Name", &TSampleFont::FName);
}
IMPLEMENT_CLASS(TSampleFont)

template <>
void ClassDescription<TSampleItem>::Describe(TClassTables& t)
{
    t.Field("Weight", &TSampleItem::FWeight);
    t.Field("Caption", &TSampleItem::FCaption);
}
IMPLEMENT_CLASS(TSampleItem)

template <>
void ClassDescription<TSampleComponent>::Describe(TClassTables& t)
{
    t.Field("Count", &TSampleComponent::FCount);
    t.Field("Letter", &TSampleComponent::FLetter);
    // The name table goes with the field so that its value can be written as scBlue and not as a
    // number; the set field below needs it for the same reason.
    t.Field("Color", &TSampleComponent::FColor, SampleColorInfo);
    t.Field("Ratio", &TSampleComponent::FRatio);
    t.Field("Small", &TSampleComponent::FSmall);
    t.Field("Caption", &TSampleComponent::FCaption);
    t.Field("Colors", &TSampleComponent::FColors, SampleColorInfo);
    t.Field("Flag", &TSampleComponent::FFlag);
    t.Field("Big", &TSampleComponent::FBig);
    t.Field("Data", &TSampleComponent::FData);
    t.Field("Font", &TSampleComponent::FFont);
    t.Field("Buddy", &TSampleComponent::FBuddy);
    // Lists and collections go through accessors because the fields are unique_ptrs, while the
    // storage works with plain pointers.
    t.Property("Lines", &TSampleComponent::GetLines, &TSampleComponent::SetLines);
    t.Property("Items", &TSampleComponent::GetItems, &TSampleComponent::SetItems);
}
IMPLEMENT_CLASS(TSampleComponent)

namespace
{
// A section/key store in memory, with the storage's three handlers bound to it.
struct MemoryStore
{
    std::map<std::pair<AnsiString, AnsiString>, AnsiString> Values;
    std::vector<AnsiString> Erased;

    // The handlers capture this object's address, so it must stay in place for as long as the
    // storage may call them.
    void Bind(TPropsStorage& storage)
    {
        storage.OnReadString = [this](const AnsiString& section, const AnsiString& ident, const AnsiString& def) {
            const auto it = Values.find({section, ident});
            // A missing key gives the caller's default, so the storage can tell it from a stored
            // value by choosing that default.
            return it != Values.end() ? it->second : def;
        };
        storage.OnWriteString = [this](const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
            Values[{section, ident}] = value;
        };
        storage.OnEraseSection = [this](const AnsiString& section) {
            Erased.push_back(section);
            // Compares the whole section name: erasing "Sec" leaves the entries of
            // "Sec.Edit1_Lines" in place.
            std::erase_if(Values, [&](const auto& entry) { return entry.first.first == section; });
        };
    }
    AnsiString Get(const AnsiString& section, const AnsiString& ident) const
    {
        const auto it = Values.find({section, ident});
        // The marker keeps an absent key apart from one stored with empty text.
        return it != Values.end() ? it->second : "<missing>";
    }
    bool Has(const AnsiString& section, const AnsiString& ident) const { return Values.contains({section, ident}); }
};

// Gives each test a form fmRoot that owns two sample components, Edit1 and Edit2, and a storage
// bound to an empty memory store under the section "Sec".
class PropsStorageTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        FRoot = new TForm(nullptr);
        FRoot->SetName("fmRoot");
        FEdit = new TSampleComponent(FRoot);
        FEdit->SetName("Edit1");
        FOther = new TSampleComponent(FRoot);
        FOther->SetName("Edit2");
        FStore.Bind(FStorage);
        FStorage.Section = "Sec";
    }
    void TearDown() override
    {
        // The components go with the form that owns them, and this happens before the application
        // fixture is taken down.
        delete FRoot;
        FormsAppTest::TearDown();
    }
    // Lines naming properties of Edit1, resolved to the component as the form storage does.
    TStringList& Lines(std::initializer_list<const char*> properties)
    {
        // The same member list is refilled and returned by each call, so a reference from an
        // earlier call shows the newest lines.
        FLines.Clear();
        for (const char* property : properties)
            FLines.Add(JoinStoredItem("Edit1", property));
        ResolveStoredProps(FRoot, FLines, /*fromForm=*/true);
        return FLines;
    }

    TForm* FRoot = nullptr;
    TSampleComponent* FEdit = nullptr;
    TSampleComponent* FOther = nullptr;
    TPropsStorage FStorage;
    MemoryStore FStore;
    TStringList FLines;
};

// Stores a value of every simple kind, checks the exact text, then overwrites the fields and loads
// the same lines. A fault in either direction shows separately, which a plain round trip would not
// give.
TEST_F(PropsStorageTest, EveryKindIsStoredAsTextUnderItsKeyAndLoadsBack)
{
    FEdit->FCount = 42;
    FEdit->FLetter = 'Q';
    FEdit->FColor = scBlue;
    FEdit->FRatio = 2.5;
    FEdit->FSmall = 0.1f;
    FEdit->FCaption = "Привет"_cp;
    FEdit->FColors = TSampleColors{scRed, scBlue};
    FEdit->FFlag = true;
    FEdit->FBig = 1234567890123;
    FEdit->FData = Variant(AnsiString("text"));
    FEdit->FFont->FSize = 11;
    FEdit->FFont->FName = "Tahoma";
    FEdit->FBuddy = FOther;
    TStringList& lines = Lines({"Count", "Letter", "Color", "Ratio", "Small", "Caption", "Colors", "Flag", "Big",
                                "Data", "Font", "Buddy"});
    FStorage.StoreComponentProps(FRoot, lines);

    // Keys are the component and the property joined by an underscore. The font is a single line
    // but yields two keys, FontSize and FontName, with the sub-property appended directly. The
    // float is written as its short form 0.1, and the reference as a bare name because Edit2
    // belongs to the root.
    struct Case { const char* key; AnsiString text; };
    const Case cases[] = {
        {"Edit1_Count", "42"},        {"Edit1_Letter", "Q"},       {"Edit1_Color", "scBlue"},
        {"Edit1_Ratio", "2.5"},       {"Edit1_Small", "0.1"},      {"Edit1_Caption", "Привет"_cp},
        {"Edit1_Colors", "[scRed,scBlue]"}, {"Edit1_Flag", "True"}, {"Edit1_Big", "1234567890123"},
        {"Edit1_Data", "text"},       {"Edit1_FontSize", "11"},    {"Edit1_FontName", "Tahoma"},
        {"Edit1_Buddy", "Edit2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FStore.Get("Sec", c.key), c.text) << c.key;

    // Serves as a wrong but non-null reference, so the load has to look up Edit2 and replace it.
    auto* fresh = new TSampleComponent(nullptr);
    // Each field is moved away from its stored value; otherwise a load that did nothing would
    // pass.
    FEdit->FCount = 0, FEdit->FLetter = 'a', FEdit->FColor = scRed, FEdit->FRatio = 0, FEdit->FSmall = 0;
    FEdit->FCaption = "", FEdit->FColors = {}, FEdit->FFlag = false, FEdit->FBig = 0, FEdit->FData = Variant(AnsiString("old"));
    FEdit->FFont->FSize = 8, FEdit->FFont->FName = "Arial", FEdit->FBuddy = fresh;
    FStorage.LoadComponentProps(FRoot, lines);
    EXPECT_EQ(FEdit->FCount, 42);
    EXPECT_EQ(FEdit->FLetter, 'Q');
    EXPECT_EQ(FEdit->FColor, scBlue);
    EXPECT_DOUBLE_EQ(FEdit->FRatio, 2.5);
    EXPECT_FLOAT_EQ(FEdit->FSmall, 0.1f);
    EXPECT_EQ(FEdit->FCaption, "Привет"_cp);
    EXPECT_EQ(FEdit->FColors, (TSampleColors{scRed, scBlue}));
    EXPECT_TRUE(FEdit->FFlag);
    EXPECT_EQ(FEdit->FBig, 1234567890123);
    EXPECT_EQ(VarToStr(FEdit->FData), "text");
    EXPECT_EQ(FEdit->FFont->FSize, 11);
    EXPECT_EQ(FEdit->FFont->FName, "Tahoma");
    EXPECT_EQ(FEdit->FBuddy, FOther);
    delete fresh;
}

// Kinds differ in how they take bad text. An integer becomes 0, a set drops the names it does not
// know, and an enumeration or a floating-point field keeps the value it had.
TEST_F(PropsStorageTest, BadTextLoadsAsZeroSkipsUnknownMembersAndKeepsOtherValues)
{
    FEdit->FColor = scGreen;
    FEdit->FRatio = 1.5;
    FStore.Values[{"Sec", "Edit1_Count"}] = "many";
    // The spaces around the unknown name also show that members are trimmed and that parsing goes
    // on to scBlue after it.
    FStore.Values[{"Sec", "Edit1_Colors"}] = "[scRed, purple ,scBlue]";
    FStore.Values[{"Sec", "Edit1_Color"}] = "scMauve";
    FStore.Values[{"Sec", "Edit1_Ratio"}] = "1.2.3";
    // Starts at 9 so that the expected 0 proves a write and not an untouched field.
    FEdit->FCount = 9;
    FStorage.LoadComponentProps(FRoot, Lines({"Count", "Colors", "Color", "Ratio"}));
    EXPECT_EQ(FEdit->FCount, 0);
    EXPECT_EQ(FEdit->FColors, (TSampleColors{scRed, scBlue}));
    EXPECT_EQ(FEdit->FColor, scGreen);
    EXPECT_DOUBLE_EQ(FEdit->FRatio, 1.5);
}

// A string list gets a section named after the storage's section and the property key, holding
// Count and the lines as Item0, Item1 and so on.
TEST_F(PropsStorageTest, StringListsLiveInTheirOwnSection)
{
    FEdit->GetLines()->Add("one");
    FEdit->GetLines()->Add("two");
    FStorage.StoreComponentProps(FRoot, Lines({"Lines"}));
    EXPECT_EQ(FStore.Get("Sec.Edit1_Lines", "Count"), "2");
    EXPECT_EQ(FStore.Get("Sec.Edit1_Lines", "Item1"), "two");

    FEdit->GetLines()->Clear();
    // This line must be gone after the load: the stored strings replace the list and are not
    // appended to it.
    FEdit->GetLines()->Add("kept");
    FStorage.LoadComponentProps(FRoot, Lines({"Lines"}));
    EXPECT_EQ(FEdit->GetLines()->Text(), "one\r\ntwo\r\n");

    // An empty list erases its section and writes nothing; loading that leaves a list alone.
    FEdit->GetLines()->Clear();
    FStorage.StoreComponentProps(FRoot, Lines({"Lines"}));
    EXPECT_FALSE(FStore.Has("Sec.Edit1_Lines", "Count"));
    FEdit->GetLines()->Add("kept");
    FStorage.LoadComponentProps(FRoot, Lines({"Lines"}));
    EXPECT_EQ(FEdit->GetLines()->Text(), "kept\r\n");
}

TEST_F(PropsStorageTest, CollectionItemsAreStoredByNestedStoragesAndRebuiltOnLoad)
{
    for (Integer weight : {3, 5}) {
        auto* item = static_cast<TSampleItem*>(FEdit->GetItems()->Add());
        item->FWeight = weight;
        item->FCaption = "w" + std::to_string(weight);
    }
    FStorage.StoreComponentProps(FRoot, Lines({"Items"}));
    // The collection's count sits in the owner's section, under the property key with ".Count"
    // added, while the items have a section of their own. A string list keeps its count inside its
    // own section.
    EXPECT_EQ(FStore.Get("Sec", "Edit1_Items.Count"), "2");
    EXPECT_EQ(FStore.Get("Sec.Edit1_Items", "Item1_Weight"), "5");
    EXPECT_EQ(FStore.Get("Sec.Edit1_Items", "Item0_Caption"), "w3");

    FEdit->GetItems()->Clear();
    // A leftover item with default values. The count of 2 after the load, not 3, shows that the
    // old items were removed first.
    FEdit->GetItems()->Add();
    FStorage.LoadComponentProps(FRoot, Lines({"Items"}));
    ASSERT_EQ(FEdit->GetItems()->Count(), 2);
    EXPECT_EQ(static_cast<TSampleItem*>(FEdit->GetItems()->Items(0))->FWeight, 3);
    EXPECT_EQ(static_cast<TSampleItem*>(FEdit->GetItems()->Items(1))->FCaption, "w5");
}

TEST_F(PropsStorageTest, AnImplausibleStoredCountLeavesListsAndCollectionsAsTheyAre)
{
    // A count from an edited file must not make the load read or add billions of items.
    for (const char* count : {"2000000000", "-3"}) {
        // Both properties start with one entry in each round, so a cleared or an enlarged one
        // would be noticed.
        FEdit->GetLines()->Clear();
        FEdit->GetLines()->Add("kept");
        FEdit->GetItems()->Clear();
        FEdit->GetItems()->Add();
        FStore.Values[{"Sec.Edit1_Lines", "Count"}] = count;
        FStore.Values[{"Sec", "Edit1_Items.Count"}] = count;
        FStorage.LoadComponentProps(FRoot, Lines({"Lines", "Items"}));
        EXPECT_EQ(FEdit->GetLines()->Text(), "kept\r\n") << count;
        EXPECT_EQ(FEdit->GetItems()->Count(), 1) << count;
    }
}

// A reference is written as a bare name when the root owns the component, as owner.name when
// another form does, and as "(null)" when it is empty.
TEST_F(PropsStorageTest, ReferencesNameTheirOwnerWhenItIsNotTheRoot)
{
    auto* other = new TForm(nullptr);
    other->SetName("fmOther");
    auto* button = new TComponent(other);
    button->SetName("btOk");
    auto* unnamed = new TForm(nullptr);
    auto* orphanOwned = new TComponent(unnamed);
    orphanOwned->SetName("btCancel");

    struct Case { TComponent* reference; const char* text; };
    // The last case has an owner without a name, for which "Form" is written instead.
    const Case cases[] = {{nullptr, "(null)"}, {FOther, "Edit2"}, {button, "fmOther.btOk"}, {orphanOwned, "Form.btCancel"}};
    for (const Case& c : cases) {
        FEdit->FBuddy = c.reference;
        FStorage.StoreComponentProps(FRoot, Lines({"Buddy"}));
        EXPECT_EQ(FStore.Get("Sec", "Edit1_Buddy"), c.text);
    }

    struct Load { const char* text; TComponent* expected; };
    // Reading accepts the null marker in any case, here in capitals, and finds components of other
    // forms through the form's name. A name that cannot be found there clears the reference.
    const Load loads[] = {{"fmOther.btOk", button}, {"(NULL)", nullptr}, {"Edit2", FOther}, {"fmOther.btMissing", nullptr}};
    for (const Load& l : loads) {
        // Starts as a reference to itself, which no case expects, so a nullptr result must come
        // from the load.
        FEdit->FBuddy = FEdit;
        FStore.Values[{"Sec", "Edit1_Buddy"}] = l.text;
        FStorage.LoadComponentProps(FRoot, Lines({"Buddy"}));
        EXPECT_EQ(FEdit->FBuddy, l.expected) << l.text;
    }
    // An empty value changes nothing.
    FEdit->FBuddy = FEdit;
    FStore.Values[{"Sec", "Edit1_Buddy"}] = "";
    FStorage.LoadComponentProps(FRoot, Lines({"Buddy"}));
    EXPECT_EQ(FEdit->FBuddy, FEdit);
    FEdit->FBuddy = nullptr;
    delete unnamed;
    delete other;
}

// The line is cut at its first dot, so "Font.Size" stays whole as the property. A line with one
// half missing is refused, yet the half that was found is still returned.
TEST(StoredItems, SplitTrimsAndNeedsBothNames)
{
    struct Case { const char* line; bool valid; const char* component; const char* property; };
    const Case cases[] = {
        {" Edit1 . Font.Size ", true, "Edit1", "Font.Size"},
        {"Edit1.Caption", true, "Edit1", "Caption"},
        {".Caption", false, "", "Caption"},
        {"Edit1. ", false, "Edit1", ""},
        {"NoDot", false, "", ""},
    };
    for (const Case& c : cases) {
        // Declared anew in each round, so text from an earlier case cannot pass for a result.
        AnsiString component;
        AnsiString property;
        EXPECT_EQ(SplitStoredItem(c.line, component, property), c.valid) << c.line;
        EXPECT_EQ(component, c.component) << c.line;
        EXPECT_EQ(property, c.property) << c.line;
    }
}

// With fromForm set, the names in the lines are looked up and lines without a component are
// dropped: four go in and two remain. Without it the attached objects lead, so a renamed component
// updates its line.
TEST_F(PropsStorageTest, ResolvingAttachesComponentsFollowsRenamesAndDropsTheRest)
{
    TStringList lines;
    lines.Add("Edit1.Count");
    lines.Add("Missing.Count");
    lines.Add("bad line");
    lines.Add("Edit2.Caption");
    ResolveStoredProps(FRoot, lines, /*fromForm=*/true);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Objects(0), FEdit);
    EXPECT_EQ(lines.Objects(1), FOther);

    FOther->SetName("edRenamed");
    ResolveStoredProps(FRoot, lines, /*fromForm=*/false);
    EXPECT_EQ(lines.Strings(1), "edRenamed.Caption");
    // A line whose object is gone has nothing to take a name from, so the next pass removes it
    // although Edit1 still exists on the form.
    lines.PutObject(0, nullptr);
    ResolveStoredProps(FRoot, lines, /*fromForm=*/false);
    EXPECT_EQ(lines.Text(), "edRenamed.Caption\r\n");
}
}  // namespace
