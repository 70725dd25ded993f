#include "app/app_resources.h"
#include "app/main_window_images.h"
#include "tests/support/test_data.h"
#include "tools/art_canvas.h"
#include "tools/command_art.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/image_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {
std::string CommandArtFileBytes(const std::string& relative)
{
    std::ifstream in(OwnTestDataPath("../../" + relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The main window's three lists, named and sized as its description makes them.
struct CommandArtLists
{
    TComponent Owner{nullptr};
    TImageList* Small = MakeList("cxSmallImages", 16);
    TImageList* Large = MakeList("cxLargeImages", 32);
    TImageList* Sort = MakeList("ilSortModes", 12);

    TImageList* MakeList(const char* name, int size)
    {
        auto* list = new TImageList(&Owner);
        list->SetName(name);
        list->SetWidth(size);
        list->SetHeight(size);
        return list;
    }
};

class CommandArt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeGraphics();
        RegisterAppResources();
    }
    void TearDown() override { FinalizeGraphics(); }
};

// The checked-in strips are exactly what the generator draws: the artwork is changed by running
// make_command_art, never by editing the PNGs.
TEST_F(CommandArt, TheStripFilesAreWhatTheGeneratorDraws)
{
    const int slots = int(MainWindowImageSlots().size());
    struct Case
    {
        const char* resource;
        GdiplusPixels picture;
        int width, height;
    };
    const Case cases[] = {{kSmallImagesResource, DrawCommandImageStrip(16), 16 * slots, 16},
                          {kLargeImagesResource, DrawCommandImageStrip(32), 32 * slots, 32},
                          {kSortArrowsResource, DrawSortArrowStrip(), 24, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.picture.Width, c.width) << c.resource;
        EXPECT_EQ(c.picture.Height, c.height) << c.resource;
        const std::vector<std::uint8_t> drawn = art::ArtPngBytes(c.picture);
        const std::string stored =
            CommandArtFileBytes(std::string("resources/app/RCDATA/") + c.resource + ".png");
        EXPECT_FALSE(stored.empty()) << c.resource;
        EXPECT_TRUE(std::string(drawn.begin(), drawn.end()) == stored) << c.resource;
    }
}

// Every image index the window's description gives a bar item or a page names a picture of its
// list once the window's lists are filled: ImageIndex the small list, LargeImageIndex the large.
TEST_F(CommandArt, EveryImageIndexOfTheMainWindowNamesAPicture)
{
    CommandArtLists lists;
    FillMainWindowImages(&lists.Owner);
    const int slots = int(MainWindowImageSlots().size());
    EXPECT_EQ(lists.Small->GetCount(), slots);
    EXPECT_EQ(lists.Large->GetCount(), slots);
    EXPECT_EQ(lists.Sort->GetCount(), 2);

    const std::string description = CommandArtFileBytes("resources/app/RCDATA/TfmMain.txt");
    const std::regex indexLine(R"((\w*)ImageIndex = (-?\d+))");
    int checked = 0;
    for (auto it = std::sregex_iterator(description.begin(), description.end(), indexLine);
         it != std::sregex_iterator(); ++it, ++checked) {
        const bool large = (*it)[1] == "Large";
        const int index = std::stoi((*it)[2]);
        EXPECT_LT(index, (large ? lists.Large : lists.Small)->GetCount()) << it->str();
        EXPECT_GE(index, 0) << it->str();
    }
    EXPECT_GT(checked, 20);
}

// Each command has a picture of its own: apart from the search, which both lists keep at 31 for the
// large button and at 43 for the small ones, no two places hold the same picture, and every
// picture has both drawn and clear pixels.
TEST_F(CommandArt, EachPlaceHoldsAPictureOfItsOwn)
{
    const std::vector<CommandIcon>& slots = MainWindowImageSlots();
    EXPECT_EQ(slots[31], CommandIcon::Search);
    EXPECT_EQ(slots[43], CommandIcon::Search);
    for (int size : {16, 32}) {
        std::vector<std::vector<std::uint32_t>> seen;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const GdiplusPixels picture = DrawCommandIcon(slots[i], size);
            std::size_t opaque = 0, clear = 0;
            for (std::uint32_t pixel : picture.Pixels) {
                opaque += pixel >> 24 == 255;
                clear += pixel >> 24 == 0;
            }
            EXPECT_GT(opaque, picture.Pixels.size() / 10) << "image " << i << " at " << size;
            EXPECT_GT(clear, 0u) << "image " << i << " at " << size;
            for (std::size_t j = 0; j < seen.size(); ++j)
                if (i != 43 || j != 31) {
                    EXPECT_NE(seen[j], picture.Pixels) << "images " << j << " and " << i << " at " << size;
                }
            seen.push_back(picture.Pixels);
        }
    }
}

// A list draws a picture by its alpha over what is beneath: the map point's pin shows red on a
// white cell whose corners stay white, and the sort arrows keep their clear sides.
TEST_F(CommandArt, TheListsDrawTheirPicturesOverTheBackground)
{
    CommandArtLists lists;
    FillMainWindowImages(&lists.Owner);
    struct Case
    {
        TImageList* list;
        int index;
        TPoint inside;
        bool (*isInk)(TColor);
    };
    const auto red = [](TColor c) {
        return (c & 0xFF) > 150 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
    };
    const auto grey = [](TColor c) {
        return (c & 0xFF) < 120 && ((c >> 8) & 0xFF) < 120 && ((c >> 16) & 0xFF) < 120;
    };
    const Case cases[] = {{lists.Small, 56, {9, 8}, red},
                          {lists.Large, 56, {18, 16}, red},
                          {lists.Sort, 0, {6, 7}, grey},
                          {lists.Sort, 1, {6, 5}, grey}};
    for (const Case& c : cases) {
        const int size = c.list->GetWidth();
        TBitmap cell;
        cell.SetPixelFormat(pf32bit);
        cell.SetSize(size, size);
        cell.GetCanvas()->GetBrush()->SetColor(clWhite);
        cell.GetCanvas()->FillRect(TRect{0, 0, size, size});
        c.list->Draw(cell.GetCanvas(), 0, 0, c.index);
        EXPECT_TRUE(c.isInk(cell.GetCanvas()->GetPixels(c.inside.X, c.inside.Y)))
            << "image " << c.index << " of " << size << ": " << std::hex
            << cell.GetCanvas()->GetPixels(c.inside.X, c.inside.Y);
        EXPECT_EQ(cell.GetCanvas()->GetPixels(0, 0), clWhite) << "image " << c.index << " of " << size;
        EXPECT_EQ(cell.GetCanvas()->GetPixels(size - 1, 0), clWhite) << "image " << c.index << " of " << size;
    }
}

// A strip that is not there, or whose height is not the list's, adds nothing.
TEST_F(CommandArt, AStripThatDoesNotFitAddsNothing)
{
    CommandArtLists lists;
    EXPECT_EQ(AddImageStrip(lists.Small, "NO_SUCH_STRIP"), 0);
    EXPECT_EQ(AddImageStrip(lists.Small, kLargeImagesResource), 0);
    EXPECT_EQ(AddImageStrip(lists.Small, "TfmMain"), 0);
    EXPECT_EQ(lists.Small->GetCount(), 0);
    EXPECT_EQ(AddImageStrip(nullptr, kSmallImagesResource), 0);
}
} // namespace
