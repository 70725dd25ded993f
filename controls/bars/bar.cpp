/*
 * Holds the lasting state of toolbars and decides where each one stands, while the window that
 * draws a bar is made, moved and dropped as that state asks. Setters store a value and then
 * repaint, refresh or redock the window if there is one; changes of visibility or dock also move
 * the bar between row lists and end in UpdateBarControl, which settles whether a window is wanted
 * and at which site. During loading, the docking style, site and visibility are only noted, and
 * ApplyPendingValues later runs them through the same setters. A visible docked bar has its row in
 * the dock's row list, and FRow remembers the row while it is in none.
 */
#include "controls/bars/bar.h"

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_holding_sites.h"
#include "controls/bars/bar_layout_store.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_toolbar_control.h"
#include "platform/classes/ini_files.h"
#include "platform/classes/watched_reference.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/custom_form.h"
#include "platform/rtl/int_text.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{
const TEnumInfo kDockingStyleInfo{{"dsNone", "dsLeft", "dsTop", "dsRight", "dsBottom"}};
const TEnumInfo kBorderStyleInfo{{"bbsNone", "bbsSingle"}};

// A bar a site holds for another control is written as the bar it is when let go: floating, and
// without the rows, offsets and floating place its holder gives it.
bool IsHeldBar(TObject* bar)
{
    return IsBarHoldingSite(static_cast<TdxBar*>(bar)->GetDockControl());
}

// Answers the same info it was given, so a call can wrap a registration in Describe. It replaces
// whatever stored test the property had.
TPropInfo& WrittenUnlessHeld(TPropInfo& info)
{
    info.StoredTest = [](TObject* bar) { return !IsHeldBar(bar); };
    return info;
}

TPropInfo& WrittenFloatingWhenHeld(TPropInfo& info)
{
    // The capture copies the old getter before the assignment replaces it, so the new getter calls
    // the old one and not itself.
    info.Get = [read = info.Get](TObject* bar) {
        return IsHeldBar(bar) ? class_tables_detail::ToValue<TdxBarDockingStyle>(dsNone) : read(bar);
    };
    return info;
}
} // namespace

// AllowCustomizing, AllowReset and OldName are bound straight to their fields. The other
// properties go through their setters, so a value that is read in has the same effects as one
// assigned in code, including being held back while KeepsPendingValues is true.
template <> void ClassDescription<TdxBar>::Describe(TClassTables& t)
{
    using B = TdxBar;
    t.Property("AllowClose", &B::GetAllowClose, &B::SetAllowClose).Default(true);
    t.Field("AllowCustomizing", &B::FAllowCustomizing).Default(true);
    t.Property("AllowQuickCustomizing", &B::GetAllowQuickCustomizing, &B::SetAllowQuickCustomizing).Default(true);
    t.Field("AllowReset", &B::FAllowReset).Default(true);
    t.Property("AlphaBlendValue", &B::GetAlphaBlendValue, &B::SetAlphaBlendValue).Default((unsigned char)255);
    t.Property("BorderStyle", &B::GetBorderStyle, &B::SetBorderStyle, kBorderStyleInfo).Default(bbsSingle);
    t.Property("Caption", &B::GetCaption, &B::SetCaption);
    t.Property("CaptionButtons", &B::GetCaptionButtons, &B::SetCaptionButtons);
    t.Property("Color", &B::GetColor, &B::SetColor).Default(TColor(0x20000000));
    t.Property("DockedDockControl", &B::GetDockedDockControl, &B::SetDockedDockControl);
    t.Property("DockedDockingStyle", &B::GetDockedDockingStyle, &B::SetDockedDockingStyle, kDockingStyleInfo)
        .Default(dsTop)
        .Stored(&B::IsDockedDockingStyleStored);
    WrittenUnlessHeld(t.Property("DockedLeft", &B::GetDockedLeft, &B::SetDockedLeft));
    WrittenUnlessHeld(t.Property("DockedTop", &B::GetDockedTop, &B::SetDockedTop));
    t.Property("DockControl", &B::GetBarDockControl, &B::SetBarDockControl);
    WrittenFloatingWhenHeld(t.Property("DockingStyle", &B::GetDockingStyle, &B::SetDockingStyle, kDockingStyleInfo));
    WrittenUnlessHeld(t.Property("FloatLeft", &B::GetFloatLeft, &B::SetFloatLeft));
    WrittenUnlessHeld(t.Property("FloatTop", &B::GetFloatTop, &B::SetFloatTop));
    WrittenUnlessHeld(t.Property("FloatClientWidth", &B::GetFloatClientWidth, &B::SetFloatClientWidth));
    WrittenUnlessHeld(t.Property("FloatClientHeight", &B::GetFloatClientHeight, &B::SetFloatClientHeight));
    t.Property("Hidden", &B::GetHidden, &B::SetHidden).Default(false);
    t.Property("IsMainMenu", &B::GetIsMainMenu, &B::SetIsMainMenu).Default(false);
    t.Property("ItemLinks", &B::GetItemLinks, &B::SetItemLinks);
    t.Property("MultiLine", &B::GetMultiLine, &B::SetMultiLine).Default(false);
    t.Property("NotDocking", &B::GetNotDocking, &B::SetNotDocking, kDockingStyleInfo).Default(TdxBarDockingStylesSet{});
    t.Field("OldName", &B::FOldName);
    t.Property("OneOnRow", &B::GetOneOnRow, &B::SetOneOnRow);
    t.Property("RotateWhenVertical", &B::GetRotateWhenVertical, &B::SetRotateWhenVertical).Default(true);
    WrittenUnlessHeld(t.Property("Row", &B::GetRow, &B::SetRow));
    t.Property("ShowMark", &B::GetShowMark, &B::SetShowMark).Default(true);
    t.Property("SizeGrip", &B::GetSizeGrip, &B::SetSizeGrip).Default(true);
    t.Property("UseOwnFont", &B::GetUseOwnFont, &B::SetUseOwnFont);
    t.Property("Font", &B::GetFont, &B::SetFont).Stored(&B::IsFontStored);
    t.Property("BackgroundBitmap", &B::GetBackgroundBitmap, &B::SetBackgroundBitmap);
    t.Property("Glyph", &B::GetGlyph, &B::SetGlyph);
    t.Property("UseRecentItems", &B::GetUseRecentItems, &B::SetUseRecentItems).Default(true);
    t.Property("UseRestSpace", &B::GetUseRestSpace, &B::SetUseRestSpace).Default(false);
    t.Property("Visible", &B::GetVisible, &B::SetVisible);
    t.Property("WholeRow", &B::GetWholeRow, &B::SetWholeRow);
}
IMPLEMENT_CLASS(TdxBar)

