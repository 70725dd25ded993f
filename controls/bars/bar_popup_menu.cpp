/*
 * Implements menus that open at a point on the screen, either on their own or dropped down from a
 * bar button. Each menu keeps its item links for its whole life, while the window showing them is
 * made anew by Popup and found again through the links' BarControl. The window's events lead to
 * DoPopup and DoCloseUp, which switch FIsPoppedUp, and Popup can run a message loop until that
 * flag falls. PopupFromControl and DropDownButtonMenu place their settings in members just before
 * Popup reads them and reset them afterwards.
 */
#include "controls/bars/bar_popup_menu.h"

#include "controls/bars/bar_button_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <vector>

// The application menu publishes all of these; only the plain popup menu adds UseRecentItems.
template <> void ClassDescription<TdxBarCustomPopupMenu>::Describe(TClassTables& t)
{
    using M = TdxBarCustomPopupMenu;
    t.Property("BackgroundBitmap", &M::GetBackgroundBitmap, &M::SetBackgroundBitmap);
    t.Property("BarManager", &M::GetMenuBarManager, &M::SetBarManager);
    t.Property("BarSize", &M::GetPopupBarSize, &M::SetBarSize).Default(0);
    // Stored only with an own font; otherwise the font is a copy of the manager's. Assigning Font
    // already turns UseOwnFont on through FontChanged, so a later assignment of true to that
    // property finds nothing to do.
    t.Property("Font", &M::GetFont, &M::SetFont).Stored(&M::GetUseOwnFont);
    t.Property("ItemLinks", &M::GetItemLinks, &M::SetItemLinks);
    t.Property("ItemOptions", &M::GetItemOptions, &M::SetItemOptions);
    t.Property("UseOwnFont", &M::GetUseOwnFont, &M::SetUseOwnFont).Default(false);
    t.Field("OnCloseUp", &M::OnCloseUp);
    t.Field("OnPaintBar", &M::OnPaintBar);
    t.Field("OnPopup", &M::OnPopup);
}
IMPLEMENT_CLASS(TdxBarCustomPopupMenu)

template <> void ClassDescription<TdxBarPopupMenu>::Describe(TClassTables& t)
{
    using M = TdxBarPopupMenu;
    // The default matches the constructor, which switches recent items off on the new links;
    // change the two together.
    t.Property("UseRecentItems", &M::GetUseRecentItems, &M::SetUseRecentItems).Default(false);
}
IMPLEMENT_CLASS(TdxBarPopupMenu)

namespace
{
// The mark of the message that wakes a waiting popup loop when its menu closes.
constexpr WPARAM kWakeLoop = 0x6478;
} // namespace

// Fails if no manager exists at all. Otherwise the owner's manager is taken, or else the first one
// in the list, which the check above has shown to be there.
TdxBarCustomPopupMenu::TdxBarCustomPopupMenu(TComponent* owner) : TdxBarComponent(owner)
{
    if (BarManagers().empty())
        throw Exception(AnsiString(SdxNoBarManagers));
    FBackgroundBitmap = std::make_unique<TBitmap>();
    TdxBarManager* manager = FindBarManagerOfOwner(owner);
    if (manager == nullptr)
        manager = BarManagers().front();
    // The base setter is called by name because this class's own one copies from FItemLinks, which
    // does not exist yet.
    TdxBarComponent::SetBarManager(manager);
    // Asks to be told when the manager is freed; Notification relies on it to drop the pointer.
    manager->FreeNotification(this);
    FMenuFont = std::make_unique<TFont>();
    FFont = std::make_unique<TFont>();
    FFontLock = true;
    FFont->Assign(manager->GetFont());
    FFontLock = false;
    // Hooked up only after the first Assign, so copying the manager's font does not count as
    // choosing an own one.
    FFont->OnChange = TNotifyEvent([this](TObject*) { FontChanged(); });
    FItemLinks = std::make_unique<TdxBarItemLinks>(manager, this);
    FItemLinks->SetUseRecentItems(false);
}

