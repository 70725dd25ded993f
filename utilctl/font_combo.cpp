/*
 * Fills a combo box with the installed font families, draws each with a glyph for its kind and
 * reports when the chosen name changes. A refill empties the list and enumerates the screen, the
 * printer or both through AddEnumeratedFont, which filters, drops duplicates and keeps the type
 * bits as item data; DrawItem later reads those bits to choose glyph and face. The chosen name is
 * saved before a refill and set again after it, with FUpdating holding back OnChange meanwhile.
 * The glyph resources must be registered before a combo box is constructed, since its constructor
 * loads them.
 */
#include "utilctl/font_combo.h"

#include "platform/classes/class_registry.h"
#include "platform/classes/resources.h"
#include "platform/forms/control_stored.h"
#include "platform/forms/printer.h"
#include "platform/gdi/draw_text.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/window_api.h"
#include "utilctl/spin_edit.h"
#include "platform/rtl/collation.h"
#include "utilctl/transparent_drawing.h"

#include <algorithm>
#include <cstring>

// The position of each name is the ordinal of its enumerator, so this table and the next must keep
// the order of TFontDevice and TFontListOption.
const TEnumInfo FontDeviceInfo{{"fdScreen", "fdPrinter", "fdBoth"}};
const TEnumInfo FontListOptionInfo{{"foAnsiOnly", "foTrueTypeOnly", "foFixedPitchOnly", "foOEMFontsOnly",
                                    "foNoOEMFonts", "foNoSymbolFonts", "foScalableOnly"}};

namespace
{
// The sixteen colours of the glyphs, in the classic order of a 16-colour palette.
constexpr std::array<std::uint32_t, 16> kGlyphPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// One character for each palette entry, in the same order; the '.' that fills the background comes
// last, as white does. Key and palette must change together.
constexpr std::string_view kGlyphKey = "#mgonpt=srlybfa.";

// Two overlapping letters T, grey behind black; white, the bottom-left colour, is left out.
constexpr auto kTrueTypeDib = GlyphDib<20, 12, 4>({"....................",
                                                  "..=======...........",
                                                  "..=..=..=...........",
                                                  ".....=..............",
                                                  ".....=.#######......",
                                                  ".....=.#..#..#......",
                                                  ".....=....#.........",
                                                  "....===...#.........",
                                                  "..........#.........",
                                                  "..........#.........",
                                                  ".........###........",
                                                  "...................."},
                                                 kGlyphKey, kGlyphPalette);
// A small printer: paper above a dark body with a green lamp.
constexpr auto kDeviceDib = GlyphDib<20, 12, 4>({"....................",
                                                "......#######.......",
                                                "......#.....#.......",
                                                "......#.===.#.......",
                                                "....###########.....",
                                                "...#sssssssssss#....",
                                                "...#sssssssssgs#....",
                                                "...#===========#....",
                                                "...#############....",
                                                "....#.........#.....",
                                                ".....#########......",
                                                "...................."},
                                               kGlyphKey, kGlyphPalette);
// Both names are used for registering and for loading in the constructor, so the two sides cannot
// drift apart.
constexpr char kTrueTypeName[] = "TRUETYPE_FNT";
constexpr char kDeviceName[] = "DEVICE_FNT";

// One table serves both registering and unregistering, so a class added here is covered by both.
constexpr TClass kSpinAndFontClasses[] = {
    ClassOf<TRxSpinButton>(), ClassOf<TRxUpDown>(),         ClassOf<TRxSpinEdit>(),
    ClassOf<TOwnerDrawComboBox>(), ClassOf<TFontComboBox>(),
};

// The list's items are refilled by this scope; its end (also by an error) ends the update.
class ItemsUpdate
{
public:
    explicit ItemsUpdate(TStrings* items) : FItems(items) { FItems->BeginUpdate(); }
    ~ItemsUpdate() { FItems->EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    ItemsUpdate(const ItemsUpdate&) = delete;
    ItemsUpdate& operator=(const ItemsUpdate&) = delete;

private:
    TStrings* FItems;
};

// Holds the screen's device context for the length of a scope, so that it is released even when an
// enumeration throws.
class ScreenDC
{
public:
    ScreenDC() : FDC(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, FDC); }
    // Each GetDC needs exactly one ReleaseDC, which a copy would break.
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return FDC; }

private:
    HDC FDC;
};
}  // namespace

