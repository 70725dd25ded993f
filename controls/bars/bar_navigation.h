#pragma once

#include "controls/bars/bar_accessibility.h"

class TCustomdxBarControl;

// The one coordinator of keyboard navigation over bars, menus and (later) ribbon parts: it tells
// whether a key belongs to navigation, turns a key into a change of the selected helper, and holds
// the selected helper and its parent while no bar window is active (once a bar window is active,
// its selected item control is the selection). Alt or F10 start it; a mouse press ends it.
class TdxBarNavigationController : public TObject
{
    DECLARE_CLASS(TdxBarNavigationController, TObject)

public:
    // The bar window that owns the keyboard selection now: the head of the active chain when it
    // has a window, its window chain is enabled and it is not customizing; else nil.
    TCustomdxBarControl* GetActiveBarControl();
    TdxBarAccessibilityHelper* GetSelectedObject();
    TdxBarAccessibilityHelper* GetSelectedObjectParent();
    // Arrows, and Tab while Ctrl is not held.
    static bool IsNavigationKey(Word key);
    bool WantsKey(Word key);
    // Wanted, and the selected object's parent lets navigation go on (a bar whose in-place editor
    // edits does not: the editor gets the keys).
    bool CanHandleKey(Word key);
    // Parent and selected are found when nil.
    void HandleNavigationKey(Word key, TdxBarAccessibilityHelper* parent = nullptr,
                             TdxBarAccessibilityHelper* selected = nullptr);
    void ChangeSelectedObject(bool byTab, TdxBarAccessibilityHelper* newObject, TdxBarAccessibilityHelper* oldObject);
    void StartNavigation(TdxBarAccessibilityHelper* root);
    void StopNavigation() { FActive = false; }
    // A helper whose owner is destroyed is forgotten; a forgotten parent takes the selection along.
    void DropHelper(TdxBarAccessibilityHelper* helper);
    bool GetActive() const { return FActive; }

    // Written by the helpers' Select and Unselect.
    void SetStoredSelection(TdxBarAccessibilityHelper* selected, TdxBarAccessibilityHelper* parent);
    TdxBarAccessibilityHelper* GetStoredSelectedObject() const;

private:
    bool FActive = false;
    TdxBarHelperRef FSelectedObject;
    TdxBarHelperRef FSelectedObjectParent;
};

// The controller of the process, made at library start-up and freed at shutdown; nil outside.
TdxBarNavigationController* GetBarNavigationController();

// The helper from which Alt or F10 start navigation at a window: first the lookup a ribbon
// installs (nil: none), else the helper of the main menu bar window of the window's manager.
using TdxBarKeyboardEntryLookup = TdxBarAccessibilityHelper* (*)(HWND wnd);
extern TdxBarKeyboardEntryLookup BarKeyboardEntryLookup;
TdxBarAccessibilityHelper* GetKeyboardEntryHelper(HWND wnd);

// Library start-up and shutdown: the controller and its seams in the keyboard and mouse hooks.
void InitializeBarNavigation();
void FinalizeBarNavigation();
