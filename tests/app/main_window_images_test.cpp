/*
 * Checks the pictures the ribbon and the mini map draw with. One test runs the program, compares
 * the sizes of its picture lists with the slot table, and walks through the colour schemes and
 * ribbon tabs, saving a screenshot of each for the eye. The other draws the mini map picture anew
 * from the sample map and compares it, byte for byte as PNG, with the one in the resources. A
 * change to the drawing or to the PNG encoding therefore needs the stored picture made again.
 */
#include "tests/app/program_test_support.h"

#include "app/main_window_images.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/forms/image_list.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/cp1251.h"
#include "platform/user/test_driver.h"
#include "tools/art_canvas.h"
#include "tools/command_art.h"
#include "tools/mini_map_art.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/graphic.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "tests/support/test_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string RibbonScreenPath(const std::string& name)
{
    // The folder is made under the current directory, so the screenshots land wherever the test is
    // started; creating it again when it exists does no harm.
    const auto folder = std::filesystem::current_path() / "app_screens";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The running window's lists hold every command picture, and each ribbon tab is drawn with them in
// each colour scheme: the screenshots (app_screens/ribbon_<scheme>_<tab>.png) are for looking at.
TEST_F(ProgramTest, TheRibbonTabsShowTheCommandPictures)
{
    const int slots = int(MainWindowImageSlots().size());
    // -1 means the walk never ran, while a picture missing from the image gives 0, so the two
    // failures can be told apart.
    int smallCount = -1, largeCount = -1, sortCount = -1, miniMapWidth = -1, miniMapHeight = -1;
    // Failures are collected and checked after the run, so one missing tab does not end the walk
    // before the others are drawn.
    std::vector<std::string> failures;
    const auto walk = [&] {
        TfmMain* window = fmMain();
        smallCount = Find<TCustomImageList>("cxSmallImages")->GetCount();
        largeCount = Find<TCustomImageList>("cxLargeImages")->GetCount();
        sortCount = Find<TCustomImageList>("ilSortModes")->GetCount();
        TGraphic* miniMap = Find<TImage>("iMiniMapSrc")->GetPicture()->GetGraphic();
        miniMapWidth = miniMap != nullptr ? miniMap->GetWidth() : 0;
        miniMapHeight = miniMap != nullptr ? miniMap->GetHeight() : 0;
        auto* ribbon = dynamic_cast<TdxRibbon*>(window->FindComponent("Ribbon"));
        const struct
        {
            const char* Button;
            const char* Name;
        } schemes[] = {{"bbBlue", "blue"}, {"bbGray", "silver"}, {"bbBlack", "black"}};
        const char* tabs[] = {"Рубрикатор", "Карта",  "Расширенный поиск", "Найденное", "Избранное",
                              "Настройки",  "Справка"};
        for (const auto& scheme : schemes) {
            // Picked anew for each scheme, as the walk through the tabs ends on the last of them
            // and the scheme buttons are clicked from this one.
            ribbon_test_driver::PickTab(ribbon, AnsiString(Utf8ToCp1251("Настройки")));
            if (!ribbon_test_driver::ClickItem(window, scheme.Button))
                failures.push_back(std::string("no scheme button ") + scheme.Button);
            for (std::size_t t = 0; t < std::size(tabs); ++t) {
                if (!ribbon_test_driver::PickTab(ribbon, AnsiString(Utf8ToCp1251(tabs[t]))))
                    failures.push_back(std::string("no tab ") + tabs[t]);
                const std::string file =
                    std::string("ribbon_") + scheme.Name + "_" + std::to_string(t) + ".png";
                if (!form_test_driver::Screenshot(RibbonScreenPath(file)))
                    failures.push_back("no screenshot " + file);
            }
            // The map's menu: pictures beside its commands, and the pressed ones framed or ticked.
            auto* menu = Find<TdxBarPopupMenu>("pmMiniMap");
            // Makes Popup return while the menu is still open, so the walk itself can take the
            // picture and then close the menu with Escape.
            menu->WaitForCloseUp = false;
            menu->Popup(300, 300);
            test_driver::PumpUntilIdle();
            const std::string file = std::string("ribbon_") + scheme.Name + "_menu.png";
            if (!menu->GetIsPoppedUp() || !form_test_driver::Screenshot(RibbonScreenPath(file)))
                failures.push_back("no menu screenshot " + file);
            test_driver::PressKey(VK_ESCAPE);
        }
    };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), walk, CloseMainWindow()}), 0);
    EXPECT_EQ(smallCount, slots);
    EXPECT_EQ(largeCount, slots);
    EXPECT_EQ(sortCount, 2);
    EXPECT_EQ(miniMapWidth, kMiniMapPictureWidth);
    EXPECT_EQ(miniMapHeight, kMiniMapPictureHeight);
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// The checked-in overview picture is what make_mini_map draws from the sample city's map, the map
// the sample data set holds for region 78.
TEST_F(ProgramTest, TheMiniMapPictureIsWhatTheGeneratorDrawsFromTheSampleMap)
{
    // No main window is run in this test, so the graphics are started and ended by hand around the
    // drawing.
    InitializeGraphics();
    const GdiplusPixels picture = DrawMiniMapPicture(AnsiString(ProgramRoot + "base/78/data.map"));
    FinalizeGraphics();
    EXPECT_EQ(picture.Width, kMiniMapPictureWidth);
    EXPECT_EQ(picture.Height, kMiniMapPictureHeight);
    const std::vector<std::uint8_t> drawn = art::ArtPngBytes(picture);
    std::ifstream in(OwnTestDataPath("../../resources/app/RCDATA/MINI_MAP.png"), std::ios::binary);
    const std::vector<std::uint8_t> stored{std::istreambuf_iterator<char>(in), {}};
    // A stored picture that cannot be opened reads as no bytes, and this check tells that case
    // from a picture that merely differs.
    EXPECT_FALSE(stored.empty());
    EXPECT_TRUE(drawn == stored);
}
} // namespace
