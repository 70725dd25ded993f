// 500 check boxes painted in place (no window of their own, as bar edit items paint them) side by
// side with a form of 500 platform check-box windows repainted through the message loop. One
// iteration paints all 500; the in-place case lays each one out from its properties first, as a
// host does for every paint. Cairo drawing the same 500 boxes and ticks on the form's face is the
// independent peer.
//
// The X11 colour list dropped from the point dialog's colour combo (49 pixels wide) and closed
// again, side by side with the platform's owner-drawn combo box holding the same colours and
// drawing the same swatch and name in its OnDrawItem, and Cairo and Pango drawing the list's eight
// rows on a surface of their own. One iteration opens, paints and closes the list once; both combos
// are opened with F4 and closed with Escape, so that both pay for the keys' way to the control.
//
// A 400 x 24 gradient-LED progress bar with its percent text repainted in place at 100 positions,
// side by side with Cairo filling the same LED segments in the same colours and Pango drawing the
// same text. One iteration paints all 100 positions.
//
// A 2000 x 1500 JPEG photograph shown stretched in proportion in a 400 x 300 image editor, side by
// side with Cairo scaling the same decoded pixels into a 400 x 300 surface. The picture is decoded
// before the loop in both cases (the editor keeps the decoded bitmap of its JPEG); one iteration
// paints the editor once: its border and background, and the picture scaled into its client area
// (and, as a second case, the repaint that draws the picture as last scaled).
#include "controls/editors/edit_style.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/check_box_view.h"
#include "controls/editors/specialised/color_combo_box.h"
#include "controls/editors/specialised/image_edit.h"
#include "controls/editors/specialised/progress_bar.h"
#include "controls/editors/specialised/rich_edit_strings.h"
#include "controls/editors/specialised/specialised_editors_unit.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_popup.h"
#include "controls/foundation/control_unit_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/forms.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_rich_edit.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/virtual_keys.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include "bench/cairo_bench_support.h"
#include "bench/specialised_editors_bench_support.h"

#include <benchmark/benchmark.h>

#include <cairo/cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kCount = 500;
constexpr int kColumns = 25;
constexpr int kCell = 20;

TRect CellOf(int i)
{
    const int left = 4 + (i % kColumns) * (kCell + 4);
    const int top = 4 + (i / kColumns) * (kCell + 4);
    return {left, top, left + kCell, top + kCell};
}

void BM_CheckBoxesPaintedInPlace(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(1000, 700);
        TcxCanvas canvas(target.GetCanvas());
        TcxCheckBoxProperties properties(nullptr);
        TcxEditStyle style(nullptr, cxsiNormal);
        style.GetLookAndFeel()->SetKind(lfOffice11);
        style.SetBorderStyle(ebsOffice11);
        TcxCustomCheckBoxViewInfo viewInfo;
        for (auto _ : state) {
            for (int i = 0; i < kCount; ++i) {
                std::unique_ptr<TcxCustomEditViewData> viewData = properties.CreateViewData(&style, true);
                viewData->Calculate(&canvas, CellOf(i), {-1, -1}, 0, {}, &viewInfo, false);
                viewData->EditValueToDrawValue(&canvas, Variant(i % 2 == 0), &viewInfo);
                viewInfo.PaintOn(&canvas);
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    });
}
BENCHMARK(BM_CheckBoxesPaintedInPlace)->Unit(benchmark::kMillisecond);

// The whole text of a rich edit's lines, as the card reads its note before keeping it, in notes of
// 1,000 and 8,000 paragraphs: it must grow with the note, not with its square.
void BM_RichLinesText(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        TForm host(nullptr);
        host.SetBounds(0, 0, 400, 300);
        auto* edit = new TRichEdit(&host);
        edit->SetParent(&host);
        edit->SetBounds(0, 0, 380, 280);
        std::string text;
        for (int i = 0; i < state.range(0); ++i)
            text += "Paragraph of the note with some words in it, number " + std::to_string(i) + "\r\n";
        edit->SetText(text);
        TcxRichEditStrings lines(edit);
        for (auto _ : state)
            benchmark::DoNotOptimize(lines.Text());
        state.SetItemsProcessed(state.iterations() * state.range(0));
    });
}
BENCHMARK(BM_RichLinesText)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_PlatformCheckBoxWindows(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 1000, 700);
        for (int i = 0; i < kCount; ++i) {
            auto* box = new TCheckBox(form);
            box->SetParent(form);
            const TRect r = CellOf(i);
            box->SetBounds(r.Left, r.Top, kCell, kCell);
            box->SetChecked(i % 2 == 0);
        }
        form->Show();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        state.SetItemsProcessed(state.iterations() * kCount);
        delete form;
    });
}
BENCHMARK(BM_PlatformCheckBoxWindows)->Unit(benchmark::kMillisecond);

