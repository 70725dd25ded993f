/*
 * Paints rows of bar commands in the look of the manager's current painter, and implements a
 * button that stays down while its popup menu is open. DrawItemCustomizingRow sends editor-like
 * items through DrawEditItem (caption, frame, drop-down button, content) and others through
 * DrawButtonItem (picture column, caption, arrow), then adds the focus frame. The base painter
 * holds these sequences, and the derived ones replace colours or single steps. Steps hand over
 * their geometry by shrinking or widening the rectangle passed by reference, and some colours
 * travel through the canvas's brush and font, so their order matters.
 */
#include "controls/bars/bar_customize_list_painters.h"
#include "controls/bars/bar_hooks.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_office2003_colors.h"
#include "controls/bars/bar_painter_flat.h"
#include "controls/bars/bar_painter_office2003.h"
#include "controls/bars/bar_painter_xp.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/window_api.h"
#include "platform/gdi/clipping.h"

namespace
{
// One separator pixel follows the column, so the base painter's text area starts at 24.
constexpr Integer kGlyphColumn = 23;

HDC DC(TCanvas* canvas) { return canvas->GetHandle(); }

void Fill(TCanvas* canvas, const TRect& r, TColor color)
{
    // Empty or inverted rectangles are skipped, so callers may pass parts that a narrow row has
    // squeezed to nothing.
    if (r.Left < r.Right && r.Top < r.Bottom)
        FillRectSolid(DC(canvas), r, color);
}

void Edge(TCanvas* canvas, TRect r, UINT edge)
{
    DrawEdge(DC(canvas), &r, edge, BF_RECT);
}

// Text on one line, vertically centred, without prefix processing, transparent.
void DrawRowText(TCanvas* canvas, TRect r, const AnsiString& text, TColor color)
{
    HDC dc = DC(canvas);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(color));
    AnsiString copy = text;
    DrawText(dc, copy, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

// Casting a null item gives null, so both tests answer false for it.
bool IsEditLike(TdxBarItem* item) { return dynamic_cast<TdxBarWindowItem*>(item) != nullptr; }
bool IsComboLike(TdxBarItem* item) { return dynamic_cast<TCustomdxBarCombo*>(item) != nullptr; }

// The text an editor-like item shows in its box.
AnsiString ContentText(TdxBarItem* item)
{
    auto* window = dynamic_cast<TdxBarWindowItem*>(item);
    return window != nullptr ? window->GetText() : AnsiString();
}
} // namespace

// --- Base ------------------------------------------------------------------------------------------

bool TdxBarCustomizingFormPainter::HasPicture(TdxBarItem* item)
{
    if (item == nullptr)
        return false;
    // The item's own glyph wins over the manager's image list. Without one, the index must fall
    // inside the list: with 10 images, 0 to 9 count and -1 does not.
    if (item->GetGlyph() != nullptr && !item->GetGlyph()->Empty())
        return true;
    TdxBarManager* manager = item->GetBarManager();
    TCustomImageList* images = manager != nullptr ? manager->GetImageOptions()->GetImages() : nullptr;
    return images != nullptr && item->GetImageIndex() >= 0 && item->GetImageIndex() < images->GetCount();
}

void TdxBarCustomizingFormPainter::DrawPicture(TCanvas* canvas, const TRect& column, TdxBarItem* item, bool)
{
    // Call this after HasPicture has said yes: when the item has no glyph of its own, the
    // manager's image list is used without a check.
    TdxBarManager* manager = item->GetBarManager();
    TdxBarImageOptions* options = manager->GetImageOptions();
    TBitmap* glyph = item->GetGlyph() != nullptr && !item->GetGlyph()->Empty() ? item->GetGlyph() : nullptr;
    TCustomImageList* images = glyph == nullptr ? options->GetImages() : nullptr;
    const Integer w = glyph != nullptr ? glyph->GetWidth() : images->GetWidth();
    const Integer h = glyph != nullptr ? glyph->GetHeight() : images->GetHeight();
    // A picture 16 wide in the 23-pixel column starts (23 - 16) / 2 = 3 pixels in. One larger than
    // the column gets a negative offset and sticks out on both sides.
    const Integer left = column.Left + (column.Width() - w) / 2;
    const Integer top = column.Top + (column.Height() - h) / 2;
    TdxItemGlyphStates states;
    DrawItemGlyph(DC(canvas), options->UseLeftBottomPixelAsTransparent, TRect{left, top, left + w, top + h}, false,
                  false, states, options->ImageListBkColor, item->GetImageIndex(), images, glyph);
}

bool TdxBarCustomizingFormPainter::HasDropDownPart(TdxBarItem* item)
{
    auto* button = dynamic_cast<TdxBarButton*>(item);
    return button != nullptr && button->GetButtonStyle() == bsDropDown;
}

bool TdxBarCustomizingFormPainter::HasSubMenuArrow(TdxBarItem* item)
{
    // For a container HidesOwnLink alone decides, before the sub-item test is reached. A container
    // that hides its link gets no arrow, and RowCaption puts its caption in parentheses instead.
    if (auto* container = dynamic_cast<TCustomdxBarContainerItem*>(item))
        return !container->HidesOwnLink();
    return dynamic_cast<TCustomdxBarSubItem*>(item) != nullptr;
}

AnsiString TdxBarCustomizingFormPainter::RowCaption(TdxBarItem* item, const AnsiString& caption)
{
    auto* container = dynamic_cast<TCustomdxBarContainerItem*>(item);
    return container != nullptr && container->HidesOwnLink() ? "(" + caption + ")" : caption;
}

TColor TdxBarCustomizingFormPainter::GetBackgroundColor(bool selected, TdxBarItem*) const
{
    return selected ? clHighlight : clBtnFace;
}

TColor TdxBarCustomizingFormPainter::GetTextColor(bool selected) const
{
    return selected ? clHighlightText : clBtnText;
}

TColor TdxBarCustomizingFormPainter::GetGlyphColumnColor() const { return clBtnFace; }

Integer TdxBarCustomizingFormPainter::GetDropDownButtonWidth() const { return 12; }

// Returns the bare text width, not the width of the painted box. The widened right edge that
// DrawCaptionBox reports stays in the local box, and DrawEditItem adds its own spacing.
Integer TdxBarCustomizingFormPainter::DrawCaptionAndMeasure(TCanvas* canvas, const TRect& rect, bool selected,
                                                            TdxBarItem* item) const
{
    const AnsiString caption = StripAccelChars(item->GetCaption());
    TRect box = rect;
    box.Right = box.Left + canvas->TextWidth(caption);
    DrawCaptionBox(canvas, box, selected, item, caption);
    return canvas->TextWidth(caption);
}

void TdxBarCustomizingFormPainter::DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected, TdxBarItem* item,
                                                  const AnsiString& text) const
{
    // For a caption 50 wide at 0, the coloured box ends at 53 and an unselected gap runs to 57,
    // which is handed back as the new right edge.
    TRect box = rect;
    box.Right += 3;
    Fill(canvas, box, GetBackgroundColor(selected, item));
    DrawRowText(canvas, TRect{box.Left + 2, box.Top, box.Right, box.Bottom}, text, GetTextColor(selected));
    Fill(canvas, TRect{box.Right, box.Top, box.Right + 4, box.Bottom}, GetBackgroundColor(false, item));
    rect.Right = box.Right + 4;
}

