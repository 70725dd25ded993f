/*
 * Drives a ribbon's quick-access toolbar with simulated clicks, keys and width changes, and checks
 * where its window, mark and popup end up. Tests build the ribbon through the fixture and pump the
 * message queue so that layout settles before rectangles and states are read. The form's width
 * decides how many commands fit, and that decides whether a click on the mark opens a strip of
 * hidden commands or goes straight to the customize menu. In the quick-search tests links 0, 1 and
 * 2 are the search line, the search type and the search button. The last part captures the screen
 * per colour scheme.
 */
#include "controls/bars/bar_item_control.h"
#include <cstring>
#include <limits>
#include "controls/foundation/control_routines.h"
#include "controls/ribbon/ribbon_form_caption.h"
#include "controls/ribbon/ribbon_view_info.h"

#include "tests/controls/ribbon/ribbon_quick_access_test_support.h"

namespace
{

// Follows the toolbar to its dock site and window, checks that site and window agree on painter
// and width, then detaches the toolbar to see the special window go.
TEST_F(QuickAccessTest, TheToolbarIsShownByTheQuickAccessWindowOnTheRibbonsOwnSite)
{
    QuickSearchRibbon(1106);
    auto* site = dynamic_cast<TdxRibbonQuickAccessDockControl*>(Ribbon->GetQuickAccessToolbar()->GetDockControl());
    ASSERT_NE(site, nullptr);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetRibbon(), Ribbon);
    EXPECT_EQ(Window()->GetPainter(), site->GetPainter());
    EXPECT_TRUE(Window()->GetVisible());
    // The window fills the site, which the ribbon sized to the content.
    EXPECT_EQ(Window()->GetWidth(), site->GetClientWidth());
    // An unlimited width asks for the size at which nothing needs hiding, so equality means the
    // window got exactly the room its content wants.
    EXPECT_EQ(Window()->GetWidth(), Window()->CalcContentSize(std::numeric_limits<int>::max()).cx);
    EXPECT_FALSE(Window()->HasHiddenItems());
    // A hidden command has an empty item rectangle; the tests in this group tell shown from hidden
    // by that.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(IsRectEmpty(Link(i)->GetItemRect())) << i;

    // Taken off the ribbon, the toolbar gets a plain toolbar window again.
    Ribbon->GetQuickAccessToolbar()->SetToolbar(nullptr);
    test_driver::PumpUntilIdle();
    // The toolbar itself outlives the detaching; the cast gives null because its window is no
    // longer of the quick-access class.
    EXPECT_EQ(dynamic_cast<TdxRibbonQuickAccessBarControl*>(Toolbar->GetBarControl()), nullptr);
}

// The expected width is the next odd number above half the height, rounded down: 22 gives 11 and
// so 13, 21 gives 10 and so 11, 24 gives 12 and so 13, 26 gives 13 and so 15.
TEST_F(QuickAccessTest, TheMarkIsHalfTheToolbarHeightMadeOddAndKeepsItsGap)
{
    QuickSearchRibbon(1106);
    EXPECT_EQ(Window()->GetHeight(), 22);
    EXPECT_EQ(Painter()->GetMarkButtonWidth(), 13);
    const struct
    {
        int Height, Width;
    } cases[] = {{22, 13}, {21, 11}, {23, 13}, {24, 13}, {26, 15}};
    // The width is read straight after SetBounds with no pumping, so it has to follow the window's
    // current height and not a value kept from an earlier layout.
    for (const auto& c : cases) {
        Window()->SetBounds(Window()->GetLeft(), Window()->GetTop(), Window()->GetWidth(), c.Height);
        EXPECT_EQ(Painter()->GetMarkButtonWidth(), c.Width) << c.Height;
    }
    // Height 22 has to be restored first, because the 13 in the next check belongs to it.
    Window()->SetBounds(Window()->GetLeft(), Window()->GetTop(), Window()->GetWidth(), 22);
    // The mark's size is its button plus the gap before it: 13 + 12 = 25 above the ribbon, while
    // below the ribbon the gap is 5.
    EXPECT_EQ(Painter()->GetMarkSize(), 13 + 12);
    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Painter()->GetMarkSpacing(), 5);
    // The button width is asked for again instead of being taken as 13, since the move may have
    // changed the window's height.
    EXPECT_EQ(Painter()->GetMarkSize(), Painter()->GetMarkButtonWidth() + 5);
}

