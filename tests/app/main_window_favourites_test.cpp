/*
 * Drives the running main window through its favourites page: sections are made, renamed, deleted,
 * filled and opened, and the page's layout is measured at several sizes. A test hands Run a list
 * of steps, and a click that opens a modal dialog does not return until steps listed after it have
 * answered that dialog, so the list follows the order in which the dialogs appear. What the steps
 * learn goes into locals of the test, which are checked after Run returns. Grid rows count from 1
 * below a header row, while sections and record lookups count from 0.
 */
#include "tests/app/main_window_lists_test_support.h"

#include "controls/editors/memo.h"
#include "controls/editors/specialised/list_box.h"
#include "controls/pagecontrol/page_control.h"
#include "controls/ribbon/ribbon.h"
#include "directory/constraints.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "platform/forms/graphic.h"
#include "platform/forms/message_box.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_image.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/device_context.h"
#include "platform/forms/std_label.h"

#include <vector>

namespace
{
// The helpers are static, so the steps they build capture no fixture object, only the values given
// to them. Those that return a pointer can return null, and those that use ASSERT return void,
// because ASSERT leaves its function with a bare return.
class FavouritesPageTest : public MainWindowListsTest
{
protected:
    static void PickTab(const AnsiString& caption)
    {
        ASSERT_TRUE(ribbon_test_driver::PickTab(Find<TdxRibbon>("Ribbon"), caption));
        test_driver::PumpUntilIdle();
    }
    // Reports a missing dialog as a failure but still returns null, so a caller that goes on to
    // use the form has to check it first.
    static TCustomForm* Dialog(const char* name)
    {
        TCustomForm* form = form_test_driver::FindForm(name);
        EXPECT_NE(form, nullptr) << name;
        return form;
    }
    // Null both when the dialog has no component of that name and when the component is of another
    // type than T.
    template <typename T>
    static T* DialogPart(TCustomForm* dialog, const char* name)
    {
        return dynamic_cast<T*>(dialog->FindComponent(name));
    }
    // The click gives the memo the focus and the text arrives as typing, beside what the memo
    // already holds. NameSection therefore empties the memo before it comes here.
    static void TypeIntoMemo(TCustomForm* dialog, const char* name, const AnsiString& text)
    {
        form_test_driver::Click(DialogPart<TcxMemo>(dialog, name));
        form_test_driver::TypeText(text);
    }
    // A step that answers the section properties dialog with a name and a comment typed.
    static std::function<void()> NameSection(const AnsiString& name, const AnsiString& comment = {},
                                             const char* shot = nullptr)
    {
        // Captured by value: the step is called from inside Run, when the arguments of NameSection
        // are gone. An empty comment leaves the dialog's comment field as it is, so a rename with
        // NameSection("Кафе") types only the name.
        return [name, comment, shot] {
            TCustomForm* dialog = Dialog("fmSetFavoritesNameDlg");
            ASSERT_NE(dialog, nullptr);
            DialogPart<TcxMemo>(dialog, "mName")->SetText(AnsiString());
            TypeIntoMemo(dialog, "mName", name);
            if (!comment.empty()) {
                DialogPart<TcxMemo>(dialog, "mComment")->SetText(AnsiString());
                TypeIntoMemo(dialog, "mComment", comment);
            }
            if (shot != nullptr)
                Shot(shot);
            form_test_driver::Click(DialogPart<TButton>(dialog, "btnOK"));
        };
    }
    // A step that picks a line of the section choice dialog and confirms it.
    static std::function<void()> ChooseSection(Integer line, std::vector<AnsiString>* lines = nullptr,
                                               const char* shot = nullptr)
    {
        // The line is copied when the step is built, so an index that is known only while the
        // program runs needs a lambda that calls ChooseSection later. The vector behind lines is
        // written when the step runs and has to outlive Run.
        return [line, lines, shot] {
            TCustomForm* dialog = Dialog("fmGetFavoritesGroupDlg");
            ASSERT_NE(dialog, nullptr);
            auto* list = DialogPart<TcxListBox>(dialog, "lbFavoritesGroup");
            // Read before OK, so the captions show the sections as they stood before this answer:
            // "Аптеки (0)" when adding, "Аптеки (1)" when removing.
            if (lines != nullptr)
                for (Integer i = 0; i < list->GetItems()->Count(); ++i)
                    lines->push_back(list->GetItems()->Strings(i));
            // Clicked as a user does: the line already selected included.
            TcxInnerListBox* inner = list->GetInnerListBox();
            // The click lands 10 pixels in from the item's left edge and halfway down it: for a
            // Top of 16 and a Bottom of 32 that is y = 24.
            const TRect item = inner->ItemRect(line);
            test_driver::Click(form_test_driver::ScreenPointOf(inner, {item.Left + 10, (item.Top + item.Bottom) / 2}));
            test_driver::PumpUntilIdle();
            ASSERT_EQ(list->GetItemIndex(), line);
            if (shot != nullptr)
                Shot(shot);
            // A button left disabled fails the test; Cancel then closes the dialog so the run ends.
            auto* ok = DialogPart<TButton>(dialog, "btnOK");
            EXPECT_TRUE(ok->GetEnabled()) << "line " << line << " clicked";
            form_test_driver::Click(ok->GetEnabled() ? ok : DialogPart<TButton>(dialog, "btnCancel"));
        };
    }
    static TOrgSelections& Sections() { return *Favourites(); }
    // Grid row 1 is the first organisation and the list counts from 0, so row 5 asks for index 4.
    static Integer FoundRecordIndex(Integer row) { return OrgList()->GetRecordIndex(row - 1); }
    static std::vector<AnsiString> BoxTexts()
    {
        std::vector<AnsiString> texts;
        for (const MessageBoxRecord& box : ShownMessageBoxes())
            texts.push_back(box.Text);
        return texts;
    }
};

// Create, a second section of the same name, add, a taken name in the section dialog, remove,
// rename, delete on No and on Yes; what is left comes back after a restart.
TEST_F(FavouritesPageTest, TheSectionCycleAndTheSectionsBackAfterARestart)
{
    std::vector<AnsiString> addLines, removeLines;
    Integer added = -1;
    Integer base = -1;  // the sections the sample region comes with
    EXPECT_EQ(
        Run({PickRegion("nbiNorvel"),
             [&] {
                 // New sections are appended, so the two made here sit at base and base + 1. With
                 // a base of 3 that is indexes 3 and 4, shown in grid rows 4 and 5 under the
                 // header.
                 base = Sections().GetCount();
                 PickTab("Избранное"_cp);
                 ClickItem("bbFavoritesAdd");
                 ASSERT_EQ(Sections().GetCount(), base + 1);
                 EXPECT_EQ(Sections().Item(base).Text, "Аптеки"_cp);
                 EXPECT_EQ(Sections().Item(base).Comment, "рядом с домом"_cp);
                 EXPECT_EQ(Grid("dgSelections")->GetRowCount(), base + 2);
                 ClickItem("bbFavoritesAdd");
                 ASSERT_EQ(Sections().GetCount(), base + 2) << "the ribbon's command takes a name that exists";
             },
             NameSection("Аптеки"_cp, "рядом с домом"_cp, "favourites_name_dialog.png"), NameSection("Аптеки"_cp),
             [&] {
                 PickTab("Найденное"_cp);
                 // An organisation the sample's own sections do not hold.
                 Integer row = 5;
                 // The organisation must be in no section beforehand: the removal further down
                 // expects a single line in its dialog, and after it the message that the
                 // organisation was not in the favourites. Rows are tried from 5 onwards until one
                 // qualifies.
                 TIndexArray holding;
                 while (Sections().FindSectionsWithOrg(FoundRecordIndex(row), holding))
                     ++row;
                 Grid("dgOrgList")->SetRow(row);
                 added = FoundRecordIndex(row);
                 ClickItem("bbListAddToFavorites");
                 // Both sections are called "Аптеки", so only the index shows that the
                 // organisation went into the line picked and not into the first section of that
                 // name.
                 ASSERT_EQ(Sections().Item(base + 1).Orgs.size(), 1u);
                 EXPECT_EQ(Sections().Item(base + 1).Orgs[0], added);
                 EXPECT_TRUE(Sections().Item(base).Orgs.empty());
             },
             [&] { ChooseSection(base + 1, &addLines, "favourites_section_dialog.png")(); },
             [&] {
                 // The answer is queued before the click, as the message box comes up while
                 // ClickItem is still running: the next three steps press New, give the taken name
                 // and cancel the section dialog.
                 QueueMessageBoxAnswer(mrOk);
                 ClickItem("bbListAddToFavorites");
                 EXPECT_EQ(Sections().GetCount(), base + 2) << "the section dialog refuses a taken name";
                 EXPECT_EQ(BoxTexts().back(), "Раздел с таким именем уже существует"_cp);
             },
             [&] { form_test_driver::Click(DialogPart<TButton>(Dialog("fmGetFavoritesGroupDlg"), "btnNew")); },
             NameSection("Аптеки"_cp),
             [&] { form_test_driver::Click(DialogPart<TButton>(Dialog("fmGetFavoritesGroupDlg"), "btnCancel")); },
             [&] {
                 // The click opens the section dialog, which ChooseSection(0, &removeLines)
                 // answers further down the list; the message follows from that answer.
                 QueueMessageBoxAnswer(mrOk);
                 ClickItem("bbListRemoveFromFavorites");
                 EXPECT_TRUE(Sections().Item(base + 1).Orgs.empty());
                 EXPECT_EQ(BoxTexts().back(), "Выбранная организация удалена из раздела Аптеки"_cp);
                 QueueMessageBoxAnswer(mrOk);
                 const std::size_t boxes = ShownMessageBoxes().size();
                 ClickItem("bbListRemoveFromFavorites");
                 ASSERT_EQ(ShownMessageBoxes().size(), boxes + 1) << "no dialog, one message";
                 EXPECT_EQ(ShownMessageBoxes().back().Text, "Организация не была добавлена в избранное"_cp);
                 EXPECT_EQ(ShownMessageBoxes().back().Caption, "Удалить из избранного"_cp);
             },
             ChooseSection(0, &removeLines),
             [&] {
                 PickTab("Избранное"_cp);
                 // Row base + 2 is index base + 1, the second "Аптеки"; the first one has to keep
                 // its name through the rename.
                 ClickCell(Grid("dgSelections"), 1, base + 2);
                 ClickItem("bbFavoritesRename");
                 EXPECT_EQ(Sections().Item(base + 1).Text, "Кафе"_cp);
                 EXPECT_EQ(Sections().Item(base).Text, "Аптеки"_cp);

                 QueueMessageBoxAnswer(mrNo);
                 ClickItem("bbFavoritesDelete");
                 EXPECT_EQ(Sections().GetCount(), base + 2);
                 EXPECT_EQ(ShownMessageBoxes().back().Text, "Вы действительно хотите удалить раздел Кафе"_cp);
                 EXPECT_EQ(ShownMessageBoxes().back().Caption, "Подтверждение"_cp);
                 QueueMessageBoxAnswer(mrYes);
                 ClickItem("bbFavoritesDelete");
                 ASSERT_EQ(Sections().GetCount(), base + 1);
                 EXPECT_EQ(Sections().Item(base).Text, "Аптеки"_cp);
                 EXPECT_EQ(Grid("dgSelections")->GetRowCount(), base + 2);
                 Shot("favourites_page.png");
             },
             NameSection("Кафе"_cp), CloseMainWindow()}),
        0);
    // With fewer than two lines, end() - 2 would point before the start of the vector.
    ASSERT_GE(addLines.size(), 2u);
    EXPECT_EQ(std::vector<AnsiString>(addLines.end() - 2, addLines.end()),
              (std::vector<AnsiString>{"Аптеки (0)"_cp, "Аптеки (0)"_cp}));
    EXPECT_EQ(removeLines, (std::vector<AnsiString>{"Аптеки (1)"_cp})) << "only the section that holds it";

    Integer sectionsAfterRestart = -1;
    AnsiString commentAfterRestart;
    // A second Run in the same test stands for the restart: base and the two locals live outside
    // it, and the section has to come from what the first run stored.
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       sectionsAfterRestart = Sections().GetCount();
                       // Item(base) exists only if the section came back; otherwise the comment
                       // stays empty and both checks after the run fail.
                       if (sectionsAfterRestart > base)
                           commentAfterRestart = Sections().Item(base).Comment;
                       EXPECT_EQ(Grid("dgSelections")->GetRowCount(), sectionsAfterRestart + 1);
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(sectionsAfterRestart, base + 1);
    EXPECT_EQ(commentAfterRestart, "рядом с домом"_cp);
}

// The comment the section keeps is the editor's text after every change, also the last one.
TEST_F(FavouritesPageTest, TheCommentIsKeptOnEveryChange)
{
    std::vector<AnsiString> stored;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // From the start the editor shows the comment of the section selected.
                       const Integer current = Grid("dgSelections")->GetRow();
                       ASSERT_GE(current, 1);
                       EXPECT_EQ(Find<TcxMemo>("mSetComment")->Tag(), current);
                       EXPECT_EQ(Find<TcxMemo>("mSetComment")->GetText(), Sections().Item(current - 1).Comment);
                       const Integer first = Sections().GetCount();
                       Sections().AddSection("Первый"_cp, "старый"_cp);
                       Sections().AddSection("Второй"_cp, ""_cp);
                       // The sections were added straight to the list, past the page's commands,
                       // so the grid is given the new number of sections here: first + 2.
                       SetGridRows(Grid("dgSelections"), first + 2);
                       PickTab("Избранное"_cp);
                       // Selecting "Второй" first makes the editor go from an empty comment to
                       // "старый", so the text checked next comes from the change of row.
                       ClickCell(Grid("dgSelections"), 1, first + 2);
                       ClickCell(Grid("dgSelections"), 1, first + 1);
                       auto* memo = Find<TcxMemo>("mSetComment");
                       EXPECT_EQ(memo->GetText(), "старый"_cp);
                       form_test_driver::Click(memo);
                       // The click may leave the caret inside the word; End puts it behind the
                       // last letter, so the pieces append.
                       form_test_driver::PressKey(VK_END);
                       for (const char* piece : {"!", "?"}) {
                           form_test_driver::TypeText(piece);
                           test_driver::PumpUntilIdle();
                           // Read after each single character, with nothing else clicked in
                           // between. A store that lagged one change behind would give "старый"
                           // and "старый!" here.
                           stored.push_back(Sections().Item(first).Comment);
                       }
                       EXPECT_EQ(Sections().Item(first + 1).Comment, "") << "the other section keeps its own";
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(stored, (std::vector<AnsiString>{"старый!"_cp, "старый!?"_cp}));
}

// With no section yet the section dialog lets the user make one; the organisation goes into it,
// and the favourites page shows it selected.
TEST_F(FavouritesPageTest, AddingWithoutSectionsMakesOneAndShowsTheFavourites)
{
    Integer recordIndex = -1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       Sections().Clear();
                       SetGridRows(Grid("dgSelections"), 0);
                       PickTab("Найденное"_cp);
                       recordIndex = FoundRecordIndex(Grid("dgOrgList")->GetRow());
                       // The click returns only after three further steps: New, the name "Музеи"
                       // and OK.
                       ClickItem("bbListAddToFavorites");
                       ASSERT_EQ(Sections().GetCount(), 1);
                       EXPECT_EQ(Sections().Item(0).Text, "Музеи"_cp);
                       EXPECT_EQ(Sections().Item(0).Orgs, TIndexArray{recordIndex});
                       EXPECT_EQ(Grid("dgSelections")->GetRow(), 1);
                       EXPECT_EQ(Find<TcxPageControl>("pcResults")->GetActivePage(), Find<TcxTabSheet>("tsFavorites"));
                   },
                   [&] { form_test_driver::Click(DialogPart<TButton>(Dialog("fmGetFavoritesGroupDlg"), "btnNew")); },
                   NameSection("Музеи"_cp),
                   [&] {
                       TCustomForm* dialog = Dialog("fmGetFavoritesGroupDlg");
                       ASSERT_NE(dialog, nullptr);
                       // No line is clicked in this step, so OK must already be enabled by the
                       // section just made.
                       EXPECT_TRUE(DialogPart<TButton>(dialog, "btnOK")->GetEnabled());
                       form_test_driver::Click(DialogPart<TButton>(dialog, "btnOK"));
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_GE(recordIndex, 0);
}

// A section made in the section dialog is made whatever the user then answers: cancelled, the
// dialog adds no organisation, but the favourites page lists the new section at once.
TEST_F(FavouritesPageTest, ASectionMadeInTheSectionDialogIsListedWhenTheDialogIsCancelled)
{
    Integer base = -1, after = -1, rows = -1;
    // Starts at 1, a value the test rejects, so that 0 can only come from a section that was
    // really read.
    std::size_t held = 1;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       base = Sections().GetCount();
                       PickTab("Найденное"_cp);
                       ClickItem("bbListAddToFavorites");
                       after = Sections().GetCount();
                       // Read as soon as the cancelled dialog has returned, without going to the
                       // favourites page first: the grid must already have its new row.
                       rows = Grid("dgSelections")->GetRowCount();
                       if (after > base)
                           held = Sections().Item(after - 1).Orgs.size();
                   },
                   [&] { form_test_driver::Click(DialogPart<TButton>(Dialog("fmGetFavoritesGroupDlg"), "btnNew")); },
                   NameSection("Почта"_cp),
                   [&] { form_test_driver::Click(DialogPart<TButton>(Dialog("fmGetFavoritesGroupDlg"), "btnCancel")); },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(after, base + 1);
    EXPECT_EQ(held, 0u) << "cancelled: the organisation is not added";
    EXPECT_EQ(rows, after + 1) << "the grid lists every section";
}

