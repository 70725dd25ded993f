#pragma once

#include "platform/forms/custom_panel.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/win_control.h"

enum TTextLayout
{
    tlTop,
    tlCenter,
    tlBottom
};

extern const TEnumInfo TextLayoutInfo;

// Static text drawn on its parent. With AutoSize it takes the size of its text; an accelerator
// in the caption moves the focus to FocusControl.
class TCustomLabel : public TGraphicControl
{
    DECLARE_CLASS(TCustomLabel, TGraphicControl)

public:
    explicit TCustomLabel(TComponent* owner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool GetTransparent() const { return !FControlStyle.Contains(csOpaque); }
    void SetTransparent(bool value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* value);
    void SetAutoSize(bool value) override;

    // Fits the bounds to the text (keeping the width when words wrap).
    void AdjustBounds();

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    // The DrawText flags for the current settings.
    UINT TextFlags() const;
    void CMTextChanged(TMessage& message);
    void CMFontChanged(TMessage& message);
    void CMDialogChar(TMessage& message);

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel
{
    DECLARE_CLASS(TLabel, TCustomLabel)

public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};
