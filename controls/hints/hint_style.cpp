/*
 * Tells the class tables which style properties exist and with what defaults, and carries out
 * every change to a style. A setter stores its value and ends in Changed, which either calls
 * OnChanged or, between BeginUpdate and EndUpdate, notes the change for later. Assign and
 * RestoreDefaults use that bracket to turn a dozen setter calls into one announcement. A style may
 * also be linked to a controller: it registers as that controller's listener and treats the
 * controller's changes as its own.
 */
#include "controls/hints/hint_style.h"

#include "controls/foundation/interfaced_persistent.h"
#include "controls/hints/hint_controller.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/icon.h"

#include <algorithm>

// In each of these tables the names stand in the order of their enumerators, so a value inserted
// in an enum needs its name at the same place here.
const TEnumInfo HintAnimateInfo{{"cxhaSlideFromLeft", "cxhaSlideFromRight", "cxhaSlideDownward", "cxhaSlideUpward",
                                 "cxhaSlideFromCenter", "cxhaHide", "cxhaActivate", "cxhaFadeIn", "cxhaAuto",
                                 "cxhaNone"}};
const TEnumInfo CallOutPositionInfo{{"cxbpNone", "cxbpAuto", "cxbpLeftBottom", "cxbpLeftTop", "cxbpTopLeft",
                                     "cxbpTopRight", "cxbpRightBottom", "cxbpRightTop", "cxbpBottomRight",
                                     "cxbpBottomLeft"}};
const TEnumInfo HintIconTypeInfo{{"cxhiNone", "cxhiApplication", "cxhiInformation", "cxhiWarning", "cxhiError",
                                  "cxhiQuestion", "cxhiWinLogo", "cxhiCurrentApplication", "cxhiCustom"}};
const TEnumInfo HintIconSizeInfo{{"cxisDefault", "cxisLarge", "cxisSmall"}};

template <>
void ClassDescription<TcxCustomHintStyle>::Describe(TClassTables& t)
{
    using S = TcxCustomHintStyle;
    // The defaults repeat the member initialisers in the header and the values RestoreDefaults
    // sets. Change one and the other two must follow.
    t.Property("Animate", &S::GetAnimate, &S::SetAnimate, HintAnimateInfo).Default(cxhaAuto);
    t.Property("AnimationDelay", &S::GetAnimationDelay, &S::SetAnimationDelay).Default(100);
    t.Property("BorderColor", &S::GetBorderColor, &S::SetBorderColor).Default(clWindowFrame);
    t.Property("CallOutPosition", &S::GetCallOutPosition, &S::SetCallOutPosition, CallOutPositionInfo)
        .Default(cxbpNone);
    t.Property("CaptionFont", &S::GetCaptionFont, &S::SetCaptionFont);
    t.Property("Color", &S::GetColor, &S::SetColor).Default(clInfoBk);
    t.Property("Font", &S::GetFont, &S::SetFont);
    t.Property("Icon", &S::GetIcon, &S::SetIcon);
    t.Property("IconSize", &S::GetIconSize, &S::SetIconSize, HintIconSizeInfo).Default(cxisDefault);
    t.Property("IconType", &S::GetIconType, &S::SetIconType, HintIconTypeInfo).Default(cxhiNone);
    t.Property("Rounded", &S::GetRounded, &S::SetRounded).Default(false);
    t.Property("RoundRadius", &S::GetRoundRadius, &S::SetRoundRadius).Default(11);
    t.Property("Standard", &S::GetStandard, &S::SetStandard).Default(false);
}
IMPLEMENT_CLASS(TcxCustomHintStyle)

TcxCustomHintStyle::TcxCustomHintStyle(TPersistent* owner, bool silent)
    : FOwner(owner), FCaptionFont(std::make_unique<TFont>()), FFont(std::make_unique<TFont>()),
      FIcon(std::make_unique<TIcon>()), FSilent(silent)
{
    // Assign on the icon reports through this handler, which is why SetIcon makes no Changed call
    // while the font setters do.
    FIcon->OnChange = TNotifyEvent(this, &TcxCustomHintStyle::IconChanged);
}

TcxCustomHintStyle::~TcxCustomHintStyle()
{
    // Set before unlinking, so that SetHintStyleController takes the style off the controller's
    // listener list but skips LinkChanged, and Changed calls no handler for a half-destroyed
    // style.
    FDestroying = true;
    SetHintStyleController(nullptr);
}

