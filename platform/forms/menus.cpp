/*
 * Keeps trees of menu items, builds native menus from them and routes the user's choice back to
 * the item. Each menu owns a root item; most item setters report a change up to the root's menu,
 * where an attached main menu rebuilds its bar at once, while a popup is built when it is shown.
 * One message window shared by the popups receives commands, measuring, drawing and letter keys,
 * and finds the item by command number or by a pointer checked against the live menus. Shortcuts
 * are matched against the tree instead, and both ways end in Click.
 */
#include "platform/forms/menus.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/action_links.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/image_list.h"
#include "platform/forms/object_window.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/user/menu_pictures.h"
#include "platform/user/menu_window.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace
{

// Every live menu, so a command or an owner-draw request coming back through the message window
// finds its item, and a pointer that came back through a window message is checked before use.
std::vector<TMenu*>& LiveMenus()
{
    // Made on first use, so a menu built by another static object's constructor can already
    // register here.
    static std::vector<TMenu*> menus;
    return menus;
}

// The command numbers in use, one bit each (8 KB for all 65,535). Taking or freeing one costs the
// same however many are taken: a tree of the numbers missed the cache at every level once a menu
// held tens of thousands of items. Numbers are given in turn after the last one given, wrapping
// past 65,535, so a freed number is not given again at once.
class TCommandNumbers
{
public:
    TCommandNumbers() { FBits[0] = 1; }  // 0 means "no command" and is never given

    // 0 when every number is taken: the item cannot be chosen from a popup, only by code.
    Word Take()
    {
        // FTaken leaves out the reserved 0, so 65,535 is the full set. Testing it first spares a
        // full table the scan of all its words.
        if (FTaken == kNumbers - 1)
            return 0;
        // With 70 given last, start is 71: the scan opens in word 1 with bits 0 to 6 masked off,
        // and if bit 7 is clear the answer is 1 * 64 + 7 = 71. After 65,535 start is 0, and as bit
        // 0 stays set the search goes on from 1.
        const unsigned start = (unsigned(FLast) + 1) % kNumbers;
        const unsigned first = start / 64;
        // The first word is visited twice: from the start on, and once around, below it.
        for (unsigned i = 0; i <= kWords; ++i) {
            const unsigned word = (first + i) % kWords;
            std::uint64_t free = ~FBits[word];
            if (i == 0)
                free &= ~std::uint64_t(0) << (start % 64);
            if (free != 0) {
                FLast = Word(word * 64 + unsigned(std::countr_zero(free)));
                FBits[word] |= std::uint64_t(1) << (FLast % 64);
                ++FTaken;
                return FLast;
            }
        }
        return 0;
    }

    // 0 and numbers not marked as taken are ignored, so an item that got no number can still
    // release it, and FTaken keeps matching the bits set.
    void Release(Word number)
    {
        const std::uint64_t bit = std::uint64_t(1) << (number % 64);
        if (number != 0 && (FBits[number / 64] & bit) != 0) {
            FBits[number / 64] &= ~bit;
            --FTaken;
        }
    }

private:
    // One bit for each value a Word can hold: 65,536 bits make 1,024 words of 64.
    static constexpr unsigned kNumbers = 0x10000;
    static constexpr unsigned kWords = kNumbers / 64;

    std::array<std::uint64_t, kWords> FBits{};
    unsigned FTaken = 0;
    Word FLast = 0;
};

TCommandNumbers& CommandNumbers()
{
    static TCommandNumbers numbers;
    return numbers;
}

// Made by MenuWindow when first needed, closed by the TMenu destructor when the last menu goes,
// and null again until the next popup.
HWND gMenuWindow = nullptr;

void MenuWindowProc(TMessage& message);

HWND MenuWindow()
{
    if (gMenuWindow == nullptr)
        gMenuWindow = AllocateHWnd(TWndMethod(&MenuWindowProc));
    return gMenuWindow;
}

// Compares addresses and reads nothing through item, so item may be a pointer to something already
// freed. The root counts as part of its own tree.
bool Contains(const TMenuItem* root, const TMenuItem* item)
{
    if (root == item)
        return true;
    for (Integer i = 0; i < root->Count(); ++i)
        if (Contains(root->Items(i), item))
            return true;
    return false;
}

// The number is only compared until a live tree is found to hold it, and the caller may use the
// result from then on. Zero finds nothing, as no tree holds a null item.
TMenuItem* LiveItem(ULONG_PTR data)
{
    auto* item = reinterpret_cast<TMenuItem*>(data);
    for (TMenu* menu : LiveMenus())
        if (Contains(menu->GetItems(), item))
            return item;
    return nullptr;
}

// The flags are separate bits, so one item can be both selected and grayed.
TOwnerDrawState StateOf(UINT itemState)
{
    TOwnerDrawState state;
    if (itemState & ODS_SELECTED)
        state.Include(odSelected);
    if (itemState & ODS_GRAYED)
        state.Include(odGrayed);
    if (itemState & ODS_DISABLED)
        state.Include(odDisabled);
    if (itemState & ODS_CHECKED)
        state.Include(odChecked);
    if (itemState & ODS_DEFAULT)
        state.Include(odDefault);
    return state;
}

// A letter the menu window found in no caption of its own: owner-drawn items (those with
// images) keep their captions here, so the letter is looked up in the captions of the items
// they draw. One enabled match runs, several select the next after the highlighted one.
LRESULT AnswerMenuChar(Word letter, HMENU menu)
{
    std::vector<WORD> matches;
    int highlighted = -1;
    // Positions here are those of the native menu, which leaves hidden items out. They are not
    // indexes into the item tree, and the answer to the menu window has to use them.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFO info;
        info.fMask = MIIM_DATA | MIIM_STATE;
        if (!GetMenuItemInfo(menu, UINT(i), TRUE, &info))
            continue;
        if (info.fState & MFS_HILITE)
            highlighted = i;
        // An entry that carries no live item, such as a separator, is passed over, and a disabled
        // item never counts as a match.
        const TMenuItem* item = LiveItem(info.dwItemData);
        if (item != nullptr && item->GetEnabled() && IsAccel(letter, item->GetCaption()))
            matches.push_back(WORD(i));
    }
    if (matches.empty())
        return MAKELRESULT(0, MNC_IGNORE);
    if (matches.size() == 1)
        return MAKELRESULT(matches.front(), MNC_EXECUTE);
    // With matches at 1 and 4 and entry 1 highlighted, the answer is 4; with 4 highlighted nothing
    // lies beyond it, so the answer goes round to 1. When nothing is highlighted, -1 lets the
    // first match win.
    const auto next = std::find_if(matches.begin(), matches.end(), [highlighted](WORD i) { return int(i) > highlighted; });
    return MAKELRESULT(next != matches.end() ? *next : matches.front(), MNC_SELECT);
}

