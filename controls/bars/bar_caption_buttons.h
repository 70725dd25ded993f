#pragma once

#include "platform/classes/collection.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TcxFreeNotificator;
class TComponent;
class TdxBar;
class TdxBarScreenTip;

// The extra buttons a bar shows in its caption. The bar window lays them out (setting each
// rectangle) and feeds them the mouse; here is their state.
class TdxBarCaptionButton : public TCollectionItem
{
    DECLARE_CLASS(TdxBarCaptionButton, TCollectionItem)

public:
    // The states a button draws in.
    static constexpr int kNormal = 0, kDisabled = 1, kHot = 2, kPressed = 4;

    explicit TdxBarCaptionButton(TCollection* collection);
    ~TdxBarCaptionButton() override;
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value) { FHint = value; }
    // Shown instead of the plain hint while the button is hot; cleared when the tip is freed.
    TdxBarScreenTip* GetScreenTip() const { return FScreenTip; }
    void SetScreenTip(TdxBarScreenTip* value);
    // The bar whose caption shows the button (nullptr outside one).
    TdxBar* GetBar() const;
    int GetState() const { return FState; }
    void SetState(int value);
    TRect Rect;
    TNotifyEvent OnClick;
    void Click();
    void Assign(TPersistent* source) override;

private:
    void ScreenTipFreed(TComponent* component);

    bool FEnabled = true;
    AnsiString FHint;
    int FState = kNormal;
    TdxBarScreenTip* FScreenTip = nullptr;  // link, watched by FNotificator
    std::unique_ptr<TcxFreeNotificator> FNotificator;
};

class TdxBarCaptionButtons : public TOwnedCollection
{
    DECLARE_CLASS(TdxBarCaptionButtons, TOwnedCollection)

public:
    explicit TdxBarCaptionButtons(TPersistent* bar);
    TdxBarCaptionButton* GetButton(Integer index) const { return static_cast<TdxBarCaptionButton*>(Items(index)); }
    // Enabled buttons under point become pressed (or hot); the others normal.
    void UpdateStates(const TPoint& point, bool pressed);
    // The first enabled button containing point; -1 when none.
    Integer ButtonAt(const TPoint& point) const;
    // The union of the buttons' rectangles; empty when none has one.
    TRect GetRect() const;

protected:
    // Tells the bar: item is the button that changed, nullptr when buttons came or went.
    void Update(TCollectionItem* item) override;
};
