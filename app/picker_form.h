#pragma once

#include "controls/ribbon/ribbon_form.h"
#include "directory/integer_list.h"
#include "platform/forms/grids.h"

class TdxBarCombo;
class TdxBarEdit;
class TdxBarLargeButton;
class TdxRibbon;
class TLookupList;
class TRxDrawGrid;

// What the settlement and street pickers share: a small ribbon with the region combo, the text
// fields and "Выбрать" / "Отмена" over a grid of the records found. The list of the data store
// a picker shows is filtered through its subset while the picker is open.
class TfmLookupPicker : public TdxRibbonForm
{
    DECLARE_CLASS(TfmLookupPicker, TdxRibbonForm)

public:
    explicit TfmLookupPicker(TComponent* owner) : TdxRibbonForm(owner) {}

    // The ribbon takes the colour scheme by name (an unknown name keeps the blue one).
    void SetColorScheme(const AnsiString& name);
    // Selects a region in the combo and makes it the only region of the search filter; an
    // unknown code selects none and leaves the filter empty.
    void PresetRegion(Integer regionCode);

    // The code of the record selected before the last refill.
    Integer SelectedCode = kNotFoundCode;
    // The search's region filter: at most one code.
    TIntegerList RegionCodes;

    // Handlers the two descriptions bind by the same names. Creation fills the region combo,
    // puts the button pictures into the image list and makes the window sizeable.
    void FormCreate(TObject* sender);
    void FormResize(TObject* sender);
    // The keys of the text field and of the list: Enter chooses, Escape cancels; in the field the
    // arrows and page keys move the list's selection while the typing stays in the field.
    void FieldKeyDown(TObject* sender, Word& key, TShiftState shift);
    void bbOKClick(TObject* sender);
    void bbCancelClick(TObject* sender);

protected:
    // The list of the data store the picker filters, and its grid.
    virtual TLookupList* PickerList() const = 0;
    virtual TRxDrawGrid* Grid() const = 0;
    // The field the user types the name into.
    virtual TdxBarEdit* TextField() const = 0;
    // Searches with the texts and filters now given and shows what is found.
    virtual void RunSearch() = 0;
    // The column that takes the rest of the grid's width.
    virtual Integer StretchedColumn() const = 0;

    // Shows a found set in the grid (see ShowFoundRows), stretches the column and enables
    // "Выбрать" exactly when something is listed.
    void ShowPickerList(const TIndexArray& found);
    // "Выбрать", Enter and a double click close the picker with OK only while something is listed.
    void ConfirmIfPossible();
    // The region combo's choice becomes the search's region filter.
    void TakeChosenRegion();
    void StretchColumn();
    // A key pressed with no shift, control or alt key and no mouse button held.
    static bool IsPlainKey(TShiftState shift);
    // At its first activation the picker gives the keys to its list: the arrows move in it and a
    // name typed at once goes to the text field and filters the list.
    void FocusListOnce();
    // Gives the keys to the list, as after a nested picker closes.
    void FocusList();
    void ListKeyPress(TObject* sender, char& key);
    // Shows text in the name field and searches with it.
    void SetTypedName(const AnsiString& text);

    TdxBarCombo* RegionCombo() const;
    TdxBarLargeButton* OkButton() const;
    TdxRibbon* Ribbon() const;

private:
    bool FListFocused = false;
    // A letter has been typed into the name since the picker opened.
    bool FNameTyped = false;
};
