/*
 * Implements the visual styles of the bar and the rule that decides which style supplies a value.
 * A setter stores the value, adds its flag to the assigned values and reports a change kind
 * through Changed; font and picture take the same path through their own change notices. Default
 * styles pass the report on to their collection, which can hold it back during an update, while
 * style items turn it into a collection item change. ResolveStyle then reads the flags to choose
 * between a style item and the default style.
 */
#include "controls/navbar/navbar_styles.h"

#include "controls/navbar/navbar.h"
#include "platform/gdi/fonts.h"

#include <utility>

const TEnumInfo HAlignmentInfo{{"haLeft", "haCenter", "haRight"}};
const TEnumInfo VAlignmentInfo{{"vaTop", "vaCenter", "vaBottom"}};
const TEnumInfo GradientModeInfo{{"gmHorizontal", "gmVertical", "gmForwardDiagonal", "gmBackwardDiagonal"}};
// The names stand in the order of the TdxBarStyleAssignedValue enumerators; a new flag needs its
// name at the same position.
const TEnumInfo AssignedValueInfo{{"savAlphaBlending", "savAlphaBlending2", "savBackColor", "savBackColor2", "savFont",
                                   "savGradientMode", "savHAlignment", "savVAlignment", "savImage"}};

// --- TdxBaseNavBarStyle ---------------------------------------------------------------------

template <>
void ClassDescription<TdxBaseNavBarStyle>::Describe(TClassTables& t)
{
    using S = TdxBaseNavBarStyle;
    t.Property("AlphaBlending", &S::GetAlphaBlending, &S::SetAlphaBlending).Default(255);
    t.Property("AlphaBlending2", &S::GetAlphaBlending2, &S::SetAlphaBlending2).Default(255);
    t.Property("BackColor", &S::GetBackColor, &S::SetBackColor).NamedValues(ColorIdentMap);
    t.Property("BackColor2", &S::GetBackColor2, &S::SetBackColor2).NamedValues(ColorIdentMap);
    t.Property("GradientMode", &S::GetGradientMode, &S::SetGradientMode, GradientModeInfo).Default(gmHorizontal);
    t.Property("Font", &S::GetFont, &S::SetFont);
    t.Property("Image", &S::GetImage, &S::SetImage);
    t.Property("HAlignment", &S::GetHAlignment, &S::SetHAlignment, HAlignmentInfo).Default(haCenter);
    t.Property("VAlignment", &S::GetVAlignment, &S::SetVAlignment, VAlignmentInfo).Default(vaCenter);
}
IMPLEMENT_CLASS(TdxBaseNavBarStyle)

template <>
void ClassDescription<TdxNavBarStyle>::Describe(TClassTables& t)
{
    // Reading the other properties adds flags through their setters; SetAssignedValues then
    // replaces the whole set with the stored one.
    t.Property("AssignedValues", &TdxNavBarStyle::GetAssignedValues, &TdxNavBarStyle::SetAssignedValues,
               AssignedValueInfo)
        .Default(TdxBarStyleAssignedValues{});
}
IMPLEMENT_CLASS(TdxNavBarStyle)
IMPLEMENT_CLASS(TdxNavBarDefaultStyle)

TdxBaseNavBarStyle::TdxBaseNavBarStyle(TPersistent* owner)
    : FOwner(owner), FFont(std::make_unique<TFont>()), FImage(std::make_unique<TPicture>())
{
    FFont->OnChange = TNotifyEvent(this, &TdxBaseNavBarStyle::FontChanged);
    FImage->OnChange = TNotifyEvent(this, &TdxBaseNavBarStyle::ImageChanged);
}

TdxBaseNavBarStyle::~TdxBaseNavBarStyle()
{
    // Detached first, so that a notice raised while font and picture are torn down cannot call
    // into a style that is already partly destroyed.
    FFont->OnChange = nullptr;
    FImage->OnChange = nullptr;
}

