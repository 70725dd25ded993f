/*
 * Implements the link that places one bar item in a collection of links and holds that place's own
 * settings: caption, glyph, paint style, width, group start and visibility. Getters such as
 * GetCaption and GetPaintStyle answer from the link when its FUserDefine flag is set or it has no
 * item, and from the item otherwise. Setters store the value, then notify the collection or the
 * link's control. SetItem keeps FItem and the item's FLinks in step, so other code must not change
 * one without the other. The link also owns up to two controls, the live FControl and a spare
 * FKeptControl, which CreateControl and PutControlAside exchange.
 */
#include "controls/bars/bar_item_link.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_item_control.h"
#include "controls/bars/bar_item_registry.h"

#include "controls/bars/bar_item.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_merge.h"
#include "platform/classes/form_reader.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_published.h"
#include "platform/classes/form_writer.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// These spellings are what form descriptions contain, so a changed name would no longer match
// forms already stored.
const TEnumInfo kButtonGroupInfo{{"bgpNone", "bgpStart", "bgpMember"}};
const TEnumInfo kPositionInfo{{"ipBeginsNewRow", "ipBeginsNewColumn", "ipContinuesRow"}};
const TEnumInfo kUserDefineInfo{{"udCaption", "udGlyph", "udPaintStyle", "udWidth"}};
const TEnumInfo kViewLevelsInfo{{"ivlLargeIconWithText", "ivlSmallIconWithText", "ivlSmallIcon", "ivlControlOnly"}};
} // namespace

template <> void ClassDescription<TdxBarItemLink>::Describe(TClassTables& t)
{
    using L = TdxBarItemLink;
    // Written as its name (ItemName), which reads before the items of a later form exist.
    t.Property("Item", &L::GetItem, &L::SetItem).Stored(false);
    // BeginGroup goes through GetBeginGroupValue rather than GetBeginGroup, whose answer depends
    // on which neighbouring links are shown. The defaults in this table have to match what a new
    // link starts with, because a property at its default is left out of the form.
    t.Property("BeginGroup", &L::GetBeginGroupValue, &L::SetBeginGroup).Default(false);
    t.Property("ButtonGroup", &L::GetButtonGroup, &L::SetButtonGroup, kButtonGroupInfo).Default(bgpNone);
    t.Property("MostRecentlyUsed", &L::GetMostRecentlyUsed, &L::SetMostRecentlyUsed).Default(true);
    t.Property("Position", &L::GetPosition, &L::SetPosition, kPositionInfo).Default(ipBeginsNewRow);
    t.Property("UserCaption", &L::GetUserCaption, &L::SetUserCaption);
    TPropInfo& userGlyph = PublishThrough<L, TBitmap*>(
        t, "UserGlyph", [](L& l) { return l.GetUserGlyph(); }, [](L& l, TBitmap* v) { l.SetUserGlyph(v); });
    // The flag is tested first because GetUserGlyph creates the bitmap on demand; a link without
    // its own glyph is thus written without allocating one.
    userGlyph.StoredTest = [](TObject* instance) {
        auto* link = static_cast<L*>(instance);
        return link->GetUserDefine().Contains(udGlyph) && !link->GetUserGlyph()->Empty();
    };
    t.Property("UserDefine", &L::GetUserDefine, &L::SetUserDefine, kUserDefineInfo).Default(TdxBarUserDefines{});
    t.Property("UserPaintStyle", &L::GetUserPaintStyle, &L::SetUserPaintStyle, kPaintStyleInfo).Default(psStandard);
    t.Property("UserWidth", &L::GetUserWidth, &L::SetUserWidth).Default(0);
    t.Property("ViewLevels", &L::GetViewLevels, &L::SetViewLevels, kViewLevelsInfo).Default(kAllViewLevels);
    t.Property("Visible", &L::GetVisible, &L::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TdxBarItemLink)

TdxBarItemLink::TdxBarItemLink(TCollection* collection) : TCollectionItem(collection) {}

// The order matters: the handler of OnItemLinkDelete runs while FItem is still set and the link is
// still in its collection, and the manager can only be reached through that collection. The
// control goes before the item it shows.
TdxBarItemLink::~TdxBarItemLink()
{
    if (HasBarDesignController())
        GetBarDesignController()->ObjectDestroyed(this);
    DestroyControl();
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && !manager->IsDestroying() && manager->OnItemLinkDelete)
        manager->OnItemLinkDelete(manager, this);
    DetachItem();
    // Leave the collection while still a whole link, so that its lists are rebuilt without us.
    SetCollection(nullptr);
}

