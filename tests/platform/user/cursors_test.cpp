/*
 * Checks the icon and cursor handles: where they come from, who owns them and what they draw.
 * System and module cursors are shared, so loading one twice gives the same handle and destroying
 * it leaves it usable, while created, copied and separately loaded images must be destroyed by the
 * test. Tests read the pixels behind a handle through GetIconImage, or draw it on a white Canvas
 * and sample the result. After each test the fixture demands that no owned handle is left.
 */
#include "platform/user/cursors.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
class CursorsTest : public ::testing::Test
{
protected:
    // Shared cursors and icons do not count here, since the tests load them and leave them alive.
    // A test that forgets to destroy a created or copied handle fails at this point, and the table
    // is reset so the next test starts afresh.
    void TearDown() override
    {
        EXPECT_EQ(OwnedIconCount(), 0) << "an icon or cursor was not destroyed";
        ResetIconTable();
    }
};

// A small white canvas to draw icons on.
class Canvas
{
public:
    Canvas(int width, int height)
        : FDC(CreateCompatibleDC(nullptr)), FBitmap(CreateBitmap(width, height, 1, 32, nullptr)),
          FOld(SelectObject(FDC, FBitmap))
    {
        const TRect all = Rect(0, 0, width, height);
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        FillRect(FDC, &all, white);
        DeleteObject(white);
    }
    // The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is
    // still selected into one.
    ~Canvas()
    {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
        DeleteObject(FBitmap);
    }
    HDC DC() const { return FDC; }
    COLORREF At(int x, int y) const { return GetPixel(FDC, x, y); }

private:
    // The order of these fields matters: members are initialised in declaration order, and FOld is
    // the result of selecting FBitmap into FDC, so both must exist before it.
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FOld;
};
} // namespace

TEST_F(CursorsTest, SystemCursorsAndIconsAreSharedAndDrawn)
{
    const int cursorIds[] = {IDC_ARROW,   IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,       IDC_UPARROW,
                             IDC_SIZE,    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS,
                             IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    for (int id : cursorIds) {
        HCURSOR cursor = LoadCursor(nullptr, MAKEINTRESOURCE(id));
        ASSERT_NE(cursor, nullptr) << id;
        EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(id)), cursor) << "one handle per system cursor";
        IconImage image;
        ASSERT_TRUE(GetIconImage(cursor, image));
        EXPECT_EQ(image.Width, 32);
        EXPECT_FALSE(image.IsIcon);
        // A mask entry of 0 marks an opaque pixel. The second count takes white colour entries
        // whatever their mask, so the sum is only a rough floor showing that the picture is not
        // blank.
        const auto opaque = std::count(image.Mask.begin(), image.Mask.end(), 0);
        const auto inverted = std::count(image.Colors.begin(), image.Colors.end(), 0xFFFFFFu);
        EXPECT_GT(opaque + inverted, 10) << "cursor " << id << " has a picture";
        EXPECT_TRUE(DestroyCursor(cursor)); // shared: stays
        EXPECT_TRUE(GetIconImage(cursor, image));
    }
    for (int id : {IDI_APPLICATION, IDI_INFORMATION, IDI_WARNING, IDI_ERROR, IDI_QUESTION, IDI_WINLOGO}) {
        HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(id));
        ASSERT_NE(icon, nullptr) << id;
        IconImage image;
        GetIconImage(icon, image);
        EXPECT_EQ(image.Width, 32);
        // Without LR_SHARED the caller gets a handle of its own, so this one has to be destroyed
        // below or TearDown would count it.
        HANDLE small = LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, 16, 16, 0);
        ASSERT_NE(small, nullptr);
        GetIconImage(static_cast<HICON>(small), image);
        EXPECT_EQ(image.Width, 16);
        // 16 * 16 / 3 is 85 in integer arithmetic, so at least 86 of the 256 pixels must be
        // opaque.
        EXPECT_GT(std::count(image.Mask.begin(), image.Mask.end(), 0), 16 * 16 / 3);
        EXPECT_TRUE(DestroyIcon(static_cast<HICON>(small)));
    }
    // Cleared first so that the code read below can only come from the failing loads.
    SetLastError(0);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "MAINICON"), nullptr);
    EXPECT_EQ(GetLastError(), 1814u);
}

TEST_F(CursorsTest, ModuleCursorsComeFromTheLoaderOnceAndAreShared)
{
    int loads = 0;
    // The lambda holds a reference to the local counter, so it must be uninstalled before the test
    // returns. The setter is called with nullptr further down for that reason too.
    SetModuleCursorLoader([&loads](HINSTANCE, const char* name, bool isCursor) -> HICON {
        ++loads;
        if (isCursor && !IS_INTRESOURCE(name) && std::string(name) == "DRAG")
            return CreateBuiltInCursor(BuiltInCursor::Drag);
        return nullptr;
    });
    const HINSTANCE module = HandleFromId<HINSTANCE>(0x400000);
    HCURSOR drag = LoadCursor(module, "DRAG");
    ASSERT_NE(drag, nullptr);
    // The loader compares with "DRAG" exactly and would refuse this spelling. The same handle and
    // a count still at 1 show that names are matched without regard to case before the loader is
    // asked.
    EXPECT_EQ(LoadCursor(module, "drag"), drag);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(DestroyCursor(drag));
    IconImage image;
    EXPECT_TRUE(GetIconImage(drag, image)) << "a loaded cursor is shared and stays";
    EXPECT_EQ(LoadCursor(module, "SPLIT"), nullptr);
    SetModuleCursorLoader(nullptr);
    // The name loaded earlier is not answered from memory once the loader is gone.
    EXPECT_EQ(LoadCursor(module, "DRAG"), nullptr);
}

