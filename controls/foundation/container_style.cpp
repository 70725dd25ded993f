/*
 * Resolves a container's visual settings for its normal, focused, disabled and hot states. A value
 * is sought in the style's own assigned set, then along the chain of style controllers, and only
 * then computed by a GetDefault method, which often falls back to the normal style. Setters store
 * a value, mark it assigned and report through NotifyChanged, which a change lock holds back.
 * Font, look and feel and controller link live in the normal style alone, so it is created first
 * and destroyed last. A style in direct access mode treats every value as assigned and reports no
 * changes.
 */
#include "controls/foundation/container_style.h"

#include "controls/foundation/container.h"
#include "controls/foundation/style_controller.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/class_tables.h"

const TEnumInfo ContainerBorderStyleInfo{
    {"cbsNone", "cbsSingle", "cbsThick", "cbsFlat", "cbs3D", "cbsUltraFlat", "cbsOffice11"}};
const TEnumInfo ContainerStyleValueInfo{{"csvBorderColor", "csvBorderStyle", "csvColor", "csvEdges",
                                         "csvFont", "csvHotTrack", "csvShadow", "csvTextColor",
                                         "csvTextStyle", "csvTransparentBorder"}};
const TEnumInfo BordersInfo{{"bLeft", "bTop", "bRight", "bBottom"}};

namespace {

// StyleValueName indexes this by the enum value, so the order must follow the enum. The texts
// equal the property names registered below, which is how the style's owner is asked about them.
constexpr const char* kStyleValueNames[] = {"BorderColor", "BorderStyle",      "Color",  "Edges",
                                            "Font",        "HotTrack",         "Shadow", "TextColor",
                                            "TextStyle",   "TransparentBorder"};

// How the focused and hot states derive their border from the normal one: a raised look of the
// same family.
constexpr TcxContainerBorderStyle kHighlightedBorderStyle[] = {
    cbsFlat,      // cbsNone
    cbsThick,     // cbsSingle
    cbsThick,     // cbsThick
    cbs3D,        // cbsFlat
    cbs3D,        // cbs3D
    cbsUltraFlat, // cbsUltraFlat
    cbsOffice11,  // cbsOffice11
};

// Controllers chain through their own styles; a cycle is refused when it is made, and this bound
// only guards the walk against a chain no assignment could have built.
constexpr int kMaxControllerDepth = 64;

TcxContainerStyleValues AllValuesBelow(int count)
{
    // A count of 10 gives (1 << 10) - 1 = 0x3FF, bits 0 to 9. Shifting a 64-bit value by 64 is
    // undefined, so that case takes all ones directly.
    return TcxContainerStyleValues::FromMask(count >= 64 ? ~UInt64(0) : (UInt64(1) << count) - 1);
}

} // namespace

