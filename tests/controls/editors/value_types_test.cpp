/*
 * Each value type is exercised through raw cell buffers: a variant is stored, read back, compared
 * and streamed, and the result is checked against exact sizes and types. The types are shared
 * instances that keep no cell themselves, so each call is handed the buffer to work on.
 * ValueBuffer supplies that memory and returns it through the same type. The last test works on
 * the shared registration list and leaves it empty.
 */
#include "controls/editors/value_types.h"

#include "controls/editors/variant_routines.h"

#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{

// A record buffer of one value, sized exactly by the type so that the sanitizers see any write
// past it, and freed through the type.
class ValueBuffer
{
public:
    // The trailing parentheses zero the bytes, and the tests rely on this: a zeroed cell counts as
    // missing for the string and variant types. A data size of zero still gets one byte.
    explicit ValueBuffer(TcxValueTypeClass type)
        : FType(type), FBytes(new std::uint8_t[std::max(type->GetDataSize(), 1)]())
    {
    }
    // The type releases whatever the cell refers to while the bytes still exist; FBytes frees the
    // memory itself only after this body has run.
    ~ValueBuffer() { FType->FreeBuffer(FBytes.get()); }
    void* Get() { return FBytes.get(); }

private:
    TcxValueTypeClass FType;
    std::unique_ptr<std::uint8_t[]> FBytes;
};

// StreamSize is the exact number of bytes that WriteDataValue must produce for Value.
struct TypeCase
{
    TcxValueTypeClass Type;
    Variant Value;
    Int64 StreamSize;
};

TEST(ValueTypes, ValuesRoundTripThroughBuffersAndStreams)
{
    // Strings take a 4-byte length plus their characters, so the two wide characters make 4 + 4. A
    // float takes 10 bytes in the stream. The array is 1 byte of list tag, 2 for the tagged count,
    // 2 for the number 1, and 3 for "a" with its tag and length.
    const TypeCase cases[] = {
        {TcxStringValueType::Instance(), Variant("text"), 4 + 4},
        {TcxWideStringValueType::Instance(), Variant(u"Юг"), 4 + 4},
        {TcxSmallintValueType::Instance(), Variant(SmallInt(-300)), 2},
        {TcxIntegerValueType::Instance(), Variant(-70000), 4},
        {TcxWordValueType::Instance(), Variant(Word(65000)), 2},
        {TcxBooleanValueType::Instance(), Variant(true), 1},
        {TcxFloatValueType::Instance(), Variant(0.1), 10},
        {TcxCurrencyValueType::Instance(), Variant(Currency::FromRaw(-123456)), 8},
        {TcxDateTimeValueType::Instance(), VarFromDateTime(43873.25), 8},
        {TcxVariantValueType::Instance(), VarArrayOf({1, Variant("a")}), 1 + 2 + 2 + 3},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Type->ClassName());
        ValueBuffer source(c.Type);
        c.Type->SetDataValue(source.Get(), c.Value);
        const Variant stored = c.Type->GetDataValue(source.Get());
        EXPECT_EQ(CompareVariants(stored, c.Value), 0);
        // A variant cell keeps the type of whatever was stored, so it has no fixed type to check.
        if (c.Type->GetVarType() != varVariant) {
            EXPECT_EQ(VarType(stored), c.Type->GetVarType());
        }

        TMemoryStream stream;
        c.Type->WriteDataValue(source.Get(), &stream);
        EXPECT_EQ(stream.Size(), c.StreamSize);
        stream.SetPosition(0);
        ValueBuffer copy(c.Type);
        c.Type->ReadDataValue(copy.Get(), &stream);
        // The reader must take exactly what the writer produced, or the next value in a stream
        // would start at the wrong byte.
        EXPECT_EQ(stream.Position(), stream.Size());
        EXPECT_EQ(c.Type->Compare(source.Get(), copy.Get()), 0);
    }
}

