#pragma once

#include "controls/bars/bars_startup.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/ribbon/bar_skin.h"
#include "controls/ribbon/ribbon_form.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_skin.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/custom_control.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

// Stands in for the ribbon until it lands: a top-aligned window that makes a caption helper for
// itself, binds it to the ribbon form it is put on, and draws the caption, frame and caption
// buttons with a ribbon skin as the ribbon's painter does. Below the caption it shows the
// groups area. It also previews keys, logging what reaches it.
class TTestRibbonWindow : public TCustomControl, public IdxRibbonFormNonClientPainter, public IdxRibbonKeyPreview
{
public:
    explicit TTestRibbonWindow(TComponent* owner) : TCustomControl(owner)
    {
        SetScheme("Blue");
        FHelper = std::make_unique<TdxRibbonFormCaptionHelper>(this);
        SetAlign(alTop);
        SetHeight(CaptionHeight + 40);
    }
    ~TTestRibbonWindow() override
    {
        if (auto* form = dynamic_cast<TdxCustomRibbonForm*>(GetParent()))
            form->SetCaptionHelper(nullptr);
        FHelper.reset();
    }

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IdxRibbonFormNonClientPainter, IdxRibbonKeyPreview>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    void SetParent(TWinControl* parent) override
    {
        if (auto* old = dynamic_cast<TdxCustomRibbonForm*>(GetParent()))
            old->SetCaptionHelper(nullptr);
        TCustomControl::SetParent(parent);
        if (auto* form = dynamic_cast<TdxCustomRibbonForm*>(parent)) {
            form->SetCaptionHelper(FHelper.get());
            FHelper->Calculate();
        }
    }

    void SetScheme(std::string_view name)
    {
        if (BarSkinManager()->Count() == 0)
            RegisterRibbonSkins();
        Skin = dynamic_cast<TdxCustomRibbonSkin*>(BarSkinManager()->SkinByName(name));
        if (HandleAllocated())
            Invalidate();
    }

    TdxRibbonFormCaptionHelper* Helper() const { return FHelper.get(); }

