// The text editor control: its making, the inner edit kept in step with the value and the
// settings, the text messages and the editor kind's registration.
#include "controls/editors/text_edit.h"

#include "controls/editors/editors_unit.h"
#include "platform/rtl/unit_start_count.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_font_match.h"
#include "controls/editors/variant_routines.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/string_list.h"
#include "platform/user/messages.h"

#include <algorithm>
#include <cstring>

namespace
{

// Wraps an inner EDIT control and keeps three things in step: the text it shows, the editor's edit
// value and the settings in its properties. Text set from outside is checked by the active
// properties, written through the data binding, and then read back to derive the edit value.
// SynchronizeDisplayValue takes the opposite path, from edit value to text. PropertiesChanged
// pushes settings into the inner edit and ends by refreshing the drawn view, which paints the text
// whenever the inner edit does not. The Windows text messages enter the same paths through
// WndProc. InitializeTextEditUnit and FinalizeTextEditUnit must be called in pairs, because they
// are counted.
constexpr Integer kDefaultWidth = 121;
constexpr Integer kDefaultHeight = 21;
constexpr std::string_view kTextEditKindText = "TextEdit|Represents a single line text editor";

// Text kinds built here differ only in their properties class; the inner edit class and the view
// info factory are the same for each.
TcxCustomEditKind TextEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerTextEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>};
}

}  // namespace

// Hears the locale's format changes for the editor.
class TcxCustomTextEdit::FormatListener : public IcxFormatListener
{
public:
    // Registration lasts exactly as long as the object, so the editor must outlive its listener.
    // Copying is deleted because a copy's destructor would remove a listener that was never added.
    explicit FormatListener(TcxCustomTextEdit* edit) : FEdit(edit) { GetFormatController()->AddListener(this); }
    ~FormatListener() override { GetFormatController()->RemoveListener(this); }
    FormatListener(const FormatListener&) = delete;
    FormatListener& operator=(const FormatListener&) = delete;
    void FormatChanged() override { FEdit->LocaleFormatChanged(); }

private:
    TcxCustomTextEdit* FEdit;
};

template <> void ClassDescription<TcxCustomTextEdit>::Describe(TClassTables& t)
{
    // The declared default has to agree with the value InitializeTextEdit gives FBeepOnEnter;
    // change both together.
    t.Property("BeepOnEnter", &TcxCustomTextEdit::GetBeepOnEnter, &TcxCustomTextEdit::SetBeepOnEnter).Default(true);
}
IMPLEMENT_CLASS(TcxCustomTextEdit)

template <> void ClassDescription<TcxTextEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxTextEdit)

TcxCustomTextEdit::TcxCustomTextEdit(TComponent* owner)
    : TcxCustomTextEdit(owner, TextEditKind(ClassOf<TcxCustomTextEditProperties>()))
{
}

// Derived text editors pass their own kind here. InitializeTextEdit runs inside this constructor,
// so the virtual methods it calls resolve to this class's versions, not to a descendant's
// overrides.
TcxCustomTextEdit::TcxCustomTextEdit(TComponent* owner, const TcxCustomEditKind& kind) : TcxCustomEdit(owner, kind)
{
    InitializeTextEdit();
}

// Sets up the parts in the order they depend on each other: inner edit, size, lookup data, format
// listener. The settings are applied last, because PropertiesChanged uses both the inner edit and
// the lookup data.
void TcxCustomTextEdit::InitializeTextEdit()
{
    FBeepOnEnter = true;
    FHasCompletion = false;
    if (IcxInnerTextEdit* inner = GetInnerTextEdit()) {
        inner->InnerControlObject()->SetColor(clWindow);
        inner->SetSelectionChangeHandler(TNotifyEvent(this, &TcxCustomTextEdit::InnerEditSelChanged));
    }
    SetBounds(GetLeft(), GetTop(), kDefaultWidth, kDefaultHeight);
    TClass lookupClass = GetTextProperties()->GetLookupDataClass();
    // The properties decide whether there are lookup items at all; with no class given,
    // FLookupData stays null and each use of it here tests for that. The cast relies on the class
    // being a TcxCustomTextEditLookupData descendant.
    if (lookupClass != nullptr) {
        FLookupData.reset(static_cast<TcxCustomTextEditLookupData*>(CreateObject(lookupClass, this)));
        FLookupData->OnItemPicked = TNotifyEvent(this, &TcxCustomTextEdit::HandleLookupSelection);
    }
    FFormatListener = std::make_unique<FormatListener>(this);
    PropertiesChanged(GetProperties());
}