// The value properties carry predicates that hold only for values assigned in this very style, so
// inherited and default results are not saved as if they had been set here.
template <> void ClassDescription<TcxContainerStyle>::Describe(TClassTables& t)
{
    using S = TcxContainerStyle;
    t.Property("AssignedValues", &S::GetAssignedValues, &S::SetAssignedValues, ContainerStyleValueInfo)
        .Default(TcxContainerStyleValues{});
    t.Property("BorderColor", &S::GetBorderColor, &S::SetBorderColor)
        .NamedValues(ColorIdentMap)
        .Stored(&S::IsBorderColorStored);
    t.Property("BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle, ContainerBorderStyleInfo)
        .Stored(&S::IsBorderStyleStored);
    t.Property("Color", &S::GetColor, &S::SetColor).NamedValues(ColorIdentMap).Stored(&S::IsColorStored);
    t.Property("Edges", &S::GetEdges, &S::SetEdges, BordersInfo).Stored(&S::IsEdgesStored);
    t.Property("Font", &S::GetFont, &S::SetFont).Stored(&S::IsFontStored);
    t.Property("HotTrack", &S::GetHotTrack, &S::SetHotTrack).Stored(&S::IsHotTrackStored);
    t.Property("LookAndFeel", &S::GetLookAndFeel, &S::SetLookAndFeel).Stored(&S::IsLookAndFeelStored);
    t.Property("Shadow", &S::GetShadow, &S::SetShadow).Stored(&S::IsShadowStored);
    t.Property("StyleController", &S::GetStyleController, &S::SetStyleController)
        .Stored(&S::IsStyleControllerStored);
    t.Property("TextColor", &S::GetTextColor, &S::SetTextColor)
        .NamedValues(ColorIdentMap)
        .Stored(&S::IsTextColorStored);
    t.Property("TextStyle", &S::GetTextStyle, &S::SetTextStyle, FontStyleInfo).Stored(&S::IsTextStyleStored);
    t.Property("TransparentBorder", &S::GetTransparentBorder, &S::SetTransparentBorder)
        .Stored(&S::IsTransparentBorderStored);
}
IMPLEMENT_CLASS(TcxContainerStyle)

TcxContainerStyle::TcxContainerStyle(TPersistent* owner, TcxContainerStateIndex state,
                                     TcxContainerStyle* parentStyle, bool directAccessMode)
    : TcxInterfacedPersistent(owner), FDirectAccessMode(directAccessMode),
      FParentStyle(state != cxsiNormal ? parentStyle : nullptr), FState(state),
      FPaintFont(std::make_unique<TFont>())
{
    // The initialiser drops a parent passed for the normal state; for any other state the parent
    // is mandatory, since the lookups go through it.
    Verify(state == cxsiNormal || parentStyle != nullptr);
    // GetBorderStyle and GetHotTrack read this raw set to tell whether their fields were given
    // explicitly; GetAssignedValues reports all values in this mode regardless.
    if (FDirectAccessMode)
        FAssignedValues = {csvColor, csvFont, csvTextColor, csvTextStyle};
    if (!IsNormalStyle())
        return;
    // In direct access mode the font is not owned: SetFont merely keeps the caller's pointer.
    if (!FDirectAccessMode) {
        FOwnedFont = std::make_unique<TFont>();
        FFont = FOwnedFont.get();
        FFont->OnChange = TNotifyEvent(this, &TcxContainerStyle::FontChanged);
    }
    FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxContainerStyle::LookAndFeelChanged);
    // Null selects the default controller. Linking runs RefreshFont, which writes to the font, so
    // this must follow the creation of the font.
    SetStyleController(nullptr);
}

TcxContainerStyle::~TcxContainerStyle()
{
    // Silences NotifyChanged, so nobody is called back with a half-destroyed style.
    FIsDestroying = true;
    // The controller keeps a list of its styles and must not be left with a pointer to this one.
    if (IsNormalStyle() && FStyleController != nullptr)
        FStyleController->RemoveStyle(this);
    FLookAndFeel.reset();
    FPaintFont.reset();
    // The handler points at this object, so it is detached before the font goes.
    if (FOwnedFont != nullptr)
        FOwnedFont->OnChange = nullptr;
    FOwnedFont.reset();
}

// --- Lookup -----------------------------------------------------------------------------------

const TcxContainerStyle* TcxContainerStyle::FindAssigned(TcxContainerStyleValue value) const
{
    // Starts with this style, then takes the style for the same state from the controller, then
    // from that style's own controller, and so on. The result is the style holding the value, or
    // null when none does. The normal style of the same owner is not consulted here for another
    // state; that is left to the defaults.
    const TcxContainerStyle* style = this;
    for (int depth = 0; style != nullptr && depth < kMaxControllerDepth; ++depth) {
        if (style->GetAssignedValues().Contains(value))
            return style;
        // The controller link is kept only in the normal style, whichever state is being resolved.
        const TcxStyleController* controller = style->GetNormalStyle()->FStyleController;
        style = controller != nullptr ? controller->GetStyle(FState) : nullptr;
    }
    return nullptr;
}

IcxContainerStyleOwner* TcxContainerStyle::OwnerContainer() const
{
    // Asked for every colour the style resolves: the usual owner, a container, is recognised by
    // its class reference, far cheaper than the run-time cross-cast other owners need.
    TPersistent* owner = const_cast<TcxContainerStyle*>(this)->GetOwner();
    if (TcxContainer* container = ClassCast<TcxContainer>(owner))
        return container;
    return dynamic_cast<IcxContainerStyleOwner*>(owner);
}

