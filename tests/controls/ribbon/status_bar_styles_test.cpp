/*
 * Exercises the status bar's panel styles, painters, hints and persistence by building real bars
 * on a form and checking their measurements, pixels and properties. Most tests follow one path:
 * NewForm shows a form, NewBar parents a bar to it, AddPanel gives a panel its style class, and
 * the result is read back directly or from a bitmap filled by Capture. Input and time come from
 * test_driver, so polling happens only when the clock is advanced. Themes and the application hint
 * are shared state that a test must put back. The form lives until TearDown, after the test's
 * locals are gone, so stack objects lent to a bar need detaching first.
 */
#include "tests/controls/ribbon/status_bar_test_support.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/actions.h"
#include "platform/forms/image_list.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/foundation/fake_theme.h"

#include <fstream>
#include <sstream>

namespace
{
// Counts the relayouts that reach the bar through Changed.
class TCountingStatusBar : public TdxStatusBar
{
public:
    using TdxStatusBar::TdxStatusBar;
    // Counts first and then hands on to the base class, so the bar still handles the change as
    // usual and the test only observes it.
    void Changed() override
    {
        ++Changes;
        TdxStatusBar::Changed();
    }
    int Changes = 0;
};

using StatusBarStyles = StatusBarTest;

// An unchecked downcast: the panel must have been given the keyboard style, otherwise the result
// is not usable. Tests that cannot be sure of the style check it with dynamic_cast.
TdxStatusBarKeyboardStatePanelStyle* KeyboardStyle(TdxStatusBarPanel* panel)
{
    return static_cast<TdxStatusBarKeyboardStatePanelStyle*>(panel->GetPanelStyle());
}

TEST_F(StatusBarStyles, TheKeyboardPanelSeesALockKeyWithinOnePoll)
{
    // The counting bar makes polling visible: a tick that finds a key changed must add exactly one
    // to Changes, and a tick that finds nothing new must add none.
    auto* bar = NewBar<TCountingStatusBar>(NewForm());
    TdxStatusBarKeyboardStatePanelStyle* style =
        KeyboardStyle(AddPanel(bar, ClassOf<TdxStatusBarKeyboardStatePanelStyle>()));
    ASSERT_FALSE(style->IsKeyActive(dxksCapsLock));
    // Building the bar and adding the panel may already have raised the counter, so the later
    // checks are relative to this value.
    const int before = bar->Changes;
    // The style reads the key directly and reports it at once, while the bar hears of it only at
    // the next poll. Hence IsKeyActive is already true before the clock moves, and Changes rises
    // only after 100 ms.
    test_driver::PressKey(VK_CAPITAL);
    EXPECT_TRUE(style->IsKeyActive(dxksCapsLock));
    EXPECT_EQ(bar->Changes, before) << "nothing polls between ticks";
    test_driver::AdvanceClock(100);
    EXPECT_EQ(bar->Changes, before + 1);
    test_driver::AdvanceClock(300);
    EXPECT_EQ(bar->Changes, before + 1) << "no change, no repaint";

    // Held down, the key reads toggled and down: the cell shows the inactive look.
    PostNativeKey(VK_CAPITAL, true);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(style->IsKeyActive(dxksCapsLock));
    test_driver::AdvanceClock(100);
    EXPECT_EQ(bar->Changes, before + 2);
    PostNativeKey(VK_CAPITAL, false);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(style->IsKeyActive(dxksCapsLock)) << "released after the second press: off again";

    // Insert has a caption for each of its two states, so pressing it swaps INS for OVR instead of
    // only changing the look of the cell.
    EXPECT_EQ(style->KeyCaption(dxksInsert), "INS");
    test_driver::PressKey(VK_INSERT);
    EXPECT_EQ(style->KeyCaption(dxksInsert), "OVR");
    EXPECT_EQ(style->KeyCaption(dxksNumLock), "NUM");
}

// Computes the expected widths from the panel's own font, so the test does not depend on the
// metrics of a particular machine.
TEST_F(StatusBarStyles, TheKeyboardPanelIsAsWideAsItsCells)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* panel = AddPanel(bar, ClassOf<TdxStatusBarKeyboardStatePanelStyle>());
    TdxStatusBarKeyboardStatePanelStyle* style = KeyboardStyle(panel);
    TFont* font = style->GetFont();
    // A cell is as wide as the wider of its two captions plus 4, so toggling a key does not resize
    // it. For Insert, both "OVR" and "INS" are measured and the larger one counts.
    const auto cell = [&](const char* a, const char* b) {
        return std::max(MeasureFontTextWidth(font, a), MeasureFontTextWidth(font, b)) + 4;
    };
    const Integer caps = cell("CAPS", "CAPS"), num = cell("NUM", "NUM"), scrl = cell("SCRL", "SCRL"),
                  ins = cell("OVR", "INS");
    // One set of shown keys with the full-rect flag, and the two widths it must give: the style's
    // minimum and the width the panel is laid out with.
    struct Case
    {
        TdxStatusBarKeyboardStates States;
        bool FullRect;
        Integer MinWidth;
        Integer LayoutWidth;  // cells with their own borders take no panel border
    };
    // Without full rect each cell adds 2 for its border, and neighbouring cells are 2 apart: four
    // keys give 4 * 2 + 3 * 2 = 14 on top of the cells, two keys 2 * 2 + 2 = 6. With full rect the
    // cells have no border of their own, so two keys add only the gap of 2, and the panel's border
    // adds 2 more to the layout width. With no keys both widths are 50.
    const Case cases[] = {
        {{dxksCapsLock, dxksNumLock, dxksScrollLock, dxksInsert}, false,
         caps + num + scrl + ins + 4 * 2 + 3 * 2, caps + num + scrl + ins + 4 * 2 + 3 * 2},
        {{dxksCapsLock, dxksInsert}, false, caps + ins + 2 * 2 + 2, caps + ins + 2 * 2 + 2},
        {{dxksNumLock, dxksScrollLock}, true, num + scrl + 2, num + scrl + 2 + 2},
        {{}, false, 50, 50},
    };
    bar->GetPanels()->Add();  // not last: no grip area in the layout width
    for (const Case& c : cases) {
        style->SetKeyboardStates(c.States);
        style->SetFullRect(c.FullRect);
        EXPECT_EQ(style->GetMinWidth(), c.MinWidth) << c.States.Count() << " keys, full " << c.FullRect;
        // The keyboard style takes its width from its cells, so an assigned 500 must not show up
        // in the layout.
        panel->SetWidth(500);
        EXPECT_EQ(panel->GetLayoutWidth(), c.LayoutWidth) << c.States.Count() << " keys, full " << c.FullRect;
    }
    // The last case left the panel with no keys shown, yet the notifier still holds four: its list
    // does not follow the set of displayed states.
    TdxStatusBarKeyboardStateNotifier* notifier = style->GetNotifier();
    EXPECT_EQ(notifier->KeyCount(), 4);
    notifier->RemoveKey(VK_NUMLOCK);
    EXPECT_EQ(notifier->KeyCount(), 3);
}

