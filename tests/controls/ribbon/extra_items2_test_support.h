#pragma once

#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/ribbon/bar_color_combo.h"
#include "controls/ribbon/bar_control_container.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "controls/ribbon/bar_font_combo.h"
#include "controls/ribbon/bar_image_combo.h"
#include "controls/ribbon/bar_inplace_sub_item.h"
#include "controls/ribbon/bar_mru_list.h"
#include "controls/ribbon/bar_progress_item.h"
#include "controls/ribbon/bar_spin_edit.h"
#include "controls/ribbon/bar_toolbars_list.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/image_list.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "tests/controls/ribbon/extra_items_test_support.h"

// A left button pressed, released, or the mouse moved at a screen point, through the display
// backend as a user's hand would, with the messages it brings handled.
inline void Press(const TPoint& p)
{
    PostNativeMouse(NativeMouseAction::Press, p);
    test_driver::PumpUntilIdle();
}
inline void Release(const TPoint& p)
{
    PostNativeMouse(NativeMouseAction::Release, p);
    test_driver::PumpUntilIdle();
}
inline void MoveTo(const TPoint& p)
{
    PostNativeMouse(NativeMouseAction::Move, p);
    test_driver::PumpUntilIdle();
}

// The six item glyphs of the extra items, in their order, as 16 x 16 images.
inline void AddExtraItemGlyphs(TImageList& images)
{
    images.SetWidth(16);
    images.SetHeight(16);
    for (int i = 0; i < 6; ++i) {
        TBitmap glyph;
        LoadExtraGlyph(glyph, ExtraGlyphName(TdxBarExtraGlyph(i)));
        images.AddMasked(&glyph, clFuchsia);
    }
}

// The three picture-drawing combos of the contact sheets, filled as a user would see them: teal
// with the custom-colour button, the first font, three views with the glyphs' pictures.
inline void FillSheetCombos(TdxBarColorCombo* colour, TdxBarFontNameCombo* font, TdxBarImageCombo* picture,
                            TImageList* images)
{
    colour->SetShowCustomColorButton(true);
    colour->SetWidth(130);
    colour->SetColor(clTeal);
    font->SetWidth(150);
    if (font->GetItems()->Count() > 0)
        font->SetItemIndex(0);
    picture->SetImages(images);
    picture->SetWidth(120);
    for (auto [caption, index] : {std::pair{"Карта"_cp, 4}, std::pair{"Дерево"_cp, 3}, std::pair{"Календарь"_cp, 2}}) {
        picture->GetItems()->Add(caption);
        picture->SetItemImageIndex(picture->GetItems()->Count() - 1, index);
    }
    picture->SetItemIndex(0);
}

// Toolbars with every extra item kind registered; dialogs answered from the test.
class ExtraItems2 : public ExtraItems
{
protected:
    void TearDown() override
    {
        ClearDialogAnswers();
        ClearExecutedDialogs();
        ExtraItems::TearDown();
    }
    // The bar-window rectangle of an item's first control, in screen coordinates.
    static TRect ScreenRectOf(TdxBarItemControl* control)
    {
        const TRect r = control->GetItemRect();
        const TPoint tl = test_driver::ScreenPointOf(control->GetBarControl()->Handle(), {r.Left, r.Top});
        return {tl.X, tl.Y, tl.X + r.Width(), tl.Y + r.Height()};
    }
};
