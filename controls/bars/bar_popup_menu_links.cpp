/*
 * Brings context-menu requests and shortcuts from a form's controls to the bar popup menus linked
 * with them. Both kinds of request go through the collection's Search, which asks the matching
 * links in turn until one answers true; if none does, the parent manager's collection gets the
 * same request. A link holds plain pointers to its control and menu: the setters request free
 * notification for the manager, which has to pass removals on to ComponentRemoved, or the pointers
 * would dangle.
 */
#include "controls/bars/bar_popup_menu_links.h"

#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_popup_menu.h"
#include "platform/forms/control.h"
#include "platform/forms/win_control.h"
#include "platform/user/caret.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

template <> void ClassDescription<TdxBarPopupMenuLink>::Describe(TClassTables& t)
{
    using L = TdxBarPopupMenuLink;
    t.Property("Control", &L::GetControl, &L::SetControl);
    t.Property("PopupMenu", &L::GetPopupMenu, &L::SetPopupMenu);
    t.Property("ProcessChildren", &L::GetProcessChildren, &L::SetProcessChildren).Default(true);
    t.Field("OnAction", &L::OnAction);
}
IMPLEMENT_CLASS(TdxBarPopupMenuLink)

template <> void ClassDescription<TdxBarPopupMenuLinks>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarPopupMenuLinks)

namespace
{
// A control's own context-popup handling is protected; a member pointer taken through a
// derived class reaches it with the usual virtual dispatch.
struct TContextPopupAccess : TControl
{
    using TControl::DoContextPopup;
};

void RunContextPopup(TControl* control, TPoint p, bool& handled)
{
    void (TControl::*doContextPopup)(TPoint, bool&) = &TContextPopupAccess::DoContextPopup;
    (control->*doContextPopup)(p, handled);
}

bool IsInside(TWinControl* value, TWinControl* owner)
{
    // With both windows created the handles decide, at any depth; otherwise the Parent chain does,
    // and no window is created just to ask. Either way an owner counts as inside itself.
    if (value->HandleAllocated() && owner->HandleAllocated())
        return value->Handle() == owner->Handle() || IsChild(owner->Handle(), value->Handle());
    for (TWinControl* c = value; c != nullptr; c = c->GetParent())
        if (c == owner)
            return true;
    return false;
}

// Whether the window and every parent above it take input.
bool IsWindowChainTakingInput(HWND wnd)
{
    // For a top-level window GetParent can return its owner, so the climb stops at the first
    // window without WS_CHILD; a disabled owner form does not count.
    for (HWND w = wnd; w != nullptr; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) != 0 ? GetParent(w) : nullptr)
        if (!IsWindowEnabled(w))
            return false;
    return true;
}

// The window that stands for a control: its own, else its parent's.
HWND WindowOf(TControl* control)
{
    for (TControl* c = control; c != nullptr; c = c->GetParent())
        if (auto* windowed = dynamic_cast<TWinControl*>(c); windowed != nullptr && windowed->HandleAllocated())
            return windowed->Handle();
    return nullptr;
}

bool Contains(TWinControl* outer, HWND wnd)
{
    return outer != nullptr && wnd != nullptr && outer->HandleAllocated() &&
           (outer->Handle() == wnd || IsChild(outer->Handle(), wnd));
}
} // namespace

// --- Link ----------------------------------------------------------------------------------------

TdxBarManager* TdxBarPopupMenuLink::GetBarManager() const
{
    auto* links = static_cast<TdxBarPopupMenuLinks*>(Collection());
    return links != nullptr ? links->GetBarManager() : nullptr;
}

void TdxBarPopupMenuLink::SetControl(TWinControl* value)
{
    TdxBarManager* manager = GetBarManager();
    auto* owner = manager != nullptr ? dynamic_cast<TWinControl*>(manager->Owner()) : nullptr;
    if (value != nullptr && (owner == nullptr || !IsInside(value, owner)))
        value = nullptr;
    FControl = value;
    if (value != nullptr && manager != nullptr)
        value->FreeNotification(manager);
}

void TdxBarPopupMenuLink::SetPopupMenu(TdxBarPopupMenu* value)
{
    FPopupMenu = value;
    if (TdxBarManager* manager = GetBarManager(); value != nullptr && manager != nullptr)
        value->FreeNotification(manager);
}

void TdxBarPopupMenuLink::ComponentRemoved(TComponent* component)
{
    if (component == FControl)
        FControl = nullptr;
    if (component == FPopupMenu)
        FPopupMenu = nullptr;
}

void TdxBarPopupMenuLink::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarPopupMenuLink*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    TdxBarManager* manager = GetBarManager();
    TComponent* root = manager != nullptr ? manager->Owner() : nullptr;
    auto find = [root](TComponent* named) -> TComponent* {
        // A link copied from another form binds to the components of the same name under this
        // manager's owner, not to the originals. A missing name or match gives null, as does a
        // component of another class in the casts below.
        return root != nullptr && named != nullptr && !named->Name().empty() ? root->FindComponent(named->Name())
                                                                             : nullptr;
    };
    SetControl(dynamic_cast<TWinControl*>(find(other->GetControl())));
    SetPopupMenu(dynamic_cast<TdxBarPopupMenu*>(find(other->GetPopupMenu())));
    FProcessChildren = other->FProcessChildren;
}

