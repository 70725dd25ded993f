/*
 * Checks the reading and writing of textual form descriptions against a small family of classes
 * made for the purpose. The classes publish one property of many kinds through ClassDescription
 * tables and store further data through DefineProperties. The fixture registers the classes that
 * texts may name, and its Load reads a text into a fresh form whose fields the tests then inspect.
 * Loaded calls are logged through a global pointer that the fixture sets before a test and clears
 * after it. Later tests use the property tables directly by name, and the last one works on the
 * parsed tree alone, without the registry.
 */
#include "platform/classes/class_registry.h"
#include "platform/classes/classes_errors.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/classes/identifiers.h"
#include "platform/classes/type_info.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
enum TTestAlign { taNone, taTop, taClient };
enum TTestOption { toBold, toItalic, toHidden };
using TTestOptions = TSet<TTestOption>;

// Names are tied to values by position, so both lists must keep the order of the enumerators:
// "taTop" stands second and means taTop, which is 1.
const TEnumInfo kAlignInfo{{"taNone", "taTop", "taClient"}};
const TEnumInfo kOptionInfo{{"toBold", "toItalic", "toHidden"}};

// The two functions must stay inverse to each other: 0xFF gives "clRed" and "clRed" gives 0xFF. On
// false the output argument is left untouched.
bool ColorToIdent(Int64 value, AnsiString& ident)
{
    if (value == 0xFF) { ident = "clRed"; return true; }
    return false;
}
bool IdentToColor(std::string_view ident, Int64& value)
{
    if (ident == "clRed") { value = 0xFF; return true; }
    return false;
}
// The name-to-value function comes first, the value-to-name function second.
const TIdentMapInfo kColorIdents{&IdentToColor, &ColorToIdent};

// Borrowed pointer to the fixture's FLoaded. While it is null, TTestControl::Loaded records
// nothing, so controls may also be used outside the fixture.
std::vector<std::string>* gLoadedLog = nullptr;

class TTestFont : public TPersistent
{
    DECLARE_CLASS(TTestFont, TPersistent)

public:
    TTestFont() = default;
    AnsiString FName;
    // A text that does not mention Size leaves this initial value in place, so it has to equal the
    // default declared in Describe.
    Integer FSize = 8;
    TTestOptions FStyle;
};

// An item with two published properties and one defined property, so that a collection read from
// text also runs DefineProperties for its items.
class TTestItem : public TCollectionItem
{
    DECLARE_CLASS(TTestItem, TCollectionItem)

public:
    explicit TTestItem(TCollection* collection) : TCollectionItem(collection) {}
    AnsiString FCaption;
    Integer FWidth = 50;
    std::vector<std::string> FTags;  // stored as the defined property "Tags"

protected:
    // One method serves both directions: the filer takes the read or the write procedure as it
    // needs. The last argument says whether there is anything to write, so an item without tags
    // writes no Tags at all.
    void DefineProperties(TFiler& filer) override
    {
        TCollectionItem::DefineProperties(filer);
        filer.DefineProperty(
            "Tags",
            [this](TReader& reader) {
                // The procedure must consume its value whole, both list marks included, because
                // the reader goes on from wherever it stops. Tags are appended, which suits an
                // item that has just been made.
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    FTags.push_back(reader.ReadString());
                reader.ReadListEnd();
            },
            [this](TWriter& writer) {
                writer.WriteListBegin();
                for (const std::string& tag : FTags)
                    writer.WriteString(tag);
                writer.WriteListEnd();
            },
            !FTags.empty());
        // A faulty read procedure: it reads its number, then ends a list it never began.
        filer.DefineProperty(
            "Stray",
            [](TReader& reader) {
                reader.ReadInteger();
                // For "Stray = 1" the integer is consumed and no list is open, so this call
                // throws. DefinedPropertiesNestInsideOneAnother relies on that.
                reader.ReadListEnd();
            },
            nullptr, false);
    }
};

// A component with two separate relations: the owner, handled by TComponent, and the parent, kept
// here in FParent and FChildren. The reader makes the root the owner of nested controls too, while
// the parent follows the nesting of the text.
class TTestControl : public TComponent
{
    DECLARE_CLASS(TTestControl, TComponent)

public:
    // The font, collections and lines exist from the start, so that reading can fill them in place
    // through the getters. They belong to the control; the getters lend plain pointers.
    explicit TTestControl(TComponent* owner)
        : TComponent(owner), FFont(std::make_unique<TTestFont>()),
          FItems(std::make_unique<TOwnedCollection>(this, ClassOf<TTestItem>())),
          FGroups(std::make_unique<TOwnedCollection>(this, ClassOf<TTestItem>())),
          FLines(std::make_unique<TStringList>())
    {
    }
    // Unlinks the control in both directions. Without it the parent would keep a dangling child,
    // and a child destroyed later would erase itself from the list of a parent that is gone.
    // Children are not deleted here, since the parent link does not own them.
    ~TTestControl() override
    {
        if (FParent != nullptr)
            std::erase(FParent->FChildren, this);
        for (TTestControl* child : FChildren)
            child->FParent = nullptr;
    }