// A handled message sets Result and returns. A message for an item that is no longer live breaks
// out of the switch and gets the default handling.
void MenuWindowProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MENUCHAR:
        message.Result = AnswerMenuChar(LOWORD(DWORD(message.WParam)), reinterpret_cast<HMENU>(message.LParam));
        return;
    case WM_COMMAND:
        // Walks a copy, because a click handler may create or free menus and so change the live
        // list. The loop returns right after a click, so no pointer in the copy is used once a
        // handler has run.
        for (TMenu* menu : std::vector<TMenu*>(LiveMenus()))
            if (menu->DispatchCommand(LOWORD(DWORD(message.WParam))))
                return;
        break;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        if (measure != nullptr && measure->CtlType == ODT_MENU) {
            if (TMenuItem* item = LiveItem(measure->itemData)) {
                TCanvas canvas;
                // A measuring request brings no device context with it, so the screen's is
                // borrowed to measure the text.
                HDC dc = GetDC(nullptr);
                canvas.SetHandle(dc);
                Integer width = Integer(measure->itemWidth);
                Integer height = Integer(measure->itemHeight);
                item->MeasureItem(&canvas, width, height);
                // The structure's fields are unsigned: a negative size from a handler would turn
                // into a huge one, so the width stops at 0 and the height at 1.
                measure->itemWidth = UINT(std::max(width, 0));
                measure->itemHeight = UINT(std::max(height, 1));
                // The canvas lets go of the context before it is released, so it is not left
                // holding a dead handle when it is destroyed.
                canvas.SetHandle(nullptr);
                ReleaseDC(nullptr, dc);
                message.Result = TRUE;
                return;
            }
        }
        break;
    }
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
        if (draw != nullptr && draw->CtlType == ODT_MENU) {
            if (TMenuItem* item = LiveItem(draw->itemData)) {
                TCanvas canvas;
                canvas.SetHandle(draw->hDC);
                // Event handlers may change the fonts, colours or clipping of the context. Saving
                // and restoring its state keeps those changes from reaching whatever is drawn with
                // it next.
                const int saved = SaveDC(draw->hDC);
                item->AdvancedDrawItem(&canvas, draw->rcItem, StateOf(draw->itemState), false);
                RestoreDC(draw->hDC, saved);
                canvas.SetHandle(nullptr);
                message.Result = TRUE;
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    message.Result = DefWindowProc(gMenuWindow, message.Msg, message.WParam, message.LParam);
}

// The caption without its "&" marks, for Find.
AnsiString StripHotkey(const AnsiString& text)
{
    AnsiString result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled mark gives one literal "&", a single one is dropped and the letter after it
        // kept, and one at the very end vanishes: "Save && E&xit" becomes "Save & Exit".
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                result += '&';
            if (i + 1 < text.size())
                ++i;
            else
                break;
            if (text[i] == '&')
                continue;
        }
        result += text[i];
    }
    return result;
}

