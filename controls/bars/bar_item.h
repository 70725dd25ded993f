#pragma once

#include "controls/bars/bar_component.h"
#include "controls/bars/bar_item_styles.h"
#include "controls/bars/bars_fwd.h"
#include "platform/classes/classes_fwd.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"

#include <memory>
#include <vector>

class TBasicAction;
class TBitmap;
class TCanvas;
class TdxBarItemActionLink;
class TdxBarScreenTip;

// Scoped: the editors' image alignment uses the same short names.
enum class TdxBarItemAlign : unsigned char
{
    iaLeft,
    iaCenter,
    iaRight,
    iaClient
};

enum TdxBarItemMergeKind : unsigned char
{
    mkAdd,
    mkMergeByCaption,
    mkNone
};

// The names TdxBarPaintStyle streams as (items and links share them).
extern const TEnumInfo kPaintStyleInfo;

// A command of the bar manager. It is never drawn itself: links place it on bars and menus, and
// it pushes every change of its shared state (caption, glyph, enabled, visible ...) to them.
class TdxBarItem : public TdxBarComponent
{
    DECLARE_CLASS(TdxBarItem, TdxBarComponent)

public:
    explicit TdxBarItem(TComponent* owner);
    ~TdxBarItem() override;

    // --- State shared by all links ---------------------------------------------------------
    // Virtual for items whose caption is another object's (they neither keep nor store one).
    virtual const AnsiString& GetCaption() const { return FCaption; }
    virtual void SetCaption(const AnsiString& value);
    Integer GetCategory() const { return FCategory; }
    void SetCategory(Integer value);
    const AnsiString& GetDescription() const { return FDescription; }
    void SetDescription(const AnsiString& value);
    bool GetEnabled() const override;
    void SetEnabled(bool value) override;
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value) { FHint = value; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }
    TdxBarItemVisible GetVisible() const { return FVisible; }
    void SetVisible(TdxBarItemVisible value) override;
    // Applies the visibility read from the form once the manager has loaded.
    void ApplyLoadedVisible();
    TdxBarItemVisible GetLoadedVisible() const { return FLoadedVisible; }
    TdxBarItemAlign GetAlign() const { return FAlign; }
    void SetAlign(TdxBarItemAlign value) { FAlign = value; }
    TdxBarItemMergeKind GetMergeKind() const { return FMergeKind; }
    void SetMergeKind(TdxBarItemMergeKind value) { FMergeKind = value; }
    Integer GetMergeOrder() const { return FMergeOrder; }
    void SetMergeOrder(Integer value) { FMergeOrder = value; }  // a negative order merges first
    Integer GetImageIndex() const { return FImageIndex; }
    virtual void SetImageIndex(Integer value);
    virtual Integer GetLargeImageIndex() const { return FImageIndex; }
    virtual void SetLargeImageIndex(Integer value) { SetImageIndex(value); }
    TdxBarPaintStyle GetPaintStyle() const { return FPaintStyle; }
    void SetPaintStyle(TdxBarPaintStyle value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    TBitmap* GetLargeGlyph() const { return FLargeGlyph.get(); }
    // Copies into the owned bitmaps (their change notices do the rest).
    void SetGlyph(TBitmap* value);
    void SetLargeGlyph(TBitmap* value);
    bool GetShowCaption() const { return FShowCaption; }
    // Whether the item's editor controls may take the selection (the keyboard passes them over).
    bool CanSelect = true;
    void SetShowCaption(bool value) { FShowCaption = value; }

    // The item's style (slot 0 of its style data) and what it assigns; edit items add their
    // editor's style in slot 1.
    TcxStyle* GetStyle() const { return FStylesData != nullptr ? FStylesData->GetStyle(0) : nullptr; }
    void SetStyle(TcxStyle* value) { GetStylesData()->SetStyle(0, value); }
    TdxBarItemStylesData* GetStylesData() const;
    TdxBarItemStyleValues GetStyleValues() const { return GetStyleValuesOf(GetStyle()); }
    // The number of style slots: 1, edit items 2.
    virtual int GetStyleKind() const { return 1; }
    // Whether the controls fill their background with the style's colour.
    virtual bool HasStyleBackground() const { return false; }
    // The screen tip shown instead of the plain hint; nil when none.
    TdxBarScreenTip* GetScreenTip() const { return FScreenTip; }
    void SetScreenTip(TdxBarScreenTip* value);

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* value);
    TdxBarItemActionLink* GetActionLink() const { return FActionLink.get(); }

    // --- Links -----------------------------------------------------------------------------
    Integer GetLinkCount() const { return Integer(FLinks.size()); }
    TdxBarItemLink* GetLink(Integer index) const;  // nullptr out of range
    void ClearLinks();
    Integer GetIndex() const;
    void SetIndex(Integer value);

    // --- Kinds answer these ----------------------------------------------------------------
    virtual bool CanBePlacedOn(TObject* linksOwner, AnsiString& errorText);
    virtual bool CanChangePaintStyle() const { return false; }
    virtual bool IsClickable() const { return true; }
    virtual bool CanUseAccel(TdxBarItemLink* link) const;
    virtual bool HasContent() const { return true; }
    virtual TdxBarItemLinks* GetChildLinks() const { return nullptr; }
    // Whether a merged link of item may join this item's menu (asked of both items).
    virtual bool CanMergeWith(TdxBarItem* item) const
    {
        return item != nullptr && GetChildLinks() != nullptr && item->GetChildLinks() != nullptr;
    }
    virtual bool IsHiddenInCommandList() const { return false; }
    // The customize dialog's command row: whether an editor-like item's sample shows a drop-down
    // button, and the sample's content drawn by the item itself (false: the row shows its text).
    virtual bool HasCustomizingDropDown() const { return false; }
    virtual bool DrawCustomizingContent(TCanvas* /*canvas*/, const TRect& /*rect*/, bool /*selected*/)
    {
        return false;
    }
    virtual AnsiString GetNewItemCaption() const;
    // Whether the hint follows caption changes (sub-items keep theirs).
    virtual bool HintFollowsCaption() const { return true; }
    bool IsRealVisible() const;
    // Visible in the current mode: always, or while customizing for ivInCustomizing.
    bool IsVisibleInCurrentMode() const;
    TdxBarCustomizingActions GetSupportedActions() override;
    bool IsComplex() override { return GetLinkCount() > 1; }

    // --- Click chain -----------------------------------------------------------------------
    // The keyboard-shortcut entry: a direct click when the item is clickable.
    virtual void DoClick();
    // The entry item controls use: only when enabled; the manager's OnClickItem, then Click.
    // Exceptions go to the application's handler.
    void DirectClick();
    virtual void Click();
    TdxBarItemLink* ClickItemLink = nullptr;
    TNotifyEvent OnClick;
    TNotifyEvent OnDestroy;

    // Action values flow in; with checkDefaults only where the item still holds its default.
    virtual void ActionChange(TObject* sender, bool checkDefaults);

    // Notices pushed to the links.
    virtual void CaptionChanged();
    virtual void EnabledChanged();
    virtual void GlyphChanged();
    virtual void VisibleChanged();
    virtual void PaintStyleChanged();
    virtual void ShortCutChanged() { NotifyListsChanged(false); }
    virtual void BarManagerChanged() {}
    // The style data's notice: a new layout recreates the controls, a repaint recolours them.
    virtual void StyleChanged(int kind);

    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return FCategory >= 0; }
    void SetParentComponent(TComponent* value) override;
    void ReadState(TReader& reader) override;
    void Loaded() override;
    void SetName(const AnsiString& value) override;

    // Stored tests: a value that the action supplies is not written.
    virtual bool IsCaptionStored() const;
    bool IsEnabledStored() const;
    bool IsHintStored() const;
    bool IsHelpContextStored() const;
    bool IsImageIndexStored() const;
    bool IsShortCutStored() const;
    bool IsVisibleStored() const;
    bool IsOnClickStored() const;

