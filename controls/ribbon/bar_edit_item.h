#pragma once

#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_repository.h"
#include "platform/rtl/variant.h"

class TcxCustomEditProperties;
class TcxCustomEditData;
class TcxCustomEditStyle;
class TFont;

// The editor kinds' operation bits the item asks for: editing in place, and drawing its own caption.
inline constexpr auto kInplaceEditing = TcxEditSupportedOperation(2);
inline constexpr auto kOwnCaption = TcxEditSupportedOperation(7);

// A bar item that shows an editor of the editor library. It holds the editor's settings (its own
// Properties, or those of a shared repository item, or the default text settings) and the value;
// the controls of its links paint and edit them.
class TcxCustomBarEditItem : public TdxCustomBarEdit, public IcxRepositoryItemListener
{
    DECLARE_CLASS(TcxCustomBarEditItem, TdxCustomBarEdit)

public:
    explicit TcxCustomBarEditItem(TComponent* owner);
    ~TcxCustomBarEditItem() override;

    // The settings in effect: the repository item's, else the own ones, else the default text ones.
    TcxCustomEditProperties* GetActiveProperties() const { return FActiveProperties; }
    TcxCustomEditProperties* GetProperties() const { return FProperties.get(); }
    void SetProperties(TcxCustomEditProperties* value);
    TcxEditRepositoryItem* GetRepositoryItem() const { return FRepositoryItem; }
    virtual void SetRepositoryItem(TcxEditRepositoryItem* value);
    // The class name of the own properties ("" without); a name the editor-kind registry does not
    // know leaves the item without own properties.
    AnsiString GetPropertiesClassName() const;
    void SetPropertiesClassName(const AnsiString& value);
    void SetPropertiesClass(TClass value);

    const Variant& GetEditValue() const { return FEditValue; }
    virtual void SetEditValue(const Variant& value);
    // The value being edited in a link's editor, else EditValue.
    Variant GetCurEditValue() const;
    // For an editor whose editing ended while its bar could not hold the focus (a modal window
    // disabled it): a value the editor still produces afterwards, from its drop-down say, goes to
    // EditValue before the editor's own value-changed handler runs. The next item to take the
    // editor assigns its own settings, events included, over this.
    void CatchLateEditorValues(TcxCustomEditProperties* editorProperties);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer value);
    bool GetBarStyleDropDownButton() const { return FBarStyleDropDownButton; }
    void SetBarStyleDropDownButton(bool value);

    // Whether the active properties edit in place (bit 2 of their operations).
    bool CanEdit() const;
    // An editor kind that draws its own caption and does not edit in place.
    bool IsCaptionInEditor() const;
    bool HasBarStyleDropDown() const;
    bool IsPictureValue() const { return FPictureFlag; }
    // Counts the changes of what a link's idle look is worked out from (value, settings, height,
    // drop-down button): a link keeps its look while the count stands.
    unsigned GetLookGeneration() const { return FLookGeneration; }
    static bool IsSameEditValue(const Variant& a, const Variant& b);

    // Settings in effect changed: the saved editing state goes and the bars lay out again.
    virtual void PropertiesChanged();
    bool CanUseAccel(TdxBarItemLink* link) const override;
    // The customize dialog's sample: an editor of the settings' kind with default settings, empty.
    bool HasCustomizingDropDown() const override { return HasBarStyleDropDown(); }
    bool DrawCustomizingContent(TCanvas* canvas, const TRect& rect, bool selected) override;
    // The inherited click; without an OnClick handler and with editable settings the value dialog
    // opens for the clicked link.
    void Click() override;
    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

    // Saved editor state of the item; the editor fills it on first activation.
    TcxCustomEditData* GetEditData() const { return FEditData.get(); }
    void SetEditData(std::unique_ptr<TcxCustomEditData> value);

    TNotifyEvent PropertiesEvents;  // for designers only; never called

    // The listener interface of repository items.
    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }
    void ItemRemoved(TcxEditRepositoryItem* item) override;
    void ItemPropertiesChanged(TcxEditRepositoryItem* item) override;

protected:
    void PropertiesUpdated();
    void WriteEditValue(TWriter& writer) const;
    void ReadEditValue(TReader& reader);
    bool IsEditValueStored(TFiler& filer) const;

    Variant FEditValue;

private:
    TcxEditRepositoryItem* GetEffectiveRepositoryItem() const;
    void UpdateRepositoryItemListening();
    void UpdateActiveProperties();
    void CheckPictureFlag();
    void OwnPropertiesChanged(TObject*) { PropertiesChanged(); }
    void RelayoutBars();

    std::unique_ptr<TcxCustomEditData> FEditData;
    Integer FHeight = 0;
    bool FPictureFlag = false;
    unsigned FLookGeneration = 0;
    std::unique_ptr<TcxCustomEditProperties> FProperties;
    TcxCustomEditProperties* FActiveProperties = nullptr;
    TcxEditRepositoryItem* FRepositoryItem = nullptr;
    TcxEditRepositoryItem* FListenedItem = nullptr;
    bool FBarStyleDropDownButton = true;
};

class TcxBarEditItem : public TcxCustomBarEditItem
{
    DECLARE_CLASS(TcxBarEditItem, TcxCustomBarEditItem)

public:
    explicit TcxBarEditItem(TComponent* owner) : TcxCustomBarEditItem(owner) {}
};

// "Add &cxEditItem": a sub-menu of design mode with one command per registered editor kind,
// captioned with the kind's description; the command makes an editor item of that kind.
class TcxItemsEditorEx : public TdxItemsEditorEx
{
    DECLARE_CLASS(TcxItemsEditorEx, TdxItemsEditorEx)

public:
    TClass GetItemClass(const AnsiString& caption) override;
    AnsiString GetCaption() override { return "Add &cxEditItem"; }
    void ItemCreated(TdxBarItemLink* link, const AnsiString& caption) override;
    void FillItemClassList(TdxBarItemLinks* links) override;
};

// The unit's shared edit style prepared for one drawing of an editor's look: font, colours and the
// look and feel the bar's paint style gives (standard and enhanced bars draw flat while selected
// or without buttons, ultra-flat otherwise).
TcxCustomEditStyle* PrepareBarEditStyle(TcxCustomEditProperties* properties, TdxBarManagerStyle paintStyle,
                                        TFont* font, bool selected, TColor textColor, TColor backColor);

// The default text settings of items without own properties or repository item (made on first
// use); FreeBarEditItemDefaults frees them at shut-down.
TcxEditRepositoryItem* BarEditItemDefaultRepositoryItem();
void FreeBarEditItemDefaults();

// Registers the edit item class for form reading and with its control in the item-class registry,
// starting the editor units it needs; the finalisation frees the default settings, the editor
// cache and the shared style, then stops those units. Counted: the last finalisation undoes the
// first initialisation. The extra items' start-up runs it; users start those, not this.
void InitializeBarEditItemUnit();
void FinalizeBarEditItemUnit();
