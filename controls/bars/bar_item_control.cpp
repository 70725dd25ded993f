/*
 * Measures, paints and clicks one link's item on one bar window. Initialize readies the draw
 * parameters and the view info; measuring and painting then refresh the draw parameters through
 * CalcDrawParams, and the painter, the sizes and the parts work from them. The view info holds the
 * view level and a measured width per level, while FPaintLookups remembers icon and image lookups
 * during a single Paint. Item changes arrive as notices that repaint either the control or its
 * bar. A click can free the control, its bar or its item, so the click code guards each before
 * using it again.
 */
#include "controls/bars/bar_item_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility.h"
#include "controls/bars/bar_appearance.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

IMPLEMENT_CLASS(TdxBarItemControl)

// --- View info -------------------------------------------------------------------------------

TdxBarItemControlViewInfo::TdxBarItemControlViewInfo(TdxBarItemControl* control) : FControl(control)
{
    CalcPossibleViewLevels();
}

// Intersects the levels the control offers with those its link allows. {ivlSmallIconWithText,
// ivlSmallIcon} against a link allowing just ivlSmallIcon leaves ivlSmallIcon; a link allowing
// just ivlLargeIconWithText leaves nothing in common, so the control's own set is kept. The result
// is thus never empty, and a control that offers no level at all is an error.
void TdxBarItemControlViewInfo::CalcPossibleViewLevels()
{
    const TdxBarItemViewLevels own = FControl->GetPossibleViewLevels();
    if (own.Empty())
        throw Exception(FControl->ClassName() + ".GetPossibleViewLevels = []");
    const TdxBarItemViewLevels linkLevels =
        FControl->GetLink() != nullptr ? FControl->GetLink()->GetViewLevels() : kAllViewLevels;
    const TdxBarItemViewLevels both = own * linkLevels;
    FPossibleViewLevels = both.Empty() ? own : both;
    FMostCompactLevel = ::GetLastViewLevel(FPossibleViewLevels);
}

// Brings a view info that is being reused back to its starting state. The cached widths go as
// well, because the caption, image or font may have changed since they were measured.
void TdxBarItemControlViewInfo::Reset()
{
    SetBounds({});
    FButtonGroupState = 0;
    FViewLevel = ivlDefault;
    FLastViewLevel = ivlDefault;
    ResetCachedValues();
    CalcPossibleViewLevels();
}

TdxBarItemControlViewInfo::~TdxBarItemControlViewInfo()
{
    LayoutChanged();
    TCustomdxBarControl* bar = FControl->GetBarControl();
    // The bar may be gone before its controls, so its view info is touched only after the bar is
    // known to be live.
    if (bar != nullptr && IsLiveBarControl(bar) && bar->GetViewInfo() != nullptr)
        bar->GetViewInfo()->RemoveItemControlViewInfo(this);
}

// The result is the ordinal of TdxBarItemAlign; 0, given without an item, is iaLeft.
int TdxBarItemControlViewInfo::GetAlign()
{
    TdxBarItem* item = FControl->GetItem();
    return item != nullptr ? int(item->GetAlign()) : 0;
}

TdxBarItemPosition TdxBarItemControlViewInfo::GetPosition()
{
    return FControl->GetLink() != nullptr ? FControl->GetLink()->GetPosition() : ipBeginsNewRow;
}

TdxBarButtonGroupPosition TdxBarItemControlViewInfo::GetButtonGroupPosition()
{
    if (!FControl->IsButtonLike() || FControl->GetLink() == nullptr)
        return bgpNone;
    return FControl->GetLink()->GetButtonGroup();
}

bool TdxBarItemControlViewInfo::GetBeginGroup()
{
    return FControl->GetLink() != nullptr && FControl->GetLink()->GetBeginGroup();
}

// Measures the control as if it stood at the given level and remembers the result per level until
// ResetCachedValues. CalcHeight is the right call here: despite its name it yields the extent that
// CalcSize returns as cx.
int TdxBarItemControlViewInfo::GetWidth(TdxBarItemViewLevel level)
{
    if (!FPossibleViewLevels.Contains(level))
        throw Exception("Testing! The level is not allowed");
    CachedWidth& cached = FWidths[level];
    if (!cached.Valid) {
        // The measuring reads the view level from this object, so the level is switched for the
        // call and put back on both ways out; a failed measurement leaves the cache entry invalid.
        const int saved = FViewLevel;
        FViewLevel = level;
        try {
            cached.Width = FControl->CalcHeight();
        } catch (...) {
            FViewLevel = saved;
            throw;
        }
        FViewLevel = saved;
        cached.Valid = true;
    }
    return cached.Width;
}

void TdxBarItemControlViewInfo::ResetCachedValues()
{
    for (CachedWidth& cached : FWidths)
        cached = {};
}

// --- Construction ----------------------------------------------------------------------------

TdxBarItemControl::TdxBarItemControl(TdxBarItemLink* link) : FLink(link), FBarControl(link->GetBarControl()) {}

// Does its work once until Rebind clears FInitialized. The flag is set first, so a nested call
// returns at once. Draw parameters and view info left from an earlier binding are reset instead of
// made anew.
void TdxBarItemControl::Initialize()
{
    if (FInitialized)
        return;
    FInitialized = true;
    if (FDrawParams == nullptr)
        FDrawParams = CreateDrawParams();
    else
        ResetDrawParams();
    if (FViewInfo == nullptr)
        FViewInfo = std::make_unique<TdxBarItemControlViewInfo>(this);
    else
        FViewInfo->Reset();
    UpdateStyle();
    FHotPartIndex = kHotPartNone;
    // The full set is worked out before the bar is asked for a level, so GetItemViewLevel meets a
    // control whose draw parameters and view info are both ready.
    CalcDrawParams(true);
    if (FBarControl != nullptr)
        FViewInfo->SetViewLevel(FBarControl->GetItemViewLevel(this));
}

