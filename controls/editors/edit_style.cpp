/*
 * Extends the container style with the button, popup border and gradient settings of editors. A
 * read looks for an assigned value on the style itself or through its controller and ends at a
 * default, which for a state style is the normal style's answer. A write stores the field and then
 * calls ValueSet; apart from the button style, the settings are written to the normal style
 * whichever state style receives them. The popup flag stands outside this scheme: it has no
 * assigned mark and is not looked up in a controller.
 */
#include "controls/editors/edit_style.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_style_controller.h"
#include "controls/foundation/container.h"
#include "platform/forms/colors.h"

const TEnumInfo EditBorderStyleInfo{
    {"ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat", "ebsOffice11"}};
const TEnumInfo EditButtonStyleInfo{
    {"btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat", "btsOffice11"}};
const TEnumInfo EditButtonTransparencyInfo{
    {"ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive", "ebtHideUnselected"}};
const TEnumInfo EditPopupBorderStyleInfo{{"epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat"}};
// The container's ten values come first, so the last four names sit at positions 10 to 13, the
// ordinals of svButtonStyle to svGradientButtons.
const TEnumInfo EditStyleValueInfo{{"svBorderColor", "svBorderStyle", "svColor", "svEdges", "svFont", "svHotTrack",
                                    "svShadow", "svTextColor", "svTextStyle", "svTransparentBorder", "svButtonStyle",
                                    "svButtonTransparency", "svPopupBorderStyle", "svGradientButtons"}};

namespace {

// Indexed by value - svButtonStyle: svButtonStyle (10) gives entry 0 and svGradientButtons (13)
// entry 3. The order must follow the sv constants.
constexpr const char* kEditStyleValueNames[] = {"ButtonStyle", "ButtonTransparency", "PopupBorderStyle",
                                                "GradientButtons"};

} // namespace

template <> void ClassDescription<TcxCustomEditStyle>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomEditStyle)

template <> void ClassDescription<TcxEditStyle>::Describe(TClassTables& t)
{
    using S = TcxEditStyle;
    t.Property("AssignedValues", &S::GetAssignedValues, &S::SetAssignedValues, EditStyleValueInfo)
        .Default(TcxContainerStyleValues{});
    // The Stored tests here go through IsEditValueStored, so a value that merely comes from a
    // controller or a default is not stored with this style.
    t.Property("BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle, EditBorderStyleInfo)
        .Stored(&S::IsBorderStyleStored);
    t.Property("ButtonStyle", &S::GetButtonStyle, &S::SetButtonStyle, EditButtonStyleInfo)
        .Stored(&S::IsButtonStyleStored);
    t.Property("ButtonTransparency", &S::GetButtonTransparency, &S::SetButtonTransparency,
               EditButtonTransparencyInfo)
        .Stored(&S::IsButtonTransparencyStored);
    t.Property("PopupBorderStyle", &S::GetPopupBorderStyle, &S::SetPopupBorderStyle, EditPopupBorderStyleInfo)
        .Stored(&S::IsPopupBorderStyleStored);
}
IMPLEMENT_CLASS(TcxEditStyle)

TcxCustomEditStyle::TcxCustomEditStyle(TPersistent* owner, TcxContainerStateIndex state,
                                       TcxContainerStyle* parentStyle, bool directAccessMode)
    : TcxContainerStyle(owner, state, parentStyle, directAccessMode)
{
    // The container style linked its default controller before this class's answer to
    // GetDefaultStyleController could count: link again with it.
    if (IsNormalStyle() && GetEffectiveStyleController() == DefaultStyleController())
        SetStyleController(nullptr);
}

// --- Reading ----------------------------------------------------------------------------------

template <typename T>
T TcxCustomEditStyle::FindAssignedValue(TcxContainerStyleValue which, T TcxCustomEditStyle::*field,
                                        T (TcxCustomEditStyle::*defaultValue)() const) const
{
    // Direct access skips the search through controllers: the own field counts if assigned,
    // otherwise the default.
    if (IsDirectAccessMode())
        return GetAssignedValues().Contains(which) ? this->*field : (this->*defaultValue)();
    // The style found may be a plain container style, which lacks the editor fields. The cast then
    // gives nullptr, just as when nothing is assigned, and the default is used.
    const auto* holder = dynamic_cast<const TcxCustomEditStyle*>(FindAssigned(which));
    return holder != nullptr ? holder->*field : (this->*defaultValue)();
}

TcxEditButtonStyle TcxCustomEditStyle::GetButtonStyle() const
{
    return FindAssignedValue(svButtonStyle, &TcxCustomEditStyle::FButtonStyle,
                             &TcxCustomEditStyle::GetDefaultButtonStyle);
}

TcxEditButtonTransparency TcxCustomEditStyle::GetButtonTransparency() const
{
    return FindAssignedValue(svButtonTransparency, &TcxCustomEditStyle::FButtonTransparency,
                             &TcxCustomEditStyle::GetDefaultButtonTransparency);
}

bool TcxCustomEditStyle::GetGradientButtons() const
{
    return FindAssignedValue(svGradientButtons, &TcxCustomEditStyle::FGradientButtons,
                             &TcxCustomEditStyle::GetDefaultGradientButtons);
}

TcxEditPopupBorderStyle TcxCustomEditStyle::GetPopupBorderStyle() const
{
    return FindAssignedValue(svPopupBorderStyle, &TcxCustomEditStyle::FPopupBorderStyle,
                             &TcxCustomEditStyle::GetDefaultPopupBorderStyle);
}

bool TcxCustomEditStyle::GetPopupFlag() const
{
    return GetBaseStyle()->FPopupFlag;
}

// A state style takes the normal style's value as its default.
TcxEditButtonStyle TcxCustomEditStyle::GetDefaultButtonStyle() const
{
    // The normal style runs its full lookup, controller included, rather than giving its bare
    // field. A hot style with nothing assigned thus gets the normal style's assigned value, and
    // btsDefault only if that search finds nothing either.
    return IsNormalStyle() ? btsDefault : GetBaseStyle()->GetButtonStyle();
}

TcxEditButtonTransparency TcxCustomEditStyle::GetDefaultButtonTransparency() const
{
    return IsNormalStyle() ? ebtNone : GetBaseStyle()->GetButtonTransparency();
}

bool TcxCustomEditStyle::GetDefaultGradientButtons() const
{
    return IsNormalStyle() ? false : GetBaseStyle()->GetGradientButtons();
}

TcxEditPopupBorderStyle TcxCustomEditStyle::GetDefaultPopupBorderStyle() const
{
    return IsNormalStyle() ? epbsDefault : GetBaseStyle()->GetPopupBorderStyle();
}

// --- Writing ----------------------------------------------------------------------------------

void TcxCustomEditStyle::SetButtonStyle(TcxEditButtonStyle value)
{
    // Equality alone is not enough to return early. Setting btsDefault on a fresh style leaves the
    // field as it was, but must still mark the value assigned so that it takes precedence over a
    // controller's.
    if (GetAssignedValues().Contains(svButtonStyle) && FButtonStyle == value)
        return;
    FButtonStyle = value;
    ValueSet(svButtonStyle);
}

template <typename T>
void TcxCustomEditStyle::StoreSharedValue(TcxContainerStyleValue which, T TcxCustomEditStyle::*field, T value)
{
    TcxCustomEditStyle* base = GetBaseStyle();
    // Both the test and the write use the normal style. SetGradientButtons(true) on a hot style
    // changes the normal style's field and mark, and the hot style then reads true through its
    // default.
    if (base->GetAssignedValues().Contains(which) && base->*field == value)
        return;
    base->*field = value;
    base->ValueSet(which);
}

void TcxCustomEditStyle::SetButtonTransparency(TcxEditButtonTransparency value)
{
    StoreSharedValue(svButtonTransparency, &TcxCustomEditStyle::FButtonTransparency, value);
}

void TcxCustomEditStyle::SetGradientButtons(bool value)
{
    StoreSharedValue(svGradientButtons, &TcxCustomEditStyle::FGradientButtons, value);
}

void TcxCustomEditStyle::SetPopupBorderStyle(TcxEditPopupBorderStyle value)
{
    StoreSharedValue(svPopupBorderStyle, &TcxCustomEditStyle::FPopupBorderStyle, value);
}

void TcxCustomEditStyle::SetPopupFlag(bool value)
{
    TcxCustomEditStyle* base = GetBaseStyle();
    // No style value stands for this flag, so the change is announced with NotifyChanged instead
    // of ValueSet.
    if (base->FPopupFlag == value)
        return;
    base->FPopupFlag = value;
    base->NotifyChanged();
}

void TcxCustomEditStyle::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomEditStyle*>(source);
    if (other == nullptr) {
        TcxContainerStyle::Assign(source);
        return;
    }
    // The fields are copied as they are, assigned or not, and into this style itself, not through
    // the setters that redirect to the normal style. They are in place before the container part
    // is assigned, so whatever that step triggers already sees the new editor values.
    LockChanges();
    FButtonStyle = other->FButtonStyle;
    FButtonTransparency = other->FButtonTransparency;
    FGradientButtons = other->FGradientButtons;
    FPopupBorderStyle = other->FPopupBorderStyle;
    FPopupFlag = other->FPopupFlag;
    TcxContainerStyle::Assign(source);
    UnlockChanges();
}

