/*
 * Checks where a status bar puts its panels, against pixel numbers worked out by hand. A typical
 * case builds a form and a bar, adds panels, then reads the item widths, where panels and
 * separators alternate, and compares them with what the paint kind, border width and size grip
 * should leave. Other cases come from the outside: pixels of a captured picture, hit tests, a
 * dragged corner and mouse clicks. Messages are pumped after a change to the form, so that the
 * layout has settled before it is read.
 */
#include "tests/controls/ribbon/status_bar_test_support.h"

#include "controls/foundation/registered_classes.h"
#include "platform/user/messages.h"

#include <numeric>

namespace
{
using StatusBarLayout = StatusBarTest;

TClass Text()
{
    return ClassOf<TdxStatusBarTextPanelStyle>();
}

TEST_F(StatusBarLayout, PanelStylesRegisterInOrderAndAreChosenByClassName)
{
    TcxRegisteredClasses& styles = GetRegisteredStatusBarPanelStyles();
    const std::vector<std::pair<TClass, std::string>> expected = {
        {ClassOf<TdxStatusBarTextPanelStyle>(), "Text Panel"},
        {ClassOf<TdxStatusBarContainerPanelStyle>(), "Container Panel"},
        {ClassOf<TdxStatusBarKeyboardStatePanelStyle>(), "Keyboard State Panel"},
        {ClassOf<TdxStatusBarStateIndicatorPanelStyle>(), "State Indicator Panel"},
        {ClassOf<TdxStatusBarToolbarPanelStyle>(), "Toolbar Panel"},
    };
    // A fatal check, because the loop below indexes the registry by the size of the expected list
    // and would run past the end of a shorter one.
    ASSERT_EQ(styles.GetCount(), Integer(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(styles.GetItem(Integer(i)), expected[i].first) << i;
        EXPECT_EQ(styles.GetDescription(Integer(i)), expected[i].second) << i;
    }

    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* panel = bar->GetPanels()->Add();
    EXPECT_EQ(panel->GetPanelStyleClassName(), "TdxStatusBarTextPanelStyle");  // the bar's default
    // The lookup goes by class name, not by the description checked above: "State Indicator Panel"
    // is only the label.
    panel->SetPanelStyleClassName("TdxStatusBarStateIndicatorPanelStyle");
    EXPECT_NE(dynamic_cast<TdxStatusBarStateIndicatorPanelStyle*>(panel->GetPanelStyle()), nullptr);
    // The toolbar style belongs to the ribbon status bar only: the plain bar keeps what it had.
    panel->SetPanelStyleClassName("TdxStatusBarToolbarPanelStyle");
    EXPECT_EQ(panel->GetPanelStyleClassName(), "TdxStatusBarStateIndicatorPanelStyle");
    // An unknown name is no class: the panel loses its style.
    panel->SetPanelStyleClassName("TNoSuchStyle");
    EXPECT_EQ(panel->GetPanelStyle(), nullptr);
    // The name getter has to cope with a panel that has no style, and answers with an empty
    // string.
    EXPECT_EQ(panel->GetPanelStyleClassName(), "");
}

TEST_F(StatusBarLayout, EffectiveValuesCountOnlyWhatWasAssignedToASizeableStyle)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* text = AddPanel(bar, Text());
    // Nothing is assigned yet, so these are the defaults: width 50, minimum 20.
    EXPECT_EQ(text->GetEffectiveWidth(), 50);
    EXPECT_EQ(text->GetEffectiveMinWidth(), 20);
    // Raising the minimum to 70 lifts the stored width from 50 to 70 but does not count as
    // assigning it, so the effective width stays 50, below the effective minimum.
    text->SetMinWidth(70);  // raises the width with it
    EXPECT_EQ(text->GetWidth(), 70);
    EXPECT_EQ(text->GetEffectiveMinWidth(), 70);
    EXPECT_EQ(text->GetEffectiveWidth(), 50) << "a width never assigned stays the default";
    // This does count as an assignment, even though 10 is raised to the minimum of 70: the
    // effective width now moves from 50 to 70.
    text->SetWidth(10);  // clamped to the minimum
    EXPECT_EQ(text->GetEffectiveWidth(), 70);
    text->SetMinWidth(-5);
    EXPECT_EQ(text->GetMinWidth(), 0);

    TdxStatusBarPanel* lamps = AddPanel(bar, ClassOf<TdxStatusBarStateIndicatorPanelStyle>());
    auto* style = static_cast<TdxStatusBarStateIndicatorPanelStyle*>(lamps->GetPanelStyle());
    // Two visible lamps and a hidden one; the hidden one must add nothing to the content width.
    style->GetIndicators()->Add()->SetIndicatorType(sitGreen);
    style->GetIndicators()->Add()->SetIndicatorType(sitRed);
    style->GetIndicators()->Add()->SetVisible(false);
    // These three settings are stored but must have no effect: a lamp panel is sized by its
    // content, 4 + 2 * 21 = 46, and stays fixed.
    lamps->SetWidth(300);
    lamps->SetMinWidth(200);
    lamps->SetFixed(false);
    const Integer content = 4 + 2 * (17 + 4);  // spacing, then each visible lamp and its spacing
    EXPECT_EQ(lamps->GetEffectiveWidth(), content);
    EXPECT_EQ(lamps->GetEffectiveMinWidth(), content);
    EXPECT_TRUE(lamps->GetEffectiveFixed());

    lamps->RestoreDefaults();
    EXPECT_FALSE(lamps->IsWidthAssigned());
    EXPECT_FALSE(lamps->IsMinWidthAssigned());
    // The stored width is back at the default of 50, which is not the effective width: that one
    // follows the lamps.
    EXPECT_EQ(lamps->GetWidth(), 50);
}

TEST_F(StatusBarLayout, WidthTablesShareTheAreaBetweenTheInsets)
{
    struct Case
    {
        const char* Name;
        std::vector<bool> Fixed;         // per text panel (each Width 50)
        // Panels and separators take turns, so n panels need 2n - 1 entries. A fixed panel of
        // Width 50 takes 52 with its borders, and a fixed last panel 68, since the grip's 16 come
        // on top.
        std::vector<Integer> Expected;   // -1: what is left of the client width
    };
    // Standard painter: separators of 2, panel borders of 2, the grip area (16) on the last panel.
    const Case cases[] = {
        {"all fixed: the last stretches", {true, true, true}, {52, 2, 52, 2, -1}},
        {"one non-fixed in the middle stretches alone", {true, false, true}, {52, 2, -1, 2, 68}},
        {"a single panel takes everything", {true}, {-1}},
    };
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    // The 68 in the second case holds only while the grip shows, so without it the numbers below
    // mean nothing.
    ASSERT_TRUE(bar->IsSizeGripVisible());
    for (const Case& c : cases) {
        bar->GetPanels()->Clear();
        // One bar serves all the cases, so the panels of the case before are cleared first and new
        // ones added in order.
        for (bool fixed : c.Fixed)
            AddPanel(bar, Text(), 50)->SetFixed(fixed);
        const std::vector<Integer> widths = Widths(bar);
        ASSERT_EQ(widths.size(), c.Expected.size()) << c.Name;
        // Adds up the entries with a definite width and skips the -1. In the second case that is
        // 52 + 2 + 2 + 68 = 124, so the middle panel must get the client width less 124.
        const Integer known = std::accumulate(c.Expected.begin(), c.Expected.end(), 0,
                                              [](Integer sum, Integer w) { return w < 0 ? sum : sum + w; });
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const Integer expected = c.Expected[i] < 0 ? bar->GetClientWidth() - known : c.Expected[i];
            EXPECT_EQ(widths[i], expected) << c.Name << " item " << i;
        }
    }
}

