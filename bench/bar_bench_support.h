#pragma once

// The scene the bar benchmarks share: the units started on the headless display, a form with a
// bar manager, an image list of one 16 x 16 glyph and a bar of glyph-and-caption buttons.
#include "controls/bars/bar.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/drawing_startup.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/controls_startup.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/forms/forms_startup.h"
#include "platform/forms/image_list.h"
#include "platform/forms/std_controls_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/user/display_backend.h"

#include <string>

// A toolbar window with the answers every bar benchmark gives.
class TBarBenchControl : public TCustomdxBarControl
{
public:
    using TCustomdxBarControl::TCustomdxBarControl;
    TClass GetAccessibilityHelperClass() override { return ClassOf<TObject>(); }
    TBitmap* GetBackgroundBitmap() override { return nullptr; }
    int GetSeparatorSize() override { return GetPainter()->GetBarSeparatorSize(); }
    bool IsMainMenu() override { return false; }
    TClass GetViewInfoClass() override { return ClassOf<TCustomdxBarControlViewInfo>(); }
    void SetMarkState(int) override {}
    void UpdateFont() override { UpdateCanvasFont(); }
    int GetKind() override { return kBarKindToolbar; }
};

struct TBarBenchScene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
    TImageList* Images = nullptr;
    TdxBar* Bar = nullptr;
};

// The units the bars need, on the headless display, started as the program starts them: the
// foundation's drawing layer (and with it the bound AlphaBlend the glyphs blend through) included.
inline void StartBarBenchUnits()
{
    InitializeGdi();
    InitializeWindowSystem(CreateHeadlessBackend());
    InitializeGraphics();
    InitializeFoundationDrawing();
    InitializeControls();
    InitializeForms();
    InitializeStandardControls();
    InitializeLookAndFeelUnit();
    InitializeBarsUnit();
}

// The glyph is a square of glyphColor at glyphRect on a transparent (fuchsia) ground.
inline TBarBenchScene MakeBarBenchScene(int buttons, TColor glyphColor, const TRect& glyphRect)
{
    StartBarBenchUnits();
    TBarBenchScene s;
    s.Form = new TForm(nullptr);
    s.Form->SetBounds(0, 0, 800, 100);
    s.Manager = new TdxBarManager(s.Form);
    TBitmap glyph;
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.GetCanvas();
    c->GetBrush()->SetColor(clFuchsia);
    c->FillRect({0, 0, 16, 16});
    c->GetBrush()->SetColor(glyphColor);
    c->FillRect(glyphRect);
    s.Images = new TImageList(s.Form);
    s.Images->SetWidth(16);
    s.Images->SetHeight(16);
    s.Images->AddMasked(&glyph, clFuchsia);
    s.Manager->GetImageOptions()->SetImages(s.Images);
    s.Bar = s.Manager->GetBars()->AddBar();
    for (int i = 0; i < buttons; ++i) {
        auto* button = static_cast<TdxBarButton*>(s.Manager->CreateItem(ClassOf<TdxBarButton>()));
        button->SetCaption("Cmd " + std::to_string(i));
        button->SetImageIndex(0);
        button->SetPaintStyle(psCaptionGlyph);
        s.Bar->GetItemLinks()->AddItem(button);
    }
    return s;
}