void RegisterFontComboGlyphs()
{
    RegisterResource(RT_BITMAP, kTrueTypeName, kTrueTypeDib);
    RegisterResource(RT_BITMAP, kDeviceName, kDeviceDib);
}

void RegisterSpinAndFontClasses()
{
    // The glyphs go in first: a TFontComboBox created from a form description loads its two
    // bitmaps in its constructor.
    RegisterSpinButtonGlyphs();
    RegisterFontComboGlyphs();
    for (TClass cls : kSpinAndFontClasses)
        RegisterClass(cls);
}

void UnregisterSpinAndFontClasses()
{
    for (TClass cls : kSpinAndFontClasses)
        UnRegisterClass(cls);
}

// Every chosen option narrows the result further, and an empty set lets all fonts through. Options
// can contradict each other: foOEMFontsOnly together with foNoOEMFonts passes nothing.
bool FontPassesOptions(const LOGFONT& logFont, DWORD fontType, TFontListOptions options)
{
    bool passes = true;
    if (options.Contains(foAnsiOnly))
        passes = passes && logFont.lfCharSet == ANSI_CHARSET;
    if (options.Contains(foTrueTypeOnly))
        passes = passes && (fontType & TRUETYPE_FONTTYPE) != 0;
    if (options.Contains(foFixedPitchOnly))
        passes = passes && (logFont.lfPitchAndFamily & FIXED_PITCH) != 0;
    if (options.Contains(foOEMFontsOnly))
        passes = passes && logFont.lfCharSet == OEM_CHARSET;
    if (options.Contains(foNoOEMFonts))
        passes = passes && logFont.lfCharSet != OEM_CHARSET;
    if (options.Contains(foNoSymbolFonts))
        passes = passes && logFont.lfCharSet != SYMBOL_CHARSET;
    // Only the raster bit rejects a font, so vector fonts pass along with TrueType ones.
    if (options.Contains(foScalableOnly))
        passes = passes && (fontType & RASTER_FONTTYPE) == 0;
    return passes;
}

// The glyphs are loaded in the initialiser list because ComputeItemHeight, called in the body,
// measures the TrueType one. That virtual call reaches this class's own version here, even if a
// derived class overrides it.
TFontComboBox::TFontComboBox(TComponent* owner)
    : TOwnerDrawComboBox(owner), FTrueTypeGlyph(LoadRequiredBitmap(kTrueTypeName)),
      FDeviceGlyph(LoadRequiredBitmap(kDeviceName))
{
    FDevice = fdScreen;
    SetSorted(true);
    SetItemHeight(ComputeItemHeight());
}

TFontComboBox::~TFontComboBox() = default;

// Raises the base height to one row less than the glyph when it would be lower. With the 12-row
// glyph the minimum is 11: a base height of 10 becomes 11, while 11 or 16 stays as it is.
Integer TFontComboBox::ComputeItemHeight()
{
    const Integer height = TOwnerDrawComboBox::ComputeItemHeight();
    // The glyph may overhang the item by one row, not more.
    if (FTrueTypeGlyph && height < FTrueTypeGlyph->GetHeight() - 1)
        return FTrueTypeGlyph->GetHeight() - 1;
    return height;
}

void TFontComboBox::SetDevice(TFontDevice value)
{
    // Setting the same value again must not cost a new enumeration.
    if (FDevice == value)
        return;
    FDevice = value;
    RebuildFontList();
}

void TFontComboBox::SetOptions(TFontListOptions value)
{
    if (FOptions == value)
        return;
    FOptions = value;
    RebuildFontList();
}

// This property is a view of one member of FOptions. The change goes through SetOptions, so the
// list is refilled with the new filter on the same path.
void TFontComboBox::SetTrueTypeOnly(bool value)
{
    if (GetTrueTypeOnly() == value)
        return;
    TFontListOptions options = FOptions;
    if (value)
        options.Include(foTrueTypeOnly);
    else
        options.Exclude(foTrueTypeOnly);
    SetOptions(options);
}

void TFontComboBox::SetUseFonts(bool value)
{
    if (FUseFonts == value)
        return;
    FUseFonts = value;
    // Only the painting depends on this flag; the list and its item data stay valid.
    Invalidate();
}

// A csDropDownList has no edit field, so dropping the selection is enough there; the other styles
// may still hold typed text.
void TFontComboBox::ClearText()
{
    SetItemIndex(-1);
    if (GetStyle() != csDropDownList)
        SetText("");
}

