// The settings of the drop-down editors: placement, frame and size of the popup, the glyph
// button rule and the copy between settings objects.
#include "controls/editors/dropdown_edit_properties.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/edit_popup_window.h"
#include "platform/forms/bitmap.h"

#include <algorithm>

// Settings shared by the drop-down editors, which also name the view data, editor and popup window
// classes to use. Setters built on SetAndNotify report real changes through Changed, while the
// size setters only clamp and store. Changed first brings the glyph button's kind in line with its
// bitmap and then notifies through the base class, with FChanging blocking re-entry. The glyph
// button is held as an index into the buttons and looked up at each use.
template <> void ClassDescription<TcxCustomDropDownEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomDropDownEditProperties)

TcxCustomDropDownEditProperties::TcxCustomDropDownEditProperties(TPersistent* owner)
    : TcxCustomMaskEditProperties(owner)
{
    GetButtons()->Add()->SetKind(bkDown);
    // Read after the button is added, as the index refers to it.
    FDropDownGlyphButtonIndex = GetDropDownButtonVisibleIndex();
}

TcxCustomDropDownEditProperties::~TcxCustomDropDownEditProperties() = default;

template <typename T> void TcxCustomDropDownEditProperties::SetAndNotify(T& field, const T& value)
{
    // Writing an equal value raises no change, so editors are not refreshed for nothing.
    if (field == value)
        return;
    field = value;
    Changed();
}

TClass TcxCustomDropDownEditProperties::GetViewDataClass() const
{
    return ClassOf<TcxCustomDropDownEditViewData>();
}

TClass TcxCustomDropDownEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxCustomDropDownEdit>();
}

TClass TcxCustomDropDownEditProperties::GetPopupWindowClass() const
{
    return ClassOf<TcxCustomEditPopupWindow>();
}

// --- The glyph button --------------------------------------------------------------------------

TcxEditButton* TcxCustomDropDownEditProperties::GlyphButton() const
{
    // The stored index can be negative or outlive its button, so callers must expect nullptr.
    if (FDropDownGlyphButtonIndex < 0 || FDropDownGlyphButtonIndex >= GetButtons()->Count())
        return nullptr;
    return GetButtons()->GetItem(FDropDownGlyphButtonIndex);
}

namespace
{

bool HasUsableGlyph(const TcxEditButton& button)
{
    // A bitmap object that exists but is empty counts as no glyph.
    return button.HasGlyph() && !button.GetGlyph()->GetEmpty();
}

}  // namespace

void TcxCustomDropDownEditProperties::ApplyGlyphButtonKind()
{
    TcxEditButton* button = GlyphButton();
    if (button == nullptr)
        return;
    // Losing the glyph turns only a bkGlyph button back to bkDown; a button of another kind keeps
    // its kind.
    if (HasUsableGlyph(*button))
        button->SetKind(bkGlyph);
    else if (button->GetKind() == bkGlyph)
        button->SetKind(bkDown);
}

void TcxCustomDropDownEditProperties::Changed()
{
    // A kind change of the glyph button reports back through the buttons into Changed.
    if (FChanging)
        return;
    FChanging = true;
    // Resets the flag even if a notification throws; otherwise every later change would be
    // ignored.
    TcxEditScopeExit reset([this] { FChanging = false; });
    ApplyGlyphButtonKind();
    TcxCustomMaskEditProperties::Changed();
}

TBitmap* TcxCustomDropDownEditProperties::GetButtonGlyph() const
{
    TcxEditButton* button = GlyphButton();
    return button != nullptr ? button->GetGlyph() : nullptr;
}

void TcxCustomDropDownEditProperties::SetButtonGlyph(TBitmap* value)
{
    TcxEditButton* button = GlyphButton();
    if (button == nullptr)
        return;
    // The kind follows at once: a non-empty bitmap gives bkGlyph, and removing it returns a
    // bkGlyph button to bkDown.
    button->SetGlyph(value);
    ApplyGlyphButtonKind();
}

void TcxCustomDropDownEditProperties::SetGlyphButtonIndex(Integer index)
{
    if (index == FDropDownGlyphButtonIndex)
        return;
    TcxEditButton* oldButton = GlyphButton();
    TcxEditButtons* buttons = GetButtons();
    if (index >= 0 && index < buttons->Count()) {
        TcxEditButton* newButton = buttons->GetItem(index);
        // The glyph is handed over before the old button is cleared below; in the reverse order
        // there would be nothing left to copy.
        newButton->SetGlyph(oldButton != nullptr && oldButton->HasGlyph() ? oldButton->GetGlyph() : nullptr);
        newButton->SetKind(bkGlyph);
    }
    if (oldButton != nullptr)
        oldButton->SetGlyph(nullptr);
    // An index out of range is stored too. GlyphButton then gives nullptr, and the glyph setter
    // does nothing while that lasts.
    FDropDownGlyphButtonIndex = index;
}

