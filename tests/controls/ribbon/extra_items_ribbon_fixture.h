#pragma once

#include "tests/controls/ribbon/extra_items2_test_support.h"
#include "tests/controls/ribbon/main_window_ribbon_builder.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <initializer_list>

// A ribbon whose groups hold the extra items, in the blue scheme: groups are toolbars that join a
// tab once they hold their items.
class ExtraItemsRibbon : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        main_window_ribbon::StartItemUnits();
        NewRibbonForm(900, 330);
        Form->SetCaption("Справочник организаций"_cp);
        Ribbon->SetColorSchemeName("Blue");
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        main_window_ribbon::StopItemUnits();
        RibbonTest::TearDown();
    }
    template <typename T>
    T* Add(TdxBar* group, const char* name, const AnsiString& caption = "")
    {
        auto* item = static_cast<T*>(Manager->CreateItem(ClassOf<T>()));
        item->SetName(name);
        item->SetCaption(caption);
        group->GetItemLinks()->AddItem(item);
        return item;
    }
    TdxBar* Group(const char* name, const AnsiString& caption)
    {
        TdxBar* bar = NewBar(name);
        bar->SetCaption(caption);
        return bar;
    }
    // The tab with the groups, active, with the pointer away from it.
    void Show(const AnsiString& caption, std::initializer_list<TdxBar*> groups)
    {
        TdxRibbonTab* tab = AddTab(caption);
        for (TdxBar* bar : groups)
            AddGroup(tab, bar);
        Ribbon->SetActiveTab(tab);
        test_driver::MoveMouse({0, 0});
        test_driver::PumpUntilIdle();
    }
    // The sheets' group of three picture-drawing combos, captioned, with the glyphs of images.
    struct SheetCombos
    {
        TdxBar* Group;
        TdxBarColorCombo* Colour;
        TdxBarFontNameCombo* Font;
        TdxBarImageCombo* Picture;
    };
    SheetCombos AddSheetCombos(TImageList& images)
    {
        AddExtraItemGlyphs(images);
        TdxBar* group = Group("grCombos", "Списки"_cp);
        SheetCombos combos{group, Add<TdxBarColorCombo>(group, "ccColour", "Цвет"_cp),
                           Add<TdxBarFontNameCombo>(group, "fcFont", "Шрифт"_cp),
                           Add<TdxBarImageCombo>(group, "icPicture", "Вид"_cp)};
        FillSheetCombos(combos.Colour, combos.Font, combos.Picture, &images);
        return combos;
    }
    template <typename C>
    static C* ControlOf(TdxBarItem* item)
    {
        return FirstControlOf<C>(item);
    }
    static TPoint CentreOf(TdxBarItemControl* control) { return ScreenCentreOf(control); }
};
