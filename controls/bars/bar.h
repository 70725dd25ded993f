#pragma once

#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_merge.h"
#include "controls/bars/bars_fwd.h"
#include "controls/foundation/component_collection.h"
#include "platform/forms/colors.h"
#include "platform/rtl/enum_set.h"

#include <memory>
#include <vector>

class TBitmap;
class TFont;
class TCustomIniFile;
class TdxBarDockControl;
using TdxBarDockingStylesSet = TSet<TdxBarDockingStyle>;

enum TdxBarBorderStyle : unsigned char
{
    bbsNone,
    bbsSingle
};

// The rows of one dock site as the bars see them: which bar sits in which row. The site's window
// lays them out; until it exists the rows keep the bars' order.
class TdxDockRows
{
public:
    explicit TdxDockRows(TdxBarDockingStyle style) : FStyle(style) {}
    TdxBarDockingStyle GetDockingStyle() const { return FStyle; }
    Integer RowCount() const { return Integer(FRows.size()); }
    void AppendRow() { FRows.emplace_back(); }
    const std::vector<TdxBar*>& Row(Integer index) const { return FRows[std::size_t(index)]; }
    Integer RowOf(const TdxBar* bar) const;
    void Place(TdxBar* bar, Integer row);
    void Remove(TdxBar* bar);
    // Rows that hold no bar go, as at the end of a site's update.
    void DeleteEmptyRows();
    // An empty row before index (index = RowCount appends).
    void InsertRow(Integer index);
    // The bar at a column of a row (clamped to the row's end); it leaves its old place first.
    void Insert(TdxBar* bar, Integer row, Integer col);

private:
    TdxBarDockingStyle FStyle;
    std::vector<std::vector<TdxBar*>> FRows;
};

// One toolbar of a manager: what it shows, where it lives and how it behaves. Its window belongs
// to the bar windows; without one the bar keeps all of its state.
class TdxBar : public TcxComponentCollectionItem, public IdxBarLinksOwner, public IdxBarSelectableItem
{
    DECLARE_CLASS(TdxBar, TcxComponentCollectionItem)

public:
    explicit TdxBar(TComponent* owner);
    ~TdxBar() override;

    TdxBarManager* GetBarManager() const override;
    TdxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
    TdxBarCaptionButtons* GetCaptionButtons() const { return FCaptionButtons.get(); }
    void SetCaptionButtons(TdxBarCaptionButtons* value) { FCaptionButtons->Assign(value); }
    void SetItemLinks(TdxBarItemLinks* value);