TdxBarCustomPopupMenu::~TdxBarCustomPopupMenu()
{
    // A menu still open goes first (its close-up notice reaches this object while it is whole).
    if (TdxBarSubMenuControl* menu = GetBarControl())
        menu->Close();
    // Buttons hold a plain pointer to their menu. Any button still pointing here would be left
    // with a dead one.
    if (TdxBarManager* manager = GetBarManager())
        for (int i = 0; i < manager->GetItemCount(); ++i)
            if (auto* button = dynamic_cast<TdxBarButton*>(manager->GetItem(i)); button != nullptr && button->DropDownMenu == this)
                button->DropDownMenu = nullptr;
    // The handler captures this, so it is detached before the members start to go. The links,
    // which were given this menu as their owner, are then freed while the rest of it still stands.
    FFont->OnChange = {};
    FItemLinks.reset();
}

TClass TdxBarCustomPopupMenu::GetControlClass()
{
    // Names the same class that CreateBarControl makes. Popup uses only the object, so a
    // descendant with another window has to change both.
    return ClassOf<TdxBarSubMenuControl>();
}

TClass TdxBarCustomPopupMenu::GetItemLinksClass()
{
    return ClassOf<TdxBarItemLinks>();
}

TdxBarSubMenuControl* TdxBarCustomPopupMenu::CreateBarControl()
{
    return new TdxBarSubMenuControl(GetBarManager());
}

void TdxBarCustomPopupMenu::DoPaintBar(TCanvas* canvas, const TRect& r)
{
    if (OnPaintBar)
        OnPaintBar(this, canvas, r);
}

void TdxBarCustomPopupMenu::Loaded()
{
    TdxBarComponent::Loaded();
    FItemLinks->ResolveLoadedItemNames();
    // The links' visibility and recent-use order read from the description wait until now.
    FItemLinks->ApplyLoadedRecentData(true);
}

void TdxBarCustomPopupMenu::SetItemLinks(TdxBarItemLinks* value)
{
    // Copies into the existing links object and never replaces it, so pointers to it stay valid.
    // Null and self-assignment are ignored.
    if (value != nullptr && value != FItemLinks.get())
        FItemLinks->Assign(value);
}

void TdxBarCustomPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TdxBarComponent::Notification(component, operation);
    if (operation != opRemove || component == nullptr || component != GetBarManager())
        return;
    // A manager frees its items (and with them the links' controls) before it says it goes, so the
    // links are empty by now; they and the menu only forget it. Without one the menu opens no more.
    FItemLinks->ForgetBarManager();
    // The base setter again, because this class's own one returns at once on null.
    TdxBarComponent::SetBarManager(nullptr);
}

void TdxBarCustomPopupMenu::SetBarManager(TdxBarManager* manager)
{
    // Null is ignored here, so a menu loses its manager only through Notification.
    if (manager == nullptr || manager == GetBarManager())
        return;
    if (TdxBarManager* old = GetBarManager())
        old->RemoveFreeNotification(this);
    TdxBarComponent::SetBarManager(manager);
    manager->FreeNotification(this);
    // Links are built for one manager, so a change means a new set. The old set is the source for
    // the three copying calls and is replaced last.
    auto links = std::make_unique<TdxBarItemLinks>(manager, this);
    links->SetUseRecentItems(FItemLinks->GetUseRecentItems());
    links->CopyOptions(*FItemLinks);
    links->Assign(FItemLinks.get());
    FItemLinks = std::move(links);
}

bool TdxBarCustomPopupMenu::CanContainItem(TdxBarItem* item, AnsiString& errorText)
{
    // An empty link is always accepted; for a real item the item itself decides and supplies the
    // error text.
    return item == nullptr || item->CanBePlacedOn(this, errorText);
}

