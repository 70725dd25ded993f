/*
 * Checks how bar hints are laid out, painted and shown in three kinds: a plain hint, a plain hint
 * in the screen-tip look, and a full screen tip made of stacked bands. Some tests build a view
 * info directly, run Calculate on it and then read its bounds, bands or pixels, so Calculate has
 * to come first. Others go through the shared hint window, where Manager->HintObject picks the
 * look and must be set before ShowHint. Tips come from the fixture's Repository, whose description
 * switch, fonts and standard footer act on the tips in it. The screen resolution is shared between
 * tests, so the fixture puts it back.
 */
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_hint_window.h"
#include "controls/bars/bar_skin_interface.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/device_caps.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/drawing.h"
#include "tests/controls/bars/bar_painter_sheet_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A skin that paints the screen-tip panel (part 40) as a soft vertical gradient inside a grey
// border and records what it was asked.
class TGradientTipSkin : public IdxSkin
{
public:
    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IdxSkin, IInterface>(this, iid, object);
    }
    // There is no reference counting: the tests keep the skin on the stack, so its scope ends its
    // life and a release must not delete it.
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void DrawPart(HDC dc, const TRect& rect, int partId, int state) override
    {
        // Recorded before the part is checked, so a request for a part that isn't painted here
        // shows up in Parts too.
        Parts.push_back({partId, state});
        if (partId != 40)
            return;
        const int height = std::max(1, rect.Height());
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            // t runs from 0 to height - 1, so the top row is pure white and the bottom one stops
            // just short of the full step: with 100 rows, red ends at 255 - 27 * 99 / 100 = 229.
            const int t = y - rect.Top;
            // From white at the top to a pale blue-grey at the bottom.
            const int r = 255 - 27 * t / height, g = 255 - 20 * t / height, b = 255 - 8 * t / height;
            HBRUSH brush = CreateSolidBrush(RGB(r, g, b));
            TRect line{rect.Left, y, rect.Right, y + 1};
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
        HBRUSH border = CreateSolidBrush(RGB(118, 118, 118));
        TRect frame = rect;
        // Drawn after the gradient, which would otherwise cover it. The panel's top row therefore
        // ends up grey, not white.
        FrameRect(dc, &frame, border);
        DeleteObject(border);
    }
    void DrawPartText(HDC, const AnsiString&, const TRect&, int, int) override {}
    TRect GetPartContentRect(const TRect& rect, int) override { return rect; }
    TRect GetPartBorders(int) override { return {}; }
    // The sheet test looks for this exact colour at the top of the footer, so a change here needs
    // the same change there.
    TColor GetPartColor(int partId, int) override { return partId == 41 ? TColor(RGB(158, 174, 196)) : clNone; }
    int GetPartOffset(int) override { return 0; }

    struct Call
    {
        int Part, State;
    };
    std::vector<Call> Parts;
};

// A picture drawn in code: a small landscape (sky, sun, hills) of the given size.
void DrawLandscape(TBitmap& picture, int width, int height)
{
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(width, height);
    TCanvas* c = picture.GetCanvas();
    c->GetBrush()->SetColor(TColor(RGB(135, 190, 235)));
    c->FillRect({0, 0, width, height});
    c->GetPen()->SetColor(TColor(RGB(230, 170, 20)));
    c->GetBrush()->SetColor(TColor(RGB(255, 210, 60)));
    // For a 64 by 48 picture the sun's box runs from (38, 6) to (54, 22).
    c->Ellipse(width * 3 / 5, height / 8, width * 3 / 5 + height / 3, height / 8 + height / 3);
    c->GetPen()->SetColor(TColor(RGB(40, 110, 40)));
    c->GetBrush()->SetColor(TColor(RGB(80, 160, 70)));
    const TPoint hills[] = {{0, height * 2 / 3}, {width / 3, height / 2}, {width * 2 / 3, height * 3 / 4},
                            {width - 1, height * 3 / 5}, {width - 1, height - 1}, {0, height - 1}};
    c->Polygon(hills);
    // A white rim: the picture is drawn transparent, and its corner pixel names the see-through colour.
    c->GetBrush()->SetColor(clWhite);
    // This has to be the last step, as the hills reach the left, right and bottom edges and would
    // paint over the rim.
    c->FrameRect({0, 0, width, height});
}

