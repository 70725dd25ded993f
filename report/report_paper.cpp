#include "report/report_paper.h"

#include "platform/rtl/numbers.h"

#include <utility>

namespace
{
struct PaperEntry
{
    Integer Code;
    Integer Width;
    Integer Height;
};
// The standard sizes the program's templates use; any other code keeps the sizes it was given.
constexpr PaperEntry kPapers[] = {
    {1, 2159, 2794},  // Letter
    {5, 2159, 3556},  // Legal
    {8, 2970, 4200},  // A3
    {9, 2100, 2970},  // A4
    {11, 1480, 2100}, // A5
    {13, 1820, 2570}, // B5
};
}

Integer TenthsOfMmToUnits(Integer tenths)
{
    return Integer(Round(tenths * kUnitsPerInch / 254.0));
}

PageGeometry ApplyVirtualPaper(PaperSettings& paper)
{
    for (const PaperEntry& entry : kPapers) {
        if (entry.Code != paper.Size)
            continue;
        paper.Width = entry.Width;
        paper.Height = entry.Height;
        if (paper.Orientation == 1)
            std::swap(paper.Width, paper.Height);
    }
    PageGeometry g;
    g.PaperWidth = TenthsOfMmToUnits(paper.Width);
    g.PaperHeight = TenthsOfMmToUnits(paper.Height);
    g.OffsetX = g.OffsetY = kVirtualPrinterOffset;
    g.PrintableWidth = g.PaperWidth - 2 * kVirtualPrinterOffset;
    g.PrintableHeight = g.PaperHeight - 2 * kVirtualPrinterOffset;
    return g;
}
