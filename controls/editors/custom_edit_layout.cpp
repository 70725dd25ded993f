// How the base editor lays itself out and paints: its view data calculates the view info, which
// repaints what changed; automatic size; which of Height and Width are streamed.
#include "controls/editors/custom_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/edit_view_data.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/mouse.h"
#include "platform/user/window_api.h"

#include <utility>

TcxCustomEditViewInfo* TcxCustomEdit::GetEditViewInfo() const
{
    return static_cast<TcxCustomEditViewInfo*>(GetViewInfo());
}

std::unique_ptr<TcxCustomEditViewInfo> TcxCustomEdit::NewViewInfo()
{
    return std::unique_ptr<TcxCustomEditViewInfo>(
        static_cast<TcxCustomEditViewInfo*>(CreateObject(GetEditViewInfo()->ClassType())));
}

std::unique_ptr<TcxCustomEditViewInfo> TcxCustomEdit::CopyOfViewInfo()
{
    std::unique_ptr<TcxCustomEditViewInfo> copy = NewViewInfo();
    copy->Assign(*GetEditViewInfo());
    return copy;
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomEdit::CreateViewData()
{
    std::unique_ptr<TcxCustomEditViewData> viewData =
        GetActiveProperties()->CreateViewData(ActiveStyle(), FIsInplace, false);
    if (FIsInplace && FInplaceParamsValid)
        viewData->ContentParams = FInplaceContentParams;
    if (!IsInnerEditUnavailable())
        viewData->Edit = this;
    InitializeViewData(viewData.get());
    return viewData;
}

void TcxCustomEdit::InitializeViewData(TcxCustomEditViewData* viewData)
{
    viewData->Enabled = GetEnabled();
    viewData->Focused = IsFocused();
    viewData->IsDesigning = IsDesigning();
}

TcxCustomEditStyle* TcxCustomEdit::ActiveStyle()
{
    return static_cast<TcxCustomEditStyle*>(GetActiveStyle());
}

bool TcxCustomEdit::HasMouseCapture()
{
    return HandleAllocated() && GetCapture() == GetHandle();
}

bool TcxCustomEdit::IsInnerEditVisible()
{
    return FInnerEditControl != nullptr && FInnerEditControl->GetVisible();
}

TRect TcxCustomEdit::InnerEditBounds()
{
    return FInnerEditControl != nullptr ? FInnerEditControl->GetBoundsRect() : TRect();
}

bool TcxCustomEdit::RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent)
{
    if (!HandleAllocated() || FIsCreating || GetControlState().Contains(csDestroyingHandle) || IsDestroying()) {
        SetViewInfoCurrent(false);  // whatever changed meanwhile, the next paint works it out
        FViewInfoWorkedOut = false;
        FLookKeptSinceDeferral = false;
        return false;
    }
    if (FDeferRefreshes && !isMouseEvent) {
        DeferRefresh();
        if (!FRefreshesKeepView)
            FDeferredViewChanged = true;
        return false;
    }
    FRefreshPending = false;
    const std::unique_ptr<TcxCustomEditViewInfo> deferredFrom =
        std::exchange(FLookKeptSinceDeferral, false) ? CopyOfViewInfo() : nullptr;
    if (FPressedButton != -1 && !HasMouseCapture())
        FPressedButton = -1;
    std::unique_ptr<TcxCustomEditViewInfo> previous;
    if (isMouseEvent)
        previous = CopyOfViewInfo();
    {
        std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
        viewData->Calculate(GetCxCanvas(), Rect(0, 0, GetWidth(), GetHeight()), p, button, shift, GetEditViewInfo(),
                            isMouseEvent);
    }
    SetViewInfoCurrent(true);
    FViewInfoWorkedOut = true;
    const TRect innerRect = IsInnerEditTextPainted() && FInnerEditControl != nullptr
                                ? FInnerEditControl->GetBoundsRect()
                                : TRect();
    const TRect innerBounds = InnerEditBounds();
    const bool changed = RepaintRefreshed(previous.get(), deferredFrom.get(), innerRect);
    if (previous != nullptr && !changed)
        return false;
    AdjustInnerControl();
    // Repainting only the changes assumed the inner edit stays where it was.
    if (deferredFrom != nullptr && InnerEditBounds() != innerBounds)
        GetEditViewInfo()->RepaintChanges(this, InnerEditBounds(), nullptr);
    if (HandleAllocated()) {
        FNonClientCalculationOff = true;
        TcxEditScopeExit on([this] { FNonClientCalculationOff = false; });
        UpdateWindowRegion();
    }
    if (previous != nullptr)
        ProcessViewInfoChanges(previous.get(), isMouseEvent);
    return true;
}

