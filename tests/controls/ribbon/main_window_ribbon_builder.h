/*
 * Fills a ribbon with a fixed set of tabs, groups and items through a builder that remembers its
 * place. Tab sets the current tab, Group makes a toolbar and joins it to that tab, and each item
 * call creates an item through the bar manager and links it to that toolbar. The calls therefore
 * run Tab, Group, items. StartItemUnits comes before Build, and StopItemUnits after the form with
 * the items is gone. GroupWindows then finds the windows that a tab's groups are shown in.
 */
#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/editors/combo_box.h"
#include "controls/editors/text_edit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_item_controls.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "tests/controls/ribbon/editor_item_units.h"
#include "controls/ribbon/ribbon.h"
#include "controls/ribbon/ribbon_bar_controls.h"
#include "controls/ribbon/ribbon_tabs.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"

#include <vector>

// The main window's ribbon as the program builds it: seven tabs whose groups hold large buttons,
// button groups, combos, editor items, check boxes and statics, with glyphs drawn here.
namespace main_window_ribbon
{

// The fill colour of a glyph of the kind.
inline TColor GlyphColour(int kind)
{
    // TColor holds blue, green and red from the high byte down, so 0x2E7DD1 is red D1, green 7D,
    // blue 2E: an orange.
    static constexpr TColor kColours[] = {TColor(0x2E7DD1), TColor(0x3A9A3A), TColor(0x2050C8),
                                          TColor(0x9A3AA0), TColor(0x1F8FCF), TColor(0x606060)};
    // The remainder lets the kind grow without limit, but it must not be negative. Six colours
    // over three shapes give six different glyphs: kinds 0 and 3 are both discs in different
    // colours, and kind 6 looks like kind 0 again.
    return kColours[kind % 6];
}

// A glyph of side s on the fuchsia key: a coloured disc, square or arrow by the kind, so the
// commands can be told apart.
inline void DrawGlyph(TBitmap& bitmap, int kind, int s)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(s, s);
    TCanvas* c = bitmap.GetCanvas();
    // The whole square takes the key colour first, so whatever the shape leaves uncovered stays
    // transparent.
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, s, s});
    const TColor colour = GlyphColour(kind);
    c->GetPen()->SetColor(TColor(0x303030));
    c->GetPen()->SetWidth(1);
    c->GetBrush()->SetColor(colour);
    // The margin scales with the side: 4 pixels at 32, 2 at 16.
    const int m = s / 8;
    switch (kind % 3) {
    case 0: c->Ellipse(m, m, s - m, s - m); break;
    // The top edge sits a further eighth down: at side 32 the box runs from (4, 8) to (28, 28).
    case 1: c->Rectangle(m, m + s / 8, s - m, s - m); break;
    default: {
        // An arrow pointing up. At side 32 the tip is (16, 4), the head spans x 4 to 28 at y 16,
        // and the shaft runs from x 12 to 20 down to y 28.
        const TPoint arrow[] = {{m, s / 2}, {s / 2, m}, {s - m, s / 2}, {s / 2 + s / 8, s / 2},
                                {s / 2 + s / 8, s - m}, {s / 2 - s / 8, s - m}, {s / 2 - s / 8, s / 2}};
        c->Polygon(arrow);
        break;
    }
    }
    // The bottom-left pixel names the transparent colour.
    c->SetPixels(0, s - 1, clFuchsia);
}

// The item kinds the ribbon shows beyond the bar library's own: large buttons and statics, and
// the items that host editors. The bar and ribbon units start before, and stop after, these.
inline void StartItemUnits()
{
    InitializeExtraBarItemsUnit();
    StartEditorItemUnits();
}

// Reverse order of StartItemUnits. The fixture deletes its form before calling this, so no item
// outlives its unit.
inline void StopItemUnits()
{
    StopEditorItemUnits();
    FinalizeExtraBarItemsUnit();
}

// Holds the place reached in the ribbon. It owns nothing: the manager and ribbon belong to the
// caller and must outlive it, while the tabs, bars and items stay behind when it goes.
class Builder
{
public:
    Builder(TdxBarManager* manager, TdxRibbon* ribbon) : FManager(manager), FRibbon(ribbon) {}

