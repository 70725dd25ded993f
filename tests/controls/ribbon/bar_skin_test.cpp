#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon_skin.h"
#include "imaging/imaging_startup.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/streams.h"
#include "tests/controls/ribbon/ribbon_test_support.h"

#include <functional>
#include <random>
#include <set>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Each column of the atlas has its own opaque colour, so a copied cell tells which columns it read.
std::uint32_t ColumnColour(int x, int)
{
    return kOpaque | std::uint32_t(x * 6) << 16 | 0x40u;
}

}  // namespace

using SkinnedRectTest = RibbonSkinTest;

TEST_F(SkinnedRectTest, CellSizesFollowTheMarginsOrSplitTheExtent)
{
    struct Case
    {
        int marginNear, marginFar, extent, nearCell, middle, farCell;
    };
    const Case cases[] = {
        {6, 6, 9, 4, 0, 5},    // the margins do not fit: split, far side odd
        {6, 6, 12, 6, 0, 6},   // exactly the margins still counts as not fitting
        {6, 6, 13, 6, 1, 6},
        {2, 3, 40, 2, 35, 3},
        {0, 0, 20, 0, 20, 0},  // no margins: the centre takes everything
        {4, 4, 1, 0, 0, 1},
    };
    TestAtlas atlas(40, 40, ColumnColour);
    for (const Case& c : cases) {
        TdxSkinnedRect part;
        part.LoadFromBitmap(atlas.Bitmap, {0, 0, 20, 20}, {c.marginNear, c.marginNear, c.marginFar, c.marginFar});
        part.SetSize(c.extent, c.extent);
        EXPECT_EQ(part.Cell(0).cx, c.nearCell) << c.marginNear << "," << c.marginFar << " at " << c.extent;
        EXPECT_EQ(part.Cell(1).cx, c.middle);
        EXPECT_EQ(part.Cell(2).cx, c.farCell);
        EXPECT_EQ(part.Cell(3).cy, c.middle);
        EXPECT_EQ(part.Cell(6).cy, c.farCell);
        EXPECT_EQ(part.MinSize(), (TSize{c.marginNear + c.marginFar, c.marginNear + c.marginFar}));
        EXPECT_EQ(part.ContentMargins(), part.Margins());
    }
}

TEST_F(SkinnedRectTest, LoadingCutsNineCellsRelativeToTheCopy)
{
    TestAtlas atlas(40, 30, ColumnColour);
    TdxSkinnedRect part;
    part.LoadFromBitmap(atlas.Bitmap, {10, 5, 24, 20}, {3, 2, 4, 5});
    EXPECT_EQ(part.SourceCell(0), (TRect{0, 0, 3, 2}));
    EXPECT_EQ(part.SourceCell(4), (TRect{3, 2, 10, 10}));
    EXPECT_EQ(part.SourceCell(8), (TRect{10, 10, 14, 15}));
    // The copy starts at the source rectangle's corner.
    EXPECT_EQ(GdipPixel(part.Image(), 0, 0), ColumnColour(10, 5));
    EXPECT_EQ(GdipPixel(part.Image(), 13, 14), ColumnColour(23, 19));
    EXPECT_EQ(part.Size(), (TSize{0, 0}));
}

TEST_F(SkinnedRectTest, AStretchedCellReadsOnePixelLessUnlessItIsOnePixel)
{
    // The cell is passed one source pixel less (3 of 4) because the stretch samples up to the pixel
    // past the source rectangle's far side: the result shows the cell's own columns and never its
    // neighbour's. A 1-pixel cell keeps its width and shows its one column.
    struct Case
    {
        int sourceWidth, readColumns;
    };
    for (const Case c : {Case{1, 1}, Case{4, 4}}) {
        TestAtlas atlas(10, 1, ColumnColour);
        TdxSkinnedRect part;
        part.LoadFromBitmap(atlas.Bitmap, {2, 0, 2 + c.sourceWidth, 1}, {0, 0, 0, 0});
        part.SetInterpolationMode(5);
        CanvasBitmap target(20, 1, clBlack);
        part.Draw(target.DC(), {0, 0, 20, 1});
        std::set<TColor> seen;
        for (int x = 0; x < 20; ++x)
            seen.insert(target.At(x, 0));
        EXPECT_EQ(int(seen.size()), c.readColumns) << c.sourceWidth;
        EXPECT_EQ(target.At(0, 0), TColor(RGB(12, 0, 0x40)));
        EXPECT_EQ(seen.count(TColor(RGB((2 + c.sourceWidth) * 6, 0, 0x40))), 0u);  // the neighbour
    }
}