// The same unchecked downcast as KeyboardStyle, for panels that were given the text style.
TdxStatusBarTextPanelStyle* TextStyle(TdxStatusBarPanel* panel)
{
    return static_cast<TdxStatusBarTextPanelStyle*>(panel->GetPanelStyle());
}

// Covers the two rules of automatic hints: at most one panel of a bar holds the flag, and an
// OnHint handler takes precedence over that panel.
TEST_F(StatusBarStyles, OneTextPanelHoldsAutoHintAndTakesTheHints)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* first = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    AddPanel(bar, ClassOf<TdxStatusBarKeyboardStatePanelStyle>());
    TdxStatusBarPanel* last = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    THintAction action(nullptr);
    action.SetHint("Открыть карточку"_cp);
    EXPECT_FALSE(bar->ExecuteAction(&action)) << "no panel asked for hints";

    // Setting the flag on the last panel takes it away from the first, so the hint below lands in
    // the last panel and the first stays empty.
    TextStyle(first)->SetAutoHint(true);
    TextStyle(last)->SetAutoHint(true);
    EXPECT_FALSE(TextStyle(first)->GetAutoHint());
    EXPECT_TRUE(TextStyle(last)->GetAutoHint());
    EXPECT_TRUE(bar->ExecuteAction(&action));
    EXPECT_EQ(last->GetText(), "Открыть карточку"_cp);
    EXPECT_EQ(first->GetText(), "");

    int hints = 0;
    // With a handler assigned the bar calls it once, leaves the panel's text as it was and returns
    // false, even though a panel still has AutoHint set.
    bar->OnHint = TNotifyEvent([&hints](TObject*) { ++hints; });
    action.SetHint("Печать"_cp);
    EXPECT_FALSE(bar->ExecuteAction(&action));
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(last->GetText(), "Открыть карточку"_cp);
    // An action that is not a hint action is not handled by the bar either.
    TAction other(nullptr);
    EXPECT_FALSE(bar->ExecuteAction(&other));
}

