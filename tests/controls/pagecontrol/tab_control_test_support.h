#pragma once

#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tab_control_properties.h"
#include "tests/controls/foundation/foundation_app_test_support.h"
#include "tests/controls/pagecontrol/stand_in_painter.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The message of the exception the action raises.
inline std::string ErrorOf(const std::function<void()>& action)
{
    // Only Exception and types derived from it are caught; anything else passes on to the caller.
    // A call that succeeds gives "no error", so a comparison with an expected message then fails
    // with readable text.
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "no error";
}

// A tab control that publishes the tab control's properties, its tabs and its selection.
class TTestTabControl : public TcxCustomTabControl
{
    DECLARE_CLASS(TTestTabControl, TcxCustomTabControl)

public:
    using TOwnerType = TComponent;
    explicit TTestTabControl(TComponent* owner) : TcxCustomTabControl(owner) {}
    TStandInPainter* StandIn() const { return dynamic_cast<TStandInPainter*>(GetPainter()); }
};

// A headless form with the stand-in painters registered, and a log of the selection events.
class TabControlTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        StandInMetrics::Reset();
        RegisterStandInPainters();
        Events.clear();
    }
    void TearDown() override
    {
        // Controls from MakeControl are owned by the form and go with it, so this has to come
        // before their painters are unregistered. Form is nulled so that the base TearDown does
        // not meet a dangling pointer.
        delete Form;
        Form = nullptr;
        UnregisterStandInPainters();
        StandInMetrics::Reset();
        FoundationFormTest::TearDown();
    }

    TTestTabControl* MakeControl(std::initializer_list<const char*> captions, int width = 300, int height = 120)
    {
        auto* control = new TTestTabControl(Form);
        control->SetParent(Form);
        control->SetBounds(10, 10, width, height);
        for (const char* caption : captions)
            control->GetTabs()->Add(caption);
        // The handlers are attached after the captions are added, so nothing raised while filling
        // reaches the log.
        control->OnChanging = TcxTabChangingEvent([this](TObject* sender, bool& allow) {
            Events.push_back("changing " + std::to_string(static_cast<TcxCustomTabControl*>(sender)->GetTabIndex()));
            // Read when the event fires, so a test can set AllowChange to false after the control
            // is made.
            allow = AllowChange;
        });
        control->OnChange = TNotifyEvent([this](TObject* sender) {
            Events.push_back("change " + std::to_string(static_cast<TcxCustomTabControl*>(sender)->GetTabIndex()));
        });
        return control;
    }
    // The centre of a visible tab in the control's client coordinates.
    static TPoint TabCentre(TcxCustomTabControl* control, int visibleIndex)
    {
        const TRect r = control->GetTabs()->GetVisibleTab(visibleIndex)->ShownRect();
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    static TPoint ButtonCentre(TTestTabControl* control, TcxPCNavigatorButton button)
    {
        const TRect r = control->StandIn()->ButtonRect(button);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    void ClickAt(TcxCustomTabControl* control, TPoint client, unsigned modifiers = test_driver::kNoModifier)
    {
        (void)modifiers;
        // Click works in screen coordinates, so the client point is converted through the
        // control's window first.
        test_driver::Click(test_driver::ScreenPointOf(control->GetHandle(), client));
    }

    std::vector<std::string> Events;
    bool AllowChange = true;
};

// Three 16 x 16 tab pictures drawn in code on a magenta mask colour: a folder, a globe and a
// star.
inline void AddTabPictures(TCustomImageList& images)
{
    images.SetSize(16, 16);
    const TColor mask = clFuchsia;
    for (int picture = 0; picture < 3; ++picture) {
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(16, 16);
        TCanvas* c = bitmap.GetCanvas();
        c->GetBrush()->SetColor(mask);
        // Whatever the picture does not cover keeps the mask colour, which AddMasked below turns
        // transparent.
        c->FillRect({0, 0, 16, 16});
        c->GetPen()->SetColor(TColor(0x204060));
        switch (picture) {
        case 0: {  // folder
            c->GetBrush()->SetColor(TColor(0x4AC8F0));
            const std::vector<TPoint> tab{{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
            c->Polygon(tab);
            c->GetPen()->SetColor(TColor(0x2A90C0));
            c->MoveTo(2, 7);
            c->LineTo(14, 7);
            break;
        }
        case 1: {  // globe
            c->GetBrush()->SetColor(TColor(0xE0A040));
            c->GetPen()->SetColor(TColor(0x804010));
            c->Ellipse(1, 1, 15, 15);
            c->MoveTo(8, 2);
            c->LineTo(8, 14);
            c->MoveTo(2, 8);
            c->LineTo(14, 8);
            // With a clear brush the second ellipse adds just its outline; a filled one would
            // paint over the lines drawn before it.
            c->GetBrush()->SetStyle(bsClear);
            c->Ellipse(4, 1, 12, 15);
            break;
        }
        default: {  // star
            c->GetBrush()->SetColor(TColor(0x00C8FF));
            c->GetPen()->SetColor(TColor(0x0080C0));
            const std::vector<TPoint> star{{8, 1}, {10, 6}, {15, 6}, {11, 9}, {13, 14}, {8, 11}, {3, 14}, {5, 9}, {1, 6}, {6, 6}};
            c->Polygon(star);
            break;
        }
        }
        images.AddMasked(&bitmap, mask);
    }
}
