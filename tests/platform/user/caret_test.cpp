/*
 * Exercises the text caret by reading pixels back from a window and by asking IsCaretDrawn for its
 * state. The fixture gives each test a popup painted white, so an inverted caret reads as black
 * and an erased one as white. The caret calls take no caret handle: they act on one current caret,
 * which a test creates, places and shows before hiding it, moving it, painting over it or letting
 * it blink. Blink phases are stepped exactly with Advance.
 */
#include "platform/user/caret.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class CaretTest : public HeadlessServicesTest
{
protected:
    void SetUp() override
    {
        HeadlessServicesTest::SetUp();
        // Rect takes edges, not a size: 110 - 10 by 60 - 10 gives the 100 by 50 area that
        // PaintWhite fills.
        FWindow = CreateTestWindow(WS_POPUP, Rect(10, 10, 110, 60));
        ASSERT_NE(FWindow, nullptr);
        Pump();
        // Comes after Pump, so that messages left from creating the window are dealt with before
        // the white background goes down.
        PaintWhite();
    }
    void TearDown() override
    {
        // The caret goes while its window still exists. A test that already destroyed it only gets
        // FALSE here, which is ignored.
        DestroyCaret();
        DestroyWindow(FWindow);
        HeadlessServicesTest::TearDown();
    }

    void PaintWhite()
    {
        HDC dc = GetDC(FWindow);
        const TRect all = Rect(0, 0, 100, 50);
        HBRUSH white = CreateSolidBrush(kWhite);
        FillRect(dc, &all, white);
        DeleteObject(white);
        ReleaseDC(FWindow, dc);
    }

    // Takes client coordinates and opens a fresh device context for each read, so it sees the
    // picture as it is at that moment, caret included.
    COLORREF Pixel(int x, int y)
    {
        HDC dc = GetDC(FWindow);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(FWindow, dc);
        return color;
    }

    HWND FWindow = nullptr;
};
} // namespace

TEST_F(CaretTest, ShowingInvertsTheCaretAndHidingRestoresThePicture)
{
    ASSERT_TRUE(CreateCaret(FWindow, nullptr, 2, 12));
    ASSERT_TRUE(SetCaretPos(20, 5));
    EXPECT_EQ(Pixel(20, 5), kWhite) << "a new caret is hidden";
    ASSERT_TRUE(ShowCaret(FWindow));
    EXPECT_EQ(Pixel(20, 5), kBlack);
    // A 2 by 12 caret at (20, 5) covers x 20 to 21 and y 5 to 16. This is its last pixel; the next
    // two checks lie just past its right and bottom edges.
    EXPECT_EQ(Pixel(21, 16), kBlack);
    EXPECT_EQ(Pixel(22, 5), kWhite);
    EXPECT_EQ(Pixel(20, 17), kWhite);
    ASSERT_TRUE(HideCaret(FWindow));
    EXPECT_EQ(Pixel(20, 5), kWhite);
    EXPECT_EQ(Pixel(21, 16), kWhite);
}

TEST_F(CaretTest, HidesNestAndMovesRedrawAtOnce)
{
    CreateCaret(FWindow, nullptr, 1, 10);
    SetCaretPos(30, 10);
    // A null window means the current caret, whichever window owns it.
    ShowCaret(nullptr);
    // Hides add up: after these two, the first show leaves one outstanding and the second brings
    // the caret back.
    HideCaret(nullptr);
    HideCaret(nullptr);
    ShowCaret(nullptr);
    EXPECT_FALSE(IsCaretDrawn()) << "two hides need two shows";
    ShowCaret(nullptr);
    EXPECT_TRUE(IsCaretDrawn());
    ShowCaret(nullptr); // beyond the first: no effect, and one hide hides again
    HideCaret(nullptr);
    EXPECT_FALSE(IsCaretDrawn());
    ShowCaret(nullptr);

    // Moving a shown caret must erase it at the old place and draw it at the new one without
    // waiting for a blink.
    ASSERT_TRUE(SetCaretPos(40, 10));
    EXPECT_EQ(Pixel(30, 10), kWhite) << "the old place is restored";
    EXPECT_EQ(Pixel(40, 10), kBlack);
    TPoint where{};
    ASSERT_TRUE(GetCaretPos(&where));
    EXPECT_EQ(where, (TPoint{40, 10}));
    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(Pixel(40, 10), kWhite);
    // With no caret left, destroying, showing and asking for the position all report failure.
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(nullptr));
    EXPECT_FALSE(GetCaretPos(&where));
}

TEST_F(CaretTest, BlinksOnTheVirtualClock)
{
    EXPECT_EQ(GetCaretBlinkTime(), kDefaultCaretBlinkTime);
    CreateCaret(FWindow, nullptr, 2, 10);
    SetCaretPos(5, 5);
    ShowCaret(FWindow);
    ASSERT_TRUE(IsCaretDrawn());
    // The phase flips at 500 ms exactly: still drawn at 499, gone at 500, back at 1000.
    Advance(499);
    EXPECT_TRUE(IsCaretDrawn());
    Advance(1);
    EXPECT_FALSE(IsCaretDrawn());
    EXPECT_EQ(Pixel(5, 5), kWhite);
    Advance(500);
    EXPECT_TRUE(IsCaretDrawn());
    EXPECT_EQ(Pixel(5, 5), kBlack);

    ASSERT_TRUE(SetCaretBlinkTime(200));
    Advance(200);
    EXPECT_FALSE(IsCaretDrawn());
    // A zero interval is refused.
    EXPECT_FALSE(SetCaretBlinkTime(0));
    // The blink time is set without naming a caret or a window, so the default is put back before
    // the test ends.
    SetCaretBlinkTime(kDefaultCaretBlinkTime);
}