class HintWindowTest : public ToolbarTest
{
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        Repository = new TdxBarScreenTipRepository(Form);
    }
    void TearDown() override
    {
        // The virtual screen outlives a test, and the widths test ends at 144 dpi; without this
        // the next test would measure at that resolution.
        SetDpi(96);
        ToolbarTest::TearDown();
    }
    static void SetDpi(int dpi)
    {
        VirtualScreen screen = GetVirtualScreen();
        // Leaves the screen alone when the resolution is already right, so TearDown sets nothing
        // after tests that never changed it.
        if (screen.PixelsPerInch == dpi)
            return;
        screen.PixelsPerInch = dpi;
        SetVirtualScreen(screen);
    }
    // Adds a tip to the repository's items. An empty text is the way to leave a band out, as the
    // picture test does with the header.
    TdxBarScreenTip* NewTip(const AnsiString& header, const AnsiString& description)
    {
        TdxBarScreenTip* tip = Repository->GetItems()->Add();
        tip->GetHeader()->SetText(header);
        tip->GetDescription()->SetText(description);
        return tip;
    }
    // Lays a view info out on a scratch canvas.
    static void Calculate(TdxBarCustomHintViewInfo& info)
    {
        // Eight by eight pixels are enough because the canvas serves the layout and doesn't limit
        // it: bounds come out up to 477 pixels wide.
        TBitmap scratch;
        scratch.SetSize(8, 8);
        info.Calculate(scratch.GetCanvas());
    }
    TdxBarScreenTipRepository* Repository = nullptr;
};

TEST_F(HintWindowTest, DefaultPanelWidthsFollowThePictureAndTheScreenResolution)
{
    struct Case
    {
        int Dpi;
        bool Picture;
        int Width;  // 0: the default
        int Expected;
    };
    // The defaults at 96 dpi are 210 without a picture and 318 with one, and they grow with the
    // resolution: 210 * 144 / 96 = 315 and 318 * 144 / 96 = 477. A width set on the tip is taken
    // as it stands, so 250 remains 250 at 144 dpi.
    const Case cases[] = {
        {96, false, 0, 210}, {96, true, 0, 318}, {144, false, 0, 315}, {144, true, 0, 477}, {144, true, 250, 250},
    };
    for (const Case& c : cases) {
        SetDpi(c.Dpi);
        TdxBarScreenTip* tip = NewTip("Найти"_cp, "Поиск организаций по названию"_cp);
        tip->SetWidth(c.Width);
        if (c.Picture) {
            TBitmap picture;
            DrawLandscape(picture, 32, 32);
            tip->GetDescription()->SetGlyph(&picture);
        }
        TdxBarScreenTipViewInfo info(Manager, tip, "", "", nullptr);
        Calculate(info);
        EXPECT_EQ(info.GetWidth(), c.Expected) << c.Dpi << " dpi, picture " << c.Picture;
        EXPECT_EQ(info.GetBoundsRect().Width(), c.Expected);
        delete tip;
    }
}

TEST_F(HintWindowTest, APictureWiderThanItsColumnIsScaledDownKeepingItsShape)
{
    struct Case
    {
        int Width, Height, ExpectedWidth, ExpectedHeight;
    };
    // 188 by 60 is halved to 94 by 30. 300 by 101 gives a height of 101 * 94 / 300 = 31.7, rounded
    // to 32. Pictures 94 and 40 wide fit already and are not enlarged; the 40-pixel one is
    // centred, with its left edge at 14 + 54 / 2 = 41.
    const Case cases[] = {{188, 60, 94, 30}, {94, 50, 94, 50}, {40, 20, 40, 20}, {300, 101, 94, 32}};
    for (const Case& c : cases) {
        TdxBarScreenTip* tip = NewTip("", "Описание"_cp);
        TBitmap picture;
        DrawLandscape(picture, c.Width, c.Height);
        tip->GetDescription()->SetGlyph(&picture);
        TdxBarScreenTipViewInfo info(Manager, tip, "", "", nullptr);
        Calculate(info);
        // The header is empty and yields no band, so band 0 is the description.
        ASSERT_EQ(info.GetBandCount(), 1);
        const TdxBarScreenTipBandViewInfo* band = info.GetBand(0);
        EXPECT_EQ(band->GetGlyphSize().cx, c.ExpectedWidth) << c.Width << " x " << c.Height;
        EXPECT_EQ(band->GetGlyphSize().cy, c.ExpectedHeight) << c.Width << " x " << c.Height;
        // Centred in its 94-pixel column after the 14-pixel indent, at the band's top indent.
        EXPECT_EQ(band->GetGlyphBounds().Left, 14 + (94 - c.ExpectedWidth) / 2);
        EXPECT_EQ(band->GetGlyphBounds().Top, 6);
        // The text starts after the indent, the column and another indent.
        EXPECT_EQ(band->GetTextBounds().Left, 14 + 94 + 14);
        // 318 is the default width of a panel with a picture, so the text runs from 122 to 304.
        EXPECT_EQ(band->GetTextBounds().Right, 318 - 14);
        delete tip;
    }
}

