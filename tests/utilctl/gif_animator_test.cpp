/*
 * Loads GIF pictures into an animator control, moves it on by calling its timer handler directly
 * and compares pixels, frame indexes, intervals and events with what is expected. The fixture
 * holds the timer thread asleep, so in its tests a frame changes only when the test ticks or sets
 * an index. Pixels are taken in two ways: what earlier paints left on the parent's window, which
 * shows faults in partial painting, and a fresh paint into a bitmap. The later tests build their
 * GIFs in memory to check the frame cache, the painting of changed pixels and the refusal of
 * pictures that cost too much.
 */
#include "utilctl/gif_animator.h"

#include "imaging/gif_image.h"
#include "imaging/png_picture.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/drawing.h"
#include "platform/rtl/streams.h"
#include "tests/imaging/gif_screen_support.h"
#include "tests/platform/forms/controls_test_support.h"
#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Keeps the animator's timer thread asleep for good: the tests tick by hand.
class HeldWaiter : public TTimerWaiter
{
public:
    bool SleepInterval(std::unique_lock<std::mutex>& lock, Cardinal,
                       const std::function<bool()>& interrupted) override
    {
        // Ignores the interval and wakes only once interrupted() holds; the predicate also covers
        // spurious wake-ups. The lock is released while waiting, so other threads can still change
        // the timer's state and end the wait.
        FChanged.wait(lock, interrupted);
        return false;
    }
};

// A colour no gifsuite picture uses, so what shows through is told apart from the picture.
constexpr TColor kPanelColour = TColor(0x00030201);

class GifAnimatorTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Root = CreateRoot();
        Root->SetColor(kPanelColour);
        // Makes the panel's window now, since the tests read from and draw on its device context.
        Root->HandleNeeded();
        Animator = new TRxGIFAnimator(Root);
        // Swapped before a picture is loaded or the animation started, so no tick can come from a
        // real interval.
        Animator->Timer()->SetWaiter(std::make_unique<HeldWaiter>());
        Animator->SetParent(Root);
        Animator->OnFrameChanged = [this](TObject*) { Shown.push_back(Animator->GetFrameIndex()); };
    }
    void TearDown() override
    {
        delete Root;
        ControlsTest::TearDown();
    }
    void Load(const std::string& name)
    {
        Animator->GetImage()->LoadFromFile(TestDataPath("gifsuite/" + name + ".gif"));
    }
    void LoadBytes(const std::vector<std::uint8_t>& bytes)
    {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
        // Writing leaves the position at the end; without going back, the load would find no
        // bytes.
        stream.SetPosition(0);
        Animator->GetImage()->LoadFromStream(&stream);
    }
    // The control as it paints: its paint message into a bitmap of its size.
    std::unique_ptr<TBitmap> PaintedPixels()
    {
        auto bitmap = std::make_unique<TBitmap>();
        // CountDifferences reads four bytes per pixel from ScanLine, which holds only for this
        // format.
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(Animator->GetWidth(), Animator->GetHeight());
        // The message carries the bitmap's device context in wParam, so the control draws there
        // and the pixels on the window stay as the last paint left them.
        Animator->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap->GetCanvas()->GetHandle()), 0);
        return bitmap;
    }

    // What the last paint left on the parent's window over the control.
    std::unique_ptr<TBitmap> ShownPixels()
    {
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetSize(Animator->GetWidth(), Animator->GetHeight());
        HDC window = GetDC(Root->GetHandle());
        // The control's pixels lie in the panel's window, so the copy starts at the control's Left
        // and Top rather than at (0, 0).
        BitBlt(bitmap->GetCanvas()->GetHandle(), 0, 0, Animator->GetWidth(), Animator->GetHeight(), window,
               Animator->GetLeft(), Animator->GetTop(), SRCCOPY);
        ReleaseDC(Root->GetHandle(), window);
        return bitmap;
    }

    TPanel* Root = nullptr;
    TRxGIFAnimator* Animator = nullptr; // owned by Root
    std::vector<Integer> Shown;         // FrameIndex at each OnFrameChanged
};

