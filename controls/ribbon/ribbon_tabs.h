#pragma once

#include "controls/bars/bar_dock_control.h"
#include "controls/ribbon/ribbon_dock_controls.h"
#include "controls/foundation/component_collection.h"
#include "platform/classes/collection.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TdxBar;
class TdxBarManager;
class TdxCustomRibbon;
class TdxRibbonTab;
class TdxRibbonTabViewInfo;

// Raised on misuse of a toolbar as a ribbon group.
class EdxRibbonException : public Exception
{
public:
    using Exception::Exception;
};

// A group of a tab: the name of an ordinary toolbar of the bar manager, which the ribbon docks
// into the tab's groups dock control while the tab is active. A group that loses its toolbar
// frees itself.
class TdxRibbonTabGroup : public TCollectionItem
{
    DECLARE_CLASS(TdxRibbonTabGroup, TCollectionItem)

public:
    explicit TdxRibbonTabGroup(TCollection* collection);
    ~TdxRibbonTabGroup() override;

    void Assign(TPersistent* source) override;

    bool GetCanCollapse() const { return FCanCollapse; }
    void SetCanCollapse(bool value);
    TdxBar* GetToolBar() const;
    // Refuses the quick-access toolbar and a toolbar another group of the tab shows with
    // EdxRibbonException; ignores a toolbar of another manager. nullptr frees the group.
    void SetToolBar(TdxBar* value);
    // The tab that owns the group's collection; nullptr when it has none.
    TdxRibbonTab* GetTab() const;

    // Moves the toolbar into this tab's groups dock control, unless it sits on another tab that is
    // active (a shared toolbar stays where it is seen).
    virtual void DockToolbar(TdxBar* bar);
    // Hands the toolbar to the first other tab that also shows it, else back to undocked.
    void ReleaseToolbar();
    void ResolveLoadedToolbar();
    const AnsiString& GetLoadedToolbarName() const { return FLoadedToolbarName; }

protected:
    void DefineProperties(TFiler& filer) override;

private:
    void CheckToolbar(TdxBar* value);
    void ReadToolbarName(TReader& reader);
    void WriteToolbarName(TWriter& writer);
    void ClearGroupButton(TdxBar* bar);
    friend class TdxRibbonTab;

    bool FCanCollapse = true;
    AnsiString FLoadedToolbarName;
    TdxBar* FToolbar = nullptr;  // link; the tab's free notification clears the group
};

class TdxRibbonTabGroups : public TCollection
{
    DECLARE_CLASS(TdxRibbonTabGroups, TCollection)

public:
    explicit TdxRibbonTabGroups(TdxRibbonTab* tab);
    TdxRibbonTabGroup* Add() { return static_cast<TdxRibbonTabGroup*>(TCollection::Add()); }
    TdxRibbonTabGroup* Items(Integer index) const { return static_cast<TdxRibbonTabGroup*>(TCollection::Items(index)); }
    TdxRibbonTab* GetTab() const { return FTab; }
    TPersistent* GetOwner() override;
    void ResolveLoadedToolbars();

protected:
    void Update(TCollectionItem* item) override;

private:
    TdxRibbonTab* FTab;
};

// A tab of the ribbon: a caption, a visible flag and the groups shown while the tab is active.
class TdxRibbonTab : public TcxComponentCollectionItem
{
    DECLARE_CLASS(TdxRibbonTab, TcxComponentCollectionItem)

public:
    explicit TdxRibbonTab(TComponent* owner);
    ~TdxRibbonTab() override;

    void Assign(TPersistent* source) override;
    void Loaded() override;
    void SetName(const AnsiString& value) override;
    AnsiString GetDisplayName() const override;
    // A tab is always a child of its ribbon in a form description.
    bool HasParent() const override { return true; }

    bool GetActive() const;
    void SetActive(bool value);
    bool IsActiveStored() const { return GetActive(); }
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    TdxRibbonTabGroups* GetGroups() const { return FGroups.get(); }
    void SetGroups(TdxRibbonTabGroups* value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    // The position among the ribbon's visible tabs; -1 when invisible or unbound.
    Integer GetVisibleIndex() const;

    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    TdxRibbonGroupsDockControl* GetGroupsDockControl() const { return FGroupsDockControl; }
    // The index the tab had when its destruction began; -1 before.
    Integer GetLastIndex() const { return FLastIndex; }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

    virtual void Activate();
    virtual void Deactivate();
    virtual TRect GetGroupsDockControlBounds();
    virtual void RepaintGroups();
    void UpdateGroupsDockControl();
    // One scroll step of the groups; toRight shows more of their right part.
    void ScrollGroups(bool toRight);
    void SetGroupsDockControlBounds();
    void DockGroupBars();
    void BindToRibbon(TdxCustomRibbon* ribbon);
    void SetBarManager(TdxBarManager* manager);
    void InvalidateTab();
    // The header in the ribbon's tab row; nullptr when the tab has none.
    TdxRibbonTabViewInfo* GetViewInfo() const;
    bool IsHot() const;

protected:
    TcxComponentCollection* GetCollectionFromParent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

private:
    friend class TdxRibbonTabGroup;
    AnsiString FCaption;
    TdxRibbonGroupsDockControl* FGroupsDockControl = nullptr;  // owned
    Integer FLastIndex = -1;
    TdxCustomRibbon* FRibbon = nullptr;
    std::unique_ptr<TdxRibbonTabGroups> FGroups;
    bool FVisible = true;
};

class TdxRibbonTabCollection : public TcxComponentCollection
{
    DECLARE_CLASS(TdxRibbonTabCollection, TcxComponentCollection)

public:
    explicit TdxRibbonTabCollection(TdxCustomRibbon* ribbon);
    ~TdxRibbonTabCollection() override;

    TdxRibbonTab* Add() { return static_cast<TdxRibbonTab*>(TcxComponentCollection::Add()); }
    TdxRibbonTab* Items(Integer index) const { return static_cast<TdxRibbonTab*>(GetItem(index)); }
    Integer Count() const { return GetCount(); }
    TdxCustomRibbon* GetRibbon() const { return FRibbon; }
    void SetBarManager(TdxBarManager* manager);

protected:
    void Notify(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action) override;
    void SetItemName(TcxComponentCollectionItem* item) override;
    void Update(TcxComponentCollectionItem* item, TcxComponentCollectionNotification action) override;

private:
    TdxCustomRibbon* FRibbon;
};
