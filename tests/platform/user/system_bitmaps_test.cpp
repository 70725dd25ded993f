/*
 * Checks the bitmaps LoadBitmap gives out when the module handle is null: the check box sheet, the
 * smaller single glyphs, and the requests that get null. The sheet is measured first, then
 * compared pixel by pixel through a memory DC that SheetReader owns. Each test deletes what it
 * loaded.
 */
#include "platform/user/system_bitmaps.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"

#include <gtest/gtest.h>

namespace {
// Reads the sheet through a memory DC, as the editors do when they cut out the tick.
class SheetReader
{
public:
    explicit SheetReader(HBITMAP bitmap) : FDC(CreateCompatibleDC(nullptr)), FOld(SelectObject(FDC, bitmap))
    {
    }
    ~SheetReader()
    {
        // A bitmap cannot be deleted while a DC holds it, so the old object goes back before the
        // DC does.
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
    }
    COLORREF At(int x, int y) const { return GetPixel(FDC, x, y); }

private:
    // Members initialise in declaration order and FOld needs the finished DC, so FDC has to stay
    // first.
    HDC FDC;
    HGDIOBJ FOld;
};

// With cells of 13 pixels, column 2, row 0, x 6, y 6 reads sheet pixel (32, 6).
COLORREF CellPixel(const SheetReader& sheet, int column, int row, int x, int y)
{
    return sheet.At(column * kCheckBoxCellSize + x, row * kCheckBoxCellSize + y);
}
} // namespace

TEST(SystemBitmaps, CheckBoxSheetIsFourByThreeCellsOfThirteenPixels)
{
    HBITMAP sheet = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    ASSERT_NE(sheet, nullptr);
    BITMAP described{};
    ASSERT_NE(GetObject(sheet, sizeof(described), &described), 0);
    EXPECT_EQ(described.bmWidth, 52);
    EXPECT_EQ(described.bmHeight, 39);
    // Integer division would hide a remainder, which is why 52 and 39 are checked exactly before
    // this.
    EXPECT_EQ(described.bmWidth / kCheckBoxSheetColumns, kCheckBoxCellSize);
    EXPECT_EQ(described.bmHeight / kCheckBoxSheetRows, kCheckBoxCellSize);
    EXPECT_TRUE(DeleteObject(sheet));
}

TEST(SystemBitmaps, CheckedAndUncheckedCellsDifferOnlyInTheMark)
{
    HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
    ASSERT_NE(bitmap, nullptr);
    {
        // The inner block ends the reader, and so deselects the bitmap, before DeleteObject runs.
        SheetReader sheet(bitmap);
        for (int row = 0; row < 2; ++row) {
            int differing = 0;
            int markPixels = 0;
            const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
            for (int y = 0; y < kCheckBoxCellSize; ++y)
                for (int x = 0; x < kCheckBoxCellSize; ++x) {
                    const COLORREF unchecked = CellPixel(sheet, 0, row, x, y);
                    const COLORREF checked = CellPixel(sheet, 1, row, x, y);
                    // A differing pixel of some other colour raises only the first count, and the
                    // equality below then fails.
                    if (unchecked != checked) {
                        ++differing;
                        if (checked == mark)
                            ++markPixels;
                    }
                }
            // The mark is there, and every pixel that differs is a pixel of the mark.
            EXPECT_GT(differing, 4) << "row " << row;
            EXPECT_EQ(markPixels, differing) << "row " << row;
        }
        // The box of an unchecked check box is the window colour inside a frame.
        EXPECT_EQ(CellPixel(sheet, 0, 0, 6, 6), GetSysColor(COLOR_WINDOW));
        EXPECT_NE(CellPixel(sheet, 0, 0, 0, 0), GetSysColor(COLOR_WINDOW));
        // A pressed box is greyed.
        EXPECT_EQ(CellPixel(sheet, 2, 0, 6, 6), GetSysColor(COLOR_3DFACE));
    }
    DeleteObject(bitmap);
}

TEST(SystemBitmaps, OtherSystemBitmapsAndUnknownNames)
{
    struct Case
    {
        int Id;
        int Size;
    };
    const Case cases[] = {{OBM_UPARROW, 16}, {OBM_DNARROW, 16}, {OBM_COMBO, 16},
                          {OBM_SIZE, 16},    {OBM_CLOSE, 16},   {OBM_CHECK, 13}};
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmap(nullptr, MAKEINTRESOURCE(c.Id));
        ASSERT_NE(bitmap, nullptr) << c.Id;
        BITMAP described{};
        GetObject(bitmap, sizeof(described), &described);
        EXPECT_EQ(described.bmWidth, c.Size) << c.Id;
        DeleteObject(bitmap);
    }
    // Three refusals: an unknown number, a text name instead of a number, and a known number asked
    // of a module that is not null.
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, "OBM_CHECKBOXES"), nullptr);
    EXPECT_EQ(LoadBitmap(HandleFromId<HINSTANCE>(0x400000), MAKEINTRESOURCE(OBM_CHECKBOXES)), nullptr);
}
