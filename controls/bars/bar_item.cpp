/*
 * Holds the state of one bar command (caption, hint, images, shortcut, visibility, action, click
 * handler) and passes its changes on to the places that show it. An item belongs to at most one
 * manager's list, and SetManager keeps the two in step; its links tie it to bars, and a link may
 * have a control on screen. Most setters store a value, then call a change method that refreshes
 * the lists and sends a notice to the control of each link through NotifyControls. During
 * streaming some of this work is held back: visibility is parked until ApplyLoadedVisible, and
 * Loaded fills gaps from the action. An attached action writes its values into the same fields
 * through ActionChange, and clicks run DoClick, DirectClick and Click in that order.
 */
#include "controls/bars/bar_item.h"

#include "controls/bars/bar_item_control.h"
#include "controls/foundation/object_links.h"

#include "controls/bars/bar_categories.h"
#include "controls/bars/bar_control.h"
#include "controls/bars/bar_item_action_link.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_screen_tips.h"
#include "controls/bars/bars_strings.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/sibling_removals.h"
#include "platform/forms/actions.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

namespace
{
const TEnumInfo kVisibleInfo{{"ivNever", "ivInCustomizing", "ivAlways"}};
const TEnumInfo kAlignInfo{{"iaLeft", "iaCenter", "iaRight", "iaClient"}};
const TEnumInfo kMergeKindInfo{{"mkAdd", "mkMergeByCaption", "mkNone"}};
} // namespace

const TEnumInfo kPaintStyleInfo{{"psStandard", "psCaption", "psCaptionInMenu", "psCaptionGlyph"}};

// The Stored predicates decide whether a value is written at all, so a value still linked to the
// action is left out and comes back from the action after loading.
template <> void ClassDescription<TdxBarItem>::Describe(TClassTables& t)
{
    using I = TdxBarItem;
    t.Property("Action", &I::GetAction, &I::SetAction);
    t.Property("Align", &I::GetAlign, &I::SetAlign, kAlignInfo).Default(TdxBarItemAlign::iaLeft);
    t.Property("Caption", &I::GetCaption, &I::SetCaption).Stored(&I::IsCaptionStored);
    t.Property("Category", &I::GetCategory, &I::SetCategory);
    t.Property("Description", &I::GetDescription, &I::SetDescription);
    t.Property("Enabled", &I::GetEnabled, &I::SetEnabled).Default(true).Stored(&I::IsEnabledStored);
    t.Property("HelpContext", &I::GetHelpContext, &I::SetHelpContext).Default(0).Stored(&I::IsHelpContextStored);
    t.Property("Hint", &I::GetHint, &I::SetHint).Stored(&I::IsHintStored);
    t.Property("MergeKind", &I::GetMergeKind, &I::SetMergeKind, kMergeKindInfo).Default(mkAdd);
    t.Property("MergeOrder", &I::GetMergeOrder, &I::SetMergeOrder).Default(0);
    t.Property("Visible", &I::GetVisible, &I::SetVisible, kVisibleInfo).Stored(&I::IsVisibleStored);
    t.Property("ImageIndex", &I::GetImageIndex, &I::SetImageIndex).Default(-1).Stored(&I::IsImageIndexStored);
    t.Property("PaintStyle", &I::GetPaintStyle, &I::SetPaintStyle, kPaintStyleInfo).Default(psStandard);
    t.Property("ShortCut", &I::GetShortCut, &I::SetShortCut).Default(TShortCut(0)).Stored(&I::IsShortCutStored);
    t.Property("Style", &I::GetStyle, &I::SetStyle);
    t.Property("ScreenTip", &I::GetScreenTip, &I::SetScreenTip);
    t.Field("OnClick", &I::OnClick).Stored(&I::IsOnClickStored);
    t.Field("OnDestroy", &I::OnDestroy);
}
IMPLEMENT_CLASS(TdxBarItem)

