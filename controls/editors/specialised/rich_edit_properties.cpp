// The rich-text editor's settings, and how rich text is measured and painted without a live
// window: through hidden rich edits that live on a hidden window of their own.
#include "controls/editors/specialised/rich_edit_properties.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_style.h"
#include "controls/editors/specialised/rich_edit.h"
#include "controls/editors/specialised/rich_inner_edit.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/message_window.h"
#include "controls/foundation/region.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/colors.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_caps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/streams.h"
#include "platform/user/rich_edit.h"
#include "platform/user/window_api.h"

#include <memory>

namespace
{


// The hidden window the hidden edits are children of, and the edits themselves.
struct HiddenEdits
{
    // Members are destroyed in reverse order of declaration, so Window, declared first, goes last
    // and outlives the edits that are its children. Keep it first.
    std::unique_ptr<TcxMessageWindow> Window;
    std::unique_ptr<TcxRichInnerEdit> Render;
    std::unique_ptr<TcxRichInnerEdit> Convert;
};

// The static is built on the first call. FreeRichHiddenEdits empties its pointers but leaves the
// struct in place, so a later request simply fills it again.
HiddenEdits& Hidden()
{
    static HiddenEdits edits;
    return edits;
}

// Takes the slot itself by reference, so the first request creates the edit in place and later
// ones return the same object. The slot keeps ownership; callers get a borrowed pointer that is
// good until FreeRichHiddenEdits.
TcxRichInnerEdit* HiddenEdit(std::unique_ptr<TcxRichInnerEdit>& edit)
{
    if (edit != nullptr)
        return edit.get();
    HiddenEdits& hidden = Hidden();
    if (hidden.Window == nullptr)
        hidden.Window = std::make_unique<TcxMessageWindow>();
    edit = std::make_unique<TcxRichInnerEdit>(nullptr);
    // The parent has to be set before HandleNeeded, because a child window cannot be created
    // without one.
    edit->SetParentWindow(hidden.Window->GetHandle());
    edit->SetBounds(0, 0, 200, 100);
    edit->HandleNeeded();
    // With an empty event mask the control sends its parent no change or selection notifications
    // while text is loaded for drawing or conversion.
    SendMessage(edit->GetHandle(), EM_SETEVENTMASK, 0, 0);
    return edit.get();
}

// Loads text into a hidden edit: as text in memo mode, else through its lines (rich text, or
// plain text when that fails).
void LoadHiddenEdit(TcxRichInnerEdit* edit, const AnsiString& text)
{
    if (edit->GetMemoMode()) {
        edit->SetText(text);
        return;
    }
    TStringStream source(text);
    edit->GetRichLines()->LoadFromStream(&source);
}

// Lays the hidden edit's text out on the DC in pages of the rectangle's width: draws the first
// page (measure false) or answers the height of all pages in pixels (measure true).
Integer FormatRichText(HWND wnd, HDC dc, const TRect& r, bool measure)
{
    // A null range makes the control drop the formatting it cached for an earlier device. It is
    // sent before the work and again after it, so nothing measured for one DC is reused for
    // another.
    SendMessage(wnd, EM_FORMATRANGE, 0, 0);
    FORMATRANGE range;
    range.hdc = dc;
    range.hdcTarget = dc;
    // The control lays out in twips, 1440 to the inch. At 96 dots per inch a width of 192 pixels
    // becomes 192 * 1440 / 96 = 2880 twips.
    const LONG width = LONG(r.Width()) * kTwipsPerInch / GetDeviceCaps(dc, LOGPIXELSX);
    // Measuring uses pages one inch high whatever the rectangle's height, so callers may pass a
    // rectangle of height 0.
    const LONG height = measure ? kTwipsPerInch : LONG(r.Height()) * kTwipsPerInch / GetDeviceCaps(dc, LOGPIXELSY);
    const TRect page{0, 0, width, height};
    range.rcPage = page;
    range.rc = page;
    range.chrg = {0, -1};
    Integer result = 0;
    if (!measure) {
        // The returned position is ignored: text that does not fit the rectangle's height is left
        // undrawn.
        SendMessage(wnd, EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
    } else {
        LONG twips = 0;
        for (LONG first = 0;;) {
            // The control writes the height it really used into rc, so each page must start again
            // from the full rectangle.
            range.rc = page;
            range.chrg = {first, -1};
            const auto next = LONG(SendMessage(wnd, EM_FORMATRANGE, 0, reinterpret_cast<LPARAM>(&range)));
            // The message returns the first character of the next page. When that does not move
            // forward the text is finished, or nothing fitted; stopping here keeps the loop from
            // running forever, and that last page adds no height.
            if (next <= first)
                break;
            twips += range.rc.Bottom - range.rc.Top;
            first = next;
        }
        // Multiplying before dividing keeps the precision, and the remainder is cut off: 2890
        // twips at 96 dots per inch give 2890 * 96 / 1440 = 192 pixels.
        result = Integer(twips * GetDeviceCaps(dc, LOGPIXELSY) / kTwipsPerInch);
    }
    SendMessage(wnd, EM_FORMATRANGE, 0, 0);
    return result;
}

}  // namespace

TcxRichInnerEdit* RichRenderEdit()
{
    return HiddenEdit(Hidden().Render);
}

// Conversion has an edit of its own, so the modes, alignment and colours that DrawRichText sets on
// the rendering edit do not reach it.
TcxRichInnerEdit* RichConvertEdit()
{
    return HiddenEdit(Hidden().Convert);
}

// Releases the children before their parent window. The null pointers left behind let HiddenEdit
// create everything anew if it is called again.
void FreeRichHiddenEdits()
{
    HiddenEdits& hidden = Hidden();
    hidden.Render.reset();
    hidden.Convert.reset();
    hidden.Window.reset();
}

AnsiString RichTextToPlainText(const AnsiString& text)
{
    // Text that is not rich source returns at once, without creating the hidden window.
    if (!IsRichText(text))
        return text;
    TcxRichInnerEdit* edit = RichConvertEdit();
    if (edit->GetPlainText())
        edit->SetText(text);
    else
        LoadHiddenEdit(edit, text);
    return edit->GetText();
}

void DrawRichText(HDC dc, const TRect& r, const AnsiString& text, Integer& height, bool measure, TColor textColor,
                  TColor backgroundColor, TFont* font, TcxCustomRichEditProperties* properties)
{
    if (!measure) {
        // Drawing starts at the DC's origin; only the size of r counts. For a rectangle from (5,
        // 3) to (105, 43) the area filled is (0, 0) to (100, 40), so the caller must place the
        // result itself.
        const TRect area{0, 0, r.Width(), r.Height()};
        FillRect(dc, &area, GetCachedSolidBrush(backgroundColor));
    }
    TcxRichInnerEdit* edit = RichRenderEdit();
    // The modes must be set before loading, because LoadHiddenEdit chooses between plain text and
    // the lines by the edit's memo mode.
    edit->SetMemoMode(properties->GetMemoMode());
    edit->SetPlainText(properties->GetPlainText());
    edit->SetAlignment(properties->GetMemoAlignment());
    edit->HandleNeeded();
    // The event mask belongs to the window, so it is cleared again in case the settings above led
    // to a new one.
    SendMessage(edit->GetHandle(), EM_SETEVENTMASK, 0, 0);
    LoadHiddenEdit(edit, text);
    // Rich source brings its own fonts and colours, so the editor's are applied only to plain text
    // or in a plain mode. This comes after loading, when the text is already in place.
    if (!IsRichText(text) || properties->IsPlainTextUsed()) {
        edit->GetDefAttributes()->Assign(font);
        edit->GetDefAttributes()->SetColor(textColor);
    }
    SendMessage(edit->GetHandle(), EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(backgroundColor)));
    const Integer measured = FormatRichText(edit->GetHandle(), dc, r, measure);
    // When drawing, the caller's height is left untouched.
    if (measure)
        height = measured;
}