TBitmap* TdxBarCustomPopupMenu::GetOwnBackground()
{
    // An empty bitmap counts as no background, which callers see as null.
    return FBackgroundBitmap->GetEmpty() ? nullptr : FBackgroundBitmap.get();
}

// --- Fonts ------------------------------------------------------------------------------------------

void TdxBarCustomPopupMenu::RefreshMenuFont()
{
    FMenuFont->Assign(FFont.get());
}

void TdxBarCustomPopupMenu::FontChanged()
{
    // Runs on each change of FFont. Without the lock the change came from outside: SetFont
    // assigns, this sets FUseOwnFont, and FMenuFont gets the copy. With the lock the change is the
    // menu's own doing and must not switch the option.
    if (!FFontLock)
        FUseOwnFont = true;
    if (FUseOwnFont)
        RefreshMenuFont();
}

void TdxBarCustomPopupMenu::SetBackgroundBitmap(TBitmap* value)
{
    FBackgroundBitmap->Assign(value);
}

void TdxBarCustomPopupMenu::SetFont(TFont* value)
{
    FFont->Assign(value);
}

void TdxBarCustomPopupMenu::SetUseOwnFont(bool value)
{
    if (FUseOwnFont == value)
        return;
    // Without the lock, turning the option off would undo itself: Assign fires FontChanged, which
    // would set FUseOwnFont back to true.
    FFontLock = true;
    FUseOwnFont = value;
    if (value)
        RefreshMenuFont();
    else if (GetBarManager() != nullptr)
        FFont->Assign(GetBarManager()->GetFont());
    FFontLock = false;
}

void TdxBarCustomPopupMenu::ManagerFontChanged()
{
    // Same lock, same reason. A menu with its own font keeps it, while the others take the
    // manager's new one.
    FFontLock = true;
    if (FUseOwnFont)
        RefreshMenuFont();
    else if (GetBarManager() != nullptr)
        FFont->Assign(GetBarManager()->GetFont());
    FFontLock = false;
}

// --- Showing ----------------------------------------------------------------------------------------

TdxBarSubMenuControl* TdxBarCustomPopupMenu::GetBarControl() const
{
    // Null means that no menu window is open. The links are tested too, since they may not exist
    // while the object is being built or torn down.
    return FItemLinks != nullptr ? dynamic_cast<TdxBarSubMenuControl*>(FItemLinks->BarControl) : nullptr;
}

void TdxBarCustomPopupMenu::DoPopup(TObject*)
{
    // Set before the handler runs, so a handler that closes the menu leaves the flag false.
    // Popup's loop needs it set by the time Show returns, or it would not wait at all.
    FIsPoppedUp = true;
    if (OnPopup)
        OnPopup(this);
}

void TdxBarCustomPopupMenu::DoCloseUp(TObject*)
{
    FIsPoppedUp = false;
    // The waiting loop sees the close at its next message; this one makes sure there is one.
    if (FWaiting)
        PostMessage(nullptr, WM_NULL, kWakeLoop, 0);
    // Comes last because the handler may free this menu; nothing touches a member after it.
    if (OnCloseUp)
        OnCloseUp(this);
}

