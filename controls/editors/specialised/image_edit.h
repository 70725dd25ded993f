#pragma once

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/specialised/image_edit_value.h"
#include "platform/rtl/delegate.h"

#include <memory>

class TBitmap;
class TPopupMenu;
class TcxCustomImage;

enum TcxPopupMenuItem : Byte
{
    pmiCut,
    pmiCopy,
    pmiPaste,
    pmiDelete,
    pmiLoad,
    pmiSave,
    pmiCustom
};
using TcxPopupMenuItems = TSet<TcxPopupMenuItem>;
inline constexpr TcxPopupMenuItems kDefaultImageMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave};

enum TcxImageTransparency : Byte
{
    gtDefault,
    gtOpaque,
    gtTransparent
};

// Why a picture dialog of the editor closed: 4 a file was taken, 3 it was cancelled.
inline constexpr int kImageDialogConfirmed = 4;
inline constexpr int kImageDialogCancelled = 3;

using TcxImageAssignPictureEvent = TDelegate<void(TObject* sender, TPicture* picture)>;
using TcxImageGraphicClassEvent =
    TDelegate<void(TObject* item, int recordIndex, bool pastingFromClipboard, TGraphicClass& graphicClass)>;
using TcxImageEditGraphicClassEvent =
    TDelegate<void(TObject* sender, bool pastingFromClipboard, TGraphicClass& graphicClass)>;
using TcxImageClosePopupEvent = TDelegate<void(TcxCustomImage* sender, int reason)>;

// Which commands the picture menu offers, and an optional command of the program's own.
class TcxPopupMenuLayout : public TPersistent
{
    DECLARE_CLASS(TcxPopupMenuLayout, TPersistent)

public:
    TcxPopupMenuLayout() = default;
    ~TcxPopupMenuLayout() override;
    void Assign(TPersistent* source) override;

    TcxPopupMenuItems GetMenuItems() const { return FMenuItems; }
    void SetMenuItems(TcxPopupMenuItems value) { FMenuItems = value; }
    const AnsiString& GetCustomMenuItemCaption() const { return FCustomMenuItemCaption; }
    void SetCustomMenuItemCaption(const AnsiString& value) { FCustomMenuItemCaption = value; }
    // Made on first read; nullptr frees it.
    TBitmap* GetCustomMenuItemGlyph() const;
    void SetCustomMenuItemGlyph(TBitmap* value);
    bool HasCustomMenuItemGlyph() const { return FCustomMenuItemGlyph != nullptr; }

private:
    friend struct ClassDescription<TcxPopupMenuLayout>;
    bool IsMenuItemsStored() const { return FMenuItems != kDefaultImageMenuItems; }
    bool IsGlyphStored() const;

    TcxPopupMenuItems FMenuItems = kDefaultImageMenuItems;
    AnsiString FCustomMenuItemCaption;
    mutable std::unique_ptr<TBitmap> FCustomMenuItemGlyph;
};

class TcxCustomImageProperties : public TcxCustomEditProperties
{
    DECLARE_CLASS(TcxCustomImageProperties, TcxCustomEditProperties)

public:
    explicit TcxCustomImageProperties(TPersistent* owner);
    ~TcxCustomImageProperties() override;
    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool value);
    const AnsiString& GetCustomFilter() const { return FCustomFilter; }
    void SetCustomFilter(const AnsiString& value);
    TGraphicClass GetGraphicClass() const { return FGraphicClass; }
    void SetGraphicClass(TGraphicClass value);
    AnsiString GetGraphicClassName() const;
    // A listed name sets the class, an empty one clears it, an unknown one changes nothing.
    void SetGraphicClassName(const AnsiString& value);
    TcxImageTransparency GetGraphicTransparency() const { return FGraphicTransparency; }
    void SetGraphicTransparency(TcxImageTransparency value);
    TcxPopupMenuLayout* GetPopupMenuLayout() const { return FPopupMenuLayout.get(); }
    void SetPopupMenuLayout(TcxPopupMenuLayout* value) { FPopupMenuLayout->Assign(value); }
    bool GetShowFocusRect() const { return FShowFocusRect; }
    void SetShowFocusRect(bool value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool value);
    int GetDefaultContentHeight() const { return FDefaultContentHeight; }

    // The class pictures are read as: GraphicClass when set; else a bitmap when pasting and none
    // otherwise; the handler may change it.
    TGraphicClass ResolveGraphicClass(TObject* item, int recordIndex, bool pasting);

    bool CanValidate() const override { return true; }
    TClass GetViewDataClass() const override;
    TClass GetEditControlClass() const override;
    TClass GetViewInfoClass() const override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSpecialFeatures GetSpecialFeatures() const override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool CanRestoreEditValue() const override { return true; }
    void ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error, TcxCustomEdit* edit) override;

    TcxImageAssignPictureEvent OnAssignPicture;
    TNotifyEvent OnCustomClick;
    TcxImageGraphicClassEvent OnGetGraphicClass;

private:
    friend struct ClassDescription<TcxCustomImageProperties>;
    bool IsGraphicClassNameStored() const;
    void ReadIsGraphicClassNameEmpty(TReader& reader);
    void WriteIsGraphicClassNameEmpty(TWriter& writer);
    void SetAndNotify(bool& field, bool value);

    AnsiString FCaption;
    bool FCenter = true;
    AnsiString FCustomFilter;
    TGraphicClass FGraphicClass = nullptr;
    TcxImageTransparency FGraphicTransparency = gtDefault;
    std::unique_ptr<TcxPopupMenuLayout> FPopupMenuLayout;
    bool FShowFocusRect = true;
    bool FStretch = false;
    int FDefaultContentHeight = 15;
};