// --- Settings --------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomRichEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomRichEditProperties)

template <> void ClassDescription<TcxRichEditProperties>::Describe(TClassTables& t)
{
    using P = TcxRichEditProperties;
    t.Property("Alignment", &P::GetMemoAlignment, &P::SetMemoAlignment, AlignmentInfo)
        .Stored(&P::IsMemoAlignmentStored);
    t.Property("AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(false);
    // The defaults of HideScrollBars, MemoMode, PlainText and SelectionBar match the field
    // initialisers in TcxCustomRichEditProperties; change both together.
    t.Property("HideScrollBars", &P::GetHideScrollBars, &P::SetHideScrollBars).Default(true);
    t.Property("HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
    t.Property("MemoMode", &P::GetMemoMode, &P::SetMemoMode).Default(false);
    t.Property("OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
    t.Property("PlainText", &P::GetPlainText, &P::SetPlainText).Default(false);
    t.Property("ScrollBars", &P::GetScrollBars, &P::SetScrollBars, ScrollStyleInfo).Default(ssNone);
    t.Property("SelectionBar", &P::GetSelectionBar, &P::SetSelectionBar).Default(false);
    t.Property("VisibleLineCount", &P::GetVisibleLineCount, &P::SetVisibleLineCount).Default(0);
    t.Property("WantReturns", &P::GetWantReturns, &P::SetWantReturns).Default(true);
    t.Property("WantTabs", &P::GetWantTabs, &P::SetWantTabs).Default(false);
    t.Property("WordWrap", &P::GetWordWrap, &P::SetWordWrap).Default(true);
    PublishEditProperties(t, "AssignedValues ClearKey ImeMode ImeName MaxLength OnChange OnEditValueChanged");
    t.Field("OnProtectChange", &P::OnProtectChange);
    t.Field("OnResizeRequest", &P::OnResizeRequest);
    t.Field("OnSaveClipboard", &P::OnSaveClipboard);
    t.Field("OnSelectionChange", &P::OnSelectionChange);
}
IMPLEMENT_CLASS(TcxRichEditProperties)

TcxCustomRichEditProperties::TcxCustomRichEditProperties(TPersistent* owner) : TcxCustomMemoProperties(owner)
{
    FHideScrollBars = true;
}

// Shared by the four boolean setters. Setting the value a flag already has returns early, so
// Changed is called only for a real change.
void TcxCustomRichEditProperties::SetFlag(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

void TcxCustomRichEditProperties::SetHideScrollBars(bool value)
{
    SetFlag(FHideScrollBars, value);
}

void TcxCustomRichEditProperties::SetMemoMode(bool value)
{
    SetFlag(FMemoMode, value);
}

void TcxCustomRichEditProperties::SetPlainText(bool value)
{
    SetFlag(FPlainText, value);
}

void TcxCustomRichEditProperties::SetSelectionBar(bool value)
{
    SetFlag(FSelectionBar, value);
}

void TcxCustomRichEditProperties::Assign(TPersistent* source)
{
    auto* rich = dynamic_cast<TcxCustomRichEditProperties*>(source);
    // A source of another class has no rich settings to give, so only the inherited part is
    // assigned.
    if (rich == nullptr) {
        TcxCustomMemoProperties::Assign(source);
        return;
    }
    BeginUpdate();
    // Pairs EndUpdate with BeginUpdate on every way out, including an exception, and after the
    // event handlers below have been copied.
    TcxEditScopeExit end([this] { EndUpdate(); });
    TcxCustomMemoProperties::Assign(source);
    SetHideScrollBars(rich->FHideScrollBars);
    SetMemoMode(rich->FMemoMode);
    SetPlainText(rich->FPlainText);
    SetSelectionBar(rich->FSelectionBar);
    OnProtectChange = rich->OnProtectChange;
    OnResizeRequest = rich->OnResizeRequest;
    OnSaveClipboard = rich->OnSaveClipboard;
    OnSelectionChange = rich->OnSelectionChange;
}

// This class, the control and the view info named by the next two methods belong together: the
// view data casts to the rich properties unchecked, and fills RichText and Properties only in a
// TcxCustomRichEditViewInfo.
TClass TcxCustomRichEditProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomRichEditViewData>();
}

TClass TcxCustomRichEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxRichEdit>();
}

TClass TcxCustomRichEditProperties::GetViewInfoClass() const
{
    return ClassOf<TcxCustomRichEditViewInfo>();
}

WideString TcxCustomRichEditProperties::GetDisplayText(const Variant& editValue, bool fullText, bool isInplace)
{
    Variant value = editValue;
    // With PlainText alone the value is taken literally, so rich source such as "{\rtf1 ...}" is
    // shown as typed. Memo mode converts it, even when PlainText is set as well.
    if ((FMemoMode || !FPlainText) && !VarIsNull(editValue) && IsRichText(VarToStr(editValue)))
        value = Variant(RichTextToPlainText(VarToStr(editValue)));
    return TcxCustomMemoProperties::GetDisplayText(value, fullText, isInplace);
}

TcxEditSupportedOperations TcxCustomRichEditProperties::GetSupportedOperations() const
{
    return {TcxEditSupportedOperation(1), TcxEditSupportedOperation(2), TcxEditSupportedOperation(4)};
}

// --- Measuring -------------------------------------------------------------------------------------

TcxCustomRichEditProperties* TcxCustomRichEditViewData::RichProperties()
{
    return static_cast<TcxCustomRichEditProperties*>(GetProperties());
}

TSize TcxCustomRichEditViewData::InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                                           const TcxEditSizeProperties& sizeProperties)
{
    // Without a given width, or with a fixed number of visible lines, the height does not depend
    // on the rich layout, and the memo's own calculation is used.
    if (sizeProperties.Width == -1 || RichProperties()->GetVisibleLineCount() > 0)
        return TcxCustomMemoViewData::InternalGetEditContentSize(canvas, value, sizeProperties);
    TSize size{sizeProperties.Width, 0};
    // A memory DC is enough because nothing is drawn; being compatible with the canvas, it
    // measures at the same resolution.
    const HDC dc = CreateCompatibleDC(canvas->GetHandle());
    Integer height = 0;
    // The two colours do not affect the measured height; the font does, for plain text.
    DrawRichText(dc, TRect{0, 0, sizeProperties.Width, 0}, VarIsNull(value) ? AnsiString() : VarToStr(value), height,
                 true, clBlack, clWhite, GetStyle()->GetFont(), RichProperties());
    DeleteDC(dc);
    size.cy = height;
    // A height of 0 is passed on as it is, without the correction.
    if (size.cy > 0)
        size.cy += GetEditContentSizeCorrection().cy;
    return size;
}

void TcxCustomRichEditViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                          TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomMemoViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    if (auto* rich = dynamic_cast<TcxCustomRichEditViewInfo*>(viewInfo)) {
        // Only a link is stored, so the properties must outlive any painting done with this view
        // info.
        rich->Properties = RichProperties();
        // Each calculation discards the drawn image, even if nothing changed; DrawText relies on
        // this to notice new sizes and colours.
        rich->CacheDirty = true;
    }
}