void TdxBarCustomPopupMenu::Popup(Integer x, Integer y)
{
    // A second call while the menu is open does nothing, and neither does a call without a
    // manager. No error is raised, so callers that need the window check GetBarControl afterwards.
    if (FItemLinks->BarControl != nullptr || GetBarManager() == nullptr)
        return;
    // Lets the active form end whatever mode it is in, such as a drag, before the menu takes over.
    if (HWND active = GetActiveWindow(); active != nullptr && dynamic_cast<TCustomForm*>(FindControl(active)) != nullptr)
        SendMessage(active, WM_CANCELMODE, 0, 0);
    // A control holding the mouse capture would go on receiving the mouse input meant for the
    // menu.
    if (HWND capture = GetCapture()) {
        SendMessage(capture, CM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    TdxBarSubMenuControl* menu = CreateBarControl();
    menu->SetItemLinks(FItemLinks.get());
    menu->SetBounds(x, y, menu->GetWidth(), menu->GetHeight());
    TCustomdxBarControl* dropBar = DropDownControl != nullptr ? DropDownControl->GetBarControl() : nullptr;
    if (dropBar != nullptr)
        dropBar->SetChildBarControl(menu);
    if (DropDownRect != nullptr)
        menu->SetParentItem(*DropDownRect, dropBar);
    menu->OwnerControl = OwnerControl;
    menu->OwnerWidth = OwnerWidth;
    menu->OwnerHeight = OwnerHeight;
    // Only a window that already exists is used as parent, so opening a menu does not force its
    // owner to create one.
    if (auto* owner = dynamic_cast<TWinControl*>(Owner()); owner != nullptr && owner->HandleAllocated())
        menu->SetParentWindow(owner->GetHandle());
    // Both handlers are attached before Show, so that events raised while it runs already reach
    // DoPopup and DoCloseUp.
    menu->OnCloseUp = TNotifyEvent([this](TObject* sender) { DoCloseUp(sender); });
    menu->OnPopup = TNotifyEvent([this](TObject* sender) { DoPopup(sender); });
    menu->PlayAnimation = Animate;
    // Show can run user handlers that destroy the window, so the catch block asks the guard before
    // touching it.
    TcxObjectLinkGuard menuAlive(menu);
    try {
        menu->Show();
    } catch (...) {
        if (menuAlive.Alive())
            menu->HideWithParentMenus();
        throw;
    }
    if (!WaitForCloseUp)
        return;
    // The caller waits here until the menu closes. Commands that arrive meanwhile are kept and
    // posted again once the menu is gone, so none of them is lost.
    TcxObjectLinkGuard self(this);
    std::vector<MSG> commands;
    MSG msg{};
    FWaiting = true;
    while (self.Alive() && FIsPoppedUp) {
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // GetMessage gives 0 for WM_QUIT and takes it off the queue. Posting it again lets the
            // outer loop end too, with the same exit code. A result of -1 is an error and just
            // ends the wait.
            if (got == 0)
                PostQuitMessage(int(msg.wParam));
            break;
        }
        const bool wake = msg.hwnd == nullptr && msg.message == WM_NULL && msg.wParam == kWakeLoop;
        // Messages sent from other threads are handled inside GetMessage, so the menu may have
        // closed during the call. The message just fetched then belongs to the outer loop and goes
        // back to the queue, unless it is only the wake mark.
        if (!self.Alive() || !FIsPoppedUp) {
            if (!wake)
                PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            break;
        }
        // A wake mark seen while the menu is open is left over from an earlier close.
        if (wake)
            continue;
        if (msg.message == WM_COMMAND) {
            commands.push_back(msg);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The menu may have been freed in the loop, so its member is written only if it still lives.
    // The commands are in a local vector and are posted either way, in the order they came.
    if (self.Alive())
        FWaiting = false;
    for (const MSG& command : commands)
        PostMessage(command.hwnd, command.message, command.wParam, command.lParam);
}

void TdxBarCustomPopupMenu::PopupAtCursor()
{
    POINT p;
    GetCursorPos(&p);
    Popup(p.X, p.Y);
}

void TdxBarCustomPopupMenu::PopupFromControl(int x, int y, int ownerWidth, int ownerHeight, bool animate,
                                             const TRect* dropDownRect, bool waitForCloseUp,
                                             TCustomControl* ownerControl)
{
    // These members are arguments for a single Popup call. The restore step puts back the
    // defaults, also after an exception, so that a later plain Popup waits and animates again and
    // has no owner control or drop-down rectangle.
    OwnerWidth = ownerWidth;
    OwnerHeight = ownerHeight;
    Animate = animate;
    DropDownRect = dropDownRect;
    WaitForCloseUp = waitForCloseUp;
    OwnerControl = ownerControl;
    const auto restore = [this] {
        WaitForCloseUp = true;
        OwnerControl = nullptr;
        OwnerWidth = 0;
        OwnerHeight = 0;
        Animate = true;
        DropDownRect = nullptr;
    };
    try {
        Popup(x, y);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

bool TdxBarCustomPopupMenu::IsShortCut(TShortCut shortCut)
{
    // Zero stands for no shortcut and must not match items that have none.
    return shortCut != 0 && FItemLinks->IsShortCut(shortCut);
}

bool TdxBarCustomPopupMenu::IsShortCut(TWMKey& message)
{
    const Word key = message.CharCode;
    if (key == 0)
        return false;
    // Builds the shortcut from the key code plus modifier flags: Ctrl+Shift+S arrives as 0x53 and
    // becomes 0x53 | scShift | scCtrl. For Shift and Ctrl the high bit of GetKeyState means held
    // down; Alt is read from bit 29 of the message's key data.
    TShortCut shortCut = key;
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0)
        shortCut |= scShift;
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0)
        shortCut |= scCtrl;
    if ((message.KeyData & (Longint(1) << 29)) != 0)
        shortCut |= scAlt;
    return IsShortCut(shortCut);
}

// --- The buttons' drop-down menus -----------------------------------------------------------------------

bool DropDownButtonMenu(TdxBarButtonControl* control, const TPoint& anchor, bool byMouse)
{
    // False means that no menu is open on return: there is no control, no menu or no bar, or the
    // menu did not open or has closed again.
    TdxBarButton* button = control != nullptr ? control->GetButton() : nullptr;
    auto* menu = button != nullptr ? dynamic_cast<TdxBarCustomPopupMenu*>(button->DropDownMenu) : nullptr;
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
    if (menu == nullptr || bar == nullptr)
        return false;
    TRect r = control->GetItemRect();
    if (bar->HandleAllocated()) {
        // The item rectangle is relative to the bar, but the menu needs screen positions. With the
        // bar's client origin at (300, 200), a left top corner of (10, 5) becomes (310, 205).
        const TPoint origin = bar->ClientToScreen({0, 0});
        OffsetRect(r, origin.X, origin.Y);
    }
    // From a menu or a vertical bar the menu opens at the button's side, so only the width is
    // passed on; otherwise only the height. A button of 23 by 22 on a horizontal bar gives 0 and
    // 22.
    const bool beside = bar->GetPaintType() == kBarOrientationMenu || bar->IsVerticalDocked();
    menu->DropDownControl = control;
    try {
        // Does not wait for the close, because the code below still has to hook into the open
        // window. Only a menu opened without the mouse is animated.
        menu->PopupFromControl(anchor.X, anchor.Y, beside ? r.Width() : 0, beside ? 0 : r.Height(), !byMouse, &r, false,
                               bar);
    } catch (...) {
        menu->DropDownControl = nullptr;
        throw;
    }
    menu->DropDownControl = nullptr;
    TdxBarSubMenuControl* window = menu->GetBarControl();
    if (window == nullptr)
        return false;
    // When the menu goes, the button is no longer dropped down.
    TNotifyEvent previous = window->OnCloseUp;
    // The button control can be freed while its menu is open; the link's Ref is then null and
    // CloseUp is skipped. The earlier handler is called first, as it is the one that leads to
    // DoCloseUp and clears FIsPoppedUp.
    TcxObjectLink* watch = AddObjectLink(control);
    window->OnCloseUp = TNotifyEvent([previous, watch](TObject* sender) {
        if (previous)
            previous(sender);
        if (watch->Ref != nullptr)
            static_cast<TdxBarButtonControl*>(watch->Ref)->CloseUp(true);
        // The link is released here, so this handler counts on running once for each opened menu.
        RemoveObjectLink(watch);
    });
    return true;
}