// Differing pixels between what the control painted and an expected frame, where the expected
// frame's see-through pixels must show the panel; reports the first.
std::size_t CountDifferences(TBitmap& painted, const std::vector<std::uint8_t>& expected, int width,
                             std::string& first)
{
    std::size_t differing = 0;
    for (int y = 0; y < painted.GetHeight(); ++y) {
        const auto* row = static_cast<const std::uint8_t*>(painted.ScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The expected pixels are packed as four bytes of red, green, blue and alpha, top row
            // first. At width 100, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
            const std::uint8_t* want = &expected[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // Only alpha 0 counts as see-through; a pixel with any other alpha is compared by its
            // colour alone.
            const COLORREF wanted = want[3] == 0 ? COLORREF(kPanelColour) : RGB(want[0], want[1], want[2]);
            // A 32-bit bitmap stores blue first, so red is the third byte.
            const COLORREF got = RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
            // The count goes up only for a pixel that differs, and the old value is what gets
            // compared, so the text is written for the first difference alone.
            if (got != wanted && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") got " + std::to_string(got) +
                        " expected " + std::to_string(wanted);
        }
    }
    return differing;
}

TEST_F(GifAnimatorTest, TicksShowEveryFrameComposedAsTheExpectedPictures)
{
    const char* files[] = {
        "animated_loop",                                     // opaque frames kept
        "animated_transparent_loop",                         // frames restored to background
        "animated_transparent_restoreprev_loop",             // frames restored to the previous picture
        "animated_transparent_frame_restorebackground_loop", // transparent frames restored to background
        "animated_transparent_frame_norestore_loop",         // transparent frames kept
    };
    for (const char* name : files) {
        SCOPED_TRACE(name);
        Load(name);
        ASSERT_EQ(Animator->GetImage()->Count(), 4);
        EXPECT_EQ(Animator->GetWidth(), 100); // auto-sized to the logical screen
        EXPECT_EQ(Animator->GetHeight(), 100);
        Animator->SetAnimate(true);
        // Frame 0 as loaded, then ticks 1, 2, 3 and the wrap back to 0. A tick paints at once, each
        // frame built on the one before; a fresh paint of the same frame composes it anew.
        for (int step = 0; step <= 4; ++step) {
            if (step > 0)
                Animator->TimerTick(Animator->Timer());
            else
                Animator->Repaint();
            // Four frames, so step 4 is frame 0 again, which tests the wrap-around.
            const Integer frame = step % 4;
            ASSERT_EQ(Animator->GetFrameIndex(), frame);
            TPNGObject expected;
            // Step 2 of animated_loop reads gifsuite/frames/animated_loop-2.png, for example.
            expected.LoadFromFile(TestDataPath("gifsuite/frames/" + std::string(name) + "-" +
                                               std::to_string(frame) + ".png"));
            ASSERT_EQ(expected.GetWidth(), 100);
            const std::vector<std::uint8_t> expectedPixels = PngToRgba(expected.Document());
            auto check = [&](const char* how, const std::unique_ptr<TBitmap>& pixels) {
                std::string first;
                EXPECT_EQ(CountDifferences(*pixels, expectedPixels, 100, first), 0u)
                    << how << " at step " << step << ": " << first;
            };
            // Taken before the fresh paint, so it sees exactly what the tick itself left on the
            // window.
            check("shown", ShownPixels());
            check("painted", PaintedPixels());
        }
        Animator->SetAnimate(false);
    }
}

TEST_F(GifAnimatorTest, FrameDelayIsClampedAndNeedsTwoFrames)
{
    Load("animated_loop");
    struct Case
    {
        Word DelayMs;
        Integer Expected;
    };
    // Delays are held between 50 and 10000 ms: 20 is raised to 50, 400 is kept and 60000 is
    // lowered to 10000. Both limits are tested at their exact values too.
    const Case cases[] = {{0, 50}, {20, 50}, {50, 50}, {400, 400}, {10000, 10000}, {60000, 10000}};
    for (const Case& c : cases) {
        Animator->GetImage()->Frame(2)->SetDelayMs(c.DelayMs);
        // Goes to another frame and back, because setting the index it already has does nothing
        // and the interval would not be worked out from the new delay.
        Animator->SetFrameIndex(1);
        Animator->SetFrameIndex(2);
        EXPECT_EQ(Animator->FrameDelay(), c.Expected) << "delay " << c.DelayMs;
        EXPECT_EQ(Animator->Timer()->GetInterval(), Cardinal(c.Expected)) << "delay " << c.DelayMs;
    }

    Load("static_transparent");
    // A picture with a single frame has nothing to play, so its delay is 0 whatever the file says.
    EXPECT_EQ(Animator->FrameDelay(), 0);
    EXPECT_EQ(Animator->Timer()->GetInterval(), 0u);
    Animator->SetAnimate(true);
    EXPECT_FALSE(Animator->Timer()->Thread()->Ticking()); // interval 0: the timer never runs
    Shown.clear();
    // Even a tick that arrives anyway must leave the frame alone and report no change.
    Animator->TimerTick(Animator->Timer());
    EXPECT_EQ(Animator->GetFrameIndex(), 0);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(GifAnimatorTest, FrameIndexOutsideTheFramesIsIgnored)
{
    Load("animated_loop");
    Shown.clear();
    // -1 and 4 lie just outside the valid 0 to 3, and 0 is the frame already shown. None of them
    // may move the index or fire OnFrameChanged.
    for (Integer index : {-1, 4, 0}) {
        Animator->SetFrameIndex(index);
        EXPECT_EQ(Animator->GetFrameIndex(), 0) << index;
    }
    EXPECT_TRUE(Shown.empty());
    Animator->SetFrameIndex(3);
    EXPECT_EQ(Shown, std::vector<Integer>{3});
    // The interval follows the frame shown, here frame 3's own delay.
    EXPECT_EQ(Animator->Timer()->GetInterval(), 1000u);
}

TEST_F(GifAnimatorTest, WithoutLoopTheAnimationStopsBackOnFrameZero)
{
    Load("animated_noloop");
    int starts = 0;
    int stops = 0;
    Animator->OnStart = [&](TObject*) { ++starts; };
    Animator->OnStop = [&](TObject*) { ++stops; };
    Animator->SetLoop(false);
    Animator->SetAnimate(true);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Animator->Timer()->Thread()->Ticking());
    for (int tick = 0; tick < 4; ++tick)
        Animator->TimerTick(Animator->Timer());
    // The fourth tick wraps round to frame 0 and still reports that change; it is the same tick
    // that ends the animation.
    EXPECT_EQ(Shown, (std::vector<Integer>{1, 2, 3, 0}));
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(Animator->GetAnimate());
    EXPECT_FALSE(Animator->Timer()->GetEnabled());

    Animator->SetLoop(true);
    Animator->SetAnimate(true);
    // Five ticks go 1, 2, 3, 0, 1: with Loop set, the wrap neither stops the animation nor fires
    // OnStop.
    for (int tick = 0; tick < 5; ++tick)
        Animator->TimerTick(Animator->Timer());
    EXPECT_TRUE(Animator->GetAnimate());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Animator->GetFrameIndex(), 1);
}

TEST_F(GifAnimatorTest, TheNextFrameIsBuiltOnTheCacheAndOtherStepsRewriteIt)
{
    // Paints a mark into the composed frame where frames 1 to 3 do not reach: it survives only
    // where the next frame is built on the cached one; any other step compares the whole screen.
    auto composeMarked = [this](Integer index) {
        TColor key = clNone;
        TBitmap* frame = Animator->ComposeFrame(index, key);
        // Draws straight into the cached bitmap, which ComposeFrame hands out rather than a copy.
        // If the next step rewrites the whole screen, the mark is gone.
        frame->GetCanvas()->SetPixels(99, 0, clRed);
    };
    auto markKept = [this](Integer index) {
        TColor key = clNone;
        TBitmap* frame = Animator->ComposeFrame(index, key);
        // The cache moves to the new frame either way; only how it got there differs.
        EXPECT_EQ(Animator->CachedFrameIndex(), index);
        return frame->GetCanvas()->GetPixels(99, 0) == clRed;
    };
    struct Case
    {
        const char* File;
        Integer From;
        Integer To;
        // Whether the mark made on frame From is still there after composing frame To.
        bool Reused;
    };
    const Case cases[] = {
        {"animated_loop", 1, 2, true},                          // kept frame: built on
        {"animated_transparent_loop", 1, 2, true},              // restored to background: built on
        {"animated_transparent_restoreprev_loop", 1, 2, true},  // restores the previous: built on
        {"animated_loop", 3, 1, false},                         // backwards: rewritten
        {"animated_loop", 1, 3, false},                         // skipping a frame: rewritten
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.From) + " to " + std::to_string(c.To));
        Load(c.File);
        EXPECT_EQ(Animator->CachedFrameIndex(), -1); // a new picture empties the cache
        // Starts from the empty cache left by the load, so an earlier case cannot influence this
        // one.
        composeMarked(c.From);
        EXPECT_EQ(markKept(c.To), c.Reused);
    }
}

