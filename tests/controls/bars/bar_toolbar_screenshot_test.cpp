#include "platform/forms/bitmap.h"
#include "platform/user/system_metrics.h"
#include "tests/controls/bars/bar_toolbar_test_support.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using ToolbarScreens = ToolbarTest;

// Toolbars as the program shows them in the base look: two on the top edge (the second wraps its
// buttons into rows), one down the left edge and one floating over the form.
TEST_F(ToolbarScreens, DockedWrappedAndFloatingToolbars)
{
    Form->SetCaption("Справочник организаций"_cp);
    NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp, "Печать"_cp});
    TdxBar* wrapping = NewBar("Рубрики"_cp.c_str());
    for (const AnsiString& text : {"Аптеки"_cp, "Банки"_cp, "Кафе"_cp, "Музеи"_cp, "Театры"_cp, "Школы"_cp, "Гостиницы"_cp,
                                "Библиотеки"_cp})
        wrapping->GetItemLinks()->AddItem(NewButton(text));
    wrapping->GetItemLinks()->GetLink(3)->SetBeginGroup(true);
    wrapping->SetMultiLine(true);
    wrapping->SetWholeRow(true);
    wrapping->SetDockingStyle(dsTop);
    wrapping->SetRow(1);
    wrapping->SetVisible(true);
    NewToolbar("Карта"_cp.c_str(), {"План"_cp, "Слои"_cp, "Метро"_cp}, dsLeft);
    TdxBar* floating = NewBar("Избранное"_cp.c_str());
    for (const AnsiString& text : {"Добавить"_cp, "Удалить"_cp, "Список"_cp})
        floating->GetItemLinks()->AddItem(NewButton(text));
    floating->SetFloatLeft(330);
    floating->SetFloatTop(170);
    floating->SetFloatClientWidth(150);
    floating->SetVisible(true);
    // A narrow form makes the wrapping bar take two rows.
    Form->SetWidth(330);
    test_driver::PumpUntilIdle();

    TdxBarControl* wrapped = WindowOf(wrapping);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(wrapped->GetHeight(), WindowOf(Manager->GetBars()->GetBar(0))->GetHeight()) << "the bar wraps";
    EXPECT_EQ(wrapped->GetWidth(), Site(dsTop)->GetClientWidth());
    ASSERT_NE(WindowOf(floating), nullptr);
    EXPECT_EQ(WindowOf(floating)->GetDockingStyle(), dsNone);
    EXPECT_TRUE(test_driver::Screenshot("bars_toolbars.png"));
}
} // namespace

namespace
{
using ToolbarMarkScreens = ToolbarTest;

// A docked toolbar's mark in its three states (normal, hot, dropped) in each look, the windows
// copied side by side: the looks with a mark button give hot and dropped a face of their own; the
// classic look has none, so its mark stays as it was.
TEST_F(ToolbarMarkScreens, MarkStatesInEveryLook)
{
    struct Look
    {
        TdxBarManagerStyle Style;
        bool HasFaces;
    };
    const Look looks[] = {{bmsStandard, false}, {bmsEnhanced, true}, {bmsFlat, true}, {bmsOffice11, true}};
    TdxBar* bar = NewToolbar("Поиск"_cp.c_str(), {"Найти"_cp, "Очистить"_cp});
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    constexpr int kCell = 170, kRow = 34;
    sheet.SetSize(3 * kCell, 4 * kRow);
    sheet.GetCanvas()->GetBrush()->SetColor(clWhite);
    sheet.GetCanvas()->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        Manager->SetStyle(looks[row].Style);
        test_driver::PumpUntilIdle();
        TdxBarControl* window = WindowOf(bar);
        ASSERT_NE(window, nullptr);
        TRect mark;
        window->GetPainter()->CalcBarInnerRect(window, mark);
        ASSERT_FALSE(IsRectEmpty(mark));
        // The client pixels on the mark, and those beside it (the items, which the mark's state
        // leaves alone).
        const auto pixels = [&](bool onMark) {
            std::vector<COLORREF> seen;
            for (int y = 0; y < window->GetClientHeight(); ++y)
                for (int x = 0; x < window->GetClientWidth(); ++x)
                    if (PtInRect(mark, TPoint{x, y}) == onMark)
                        seen.push_back(test_driver::ReadWindowPixel(window->Handle(), {x, y}));
            return seen;
        };
        const std::vector<COLORREF> normalMark = pixels(true), normalRest = pixels(false);
        for (int state = 0; state < 3; ++state) {
            window->SetMarkState(state);
            test_driver::PumpUntilIdle();
            if (state > 0) {
                EXPECT_EQ(pixels(true) != normalMark, looks[row].HasFaces) << "state " << state;
            }
            EXPECT_TRUE(pixels(false) == normalRest) << "state " << state;
            CopyWindowAt(window->Handle(), sheet, state * kCell + 4, row * kRow + 4);
        }
        window->SetMarkState(0);
        test_driver::PumpUntilIdle();
    }
    SaveScreenshot(sheet, "bars_mark_states");
}
} // namespace

namespace
{
using StatusBarGrip = ToolbarTest;

// A borderless bar along the whole bottom edge keeps a size grip at its right end: the frame takes
// the grip's strip from the client area, and the grip's square answers as the bottom-right corner.
// Switched off, or on a maximised form, there is none.
TEST_F(StatusBarGrip, AStatusBarShowsItsSizeGripOnlyWhereItCanSizeTheForm)
{
    TdxBar* status = NewBar("Состояние"_cp.c_str());
    status->GetItemLinks()->AddItem(NewButton("Готово"_cp));
    status->FBorderStyle = bbsNone;
    status->SetWholeRow(true);
    status->SetDockingStyle(dsBottom);
    status->SetVisible(true);
    test_driver::PumpUntilIdle();
    TdxBarControl* window = WindowOf(status);
    ASSERT_NE(window, nullptr);
    struct Case
    {
        const char* Name;
        bool SizeGrip, Maximized, Grip;
    };
    const Case cases[] = {
        {"grip", true, false, true},
        {"switched off", false, false, false},
        {"maximised form", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->SetWindowState(c.Maximized ? wsMaximized : wsNormal);
        status->SetSizeGrip(c.SizeGrip);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(window->HasSizeGrip(), c.Grip);
        EXPECT_EQ(window->GetWidth() - window->GetClientWidth(), c.Grip ? GetSystemMetrics(SM_CXHSCROLL) : 0);
        RECT r;
        ::GetWindowRect(window->Handle(), &r);
        const LRESULT hit = SendMessage(window->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.Right - 2, r.Bottom - 2));
        EXPECT_EQ(hit == HTBOTTOMRIGHT, c.Grip);
        if (c.Grip) {
            EXPECT_TRUE(test_driver::Screenshot("bars_status_bar_size_grip.png"));
        }
    }
    Form->SetWindowState(wsNormal);
}
} // namespace
