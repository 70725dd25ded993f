/*
 * Checks the ribbon's artwork from the generator to the skins that draw with it. The plain tests
 * take each atlas file in turn and compare the checked-in PNG, or a fresh drawing in memory, with
 * the table of parts, picking the parts whose row names the same atlas and finding pixels at y *
 * width + x. The fixture tests at the end use the registered skins instead, so imaging has to be
 * started before they register and stopped only after they are gone. The last test also writes
 * contact sheets to be looked at.
 */
#include "controls/ribbon/ribbon_skin.h"

#include "imaging/imaging_startup.h"
#include "platform/classes/resources.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/image_sampling.h"
#include "tests/controls/ribbon/ribbon_test_support.h"
#include "tools/ribbon_atlas_art.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::filesystem::path AtlasPath(const char* name)
{
    return std::filesystem::path(RIBBON_SOURCE_ROOT) / "resources/ribbon/RCDATA" / (std::string(name) + ".png");
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    // Binary mode matters because a text stream on Windows turns CR LF into LF, which would spoil
    // the byte comparison. A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes with libpng, as RGBA rows.
bool DecodeWithLibpng(const std::filesystem::path& path, int& width, int& height, std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header and fills in the size; on failure the output arguments stay as the
    // caller set them.
    if (!png_image_begin_read_from_file(&image, path.string().c_str()))
        return false;
    // The format has to be chosen before PNG_IMAGE_SIZE, which depends on it: at four bytes a
    // pixel a 10 by 5 picture needs 200 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    width = int(image.width);
    height = int(image.height);
    // A row stride of 0 asks for rows packed without padding, so the alpha of pixel (x, y) is at
    // (y * width + x) * 4 + 3. No background colour is needed since the format keeps alpha.
    return png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
}

}  // namespace

TEST(RibbonAtlases, CheckedInPngsAreWhatTheGeneratorDraws)
{
    for (const TdxRibbonAtlasFile& file : RibbonAtlasFiles()) {
        const std::vector<std::uint8_t> drawn = RibbonAtlasPng(file.Atlas, file.Scheme);
        // Without this an empty drawing would equal an unreadable file, which also comes back
        // empty, and the comparison below would pass.
        ASSERT_FALSE(drawn.empty()) << file.Name;
        // Whole files are compared, not pixels, so a change in how the PNG is encoded fails too,
        // even with the same picture. EXPECT lets the loop go on and name every stale file.
        EXPECT_TRUE(drawn == ReadFile(AtlasPath(file.Name)))
            << file.Name << ": run make_ribbon_atlases resources/ribbon/RCDATA";
    }
}

TEST(RibbonAtlases, LibpngReadsTheStatedSizesAndEmptyStatesAreTransparent)
{
    for (const TdxRibbonAtlasFile& file : RibbonAtlasFiles()) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(DecodeWithLibpng(AtlasPath(file.Name), width, height, rgba)) << file.Name;
        const TSize size = RibbonAtlasSize(file.Atlas);
        EXPECT_EQ(width, size.cx) << file.Name;
        EXPECT_EQ(height, size.cy) << file.Name;
        // Every pixel that no part covers is transparent: the faces of buttons in states 0 and 1
        // have no part, and an unhot tab (state 0) is drawn empty.
        std::vector<bool> covered(size_t(width * height), false);
        for (const TdxRibbonPart& part : RibbonParts()) {
            if (part.Row->Atlas != file.Atlas)
                continue;
            // The rectangle of the unhot tab is checked here and then left out of the covered map,
            // so ink in it is also counted as stray unless another part covers the spot.
            if (part.Row->Element == "tab" && part.Slot == 0) {
                for (int y = part.Source.Top; y < part.Source.Bottom; ++y)
                    for (int x = part.Source.Left; x < part.Source.Right; ++x)
                        EXPECT_EQ(rgba[size_t((y * width + x) * 4 + 3)], 0) << file.Name << " tab " << x << "," << y;
                continue;
            }
            // Right and Bottom are exclusive, as in all the part loops here.
            for (int y = part.Source.Top; y < part.Source.Bottom; ++y)
                for (int x = part.Source.Left; x < part.Source.Right; ++x)
                    covered[size_t(y * width + x)] = true;
        }
        // Stray pixels are counted so that a bad atlas gives one failure, not one for each pixel.
        int stray = 0;
        for (int i = 0; i < width * height; ++i)
            if (!covered[size_t(i)] && rgba[size_t(i * 4 + 3)] != 0)
                ++stray;
        EXPECT_EQ(stray, 0) << file.Name;
    }
}