// With no commands the gap beside the mark is dropped and the window is the bare button; the first
// command brings the gap back.
TEST_F(QuickAccessTest, AnEmptyToolbarIsAsWideAsTheMarkButton)
{
    // The ribbon is put together by hand because QuickSearchRibbon would attach a toolbar that
    // already has three commands.
    NewRibbon(MainWindowTabCaptions(), 1106, 400);
    Toolbar = NewToolbar("barQuickAccess", "Quick"_cp);
    Ribbon->GetQuickAccessToolbar()->SetToolbar(Toolbar);
    test_driver::PumpUntilIdle();
    ASSERT_NE(Window(), nullptr);
    const int mark = Painter()->GetMarkButtonWidth();
    EXPECT_EQ(Window()->CalcContentSize(std::numeric_limits<int>::max()).cx, mark);
    EXPECT_EQ(Window()->GetWidth(), mark);

    // One command: the mark's whole area and the command.
    Toolbar->GetItemLinks()->AddItem(NewItem<TdxBarButton>("bbOne", "One"_cp));
    test_driver::PumpUntilIdle();
    const int content = Window()->CalcContentSize(std::numeric_limits<int>::max()).cx;
    ASSERT_NE(Link(0)->GetControl(), nullptr);
    // The command's height stands in for its width, as a button shown this way is square. A
    // command 22 high with a mark size of 25 would make the content 47 wide.
    const int command = Link(0)->GetControl()->CalcHeight();
    EXPECT_EQ(content, command + Painter()->GetMarkSize());
    // Asking a second time must give the same answer, so that calculating the size does not itself
    // change the layout.
    EXPECT_EQ(Window()->CalcContentSize(std::numeric_limits<int>::max()).cx, command + Painter()->GetMarkSize());
    EXPECT_EQ(Window()->GetWidth(), command + Painter()->GetMarkSize());
}

TEST_F(QuickAccessTest, ItemsShowAtTheirMostCompactLevelAndWithoutSeparators)
{
    QuickSearchRibbon(1106);
    // A link that begins a group is where a separator would be expected; the checks below want
    // none, so link 1 must end exactly where link 2 starts.
    Link(2)->SetBeginGroup(true);
    test_driver::PumpUntilIdle();
    for (int i = 0; i < 3; ++i) {
        // The link has a control only once it is laid out, hence the pumping before this loop and
        // the check for null before use.
        TdxBarItemControl* control = Link(i)->GetControl();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetCurrentViewLevel(), control->GetViewInfo()->GetMostCompactLevel()) << i;
    }
    EXPECT_EQ(Link(1)->GetItemRect().Right, Link(2)->GetItemRect().Left);
    EXPECT_EQ(Window()->GetViewInfo()->GetSeparatorCount(), 0);
    auto* info = dynamic_cast<TdxRibbonQuickAccessBarControlViewInfo*>(Window()->GetViewInfo());
    ASSERT_NE(info, nullptr);
    // The last control is judged by its place among the links, so the search button qualifies and
    // the search type before it does not.
    EXPECT_TRUE(info->IsLastControl(Link(2)->GetControl()));
    EXPECT_FALSE(info->IsLastControl(Link(1)->GetControl()));
}