// Per cell its face, a sunken 13-pixel box with a white inside and, on every other box, a tick.
void BM_CairoCheckBoxes(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        TCairoPeer peer(1000, 700);
        cairo_t* cr = peer.Cr();
        for (auto _ : state) {
            peer.Fill({0, 0, 1000, 700}, clBtnFace);
            for (int i = 0; i < kCount; ++i) {
                const TRect cell = CellOf(i);
                const int top = cell.Top + (kCell - 13) / 2;
                const TRect box{cell.Left, top, cell.Left + 13, top + 13};
                peer.Fill(cell, clBtnFace);
                peer.Frame(box, clBtnShadow);
                peer.Frame({box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1}, cl3DDkShadow);
                peer.Fill({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2}, clWindow);
                if (i % 2 == 0) {
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    cairo_set_line_width(cr, 2);
                    cairo_move_to(cr, box.Left + 3, box.Top + 6);
                    cairo_line_to(cr, box.Left + 5, box.Top + 9);
                    cairo_line_to(cr, box.Left + 10, box.Top + 4);
                    cairo_stroke(cr);
                    cairo_set_line_width(cr, 1);
                }
            }
            peer.Flush();
        }
        state.SetItemsProcessed(state.iterations() * kCount);
    });
}
BENCHMARK(BM_CairoCheckBoxes)->Unit(benchmark::kMillisecond);

void BM_ColorComboX11ListDropped(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 300);
        auto* combo = new TcxColorComboBox(form);
        combo->SetParent(form);
        TcxColorComboBoxProperties* properties = combo->GetProperties();
        properties->SetColorComboStyle(cxccsComboList);
        properties->SetPrepareList(cxplX11);
        properties->SetDropDownAutoWidth(false);
        properties->SetDropDownWidth(49);
        combo->SetBounds(10, 10, 49, 21);
        combo->SetColorValue(clRed);
        form->Show();
        combo->SetFocus();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            test_driver::PressKey(VK_F4);
            test_driver::PumpUntilIdle();
            test_driver::PressKey(VK_ESCAPE);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        delete form;
    });
}
BENCHMARK(BM_ColorComboX11ListDropped)->Unit(benchmark::kMillisecond);

// Paints a row as the colour combo's list does: a framed swatch 30 wide, then the name.
class TSwatchPainter : public TObject
{
public:
    TCustomComboBox* Combo = nullptr;
    void DrawItem(TWinControl*, Integer index, TRect rect, TOwnerDrawState)
    {
        TCanvas* canvas = Combo->GetCanvas();
        canvas->FillRect(rect);
        TRect box = rect;
        box.Right = box.Left + 30;
        DrawColorBox(canvas, box, clBtnShadow, cxdcColor, canvas->GetBrush()->GetColor(),
                     TColor(reinterpret_cast<std::intptr_t>(Combo->GetItems()->Objects(index))));
        TRect text = rect;
        text.Left = box.Right + 2;
        const AnsiString name = Combo->GetItems()->Strings(index);
        canvas->GetBrush()->SetStyle(bsClear);
        DrawText(canvas->GetHandle(), name.c_str(), int(name.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
};

void BM_PlatformOwnerDrawnComboDropped(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 300);
        auto* combo = new TComboBox(form);
        combo->SetParent(form);
        combo->SetStyle(csOwnerDrawFixed);
        combo->SetBounds(10, 10, 49, 21);
        TcxColorComboBoxProperties properties(nullptr);
        properties.SetPrepareList(cxplX11);
        for (Integer i = 0; i < properties.ListCount(); ++i)
            combo->AddItem(properties.GetItemDescription(i),
                           reinterpret_cast<TObject*>(std::intptr_t(properties.GetColorByIndex(i))));
        TSwatchPainter painter;
        painter.Combo = combo;
        combo->OnDrawItem = TDrawItemEvent(&painter, &TSwatchPainter::DrawItem);
        combo->SetItemIndex(properties.IndexOfColorValue(Variant(Integer(clRed))));
        form->Show();
        combo->SetFocus();
        test_driver::PumpUntilIdle();
        for (auto _ : state) {
            test_driver::PressKey(VK_F4);
            test_driver::PumpUntilIdle();
            test_driver::PressKey(VK_ESCAPE);
            benchmark::DoNotOptimize(test_driver::PumpUntilIdle());
        }
        delete form;
    });
}
BENCHMARK(BM_PlatformOwnerDrawnComboDropped)->Unit(benchmark::kMillisecond);