// A deferred refresh leaves the work to the next paint. While the inner edit shows the text, or the
// kind compares what it draws itself, the look on the screen is kept: the refresh at the paint
// repaints only what differs from it. The update that brings the paint (after the input queued
// meanwhile, such as a key's release) goes under the inner edit, which covers it, so it paints
// nothing itself; without a visible inner edit it goes to the buttons, which a drop or close
// repaints anyway.
void TcxCustomEdit::DeferRefresh()
{
    if (FRefreshPending)
        return;
    FRefreshPending = true;
    FDeferredViewChanged = false;
    if (FViewInfoWorkedOut && CanKeepLookThroughDeferral()) {
        FLookKeptSinceDeferral = true;
        FInnerBoundsBeforeDeferral = InnerEditBounds();
        FBoundsBeforeDeferral = GetEditViewInfo()->Bounds;
        const TRect trigger = DeferralPaintTrigger();
        InvalidateRect(GetHandle(), RectIsEmpty(trigger) ? nullptr : &trigger, FALSE);
        return;
    }
    InvalidateRect(GetHandle(), nullptr, FALSE);
}

std::unique_ptr<TcxCustomEditViewInfo> TcxCustomEdit::CopyOfLookKeptForOwnText()
{
    if (!FRefreshPending || !FLookKeptSinceDeferral || IsInnerEditTextPainted())
        return nullptr;
    return CopyOfViewInfo();
}

bool TcxCustomEdit::CanKeepLookThroughDeferral()
{
    if (IsInnerEditTextPainted())
        return IsInnerEditVisible() && !RectIsEmpty(InnerEditBounds());
    return GetEditViewInfo()->ComparesOwnContent();
}

TRect TcxCustomEdit::DeferralPaintTrigger()
{
    if (IsInnerEditVisible() && !RectIsEmpty(InnerEditBounds()))
        return InnerEditBounds();
    TcxCustomEditViewInfo* info = GetEditViewInfo();
    TRect buttons{};
    for (int i = 0; i < info->ButtonCount(); ++i)
        UnionRect(buttons, buttons, RectOffset(info->Button(i).Bounds, info->Left, info->Top));
    return buttons;
}

// At the paint: when every refresh deferred meanwhile kept the view (a button pressed and
// released again, a new text its inner edit shows), the view worked out before still holds and
// the look on the screen with it.
void TcxCustomEdit::FinishDeferredRefresh()
{
    if (!FDeferredViewChanged && FViewInfoWorkedOut && FLookKeptSinceDeferral &&
        CanRepaintOnlyChangesSinceDeferral() && GetEditViewInfo()->Bounds == Rect(0, 0, GetWidth(), GetHeight()) &&
        IsWorkedOutViewCurrent()) {
        FRefreshPending = false;
        FLookKeptSinceDeferral = false;
        return;
    }
    RefreshAtCursor();
}

// Outside the inner edit an editor shows its frame, background and buttons; they are compared
// with the look before the deferral as long as the inner edit still paints the text (or the kind
// compares the text it draws itself), the inner edit stays in place and the editor keeps its
// bounds.
bool TcxCustomEdit::CanRepaintOnlyChangesSinceDeferral()
{
    const bool comparable = IsInnerEditTextPainted() ? IsInnerEditVisible() : GetEditViewInfo()->ComparesOwnContent();
    return comparable && InnerEditBounds() == FInnerBoundsBeforeDeferral &&
           GetEditViewInfo()->Bounds == FBoundsBeforeDeferral;
}

// Invalidates what a refresh changed: against the look a mouse event found, against the look
// before deferred refreshes, or, knowing neither, all of the editor outside the inner edit. True
// when the look may have changed.
bool TcxCustomEdit::RepaintRefreshed(const TcxCustomEditViewInfo* previous, const TcxCustomEditViewInfo* deferredFrom,
                                     const TRect& innerRect)
{
    TcxCustomEditViewInfo* info = GetEditViewInfo();
    if (deferredFrom != nullptr && !CanRepaintOnlyChangesSinceDeferral()) {
        info->RepaintChanges(this, innerRect, nullptr);
        return true;
    }
    const bool changed = info->RepaintChanges(this, innerRect, previous != nullptr ? previous : deferredFrom);
    return changed || deferredFrom != nullptr;
}

