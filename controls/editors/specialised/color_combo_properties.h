#pragma once

#include "controls/editors/combo_box_properties.h"
#include "controls/editors/specialised/color_names.h"
#include "platform/classes/collection.h"
#include "platform/rtl/delegate.h"

#include <memory>
#include <vector>

enum TcxColorBoxAlign : Byte
{
    cbaLeft,
    cbaRight
};

enum TcxColorPrepareList : Byte
{
    cxplNone,
    cxplMorvex,
    cxplHTML4,
    cxplX11,
    cxplX11Ordered
};

enum TcxDefaultColorStyle : Byte
{
    cxdcClear,
    cxdcColor,
    cxdcHatched,
    cxdcText,
    cxdcCustom
};

enum TcxColorComboStyle : Byte
{
    cxccsComboList,
    cxccsComboEdit
};

enum TcxColorDialogType : Byte
{
    cxcdtDefault,
    cxcdtCustom
};

// The table a prepared list is filled from; none for cxplNone.
std::span<const TcxColorNameEntry> ColorNamesOf(TcxColorPrepareList list);

// One colour of a colour list.
class TcxColorComboBoxProperties;

class TcxColorComboBoxItem : public TCollectionItem
{
    DECLARE_CLASS(TcxColorComboBoxItem, TCollectionItem)

public:
    explicit TcxColorComboBoxItem(TCollection* collection);
    void Assign(TPersistent* source) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    const AnsiString& GetDescription() const { return FDescription; }
    void SetDescription(const AnsiString& value);
    Integer GetTag() const { return FTag; }
    void SetTag(Integer value) { FTag = value; }
    // True for a colour the user or the program added; prepared colours are not.
    bool IsUserColor = true;

private:
    friend struct ClassDescription<TcxColorComboBoxItem>;
    TColor FColor = clBlack;
    AnsiString FDescription;
    Integer FTag = 0;
};

// A list of colours: the shown list, the custom colours or the recently used ones.
class TcxColorComboBoxItems : public TOwnedCollection
{
    DECLARE_CLASS(TcxColorComboBoxItems, TOwnedCollection)

public:
    explicit TcxColorComboBoxItems(TPersistent* owner);

    TcxColorComboBoxItem* Item(Integer index) const;
    TcxColorComboBoxItem* FindColorItem(TColor color) const;
    Integer IndexOfColor(TColor color) const;
    // The colour at index, or defaultColor out of range.
    TColor ColorAt(Integer index, TColor defaultColor) const;
    // Nothing when the colour is already listed.
    TcxColorComboBoxItem* AddColor(TColor color, const AnsiString& description);
    TcxColorComboBoxItem* InsertColor(Integer index, TColor color, const AnsiString& description);
    void MoveColor(Integer from, Integer to);
    void ClearCustomColors();
    void ClearPreparedColors();

    // Told before the owning properties hear of a change.
    TNotifyEvent OnUpdate;

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;
    void Update(TCollectionItem* item) override;

private:
    // The items' colours in order, for the search a drop and every repaint of the editor make (a
    // walk over the items touches each one where it lies). Made on demand outside update
    // brackets, dropped whenever an item comes, goes, moves or changes.
    mutable std::vector<TColor> FColors;
    mutable bool FColorsKnown = false;
};

using TcxGetDefaultColorEvent = TDelegate<void(TObject* sender, TColor& color)>;
using TcxNamingConventionEvent = TDelegate<void(TObject* sender, TColor color, AnsiString& description)>;
using TcxSelectCustomColorEvent =
    TDelegate<void(TObject* sender, TColor& color, AnsiString& description, bool& addToList)>;

// The widest colour box: wider than any screen, narrow enough that sizes it is added to stay
// within the integers.
inline constexpr Integer kMaxColorBoxWidth = 1 << 16;

// The settings of the colour combo box: a fixed list of colours (prepared from a name table plus
// custom colours first), the recently used colours above them, how a colour and its name are
// shown. "List index" counts the recently used colours first, then the list.
class TcxCustomColorComboBoxProperties : public TcxCustomComboBoxProperties
{
    DECLARE_CLASS(TcxCustomColorComboBoxProperties, TcxCustomComboBoxProperties)

public:
    explicit TcxCustomColorComboBoxProperties(TPersistent* owner);
    ~TcxCustomColorComboBoxProperties() override;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;
    void Changed() override;
    void CopyRuntimeDataTo(TcxCustomEditProperties* target) override;

    TcxColorComboBoxItems* GetColorItems() const { return FItems.get(); }
    TcxColorComboBoxItems* GetCustomColors() const { return FCustomColors.get(); }
    void SetCustomColors(TcxColorComboBoxItems* value);
    TcxColorComboBoxItems* GetRecentColors() const { return FRecentColors.get(); }

