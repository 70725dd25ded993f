/*
 * Declares the look of a styled hint in two forms: an interface through which a control can answer
 * for its own hints, and a persistent style object that holds the same settings. The hint window
 * reads either one when it measures a hint and keeps its own copies. The style object adds what
 * the interface has no need of: an owner, batched updates, a change event and an optional link to
 * a controller it listens to.
 */
#pragma once

#include "platform/classes/interfaces.h"
#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/delegate.h"

#include <memory>

class TFont;
class TIcon;
class TcxCustomHintStyleController;

// cxhaAuto leaves the choice between fading and sliding down to the system's tooltip setting; the
// hint window gives cxhaHide and cxhaActivate no effect of their own.
enum TcxHintAnimate
{
    cxhaSlideFromLeft,
    cxhaSlideFromRight,
    cxhaSlideDownward,
    cxhaSlideUpward,
    cxhaSlideFromCenter,
    cxhaHide,
    cxhaActivate,
    cxhaFadeIn,
    cxhaAuto,
    cxhaNone
};
// The first word is the side of the hint the call-out sticks out from, the second the end of that
// side it sits near. cxbpAuto is settled from the mouse position for each hint measured.
enum TcxCallOutPosition
{
    cxbpNone,
    cxbpAuto,
    cxbpLeftBottom,
    cxbpLeftTop,
    cxbpTopLeft,
    cxbpTopRight,
    cxbpRightBottom,
    cxbpRightTop,
    cxbpBottomRight,
    cxbpBottomLeft
};
// The values from cxhiApplication to cxhiWinLogo index the hint window's table of system icons, so
// they must stay consecutive and in this order.
enum TcxHintIconType
{
    cxhiNone,
    cxhiApplication,
    cxhiInformation,
    cxhiWarning,
    cxhiError,
    cxhiQuestion,
    cxhiWinLogo,
    cxhiCurrentApplication,
    cxhiCustom
};
// Default draws the icon at its own size, large at 32 pixels, small at 16.
enum TcxHintIconSize
{
    cxisDefault,
    cxisLarge,
    cxisSmall
};
extern const TEnumInfo HintAnimateInfo;
extern const TEnumInfo CallOutPositionInfo;
extern const TEnumInfo HintIconTypeInfo;
extern const TEnumInfo HintIconSizeInfo;

// A control that supplies the look of its own hints.
class IcxHintStyleProvider : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{0680CE5D-391B-45A1-B55D-AFCAE92F2DA6}");
    virtual TcxHintAnimate GetHintAnimate() = 0;
    virtual Integer GetHintAnimationDelay() = 0;
    virtual TColor GetHintBorderColor() = 0;
    virtual TcxCallOutPosition GetHintCallOutPosition() = 0;
    virtual TColor GetHintColor() = 0;
    virtual TcxHintIconSize GetHintIconSize() = 0;
    virtual TcxHintIconType GetHintIconType() = 0;
    // The hint window passes its own caption string, which on entry may still hold an earlier
    // text. Assign to it in every case, an empty string for no caption.
    virtual void GetHintCaption(AnsiString& caption) = 0;
    virtual bool GetHintRounded() = 0;
    // Asked for only when GetHintRounded has returned true.
    virtual Integer GetHintRoundRadius() = 0;
    virtual bool GetHintStandard() = 0;
    virtual TFont* GetHintFont() = 0;         // nullptr: a default font
    virtual TFont* GetHintCaptionFont() = 0;  // nullptr: a default font
    virtual TIcon* GetHintIcon() = 0;         // nullptr: none

protected:
    // Protected and not virtual, so nobody can delete a control through this interface.
    ~IcxHintStyleProvider() = default;
};

// The look of styled hints: colours, fonts, icon, rounded corners or a call-out, animation.
class TcxCustomHintStyle : public TPersistent
{
    DECLARE_CLASS(TcxCustomHintStyle, TPersistent)

public:
    using TOwnerType = TPersistent;
    // A silent style announces no change.
    explicit TcxCustomHintStyle(TPersistent* owner, bool silent = true);
    ~TcxCustomHintStyle() override;

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() override { return FOwner; }

    void BeginUpdate();
    void EndUpdate();
    // The single gate to OnChanged: the setters, a changed link and a changed controller all
    // arrive here.
    virtual void Changed();
    virtual void ControllerChanged();
    virtual void ControllerRemoved(TcxCustomHintStyleController* controller);
    virtual void LinkChanged();
    virtual TcxCustomHintStyleController* GetDefaultController() { return nullptr; }
    virtual void RestoreDefaults();

    TcxHintAnimate GetAnimate() const { return FAnimate; }
    void SetAnimate(TcxHintAnimate value);
    Integer GetAnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(Integer value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TcxCallOutPosition GetCallOutPosition() const { return FCallOutPosition; }
    void SetCallOutPosition(TcxCallOutPosition value);
    // The style's own object, valid as long as the style and not to be freed by the caller; the
    // same goes for the text font and the icon.
    TFont* GetCaptionFont() const { return FCaptionFont.get(); }
    void SetCaptionFont(TFont* value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    TIcon* GetIcon() const { return FIcon.get(); }
    void SetIcon(TIcon* value);
    TcxHintIconSize GetIconSize() const { return FIconSize; }
    void SetIconSize(TcxHintIconSize value);
    TcxHintIconType GetIconType() const { return FIconType; }
    void SetIconType(TcxHintIconType value);
    bool GetRounded() const { return FRounded; }
    void SetRounded(bool value);
    Integer GetRoundRadius() const { return FRoundRadius; }
    // Takes any value without clamping; it has an effect only while Rounded is true.
    void SetRoundRadius(Integer value);
    bool GetStandard() const { return FStandard; }
    void SetStandard(bool value);

    // Another controller whose changes this style hears; never one that owns the style.
    TcxCustomHintStyleController* GetHintStyleController() const { return FHintStyleController; }
    void SetHintStyleController(TcxCustomHintStyleController* value);

    // The owning controller's change handler.
    TDelegate<void(TcxCustomHintStyle* style)> OnChanged;

private:
    template <typename T>
    void Update(T& field, const T& value);
    void IconChanged(TObject* sender);

    TPersistent* FOwner;
    TcxHintAnimate FAnimate = cxhaAuto;
    Integer FAnimationDelay = 100;
    TColor FBorderColor = clWindowFrame;
    TcxCallOutPosition FCallOutPosition = cxbpNone;
    std::unique_ptr<TFont> FCaptionFont;
    TColor FColor = clInfoBk;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TIcon> FIcon;
    TcxHintIconSize FIconSize = cxisDefault;
    TcxHintIconType FIconType = cxhiNone;
    bool FRounded = false;
    Integer FRoundRadius = 11;
    bool FStandard = false;
    // Not owned. While it is set, this style is on that controller's listener list, so it must be
    // cleared through SetHintStyleController, or by ControllerRemoved when the controller lets go.
    TcxCustomHintStyleController* FHintStyleController = nullptr;
    int FUpdateCount = 0;
    // A change arrived during an update and waits for the outermost EndUpdate.
    bool FModified = false;
    // Fixed at construction. It mutes OnChanged alone; values, update counting and the controller
    // link work as usual.
    bool FSilent;
    bool FDestroying = false;
};