TcxContainer* TcxContainerStyle::GetOwnerContainer() const
{
    IcxContainerStyleOwner* owner = OwnerContainer();
    return owner != nullptr ? owner->GetStyleOwnerContainer() : nullptr;
}

TWinControl* TcxContainerStyle::OwnerControl() const
{
    // A control that does not implement the style owner interface is not accepted, so a non-null
    // result implies that OwnerContainer is non-null too.
    return OwnerContainer() != nullptr ? ClassCast<TWinControl>(const_cast<TcxContainerStyle*>(this)->GetOwner())
                                       : nullptr;
}

// Applies to the normal style of a control that follows its parent's colour and has a parent. For
// painting, in-place containers are excluded.
bool TcxContainerStyle::TakesParentColor(bool forPainting) const
{
    if (!IsNormalStyle())
        return false;
    TWinControl* control = OwnerControl();
    if (control == nullptr || !control->GetParentColor() || control->GetParent() == nullptr)
        return false;
    return !forPainting || !OwnerContainer()->IsInplace();
}

TcxContainerStyleValues TcxContainerStyle::GetAssignedValues() const
{
    // Claiming every value makes FindAssigned stop at this style, so direct access never reaches a
    // controller.
    return FDirectAccessMode ? AllValuesBelow(StyleValueCount()) : FAssignedValues;
}

// Also true when the value comes from a controller and not from this style.
bool TcxContainerStyle::IsValueAssigned(TcxContainerStyleValue value) const
{
    return FindAssigned(value) != nullptr;
}

// --- Getters ----------------------------------------------------------------------------------

template <typename T>
T TcxContainerStyle::ResolvedValue(TcxContainerStyleValue which, T TcxContainerStyle::*field,
                                   T (TcxContainerStyle::*defaultValue)() const) const
{
    const TcxContainerStyle* holder = FindAssigned(which);
    // The value is read from the holder, but the default is computed by the asking style, so its
    // own state and owner determine it.
    return holder != nullptr ? holder->*field : (this->*defaultValue)();
}

// For values kept once for all states: whichever style is asked, the normal style resolves them.
template <typename T>
T TcxContainerStyle::NormalValue(TcxContainerStyleValue which, T TcxContainerStyle::*field,
                                 T (TcxContainerStyle::*defaultValue)() const) const
{
    return GetNormalStyle()->ResolvedValue(which, field, defaultValue);
}

TColor TcxContainerStyle::GetBorderColor() const
{
    if (FDirectAccessMode)
        return clDefault;
    return ResolvedValue(csvBorderColor, &TcxContainerStyle::FBorderColor,
                         &TcxContainerStyle::GetDefaultBorderColor);
}

TcxContainerBorderStyle TcxContainerStyle::GetBorderStyle() const
{
    // The raw set is tested because GetAssignedValues claims everything here; a border style that
    // was never set must still give the default.
    if (FDirectAccessMode)
        return FAssignedValues.Contains(csvBorderStyle) ? FBorderStyle : GetDefaultBorderStyle();
    return ResolvedValue(csvBorderStyle, &TcxContainerStyle::FBorderStyle,
                         &TcxContainerStyle::GetDefaultBorderStyle);
}

TColor TcxContainerStyle::DoGetColor() const
{
    if (FDirectAccessMode)
        return FColor;
    // The parent's colour comes before an assigned one here, the reverse of GetPaintColor.
    if (TakesParentColor(/*forPainting=*/false))
        return OwnerControl()->GetParent()->GetColor();
    return ResolvedValue(csvColor, &TcxContainerStyle::FColor, &TcxContainerStyle::GetDefaultColor);
}