TEST_F(QuickAccessTest, ACommandWithoutImageShowsTheSkinsDefaultGlyph)
{
    QuickSearchRibbon(1106);
    TBitmap* glyph = Window()->GetDefaultGlyph();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->GetWidth(), 16);
    EXPECT_EQ(glyph->GetHeight(), 16);
    // Counts the pixels of the 16 by 16 glyph that are not black, ignoring the top byte of the
    // colour. More than 16 of the 256 must be set, which a blank bitmap would fail.
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += (glyph->GetCanvas()->GetPixels(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(drawn, 16);
}

// Narrowing the ribbon hides the commands from the right; the shown ones stay a prefix.
TEST_F(QuickAccessTest, NarrowingHidesTheRightmostCommandsFirst)
{
    QuickSearchRibbon(1106);
    // Indexed by the number of hidden commands: with one of the three shown, entry 2 is raised. As
    // shown stays between 0 and 3, the index stays inside the array.
    int hiddenSeen[4] = {0, 0, 0, 0};
    for (int width = 700; width >= 300; width -= 5) {
        Form->SetWidth(width);
        test_driver::PumpUntilIdle();
        int shown = 0;
        // Counts the unbroken run of shown commands from the left. The loop after it then demands
        // that the rest are hidden, so a gap such as shown, hidden, shown fails.
        while (shown < 3 && !IsRectEmpty(Link(shown)->GetItemRect()))
            ++shown;
        for (int i = shown; i < 3; ++i)
            EXPECT_TRUE(IsRectEmpty(Link(i)->GetItemRect())) << width << " " << i;
        // HasHiddenItems and AllItemsFit must be opposites at each width, and both must agree with
        // the rectangles.
        EXPECT_EQ(Window()->HasHiddenItems(), shown < 3) << width;
        EXPECT_EQ(Window()->AllItemsFit(), shown == 3) << width;
        EXPECT_LE(Window()->GetLeft() + Window()->GetWidth(), Ribbon->GetWidth()) << width;
        ++hiddenSeen[3 - shown];
    }
    // Proves that the sweep really passed through none, one and two hidden commands; otherwise the
    // checks in the loop could hold without testing anything. Three hidden is allowed but not
    // required.
    EXPECT_GT(hiddenSeen[0], 0);
    EXPECT_GT(hiddenSeen[1], 0);
    EXPECT_GT(hiddenSeen[2], 0);
}

// On a ribbon form the caption line and the quick-access strip in the caption end where the caption
// buttons begin, at every width: straight after the size changes and once the queue is done.
TEST_F(QuickAccessTest, TheCaptionsTextAndStripEndLeftOfTheCaptionButtons)
{
    QuickSearchRibbon(1106, true);
    Ribbon->SetDocumentName("Аптеки"_cp);
    auto* helper = dynamic_cast<TdxRibbonFormCaptionHelper*>(Ribbon->GetFormCaptionHelper());
    ASSERT_NE(helper, nullptr);
    // Uses EXPECT checks, so one bad width is reported with its number and the later widths still
    // run. The toolbar window's right edge is converted to ribbon coordinates before it is
    // compared with the buttons' left edge.
    const auto expectLeftOfTheButtons = [&](int width) {
        const int buttonsLeft = helper->GetCaptionButtonsLeft();
        EXPECT_LT(buttonsLeft, Ribbon->GetWidth()) << width;
        const TRect text = ViewInfo()->GetCaptionTextRect();
        EXPECT_LE(text.Left, text.Right) << width;
        EXPECT_LE(text.Right, buttonsLeft) << width;
        EXPECT_LE(ViewInfo()->GetQuickAccessToolbarRect().Right, buttonsLeft) << width;
        EXPECT_LE(Window()->ClientToParent({Window()->GetWidth(), 0}, Ribbon).X, buttonsLeft) << width;
    };
    for (int width : {1106, 700, 560, 480, 440, 400, 360, 300}) {
        Form->SetWidth(width);
        // The first call sees the state right after the resize, before queued messages run; the
        // second sees the settled one. A layout that is only put right later fails the first.
        expectLeftOfTheButtons(width);
        test_driver::PumpUntilIdle();
        expectLeftOfTheButtons(width);
        // The helper's two answers are compared only after pumping; before it, just the limits in
        // the lambda are required.
        EXPECT_EQ(helper->GetCaptionButtonsLeft(), helper->GetButtonsBounds().Left) << width;
    }
}

TEST_F(QuickAccessTest, TheMarksPopupListsTheHiddenCommandsBeforeTheCustomizeButton)
{
    QuickSearchRibbon(1106);
    NarrowToTheSearchLine();
    // The popup's expected content depends on exactly this split, with link 0 shown and links 1
    // and 2 hidden, so the test stops here if the narrowing ended otherwise.
    ASSERT_FALSE(IsRectEmpty(Link(0)->GetItemRect()));
    ASSERT_TRUE(IsRectEmpty(Link(1)->GetItemRect()));
    ClickMark();
    TdxRibbonQuickAccessPopupBarControl* popup = Window()->GetQuickPopup();
    ASSERT_NE(popup, nullptr);
    // State 2 is what the mark has while its popup is open; after the second click it must have
    // left it.
    EXPECT_EQ(Window()->GetMarkState(), 2);
    EXPECT_TRUE(popup->IsShownAsStrip());
    EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
    EXPECT_TRUE(popup->HasShadow());
    TdxBarItemLinks* links = popup->GetPopupLinks();
    // Two hidden commands plus the customize button make three links. The popup has links of its
    // own, so items are compared, not links.
    ASSERT_EQ(links->Count(), 3);
    EXPECT_EQ(links->GetLink(0)->GetItem(), Link(1)->GetItem());
    EXPECT_EQ(links->GetLink(1)->GetItem(), Link(2)->GetItem());
    EXPECT_NE(dynamic_cast<TdxRibbonQuickAccessPopupSubItem*>(links->GetLink(2)->GetItem()), nullptr);
    // Laid out in a row inside 3-pixel margins, the customize button as wide as the mark.
    EXPECT_EQ(links->GetLink(0)->GetItemRect().Left, 3);
    EXPECT_EQ(links->GetLink(1)->GetItemRect().Left, links->GetLink(0)->GetItemRect().Right);
    EXPECT_EQ(links->GetLink(2)->GetItemRect().Width(), Painter()->GetMarkButtonWidth());
    EXPECT_EQ(popup->GetClientWidth(), links->GetLink(2)->GetItemRect().Right + 3);
    // Below the mark.
    const TPoint topLeft = popup->ClientToScreen({0, 0});
    EXPECT_EQ(topLeft.Y, MarkOnScreen().Bottom);

    // The mark again closes it.
    ClickMark();
    test_driver::PumpUntilIdle();
    EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
    EXPECT_EQ(Window()->GetMarkState() == 2, false);
}

TEST_F(QuickAccessTest, TheMarksPopupOpensInsideTheWorkAreaWhenTheFormIsPartlyOffTheScreen)
{
    QuickSearchRibbon(1106);
    NarrowToTheSearchLine();
    // The shift below leaves the mark's right edge 20 pixels left of the work area. With the work
    // area at 0, the form at 100 and the mark ending at 500, the form goes to -420 and the mark
    // ends at -20.
    const TRect work = GetMonitorWorkArea({0, 0});
    // Dragged left until the mark itself lies left of the screen.
    Form->SetLeft(work.Left - MarkOnScreen().Right + Form->GetLeft() - 20);
    test_driver::PumpUntilIdle();
    ASSERT_LT(MarkOnScreen().Right, work.Left);
    ClickMark();
    TdxRibbonQuickAccessPopupBarControl* popup = Window()->GetQuickPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShownAsStrip());
    RECT r;
    GetWindowRect(popup->GetHandle(), &r);
    // Only the horizontal place is corrected: the popup is pushed to the work area's left edge but
    // still hangs from the mark's bottom.
    EXPECT_EQ(r.Left, work.Left);
    EXPECT_EQ(r.Top, MarkOnScreen().Bottom);
}