TEST_F(HintWindowTest, BandsStackInOrderWithTheirIndentsAndTheLeftAlignmentMovesThePictureRight)
{
    TdxBarScreenTip* tip = NewTip("Печать"_cp, "Печать текущей карточки"_cp);
    tip->GetFooter()->SetText("Нажмите F1 для справки"_cp);
    TBitmap picture;
    DrawLandscape(picture, 16, 16);
    // The picture sits in the footer, not in the description, and the panel keeps the 210-pixel
    // width of a tip without pictures. The last checks below count from that width.
    tip->GetFooter()->SetGlyph(&picture);
    tip->GetFooter()->SetTextAlign(stbtaLeft);
    TdxBarScreenTipViewInfo info(Manager, tip, "", "", nullptr);
    Calculate(info);
    ASSERT_EQ(info.GetBandCount(), 3);
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        const TdxBarScreenTipBandViewInfo* band = info.GetBand(i);
        EXPECT_EQ(band->GetTop(), top) << i;
        EXPECT_EQ(band->GetTextBounds().Top, top + band->VerticalIndent()) << i;
        // A band is as tall as the taller of its text and picture, plus its indent above and
        // below. The next band starts right there, with no gap, so the sum must equal the panel's
        // height.
        const int height = std::max(band->GetTextSize().cy, band->GetGlyphSize().cy) + 2 * band->VerticalIndent();
        top += height;
    }
    EXPECT_EQ(info.GetBoundsRect().Height(), top);
    const TdxBarScreenTipBandViewInfo* footer = info.GetBand(2);
    EXPECT_EQ(footer->VerticalIndent(), 9);
    // Left-aligned text from the 6-pixel indent; the 16-pixel picture column at the right edge.
    EXPECT_EQ(footer->GetTextBounds().Left, 6);
    EXPECT_EQ(footer->GetTextBounds().Width(), footer->GetTextSize().cx);
    // The picture's column is as wide as the picture here, not 94 pixels, and ends at the right
    // indent: it runs from 188 to 204.
    EXPECT_EQ(footer->GetGlyphBounds().Left, 210 - 6 - 16);
    EXPECT_EQ(footer->GetGlyphBounds().Right, 210 - 6);
}

TEST_F(HintWindowTest, EmptyHintsAndEmptyTipsShowNothing)
{
    TdxBarScreenTip* tip = NewTip("", "");
    // The hint text is dropped because the tip has no text of its own and doesn't take the hint as
    // its header. With no band left, the bounds must be empty as well.
    TdxBarScreenTipViewInfo empty(Manager, tip, "ignored", "", nullptr);
    Calculate(empty);
    EXPECT_EQ(empty.GetBandCount(), 0);
    EXPECT_TRUE(IsRectEmpty(empty.GetBoundsRect()));
    // The kept hint counts for the header only when the tip uses the hint as header.
    tip->SetUseHintAsHeader(true);
    TdxBarScreenTipViewInfo withHint(Manager, tip, "Открыть"_cp, " (Ctrl+O)", nullptr);
    Calculate(withHint);
    ASSERT_EQ(withHint.GetBandCount(), 1);
    EXPECT_EQ(withHint.GetBand(0)->GetText(), "Открыть (Ctrl+O)"_cp);

    Manager->HintObject = nullptr;
    // A shortcut text alone isn't a hint: with an empty hint ShowHint returns false and the window
    // stays hidden.
    EXPECT_FALSE(BarHintWindow()->ShowHint(Manager, "", " (Ctrl+O)"));
    EXPECT_FALSE(BarHintWindow()->IsHintVisible());
    EXPECT_TRUE(BarHintWindow()->ShowHint(Manager, "Открыть"_cp, ""));
    EXPECT_TRUE(BarHintWindow()->IsHintVisible());
}

