/*
 * Checks where an image control places its picture, what it paints, and when it paints. The
 * fixture puts a 100 by 100 image on a white panel, and SetPicture gives it a small bitmap whose
 * corner pixel can be told from the rest. Placement is checked by arithmetic through DestRect,
 * painting by reading pixels back. Changes reach the screen only when messages are pumped, except
 * where a progress report forces the paint.
 */
#include "tests/platform/forms/std_controls_test_support.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/icon.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/forms/std_image.h"
#include "platform/forms/std_more_controls.h"
#include "platform/rtl/exceptions.h"

namespace
{
class StdImage : public StdControlsRootTest
{
protected:
    void SetUp() override
    {
        StdControlsRootTest::SetUp();
        // White is the colour the pixel tests expect wherever the picture leaves the panel
        // visible.
        FRoot->SetColor(clWhite);
        FImage = new TImage(FRoot);
        FImage->SetParent(FRoot);
        FImage->SetBounds(10, 10, 100, 100);
    }
    // A picture of one colour with its top-left pixel in another.
    void SetPicture(Integer width, Integer height, TColor fill = clRed, TColor corner = clRed)
    {
        // This bitmap is gone when the method returns while the tests go on using the picture, so
        // they rely on the picture not needing it any more.
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        bitmap.GetCanvas()->GetBrush()->SetColor(fill);
        bitmap.GetCanvas()->FillRect(Rect(0, 0, width, height));
        // The corner is set after the fill, which would otherwise paint over it.
        bitmap.GetCanvas()->SetPixels(0, 0, corner);
        FImage->GetPicture()->SetBitmap(&bitmap);
    }
    TImage* FImage = nullptr;
};

TEST_F(StdImage, DestRectPlacesThePictureAsAsked)
{
    struct Case
    {
        Integer Width, Height;
        bool Stretch, Proportional, Center;
        TRect Expected;
    };
    // The control is 100 by 100. Centring 40 by 20 leaves (100-40)/2 = 30 and (100-20)/2 = 40 as
    // the left and top. Stretching it in proportion uses the smaller of the factors 2.5 and 5,
    // giving 100 by 50. A picture wider than the control gets a negative left when centred:
    // (100-300)/2 = -100.
    const Case cases[] = {
        {40, 20, false, false, false, {0, 0, 40, 20}},    {40, 20, false, false, true, {30, 40, 70, 60}},
        {40, 20, true, false, false, {0, 0, 100, 100}},   {40, 20, true, true, false, {0, 0, 100, 50}},
        {40, 20, false, true, false, {0, 0, 40, 20}},     // fits: proportional alone does not enlarge
        {200, 100, false, true, false, {0, 0, 100, 50}},  {200, 100, false, true, true, {0, 25, 100, 75}},
        {20, 40, true, true, true, {25, 0, 75, 100}},     {300, 50, false, false, true, {-100, 25, 200, 75}},
    };
    for (const Case& c : cases) {
        SetPicture(c.Width, c.Height);
        // One image serves all the rows, so each row sets all three flags and nothing is left over
        // from the row before.
        FImage->SetStretch(c.Stretch);
        FImage->SetProportional(c.Proportional);
        FImage->SetCenter(c.Center);
        EXPECT_EQ(FImage->DestRect(), c.Expected) << c.Width << "x" << c.Height << " stretch " << c.Stretch
                                                  << " proportional " << c.Proportional << " centre " << c.Center;
    }
}

TEST_F(StdImage, PaintsThePictureStretchedOrAtItsSize)
{
    SetPicture(2, 2, clRed, clBlue);
    test_driver::PumpUntilIdle();
    // Unstretched, the picture covers only pixels 0 and 1 each way: the blue corner, then red, and
    // the white panel beyond.
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {0, 0}), RGB(0, 0, 255));
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {1, 1}), RGB(255, 0, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {50, 50}), RGB(255, 255, 255));
    FImage->SetStretch(true);
    test_driver::PumpUntilIdle();
    // Stretched from 2 to 100, each picture pixel covers 50 by 50, so 40,40 lies in the blue
    // quarter while 60,60 and 99,0 lie in red ones.
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {40, 40}), RGB(0, 0, 255));
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {60, 60}), RGB(255, 0, 0));
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {99, 0}), RGB(255, 0, 0));
}