AnsiString PlainItemCaption(const AnsiString& caption)
{
    // Works on a copy and removes only the first ampersand and the first run of three dots:
    // "&Open..." becomes "Open", while "Save && Close" becomes "Save & Close". SetCaption compares
    // hints against this form.
    AnsiString plain = caption;
    if (const auto amp = plain.find('&'); amp != AnsiString::npos)
        plain.erase(amp, 1);
    if (const auto dots = plain.find("..."); dots != AnsiString::npos)
        plain.erase(dots, 3);
    return plain;
}

TdxBarItem::TdxBarItem(TComponent* owner)
    : TdxBarComponent(owner), FGlyph(std::make_unique<TBitmap>()), FLargeGlyph(std::make_unique<TBitmap>())
{
    // A form holds thousands of items; every component an item keeps a pointer to (its action,
    // a container's generated items, an edit's repository item) is linked with FreeNotification,
    // so the items need not hear of every sibling the form loses.
    HearSiblingRemovals(this, false);
    // The owner, or the manager of the owner: the walk over the managers finds either, and costs
    // far less than the cast failing on each of a form's thousands of items.
    TdxBarManager* manager = FindBarManagerOfOwner(owner);
    if (manager == nullptr)
        manager = dynamic_cast<TdxBarManager*>(owner);
    // An owner that leads to no manager still gives the item one, the first in the list. With no
    // managers at all the item stays without one, so the methods below test FBarManager before
    // using it.
    if (manager == nullptr && !BarManagers().empty())
        manager = BarManagers().front();
    if (manager != nullptr)
        SetManager(manager);
    // The handler captures this, which is sound because the item owns the bitmap and the bitmap
    // cannot outlive it.
    FGlyph->OnChange = TNotifyEvent([this](TObject*) { GlyphChanged(); });
}

TdxBarItem::~TdxBarItem()
{
    // Both objects hold callbacks into this item, so they go first, while its other members are
    // still whole.
    FActionLink.reset();
    FStylesData.reset();
    // A control whose click runs this item's handler watches it through an object link.
    ClearObjectLinks(this);
}

void TdxBarItem::SetManager(TdxBarManager* manager)
{
    // Returning here keeps an item from being added twice to the same list.
    if (FBarManager == manager)
        return;
    if (FBarManager != nullptr)
        FBarManager->Items().Extract(this);
    // The pointer changes after the old list has let the item go and before the new list takes it,
    // so during Add the item already names its new manager.
    FBarManager = manager;
    if (manager != nullptr)  // an item joins only its own manager's list, and only here
        manager->Items().Add(this);
    BarManagerChanged();
}

void TdxBarItem::BeforeDestruction()
{
    // An item freed along with its form must not call into that form: the form's own part is
    // already gone by then, and its handlers would run on what is left of it. Such an item was
    // marked destroying by its owner before its own destruction began.
    FFreedWithOwner = ComponentState().Contains(csDestroying);
    // FFreedWithOwner is read before this call, because the inherited step starts the item's own
    // destruction and csDestroying would then no longer tell who began it.
    TdxBarComponent::BeforeDestruction();
    // The handler runs before ClearLinks, so it can still look at the item's links.
    if (OnDestroy && !FFreedWithOwner)
        OnDestroy(this);
    if (FFreedWithOwner && FBarManager != nullptr && FBarManager->IsDestroying())
        FBarManager->FreeBarLinksAsManagerGoes();
    ClearLinks();
}

void TdxBarItem::ClearLinks()
{
    // The update bracket is opened only on a living manager that is not already updating. The
    // answer is kept in a variable because the same test made after BeginUpdate could come out
    // differently, and EndUpdate must match BeginUpdate.
    const bool bracket = FBarManager != nullptr && !FBarManager->IsDestroying() && !FBarManager->IsUpdating();
    if (bracket)
        FBarManager->BeginUpdate();
    try {
        while (!FLinks.empty())
            delete FLinks.back();  // the link leaves FLinks in its destructor
    } catch (...) {
        // The bracket is closed on the failure path too; otherwise the manager would stay in its
        // updating state after the exception.
        if (bracket)
            FBarManager->EndUpdate(true);
        throw;
    }
    if (bracket)
        FBarManager->EndUpdate(true);
}