    // The published switches below are read by the bar windows and painters as fields; their
    // setters keep the bar's window in step (it repaints, refreshes or is made again).
    bool GetAllowClose() const { return FAllowClose; }
    void SetAllowClose(bool value);
    bool FAllowCustomizing = true;
    bool FAllowQuickCustomizing = true;
    bool GetAllowQuickCustomizing() const { return FAllowQuickCustomizing; }
    void SetAllowQuickCustomizing(bool value);
    bool FAllowReset = true;
    unsigned char FAlphaBlendValue = 255;
    unsigned char GetAlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(unsigned char value);
    TdxBarBorderStyle FBorderStyle = bbsSingle;
    TdxBarBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TdxBarBorderStyle value);
    TColor FColor = 0x20000000;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    bool FHidden = false;
    bool GetHidden() const { return FHidden; }
    void SetHidden(bool value);
    bool FRotateWhenVertical = true;
    bool GetRotateWhenVertical() const { return FRotateWhenVertical; }
    void SetRotateWhenVertical(bool value);
    bool FShowMark = true;
    bool GetShowMark() const { return FShowMark; }
    void SetShowMark(bool value);
    bool FSizeGrip = true;
    bool FUseRestSpace = false;
    bool GetUseRestSpace() const { return FUseRestSpace; }
    void SetUseRestSpace(bool value);
    AnsiString FOldName;
    TdxBarDockingStylesSet FNotDocking;
    const TdxBarDockingStylesSet& GetNotDocking() const { return FNotDocking; }
    void SetNotDocking(const TdxBarDockingStylesSet& value);

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // The bar's image (a ribbon group shows it collapsed and on its quick-access button); the
    // bar's window repaints on every change.
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* value);
    TdxBarDockingStyle GetDockingStyle() const;
    void SetDockingStyle(TdxBarDockingStyle value);
    // The side to return to: the last placeable site's when the bar has one.
    TdxBarDockingStyle GetDockedDockingStyle() const;
    void SetDockedDockingStyle(TdxBarDockingStyle value) { FDockedDockingStyle = value; }
    bool IsDockedDockingStyleStored() const { return FDockedDockControl == nullptr; }
    // The placeable site the bar was last docked in (nil for a form edge): a floating bar docks
    // there again. A site of another manager is ignored.
    TdxBarDockControl* GetDockedDockControl() const { return FDockedDockControl; }
    void SetDockedDockControl(TdxBarDockControl* value);
    Integer GetDockedLeft() const { return FDockedLeft; }
    void SetDockedLeft(Integer value);
    Integer GetDockedTop() const { return FDockedTop; }
    void SetDockedTop(Integer value);
    Integer GetFloatLeft() const { return FFloatLeft; }
    void SetFloatLeft(Integer value);
    Integer GetFloatTop() const { return FFloatTop; }
    void SetFloatTop(Integer value);
    Integer GetFloatClientWidth() const { return FFloatClientWidth; }
    void SetFloatClientWidth(Integer value);
    Integer GetFloatClientHeight() const { return FFloatClientHeight; }
    void SetFloatClientHeight(Integer value);
    bool GetIsMainMenu() const { return FIsMainMenu; }
    void SetIsMainMenu(bool value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    bool GetOneOnRow() const { return FOneOnRow; }
    void SetOneOnRow(bool value) { FOneOnRow = value; }
    Integer GetRow() const;
    void SetRow(Integer value);
    bool GetUseRecentItems() const;
    void SetUseRecentItems(bool value);
    bool GetVisible() const;
    void SetVisible(bool value);
    bool GetWholeRow() const { return FWholeRow; }
    void SetWholeRow(bool value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    // The bar's own font, painted with instead of the manager's while UseOwnFont is set.
    bool GetUseOwnFont() const { return FUseOwnFont; }
    void SetUseOwnFont(bool value);
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* value);
    bool IsFontStored() const { return FUseOwnFont; }
    // Tiled behind the items when not empty; the window repaints on every change.
    TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
    void SetBackgroundBitmap(TBitmap* value);

    TdxDockRows* GetRealDockControl() const;
    bool CanClose() const { return FAllowClose && !FIsMainMenu; }
    bool CanMove() const;
    bool IsFloating() const { return FDockingStyle == dsNone && FVisible && FBarControl != nullptr; }
    // The window that shows the bar (nil while the bar is hidden or its manager has no form).
    TdxBarControl* GetBarControl() const { return FBarControl; }
    // Makes, moves or frees the window so that it follows the bar's visibility and docking.
    void UpdateBarControl();
    // The window tells the bar it goes.
    void BarControlDestroyed() { FBarControl = nullptr; }
    // Its caption buttons changed (item, or nullptr when buttons came or went): the window hears of it.
    virtual void CaptionButtonsChanged(TObject* sender, TCollectionItem* item);
    // An explicit dock site (a placeable one) instead of the manager's edge site of the style:
    // the bar takes its docking style and its rows. A site of another manager is ignored; a new
    // docking style leaves it.
    TdxDockControl* GetDockControl() const { return FDockControl; }
    void SetDockControl(TdxDockControl* value);
    // The published form of the explicit site: only a placeable site is named in a form
    // description. While loading, the site is kept until the manager applies what was read (after
    // the docking style, which would otherwise leave it).
    TdxBarDockControl* GetBarDockControl() const;
    void SetBarDockControl(TdxBarDockControl* value);
    // The site tells its bars it goes: they float.
    void DockControlDestroyed(TdxDockControl* site);
    bool IsStatusBarLike() const;
    // A status-bar-like bar with SizeGrip, on a form that is not maximised, whose window (when it
    // has one) ends at the bottom of every parent up to its form.
    bool ShowsSizeGrip() const;
    TdxBar* GetNextBar() const;
    // Docks the bar in a site (nil: the form-edge site of its docking style) at a row and an offset
    // along it; nothing without a site either way, or with a site of another manager.
    void DockTo(TdxDockControl* dockControl, Integer row, Integer offset);
    // The same in the manager's form-edge site of a style; nothing for dsNone.
    void DockToStyle(TdxBarDockingStyle style, Integer row, Integer offset);
    // Docking style and site together (as a copy or a stored layout gives them): a form-edge site,
    // or one that refuses bars, counts as none; the site is taken when the style stays or another
    // site is given, else the style.
    void DockTo(TdxBarDockingStyle style, TdxDockControl* dockControl);
    // The window follows the bar's docked offsets or floating place and size.
    void UpdatePosition();
    // Back to the manager's default layout; nothing when its caption is not there.
    void Reset();
    bool IsLoadedFromForm() const { return FLoadedFromForm; }

    // --- The customizing selection ------------------------------------------------------------
    bool CanDeleteSelection(bool flag) override;
    bool DeleteSelection(bool flag) override;
    TObject* GetInstance() override { return this; }
    void AddOwnerObjects(TdxObjectList& list) override;
    IdxBarSelectableItem* GetNextSelectableItem() override { return GetNextBar(); }
    TObject* GetSelectableParent() override;
    TdxBarCustomizingActions GetSupportedActions() override { return kCustomizingActionDelete; }
    void Invalidate() override;
    bool SelectParentComponent() override;
    void SelectionChanged() override;
    bool IsAutoHidden() const { return FAutoHidden; }
    void SetAutoHidden(bool value) { FAutoHidden = value; }
    // Applies the values read while the manager loaded.
    void ApplyPendingValues();
    // How the bar takes part in merging (bar_merge.cpp).
    TdxBarMergeData* GetMergeData() const { return FMergeData.get(); }
    bool IsCreatedByMerging() const { return FMergeData->CreatedByMerging; }
    TdxBar* GetMergedWith() const { return FMergeData->MergedWith; }
    void Merge(TdxBar* bar);
    // Nil unmerges every merged bar.
    void UnMerge(TdxBar* bar = nullptr);
    void MergeCore(TdxBar* bar, bool storeVisibility);
    void UnMergeCore(TdxBar* bar, bool restoreVisibility);
    // From the last merged bar to the first, those of manager (every one when nil).
    void UnMergeManagerBars(TdxBarManager* manager, bool restoreVisibility);
    void Remerge();
    void SaveMergedBarsForRemerge() { FMergeData->SaveMergedBars(nullptr); }
    // Shows or hides the bar; an MDI child form keeps its size while a docked bar comes or goes.
    void SetVisibleKeepingFormSize(bool value);

    void Assign(TPersistent* source) override;

    // IdxBarLinksOwner.
    bool CanContainItem(TdxBarItem* item, AnsiString& errorText) override;
    TObject* GetLinksOwnerObject() override { return this; }
    bool IsOwnerLoading() const override;

    bool FReadingBarsStream = false;

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;
    void SetParentComponent(TComponent* parent) override;
    // A bar is always a child of its manager in a form description.
    bool HasParent() const override { return true; }
    void SetName(const AnsiString& value) override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TdxBarManager;
    void Changed() { TcxComponentCollectionItem::Changed(false); }
    void MoveToRow(Integer row);
    void DetachFromMerging();
    void FreeBarControl();
    // The window takes a new font or background: it lays itself out and repaints.
    void BarLookChanged();
    // A docked offset or floating place or size: the window follows a changed value.
    void SetPositionValue(Integer& field, Integer value);
    // The window lays its links out again and repaints (docked only, with dockedOnly).
    void RepaintBarControl(bool dockedOnly = false);
    // The window measures its frame again and repaints.
    void RefreshBarControl();
    // DockTo's steps around storing the site (or style): hidden, stored, placed, shown again.
    template <typename StoreSite>
    void MoveIntoDock(StoreSite storeSite, Integer row, Integer offset);
    bool IsLoadedAsAncestor() const;
    bool KeepsPendingValues() const;

    std::unique_ptr<TdxBarItemLinks> FItemLinks;
    std::unique_ptr<TdxBarCaptionButtons> FCaptionButtons;
    std::unique_ptr<TdxBarMergeData> FMergeData;
    std::unique_ptr<TBitmap> FGlyph;
    std::unique_ptr<TBitmap> FBackgroundBitmap;
    std::unique_ptr<TFont> FFont;
    bool FAllowClose = true;
    AnsiString FCaption;
    TdxBarDockingStyle FDockingStyle = dsNone;
    TdxBarDockingStyle FDockedDockingStyle = dsTop;
    TdxBarDockingStyle FPendingDockingStyle = dsNone;
    Integer FDockedLeft = 0, FDockedTop = 0;
    Integer FFloatLeft = 0, FFloatTop = 0, FFloatClientWidth = 0, FFloatClientHeight = 0;
    bool FIsMainMenu = false;
    bool FMultiLine = false;
    bool FOneOnRow = false;
    Integer FRow = 0;
    bool FVisible = false;
    bool FPendingVisible = false;
    bool FWholeRow = false;
    bool FUseOwnFont = false;
    bool FLoadedFromForm = false;
    bool FAutoHidden = false;
    bool FInDockChange = false;
    TdxBarControl* FBarControl = nullptr;  // owned; its dock site may free it first (it tells the bar)
    TdxDockControl* FDockControl = nullptr;  // link; the site tells the bar when it goes
    TdxBarDockControl* FPendingDockControl = nullptr;  // watched link, read from a form
    TdxBarDockControl* FDockedDockControl = nullptr;  // watched link
};

// The manager's bars, and the row models of the four form-edge dock sites.
class TdxBars : public TcxComponentCollection
{
    DECLARE_CLASS(TdxBars, TcxComponentCollection)

public:
    explicit TdxBars(TdxBarManager* manager);
    ~TdxBars() override;

    TdxBarManager* GetBarManager() const { return FBarManager; }
    TdxBar* GetBar(Integer index) const { return static_cast<TdxBar*>(GetItem(index)); }
    TdxBar* AddBar() { return static_cast<TdxBar*>(Add()); }
    TdxDockRows* GetDockControl(TdxBarDockingStyle style) const;
    Integer DockingZoneSize = 23;

protected:
    void SetItemName(TcxComponentCollectionItem* item) override;
    void Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action) override;

private:
    TdxBarManager* FBarManager;  // link; the manager owns the collection
    std::unique_ptr<TdxDockRows> FDockRows[4];
};