TEST_F(SkinnedRectTest, ZeroTargetsLeaveTheSizeAloneAndTheCacheFollowsTheLastSize)
{
    TestAtlas atlas(10, 10, ColumnColour);
    TdxSkinnedRect part;
    part.LoadFromBitmap(atlas.Bitmap, {0, 0, 10, 10}, {2, 2, 2, 2});
    CanvasBitmap target(40, 40);
    part.Draw(target.DC(), {0, 0, 30, 20});
    EXPECT_EQ(part.Size(), (TSize{30, 20}));
    EXPECT_EQ(part.CacheRenderCount(), 1);
    part.Draw(target.DC(), {5, 5, 5, 30});
    part.Draw(target.DC(), {5, 5, 30, 5});
    EXPECT_EQ(part.Size(), (TSize{30, 20}));
    part.Draw(target.DC(), {10, 10, 40, 30});  // the same size elsewhere: no re-render
    EXPECT_EQ(part.CacheRenderCount(), 1);
    part.Draw(target.DC(), {0, 0, 12, 12});
    part.Draw(target.DC(), {0, 0, 30, 20});
    EXPECT_EQ(part.CacheRenderCount(), 3);
    EXPECT_EQ(part.CacheSize(), (TSize{30, 20}));
}

TEST_F(SkinnedRectTest, AHiddenPartPaintsNothing)
{
    TestAtlas atlas(4, 4, [](int, int) { return 0xFF0000FFu; });
    TdxSkinnedRect part(true);
    part.LoadFromBitmap(atlas.Bitmap, {0, 0, 4, 4}, {0, 0, 0, 0});
    CanvasBitmap target(8, 8);
    part.Draw(target.DC(), {0, 0, 8, 8});
    EXPECT_EQ(target.At(3, 3), clWhite);
}

TEST_F(SkinnedRectTest, BlendingIsOverWithAConstantMask)
{
    // Random premultiplied pixels and random alphas against the reference OVER operator with a
    // constant mask: d = s*m + d*(1 - sa*m), per channel. The blend works in 8 bits: the source
    // and its alpha are scaled by the mask and rounded, then the sum is rounded, so a channel may
    // be up to one and a half off the exact value.
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const std::uint32_t a = random() % 256;
        const std::uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0,
                            b = a ? random() % (a + 1) : 0;
        const BYTE mask = BYTE(random() % 256);
        // One draw per statement: argument order is the compiler's choice, and every build should
        // test the same cases.
        const BYTE red = BYTE(random() % 256), green = BYTE(random() % 256), blue = BYTE(random() % 256);
        const TColor background = TColor(RGB(red, green, blue));
        TestAtlas atlas(2, 2, [&](int, int) { return a << 24 | r << 16 | g << 8 | b; });
        TdxSkinnedRect part;
        part.LoadFromBitmap(atlas.Bitmap, {0, 0, 2, 2}, {0, 0, 0, 0});
        CanvasBitmap target(2, 2, background);
        part.Draw(target.DC(), {0, 0, 2, 2}, mask);
        const auto over = [&](std::uint32_t source, std::uint32_t dest) {
            const double m = mask / 255.0;
            return source * m + dest * (1.0 - a / 255.0 * m);
        };
        const TColor got = target.At(1, 1);
        EXPECT_NEAR(double(GetRValue(got)), over(r, GetRValue(background)), 1.5) << round;
        EXPECT_NEAR(double(GetGValue(got)), over(g, GetGValue(background)), 1.5) << round;
        EXPECT_NEAR(double(GetBValue(got)), over(b, GetBValue(background)), 1.5) << round;
        EXPECT_EQ(part.Alpha(), mask);
    }
}