TdxBarItemControl::~TdxBarItemControl()
{
    DetachFromBar();
}

// Takes the control out of everything that points to it: accessibility helpers, the manager's
// selection, the link and the bar. It runs from Unbind and again from the destructor, so each step
// checks its state first and a second run finds nothing left to undo.
void TdxBarItemControl::DetachFromBar()
{
    ReleaseBarAccessibilityHelpers(this);
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->SelectedItemControl == this)
        manager->SelectedItemControl = nullptr;
    // The link may already hold another control, whose entry must not be cleared.
    if (FLink != nullptr && FLink->FControl == this)
        FLink->FControl = nullptr;
    TCustomdxBarControl* bar = FBarControl;
    if (bar != nullptr && IsLiveBarControl(bar))
        bar->ItemControlDestroyed(this);
    if (FBackgroundBrush != nullptr) {
        DeleteObject(FBackgroundBrush);
        FBackgroundBrush = nullptr;
    }
    ClearObjectLinks(this);
}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarItemControl::CreateDrawParams()
{
    return std::make_unique<TdxBarItemControlDrawParams>(this);
}

// --- Kept across a menu's openings -----------------------------------------------------------

bool TdxBarItemControl::CanBeKept()
{
    // A subclass may add state of its own; a dropped-down, key-opened or delayed button is busy.
    if (ClassType() != TdxBarButtonControl::ClassInfo())
        return false;
    auto* button = static_cast<TdxBarButtonControl*>(this);
    return !button->GetDroppedDown() && button->GetDropDownByKey() == 0 &&
           TdxBarButtonLikeControl::PendingDelayControl() != button;
}

// Detaches as the destructor does but keeps the link, the draw parameters and the view info, which
// Rebind puts to use again.
void TdxBarItemControl::Unbind()
{
    DetachFromBar();
    // The bar window is being freed; another may later be made at its address.
    FBarControl = nullptr;
}

// Attaches a kept control to the bar its link now shows on. FLink must still be valid. State from
// the previous opening is cleared field by field, so a new field that describes one opening has to
// be reset here too.
void TdxBarItemControl::Rebind()
{
    FBarControl = FLink->GetBarControl();
    FActive = false;
    FHidden = false;
    FHotTracked = false;
    FStyleTextHeight = 0;
    FHotPartIndex = kHotPartNone;
    FParts.clear();
    RowBreak = false;
    RarelyUsedBoundary = false;
    RowEnd = false;
    RarelyUsed = false;
    FInitialized = false;
    Initialize();
}

void TdxBarItemControl::ResetDrawParams()
{
    // Assigning from new parameters keeps a string's buffer when the new one is empty.
    TdxBarItemControlDrawParams& params = *FDrawParams;
    // Compares the exact type. For a class derived from TdxBarButtonLikeControlDrawParams the
    // assignment would reset just the base part and leave its own fields at their old values, so
    // other types get a new object.
    if (typeid(params) == typeid(TdxBarButtonLikeControlDrawParams))
        static_cast<TdxBarButtonLikeControlDrawParams&>(params) = TdxBarButtonLikeControlDrawParams(this);
    else
        FDrawParams = CreateDrawParams();
}

// --- Accessors -------------------------------------------------------------------------------

TdxBarItem* TdxBarItemControl::GetItem() const
{
    return FLink != nullptr ? FLink->GetItem() : nullptr;
}

TdxBarManager* TdxBarItemControl::GetBarManager() const
{
    return FLink != nullptr ? FLink->GetBarManager() : nullptr;
}

TcxCanvas* TdxBarItemControl::GetCanvas() const
{
    return FBarControl != nullptr ? FBarControl->GetCxCanvas() : nullptr;
}

TRect TdxBarItemControl::GetItemRect() const
{
    return FLink != nullptr ? FLink->GetItemRect() : TRect{};
}

// A disabled item counts as selected when the selection came by keyboard, but not while the mouse
// is tracking it.
bool TdxBarItemControl::GetSelected()
{
    return FBarControl != nullptr && FBarControl->GetSelectedControl() == this && (GetEnabled() || !FHotTracked);
}

bool TdxBarItemControl::GetEnabled()
{
    TdxBarItem* item = GetItem();
    return item != nullptr && item->GetEnabled();
}

TdxBarPainter* TdxBarItemControl::GetPainter()
{
    return FBarControl != nullptr ? FBarControl->GetPainter() : nullptr;
}

bool TdxBarItemControl::IsVertical()
{
    return FBarControl != nullptr && FBarControl->IsVertical();
}

bool TdxBarItemControl::IsInNonPopupBar()
{
    return FBarControl != nullptr && !FBarControl->IsPopupKind();
}

// The style's brush wins over the bar's. Either stays owned by this control or the bar, so the
// caller must not delete it.
HBRUSH TdxBarItemControl::GetBackgroundBrush()
{
    if (FBackgroundBrush != nullptr)
        return FBackgroundBrush;
    return FBarControl != nullptr ? FBarControl->GetCurrentBrush() : nullptr;
}

HBRUSH TdxBarItemControl::GetItemBackgroundBrush()
{
    if (FBarControl == nullptr)
        return nullptr;
    // The hot brush is used for menus alone; on other bars a selected item keeps the ordinary
    // background.
    if (GetSelected() && FDrawParams->Orientation == kBarOrientationMenu)
        return FBarControl->GetHotBrush();
    return FBarControl->GetCurrentBrush() != nullptr ? FBarControl->GetCurrentBrush() : FBarControl->GetBarBrush();
}

// --- Notices ---------------------------------------------------------------------------------

void TdxBarItemControl::BeginGroupChanged()
{
    if (FBarControl != nullptr)
        FBarControl->RepaintBar();
}