// The dropped list as a surface of its own, made for each drop as a popup window is: the frame,
// then eight rows from the selected colour on, each its ground (the selected one highlighted), a
// framed swatch 30 wide and the name.
void BM_CairoColorListDrawing(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        TcxColorComboBoxProperties properties(nullptr);
        properties.SetPrepareList(cxplX11);
        constexpr int kRows = 8, kWidth = 49;
        const int selected = properties.IndexOfColorValue(Variant(Integer(clRed)));
        const int first = std::max(0, std::min(selected, properties.ListCount() - kRows));
        TCairoPeer peer(kWidth, 1);
        const int rowHeight = peer.Measure("Wg").cy + 2;
        for (auto _ : state) {
            peer.Resize(kWidth, kRows * rowHeight + 2);
            peer.Frame({0, 0, kWidth, kRows * rowHeight + 2}, clWindowFrame);
            for (int row = 0; row < kRows; ++row) {
                const int index = first + row;
                const TRect r{1, 1 + row * rowHeight, kWidth - 1, 1 + (row + 1) * rowHeight};
                const bool current = index == selected;
                peer.Fill(r, current ? clHighlight : clWindow);
                const TRect swatch{r.Left + 1, r.Top + 1, r.Left + 29, r.Bottom - 1};
                peer.Frame(swatch, clBtnShadow);
                peer.Fill({swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1},
                          properties.GetColorByIndex(index));
                peer.Text({r.Left + 32, r.Top, r.Right, r.Bottom}, properties.GetItemDescription(index),
                          current ? clHighlightText : clWindowText);
            }
            peer.Flush();
        }
    });
}
BENCHMARK(BM_CairoColorListDrawing)->Unit(benchmark::kMillisecond);

constexpr int kBarWidth = 400;
constexpr int kBarHeight = 24;
constexpr int kPositions = 100;

void BM_ProgressBarGradientLedsRepaint(benchmark::State& state)
{
    WithSpecialisedEditorsApplication([&state] {
        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(kBarWidth, kBarHeight);
        TcxCanvas canvas(target.GetCanvas());
        TcxProgressBarProperties properties(nullptr);
        properties.SetBarStyle(cxbsGradientLEDs);
        TcxEditStyle style(nullptr, cxsiNormal);
        TcxCustomProgressBarViewInfo viewInfo;
        for (auto _ : state) {
            for (int position = 0; position < kPositions; ++position) {
                std::unique_ptr<TcxCustomEditViewData> viewData = properties.CreateViewData(&style, true);
                viewData->Calculate(&canvas, {0, 0, kBarWidth, kBarHeight}, {-1, -1}, 0, {}, &viewInfo, false);
                viewData->EditValueToDrawValue(&canvas, Variant(position), &viewInfo);
                viewInfo.PaintOn(&canvas);
            }
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kPositions);
    });
}
BENCHMARK(BM_ProgressBarGradientLedsRepaint)->Unit(benchmark::kMillisecond);

void BM_CairoGradientLedsAndText(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBarWidth, kBarHeight);
    cairo_t* cr = cairo_create(surface);
    // A font map of its own, freed before the platform shuts fontconfig down at exit.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("Liberation Sans 8");
    pango_layout_set_font_description(layout, font);
    const int thickness = ProgressBarLedThickness(kBarHeight);
    const auto setColor = [cr](TColor color) {
        const unsigned c = unsigned(color);
        cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    };
    for (auto _ : state) {
        for (int position = 0; position < kPositions; ++position) {
            setColor(TColor(0xFFFFFF));
            cairo_rectangle(cr, 0, 0, kBarWidth, kBarHeight);
            cairo_fill(cr);
            const int filled = ProgressBarLength(position, 0, 100, kBarWidth);
            for (const TcxProgressBarSegment& led : ProgressBarSegments(filled, kBarWidth, thickness, false)) {
                setColor(ProgressBarGradientColor(TColor(0x800000), TColor(0xFFFFFF), led.From, kBarWidth));
                cairo_rectangle(cr, led.From, 0, led.To - led.From, kBarHeight);
                cairo_fill(cr);
            }
            const std::string text = std::to_string(position) + " %";
            pango_layout_set_text(layout, text.c_str(), -1);
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout, &width, &height);
            setColor(TColor(0));
            cairo_move_to(cr, (kBarWidth - width) / 2, (kBarHeight - height) / 2);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPositions);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoGradientLedsAndText)->Unit(benchmark::kMillisecond);