void TdxBarCustomizingFormPainter::DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const
{
    // The unselected outer frame uses the canvas's brush colour, which DrawEditItem sets to the
    // row background beforehand, so the frame blends into the row until the item is selected.
    if (selected)
        DrawEdge(DC(canvas), &rect, BDR_SUNKENOUTER, BF_RECT);
    else
        FrameRectSolid(DC(canvas), rect, canvas->GetBrush()->GetColor());
    TRect inner = rect;
    InflateRect(inner, -1, -1);
    FrameRectSolid(DC(canvas), inner, clWindow);
    // Leaves the caller the area inside both one-pixel frames, where the content and the drop-down
    // button go.
    InflateRect(rect, -2, -2);
}

void TdxBarCustomizingFormPainter::DrawEditContent(TCanvas* canvas, TRect rect, bool withDropDown, bool selected,
                                                   TdxBarItem* item) const
{
    // The button takes its width from the right end and the content gets the rest: in a box from 0
    // to 100 with the base width of 12, the button covers 88 to 100 and the content 0 to 88.
    if (withDropDown) {
        TRect button = rect;
        button.Left = button.Right - GetDropDownButtonWidth();
        DrawDropDownButton(canvas, item, selected, button);
        rect.Right = button.Left;
    }
    DrawItemContent(canvas, rect, selected, item);
}

