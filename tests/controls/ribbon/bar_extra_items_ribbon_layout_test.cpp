// Where the parts of items in ribbon groups land: glyph, caption and drop-down arrow side by side
// without covering one another, and the large button's glyph in greys while it is idle.
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "platform/gdi/device_context.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"
#include "tests/controls/ribbon/extra_items_ribbon_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
class ExtraItemsRibbonLayout : public ExtraItemsRibbon
{
protected:
    // The glyph rectangle the painter places in an edit's glyph column (its part less margins).
    static TRect EditGlyphRect(TdxBarItemControl* control)
    {
        TdxBarPainter* painter = control->GetPainter();
        TdxBarItemControlDrawParams* params = control->GetDrawParams();
        TRect column = control->GetParts()[std::size_t(kEditPartGlyph)];
        TRect margins;
        painter->GetEditPartMargins(params, 0, margins);
        column.Left += margins.Left;
        column.Right -= margins.Right;
        HDC dc = CreateCompatibleDC(nullptr);
        TdxBarButtonStates states;
        TRect glyph;
        painter->DrawGlyphAndTextInRect(control, dc, states, false, control->GetCurrentIconSize(), params->PaintParts,
                                        glyph, {}, column);
        DeleteDC(dc);
        return glyph;
    }
    // The caption as the painter draws it: right-aligned in its part less the caption spacing.
    static TRect EditCaptionRect(TdxBarItemControl* control)
    {
        TRect part = control->GetParts()[std::size_t(kEditPartCaption)];
        TRect margins;
        control->GetPainter()->GetEditPartMargins(control->GetDrawParams(), 1, margins);
        part.Right -= margins.Right;
        part.Left = part.Right - control->GetCaptionWidth();
        return part;
    }
};

// A captioned combo with a glyph: the glyph stays in its column and the whole caption lies in its
// own part after it, for each combo kind that draws one.
TEST_F(ExtraItemsRibbonLayout, ComboGlyphEndsBeforeItsCaption)
{
    TImageList images(Form);
    const SheetCombos combos = AddSheetCombos(images);
    Show("Оформление"_cp, {combos.Group});

    int withGlyph = 0;
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{combos.Colour, combos.Font, combos.Picture}) {
        SCOPED_TRACE(item->Name());
        TdxBarItemControl* control = item->GetLink(0)->GetControl();
        ASSERT_NE(control, nullptr);
        control->CalcDrawParams(true);
        const unsigned char parts = control->GetDrawParams()->PaintParts;
        ASSERT_NE(parts & kPaintPartCaption, 0);
        if ((parts & kPaintPartGlyph) == 0)
            continue;
        ++withGlyph;
        const TRect column = control->GetParts()[std::size_t(kEditPartGlyph)];
        const TRect glyph = EditGlyphRect(control);
        const TRect caption = EditCaptionRect(control);
        EXPECT_LE(std::abs((glyph.Left - column.Left) - (column.Right - glyph.Right)), 1)
            << "the glyph is centred in its column";
        EXPECT_LE(glyph.Right, caption.Left) << "the glyph covers the caption's first letter";
        // The caption is clipped to its part: a start before the part cuts its first letter.
        EXPECT_GE(caption.Left, control->GetParts()[std::size_t(kEditPartCaption)].Left);
    }
    EXPECT_EQ(withGlyph, 2) << "the colour and font combos show their glyphs";
}

// A sub-item and a recently used list in a group: the item is wide enough for its caption and the
// drop-down arrow, which lies right of the caption's end.
TEST_F(ExtraItemsRibbonLayout, DropDownArrowLiesRightOfTheCaption)
{
    TdxBar* more = Group("grMore", "Ещё"_cp);
    auto* recent = Add<TdxBarMRUListItem>(more, "mruFiles", "Недавние"_cp);
    recent->GetItems()->Add("D:\\Данные\\карта.map"_cp);
    auto* menu = Add<TdxBarSubItem>(more, "siMenu", "Меню"_cp);
    Show("Оформление"_cp, {more});

    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{recent, menu}) {
        SCOPED_TRACE(item->Name());
        auto* control = ControlOf<TdxBarSubItemControl>(item);
        ASSERT_NE(control, nullptr);
        control->CalcDrawParams(true);
        TdxBarItemControlDrawParams* params = control->GetDrawParams();
        ASSERT_EQ(params->IconSize, 0);
        ASSERT_EQ(params->PaintParts, kPaintPartCaption);
        TdxBarPainter* painter = control->GetPainter();
        const TRect r = control->GetItemRect();
        TRect caption = r;
        unsigned align = 0;
        painter->CalcItemTextRect(params, caption, align, {});
        const int captionEnd = caption.Left + control->GetCaptionWidth();
        const int arrowLeft = r.Right - painter->GetButtonArrowWidth(Manager);
        EXPECT_LE(captionEnd, arrowLeft) << "the arrow covers the caption's end";
    }
}

// A large button's glyph is drawn in greys while the button is idle and AutoGrayScale is set; hot,
// or without AutoGrayScale, it keeps its colour.
TEST_F(ExtraItemsRibbonLayout, LargeButtonGlyphIsGreyWhileIdle)
{
    TdxBar* buttons = Group("grButtons", "Кнопки"_cp);
    auto* grey = Add<TdxBarLargeButton>(buttons, "lbGrey", "Поиск"_cp);
    auto* colour = Add<TdxBarLargeButton>(buttons, "lbColour", "В цвете"_cp);
    colour->SetAutoGrayScale(false);
    for (TdxBarLargeButton* button : {grey, colour}) {
        FillSolidGlyph(*button->GetLargeGlyph(), TColor(0x0000C0), 24);
        button->GlyphChanged();
    }
    Show("Кнопки"_cp, {buttons});

    const COLORREF red = RGB(0xC0, 0, 0), mean = RGB(0x40, 0x40, 0x40);
    const struct
    {
        TdxBarLargeButton* Button;
        bool Hot;
        COLORREF Expected;
    } cases[] = {{grey, false, mean}, {grey, true, red}, {colour, false, red}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Button->Name().c_str()) + (c.Hot ? " hot" : " idle"));
        auto* control = ControlOf<TdxBarLargeButtonControl>(c.Button);
        ASSERT_NE(control, nullptr);
        test_driver::MoveMouse(c.Hot ? CentreOf(control) : TPoint{0, 0});
        test_driver::PumpUntilIdle();
        ASSERT_EQ(control->GetSelected(), c.Hot);
        TRect glyph = control->GetItemRect();
        control->GetPainter()->CalcLargeGlyphRect(control, control->GetGlyphSize(2), glyph, c.Button->GetGlyphLayout(),
                                                  true, false);
        const TPoint centre{(glyph.Left + glyph.Right) / 2, (glyph.Top + glyph.Bottom) / 2};
        EXPECT_EQ(test_driver::ReadWindowPixel(control->GetBarControl()->Handle(), centre), c.Expected);
    }
}

} // namespace