void TdxBarItem::SetGlyph(TBitmap* value)
{
    // Copies into the item's own bitmap and keeps no hold on the caller's. Nothing is announced
    // here: the refresh comes from the bitmap's OnChange, which the constructor ties to
    // GlyphChanged.
    FGlyph->Assign(value);
}

void TdxBarItem::SetLargeGlyph(TBitmap* value)
{
    FLargeGlyph->Assign(value);
}

TdxBarItemLink* TdxBarItem::GetLink(Integer index) const
{
    // An index outside the list gives nullptr instead of an error, so callers must test the
    // result.
    return index >= 0 && index < GetLinkCount() ? FLinks[std::size_t(index)] : nullptr;
}

Integer TdxBarItem::GetIndex() const
{
    return FBarManager != nullptr ? FBarManager->Items().IndexOf(this) : -1;
}

void TdxBarItem::SetIndex(Integer value)
{
    // An index outside 0 to count - 1 is ignored, as is the call on an item without a manager, for
    // which GetIndex gives -1.
    if (FBarManager != nullptr && value >= 0 && value < FBarManager->GetItemCount())
        FBarManager->Items().Move(GetIndex(), value);
}

// --- Properties -------------------------------------------------------------------------------

void TdxBarItem::SetCaption(const AnsiString& value)
{
    if (FCaption == value)
        return;
    // Taken before FCaption changes, since the hint is compared with the old caption.
    const AnsiString plainOld = PlainItemCaption(FCaption);
    const auto bar = FHint.find('|');
    // The hint follows the caption while it is empty or its part before the bar equals the old
    // plain caption. With caption "&Open..." and hint "Open|Open a file", the new caption
    // "&Load..." gives "Load|Open a file". A hint worded differently is kept, and so is the hint
    // when the caption comes from the action, which supplies its own.
    const bool hintFollows = !FActionCaption && HintFollowsCaption() &&
                             (FHint.empty() || FHint.substr(0, bar) == plainOld);
    FCaption = value;
    // While loading, the hint is left as it is and nobody is notified.
    if (IsLoading())
        return;
    if (hintFollows) {
        const AnsiString plainNew = PlainItemCaption(value);
        FHint = bar == AnsiString::npos ? plainNew : plainNew + FHint.substr(bar);
    }
    CaptionChanged();
}

void TdxBarItem::CaptionChanged()
{
    NotifyListsChanged(false);
    NotifyControls(&TdxBarItemControl::CaptionChanged);
}

void TdxBarItem::EnabledChanged()
{
    NotifyControls(&TdxBarItemControl::EnabledChanged);
}

void TdxBarItem::GlyphChanged()
{
    NotifyListsChanged(false);
    NotifyControls(&TdxBarItemControl::GlyphChanged);
}

void TdxBarItem::PaintStyleChanged()
{
    NotifyControls(&TdxBarItemControl::PaintStyleChanged);
}

void TdxBarItem::NotifyControls(void (TdxBarItemControl::*notice)())
{
    // Every change an item pushes to its controls is news for a form designer too.
    if (FBarManager != nullptr && FBarManager->GetDesigner() != nullptr && !IsLoading() && !IsDestroying())
        FBarManager->GetDesigner()->ItemChanged(this);
    // A notice may rebuild a bar window, which makes its controls again: each link's control is
    // fetched when its turn comes.
    const std::vector<TdxBarItemLink*> links = FLinks;
    // A notice can run code that frees this item. The guard is tested before FLinks is touched
    // again, because FLinks would be gone with the item.
    TcxObjectLinkGuard alive(this);
    for (TdxBarItemLink* link : links) {
        if (!alive.Alive())
            return;
        // The copied pointer may belong to a link deleted by an earlier notice, so it is looked up
        // in the current list before it is dereferenced. Links added during the loop get no notice
        // from this round.
        if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end())
            continue;
        if (TdxBarItemControl* control = link->GetControl())
            (control->*notice)();
    }
}

void TdxBarItem::SetCategory(Integer value)
{
    if (FCategory == value)
        return;
    // While loading, the index is taken unchecked. Afterwards it needs a manager and must name an
    // existing category, 0 to 2 when there are three, or the call does nothing. A negative
    // category therefore gets through this setter only during loading.
    if (!IsLoading() && (FBarManager == nullptr || value < 0 || value >= FBarManager->GetCategories()->Count()))
        return;
    FCategory = value;
    if (FBarManager != nullptr)
        FBarManager->ItemIndexChanged();
    NotifyListsChanged(true);
}

