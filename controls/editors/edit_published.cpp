/*
 * Pairs property names with small functions that register the accessors and the writing rule of
 * each property in a class's tables. One table serves the editor controls and the other their
 * Properties objects; the two publishing functions at the end hand the matching table, the wanted
 * names and the defaults to PublishNamed. ImeMode and ImeName occur in both tables with different
 * accessors, so the choice of function decides which setting is meant. The entries are bound to
 * members of particular base classes, and a class that names one must derive from the base it
 * uses.
 */
#include "controls/editors/edit_published.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/dropdown_edit_properties.h"
#include "controls/editors/edit_alignment.h"
#include "controls/editors/edit_properties_values.h"
#include "controls/editors/text_edit_properties.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/string_list.h"

// Shared by the ImeMode of the controls and the ImeMode of the text properties, so a change here
// affects both.
const TEnumInfo ImeModeInfo{{"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira",
                             "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"}};
const TEnumInfo EditEchoModeInfo{{"eemNormal", "eemPassword"}};

namespace {
using EditProps = TcxCustomEditProperties;
using TextProps = TcxCustomTextEditProperties;
using DropDownProps = TcxCustomDropDownEditProperties;

// The functions capture nothing and receive the tables and the name as arguments, which lets the
// whole table be a compile-time constant. The name is written once, in the entry, and each
// function registers under the name it is handed.
constexpr NamedPublisher kEditControlProperties[] = {
    // The style's assigned colour and font decide these, and the style is what is written.
    {"ParentColor",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentColor, &TControl::SetParentColor).Stored(false);
     }},
    {"ParentFont",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TControl::GetParentFont, &TControl::SetParentFont).Stored(false);
     }},
    {"Style",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The four style entries set neither a default nor a stored test here, unlike the parent
         // colour and font above them.
         return t.Property(name, &TcxContainer::GetStyle, &TcxContainer::SetStyle);
     }},
    {"StyleDisabled",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TcxContainer::GetStyleDisabled, &TcxContainer::SetStyleDisabled);
     }},
    {"StyleFocused",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TcxContainer::GetStyleFocused, &TcxContainer::SetStyleFocused);
     }},
    {"StyleHot",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TcxContainer::GetStyleHot, &TcxContainer::SetStyleHot);
     }},
    {"OnEditing",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // This accessor belongs to TcxCustomEdit, while the other entries of this table need no
         // more than a TControl or a TcxContainer. A container that is not an editor must not name
         // it.
         return t.Property(name, &TcxCustomEdit::GetOnEditing, &TcxCustomEdit::SetOnEditing);
     }},
    // The window's own input-method settings (those of Properties are the inner edit's).
    {"ImeMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TcxContainer::GetImeMode, &TcxContainer::SetImeMode, ImeModeInfo)
             .Default(imDontCare);
     }},
    {"ImeName",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TcxContainer::GetImeName, &TcxContainer::SetImeName);
     }},
};

