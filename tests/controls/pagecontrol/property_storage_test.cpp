/*
 * Tests saving and restoring published properties through the registry, INI files and streams, and
 * the store component that does this when a form is created and destroyed. TcxStorage walks an
 * object's described properties and hands them to a writer or takes them from a reader; the tests
 * also use writers and readers directly to check the stored format. Form tests list components and
 * property names in a TcxPropertiesStore, let it hook the form's handlers, and look at the keys
 * after the form is deleted. Registry contents live in a settings store that the fixture replaces
 * for each test, while INI tests use a temporary folder of their own.
 */
#include "controls/pagecontrol/properties_store.h"
#include "controls/pagecontrol/property_storage.h"
#include "controls/pagecontrol/property_storage_ini.h"
#include "controls/pagecontrol/property_storage_registry.h"
#include "controls/pagecontrol/property_storage_stream.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/forms.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <vector>

// A plain object with one published property of each stored kind.
class TStoredThing : public TPersistent
{
    DECLARE_CLASS(TStoredThing, TPersistent)

public:
    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& v) { FCaption = v; }
    double GetRatio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    Integer GetCount() const { return FCount; }
    void SetCount(Integer v) { FCount = v; }

    // The fields are public so that tests can fill and compare them directly, while storage goes
    // through the described properties. The initial values differ from those stored by the
    // registry test, so a value that was not restored shows.
    AnsiString FCaption;
    double FRatio = 0;
    bool FChecked = false;
    Integer FCount = 0;
};

template <>
void ClassDescription<TStoredThing>::Describe(TClassTables& t)
{
    // These names become the value names in storage. Tests rely on there being four of them: four
    // registry values, or five INI lines with the section header.
    t.Property("Caption", &TStoredThing::GetCaption, &TStoredThing::SetCaption);
    t.Property("Ratio", &TStoredThing::GetRatio, &TStoredThing::SetRatio);
    t.Property("Checked", &TStoredThing::GetChecked, &TStoredThing::SetChecked);
    t.Property("Count", &TStoredThing::GetCount, &TStoredThing::SetCount);
}
IMPLEMENT_CLASS(TStoredThing)

// A form whose description names its own creation and destruction handlers.
class TStoreHookedForm : public TForm
{
    DECLARE_CLASS(TStoreHookedForm, TForm)

public:
    explicit TStoreHookedForm(TComponent* owner) : TForm(owner) {}
    // Handler names in the order of the calls, so a test can check both that each ran and which
    // came first.
    std::vector<const char*> Calls;
    void FormCreate(TObject*) { Calls.push_back("FormCreate"); }
    void FormDestroy(TObject*) { Calls.push_back("FormDestroy"); }
};

template <>
void ClassDescription<TStoreHookedForm>::Describe(TClassTables& t)
{
    // Registering the methods by name lets form text such as "OnCreate = FormCreate" find them,
    // and lets the form writer turn the handler back into that name.
    t.Method("FormCreate", &TStoreHookedForm::FormCreate);
    t.Method("FormDestroy", &TStoreHookedForm::FormDestroy);
}
IMPLEMENT_CLASS(TStoreHookedForm)

namespace
{
// The subkey names, or with values the value names, of a key.
std::vector<AnsiString> NamesIn(const AnsiString& key, bool values)
{
    TRegistry registry(KEY_READ);
    std::vector<AnsiString> names;
    // A missing key gives an empty list, just as an empty key does. Tests that need the key to
    // exist must check that separately.
    if (!registry.OpenKeyReadOnly(key))
        return names;
    TStringList list;
    if (values)
        registry.GetValueNames(list);
    else
        registry.GetKeyNames(list);
    for (Integer i = 0; i < list.Count(); ++i)
        names.push_back(list.Strings(i));
    return names;
}
std::vector<AnsiString> KeyNames(const AnsiString& key) { return NamesIn(key, false); }
std::vector<AnsiString> ValueNames(const AnsiString& key) { return NamesIn(key, true); }

// Gives each test a new, empty settings store, so keys written by one test cannot be found by the
// next. The store is taken away before the base class shuts down, in the reverse of the order of
// setup.
class PropertyStorageTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        UseSettingsStore(std::make_unique<SettingsStore>());
    }
    void TearDown() override
    {
        UseSettingsStore(nullptr);
        FoundationAppTest::TearDown();
    }
};

