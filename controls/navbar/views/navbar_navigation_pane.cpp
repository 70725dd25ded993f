/*
 * Lays out and colours a navigation pane: a header, the active group's items, a splitter, a column
 * of group buttons and an overflow panel at the bottom. CreateGroupInfos puts the active group's
 * content first and a caption entry for each visible group after it, then MoveGroupsToOverflow
 * turns entries from the end into overflow buttons. CalculateBounds places everything from top to
 * bottom, and FitActiveGroup stretches or shrinks the active group so that the panel reaches the
 * client's lower edge. Hit tests, hints and the customise menu read the resulting rectangles and
 * the count of shown overflow buttons. Colour getters use the style unless it holds clNone, in
 * which case the palette supplies the colour.
 */
#include "controls/navbar/views/navbar_navigation_pane.h"

#include "controls/foundation/office2003_colors.h"
#include "controls/navbar/navbar.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_items.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "controls/navbar/views/navbar_view_styles.h"
#include "platform/classes/resources.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/forms/menus.h"
#include "controls/foundation/canvas.h"
#include "platform/gdi/draw_text.h"

#include <algorithm>

namespace
{
// Used to switch a part off: PtInRect finds no point inside a rectangle without area, so the hit
// tests skip it.
TRect EmptyRect()
{
    return TRect{0, 0, 0, 0};
}

Integer Height(const TRect& r)
{
    return r.Bottom - r.Top;
}

}  // namespace

// --- Layout --------------------------------------------------------------------------------------

TdxNavBarOffice11NavPaneViewInfo::TdxNavBarOffice11NavPaneViewInfo(TdxNavBarCustomPainter* painter)
    : TdxNavBarOffice3ViewInfo(painter)
{
    // The base constructor ran before this class existed; the pictures are acquired here.
    CreateColors();
    FMenuImages = new TImageList(Bar());
    FCustomizeMenu = new TPopupMenu(Bar());
    // Owner drawing is what makes the menu call the measure and draw handlers that AddMenuItem
    // installs.
    FCustomizeMenu->SetOwnerDraw(true);
    FCustomizeMenu->SetImages(FMenuImages);
}

TdxNavBarOffice11NavPaneViewInfo::~TdxNavBarOffice11NavPaneViewInfo()
{
    // The menu goes before the image list it refers to. Its item handlers also capture this
    // object, so the menu must not outlive it.
    delete FCustomizeMenu;
    delete FMenuImages;
    FOverflowButtons.clear();
    ReleaseColors();
}

void TdxNavBarOffice11NavPaneViewInfo::CreateColors()
{
    AcquireNavPaneBitmaps();
}

void TdxNavBarOffice11NavPaneViewInfo::RefreshColors()
{
    RefreshNavPaneBitmaps();
}

void TdxNavBarOffice11NavPaneViewInfo::ReleaseColors()
{
    ReleaseNavPaneBitmaps();
}

void TdxNavBarOffice11NavPaneViewInfo::CreateInfo()
{
    CreateGroupInfos();
}

void TdxNavBarOffice11NavPaneViewInfo::CreateGroupInfos()
{
    FGroups.clear();
    TdxCustomNavBar* bar = Bar();
    // The active group is entered without caption but with its items. It appears a second time
    // below as a button, so with groups A, B, C and B active the entries are B's items, then the
    // captions A, B, C.
    if (TdxNavBarGroup* active = bar->ActiveGroup()) {
        FGroups.emplace_back(Painter()->CreateGroupViewInfo(this, active, false, true));
        FGroups.back()->CreateLinks();
    }
    TdxNavBarGroups* groups = bar->GetGroups();
    for (Integer i = 0; i < groups->Count(); ++i)
        if (groups->Items(i)->GetVisible())
            FGroups.emplace_back(Painter()->CreateGroupViewInfo(this, groups->Items(i), true, false));
    // While captions are switched off nothing is moved yet; FitActiveGroup then sends all the
    // buttons to the overflow panel.
    MoveGroupsToOverflow(bar->GetShowGroupCaptions() ? bar->HiddenGroupCount() : 0, true);
}

// Here count is the total number of overflow buttons wanted, not the number to add, so a second
// call with clear false just tops the list up.
void TdxNavBarOffice11NavPaneViewInfo::MoveGroupsToOverflow(Integer count, bool clear)
{
    if (clear)
        FOverflowButtons.clear();
    TdxNavBarGroupViewInfo* keep = ActiveGroupViewInfo();
    // Entries are taken from the end and inserted at the front, which keeps the groups in their
    // original order. With captions A, B, C and a count of 2, C moves first and B is put before
    // it, giving B, C. Walking downwards also keeps the remaining indexes valid after an erase.
    for (Integer i = GroupCount() - 1; i >= 0 && OverflowButtonCount() < count; --i) {
        auto button = std::make_unique<TdxNavBarOverflowButton>();
        button->Group = Groups(i)->Group();
        FOverflowButtons.insert(FOverflowButtons.begin(), std::move(button));
        // The entry that shows the active group's items stays in the list even if the loop reaches
        // it.
        if (Groups(i) != keep)
            FGroups.erase(FGroups.begin() + i);
    }
}

