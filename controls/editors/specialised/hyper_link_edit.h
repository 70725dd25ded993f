#pragma once

#include "controls/editors/edit_style.h"
#include "controls/editors/text_edit.h"
#include "controls/editors/text_edit_properties.h"
#include "controls/editors/text_edit_view_data.h"
#include "platform/forms/control_types.h"

enum TcxHyperLinkEditUsePrefix : Byte
{
    upAlways,
    upOnlyOnExecute,
    upNever
};

// The hyperlink shortcut Ctrl+Enter, as a shortcut value.
inline constexpr TShortCut kHyperLinkDefaultStartKey = 16397;

// Whether an address may be handed to the desktop's opener: only web, file-transfer and mail
// addresses (http://, https://, ftp://, mailto:, in any letter case). A local path, a file URL or
// a program name never is: the field's text comes from data anyone may have typed.
bool IsShellSafeHyperLink(const AnsiString& address);

// The settings of the hyperlink editor: the link's colour, the prefix added to an address without
// it, and which gesture opens the link.
class TcxCustomHyperLinkEditProperties : public TcxCustomTextEditProperties
{
    DECLARE_CLASS(TcxCustomHyperLinkEditProperties, TcxCustomTextEditProperties)

public:
    explicit TcxCustomHyperLinkEditProperties(TPersistent* owner);

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;
    TClass GetEditControlClass() const override;
    TcxContainerStyleClass GetStyleClass() const override;
    TClass GetViewInfoClass() const override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;

    // The text trimmed, with Prefix in front unless it already begins with it (in any letter
    // case: "HTTP://x" is not prefixed again). A blank text stays empty.
    AnsiString AddPrefix(const AnsiString& text) const;

    bool GetAutoComplete() const { return FUsePrefix != upNever; }
    void SetAutoComplete(bool value) { SetUsePrefix(value ? upAlways : upNever); }
    TColor GetLinkColor() const { return FLinkColor; }
    void SetLinkColor(TColor value);
    const AnsiString& GetPrefix() const { return FPrefix; }
    void SetPrefix(const AnsiString& value) { FPrefix = value; }
    bool GetSingleClick() const { return FSingleClick; }
    void SetSingleClick(bool value);
    TShortCut GetStartKey() const { return FStartKey; }
    void SetStartKey(TShortCut value) { FStartKey = value; }
    TcxHyperLinkEditUsePrefix GetUsePrefix() const { return FUsePrefix; }
    void SetUsePrefix(TcxHyperLinkEditUsePrefix value) { FUsePrefix = value; }

    TNotifyEvent OnStartClick;

private:
    TColor FLinkColor = TColor(0x00FF0000);
    AnsiString FPrefix;
    bool FSingleClick = false;
    TShortCut FStartKey = kHyperLinkDefaultStartKey;
    TcxHyperLinkEditUsePrefix FUsePrefix = upAlways;
};

class TcxHyperLinkEditProperties : public TcxCustomHyperLinkEditProperties
{
    DECLARE_CLASS(TcxHyperLinkEditProperties, TcxCustomHyperLinkEditProperties)

public:
    using TcxCustomHyperLinkEditProperties::TcxCustomHyperLinkEditProperties;
};

// The style of a hyperlink editor: its text in the link colour of the editor's settings, always
// underlined.
class TcxHyperLinkStyle : public TcxEditStyle
{
    DECLARE_CLASS(TcxHyperLinkStyle, TcxEditStyle)

public:
    using TcxEditStyle::TcxEditStyle;

protected:
    TColor DoGetTextColor() const override;
    TFontStyles DoGetTextStyle() const override;
};

// The whole editor acts as a button when one click opens the link; painted in place, the text is
// underlined in the link colour.
class TcxHyperLinkEditViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxHyperLinkEditViewInfo, TcxCustomTextEditViewInfo)

public:
    bool HasHotButton() const override;
    bool IsPointInButton(const TPoint& p) const override;
    void PrepareCanvasFont(TcxCanvas* canvas) override;
    void DrawText(TcxCanvas* canvas) override;
};

// A single-line text editor whose text is a link the desktop opens on a double click, a single
// click or the start key.
class TcxCustomHyperLinkEdit : public TcxCustomTextEdit
{
    DECLARE_CLASS(TcxCustomHyperLinkEdit, TcxCustomTextEdit)

public:
    explicit TcxCustomHyperLinkEdit(TComponent* owner);
    TcxCustomHyperLinkEditProperties* GetActiveHyperLinkProperties();
    TcxCustomHyperLinkEditProperties* GetHyperLinkProperties() const;

    void SelectAll() override;
    void ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData) override;
    // Fires OnStartClick (own settings, then the repository item's); without a handler hands the
    // address to the desktop's opener when it is a web or mail address.
    virtual void DoStart();

protected:
    TcxCustomHyperLinkEdit(TComponent* owner, TClass propertiesClass);
    void PropertiesChanged(TObject* sender) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseEnter(TControl* control) override;
    void MouseLeave(TControl* control) override;

private:
    void ShowCursor(TCursor cursor);
    TCursor FSavedCursor = crDefault;
};

class TcxHyperLinkEdit : public TcxCustomHyperLinkEdit
{
    DECLARE_CLASS(TcxHyperLinkEdit, TcxCustomHyperLinkEdit)

public:
    explicit TcxHyperLinkEdit(TComponent* owner);
    TcxHyperLinkEditProperties* GetProperties() const;
    TcxHyperLinkEditProperties* GetActiveProperties();
    void SetProperties(TcxHyperLinkEditProperties* value);
};

class TcxFilterHyperLinkEditHelper : public TcxFilterTextEditHelper
{
    DECLARE_CLASS(TcxFilterHyperLinkEditHelper, TcxFilterTextEditHelper)

public:
    TClass GetFilterEditClass() const override;
};

void InitializeHyperLinkEditUnit();
void FinalizeHyperLinkEditUnit();
