// The colour combo box: its layout and painting, its list, its lookup data, the editor with the
// recently used colours and the colour dialog, the filter helper and the kind's registration.
#include "controls/editors/specialised/color_combo_box.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/ext_edit_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/list_box_control.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <limits>

namespace
{

constexpr std::string_view kColorComboBoxKindText = "ColorComboBox |Represents a editor with color functionality";
// The extra height of the last recently used row, which carries the separator.
constexpr Integer kSeparatorHeight = 3;
// The floor applies to the height worked out from the text, not to one set in the properties: a
// text row of 13 gives 16, while an item height of 10 stays 10.
constexpr Integer kMinItemHeight = 16;

// Takes the drop-down kind as it is and swaps in the colour view info. The view data casts its
// view info to that class without a check, so a kind built for this editor has to create it or a
// descendant.
TcxCustomEditKind ColorComboBoxKind(TClass propertiesClass)
{
    TcxCustomEditKind kind = DropDownEditKind(propertiesClass);
    kind.ViewInfoClass = &CreateContainerViewInfoOf<TcxCustomColorComboBoxViewInfo>;
    return kind;
}

// Splits rect into the colour box and the text beside it.
void SplitColorBox(const TRect& rect, Integer boxWidth, TcxColorBoxAlign align, bool showDescriptions, TRect& box,
                   TRect& text)
{
    // Both parts start as the whole rectangle, so top and bottom carry over and the code below
    // moves just the left and right edges.
    box = rect;
    text = rect;
    // Without names the box takes the full width and the text shrinks to zero width at the left
    // edge. Calculate reads that zero width as "no name shown".
    if (!showDescriptions) {
        text.Right = text.Left;
        return;
    }
    // The clamp keeps the box inside rect. With rect 0..100 and a width of 30, a left box is 0..30
    // with text 30..100, and a right box is 70..100 with text 0..70. With rect 0..20 the box takes
    // all 20 and the text is left with no width.
    boxWidth = std::min(boxWidth, rect.Width());
    if (align == cbaLeft) {
        box.Right = box.Left + boxWidth;
        text.Left = box.Right;
    } else {
        box.Left = box.Right - boxWidth;
        text.Right = box.Left;
    }
}

}  // namespace

// Paints from the outside in: a one-pixel ring in the background colour, a one-pixel frame, then
// the filling. For 0,0,20,16 the frame runs along 1,1,19,15 and the filling covers 2,2,18,14. The
// brush is left solid but with a changed colour, so a caller that needs the old colour has to put
// it back, as DrawItem does.
void DrawColorBox(TCanvas* canvas, TRect rect, TColor frameColor, TcxDefaultColorStyle style, TColor background,
                  TColor color)
{
    if (IsRectEmpty(rect))
        return;
    TBrush* brush = canvas->GetBrush();
    brush->SetStyle(bsSolid);
    brush->SetColor(background);
    canvas->FrameRect(rect);
    InflateRect(rect, -1, -1);
    brush->SetColor(frameColor);
    canvas->FrameRect(rect);
    // Kept because rect shrinks once more for the filling, while the hatched style has to draw the
    // frame a second time.
    const TRect frame = rect;
    InflateRect(rect, -1, -1);
    switch (style) {
    case cxdcClear:
        brush->SetColor(background);
        canvas->FillRect(rect);
        break;
    case cxdcHatched: {
        brush->SetColor(background);
        canvas->FillRect(rect);
        // The hatch is grown by one pixel on each side and so covers the frame line; that is why
        // the frame is drawn again after it.
        TRect hatch = rect;
        InflateRect(hatch, 1, 1);
        brush->SetColor(color);
        brush->SetStyle(bsDiagCross);
        canvas->FillRect(hatch);
        // Back to solid before the frame, which would otherwise be drawn with the hatch pattern.
        brush->SetStyle(bsSolid);
        brush->SetColor(frameColor);
        canvas->FrameRect(frame);
        break;
    }
    // Reached for a listed colour and for the custom default style, whose colour PutDrawValue has
    // let the properties' handler replace. PaintOn does not come here with the text style for an
    // unlisted value.
    default:
        brush->SetColor(color);
        canvas->FillRect(rect);
        break;
    }
    brush->SetStyle(bsSolid);
}

// --- View info ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomColorComboBoxViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomColorComboBoxViewInfo)

void TcxCustomColorComboBoxViewInfo::Assign(const TcxContainerViewInfo& source)
{
    // The base part is copied whatever the source is. The fields below follow just when the source
    // is a colour view info too; from another class they keep their old values.
    TcxCustomTextEditViewInfo::Assign(source);
    if (const auto* other = dynamic_cast<const TcxCustomColorComboBoxViewInfo*>(&source)) {
        ColorBoxRect = other->ColorBoxRect;
        ColorBoxColor = other->ColorBoxColor;
        ColorBoxFrameColor = other->ColorBoxFrameColor;
        ColorBoxWidth = other->ColorBoxWidth;
        ColorBoxAlign = other->ColorBoxAlign;
        ColorBoxBackground = other->ColorBoxBackground;
        ShowDescriptions = other->ShowDescriptions;
        DefaultColorStyle = other->DefaultColorStyle;
        IsColorInList = other->IsColorInList;
        ContentRect = other->ContentRect;
        ShowsFocusRect = other->ShowsFocusRect;
        // What else the box and the name are drawn from, for RepaintChanges to compare.
        BorderRect = other->BorderRect;
        InnerBorderRect = other->InnerBorderRect;
        Left = other->Left;
        Top = other->Top;
        NativeStyle = other->NativeStyle;
        Painter = other->Painter;
        Font = other->Font;
        TextColor = other->TextColor;
        Transparent = other->Transparent;
        IsInplace = other->IsInplace;
        IsPaintCopy = other->IsPaintCopy;
        InnerEditVisible = other->InnerEditVisible;
        Enabled = other->Enabled;
        Focused = other->Focused;
        PaintOptions = other->PaintOptions;
    }
}