TColor TcxContainerStyle::GetPaintColor() const
{
    if (FDirectAccessMode)
        return FColor;
    // For painting, a colour assigned here or in a controller wins over the parent's colour.
    if (const TcxContainerStyle* holder = FindAssigned(csvColor))
        return holder->FColor;
    if (TakesParentColor(/*forPainting=*/true))
        return OwnerControl()->GetParent()->GetColor();
    return GetDefaultColor();
}

TcxBorders TcxContainerStyle::GetEdges() const
{
    if (FDirectAccessMode)
        return {};
    return NormalValue(csvEdges, &TcxContainerStyle::FEdges, &TcxContainerStyle::GetDefaultEdges);
}

bool TcxContainerStyle::GetHotTrack() const
{
    if (FDirectAccessMode)
        return FAssignedValues.Contains(csvHotTrack) ? FHotTrack : GetDefaultHotTrack();
    return NormalValue(csvHotTrack, &TcxContainerStyle::FHotTrack, &TcxContainerStyle::GetDefaultHotTrack);
}

bool TcxContainerStyle::GetShadow() const
{
    if (FDirectAccessMode)
        return false;
    return NormalValue(csvShadow, &TcxContainerStyle::FShadow, &TcxContainerStyle::GetDefaultShadow);
}

bool TcxContainerStyle::GetTransparentBorder() const
{
    if (FDirectAccessMode)
        return true;
    return NormalValue(csvTransparentBorder, &TcxContainerStyle::FTransparentBorder,
                       &TcxContainerStyle::GetDefaultTransparentBorder);
}

TFont* TcxContainerStyle::GetFont() const
{
    // May be null in direct access mode, so callers test the result before using it.
    return GetNormalStyle()->FFont;
}

TcxLookAndFeel* TcxContainerStyle::GetLookAndFeel() const
{
    return GetNormalStyle()->FLookAndFeel.get();
}

TColor TcxContainerStyle::DoGetTextColor() const
{
    if (FDirectAccessMode)
        return FTextColor;
    return ResolvedValue(csvTextColor, &TcxContainerStyle::FTextColor,
                         &TcxContainerStyle::GetDefaultTextColor);
}

TFontStyles TcxContainerStyle::DoGetTextStyle() const
{
    // Direct access has no controller to ask, so the style comes from the font itself, or is empty
    // without one.
    if (FDirectAccessMode)
        return GetFont() != nullptr ? GetFont()->GetStyle() : TFontStyles{};
    return ResolvedValue(csvTextStyle, &TcxContainerStyle::FTextStyle,
                         &TcxContainerStyle::GetDefaultTextStyle);
}

// Returns an object owned by this style and rewritten by the next call, so callers should not keep
// it. It is separate from the real font, whose change handler therefore does not fire.
TFont* TcxContainerStyle::GetPaintFont() const
{
    if (GetFont() != nullptr)
        FPaintFont->Assign(GetFont());
    // Set after Assign, which would otherwise overwrite them with the font's own colour and style.
    FPaintFont->SetColor(GetTextColor());
    FPaintFont->SetStyle(GetTextStyle());
    return FPaintFont.get();
}

bool TcxContainerStyle::DrawsBorder() const
{
    return IsNormalStyle() || GetNormalStyle()->DrawsBorder();
}

// --- Defaults ---------------------------------------------------------------------------------

TColor TcxContainerStyle::GetDefaultBorderColor() const
{
    // Disabled and normal have fixed colours; the other states take the normal style's resolved
    // colour, including one supplied by a controller.
    switch (FState) {
    case cxsiDisabled:
        return clBtnShadow;
    case cxsiNormal:
        return clWindowFrame;
    default:
        return GetNormalStyle()->GetBorderColor();
    }
}

TcxContainerBorderStyle TcxContainerStyle::GetDefaultBorderStyle() const
{
    if (IsNormalStyle()) {
        switch (GetLookAndFeel()->GetKind()) {
        case lfFlat:
            return cbsFlat;
        case lfStandard:
            return cbs3D;
        case lfOffice11:
            return cbsOffice11;
        default:
            return cbsUltraFlat;
        }
    }
    const TcxContainerBorderStyle normal = GetNormalStyle()->GetBorderStyle();
    // Only the focused and hot states are highlighted, and only with hot tracking on. A normal
    // cbsSingle then becomes cbsThick, and its width in GetContainerBorderWidth goes from 1 to 2.
    const bool highlighted = (FState == cxsiFocused || FState == cxsiHot) && GetHotTrack();
    return highlighted ? kHighlightedBorderStyle[normal] : normal;
}