TEST_F(StatusBarLayout, TheLastPanelEndsAtTheRightInsetUnderEveryPainter)
{
    struct Case
    {
        TdxStatusBarPaintKind Kind;
        Integer BorderWidth;
        Integer Insets;  // left + right
    };
    // Under Standard and Flat the border counts on both sides, so 3 gives 6 and 2 gives 4. Office
    // 11 has insets of 2 in all, whether the border is 0 or 3.
    const Case cases[] = {{spkStandard, 0, 0}, {spkStandard, 3, 6}, {spkFlat, 2, 4}, {spkOffice11, 0, 2},
                          {spkOffice11, 3, 2}};
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    for (int i = 0; i < 3; ++i)
        AddPanel(bar, Text(), 60);
    for (const Case& c : cases) {
        bar->SetPaintStyle(c.Kind);
        bar->SetBorderWidth(c.BorderWidth);
        const std::vector<Integer> widths = Widths(bar);
        // The sum takes in the separators as well, so a gap or an overlap of a single pixel
        // anywhere in the row shows up here.
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), bar->GetClientWidth() - c.Insets)
            << "kind " << int(c.Kind) << " border " << c.BorderWidth;
        // The painted area ends exactly where the last panel does.
        const TRect area = bar->PanelAreaBounds();
        EXPECT_EQ(bar->GetViewInfo()->PanelRect(area, 2).Right, area.Right);
    }
    // A negative border is stored as zero.
    bar->SetBorderWidth(-4);
    EXPECT_EQ(bar->GetBorderWidth(), 0);
}

