/*
 * Checks the rules of the spin editor's properties directly on the properties object: which value
 * type applies, how steps round, stop and wrap, how text is parsed, and what is copied and stored.
 * The fixture builds a new ownerless object for each test after the editor units have started, and
 * releases it before they stop. Inside a test that one object serves a whole table of cases, so a
 * setting made for one case stays in force until the next one overwrites it.
 */
#include "controls/editors/specialised/spin_edit_properties.h"

#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_default_values.h"
#include "controls/editors/specialised/repository_items.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/format_settings.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

#include <cmath>

using enum TcxSpinEditValueType;

namespace
{

class SpinPropertiesTest : public SpecialisedFormTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it starts the specialised editors that the properties
        // belong to.
        SpecialisedFormTest::SetUp();
        Properties = std::make_unique<TcxSpinEditProperties>(nullptr);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the properties go while the specialised editors are still started,
        // since the base TearDown finalizes them.
        Properties.reset();
        SpecialisedFormTest::TearDown();
    }
    // Equal bounds of 0 and 0 stand for no bounds at all, so SetBounds(0, 0) lifts a limit set
    // earlier and leaves the range of the value type.
    void SetBounds(double min, double max)
    {
        Properties->SetMinValue(min);
        Properties->SetMaxValue(max);
    }
    std::unique_ptr<TcxSpinEditProperties> Properties;
};

TEST_F(SpinPropertiesTest, ValueTypeComesFromTheProviderUnlessAssigned)
{
    EXPECT_EQ(Properties->GetValueType(), vtFloat) << "no provider at all";
    TcxCustomEditDefaultValuesProvider provider(nullptr);
    Properties->SetDefaultValuesProvider(&provider);
    EXPECT_EQ(Properties->GetValueType(), vtInt) << "a stand-alone editor's provider: integer";
    EXPECT_FALSE(Properties->IsValueTypeStored());
    Properties->SetValueType(vtFloat);
    EXPECT_EQ(Properties->GetValueType(), vtFloat);
    EXPECT_TRUE(Properties->IsValueTypeStored());
    // The provider is a local and dies at the end of this test, while the properties live on until
    // TearDown, so it has to be detached here.
    Properties->SetDefaultValuesProvider(nullptr);
}

TEST_F(SpinPropertiesTest, AnIntegerIncrementRoundsHalfToEvenButNeverToZero)
{
    Properties->SetValueType(vtInt);
    struct Case
    {
        double Increment, Up;
    };
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and 3.5 gives 4. A fraction that
    // would round to 0 becomes a step of 1 with its sign kept, as 0.5 gives 1 and -0.4 gives -1,
    // or the button would do nothing. An increment of exactly 0 stays 0.
    const Case cases[] = {{0.4, 1}, {0.5, 1}, {0.6, 1}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.4, -1}, {0, 0}};
    for (const Case& c : cases) {
        Properties->SetIncrement(c.Increment);
        EXPECT_EQ(Properties->GetSpinIncrement(skUp), c.Up) << c.Increment;
        // For the increment 0 this compares with -0.0, which equals 0.
        EXPECT_EQ(Properties->GetSpinIncrement(skDown), -c.Up) << c.Increment;
    }
    // The fast kinds take the large increment under the same rounding: 12.5 lies between 12 and 13
    // and goes to the even 12.
    Properties->SetLargeIncrement(12.5);
    EXPECT_EQ(Properties->GetSpinIncrement(skFastUp), 12);
    EXPECT_EQ(Properties->GetSpinIncrement(skFastDown), -12);
    Properties->SetValueType(vtFloat);
    Properties->SetIncrement(0.4);
    EXPECT_DOUBLE_EQ(Properties->GetSpinIncrement(skUp), 0.4) << "a float editor keeps the fraction";
}