template <> void ClassDescription<TdxBars>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBars)

// --- TdxDockRows --------------------------------------------------------------------------------

Integer TdxDockRows::RowOf(const TdxBar* bar) const
{
    // A bar stands in one row at most, so the first match is the answer. The -1 for a bar in no
    // row is what makes GetRow fall back on FRow.
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (std::find(FRows[i].begin(), FRows[i].end(), bar) != FRows[i].end())
            return Integer(i);
    return -1;
}

// Puts the bar at the end of the row after taking it out of the row it was in, which keeps it from
// being listed twice. Missing rows are appended first: with 2 rows, row 4 makes three more and the
// bar lands in the last of them.
void TdxDockRows::Place(TdxBar* bar, Integer row)
{
    Remove(bar);
    while (RowCount() <= row)
        AppendRow();
    FRows[std::size_t(row)].push_back(bar);
}

// A row this empties stays in the list, so the row numbers of the other bars do not shift.
// DeleteEmptyRows closes such gaps.
void TdxDockRows::Remove(TdxBar* bar)
{
    for (auto& row : FRows)
        std::erase(row, bar);
}

// Rows after a deleted one move up, so a row number taken before this call may name another row
// afterwards, or none.
void TdxDockRows::DeleteEmptyRows()
{
    std::erase_if(FRows, [](const std::vector<TdxBar*>& row) { return row.empty(); });
}

void TdxDockRows::InsertRow(Integer index)
{
    // An index equal to the row count is allowed and adds the new row at the end.
    index = std::clamp(index, 0, RowCount());
    FRows.insert(FRows.begin() + index, std::vector<TdxBar*>{});
}

void TdxDockRows::Insert(TdxBar* bar, Integer row, Integer col)
{
    // The column counts positions in the row without the bar itself. With A, B, C in a row,
    // inserting A at column 2 first leaves B, C and then gives B, C, A.
    Remove(bar);
    while (RowCount() <= row)
        AppendRow();
    auto& bars = FRows[std::size_t(row)];
    col = std::clamp(col, 0, Integer(bars.size()));
    bars.insert(bars.begin() + col, bar);
}

// --- TdxBar -------------------------------------------------------------------------------------

TdxBar::TdxBar(TComponent* owner)
    : TcxComponentCollectionItem(owner), FCaptionButtons(std::make_unique<TdxBarCaptionButtons>(this)),
      FMergeData(std::make_unique<TdxBarMergeData>()), FGlyph(std::make_unique<TBitmap>()),
      FBackgroundBitmap(std::make_unique<TBitmap>()), FFont(std::make_unique<TFont>())
{
    // The setters of the bitmaps and the font only call Assign; these change handlers do the
    // updating, so a change made directly on one of the objects reaches the window too.
    FBackgroundBitmap->OnChange = TNotifyEvent([this](TObject*) { BarLookChanged(); });
    // A change to the font shows only while the bar uses its own font. SetUseOwnFont brings the
    // window up to date when the flag is switched on later.
    FFont->OnChange = TNotifyEvent([this](TObject*) {
        if (FUseOwnFont)
            BarLookChanged();
    });
    // A new glyph needs painting only: unlike a change of font or background, it renews neither
    // the window's font nor its metrics.
    FGlyph->OnChange = TNotifyEvent([this](TObject*) {
        if (FBarControl != nullptr && FBarControl->HandleAllocated())
            FBarControl->Invalidate();
    });
}

void TdxBar::SetGlyph(TBitmap* value)
{
    FGlyph->Assign(value);
}

void TdxBar::SetUseOwnFont(bool value)
{
    if (FUseOwnFont == value)
        return;
    FUseOwnFont = value;
    BarLookChanged();
}

void TdxBar::SetFont(TFont* value)
{
    FFont->Assign(value);
}

void TdxBar::SetBackgroundBitmap(TBitmap* value)
{
    FBackgroundBitmap->Assign(value);
}

void TdxBar::BarLookChanged()
{
    if (FBarControl == nullptr || !FBarControl->HandleAllocated())
        return;
    // The font is renewed before the metrics, so that they are worked out with the new font in
    // place, and painting comes last to show both.
    FBarControl->UpdateFont();
    FBarControl->CalcMetrics();
    FBarControl->RepaintBar();
}

// With dockedOnly a floating window is left as it is; the docking style asked is the window's own,
// which can differ from the bar's until the window is redocked.
void TdxBar::RepaintBarControl(bool dockedOnly)
{
    if (FBarControl != nullptr && FBarControl->HandleAllocated() &&
        (!dockedOnly || FBarControl->GetDockingStyle() != dsNone))
        FBarControl->RepaintBar();
}

void TdxBar::RefreshBarControl()
{
    if (FBarControl != nullptr)
        FBarControl->RefreshBar();
}

TdxBar::~TdxBar()
{
    if (HasBarDesignController())
        GetBarDesignController()->ObjectDestroyed(this);
    // BeforeDestruction has normally freed the window already, and the pointer is then null. Any
    // window still left goes before the caption buttons and links of its bar.
    delete FBarControl;
    FBarControl = nullptr;
    FCaptionButtons.reset();
    FItemLinks.reset();
}