void TdxBaseNavBarStyle::Changed(TdxNavBarChangeType kind)
{
    if (OnChangeHandler)
        OnChangeHandler(this, kind);
}

void TdxBaseNavBarStyle::Assigned(TdxBarStyleAssignedValue value)
{
    // A derived style can switch the bookkeeping off by overriding TracksAssignedValues; the
    // change is still reported.
    if (TracksAssignedValues())
        FAssignedValues.Include(value);
}

void TdxBaseNavBarStyle::FontChanged(TObject*)
{
    // FQuiet is above zero while Assign or Reset writes several values, so the font's notice
    // neither sets a flag nor triggers a recalculation halfway through.
    if (FQuiet > 0)
        return;
    // The flag goes in before the report, because a listener may resolve the style at once and
    // must already find the font assigned. A font can alter text heights, hence doRecalc and not
    // doRedraw.
    Assigned(savFont);
    Changed(doRecalc);
}

void TdxBaseNavBarStyle::ImageChanged(TObject*)
{
    if (FQuiet > 0)
        return;
    Assigned(savImage);
    Changed(doRecalc);
}

// Writing the value a style already holds does nothing, not even set the flag: a fresh style has
// BackColor clWhite, so SetBackColor(clWhite) leaves savBackColor out. These values do not move
// any rectangle, so a redraw is enough.
#define DX_STYLE_SETTER(Name, Type, Field, Flag)          \
    void TdxBaseNavBarStyle::Set##Name(Type value)        \
    {                                                     \
        if (Field == value)                               \
            return;                                       \
        Field = value;                                    \
        Assigned(Flag);                                   \
        Changed(doRedraw);                                \
    }

DX_STYLE_SETTER(AlphaBlending, Byte, FAlphaBlending, savAlphaBlending)
DX_STYLE_SETTER(AlphaBlending2, Byte, FAlphaBlending2, savAlphaBlending2)
DX_STYLE_SETTER(BackColor, TColor, FBackColor, savBackColor)
DX_STYLE_SETTER(BackColor2, TColor, FBackColor2, savBackColor2)
DX_STYLE_SETTER(GradientMode, TdxBarStyleGradientMode, FGradientMode, savGradientMode)
DX_STYLE_SETTER(HAlignment, TdxBarStyleHAlignment, FHAlignment, savHAlignment)
DX_STYLE_SETTER(VAlignment, TdxBarStyleVAlignment, FVAlignment, savVAlignment)
#undef DX_STYLE_SETTER

void TdxBaseNavBarStyle::SetAssignedValues(TdxBarStyleAssignedValues value)
{
    if (FAssignedValues == value)
        return;
    // A flag decides whether the style item or the default style supplies a value, font included,
    // so a changed set needs new measurements.
    FAssignedValues = value;
    Changed(doRecalc);
}

void TdxBaseNavBarStyle::SetFont(TFont* value)
{
    // The font's own change notice adds the flag and reports the change.
    if (value != nullptr)
        FFont->Assign(value);
    // The flag is set even for a null value, when nothing was copied and the current font stays.
    Assigned(savFont);
}

void TdxBaseNavBarStyle::SetImage(TPicture* value)
{
    // No flag is set here; ImageChanged does it when the picture reports the change.
    FImage->Assign(value);
}

void TdxBaseNavBarStyle::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBaseNavBarStyle*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // The fields are written directly and the font and picture notices are muted, so the whole
    // copy ends in the single doRecreate report below.
    ++FQuiet;
    FAlphaBlending = other->FAlphaBlending;
    FAlphaBlending2 = other->FAlphaBlending2;
    FBackColor = other->FBackColor;
    FBackColor2 = other->FBackColor2;
    FGradientMode = other->FGradientMode;
    FFont->Assign(other->FFont.get());
    FImage->Assign(other->FImage.get());
    FHAlignment = other->FHAlignment;
    FVAlignment = other->FVAlignment;
    --FQuiet;
    // The copy of font and picture must not add flags the source does not have.
    FAssignedValues = other->FAssignedValues;
    Changed(doRecreate);
}

