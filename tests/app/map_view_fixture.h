/*
 * Gives map tests a live view to work on: the base fixture and the sample data come first, then
 * the form with its view, and only once these are shown and idle is the map set.
 */
#pragma once

#include "directory/region_data.h"
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/forms/forms.h"
#include "platform/gdi/png_dump.h"
#include "tests/app/search_sample.h"
#include "tests/platform/forms/forms_app_test_support.h"

#include <cmath>
#include <filesystem>
#include <string>

// A shown form holding a map view of the sample region's map, 400 by 300 pixels.
class MapViewTest : public FormsAppTest
{
protected:
    void SetUp() override
    {
        FormsAppTest::SetUp();
        LoadSearchSample();
        // A region without a map ends SetUp here with Form still nullptr, and deleting a null Form
        // in TearDown does nothing.
        ASSERT_NE(RegionMap(), nullptr) << "the sample region has a map";
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 420, 340);
        View = new ThsMapSurface(Form);
        View->SetBounds(0, 0, 400, 300);
        View->SetParent(Form);
        Form->Show();
        test_driver::PumpUntilIdle();
        View->SetMap(RegionMap());
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // Form owns View, so this frees both.
        delete Form;
        FormsAppTest::TearDown();
    }

    // The map point at the centre of a view pixel.
    TFloatPoint MapPointAt(const TPoint& pixel) const { return View->WindowPointToMapPoint(pixel); }

    static std::string ScreenPath(const char* name)
    {
        const auto folder = std::filesystem::current_path() / "app_screens";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }

    TForm* Form = nullptr;
    ThsMapSurface* View = nullptr;
};

// A difference equal to the tolerance still counts as near.
inline bool Near(Single a, Single b, Single tolerance)
{
    return std::fabs(a - b) <= tolerance;
}