    AnsiString GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value) { FCaption = value; }
    TTestFont* GetFont() const { return FFont.get(); }
    // The control keeps its own font object and takes over just the name; the object passed in
    // stays with the caller.
    void SetFont(TTestFont* value) { FFont->FName = value->FName; }
    TOwnedCollection* GetItems() const { return FItems.get(); }
    void SetItems(TOwnedCollection* value) { FItems->Assign(value); }
    TStringList* GetLines() const { return FLines.get(); }
    void SetLines(TStringList* value) { FLines->SetStrings(*value); }
    TTestControl* GetBuddy() const { return FBuddy; }
    // FreeNotification asks the buddy to announce its destruction, upon which Notification clears
    // FBuddy. An announcement from an earlier buddy does no harm, because Notification compares it
    // with the present one.
    void SetBuddy(TTestControl* value)
    {
        FBuddy = value;
        if (value != nullptr)
            value->FreeNotification(this);
    }

    TComponent* GetParentComponent() const override { return FParent; }
    // Leaves the old parent before joining the new one, so a control is in one child list at most.
    // A null value, or a component that is no TTestControl, makes the cast null and leaves the
    // control without a parent. A new child goes to the end of the list.
    void SetParentComponent(TComponent* value) override
    {
        if (FParent != nullptr)
            std::erase(FParent->FChildren, this);
        FParent = dynamic_cast<TTestControl*>(value);
        if (FParent != nullptr)
            FParent->FChildren.push_back(this);
    }
    // True even while FParent is null: the answer tells the kind of component, not its present
    // state. TTestForm::GetChildren uses it to tell controls from timers.
    bool HasParent() const override { return true; }
    // Moves a child to a position counted from zero. With [a, b], moving b to 0 first erases it,
    // leaving [a], and then inserts it in front, giving [b, a]. An unknown child or an order at or
    // past the end changes nothing; the largest order accepted, size - 1, is the end of the
    // shortened list and still valid for insert.
    void SetChildOrder(TComponent* child, Integer order) override
    {
        auto it = std::find(FChildren.begin(), FChildren.end(), child);
        if (it == FChildren.end() || order >= Integer(FChildren.size()))
            return;
        FChildren.erase(it);
        FChildren.insert(FChildren.begin() + order, static_cast<TTestControl*>(child));
    }
    // Reports just the children owned by the given root; a child with another owner is passed
    // over.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        for (TTestControl* child : FChildren)
            if (child->Owner() == root)
                proc(child);
    }
    void Loaded() override
    {
        TComponent::Loaded();
        // Logs "bbSearch->edQuery" for a control with a buddy and the bare name without one. Since
        // the buddy's name is read here, the log also shows whether references were resolved
        // before Loaded ran.
        if (gLoadedLog != nullptr)
            gLoadedLog->push_back(Name().empty() ? "(root)" : Name() + (FBuddy != nullptr ? "->" + FBuddy->Name() : ""));
    }

    // The initial values of the fields below match the defaults declared in Describe, such as true
    // for Visible and 'a' for Letter. Change both together, or a text that omits the property will
    // load as something other than its default.
    AnsiString FCaption;
    Integer FLeft = 0;
    TTestAlign FAlign = taNone;
    TTestOptions FOptions;
    bool FVisible = true;
    double FRatio = 0;
    float FWeight = 0;
    char FLetter = 'a';
    Int64 FBig = 0;
    Integer FColor = 0;
    Variant FEditValue;
    std::unique_ptr<TTestFont> FFont;
    std::unique_ptr<TOwnedCollection> FItems;
    std::unique_ptr<TOwnedCollection> FGroups;  // read from the defined property "Groups"
    std::unique_ptr<TStringList> FLines;
    // Not owned. Set through SetBuddy and cleared by Notification when the buddy goes away.
    TTestControl* FBuddy = nullptr;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnResize;
    std::vector<Integer> FNumbers;  // stored as the defined property "Numbers"
    std::vector<Integer> FLineMarks;  // stored as "Lines.Marks", defined by the control for its lines
    AnsiString FBlob;                // stored as the defined binary property "Blob"
    // Not owned, like the entries of FChildren. SetParentComponent and the destructor keep the two
    // in step: a control is in its parent's FChildren exactly as long as its FParent points there.
    TTestControl* FParent = nullptr;
    std::vector<TTestControl*> FChildren;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The component is being destroyed at this time, so its address is compared and nothing in
        // it is read.
        if (operation == opRemove && component == FBuddy)
            FBuddy = nullptr;
    }
    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        filer.DefineProperty(
            "Numbers",
            [this](TReader& reader) {
                // Cleared first, so reading the property again replaces the numbers instead of
                // adding to them.
                FNumbers.clear();
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    FNumbers.push_back(Integer(reader.ReadInteger()));
                reader.ReadListEnd();
            },
            [this](TWriter& writer) {
                writer.WriteListBegin();
                for (Integer n : FNumbers)
                    writer.WriteInteger(n);
                writer.WriteListEnd();
            },
            !FNumbers.empty());
        // The dotted name looks like a property of Lines, yet the control itself defines it, and
        // the reader has to find it here. With no write procedure and false as the last argument,
        // it is read but not written back.
        filer.DefineProperty(
            "Lines.Marks",
            [this](TReader& reader) {
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    FLineMarks.push_back(Integer(reader.ReadInteger()));
                reader.ReadListEnd();
            },
            nullptr, false);
        // The read procedure starts a whole collection, whose items then run their own defined
        // properties inside this one.
        filer.DefineProperty("Groups", [this](TReader& reader) { reader.ReadCollection(FGroups.get()); }, nullptr,
                             false);
        filer.DefineBinaryProperty(
            "Blob",
            [this](TStream& stream) {
                // The size of the stream is the length of the data, so the string is sized first
                // and then filled in place. Zero bytes count like others: the four bytes 00 01 FE
                // FF make a string of length 4.
                FBlob.resize(std::size_t(stream.Size()));
                stream.ReadBuffer(FBlob.data(), Longint(FBlob.size()));
            },
            [this](TStream& stream) { stream.WriteBuffer(FBlob.data(), Longint(FBlob.size())); }, !FBlob.empty());
    }
};

