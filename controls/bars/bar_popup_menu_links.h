#pragma once

#include "controls/bars/bars_fwd.h"
#include "platform/classes/collection.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

class TComponent;
class TControl;
class TWinControl;
class TdxBarPopupMenu;
class TdxBarPopupMenuLink;

// Asked before a linked popup menu opens (x and y in the control's client coordinates, -1 for a
// shortcut check) or before it is offered a shortcut: it may move the menu or veto it.
using TdxBarPopupMenuLinkActionEvent =
    TDelegate<void(TdxBarPopupMenuLink* sender, int& x, int& y, bool clickedByMouse, bool& allowPopup)>;

// Ties a control of the manager's form to a bar popup menu: a right click or the context-menu key
// on the control (and, with ProcessChildren, on any control inside it) opens the menu, and the
// menu's shortcuts work while such a control has the focus.
class TdxBarPopupMenuLink : public TCollectionItem
{
    DECLARE_CLASS(TdxBarPopupMenuLink, TCollectionItem)

public:
    explicit TdxBarPopupMenuLink(TCollection* collection) : TCollectionItem(collection) {}

    TWinControl* GetControl() const { return FControl; }
    // Only a control inside the manager's owner is taken; any other value clears the link.
    void SetControl(TWinControl* value);
    TdxBarPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TdxBarPopupMenu* value);
    bool GetProcessChildren() const { return FProcessChildren; }
    void SetProcessChildren(bool value) { FProcessChildren = value; }
    TdxBarPopupMenuLinkActionEvent OnAction;

    // Copies another link, finding its control and menu by name among this manager's form.
    void Assign(TPersistent* source) override;

    // Opens the menu for a context request that reached window at screen point p ((-1, y) for the
    // keyboard: at the caret, else at the window's corner). Answers whether the request was served.
    bool ShowPopup(HWND window, TPoint p);
    // Whether the menu takes the shortcut (running its command).
    bool IsShortCut(TShortCut shortCut);

    TdxBarManager* GetBarManager() const;
    // The manager saw a component go: the link forgets it.
    void ComponentRemoved(TComponent* component);

private:
    TWinControl* FControl = nullptr;      // link; cleared through the manager's free notification
    TdxBarPopupMenu* FPopupMenu = nullptr;  // link; likewise
    bool FProcessChildren = true;
};

// The manager's popup-menu links, searched for the control that asks: its own links first, then
// the links that serve controls inside theirs, then the links of the manager of the parent form.
class TdxBarPopupMenuLinks : public TOwnedCollection
{
    DECLARE_CLASS(TdxBarPopupMenuLinks, TOwnedCollection)

public:
    explicit TdxBarPopupMenuLinks(TdxBarManager* manager);

    TdxBarPopupMenuLink* Add() { return static_cast<TdxBarPopupMenuLink*>(TCollection::Add()); }
    TdxBarPopupMenuLink* GetLink(Integer index) const { return static_cast<TdxBarPopupMenuLink*>(Items(index)); }
    TdxBarManager* GetBarManager() const { return FManager; }

    bool IsShortCut(TControl* control, TShortCut shortCut);
    // window: the window the request came to; p as for a link's ShowPopup. False while designing.
    bool ShowPopup(TControl* control, HWND window, TPoint p);
    void ComponentRemoved(TComponent* component);

private:
    // Offers the request to the links of control, then to the ProcessChildren links whose control
    // contains window, until one answers True.
    template <typename Ask> bool Search(TControl* control, HWND window, Ask ask);

    TdxBarManager* FManager;  // link; the manager owns the collection
};
