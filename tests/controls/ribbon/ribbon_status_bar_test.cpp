#include "tests/controls/ribbon/status_bar_test_support.h"

#include "controls/bars/bar_item_kinds.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/custom_panel.h"
#include "platform/rtl/exceptions.h"

namespace
{
// The main window's status bar: a text panel, the toolbar panel with the found count and a text
// panel 200 wide, the bar's font colour left to the skin, and the double-click handler.
const char* const kMainWindowText = R"(object fmMain: TStatusTestForm
  Left = 0
  Top = 0
  Width = 640
  Height = 200
  object BarManager: TdxBarManager
    object barStatus: TdxBar
      Caption = 'Status'
      DockingStyle = dsNone
      ItemLinks = <
        item
          ItemName = 'lOrgCount'
        end>
      Visible = True
    end
    object lOrgCount: TdxBarStatic
      Caption = 'Found: 0'
      Visible = ivAlways
    end
  end
  object StatusBar: TdxRibbonStatusBar
    Left = 0
    Top = 143
    Width = 632
    Height = 23
    Panels = <
      item
        PanelStyleClassName = 'TdxStatusBarTextPanelStyle'
      end
      item
        PanelStyleClassName = 'TdxStatusBarToolbarPanelStyle'
        PanelStyle.ToolbarName = 'barStatus'
      end
      item
        PanelStyleClassName = 'TdxStatusBarTextPanelStyle'
        Width = 200
      end>
    Font.Color = clDefault
    OnDblClick = StatusBarDblClick
  end
end
)";

class RibbonStatusBarTest : public StatusBarTest
{
protected:
    // The text is read before the form is shown, and the messages are pumped until idle so that
    // the bar is aligned and laid out when a test measures it. The result is null if no component
    // named StatusBar of this class was read, so callers check it before use.
    TdxRibbonStatusBar* LoadMainWindow()
    {
        TestForm = new TStatusTestForm(nullptr);
        ReadComponentText(TestForm, kMainWindowText);
        TestForm->Show();
        test_driver::PumpUntilIdle();
        return dynamic_cast<TdxRibbonStatusBar*>(TestForm->FindComponent("StatusBar"));
    }
    // The cast gives null for a panel that shows another style, such as the text panels at 0 and
    // 2. Tests that dereference the result directly must pass the index of a toolbar panel.
    TdxStatusBarToolbarPanelStyle* ToolbarStyle(TdxCustomStatusBar* bar, Integer index)
    {
        return dynamic_cast<TdxStatusBarToolbarPanelStyle*>(bar->GetPanels()->GetItem(index)->GetPanelStyle());
    }
    // A bar with a toolbar panel whose toolbar is a new bar of a new manager.
    TdxRibbonStatusBar* BarWithToolbar(TdxBar*& toolbar)
    {
        // Panel 0 is a text panel and panel 1 the toolbar panel, which is therefore the last one
        // and stretches unless the caller adds another after it. The toolbar is handed over as an
        // object here, so no lookup by name takes part.
        auto* form = NewForm();
        auto* manager = new TdxBarManager(form);
        toolbar = manager->GetBars()->AddBar();
        static_cast<TComponent*>(toolbar)->SetName("barStatus");
        auto* bar = NewBar<TdxRibbonStatusBar>(form);
        AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
        AddPanel(bar, ClassOf<TdxStatusBarToolbarPanelStyle>());
        ToolbarStyle(bar, 1)->SetToolbar(toolbar);
        return bar;
    }
};