// The width of an iaClient item can come from the space left over, so a new caption needs just a
// repaint of the item. For other alignments the caption affects the width, and the whole bar is
// redone.
void TdxBarItemControl::CaptionChanged()
{
    TdxBarItem* item = GetItem();
    if (item != nullptr && item->GetAlign() == TdxBarItemAlign::iaClient)
        Repaint();
    else if (FBarControl != nullptr)
        FBarControl->RepaintBar();
}

void TdxBarItemControl::EnabledChanged()
{
    // The selection is dropped before repainting, or the item would be drawn as selected although
    // it can no longer be used.
    if (!GetEnabled() && FBarControl != nullptr && FBarControl->GetSelectedControl() == this)
        FBarControl->DropSelection();
    Repaint();
}

// A glyph that appears or vanishes changes the possible levels: by default an item with an image
// offers ivlSmallIcon as well. The bar is redone when the set differs; otherwise repainting the
// item is enough.
void TdxBarItemControl::GlyphChanged()
{
    const TdxBarItemViewLevels before = FViewInfo->GetPossibleViewLevels();
    const int level = FViewInfo->GetViewLevel();
    const int last = FViewInfo->GetLastViewLevel();
    // The new view info starts without cached widths, which were measured with the old glyph. The
    // levels were read beforehand because this assignment destroys the old object.
    FViewInfo = std::make_unique<TdxBarItemControlViewInfo>(this);
    FViewInfo->SetViewLevel(level);
    FViewInfo->SetLastViewLevel(last);
    if (FViewInfo->GetPossibleViewLevels() != before && FBarControl != nullptr)
        FBarControl->RepaintBar();
    else
        Repaint();
}

void TdxBarItemControl::Refresh()
{
    BoundsChanged();
    Repaint();
}

void TdxBarItemControl::RefreshIfShown()
{
    if (!FHidden)
        Repaint();
}

void TdxBarItemControl::VisibleChanged()
{
    if (FBarControl != nullptr)
        FBarControl->RepaintBar();
}

void TdxBarItemControl::WidthChanged()
{
    // Bars of other kinds are not redone for a width change.
    if (FBarControl != nullptr && FBarControl->GetKind() == kBarKindToolbar)
        FBarControl->RepaintBar();
}

void TdxBarItemControl::RelayoutBar()
{
    if (FBarControl != nullptr)
        FBarControl->RepaintBar();
}

void TdxBarItemControl::Repaint()
{
    if (FBarControl != nullptr)
        FBarControl->RepaintItem(this);
}

// --- Draw parameters and parts ------------------------------------------------------------------

int TdxBarItemControl::GetCurrentIconSize()
{
    // The view level settles the size where it names one: 2 for large, 0 for small. At other
    // levels GetIconSize decides.
    switch (GetCurrentViewLevel()) {
    case ivlLargeIconWithText: return 2;
    case ivlSmallIconWithText:
    case ivlSmallIcon: return 0;
    default: break;
    }
    if (FPaintLookups == nullptr)
        return GetIconSize();
    // A negative value means not looked up yet in this Paint.
    if (FPaintLookups->IconSize < 0)
        FPaintLookups->IconSize = GetIconSize();
    return FPaintLookups->IconSize;
}

// With full set, everything is read again from the item and the bar. Without it, just the canvas,
// icon size, paint parts and button size are refreshed, which is what measuring uses: the caption,
// orientation and enabled state are then those of the last full run. Initialize makes the first
// full run, so it has to come before any measuring.
void TdxBarItemControl::CalcDrawParams(bool full)
{
    TdxBarItemControlDrawParams& p = *FDrawParams;
    if (full) {
        p.Control = this;
        p.Caption = GetCaption();
        if (TdxBarItem* item = GetItem())
            p.Description = item->GetDescription();
        else
            p.Description.clear();
        p.ShortCutText.clear();
        p.Orientation = FBarControl != nullptr ? FBarControl->GetPaintType() : kBarOrientationHorizontal;
        p.Enabled = GetEnabled();
        p.CanSelect = CanSelect();
        p.Selected = IsSelected();
        p.DropDown = IsDropDown();
        p.HotPartIndex = FHotPartIndex;
        p.Customizing = FBarControl != nullptr && FBarControl->IsCustomizing();
        // A selection without mouse tracking is taken to come from the keyboard.
        p.KeyboardSelected = p.Selected && !FHotTracked;
    }
    p.Canvas = GetCanvas();
    p.IconSize = GetCurrentIconSize();
    p.PaintParts = GetRealPaintParts();
    TdxBarManager* manager = GetBarManager();
    // Without a painter or manager ButtonSize keeps its former value.
    if (TdxBarPainter* painter = GetPainter(); painter != nullptr && manager != nullptr)
        painter->CalcButtonSize(manager->GetGlyphSize(), GetTextHeight(), p.ButtonSize);
}

void TdxBarItemControl::CalcParts()
{
    // Each part starts out as the whole item rectangle, so with one part GetPartAt returns 0
    // anywhere in the item. The lower bound of 0 stops a negative count from turning into a huge
    // unsigned size.
    FParts.assign(std::size_t(std::max(GetPartCount(), 0)), GetItemRect());
}

// Three outcomes: kHotPartNone outside the item, the index of a part, or kHotPartInside where no
// part covers the point. Where parts overlap, the lowest index wins.
int TdxBarItemControl::GetPartAt(const TPoint& p) const
{
    const TRect r = GetItemRect();
    if (!PtInRect(r, p))
        return kHotPartNone;
    for (std::size_t i = 0; i < FParts.size(); ++i)
        if (PtInRect(FParts[i], p))
            return int(i);
    return kHotPartInside;
}

// Has to follow a move of the item: FParts holds copies of the item rectangle, and hit tests would
// otherwise answer for the old place.
void TdxBarItemControl::BoundsChanged()
{
    CalcDrawParams(false);
    CalcParts();
}

