// The organisation card as the running program opens it on the sample city: the hooks the main
// window sets, the information page, the note kept on disk.
#include "tests/app/program_test_support.h"

#include "tests/app/card_test_region.h"

#include "app/card_window.h"
#include "controls/bars/bar.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "directory/integer_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "controls/ribbon/ribbon_test_driver.h"
#include "platform/forms/form_test_driver.h"
#include "platform/rtl/file_names.h"
#include "platform/rtl/string_list.h"
#include "platform/user/edit_control.h"
#include "platform/user/test_driver.h"
#include "utilctl/rx_draw_grid.h"

#include <filesystem>
#include <string>

namespace
{
// The first organisation of the list whose information page status is as asked.
Integer FirstOrgCode(bool withPage)
{
    TOrgRecord org;
    for (Integer row = 0; row < OrgList()->GetOrgCount(); ++row) {
        OrgList()->GetOrg(row, org);
        if (InfoPageCodes()->Contains(org.Code()) == withPage)
            return org.Code();
    }
    ADD_FAILURE() << "no organisation " << (withPage ? "with" : "without") << " an information page";
    return 0;
}

struct CardView
{
    Integer Code = 0;
    int ActivePage = -1;
    bool FirstTabEnabled = false;
    bool NavigationBarShown = false;
    AnsiString Scheme;
};

CardView ReadCard()
{
    CardView view;
    if (CardWindow() == nullptr || !CardWindow()->GetVisible())
        return view;
    auto* pages = CardComponent<TcxPageControl>("pcCard");
    view.Code = CardWindow()->GetOrgCode();
    view.ActivePage = pages->GetActivePageIndex();
    view.FirstTabEnabled = pages->Pages(0)->GetEnabled();
    view.NavigationBarShown = CardComponent<TdxBar>("barBrowse")->GetVisible();
    view.Scheme = CardComponent<TdxRibbon>("Ribbon")->GetColorSchemeName();
    return view;
}

void CloseCard() { CardWindow()->Close(); }
} // namespace

// A card opened in the program: on its information page with the navigation bar, or on the card
// page with the first tab disabled; the ribbon takes the main window's colour scheme; a typed
// note is on disk after closing and shown when the card opens again.
TEST_F(ProgramTest, TheCardOpensFromTheProgramAndKeepsItsNote)
{
    Integer withPage = 0, withoutPage = 0;
    CardView paged, plain;
    AnsiString reopenedNote;
    bool noteOnDisk = false;
    const auto open = [](const Integer& code) { return [&code] { ShowOrgCard(RowOfCode(code)); }; };
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       dynamic_cast<TdxBarItem*>(fmMain()->FindComponent("bbBlack"))->Click();
                       withPage = FirstOrgCode(true);
                       withoutPage = FirstOrgCode(false);
                   },
                   open(withPage),
                   [&] {
                       paged = ReadCard();
                       test_driver::PumpUntilIdle();
                       std::filesystem::create_directories("/tmp/shots/w-card");
                       EXPECT_TRUE(test_driver::Screenshot("/tmp/shots/w-card/card_from_program.png"));
                       CloseCard();
                   },
                   open(withoutPage),
                   [&] {
                       plain = ReadCard();
                       TypeCardNote("Call before noon");
                       CloseCard();
                   },
                   [&] {
                       noteOnDisk = std::filesystem::exists(
                           NativePath(UserRegionFolder() + std::to_string(withoutPage) + "/_note.rtf"));
                   },
                   open(withoutPage),
                   [&] {
                       reopenedNote = CardNoteText();
                       CloseCard();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(paged.Code, withPage);
    EXPECT_EQ(paged.ActivePage, 0);
    EXPECT_TRUE(paged.FirstTabEnabled);
    EXPECT_TRUE(paged.NavigationBarShown);
    EXPECT_EQ(paged.Scheme, "Black");
    EXPECT_EQ(plain.Code, withoutPage);
    EXPECT_EQ(plain.ActivePage, 1);
    EXPECT_FALSE(plain.FirstTabEnabled);
    EXPECT_FALSE(plain.NavigationBarShown);
    EXPECT_TRUE(noteOnDisk);
    EXPECT_NE(reopenedNote.find("Call before noon"), AnsiString::npos) << reopenedNote;
}

// A double click on the half-shown last row of the found list opens that organisation's card:
// its first press scrolls the row into sight, and the second lands where the next row now lies.
TEST_F(ProgramTest, ADoubleClickOnAHalfShownRowOpensThatRowsCard)
{
    Integer row = -1, opened = 0, expected = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       auto* grid = dynamic_cast<TRxDrawGrid*>(fmMain()->FindComponent("dgOrgList"));
                       const Integer height = grid->GetClientHeight();
                       for (Integer r = grid->GetTopRow(); r < grid->GetRowCount() && row < 0; ++r) {
                           const TRect cell = grid->CellRect(1, r);
                           if (cell.Bottom > height && cell.Top <= height - 4)
                               row = r;
                       }
                       ASSERT_GT(row, 0) << "a row cut by the list's lower edge";
                       TOrgRecord org;
                       OrgList()->GetOrg(row - 1, org);
                       expected = org.Code();
                       const TRect cell = grid->CellRect(1, row);
                       test_driver::DoubleClick(form_test_driver::ScreenPointOf(
                           grid, {(cell.Left + cell.Right) / 2, (cell.Top + height) / 2}));
                   },
                   [&] {
                       ASSERT_NE(CardWindow(), nullptr);
                       opened = CardWindow()->GetOrgCode();
                       EXPECT_EQ(dynamic_cast<TRxDrawGrid*>(fmMain()->FindComponent("dgOrgList"))->GetRow(), row);
                       CloseCard();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(opened, expected);
}

// The card window made during a run goes with the program.
TEST_F(ProgramTest, TheProgramFreesTheCardWindowAtItsEnd)
{
    bool made = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), [] { ShowOrgCard(0); },
                   [&] {
                       made = CardWindow() != nullptr;
                       CloseCard();
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(made);
    EXPECT_EQ(CardWindow(), nullptr);
}

// The card's favourites command shows the program's own section dialog.
TEST_F(ProgramTest, TheCardsFavouritesCommandShowsTheSectionDialog)
{
    bool clicked = false, dialogShown = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"), [] { ShowOrgCard(0); },
                   [&] { clicked = ribbon_test_driver::ClickItem(CardWindow(), "bbCardAddToFavorites"); },
                   [&] {
                       // Runs inside the dialog's modal loop when the dialog was shown.
                       TCustomForm* dialog = form_test_driver::FindForm("fmGetFavoritesGroupDlg");
                       dialogShown = dialog != nullptr && dialog->GetVisible();
                       if (dialogShown)
                           dialog->SetModalResult(mrCancel);
                   },
                   [] { CloseCard(); }, CloseMainWindow()}),
              0);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(dialogShown);
}