// --- Placement and size --------------------------------------------------------------------------

TAlignment TcxCustomDropDownEditProperties::GetPopupAlignment() const
{
    switch (FPopupHorzAlignment) {
    case pwaCenter:
        return taCenter;
    case pwaAfter:
        return taRightJustify;
    default:
        return taLeftJustify;
    }
}

void TcxCustomDropDownEditProperties::SetPopupAlignment(TAlignment value)
{
    // The inverse of GetPopupAlignment: center maps to pwaCenter, right to pwaAfter and left to
    // pwaBefore.
    const TcxPopupAlign placement = value == taCenter ? pwaCenter : value == taRightJustify ? pwaAfter : pwaBefore;
    SetAndNotify(FPopupHorzAlignment, placement);
}

void TcxCustomDropDownEditProperties::SetPopupClientEdge(bool value)
{
    SetAndNotify(FPopupClientEdge, value);
}

void TcxCustomDropDownEditProperties::SetPopupSizeable(bool value)
{
    SetAndNotify(FPopupSizeable, value);
}

void TcxCustomDropDownEditProperties::SetPopupSysPanelStyle(bool value)
{
    SetAndNotify(FPopupSysPanelStyle, value);
}

void TcxCustomDropDownEditProperties::SetPopupWidth(Integer value)
{
    // Zero is kept as a value of its own, outside the minimum. With a minimum of 100, -5 gives 0,
    // 50 gives 100 and 300 stays 300.
    FPopupWidth = value <= 0 ? 0 : std::max(value, FPopupMinWidth);
}

void TcxCustomDropDownEditProperties::SetPopupHeight(Integer value)
{
    // Unlike the width, zero has no exception here: with a minimum of 50, a height of 0 becomes
    // 50.
    FPopupHeight = std::max(value, FPopupMinHeight);
}

void TcxCustomDropDownEditProperties::SetPopupMinWidth(Integer value)
{
    FPopupMinWidth = std::max(value, 0);
    // Applies the new minimum to the stored width: raising it to 120 lifts a width of 80 to 120,
    // while a width of 0 stays 0. Lowering it later does not bring the 80 back.
    SetPopupWidth(FPopupWidth);
}

void TcxCustomDropDownEditProperties::SetPopupMinHeight(Integer value)
{
    FPopupMinHeight = std::max(value, 0);
    SetPopupHeight(FPopupHeight);
}

// --- Copy ---------------------------------------------------------------------------------------

void TcxCustomDropDownEditProperties::Assign(TPersistent* source)
{
    auto* from = dynamic_cast<TcxCustomDropDownEditProperties*>(source);
    // A source of another kind has no popup settings to offer, so the base class decides what to
    // copy.
    if (from == nullptr) {
        TcxCustomMaskEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    // Pairs with BeginUpdate on every way out, including an exception, so the setters below run
    // inside one update.
    TcxEditScopeExit end([this] { EndUpdate(); });
    TcxCustomMaskEditProperties::Assign(source);
    const TcxEditButton* glyphSource = from->GlyphButton();
    // The bitmap goes to this object's own glyph button, and a source without one clears it.
    SetButtonGlyph(glyphSource != nullptr && glyphSource->HasGlyph() ? glyphSource->GetGlyph() : nullptr);
    // Written straight to the fields, these flags raise no change of their own, unlike setters
    // such as SetPopupClientEdge.
    FImmediateDropDown = from->FImmediateDropDown;
    FImmediatePopup = from->FImmediatePopup;
    FKeepDropDownButtonPressed = from->FKeepDropDownButtonPressed;
    SetPopupAutoSize(from->FPopupAutoSize);
    SetPopupClientEdge(from->FPopupClientEdge);
    SetPopupDirection(from->FPopupDirection);
    // The minimums go first: written after the sizes they would clip the copied sizes to the
    // target's old minimums, and the copy would differ from its source.
    SetPopupMinHeight(from->FPopupMinHeight);
    SetPopupMinWidth(from->FPopupMinWidth);
    SetPopupHeight(from->FPopupHeight);
    SetPopupHorzAlignment(from->FPopupHorzAlignment);
    SetPopupSizeable(from->FPopupSizeable);
    SetPopupSysPanelStyle(from->FPopupSysPanelStyle);
    SetPopupVertAlignment(from->FPopupVertAlignment);
    SetPopupWidth(from->FPopupWidth);
    FPostPopupValueOnTab = from->FPostPopupValueOnTab;
    // The event handlers are copied as well, so both settings objects call the same ones.
    OnClosePopup = from->OnClosePopup;
    OnCloseQuery = from->OnCloseQuery;
    OnCloseUp = from->OnCloseUp;
    OnInitPopup = from->OnInitPopup;
    OnPopup = from->OnPopup;
}
