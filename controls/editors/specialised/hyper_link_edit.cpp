// The hyperlink editor: a text editor whose text is an address the desktop opens.
#include "controls/editors/specialised/hyper_link_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_published.h"
#include "controls/editors/edit_repository.h"
#include "controls/editors/inner_text_edit.h"
#include "controls/editors/variant_routines.h"
#include "controls/foundation/control_cursors.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_registry.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/screen.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/shell.h"
#include "platform/rtl/string_routines.h"
#include "platform/user/cursors.h"

#include <array>

namespace {

constexpr std::string_view kHyperLinkKindText = "HyperLink|Represents a text editor with hyperlink functionality";
constexpr std::string_view kDefaultPrefix = "http://";
const TEnumInfo UsePrefixInfo{{"upAlways", "upOnlyOnExecute", "upNever"}};

bool StartsWithText(std::string_view text, std::string_view head)
{
    return text.size() >= head.size() && LowerCase(text.substr(0, head.size())) == LowerCase(head);
}

// The braces fill the kind by position, so the order of these entries must follow the fields of
// TcxCustomEditKind. The settings class is the only part that varies.
TcxCustomEditKind HyperLinkEditKind(TClass propertiesClass)
{
    return {propertiesClass,
            ClassOf<TcxCustomInnerTextEdit>(),
            nullptr,
            nullptr,
            &CreateContainerStyleOf<TcxHyperLinkStyle>,
            &CreateContainerViewInfoOf<TcxHyperLinkEditViewInfo>};
}

} // namespace

bool IsShellSafeHyperLink(const AnsiString& address)
{
    static constexpr std::array<std::string_view, 4> kSchemes{"http://", "https://", "ftp://", "mailto:"};
    for (std::string_view scheme : kSchemes)
        if (address.size() > scheme.size() && StartsWithText(address, scheme))
            return true;
    return false;
}

// --- Settings -----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomHyperLinkEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomHyperLinkEditProperties)

template <> void ClassDescription<TcxHyperLinkEditProperties>::Describe(TClassTables& t)
{
    using P = TcxCustomHyperLinkEditProperties;
    // Still read from a form that contains it, but not written back.
    t.Property("AutoComplete", &P::GetAutoComplete, &P::SetAutoComplete).Stored(false);
    // TColor keeps blue in the high byte, so this default is pure blue. TcxHyperLinkStyle falls
    // back to the same value when it has no editor, and the two should change together.
    t.Property("LinkColor", &P::GetLinkColor, &P::SetLinkColor).Default(TColor(0x00FF0000)).NamedValues(ColorIdentMap);
    t.Property("SingleClick", &P::GetSingleClick, &P::SetSingleClick).Default(false);
    t.Property("StartKey", &P::GetStartKey, &P::SetStartKey).Default(kHyperLinkDefaultStartKey);
    t.Property("UsePrefix", &P::GetUsePrefix, &P::SetUsePrefix, UsePrefixInfo).Default(upAlways);
    // Written as a defined property, only when it is not the default prefix.
    t.Property("Prefix", &P::GetPrefix, &P::SetPrefix).Stored(false);
    t.Field("OnStartClick", &P::OnStartClick);
    // Publishes the inherited settings by name. AutoSelect gets the default false to match the
    // constructor; if the two differed, a form that leaves the property out would load with
    // another value than it was saved with.
    PublishEditProperties(t,
                          "Alignment AssignedValues AutoSelect ClearKey ImeMode ImeName IncrementalSearch "
                          "LookupItems LookupItemsSorted UseLeftAlignmentOnEditing ValidateOnEnter OnChange "
                          "OnEditValueChanged OnValidate",
                          {{"AutoSelect", false}});
}
IMPLEMENT_CLASS(TcxHyperLinkEditProperties)

TcxCustomHyperLinkEditProperties::TcxCustomHyperLinkEditProperties(TPersistent* owner)
    : TcxCustomTextEditProperties(owner), FPrefix(kDefaultPrefix)
{
    // This editor starts with AutoSelect off, which is also the default published for it in
    // Describe.
    SetAutoSelect(false);
}

void TcxCustomHyperLinkEditProperties::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TcxCustomHyperLinkEditProperties*>(source);
    // A source that is not a hyperlink settings object is left wholly to the base class.
    if (other == nullptr) {
        TcxCustomTextEditProperties::Assign(source);
        return;
    }
    // The update bracket joins the notifications of the base class and the setters. The prefix,
    // start key and prefix mode are written straight to their fields and announce nothing
    // themselves.
    BeginUpdate();
    TcxCustomTextEditProperties::Assign(source);
    SetLinkColor(other->FLinkColor);
    FPrefix = other->FPrefix;
    SetSingleClick(other->FSingleClick);
    FStartKey = other->FStartKey;
    FUsePrefix = other->FUsePrefix;
    OnStartClick = other->OnStartClick;
    EndUpdate();
}

