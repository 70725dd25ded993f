#include "app/favorites_dialogs.h"

#include "app/dialog_strings.h"
#include "app/form_parts.h"
#include "app/readable_text.h"
#include "controls/editors/memo.h"
#include "controls/editors/specialised/list_box.h"
#include "directory/org_history.h"
#include "directory/region_data.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/message_box.h"
#include "platform/forms/std_buttons.h"
#include "platform/rtl/int_text.h"

#include <algorithm>
#include <memory>

namespace
{
Integer FavoritesSectionCount()
{
    return Favourites() != nullptr ? Favourites()->GetCount() : 0;
}

AnsiString FavoritesSectionLine(const TOrgHistoryItem& section)
{
    return section.Text + " (" + IntToStr(Integer(section.Orgs.size())) + ")";
}

// Room beside a button's caption for its frame and focus rectangle.
constexpr Integer kButtonCaptionMargin = 16;

// A caption longer than the one the button was laid out for widens it to the left: its right
// edge stays by the cancel button and no letter is cut off.
void FitButtonToCaption(TCustomForm* form, TButton* button)
{
    TCanvas* canvas = form->GetCanvas();
    canvas->GetFont()->Assign(button->GetFont());
    const Integer wanted = canvas->TextWidth(button->GetCaption()) + kButtonCaptionMargin;
    if (wanted > button->GetWidth())
        button->SetBounds(button->GetLeft() + button->GetWidth() - wanted, button->GetTop(), wanted,
                          button->GetHeight());
}
// A name pasted with line breaks in it is kept on one line, its lines joined by a blank: the grid,
// the section list and the caption of a found list show one line only.
AnsiString OneLineName(const AnsiString& text)
{
    AnsiString line;
    bool pendingBreak = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            pendingBreak = !line.empty();
            continue;
        }
        if (pendingBreak)
            line += ' ';
        pendingBreak = false;
        line += c;
    }
    return line;
}
} // namespace

// The memo editors' anchors and change event are said once the name dialog's description is read.

// --- Section choice -------------------------------------------------------------------------------

void TfmGetFavoritesGroupDlg::FillSections(bool addMode, const TIndexArray& filter)
{
    if (!addMode) {
        if (TComponent* create = FindComponent("btnNew"))
            delete create;
        SetCaption(AnsiString(SRemoveFromFavorites));
        FormPart<TButton>(this, "btnOK")->SetCaption(AnsiString(SRemoveFromSection));
    }
    TcxListBox* list = FormPart<TcxListBox>(this, "lbFavoritesGroup");
    TStrings* lines = list->GetItems();
    lines->BeginUpdate();
    lines->Clear();
    for (Integer i = 0; i < FavoritesSectionCount(); ++i)
        if (filter.empty() || std::find(filter.begin(), filter.end(), i) != filter.end())
            lines->Add(FavoritesSectionLine(Favourites()->Item(i)));
    lines->EndUpdate();
}

Integer TfmGetFavoritesGroupDlg::SectionAt(Integer listIndex) const
{
    if (listIndex < 0)
        return -1;
    if (SectionFilter.empty())
        return listIndex < FavoritesSectionCount() ? listIndex : -1;
    // The list shows the filter's sections in the favourites' order, whatever the filter's order.
    Integer position = 0;
    for (Integer i = 0; i < FavoritesSectionCount(); ++i)
        if (std::find(SectionFilter.begin(), SectionFilter.end(), i) != SectionFilter.end() && position++ == listIndex)
            return i;
    return -1;
}

Integer TfmGetFavoritesGroupDlg::ListIndexOf(Integer sectionIndex) const
{
    const Integer count = FormPart<TcxListBox>(const_cast<TfmGetFavoritesGroupDlg*>(this), "lbFavoritesGroup")->GetCount();
    for (Integer row = 0; row < count; ++row)
        if (SectionAt(row) == sectionIndex)
            return row;
    return -1;
}

void TfmGetFavoritesGroupDlg::lbFavoritesGroupClick(TObject*)
{
    FormPart<TButton>(this, "btnOK")->SetEnabled(FormPart<TcxListBox>(this, "lbFavoritesGroup")->GetItemIndex() >= 0);
}

void TfmGetFavoritesGroupDlg::btnNewClick(TObject*)
{
    TOrgSelections* favourites = Favourites();
    AnsiString name, comment;
    if (favourites == nullptr || !EditFavoritesSection(name, comment, GetColor(), /*createMode=*/true))
        return;
    if (!favourites->IsNameFree(name)) {
        ShowMessageBox(AnsiString(SSectionNameTaken), AnsiString(SCreateSectionCaption), MB_OK | MB_ICONERROR);
        return;
    }
    favourites->AddSection(name, comment);
    // A filtered list would not show the new section, and selecting its last line would pick
    // another one: the new section joins the sections offered.
    if (!SectionFilter.empty())
        SectionFilter.push_back(favourites->GetCount() - 1);
    FillSections(/*addMode=*/true, SectionFilter);
    TcxListBox* list = FormPart<TcxListBox>(this, "lbFavoritesGroup");
    list->SetItemIndex(list->GetCount() - 1);
    FormPart<TButton>(this, "btnOK")->SetEnabled(true);
    // The user made the section to put the organisation into it: Return now takes it, as the
    // list hands Return to the default button, instead of pressing "Создать раздел" once more.
    SetActiveControl(list);
}

