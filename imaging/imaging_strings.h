#pragma once

#include "platform/forms/forms_strings.h"  // SInvalidBitmap: one text for both layers

#include <string_view>

// Message texts of the GIF picture, the colour reduction and the icon readers.
inline constexpr std::string_view SGifUnknownVersion = "Unknown GIF version";
inline constexpr std::string_view SGifWrongColorCount = "Wrong number of colors; must be a power of 2";
inline constexpr std::string_view SGifNoData = "No GIF Data to write";
inline constexpr std::string_view SGifEncodingError = "GIF image encoding error";
inline constexpr std::string_view SGifUnrecognizedExtension = "Unrecognized extension block: %.2x";
inline constexpr std::string_view SGifCannotResize = "Cannot change the Size of a GIF image";
// A frame whose pixel buffer would pass kMaxGifPixels is refused rather than allocated.
inline constexpr std::string_view SGifImageTooLarge = "GIF image is too large";
inline constexpr std::string_view SNotImplemented = "Function not yet implemented";