TEST_F(GifAnimatorTest, CentreAndStretchPlaceTheFrame)
{
    Load("static_nontransparent");
    // Switched off before the bounds are set; auto-sizing would bring the control back to the
    // picture's 100 x 100.
    Animator->SetAutoSize(false);
    Animator->SetBounds(0, 0, 140, 120);
    const TColor corner = Animator->GetImage()->Frame(0)->DecodedBitmap()->GetCanvas()->GetPixels(0, 0);
    struct Case
    {
        bool Center;
        bool Stretch;
        TPoint FirstPictureCorner; // where the picture's top-left pixel lands
        TPoint OutsidePicture;     // a point the picture does not cover, or (-1, -1)
    };
    // The picture is 100 x 100 in a control of 140 x 120. Centred, it starts at (140 - 100) / 2 =
    // 20 and (120 - 100) / 2 = 10, so (5, 5) is panel; uncentred, (120, 110) lies beyond it.
    const Case cases[] = {
        {false, false, {0, 0}, {120, 110}},
        {true, false, {20, 10}, {5, 5}},
        {false, true, {0, 0}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Center) + std::to_string(c.Stretch));
        Animator->SetCenter(c.Center);
        Animator->SetStretch(c.Stretch);
        const std::unique_ptr<TBitmap> painted = PaintedPixels();
        EXPECT_EQ(painted->GetCanvas()->GetPixels(c.FirstPictureCorner.X, c.FirstPictureCorner.Y), corner);
        // A stretched picture leaves no panel to look at, so that case checks instead that the
        // control's last pixel shows the picture's last pixel.
        if (c.OutsidePicture.X >= 0)
            EXPECT_EQ(painted->GetCanvas()->GetPixels(c.OutsidePicture.X, c.OutsidePicture.Y), kPanelColour);
        else
            EXPECT_EQ(painted->GetCanvas()->GetPixels(139, 119),
                      Animator->GetImage()->Frame(0)->DecodedBitmap()->GetCanvas()->GetPixels(99, 99));
    }
}

