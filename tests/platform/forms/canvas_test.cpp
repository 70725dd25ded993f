/*
 * Draws with TCanvas on small bitmaps and compares the result with rows of letters, one letter per
 * pixel, or with single pixels read back. Drawing tests usually start from Blank, so untouched
 * pixels show as white dots, then set pen, brush or font on the canvas before the call under test.
 * The rest look at what surrounds the drawing: the state of the device context, the calls a
 * recording context receives, the change events, the lock count and the error raised when there is
 * nothing to draw on.
 */
#include "platform/forms/canvas.h"

#include "forms_test_support.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

class Canvas : public FormsGraphicsTest
{
protected:
    // A white bitmap of the size, for drawing on.
    static void Blank(TBitmap& bitmap, int width, int height)
    {
        bitmap.SetSize(width, height);
        // The brush stays white after this, so a test that fills or frames in another colour must
        // set the brush itself.
        bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
        bitmap.GetCanvas()->FillRect(Rect(0, 0, width, height));
    }
};

TEST_F(Canvas, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    TBitmap bitmap;
    Blank(bitmap, 6, 5);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetPen()->SetColor(clBlack);
    canvas->GetBrush()->SetColor(clRed);
    // The right and bottom edges are left out: the shape covers columns 1 to 4 and rows 1 to 3.
    // The black pen takes the outermost pixels, which leaves only columns 2 and 3 of row 2 for the
    // red brush.
    canvas->Rectangle(1, 1, 5, 4);
    EXPECT_EQ(Picture(bitmap), (Rows{"......", ".####.", ".#rr#.", ".####.", "......"}));
}

TEST_F(Canvas, LinesLeaveOutTheirEndPointAndMoveThePenPosition)
{
    TBitmap bitmap;
    Blank(bitmap, 5, 3);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetPen()->SetColor(clBlue);
    canvas->MoveTo(0, 1);
    // Paints columns 0 to 3 and leaves the pen at (4, 1), so a following LineTo would start on the
    // pixel left out here and joined lines paint no pixel twice.
    canvas->LineTo(4, 1);
    EXPECT_EQ(canvas->GetPenPos(), Point(4, 1));
    EXPECT_EQ(Picture(bitmap), (Rows{".....", "bbbb.", "....."}));
}

TEST_F(Canvas, FillAndFrameRectsStopBeforeTheRightAndBottomEdges)
{
    TBitmap bitmap;
    Blank(bitmap, 5, 4);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clLime);
    canvas->FillRect(Rect(0, 0, 2, 2));
    canvas->GetBrush()->SetColor(clBlue);
    // The frame is drawn with the brush, not the pen, and is one pixel thick. It covers columns 2
    // to 4 and rows 0 to 3, so only column 3 in rows 1 and 2 stays white inside it.
    canvas->FrameRect(Rect(2, 0, 5, 4));
    EXPECT_EQ(Picture(bitmap), (Rows{"ggbbb", "ggb.b", "..b.b", "..bbb"}));
}

TEST_F(Canvas, XorPenAndFocusRectangleUndoThemselves)
{
    TBitmap bitmap;
    Paint(bitmap, {"r.g#", ".b.y", "#rgb", "y..."});
    const Rows before = Picture(bitmap);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetPen()->SetMode(pmXor);
    // XOR with white inverts every colour bit, so each of the four different pixels in row 2
    // changes whatever it was, and a second pass brings it back.
    canvas->GetPen()->SetColor(clWhite);
    canvas->MoveTo(0, 2);
    canvas->LineTo(4, 2);
    EXPECT_NE(Picture(bitmap), before);
    // The first line left the pen at (4, 2), so it has to go back to the start to cover the same
    // pixels again.
    canvas->MoveTo(0, 2);
    canvas->LineTo(4, 2);
    EXPECT_EQ(Picture(bitmap), before);

    // The focus rectangle is XORed onto the picture too, which is why the same call with the same
    // rectangle removes it.
    canvas->DrawFocusRect(Rect(0, 0, 4, 4));
    EXPECT_NE(Picture(bitmap), before);
    canvas->DrawFocusRect(Rect(0, 0, 4, 4));
    EXPECT_EQ(Picture(bitmap), before);
}