void TcxCustomHyperLinkEditProperties::DefineProperties(TFiler& filer)
{
    TcxCustomTextEditProperties::DefineProperties(filer);
    filer.DefineProperty(
        "Prefix", [this](TReader& reader) { FPrefix = reader.ReadString(); },
        [this](TWriter& writer) { writer.WriteString(FPrefix); }, FPrefix != kDefaultPrefix);
}

TClass TcxCustomHyperLinkEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxHyperLinkEdit>();
}

TcxContainerStyleClass TcxCustomHyperLinkEditProperties::GetStyleClass() const
{
    return &CreateContainerStyleOf<TcxHyperLinkStyle>;
}

TClass TcxCustomHyperLinkEditProperties::GetViewInfoClass() const
{
    return ClassOf<TcxHyperLinkEditViewInfo>();
}

TcxEditSupportedOperations TcxCustomHyperLinkEditProperties::GetSupportedOperations() const
{
    TcxEditSupportedOperations operations = TcxCustomTextEditProperties::GetSupportedOperations();
    if (FSingleClick)
        operations += TcxEditSupportedOperation(0);
    return operations;
}

void TcxCustomHyperLinkEditProperties::ValidateDisplayValue(Variant& displayValue, TCaption& errorText, bool& error,
                                                            TcxCustomEdit* edit)
{
    if (FUsePrefix == upAlways)
        displayValue = Variant(AddPrefix(VarToStr(displayValue)));
    TcxCustomTextEditProperties::ValidateDisplayValue(displayValue, errorText, error, edit);
}

// Blanks at both ends are dropped first. An empty text stays empty instead of turning into a bare
// prefix, and a text that already begins with the prefix, in any letter case, does not get a
// second one.
AnsiString TcxCustomHyperLinkEditProperties::AddPrefix(const AnsiString& text) const
{
    AnsiString result = Trim(text);
    if (!FPrefix.empty() && !result.empty() && !StartsWithText(result, FPrefix))
        result = Trim(FPrefix + result);
    return result;
}

void TcxCustomHyperLinkEditProperties::SetLinkColor(TColor value)
{
    // An unchanged value returns before Changed, so setting the same colour again causes no
    // notification.
    if (FLinkColor == value)
        return;
    FLinkColor = value;
    Changed();
}

void TcxCustomHyperLinkEditProperties::SetSingleClick(bool value)
{
    if (FSingleClick == value)
        return;
    FSingleClick = value;
    Changed();
}

// --- Style and painting -------------------------------------------------------------------------

template <> void ClassDescription<TcxHyperLinkStyle>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxHyperLinkStyle)

TColor TcxHyperLinkStyle::DoGetTextColor() const
{
    // In direct access mode the caller gets the inherited text colour; the link colour replaces it
    // only for ordinary reads.
    if (IsDirectAccessMode())
        return TcxEditStyle::DoGetTextColor();
    auto* edit = dynamic_cast<TcxCustomHyperLinkEdit*>(GetOwnerEdit());
    if (edit == nullptr)
        return TColor(0x00FF0000);
    // The colour comes from the active settings, so one supplied by a repository item wins over
    // the editor's own.
    return edit->GetActiveHyperLinkProperties()->GetLinkColor();
}

TFontStyles TcxHyperLinkStyle::DoGetTextStyle() const
{
    // The underline is added to the inherited styles, so bold or italic set on the style stay in
    // force.
    return TcxEditStyle::DoGetTextStyle() + TFontStyles{fsUnderline};
}

template <> void ClassDescription<TcxHyperLinkEditViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxHyperLinkEditViewInfo)

bool TcxHyperLinkEditViewInfo::HasHotButton() const
{
    auto* properties = dynamic_cast<TcxCustomHyperLinkEditProperties*>(EditProperties);
    // In single-click mode the whole editor behaves like a hot button. IsPointInButton follows
    // from this and ignores the point, as there is no smaller area to hit.
    return TcxCustomTextEditViewInfo::HasHotButton() || (properties != nullptr && properties->GetSingleClick());
}

bool TcxHyperLinkEditViewInfo::IsPointInButton(const TPoint&) const
{
    return HasHotButton();
}

