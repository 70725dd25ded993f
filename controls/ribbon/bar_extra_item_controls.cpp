/*
 * Measures and paints static items and large buttons on bars and in menus, and picks the large
 * button's image. Both controls reach their item through a checked cast and fall back to neutral
 * or inherited values when it is of another class. A width or height other than 0 on the item
 * overrides the measured one, and can let a changed caption or glyph be repainted without a new
 * layout. The static's measuring and painting work from the draw parameters, so these must be up
 * to date before either.
 */
#include "controls/ribbon/bar_extra_item_controls.h"

#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_registry.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/canvas.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"

#include <algorithm>

template <> void ClassDescription<TdxBarStaticControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarStaticControl)
template <> void ClassDescription<TdxBarLargeButtonControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarLargeButtonControl)

namespace
{
// A bitmap object can exist without holding a picture, so both conditions are tested.
bool IsUsable(TBitmap* bitmap)
{
    return bitmap != nullptr && !bitmap->GetEmpty();
}

// An index of -1, or one equal to the count, means no image, as does a missing list.
bool HoldsImage(TCustomImageList* images, int index)
{
    return images != nullptr && index >= 0 && index < images->GetCount();
}
} // namespace

// --- Static ------------------------------------------------------------------------------------

TdxBarStatic* TdxBarStaticControl::GetStatic() const
{
    return dynamic_cast<TdxBarStatic*>(GetItem());
}

TAlignment TdxBarStaticControl::GetAlignment()
{
    TdxBarStatic* item = GetStatic();
    return item != nullptr ? item->GetAlignment() : taCenter;
}

bool TdxBarStaticControl::InMenu()
{
    return GetBarControl() != nullptr && GetBarControl()->GetKind() == kBarKindMenu;
}

// Read from the item and not from the draw parameters, so measuring follows the current border
// style even before the next full calculation.
int TdxBarStaticControl::BorderWidth()
{
    TdxBarStatic* item = GetStatic();
    return item != nullptr ? StaticBorderWidth(item->GetBorderStyle()) : 0;
}

void TdxBarStaticControl::CaptionChanged()
{
    // A fixed width keeps the layout: only the text changes.
    TdxBarStatic* item = GetStatic();
    // Without a fixed width the text helps decide the extent, so the inherited handler takes over.
    if (item != nullptr && item->GetWidth() != 0)
        Repaint();
    else
        TdxBarCustomStaticControl::CaptionChanged();
}

void TdxBarStaticControl::CalcDrawParams(bool full)
{
    TdxBarCustomStaticControl::CalcDrawParams(full);
    // The fields below are written only on a full calculation; a partial one leaves them as they
    // were.
    if (!full)
        return;
    // The cast is unchecked: this control's parameters object has to be a
    // TdxBarStaticLikeControlDrawParams or derived from it.
    auto* p = static_cast<TdxBarStaticLikeControlDrawParams*>(GetDrawParams());
    p->Alignment = int(GetAlignment());
    TdxBarStatic* item = GetStatic();
    p->BorderStyle = item != nullptr ? item->GetBorderStyle() : sbsNone;
    p->BorderWidth = StaticBorderWidth(p->BorderStyle);
}

bool TdxBarStaticControl::CanClicked()
{
    TdxBarStatic* item = GetStatic();
    return item != nullptr && item->GetAllowClick();
}

bool TdxBarStaticControl::CanSelect()
{
    return CanClicked() || TdxBarCustomStaticControl::CanSelect();
}

bool TdxBarStaticControl::CanSelectNonEdit()
{
    return CanClicked();
}

// A static keeps its own extents in menus too; on a vertical bar they swap.
int TdxBarStaticControl::GetHeight()
{
    return IsVertical() ? GetHorzWidth() : GetHorzHeight();
}

int TdxBarStaticControl::GetWidth()
{
    return IsVertical() ? GetHorzHeight() : GetHorzWidth();
}

// A fixed height is returned as it stands, with no border added. Otherwise the border counts
// twice: with text height 18, glyph 16 and border 1, caption and glyph give max(16, 15) + 2 = 18,
// and the caption alone 15 + 2 = 17. In a menu the full text height is used whatever parts are
// painted.
int TdxBarStaticControl::GetHorzHeight()
{
    TdxBarStatic* item = GetStatic();
    if (item != nullptr && item->GetHeight() != 0)
        return item->GetHeight();
    const TdxBarItemControlDrawParams& p = *GetDrawParams();
    const int glyph = GetSizeAcrossBar(GetGlyphSize(GetCurrentIconSize()));
    const bool caption = (p.PaintParts & kPaintPartCaption) != 0, hasGlyph = (p.PaintParts & kPaintPartGlyph) != 0;
    int height;
    if (InMenu())
        height = GetTextHeight();
    else if (caption)
        height = hasGlyph ? std::max(glyph, GetTextHeight() - 3) : GetTextHeight() - 3;
    else if (!hasGlyph && HasContentArea())
        height = GetTextHeight() - 3;
    else
        height = glyph;
    return height + 2 * BorderWidth();
}

