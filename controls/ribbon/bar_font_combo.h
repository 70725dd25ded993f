#pragma once

#include "controls/bars/bar_item_kinds.h"
#include "platform/rtl/windows_types.h"

// Fills names with the font families of a device context: sorted, one entry per face name, the
// object 1 for a TrueType family and nil otherwise.
void EnumerateFontFamilies(HDC dc, TStrings& names);

// A combo of the installed font families, each drawn behind a glyph that tells TrueType families
// from the others. While the user edits, a typed text is completed to the first family it begins.
class TdxBarFontNameCombo : public TdxBarCustomCombo
{
    DECLARE_CLASS(TdxBarFontNameCombo, TdxBarCustomCombo)

public:
    explicit TdxBarFontNameCombo(TComponent* owner);

    // The families of the current printer, else of the screen.
    void FillFontList();

    void SetText(const AnsiString& value) override;
    void Click() override;
    void DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state) override;
    Integer MeasureItemWidth(TCanvas* canvas, Integer index) override;
    bool DrawsShownEntry() const override { return false; }
};
