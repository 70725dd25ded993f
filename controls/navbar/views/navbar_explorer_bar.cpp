/*
 * Lays out a stack of expandable groups that scrolls with one window scroll bar, and resolves the
 * colours of an advanced variant from a shared palette. CreateInfo builds the group objects,
 * CalculateBounds places them, and UpdateScrollBar then decides on the scroll bar and shifts the
 * groups by its position, so the steps depend on that order. A change in the bar's visibility
 * makes CalculateBounds run once more inside itself. In the advanced classes, clNone in a style is
 * the signal to take the palette colour instead, and their default styles set it for that purpose.
 */
#include "controls/navbar/views/navbar_explorer_bar.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/navbar_scroll_bar.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_view_styles.h"

#include <cmath>

IMPLEMENT_CLASS(TdxNavBarExplorerBarPainter)
IMPLEMENT_CLASS(TdxNavBarUltraFlatExplorerBarPainter)
IMPLEMENT_CLASS(TdxNavBarAdvExplorerBarPainter)

// --- Explorer bar layout -----------------------------------------------------------------------

Integer ExplorerBarScrollPage(Integer clientHeight, Integer content)
{
    // The product is formed in double, so two large heights cannot overflow Integer. A client of
    // 300 with content of 400 gives 90000 / 400 = 225; a client of 5 with content of 10 gives 2.5,
    // which rounds to 2. Content must not be zero; UpdateScrollBar calls this just when the
    // content exceeds the height.
    const double exact = double(clientHeight) * double(clientHeight) / double(content);
    return Integer(std::nearbyint(exact));  // the default rounding mode: ties to even
}

bool TdxNavBarExplorerBarViewInfo::IsGroupContentShown(TdxNavBarGroup* group) const
{
    return group->GetExpanded();
}

bool TdxNavBarExplorerBarViewInfo::IsGroupActive(TdxNavBarGroup* group) const
{
    // Active means expanded in this view, so several groups can be active at once, or none.
    return group->GetExpanded();
}

void TdxNavBarExplorerBarViewInfo::ExpandGroup(TdxNavBarGroup* group)
{
    // Both tests come first, so a group that is not expandable or is already open gets no
    // SetExpanded call.
    if (group->GetExpandable() && !group->GetExpanded())
        group->SetExpanded(true);
}

void TdxNavBarExplorerBarViewInfo::CollapseGroup(TdxNavBarGroup* group)
{
    if (group->GetExpandable() && group->GetExpanded())
        group->SetExpanded(false);
}

void TdxNavBarExplorerBarViewInfo::ScrollTo(TdxNavBarGroupViewInfo* group, Integer top)
{
    (void)group;
    // The rectangles are already shifted up by the current position, so adding it turns top back
    // into a content offset, and the 2 leaves a small gap above the target. At position 100 a top
    // of 52 gives 150, which puts the target 2 pixels below the client's upper edge unless the
    // position is clamped.
    TdxNavBarScrollBar* scrollBar = Bar()->ScrollBar();
    // The scroll bar clamps the position to its range.
    scrollBar->SetPosition(scrollBar->Position() + top - 2);
    Bar()->InvalidateAll(doRecreate);
}

void TdxNavBarExplorerBarViewInfo::MakeLinkVisible(TdxNavBarItemLink* link)
{
    // A collapsed group is opened first, and the view is rebuilt and measured at once, because
    // ScrollTo needs a rectangle that reflects the expanded state.
    TdxNavBarGroup* group = link->GetGroup();
    if (group != nullptr && !group->GetExpanded()) {
        group->SetExpanded(true);
        CreateInfo();
        CalculateBounds();
    }
    // Looked up after the rebuild, since CreateInfo clears FGroups and an info fetched earlier
    // would belong to a discarded entry. A link without view info causes no scrolling.
    if (TdxNavBarLinkViewInfo* info = LinkViewInfoOf(link))
        ScrollTo(info->GroupViewInfo(), info->Rect().Top);
}