TcxCustomTextEdit::~TcxCustomTextEdit()
{
    // The text is saved while the inner edit can still be asked, since WM_GETTEXT and
    // WM_GETTEXTLENGTH answer from FDestroyedText once destruction is under way.
    if (!IsInnerEditUnavailable())
        FDestroyedText = GetText();
    // The listener goes first, so that no locale change can reach an editor whose lookup data is
    // already gone.
    FFormatListener.reset();
    // The lookup data is told that its editor is going before it is deleted, while both objects
    // still exist.
    if (FLookupData)
        FLookupData->EditorDestroying();
    FLookupData.reset();
}

TcxCustomTextEditProperties* TcxCustomTextEdit::GetActiveTextProperties()
{
    // The active properties may belong to a repository item instead of the editor, as
    // DoOnNewLookupDisplayText shows; GetTextProperties gives the editor's own. The cast is
    // unchecked and relies on the kind's properties class.
    return static_cast<TcxCustomTextEditProperties*>(GetActiveProperties());
}

TcxCustomTextEditProperties* TcxCustomTextEdit::GetTextProperties() const
{
    return static_cast<TcxCustomTextEditProperties*>(GetProperties());
}

IcxInnerTextEdit* TcxCustomTextEdit::GetInnerTextEdit() const
{
    IcxCustomInnerEdit* inner = GetInnerEdit();
    // The cast is repeated only when the inner edit pointer changes. Both cached pointers start
    // null, so with no inner edit the answer is null without a cast. An inner edit without the
    // text interface also gives null, which callers have to expect.
    if (inner != FInnerEditCast) {
        FInnerEditCast = inner;
        FInnerTextEdit = dynamic_cast<IcxInnerTextEdit*>(inner);
    }
    return FInnerTextEdit;
}

// Writes the window's own input-method settings. PropertiesChanged writes those of the properties
// to the same two inner settings, so the later call decides.
void TcxCustomTextEdit::InnerImeChanged()
{
    if (IcxInnerTextEdit* inner = GetInnerTextEdit()) {
        inner->SetImeMode(GetImeMode());
        inner->SetImeName(GetImeName());
    }
}

AnsiString TcxCustomTextEdit::GetText()
{
    return GetDisplayValue();
}

void TcxCustomTextEdit::SetText(const AnsiString& text)
{
    // Without an inner edit, or when the active properties reject the text, the call ends without
    // effect or answer. TrySetDisplayText is the variant that reports a refusal.
    if (IcxInnerTextEdit* inner = GetInnerTextEdit()) {
        Variant value(text);
        if (GetActiveTextProperties()->IsDisplayValueValid(value, InternalFocused()))
            InternalSetDisplayValue(value);
        (void)inner;
    }
}

// --- Values ----------------------------------------------------------------------------------

void TcxCustomTextEdit::GetDisplayValue(AnsiString& text)
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    // An editor being destroyed gives an empty text here, which is why the message handlers turn
    // to FDestroyedText instead.
    text = inner != nullptr && !IsEditDestroying() ? inner->GetText() : AnsiString();
}

// In this class the text is the value. Kinds whose value has another type convert here, and
// SynchronizeEditValue picks up the result.
void TcxCustomTextEdit::PrepareEditValue(const Variant& displayValue, Variant& editValue, bool)
{
    editValue = displayValue;
}

void TcxCustomTextEdit::SetInnerEditDisplayValue(const Variant& value)
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner == nullptr)
        return;
    // The EDIT control cases only what is typed; text put into it is cased here.
    AnsiString text = VarToStr(value);
    // Casing comes before the comparison, so with upper casing "abc" written over "ABC" counts as
    // unchanged and leaves the inner edit alone.
    ApplyCharCase(text, GetActiveTextProperties()->GetCharCase());
    if (inner->GetText() == text)
        return;
    inner->SetEditValue(Variant(text));
}

void TcxCustomTextEdit::DataChange(TObject* sender)
{
    LockChangeEvents(true);
    // The scope exit releases the lock even if the inherited handler throws; otherwise change
    // events would stay locked.
    TcxEditScopeExit unlock([this] { LockChangeEvents(false, true); });
    TcxCustomEdit::DataChange(sender);
    // When the inner edit paints the text itself, the drawn copy need not follow at this point.
    if (!IsInnerEditTextPainted())
        UpdateDrawValue();
}

