/*
 * Tests TcxBarEditItem, a toolbar item that hosts an editor whose kind is named by a properties
 * class, from its settings and value to its stored form. The fixture starts the bar and editor
 * units, adds a picture-like kind to the shared kind registry and undoes it all in reverse. Tests
 * make items on one form, set kinds and values, and read the effect back either directly or by
 * writing the form to text and reading that into a second form. The last test goes through the
 * design-time editor that lists the registered kinds and applies a chosen one to an item.
 */
#include "tests/controls/bars/bars_test_support.h"

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/editors/button_edit.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/check_box_properties.h"
#include "controls/editors/specialised/repository_items.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/text_edit_properties.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/container_popup.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

// A picture editor kind as far as the edit item sees one: the picture feature, no value compare.
class TTestPictureProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TTestPictureProperties, TcxCustomEditProperties)
public:
    explicit TTestPictureProperties(TPersistent* owner) : TcxCustomEditProperties(owner) {}
    TcxEditSpecialFeatures GetSpecialFeatures() const override { return {TcxEditSupportedOperation(0)}; }
};
// The empty description gives the class no properties of its own in the class tables, so the kind
// differs from the base only by its special features.
template <> void ClassDescription<TTestPictureProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TTestPictureProperties)

namespace
{
class BarEditItemTest : public BarsTest
{
protected:
    // The units and the extra kind are in place before the manager is made, so every item a test
    // creates can already find its kind by name.
    void SetUp() override
    {
        BarsTest::SetUp();
        InitializeContainerUnit();
        InitializeEditorsUnit();
        InitializeTextEditUnit();
        InitializeButtonEditUnit();
        InitializeSpecialisedEditors();
        InitializeExtraBarItemsUnit();
        GetEditorKindRegistry().Register(ClassOf<TTestPictureProperties>(), "TTestPictureProperties|Test picture");
        NewManager();
    }
    // Both forms go while the units still run, because their items hold editor properties that
    // belong to registered kinds. After that the kind is unregistered and the units stop in the
    // reverse of their starting order. Setting Form to null keeps the base TearDown from seeing a
    // dangling pointer.
    void TearDown() override
    {
        Again.reset();
        delete Form;
        Form = nullptr;
        GetEditorKindRegistry().Unregister(ClassOf<TTestPictureProperties>());
        FinalizeExtraBarItemsUnit();
        FinalizeSpecialisedEditors();
        FinalizeButtonEditUnit();
        FinalizeTextEditUnit();
        FinalizeEditorsUnit();
        FinalizeContainerUnit();
        BarsTest::TearDown();
    }
    // The name serves as caption too. The kind is set before OnChange is hooked up, so choosing it
    // cannot add to Changes; an empty kind leaves the item without settings of its own.
    TcxBarEditItem* NewEditItem(const char* name, const char* kind = "")
    {
        auto* item = NewItem<TcxBarEditItem>(name, name);
        item->SetPropertiesClassName(kind);
        item->OnChange = [this](TObject*) { ++Changes; };
        return item;
    }
    // The form written, read into a fresh form and the item of that name found there.
    TcxBarEditItem* RoundTrip(const char* name, AnsiString& written)
    {
        // The original form stays alive, so both items can be compared. The returned item belongs
        // to Again and is valid only until the next RoundTrip or TearDownAgain; it is null when no
        // item of that name and type was read.
        written = WriteComponentText(Form);
        Again = std::make_unique<TBarsTestForm>(nullptr);
        ReadComponentText(Again.get(), written);
        return dynamic_cast<TcxBarEditItem*>(Again->FindComponent(name));
    }
    void TearDownAgain() { Again.reset(); }

