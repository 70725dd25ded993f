#pragma once

#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_style.h"
#include "platform/classes/persistent.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TBitmap;
class TWinControl;
class TcxRegion;

// The painted state of an edit button.
enum TcxEditButtonState : Byte
{
    ebsDisabled,
    ebsNormal,
    ebsPressed,
    ebsSelected // hot
};

// What a button looks like, kept apart from where it is so that two layouts can be compared.
struct TcxEditButtonViewInfoData
{
    TColor BackgroundColor = clBtnFace;
    AnsiString Caption;
    TAlignment ContentAlignment = taCenter;
    bool Default = false;
    bool Gradient = false;
    bool IsInplace = false;
    TcxEditButtonKind Kind = bkDown;
    bool LeftAlignment = false;
    bool Leftmost = false;
    bool NativeStyle = false;
    bool Rightmost = false;
    TcxEditButtonState State = ebsNormal;
    TcxEditButtonStyle Style = bts3D; // resolved: never btsDefault
    TColor TextColor = clDefault;     // clDefault: the view info's text colour
    bool Transparent = false;
    AnsiString VisibleCaption;
    bool PartiallyTransparent = false; // the native background lets the editor show through
    bool ComboBoxStyle = false; // the editor's one button, a drop-down one
    int NativePart = 0;
    int NativeState = 0;
};

// The computed state of one visible edit button: filled by the layout, drawn by the editor's view
// info.
class TcxEditButtonViewInfo : public TPersistent
{
    DECLARE_CLASS(TcxEditButtonViewInfo, TPersistent)

public:
    TcxEditButtonViewInfo() = default;

    // Copies what decides the painting: native state, background colour, bounds, style and state.
    void Assign(TPersistent* source) override;
    // The bounds when the painting differs from old's, else an empty region.
    virtual std::unique_ptr<TcxRegion> GetUpdateRegion(const TcxEditButtonViewInfo& old) const;
    // Invalidates the bounds moved by origin in control's window when the painting differs from
    // old's; answers whether it did.
    virtual bool Repaint(TWinControl* control, const TcxEditButtonViewInfo& old, const TPoint& origin);

    bool PaintsLike(const TcxEditButtonViewInfo& other) const;

    TRect Bounds;
    TcxEditButtonViewInfoData Data;
    TBitmap* Glyph = nullptr; // the button's own glyph; not owned
    bool EraseBackground = false;
    int ButtonIndex = 0; // in the properties' collection
    bool Stretchable = true;
    TRect VisibleBounds; // the part inside the editor
    int Width = 0;       // fixed width; 0: computed
};