// Also frees the spare control, so the destructor needs no separate step for it. Does nothing more
// when there is no item, which makes a second call harmless.
void TdxBarItemLink::DetachItem()
{
    // A control kept for the menu's next opening showed this item; another item gets its own.
    delete std::exchange(FKeptControl, nullptr);
    if (FItem != nullptr) {
        std::erase(FItem->FLinks, this);
        FItem = nullptr;
    }
}

TdxBarItemLinks* TdxBarItemLink::GetLinks() const
{
    // The cast relies on links being created only in a TdxBarItemLinks. The result is null for a
    // link outside a collection, so callers have to test it.
    return static_cast<TdxBarItemLinks*>(Collection());
}

TdxBarManager* TdxBarItemLink::GetBarManager() const
{
    return GetLinks() != nullptr ? GetLinks()->GetBarManager() : nullptr;
}

// Moves the link to another item inside one update of the collection. Passing null while an item
// is set deletes the link itself, so the caller must not touch it afterwards; passing null to a
// link that has no item returns at once.
void TdxBarItemLink::SetItem(TdxBarItem* value)
{
    if (FItem == value)
        return;
    TdxBarItemLinks* links = GetLinks();
    if (value == nullptr) {
        // Clearing the item frees the link; the collection's update ends after it is gone.
        if (links != nullptr)
            links->BeginUpdate();
        // From here on no member may be read; links is a local copy so that the update can still
        // be ended.
        delete this;
        if (links != nullptr)
            links->EndUpdate();
        return;
    }
    if (links != nullptr)
        links->BeginUpdate();
    try {
        // The old item is released before the owner is asked about the new one, so after a refusal
        // the link has no item.
        DetachItem();
        AnsiString errorText;
        if (links != nullptr && links->GetLinksOwner() != nullptr &&
            !links->GetLinksOwner()->CanContainItem(value, errorText))
            throw Exception(errorText);
        FItem = value;
        value->FLinks.push_back(this);
        if (links != nullptr) {
            links->RebuildLists();
            if (!links->IsLoading())
                links->ResetRecentState(this);
        }
    } catch (...) {
        // The failure path closes the update too, or the collection would stay locked. The manager
        // is told here as well, since the old item has already been detached.
        if (links != nullptr) {
            if (links->UpdateCount() == 1 && GetBarManager() != nullptr)
                GetBarManager()->ItemLinkChanged(this);
            links->EndUpdate();
        }
        throw;
    }
    if (links != nullptr) {
        // A count of 1 means that the update opened above is the only one. Inside an outer update
        // the count is 2 or more and no notice is sent from here.
        if (links->UpdateCount() == 1 && GetBarManager() != nullptr)
            GetBarManager()->ItemLinkChanged(this);
        links->EndUpdate();
    }
}

// Tells whether a group visibly starts at this link, which can differ from the stored FBeginGroup.
bool TdxBarItemLink::GetBeginGroup() const
{
    TdxBarItemLinks* links = GetLinks();
    if (links == nullptr)
        return FBeginGroup;
    // Every link shown (the usual menu): none hidden can pass a group start on, and only the first
    // shown link cannot begin a group. This spares a menu's layout two searches of its list a row.
    if (links->GetShownLinkCount() == links->Count())
        return FBeginGroup && links->GetShownLink(0) != this;
    // The search range runs from just after the previous shown link up to this one. With links 0
    // to 3 of which only 0 and 3 are shown, link 3 has shown index 1 and from is 0 + 1 = 1, so a
    // start stored on hidden link 1 or 2 counts for link 3.
    const Integer shown = links->ShownIndexOf(this);
    if (shown < 0)
        return FBeginGroup;
    // A group start on a link that is not shown passes to the next shown link.
    Integer from = shown > 0 ? links->GetShownLink(shown - 1)->Index() + 1 : 0;
    return links->ShownLinkBeginsGroup(shown, from);
}

void TdxBarItemLink::SetBeginGroup(bool value)
{
    if (FBeginGroup != value) {
        FBeginGroup = value;
        // The separator before the link takes room: its window lays itself out again.
        if (FControl != nullptr)
            FControl->BeginGroupChanged();
        // False reports a change of this link alone; the setters below that pass true report the
        // whole collection as changed.
        Changed(false);
    }
}