TEST(ValueTypes, ComparisonsAreThreeWayWithoutOverflow)
{
    struct Case
    {
        TcxValueTypeClass Type;
        Variant Low, High;
    };
    // The pairs are chosen to defeat comparing by subtraction. The lowest Integer minus 1 wraps to
    // a positive number, -32768 - 32767 is -65535, which becomes 1 in 16 bits, and the dates
    // differ by 0.25, which truncates to 0.
    const Case cases[] = {
        {TcxIntegerValueType::Instance(), Variant(std::numeric_limits<Integer>::min()), Variant(1)},
        {TcxIntegerValueType::Instance(), Variant(-1), Variant(std::numeric_limits<Integer>::max())},
        {TcxSmallintValueType::Instance(), Variant(SmallInt(-32768)), Variant(SmallInt(32767))},
        {TcxWordValueType::Instance(), Variant(Word(0)), Variant(Word(65535))},
        {TcxBooleanValueType::Instance(), Variant(false), Variant(true)},
        {TcxFloatValueType::Instance(), Variant(-1e300), Variant(1e300)},
        {TcxCurrencyValueType::Instance(), Variant(Currency::FromRaw(std::numeric_limits<Int64>::min())),
         Variant(Currency::FromRaw(1))},
        {TcxDateTimeValueType::Instance(), VarFromDateTime(1.5), VarFromDateTime(1.75)},
        {TcxStringValueType::Instance(), Variant("A"), Variant("B")},
        {TcxWideStringValueType::Instance(), Variant(u"a"), Variant(u"b")},
        {TcxVariantValueType::Instance(), Unassigned(), Variant(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type->ClassName());
        ValueBuffer low(c.Type), high(c.Type);
        c.Type->SetDataValue(low.Get(), c.Low);
        c.Type->SetDataValue(high.Get(), c.High);
        // The results must be exactly -1, 1 and 0, not just of the right sign.
        EXPECT_EQ(c.Type->Compare(low.Get(), high.Get()), -1);
        EXPECT_EQ(c.Type->Compare(high.Get(), low.Get()), 1);
        EXPECT_EQ(c.Type->Compare(high.Get(), high.Get()), 0);
    }
}

TEST(ValueTypes, MissingCellsComeFirst)
{
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (TcxValueTypeClass type : {static_cast<TcxValueTypeClass>(TcxStringValueType::Instance()),
                                   static_cast<TcxValueTypeClass>(TcxWideStringValueType::Instance()),
                                   static_cast<TcxValueTypeClass>(TcxVariantValueType::Instance())}) {
        SCOPED_TRACE(type->ClassName());
        // The two missing cells stay as ValueBuffer zeroed them; only the third has a value
        // stored. A missing cell therefore sorts before a stored empty text, equals another
        // missing cell and reads back as Null.
        ValueBuffer missing(type), otherMissing(type), empty(type);
        type->SetDataValue(empty.Get(), Variant(""));
        EXPECT_EQ(type->Compare(missing.Get(), empty.Get()), -1);
        EXPECT_EQ(type->Compare(empty.Get(), missing.Get()), 1);
        EXPECT_EQ(type->Compare(missing.Get(), otherMissing.Get()), 0);
        EXPECT_TRUE(VarIsNull(type->GetDataValue(missing.Get())));
    }
}

TEST(ValueTypes, FloatStreamHoldsTenBytesAndFitsTheEightByteBuffer)
{
    const TcxValueTypeClass type = TcxFloatValueType::Instance();
    // The stream form is two bytes longer than the cell, so the reader has to convert to double
    // and must not copy the ten bytes straight into the buffer.
    ASSERT_EQ(type->GetDataSize(), 8);
    TMemoryStream stream;
    const std::uint8_t threeImage[] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40};
    stream.WriteBuffer(threeImage, sizeof threeImage);
    stream.SetPosition(0);
    ValueBuffer buffer(type);
    type->ReadDataValue(buffer.Get(), &stream);
    EXPECT_EQ(type->GetDataValue(buffer.Get()).AsDouble(), 3.0);
    // The first read used all ten bytes, so the second starts at the end of the stream.
    EXPECT_THROW(type->ReadDataValue(buffer.Get(), &stream), EReadError);  // nothing left
}