void TdxBarCustomizingFormPainter::DrawItemContent(TCanvas* canvas, const TRect& rect, bool selected,
                                                   TdxBarItem* item) const
{
    // An item that paints its own content returns true, and the default text is then left out.
    if (item != nullptr && item->DrawCustomizingContent(canvas, rect, selected))
        return;
    Fill(canvas, rect, clWindow);
    // The unselected text colour is used even in a selected row, because the box keeps the window
    // background.
    DrawRowText(canvas, TRect{rect.Left + 2, rect.Top, rect.Right, rect.Bottom}, ContentText(item),
                GetTextColor(false));
}

void TdxBarCustomizingFormPainter::DrawSubMenuArrow(TCanvas* canvas, Integer x, bool selected, Integer y) const
{
    // Apart from the white case the arrow takes the canvas's font colour, so callers set that
    // colour first, as the DrawButtonItem methods do.
    const TColor color = selected && IsWhiteButtonFace() ? TColor(clWhite) : canvas->GetFont()->GetColor();
    // A filled triangle through (x, y), (x, y + 6), (x + 3, y + 3), drawn column by column.
    for (Integer i = 0; i <= 3; ++i)
        Fill(canvas, TRect{x + i, y + i, x + i + 1, y + 7 - i}, color);
}

void TdxBarCustomizingFormPainter::DrawButtonItem(TCanvas* canvas, const TRect& rect, bool selected,
                                                  const AnsiString& caption, TdxBarItem* item) const
{
    const bool picture = HasPicture(item);
    TRect column{rect.Left, rect.Top, rect.Left + kGlyphColumn, rect.Bottom};
    // A row with a picture keeps its column unselected and shows the selection as a raised edge
    // around it. Without a picture the column takes the selection colour and merges with the text
    // area.
    const TColor columnColor = GetBackgroundColor(picture ? false : selected, item);
    Fill(canvas, column, columnColor);
    // Covers the separator pixel at 23, which neither the column nor the text area starting at 24
    // would paint.
    Fill(canvas, TRect{column.Right, rect.Top, column.Right + 1, rect.Bottom}, columnColor);
    if (picture) {
        if (selected)
            Edge(canvas, column, BDR_RAISEDINNER);
        DrawPicture(canvas, column, item, false);
    }
    const bool dropDown = HasDropDownPart(item);
    // The 13 pixels taken off the right are the drop-down part painted below.
    TRect text{rect.Left + 24, rect.Top, rect.Right - (dropDown ? 13 : 0), rect.Bottom};
    Fill(canvas, text, GetBackgroundColor(selected, item));
    DrawRowText(canvas, TRect{text.Left + 2, text.Top, text.Right, text.Bottom}, RowCaption(item, caption),
                GetTextColor(selected));
    canvas->GetFont()->SetColor(GetTextColor(selected));
    if (dropDown) {
        TRect part{text.Right, rect.Top, rect.Right, rect.Bottom};
        if (selected) {
            Fill(canvas, part, GetBackgroundColor(false, item));
            Edge(canvas, part, BDR_RAISEDINNER);
        } else {
            Fill(canvas, part, GetBackgroundColor(false, item));
            DrawEdge(DC(canvas), &part, EDGE_ETCHED, BF_LEFT);
        }
        // The part is 13 wide and the arrow starts 9 from the right, so there are 4 pixels before
        // it, 4 for the arrow and 5 after it.
        DrawSubMenuArrow(canvas, rect.Right - 9, false, rect.Top + 7);
    } else if (HasSubMenuArrow(item)) {
        DrawSubMenuArrow(canvas, rect.Right - 9, selected, rect.Top + 7);
    }
}

