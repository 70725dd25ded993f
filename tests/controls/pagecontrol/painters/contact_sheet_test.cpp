// Contact sheets of the tab styles for a person to look at: every style in every tab position
// with a main, a hot, a disabled, a highlighted and a coloured tab and the navigator; multi-line
// and turned samples; the navigator buttons in each state; the Office 2003 style in the classic
// colours and, under the fake theme, in blue; the button and slanted styles with pressed and
// selected tabs and turned rows, three times larger.
#include "controls/foundation/canvas.h"
#include "controls/foundation/visual_styles.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/png_dump.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/pagecontrol/painters/painters_test_support.h"
#include "tests/controls/pagecontrol/painters/tab_pictures.h"

#include <gtest/gtest.h>

namespace
{

// A painter of class P whose navigator buttons show a fixed state.
template <typename P>
class StatePainter : public P
{
public:
    StatePainter(TcxCustomTabControl* control, TcxPCNavigatorButtonState state) : P(control), FState(state) {}
    TcxPCNavigatorButtonState ButtonState(TcxPCNavigatorButton) const override { return FState; }

private:
    TcxPCNavigatorButtonState FState;
};

template <typename P>
void DrawButtonStates(TcxPageControl* pages, TCanvas* target, int x, int y)
{
    for (int state = 0; state < 4; ++state) {
        StatePainter<P> painter(pages, TcxPCNavigatorButtonState(state));
        int at = x + state * 90;
        for (int kind = 0; kind < 4; ++kind) {
            const TRect r{at, y, at + painter.GetNavigatorButtonWidth(TcxPCNavigatorButton(kind)),
                          y + painter.GetNavigatorButtonHeight()};
            TCanvas* canvas = pages->GetCanvas();
            canvas->Lock();
            canvas->SetHandle(target->GetHandle());
            painter.DrawNavigatorButton(TcxPCNavigatorButton(kind), r);
            canvas->SetHandle(nullptr);
            canvas->Unlock();
            at = r.Right + 2;
        }
    }
}

class ContactSheetTest : public PainterTest
{
protected:
    void SetUp() override
    {
        PainterTest::SetUp();
        AddConditionPictures(Images);
        Images.SetSize(16, 16);
    }
    void TearDown() override
    {
        for (TcxPageControl* pages : Made)
            pages->SetImages(nullptr);
        PainterTest::TearDown();
    }

    // A page control in the states a sheet shows: the second tab main, the third hot, the fourth
    // disabled, the fifth highlighted and the sixth coloured.
    TcxPageControl* Sample(int style, TcxTabPosition position, const TRect& bounds)
    {
        TcxPageControl* pages = MakePages(style, position,
                                          {"Рубрикатор"_cp, "Карта"_cp, "Справка"_cp, "Найденное"_cp,
                                           "Избранное"_cp, "История"_cp},
                                          bounds);
        Made.push_back(pages);
        pages->SetImages(&Images);
        pages->SetHotTrack(true);
        pages->SetOptions(pages->GetOptions() + TcxPCOptions{pcoGoDialog, pcoCloseButton});
        for (int i = 0; i < 6; ++i)
            pages->Pages(i)->SetImageIndex(i % 4);
        pages->Pages(3)->SetEnabled(false);
        pages->Pages(4)->SetHighlighted(true);
        pages->GetTabs()->GetTab(5)->SetColor(TColor(0xC0F0FF));
        pages->SetActivePageIndex(1);
        pages->GetTabs()->SetHotTab(2);
        return pages;
    }