// A component without a parent: it does not override HasParent and so appears in no child list.
// The form has to find it among its owned components.
class TTestTimer : public TComponent
{
    DECLARE_CLASS(TTestTimer, TComponent)

public:
    explicit TTestTimer(TComponent* owner) : TComponent(owner) {}
    Integer FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
};

// Declares an ancestor's property again with another default.
class TTestButton : public TTestControl
{
    DECLARE_CLASS(TTestButton, TTestControl)

public:
    explicit TTestButton(TComponent* owner) : TTestControl(owner) {}
};

// The root class of the texts. Its handlers note their calls in Clicks, so a test can see which of
// them ran and in what order.
class TTestForm : public TTestControl
{
    DECLARE_CLASS(TTestForm, TTestControl)

public:
    explicit TTestForm(TComponent* owner) : TTestControl(owner) {}
    std::vector<std::string> Clicks;
    // The sender must be a TComponent, since the cast is not checked.
    void ButtonClick(TObject* sender) { Clicks.push_back("click " + static_cast<TComponent*>(sender)->Name()); }
    void FormResize(TObject*) { Clicks.push_back("resize"); }
    void TimerTick(TObject*) { Clicks.push_back("tick"); }
    // Owned components without a parent, such as timers, are reported first, then the controls by
    // way of the base class. Without the loop the timers would be missed, because FChildren holds
    // controls only.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override
    {
        for (Integer i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent())
                proc(Components(i));
        TTestControl::GetChildren(proc, root);
    }
};
}  // namespace

// The unnamed namespace is closed above because a template may be specialized only in a namespace
// that encloses it. A specialization must also be declared before anything instantiates the
// template, so these stay ahead of the IMPLEMENT_CLASS lines.
template <>
void ClassDescription<TTestFont>::Describe(TClassTables& t)
{
    t.Field("Name", &TTestFont::FName);
    t.Field("Size", &TTestFont::FSize).Default(8);
    t.Field("Style", &TTestFont::FStyle, kOptionInfo).Default(TTestOptions{});
}
template <>
void ClassDescription<TTestItem>::Describe(TClassTables& t)
{
    t.Field("Caption", &TTestItem::FCaption);
    t.Field("Width", &TTestItem::FWidth).Default(50);
}
template <>
void ClassDescription<TTestControl>::Describe(TClassTables& t)
{
    // Property goes through a getter and a setter, Field straight to the member. Caption has the
    // pair, so both ways are exercised for simple values.
    t.Property("Caption", &TTestControl::GetCaption, &TTestControl::SetCaption);
    t.Field("Left", &TTestControl::FLeft).Default(0);
    t.Field("Align", &TTestControl::FAlign, kAlignInfo).Default(taNone);
    t.Field("Options", &TTestControl::FOptions, kOptionInfo).Default(TTestOptions{});
    t.Field("Visible", &TTestControl::FVisible).Default(true);
    t.Field("Ratio", &TTestControl::FRatio);
    t.Field("Weight", &TTestControl::FWeight);
    t.Field("Letter", &TTestControl::FLetter).Default('a');
    t.Field("Big", &TTestControl::FBig).Default(0);
    // With the identifier map a text may say clRed where the field holds 0xFF.
    t.Field("Color", &TTestControl::FColor).Default(0).NamedValues(kColorIdents);
    t.Field("EditValue", &TTestControl::FEditValue);
    t.Property("Font", &TTestControl::GetFont, &TTestControl::SetFont);
    t.Property("Items", &TTestControl::GetItems, &TTestControl::SetItems);
    t.Property("Lines", &TTestControl::GetLines, &TTestControl::SetLines);
    t.Property("Buddy", &TTestControl::GetBuddy, &TTestControl::SetBuddy);
    t.Field("OnClick", &TTestControl::FOnClick);
    t.Field("OnResize", &TTestControl::FOnResize);
}
template <>
void ClassDescription<TTestTimer>::Describe(TClassTables& t)
{
    t.Field("Enabled", &TTestTimer::FEnabled).Default(true);
    t.Field("Interval", &TTestTimer::FInterval).Default(1000);
    t.Field("OnTimer", &TTestTimer::FOnTimer);
}
template <>
void ClassDescription<TTestButton>::Describe(TClassTables& t)
{
    // A second record for the inherited FLeft. Looking up Left on the button must find this one,
    // with default 5, while the control's own record stays as it is.
    t.Field("Left", &TTestButton::FLeft).Default(5);
}
template <>
void ClassDescription<TTestForm>::Describe(TClassTables& t)
{
    // Handlers are found by these names: "OnClick = ButtonClick" in a text binds to the method of
    // the root form. A name that is not listed, such as Missing, fails the load with "Method
    // 'Missing' not found".
    t.Method("ButtonClick", &TTestForm::ButtonClick);
    t.Method("FormResize", &TTestForm::FormResize);
    t.Method("TimerTick", &TTestForm::TimerTick);
}