// Does nothing for a component that is not a popup menu or has AutoPopup off. The control is
// stored before Popup runs, so an OnPopup handler can already ask which control was clicked.
void PopupMenuHook(TControl* control, TComponent* popupMenu, const TPoint& screen)
{
    auto* menu = dynamic_cast<TPopupMenu*>(popupMenu);
    if (menu == nullptr || !menu->GetAutoPopup())
        return;
    menu->SetPopupComponent(control);
    menu->Popup(screen.X, screen.Y);
}

}  // namespace

// --- TMenuItem ----------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(CommandNumbers().Take())
{
}

// Frees the whole subtree. Each child is taken off the list and loses its parent before it is
// deleted, so its destructor does not call back into Remove here. Only then does the item leave
// its own parent and give its number back.
TMenuItem::~TMenuItem()
{
    FActionLink.reset();
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        FItems.pop_back();
        child->FParent = nullptr;
        delete child;
    }
    if (FParent != nullptr)
        FParent->Remove(this);
    CommandNumbers().Release(FCommand);
}

// Does nothing while the item's tree belongs to no menu, so a tree can be put together first and
// attached later without any rebuilding.
void TMenuItem::MenuChanged()
{
    if (TMenu* menu = GetParentMenu())
        menu->MenuChanged(this);
}

void TMenuItem::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    FCaption = value;
    MenuChanged();
}

// Writes FChecked directly rather than through SetChecked, so clearing a group causes no rebuild
// for each sibling; the caller reports the change once. Siblings in another group or without
// RadioItem are left alone.
void TMenuItem::TurnSiblingsOff()
{
    if (FParent == nullptr)
        return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
            sibling->FChecked = false;
}

void TMenuItem::SetChecked(bool value)
{
    if (FChecked == value)
        return;
    FChecked = value;
    // Only checking clears the others. Unchecking a radio item leaves its group with none checked.
    if (value && FRadioItem)
        TurnSiblingsOff();
    MenuChanged();
}

void TMenuItem::SetRadioItem(bool value)
{
    if (FRadioItem == value)
        return;
    FRadioItem = value;
    // An item that was checked before it became a radio item takes the group over, which keeps at
    // most one checked.
    if (FChecked && FRadioItem)
        TurnSiblingsOff();
    MenuChanged();
}

void TMenuItem::SetGroupIndex(Byte value)
{
    if (FGroupIndex == value)
        return;
    FGroupIndex = value;
    // The same rule on a move between groups: the checked newcomer wins over the one checked there
    // before.
    if (FChecked && FRadioItem)
        TurnSiblingsOff();
    MenuChanged();
}

void TMenuItem::SetEnabled(bool value)
{
    if (FEnabled == value)
        return;
    FEnabled = value;
    MenuChanged();
}

void TMenuItem::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    MenuChanged();
}

void TMenuItem::SetDefault(bool value)
{
    if (FDefault == value)
        return;
    // One default item per level.
    if (value && FParent != nullptr)
        for (TMenuItem* sibling : FParent->FItems)
            sibling->FDefault = false;
    FDefault = value;
    MenuChanged();
}

void TMenuItem::SetShortCut(TShortCut value)
{
    if (FShortCut == value)
        return;
    FShortCut = value;
    MenuChanged();
}

void TMenuItem::SetImageIndex(Integer value)
{
    if (FImageIndex == value)
        return;
    FImageIndex = value;
    MenuChanged();
}