void TcxCustomEdit::RefreshAtCursor()
{
    RefreshContainer(ScreenToClient(Mouse()->GetCursorPos()), 0, KeyboardStateToShiftState(), false);
}

// --- Size ---------------------------------------------------------------------------------------

bool TcxCustomEdit::CanAutoSize()
{
    return FAutoSize && !FIsInplace;
}

bool TcxCustomEdit::CanAutoWidth()
{
    return GetActiveProperties()->GetButtonsViewStyle() == 2;
}

void TcxCustomEdit::GetEditSizeProperties(TcxEditSizeProperties& sizeProperties)
{
    sizeProperties.Height = -1;
    sizeProperties.MaxLineCount = 1;
    sizeProperties.Width = GetWidth();
}

void TcxCustomEdit::ApplyAutoSize(Integer& width, Integer& height)
{
    if (!CanAutoSize())
        return;
    const TSize size = MeasureAutoSize();
    const TAlign align = GetAlign();
    if (CanAutoWidth() && align != alTop && align != alBottom && align != alClient)
        width = size.cx;
    if (align != alLeft && align != alRight && align != alClient)
        height = size.cy;
}

bool TcxCustomEdit::IsAutoSizeIndependentOfValue()
{
    if (!CanAutoSize())
        return true;
    TcxEditSizeProperties sizeProperties;
    GetEditSizeProperties(sizeProperties);
    return AutoSizeReuse(sizeProperties) == TcxAutoSizeReuse::AnyValue;
}

// The base editor's size may hang on anything its kind draws: it is measured every time.
TcxAutoSizeReuse TcxCustomEdit::AutoSizeReuse(const TcxEditSizeProperties&)
{
    return TcxAutoSizeReuse::Never;
}

TcxEditAutoSizeSources TcxCustomEdit::AutoSizeSources(const TcxEditSizeProperties& sizeProperties,
                                                      TcxAutoSizeReuse reuse)
{
    TcxEditAutoSizeSources sources;
    sources.Style = ActiveStyle();
    sources.Properties = GetActiveProperties();
    sources.Enabled = GetEnabled();
    sources.Focused = IsFocused();
    sources.SizeProperties = sizeProperties;
    if (TSizeConstraints* constraints = SizeConstraints()) {
        sources.MinWidth = constraints->GetMinWidth();
        sources.MaxWidth = constraints->GetMaxWidth();
        sources.MinHeight = constraints->GetMinHeight();
        sources.MaxHeight = constraints->GetMaxHeight();
    }
    sources.HasValue = reuse == TcxAutoSizeReuse::SameValue;
    if (sources.HasValue)
        sources.Value = GetEditValue();
    return sources;
}

namespace
{
bool SameAutoSizeSources(const TcxEditAutoSizeSources& a, const TcxEditAutoSizeSources& b)
{
    const TcxEditSizeProperties& sa = a.SizeProperties;
    const TcxEditSizeProperties& sb = b.SizeProperties;
    return a.Style == b.Style && a.Properties == b.Properties && a.Enabled == b.Enabled && a.Focused == b.Focused &&
           sa.Height == sb.Height && sa.MaxLineCount == sb.MaxLineCount && sa.Width == sb.Width &&
           a.MinWidth == b.MinWidth && a.MaxWidth == b.MaxWidth && a.MinHeight == b.MinHeight &&
           a.MaxHeight == b.MaxHeight && a.HasValue == b.HasValue &&
           (!a.HasValue || VarEqualsSameType(a.Value, b.Value));
}
} // namespace

TSize TcxCustomEdit::MeasureAutoSize()
{
    TcxEditSizeProperties sizeProperties;
    GetEditSizeProperties(sizeProperties);
    const TcxAutoSizeReuse reuse = AutoSizeReuse(sizeProperties);
    TcxEditAutoSizeSources sources = AutoSizeSources(sizeProperties, reuse);
    if (reuse != TcxAutoSizeReuse::Never && FMeasuredAutoSize && SameAutoSizeSources(FMeasuredAutoSize->Sources, sources))
        return FMeasuredAutoSize->Size;
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    TcxScreenCanvas canvas;
    const TSize size = viewData->GetEditSize(&canvas, GetEditValue(), nullptr, sizeProperties);
    if (reuse != TcxAutoSizeReuse::Never)
        FMeasuredAutoSize = TcxEditAutoSizeMeasure{std::move(sources), size};
    else
        FMeasuredAutoSize.reset();
    return size;
}