protected:
    friend class TdxBarManagerCategories;
    friend class TdxBarItemLink;
    friend class TdxBarItemLinks;
    friend class TdxBarManager;
    friend class TdxBarDesignController;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    void SetManager(TdxBarManager* manager);
    // Tells the control of every link that shows on a bar window.
    void NotifyControls(void (TdxBarItemControl::*notice)());
    void RebuildBarsOfLinksWithoutControls();

    Integer FCategory = -1;
    bool FActionCaption = false;   // set while the action supplies the caption
    // Set when the item is freed because its owner is: its siblings go too, unannounced, so it
    // must not touch the ones it links to.
    bool FFreedWithOwner = false;
    AnsiString FCaption;

private:
    std::unique_ptr<TdxBarItemActionLink> FActionLink;
    TdxBarItemAlign FAlign = TdxBarItemAlign::iaLeft;
    AnsiString FDescription;
    bool FEnabled = true;
    AnsiString FHint;
    Integer FHelpContext = 0;
    Integer FImageIndex = -1;
    TdxBarItemVisible FVisible = ivAlways;
    TdxBarItemVisible FLoadedVisible = ivAlways;
    TdxBarItemMergeKind FMergeKind = mkAdd;
    Integer FMergeOrder = 0;
    TdxBarPaintStyle FPaintStyle = psStandard;
    TShortCut FShortCut = 0;
    bool FShowCaption = true;
    std::unique_ptr<TBitmap> FGlyph, FLargeGlyph;
    std::vector<TdxBarItemLink*> FLinks;  // links; each link joins and leaves by itself
    mutable std::unique_ptr<TdxBarItemStylesData> FStylesData;  // made on first use
    TdxBarScreenTip* FScreenTip = nullptr;  // watched link
};

// The plain caption a hint follows: the first "&" and the first "..." removed.
AnsiString PlainItemCaption(const AnsiString& caption);
