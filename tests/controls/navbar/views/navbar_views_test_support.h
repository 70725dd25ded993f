#pragma once

#include "controls/navbar/views/navbar_explorer_bar.h"
#include "controls/navbar/views/navbar_office11.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_views_unit.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/cp1251.h"
#include "tests/controls/navbar/navbar_test_support.h"

#include <string>
#include <vector>

// The bar's form test with the real views of this library registered under all fourteen ids.
class NavBarViewsTest : public NavBarFormDescriptionTest
{
protected:
    void RegisterViews() override
    {
        InitializeNavBarViewsUnit();
    }
    void UnregisterViews() override { FinalizeNavBarViewsUnit(); }

    // A bar in view 12 on the form with the region dialog's two groups (its captions in the test
    // font); the groups are expanded.
    TdxNavBar* MakeRegionBar(Integer width = 200, Integer height = 300)
    {
        MakeBar(width, height);
        City = AddGroup("Норвель"_cp);
        AddItem(City, "Норвель и Норвельская область"_cp, 78);
        District = AddGroup("Северо-Западный округ"_cp);
        const char* names[] = {"Архангельская область", "Республика Карелия", "Республика Коми",
                               "Вологодская область", "Калининградская область", "Ленинградская область",
                               "Мурманская область", "Новгородская область", "Псковская область"};
        const Integer tags[] = {29, 10, 11, 35, 39, 47, 51, 53, 60};
        for (int i = 0; i < 9; ++i)
            AddItem(District, AnsiString(Utf8ToCp1251(names[i])), tags[i]);
        return Bar;
    }
    TdxNavBarGroup* City = nullptr;
    TdxNavBarGroup* District = nullptr;
};
