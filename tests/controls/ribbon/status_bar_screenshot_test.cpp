/*
 * Paints status bars into bitmaps and saves them as pictures to be looked at; no case here
 * compares pixels. The fixture's helpers put a bar on a form of a given client width, wipe a sheet
 * white, write a caption and paint the bar below it. Each test fills its panels, pumps messages so
 * that layout is done, pastes the bar and saves the sheet under a name of its own.
 */
#include "tests/controls/ribbon/status_bar_test_support.h"

#include "platform/forms/image_list.h"

#include <functional>

namespace
{
class StatusBarScreenshots : public StatusBarTest
{
protected:
    // A form whose client area is width wide, with the bar along its bottom edge.
    template <typename Bar>
    Bar* BarOnForm(Integer width)
    {
        auto* form = NewForm();
        form->SetClientWidth(width);
        form->SetClientHeight(60);
        // Lets the form reach its new size before the bar is created and aligned to it.
        test_driver::PumpUntilIdle();
        return NewBar<Bar>(form);
    }
    // The main window's bar: a text panel, the toolbar with the found count, a text panel 200 wide.
    TdxRibbonStatusBar* MainWindowBar(TTestRibbon*& ribbon)
    {
        SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
        StandInToolbarWindow::Content = {92, 17};
        StandInToolbarWindow::Caption = "Найдено: 1 274"_cp;
        auto* bar = BarOnForm<TdxRibbonStatusBar>(640);
        // The manager and the ribbon get the same owner as the bar, which frees them along with
        // it.
        auto* manager = new TdxBarManager(bar->Owner());
        TdxBar* toolbar = manager->GetBars()->AddBar();
        // Handed back through the parameter, so that the caller can switch schemes on it later.
        ribbon = new TTestRibbon(bar->Owner());
        bar->SetRibbon(ribbon);
        AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>())->SetText("Регион: Санкт-Петербург"_cp);
        AddPanel(bar, ClassOf<TdxStatusBarToolbarPanelStyle>());
        // The cast holds because panel 1 was added with this style just above; keep the index in
        // step with the order of the panels.
        static_cast<TdxStatusBarToolbarPanelStyle*>(bar->GetPanels()->GetItem(1)->GetPanelStyle())->SetToolbar(toolbar);
        AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 200)->SetText("Поиск по рубрикам"_cp);
        bar->GetPanels()->GetItem(0)->SetWidth(180);
        test_driver::PumpUntilIdle();
        return bar;
    }
    static void Paste(TBitmap& sheet, TWinControl* control, Integer x, Integer y)
    {
        // The control draws itself straight into the bitmap at the given offset, so the picture is
        // not read back from the screen.
        control->PaintTo(sheet.GetCanvas()->GetHandle(), x, y);
    }
    static void Label(TBitmap& sheet, Integer x, Integer y, const AnsiString& text)
    {
        TCanvas* canvas = sheet.GetCanvas();
        // A clear brush writes the text without a box behind it. The canvas is shared with later
        // drawing, so the solid style is put back afterwards.
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetFont()->SetColor(clBlack);
        canvas->TextOut(x, y, text);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
    static void Clear(TBitmap& sheet, Integer width, Integer height)
    {
        sheet.SetPixelFormat(pf32bit);
        sheet.SetSize(width, height);
        sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
        sheet.GetCanvas()->FillRect({0, 0, width, height});
    }
};

TEST_F(StatusBarScreenshots, MainWindowBarInEveryScheme)
{
    TTestRibbon* ribbon = nullptr;
    TdxRibbonStatusBar* bar = MainWindowBar(ribbon);
    const char* const schemes[] = {"Blue", "Black", "Silver"};
    // The 18 pixels are 17 for the caption above the bar and one of space below it.
    const Integer rowHeight = bar->GetHeight() + 18;
    TBitmap sheet;
    Clear(sheet, bar->GetWidth() + 8, rowHeight * 4 + 4);
    // Three schemes, then a fourth row with the ribbon taken away. That row has to come last,
    // because a detached ribbon no longer passes its scheme to the bar.
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            ribbon->SetScheme(schemes[i]);
        else
            bar->SetRibbon(nullptr);
        test_driver::PumpUntilIdle();
        Label(sheet, 4, i * rowHeight + 2, i < 3 ? schemes[i] : "no ribbon");
        Paste(sheet, bar, 4, i * rowHeight + 17);
    }
    // The found count sits on the toolbar, which continues the panel's background.
    SaveScreenshot(sheet, "status_bar_main_window");
}

TEST_F(StatusBarScreenshots, CardWindowBar)
{
    auto* bar = BarOnForm<TdxRibbonStatusBar>(520);
    auto* ribbon = new TTestRibbon(bar->Owner());
    bar->SetRibbon(ribbon);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 160)->SetText("ООО «Ормилан»"_cp);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>())->SetText("сдвиг карты, расстояние 1,254 km"_cp);
    test_driver::PumpUntilIdle();
    TBitmap sheet;
    // The sheet is exactly the size of the bar, so this picture has no caption and no margin.
    Clear(sheet, bar->GetWidth(), bar->GetHeight());
    Paste(sheet, bar, 0, 0);
    SaveScreenshot(sheet, "status_bar_card_window");
}