void TdxBarItemControl::SizedBoundsChanged()
{
    CalcBoundsDrawParams();
    CalcParts();
}

void TdxBarItemControl::SetHidden(bool value)
{
    if (FHidden == value)
        return;
    // Hiding paints nothing by itself; showing repaints the item.
    FHidden = value;
    if (!value)
        Repaint();
}

bool TdxBarItemControl::HasWindow(HWND wnd)
{
    TCustomdxBarControl* bar = GetBarControl();
    if (wnd == nullptr || bar == nullptr || !bar->HandleAllocated())
        return false;
    // IsChild also accepts windows nested deeper, such as those inside an editor placed on the
    // bar.
    return wnd == bar->Handle() || IsChild(bar->Handle(), wnd);
}

bool TdxBarItemControl::BelongsToManager()
{
    TdxBarItem* item = GetItem();
    if (item == nullptr || FLink == nullptr)
        return false;
    TdxBarManager* linkManager = FLink->GetBarManager();
    // An item of another manager is accepted as well when the link's manager has csAncestor set,
    // as it has on an inherited form.
    return item->GetBarManager() == linkManager ||
           (linkManager != nullptr && linkManager->ComponentState().Contains(csAncestor));
}

// Outside customizing there is no restriction here; while customizing, items of a foreign manager
// cannot be selected.
bool TdxBarItemControl::CanSelect()
{
    if (FBarControl == nullptr || !FBarControl->IsCustomizing())
        return true;
    return BelongsToManager();
}

TdxBarItemViewLevels TdxBarItemControl::GetPossibleViewLevels()
{
    // Showing the icon alone is offered only if a small image can be found, or the item could end
    // up with nothing to draw.
    if (HasImage(0))
        return {ivlSmallIconWithText, ivlSmallIcon};
    return {ivlSmallIconWithText};
}

unsigned char TdxBarItemControl::GetRealPaintParts()
{
    // The level fixes which parts are drawn, and a glyph part is included only if an image of the
    // current size is found. ivlSmallIcon without an image therefore gives 0, with no caption in
    // its place.
    switch (GetCurrentViewLevel()) {
    case ivlLargeIconWithText:
    case ivlSmallIconWithText:
        return kPaintPartCaption | (HasImage(GetCurrentIconSize()) ? kPaintPartGlyph : 0);
    case ivlSmallIcon: return HasImage(GetCurrentIconSize()) ? kPaintPartGlyph : 0;
    case ivlControlOnly: return 0;
    default: return GetPaintParts();
    }
}

// Yields 2 when the link's list has ioSize on, 1 when the manager shows large icons, and 0
// otherwise. The list's option is asked first and outranks the manager's.
int TdxBarItemControl::GetIconSize()
{
    TdxBarItemLinks* links = FLink != nullptr ? FLink->GetLinks() : nullptr;
    if (links != nullptr && links->GetOptionValue(ioSize))
        return 2;
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->GetImageOptions()->GetLargeIcons() ? 1 : 0;
}

void TdxBarItemControl::GetColors(HBRUSH& brush, TColor& textColor)
{
    GetPainter()->GetItemColors(FDrawParams.get(), brush, textColor);
}

const AnsiString& TdxBarItemControl::GetCaption()
{
    static const AnsiString none;
    return FLink != nullptr ? FLink->GetCaption() : none;
}

TBitmap* TdxBarItemControl::GetGlyph()
{
    if (FLink != nullptr)
        return FLink->GetGlyph();
    TdxBarItem* item = GetItem();
    return item != nullptr ? item->GetGlyph() : nullptr;
}

// Tells whether the glyph is drawn in its normal look. For a disabled item that needs both a list
// of disabled images for the size in use and a non-empty glyph of the item's own.
bool TdxBarItemControl::CanDrawGlyphEnabled()
{
    if (GetEnabled())
        return true;
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return false;
    TdxBarImageOptions* options = manager->GetImageOptions();
    if (GetCurrentIconSize() == 2)
        return options->GetDisabledLargeImages() != nullptr && GetLargeGlyph() != nullptr && !GetLargeGlyph()->GetEmpty();
    return options->GetDisabledImages() != nullptr && GetGlyph() != nullptr && !GetGlyph()->GetEmpty();
}

int TdxBarItemControl::GetImageIndex()
{
    TdxBarItem* item = GetItem();
    return item != nullptr ? item->GetImageIndex() : -1;
}

TCustomImageList* TdxBarItemControl::GetImages(int iconSize, bool notMenu)
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return nullptr;
    TdxBarImageOptions* o = manager->GetImageOptions();
    // Size 2 takes the large list outright. Smaller sizes take it off menus if the manager has
    // large icons, the option to use large images for them and such a list: an item of size 1 then
    // uses the large list on a toolbar but the normal one in a menu.
    const bool large = iconSize == 2 || (notMenu && o->GetLargeIcons() && o->GetUseLargeImagesForLargeIcons() &&
                                         o->GetLargeImages() != nullptr);
    if (GetEnabled())
        return large ? o->GetLargeImages() : o->GetImages();
    // Without a list for disabled items the normal one of the same size serves, so a disabled item
    // still has its image.
    if (large)
        return o->GetDisabledLargeImages() != nullptr ? o->GetDisabledLargeImages() : o->GetLargeImages();
    return o->GetDisabledImages() != nullptr ? o->GetDisabledImages() : o->GetImages();
}

AnsiString TdxBarItemControl::GetHint()
{
    TdxBarItem* item = GetItem();
    return item != nullptr ? item->GetHint() : AnsiString();
}

TCustomImageList* TdxBarItemControl::GetHotImages()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? manager->GetImageOptions()->GetHotImages() : nullptr;
}

TBitmap* TdxBarItemControl::GetLargeGlyph()
{
    TdxBarItem* item = GetItem();
    return item != nullptr ? item->GetLargeGlyph() : nullptr;
}