TEST_F(RibbonStatusBarTest, TheMainWindowsBarLoadsItsPanelsAndTakesTextsByIndex)
{
    TdxRibbonStatusBar* bar = LoadMainWindow();
    ASSERT_NE(bar, nullptr);
    TdxStatusBarPanels* panels = bar->GetPanels();
    ASSERT_EQ(panels->Count(), 3);
    EXPECT_EQ(bar->GetHeight(), 23);
    // The form text has no Align entry, so the bottom alignment comes from the bar itself.
    EXPECT_EQ(bar->GetAlign(), alBottom);
    EXPECT_EQ(bar->GetPainter(), ClassOf<TdxRibbonStatusBarPainter>());
    EXPECT_NE(dynamic_cast<TdxStatusBarTextPanelStyle*>(panels->GetItem(0)->GetPanelStyle()), nullptr);
    ASSERT_NE(ToolbarStyle(bar, 1), nullptr);
    EXPECT_EQ(ToolbarStyle(bar, 1)->GetToolbar(), TestForm->FindComponent("barStatus"));
    EXPECT_EQ(panels->GetItem(2)->GetEffectiveWidth(), 200);

    panels->GetItem(0)->SetText("Регион не выбран"_cp);
    panels->GetItem(2)->SetText("Санкт-Петербург"_cp);
    EXPECT_EQ(panels->GetItem(0)->GetText(), "Регион не выбран"_cp);

    // The last panel keeps its 200 (+2 border, +19 grip area); the toolbar panel, fixed and
    // without a window, is 50 + 2 wide; the first panel is fixed too and keeps its width.
    const std::vector<Integer> widths = Widths(bar);
    // Three panels and two separators make five entries. The last entry takes what is left of the
    // client width after 2 for the insets, two panels of 50 + 2 and two separators of 3: with a
    // client width of 632 that is 632 - 112 = 520.
    ASSERT_EQ(widths.size(), 5u);
    EXPECT_EQ(widths[2], 52);
    EXPECT_EQ(widths[4], bar->GetClientWidth() - 2 - 52 - 3 - 52 - 3);

    // The point is in client coordinates and falls in the first panel. The count proves that the
    // handler named in the form text was bound to the form's method while reading.
    test_driver::DoubleClick(test_driver::ScreenPointOf(bar->GetHandle(), TPoint{20, 10}));
    EXPECT_EQ(TestForm->DoubleClicks, 1);
}

TEST_F(RibbonStatusBarTest, PanelStyleNamesAndTheToolbarNameRoundTrip)
{
    LoadMainWindow();
    const AnsiString written = WriteComponentText(TestForm);
    EXPECT_NE(written.find("PanelStyleClassName = 'TdxStatusBarToolbarPanelStyle'"), AnsiString::npos) << written;
    EXPECT_NE(written.find("PanelStyle.ToolbarName = 'barStatus'"), AnsiString::npos) << written;

    // The written text is read into a second form and written again; equal texts show that nothing
    // is lost or altered on the way. This form is not held in TestForm, so the test deletes it
    // itself.
    auto* again = new TStatusTestForm(nullptr);
    ReadComponentText(again, written);
    EXPECT_EQ(WriteComponentText(again), written);
    auto* bar = dynamic_cast<TdxRibbonStatusBar*>(again->FindComponent("StatusBar"));
    ASSERT_NE(bar, nullptr);
    // The name must resolve within the form being read: the toolbar found is the second form's
    // barStatus, not the one of the first form, which still exists.
    EXPECT_EQ(ToolbarStyle(bar, 1)->GetToolbar(), again->FindComponent("barStatus"));
    delete again;
}

TEST_F(RibbonStatusBarTest, AnUnknownToolbarNameLeavesThePanelEmpty)
{
    std::string text = kMainWindowText;
    // 25 is the length of the text being replaced, ToolbarName = 'barStatus' with its quotes, and
    // must change along with it. A name that matches no bar gives a null toolbar and raises
    // nothing.
    text.replace(text.find("ToolbarName = 'barStatus'"), 25, "ToolbarName = 'barNone'");
    TestForm = new TStatusTestForm(nullptr);
    ReadComponentText(TestForm, text);
    auto* bar = dynamic_cast<TdxRibbonStatusBar*>(TestForm->FindComponent("StatusBar"));
    EXPECT_EQ(ToolbarStyle(bar, 1)->GetToolbar(), nullptr);
}

TEST_F(RibbonStatusBarTest, ResolvingAToolbarWithoutABarManagerRaises)
{
    std::string text = kMainWindowText;
    // This cuts everything from the manager up to the status bar, the toolbar barStatus included,
    // while the panel still names its toolbar. Both searches start at the indentation, so the
    // remaining text stays well formed. The name is then resolved with no manager on the form,
    // which raises out of ReadComponentText.
    const std::size_t from = text.find("  object BarManager");
    text.erase(from, text.find("  object StatusBar") - from);
    TestForm = new TStatusTestForm(nullptr);
    try {
        ReadComponentText(TestForm, text);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.Message()).find("A bar manager cannot be found for the status bar"), std::string::npos)
            << e.Message();
    }
}