void TcxCustomTextEdit::InternalSetDisplayValue(const Variant& value)
{
    // A validated free text that is none of the lookup items is announced before it is taken.
    if (IsValidating() && GetEditingStyle() == TextEditingStyle::FreeText && FLookupData &&
        !FLookupData->IsLookupText(VarToStr(value)))
        DoOnNewLookupDisplayText(VarToStr(value));
    GetDataBinding()->WriteDisplayText(value);
    // During a user's edit only the text changes, and the edit value is left for later. For a
    // change made by code, the lookup selection and the edit value follow at once, and the editor
    // ends up unmodified.
    if (IsUserEdit())
        return;
    RefreshLookupSelection();
    SynchronizeEditValue();
    SetModified(false);
}

// Validity is checked before DoEditing, so a rejected text never starts an edit. DoEditing is
// asked only for a user's edit; text set by code needs no such permission.
bool TcxCustomTextEdit::TrySetDisplayText(const AnsiString& text)
{
    Variant value(text);
    if (!GetActiveTextProperties()->IsDisplayValueValid(value, InternalFocused()))
        return false;
    if (IsUserEdit() && !DoEditing())
        return false;
    InternalSetDisplayValue(value);
    return true;
}

void TcxCustomTextEdit::SynchronizeDisplayValue()
{
    TcxCustomTextEditProperties* properties = GetActiveTextProperties();
    const bool focused = InternalFocused();
    const Variant editValue = GetEditValue();
    Variant displayValue;
    // A valid value is formatted by PrepareDisplayValue. An invalid one shows as the empty value
    // while the editor has focus, and otherwise in plain form, with dates going through
    // DateValueText, so that the user can still see what is stored.
    if (properties->IsEditValueValid(editValue, focused)) {
        PrepareDisplayValue(editValue, displayValue, focused);
    } else if (focused) {
        properties->GetEmptyEditValue(displayValue);
    } else if (VarIsDate(editValue)) {
        displayValue = Variant(DateValueText(editValue));
    } else {
        displayValue = Variant(VarToStr(editValue));
    }
    // Writing the text here reflects the value and is no change by the user, so the modified state
    // is put back afterwards.
    SaveModifiedState();
    // The previous flag is restored instead of plain false, so a nested call does not end the
    // outer synchronization early.
    const bool wasSynchronizing = std::exchange(FSynchronizingDisplay, true);
    TcxEditScopeExit restore([this, wasSynchronizing] {
        FSynchronizingDisplay = wasSynchronizing;
        RestoreModifiedState();
    });
    GetDataBinding()->WriteDisplayText(displayValue);
    RefreshLookupSelection();
    UpdateDrawValue();
}

void TcxCustomTextEdit::SynchronizeEditValue()
{
    Variant editValue;
    // Reads the text back from the inner edit instead of taking the value that was written, so the
    // edit value includes the casing applied by SetInnerEditDisplayValue.
    PrepareEditValue(Variant(GetDisplayValue()), editValue, InternalFocused());
    InternalSetEditValue(editValue, false);
}

void TcxCustomTextEdit::SynchronizeInnerEditText()
{
    if (IsInnerEditUnavailable())
        return;
    const TextEditingStyle style = GetEditingStyle();
    // With free text or no text editing, settings cannot make the text fall outside a list. It is
    // refreshed from the binding unless the user has changed it since entering, in which case it
    // stays.
    if (style == TextEditingStyle::FreeText || style == TextEditingStyle::NoText) {
        if (!GetModifiedAfterEnter())
            GetDataBinding()->RefreshDisplay();
        return;
    }
    // In the list styles the text is the source while it holds an unvalidated user change, or when
    // the editor is standalone and unbound; otherwise it is rebuilt from the edit value. A text
    // the properties no longer accept is replaced by the empty value.
    if ((GetModifiedAfterEnter() && !IsValidated()) || IsStandaloneUnbound()) {
        Variant value(GetDisplayValue());
        if (!GetActiveTextProperties()->IsDisplayValueValid(value, InternalFocused())) {
            Variant empty;
            GetActiveTextProperties()->GetEmptyEditValue(empty);
            SaveModifiedState();
            TcxEditScopeExit restore([this] { RestoreModifiedState(); });
            GetDataBinding()->WriteDisplayText(empty);
        }
        // A user's pending change is not turned into an edit value here; only an untouched text
        // is.
        if (!GetModifiedAfterEnter())
            SynchronizeEditValue();
    } else {
        SynchronizeDisplayValue();
    }
}