void TdxBarCustomizingFormPainter::DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected,
                                                      const TRect& rect) const
{
    TRect r = rect;
    // The leftmost pixel column is kept out of the button as a divider from the content. It is
    // painted in the highlight colour when the item is not selected.
    r.Left += 1;
    if (selected) {
        Edge(canvas, r, BDR_RAISEDINNER);
    } else {
        FrameRectSolid(DC(canvas), r, clBtnHighlight);
        Fill(canvas, TRect{r.Left - 1, r.Top, r.Left, r.Bottom}, clBtnHighlight);
    }
    TRect inside = r;
    InflateRect(inside, -1, -1);
    Fill(canvas, inside, GetBackgroundColor(false, item));
    SetTextColor(DC(canvas), ColorToRGB(clBtnText));
    DrawArrow(DC(canvas), inside, 1, true, false, true);
}

void TdxBarCustomizingFormPainter::DrawEditItem(TCanvas* canvas, const TRect& rect, bool withDropDown, bool selected,
                                                TdxBarItem* item) const
{
    const Integer width = DrawCaptionAndMeasure(canvas, rect, selected, item);
    TRect box = rect;
    // With the base caption box, a caption 50 wide ends its gap at 57 and the edit box starts at
    // 59. The two pixels between show the background that DrawItemCustomizingRow filled in.
    box.Left += width + 2 + 3 + 4;
    // Must come before DrawEditFrame, which reads this brush colour for its unselected frame in
    // the base and themed painters.
    canvas->GetBrush()->SetColor(GetBackgroundColor(false, item));
    DrawEditFrame(canvas, box, selected);
    DrawEditContent(canvas, box, withDropDown, selected, item);
}

void TdxBarCustomizingFormPainter::DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const
{
    HDC dc = DC(canvas);
    // The dotted pattern of DrawFocusRect depends on the context's text and background colours,
    // and the text drawing before it may have left others there.
    SetTextColor(dc, ColorToRGB(GetTextColor(true)));
    SetBkColor(dc, ColorToRGB(GetBackgroundColor(true, item)));
    DrawFocusRect(dc, &rect);
}

void TdxBarCustomizingFormStandardPainter::DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const
{
    TRect r = rect;
    // Drawn two pixels inside the row, so that the dots stay clear of its edges.
    InflateRect(r, -2, -2);
    TdxBarCustomizingFormPainter::DrawFocusFrame(canvas, r, item);
}

// --- Flat ------------------------------------------------------------------------------------------

TColor TdxBarCustomizingFormFlatPainter::GetBackgroundColor(bool selected, TdxBarItem* item) const
{
    if (!selected)
        return clWindow;
    // The selection colour belongs to the manager, so a call without an item, or for an item
    // without a manager, falls back to the system highlight.
    TdxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr;
    return manager != nullptr ? manager->GetFlatSelectedColor() : TColor(clHighlight);
}

TColor TdxBarCustomizingFormFlatPainter::GetTextColor(bool selected) const
{
    return selected && IsWhiteButtonFace() ? TColor(clBtnFace) : TColor(clBtnText);
}

void TdxBarCustomizingFormFlatPainter::FrameSelection(TCanvas* canvas, const TRect& rect) const
{
    FrameFlatSelRect(DC(canvas), rect);
}

TColor TdxBarCustomizingFormFlatPainter::GetUnselectedFrameColor() const { return clBtnShadow; }

TColor TdxBarCustomizingFormFlatPainter::GetGlyphBackColor() const { return clBtnFace; }