TEST_F(GifAnimatorTest, AutoSizeTakesTheLogicalScreenUnlessFillingTheParent)
{
    struct Case
    {
        TAlign Align;
        TSize Expected; // the root panel is 400 x 300
    };
    const Case cases[] = {{alNone, {100, 100}}, {alClient, {400, 300}}};
    int changes = 0;
    Animator->OnChange = [&](TObject*) { ++changes; };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Align));
        // The alignment is dropped first, as an aligned control would not keep the small bounds
        // set next. Those bounds make sure that the size checked below was really changed.
        Animator->SetAlign(alNone);
        Animator->SetBounds(0, 0, 10, 10);
        Animator->SetAlign(c.Align);
        Load("animated_loop");
        EXPECT_EQ(Animator->GetWidth(), c.Expected.cx);
        EXPECT_EQ(Animator->GetHeight(), c.Expected.cy);
    }
    // One change for each picture loaded; moving, sizing and aligning the control do not count.
    EXPECT_EQ(changes, 2);
}

TEST_F(GifAnimatorTest, ReadFromAFormDescriptionWithItsPicture)
{
    // The picture is kept as a 32-bit size and the GIF bytes, written in hexadecimal.
    std::ifstream file(TestDataPath("gifsuite/animated_noloop.gif"), std::ios::binary);
    const std::vector<std::uint8_t> gif{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(gif.empty());
    // The size goes low byte first: 1000 bytes, or 0x3E8, would be written as E8 03 00 00.
    std::vector<std::uint8_t> data{std::uint8_t(gif.size()), std::uint8_t(gif.size() >> 8),
                                   std::uint8_t(gif.size() >> 16), std::uint8_t(gif.size() >> 24)};
    data.insert(data.end(), gif.begin(), gif.end());
    std::string hex;
    for (std::size_t i = 0; i < data.size(); ++i) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // Starts a new line before each run of 32 bytes, the first one included, so a line holds
        // 64 digits.
        hex += i % 32 == 0 ? "\n      " : "";
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 15];
    }
    const std::string description = "object Root: TPanel\n"
                                     "  BevelOuter = bvNone\n"
                                     "  object bnrBottomAny: TRxGIFAnimator\n"
                                     "    Left = 0\n    Top = 0\n    Width = 10\n    Height = 10\n"
                                     "    Align = alClient\n    Center = True\n    Loop = False\n"
                                     "    Cursor = crHandPoint\n"
                                     "    Image.Data = {" + hex + "}\n"
                                     "  end\n"
                                     "end\n";
    // The reader finds TRxGIFAnimator by its class name, so the class has to be registered before
    // the description is read.
    RegisterAnimatorClasses();
    // A separate root without an owner: the description fills it, and the test deletes it itself.
    auto* root = new TPanel(nullptr);
    root->SetBounds(0, 0, 300, 200);
    ReadComponentText(root, description);
    auto* banner = dynamic_cast<TRxGIFAnimator*>(root->FindComponent("bnrBottomAny"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetParent(), root);
    EXPECT_EQ(banner->GetImage()->Count(), 4);
    // alClient overrides the 10 x 10 written in the description. With BevelOuter = bvNone no bevel
    // narrows the panel's client area, so the control gets all 300 x 200.
    EXPECT_EQ(banner->GetBoundsRect(), Rect(0, 0, 300, 200));
    EXPECT_TRUE(banner->GetCenter());
    EXPECT_FALSE(banner->GetLoop());
    // The description says nothing about Transparent or Animate, so these two checks cover the
    // defaults.
    EXPECT_TRUE(banner->GetTransparent());
    EXPECT_FALSE(banner->GetAnimate());
    EXPECT_EQ(banner->GetCursor(), crHandPoint);
    EXPECT_EQ(banner->Timer()->GetInterval(), 1000u); // frame 0's delay
    // The components go before their classes are unregistered, and the last check makes sure that
    // the name is free again for other tests.
    delete root;
    UnregisterAnimatorClasses();
    EXPECT_EQ(GetClass("TRxGIFAnimator"), nullptr);
}
} // namespace