TColor TcxContainerStyle::GetDefaultColor() const
{
    IcxContainerStyleOwner* container = OwnerContainer();
    // True when the owner does not use its parent's colour by default. Without an owner it is
    // false, so the normal state gets clBtnFace and the disabled one follows the normal colour.
    const bool plain = container != nullptr && !container->GetDefaultParentColor();
    switch (FState) {
    case cxsiNormal:
        return plain ? clWindow : clBtnFace;
    case cxsiDisabled:
        return plain ? clBtnFace : GetNormalStyle()->GetColor();
    default:
        return GetNormalStyle()->GetColor();
    }
}

TColor TcxContainerStyle::GetDefaultTextColor() const
{
    switch (FState) {
    case cxsiDisabled:
        return clBtnShadow;
    case cxsiNormal:
        // The font's own colour counts as the normal text colour until csvTextColor is assigned.
        return GetFont() != nullptr ? GetFont()->GetColor() : clWindowText;
    default:
        return GetNormalStyle()->GetTextColor();
    }
}

TFontStyles TcxContainerStyle::GetDefaultTextStyle() const
{
    if (!IsNormalStyle())
        return GetNormalStyle()->GetTextStyle();
    return GetFont() != nullptr ? GetFont()->GetStyle() : TFontStyles{};
}

TcxContainerStyleValues TcxContainerStyle::GetUnpublishedStyleValues() const
{
    // These are the values whose getters go to the normal style, whatever state is asked.
    return {csvEdges, csvFont, csvHotTrack, csvShadow, csvTransparentBorder};
}

bool TcxContainerStyle::StyleValueName(TcxContainerStyleValue value, AnsiString& name) const
{
    // An unknown value leaves name untouched, and IsStored then relies on the assignment alone.
    if (value < 0 || value >= int(std::size(kStyleValueNames)))
        return false;
    name = kStyleValueNames[value];
    return true;
}

// --- Setters ----------------------------------------------------------------------------------

void TcxContainerStyle::ValueSet(TcxContainerStyleValue value)
{
    // The field must be stored before this call, because the change handler can run at once and
    // read it.
    FAssignedValues.Include(value);
    NotifyChanged();
}

void TcxContainerStyle::SetAssignedValues(TcxContainerStyleValues value)
{
    if (FAssignedValues == value)
        return;
    FAssignedValues = value;
    // Taking csvFont out of the set means the font has to be fetched again from the controller or
    // reset. That happens before the notification, so listeners see the final font.
    GetNormalStyle()->RefreshFont();
    NotifyChanged();
}

template <typename T>
void TcxContainerStyle::StoreValue(TcxContainerStyleValue which, T& field, const T& value, const T& current)
{
    // An equal value is skipped only if already assigned. Setting a value that matches the current
    // default still marks it assigned, which keeps it when the default or the controller changes.
    if (FAssignedValues.Contains(which) && current == value)
        return;
    field = value;
    ValueSet(which);
}

void TcxContainerStyle::SetBorderColor(TColor value)
{
    StoreValue(csvBorderColor, FBorderColor, value, FBorderColor);
}

void TcxContainerStyle::SetBorderStyle(TcxContainerBorderStyle value)
{
    StoreValue(csvBorderStyle, FBorderStyle, value, FBorderStyle);
}

void TcxContainerStyle::SetColor(TColor value)
{
    StoreValue(csvColor, FColor, value, FColor);
}

// Stored in and reported by the normal style, because the getter reads only there. The next three
// setters do the same.
void TcxContainerStyle::SetEdges(TcxBorders value)
{
    TcxContainerStyle* normal = GetNormalStyle();
    normal->StoreValue(csvEdges, normal->FEdges, value, normal->FEdges);
}

