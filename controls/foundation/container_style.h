#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/interfaced_persistent.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TcxContainer;
class TcxContainerStyle;
class TcxContainerStyles;
class TcxStyleController;
class TWinControl;

// The index of a style value. Descendant styles (the editors') add values from 10 on.
enum TcxContainerStyleValue : int
{
    csvBorderColor,
    csvBorderStyle,
    csvColor,
    csvEdges,
    csvFont,
    csvHotTrack,
    csvShadow,
    csvTextColor,
    csvTextStyle,
    csvTransparentBorder
};
using TcxContainerStyleValues = TSet<TcxContainerStyleValue>;

enum TcxContainerBorderStyle : Byte
{
    cbsNone,
    cbsSingle,
    cbsThick,
    cbsFlat,
    cbs3D,
    cbsUltraFlat,
    cbsOffice11
};

// The visual states a container has a style for.
enum TcxContainerStateIndex : Byte
{
    cxsiNormal,
    cxsiFocused,
    cxsiDisabled,
    cxsiHot
};
inline constexpr int kContainerStyleStateCount = 4;

// What a style asks of the container that owns it. The container answers; a style owned by a
// style controller or a popup has no such owner.
class IcxContainerStyleOwner
{
public:
    virtual TcxContainer* GetStyleOwnerContainer() = 0;
    virtual bool GetDefaultParentColor() = 0;
    virtual bool IsInplace() = 0;
    virtual bool IsStylePropertyAvailable(const AnsiString& propertyName, bool mustBePublished) = 0;

protected:
    ~IcxContainerStyleOwner() = default;
};

// Makes a style of one class: what the containers and controllers use as the style class.
using TcxContainerStyleClass = std::unique_ptr<TcxContainerStyle> (*)(TPersistent* owner,
                                                                      TcxContainerStateIndex state,
                                                                      TcxContainerStyle* parentStyle);
template <typename T>
std::unique_ptr<TcxContainerStyle> CreateContainerStyleOf(TPersistent* owner, TcxContainerStateIndex state,
                                                          TcxContainerStyle* parentStyle)
{
    return std::make_unique<T>(owner, state, parentStyle);
}

// The look of one visual state of a container. Only the normal style is complete; the focused,
// disabled and hot styles keep a few values of their own and take the rest from the normal style.
// A value resolves to the one assigned on the style itself, else to the one assigned on the same
// state's style of the style controller (and of that controller's controller), else to a default
// that depends on the state, the look-and-feel kind and the container.
//
// A style in direct-access mode mirrors an editor's own colour and font: it shares the font object
// it is given, reads every value as assigned and reports no change.
class TcxContainerStyle : public TcxInterfacedPersistent
{
    DECLARE_CLASS(TcxContainerStyle, TcxInterfacedPersistent)

public:
    TcxContainerStyle(TPersistent* owner, TcxContainerStateIndex state,
                      TcxContainerStyle* parentStyle = nullptr, bool directAccessMode = false);
    ~TcxContainerStyle() override;