// ContentRect has to move along with the box: PutDrawValue lays the box out from it again without
// a new Calculate, and a stale one would put the box back at the old place.
void TcxCustomColorComboBoxViewInfo::MoveBy(int dx, int dy)
{
    TcxCustomTextEditViewInfo::MoveBy(dx, dy);
    ColorBoxRect = RectOffset(ColorBoxRect, dx, dy);
    ContentRect = RectOffset(ContentRect, dx, dy);
}

// The base paints background, text and buttons first, and the box and the focus rectangle go on
// top of that.
void TcxCustomColorComboBoxViewInfo::PaintOn(TcxCanvas* canvas)
{
    TcxCustomTextEditViewInfo::PaintOn(canvas);
    // A drop or close repaints only the button and the focus rectangle's line: the box, drawn
    // with four fills, is left alone when none of its pixels can change.
    const bool boxVisible = RectVisible(canvas->GetHandle(), &ColorBoxRect) != FALSE;
    // A listed colour is drawn as a plain filled box whatever the default style is. The default
    // style matters for unlisted values alone, and its text variant draws no box at all.
    if (boxVisible && (IsColorInList || DefaultColorStyle != cxdcText)) {
        const TcxDefaultColorStyle style = IsColorInList ? cxdcColor : DefaultColorStyle;
        DrawColorBox(canvas->GetCanvas(), ColorBoxRect, ColorBoxFrameColor, style, ColorBoxBackground, ColorBoxColor);
    }
    // Calculate sets this for a focused stand-alone editor that shows no name, so the rectangle
    // goes round the whole content area instead of the text.
    if (ShowsFocusRect) {
        // Dotted on the box's outer line, which is the background colour.
        TCanvas* target = canvas->GetCanvas();
        target->GetFont()->SetColor(clBtnText);
        target->GetBrush()->SetColor(BackgroundColor);
        target->DrawFocusRect(ContentRect);
    }
}

namespace
{

// Whether the editor's text part draws the same in both looks, but for the focus rectangle.
bool SameTextPart(const TcxTextEditTextPart& a, const TcxTextEditTextPart& b)
{
    // PopupOpen is left out on purpose of this comparison: opening or closing the list changes the
    // focus rectangle alone, and RepaintChanges checks that separately with DrawsTextFocusRect.
    return a.ComboBoxLook == b.ComboBoxLook && a.TextSelected == b.TextSelected &&
           a.DrawTextFlags == b.DrawTextFlags && a.EditingStyle == b.EditingStyle &&
           a.InnerEditPaintsText == b.InnerEditPaintsText && a.CustomDrawing == b.CustomDrawing &&
           a.MaxLineCount == b.MaxLineCount && a.SelStart == b.SelStart && a.SelLength == b.SelLength &&
           a.SelTextColor == b.SelTextColor && a.SelBackgroundColor == b.SelBackgroundColor && a.Text == b.Text &&
           a.TextRect == b.TextRect;
}

// Whether the text edit's painting puts its focus rectangle round the text.
bool DrawsTextFocusRect(const TcxCustomTextEditViewInfo& info)
{
    // A focused stand-alone editor has this rectangle while its list is closed and loses it when
    // the list opens. RepaintChanges compares the answer for the old and the new look to see
    // whether the line must be redrawn.
    return !info.TextPart.InnerEditPaintsText && info.Focused && !info.IsInplace && !info.TextPart.PopupOpen;
}

}  // namespace

bool TcxCustomColorComboBoxViewInfo::ComparesOwnContent() const
{
    // A kind built on this one may draw more than is compared here.
    return ClassType() == ClassOf<TcxCustomColorComboBoxViewInfo>();
}

// Tells whether anything was invalidated. The base goes first; then a differing look invalidates
// the whole editor, a look that differs in the focus rectangle invalidates that line, and an equal
// one leaves the base's answer as it is.
bool TcxCustomColorComboBoxViewInfo::RepaintChanges(TWinControl* control, const TRect& innerRect,
                                                    const TcxCustomEditViewInfo* old)
{
    const bool invalidated = TcxCustomTextEditViewInfo::RepaintChanges(control, innerRect, old);
    // With no earlier look there is nothing to compare, and without a window there is nothing to
    // invalidate. Asking for the handle would create the window.
    if (old == nullptr || !control->HandleAllocated())
        return invalidated;
    const auto* before = dynamic_cast<const TcxCustomColorComboBoxViewInfo*>(old);
    // The null test stands first because the other terms read through before. A field that
    // painting comes to depend on has to be added both here and in Assign: missing here, its
    // change would not be repainted; missing in Assign, the old look would hold a wrong value and
    // cause needless repaints.
    const bool sameContent =
        before != nullptr && before->ClassType() == ClassType() && SameTextPart(TextPart, before->TextPart) &&
        ClientRect == before->ClientRect && BorderRect == before->BorderRect &&
        InnerBorderRect == before->InnerBorderRect && Left == before->Left && Top == before->Top &&
        NativeStyle == before->NativeStyle && Painter == before->Painter && Font == before->Font &&
        TextColor == before->TextColor && Transparent == before->Transparent && IsInplace == before->IsInplace &&
        IsPaintCopy == before->IsPaintCopy && InnerEditVisible == before->InnerEditVisible &&
        Enabled == before->Enabled && PaintOptions == before->PaintOptions && ColorBoxRect == before->ColorBoxRect &&
        ColorBoxColor == before->ColorBoxColor && ColorBoxFrameColor == before->ColorBoxFrameColor &&
        ColorBoxBackground == before->ColorBoxBackground && ShowDescriptions == before->ShowDescriptions &&
        DefaultColorStyle == before->DefaultColorStyle && IsColorInList == before->IsColorInList &&
        ContentRect == before->ContentRect && ShowsFocusRect == before->ShowsFocusRect;
    // Bounds is relative to the editor's own origin, so Left and Top are added to get coordinates
    // in the control's window.
    const TRect whole = RectOffset(Bounds, Left, Top);
    if (!sameContent) {
        InvalidateRect(control->GetHandle(), &whole, EraseBackground);
        return true;
    }
    // before cannot be null from here on, since sameContent includes that test.
    if (DrawsTextFocusRect(*this) == DrawsTextFocusRect(*before))
        return invalidated;
    // The focus rectangle is one dotted line just inside the client area.
    TRect line = RectOffset(ClientRect, Left, Top);
    if (!IsInplace)
        InflateRect(line, -1, -1);
    // Shrinking by one pixel on each side leaves a ring one pixel wide. With a line rectangle of
    // 1,1,99,19 the inside is 2,2,98,18, so the text and the box within it are not repainted.
    const TRect inside{line.Left + 1, line.Top + 1, line.Right - 1, line.Bottom - 1};
    InvalidateRectExcept(control->GetHandle(), line, inside, EraseBackground);
    return true;
}

