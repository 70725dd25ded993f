#pragma once

#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bar_sub_items.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmap;

// The four 16 x 16 glyphs a system menu shows beside its commands (drawn in code, black on a
// transparent ground): close, restore, maximise, minimise, in the order of the menu bitmaps 8..11.
enum TdxBarSystemMenuGlyph
{
    smgClose,
    smgRestore,
    smgMaximize,
    smgMinimize
};
std::unique_ptr<TBitmap> CreateSystemMenuGlyph(TdxBarSystemMenuGlyph glyph);

// The icon item a maximised MDI child shows on the main menu bar: a sub-item whose menu repeats the
// child window's system menu, rebuilt each time it opens.
class TSystemMenuSubItem : public TCustomdxBarSubItem
{
    DECLARE_CLASS(TSystemMenuSubItem, TCustomdxBarSubItem)

public:
    explicit TSystemMenuSubItem(TComponent* owner);
    ~TSystemMenuSubItem() override;

    HWND GetWindow() const { return FWindow; }
    void SetWindow(HWND value) { FWindow = value; }
    // Fills the links from the window's system menu (the buttons of the previous rebuild go).
    void RebuildFromSystemMenu();
    void OpeningClick() override;
    // The window's small icon (its big one when it has none); nullptr when it has neither.
    HICON GetWindowIcon() const;
    // The buttons and sub-items the last rebuild made.
    const std::vector<TdxBarItem*>& BuiltItems() const { return FBuiltItems; }

    // Where the system menu of a window comes from: GetSystemMenu unless a test gives a menu.
    static std::function<HMENU(HWND wnd)>& SystemMenuSource();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void FillLinks(TdxBarItemLinks* links, HMENU menu);
    void FreeBuiltItems();
    void CommandClick(TObject* sender);

    HWND FWindow = nullptr;
    std::vector<TdxBarItem*> FBuiltItems;  // owned by the item's owner; freed by the next rebuild
};

// The icon control of the system-menu item: the window's small icon in the system's small-icon
// size; never customized; a double click runs the menu's default command (closing the child).
class TSystemMenuSubItemControl : public TdxBarSubItemControl
{
    DECLARE_CLASS(TSystemMenuSubItemControl, TdxBarSubItemControl)

public:
    explicit TSystemMenuSubItemControl(TdxBarItemLink* link) : TdxBarSubItemControl(link) {}

    bool BelongsToManager() override { return false; }
    bool CanSelect() override;
    bool IsSubMenuItem() override { return false; }
    int GetWidth() override;
    int GetHeight() override;
    int GetHorzWidth() override { return GetWidth(); }
    int GetHorzHeight() override { return GetHeight(); }
    bool WantsDblClick() override { return true; }
    void DblClick() override;
    void DoPaint(const TRect& r, int paintType) override;
};