void TdxBar::BeforeDestruction()
{
    // Undoing a merge needs the target's links and manager, so it comes before this bar loses its
    // own ties.
    DetachFromMerging();
    // The collection lets the bar go in the base's step: tell the manager while it is ours.
    if (TdxBarManager* manager = GetBarManager()) {
        if (!manager->IsDestroying() && manager->OnBarDelete)
            manager->OnBarDelete(manager, this);
        // SetIsMainMenu calls into the bar remembered here, so the manager must not keep a bar
        // that is going away.
        if (manager->FMainMenuBar == this)
            manager->FMainMenuBar = nullptr;
        manager->RemovePendingBar(this);
        if (TdxBars* bars = manager->GetBars())  // none while the manager frees its bars
            for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
                bars->GetDockControl(style)->Remove(this);
    }
    // A placeable site has rows of its own, apart from the manager's four sides cleared above.
    if (FDockControl != nullptr)
        FDockControl->GetRows()->Remove(this);
    // The bar has left the rows by now, so the site update that follows the window's deletion no
    // longer finds it there.
    FreeBarControl();
    TcxComponentCollectionItem::BeforeDestruction();
}

TdxBarManager* TdxBar::GetBarManager() const
{
    // The manager is reached through the collection, so a bar that belongs to none answers
    // nullptr. That happens before the parent is set, and callers must allow for it.
    auto* bars = static_cast<TdxBars*>(GetCollection());
    return bars != nullptr ? bars->GetBarManager() : nullptr;
}

TcxComponentCollection* TdxBar::GetCollectionFromParent(TComponent* parent)
{
    auto* manager = dynamic_cast<TdxBarManager*>(parent);
    return manager != nullptr ? manager->GetBars() : nullptr;
}

void TdxBar::SetParentComponent(TComponent* parent)
{
    TcxComponentCollectionItem::SetParentComponent(parent);
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr || FItemLinks != nullptr)
        return;
    // The links need a manager, so they cannot be made in the constructor. They are made once, at
    // the first parent that gives the bar a manager; a later change of parent keeps them and
    // raises no second OnBarAdd.
    FItemLinks = std::make_unique<TdxBarItemLinks>(manager, this);
    if (!manager->IsLoading()) {
        if (manager->OnBarAdd)
            manager->OnBarAdd(manager, this);
        Changed();
    }
}

void TdxBar::SetName(const AnsiString& value)
{
    // While a bars stream is being read, the name it carries goes to FOldName and the component
    // keeps the name it has.
    if (FReadingBarsStream)
        FOldName = value;
    else
        TcxComponentCollectionItem::SetName(value);
}

bool TdxBar::IsOwnerLoading() const
{
    return ComponentState().Contains(csLoading);
}

bool TdxBar::CanContainItem(TdxBarItem* item, AnsiString& errorText)
{
    return item->CanBePlacedOn(this, errorText);
}

void TdxBar::SetItemLinks(TdxBarItemLinks* value)
{
    // A null list and the bar's own list are ignored; any other is copied, so the caller keeps the
    // list it passed in.
    if (value != nullptr && FItemLinks != nullptr && value != FItemLinks.get())
        FItemLinks->Assign(value);
}

void TdxBar::SetAllowClose(bool value)
{
    if (FAllowClose == value)
        return;
    FAllowClose = value;
    // The close button sits in a floating window's frame.
    if (IsFloating())
        RefreshBarControl();
    Changed();
}

void TdxBar::SetAllowQuickCustomizing(bool value)
{
    if (FAllowQuickCustomizing == value)
        return;
    FAllowQuickCustomizing = value;
    // The standard look draws no mark that could offer it.
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->GetEffectiveStyle() != bmsStandard)
        RepaintBarControl();
}

void TdxBar::SetAlphaBlendValue(unsigned char value)
{
    if (FAlphaBlendValue == value)
        return;
    FAlphaBlendValue = value;
    if (IsFloating())
        FBarControl->UpdateAlphaBlend();
}

void TdxBar::SetBorderStyle(TdxBarBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    RefreshBarControl();
}

void TdxBar::SetColor(TColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    RefreshBarControl();
}

void TdxBar::SetHidden(bool value)
{
    if (FHidden == value)
        return;
    // Only the customisation lists depend on this flag, so the window is not touched.
    FHidden = value;
    Changed();
}

void TdxBar::SetNotDocking(const TdxBarDockingStylesSet& value)
{
    if (FNotDocking == value)
        return;
    FNotDocking = value;
    RepaintBarControl();
}

void TdxBar::SetShowMark(bool value)
{
    if (FShowMark == value)
        return;
    FShowMark = value;
    RepaintBarControl();
}

void TdxBar::SetUseRestSpace(bool value)
{
    if (FUseRestSpace == value)
        return;
    FUseRestSpace = value;
    RepaintBarControl();
}

void TdxBar::SetRotateWhenVertical(bool value)
{
    if (FRotateWhenVertical == value)
        return;
    FRotateWhenVertical = value;
    BarLookChanged();  // the window makes its rotated font again
}

void TdxBar::SetWholeRow(bool value)
{
    if (FWholeRow == value)
        return;
    // A docked window takes its row anew: hidden and shown again.
    const bool reshow = FVisible && FBarControl != nullptr && FDockingStyle != dsNone && !KeepsPendingValues();
    if (reshow)
        SetVisible(false);
    // The flag changes between the two calls, while the bar is out of its row list.
    // SetVisible(true) then places it again through MoveToRow with the row noted when it was
    // hidden.
    FWholeRow = value;
    if (reshow)
        SetVisible(true);
}

void TdxBar::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->FindBarByCaption(value) != nullptr)
        return;  // captions are unique among a manager's bars
    FCaption = value;
    Changed();
    if (FBarControl != nullptr)
        FBarControl->CaptionChanged();
}

void TdxBar::CaptionButtonsChanged(TObject*, TCollectionItem* item)
{
    if (FBarControl != nullptr)
        FBarControl->CaptionButtonsChanged(static_cast<TdxBarCaptionButton*>(item));
}

