#pragma once

#include "platform/rtl/types.h"

#include <array>

// Page units: 93 / 1.015 per inch; paper sizes are in tenths of a millimetre.
inline constexpr double kUnitsPerInch = 93.0 / 1.015;
inline constexpr Integer kCustomPaper = 256;
inline constexpr Integer kDefaultBin = 0xFFFF;
// The printable area of the engine's virtual printer starts 18 units (5 mm) in from each edge.
inline constexpr Integer kVirtualPrinterOffset = 18;

Integer TenthsOfMmToUnits(Integer tenths);

// Twelve values of a page's geometry: paper size in device pixels and in units, printable offsets
// in device pixels and units, printable size in device pixels and units.
struct PageGeometry
{
    Integer PaperWidthDevice = 0, PaperHeightDevice = 0;
    Integer PaperWidth = 0, PaperHeight = 0;
    Integer OffsetXDevice = 0, OffsetYDevice = 0;
    Integer OffsetX = 0, OffsetY = 0;
    Integer PrintableWidthDevice = 0, PrintableHeightDevice = 0;
    Integer PrintableWidth = 0, PrintableHeight = 0;
};

// Paper settings of a page; ApplyVirtualPaper fills width and height from the paper size (for a
// standard size, swapped in landscape) and computes the geometry the virtual printer gives.
struct PaperSettings
{
    Integer Size = 9;
    Integer Width = 0;
    Integer Height = 0;
    Byte Orientation = 0;  // 0 portrait, 1 landscape
    Integer Bin = kDefaultBin;
};
PageGeometry ApplyVirtualPaper(PaperSettings& paper);