// A form with a store as the program's main window carries it.
struct StoredForm
{
    explicit StoredForm(TcxStorageType type = stRegistry)
    {
        Form = new TForm(nullptr);
        // The handlers are set before Open, because the store takes over whatever handlers the
        // form has at that time. They capture this, so the struct must stay where it is and
        // outlive the form.
        Form->OnCreate = [this](TObject*) { ++Created; };
        Form->OnDestroy = [this](TObject*) { ++Destroyed; };
        // The form owns the panel and the store, so deleting the form frees both.
        Panel = new TPanel(Form);
        Panel->SetName("Panel1");
        Panel->SetParent(Form);
        Store = new TcxPropertiesStore(Form);
        Store->SetName("cxPropertiesStore1");
        Store->SetStorageType(type);
        Store->SetStorageName("cxPropertiesStore1");
    }
    void Open()
    {
        // Does by hand what loading and showing a form would do. Loaded must come first: it puts
        // the store in front of the form's handlers, so the OnCreate call restores properties and
        // then runs the original handler.
        Store->Loaded();
        Form->OnCreate(Form);
    }
    // Deleting the form fires OnDestroy, which is when an active registry store writes. Form,
    // Panel and Store must not be used afterwards, but the counters can still be read.
    void Close() { delete Form; }

    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    TcxPropertiesStore* Store = nullptr;
    int Created = 0;
    int Destroyed = 0;
};
}  // namespace

TEST_F(PropertyStorageTest, MainWindowCycleLeavesOneEmptyComponentEntryAndRestartChangesNothing)
{
    // Something left from an older run disappears: the key is written again from scratch.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\cxPropertiesStore1\\Stale", true));
        registry.WriteInteger("Old", 1);
    }
    std::string first;
    // The second run starts from what the first one left and has to produce exactly the same
    // contents.
    for (int run = 0; run < 2; ++run) {
        StoredForm window;
        // The item has no component assigned, so it is stored under the made-up name Component0.
        window.Store->GetComponents()->Add();
        window.Open();
        EXPECT_EQ(window.Created, 1);
        window.Close();
        EXPECT_EQ(KeyNames("\\cxPropertiesStore1"), std::vector<AnsiString>{"Component0"});
        EXPECT_TRUE(ValueNames("\\cxPropertiesStore1\\Component0").empty());
        // The class name sits in a subkey called [ClassName], not among the values, so it cannot
        // clash with a property. That is why Component0 itself has no values.
        EXPECT_EQ(KeyNames("\\cxPropertiesStore1\\Component0"), std::vector<AnsiString>{"[ClassName]"});
        TRegistry registry(KEY_READ);
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\cxPropertiesStore1\\Component0\\[ClassName]"));
        EXPECT_EQ(registry.ReadString("ClassName"), "TcxPropertiesStoreComponent");
        // The text of the whole settings store is compared, so a stray key anywhere would show,
        // not just one under the store's name.
        if (run == 0)
            first = CurrentSettingsStore().SaveText();
        else
            EXPECT_EQ(CurrentSettingsStore().SaveText(), first);
    }
}