TEST_F(Canvas, ToolChangesReachTheDeviceContext)
{
    TBitmap bitmap;
    Blank(bitmap, 4, 1);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->SetPixels(0, 0, clRed);
    canvas->GetPen()->SetMode(pmNotXor);
    canvas->GetFont()->SetColor(clBlue);
    canvas->GetBrush()->SetStyle(bsClear);
    // Asking for the handle brings the changed tools into the device context. A clear brush shows
    // up there as a transparent background mode, and blue reads 0xFF0000 because a COLORREF keeps
    // red in its lowest byte.
    HDC dc = canvas->GetHandle();
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    EXPECT_EQ(GetTextColor(dc), 0xFF0000u);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Giving the brush a colour ends bsClear, so after the next GetHandle the background is opaque
    // again. The checks go on using dc, which relies on the canvas keeping the same device context
    // between the two calls.
    canvas->GetBrush()->SetColor(clYellow);
    canvas->GetHandle();
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), 0x00FFFFu);
    EXPECT_EQ(canvas->GetPixels(0, 0), clRed);
}

// Switching the brush back and forth, as a paint does between a frame and its background, fills
// with the colour of each switch.
TEST_F(Canvas, BrushSwitchedBackAndForthFillsWithEachColour)
{
    TBitmap bitmap;
    Blank(bitmap, 8, 2);
    TCanvas* canvas = bitmap.GetCanvas();
    // Colours come back after others were used, so a brush left over from an earlier switch would
    // show as a wrong letter. Column i takes colour i, in row 0 through FillRect and in row 1
    // through FrameRect, whose one-pixel rectangle is all frame.
    const TColor colors[] = {clRed, clBlue, clRed, clBlue, clYellow, clBlue, clYellow, clLime};
    for (int i = 0; i < 8; ++i) {
        canvas->GetBrush()->SetColor(colors[i]);
        canvas->FillRect(Rect(i, 0, i + 1, 1));
        canvas->FrameRect(Rect(i, 1, i + 1, 2));
    }
    EXPECT_EQ(Picture(bitmap), (Rows{"rbrbybyg", "rbrbybyg"}));
}

TEST_F(Canvas, TextOutAdvancesThePenPositionByTheTextWidth)
{
    TBitmap bitmap;
    Blank(bitmap, 40, 12);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetFont()->SetName(kTestFontFace);
    canvas->GetFont()->SetHeight(-10); // every character 5 pixels wide, 10 high
    EXPECT_EQ(canvas->TextExtent("abc"), (TSize{15, 10}));
    EXPECT_EQ(canvas->TextWidth("abcd"), 20);
    // Two characters of 5 pixels move the pen from x = 2 to x = 12; y stays at the top of the
    // text, not at its bottom.
    canvas->TextOut(2, 1, "ab");
    EXPECT_EQ(canvas->GetPenPos(), Point(12, 1));
}

TEST_F(Canvas, TextRectClipsToItsRectangle)
{
    TBitmap bitmap;
    Blank(bitmap, 20, 10);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetFont()->SetName(kTestFontFace);
    canvas->GetFont()->SetHeight(-8);
    canvas->GetFont()->SetColor(clBlack);
    canvas->GetBrush()->SetColor(clYellow);
    // The text starts at (0, 0), outside the rectangle on both axes, so the clipping has something
    // to cut off. Inside, one pixel that is no longer white is enough, be it yellow background or
    // black glyph.
    canvas->TextRect(Rect(2, 2, 6, 9), 0, 0, "WWWW");
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 2 && y < 9;
            if (!inside) {
                EXPECT_EQ(canvas->GetPixels(x, y), clWhite) << x << "," << y;
            }
        }
    EXPECT_NE(canvas->GetPixels(3, 5), clWhite);
}

