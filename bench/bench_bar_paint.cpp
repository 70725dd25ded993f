// Repainting a bar of 100 buttons with glyph and caption through the bar window, its item controls
// and the base painter, beside drawing the same rectangles, glyphs and captions straight through
// the platform's calls and through Cairo and Pango; and hot tracking from one button to the next, which must repaint only the
// two buttons concerned (counted per move).
#include "controls/bars/bar.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/draw_image.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/display_backend.h"

#include "bench/bar_bench_support.h"
#include "bench/cairo_bench_support.h"

#include <benchmark/benchmark.h>

#include <set>
#include <string>

namespace
{
constexpr int kButtons = 100;

// A bar window that lays its buttons out in one row and paints on a given DC.
class TBenchBarControl : public TBarBenchControl
{
public:
    using TBarBenchControl::TBarBenchControl;
    void RepaintItem(TdxBarItemControl* control) override
    {
        Repainted.insert(control);
        ++RepaintCount;
    }
    void DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor) override
    {
        TRect rect = r;
        FillRect(dc, &rect, brush);
    }
    void DoRebuildBar(bool recreate) override
    {
        TCustomdxBarControl::DoRebuildBar(recreate);
        GetViewInfo()->Clear();
        int x = 2;
        for (int i = 0; i < GetItemLinks()->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = GetItemLinks()->GetShownLink(i);
            TdxBarItemControl* control = link->GetControl();
            const TRect r{x, 2, x + control->CalcHeight(), 2 + control->CalcWidth()};
            link->SetItemRect(r);
            control->GetViewInfo()->SetBounds(r);
            GetViewInfo()->AddItemControlViewInfo(control->GetViewInfo());
            x = r.Right;
        }
    }
    void PaintOn(HDC dc)
    {
        GetCanvas()->SetHandle(dc);
        Paint();
        GetCanvas()->SetHandle(nullptr);
    }
    std::set<TdxBarItemControl*> Repainted;
    int RepaintCount = 0;
};

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TImageList* Images = nullptr;
    TBenchBarControl* Window = nullptr;
    TBitmap Target;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        auto* s = new Scene;
        const TBarBenchScene base = MakeBarBenchScene(kButtons, clNavy, {3, 3, 13, 13});
        s->Form = base.Form;
        s->Manager = base.Manager;
        s->Images = base.Images;
        TdxBar* bar = base.Bar;
        s->Window = new TBenchBarControl(s->Manager);
        s->Window->SetParent(s->Form);
        s->Window->SetBounds(0, 0, 7000, 30);
        s->Window->SetItemLinks(bar->GetItemLinks());
        s->Window->HandleNeeded();
        s->Window->RebuildBar(true);
        s->Target.SetPixelFormat(pf32bit);
        s->Target.SetSize(7000, 30);
        return s;
    }();
    return *scene;
}

void BM_RepaintBar(benchmark::State& state)
{
    Scene& s = GetScene();
    HDC dc = s.Target.GetCanvas()->GetHandle();
    for (auto _ : state)
        s.Window->PaintOn(dc);
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_RepaintBar);

// The same picture by hand: the background, then per button its glyph and its caption.
void BM_DirectBarDrawing(benchmark::State& state)
{
    Scene& s = GetScene();
    HDC dc = s.Target.GetCanvas()->GetHandle();
    TdxBarItemLinks* links = s.Window->GetItemLinks();
    for (auto _ : state) {
        TRect all{0, 0, 7000, 30};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        SelectObject(dc, s.Manager->GetFont()->GetHandle());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (int i = 0; i < links->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = links->GetShownLink(i);
            const TRect r = link->GetItemRect();
            const TRect glyph{r.Left + 3, r.Top + 3, r.Left + 19, r.Top + 19};
            DrawImageInMode(dc, glyph, glyph, nullptr, s.Images, 0, idmNormal);
            TRect text{r.Left + 23, r.Top, r.Right, r.Bottom};
            AnsiString caption = link->GetCaption();
            DrawText(dc, caption.c_str(), int(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        }
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_DirectBarDrawing);

// The same picture through Cairo and Pango, at the same places.
void BM_CairoBarDrawing(benchmark::State& state)
{
    Scene& s = GetScene();
    TCairoPeer peer(7000, 30);
    TdxBarItemLinks* links = s.Window->GetItemLinks();
    for (auto _ : state) {
        peer.Fill({0, 0, 7000, 30}, clBtnFace);
        for (int i = 0; i < links->GetShownLinkCount(); ++i) {
            TdxBarItemLink* link = links->GetShownLink(i);
            const TRect r = link->GetItemRect();
            peer.Glyph(r.Left + 3, r.Top + 3);
            peer.Text({r.Left + 23, r.Top, r.Right, r.Bottom}, link->GetCaption(), clBtnText);
        }
        peer.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_CairoBarDrawing);

// Hot tracking moves from each button to the next; the counters give the controls repainted per
// move (distinct controls, and calls).
void BM_HotTrackNextButton(benchmark::State& state)
{
    Scene& s = GetScene();
    TdxBarItemLinks* links = s.Window->GetItemLinks();
    int index = 0;
    double distinct = 0, calls = 0;
    std::int64_t moves = 0;
    s.Window->HotTrackControl(links->GetShownLink(0)->GetControl());
    for (auto _ : state) {
        index = (index + 1) % kButtons;
        s.Window->Repainted.clear();
        s.Window->RepaintCount = 0;
        s.Window->HotTrackControl(links->GetShownLink(index)->GetControl());
        distinct += double(s.Window->Repainted.size());
        calls += s.Window->RepaintCount;
        ++moves;
    }
    state.counters["controls_per_move"] = moves > 0 ? distinct / double(moves) : 0;
    state.counters["repaints_per_move"] = moves > 0 ? calls / double(moves) : 0;
}
BENCHMARK(BM_HotTrackNextButton);
} // namespace

BENCHMARK_MAIN();