void TdxNavBarOffice11NavPaneViewInfo::ClearRects()
{
    TdxNavBarOffice3ViewInfo::ClearRects();
    FHeaderBounds = EmptyRect();
    FOverflowBounds = EmptyRect();
    FMoreButtonBounds = EmptyRect();
    FSplitterBounds = EmptyRect();
    // With a count of 0 no overflow button can be hit until the panel has been laid out again.
    FOverflowShownCount = 0;
}

void TdxNavBarOffice11NavPaneViewInfo::CalcHeaderBounds(Integer left, Integer top)
{
    // The left margin is repeated on the right, so the header is narrower than the client by twice
    // that value. Splitter and overflow panel follow the same rule.
    FHeaderBounds = TRect{left, top, ClientWidth() - left, top + HeaderHeight()};
}

void TdxNavBarOffice11NavPaneViewInfo::CalcSplitterBounds(Integer left, Integer top)
{
    FSplitterBounds = TRect{left, top, ClientWidth() - left, top + SplitterHeight()};
}

void TdxNavBarOffice11NavPaneViewInfo::CalcOverflowPanelBounds(Integer left, Integer top)
{
    FOverflowBounds = TRect{left, top, ClientWidth() - left, top + OverflowPanelHeight()};
    // The More button takes the right end first; the overflow buttons share what remains to its
    // left.
    FMoreButtonBounds =
        TRect{FOverflowBounds.Right - MoreButtonWidth(), FOverflowBounds.Top + 1, FOverflowBounds.Right,
              FOverflowBounds.Bottom - 1};
    const Integer areaRight = FMoreButtonBounds.Left - MoreButtonSpacing();
    const Integer buttonWidth = OverflowImageWidth() + 2 * OverflowButtonPadding();
    // A panel too narrow for the More button would give a negative width; the floor of 0 makes the
    // shown count 0 instead. The test on the next line keeps a zero button width from being a
    // divisor.
    const Integer areaWidth = std::max<Integer>(0, areaRight - FOverflowBounds.Left);
    FOverflowShownCount = buttonWidth > 0 ? std::min<Integer>(areaWidth / buttonWidth, OverflowButtonCount()) : 0;
    const Integer top1 = FOverflowBounds.Top + 1;
    const Integer bottom1 = FOverflowBounds.Bottom - 1;
    const Integer imageTop = top1 + (bottom1 - top1 - OverflowImageHeight()) / 2;
    for (Integer i = 0; i < OverflowButtonCount(); ++i) {
        TdxNavBarOverflowButton& button = *FOverflowButtons[std::size_t(i)];
        // Buttons that do not fit stay in the list with empty rectangles. BuildCustomizeMenu later
        // offers exactly these as menu items, starting at FOverflowShownCount.
        if (i >= FOverflowShownCount) {
            button.Bounds = EmptyRect();
            button.ImageBounds = EmptyRect();
            continue;
        }
        // The shown buttons are packed against the right side. With areaRight 180, a width of 32
        // and three shown, they start at 84, 116 and 148, and the last ends at 180.
        const Integer left1 = areaRight - (FOverflowShownCount - i) * buttonWidth;
        button.Bounds = TRect{left1, top1, left1 + buttonWidth, bottom1};
        button.ImageBounds = TRect{left1 + OverflowButtonPadding(), imageTop, left1 + buttonWidth - OverflowButtonPadding(),
                                   imageTop + OverflowImageHeight()};
    }
}

Integer TdxNavBarOffice11NavPaneViewInfo::HeaderHeight()
{
    return AuxiliaryOffset() + FontTextHeight(NavigationPaneHeaderFont());
}

Integer TdxNavBarOffice11NavPaneViewInfo::OverflowPanelHeight() const
{
    return OverflowImageHeight() + OverflowPanelPadding();
}

Integer TdxNavBarOffice11NavPaneViewInfo::OverflowImageHeight() const
{
    return Bar()->GetNavigationPaneOverflowPanelUseSmallImages() ? SmallImageHeight() : LargeImageHeight();
}

Integer TdxNavBarOffice11NavPaneViewInfo::OverflowImageWidth() const
{
    return Bar()->GetNavigationPaneOverflowPanelUseSmallImages() ? SmallImageWidth() : LargeImageWidth();
}

TCustomImageList* TdxNavBarOffice11NavPaneViewInfo::OverflowImageList() const
{
    // Uses the same switch as OverflowImageIndex, so the index belongs to the list returned here.
    // Size, list and index have to change together.
    return Bar()->GetNavigationPaneOverflowPanelUseSmallImages() ? Bar()->GetSmallImages() : Bar()->GetLargeImages();
}

Integer TdxNavBarOffice11NavPaneViewInfo::OverflowImageIndex(TdxNavBarGroup* group) const
{
    return Bar()->GetNavigationPaneOverflowPanelUseSmallImages() ? group->GetSmallImageIndex()
                                                                 : group->GetLargeImageIndex();
}