void TdxNavBarExplorerBarViewInfo::MakeGroupVisible(TdxNavBarGroup* group)
{
    // Same sequence as for a link. SetExpanded is called directly, without the GetExpandable test
    // that ExpandGroup makes.
    if (!group->GetExpanded()) {
        group->SetExpanded(true);
        CreateInfo();
        CalculateBounds();
    }
    if (TdxNavBarGroupViewInfo* info = GroupViewInfoOf(group))
        ScrollTo(info, info->Rect().Top);
}

void TdxNavBarExplorerBarViewInfo::CreateInfo()
{
    // Every visible group, with caption and items, also while group captions are hidden: no
    // active group decides what is shown.
    FGroups.clear();
    TdxNavBarGroups* groups = Bar()->GetGroups();
    for (Integer i = 0; i < groups->Count(); ++i) {
        // Hidden groups get no entry, so a position in FGroups can differ from the group's index
        // in the bar.
        if (!groups->Items(i)->GetVisible())
            continue;
        FGroups.emplace_back(Painter()->CreateGroupViewInfo(this, groups->Items(i), true, true));
        FGroups.back()->CreateLinks();
    }
}

void TdxNavBarExplorerBarViewInfo::CalculateBounds()
{
    // Only an outer call restarts the count; the nested call from UpdateScrollBar adds to it,
    // which gives 2 after a second pass.
    if (!FRecalculating)
        FPasses = 0;
    ++FPasses;
    TdxNavBarViewInfo::CalculateBounds();
    UpdateScrollBar();
    PlaceGroupControls();
}

void TdxNavBarExplorerBarViewInfo::UpdateScrollBar()
{
    TdxNavBarScrollBar* scrollBar = Bar()->ScrollBar();
    // The content ends one gap below the last group. This reads unshifted rectangles, so it has to
    // happen before the groups are offset further down.
    const Integer content = GroupCount() > 0 ? Groups(GroupCount() - 1)->Rect().Bottom + GroupGap() : 0;
    const Integer height = ClientHeight();
    const bool wasVisible = scrollBar->Visible();
    bool show = content > height;
    // The second pass after a change of visibility never flips it back: a bar that had to appear
    // stays, so the layout settles in one extra calculation.
    if (FRecalculating && wasVisible && !show)
        show = true;
    if (show) {
        scrollBar->SetSmallChange(CaptionSignSize());
        if (content > height) {
            const Integer page = ExplorerBarScrollPage(height, content);
            // With content 500 and height 400 the page is 320 and the maximum 420. Maximum less
            // page is then 100, exactly the part of the content that does not fit.
            scrollBar->SetParams(0, content - height + page, page, scrollBar->Position());
        } else {
            // The bar was kept although the content now fits: the page fills the whole range and
            // the position is 0, so there is nothing to scroll.
            scrollBar->SetParams(0, height, height, 0);
        }
    }
    scrollBar->SetVisible(show);
    // Once the visibility is settled, the groups move up by the scroll position. After a change on
    // the first pass the shift is left to the nested calculation, which places the groups afresh.
    if (show == wasVisible || FRecalculating) {
        const Integer position = scrollBar->Visible() ? scrollBar->Position() : 0;
        for (Integer i = 0; i < GroupCount(); ++i)
            Groups(i)->Offset(0, -position);
        return;
    }
    // The client width changed with the scroll bar: lay the groups out again, once.
    FRecalculating = true;
    try {
        CalculateBounds();
    } catch (...) {
        // The flag must also fall when the nested pass throws, or the next calculation would take
        // itself for a second pass and keep the old count.
        FRecalculating = false;
        throw;
    }
    FRecalculating = false;
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clWindow);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clWindow);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clBtnFace);
    style->GetFont()->SetColor(clBtnText);
    AddFontStyle(style, fsBold);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style)
{
    // The copy comes first so that it cannot overwrite the colours set after it; the bold caption
    // font is what it contributes.
    CopyDefaultStyle(Bar(), dsGroupHeader, style);
    SetBothBackColors(style, clActiveCaption);
    style->GetFont()->SetColor(clCaptionText);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clWindowText);
    style->SetHAlignment(haCenter);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    CopyDefaultStyle(Bar(), dsItem, style);
    style->GetFont()->SetColor(clGrayText);
}

