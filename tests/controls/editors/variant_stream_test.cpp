/*
 * The byte format of streamed variants is pinned in both directions, so that stored data stays
 * readable. Each tagged value begins with one byte that selects its form, while the raw helpers
 * write bare numbers and strings without a tag. Written and ReadFrom wrap a memory stream for the
 * tests, and ReadFrom also demands that every byte is used. Damaged or too deeply nested input
 * must end in a read error, and a list nested too deeply in a write error.
 */
#include "controls/editors/variant_stream.h"

#include "controls/editors/variant_routines.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "tests/platform/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const Variant& value)
{
    TMemoryStream stream;
    WriteStreamVariant(&stream, value);
    return StreamBytes(stream);
}

Variant ReadFrom(const Bytes& bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
    // Writing leaves the position at the end, so it has to go back to the start before reading.
    stream.SetPosition(0);
    Variant value = ReadStreamVariant(&stream);
    // This is reached only when the read succeeds; an error from the reader passes straight to the
    // caller.
    EXPECT_EQ(stream.Position(), stream.Size()) << "the reader left bytes behind";
    return value;
}

// ReadType is listed separately because the type read back can differ from the one written, as
// with Byte(200), which returns as a SmallInt.
struct GoldenCase
{
    const char* Name;
    Variant Value;
    Bytes Image;
    TVarType ReadType;
};

TEST(VariantStream, EveryTagHasItsGoldenImageAndReadsBackWithItsType)
{
    // Integers take the smallest signed form that holds them. Byte(200) exceeds 127 and so needs
    // the 16-bit form, and 70000 is 0x00011170, stored lowest byte first. In the list, tag 1 is
    // followed by the count as a tagged integer {2, 2}, then the elements {2, 1} and {0}.
    const GoldenCase cases[] = {
        {"null", Null(), {0}, varNull},
        {"int8", Variant(-5), {2, 0xFB}, varSmallint},
        {"int8 positive", Variant(Byte(100)), {2, 100}, varByte},
        {"int16", Variant(300), {3, 0x2C, 0x01}, varSmallint},
        {"int16 low", Variant(SmallInt(-32768)), {3, 0x00, 0x80}, varSmallint},
        {"int32", Variant(70000), {4, 0x70, 0x11, 0x01, 0x00}, varInteger},
        {"byte 200", Variant(Byte(200)), {3, 200, 0}, varSmallint},
        {"double 1", Variant(1.0), {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}, varDouble},
        {"short string", Variant("ab"), {6, 2, 'a', 'b'}, varString},
        {"false", Variant(false), {8}, varBoolean},
        {"true", Variant(true), {9}, varBoolean},
        {"empty", Unassigned(), {13}, varEmpty},
        {"single", Variant(1.5f), {15, 0, 0, 0xC0, 0x3F}, varSingle},
        {"currency", Variant(Currency::FromRaw(12345)), {16, 0x39, 0x30, 0, 0, 0, 0, 0, 0}, varCurrency},
        {"date", VarFromDateTime(2.0), {17, 0, 0, 0, 0, 0, 0, 0, 0x40}, varDate},
        {"wide", Variant(u"Я"), {18, 1, 0, 0, 0, 0x2F, 0x04}, varOleStr},
        {"list", VarArrayOf({1, Null()}), {1, 2, 2, 2, 1, 0}, varArray | varVariant},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Written(c.Value), c.Image);
        // Reading starts from the expected image and not from the writer's output, so matching
        // mistakes on the two sides cannot cancel out.
        Variant back = ReadFrom(c.Image);
        EXPECT_EQ(VarType(back), c.ReadType);
        EXPECT_EQ(CompareVariants(back, c.Value), 0);
    }
}

TEST(VariantStream, LongStringsTakeTheThirtyTwoBitLength)
{
    // 256 is the first length that no longer fits in one byte. It is stored as 0, 1, 0, 0 after
    // the tag, while 255 characters still use the short form.
    const AnsiString text(256, 'x');
    const Bytes image = Written(Variant(text));
    ASSERT_EQ(image.size(), 1 + 4 + 256u);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 5), (Bytes{12, 0, 1, 0, 0}));
    EXPECT_EQ(ReadFrom(image).AsString(), text);
    EXPECT_EQ(Written(Variant(AnsiString(255, 'y')))[0], vstShortString);
}

TEST(VariantStream, OtherTypesAreWrittenAsTheirText)
{
    // A 64-bit integer has no tag of its own, so 5 becomes the short string "5" and its type is
    // lost.
    EXPECT_EQ(Written(Variant(std::int64_t(5))), (Bytes{6, 1, '5'}));
}

TEST(VariantStream, NestedListsRoundTrip)
{
    Variant inner = VarArrayOf({Variant("a"), Variant(2.25)});
    Variant outer = VarArrayOf({inner, Unassigned(), Variant(u"w"), VarFromDateTime(45000.75)});
    Variant back = ReadFrom(Written(outer));
    EXPECT_EQ(CompareVariants(back, outer), 0);
    // CompareVariants accepts equal values of different types, so the date type needs a check of
    // its own.
    EXPECT_EQ(VarType(VarArrayGet(back, 3)), varDate);
}

