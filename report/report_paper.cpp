/*
 * Works out page geometry for the virtual printer, overwriting the caller's paper lengths when the
 * size is in the paper table.
 */
#include "report/report_paper.h"

#include "platform/forms/printer.h"
#include "platform/rtl/numbers.h"

#include <utility>

Integer TenthsOfMmToUnits(Integer tenths)
{
    return Integer(Round(tenths * kUnitsPerInch / 254.0));
}

PageGeometry ApplyVirtualPaper(PaperSettings& paper)
{
    // Every standard size of the paper table gives its own lengths; a custom size keeps them.
    const bool standard = paper.Size > 0 && paper.Size < kCustomPaper;
    const PaperInfo* entry = standard ? FindPaper(short(paper.Size)) : nullptr;
    if (entry != nullptr) {
        paper.Width = entry->Width;
        paper.Height = entry->Height;
        // Lengths come fresh from the table on each call, so repeated calls do not swap them back.
        if (paper.Orientation == 1)
            std::swap(paper.Width, paper.Height);
    }
    PageGeometry g;
    g.PaperWidth = TenthsOfMmToUnits(paper.Width);
    g.PaperHeight = TenthsOfMmToUnits(paper.Height);
    g.OffsetX = g.OffsetY = kVirtualPrinterOffset;
    // Paper 2100 tenths wide is 758 units, leaving 722 printable.
    g.PrintableWidth = g.PaperWidth - 2 * kVirtualPrinterOffset;
    g.PrintableHeight = g.PaperHeight - 2 * kVirtualPrinterOffset;
    return g;
}
