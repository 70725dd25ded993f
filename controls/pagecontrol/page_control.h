#pragma once

#include "controls/pagecontrol/tab_control.h"

#include <vector>

class TcxTabSheet;
class TcxPageControl;
class TDragDockObject;

using TcxPageChangingEvent = TDelegate<void(TObject*, TcxTabSheet*, bool&)>;

// A page of a page control: a container window that fills the page area and holds the controls of
// that page. Its tab lives in the page control at the sheet's index.
class TcxTabSheet : public TCustomControl
{
    DECLARE_CLASS(TcxTabSheet, TCustomControl)

public:
    using TOwnerType = TComponent;
    explicit TcxTabSheet(TComponent* owner);
    ~TcxTabSheet() override;

    bool GetHighlighted() const { return FHighlighted; }
    void SetHighlighted(bool value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TcxPageControl* GetPageControl() const { return FPageControl; }
    void SetPageControl(TcxPageControl* value);
    TcxTab* GetTab() const { return FTab; }
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    // -1 outside a page control.
    int GetPageIndex() const;
    void SetPageIndex(int value);
    int GetBorderWidth() const { return FBorderWidth; }
    // The border is the sheet's non-client strip of that width on every side.
    void SetBorderWidth(int value);
    AnsiString GetCaption() { return GetText(); }
    void SetCaption(const AnsiString& value) { SetText(value); }

    TNotifyEvent OnHide;
    TNotifyEvent OnShow;

    // Only a page control (or nothing) may hold a sheet; any other parent is refused silently.
    void SetParent(TWinControl* parent) override;
    void SetEnabled(bool value) override;
    void SetBounds(Integer left, Integer top, Integer width, Integer height) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Loaded() override;
    void ReadState(TReader& reader) override;
    void WndProc(TMessage& message) override;

private:
    friend class TcxPageControl;
    friend struct ClassDescription<TcxTabSheet>;
    void UpdateTab();
    void DoShowingChanged();
    void EraseBackground(HDC dc);
    void PaintBorder();

    bool FHighlighted = false;
    int FImageIndex = -1;
    TcxPageControl* FPageControl = nullptr;  // link
    TcxTab* FTab = nullptr;                  // link; owned by the page control's tabs
    bool FTabVisible = true;
    int FBorderWidth = 0;
    TPoint FDesignedPageControlSize{};  // the page control's size as the page was read
    bool FBoundsRead = false;           // its description gave the page's bounds
};

// The tab control with one page per tab: pages and tabs in one order, exactly one page visible.
// The page control does not own its pages; the form does.
class TcxPageControl : public TcxCustomTabControl
{
    DECLARE_CLASS(TcxPageControl, TcxCustomTabControl)

public:
    using TOwnerType = TComponent;
    explicit TcxPageControl(TComponent* owner);
    ~TcxPageControl() override;

    TcxTabSheet* GetActiveSheet() const { return FActivePage; }
    void SetActivePage(TcxTabSheet* sheet);
    int GetActivePageIndex() const;
    void SetActivePageIndex(int index);
    int PageCount() const { return int(FPages.size()); }
    TcxTabSheet* Pages(int index) const;
    void SelectNextPage(bool goForward, bool checkTabVisible = true);
    TcxTabSheet* FindNextPage(TcxTabSheet* current, bool goForward, bool wrapAround, bool checkTabVisible) const;
    void InsertPage(TcxTabSheet* sheet);
    void RemovePage(TcxTabSheet* sheet);
    void SyncTab(TcxTabSheet* sheet);
    void SyncAllTabs();
    void ChangeActivePage(TcxTabSheet* sheet);
    TcxTabSheet* GetUndockingSheet() const { return FUndockingSheet; }

    TcxPageChangingEvent OnPageChanging;

    // --- Own virtual operations ----------------------------------------------------------------
    virtual void CreateDockSheet(TDragDockObject* dragDockObject);
    virtual bool PrepareUndock(TWinControl* newTarget, TControl* client);
    virtual void ControlInserted(bool inserting, TControl* control);
    virtual TcxTabSheet* ActivePageFromTabIndex();
    virtual bool CanChangePage(TcxTabSheet* newPage);
    virtual void PageChanged() { TcxCustomTabControl::Change(); }

    // --- Docking (only with DockSite) ------------------------------------------------------------
    // Whether a control may dock here: not one that already lives alone on a page of this control.
    bool CanDockClient(TControl* client) const;
    // The rectangle a docking control is shown over: the page control's window rectangle.
    TRect DockOverRect();
    void GetSiteInfo(TControl* client, TRect& influenceRect, TPoint mousePos, bool& canDock) override;
    void DockOver(TDragDockObject* source, Integer x, Integer y, TDragState state, bool& accept) override;
    // The dropped control gets a page of its own (CreateDockSheet), then OnDockDrop.
    void DockDrop(TDragDockObject* source, Integer x, Integer y) override;
    // The client's page is recorded as leaving; when it has left, the next page is shown and the
    // emptied page is freed.
    bool UnDock(TWinControl* newTarget, TControl* client);
    void ClientLeft(TControl* client);
    bool DoUnDock(TWinControl* newTarget, TControl* client) override { return UnDock(newTarget, client); }
    void DoRemoveDockClient(TControl* client) override { ClientLeft(client); }
    void DockClientCaptionChanged(TControl* client, const AnsiString& caption);
    void DockClientVisibilityChanged(TControl* client, bool visible);

    // --- Overrides of the tab control -------------------------------------------------------------
    TControl* GetActivePage() override;
    TControl* GetPage(int index) override;
    void CloseActiveTab() override;
    void ImagesChanged() override;
    bool KeepsTabPerPage() override { return true; }
    bool CanPrintClient() override { return false; }
    bool CanChange(int newTabIndex) override;
    void Change() override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    bool CanFocusOnClick() override;
    // A sheet of this control that is to be shown becomes the active page.
    void ShowControl(TControl* control) override;

    // The page background: the painter's page fill on dc with the origin shifted by the sheet's
    // position, so that gradients run on across the page.
    void PaintSheetBackground(TcxTabSheet* sheet, HDC dc);
    // With a painter that draws through themes: the themed tab pane over the page frame grown by
    // two pixels, on dc whose origin lies at origin in the page control; false otherwise.
    bool PaintThemedPane(HDC dc, TPoint origin);

protected:
    void Loaded() override;
    void AlignControls(TControl* control, TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void WndProc(TMessage& message) override;

private:
    friend class TcxTabSheet;
    friend struct ClassDescription<TcxPageControl>;
    void ReadActivePage(TcxTabSheet* sheet) { SetActivePage(sheet); }
    TcxTabSheet* PublishedActivePage() const { return FActivePage; }
    void SetPublishedActivePage(TcxTabSheet* sheet) { SetActivePage(sheet); }
    void MovePage(TcxTabSheet* sheet, int index);
    // The control docked alone on the page of a visible tab, or nullptr.
    TControl* DockClientOfTab(int visibleIndex) const;

    TcxTabSheet* FActivePage = nullptr;  // link
    bool FSettingActivePage = false;
    TcxTabSheet* FNewDockSheet = nullptr;  // link
    bool FAddingPage = false;
    std::vector<TcxTabSheet*> FPages;  // links; the form owns the pages
    TcxTabSheet* FUndockingSheet = nullptr;  // link
    int FMouseDownTab = -1;
};

// Makes TcxPageControl and TcxTabSheet known to the form reader.
void RegisterPageControlClasses();
void UnregisterPageControlClasses();
