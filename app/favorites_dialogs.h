#pragma once

#include "directory/integer_list.h"
#include "platform/forms/custom_form.h"

// The two small dialogs of the favourites: choosing the section an organisation goes into (or
// leaves), and the name and comment of a section being created or renamed.

// Offers the sections of the favourites. In add mode the user may also create a section here;
// in remove mode only the sections of the filter are offered.
class TfmGetFavoritesGroupDlg : public TForm
{
    DECLARE_CLASS(TfmGetFavoritesGroupDlg, TForm)

public:
    explicit TfmGetFavoritesGroupDlg(TComponent* owner) : TForm(owner) {}

    // Lists every section the filter holds (all of them when it is empty) as its name followed by
    // its number of organisations in parentheses; remove mode drops the create button and says
    // so in the caption and on the OK button.
    void FillSections(bool addMode, const TIndexArray& filter);
    // The section index shown at a list position (-1 when there is none).
    Integer SectionAt(Integer listIndex) const;
    // The list position that shows a section (-1 when the list does not).
    Integer ListIndexOf(Integer sectionIndex) const;

    // Handlers bound by the description.
    void btnNewClick(TObject* sender);
    void lbFavoritesGroupClick(TObject* sender);

    // The sections offered; empty means all.
    TIndexArray SectionFilter;
};

// Takes a section's name and comment. OK is enabled exactly while the name is not empty.
class TfmSetFavoritesNameDlg : public TForm
{
    DECLARE_CLASS(TfmSetFavoritesNameDlg, TForm)

public:
    explicit TfmSetFavoritesNameDlg(TComponent* owner) : TForm(owner) {}

    void mNamePropertiesChange(TObject* sender);
    void mNameEnter(TObject* sender);

protected:
    void Loaded() override;
};

// True when the user confirmed; sectionIndex is then the chosen section's index among all
// sections. addMode False is the remove mode. filter lists the sections offered (empty: all).
bool SelectFavoritesSection(Integer& sectionIndex, bool addMode, const TIndexArray& filter, TColor background);
// True when the user confirmed; name and comment then hold the texts typed. createMode False is
// the rename mode.
bool EditFavoritesSection(AnsiString& name, AnsiString& comment, TColor background, bool createMode);