// Covers three rules, each with its own message: one bar to a form, a form as the owner, and a
// form as the parent. The first two are enforced by the constructor, the last by SetParent.
TEST_F(RibbonStatusBarTest, OwnersAndParentsMustBeForms)
{
    auto* form = NewForm();
    NewBar<TdxRibbonStatusBar>(form);
    try {
        new TdxRibbonStatusBar(form);
        ADD_FAILURE() << "a second bar was made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "There should be only one TdxRibbonStatusBar instance on the form");
    }
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    try {
        new TdxRibbonStatusBar(panel);
        ADD_FAILURE() << "a panel owned a bar";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TdxRibbonStatusBar should have TCustomForm as its Owner");
    }
    // A second form is needed because the first already has its bar, and another one there would
    // raise before the parent could be tested.
    auto* other = new TStatusTestForm(nullptr);
    auto* bar = new TdxRibbonStatusBar(other);
    try {
        bar->SetParent(panel);
        ADD_FAILURE() << "a panel became the parent";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TdxRibbonStatusBar should have TCustomForm as its Parent");
    }
    // The refused call must leave the parent as it was, so that a valid form can still be set
    // afterwards.
    EXPECT_EQ(bar->GetParent(), nullptr);
    bar->SetParent(other);
    EXPECT_EQ(bar->GetParent(), other);
    delete other;
}

TEST_F(RibbonStatusBarTest, TheBarGrowsToTheToolbarsContentAndBorder)
{
    SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
    StandInToolbarWindow::Content = {96, 22};
    TdxBar* toolbar = nullptr;
    TdxRibbonStatusBar* bar = BarWithToolbar(toolbar);
    test_driver::PumpUntilIdle();
    bar->SetHeight(23);
    EXPECT_EQ(bar->GetHeight(), 25);  // border 2 + 1 around 22
    // With 16 high content the toolbar needs 16 + 3 = 19, less than the 23 asked for, so the
    // request stands. The height is set again because the content is measured against the height
    // being requested.
    StandInToolbarWindow::Content = {96, 16};
    bar->SetHeight(23);
    EXPECT_EQ(bar->GetHeight(), 23);
}

TEST_F(RibbonStatusBarTest, AFixedToolbarPanelIsAsWideAsItsToolbar)
{
    SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
    StandInToolbarWindow::Content = {96, 17};
    TdxBar* toolbar = nullptr;
    TdxRibbonStatusBar* bar = BarWithToolbar(toolbar);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 120);
    TdxStatusBarPanel* panel = bar->GetPanels()->GetItem(1);
    EXPECT_EQ(panel->GetEffectiveWidth(), 96 + 2);
    EXPECT_EQ(Widths(bar)[2], 96 + 2 + 2);  // and the panel border
    TdxRibbonStatusBarDockControl* site = ToolbarStyle(bar, 1)->GetDockControl();
    // The dock control must cover its panel's rectangle exactly from left to right, so the toolbar
    // neither overlaps a separator nor leaves a gap.
    const TRect r = bar->GetViewInfo()->PanelRect(bar->PanelAreaBounds(), 1);
    EXPECT_EQ(site->GetLeft(), r.Left);
    EXPECT_EQ(site->GetWidth(), r.Width());

    // Not fixed, it stretches like a text panel while the others keep their widths.
    panel->SetFixed(false);
    const std::vector<Integer> widths = Widths(bar);
    EXPECT_EQ(widths[0], 52);
    EXPECT_EQ(widths[4], 122 + 19);
    // The toolbar panel gets the client width less 2 for the insets, 52 for the first panel, two
    // separators of 3, and 122 + 19 for the last panel with its grip area. With a client width of
    // 600 that leaves 399.
    EXPECT_EQ(widths[2], bar->GetClientWidth() - 2 - 52 - 3 - 3 - 122 - 19);
    EXPECT_EQ(site->GetWidth(), widths[2]);
}

TEST_F(RibbonStatusBarTest, TheLastToolbarNeverEntersTheGripStrip)
{
    SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
    TdxBar* toolbar = nullptr;
    TdxRibbonStatusBar* bar = BarWithToolbar(toolbar);
    ASSERT_TRUE(bar->IsSizeGripVisible());
    TdxRibbonStatusBarDockControl* site = ToolbarStyle(bar, 1)->GetDockControl();
    const TRect client = bar->GetClientBounds();
    // The last panel reaches the edge of the bar, but its dock control stops 19 pixels short to
    // leave the grip free. Once the grip is off only 1 pixel is kept, so the control grows by 18,
    // without any messages being pumped.
    EXPECT_EQ(site->GetLeft() + site->GetWidth(), client.Right - 19);
    bar->SetSizeGrip(false);
    EXPECT_EQ(site->GetLeft() + site->GetWidth(), client.Right - 1);  // the right inset
}