// Selects the listed font whose whole name matches, ignoring case, so "arial" selects "Arial". An
// unlisted name clears the selection in a csDropDownList and stays as plain text in the other
// styles.
void TFontComboBox::SetFontName(const AnsiString& value)
{
    if (value == GetFontName())
        return;
    // While the form is being read, the name is only kept as text; CreateWnd takes it from there
    // and sets it again once the list is filled.
    if (FComponentState.Contains(csLoading)) {
        SetText(value);
        return;
    }
    // The search below needs a window; creating one here also fills the list through CreateWnd.
    HandleNeeded();
    const LRESULT found = SendMessage(FHandle, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(value.c_str()));
    if (found != CB_ERR)
        SetItemIndex(Integer(found));
    else if (GetStyle() == csDropDownList)
        SetItemIndex(-1);
    else
        SetText(value);
    NotifyChange();
}

void TFontComboBox::NotifyChange()
{
    // Silent while properties are being read and while a refill clears and restores the name;
    // after a refill, the caller compares the names and reports a real difference itself.
    if (FComponentState.Contains(csReading) || FUpdating || !OnChange)
        return;
    OnChange(this);
}

// Called back for each enumerated family, with the combo box passed through data. A name already
// listed is skipped, so with fdBoth a font present on both devices keeps the type bits from the
// screen, which is asked first.
int TFontComboBox::AddEnumeratedFont(const LOGFONT* logFont, const TEXTMETRIC*, DWORD fontType, LPARAM data)
{
    auto* combo = reinterpret_cast<TFontComboBox*>(data);
    // The length is bounded by the size of the field, so reading stops there even without a
    // terminator.
    const AnsiString name(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    HWND handle = combo->FHandle;
    if (SendMessage(handle, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str())) == CB_ERR &&
        FontPassesOptions(*logFont, fontType, combo->FOptions)) {
        // A TrueType text font gets 4 | 256 = 260, a TrueType symbol font just 4, so DrawItem can
        // tell them apart from the item data alone.
        NativeInt flags = NativeInt(fontType);
        if (logFont->lfCharSet != SYMBOL_CHARSET)
            flags |= kFontTextCharset;
        // In a sorted list the new item can land anywhere, so the data goes to the index that Add
        // returns.
        const Integer index = combo->GetItems()->Add(name);
        SendMessage(handle, CB_SETITEMDATA, WPARAM(index), LPARAM(flags));
    }
    // A nonzero result keeps the enumeration going; zero would end it at this font.
    return 1;
}

void TFontComboBox::EnumerateDeviceFonts(TFontDevice device, HDC screenDC, FONTENUMPROC proc, LPARAM data)
{
    // A null family name asks for one font of each family. The printer brings its own device
    // context, so screenDC is left unused for it.
    EnumFontFamilies(device == fdPrinter ? Printer()->GetHandle() : screenDC, nullptr, proc, data);
}

// Needs an existing window, because names are searched and item data set by messages to it.
// Without one it does nothing, and CreateWnd fills the list later.
void TFontComboBox::FillFontList()
{
    if (!HandleAllocated())
        return;
    ItemsUpdate update(GetItems());
    GetItems()->Clear();
    ClearText();
    ScreenDC dc;
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    if (FDevice == fdScreen || FDevice == fdBoth)
        EnumerateDeviceFonts(fdScreen, dc.Get(), &TFontComboBox::AddEnumeratedFont, self);
    if (FDevice == fdPrinter || FDevice == fdBoth) {
        try {
            EnumerateDeviceFonts(fdPrinter, dc.Get(), &TFontComboBox::AddEnumeratedFont, self);
        } catch (const Exception&) {
            // No printer, or one that cannot be asked: the screen's fonts are listed all the same.
        }
    }
}