TEST_F(StdImage, TheCanvasMakesABitmapOfTheControlsSizeToDrawOn)
{
    // The picture is still empty here, and asking for the canvas is what creates the bitmap.
    TCanvas* canvas = FImage->GetCanvas();
    ASSERT_NE(dynamic_cast<TBitmap*>(FImage->GetPicture()->GetGraphic()), nullptr);
    EXPECT_EQ(FImage->GetPicture()->GetWidth(), 100);
    EXPECT_EQ(FImage->GetPicture()->GetHeight(), 100);
    canvas->GetBrush()->SetColor(clLime);
    canvas->FillRect(Rect(20, 20, 30, 30));
    test_driver::PumpUntilIdle();
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {25, 25}), RGB(0, 255, 0));

    TIcon icon;
    FImage->GetPicture()->SetGraphic(&icon);
    // FAIL leaves the test if nothing is thrown; another type of exception is not caught here and
    // fails the test as well.
    try {
        FImage->GetCanvas();
        FAIL() << "an icon cannot be drawn on";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.Message().c_str(), "Can only modify an image if it contains a bitmap");
    }
}

TEST_F(StdImage, AutoSizeTakesThePicturesSize)
{
    FImage->SetAutoSize(true);
    // The picture comes after auto size is switched on, so the control has to follow a later
    // change: 10+37 = 47 and 10+21 = 31, with the top left kept.
    SetPicture(37, 21);
    EXPECT_EQ(FImage->GetBoundsRect(), (TRect{10, 10, 47, 31}));
}

TEST_F(StdImage, ATransparentPictureLetsTheBackgroundThrough)
{
    // The corner pixel's colour is the bitmap's transparent colour.
    SetPicture(4, 4, clRed, clBlue);
    // Red, the fill, is named as the transparent colour, so once the image is transparent only the
    // blue corner is painted.
    FImage->GetPicture()->GetBitmap()->SetTransparentColor(clRed);
    EXPECT_FALSE(FImage->GetControlStyle().Contains(csOpaque));  // smaller than the control
    FImage->SetStretch(true);
    // The control counts as opaque only while the picture covers all of it and is not transparent;
    // otherwise the background must be drawn behind it.
    EXPECT_TRUE(FImage->GetControlStyle().Contains(csOpaque));
    FImage->SetTransparent(true);
    EXPECT_FALSE(FImage->GetControlStyle().Contains(csOpaque));
    test_driver::PumpUntilIdle();
    // Each of the four pixels covers 25 by 25, so 10,10 is in the blue corner and 80,80 falls on
    // the red that lets white through.
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {10, 10}), RGB(0, 0, 255));
    EXPECT_EQ(form_test_driver::ReadPixel(FImage, {80, 80}), RGB(255, 255, 255));
}
}  // namespace

namespace
{
TEST_F(StdImage, IncrementalDisplayPaintsAsThePictureReportsProgress)
{
    SetPicture(4, 4, clRed);
    FImage->SetStretch(true);
    test_driver::PumpUntilIdle();
    std::vector<Byte> reported;
    FImage->OnProgress = TProgressEvent([&reported](TObject*, TProgressStage, Byte percent, bool, const TRect&,
                                                    const AnsiString&) { reported.push_back(percent); });
    TGraphic* graphic = FImage->GetPicture()->GetGraphic();
    // Returns the pixel as it stands right after the progress report, before queued painting. The
    // pump that follows brings the window up to date, so the next call starts from a finished
    // paint.
    const auto seenBeforeIdle = [&](bool incremental) {
        FImage->SetIncrementalDisplay(incremental);
        FImage->GetPicture()->GetBitmap()->GetCanvas()->GetBrush()->SetColor(incremental ? clBlue : clLime);
        FImage->GetPicture()->GetBitmap()->GetCanvas()->FillRect(Rect(0, 0, 4, 4));
        // The change only invalidated the image; the progress report paints it at once or not.
        graphic->Progress(graphic, psRunning, 50, /*redrawNow=*/true, Rect(0, 0, 4, 4), "");
        const COLORREF seen = form_test_driver::ReadPixel(FImage, {50, 50});
        test_driver::PumpUntilIdle();
        return seen;
    };
    // Without incremental display the old red is still shown, and lime comes only with the pump.
    // With it, blue is there at once. OnProgress is raised in both cases, hence two reports of 50.
    EXPECT_EQ(seenBeforeIdle(false), RGB(255, 0, 0));
    EXPECT_EQ(seenBeforeIdle(true), RGB(0, 0, 255));
    EXPECT_EQ(reported, (std::vector<Byte>{50, 50}));
}
}  // namespace