template <typename T>
void TcxCustomHintStyle::Update(T& field, const T& value)
{
    // Writing the value already held is no change: nothing is announced and FModified stays as it
    // was.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomHintStyle::SetAnimate(TcxHintAnimate value) { Update(FAnimate, value); }
// Clamped before the comparison: 5000 is stored as 1000, and a second 5000 then counts as no
// change.
void TcxCustomHintStyle::SetAnimationDelay(Integer value) { Update(FAnimationDelay, std::clamp(value, 0, 1000)); }
void TcxCustomHintStyle::SetBorderColor(TColor value) { Update(FBorderColor, value); }
void TcxCustomHintStyle::SetCallOutPosition(TcxCallOutPosition value) { Update(FCallOutPosition, value); }
void TcxCustomHintStyle::SetColor(TColor value) { Update(FColor, value); }
void TcxCustomHintStyle::SetIconSize(TcxHintIconSize value) { Update(FIconSize, value); }
void TcxCustomHintStyle::SetIconType(TcxHintIconType value) { Update(FIconType, value); }
void TcxCustomHintStyle::SetRounded(bool value) { Update(FRounded, value); }
void TcxCustomHintStyle::SetRoundRadius(Integer value) { Update(FRoundRadius, value); }
void TcxCustomHintStyle::SetStandard(bool value) { Update(FStandard, value); }

// Copies into the style's own font, so the caller keeps its object. Unlike Update there is no
// comparison, so an equal font also counts as a change.
void TcxCustomHintStyle::SetCaptionFont(TFont* value)
{
    FCaptionFont->Assign(value);
    Changed();
}

void TcxCustomHintStyle::SetFont(TFont* value)
{
    FFont->Assign(value);
    Changed();
}

void TcxCustomHintStyle::SetIcon(TIcon* value)
{
    // The icon's own change event announces the change.
    FIcon->Assign(value);
}

void TcxCustomHintStyle::IconChanged(TObject*)
{
    Changed();
}

void TcxCustomHintStyle::BeginUpdate()
{
    ++FUpdateCount;
}

void TcxCustomHintStyle::EndUpdate()
{
    // Calls nest, and the outermost one announces. After two BeginUpdate calls and a SetColor, the
    // first EndUpdate goes from 2 to 1 and does nothing; the second reaches 0 and calls Changed
    // once. An EndUpdate without a BeginUpdate is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FModified)
        Changed();
}

void TcxCustomHintStyle::Changed()
{
    if (FUpdateCount > 0) {
        FModified = true;
        return;
    }
    // Cleared even for a silent style, so an old change does not surface at the end of a later
    // update.
    FModified = false;
    if (!FSilent && !FDestroying && OnChanged)
        OnChanged(this);
}

void TcxCustomHintStyle::ControllerChanged()
{
    Changed();
}

// Drops the link without calling RemoveListener and without announcing a change. A controller
// other than the linked one is ignored.
void TcxCustomHintStyle::ControllerRemoved(TcxCustomHintStyleController* controller)
{
    if (controller == FHintStyleController)
        FHintStyleController = nullptr;
}

void TcxCustomHintStyle::LinkChanged()
{
    Changed();
}

void TcxCustomHintStyle::SetHintStyleController(TcxCustomHintStyleController* value)
{
    // Setting the same controller again must not add this style to its listeners twice.
    if (value == FHintStyleController)
        return;
    // A controller that owns this style, directly or further up, would hear itself.
    for (TPersistent* owner = GetPersistentOwner(this); value != nullptr && owner != nullptr;
         owner = GetPersistentOwner(owner))
        if (owner == value)
            return;
    // The old controller lets go before the new one is stored, so the style is registered with one
    // controller at a time. A refused value has returned by now and leaves the old link whole.
    if (FHintStyleController != nullptr)
        FHintStyleController->RemoveListener(this);
    FHintStyleController = value;
    if (FHintStyleController != nullptr)
        FHintStyleController->AddListener(this);
    if (!FDestroying)
        LinkChanged();
}

void TcxCustomHintStyle::Assign(TPersistent* source)
{
    auto* style = dynamic_cast<TcxCustomHintStyle*>(source);
    // Null or an object of another class ends up here and is left to the base class.
    if (style == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // The font setters mark a change even for equal fonts, so the closing EndUpdate announces once
    // even if source and target look the same.
    BeginUpdate();
    SetAnimate(style->FAnimate);
    SetAnimationDelay(style->FAnimationDelay);
    SetBorderColor(style->FBorderColor);
    SetCallOutPosition(style->FCallOutPosition);
    SetCaptionFont(style->FCaptionFont.get());
    SetColor(style->FColor);
    SetFont(style->FFont.get());
    SetIcon(style->FIcon.get());
    SetIconSize(style->FIconSize);
    SetIconType(style->FIconType);
    SetRounded(style->FRounded);
    SetRoundRadius(style->FRoundRadius);
    SetStandard(style->FStandard);
    // The link is copied too, making this style a listener in its own right, unless the source's
    // controller owns this style.
    SetHintStyleController(style->FHintStyleController);
    EndUpdate();
}

// Resets the look but keeps the controller link and the OnChanged handler. The local font and icon
// serve as blank sources and are copied before they go out of scope.
void TcxCustomHintStyle::RestoreDefaults()
{
    BeginUpdate();
    SetAnimate(cxhaAuto);
    SetAnimationDelay(100);
    SetBorderColor(clWindowFrame);
    SetCallOutPosition(cxbpNone);
    TFont font;
    SetCaptionFont(&font);
    SetColor(clInfoBk);
    SetFont(&font);
    TIcon icon;
    SetIcon(&icon);
    SetIconSize(cxisDefault);
    SetIconType(cxhiNone);
    SetRounded(false);
    SetRoundRadius(11);
    SetStandard(false);
    EndUpdate();
}