// Never returns null: an empty bitmap is made on the first call. NeedsOwnerDraw and the drawing
// code therefore test for Empty as well, so that merely asking for the bitmap does not change how
// the item looks.
TBitmap* TMenuItem::GetBitmap()
{
    if (!FBitmap)
        FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

// The item keeps a bitmap object of its own and assigns from the given one, so the caller still
// owns what it passed. Null drops the item's bitmap.
void TMenuItem::SetBitmap(TBitmap* value)
{
    if (value == nullptr) {
        FBitmap.reset();
    } else {
        GetBitmap()->Assign(value);
    }
    MenuChanged();
}

TMenuItem* TMenuItem::Items(Integer index) const
{
    if (index < 0 || index >= Count())
        throw EMenuError(Format(SListIndexError, {index}));
    return FItems[std::size_t(index)];
}

// Only the root item has FMenu set, so the walk has to reach the top before it can answer. The
// result is null for a tree without a menu.
TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* item = this;
    while (item->FParent != nullptr)
        item = item->FParent;
    return item->FMenu;
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

// A null item is ignored. An index equal to Count is allowed and appends; an item that already has
// a parent must be removed from it first.
void TMenuItem::Insert(Integer index, TMenuItem* item)
{
    if (item == nullptr)
        return;
    if (item->FParent != nullptr)
        throw EMenuError("Menu inserted twice");
    if (index < 0 || index > Count())
        throw EMenuError(Format(SListIndexError, {index}));
    // Refuses the item itself and any of its ancestors. A loop in the tree would make the walks up
    // and down it run without end.
    for (const TMenuItem* p = this; p != nullptr; p = p->FParent)
        if (p == item)
            throw EMenuError("Menu inserted twice");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    // The item may arrive already checked; it then wins over the radio items of its group on this
    // level.
    if (item->FChecked && item->FRadioItem)
        item->TurnSiblingsOff();
    MenuChanged();
}

// Only detaches the item and does not free it. Items checks the index and throws before the list
// is touched.
void TMenuItem::Delete(Integer index)
{
    TMenuItem* item = Items(index);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    MenuChanged();
}

void TMenuItem::Remove(TMenuItem* item)
{
    // A form frees its items last first, so the one leaving is found at once from the end.
    const auto found = std::find(FItems.rbegin(), FItems.rend(), item);
    if (found == FItems.rend())
        return;
    // Turns the reverse position into a forward index: for the last of three items rend - found is
    // 3, which gives 2.
    Delete(Integer(FItems.rend() - found) - 1);
}

void TMenuItem::Clear()
{
    // Deleting a child shortens this list, since its destructor calls Remove on the parent;
    // without that the loop would not end. Children are freed here, unlike in Delete.
    while (!FItems.empty())
        delete FItems.back();
    MenuChanged();
}

// Looks at the direct children only. Case, "&" marks and anything after a tab are ignored, so
// "open" finds "&Open\tCtrl+O". Returns null when nothing matches.
TMenuItem* TMenuItem::Find(const AnsiString& caption) const
{
    const AnsiString wanted = AnsiUpperCase(StripHotkey(caption));
    for (TMenuItem* item : FItems) {
        AnsiString text = item->FCaption;
        const std::size_t tab = text.find('\t');
        if (tab != AnsiString::npos)
            text.resize(tab);
        if (AnsiUpperCase(StripHotkey(text)) == wanted)
            return item;
    }
    return nullptr;
}

Integer TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : Integer(it - FItems.begin());
}

Integer TMenuItem::GetMenuIndex() const
{
    return FParent != nullptr ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(Integer value)
{
    if (FParent == nullptr)
        return;
    TMenuItem* parent = FParent;
    const Integer count = parent->Count();
    // Positions beyond either end are pulled to the nearest valid one rather than refused.
    value = std::clamp(value, 0, count - 1);
    const Integer current = parent->IndexOf(this);
    if (current == value)
        return;
    // The value is the position after the move: in A, B, C, D moving A to 2 leaves B, C, D and
    // then gives B, C, A, D.
    parent->FItems.erase(parent->FItems.begin() + current);
    parent->FItems.insert(parent->FItems.begin() + value, this);
    MenuChanged();
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    // When the linked action has AutoCheck itself, the toggling is left to the action; doing it
    // here as well would flip the mark twice.
    if (FAutoCheck && !(FActionLink && dynamic_cast<TCustomAction*>(FActionLink->GetAction()) != nullptr &&
                        dynamic_cast<TCustomAction*>(FActionLink->GetAction())->GetAutoCheck()))
        SetChecked(!FChecked);
    // A linked action replaces the item's own OnClick, which is then not called from here.
    if (FActionLink && FActionLink->GetAction() != nullptr) {
        FActionLink->Execute(this);
        return;
    }
    if (OnClick)
        OnClick(this);
}

// Updates this item's action first, then goes down the subtree. Popup calls it before building the
// handle, so the menu shows the state the actions have just set.
void TMenuItem::InitiateAction()
{
    if (FActionLink)
        FActionLink->Update();
    // Walks a copy of the list, because an action's update handler may add or remove items here.
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        item->InitiateAction();
}

TBasicAction* TMenuItem::GetAction() const
{
    return FActionLink ? FActionLink->GetAction() : nullptr;
}

void TMenuItem::SetAction(TBasicAction* value)
{
    if (value == nullptr) {
        FActionLink.reset();
        return;
    }
    // The link is made once and reused when another action is set later.
    if (!FActionLink)
        FActionLink = std::make_unique<TMenuActionLink>(this);
    FActionLink->SetAction(value);
    // Asks to be told when the action is freed, so that Notification can drop the link before it
    // points at a dead action.
    value->FreeNotification(this);
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && FActionLink && component == FActionLink->GetAction())
        FActionLink.reset();
}

