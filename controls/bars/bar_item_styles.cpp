/*
 * Watches the styles set in an item's slots and reports through OnChanged when a slot's font or
 * colours change. SetStyle, StyleContentChanged and StyleRemoved all lead to RefreshSlot, which
 * compares the style's present values with the slot's snapshot and passes a kind to Changed.
 * Changed fires at once or, between BeginUpdate and EndUpdate, keeps the strongest kind for the
 * outermost EndUpdate. The object listens to a style as long as at least one slot holds it.
 */
#include "controls/bars/bar_item_styles.h"

#include "platform/forms/bitmap.h"

template <> void ClassDescription<TdxBarItemStylesData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarItemStylesData)

namespace
{
bool BarStyleColorChanged(bool wasAssigned, TColor was, bool isAssigned, TColor is)
{
    if (wasAssigned != isAssigned)
        return true;
    // Compared as RGB, so a system colour and a plain colour that come out the same are no change;
    // with neither assigned there is nothing to compare.
    return wasAssigned && ColorToRGB(was) != ColorToRGB(is);
}
} // namespace

TdxBarItemStyleValues GetStyleValuesOf(TcxStyle* style)
{
    TdxBarItemStyleValues values;
    if (style == nullptr)
        return values;
    const TcxStyleValues assigned = style->GetAssignedValues();
    if (assigned.Contains(svBitmap))
        values.Bitmap = style->GetBitmap();
    if (assigned.Contains(svColor))
        values.Color = style->GetColor();
    if (assigned.Contains(svFont))
        values.Font = style->GetFont();
    if (assigned.Contains(svTextColor))
        values.TextColor = style->GetTextColor();
    return values;
}

TdxBarItemStylesData::TdxBarItemStylesData(TPersistent* owner, int count)
    : TcxInterfacedPersistent(owner), FSlots(std::size_t(count))
{
}

TdxBarItemStylesData::~TdxBarItemStylesData()
{
    // Set before the slots are cleared: SetStyle still takes the listener off each style, but
    // RefreshSlot returns early and OnChanged is not called from the destructor.
    FDestroying = true;
    for (int i = 0; i < GetStyleCount(); ++i)
        SetStyle(i, nullptr);
}

HRESULT TdxBarItemStylesData::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxStyleChangeListener::IID) {
        *object = static_cast<IcxStyleChangeListener*>(this);
        return S_OK;
    }
    return TcxInterfacedPersistent::QueryInterface(iid, object);
}

TcxStyle* TdxBarItemStylesData::GetStyle(int index) const
{
    return index >= 0 && index < GetStyleCount() ? FSlots[std::size_t(index)].Style : nullptr;
}

int TdxBarItemStylesData::SlotsHolding(const TcxStyle* style) const
{
    int count = 0;
    for (const Slot& slot : FSlots)
        count += slot.Style == style ? 1 : 0;
    return count;
}

void TdxBarItemStylesData::SetStyle(int index, TcxStyle* style)
{
    if (index < 0 || index >= GetStyleCount())
        return;
    Slot& slot = FSlots[std::size_t(index)];
    if (slot.Style == style)
        return;
    TcxStyle* previous = slot.Style;
    // Stored before counting, so the counts describe the new state: with one style in slots 0 and
    // 1, clearing slot 0 leaves a count of 1 and keeps the registration, clearing slot 1 gives 0
    // and ends it.
    slot.Style = style;
    // One registration per style, however many slots hold it.
    if (previous != nullptr && SlotsHolding(previous) == 0)
        previous->RemoveListener(this);
    if (style != nullptr && SlotsHolding(style) == 1)
        style->AddListener(this);
    RefreshSlot(slot);
}

void TdxBarItemStylesData::RefreshSlot(Slot& slot)
{
    if (FDestroying)
        return;
    const TcxStyleValues was = slot.Assigned;
    const TcxStyleValues is = slot.Style != nullptr ? slot.Style->GetAssignedValues() : TcxStyleValues{};
    const TdxBarItemStyleValues now = GetStyleValuesOf(slot.Style);
    // Copied by value, because a font object changed in place would otherwise be compared with
    // itself. Names are compared by their first 31 characters.
    FontSnapshot font;
    if (now.Font != nullptr)
        font = {now.Font->GetHeight(), now.Font->GetPitch(), now.Font->GetStyle(), now.Font->GetCharset(),
                now.Font->GetName().substr(0, 31)};
    const bool colorChanged =
        BarStyleColorChanged(was.Contains(svColor), slot.Color, is.Contains(svColor), now.Color);
    const bool textColorChanged =
        BarStyleColorChanged(was.Contains(svTextColor), slot.TextColor, is.Contains(svTextColor), now.TextColor);
    const bool fontChanged = was.Contains(svFont) != is.Contains(svFont) ||
                             (was.Contains(svFont) && !(slot.Font == font));
    // The snapshot is updated before the event, so a handler that sets a style again is compared
    // with the new values.
    slot.Assigned = is;
    slot.Color = now.Color;
    slot.TextColor = now.TextColor;
    slot.Font = font;
    if (fontChanged)
        Changed(kRelayout);
    else if (colorChanged || textColorChanged)
        Changed(kRepaint);
}

void TdxBarItemStylesData::Changed(int kind)
{
    if (FChangeLockCount > 0) {
        // A pending new layout is never lowered to a repaint.
        if (kind != FPendingChange && (FPendingChange == kRepaint || FPendingChange == kNoChange))
            FPendingChange = kind;
        return;
    }
    if (OnChanged)
        OnChanged(kind);
}

void TdxBarItemStylesData::BeginUpdate()
{
    if (FChangeLockCount++ == 0)
        FPendingChange = kNoChange;
}

void TdxBarItemStylesData::EndUpdate()
{
    if (FChangeLockCount > 0 && --FChangeLockCount == 0 && FPendingChange != kNoChange)
        Changed(FPendingChange);
}

void TdxBarItemStylesData::StyleContentChanged(TcxCustomStyle* style)
{
    // Batched, so a style held by several slots raises one event at most.
    BeginUpdate();
    for (Slot& slot : FSlots)
        if (slot.Style == style)
            RefreshSlot(slot);
    EndUpdate();
}

void TdxBarItemStylesData::StyleRemoved(TcxCustomStyle* style)
{
    BeginUpdate();
    for (int i = 0; i < GetStyleCount(); ++i)
        if (FSlots[std::size_t(i)].Style == style)
            SetStyle(i, nullptr);
    EndUpdate();
}