TEST_F(PropertyStorageTest, StoreRestoresBeforeAndStoresAfterTheFormsOwnHandlers)
{
    std::vector<std::string> order;
    {
        StoredForm window;
        auto* item = static_cast<TcxPropertiesStoreComponent*>(window.Store->GetComponents()->Add());
        item->SetComponent(window.Panel);
        // "Font.Name" is a path to one value inside the font, while "Font" stores the whole
        // object. The checks below show the two different layouts.
        item->GetProperties()->Add("Font.Name");
        item->GetProperties()->Add("Font");
        // Replaces the counting handler. The font is changed only here, so Arial can reach the
        // registry only if the store writes after the form's own handler has run.
        window.Form->OnDestroy = [&](TObject*) {
            order.push_back("destroy");
            window.Panel->GetFont()->SetName("Arial");
        };
        window.Open();
        window.Close();
    }
    EXPECT_EQ(order, std::vector<std::string>{"destroy"});
    {
        TRegistry registry(KEY_READ);
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\cxPropertiesStore1\\Panel1"));
        // Strings are kept with quotes around them. The path "Font.Name" is a plain value of
        // Panel1, dot included.
        EXPECT_EQ(registry.ReadString("Font.Name"), "\"Arial\"");
        // The whole font becomes a subkey of Panel1 with its own class name and values.
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\cxPropertiesStore1\\Panel1\\Font\\[ClassName]"));
        EXPECT_EQ(registry.ReadString("ClassName"), "TFont");
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\cxPropertiesStore1\\Panel1\\Font"));
        EXPECT_EQ(registry.ReadString("Name"), "\"Arial\"");
    }
    StoredForm again;
    auto* item = static_cast<TcxPropertiesStoreComponent*>(again.Store->GetComponents()->Add());
    item->SetComponent(again.Panel);
    item->GetProperties()->Add("Font.Name");
    AnsiString seenInCreate;
    // Records the font name as the form's own handler sees it. Arial here proves that the
    // restoring was done before the handler was called.
    again.Form->OnCreate = [&](TObject*) { seenInCreate = again.Panel->GetFont()->GetName(); };
    again.Open();
    EXPECT_EQ(seenInCreate, "Arial");
    // An inactive store writes nothing when the form closes.
    again.Store->SetActive(false);
    again.Close();
}

// A stored value the property cannot take (hand-edited, or from another version) costs that value
// only: the others are restored and the form's own creation handler still runs.
TEST_F(PropertyStorageTest, AnUnreadableStoredValueIsSkippedAndTheFormIsStillCreated)
{
    {
        StoredForm window;
        auto* item = static_cast<TcxPropertiesStoreComponent*>(window.Store->GetComponents()->Add());
        item->SetComponent(window.Panel);
        // The two properties that will be damaged are Left and Align, each listed ahead of a good
        // one, so Top and Width show that reading goes on after a failure.
        for (const char* name : {"Left", "Align", "Top", "Width"})
            item->GetProperties()->Add(name);
        window.Open();
        window.Panel->SetBounds(7, 9, 40, 30);
        window.Close();
    }
    {
        TRegistry registry;
        // The false means that the key is not created, so the assertion also proves that the first
        // form stored the panel under this name.
        ASSERT_TRUE(registry.OpenKey("\\cxPropertiesStore1\\Panel1", false));
        // "abc" is no integer and "Bogus" names no alignment, so neither can be assigned to its
        // property.
        registry.WriteString("Left", "abc");
        registry.WriteString("Align", "Bogus");
    }
    StoredForm again;
    auto* item = static_cast<TcxPropertiesStoreComponent*>(again.Store->GetComponents()->Add());
    item->SetComponent(again.Panel);
    for (const char* name : {"Left", "Align", "Top", "Width"})
        item->GetProperties()->Add(name);
    // These bounds differ from the stored 7, 9, 40. Left therefore stays 1 because its value is
    // refused, while Top goes from 2 to 9 and Width from 3 to 40.
    again.Panel->SetBounds(1, 2, 3, 4);
    ASSERT_NO_THROW(again.Open());
    EXPECT_EQ(again.Created, 1);
    EXPECT_EQ(again.Panel->GetLeft(), 1) << "the bad value is left out";
    EXPECT_EQ(again.Panel->GetAlign(), alNone);
    EXPECT_EQ(again.Panel->GetTop(), 9) << "the values after it are restored";
    EXPECT_EQ(again.Panel->GetWidth(), 40);
    again.Store->SetActive(false);
    again.Close();
}