void TcxContainerStyle::SetHotTrack(bool value)
{
    TcxContainerStyle* normal = GetNormalStyle();
    normal->StoreValue(csvHotTrack, normal->FHotTrack, value, normal->FHotTrack);
}

void TcxContainerStyle::SetShadow(bool value)
{
    TcxContainerStyle* normal = GetNormalStyle();
    normal->StoreValue(csvShadow, normal->FShadow, value, normal->FShadow);
}

void TcxContainerStyle::SetTransparentBorder(bool value)
{
    TcxContainerStyle* normal = GetNormalStyle();
    normal->StoreValue(csvTransparentBorder, normal->FTransparentBorder, value, normal->FTransparentBorder);
}

// The text colour and style compare with what the style shows, which may come from elsewhere.
void TcxContainerStyle::SetTextColor(TColor value)
{
    StoreValue(csvTextColor, FTextColor, value, GetTextColor());
}

void TcxContainerStyle::SetTextStyle(TFontStyles value)
{
    StoreValue(csvTextStyle, FTextStyle, value, GetTextStyle());
}

void TcxContainerStyle::SetFont(TFont* value)
{
    if (!IsNormalStyle()) {
        GetNormalStyle()->SetFont(value);
        return;
    }
    if (FDirectAccessMode) {
        // The pointer is kept without copying, so the font must outlive its use here, and no
        // change is reported.
        FFont = value;
        return;
    }
    // The contents are copied; the font's OnChange then marks csvFont and sends the notification.
    FFont->Assign(value);
}

void TcxContainerStyle::SetLookAndFeel(TcxLookAndFeel* value)
{
    // Copied into the shared object, so the caller keeps its own.
    GetLookAndFeel()->Assign(value);
}

void TcxContainerStyle::FontChanged(TObject*)
{
    HandleFontChange();
}

void TcxContainerStyle::HandleFontChange()
{
    // RefreshFont raises the lock while it copies an inherited font. Without the lock that copy
    // would count as an explicit assignment and cut the font off from its controller.
    if (FFontAssignedValueLockCount == 0)
        FAssignedValues.Include(csvFont);
    NotifyChanged();
}

void TcxContainerStyle::ResetFont()
{
    TFont defaultFont;
    // Outside the lock this triggers HandleFontChange and so marks csvFont as assigned, which
    // ResetToDefaults has to undo.
    FFont->Assign(&defaultFont);
}

void TcxContainerStyle::RefreshFont()
{
    // An explicitly assigned font is never replaced, and the other states have no font of their
    // own to refresh.
    if (FDirectAccessMode || !IsNormalStyle() || FAssignedValues.Contains(csvFont))
        return;
    ++FFontAssignedValueLockCount;
    if (const TcxContainerStyle* holder = FindAssigned(csvFont)) {
        // csvFont is not in this style's own set here, so the holder is a style further along the
        // controller chain.
        FFont->Assign(holder->GetFont());
    } else {
        TWinControl* control = OwnerControl();
        // A control that follows its parent's font keeps the font it has; the others go back to
        // the default font.
        if (control == nullptr || !control->GetParentFont())
            ResetFont();
    }
    --FFontAssignedValueLockCount;
}

// --- Change reporting -------------------------------------------------------------------------

void TcxContainerStyle::NotifyChanged()
{
    if (FIsDestroying || FDirectAccessMode)
        return;
    // Remembers the change while a lock is held, so that UnlockChanges can report it later.
    FModified = true;
    if (FUpdateCount != 0)
        return;
    // Cleared before the handler runs, so a change the handler makes under a lock of its own is
    // not lost.
    FModified = false;
    if (OnChanged)
        OnChanged(this);
}

void TcxContainerStyle::UnlockChanges()
{
    // Surplus unlocks are ignored, so the count does not go below zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    // However many changes were made under the lock, one notification goes out, and none if
    // nothing changed.
    if (FUpdateCount == 0 && FModified)
        NotifyChanged();
}

// --- Controller link --------------------------------------------------------------------------

TcxStyleController* TcxContainerStyle::GetDefaultStyleController() const
{
    return DefaultStyleController();
}

