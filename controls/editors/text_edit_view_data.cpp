// The view data and view info of text kinds.

#include "controls/editors/text_edit_view_data.h"

#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_host.h"
#include "controls/editors/kept_cross_cast.h"
#include "controls/foundation/canvas.h"
#include "platform/classes/class_cast.h"
#include "platform/classes/class_registry.h"

// ---- View data -------------------------------------------------------------------------------

namespace
{

// The text display side of the properties, asked three times a layout: each layout has a view
// data of its own, so the cross-cast is kept here rather than with it.
IcxTextEditDisplayProperties* DisplayPropertiesOf(TcxCustomEditProperties* properties)
{
    // Being thread_local, the kept cast is not shared between threads that lay out editors at the
    // same time.
    thread_local TcxKeptCrossCast<IcxTextEditDisplayProperties> kept;
    return kept(properties);
}

}  // namespace

void TcxCustomTextEditViewData::InitCacheData()
{
    TcxCustomEditViewData::InitCacheData();
    // Kept for the conversions that follow: EditValueToDisplayText tests this copy for each value
    // instead of asking the properties again.
    FValueFormatting = GetProperties()->UsesDataValueFormatting();
}

TextEditingStyle TcxCustomTextEditViewData::EditingStyle()
{
    auto* properties = DisplayPropertiesOf(GetProperties());
    // Properties without a text display side count as freely editable, and
    // ApplyDisplayTextConversion leaves their text unchanged.
    return properties != nullptr ? properties->GetEditingStyle() : TextEditingStyle::FreeText;
}

void TcxCustomTextEditViewData::ApplyDisplayTextConversion(AnsiString& text)
{
    if (auto* properties = DisplayPropertiesOf(GetProperties()))
        properties->ApplyDisplayTextConversion(text);
}

TAlignment TcxCustomTextEditViewData::HorzAlignment()
{
    return GetProperties()->GetAlignment()->GetHorz();
}

TcxEditVertAlignment TcxCustomTextEditViewData::VertAlignment()
{
    return GetProperties()->GetAlignment()->GetVert();
}

// Turns an edit value into the text to show or measure. A value that the data side formats, or
// that the properties reject, is shown as its plain string; any other goes through
// PrepareDisplayValue. Both ways end in the display conversion, so password masking and casing
// apply to either.
void TcxCustomTextEditViewData::EditValueToDisplayText(const Variant& value, AnsiString& text)
{
    text.clear();
    try {
        if (FValueFormatting || !GetProperties()->IsEditValueValid(value, IsInplace())) {
            text = value.AsString();
        } else {
            // Starts as a copy, so the edit value itself is shown if PrepareDisplayValue leaves it
            // alone.
            Variant displayValue = value;
            GetProperties()->PrepareDisplayValue(value, displayValue, Focused);
            text = displayValue.AsString();
        }
    } catch (...) {
        // A password must not show even when the value could not be converted.
        ApplyDisplayTextConversion(text);
        // The caller still learns of the failure, with text already masked or cased.
        throw;
    }
    ApplyDisplayTextConversion(text);
}

unsigned TcxCustomTextEditViewData::GetDrawTextFlags()
{
    return GetTextEditDrawTextFlags(HorzAlignment(), VertAlignment());
}

TRect TcxCustomTextEditViewData::GetTextEditDrawTextOffsets()
{
    return GetTextEditTextOffsets(ContentParams.Offsets, IsInplace(), EditingStyle(), HorzAlignment(),
                                  VertAlignment());
}

bool TcxCustomTextEditViewData::IsInnerEditTextPainted()
{
    auto* edit = Edit != nullptr ? ClassCast<TcxCustomEdit>(Edit->HostControl()) : nullptr;
    // False when there is no editor, for instance when only a value is painted;
    // DrawTextEditViewInfo then draws the text itself.
    return edit != nullptr && edit->IsInnerEditTextPainted();
}

void TcxCustomTextEditViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                          TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    // The inherited calculation comes first, since the text rectangle below is derived from
    // viewInfo->ClientRect.
    TcxCustomEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    // An unchecked cast: callers must pass a TcxCustomTextEditViewInfo or a descendant, the kind
    // that the text properties name in GetViewInfoClass.
    auto* textViewInfo = static_cast<TcxCustomTextEditViewInfo*>(viewInfo);
    TcxTextEditTextPart& part = textViewInfo->TextPart;
    part.TextSelected = false;
    // The style, the inner edit's painting and the popup state are copied into the part because
    // DrawTextEditViewInfo gets only the view info and cannot ask the view data.
    part.EditingStyle = EditingStyle();
    part.InnerEditPaintsText = IsInnerEditTextPainted();
    auto* container = Edit != nullptr ? ClassCast<TcxContainer>(Edit->HostControl()) : nullptr;
    part.PopupOpen = container != nullptr && container->HasPopupWindow();
    canvas->SetFont(GetStyle()->GetPaintFont());
    // The font has to be on the canvas before this measurement. "Zg" has both a capital and a
    // descender, so the height is that of a full line whatever the text is.
    part.TextRect = CalculateTextEditTextRect(viewInfo->ClientRect, GetTextEditDrawTextOffsets(), IsInplace(),
                                              canvas->GetTextHeight("Zg"));
    part.MaxLineCount = GetMaxLineCount();
    // Rows laid out earlier belong to the former rectangle and text, so they are marked stale
    // before the drawing flags are worked out again.
    part.LayoutPrepared = false;
    PrepareDrawText(canvas, textViewInfo);
}