void TFontComboBox::RebuildFontList()
{
    if (!HandleAllocated())
        return;
    // Filling the list also clears the text, so the name has to be saved first.
    const AnsiString saved = GetFontName();
    FUpdating = true;
    try {
        FillFontList();
        SetFontName(saved);
    } catch (...) {
        // The flag must come down on an error too, or OnChange would stay silent from then on.
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // Reports once, and only if the name did not come back exactly, for example when a new filter
    // removed the chosen font from a csDropDownList.
    if (GetFontName() != saved)
        NotifyChange();
}

void TFontComboBox::CreateWnd()
{
    // The list is filled only after the window exists, and filling clears the text, so the name is
    // taken beforehand.
    const AnsiString saved = GetFontName();
    TOwnerDrawComboBox::CreateWnd();
    FUpdating = true;
    try {
        FillFontList();
        ClearText();
        SetFontName(saved);
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
    // This comparison ignores case: a stored "arial" that came back as the listed "Arial" is not
    // reported as a change.
    if (!AnsiSameText(GetFontName(), saved))
        NotifyChange();
}

void TFontComboBox::WMFontChange(TMessage&)
{
    RebuildFontList();
}

// Follows typing in the edit field: once the text equals a listed name, ignoring case, that item
// is selected and reported. "Ari" finds nothing, "arial" selects "Arial". The index test keeps a
// further Change on the same item from reporting again.
void TFontComboBox::Change()
{
    TOwnerDrawComboBox::Change();
    if (GetStyle() == csDropDownList || !HandleAllocated())
        return;
    const AnsiString text = GetText();
    const LRESULT found = SendMessage(FHandle, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text.c_str()));
    if (found != CB_ERR && Integer(found) != GetItemIndex()) {
        SetItemIndex(Integer(found));
        NotifyChange();
    }
}

void TFontComboBox::Select()
{
    TOwnerDrawComboBox::Select();
    // Change reports nothing for a csDropDownList, so a pick from the list is reported here.
    NotifyChange();
}

void TFontComboBox::DrawItem(Integer index, const TRect& rect, TOwnerDrawState)
{
    TCanvas* canvas = GetCanvas();
    canvas->FillRect(rect);
    const NativeInt flags = ItemData(index);
    // The TrueType bit is tested first, so a printer font with both bits (4 | 2 = 6) gets the
    // TrueType glyph; a plain raster font gets none.
    TBitmap* glyph = (flags & TRUETYPE_FONTTYPE) != 0 ? FTrueTypeGlyph.get()
                     : (flags & DEVICE_FONTTYPE) != 0 ? FDeviceGlyph.get()
                                                      : nullptr;
    // Same width as the glyphs, so names line up with and without one: with rect.Left = 0 the text
    // starts at 20 + 6 = 26.
    Integer indent = 20;
    if (glyph != nullptr) {
        indent = glyph->GetWidth();
        // The glyph is centred in height: in an item 16 rows high at Top 0 it starts at (0 + 16 -
        // 12) / 2 = 2.
        DrawBitmapTransparent(canvas, glyph, glyph->GetTransparentColor(), rect.Left + 2,
                              (rect.Top + rect.Bottom - glyph->GetHeight()) / 2, 0, 0, 0, 0, 0, 0);
    }
    TRect textRect = rect;
    textRect.Left += indent + 6;
    AnsiString name = GetItems()->Strings(index);
    // A symbol font would turn its own name into pictures, so such a name keeps the canvas's
    // current font.
    if (FUseFonts && (flags & kFontTextCharset) != 0)
        canvas->GetFont()->SetName(name);
    // DT_NOPREFIX shows an ampersand in a name as it is instead of underlining the next letter.
    DrawText(canvas->GetHandle(), name.c_str(), int(name.size()), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | UINT(DrawTextBiDiModeFlagsReadingOnly()));
}

template <>
void ClassDescription<TFontComboBox>::Describe(TClassTables& t)
{
    // Both font messages end in the same rebuild of the list.
    t.Message(WM_FONTCHANGE, &TFontComboBox::WMFontChange);
    t.Message(CM_FONTCHANGE, &TFontComboBox::WMFontChange);
    t.Property("Device", &TFontComboBox::GetDevice, &TFontComboBox::SetDevice, FontDeviceInfo).Default(fdScreen);
    t.Property("FontName", &TFontComboBox::GetFontName, &TFontComboBox::SetFontName);
    t.Property("Options", &TFontComboBox::GetOptions, &TFontComboBox::SetOptions, FontListOptionInfo);
    // Not stored, since the value is already part of Options.
    t.Property("TrueTypeOnly", &TFontComboBox::GetTrueTypeOnly, &TFontComboBox::SetTrueTypeOnly).Stored(false);
    t.Property("UseFonts", &TFontComboBox::GetUseFonts, &TFontComboBox::SetUseFonts).Default(false);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnChange", &TFontComboBox::OnChange);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnDropDown", &TCustomComboBox::OnDropDown);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnKeyDown", &TWinControl::OnKeyDown);
    t.Field("OnKeyPress", &TWinControl::OnKeyPress);
}
IMPLEMENT_CLASS(TFontComboBox)