int TdxBarStaticControl::GetHorzWidth()
{
    TdxBarStatic* item = GetStatic();
    if (item != nullptr && item->GetWidth() != 0)
        return item->GetWidth();
    return GetNaturalHorzWidth();
}

// With glyph 16, caption 40, indents of 3 each and border 1, a bar gets 16 + 40 + 4 + 6 + 2 = 68.
// A caption alone is padded by half the bar's text height instead: at 17 that is 40 + 8 = 48
// before indents and border.
int TdxBarStaticControl::GetNaturalHorzWidth()
{
    TdxBarStatic* item = GetStatic();
    const TdxBarItemControlDrawParams& p = *GetDrawParams();
    const int glyph = GetSizeAlongBar(GetGlyphSize(GetCurrentIconSize()));
    const bool caption = (p.PaintParts & kPaintPartCaption) != 0, hasGlyph = (p.PaintParts & kPaintPartGlyph) != 0;
    // For caption and glyph in a menu, the painter's text indent replaces the glyph's width. A
    // static showing neither part still takes the glyph's width, unless it has a content area,
    // which then starts from 0.
    int width;
    if (caption && hasGlyph)
        width = (InMenu() ? GetPainter()->GetSubMenuTextIndent(GetDrawParams()) : glyph) + GetCaptionWidth() + 4;
    else if (caption)
        width = GetCaptionWidth() + (GetBarControl() != nullptr ? GetBarControl()->GetTextHeight() : 0) / 2;
    else if (HasContentArea())
        width = 0;
    else
        width = glyph;
    // Indents count along the bar and not in GetHorzHeight, matching DoPaint, which cuts them off
    // in that direction.
    const int indents = item != nullptr ? item->GetLeftIndent() + item->GetRightIndent() : 0;
    return width + indents + 2 * BorderWidth();
}

// With r running from 0 to 60 and indents of 4 and 6, the content runs from 4 to 54. On a vertical
// bar the same cut is made at top and bottom.
void TdxBarStaticControl::DoPaint(const TRect& r, int)
{
    // The indent strips show the bar; the painter frames and fills what is left.
    TdxBarStatic* item = GetStatic();
    const int lead = item != nullptr ? item->GetLeftIndent() : 0, trail = item != nullptr ? item->GetRightIndent() : 0;
    TRect content = r;
    if (GetDrawParams()->Orientation == kBarOrientationVertical) {
        content.Top += lead;
        content.Bottom -= trail;
    } else {
        content.Left += lead;
        content.Right -= trail;
    }
    TCustomdxBarControl* bar = GetBarControl();
    HDC dc = GetDrawParams()->Canvas->GetHandle();
    // The background covers the whole rectangle, content included, so it has to be drawn before
    // the content.
    if (bar != nullptr && (lead > 0 || trail > 0))
        GetPainter()->DrawBarBackgroundRect(bar, dc, bar->GetBarBrush(), r);
    // Indents that use up all the room leave an empty or inverted rectangle, and then no content
    // is painted.
    if (content.Right > content.Left && content.Bottom > content.Top)
        GetPainter()->DrawStaticLikeControl(GetDrawParams(), content);
}

void TdxBarStaticControl::DrawContent(const TRect& r)
{
    GetPainter()->DrawStaticControl(GetDrawParams(), r);
}

// --- Large button --------------------------------------------------------------------------------

TdxBarLargeButton* TdxBarLargeButtonControl::GetLargeButton() const
{
    return dynamic_cast<TdxBarLargeButton*>(GetItem());
}

// Either sign is enough: the control's own orientation or the paint type of the bar it sits on.
bool TdxBarLargeButtonControl::InMenu()
{
    return GetDrawParams()->Orientation == kBarOrientationMenu ||
           (GetBarControl() != nullptr && GetBarControl()->GetPaintType() == kBarOrientationMenu);
}

bool TdxBarLargeButtonControl::OnToolbar()
{
    return dynamic_cast<TdxBarControl*>(GetBarControl()) != nullptr;
}

// Outside a toolbar a new glyph triggers neither repaint nor layout. On one, both extents must be
// fixed to skip the layout, since a single fixed extent leaves the other depending on the glyph. A
// changed hot glyph comes through here too.
void TdxBarLargeButtonControl::LargeGlyphChanged()
{
    if (!OnToolbar())
        return;
    TdxBarLargeButton* item = GetLargeButton();
    // Fixed extents keep the layout.
    if (item != nullptr && item->GetWidth() != 0 && item->GetHeight() != 0)
        Repaint();
    else
        RelayoutBar();
}

// On a bar ShowCaption alone decides about the caption, and the glyph part is set even when the
// item has no image.
unsigned char TdxBarLargeButtonControl::GetPaintParts()
{
    if (InMenu())
        return TdxBarButtonControl::GetPaintParts();
    TdxBarItem* item = GetItem();
    return item != nullptr && item->GetShowCaption() ? kPaintPartGlyph | kPaintPartCaption : kPaintPartGlyph;
}