    bool GetAllowSelectColor() const { return FAllowSelectColor; }
    void SetAllowSelectColor(bool value);
    TcxColorBoxAlign GetColorBoxAlign() const { return FColorBoxAlign; }
    void SetColorBoxAlign(TcxColorBoxAlign value);
    TColor GetColorBoxFrameColor() const { return FColorBoxFrameColor; }
    void SetColorBoxFrameColor(TColor value);
    // Kept within 0..kMaxColorBoxWidth.
    Integer GetColorBoxWidth() const { return FColorBoxWidth; }
    void SetColorBoxWidth(Integer value);
    TcxColorComboStyle GetColorComboStyle() const { return FColorComboStyle; }
    void SetColorComboStyle(TcxColorComboStyle value);
    TcxColorDialogType GetColorDialogType() const { return FColorDialogType; }
    void SetColorDialogType(TcxColorDialogType value);
    TcxColorValueFormat GetColorValueFormat() const { return FColorValueFormat; }
    void SetColorValueFormat(TcxColorValueFormat value);
    TColor GetDefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(TColor value);
    TcxDefaultColorStyle GetDefaultColorStyle() const { return FDefaultColorStyle; }
    void SetDefaultColorStyle(TcxDefaultColorStyle value);
    const AnsiString& GetDefaultDescription() const { return FDefaultDescription; }
    void SetDefaultDescription(const AnsiString& value);
    Byte GetMaxMRUColors() const { return FMaxMRUColors; }
    // A smaller number trims the recently used colours.
    void SetMaxMRUColors(Byte value);
    TcxColorNamingConvention GetNamingConvention() const { return FNamingConvention; }
    void SetNamingConvention(TcxColorNamingConvention value);
    TcxColorPrepareList GetPrepareList() const { return FPrepareList; }
    // Fills the list anew, keeping the custom colours and the recent colours still listed.
    void SetPrepareList(TcxColorPrepareList value);
    bool GetShowDescriptions() const { return FShowDescriptions; }
    void SetShowDescriptions(bool value);

    // --- Colour texts and lookups -------------------------------------------------------------------
    Integer IndexOfColorValue(const Variant& value) const;
    TColor GetColorByIndex(Integer listIndex) const;
    AnsiString GetItemDescription(Integer listIndex);
    // The text of a value and (when it is not found by index) its colour; full asks for the
    // display text rather than the edit text.
    AnsiString GetColorText(const Variant& value, TColor& color, bool full);
    void GetColorInfo(const Variant& value, TColor& color, bool& inList, AnsiString& text);
    Integer ListCount() const;
    // A new number after every change of the settings or of the colour lists, told or not, and
    // never the same for two properties: what was worked out from them (the rows' texts and
    // heights) still holds while it stays the same.
    Cardinal GetChangeStamp() const { return FChangeStamp; }

    // 0 nothing, 1 moved to the front, 2 added.
    Integer AddMRUColor(TColor color);
    // 3 deleted, 0 nothing.
    Integer DeleteMRUColor(TColor color);
    void ClearMRUColors();
    void DoGetDefaultColor(TColor& color);

    // --- Overrides ----------------------------------------------------------------------------------
    bool CompareDisplayValues(const Variant& value1, const Variant& value2) override;
    WideString GetDisplayText(const Variant& editValue, bool fullText = false, bool isInplace = true) override;
    TcxEditSupportedOperations GetSupportedOperations() const override;
    void PrepareDisplayValue(const Variant& editValue, Variant& displayValue, bool isFocused) override;
    TClass GetViewDataClass() const override;
    TClass GetViewInfoClass() const override;
    TClass GetEditControlClass() const override;
    TClass GetLookupDataClass() override;

    TNotifyEvent OnAddedMRUColor;
    TNotifyEvent OnDeletedMRUColor;
    TcxGetDefaultColorEvent OnGetDefaultColor;
    TcxNamingConventionEvent OnNamingConvention;
    TcxSelectCustomColorEvent OnSelectCustomColor;
    // The list was prepared anew; the editor resets its selection.
    TNotifyEvent OnListLoaded;

protected:
    void PrepareColorList(TcxColorPrepareList list, bool keepCustom, bool keepMRU);
    void SynchronizeCustomColors();

private:
    friend struct ClassDescription<TcxCustomColorComboBoxProperties>;
    friend struct ClassDescription<TcxColorComboBoxProperties>;
    template <typename T> void SetAndNotify(T& field, const T& value);
    void CustomColorsUpdated(TObject* sender);
    void TrimMRUColors();
    AnsiString NameOf(TColor color, const AnsiString& description);
    bool IsDefaultDescriptionStored() const;

    std::unique_ptr<TcxColorComboBoxItems> FItems;
    std::unique_ptr<TcxColorComboBoxItems> FCustomColors;
    std::unique_ptr<TcxColorComboBoxItems> FRecentColors;
    bool FChangedSuppressed = false;
    Cardinal FChangeStamp = 0;
    bool FAllowSelectColor = false;
    TcxColorBoxAlign FColorBoxAlign = cbaLeft;
    TColor FColorBoxFrameColor = clBtnShadow;
    Integer FColorBoxWidth = 30;
    TcxColorComboStyle FColorComboStyle = cxccsComboEdit;
    TcxColorDialogType FColorDialogType = cxcdtDefault;
    TcxColorValueFormat FColorValueFormat = cxcvRGB;
    TColor FDefaultColor = clWindow;
    TcxDefaultColorStyle FDefaultColorStyle = cxdcColor;
    AnsiString FDefaultDescription;
    Byte FMaxMRUColors = 10;
    TcxColorNamingConvention FNamingConvention = cxncMorvex;
    TcxColorPrepareList FPrepareList = cxplMorvex;
    bool FShowDescriptions = true;
};

class TcxColorComboBoxProperties : public TcxCustomColorComboBoxProperties
{
    DECLARE_CLASS(TcxColorComboBoxProperties, TcxCustomColorComboBoxProperties)

public:
    using TcxCustomColorComboBoxProperties::TcxCustomColorComboBoxProperties;
};
