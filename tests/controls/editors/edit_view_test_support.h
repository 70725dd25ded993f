#pragma once

#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_host.h"
#include "controls/editors/edit_view_info.h"
#include "controls/foundation/look_and_feel.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <memory>

// An editor control as the layout sees it: a focus flag, a pressed button and the mouse capture.
struct FakeEditHost : EditViewHost
{
    TWinControl* HostControl() override { return Control; }
    TcxCustomEditStyle* ActiveStyle() override { return Style; }
    bool HostFocused() override { return Focused; }
    int PressedButtonIndex() override { return Pressed; }
    bool HasMouseCapture() override { return Capture; }
    TRect ActiveAreaRect(const TRect& bounds) override { return bounds; }
    bool NeedEraseBackground() override { return false; }
    bool IsPaintingCopy() override { return false; }
    bool HasInnerEdit() override { return false; }
    bool IsInnerEditVisible() override { return false; }
    TRect InnerEditBounds() override { return {}; }
    bool HasInnerControl() override { return false; }
    // ChildDC starts as null, so a real DC counts as foreign until a test stores that same DC
    // here.
    bool IsChildControlDC(HDC dc) override { return dc == ChildDC; }
    bool IsTransparent() override { return false; }
    bool IsNativeParentBackground() override { return false; }
    bool UsesParentColor() override { return false; }
    TSizeConstraints* SizeConstraints() override { return nullptr; }

    TWinControl* Control = nullptr;
    TcxCustomEditStyle* Style = nullptr;
    bool Focused = false;
    // Button indexes start at 0, so -1 means that no button is held down.
    int Pressed = -1;
    bool Capture = false;
    HDC ChildDC = nullptr;
};

// Properties, a style and a view data over them, with the look-and-feel and drawing started.
class EditViewTest : public FoundationAppTest
{
protected:
    void SetUp() override
    {
        FoundationAppTest::SetUp();
        InitializeLookAndFeelUnit();
        Properties = std::make_unique<TcxCustomEditProperties>(nullptr);
        Style = std::make_unique<TcxEditStyle>(nullptr, cxsiNormal);
        // A fixed kind keeps the expected sizes and colours independent of the default look.
        Style->GetLookAndFeel()->SetKind(lfOffice11);
        Host.Style = Style.get();
    }
    void TearDown() override
    {
        // The view data was made from raw pointers to the style and the properties, so it goes
        // first; the look-and-feel unit is finalized after the style that uses it is gone.
        ViewData.reset();
        Style.reset();
        Properties.reset();
        FinalizeLookAndFeelUnit();
        FoundationAppTest::TearDown();
    }

    TcxEditButton* AddButton(TcxEditButtonKind kind, int width = 0, bool leftAligned = false)
    {
        TcxEditButton* button = Properties->GetButtons()->Add();
        button->SetKind(kind);
        button->SetWidth(width);
        button->SetLeftAlignment(leftAligned);
        return button;
    }
    // A view data made after the buttons are in place (it caches their count), for the fake host.
    TcxCustomEditViewData& MakeViewData(bool inplace = false, bool withHost = true)
    {
        // A second call destroys the earlier view data, so a reference kept from the first call
        // must not be used after it.
        ViewData = TcxCustomEditViewData::CreateOf(ClassOf<TcxCustomEditViewData>(), Properties.get(), Style.get(),
                                                   inplace);
        if (withHost)
            ViewData->Edit = &Host;
        return *ViewData;
    }
    // The default point (-1, -1) lies outside bounds that start at zero or above, so the mouse is
    // over nothing unless the test passes a point.
    void Calculate(const TRect& bounds, const TPoint& p = {-1, -1}, int button = 0, TShiftState shift = {},
                   bool isMouseEvent = true)
    {
        ViewData->Calculate(Canvas.Canvas.get(), bounds, p, button, shift, &ViewInfo, isMouseEvent);
    }

    CanvasBitmap Canvas{8, 8};
    std::unique_ptr<TcxCustomEditProperties> Properties;
    std::unique_ptr<TcxEditStyle> Style;
    std::unique_ptr<TcxCustomEditViewData> ViewData;
    TcxCustomEditViewInfo ViewInfo;
    FakeEditHost Host;
};
