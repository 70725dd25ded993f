#pragma once

#include "controls/bars/bar_button_controls.h"
#include "platform/forms/custom_panel.h"

class TdxBarStatic;
class TdxBarLargeButton;

// One link of a static item on one bar window: a caption and glyph inside indents and a frame.
class TdxBarStaticControl : public TdxBarCustomStaticControl
{
    DECLARE_CLASS(TdxBarStaticControl, TdxBarCustomStaticControl)

public:
    explicit TdxBarStaticControl(TdxBarItemLink* link) : TdxBarCustomStaticControl(link) {}

    // Kinds that draw an area of their own (a progress bar) keep room for it without caption or glyph.
    virtual bool HasContentArea() { return false; }
    virtual TAlignment GetAlignment();

    TdxBarStatic* GetStatic() const;
    void CaptionChanged() override;
    void CalcDrawParams(bool full) override;
    bool CanClicked() override;
    bool CanSelectNonEdit() override;
    // A clickable static is selected by the pointer like a command; the keyboard reaches a static
    // only while customizing.
    bool CanSelect() override;
    bool CanSelectByKeyboard() override { return TdxBarCustomStaticControl::CanSelect(); }
    int GetHeight() override;
    int GetWidth() override;
    int GetHorzHeight() override;
    int GetHorzWidth() override;
    void DoPaint(const TRect& r, int paintType) override;
    void DrawContent(const TRect& r) override;
    // The width glyph, caption, indents and border take, whatever the fixed Width says.
    int GetNaturalHorzWidth();

protected:
    int BorderWidth();
    bool InMenu();
};

// One link of a large button: a large glyph with the caption under or beside it, a hot glyph of its
// own, and an enabled glyph drawn in greys until the pointer reaches it.
class TdxBarLargeButtonControl : public TdxBarButtonControl
{
    DECLARE_CLASS(TdxBarLargeButtonControl, TdxBarButtonControl)

public:
    explicit TdxBarLargeButtonControl(TdxBarItemLink* link) : TdxBarButtonControl(link) {}

    TdxBarLargeButton* GetLargeButton() const;
    void HotGlyphChanged() override { LargeGlyphChanged(); }
    void LargeGlyphChanged() override;

    unsigned char GetPaintParts() override;
    int GetIconSize() override;
    TdxBarItemViewLevels GetPossibleViewLevels() override;
    bool IsVertical() override;
    void GetDefaultPaintStyle(TdxBarPaintStyle& style) override { style = psCaption; }
    int GetArrowWidth() override;
    bool UseGrayScaleGlyph() override;
    int GetHorzHeight() override;
    int GetHorzWidth() override;
    TdxBarGlyphLayout GetGlyphLayout() override;
    bool GetImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index) override;

private:
    bool InMenu();
    bool OnToolbar();
    bool TryHotImage(TBitmap*& glyph, TCustomImageList*& images, int& index);
    bool TryLargeImage(bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index);
};