IMPLEMENT_CLASS(TTestFont)
IMPLEMENT_CLASS(TTestItem)
IMPLEMENT_CLASS(TTestControl)
IMPLEMENT_CLASS(TTestTimer)
IMPLEMENT_CLASS(TTestForm)
IMPLEMENT_CLASS(TTestButton)

namespace
{
// Binary mode keeps the bytes as they are, line ends included, which the exact comparison of the
// round trip needs. A file that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class FormDescription : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are the classes a text may name after a colon. The font and the items need no
        // registration, since the control creates or describes them itself.
        RegisterClasses({ClassOf<TTestControl>(), ClassOf<TTestTimer>(), ClassOf<TTestForm>()});
        gLoadedLog = &FLoaded;
    }
    void TearDown() override
    {
        // The pointer must not outlive the fixture object that holds FLoaded.
        gLoadedLog = nullptr;
        ClearClassRegistry();
    }

    // The form is made first, without an owner, and the text is read into it. If reading throws,
    // the exception goes on to the test and the form is freed on the way.
    std::unique_ptr<TTestForm> Load(std::string_view text)
    {
        auto form = std::make_unique<TTestForm>(nullptr);
        ReadComponentText(form.get(), text);
        return form;
    }

    std::vector<std::string> FLoaded;
};

// Null both for an unknown name and for a component of another class, such as a timer.
TTestControl* Control(TComponent* root, std::string_view name)
{
    return dynamic_cast<TTestControl*>(root->FindComponent(name));
}
}  // namespace

TEST_F(FormDescription, FullFormLoadsWithEveryPropertyKind)
{
    auto form = Load(ReadFile(OwnTestDataPath("form_description/full_form.txt")));
    EXPECT_EQ(form->Name(), "fmMain");
    EXPECT_EQ(form->FCaption, "CD. Ормилан. 2010"_cp);
    EXPECT_EQ(form->FColor, 0xFF);
    EXPECT_EQ(form->FFont->FName, "MS Sans Serif");
    EXPECT_EQ(form->FFont->FSize, 11);
    EXPECT_EQ(form->FFont->FStyle, (TTestOptions{toBold, toHidden}));

    TTestControl* panel = Control(form.get(), "pnBase");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FParent, form.get());
    EXPECT_EQ(panel->FAlign, taClient);
    EXPECT_EQ(panel->FOptions, (TTestOptions{toBold, toItalic}));
    EXPECT_FALSE(panel->FVisible);
    EXPECT_DOUBLE_EQ(panel->FRatio, 0.1);
    EXPECT_FLOAT_EQ(panel->FWeight, 2.5f);
    EXPECT_EQ(panel->FLetter, 'Z');
    // The value is 2 to the power of 40, which would not survive a passage through 32 bits.
    EXPECT_EQ(panel->FBig, 1099511627776LL);
    EXPECT_EQ(panel->FLeft, -4);
    // The type is compared, not the number: a variant has to remember which kind of value the text
    // gave it.
    EXPECT_EQ(panel->FEditValue.Type(), varSingle);
    EXPECT_EQ(form->FEditValue.Type(), varNull);
    EXPECT_EQ(Control(form.get(), "edQuery")->FEditValue.AsString(), "text");
    EXPECT_EQ(panel->FNumbers, (std::vector<Integer>{1, -2, 300}));
    // The length is given because the first byte is zero; a string made from the bare literal
    // would end there and be empty.
    EXPECT_EQ(panel->FBlob, std::string("\x00\x01\xFE\xFF", 4));
    ASSERT_EQ(panel->FItems->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(panel->FItems->Items(0))->FCaption, "It's");
    EXPECT_EQ(static_cast<TTestItem*>(panel->FItems->Items(1))->FWidth, 120);
    ASSERT_EQ(panel->FLines->Count(), 2);
    EXPECT_EQ(panel->FLines->Strings(1), "Строка"_cp);

    TTestControl* button = Control(form.get(), "bbSearch");
    ASSERT_NE(button, nullptr);
    // The parent follows the nesting, while the owner is the root form at whatever depth the
    // control stands.
    EXPECT_EQ(button->FParent, panel);
    EXPECT_EQ(button->Owner(), form.get());
    // A forward reference: the buddy comes later in the text.
    EXPECT_EQ(button->FBuddy, Control(form.get(), "edQuery"));
    ASSERT_TRUE(button->FOnClick.IsAssigned());
    // Calling the events shows that they are bound to the methods of this very form; Clicks then
    // lists the three calls in order.
    button->FOnClick(button);
    form->FOnResize(form.get());
    auto* timer = dynamic_cast<TTestTimer*>(form->FindComponent("tmTick"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->FInterval, 80);
    timer->FOnTimer(timer);
    EXPECT_EQ(form->Clicks, (std::vector<std::string>{"click bbSearch", "resize", "tick"}));

    // Loaded runs once for each component, root first, after every reference is in place.
    EXPECT_EQ(FLoaded, (std::vector<std::string>{"fmMain", "pnBase", "bbSearch->edQuery", "edQuery->bbSearch"}));
    // The csLoading state belongs to the time of reading and must be gone from all owned
    // components afterwards.
    for (Integer i = 0; i < form->ComponentCount(); ++i)
        EXPECT_FALSE(form->Components(i)->ComponentState().Contains(csLoading));
}