void TcxCustomTextEdit::UpdateDrawValue()
{
    auto* viewInfo = dynamic_cast<TcxCustomTextEditViewInfo*>(GetEditViewInfo());
    if (viewInfo == nullptr)
        return;
    // The copy must be taken before DisplayValueToDrawValue changes the view info, or
    // RepaintChanges would compare the new look with itself and find no difference.
    const std::unique_ptr<TcxCustomEditViewInfo> shown = CopyOfLookKeptForOwnText();
    std::unique_ptr<TcxCustomEditViewData> viewData = CreateViewData();
    if (auto* textViewData = dynamic_cast<TcxCustomTextEditViewData*>(viewData.get()))
        textViewData->DisplayValueToDrawValue(Variant(GetDisplayValue()), viewInfo);
    // Without a window there is nothing to repaint, but the view info already holds the new text.
    if (!HandleAllocated())
        return;
    if (shown != nullptr)
        viewInfo->RepaintChanges(this, TRect{}, shown.get());
    {
        // A text the inner edit shows changes nothing else of the view, unless the size follows it.
        const bool keepsView = MarkRefreshesViewKeeping(IsInnerEditTextPainted() && IsAutoSizeIndependentOfValue());
        // Restores the mark that MarkRefreshesViewKeeping returned, so only this one refresh is
        // affected.
        const TcxEditScopeExit restore([this, keepsView] { MarkRefreshesViewKeeping(keepsView); });
        RefreshAtCursor();
    }
    ShowCompletionSelection(viewInfo->TextPart);
    // A deferred refresh repaints at the next paint whatever the new text changes.
    if (!IsRefreshPending())
        InvalidateRect(GetHandle(), nullptr, FALSE);
}

// The list editors draw their text themselves; the completed rest of an item shows selected.
void TcxCustomTextEdit::ShowCompletionSelection(TcxTextEditTextPart& part)
{
    const TextEditingStyle style = GetEditingStyle();
    // Cleared first, so that a selection from an earlier completion disappears once the completion
    // is over or the style changes. If "Gr" is completed to "Green", the part gets SelStart 2 and
    // SelLength 3.
    part.SelLength = 0;
    if (style != TextEditingStyle::FixedList || !FHasCompletion)
        return;
    part.SelStart = GetSelStart();
    part.SelLength = GetSelLength();
    part.SelTextColor = clHighlightText;
    part.SelBackgroundColor = clHighlight;
}

// Entry point for text that counts as the user's: DoEditing may refuse it. The mark set afterwards
// makes SynchronizeInnerEditText keep a free text when settings change later.
void TcxCustomTextEdit::UserSetText(const AnsiString& text)
{
    if (!DoEditing())
        return;
    SetText(text);
    SetModifiedAfterEnter(true);
}

void TcxCustomTextEdit::LocaleFormatChanged()
{
    // The properties are told first, then the text is formatted again from the unchanged edit
    // value.
    GetActiveProperties()->Changed();
    SynchronizeDisplayValue();
}

// --- Settings ----------------------------------------------------------------------------------

void TcxCustomTextEdit::PropertiesChanged(TObject* sender)
{
    if (IsEditDestroying())
        return;
    TcxCustomTextEditProperties* properties = GetActiveTextProperties();
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (FLookupData) {
        // The list is refilled before it is synchronized, so the text is looked up among the
        // current items.
        FLookupData->UpdateList();
        if (!FLookupSyncSuppressed)
            FLookupData->SyncListWithText();
    }
    if (inner != nullptr) {
        inner->SetAlignment(properties->GetAlignment()->GetHorz());
        // Inside a container the inner edit does not select by itself; Activate does the selecting
        // there.
        inner->SetAutoSelect(properties->GetAutoSelect() && !IsInplace());
        inner->SetCharCase(properties->GetCharCase());
        inner->SetEchoMode(properties->GetEchoMode());
        inner->SetHideSelection(properties->GetHideSelection());
        inner->SetImeMode(properties->GetImeMode());
        inner->SetImeName(properties->GetImeName());
        inner->SetMaxLength(properties->GetMaxLength());
        inner->SetOEMConvert(properties->GetOEMConvert());
        inner->SetPasswordChar(properties->GetPasswordChar());
        CheckEditorValueBounds();
        // While a value is being posted the text is left alone, so that applying settings cannot
        // overwrite what is being posted.
        if (!IsPosting())
            SynchronizeInnerEditText();
    }
    UpdateDrawValue();
    TcxCustomEdit::PropertiesChanged(sender);
    if (inner != nullptr)
        inner->InnerControlObject()->Invalidate();
}