TEST(ValueTypes, ConversionsAndValidity)
{
    const TcxValueTypeClass integer = TcxIntegerValueType::Instance();
    // IsValueValid takes its argument by reference and converts it on success: the text "12" comes
    // back as the integer 12. Pass a copy when the original must be kept.
    Variant digits("12");
    EXPECT_TRUE(integer->IsValueValid(digits));
    EXPECT_EQ(VarType(digits), varInteger);
    EXPECT_EQ(digits.AsInteger(), 12);
    Variant letters("twelve");
    EXPECT_FALSE(integer->IsValueValid(letters));
    Variant null = Null();
    // Null passes as valid for an integer column, although it is no number.
    EXPECT_TRUE(integer->IsValueValid(null));
    EXPECT_TRUE(TcxVariantValueType::Instance()->IsValueValid(letters));

    ValueBuffer money(TcxCurrencyValueType::Instance());
    TcxCurrencyValueType::Instance()->SetDataValue(money.Get(), Variant(1.23456));
    // Currency counts ten-thousandths: 1.23456 becomes 12345.6 and is rounded to 12346, where
    // truncation would give 12345.
    EXPECT_EQ(TcxCurrencyValueType::Instance()->GetDataValue(money.Get()).AsCurrency().Value, 12346);

    ValueBuffer small(TcxSmallintValueType::Instance());
    // 40000 is above 32767, the largest SmallInt, and must raise an error instead of wrapping to a
    // negative number.
    EXPECT_THROW(TcxSmallintValueType::Instance()->SetDataValue(small.Get(), Variant(40000)), EVariantError);

    ValueBuffer date(TcxDateTimeValueType::Instance());
    // The date is a count of whole days and the time a fraction of one, so adding them gives a
    // single moment.
    const TDateTime moment = EncodeDate(2020, 2, 12) + EncodeTime(13, 45, 0, 0);
    TcxDateTimeValueType::Instance()->SetDataValue(date.Get(), VarFromDateTime(moment));
    EXPECT_EQ(TcxDateTimeValueType::Instance()->GetDisplayText(date.Get()), DateTimeToStr(moment));
    EXPECT_EQ(TcxValueType::Instance()->GetDisplayText(nullptr), "");
}

TEST(ValueTypes, ValuesATypeCannotHoldAreRefusedAndLeaveTheBufferAlone)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Kept is stored first and must still be there after Refused has raised its error.
    struct Case
    {
        TcxValueTypeClass Type;
        Variant Kept;
        Variant Refused;
    };
    // The texts are well-formed numbers that are too large: "1e99" for an Integer, "1e999" even
    // for a double. The last case lies one day past the highest date.
    const Case cases[] = {
        {TcxIntegerValueType::Instance(), Variant(7), Variant("1e99")},
        {TcxSmallintValueType::Instance(), Variant(SmallInt(7)), Variant(40000)},
        {TcxFloatValueType::Instance(), Variant(2.5), Variant("1e999")},
        {TcxFloatValueType::Instance(), Variant(2.5), Variant(-inf)},
        {TcxFloatValueType::Instance(), Variant(2.5), Variant(nan)},
        {TcxDateTimeValueType::Instance(), VarFromDateTime(45000.5), Variant(1e300)},
        {TcxDateTimeValueType::Instance(), VarFromDateTime(45000.5), Variant(nan)},
        {TcxDateTimeValueType::Instance(), VarFromDateTime(45000.5), VarFromDateTime(MaxDateTime + 1)},
    };
    for (const Case& c : cases) {
        ValueBuffer buffer(c.Type);
        c.Type->SetDataValue(buffer.Get(), c.Kept);
        EXPECT_THROW(c.Type->SetDataValue(buffer.Get(), c.Refused), EVariantError) << c.Type->ClassName();
        // The conversion has to succeed before anything is written; a half-done store would show
        // up here as a changed cell.
        EXPECT_EQ(CompareVariants(c.Type->GetDataValue(buffer.Get()), c.Kept), 0) << c.Type->ClassName();
        // The cases are const and IsValueValid may change its argument, so both checks work on
        // copies.
        Variant refused = c.Refused;
        EXPECT_FALSE(c.Type->IsValueValid(refused)) << c.Type->ClassName();
        Variant kept = c.Kept;
        EXPECT_TRUE(c.Type->IsValueValid(kept)) << c.Type->ClassName();
    }
}