// 200 frames that each declare a whole 2048 x 2048 screen in a few kilobytes: the first is shown,
// but showing the last would touch a billion pixels.
std::vector<std::uint8_t> ManyWholeScreenFramesGif()
{
    // One screen is 2048 * 2048 = 4,194,304 pixels, so composing all 200 frames comes to
    // 838,860,800.
    return EmptyFramesGif(2048, 2048, 200);
}

TEST_F(GifAnimatorTest, ComposingRunsThroughTheBoundedComposer)
{
    LoadBytes(ManyWholeScreenFramesGif());
    ASSERT_EQ(Animator->GetImage()->Count(), 200);
    TColor key = clNone;
    // With an empty cache the last frame has to be built up from the ones before it, and that work
    // goes over the composer's limit.
    EXPECT_THROW(Animator->ComposeFrame(199, key), EInvalidGraphicOperation);
    EXPECT_EQ(Animator->CachedFrameIndex(), -1) << "a refused frame leaves no cache";
    EXPECT_NE(Animator->ComposeFrame(0, key), nullptr) << "the first frame is within the budget";
}

TEST_F(GifAnimatorTest, ARefusedFrameStopsTheAnimationOnTheFrameShown)
{
    LoadBytes(ManyWholeScreenFramesGif());
    Animator->SetAnimate(true);
    int stops = 0;
    Animator->OnStop = [&](TObject*) { ++stops; };
    // Updated only after a tick returns normally, so after the refusal it still names the last
    // frame that was shown.
    Integer shown = Animator->GetFrameIndex();
    int refusals = 0;
    // The refusal switches the animation off and so ends the loop. The limit of 200 ticks, once
    // round all frames, is there only so that the test ends if no refusal comes.
    for (int tick = 0; tick < 200 && Animator->GetAnimate(); ++tick) {
        try {
            Animator->TimerTick(Animator->Timer());
            shown = Animator->GetFrameIndex();
        } catch (const EInvalidGraphicOperation&) {
            ++refusals;
        }
    }
    EXPECT_EQ(refusals, 1) << "reported once";
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(Animator->GetAnimate());
    EXPECT_FALSE(Animator->Timer()->GetEnabled()) << "no further tick comes";
    EXPECT_EQ(Animator->GetFrameIndex(), shown) << "the last frame shown stays";
    // Painting must not try the refused frame again, or each repaint would raise the same error.
    EXPECT_NO_THROW(Animator->Repaint()) << "and paints from the cache";
}