// --- View data ------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomColorComboBoxViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomColorComboBoxViewData)

TcxCustomColorComboBoxProperties* TcxCustomColorComboBoxViewData::ColorProperties() const
{
    // The cast is unchecked: this view data may be used just with colour combo properties or a
    // descendant of them.
    return static_cast<TcxCustomColorComboBoxProperties*>(GetProperties());
}

void TcxCustomColorComboBoxViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                               TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    // The base has to run first, because ClientRect and BackgroundColor are read from the view
    // info below.
    TcxCustomComboBoxViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    constexpr int unbounded = std::numeric_limits<int>::max();
    // Empty bounds, or bounds whose right or bottom is the largest int, have no real edge to place
    // a box against. The colour fields then stay as they were.
    if (IsRectEmpty(bounds) || bounds.Right == unbounded || bounds.Bottom == unbounded)
        return;
    auto* info = static_cast<TcxCustomColorComboBoxViewInfo*>(viewInfo);
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    // The outer ring of the box takes the editor's background, so the box looks set in by one
    // pixel.
    info->ColorBoxBackground = info->BackgroundColor;
    info->ColorBoxWidth = properties->GetColorBoxWidth();
    info->ColorBoxAlign = properties->GetColorBoxAlign();
    info->ColorBoxFrameColor = properties->GetColorBoxFrameColor();
    info->ShowDescriptions = properties->GetShowDescriptions();
    info->DefaultColorStyle = properties->GetDefaultColorStyle();
    // The full client area is saved before LayoutColorBox narrows ClientRect to the text. Later
    // layouts start from this copy. Starting from ClientRect would cut off another box each time:
    // 0..100 with a box of 30 gives 30..100, then 60..100.
    info->ContentRect = info->ClientRect;
    LayoutColorBox(info);
    if (!info->ShowDescriptions)
        info->TextPart.Text.clear();
    // A stand-alone editor does not show its text as selected; an in-place one keeps what the base
    // decided.
    if (!IsInplace())
        info->TextPart.TextSelected = false;
    // A box too narrow for the colour's name shows the swatch alone, and the name's focus with it:
    // its focus then goes round the box, as when no names are shown.
    const bool nameShown = info->ShowDescriptions && info->ClientRect.Right > info->ClientRect.Left;
    // For example, with names on, a box width of 30 and a content area 25 wide, the box takes all
    // 25, the text has no width, and the focus goes round the box.
    info->ShowsFocusRect = !IsInplace() && Focused && !nameShown;
}

// Works from ContentRect, the copied box settings and IsColorInList, and so can be repeated.
// Calculate calls it after filling in the settings, and PutDrawValue calls it again once it knows
// whether the value is listed.
void TcxCustomColorComboBoxViewData::LayoutColorBox(TcxCustomColorComboBoxViewInfo* info)
{
    TRect box;
    TRect text;
    // In the text style an unlisted value gets a box of zero width and the name gets the whole
    // content area. PaintOn skips the box under the same condition, so the two tests must stay in
    // step.
    if (info->DefaultColorStyle == cxdcText && !info->IsColorInList) {
        box = info->ContentRect;
        box.Right = box.Left;
        text = info->ContentRect;
    } else {
        SplitColorBox(info->ContentRect, info->ColorBoxWidth, info->ColorBoxAlign, info->ShowDescriptions, box,
                      text);
    }
    info->ColorBoxRect = box;
    // ClientRect becomes the text part, so that the base's text and focus rectangle keep clear of
    // the box.
    info->ClientRect = text;
    info->TextPart.TextRect = text;
    // The text is set in by 2 pixels at the sides, and by 1 in place or 2 stand-alone at top and
    // bottom. A text of no width, say 30..30, turns into 32..28, which counts as empty.
    InflateRect(info->TextPart.TextRect, -2, IsInplace() ? -1 : -2);
}

// Both ways of drawing a value end here. The value is turned into a box colour, a listed flag and
// a name; the box is then laid out again for that flag, and the name goes into the text part.
void TcxCustomColorComboBoxViewData::PutDrawValue(const Variant& value, TcxCustomTextEditViewInfo* viewInfo)
{
    auto* info = static_cast<TcxCustomColorComboBoxViewInfo*>(viewInfo);
    AnsiString text;
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    properties->GetColorInfo(value, info->ColorBoxColor, info->IsColorInList, text);
    // The default colour is asked for after GetColorInfo, so that the handler's answer replaces
    // the colour found there, and just for an unlisted value in the custom style.
    if (info->DefaultColorStyle == cxdcCustom && !info->IsColorInList)
        properties->DoGetDefaultColor(info->ColorBoxColor);
    // Whether the value is listed decides whether a text-style default has a box: lay it out anew.
    if (!IsRectEmpty(info->ContentRect))
        LayoutColorBox(info);
    // The handler runs even when names are hidden, but the text it returns is then dropped by the
    // next statement.
    if (OnGetDisplayText)
        OnGetDisplayText(this, text);
    info->TextPart.Text = ColorProperties()->GetShowDescriptions() ? text : AnsiString();
}

void TcxCustomColorComboBoxViewData::EditValueToDrawValue(TcxCanvas* canvas, const Variant& value,
                                                          TcxCustomEditViewInfo* viewInfo)
{
    // The base fills in the text part first; PutDrawValue then overwrites its text with the
    // colour's name.
    TcxCustomComboBoxViewData::EditValueToDrawValue(canvas, value, viewInfo);
    PutDrawValue(value, static_cast<TcxCustomTextEditViewInfo*>(viewInfo));
}