void TcxHyperLinkEditViewInfo::PrepareCanvasFont(TcxCanvas* canvas)
{
    // The base class sets up the font first; the link's look is added afterwards so that it is not
    // overwritten.
    TcxCustomTextEditViewInfo::PrepareCanvasFont(canvas);
    auto* properties = dynamic_cast<TcxCustomHyperLinkEditProperties*>(EditProperties);
    // With a live editor the colour and underline already come from TcxHyperLinkStyle. Without one
    // there is no such style to ask, so both are taken from the settings here, and DrawText makes
    // the same distinction for TextColor.
    if (Edit != nullptr || properties == nullptr)
        return;
    TFont* font = canvas->GetFont();
    font->SetStyle(font->GetStyle() + TFontStyles{fsUnderline});
    font->SetColor(properties->GetLinkColor());
}

void TcxHyperLinkEditViewInfo::DrawText(TcxCanvas* canvas)
{
    // The text is drawn in TextColor: painted in place, that is the link colour.
    auto* properties = dynamic_cast<TcxCustomHyperLinkEditProperties*>(EditProperties);
    if (Edit == nullptr && properties != nullptr)
        TextColor = properties->GetLinkColor();
    TcxCustomTextEditViewInfo::DrawText(canvas);
}

// --- The editor ---------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomHyperLinkEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomHyperLinkEdit)

template <> void ClassDescription<TcxHyperLinkEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxHyperLinkEdit::GetProperties, &TcxHyperLinkEdit::SetProperties);
    // Read from descriptions that carry it; the edit value holds the same text and is written.
    t.Property("Text", &TcxHyperLinkEdit::GetPublishedText, &TcxHyperLinkEdit::SetText).Stored(false);
}
IMPLEMENT_CLASS(TcxHyperLinkEdit)

TcxCustomHyperLinkEdit::TcxCustomHyperLinkEdit(TComponent* owner)
    : TcxCustomHyperLinkEdit(owner, ClassOf<TcxCustomHyperLinkEditProperties>())
{
}

TcxCustomHyperLinkEdit::TcxCustomHyperLinkEdit(TComponent* owner, TClass propertiesClass)
    : TcxCustomTextEdit(owner, HyperLinkEditKind(propertiesClass))
{
}

// Returns the settings in force, which may belong to a repository item, while
// GetHyperLinkProperties returns the editor's own. Neither cast is checked, so a derived editor
// must hand its constructor a settings class that descends from TcxCustomHyperLinkEditProperties.
TcxCustomHyperLinkEditProperties* TcxCustomHyperLinkEdit::GetActiveHyperLinkProperties()
{
    return static_cast<TcxCustomHyperLinkEditProperties*>(GetActiveProperties());
}

TcxCustomHyperLinkEditProperties* TcxCustomHyperLinkEdit::GetHyperLinkProperties() const
{
    return static_cast<TcxCustomHyperLinkEditProperties*>(GetProperties());
}

void TcxCustomHyperLinkEdit::PropertiesChanged(TObject* sender)
{
    TcxCustomTextEdit::PropertiesChanged(sender);
    // The link colour is stored in the settings but reaches the screen through the style, so a
    // change of settings is passed on as a change of style too.
    StyleChanged(GetStyle());
}

// MouseUp opens the link only when nothing is selected. Selecting the whole text on activation in
// place would therefore block the single click, so the request is dropped in that mode.
void TcxCustomHyperLinkEdit::SelectAll()
{
    if (IsInplace() && GetActiveHyperLinkProperties()->GetSingleClick())
        return;
    TcxCustomTextEdit::SelectAll();
}

void TcxCustomHyperLinkEdit::ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData)
{
    // Activated in place, the editor may already lie under the mouse, so the hand is shown here as
    // well as in MouseEnter. Testing for crDefault keeps a cursor set by the program, and stops a
    // second call from saving the hand as the cursor to restore.
    if (IsInplace() && GetActiveHyperLinkProperties()->GetSingleClick() && GetCursor() == crDefault) {
        FSavedCursor = GetCursor();
        ShowCursor(crcxHandPoint);
    }
    TcxCustomTextEdit::ActivateByMouse(shift, x, y, editData);
}