    TdxBar* Group(const AnsiString& caption)
    {
        TdxBar* bar = FManager->GetBars()->AddBar();
        bar->SetCaption(caption);
        bar->SetVisible(true);
        FBar = bar;
        // The bar joins the tab while still empty and gets its items afterwards. FTab is null
        // until the first Tab call, so a group cannot come before one.
        FTab->GetGroups()->Add()->SetToolBar(bar);
        return bar;
    }
    // The current bar is left as it was, so an item added before the next Group call would land in
    // the last group of the previous tab.
    TdxRibbonTab* Tab(const AnsiString& caption)
    {
        FTab = FRibbon->GetTabs()->Add();
        FTab->SetCaption(caption);
        return FTab;
    }
    TdxBarItemLink* Large(const AnsiString& caption)
    {
        auto* button = static_cast<TdxBarLargeButton*>(FManager->CreateItem(ClassOf<TdxBarLargeButton>()));
        button->SetCaption(caption);
        DrawGlyph(*button->GetLargeGlyph(), FKind, 32);
        // The counter moves on only with the second drawing, so the large and small pictures of
        // one button share a kind.
        DrawGlyph(*button->GetGlyph(), FKind++, 16);
        // The pictures were drawn straight into the button's own bitmaps, so it is told once both
        // are finished.
        button->GlyphChanged();
        return FBar->GetItemLinks()->AddItem(button);
    }
    TdxBarItemLink* Small(const AnsiString& caption, TdxBarButtonGroupPosition group = bgpNone)
    {
        auto* button = static_cast<TdxBarButton*>(FManager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        button->SetPaintStyle(psCaptionGlyph);
        DrawGlyph(*button->GetGlyph(), FKind++, 16);
        button->GlyphChanged();
        TdxBarItemLink* link = FBar->GetItemLinks()->AddItem(button);
        // The position in a button group belongs to the link, not the button: bgpStart opens a
        // run, bgpMember continues it, and bgpNone stands outside any run.
        link->SetButtonGroup(group);
        return link;
    }
    // A button that stays down when checked, shown by caption alone. It has no glyph, so it leaves
    // the glyph counter untouched.
    TdxBarItemLink* Check(const AnsiString& caption)
    {
        auto* button = static_cast<TdxBarButton*>(FManager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption(caption);
        button->SetButtonStyle(bsChecked);
        button->SetPaintStyle(psCaption);
        return FBar->GetItemLinks()->AddItem(button);
    }
    TdxBarItemLink* Combo(const AnsiString& caption, int width, std::vector<AnsiString> items)
    {
        auto* combo = static_cast<TdxBarCombo*>(FManager->CreateItem(ClassOf<TdxBarCombo>()));
        combo->SetCaption(caption);
        combo->SetWidth(width);
        for (const AnsiString& text : items)
            combo->GetItems()->Add(text);
        // The first choice becomes the text shown, "А" for the letter combo. The test for an empty
        // list is needed because front() on an empty vector is undefined.
        combo->SetText(items.empty() ? AnsiString() : items.front());
        return FBar->GetItemLinks()->AddItem(combo);
    }
    // The kind is the class name of the editor's settings and decides which editor the item hosts:
    // "TcxSpinEditProperties" makes a spin editor.
    TdxBarItemLink* Editor(const AnsiString& caption, const char* kind, int width)
    {
        auto* item = static_cast<TcxBarEditItem*>(FManager->CreateItem(ClassOf<TcxBarEditItem>()));
        item->SetCaption(caption);
        item->SetPropertiesClassName(kind);
        item->SetWidth(width);
        return FBar->GetItemLinks()->AddItem(item);
    }
    TdxBarItemLink* Static(const AnsiString& caption)
    {
        auto* item = static_cast<TdxBarStatic*>(FManager->CreateItem(ClassOf<TdxBarStatic>()));
        item->SetCaption(caption);
        return FBar->GetItemLinks()->AddItem(item);
    }

private:
    TdxBarManager* FManager;
    TdxRibbon* FRibbon;
    TdxRibbonTab* FTab = nullptr;
    TdxBar* FBar = nullptr;
    // Runs on across groups and tabs, advanced by large and small buttons only. Inserting one of
    // these early in Build changes the glyph of every such button after it.
    int FKind = 0;
};

// Fills the ribbon: the tabs and groups of the main window, the map tab's groups the busiest.
inline void Build(TdxBarManager* manager, TdxRibbon* ribbon)
{
    // The order of the calls is the order of tabs, groups and items, so tests that reach them by
    // index depend on it.
    Builder b(manager, ribbon);
    b.Tab("Рубрикатор"_cp);
    b.Group("Рубрикатор"_cp);
    b.Large("Рубрикатор"_cp);
    b.Large("Развернуть всё"_cp);
    b.Small("Свернуть"_cp);
    b.Small("Обновить"_cp);
    b.Group("Алфавитный указатель"_cp);
    b.Combo("Буква"_cp, 90, {"А"_cp, "Б"_cp, "В"_cp});
    b.Editor("Найти"_cp, "TcxButtonEditProperties", 120);
    b.Static("Организаций: 1284"_cp);

    b.Tab("Карта"_cp);
    b.Group("Навигация"_cp);
    b.Large("Увеличить"_cp);
    b.Large("Уменьшить"_cp);
    // One run of four linked buttons, ended by the next button, which has no group position.
    // Glyphs follow the count, not the caption: this is the seventh glyph button, kind 6, so it
    // gets a disc and not an arrow.
    b.Small("Влево"_cp, bgpStart);
    b.Small("Вправо"_cp, bgpMember);
    b.Small("Вверх"_cp, bgpMember);
    b.Small("Вниз"_cp, bgpMember);
    b.Small("Весь город"_cp);
    b.Small("Центр"_cp);
    b.Group("Область поиска"_cp);
    b.Large("Круг"_cp);
    b.Large("Прямоугольник"_cp);
    // The group break is set on the link that Small returns, parting this button from the two
    // large ones before it.
    b.Small("Очистить"_cp)->SetBeginGroup(true);
    b.Small("Радиус"_cp);
    b.Group("Заметки"_cp);
    b.Large("Новая заметка"_cp);
    b.Small("Изменить"_cp);
    b.Small("Удалить"_cp);
    b.Small("Все заметки"_cp);
    b.Group("Опции карты"_cp);
    b.Check("Названия улиц"_cp);
    b.Check("Номера домов"_cp);
    b.Check("Остановки"_cp);
    b.Editor("Масштаб"_cp, "TcxSpinEditProperties", 70);
    b.Editor("Сетка"_cp, "TcxCheckBoxProperties", 16);

    b.Tab("Расширенный поиск"_cp);
    b.Group("Поиск"_cp);
    b.Large("Искать"_cp);
    b.Combo("Рубрика"_cp, 140, {"Аптеки"_cp, "Банки"_cp});
    b.Editor("Название"_cp, "", 140);
    b.Editor("Адрес"_cp, "", 140);
    b.Large("Сбросить"_cp);

    b.Tab("Найденное"_cp);
    b.Group("Опции найденного"_cp);
    b.Check("Только открытые"_cp);
    b.Check("С телефоном"_cp);
    b.Check("На карте"_cp);
    b.Group("Выборка"_cp);
    b.Large("Печать"_cp);
    b.Large("Экспорт"_cp);
    b.Small("Копировать"_cp);
    b.Group("Вид найденного"_cp);
    // This run of three has no button after it; it ends with the group.
    b.Small("Таблица"_cp, bgpStart);
    b.Small("Карточки"_cp, bgpMember);
    b.Small("Список"_cp, bgpMember);

    b.Tab("Избранное"_cp);
    b.Group("Избранное"_cp);
    b.Large("Добавить"_cp);
    b.Large("Упорядочить"_cp);

    b.Tab("Настройки"_cp);
    b.Group("Цвет"_cp);
    // Only a list of names: no handler is attached here, so choosing one does not recolour the
    // ribbon.
    b.Combo("Схема"_cp, 100, {"Голубая"_cp, "Чёрная"_cp, "Серебристая"_cp});
    b.Group("Обновление данных"_cp);
    b.Large("Обновить"_cp);
    b.Static("Данные от 01.12.2010"_cp);
    b.Group("Рекламные панели"_cp);
    b.Check("Показывать"_cp);

    b.Tab("Справка"_cp);
    b.Group("О справочнике"_cp);
    b.Large("О программе"_cp);
    b.Large("Справка"_cp);
    b.Group("Обратная связь"_cp);
    b.Large("Написать"_cp);
    b.Small("Сайт"_cp);
}

// The group windows of a tab, in group order (nullptr where a group shows no ribbon group window).
inline std::vector<TdxRibbonGroupBarControl*> GroupWindows(TdxRibbonTab* tab)
{
    // Entry i always answers to group i, since a group without such a window keeps its place as a
    // null. Each group must already have a toolbar, because it is followed without a test.
    std::vector<TdxRibbonGroupBarControl*> out;
    TdxRibbonTabGroups* groups = tab->GetGroups();
    for (int i = 0; i < groups->Count(); ++i)
        out.push_back(dynamic_cast<TdxRibbonGroupBarControl*>(groups->Items(i)->GetToolBar()->GetBarControl()));
    return out;
}

} // namespace main_window_ribbon