// A double click opens the section: its organisations become the found ones, its name the current
// search, and the history gets its entry.
// A section opens by a double click, or from the keyboard by Return on its row, as the search
// history's entries do.
TEST_F(FavouritesPageTest, OpeningASectionShowsItsOrganisations)
{
    Integer checked = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       // The second pass opens Item(1), so one section would not be enough.
                       ASSERT_GT(Sections().GetCount(), 1) << "the sample region comes with sections";
                       for (const bool byKeys : {false, true}) {
                           const TOrgHistoryItem section = Sections().Item(byKeys ? 1 : 0);
                           PickTab("Избранное"_cp);
                           if (byKeys) {
                               // The click selects row 1 and Down moves on to row 2, which is
                               // Item(1); the mouse pass double-clicks row 1, Item(0). Taking two
                               // sections keeps the second pass from succeeding on what the first
                               // one left.
                               ClickCell(Grid("dgSelections"), 1, 1);
                               form_test_driver::PressKey(VK_DOWN);
                               form_test_driver::PressKey(VK_RETURN);
                           } else {
                               DoubleClickCell(Grid("dgSelections"), 1, 1);
                           }
                           EXPECT_EQ(Window()->Road().Current(), SearchKey::Section(section.Text)) << byKeys;
                           EXPECT_EQ(OrgList()->GetOrgCount(), Integer(section.Orgs.size())) << byKeys;
                           ASSERT_GT(SearchHistory()->GetCount(), 0);
                           EXPECT_EQ(SearchHistory()->Item(0).Text, section.Text) << byKeys;
                           EXPECT_EQ(Grid("dgHistory")->GetRowCount(), SearchHistory()->GetCount() + 1) << byKeys;
                           ++checked;
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(checked, 2);
}

// The page was laid out while hidden: shown, its grid still reaches down to the comment, which
// stands at the page's foot. "Убрать подсказку" is drawn on the page's own background, not on a
// box of another colour, and gives the explanation's place to the grid.
TEST_F(FavouritesPageTest, HidingTheExplanationGivesTheGridThePage)
{
    // Set at the very end of the step, so a step that stopped halfway or never ran fails the test
    // even if Run returns 0.
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       PickTab("Избранное"_cp);
                       TRxDrawGrid* grid = Grid("dgSelections");
                       auto* memo = Find<TcxMemo>("mSetComment");
                       auto* page = Find<TControl>("tsFavorites");
                       // The explanation takes up the top of the page now; without this check the
                       // later test for a top of 0 would prove nothing.
                       ASSERT_GT(grid->GetTop(), 0);
                       EXPECT_EQ(grid->GetTop() + grid->GetHeight(), memo->GetTop());
                       EXPECT_EQ(grid->GetWidth(), page->GetClientWidth());
                       EXPECT_EQ(memo->GetTop() + memo->GetHeight(), page->GetClientHeight());
                       Shot("favourites_page_first_shown.png");
                       auto* link = Find<TControl>("Label2");
                       // Takes x in the coordinates of the link's parent and reads the screen at
                       // the link's top edge, so pixels inside and outside the link can be
                       // compared on the same line.
                       const auto pagePixel = [link](Integer x) {
                           return test_driver::ReadPixel(form_test_driver::ScreenPointOf(link->GetParent(),
                                                                                        {x, link->GetTop()}));
                       };
                       // The link's leftmost pixel against one 3 pixels outside it: a box of
                       // another colour behind the link would make them differ.
                       EXPECT_EQ(pagePixel(link->GetLeft()), pagePixel(link->GetLeft() - 3));
                       form_test_driver::Click(link);
                       test_driver::PumpUntilIdle();
                       EXPECT_EQ(grid->GetTop(), 0);
                       EXPECT_EQ(grid->GetTop() + grid->GetHeight(), memo->GetTop());
                       EXPECT_EQ(memo->GetTop() + memo->GetHeight(), page->GetClientHeight());
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The explanation wraps to the page's width. On a results pane narrower than the window is made for
// (a smaller window, the splitter moved) its last lines once went under the grid; they push the link
// and the grid down instead, and the grid still reaches the comment. Wide again, the pane gives the
// explanation its whole width back: it takes the lines it took at first, not a narrow column.
TEST_F(FavouritesPageTest, ANarrowResultsPaneShowsTheWholeExplanationAboveTheGrid)
{
    int checkedWidths = 0;
    std::vector<Integer> textHeights;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       PickTab("Избранное"_cp);
                       // Wide and narrow alternate: heights 0, 2 and 4 belong to 506, and 1 and 3
                       // to 220. A single narrowing would not show a text that is squeezed a
                       // little more with each pass.
                       for (const Integer width : {506, 220, 506, 220, 506}) {
                           Find<TControl>("pcResults")->SetWidth(width);
                           test_driver::PumpUntilIdle();
                           auto* text = Find<TLabel>("Label1");
                           auto* link = Find<TControl>("Label2");
                           TRxDrawGrid* grid = Grid("dgSelections");
                           // A memory device context measures the caption in the label's own font
                           // without drawing on the screen.
                           HDC dc = CreateCompatibleDC(nullptr);
                           HGDIOBJ oldFont = SelectObject(dc, text->GetFont()->GetHandle());
                           TRect needed{0, 0, text->GetWidth(), 0};
                           // DT_CALCRECT draws nothing: it wraps the caption at the label's width
                           // and sets the bottom to the height of the lines. Three lines of 13
                           // pixels make needed.Height() 39, the least the label may have.
                           DrawText(dc, text->GetCaption().c_str(), -1, &needed, DT_WORDBREAK | DT_CALCRECT);
                           SelectObject(dc, oldFont);
                           DeleteDC(dc);
                           EXPECT_GE(text->GetHeight(), needed.Height()) << width;
                           EXPECT_GE(link->GetTop(), text->GetTop() + text->GetHeight()) << width;
                           EXPECT_GE(grid->GetTop(), link->GetTop() + link->GetHeight()) << width;
                           EXPECT_EQ(grid->GetTop() + grid->GetHeight(), Find<TControl>("mSetComment")->GetTop()) << width;
                           textHeights.push_back(text->GetHeight());
                           ++checkedWidths;
                           if (width == 220)
                               Shot("favourites_page_narrow.png");
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(checkedWidths, 5);
    ASSERT_EQ(textHeights.size(), 5u);
    EXPECT_EQ(textHeights[4], textHeights[0]) << "the explanation stays squeezed after the pane is wide again";
    EXPECT_EQ(textHeights[3], textHeights[1]) << "each narrowing squeezes the explanation further";
}

// On a short page (a small window) the whole explanation does not fit: the sections and the link
// that hides the explanation stay in sight, and the explanation shows the lines that fit above them.
TEST_F(FavouritesPageTest, AShortPageKeepsTheSectionsAndTheLinkInSight)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       PickTab("Избранное"_cp);
                       // The narrow pane makes the explanation wrap to more lines and the low
                       // window leaves the page less height, so the two together force the case
                       // where it cannot all fit.
                       Find<TControl>("pcResults")->SetWidth(220);
                       Window()->SetHeight(470);
                       test_driver::PumpUntilIdle();
                       auto* text = Find<TControl>("Label1");
                       auto* link = Find<TControl>("Label2");
                       TRxDrawGrid* grid = Grid("dgSelections");
                       const Integer memoTop = Find<TControl>("mSetComment")->GetTop();
                       ASSERT_LT(memoTop, 160) << "the page is not short";
                       EXPECT_LE(text->GetTop() + text->GetHeight(), link->GetTop());
                       EXPECT_GE(grid->GetTop(), link->GetTop() + link->GetHeight());
                       EXPECT_EQ(grid->GetTop() + grid->GetHeight(), memoTop);
                       EXPECT_GE(grid->GetHeight(), 3 * grid->GetDefaultRowHeight());
                       Shot("favourites_page_short.png");
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}

// The explanation above the sections has its picture, at the size the page gives it.
TEST_F(FavouritesPageTest, TheExplanationShowsItsPicture)
{
    // Both stay 0 when the image has no graphic, which fails the checks after the run.
    int width = 0, height = 0;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       PickTab("Избранное"_cp);
                       auto* image = Find<TImage>("Image1");
                       // The control's size and the graphic's are checked apart: a 24 by 24
                       // control could still hold a picture of another size or none.
                       EXPECT_EQ(image->GetWidth(), 24);
                       EXPECT_EQ(image->GetHeight(), 24);
                       if (TGraphic* picture = image->GetPicture()->GetGraphic()) {
                           width = picture->GetWidth();
                           height = picture->GetHeight();
                       }
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 24);
}

// With no organisation in the found list there is no row to add or remove: nothing happens.
TEST_F(FavouritesPageTest, AddAndRemoveDoNothingOnAnEmptyFoundList)
{
    bool checked = false;
    EXPECT_EQ(Run({PickRegion("nbiNorvel"),
                   [&] {
                       const Integer counts = Sections().GetCount();
                       TIndexArray none;
                       OrgList()->SetSubset(none);
                       ASSERT_EQ(OrgList()->GetOrgCount(), 0);
                       const std::size_t boxes = ShownMessageBoxes().size();
                       // The handlers are called directly, with no sender, and no step is listed
                       // to answer a dialog. One that opened would meet CloseMainWindow as the
                       // next step.
                       Window()->bbListAddToFavoritesClick(nullptr);
                       Window()->bbListRemoveFromFavoritesClick(nullptr);
                       EXPECT_EQ(ShownMessageBoxes().size(), boxes);
                       EXPECT_EQ(form_test_driver::FindForm("fmGetFavoritesGroupDlg"), nullptr);
                       EXPECT_EQ(Sections().GetCount(), counts);
                       checked = true;
                   },
                   CloseMainWindow()}),
              0);
    EXPECT_TRUE(checked);
}
} // namespace