TEST_F(SkinnedRectTest, TheCacheIsWhatTheGdiPlusSubsetDrawsForEveryInterpolation)
{
    // Semi-transparent pixels varying in both directions, so every sampler mixes what it reads;
    // gradients running one way (rows of one colour, rows all alike), as skin bodies are, with
    // neighbours an odd step apart so that samples midway between them fall on a half; and the
    // same with colours above their alpha, which a sample on a source pixel copies as they are.
    std::mt19937 random(11);
    const auto randomPixel = [&](int, int) {
        const std::uint32_t a = 40 + random() % 216;
        return a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
    };
    const auto step = [](int i) {
        return kOpaque | std::uint32_t(i * 77 + 5) % 256 << 16 | std::uint32_t(i * 31 + 1) % 256 << 8 | std::uint32_t(i * 13);
    };
    const auto above = [](int i) {
        return std::uint32_t(90 + 7 * i) << 24 | std::uint32_t(200 - 9 * i) << 16 | std::uint32_t(i) << 8 | 0x7Fu;
    };
    struct Picture
    {
        const char* name;
        std::function<std::uint32_t(int, int)> pixel;
    };
    const Picture pictures[] = {
        {"random", randomPixel},
        {"rows of one colour", [&](int, int y) { return step(y); }},
        {"rows alike", [&](int x, int) { return step(x); }},
        {"rows of one colour above its alpha", [&](int, int y) { return above(y); }},
        {"rows alike above their alpha", [&](int x, int) { return above(x); }},
    };
    const TRect margins{3, 4, 2, 3};
    // 19 x 13 and 33 x 25 sample the middle cell at halves and quarters of a source pixel.
    const TSize sizes[] = {{13, 11}, {40, 27}, {120, 93}, {6, 30}, {4, 5}, {1, 2}, {19, 13}, {33, 25}};
    SetLibraryAvailable("msimg32", false);  // the cache is then copied as it is
    ReloadSkinAlphaBlend();
    for (const Picture& picture : pictures)
    for (int mode : {0, 3, 5, 7}) {
        TestAtlas atlas(13, 11, picture.pixel);
        TdxSkinnedRect part;
        part.SetInterpolationMode(mode);
        part.LoadFromBitmap(atlas.Bitmap, {0, 0, 13, 11}, margins);
        for (const TSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << picture.name << ", mode " << mode << ", size " << size.cx << " x "
                                            << size.cy);
            CanvasBitmap target(size.cx, size.cy);
            part.Draw(target.DC(), {0, 0, size.cx, size.cy});
            // The reference: each cell drawn by the GDI+ subset with source copy.
            GpBitmap* reference = nullptr;
            ASSERT_EQ(GdiPlus().GdipCreateBitmapFromScan0(size.cx, size.cy, 0, PixelFormat32bppPARGB, nullptr, &reference), Ok);
            GpGraphics* graphics = nullptr;
            GdiPlus().GdipGetImageGraphicsContext(reference, &graphics);
            GdiPlus().GdipSetInterpolationMode(graphics, mode);
            GdiPlus().GdipSetCompositingMode(graphics, 1);
            int y = 0;
            for (int row = 0; row < 3; ++row) {
                int x = 0;
                for (int column = 0; column < 3; ++column) {
                    const TSize cell = part.Cell(row * 3 + column);
                    const TRect& source = part.SourceCell(row * 3 + column);
                    if (cell.cx > 0 && cell.cy > 0 && source.Width() > 0 && source.Height() > 0)
                        GdiPlus().GdipDrawImageRectRectI(graphics, part.Image(), x, y, cell.cx, cell.cy, source.Left,
                                                         source.Top, StretchedCellSource(source.Width(), cell.cx),
                                                         StretchedCellSource(source.Height(), cell.cy), UnitPixel,
                                                         nullptr, nullptr, nullptr);
                    x += cell.cx;
                }
                y += part.Cell(row * 3).cy;
            }
            GdiPlus().GdipDeleteGraphics(graphics);
            int differing = 0;
            for (int py = 0; py < size.cy; ++py)
                for (int px = 0; px < size.cx; ++px)
                    differing += static_cast<const std::uint32_t*>(target.Bitmap.ScanLine(py))[px] !=
                                 GdipPixel(reference, px, py);
            EXPECT_EQ(differing, 0);
            GdiPlus().GdipDisposeImage(reference);
        }
    }
    SetLibraryAvailable("msimg32", true);
    ReloadSkinAlphaBlend();
}