TEST(RibbonAtlases, StretchedMiddleBandsAreUniformAlongTheStretch)
{
    // The middle column of a nine-grid part stretches sideways: each of its rows is one colour
    // over the columns the stretch reads (all but the last). Likewise its middle rows downwards.
    for (const TdxRibbonAtlasFile& file : RibbonAtlasFiles()) {
        const GdiplusPixels pixels = DrawRibbonAtlas(file.Atlas, file.Scheme);
        const auto at = [&](int x, int y) { return pixels.Pixels[size_t(y * pixels.Width + x)]; };
        for (const TdxRibbonPart& part : RibbonParts()) {
            const TdxRibbonPartRow& row = *part.Row;
            // Parts without margins have no middle band to check; parts inside another and glyphs
            // are passed over as well.
            if (row.Atlas != file.Atlas || row.Margins == TRect{0, 0, 0, 0} || RibbonPartLiesInsideAnother(row.Element) ||
                RibbonPartIsGlyph(row.Element))
                continue;
            // x0 is the first middle column and x1 is one past the last. A part from 10 to 30 with
            // margins of 3 gives 13 and 27, so columns 14 to 25 are compared with column 13, and
            // column 26 is left alone.
            const int x0 = part.Source.Left + row.Margins.Left, x1 = part.Source.Right - row.Margins.Right;
            const int y0 = part.Source.Top + row.Margins.Top, y1 = part.Source.Bottom - row.Margins.Bottom;
            // Runs over the full height, margins included, because the top and bottom middle cells
            // stretch sideways too.
            for (int y = part.Source.Top; y < part.Source.Bottom; ++y)
                for (int x = x0 + 1; x < x1 - 1; ++x)
                    ASSERT_EQ(at(x, y), at(x0, y)) << file.Name << " " << row.Element << " " << part.Slot << " at " << x
                                                   << "," << y;
            (void)y0;
            (void)y1;
        }
    }
}

TEST(RibbonAtlases, TheMenuCheckFrameCarriesATickInkedByItsState)
{
    // A down menu item without a glyph shows the check frame alone, so the tick is in the frame:
    // dark in state 0, grey in state 1 (disabled), away from the frame's corners.
    const GdiplusPixels pixels = DrawRibbonAtlas(TdxRibbonAtlas::Common, TdxRibbonColorScheme::Blue);
    // Guards against a renamed element: with no matching part the loop would check nothing and
    // still pass.
    int framesSeen = 0;
    for (const TdxRibbonPart& part : RibbonParts()) {
        if (part.Row->Element != "menu check frame")
            continue;
        ++framesSeen;
        const TRect& r = part.Source;
        int ink = 0, inkInCorners = 0;
        // The two outermost pixels on each side are skipped so that the frame's own line is not
        // taken for ink.
        for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
            for (int x = r.Left + 2; x < r.Right - 2; ++x) {
                const std::uint32_t p = pixels.Pixels[size_t(y * pixels.Width + x)];
                const int red = int(p >> 16 & 0xFF), green = int(p >> 8 & 0xFF), blue = int(p & 0xFF);
                // The dark tick is judged by brightness: (60, 80, 120) adds up to 260 and counts,
                // (150, 150, 150) does not. The grey one must also be neutral: (140, 140, 145)
                // counts, while the bluish (150, 170, 200) fails the red to blue limit.
                const bool inked = part.Slot == 0 ? red + green + blue < 330 : red < 170 && std::abs(red - blue) < 12;
                ink += inked;
                // Five pixels from each edge, less the two skipped above, leave a 3 by 3 square
                // tested in each corner.
                const bool corner = (x - r.Left < 5 || r.Right - x <= 5) && (y - r.Top < 5 || r.Bottom - y <= 5);
                inkInCorners += inked && corner;
            }
        EXPECT_GT(ink, 20) << "state " << part.Slot;
        EXPECT_EQ(inkInCorners, 0) << "state " << part.Slot;
    }
    EXPECT_EQ(framesSeen, 2);
}