void TdxBarItem::SetDescription(const AnsiString& value)
{
    if (FDescription != value) {
        FDescription = value;
        NotifyListsChanged(false);
    }
}

bool TdxBarItem::GetEnabled() const
{
    // While the user customizes at run time, an item with a category of 0 or above reports itself
    // enabled whatever FEnabled says. The field is not changed, so the real state shows again when
    // customizing ends.
    if (FBarManager != nullptr && FBarManager->IsCustomizing() && !FBarManager->IsDesigning() && FCategory >= 0)
        return true;
    return FEnabled;
}

void TdxBarItem::SetEnabled(bool value)
{
    // Compares the field and not GetEnabled, which may answer true during customizing; otherwise
    // enabling a disabled item at that time would be lost.
    if (FEnabled == value)
        return;
    FEnabled = value;
    if (!IsLoading())
        EnabledChanged();
}

void TdxBarItem::SetVisible(TdxBarItemVisible value)
{
    // A value read from the form is parked in FLoadedVisible and FVisible keeps its old value
    // until ApplyLoadedVisible compares the two. When the manager itself is loading items, the
    // value takes effect at once.
    if (IsLoading() && !(FBarManager != nullptr && FBarManager->IsLoadingItems())) {
        FLoadedVisible = value;
        return;
    }
    if (FVisible == value)
        return;
    FVisible = value;
    VisibleChanged();
}

void TdxBarItem::ApplyLoadedVisible()
{
    if (FVisible != FLoadedVisible) {
        FVisible = FLoadedVisible;
        VisibleChanged();
    }
}

bool TdxBarItem::IsVisibleInCurrentMode() const
{
    if (FVisible == ivAlways)
        return true;
    // Here ivInCustomizing counts only while the manager is customizing, and ivNever gives false
    // in both modes.
    return FVisible == ivInCustomizing && FBarManager != nullptr && FBarManager->IsCustomizing();
}

bool TdxBarItem::IsRealVisible() const
{
    // Stricter than IsVisibleInCurrentMode: an ivAlways item without content is hidden in normal
    // use, yet shown during customizing so that it can still be reached.
    const bool customizing = FBarManager != nullptr && FBarManager->IsCustomizing();
    return (FVisible == ivAlways && (HasContent() || customizing)) || (FVisible == ivInCustomizing && customizing);
}

void TdxBarItem::VisibleChanged()
{
    if (ComponentState().Contains(csDesigning))
        return;
    // The bracket spans the list work of all links; the notices to controls go out only after it
    // is closed.
    if (FBarManager != nullptr)
        FBarManager->BeginUpdate();
    try {
        const std::vector<TdxBarItemLink*> links = FLinks;
        for (TdxBarItemLink* link : links) {
            TdxBarItemLinks* collection = link->GetLinks();
            if (collection == nullptr)
                continue;
            // The lists are rebuilt first, so that the move below places the link within the new
            // lists: a visible item goes to the top of the recent list, a hidden one to its end.
            collection->RebuildLists();
            if (IsRealVisible())
                collection->BringToTopInRecentList(link, false);
            else
                collection->MoveToEndOfRecentList(link);
        }
    } catch (...) {
        // Closes the bracket before the exception goes on, so the manager's update count stays
        // balanced.
        if (FBarManager != nullptr)
            FBarManager->EndUpdate(true);
        NotifyListsChanged(false);
        throw;
    }
    if (FBarManager != nullptr)
        FBarManager->EndUpdate(true);
    NotifyListsChanged(false);
    NotifyControls(&TdxBarItemControl::VisibleChanged);
    // A link that was hidden has no control to hear the notice: its bar must make one and lay
    // itself out again, or the item stays off a bar that is shown until something else rebuilds it.
    if (IsRealVisible())
        RebuildBarsOfLinksWithoutControls();
}