void TcxCustomColorComboBoxViewData::DisplayValueToDrawValue(const Variant&, TcxCustomTextEditViewInfo* viewInfo)
{
    // The display value is a name; the editor's value tells which colour it is.
    auto* edit = Edit != nullptr ? ClassCast<TcxCustomColorComboBox>(Edit->HostControl()) : nullptr;
    // Without a colour combo box as host there is no value to ask for, and the look of a null
    // value is drawn.
    PutDrawValue(edit != nullptr ? edit->GetEditValue() : Variant(Null()), viewInfo);
}

void TcxCustomColorComboBoxViewData::EditValueToDisplayText(const Variant& value, AnsiString& text)
{
    // The colour and the flag are just places for GetColorInfo to write to; the name is the
    // result.
    TColor color = clNone;
    bool inList = false;
    ColorProperties()->GetColorInfo(value, color, inList, text);
}

void TcxCustomColorComboBoxViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                                      TcxCustomEditViewInfo* viewInfo, TSize& minContentSize,
                                                      const TcxEditSizeProperties& sizeProperties)
{
    TcxCustomComboBoxViewData::GetFixedPartSize(canvas, isInplace, fixedSize, viewInfo, minContentSize,
                                                sizeProperties);
    // With names shown the box needs room beside the text: a box width of 30 adds 36. Without
    // names the box fills whatever content area there is, so nothing is added.
    if (ColorProperties()->GetShowDescriptions())
        fixedSize.cx += ColorProperties()->GetColorBoxWidth() + 6;
}

// --- List -----------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomColorComboBoxListBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomColorComboBoxListBox)

TcxCustomColorComboBoxProperties* TcxCustomColorComboBoxListBox::ColorProperties()
{
    return ColorPropertiesOf(GetComboBox());
}

// Gives null for no combo box, and also when its active properties are not colour properties.
// Callers have to handle both.
TcxCustomColorComboBoxProperties* TcxCustomColorComboBoxListBox::ColorPropertiesOf(TcxCustomComboBox* combo)
{
    return combo != nullptr ? ClassCast<TcxCustomColorComboBoxProperties>(combo->GetActiveComboProperties())
                            : nullptr;
}

Integer TcxCustomColorComboBoxListBox::GetItemHeight(Integer index)
{
    TcxCustomComboBox* combo = GetComboBox();
    return RowHeight(index, combo, ColorPropertiesOf(combo));
}

// The height is built up in a fixed order: the properties' item height, else the text height with
// its floor; then the measuring handler's change; then the separator. The separator comes last, so
// a handler cannot swallow it. With a text height of 13 a row is 16 high and the last recently
// used row 19.
Integer TcxCustomColorComboBoxListBox::RowHeight(Integer index, TcxCustomComboBox* combo,
                                                 TcxCustomColorComboBoxProperties* properties)
{
    Integer height = properties != nullptr ? properties->GetItemHeight() : 0;
    if (height <= 0)
        height = std::max(TextRowHeight(), kMinItemHeight);
    // A negative index asks for the plain row height, so neither the handler nor the separator
    // applies to it.
    if (index >= 0 && combo != nullptr && combo->HasMeasureItemHandler())
        combo->DoMeasureItem(index, GetCxCanvas(), height);
    // With no recently used colours, Count() - 1 is -1. The test for index >= 0 keeps an index of
    // -1 from matching that and gaining a separator.
    if (properties != nullptr && index >= 0 && index == properties->GetRecentColors()->Count() - 1)
        height += kSeparatorHeight;
    return height;
}

void TcxCustomColorComboBoxListBox::MeasureItem(Integer index, Integer& height)
{
    height = GetItemHeight(index);
}

void TcxCustomColorComboBoxListBox::RecalcItemHeights()
{
    // The separator row is higher than the others: every row keeps a height of its own. A new
    // style makes a new window, which measures every row.
    const Integer index = GetItemIndex();
    // The variable style is what lets rows differ in height; WndProc also records single row
    // heights in this style alone.
    SetStyle(lbOwnerDrawVariable);
    if (!HandleAllocated())
        return;
    // The list is prepared on every drop, and the recently used rows (the separator's place) may
    // have changed since the last one: only the rows whose height the window does not hold yet
    // are told, instead of making the window and all its rows again.
    const HWND wnd = GetHandle();
    // The widest row comes along with the heights and is not needed here.
    std::vector<Integer> heights;
    Integer widest = 0;
    MeasureRows(Integer(SendMessage(wnd, LB_GETCOUNT, 0, 0)), heights, widest);
    // Rows beyond the known table are told as well. If the window holds 16, 19, 16 and the new
    // heights are 16, 16, 19, two messages go out, for rows 1 and 2. WndProc sees each of them and
    // updates FWindowHeights.
    for (std::size_t i = 0; i < heights.size(); ++i)
        if (i >= FWindowHeights.size() || FWindowHeights[i] != heights[i])
            SendMessage(wnd, LB_SETITEMHEIGHT, WPARAM(i), heights[i]);
    // Restores the selection if telling the heights or changing the style has moved it.
    if (index != -1 && GetItemIndex() != index)
        SetItemIndexAndSync(index);
}

// Keeps the last measurement and hands it out again while nothing it depends on has changed,
// because the list is measured on each drop.
void TcxCustomColorComboBoxListBox::MeasureRows(Integer count, std::vector<Integer>& heights, Integer& widest)
{
    TcxCustomComboBox* combo = GetComboBox();
    const TcxCustomColorComboBoxProperties* properties = ColorPropertiesOf(combo);
    // A measuring handler or a naming handler can answer differently from one call to the next
    // without any property changing, so their rows are measured anew each time. The combo box can
    // be read here because non-null properties imply a combo box.
    const bool measurable = properties != nullptr && !combo->HasMeasureItemHandler() && !properties->OnNamingConvention;
    MeasuredRows& last = FMeasuredRows;
    // The kept heights are valid for the same properties object, at the same change stamp, with
    // the same font and the same number of rows.
    if (measurable && last.Properties == properties && last.ChangeStamp == properties->GetChangeStamp() &&
        last.Font.Matches(GetFont()) && Integer(last.Heights.size()) == count) {
        heights = last.Heights;
        widest = last.Widest;
        return;
    }
    TcxComboBoxListBox::MeasureRows(count, heights, widest);
    // A null here marks the kept heights as unusable. The test above cannot match it, since
    // measurable already requires properties.
    last.Properties = measurable ? properties : nullptr;
    if (!measurable)
        return;
    last.ChangeStamp = properties->GetChangeStamp();
    last.Font.Take(GetFont());
    last.Heights = heights;
    last.Widest = widest;
}