void TdxNavBarOffice11NavPaneViewInfo::CalculateBounds()
{
    ClearRects();
    const Integer space = GroupGap();
    const Integer edge = GroupHorizontalEdge();
    // First pass at natural heights, from the top down. The splitter goes directly under entry 0,
    // or under the header when there are no groups.
    CalcHeaderBounds(edge, space);
    Integer y = FHeaderBounds.Bottom + space;
    for (Integer i = 0; i < GroupCount(); ++i) {
        Groups(i)->CalculateBounds(edge, y);
        y = Groups(i)->Rect().Bottom + space;
        if (i == 0) {
            CalcSplitterBounds(edge, y);
            y = FSplitterBounds.Bottom + space;
        }
    }
    if (GroupCount() == 0) {
        CalcSplitterBounds(edge, y);
        y = FSplitterBounds.Bottom + space;
    }
    CalcOverflowPanelBounds(edge, y);
    // Scroll button rectangles are worked out here and again in FitActiveGroup, because the fit
    // changes the active group's height.
    CalcScrollButtonRects();
    FitActiveGroup();
    PlaceGroupControls();
}

void TdxNavBarOffice11NavPaneViewInfo::ShiftLowerParts(Integer dy, bool overflowOnly)
{
    OffsetRect(FSplitterBounds, 0, dy);
    OffsetRect(FOverflowBounds, 0, dy);
    OffsetRect(FMoreButtonBounds, 0, dy);
    if (overflowOnly)
        return;
    // Buttons beyond the shown count have empty rectangles and need no shift.
    for (Integer i = 0; i < FOverflowShownCount; ++i) {
        OffsetRect(FOverflowButtons[std::size_t(i)]->Bounds, 0, dy);
        OffsetRect(FOverflowButtons[std::size_t(i)]->ImageBounds, 0, dy);
    }
}

void TdxNavBarOffice11NavPaneViewInfo::FitActiveGroup()
{
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (GroupCount() == 0 || active == nullptr) {
        Integer dy = ClientHeight() - (FHeaderBounds.Bottom + OverflowPanelHeight() + SplitterHeight());
        // The lower limit stops the splitter's top at the header's bottom edge, so in a very low
        // window it does not slide over the header.
        dy = std::max<Integer>(dy, FHeaderBounds.Bottom - FSplitterBounds.Top);
        ShiftLowerParts(dy, true);
        CalcScrollButtonRects();
        return;
    }
    // Space between the last entry and the overflow panel; a negative value means the layout is
    // too tall. With one entry the splitter lies below it and has to be subtracted, otherwise it
    // lies above the last entry and is already counted.
    Integer free = ClientHeight() - OverflowPanelHeight() - (GroupCount() == 1 ? SplitterHeight() : 0) -
                   Groups(GroupCount() - 1)->Rect().Bottom;
    const Integer minimum = MinActiveGroupHeight();
    const Integer h = Height(active->Rect());
    Integer deficit = 0;
    // Example: active height 150, minimum 100 and free -80 leave 70, so the deficit is 30 and free
    // becomes -50, which would bring the group exactly to its minimum.
    if (h + free < minimum) {
        deficit = minimum - h - free;
        free = minimum - h;
    }
    Integer count = Bar()->HiddenGroupCount();
    if (!Bar()->GetShowGroupCaptions()) {
        count = GroupCount() - 1;
    } else if (deficit > 0) {
        // Each button moved to the overflow panel gives back its height. Continuing the example
        // with buttons of 25, two are moved and the deficit goes from 30 to 5 to -20. Entry 0 is
        // left out of the loop, as it holds the active group's items.
        for (Integer i = GroupCount() - 1; i >= 1 && deficit > 0; --i) {
            deficit -= Height(Groups(i)->Rect());
            ++count;
        }
        // A negative rest is surplus and returns to the active group: free goes from -50 to -30
        // and the height ends at 120, not 100. If the buttons run out first, the positive rest is
        // taken from the active group, which then falls below the minimum.
        free -= deficit;
    }
    MoveGroupsToOverflow(count, false);
    TdxNavBarGroupViewInfo* last = Groups(GroupCount() - 1);
    // The panel has to be laid out again because the move changed the set of buttons. It is placed
    // against the unshifted rectangles, below the last button or else below the splitter, and
    // moved with the rest afterwards; laying it out after the shift would count free twice.
    const Integer top = GroupCount() > 1 && Bar()->GetShowGroupCaptions() ? last->Rect().Bottom : FSplitterBounds.Bottom;
    CalcOverflowPanelBounds(last->Rect().Left, top);
    // The active group keeps its top and takes up the difference in height; what lies below it
    // moves by the same amount, so the gaps stay as they were.
    active->Grow(0, free);
    for (Integer i = 0; i < GroupCount(); ++i)
        if (Groups(i) != active)
            Groups(i)->Offset(0, free);
    ShiftLowerParts(free, false);
    CalcScrollButtonRects();
}

// --- Hit tests -------------------------------------------------------------------------------------

bool TdxNavBarOffice11NavPaneViewInfo::IsOnHeader(const TPoint& p)
{
    return PtInRect(FHeaderBounds, p);
}

bool TdxNavBarOffice11NavPaneViewInfo::IsOnSplitter(const TPoint& p)
{
    return PtInRect(FSplitterBounds, p);
}

bool TdxNavBarOffice11NavPaneViewInfo::IsOnOverflowPanel(const TPoint& p)
{
    return PtInRect(FOverflowBounds, p);
}