void TdxBarItemLink::SetButtonGroup(TdxBarButtonGroupPosition value)
{
    if (FButtonGroup != value) {
        FButtonGroup = value;
        Changed(true);
    }
}

void TdxBarItemLink::SetPosition(TdxBarItemPosition value)
{
    if (FPosition != value) {
        FPosition = value;
        Changed(true);
    }
}

void TdxBarItemLink::SetViewLevels(TdxBarItemViewLevels value)
{
    if (FViewLevels != value) {
        FViewLevels = value;
        Changed(true);
    }
}

void TdxBarItemLink::SetMostRecentlyUsed(bool value)
{
    if (FMostRecentlyUsed == value)
        return;
    // The field is set first because ResetRecentState is given only the link and has to find the
    // new value there.
    FMostRecentlyUsed = value;
    if (TdxBarItemLinks* links = GetLinks(); links != nullptr && !links->IsLoading()) {
        links->ResetRecentState(this);
        // The link may move between the recent and the rarely used part of an open menu. Inside
        // an update of the links (a layout read) the update's end repaints the window once.
        if (links->BarControl != nullptr && links->BarControl->HandleAllocated() && links->UpdateCount() == 0)
            links->BarControl->RepaintBar();
    }
    Changed(false);
}

// Brings the flags to the given set one by one, and resets the value behind each flag that is
// dropped. From {udCaption, udWidth} to {udCaption, udGlyph}, the caption is left alone, udGlyph
// is added, and udWidth is removed with FUserWidth back at 0.
void TdxBarItemLink::SetUserDefine(TdxBarUserDefines value)
{
    for (TdxBarUserDefine flag : {udCaption, udGlyph, udPaintStyle, udWidth}) {
        if (FUserDefine.Contains(flag) && !value.Contains(flag)) {
            // The flag goes before the value: clearing the bitmap fires its OnChange, which then
            // finds udGlyph off and stays quiet, leaving one GlyphChanged from the end of the
            // loop.
            FUserDefine.Exclude(flag);
            switch (flag) {
            case udCaption: FUserCaption.clear(); break;
            case udGlyph:
                if (FUserGlyph != nullptr)
                    FUserGlyph->Assign(nullptr);
                break;
            case udPaintStyle: FUserPaintStyle = psStandard; break;
            case udWidth: FUserWidth = 0; break;
            }
        } else if (!FUserDefine.Contains(flag) && value.Contains(flag)) {
            FUserDefine.Include(flag);
        } else {
            continue;
        }
        // The glyph shown changes with the flag.
        if (flag == udGlyph && GetControl() != nullptr)
            GetControl()->GlyphChanged();
    }
    // Runs even when no flag changed, because the value setters depend on it to report a new value
    // under a flag that was already set.
    Changed(false);
}

void TdxBarItemLink::SetUserCaption(const AnsiString& value)
{
    if (FUserCaption == value)
        return;
    // The value is stored before the flag is added; SetUserDefine does not clear values whose flag
    // stays or is new.
    FUserCaption = value;
    TdxBarUserDefines defines = FUserDefine;
    defines.Include(udCaption);
    SetUserDefine(defines);
}

void TdxBarItemLink::SetUserPaintStyle(TdxBarPaintStyle value)
{
    // Compares with the style in effect, so choosing the style the item already gives leaves the
    // link following its item.
    if (value == GetPaintStyle())
        return;
    FUserPaintStyle = value;
    TdxBarUserDefines defines = FUserDefine;
    defines.Include(udPaintStyle);
    SetUserDefine(defines);
}

void TdxBarItemLink::SetUserWidth(Integer value)
{
    // With an edit item 100 wide, setting 100 changes nothing and the link keeps following the
    // item. Setting 150 stores it with udWidth; setting 100 after that stores 100 as the link's
    // own width, because the width in effect was 150.
    if (value == GetEffectiveWidth())
        return;
    FUserWidth = value;
    TdxBarUserDefines defines = FUserDefine;
    defines.Include(udWidth);
    SetUserDefine(defines);
}