    void Assign(TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

    void LockChanges() { ++FUpdateCount; }
    void UnlockChanges();
    virtual void ResetToDefaults();

    TcxContainerStyleValues GetAssignedValues() const;
    void SetAssignedValues(TcxContainerStyleValues value);
    TColor GetBorderColor() const;
    void SetBorderColor(TColor value);
    TcxContainerBorderStyle GetBorderStyle() const;
    void SetBorderStyle(TcxContainerBorderStyle value);
    TColor GetColor() const { return DoGetColor(); }
    void SetColor(TColor value);
    TcxBorders GetEdges() const;
    void SetEdges(TcxBorders value);
    TFont* GetFont() const;
    void SetFont(TFont* value);
    bool GetHotTrack() const;
    void SetHotTrack(bool value);
    TcxLookAndFeel* GetLookAndFeel() const;
    void SetLookAndFeel(TcxLookAndFeel* value);
    bool GetShadow() const;
    void SetShadow(bool value);
    // The explicit controller: none when the style uses the default one.
    TcxStyleController* GetStyleController() const;
    void SetStyleController(TcxStyleController* value);
    TColor GetTextColor() const { return DoGetTextColor(); }
    void SetTextColor(TColor value);
    TFontStyles GetTextStyle() const { return DoGetTextStyle(); }
    void SetTextStyle(TFontStyles value);
    bool GetTransparentBorder() const;
    void SetTransparentBorder(bool value);

    virtual TColor GetPaintColor() const;
    // The font with the effective text colour and style applied.
    TFont* GetPaintFont() const;
    virtual bool DrawsBorder() const;
    // Whether the value is assigned on the style or on a controller's style of its state.
    virtual bool IsValueAssigned(TcxContainerStyleValue value) const;
    virtual int StyleValueCount() const { return 10; }
    // The name of a value ("BorderColor", ...); false for an index past the style's values.
    virtual bool StyleValueName(TcxContainerStyleValue value, AnsiString& name) const;
    // The values editors do not publish per state.
    virtual TcxContainerStyleValues GetUnpublishedStyleValues() const;

    bool IsNormalStyle() const { return FState == cxsiNormal; }
    const TcxContainerStyle* GetNormalStyle() const { return FParentStyle != nullptr ? FParentStyle : this; }
    TcxContainerStyle* GetNormalStyle() { return FParentStyle != nullptr ? FParentStyle : this; }
    // The controller whose values are looked up: the explicit one or the default one.
    TcxStyleController* GetEffectiveStyleController() const;
    TcxContainer* GetOwnerContainer() const;
    TcxContainerStateIndex GetState() const { return FState; }
    bool IsDirectAccessMode() const { return FDirectAccessMode; }

    TNotifyEvent OnChanged;

protected:
    virtual void NotifyChanged();
    virtual void StyleControllerChanged();
    virtual void HandleFontChange();
    virtual TColor GetDefaultBorderColor() const;
    virtual TcxContainerBorderStyle GetDefaultBorderStyle() const;
    virtual TColor GetDefaultColor() const;
    virtual TcxBorders GetDefaultEdges() const { return cxBordersAll; }
    virtual bool GetDefaultHotTrack() const { return true; }
    virtual bool GetDefaultShadow() const { return false; }
    virtual TColor GetDefaultTextColor() const;
    virtual TFontStyles GetDefaultTextStyle() const;
    virtual bool GetDefaultTransparentBorder() const { return true; }
    virtual TcxStyleController* GetDefaultStyleController() const;
    virtual TColor DoGetColor() const;
    virtual TColor DoGetTextColor() const;
    virtual TFontStyles DoGetTextStyle() const;

    // The style that holds the value: this one when it assigns the value, else the nearest
    // controller style of the same state that does; nullptr when none does.
    const TcxContainerStyle* FindAssigned(TcxContainerStyleValue value) const;
    // Marks a value assigned and reports the change (a setter's common tail).
    void ValueSet(TcxContainerStyleValue value);
    // The value from the style that holds it, else the default (for this style, or its normal one).
    template <typename T>
    T ResolvedValue(TcxContainerStyleValue which, T TcxContainerStyle::*field,
                    T (TcxContainerStyle::*defaultValue)() const) const;
    template <typename T>
    T NormalValue(TcxContainerStyleValue which, T TcxContainerStyle::*field,
                  T (TcxContainerStyle::*defaultValue)() const) const;
    // Stores a value unless it is assigned already and current equals it.
    template <typename T>
    void StoreValue(TcxContainerStyleValue which, T& field, const T& value, const T& current);
    // The owning container's answers, when the owner is a container.
    IcxContainerStyleOwner* OwnerContainer() const;
    TWinControl* OwnerControl() const;
    bool TakesParentColor(bool forPainting) const;
    bool IsDestroying() const { return FIsDestroying; }

private:
    friend class TcxStyleController;
    // The container copies its own font into the style without assigning it, and drops the
    // style's colour and font assignments when its parent's change.
    friend class TcxContainer;
    friend struct ClassDescription<TcxContainerStyle>;

    void StyleControllerFreed(TcxStyleController* controller);
    void FontChanged(TObject*);
    void LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { NotifyChanged(); }
    // Takes the font of the controller chain, or a default font, unless the font is assigned.
    void RefreshFont();
    void ResetFont();
    bool CreatesCycleWith(TcxStyleController* controller) const;
    void LinkStyleController(TcxStyleController* controller);
    bool IsStored(TcxContainerStyleValue value) const;
    bool IsStyleControllerStored() const;
    bool IsLookAndFeelStored() const;
    bool IsBorderColorStored() const { return IsStored(csvBorderColor); }
    bool IsBorderStyleStored() const { return IsStored(csvBorderStyle); }
    bool IsColorStored() const { return IsStored(csvColor); }
    bool IsEdgesStored() const { return IsStored(csvEdges); }
    bool IsFontStored() const { return IsStored(csvFont); }
    bool IsHotTrackStored() const { return IsStored(csvHotTrack); }
    bool IsShadowStored() const { return IsStored(csvShadow); }
    bool IsTextColorStored() const { return IsStored(csvTextColor); }
    bool IsTextStyleStored() const { return IsStored(csvTextStyle); }
    bool IsTransparentBorderStored() const { return IsStored(csvTransparentBorder); }

    TColor FBorderColor = clWindowFrame;
    TcxContainerBorderStyle FBorderStyle = cbsNone;
    TcxBorders FEdges = cxBordersAll;
    bool FHotTrack = true;
    bool FShadow = false;
    bool FTransparentBorder = true;
    bool FDirectAccessMode;
    int FFontAssignedValueLockCount = 0; // while positive, a font change does not assign Font
    bool FIsDestroying = false;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel; // the normal style's only
    bool FModified = false;                       // a change waits for UnlockChanges
    TcxContainerStyle* FParentStyle;              // link; the normal style outlives its states
    TcxContainerStateIndex FState;
    TFontStyles FTextStyle;
    int FUpdateCount = 0;
    std::unique_ptr<TFont> FPaintFont;
    TcxContainerStyleValues FAssignedValues;
    TcxStyleController* FStyleController = nullptr; // link; the controller tells its styles it goes
    TColor FColor = clWindow;
    std::unique_ptr<TFont> FOwnedFont; // the normal style's font outside direct-access mode
    TFont* FFont = nullptr;            // FOwnedFont, or the editor's font in direct-access mode
    TColor FTextColor = clWindowText;
};

// The four state styles of one container, controller or popup.
class TcxContainerStyles : public TObject
{
public:
    TcxContainerStyles(TPersistent* owner, TcxContainerStyleClass styleClass);
    ~TcxContainerStyles() override;

