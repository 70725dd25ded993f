#pragma once

#include "controls/foundation/canvas.h"
#include "controls/foundation/container_style.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/visual_styles.h"

#include <memory>

class TcxRegion;

// The visual states of a container. Hot is added to normal or focused.
enum TcxContainerStateItem : Byte
{
    cxcsNormal,
    cxcsFocused,
    cxcsDisabled,
    cxcsHot
};
using TcxContainerState = TSet<TcxContainerStateItem>;

// How hot tracking shows: off, not highlighted, or highlighted (focused or hot).
enum TcxContainerHotState : Byte
{
    chsNoHotTrack,
    chsNormal,
    chsSelected
};

// The geometry and colours of a container as last computed, and how it paints its border,
// background and shadow from them. Rectangles are in the container's client coordinates.
class TcxContainerViewInfo : public TObject
{
public:
    TcxContainerViewInfo() = default;

    virtual void DrawBorder(TcxCanvas* canvas, TRect r);
    virtual TcxContainerBorderStyle GetPaintBorderStyle() const { return BorderStyle; }
    virtual void DrawBackgroundAndBorder(TcxCanvas* canvas);
    virtual void AssignBackgroundColor(TColor color) { BackgroundColor = color; }
    // Copies what a descendant's painting needs of another view info (here the client rectangle).
    virtual void Assign(const TcxContainerViewInfo& source) { ClientRect = source.ClientRect; }
    // The area that differs from another view info and must be repainted (none here).
    virtual std::unique_ptr<TcxRegion> CalcUpdateRegion(const TcxContainerViewInfo& other) const;
    virtual void MoveBy(int dx, int dy);
    virtual void PaintOn(TcxCanvas* canvas) { DrawBackgroundAndBorder(canvas); }

    TColor BackgroundColor = clWindow;
    TColor BorderColor = clWindowFrame;
    TRect BorderRect;                              // inside the border margins
    TcxContainerBorderStyle BorderStyle = cbsNone; // as painted
    int BorderWidth = 0;
    TRect Bounds;     // 0, 0, width, height
    TRect ClientRect; // where the inner control goes
    TcxContainerState ContainerState{cxcsNormal};
    TcxBorders Edges = cxBordersAll;
    TcxContainerHotState HotState = chsNoHotTrack;
    int NativePart = 0;
    int NativeState = 0;
    bool NativeStyle = false;
    TcxLookAndFeelPainterClass Painter = nullptr; // the skin painter; none in this program
    bool Shadow = false;
    TdxThemedObjectType ThemedObjectType = totEdit;

protected:
    void DrawPaintedBackgroundAndBorder(TcxCanvas* canvas);
    void DrawNativeBackgroundAndBorder(TcxCanvas* canvas);
};

using TcxContainerViewInfoClass = std::unique_ptr<TcxContainerViewInfo> (*)();
template <typename T> std::unique_ptr<TcxContainerViewInfo> CreateContainerViewInfoOf()
{
    return std::make_unique<T>();
}