TEST_F(StatusBarLayout, NoPanelsLeaveNoWidthsButTheGripStays)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    EXPECT_TRUE(Widths(bar).empty());
    EXPECT_EQ(bar->GetPanelAt(5, 10), nullptr);
    TBitmap picture;
    Capture(bar, picture);
    // One lowered empty panel: the sunken edge's shadow runs along its top, right under the
    // two-pixel top band in the bar's colour.
    TCanvas* canvas = picture.GetCanvas();
    // Column 30 is well clear of the left edge and of the grip, so only the horizontal bands are
    // sampled.
    EXPECT_EQ(canvas->GetPixels(30, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(canvas->GetPixels(30, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(canvas->GetPixels(30, bar->GetHeight() - 1), ColorToRGB(clBtnHighlight));
    // The grip's lines stand in the bottom-right corner.
    int gripPixels = 0;
    // Looks at a 13 x 13 square and stops one pixel short of the bottom row, whose highlight,
    // checked above, would otherwise be counted as grip. The threshold asks that a grip is there,
    // not for its exact shape.
    for (int y = bar->GetHeight() - 14; y < bar->GetHeight() - 1; ++y)
        for (int x = bar->GetWidth() - 14; x < bar->GetWidth() - 1; ++x)
            gripPixels += canvas->GetPixels(x, y) != TColor(ColorToRGB(clBtnFace)) ? 1 : 0;
    EXPECT_GT(gripPixels, 10);
}

TEST_F(StatusBarLayout, TheGripShowsOnlyAtTheCornerOfASizeableNormalForm)
{
    auto* form = NewForm();
    auto* bar = NewBar<TdxStatusBar>(form);
    AddPanel(bar, Text(), 50);
    AddPanel(bar, Text(), 50);
    EXPECT_TRUE(bar->IsSizeGripVisible());
    const Integer withGrip = Widths(bar).back();

    struct Case
    {
        const char* Name;
        // Each change comes with its undo, so that every case starts from the same sizeable,
        // normal form with the bar at the bottom.
        std::function<void()> Change;
        std::function<void()> Undo;
        bool Visible;
    };
    const Case cases[] = {
        {"no grip wanted", [&] { bar->SetSizeGrip(false); }, [&] { bar->SetSizeGrip(true); }, false},
        {"a dialog frame", [&] { form->SetBorderStyle(bsDialog); }, [&] { form->SetBorderStyle(bsSizeable); }, false},
        {"a tool window that sizes", [&] { form->SetBorderStyle(bsSizeToolWin); },
         [&] { form->SetBorderStyle(bsSizeable); }, true},
        {"docked at the top", [&] { bar->SetAlign(alTop); }, [&] { bar->SetAlign(alBottom); }, false},
        {"maximised", [&] { form->SetWindowState(wsMaximized); }, [&] { form->SetWindowState(wsNormal); }, false},
    };
    for (const Case& c : cases) {
        c.Change();
        test_driver::PumpUntilIdle();
        EXPECT_EQ(bar->IsSizeGripVisible(), c.Visible) << c.Name;
        c.Undo();
        test_driver::PumpUntilIdle();
        // Proves that the undo worked; otherwise the next case could find the grip hidden for the
        // reason of this one.
        EXPECT_TRUE(bar->IsSizeGripVisible()) << "after " << c.Name;
    }

    // Maximised, the panels are laid out again without the grip area.
    form->SetWindowState(wsMaximized);
    test_driver::PumpUntilIdle();
    const std::vector<Integer> widths = Widths(bar);
    // The first panel takes 52 and the separator 2; the last gets all the rest, with no 16 set
    // aside for a grip.
    EXPECT_EQ(widths.back(), bar->GetClientWidth() - 52 - 2);
    EXPECT_NE(widths.back(), withGrip);
    form->SetWindowState(wsNormal);
    test_driver::PumpUntilIdle();

    // Off any form there is no grip.
    bar->SetParent(nullptr);
    EXPECT_FALSE(bar->IsSizeGripVisible());
}

TEST_F(StatusBarLayout, TheSizingCornerIsTwoPixelsLargerThanTheGripArea)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    AddPanel(bar, Text());
    const TRect c = bar->GetClientBounds();
    // WM_NCHITTEST carries screen coordinates, so the client point is converted before it is
    // packed into the parameter.
    const auto hit = [&](Integer x, Integer y) {
        const TPoint screen = test_driver::ScreenPointOf(bar->GetHandle(), TPoint{x, y});
        return bar->Perform(WM_NCHITTEST, 0, MAKELPARAM(screen.X, screen.Y));
    };
    // The corner is a square of 18 pixels: 18 in from the right and bottom still hits, 19 misses.
    // Each miss below leaves the square along one axis only, so both limits are tested on their
    // own.
    const Integer edge = 16 + 2;
    EXPECT_EQ(hit(c.Right - edge, c.Bottom - edge), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(c.Right - 1, c.Bottom - 1), HTBOTTOMRIGHT);
    EXPECT_NE(hit(c.Right - edge - 1, c.Bottom - 1), HTBOTTOMRIGHT);
    EXPECT_NE(hit(c.Right - 1, c.Bottom - edge - 1), HTBOTTOMRIGHT);
    bar->SetSizeGrip(false);
    EXPECT_NE(hit(c.Right - 1, c.Bottom - 1), HTBOTTOMRIGHT);
}

TEST_F(StatusBarLayout, DraggingTheGripSizesTheFormAndTheBarFollowsItsBottom)
{
    TStatusTestForm* form = NewForm();
    auto* bar = NewBar<TdxStatusBar>(form);
    AddPanel(bar, Text());
    test_driver::PumpUntilIdle();
    const TRect before = form->GetBoundsRect();
    const Integer barHeight = bar->GetHeight();
    // Four pixels in from the corner, well inside the 18 that answer as the sizing corner.
    const TPoint grip = test_driver::ScreenPointOf(bar->GetHandle(), {bar->GetClientWidth() - 4, bar->GetClientHeight() - 4});
    test_driver::Drag(grip, {grip.X + 60, grip.Y + 40});
    test_driver::PumpUntilIdle();
    // Only the right and bottom edges move, by exactly the distance dragged; the top left corner
    // stays where it was.
    EXPECT_EQ(form->GetBoundsRect(), (TRect{before.Left, before.Top, before.Right + 60, before.Bottom + 40}));
    EXPECT_EQ(bar->GetHeight(), barHeight) << "the bar keeps its height";
    EXPECT_EQ(bar->GetTop() + bar->GetHeight(), form->GetClientHeight()) << "and stays at the form's bottom";
    EXPECT_EQ(bar->GetWidth(), form->GetClientWidth());
}

TEST_F(StatusBarLayout, PanelsAreFoundAndClickedWhereTheyWereLaidOut)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        TdxStatusBarPanel* panel = AddPanel(bar, Text(), 50);
        // The index is captured by value, because the loop variable is gone by the time a click
        // arrives; the log is captured by reference, so all panels write to the same one.
        panel->OnClick = TNotifyEvent([&log, i](TObject*) { log.push_back("click " + std::to_string(i)); });
        panel->OnDblClick = TNotifyEvent([&log, i](TObject*) { log.push_back("double " + std::to_string(i)); });
    }
    struct Case
    {
        Integer X;
        Integer Panel;  // -1: none
    };
    // Panels 0..51, separator 52..53, panel 54..105, separator, panel 108.. (top band 0..1).
    const Case cases[] = {{0, 0}, {51, 0}, {52, -1}, {53, -1}, {54, 1}, {105, 1}, {108, 2}, {390, 2}};
    // Both ends of the first two panels are probed, and both separator pixels, which belong to no
    // panel. At 390 the last panel is found because it stretches.
    for (const Case& c : cases) {
        TdxStatusBarPanel* found = bar->GetPanelAt(c.X, 10);
        EXPECT_EQ(found, c.Panel < 0 ? nullptr : bar->GetPanels()->GetItem(c.Panel)) << "x " << c.X;
    }
    EXPECT_EQ(bar->GetPanelAt(10, 1), nullptr) << "the top band belongs to no panel";

    // x 60 lies in panel 1 (54..105) and x 10 in panel 0 (0..51).
    test_driver::Click(test_driver::ScreenPointOf(bar->GetHandle(), TPoint{60, 10}));
    test_driver::DoubleClick(test_driver::ScreenPointOf(bar->GetHandle(), TPoint{10, 10}));
    // A double click also reports a plain click on either side of the double one, so a click
    // handler runs twice for it.
    const std::vector<std::string> expected = {"click 1", "click 0", "double 0", "click 0"};
    EXPECT_EQ(log, expected);
}

}  // namespace

// Enters the form's handler in its class tables under the given name. As a full specialisation
// this is an ordinary function, so it may be defined in just one source file of a program, however
// many include the form's header. It stands outside the unnamed namespace because a specialisation
// must be in a namespace that encloses its template.
template <>
void ClassDescription<TStatusTestForm>::Describe(TClassTables& t)
{
    t.Method("StatusBarDblClick", &TStatusTestForm::StatusBarDblClick);
}
IMPLEMENT_CLASS(TStatusTestForm)