// Notes the height the window now holds for a row. Rows skipped over get -1, which equals no real
// height, so RecalcItemHeights will tell them: noting row 2 in an empty table gives -1, -1,
// height.
void TcxCustomColorComboBoxListBox::KnowWindowHeight(Integer index, Integer height)
{
    if (index < 0)
        return;
    if (std::size_t(index) >= FWindowHeights.size())
        FWindowHeights.resize(std::size_t(index) + 1, -1);
    FWindowHeights[std::size_t(index)] = height;
}

void TcxCustomColorComboBoxListBox::CreateWnd()
{
    // Emptied before the base call, not after it: rows measured while the window is being made are
    // recorded by WndProc and must be kept.
    FWindowHeights.clear();
    TcxComboBoxListBox::CreateWnd();
}

// Keeps FWindowHeights in line with what the list box holds. The base handles the message first,
// so that the measured height and the result are filled in when they are read below. When in doubt
// the table is emptied, which costs no more than telling the heights again.
void TcxCustomColorComboBoxListBox::WndProc(TMessage& message)
{
    TcxComboBoxListBox::WndProc(message);
    const bool variable = GetStyle() == lbOwnerDrawVariable;
    switch (message.Msg) {
    case CN_MEASUREITEM:
        // A list box row can be at most 255 pixels high, so a measured 300 is noted as 255, the
        // height the window really uses.
        if (const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
            variable && item != nullptr)
            KnowWindowHeight(Integer(item->itemID), std::clamp(Integer(item->itemHeight), 1, 255));
        break;
    case LB_SETITEMHEIGHT:
        // The low word carries the height. If the window refused it, or if the style gives all
        // rows one height, the table no longer says anything reliable and is emptied.
        if (variable && message.Result != LB_ERR)
            KnowWindowHeight(Integer(message.WParam), Integer(LOWORD(message.LParam)));
        else
            FWindowHeights.clear();
        break;
    case LB_ADDSTRING:
        // An unsorted list appends, and the window measures the new row; a sorted one moves rows.
        if (GetSorted())
            FWindowHeights.clear();
        break;
    // These shift, remove or replace rows, or end the window, so the noted heights would belong to
    // the wrong rows.
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE:
    case WM_DESTROY:
        FWindowHeights.clear();
        break;
    default:
        break;
    }
}

void TcxCustomColorComboBoxListBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState state)
{
    // A handler that draws the row takes it over completely, separator included.
    if (DoCustomDrawItem(index, rect, state))
        return;
    TCanvas* canvas = GetCanvas();
    // The caller has set these colours for the row's state, so they are kept for restoring at the
    // end. The brush colour also serves as the box's outer ring, which makes the box blend into a
    // selected row.
    const TColor brushColor = canvas->GetBrush()->GetColor();
    const TColor fontColor = canvas->GetFont()->GetColor();
    // Filled before the range check, so that a row without a colour behind it still gets its
    // background.
    canvas->FillRect(rect);
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    if (properties == nullptr || index < 0 || index >= properties->ListCount())
        return;
    const bool lastRecent = index == properties->GetRecentColors()->Count() - 1;
    // The box and the name are placed without the separator's 3 pixels: a last recently used row
    // 19 high has them in its upper 16, level with those of the other rows.
    TRect row = rect;
    if (lastRecent)
        row.Bottom -= kSeparatorHeight;
    TRect box;
    TRect text;
    SplitColorBox(row, properties->GetColorBoxWidth(), properties->GetColorBoxAlign(),
                  properties->GetShowDescriptions(), box, text);
    if (properties->GetShowDescriptions()) {
        AnsiString description;
        GetItemText(index, description);
        InflateRect(text, -2, 0);
        // A clear brush lets the name be drawn over the row's filling without a background of its
        // own.
        canvas->GetBrush()->SetStyle(bsClear);
        DrawText(canvas->GetHandle(), description.c_str(), int(description.size()), &text,
                 UINT(DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX)));
        canvas->GetBrush()->SetStyle(bsSolid);
    }
    DrawColorBox(canvas, box, properties->GetColorBoxFrameColor(), cxdcColor, brushColor,
                 properties->GetColorByIndex(index));
    if (lastRecent) {
        canvas->GetPen()->SetColor(state.Contains(odSelected) ? clWindow : clWindowText);
        // Two lines with a gap of one pixel fill the separator's 3 pixels: in a row from 0 to 19
        // they lie at 16 and 18. The offsets depend on kSeparatorHeight and have to change with
        // it.
        for (Integer y : {rect.Bottom - 3, rect.Bottom - 1}) {
            canvas->MoveTo(rect.Left, y);
            canvas->LineTo(rect.Right, y);
        }
    }
    // DrawColorBox leaves its own colour in the brush, so both colours are put back for whoever
    // uses the canvas next.
    canvas->GetBrush()->SetColor(brushColor);
    canvas->GetFont()->SetColor(fontColor);
}

// --- Lookup data ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxColorComboBoxLookupData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxColorComboBoxLookupData)

TcxCustomColorComboBoxProperties* TcxColorComboBoxLookupData::ColorProperties() const
{
    auto* edit = ClassCast<TcxCustomColorComboBox>(GetEdit());
    // Null without a colour combo box behind the lookup data; the methods below then answer with
    // an empty text or 0.
    return edit != nullptr ? edit->GetActiveColorProperties() : nullptr;
}

TClass TcxColorComboBoxLookupData::GetListBoxClass()
{
    return ClassOf<TcxCustomColorComboBoxListBox>();
}