void TdxBarItem::RebuildBarsOfLinksWithoutControls()
{
    // The bars are collected before any is repainted, so a repaint that changes the links cannot
    // disturb the walk over FLinks. A bar holding two such links is listed, and repainted, once.
    std::vector<TCustomdxBarControl*> bars;
    for (TdxBarItemLink* link : FLinks)
        if (TCustomdxBarControl* bar = link->GetBarControl();
            bar != nullptr && link->GetControl() == nullptr && std::find(bars.begin(), bars.end(), bar) == bars.end())
            bars.push_back(bar);
    for (TCustomdxBarControl* bar : bars)
        bar->RepaintBar();
}

void TdxBarItem::SetImageIndex(Integer value)
{
    if (FImageIndex != value) {
        FImageIndex = value;
        // Unlike the paint style and the shortcut, the image index is announced even while
        // loading; NotifyControls then leaves out only the form designer.
        GlyphChanged();
    }
}

void TdxBarItem::SetPaintStyle(TdxBarPaintStyle value)
{
    if (FPaintStyle != value) {
        FPaintStyle = value;
        if (!IsLoading())
            PaintStyleChanged();
    }
}

void TdxBarItem::SetShortCut(TShortCut value)
{
    if (FShortCut != value) {
        FShortCut = value;
        if (!IsLoading())
            ShortCutChanged();
    }
}

bool TdxBarItem::CanBePlacedOn(TObject*, AnsiString&)
{
    return true;
}

bool TdxBarItem::CanUseAccel(TdxBarItemLink*) const
{
    // Follows GetEnabled, so accelerators also obey the customizing exception made there. The link
    // plays no part in this answer.
    return GetEnabled();
}

AnsiString TdxBarItem::GetNewItemCaption() const
{
    return AnsiString(SdxNewItemCaption);
}

TdxBarCustomizingActions TdxBarItem::GetSupportedActions()
{
    // Every item offers the whole link set; the window's design helper takes away what its kind of
    // window does not show (positions, view levels and button groups live only on ribbon windows).
    constexpr TdxBarCustomizingActions linkActions =
        kCustomizingActionReset | kCustomizingActionDeleteLink | kCustomizingActionName | kCustomizingActionPosition |
        kCustomizingActionViewLevels | kCustomizingActionButtonGroup | kCustomizingActionBeginGroup |
        kCustomizingActionMostRecentlyUsed;
    // In the designer the selection, the command with its links or a link alone can go, and a link
    // can be hidden; at run time only the link goes.
    if (ComponentState().Contains(csDesigning))
        return linkActions | kCustomizingActionDelete | kCustomizingActionDeleteItem | kCustomizingActionVisible;
    return linkActions;
}

// --- Streaming --------------------------------------------------------------------------------

TComponent* TdxBarItem::GetParentComponent() const
{
    // Naming the manager as parent makes the streaming system treat the item as its child;
    // SetParentComponent and ReadState are the reading side.
    return FBarManager;
}

void TdxBarItem::SetParentComponent(TComponent* value)
{
    // A parent of another type is ignored and the present manager stays.
    if (auto* manager = dynamic_cast<TdxBarManager*>(value))
        SetManager(manager);
}

void TdxBarItem::ReadState(TReader& reader)
{
    // The manager must be set before the inherited call, which reads the properties: SetVisible,
    // for one, asks the manager whether it is loading items.
    if (auto* manager = dynamic_cast<TdxBarManager*>(reader.Parent()))
        SetManager(manager);
    TdxBarComponent::ReadState(reader);
}

void TdxBarItem::Loaded()
{
    TdxBarComponent::Loaded();
    // Runs when the item's own properties have been read. Passing true lets the action fill only
    // what is still at its default, so values stored with the item win.
    if (TBasicAction* action = GetAction())
        ActionChange(action, true);
}

void TdxBarItem::SetName(const AnsiString& value)
{
    TdxBarComponent::SetName(value);
    // Clearing the name at design time does not refresh the lists; other name changes do.
    if (!(value.empty() && ComponentState().Contains(csDesigning)))
        NotifyListsChanged(false);
}

