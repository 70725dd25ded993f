#pragma once

#include "platform/forms/custom_control.h"

#include <vector>

class TPageControl;

// One page of a page control: a container shown while it is the active page. Its caption is the
// tab's text; a page whose TabVisible is false has no tab and is never shown.
class TTabSheet : public TCustomControl
{
    DECLARE_CLASS(TTabSheet, TCustomControl)

public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;

    TPageControl* GetPageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* value);
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    // The page's position among the pages of its control; -1 without one.
    Integer GetPageIndex() const;
    void SetParent(TWinControl* parent) override;

protected:
    void Paint() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

// Pages behind a row of tabs on top; a click on a tab, Ctrl+Tab, or the left and right arrows while
// the tabs have the focus show a page. The focused control frames the active tab's caption.
class TPageControl : public TCustomControl
{
    DECLARE_CLASS(TPageControl, TCustomControl)

public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;

    Integer GetPageCount() const { return Integer(FPages.size()); }
    TTabSheet* GetPage(Integer index) const;
    TTabSheet* GetActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    Integer GetActivePageIndex() const;
    void SetActivePageIndex(Integer index);
    // The rectangle of a page's tab in client coordinates; empty when it has none.
    TRect TabRect(Integer index);
    // The page whose tab is under a client point; nullptr when none.
    TTabSheet* PageAt(const TPoint& point);
    Integer GetTabHeight();

    TNotifyEvent OnChange;

protected:
    void Paint() override;
    void AdjustClientRect(TRect& rect) override;
    void MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void Loaded() override;
    void WndProc(TMessage& message) override;

private:
    friend class TTabSheet;
    // Shows the next page with a tab in that direction (+1 or -1), round the end when asked.
    void StepPage(Integer direction, bool wrap);
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void ShowActive();
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};