TEST_F(StatusBarStyles, TheApplicationsHintReachesTheAutoHintPanelOfTheActiveForm)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* panel = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    TextStyle(panel)->SetAutoHint(true);
    Application()->SetHint("Найти организацию"_cp);
    EXPECT_EQ(panel->GetText(), "Найти организацию"_cp);

    // An application that handles its hints itself keeps them from the bar.
    int handled = 0;
    // Assigned on the application, not on the bar: the hint stops there, so the panel keeps the
    // previous text.
    Application()->OnHint = TNotifyEvent([&handled](TObject*) { ++handled; });
    Application()->SetHint("Печать"_cp);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(panel->GetText(), "Найти организацию"_cp);
    // The handler refers to a local counter, so it is detached before that counter goes out of
    // scope. The hint is emptied as well, so that it does not carry over.
    Application()->OnHint = nullptr;
    Application()->SetHint("");
}

TEST_F(StatusBarStyles, ATextPanelDrawsItsImageOnlyWhenTheIndexIsInTheList)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TImageList images(nullptr);
    TBitmap red;
    red.SetPixelFormat(pf24bit);
    red.SetSize(16, 16);
    red.GetCanvas()->GetBrush()->SetColor(clRed);
    red.GetCanvas()->FillRect({0, 0, 16, 16});
    // The mask colour does not occur in the solid red bitmap, so no pixel of the image becomes
    // transparent and the sampled point must be red.
    images.AddMasked(&red, clFuchsia);
    bar->SetImages(&images);
    TdxStatusBarPanel* panel = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 100);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    // Sets the index, repaints the bar into a fresh bitmap and samples the middle of where the
    // 16-pixel image would be. The x is 1 + 1 + 8 = 10; the y is the middle of the area below the
    // two-pixel top band, for example 2 + 18 / 2 = 11 for a bar 20 high.
    const auto pixelAtImage = [&](Integer index) {
        TextStyle(panel)->SetImageIndex(index);
        TBitmap picture;
        Capture(bar, picture);
        // The panel starts after its one-pixel edge; the image one pixel further, centred.
        return picture.GetCanvas()->GetPixels(1 + 1 + 8, 2 + (bar->GetHeight() - 2) / 2);
    };
    // The list holds one image, so 0 is the only valid index. 1 lies just past the end and -1
    // before the start; both must leave the plain face colour.
    EXPECT_EQ(pixelAtImage(0), TColor(ColorToRGB(clRed)));
    EXPECT_EQ(pixelAtImage(1), TColor(ColorToRGB(clBtnFace)));
    EXPECT_EQ(pixelAtImage(-1), TColor(ColorToRGB(clBtnFace)));
    // The image list is a local and is destroyed before TearDown deletes the bar, so the bar must
    // let go of it here.
    bar->SetImages(nullptr);
}

TEST_F(StatusBarStyles, DrawPanelHandlersCanTakeOverAPanel)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    TdxStatusBarPanel* panel = AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 100);
    panel->SetText("текст"_cp);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    TRect seen{};
    // Setting done tells the bar that the panel is finished, which is what keeps its text from
    // being drawn over the lime fill.
    panel->OnDrawPanel = TdxStatusBarDrawPanelEvent([&](TdxStatusBarPanel*, TcxCanvas* canvas, const TRect& r, bool& done) {
        seen = r;
        canvas->FillRectColor(r, clLime);
        done = true;
    });
    TBitmap picture;
    Capture(bar, picture);
    // The handler gets the panel inside its lowered edge, and the text is not drawn over it.
    EXPECT_EQ(seen, (TRect{1, 3, 101, bar->GetHeight() - 1}));
    // Samples every seventh pixel along one row through the panel instead of testing all of them.
    for (int x = seen.Left; x < seen.Right; x += 7)
        EXPECT_EQ(picture.GetCanvas()->GetPixels(x, 10), TColor(ColorToRGB(clLime))) << x;
}

