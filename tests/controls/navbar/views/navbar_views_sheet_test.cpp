/*
 * Draws the bar in its different views and saves the results as pictures, once in the classic look
 * and once with a fake blue theme, with a few checks of states and colours along the way.
 * MakeRegions builds the same bar of three regions in the requested view and hovers a link, and
 * Capture copies the painted window into a labelled cell of a sheet. The fake theme is a set of
 * plain functions put into the theme table. It has to be installed before the bar is made, and
 * TearDown removes it and recomputes the shared colours so that later tests start in the classic
 * look.
 */
#include "tests/controls/navbar/views/navbar_views_test_support.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/views/navbar_navigation_pane.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/forms/menus.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/absent_libraries.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <string>

namespace
{

// The theme classes the views open, by the handles this fake gives them.
enum FakeClass : int
{
    // Starts at 1 because a null HTHEME means that no theme data was opened.
    fcOther = 1,
    fcButton,
    fcTab,
    fcToolBar,
    fcScrollBar,
    fcExplorerBar
};

// The whole class list is compared, with regard to case, so a list of several classes matches
// nothing here. Such a list, an unknown class or a null pointer gets fcOther, for which the
// drawing and colour functions below report failure.
HTHEME OpenByClass(HWND, const WideChar* classList)
{
    const std::u16string name = classList != nullptr ? std::u16string(classList) : std::u16string();
    const std::pair<const char16_t*, FakeClass> known[] = {{u"Button", fcButton},
                                                           {u"Tab", fcTab},
                                                           {u"ToolBar", fcToolBar},
                                                           {u"ScrollBar", fcScrollBar},
                                                           {u"ExplorerBar", fcExplorerBar}};
    for (const auto& [text, kind] : known)
        if (name == text)
            return reinterpret_cast<HTHEME>(std::intptr_t(kind));
    return reinterpret_cast<HTHEME>(std::intptr_t(fcOther));
}

// The handles are small numbers cast to pointers, so there is nothing to free.
HRESULT CloseNothing(HTHEME)
{
    return 0;
}

// A small arrow of rows, pointing up or down, centred in r.
void Arrow(HDC dc, const TRect& r, bool down, TColor color)
{
    // The rows are 7, 5, 3 and 1 pixels wide, as each step takes one pixel off both ends. Pointing
    // down they run from cy - 2 to cy + 1, and pointing up from cy + 1 back to cy - 2, so the
    // arrow covers the same four rows either way.
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        const int y = down ? cy - 2 + i : cy + 1 - i;
        FillRectSolid(dc, TRect{cx - 3 + i, y, cx + 4 - i, y + 1}, color);
    }
}

// A Luna-like drawing of the parts the views use: push buttons, the tab body, tool-bar buttons and
// scroll-bar arrows, in blue with orange hot tracking.
HRESULT DrawFakeTheme(HTHEME theme, HDC dc, int part, int state, const TRect* rect, const TRect*)
{
    // The last parameter, the clip rectangle, is ignored, so a part is drawn in full.
    const TRect r = *rect;
    TRect inner = r;
    InflateRect(inner, -1, -1);
    // The handle is the number given out by OpenByClass, so casting it back tells which class is
    // being drawn.
    switch (FakeClass(reinterpret_cast<std::intptr_t>(theme))) {
    case fcButton:
        FillGradientRect(dc, inner, state == 3 ? TColor(0xD8E0E2) : TColor(0xFFFFFF), TColor(0xDDE3E6), false);
        FrameRectSolid(dc, r, TColor(0x743C00));
        // The inner frame goes over the gradient's edge: orange for state 2, pale blue for state
        // 5. The literals hold blue in the high byte, so 0x31B2F8 is the orange F8B231.
        if (state == 2 || state == 5)
            FrameRectSolid(dc, inner, state == 2 ? TColor(0x31B2F8) : TColor(0xF6C49E));
        return 0;
    case fcTab:
        // Only part 10 is drawn. The other parts report success and leave the background as it
        // was.
        if (part == 10) {
            FillGradientRect(dc, inner, TColor(0xFFFFFF), TColor(0xEEF1F4), false);
            FrameRectSolid(dc, r, TColor(0x919B9C));
        }
        return 0;
    case fcToolBar:
        // A button in any other state stays flat: nothing is drawn, yet the call succeeds, so the
        // caller sees no failure.
        if (state == 2 || state == 3) {
            FillRectSolid(dc, inner, state == 3 ? TColor(0xC9D6DC) : TColor(0xF3F5F6));
            FrameRectSolid(dc, r, TColor(0xA7B7C0));
        }
        return 0;
    case fcScrollBar: {
        // The states come in two groups, up to 4 for the arrow pointing up and from 5 for the one
        // pointing down. Pressed is therefore 3 or 7, and hot is 2 or 6.
        const bool pressed = state == 3 || state == 7;
        const bool hot = state == 2 || state == 6;
        FillGradientRect(dc, inner, pressed ? TColor(0xEFB48C) : hot ? TColor(0xFFF2E0) : TColor(0xFDEEE1),
                         pressed ? TColor(0xDC9A6E) : TColor(0xF4D4BB), false);
        FrameRectSolid(dc, r, TColor(0xF3CFB4));
        Arrow(dc, r, state >= 5, TColor(0x6D3D1F));
        return 0;
    }
    // The explorer bar ends up here as well: this theme supplies colours for it but draws none of
    // its parts.
    default:
        return E_FAIL;
    }
}

