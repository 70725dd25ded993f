#pragma once

#include "controls/editors/memo.h"
#include "controls/editors/popup_edit.h"
#include "controls/editors/popup_edit_properties.h"
#include "controls/editors/specialised/image_edit.h"
#include "controls/editors/text_edit_view_data.h"
#include "platform/forms/control_types.h"

class TcxButton;
class TcxCustomBlobEdit;
class TCustomImageList;

enum TcxBlobEditKind : Byte
{
    bekAuto,
    bekMemo,
    bekPict,
    bekOle,
    bekBlob
};

enum TcxBlobPaintStyle : Byte
{
    bpsDefault,
    bpsIcon,
    bpsText
};

// The cell text of a value of the kind: the memo's text (its first line with bpsText, all of it
// when full), "(MEMO)" / "(PICTURE)" labels (lower case for Null) with bpsDefault, nothing for
// icons.
AnsiString BlobDisplayText(const Variant& value, TcxBlobEditKind kind, TcxBlobPaintStyle style, bool full);
// The icon of a value of the kind: 0 plain data, 2 memo, 4 picture, 6 object; one more when there
// is a value (Null and an empty string have none).
int BlobIconIndex(const Variant& value, TcxBlobEditKind kind);
// The eight 18 x 16 icons, drawn here, in an image list made on first use (olive is transparent).
TCustomImageList* GetBlobImages();
// Whether the popup's content becomes the value: only when it was changed, and the popup closed
// with OK, or with anything but Cancel when unsaved data is always kept.
bool ShouldStorePopupValue(bool modified, TModalResult result, bool alwaysSaveData);

class TcxCustomBlobEditProperties : public TcxCustomPopupEditProperties
{
    DECLARE_CLASS(TcxCustomBlobEditProperties, TcxCustomPopupEditProperties)

public:
    explicit TcxCustomBlobEditProperties(TPersistent* owner);
    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    bool GetAlwaysSaveData() const { return FAlwaysSaveData; }
    void SetAlwaysSaveData(bool value) { FAlwaysSaveData = value; }
    TcxBlobEditKind GetBlobEditKind() const { return FBlobEditKind; }
    void SetBlobEditKind(TcxBlobEditKind value);
    TcxBlobPaintStyle GetBlobPaintStyle() const { return FBlobPaintStyle; }
    void SetBlobPaintStyle(TcxBlobPaintStyle value);
    bool GetMemoAutoReplace() const { return FMemoAutoReplace; }
    void SetMemoAutoReplace(bool value) { FMemoAutoReplace = value; }
    TEditCharCase GetMemoCharCase() const { return FMemoCharCase; }
    void SetMemoCharCase(TEditCharCase value) { FMemoCharCase = value; }
    bool GetMemoOEMConvert() const { return FMemoOEMConvert; }
    void SetMemoOEMConvert(bool value) { FMemoOEMConvert = value; }
    Integer GetMemoMaxLength() const { return FMemoMaxLength; }
    void SetMemoMaxLength(Integer value) { FMemoMaxLength = value; }
    TScrollStyle GetMemoScrollBars() const { return FMemoScrollBars; }
    void SetMemoScrollBars(TScrollStyle value) { FMemoScrollBars = value; }
    bool GetMemoWantReturns() const { return FMemoWantReturns; }
    void SetMemoWantReturns(bool value) { FMemoWantReturns = value; }
    bool GetMemoWantTabs() const { return FMemoWantTabs; }
    void SetMemoWantTabs(bool value) { FMemoWantTabs = value; }
    bool GetMemoWordWrap() const { return FMemoWordWrap; }
    void SetMemoWordWrap(bool value) { FMemoWordWrap = value; }
    bool GetPictureAutoSize() const { return FPictureAutoSize; }
    void SetPictureAutoSize(bool value) { FPictureAutoSize = value; }
    const AnsiString& GetPictureFilter() const { return FPictureFilter; }
    void SetPictureFilter(const AnsiString& value) { FPictureFilter = value; }
    TGraphicClass GetPictureLoadClass() const { return FPictureLoadClass; }
    void SetPictureLoadClass(TGraphicClass value) { FPictureLoadClass = value; }
    AnsiString GetPictureGraphicClassName() const;
    void SetPictureGraphicClassName(const AnsiString& value);
    TcxImageTransparency GetPictureTransparency() const { return FPictureTransparency; }
    void SetPictureTransparency(TcxImageTransparency value) { FPictureTransparency = value; }
    bool GetShowExPopupItems() const { return FShowExPopupItems; }
    void SetShowExPopupItems(bool value) { FShowExPopupItems = value; }
    bool GetShowPicturePopup() const { return FShowPicturePopup; }
    void SetShowPicturePopup(bool value) { FShowPicturePopup = value; }

    // The kind in use: bekAuto is a memo for an editor of its own (its value is text), plain data
    // painted in place.
    TcxBlobEditKind ResolvedKind(bool isInplace) const;
    // The class a picture is read as: PictureLoadClass when set, else a bitmap when pasting.
    TGraphicClass ResolvePictureClass(TObject* item, int recordIndex, bool pasting);

    bool CanValidate() const override;
    TClass GetViewDataClass() const override;
    TClass GetEditControlClass() const override;
    TClass GetViewInfoClass() const override;
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool IsEditValueValid(const Variant&, bool) override { return true; }

    TcxImageAssignPictureEvent OnAssignPicture;
    TcxImageGraphicClassEvent OnGetGraphicClass;

private:
    friend struct ClassDescription<TcxCustomBlobEditProperties>;
    bool IsPictureGraphicClassNameStored() const;