TEST_F(HintWindowTest, TheFactoryChoosesBetweenTheTipAndThePlainHintInTheTipLook)
{
    struct Case
    {
        AnsiString Header;
        bool UseHintAsHeader;
        bool ShowDescription;
        bool ExpectTip;
        AnsiString ExpectedText;  // of the plain hint
    };
    // In order: with descriptions on, the full tip is used; with them off, its header becomes the
    // plain text; a tip that takes the hint as header gives the hint even though it has a header
    // of its own; and an empty header falls back to the hint.
    const Case cases[] = {
        {"Заголовок"_cp, false, true, true, ""},
        {"Заголовок"_cp, false, false, false, "Заголовок"_cp},
        {"Заголовок"_cp, true, false, false, "Подсказка"_cp},
        {"", false, false, false, "Подсказка"_cp},
    };
    for (const Case& c : cases) {
        TdxBarScreenTip* tip = NewTip(c.Header, "Описание"_cp);
        tip->SetUseHintAsHeader(c.UseHintAsHeader);
        Repository->SetShowDescription(c.ShowDescription);
        std::unique_ptr<TdxBarCustomHintViewInfo> info(
            CreateBarHintViewInfo(Manager, "Подсказка"_cp, "", tip, nullptr));
        EXPECT_EQ(dynamic_cast<TdxBarScreenTipViewInfo*>(info.get()) != nullptr, c.ExpectTip) << c.Header;
        if (!c.ExpectTip) {
            auto* plain = dynamic_cast<TdxBarLikeHintScreenTipViewInfo*>(info.get());
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(plain->GetText(), c.ExpectedText);
            // True although the full tip was not chosen: the answer goes with the look, so the
            // type is what tells the two apart.
            EXPECT_TRUE(plain->IsScreenTip());
        }
        delete tip;
    }
    // Without a tip the painter of every bar window gives the plain hint in the tip look.
    std::unique_ptr<TObject> made(Manager->GetPainter()->CreateHintViewInfo(Manager, "Готово"_cp, nullptr));
    EXPECT_NE(dynamic_cast<TdxBarLikeHintScreenTipViewInfo*>(made.get()), nullptr);
}

// An item's screen tip is what its controls' hints show; a plain hint that shows the tip's header
// keeps the item's shortcut after it. A freed tip leaves its item.
TEST_F(HintWindowTest, AnItemsScreenTipShowsWithItsShortcut)
{
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp});
    TdxBarItem* find = bar->GetItemLinks()->GetLink(0)->GetItem();
    find->SetShortCut(ShortCut('F', TShiftState{ssCtrl}));
    TdxBarScreenTip* tip = NewTip("Поиск организаций"_cp, "Ищет по названию и адресу"_cp);
    find->SetScreenTip(tip);
    IdxBarHintSource* source = HintSourceOf(bar->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(source, nullptr);
    for (const bool showDescription : {false, true}) {
        Repository->SetShowDescription(showDescription);
        // Hint and shortcut are handed over separately, which lets the tip's header replace the
        // hint while the shortcut is still added at the end.
        std::unique_ptr<TObject> made(source->CreateHintViewInfo("Найти"_cp, " (Ctrl+F)"));
        if (showDescription) {
            EXPECT_NE(dynamic_cast<TdxBarScreenTipViewInfo*>(made.get()), nullptr) << "the whole tip";
            continue;
        }
        auto* plain = dynamic_cast<TdxBarLikeHintScreenTipViewInfo*>(made.get());
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->GetText(), "Поиск организаций (Ctrl+F)"_cp);
    }
    delete tip;
    EXPECT_EQ(find->GetScreenTip(), nullptr);
}

