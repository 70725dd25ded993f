/*
 * Keeps the tabs of a tab control: the state of each tab, the list that owns them, and an
 * ascending list of the list indexes of the visible ones. Two kinds of index run through the code:
 * a list index is a place among all tabs, a visible index a place among the visible ones, and the
 * control's hot, pressed, focused and main tab are visible indexes while its tab index is a list
 * index. A setter stores its value and passes a change kind to the list, which either lays out the
 * whole control or has the painter repaint one tab. After tabs are added, removed or moved, list
 * indexes must be renumbered first, then the visible list rebuilt, and only then the layout asked
 * for.
 */
#include "controls/pagecontrol/tabs.h"

#include "controls/pagecontrol/pc_strings.h"
#include "controls/pagecontrol/tab_control.h"
#include "controls/pagecontrol/tab_painter.h"
#include "controls/pagecontrol/painters_factory.h"
#include "platform/forms/bitmap.h"

#include <algorithm>

// --- TcxTab ------------------------------------------------------------------------------------

template <>
void ClassDescription<TcxTab>::Describe(TClassTables& t)
{
    t.Property("Caption", &TcxTab::GetCaption, &TcxTab::SetCaption);
    t.Property("Color", &TcxTab::GetColor, &TcxTab::SetColor).Default(clDefault);
    t.Property("Enabled", &TcxTab::GetEnabled, &TcxTab::SetEnabled).Default(true);
    t.Property("Highlighted", &TcxTab::GetHighlighted, &TcxTab::SetHighlighted).Default(false);
    t.Property("ImageIndex", &TcxTab::GetRawImageIndex, &TcxTab::SetImageIndex).Stored(&TcxTab::IsImageIndexStored);
    t.Property("Selected", &TcxTab::GetSelected, &TcxTab::SetSelected).Default(false);
    t.Property("Visible", &TcxTab::GetVisible, &TcxTab::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TcxTab)

TcxTab::TcxTab(TcxTabs* owner, int listIndex) : FImageIndex(listIndex), FListIndex(listIndex), FOwner(owner) {}

TcxTab::~TcxTab()
{
    // A tab freed directly leaves its list; the list's own deletes have emptied the slot already.
    if (FOwner != nullptr && FListIndex >= 0 && FListIndex < FOwner->GetCount() &&
        FOwner->FTabs[FListIndex] == this) {
        // The flag makes Delete drop the slot only; without it the tab would be deleted a second
        // time from inside its own destructor.
        FOwner->FTabFreeing = true;
        FOwner->Delete(FListIndex);
        FOwner->FTabFreeing = false;
    }
}

void TcxTab::AssignTo(TPersistent* dest)
{
    auto* tab = dynamic_cast<TcxTab*>(dest);
    if (tab == nullptr) {
        TPersistent::AssignTo(dest);
        return;
    }
    // These three go straight into the fields and raise no notice; the setters further down
    // compare and notify for themselves.
    tab->FCaption = FCaption;
    tab->FEnabled = FEnabled;
    tab->FHighlighted = FHighlighted;
    // Copies what the control answers for this tab's list index, which need not equal the raw
    // FImageIndex field.
    tab->SetImageIndex(GetImageIndex());
    tab->SetLinkedObject(FLinkedObject);
    tab->SetVisible(FVisible);
    tab->SetSelected(FSelected);
}

TcxCustomTabControl* TcxTab::GetControl() const { return FOwner->GetControl(); }

// A hidden tab takes no room, so its caption is just stored. Otherwise the tab is measured again
// and the result decides the cost: a length going from 60 to 72 needs a new layout, while one that
// stays at 60 only repaints the content.
void TcxTab::SetCaption(const AnsiString& value)
{
    if (value == FCaption)
        return;
    if (!FVisible) {
        FCaption = value;
        return;
    }
    TcxCustomTabControl* control = GetControl();
    const bool wasShown = IsShown();
    const int oldLength = Placement.Length;
    const int oldRotatedWidth = control->FRotatedTabWidth;
    FCaption = value;
    if (control->GetPainter() != nullptr && !control->IsLoadingNow()) {
        // The painter is handed the tab itself, so the new caption has to be in the field before
        // this call.
        Placement.Length = control->GetPainter()->CalculateTabNormalWidth(this);
        if (control->FRotate)
            control->CalculateRotatedTabWidth();
    }
    // Rotated tabs share one width, so a longer caption matters there only if it changes that
    // shared width.
    const bool sizeChanged =
        control->FRotate ? control->FRotatedTabWidth != oldRotatedWidth : Placement.Length != oldLength;
    if (sizeChanged)
        Changed(tckLayout);
    else if (wasShown)
        Changed(tckContent);
}

void TcxTab::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    if (IsShown())
        Changed(tckColor);
}