TEST_F(PropertyStorageTest, InactiveAndStreamStoresWriteNothingButTheFormsHandlersRun)
{
    // Two ways in which closing must not write: a registry store that is switched off, and a
    // stream store, which is written only on request.
    for (TcxStorageType type : {stRegistry, stStream}) {
        StoredForm window(type);
        TMemoryStream stream;
        window.Store->SetStorageStream(&stream);
        window.Store->GetComponents()->Add();
        if (type == stRegistry)
            window.Store->SetActive(false);
        else
            window.Store->Store();  // storing to a stream is asked for explicitly
        // The size after the explicit Store call, or 0 for the registry case. Closing the form
        // must leave it unchanged.
        const Int64 stored = stream.Size();
        // Writing leaves the position at the end, so the stream is rewound for anything that reads
        // from it when the form is created.
        stream.SetPosition(0);
        window.Store->Loaded();
        window.Form->OnCreate(window.Form);
        EXPECT_EQ(window.Created, 1);
        window.Close();
        EXPECT_EQ(window.Destroyed, 1);
        EXPECT_TRUE(KeyNames("\\").empty()) << int(type);
        EXPECT_EQ(stream.Size(), stored);
    }
}

TEST_F(PropertyStorageTest, FreeingAListedComponentRemovesItsItem)
{
    StoredForm window;
    auto* item = static_cast<TcxPropertiesStoreComponent*>(window.Store->GetComponents()->Add());
    item->SetComponent(window.Panel);
    window.Store->GetComponents()->Add();
    // The store drops the panel's item along with the panel, so neither item nor window.Panel may
    // be used from here on. The remaining entry is the second one, which never had a component.
    delete window.Panel;
    ASSERT_EQ(window.Store->GetComponents()->Count(), 1);
    EXPECT_EQ(window.Store->GetComponents()->Item(0)->GetComponent(), nullptr);
    window.Close();
}

TEST_F(PropertyStorageTest, RegistryValuesReadBackByKind)
{
    TStoredThing thing;
    thing.FCaption = "abc";
    thing.FRatio = 2.5;
    thing.FChecked = true;
    thing.FCount = 7;
    TcxStorage storage("Test");
    // The writer is made by the function passed in, so the same TcxStorage can serve several
    // formats. The thing ends up in the key Object below the storage name.
    storage.StoreWithWriterClass(&thing, &TcxRegistryWriter::Create);
    {
        TRegistry registry(KEY_READ);
        ASSERT_TRUE(registry.OpenKeyReadOnly("\\Test\\Object"));
        EXPECT_EQ(registry.ReadString("Caption"), "\"abc\"");
        // Each kind has its own form in the registry: strings and booleans are quoted text, a
        // double is its 8 raw bytes and an integer is a native integer value.
        EXPECT_EQ(registry.ReadString("Checked"), "\"True\"");
        EXPECT_EQ(registry.GetDataType("Ratio"), rdBinary);
        EXPECT_EQ(registry.GetDataSize("Ratio"), 8);
        EXPECT_EQ(registry.ReadInteger("Count"), 7);
    }
    TStoredThing restored;
    storage.RestoreWithReaderClass(&restored, &TcxRegistryReader::Create);
    EXPECT_EQ(restored.FCaption, "abc");
    EXPECT_EQ(restored.FRatio, 2.5);
    EXPECT_TRUE(restored.FChecked);
    EXPECT_EQ(restored.FCount, 7);

    // What the reader makes of values written by hand.
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Test\\Object", false));
        // Text without quotes that parses as a number is read as a double, which is why this value
        // returns as varDouble and "xyz" as a string.
        registry.WriteString("Unquoted", FloatToStr(12.5));  // in the user's number format
        registry.WriteString("Word", "xyz");
        // A single quote mark is no quoted string, since one character cannot be both the opening
        // and the closing mark. It comes back as it is.
        registry.WriteString("Lone", "\"");
        const char four[4] = {1, 2, 3, 4};
        // Only binary data of exactly 8 bytes can be a double. With 4 or 12 bytes the value reads
        // as null.
        registry.WriteBinaryData("Short", four, 4);
        const char twelve[12] = {};
        registry.WriteBinaryData("Long", twelve, 12);
    }
    TcxRegistryReader reader("Test");
    std::vector<AnsiString> names;
    reader.ReadProperties("Object", "TStoredThing", names);
    struct Case
    {
        const char* Name;
        TVarType Type;
        const char* Text;
    };
    // Kept in a variable because the table below stores only a pointer to its text, which must
    // stay valid for the whole loop.
    const AnsiString twelveAndAHalf = FloatToStr(12.5);
    for (const Case& c : {Case{"Caption", varString, "abc"}, Case{"Unquoted", varDouble, twelveAndAHalf.c_str()},
                          Case{"Word", varString, "xyz"}, Case{"Lone", varString, "\""},
                          Case{"Short", varNull, ""}, Case{"Long", varNull, ""}, Case{"Count", varInteger, "7"},
                          Case{"Missing", varNull, ""}}) {
        Variant value;
        reader.ReadValue("Object", "TStoredThing", value, c.Name);
        EXPECT_EQ(VarType(value), c.Type) << c.Name;
        // Null stands for a missing or unusable value and has no text to compare.
        if (c.Type != varNull) {
            EXPECT_EQ(value.AsString(), c.Text) << c.Name;
        }
    }
}

