#pragma once

#include "controls/bars/bar.h"
#include "controls/bars/bar_component.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_startup.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/ribbon/ribbon_skin.h"
#include "controls/ribbon/ribbon_status_bar.h"
#include "controls/ribbon/status_bar.h"
#include "controls/ribbon/status_bar_painters.h"
#include "controls/ribbon/status_bar_styles.h"
#include "imaging/imaging_startup.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/std_controls_startup.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <memory>
#include <string>
#include <vector>

// A form whose published handler a status bar's description binds to by name.
class TStatusTestForm : public TForm
{
    DECLARE_CLASS(TStatusTestForm, TForm)
public:
    explicit TStatusTestForm(TComponent* owner) : TForm(owner) {}
    void StatusBarDblClick(TObject*) { ++DoubleClicks; }
    int DoubleClicks = 0;
};

// A ribbon as the status bar sees it: a skin of one scheme and the handlers told when it changes.
class TTestRibbon : public TComponent, public IdxStatusBarRibbon
{
public:
    explicit TTestRibbon(TComponent* owner) : TComponent(owner)
    {
        if (BarSkinManager()->Count() == 0)
            RegisterRibbonSkins();
        SetScheme("Blue");
    }
    TdxCustomRibbonSkin* GetStatusBarSkin() override { return FSkin; }
    TdxEventHandlerCollection& ColorSchemeChangedHandlers() override { return FHandlers; }
    // Takes the skin of that name from the skin manager and tells the handlers.
    void SetScheme(std::string_view name)
    {
        FSkin = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName(name));
        FHandlers.CallHandlers(this, nullptr);
    }

private:
    TdxCustomRibbonSkin* FSkin = nullptr;
    TdxEventHandlerCollection FHandlers;
};

// Stands in for the bar windows, which live in another library: a window of a fixed content size
// with the bar border the status toolbar's painter gives, painting the panel background as the
// real painter does and the caption of the toolbar's first link.
class StandInToolbarWindow : public IdxStatusBarToolbarWindow
{
public:
    static inline TSize Content{96, 17};
    static inline AnsiString Caption;

    StandInToolbarWindow(TdxRibbonStatusBarDockControl* site) : FControl(new Window(site))
    {
        FControl->SetParent(site);
    }
    ~StandInToolbarWindow() override { delete FControl; }
    TWinControl* GetControl() override { return FControl; }
    bool IsReady() override { return FControl->HandleAllocated(); }
    TSize CalcContentSize(Integer maxWidth) override { return {std::min(Content.cx, maxWidth), Content.cy}; }
    TRect GetBarBorderRect() override { return {2, 2, 2, 1}; }

    static std::unique_ptr<IdxStatusBarToolbarWindow> Make(TdxRibbonStatusBarDockControl* site, TdxBar*)
    {
        return std::make_unique<StandInToolbarWindow>(site);
    }

private:
    class Window : public TCustomControl
    {
    public:
        explicit Window(TdxRibbonStatusBarDockControl* site) : TCustomControl(nullptr), FSite(site) {}

    protected:
        void Paint() override
        {
            // This window has no non-client frame: its top is the dock's, where the real window's
            // border starts.
            TRect r = GetClientRect();
            r.Bottom = FSite->GetStatusBar()->GetHeight() - FSite->GetTop();
            HDC dc = GetCanvas()->GetHandle();
            if (TdxCustomRibbonSkin* skin = FSite->GetStatusBar()->GetSkin())
                skin->DrawStatusBarPanel(dc, r, FSite->GetPanel()->GetBevel() != dxpbRaised);
            else
                FillRectSolid(dc, GetClientRect(), clBtnFace);
            TColor color = clDefault;
            FSite->GetStatusBar()->AdjustTextColor(color, true);
            GetCanvas()->GetFont()->Assign(FSite->GetStatusBar()->GetFont());
            GetCanvas()->GetFont()->SetColor(color);
            GetCanvas()->GetBrush()->SetStyle(bsClear);
            TRect text{4, 2, GetWidth() - 2, GetHeight() - 1};
            DrawTextOnDC(dc, Caption, text, ConvertTextFlagsToDT(tfSingleLine | tfCenterV | tfLeft));
        }

    private:
        TdxRibbonStatusBarDockControl* FSite;
    };
    Window* FControl;
};

// A headless application with the status bars' classes registered and one shown form.
class StatusBarTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
        InitializeStandardControls();
        InitializeImaging();
        InitializeBarsUnit();
        InitializeStatusBarUnit();
        InitializeRibbonStatusBarUnit();
        if (GetClass("TStatusTestForm") == nullptr)
            RegisterClass(ClassOf<TStatusTestForm>());
    }
    void TearDown() override
    {
        SetStatusBarToolbarWindowFactory(nullptr);
        delete TestForm;
        FinalizeBarSkinManager();
        FinalizeRibbonStatusBarUnit();
        FinalizeStatusBarUnit();
        FinalizeBarsUnit();
        FinalizeImaging();
        FinalizeStandardControls();
        FoundationFormTest::TearDown();
    }
    // A shown form of the test class, 400 x 300 at (50, 50).
    TStatusTestForm* NewForm()
    {
        TestForm = new TStatusTestForm(nullptr);
        TestForm->SetBounds(50, 50, 400, 300);
        TestForm->Show();
        test_driver::PumpUntilIdle();
        return TestForm;
    }
    template <typename Bar>
    Bar* NewBar(TCustomForm* form)
    {
        auto* bar = new Bar(form);
        bar->SetParent(form);
        test_driver::PumpUntilIdle();
        return bar;
    }
    static TdxStatusBarPanel* AddPanel(TdxCustomStatusBar* bar, TClass style, Integer width = -1)
    {
        TdxStatusBarPanel* panel = bar->GetPanels()->Add();
        panel->SetPanelStyleClass(style);
        if (width >= 0)
            panel->SetWidth(width);
        return panel;
    }
    // The laid-out widths: panel, separator, panel, ...
    static std::vector<Integer> Widths(TdxCustomStatusBar* bar)
    {
        std::vector<Integer> out;
        for (Integer i = 0; i < bar->GetViewInfo()->GetWidthCount(); ++i)
            out.push_back(bar->GetViewInfo()->GetWidth(i));
        return out;
    }
    // The bar's client area as painted, in a bitmap.
    static void Capture(TWinControl* control, TBitmap& picture)
    {
        picture.SetPixelFormat(pf32bit);
        picture.SetSize(control->GetWidth(), control->GetHeight());
        control->PaintTo(picture.GetCanvas()->GetHandle(), 0, 0);
    }
    TStatusTestForm* TestForm = nullptr;
};