void TcxColorComboBoxLookupData::GetItem(Integer index, AnsiString& text)
{
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    text = properties != nullptr ? properties->GetItemDescription(index) : AnsiString();
}

Integer TcxColorComboBoxLookupData::GetItemCount()
{
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    return properties != nullptr ? properties->ListCount() : 0;
}

// The share of a row that the name does not cover.
Integer TcxColorComboBoxLookupData::RowDecorationWidth()
{
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    return properties != nullptr ? properties->GetColorBoxWidth() : 0;
}

void TcxColorComboBoxLookupData::SyncListWithText()
{
    auto* edit = ClassCast<TcxCustomColorComboBox>(GetEdit());
    // While the editor runs its editing check the list is left alone, so that the selection does
    // not change in the middle of it.
    if (edit == nullptr || GetEditOwner()->IsEditingCheckRunning())
        return;
    // The row is found by the editor's value, not by its text. A colour that is not in the list
    // passes -1.
    SelectItem(edit->GetActiveColorProperties()->IndexOfColorValue(edit->GetEditValue()));
}

// Gives the row to select after color went into the recently used colours. With 3 of them, a
// current row of 0 or 1 stays, while row 2 or later gives way to the colour's own recently used
// row, if it has one.
Integer TcxColorComboBoxLookupData::LocateAfterMRUChange(TColor color)
{
    TcxCustomColorComboBoxProperties* properties = ColorProperties();
    const Integer current = GetCurrentKeyIndex();
    if (properties == nullptr || current < properties->GetRecentColors()->Count() - 1)
        return current;
    const Integer recent = properties->GetRecentColors()->IndexOfColor(color);
    return recent >= 0 ? recent : current;
}

// --- Editor ---------------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomColorComboBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomColorComboBox)

template <> void ClassDescription<TcxColorComboBox>::Describe(TClassTables& t)
{
    using C = TcxColorComboBox;
    t.Property("Properties", &C::GetProperties, &C::SetProperties);
    // A colour equal to the properties' default is not stored, and the others can be written by
    // name through the colour table.
    t.Property("ColorValue", &C::GetColorValue, &C::SetColorValue)
        .Stored(&C::IsColorValueStored)
        .NamedValues(ColorIdentMap);
}
IMPLEMENT_CLASS(TcxColorComboBox)

template <> void ClassDescription<TcxFilterColorComboBoxHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterColorComboBoxHelper)

TcxCustomColorComboBox::TcxCustomColorComboBox(TComponent* owner)
    : TcxCustomColorComboBox(owner, ColorComboBoxKind(ClassOf<TcxCustomColorComboBoxProperties>()))
{
}

