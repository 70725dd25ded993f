/*
 * Checks the font combo box against a fixed set of fonts, so the results do not depend on what is
 * installed. TFixedListFontCombo replaces the device enumeration and feeds kFonts to the combo's
 * own callback, which filters, merges and stores them. The fixture puts one such combo on a form
 * with both devices listed and counts its change reports in FChanges. The tests then alter
 * options, device, name or font and look at the items, the selection, the count or the drawn
 * pixels. Two tests use the real TFontComboBox and the plain owner-drawn combo instead.
 */
#include "utilctl/font_combo.h"
#include "utilctl/spin_button.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/printer.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/combo_box_control.h"
#include "platform/user/owner_draw.h"
#include "tests/utilctl/spin_font_test_support.h"
#include "tests/platform/forms/forms_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct ListedFont
{
    const char* Name;
    BYTE CharSet;
    BYTE Pitch;
    // The type flags handed to the enumeration callback. Modern has 0, so it is neither raster,
    // device nor TrueType.
    DWORD Type;
    bool OnScreen;
    bool OnPrinter;
};

// A fixed font list: what the screen and the printer offer in these tests.
const std::vector<ListedFont> kFonts = {
    {"Arial", ANSI_CHARSET, VARIABLE_PITCH, TRUETYPE_FONTTYPE, true, false},
    {"Courier New", ANSI_CHARSET, FIXED_PITCH, TRUETYPE_FONTTYPE, true, false},
    {"Terminal", OEM_CHARSET, FIXED_PITCH, RASTER_FONTTYPE, true, false},
    {"Symbol", SYMBOL_CHARSET, VARIABLE_PITCH, TRUETYPE_FONTTYPE, true, false},
    {"Modern", ANSI_CHARSET, VARIABLE_PITCH, 0, true, false},
    {"Tahoma", RUSSIAN_CHARSET, VARIABLE_PITCH, TRUETYPE_FONTTYPE, true, false},
    {"ARIAL", ANSI_CHARSET, VARIABLE_PITCH, TRUETYPE_FONTTYPE, false, true},
    {"Courier", ANSI_CHARSET, FIXED_PITCH, DEVICE_FONTTYPE, false, true},
};

// Stands in for the screen and the printer: the filtering and sorting under test remain those of
// TFontComboBox.
class TFixedListFontCombo : public TFontComboBox
{
public:
    using TFontComboBox::TFontComboBox;
    // A copy for each combo, so a test can add a font without changing kFonts for the others.
    std::vector<ListedFont> Fonts = kFonts;
    bool PrinterFails = false;

protected:
    void EnumerateDeviceFonts(TFontDevice device, HDC, FONTENUMPROC proc, LPARAM data) override
    {
        // Throws for the printer pass alone, so a combo listing both devices can still get its
        // screen fonts.
        if (device == fdPrinter && PrinterFails)
            throw Exception("printer not available");
        for (const ListedFont& font : Fonts) {
            if (device == fdScreen ? !font.OnScreen : !font.OnPrinter)
                continue;
            LOGFONT logFont{};
            // The structure starts zeroed and the copy stops one short of its size, so the name
            // stays terminated.
            std::strncpy(logFont.lfFaceName, font.Name, LF_FACESIZE - 1);
            logFont.lfCharSet = font.CharSet;
            logFont.lfPitchAndFamily = font.Pitch;
            TEXTMETRIC metrics{};
            // As in a GDI enumeration, a callback that answers 0 ends the listing.
            if (proc(&logFont, &metrics, font.Type, data) == 0)
                return;
        }
    }
};