bool TdxBar::IsLoadedAsAncestor() const
{
    // In this state the bar's values have been read but not yet applied, so GetDockingStyle and
    // GetVisible answer the pending ones. Otherwise they would report what the bar had before it
    // was read.
    const TComponentState state = ComponentState();
    return state.Contains(csLoading) && state.Contains(csAncestor) && !state.Contains(csReading);
}

// While this is true, the setters of docking style, site and visibility only note their value. The
// test for IsLoadingItems comes first because ApplyPendingValues calls those same setters, and
// they would merely note the values again if the loading state still counted.
bool TdxBar::KeepsPendingValues() const
{
    // While the manager applies what was read, the bar takes the values for real.
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->IsLoadingItems())
        return false;
    return ComponentState().Contains(csLoading) || (manager != nullptr && manager->IsLoading());
}

void TdxBar::DetachFromMerging()
{
    // The links a merge copied go with the merge; the target forgets the bar either way, so that
    // neither side keeps a reference to a bar that is gone.
    if (TdxBar* target = FMergeData->MergedWith) {
        // Both sides drop the reference before the links are unmerged, so the unmerging already
        // finds the two bars apart.
        FMergeData->MergedWith = nullptr;
        std::erase(target->FMergeData->MergedBars, this);
        TdxBarManager* manager = target->GetBarManager();
        if (manager != nullptr && !manager->IsDestroying())
            UnmergeItemLinks(target->GetItemLinks(), this);
    }
    // The other direction: bars merged into this one are only released. The links copied from them
    // sit in this bar's own list.
    for (TdxBar* merged : FMergeData->MergedBars)
        merged->FMergeData->MergedWith = nullptr;
    FMergeData->MergedBars.clear();
}

TdxBarDockingStyle TdxBar::GetDockingStyle() const
{
    return IsLoadedAsAncestor() ? FPendingDockingStyle : FDockingStyle;
}

// Takes the bar out of the rows of its old dock, stores the new side and, if the bar is visible,
// places it in the new dock at the same row number. The window follows last, in UpdateBarControl.
// Setting the style the bar already has returns early and so keeps an explicit site.
void TdxBar::SetDockingStyle(TdxBarDockingStyle value)
{
    TdxBarManager* manager = GetBarManager();
    if (KeepsPendingValues()) {
        FPendingDockingStyle = value;
        return;
    }
    if (FDockingStyle == value)
        return;
    // Read before the bar leaves its rows, because GetRow looks the number up in the old dock.
    const Integer row = GetRow();
    // GetRealDockControl works from FDockControl and FDockingStyle. Once either has changed it
    // would answer the new dock, and the bar would stay listed in the old one.
    if (TdxDockRows* rows = GetRealDockControl())
        rows->Remove(this);
    FDockControl = nullptr;  // a new style leaves an explicit site
    FDockingStyle = value;
    // Floating does not overwrite the last docked side, so the bar still knows where it was
    // docked.
    if (value != dsNone)
        FDockedDockingStyle = value;
    if (FItemLinks != nullptr)
        FItemLinks->SetRecentLinkCount(-1);
    if (FVisible)
        MoveToRow(row);
    // Callers that change the dock as one step of a larger move set FInDockChange to keep the
    // manager from being told here.
    if (manager != nullptr && !FInDockChange)
        manager->BarDockingStyleChanged(this);
    Changed();
    UpdateBarControl();
}

template <typename StoreSite>
void TdxBar::MoveIntoDock(StoreSite storeSite, Integer row, Integer offset)
{
    // Both values are noted before the bar is hidden; FOneOnRow is later put back straight into
    // its field, whatever the steps between did to it.
    const bool oneOnRow = FOneOnRow;
    const bool visible = FVisible;
    // Hidden only to move to its dock: a floating window's place is not taken as where it was hidden.
    FInDockChange = true;
    SetVisible(false);
    FInDockChange = false;
    // The bar is hidden at this point, so the setter that storeSite calls stores the new dock
    // without placing the bar in a row.
    storeSite();
    // A row past the last is one new last row.
    TdxDockRows* rows = GetRealDockControl();
    if (rows != nullptr && row >= rows->RowCount()) {
        // With 3 rows, a request for row 7 appends one row and becomes row 3.
        rows->AppendRow();
        row = rows->RowCount() - 1;
    }
    // Only the offset along the dock is stored: the top for a dock at the left or right, the left
    // for one at the top or bottom.
    if (IsVerticalDockingStyle(FDockingStyle))
        SetDockedTop(offset);
    else
        SetDockedLeft(offset);
    // For a hidden bar this only notes the row. SetVisible below does the placing from FRow, and a
    // bar that was hidden to begin with stays hidden with its new place noted.
    SetRow(row);
    FOneOnRow = oneOnRow;
    SetVisible(visible);
    if (TdxBarControl* window = FBarControl; window != nullptr && window->GetDockControl() != nullptr)
        window->GetDockControl()->UpdateDock();
}

void TdxBar::DockTo(TdxDockControl* dockControl, Integer row, Integer offset)
{
    // A null site means leaving the explicit one, so there is nothing to do when the bar has none.
    // A site of another manager is turned down here, before the bar is hidden for the move.
    if (dockControl == nullptr ? FDockControl == nullptr : dockControl->GetBarManager() != GetBarManager())
        return;
    MoveIntoDock([this, dockControl] { SetDockControl(dockControl); }, row, offset);
}

void TdxBar::DockToStyle(TdxBarDockingStyle style, Integer row, Integer offset)
{
    if (style == dsNone)
        return;
    MoveIntoDock([this, style] { SetDockingStyle(style); }, row, offset);
}

void TdxBar::DockTo(TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    // The manager's own docks are expressed by the style alone, with no explicit site. A site that
    // refuses the bar is treated the same way, so the bar goes by the style instead.
    if (dockControl != nullptr && (dockControl->IsManagerDock() || !dockControl->CanDockBar(this)))
        dockControl = nullptr;
    // With an unchanged style SetDockingStyle would return at once. A bar going from a placeable
    // site to the manager's dock on the same side therefore goes through SetDockControl(nullptr),
    // which keeps the style.
    if (style == FDockingStyle || (dockControl != nullptr && dockControl != FDockControl))
        SetDockControl(dockControl);
    else
        SetDockingStyle(style);
}

