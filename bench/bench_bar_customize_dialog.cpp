// Opening the Customize dialog on a manager of 2,000 commands in 20 categories, turning to its
// Commands page and switching to a second category (the dialog made from its description, its lists
// filled and painted, then closed), beside a platform form whose list box is filled with the same
// captions (the category names and the commands of both categories) and painted, and beside Cairo
// and Pango drawing the Commands page as the dialog shows it from the same captions.
#include "bench/bar_bench_support.h"
#include "bench/cairo_bench_support.h"
#include "controls/bars/bar_customize_dialog.h"
#include "platform/forms/std_list_box.h"
#include "platform/forms/std_page_control.h"
#include "platform/user/test_driver.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
constexpr int kCategories = 20;
constexpr int kCommands = 2000;

struct Scene
{
    TForm* Form = nullptr;
    TdxBarManager* Manager = nullptr;
};

Scene& GetScene()
{
    static Scene* scene = [] {
        StartBarBenchUnits();
        auto* s = new Scene;
        s->Form = new TForm(nullptr);
        s->Form->SetBounds(0, 0, 640, 480);
        s->Form->Show();
        s->Manager = new TdxBarManager(s->Form);
        TStrings* categories = s->Manager->GetCategoriesStrings();
        categories->Clear();
        for (int c = 0; c < kCategories; ++c)
            categories->Add(AnsiString("Category " + std::to_string(c + 1)));
        for (int i = 0; i < kCommands; ++i) {
            TdxBarItem* item = s->Manager->CreateItem(ClassOf<TdxBarButton>());
            item->SetCaption(AnsiString("Command number " + std::to_string(i + 1)));
            item->SetCategory(i % kCategories);
        }
        test_driver::PumpUntilIdle();
        return s;
    }();
    return *scene;
}

void BM_CustomizeDialogOpenAndSwitchCategory(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        s.Manager->SetCustomizing(true);
        TdxBarCustomizingForm* dialog = GetBarCustomizingForm();
        static_cast<TPageControl*>(dialog->FindComponent("PageControl"))->SetActivePageIndex(1);
        auto* categories = static_cast<TListBox*>(dialog->FindComponent("lbCategories"));
        categories->SetItemIndex(1);
        dialog->lbCategoriesClick(categories);
        test_driver::PumpUntilIdle();
        s.Manager->SetCustomizing(false);
    }
}
BENCHMARK(BM_CustomizeDialogOpenAndSwitchCategory)->Unit(benchmark::kMillisecond);

void BM_PlatformListBoxWithTheSameCaptions(benchmark::State& state)
{
    Scene& s = GetScene();
    for (auto _ : state) {
        auto* form = new TForm(nullptr);
        form->SetBounds(100, 100, 372, 335);
        auto* list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(8, 8, 340, 280);
        TStrings* rows = list->GetItems();
        TStrings* categories = s.Manager->GetCategoriesStrings();
        rows->BeginUpdate();
        for (int c = 0; c < categories->Count(); ++c)
            rows->Add(categories->Strings(c));
        for (int category = 0; category < 2; ++category)
            for (int i = category; i < kCommands; i += kCategories)
                rows->Add(s.Manager->GetItem(i)->GetCaption());
        rows->EndUpdate();
        form->Show();
        test_driver::PumpUntilIdle();
        delete form;
    }
}
BENCHMARK(BM_PlatformListBoxWithTheSameCaptions)->Unit(benchmark::kMillisecond);

// A sunken box: the two-pixel edge a list box or a page's frame has, its inside left as it is.
void SunkenEdge(TCairoPeer& peer, const TRect& r)
{
    peer.Line(r.Left, r.Top, r.Right - 1, r.Top, clBtnShadow);
    peer.Line(r.Left, r.Top, r.Left, r.Bottom - 1, clBtnShadow);
    peer.Line(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1, clBtnHighlight);
    peer.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, clBtnHighlight);
}

// A list box's edge and ground, then drawRow for each row that fits whole inside.
template <typename DrawRow>
void ListRows(TCairoPeer& peer, const TRect& list, const std::vector<AnsiString>& rows, int rowHeight,
              DrawRow drawRow)
{
    SunkenEdge(peer, list);
    const TRect inside{list.Left + 2, list.Top + 2, list.Right - 2, list.Bottom - 2};
    peer.Fill(inside, clWindow);
    for (std::size_t i = 0; i < rows.size() && inside.Top + int(i + 1) * rowHeight <= inside.Bottom; ++i) {
        const int top = inside.Top + int(i) * rowHeight;
        drawRow(TRect{inside.Left, top, inside.Right, top + rowHeight}, i);
    }
}