void TcxTab::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    // The shown state is taken both before and after the write, so the change is reported even if
    // it alters whether the tab counts as shown.
    const bool wasShown = IsShown();
    FEnabled = value;
    if (wasShown || IsShown())
        Changed(tckEnabled);
}

void TcxTab::SetHighlighted(bool value)
{
    if (value == FHighlighted)
        return;
    const bool wasShown = IsShown();
    FHighlighted = value;
    if (wasShown || IsShown())
        Changed(tckHighlighted);
}

int TcxTab::GetImageIndex() const { return GetControl()->GetImageIndex(FListIndex); }

void TcxTab::SetImageIndex(int value)
{
    // Every negative value becomes -1, so setting -5 on a tab that already holds -1 changes
    // nothing.
    if (value < 0)
        value = -1;
    if (value == FImageIndex)
        return;
    FImageIndex = value;
    if (IsShown())
        Changed(tckLayout);
}

// While loading, the value is stored unchecked. With a painter that allows multiple selection any
// tab may be selected; otherwise only the control's current tab can be, so with tab index 2 a
// request to select tab 0 is silently ignored. Clearing the selection is accepted in either case.
void TcxTab::SetSelected(bool value)
{
    if (value == FSelected)
        return;
    TcxCustomTabControl* control = GetControl();
    if (control->IsLoadingNow()) {
        FSelected = value;
        return;
    }
    TcxPCCustomPainter* painter = control->GetPainter();
    const bool multiSelect = painter != nullptr && painter->AllowsMultiSelect();
    if (multiSelect) {
        if (value) {
            for (int i = 0; i < FOwner->GetCount(); ++i)
                if (i != FListIndex && FOwner->GetTab(i)->FSelected) {
                    // Another tab is already selected, so selecting this one makes at least two
                    // and the control has to switch mode before the flag is set.
                    control->SetMultiSelectMode();
                    break;
                }
        }
    } else if (value && FListIndex != control->GetTabIndex()) {
        return;
    }
    const bool wasShown = IsShown();
    FSelected = value;
    if (wasShown || IsShown())
        Changed(tckSelected);
}

void TcxTab::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    TcxCustomTabControl* control = GetControl();
    if (value) {
        // The index goes in before Changed runs, because Changed looks up the tab's visible index.
        control->GetVisibleTabs()->Add(FListIndex);
        FVisible = true;
        Changed(tckLayout);
        return;
    }
    // Both answers must be taken before the tab leaves the visible list, since they describe the
    // state that hiding it is about to end.
    const bool reselect = control->KeepsTabPerPage() && control->GetTabIndex() == FListIndex;
    const bool wasShown = IsShown();
    control->GetVisibleTabs()->Remove(FListIndex);
    FVisible = false;
    if (wasShown || control->GetMultiLine()) {
        // The tab's visible index is already -1 here, which TabChanged would treat as a layout
        // request whatever the kind.
        Changed(tckLayout);
    } else if (!control->IsLoadingNow() && !control->IsDestroying()) {
        // A tab that was not on show in a single row needs no full layout notice, but later tabs
        // have moved down one visible index, so the positions and the main tab are still worked
        // out again.
        control->CalculateLayout();
        control->FTabs->UpdateMainTab();
    }
    // The hidden tab was the current one, so the selection moves to the tab now standing as main
    // tab, translated from visible to list index. With no main tab the selection is left alone.
    if (reselect && control->GetMainVisibleIndex() != -1)
        control->SetTabIndex(control->GetVisibleTabs()->GetTab(control->GetMainVisibleIndex()));
}