// Walks all indicator types from sitOff to sitPurple, so the enumeration has to stay contiguous
// between these two.
TEST_F(StatusBarStyles, StateIndicatorLampsAreSmallDistinctBitmaps)
{
    std::vector<TColor> centres;
    for (int type = sitOff; type <= sitPurple; ++type) {
        std::unique_ptr<TBitmap> lamp = CreateStateIndicatorBitmap(TdxStatusBarStateIndicatorType(type));
        EXPECT_EQ(lamp->GetWidth(), 17);
        EXPECT_EQ(lamp->GetHeight(), 8);
        EXPECT_TRUE(lamp->GetTransparent());
        const TColor centre = lamp->GetCanvas()->GetPixels(8, 4);
        // Each centre colour is looked up among those of the earlier lamps before it is added, so
        // two types that look alike fail at the later one.
        EXPECT_EQ(std::count(centres.begin(), centres.end(), centre), 0) << "colour " << type;
        centres.push_back(centre);
        EXPECT_EQ(lamp->GetCanvas()->GetPixels(0, 7), lamp->GetCanvas()->GetPixels(16, 0)) << "cut corners";
    }
    EXPECT_STREQ(StateIndicatorResourceName(sitTeal), "DXSTATUSBAR_TEAL");

    auto* bar = NewBar<TdxStatusBar>(NewForm());
    auto* style = static_cast<TdxStatusBarStateIndicatorPanelStyle*>(
        AddPanel(bar, ClassOf<TdxStatusBarStateIndicatorPanelStyle>())->GetPanelStyle());
    // Without indicators the style falls back to a minimum of 20. One lamp 17 wide with a spacing
    // of 2 on both sides gives 21.
    EXPECT_EQ(style->GetMinWidth(), 20);
    style->GetIndicators()->Add();
    style->SetSpacing(2);
    EXPECT_EQ(style->GetMinWidth(), 2 + 17 + 2);
}

// The container is owned by the form but parented to the bar, so this test follows its position,
// its visibility and its lifetime separately.
TEST_F(StatusBarStyles, AContainerPanelPlacesItsWindowAndItsChildren)
{
    auto* form = NewForm();
    auto* bar = NewBar<TdxStatusBar>(form);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 60);
    TdxStatusBarPanel* panel = AddPanel(bar, ClassOf<TdxStatusBarContainerPanelStyle>(), 120);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    auto* style = static_cast<TdxStatusBarContainerPanelStyle*>(panel->GetPanelStyle());
    TdxStatusBarContainerControl* container = style->GetContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Owner(), form);
    EXPECT_EQ(container->GetParent(), bar);
    auto* child = new TPanel(form);
    child->SetParent(container);
    bar->Repaint();
    test_driver::PumpUntilIdle();
    // Index 1 is the container panel, since a text panel was added before it. The rectangle
    // includes the edge, which is why the window starts 1 further right and is 2 narrower.
    const TRect r = bar->GetViewInfo()->PanelRect(bar->PanelAreaBounds(), 1);
    EXPECT_EQ(container->GetLeft(), r.Left + 1);  // inside the lowered edge
    EXPECT_EQ(container->GetWidth(), r.Width() - 2);
    // The child was given neither bounds nor alignment, so its matching size comes from the
    // container.
    EXPECT_EQ(child->GetWidth(), container->GetWidth());
    EXPECT_EQ(child->GetHeight(), container->GetHeight());

    panel->SetVisible(false);
    EXPECT_FALSE(container->GetVisible());
    panel->SetVisible(true);

    // Another style frees the container, which took its child along.
    const Integer components = form->ComponentCount();
    panel->SetPanelStyleClass(ClassOf<TdxStatusBarTextPanelStyle>());
    EXPECT_EQ(form->ComponentCount(), components - 2);
    for (Integer i = 0; i < bar->ControlCount(); ++i)
        EXPECT_EQ(dynamic_cast<TdxStatusBarContainerControl*>(bar->Controls(i)), nullptr);
}