TEST(VariantStream, ExtendedImagesMatchTheEightyBitLayout)
{
    struct Case
    {
        double Value;
        Bytes Image;
    };
    // The value 0.1 shows how a double is widened: its 53-bit mantissa fills the top of the 64-bit
    // one, and the low 11 bits are zero.
    const Case cases[] = {
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
        {3.0, {0, 0, 0, 0, 0, 0, 0, 0xC0, 0x00, 0x40}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        TMemoryStream stream;
        WriteStreamExtended(&stream, c.Value);
        EXPECT_EQ(StreamBytes(stream), c.Image);
        stream.SetPosition(0);
        EXPECT_EQ(static_cast<double>(ReadStreamExtended(&stream)), c.Value);
    }
    // The image starts with the double's tag, so infinity goes through the variant reader and not
    // the bare extended one.
    Bytes infinity{5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    EXPECT_TRUE(std::isinf(ReadFrom(infinity).AsDouble()));
}

TEST(VariantStream, RawNumbersAndPlainStringsAreLittleEndian)
{
    TMemoryStream stream;
    // Nothing in the stream marks where one value ends, so the reads below must follow the same
    // order and types. Wide strings count characters, not bytes: "Ж" has the count 1 and then two
    // bytes.
    WriteStreamByte(&stream, 0xAB);
    WriteStreamSmallInt(&stream, -2);
    WriteStreamWord(&stream, 0xBEEF);
    WriteStreamInteger(&stream, 0x01020304);
    WriteStreamCurrency(&stream, Currency::FromRaw(-1));
    WriteStreamDouble(&stream, 1.0);
    WriteStreamAnsiString(&stream, "hi");
    WriteStreamWideString(&stream, u"Ж");
    const Bytes expected{0xAB, 0xFE, 0xFF, 0xEF, 0xBE, 4, 3, 2, 1,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                         0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                         2, 0, 0, 0, 'h', 'i',
                         1, 0, 0, 0, 0x16, 0x04};
    EXPECT_EQ(StreamBytes(stream), expected);
    stream.SetPosition(0);
    EXPECT_EQ(ReadStreamByte(&stream), 0xAB);
    EXPECT_EQ(ReadStreamSmallInt(&stream), -2);
    EXPECT_EQ(ReadStreamWord(&stream), 0xBEEF);
    EXPECT_EQ(ReadStreamInteger(&stream), 0x01020304);
    EXPECT_EQ(ReadStreamCurrency(&stream).Value, -1);
    EXPECT_EQ(ReadStreamDouble(&stream), 1.0);
    EXPECT_EQ(ReadStreamAnsiString(&stream), "hi");
    EXPECT_EQ(ReadStreamWideString(&stream), u"Ж");
}

TEST(VariantStream, DamagedInputRaisesReadErrorBeforeAllocating)
{
    // An element takes at least one byte, so a count can be checked against the bytes left before
    // memory is reserved. The wide count is 0x40000000; doubled to bytes it is 0x80000000, one
    // more than a signed 32-bit number holds.
    const Bytes damaged[] = {
        {7},                                   // no such tag
        {1, 5, 0},                             // count with a float tag
        {1, 4, 0xFF, 0xFF, 0xFF, 0x7F},        // two billion elements, no bytes
        {1, 2, 0xFF},                          // negative count
        {1, 2, 3, 0, 0},                       // three elements, two bytes
        {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},     // long string far beyond the data
        {12, 0xFF, 0xFF, 0xFF, 0xFF},          // negative length
        {18, 0x00, 0x00, 0x00, 0x40, 'a', 0},  // wide count overflowing 32 bits as bytes
        {6, 3, 'a'},                           // short string cut off
        {5, 0, 0, 0},                          // extended cut off
        {},                                    // nothing at all
    };
    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // The message is checked as well as the type, which EXPECT_THROW could not do.
        try {
            ReadFrom(bytes);
            ADD_FAILURE() << "read succeeded";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Ошибка чтения: данные неполны или повреждены"_cp);
        }
    }
}

TEST(VariantStream, NestingBeyondTheLimitIsRefused)
{
    Bytes nested;
    // Each {1, 2, 1} opens a list of one element, so this makes one level more than allowed. The
    // closing null completes the image, leaving the depth as the only reason to refuse it.
    for (int i = 0; i < kMaxVariantListDepth + 1; ++i)
        nested.insert(nested.end(), {1, 2, 1});
    nested.push_back(0);
    EXPECT_THROW(ReadFrom(nested), EReadError);

    // The writer has the same limit, so it cannot produce a stream that the reader would refuse
    // for its depth.
    Variant deep = Null();
    for (int i = 0; i < kMaxVariantListDepth + 1; ++i)
        deep = VarArrayOf({deep});
    EXPECT_THROW(Written(deep), EWriteError);
}

}  // namespace