// With nothing hidden the popup is still created, since it holds the customize button, but it does
// not appear as a strip; what the user sees is that button's menu.
TEST_F(QuickAccessTest, WhenAllFitsTheMarkOpensTheCustomizeMenuUnderItself)
{
    QuickSearchRibbon(1106);
    ASSERT_TRUE(Window()->AllItemsFit());
    ClickMark();
    TdxRibbonQuickAccessPopupBarControl* popup = Window()->GetQuickPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShownAsStrip());
    EXPECT_FALSE(popup->HasShadow());
    TdxBarSubMenuControl* menu = CustomizeMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(IsWindowVisible(menu->GetHandle()));
    RECT r;
    GetWindowRect(menu->GetHandle(), &r);
    EXPECT_EQ(r.Top, MarkOnScreen().Bottom);
    EXPECT_EQ(r.Left, MarkOnScreen().Left);
    // The caption line, a check button per command (all down), then the ribbon's commands.
    TdxBarItemLinks* items = menu->GetItemLinks();
    // The loop below reads links 1 to 3 after the caption at 0, so at least four are needed before
    // any is touched.
    ASSERT_GE(items->Count(), 4);
    auto* caption = dynamic_cast<TdxBarSeparator*>(items->GetLink(0)->GetItem());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetCaption(), AnsiString(sdxRibbonQuickAccessCustomize));
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<TdxRibbonQuickAccessPopupSubItemButton*>(items->GetLink(i + 1)->GetItem());
        ASSERT_NE(button, nullptr) << i;
        // The check button keeps the toolbar's own link, and that link is how a click on it
        // reaches the command it stands for.
        EXPECT_EQ(button->GetLinkData(), Link(i));
        EXPECT_EQ(button->GetButtonStyle(), bsChecked);
        EXPECT_TRUE(button->GetDown());
        EXPECT_EQ(button->GetCaption(), Link(i)->GetCaption());
    }
    EXPECT_GT(items->Count(), 4);  // the ribbon's own commands follow

    // Escape closes the menu and with it the invisible popup.
    test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(CustomizeMenu(), nullptr);
    EXPECT_NE(Window()->GetMarkState(), 2);
}