// Finds the row list the bar belongs to: an explicit site's rows come first, then the manager's
// rows for the docking side. A floating bar, or one without a manager, has none and answers
// nullptr.
TdxDockRows* TdxBar::GetRealDockControl() const
{
    if (FDockControl != nullptr)
        return FDockControl->GetRows();
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr || FDockingStyle == dsNone)
        return nullptr;
    return manager->GetBars()->GetDockControl(FDockingStyle);
}

void TdxBar::SetPositionValue(Integer& field, Integer value)
{
    if (field == value)
        return;
    field = value;
    UpdatePosition();
    Changed();
}

void TdxBar::SetDockedLeft(Integer value)
{
    // Docked offsets count from the dock's edge, so -12 becomes 0. The floating setters below take
    // negative values, since a floating window may stand left of or above the origin.
    SetPositionValue(FDockedLeft, std::max(value, 0));
}

void TdxBar::SetDockedTop(Integer value)
{
    SetPositionValue(FDockedTop, std::max(value, 0));
}

void TdxBar::SetFloatLeft(Integer value)
{
    SetPositionValue(FFloatLeft, value);
}

void TdxBar::SetFloatTop(Integer value)
{
    SetPositionValue(FFloatTop, value);
}

void TdxBar::SetFloatClientWidth(Integer value)
{
    SetPositionValue(FFloatClientWidth, value);
}

void TdxBar::SetFloatClientHeight(Integer value)
{
    SetPositionValue(FFloatClientHeight, value);
}

void TdxBar::UpdatePosition()
{
    TdxBarControl* window = FBarControl;
    // While the window is moving or storing its place, the fields follow the window. Applying them
    // here would push a half-stored place back onto it.
    if (window == nullptr || !window->HandleAllocated() || !window->GetVisible() || window->IsMoving() ||
        window->IsStoringPosition())
        return;
    if (window->GetDockingStyle() != dsNone) {
        if (TdxDockControl* site = window->GetDockControl())
            site->UpdateDock();
        return;
    }
    // A floating window gets its size from its own floating layout; only the position is taken
    // straight from the fields.
    TSize size;
    window->GetDockedSize(dsNone, size);
    window->SetBounds(FFloatLeft, FFloatTop, size.cx, size.cy);
}

// Keeps at most one main menu for a manager by demoting the earlier one first. Becoming the main
// menu turns the whole-row and multi-line flags on and ceasing to be one turns both off, so a
// caller that wants other values sets them afterwards.
void TdxBar::SetIsMainMenu(bool value)
{
    if (FIsMainMenu == value)
        return;
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr)
        manager->BeginUpdate();
    if (value) {
        // The inner call also clears FMainMenuBar, so this bar takes the place only after it has
        // returned.
        if (manager != nullptr && manager->FMainMenuBar != nullptr && manager->FMainMenuBar != this)
            manager->FMainMenuBar->SetIsMainMenu(false);
        FIsMainMenu = true;
        if (manager != nullptr)
            manager->FMainMenuBar = this;
        // Written directly, because SetWholeRow would hide a docked bar and show it again.
        FWholeRow = true;
        FMultiLine = true;
    } else {
        FIsMainMenu = false;
        if (manager != nullptr && manager->FMainMenuBar == this)
            manager->FMainMenuBar = nullptr;
        FMultiLine = false;
        FWholeRow = false;
    }
    if (manager != nullptr)
        manager->EndUpdate();
    if (!IsOwnerLoading())
        RepaintBarControl(true);
    Changed();
}

void TdxBar::SetMultiLine(bool value)
{
    // A main menu stays multi-line: turning it off is ignored until the bar stops being the main
    // menu.
    if (FMultiLine == value || (!value && FIsMainMenu))
        return;
    FMultiLine = value;
    RepaintBarControl(true);
}

Integer TdxBar::GetRow() const
{
    // The row list is asked first, because rows inserted or deleted since the bar was placed shift
    // its number without touching FRow. FRow answers for a bar that stands in no list, such as a
    // hidden or floating one.
    if (TdxDockRows* rows = GetRealDockControl())
        if (const Integer row = rows->RowOf(this); row >= 0)
            return row;
    return FRow;
}

void TdxBar::SetRow(Integer value)
{
    value = std::max(value, 0);
    TdxDockRows* rows = GetRealDockControl();
    // Compared with the row the bar really stands in, not with FRow, which may be out of date.
    if (rows != nullptr && rows->RowOf(this) == value)
        return;
    FRow = value;
    if (rows != nullptr && FVisible)
        MoveToRow(value);
    Changed();
    if (FBarControl != nullptr && FBarControl->GetDockControl() != nullptr)
        FBarControl->GetDockControl()->UpdateDock();
}

void TdxBar::MoveToRow(Integer row)
{
    TdxDockRows* rows = GetRealDockControl();
    if (rows == nullptr)
        return;
    TdxBarManager* manager = GetBarManager();
    // Outside an update one new row is appended: the bar goes to a new last row, not far below.
    // During an update the empty rows up to the stored one wait for the bars still to come (those
    // left empty go when it ends). A stored row comes from outside: no layout names a row past the
    // most bars it can hold, so no more empty rows than that are made.
    const bool appendAll = manager != nullptr && (manager->IsUpdating() || manager->IsLoadingItems());
    if (row >= rows->RowCount()) {
        if (appendAll) {
            // With 2 rows, a stored row 4 makes rows 2 to 4, provided the limit allows it. A far
            // larger number is cut to kMaxStoredBars - 1, or to one new row after the last when
            // the dock already has that many.
            row = std::min(row, std::max(rows->RowCount(), kMaxStoredBars - 1));
            while (rows->RowCount() <= row)
                rows->AppendRow();
        } else {
            rows->AppendRow();
        }
        // Matters outside an update: with 2 rows, a request for row 4 has appended one row and is
        // brought down to row 2.
        row = std::min(row, rows->RowCount() - 1);
    }
    rows->Place(this, row);
    // Stores the row the bar was really given, which may be lower than the one asked for.
    FRow = row;
}