TEST_F(HintWindowTest, TheTipLookAsksTheSkinForThePanelAtEveryPaintAndAddsItsMargins)
{
    // Declared before the view info that paints through it, so the skin is destroyed after it.
    TGradientTipSkin skin;
    TdxBarLikeHintScreenTipViewInfo info(Manager, "Сохранить"_cp, "", {10, 10}, &skin);
    TdxBarHintViewInfo plain(Manager, "Сохранить"_cp, "", {10, 10});
    Calculate(info);
    Calculate(plain);
    // 11 by 11 around the text against the plain hint's 6 by 6.
    EXPECT_EQ(info.GetBoundsRect().Width() - plain.GetBoundsRect().Width(), 5);
    EXPECT_EQ(info.GetBoundsRect().Height() - plain.GetBoundsRect().Height(), 5);
    TRect text{};
    info.GetTextRect(text);
    // The 11 pixels of margin are split unevenly: 5 on the left and 6 on the right, 6 above and 5
    // below.
    EXPECT_EQ(text.Left, 5);
    EXPECT_EQ(text.Top, 6);
    TBitmap target;
    target.SetSize(info.GetBoundsRect().Width(), info.GetBoundsRect().Height());
    info.Paint(target.GetCanvas());
    info.Paint(target.GetCanvas());
    // Two paints give exactly two requests, so the panel isn't kept from the first paint, and one
    // paint asks for nothing but the panel.
    ASSERT_EQ(skin.Parts.size(), 2u);
    EXPECT_EQ(skin.Parts[0].Part, 40);
    EXPECT_EQ(skin.Parts[0].State, 0);
}

TEST_F(HintWindowTest, AHintNearTheBottomGoesAboveTheCursorAndStaysInsideTheWorkArea)
{
    struct Case
    {
        TPoint Cursor;
        bool Above;
    };
    // At y = 590 the hint goes above, with its bottom edge 20 pixels over the cursor. At x = 790
    // it has to move left to end within 800. Without a hint object the usual top is the cursor's
    // own y.
    const Case cases[] = {{{100, 300}, false}, {{100, 590}, true}, {{790, 300}, false}};
    for (const Case& c : cases) {
        test_driver::MoveMouse(c.Cursor);
        Manager->HintObject = nullptr;
        ASSERT_TRUE(BarHintWindow()->ShowHint(Manager, "Подсказка у края экрана"_cp, ""));
        RECT r;
        GetWindowRect(BarHintWindow()->Handle(), &r);
        const int height = r.Bottom - r.Top;
        EXPECT_EQ(r.Top, c.Above ? c.Cursor.Y - height - 20 : c.Cursor.Y) << c.Cursor.Y;
        EXPECT_LE(r.Right, 800);
        EXPECT_GE(r.Left, 0);
        BarHintWindow()->HideHint();
    }
}

// What the shown window holds is its view info drawn on the hint colour, pixel for pixel, also
// when a shorter hint follows a longer one in the same window.
TEST_F(HintWindowTest, TheShownWindowHoldsExactlyItsHintsDrawing)
{
    test_driver::MoveMouse({100, 200});
    Manager->HintObject = nullptr;
    for (const AnsiString& text : {"Открыть карточку выбранной организации в отдельном окне"_cp, "Найти"_cp}) {
        TdxBarHintWindow* window = BarHintWindow();
        ASSERT_TRUE(window->ShowHint(Manager, text, " (Ctrl+O)"));
        // Forces the pending paint now; without it the pixels could be read before the window has
        // drawn the new hint.
        UpdateWindow(window->Handle());
        const TRect bounds = window->GetViewInfo()->GetBoundsRect();
        TBitmap expected;
        expected.SetPixelFormat(pf32bit);
        expected.SetSize(bounds.Width(), bounds.Height());
        TCanvas* canvas = expected.GetCanvas();
        canvas->GetBrush()->SetColor(window->GetColor());
        // bounds gives both the bitmap's size and the area to fill, which relies on it starting at
        // (0, 0).
        canvas->FillRect(bounds);
        // The clear brush lets text drawn by Paint keep the ground around its letters. The window
        // has to prepare its own canvas to the same effect, or the pixels would differ.
        canvas->GetBrush()->SetStyle(bsClear);
        window->GetViewInfo()->Paint(canvas);
        // Counting gives one failure message for a text instead of one for each wrong pixel.
        int differing = 0;
        for (int y = 0; y < bounds.Height(); ++y)
            for (int x = 0; x < bounds.Width(); ++x)
                differing += test_driver::ReadWindowPixel(window->Handle(), {x, y}) !=
                             COLORREF(ColorToRGB(canvas->GetPixels(x, y)));
        EXPECT_EQ(differing, 0) << text;
        window->HideHint();
    }
}

