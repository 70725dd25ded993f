#pragma once

#include "controls/editors/edit_view_info.h"
#include "controls/foundation/container_view_info.h"
#include "platform/forms/control_types.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

#include <climits>
#include <memory>

class TControl;
class TcxCanvas;
class TcxCustomEditProperties;
class TcxCustomEditStyle;
class TcxCustomEditViewData;
class TcxLookAndFeel;
class IcxCustomInnerEdit;
class EditViewHost;

// What a size request is given: a height, a line count and a width (negative: no limit).
struct TcxEditSizeProperties
{
    int Height = -1;
    int MaxLineCount = 0;
    int Width = -1;
};

// The content parameters of a layout: the owner's outer border (turns on cxepoOuterBorder), the
// space between the client rectangle and the content, and size corrections.
struct TcxEditContentParams
{
    TRect ExternalBorderBounds;
    TRect Offsets;
    int Options = 2;
    int SizeCorrectionH = 0;
    int SizeCorrectionV = 0;
};

// Buttons view styles of the properties.
inline constexpr Byte kButtonsViewStyleNormal = 0;
inline constexpr Byte kButtonsViewStyleButtonsOnly = 1; // 2 is buttons only with the width sized to them

using TcxEditGetDefaultButtonWidthEvent =
    TDelegate<void(TcxCustomEditViewData* sender, int index, int& defaultWidth)>;
using TcxEditGetDisplayTextEvent = TDelegate<void(TcxCustomEditViewData* sender, AnsiString& text)>;

// Turns an editor's properties, style and the mouse and focus situation into a filled view info:
// state, border, colours, client rectangle, popup border style and the bounds and state of every
// visible edit button. It also measures editors. Every editor kind derives its own.
class TcxCustomEditViewData : public TObject
{
    DECLARE_CLASS(TcxCustomEditViewData, TObject)

public:
    TcxCustomEditViewData() = default;
    // Makes a view data of cls (a descendant of this class) for the properties and style.
    static std::unique_ptr<TcxCustomEditViewData> CreateOf(TClass cls, TcxCustomEditProperties* properties,
                                                          TcxCustomEditStyle* style, bool isInplace);
    // The constructor's work after the object exists: keeps the three, Initialize, InitCacheData.
    virtual void Setup(TcxCustomEditProperties* properties, TcxCustomEditStyle* style, bool isInplace);

