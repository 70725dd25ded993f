#pragma once

#include "controls/pagecontrol/pc_types.h"
#include "platform/classes/persistent.h"
#include "platform/forms/colors.h"
#include "platform/rtl/string_list.h"

#include <memory>
#include <vector>

class TBitmap;
class TcxCustomTabControl;
class TcxTabs;

// One tab: its caption, colour, image and state flags, and the geometry the layout computed for
// it. Owned by its TcxTabs; freeing it directly removes it from the list.
class TcxTab : public TPersistent
{
    DECLARE_CLASS(TcxTab, TPersistent)

public:
    TcxTab(TcxTabs* owner, int listIndex);
    ~TcxTab() override;

    void AssignTo(TPersistent* dest) override;

    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // Stores the caption without telling anyone.
    void SetCaptionRaw(const AnsiString& value) { FCaption = value; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetHighlighted() const { return FHighlighted; }
    void SetHighlighted(bool value);
    // The effective index: the control's image index for this tab.
    int GetImageIndex() const;
    int GetRawImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    bool GetSelected() const { return FSelected; }
    void SetSelected(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    TObject* GetLinkedObject() const { return FLinkedObject; }
    void SetLinkedObject(TObject* value) { FLinkedObject = value; }

    int GetListIndex() const { return FListIndex; }
    TcxTabs* GetOwnerTabs() const { return FOwner; }
    TcxCustomTabControl* GetControl() const;
    int GetVisibleIndex() const;
    bool IsMainTab() const;
    bool IsHot() const;
    bool IsPressed() const;
    bool IsFocused() const;
    bool IsEnabledNow() const;
    int RowExtent() const;
    TRect NormalRect() const;
    TRect TabRect();
    TRect ShownRect();
    bool IsShown() { return !IsRectEmpty(ShownRect()); }
    // 0 top, 1 bottom, 2 left, 3 right.
    int Side() const;
    int OrientationCode() const;

    void Changed(TcxPCTabChangeKind kind);
    TBitmap* GetContentBitmap() const { return FContentBitmap.get(); }
    void CreateContentBitmap();
    void FreeContentBitmap();
    TBitmap* GetRotatedCaptionCache() const { return FRotatedCaptionCache.get(); }
    void SetRotatedCaptionCache(std::unique_ptr<TBitmap> bitmap);
    void FreeRotatedCaption();

    TabPlacement Placement;
    int LayoutRow = 0;
    int DisplayRow = 0;

private:
    friend class TcxTabs;
    friend struct ClassDescription<TcxTab>;
    bool IsImageIndexStored() const { return FImageIndex != FListIndex; }

    AnsiString FCaption;
    TColor FColor = clDefault;
    bool FEnabled = true;
    bool FHighlighted = false;
    int FImageIndex;
    int FListIndex;
    TObject* FLinkedObject = nullptr;  // link; the string list's object slot, not owned
    std::unique_ptr<TBitmap> FContentBitmap;
    bool FSelected = false;
    TcxTabs* FOwner;  // link; the owning list
    std::unique_ptr<TBitmap> FRotatedCaptionCache;
    bool FVisible = true;
};

// The ordered list of all tabs, a string list of their captions.
class TcxTabs : public TStrings
{
public:
    explicit TcxTabs(TcxCustomTabControl* control);
    ~TcxTabs() override;
    TcxTabs(const TcxTabs&) = delete;
    TcxTabs& operator=(const TcxTabs&) = delete;

    void Clear() override;
    void Delete(Integer index) override;
    void Insert(Integer index, const AnsiString& caption) override;
    void Move(Integer curIndex, Integer newIndex) override;
    void Put(Integer index, const AnsiString& caption) override;
    void PutObject(Integer index, TObject* object) override;

    Integer GetCount() const override { return Integer(FTabs.size()); }
    TcxTab* GetTab(int index) const;
    TcxTab* GetVisibleTab(int visibleIndex) const;
    int VisibleCount() const;
    TcxCustomTabControl* GetControl() const { return FControl; }
    void TabChanged(int visibleIndex, TcxPCTabChangeKind kind);
    void SetHotTab(int visibleIndex);
    void UpdateMainTab();
    void SetFocusedTab(int visibleIndex);
    void FreeRotatedCaptions();
    void RefreshImageTabs();

    int ComputedTabHeight = 0;

protected:
    AnsiString Get(Integer index) const override;
    TObject* GetObject(Integer index) const override;

private:
    friend class TcxTab;
    void CheckIndex(int index, std::string_view operation) const;
    void RemoveSlot(int index);
    void Renumber(int first, int last);
    void RebuildVisible();

    bool FTabFreeing = false;
    TcxCustomTabControl* FControl;  // link; the owner
    std::vector<TcxTab*> FTabs;     // owned
    bool FDeleting = false;
};

// The list indexes of the visible tabs, ascending and without duplicates.
class TcxVisibleTabList
{
public:
    explicit TcxVisibleTabList(TcxCustomTabControl* control) : FControl(control) {}

    int Count() const { return int(FItems.size()); }
    int GetTab(int visibleIndex) const;
    // A lower-bound search: the position where listIndex stands or would be inserted.
    bool Find(int listIndex, int& position) const;
    void Add(int listIndex);
    void Remove(int listIndex);
    int IndexOf(int listIndex) const;
    void Rebuild();
    const std::vector<int>& Items() const { return FItems; }

private:
    TcxCustomTabControl* FControl;  // link; the owner
    std::vector<int> FItems;
};

// A lower-bound search of sorted values; found when the entry at the answered position equals
// the value.
bool FindInSortedIndexes(const std::vector<int>& items, int value, int& position);