// --- Values, controller, storing --------------------------------------------------------------

bool TcxCustomEditStyle::StyleValueName(TcxContainerStyleValue value, AnsiString& name) const
{
    // Values below 10 belong to the container; from 14 on there is no name, and the caller's
    // string stays untouched.
    if (value < svButtonStyle)
        return TcxContainerStyle::StyleValueName(value, name);
    if (value >= kEditStyleValueCount)
        return false;
    name = kEditStyleValueNames[value - svButtonStyle];
    return true;
}

TcxContainerStyleValues TcxCustomEditStyle::GetUnpublishedStyleValues() const
{
    return TcxContainerStyle::GetUnpublishedStyleValues() +
           TcxContainerStyleValues{svButtonTransparency, svPopupBorderStyle, svGradientButtons};
}

TcxCustomEdit* TcxCustomEditStyle::GetOwnerEdit() const
{
    return dynamic_cast<TcxCustomEdit*>(const_cast<TcxCustomEditStyle*>(this)->GetOwner());
}

bool TcxCustomEditStyle::IsInplaceStyle() const
{
    IcxContainerStyleOwner* owner = OwnerContainer();
    return owner != nullptr && owner->IsInplace();
}

TcxStyleController* TcxCustomEditStyle::GetDefaultStyleController() const
{
    // Direct access and in-place styles get no default controller, so the application-wide editor
    // styles don't reach them this way.
    if (IsDirectAccessMode() || IsInplaceStyle())
        return nullptr;
    return GetDefaultEditStyleController();
}

bool TcxCustomEditStyle::IsEditValueStored(TcxContainerStyleValue value) const
{
    if (!GetAssignedValues().Contains(value))
        return false;
    IcxContainerStyleOwner* owner = OwnerContainer();
    AnsiString name;
    // Without an owner, or for a value without a name, being assigned is enough. Otherwise the
    // owner decides by property name, and for a state style it is asked to accept published
    // properties only.
    return owner == nullptr || !StyleValueName(value, name) ||
           owner->IsStylePropertyAvailable(name, /*mustBePublished=*/!IsNormalStyle());
}
