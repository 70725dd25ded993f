// The combo box control: its list in the popup, the list styles' behaviour beyond the text
// editor's, double-click stepping, dragging from the edit into the list, owner drawing and the
// kind's registration.
#include "controls/editors/combo_box.h"

#include "controls/editors/editors_unit.h"
#include "platform/rtl/unit_start_count.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_kinds.h"
#include "controls/foundation/control_routines.h"
#include "platform/classes/class_cast.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{

constexpr std::string_view kComboBoxKindText = "ComboBox|Represents the combo box editor";
constexpr Integer kPopupShadowRoom = 3;

// Starts from the drop-down editor's kind and replaces two entries, so whatever else
// DropDownEditKind sets up carries over to the combo box.
TcxCustomEditKind ComboBoxKind(TClass propertiesClass)
{
    TcxCustomEditKind kind = DropDownEditKind(propertiesClass);
    kind.InnerEditClass = ClassOf<TcxCustomComboBoxInnerEdit>();
    kind.ViewInfoClass = &CreateContainerViewInfoOf<TcxCustomComboBoxViewInfo>;
    return kind;
}

// A left-button release is reported through the value, never as a click.
void ForgetClick(TControl& control)
{
    // The control base raises Click on a button release if csClicked is still set. Taking the flag
    // out before the message is passed on suppresses that event, while the rest of the release
    // handling runs as usual.
    control.SetControlState(control.GetControlState() - csClicked);
}

}  // namespace

template <> void ClassDescription<TcxCustomComboBoxInnerEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBoxInnerEdit)
template <> void ClassDescription<TcxCustomComboBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomComboBox)
template <> void ClassDescription<TcxComboBox>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxComboBox)
template <> void ClassDescription<TcxFilterComboBoxHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterComboBoxHelper)

void TcxCustomComboBoxInnerEdit::WndProc(TMessage& message)
{
    // Must come before the inherited call, which is where the release is handled; afterwards the
    // click would already have been raised.
    if (message.Msg == WM_LBUTTONUP)
        ForgetClick(*this);
    TcxCustomDropDownInnerEdit::WndProc(message);
}

// ---- The control -------------------------------------------------------------------------------

TcxCustomComboBox::TcxCustomComboBox(TComponent* owner)
    : TcxCustomComboBox(owner, ComboBoxKind(ClassOf<TcxCustomComboBoxProperties>()))
{
}