bool TdxNavBarOffice11NavPaneViewInfo::IsSplitterStepDown(const TPoint& p)
{
    // A step is due once the pointer passes the splitter's middle by the height of one button.
    // With the splitter's top at 200, its height 8 and buttons of 30, that is below 234. Without a
    // button in the column there is nothing to step over.
    return GroupCount() >= 2 &&
           p.Y > FSplitterBounds.Top + SplitterHeight() / 2 + Height(Groups(1)->Rect());
}

bool TdxNavBarOffice11NavPaneViewInfo::IsSplitterStepUp(const TPoint& p)
{
    // Without a visible button there is no height to measure, so 20 pixels serve as the step. In
    // the example with buttons of 30, the pointer has to be above 174.
    const Integer step = GroupCount() >= 2 ? Height(Groups(1)->Rect()) : 20;
    return p.Y < FSplitterBounds.Top + SplitterHeight() / 2 - step;
}

bool TdxNavBarOffice11NavPaneViewInfo::IsOnOverflowMoreButton(const TPoint& p)
{
    return PtInRect(FMoreButtonBounds, p);
}

Integer TdxNavBarOffice11NavPaneViewInfo::OverflowButtonAt(const TPoint& p)
{
    // Shown buttons are the first ones in the list, so the result is also a valid index into
    // FOverflowButtons; -1 means no button was hit.
    for (Integer i = 0; i < FOverflowShownCount; ++i)
        if (PtInRect(FOverflowButtons[std::size_t(i)]->Bounds, p))
            return i;
    return -1;
}

TdxNavBarGroup* TdxNavBarOffice11NavPaneViewInfo::OverflowButtonGroup(const TPoint& p)
{
    const Integer index = OverflowButtonAt(p);
    if (index < 0)
        return nullptr;
    TdxNavBarGroup* group = FOverflowButtons[std::size_t(index)]->Group;
    // A button may still refer to a group that is being destroyed; callers get nullptr for it, as
    // for a miss.
    return group->ComponentState().Contains(csDestroying) ? nullptr : group;
}

TdxNavBarGroupViewInfo* TdxNavBarOffice11NavPaneViewInfo::GetGroupViewInfoAtItemsPos(const TPoint& p)
{
    TdxNavBarGroupViewInfo* info = TdxNavBarOffice3ViewInfo::GetGroupViewInfoAtItemsPos(p);
    // While a group is being dragged, the active group's item area does not count as a position
    // over items. Dragging a link is not affected by this test.
    if (info != nullptr && info == ActiveGroupViewInfo() && Bar()->DraggedGroup() != nullptr)
        return nullptr;
    return info;
}

Integer TdxNavBarOffice11NavPaneViewInfo::GetDropTargetLinks(const TPoint& p, TdxNavBarGroupViewInfo*& group,
                                                             TdxNavBarLinkViewInfo*& next,
                                                             TdxNavBarLinkViewInfo*& previous)
{
    const Integer index = TdxNavBarOffice3ViewInfo::GetDropTargetLinks(p, group, next, previous);
    // The button of the active group is a drop target too: a drop there goes in front of the first
    // link, at index 0. Groups are compared instead of view infos, because the active group has
    // separate entries for its items and its button. For an empty group next is nullptr.
    TdxNavBarGroupViewInfo* caption = GetGroupViewInfoAtCaptionPos(p);
    TdxNavBarGroupViewInfo* active = ActiveGroupViewInfo();
    if (caption == nullptr || active == nullptr || caption->Group() != active->Group())
        return index;
    group = active;
    next = active->LinkCount() > 0 ? active->Links(0) : nullptr;
    previous = nullptr;
    return 0;
}

// --- Hints ---------------------------------------------------------------------------------------

namespace
{
bool OverOverflowPanel(TdxCustomNavBar* bar)
{
    // The bar uses -1 for no hot button. GetHintText and CalcHintRect share this test, so text and
    // rectangle come from the same source.
    return bar->HotOverflowButton() != -1 || bar->MoreButtonHot();
}

}  // namespace

void TdxNavBarOffice11NavPaneViewInfo::GetOverflowHintText(AnsiString& s)
{
    const Integer hot = Bar()->HotOverflowButton();
    // The hot index is kept by the bar while the button list is rebuilt here, so it is checked
    // against the current count before use.
    if (hot >= 0 && hot < OverflowButtonCount())
        s = FOverflowButtons[std::size_t(hot)]->Group->GetCaption();
    else if (Bar()->MoreButtonHot())
        s = LoadResString(sdxNavPaneConfigureButtons);
    else
        s.clear();
}