int TcxTab::GetVisibleIndex() const { return GetControl()->GetVisibleTabs()->IndexOf(FListIndex); }

bool TcxTab::IsMainTab() const
{
    // The main tab's list index against this one: no search of the visible list, which the
    // painters' many questions per tab made a good part of a repaint.
    const int main = GetControl()->GetMainVisibleIndex();
    // The range test covers a main index kept from before the visible list shrank, for which
    // GetTab would raise an error.
    return main != -1 && main < GetControl()->GetVisibleTabs()->Count() &&
           GetControl()->GetVisibleTabs()->GetTab(main) == FListIndex;
}

bool TcxTab::IsHot() const
{
    // The test against -1 is needed because a hidden tab also has visible index -1 and would
    // otherwise match when no tab is hot. The pressed and focused tests below follow the same
    // rule.
    const int hot = GetControl()->GetHotTabIndex();
    return hot != -1 && hot == GetVisibleIndex();
}

bool TcxTab::IsPressed() const
{
    const int pressed = GetControl()->GetPressedTabIndex();
    return pressed != -1 && pressed == GetVisibleIndex();
}

bool TcxTab::IsFocused() const
{
    const int focused = GetControl()->GetFocusedTabIndex();
    return focused != -1 && focused == GetVisibleIndex();
}

bool TcxTab::IsEnabledNow() const { return GetControl()->GetEnabled() && FEnabled; }

int TcxTab::RowExtent() const
{
    // Rotated tabs stand with their common height along the row, so that height replaces the tab's
    // own length.
    return GetControl()->GetRotate() ? FOwner->ComputedTabHeight : Placement.Length;
}

// The rectangle before the painter's corrections. With origin (10, 2), length 60 and tab height 20
// it is (10, 2, 70, 22), or (10, 2, 30, 62) when the text is vertical.
TRect TcxTab::NormalRect() const
{
    const TcxCustomTabControl* control = GetControl();
    const int along = control->GetRotate() ? control->GetRotatedTabWidth() : Placement.Length;
    const TPoint o = Placement.Origin;
    if (control->IsVerticalText())
        return {o.X, o.Y, o.X + FOwner->ComputedTabHeight, o.Y + along};
    return {o.X, o.Y, o.X + along, o.Y + FOwner->ComputedTabHeight};
}

TRect TcxTab::TabRect()
{
    TRect r = NormalRect();
    TcxCustomTabControl* control = GetControl();
    // The correction is kept in Placement as a side effect, and is cleared first so that nothing
    // from an earlier call remains when there is no painter.
    Placement.Adjust = {};
    if (control->GetPainter() != nullptr)
        control->GetPainter()->GetTabCorrection(GetVisibleIndex(), Placement.Adjust);
    r.Left += Placement.Adjust.LeftDelta;
    r.Top += Placement.Adjust.TopDelta;
    r.Right += Placement.Adjust.RightDelta;
    r.Bottom += Placement.Adjust.BottomDelta;
    return r;
}

// The part of the tab that lies inside its tab area, or an empty rectangle if the tab is hidden,
// scrolled out, or there are no rows or no length to show it in.
TRect TcxTab::ShownRect()
{
    if (!FVisible)
        return {};
    TcxCustomTabControl* control = GetControl();
    const int visibleIndex = GetVisibleIndex();
    if (visibleIndex < 0 || control->GetRowCount() == 0 || control->GetAvailableLength() < 1)
        return {};
    // The first and last shown indexes limit the tabs only in a single row; with multiple lines
    // this test is skipped.
    if (!control->GetMultiLine() &&
        (visibleIndex < control->GetFirstShownIndex() || visibleIndex > control->GetLastShownIndex()))
        return {};
    const TRect area = DisplayRow < control->GetNearRowCount() ? control->GetNearTabArea() : control->GetFarTabArea();
    TRect r;
    if (!IntersectRect(r, TabRect(), area))
        return {};
    return r;
}