void TdxBarCustomizingFormFlatPainter::DrawButtonItem(TCanvas* canvas, const TRect& rect, bool selected,
                                                      const AnsiString& caption, TdxBarItem* item) const
{
    // The picture column is a square as high as the row, and the caption starts 10 pixels after
    // it: in a row 22 high, at 32. The base painter uses a fixed column instead.
    const Integer side = rect.Height();
    TRect column{rect.Left, rect.Top, rect.Left + side, rect.Bottom};
    // Unlike in the base painter, the selection colour also covers the column behind a picture.
    Fill(canvas, column, selected ? GetBackgroundColor(true, item) : GetGlyphBackColor());
    if (HasPicture(item))
        DrawPicture(canvas, column, item, true);
    const bool dropDown = HasDropDownPart(item);
    TRect text{column.Right, rect.Top, rect.Right - (dropDown ? 13 : 0), rect.Bottom};
    Fill(canvas, text, GetBackgroundColor(selected, item));
    DrawRowText(canvas, TRect{rect.Left + side + 10, rect.Top, text.Right, rect.Bottom}, RowCaption(item, caption),
                GetTextColor(selected));
    // DrawSubMenuArrow reads this font colour, so it is set before either arrow is drawn.
    canvas->GetFont()->SetColor(GetTextColor(selected));
    if (dropDown) {
        TRect part{text.Right, rect.Top, rect.Right, rect.Bottom};
        Fill(canvas, part, GetBackgroundColor(selected, item));
        if (selected)
            FrameSelection(canvas, part);
        else
            FrameRectSolid(DC(canvas), part, GetUnselectedFrameColor());
        DrawSubMenuArrow(canvas, rect.Right - 9, selected, rect.Top + 7);
    } else if (HasSubMenuArrow(item)) {
        DrawSubMenuArrow(canvas, rect.Right - 9, selected, rect.Top + 7);
    }
    // The frame goes around the whole row and comes last, since the fills above would paint over
    // it.
    if (selected)
        FrameSelection(canvas, rect);
}

void TdxBarCustomizingFormFlatPainter::DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected,
                                                          const TRect& rect) const
{
    TRect r = rect;
    if (selected) {
        TRect outer = r;
        // DrawEditFrame has shrunk the area by one pixel, so growing the button by one puts its
        // selection frame back on the top, right and bottom lines of the edit frame.
        InflateRect(outer, 1, 1);
        Fill(canvas, outer, GetBackgroundColor(true, item));
        FrameSelection(canvas, outer);
    } else {
        Fill(canvas, r, GetBackgroundColor(false, item));
        FrameRectSolid(DC(canvas), r, clBtnHighlight);
    }
    const bool white = selected && IsWhiteButtonFace();
    SetTextColor(DC(canvas), ColorToRGB(white ? TColor(clWhite) : TColor(clBtnText)));
    DrawArrow(DC(canvas), r, 1, true, white, true);
}

void TdxBarCustomizingFormFlatPainter::DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const
{
    if (selected)
        FrameSelection(canvas, rect);
    else
        FrameRectSolid(DC(canvas), rect, GetUnselectedFrameColor());
    // One pixel here, not the base painter's two, as there is no second frame inside the first.
    InflateRect(rect, -1, -1);
}

void TdxBarCustomizingFormFlatPainter::DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected, TdxBarItem* item,
                                                      const AnsiString& text) const
{
    TRect box = rect;
    // The text starts 5 pixels in, which leaves 6 of the 11 behind it: a caption 50 wide gets a
    // box of 61 with the text from 5 to 55.
    box.Right += 11;
    Fill(canvas, box, GetBackgroundColor(selected, item));
    if (selected)
        FrameSelection(canvas, box);
    DrawRowText(canvas, TRect{box.Left + 5, box.Top, box.Right, box.Bottom}, text, GetTextColor(selected));
    rect.Right = box.Right;
}

// --- Office 2003 -----------------------------------------------------------------------------------

TColor TdxBarCustomizingFormOffice11Painter::GetBackgroundColor(bool selected, TdxBarItem*) const
{
    return BarOffice11Color(selected ? 20 : 19);
}

