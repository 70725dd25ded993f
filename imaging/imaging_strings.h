#pragma once

#include "platform/forms/forms_strings.h"  // SInvalidBitmap: one text for both layers

#include <string_view>

// Message texts of the GIF picture, the colour reduction and the icon readers.
inline constexpr std::string_view SGifUnknownVersion = "Неизвестная версия рисунка GIF"_cpv;
inline constexpr std::string_view SGifWrongColorCount = "Wrong number of colors; must be a power of 2";
inline constexpr std::string_view SGifNoData = "No GIF Data to write";
inline constexpr std::string_view SGifEncodingError = "Ошибка записи рисунка GIF"_cpv;
inline constexpr std::string_view SGifUnrecognizedExtension = "Неизвестный блок расширения рисунка GIF: %.2x"_cpv;
inline constexpr std::string_view SGifCannotResize = "Cannot change the Size of a GIF image";
// A frame whose pixel buffer would pass kMaxGifPixels is refused rather than allocated.
inline constexpr std::string_view SGifImageTooLarge = "Рисунок GIF слишком велик"_cpv;
inline constexpr std::string_view SNotImplemented = "Function not yet implemented";