void TcxCustomTextEditViewData::PrepareDrawText(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo)
{
    auto* properties = DisplayPropertiesOf(GetProperties());
    const bool multiLineByThemselves = properties != nullptr && properties->IsMultiLine();
    // Multi-line flags are worked out only for kinds that support such text and are painted with
    // that option, but are not multi-line by themselves; all others take the plain alignment
    // flags.
    if (!multiLineByThemselves && GetProperties()->GetSupportedOperations().Contains(esoMultiLineText) &&
        (PaintOptionBits & cxepoMultiLine) != 0)
        PrepareMultiLineDrawText(canvas, viewInfo);
    else
        viewInfo->TextPart.DrawTextFlags = GetDrawTextFlags();
    // Added after the branches above, which assign the flags afresh and would drop it.
    if ((viewInfo->PaintOptions & 8) != 0)
        viewInfo->TextPart.DrawTextFlags |= mlEndEllipsis;
    viewInfo->TextPart.ComboBoxLook = HasComboBoxLook();
}

void TcxCustomTextEditViewData::PrepareMultiLineDrawText(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo)
{
    TFont* font = GetStyle()->GetPaintFont();
    // Nothing can be measured without a font, so the flags stay as they were.
    if (font == nullptr)
        return;
    canvas->SetFont(font);
    TcxTextEditTextPart& part = viewInfo->TextPart;
    // The plain flags are the starting point that GetMultiLineDrawTextFlags receives together with
    // the text, the width and the height.
    part.DrawTextFlags = GetDrawTextFlags();
    const TRect offsets = GetTextEditDrawTextOffsets();
    // Adds the text offsets back to the rectangle's width, then takes off the content correction
    // and the in-place offsets. A rectangle 100 wide with offsets of 2 and 2, a correction of 4
    // and no in-place offsets gives 100, or 101 when right-justified.
    const int width = part.TextRect.Width() + offsets.Left + offsets.Right - GetEditContentSizeCorrection().cx -
                      InplaceOffsets.Left - InplaceOffsets.Right + (HorzAlignment() == taRightJustify ? 1 : 0);
    part.DrawTextFlags = GetMultiLineDrawTextFlags(canvas, part.Text, part.DrawTextFlags, width,
                                                   part.TextRect.Height());
}

void TcxCustomTextEditViewData::EditValueToDrawValue(TcxCanvas*, const Variant& value,
                                                     TcxCustomEditViewInfo* viewInfo)
{
    TcxTextEditTextPart& part = static_cast<TcxCustomTextEditViewInfo*>(viewInfo)->TextPart;
    part.Text.clear();
    // A preview keeps the text empty, and its value is not converted at all.
    if (!IsPreview)
        EditValueToDisplayText(value, part.Text);
    // Stored before the early return, so that a length of 0 clears the selection of an earlier
    // value. The colours may then keep their old values, as there is no selected text to use them.
    part.SelStart = SelStart;
    part.SelLength = SelLength;
    if (SelLength == 0)
        return;
    const TcxTextSelectionColors colors =
        GetTextEditSelectionColors(SelectionColor, SelectionTextColor, GetStyle()->GetColor());
    part.SelTextColor = colors.Text;
    part.SelBackgroundColor = colors.Background;
}

void TcxCustomTextEditViewData::DisplayValueToDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo)
{
    // The value is already a display value, so PrepareDisplayValue is skipped, but a password must
    // still be masked here.
    AnsiString text = value.AsString();
    ApplyDisplayTextConversion(text);
    viewInfo->TextPart.Text = text;
}

TRect TcxCustomTextEditViewData::GetClientExtent(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo)
{
    TRect extent = TcxCustomEditViewData::GetClientExtent(canvas, viewInfo);
    if (!IsInplace() && HasComboBoxLook() && IsNative())
        ++extent.Right;
    return extent;
}

