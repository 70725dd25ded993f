#pragma once

#include "controls/editors/mask_edit.h"

// The settings of a masked text editor with embedded buttons: made with one ellipsis button,
// the default one.
class TcxCustomButtonEditProperties : public TcxCustomMaskEditProperties
{
    DECLARE_CLASS(TcxCustomButtonEditProperties, TcxCustomMaskEditProperties)

public:
    explicit TcxCustomButtonEditProperties(TPersistent* owner);
    TClass GetEditControlClass() const override;
};

// The published settings of the button edit.
class TcxButtonEditProperties : public TcxCustomButtonEditProperties
{
    DECLARE_CLASS(TcxButtonEditProperties, TcxCustomButtonEditProperties)

public:
    using TcxCustomButtonEditProperties::TcxCustomButtonEditProperties;
};

// The masked editor with buttons; a click on a button or its click key fires OnButtonClick.
class TcxCustomButtonEdit : public TcxCustomMaskEdit
{
    DECLARE_CLASS(TcxCustomButtonEdit, TcxCustomMaskEdit)

public:
    explicit TcxCustomButtonEdit(TComponent* owner);
    TcxCustomButtonEditProperties* GetButtonProperties() const;

protected:
    TcxCustomButtonEdit(TComponent* owner, const TcxCustomEditKind& kind);
    // The button styles apply; only the popup border does not.
    TcxContainerStyleValues GetUnusedStyleValues() const override;
};

// The published button edit. Read from a form description it has exactly the streamed buttons,
// not the default ellipsis button before them.
class TcxButtonEdit : public TcxCustomButtonEdit
{
    DECLARE_CLASS(TcxButtonEdit, TcxCustomButtonEdit)

public:
    explicit TcxButtonEdit(TComponent* owner);
    TcxButtonEditProperties* GetProperties() const;
    TcxButtonEditProperties* GetActiveProperties();
    void SetProperties(TcxButtonEditProperties* value);

protected:
    void ReadState(TReader& reader) override;

private:
    bool FButtonsClearedForReading = false;
};

// Registers the button edit kind; the end removes it again.
void InitializeButtonEditUnit();
void FinalizeButtonEditUnit();