void TdxNavBarExplorerBarViewInfo::AssignDefaultItemHotTrackedStyle(TdxBaseNavBarStyle* style)
{
    CopyDefaultStyle(Bar(), dsItem, style);
    AddFontStyle(style, fsUnderline);
}

// --- Advanced explorer bar ---------------------------------------------------------------------

TColor ChooseStateColor(TColor normal, TColor hot, TdxNavBarElementState state)
{
    // Disabled wins over the other states, so a disabled element under the mouse keeps the tint of
    // its normal colour.
    if (state.Contains(esDisabled))
        return BlendColorWithWhite(normal, 40);
    if (state.Contains(esHotTracked) || state.Contains(esPressed) || state.Contains(esSelected))
        return hot;
    return normal;
}

namespace
{

// Index map as used below: 0 and 1 bar background, 2 and 3 link text, 4 group background, 5 and 6
// caption, 7 and 8 sign, 9 and 10 caption text. Special groups use 11 and 12, 13 and 14, 15 and 16
// for caption, sign and caption text. In the text and sign pairs the second entry is the hot
// colour.
TColor G(int index)
{
    return AdvExplorerBarColor(index);
}

}  // namespace

TdxNavBarAdvExplorerBarViewInfo::TdxNavBarAdvExplorerBarViewInfo(TdxNavBarCustomPainter* painter)
    : TdxNavBarExplorerBarViewInfo(painter)
{
    // The base constructor ran before this class existed; the palette is acquired here.
    CreateColors();
}

TdxNavBarAdvExplorerBarViewInfo::~TdxNavBarAdvExplorerBarViewInfo()
{
    // Balances the constructor's call. Inside a destructor the call resolves to this class, not to
    // an override further down.
    ReleaseColors();
}

void TdxNavBarAdvExplorerBarViewInfo::CreateColors()
{
    AcquireAdvExplorerBarColors();
}

void TdxNavBarAdvExplorerBarViewInfo::RefreshColors()
{
    RefreshAdvExplorerBarColors();
}

void TdxNavBarAdvExplorerBarViewInfo::ReleaseColors()
{
    ReleaseAdvExplorerBarColors();
}

bool TdxNavBarAdvExplorerBarViewInfo::StyleColorsMissing()
{
    // The base getters are named explicitly, because a plain call would reach the overrides below,
    // which call this method again without end. One missing colour is enough to replace both, so a
    // palette colour is not paired with a style colour.
    return TdxNavBarViewInfo::BackgroundBackColor() == clNone || TdxNavBarViewInfo::BackgroundBackColor2() == clNone;
}

TColor TdxNavBarAdvExplorerBarViewInfo::BackgroundBackColor()
{
    return StyleColorsMissing() ? G(0) : TdxNavBarViewInfo::BackgroundBackColor();
}
TColor TdxNavBarAdvExplorerBarViewInfo::BackgroundBackColor2()
{
    return StyleColorsMissing() ? G(1) : TdxNavBarViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarAdvExplorerBarViewInfo::BackgroundAlphaBlending()
{
    // Alpha and gradient follow the same test as the colours, so a style's blending is not applied
    // to palette colours.
    return StyleColorsMissing() ? 255 : TdxNavBarViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarAdvExplorerBarViewInfo::BackgroundAlphaBlending2()
{
    return StyleColorsMissing() ? 255 : TdxNavBarViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarAdvExplorerBarViewInfo::BackgroundGradientMode()
{
    return StyleColorsMissing() ? gmVertical : TdxNavBarViewInfo::BackgroundGradientMode();
}

void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    // clNone makes StyleColorsMissing true, which is how an unchanged style ends up with the
    // palette background.
    SetBothBackColors(style, clNone);
}
void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
}
void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
    style->GetFont()->SetColor(clNone);
    AddFontStyle(style, fsBold);
}
void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultGroupHeaderActiveStyle(TdxBaseNavBarStyle* style)
{
    CopyDefaultStyle(Bar(), dsGroupHeader, style);
    SetBothBackColors(style, clNone);
    style->GetFont()->SetColor(clNone);
}
void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clNone);
    style->SetHAlignment(haCenter);
}
void TdxNavBarAdvExplorerBarViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    // The font colour stays clNone through the copy, so FontColor reaches ChooseStateColor and its
    // disabled tint.
    CopyDefaultStyle(Bar(), dsItem, style);
}