TEST_F(FormDescription, WritesBackAndLoadsAgainToTheSameState)
{
    const std::string original = ReadFile(OwnTestDataPath("form_description/full_form.txt"));
    auto form = Load(original);
    const AnsiString written = WriteComponentText(form.get());
    // The fixture is kept in the writer's own layout, so the round trip is exact.
    EXPECT_EQ(written, original);
    // The second form is built from the written text alone, so a property that was written but not
    // read back would show as a difference between the two outputs.
    auto again = Load(written);
    EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(FormDescription, AnOwnerDefinesPropertiesOfItsStringLists)
{
    // Lines.Strings ends up in the string list, Lines.Marks in the control's FLineMarks, although
    // both begin with the same object.
    auto form = Load("object f: TTestForm\n  Lines.Strings = (\n    'a')\n  Lines.Marks = (\n    3\n    4)\nend\n");
    auto* control = static_cast<TTestControl*>(form.get());
    EXPECT_EQ(control->FLineMarks, (std::vector<Integer>{3, 4}));
    EXPECT_EQ(control->GetLines()->Count(), 1);
    try {
        // Neither the list nor the control knows Other. The message names that last part as
        // missing and gives the full path in brackets.
        Load("object f: TTestForm\n  Lines.Other = 1\nend\n");
        FAIL() << "an unknown property was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Property Other does not exist (line 2, property Lines.Other)");
    }
}