    // Shared by all items of a test, so a test that counts for one item has to zero it first.
    int Changes = 0;
    std::unique_ptr<TBarsTestForm> Again;
};

TEST_F(BarEditItemTest, PropertiesInEffect)
{
    TcxBarEditItem* item = NewEditItem("beLine");
    // Without own settings or a repository item the default text settings apply.
    ASSERT_NE(item->GetActiveProperties(), nullptr);
    // These checks compare pointers, not contents: the item must hand out the very settings object
    // of the shared default item, not an equal copy.
    EXPECT_EQ(item->GetActiveProperties(), BarEditItemDefaultRepositoryItem()->GetProperties());
    EXPECT_EQ(item->GetPropertiesClassName(), "");

    item->SetPropertiesClassName("TcxButtonEditProperties");
    EXPECT_EQ(item->GetPropertiesClassName(), "TcxButtonEditProperties");
    EXPECT_EQ(item->GetActiveProperties(), item->GetProperties());
    EXPECT_EQ(BarEditItemDefaultRepositoryItem()->GetListenerCount(), 0) << "the default item is left";

    // A repository item wins over the own settings; clearing it gives them back.
    auto* repo = new TcxEditRepositoryCheckBoxItem(Form);
    item->SetRepositoryItem(repo);
    EXPECT_EQ(item->GetActiveProperties(), repo->GetProperties());
    // The listener count shows that the item subscribes when it takes the repository item; the
    // zero after clearing shows that it unsubscribes again.
    EXPECT_EQ(repo->GetListenerCount(), 1);
    item->SetRepositoryItem(nullptr);
    EXPECT_EQ(item->GetActiveProperties(), item->GetProperties());
    EXPECT_EQ(repo->GetListenerCount(), 0);

    // A repository item that goes clears the property.
    item->SetRepositoryItem(repo);
    delete repo;
    EXPECT_EQ(item->GetRepositoryItem(), nullptr);
    EXPECT_EQ(item->GetActiveProperties(), item->GetProperties());

    // An unknown kind leaves the item on the default text settings.
    item->SetPropertiesClassName("TNoSuchProperties");
    // The button settings from before are dropped, not kept, when the new name matches no
    // registered kind.
    EXPECT_EQ(item->GetProperties(), nullptr);
    EXPECT_EQ(item->GetActiveProperties(), BarEditItemDefaultRepositoryItem()->GetProperties());
}

// OnChange for equal and unequal values: kinds that compare values skip an equal one of the same
// type; others tell every assignment.
TEST_F(BarEditItemTest, OnChangeCountsPerKind)
{
    struct Case
    {
        const char* kind;
        Variant first, same, sameOtherType, other;
        int expected;  // changes after the four assignments
    };
    // For the first row, "abc" counts 1, the same "abc" is skipped, the wide u"abc" counts 2
    // because its type differs, and "abd" counts 3. The check box row has the same pattern:
    // Integer(-1) stands for true but is not a Boolean. The picture kind compares nothing, so all
    // four assignments count.
    const Case cases[] = {
        {"", Variant("abc"), Variant("abc"), Variant(u"abc"), Variant("abd"), 3},
        {"TcxButtonEditProperties", Variant("abc"), Variant("abc"), Variant(u"abc"), Variant("x"), 3},
        {"TcxCheckBoxProperties", Variant(true), Variant(true), Variant(Integer(-1)), Variant(false), 3},
        {"TTestPictureProperties", Variant("px"), Variant("px"), Variant(u"px"), Variant("py"), 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "be" + std::to_string(++n);
        TcxBarEditItem* item = NewEditItem(name.c_str(), c.kind);
        Changes = 0;
        for (const Variant* v : {&c.first, &c.same, &c.sameOtherType, &c.other})
            item->SetEditValue(*v);
        EXPECT_EQ(Changes, c.expected) << c.kind;
        // Checks type as well as value, so an item that counted the change but converted or
        // dropped the last value would fail here.
        EXPECT_TRUE(VarEqualsSameType(item->GetEditValue(), c.other)) << c.kind;
    }
}

// What matters is whether the picture feature differs between the old and new kind, not whether
// the class does. Crossing that line in either direction leaves Null, as the bytes of a picture
// mean nothing to a text editor and the reverse.
TEST_F(BarEditItemTest, AChangeBetweenPictureAndTextKindsClearsTheValue)
{
    TcxBarEditItem* item = NewEditItem("beValue", "TcxTextEditProperties");
    item->SetEditValue("text");
    item->SetPropertiesClassName("TcxButtonEditProperties");
    EXPECT_EQ(item->GetEditValue().AsString(), "text") << "text to text keeps it";
    item->SetPropertiesClassName("TTestPictureProperties");
    EXPECT_TRUE(VarIsNull(item->GetEditValue()));
    item->SetEditValue("bytes");
    item->SetPropertiesClassName("TcxCheckBoxProperties");
    EXPECT_TRUE(VarIsNull(item->GetEditValue()));
    item->SetEditValue(true);
    item->SetPropertiesClassName("");
    // The value is kept with its Boolean type; it is not turned into text for the new kind.
    EXPECT_EQ(VarType(item->GetEditValue()), varBoolean) << "check box to text keeps it";
}

// Every variant type of the table goes through the writer and the reader and comes back as the
// same value; the text of the second writing equals the first.
TEST_F(BarEditItemTest, InternalEditValueRoundTripsByType)
{
    struct Row
    {
        Variant value;
        // The type after reading can differ from the one written: Smallint and Byte come back as
        // Integer, a wide string as a plain string.
        TVarType readType;
        const char* stored;  // what the description holds
    };
    // The suffixes s, c and d keep Single, Currency and Date apart from a plain Double. 1 << 40 is
    // too large for a 32-bit Integer, so it is written as quoted digits and comes back as a
    // string. The Cyrillic row matches only the property name and leaves the text itself to the
    // comparison after reading.
    const Row rows[] = {
        {Unassigned(), varEmpty, "InternalEditValue = nil"},
        {Variant(Integer(42)), varInteger, "InternalEditValue = 42"},
        {VarAsType(Variant(Integer(-7)), varSmallint), varInteger, "InternalEditValue = -7"},
        {VarAsType(Variant(Integer(200)), varByte), varInteger, "InternalEditValue = 200"},
        {Variant(1.5f), varSingle, "InternalEditValue = 1.5s"},
        {Variant(2.25), varDouble, "InternalEditValue = 2.25"},
        {VarAsType(Variant(12.34), varCurrency), varCurrency, "InternalEditValue = 12.34c"},
        {VarAsType(Variant(46000.5), varDate), varDate, "InternalEditValue = 46000.5d"},
        {Variant(u"wide"), varString, "InternalEditValue = 'wide'"},
        {Variant(true), varBoolean, "InternalEditValue = True"},
        {Variant(false), varBoolean, "InternalEditValue = False"},
        {Variant("Поиск"_cp), varString, "InternalEditValue = "},
        {Variant(Int64(1) << 40), varString, "InternalEditValue = '1099511627776'"},
    };
    TcxBarEditItem* item = NewEditItem("beValue");
    for (const Row& row : rows) {
        item->SetEditValue(row.value);
        AnsiString written;
        TcxBarEditItem* read = RoundTrip("beValue", written);
        ASSERT_NE(read, nullptr);
        EXPECT_NE(written.find(row.stored), AnsiString::npos) << written;
        EXPECT_EQ(VarType(read->GetEditValue()), row.readType) << row.stored;
        // An empty variant is covered by the type check alone; its text is not compared.
        if (!VarIsEmpty(row.value)) {
            EXPECT_EQ(read->GetEditValue().AsString(), row.value.AsString()) << row.stored;
        }
        EXPECT_EQ(WriteComponentText(Again.get()), written);
        TearDownAgain();
    }
}

TEST_F(BarEditItemTest, NullIsNotStoredAndAnArrayCannotBe)
{
    TcxBarEditItem* item = NewEditItem("beValue");
    // A fresh item holds Null and writes no line at all, unlike an Unassigned value, which is
    // written as nil.
    EXPECT_EQ(WriteComponentText(Form).find("InternalEditValue"), AnsiString::npos);
    item->SetEditValue(VarArrayCreate({0, 1}, varInteger));
    // A try block is used because the message is checked too, not just the exception type.
    try {
        WriteComponentText(Form);
        FAIL() << "an array was written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(AnsiString(e.Message()), "Ошибка записи данных"_cp);
    }
}

TEST_F(BarEditItemTest, PictureValueIsStoredAsLengthAndBytes)
{
    TcxBarEditItem* item = NewEditItem("bePicture", "TTestPictureProperties");
    // The length is given because the data contains a zero byte; without it the string would end
    // after 8 of the 10 bytes.
    const AnsiString bytes("\x89PNG\r\n\x1a\n\0\x01", 10);
    item->SetEditValue(Variant(bytes));
    AnsiString written;
    TcxBarEditItem* read = RoundTrip("bePicture", written);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(written.find("InternalEditValue = {"), AnsiString::npos) << written;
    // 4-byte little-endian length, then the bytes, in hexadecimal.
    EXPECT_NE(written.find("0A00000089504E470D0A1A0A0001"), AnsiString::npos) << written;
    EXPECT_EQ(read->GetEditValue().AsString(), bytes);
    EXPECT_EQ(WriteComponentText(Again.get()), written);
}

// A stored length beyond the stored bytes is refused instead of read past them.
TEST_F(BarEditItemTest, APictureLengthBeyondTheDataIsRefused)
{
    // The data is five bytes: FF000000 reads as a length of 255, but only the single byte 41
    // follows. The kind stands before the value, so the item is already a picture one when the
    // data arrives.
    const char* text = R"(object fmBars: TBarsTestForm
  object BarManager: TdxBarManager
    object bePicture: TcxBarEditItem
      Category = 0
      Visible = ivAlways
      PropertiesClassName = 'TTestPictureProperties'
      InternalEditValue = {FF00000041}
    end
  end
end
)";
    TBarsTestForm again(nullptr);
    EXPECT_THROW(ReadComponentText(&again, text), EReadError);
}
} // namespace

