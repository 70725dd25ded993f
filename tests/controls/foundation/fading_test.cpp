/*
 * Checks how TdxFader blends an element between its normal and hot pictures. A fake button
 * supplies a black and a white picture and records the red value of every frame it is shown, which
 * turns a fade into a list of numbers. The tests advance the clock by hand and compare that list,
 * the element found in the fader and the number of fades still running.
 */
#include "controls/foundation/fading.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <vector>

namespace
{

// An element whose normal picture is black and hot picture white: the red channel of each frame
// shown is the blend's alpha.
class TFadingButton : public TObject, public IdxFadingObject
{
public:
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IdxFadingObject, IInterface>(this, iid, object);
    }
    // Nothing is counted, so releasing an interface never deletes a button; the tests keep them on
    // the stack.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    bool CanFade() override { return Fades; }
    void ShowFadeFrame(TBitmap* picture) override { Shown.push_back(GetRValue(picture->GetCanvas()->GetPixels(0, 0))); }
    void GetFadingParams(TBitmap*& normal, TBitmap*& hot, Integer& inFrames, Integer& inInterval, Integer& outFrames,
                         Integer& outInterval) override
    {
        // New bitmaps on every call, and the button keeps no pointer to them, so they are the
        // caller's from here on.
        normal = Picture(clBlack);
        hot = Picture(clWhite);
        // Below -100 the value passed in is left alone, so -1000 keeps the fader's default while 0
        // still goes through as a real setting.
        inFrames = InFrames < -100 ? inFrames : InFrames;
        outFrames = OutFrames < -100 ? outFrames : OutFrames;
        inInterval = InInterval < -100 ? inInterval : InInterval;
        outInterval = OutInterval < -100 ? outInterval : OutInterval;
    }
    static TBitmap* Picture(TColor color)
    {
        auto* bitmap = new TBitmap;
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(2, 2);
        bitmap->GetCanvas()->GetBrush()->SetColor(color);
        bitmap->GetCanvas()->FillRect(Rect(0, 0, 2, 2));
        return bitmap;
    }
    bool Fades = true;
    Integer InFrames = -1000, OutFrames = -1000, InInterval = -1000, OutInterval = -1000;  // -1000: keep the default
    std::vector<int> Shown;
};

}  // namespace

TEST_F(FoundationAppTest, FadeInShowsTwelveBlendsThenTheHotPicture)
{
    TdxFader fader;
    TFadingButton button;
    fader.FadeIn(&button);
    test_driver::AdvanceClock(20 * 14);
    // Each step is 256 div 12 = 21, so eleven steps reach 231. The twelfth blend is 255 rather
    // than 252, and the last entry is the hot picture itself.
    const std::vector<int> expected = {21, 42, 63, 84, 105, 126, 147, 168, 189, 210, 231, 255, 255};
    EXPECT_EQ(button.Shown, expected);
    EXPECT_EQ(fader.Count(), 0);
}

TEST_F(FoundationAppTest, FadeParametersAreCorrectedAndZeroFramesFinishAtOnce)
{
    TdxFader fader;
    TFadingButton button;
    button.InFrames = 40;
    button.InInterval = 5;
    button.OutFrames = 0;
    fader.FadeIn(&button);
    TdxFadingElement* element = fader.FindElement(&button);
    ASSERT_NE(element, nullptr);
    test_driver::AdvanceClock(19);
    EXPECT_TRUE(button.Shown.empty()) << "5 ms is used as 20 ms";
    test_driver::AdvanceClock(1);
    ASSERT_EQ(button.Shown.size(), 1u);
    EXPECT_EQ(button.Shown[0], 8) << "40 frames are used as 32: steps of 256 div 32";
    // Turned round before the zero-frame fade-out ever ticks: it stands at its final alpha and
    // finishes with the normal picture at its first tick, never dividing by its zero frames.
    fader.FadeOut(&button);
    EXPECT_EQ(element->GetAlpha(), 0);
    test_driver::AdvanceClock(20);
    EXPECT_EQ(button.Shown.back(), 0);
    EXPECT_EQ(fader.Count(), 0);
}

TEST_F(FoundationAppTest, TurningRoundReusesTheElementAndASeventhFadeFinishesTheOldest)
{
    TdxFader fader;
    TFadingButton buttons[7];
    fader.FadeIn(&buttons[0]);
    test_driver::AdvanceClock(20 * 6);
    TdxFadingElement* element = fader.FindElement(&buttons[0]);
    fader.FadeOut(&buttons[0]);
    EXPECT_EQ(fader.FindElement(&buttons[0]), element) << "the same fade turned round";
    // Six ticks of 21 give alpha 126. Fading out moves in steps of 256 div 13 = 19, and 126 div 19
    // puts the turned fade at frame 6.
    EXPECT_EQ(element->GetCurrentFrame(), 126 / (256 / 13));
    // Six more make seven fades, one above the six that run at once, so the first is finished
    // early.
    for (int i = 1; i < 7; ++i)
        fader.FadeIn(&buttons[i]);
    EXPECT_EQ(fader.Count(), 6);
    EXPECT_EQ(fader.FindElement(&buttons[0]), nullptr);
    EXPECT_EQ(buttons[0].Shown.back(), 0) << "finished with its normal picture";

    TFadingButton refuses;
    refuses.Fades = false;
    fader.FadeIn(&refuses);
    EXPECT_EQ(fader.FindElement(&refuses), nullptr);
    fader.StopFading(&buttons[1], /*freeAtOnce=*/true);
    // The clock has not moved since its FadeIn, and stopping shows no final picture.
    EXPECT_TRUE(buttons[1].Shown.empty());
    fader.FinishAll();
    // FinishAll, by contrast, shows the end picture without waiting for a tick.
    EXPECT_EQ(buttons[2].Shown.back(), 255);
    EXPECT_EQ(ActiveTimerCount(), 0);
}