    static void Place(TBitmap* sheet, TWinControl* control, int x, int y)
    {
        std::unique_ptr<TBitmap> shot = Snapshot(control);
        BitBlt(sheet->GetCanvas()->GetHandle(), x, y, control->GetWidth(), control->GetHeight(),
               shot->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    }
    static std::unique_ptr<TBitmap> NewSheet(int w, int h)
    {
        auto sheet = std::make_unique<TBitmap>();
        sheet->SetPixelFormat(pf32bit);
        sheet->SetSize(w, h);
        sheet->GetCanvas()->GetBrush()->SetColor(clWhite);
        sheet->GetCanvas()->FillRect({0, 0, w, h});
        return sheet;
    }
    static bool Save(TBitmap* sheet, const std::string& path, int zoom = 1)
    {
        if (zoom == 1)
            return SaveSurfaceAsPng(sheet->GetCanvas()->GetHandle(), path);
        auto big = NewSheet(sheet->GetWidth() * zoom, sheet->GetHeight() * zoom);
        StretchBlt(big->GetCanvas()->GetHandle(), 0, 0, big->GetWidth(), big->GetHeight(),
                   sheet->GetCanvas()->GetHandle(), 0, 0, sheet->GetWidth(), sheet->GetHeight(), SRCCOPY);
        return SaveSurfaceAsPng(big->GetCanvas()->GetHandle(), path);
    }

    void StyleSheet(const std::string& path)
    {
        const int styles[] = {1, 5, 6, 7, 8};
        const int w = 250, h = 130;
        auto sheet = NewSheet(5 * (w + 10) + 10, 4 * (h + 10) + 10 + 4 * 30);
        for (int s = 0; s < 5; ++s) {
            for (int p = 0; p < 4; ++p) {
                TcxPageControl* pages = Sample(styles[s], TcxTabPosition(p), {0, 0, w, h});
                Place(sheet.get(), pages, 10 + s * (w + 10), 10 + p * (h + 10));
            }
            TcxPageControl* pages = Made.back();
            pages->SetTabPosition(tpTop);
            const int y = 10 + 4 * (h + 10);
            switch (styles[s]) {
            case 1: DrawButtonStates<TcxPCTabsPainter>(pages, sheet->GetCanvas(), 10, y + s * 24); break;
            case 5: DrawButtonStates<TcxPCExtraFlatPainter>(pages, sheet->GetCanvas(), 10, y + s * 24); break;
            case 6: DrawButtonStates<TcxPCUltraFlatPainter>(pages, sheet->GetCanvas(), 10, y + s * 24); break;
            case 7: DrawButtonStates<TcxPCFlatPainter>(pages, sheet->GetCanvas(), 10, y + s * 24); break;
            default: DrawButtonStates<TcxPCOffice11Painter>(pages, sheet->GetCanvas(), 10, y + s * 24); break;
            }
        }
        EXPECT_TRUE(Save(sheet.get(), path));
        // The tab rows of the top position, three times larger, one style under the other.
        auto rows = NewSheet(w, 5 * 40);
        for (int s = 0; s < 5; ++s)
            BitBlt(rows->GetCanvas()->GetHandle(), 0, s * 40, w, 40, sheet->GetCanvas()->GetHandle(),
                   10 + s * (w + 10), 10, SRCCOPY);
        EXPECT_TRUE(Save(rows.get(), "pagecontrol_styles_top_zoom.png", 3));
    }

    TImageList Images{nullptr};
    std::vector<TcxPageControl*> Made;
};

}  // namespace

TEST_F(ContactSheetTest, EveryStyleInEveryPosition)
{
    StyleSheet("pagecontrol_styles.png");
    // The program's condition panel, three times larger, for the one-pixel lines.
    TcxPageControl* condition = MakePages(8, tpBottom, {"Рубрикатор"_cp, "Карта"_cp, "О справочнике"_cp},
                                          {0, 0, 300, 90});
    Made.push_back(condition);
    condition->SetImages(&Images);
    condition->SetNavigatorPosition(npLeftBottom);
    condition->SetHotTrack(true);
    for (int i = 0; i < 3; ++i)
        condition->Pages(i)->SetImageIndex(i + 1);
    condition->GetTabs()->SetHotTab(1);
    auto sheet = NewSheet(300, 90);
    Place(sheet.get(), condition, 0, 0);
    EXPECT_TRUE(Save(sheet.get(), "pagecontrol_condition_zoom.png", 3));
}

TEST_F(ContactSheetTest, MultiLineAndTurnedSamples)
{
    auto sheet = NewSheet(5 * 260 + 10, 2 * 200 + 30);
    const int styles[] = {1, 5, 6, 7, 8};
    for (int s = 0; s < 5; ++s) {
        TcxPageControl* rows = Sample(styles[s], tpTop, {0, 0, 250, 190});
        rows->SetMultiLine(true);
        rows->SetBounds(0, 0, 200, 190);
        Place(sheet.get(), rows, 10 + s * 260, 10);
        TcxPageControl* turned = Sample(styles[s], tpLeft, {0, 0, 250, 190});
        if (turned->GetPainter()->AllowRotate())
            turned->SetRotate(true);
        Place(sheet.get(), turned, 10 + s * 260, 220);
    }
    EXPECT_TRUE(Save(sheet.get(), "pagecontrol_rows_turned.png"));
}

TEST_F(ContactSheetTest, OfficeStyleInTheBlueScheme)
{
    FakeTheme::Reset(u"NormalColor");
    FakeTheme::Install();
    UpdateOffice11Colors();
    RefreshPainterColors();
    ASSERT_EQ(GetOffice11Scheme(), schemeBlue);
    auto sheet = NewSheet(4 * 260 + 10, 150);
    for (int p = 0; p < 4; ++p) {
        TcxPageControl* pages = Sample(8, TcxTabPosition(p), {0, 0, 250, 130});
        Place(sheet.get(), pages, 10 + p * 260, 10);
    }
    EXPECT_EQ(ColorToRGB(Office11HotLightColor()), RGB(255, 244, 204));
    EXPECT_TRUE(Save(sheet.get(), "pagecontrol_office_blue.png"));
    FakeTheme::Remove();
    UpdateOffice11Colors();
    RefreshPainterColors();
}

TEST_F(ContactSheetTest, ButtonAndSlantedStylesInEveryPositionThreeTimesLarger)
{
    // Columns: Buttons, FlatButtons, Slanted, OneNote. Rows: tabs on top, at the bottom, on the
    // left and on the right side by side, several rows (turned where the style allows it), and
    // last the slanted style's cut corners at both ends or a disabled control. The pages are kept
    // low: the sheet is about the tabs.
    const int styles[] = {2, 3, 9, 10};
    const int w = 230, flat = 64, tall = 170, rowsHeight = 160, lastHeight = 90;
    const int top[] = {10, 10 + flat + 10, 10 + 2 * (flat + 10), 10 + 2 * (flat + 10) + tall + 10,
                       10 + 2 * (flat + 10) + tall + 10 + rowsHeight + 10};
    auto sheet = NewSheet(4 * (w + 10) + 10, top[4] + lastHeight + 10);
    for (int s = 0; s < 4; ++s) {
        const int x = 10 + s * (w + 10);
        const TRect bounds[4] = {{0, 0, w, flat}, {0, 0, w, flat}, {0, 0, (w - 6) / 2, tall}, {0, 0, (w - 6) / 2, tall}};
        const TPoint at[4] = {{x, top[0]}, {x, top[1]}, {x, top[2]}, {x + (w - 6) / 2 + 6, top[2]}};
        for (int p = 0; p < 4; ++p) {
            TcxPageControl* pages = Sample(styles[s], TcxTabPosition(p), bounds[p]);
            // The first tab pressed under the mouse, the fifth (highlighted) also selected.
            pages->SetTabPressed(0);
            pages->GetTabs()->GetTab(4)->SetSelected(true);
            Place(sheet.get(), pages, at[p].X, at[p].Y);
        }
        TcxPageControl* rows = Sample(styles[s], s == 3 ? tpBottom : tpTop, {0, 0, w, rowsHeight});
        rows->SetMultiLine(true);
        if (rows->GetPainter()->AllowRotate()) {
            rows->SetRotate(true);
            rows->SetBounds(0, 0, 120, rowsHeight);
        }
        rows->GetTabs()->GetTab(0)->SetSelected(true);
        Place(sheet.get(), rows, x, top[3]);
        TcxPageControl* last = Sample(styles[s], s == 2 ? tpBottom : tpTop, {0, 0, w, lastHeight});
        if (s == 2) {
            last->GetTabSlants()->SetKind(skCutCorner);
            last->GetTabSlants()->SetPositions({spLeft, spRight});
        } else if (s < 2) {
            last->SetMultiLine(true);
        } else {
            last->SetTabPosition(tpRight);
            last->SetMultiLine(true);
        }
        last->SetEnabled(s != 1);
        Place(sheet.get(), last, x, top[4]);
    }
    EXPECT_TRUE(Save(sheet.get(), "pagecontrol_styles2.png", 3));
}
