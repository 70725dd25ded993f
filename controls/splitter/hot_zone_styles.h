#pragma once

#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/geometry.h"

class TWinControl;
class TcxCanvas;
class TcxRegisteredClasses;

using TcxNaturalNumber = Integer;  // 1 .. 2147483647

// What a grip style asks of the splitter that owns it, beyond being a windowed control (whose
// Color and ParentBackground it reads).
class IcxHotZoneStyleOwner
{
public:
    // The style changed: the owner paints again.
    virtual void HotZoneStyleChanged() = 0;
    // 0 and 1: a vertical bar, grip arrows pointing right and left; 2 and 3: a horizontal bar,
    // arrows pointing down and up.
    virtual Integer GetHotZoneDirection() const = 0;

protected:
    ~IcxHotZoneStyleOwner() = default;
};

// The grip strip in the middle of a splitter bar: its length in percent of the bar, and how it
// is drawn. The base draws nothing.
class TcxHotZoneStyle : public TPersistent
{
    DECLARE_CLASS(TcxHotZoneStyle, TPersistent)

public:
    using TOwnerType = TPersistent;
    // The owner is the splitter, a windowed control that implements IcxHotZoneStyleOwner.
    explicit TcxHotZoneStyle(TPersistent* owner);
    ~TcxHotZoneStyle() override;

    void Assign(TPersistent* source) override;
    virtual void Changed();
    virtual Integer GetDirection() const;
    // The zone inside the owner's client rectangle (Left and Top 0); kept in HotZoneRect.
    virtual TRect CalculateHotZoneRect(const TRect& bounds);
    virtual Integer GetSizeConstant1() const { return 8; }
    virtual Integer GetSizeConstant2() const { return 8; }
    // Computes the zone and draws it; answers the zone.
    virtual TRect DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked);
    virtual void DrawBackground(TcxCanvas* canvas, const TRect& zone, bool highlighted, bool clicked);

    TWinControl* Owner() const { return FOwner; }
    TcxNaturalNumber GetSizePercent() const { return FSizePercent; }
    void SetSizePercent(TcxNaturalNumber value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    const TRect& HotZoneRect() const { return FHotZoneRect; }

protected:
    // Stores a colour and announces the change when it differs.
    void SetColorValue(TColor& field, TColor value);
    // The owner's background colour.
    TColor OwnerColor() const;
    bool IsVertical() const;
    // Shared frame of the concrete styles: locks the canvas, sets the brush to the owner's
    // colour, computes the zone, draws the background, then the style's grip.
    TRect DrawZoneFrame(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked);
    virtual void DrawGrip(TcxCanvas*, bool /*highlighted*/, bool /*clicked*/) {}

private:
    TWinControl* FOwner;
    IcxHotZoneStyleOwner* FOwnerInterface;
    TcxNaturalNumber FSizePercent = 30;
    bool FVisible = true;
    TRect FHotZoneRect{};
};

class TcxMediaPlayer9Style : public TcxHotZoneStyle
{
    DECLARE_CLASS(TcxMediaPlayer9Style, TcxHotZoneStyle)

public:
    explicit TcxMediaPlayer9Style(TPersistent* owner);
    void Assign(TPersistent* source) override;
    TRect CalculateHotZoneRect(const TRect& bounds) override;
    TRect DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked) override;
    void DrawBackground(TcxCanvas* canvas, const TRect& zone, bool highlighted, bool clicked) override;

    TColor GetArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor value) { SetColorValue(FArrowColor, value); }
    TColor GetArrowHighlightColor() const { return FArrowHighlightColor; }
    void SetArrowHighlightColor(TColor value) { SetColorValue(FArrowHighlightColor, value); }
    TColor GetLightColor() const { return FLightColor; }
    void SetLightColor(TColor value) { SetColorValue(FLightColor, value); }
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { SetColorValue(FBorderColor, value); }
    TColor GetShadowStartColor() const { return FShadowStartColor; }
    void SetShadowStartColor(TColor value) { SetColorValue(FShadowStartColor, value); }
    TColor GetShadowHighlightStartColor() const { return FShadowHighlightStartColor; }
    void SetShadowHighlightStartColor(TColor value) { SetColorValue(FShadowHighlightStartColor, value); }
    const TRect& ArrowRect() const { return FArrowRect; }

protected:
    void DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked) override;

private:
    TColor FArrowColor = clWindowText;
    TColor FArrowHighlightColor = TColor(0xFF0000);
    TColor FLightColor = clWindow;
    TColor FBorderColor = clBtnShadow;
    TColor FShadowStartColor = TColor(0xF5E6CD);
    TColor FShadowHighlightStartColor = TColor(0xAFF5C3);
    TRect FArrowRect{};
};