TColor TdxBarCustomizingFormOffice11Painter::GetTextColor(bool selected) const
{
    return selected && IsWhiteButtonFace() ? TColor(clBtnFace) : BarOffice11Color(30);
}

TColor TdxBarCustomizingFormOffice11Painter::GetGlyphColumnColor() const { return BarOffice11Color(0); }

TColor TdxBarCustomizingFormOffice11Painter::GetGlyphBackColor() const { return BarOffice11Color(0); }

TColor TdxBarCustomizingFormOffice11Painter::GetUnselectedFrameColor() const { return BarOffice11Color(18); }

void TdxBarCustomizingFormOffice11Painter::FrameSelection(TCanvas* canvas, const TRect& rect) const
{
    DrawOffice11SelectionFrame(DC(canvas), rect);
}

void TdxBarCustomizingFormOffice11Painter::DrawEditFrame(TCanvas* canvas, TRect& rect, bool selected) const
{
    if (selected)
        FrameSelection(canvas, rect);
    else
        FrameRectSolid(DC(canvas), rect, BarOffice11Color(18));
    InflateRect(rect, -1, -1);
}

void TdxBarCustomizingFormOffice11Painter::DrawCaptionBox(TCanvas* canvas, TRect& rect, bool selected,
                                                          TdxBarItem* item, const AnsiString& text) const
{
    // A selected caption looks as in the flat painter, without the gradient square, so its text
    // starts 5 pixels in and not after the square.
    if (selected) {
        TdxBarCustomizingFormFlatPainter::DrawCaptionBox(canvas, rect, selected, item, text);
        return;
    }
    const Integer side = rect.Height();
    // The square stands where button rows have their picture column, and the text starts 10 pixels
    // after it as theirs does, so captions line up down the list.
    FillTwoStageGradientRect(DC(canvas), TRect{rect.Left, rect.Top, rect.Left + side, rect.Bottom},
                             BarOffice11Color(0), BarOffice11Color(1), true);
    // In a row 22 high, a caption 50 wide takes the box from 22 to 83, with the text from 32 to
    // 82.
    TRect box{rect.Left + side, rect.Top, rect.Right + side + 11, rect.Bottom};
    Fill(canvas, box, GetBackgroundColor(false, item));
    DrawRowText(canvas, TRect{rect.Left + side + 10, box.Top, box.Right, box.Bottom}, text, GetTextColor(false));
    rect.Right = box.Right;
}

// --- Themed ----------------------------------------------------------------------------------------

void TdxBarCustomizingFormXPPainter::DrawDropDownButton(TCanvas* canvas, TdxBarItem* item, bool selected,
                                                        const TRect& rect) const
{
    // Themes can be unavailable while the program runs, so this is asked at each paint, and the
    // base painter's button stands in for the themed one.
    if (!IsThemeTypeAvailable(totComboBox)) {
        TdxBarCustomizingFormPainter::DrawDropDownButton(canvas, item, selected, rect);
        return;
    }
    constexpr int kDropDownButtonPart = 1;
    DrawThemeBackground(GetThemeHandle(totComboBox), DC(canvas), kDropDownButtonPart, selected ? 2 : 1, rect);
}

void TdxBarCustomizingFormXPPainter::DrawEditFrame(TCanvas* canvas, TRect& rect, bool) const
{
    // This outline uses the brush colour that DrawEditItem set to the unselected background, so it
    // disappears into the row. The visible border comes from DrawItemContent, whether the row is
    // selected or not.
    FrameRectSolid(DC(canvas), rect, canvas->GetBrush()->GetColor());
    InflateRect(rect, -1, -1);
}