TcxCustomColorComboBox::TcxCustomColorComboBox(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomComboBox(owner, kind)
{
    // Without this style flag the control does not turn a mouse press and release into a click by
    // itself.
    SetControlStyle(GetControlStyle() - TControlStyle{csClickEvents});
    HookListLoaded();
}

TcxCustomColorComboBox::~TcxCustomColorComboBox()
{
    // The handler is bound to this editor, so it is taken off before the object goes; a list
    // loaded later would otherwise call into a destroyed editor.
    if (auto* properties = GetColorProperties())
        properties->OnListLoaded = nullptr;
}

// Claims the single OnListLoaded slot of the editor's own properties, replacing any handler
// already there. PropertiesChanged repeats this, so a handler set from outside does not last.
void TcxCustomColorComboBox::HookListLoaded()
{
    if (auto* properties = GetColorProperties())
        properties->OnListLoaded = TNotifyEvent(this, &TcxCustomColorComboBox::ResetColorSelection);
}

TcxCustomColorComboBoxProperties* TcxCustomColorComboBox::GetColorProperties() const
{
    return ClassCast<TcxCustomColorComboBoxProperties>(TcxCustomEdit::GetProperties());
}

TcxCustomColorComboBoxProperties* TcxCustomColorComboBox::GetActiveColorProperties()
{
    // Unlike GetColorProperties, this gives the properties currently in effect, which may be
    // another object than the editor's own; SelectCustomColor allows for both.
    return static_cast<TcxCustomColorComboBoxProperties*>(TcxCustomEdit::GetActiveProperties());
}

bool TcxCustomColorComboBox::IsColorValueStored() const
{
    return GetColorValue() != GetColorProperties()->GetDefaultColor();
}

// Returns the colour last worked out for drawing, so for an unlisted value this is the default
// colour, not the stored value. The value is looked up anew just when there is no colour view
// info.
TColor TcxCustomColorComboBox::GetColorValue() const
{
    auto* self = const_cast<TcxCustomColorComboBox*>(this);
    auto* info = ClassCast<TcxCustomColorComboBoxViewInfo>(GetEditViewInfo());
    if (info != nullptr)
        return info->ColorBoxColor;
    TColor color = clNone;
    bool inList = false;
    AnsiString text;
    self->GetActiveColorProperties()->GetColorInfo(self->GetEditValue(), color, inList, text);
    return color;
}

void TcxCustomColorComboBox::SetColorValue(TColor value)
{
    // An empty editor still reports some colour for its box. Without the null test, setting
    // exactly that colour would be taken for no change and the editor would stay empty.
    if (!IsVarNullOrEmpty(GetEditValue()) && GetColorValue() == value)
        return;
    LockClick(true);
    // Releases the click lock on leaving the method, also when setting the value throws.
    TcxEditScopeExit unlock([this] { LockClick(false); });
    InternalSetEditValueChecked(Variant(Integer(value)));
}

Variant TcxCustomColorComboBox::CurrentItemValue()
{
    Variant value;
    LookupKeyToEditValue(GetLookupData() != nullptr ? GetLookupData()->GetCurrentKey() : Variant(-1), value);
    return value;
}

// The text passed in is ignored: the value comes from the list's current row, so typing alone
// cannot create a colour.
void TcxCustomColorComboBox::PrepareEditValue(const Variant&, Variant& editValue, bool)
{
    editValue = CurrentItemValue();
}

void TcxCustomColorComboBox::InternalGetEditingValue(Variant& value)
{
    value = GetEditValue();
}

bool TcxCustomColorComboBox::IsValidChar(char key)
{
    // The cast matters where char is signed: character 0xE9 would be negative and fail the test,
    // but as a byte it is 233 and passes. Control characters below 32 are refused.
    return Byte(key) >= 32;
}

void TcxCustomColorComboBox::LookupKeyToEditValue(const Variant& key, Variant& value)
{
    const Integer index = LookupKeyToItemIndex(key);
    // A key that leads to no row of the list means no colour, and so a null value.
    if (index < 0 || index >= GetActiveColorProperties()->ListCount())
        value = Null();
    else
        value = Variant(Integer(GetActiveColorProperties()->GetColorByIndex(index)));
}

// Brings the list's selection and the drawn text into line with the editor's value.
void TcxCustomColorComboBox::SynchronizeDisplayValue()
{
    {
        // Selecting a row could mark the editor as modified or raise a click, though the user did
        // nothing. Clicks are locked and the modified state is put back at the end of this block,
        // before the redraw.
        SaveModifiedState();
        LockClick(true);
        TcxEditScopeExit restore([this] {
            LockClick(false);
            RestoreModifiedState();
        });
        GetLookupData()->SyncListWithText();
    }
    RefreshLookupSelection();
    UpdateDrawValue();
}

void TcxCustomColorComboBox::UpdateDrawValue()
{
    TcxCustomComboBox::UpdateDrawValue();
    // The base has to update the view info first; its text is then copied to the inner edit. With
    // names hidden that text is empty.
    if (auto* info = ClassCast<TcxCustomColorComboBoxViewInfo>(GetEditViewInfo()))
        SetInnerEditDisplayValue(Variant(info->TextPart.Text));
}

void TcxCustomColorComboBox::CloseUp(Integer reason)
{
    // These reasons accept the chosen row. SelectCustomColor closes with 4 after a choice and with
    // 3 when its dialog is cancelled, and 3 adds nothing to the recently used colours.
    const bool accepting = reason == 1 || reason == 2 || reason == 4;
    TcxCustomComboBox::CloseUp(reason);
    // The base has closed the list by now, with its rows as the user saw them; adding a recently
    // used colour can move rows. A list closed without a change by the user adds no colour.
    if (accepting && GetModifiedAfterEnter() && GetLookupData() != nullptr) {
        const Integer index = LookupKeyToItemIndex(GetLookupData()->GetCurrentKey());
        if (index >= 0)
            AddColorToMRU(GetActiveColorProperties()->GetColorByIndex(index));
    }
}

bool TcxCustomColorComboBox::IsContainerFocused()
{
    // The colour dialog takes the focus away, but while it is open the editor still counts as
    // focused, so that it is not treated as left.
    return FDialogShowing || TcxCustomComboBox::IsContainerFocused();
}

bool TcxCustomColorComboBox::IsChildWindow(HWND window)
{
    if (TcxCustomComboBox::IsChildWindow(window))
        return true;
    if (!FDialogShowing || FColorDialog == nullptr || window == nullptr)
        return false;
    // Both the dialog and the controls inside it count as the editor's own windows, as long as the
    // dialog is showing.
    const HWND dialog = FColorDialog->GetHandle();
    return dialog != nullptr && (window == dialog || IsChild(dialog, window));
}

// Index 1 is the colour selection button, the one PropertiesChanged gives its ellipsis or glyph.
void TcxCustomColorComboBox::DoButtonClick(Integer buttonIndex)
{
    if (buttonIndex == 1)
        SelectCustomColor();
}

void TcxCustomColorComboBox::DoEditKeyDown(Word& key, TShiftState shift)
{
    // Delete clears the whole colour instead of a character. The key is used up even when editing
    // is refused, so that it cannot go on to the inner edit.
    if (key == VK_DELETE) {
        if (DoEditing())
            ClearColor();
        key = 0;
        return;
    }
    TcxCustomComboBox::DoEditKeyDown(key, shift);
}

void TcxCustomColorComboBox::PropertiesChanged(TObject* sender)
{
    // Setting a button's kind below changes the properties again and could lead straight back
    // here; the flag stops that round trip.
    if (FPropertiesChanging)
        return;
    FPropertiesChanging = true;
    TcxEditScopeExit done([this] { FPropertiesChanging = false; });
    TcxCustomColorComboBoxProperties* properties = GetActiveColorProperties();
    TcxEditButtons* buttons = properties->GetButtons();
    const bool noGlyph = properties->GetButtonGlyph() == nullptr || properties->GetButtonGlyph()->Empty();
    // With colour selection allowed the glyph setting concerns the second button, otherwise the
    // first. The counts are checked because the buttons may not all be there.
    if (properties->GetAllowSelectColor()) {
        if (buttons->Count() > 1)
            buttons->GetItem(1)->SetKind(noGlyph ? bkEllipsis : bkGlyph);
    } else if (buttons->Count() > 0) {
        buttons->GetItem(0)->SetKind(noGlyph ? bkDown : bkGlyph);
    }
    HookListLoaded();
    TcxCustomComboBox::PropertiesChanged(sender);
}

void TcxCustomColorComboBox::AddColorToMRU(TColor color)
{
    // Answers other than 1 and 2 leave the selection alone. For those two the current row is
    // looked up again, since the colour may now sit in a recently used row.
    const Integer answer = GetActiveColorProperties()->AddMRUColor(color);
    if (answer != 1 && answer != 2)
        return;
    auto* lookup = ClassCast<TcxColorComboBoxLookupData>(GetLookupData());
    if (lookup != nullptr)
        SetItemIndex(lookup->LocateAfterMRUChange(color));
}

// Gets a colour from the dialog, the handlers or both, adds it to the list if it is new, selects
// it, and posts it when editing is allowed. Each way out closes the popup.
void TcxCustomColorComboBox::SelectCustomColor()
{
    TcxCustomColorComboBoxProperties* properties = GetActiveColorProperties();
    TColor color = clNone;
    AnsiString description;
    bool addToList = true;
    if (properties->GetColorDialogType() == cxcdtDefault) {
        // Made on first use and kept for later ones; the editor is its owner and frees it.
        if (FColorDialog == nullptr)
            FColorDialog = new TColorDialog(this);
        FColorDialog->SetColor(GetColorValue());
        FDialogShowing = true;
        bool confirmed = false;
        {
            // The flag is up just while the dialog runs and is lowered even if Execute throws.
            // Left set, it would make the editor count as focused for good.
            TcxEditScopeExit shown([this] { FDialogShowing = false; });
            confirmed = FColorDialog->Execute();
        }
        // Cancelling leaves value, list and recently used colours untouched, and the handlers are
        // not asked.
        if (!confirmed) {
            DoClosePopup(3);
            return;
        }
        color = FColorDialog->GetColor();
    }
    const TColor offered = color;
    // The editor's own handler runs first, then that of the active properties if they are another
    // object. The second one sees what the first has made of the colour, the description and
    // addToList.
    if (GetColorProperties()->OnSelectCustomColor)
        GetColorProperties()->OnSelectCustomColor(this, color, description, addToList);
    if (properties != GetColorProperties() && properties->OnSelectCustomColor)
        properties->OnSelectCustomColor(this, color, description, addToList);
    // Without a dialog a colour must come from the handler: clNone left as it was is no choice.
    if (properties->GetColorDialogType() == cxcdtCustom && color == offered && color == clNone) {
        DoClosePopup(4);
        return;
    }
    const Integer index = properties->IndexOfColorValue(Variant(Integer(color)));
    // Just a colour that is not listed yet joins the custom colours. Otherwise its row is
    // selected, or none when it is unlisted and the handler cleared addToList.
    if (addToList && index == -1) {
        properties->GetCustomColors()->AddColor(color, description);
        properties->AddMRUColor(color);
    } else {
        SetItemIndex(index);
    }
    AddColorToMRU(color);
    // The value is written and posted just when editing is allowed and addToList is still set.
    if (DoEditing() && addToList) {
        SetColorValue(color);
        // Setting the value may select the colour's ordinary row; this moves the selection to its
        // recently used row.
        if (properties->GetRecentColors()->Count() > 0)
            SetItemIndex(properties->GetRecentColors()->IndexOfColor(color));
        SetModifiedAfterEnter(true);
        PostEditValue(false);
    }
    DoClosePopup(4);
}

// Sets the value to null and marks the editor as modified, then brings list and text into line. It
// is posted at once just under immediate posting, and otherwise with the editor's next post.
void TcxCustomColorComboBox::ClearColor()
{
    InternalSetEditValueChecked(Variant(Null()));
    SetModifiedAfterEnter(true);
    SynchronizeDisplayValue();
    if (GetActiveColorProperties()->GetImmediatePost() && CanPostEditValue())
        PostEditValue(false);
}

void TcxCustomColorComboBox::ResetColorSelection(TObject*)
{
    // While loading or being destroyed, value and properties may be incomplete, and clearing the
    // colour then could lose a valid value.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    // A colour still listed stays chosen; one that went is cleared. Neither is posted: the list
    // changed, not the user's choice.
    const Variant value = GetEditValue();
    if (!IsVarNullOrEmpty(value) && GetActiveColorProperties()->IndexOfColorValue(value) >= 0) {
        SynchronizeDisplayValue();
        return;
    }
    // The row is deselected before the value goes, and a value that is already empty is not set
    // again, which avoids a needless change.
    SetItemIndex(-1);
    if (!IsVarNullOrEmpty(value))
        InternalSetEditValueChecked(Variant(Null()));
    SynchronizeDisplayValue();
}

TcxColorComboBox::TcxColorComboBox(TComponent* owner)
    : TcxCustomColorComboBox(owner, ColorComboBoxKind(ClassOf<TcxColorComboBoxProperties>()))
{
}

TcxColorComboBoxProperties* TcxColorComboBox::GetProperties() const
{
    return static_cast<TcxColorComboBoxProperties*>(TcxCustomEdit::GetProperties());
}

TcxColorComboBoxProperties* TcxColorComboBox::GetActiveProperties()
{
    return static_cast<TcxColorComboBoxProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxColorComboBox::SetProperties(TcxColorComboBoxProperties* value)
{
    // Copies the settings; the editor keeps its own properties object and value stays the
    // caller's.
    GetProperties()->Assign(value);
}

// --- Filter helper and registration ---------------------------------------------------------------

TClass TcxFilterColorComboBoxHelper::GetFilterEditClass() const
{
    return ClassOf<TcxColorComboBox>();
}

void TcxFilterColorComboBoxHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                        TcxCustomEditProperties* sourceProperties,
                                                        bool keepButtons) const
{
    // The base has to run first, since it carries over the source's settings. The fixed list set
    // afterwards then wins over the source's style.
    TcxFilterComboBoxHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    if (auto* colorProperties = ClassCast<TcxCustomColorComboBoxProperties>(properties))
        colorProperties->SetDropDownListStyle(lsFixedList);
}

TcxFilterOperators TcxFilterColorComboBoxHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                             const TcxValueType*,
                                                                             bool extendedSet) const
{
    // The set is built from scratch, without asking the base: four operators, or six when the
    // extended set is wanted.
    TcxFilterOperators operators{TcxFilterOperatorNumber(1), TcxFilterOperatorNumber(2), TcxFilterOperatorNumber(9),
                                 TcxFilterOperatorNumber(10)};
    if (extendedSet)
        operators += TcxFilterOperators{TcxFilterOperatorNumber(13), TcxFilterOperatorNumber(14)};
    return operators;
}

// Has to run before the registry or the filter controller is asked for this editor. The kind and
// the filter helper are registered under the same properties class.
void InitializeColorComboBoxUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxColorComboBoxProperties>(), AnsiString(kColorComboBoxKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxColorComboBoxProperties>(),
                                       ClassOf<TcxFilterColorComboBoxHelper>());
}

void FinalizeColorComboBoxUnit()
{
    // Undoes the registration in reverse order.
    GetFilterEditsController().RemovePair(ClassOf<TcxColorComboBoxProperties>(),
                                          ClassOf<TcxFilterColorComboBoxHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxColorComboBoxProperties>());
}
