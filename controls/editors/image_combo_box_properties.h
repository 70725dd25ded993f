#pragma once

#include "controls/editors/combo_box_properties.h"
#include "controls/editors/image_combo_box_items.h"

#include <memory>

class TChangeLink;
class TCustomImageList;
class TcxFreeNotificator;

// Side of the image in the edit and in the list.
enum TcxImageAlign : Byte
{
    iaLeft,
    iaRight
};

// What an image combo box shows for a value: the description (empty without descriptions) and
// the image index.
struct TcxImageComboBoxDisplayInfo
{
    AnsiString Text;
    TImageIndex ImageIndex = -1;
};

// The settings of an image combo box: the items (value, description, image), the small and large
// image lists, and how descriptions show. The value is picked from the items (lsFixedList); a
// value no item has shows the default description and image.
class TcxCustomImageComboBoxProperties : public TcxCustomComboBoxProperties
{
    DECLARE_CLASS(TcxCustomImageComboBoxProperties, TcxCustomComboBoxProperties)

public:
    explicit TcxCustomImageComboBoxProperties(TPersistent* owner);
    ~TcxCustomImageComboBoxProperties() override;

    void Assign(TPersistent* source) override;
    // A freed image list is cleared.
    void FreeNotification(TComponent* component) override;
    TcxEditDisplayFormatOptions GetDisplayFormatOptions() const override { return {}; }
    TClass GetViewDataClass() const override;
    bool HasOwnChangeNotification() const override { return false; }
    TClass GetEditControlClass() const override;
    TClass GetViewInfoClass() const override;
    // Equal when the texts are equal in case and, with Images, the image indexes too.
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    bool IsEditValueValid(const Variant&, bool) override { return true; }
    // The description of the value's item, or DefaultDescription.
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    bool IsValueFormattedByData(bool) const override { return false; }
    TClass GetLookupDataClass() override;

    // A description of some item (case-blind); never with ShowDescriptions off.
    bool IsLookupItem(const AnsiString& text) override;
    // The first item whose value equals value by the editors' loose equality, or none.
    TcxImageComboBoxItem* FindItemByValue(const Variant& value);
    // The first item whose description equals text without regard to case; none without
    // descriptions.
    TcxImageComboBoxItem* FindItemByText(const AnsiString& text);
    TcxImageComboBoxDisplayInfo GetItemDisplayInfo(const TcxImageComboBoxItem* item) const;
    TcxImageComboBoxDisplayInfo GetValueDisplayInfo(const Variant& value);

    // --- Settings ----------------------------------------------------------------------------
    const AnsiString& GetDefaultDescription() const { return FDefaultDescription; }
    void SetDefaultDescription(const AnsiString& value);
    TImageIndex GetDefaultImageIndex() const { return FDefaultImageIndex; }
    void SetDefaultImageIndex(TImageIndex value);
    TcxImageAlign GetImageAlign() const { return FImageAlign; }
    void SetImageAlign(TcxImageAlign value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    TCustomImageList* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* value);
    // The images of the list: LargeImages when assigned, else Images.
    TCustomImageList* GetListImages() const { return FLargeImages != nullptr ? FLargeImages : FImages; }
    TcxImageComboBoxItems* GetItems() const { return FItems.get(); }
    void SetItems(TcxImageComboBoxItems* value);
    bool GetMultiLineText() const { return FMultiLineText; }
    void SetMultiLineText(bool value);
    bool GetShowDescriptions() const { return FShowDescriptions; }
    void SetShowDescriptions(bool value);

private:
    friend struct ClassDescription<TcxCustomImageComboBoxProperties>;
    void ImageListChanged(TObject* sender);
    // Moves the change link and the free notification from the list in field to value.
    void ReplaceImageList(TCustomImageList*& field, TChangeLink& link, TCustomImageList* value);
    template <typename T> void SetAndNotify(T& field, const T& value);

    AnsiString FDefaultDescription;
    TImageIndex FDefaultImageIndex = -1;
    TcxImageAlign FImageAlign = iaLeft;
    TCustomImageList* FImages = nullptr;       // link; cleared by FreeNotification
    TCustomImageList* FLargeImages = nullptr;  // link; cleared by FreeNotification
    std::unique_ptr<TChangeLink> FImagesLink;
    std::unique_ptr<TChangeLink> FLargeImagesLink;
    std::unique_ptr<TcxImageComboBoxItems> FItems;
    bool FMultiLineText = false;
    bool FShowDescriptions = true;
    std::unique_ptr<TcxFreeNotificator> FImageListNotificator;
};

// The published settings of the image combo box; also its repository item's.
class TcxImageComboBoxProperties : public TcxCustomImageComboBoxProperties
{
    DECLARE_CLASS(TcxImageComboBoxProperties, TcxCustomImageComboBoxProperties)

public:
    using TcxCustomImageComboBoxProperties::TcxCustomImageComboBoxProperties;
};

extern const TEnumInfo ImageAlignInfo;