void TdxBaseNavBarStyle::Reset()
{
    // Muting the notices keeps Reset silent: the caller reports the outcome, or goes on setting
    // values that report themselves.
    ++FQuiet;
    FAlphaBlending = 255;
    FAlphaBlending2 = 255;
    FBackColor = clWhite;
    FBackColor2 = clWhite;
    FGradientMode = gmHorizontal;
    FFont->SetCharset(DEFAULT_CHARSET);
    FFont->SetColor(clWindowText);
    FFont->SetHeight(kSystemFontHeight);
    FFont->SetName(kSystemFontFace);
    FFont->SetPitch(fpDefault);
    FFont->SetStyle(TFontStyles{});
    FImage->SetGraphic(nullptr);
    FHAlignment = haLeft;
    FVAlignment = vaCenter;
    // Cleared last, so the style ends with no value marked as assigned.
    FAssignedValues = TdxBarStyleAssignedValues{};
    --FQuiet;
}

// --- Default styles ----------------------------------------------------------------------------

TdxNavBarDefaultStyle::TdxNavBarDefaultStyle(TdxNavBarDefaultStyles* owner, Integer index)
    : TdxBaseNavBarStyle(owner), FStyles(owner), FIndex(index)
{
}

void TdxNavBarDefaultStyle::Changed(TdxNavBarChangeType kind)
{
    TdxBaseNavBarStyle::Changed(kind);
    FStyles->StyleChanged(kind);
    // Any reported change counts as a user change, also the ones ResetDefaultValues causes; that
    // method therefore raises the flag again afterwards.
    FDefaultValues = false;
}

void TdxNavBarDefaultStyle::ResetDefaultValues()
{
    if (DefaultValuesRoutine)
        DefaultValuesRoutine(this);
    // Must follow the routine, whose setters run through Changed and clear the flag.
    FDefaultValues = true;
}

namespace
{

// Indexed by TdxNavBarDefaultStyleIndex, so the order must match the enumerators: entry 6 is
// GroupHeader, as is dsGroupHeader.
constexpr std::string_view kDefaultStyleNames[kDefaultStyleCount] = {
    "Background",       "Button",         "ButtonPressed",     "ButtonHotTracked",
    "GroupBackground",  "GroupControl",   "GroupHeader",       "GroupHeaderActive",
    "GroupHeaderActiveHotTracked",         "GroupHeaderActivePressed",
    "GroupHeaderHotTracked",               "GroupHeaderPressed",
    "Hint",             "Item",           "ItemDisabled",      "ItemHotTracked",
    "ItemPressed",      "DropTargetGroup", "DropTargetLink",   "NavigationPaneHeader"};

}  // namespace

template <>
void ClassDescription<TdxNavBarDefaultStyles>::Describe(TClassTables& t)
{
    // Each style is written only once it holds values of its own.
    for (Integer i = 0; i < kDefaultStyleCount; ++i) {
        TPropInfo& info = t.Property(kDefaultStyleNames[i], &TdxNavBarDefaultStyles::FirstStyle,
                                     &TdxNavBarDefaultStyles::SetFirstStyle);
        // FirstStyle only supplies the property's type; this accessor replaces it and captures i
        // by value, so each property keeps its own index after the loop ends.
        info.Get = [i](TObject* instance) {
            return TPropValue(static_cast<TObject*>(static_cast<TdxNavBarDefaultStyles*>(instance)->Items(i)));
        };
        info.Set = [i](TObject* instance, const TPropValue& value) {
            // An object that is not a style, or a null one, is ignored and the present style
            // stays.
            auto* style = dynamic_cast<TdxBaseNavBarStyle*>(std::get<TObject*>(value));
            if (style != nullptr)
                static_cast<TdxNavBarDefaultStyles*>(instance)->SetItems(i, style);
        };
        info.StoredTest = [i](TObject* instance) {
            return !static_cast<TdxNavBarDefaultStyles*>(instance)->Items(i)->HasDefaultValues();
        };
    }
}
IMPLEMENT_CLASS(TdxNavBarDefaultStyles)