// Opens the link, or lets the event handlers do so instead. The start key, the double click and
// the single click all end up here.
void TcxCustomHyperLinkEdit::DoStart()
{
    TcxCustomHyperLinkEditProperties* own = GetHyperLinkProperties();
    TcxCustomHyperLinkEditProperties* active = GetActiveHyperLinkProperties();
    const bool ownHandler = bool(own->OnStartClick);
    // The repository item's handler counts only when its settings are a different object from the
    // editor's own; otherwise the same handler would run twice. When both exist, the editor's own
    // runs first.
    const bool itemHandler = GetRepositoryItem() != nullptr && active != own && bool(active->OnStartClick);
    if (ownHandler)
        own->OnStartClick(this);
    if (itemHandler)
        active->OnStartClick(this);
    // A handler of either kind replaces the built-in opening; the address is then not even read.
    if (ownHandler || itemHandler)
        return;
    AnsiString address = Trim(GetDisplayValue());
    if (active->GetUsePrefix() != upNever)
        address = active->AddPrefix(address);
    if (address.empty() || !IsShellSafeHyperLink(address))
        return;
    ShellExecute(nullptr, "OPEN", address.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TcxCustomHyperLinkEdit::KeyDown(Word& key, TShiftState shift)
{
    const TShortCut shortCut = ShortCut(key, shift);
    // A shortcut of 0 means no key, so a start key of 0 switches the keyboard start off. Clearing
    // the key marks it as used, and the base class does not get to handle it.
    if (shortCut != 0 && shortCut == GetActiveHyperLinkProperties()->GetStartKey()) {
        DoStart();
        key = 0;
        return;
    }
    TcxCustomTextEdit::KeyDown(key, shift);
}

void TcxCustomHyperLinkEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomTextEdit::MouseDown(button, shift, x, y);
    // A double click starts the link only while single-click mode is off, and MouseUp requires
    // that mode to be on, so one gesture does not open the address twice.
    if (button == mbLeft && shift.Contains(ssDouble) && RectContainsPoint(GetClientRect(), TPoint{x, y}) &&
        !GetActiveHyperLinkProperties()->GetSingleClick())
        DoStart();
}

void TcxCustomHyperLinkEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // The base class goes first so that the selection is up to date when it is tested. A drag that
    // selected some text is then not taken for a click on the link.
    TcxCustomTextEdit::MouseUp(button, shift, x, y);
    if (button == mbLeft && RectContainsPoint(GetClientRect(), TPoint{x, y}) &&
        GetActiveHyperLinkProperties()->GetSingleClick() && GetSelLength() == 0)
        DoStart();
}

void TcxCustomHyperLinkEdit::MouseEnter(TControl* control)
{
    TcxCustomTextEdit::MouseEnter(control);
    // As in ActivateByMouse, a cursor other than the default is left alone.
    if (GetActiveHyperLinkProperties()->GetSingleClick() && GetCursor() == crDefault) {
        FSavedCursor = GetCursor();
        ShowCursor(crcxHandPoint);
    }
}

void TcxCustomHyperLinkEdit::MouseLeave(TControl* control)
{
    TcxCustomTextEdit::MouseLeave(control);
    if (GetActiveHyperLinkProperties()->GetSingleClick())
        ShowCursor(FSavedCursor);
}

void TcxCustomHyperLinkEdit::ShowCursor(TCursor cursor)
{
    // The inner edit is a control of its own with its own cursor, so it must be set along with the
    // outer one. There may be no inner edit, in which case only the editor itself is set.
    if (IcxCustomInnerEdit* inner = GetInnerEdit())
        inner->InnerControlObject()->SetCursor(cursor);
    // The control's cursor takes effect at the next mouse message; the system call that follows
    // shows it at once.
    SetCursor(cursor);
    ::SetCursor(Screen()->GetCursors(cursor));
}

TcxHyperLinkEdit::TcxHyperLinkEdit(TComponent* owner)
    : TcxCustomHyperLinkEdit(owner, ClassOf<TcxHyperLinkEditProperties>())
{
}

// The cast holds because the constructor passes TcxHyperLinkEditProperties as the settings class.
TcxHyperLinkEditProperties* TcxHyperLinkEdit::GetProperties() const
{
    return static_cast<TcxHyperLinkEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxHyperLinkEditProperties* TcxHyperLinkEdit::GetActiveProperties()
{
    return static_cast<TcxHyperLinkEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxHyperLinkEdit::SetProperties(TcxHyperLinkEditProperties* value)
{
    // The values are copied into the existing settings object, so the caller keeps its own and
    // pointers to the editor's settings stay valid.
    GetProperties()->Assign(value);
}

// --- Filter helper and registration -------------------------------------------------------------

template <> void ClassDescription<TcxFilterHyperLinkEditHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterHyperLinkEditHelper)

TClass TcxFilterHyperLinkEditHelper::GetFilterEditClass() const
{
    return ClassOf<TcxHyperLinkEdit>();
}

// Makes the editor known under its settings class, first as an editor kind and then with its
// filter helper. FinalizeHyperLinkEditUnit undoes both steps in reverse order and must name the
// same classes.
void InitializeHyperLinkEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxHyperLinkEditProperties>(), AnsiString(kHyperLinkKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxHyperLinkEditProperties>(),
                                       ClassOf<TcxFilterHyperLinkEditHelper>());
}

void FinalizeHyperLinkEditUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxHyperLinkEditProperties>(),
                                          ClassOf<TcxFilterHyperLinkEditHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxHyperLinkEditProperties>());
}
