// The button edit: a masked text editor made with one ellipsis button, and the kind's registration.
#include "controls/editors/button_edit.h"

#include "controls/editors/editors_unit.h"
#include "platform/rtl/unit_start_count.h"

#include "controls/editors/edit_style.h"
#include "platform/classes/class_registry.h"

namespace
{

// One string carries both the kind's name and its description, parted by the vertical bar, so
// neither part should contain a bar of its own.
constexpr std::string_view kButtonEditKindText = "ButtonEdit|Represents an edit control with embedded buttons";

const TEnumInfo TextEditViewStyleInfo{{"vsNormal", "vsHideCursor", "vsButtonsOnly", "vsButtonsAutoWidth"}};

// The properties class is the sole difference between the custom and the published editor's kinds;
// the inner edit and the view info factory are the same for both.
TcxCustomEditKind ButtonEditKind(TClass propertiesClass)
{
    return {propertiesClass, ClassOf<TcxCustomInnerTextEdit>(), nullptr, nullptr, nullptr,
            &CreateContainerViewInfoOf<TcxCustomTextEditViewInfo>};
}

}  // namespace

// Nothing is published at this level; the streamed names are described for
// TcxButtonEditProperties, so another descendant can choose its own set.
template <> void ClassDescription<TcxCustomButtonEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomButtonEditProperties)

template <> void ClassDescription<TcxButtonEditProperties>::Describe(TClassTables& t)
{
    using P = TcxButtonEditProperties;
    t.Property("Buttons", &P::GetButtons, &P::SetButtons);
    // A default given here is the value that streaming may leave out, so it has to agree with what
    // a newly constructed object holds. Otherwise a left-out value would come back as a different
    // one.
    t.Property("CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
    t.Property("CharCase", &TcxCustomTextEditProperties::GetCharCase, &TcxCustomTextEditProperties::SetCharCase, EditCharCaseInfo).Default(ecNormal);
    t.Property("ClickKey", &P::GetClickKey, &P::SetClickKey).Default(TShortCut(16397));
    t.Property("EditMask", &P::GetEditMask, &P::SetEditMask);
    // Follows the view style, which is what is stored.
    t.Property("HideCursor", &P::GetHideCursor, &P::SetHideCursor).Stored(false);
    t.Property("HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
    t.Property("IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
    t.Property("IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
    t.Property("LookupItemsSorted", &P::GetLookupItemsSorted, &P::SetLookupItemsSorted).Default(false);
    t.Property("MaskKind", &P::GetMaskKind, &P::SetMaskKind, EditMaskKindInfo).Default(emkStandard);
    t.Property("OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
    t.Property("ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
    t.Property("ViewStyle", &P::GetViewStyle, &P::SetViewStyle, TextEditViewStyleInfo).Default(vsNormal);
    t.Field("OnButtonClick", &TcxCustomEditProperties::OnButtonClick);
}
IMPLEMENT_CLASS(TcxButtonEditProperties)

TcxCustomButtonEditProperties::TcxCustomButtonEditProperties(TPersistent* owner) : TcxCustomMaskEditProperties(owner)
{
    // Runs for derived settings too, so a new object always starts with one button. Code that
    // loads a complete button list has to clear this one first, as TcxButtonEdit::ReadState does.
    TcxEditButton* button = GetButtons()->Add();
    button->SetKind(bkEllipsis);
    button->SetDefault(true);
}

// Names the published editor even for the custom settings class; a descendant with an editor of
// its own has to override this.
TClass TcxCustomButtonEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxButtonEdit>();
}

// --- The editor ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomButtonEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomButtonEdit)

template <> void ClassDescription<TcxButtonEdit>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxButtonEdit::GetProperties, &TcxButtonEdit::SetProperties);
}
IMPLEMENT_CLASS(TcxButtonEdit)

TcxCustomButtonEdit::TcxCustomButtonEdit(TComponent* owner)
    : TcxCustomButtonEdit(owner, ButtonEditKind(ClassOf<TcxCustomButtonEditProperties>()))
{
}

// For derived editors, which pass a kind naming their own settings class. That class must descend
// from TcxCustomButtonEditProperties, because GetButtonProperties casts without a check.
TcxCustomButtonEdit::TcxCustomButtonEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomMaskEdit(owner, kind)
{
}

TcxCustomButtonEditProperties* TcxCustomButtonEdit::GetButtonProperties() const
{
    return static_cast<TcxCustomButtonEditProperties*>(GetProperties());
}

TcxContainerStyleValues TcxCustomButtonEdit::GetUnusedStyleValues() const
{
    // Built from the empty set and not from the base class's answer, so whatever the base leaves
    // unused counts as used here.
    return TcxContainerStyleValues{} + svPopupBorderStyle;
}

TcxButtonEdit::TcxButtonEdit(TComponent* owner)
    : TcxCustomButtonEdit(owner, ButtonEditKind(ClassOf<TcxButtonEditProperties>()))
{
}

TcxButtonEditProperties* TcxButtonEdit::GetProperties() const
{
    // The base is called by its qualified name because this class declares a method of the same
    // name; an unqualified call would call itself without end. The cast holds because the
    // constructor's kind names TcxButtonEditProperties.
    return static_cast<TcxButtonEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxButtonEditProperties* TcxButtonEdit::GetActiveProperties()
{
    return static_cast<TcxButtonEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxButtonEdit::SetProperties(TcxButtonEditProperties* value)
{
    // Copies the values into the editor's own settings and does not keep the pointer, so the
    // caller still owns the object passed in.
    GetProperties()->Assign(value);
}

void TcxButtonEdit::ReadState(TReader& reader)
{
    // The streamed buttons replace the default ellipsis button instead of following it.
    if (!FButtonsClearedForReading) {
        // ReadState can run more than once for a component, as with a form inherited from another,
        // where each level's description is read in turn. The flag limits the clearing to the
        // first pass; without it a later pass would drop the buttons an earlier one had read.
        FButtonsClearedForReading = true;
        GetProperties()->GetButtons()->Clear();
        // The active settings can be another object than the editor's own. When they are the same
        // one, this clears a list that is already empty.
        GetActiveProperties()->GetButtons()->Clear();
    }
    TcxCustomButtonEdit::ReadState(reader);
}

// --- Registration --------------------------------------------------------------------------------

namespace
{
// Holds the editors unit, whose kind registry the kind is listed in.
UnitStartCount gButtonEditUnitStarts;
} // namespace

void InitializeButtonEditUnit()
{
    if (!gButtonEditUnitStarts.FirstStart())
        return;
    // The editors unit must be running before its kind registry is used. The stop goes the other
    // way round, so the registry is still there when the kind is taken out.
    InitializeEditorsUnit();
    GetEditorKindRegistry().Register(ClassOf<TcxButtonEditProperties>(), AnsiString(kButtonEditKindText));
}

void FinalizeButtonEditUnit()
{
    if (!gButtonEditUnitStarts.LastStop())
        return;
    GetEditorKindRegistry().Unregister(ClassOf<TcxButtonEditProperties>());
    FinalizeEditorsUnit();
}
