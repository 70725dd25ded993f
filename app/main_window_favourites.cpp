#include "app/main_window.h"

#include "app/favorites_dialogs.h"
#include "app/picker_support.h"
#include "app/window_pictures.h"
#include "controls/editors/memo.h"
#include "controls/editors/memo_properties.h"
#include "controls/pagecontrol/page_control.h"
#include "directory/org_history.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_image.h"
#include "platform/forms/std_label.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text_measure.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/int_text.h"
#include "utilctl/rx_draw_grid.h"

#include <algorithm>

// The favourites page: its sections, their comments, opening one, and the found list's commands
// that add the current organisation to a section or remove it from one.

namespace
{
constexpr auto kDeleteSectionQuestion = "Вы действительно хотите удалить раздел "_cpv;
constexpr auto kConfirmationCaption = "Подтверждение"_cpv;
constexpr auto kRemoveFromFavouritesCaption = "Удалить из избранного"_cpv;
constexpr auto kNotInFavourites = "Организация не была добавлена в избранное"_cpv;
constexpr auto kRemovedFromSection = "Выбранная организация удалена из раздела "_cpv;

constexpr int kSectionTextLeft = 0;
constexpr int kSectionTextCentred = 2;
// Where the explanation's four lines end on a page of the width the window is made for, and the
// room between the link under them and the grid.
constexpr Integer kHintTextBottom = 60;
constexpr Integer kHintGap = 5;
// The room the explanation leaves at the page's right edge.
constexpr Integer kHintRightMargin = 8;
// The rows the sections' grid keeps on a short page: its header and two sections.
constexpr Integer kHintGridRows = 3;

Integer FavouriteSectionCount()
{
    return Favourites() != nullptr ? Favourites()->GetCount() : 0;
}

// The height of one line of a label's text, measured as the label measures itself.
Integer LineHeightOf(TLabel* label)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, label->GetFont()->GetHandle());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return std::max<Integer>(1, metrics.tmHeight);
}

// A label too tall for the room above `bottom` shows the whole lines that fit there.
void ClipToWholeLines(TLabel* label, Integer bottom)
{
    const Integer lineHeight = LineHeightOf(label);
    label->SetAutoSize(false);
    label->SetHeight(std::max<Integer>(0, (bottom - label->GetTop()) / lineHeight * lineHeight));
}

// The record index of the organisation on the found list's row, or -1 when the row shows none.
Integer FoundOrgRecordIndex(Integer row)
{
    TOrgList* orgs = OrgList();
    if (orgs == nullptr || row < 1 || row > orgs->GetOrgCount())
        return -1;
    return orgs->GetRecordIndex(row - 1);
}
} // namespace

void TfmMain::WireFavouritesPage()
{
    LoadPictureResource(Part<TImage>("Image1"), "FAVOURITES_HINT");
    auto* comment = Part<TcxMemo>("mSetComment");
    comment->GetProperties()->OnChange = TNotifyEvent(this, &TfmMain::mSetCommentChange);
    Part<TLabel>("Label1")->SetAutoSize(true);
    // The page paints its own background: an opaque link would stand on a box of the sheet's colour.
    Part<TLabel>("Label2")->SetTransparent(true);
    Part<TControl>("tsFavorites")->OnResize = TNotifyEvent(this, &TfmMain::LayOutFavouritesHint);
    LayOutFavouritesHint();
}