class TcxImageProperties : public TcxCustomImageProperties
{
    DECLARE_CLASS(TcxImageProperties, TcxCustomImageProperties)

public:
    using TcxCustomImageProperties::TcxCustomImageProperties;
};

// Paints the picture: at its size (scrolled), centred, or stretched in proportion; the caption
// when there is no picture.
class TcxImageViewInfo : public TcxCustomEditViewInfo
{
    DECLARE_CLASS(TcxImageViewInfo, TcxCustomEditViewInfo)

public:
    TcxImageViewInfo();
    ~TcxImageViewInfo() override;
    void Assign(const TcxContainerViewInfo& source) override;
    void PaintOn(TcxCanvas* canvas) override;
    bool IsRepaintOnStateChangingNeeded() const override;

    // Where the picture goes in the client rectangle.
    TRect PictureRect() const;
    // A picture of its own for painting in place (made once).
    TPicture* OwnPicture();
    // The picture changed: the next paint scales it again.
    void PictureChanged() { FScaledValid = false; }

    TPicture* Picture = nullptr; // the editor's, or OwnPicture
    AnsiString Caption;
    bool Center = true;
    bool KeepAspect = false;
    bool ShowFocusRect = false;
    TPoint ScrollOffset;

private:
    std::unique_ptr<TPicture> FOwnPicture;
    // The picture as last scaled, kept while the picture and its painted size stay, so a repaint
    // (focus, the pointer, scrolling) does not scale a large picture again.
    std::unique_ptr<TBitmap> FStretchBuffer;
    TGraphic* FScaledGraphic = nullptr; // link; compared only
    bool FScaledValid = false;
};

class TcxImageViewData : public TcxCustomEditViewData
{
    DECLARE_CLASS(TcxImageViewData, TcxCustomEditViewData)

public:
    void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                   TcxCustomEditViewInfo* viewInfo, bool isMouseEvent) override;
    void EditValueToDrawValue(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo) override;
    TSize GetEditContentSize(TcxCanvas* canvas, const Variant& value,
                             const TcxEditSizeProperties& sizeProperties) override;
};

// The image editor: a picture as its value (the picture file's bytes), with a menu to cut, copy,
// paste, delete, load and save it.
class TcxCustomImage : public TcxCustomEdit
{
    DECLARE_CLASS(TcxCustomImage, TcxCustomEdit)

public:
    explicit TcxCustomImage(TComponent* owner);
    ~TcxCustomImage() override;

    TcxCustomImageProperties* GetImageProperties() const;
    TcxCustomImageProperties* GetActiveImageProperties();
    TPicture* GetPicture() const { return FPicture.get(); }
    void SetPicture(TPicture* value) { FPicture->Assign(value); }

    using TcxCustomEdit::GetEditValue;
    void GetEditValue(Variant& value) override;
    void Clear() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    bool CanPasteFromClipboard();
    // The class a picture is read as, pasted or not.
    TGraphicClass GetGraphicClass(bool pasting);

    // The menu commands, also for a host's own menu.
    void LoadPicture();
    void SavePicture();
    void DoCustomClick();

    // The picture menu, made on first use and refreshed for the editor's state.
    TPopupMenu* GetStandardMenu();
    void UpdateStandardMenu();
    // Opens the picture menu at a client point (-1, -1: from the keyboard, at (10, 10)); false when
    // the editor has a menu of its own or offers no commands.
    bool ShowPictureMenu(TPoint clientPoint);

    bool IsInDialog() const { return FInDialog; }
    // A file dialog keeps the editor focused while it is open.
    bool IsContainerFocused() override;
    Word GetPictureClipboardFormat() const { return FPictureClipboardFormat; }

    TcxImageEditGraphicClassEvent OnGetGraphicClass;
    TcxImageClosePopupEvent OnClosePopup;

protected:
    TcxCustomImage(TComponent* owner, TClass propertiesClass);

    void InternalSetEditValue(const Variant& value, bool validateEditValue) override;
    void PropertiesChanged(TObject* sender) override;
    void InitializeViewData(TcxCustomEditViewData* viewData) override;
    void InitScrollBarsParameters() override;
    bool HasScrollBars() override { return true; }
    void Scroll(TScrollBarKind kind, TScrollCode code, Integer& position) override;
    void UpdateScrollBars() override;
    bool CanAutoSize() override;
    bool CanAutoWidth() override { return true; }
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoContextPopup(TPoint mousePos, bool& handled) override;

private:
    void Initialize();
    void PictureChanged(TObject* sender);
    void MenuClick(TObject* sender);
    void RunUserAction(TcxPopupMenuItem command);
    void ApplyScroll();
    void ResetScroll();
    bool CanModifyPicture();
    TcxImageViewInfo* ImageViewInfo() const;

    std::unique_ptr<TPicture> FPicture;
    TPopupMenu* FStandardMenu = nullptr; // owned
    Word FPictureClipboardFormat = 0;
    // The bytes of a value that could not be read as a picture: they stay the value until the
    // picture itself changes, so a field the editor cannot show is not emptied behind the user.
    Variant FUnreadValue;
    bool FInDialog = false;
    bool FSettingValue = false;
    bool FUserAction = false;
};

class TcxImage : public TcxCustomImage
{
    DECLARE_CLASS(TcxImage, TcxCustomImage)

public:
    explicit TcxImage(TComponent* owner);
    TcxImageProperties* GetProperties() const;
    void SetProperties(TcxImageProperties* value);
};

void InitializeImageEditUnit();
void FinalizeImageEditUnit();