TEST_F(PropertyStorageTest, ReCreateDropsValuesNoLongerListed)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey("\\Test\\Object", true));
        registry.WriteString("Gone", "\"x\"");
    }
    TStoredThing thing;
    TcxStorage storage("Test");
    // Without ReCreate the key is written over but not cleared, so the count is the four
    // properties plus "Gone". With it the key starts empty and four remain. The [ClassName] subkey
    // is not counted, as only value names are listed.
    storage.ReCreate = false;
    storage.StoreWithWriterClass(&thing, &TcxRegistryWriter::Create);
    EXPECT_EQ(ValueNames("\\Test\\Object").size(), 5u);
    storage.ReCreate = true;
    storage.StoreWithWriterClass(&thing, &TcxRegistryWriter::Create);
    EXPECT_EQ(ValueNames("\\Test\\Object").size(), 4u);
}

TEST_F(PropertyStorageTest, IniSectionsFindChildrenByUpperCasedPathAndReadBackThroughConfigParser)
{
    // mkdtemp overwrites the six X characters with the name it picks, so this must be a writable
    // array and not a pointer to a literal.
    char folder[] = "/tmp/pcstoreXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/store.ini";
    {
        std::ofstream out(file);
        // A section name is the object's path, a colon and its class. Panel2 sits under another
        // parent and must not turn up among the children of Form1.
        out << "[Form1/Panel1: TPanel]\nCaption=\"x\"\n[Other/Panel2: TPanel]\n";
    }
    TcxIniFileReader reader(file);
    // Both spellings must find the same child, and its name comes back as written in the file, not
    // in upper case.
    for (const char* path : {"FORM1", "Form1"}) {
        std::vector<AnsiString> classes, objects;
        reader.ReadChildren(path, "TForm", classes, objects);
        EXPECT_EQ(objects, std::vector<AnsiString>{"Panel1"}) << path;
        EXPECT_EQ(classes, std::vector<AnsiString>{"TPanel"}) << path;
    }

    TStoredThing thing;
    thing.FCaption = "a b";
    thing.FRatio = 0.25;
    thing.FCount = -3;
    TcxStorage storage(file);
    storage.StoreWithWriterClass(&thing, &TcxIniFileWriter::Create);
    TStoredThing restored;
    storage.RestoreWithReaderClass(&restored, &TcxIniFileReader::Create);
    EXPECT_EQ(restored.FCaption, "a b");
    EXPECT_EQ(restored.FRatio, 0.25);
    EXPECT_EQ(restored.FCount, -3);
    // An independent parser reads the file, to show that it is ordinary INI text. By default
    // configparser lower-cases option names; setting optionxform to str keeps "Count" as written.
    // The script exits with 0 only when the value is -3.
    const std::string command = "python3 -c \"import configparser,sys; c=configparser.ConfigParser(); "
                                "c.optionxform=str; c.read(sys.argv[1]); "
                                "sys.exit(0 if c['Object: TStoredThing']['Count']=='-3' else 1)\" " +
                                file;
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(file.c_str());
    rmdir(folder);
}