    // --- IdxRibbonFormNonClientPainter --------------------------------------------------------
    void DrawRibbonFormCaption(TcxCanvas* canvas, const TRect& rect, const AnsiString& text, bool active,
                               bool zoomed) override
    {
        Skin->DrawFormCaption(canvas->GetHandle(), rect, active, zoomed);
        TFont* font = canvas->GetFont();
        font->SetName("Tahoma");
        font->SetHeight(-11);
        font->SetColor(Skin->GetTextColor(active ? 0 : 1));
        canvas->GetBrush()->SetStyle(bsClear);
        TRect bounds = FHelper->GetTextBounds();
        DrawTextOnDC(canvas->GetHandle(), text, bounds,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        canvas->GetBrush()->SetStyle(bsSolid);
        ++CaptionDraws;
    }
    void DrawRibbonFormBorders(TcxCanvas* canvas, const TRect& rect, const TRect& borders, bool active) override
    {
        Skin->DrawFormBorders(canvas->GetHandle(), rect, borders, CaptionHeight, active);
    }
    void DrawRibbonFormBorderIcon(TcxCanvas* canvas, const TRect& rect, int glyphKind, int state) override
    {
        Skin->DrawFormCaptionButton(canvas->GetHandle(), rect, glyphKind, state);
        IconDraws.push_back({glyphKind, state});
    }
    int GetCaptionHeight() override { return CaptionHeight; }
    TColor GetCaptionAreaColor() override { return Skin->GetPartColor(15, 0); }
    HRGN GetApplicationButtonRegion() override { return nullptr; }
    void RepaintCaptionToolbar(bool) override {}
    void SyncDocumentNameWithMDIChild() override { ++DocumentNameSyncs; }
    void CheckHiddenState() override {}

    // --- IdxRibbonKeyPreview ---------------------------------------------------------------
    void KeyDown(Word& key, TShiftState shift) override
    {
        PreviewedKeys.push_back({key, shift.Contains(ssCtrl)});
        if (key == VK_F1 && shift.Contains(ssCtrl)) {
            GroupsShown = !GroupsShown;
            key = 0;
        }
    }

    struct IconDraw
    {
        int Glyph;
        int State;
        bool operator==(const IconDraw&) const = default;
    };
    struct PreviewedKey
    {
        Word Key;
        bool Ctrl;
    };

    // The ribbon's caption height without composition: max(SM_CYCAPTION - 1, SM_CYSIZE) + 6.
    int CaptionHeight = std::max(GetSystemMetrics(SM_CYCAPTION) - 1, GetSystemMetrics(SM_CYSIZE)) + 6;
    TdxCustomRibbonSkin* Skin = nullptr;
    std::vector<IconDraw> IconDraws;
    std::vector<PreviewedKey> PreviewedKeys;
    int CaptionDraws = 0;
    int DocumentNameSyncs = 0;
    bool GroupsShown = true;

protected:
    void Paint() override
    {
        HDC dc = GetCanvas()->GetHandle();
        const TRect client = GetClientRect();
        Skin->DrawTabGroupsArea(dc, {client.Left, CaptionHeight, client.Right, client.Bottom});
        TcxCanvas canvas(GetCanvas());
        FHelper->PaintCaption(&canvas);
    }

private:
    std::unique_ptr<TdxRibbonFormCaptionHelper> FHelper;
};

// A ribbon form that records the WM_SYSCOMMANDs it receives (before handling them) and can hold
// them back, so that a test sees what a click posted without the window being closed or resized.
class TLoggingRibbonForm : public TdxRibbonForm
{
public:
    explicit TLoggingRibbonForm(TComponent* owner) : TdxRibbonForm(owner) {}
    std::vector<WPARAM> SysCommands;
    bool SwallowSysCommands = true;

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == WM_SYSCOMMAND) {
            SysCommands.push_back(message.WParam & 0xFFF0);
            if (SwallowSysCommands)
                return;
        }
        TdxRibbonForm::WndProc(message);
    }
};

// A headless application with the ribbon skins and the ribbon form classes, and one ribbon form
// (400 x 300 at 50, 50) with a test ribbon on it.
class RibbonFormTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        ASSERT_TRUE(GdiPlusAvailable());
        InitializeImaging();
        InitializeBarsUnit();
        InitializeRibbonFormUnit();
    }
    void TearDown() override
    {
        delete Form;
        test_driver::PumpUntilIdle();
        FinalizeBarSkinManager();
        FinalizeRibbonFormUnit();
        FinalizeBarsUnit();
        FinalizeImaging();
        FoundationAppTest::TearDown();
    }
    // Shows the form with a ribbon on it.
    void ShowRibbonForm(const AnsiString& caption = "Справочник организаций"_cp)
    {
        Form = new TLoggingRibbonForm(nullptr);
        Form->SetBounds(50, 50, 400, 300);
        Form->SetCaption(caption);
        Ribbon = new TTestRibbonWindow(Form);
        Ribbon->SetParent(Form);
        Form->Show();
        test_driver::PumpUntilIdle();
    }
    HWND FormHandle() { return Form->GetHandle(); }
    // A point of the form's window in screen coordinates (window coordinates given).
    TPoint WindowPoint(int x, int y)
    {
        TRect r;
        GetWindowRect(FormHandle(), &r);
        return {r.Left + x, r.Top + y};
    }
    // The centre of a caption button, in screen coordinates.
    TPoint ButtonCentre(int button)
    {
        const TRect r = Ribbon->Helper()->GetButtonRect(button);
        return test_driver::ScreenPointOf(Ribbon->GetHandle(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
    LRESULT HitTestAt(const TPoint& screen)
    {
        return SendMessage(FormHandle(), WM_NCHITTEST, 0, PointToLParam(screen));
    }

    TLoggingRibbonForm* Form = nullptr;
    TTestRibbonWindow* Ribbon = nullptr;
};