bool TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundMissing()
{
    return TdxNavBarGroupViewInfo::BackgroundBackColor() == clNone ||
           TdxNavBarGroupViewInfo::BackgroundBackColor2() == clNone;
}

bool TdxNavBarAdvExplorerBarGroupViewInfo::CaptionMissing()
{
    return TdxNavBarGroupViewInfo::CaptionBackColor() == clNone || TdxNavBarGroupViewInfo::CaptionBackColor2() == clNone;
}

TColor TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundBackColor()
{
    // Both ends of the gradient use entry 4, so the palette background is one flat colour whatever
    // the gradient mode.
    return BackgroundMissing() ? G(4) : TdxNavBarGroupViewInfo::BackgroundBackColor();
}
TColor TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundBackColor2()
{
    return BackgroundMissing() ? G(4) : TdxNavBarGroupViewInfo::BackgroundBackColor2();
}
Byte TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundAlphaBlending()
{
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending();
}
Byte TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundAlphaBlending2()
{
    return BackgroundMissing() ? 255 : TdxNavBarGroupViewInfo::BackgroundAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarAdvExplorerBarGroupViewInfo::BackgroundGradientMode()
{
    return BackgroundMissing() ? gmHorizontal : TdxNavBarGroupViewInfo::BackgroundGradientMode();
}

TColor TdxNavBarAdvExplorerBarGroupViewInfo::CaptionBackColor()
{
    if (!CaptionMissing())
        return TdxNavBarGroupViewInfo::CaptionBackColor();
    return Special() ? G(11) : G(5);
}
TColor TdxNavBarAdvExplorerBarGroupViewInfo::CaptionBackColor2()
{
    if (!CaptionMissing())
        return TdxNavBarGroupViewInfo::CaptionBackColor2();
    return Special() ? G(12) : G(6);
}
Byte TdxNavBarAdvExplorerBarGroupViewInfo::CaptionAlphaBlending()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending();
}
Byte TdxNavBarAdvExplorerBarGroupViewInfo::CaptionAlphaBlending2()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarAdvExplorerBarGroupViewInfo::CaptionGradientMode()
{
    return CaptionMissing() ? gmHorizontal : TdxNavBarGroupViewInfo::CaptionGradientMode();
}

TColor TdxNavBarAdvExplorerBarGroupViewInfo::BorderColor()
{
    // Custom caption colours bring the style's own border with them. Otherwise the border is
    // white, except on a white background, where it would vanish and a tint of the highlight
    // colour is used. ColorToRGB comes first so that a system colour which resolves to white is
    // recognised too.
    if (!CaptionMissing())
        return TdxNavBarGroupViewInfo::BorderColor();
    if (ColorToRGB(BackgroundBackColor()) == 0xFFFFFF)
        return BlendColorWithWhite(clHighlight, 40);
    return TColor(0xFFFFFF);
}

TColor TdxNavBarAdvExplorerBarGroupViewInfo::CaptionFontColor()
{
    const TColor own = CaptionFont()->GetColor();
    if (own != clNone)
        return own;
    return Special() ? ChooseStateColor(G(15), G(16), State()) : ChooseStateColor(G(9), G(10), State());
}

TColor TdxNavBarAdvExplorerBarGroupViewInfo::CaptionSignColor()
{
    // Special groups are decided before the font is looked at, so a custom caption font colour
    // does not affect their sign. In other groups the sign follows that font colour when one is
    // set.
    if (Special())
        return !CaptionMissing() ? CaptionBackColor2() : ChooseStateColor(G(13), G(14), State());
    if (CaptionFont()->GetColor() != clNone)
        return CaptionFontColor();
    return ChooseStateColor(G(7), G(8), State());
}

TColor TdxNavBarAdvExplorerBarLinkViewInfo::FontColor()
{
    const TColor own = Font()->GetColor();
    if (own != clNone)
        return own;
    return ChooseStateColor(G(2), G(3), State());
}