TEST_F(PropertyStorageTest, StreamHoldsTreesInOrderAndEveryTagReadsBack)
{
    struct Case
    {
        Variant Value;
        Byte Tag;
    };
    // The integers and strings sit on both sides of the size limits: 127 is the largest signed
    // one-byte value and 32767 the largest two-byte one, while 255 is the longest length one byte
    // can hold. The fractions are exact in binary, so comparing with == is sound.
    const std::vector<Case> cases = {
        {Integer(127), 2},         {Integer(128), 3},          {Integer(32767), 3},
        {Integer(32768), 4},       {AnsiString(255, 'a'), 6},  {AnsiString(256, 'b'), 12},
        {WideString(u"Юг"), 18},   {Currency::FromRaw(15000), 16}, {2.5, 5},
        {float(0.5), 15},          {VarFromDateTime(45000.25), 17}, {true, 9},
    };
    for (const Case& c : cases) {
        TMemoryStream stream;
        TcxStreamWriter writer(&stream);
        writer.BeginObject("Root", "TThing");
        writer.WriteValue("Root", "TThing", c.Value, "P");
        writer.Flush();
        // The value's tag follows the name, the class, the count, the property name and its code.
        const auto* bytes = static_cast<const Byte*>(stream.Memory());
        // Names take two bytes more than their letters: "Root" 6, "TThing" 8 and "P" 3. With two
        // bytes each for the count and the property's code, the tag is at offset 21.
        const std::size_t valueAt = 6 + 8 + 2 + 3 + 2;
        ASSERT_GT(std::size_t(stream.Size()), valueAt);
        EXPECT_EQ(bytes[valueAt], c.Tag) << VarType(c.Value);
        stream.SetPosition(0);
        TcxStreamReader reader(&stream);
        // The tree has to be loaded before single values can be asked for.
        reader.LoadTree();
        Variant back;
        reader.ReadValue("Root", "TThing", back, "P");
        EXPECT_TRUE(back == c.Value) << VarType(c.Value);
    }

    // Two objects stored one after the other come back in that order.
    TMemoryStream stream;
    TStoredThing a, b;
    a.FCaption = "first";
    b.FCaption = "second";
    TcxStorage storage(&stream);
    TcxStreamWriter writer(&stream);
    // Both objects go through one writer into one stream, each as a tree of its own.
    storage.StoreWithWriter(&a, &writer);
    storage.StoreWithWriter(&b, &writer);
    stream.SetPosition(0);
    TcxStreamReader reader(&stream);
    TStoredThing ra, rb;
    // RestoreWithReader loads the next tree itself, so LoadTree is not called here, and the order
    // of the calls decides which object gets which tree.
    storage.RestoreWithReader(&ra, &reader);
    storage.RestoreWithReader(&rb, &reader);
    EXPECT_EQ(ra.FCaption, "first");
    EXPECT_EQ(rb.FCaption, "second");
}

TEST_F(PropertyStorageTest, StreamWriterSkipsKindsWithoutCodeAndReaderRejectsDamage)
{
    TMemoryStream stream;
    TcxStreamWriter writer(&stream);
    writer.BeginObject("Root", "TThing");
    // A value of 2 to the power 40 does not fit in four bytes and the stream format has no code
    // for it. The writer leaves the property out, and the next one must still be readable.
    writer.WriteValue("Root", "TThing", Variant(Int64(1) << 40), "Wide");
    writer.WriteValue("Root", "TThing", Integer(5), "Kept");
    writer.Flush();
    stream.SetPosition(0);
    TcxStreamReader reader(&stream);
    reader.LoadTree();
    std::vector<AnsiString> names;
    reader.ReadProperties("Root", "TThing", names);
    EXPECT_EQ(names, std::vector<AnsiString>{"Kept"});

    const std::string whole(static_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    // Every truncation, and a property count far beyond the bytes left, raise the read error.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        TStringStream damaged(whole.substr(0, cut));
        TcxStreamReader damagedReader(&damaged);
        EXPECT_THROW(damagedReader.LoadTree(), EReadError) << cut;
    }
    // The property count (an 1-byte integer after the name and class) becomes a 4-byte maximum.
    TStringStream counted(whole.substr(0, 14) + std::string("\x04\xff\xff\xff\x7f", 5) + whole.substr(16));
    TcxStreamReader countedReader(&counted);
    EXPECT_THROW(countedReader.LoadTree(), EReadError);
}