TEST_F(GifAnimatorTest, ATickPaintsOnlyThePixelsThatChanged)
{
    // A 60 x 40 screen; frame 1 changes a 4 x 4 square at (30, 20) and keeps the rest.
    GifImage image;
    image.FormatVersion = 2;
    image.LoopFlag = true;
    DibImage back = MakeDib(60, 40, 8);
    // Palette entries are written as 0x00RRGGBB, so index 0 is light grey and index 1 is blue; the
    // checks below expect RGB(0, 0, 0xFF) for the square.
    back.Palette[0] = 0x00C0C0C0;
    back.Palette[1] = 0x000000FF;
    GifFrame first;
    // Disposal 1 leaves the frame in place, so frame 1 changes nothing but its own square.
    first.Disposal = 1;
    first.DelayMs = 100;
    EncodeFrame(image, first, back);
    // push_back copies the frame, so it has to be encoded first.
    image.Frames.push_back(first);
    DibImage square = MakeDib(4, 4, 8);
    // Shares the first frame's palette, so index 1 means blue in the square as well.
    square.Palette = back.Palette;
    for (int y = 0; y < 4; ++y)
        std::fill_n(square.TopRow(y), 4, std::uint8_t(1));
    GifFrame second;
    second.Disposal = 1;
    second.DelayMs = 100;
    second.Left = 30;
    second.Top = 20;
    EncodeFrame(image, second, square);
    image.Frames.push_back(second);
    const std::vector<std::uint8_t> bytes = ComposeGif(image);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    stream.SetPosition(0);
    Animator->GetImage()->LoadFromStream(&stream);
    ASSERT_EQ(Animator->GetImage()->Count(), 2);
    Animator->SetAnimate(true);
    // Puts frame 0 on the window before the marks are made; a later full paint would wipe them
    // out.
    Animator->Repaint();
    // Marks on the window where the control shows frame 0: a whole repaint would paint them over.
    HDC window = GetDC(Root->GetHandle());
    const int x0 = Animator->GetLeft(), y0 = Animator->GetTop();
    // (5, 5) lies outside the square and (31, 21) inside it, as the square covers 30 to 33 across
    // and 20 to 23 down. Only the second mark may be painted over.
    SetPixel(window, x0 + 5, y0 + 5, RGB(0, 255, 0));
    SetPixel(window, x0 + 31, y0 + 21, RGB(0, 255, 0));
    ReleaseDC(Root->GetHandle(), window);
    Animator->TimerTick(Animator->Timer());
    ASSERT_EQ(Animator->GetFrameIndex(), 1);
    const std::unique_ptr<TBitmap> shown = ShownPixels();
    TCanvas* canvas = shown->GetCanvas();
    EXPECT_EQ(canvas->GetPixels(5, 5), TColor(RGB(0, 255, 0))) << "an unchanged pixel is not painted";
    EXPECT_EQ(canvas->GetPixels(31, 21), TColor(RGB(0, 0, 0xFF))) << "the changed square is";
    // The pixel just left of the square keeps the background, so the painted area has not slipped
    // sideways.
    EXPECT_EQ(canvas->GetPixels(29, 21), TColor(RGB(0xC0, 0xC0, 0xC0)));

    // Round to the first frame: the same bitmap, and again only the square is painted.
    TColor key = clNone;
    // Frame 1 is already cached, so this only fetches the bitmap's address to compare after the
    // wrap.
    TBitmap* cache = Animator->ComposeFrame(1, key);
    Animator->TimerTick(Animator->Timer());
    ASSERT_EQ(Animator->GetFrameIndex(), 0);
    EXPECT_EQ(Animator->ComposeFrame(0, key), cache) << "the cache bitmap is kept over the wrap-around";
    const std::unique_ptr<TBitmap> wrapped = ShownPixels();
    // The green mark from before the first tick is still there after a full round, so neither tick
    // repainted the whole control.
    EXPECT_EQ(wrapped->GetCanvas()->GetPixels(5, 5), TColor(RGB(0, 255, 0))) << "still not painted";
    EXPECT_EQ(wrapped->GetCanvas()->GetPixels(31, 21), TColor(RGB(0xC0, 0xC0, 0xC0))) << "the square went back";
}

