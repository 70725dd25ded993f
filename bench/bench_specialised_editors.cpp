// 500 check boxes painted in place (no window of their own, as bar edit items paint them) side by
// side with a form of 500 platform check-box windows repainted through the message loop. One
// iteration paints all 500; the in-place case lays each one out from its properties first, as a
// host does for every paint.
#include "controls/editors/edit_style.h"
#include "controls/editors/editors_unit.h"
#include "controls/editors/specialised/check_box_view.h"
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
#include "platform/forms/std_buttons.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"
#include "platform/user/test_driver.h"
#include "platform/user/window_api.h"

#include <benchmark/benchmark.h>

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

void WithApplication(const std::function<void()>& body)
{
    InitializeGdi();
    HeadlessConfig config;
    config.ScreenWidth = 1024;
    config.ScreenHeight = 768;
    InitializeWindowSystem(CreateHeadlessBackend(config));
    InitializeGraphics();
    InitializeControls();
    InitializeForms();
    InitializeFoundationDrawing();
    InitializeControlUnit();
    InitializeLookAndFeelUnit();
    InitializeContainerUnit();
    InitializeEditorsUnit();
    InitializeSpecialisedEditors();
    body();
    FinalizeSpecialisedEditors();
    FinalizeEditorsUnit();
    FinalizeContainerUnit();
    FinalizeLookAndFeelUnit();
    FinalizeControlUnit();
    FinalizeFoundationDrawing();
    FinalizeForms();
    FinalizeControls();
    FinalizeGraphics();
    FinalizeWindowSystem();
    FinalizeGdi();
}

void BM_CheckBoxesPaintedInPlace(benchmark::State& state)
{
    WithApplication([&state] {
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

void BM_PlatformCheckBoxWindows(benchmark::State& state)
{
    WithApplication([&state] {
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

} // namespace