// Only decides whether a check is due: the value must be numeric, with bounds defined and a usable
// inner edit. InternalCheckEditorValueBounds is empty in this class and is there for descendants
// to fill.
void TcxCustomTextEdit::CheckEditorValueBounds()
{
    TcxCustomTextEditProperties* properties = GetActiveTextProperties();
    if (GetDataBinding()->MayCheckValue() && properties->IsEditValueNumeric() && !IsInnerEditUnavailable() &&
        properties->IsValueBoundsDefined())
        InternalCheckEditorValueBounds();
}

void TcxCustomTextEdit::SyncInnerEditLook()
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner == nullptr)
        return;
    // Placement stays locked while colour and font change, and is released on each way out,
    // including the early return below.
    inner->LockPlacement(true);
    TcxEditScopeExit unlock([inner] { inner->LockPlacement(false); });
    TcxCustomEditViewInfo* viewInfo = GetEditViewInfo();
    TWinControl* control = inner->InnerControlObject();
    control->SetColor(viewInfo->BackgroundColor);
    // The style's text style belongs to the look too: a link's underline is one.
    TFont font;
    font.Assign(ActiveStyle()->GetFont());
    font.SetStyle(ActiveStyle()->GetTextStyle());
    font.SetColor(viewInfo->TextColor);
    // An equal font is skipped only if the control has its own. One still using its parent's font
    // is assigned to even when the two look alike.
    if (!control->GetParentFont() && SameFont(&font, control->GetFont(), viewInfo->TextColor))
        return;
    control->GetFont()->Assign(&font);
}

bool TcxCustomTextEdit::RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent)
{
    if (!HandleAllocated() || IsEditDestroying())
        return false;
    const bool changed = TcxCustomEdit::RefreshContainer(p, button, shift, isMouseEvent);
    if (changed)
        SyncInnerEditLook();
    return changed;
}

// The inner edit is one text line high, placed by the vertical alignment inside the client area
// less the content offsets.
void TcxCustomTextEdit::AdjustInnerEditPosition()
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    // SetBounds can lead back here through the inner edit's resizing; the flag stops that
    // recursion.
    if (inner == nullptr || FPositioningInnerEdit || IsInnerEditUnavailable())
        return;
    FPositioningInnerEdit = true;
    TcxEditScopeExit clear([this] { FPositioningInnerEdit = false; });
    const TRect bounds = InnerEditPlacement();
    TWinControl* control = inner->InnerControlObject();
    if (control->GetBoundsRect() != bounds)
        control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
}

// Example for centring: with a client area from 0 to 21, line height 13 and offsets of 2 above and
// below, highest is 2 and top is 2 + (21 - 13 - 4) / 2 = 4, so the inner edit spans 4 to 17.
// Bottom alignment gives 21 - 13 - 2 = 6.
TRect TcxCustomTextEdit::InnerEditPlacement()
{
    const Integer height = GetInnerEditHeight();
    const TRect client = GetEditViewInfo()->ClientRect;
    TcxEditContentParams params;
    CreateViewData()->GetEditContentParams(params);
    const TRect& offsets = params.Offsets;
    const Integer highest = client.Top + offsets.Top;
    Integer top = highest;
    switch (GetActiveProperties()->GetAlignment()->GetVert()) {
    case taBottomJustify:
        top = client.Bottom - height - offsets.Bottom;
        break;
    case taVCenter:
        top = highest + (client.Height() - height - offsets.Top - offsets.Bottom) / 2;
        break;
    default:
        break;
    }
    // A line too high for the area keeps its top visible: with height 21 in the same area,
    // centring gives 2 + (-4) / 2 = 0, which is raised to 2. The bottom may then extend past the
    // client area.
    top = std::max(top, highest);
    return {client.Left + offsets.Left, top, client.Right + 1 - offsets.Right, top + height};
}

