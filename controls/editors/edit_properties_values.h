#pragma once

#include "platform/classes/persistent.h"

class TcxCustomEditProperties;

// What the text kinds' properties tell their flags object: their format texts, and the hook that
// a change of the maximum-length flag calls instead of a plain change.
class TextEditFormatsOwner
{
public:
    virtual AnsiString GetDisplayFormatText() const = 0;
    virtual AnsiString GetEditFormatText() const = 0;
    virtual void MaxLengthAssignedChanged() = 0;

protected:
    ~TextEditFormatsOwner() = default;
};

// Which limits of a properties object were set explicitly. A clear flag lets the limit come from
// the default values provider.
class TcxCustomEditPropertiesValues : public TPersistent
{
    DECLARE_CLASS(TcxCustomEditPropertiesValues, TPersistent)

public:
    using TOwnerType = TPersistent;

    explicit TcxCustomEditPropertiesValues(TPersistent* owner);

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override;
    virtual void RestoreDefaults();
    // Forward to the owning properties (the end reports a change made meanwhile).
    void BeginUpdate();
    void EndUpdate();

    bool GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(bool value) { SetFlag(FMaxValue, value); }
    bool GetMinValue() const { return FMinValue; }
    void SetMinValue(bool value) { SetFlag(FMinValue, value); }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { SetFlag(FReadOnly, value); }

protected:
    TcxCustomEditProperties* Properties() const { return FProperties; }
    // Stores a flag and tells the properties when it changed.
    void SetFlag(bool& flag, bool value);

private:
    bool FMaxValue = false;
    bool FMinValue = false;
    TcxCustomEditProperties* FProperties; // link; the properties own this object
    bool FReadOnly = false;
};

// The flags of the text editor kinds: also the display and edit formats and the maximum length.
class TcxTextEditPropertiesValues : public TcxCustomEditPropertiesValues
{
    DECLARE_CLASS(TcxTextEditPropertiesValues, TcxCustomEditPropertiesValues)

public:
    using TcxCustomEditPropertiesValues::TcxCustomEditPropertiesValues;

    void Assign(TPersistent* source) override;
    void RestoreDefaults() override;

    bool GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(bool value) { SetFlag(FDisplayFormat, value); }
    bool GetEditFormat() const { return FEditFormat; }
    void SetEditFormat(bool value) { SetFlag(FEditFormat, value); }
    bool GetMaxLength() const { return FMaxLength; }
    // Tells the properties through their maximum-length hook instead of a plain change.
    void SetMaxLength(bool value);

    // A limit of 0 is not written with the value itself, so the flag keeps the assignment.
    bool IsMaxValueStored() const;
    bool IsMinValueStored() const;
    bool IsDisplayFormatStored() const;
    bool IsEditFormatStored() const;

private:
    bool IsFlagStored(bool flag, const char* propertyName, bool ownerValueEmpty) const;

    bool FDisplayFormat = false;
    bool FEditFormat = false;
    bool FMaxLength = false;
};
