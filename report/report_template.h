#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"
#include "report/report_fwd.h"

#include <span>
#include <string>

// Record bytes of a template stream.
inline constexpr Byte kPageRecord = 255;
inline constexpr Byte kDictionaryRecord = 254;
inline constexpr Byte kEndRecord = 253;
// The virtual printer is stored as a printer name made of this byte alone.
inline constexpr char kVirtualPrinterMark = 1;

// Reads a template into the report's pages and dictionary: header, page records, object records
// and the dictionary, in versions 21 to 24 (a stream whose first byte is 20 or less has no
// version byte and is read as 21). An object that cannot be read is skipped (its class name joins
// the engine's error text when the class is unknown); a damaged stream raises EReadError; an
// unknown record byte raises EReadError too. Raises EClassNotFound at the end when classes were
// missing.
void ReadTemplatePages(TfrReport& report, std::span<const std::uint8_t> bytes);
// Writes the template in version 24.
std::string WriteTemplatePages(const TfrReport& report);