bool TdxBar::GetUseRecentItems() const
{
    // Before the links exist the answer is true, the same as the property's default.
    return FItemLinks == nullptr || FItemLinks->GetUseRecentItems();
}

void TdxBar::SetUseRecentItems(bool value)
{
    if (FItemLinks == nullptr || FItemLinks->GetUseRecentItems() == value)
        return;
    FItemLinks->SetUseRecentItems(value);
    RepaintBarControl();
}

bool TdxBar::GetVisible() const
{
    return IsLoadedAsAncestor() ? FPendingVisible : FVisible;
}

// Moves the bar into or out of its dock's rows, then brings the window in line and tells the
// manager. While loading, the value is only noted. Nothing is shown once the manager is being
// destroyed, though hiding still works.
void TdxBar::SetVisible(bool value)
{
    TdxBarManager* manager = GetBarManager();
    if (value && manager != nullptr && manager->IsDestroying())
        return;
    // A bar waiting for its site's window is not visible yet, so hiding it would end at the
    // equality test below. It has to be withdrawn here, or it would still come up later.
    if (!value && !FVisible && manager != nullptr)
        manager->RemovePendingBar(this);
    if (KeepsPendingValues()) {
        if (value != FVisible)
            FAutoHidden = false;
        FPendingVisible = value;
        return;
    }
    if (FVisible == value)
        return;
    // A window keeps its place only while the bar is visible: hidden, the bar shows again where the
    // window stood (a docked one on its side and at its offset, where its site may have pushed it).
    if (!value && !FInDockChange && FBarControl != nullptr && !FBarControl->IsMoving())
        FBarControl->StoreBarPosition();
    FAutoHidden = false;
    FVisible = value;
    if (TdxDockRows* rows = GetRealDockControl()) {
        if (value)
            MoveToRow(FRow);
        else {
            // Noted before the removal, since GetRow reads the number from the list. Showing the
            // bar again uses it.
            FRow = GetRow();
            rows->Remove(this);
        }
    }
    if (manager != nullptr)
        manager->RemovePendingBar(this);
    Changed();
    UpdateBarControl();
    if (manager != nullptr)
        manager->BarVisibleChanged(this);
}

// Follows the same order as SetDockingStyle: the row is read and the bar taken out of its old rows
// before FDockControl changes. A null site keeps the current side, so a docked bar moves to the
// manager's own dock there.
void TdxBar::SetDockControl(TdxDockControl* value)
{
    TdxBarManager* manager = GetBarManager();
    if (value == FDockControl || (value != nullptr && value->GetBarManager() != manager))
        return;  // another manager's site is ignored
    const Integer row = GetRow();
    if (TdxDockRows* rows = GetRealDockControl())
        rows->Remove(this);
    FDockControl = value;
    if (FItemLinks != nullptr)
        FItemLinks->SetRecentLinkCount(-1);
    if (value != nullptr) {
        // The site decides the side. The field is set directly because SetDockingStyle would clear
        // the site just stored.
        FDockingStyle = value->GetDockingStyle();
        FDockedDockingStyle = FDockingStyle;
    }
    if (FVisible)
        MoveToRow(row);
    if (manager != nullptr && !FInDockChange)
        manager->BarDockingStyleChanged(this);
    Changed();
    UpdateBarControl();
}

TdxBarDockControl* TdxBar::GetBarDockControl() const
{
    // A site that was read but not yet applied takes precedence. Once it is applied, the cast
    // answers nullptr for a dock that is not a placeable one.
    if (FPendingDockControl != nullptr)
        return FPendingDockControl;
    return dynamic_cast<TdxBarDockControl*>(FDockControl);
}

void TdxBar::SetBarDockControl(TdxBarDockControl* value)
{
    if (KeepsPendingValues()) {
        // The site's own manager may not be read yet; the manager's Loaded applies it.
        ReplaceWatchedComponent(FPendingDockControl, value, this);
        return;
    }
    SetDockControl(value);
}

void TdxBar::Notification(TComponent* component, TOperation operation)
{
    TcxComponentCollectionItem::Notification(component, operation);
    // The bar does not own the sites it refers to, so it must let go of one that is being removed
    // or it would keep a dangling pointer.
    if (operation == opRemove && component == FPendingDockControl)
        FPendingDockControl = nullptr;
    if (operation == opRemove && component == FDockedDockControl)
        FDockedDockControl = nullptr;
}

TdxBarDockingStyle TdxBar::GetDockedDockingStyle() const
{
    // A remembered site decides the side; the stored style counts only without one.
    return FDockedDockControl != nullptr ? FDockedDockControl->GetDockingStyle() : FDockedDockingStyle;
}

void TdxBar::SetDockedDockControl(TdxBarDockControl* value)
{
    TdxBarManager* manager = GetBarManager();
    // The test for another manager is put off while loading, when the site may not have its
    // manager yet.
    if (value == FDockedDockControl ||
        (value != nullptr && manager != nullptr && !IsOwnerLoading() && value->GetBarManager() != manager))
        return;
    ReplaceWatchedComponent(FDockedDockControl, value, this);
    Changed();
}

void TdxBar::DockControlDestroyed(TdxDockControl* site)
{
    if (FDockControl != site)
        return;
    // The fields are set directly, because SetDockControl would still reach for the rows of the
    // site that is being destroyed.
    FDockControl = nullptr;
    FDockingStyle = dsNone;
}

void TdxBar::FreeBarControl()
{
    if (FBarControl == nullptr)
        return;
    TdxBarControl* window = FBarControl;
    // Cleared before the deletion, so that anything called back on the bar while the window is
    // being destroyed finds no window.
    FBarControl = nullptr;
    // The site is asked for while the window still exists, and updated once it is gone, so the
    // space closes up.
    TdxDockControl* site = window->GetDockControl();
    delete window;
    if (site != nullptr)
        site->UpdateDock();
}