void TdxBarItemLink::SetVisible(bool value)
{
    TdxBarItemLinks* links = GetLinks();
    TdxBarManager* manager = GetBarManager();
    // During loading or assigning the value is only noted in LoadedVisible; FVisible and the lists
    // stay as they are.
    if ((manager != nullptr && manager->IsLoading()) || (links != nullptr && (links->IsAssigning() || links->IsLoading()))) {
        LoadedVisible = value;
        return;
    }
    if (FVisible == value)
        return;
    FVisible = value;
    // The lists are rebuilt before the link moves in the recent list. In design mode neither
    // happens, and only the change is reported.
    if (links != nullptr && !(manager != nullptr && manager->IsDesigning())) {
        links->RebuildLists();
        if (value)
            links->BringToTopInRecentList(this, false);
        else
            links->MoveToEndOfRecentList(this);
    }
    Changed(false);
}

const AnsiString& TdxBarItemLink::GetCaption() const
{
    return FUserDefine.Contains(udCaption) || FItem == nullptr ? FUserCaption : FItem->GetCaption();
}

TdxBarPaintStyle TdxBarItemLink::GetPaintStyle() const
{
    return FUserDefine.Contains(udPaintStyle) || FItem == nullptr ? FUserPaintStyle : FItem->GetPaintStyle();
}

// The link's own width wins, then that of an edit item; 0 means that neither gives one.
Integer TdxBarItemLink::GetEffectiveWidth() const
{
    if (FUserDefine.Contains(udWidth))
        return FUserWidth;
    if (auto* edit = dynamic_cast<TdxCustomBarEdit*>(FItem))
        return edit->GetWidth();
    return 0;
}

Integer TdxBarItemLink::GetShowableIndex() const
{
    return GetLinks() != nullptr ? GetLinks()->ShowableIndexOf(this) : -1;
}

Integer TdxBarItemLink::GetShownIndex() const
{
    return GetLinks() != nullptr ? GetLinks()->ShownIndexOf(this) : -1;
}

// Requires an item, the item's consent in the current mode and the link's own FVisible.
bool TdxBarItemLink::IsShowable() const
{
    return FItem != nullptr && FItem->IsVisibleInCurrentMode() && FVisible;
}

Integer TdxBarItemLink::GetRecentIndex() const
{
    return GetLinks() != nullptr ? GetLinks()->RecentIndexOf(this) : -1;
}

void TdxBarItemLink::BringToTopInRecentList(bool countUse)
{
    if (GetLinks() != nullptr)
        GetLinks()->BringToTopInRecentList(this, countUse);
}

void TdxBarItemLink::MoveToEndOfRecentList()
{
    if (GetLinks() != nullptr)
        GetLinks()->MoveToEndOfRecentList(this);
}

TBitmap* TdxBarItemLink::GetUserGlyph()
{
    if (FUserGlyph == nullptr) {
        FUserGlyph = std::make_unique<TBitmap>();
        // Covers drawing into the bitmap directly, without SetUserGlyph. The handler may hold this
        // because the link owns the bitmap.
        FUserGlyph->OnChange = TNotifyEvent([this](TObject*) {
            if (FUserDefine.Contains(udGlyph) && GetControl() != nullptr)
                GetControl()->GlyphChanged();
        });
    }
    return FUserGlyph.get();
}

void TdxBarItemLink::SetUserGlyph(TBitmap* value)
{
    // If udGlyph is already set, the bitmap's OnChange refreshes the control; if not,
    // SetUserDefine does so when it adds the flag.
    GetUserGlyph()->Assign(value);
    TdxBarUserDefines defines = FUserDefine;
    defines.Include(udGlyph);
    SetUserDefine(defines);
}

TBitmap* TdxBarItemLink::GetGlyph()
{
    // Returns the field rather than calling GetUserGlyph, so the result may be null and asking
    // creates no bitmap.
    if (FUserDefine.Contains(udGlyph) || FItem == nullptr)
        return FUserGlyph.get();
    return FItem->GetGlyph();
}