TCustomImageList* TdxBarItemControl::GetLargeImages()
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr)
        return nullptr;
    TdxBarImageOptions* o = manager->GetImageOptions();
    // Falls back to the normal large list when there is none for disabled items.
    return GetEnabled() || o->GetDisabledLargeImages() == nullptr ? o->GetLargeImages() : o->GetDisabledLargeImages();
}

int TdxBarItemControl::GetMenuItemSize()
{
    TdxBarItemLinks* links = FLink != nullptr ? FLink->GetLinks() : nullptr;
    return links != nullptr && links->GetOptionValue(ioSize) ? 1 : 0;
}

TShortCut TdxBarItemControl::GetShortCut()
{
    TdxBarItem* item = GetItem();
    return item != nullptr ? item->GetShortCut() : 0;
}

int TdxBarItemControl::GetExtraHeight()
{
    return GetPainter()->GetMenuItemExtraHeight(this);
}

// Selects the item style's font on the bar window's canvas while it lives: its face, size and
// attributes, keeping the canvas font's angle (rotated bars). Nothing without a style font.
class TdxBarItemControl::StyleFontScope
{
public:
    explicit StyleFontScope(TdxBarItemControl* control)
    {
        TdxBarItem* item = control->GetItem();
        TFont* font = item != nullptr ? item->GetStyleValues().Font : nullptr;
        TcxCanvas* canvas = font != nullptr ? control->GetCanvas() : nullptr;
        // FCanvas is still null here, so the destructor restores nothing.
        if (canvas == nullptr)
            return;
        FCanvas = canvas;
        // The font is saved whole before the first change; the setters below write straight into
        // the canvas's own font.
        FSaved.emplace().Assign(canvas->GetFont());
        TFont* target = canvas->GetFont();
        target->SetName(font->GetName());
        target->SetHeight(font->GetHeight());
        target->SetStyle(font->GetStyle());
        target->SetCharset(font->GetCharset());
        target->SetPitch(font->GetPitch());
    }
    // Whoever measures or paints on this canvas next would otherwise get this item's style font.
    ~StyleFontScope()
    {
        if (FCanvas != nullptr)
            FCanvas->GetFont()->Assign(&*FSaved);
    }
    // A copy would restore the same font a second time.
    StyleFontScope(const StyleFontScope&) = delete;
    StyleFontScope& operator=(const StyleFontScope&) = delete;

private:
    TcxCanvas* FCanvas = nullptr;
    std::optional<TFont> FSaved;  // made only with a style font: most items have none
};

// Rebuilds what is derived from the style: the background brush and the text height. It must run
// again after a style change, since both are kept between paints. A style colour of clDefault
// leaves no brush, and GetBackgroundBrush then uses the bar's.
void TdxBarItemControl::CalcColors()
{
    if (FBackgroundBrush != nullptr) {
        DeleteObject(FBackgroundBrush);
        FBackgroundBrush = nullptr;
    }
    if (TdxBarItem* item = GetItem(); item != nullptr && item->HasStyleBackground())
        if (const TColor color = item->GetStyleValues().Color; color != clDefault)
            FBackgroundBrush = CreateSolidBrush(ColorToRGB(color));
    // Has to be in place before the next line, which measures the text height with whatever font
    // the canvas holds.
    StyleFontScope font(this);
    FStyleTextHeight = FBarControl != nullptr ? FBarControl->GetItemTextHeight() : 0;
}

// Gives the control a fresh set of lookups for as long as one Paint runs. The set lives in this
// object, so FPaintLookups must not outlive it. The destructor puts back the former pointer rather
// than null, so a Paint inside another leaves the outer one's lookups in use.
class TdxBarItemControl::PaintScope
{
public:
    explicit PaintScope(TdxBarItemControl* control) : FControl(control), FOuter(control->FPaintLookups)
    {
        control->FPaintLookups = &FLookups;
    }
    ~PaintScope() { FControl->FPaintLookups = FOuter; }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    TdxBarItemControl* FControl;
    PaintLookups* FOuter;
    PaintLookups FLookups;
};

void TdxBarItemControl::Paint(const TRect& r, int paintType)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // The order matters: the lookups come first so that CalcDrawParams already fills and uses
    // them, and the style font next so that measuring and drawing see the same font. An empty
    // rectangle has returned before any of this.
    PaintScope scope(this);
    StyleFontScope font(this);
    CalcDrawParams(true);
    // Set only after the full run above, for code that would otherwise work the parameters out
    // again in the same Paint.
    FPaintLookups->DrawParamsWorkedOut = true;
    DoPaint(r, paintType);
}

// --- Images ----------------------------------------------------------------------------------

bool TdxBarItemControl::GetImageData(int iconSize, bool, TBitmap*& glyph, TCustomImageList*& images, int& index)
{
    // The item's own bitmap is looked at before the image list, and an empty bitmap counts as
    // none.
    glyph = iconSize == 2 ? GetLargeGlyph() : GetGlyph();
    if (glyph != nullptr && glyph->GetEmpty())
        glyph = nullptr;
    images = GetImages(iconSize, FBarControl == nullptr || FBarControl->GetPaintType() != kBarOrientationMenu);
    index = GetImageIndex();
    // Either source will do, but the index must lie inside the list: index 5 in a list of 5 images
    // is no image.
    if (glyph != nullptr || (images != nullptr && index >= 0 && index < images->GetCount()))
        return true;
    // The last resort is the bar's default glyph. An image list found above may still be set here
    // although its index was unusable, so callers must test the glyph first.
    glyph = FBarControl != nullptr ? FBarControl->GetDefaultGlyph() : nullptr;
    return glyph != nullptr && !glyph->GetEmpty();
}

