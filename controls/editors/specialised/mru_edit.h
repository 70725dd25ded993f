#pragma once

#include "controls/editors/combo_box.h"
#include "controls/editors/combo_box_properties.h"
#include "platform/rtl/delegate.h"

class TcxCustomMRUEditProperties;

using TcxMRUEditDeleteLookupItemEvent = TDelegate<void(TcxCustomMRUEditProperties* sender, Integer itemIndex)>;

// The settings of the most-recently-used editor: its list holds the texts entered, most recent
// first, at most MaxItemCount of them (0: no limit); an ellipsis button beside the drop-down button
// raises OnButtonClick.
class TcxCustomMRUEditProperties : public TcxCustomComboBoxProperties
{
    DECLARE_CLASS(TcxCustomMRUEditProperties, TcxCustomComboBoxProperties)

public:
    explicit TcxCustomMRUEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    void CopyRuntimeDataTo(TcxCustomEditProperties* target) override;
    TClass GetEditControlClass() const override;

    Integer GetMaxItemCount() const { return FMaxItemCount; }
    void SetMaxItemCount(Integer value);
    bool GetShowEllipsis() const { return FShowEllipsis; }
    void SetShowEllipsis(bool value);
    // Drops items from the end, each announced first, until at most MaxItemCount are left.
    void TrimItems();

    TNotifyEvent OnButtonClick;
    TcxMRUEditDeleteLookupItemEvent OnDeleteLookupItem;

private:
    Integer FMaxItemCount = 0;
    bool FShowEllipsis = true;
};

class TcxMRUEditProperties : public TcxCustomMRUEditProperties
{
    DECLARE_CLASS(TcxMRUEditProperties, TcxCustomMRUEditProperties)

public:
    using TcxCustomMRUEditProperties::TcxCustomMRUEditProperties;
};

class TcxCustomMRUEdit : public TcxCustomComboBox
{
    DECLARE_CLASS(TcxCustomMRUEdit, TcxCustomComboBox)

public:
    explicit TcxCustomMRUEdit(TComponent* owner);
    TcxCustomMRUEditProperties* GetMRUProperties() const;
    TcxCustomMRUEditProperties* GetActiveMRUProperties();

    // Puts the text first in the list: a new text is announced, inserted and the list trimmed; a
    // listed one only moves up.
    void AddItem(const AnsiString& text);
    void PropertiesChanged(TObject* sender) override;

protected:
    TcxCustomMRUEdit(TComponent* owner, TClass propertiesClass);
    void DoButtonClick(Integer buttonIndex) override;
    void DoEditKeyDown(Word& key, TShiftState shift) override;
    void SetInternalDisplayValue(const Variant& value) override;
    void HandleLookupSelection(TObject* sender) override;
};

class TcxMRUEdit : public TcxCustomMRUEdit
{
    DECLARE_CLASS(TcxMRUEdit, TcxCustomMRUEdit)

public:
    explicit TcxMRUEdit(TComponent* owner);
    TcxMRUEditProperties* GetProperties() const;
    TcxMRUEditProperties* GetActiveProperties();
    void SetProperties(TcxMRUEditProperties* value);
};

void InitializeMRUEditUnit();
void FinalizeMRUEditUnit();