class FontComboTest : public SpinAndFontRootTest
{
protected:
    void SetUp() override
    {
        SpinAndFontRootTest::SetUp();
        FCombo = new TFixedListFontCombo(FRoot);
        FCombo->SetParent(FRoot);
        FCombo->SetBounds(10, 10, 150, 21);
        FCombo->SetDevice(fdBoth);
        // Hooked after the device is set, so changes during that setup are not counted. Tests that
        // make further changes first set FChanges back to 0.
        FCombo->OnChange = TNotifyEvent([this](TObject*) { ++FChanges; });
        test_driver::PumpUntilIdle();
    }
    // Keeps the order of the items, so comparing with an expected list checks the sorting too.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (Integer i = 0; i < FCombo->GetItems()->Count(); ++i)
            names.push_back(FCombo->GetItems()->Strings(i));
        return names;
    }
    // Searches the whole list for the full name, ignoring case, and reads the item's data. The
    // name must be listed, or the index passed on is CB_ERR.
    NativeInt Data(const char* name)
    {
        const LRESULT index = SendMessage(FCombo->GetHandle(), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
        return NativeInt(SendMessage(FCombo->GetHandle(), CB_GETITEMDATA, WPARAM(index), 0));
    }

    TFixedListFontCombo* FCombo = nullptr;
    int FChanges = 0;
};

using Names = std::vector<std::string>;
}  // namespace

// The fixture lists both devices, so the eight entries of kFonts give seven names: Arial and the
// printer's ARIAL are merged under the screen's spelling.
TEST_F(FontComboTest, OptionsFilterTheList)
{
    struct Case
    {
        std::initializer_list<TFontListOption> Options;
        Names Expected;
    };
    const Case cases[] = {
        {{}, {"Arial", "Courier", "Courier New", "Modern", "Symbol", "Tahoma", "Terminal"}},
        {{foAnsiOnly}, {"Arial", "Courier", "Courier New", "Modern"}},
        {{foTrueTypeOnly}, {"Arial", "Courier New", "Symbol", "Tahoma"}},
        {{foFixedPitchOnly}, {"Courier", "Courier New", "Terminal"}},
        {{foOEMFontsOnly}, {"Terminal"}},
        {{foNoOEMFonts}, {"Arial", "Courier", "Courier New", "Modern", "Symbol", "Tahoma"}},
        {{foNoSymbolFonts}, {"Arial", "Courier", "Courier New", "Modern", "Tahoma", "Terminal"}},
        {{foScalableOnly}, {"Arial", "Courier", "Courier New", "Modern", "Symbol", "Tahoma"}},
        {{foTrueTypeOnly, foNoSymbolFonts}, {"Arial", "Courier New", "Tahoma"}},
        {{foAnsiOnly, foOEMFontsOnly}, {}},
    };
    for (const Case& c : cases) {
        TFontListOptions options;
        for (TFontListOption option : c.Options)
            options.Include(option);
        FCombo->SetOptions(options);
        EXPECT_EQ(Listed(), c.Expected) << "options " << c.Options.size();
    }
}

TEST_F(FontComboTest, DevicesAreListedOnceEach)
{
    struct Case
    {
        TFontDevice Device;
        bool PrinterFails;
        Names Expected;
    };
    // The printer's own spelling ARIAL shows when it is listed alone. A failing printer gives an
    // empty list by itself and leaves the screen's fonts when both are asked for.
    const Case cases[] = {
        {fdScreen, false, {"Arial", "Courier New", "Modern", "Symbol", "Tahoma", "Terminal"}},
        {fdPrinter, false, {"ARIAL", "Courier"}},
        {fdBoth, false, {"Arial", "Courier", "Courier New", "Modern", "Symbol", "Tahoma", "Terminal"}},
        {fdPrinter, true, {}},
        {fdBoth, true, {"Arial", "Courier New", "Modern", "Symbol", "Tahoma", "Terminal"}},
    };
    for (const Case& c : cases) {
        FCombo->PrinterFails = c.PrinterFails;
        FCombo->SetDevice(c.Device);
        // PrinterFails is a plain field that triggers nothing, so the list is rebuilt explicitly
        // after it is set.
        FCombo->RebuildFontList();
        EXPECT_EQ(Listed(), c.Expected) << "device " << c.Device << " printer fails " << c.PrinterFails;
    }
}