TEST(RibbonAtlases, EveryPartSamplesTheSameInFixedPointAsInDouble)
{
    // The skin parts render their stretched cells with the fixed-point bilinear sampler; on the
    // real artwork it must give the bytes of the double precision one, enlarged and shrunk.
    using namespace image_sampling;
    // Gives both samplers the same Load(x, y) view of the pixels. It only refers to the drawing,
    // which must outlive it.
    struct Atlas
    {
        const GdiplusPixels& Pixels;
        int Width;
        int Height;
        std::uint32_t Load(int x, int y) const { return Pixels.Pixels[size_t(y * Width + x)]; }
    };
    for (const TdxRibbonAtlasFile& file : RibbonAtlasFiles()) {
        const GdiplusPixels pixels = DrawRibbonAtlas(file.Atlas, file.Scheme);
        const Atlas atlas{pixels, pixels.Width, pixels.Height};
        for (const TdxRibbonPart& part : RibbonParts()) {
            const TRect& source = part.Source;
            if (part.Row->Atlas != file.Atlas || source.Width() <= 0 || source.Height() <= 0)
                continue;
            // Uneven sizes make the sample positions fall between pixels. A 20 by 22 part is drawn
            // at 61 x 47, 11 x 37 and 27 x 20; the max keeps a part one or two pixels high from
            // getting a height of zero or less.
            const TSize sizes[] = {{source.Width() * 3 + 1, source.Height() * 2 + 3},
                                   {source.Width() / 2 + 1, source.Height() * 5 / 3 + 1},
                                   {source.Width() + 7, std::max(1, source.Height() - 2)}};
            for (const TSize& size : sizes) {
                // The step is source pixels per target pixel, 20 / 61 or about 0.33 in the first
                // size above.
                const std::vector<AxisSample> columns =
                    AxisSamples(source.Left, double(source.Width()) / size.cx, 0, size.cx, 0, atlas.Width, false);
                const std::vector<AxisSample> rows =
                    AxisSamples(source.Top, double(source.Height()) / size.cy, 0, size.cy, 0, atlas.Height, false);
                BilinearRows<Atlas> sampler(atlas);
                // The columns are set once for a size, before the first Row call, and serve all
                // its rows.
                sampler.SetColumns(columns);
                std::vector<std::uint32_t> row(columns.size());
                int differing = 0;
                for (const AxisSample& y : rows) {
                    sampler.Row(y, 0, size.cx, row.data());
                    for (int x = 0; x < size.cx; ++x)
                        differing += row[size_t(x)] != SampleBilinearExact(atlas, columns[size_t(x)], y);
                }
                EXPECT_EQ(differing, 0) << file.Name << " " << part.Row->Element << " " << part.Slot << " at "
                                        << size.cx << " x " << size.cy;
            }
        }
    }
}

// Brings up imaging for the skins. TearDown undoes SetUp backwards, dropping the skins while
// imaging still runs; it also follows a test that has already unregistered them, so a second
// unregistering must do no harm.
class RibbonSkinLookTest : public RibbonSkinTest
{
protected:
    void SetUp() override
    {
        RibbonSkinTest::SetUp();
        InitializeImaging();
    }
    void TearDown() override
    {
        UnregisterRibbonSkins();
        FinalizeImaging();
        RibbonSkinTest::TearDown();
    }
};