bool TcxCustomTextEdit::IsInnerEditTextPainted()
{
    const TextEditingStyle style = GetEditingStyle();
    if (style != TextEditingStyle::FreeText && style != TextEditingStyle::ListText)
        return false;
    if (IsInnerEditUnavailable() || GetInnerTextEdit() == nullptr ||
        ComponentState().Contains(csDesigning))
        return false;
    // Left-aligned text is painted by the inner edit even when the editor is inactive. Other
    // alignments are left to the view until the editor becomes the active control.
    return IsActiveControl() || GetActiveTextProperties()->GetAlignment()->GetHorz() == taLeftJustify;
}

void TcxCustomTextEdit::Activate(TcxCustomEditData*& editData)
{
    TcxCustomEdit::Activate(editData);
    // The caret goes to the start after the inherited activation, so without auto-select the
    // editor opens with the caret at the first character.
    SetSelStart(0);
    if (GetActiveProperties()->GetAutoSelect())
        SelectAll();
}

Integer TcxCustomTextEdit::GetInnerEditHeight()
{
    IcxInnerTextEdit* inner = GetInnerTextEdit();
    if (inner == nullptr)
        return 0;
    TFont* font = ActiveStyle()->GetFont();
    if (!FInnerEditHeightFont.Matches(font)) {
        TControlCanvas canvas;
        canvas.SetControl(inner->InnerControlObject());
        canvas.GetFont()->Assign(font);
        // The sample has a capital and a descender, so the measured line has room for both.
        FInnerEditHeight = canvas.TextHeight("Zg");
        FInnerEditHeightFont.Take(font);
    }
    return FInnerEditHeight;
}

void TcxCustomTextEdit::GetEditSizeProperties(TcxEditSizeProperties& sizeProperties)
{
    sizeProperties.Height = -1;
    // One line at most makes AutoSizeReuse allow a measured size to serve any value, unless the
    // width follows the text.
    sizeProperties.MaxLineCount = 1;
    sizeProperties.Width = -1;
}

// A text edit is sized by its font, style and properties; its text sizes it only when it sizes its
// width or wraps to several lines.
TcxAutoSizeReuse TcxCustomTextEdit::AutoSizeReuse(const TcxEditSizeProperties& sizeProperties)
{
    if (CanAutoWidth())
        return TcxAutoSizeReuse::Never;
    return sizeProperties.MaxLineCount == 1 ? TcxAutoSizeReuse::AnyValue : TcxAutoSizeReuse::SameValue;
}

bool TcxCustomTextEdit::IsValidChar(char key)
{
    // The cast to Byte matters for characters above 127: where char is signed, 0xE4 is -28, and
    // Byte turns it into the valid index 228.
    return TcxCustomEdit::IsValidChar(key) || GetActiveTextProperties()->GetExtraValidChars().test(Byte(key));
}

void TcxCustomTextEdit::DoOnNewLookupDisplayText(const AnsiString& text)
{
    TcxCustomTextEditProperties* own = GetTextProperties();
    if (own->OnNewLookupDisplayText)
        own->OnNewLookupDisplayText(own, text);
    TcxCustomTextEditProperties* active = GetActiveTextProperties();
    // The second handler runs only for properties taken from a repository item. Comparing with the
    // editor's own keeps one handler from being called twice.
    if (GetRepositoryItem() != nullptr && active != own && active->OnNewLookupDisplayText)
        active->OnNewLookupDisplayText(active, text);
}

// --- Text messages ---------------------------------------------------------------------------

void TcxCustomTextEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_GETTEXT:
        HandleGetText(message);
        return;
    // Measures the same text that HandleGetText copies, so a caller that sizes its buffer by this
    // answer plus one for the terminator gets the whole text.
    case WM_GETTEXTLENGTH: {
        AnsiString text = FDestroyedText;
        if (!IsEditDestroying())
            GetEditingText(text);
        message.Result = LRESULT(text.size());
        return;
    }
    case WM_SETTEXT:
        // A WM_SETTEXT arriving while one is being handled goes to the inherited procedure;
        // handling it here again would recurse.
        if (!FInSetTextMessage) {
            HandleSetText(message);
            return;
        }
        break;
    case WM_CLEAR:
        // A read-only editor, or one whose data cannot be modified, ignores the message. Otherwise
        // the clearing is flagged as a user's edit, so InternalSetDisplayValue does not derive the
        // edit value at once.
        if (!GetActiveProperties()->GetReadOnly() && GetDataBinding()->CanModifyData()) {
            SetUserEdit(true);
            TcxEditScopeExit clear([this] { SetUserEdit(false); });
            ClearSelection();
        }
        return;
    default:
        break;
    }
    TcxCustomEdit::WndProc(message);
}