bool TdxBarItemControl::FindImageData(int iconSize, bool enabled, TBitmap*& glyph, TCustomImageList*& images,
                                      int& index)
{
    PaintLookups* known = FPaintLookups;
    if (known == nullptr)
        return GetImageData(iconSize, enabled, glyph, images, index);
    // Remembers a single lookup, keyed by icon size and enabled state; asking for another pair
    // replaces it. A failed search is remembered too. Outside Paint each call searches afresh, as
    // images may change between calls.
    if (known->ImageIconSize != iconSize || known->ImageEnabled != enabled) {
        known->ImageFound = GetImageData(iconSize, enabled, known->Glyph, known->Images, known->ImageIndex);
        known->ImageIconSize = iconSize;
        known->ImageEnabled = enabled;
    }
    glyph = known->Glyph;
    images = known->Images;
    index = known->ImageIndex;
    return known->ImageFound;
}

bool TdxBarItemControl::HasImage(int iconSize)
{
    TBitmap* glyph;
    TCustomImageList* images;
    int index;
    return FindImageData(iconSize, GetEnabled(), glyph, images, index);
}

TSize TdxBarItemControl::GetGlyphSize(int iconSize)
{
    PaintLookups* known = FPaintLookups;
    if (known == nullptr)
        return LookUpGlyphSize(iconSize);
    // One size is remembered, in the same manner as the image lookup.
    if (known->GlyphSizeIconSize != iconSize) {
        known->GlyphSize = LookUpGlyphSize(iconSize);
        known->GlyphSizeIconSize = iconSize;
    }
    return known->GlyphSize;
}

// Takes the size from the image that would be drawn, the bitmap before the list. Without an image
// it is 20 by 20 for size 2, otherwise a square of the manager's glyph size, or 16 without a
// manager.
TSize TdxBarItemControl::LookUpGlyphSize(int iconSize)
{
    TBitmap* glyph;
    TCustomImageList* images;
    int index;
    if (FindImageData(iconSize, GetEnabled(), glyph, images, index)) {
        if (glyph != nullptr)
            return {glyph->GetWidth(), glyph->GetHeight()};
        // A successful search without a bitmap means the image list is set and the index valid.
        return {images->GetWidth(), images->GetHeight()};
    }
    if (iconSize == 2)
        return {20, 20};
    TdxBarManager* manager = GetBarManager();
    const int side = manager != nullptr ? manager->GetGlyphSize() : 16;
    return {side, side};
}

// --- Sizes -----------------------------------------------------------------------------------

int TdxBarItemControl::GetTextHeight()
{
    // The height measured with the style font by CalcColors comes first. Zero means it has not
    // been measured, as after Rebind, and the bar's own text height is used.
    return FStyleTextHeight > 0 ? FStyleTextHeight : (FBarControl != nullptr ? FBarControl->GetTextHeight() : 0);
}

int TdxBarItemControl::GetTextWidth(const AnsiString& text)
{
    TcxCanvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->GetTextWidth(text) : 0;
}

int TdxBarItemControl::GetSizeAcrossBar(const TSize& size)
{
    // A size of 20 by 16 takes 20 across a vertical bar and 16 across a horizontal one;
    // GetSizeAlongBar gives the other figure.
    return IsVertical() ? size.cx : size.cy;
}

int TdxBarItemControl::GetSizeAlongBar(const TSize& size)
{
    return IsVertical() ? size.cy : size.cx;
}

// Measures the caption once and keeps the result in the link, where it outlasts this control. The
// painter, the draw parameters and the font all take part in the search, so a width measured in
// another font is not mistaken for this one.
int TdxBarItemControl::GetCaptionWidth()
{
    TdxBarItemControlDrawParams* params = FDrawParams.get();
    TdxBarPainter* painter = GetPainter();
    TcxCanvas* canvas = params->Canvas != nullptr ? params->Canvas : GetCanvas();
    TRect r{};
    // Without a canvas there is no font to search by, and without a link no place to keep the
    // result, so the painter measures each time.
    if (canvas == nullptr || FLink == nullptr) {
        painter->CalcCaptionSize(params, r);
        return r.Width();
    }
    const LOGFONT font = canvas->GetFont()->LogFont();
    TdxBarCaptionMeasure& measured = FLink->FCaptionMeasure;
    const int width = measured.Find(painter, *params, font);
    // A negative result means not found; 0 is a valid width.
    if (width >= 0)
        return width;
    painter->CalcCaptionSize(params, r);
    measured.Store(painter, *params, font, r.Width());
    return r.Width();
}

void TdxBarItemControl::GetCaptionOffsets(TRect& r)
{
    GetPainter()->GetCaptionTextMargins(r);
}

// Works from FDrawParams, so CalcDrawParams must have run for the current view level. Without a
// caption part the area is 0.
int TdxBarItemControl::GetCaptionAreaWidth()
{
    const TdxBarItemControlDrawParams& p = *FDrawParams;
    if ((p.PaintParts & kPaintPartCaption) == 0)
        return 0;
    if (p.Orientation == kBarOrientationMenu) {
        int width = GetCaptionWidth();
        TdxBarItemLinks* links = FLink != nullptr ? FLink->GetLinks() : nullptr;
        // The gap before the shortcut grows with the font: a caption of 60, a shortcut text of 40
        // and a text height of 13 give 60 + 40 + 13 - 6 = 107, before margins and separator.
        if (links != nullptr && links->GetOptionValue(ioShowShortCuts) && GetShortCut() != 0)
            width += GetTextWidth(ShortCutToText(GetShortCut())) + GetTextHeight() - 6;
        TRect offsets;
        GetCaptionOffsets(offsets);
        return width + offsets.Left + offsets.Right + GetPainter()->GetSeparatorSize(FDrawParams.get());
    }
    // A caption standing alone gets an indent on both sides: at font size 8 the indent is 4, so 8
    // is added. Next to a glyph just the left margin is added.
    if ((p.PaintParts & kPaintPartGlyph) == 0)
        return GetCaptionWidth() + 2 * GetTextIndent();
    TRect margins;
    GetPainter()->GetItemMargins(margins);
    return GetCaptionWidth() + margins.Left;
}