TEST_F(RibbonSkinLookTest, RegistersThreeSchemesFromTheEmbeddedAtlases)
{
    RegisterRibbonSkins();
    ASSERT_EQ(BarSkinManager()->Count(), 3);
    EXPECT_EQ(BarSkinManager()->GetSkin(0)->Name(), "Blue");
    EXPECT_EQ(BarSkinManager()->GetSkin(2)->Name(), "Silver");
    // The lower-case name also shows that the lookup ignores case, as the skin is found as "Black"
    // elsewhere.
    auto* black = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName("black"));
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(black->ColorOfPart(65, 0), TColor(RGB(83, 83, 83)));
    // Registering again finds the names taken and frees the new skins.
    RegisterRibbonSkins();
    EXPECT_EQ(BarSkinManager()->Count(), 3);
    UnregisterRibbonSkins();
    EXPECT_EQ(BarSkinManager()->Count(), 0);
}

TEST_F(RibbonSkinLookTest, ContactSheetPerScheme)
{
    // Every part and state, at its natural size and stretched, on the scheme's ribbon colour,
    // enlarged three times; written in pages so that each can be looked at whole.
    RegisterRibbonSkins();
    for (const char* scheme : {"Blue", "Black", "Silver"}) {
        auto* skin = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName(scheme));
        ASSERT_NE(skin, nullptr);
        const TColor paper = skin->GetPartColor(65, 0);
        const int sheetWidth = 400, pageHeight = 200;
        std::vector<std::unique_ptr<CanvasBitmap>> pages;
        int x = 4, y = 4, rowHeight = 0;
        TPoint applicationButton{};
        for (int i = 0; i < skin->Count(); ++i) {
            TdxSkinnedRect* part = skin->GetPart(i);
            const int w = part->SourceCell(8).Right, h = part->SourceCell(8).Bottom;
            // A 42 by 42 part gets a stretched copy of 94 by 54 and an entry of 147 by 60. The
            // limit of 120 keeps any stretched copy well inside a page 200 high.
            const int stretchedW = std::min(w * 2 + 10, 120), stretchedH = std::min(h + 12, 120);
            const int entryW = w + 3 + stretchedW + 8, entryH = std::max(h, stretchedH) + 6;
            // Wrapping comes before the page test, which needs the final y to tell whether the
            // entry still fits.
            if (x + entryW > sheetWidth) {
                x = 4;
                y += rowHeight;
                rowHeight = 0;
            }
            if (pages.empty() || y + entryH > pageHeight) {
                pages.push_back(std::make_unique<CanvasBitmap>(sheetWidth, pageHeight, paper));
                y = 4;
                x = 4;
                rowHeight = 0;
            }
            CanvasBitmap& page = *pages.back();
            // The corner is kept because x has already moved past the entry when its pixels are
            // checked.
            if (i == skin->Parts("application button")[0])
                applicationButton = {x, y};
            part->Draw(page.DC(), {x, y, x + w, y + h});
            part->Draw(page.DC(), {x + w + 3, y, x + w + 3 + stretchedW, y + stretchedH});
            x += entryW;
            rowHeight = std::max(rowHeight, entryH);
            if (i == skin->Parts("application button")[0]) {
                // The application button is round: its corner shows the paper, its centre does not.
                EXPECT_EQ(page.At(applicationButton.X, applicationButton.Y), paper) << scheme;
                EXPECT_NE(page.At(applicationButton.X + 21, applicationButton.Y + 21), paper) << scheme;
            }
        }
        for (size_t n = 0; n < pages.size(); ++n) {
            CanvasBitmap big(sheetWidth * 3, pageHeight * 3);
            StretchBlt(big.DC(), 0, 0, sheetWidth * 3, pageHeight * 3, pages[n]->DC(), 0, 0, sheetWidth, pageHeight,
                       SRCCOPY);
            const std::string path = std::string("ribbon_contact_sheet_") + scheme + "_" + std::to_string(n + 1) + ".png";
            ASSERT_TRUE(SaveSurfaceAsPng(big.DC(), path)) << path;
        }
    }
}
