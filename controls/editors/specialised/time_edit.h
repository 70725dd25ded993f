#pragma once

#include "controls/editors/specialised/spin_edit.h"
#include "controls/editors/specialised/time_edit_properties.h"

// The time editor: a spin editor whose spin buttons, arrow keys and wheel step the hour, minute,
// second or AM/PM part under the caret. Its edit value is a date and time that keeps the date
// part it was given.
class TcxCustomTimeEdit : public TcxCustomSpinEdit
{
    DECLARE_CLASS(TcxCustomTimeEdit, TcxCustomSpinEdit)

public:
    explicit TcxCustomTimeEdit(TComponent* owner);

    TcxCustomTimeEditProperties* GetTimeProperties() const;
    TcxCustomTimeEditProperties* GetActiveTimeProperties();

    void Clear() override;
    // The seconds since midnight of the time shown.
    Variant GetValue() override;
    void SetValue(const Variant& value) override;
    void DoSpin(TcxSpinKind kind) override;
    // The time of day alone (0 <= time < 1).
    TDateTime GetTime();
    void SetTime(TDateTime value);
    TDateTime GetSavedDate() const { return FSavedDate; }
    bool CanTypeCharAt(char& c, int position) override;
    void PrepareEditValue(const Variant& displayValue, Variant& editValue, bool focused) override;

protected:
    TcxCustomTimeEdit(TComponent* owner, const TcxCustomEditKind& kind);

    void InternalGetEditingValue(Variant& value) override;
    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    void InternalSetDisplayValue(const Variant& value) override;
    bool IsValidChar(char) override { return true; }
    void DoEditKeyPress(char& key) override;
    void GetEditingText(AnsiString& text) override { GetDisplayValue(text); }
    AnsiString ValueToDisplayText(const Variant& value) override;
    double GetSpinIncrement(TcxSpinKind kind) override;
    // A loaded editor shows its stored value: reading the shown text back through the mask would
    // turn a value that is no time into midnight.
    void SetTextAsDisplayValue() override { SynchronizeDisplayValue(); }

private:
    TDateTime TimeOfText(const AnsiString& text);

    TDateTime FSavedDate = 0;
};

// The typing rules of a time part at a 1-based position of a masked editor's text: digits keep
// their part in its range, a letter of the designator picks AM or PM. False when the character
// is refused or was consumed by rewriting the part; the mask then types nothing more.
bool TypeTimeCharacter(TcxCustomMaskEdit& edit, char& c, int position, const TcxTimePartInfo& info);

class TcxTimeEdit : public TcxCustomTimeEdit
{
    DECLARE_CLASS(TcxTimeEdit, TcxCustomTimeEdit)

public:
    explicit TcxTimeEdit(TComponent* owner);
    TcxTimeEditProperties* GetProperties() const;
    void SetProperties(TcxTimeEditProperties* value);
};

// A time column is filtered with a time editor that starts at midnight.
class TcxFilterTimeEditHelper : public TcxFilterSpinEditHelper
{
    DECLARE_CLASS(TcxFilterTimeEditHelper, TcxFilterSpinEditHelper)

public:
    TClass GetFilterEditClass() const override;
    void InitializeFilterEdit(TcxCustomEdit* edit, TcxCustomEditProperties* sourceProperties) const override;
};

// Registers the time editor kind and its filter helper and listens to locale changes; the end
// undoes it.
void InitializeTimeEditUnit();
void FinalizeTimeEditUnit();