TEST_F(RibbonStatusBarTest, DeletingTheToolbarEmptiesItsPanel)
{
    SetStatusBarToolbarWindowFactory(&StandInToolbarWindow::Make);
    TdxBar* toolbar = nullptr;
    TdxRibbonStatusBar* bar = BarWithToolbar(toolbar);
    TdxStatusBarToolbarPanelStyle* style = ToolbarStyle(bar, 1);
    EXPECT_NE(style->GetDockControl()->GetBarControl(), nullptr);
    // The style must drop its pointer when the toolbar is destroyed from outside, and the dock
    // control must lose its window. The panel then falls back to 50, the width of a toolbar panel
    // without a window.
    delete toolbar;
    EXPECT_EQ(style->GetToolbar(), nullptr);
    EXPECT_EQ(style->GetDockControl()->GetBarControl(), nullptr);
    EXPECT_EQ(bar->GetPanels()->GetItem(1)->GetEffectiveWidth(), 50);
}

// Counts the repaint requests that reach the bar through Changed.
class TCountingRibbonStatusBar : public TdxRibbonStatusBar
{
public:
    using TdxRibbonStatusBar::TdxRibbonStatusBar;
    void Changed() override
    {
        // The call is counted and then passed on, so the bar still behaves as it would without the
        // counter.
        ++Changes;
        TdxRibbonStatusBar::Changed();
    }
    int Changes = 0;
};

TEST_F(RibbonStatusBarTest, TheRibbonLinkDrawsWithItsSkinAndFollowsItsScheme)
{
    auto* form = NewForm();
    auto* ribbon = new TTestRibbon(form);
    auto* bar = NewBar<TCountingRibbonStatusBar>(form);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    // Each call captures the bar afresh, so the same lambda shows the frame before and after a
    // change. The pixel lies on the left edge, where the frame is drawn.
    const auto cornerPixel = [&] {
        TBitmap picture;
        Capture(bar, picture);
        return picture.GetCanvas()->GetPixels(0, 5);
    };
    // Unlinked: the grey frame.
    EXPECT_EQ(cornerPixel(), TColor(ColorToRGB(clBtnShadow)));
    TColor text = clDefault;
    bar->AdjustTextColor(text, true);
    EXPECT_EQ(text, clWindowText);

    bar->SetRibbon(ribbon);
    // Linking registers one handler with the ribbon, and unlinking must take it away again, as the
    // count of 0 further down checks; a handler left behind would still be called for a bar that
    // no longer follows the ribbon.
    EXPECT_EQ(ribbon->ColorSchemeChangedHandlers().Count(), 1);
    const TColor blue = cornerPixel();
    EXPECT_NE(blue, TColor(ColorToRGB(clBtnShadow)));
    // The variable goes in holding the result of the call before, no longer clDefault, and the
    // skin's colour still replaces it. The flag picks between the skin's text colours 10 and 11.
    bar->AdjustTextColor(text, true);
    EXPECT_EQ(text, ribbon->GetStatusBarSkin()->GetTextColor(10));
    bar->AdjustTextColor(text, false);
    EXPECT_EQ(text, ribbon->GetStatusBarSkin()->GetTextColor(11));

    const int before = bar->Changes;
    ribbon->SetScheme("Black");
    // Only an increase is required, since one scheme change may ask for more than one repaint.
    EXPECT_GT(bar->Changes, before);
    EXPECT_NE(cornerPixel(), blue);

    // A component that is no ribbon unlinks, and so does the ribbon's destruction.
    bar->SetRibbon(new TPanel(form));
    EXPECT_EQ(bar->GetRibbon(), nullptr);
    EXPECT_EQ(ribbon->ColorSchemeChangedHandlers().Count(), 0);
    bar->SetRibbon(ribbon);
    // The bar must forget a ribbon that is destroyed while linked; otherwise the next capture
    // would paint with a skin that is gone.
    delete ribbon;
    EXPECT_EQ(bar->GetRibbon(), nullptr);
    EXPECT_EQ(cornerPixel(), TColor(ColorToRGB(clBtnShadow)));
}

}  // namespace