void TcxCustomRichEditViewData::EditValueToDrawValue(TcxCanvas* canvas, const Variant& value,
                                                     TcxCustomEditViewInfo* viewInfo)
{
    TcxCustomMemoViewData::EditValueToDrawValue(canvas, value, viewInfo);
    if (auto* rich = dynamic_cast<TcxCustomRichEditViewInfo*>(viewInfo)) {
        rich->RichText = VarIsNull(value) ? AnsiString() : VarToStr(value);
        rich->CacheDirty = true;
    }
}

IMPLEMENT_CLASS(TcxCustomRichEditViewData)

// --- Painting --------------------------------------------------------------------------------------

TcxCustomRichEditViewInfo::TcxCustomRichEditViewInfo() = default;

TcxCustomRichEditViewInfo::~TcxCustomRichEditViewInfo()
{
    if (CacheBitmap != nullptr)
        DeleteObject(CacheBitmap);
}

// The bitmap handle must not be copied, since both destructors would then delete it. A source of
// another class leaves the value and properties as they were.
void TcxCustomRichEditViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomMemoViewInfo::Assign(source);
    if (auto* rich = dynamic_cast<const TcxCustomRichEditViewInfo*>(&source)) {
        Properties = rich->Properties;
        RichText = rich->RichText;
    }
    // The bitmap stays the source's: this one paints its own when asked.
    CacheDirty = true;
}