// The item data is the font type with kFontTextCharset added. Symbol lacks that bit, while
// Terminal has it although its character set is OEM.
TEST_F(FontComboTest, EachItemKeepsItsTypeAndTextCharsetBit)
{
    EXPECT_EQ(Data("Arial"), TRUETYPE_FONTTYPE | kFontTextCharset);
    EXPECT_EQ(Data("Symbol"), TRUETYPE_FONTTYPE);
    EXPECT_EQ(Data("Courier"), DEVICE_FONTTYPE | kFontTextCharset);
    EXPECT_EQ(Data("Terminal"), RASTER_FONTTYPE | kFontTextCharset);
}

TEST_F(FontComboTest, FontNameSelectsTheListedSpellingAndReportsOnce)
{
    FCombo->SetFontName("courier new");
    EXPECT_EQ(FCombo->GetFontName(), "Courier New");
    // Position 2 in the sorted list, after Arial and Courier.
    EXPECT_EQ(FCombo->GetItemIndex(), 2);
    EXPECT_EQ(FChanges, 1);
    FCombo->SetFontName("Courier New");  // the text already: nothing happens
    EXPECT_EQ(FChanges, 1);

    // A drop-down list has no edit field to hold an unlisted name, so the selection is cleared,
    // which counts as one change.
    FCombo->SetFontName("Unknown Face");
    EXPECT_EQ(FCombo->GetItemIndex(), -1);
    EXPECT_EQ(FCombo->GetFontName(), "");
    EXPECT_EQ(FChanges, 2);

    // With an edit field the unlisted name stays as text, though no item is selected.
    FCombo->SetStyle(csDropDown);
    test_driver::PumpUntilIdle();
    FCombo->SetFontName("Unknown Face");
    EXPECT_EQ(FCombo->GetItemIndex(), -1);
    EXPECT_EQ(FCombo->GetFontName(), "Unknown Face");
}

TEST_F(FontComboTest, RebuildingKeepsTheNameWhileItIsListed)
{
    FCombo->SetFontName("Arial");
    FChanges = 0;
    FCombo->SetOptions(TFontListOptions{foTrueTypeOnly, foNoSymbolFonts});
    EXPECT_EQ(FCombo->GetFontName(), "Arial");
    FCombo->SetTrueTypeOnly(false);
    // Clearing the TrueType option leaves foNoSymbolFonts in force: seven names less Symbol.
    EXPECT_EQ(Listed().size(), 6u);
    EXPECT_EQ(FCombo->GetFontName(), "Arial");
    EXPECT_EQ(FChanges, 0);

    // Terminal is a raster font, so the TrueType filter removes it. The name is lost with it, and
    // that is reported once.
    FCombo->SetFontName("Terminal");
    FChanges = 0;
    FCombo->SetTrueTypeOnly(true);
    EXPECT_TRUE(FCombo->GetOptions().Contains(foTrueTypeOnly));
    EXPECT_EQ(FCombo->GetFontName(), "");
    EXPECT_EQ(FChanges, 1);
}

TEST_F(FontComboTest, FontChangeNoticeRebuildsTheList)
{
    FCombo->Fonts.push_back({"Verdana", ANSI_CHARSET, VARIABLE_PITCH, TRUETYPE_FONTTYPE, true, false});
    // Adding to Fonts does not touch the items; the list grows when the notice makes the combo
    // enumerate again.
    EXPECT_EQ(Listed().size(), 7u);
    FCombo->Perform(WM_FONTCHANGE, 0, 0);
    EXPECT_EQ(Listed().size(), 8u);
}

// The name has to be carried over to the new window without a change report, since the user sees
// the same choice.
TEST_F(FontComboTest, NameSurvivesANewWindow)
{
    FCombo->SetFontName("Tahoma");
    FChanges = 0;
    FCombo->GetFont()->SetHeight(-20);  // a new font makes a new window
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FCombo->GetFontName(), "Tahoma");
    EXPECT_EQ(FChanges, 0);
}