int TdxBarItemControl::GetGlyphAreaWidth()
{
    // In a menu the glyph column has the bar's width whether or not this item has an image, so the
    // captions line up.
    if (FDrawParams->Orientation == kBarOrientationMenu)
        return FBarControl != nullptr ? FBarControl->FEmptyWidth : 0;
    if ((FDrawParams->PaintParts & kPaintPartGlyph) != 0)
        return GetSizeAlongBar(FDrawParams->ButtonSize);
    return 0;
}

int TdxBarItemControl::GetTextIndent()
{
    TFont* font = FBarControl != nullptr ? FBarControl->GetFont() : nullptr;
    return font != nullptr ? font->GetSize() / 2 : 0;
}

// The GetHorz methods give sizes as on a horizontal bar; on a vertical one GetHeight and GetWidth
// exchange them. Menus have sizes of their own.
int TdxBarItemControl::GetHeight()
{
    if (FDrawParams->Orientation == kBarOrientationMenu)
        return GetSubMenuHeight();
    return IsVertical() ? GetHorzWidth() : GetHorzHeight();
}

int TdxBarItemControl::GetWidth()
{
    if (FDrawParams->Orientation == kBarOrientationMenu)
        return GetSubMenuWidth();
    return IsVertical() ? GetHorzHeight() : GetHorzWidth();
}

int TdxBarItemControl::GetDefaultWidth()
{
    return GetGlyphAreaWidth() + GetCaptionAreaWidth() + GetControlAreaWidth();
}

// With a glyph 32 wide and a caption of 50, the width is max(32, 56) + 10 = 66 with the glyph
// above or below, and 32 + 50 + 16 = 98 with it beside the caption. Without a caption it is 42.
int TdxBarItemControl::GetDefaultLargeWidth()
{
    const int g = GetSizeAlongBar(GetGlyphSize(2));
    if ((FDrawParams->PaintParts & kPaintPartCaption) == 0)
        return g + 10;
    const int c = GetCaptionWidth();
    const TdxBarGlyphLayout layout = GetGlyphLayout();
    if (layout == glTop || layout == glBottom)
        return std::max(g, c + 6) + 10;
    return g + c + 16;
}

// With a glyph 32 high and text of 13, stacking gives 32 + 13 + 7 = 52, side by side max(32, 13) +
// 6 = 38. Without a caption it is 38 too.
int TdxBarItemControl::GetDefaultLargeHeight()
{
    const int g = GetSizeAcrossBar(GetGlyphSize(2));
    if ((FDrawParams->PaintParts & kPaintPartCaption) == 0)
        return g + 6;
    TcxCanvas* canvas = GetCanvas();
    // The sample has a capital and a descender, so it covers the height of a line. It is measured
    // in the canvas's present font, which is the style font when called from CalcWidth, CalcHeight
    // or CalcSize.
    const int t = canvas != nullptr ? canvas->GetTextHeight("Qq") : 0;
    const TdxBarGlyphLayout layout = GetGlyphLayout();
    if (layout == glTop || layout == glBottom)
        return g + t + 7;
    return std::max(g, t) + 6;
}

// The taller of text and button decides, and a part that is not painted counts as 0.
int TdxBarItemControl::GetDefaultSmallHeight()
{
    const TdxBarItemControlDrawParams& p = *FDrawParams;
    const int text = (p.PaintParts & kPaintPartCaption) != 0 ? GetTextHeight() : 0;
    const int button = (p.PaintParts & kPaintPartGlyph) != 0 ? GetSizeAcrossBar(p.ButtonSize) : 0;
    return std::max(text, button);
}

int TdxBarItemControl::GetHorzHeight()
{
    return FDrawParams->IconSize == 2 ? GetDefaultLargeHeight() : GetDefaultSmallHeight();
}

int TdxBarItemControl::GetHorzWidth()
{
    return FDrawParams->IconSize == 2 ? GetDefaultLargeWidth() : GetDefaultWidth();
}

int TdxBarItemControl::GetSubMenuHeight()
{
    // The bar supplies the base height and the painter then changes it in place through the
    // reference.
    int height = FBarControl != nullptr ? FBarControl->GetItemHeight(this) : 0;
    GetPainter()->AdjustSubMenuItemHeight(height);
    return height;
}

int TdxBarItemControl::GetSubMenuWidth()
{
    int width = GetDefaultWidth();
    GetPainter()->AdjustSubMenuItemWidth(width);
    return width;
}

// Gives the vertical extent, which CalcSize returns as cy; CalcHeight gives the horizontal one.
// The style font must be selected before the draw parameters are worked out and stay so while
// measuring.
int TdxBarItemControl::CalcWidth()
{
    StyleFontScope font(this);
    CalcDrawParams(false);
    return WidthFromDrawParams();
}

int TdxBarItemControl::WidthFromDrawParams()
{
    TdxBarItem* item = GetItem();
    // An iaClient item that takes the rest of a vertically docked bar reports just its minimum, so
    // its natural size does not claim space before the rest is shared out.
    if (item != nullptr && item->GetAlign() == TdxBarItemAlign::iaClient && FBarControl != nullptr &&
        FBarControl->IsVerticalDocked() && FBarControl->IsControlUsingRestSpace(this))
        return FBarControl->IsVertical() ? GetMinHeight() : GetMinWidth();
    return GetHeight();
}

int TdxBarItemControl::CalcHeight()
{
    StyleFontScope font(this);
    CalcDrawParams(false);
    return HeightFromDrawParams();
}