// Gives 0 or 1 for near and far horizontal rows, 2 or 3 for near and far vertical ones.
// OrientationCode uses the number as a row of its table, so the two must stay in step.
int TcxTab::Side() const
{
    const TcxCustomTabControl* control = GetControl();
    const bool near = DisplayRow < control->GetNearRowCount();
    const bool horizontalRows = control->GetTabPosition() == tpTop || control->GetTabPosition() == tpBottom;
    if (horizontalRows)
        return near ? 0 : 1;
    return near ? 2 : 3;
}

int TcxTab::OrientationCode() const
{
    static constexpr int kCodes[4][3] = {{1, 2, 3}, {10, 11, 12}, {6, 4, 5}, {9, 7, 8}};
    // The text rotation picks the column and must be 0, 1 or 2; side 2 with rotation 0 gives 6.
    return kCodes[Side()][GetControl()->TextRotation()];
}

void TcxTab::Changed(TcxPCTabChangeKind kind) { FOwner->TabChanged(GetVisibleIndex(), kind); }

void TcxTab::CreateContentBitmap()
{
    // An existing bitmap is kept, so repeated calls cost nothing and do not lose what was drawn.
    if (FContentBitmap == nullptr) {
        FContentBitmap = std::make_unique<TBitmap>();
        FContentBitmap->SetPixelFormat(pf32bit);
    }
}

void TcxTab::FreeContentBitmap() { FContentBitmap.reset(); }

void TcxTab::SetRotatedCaptionCache(std::unique_ptr<TBitmap> bitmap) { FRotatedCaptionCache = std::move(bitmap); }

void TcxTab::FreeRotatedCaption() { FRotatedCaptionCache.reset(); }

// --- TcxTabs -----------------------------------------------------------------------------------

TcxTabs::TcxTabs(TcxCustomTabControl* control) : FControl(control) {}

TcxTabs::~TcxTabs()
{
    // Each slot is removed and the owner cleared before the delete, so the tab's destructor does
    // not call back into a list that is being destroyed.
    for (int i = int(FTabs.size()) - 1; i >= 0; --i) {
        TcxTab* tab = FTabs[i];
        FTabs.pop_back();
        tab->FOwner = nullptr;
        delete tab;
    }
}

void TcxTabs::CheckIndex(int index, std::string_view operation) const
{
    if (index < 0 || index >= GetCount())
        RaisePCError("TcxTabs", operation, scxPCTabIndexError, {index});
}

AnsiString TcxTabs::Get(Integer index) const
{
    CheckIndex(index, "Get");
    return FTabs[index]->FCaption;
}

TObject* TcxTabs::GetObject(Integer index) const
{
    CheckIndex(index, "Get");
    return FTabs[index]->FLinkedObject;
}

void TcxTabs::Put(Integer index, const AnsiString& caption) { GetTab(index)->SetCaption(caption); }

void TcxTabs::PutObject(Integer index, TObject* object) { GetTab(index)->SetLinkedObject(object); }

TcxTab* TcxTabs::GetTab(int index) const
{
    CheckIndex(index, "GetTab");
    return FTabs[index];
}

// Turns a visible index into a tab: with visible list indexes 0, 2 and 5, visible index 1 gives
// the tab at list index 2.
TcxTab* TcxTabs::GetVisibleTab(int visibleIndex) const
{
    const int count = VisibleCount();
    if (visibleIndex < 0 || visibleIndex >= count)
        RaisePCError("TcxTabs", "GetVisibleTab", scxPCTabVisibleIndexOutsOfBounds, {visibleIndex, count - 1});
    return FTabs[FControl->GetVisibleTabs()->GetTab(visibleIndex)];
}

int TcxTabs::VisibleCount() const { return FControl->GetVisibleTabs()->Count(); }

void TcxTabs::Renumber(int first, int last)
{
    // Both ends are included. When the last slot has just been removed, first is greater than last
    // and the loop does nothing.
    for (int i = first; i <= last; ++i)
        FTabs[i]->FListIndex = i;
}

void TcxTabs::RebuildVisible() { FControl->GetVisibleTabs()->Rebuild(); }