// A defined property that reads a collection whose items define properties of their own: each
// inner value is read whole, and the outer one goes on where it stood.
TEST_F(FormDescription, DefinedPropertiesNestInsideOneAnother)
{
    // Numbers comes after Groups, and in the second item Width comes after Tags. Both load
    // correctly only if reading resumes right behind the inner value.
    auto form = Load("object f: TTestForm\n  Groups = <\n    item\n      Caption = 'a'\n      Tags = (\n        'x'\n"
                     "        'y')\n    end\n    item\n      Tags = (\n        'z')\n      Width = 7\n    end>\n"
                     "  Numbers = (\n    1\n    2)\nend\n");
    auto* control = static_cast<TTestControl*>(form.get());
    ASSERT_EQ(control->FGroups->Count(), 2);
    const auto* first = static_cast<TTestItem*>(control->FGroups->Items(0));
    const auto* second = static_cast<TTestItem*>(control->FGroups->Items(1));
    EXPECT_EQ(first->FCaption, "a");
    EXPECT_EQ(first->FTags, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(second->FTags, (std::vector<std::string>{"z"}));
    EXPECT_EQ(second->FWidth, 7);
    EXPECT_EQ(control->FNumbers, (std::vector<Integer>{1, 2}));

    // A read procedure that ends a list it did not begin fails on its own value, whether or not
    // it runs inside another defined property: it cannot end one of the outer property's lists.
    for (const char* items : {"Items", "Groups"}) {
        const std::string text = std::string("object f: TTestForm\n  ") + items +
                                 " = <\n    item\n      Stray = 1\n    end>\nend\n";
        try {
            Load(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Exception& e) {
            // Just the start of the message is compared; what follows it is left open.
            EXPECT_TRUE(e.Message().starts_with("Invalid property value: the end of the list expected"))
                << e.Message();
        }
    }
}

TEST_F(FormDescription, CreatesTheRootThroughTheRegistry)
{
    // The result is a plain pointer to a root made without an owner, so the test takes it into a
    // unique_ptr.
    std::unique_ptr<TComponent> root(CreateComponentFromText(
        "object fmSmall: TTestForm\n  object tmA: TTestTimer\n    Interval = 5\n  end\nend\n", nullptr));
    ASSERT_NE(dynamic_cast<TTestForm*>(root.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TTestTimer*>(root->FindComponent("tmA"))->FInterval, 5);
}

TEST_F(FormDescription, ErrorsNameTheLineAndTheProperty)
{
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"object f: TTestForm\n  Left 5\nend\n", "'=' expected on line 2"},
        {"object f: TTestForm\n\n  Caption = 'open\nend\n", "Unterminated string on line 3"},
        {"object f: TTestForm\n  Left = 1\n", "'end' expected on line 3"},
        {"object f: TTestForm\nend\nend\n", "End of file expected on line 3"},
        {"object f: TTestForm\n  Numbers = {0A1}\nend\n", "Invalid binary value on line 2"},
        {"object f: TTestForm\n  Left = 99999999999999999999\nend\n", "Integer out of range on line 2"},
        {"object f: TTestForm\n  Depth = 1\nend\n", "Property Depth does not exist (line 2, property Depth)"},
        {"object f: TTestForm\n  Font.Weight = 1\nend\n",
         "Property Weight does not exist (line 2, property Font.Weight)"},
        {"object f: TTestForm\n  Left = 'x'\nend\n",
         "Invalid property value: a string for Left (line 2, property Left)"},
        {"object f: TTestForm\n  Align = taMiddle\nend\n",
         "Invalid property value taMiddle for Align (line 2, property Align)"},
        {"object f: TTestForm\n  Options = [toBold, toUnder]\nend\n",
         "Invalid property element toUnder for Options (line 2, property Options)"},
        {"object f: TTestForm\n  object x: TNope\n  end\nend\n", "Class TNope not found (line 2)"},
        {"object f: TTestForm\n  OnClick = Missing\nend\n", "Method 'Missing' not found (line 2, property OnClick)"},
        {"object f: TTestForm\n  Buddy = Nobody\nend\n",
         "Unresolved component reference 'Nobody' (line 2, property Buddy)"},
        {"object f: TTestForm\n  object a: TTestTimer\n  end\n  object A: TTestTimer\n  end\nend\n",
         "A component named A already exists (line 4)"},
        {"object f: TTestForm\n  Numbers = (1 'two')\nend\n",
         "Invalid property value: an integer expected (line 2, property Numbers)"},
        {"object f: TTestTimer\nend\n", "Form description of TTestTimer cannot load a TTestForm (line 1)"},
    };
    for (const Case& c : cases) {
        // A new form for each case, so nothing left by one failed load can influence the next.
        auto form = std::make_unique<TTestForm>(nullptr);
        try {
            ReadComponentText(form.get(), c.text);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

TEST_F(FormDescription, ChildPositionsReorderChildren)
{
    // The control a is placed first and b after it; the position [0] then moves b to the front
    // through SetChildOrder.
    auto form = Load("object f: TTestForm\n  object a: TTestControl\n  end\n  object b: TTestControl [0]\n  end\nend\n");
    ASSERT_EQ(form->FChildren.size(), 2u);
    EXPECT_EQ(form->FChildren[0]->Name(), "b");
    EXPECT_EQ(form->FChildren[1]->Name(), "a");
}

// Objects left out are not made, nor anything beneath them, at any depth and whatever the case of
// their names; the rest reads as the whole text would, events and references included.
TEST_F(FormDescription, ObjectsLeftOutAreNotMadeWithEverythingBeneathThem)
{
    const char* text =
        "object f: TTestForm\n  object pnA: TTestControl\n    Buddy = bbC\n    object bbB: TTestControl\n"
        "      OnClick = ButtonClick\n      object bbInner: TTestControl\n      end\n    end\n"
        "    object bbC: TTestControl\n      Caption = 'kept'\n    end\n  end\n"
        "  object pnD: TTestControl\n    Left = 7\n  end\n  object tmE: TTestTimer\n  end\nend\n";
    const auto read = [&](std::vector<AnsiString> leftOut) {
        auto form = std::make_unique<TTestForm>(nullptr);
        TReader reader(text);
        // The names must be set before reading starts, because objects are left out as the text is
        // read.
        reader.LeaveOut(std::move(leftOut));
        reader.ReadRootComponent(form.get());
        return form;
    };
    auto whole = read({});
    // "BBB" matches bbB in spite of its case and takes bbInner with it. Of the six components pnA,
    // bbC and pnD remain.
    auto pruned = read({"BBB", "tmE"});
    EXPECT_EQ(whole->ComponentCount(), 6);
    std::vector<std::string> names;
    for (Integer i = 0; i < pruned->ComponentCount(); ++i)
        names.push_back(pruned->Components(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"pnA", "bbC", "pnD"}));
    TTestControl* panel = Control(pruned.get(), "pnA");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FChildren, std::vector<TTestControl*>{Control(pruned.get(), "bbC")});
    // The reference skips over the omitted bbB: it stands in pnA before bbC has been read and
    // still resolves.
    EXPECT_EQ(panel->GetBuddy(), Control(pruned.get(), "bbC"));
    EXPECT_EQ(Control(pruned.get(), "bbC")->FCaption, "kept");
    EXPECT_EQ(Control(pruned.get(), "pnD")->FLeft, 7);
    EXPECT_FALSE(pruned->ComponentState().Contains(csLoading));
}

TEST_F(FormDescription, FailedObjectIsFreedAndTheRootStaysUsable)
{
    auto form = std::make_unique<TTestForm>(nullptr);
    const char* text =
        "object f: TTestForm\n  object pnA: TTestControl\n    object bbB: TTestControl\n      Left = 'x'\n"
        "    end\n  end\nend\n";
    // The fault is in bbB, two levels down. The half-read pnA around it must go as well, while the
    // form, which the caller made, stays and is no longer marked as loading.
    EXPECT_THROW(ReadComponentText(form.get(), text), EReadError);
    EXPECT_EQ(form->FindComponent("pnA"), nullptr);
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
}

TEST_F(FormDescription, HostileNestingAndCodesAreRefused)
{
    std::string deep = "object f: TTestForm\n  Numbers = ";
    // Five thousand open brackets must end in a parser error and not in an exhausted stack.
    deep += std::string(5000, '(');
    EXPECT_THROW(ParseFormDescription(deep), EParserError);
    // The number is far above 1114111, the highest Unicode code point.
    EXPECT_THROW(ParseFormDescription("object f: TTestForm\n  Caption = #99999999\nend\n"), EParserError);
    // Every crasher kept from fuzzing must fail cleanly.
    const auto crashers = std::filesystem::path(OwnTestDataPath("form_description/crashers"));
    // The folder is listed at run time, so a file added to it becomes a case without a change
    // here. A missing folder throws and fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(crashers)) {
        auto form = std::make_unique<TTestForm>(nullptr);
        EXPECT_THROW(ReadComponentText(form.get(), ReadFile(entry.path().string())), Exception) << entry.path();
    }
}

TEST_F(FormDescription, PublishedPropertiesByName)
{
    TTestControl control(nullptr);
    // The name is written in lower case on purpose: properties are found whatever the case.
    SetStrProp(&control, "caption", "Hi");
    SetEnumProp(&control, "Align", "taTop");
    SetSetProp(&control, "Options", "[toHidden,toBold]");
    SetOrdProp(&control, "Letter", 'q');
    SetFloatProp(&control, "Ratio", 0.25);
    EXPECT_EQ(control.FCaption, "Hi");
    EXPECT_EQ(GetEnumProp(&control, "ALIGN"), "taTop");
    // The set was given as toHidden, toBold and comes back in the order of the enumerators.
    EXPECT_EQ(GetSetProp(&control, "Options", true), "[toBold,toHidden]");
    EXPECT_EQ(GetStrProp(&control, "Letter"), "q");
    // Exact comparison is fine here, as 0.25 has an exact binary form.
    EXPECT_EQ(GetFloatProp(&control, "Ratio"), 0.25);
    EXPECT_EQ(GetObjectProp(&control, "Font"), control.FFont.get());
    EXPECT_TRUE(IsPublishedProp(&control, "OnClick"));
    // A defined property is known to DefineProperties alone and does not count as published.
    EXPECT_FALSE(IsPublishedProp(&control, "Numbers"));
    EXPECT_THROW(GetOrdProp(&control, "Nope"), EPropertyError);
    EXPECT_THROW(SetEnumProp(&control, "Align", "taNowhere"), EPropertyError);
    // The align type has the values 0 to 2, so 7 is refused. An unknown name and a bad number
    // raise different exceptions, and neither changes the field, as the next check shows.
    EXPECT_THROW(SetOrdProp(&control, "Align", 7), EConvertError);
    EXPECT_EQ(control.FAlign, taTop);
    EXPECT_THROW(SetStrProp(&control, "Left", "x"), EConvertError);

    std::vector<std::string> methods;
    for (const TPropInfo* info : GetPropList(ClassOf<TTestTimer>(), tkMethods))
        methods.push_back(info->Name);
    EXPECT_EQ(methods, std::vector<std::string>{"OnTimer"});
    const auto all = GetPropList(ClassOf<TTestTimer>());
    // Name and Tag, followed by the timer's own Enabled, Interval and OnTimer.
    ASSERT_EQ(all.size(), 5u);  // Name and Tag of TComponent first
    EXPECT_EQ(all[0]->Name, "Name");

    // Another component replaces a handler at run time; clearing it through the list works too.
    TTestForm form(nullptr);
    // The method carries its object with it, so the control's event runs on a form that is neither
    // its owner nor its parent.
    SetMethodProp(&control, "OnClick", MethodAddress(&form, "FormResize"));
    control.FOnClick(&control);
    EXPECT_EQ(form.Clicks, std::vector<std::string>{"resize"});
    EXPECT_EQ(MethodName(ClassOf<TTestForm>(), control.FOnClick.Method()), "FormResize");
    // The list holds the events only, so assigning an empty TMethod to each entry clears OnClick
    // and OnResize alike.
    for (const TPropInfo* info : GetPropList(control.ClassType(), tkMethods))
        SetMethodProp(&control, *info, TMethod());
    EXPECT_FALSE(control.FOnClick.IsAssigned());
}

// The look-up by name answers what a walk of the class tables from the class up finds first,
// whatever the case of the name: a property declared again is the descendant's.
TEST_F(FormDescription, PropertyLookUpIsTheNearestDeclarationAlongTheClassChain)
{
    // A plain search, slow but easy to follow, that serves as the measure for GetPropInfo. It
    // starts at the class itself and moves to the parent, so the nearest declaration wins; null
    // means that no class in the chain has the name.
    const auto walk = [](TClass cls, std::string_view name) -> const TPropInfo* {
        for (; cls != nullptr; cls = cls->Parent)
            for (const auto& info : ClassTablesOf(cls).Properties())
                if (SameIdentifier(info->Name, name))
                    return info.get();
        return nullptr;
    };
    for (TClass cls : {ClassOf<TTestControl>(), ClassOf<TTestButton>(), ClassOf<TTestForm>(), ClassOf<TTestTimer>(),
                       ClassOf<TTestItem>(), ClassOf<TTestFont>()}) {
        // Names that must not be found: an unknown one, the empty one, and two near misses of
        // Left, one longer and one cut short. The control's names are added for all classes, so a
        // timer or font is also asked for properties it lacks.
        std::vector<std::string> names{"Nope", "", "Lefty", "Lef"};
        for (const TPropInfo* info : GetPropList(ClassOf<TTestControl>()))
            names.push_back(info->Name);
        for (const std::string& name : names) {
            std::string lower = name, upper = name;
            // The conversion to unsigned char is needed because tolower and toupper are undefined
            // for negative values other than EOF.
            std::transform(name.begin(), name.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            std::transform(name.begin(), name.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
            for (const std::string& asked : {name, lower, upper})
                EXPECT_EQ(GetPropInfo(cls, asked), walk(cls, name)) << cls->Name << "." << asked;
        }
    }
    const TPropInfo* left = GetPropInfo(ClassOf<TTestButton>(), "left");
    ASSERT_NE(left, nullptr);
    // The two records are compared by address as well as by default, since both describe the same
    // field under the same name.
    EXPECT_EQ(left->DefaultValue, 5);
    EXPECT_NE(left, GetPropInfo(ClassOf<TTestControl>(), "Left"));
    EXPECT_EQ(GetPropInfo(TClass(nullptr), "Left"), nullptr);
}

// No fixture is needed: parsing builds a tree of names and values and does not look classes up, so
// the unregistered TX will do.
TEST(FormText, TypedValuesAndStringsPrintAsTheyParse)
{
    const char* text =
        "object a: TX\n"
        "  S = 1.5s\n"
        "  D = 45000.25d\n"
        "  C = -3.5c\n"
        "  E = 1E30\n"
        "  H = 255\n"
        "  N = Null\n"
        "  R = Form1.Button1\n"
        "  T = 'a'#13#10'b'#1025\n"
        "  Empty = ''\n"
        "end\n";
    const FormObject tree = ParseFormDescription(text);
    ASSERT_EQ(tree.Properties.size(), 9u);
    // The suffix is kept beside the number, so that printing can give back 1.5s and a variant can
    // get its exact type.
    EXPECT_EQ(tree.Properties[0].Value.FloatSuffix, 's');
    EXPECT_EQ(tree.Properties[2].Value.Float, -3.5L);
    // Codes 13 and 10 are the line break and 1025 is the Cyrillic capital Io, joined with the
    // quoted pieces into one string.
    EXPECT_EQ(tree.Properties[7].Value.Text, "a\r\nbЁ"_cp);
    const AnsiString printed = FormatFormDescription(tree);
    // The comparison is between two printed texts, not with the source, so the source need not
    // follow the printer's layout. What matters is that printing and parsing again changes nothing
    // more.
    EXPECT_EQ(FormatFormDescription(ParseFormDescription(printed)), printed);
    EXPECT_NE(printed.find("S = 1.5s"), AnsiString::npos);
    EXPECT_NE(printed.find("T = 'a'#13#10'b'#1025"), AnsiString::npos);

    // Variants go by their type, and what the text cannot hold is refused.
    EXPECT_EQ(VariantToFormValue(Variant()).Text, "nil");
    // An empty variant and a Null variant are different values and must print as different words,
    // nil and Null.
    EXPECT_EQ(VariantToFormValue(Null()).Text, "Null");
    EXPECT_EQ(VariantToFormValue(Variant(true)).Text, "True");
    EXPECT_EQ(VariantToFormValue(VarFromDateTime(2.5)).FloatSuffix, 'd');
    EXPECT_EQ(VariantToFormValue(Variant(Currency(1.25L))).FloatSuffix, 'c');
    // An array has no form in the text, so it is refused instead of being written as something
    // else.
    EXPECT_THROW(VariantToFormValue(VarArrayCreate({0, 1}, varInteger)), EWriteError);
    EXPECT_EQ(FormValueToVariant(ParseFormDescription("object a: T\n  V = 2.5c\nend\n").Properties[0].Value).Type(),
              varCurrency);
    // A dotted name is a reference to a component, which a variant cannot hold.
    EXPECT_THROW(FormValueToVariant(tree.Properties[6].Value), EReadError);  // Form1.Button1
    // Hex integers, concatenated strings and UTF-8 text in quotes read as written.
    const FormObject other = ParseFormDescription("object b: TX\n  H = $FF\n  U = 'При' +\n    'вет'\nend\n");
    EXPECT_EQ(other.Properties[0].Value.Int, 255);
    // The two quoted pieces joined by + across the line break make one value.
    EXPECT_EQ(other.Properties[1].Value.Text, "Привет"_cp);
}