// Gets both extents with one font change and one run of the draw parameters. The horizontal extent
// comes first, from HeightFromDrawParams.
TSize TdxBarItemControl::CalcSize()
{
    StyleFontScope font(this);
    CalcDrawParams(false);
    return {HeightFromDrawParams(), WidthFromDrawParams()};
}

// The counterpart for bars that are not docked vertically: an iaClient item using the rest of the
// space reports its minimum. Otherwise the natural width is raised to the minimum: 18 with a
// minimum of 23 gives 23.
int TdxBarItemControl::HeightFromDrawParams()
{
    TdxBarItem* item = GetItem();
    if (item != nullptr && item->GetAlign() == TdxBarItemAlign::iaClient && FBarControl != nullptr &&
        !FBarControl->IsVerticalDocked() && FBarControl->IsControlUsingRestSpace(this))
        return GetMinHeight();
    return std::max(GetWidth(), GetMinHeight());
}

bool TdxBarItemControl::IsPressedByMouse()
{
    if (!GetEnabled() || FBarControl == nullptr || !FBarControl->HandleAllocated())
        return false;
    POINT p;
    // Reads where the cursor is now, not where a message reported it, and converts it to the bar's
    // client coordinates, which the item rectangle uses.
    GetCursorPos(&p);
    POINT client = p;
    ScreenToClient(FBarControl->Handle(), &client);
    return PtInRect(GetItemRect(), client) && IsLeftButtonPressed();
}

// --- Mouse and clicks ------------------------------------------------------------------------

void TdxBarItemControl::MouseMoveAt(const TPoint& p)
{
    // A disabled item has no hot part, and losing it this way raises no HotPartChanged.
    if (!GetEnabled()) {
        FHotPartIndex = kHotPartNone;
        return;
    }
    const int part = GetPartAt(p);
    if (part != FHotPartIndex) {
        // Stored before the notice, so HotPartChanged sees the new part; moves within the same
        // part raise nothing.
        FHotPartIndex = part;
        HotPartChanged();
    }
}

void TdxBarItemControl::MouseDownClick(bool byMouse, TShiftState shift)
{
    if (!GetEnabled())
        return;
    // DoMouseDown can run code that frees the bar or this control. Both guards must therefore be
    // alive before a member is read, and the control must still be on the bar, or the click is
    // dropped.
    TcxObjectLinkGuard barAlive(FBarControl);
    TcxObjectLinkGuard self(this);
    DoMouseDown(byMouse, shift);
    if (self.Alive() && barAlive.Alive() && FBarControl->ContainsControl(this))
        ControlClick(byMouse);
}

void TdxBarItemControl::ControlActivate(bool)
{
    FActive = true;
}

void TdxBarItemControl::ControlInactivate(bool)
{
    FActive = false;
}

void TdxBarItemControl::DoMouseDown(bool, TShiftState) {}

void TdxBarItemControl::DoMouseUp(bool)
{
    if (FBarControl == nullptr)
        return;
    FBarControl->FMouseDownState = false;
    FBarControl->SetSelectedControl(this);
}

// Carries out a click: moves the link up in its recent list, closes the menus, then fires the
// item's click. What is needed later is read into locals first, because closing the menus may free
// this control.
void TdxBarItemControl::ControlClick(bool)
{
    TCustomdxBarControl* bar = FBarControl;
    if (bar != nullptr && bar->GetPaintType() == kBarOrientationMenu && dynamic_cast<TdxBarButtonControl*>(this) != nullptr)
        PlayMenuSound(1);
    TdxBarItemLink* link = FLink;
    TdxBarItemLink* origin = link != nullptr ? link->FOriginLink : nullptr;
    TdxBarItem* item = GetItem();
    const bool clickable = CanClicked();
    const bool closes = CanSelectNonEdit();
    if (closes && link != nullptr) {
        try {
            // Both the link this one stems from and the link itself are moved up, each in its own
            // list. A failure here is swallowed so that the click still goes through.
            TdxBarItemLink* first = origin != nullptr ? origin : link;
            if (first->GetLinks() != nullptr)
                first->GetLinks()->BringToTopInRecentList(first, true);
            if (first != link && link->GetLinks() != nullptr)
                link->GetLinks()->BringToTopInRecentList(link, true);
        } catch (...) {
        }
    }
    TcxObjectLinkGuard self(this);
    TcxObjectLinkGuard itemAlive(item);
    auto* button = dynamic_cast<TdxBarButton*>(item);
    // Whether the item stays pressed during the command. That holds for items that close nothing
    // and for items on a bar that is no popup, except a button with FUnclickAfterDoing off. In a
    // popup that is about to close there is nothing to keep pressed.
    const bool keepPressed = !(button != nullptr && !button->FUnclickAfterDoing) &&
                             (!closes || (bar != nullptr && !bar->IsPopupKind()));
    // Set directly, as SetHidden would do no more when hiding. The later SetHidden(false) repaints
    // the item once the command is done.
    if (keepPressed)
        FHidden = true;
    try {
        // The menus close before the command runs, so a dialog it opens does not appear beneath
        // them.
        if (closes && bar != nullptr && IsLiveBarControl(bar))
            bar->HideWithParentMenus();
        // The item is told of the origin link where there is one, so a handler does not see the
        // link that merely stands in for it.
        if (origin == nullptr)
            origin = link;
        // Closing the menus may have freed the item, so its guard is asked again before the click.
        if (clickable && item != nullptr && itemAlive.Alive()) {
            item->ClickItemLink = origin;
            item->DirectClick();
            // The command may free the item itself; ClickItemLink is cleared only if it still
            // exists.
            if (itemAlive.Alive())
                item->ClickItemLink = nullptr;
        }
    } catch (...) {
        // The item must show again even if the click fails, and the exception then goes on to the
        // caller.
        if (keepPressed && self.Alive())
            SetHidden(false);
        throw;
    }
    if (keepPressed && self.Alive())
        SetHidden(false);
}