TEST_F(HintWindowTest, SwitchingBetweenPlainHintsAndTipsRecreatesTheWindowOncePerSwitch)
{
    TdxBar* bar = NewToolbar("Tools", {"Open"});
    TdxBarHintWindow* window = BarHintWindow();
    const int start = window->RecreateCount();
    const auto show = [&](bool tipLook) {
        // The hint object picks the look: the bar's window brings the tip look and nullptr the
        // plain one.
        Manager->HintObject = tipLook ? static_cast<TObject*>(WindowOf(bar)) : nullptr;
        ASSERT_TRUE(window->ShowHint(Manager, "Открыть"_cp, ""));
    };
    show(false);
    // The window is in the plain look at this point, so a plain hint causes no switch and the
    // count stays.
    EXPECT_EQ(window->RecreateCount(), start);
    EXPECT_FALSE(window->GetScreenTipMode());
    // The pauses follow the current look, so a caller that keeps them across a switch would time
    // the next hint by the wrong ones.
    EXPECT_EQ(window->GetShowPause(), 1000u);
    EXPECT_EQ(window->GetHideTimeout(), 10000u);
    show(true);
    EXPECT_EQ(window->RecreateCount(), start + 1);
    EXPECT_TRUE(window->GetScreenTipMode());
    EXPECT_EQ(window->GetShowPause(), 900u);
    EXPECT_EQ(window->GetHideTimeout(), 200000u);
    show(true);
    EXPECT_EQ(window->RecreateCount(), start + 1);
    show(false);
    EXPECT_EQ(window->RecreateCount(), start + 2);
    // The mouse passes through the window; hiding it frees its view info.
    EXPECT_EQ(SendMessage(window->Handle(), WM_NCHITTEST, 0, 0), LRESULT(HTTRANSPARENT));
    EXPECT_NE(window->GetViewInfo(), nullptr);
    window->HideHint();
    EXPECT_EQ(window->GetViewInfo(), nullptr);
}

TEST_F(HintWindowTest, RepositoryFontsAreDefaultUntilAssignedAndRenamingCarriesTheHeader)
{
    // GetFont gives a band's default font until the band's own font is changed. Changing one
    // property, as SetSize does below, marks that font as assigned, and GetFont then returns that
    // very object.
    TFont* header = Repository->GetFont(stbHeader);
    EXPECT_TRUE(header->GetStyle().Contains(fsBold));
    EXPECT_EQ(header->GetColor(), TColor(RGB(76, 76, 76)));
    EXPECT_FALSE(Repository->GetFont(stbDescription)->GetStyle().Contains(fsBold));
    EXPECT_TRUE(Repository->GetAssignedFonts().Empty());
    Repository->GetDescriptionFont()->SetSize(14);
    EXPECT_TRUE(Repository->GetAssignedFonts().Contains(stbDescription));
    EXPECT_EQ(Repository->GetFont(stbDescription), Repository->GetDescriptionFont());

    TdxBarScreenTip* tip = Repository->GetItems()->Add();
    EXPECT_FALSE(tip->Name().empty());
    // A rename rewrites the header while the header still equals the old name. Once it holds
    // another text, as further down, a rename leaves it alone.
    tip->GetHeader()->SetText(tip->Name());
    tip->SetName("OpenTip");
    EXPECT_EQ(tip->GetHeader()->GetText(), "OpenTip");
    EXPECT_EQ(tip->GetDisplayName(), "OpenTip - 'OpenTip'");
    tip->GetHeader()->SetText("Открыть"_cp);
    tip->SetName("OpenTip2");
    EXPECT_EQ(tip->GetHeader()->GetText(), "Открыть"_cp);

    TdxBarScreenTip* copy = Repository->GetItems()->Add();
    tip->SetUseStandardFooter(true);
    tip->SetWidth(240);
    copy->Assign(tip);
    EXPECT_EQ(copy->GetHeader()->GetText(), "Открыть"_cp);
    EXPECT_TRUE(copy->GetUseStandardFooter());
    EXPECT_EQ(copy->GetWidth(), 240);
    // The copy gets the flag, not a footer of its own: its footer band is the repository's shared
    // one, so a change to that footer reaches both tips.
    EXPECT_EQ(copy->GetFooterBand(), Repository->GetStandardFooter());
}