TEST_F(CaretTest, PaintingTakesTheCaretOffAndPutsItBack)
{
    CreateCaret(FWindow, nullptr, 2, 10);
    SetCaretPos(5, 5);
    ShowCaret(FWindow);
    // Restores the pixels under the caret before the handler draws. Otherwise the later inversion
    // would work on a picture that already had the caret in it.
    CaretBeforePaint(FWindow);
    EXPECT_EQ(Pixel(5, 5), kWhite);
    PaintWhite(); // what a paint handler does
    Advance(500); // no blinking while the window paints
    EXPECT_EQ(Pixel(5, 5), kWhite);
    CaretAfterPaint(FWindow);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    // The caret is 10 high from y 5, so its last row is 14 and row 15 must stay white.
    EXPECT_EQ(Pixel(5, 15), kWhite);
}

TEST_F(CaretTest, BelongsToOneWindowAndGoesWithIt)
{
    HWND other = CreateTestWindow(WS_POPUP, Rect(200, 10, 260, 60));
    // A handle that names no window cannot own a caret.
    EXPECT_FALSE(CreateCaret(HandleFromId<HWND>(0x7777), nullptr, 1, 1));
    ASSERT_TRUE(CreateCaret(FWindow, nullptr, 0, 0));
    // Only the owning window may show the caret, so the other window is refused.
    EXPECT_FALSE(ShowCaret(other));
    EXPECT_TRUE(ShowCaret(FWindow));
    // Creating a caret elsewhere destroys the first one, erasing it.
    ASSERT_TRUE(CreateCaret(other, nullptr, 1, 8));
    EXPECT_EQ(CaretOwner(), other);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    ShowCaret(other);
    DestroyWindow(other);
    // Once its window is gone the caret must have no owner, or CaretOwner would return a dead
    // handle.
    CaretWindowDestroyed(other);
    EXPECT_EQ(CaretOwner(), nullptr);
}

TEST_F(CaretTest, BitmapCaretsTakeTheBitmapsSize)
{
    HBITMAP shape = CreateBitmap(3, 4, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, shape);
    const TRect all = Rect(0, 0, 3, 4);
    HBRUSH white = CreateSolidBrush(kWhite);
    // The shape is filled with white because inverting through it then turns white window pixels
    // black.
    FillRect(dc, &all, white);
    DeleteObject(white);
    // Takes the bitmap out of the device context before that is deleted, leaving it free for
    // CreateCaret.
    SelectObject(dc, old);
    DeleteDC(dc);

    // The 50 by 50 passed here is overridden by the bitmap's 3 by 4, so at (10, 10) the caret ends
    // at (12, 13).
    ASSERT_TRUE(CreateCaret(FWindow, shape, 50, 50));
    SetCaretPos(10, 10);
    ShowCaret(FWindow);
    EXPECT_EQ(Pixel(12, 13), kBlack);
    EXPECT_EQ(Pixel(13, 13), kWhite);
    EXPECT_EQ(Pixel(12, 14), kWhite);
    DestroyCaret();
    EXPECT_EQ(Pixel(12, 13), kWhite);
    // The bitmap stays the caller's, so the test deletes it, and only after the caret that uses it
    // is gone.
    DeleteObject(shape);

    // The grey caret flips every other pixel.
    ASSERT_TRUE(CreateCaret(FWindow, HandleFromId<HBITMAP>(1), 4, 4));
    SetCaretPos(0, 20);
    ShowCaret(FWindow);
    EXPECT_NE(Pixel(0, 20), Pixel(1, 20));
    // The pattern shifts by one on each row, as on a chessboard: (0, 20) matches its diagonal
    // neighbour (1, 21) but not (1, 20).
    EXPECT_EQ(Pixel(0, 20), Pixel(1, 21));
    DestroyCaret();
    EXPECT_EQ(Pixel(0, 20), kWhite);
    EXPECT_EQ(Pixel(1, 20), kWhite);
}

TEST_F(CaretTest, ARepaintedWindowKeepsItsCaretWithoutStrayInvertedPixels)
{
    // The paint handler fills the whole client area, over where the caret is drawn.
    Handler() = [this](HWND wnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (wnd != FWindow || msg != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(wnd, &paint);
        const TRect all = Rect(0, 0, 100, 50);
        HBRUSH white = CreateSolidBrush(kWhite);
        FillRect(dc, &all, white);
        DeleteObject(white);
        EndPaint(wnd, &paint);
        return 0;
    };
    ASSERT_TRUE(CreateCaret(FWindow, nullptr, 2, 10));
    ASSERT_TRUE(SetCaretPos(30, 8));
    ASSERT_TRUE(ShowCaret(FWindow));
    ASSERT_EQ(Pixel(30, 8), kBlack);
    // The second round starts from the state the first one left, so a caret drawn or erased once
    // too often shows up.
    for (int repaint = 0; repaint < 2; ++repaint) {
        InvalidateRect(FWindow, nullptr, TRUE);
        // Paints at once instead of waiting for the message loop, so the pixels can be read on the
        // next lines.
        UpdateWindow(FWindow);
        EXPECT_TRUE(IsCaretDrawn());
        EXPECT_EQ(Pixel(30, 8), kBlack) << "the caret is back after the paint";
        EXPECT_EQ(Pixel(30, 18), kWhite);
    }
    // Taking the caret off must leave the painted picture, not an inverted block.
    ASSERT_TRUE(HideCaret(FWindow));
    // Covers all 20 pixels of the 2 by 10 caret, since a partly wrong restore could miss a single
    // sample point.
    for (int y = 8; y < 18; ++y)
        for (int x = 30; x < 32; ++x)
            EXPECT_EQ(Pixel(x, y), kWhite) << x << "," << y;
}