// The first pass hides the search button and the second shows it again, so the toolbar ends as it
// began and its width can be compared with the starting one.
TEST_F(QuickAccessTest, ACheckButtonHidesAndShowsItsCommand)
{
    QuickSearchRibbon(1106);
    const int fullWidth = Window()->GetWidth();
    for (bool visible : {false, true}) {
        ClickMark();
        TdxBarSubMenuControl* menu = CustomizeMenu();
        ASSERT_NE(menu, nullptr);
        // Link 0 is the caption line, so the check button at 3 belongs to the toolbar's link 2.
        auto* button = dynamic_cast<TdxRibbonQuickAccessPopupSubItemButton*>(menu->GetItemLinks()->GetLink(3)->GetItem());
        ASSERT_NE(button, nullptr);
        // Before the click the button shows the state that is about to change: down when the
        // command is to be hidden, up when it is to be shown.
        EXPECT_EQ(button->GetDown(), !visible);
        TdxBarItemControl* control = menu->GetItemLinks()->GetLink(3)->GetControl();
        ASSERT_NE(control, nullptr);
        TRect r = control->GetItemRect();
        test_driver::Click(menu->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
        test_driver::PumpUntilIdle();
        EXPECT_EQ(Link(2)->GetVisible(), visible);
        EXPECT_EQ(Toolbar->GetItemLinks()->GetShownLinkCount(), visible ? 3 : 2);
        if (visible)
            EXPECT_EQ(Window()->GetWidth(), fullWidth);
        else
            EXPECT_LT(Window()->GetWidth(), fullWidth);
        // The click also closes the menu, which is why each pass opens it anew and looks the
        // button up again.
        EXPECT_EQ(CustomizeMenu(), nullptr);
    }
}

} // namespace