// The explorer-bar colours of the blue scheme.
HRESULT ExplorerBarColor(HTHEME theme, int part, int, int property, COLORREF* color)
{
    // The state parameter is ignored. When the class, part or property is not in the table, *color
    // is left untouched and the caller gets E_FAIL.
    if (FakeClass(reinterpret_cast<std::intptr_t>(theme)) != fcExplorerBar)
        return E_FAIL;
    struct Entry
    {
        int Part, Property;
        // Red is in the lowest byte: 0xF7DFD6 is red D6, green DF, blue F7.
        COLORREF Color;
    };
    static const Entry entries[] = {
        {1, 3810, 0xE7A27B}, {1, 3811, 0xD0746D}, {5, 3802, 0xF7DFD6}, {5, 3801, 0xFFFFFF},
        {8, 3810, 0xFFFFFF}, {8, 3811, 0xF7D3C6}, {12, 3810, 0xC65D00}, {12, 3811, 0xEF8A35},
    };
    for (const Entry& e : entries)
        if (e.Part == part && e.Property == property) {
            *color = e.Color;
            return 0;
        }
    return E_FAIL;
}

// Fixture for the picture tests. It holds the image lists, the cell sizes and the helpers that
// build and copy a bar.
class NavBarViewsSheetTest : public NavBarViewsTest
{
protected:
    static constexpr Integer kWidth = 150;
    static constexpr Integer kHeight = 250;
    static constexpr Integer kLabel = 18;

    void SetUp() override
    {
        NavBarViewsTest::SetUp();
        SetTestFontForAllFaces(false);
        Form->SetBounds(50, 50, 400, 420);
        // Loads the pane's pictures for the two image lists below; TearDown gives them back with
        // the matching release.
        AcquireNavPaneBitmaps();
        // The pictures of the groups and links: the default folder of the navigation pane.
        Small = new TImageList(Form);
        Small->SetWidth(16);
        Small->SetHeight(16);
        // Magenta marks the transparent pixels of the picture.
        Small->AddMasked(NavPaneBitmap(npDefaultSmall), TColor(0xFF00FF));
        Large = new TImageList(Form);
        Large->SetWidth(32);
        Large->SetHeight(32);
        Large->AddMasked(NavPaneBitmap(npDefaultLarge), TColor(0xFF00FF));
    }
    void TearDown() override
    {
        ReleaseNavPaneBitmaps();
        // This also runs after the classic tests, which installed no fake. The colours are updated
        // only after the removal, because they are computed from whatever theme is active at that
        // moment.
        FakeTheme::Remove();
        UpdateOffice11Colors();
        NavBarViewsTest::TearDown();
    }

    void InstallLunaFake()
    {
        // Starts from a copy of the usual fake table, so the entries not replaced below keep
        // working.
        ThemeTable table = FakeTheme::Table();
        table.OpenThemeData = &OpenByClass;
        table.CloseThemeData = &CloseNothing;
        table.DrawThemeBackground = &DrawFakeTheme;
        table.GetThemeColor = &ExplorerBarColor;
        // The order matters: the old theme state is closed, the table is swapped, and only then is
        // the theme opened again, so that its handles come from OpenByClass. The colours follow
        // last, once the colour scheme has been named.
        FinalizeVisualStyles();
        InstallThemeTable(table);
        InitializeVisualStyles();
        FakeTheme::Reset(u"NormalColor");
        UpdateOffice11Colors();
    }

