#pragma once

#include "platform/forms/custom_panel.h"
#include "platform/forms/win_control.h"

enum TEditCharCase
{
    ecNormal,
    ecUpperCase,
    ecLowerCase
};

extern const TEnumInfo EditCharCaseInfo;

// A text field over the standard EDIT window. Its settings are kept in fields while the window
// does not exist and pushed to the window with EM_ messages once it does, so a form description
// can set them before any window is made.
class TCustomEdit : public TWinControl
{
    DECLARE_CLASS(TCustomEdit, TWinControl)

public:
    explicit TCustomEdit(TComponent* owner);

    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    Integer GetMaxLength() const { return FMaxLength; }
    void SetMaxLength(Integer value);
    bool GetModified();
    void SetModified(bool value);
    char GetPasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    Integer GetSelStart();
    void SetSelStart(Integer value);
    Integer GetSelLength();
    void SetSelLength(Integer value);
    AnsiString GetSelText();
    void SetSelText(const AnsiString& value);

    bool CanUndo();
    void Undo();
    void ClearUndo();
    void Clear();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void SelectAll();

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    // Called on every change of the text, whether typed or set from code.
    virtual void Change();
    void DoEnter() override;
    // A multi-line descendant sets this before its window is made.
    bool FMultiLine = false;

    void CNCommand(TMessage& message);

private:
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    TEditCharCase FCharCase = ecNormal;
    bool FHideSelection = true;
    Integer FMaxLength = 0;
    bool FModified = false;
    char FPasswordChar = '\0';
    bool FReadOnly = false;
};

// The single-line text field with its properties published for form descriptions.
class TEdit : public TCustomEdit
{
    DECLARE_CLASS(TEdit, TCustomEdit)

public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
};