    bool FAlwaysSaveData = true;
    TcxBlobEditKind FBlobEditKind = bekAuto;
    TcxBlobPaintStyle FBlobPaintStyle = bpsIcon;
    bool FMemoAutoReplace = false;
    TEditCharCase FMemoCharCase = ecNormal;
    bool FMemoOEMConvert = false;
    Integer FMemoMaxLength = 0;
    TScrollStyle FMemoScrollBars = ssNone;
    bool FMemoWantReturns = true;
    bool FMemoWantTabs = true;
    bool FMemoWordWrap = true;
    bool FPictureAutoSize = true;
    AnsiString FPictureFilter;
    TGraphicClass FPictureLoadClass = nullptr;
    TcxImageTransparency FPictureTransparency = gtDefault;
    bool FShowExPopupItems = true;
    bool FShowPicturePopup = true;
};

class TcxBlobEditProperties : public TcxCustomBlobEditProperties
{
    DECLARE_CLASS(TcxBlobEditProperties, TcxCustomBlobEditProperties)

public:
    using TcxCustomBlobEditProperties::TcxCustomBlobEditProperties;
};

// A cell: the kind's icon, centred, or the value's text.
class TcxBlobEditViewInfo : public TcxCustomTextEditViewInfo
{
    DECLARE_CLASS(TcxBlobEditViewInfo, TcxCustomTextEditViewInfo)

public:
    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;
    void MoveBy(int dx, int dy) override;

    TRect IconRect;
    int IconIndex = -1;
    AnsiString BlobText;
};

class TcxBlobEditViewData : public TcxCustomDropDownEditViewData
{
    DECLARE_CLASS(TcxBlobEditViewData, TcxCustomDropDownEditViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
};

// The popup's memo and picture: their keys close the popup with a result.
class TcxPopupMemo : public TcxMemo
{
    DECLARE_CLASS(TcxPopupMemo, TcxMemo)

public:
    explicit TcxPopupMemo(TComponent* owner);
    TcxCustomBlobEdit* BlobEdit = nullptr; // link

protected:
    void KeyDown(Word& key, TShiftState shift) override;
};

class TcxPopupImage : public TcxImage
{
    DECLARE_CLASS(TcxPopupImage, TcxImage)

public:
    explicit TcxPopupImage(TComponent* owner);
    TcxCustomBlobEdit* BlobEdit = nullptr; // link

protected:
    void KeyDown(Word& key, TShiftState shift) override;
};

// The BLOB editor: a popup edit for long memo texts and pictures. The cell shows an icon or a
// text; the popup holds a memo or a picture editor, made when first needed, with OK and Cancel
// (Close when the value cannot be changed).
class TcxCustomBlobEdit : public TcxCustomPopupEdit
{
    DECLARE_CLASS(TcxCustomBlobEdit, TcxCustomPopupEdit)

public:
    explicit TcxCustomBlobEdit(TComponent* owner);
    ~TcxCustomBlobEdit() override;

    TcxCustomBlobEditProperties* GetBlobProperties() const;
    TcxCustomBlobEditProperties* GetActiveBlobProperties();
    TcxBlobEditKind Kind();

    TcxCustomEdit* GetPopupEditor() const { return FPopupEditor; }
    TcxButton* GetOkButton() const { return FOkButton; }
    TcxButton* GetCancelButton() const { return FCancelButton; }
    TGraphicClass GetGraphicClass(bool pasting);

    // A key of the popup's editor: F4, Escape, Alt+Up/Down and Enter (with Ctrl, or always for a
    // picture) close the popup with a result; answers whether it did.
    bool HandlePopupKey(Word key, TShiftState shift, bool wantsReturns);
    // Takes the popup's content as the value when it was changed and the popup's result says so.
    void StorePopupValue();

    void PropertiesChanged(TObject* sender) override;

protected:
    TcxCustomBlobEdit(TComponent* owner, TClass propertiesClass);

    bool CanDropDown() override;
    void CreatePopupWindow() override;
    void DoInitPopup() override;
    void InitializePopupWindow() override;
    void PopupWindowShowed(TObject* sender) override;
    void PopupWindowClosed(TObject* sender) override;
    void GetPopupWindowClientPreferredSize(TSize& size) override;
    void KeyPress(char& key) override;

private:
    void InitializePopupEditor();
    void EnsurePopupEditor(bool memo);
    void DestroyPopupEditors();
    void CreateDialogButtons();
    void PlaceDialogButtons();
    void PopupEditorChanged(TObject* sender);
    void PopupEditorEditing(TObject* sender, bool& canEdit);
    TModalResult PopupResult();
    void CloseWithResult(TModalResult result);

    TcxCustomEdit* FPopupEditor = nullptr; // owned
    TcxButton* FOkButton = nullptr;        // owned
    TcxButton* FCancelButton = nullptr;    // owned
    int FDialogButtonWidth = 0;
    int FButtonHeight = 0;
    char FOpeningChar = 0;
};

class TcxBlobEdit : public TcxCustomBlobEdit
{
    DECLARE_CLASS(TcxBlobEdit, TcxCustomBlobEdit)

public:
    explicit TcxBlobEdit(TComponent* owner);
    TcxBlobEditProperties* GetProperties() const;
    void SetProperties(TcxBlobEditProperties* value);
};

void InitializeBlobEditUnit();
void FinalizeBlobEditUnit();