TEST_F(CursorsTest, CursorsFromMasksFollowTheAndThenXorRule)
{
    // 16 pixels wide, 2 rows: the four leftmost pixels of each plane pick the four combinations.
    //            AND   XOR      result on white
    // pixel 0:   0     0        black
    // pixel 1:   0     1        white
    // pixel 2:   1     0        unchanged (white)
    // pixel 3:   1     1        inverted (black)
    const BYTE andPlane[] = {0x30, 0x00, 0x30, 0x00};
    const BYTE xorPlane[] = {0x50, 0x00, 0x50, 0x00};
    // Planes hold one bit per pixel and rows fill whole 16-bit words, so 16 pixels by 2 rows take
    // four bytes in each plane. The hot spot (1, 1) is checked later on the copy.
    HCURSOR cursor = CreateCursor(nullptr, 1, 1, 16, 2, andPlane, xorPlane);
    ASSERT_NE(cursor, nullptr);
    Canvas canvas(16, 2);
    // Zero width and height without DI_DEFAULTSIZE draw the image at its own size, here 16 by 2.
    ASSERT_TRUE(DrawIconEx(canvas.DC(), 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 0));
    // Drawing an inverting pixel twice restores what was beneath.
    DrawIconEx(canvas.DC(), 0, 0, cursor, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(canvas.At(3, 1), RGB(255, 255, 255));

    HCURSOR copy = CopyCursor(cursor);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, cursor);
    // The original is destroyed before the copy is examined, which proves that the copy has its
    // own image and hot spot.
    EXPECT_TRUE(DestroyCursor(cursor));
    IconImage image;
    EXPECT_FALSE(GetIconImage(cursor, image));
    ASSERT_TRUE(GetIconImage(copy, image));
    EXPECT_EQ(image.HotSpot, (TPoint{1, 1}));
    EXPECT_TRUE(DestroyCursor(copy));

    // A width of zero and a width one past kMaxIconSide are both refused with a null handle, so
    // nothing is left to destroy.
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 2, andPlane, xorPlane), nullptr);
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, kMaxIconSide + 1, 2, andPlane, xorPlane), nullptr);
}

TEST_F(CursorsTest, IconInfoRoundTripsThroughBitmaps)
{
    HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(IDI_ERROR));
    ICONINFO info;
    // GetIconInfo creates new mask and colour bitmaps that belong to the caller.
    // CreateIconIndirect copies them, so they can be deleted while the rebuilt icon lives on.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    HICON rebuilt = CreateIconIndirect(&info);
    ASSERT_NE(rebuilt, nullptr);
    IconImage original, copy;
    GetIconImage(icon, original);
    GetIconImage(rebuilt, copy);
    EXPECT_EQ(copy.Mask, original.Mask);
    EXPECT_EQ(copy.Colors, original.Colors);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(rebuilt));

    // An image decoded elsewhere becomes a handle only when its planes match its size.
    IconImage odd = copy;
    // One mask entry short of what the width and height call for.
    odd.Mask.pop_back();
    EXPECT_EQ(AddIconImage(odd), nullptr);
    HICON added = AddIconImage(copy);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(DestroyIcon(added));

    // Scaled drawing covers the asked size: a stretched icon's corner pixel lands far out.
    Canvas canvas(64, 64);
    ASSERT_TRUE(DrawIconEx(canvas.DC(), 0, 0, icon, 64, 64, 0, nullptr, DI_NORMAL));
    // Stretched from 32 to 64 pixels, canvas point (8, 32) shows the icon's own pixel (4, 16).
    EXPECT_EQ(canvas.At(8, 32), RGB(255, 0, 0)); // the red disc, twice as far from the corner
    EXPECT_FALSE(DrawIconEx(canvas.DC(), 0, 0, HandleFromId<HICON>(0x42), 0, 0, 0, nullptr, DI_NORMAL));
}

TEST_F(CursorsTest, ShowCursorCountsAndSetCursorAnswersThePrevious)
{
    HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    HCURSOR beam = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_IBEAM));
    // No cursor has been set yet, so the first answer is null.
    EXPECT_EQ(SetCursor(arrow), nullptr);
    EXPECT_EQ(SetCursor(beam), arrow);
    EXPECT_EQ(GetCursor(), beam);
    EXPECT_EQ(SetCursor(HandleFromId<HCURSOR>(0x42)), beam); // a stale handle changes nothing
    EXPECT_EQ(GetCursor(), beam);
    // The display count starts at 0 and each call answers the new value. Two hides and two shows
    // bring it back to 0, leaving the count as it was found.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}