TEST_F(FontComboTest, TypingANameSelectsItsItem)
{
    FCombo->SetStyle(csDropDown);
    test_driver::PumpUntilIdle();
    // Typed text goes to the focused control, so the style change has to settle before the focus
    // is set.
    FCombo->SetFocus();
    test_driver::PumpUntilIdle();
    FChanges = 0;
    form_test_driver::TypeText("symbol");
    // Symbol is at position 4 of the sorted list. The six typed letters together bring one report.
    EXPECT_EQ(FCombo->GetItemIndex(), 4);
    EXPECT_EQ(FChanges, 1);
}

TEST_F(FontComboTest, ItemHeightFollowsTheFontWithinTheGlyphAndMinimum)
{
    struct Case
    {
        Integer FontHeight;
        Integer ItemHeight;
    };
    // Line height is the text height + 1, at least 9, and at least the glyph's 12 less one.
    const Case cases[] = {{-7, 11}, {-4, 11}, {-11, 12}, {-20, 21}};
    FCombo->GetFont()->SetName(kTestFontFace);
    for (const Case& c : cases) {
        FCombo->GetFont()->SetHeight(c.FontHeight);
        test_driver::PumpUntilIdle();
        EXPECT_EQ(FontLineHeight(FCombo->GetFont()), -c.FontHeight + 1);
        EXPECT_EQ(FCombo->GetItemHeight(), c.ItemHeight) << "font " << c.FontHeight;
        // Asks the window as well, since it keeps an item height of its own that must follow the
        // property.
        EXPECT_EQ(SendMessage(FCombo->GetHandle(), CB_GETITEMHEIGHT, 0, 0), c.ItemHeight);
    }
}

TEST_F(FontComboTest, ItemsAreDrawnWithTheirGlyphAndName)
{
    FCombo->GetFont()->SetName(kTestFontFace);
    // A line of 9 gives way to the glyph's 11, so an item is 11 high, as are the bitmaps below.
    FCombo->GetFont()->SetHeight(-8);
    test_driver::PumpUntilIdle();
    const COLORREF back = ColorToRGB(FCombo->GetColor());  // the item background
    const COLORREF black = RGB(0, 0, 0);
    const COLORREF grey = RGB(128, 128, 128);
    struct Case
    {
        const char* Name;
        UINT State;
        TPoint Point;
        COLORREF Expected;
        const char* What;
    };
    // Each case reads one pixel. Columns 25 and 26 lie on either side of the name's left edge,
    // which is the same with and without a glyph.
    const Case cases[] = {
        {"Arial", 0, {9, 4}, black, "TrueType glyph, front letter"},
        {"Arial", 0, {4, 1}, grey, "TrueType glyph, back letter"},
        {"Arial", 0, {3, 3}, back, "glyph's white left out"},
        {"Arial", 0, {25, 5}, back, "gap before the name"},
        {"Arial", 0, {26, 5}, black, "name"},
        {"Courier", 0, {8, 1}, black, "device glyph"},
        {"Courier", 0, {4, 2}, back, "no TrueType glyph"},
        {"Terminal", 0, {8, 1}, back, "no glyph"},
        {"Terminal", 0, {26, 5}, black, "name at the same indent"},
        {"Arial", ODS_SELECTED, {25, 5}, GetSysColor(COLOR_HIGHLIGHT), "selected background"},
        {"Arial", ODS_SELECTED, {26, 5}, GetSysColor(COLOR_HIGHLIGHTTEXT), "selected name"},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.SetSize(80, 11);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = UINT(SendMessage(FCombo->GetHandle(), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(c.Name)));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.State;
        dis.hDC = bitmap.GetCanvas()->GetHandle();
        dis.rcItem = Rect(0, 0, 80, 11);
        // Hands the draw message straight to the combo with an off-screen bitmap as its target, so
        // neither an open list nor a paint is needed.
        FCombo->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        EXPECT_EQ(ColorToRGB(bitmap.GetCanvas()->GetPixels(c.Point.X, c.Point.Y)), c.Expected)
            << c.Name << ": " << c.What;
    }
}

