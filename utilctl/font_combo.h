#pragma once

#include "platform/gdi/font_enum.h"
#include "platform/rtl/enum_set.h"
#include "utilctl/owner_draw_combo.h"

#include <memory>

enum TFontDevice
{
    fdScreen,
    fdPrinter,
    fdBoth
};

enum TFontListOption
{
    foAnsiOnly,
    foTrueTypeOnly,
    foFixedPitchOnly,
    foOEMFontsOnly,
    foNoOEMFonts,
    foNoSymbolFonts,
    foScalableOnly
};

using TFontListOptions = TSet<TFontListOption>;

extern const TEnumInfo FontDeviceInfo;
extern const TEnumInfo FontListOptionInfo;

// The value kept with each listed font: its enumeration type bits, plus this bit when its
// character set is not the symbol set (only such fonts are shown in their own face).
inline constexpr NativeInt kFontTextCharset = 256;

// Whether an enumerated font passes every chosen filter.
bool FontPassesOptions(const LOGFONT& logFont, DWORD fontType, TFontListOptions options);

// A combo box of the installed fonts (of the screen, the printer or both), sorted, each drawn
// with a TrueType or device glyph and, with UseFonts, in its own face. It is read and set by
// FontName; OnChange reports a new font name.
class TFontComboBox : public TOwnerDrawComboBox
{
    DECLARE_CLASS(TFontComboBox, TOwnerDrawComboBox)

public:
    explicit TFontComboBox(TComponent* owner);
    ~TFontComboBox() override;

    TFontDevice GetDevice() const { return FDevice; }
    void SetDevice(TFontDevice value);
    TFontListOptions GetOptions() const { return FOptions; }
    void SetOptions(TFontListOptions value);
    bool GetTrueTypeOnly() const { return FOptions.Contains(foTrueTypeOnly); }
    void SetTrueTypeOnly(bool value);
    bool GetUseFonts() const { return FUseFonts; }
    void SetUseFonts(bool value);
    AnsiString GetFontName() const { return const_cast<TFontComboBox*>(this)->GetText(); }
    void SetFontName(const AnsiString& value);

    Integer ComputeItemHeight() override;
    // Fills the list anew, keeping the chosen name when it is still listed.
    void RebuildFontList();

    TNotifyEvent OnChange;

protected:
    void CreateWnd() override;
    void DrawItem(Integer index, const TRect& rect, TOwnerDrawState state) override;
    void Change() override;
    void Select() override;
    virtual void FillFontList();
    // Offers the fonts of one device (the screen, or the application's current printer) to proc,
    // one call per family.
    virtual void EnumerateDeviceFonts(TFontDevice device, HDC screenDC, FONTENUMPROC proc, LPARAM data);
    virtual void NotifyChange();

    void WMFontChange(TMessage& message);

private:
    friend struct ClassDescription<TFontComboBox>;
    static int AddEnumeratedFont(const LOGFONT* logFont, const TEXTMETRIC* metrics, DWORD fontType, LPARAM data);
    // Empties the text of the combo box, whatever its style.
    void ClearText();

    TFontDevice FDevice = fdScreen;
    TFontListOptions FOptions;
    bool FUseFonts = false;
    bool FUpdating = false;  // the list is being refilled: no change is reported meanwhile
    std::unique_ptr<TBitmap> FTrueTypeGlyph;
    std::unique_ptr<TBitmap> FDeviceGlyph;
};

// Puts the font combo box's 20 x 12 glyphs, "TRUETYPE_FNT" and "DEVICE_FNT", among the program's
// bitmap resources.
void RegisterFontComboGlyphs();

// The classes of the spin and font controls, registered for form descriptions, and the glyph
// resources they load.
void RegisterSpinAndFontClasses();
void UnregisterSpinAndFontClasses();