TEST(ValueTypes, CaptionsAndStringness)
{
    EXPECT_EQ(TcxDateTimeValueType::Instance()->GetCaption(), "DateTime");
    EXPECT_EQ(TcxWideStringValueType::Instance()->GetCaption(), "WideString");
    EXPECT_EQ(TcxValueType::Instance()->GetCaption(), "");
    EXPECT_TRUE(TcxStringValueType::Instance()->IsString());
    EXPECT_TRUE(TcxWideStringValueType::Instance()->IsString());
    EXPECT_FALSE(TcxVariantValueType::Instance()->IsString());
    EXPECT_EQ(TcxWordValueType::Instance()->GetVarType(), 18);
}

TEST(ValueTypes, TextBuffersHoldDisplayTexts)
{
    const TcxValueTypeClass type = TcxIntegerValueType::Instance();
    // A null pointer stands for a cell without text. The type allocates the text and sets the
    // pointer, and FreeTextBuffer sets it back to null, so the same variable can be filled again
    // by ReadDisplayText.
    AnsiString* text = nullptr;
    EXPECT_EQ(type->GetTextBufferText(text), "");
    type->SetTextBufferText(text, "shown");
    TMemoryStream stream;
    type->WriteDisplayText(text, &stream);
    type->FreeTextBuffer(text);
    EXPECT_EQ(text, nullptr);
    stream.SetPosition(0);
    type->ReadDisplayText(text, &stream);
    EXPECT_EQ(type->GetTextBufferText(text), "shown");
    // The text made by ReadDisplayText is a new allocation and needs its own release.
    type->FreeTextBuffer(text);
}

// Counts its living instances in an integer of the test, which must outlive them all.
class CountedObject : public TObject
{
public:
    explicit CountedObject(int& alive) : FAlive(alive) { ++FAlive; }
    ~CountedObject() override { --FAlive; }

private:
    int& FAlive;
};

TEST(ValueTypes, ObjectTypeOwnsItsObjectAndStreamsNothing)
{
    const TcxObjectValueType* type = TcxObjectValueType::Instance();
    int alive = 0;
    {
        ValueBuffer buffer(type);
        type->SetObject(buffer.Get(), new CountedObject(alive));
        // Storing a second object has to free the first, which leaves one alive instead of two.
        type->SetObject(buffer.Get(), new CountedObject(alive));
        EXPECT_EQ(alive, 1);
        TMemoryStream stream;
        type->WriteDataValue(buffer.Get(), &stream);
        // Reading from the empty stream must neither raise an error nor drop the object already in
        // the cell.
        type->ReadDataValue(buffer.Get(), &stream);
        EXPECT_EQ(stream.Size(), 0);
        EXPECT_NE(TcxObjectValueType::GetObject(buffer.Get()), nullptr);
    }
    // The buffer's destructor has run at the end of the inner scope, and FreeBuffer has deleted
    // the remaining object.
    EXPECT_EQ(alive, 0);
}

TEST(ValueTypes, RegisteredInOrderAndOnce)
{
    RegisterValueTypes();
    TcxValueTypeClassList* list = GetValueTypeClassList();
    ASSERT_EQ(list->Count(), 11);
    EXPECT_EQ(list->Items(0), TcxStringValueType::Instance());
    EXPECT_EQ(list->Items(10), TcxObjectValueType::Instance());
    // Registering a type again is ignored, so the count stays at 11.
    list->Register(TcxFloatValueType::Instance());
    EXPECT_EQ(list->Count(), 11);
    list->Unregister(TcxFloatValueType::Instance());
    EXPECT_EQ(list->Count(), 10);
    UnregisterValueTypes();
    // The list is fetched anew, so the check does not depend on the old pointer outliving
    // UnregisterValueTypes.
    EXPECT_EQ(GetValueTypeClassList()->Count(), 0);
}

}  // namespace