    // A bar of three regions in the view, the first one open, a link hot-tracked.
    void MakeRegions(Integer view, Integer width, Integer height)
    {
        // Expects that no earlier bar is in use; the callers that build several bars delete the
        // old one first.
        MakeBar(width, height);
        Bar->SetSmallImages(Small);
        Bar->SetLargeImages(Large);
        Bar->SetView(view);
        TdxNavBarGroup* centre = AddGroup("Центральный округ"_cp);
        TdxNavBarGroup* north = AddGroup("Северо-Запад"_cp);
        TdxNavBarGroup* south = AddGroup("Юг"_cp);
        for (TdxNavBarGroup* group : {centre, north, south}) {
            group->SetSmallImageIndex(0);
            group->SetLargeImageIndex(0);
        }
        for (const char* name : {"Москва", "Тверская область", "Калуга"})
            AddItem(centre, AnsiString(Utf8ToCp1251(name)))->SetSmallImageIndex(0);
        TdxNavBarItem* off = AddItem(centre, "Тула (закрыта)"_cp);
        off->SetSmallImageIndex(0);
        // One disabled link, so that each picture shows that state beside the normal and the hot
        // one.
        off->SetEnabled(false);
        AddItem(north, "Псков"_cp)->SetSmallImageIndex(0);
        AddItem(south, "Ростов-на-Дону"_cp)->SetSmallImageIndex(0);
        for (TdxNavBarItem* item : {off})
            item->SetLargeImageIndex(0);
        for (Integer i = 0; i < Bar->GetItems()->Count(); ++i)
            Bar->GetItems()->Items(i)->SetLargeImageIndex(0);
        // Fewer than the three groups made here, so one of them has to move to the overflow panel.
        if (view == 13)
            Bar->SetNavigationPaneMaxVisibleGroups(2);
        Bar->SetActiveGroup(centre);
        ShowForm();
        SendMessage(Application()->Handle(), WM_ACTIVATEAPP, 1, 0);
        // The link rectangles read below must belong to the finished layout.
        Layout();
        // Hover the second link.
        if (TdxNavBarLinkViewInfo* link = Bar->ViewInfo()->LinkViewInfoOf(centre->Links(1))) {
            // Reached only if the layout holds the link; a view without it is drawn with nothing
            // hovered.
            const TRect r = link->CaptionRect();
            const TPoint p = form_test_driver::ScreenPointOf(Bar, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
            PostNativeMouse(NativeMouseAction::Move, p);
            test_driver::PumpUntilIdle();
            PostNativeMouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
            test_driver::PumpUntilIdle();
        }
    }

    // The bar as the user sees it, into the sheet at (x, y) under its label.
    void Capture(TBitmap& sheet, Integer x, Integer y, const AnsiString& label)
    {
        // The pixels are taken from the window, so it is painted and the messages are handled
        // before the copy.
        Bar->Repaint();
        test_driver::PumpUntilIdle();
        HDC dc = GetDC(Bar->GetHandle());
        // The bar goes kLabel pixels below y, leaving the strip above it for the label.
        BitBlt(sheet.GetCanvas()->GetHandle(), x, y + kLabel, Bar->GetWidth(), Bar->GetHeight(), dc, 0, 0, SRCCOPY);
        ReleaseDC(Bar->GetHandle(), dc);
        TCanvas* canvas = sheet.GetCanvas();
        // A clear brush keeps the text from filling its background. The solid style is put back at
        // the end because the sheet's canvas is used again for later cells.
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetFont()->SetName("DejaVu Sans");
        canvas->GetFont()->SetSize(8);
        canvas->GetFont()->SetColor(clBlack);
        TRect r{x, y, x + Bar->GetWidth(), y + kLabel};
        DrawTextOnDC(canvas->GetHandle(), label, r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        canvas->GetBrush()->SetStyle(bsSolid);
    }

    void ViewsSheet(const std::string& name)
    {
        constexpr Integer columns = 6;
        constexpr Integer gap = 8;
        TBitmap sheet;
        sheet.SetPixelFormat(pf24bit);
        // Six columns and two rows with a gap around every cell: 6 * 158 + 8 = 956 wide and 2 *
        // 276 + 8 = 560 high.
        sheet.SetSize(columns * (kWidth + gap) + gap, 2 * (kHeight + kLabel + gap) + gap);
        sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
        sheet.GetCanvas()->FillRect(TRect{0, 0, sheet.GetWidth(), sheet.GetHeight()});
        TdxNavBarViewsFactory* views = TdxNavBarViewsFactory::Instance();
        for (Integer view = 0; view <= 11; ++view) {
            MakeRegions(view, kWidth, kHeight);
            // Views fill the rows from left to right. View 7 is in column 1 of row 1, at x = 8 +
            // 158 = 166 and y = 8 + 276 = 284.
            const Integer x = gap + (view % columns) * (kWidth + gap);
            const Integer y = gap + (view / columns) * (kHeight + kLabel + gap);
            // Names takes a position in the factory's list, not a view number, so the number is
            // converted first.
            Capture(sheet, x, y, AnsiString(std::to_string(view) + " ") + views->Names(views->IndexOf(view)));
            // The next round builds its own bar on the same form, so this one has to go first.
            delete Bar;
            Bar = nullptr;
        }
        SaveScreenshot(sheet, name);
    }

    TImageList* Small = nullptr;
    TImageList* Large = nullptr;
};

}  // namespace

TEST_F(NavBarViewsSheetTest, ContactSheetOfViewsZeroToElevenClassic)
{
    ViewsSheet("navbar_views_sheet");
}

TEST_F(NavBarViewsSheetTest, ContactSheetOfViewsZeroToElevenThemed)
{
    // Must precede ViewsSheet, because the bars pick up the theme when they are created.
    InstallLunaFake();
    ViewsSheet("navbar_views_themed");
}

TEST_F(NavBarViewsSheetTest, NavigationPaneClassicAndBlue)
{
    constexpr Integer gap = 8;
    constexpr Integer menuWidth = 200;
    TBitmap sheet;
    sheet.SetPixelFormat(pf24bit);
    // Three bars of 180 and the menu column: 3 * 188 + 200 + 16 = 780 wide and 300 + 18 + 16 = 334
    // high.
    sheet.SetSize(3 * (180 + gap) + menuWidth + 2 * gap, 300 + kLabel + 2 * gap);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect(TRect{0, 0, sheet.GetWidth(), sheet.GetHeight()});
    MakeRegions(13, 180, 300);
    Capture(sheet, gap, gap, "13 classic");
    // The overflow panel's more button hot, the splitter dragged nowhere.
    auto* pane = static_cast<TdxNavBarOffice11NavPaneViewInfo*>(Bar->ViewInfo());
    const TRect more = pane->MoreButtonBounds();
    const TPoint p = form_test_driver::ScreenPointOf(Bar, TPoint{(more.Left + more.Right) / 2, more.Top + 3});
    PostNativeMouse(NativeMouseAction::Move, p);
    test_driver::PumpUntilIdle();
    PostNativeMouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(Bar->MoreButtonHot());
    Capture(sheet, 2 * gap + 180, gap, "13 classic, more hot");
    // The classic bar goes before the theme is swapped, so no view lives through the change with
    // old colours.
    delete Bar;
    Bar = nullptr;

    InstallLunaFake();
    MakeRegions(13, 180, 300);
    Capture(sheet, 3 * gap + 360, gap, "13 blue");
    // Near the blue scheme's first header colour on the gradient's first row, inside the border
    // (the gradient is laid over the rectangle grown by one, so its first row is a step in).
    auto* info = static_cast<TdxNavBarOffice11NavPaneViewInfo*>(Bar->ViewInfo());
    const COLORREF header = ColorToRGB(Bar->OffscreenBitmap()->GetCanvas()->GetPixels(3, info->HeaderBounds().Top + 1));
    // Compares red 59, green 87 and blue D6 one at a time. The margin of 8 allows for the
    // gradient's first step.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((header >> shift) & 0xFF), int((0xD68759u >> shift) & 0xFF), 8);
    // The customisation menu's items as the pane draws them: normal, highlighted, checked and
    // highlighted, checked, disabled, and the separator.
    info->BuildCustomizeMenu();
    // Valid only after BuildCustomizeMenu, which fills the menu without showing it.
    TMenuItem* root = info->CustomizeMenu()->GetItems();
    auto* painter = static_cast<TdxNavBarOffice11NavPanePainter*>(Bar->Painter());
    using S = TdxNavBarElementState;
    struct Row
    {
        TMenuItem* Item;
        S State;
    };
    // The third entry has a submenu, and its first two items serve as sample rows.
    TMenuItem* addOrRemove = root->Items(2);
    // The states are given by hand and not taken from the items, so each look can be drawn without
    // opening the menu or moving the mouse.
    const Row rows[] = {
        {root->Items(0), S{}},
        {root->Items(1), S{esSelected}},
        {addOrRemove->Items(0), S{esSelected, esActive}},
        {addOrRemove->Items(1), S{esActive}},
        {addOrRemove, S{esDisabled}},
        {root->Items(3), S{}},
    };
    // The image with a margin above and below: a 16-pixel image and a margin of 3 would give 22.
    const Integer itemHeight = 2 * info->MenuImageMargin() + info->SmallImageHeight();
    Integer y = gap + kLabel;
    // Right of the three bars: 32 + 540 = 572. The column ends at 772, one gap before the sheet's
    // edge.
    const Integer x = 4 * gap + 540;
    for (const Row& row : rows) {
        painter->DrawMenuItem(sheet.GetCanvas(), TRect{x, y, x + menuWidth, y + itemHeight}, row.State,
                              row.Item->GetCaption(), row.Item->GetImageIndex(), info->MenuImages());
        y += itemHeight;
    }
    SaveScreenshot(sheet, "navbar_navigation_pane");
}

TEST_F(NavBarViewsSheetTest, ToolBoxHintOfACutCaption)
{
    MakeRegions(5, kWidth, kHeight);
    Bar->SetShowLinksHint(true);
    // Far too long for a bar 150 wide, so its caption is cut. It follows the four links made by
    // MakeRegions and so has index 4.
    TdxNavBarItem* item = AddItem(Bar->GetGroups()->Items(0), "Ленинградская область и Санкт-Петербург"_cp);
    item->SetSmallImageIndex(0);
    // The new link has no rectangle until the layout has run again.
    Layout();
    const TRect r = Bar->ViewInfo()->LinkViewInfoOf(Bar->GetGroups()->Items(0)->Links(4))->CaptionRect();
    const TPoint p = form_test_driver::ScreenPointOf(Bar, TPoint{r.Left + 3, (r.Top + r.Bottom) / 2});
    PostNativeMouse(NativeMouseAction::Move, p);
    test_driver::PumpUntilIdle();
    PostNativeMouse(NativeMouseAction::Move, TPoint{p.X + 1, p.Y});
    // Lets the hint's delay pass on the test clock, with the mouse resting on the link.
    test_driver::AdvanceClock(1000);
    test_driver::PumpUntilIdle();
    TdxNavBarHintWindow* window = Bar->HintWindow();
    ASSERT_TRUE(window->IsShowing());
    // The bar and, over it where it shows on the screen, the hint.
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    // The hint's rectangle is in screen coordinates. Subtracting the bar's origin gives its place
    // in the picture.
    const TPoint origin = Bar->ClientToScreen(TPoint{0, 0});
    const TRect hint = Bar->ViewInfo()->HintRect();
    // Wide enough for whichever reaches further right. With the bar at 100 and a hint ending at
    // 400 that is 300, plus a margin of 8.
    picture.SetSize(std::max<Integer>(kWidth, hint.Right - origin.X) + 8, kHeight);
    picture.GetCanvas()->GetBrush()->SetColor(clWhite);
    picture.GetCanvas()->FillRect(TRect{0, 0, picture.GetWidth(), picture.GetHeight()});
    Bar->Repaint();
    test_driver::PumpUntilIdle();
    HDC dc = GetDC(Bar->GetHandle());
    // The bar is copied first and the hint second, so the hint covers it as it does on the screen.
    BitBlt(picture.GetCanvas()->GetHandle(), 0, 0, Bar->GetWidth(), Bar->GetHeight(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Bar->GetHandle(), dc);
    HDC hintDc = GetDC(window->GetHandle());
    BitBlt(picture.GetCanvas()->GetHandle(), hint.Left - origin.X, hint.Top - origin.Y, window->GetClientWidth(),
           window->GetClientHeight(), hintDc, 0, 0, SRCCOPY);
    ReleaseDC(window->GetHandle(), hintDc);
    SaveScreenshot(picture, "navbar_tool_box_hint");
}
