/*
 * Stores variants in a stream as a tag followed by data, and reads them back. WriteVariantAt and
 * ReadVariantAt handle one value each and call themselves through WriteList and ReadList for the
 * elements of an array, passing the nesting depth along. Nothing in the stream marks where a value
 * ends, so a reader must consume exactly the bytes its writer produced, or the next data byte is
 * taken for a tag. The untagged string and number routines at the end serve both the tagged form
 * and callers that already know the type.
 */
#include "controls/editors/variant_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/extended80.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <limits>

namespace {

[[noreturn]] void RaiseReadError()
{
    throw EReadError(SReadError);
}

[[noreturn]] void RaiseWriteError()
{
    throw EWriteError(SWriteError);
}

// The bytes left between the position and the end: every count read from the stream is checked
// against it before memory is set aside for what the count announces.
Int64 RemainingBytes(TStream* stream)
{
    const Int64 remaining = stream->Size() - stream->Position();
    // A position past the end counts as nothing left, so a negative difference never reaches the
    // comparison in RequireBytes.
    return remaining > 0 ? remaining : 0;
}

void RequireBytes(TStream* stream, Int64 count)
{
    // Counts and lengths come from signed 32-bit fields, so a damaged one may be negative; it must
    // be refused before it is cast to an unsigned size. A count of 0 passes even at the end of the
    // stream.
    if (count < 0 || count > RemainingBytes(stream))
        RaiseReadError();
}

void WriteTag(TStream* stream, TcxVariantStreamTag tag)
{
    stream->WriteU8(tag);
}

// An integer with the smallest tag that holds it.
void WriteIntegerValue(TStream* stream, Integer value)
{
    // The value alone picks the tag, so the variant's own integer type is not kept. With the tag,
    // 100 takes 2 bytes, 200 takes 3 and 40000 takes 5; an Integer 100 is read back as a Byte.
    if (value >= -128 && value <= 127) {
        WriteTag(stream, vstInt8);
        stream->WriteI8(static_cast<std::int8_t>(value));
    } else if (value >= -32768 && value <= 32767) {
        WriteTag(stream, vstInt16);
        stream->WriteI16LE(static_cast<std::int16_t>(value));
    } else {
        WriteTag(stream, vstInt32);
        stream->WriteI32LE(value);
    }
}

void WriteAnsiText(TStream* stream, const AnsiString& text)
{
    // 255 is the largest length the one-byte field holds; a text of 256 characters moves to the
    // 32-bit form.
    if (text.size() <= 255) {
        WriteTag(stream, vstShortString);
        stream->WriteU8(static_cast<std::uint8_t>(text.size()));
    } else {
        // A longer text would be written with a negative or shortened length, which no reader
        // could follow.
        if (text.size() > std::size_t(std::numeric_limits<Integer>::max()))
            RaiseWriteError();
        WriteTag(stream, vstLongString);
        stream->WriteI32LE(static_cast<Integer>(text.size()));
    }
    stream->WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

void WriteVariantAt(TStream* stream, const Variant& value, int depth);

void WriteList(TStream* stream, const Variant& value, int depth)
{
    // The outermost value has depth 0, so 32 lists may be nested and the 33rd is refused. ReadList
    // applies the same limit, so a list accepted here is not refused for its depth when it is read
    // back.
    if (depth >= kMaxVariantListDepth)
        RaiseWriteError();
    const Integer low = VarArrayLowBound(value, 1);
    const Integer high = VarArrayHighBound(value, 1);
    WriteTag(stream, vstList);
    // Only the number of elements is stored, not the low bound: an array with bounds 1 to 3 writes
    // 3 and comes back with bounds 0 to 2.
    WriteIntegerValue(stream, high - low + 1);
    for (Integer i = low; i <= high; ++i)
        WriteVariantAt(stream, VarArrayGet(value, i), depth + 1);
}

void WriteScalar(TStream* stream, const Variant& value)
{
    switch (VarType(value)) {
    case varEmpty:
        WriteTag(stream, vstEmpty);
        break;
    case varNull:
        WriteTag(stream, vstNull);
        break;
    case varSmallint:
    case varInteger:
    case varByte:
        WriteIntegerValue(stream, value.AsInteger());
        break;
    case varSingle:
        WriteTag(stream, vstSingle);
        stream->WriteSingleLE(static_cast<float>(value.AsDouble()));
        break;
    case varDouble:
        // The 80-bit form has a wider mantissa and exponent than a double, so a double comes back
        // unchanged.
        WriteTag(stream, vstExtended);
        WriteStreamExtended(stream, value.AsExtended());
        break;
    case varCurrency:
        WriteTag(stream, vstCurrency);
        WriteStreamCurrency(stream, value.AsCurrency());
        break;
    case varDate:
        WriteTag(stream, vstDate);
        stream->WriteDoubleLE(value.AsDateTime());
        break;
    case varOleStr:
        WriteTag(stream, vstWideString);
        WriteStreamWideString(stream, value.AsWideString());
        break;
    case varBoolean:
        // The tag is the whole value; no data byte follows.
        WriteTag(stream, value.AsBoolean() ? vstTrue : vstFalse);
        break;
    default:  // varString, and every type without a tag of its own as its text
        WriteAnsiText(stream, value.AsString());
        break;
    }
}

void WriteVariantAt(TStream* stream, const Variant& value, int depth)
{
    const Variant& target = value.Target();
    // Conversion errors leave as the stream's own write error. When an element of a list fails,
    // the list's tag and count and the earlier elements are already in the stream, so the caller
    // must not keep what was written.
    try {
        if (VarIsArray(target))
            WriteList(stream, target, depth);
        else
            WriteScalar(stream, target);
    } catch (const EVariantError&) {
        RaiseWriteError();
    }
}

Integer ReadIntegerValue(TStream* stream)
{
    // A list count is written by WriteIntegerValue, so only its three tags are accepted here.
    switch (stream->ReadU8()) {
    case vstInt8:
        return stream->ReadI8();
    case vstInt16:
        return stream->ReadI16LE();
    case vstInt32:
        return stream->ReadI32LE();
    default:
        RaiseReadError();
    }
}

AnsiString ReadText(TStream* stream, Int64 length)
{
    RequireBytes(stream, length);
    AnsiString text(static_cast<std::size_t>(length), '\0');
    stream->ReadBuffer(text.data(), static_cast<Longint>(length));
    return text;
}

Variant ReadVariantAt(TStream* stream, int depth);

Variant ReadList(TStream* stream, int depth)
{
    if (depth >= kMaxVariantListDepth)
        RaiseReadError();
    const Integer count = ReadIntegerValue(stream);
    // Each element takes at least its tag byte.
    RequireBytes(stream, count);
    // In a long stream a count can pass the byte check and still be more than one variant array
    // may hold.
    if (count > kMaxVarArrayElements)
        RaiseReadError();
    // Elements are variants themselves, so one list can mix types and hold further lists. A count
    // of 0 gives the bounds 0 and -1, an empty array.
    Variant list = VarArrayCreate({0, count - 1}, varVariant);
    for (Integer i = 0; i < count; ++i)
        VarArrayPut(list, ReadVariantAt(stream, depth + 1), i);
    return list;
}

// Non-negative 8-bit values keep the Byte type they always had; negative ones come back as
// Smallint, which holds their sign.
Variant Int8Variant(std::int8_t value)
{
    if (value >= 0)
        return Variant(static_cast<Byte>(value));
    return Variant(static_cast<SmallInt>(value));
}

Variant ReadVariantAt(TStream* stream, int depth)
{
    const Byte tag = stream->ReadU8();
    switch (tag) {
    case vstNull:
        return Null();
    case vstList:
        return ReadList(stream, depth);
    case vstInt8:
        return Int8Variant(stream->ReadI8());
    case vstInt16:
        return Variant(static_cast<SmallInt>(stream->ReadI16LE()));
    case vstInt32:
        return Variant(static_cast<Integer>(stream->ReadI32LE()));
    case vstExtended:
        return Variant(static_cast<double>(ReadStreamExtended(stream)));
    case vstShortString:
        return Variant(ReadText(stream, stream->ReadU8()));
    case vstFalse:
        return Variant(false);
    case vstTrue:
        return Variant(true);
    case vstLongString:
        return Variant(ReadText(stream, stream->ReadI32LE()));
    case vstEmpty:
        return Unassigned();
    case vstSingle:
        return Variant(stream->ReadSingleLE());
    case vstCurrency:
        return Variant(ReadStreamCurrency(stream));
    case vstDate:
        // Going through VarFromDateTime keeps the value a date; the bare double would come back as
        // a plain number.
        return VarFromDateTime(stream->ReadDoubleLE());
    case vstWideString:
        return Variant(ReadStreamWideString(stream));
    default:
        RaiseReadError();
    }
}

}  // namespace

void WriteStreamVariant(TStream* stream, const Variant& value)
{
    WriteVariantAt(stream, value, 0);
}

Variant ReadStreamVariant(TStream* stream)
{
    return ReadVariantAt(stream, 0);
}

void WriteStreamAnsiString(TStream* stream, std::string_view text)
{
    if (text.size() > std::size_t(std::numeric_limits<Integer>::max()))
        RaiseWriteError();
    stream->WriteI32LE(static_cast<Integer>(text.size()));
    stream->WriteBuffer(text.data(), static_cast<Longint>(text.size()));
}

AnsiString ReadStreamAnsiString(TStream* stream)
{
    return ReadText(stream, stream->ReadI32LE());
}

void WriteStreamWideString(TStream* stream, std::u16string_view text)
{
    // Half the limit, because each character takes two bytes: the byte count the reader works out
    // then stays within 32 bits.
    if (text.size() > std::size_t(std::numeric_limits<Integer>::max() / 2))
        RaiseWriteError();
    stream->WriteI32LE(static_cast<Integer>(text.size()));
    // Writing each character on its own fixes the byte order in the stream, whatever order the
    // machine uses in memory.
    for (char16_t c : text)
        stream->WriteU16LE(c);
}

WideString ReadStreamWideString(TStream* stream)
{
    const Integer count = stream->ReadI32LE();
    // The count is widened before doubling: 1500000000 characters need 3000000000 bytes, which
    // would overflow a 32-bit product and could slip past the check.
    RequireBytes(stream, Int64(count) * 2);
    WideString text(static_cast<std::size_t>(count), u'\0');
    for (char16_t& c : text)
        c = stream->ReadU16LE();
    return text;
}

// These pairs have the signatures TcxSimpleValueType takes as template arguments, so the type read
// and the type written must stay the same as the one held in the value buffer.
void WriteStreamByte(TStream* stream, Byte value) { stream->WriteU8(value); }
Byte ReadStreamByte(TStream* stream) { return stream->ReadU8(); }
void WriteStreamSmallInt(TStream* stream, SmallInt value) { stream->WriteI16LE(value); }
SmallInt ReadStreamSmallInt(TStream* stream) { return stream->ReadI16LE(); }
void WriteStreamWord(TStream* stream, Word value) { stream->WriteU16LE(value); }
Word ReadStreamWord(TStream* stream) { return stream->ReadU16LE(); }
void WriteStreamInteger(TStream* stream, Integer value) { stream->WriteI32LE(value); }
Integer ReadStreamInteger(TStream* stream) { return stream->ReadI32LE(); }
// The raw 64-bit integer is stored, so no amount is rounded on its way through a floating-point
// form.
void WriteStreamCurrency(TStream* stream, Currency value) { stream->WriteI64LE(value.Value); }
Currency ReadStreamCurrency(TStream* stream) { return Currency::FromRaw(stream->ReadI64LE()); }
void WriteStreamDouble(TStream* stream, double value) { stream->WriteDoubleLE(value); }
double ReadStreamDouble(TStream* stream) { return stream->ReadDoubleLE(); }

void WriteStreamExtended(TStream* stream, Extended value)
{
    const auto bytes = EncodeExtended80(value);
    stream->WriteBuffer(bytes.data(), static_cast<Longint>(bytes.size()));
}

Extended ReadStreamExtended(TStream* stream)
{
    std::uint8_t bytes[10];
    stream->ReadBuffer(bytes, sizeof bytes);
    return DecodeExtended80(bytes);
}