// The explanation takes as many lines as the page's width asks: the link and the grid go below
// them, so that a narrow results pane cuts none of its text off. On a page too short for all of
// it the sections and the link that hides the explanation come first: the grid keeps room for
// its header and two sections, and the explanation shows the whole lines that fit above the link.
void TfmMain::LayOutFavouritesHint(TObject*)
{
    auto* grid = Part<TRxDrawGrid>("dgSelections");
    if (grid->GetAlign() == alClient)
        return;
    auto* text = Part<TLabel>("Label1");
    auto* link = Part<TControl>("Label2");
    // Measured, the label takes the width of its longest line: it is given the page's width again
    // first, or after a narrow pane it would keep wrapping into a narrow column.
    text->SetAutoSize(false);
    text->SetWidth(std::max<Integer>(0, Part<TControl>("tsFavorites")->GetClientWidth() - text->GetLeft() -
                                            kHintRightMargin));
    text->SetAutoSize(true);
    const Integer gridBottom = Part<TControl>("mSetComment")->GetTop();
    const Integer latestLinkTop =
        gridBottom - kHintGridRows * grid->GetDefaultRowHeight() - kHintGap - link->GetHeight();
    const Integer wantedLinkTop = std::max(text->GetTop() + text->GetHeight(), kHintTextBottom);
    const Integer linkTop = std::max<Integer>(0, std::min(wantedLinkTop, latestLinkTop));
    if (text->GetTop() + text->GetHeight() > linkTop)
        ClipToWholeLines(text, linkTop);
    link->SetTop(linkTop);
    const Integer gridTop = linkTop + link->GetHeight() + kHintGap;
    grid->SetBounds(grid->GetLeft(), gridTop, grid->GetWidth(), std::max<Integer>(0, gridBottom - gridTop));
}

void TfmMain::dgSelectionsDrawCell(TObject*, Integer col, Integer row, TRect rect, TGridDrawState state)
{
    auto* grid = Part<TRxDrawGrid>("dgSelections");
    if (row == 0) {
        static constexpr std::string_view kHeaders[] = {"Время"_cpv, "Название"_cpv, "Кол-во"_cpv};
        if (col >= 0 && col < 3)
            grid->DrawCellText(rect, AnsiString(kHeaders[col]), col == 2 ? kSectionTextCentred : kSectionTextLeft);
        return;
    }
    if (row > FavouriteSectionCount()) {
        DrawEmptyPickerCell(grid, rect);
        return;
    }
    const TOrgHistoryItem& section = Favourites()->Item(row - 1);
    switch (col) {
    case 0:
        DrawPickerCell(grid, rect, state, DateTimeToStr(section.Time));
        break;
    case 1:
        DrawPickerCell(grid, rect, state, section.Text);
        break;
    case 2:
        DrawPickerCell(grid, rect, state, IntToStr(Integer(section.Orgs.size())), kSectionTextCentred);
        break;
    }
}

// The comment editor follows the selected section; it is disabled on a row that holds none.
void TfmMain::dgSelectionsSelectCell(TObject*, Integer, Integer row, bool& canSelect)
{
    auto* comment = Part<TcxMemo>("mSetComment");
    if (row == comment->Tag())
        return;
    canSelect = row >= 1 && row <= FavouriteSectionCount();
    ShowSectionComment(canSelect ? row : -1);
}

void TfmMain::ShowSectionComment(Integer row)
{
    auto* comment = Part<TcxMemo>("mSetComment");
    const bool shown = row >= 1 && row <= FavouriteSectionCount();
    FShowingSectionComment = true;
    comment->SetTag(shown ? row : -1);
    comment->SetText(shown ? Favourites()->Item(row - 1).Comment : AnsiString());
    comment->SetEnabled(shown);
    FShowingSectionComment = false;
}

// The comment is kept on every change of the editor's text, so that the section always holds
// what the editor shows.
void TfmMain::mSetCommentChange(TObject*)
{
    StoreSectionComment();
}

void TfmMain::mSetCommentEditing(TObject*, bool&)
{
    StoreSectionComment();
}

void TfmMain::StoreSectionComment()
{
    auto* comment = Part<TcxMemo>("mSetComment");
    const Integer row = comment->Tag();
    if (FShowingSectionComment || row != Part<TRxDrawGrid>("dgSelections")->GetRow() || row < 1 ||
        row > FavouriteSectionCount())
        return;
    TOrgHistoryItem section = Favourites()->Item(row - 1);
    section.Comment = comment->GetText();
    Favourites()->SetItem(row - 1, section);
}

// After the sections changed: the grid's rows, and the editor showing the current row's comment.
void TfmMain::FavouriteSectionsChanged()
{
    auto* grid = Part<TRxDrawGrid>("dgSelections");
    SetGridRows(grid, FavouriteSectionCount());
    ShowSectionComment(grid->GetRow());
    grid->Invalidate();
}