TSize TcxCustomTextEditViewData::InternalGetEditContentSize(TcxCanvas* canvas, const Variant& value,
                                                            const TcxEditSizeProperties& sizeProperties)
{
    AnsiString text;
    // Measures the text as it is shown: with a password character, the width is that of the mask
    // and not of the value.
    EditValueToDisplayText(value, text);
    canvas->SetFont(GetStyle()->GetPaintFont());
    const TextEditingStyle style = EditingStyle();
    TcxTextEditMeasureParams params;
    params.IsInplace = IsInplace();
    // Holds only for a standalone editor whose text is picked from a list or not editable, and not
    // when it has the native combo box look.
    params.AlignmentApplies = !IsInplace() &&
                              (style == TextEditingStyle::FixedList || style == TextEditingStyle::NoText) &&
                              !(HasComboBoxLook() && IsNative());
    params.Correction = GetEditContentSizeCorrection();
    params.EmptyTextHasNoHeight = (PaintOptionBits & 1) != 0;
    // The same option and support test as in PrepareDrawText, but without its exception for kinds
    // that are multi-line by themselves.
    params.MultiLineOutput = (PaintOptionBits & cxepoMultiLine) != 0 &&
                             GetProperties()->GetSupportedOperations().Contains(esoMultiLineText);
    return GetTextEditContentSize(canvas, text, params, /*addCorrection=*/true, 0, sizeProperties,
                                  GetDrawTextFlags());
}

IMPLEMENT_CLASS(TcxCustomTextEditViewData)

// ---- View info -------------------------------------------------------------------------------

void TcxCustomTextEditViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomEditViewInfo::Assign(source);
    // A source of another kind hands over only the inherited part, and TextPart stays as it is.
    if (auto* textSource = dynamic_cast<const TcxCustomTextEditViewInfo*>(&source)) {
        TextPart = textSource->TextPart;
        TextPart.LayoutPrepared = false; // the copied rows point into the source's text
        TextPart.Rows.clear();
        // Cleared along with the rows, so that the count never refers to rows of the source.
        TextPart.RowCount = 0;
    }
}

void TcxCustomTextEditViewInfo::PaintOn(TcxCanvas* canvas)
{
    // The shared routine draws background, frame and focus rectangle, and comes back to the
    // virtual DrawText for the text, so a descendant can replace the text drawing alone.
    DrawTextEditViewInfo(canvas, this);
}

void TcxCustomTextEditViewInfo::DrawText(TcxCanvas* canvas)
{
    const TColor color = TextPart.TextSelected ? clHighlightText : TextColor;
    // Without a font of its own the view info draws with the one already on the canvas; the colour
    // is then set on whichever font is current.
    if (Font != nullptr)
        canvas->SetFont(Font);
    canvas->GetFont()->SetColor(color);
    PrepareCanvasFont(canvas);
    DrawTextEditText(canvas, TextPart, canvas->GetFont(), color);
}

IMPLEMENT_CLASS(TcxCustomTextEditViewInfo)

void DrawTextEditViewInfo(TcxCanvas* canvas, TcxCustomTextEditViewInfo* viewInfo)
{
    // Paints from the back to the front: background, frame, selection fill, text, and the focus
    // rectangle last. Everything it needs was stored in the view info by the view data's Calculate
    // and draw value methods.
    const TcxTextEditTextPart& part = viewInfo->TextPart;
    const bool listLike = part.EditingStyle == TextEditingStyle::FixedList || part.EditingStyle == TextEditingStyle::NoText;
    // 0 is an editor without the combo box look, 1 a combo box with editable text, and 2 one whose
    // text is picked from a list or cannot be edited.
    const int backgroundKind = part.ComboBoxLook ? (listLike ? 2 : 1) : 0;
    PaintEditBackground(canvas, viewInfo, !(viewInfo->Transparent || part.TextSelected), backgroundKind);
    TRect r = viewInfo->ClientRect;
    if (!viewInfo->IsInplace) {
        if (!((viewInfo->NativeStyle && !part.TextSelected) || viewInfo->Transparent ||
              part.EditingStyle == TextEditingStyle::NoText))
            canvas->FrameRect(r, viewInfo->BackgroundColor);
        // Shrinks even when no frame was drawn, so the selection fill and the focus rectangle keep
        // clear of the edge: {0, 0, 100, 20} becomes {1, 1, 99, 19}.
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    // A custom handler replaces both the selection fill and the text, but the focus rectangle
    // below is still drawn after it.
    if (part.CustomDrawing && viewInfo->OnDrawText) {
        viewInfo->OnDrawText(viewInfo, canvas, r);
    } else {
        if (part.TextSelected)
            canvas->FillRectColor(r, clHighlight);
        // The text is left out only where a visible inner edit paints it, since it would otherwise
        // be drawn twice. A paint copy always draws it.
        if (viewInfo->IsPaintCopy || !viewInfo->InnerEditVisible || !part.InnerEditPaintsText)
            viewInfo->DrawText(canvas);
    }
    // The focus rectangle is for a focused standalone editor whose inner edit does not paint the
    // text, and it is left out while a popup window is open.
    if (part.InnerEditPaintsText || !viewInfo->Focused || viewInfo->IsInplace || part.PopupOpen)
        return;
    // DrawText may have left the font in the text's colour, so the font and brush colours are set
    // again for the focus rectangle.
    canvas->GetFont()->SetColor(part.TextSelected ? clHighlightText : clBtnText);
    canvas->SetBrushColor(part.TextSelected ? clHighlight : viewInfo->BackgroundColor);
    canvas->DrawFocusRect(r);
}