TEST_F(StatusBarStyles, PaintKindsChooseTheirPainters)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    // A paint kind together with the look-and-feel kind and theme availability it meets, and the
    // painter class that must result.
    struct Case
    {
        TdxStatusBarPaintKind Kind;
        TcxLookAndFeelKind LookAndFeel;
        bool Themes;
        TClass Painter;
    };
    // spkStandard ignores an available theme, and spkXP falls back to the standard painter without
    // one. Under spkLookAndFeel, lfFlat gives the standard painter and lfUltraFlat the flat one.
    const Case cases[] = {
        {spkStandard, lfStandard, true, ClassOf<TdxStatusBarStandardPainter>()},
        {spkFlat, lfStandard, false, ClassOf<TdxStatusBarFlatPainter>()},
        {spkOffice11, lfStandard, false, ClassOf<TdxStatusBarOffice11Painter>()},
        {spkXP, lfStandard, false, ClassOf<TdxStatusBarStandardPainter>()},
        {spkXP, lfStandard, true, ClassOf<TdxStatusBarXPPainter>()},
        {spkLookAndFeel, lfFlat, false, ClassOf<TdxStatusBarStandardPainter>()},
        {spkLookAndFeel, lfUltraFlat, false, ClassOf<TdxStatusBarFlatPainter>()},
        {spkLookAndFeel, lfOffice11, false, ClassOf<TdxStatusBarOffice11Painter>()},
    };
    for (const Case& c : cases) {
        if (c.Themes) {
            FakeTheme::Reset(u"NormalColor");
            FakeTheme::Install();
        }
        // The bar has to be told about the theme after it is installed and before the painter is
        // chosen, and again after its removal, so that the next case starts unthemed.
        bar->ThemeChanged();
        bar->GetLookAndFeel()->SetKind(c.LookAndFeel);
        // Going through spkStandard first makes the kinds other than standard a real change of
        // style, even when two neighbouring cases use the same kind.
        bar->SetPaintStyle(spkStandard);
        bar->SetPaintStyle(c.Kind);
        EXPECT_EQ(bar->GetPainter(), c.Painter) << "kind " << int(c.Kind) << " themes " << c.Themes;
        if (c.Themes)
            FakeTheme::Remove();
        bar->ThemeChanged();
    }
}

// The themed painter measures and draws through the status theme class.
struct ThemeCalls
{
    // The theme table holds plain function pointers, which cannot carry an object, so the recorded
    // calls go into a static log. Tests clear it before the calls they want to see.
    static inline std::vector<std::string> Log;
    static HRESULT Draw(HTHEME, HDC, int part, int state, const TRect* r, const TRect*)
    {
        Log.push_back("draw " + std::to_string(part) + "/" + std::to_string(state) + " " +
                      std::to_string(r->Left) + "," + std::to_string(r->Top) + "," + std::to_string(r->Right) +
                      "," + std::to_string(r->Bottom));
        return 0;
    }
    // Answers with fixed sizes that can be told apart: 18 x 17 for part 3 and 3 x 1 for the rest.
    // The log also notes whether a rectangle was passed and whether the true size was asked for.
    static HRESULT Size(HTHEME, HDC, int part, int state, const TRect* r, THEMESIZE kind, TSize* size)
    {
        Log.push_back("size " + std::to_string(part) + "/" + std::to_string(state) + (r == nullptr ? " any" : " rect") +
                      (kind == TS_TRUE ? " true" : " other"));
        *size = part == 3 ? TSize{18, 17} : TSize{3, 1};
        return 0;
    }
};