bool TdxBarPopupMenuLink::ShowPopup(HWND window, TPoint p)
{
    if (FControl == nullptr || !FControl->HandleAllocated())
        return false;
    // The request is served here: the window's own context menu must not follow.
    MSG pending{};
    while (PeekMessage(&pending, window, WM_CONTEXTMENU, WM_CONTEXTMENU, PM_REMOVE)) {
    }
    const bool byMouse = p.X != -1;
    if (!byMouse) {
        // The caret position is in client coordinates of the window that owns the caret, so it
        // serves only when that is this window. Both branches leave p in window's client
        // coordinates.
        TPoint caret{};
        p = CaretOwner() == window && GetCaretPos(&caret) ? caret : TPoint{0, 0};
    } else {
        ScreenToClient(window, &p);
    }
    // The request may have come from a child window: point (5, 5) in a child placed at (10, 20) in
    // the linked control becomes (15, 25).
    MapWindowPoints(window, FControl->Handle(), &p, 1);
    bool handled = false;
    RunContextPopup(FControl, p, handled);
    if (handled)
        return true;
    // The handler may change the point and allowPopup. If it sets allowPopup without a menu,
    // nothing opens, but the request still counts as served and the search ends.
    bool allowPopup = FPopupMenu != nullptr;
    if (OnAction)
        OnAction(this, p.X, p.Y, byMouse, allowPopup);
    if (allowPopup && FPopupMenu != nullptr && FControl != nullptr) {
        if (IsWindowChainTakingInput(window))
            SetFocus(window);
        const TPoint screen = FControl->ClientToScreen(p);
        FPopupMenu->Popup(screen.X, screen.Y);
    }
    // Popup may have run commands that edit the links, so the answer comes from a local and no
    // member is read after it.
    return allowPopup;
}

bool TdxBarPopupMenuLink::IsShortCut(TShortCut shortCut)
{
    bool allowPopup = FPopupMenu != nullptr;
    if (OnAction) {
        // The handler may overwrite these coordinates, but a shortcut check drops them and uses
        // just its allowPopup.
        int x = -1, y = -1;
        OnAction(this, x, y, false, allowPopup);
    }
    return allowPopup && FPopupMenu != nullptr && FPopupMenu->IsShortCut(shortCut);
}

// --- Collection ----------------------------------------------------------------------------------

TdxBarPopupMenuLinks::TdxBarPopupMenuLinks(TdxBarManager* manager)
    : TOwnedCollection(manager, ClassOf<TdxBarPopupMenuLink>()), FManager(manager)
{
}

// Two passes make a direct link win whatever the collection order: with link 0 on a panel and link
// 1 on an edit inside it, a request from the edit asks link 1 first, then link 0. Count is read
// again on each turn because an answer may change it.
template <typename Ask> bool TdxBarPopupMenuLinks::Search(TControl* control, HWND window, Ask ask)
{
    // Indexes, not pointers: an answer may run a menu whose commands edit the links.
    for (Integer i = 0; i < Count(); ++i)
        if (GetLink(i)->GetControl() == control && control != nullptr && ask(GetLink(i)))
            return true;
    for (Integer i = 0; i < Count(); ++i) {
        TdxBarPopupMenuLink* link = GetLink(i);
        // Links on control itself had their turn in the first pass and are skipped. A null window
        // matches nothing here.
        if (link->GetProcessChildren() && link->GetControl() != control && Contains(link->GetControl(), window) &&
            ask(link))
            return true;
    }
    return false;
}

bool TdxBarPopupMenuLinks::IsShortCut(TControl* control, TShortCut shortCut)
{
    // A control without a window of its own is located through its nearest parent that has one, so
    // ProcessChildren links still find it.
    if (Search(control, WindowOf(control), [&](TdxBarPopupMenuLink* link) { return link->IsShortCut(shortCut); }))
        return true;
    TdxBarManager* parent = FManager->GetParentBarManager();
    return parent != nullptr && parent->GetPopupMenuLinks()->IsShortCut(control, shortCut);
}

bool TdxBarPopupMenuLinks::ShowPopup(TControl* control, HWND window, TPoint p)
{
    if (FManager->IsDesigning())
        return false;
    if (Search(control, window, [&](TdxBarPopupMenuLink* link) { return link->ShowPopup(window, p); }))
        return true;
    TdxBarManager* parent = FManager->GetParentBarManager();
    return parent != nullptr && parent->GetPopupMenuLinks()->ShowPopup(control, window, p);
}

void TdxBarPopupMenuLinks::ComponentRemoved(TComponent* component)
{
    // Several links may share one control or menu, so the loop does not stop at a match.
    for (Integer i = 0; i < Count(); ++i)
        GetLink(i)->ComponentRemoved(component);
}
