#include "controls/bars/bar_item_kinds.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_item_action_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bars_strings.h"
#include "platform/forms/actions.h"
#include "platform/rtl/char_case.h"

#include <algorithm>

namespace
{
const TEnumInfo kButtonStyleInfo{{"bsDefault", "bsChecked", "bsDropDown", "bsCheckedDropDown"}};
} // namespace

template <> void ClassDescription<TdxBarLabel>::Describe(TClassTables& t)
{
    t.Property("ShowCaption", &TdxBarLabel::GetShowCaption, &TdxBarLabel::SetShowCaption).Default(true);
}
IMPLEMENT_CLASS(TdxBarLabel)

template <> void ClassDescription<TdxBarSeparator>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarSeparator)

template <> void ClassDescription<TdxBarButton>::Describe(TClassTables& t)
{
    using B = TdxBarButton;
    t.Property("AllowAllUp", &B::GetAllowAllUp, &B::SetAllowAllUp).Default(false);
    t.Property("ButtonStyle", &B::GetButtonStyle, &B::SetButtonStyle, kButtonStyleInfo).Default(bsDefault);
    t.Field("CloseSubMenuOnClick", &B::FCloseSubMenuOnClick).Default(true);
    t.Field("DropDownEnabled", &B::FDropDownEnabled).Default(true);
    t.Property("GroupIndex", &B::GetGroupIndex, &B::SetGroupIndex).Default(0);
    t.Property("Down", &B::GetDown, &B::SetDown).Default(false).Stored(&B::IsDownStored);
    t.Field("Lowered", &B::FLowered).Default(false);
    t.Field("UnclickAfterDoing", &B::FUnclickAfterDoing).Default(true);
}
IMPLEMENT_CLASS(TdxBarButton)

template <> void ClassDescription<TdxBarLargeButton>::Describe(TClassTables& t)
{
    t.Field("LargeImageIndex", &TdxBarLargeButton::FLargeImageIndex).Default(-1);
}
IMPLEMENT_CLASS(TdxBarLargeButton)

template <> void ClassDescription<TdxBarStatic>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarStatic)

template <> void ClassDescription<TdxBarWindowItem>::Describe(TClassTables& t)
{
    t.Property("Text", &TdxBarWindowItem::GetText, &TdxBarWindowItem::SetText);
    t.Field("OnChange", &TdxBarWindowItem::OnChange);
    t.Field("OnCurChange", &TdxBarWindowItem::OnCurChange);
    t.Field("OnEnter", &TdxBarWindowItem::OnEnter);
    t.Field("OnExit", &TdxBarWindowItem::OnExit);
}
IMPLEMENT_CLASS(TdxBarWindowItem)

template <> void ClassDescription<TdxCustomBarEdit>::Describe(TClassTables& t)
{
    t.Property("Width", &TdxCustomBarEdit::GetWidth, &TdxCustomBarEdit::SetWidth).Default(100);
    t.Property("ShowCaption", &TdxCustomBarEdit::GetShowCaption, &TdxCustomBarEdit::SetShowCaption).Default(false);
}
IMPLEMENT_CLASS(TdxCustomBarEdit)

template <> void ClassDescription<TdxBarEdit>::Describe(TClassTables& t)
{
    t.Property("MaxLength", &TdxBarEdit::GetMaxLength, &TdxBarEdit::SetMaxLength).Default(0);
    t.Field("ReadOnly", &TdxBarEdit::FReadOnly).Default(false);
}
IMPLEMENT_CLASS(TdxBarEdit)

template <> void ClassDescription<TCustomdxBarCombo>::Describe(TClassTables& t)
{
    t.Field("ShowEditor", &TCustomdxBarCombo::FShowEditor).Default(true);
    t.Field("OnCloseUp", &TCustomdxBarCombo::OnCloseUp);
    t.Field("OnDropDown", &TCustomdxBarCombo::OnDropDown);
}
IMPLEMENT_CLASS(TCustomdxBarCombo)

template <> void ClassDescription<TdxBarCustomCombo>::Describe(TClassTables& t)
{
    t.Property("DropDownCount", &TdxBarCustomCombo::GetDropDownCount, &TdxBarCustomCombo::SetDropDownCount).Default(8);
    t.Field("DropDownWidth", &TdxBarCustomCombo::FDropDownWidth).Default(0);
}
IMPLEMENT_CLASS(TdxBarCustomCombo)