class TcxMediaPlayer8Style : public TcxHotZoneStyle
{
    DECLARE_CLASS(TcxMediaPlayer8Style, TcxHotZoneStyle)

public:
    explicit TcxMediaPlayer8Style(TPersistent* owner);
    void Assign(TPersistent* source) override;
    TRect CalculateHotZoneRect(const TRect& bounds) override;
    TRect DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked) override;
    void DrawBackground(TcxCanvas* canvas, const TRect& zone, bool highlighted, bool clicked) override;

    TColor GetArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor value) { SetColorValue(FArrowColor, value); }
    TColor GetArrowHighlightColor() const { return FArrowHighlightColor; }
    void SetArrowHighlightColor(TColor value) { SetColorValue(FArrowHighlightColor, value); }
    TColor GetLightColor() const { return FLightColor; }
    void SetLightColor(TColor value) { SetColorValue(FLightColor, value); }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value) { SetColorValue(FShadowColor, value); }
    const TRect& NearDotsRect() const { return FNearDotsRect; }
    const TRect& FarDotsRect() const { return FFarDotsRect; }
    const TRect& ArrowRect() const { return FArrowRect; }

protected:
    void DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked) override;

private:
    TColor FArrowColor = clWindowText;
    TColor FArrowHighlightColor = clWindow;
    TColor FLightColor = clWindow;
    TColor FShadowColor = clBtnShadow;
    TRect FNearDotsRect{};
    TRect FFarDotsRect{};
    TRect FArrowRect{};
};

class TcxXPTaskBarStyle : public TcxHotZoneStyle
{
    DECLARE_CLASS(TcxXPTaskBarStyle, TcxHotZoneStyle)

public:
    explicit TcxXPTaskBarStyle(TPersistent* owner);
    void Assign(TPersistent* source) override;
    TRect CalculateHotZoneRect(const TRect& bounds) override;
    TRect DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked) override;
    void DrawBackground(TcxCanvas* canvas, const TRect& zone, bool highlighted, bool clicked) override;

    TColor GetLightColor() const { return FLightColor; }
    void SetLightColor(TColor value) { SetColorValue(FLightColor, value); }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value) { SetColorValue(FShadowColor, value); }
    const TRect& NearDotsRect() const { return FNearDotsRect; }
    const TRect& FarDotsRect() const { return FFarDotsRect; }

protected:
    void DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked) override;

private:
    TColor FLightColor = clWindow;
    TColor FShadowColor = clBtnShadow;
    TRect FNearDotsRect{};
    TRect FFarDotsRect{};
};

class TcxSimpleStyle : public TcxHotZoneStyle
{
    DECLARE_CLASS(TcxSimpleStyle, TcxHotZoneStyle)

public:
    explicit TcxSimpleStyle(TPersistent* owner);
    void Assign(TPersistent* source) override;
    TRect CalculateHotZoneRect(const TRect& bounds) override;
    TRect DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked) override;
    void DrawBackground(TcxCanvas* canvas, const TRect& zone, bool highlighted, bool clicked) override;

    TColor GetArrowColor() const { return FArrowColor; }
    void SetArrowColor(TColor value) { SetColorValue(FArrowColor, value); }
    TColor GetArrowHighlightColor() const { return FArrowHighlightColor; }
    void SetArrowHighlightColor(TColor value) { SetColorValue(FArrowHighlightColor, value); }
    TColor GetLightColor() const { return FLightColor; }
    void SetLightColor(TColor value) { SetColorValue(FLightColor, value); }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor value) { SetColorValue(FShadowColor, value); }
    TColor GetDotsColor() const { return FDotsColor; }
    void SetDotsColor(TColor value) { SetColorValue(FDotsColor, value); }
    TColor GetDotsShadowColor() const { return FDotsShadowColor; }
    void SetDotsShadowColor(TColor value) { SetColorValue(FDotsShadowColor, value); }
    const TRect& NearArrowRect() const { return FNearArrowRect; }
    const TRect& FarArrowRect() const { return FFarArrowRect; }

protected:
    void DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked) override;

private:
    TColor FArrowColor = clWindowText;
    TColor FArrowHighlightColor = clWindow;
    TColor FLightColor = clWindow;
    TColor FShadowColor = clBtnShadow;
    TColor FDotsColor = clHighlight;
    TColor FDotsShadowColor = clWindow;
    TRect FNearArrowRect{};
    TRect FFarArrowRect{};
};

// The shared drawing pieces of the grip styles.
// A dot: a 2x2 square in the first colour with one in the second over it, one pixel further
// right and down; the inverted dot the other way round.
void DrawGripDot(TcxCanvas* canvas, Integer x, Integer y, TColor first, TColor second, bool inverted);
// A row of dots along the rectangle, at the offset across it, from its start (forward) or its
// end (backward), m + 2 pixels apart.
void DrawGripDots(TcxCanvas* canvas, const TRect& rect, bool inverted, bool forward, TColor first, TColor second,
                  Integer direction, Integer margin, Integer offset);
// A seven-row chevron pointing the direction's way, centred along the rectangle.
void DrawGripArrow(TcxCanvas* canvas, const TRect& rect, bool highlighted, bool clicked, TColor arrowColor,
                   TColor highlightColor, Integer direction);
// The centre line of the arrow, counted from the rectangle's start along the bar.
Integer GripArrowCentre(const TRect& rect, Integer direction);

// The grip styles a splitter may choose from, by class and description; made on first use.
// Start-up registers the four styles, shut-down takes them out and frees the list.
TcxRegisteredClasses* HotZoneStyleRegistry();
void InitializeHotZoneStyles();
void FinalizeHotZoneStyles();
