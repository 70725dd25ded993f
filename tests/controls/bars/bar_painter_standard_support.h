/*
 * Switches the manager to the classic style and gives the tests two ways to see it. Single buttons
 * are painted straight into the fixture's picture, which the caller must have prepared, with hover
 * and press written into the draw parameters instead of coming from a mouse. The whole look is
 * built from real toolbars and an open menu, then copied off the screen pixel by pixel. The real
 * scene uses fatal assertions, which leave only the helper, so a caller has to check
 * HasFatalFailure before using the bitmap.
 */
#pragma once

#include "controls/bars/bar_hooks.h"
#include "controls/bars/bar_painter_enhanced.h"
#include "controls/bars/bar_painter_standard.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/system_colors.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"


#include <set>
#include <string>

// A manager drawing in the classic look, with helpers for single buttons and for the look on real
// windows.
class StandardPainterTest : public StyledPainterTest
{
protected:
    void SetUp() override
    {
        StyledPainterTest::SetUp();
        UseStyle(bmsStandard);
    }
    // One toolbar button drawn through the painter at r of the picture, in the given states.
    void DrawButton(TStyledBarControl* bar, int index, const ButtonState& state, const TRect& r)
    {
        TdxBarItemControl* control = bar->GetItemLinks()->GetShownLink(index)->GetControl();
        auto* button = static_cast<TdxBarButton*>(control->GetItem());
        // Enabled, style and Down are written to the item itself and outlast the call. Each call
        // sets all three, so one state does not leak into the next drawing.
        button->SetEnabled(state.Enabled);
        button->SetButtonStyle(state.Down ? bsChecked : bsDefault);
        button->SetDown(state.Down);
        // Calculated after the item has changed, so that the parameters follow its new state;
        // Selected and Pressed are then overwritten by hand.
        control->CalcDrawParams(true);
        TcxCanvas canvas(Picture.GetCanvas());
        TdxBarItemControlDrawParams* p = control->GetDrawParams();
        p->Canvas = &canvas;
        p->Selected = state.Selected;
        p->Pressed = state.Pressed;
        bar->GetPainter()->DrawButtonLikeControl(p, r);
    }
    // The look on real windows: docked toolbars with glyph buttons (one hot, one checked, one
    // disabled), an edit and a combo, a floating toolbar with its caption and close button, and
    // an expanded menu whose rarely used items sit in their sunken band. Read off the screen.
    void TakeRealScene(TBitmap& scene)
    {
        BarHookHandlers().ManagerMessage = nullptr;
        Form->SetBounds(20, 20, 600, 330);
        Form->SetCaption("Справочник организаций"_cp);
        AddGlyphButton("Glyph", "");  // makes the image list
        auto button = [&](TdxBar* bar, const char* name, const AnsiString& caption, TdxBarPaintStyle style) {
            auto* b = NewItem<TdxBarButton>(name, caption.c_str());
            // Index 0 relies on the image list made by the AddGlyphButton call above.
            b->SetImageIndex(0);
            b->SetPaintStyle(style);
            bar->GetItemLinks()->AddItem(b);
            return b;
        };
        TdxBar* search = NewBar("Поиск"_cp.c_str());
        TdxBarButton* find = button(search, "Find", "Найти"_cp, psCaptionGlyph);
        TdxBarButton* map = button(search, "Map", "Карта"_cp, psCaptionGlyph);
        map->SetButtonStyle(bsChecked);
        map->SetDown(true);
        button(search, "Print", "Печать"_cp, psCaptionGlyph)->SetEnabled(false);
        auto* street = NewItem<TdxBarEdit>("Street");
        street->SetCaption("Улица"_cp);
        street->SetShowCaption(true);
        street->SetWidth(90);
        // A group start belongs to the link that AddItem returns, not to the item.
        search->GetItemLinks()->AddItem(street)->SetBeginGroup(true);
        street->SetText("Тверская"_cp);
        auto* district = NewItem<TdxBarCombo>("District");
        district->SetWidth(100);
        for (AnsiString text : {"Арбат"_cp, "Хамовники"_cp})
            district->GetItems()->Add(text);
        search->GetItemLinks()->AddItem(district);
        // Selects the first text, so the list has to be filled before this.
        district->SetItemIndex(0);
        search->SetDockingStyle(dsTop);
        search->SetVisible(true);
        TdxBar* side = NewBar("Карта"_cp.c_str());
        for (const char* name : {"Zoom", "Pan", "Layers"})
            button(side, name, "", psStandard);
        side->SetDockingStyle(dsLeft);
        side->SetVisible(true);
        TdxBar* floating = NewBar("Избранное"_cp.c_str());
        button(floating, "Add", "Добавить"_cp, psCaptionGlyph);
        button(floating, "Remove", "", psStandard);
        // Placed relative to the form to stay inside the captured area: offsets 60 and 200 land at
        // column 70, row 210 of the scene, which starts 10 pixels outside the form.
        floating->SetFloatLeft(Form->GetLeft() + 60);
        floating->SetFloatTop(Form->GetTop() + 200);
        floating->SetVisible(true);
        // The bars' windows are fetched right below, so pending messages are handled first.
        test_driver::PumpUntilIdle();
        TdxBarControl* searchWindow = search->GetBarControl();
        ASSERT_NE(searchWindow, nullptr);
        ASSERT_NE(floating->GetBarControl(), nullptr);
        searchWindow->HotTrackControl(find->GetLink(0)->GetControl());

        // The menu: two frequent items, then rarely used ones shown after expanding.
        auto* popup = new TdxBarPopupMenu(Form);
        popup->SetUseRecentItems(true);
        TdxBarItemLinks* links = popup->GetItemLinks();
        int n = 0;
        for (AnsiString caption : {"Открыть"_cp, "Сохранить как"_cp, "Свойства"_cp, "Статистика"_cp, "Экспорт"_cp}) {
            auto* item = NewItem<TdxBarButton>(("MenuItem" + std::to_string(++n)).c_str(), caption.c_str());
            links->AddItem(item);
        }
        links->GetLink(0)->GetItem()->SetImageIndex(0);
        static_cast<TdxBarButton*>(links->GetLink(1)->GetItem())->SetShortCut(TShortCut(scCtrl | 'S'));
        links->GetLink(2)->SetBeginGroup(true);
        // Only links 2 and 3 are marked as rarely used, and link 2 also starts a group; link 4
        // keeps its default.
        links->GetLink(2)->SetMostRecentlyUsed(false);
        links->GetLink(3)->SetMostRecentlyUsed(false);
        // Popup has to return while the menu is still open, because everything below works on the
        // open window.
        popup->WaitForCloseUp = false;
        popup->Popup(Form->GetLeft() + 360, Form->GetTop() + 120);
        test_driver::PumpUntilIdle();
        TdxBarSubMenuControl* menu = popup->GetBarControl();
        ASSERT_NE(menu, nullptr);
        // Expanded, every item shows, the rarely used ones in their band.
        ExpandByKey(menu);
        // Asked for again instead of reusing menu, since expanding may have replaced or closed the
        // window.
        ASSERT_NE(popup->GetBarControl(), nullptr);
        EXPECT_FALSE(popup->GetBarControl()->IsMarkVisible()) << "expanded";
        test_driver::PumpUntilIdle();

        scene.SetPixelFormat(pf32bit);
        // A 10 pixel margin on each side: a 600 by 330 form at 20, 20 gives a 620 by 350 scene
        // whose pixel 0, 0 is screen point 10, 10.
        scene.SetSize(Form->GetWidth() + 20, Form->GetHeight() + 20);
        for (int y = 0; y < scene.GetHeight(); ++y)
            for (int x = 0; x < scene.GetWidth(); ++x)
                scene.GetCanvas()->SetPixels(
                    x, y, TColor(test_driver::ReadPixel({Form->GetLeft() - 10 + x, Form->GetTop() - 10 + y})));
        // The menu must stay open until the last pixel is read. Its closing messages are then
        // pumped while the popup object still exists.
        popup->GetBarControl()->Close();
        test_driver::PumpUntilIdle();
        delete popup;
    }
    TStyledBarControl* GlyphBar()
    {
        // Makes B0, B1 and B2 before the bar is shown, so tests can take shown link 0 at once.
        for (int i = 0; i < 3; ++i)
            AddGlyphButton(("B" + std::to_string(i)).c_str(), "Кнопка"_cp.c_str());
        return ShowStyledBar(dsTop, {0, 0, 200, 28});
    }
};