bool TcxCustomEdit::CanResize(Integer& newWidth, Integer& newHeight)
{
    const bool result = TcxContainer::CanResize(newWidth, newHeight);
    // New bounds are measured afresh.
    FMeasuredAutoSize.reset();
    if (result && !IsLoading())
        ApplyAutoSize(newWidth, newHeight);
    return result;
}

// A style's font, colours or look may size the editor.
void TcxCustomEdit::StyleChanged(TObject* sender)
{
    FMeasuredAutoSize.reset();
    TcxContainer::StyleChanged(sender);
}

void TcxCustomEdit::AdjustInnerControl()
{
    if (!HandleAllocated() || IsDestroying())
        return;
    Integer width = GetWidth();
    Integer height = TControl::GetHeight();
    ApplyAutoSize(width, height);
    // Setting the bounds the editor has would measure its automatic size a second time, to the
    // same result, and move nothing.
    if (width != GetWidth() || height != TControl::GetHeight())
        SetBounds(GetLeft(), GetTop(), width, height);
    if (FInnerEdit != nullptr)
        AdjustInnerEditPosition();
}

void TcxCustomEdit::EnsureHandleForAutoSize()
{
    if (FHandleGuard || !CanAutoSize() || HandleAllocated() || GetParent() == nullptr)
        return;
    FHandleGuard = true;
    TcxEditScopeExit clear([this] { FHandleGuard = false; });
    HandleNeeded();
}

void TcxCustomEdit::SetAutoSize(bool value)
{
    if (value == FAutoSize || FIsInplace)
        return;
    FAutoSize = value;
    FMeasuredAutoSize.reset();
    if (value) {
        EnsureHandleForAutoSize();
        AdjustInnerControl();
        RefreshForMousePosition();
    }
}

Integer TcxCustomEdit::GetHeight()
{
    EnsureHandleForAutoSize();
    return TControl::GetHeight();
}

void TcxCustomEdit::RequestAlign()
{
    TcxContainer::RequestAlign();
    RefreshForMousePosition();
}

void TcxCustomEdit::DefineProperties(TFiler& filer)
{
    TcxContainer::DefineProperties(filer);
    auto* ancestor = dynamic_cast<TControl*>(filer.Ancestor());
    const Integer height = TControl::GetHeight();
    const bool storeHeight = !CanAutoSize() && (ancestor == nullptr || ancestor->GetHeight() != height);
    const bool storeWidth =
        !(CanAutoSize() && CanAutoWidth()) && (ancestor == nullptr || ancestor->GetWidth() != GetWidth());
    filer.DefineProperty(
        "Height", [this](TReader& reader) { SetHeight(Integer(reader.ReadInteger())); },
        [this](TWriter& writer) { writer.WriteInteger(TControl::GetHeight()); }, storeHeight);
    filer.DefineProperty(
        "Width", [this](TReader& reader) { SetWidth(Integer(reader.ReadInteger())); },
        [this](TWriter& writer) { writer.WriteInteger(GetWidth()); }, storeWidth);
}

TRect TcxCustomEdit::CalcBorderMargins()
{
    const TcxContainerViewInfo* viewInfo = GetViewInfo();
    return Rect(viewInfo->BorderRect.Left - viewInfo->Bounds.Left, viewInfo->BorderRect.Top - viewInfo->Bounds.Top,
                 viewInfo->Bounds.Right - viewInfo->BorderRect.Right,
                 viewInfo->Bounds.Bottom - viewInfo->BorderRect.Bottom);
}

TcxContainerStyleValues TcxCustomEdit::GetUnusedStyleValues() const
{
    // The buttons and popup values of the editor style do not apply to the base editor.
    return TcxContainerStyleValues{} + svButtonStyle + svButtonTransparency + svPopupBorderStyle +
           svGradientButtons;
}

// --- Painting ---------------------------------------------------------------------------------

void TcxCustomEdit::Paint()
{
    if (IsDataAwarePaintCopy()) {
        DrawAsCopy();
        return;
    }
    TcxContainer::Paint();
}

void TcxCustomEdit::DrawAsCopy()
{
    std::unique_ptr<TcxCustomEditViewInfo> viewInfo = NewViewInfo();
    viewInfo->Edit = this;
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    Variant value;
    FDataBinding->ReadStoredValue(value);
    viewData->EditValueToDrawValue(GetCxCanvas(), value, viewInfo.get());
    viewData->Calculate(GetCxCanvas(), Rect(0, 0, GetWidth(), GetHeight()), Point(-1, -1), 0, {}, viewInfo.get(),
                        false);
    viewInfo->PaintOn(GetCxCanvas());
}