// Brings the window in line with the bar's state and can be called after any change. It hides the
// window when none is wanted; otherwise it finds the site, replaces a window of the wrong class,
// makes a missing one and redocks it only if its site, side or visibility differs.
void TdxBar::UpdateBarControl()
{
    TdxBarManager* manager = GetBarManager();
    // Hidden keeps a bar out of the customisation lists only; a visible hidden bar is shown.
    const bool wanted = FVisible && FItemLinks != nullptr && manager != nullptr &&
                        !manager->IsDestroying() && !manager->IsInLoadPhase() && !manager->IsLoadingItems() &&
                        manager->GetOwnerControl() != nullptr;
    if (!wanted) {
        // A hidden bar keeps its window hidden: the window may be the one whose message hid it.
        if (FBarControl != nullptr && FBarControl->GetVisible()) {
            FBarControl->SetVisible(false);
            if (TdxDockControl* site = FBarControl->GetDockControl())
                site->UpdateDock();
        }
        // Only a missing or dying manager costs the bar its window; in the other cases it is kept
        // hidden for the next showing.
        if (manager == nullptr || manager->IsDestroying())
            FreeBarControl();
        return;
    }
    TdxDockControl* site = FDockControl != nullptr ? FDockControl
                           : FDockingStyle == dsNone ? nullptr
                                                     : manager->GetDockSite(FDockingStyle);
    // A floating window comes up with its form, which makes it when it shows: one made while the
    // form is off the screen would stand alone on it (a form being read floats its bars until
    // their sites are known).
    if (site == nullptr && !IsBarOwnerShowing(manager)) {
        // The bar now floats but its window is still docked from before. It is hidden so that the
        // old site can close the gap, and it is redocked once the owner form shows.
        if (FBarControl != nullptr && FBarControl->GetDockControl() != nullptr && FBarControl->GetVisible()) {
            TdxDockControl* oldSite = FBarControl->GetDockControl();
            FBarControl->SetVisible(false);
            oldSite->UpdateDock();
        }
        return;
    }
    // A site may hold bar windows of its own class: a window of another class is made anew.
    const TClass windowClass = site != nullptr ? site->GetBarControlClass() : ClassOf<TdxBarControl>();
    if (FBarControl != nullptr && FBarControl->ClassType() != windowClass)
        FreeBarControl();
    if (FBarControl == nullptr)
        FBarControl = site != nullptr ? site->CreateBarControl(this) : new TdxBarControl(manager, this);
    if (FBarControl->GetDockControl() != site || FBarControl->GetDockingStyle() != FDockingStyle ||
        !FBarControl->GetVisible())
        FBarControl->Redock(FDockingStyle, site);
    else if (site != nullptr)
        site->UpdateDock();
}

// Runs the values noted while loading through the ordinary setters, so KeepsPendingValues must be
// false by now. The style goes first because setting it clears the explicit site, then the site,
// and visibility last so that the bar is shown in its final dock.
void TdxBar::ApplyPendingValues()
{
    FInDockChange = true;
    SetDockingStyle(FPendingDockingStyle);
    FInDockChange = false;
    TdxBarDockControl* site = FPendingDockControl;
    if (site != nullptr) {
        // Released before it is applied, so GetBarDockControl answers the live site from here on.
        ReplaceWatchedComponent(FPendingDockControl, static_cast<TdxBarDockControl*>(nullptr), this);
        SetDockControl(site);
    }
    // A bar docked in a placeable site that has no window yet waits for it: the site's window
    // creation shows it.
    TdxBarManager* manager = GetBarManager();
    if (FPendingVisible && !FVisible && site != nullptr && GetDockControl() == site && !site->HandleAllocated() &&
        manager != nullptr) {
        manager->BeginPendingBars();
        manager->AddPendingBar(this);
        return;
    }
    SetVisible(FPendingVisible);
}

bool TdxBar::CanMove() const
{
    // One place that neither the bar nor the manager forbids is enough, and floating counts as a
    // place. If the bar forbids left and top and the manager forbids floating, right and bottom,
    // nothing is left and the answer is false.
    TdxBarManager* manager = GetBarManager();
    for (TdxBarDockingStyle style : {dsNone, dsLeft, dsTop, dsRight, dsBottom})
        if (!FNotDocking.Contains(style) && (manager == nullptr || !manager->FNotDocking.Contains(style)))
            return true;
    return false;
}

bool TdxBar::IsStatusBarLike() const
{
    return FBorderStyle == bbsNone && FDockingStyle == dsBottom && FWholeRow;
}

void TdxBar::SetSizeGrip(bool value)
{
    if (FSizeGrip == value)
        return;
    FSizeGrip = value;
    if (IsStatusBarLike())
        RefreshBarControl();
}

bool TdxBar::ShowsSizeGrip() const
{
    if (!IsStatusBarLike() || !FSizeGrip)
        return false;
    TdxBarManager* manager = GetBarManager();
    // A maximised form cannot be sized by dragging, so it gets no grip.
    TCustomForm* form = manager != nullptr ? GetParentForm(manager->GetOwnerControl()) : nullptr;
    if (form != nullptr && form->HandleAllocated() && IsZoomed(form->Handle()))
        return false;
    TdxBarControl* window = GetBarControl();
    // Without a window there is no position to check, and the bar's own settings decide.
    if (window == nullptr || !window->HandleAllocated())
        return true;
    // The grip sizes the form only from its bottom-right corner: each window up to the first
    // top-level or document window must end where its parent's client area ends.
    for (HWND wnd = window->Handle(); (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) != 0 &&
                                      (GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_MDICHILD) == 0;) {
        HWND parent = ::GetParent(wnd);
        if (parent == nullptr)
            break;
        RECT bounds, client;
        ::GetWindowRect(wnd, &bounds);
        ::GetClientRect(parent, &client);
        // Turns the parent's client rectangle into screen coordinates to match the window's
        // bounds. The rectangle is passed as its two corner points, hence the count of 2.
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // A window ending at 600 in a parent whose client area ends at 620 has something below it,
        // so no grip is shown.
        if (bounds.Bottom != client.Bottom)
            return false;
        wnd = parent;
    }
    return true;
}