namespace
{

// Pictures of the quick search on the quick-access toolbar in each scheme, to be looked at: in the
// caption of the main window, below the ribbon, narrowed with the overflow popup open, and with
// the customize menu open.
// A scheme chosen while the form is shown repaints the toolbar's window as well: it went on
// showing the scheme it was first painted in, over the caption painted in the new one.
TEST_F(QuickAccessTest, AColourSchemeChosenWhileShownRepaintsTheToolbar)
{
    QuickSearchRibbon(1106, true);
    RECT w;
    GetWindowRect(Window()->GetHandle(), &w);
    const TRect shown{w.Left, w.Top, w.Right, w.Bottom};
    test_driver::MoveMouse({shown.Right + 300, shown.Bottom + 300});  // nothing hot in the picture
    for (const bool below : {false, true}) {
        Ribbon->GetQuickAccessToolbar()->SetPosition(below ? qtpBelowRibbon : qtpAboveRibbon);
        // The list ends on a different scheme than it starts with, so the second position also
        // begins with a real change of scheme.
        for (const char* scheme : {"Black", "Silver", "Blue"}) {
            Ribbon->SetColorSchemeName(scheme);
            test_driver::PumpUntilIdle();
            // Read again on each pass, because the move below the ribbon takes the window to
            // another place on the screen.
            GetWindowRect(Window()->GetHandle(), &w);
            const TRect rect{w.Left, w.Top, w.Right, w.Bottom};
            // The first capture shows what the scheme change painted by itself, the second what a
            // forced repaint of everything gives. If they differ, some part was left in the old
            // colours.
            TBitmap afterChange, repainted;
            CaptureScreenRect(afterChange, rect);
            // RDW_ALLCHILDREN includes the toolbar's own window and RDW_FRAME the non-client area.
            // The call only marks them as needing paint; the pumping after it does the painting.
            RedrawWindow(Form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            test_driver::PumpUntilIdle();
            CaptureScreenRect(repainted, rect);
            // Rows are compared as raw bytes, four to a pixel because the captures are 32-bit, and
            // the loop stops at the first row that differs.
            bool same = true;
            for (int y = 0; same && y < rect.Height(); ++y)
                same = std::memcmp(afterChange.ScanLine(y), repainted.ScanLine(y), std::size_t(rect.Width()) * 4) == 0;
            EXPECT_TRUE(same) << scheme << (below ? " below" : " above");
        }
    }
}

// The parameter is a colour scheme's name; the fixture's ribbon helpers are used unchanged.
class QuickAccessScreenshot : public QuickAccessTest, public ::testing::WithParamInterface<const char*>
{
protected:
    TRect FormOnScreen()
    {
        RECT r;
        GetWindowRect(Form->GetHandle(), &r);
        return {r.Left, r.Top, r.Right, r.Bottom};
    }
};

// Takes four captures in turn and stacks them into one sheet. The checks only make sure that the
// menu and the popup are open and that commands are hidden before the picture that needs them is
// taken.
TEST_P(QuickAccessScreenshot, QuickSearchToolbar)
{
    TBitmap inCaption, below, overflow, menu;
    QuickSearchRibbon(1106, true);
    Ribbon->SetColorSchemeName(GetParam());
    test_driver::PumpUntilIdle();
    TRect form = FormOnScreen();
    test_driver::MoveMouse({form.Right - 10, form.Bottom - 10});  // nothing hot in the picture
    test_driver::PumpUntilIdle();
    CaptureScreenRect(inCaption, {form.Left, form.Top, form.Left + 620, form.Top + 60});

    ClickMark();
    ASSERT_NE(CustomizeMenu(), nullptr);
    RECT m;
    GetWindowRect(CustomizeMenu()->GetHandle(), &m);
    // The picture is at least 620 wide and grows if the menu reaches further right, with 8 pixels
    // to spare beside and below it.
    CaptureScreenRect(menu, {form.Left, form.Top, std::max<int>(form.Left + 620, m.Right + 8), m.Bottom + 8});
    test_driver::PressKey(VK_ESCAPE);
    // The menu opened as from the keyboard leaves the selection on the mark; a press elsewhere
    // ends the keyboard's selection.
    test_driver::Click(TPoint{form.Right - 10, form.Bottom - 10});
    test_driver::PumpUntilIdle();

    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
    test_driver::PumpUntilIdle();
    const TPoint ribbonTop = Ribbon->ClientToScreen({0, 0});
    const TRect strip = ViewInfo()->GetQuickAccessToolbarRect();
    // The strip's rectangle is relative to the ribbon, so the ribbon's screen origin is added. The
    // picture starts 30 pixels above the strip to show the ribbon's lower edge as well.
    CaptureScreenRect(below, {ribbonTop.X, ribbonTop.Y + strip.Top - 30, ribbonTop.X + 620,
                              ribbonTop.Y + strip.Bottom + 4});
    // Back above the ribbon before narrowing, so that the overflow picture shows the toolbar in
    // the caption.
    Ribbon->GetQuickAccessToolbar()->SetPosition(qtpAboveRibbon);

    Form->SetWidth(380);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(Window()->HasHiddenItems());
    ClickMark();
    ASSERT_NE(Window()->GetQuickPopup(), nullptr);
    RECT p;
    GetWindowRect(Window()->GetQuickPopup()->GetHandle(), &p);
    // The form's rectangle from the start is out of date after the change of width.
    form = FormOnScreen();
    CaptureScreenRect(overflow, {form.Left, form.Top, std::max<int>(form.Right, p.Right + 8), p.Bottom + 8});
    ClickMark();

    TBitmap sheet;
    StackPictures(sheet, {&inCaption, &below, &overflow, &menu});
    SaveScreenshot(sheet, std::string("ribbon_quick_") + GetParam());
}

// Runs the pictures once per scheme; the name also ends the screenshot's name, as in
// ribbon_quick_Blue.
INSTANTIATE_TEST_SUITE_P(Schemes, QuickAccessScreenshot, ::testing::Values("Blue", "Black", "Silver"));

} // namespace
