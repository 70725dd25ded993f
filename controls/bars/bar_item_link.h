#pragma once

#include "controls/bars/bar_caption_measure.h"
#include "controls/bars/bar_component.h"
#include "controls/bars/bars_fwd.h"
#include "platform/classes/collection.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/geometry.h"

#include <memory>

class TBitmap;

enum TdxBarUserDefine : unsigned char
{
    udCaption,
    udGlyph,
    udPaintStyle,
    udWidth
};
using TdxBarUserDefines = TSet<TdxBarUserDefine>;

enum TdxBarButtonGroupPosition : unsigned char
{
    bgpNone,
    bgpStart,
    bgpMember
};

enum TdxBarItemPosition : unsigned char
{
    ipBeginsNewRow,
    ipBeginsNewColumn,
    ipContinuesRow
};

enum TdxBarItemViewLevel : unsigned char
{
    ivlLargeIconWithText,
    ivlSmallIconWithText,
    ivlSmallIcon,
    ivlControlOnly
};
using TdxBarItemViewLevels = TSet<TdxBarItemViewLevel>;
inline constexpr TdxBarItemViewLevels kAllViewLevels{ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon,
                                                      ivlControlOnly};

// One placement of a command on a bar or menu: it may override the command's caption, paint
// style and width for that place and carries the place-bound settings and the recent-use data.
class TdxBarItemLink : public TCollectionItem, public IdxBarSelectableItem
{
    DECLARE_CLASS(TdxBarItemLink, TCollectionItem)

public:
    explicit TdxBarItemLink(TCollection* collection);
    ~TdxBarItemLink() override;

    TdxBarItem* GetItem() const { return FItem; }
    // Relinks; nil frees the link; an owner that refuses the item raises its text.
    void SetItem(TdxBarItem* value);
    TdxBarItemLinks* GetLinks() const;
    TdxBarManager* GetBarManager() const override;

    bool GetBeginGroup() const;              // the effective mark, see the collection's shown list
    bool GetBeginGroupValue() const { return FBeginGroup; }
    void SetBeginGroup(bool value);
    TdxBarButtonGroupPosition GetButtonGroup() const { return FButtonGroup; }
    void SetButtonGroup(TdxBarButtonGroupPosition value);
    bool GetMostRecentlyUsed() const { return FMostRecentlyUsed; }
    void SetMostRecentlyUsed(bool value);
    TdxBarItemPosition GetPosition() const { return FPosition; }
    void SetPosition(TdxBarItemPosition value);
    const AnsiString& GetUserCaption() const { return FUserCaption; }
    void SetUserCaption(const AnsiString& value);
    TdxBarUserDefines GetUserDefine() const { return FUserDefine; }
    void SetUserDefine(TdxBarUserDefines value);
    TdxBarPaintStyle GetUserPaintStyle() const { return FUserPaintStyle; }
    void SetUserPaintStyle(TdxBarPaintStyle value);
    // The user's own glyph for this place, made on first use; its changes reach the control.
    TBitmap* GetUserGlyph();
    // Copies the glyph and marks it the user's.
    void SetUserGlyph(TBitmap* value);
    // The glyph this place shows: the user's when set (or without an item), else the item's.
    TBitmap* GetGlyph();
    bool HasUserGlyph() const { return FUserGlyph != nullptr; }
    Integer GetUserWidth() const { return FUserWidth; }
    void SetUserWidth(Integer value);
    TdxBarItemViewLevels GetViewLevels() const { return FViewLevels; }
    void SetViewLevels(TdxBarItemViewLevels value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);

    const AnsiString& GetCaption() const;
    TdxBarPaintStyle GetPaintStyle() const;
    Integer GetEffectiveWidth() const;
    Integer GetShowableIndex() const;
    Integer GetShownIndex() const;
    bool IsShowable() const;
    TdxBarItemLink* GetOriginLink() { return FOriginLink != nullptr ? FOriginLink : this; }
    TdxBarItemLink* FOriginLink = nullptr;
    NativeInt Data = 0;
    // The bar whose merge made this link (nil for a link of the design); unmerging that bar frees it.
    TdxBar* CreatedFromMergingWith = nullptr;