// Hands over only children owned by root, so items that belong to another owner are left out.
void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (TMenuItem* item : FItems)
        if (item->Owner() == root)
            proc(item);
}

void TMenuItem::SetChildOrder(TComponent* child, Integer order)
{
    if (auto* item = dynamic_cast<TMenuItem*>(child); item != nullptr && item->FParent == this)
        item->SetMenuIndex(order);
}

// The root item is an inner detail of its menu, so items directly below it name the menu as their
// parent. Deeper items name the item above them.
TComponent* TMenuItem::GetParentComponent() const
{
    if (FParent != nullptr && FParent->FMenu != nullptr)
        return FParent->FMenu;
    return FParent;
}

// Leaves the old parent first, because Insert throws for an item that still has one. A value that
// is neither a menu nor an item, null included, leaves the item without a parent.
void TMenuItem::SetParentComponent(TComponent* value)
{
    if (FParent != nullptr)
        FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(value))
        menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(value))
        item->Add(this);
}

bool TMenuItem::HasParent() const
{
    return true;
}

// The native menu cannot draw pictures or call the events by itself, so any of these makes the
// item owner-drawn. An image index counts only while the menu has an image list.
bool TMenuItem::NeedsOwnerDraw(bool menuOwnerDraw) const
{
    if (menuOwnerDraw || OnDrawItem || OnAdvancedDrawItem || OnMeasureItem)
        return true;
    if (FBitmap && !FBitmap->Empty())
        return true;
    TMenu* menu = GetParentMenu();
    return FImageIndex >= 0 && menu != nullptr && menu->GetImages() != nullptr;
}