void TdxBarItem::Notification(TComponent* component, TOperation operation)
{
    TdxBarComponent::Notification(component, operation);
    // This relies on the FreeNotification calls in SetAction and SetScreenTip, as the constructor
    // turned off the general notices about siblings. Without these two resets the item would keep
    // pointers to freed components.
    if (operation == opRemove && FActionLink != nullptr && component == FActionLink->GetAction())
        FActionLink.reset();
    if (operation == opRemove && component == FScreenTip)
        FScreenTip = nullptr;
}

void TdxBarItem::SetScreenTip(TdxBarScreenTip* value)
{
    if (FScreenTip == value)
        return;
    // The old tip drops its registration before the pointer is replaced, leaving just the current
    // tip tied to this item.
    if (FScreenTip != nullptr)
        FScreenTip->RemoveFreeNotification(this);
    FScreenTip = value;
    if (value != nullptr)
        value->FreeNotification(this);
}

// --- Styles -----------------------------------------------------------------------------------

TdxBarItemStylesData* TdxBarItem::GetStylesData() const
{
    // Created at the first request, so items that never have their styles asked for carry no style
    // object. This happens in a const method, hence the cast for the callback, which has to call
    // the non-const StyleChanged.
    if (FStylesData == nullptr) {
        FStylesData = std::make_unique<TdxBarItemStylesData>(nullptr, GetStyleKind());
        auto* self = const_cast<TdxBarItem*>(this);
        FStylesData->OnChanged = TdxBarItemStylesData::TChangedEvent([self](int kind) { self->StyleChanged(kind); });
    }
    return FStylesData.get();
}

void TdxBarItem::StyleChanged(int kind)
{
    // Style changes that arrive during destruction are dropped, since the links and controls may
    // already be going.
    if (IsDestroying())
        return;
    if (kind == TdxBarItemStylesData::kRelayout) {
        // The control kind and size may follow the font: the bars make their controls anew.
        NotifyControls(&TdxBarItemControl::RelayoutBar);
        return;
    }
    // Two full rounds: the controls of all links take the new style first, and only then are they
    // repainted. The relayout case above needs neither, as its controls are made anew.
    NotifyControls(&TdxBarItemControl::UpdateStyle);
    NotifyControls(&TdxBarItemControl::Repaint);
}

// --- Click chain ------------------------------------------------------------------------------

void TdxBarItem::DoClick()
{
    // Adds the IsClickable test; DirectClick called by itself checks only that the item is
    // enabled.
    if (IsClickable())
        DirectClick();
}

void TdxBarItem::DirectClick()
{
    if (!GetEnabled())
        return;
    try {
        // The manager hears of the click before the item's handler runs. If it throws, Click is
        // skipped.
        if (FBarManager != nullptr)
            FBarManager->DoClickItem(this);
        Click();
    } catch (const Exception&) {
        // Errors derived from Exception stop here and are shown through the application object, so
        // they do not reach the input code that caused the click. Other exception types pass
        // through.
        if (TApplication* application = ApplicationOrNull())
            application->HandleException(this);
    }
}

void TdxBarItem::Click()
{
    TBasicAction* action = GetAction();
    // ActionChange copies the action's OnExecute into OnClick, so an equal handler means the item
    // has none of its own. The click then goes through the action link, and the handler is not
    // called directly. A handler that differs from the action's takes precedence and the action is
    // not executed.
    if (OnClick && (action == nullptr || !(OnClick == action->OnExecute))) {
        OnClick(this);
        return;
    }
    // FActionLink needs no test, because GetAction gives a non-null action only when the link
    // exists. At design time the action is not executed.
    if (action != nullptr && !ComponentState().Contains(csDesigning))
        FActionLink->Execute(this);
}

// --- Actions ----------------------------------------------------------------------------------

TBasicAction* TdxBarItem::GetAction() const
{
    return FActionLink != nullptr ? FActionLink->GetAction() : nullptr;
}