// Copies the settings straight into the fields, since the setters would add flags and send a
// notice for each. A source of another class is left to the base.
void TdxBarItemLink::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TdxBarItemLink*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    Data = other->Data;
    FUserCaption = other->FUserCaption;
    FUserPaintStyle = other->FUserPaintStyle;
    FUserWidth = other->FUserWidth;
    if (other->FUserGlyph != nullptr)
        GetUserGlyph()->Assign(other->FUserGlyph.get());
    else
        FUserGlyph.reset();
    CreatedFromMergingWith = MergingBar();
    if (other->FItem == nullptr) {
        // SetItem(nullptr) would delete this link in the middle of the copy, so the item is only
        // detached.
        DetachItem();
    } else {
        TdxBarManager* manager = GetBarManager();
        TdxBarItem* item = other->FItem;
        // While the manager updates, a copied link follows its item by name (a form being read
        // anew); an item made in code has no name, and any other unnamed item is not it.
        if (manager != nullptr && manager->IsUpdating() && !other->FItem->Name().empty())
            if (TdxBarItem* named = manager->FindItemByName(other->FItem->Name()))
                item = named;
        SetItem(item);
    }
    // Copied whole after the values, so a value whose flag is off in the source does not become
    // the link's own.
    FUserDefine = other->FUserDefine;
    // Takes the computed group start, so one that a hidden neighbour passed on to the source
    // becomes the copy's own.
    FBeginGroup = other->GetBeginGroup();
    FButtonGroup = other->FButtonGroup;
    FPosition = other->FPosition;
    FViewLevels = other->FViewLevels;
    // Goes through the setter so that a copy made during loading or assigning lands in
    // LoadedVisible.
    SetVisible(other->FVisible);
}

void TdxBarItemLink::DefineProperties(TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    // The last argument restricts writing to links that have an item; reading is not restricted.
    filer.DefineProperty("ItemName", [this](TReader& reader) { ReadItemName(reader); },
                         [this](TWriter& writer) { WriteItemName(writer); }, FItem != nullptr);
}

void TdxBarItemLink::ReadItemName(TReader& reader)
{
    // Only the name is kept; FItem is not set here.
    LoadedItemName = reader.ReadString();
}

void TdxBarItemLink::WriteItemName(TWriter& writer)
{
    writer.WriteString(FItem != nullptr ? FItem->Name() : AnsiString());
}

// --- The visual side -------------------------------------------------------------------------

TCustomdxBarControl* TdxBarItemLink::GetBarControl() const
{
    TdxBarItemLinks* links = GetLinks();
    return links != nullptr ? links->BarControl : nullptr;
}

// Gives the link a control if it has an item and a bar window, and leaves an existing control in
// place. A spare one is reused only if its class is exactly the one this item needs for the bar's
// orientation; otherwise it is deleted and a new one is made.
void TdxBarItemLink::CreateControl()
{
    TCustomdxBarControl* bar = GetBarControl();
    if (FControl != nullptr || FItem == nullptr || bar == nullptr)
        return;
    // Ownership moves to a local pointer, so the spare is freed on a class mismatch or if Rebind
    // throws.
    std::unique_ptr<TdxBarItemControl> kept(std::exchange(FKeptControl, nullptr));
    if (kept != nullptr && kept->ClassType() == GetItemControlClass(FItem, bar->IsVertical())) {
        kept->Rebind();
        FControl = kept.release();
        return;
    }
    kept.reset();
    FControl = CreateItemControlFor(this);
}

void TdxBarItemLink::DestroyControl()
{
    // The field is null before the destructor runs, so code called from there does not find a
    // half-destroyed control.
    delete std::exchange(FControl, nullptr);
}

// Keeps the control for the next CreateControl instead of destroying it, if it allows that. There
// is room for one spare, so an earlier one is deleted first.
void TdxBarItemLink::PutControlAside()
{
    if (FControl == nullptr || !FControl->CanBeKept()) {
        DestroyControl();
        return;
    }
    delete std::exchange(FKeptControl, nullptr);
    FKeptControl = std::exchange(FControl, nullptr);
    // Unbind runs when FControl is already null, so the link counts as having no control by then.
    FKeptControl->Unbind();
}

// Stores the rectangle even without a control. It differs from SetSizedItemRect only in the notice
// the control gets, BoundsChanged here and SizedBoundsChanged there; neither checks whether the
// rectangle is new.
void TdxBarItemLink::SetItemRect(const TRect& value)
{
    FItemRect = value;
    if (FControl != nullptr)
        FControl->BoundsChanged();
}

void TdxBarItemLink::SetSizedItemRect(const TRect& value)
{
    FItemRect = value;
    if (FControl != nullptr)
        FControl->SizedBoundsChanged();
}