template <> void ClassDescription<TdxBarCombo>::Describe(TClassTables& t)
{
    t.Field("ItemHeight", &TdxBarCombo::FItemHeight).Default(0);
    t.Property("Items", &TdxBarCombo::GetItemsStrings, &TdxBarCombo::SetItems);
    t.Property("Sorted", &TdxBarCombo::GetSorted, &TdxBarCombo::SetSorted).Default(false);
    t.Property("ItemIndex", &TdxBarCombo::GetItemIndex, &TdxBarCombo::SetItemIndex).Default(-1);
}
IMPLEMENT_CLASS(TdxBarCombo)

// --- Separator ----------------------------------------------------------------------------------

bool TdxBarSeparator::CanBePlacedOn(TObject*, AnsiString& errorText)
{
    errorText = AnsiString(SdxCantPlaceSeparator);
    return false;
}

AnsiString TdxBarSeparator::GetNewItemCaption() const
{
    return AnsiString(SdxNewSeparatorCaption);
}

TdxBarCustomizingActions TdxBarSeparator::GetSupportedActions()
{
    return TdxBarItem::GetSupportedActions() & ~kCustomizingActionMostRecentlyUsed;
}

// --- Button -------------------------------------------------------------------------------------

void TdxBarButton::SetButtonStyle(TdxBarButtonStyle value)
{
    if (FButtonStyle == value)
        return;
    FButtonStyle = value;
    SetDown(false);
    NotifyListsChanged(false);
}

TdxBarButton* TdxBarButton::FindDownButtonOfGroup() const
{
    if (FBarManager == nullptr)
        return nullptr;
    for (Integer i = 0; i < FBarManager->GetItemCount(); ++i) {
        auto* other = dynamic_cast<TdxBarButton*>(FBarManager->GetItem(i));
        if (other != nullptr && other != this && other->IsCheckedStyle() && other->FGroupIndex == FGroupIndex &&
            other->FDown)
            return other;
    }
    return nullptr;
}

bool TdxBarButton::AnotherButtonOfGroupDown() const
{
    return FindDownButtonOfGroup() != nullptr;
}

void TdxBarButton::SetDown(bool value)
{
    if (FDown == value)
        return;
    if (value && !IsCheckedStyle())
        return;
    TdxBarButton* previous = nullptr;
    if (IsCheckedStyle() && FGroupIndex != 0 && !IsLoading()) {
        if (value)
            previous = FindDownButtonOfGroup();
        else if (!FAllowAllUp && !AnotherButtonOfGroupDown())
            return;
    }
    FDown = value;
    if (!IsLoading() && previous != nullptr)
        previous->SetDown(false);
}

void TdxBarButton::SetGroupIndex(Integer value)
{
    if (FGroupIndex == value)
        return;
    FGroupIndex = IsCheckedStyle() ? value : 0;
    SetDown(false);
}

void TdxBarButton::SetAllowAllUp(bool value)
{
    if (FAllowAllUp == value)
        return;
    FAllowAllUp = value;
    if (FGroupIndex != 0 && FBarManager != nullptr)
        for (Integer i = 0; i < FBarManager->GetItemCount(); ++i)
            if (auto* other = dynamic_cast<TdxBarButton*>(FBarManager->GetItem(i));
                other != nullptr && other->FGroupIndex == FGroupIndex)
                other->FAllowAllUp = value;
}

bool TdxBarButton::CanUseAccel(TdxBarItemLink* link) const
{
    if (!GetEnabled())
        return false;
    TdxBarItemLinks* links = link != nullptr ? link->GetLinks() : nullptr;
    if (links == nullptr || links->GetLinksOwner() == nullptr ||
        dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject()) == nullptr)
        return true;
    // On a toolbar only a shown caption has an accelerator.
    const TdxBarPaintStyle style = link->GetPaintStyle();
    return style == psCaption || style == psCaptionGlyph;
}

AnsiString TdxBarButton::GetNewItemCaption() const
{
    return AnsiString(SdxNewButtonCaption);
}

TdxBarCustomizingActions TdxBarButton::GetSupportedActions()
{
    TdxBarCustomizingActions actions = TdxBarItem::GetSupportedActions() | kCustomizingActionPaintStyle;
    if (ComponentState().Contains(csDesigning))
        actions |= kCustomizingActionButtonGroup;
    return actions;
}

void TdxBarButton::DoClick()
{
    if (GetEnabled() && IsCheckedStyle())
        SetDown(!FDown);
    TdxBarItem::DoClick();
}

void TdxBarButton::ActionChange(TObject* sender, bool checkDefaults)
{
    TdxBarItem::ActionChange(sender, checkDefaults);
    if (auto* action = dynamic_cast<TCustomAction*>(sender); action != nullptr && (!checkDefaults || !FDown))
        SetDown(action->GetChecked());
}

bool TdxBarButton::IsDownStored() const
{
    return GetActionLink() == nullptr || !GetActionLink()->IsCheckedLinked();
}