void TcxTabs::Insert(Integer index, const AnsiString& caption)
{
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > GetCount())
        RaisePCError("TcxTabs", "Insert", scxPCTabIndexError, {index});
    auto* tab = new TcxTab(this, index);
    FTabs.insert(FTabs.begin() + index, tab);
    Renumber(index + 1, GetCount() - 1);
    tab->SetCaptionRaw(caption);
    // The first tab put into an empty list becomes the current one, unless the control is loading
    // or already has a tab index.
    if (!FControl->IsLoadingNow() && FControl->FTabIndex == -1 && GetCount() == 1)
        FControl->FTabIndex = 0;
    RebuildVisible();
    TabChanged(-1, tckLayout);
}

// Takes out the slot but does not free the tab; that is up to the caller.
void TcxTabs::RemoveSlot(int index)
{
    FTabs.erase(FTabs.begin() + index);
    Renumber(index, GetCount() - 1);
    RebuildVisible();
    TabChanged(-1, tckLayout);
}

void TcxTabs::Delete(Integer index)
{
    // Ignores a nested call made while a removal is under way.
    if (FDeleting)
        return;
    if (FTabFreeing) {
        // The tab is freeing itself: only its slot goes.
        FDeleting = true;
        RemoveSlot(index);
        FDeleting = false;
        return;
    }
    // The index is checked before the flag goes up, so a bad index does not leave later deletes
    // switched off.
    CheckIndex(index, "Delete");
    FDeleting = true;
    TcxTab* tab = FTabs[index];
    // With no owner the destructor skips its own removal, and RemoveSlot below does it instead.
    tab->FOwner = nullptr;
    delete tab;
    RemoveSlot(index);
    FDeleting = false;
}

void TcxTabs::Clear()
{
    if (FTabs.empty())
        return;
    while (!FTabs.empty()) {
        TcxTab* tab = FTabs.back();
        FTabs.pop_back();
        tab->FOwner = nullptr;
        delete tab;
    }
    // One rebuild and one layout serve for all the removed tabs, instead of one for each.
    RebuildVisible();
    TabChanged(-1, tckLayout);
}

void TcxTabs::Move(Integer curIndex, Integer newIndex)
{
    CheckIndex(curIndex, "Move");
    CheckIndex(newIndex, "Move");
    if (curIndex == newIndex)
        return;
    TcxTab* tab = FTabs[curIndex];
    FTabs.erase(FTabs.begin() + curIndex);
    // The new index is the final position, counted after the removal: moving 0 to 2 in A, B, C, D
    // gives B, C, A, D, and only indexes 0 to 2 need new numbers.
    FTabs.insert(FTabs.begin() + newIndex, tab);
    Renumber(std::min(curIndex, newIndex), std::max(curIndex, newIndex));
    RebuildVisible();
    TabChanged(-1, tckLayout);
}

// All tab notices end here. They are dropped while the control is loading or being destroyed; a
// layout kind or an index of -1 lays out the whole control, and the rest repaint a single tab.
void TcxTabs::TabChanged(int visibleIndex, TcxPCTabChangeKind kind)
{
    if (FControl->IsLoadingNow() || FControl->IsDestroying())
        return;
    if (visibleIndex == -1 || kind == tckLayout)
        FControl->LayoutChanged();
    else if (FControl->GetPainter() != nullptr)
        FControl->GetPainter()->RepaintTab(visibleIndex, kind);
}

void TcxTabs::SetHotTab(int visibleIndex)
{
    const int old = FControl->FHotTabIndex;
    if (visibleIndex == old)
        return;
    // The new index is stored before either notice, so that both tabs are repainted with IsHot
    // already giving the new answer.
    FControl->FHotTabIndex = visibleIndex;
    if (old != -1)
        TabChanged(old, tckHot);
    if (visibleIndex != -1)
        TabChanged(visibleIndex, tckHot);
}

void TcxTabs::UpdateMainTab()
{
    TcxVisibleTabList* visible = FControl->GetVisibleTabs();
    int old = FControl->FMainVisibleIndex;
    // An old index past the end of a shrunken list no longer names a tab, so it must not be
    // repainted.
    if (old >= visible->Count())
        old = -1;
    int value = -1;
    if (FControl->FTabIndex != -1 && visible->Count() > 0) {
        // If the current tab is hidden, Find still gives the place where it would stand, which is
        // the next visible tab. With 0, 2 and 4 visible and tab 2 then hidden, the position is 1,
        // now tab 4; if tab 4 is hidden instead, the position equals the count and is pulled back
        // to the last tab.
        visible->Find(FControl->FTabIndex, value);
        if (value == visible->Count())
            value = visible->Count() - 1;
    }
    FControl->FMainVisibleIndex = value;
    if (value == old)
        return;
    if (old != -1)
        TabChanged(old, tckMainTab);
    if (value != -1)
        TabChanged(value, tckMainTab);
    FControl->UpdateNavigatorButtons();
}

