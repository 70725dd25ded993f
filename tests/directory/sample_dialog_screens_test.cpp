// Pictures of the layer manager and the layer properties over the sample city's map, for a person
// to look at: the tool bar's buttons, the layer list, the style lists.
#include "tests/directory/sample_fixture.h"

#include "map/layer_dialog.h"
#include "map/layer_props_dialog.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/image_list.h"
#include "platform/forms/platform_startup.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/display_backend.h"
#include "utilctl/font_combo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Creates the folder under the working directory on each call, which does nothing when it already
// exists, so the returned path can be written to at once.
std::string ScreenPath(const char* name)
{
    const fs::path folder = fs::current_path() / "sample_screens";
    fs::create_directories(folder);
    return (folder / name).string();
}

// The headless screen for the dialogs; the picture classes the other tests of this program use
// are started again afterwards.
class SampleDialogScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first call to Sample() starts the graphics itself. Making it before FinalizeGraphics
        // keeps the later call for Root from starting them again under the headless platform.
        Sample();
        FinalizeGraphics();
        HeadlessConfig config;
        config.ScreenWidth = 1024;
        config.ScreenHeight = 768;
        InitializePlatform(CreateHeadlessBackend(config));
        UseSettingsStore(std::make_unique<SettingsStore>());
        RegisterSpinAndFontClasses();
        RegisterMapDialogClasses();
        FMap.LoadFromFile(AnsiString(Sample().Root + "base/78/data.map"));
    }

    // The order matters: the layer dialog was given the address of FMap, so it goes before the map
    // is cleared. Idle actions are dropped before pumping so that none of them runs during the
    // shutdown. Starting the graphics again at the end restores what the next SetUp expects to
    // finalize.
    void TearDown() override
    {
        FreeLayerDlg();
        FMap.Clear();
        UnregisterMapDialogClasses();
        UnregisterSpinAndFontClasses();
        test_driver::ClearIdleActions();
        test_driver::PumpUntilIdle();
        FinalizePlatform();
        UseSettingsStore(nullptr);
        InitializeGraphics();
    }

    ThsMap FMap;
};
}

TEST_F(SampleDialogScreens, TheLayerManagersButtonsAreTenDistinctPictures)
{
    ShowLayerDlg(&FMap, nullptr);
    test_driver::PumpUntilIdle();
    ASSERT_NE(LayerDlg(), nullptr);
    const std::string path = ScreenPath("layer_dialog.png");
    EXPECT_TRUE(form_test_driver::Screenshot(path)) << path;
    std::printf("dialog picture: %s\n", path.c_str());
    // Every picture the tool bar and the grid show differs from every other one.
    auto* images = dynamic_cast<TImageList*>(LayerDlg()->FindComponent("ilMapButtons"));
    // Null both when no component has this name and when it is not an image list.
    ASSERT_NE(images, nullptr);
    // Holds the 256 pixels of each picture as one key, so two pictures count as equal only when
    // every pixel agrees.
    std::set<std::vector<TColor>> seen;
    // The pictures side by side, four times their size, to be looked at closely.
    constexpr int kZoom = 4;
    TBitmap sheet;
    // Sixteen slots of 18 pixels, a 16-pixel picture with a border of one on each side: 1152 by 72
    // after zooming. The 16 must match the number of indices in the loop below.
    sheet.SetSize(16 * 18 * kZoom, 18 * kZoom);
    sheet.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    sheet.GetCanvas()->FillRect(TRect{0, 0, sheet.GetWidth(), sheet.GetHeight()});
    int slot = 0;
    for (Integer index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 23}) {
        TBitmap picture;
        picture.SetSize(16, 16);
        // A known background lets the loop below count as drawn just the pixels that differ from
        // it. ColorToRGB is needed there because clBtnFace names a system colour, not an RGB
        // value.
        picture.GetCanvas()->GetBrush()->SetColor(clBtnFace);
        picture.GetCanvas()->FillRect(TRect{0, 0, 16, 16});
        images->Draw(picture.GetCanvas(), 0, 0, index);
        std::vector<TColor> pixels;
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                pixels.push_back(picture.GetCanvas()->GetPixels(x, y));
                drawn += pixels.back() != TColor(ColorToRGB(clBtnFace));
                sheet.GetCanvas()->GetBrush()->SetColor(pixels.back());
                // For slot 2, x 3, y 0 this gives left (36 + 1 + 3) x 4 = 160 and top 4.
                const int left = (slot * 18 + 1 + x) * kZoom, top = (1 + y) * kZoom;
                sheet.GetCanvas()->FillRect(TRect{left, top, left + kZoom, top + kZoom});
            }
        ++slot;
        EXPECT_GT(drawn, 20) << "picture " << index << " is nearly empty";
        EXPECT_TRUE(seen.insert(pixels).second) << "picture " << index << " repeats another";
    }
    EXPECT_TRUE(SaveSurfaceAsPng(sheet.GetHandle(), ScreenPath("layer_dialog_images.png")));
}

TEST_F(SampleDialogScreens, TheLayerPropertiesOfAStreetLayer)
{
    ThsMapCustomLayer* streets = nullptr;
    // The loop does not stop at a match, so the last double-line layer is used.
    for (Integer i = 0; i < FMap.GetLayerCount(); ++i)
        if (FMap.GetLayerByIndex(i)->GetDoubleLine())
            streets = FMap.GetLayerByIndex(i);
    ASSERT_NE(streets, nullptr);
    const std::string path = ScreenPath("layer_props_dialog.png");
    // Queued before the dialog opens, because the modal call below returns only once the dialog
    // closes. The action runs while it is open, takes the picture and closes it through the modal
    // result.
    test_driver::QueueIdleAction([path] {
        TCustomForm* form = form_test_driver::FindForm("fmLayerPropsDlg");
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form_test_driver::Screenshot(path)) << path;
        form->SetModalResult(mrCancel);
    });
    ShowLayerPropsDlg(streets);
    // Drops the action if it never ran, so it cannot fire in a later message loop.
    test_driver::ClearIdleActions();
    std::printf("dialog picture: %s\n", path.c_str());
}