    TcxContainerStyle* GetStyle(TcxContainerStateIndex state) const { return FStyles[state].get(); }
    TcxContainerStyle* GetStyleNormal() const { return GetStyle(cxsiNormal); }
    TcxContainerStyle* GetStyleFocused() const { return GetStyle(cxsiFocused); }
    TcxContainerStyle* GetStyleDisabled() const { return GetStyle(cxsiDisabled); }
    TcxContainerStyle* GetStyleHot() const { return GetStyle(cxsiHot); }
    // Setters copy the given style into the existing one.
    void AssignStyle(TcxContainerStateIndex state, TcxContainerStyle* style)
    {
        GetStyle(state)->Assign(style);
    }
    void SetStyleNormal(TcxContainerStyle* style) { AssignStyle(cxsiNormal, style); }
    void SetStyleFocused(TcxContainerStyle* style) { AssignStyle(cxsiFocused, style); }
    void SetStyleDisabled(TcxContainerStyle* style) { AssignStyle(cxsiDisabled, style); }
    void SetStyleHot(TcxContainerStyle* style) { AssignStyle(cxsiHot, style); }
    void RestoreDefaults();
    void SetOnChanged(const TNotifyEvent& handler);

private:
    std::unique_ptr<TcxContainerStyle> FStyles[kContainerStyleStateCount];
};

extern const TEnumInfo ContainerBorderStyleInfo;
extern const TEnumInfo ContainerStyleValueInfo;
extern const TEnumInfo BordersInfo;
