/*
 * Declares a hint window that keeps its own copy of a style's look and of the layout worked out
 * for the current text. In the usual hint cycle CalcHintRect measures the text first and
 * ActivateHint then shows the window with the resulting rectangle. The virtual steps for style,
 * icon, margins, call-out side, layout and region are separate so that a descendant can replace
 * one of them and keep the rest. The getters expose the stored values without computing anything.
 */
#pragma once

#include "controls/hints/hint_style.h"
#include "platform/forms/hint_window.h"

#include <memory>

class TIcon;
class TcxCustomHintStyleController;

inline constexpr Integer kHintCallOutSize = 15;
inline constexpr Integer kHintInnerGap = 6;
// Hints of this length or longer show at once, without animation.
inline constexpr Integer kHintAnimationTextLimit = 100;

// The styled hint window: colours, a bold caption over the text, an icon, rounded corners or a
// call-out pointing at the hinted spot, and animation when the system offers it.
class TcxCustomHintWindow : public THintWindow
{
    DECLARE_CLASS(TcxCustomHintWindow, THintWindow)

public:
    explicit TcxCustomHintWindow(TComponent* owner);
    // Defined out of line because FIcon holds a TIcon that this header only forward-declares:
    // unique_ptr needs the complete type wherever its deleter is compiled.
    ~TcxCustomHintWindow() override;

    TRect CalcHintRect(Integer maxWidth, const AnsiString& hint, void* data) override;
    void ActivateHint(TRect rect, const AnsiString& hint) override;

    virtual void CreateRegion();
    virtual void RemoveRegion();
    virtual void CalculateMargins();
    virtual void LoadStyle();
    virtual void LoadIcon();
    virtual void ResolveCallOutPosition(const TRect& rect);
    virtual void CalculateLayout(const AnsiString& caption, const AnsiString& text, Integer maxWidth);

    // Copies a style's look into the window.
    void ApplyStyle(TcxCustomHintStyle* style);

    const AnsiString& GetHintCaption() const { return FCaption; }
    // Stores the text and nothing more. It neither measures nor repaints, so a caption set after
    // the layout was computed does not change the stored rectangles.
    void SetHintCaption(const AnsiString& value) { FCaption = value; }
    TcxCallOutPosition GetCallOutPosition() const { return FCallOutPosition; }
    TcxCallOutPosition GetResolvedCallOutPosition() const { return FResolvedCallOutPosition; }
    TcxHintAnimate GetAnimate() const { return FAnimate; }
    bool GetStandard() const { return FStandard; }
    bool GetRounded() const { return FRounded; }
    Integer GetRoundRadius() const { return FRoundRadius; }
    TColor GetBorderColor() const { return FBorderColor; }
    TcxHintIconType GetIconType() const { return FIconType; }
    TFont* GetCaptionFont() const { return FCaptionFont.get(); }
    Integer GetHorzMargin() const { return FHorzMargin; }
    Integer GetVertMargin() const { return FVertMargin; }
    TPoint GetIconPos() const { return FIconPos; }
    TSize GetIconSize() const { return FIconSizeValue; }
    const TRect& GetCaptionRect() const { return FCaptionRect; }
    const TRect& GetTextRect() const { return FTextRect; }
    const TRect& GetWindowRect() const { return FWindowRect; }

protected:
    void Paint() override;
    void WndProc(TMessage& message) override;

private:
    // The window's shape in client coordinates; nullptr for a plain rectangle.
    HRGN BuildShape();
    void Animate(const AnsiString& hint);
    void ShiftContent(Integer dx, Integer dy);

    TcxHintAnimate FAnimate = cxhaAuto;
    Integer FAnimationDelay = 100;
    TcxCallOutPosition FCallOutPosition = cxbpNone;
    // Held apart from FCallOutPosition, so that the side worked out for one hint need not
    // overwrite the configured one.
    TcxCallOutPosition FResolvedCallOutPosition = cxbpNone;
    TColor FBorderColor = clWindowFrame;
    AnsiString FCaption;
    AnsiString FHintText;
    std::unique_ptr<TFont> FCaptionFont;
    std::unique_ptr<TIcon> FIcon;
    TcxHintIconSize FIconSize = cxisDefault;
    TcxHintIconType FIconType = cxhiNone;
    bool FRounded = false;
    Integer FRoundRadius = 0;
    bool FStandard = false;
    bool FHasRegion = false;
    Integer FHorzMargin = 0;
    Integer FVertMargin = 0;
    TPoint FIconPos{};
    TSize FIconSizeValue{};
    TRect FCaptionRect{};
    TRect FTextRect{};
    TRect FWindowRect{};
};