void TdxNavBarOffice11NavPaneViewInfo::CalcOverflowHintRect(TRect& r)
{
    TdxCustomNavBar* bar = Bar();
    r = TRect{0, 0, ClientWidth(), 0};
    TCanvas* canvas = bar->HintWindow()->GetCanvas();
    // The font has to be set before measuring, since DrawTextOnDC takes it from the canvas's
    // device context.
    canvas->GetFont()->Assign(HintFont());
    // DT_CALCRECT draws nothing and fits r to the text, wrapped at the client width by
    // DT_WORDBREAK. DT_NOPREFIX keeps an ampersand in a group caption as a plain character.
    DrawTextOnDC(canvas->GetHandle(), HintText(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    r.Right += 6;
    r.Bottom += 6;
    const Integer hot = bar->HotOverflowButton();
    TdxNavBarGroup* group = hot >= 0 && hot < OverflowButtonCount() ? FOverflowButtons[std::size_t(hot)]->Group
                                                                    : nullptr;
    // The handler gets a nullptr group when the hint is for the More button. It runs before the
    // final offset, so it can change the size, while a position it sets is replaced.
    if (bar->OnCalcNavigationPaneOverflowPanelHintRect)
        bar->OnCalcNavigationPaneOverflowPanelHintRect(bar, group, this, r);
    const TPoint screen = bar->ClientToScreen(bar->MousePoint());
    OffsetRect(r, screen.X + 20 - r.Left, screen.Y - r.Top);
}

void TdxNavBarOffice11NavPaneViewInfo::GetHintText(AnsiString& s)
{
    if (OverOverflowPanel(Bar()))
        GetOverflowHintText(s);
    else
        TdxNavBarOffice3ViewInfo::GetHintText(s);
}

void TdxNavBarOffice11NavPaneViewInfo::CalcHintRect(TRect& r)
{
    if (OverOverflowPanel(Bar()))
        CalcOverflowHintRect(r);
    else
        TdxNavBarOffice3ViewInfo::CalcHintRect(r);
}

// --- Customisation menu ----------------------------------------------------------------------------

void TdxNavBarOffice11NavPaneViewInfo::ShowOverflowMenu(Integer x, Integer y)
{
    // Built anew for each showing, because the items depend on the current groups, their
    // visibility and how many overflow buttons fit.
    BuildCustomizeMenu();
    FCustomizeMenu->Popup(x, y);
}

namespace
{
// A navigation-pane picture stretched into a square of the list's size, on the list's back
// colour, added with that colour as the mask.
void AddPaneImage(TImageList* images, TdxNavPaneBitmap which)
{
    // The colour used for filling is also the mask, so the area around the picture becomes
    // transparent. A list without a back colour gets a fixed substitute.
    const TColor back = images->GetBkColor() == clNone ? TColor(0xFF00FF) : images->GetBkColor();
    TBitmap square;
    square.SetPixelFormat(pf24bit);
    square.SetSize(images->GetWidth(), images->GetHeight());
    square.GetCanvas()->GetBrush()->SetColor(back);
    square.GetCanvas()->FillRect(TRect{0, 0, square.GetWidth(), square.GetHeight()});
    if (TBitmap* picture = NavPaneBitmap(which))
        square.GetCanvas()->StretchDraw(TRect{0, 0, square.GetWidth(), square.GetHeight()}, picture);
    // Added even when there is no picture, as a fully masked image. The indexes that
    // BuildCustomizeMenu assigns to the three pane pictures therefore stay right.
    images->AddMasked(&square, back);
}

TdxNavBarElementState MenuItemState(TOwnerDrawState state)
{
    TdxNavBarElementState result;
    if (state.Contains(odSelected))
        result.Include(esSelected);
    if (state.Contains(odChecked))
        result.Include(esActive);
    if (state.Contains(odDisabled) || state.Contains(odGrayed))
        result.Include(esDisabled);
    return result;
}

}  // namespace

void TdxNavBarOffice11NavPaneViewInfo::AddMenuItem(TMenuItem* parent, const AnsiString& caption, Integer imageIndex,
                                                   bool enabled, bool checked)
{
    auto* item = new TMenuItem(FCustomizeMenu);
    item->SetCaption(caption);
    item->SetImageIndex(imageIndex);
    item->SetEnabled(enabled);
    item->SetChecked(checked);
    const Integer height = 2 * MenuImageMargin() + SmallImageHeight();
    // The height is captured as a value when the item is built: with a margin of 3 and small
    // images of 16 it is 22. The width is left as the menu passes it.
    item->OnMeasureItem = [height](TObject*, TCanvas*, Integer&, Integer& h) { h = height; };
    item->OnAdvancedDrawItem = [this, item](TObject*, TCanvas* canvas, const TRect& r, TOwnerDrawState state) {
        // The cast is unchecked, so this view info must be used with a
        // TdxNavBarOffice11NavPanePainter or a descendant. FMenuImages is read through this at
        // drawing time, so the handler sees a list that was replaced in the meantime.
        static_cast<TdxNavBarOffice11NavPanePainter*>(Painter())
            ->DrawMenuItem(canvas, r, MenuItemState(state), item->GetCaption(), item->GetImageIndex(),
                           FMenuImages);
    };
    parent->Add(item);
}

void TdxNavBarOffice11NavPaneViewInfo::BuildCustomizeMenu()
{
    TdxCustomNavBar* bar = Bar();
    FMenuImages->Clear();
    if (bar->GetSmallImages() != nullptr) {
        FMenuImages->Assign(bar->GetSmallImages());
    } else {
        // A new list drops the image size taken over by an earlier Assign. The menu still points
        // to the deleted list, so it must be given the new one.
        delete FMenuImages;
        FMenuImages = new TImageList(bar);
        FCustomizeMenu->SetImages(FMenuImages);
    }
    // The pane pictures follow the bar's own images: c is the up arrow, c + 1 the down arrow and c
    // + 2 the default group picture. The order of the three calls must match these numbers.
    const Integer c = FMenuImages->GetCount();
    AddPaneImage(FMenuImages, npArrowUp);
    AddPaneImage(FMenuImages, npArrowDown);
    AddPaneImage(FMenuImages, npDefaultSmall);

    TMenuItem* root = FCustomizeMenu->GetItems();
    root->Clear();
    const bool captions = bar->GetShowGroupCaptions();
    const Integer visible = bar->VisibleGroupCount();
    AddMenuItem(root, LoadResString(sdxNavPaneShowMoreButtons), c, captions && bar->HiddenGroupCount() > 0, false);
    root->Items(0)->OnClick = [bar](TObject*) {
        const Integer max = bar->GetNavigationPaneMaxVisibleGroups();
        // The limit is read at click time. A limit that would equal the visible count is stored as
        // -1, meaning no limit: with 5 visible groups, 3 becomes 4 and 4 becomes -1.
        bar->SetNavigationPaneMaxVisibleGroups(max + 1 == bar->VisibleGroupCount() ? -1 : max + 1);
    };
    AddMenuItem(root, LoadResString(sdxNavPaneShowFewerButtons), c + 1, captions && bar->HiddenGroupCount() < visible,
                false);
    root->Items(1)->OnClick = [bar](TObject*) {
        const Integer max = bar->GetNavigationPaneMaxVisibleGroups();
        const Integer count = bar->VisibleGroupCount();
        // From no limit, or one above the count, the first step goes to one less than all: with 5
        // visible groups -1 becomes 4, and 3 becomes 2.
        bar->SetNavigationPaneMaxVisibleGroups(max == -1 || max > count ? count - 1 : max - 1);
    };
    TdxNavBarGroups* groups = bar->GetGroups();
    AddMenuItem(root, LoadResString(sdxNavPaneAddOrRemoveButtons), -1, groups->Count() > 0, false);
    TMenuItem* addOrRemove = root->Items(2);
    auto imageOf = [bar, c](TdxNavBarGroup* group) {
        const Integer index = group->GetSmallImageIndex();
        TCustomImageList* small = bar->GetSmallImages();
        // The index is checked against the bar's list and not FMenuImages, which also holds the
        // pane pictures, so an index that is too high gets the default picture and not an arrow.
        return small != nullptr && index >= 0 && index < small->GetCount() ? index : c + 2;
    };
    for (Integer i = 0; i < groups->Count(); ++i) {
        TdxNavBarGroup* group = groups->Items(i);
        // Hidden groups are listed too, unchecked, so they can be shown again. No group may be
        // skipped in this loop, since the item is fetched by the group's index on the next line.
        AddMenuItem(addOrRemove, group->GetCaption(), imageOf(group), true, group->GetVisible());
        TMenuItem* item = addOrRemove->Items(i);
        item->OnClick = [item, group](TObject*) {
            // The handler flips the check mark itself and then passes the new value on as the
            // group's visibility.
            item->SetChecked(!item->GetChecked());
            group->SetVisible(item->GetChecked());
        };
    }
    AddMenuItem(root, cLineCaption, -1, true, false);
    // Lists the overflow buttons that had no room in the panel, so their groups can still be
    // activated. The start depends on the last layout.
    for (Integer i = FOverflowShownCount; i < OverflowButtonCount(); ++i) {
        TdxNavBarGroup* group = FOverflowButtons[std::size_t(i)]->Group;
        AddMenuItem(root, group->GetCaption(), imageOf(group), true, group == bar->ActiveGroup());
        TMenuItem* item = root->Items(root->Count() - 1);
        // The tag is 32 bits wide here: it names the group by its index.
        item->SetTag(group->GetIndex());
        item->OnClick = [bar, group](TObject*) { bar->SetActiveGroup(group); };
    }
}

// --- Colours and default styles ------------------------------------------------------------------

TColor TdxNavBarOffice11NavPaneViewInfo::ScrollButtonsBorderColor()
{
    return Office11NavPaneColor(npcBorder);
}

bool TdxNavBarOffice11NavPaneViewInfo::ScrollButtonColorsMissing(bool top)
{
    // The base getters are named explicitly, because the overrides below call this method and a
    // plain call would recurse. The top and bottom buttons are judged separately.
    if (top)
        return TdxNavBarOffice3ViewInfo::TopScrollButtonBackColor() == clNone ||
               TdxNavBarOffice3ViewInfo::TopScrollButtonBackColor2() == clNone;
    return TdxNavBarOffice3ViewInfo::BottomScrollButtonBackColor() == clNone ||
           TdxNavBarOffice3ViewInfo::BottomScrollButtonBackColor2() == clNone;
}

TColor TdxNavBarOffice11NavPaneViewInfo::ScrollButtonColor(bool top, bool second)
{
    const TdxNavBarElementState state = top ? TopScrollButtonState() : BottomScrollButtonState();
    // Pressed is tested before hot, since a pressed button is normally under the mouse as well.
    // The same colour pairs serve the group captions, so both look alike.
    if (state.Contains(esPressed))
        return Office11NavPaneColor(second ? npcActive2 : npcActive1);
    if (state.Contains(esHotTracked))
        return Office11NavPaneColor(second ? npcHot2 : npcHot1);
    return Office11NavPaneColor(second ? npcCaption2 : npcCaption1);
}

TColor TdxNavBarOffice11NavPaneViewInfo::TopScrollButtonBackColor()
{
    return ScrollButtonColorsMissing(true) ? ScrollButtonColor(true, false)
                                           : TdxNavBarOffice3ViewInfo::TopScrollButtonBackColor();
}
TColor TdxNavBarOffice11NavPaneViewInfo::TopScrollButtonBackColor2()
{
    return ScrollButtonColorsMissing(true) ? ScrollButtonColor(true, true)
                                           : TdxNavBarOffice3ViewInfo::TopScrollButtonBackColor2();
}
Byte TdxNavBarOffice11NavPaneViewInfo::TopScrollButtonAlphaBlending()
{
    // The highest alpha goes with the palette colours, so blending values left in the style do not
    // affect them.
    return ScrollButtonColorsMissing(true) ? 255 : TdxNavBarOffice3ViewInfo::TopScrollButtonAlphaBlending();
}
Byte TdxNavBarOffice11NavPaneViewInfo::TopScrollButtonAlphaBlending2()
{
    return ScrollButtonColorsMissing(true) ? 255 : TdxNavBarOffice3ViewInfo::TopScrollButtonAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneViewInfo::TopScrollButtonGradientMode()
{
    return ScrollButtonColorsMissing(true) ? gmVertical : TdxNavBarOffice3ViewInfo::TopScrollButtonGradientMode();
}
TColor TdxNavBarOffice11NavPaneViewInfo::BottomScrollButtonBackColor()
{
    return ScrollButtonColorsMissing(false) ? ScrollButtonColor(false, false)
                                            : TdxNavBarOffice3ViewInfo::BottomScrollButtonBackColor();
}
TColor TdxNavBarOffice11NavPaneViewInfo::BottomScrollButtonBackColor2()
{
    return ScrollButtonColorsMissing(false) ? ScrollButtonColor(false, true)
                                            : TdxNavBarOffice3ViewInfo::BottomScrollButtonBackColor2();
}
Byte TdxNavBarOffice11NavPaneViewInfo::BottomScrollButtonAlphaBlending()
{
    return ScrollButtonColorsMissing(false) ? 255 : TdxNavBarOffice3ViewInfo::BottomScrollButtonAlphaBlending();
}
Byte TdxNavBarOffice11NavPaneViewInfo::BottomScrollButtonAlphaBlending2()
{
    return ScrollButtonColorsMissing(false) ? 255 : TdxNavBarOffice3ViewInfo::BottomScrollButtonAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneViewInfo::BottomScrollButtonGradientMode()
{
    return ScrollButtonColorsMissing(false) ? gmVertical : TdxNavBarOffice3ViewInfo::BottomScrollButtonGradientMode();
}

bool TdxNavBarOffice11NavPaneViewInfo::HeaderColorsMissing()
{
    // One missing colour replaces the pair, together with its alpha values and gradient mode.
    return TdxNavBarOffice3ViewInfo::NavigationPaneHeaderBackColor() == clNone ||
           TdxNavBarOffice3ViewInfo::NavigationPaneHeaderBackColor2() == clNone;
}

TColor TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderBackColor()
{
    return HeaderColorsMissing() ? Office11NavPaneColor(npcHeader1) : TdxNavBarOffice3ViewInfo::NavigationPaneHeaderBackColor();
}
TColor TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderBackColor2()
{
    return HeaderColorsMissing() ? Office11NavPaneColor(npcHeader2) : TdxNavBarOffice3ViewInfo::NavigationPaneHeaderBackColor2();
}
Byte TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderAlphaBlending()
{
    return HeaderColorsMissing() ? 255 : TdxNavBarOffice3ViewInfo::NavigationPaneHeaderAlphaBlending();
}
Byte TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderAlphaBlending2()
{
    return HeaderColorsMissing() ? 255 : TdxNavBarOffice3ViewInfo::NavigationPaneHeaderAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderGradientMode()
{
    return HeaderColorsMissing() ? gmVertical : TdxNavBarOffice3ViewInfo::NavigationPaneHeaderGradientMode();
}
TColor TdxNavBarOffice11NavPaneViewInfo::NavigationPaneHeaderFontColor()
{
    const TColor own = TdxNavBarOffice3ViewInfo::NavigationPaneHeaderFontColor();
    // The font colour is judged by itself, so a style can set the text colour and still use the
    // palette background.
    return own == clNone ? Office11NavPaneColor(npcHeaderFont) : own;
}

bool TdxNavBarOffice11NavPaneViewInfo::OverflowColorsMissing()
{
    return TdxNavBarOffice3ViewInfo::OverflowPanelBackColor() == clNone ||
           TdxNavBarOffice3ViewInfo::OverflowPanelBackColor2() == clNone;
}

TColor TdxNavBarOffice11NavPaneViewInfo::OverflowPanelBackColor()
{
    // Falls back to the normal caption colours, so the panel matches the buttons above it.
    return OverflowColorsMissing() ? Office11NavPaneColor(npcCaption1) : TdxNavBarOffice3ViewInfo::OverflowPanelBackColor();
}
TColor TdxNavBarOffice11NavPaneViewInfo::OverflowPanelBackColor2()
{
    return OverflowColorsMissing() ? Office11NavPaneColor(npcCaption2) : TdxNavBarOffice3ViewInfo::OverflowPanelBackColor2();
}
Byte TdxNavBarOffice11NavPaneViewInfo::OverflowPanelAlphaBlending()
{
    return OverflowColorsMissing() ? 255 : TdxNavBarOffice3ViewInfo::OverflowPanelAlphaBlending();
}
Byte TdxNavBarOffice11NavPaneViewInfo::OverflowPanelAlphaBlending2()
{
    return OverflowColorsMissing() ? 255 : TdxNavBarOffice3ViewInfo::OverflowPanelAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneViewInfo::OverflowPanelGradientMode()
{
    return OverflowColorsMissing() ? gmVertical : TdxNavBarOffice3ViewInfo::OverflowPanelGradientMode();
}

TColor TdxNavBarOffice11NavPaneViewInfo::SplitterBackColor()
{
    // Scheme 0 has its own splitter colours. For other schemes the splitter takes over the
    // header's getters, so a custom header style colours the splitter as well.
    return GetXPColorScheme() == 0 ? Office11NavPaneColor(npcSplitter1) : NavigationPaneHeaderBackColor();
}
TColor TdxNavBarOffice11NavPaneViewInfo::SplitterBackColor2()
{
    return GetXPColorScheme() == 0 ? Office11NavPaneColor(npcSplitter2) : NavigationPaneHeaderBackColor2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneViewInfo::SplitterGradientMode()
{
    return GetXPColorScheme() == 0 ? gmVertical : NavigationPaneHeaderGradientMode();
}

void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clWindow);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultButtonStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clNone);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultGroupBackgroundStyle(TdxBaseNavBarStyle* style)
{
    SetBothBackColors(style, clWindow);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultGroupHeaderStyle(TdxBaseNavBarStyle* style)
{
    // clNone leads CaptionMissing to StateColor, so the caption colours follow the hot and active
    // states until a style sets its own.
    SetBothBackColors(style, clNone);
    AddFontStyle(style, fsBold);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultItemStyle(TdxBaseNavBarStyle* style)
{
    style->GetFont()->SetColor(clWindowText);
    style->SetHAlignment(haCenter);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultItemDisabledStyle(TdxBaseNavBarStyle* style)
{
    // Copied first, so the grey text colour set next is not overwritten.
    CopyDefaultStyle(Bar(), dsItem, style);
    style->GetFont()->SetColor(clGrayText);
}
void TdxNavBarOffice11NavPaneViewInfo::AssignDefaultNavigationPaneHeaderStyle(TdxBaseNavBarStyle* style)
{
    // Back colours and font colour are all left to the palette; typeface, size and bold are fixed
    // here.
    SetBothBackColors(style, clNone);
    style->GetFont()->SetColor(clNone);
    style->GetFont()->SetName("Arial");
    style->GetFont()->SetSize(11);
    AddFontStyle(style, fsBold);
}

// --- Group layout --------------------------------------------------------------------------------

bool TdxNavBarOffice11NavPaneGroupViewInfo::CaptionMissing()
{
    return TdxNavBarGroupViewInfo::CaptionBackColor() == clNone || TdxNavBarGroupViewInfo::CaptionBackColor2() == clNone;
}

TColor TdxNavBarOffice11NavPaneGroupViewInfo::StateColor(bool second)
{
    const TdxNavBarElementState state = State();
    const bool active = state.Contains(esActive);
    const bool hot = state.Contains(esHotTracked);
    // The combined state has its own colours and must be tested before the single states, or an
    // active button would look the same with and without the mouse over it.
    if (active && hot)
        return Office11NavPaneColor(second ? npcActiveHot2 : npcActiveHot1);
    if (active)
        return Office11NavPaneColor(second ? npcActive2 : npcActive1);
    if (hot)
        return Office11NavPaneColor(second ? npcHot2 : npcHot1);
    return Office11NavPaneColor(second ? npcCaption2 : npcCaption1);
}

TColor TdxNavBarOffice11NavPaneGroupViewInfo::CaptionBorderColor()
{
    // Taken from the palette without looking at the style, unlike the back colours below.
    return Office11NavPaneColor(npcBorder);
}
TColor TdxNavBarOffice11NavPaneGroupViewInfo::CaptionBackColor()
{
    return CaptionMissing() ? StateColor(false) : TdxNavBarGroupViewInfo::CaptionBackColor();
}
TColor TdxNavBarOffice11NavPaneGroupViewInfo::CaptionBackColor2()
{
    return CaptionMissing() ? StateColor(true) : TdxNavBarGroupViewInfo::CaptionBackColor2();
}
Byte TdxNavBarOffice11NavPaneGroupViewInfo::CaptionAlphaBlending()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending();
}
Byte TdxNavBarOffice11NavPaneGroupViewInfo::CaptionAlphaBlending2()
{
    return CaptionMissing() ? 255 : TdxNavBarGroupViewInfo::CaptionAlphaBlending2();
}
TdxBarStyleGradientMode TdxNavBarOffice11NavPaneGroupViewInfo::CaptionGradientMode()
{
    // Switches together with the colours and alpha values, so the style's direction is used just
    // with the style's own colours.
    return CaptionMissing() ? gmVertical : TdxNavBarGroupViewInfo::CaptionGradientMode();
}