void RaisedButton(TCairoPeer& peer, const TRect& r, std::string_view caption)
{
    peer.Fill(r, clBtnFace);
    peer.Line(r.Left, r.Top, r.Right - 1, r.Top, clBtnHighlight);
    peer.Line(r.Left, r.Top, r.Left, r.Bottom - 1, clBtnHighlight);
    peer.Line(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom - 1, cl3DDkShadow);
    peer.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, cl3DDkShadow);
    peer.Text(r, caption, clBtnText, TCairoPeer::TAlign::Center);
}

// The Commands page as the dialog shows it, at its places: the captions gathered as the two lists
// hold them, then the window's surface made and painted: the caption bar, the three tabs, the
// page's frame and labels, the categories list and the commands list (rows of 22 pixels with
// their glyph column) with the rows that fit, the selected ones highlighted, the description and
// the Close button.
void BM_CairoCommandsPageWithTheSameCaptions(benchmark::State& state)
{
    Scene& s = GetScene();
    constexpr int kWidth = 372, kHeight = 335;
    TCairoPeer peer(1, 1);
    const int rowHeight = peer.Measure("Wg").cy;
    for (auto _ : state) {
        std::vector<AnsiString> categoryRows;
        std::vector<AnsiString> commandRows;
        TStrings* categories = s.Manager->GetCategoriesStrings();
        for (int c = 0; c < categories->Count(); ++c)
            categoryRows.push_back(categories->Strings(c));
        for (int i = 1; i < kCommands; i += kCategories)
            commandRows.push_back(s.Manager->GetItem(i)->GetCaption());
        peer.Resize(kWidth, kHeight);
        peer.Fill({0, 0, kWidth, kHeight}, clBtnFace);
        peer.Fill({3, 3, kWidth - 3, 21}, clActiveCaption);
        peer.Text({6, 3, kWidth - 24, 21}, "Customize", clCaptionText);
        RaisedButton(peer, {kWidth - 21, 5, kWidth - 5, 19}, "x");
        const int pageTop = 21;
        int tabLeft = 6;
        for (std::string_view tab : {" Toolbars ", " Commands ", " Options "}) {
            const int tabWidth = peer.Measure(tab).cx + 8;
            peer.Frame({tabLeft, pageTop + 2, tabLeft + tabWidth, pageTop + 22}, clBtnShadow);
            peer.Text({tabLeft + 4, pageTop + 2, tabLeft + tabWidth, pageTop + 22}, tab, clBtnText);
            tabLeft += tabWidth;
        }
        const TRect sheet{4, pageTop + 22, kWidth - 4, kHeight - 40};
        peer.Frame(sheet, clBtnShadow);
        const TPoint origin{sheet.Left + 4, sheet.Top + 4};
        peer.Text({origin.X + 6, origin.Y + 6, origin.X + 126, origin.Y + 19}, "Categories:", clBtnText);
        peer.Text({origin.X + 134, origin.Y + 6, origin.X + 234, origin.Y + 19}, "Commands:", clBtnText);

        ListRows(peer, {origin.X + 6, origin.Y + 22, origin.X + 126, origin.Y + 182}, categoryRows, rowHeight,
                 [&](const TRect& row, std::size_t i) {
                     if (i == 1)
                         peer.Fill(row, clHighlight);
                     peer.Text({row.Left + 2, row.Top, row.Right, row.Bottom}, categoryRows[i],
                               i == 1 ? clHighlightText : clWindowText);
                 });
        ListRows(peer, {origin.X + 134, origin.Y + 22, origin.X + 346, origin.Y + 182}, commandRows, 22,
                 [&](const TRect& row, std::size_t i) {
                     peer.Fill({row.Left, row.Top, row.Left + 24, row.Bottom}, clBtnFace);
                     if (i == 0)
                         peer.Frame(row, clHighlight);
                     peer.Text({row.Left + 32, row.Top, row.Right, row.Bottom}, commandRows[i], clWindowText);
                 });
        peer.Text({origin.X + 6, origin.Y + 188, origin.X + 126, origin.Y + 201}, "Description", clBtnText);
        RaisedButton(peer, {kWidth - 84, kHeight - 33, kWidth - 9, kHeight - 10}, "Close");
        peer.Flush();
    }
}
BENCHMARK(BM_CairoCommandsPageWithTheSameCaptions)->Unit(benchmark::kMillisecond);

} // namespace
