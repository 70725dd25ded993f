#pragma once

#include "controls/editors/text_edit_routines.h"
#include "controls/foundation/interfaced_persistent.h"
#include "platform/rtl/delegate.h"
#include "platform/rtl/variant.h"

class TcxContainer;
class TcxObjectLink;
class TcxContainerStyle;
class TcxCustomEditListBox;
class TStrings;
class TWinControl;

// The moves of the current lookup item by a key.
enum class TcxLookupStep : Byte
{
    First,
    Last,
    Next,
    Previous,
    PageUp,
    PageDown
};

// What the lookup data asks of the text editor it serves and of that editor's settings.
class IcxTextEditLookupDataOwner
{
public:
    virtual TStrings* GetLookupItems() = 0;
    virtual TextEditingStyle GetEditingStyle() = 0;
    // A list of recently used values: a typed text is found only whole.
    virtual bool GetMRUMode() = 0;
    // The rows a page key moves over.
    virtual Integer GetLookupListRowCount() = 0;
    // Keys in an open list change the editor's text at once.
    virtual bool GetImmediateUpdateText() = 0;
    virtual bool DoEditing() = 0;
    virtual AnsiString GetEditText() = 0;
    // Brackets a change of the editor's text made by the lookup data.
    virtual void BeginLookupDataUpdate() = 0;
    virtual void EndLookupDataUpdate() = 0;
    // The editor is validating its text; the list must not follow it meanwhile.
    virtual bool IsEditingCheckRunning() = 0;

protected:
    ~IcxTextEditLookupDataOwner() = default;
};

using TcxLookupKeyChangeEvent = TNotifyEvent;

// The text editor's view of its lookup data.
class IcxTextEditLookupData : public IInterface
{
public:
    static constexpr TGUID IID = TGUID::FromText("{F49C5F08-7758-4362-A360-1DF02354E708}");

    virtual bool AdjustPopupResize(TSize& size) = 0;
    virtual void SelectCurrentKeyInList() = 0;
    virtual void EditorDestroying() = 0;
    virtual void PrepareListForPopup() = 0;
    virtual void LocateTypedPrefix(const AnsiString& text) = 0;
    virtual bool IsLookupText(const AnsiString& text) = 0;
    virtual TcxCustomEditListBox* GetListBox() = 0;
    virtual Variant GetCurrentKey() = 0;
    virtual AnsiString GetDisplayText(const Variant& key) = 0;
    virtual TcxLookupKeyChangeEvent GetOnLookupKeyChange() = 0;
    virtual TNotifyEvent GetOnItemPicked() = 0;
    virtual TSize GetPopupSize() = 0;
    virtual void StepCurrentItem(TcxLookupStep direction, bool cycle) = 0;
    virtual void InitializeList(TWinControl* popup) = 0;
    virtual bool IsEmpty() = 0;
    virtual bool IsPointOverList(const TPoint& screenPoint) = 0;
    virtual bool Locate(AnsiString& text, AnsiString& tail, bool next) = 0;
    virtual void PositionList(const TRect& rect) = 0;
    virtual void UpdateList() = 0;
    virtual void ApplyListSelection() = 0;
    virtual void SetCurrentKey(const Variant& key) = 0;
    virtual void SetOnLookupKeyChange(TcxLookupKeyChangeEvent handler) = 0;
    virtual void SetOnItemPicked(TNotifyEvent handler) = 0;
    virtual void SyncListWithText() = 0;

protected:
    ~IcxTextEditLookupData() = default;
};

// The lookup items of a text editor with the current one (the current key, an item index), the
// incremental search over them and the list box a drop-down editor shows them in. The current
// key follows accepted choices; the list item index follows the list's selection.
class TcxCustomTextEditLookupData : public TcxInterfacedPersistent, public IcxTextEditLookupData
{
    DECLARE_CLASS(TcxCustomTextEditLookupData, TcxInterfacedPersistent)

public:
    // owner: the text editor, a container implementing IcxTextEditLookupDataOwner.
    explicit TcxCustomTextEditLookupData(TPersistent* owner);
    ~TcxCustomTextEditLookupData() override;

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }

    // --- IcxTextEditLookupData -------------------------------------------------------------
    bool AdjustPopupResize(TSize&) override { return true; }
    void SelectCurrentKeyInList() override;
    void EditorDestroying() override {}
    void PrepareListForPopup() override {}
    void LocateTypedPrefix(const AnsiString&) override {}
    bool IsLookupText(const AnsiString& text) override { return IndexOf(text) != -1; }
    TcxCustomEditListBox* GetListBox() override;
    Variant GetCurrentKey() override { return Variant(FCurrentKey); }
    AnsiString GetDisplayText(const Variant& key) override;
    TcxLookupKeyChangeEvent GetOnLookupKeyChange() override { return OnLookupKeyChange; }
    TNotifyEvent GetOnItemPicked() override { return OnItemPicked; }
    TSize GetPopupSize() override { return {}; }
    void StepCurrentItem(TcxLookupStep direction, bool cycle) override;
    void InitializeList(TWinControl* popup) override;
    bool IsEmpty() override { return GetItemCount() == 0; }
    bool IsPointOverList(const TPoint& screenPoint) override;
    bool Locate(AnsiString& text, AnsiString& tail, bool next) override { return Locate(text, tail, false, next); }
    void PositionList(const TRect& rect) override;
    void UpdateList() override { UpdateListItemCount(); }
    void ApplyListSelection() override;
    void SetCurrentKey(const Variant& key) override;
    void SetOnLookupKeyChange(TcxLookupKeyChangeEvent handler) override { OnLookupKeyChange = handler; }
    void SetOnItemPicked(TNotifyEvent handler) override { OnItemPicked = handler; }
    void SyncListWithText() override;

    // --- Items -----------------------------------------------------------------------------
    virtual void GetItem(Integer index, AnsiString& text);
    virtual Integer GetItemCount();
    // The list box class kinds with a popup list give; none here.
    virtual TClass GetListBoxClass() { return nullptr; }
    virtual void ListChanged();
    // The incremental search: the first item from the current one on (or from the top) whose
    // start equals text in any letter case; text takes the item's own case and tail the rest of
    // the item. It never wraps round to the first item.
    virtual bool Locate(AnsiString& text, AnsiString& tail, bool exact, bool next);
    virtual void UpdateListItemCount();

    // The first item equal to text in any letter case, or -1.
    Integer IndexOf(const AnsiString& text);
    // Makes index (-1 .. count - 1) the current key and the list's item; others are ignored.
    void SelectItem(Integer index);
    void SetListItemIndex(Integer index);
    Integer GetListItemIndex() const { return FListItemIndex; }
    Integer GetCurrentKeyIndex() const { return FCurrentKey; }
    void DoItemPicked();
    TcxContainer* GetEdit() const { return FEdit; }
    IcxTextEditLookupDataOwner* GetEditOwner() const { return FOwner; }

    TcxLookupKeyChangeEvent OnLookupKeyChange; // kept for the text editor; never fired here
    TNotifyEvent OnItemPicked;

private:
    Integer NextIndex(Integer index, TcxLookupStep direction, bool cycle);
    void ApplyNotFoundRule(const AnsiString& text, bool exact);
    void ListBoxSelectItem(TObject* sender);

    Integer FCurrentKey = -1;
    Integer FListItemIndex = -1;
    TcxObjectLink* FListBoxLink = nullptr; // the list box belongs to the popup it was created in
    TcxContainer* FEdit = nullptr;
    IcxTextEditLookupDataOwner* FOwner = nullptr;
};
