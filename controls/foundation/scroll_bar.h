#pragma once

#include "controls/foundation/foundation_fwd.h"
#include "controls/foundation/look_and_feel.h"
#include "controls/foundation/scroll_bar_layout.h"
#include "controls/foundation/skin_handler.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/std_scroll_bar.h"
#include "platform/gdi/system_colors.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

class TBitmap;
class TcxCanvas;
class TcxTimer;
class TdxThemeChangedNotificator;

inline constexpr std::string_view SScrollBarRange = "Scrollbar property out of range";

// A scroll bar drawn entirely by the look-and-feel painter: two arrows, a thumb and two page
// areas, painted off-screen and copied in one blit. Arrow and page presses repeat on a timer
// (400 ms, then every 60 ms); the thumb drags with a snap-back area around the bar. A skin would
// find it through the skin-handler interface.
class TcxScrollBar : public TCustomControl, public IcxSkinHandler
{
    DECLARE_CLASS(TcxScrollBar, TCustomControl)

public:
    explicit TcxScrollBar(TComponent* owner);
    ~TcxScrollBar() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override
    {
        return QueryInterfaces<IcxSkinHandler, IInterface>(this, iid, object);
    }
    Integer _AddRef() override { return -1; }
    Integer _Release() override { return -1; }

    // The one way the range and position change. Raises EInvalidOperation ("Scrollbar property
    // out of range") before anything changes when max < min or the page exceeds the range.
    void SetScrollParams(Integer min, Integer max, Integer position, Integer pageSize, bool redraw = true);

    TScrollBarKind GetKind() const { return FKind; }
    void SetKind(TScrollBarKind value);
    Integer GetMin() const { return FRange.Min; }
    void SetMin(Integer value) { SetScrollParams(value, FRange.Max, FRange.Position, FRange.PageSize); }
    Integer GetMax() const { return FRange.Max; }
    void SetMax(Integer value) { SetScrollParams(FRange.Min, value, FRange.Position, FRange.PageSize); }
    Integer GetPosition() const { return FRange.Position; }
    void SetPosition(Integer value) { SetScrollParams(FRange.Min, FRange.Max, value, FRange.PageSize); }
    Integer GetPageSize() const { return FRange.PageSize; }
    void SetPageSize(Integer value) { SetScrollParams(FRange.Min, FRange.Max, FRange.Position, value); }
    SmallInt GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(SmallInt value) { FSmallChange = value; }
    SmallInt GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(SmallInt value) { FLargeChange = value; }
    bool GetUnlimitedTracking() const { return FUnlimitedTracking; }
    void SetUnlimitedTracking(bool value) { FUnlimitedTracking = value; }
    TcxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
    void SetLookAndFeel(TcxLookAndFeel* value) { FLookAndFeel->Assign(value); }

    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

    TcxScrollBarPart GetPartAt(const TPoint& point) const { return FLayout.PartAt(point); }
    const ScrollBarLayout& GetLayout() const { return FLayout; }
    TcxScrollBarPart GetHotPart() const { return FHotPart; }
    TcxScrollBarPart GetPressedPart() const { return FPressedPart; }
    Integer GetMinThumbLength() const { return FMinThumbLength; }

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

protected:
    virtual void Change();
    virtual void Scroll(TScrollCode scrollCode, Integer& scrollPos);
    virtual void MouseEnter(TControl* control);
    virtual void MouseLeave(TControl* control);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void MouseMove(TShiftState shift, Integer x, Integer y) override;
    void MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;
    void Loaded() override;

    TcxCustomLookAndFeelPainter* GetPainter() const;
    void DoScroll(TScrollCode scrollCode);
    void ScrollByPart(TcxScrollBarPart part);
    void StopTracking();
    void CalcArrowRects();

private:
    friend struct ClassDescription<TcxScrollBar>;
    ScrollBarMetrics Metrics() const;
    void CalcThumbRect() { FLayout.CalcThumbRect(Metrics(), FRange); }
    void CalcMinThumbSize();
    TcxButtonState GetPartPaintState(TcxScrollBarPart part) const;
    bool IsArrowOrPage(TcxScrollBarPart part) const { return part != sbpNone && part != sbpThumbnail; }
    bool ShowsHotParts() const;
    void RepeatTimerHandler(TObject* sender);
    void TrackThumb(const TPoint& point);
    void LookAndFeelChanged(TcxLookAndFeel* sender, TcxLookAndFeelValues changed);
    // A new theme can change the gripper's size and the page colours, and with them the bar.
    void ThemeChanged();
    void RefreshPageAfterColorChange();

    // Everything the off-screen picture shows: it is drawn again only when this differs from what
    // it was drawn for (a bar shown again as it was, a list dropped again, costs only the blit).
    struct PictureKey
    {
        const TcxCustomLookAndFeelPainter* Painter = nullptr;
        bool Horizontal = false;
        TRect Client;
        std::array<TRect, 5> PartRects{};
        std::array<TcxButtonState, 5> PartStates{};
        std::array<DWORD, kSysColorCount> SystemColors{};
        bool operator==(const PictureKey&) const = default;
    };
    PictureKey CurrentPictureKey();
    void DrawPicture();
    void ForgetPicture() { FPictureDrawnFor.reset(); }

    std::unique_ptr<TBitmap> FBitmap;
    std::optional<PictureKey> FPictureDrawnFor;
    TcxScrollBarPart FPressedPart = sbpNone;
    TcxScrollBarPart FHotPart = sbpNone;
    std::unique_ptr<TcxTimer> FTimer;
    std::unique_ptr<TcxCanvas> FCanvas;
    std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
    std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
    Integer FMinThumbLength = 8;
    ScrollBarLayout FLayout;
    TScrollBarKind FKind = sbHorizontal;
    ScrollBarRange FRange;
    Integer FSavePosition = 0;
    TPoint FSaveThumbOrigin;
    TPoint FSavePoint;
    SmallInt FSmallChange = 1;
    SmallInt FLargeChange = 1;
    bool FUnlimitedTracking = false;
    bool FThumbDragged = false;  // the pressed thumb has left the place it was grabbed at
};

// The width of a vertical and the height of a horizontal system scroll bar.
TSize GetScrollBarSize();