// --- Window items -------------------------------------------------------------------------------

void TdxBarWindowItem::SetText(const AnsiString& value)
{
    if (FText == value)
        return;
    FText = value;
    Change();
}

void TdxBarWindowItem::Change()
{
    if (!IsLoading() && OnChange)
        OnChange(this);
}

TdxCustomBarEdit::TdxCustomBarEdit(TComponent* owner) : TdxBarWindowItem(owner)
{
    SetShowCaption(false);
}

void TdxCustomBarEdit::SetWidth(Integer value)
{
    if (value > 0)
        FWidth = value;
}

bool TdxCustomBarEdit::CanUseAccel(TdxBarItemLink* link) const
{
    if (!GetEnabled())
        return false;
    TdxBarItemLinks* links = link != nullptr ? link->GetLinks() : nullptr;
    if (links != nullptr && links->GetLinksOwner() != nullptr &&
        dynamic_cast<TdxBar*>(links->GetLinksOwner()->GetLinksOwnerObject()) != nullptr)
        return GetShowCaption();
    return true;
}

// --- String combo -------------------------------------------------------------------------------

TdxBarCustomCombo::TdxBarCustomCombo(TComponent* owner)
    : TCustomdxBarCombo(owner), FItems(std::make_unique<TStringList>())
{
    FItems->OnChange = TNotifyEvent(this, &TdxBarCustomCombo::ItemsChanged);
}

TdxBarCustomCombo::~TdxBarCustomCombo()
{
    FItems->OnChange = nullptr;
}

TStrings* TdxBarCustomCombo::GetItemsStrings() const
{
    return FItems.get();
}

void TdxBarCustomCombo::SetItems(TStrings* value)
{
    if (value != nullptr && value != FItems.get())
        FItems->SetStrings(*value);
}

void TdxBarCustomCombo::ItemsChanged(TObject*)
{
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
}

void TdxBarCustomCombo::SetItemIndex(Integer value)
{
    if (FItemIndex == value)
        return;
    if (IsLoading()) {
        FItemIndex = value;  // the strings may come after the index in the form
        return;
    }
    if (value < 0 || value >= FItems->Count())
        value = -1;
    FItemIndex = value;
    const AnsiString text = value >= 0 ? FItems->Strings(value) : AnsiString();
    if (text != FText)
        TdxBarWindowItem::SetText(text);
    else
        Change();
}

void TdxBarCustomCombo::SetText(const AnsiString& value)
{
    if (!(FItemIndex >= 0 && FItemIndex < FItems->Count() && FItems->Strings(FItemIndex) == value))
        FItemIndex = FItems->IndexOf(value);
    TdxBarWindowItem::SetText(value);
}

void TdxBarCustomCombo::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    FItems->SetSorted(value);
    FItemIndex = FItems->IndexOf(FText);
}

void TdxBarCustomCombo::Loaded()
{
    TCustomdxBarCombo::Loaded();
    if (FItemIndex >= FItems->Count())
        FItemIndex = -1;
}

Integer TdxBarCustomCombo::FindPrefixItem(const AnsiString& text) const
{
    const AnsiString upper = AnsiUpperCase(text);
    std::size_t best = 0;
    Integer result = -1;
    for (Integer i = 0; i < FItems->Count(); ++i) {
        const AnsiString item = AnsiUpperCase(FItems->Strings(i));
        if (item.compare(0, best, upper, 0, best) != 0 || item.size() < best)
            continue;
        std::size_t length = best;
        while (length < upper.size() && length < item.size() && item[length] == upper[length])
            ++length;
        if (length > best) {
            best = length;
            result = i;
            if (best == upper.size())
                return result;
        }
    }
    return result;
}

Integer TdxBarCustomCombo::CalcDropDownWidth(Integer editWidth, const std::vector<Integer>& textWidths,
                                             Integer scrollBarWidth) const
{
    const bool scrolls = FItems->Count() > FDropDownCount;
    Integer width = FDropDownWidth;
    if (width <= 0) {
        width = editWidth > 0 ? editWidth - 4 : FDropDownWidth;
        if (scrolls)
            width -= scrollBarWidth;
        for (Integer textWidth : textWidths)
            width = std::max(width, textWidth + 2);
    }
    return width + 4 + (scrolls ? scrollBarWidth : 0);
}

Integer TdxBarCustomCombo::CalcDropDownHeight(const std::vector<Integer>& rowHeights) const
{
    Integer height = 4;
    const std::size_t rows = std::min<std::size_t>(rowHeights.size(), std::size_t(std::max(FDropDownCount, 0)));
    for (std::size_t i = 0; i < rows; ++i)
        height += rowHeights[i];
    return height;
}