TEST_F(SkinnedRectTest, ASizeDrawnAgainLooksAsAFreshPartDrawsIt)
{
    // Sizes come back in turn (sharing some cells, not others), and the interpolation changes with
    // some of them: every draw must match a part that never drew before, and every size change
    // still renders the cache anew.
    std::mt19937 random(5);
    TestAtlas atlas(12, 10, [&](int, int) {
        const std::uint32_t a = 60 + random() % 196;
        return a << 24 | (random() % (a + 1)) << 16 | (random() % (a + 1)) << 8 | (random() % (a + 1));
    });
    const TRect margins{3, 2, 4, 3};
    struct Step
    {
        TSize size;
        int mode;
    };
    const Step steps[] = {{{40, 30}, 0}, {{25, 30}, 0}, {{40, 30}, 0}, {{25, 30}, 0}, {{40, 18}, 0},
                          {{60, 30}, 0}, {{40, 30}, 0}, {{25, 30}, 5}, {{40, 30}, 5}, {{25, 30}, 0},
                          {{40, 30}, 7}, {{25, 30}, 0}, {{5, 4}, 0},   {{40, 30}, 0}};
    SetLibraryAvailable("msimg32", false);  // the cache is then copied as it is
    ReloadSkinAlphaBlend();
    TdxSkinnedRect part;
    part.LoadFromBitmap(atlas.Bitmap, {0, 0, 12, 10}, margins);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.size.cx << " x " << step.size.cy << ", mode " << step.mode);
        part.SetInterpolationMode(step.mode);
        CanvasBitmap drawn(step.size.cx, step.size.cy);
        part.Draw(drawn.DC(), {0, 0, step.size.cx, step.size.cy});
        TdxSkinnedRect fresh;
        fresh.SetInterpolationMode(step.mode);
        fresh.LoadFromBitmap(atlas.Bitmap, {0, 0, 12, 10}, margins);
        CanvasBitmap expected(step.size.cx, step.size.cy);
        fresh.Draw(expected.DC(), {0, 0, step.size.cx, step.size.cy});
        int differing = 0;
        for (int y = 0; y < step.size.cy; ++y)
            for (int x = 0; x < step.size.cx; ++x)
                differing += static_cast<const std::uint32_t*>(drawn.Bitmap.ScanLine(y))[x] !=
                             static_cast<const std::uint32_t*>(expected.Bitmap.ScanLine(y))[x];
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(part.CacheRenderCount(), int(std::size(steps)));
    SetLibraryAvailable("msimg32", true);
    ReloadSkinAlphaBlend();
}

TEST_F(SkinnedRectTest, WithoutAlphaBlendThePartIsCopied)
{
    SetLibraryAvailable("msimg32", false);
    ReloadSkinAlphaBlend();
    TestAtlas atlas(2, 2, [](int, int) { return 0x80400000u; });
    TdxSkinnedRect part;
    part.LoadFromBitmap(atlas.Bitmap, {0, 0, 2, 2}, {0, 0, 0, 0});
    CanvasBitmap target(2, 2, clWhite);
    part.Draw(target.DC(), {0, 0, 2, 2}, 10);
    EXPECT_EQ(target.At(0, 0), TColor(RGB(0x40, 0, 0)));  // copied, not blended
    SetLibraryAvailable("msimg32", true);
    ReloadSkinAlphaBlend();
}

TEST_F(SkinnedRectTest, TextBoundsStayInsideTheContentMargins)
{
    TestAtlas atlas(10, 10, ColumnColour);
    TdxSkinnedRect fresh;
    TRect text;
    fresh.GetTextBounds({0, 0, 40, 30}, text);
    EXPECT_EQ(text, (TRect{8, 8, 32, 22}));
    TdxSkinnedRect part;
    part.LoadFromBitmap(atlas.Bitmap, {0, 0, 10, 10}, {1, 2, 3, 4});
    part.GetTextBounds({10, 10, 40, 30}, text);
    EXPECT_EQ(text, (TRect{11, 12, 37, 26}));
}

using BarSkinTest = RibbonSkinTest;