TcxStyleController* TcxContainerStyle::GetStyleController() const
{
    TcxStyleController* controller = GetNormalStyle()->FStyleController;
    // A link to the default controller reads as null, so it is neither stored nor copied as an
    // explicit choice. GetEffectiveStyleController gives the real link.
    return controller == GetDefaultStyleController() ? nullptr : controller;
}

TcxStyleController* TcxContainerStyle::GetEffectiveStyleController() const
{
    return GetNormalStyle()->FStyleController;
}

// Follows the links from the proposed controller and answers true on meeting this style. If this
// is the normal style of A, and B's normal style is linked to A, then proposing B walks B, A and
// finds this.
bool TcxContainerStyle::CreatesCycleWith(TcxStyleController* controller) const
{
    for (int depth = 0; controller != nullptr && depth < kMaxControllerDepth; ++depth) {
        if (controller->GetStyleNormal() == this)
            return true;
        controller = controller->GetStyleNormal()->FStyleController;
    }
    // A chain still going after kMaxControllerDepth steps is refused as if it were a cycle.
    return controller != nullptr;
}

void TcxContainerStyle::SetStyleController(TcxStyleController* value)
{
    if (!IsNormalStyle()) {
        GetNormalStyle()->SetStyleController(value);
        return;
    }
    TcxStyleController* defaultController = GetDefaultStyleController();
    // The default controller's own style gets no controller, since it would end up linked to
    // itself.
    if (defaultController != nullptr && GetOwner() == defaultController)
        return;
    if (value == nullptr)
        value = defaultController;
    // A controller that would close a cycle is refused silently, and the old link stays.
    if (value == FStyleController || CreatesCycleWith(value))
        return;
    LinkStyleController(value);
}

void TcxContainerStyle::LinkStyleController(TcxStyleController* controller)
{
    // The old controller must drop the style before the link changes, or it would go on reporting
    // to a style that has left it.
    if (FStyleController != nullptr)
        FStyleController->RemoveStyle(this);
    FStyleController = controller;
    if (FStyleController != nullptr)
        FStyleController->AddStyle(this);
    // Called after the link is in place, because RefreshFont looks the font up through the new
    // controller.
    StyleControllerChanged();
}

void TcxContainerStyle::StyleControllerChanged()
{
    // The inherited font is brought up to date first, so that handlers already see it.
    RefreshFont();
    NotifyChanged();
}

void TcxContainerStyle::StyleControllerFreed(TcxStyleController* controller)
{
    if (FStyleController != controller)
        return;
    TcxStyleController* fallback = GetDefaultStyleController();
    // Links directly, because SetStyleController would turn null back into the default controller,
    // which may be the one being freed. LinkStyleController still calls RemoveStyle on the old
    // controller, so it has to be usable at this point.
    LinkStyleController(fallback == controller ? nullptr : fallback);
}

// --- Assign, reset, streaming -----------------------------------------------------------------

void TcxContainerStyle::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxContainerStyle*>(source);
    if (other == nullptr) {
        TcxInterfacedPersistent::Assign(source);
        return;
    }
    // The steps below each report a change; the lock merges them into a single notification.
    LockChanges();
    if (IsNormalStyle()) {
        // A default controller on the other side arrives as null and so becomes this style's own
        // default.
        SetStyleController(other->GetStyleController());
        FLookAndFeel->Assign(other->GetLookAndFeel());
    }
    FBorderColor = other->FBorderColor;
    FBorderStyle = other->FBorderStyle;
    FEdges = other->FEdges;
    FHotTrack = other->FHotTrack;
    FShadow = other->FShadow;
    FTransparentBorder = other->FTransparentBorder;
    FColor = other->FColor;
    if (FDirectAccessMode) {
        // Direct access shares the other style's font instead of copying it, so that font must
        // stay alive.
        FFont = other->GetFont();
    } else if (IsNormalStyle() && other->GetFont() != nullptr) {
        FFont->Assign(other->GetFont());
        // A direct access style keeps its text colour apart from its font, so the colour is
        // carried over into the copied font.
        if (other->FDirectAccessMode)
            FFont->SetColor(other->GetTextColor());
    }
    // Text colour and style are copied as the source shows them, including values it inherits.
    FTextColor = other->GetTextColor();
    FTextStyle = other->GetTextStyle();
    // Written last, to replace the csvFont mark that copying the font above may have added.
    FAssignedValues = other->GetAssignedValues();
    NotifyChanged();
    UnlockChanges();
}