    virtual void CalculateButtonNativeInfo(TcxEditButtonViewInfo& button);
    virtual bool CanPressButton(TcxCustomEditViewInfo* viewInfo, int index);
    virtual TcxContainerState GetContainerState(const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                                                bool isMouseEvent);
    virtual TRect GetDefaultContentOffsets();
    virtual void InitCacheData();
    virtual void GetEditContentParams(TcxEditContentParams& params);
    virtual void Initialize();
    virtual void EditValueToDisplayText(const Variant& value, AnsiString& text);
    virtual void GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize, TcxCustomEditViewInfo* viewInfo,
                                  TSize& minContentSize, const TcxEditSizeProperties& sizeProperties);
    virtual TSize InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                             const TcxEditSizeProperties& sizeProperties);
    virtual bool IsButtonPressed(TcxCustomEditViewInfo* viewInfo, int index);
    virtual void Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                           TcxCustomEditViewInfo* viewInfo, bool isMouseEvent);
    virtual void CalculateButtonBounds(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r, int index);
    virtual void CalculateButtonsViewInfo(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                          TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent);
    virtual void CalculateButtonViewInfo(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r, int index);
    virtual void EditValueToDrawValue(TcxCanvas*, const Variant&, TcxCustomEditViewInfo*) {}
    virtual TColor GetBorderColor();
    virtual TRect GetBorderExtent();
    virtual TcxEditBorderStyle GetBorderStyle();
    virtual TRect GetNativeBorderExtent(TcxCanvas* canvas);
    virtual TRect GetClientExtent(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo);
    virtual void CalculateFixedPartSize(TcxCanvas* canvas, const TcxEditSizeProperties& sizeProperties,
                                        TSize& fixedSize, TcxCustomEditViewInfo* viewInfo, TSize& minContentSize);
    virtual TSize GetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                     const TcxEditSizeProperties& sizeProperties);
    virtual TSize GetEditContentSizeCorrection();
    virtual bool HasShadow();
    virtual bool IsNativeStyle(TcxLookAndFeel* lookAndFeel);

    // Whether a mouse calculation at b would give what the last one (at a, into viewInfo) gave as
    // far as the base calculation reads the pointer: the hot state of the active area and the
    // button under it, with no mouse button held. A kind whose own calculation reads the pointer
    // in other ways must not be judged by this alone.
    bool IsSamePointerPart(const TcxCustomEditViewInfo* viewInfo, const TPoint& a, const TPoint& b);
    void GetDisplayTextForValue(const Variant& value, AnsiString& text);
    bool GetEditFocused();
    int GetPressedButtonIndex();
    Byte GetPaintOptions() const;
    TcxCustomEditStyle* GetStyle() const { return FStyle; }
    void SetStyle(TcxCustomEditStyle* value) { FStyle = value; }
    TcxCustomEditProperties* GetProperties() const { return FProperties; }
    TSize GetEditSize(TcxCanvas* canvas, const Variant& value, TcxCustomEditViewInfo* viewInfo,
                      const TcxEditSizeProperties& sizeProperties);
    TcxEditButtonStyle GetResolvedButtonStyle();
    TcxContainerState GetStoredContainerState() const { return FContainerState; }
    bool IsButtonsFillMode() const { return FButtonsFillMode; }

    // Set by the editor before each calculation.
    EditViewHost* Edit = nullptr; // link
    bool Enabled = true;
    bool Focused = false;
    bool IsDesigning = false;
    bool IsDescendantFlag = false;
    TRect InplaceOffsets; // border extent of an inplace editor, given by its owner
    TcxEditContentParams ContentParams;
    Byte PaintOptionBits = 0;
    int MaxLineCount = 0;
    TControl* HScrollBar = nullptr; // links: the edit's scroll bars
    TControl* VScrollBar = nullptr;
    // A preview draws no text; the text views draw the inner edit's selection when they paint
    // the text themselves.
    bool IsPreview = false;
    int SelStart = 0;
    int SelLength = 0;
    TColor SelectionColor = clDefault;
    TColor SelectionTextColor = clDefault;
    TObject* DescendantData = nullptr; // link; passed on to the view info

    TcxEditGetDefaultButtonWidthEvent OnGetDefaultButtonWidth;
    TcxEditGetDisplayTextEvent OnGetDisplayText;

    // The four button indexes of the last layout: first and last placed on each side.
    int LeftFirstButton = -1;
    int LeftLastButton = -1;
    int RightFirstButton = -1;
    int RightLastButton = -1;

protected:
    bool IsInplace() const { return FIsInplace; }
    bool IsNative() const { return FNativeStyle; }
    bool IsActiveOrHot() const { return FActiveOrHot; }
    const TcxCustomEditStyle* BaseStyle() const;
    int VisibleButtonCount() const { return FVisibleButtonCount; }

private:
    void CalculateState(const TRect& bounds, const TPoint& p, int button, TShiftState shift,
                        TcxCustomEditViewInfo* viewInfo, bool isMouseEvent);
    void CalculateContainerProperties(TcxCustomEditViewInfo* viewInfo);
    void TakeEditState(TcxCustomEditViewInfo* viewInfo);
    void CalculatePopupBorderStyle(TcxCustomEditViewInfo* viewInfo);
    bool AreButtonsHidden() const;
    void LayOutButtons(TcxCanvas* canvas, const TRect& bounds, TcxCustomEditViewInfo* viewInfo);
    void ShareSpareWidth(TcxCustomEditViewInfo* viewInfo, int spare, int usedWidth);
    void CalculateButtonStates(const TPoint& p, int button, TShiftState shift, TcxCustomEditViewInfo* viewInfo,
                               int previousPressed);
    TcxEditButtonState CalculateButtonState(const TPoint& p, int button, TShiftState shift,
                                            TcxCustomEditViewInfo* viewInfo, int index, int previousPressed);
    void SetSideFlags(TcxCustomEditViewInfo* viewInfo);
    void PrepareTextButtonFont(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool& prepared);

    bool FIsInplace = false;
    TcxCustomEditProperties* FProperties = nullptr; // link
    TcxCustomEditStyle* FStyle = nullptr;           // link; the editor's
    TRect FBounds;
    bool FButtonsFillMode = false;
    int FVisibleButtonCount = 0;
    TcxContainerState FContainerState{cxcsNormal};
    bool FFormattedByData = false;
    TAlignment FHorzAlignment = taLeftJustify;
    bool FNativeStyle = false;
    bool FActiveOrHot = false;
};
