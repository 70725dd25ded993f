/*
 * Ties each item class to one settings class at compile time. A template over the settings class
 * answers which class the item keeps and puts a typed getter and setter over the untyped
 * Properties of the base item. A macro then derives a named class from it for each editor kind.
 * The source file describes and registers those same classes, so a new kind needs a line in three
 * places: the declarations here, the descriptions and the registration list.
 */
#pragma once

#include "controls/editors/button_edit.h"
#include "controls/editors/combo_box_properties.h"
#include "controls/editors/edit_repository.h"
#include "controls/editors/image_combo_box_properties.h"
#include "controls/editors/mask_edit_properties.h"
#include "controls/editors/memo_properties.h"
#include "controls/editors/popup_edit_properties.h"
#include "controls/editors/specialised/blob_edit.h"
#include "controls/editors/specialised/calc_edit.h"
#include "controls/editors/specialised/check_box_properties.h"
#include "controls/editors/specialised/currency_edit_properties.h"
#include "controls/editors/specialised/date_edit.h"
#include "controls/editors/specialised/hyper_link_edit.h"
#include "controls/editors/specialised/image_edit.h"
#include "controls/editors/specialised/mru_edit.h"
#include "controls/editors/specialised/radio_group.h"
#include "controls/editors/specialised/spin_edit_properties.h"
#include "controls/editors/specialised/time_edit_properties.h"
#include "controls/editors/text_edit_properties.h"

// A repository item that keeps settings of one kind: its Properties are of that class. Reading
// them when the object was replaced by another class raises EInvalidCast.
template <class Properties>
class TcxTypedEditRepositoryItem : public TcxEditRepositoryItem
{
public:
    using TcxEditRepositoryItem::TcxEditRepositoryItem;
    // Virtual, so code that knows only the base item still learns the settings class: a text item
    // answers TcxTextEditProperties.
    TClass GetPropertiesClass() const override { return ClassOf<Properties>(); }
    // Never returns null: an object of another class, or none at all, ends in the exception.
    Properties* GetTypedProperties() const;
    // The parameter type is the only check made here, at compile time; unlike the getter, there is
    // no test at run time.
    void SetTypedProperties(Properties* value) { SetProperties(value); }
};

// DECLARE_CLASS names TcxEditRepositoryItem as the ancestor and so skips the template between
// them, which declares no class information of its own. The using line is needed because C++ does
// not inherit constructors by itself. The expansion ends in a semicolon, so the lines that use the
// macro have none.
#define CX_DECLARE_REPOSITORY_ITEM(Item, Properties)                                                   \
    class Item : public TcxTypedEditRepositoryItem<Properties>                                         \
    {                                                                                                  \
        DECLARE_CLASS(Item, TcxEditRepositoryItem)                                                     \
                                                                                                       \
    public:                                                                                            \
        using TcxTypedEditRepositoryItem<Properties>::TcxTypedEditRepositoryItem;                      \
    };

// The second argument becomes both the answer of GetPropertiesClass and the type of the typed
// accessors, so the two cannot drift apart.
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryTextItem, TcxTextEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryButtonItem, TcxButtonEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryComboBoxItem, TcxComboBoxProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryMaskItem, TcxMaskEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryPopupItem, TcxPopupEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryCalcItem, TcxCalcEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryMemoItem, TcxMemoProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryImageComboBoxItem, TcxImageComboBoxProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryCheckBoxItem, TcxCheckBoxProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositorySpinItem, TcxSpinEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryCurrencyItem, TcxCurrencyEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryMRUItem, TcxMRUEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryHyperLinkItem, TcxHyperLinkEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryRadioGroupItem, TcxRadioGroupProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryImageItem, TcxImageProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryBlobItem, TcxBlobEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryTimeItem, TcxTimeEditProperties)
CX_DECLARE_REPOSITORY_ITEM(TcxEditRepositoryDateItem, TcxDateEditProperties)

#undef CX_DECLARE_REPOSITORY_ITEM

// Registers the item classes of the kinds that exist for form streaming, the base item first and
// then in the order of the kinds' table.
void InitializeRepositoryItemsUnit();