TcxCustomComboBox::TcxCustomComboBox(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomDropDownEdit(owner, kind)
{
    // Without this style the control base does not turn a mouse press and release into a click. It
    // works together with ForgetClick, which removes the flag at the release.
    SetControlStyle(GetControlStyle() - csClickEvents);
}

TcxCustomComboBoxProperties* TcxCustomComboBox::GetComboProperties() const
{
    // The cast is unchecked, so a derived editor has to pass the constructor a kind whose settings
    // class descends from TcxCustomComboBoxProperties.
    return static_cast<TcxCustomComboBoxProperties*>(TcxCustomDropDownEdit::GetProperties());
}

TcxCustomComboBoxProperties* TcxCustomComboBox::GetActiveComboProperties()
{
    return static_cast<TcxCustomComboBoxProperties*>(TcxCustomDropDownEdit::GetActiveProperties());
}

TcxComboBoxLookupData* TcxCustomComboBox::GetComboLookupData() const
{
    return ClassCast<TcxComboBoxLookupData>(GetLookupData());
}

// ---- Owner drawing -----------------------------------------------------------------------------

bool TcxCustomComboBox::HasDrawItemHandler()
{
    // A handler on either settings object is enough, because DoDrawItem calls both.
    return bool(GetComboProperties()->OnDrawItem) || bool(GetActiveComboProperties()->OnDrawItem);
}

bool TcxCustomComboBox::HasMeasureItemHandler()
{
    return bool(GetComboProperties()->OnMeasureItem) || bool(GetActiveComboProperties()->OnMeasureItem);
}

void TcxCustomComboBox::DoDrawItem(TcxCanvas* canvas, Integer index, const TRect& rect, TOwnerDrawState state)
{
    TcxCustomComboBoxProperties* own = GetComboProperties();
    TcxCustomComboBoxProperties* active = GetActiveComboProperties();
    // The editor's own handler draws first and the active settings' handler second, so the latter
    // ends up on top where both paint. Comparing the two objects keeps a single handler from being
    // called twice when they are the same.
    if (own->OnDrawItem)
        own->OnDrawItem(this, canvas, index, rect, state);
    if (active != own && active->OnDrawItem)
        active->OnDrawItem(this, canvas, index, rect, state);
}

void TcxCustomComboBox::DoMeasureItem(Integer index, TcxCanvas* canvas, Integer& height)
{
    TcxCustomComboBoxProperties* own = GetComboProperties();
    TcxCustomComboBoxProperties* active = GetActiveComboProperties();
    if (own->OnMeasureItem)
        own->OnMeasureItem(this, index, canvas, height);
    // The height is passed by reference, so this handler sees what the first one left and has the
    // last word: if the own handler sets 20 and this one 24, the item is 24 high.
    if (active != own && active->OnMeasureItem)
        active->OnMeasureItem(this, index, canvas, height);
}

// ---- The popup ---------------------------------------------------------------------------------

bool TcxCustomComboBox::CanDropDown()
{
    // An editor without lookup data may still open its popup; one whose list exists but is empty
    // may not.
    TcxCustomTextEditLookupData* lookupData = GetLookupData();
    return lookupData == nullptr || !lookupData->IsEmpty();
}

// Limits the list to the larger of the spaces above and below the editor, less the popup's
// borders. With the editor from 300 to 321 in a work area from 0 to 1040 and borders of 1, there
// are 300 - 0 - 2 = 298 pixels above and 1040 - 321 - 2 = 717 below, so the height limit is 717.
void TcxCustomComboBox::GetPopupWindowClientPreferredSize(TSize& size)
{
    TcxComboBoxLookupData* lookupData = GetComboLookupData();
    TcxCustomEditPopupWindow* popup = GetPopupWindow();
    // The caller's size stays as it was passed in when there is no list or no popup to measure.
    if (lookupData == nullptr || popup == nullptr)
        return;
    TRect e;
    popup->GetEditViewInfo()->GetClientExtent(e);
    const TPoint origin = ClientToScreen(TPoint{0, 0});
    const TRect editBounds{origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight()};
    // The top and bottom corners are looked up separately, as an editor lying across two monitors
    // has a different work area at either end.
    const TRect areaAbove = GetMonitorWorkArea(editBounds.TopLeft());
    const TRect areaBelow = GetMonitorWorkArea(TPoint{editBounds.Left, editBounds.Bottom});
    Integer roomAbove = editBounds.Top - areaAbove.Top - e.Top - e.Bottom;
    // With a shadow the room above grows by the constant, so 298 pixels become 301; the room below
    // is not changed.
    if (popup->GetShadow())
        roomAbove += kPopupShadowRoom;
    const Integer roomBelow = areaBelow.Bottom - editBounds.Bottom - e.Top - e.Bottom;
    const Integer maxHeight = std::max(roomAbove, roomBelow);

    TcxCustomComboBoxProperties* properties = GetActiveComboProperties();
    Integer maxWidth = 0;
    // A sizeable or auto-width list may use the whole width of the work area. Otherwise a
    // drop-down width of 1 or more is taken as given, and 0 or less means the editor's own width.
    // The borders come off in all three cases: an editor 200 wide with borders of 1 leaves 198.
    if (properties->GetDropDownSizeable() || properties->GetDropDownAutoWidth())
        maxWidth = areaBelow.Width() - e.Left - e.Right;
    else if (properties->GetDropDownWidth() >= 1)
        maxWidth = properties->GetDropDownWidth() - e.Left - e.Right;
    else
        maxWidth = GetWidth() - e.Left - e.Right;
    lookupData->GetPopupSize(maxHeight, maxWidth, size);
}

void TcxCustomComboBox::SetupPopupWindow()
{
    // The base sets the window up first, so the panel choice made below has the last word.
    TcxCustomDropDownEdit::SetupPopupWindow();
    // A sizeable list always gets the panel with the grip.
    GetPopupWindow()->SetSysPanelStyle(GetActiveComboProperties()->GetDropDownSizeable());
}

void TcxCustomComboBox::PopupWindowShowed(TObject* sender)
{
    TcxCustomDropDownEdit::PopupWindowShowed(sender);
    TcxCustomTextEditLookupData* lookupData = GetLookupData();
    POINT cursor{};
    // Windows can send a mouse move to a window that appears under a resting cursor, although the
    // user moved nothing. The flag marks that first move, and is set here just when the list has
    // in fact opened under the cursor.
    if (lookupData != nullptr && GetCursorPos(&cursor) && lookupData->IsPointOverList(cursor))
        FIgnoreNextListMouseMove = true;
}

void TcxCustomComboBox::PositionPopupContent(const TRect& clientRect)
{
    TcxCustomTextEditLookupData* lookupData = GetLookupData();
    TcxCustomEditListBox* listBox = lookupData != nullptr ? lookupData->GetListBox() : nullptr;
    // Taken before the base call, which places the content; comparing with the bounds afterwards
    // shows whether the list moved or changed size. If it did not, the steps at the end are
    // skipped.
    const TRect previousBounds = listBox != nullptr ? listBox->GetBoundsRect() : TRect();
    TcxCustomDropDownEdit::PositionPopupContent(clientRect);
    if (listBox == nullptr || !listBox->HandleAllocated())
        return;
    if (listBox->GetBoundsRect() == previousBounds)
        return;
    // A list shorter than before may hide its selected row: bring that row into view again.
    if (const Integer index = listBox->GetItemIndex(); index >= 0)
        SendMessage(listBox->GetHandle(), LB_SETCURSEL, WPARAM(index), 0);
    // The painted scroll bars follow the list's new size at once, not at the next selection.
    listBox->UpdateScrollBars();
}

// ---- Values ------------------------------------------------------------------------------------

void TcxCustomComboBox::Activate(TcxCustomEditData*& editData)
{
    // The base goes first, so the list is matched against the text as it stands after activation.
    TcxCustomDropDownEdit::Activate(editData);
    if (TcxCustomTextEditLookupData* lookupData = GetLookupData())
        lookupData->SyncListWithText();
}

void TcxCustomComboBox::DataChange(TObject* sender)
{
    TcxCustomTextEditLookupData* lookupData = GetLookupData();
    // Remembered before the base handles the change, so that the test at the end can tell whether
    // a different item has become current.
    const Variant previousKey = lookupData != nullptr ? lookupData->GetCurrentKey() : Variant();
    LockClick(true);
    // Releases the lock on every way out, including the early return and an exception. As it is
    // released last, UserModified at the end still runs with clicks locked.
    TcxEditScopeExit unlock([this] { LockClick(false); });
    TcxCustomDropDownEdit::DataChange(sender);
    if (lookupData == nullptr || IsLookupSyncSuppressed())
        return;
    const TextEditingStyle style = GetEditingStyle();
    // Free text typed without completion follows into a list that is about to open.
    const bool openingWithoutSearch = style == TextEditingStyle::FreeText &&
                                      !GetActiveComboProperties()->GetIncrementalSearch() && IsOpenRequestWaiting();
    // The list follows the text when a popup exists, when one is about to open, or when the style
    // ties the text to the list. Free text typed into a closed combo box does not move the list's
    // current item here.
    if (HasPopupWindow() || openingWithoutSearch || style == TextEditingStyle::ListText ||
        style == TextEditingStyle::FixedList)
        lookupData->SyncListWithText();
    // Compares item positions and not raw keys, so two keys that lead to the same index count as
    // no change.
    if (LookupKeyToItemIndex(lookupData->GetCurrentKey()) != LookupKeyToItemIndex(previousKey))
        UserModified();
}

bool TcxCustomComboBox::IsOpenRequestWaiting()
{
    TcxCustomEditPopupWindow* popup = PopupWindowIfMade();
    MSG message;
    // The handle is checked first because PeekMessage with a null window would look through the
    // whole thread's messages. Giving the same value as both ends of the range limits the search
    // to that one message, and PM_NOREMOVE leaves it queued for the popup to receive.
    return popup != nullptr && popup->HandleAllocated() &&
           PeekMessage(&message, popup->GetHandle(), CM_POPUPAGAINWINDOW, CM_POPUPAGAINWINDOW, PM_NOREMOVE) != 0;
}

void TcxCustomComboBox::DblClick()
{
    TcxCustomDropDownEdit::DblClick();
    // A double click steps through the items just while the popup is closed and Revertable is on;
    // the step asks for cycling, so the last item is not a dead end.
    if (GetLookupData() != nullptr && !HasPopupWindow() && GetActiveComboProperties()->GetRevertable())
        StepLookupItem(TcxLookupStep::Next, /*cycle=*/true);
}

TRect TcxCustomComboBox::InnerEditPlacement()
{
    TRect bounds = TcxCustomDropDownEdit::InnerEditPlacement();
    // A fixed list's text is the editor's to draw (selected while focused, or by OnDrawItem): the
    // inner edit keeps the focus and the typed prefix but shows neither text nor caret.
    if (GetEditingStyle() == TextEditingStyle::FixedList)
        bounds.Right = bounds.Left;
    return bounds;
}

// ---- The mouse ---------------------------------------------------------------------------------

void TcxCustomComboBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxCustomDropDownEdit::MouseMove(shift, x, y);
    // Holding the capture means the button went down on the editor and is still held, so plain
    // hovering does not reach the list. HandleAllocated comes before GetHandle so that the test
    // does not create a window.
    if (HasPopupWindow() && HandleAllocated() && GetCapture() == GetHandle())
        TrackMouseIntoList(x, y);
}

