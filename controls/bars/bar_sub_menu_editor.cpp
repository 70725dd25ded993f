/*
 * Runs the one window under which a sub-menu's commands are edited. ShowSubMenuEditor puts the
 * manager into customizing, creates the form on first use, hands it the links and shows it;
 * activation then builds the menu control from the object that owns the links, and moves of the
 * form carry the menu along. The form does not own the links: a free notification from their owner
 * drops them and releases the form. gEditor points to the live form and is cleared by whichever
 * path destroys it.
 */
#include "controls/bars/bar_sub_menu_editor.h"

#include "controls/bars/bar_customize_dialog.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_drag_info.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_popup_menu.h"
#include "controls/bars/bar_sub_items.h"
#include "controls/bars/bar_sub_menu_control.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/std_page_control.h"
#include "platform/user/window_api.h"

namespace
{
constexpr std::string_view SSubMenuEditor = "Редактор подменю"_cpv;
TdxBarSubMenuEditor* gEditor = nullptr;
bool gFreeing = false;
} // namespace

TdxBarSubMenuEditor::~TdxBarSubMenuEditor()
{
    // Closed while FLinks is still set, because MenuControl finds the menu through it.
    if (TdxBarSubMenuControl* menu = MenuControl())
        menu->Close();
    if (FLinksOwner != nullptr)
        FLinksOwner->RemoveFreeNotification(this);
    if (gEditor == this)
        gEditor = nullptr;
}

void TdxBarSubMenuEditor::CreateParams(TCreateParams& params)
{
    TForm::CreateParams(params);
    params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
    params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    // The form gets the same owner window as the customizing dialog, so the two stand side by side
    // above it; without a dialog window the parent chosen by TForm stays.
    if (TdxBarCustomizingForm* dialog = GetBarCustomizingForm(); dialog != nullptr && dialog->HandleAllocated())
        params.WndParent = GetWindow(dialog->GetHandle(), GW_OWNER);
}

TdxBarSubMenuControl* TdxBarSubMenuEditor::MenuControl() const
{
    return FLinks != nullptr ? dynamic_cast<TdxBarSubMenuControl*>(FLinks->BarControl) : nullptr;
}

void TdxBarSubMenuEditor::SetLinks(TdxBarItemLinks* links)
{
    // Setting the same links keeps the open menu, and a null while there are no links does not
    // release the form a second time.
    if (links == FLinks)
        return;
    if (TdxBarSubMenuControl* menu = MenuControl())
        menu->Close();
    if (FLinksOwner != nullptr) {
        FLinksOwner->RemoveFreeNotification(this);
        FLinksOwner = nullptr;
    }
    FLinks = links;
    if (links == nullptr) {
        // With a window the form is released later, after the current handler is done; without one
        // it is deleted here, so the caller must not touch the editor after passing null.
        if (!ComponentState().Contains(csDestroying)) {
            if (HandleAllocated())
                Release();
            else
                delete this;
        }
        return;
    }
    // The editor goes with the component that owns the links.
    FLinksOwner = dynamic_cast<TComponent*>(links->GetLinksOwner()->GetLinksOwnerObject());
    if (FLinksOwner != nullptr)
        FLinksOwner->FreeNotification(this);
}

void TdxBarSubMenuEditor::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    // The last test keeps a null component from matching an empty FLinksOwner. The fields are
    // cleared directly, since SetLinks would call back into an owner that is already going.
    if (operation == opRemove && component == FLinksOwner && FLinksOwner != nullptr) {
        FLinksOwner = nullptr;
        FLinks = nullptr;
        if (!ComponentState().Contains(csDestroying))
            Release();
    }
}

bool TdxBarSubMenuEditor::RefusesDraggedItem() const
{
    // Needs FLinks to be set; FormActivate tests that first.
    TdxBarManager* manager = FLinks->GetBarManager();
    if (manager == nullptr || !manager->IsDragging())
        return false;
    TdxBarItem* item = manager->GetDragInfo()->GetDraggingItem();
    AnsiString refusal;
    return item != nullptr && FLinks->GetLinksOwner() != nullptr && !FLinks->GetLinksOwner()->CanContainItem(item, refusal);
}