void TcxContainerStyle::ResetToDefaults()
{
    LockChanges();
    FAssignedValues = {};
    if (IsNormalStyle()) {
        FLookAndFeel->ClearAssignedValues();
        if (TWinControl* control = OwnerControl()) {
            control->SetParentColor(false);
            control->SetParentFont(true);
            // This style's own set was emptied above, so outside direct access only a controller
            // can still supply a colour; if one does, the parent's colour stays off.
            if (OwnerContainer()->GetDefaultParentColor() && !IsValueAssigned(csvColor))
                control->SetParentColor(true);
        } else if (!FDirectAccessMode) {
            ResetFont();
            // ResetFont has just marked csvFont through the change handler, so the set is emptied
            // again.
            FAssignedValues = {};
        }
    }
    NotifyChanged();
    UnlockChanges();
}

// Only a value assigned in this style itself qualifies, not an inherited one. The owner can still
// refuse it, and for states other than normal it must also be a published property.
bool TcxContainerStyle::IsStored(TcxContainerStyleValue value) const
{
    if (!FAssignedValues.Contains(value))
        return false;
    IcxContainerStyleOwner* container = OwnerContainer();
    AnsiString name;
    return container == nullptr || !StyleValueName(value, name) ||
           container->IsStylePropertyAvailable(name, /*mustBePublished=*/!IsNormalStyle());
}

bool TcxContainerStyle::IsStyleControllerStored() const
{
    return IsNormalStyle() && GetStyleController() != nullptr;
}

bool TcxContainerStyle::IsLookAndFeelStored() const
{
    return IsNormalStyle() && !FLookAndFeel->GetAssignedValues().Empty();
}

void TcxContainerStyle::DefineProperties(TFiler& filer)
{
    TcxInterfacedPersistent::DefineProperties(filer);
    // A stream that says the font is not assigned keeps it unassigned: the font then comes from
    // the controller or the parent as it did when the stream was written.
    filer.DefineProperty(
        "IsFontAssigned",
        [this](TReader& reader) {
            // The true branch only sets the mark. The false branch goes through SetAssignedValues,
            // which fetches the inherited font again if the mark had been set.
            if (reader.ReadBoolean())
                FAssignedValues.Include(csvFont);
            else
                SetAssignedValues(FAssignedValues - csvFont);
        },
        [](TWriter& writer) { writer.WriteBoolean(true); }, IsFontStored());
}

// --- The four styles --------------------------------------------------------------------------

TcxContainerStyles::TcxContainerStyles(TPersistent* owner, TcxContainerStyleClass styleClass)
{
    // The normal style comes first because the others receive a pointer to it and refuse to be
    // built without one.
    FStyles[cxsiNormal] = styleClass(owner, cxsiNormal, nullptr);
    for (int state = cxsiFocused; state < kContainerStyleStateCount; ++state)
        FStyles[state] = styleClass(owner, TcxContainerStateIndex(state), FStyles[cxsiNormal].get());
}

TcxContainerStyles::~TcxContainerStyles()
{
    for (int state = kContainerStyleStateCount - 1; state >= 0; --state)
        FStyles[state].reset();
}

void TcxContainerStyles::RestoreDefaults()
{
    // Each style locks and notifies on its own, so a shared handler is called for each of them.
    for (const auto& style : FStyles)
        style->ResetToDefaults();
}

void TcxContainerStyles::SetOnChanged(const TNotifyEvent& handler)
{
    // All styles share the handler; it can tell them apart by the sender, which is the style that
    // changed.
    for (const auto& style : FStyles)
        style->OnChanged = handler;
}