// Hands a drag that began on the editor over to the list by sending it a button press at the same
// spot on the screen. Until the pointer is over the list this does nothing, so it can be called on
// each move.
void TcxCustomComboBox::TrackMouseIntoList(Integer x, Integer y)
{
    TcxCustomTextEditLookupData* lookupData = GetLookupData();
    TcxCustomEditListBox* listBox = lookupData != nullptr ? lookupData->GetListBox() : nullptr;
    const TPoint screenPoint = ClientToScreen(TPoint{x, y});
    if (listBox == nullptr || !lookupData->IsPointOverList(screenPoint))
        return;
    // The list takes the capture over and follows the drag from here on.
    const TPoint listPoint = listBox->ScreenToClient(screenPoint);
    // A button message carries coordinates relative to the window that receives it, hence the two
    // conversions. With the editor at (100, 200) and the list at (100, 221) on screen, the point
    // (10, 40) becomes (110, 240) and then (10, 19).
    SendMessage(listBox->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(WORD(listPoint.X), WORD(listPoint.Y)));
}

void TcxCustomComboBox::WndProc(TMessage& message)
{
    // The editor needs the same step as its inner edit, because the release goes to whichever of
    // the two windows has the mouse.
    if (message.Msg == WM_LBUTTONUP)
        ForgetClick(*this);
    TcxCustomDropDownEdit::WndProc(message);
}