TEST_F(GifAnimatorTest, ALargeScreenOfSmallFramesShowsAsAWholeScreenWithoutBeingKeptWhole)
{
    // Centred in a banner-like strip, as the main window shows its banners: the middle of the
    // 4096 x 4096 screen shows, the two pixels at (52, 12) and (55, 13) and the background round them.
    const std::vector<std::uint8_t> bytes = LargeScreenSmallFramesGif();
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
    stream.SetPosition(0);
    // Off before the picture is loaded, or the control would grow to the 4096 x 4096 screen.
    Animator->SetAutoSize(false);
    Animator->SetCenter(true);
    // Centring puts the screen's corner at (200 - 4096) / 2 = -1948 and (100 - 4096) / 2 = -1998.
    // Screen pixel (2000, 2010) therefore lands on (52, 12) and (2003, 2011) on (55, 13).
    Animator->SetBounds(0, 0, 200, 100);
    Animator->GetImage()->LoadFromStream(&stream);
    TColor key = clNone;
    Animator->ComposeFrame(0, key);
    // Two pixels of four bytes make 8 bytes, where a bitmap of the whole screen would take 4096 *
    // 4096 * 4 = 67,108,864.
    EXPECT_EQ(Animator->CachedBytes(), 2u * 4u) << "a bitmap of each frame's pixel";
    EXPECT_EQ(Animator->CoveredArea(), Rect(2000, 2010, 2004, 2012));
    // The part of the screen that no frame covers shows the window colour, not the panel's.
    // ColorToRGB turns the system colour into the plain value that GetPixels returns.
    const TColor background = TColor(ColorToRGB(clWindow));
    struct Step
    {
        TColor AtFirst, AtSecond;
    };
    // Frame 0 shows the first pixel alone; frame 1 adds the second and keeps the first.
    const Step steps[] = {{TColor(RGB(0, 0, 255)), background}, {TColor(RGB(0, 0, 255)), TColor(RGB(255, 0, 0))}};
    Animator->SetAnimate(true);
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(step);
        if (step > 0)
            Animator->TimerTick(Animator->Timer());
        else
            Animator->Repaint();
        auto check = [&](const char* how, const std::unique_ptr<TBitmap>& pixels) {
            TCanvas* canvas = pixels->GetCanvas();
            EXPECT_EQ(canvas->GetPixels(52, 12), steps[step].AtFirst) << how;
            EXPECT_EQ(canvas->GetPixels(55, 13), steps[step].AtSecond) << how;
            // The strip's two outer corners and the direct neighbours of the first pixel, so a dot
            // that is shifted or enlarged is noticed.
            for (const TPoint p : {TPoint{0, 0}, TPoint{51, 12}, TPoint{53, 12}, TPoint{199, 99}})
                EXPECT_EQ(canvas->GetPixels(p.X, p.Y), background) << how << " at " << p.X << ", " << p.Y;
        };
        check("shown", ShownPixels());
        check("painted", PaintedPixels());
    }
    Animator->SetAnimate(false);
}