// A 16 x 16 map pin for the image of a text panel.
void DrawPin(TBitmap& glyph)
{
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* canvas = glyph.GetCanvas();
    // Fuchsia is the colour AddMasked later turns transparent, so the pin itself must not use it.
    canvas->GetBrush()->SetColor(clFuchsia);
    canvas->FillRect({0, 0, 16, 16});
    canvas->GetPen()->SetColor(RGB(0x90, 0x10, 0x10));
    canvas->GetBrush()->SetColor(RGB(0xE0, 0x30, 0x20));
    canvas->Ellipse(3, 1, 13, 11);
    // The triangle overlaps the lower part of the circle and runs down to the point at (8, 15).
    // The white hole comes last, or the shapes before it would cover it; it shares the circle's
    // centre at (8, 6).
    const TPoint tip[] = {{5, 9}, {11, 9}, {8, 15}};
    canvas->Polygon(tip);
    canvas->GetPen()->SetColor(clWhite);
    canvas->GetBrush()->SetColor(clWhite);
    canvas->Ellipse(6, 4, 10, 8);
}

TEST_F(StatusBarScreenshots, EveryPanelStyleUnderEveryPainter)
{
    SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
    StandInToolbarWindow::Content = {70, 17};
    StandInToolbarWindow::Caption = "Найдено: 12"_cp;
    struct Row
    {
        const char* Name;
        bool Ribbon;
        // Applied to the plain bar only; in the ribbon row it is a filler that is never read.
        TdxStatusBarPaintKind Kind;
    };
    // Without visual styles the XP kind draws as Standard, as it does for a user.
    const Row rows[] = {{"Standard", false, spkStandard}, {"Flat", false, spkFlat}, {"XP", false, spkXP},
                        {"Office 2003", false, spkOffice11}, {"ribbon (Blue)", true, spkStandard}};
    struct Variant
    {
        const char* Name;
        bool Grip;
        Integer BorderWidth;
    };
    const Variant variants[] = {{"grip", true, 0}, {"no grip", false, 0}, {"BorderWidth 3", true, 3}};
    constexpr Integer kWidth = 600;
    // The caption takes 15 pixels and the tallest bar 30, which leaves 3 between rows.
    const Integer rowHeight = 48;
    TBitmap sheet;
    // 15 is five rows times three variants. Adding to either array means raising it, or the last
    // bars fall off the sheet.
    Clear(sheet, kWidth + 8, rowHeight * 15 + 4);
    TImageList images(nullptr);
    TBitmap pin;
    DrawPin(pin);
    images.AddMasked(&pin, clFuchsia);

    Integer y = 2;
    for (const Row& row : rows) {
        for (const Variant& variant : variants) {
            TdxCustomStatusBar* bar = nullptr;
            if (row.Ribbon) {
                auto* ribbonBar = BarOnForm<TdxRibbonStatusBar>(kWidth);
                ribbonBar->SetRibbon(new TTestRibbon(ribbonBar->Owner()));
                bar = ribbonBar;
            } else {
                auto* plain = BarOnForm<TdxStatusBar>(kWidth);
                plain->SetPaintStyle(row.Kind);
                bar = plain;
            }
            // With a border of 3 the bar is 30 high: less 3 at the top and the bottom, that is the
            // 24 of the other variants.
            bar->SetHeight(variant.BorderWidth > 0 ? 30 : 24);
            bar->SetImages(&images);
            bar->SetSizeGrip(variant.Grip);
            bar->SetBorderWidth(variant.BorderWidth);
            TdxStatusBarPanel* text = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 150);
            text->SetText("Невский проспект, 28"_cp);
            static_cast<TdxStatusBarTextPanelStyle*>(text->GetPanelStyle())->SetImageIndex(0);
            TdxStatusBarPanel* lamps = AddPanel(bar, ClassOf<TdxStatusBarStateIndicatorPanelStyle>());
            auto* lampStyle = static_cast<TdxStatusBarStateIndicatorPanelStyle*>(lamps->GetPanelStyle());
            // One lamp of each type, so that all the lamp pictures appear side by side.
            for (TdxStatusBarStateIndicatorType type : {sitGreen, sitYellow, sitRed, sitOff})
                lampStyle->GetIndicators()->Add()->SetIndicatorType(type);
            AddPanel(bar, ClassOf<TdxStatusBarKeyboardStatePanelStyle>());
            AddPanel(bar, ClassOf<TdxStatusBarContainerPanelStyle>(), 40)->SetBevel(dxpbRaised);
            // Only the ribbon bar takes the toolbar style. A plain bar would keep the style it
            // had, and the cast below would then be wrong.
            if (row.Ribbon) {
                TdxStatusBarPanel* tools = AddPanel(bar, ClassOf<TdxStatusBarToolbarPanelStyle>());
                auto* manager = new TdxBarManager(bar->Owner());
                static_cast<TdxStatusBarToolbarPanelStyle*>(tools->GetPanelStyle())
                    ->SetToolbar(manager->GetBars()->AddBar());
            }
            TdxStatusBarPanel* last = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
            last->SetText("C:\\Program Files\\Ormilan\\base\\78\\org.dat");
            // The last panel gets only what the others leave, so a long path may have to be
            // shortened to fit.
            static_cast<TdxStatusBarTextPanelStyle*>(last->GetPanelStyle())->SetEllipsisType(dxetSmartPath);
            test_driver::PumpUntilIdle();
            Label(sheet, 4, y, AnsiString(row.Name) + ", " + variant.Name);
            Paste(sheet, bar, 4, y + 15);
            y += rowHeight;
            // The image list is shared by all the bars and outlives each of them, so the bar lets
            // go of it before it is destroyed.
            bar->SetImages(nullptr);
            // Each round builds a form of its own; clearing the pointer keeps the fixture from
            // holding one that is already deleted.
            delete TestForm;
            TestForm = nullptr;
        }
    }
    SaveScreenshot(sheet, "status_bar_panel_styles");
}

}  // namespace