void TcxCustomTextEdit::HandleGetText(TMessage& message)
{
    message.Result = 0;
    const auto bufferSize = Integer(message.WParam);
    auto* buffer = reinterpret_cast<char*>(message.LParam);
    // A size below 1 leaves no room even for the terminator, and would make the count computed
    // below wrap to a huge number.
    if (bufferSize < 1 || buffer == nullptr)
        return;
    AnsiString text = FDestroyedText;
    if (!IsEditDestroying())
        GetEditingText(text);
    // The given size includes the terminator: with a size of 4, "Hello" is copied as "Hel" plus
    // the zero, and the result is 3.
    const std::size_t count = std::min<std::size_t>(text.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    message.Result = LRESULT(count);
}

void TcxCustomTextEdit::HandleSetText(TMessage& message)
{
    FInSetTextMessage = true;
    TcxEditScopeExit clear([this] { FInSetTextMessage = false; });
    const auto* text = reinterpret_cast<const char*>(message.LParam);
    // A null pointer means empty text. The result tells the sender whether the text was accepted,
    // 1 or 0.
    message.Result = SetEditingText(text != nullptr ? AnsiString(text) : AnsiString()) ? 1 : 0;
}

// --- The published editor ----------------------------------------------------------------------

TcxTextEdit::TcxTextEdit(TComponent* owner) : TcxCustomTextEdit(owner, TextEditKind(ClassOf<TcxTextEditProperties>()))
{
}

// Narrows the inherited return type by hiding the base method. The cast holds because the
// constructor builds the kind with TcxTextEditProperties.
TcxTextEditProperties* TcxTextEdit::GetProperties() const
{
    return static_cast<TcxTextEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxTextEditProperties* TcxTextEdit::GetActiveProperties()
{
    return static_cast<TcxTextEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

// Assigns the settings to the editor's existing properties object, so the editor does not take
// over the object passed in.
void TcxTextEdit::SetProperties(TcxTextEditProperties* value)
{
    GetProperties()->Assign(value);
}

TClass TcxCustomTextEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxTextEdit>();
}

// --- Filter helper and registration ----------------------------------------------------------

template <> void ClassDescription<TcxFilterTextEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterTextEditHelper)

TClass TcxFilterTextEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxTextEdit>();
}

void TcxFilterTextEditHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                   TcxCustomEditProperties* sourceProperties,
                                                   bool keepButtons) const
{
    // The inherited setup runs first, so the settings below override what it took from the source
    // column's properties. Properties that are not text properties keep the inherited result.
    TcxCustomFilterEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* textProperties = dynamic_cast<TcxCustomTextEditProperties*>(properties);
    if (textProperties == nullptr)
        return;
    textProperties->SetAutoSelect(true);
    textProperties->SetHideSelection(true);
    textProperties->SetViewStyle(vsNormal);
}

void TcxFilterTextEditHelper::SetFilterValue(TcxCustomEdit* edit, TcxCustomEditProperties*,
                                             const Variant& value) const
{
    edit->SetEditValue(value);
}

namespace
{
// Holds the editors unit, whose kind registry the kind is listed in.
UnitStartCount gTextEditUnitStarts;
} // namespace

void InitializeTextEditUnit()
{
    // Only the first start registers. With two starts, the second merely counts, and it takes two
    // stops before anything is removed.
    if (!gTextEditUnitStarts.FirstStart())
        return;
    // The editors unit must be running before its kind registry is used.
    InitializeEditorsUnit();
    GetEditorKindRegistry().Register(ClassOf<TcxTextEditProperties>(), AnsiString(kTextEditKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxTextEditProperties>(), ClassOf<TcxFilterTextEditHelper>());
}

void FinalizeTextEditUnit()
{
    if (!gTextEditUnitStarts.LastStop())
        return;
    // Undoes the start in reverse order; the editors unit is released last because the registry is
    // still needed up to that point.
    GetFilterEditsController().RemovePair(ClassOf<TcxTextEditProperties>(), ClassOf<TcxFilterTextEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxTextEditProperties>());
    FinalizeEditorsUnit();
}
