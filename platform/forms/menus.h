#pragma once

#include "platform/classes/classes_fwd.h"
#include "platform/classes/component.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/enum_set.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

#include <memory>
#include <vector>

// Menus of the class library: a tree of TMenuItem under a TMenu (the main menu of a form or a
// popup menu). The window-manager menu (HMENU) is made from the tree whenever it is shown, so the
// tree is the only truth: captions, checks and visibility changed by code are seen at the next
// opening. Commands are numbers handed to items when they are created; a chosen command comes
// back as WM_COMMAND to the menus' message window and runs the item's Click.

class TMenu;
class TMenuItem;
class TCanvas;
class TBitmap;
class TCustomImageList;
class TBasicAction;
class TMenuActionLink;
class TControl;
class TCustomForm;

enum TOwnerDrawStateItem
{
    odSelected,
    odGrayed,
    odDisabled,
    odChecked,
    odFocused,
    odDefault,
    odHotLight,
    odInactive,
    odNoAccel,
    odNoFocusRect,
    odReserved1,
    odReserved2,
    odComboBoxEdit,
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

enum TPopupAlignment
{
    paLeft,
    paRight,
    paCenter,
};
extern const TEnumInfo PopupAlignmentInfo;

enum TTrackButton
{
    tbRightButton,
    tbLeftButton,
};

enum TFindItemKind
{
    fkCommand,
    fkHandle,
    fkShortCut,
};

using TMenuDrawItemEvent = TDelegate<void(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)>;
using TAdvancedMenuDrawItemEvent =
    TDelegate<void(TObject* sender, TCanvas* canvas, const TRect& rect, TOwnerDrawState state)>;
using TMenuMeasureItemEvent = TDelegate<void(TObject* sender, TCanvas* canvas, Integer& width, Integer& height)>;

inline constexpr const char* cLineCaption = "-";

class TMenuItem : public TComponent
{
    DECLARE_CLASS(TMenuItem, TComponent)

public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // --- What it shows ---------------------------------------------------------------------
    const AnsiString& GetCaption() const { return FCaption; }
    void SetCaption(const AnsiString& value);
    // A caption of "-" makes the item a separator line.
    bool IsLine() const { return FCaption == cLineCaption; }
    bool GetChecked() const { return FChecked; }
    // Checking a radio item clears the other radio items of its group among its siblings.
    void SetChecked(bool value);
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value);
    Byte GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(Byte value);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool value) { FAutoCheck = value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool value);
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut value);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer value);
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* value);
    bool HasBitmap() const { return FBitmap != nullptr; }
    const AnsiString& GetHint() const { return FHint; }
    void SetHint(const AnsiString& value) { FHint = value; }
    Integer GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(Integer value) { FHelpContext = value; }

    // --- Events ----------------------------------------------------------------------------
    TNotifyEvent OnClick;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
    TMenuMeasureItemEvent OnMeasureItem;

    // --- The tree --------------------------------------------------------------------------
    Integer Count() const { return Integer(FItems.size()); }
    // Raises EMenuError for an index out of range.
    TMenuItem* Items(Integer index) const;
    TMenuItem* operator[](Integer index) const { return Items(index); }
    TMenuItem* Parent() const { return FParent; }
    TMenu* GetParentMenu() const;
    // Adding an item that already has a parent raises EMenuError.
    void Add(TMenuItem* item);
    void Insert(Integer index, TMenuItem* item);
    // Detaches the item at index (the caller owns it afterwards, unless it has an owner).
    void Delete(Integer index);
    void Remove(TMenuItem* item);
    // Frees every child.
    void Clear();
    // The child whose caption, without its "&" marks and shortcut text, matches (ignoring case).
    TMenuItem* Find(const AnsiString& caption) const;
    Integer IndexOf(const TMenuItem* item) const;
    Integer GetMenuIndex() const;
    void SetMenuIndex(Integer value);

    // --- Running ---------------------------------------------------------------------------
    // The item's command number (unique among live items).
    Word Command() const { return FCommand; }
    // Runs the item: its action when linked, otherwise OnClick; an AutoCheck item toggles first.
    virtual void Click();
    // Lets linked actions update the item and its children before it is shown.
    void InitiateAction();

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* value);

    // Adds the item's visible children to a window-manager menu.
    void AppendTo(HMENU menu, bool ownerDraw) const;

    // Measures and paints an owner-drawn item (images, bitmaps, OnDrawItem handlers).
    virtual void MeasureItem(TCanvas* canvas, Integer& width, Integer& height);
    virtual void AdvancedDrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state, bool topLevel);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetChildOrder(TComponent* child, Integer order) override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    bool HasParent() const override;