TEST_F(StatusBarStyles, TheThemedPainterUsesTheStatusThemeParts)
{
    FakeTheme::Reset(u"NormalColor");
    // Starts from a copy of the fake table and replaces only drawing and part size. Visual styles
    // are shut down before the new table goes in and started again afterwards.
    ThemeTable table = FakeTheme::Table();
    table.DrawThemeBackground = &ThemeCalls::Draw;
    table.GetThemePartSize = &ThemeCalls::Size;
    FinalizeVisualStyles();
    InstallThemeTable(table);
    InitializeVisualStyles();
    ThemeCalls::Log.clear();

    auto* bar = NewBar<TdxStatusBar>(NewForm());
    bar->SetPaintStyle(spkXP);
    ASSERT_EQ(bar->GetPainter(), ClassOf<TdxStatusBarXPPainter>());
    TdxStatusBarPainter* painter = bar->Painter();
    EXPECT_EQ(painter->GetBorders(bar), (TRect{0, 2, 0, 0}));
    // The grip area and the separator width are the sizes the fake returns for parts 3 and 1,
    // which shows that the painter asks the theme instead of using constants.
    EXPECT_EQ(painter->GetSizeGripAreaSize(bar), (TSize{18, 17}));
    EXPECT_EQ(painter->GetSeparatorWidth(bar), 3);
    EXPECT_EQ(ThemeCalls::Log.back(), "size 1/0 any true");

    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>(), 50);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    // Drops the measuring calls made so far. Painting may measure again, so only the entries
    // starting with "draw" are compared.
    ThemeCalls::Log.clear();
    TBitmap picture;
    Capture(bar, picture);
    std::vector<std::string> draws;
    for (const std::string& entry : ThemeCalls::Log)
        if (entry.rfind("draw", 0) == 0)
            draws.push_back(entry);
    const Integer w = bar->GetWidth(), h = bar->GetHeight();
    // The order counts as well as the rectangles. The gripper is 18 x 17, ends one pixel before
    // the right side and sits on the bottom. The separator starts at 50 + 2 = 52, below the
    // two-pixel top border, and is 3 wide, so it ends at 55.
    const std::vector<std::string> expected = {
        "draw 0/0 0,0," + std::to_string(w) + "," + std::to_string(h),  // the background
        "draw 3/0 " + std::to_string(w - 1 - 18) + "," + std::to_string(h - 17) + "," + std::to_string(w - 1) + "," +
            std::to_string(h),                                           // the gripper
        "draw 1/0 52,2,55," + std::to_string(h),                         // the separator
    };
    EXPECT_EQ(draws, expected);
    FakeTheme::Remove();
}

