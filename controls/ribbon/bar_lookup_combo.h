#pragma once

#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "platform/forms/data_link.h"
#include "platform/rtl/variant.h"

#include <memory>
#include <vector>

class TdxBarLookupCombo;
class TdxBarPopupLookupControl;
class TDataSource;
class TField;

// The item's data link: field resolution on activation and layout changes, the text on data
// changes. The item clears the back reference before it frees the link.
class TdxBarLookupLink : public TDataLink
{
    DECLARE_CLASS(TdxBarLookupLink, TDataLink)

public:
    explicit TdxBarLookupLink(TdxBarLookupCombo* owner) : FOwner(owner) {}
    TdxBarLookupCombo* FOwner;  // back reference

protected:
    void ActiveChanged() override;
    void LayoutChanged() override;
    void DataSetChanged() override;
};

// A combo over a data set: it shows the list field(s) of the records of ListSource in a drop-down
// grid, keeps the key field's value of the chosen record as KeyValue, searches incrementally while
// the user types and offers a "Select value" dialog with the same grid.
class TdxBarLookupCombo : public TCustomdxBarCombo
{
    DECLARE_CLASS(TdxBarLookupCombo, TCustomdxBarCombo)

public:
    explicit TdxBarLookupCombo(TComponent* owner);
    ~TdxBarLookupCombo() override;

    bool FAllowResizing = true;
    TColor FColor = clWindow;
    bool FImmediateDropDown = false;
    Integer FPopupWidth = 0;
    TNotifyEvent OnKeyValueChange;

    TDataSource* GetListSource() const;
    void SetListSource(TDataSource* value);
    const AnsiString& GetKeyField() const { return FKeyField; }
    void SetKeyField(const AnsiString& value);
    const AnsiString& GetListField() const { return FListField; }
    void SetListField(const AnsiString& value);
    Integer GetListFieldIndex() const { return FListFieldIndex; }
    void SetListFieldIndex(Integer value);
    Integer GetRowCount() const { return FRowCount; }
    void SetRowCount(Integer value);
    const Variant& GetKeyValue() const { return FKeyValue; }
    void SetKeyValue(const Variant& value);

    TField* GetKeyFieldObject() const { return FKeyFieldObject; }
    TField* GetListFieldObject() const { return FListFieldObject; }
    const std::vector<TField*>& GetListFields() const { return FListFields; }
    bool IsLookupActive() const { return FLookupActive; }
    TdxBarLookupLink* GetDataLink() const { return FDataLink.get(); }
    TdxBarPopupLookupControl* GetGrid() const { return FGrid.get(); }
    // The search typed so far ("" when none runs).
    const AnsiString& GetSearchText() const { return FSearchText; }
    bool IsSearching() const { return FSearchActive; }
    bool GetChooseOnLeave() const { return FChooseOnLeave; }
    // Whether the "Select value" dialog is open (its grid and edit exist meanwhile).
    TdxBarPopupLookupControl* GetDialogGrid() const { return FDialogGrid; }

    // Resolves the key field, the list fields and the list field; raises on an unknown list field.
    void UpdateFields();
    // The text of the current record's list field ("" without one).
    AnsiString CurrentListText() const;
    // The key field's value of the current record (Null without key field).
    Variant CurrentKeyValue() const;
    // Moves the data set to KeyValue's record; answers whether it is there.
    bool LocateKey();
    // The new KeyValue arrived: the text follows, OnKeyValueChange runs.
    virtual void KeyValueChanged();
    // Choosing the current record of the grid: the editor shows its list text, fully selected.
    void ShowCurrentRecord();
    void ResetSearch();
    // The item's text follows a data change when the current record holds KeyValue.
    void DataChanged();

    bool CheckKeyForDropDownWindow(Word key, TShiftState shift) override;
    TWinControl* GetDropDownWindow() override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DropDown(int x, int y) override;
    void CloseUp() override;
    void Click() override;

    // The dialog's layout for an edit of height h, a grid of gridWidth x gridHeight: edit, grid,
    // OK and Cancel rectangles and the client size; RelayoutDialog gives them for a client size.
    struct DialogLayout
    {
        TRect Edit, Grid, OkButton, CancelButton;
        int ClientWidth = 0, ClientHeight = 0;
    };
    static DialogLayout CalcDialogLayout(int editHeight, int gridWidth, int gridHeight);
    static DialogLayout RelayoutDialog(int editHeight, int clientWidth, int clientHeight);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TdxBarLookupComboControl;
    friend class TdxBarPopupLookupControl;
    HWND EditorHandle() const;
    AnsiString EditorText() const;
    void SetEditorText(const AnsiString& text);
    void SetEditorSelection(int start, int end);
    void OpenDropDown();
    void ApplyEditStyle(TCustomdxBarComboControl* control, TdxBarPopupLookupControl* grid);
    bool ShowSelectDialog();
    void SaveKeyValue() { FSavedKeyValue = FKeyValue; }

    Variant FSavedKeyValue;
    std::unique_ptr<TdxBarLookupLink> FDataLink;
    std::unique_ptr<TdxBarPopupLookupControl> FGrid;
    AnsiString FKeyField;
    AnsiString FListField;
    Integer FListFieldIndex = 0;
    TField* FKeyFieldObject = nullptr;   // link; fields of the link's data set
    TField* FListFieldObject = nullptr;
    std::vector<TField*> FListFields;
    Variant FKeyValue;
    bool FChooseOnLeave = false;
    bool FLookupActive = false;
    Integer FRowCount = 7;
    bool FSearchActive = false;
    AnsiString FSearchText;
    bool FSearching = false;
    TdxBarPopupLookupControl* FDialogGrid = nullptr;  // link; while the dialog is open
    TWinControl* FDialogEdit = nullptr;
};

class TdxBarLookupComboControl : public TCustomdxBarComboControl
{
    DECLARE_CLASS(TdxBarLookupComboControl, TCustomdxBarComboControl)

public:
    explicit TdxBarLookupComboControl(TdxBarItemLink* link) : TCustomdxBarComboControl(link) {}

    TdxBarLookupCombo* GetLookupCombo() const;
    void SetFocused(bool value) override;
    void EditWndProc(TMessage& message) override;
};