// --- The image editor ---------------------------------------------------------------------------

constexpr int kPhotoWidth = 2000;
constexpr int kPhotoHeight = 1500;
constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 300;

// A photograph-like picture: smooth gradients with some detail, compressed at quality 85.
const std::vector<std::uint8_t>& Photo()
{
    static const std::vector<std::uint8_t> bytes = [] {
        JpegPixels pixels;
        pixels.Width = kPhotoWidth;
        pixels.Height = kPhotoHeight;
        pixels.Bgr.resize(std::size_t(kPhotoWidth) * kPhotoHeight * 3);
        for (int y = 0; y < kPhotoHeight; ++y)
            for (int x = 0; x < kPhotoWidth; ++x) {
                std::uint8_t* p = &pixels.Bgr[(std::size_t(y) * kPhotoWidth + x) * 3];
                p[0] = std::uint8_t(128 + 100 * std::sin(x * 0.01));
                p[1] = std::uint8_t(y * 255 / kPhotoHeight);
                p[2] = std::uint8_t((x / 40 + y / 40) % 2 == 0 ? 200 : 60);
            }
        return EncodeJpeg(pixels, 85, false, false);
    }();
    return bytes;
}

// rescale: each paint follows a change of the picture, so the picture is scaled again; otherwise
// a repaint draws the picture as the editor last scaled it.
void PaintStretchedJpeg(benchmark::State& state, bool rescale)
{
    WithSpecialisedEditorsApplication([&state, rescale] {
        auto* form = new TForm(nullptr);
        form->SetBounds(0, 0, kEditorWidth + 40, kEditorHeight + 60);
        auto* image = new TcxImage(form);
        image->SetParent(form);
        image->SetBounds(10, 10, kEditorWidth, kEditorHeight);
        image->GetProperties()->SetStretch(true);
        image->GetProperties()->SetGraphicClass(ClassOf<TJPEGImage>());
        form->Show();
        const std::vector<std::uint8_t>& photo = Photo();
        image->SetEditValue(Variant(AnsiString(reinterpret_cast<const char*>(photo.data()), photo.size())));
        test_driver::PumpUntilIdle();

        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(kEditorWidth, kEditorHeight);
        TcxCanvas canvas(target.GetCanvas());
        auto* viewInfo = static_cast<TcxImageViewInfo*>(image->GetEditViewInfo());
        viewInfo->PaintOn(&canvas); // decodes the JPEG once
        for (auto _ : state) {
            if (rescale)
                viewInfo->PictureChanged();
            viewInfo->PaintOn(&canvas);
            benchmark::ClobberMemory();
        }
        delete form;
    });
}

void BM_ImageEditStretchedJpeg(benchmark::State& state)
{
    PaintStretchedJpeg(state, true);
}
BENCHMARK(BM_ImageEditStretchedJpeg)->Unit(benchmark::kMillisecond);

void BM_ImageEditStretchedJpegRepaint(benchmark::State& state)
{
    PaintStretchedJpeg(state, false);
}
BENCHMARK(BM_ImageEditStretchedJpegRepaint)->Unit(benchmark::kMillisecond);

void BM_CairoScalesTheSamePixels(benchmark::State& state)
{
    const JpegPixels decoded = DecodeJpeg(Photo());
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_RGB24, decoded.Width, decoded.Height);
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int y = 0; y < decoded.Height; ++y)
        for (int x = 0; x < decoded.Width; ++x) {
            const std::uint8_t* p = &decoded.Bgr[(std::size_t(y) * decoded.Width + x) * 3];
            auto* out = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride) + x;
            *out = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
    cairo_surface_mark_dirty(source);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kEditorWidth, kEditorHeight);
    cairo_t* cr = cairo_create(surface);
    // The editor's client area inside its 1-pixel border, and the picture fitted in proportion.
    const double inner = kEditorWidth - 2;
    const double scale = inner / kPhotoWidth;
    for (auto _ : state) {
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_translate(cr, 1, 1);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(surface);
        benchmark::ClobberMemory();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_destroy(source);
}
BENCHMARK(BM_CairoScalesTheSamePixels)->Unit(benchmark::kMillisecond);

} // namespace