TEST_F(PropertyStorageTest, FormDescriptionBringsTheMainWindowsStoreAndHooksTheForm)
{
    // The form reader creates TcxPropertiesStore from its name in the text, so the class must be
    // registered before the text is read.
    RegisterPropertiesStoreClasses();
    auto* form = new TForm(nullptr);
    int created = 0;
    // Set before the text is read, so that it is already there when the store hooks the form.
    form->OnCreate = [&](TObject*) { ++created; };
    ReadComponentText(form, "object Form1: TForm\n"
                            "  object cxPropertiesStore1: TcxPropertiesStore\n"
                            "    Components = <\n"
                            "      item\n"
                            "      end>\n"
                            "    StorageName = 'cxPropertiesStore1'\n"
                            "    StorageType = stRegistry\n"
                            "  end\n"
                            "end\n");
    auto* store = dynamic_cast<TcxPropertiesStore*>(form->FindComponent("cxPropertiesStore1"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetStorageType(), stRegistry);
    EXPECT_TRUE(store->GetActive());
    ASSERT_EQ(store->GetComponents()->Count(), 1);
    form->OnCreate(form);
    EXPECT_EQ(created, 1);
    // The delete triggers the write, so the key can be checked only after it.
    delete form;
    EXPECT_EQ(KeyNames("\\cxPropertiesStore1\\Component0"), std::vector<AnsiString>{"[ClassName]"});
    UnregisterPropertiesStoreClasses();
}

// The store stands in for the form's handlers, which still run and are still written back by the
// names the description gave them.
TEST_F(PropertyStorageTest, FormWrittenAfterTheStoreHookedItKeepsItsOwnHandlers)
{
    RegisterPropertiesStoreClasses();
    auto* form = new TStoreHookedForm(nullptr);
    ReadComponentText(form, "object Form1: TStoreHookedForm\n"
                            "  OnCreate = FormCreate\n"
                            "  OnDestroy = FormDestroy\n"
                            "  object cxPropertiesStore1: TcxPropertiesStore\n"
                            "    StorageName = 'cxPropertiesStore1'\n"
                            "    StorageType = stRegistry\n"
                            "  end\n"
                            "end\n");
    auto* store = dynamic_cast<TcxPropertiesStore*>(form->FindComponent("cxPropertiesStore1"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(form->OnCreate.Method().Data, store) << "the store stands in";

    // Written while the store's handler is in place. The text must still name the form's own
    // methods, or the form would lose them when read again.
    const AnsiString written = WriteComponentText(form);
    EXPECT_NE(written.find("  OnCreate = FormCreate\n"), AnsiString::npos) << written;
    EXPECT_NE(written.find("  OnDestroy = FormDestroy\n"), AnsiString::npos) << written;

    // Both events are fired by hand, and the calls are counted before the form is deleted, so
    // exactly one call per event is expected.
    form->OnCreate(form);
    form->OnDestroy(form);
    ASSERT_EQ(form->Calls.size(), 2u);
    // Calls holds char pointers; string_view makes this a comparison of text and not of addresses.
    EXPECT_EQ(std::string_view(form->Calls[0]), "FormCreate");
    EXPECT_EQ(std::string_view(form->Calls[1]), "FormDestroy");
    delete form;
    UnregisterPropertiesStoreClasses();
}

// A string with line breaks and backslashes comes back whole from an INI file; a string of an
// older file, backslashes and all, reads as it always did.
TEST_F(PropertyStorageTest, IniStringsWithLineBreaksComeBackAndOldFilesReadUnchanged)
{
    char folder[] = "/tmp/pcstoreXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/store.ini";
    // Real line breaks are mixed with a backslash followed by n or r, which must not turn into
    // breaks when read back. The third text has both: the two characters \r and then a real
    // carriage return. The fourth begins with a backslash right before a quote mark.
    const AnsiString texts[] = {"one\r\ntwo", "\n", "C:\\new\\r\r", "\\\"quoted\"", "plain \\n"};
    for (const AnsiString& text : texts) {
        TStoredThing thing;
        thing.FCaption = text;
        TcxStorage storage(file);
        // Starts the stored object afresh for each text, so nothing of the previous round can be
        // counted.
        storage.ReCreate = true;
        storage.StoreWithWriterClass(&thing, &TcxIniFileWriter::Create);
        TStoredThing restored;
        storage.RestoreWithReaderClass(&restored, &TcxIniFileReader::Create);
        EXPECT_EQ(restored.FCaption, text);
        std::ifstream in(file);
        std::string line;
        int lines = 0;
        while (std::getline(in, line))
            lines += line.empty() ? 0 : 1;
        // One section header and four properties make 5 lines. If "one\r\ntwo" were written with
        // its raw break, there would be 6.
        EXPECT_EQ(lines, 5) << "a value spilled onto another line: " << text;
    }
    {
        std::ofstream out(file, std::ios::trunc);
        // Here the backslashes stand in the file as plain characters, without any escaping. The
        // path must come back with its \n and \r still as two characters each.
        out << "[Object: TStoredThing]\nCaption=\"C:\\new\\r\"\n";
    }
    TcxStorage storage(file);
    TStoredThing old;
    storage.RestoreWithReaderClass(&old, &TcxIniFileReader::Create);
    EXPECT_EQ(old.FCaption, "C:\\new\\r");
    std::remove(file.c_str());
    rmdir(folder);
}

// Found by name whatever the count: names ignore case, the first of two equal names wins, and each
// stored child goes to its own object in memory.
TEST_F(PropertyStorageTest, ManyPropertiesAndChildrenRestoreByName)
{
    TMemoryStream stream;
    TcxStreamWriter writer(&stream);
    writer.BeginObject("Root", "TStoredThing");
    // None of these names belongs to TStoredThing, so restoring has to pass over 5000 values to
    // reach the few that matter.
    for (int i = 0; i < 5000; ++i)
        writer.WriteValue("Root", "TStoredThing", Integer(i), "Unknown" + IntToStr(i));
    // Two names that differ only in case count as the same property. The first one written
    // decides, so Caption becomes "first".
    writer.WriteValue("Root", "TStoredThing", AnsiString("first"), "CAPTION");
    writer.WriteValue("Root", "TStoredThing", AnsiString("second"), "Caption");
    writer.WriteValue("Root", "TStoredThing", Integer(7), "count");
    // Each child is an object of its own with a path below Root and no properties.
    for (int i = 0; i < 3000; ++i)
        writer.BeginObject("Root/Child" + IntToStr(i), "TStoredThing");
    writer.Flush();
    stream.SetPosition(0);
    TcxStreamReader reader(&stream);
    TcxStorage storage(&stream);
    TStoredThing restored;
    storage.RestoreWithReader(&restored, &reader);
    EXPECT_EQ(restored.FCaption, "first");
    EXPECT_EQ(restored.FCount, 7);
    std::vector<AnsiString> classes, objects;
    // The tree stays in the reader after the restore, so children and values can still be looked
    // up.
    reader.ReadChildren("Root", "TStoredThing", classes, objects);
    ASSERT_EQ(objects.size(), 3000u);
    Variant value;
    // The path matches regardless of case. The last child stores no Caption, so the answer is null
    // and not the caption of Root.
    reader.ReadValue("root/CHILD2999", "TStoredThing", value, "Caption");
    EXPECT_TRUE(VarIsNull(value));
    // The last of the 5000 names, asked for in another case, must give its own number and not that
    // of a similar name.
    reader.ReadValue("Root", "TStoredThing", value, "unknown4999");
    EXPECT_EQ(value.AsInteger(), 4999);
}