void TdxBarSubMenuEditor::FormActivate(TObject*)
{
    // A command the menu cannot take (a sub-item over its own menu, say) opens nothing to drop into.
    if (FLinks == nullptr || RefusesDraggedItem())
        return;
    TdxBarManager* manager = FLinks->GetBarManager();
    if (MenuControl() == nullptr) {
        TObject* owner = FLinks->GetLinksOwner()->GetLinksOwnerObject();
        TdxBarSubMenuControl* menu = nullptr;
        // Each kind of owner makes its own menu control; with any other owner nothing opens.
        if (auto* subItem = dynamic_cast<TCustomdxBarSubItem*>(owner))
            menu = subItem->CreateBarControl();
        else if (auto* popup = dynamic_cast<TdxBarCustomPopupMenu*>(owner))
            menu = popup->CreateBarControl();
        if (menu == nullptr)
            return;
        menu->SetItemLinks(FLinks);
        menu->OwnerHeight = GetHeight() - GetClientHeight();
        menu->PlayAnimation = manager != nullptr && manager->GetMenuAnimations() != maNone;
        // The menu hangs from the lower edge: an editor at (200, 100) and 26 high puts it at (200,
        // 126).
        menu->SetBounds(GetLeft(), GetTop() + GetHeight(), menu->GetWidth(), menu->GetHeight());
        menu->Show();
    }
    if (TdxBarSubMenuControl* menu = MenuControl()) {
        // Kept beyond the menu's life: WM_GETMINMAXINFO falls back on it when no menu is open.
        FMenuWidth = menu->GetWidth();
        SetWidth(FMenuWidth);
    }
}

void TdxBarSubMenuEditor::PlaceMenu()
{
    if (TdxBarSubMenuControl* menu = MenuControl(); menu != nullptr && menu->HandleAllocated())
        SetWindowPos(menu->GetHandle(), nullptr, GetLeft(), GetTop() + GetHeight(), 0, 0,
                     SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOZORDER);
}

void TdxBarSubMenuEditor::WndProc(TMessage& message)
{
    if (message.Msg == CM_ACTIVATE) {
        // A drag over the editor asks it to open its menu as its activation would.
        Activate();
        return;
    }
    if (message.Msg == WM_GETMINMAXINFO && message.LParam != 0) {
        // The editor cannot be resized: as wide as its menu, as high as it is.
        auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
        // The base fills the structure first; equal minimum and maximum sizes then leave nothing
        // to drag.
        TForm::WndProc(message);
        if (TdxBarSubMenuControl* menu = MenuControl())
            FMenuWidth = menu->GetWidth();
        const POINT size{FMenuWidth > 0 ? FMenuWidth : GetWidth(), GetHeight()};
        info->ptMaxSize = size;
        info->ptMinTrackSize = size;
        info->ptMaxTrackSize = size;
        return;
    }
    TForm::WndProc(message);
    if (message.Msg == WM_MOVE)
        PlaceMenu();
}

void TdxBarSubMenuEditor::FormClose(TObject*, TCloseAction& action)
{
    // Closing destroys the form instead of hiding it, and the destructor closes the menu and
    // clears gEditor, so the next ShowSubMenuEditor starts afresh.
    action = caFree;
}

template <> void ClassDescription<TdxBarSubMenuEditor>::Describe(TClassTables& t)
{
    t.Method("FormActivate", &TdxBarSubMenuEditor::FormActivate);
    t.Method("FormClose", &TdxBarSubMenuEditor::FormClose);
}
IMPLEMENT_CLASS(TdxBarSubMenuEditor)

void ShowSubMenuEditor(TdxBarItemLinks* links)
{
    if (links == nullptr || links->GetBarManager() == nullptr)
        return;
    TdxBarManager* manager = links->GetBarManager();
    manager->SetCustomizing(true);
    // The manager may stay out of customizing, so the page is switched only once it reports the
    // mode.
    if (manager->IsCustomizing())
        if (TdxBarCustomizingForm* dialog = GetBarCustomizingForm())
            if (auto* pages = dynamic_cast<TPageControl*>(dialog->FindComponent("PageControl")))
                pages->SetActivePageIndex(1);
    if (gEditor == nullptr) {
        gEditor = CreateForm<TdxBarSubMenuEditor>(nullptr);
        gEditor->SetCaption(AnsiString(SSubMenuEditor));
    }
    gEditor->HandleNeeded();  // the frame exists, so that a client height of 0 leaves the caption
    gEditor->SetClientHeight(0);
    gEditor->SetLinks(links);
    ProcessMouseMessages();
    gEditor->Show();
}

TdxBarSubMenuEditor* GetSubMenuEditor() { return gEditor; }

void SubMenuEditorFollowsOwner(UINT windowPosFlags)
{
    if (gEditor != nullptr && gEditor->HandleAllocated())
        FollowWindowPosVisibility(gEditor->GetHandle(), windowPosFlags, SW_SHOWNOACTIVATE);
}

void FreeSubMenuEditor()
{
    if (gEditor == nullptr || gFreeing)
        return;
    gFreeing = true;
    TdxBarSubMenuEditor* editor = gEditor;
    // Emptied before the delete, so code run by the closing menu finds no editor; gFreeing turns a
    // nested call away.
    gEditor = nullptr;
    delete editor;
    gFreeing = false;
}