    // Recent-use data.
    Integer UseCount = 0;
    Integer PrevRecentIndex = -1;
    Integer LoadedUseCount = 0;
    Integer LoadedRecentIndex = -1;
    bool LoadedVisible = true;
    // Set while drag and drop places a copy of this link: checks against duplicates skip it.
    bool Moving = false;
    AnsiString LoadedItemName;
    Integer GetRecentIndex() const;
    void BringToTopInRecentList(bool countUse);
    void MoveToEndOfRecentList();

    void Assign(TPersistent* source) override;
    // A link dragged away hands its group start on to the next showable link.
    void TransferBeginGroupOnRemove();

    // --- The customizing selection ------------------------------------------------------------
    bool CanDeleteSelection(bool) override { return true; }
    bool DeleteSelection(bool flag) override;
    // Copies the design controller's popup link's state for the action.
    void ExecuteCustomizingAction(int action) override;
    TObject* GetInstance() override { return this; }
    void AddOwnerObjects(TdxObjectList& list) override;
    IdxBarSelectableItem* GetNextSelectableItem() override;
    TObject* GetSelectableParent() override;
    TdxBarCustomizingActions GetSupportedActions() override;
    void Invalidate() override;
    bool IsSelected() override;
    void SelectComponent(int operation) override;
    bool SelectParentComponent() override;
    void SelectionChanged() override;

    // --- The visual side: the item control that shows the link on its bar window ------------------
    TdxBarItemControl* GetControl() const { return FControl; }
    // The bar window of the collection; nil while it shows on none.
    TCustomdxBarControl* GetBarControl() const;
    // Makes the control of the item's registered control class (none for an unregistered class),
    // or binds again the control kept from the menu's last opening when it is still of that class.
    void CreateControl();
    // Frees the control shown now (one kept from a closed menu goes with the link or its item).
    void DestroyControl();
    // A closing menu's link keeps a plain button's control, unbound, for the next opening instead
    // of freeing it; GetControl answers nil meanwhile. Any other control is freed.
    void PutControlAside();
    const TRect& GetItemRect() const { return FItemRect; }
    // Stores the rectangle and lets the control recompute its draw parameters and parts.
    void SetItemRect(const TRect& value);
    // As SetItemRect, right after the control's CalcWidth: its draw parameters are current but
    // for what follows the rectangle.
    void SetSizedItemRect(const TRect& value);

protected:
    void DefineProperties(TFiler& filer) override;

private:
    friend class TdxBarItemLinks;
    friend class TdxBarItem;
    friend class TdxBarItemControl;
    void ReadItemName(TReader& reader);
    void WriteItemName(TWriter& writer);
    void DetachItem();

    TdxBarItem* FItem = nullptr;  // link; the item drops its links before it goes
    TdxBarItemControl* FControl = nullptr;  // owned
    TdxBarItemControl* FKeptControl = nullptr;  // owned; unbound while the menu is closed
    TRect FItemRect{};
    bool FBeginGroup = false;
    TdxBarButtonGroupPosition FButtonGroup = bgpNone;
    bool FMostRecentlyUsed = true;
    TdxBarItemPosition FPosition = ipBeginsNewRow;
    AnsiString FUserCaption;
    std::unique_ptr<TBitmap> FUserGlyph;
    TdxBarUserDefines FUserDefine;
    TdxBarPaintStyle FUserPaintStyle = psStandard;
    Integer FUserWidth = 0;
    TdxBarItemViewLevels FViewLevels = kAllViewLevels;
    bool FVisible = true;
    TdxBarCaptionMeasure FCaptionMeasure;  // kept for the controls made for this link
};
