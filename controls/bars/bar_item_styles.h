#pragma once

#include "controls/foundation/interfaced_persistent.h"
#include "controls/foundation/style_repository.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"
#include "platform/rtl/delegate.h"

#include <vector>

class TBitmap;
class TFont;

// What a style slot of an item gives its controls: each value only when the style assigns it
// (nil and clDefault otherwise).
struct TdxBarItemStyleValues
{
    TBitmap* Bitmap = nullptr;
    TColor Color = clDefault;
    TFont* Font = nullptr;
    TColor TextColor = clDefault;
};
TdxBarItemStyleValues GetStyleValuesOf(TcxStyle* style);

// The styles of one item's slots (0: the item's Style; 1: an edit's StyleEdit), each with a
// snapshot of the values it last reported, so that a style's change is told to the item only when
// it changes what the item shows: 1 when its font changed (a new layout), else 0 (a repaint).
class TdxBarItemStylesData : public TcxInterfacedPersistent, public IcxStyleChangeListener
{
    DECLARE_CLASS(TdxBarItemStylesData, TcxInterfacedPersistent)

public:
    using TChangedEvent = TDelegate<void(int kind)>;
    static constexpr int kRepaint = 0;
    static constexpr int kRelayout = 1;

    TdxBarItemStylesData(TPersistent* owner, int count);
    ~TdxBarItemStylesData() override;

    int GetStyleCount() const { return int(FSlots.size()); }
    // Nil for a slot out of range.
    TcxStyle* GetStyle(int index) const;
    void SetStyle(int index, TcxStyle* style);
    void BeginUpdate();
    void EndUpdate();

    HRESULT QueryInterface(const TGUID& iid, void** object) override;
    Integer _AddRef() override { return TcxInterfacedPersistent::_AddRef(); }
    Integer _Release() override { return TcxInterfacedPersistent::_Release(); }
    void StyleContentChanged(TcxCustomStyle* style) override;
    void StyleRemoved(TcxCustomStyle* style) override;

    TChangedEvent OnChanged;

private:
    static constexpr int kNoChange = 2;
    struct FontSnapshot
    {
        Integer Height = 0;
        TFontPitch Pitch = fpDefault;
        TFontStyles Style;
        TFontCharset Charset = 0;
        AnsiString Name;
        bool operator==(const FontSnapshot&) const = default;
    };
    struct Slot
    {
        TcxStyleValues Assigned;
        TColor Color = clDefault;
        FontSnapshot Font;
        TColor TextColor = clDefault;
        TcxStyle* Style = nullptr;  // link; the style tells us when it goes
    };
    int SlotsHolding(const TcxStyle* style) const;
    void RefreshSlot(Slot& slot);
    void Changed(int kind);

    std::vector<Slot> FSlots;
    int FChangeLockCount = 0;
    int FPendingChange = kNoChange;
    bool FDestroying = false;
};