void TcxTabs::SetFocusedTab(int visibleIndex)
{
    TcxVisibleTabList* visible = FControl->GetVisibleTabs();
    if (visibleIndex < 0 || visibleIndex >= visible->Count())
        visibleIndex = -1;
    int old = FControl->FFocusedTabIndex;
    if (old >= visible->Count())
        old = -1;
    if (visibleIndex == old) {
        // The stored index may have been out of range and only treated as -1 above, so it is
        // written even though nothing needs repainting.
        FControl->FFocusedTabIndex = visibleIndex;
        return;
    }
    FControl->FFocusedTabIndex = visibleIndex;
    if (old != -1)
        TabChanged(old, tckFocused);
    if (visibleIndex != -1)
        TabChanged(visibleIndex, tckFocused);
    // In a single row the focused tab may be scrolled out, so it is brought into view; the hot
    // state is refreshed last, once the tabs have their new places.
    if (visibleIndex != -1 && !FControl->GetMultiLine()) {
        FControl->MakeTabShown(visibleIndex);
        FControl->LayoutChanged();
        FControl->UpdateHotState();
    }
}

void TcxTabs::FreeRotatedCaptions()
{
    for (TcxTab* tab : FTabs)
        tab->FreeRotatedCaption();
}

void TcxTabs::RefreshImageTabs()
{
    // Asks for a content repaint only, so tab sizes are not measured again here.
    for (TcxTab* tab : FTabs)
        if (tab->FImageIndex != -1 && tab->IsShown())
            tab->Changed(tckContent);
}

// --- TcxVisibleTabList -------------------------------------------------------------------------

bool FindInSortedIndexes(const std::vector<int>& items, int value, int& position)
{
    const auto it = std::lower_bound(items.begin(), items.end(), value);
    // The position is set even when the value is missing, and then tells where it would be
    // inserted: in 0, 2, 5 the value 3 gives 2 and the value 9 gives 3, the size. Add and
    // UpdateMainTab depend on this.
    position = int(it - items.begin());
    return it != items.end() && *it == value;
}

int TcxVisibleTabList::GetTab(int visibleIndex) const
{
    // An empty list has its own error, since the range message would give -1 as the highest index.
    if (FItems.empty())
        RaisePCError("TcxVisibleTabList", "GetTab", scxPCVisibleTabListEmpty);
    if (visibleIndex < 0 || visibleIndex >= Count())
        RaisePCError("TcxVisibleTabList", "GetTab", scxPCTabVisibleIndexOutsOfBounds, {visibleIndex, Count() - 1});
    return FItems[visibleIndex];
}

bool TcxVisibleTabList::Find(int listIndex, int& position) const
{
    return FindInSortedIndexes(FItems, listIndex, position);
}

void TcxVisibleTabList::Add(int listIndex)
{
    int position;
    // Inserting at the found position keeps the order ascending, and an index already present is
    // not added twice.
    if (!Find(listIndex, position))
        FItems.insert(FItems.begin() + position, listIndex);
}

void TcxVisibleTabList::Remove(int listIndex)
{
    int position;
    if (Find(listIndex, position))
        FItems.erase(FItems.begin() + position);
}

int TcxVisibleTabList::IndexOf(int listIndex) const
{
    int position;
    return Find(listIndex, position) ? position : -1;
}

void TcxVisibleTabList::Rebuild()
{
    FItems.clear();
    TcxTabs* tabs = FControl->GetTabs();
    // Walking the tabs in list order yields ascending indexes, which the binary search in Find
    // requires.
    for (int i = 0; i < tabs->GetCount(); ++i)
        if (tabs->GetTab(i)->GetVisible())
            FItems.push_back(i);
}
