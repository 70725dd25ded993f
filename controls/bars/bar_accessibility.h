#pragma once

#include "controls/foundation/accessibility.h"

#include <vector>

class TdxBarAccessibilityHelper;
class TdxBarManager;

// The bar helpers' interface: what the navigation controller keeps as its selected object and the
// selected object's parent. It gives the helper behind it and takes the owner's destruction.
class IdxBarAccessibilityHelper : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{5AE17753-A04D-4496-B5A3-08B2CEDE40F7}");
    virtual TdxBarAccessibilityHelper* GetBarHelper() = 0;
    virtual void OwnerObjectDestroyed() = 0;

protected:
    ~IdxBarAccessibilityHelper() = default;
};
using TdxBarHelperRef = InterfacePtr<IdxBarAccessibilityHelper>;

// The four directions of keyboard navigation: andLeft 0, andUp 1, andRight 2, andDown 3 (andPrev
// and andNext are no geometric directions).
inline constexpr int kNavigationDirectionCount = 4;
// Moving the origin far to the opposite side for a wrapping search keeps it inside these bounds.
inline constexpr int kNavigationWrapEdge = 0x3FFFFFFF;

// The common base of the helpers of bar objects (dock sites, bar windows, the mark, caption
// buttons, item controls): besides describing its element it knows how the element takes part in
// keyboard navigation (selection, keys, its neighbours in four directions and in tab order).
class TdxBarAccessibilityHelper : public TcxAccessibilityHelper, public IdxBarAccessibilityHelper
{
    DECLARE_CLASS(TdxBarAccessibilityHelper, TcxAccessibilityHelper)

public:
    explicit TdxBarAccessibilityHelper(TObject* ownerObject) : TcxAccessibilityHelper(ownerObject) {}

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxAccessibilityHelper::_AddRef(); }
    Integer _Release() override { return TcxAccessibilityHelper::_Release(); }
    TdxBarAccessibilityHelper* GetBarHelper() override { return this; }
    // The owner is gone: the navigation controller forgets this helper at once.
    void OwnerObjectDestroyed() override;

    // --- Navigation operations -------------------------------------------------------------
    virtual bool CanUseKeyboardNavigation() { return true; }
    // Abstract: raise with an empty message when a helper does not answer them.
    virtual TdxBarManager* GetBarManager();
    virtual TdxBarAccessibilityHelper* GetDefaultSelectable();
    virtual TdxBarAccessibilityHelper* GetNextHelperInDirection(int direction);
    // The key may be changed for the steps that follow an unhandled key.
    virtual bool HandleKey(Word&) { return false; }
    virtual bool IsNavigationContainer() { return false; }
    virtual bool WantsKey(Word) { return false; }
    virtual void Select(bool byKey);
    virtual void Unselect(TdxBarAccessibilityHelper* next);
    virtual TdxBarAccessibilityHelper* GetNavigationChild(int index) { return GetChildBarHelper(index); }
    virtual int GetNavigationChildCount() { return GetChildCount(); }
    virtual int GetNavigationChildIndex(TdxBarAccessibilityHelper* child) { return IndexOfChild(child); }

    bool GetSelectable() override { return false; }
    // The child's position among GetChild's answers, -1 when it is none of them.
    Integer IndexOfChild(TcxAccessibilityHelper* child) override;

    // --- Tree ---------------------------------------------------------------------------------
    TdxBarAccessibilityHelper* GetParentBarHelper();
    TdxBarAccessibilityHelper* GetChildBarHelper(int index);
    TdxBarAccessibilityHelper* GetRootHelper();
    // Depth first: a container answers the first hit among its children, a leaf itself when it
    // is selectable.
    TdxBarAccessibilityHelper* GetFirstSelectableHelper();
    bool IsSelectedInNavigation();
    // The next selectable element in tab order, through nested containers, wrapping at the root.
    TdxBarAccessibilityHelper* GetNextSelectableSibling(bool forward);

    static TdxBarAccessibilityHelper* Of(TcxAccessibilityHelper* helper);
};

// The leaves of subtree lying in direction from the origin's rectangle r (the origin itself and
// invisible helpers skipped; containers entered). With requireOverlap, up and down need a
// horizontal overlap with r and left and right a vertical one.
void CollectHelpersInDirection(TdxBarAccessibilityHelper* origin, TdxBarAccessibilityHelper* subtree,
                               std::vector<TdxBarAccessibilityHelper*>& list, bool requireOverlap, int direction,
                               const TRect& r);
// The nearest candidate in direction from the origin's screen bounds, nil for none.
TdxBarAccessibilityHelper* FindNearestHelperInDirection(TdxBarAccessibilityHelper* origin,
                                                        const std::vector<TdxBarAccessibilityHelper*>& candidates,
                                                        int direction, bool wrapAround);
// The rectangle form of the search: the index of the winner, -1 for none. A candidate at a
// distance of 0 or more wins over a farther one; at equal distance the one whose centre deviates
// less from the direction. Wrapping (left and right only) moves the origin whole to the far
// opposite side, keeping its size, and searches once more.
int FindNearestRectInDirection(const TRect& origin, const std::vector<TRect>& candidates, int direction,
                               bool wrapAround);
// The two measures of one candidate: the gap along the direction and the angle (degrees, 0..180)
// between the direction and the line joining the centres.
long long DirectionDistance(const TRect& origin, const TRect& candidate, int direction);
double DirectionDeviation(const TRect& origin, const TRect& candidate, int direction);

// The helpers of bar objects are made on first use and kept here, one per owner and slot, until
// the owner is destroyed. Slot 0 is the object's own helper; a toolbar window keeps its mark's
// helper and its caption buttons' helpers in further slots.
inline constexpr int kHelperSlotOwner = 0;
inline constexpr int kHelperSlotMark = 1;
inline constexpr int kHelperSlotCaptionButtons = 2;
inline constexpr int kHelperSlotCaptionButton = 16;  // + the button's index

using TdxBarAccessibilityHelperFactory = TdxBarAccessibilityHelper* (*)(TObject* owner, int slot);
// The factory used for an owner's slot, chosen by the owner (a bar window's
// GetAccessibilityHelperClass names a class registered here).
void RegisterBarAccessibilityHelperClass(TClass helperClass, TdxBarAccessibilityHelperFactory factory);
TdxBarAccessibilityHelperFactory FindBarAccessibilityHelperFactory(TClass helperClass);
// The chooser for owners that are not bar windows (dock sites, item controls, the extra slots).
using TdxBarAccessibilityHelperChooser = TdxBarAccessibilityHelper* (*)(TObject* owner, int slot);
void SetBarAccessibilityHelperChooser(TdxBarAccessibilityHelperChooser chooser);
// The chooser in use, so that a library can put its own in front of it and back again.
TdxBarAccessibilityHelperChooser GetBarAccessibilityHelperChooser();

// The helper of an owner's slot, made on first use; nil when the owner has none.
TdxBarAccessibilityHelper* QueryBarAccessibilityHelper(TObject* owner, int slot = kHelperSlotOwner);
// The helper already made, without making one.
TdxBarAccessibilityHelper* FindBarAccessibilityHelper(TObject* owner, int slot = kHelperSlotOwner);
// The owner goes: each of its helpers is told and released.
void ReleaseBarAccessibilityHelpers(TObject* owner);
int BarAccessibilityHelperCount();