template <> void ClassDescription<TfmGetFavoritesGroupDlg>::Describe(TClassTables& t)
{
    t.Method("btnNewClick", &TfmGetFavoritesGroupDlg::btnNewClick);
    t.Method("lbFavoritesGroupClick", &TfmGetFavoritesGroupDlg::lbFavoritesGroupClick);
}
IMPLEMENT_CLASS(TfmGetFavoritesGroupDlg)

bool SelectFavoritesSection(Integer& sectionIndex, bool addMode, const TIndexArray& filter, TColor background)
{
    std::unique_ptr<TfmGetFavoritesGroupDlg> dialog(CreateForm<TfmGetFavoritesGroupDlg>(nullptr));
    dialog->SetColor(background);
    MakeLabelsReadable(dialog.get(), background);
    dialog->SectionFilter = filter;
    dialog->FillSections(addMode, filter);
    TcxListBox* list = FormPart<TcxListBox>(dialog.get(), "lbFavoritesGroup");
    if (Cardinal(sectionIndex) < Cardinal(FavoritesSectionCount()))
        list->SetItemIndex(dialog->ListIndexOf(sectionIndex));
    // A section shown selected is a choice already made: the button (and Return) takes it.
    dialog->lbFavoritesGroupClick(list);
    // The arrow keys choose a section from the start.
    dialog->SetActiveControl(list);
    if (dialog->ShowModal() != mrOk)
        return false;
    const Integer chosen = dialog->SectionAt(list->GetItemIndex());
    if (chosen < 0)
        return false;
    sectionIndex = chosen;
    return true;
}

// --- Section properties ---------------------------------------------------------------------------

void TfmSetFavoritesNameDlg::Loaded()
{
    TForm::Loaded();
    TcxMemo* name = FormPart<TcxMemo>(this, "mName");
    name->SetAnchors(TAnchors{akLeft, akTop, akRight});
    name->GetProperties()->OnChange = TNotifyEvent(this, &TfmSetFavoritesNameDlg::mNamePropertiesChange);
    FormPart<TcxMemo>(this, "mComment")->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
}

void TfmSetFavoritesNameDlg::mNameEnter(TObject*)
{
    FormPart<TcxMemo>(this, "mName")->SelectAll();
}

void TfmSetFavoritesNameDlg::mNamePropertiesChange(TObject*)
{
    FormPart<TButton>(this, "btnOK")->SetEnabled(!FormPart<TcxMemo>(this, "mName")->GetText().empty());
}

template <> void ClassDescription<TfmSetFavoritesNameDlg>::Describe(TClassTables& t)
{
    t.Method("mNamePropertiesChange", &TfmSetFavoritesNameDlg::mNamePropertiesChange);
}
IMPLEMENT_CLASS(TfmSetFavoritesNameDlg)

bool EditFavoritesSection(AnsiString& name, AnsiString& comment, TColor background, bool createMode)
{
    std::unique_ptr<TfmSetFavoritesNameDlg> dialog(CreateForm<TfmSetFavoritesNameDlg>(nullptr));
    dialog->SetColor(background);
    MakeLabelsReadable(dialog.get(), background);
    TcxMemo* nameEdit = FormPart<TcxMemo>(dialog.get(), "mName");
    TcxMemo* commentEdit = FormPart<TcxMemo>(dialog.get(), "mComment");
    nameEdit->SetText(name);
    commentEdit->SetText(comment);
    dialog->mNamePropertiesChange(nameEdit);
    // The user opens the dialog to type a name: the keys go there first, not to the buttons that
    // come first in the tab order.
    dialog->SetActiveControl(nameEdit);
    // Renaming, the name typed replaces the old one (End keeps it to be added to): the name is
    // selected when the field takes the keys, as a one-line field's text is.
    nameEdit->OnEnter = TNotifyEvent(dialog.get(), &TfmSetFavoritesNameDlg::mNameEnter);
    if (!createMode) {
        TButton* ok = FormPart<TButton>(dialog.get(), "btnOK");
        ok->SetCaption(AnsiString(SRenameSection));
        FitButtonToCaption(dialog.get(), ok);
    }
    if (dialog->ShowModal() != mrOk)
        return false;
    name = OneLineName(nameEdit->GetText());
    comment = commentEdit->GetText();
    return true;
}