void TdxBarCustomizingFormXPPainter::DrawItemContent(TCanvas* canvas, const TRect& rect, bool selected,
                                                     TdxBarItem* item) const
{
    TRect inner = rect;
    // The content is painted one pixel smaller on each side, which leaves a ring for the border.
    InflateRect(inner, -1, -1);
    TdxBarCustomizingFormPainter::DrawItemContent(canvas, inner, selected, item);
    // The theme's edit frame around the content; without themes the window-frame colour.
    if (IsThemeTypeAvailable(totEdit)) {
        const TdxSavedClip saved = SaveClipRgn(DC(canvas));
        // The theme part fills its whole rectangle, so the content just painted is cut out of the
        // clip region and the ring alone is drawn.
        ExcludeClipRect(DC(canvas), inner.Left, inner.Top, inner.Right, inner.Bottom);
        DrawThemeBackground(GetThemeHandle(totEdit), DC(canvas), 1, 1, rect);
        TdxSavedClip copy = saved;
        // The old clip region has to come back, or later drawing in this context, such as the
        // focus frame, would be missing inside the content area.
        RestoreClipRgn(DC(canvas), copy);
    } else {
        FrameRectSolid(DC(canvas), rect, clWindowFrame);
    }
}

void TdxBarCustomizingFormXPPainter::DrawFocusFrame(TCanvas* canvas, const TRect& rect, TdxBarItem* item) const
{
    TRect r = rect;
    // Rows drawn by DrawButtonItem with a picture leave that column unhighlighted, so the focus
    // frame starts after its 23 pixels and the separator.
    if (!IsEditLike(item) && HasPicture(item))
        r.Left += 24;
    TdxBarCustomizingFormPainter::DrawFocusFrame(canvas, r, item);
}

// --- Choice and rows -------------------------------------------------------------------------------

const TdxBarCustomizingFormPainter& GetCustomizingFormPainter(TdxBarManager* manager)
{
    // The painters are shared constants made at the first call, so the returned reference stays
    // good for later calls and callers must not free it.
    static const TdxBarCustomizingFormStandardPainter standard;
    static const TdxBarCustomizingFormFlatPainter flat;
    static const TdxBarCustomizingFormOffice11Painter office11;
    static const TdxBarCustomizingFormXPPainter xp;
    // The class must match exactly: a class derived from one of the three painters gets the
    // standard look, as does a null manager.
    const TClass cls = manager != nullptr ? manager->GetCurrentPainterClass() : nullptr;
    if (cls == ClassOf<TdxBarXPPainter>())
        return xp;
    if (cls == ClassOf<TdxBarOffice11Painter>())
        return office11;
    if (cls == ClassOf<TdxBarFlatPainter>())
        return flat;
    return standard;
}

void DrawItemCustomizingRow(const TdxBarCustomizingFormPainter& painter, TCanvas* canvas, const TRect& rect,
                            TOwnerDrawState state, TdxBarItem* item)
{
    // The item must not be null here: the editor test tolerates it, but the branch for buttons
    // reads its caption straight away.
    const bool selected = state.Contains(odSelected);
    if (IsEditLike(item)) {
        // The whole row is cleared first because the caption and edit boxes leave gaps and may end
        // before the row does, where old pixels would remain.
        Fill(canvas, rect, painter.GetBackgroundColor(false, item));
        painter.DrawEditItem(canvas, rect, IsComboLike(item) || item->HasCustomizingDropDown(), selected, item);
    } else {
        // Text is drawn without prefix processing, so the accelerator mark is removed here:
        // "&Open" becomes "Open".
        painter.DrawButtonItem(canvas, rect, selected, StripAccelChars(item->GetCaption()), item);
    }
    if (state.Contains(odFocused))
        painter.DrawFocusFrame(canvas, rect, item);
}

// --- Check button ----------------------------------------------------------------------------------

TCheckableButton::TCheckableButton(TComponent* owner) : TGraphicControl(owner)
{
    // The press itself opens the menu from MouseDown, so the control must not capture the mouse at
    // that moment and keep it from the menu.
    FControlStyle.Exclude(csCaptureMouse);
}

TCheckableButton::~TCheckableButton()
{
    // The menu can outlive the button, and its handler would then call into a destroyed object.
    if (FMenu != nullptr)
        FMenu->OnCloseUp = nullptr;
}