TEST_F(SpinPropertiesTest, StepsStopWrapOrClampAtTheBounds)
{
    Properties->SetValueType(vtInt);
    struct Case
    {
        const char* What;
        bool Bounds;
        double Min, Max;
        bool Circular;
        double Start;
        TcxSpinKind Kind;
        bool Applies;
        double Result;
    };
    // The increments keep their defaults here, 1 for a plain step and 10 for a fast one. Wrapping
    // counts both ends: 55 + 10 = 65, less the 60 values of 0..59, gives 5, and in 0..5 the step
    // from 3 to 13 loses 6 twice and gives 1. A start outside the bounds isn't wrapped by
    // counting: a circular step up from 70 lands on the minimum 0, not on 11.
    const Case cases[] = {
        {"no bounds, up from the top of the type", false, 0, 0, false, 2147483647, skUp, true, 2147483647},
        {"no bounds, down from the bottom", false, 0, 0, false, -2147483648.0, skDown, true, -2147483648.0},
        {"no bounds, fast up near the top", false, 0, 0, false, 2147483640, skFastUp, true, 2147483647},
        {"up at the maximum stays", true, 1, 10, false, 10, skUp, true, 10},
        {"down at the minimum stays", true, 1, 10, false, 1, skDown, true, 1},
        {"plain step", true, 1, 10, false, 4, skUp, true, 5},
        {"circular up from 59", true, 0, 59, true, 59, skUp, true, 0},
        {"circular down from 0", true, 0, 59, true, 0, skDown, true, 59},
        {"circular fast up from 55", true, 0, 59, true, 55, skFastUp, true, 5},
        {"circular fast down from 3", true, 0, 59, true, 3, skFastDown, true, 53},
        // A page step of 10 round a range of six values goes round more than once.
        {"circular fast up round a short range", true, 0, 5, true, 3, skFastUp, true, 1},
        {"circular fast down round a short range", true, 0, 5, true, 3, skFastDown, true, 5},
        {"circular fast up from the top of a short range", true, 0, 5, true, 5, skFastUp, true, 3},
        {"above the maximum, down", true, 1, 10, false, 15, skDown, true, 10},
        {"above the maximum, up", true, 1, 10, false, 15, skUp, false, 15},
        {"above the maximum, circular up", true, 0, 59, true, 70, skUp, true, 0},
        {"below the minimum, up", true, 5, 10, false, 2, skUp, true, 5},
        {"below the minimum, down", true, 5, 10, false, 2, skDown, false, 2},
        {"below the minimum, circular down", true, 5, 10, true, 2, skDown, true, 10},
    };
    for (const Case& c : cases) {
        // Both branches set the bounds, because the object still holds those of the previous case.
        if (c.Bounds)
            SetBounds(c.Min, c.Max);
        else
            SetBounds(0, 0);
        Properties->SetCircular(c.Circular);
        Variant value;
        const bool applies = Properties->GetSpinnedValue(c.Kind, Variant(Integer(c.Start)), value);
        // A step that stays on a bound still applies and returns the same value. It is refused
        // when the start is already outside and the step leads further away, as 15 up with a
        // maximum of 10; the Result column isn't compared then.
        EXPECT_EQ(applies, c.Applies) << c.What;
        if (applies) {
            // The result stays an integer even where the plain sum wouldn't fit: 2147483640 + 10
            // is past the top of the type, so it is clamped to 2147483647.
            EXPECT_EQ(VarType(value), varInteger) << c.What;
            EXPECT_EQ(value.AsDouble(), c.Result) << c.What;
        }
    }
}

TEST_F(SpinPropertiesTest, TextsParseAsTheValueType)
{
    TFormatSettings russian = FormatSettings();
    // With a comma as the separator, "12,5" is a valid float but still no integer.
    russian.DecimalSeparator = ',';
    FormatSettingsScope scope(russian);
    struct Case
    {
        TcxSpinEditValueType Type;
        const char* Text;
        bool Ok;
        double Value;
    };
    // The refusals include range as well as syntax: 2147483648 is one past the largest integer,
    // and 1e309 is beyond what a double can hold. "$1F" is hexadecimal, 16 + 15 = 31.
    const Case cases[] = {
        {vtInt, "12", true, 12},          {vtInt, " -5", true, -5},        {vtInt, "$1F", true, 31},
        {vtInt, "12a", false, 0},         {vtInt, "2147483648", false, 0}, {vtInt, "12,5", false, 0},
        {vtFloat, "12,5", true, 12.5},    {vtFloat, "1e308", true, 1e308}, {vtFloat, "-1,7e308", true, -1.7e308},
        {vtFloat, "1e309", false, 0},     {vtFloat, "abc", false, 0},      {vtFloat, "", false, 0},
    };
    for (const Case& c : cases) {
        Properties->SetValueType(c.Type);
        Variant value;
        EXPECT_EQ(Properties->StrToValue(c.Text, value), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(VarType(value), c.Type == vtInt ? varInteger : varDouble) << c.Text;
            EXPECT_DOUBLE_EQ(value.AsDouble(), c.Value) << c.Text;
        } else {
            // A refused text yields Null, not the part that could be read, so "12a" doesn't leave
            // 12 behind.
            EXPECT_TRUE(VarIsNull(value)) << c.Text;
        }
    }
}