std::unique_ptr<TcxRegion> TcxCustomRichEditViewInfo::CalcUpdateRegion(const TcxContainerViewInfo&) const
{
    return std::make_unique<TcxRegion>(Bounds);
}

// Never offers a hint, and empties the rectangle so that no earlier one is left in it.
bool TcxCustomRichEditViewInfo::NeedShowHintEx(TcxCanvas*, const TPoint&, AnsiString&, TRect& textRect)
{
    textRect = {};
    return false;
}

void TcxCustomRichEditViewInfo::PaintOn(TcxCanvas* canvas)
{
    const HDC dc = canvas->GetHandle();
    // Saving the DC lets RestoreDC undo the clipping added below.
    const int saved = SaveDC(dc);
    const TRect& textRect = TextPart.TextRect;
    // In the other cases the live inner window shows the text, and only the background is painted
    // here.
    if (((IsInplace && !Focused) || IsPaintCopy) && !IsRectEmpty(textRect)) {
        DrawText(canvas);
        // The text is already on the canvas, so its rectangle is cut out of the clip region;
        // otherwise the background painted next would cover it.
        ExcludeClipRect(dc, textRect.Left, textRect.Top, textRect.Right, textRect.Bottom);
    }
    PaintEditBackground(canvas, this, !Transparent, 0);
    RestoreDC(dc, saved);
}