TdxBar* TdxBar::GetNextBar() const
{
    TdxBars* bars = static_cast<TdxBars*>(GetCollection());
    if (bars == nullptr || bars->GetCount() <= 1)
        return nullptr;
    // Wraps round at the end: of 3 bars, the one after index 2 is (2 + 1) % 3 = 0. With a single
    // bar there is no next one.
    return bars->GetBar((GetIndex() + 1) % bars->GetCount());
}

void TdxBar::Reset()
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr || manager->GetDefaultLayout() == nullptr)
        return;
    // The stored bar is matched by caption, so a bar whose caption is not in the default layout is
    // left as it is, and neither reset event is raised.
    const Integer stored = manager->FindStoredBarIndex(FCaption);
    if (stored < 0)
        return;
    TMemIniFile* layout = manager->GetDefaultLayout();
    const AnsiString base = manager->GetLayoutBase();
    if (manager->OnBarBeforeReset)
        manager->OnBarBeforeReset(manager, this);
    manager->BeginUpdate();
    const bool visible = FVisible;
    try {
        // A full reset loads the bar's whole stored layout while the bar is hidden; otherwise only
        // its links are loaded and its place is kept.
        if (manager->FUseFullReset) {
            SetVisible(false);
            LoadBarLayout(this, layout, base, kBarLayoutIniKind, stored);
        } else {
            LoadLinksLayout(FItemLinks.get(), layout, base + "Bar" + IntToStr(stored), kBarLayoutIniKind);
        }
        LoadBarRecentData(this, layout, base, stored);
        // Recent-use data is reloaded for every item of the manager, not just those linked on this
        // bar.
        for (Integer i = 0; i < manager->GetItemCount(); ++i)
            LoadItemRecentData(manager->GetItem(i), layout, base);
        // The visibility from before the reset wins over what the layout loaded.
        if (manager->FUseFullReset)
            SetVisible(visible);
    } catch (...) {
        // Balances BeginUpdate when loading fails, so the manager is not left in an update.
        // OnBarAfterReset is then not raised.
        manager->EndUpdate();
        throw;
    }
    manager->EndUpdate();
    if (manager->OnBarAfterReset)
        manager->OnBarAfterReset(manager, this);
}

void TdxBar::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBar*>(source);
    if (other == nullptr) {
        TcxComponentCollectionItem::Assign(source);
        return;
    }
    SetAllowClose(other->FAllowClose);
    FAllowCustomizing = other->FAllowCustomizing;
    SetAllowQuickCustomizing(other->FAllowQuickCustomizing);
    FAllowReset = other->FAllowReset;
    SetBorderStyle(other->FBorderStyle);
    // Between bars of one manager this changes nothing, because the source still bears the caption
    // and SetCaption refuses duplicates.
    SetCaption(other->FCaption);
    SetCaptionButtons(other->GetCaptionButtons());
    SetDockedDockControl(other->FDockedDockControl);
    SetDockedDockingStyle(other->FDockedDockingStyle);
    SetDockedLeft(other->FDockedLeft);
    SetDockedTop(other->FDockedTop);
    SetFloatLeft(other->FFloatLeft);
    SetFloatTop(other->FFloatTop);
    SetFloatClientWidth(other->FFloatClientWidth);
    SetFloatClientHeight(other->FFloatClientHeight);
    SetHidden(other->FHidden);
    SetIsMainMenu(other->FIsMainMenu);
    SetItemLinks(other->GetItemLinks());
    SetNotDocking(other->FNotDocking);
    SetOneOnRow(other->FOneOnRow);
    SetRotateWhenVertical(other->FRotateWhenVertical);
    // Set before docking, since DockTo carries the bar's current row over to the new dock.
    SetRow(other->GetRow());
    SetShowMark(other->FShowMark);
    SetSizeGrip(other->FSizeGrip);
    SetWholeRow(other->FWholeRow);
    DockTo(other->FDockingStyle, other->FDockControl);
    SetUseRecentItems(other->GetUseRecentItems());
    SetUseRestSpace(other->FUseRestSpace);
    SetColor(other->FColor);
    SetFont(other->FFont.get());
    SetUseOwnFont(other->FUseOwnFont);
    // Comes last, so a bar that was hidden gets its window only after everything else has been
    // copied.
    SetVisible(other->FVisible);
}

// --- TdxBars ------------------------------------------------------------------------------------

TdxBars::TdxBars(TdxBarManager* manager) : TcxComponentCollection(manager, ClassOf<TdxBar>()), FBarManager(manager)
{
    for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
        FDockRows[style - dsLeft] = std::make_unique<TdxDockRows>(style);
}

TdxBars::~TdxBars()
{
    // Frees the bars while the row lists still exist, as a bar being destroyed may still take
    // itself out of them.
    Clear();
}

TdxDockRows* TdxBars::GetDockControl(TdxBarDockingStyle style) const
{
    return style == dsNone ? nullptr : FDockRows[style - dsLeft].get();
}

// Gives the item the first free name, counting from 1: for a manager named Main whose owner has
// MainBar1 and MainBar3, it is MainBar2. Without an owner nothing can clash, and the first name is
// taken.
void TdxBars::SetItemName(TcxComponentCollectionItem* item)
{
    TComponent* owner = item->Owner();
    for (Integer n = 1;; ++n) {
        const AnsiString name = FBarManager->Name() + "Bar" + IntToStr(n);
        if (owner == nullptr || owner->FindComponent(name) == nullptr) {
            item->SetName(name);
            return;
        }
    }
}

void TdxBars::Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action)
{
    TcxComponentCollection::Update(item, action);
    // Only a change to a bar marks the manager as modified here; other notifications go no further
    // than the base class.
    if (action == ccnChanged)
        FBarManager->NotifyModified();
}