TEST_F(Canvas, CopyRectUsesTheCopyModeAndScales)
{
    TBitmap source, dest;
    Paint(source, {"rg", "b#"});
    Blank(dest, 4, 2);
    dest.GetCanvas()->CopyRect(Rect(0, 0, 2, 2), source.GetCanvas(), Rect(0, 0, 2, 2));
    // The copy mode belongs to the destination canvas and lasts until changed. The first copy,
    // made before this, puts the source unchanged into columns 0 and 1; the second puts its
    // inverse into columns 2 and 3.
    dest.GetCanvas()->SetCopyMode(cmNotSrcCopy);
    dest.GetCanvas()->CopyRect(Rect(2, 0, 4, 2), source.GetCanvas(), Rect(0, 0, 2, 2));
    // not red is aqua, not lime fuchsia, not blue yellow, not black white.
    const TColor expected[2][4] = {{clRed, clLime, clAqua, clFuchsia}, {clBlue, clBlack, clYellow, clWhite}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dest.GetCanvas()->GetPixels(x, y), expected[y][x]) << x << "," << y;

    TBitmap big;
    Blank(big, 4, 4);
    // Twice the size in both directions turns each source pixel into a block of 2 by 2.
    big.GetCanvas()->CopyRect(Rect(0, 0, 4, 4), source.GetCanvas(), Rect(0, 0, 2, 2));
    EXPECT_EQ(Picture(big), (Rows{"rrgg", "rrgg", "bb##", "bb##"}));
}

TEST_F(Canvas, BrushCopyPaintsTheBrushWhereTheKeyColourWas)
{
    TBitmap source, dest;
    Paint(source, {"rgr", "brb"});
    Blank(dest, 3, 2);
    dest.GetCanvas()->GetBrush()->SetColor(clYellow);
    // Red is the key: its pixels take the yellow brush of the destination, while green and blue
    // are copied as they are, so "rgr" becomes "ygy".
    dest.GetCanvas()->BrushCopy(Rect(0, 0, 3, 2), &source, Rect(0, 0, 3, 2), clRed);
    EXPECT_EQ(Picture(dest), (Rows{"ygy", "byb"}));
}

TEST_F(Canvas, DrawingOnARecordingDCKeepsTheCallsAndCoordinates)
{
    // The test owns this device context and the canvas only borrows it. The inner block ends the
    // canvas before the recording is taken and before DeleteDC.
    HDC dc = CreateRecordingDC();
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Rectangle(1, 2, 30, 40);
        canvas.TextOut(5, 6, "Hi");
        canvas.FillRect(Rect(0, 0, 10, 10));
    }
    const Recording recording = TakeRecording(dc);
    // The names are compared first, and with ASSERT, so that the indexes into Calls below are
    // known to exist.
    std::vector<std::string> functions;
    for (const RecordedCall& call : recording.Calls)
        functions.push_back(call.Function);
    // TextOut moves the pen position to the end of the text.
    ASSERT_EQ(functions, (std::vector<std::string>{"Rectangle", "ExtTextOut", "MoveToEx", "FillRect"}));
    EXPECT_EQ(recording.Calls[0].Rect, Rect(1, 2, 30, 40));
    EXPECT_EQ(recording.Calls[1].Text, "Hi");
    EXPECT_EQ(recording.Calls[1].Points[0], Point(5, 6));
    EXPECT_EQ(recording.Calls[3].Rect, Rect(0, 0, 10, 10));
    DeleteDC(dc);
}

TEST_F(Canvas, DrawingWithoutADeviceContextFails)
{
    TCanvas canvas;
    EXPECT_THROW(canvas.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST_F(Canvas, ChangeEventsSurroundEachDrawingCall)
{
    TBitmap bitmap;
    Blank(bitmap, 2, 2);
    TCanvas* canvas = bitmap.GetCanvas();
    std::string events;
    // The handlers are attached after Blank, so its fill is not in the record. FillRect and
    // SetPixels give one pair each; MoveTo paints nothing and adds none.
    canvas->OnChanging = [&](TObject*) { events += "<"; };
    canvas->OnChange = [&](TObject*) { events += ">"; };
    canvas->FillRect(Rect(0, 0, 1, 1));
    canvas->SetPixels(1, 1, clRed);
    canvas->MoveTo(0, 0);
    EXPECT_EQ(events, "<><>");
}

TEST_F(Canvas, LockNestsOnOneThread)
{
    TCanvas canvas;
    canvas.Lock();
    canvas.Lock();
    EXPECT_EQ(canvas.GetLockCount(), 2);
    // TryLock succeeds on a lock its own thread holds and counts like Lock, taking the count from
    // 2 to 3. That is why three Unlock calls follow.
    EXPECT_TRUE(canvas.TryLock());
    canvas.Unlock();
    canvas.Unlock();
    canvas.Unlock();
    EXPECT_EQ(canvas.GetLockCount(), 0);
}