void TcxCustomRichEditViewInfo::DrawText(TcxCanvas* canvas)
{
    const TRect& textRect = TextPart.TextRect;
    if (Properties == nullptr || IsRectEmpty(textRect))
        return;
    const HDC dc = canvas->GetHandle();
    const HDC memory = CreateCompatibleDC(dc);
    // A clean cache is copied without comparing sizes, so whatever changes the text rectangle,
    // value, font or colours must set CacheDirty.
    if (CacheDirty) {
        // A new value at the same size, say 100 by 40, is drawn over the old bitmap; only a
        // different size needs a new one.
        if (CacheBitmap == nullptr || textRect.Width() != CacheWidth || textRect.Height() != CacheHeight) {
            if (CacheBitmap != nullptr)
                DeleteObject(CacheBitmap);
            // The bitmap is made for the target DC, not the memory DC: a new memory DC holds a
            // one-pixel monochrome bitmap, and one compatible with it would lose the colours.
            CacheBitmap = CreateCompatibleBitmap(dc, textRect.Width(), textRect.Height());
            CacheWidth = textRect.Width();
            CacheHeight = textRect.Height();
        }
        const HGDIOBJ old = SelectObject(memory, CacheBitmap);
        Integer height = textRect.Height();
        DrawRichText(memory, textRect, RichText, height, false, TextColor, BackgroundColor,
                     Font != nullptr ? Font : canvas->GetFont(), Properties);
        // The bitmap must be deselected before it can be deleted or selected again.
        SelectObject(memory, old);
        CacheDirty = false;
    }
    const HGDIOBJ old = SelectObject(memory, CacheBitmap);
    // DrawRichText drew at the bitmap's origin, so this copy is what moves the text to its place
    // in the editor.
    BitBlt(dc, textRect.Left, textRect.Top, textRect.Width(), textRect.Height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

IMPLEMENT_CLASS(TcxCustomRichEditViewInfo)