TEST_F(GifAnimatorTest, HostileScreensCostWhatTheirFramesCoverOrShowWhyNot)
{
    // A few dozen bytes each. Frames far apart on a large screen cost their own pixels; a picture
    // that would cost more than any picture may is not played and says so where it would show,
    // without raising on every paint.
    using A = GifComposer::Area;
    // Squares of 60 pixels placed 50 apart share a 10 x 10 corner with the next one. The last runs
    // from 3950 to 4010, so together they span 4010 x 4010 pixels while covering at most 80 * 3600
    // = 288,000.
    std::vector<A> chain; // each frame overlaps the next, from corner to corner
    for (int i = 0; i < 80; ++i)
        chain.push_back({i * 50, i * 50, i * 50 + 60, i * 50 + 60});
    struct Case
    {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        // Four bytes for each pixel the frames cover: two squares of 8 x 8 make 2 * 64 * 4 = 512,
        // however wide the screen is.
        std::size_t CachedBytes; // 0: refused
    };
    const Case cases[] = {
        {"two pixels at opposite corners", FramesAtGif(4096, 4096, {{0, 0, 1, 1}, {4095, 4095, 4096, 4096}}), 2 * 4},
        {"two squares on a wide thin screen", FramesAtGif(65535, 200, {{0, 0, 8, 8}, {65527, 192, 65535, 200}}),
         2 * 64 * 4},
        {"a chain of overlapping frames across the screen", FramesAtGif(4096, 4096, chain), 0},
        {"one frame over the whole of a large screen", FramesAtGif(4096, 4096, {{0, 0, 4096, 4096}, {0, 0, 1, 1}}), 0},
    };
    Root->SetColor(clBtnFace); // as the main window's banner panel
    // A fixed size keeps the control at 200 x 100 whatever screen the picture declares, so a
    // refused one still has room for its message.
    Animator->SetAutoSize(false);
    Animator->SetBounds(0, 0, 200, 100);
    const TColor face = TColor(ColorToRGB(clBtnFace));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadBytes(c.Bytes);
        Animator->SetAnimate(true);
        EXPECT_NO_THROW(Animator->Repaint());
        // A refused picture must take a tick quietly too, although it has no frame to move on to.
        EXPECT_NO_THROW(Animator->TimerTick(Animator->Timer()));
        EXPECT_EQ(Animator->CachedBytes(), c.CachedBytes);
        if (c.CachedBytes != 0) {
            EXPECT_TRUE(Animator->Refusal().empty());
            // A single tick after the load, so the index has gone from 0 to 1.
            EXPECT_EQ(Animator->GetFrameIndex(), 1) << "the animation goes on";
        } else {
            EXPECT_EQ(Animator->Refusal(), AnsiString("Рисунок GIF слишком велик"_cp));
            EXPECT_FALSE(Animator->GetAnimate()) << "nothing to play";
            const std::unique_ptr<TBitmap> painted = PaintedPixels();
            int written = 0; // pixels of the message's letters on the panel's face
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 200; ++x)
                    written += painted->GetCanvas()->GetPixels(x, y) != face;
            // Counts pixels rather than comparing glyphs, so the check does not depend on the
            // font; 50 is enough to tell lettering from a few stray dots.
            EXPECT_GT(written, 50) << "the reason is written in the control";
        }
        Animator->SetAnimate(false);
    }
}
