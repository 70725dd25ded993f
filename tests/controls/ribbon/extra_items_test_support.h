#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/text_edit.h"
#include "controls/ribbon/bar_edit_item.h"
#include "controls/ribbon/bar_extra_item_controls.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "tests/controls/ribbon/editor_item_units.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"

#include <tuple>

inline constexpr TColor kKey = clFuchsia;  // the glyphs' transparent colour (their left-bottom pixel)

// Large-button artwork on the transparent key, one picture per command of the sheet.
enum class Art
{
    Lens,
    ZoomIn,
    Palette,
    Help
};

inline void DrawArt(TBitmap& bitmap, Art art, int s = 32)
{
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(s, s);
    TCanvas* c = bitmap.GetCanvas();
    c->GetBrush()->SetColor(kKey);
    c->FillRect({0, 0, s, s});
    c->GetPen()->SetWidth(2);
    switch (art) {
    case Art::Lens:
    case Art::ZoomIn:
        c->GetPen()->SetColor(TColor(0x303030));
        c->GetBrush()->SetColor(TColor(0xF0C080));
        c->Ellipse(2, 2, 22, 22);
        c->GetPen()->SetColor(TColor(0x20408A));
        c->GetPen()->SetWidth(5);
        c->MoveTo(20, 20);
        c->LineTo(29, 29);
        if (art == Art::ZoomIn) {
            c->GetPen()->SetWidth(3);
            c->GetPen()->SetColor(TColor(0x008000));
            c->MoveTo(7, 12);
            c->LineTo(18, 12);
            c->MoveTo(12, 7);
            c->LineTo(12, 18);
        }
        break;
    case Art::Palette:
        c->GetPen()->SetColor(TColor(0x305070));
        c->GetBrush()->SetColor(TColor(0x90C8E8));
        c->Ellipse(2, 4, 30, 28);
        for (auto [x, y, colour] : {std::tuple{8, 9, TColor(0x0000E0)}, std::tuple{15, 7, TColor(0x00A000)},
                                    std::tuple{22, 10, TColor(0xE00000)}, std::tuple{9, 17, TColor(0x00D0FF)}}) {
            c->GetPen()->SetColor(colour);
            c->GetBrush()->SetColor(colour);
            c->Ellipse(x - 3, y - 3, x + 3, y + 3);
        }
        break;
    case Art::Help:
        c->GetPen()->SetColor(TColor(0x803000));
        c->GetBrush()->SetColor(TColor(0xE08030));
        c->Ellipse(2, 2, 30, 30);
        c->GetFont()->SetColor(clWhite);
        c->GetFont()->SetHeight(-20);
        c->GetFont()->SetStyle({fsBold});
        c->GetBrush()->SetStyle(bsClear);
        c->TextOut(11, 4, "?");
        break;
    }
    bitmap.SetTransparentColor(kKey);
}

// A square glyph of one colour whose left-bottom pixel is the transparent key.
inline void FillSolidGlyph(TBitmap& glyph, TColor colour, int size)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(size, size);
    glyph.GetCanvas()->GetBrush()->SetColor(colour);
    glyph.GetCanvas()->FillRect({0, 0, size, size});
    glyph.GetCanvas()->SetPixels(0, size - 1, kKey);
}

// The first control of the class among an item's links (nullptr when none).
template <typename C>
C* FirstControlOf(TdxBarItem* item)
{
    for (Integer i = 0; i < item->GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<C*>(item->GetLink(i)->GetControl()))
            return control;
    return nullptr;
}

// The screen point at the middle of an item control.
inline TPoint ScreenCentreOf(TdxBarItemControl* control)
{
    const TRect r = control->GetItemRect();
    return test_driver::ScreenPointOf(control->GetBarControl()->Handle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
}

// Toolbars of the bar manager with the static and large button kinds registered.
class ExtraItems : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        InitializeExtraBarItemsUnit();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        FinalizeExtraBarItemsUnit();
        ToolbarTest::TearDown();
    }
    // A toolbar on the top edge holding the given items.
    TdxBar* Toolbar(std::initializer_list<TdxBarItem*> items)
    {
        TdxBar* bar = NewBar("Items");
        for (TdxBarItem* item : items)
            bar->GetItemLinks()->AddItem(item);
        bar->SetDockingStyle(dsTop);
        bar->SetVisible(true);
        test_driver::PumpUntilIdle();
        return bar;
    }
    template <typename C>
    C* ControlOf(TdxBarItem* item)
    {
        return FirstControlOf<C>(item);
    }
    static TPoint CentreOf(TdxBarItemControl* control) { return ScreenCentreOf(control); }
    // The screen centre of one of a control's parts.
    static TPoint PartCentre(TdxBarItemControl* control, int part)
    {
        const TRect r = control->GetParts()[std::size_t(part)];
        return test_driver::ScreenPointOf(control->GetBarControl()->Handle(),
                                          {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    TdxBarStatic* NewStatic(const char* name, const char* caption)
    {
        return NewItem<TdxBarStatic>(name, caption);
    }
    TdxBarLargeButton* NewLarge(const char* name, const char* caption)
    {
        return NewItem<TdxBarLargeButton>(name, caption);
    }
};


// Toolbars with editor-hosting items: the editor units and the edit item's unit started.
class EditItems : public ExtraItems
{
protected:
    void SetUp() override
    {
        ExtraItems::SetUp();
        StartEditorItemUnits();
    }
    void TearDown() override
    {
        delete Form;
        Form = nullptr;
        StopEditorItemUnits();
        ExtraItems::TearDown();
    }
    // An editor item of the kind named (the default text settings without one) counting OnChange.
    TcxBarEditItem* NewEditItem(const char* name, const char* kind = "", int width = 100)
    {
        auto* item = NewItem<TcxBarEditItem>(name, "");
        item->SetPropertiesClassName(kind);
        item->SetWidth(width);
        item->OnChange = TNotifyEvent([this](TObject*) { ++Changes; });
        return item;
    }

    int Changes = 0;
};