void TdxBarItem::SetAction(TBasicAction* value)
{
    if (value == GetAction())
        return;
    // Dropping the action leaves the values it copied into the item as they are.
    if (value == nullptr) {
        FActionLink.reset();
        return;
    }
    // An action still being read may not have its final values. The manager's modified state is
    // locked meanwhile, and ActionChange fills only defaults; Loaded applies the action again
    // later.
    const bool loading = value->ComponentState().Contains(csLoading);
    if (loading && FBarManager != nullptr)
        FBarManager->LockModified();
    try {
        if (FActionLink == nullptr) {
            FActionLink = std::make_unique<TdxBarItemActionLink>(this);
            // Later changes of the action come in with false, so they overwrite the item's values
            // even where these were set by hand.
            FActionLink->OnChange = TNotifyEvent([this](TObject*) {
                if (GetAction() != nullptr)
                    ActionChange(GetAction(), false);
            });
        }
        FActionLink->SetAction(value);
        ActionChange(value, loading);
        // Taken after ActionChange, when the item already carries the values copied from the
        // action.
        FActionLink->TakeSnapshot();
        value->FreeNotification(this);
    } catch (...) {
        // Each way out after LockModified has its unlock, this one for a failure in the steps
        // above.
        if (loading && FBarManager != nullptr)
            FBarManager->UnlockModified();
        throw;
    }
    if (loading && FBarManager != nullptr)
        FBarManager->UnlockModified();
}

void TdxBarItem::ActionChange(TObject* sender, bool checkDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(sender);
    // A basic action without these properties has nothing to copy, so the item stays unchanged.
    if (action == nullptr)
        return;
    // With checkDefaults, each value is taken only if the item's own is still unset. An item with
    // caption "Open" and no shortcut keeps its caption and receives the action's shortcut. Without
    // it, every value below is overwritten.
    if (!checkDefaults || FCaption.empty()) {
        // The flag stops SetCaption from deriving a hint from the caption, since the hint is
        // settled separately below.
        FActionCaption = true;
        SetCaption(action->GetCaption());
        FActionCaption = false;
    }
    // With checkDefaults, the action can disable an enabled item but cannot enable one that was
    // stored disabled.
    if (!checkDefaults || GetEnabled())
        SetEnabled(action->GetEnabled());
    if (!checkDefaults || FHelpContext == 0)
        FHelpContext = action->GetHelpContext();
    if (!checkDefaults || FHint.empty())
        FHint = action->GetHint();
    if (!checkDefaults || GetLargeImageIndex() == -1)
        SetLargeImageIndex(action->GetImageIndex());
    if (!checkDefaults || FShortCut == 0)
        SetShortCut(action->GetShortCut());
    // The action knows only shown or hidden, so without checkDefaults an item set to
    // ivInCustomizing ends as ivAlways or ivNever. With it, only an ivAlways item follows the
    // action.
    if (!checkDefaults || FVisible == ivAlways)
        SetVisible(action->GetVisible() ? ivAlways : ivNever);
    // Click later compares this copy with the action's OnExecute to tell it from a handler of the
    // item's own.
    if (!checkDefaults || !OnClick)
        OnClick = action->OnExecute;
}

bool TdxBarItem::IsCaptionStored() const
{
    // The same rule serves the predicates that follow: without an action link the value is the
    // item's own and may be stored, and with one it is stored only when the link reports that it
    // no longer matches the action.
    return FActionLink == nullptr || !FActionLink->IsCaptionLinked();
}

bool TdxBarItem::IsEnabledStored() const
{
    return FActionLink == nullptr || !FActionLink->IsEnabledLinked();
}

bool TdxBarItem::IsHintStored() const
{
    return FActionLink == nullptr || !FActionLink->IsHintLinked();
}

bool TdxBarItem::IsHelpContextStored() const
{
    return FActionLink == nullptr || !FActionLink->IsHelpContextLinked();
}

bool TdxBarItem::IsImageIndexStored() const
{
    return FActionLink == nullptr || !FActionLink->IsImageIndexLinked();
}

bool TdxBarItem::IsShortCutStored() const
{
    return FActionLink == nullptr || !FActionLink->IsShortCutLinked();
}

bool TdxBarItem::IsVisibleStored() const
{
    return FActionLink == nullptr || !FActionLink->IsVisibleLinked();
}

bool TdxBarItem::IsOnClickStored() const
{
    return FActionLink == nullptr || !FActionLink->IsOnExecuteLinked();
}
