/*
 * Passes a rich edit's bytes through unchanged, and finds a converter by walking a constant linked
 * list of extensions.
 */
#include "platform/forms/conversion.h"

#include "platform/classes/class_registry.h"
#include "platform/rtl/streams.h"

template <> void ClassDescription<TConversion>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TConversion)

Integer TConversion::ConvertReadStream(TStream* stream, char* buffer, Integer size)
{
    return stream->Read(buffer, size);
}

Integer TConversion::ConvertWriteStream(TStream* stream, const char* buffer, Integer size)
{
    return stream->Write(buffer, size);
}

namespace {

// Stands before kTextFormat, which points at it; its null Next ends the walk.
constinit const TConversionFormat kRtfFormat{&TConversion::StaticMetaClass, "rtf", nullptr};
constinit const TConversionFormat kTextFormat{&TConversion::StaticMetaClass, "txt", &kRtfFormat};

} // namespace

const TConversionFormat* ConversionFormatList()
{
    return &kTextFormat;
}

// The comparison is exact, so "RTF" or ".rtf" misses both entries and gets the txt one.
const TConversionFormat& FindConversionFormat(std::string_view extension)
{
    for (const TConversionFormat* format = ConversionFormatList(); format != nullptr; format = format->Next)
        if (extension == format->Extension)
            return *format;
    return kTextFormat;
}