namespace
{
TEST_F(BarEditItemTest, TheItemsEditorOffersEachEditorKindAndMakesItemsOfIt)
{
    const std::vector<TClass>& editors = GetBarDesignController()->ItemEditors();
    EXPECT_NE(std::find(editors.begin(), editors.end(), ClassOf<TcxItemsEditorEx>()), editors.end());
    TcxItemsEditorEx editor;
    EXPECT_EQ(editor.GetCaption(), "Add &cxEditItem");
    auto* menu = NewItem<TdxBarSubItem>("AddMenu", "Add");
    // Adds one link per registered kind, in registry order and captioned with its description, the
    // test kind from SetUp included.
    editor.FillItemClassList(menu->GetItemLinks());
    const TcxRegisteredClasses& kinds = GetEditorKindRegistry();
    ASSERT_EQ(menu->GetItemLinks()->Count(), kinds.GetCount());
    for (Integer i = 0; i < kinds.GetCount(); ++i) {
        const AnsiString description = kinds.GetDescription(i);
        EXPECT_EQ(menu->GetItemLinks()->GetLink(i)->GetItem()->GetCaption(), description);
        // Every description gives the same item class, so the class alone does not carry the
        // chosen kind; ItemCreated has to apply it afterwards from the description.
        EXPECT_EQ(editor.GetItemClass(description), ClassOf<TcxBarEditItem>()) << description.c_str();
    }
    EXPECT_EQ(editor.GetItemClass("No such kind"), nullptr);

    TcxBarEditItem* made = NewEditItem("Made");
    TdxBar* bar = NewBar("Items");
    bar->GetItemLinks()->AddItem(made);
    // Finding the kind by class keeps the test independent of its description text and its place
    // in the registry; a negative index would mean it is not registered.
    const Integer checkBox = kinds.IndexOfClass(ClassOf<TcxCheckBoxProperties>());
    ASSERT_GE(checkBox, 0);
    // Takes the link of an item that already exists and sets its kind from the description, which
    // is why the item is first made without a kind and put on a bar.
    editor.ItemCreated(bar->GetItemLinks()->GetLink(0), kinds.GetDescription(checkBox));
    EXPECT_EQ(made->GetPropertiesClassName(), "TcxCheckBoxProperties");
    GetBarDesignController()->ClearTemporaryItems();
}
} // namespace