TEST_F(StatusBarStyles, ABorderWidthFramesTheStandardBarInItsColour)
{
    auto* bar = NewBar<TdxStatusBar>(NewForm());
    bar->SetColor(clTeal);
    bar->SetBorderWidth(3);
    bar->SetHeight(30);
    AddPanel(bar, ClassOf<TdxStatusBarTextPanelStyle>());
    TBitmap picture;
    Capture(bar, picture);
    TCanvas* canvas = picture.GetCanvas();
    const TColor teal = TColor(ColorToRGB(clTeal));
    // With a height of 30, rows 0 to 4 and 27 to 29 are teal and the shadow edge is at row 5. The
    // sides have no band, so columns 0 to 2 are teal and the edge is at column 3.
    const Integer h = bar->GetHeight();
    // Top band of 2, then the three-pixel frame; the panel's sunken edge starts right inside.
    for (int y : {0, 1, 2, 4, h - 3, h - 1})
        EXPECT_EQ(canvas->GetPixels(40, y), teal) << "row " << y;
    for (int x : {0, 2})
        EXPECT_EQ(canvas->GetPixels(x, 12), teal) << "column " << x;
    EXPECT_EQ(canvas->GetPixels(40, 5), TColor(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(canvas->GetPixels(3, 12), TColor(ColorToRGB(clBtnShadow)));
}

}  // namespace

namespace
{
// Reads a seed of the status bar fuzz corpus unchanged, in binary mode. Editing that seed
// therefore also changes what the form description test expects. A file that cannot be opened
// gives an empty string.
std::string SeedText(const char* name)
{
    std::ifstream file(std::string(RIBBON_SOURCE_ROOT) + "/fuzz/corpus/fuzz_status_bar/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Checks the properties read from the description one by one and then the round trip. This form is
// never shown and belongs to the test, not to the fixture.
TEST_F(StatusBarStyles, EveryStyleReadsAndWritesBackThroughAFormDescription)
{
    std::unique_ptr<TForm> form(new TForm(nullptr));
    ReadComponentText(form.get(), SeedText("every_style.txt"));
    auto* bar = dynamic_cast<TdxStatusBar*>(form->FindComponent("Bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetStoredPaintKind(), spkOffice11);
    EXPECT_EQ(bar->GetBorderWidth(), 3);
    TdxStatusBarPanels* panels = bar->GetPanels();
    ASSERT_EQ(panels->Count(), 6);
    auto* text = dynamic_cast<TdxStatusBarTextPanelStyle*>(panels->GetItem(0)->GetPanelStyle());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetAutoHint());
    EXPECT_EQ(text->GetEllipsisType(), dxetSmartPath);
    EXPECT_EQ(text->GetColor(), clYellow);
    EXPECT_EQ(panels->GetItem(0)->GetEffectiveWidth(), 120);
    auto* lamps = dynamic_cast<TdxStatusBarStateIndicatorPanelStyle*>(panels->GetItem(1)->GetPanelStyle());
    ASSERT_NE(lamps, nullptr);
    ASSERT_EQ(lamps->GetIndicators()->Count(), 2);
    EXPECT_EQ(lamps->GetIndicators()->GetItem(1)->GetIndicatorType(), sitPurple);
    EXPECT_FALSE(lamps->GetIndicators()->GetItem(1)->GetVisible());
    auto* keys = dynamic_cast<TdxStatusBarKeyboardStatePanelStyle*>(panels->GetItem(2)->GetPanelStyle());
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetKeyboardStates(), (TdxStatusBarKeyboardStates{dxksCapsLock, dxksInsert}));
    EXPECT_TRUE(keys->GetFullRect());
    EXPECT_NE(dynamic_cast<TdxStatusBarContainerPanelStyle*>(panels->GetItem(3)->GetPanelStyle()), nullptr);
    // The toolbar style is the ribbon status bar's alone; an unknown class is none.
    EXPECT_EQ(panels->GetItem(4)->GetPanelStyle(), nullptr);
    EXPECT_EQ(panels->GetItem(5)->GetPanelStyle(), nullptr);

    const AnsiString written = WriteComponentText(form.get());
    std::unique_ptr<TForm> again(new TForm(nullptr));
    ReadComponentText(again.get(), written);
    // Compares two written texts and not the seed, so the seed may be laid out differently from
    // what the writer produces, as long as writing, reading and writing again is stable.
    EXPECT_EQ(WriteComponentText(again.get()), written);
}
}  // namespace

namespace
{
// The source bar sets a width but no minimum width, so the copy must report the first as assigned
// and the second as not. Style properties, down to the caption of a single key, have to come along
// too.
TEST_F(StatusBarStyles, AssigningPanelsCopiesStylesAndOnlyAssignedSizes)
{
    auto* form = NewForm();
    auto* source = new TdxStatusBar(form);
    TdxStatusBarPanel* text = AddPanel(source, ClassOf<TdxStatusBarTextPanelStyle>(), 140);
    text->SetText("Найдено: 3"_cp);
    text->SetBevel(dxpbRaised);
    TextStyle(text)->SetEllipsisType(dxetTruncate);
    TextStyle(text)->SetColor(clAqua);
    TdxStatusBarPanel* keys = AddPanel(source, ClassOf<TdxStatusBarKeyboardStatePanelStyle>());
    KeyboardStyle(keys)->SetKeyboardStates({dxksNumLock});
    KeyboardStyle(keys)->GetAppearance(dxksNumLock)->SetActiveCaption("ЦИФ"_cp);

    auto* copy = NewBar<TdxStatusBar>(form);
    copy->SetPanels(source->GetPanels());
    ASSERT_EQ(copy->GetPanels()->Count(), 2);
    TdxStatusBarPanel* copiedText = copy->GetPanels()->GetItem(0);
    EXPECT_EQ(copiedText->GetText(), "Найдено: 3"_cp);
    EXPECT_EQ(copiedText->GetBevel(), dxpbRaised);
    EXPECT_TRUE(copiedText->IsWidthAssigned());
    EXPECT_EQ(copiedText->GetEffectiveWidth(), 140);
    EXPECT_FALSE(copiedText->IsMinWidthAssigned());
    EXPECT_EQ(TextStyle(copiedText)->GetEllipsisType(), dxetTruncate);
    EXPECT_EQ(TextStyle(copiedText)->GetColor(), clAqua);
    TdxStatusBarKeyboardStatePanelStyle* copiedKeys = KeyboardStyle(copy->GetPanels()->GetItem(1));
    ASSERT_NE(dynamic_cast<TdxStatusBarKeyboardStatePanelStyle*>(copy->GetPanels()->GetItem(1)->GetPanelStyle()), nullptr);
    EXPECT_EQ(copiedKeys->GetKeyboardStates(), TdxStatusBarKeyboardStates{dxksNumLock});
    EXPECT_EQ(copiedKeys->GetAppearance(dxksNumLock)->GetActiveCaption(), "ЦИФ"_cp);
    // An unassigned colour keeps following the bar.
    TdxStatusBarPanel* plain = AddPanel(copy, ClassOf<TdxStatusBarTextPanelStyle>());
    copy->SetColor(clYellow);
    EXPECT_EQ(TextStyle(plain)->GetColor(), clYellow);
    // Everything copied has been checked by now. The source has no parent window and goes before
    // the form that owns it.
    delete source;
}
}  // namespace