TdxNavBarDefaultStyles::TdxNavBarDefaultStyles(TPersistent* owner) : FOwner(owner)
{
    for (Integer i = 0; i < kDefaultStyleCount; ++i)
        FStyles.push_back(std::make_unique<TdxNavBarDefaultStyle>(this, i));
}

TdxNavBarDefaultStyles::~TdxNavBarDefaultStyles() = default;

void TdxNavBarDefaultStyles::StyleChanged(TdxNavBarChangeType kind)
{
    // Reports made between BeginUpdate and EndUpdate are dropped, not queued; EndUpdate only
    // lowers the count, so whoever opened the update must refresh the bar.
    if (FUpdateCount == 0 && OnChange)
        OnChange(this, kind);
}

void TdxNavBarDefaultStyles::ResetDefaults(bool onlyUntouched)
{
    BeginUpdate();
    try {
        // Ascending order matters, because some default routines copy an earlier style:
        // ButtonPressed (2) copies Button (1), GroupHeaderActivePressed (9) copies
        // GroupHeaderActive (7), which copies GroupHeader (6). With onlyUntouched set, styles the
        // user changed are passed over.
        for (auto& style : FStyles)
            if (style->DefaultValuesRoutine && (style->HasDefaultValues() || !onlyUntouched))
                style->ResetDefaultValues();
    } catch (...) {
        EndUpdate();
        // The update count is lowered before the exception travels on; otherwise OnChange would
        // stay silent from then on.
        throw;
    }
    EndUpdate();
}

void TdxNavBarDefaultStyles::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxNavBarDefaultStyles*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Each copy reports doRecreate by itself and marks its style as changed by the user, so twenty
    // reports go out unless the caller holds an update open.
    for (Integer i = 0; i < kDefaultStyleCount; ++i)
        Items(i)->Assign(other->Items(i));
}

// --- Style items -------------------------------------------------------------------------------

template <>
void ClassDescription<TdxNavBarStyleItem>::Describe(TClassTables& t)
{
    t.Property("Style", &TdxNavBarStyleItem::GetStyle, &TdxNavBarStyleItem::SetStyle);
}
IMPLEMENT_CLASS(TdxNavBarStyleItem)
IMPLEMENT_CLASS(TdxNavBarStyles)

TdxNavBarStyleItem::TdxNavBarStyleItem(TComponent* owner)
    : TdxNavBarComponentCollectionItem(owner), FStyle(std::make_unique<TdxNavBarStyle>(this))
{
    // Only doRecreate, which Assign sends, becomes a full change of the collection item;
    // recalculations and redraws pass false.
    FStyle->OnChangeHandler = [this](TdxBaseNavBarStyle*, TdxNavBarChangeType kind) { Changed(kind == doRecreate); };
}

TdxNavBarStyleItem::~TdxNavBarStyleItem()
{
    FStyle->OnChangeHandler = nullptr;
}

void TdxNavBarStyleItem::SetStyle(TdxNavBarStyle* value)
{
    if (value == nullptr)
        return;
    FStyle->Assign(value);
    Changed(false);
}

TcxComponentCollection* TdxNavBarStyleItem::GetCollectionFromParent(TComponent* parent)
{
    auto* bar = dynamic_cast<TdxCustomNavBar*>(parent);
    // A parent that is not a navigation bar yields no collection.
    return bar != nullptr ? bar->GetStyles() : nullptr;
}

const TdxBaseNavBarStyle* ResolveStyle(TdxNavBarStyleItem* item, const TdxBaseNavBarStyle* defaultStyle,
                                       TdxBarStyleAssignedValue value)
{
    // The choice is made for each value separately: an item that assigns only savFont supplies the
    // font, while the colours still come from the default style.
    if (item != nullptr && item->GetStyle()->GetAssignedValues().Contains(value))
        return item->GetStyle();
    return defaultStyle;
}