// Fills the native menu from the children, leaving hidden ones out, so native positions can differ
// from item indexes.
void TMenuItem::AppendTo(HMENU menu, bool ownerDraw) const
{
    for (TMenuItem* item : FItems) {
        if (!item->FVisible)
            continue;
        if (item->IsLine()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (!item->FEnabled)
            flags |= MF_GRAYED;
        if (item->FChecked)
            flags |= MF_CHECKED;
        if (item->FRadioItem)
            flags |= MFT_RADIOCHECK;
        if (item->FDefault)
            flags |= MF_DEFAULT;
        AnsiString text = item->FCaption;
        if (item->FShortCut != 0)
            text += "\t" + ShortCutToText(item->FShortCut);
        // A leaf is known by its command number. For an item with children the handle of its
        // submenu takes that place, as MF_POPUP requires, so its command is not sent from the
        // menu.
        UINT_PTR id = item->FCommand;
        if (item->Count() > 0) {
            // Once appended, the submenu belongs to the native menu above it and is destroyed
            // along with it.
            HMENU sub = CreatePopupMenu();
            item->AppendTo(sub, ownerDraw);
            flags |= MF_POPUP;
            id = reinterpret_cast<UINT_PTR>(sub);
        }
        if (item->NeedsOwnerDraw(ownerDraw)) {
            flags |= MF_OWNERDRAW;
            // With MF_OWNERDRAW the last argument is plain data, not text. The item's address
            // comes back in the measure and draw messages, where LiveItem checks it.
            AppendMenu(menu, flags, id, reinterpret_cast<const char*>(item));
            // The caption stays readable for GetMenuString and the keyboard letters.
            MENUITEMINFO info;
            info.fMask = MIIM_STRING;
            info.dwTypeData = text.data();
            SetMenuItemInfo(menu, UINT(GetMenuItemCount(menu) - 1), TRUE, &info);
        } else {
            AppendMenu(menu, flags, id, text.c_str());
        }
    }
}

// Works out the size that AdvancedDrawItem will need. The given width and height act as minimums,
// and OnMeasureItem has the last word.
void TMenuItem::MeasureItem(TCanvas* canvas, Integer& width, Integer& height)
{
    TMenu* menu = GetParentMenu();
    TCustomImageList* images = menu != nullptr ? menu->GetImages() : nullptr;
    AnsiString text = FCaption;
    if (FShortCut != 0)
        text += "    " + ShortCutToText(FShortCut);
    const TSize extent = canvas->TextExtent(StripHotkey(text));
    // The picture column is at least as wide as a check mark, so captions line up whether or not
    // an item has a small picture.
    int imageWidth = GetSystemMetrics(SM_CXMENUCHECK);
    int imageHeight = 0;
    if (images != nullptr && FImageIndex >= 0) {
        imageWidth = std::max(imageWidth, images->GetWidth());
        imageHeight = images->GetHeight();
    } else if (FBitmap && !FBitmap->Empty()) {
        imageWidth = std::max(imageWidth, FBitmap->GetWidth());
        imageHeight = FBitmap->GetHeight();
    }
    // A 16-pixel picture column and 60 pixels of text need 16 + 8 + 60 + 16 = 100 pixels. A text
    // 13 high beside a picture 16 high needs 16 + 4 = 20.
    width = std::max<Integer>(width, imageWidth + 8 + extent.cx + 16);
    height = std::max<Integer>(height, std::max(extent.cy, imageHeight) + 4);
    if (OnMeasureItem)
        OnMeasureItem(this, canvas, width, height);
}

// OnAdvancedDrawItem comes before OnDrawItem, and either one replaces the standard drawing
// completely, background included.
void TMenuItem::AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel)
{
    if (OnAdvancedDrawItem) {
        OnAdvancedDrawItem(this, canvas, rect, state);
        return;
    }
    const bool selected = state.Contains(odSelected);
    if (OnDrawItem) {
        OnDrawItem(this, canvas, rect, selected);
        return;
    }
    HDC dc = canvas->GetHandle();
    TRect r = rect;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    TMenu* menu = GetParentMenu();
    TCustomImageList* images = menu != nullptr ? menu->GetImages() : nullptr;
    int left = r.Left + 2;
    int imageWidth = GetSystemMetrics(SM_CXMENUCHECK);
    // The image list comes before the item's own bitmap, in the same order as in MeasureItem, and
    // a check mark is painted only when there is neither.
    if (images != nullptr && FImageIndex >= 0) {
        images->Draw(canvas, left, r.Top + (r.Height() - images->GetHeight()) / 2, FImageIndex, FEnabled);
        imageWidth = std::max(imageWidth, images->GetWidth());
    } else if (FBitmap && !FBitmap->Empty()) {
        canvas->Draw(left, r.Top + (r.Height() - FBitmap->GetHeight()) / 2, FBitmap.get());
        imageWidth = std::max(imageWidth, FBitmap->GetWidth());
    } else if (FChecked) {
        // The mark is a square centred in the row: in a row 20 high a 13-pixel mark starts (20 -
        // 13) / 2 = 3 below the top.
        TRect mark{left, r.Top + (r.Height() - imageWidth) / 2, left + imageWidth,
                   r.Top + (r.Height() - imageWidth) / 2 + imageWidth};
        menus_internal::PaintMenuMark(dc, mark, FRadioItem ? DFCS_MENUBULLET : DFCS_MENUCHECK,
                                      GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    if (IsLine()) {
        TRect line{r.Left, r.Top + r.Height() / 2 - 1, r.Right, r.Top + r.Height() / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    TRect textRect{left + imageWidth + 6, r.Top, r.Right - 4, r.Bottom};
    const bool disabled = !FEnabled || state.Contains(odDisabled) || state.Contains(odGrayed);
    menus_internal::PaintMenuItemText(dc, textRect, FCaption.c_str(), int(FCaption.size()), disabled, selected,
                                      topLevel);
    // The shortcut is measured first so that it can end 8 pixels from the right edge. Top-level
    // items show none.
    if (FShortCut != 0 && !topLevel) {
        const AnsiString shortCut = ShortCutToText(FShortCut);
        AnsiString copy = shortCut;
        TRect measure{0, 0, 0, 0};
        DrawText(dc, copy.c_str(), int(copy.size()), &measure, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        TRect shortRect{r.Right - 8 - measure.Width(), r.Top, r.Right - 8, r.Bottom};
        menus_internal::PaintMenuItemText(dc, shortRect, shortCut.c_str(), int(shortCut.size()), disabled, selected,
                                          false);
    }
}

template <>
void ClassDescription<TMenuItem>::Describe(TClassTables& t)
{
    t.Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    t.Property("AutoCheck", &TMenuItem::GetAutoCheck, &TMenuItem::SetAutoCheck).Default(false);
    t.Property("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
    t.Property("Default", &TMenuItem::GetDefault, &TMenuItem::SetDefault).Default(false);
    t.Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
    t.Property("GroupIndex", &TMenuItem::GetGroupIndex, &TMenuItem::SetGroupIndex).Default(0);
    t.Property("HelpContext", &TMenuItem::GetHelpContext, &TMenuItem::SetHelpContext).Default(0);
    t.Property("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint);
    t.Property("ImageIndex", &TMenuItem::GetImageIndex, &TMenuItem::SetImageIndex).Default(-1);
    t.Property("RadioItem", &TMenuItem::GetRadioItem, &TMenuItem::SetRadioItem).Default(false);
    t.Property("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(0);
    t.Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
    t.Field("OnClick", &TMenuItem::OnClick);
    t.Field("OnDrawItem", &TMenuItem::OnDrawItem);
    t.Field("OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
    t.Field("OnMeasureItem", &TMenuItem::OnMeasureItem);
}
IMPLEMENT_CLASS(TMenuItem)

// --- TMenu --------------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr))
{
    // The root is made without an owner, so this menu alone must free it. The back pointer lets
    // changes anywhere in the tree reach the menu.
    FItems->FMenu = this;
    LiveMenus().push_back(this);
}

TMenu::~TMenu()
{
    // Leaves the live list before anything is freed, so a late message can no longer find items of
    // this menu.
    auto& menus = LiveMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    // Cut before the tree is deleted, so that the items going away do not report changes to a menu
    // half destroyed.
    FItems->FMenu = nullptr;
    delete FItems;
    FItems = nullptr;
    if (FHandle != nullptr)
        DestroyMenu(FHandle);
    // The message window is shared, so only the last menu to go closes it.
    if (menus.empty() && gMenuWindow != nullptr) {
        DeallocateHWnd(gMenuWindow);
        gMenuWindow = nullptr;
    }
}

void TMenu::SetImages(TCustomImageList* value)
{
    // Moves the free notification from the old list to the new one. Without it FImages would
    // dangle once the image list is freed.
    if (FImages != nullptr)
        FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages != nullptr)
        FImages->FreeNotification(this);
    MenuChanged(nullptr);
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FImages)
        FImages = nullptr;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    FItems->GetChildren(proc, root);
}

namespace
{
// Searches depth first, testing an item before its children, and never tests the starting parent.
// The value 0 is refused for shortcuts, as it means that an item has none.
TMenuItem* FindIn(TMenuItem* parent, UINT value, TFindItemKind kind)
{
    for (Integer i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        switch (kind) {
        case fkCommand:
            if (item->Command() == value)
                return item;
            break;
        case fkShortCut:
            if (item->GetShortCut() == value && item->GetShortCut() != 0)
                return item;
            break;
        case fkHandle:
            break;
        }
        if (TMenuItem* found = FindIn(item, value, kind))
            return found;
    }
    return nullptr;
}

// Actions decide whether an item can run, so the items under a parent are updated before a
// shortcut is matched among them.
TMenuItem* FindShortCut(TMenuItem* parent, TShortCut shortCut)
{
    for (Integer i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (item->GetAction() != nullptr)
            item->GetAction()->Update();
        if (item->GetShortCut() == shortCut && shortCut != 0)
            return item;
        // A disabled or hidden parent shuts off everything below it. The state of the matching
        // item itself is not tested here; IsShortCut does that.
        if (item->Count() > 0 && item->GetEnabled() && item->GetVisible())
            if (TMenuItem* found = FindShortCut(item, shortCut))
                return found;
    }
    return nullptr;
}
}  // namespace

TMenuItem* TMenu::FindItem(UINT value, TFindItemKind kind) const
{
    return FindIn(FItems, value, kind);
}

bool TMenu::IsShortCut(TWMKey& message)
{
    const TShortCut shortCut = ShortCut(message.CharCode, KeyDataToShiftState(message.KeyData));
    // Modifier keys held without another key are no shortcut, so the tree is not searched and no
    // actions are updated for them.
    if (shortCut == 0 || (shortCut & ~(scShift | scCtrl | scAlt)) == 0)
        return false;
    TMenuItem* item = FindShortCut(FItems, shortCut);
    // The first match decides alone: if it is disabled or hidden, the key is reported as not
    // handled.
    if (item == nullptr || !item->GetEnabled() || !item->GetVisible())
        return false;
    item->Click();
    return true;
}

bool TMenu::DispatchCommand(Word command)
{
    // Items that found no free number have command 0 and would match here, so 0 is refused first.
    if (command == 0)
        return false;
    TMenuItem* item = FindItem(command, fkCommand);
    if (item == nullptr)
        return false;
    item->Click();
    return true;
}

// Builds a new native menu on every call and destroys the one before it, so a handle from an
// earlier call must not be kept.
HMENU TMenu::GetHandle()
{
    HMENU fresh = IsPopup() ? CreatePopupMenu() : CreateMenu();
    FItems->AppendTo(fresh, FOwnerDraw);
    HMENU old = FHandle;
    FHandle = fresh;
    if (old != nullptr)
        DestroyMenu(old);
    return FHandle;
}

// Nothing to do in general: GetHandle builds from the current tree each time it is called.
// TMainMenu overrides this to refresh its bar.
void TMenu::MenuChanged(TMenuItem*)
{
}

template <>
void ClassDescription<TMenu>::Describe(TClassTables& t)
{
    t.Property("Images", &TMenu::GetImages, &TMenu::SetImages);
    t.Property("OwnerDraw", &TMenu::GetOwnerDraw, &TMenu::SetOwnerDraw).Default(false);
}
IMPLEMENT_CLASS(TMenu)

// --- TMainMenu ----------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner)
{
}

TMainMenu::~TMainMenu()
{
    // The bar is taken off the window first, because the base destructor destroys the handle. A
    // window that shows another menu by now is left alone.
    if (FWindow != nullptr && IsWindow(FWindow) && ::GetMenu(FWindow) == FHandle)
        SetMenu(FWindow, nullptr);
}

// Also serves to rebuild the bar when called again with the same window. Null takes the bar off
// and keeps its handle until the next build or the destructor.
void TMainMenu::AttachTo(HWND window)
{
    if (FWindow != nullptr && FWindow != window && IsWindow(FWindow) && ::GetMenu(FWindow) == FHandle)
        SetMenu(FWindow, nullptr);
    FWindow = window;
    if (FWindow == nullptr)
        return;
    HMENU old = FHandle;
    // Hides the old handle from GetHandle, which would otherwise destroy it while the window still
    // shows it. It is destroyed below, once the new bar is in place.
    FHandle = nullptr;
    HMENU fresh = GetHandle();
    SetMenu(FWindow, fresh);
    if (old != nullptr)
        DestroyMenu(old);
    // A frame's client lists its documents in the window menu of the bar made now.
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(FWindow)))
        form->RefreshMDIMenu();
}

// Each change builds the whole bar anew, so many changes cost less when made before AttachTo.
void TMainMenu::MenuChanged(TMenuItem*)
{
    // The bar shows the tree as it is now.
    if (FWindow != nullptr && IsWindow(FWindow) && !ComponentState().Contains(csDestroying))
        AttachTo(FWindow);
}

template <>
void ClassDescription<TMainMenu>::Describe(TClassTables& t)
{
    t.Property("AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge).Default(false);
}
IMPLEMENT_CLASS(TMainMenu)

// --- TPopupMenu ---------------------------------------------------------------------------

const TEnumInfo PopupAlignmentInfo{{"paLeft", "paRight", "paCenter"}};

namespace
{
const TEnumInfo TrackButtonInfo{{"tbRightButton", "tbLeftButton"}};
}  // namespace

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner)
{
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::DoPopup(TObject* sender)
{
    if (OnPopup)
        OnPopup(sender);
}

void TPopupMenu::Popup(Integer x, Integer y)
{
    // The point is stored before OnPopup runs, so the handler can read it.
    FPopupPoint = {x, y};
    DoPopup(this);
    // Runs after OnPopup, so items the handler has just added get their actions updated too, and
    // before GetHandle, which copies the result into the native menu.
    GetItems()->InitiateAction();
    // Indexed by FAlignment, in the order left, right, centre that PopupAlignmentInfo also uses; a
    // new alignment needs an entry in both.
    static constexpr UINT kAlign[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
    UINT flags = kAlign[FAlignment] | (FTrackButton == tbRightButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON);
    HMENU handle = GetHandle();
    // The message window is named as the owner, so measuring, drawing and letter keys reach
    // MenuWindowProc. OnClose waits until this call returns.
    TrackPopupMenu(handle, flags, x, y, 0, MenuWindow(), nullptr);
    if (OnClose)
        OnClose(this);
}

template <>
void ClassDescription<TPopupMenu>::Describe(TClassTables& t)
{
    t.Property("Alignment", &TPopupMenu::GetAlignment, &TPopupMenu::SetAlignment, PopupAlignmentInfo).Default(paLeft);
    t.Property("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    t.Property("TrackButton", &TPopupMenu::GetTrackButton, &TPopupMenu::SetTrackButton, TrackButtonInfo)
        .Default(tbRightButton);
    t.Field("OnPopup", &TPopupMenu::OnPopup);
    t.Field("OnClose", &TPopupMenu::OnClose);
}
IMPLEMENT_CLASS(TPopupMenu)

// --- Form and start-up --------------------------------------------------------------------

bool IsFormMenuShortCut(TCustomForm* form, TWMKey& message)
{
    if (form == nullptr)
        return false;
    // Only a main menu answers shortcuts here. A form without one gives null, and the key counts
    // as not handled.
    auto* menu = dynamic_cast<TMainMenu*>(form->GetMenu());
    return menu != nullptr && menu->IsShortCut(message);
}

void InitializeMenus()
{
    // The hook lets controls open their popup menus through a plain function pointer.
    SetPopupMenuHook(&PopupMenuHook);
    RegisterClasses({ClassOf<TMenuItem>(), ClassOf<TMainMenu>(), ClassOf<TPopupMenu>()});
    InitializeActions();
}
