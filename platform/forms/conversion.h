#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

class TStream;

// Moves the bytes of a rich edit's stream between the control and a stream. The plain conversion
// copies them unchanged; a converter for another file format would translate them.
class TConversion : public TObject
{
    DECLARE_CLASS(TConversion, TObject)

public:
    TConversion() = default;
    // Reads at most size bytes from stream into buffer; answers how many it read.
    virtual Integer ConvertReadStream(TStream* stream, char* buffer, Integer size);
    // Writes size bytes of buffer to stream; answers how many it wrote.
    virtual Integer ConvertWriteStream(TStream* stream, const char* buffer, Integer size);
};

// One entry of the list of conversions by file extension (without the dot, lower case).
struct TConversionFormat
{
    TClass ConversionClass;
    const char* Extension;
    const TConversionFormat* Next;
};

// The list, "txt" then "rtf", both with the plain conversion.
const TConversionFormat* ConversionFormatList();
// The entry of an extension (the list's first match), or the "txt" entry for any other.
const TConversionFormat& FindConversionFormat(std::string_view extension);