TEST_F(BarSkinTest, DuplicateIdsAndNamesAreRefused)
{
    TestAtlas atlas(4, 4, ColumnColour);
    TdxCustomBarSkin skin("Test");
    EXPECT_EQ(skin.AddPart(nullptr), -1);
    EXPECT_EQ(skin.AddPlainPart(atlas.Bitmap, {0, 0, 2, 2}, -1), 0);
    EXPECT_EQ(skin.AddPlainPart(atlas.Bitmap, {0, 0, 2, 2}, -1), 1);
    EXPECT_EQ(skin.AddVertPart(atlas.Bitmap, {0, 0, 2, 4}, 1, 1, 5, "Face"), 2);
    EXPECT_EQ(skin.GetPart(2)->Margins(), (TRect{0, 1, 0, 1}));
    struct Case
    {
        int id;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {5, "", "ERROR: Duplicate part's ID = 5"},
        {6, "FACE", "ERROR: Duplicate part's name = \"FACE\""},
        {5, "face", "ERROR: Duplicate part's ID = 5"},  // the ID is compared first
    };
    for (const Case& c : cases) {
        try {
            skin.AddNineGridPart(atlas.Bitmap, {0, 0, 4, 4}, {1, 1, 1, 1}, c.id, c.name);
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_EQ(skin.Count(), 3);
    skin.Clear();
    EXPECT_EQ(skin.Count(), 0);
}

namespace {
class LockedSkin : public TdxCustomBarSkin
{
public:
    using TdxCustomBarSkin::TdxCustomBarSkin;
    bool IsLocked() const override { return true; }
};
}  // namespace

TEST_F(BarSkinTest, TheManagerFindsByNameAndRefusesWhatItCannotHold)
{
    TdxBarSkinManager* manager = BarSkinManager();
    auto* blue = new TdxCustomBarSkin("Blue");
    EXPECT_EQ(manager->AddSkin(blue), 0);
    EXPECT_EQ(manager->SkinByName("blue"), blue);
    EXPECT_EQ(manager->SkinByName("Green"), nullptr);

    // Refused skins stay with their maker.
    TdxCustomBarSkin sameName("BLUE"), noName("");
    EXPECT_EQ(manager->AddSkin(&sameName), -1);
    EXPECT_EQ(manager->AddSkin(&noName), -1);
    EXPECT_EQ(manager->AddSkin(nullptr), -1);

    auto* locked = new LockedSkin("Black");
    EXPECT_EQ(manager->AddSkin(locked), 1);
    EXPECT_FALSE(manager->RemoveSkin(locked));
    TdxCustomBarSkin stranger("Silver");
    EXPECT_FALSE(manager->RemoveSkin(&stranger));  // not registered: nothing removed
    EXPECT_TRUE(manager->RemoveSkin(blue));
    EXPECT_EQ(manager->Count(), 1);
    EXPECT_EQ(manager->GetSkin(0), locked);
}

TEST_F(BarSkinTest, WithoutGdiPlusNoSkinIsTaken)
{
    FinalizeGdiPlus();
    SetLibraryAvailable("gdiplus", false);
    TdxCustomBarSkin skin("Blue");
    EXPECT_EQ(BarSkinManager()->AddSkin(&skin), -1);
    TMemoryStream stream;
    EXPECT_EQ(CreateGPBitmapFromStream(&stream), nullptr);
    SetLibraryAvailable("gdiplus", true);
    FinalizeGdiPlus();
}

TEST_F(BarSkinTest, ADecodedAtlasOwnsItsPixelsOnceTheStreamIsGone)
{
    InitializeImaging();
    auto stream = std::make_unique<TMemoryStream>();
    stream->LoadFromFile(AnsiString(RIBBON_SOURCE_ROOT) + "/resources/ribbon/RCDATA/FORMBLUE.png");
    stream->SetPosition(0);
    GpBitmap* kept = CreateGPBitmapFromStream(stream.get());
    ASSERT_NE(kept, nullptr);
    stream->SetPosition(0);
    GpBitmap* reference = CreateGPBitmapFromStream(stream.get());
    ASSERT_NE(reference, nullptr);
    // The stream's memory is overwritten and freed: a bitmap still reading it would show other
    // pixels, or the address sanitizer would stop the read.
    std::memset(stream->Memory(), 0xA5, std::size_t(stream->Size()));
    stream.reset();
    UINT width = 0, height = 0;
    GdiPlus().GdipGetImageWidth(kept, &width);
    GdiPlus().GdipGetImageHeight(kept, &height);
    for (int y = 0; y < int(height); y += 7)
        for (int x = 0; x < int(width); x += 5)
            ASSERT_EQ(GdipPixel(kept, x, y), GdipPixel(reference, x, y)) << x << ", " << y;
    GdiPlus().GdipDisposeImage(kept);
    GdiPlus().GdipDisposeImage(reference);
    FinalizeImaging();
}

TEST_F(BarSkinTest, RegisteringTheRibbonSkinsTwiceFreesTheRefusedOnes)
{
    InitializeImaging();
    RegisterRibbonSkins();
    ASSERT_EQ(BarSkinManager()->Count(), 3);
    TdxCustomBarSkin* blue = BarSkinManager()->SkinByName("Blue");
    // The second set is refused by name; the leak checker tells when a refused skin is not freed.
    RegisterRibbonSkins();
    EXPECT_EQ(BarSkinManager()->Count(), 3);
    EXPECT_EQ(BarSkinManager()->SkinByName("Blue"), blue);
    FinalizeBarSkinManager();
    FinalizeImaging();
}

TEST(DesktopComposition, IsOffHere)
{
    LoadDwmApi();
    EXPECT_FALSE(IsCompositionEnabled());
    UnloadDwmApi();
    EXPECT_FALSE(DwmApiAvailable());
    EXPECT_FALSE(IsCompositionEnabled());
}