// ---- TcxComboBox -------------------------------------------------------------------------------

TcxComboBox::TcxComboBox(TComponent* owner) : TcxCustomComboBox(owner, ComboBoxKind(ClassOf<TcxComboBoxProperties>()))
{
}

TcxComboBoxProperties* TcxComboBox::GetProperties() const
{
    // Relies on the constructor, which names TcxComboBoxProperties in the kind, so the settings
    // created for this editor are of that class.
    return static_cast<TcxComboBoxProperties*>(GetComboProperties());
}

TcxComboBoxProperties* TcxComboBox::GetActiveProperties()
{
    return static_cast<TcxComboBoxProperties*>(GetActiveComboProperties());
}

void TcxComboBox::SetProperties(TcxComboBoxProperties* value)
{
    // Copies the values across and does not take over the object, which stays with the caller.
    GetProperties()->Assign(value);
}

// ---- Filter helper and registration -------------------------------------------------------------

TClass TcxFilterComboBoxHelper::GetFilterEditClass() const
{
    return ClassOf<TcxComboBox>();
}

void TcxFilterComboBoxHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties, bool keepButtons) const
{
    // The base initialises the settings first, so the values set below win over whatever it chose.
    TcxFilterDropDownEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    // The parameter has the general type, so settings that are not a combo box's get the base
    // treatment and nothing more.
    auto* comboProperties = dynamic_cast<TcxCustomComboBoxProperties*>(properties);
    if (comboProperties == nullptr)
        return;
    comboProperties->SetButtonGlyph(nullptr);
    comboProperties->SetDropDownRows(8);
    comboProperties->SetDropDownListStyle(lsEditList);
    comboProperties->SetImmediateDropDown(false);
    comboProperties->SetPopupAlignment(taLeftJustify);
    // With this off, DblClick does not step the filter's editor to the next item.
    comboProperties->SetRevertable(false);
}

namespace
{
// Holds the editors unit, whose kind registry the kind is listed in.
UnitStartCount gComboBoxUnitStarts;
} // namespace

void InitializeComboBoxUnit()
{
    if (!gComboBoxUnitStarts.FirstStart())
        return;
    // Has to precede the two registrations, since the registry belongs to the editors unit.
    InitializeEditorsUnit();
    GetEditorKindRegistry().Register(ClassOf<TcxComboBoxProperties>(), AnsiString(kComboBoxKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxComboBoxProperties>(), ClassOf<TcxFilterComboBoxHelper>());
}

void FinalizeComboBoxUnit()
{
    if (!gComboBoxUnitStarts.LastStop())
        return;
    // Undoes the start in reverse order: the filter pair, then the kind, then the hold on the
    // editors unit. The pair is removed with the same two classes it was added with.
    GetFilterEditsController().RemovePair(ClassOf<TcxComboBoxProperties>(), ClassOf<TcxFilterComboBoxHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxComboBoxProperties>());
    FinalizeEditorsUnit();
}