// 2 is the size at which GetImageData looks for large and hot images; in a menu the inherited size
// applies.
int TdxBarLargeButtonControl::GetIconSize()
{
    return InMenu() ? TdxBarButtonControl::GetIconSize() : 2;
}

TdxBarItemViewLevels TdxBarLargeButtonControl::GetPossibleViewLevels()
{
    TdxBarItemViewLevels levels = TdxBarButtonControl::GetPossibleViewLevels();
    levels += ivlLargeIconWithText;
    return levels;
}

bool TdxBarLargeButtonControl::IsVertical()
{
    // A glyph alone is never drawn rotated.
    TdxBarItem* item = GetItem();
    return item != nullptr && item->GetShowCaption() && TdxBarButtonControl::IsVertical();
}

int TdxBarLargeButtonControl::GetArrowWidth()
{
    if (OnToolbar())
        return GetPainter()->GetLargeButtonArrowWidth(GetBarManager());
    return TdxBarButtonControl::GetArrowWidth();
}

// Grey is for the idle state: selecting the button brings its colours back, and a disabled button
// is not greyed by this rule.
bool TdxBarLargeButtonControl::UseGrayScaleGlyph()
{
    TdxBarLargeButton* item = GetLargeButton();
    return !GetSelected() && GetEnabled() && item != nullptr && item->GetAutoGrayScale();
}

// 0 means not fixed. The two extents are independent, so a fixed height can go with a measured
// width.
int TdxBarLargeButtonControl::GetHorzHeight()
{
    TdxBarLargeButton* item = GetLargeButton();
    return item != nullptr && item->GetHeight() != 0 ? item->GetHeight() : TdxBarButtonControl::GetHorzHeight();
}

int TdxBarLargeButtonControl::GetHorzWidth()
{
    TdxBarLargeButton* item = GetLargeButton();
    return item != nullptr && item->GetWidth() != 0 ? item->GetWidth() : TdxBarButtonControl::GetHorzWidth();
}

TdxBarGlyphLayout TdxBarLargeButtonControl::GetGlyphLayout()
{
    TdxBarLargeButton* item = GetLargeButton();
    return item != nullptr ? item->GetGlyphLayout() : glTop;
}

// Writes the outputs only on success, so GetImageData can chain it with TryLargeImage. The item's
// own bitmap wins over the image list; a hit sets either glyph or images with index, not both.
bool TdxBarLargeButtonControl::TryHotImage(TBitmap*& glyph, TCustomImageList*& images, int& index)
{
    TdxBarLargeButton* item = GetLargeButton();
    if (item == nullptr)
        return false;
    if (IsUsable(item->GetHotGlyph())) {
        glyph = item->GetHotGlyph();
        return true;
    }
    if (HoldsImage(GetHotImages(), item->GetHotImageIndex())) {
        images = GetHotImages();
        index = item->GetHotImageIndex();
        return true;
    }
    return false;
}

// The item's own large bitmap serves enabled and disabled buttons alike; the state only changes
// which list is searched.
bool TdxBarLargeButtonControl::TryLargeImage(bool enabled, TBitmap*& glyph, TCustomImageList*& images, int& index)
{
    TdxBarLargeButton* item = GetLargeButton();
    if (item == nullptr)
        return false;
    if (IsUsable(GetLargeGlyph())) {
        glyph = GetLargeGlyph();
        return true;
    }
    TCustomImageList* list = GetLargeImages();
    if (!enabled && GetBarManager() != nullptr) {
        TdxBarImageOptions* o = GetBarManager()->GetImageOptions();
        // A disabled list, once set, is the only list searched: if it holds 3 images and the
        // item's index is 4, the search fails without trying the normal large images.
        list = o->GetDisabledLargeImages() != nullptr ? o->GetDisabledLargeImages() : o->GetLargeImages();
    }
    if (HoldsImage(list, item->GetLargeImageIndex())) {
        images = list;
        index = item->GetLargeImageIndex();
        return true;
    }
    return false;
}

bool TdxBarLargeButtonControl::GetImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images,
                                            int& index)
{
    if (iconSize != 2)
        return TdxBarButtonControl::GetImageData(iconSize, enabled, glyph, images, index);
    // Cleared first, so that a hit which sets only the bitmap, or only the list and index, is not
    // mixed with the caller's old values.
    glyph = nullptr;
    images = nullptr;
    index = -1;
    // The pointer over an enabled button shows the hot image first.
    const bool hot = enabled && GetSelected();
    // The first hit ends the search. A hot button tries hot bitmap, hot list, large bitmap, large
    // list; otherwise the large pair goes first, so a button with only a hot image still shows it
    // at rest.
    if (hot ? TryHotImage(glyph, images, index) || TryLargeImage(enabled, glyph, images, index)
            : TryLargeImage(enabled, glyph, images, index) || TryHotImage(glyph, images, index))
        return true;
    // A miss can still hand out a list, with index left at -1, so callers must go by the result
    // and not by images.
    images = GetLargeImages() != nullptr ? GetLargeImages() : GetHotImages();
    return false;
}
