#pragma once

#include "platform/forms/custom_control.h"

enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};
using TPanelBevel = TBevelCut;
using TBevelWidth = Integer;
using TBorderWidth = Integer;

enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

enum TVerticalAlignment
{
    taAlignTop,
    taAlignBottom,
    taVerticalCenter
};

extern const TEnumInfo BevelCutInfo;
extern const TEnumInfo AlignmentInfo;

// Draws a width-pixel 3D frame inside rect (top and left in topColor, bottom and right in
// bottomColor) and shrinks rect past it.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, Integer width);

// A container with bevels, a border and a centred caption: the map surface, the navigation
// pane and many windows of the program derive from it.
class TCustomPanel : public TCustomControl
{
    DECLARE_CLASS(TCustomPanel, TCustomControl)

public:
    explicit TCustomPanel(TComponent* owner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TPanelBevel GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel value);
    TBevelWidth GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth value);
    TBorderWidth GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(TBorderWidth value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool GetFullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    // A locked panel stays in place when an embedded object is deactivated.
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

protected:
    void CreateParams(TCreateParams& params) override;
    void AdjustClientRect(TRect& rect) override;
    // The bevels and border first, then the caption; descendants paint over them.
    void Paint() override;
    void CMTextChanged(TMessage& message);
    void CMCtl3DChanged(TMessage& message);

private:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    TBevelWidth FBevelWidth = 1;
    TBorderWidth FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
    bool FLocked = false;
};

// The panel with its properties published for form descriptions.
class TPanel : public TCustomPanel
{
    DECLARE_CLASS(TPanel, TCustomPanel)

public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};