// The defaults are what TcxCustomEditProperties and TcxCustomTextEditProperties start with.
constexpr NamedPublisher kEditProperties[] = {
    {"Alignment",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The value is a settings object handled by pointer, so there is no simple default to
         // compare with; IsAlignmentStored decides whether it is written.
         return PublishThrough<EditProps, TcxEditAlignment*>(
                    t, name, [](EditProps& p) { return p.GetAlignment(); },
                    [](EditProps& p, TcxEditAlignment* value) { p.SetAlignment(value); })
             .Stored(&EditProps::IsAlignmentStored);
     }},
    {"AssignedValues",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Each value written marks itself assigned as it is read; written apart, the flags would
         // read back before or after their values and disagree with them.
         return t.Property(name, &EditProps::GetAssignedValues, &EditProps::SetAssignedValues).Stored(false);
     }},
    {"AutoSelect",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Default does not set the value, it only tells when writing can be skipped, so it must
         // equal what a new object starts with. If an object started at false while true was
         // declared here, a user's true would be left out of the form and come back as false.
         return t.Property(name, &EditProps::GetAutoSelect, &EditProps::SetAutoSelect).Default(true);
     }},
    {"BeepOnError",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &EditProps::GetBeepOnError, &EditProps::SetBeepOnError).Default(false);
     }},
    {"ClearKey",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // A key of 0 is left out of the form; any other key is written.
         return t.Property(name, &EditProps::GetClearKey, &EditProps::SetClearKey).Default(0);
     }},
    {"UseLeftAlignmentOnEditing",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Whether this is written depends on the state of the properties object, through its own
         // stored test, and not on a fixed default as for the neighbouring booleans.
         return t
             .Property(name, &EditProps::GetUseLeftAlignmentOnEditing,
                       &EditProps::SetUseLeftAlignmentOnEditing)
             .Stored(&EditProps::IsUseLeftAlignmentOnEditingStored);
     }},
    {"ValidateOnEnter",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &EditProps::GetValidateOnEnter, &EditProps::SetValidateOnEnter)
             .Default(false);
     }},
    {"OnButtonClick", PublishField<&EditProps::OnButtonClick>},
    {"OnChange", PublishField<&EditProps::OnChange>},
    {"OnClosePopup", PublishField<&EditProps::OnClosePopup>},
    {"OnEditValueChanged", PublishField<&EditProps::OnEditValueChanged>},
    {"OnValidate", PublishField<&EditProps::OnValidate>},
    {"DisplayFormat",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Written by the assigned flag and not by the text: an empty format that was assigned is
         // written, and a text whose flag is clear is not.
         TPropInfo& info = PublishThrough<TextProps, AnsiString>(
             t, name, [](TextProps& p) { return p.GetDisplayFormat(); },
             [](TextProps& p, AnsiString value) { p.SetDisplayFormat(value); });
         // The flag lives in the assigned-values object and not in the properties class itself, so
         // the test is a function that fetches that object first. The cast is unchecked and relies
         // on the entry being published only for classes derived from TcxCustomTextEditProperties.
         info.StoredTest = [](TObject* p) {
             return static_cast<TextProps*>(p)->GetTextAssignedValues()->GetDisplayFormat();
         };
         return info;
     }},
    {"EchoMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetEchoMode, &TextProps::SetEchoMode, EditEchoModeInfo)
             .Default(eemNormal);
     }},
    {"EditFormat",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         TPropInfo& info = PublishThrough<TextProps, AnsiString>(
             t, name, [](TextProps& p) { return p.GetEditFormat(); },
             [](TextProps& p, AnsiString value) { p.SetEditFormat(value); });
         // Tests the EditFormat flag alone, so either format can be written without the other.
         info.StoredTest = [](TObject* p) {
             return static_cast<TextProps*>(p)->GetTextAssignedValues()->GetEditFormat();
         };
         return info;
     }},
    {"HideSelection",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetHideSelection, &TextProps::SetHideSelection).Default(true);
     }},
    {"ImeMode",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Reads and writes the setting of the text properties; the entry of the same name in the
         // controls' table goes to the container.
         return t.Property(name, &TextProps::GetImeMode, &TextProps::SetImeMode, ImeModeInfo)
             .Default(imDontCare);
     }},
    {"ImeName",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetImeName, &TextProps::SetImeName);
     }},
    {"IncrementalSearch",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetIncrementalSearch, &TextProps::SetIncrementalSearch)
             .Default(true);
     }},
    {"LookupItems",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetLookupItems, &TextProps::SetLookupItems);
     }},
    {"LookupItemsSorted",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t.Property(name, &TextProps::GetLookupItemsSorted, &TextProps::SetLookupItemsSorted)
             .Default(false);
     }},
    {"MaxLength",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // Written whenever assigned, even at 0: unassigned it follows the provider's field size.
         TPropInfo& info = PublishThrough<TextProps, Integer>(
             t, name, [](TextProps& p) { return p.GetMaxLength(); },
             [](TextProps& p, Integer value) { p.SetMaxLength(value); });
         // With the flag set and a length of 0, the 0 is written. With the flag clear and a
         // provider's field size of 20, nothing is written, so the loaded editor goes on following
         // the field instead of being fixed at 20.
         info.StoredTest = [](TObject* p) {
             return static_cast<TextProps*>(p)->GetTextAssignedValues()->GetMaxLength();
         };
         return info;
     }},
    {"PasswordChar",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // The zero character is the unset state here and is left out of the form.
         return t.Property(name, &TextProps::GetPasswordChar, &TextProps::SetPasswordChar).Default('\0');
     }},
    {"UseDisplayFormatWhenEditing",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         return t
             .Property(name, &TextProps::GetUseDisplayFormatWhenEditing,
                       &TextProps::SetUseDisplayFormatWhenEditing)
             .Default(false);
     }},
    {"ButtonGlyph",
     [](TClassTables& t, std::string_view name) -> TPropInfo& {
         // From here on the entries use members of TcxCustomDropDownEditProperties, so properties
         // that are only text properties must not name them.
         return t.Property(name, &DropDownProps::GetButtonGlyph, &DropDownProps::SetButtonGlyph);
     }},
    {"OnCloseUp", PublishField<&DropDownProps::OnCloseUp>},
    {"OnInitPopup", PublishField<&DropDownProps::OnInitPopup>},
    {"OnPopup", PublishField<&DropDownProps::OnPopup>},
};
} // namespace

// Called while a control class describes itself. The defaults are passed on unchanged and may be
// omitted by a class that has none of its own to give.
void PublishEditControlProperties(TClassTables& t, std::string_view names,
                                  std::initializer_list<PublishedDefault> defaults)
{
    PublishNamed(t, kEditControlProperties, names, defaults);
}

// The counterpart for Properties classes, which looks names up in the other table: ImeMode asked
// for here is the setting of the text properties, not of the window.
void PublishEditProperties(TClassTables& t, std::string_view names,
                           std::initializer_list<PublishedDefault> defaults)
{
    PublishNamed(t, kEditProperties, names, defaults);
}