TEST_F(SpinPropertiesTest, TypedBoundsEmptyTextAndDisplayChecks)
{
    Properties->SetValueType(vtInt);
    // Bounds are kept as doubles and rounded half to even for an integer type, so 2.5 gives a
    // maximum of 2.
    SetBounds(0.5, 2.5);
    EXPECT_EQ(Properties->GetTypedMinValue().AsDouble(), 0) << "0.5 rounds to the even 0";
    EXPECT_EQ(Properties->GetTypedMaxValue().AsDouble(), 2);
    SetBounds(0, 0);
    EXPECT_EQ(Properties->GetTypedMaxValue().AsDouble(), 2147483647) << "no bounds: the type's range";

    SetBounds(1, 10);
    Variant empty;
    Properties->GetEmptyEditValue(empty);
    EXPECT_EQ(VarToStr(empty), "1") << "0 clamped into the bounds";

    struct Case
    {
        const char* Text;
        bool Valid;
        const char* After;
    };
    // The bounds are still 1..10, yet "025" and "-03" pass: this check asks whether the text is a
    // number and leaves the range alone. Empty text is accepted and stays empty.
    const Case cases[] = {{"", true, ""}, {"5", true, "5"}, {"025", true, "25"}, {"-03", true, "-3"}, {"abc", false, "abc"}};
    for (const Case& c : cases) {
        // The check rewrites its argument in place, dropping leading zeros, so each case needs its
        // own variant.
        Variant text{AnsiString(c.Text)};
        EXPECT_EQ(Properties->IsDisplayValueValid(text, true), c.Valid) << c.Text;
        EXPECT_EQ(VarToStr(text), c.After) << c.Text << ": out of bounds shows its plain number";
    }
    EXPECT_TRUE(Properties->IsEditValueValid(Variant(AnsiString("7")), false));
    EXPECT_TRUE(Properties->IsEditValueValid(Null(), false));
    EXPECT_FALSE(Properties->IsEditValueValid(Variant(AnsiString("x7")), false));
}

TEST_F(SpinPropertiesTest, TheEditButtonsFollowTheSpinButtonSettings)
{
    EXPECT_EQ(Properties->GetButtons()->Count(), 2);
    Properties->GetSpinButtons()->SetShowFastButtons(true);
    EXPECT_EQ(Properties->GetButtons()->Count(), 4);
    // Hiding empties the button list but keeps the fast button setting, which is why the copy
    // below has no buttons and still reports fast buttons as shown.
    Properties->GetSpinButtons()->SetVisible(false);
    EXPECT_EQ(Properties->GetButtons()->Count(), 0);
    TcxSpinEditProperties copy(nullptr);
    Properties->SetIncrement(2.5);
    copy.Assign(Properties.get());
    EXPECT_EQ(copy.GetButtons()->Count(), 0);
    EXPECT_TRUE(copy.GetSpinButtons()->GetShowFastButtons());
    EXPECT_EQ(copy.GetIncrement(), 2.5);
}

TEST_F(SpinPropertiesTest, SettingsRoundTripStoringOnlyWhatDiffers)
{
    TcxEditRepository repository(nullptr);
    repository.SetName("Repository");
    auto* item = static_cast<TcxEditRepositorySpinItem*>(repository.CreateItem(ClassOf<TcxEditRepositorySpinItem>()));
    item->SetName("Spin");
    const AnsiString plain = WriteComponentText(&repository);
    // The search is for a substring, so "Increment" also rules out any longer name that ends in
    // it, such as "LargeIncrement".
    for (const char* name : {"Increment", "LargeIncrement", "ValueType", "SpinButtons.Position"})
        EXPECT_EQ(plain.find(name), AnsiString::npos) << name << "\n" << plain;

    TcxSpinEditProperties* p = item->GetTypedProperties();
    p->SetIncrement(0.25);
    p->SetValueType(vtFloat);
    p->SetCircular(false);
    p->GetSpinButtons()->SetPosition(sbpHorzLeftRight);
    p->SetUseCtrlIncrement(true);
    const AnsiString text = WriteComponentText(&repository);
    EXPECT_EQ(text.find("LargeIncrement"), AnsiString::npos) << text;

    TcxEditRepository again(nullptr);
    ReadComponentText(&again, text);
    // The item is created by the reader and can be found through the name it was given before
    // writing.
    auto* read = dynamic_cast<TcxEditRepositorySpinItem*>(again.FindComponent("Spin"));
    ASSERT_NE(read, nullptr) << text;
    TcxSpinEditProperties* q = read->GetTypedProperties();
    EXPECT_EQ(q->GetIncrement(), 0.25);
    EXPECT_EQ(q->GetValueType(), vtFloat);
    // Float is also what properties without a provider report, so the value alone wouldn't prove
    // that the assignment survived; this flag does.
    EXPECT_TRUE(q->IsValueTypeStored());
    EXPECT_EQ(q->GetSpinButtons()->GetPosition(), sbpHorzLeftRight);
    EXPECT_TRUE(q->GetUseCtrlIncrement());
}

} // namespace
