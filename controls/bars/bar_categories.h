#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/rtl/string_list.h"

// The settings a category carries beyond its name; created on first need, owned by the list.
struct TdxBarCategoryData : public TObject
{
    TdxBarItemVisible ItemsVisible = ivAlways;
    TdxBarItemVisible LoadedItemsVisible = ivAlways;
    bool HasLoadedItemsVisible = false;
    bool Visible = true;
};

// The manager's categories. Items keep only their category's index, so every insertion,
// deletion, exchange and move of a category renumbers the items.
class TdxBarManagerCategories : public TStringList
{
public:
    explicit TdxBarManagerCategories(TdxBarManager* manager);
    ~TdxBarManagerCategories() override;

    void Clear() override;
    void Delete(Integer index) override;
    void Exchange(Integer index1, Integer index2) override;
    void Insert(Integer index, const AnsiString& s) override;
    void InsertObject(Integer index, const AnsiString& s, TObject* object) override;
    void Move(Integer curIndex, Integer newIndex) override;

    // Every item of category from gets category to, written directly.
    void SetItemsCategory(Integer from, Integer to);
    TdxBarCategoryData* GetData(Integer index) const;
    TdxBarCategoryData* GetOrCreateData(Integer index);
    TdxBarManager* GetBarManager() const { return FBarManager; }

private:
    void FreeAllData();

    TdxBarManager* FBarManager;  // link; the manager owns the list
    bool FMoving = false;
};
