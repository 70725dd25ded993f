/*
 * Offers the font families of the printer or, failing that, of the screen in a combo box, and lets
 * the user choose one from the font dialog as well. The enumeration sorts the families, removes
 * duplicates and stores a TrueType flag as each entry's integer object; DrawItem reads that flag
 * back to choose the mark in front of the name. The constructor fills the list. Text entered while
 * editing is matched against this list, while text set at other times passes unchanged.
 */
#include "controls/ribbon/bar_font_combo.h"

#include "controls/bars/bar_draw_routines.h"
#include "controls/ribbon/bar_extra_glyphs.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/font_dialog.h"
#include "platform/forms/printer.h"
#include "platform/gdi/font_enum.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

template <> void ClassDescription<TdxBarFontNameCombo>::Describe(TClassTables& t)
{
    // The default declared here equals the value the constructor assigns; change the two together.
    t.Field("ShowEditor", &TdxBarFontNameCombo::FShowEditor).Default(false);
}
IMPLEMENT_CLASS(TdxBarFontNameCombo)

namespace
{
struct FontFamily
{
    AnsiString Name;
    bool TrueType = false;
};

// Windows calls this for each font it reports; data carries the address of the vector in
// EnumerateFontFamilies.
int CollectFamily(const LOGFONT* logFont, const TEXTMETRIC*, DWORD fontType, LPARAM data)
{
    auto* families = reinterpret_cast<std::vector<FontFamily>*>(data);
    // Face names are at most 32 characters, the terminating zero included.
    const std::size_t length = strnlen(logFont->lfFaceName, sizeof(logFont->lfFaceName) - 1);
    families->push_back({AnsiString(logFont->lfFaceName, length), (fontType & TRUETYPE_FONTTYPE) != 0});
    return 1;  // enumeration always continues
}
} // namespace

void EnumerateFontFamilies(HDC dc, TStrings& names)
{
    std::vector<FontFamily> families;
    LOGFONT logFont{};
    // With this character set and an empty face name Windows goes through all character sets, so
    // one family can be reported several times.
    logFont.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(dc, &logFont, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
    // The list's own order: case-insensitive, the first family of each face name kept.
    std::stable_sort(families.begin(), families.end(),
                     [](const FontFamily& a, const FontFamily& b) { return AnsiCompareText(a.Name, b.Name) < 0; });
    // std::unique drops only neighbours, so it needs the sort above with the same comparison. As
    // that sort is stable, a family reported three times keeps the flag of its first report.
    families.erase(std::unique(families.begin(), families.end(),
                               [](const FontFamily& a, const FontFamily& b) { return AnsiCompareText(a.Name, b.Name) == 0; }),
                   families.end());
    names.BeginUpdate();
    names.Clear();
    for (const FontFamily& family : families)
        names.AddObject(family.Name, ObjectFromInteger(family.TrueType ? 1 : 0));
    names.EndUpdate();
}

TdxBarFontNameCombo::TdxBarFontNameCombo(TComponent* owner) : TdxBarCustomCombo(owner)
{
    SetDropDownCount(12);
    SetSorted(true);
    FShowEditor = false;
    SetWidth(160);
    LoadExtraGlyph(*GetGlyph(), ExtraGlyphName(TdxBarExtraGlyph::FontNameCombo));
    FillFontList();
}

// Without a printer context, a list that already has entries is kept as it is; only an empty one
// is filled from the screen.
void TdxBarFontNameCombo::FillFontList()
{
    HDC printerDC = nullptr;
    try {
        TPrinter* printer = Printer();
        // The handle is asked for only when a printer is installed. It belongs to the printer
        // object and is not released here, unlike the screen context below, which must go back
        // through ReleaseDC.
        if (printer != nullptr && printer->Printers()->Count() > 0)
            printerDC = printer->GetHandle();
    } catch (const Exception&) {
        printerDC = nullptr;  // a printer that cannot give a device context: the screen's fonts
    }
    if (printerDC != nullptr)
        EnumerateFontFamilies(printerDC, *GetItems());
    // A printer context that lists no family (or none at all) leaves the screen's families.
    if (GetItems()->Count() == 0) {
        HDC dc = GetDC(nullptr);
        EnumerateFontFamilies(dc, *GetItems());
        ReleaseDC(nullptr, dc);
    }
}

// An empty value skips the matching, so the text can be cleared during editing.
void TdxBarFontNameCombo::SetText(const AnsiString& value)
{
    if (GetEditingControl() == nullptr || value.empty()) {
        TdxBarCustomCombo::SetText(value);
        return;
    }
    // While the user edits, a text is completed to the family it begins; a text whose first
    // letter begins no family is refused.
    const Integer index = FindPrefixItem(value);
    // Refusing means returning early, which leaves the previous text in place.
    if (index < 0)
        return;
    // The list's spelling is stored, not the typed one: "Ari" becomes "Arial" when that is the
    // entry found.
    TdxBarCustomCombo::SetText(GetItems()->Strings(index));
}

void TdxBarFontNameCombo::Click()
{
    TdxBarCustomCombo::Click();
    // An OnClick handler or a read-only item rules out the built-in dialog.
    if (OnClick || FReadOnly)
        return;
    TFontDialog* dialog = SharedFontDialog();
    dialog->GetFont()->SetName(GetText());
    // Only the family name is taken from the dialog, not size or style; cancelling leaves the text
    // alone.
    if (dialog->Execute())
        SetText(dialog->GetFont()->GetName());
}

void TdxBarFontNameCombo::DrawItem(TCanvas* canvas, Integer index, const TRect& r, TOwnerDrawState state)
{
    // Null for an index outside the list, and also while the shared marks do not exist; the
    // inherited drawing then takes over.
    TBitmap* glyph = index >= 0 && index < GetItems()->Count()
                         ? (GetItems()->IntegerObject(index) != 0 ? TrueTypeFontBitmap() : NonTrueTypeFontBitmap())
                         : nullptr;
    if (glyph == nullptr) {
        TdxBarCustomCombo::DrawItem(canvas, index, r, state);
        return;
    }
    canvas->FillRect(r);
    const int top = (r.Top + r.Bottom - glyph->GetHeight()) / 2;
    const TRect box{r.Left, top, r.Left + glyph->GetWidth(), top + glyph->GetHeight()};
    DrawItemGlyph(canvas->GetHandle(), true, box, false, false, TdxItemGlyphStates{}, canvas->GetBrush()->GetColor(),
                  -1, nullptr, glyph);
    const AnsiString text = GetItems()->Strings(index);
    canvas->TextOut(box.Right + 2, (r.Top + r.Bottom - canvas->TextHeight(text)) / 2, text);
    if (state.Contains(odFocused))
        canvas->DrawFocusRect(r);
}

// Both marks are 13 pixels wide, so the TrueType one can stand for either, adding 14 to the
// inherited width. Without it the inherited width is used alone.
Integer TdxBarFontNameCombo::MeasureItemWidth(TCanvas* canvas, Integer index)
{
    TBitmap* glyph = TrueTypeFontBitmap();
    return TdxBarCustomCombo::MeasureItemWidth(canvas, index) + (glyph != nullptr ? glyph->GetWidth() + 1 : 0);
}