// The hints as a user sees them: a plain hint, the plain hint in the screen-tip look, and a full
// screen tip with header, description, picture and footer.
TEST_F(HintWindowTest, SheetOfHintKinds)
{
    // Two of the view infos paint through this skin, so it is declared before the vector and
    // outlives them.
    TGradientTipSkin skin;
    std::vector<std::unique_ptr<TdxBarCustomHintViewInfo>> infos;
    auto plain = std::make_unique<TdxBarHintViewInfo>(Manager, "Открыть карточку организации"_cp, " (Ctrl+O)",
                                                      TPoint{0, 0});
    infos.push_back(std::move(plain));
    infos.push_back(std::make_unique<TdxBarLikeHintScreenTipViewInfo>(Manager, "Найти организацию"_cp, " (Ctrl+F)",
                                                                     TPoint{0, 0}, &skin));
    TdxBarScreenTip* tip = NewTip("Карта города"_cp,
                                  "Показать выбранную организацию на карте города с ближайшими улицами."_cp);
    TBitmap picture;
    DrawLandscape(picture, 64, 48);
    tip->GetDescription()->SetGlyph(&picture);
    Repository->GetStandardFooter()->SetText("Нажмите F1 для справки"_cp);
    TBitmap help;
    DrawFolderGlyph(help);
    Repository->GetStandardFooter()->SetGlyph(&help);
    // The flag makes the tip use the repository's footer, which is why text and picture were set
    // there and not on the tip.
    tip->SetUseStandardFooter(true);
    infos.push_back(std::make_unique<TdxBarScreenTipViewInfo>(Manager, tip, "", "", &skin));

    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(360, 260);
    TCanvas* canvas = sheet.GetCanvas();
    canvas->GetBrush()->SetColor(TColor(RGB(236, 233, 216)));
    canvas->FillRect({0, 0, 360, 260});
    int y = 10;
    for (auto& info : infos) {
        // Plain hints take the window's font and colour, as the window prepares them.
        if (auto* hint = dynamic_cast<TdxBarHintViewInfo*>(info.get()))
            hint->SetFont(BarHintWindow());
        // Layout comes after the font is set, since the text is measured with it, and before the
        // bounds are read to size the bitmap.
        Calculate(*info);
        const TRect bounds = info->GetBoundsRect();
        ASSERT_FALSE(IsRectEmpty(bounds));
        // A hint is painted from the origin of its own bitmap and then copied to its place, so the
        // view info needn't know where on the sheet it stands.
        TBitmap part;
        part.SetPixelFormat(pf32bit);
        part.SetSize(bounds.Width(), bounds.Height());
        part.GetCanvas()->GetBrush()->SetColor(clInfoBk);
        part.GetCanvas()->FillRect(bounds);
        part.GetCanvas()->GetBrush()->SetStyle(bsClear);
        info->Paint(part.GetCanvas());
        canvas->Draw(10, y, &part);
        y += bounds.Height() + 12;
    }
    // The tip's panel came from the skin; its footer separator from the skin's colour 41.
    const TdxBarScreenTipViewInfo* tipInfo = static_cast<TdxBarScreenTipViewInfo*>(infos[2].get());
    ASSERT_EQ(tipInfo->GetBandCount(), 3);
    // y has already moved past the last hint and its 12-pixel gap, so both are taken off to get
    // back to the tip's top.
    const int tipTop = y - tipInfo->GetBoundsRect().Height() - 12;
    const int footerTop = tipTop + tipInfo->GetBand(2)->GetTop();
    EXPECT_EQ(canvas->GetPixels(10 + 20, footerTop), TColor(RGB(158, 174, 196)));
    // The separator is two rows high: the skin's colour, then white. White can't come from the
    // gradient here, which has darkened long before the footer.
    EXPECT_EQ(canvas->GetPixels(10 + 20, footerTop + 1), TColor(RGB(255, 255, 255)));
    SaveScreenshot(sheet, "bars_hints");
    delete tip;
}
} // namespace