TEST_F(FontComboTest, UseFontsDrawsTextFontsInTheirOwnFace)
{
    FCombo->GetFont()->SetName(kTestFontFace);
    FCombo->SetUseFonts(true);
    const char* const names[] = {"Arial", "Symbol"};
    // Symbol has no text character set, so its name is drawn in the combo's own font, where it
    // stays readable.
    const char* const faces[] = {"Arial", kTestFontFace};
    for (int i = 0; i < 2; ++i) {
        TBitmap bitmap;
        bitmap.SetSize(80, 11);
        DRAWITEMSTRUCT dis;
        dis.itemID = UINT(SendMessage(FCombo->GetHandle(), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(names[i])));
        dis.hDC = bitmap.GetCanvas()->GetHandle();
        dis.rcItem = Rect(0, 0, 80, 11);
        FCombo->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        // The canvas keeps the font last selected for the name, which tells the face used without
        // comparing pixels.
        EXPECT_EQ(FCombo->GetCanvas()->GetFont()->GetName(), faces[i]);
    }
}

TEST_F(FontComboTest, ScreenFontsComeFromTheFontEnumeration)
{
    // A plain TFontComboBox, so the platform's real font enumeration runs here.
    auto* real = new TFontComboBox(FRoot);
    real->SetParent(FRoot);
    real->SetBounds(10, 50, 150, 21);
    test_driver::PumpUntilIdle();
    EXPECT_GE(real->GetItems()->IndexOf(kTestFontFace), 0);
    // The name is found regardless of case and comes back in the listed spelling.
    real->SetFontName("test fixed");
    EXPECT_EQ(real->GetFontName(), kTestFontFace);

    // The printer embeds the screen's faces, so its list is the same.
    const Integer screenCount = real->GetItems()->Count();
    real->SetDevice(fdPrinter);
    EXPECT_EQ(real->GetItems()->Count(), screenCount);
    EXPECT_EQ(real->GetFontName(), kTestFontFace);
    delete real;
    FreePrinter();
}

// Needs no form or combo, hence no fixture. The error must name the missing resource.
TEST(FontComboGlyphs, MissingResourceIsReportedByName)
{
    try {
        LoadRequiredBitmap("NO_SUCH_FNT");
        FAIL() << "no error";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NO_SUCH_FNT not found");
    }
}

TEST_F(FontComboTest, OwnerDrawnWindowKeepsTheChosenKindOfField)
{
    struct Case
    {
        TOwnerDrawComboStyle Style;
        DWORD Kind;
    };
    // csDropDownList comes last, so the check after the loop can tell that the refused style left
    // it in place.
    const Case cases[] = {{csDropDown, CBS_DROPDOWN}, {csSimple, CBS_SIMPLE}, {csDropDownList, CBS_DROPDOWNLIST}};
    auto* combo = new TOwnerDrawComboBox(FRoot);
    combo->SetParent(FRoot);
    combo->SetBounds(10, 50, 150, 21);
    EXPECT_EQ(combo->GetStyle(), csDropDownList);
    for (const Case& c : cases) {
        combo->SetStyle(c.Style);
        const DWORD style = DWORD(GetWindowLong(combo->GetHandle(), GWL_STYLE));
        // The low two bits hold the kind of field: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
        // CBS_DROPDOWNLIST 3, so they are compared as a number and not as single flags.
        EXPECT_EQ(style & 3, c.Kind) << "style " << c.Style;
        // Masking with both owner-draw flags also shows that the variable one is not set.
        EXPECT_EQ(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE), CBS_OWNERDRAWFIXED) << "style " << c.Style;
    }
    combo->SetStyle(csOwnerDrawVariable);  // not an owner-drawn combo's style: ignored
    EXPECT_EQ(combo->GetStyle(), csDropDownList);
}