void TfmMain::bbFavoritesAddClick(TObject*)
{
    if (Favourites() == nullptr)
        return;
    AnsiString name;
    AnsiString comment;
    if (!EditFavoritesSection(name, comment, AdvertisementColor(), /*createMode=*/true))
        return;
    // Two sections may share a name here, unlike in the section dialog's own command.
    Favourites()->AddSection(name, comment);
    FavouriteSectionsChanged();
}

void TfmMain::bbFavoritesRenameClick(TObject*)
{
    const Integer row = Part<TRxDrawGrid>("dgSelections")->GetRow();
    if (row < 1 || row > FavouriteSectionCount())
        return;
    TOrgHistoryItem section = Favourites()->Item(row - 1);
    if (!EditFavoritesSection(section.Text, section.Comment, AdvertisementColor(), /*createMode=*/false))
        return;
    Favourites()->SetItem(row - 1, section);
    FavouriteSectionsChanged();
}

void TfmMain::bbFavoritesDeleteClick(TObject*)
{
    const Integer row = Part<TRxDrawGrid>("dgSelections")->GetRow();
    if (row < 1 || row > FavouriteSectionCount())
        return;
    const AnsiString question = AnsiString(kDeleteSectionQuestion) + Favourites()->Item(row - 1).Text;
    if (Application()->MessageBox(question, AnsiString(kConfirmationCaption), MB_YESNO) != IDYES)
        return;
    Favourites()->Delete(row - 1);
    FavouriteSectionsChanged();
}

// The section's organisations as they are now, in the found list.
void TfmMain::dgSelectionsDblClick(TObject*)
{
    const Integer row = Part<TRxDrawGrid>("dgSelections")->GetRow();
    if (row < 1 || row > FavouriteSectionCount())
        return;
    const SearchRunResult result = Road().OpenSection(row - 1);
    if (SearchHistory() != nullptr) {
        auto* history = Part<TRxDrawGrid>("dgHistory");
        SetGridRows(history, SearchHistory()->GetCount());
        history->Invalidate();
    }
    ShowSearchResult(result);
}

void TfmMain::bbListAddToFavoritesClick(TObject*)
{
    const Integer recordIndex = FoundOrgRecordIndex(Part<TRxDrawGrid>("dgOrgList")->GetRow());
    if (recordIndex < 0 || Favourites() == nullptr)
        return;
    const Integer sectionsBefore = FavouriteSectionCount();
    Integer section = sectionsBefore > 0 ? 0 : -1;
    const bool chosen = SelectFavoritesSection(section, /*addMode=*/true, TIndexArray(), AdvertisementColor());
    // A section made in the dialog stays made when the dialog is then cancelled: the grid shows it.
    if (!chosen) {
        if (FavouriteSectionCount() != sectionsBefore)
            FavouriteSectionsChanged();
        return;
    }
    Favourites()->AddOrg(section, recordIndex);
    FavouriteSectionsChanged();
    if (sectionsBefore == 0) {
        SelectGridCell(Part<TRxDrawGrid>("dgSelections"), 0, 1);
        ShowSectionComment(1);
        Part<TcxPageControl>("pcResults")->SetActivePage(Part<TcxTabSheet>("tsFavorites"));
    }
}

void TfmMain::bbListRemoveFromFavoritesClick(TObject*)
{
    const Integer recordIndex = FoundOrgRecordIndex(Part<TRxDrawGrid>("dgOrgList")->GetRow());
    if (recordIndex < 0 || Favourites() == nullptr)
        return;
    TIndexArray holding;
    if (!Favourites()->FindSectionsWithOrg(recordIndex, holding, false)) {
        Application()->MessageBox(AnsiString(kNotInFavourites), AnsiString(kRemoveFromFavouritesCaption), MB_OK);
        return;
    }
    Integer section = -2;
    if (!SelectFavoritesSection(section, /*addMode=*/false, holding, AdvertisementColor()))
        return;
    Favourites()->RemoveOrg(section, recordIndex);
    Part<TRxDrawGrid>("dgSelections")->Invalidate();
    Application()->MessageBox(AnsiString(kRemovedFromSection) + Favourites()->Item(section).Text,
                              AnsiString(kRemoveFromFavouritesCaption), MB_OK);
}

// The grid takes the page, over the picture and the explanation; the comment stays below it.
void TfmMain::Label2Click(TObject*)
{
    Part<TControl>("dgSelections")->SetAlign(alClient);
}