private:
    friend class TMenu;
    friend class TMenuActionLink;
    friend struct ClassDescription<TMenuItem>;
    void TurnSiblingsOff();
    void MenuChanged();
    bool NeedsOwnerDraw(bool menuOwnerDraw) const;

    AnsiString FCaption;
    bool FChecked = false;
    bool FRadioItem = false;
    Byte FGroupIndex = 0;
    bool FAutoCheck = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FDefault = false;
    TShortCut FShortCut = 0;
    Integer FImageIndex = -1;
    std::unique_ptr<TBitmap> FBitmap;
    AnsiString FHint;
    Integer FHelpContext = 0;
    Word FCommand = 0;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;  // set on a menu's root item
    std::vector<TMenuItem*> FItems;
    std::unique_ptr<TMenuActionLink> FActionLink;
};

class TMenu : public TComponent
{
    DECLARE_CLASS(TMenu, TComponent)

public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    // The invisible root item; the menu's entries are its children.
    TMenuItem* GetItems() const { return FItems; }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* value);
    bool GetOwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool value) { FOwnerDraw = value; }

    // Runs the enabled, visible item whose shortcut the key message makes (searching sub-menus,
    // whose own items are updated by their actions first); true when one ran.
    bool IsShortCut(TWMKey& message);
    TMenuItem* FindItem(UINT value, TFindItemKind kind) const;
    // Runs the item with the command; false when no item of this menu has it.
    bool DispatchCommand(Word command);
    // A fresh window-manager menu of the visible items (the previous one is destroyed).
    HMENU GetHandle();
    // Called when an item changes, so a shown menu bar can be redrawn.
    virtual void MenuChanged(TMenuItem* source);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    virtual bool IsPopup() const { return true; }

    HMENU FHandle = nullptr;

private:
    friend struct ClassDescription<TMenu>;
    TMenuItem* FItems = nullptr;
    TCustomImageList* FImages = nullptr;
    bool FOwnerDraw = false;
};

// The main menu of a form (TCustomForm's Menu property): the form shows it as its menu bar and
// runs its shortcuts from its key handling (IsFormMenuShortCut).
class TMainMenu : public TMenu
{
    DECLARE_CLASS(TMainMenu, TMenu)

public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    bool GetAutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool value) { FAutoMerge = value; }
    // Puts the menu on a window's bar (nullptr takes it off).
    void AttachTo(HWND window);
    HWND AttachedWindow() const { return FWindow; }
    void MenuChanged(TMenuItem* source) override;

protected:
    bool IsPopup() const override { return false; }

private:
    bool FAutoMerge = false;
    HWND FWindow = nullptr;
};

class TPopupMenu : public TMenu
{
    DECLARE_CLASS(TPopupMenu, TMenu)

public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // Shows the menu with its corner (by Alignment) at a screen point and runs its loop; the
    // chosen item's Click runs once the loop has closed, from the message it posts.
    virtual void Popup(Integer x, Integer y);
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* value) { FPopupComponent = value; }
    TPoint GetPopupPoint() const { return FPopupPoint; }
    TPopupAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment value) { FAlignment = value; }
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }
    TTrackButton GetTrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton value) { FTrackButton = value; }

    TNotifyEvent OnPopup;
    // After the menu closed, whether or not an item was chosen.
    TNotifyEvent OnClose;

protected:
    virtual void DoPopup(TObject* sender);

private:
    friend struct ClassDescription<TPopupMenu>;
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{-1, -1};
    TPopupAlignment FAlignment = paLeft;
    bool FAutoPopup = true;
    TTrackButton FTrackButton = tbRightButton;
};

// Raised for menu tree misuse (an index out of range, an item added twice).
class EMenuError : public Exception
{
public:
    using Exception::Exception;
};

// Runs the form's main menu shortcut for a key message; the form's key handling calls it before
// the key goes to its controls. False when the form has no main menu or no item has the key.
bool IsFormMenuShortCut(TCustomForm* form, TWMKey& message);

// Installs the menus into the layers below (the controls' popup-menu hook) and registers the
// classes for form descriptions. Calling it twice is harmless.
void InitializeMenus();