void TCheckableButton::PlaceAfter(TControl* control)
{
    // The right edge is read before moving so that it stays fixed: a button from 100 to 200 placed
    // after a control ending at 120 starts at 125 and becomes 75 wide.
    const Integer right = GetLeft() + GetWidth();
    const Integer left = control->GetLeft() + control->GetWidth() + 5;
    SetBounds(left, GetTop(), right - left, GetHeight());
}

void TCheckableButton::SetMenu(TdxBarCustomPopupMenu* menu)
{
    // The previous menu is unhooked first, or its closing would still release this button.
    if (FMenu != nullptr)
        FMenu->OnCloseUp = nullptr;
    FMenu = menu;
    if (FMenu != nullptr) {
        // Asks to be told when the menu is destroyed; Notification then clears the pointer, so the
        // destructor and SetDown do not touch a dead menu.
        FMenu->FreeNotification(this);
        FMenu->OnCloseUp = TNotifyEvent(this, &TCheckableButton::MenuCloseUp);
    }
}

void TCheckableButton::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FMenu)
        FMenu = nullptr;
}

void TCheckableButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    // Set before the menu opens, because MenuCloseUp ignores a close that arrives while the button
    // counts as up.
    FDown = value;
    Invalidate();
    if (FDown && FMenu != nullptr) {
        const TPoint origin = ClientToScreen(TPoint{0, 0});
        // Popup coordinates are screen coordinates: the client origin is converted, and the
        // button's height is added to reach its lower edge.
        FMenu->PopupFromControl(origin.X, origin.Y + GetHeight(), GetWidth(), GetHeight(), true, nullptr, false,
                                nullptr);
    }
}

void TCheckableButton::MenuCloseUp(TObject*)
{
    if (!FDown)
        return;
    TPoint cursor{};
    GetCursorPos(&cursor);
    const TPoint local = ScreenToClient(cursor);
    // When a press on the button itself closes the menu, that same press goes on to MouseDown and
    // would open it again. The flag marks this case, and each close while the button is down sets
    // it anew, so an old value does not linger.
    FClosedByClick = AreBarMenusClosingOnAPress() && PtInRect(GetClientRect(), local);
    SetDown(false);
}

void TCheckableButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    // Uses up the press that closed the menu, so a click on the button while it is down closes the
    // menu and the next click opens it.
    if (FClosedByClick)
        FClosedByClick = false;
    else if (button == mbLeft)
        SetDown(true);
}

void TCheckableButton::WndProc(TMessage& message)
{
    TGraphicControl::WndProc(message);
    // Paint works out the hover state from the cursor position and keeps none, so entering and
    // leaving need no more than a repaint.
    if (message.Msg == CM_MOUSEENTER || message.Msg == CM_MOUSELEAVE)
        Invalidate();
}

void TCheckableButton::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect r = GetClientRect();
    TPoint cursor{};
    GetCursorPos(&cursor);
    // The raised edge appears under the cursor in an active form alone; a button that is down
    // shows the sunken edge whether or not the cursor is over it.
    const bool hot = PtInRect(r, ScreenToClient(cursor)) && GetParentForm(this) != nullptr &&
                     GetParentForm(this)->Active();
    if (FDown)
        DrawEdge(canvas->GetHandle(), &r, BDR_SUNKENOUTER, BF_RECT);
    else if (hot)
        DrawEdge(canvas->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT);
    TRect text = r;
    InflateRect(text, -1, -1);
    // The caption moves one pixel down and right with the sunken edge, so the button looks
    // pressed.
    if (FDown)
        OffsetRect(text, 1, 1);
    canvas->SetFont(GetFont());
    canvas->GetFont()->SetColor(clBtnText);
    // A clear brush leaves the background behind the letters unpainted.
    canvas->GetBrush()->SetStyle(bsClear);
    AnsiString caption = GetCaption();
    DrawText(canvas->GetHandle(), caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

template <> void ClassDescription<TCheckableButton>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TCheckableButton)
