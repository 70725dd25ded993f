// The extra item kinds' rules: colour and font combos, spin edit, progress, recently used list,
// image combo streaming, registration and artwork.
#include "controls/bars/bar_item_registry.h"
#include "controls/ribbon/bar_date_combo.h"
#include "controls/ribbon/bar_db_items_unit.h"
#include "controls/ribbon/bar_extra_items_unit.h"
#include "controls/ribbon/bar_lookup_combo.h"
#include "controls/ribbon/bar_tree_view_combo.h"
#include "platform/classes/form_reader.h"
#include "platform/classes/form_writer.h"
#include "platform/forms/font_dialog.h"
#include "platform/rtl/collation.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The data-aware kind starts and stops with the extra items: nothing is started by hand.
TEST_F(ExtraItems2, TheLookupComboIsRegisteredWithTheExtraItems)
{
    // The checks below need one start of the unit still open when the test begins. The table of
    // data-aware kinds is walked as a whole, so a kind added to it is covered without a change
    // here.
    TdxBarItemList* list = GetBarItemList();
    for (const auto& [item, control] : BarDBItemRegistrations())
        EXPECT_EQ(list->ControlClassOf(item), control) << item->Name;
    // A second start and its stop are counted: the registration stays until the last stop.
    InitializeExtraBarItemsUnit();
    FinalizeExtraBarItemsUnit();
    // Two starts and one stop leave one start open, so the class is still found. The next stop
    // closes that one and the lookup gives null.
    EXPECT_NE(list->ControlClassOf(ClassOf<TdxBarLookupCombo>()), nullptr);
    FinalizeExtraBarItemsUnit();
    EXPECT_EQ(list->ControlClassOf(ClassOf<TdxBarLookupCombo>()), nullptr);
    // Puts back the start that the second stop used up, so the count of open starts is the same
    // after this test as before it.
    InitializeExtraBarItemsUnit();
}

TEST_F(ExtraItems2, RegistrationsFollowTheTableOrder)
{
    const auto table = ExtraBarItemRegistrations();
    // An assertion rather than an expectation, because fixed places of the table are indexed
    // further down.
    ASSERT_EQ(table.size(), 13u);
    TdxBarItemList* list = GetBarItemList();
    int previous = -1;
    for (const auto& [item, control] : table) {
        // -1 stands for a class that the list does not hold. The assertion after the search then
        // stops the test before -1 is used as an index.
        int at = -1;
        for (int i = 0; i < list->Count(); ++i)
            if (list->ItemClassAt(i) == item) {
                at = i;
                break;
            }
        ASSERT_GE(at, 0) << item->Name;
        // The list may hold other kinds between two table entries. Only the relative order counts,
        // and a class found at the same place or earlier than its predecessor fails.
        EXPECT_GT(at, previous) << item->Name;
        EXPECT_EQ(list->GetRecord(at).ItemControlClass, control) << item->Name;
        EXPECT_TRUE(list->GetRecord(at).Visible) << item->Name;
        previous = at;
    }
    EXPECT_EQ(table[2].first, ClassOf<TdxBarColorCombo>());
    EXPECT_EQ(table[3].first, ClassOf<TdxBarFontNameCombo>());
    EXPECT_EQ(table.back().first, ClassOf<TdxBarInPlaceSubItem>());
    // Gives the place of an item class in the table. A class that is not there gives the table's
    // size, 13.
    auto place = [&](TClass cls) {
        return std::find_if(table.begin(), table.end(), [cls](const auto& entry) { return entry.first == cls; }) -
               table.begin();
    };
    // With the font-name combo at place 3, these three lines fix the date combo at 4, the tree
    // view combo at 5 and the image combo at 6.
    EXPECT_EQ(place(ClassOf<TdxBarDateCombo>()), place(ClassOf<TdxBarFontNameCombo>()) + 1);
    EXPECT_EQ(place(ClassOf<TdxBarTreeViewCombo>()), place(ClassOf<TdxBarDateCombo>()) + 1);
    EXPECT_EQ(place(ClassOf<TdxBarTreeViewCombo>()) + 1, place(ClassOf<TdxBarImageCombo>()));
}

TEST_F(ExtraItems2, StartUpDrawsFontMarksAndReadsMondayFirst)
{
    ASSERT_NE(TrueTypeFontBitmap(), nullptr);
    ASSERT_NE(NonTrueTypeFontBitmap(), nullptr);
    for (TBitmap* mark : {TrueTypeFontBitmap(), NonTrueTypeFontBitmap()}) {
        EXPECT_EQ(mark->GetWidth(), 13);
        EXPECT_EQ(mark->GetHeight(), 13);
    }
    EXPECT_EQ(ExtraItemsFirstDayOfWeek(), 0);
}

// Every glyph: its size, its key colour in the left-bottom corner and artwork besides the key.
TEST(ExtraGlyphs, EveryNameDrawsArtworkOnItsKey)
{
    for (int i = 0; i < kExtraGlyphCount; ++i) {
        const auto glyph = TdxBarExtraGlyph(i);
        TBitmap bitmap;
        ASSERT_TRUE(LoadExtraGlyph(bitmap, ExtraGlyphName(glyph))) << ExtraGlyphName(glyph);
        // The first six glyphs of the enumeration are 16 by 16 and the others 13 by 13, so a new
        // glyph has to go into the group of its size.
        const int size = i < 6 ? 16 : 13;
        EXPECT_EQ(bitmap.GetWidth(), size);
        EXPECT_EQ(bitmap.GetHeight(), size);
        TCanvas* c = bitmap.GetCanvas();
        // Row size - 1 is the bottom one, so this reads the left-bottom pixel. Artwork that
        // reached into this corner would change the colour taken for the key.
        EXPECT_EQ(c->GetPixels(0, size - 1), clFuchsia);
        int art = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                art += c->GetPixels(x, y) != clFuchsia;
        // Asks for more than two full rows' worth of drawn pixels: over 32 of 256 for the large
        // glyphs, over 26 of 169 for the small ones. A blank or nearly blank glyph fails.
        EXPECT_GT(art, size * 2) << ExtraGlyphName(glyph);
    }
    TBitmap untouched;
    EXPECT_FALSE(LoadExtraGlyph(untouched, "DXBARNOSUCHGLYPH"));
}

// --- Colour combo ---

TEST_F(ExtraItems2, ColourIndexBothWaysWithAndWithoutTheAutomaticEntry)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccColor");
    struct Row
    {
        bool automatic;
        TColor color;
        Integer index;
    };
    // The automatic entry takes index 0 and moves the table down by one: white is 15 without it
    // and 16 with it. A colour outside the table gives -1 in both cases.
    for (const Row& r : {Row{false, clBlack, 0}, Row{false, clRed, 9}, Row{false, clWhite, 15},
                         Row{true, TColor(0x000080), 2}, Row{true, clAqua, 15}, Row{true, clWhite, 16},
                         Row{false, TColor(0x123456), -1}, Row{true, TColor(0x123456), -1}}) {
        combo->SetShowAutoColor(r.automatic);
        EXPECT_EQ(combo->IndexOfColor(r.color), r.index) << r.automatic << " " << r.color;
        // Only found colours can go back from index to colour. For -1 the combo answers with its
        // current colour, which says nothing about the row.
        if (r.index >= 0) {
            EXPECT_EQ(combo->ColorOfIndex(r.index), r.color) << r.index;
        }
    }
    // The last row left the automatic entry switched on, so the list holds the 16 colours and that
    // entry.
    EXPECT_EQ(combo->GetItems()->Count(), 17);
    EXPECT_EQ(combo->GetItems()->Strings(0), "(automatic)");
    EXPECT_EQ(combo->ColorOfIndex(0), clWindowText);
    // Any index outside the list gives the current colour.
    combo->SetColor(clLime);
    // With 17 entries the valid indexes are 0 to 16, so -1 and 17 are the nearest ones outside on
    // either side.
    EXPECT_EQ(combo->ColorOfIndex(-1), clLime);
    EXPECT_EQ(combo->ColorOfIndex(17), clLime);
}

TEST_F(ExtraItems2, WindowTextPicksTheAutomaticEntryElseBlack)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccText");
    combo->SetShowAutoColor(true);
    combo->SetColor(clWindowText);
    EXPECT_EQ(combo->GetItemIndex(), 0);
    EXPECT_EQ(combo->GetText(), "(automatic)");
    // Moves the combo to another colour first, so that setting the window text colour again is a
    // real change and the entry has to be found anew.
    combo->SetColor(clRed);
    combo->SetShowAutoColor(false);
    combo->SetColor(clWindowText);
    // The two expectations that follow hold only where the system's window text is black, because
    // the entry is found by the RGB value. On another colour scheme the test stops here.
    ASSERT_EQ(ColorToRGB(clWindowText), 0u);
    EXPECT_EQ(combo->GetItemIndex(), 0);
    EXPECT_EQ(combo->GetText(), "Black");
    // Showing the Black entry does not turn the colour into clBlack: the combo keeps the system
    // colour it was given.
    EXPECT_EQ(combo->GetColor(), clWindowText);
}

TEST_F(ExtraItems2, DropDownCountFollowsTheAutomaticEntryOnlyAtItsDefault)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccCount");
    EXPECT_EQ(combo->GetDropDownCount(), 16);
    combo->SetShowAutoColor(true);
    EXPECT_EQ(combo->GetDropDownCount(), 17);
    combo->SetShowAutoColor(false);
    EXPECT_EQ(combo->GetDropDownCount(), 16);
    // 10 is neither of the two defaults, 16 and 17, so from here on the count is the user's own
    // and switching the automatic entry leaves it alone.
    combo->SetDropDownCount(10);
    combo->SetShowAutoColor(true);
    EXPECT_EQ(combo->GetDropDownCount(), 10);
}

TEST_F(ExtraItems2, ColourOutsideTheTableIsTheCustomEntry)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccCustom");
    int changes = 0;
    combo->OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    combo->SetColor(TColor(0x336699));
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), "(custom)");
    EXPECT_EQ(combo->GetColor(), TColor(0x336699));
    // At least one notification is required. The exact number is left open, so a combo that
    // reports colour and text separately also passes.
    EXPECT_GE(changes, 1);
    // Picking an entry takes its colour.
    combo->SetItemIndex(12);
    // Without the automatic entry, index 12 is the table's own place for blue, so no shift has to
    // be taken off.
    EXPECT_EQ(combo->GetColor(), clBlue);
}

// Whether two glyphs are alike: both empty, or the same pixels with the same transparent key.
::testing::AssertionResult SameGlyph(TBitmap* written, TBitmap* read)
{
    // Empty glyphs are settled first, so that the size, key and pixel comparisons below run only
    // on two drawn bitmaps. One empty and one drawn glyph is a difference, and the message says
    // which side was lost.
    if (written->Empty() || read->Empty()) {
        if (written->Empty() == read->Empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (written->Empty() ? "an empty glyph read back drawn" : "the glyph read back empty");
    }
    if (written->GetWidth() != read->GetWidth() || written->GetHeight() != read->GetHeight())
        return ::testing::AssertionFailure() << "the size differs";
    // The transparent mode, the key colour and the transparent flag are compared apart from the
    // pixels, since two bitmaps with the same pixels can still be drawn differently if one of
    // these is lost.
    if (written->GetTransparentMode() != read->GetTransparentMode() ||
        written->GetTransparentColor() != read->GetTransparentColor() ||
        written->GetTransparent() != read->GetTransparent())
        return ::testing::AssertionFailure() << "the key differs: " << std::hex << written->GetTransparentColor() << " read back "
                                             << read->GetTransparentColor();
    // The sizes are known to be equal here, so the written glyph's bounds also fit the one read
    // back. The first differing pixel ends the comparison and is named.
    for (int y = 0; y < written->GetHeight(); ++y)
        for (int x = 0; x < written->GetWidth(); ++x)
            if (written->GetCanvas()->GetPixels(x, y) != read->GetCanvas()->GetPixels(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}

// An edit item's glyph, the kind's own, none, or another with a key colour of its own, reads back
// from a form description as it was written.
TEST_F(ExtraItems2, AnEditItemsGlyphReadsBackAsWritten)
{
    enum class Glyph { Own, Cleared, Replaced };
    TBitmap replacement;
    replacement.SetSize(16, 16);
    replacement.GetCanvas()->GetBrush()->SetColor(clLime);
    replacement.GetCanvas()->FillRect({0, 0, 16, 16});
    replacement.GetCanvas()->GetBrush()->SetColor(clNavy);
    replacement.GetCanvas()->FillRect({4, 4, 12, 12});
    // The key is the colour of the inner square, while the corners are lime. If the key were lost
    // in writing and taken from the left-bottom corner again, it would read back lime and the
    // comparison would fail.
    replacement.SetTransparentColor(clNavy);
    replacement.SetTransparent(true);
    // Five item kinds by three glyph cases give fifteen round trips, each with its kind and case
    // named in the trace when it fails.
    for (TClass cls : {ClassOf<TdxBarEdit>(), ClassOf<TdxBarColorCombo>(), ClassOf<TdxBarFontNameCombo>(),
                       ClassOf<TdxBarDateCombo>(), ClassOf<TdxBarTreeViewCombo>()}) {
        for (Glyph glyph : {Glyph::Own, Glyph::Cleared, Glyph::Replaced}) {
            SCOPED_TRACE(std::string(cls->Name) + " glyph case " + std::to_string(int(glyph)));
            auto* item = static_cast<TdxBarEdit*>(Manager->CreateItem(cls));
            item->SetName("Subject");
            if (glyph == Glyph::Cleared)
                item->SetGlyph(nullptr);
            else if (glyph == Glyph::Replaced)
                item->SetGlyph(&replacement);
            // The description is read into a second form, so the item found there was built from
            // the text alone and cannot be the one that was written.
            TBarsTestForm again(nullptr);
            ReadComponentText(&again, WriteComponentText(Form));
            auto* read = dynamic_cast<TdxBarEdit*>(again.FindComponent("Subject"));
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(SameGlyph(item->GetGlyph(), read->GetGlyph()));
            // The item must go before the next pass, which creates another one under the same name
            // on the same form. It also keeps each written description down to the one item under
            // test.
            delete item;
        }
    }
}

TEST_F(ExtraItems2, ColourTextsAreStoredOnlyWhenChanged)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccStored");
    combo->SetColor(clNavy);
    AnsiString text = WriteComponentText(Form);
    // Texts and count still at their defaults stay out of the description, while the colour, which
    // was set, must be there.
    EXPECT_EQ(text.find("AutoColorText"), AnsiString::npos);
    EXPECT_EQ(text.find("CustomColorText"), AnsiString::npos);
    EXPECT_EQ(text.find("DropDownCount"), AnsiString::npos);
    EXPECT_NE(text.find("Color = "), AnsiString::npos);
    combo->SetAutoColorText("Auto");
    combo->SetDropDownCount(9);
    text = WriteComponentText(Form);
    EXPECT_NE(text.find("AutoColorText = 'Auto'"), AnsiString::npos);
    EXPECT_NE(text.find("DropDownCount = 9"), AnsiString::npos);
    TBarsTestForm again(nullptr);
    ReadComponentText(&again, text);
    auto* read = dynamic_cast<TdxBarColorCombo*>(again.FindComponent("ccStored"));
    ASSERT_NE(read, nullptr);
    // The second form's combo never had these setters called by the test, so the three values can
    // only have come from the text.
    EXPECT_EQ(read->GetColor(), clNavy);
    EXPECT_EQ(read->GetAutoColorText(), "Auto");
    EXPECT_EQ(read->GetDropDownCount(), 9);
}

TEST_F(ExtraItems2, ColourDialogStartsFromColourOrDialogColour)
{
    auto* combo = NewItem<TdxBarColorCombo>("ccDialog");
    combo->SetColor(clTeal);
    // Starts from a colour that no step here gives the combo, so the check after the click shows
    // that the dialog was really opened and what it was given.
    TColor seen = clNone;
    // The callback stands in for the user. It notes the colour the dialog opens with, chooses
    // another and returns true, which counts as confirming the dialog.
    SetNextDialogAnswer([&](TCommonDialog& d) {
        seen = static_cast<TColorDialog&>(d).GetColor();
        static_cast<TColorDialog&>(d).SetColor(TColor(0x102030));
        return true;
    });
    combo->Click();
    EXPECT_EQ(seen, clTeal);
    EXPECT_EQ(combo->GetColor(), TColor(0x102030));
    // The chosen colour 0x102030 is not in the table, so no entry is selected and the combo shows
    // its custom state.
    EXPECT_EQ(combo->GetItemIndex(), -1);
    combo->UseDialogColor = true;
    combo->DialogColor = clYellow;
    SetNextDialogAnswer([&](TCommonDialog& d) {
        seen = static_cast<TColorDialog&>(d).GetColor();
        // Returning false counts as cancelling. The combo's colour must then stay 0x102030 and
        // must not become the yellow the dialog was opened with.
        return false;
    });
    combo->Click();
    EXPECT_EQ(seen, clYellow);
    // The request to start from DialogColor holds for one opening only and is used up even when
    // the dialog is cancelled.
    EXPECT_FALSE(combo->UseDialogColor);
    EXPECT_EQ(combo->GetColor(), TColor(0x102030));
}

// --- Font-name combo ---

TEST_F(ExtraItems2, FontComboCompletesWhileEditingAndRefusesUnknownStarts)
{
    auto* combo = NewItem<TdxBarFontNameCombo>("fcFont");
    TStringList* items = combo->GetItems();
    // Replaces the families of the machine the test runs on with a fixed list, so that the
    // completions below do not depend on the installed fonts.
    items->Clear();
    for (const char* name : {"Arial", "Arial Black", "Courier New", "Tahoma", "Times New Roman"})
        items->Add(name);
    Toolbar({combo});
    auto* control = ControlOf<TdxBarComboControl>(combo);
    ASSERT_NE(control, nullptr);
    // Not editing: any text stands.
    combo->SetText("Zapf");
    EXPECT_EQ(combo->GetText(), "Zapf");
    control->SetFocused(true);
    // Completion applies only while the combo is being edited, so the rows below would test
    // nothing without an editing control.
    ASSERT_NE(combo->GetEditingControl(), nullptr);
    struct Row
    {
        const char* typed;
        const char* text;
    };
    // The rows run in order and share one text. Nothing starts with \"xyz\", so the Courier New of
    // the row before stays. \"ari\" fits two names and takes the first, Arial; case is ignored.
    for (const Row& r : {Row{"ari", "Arial"}, Row{"Times", "Times New Roman"}, Row{"cou", "Courier New"},
                         Row{"xyz", "Courier New"}, Row{"ta", "Tahoma"}}) {
        combo->SetText(r.typed);
        EXPECT_EQ(combo->GetText(), r.text) << r.typed;
    }
    control->SetFocused(false);
}

TEST_F(ExtraItems2, FontFamiliesAreSortedUniqueAndFlagged)
{
    TStringList names;
    HDC dc = GetDC(nullptr);
    EnumerateFontFamilies(dc, names);
    ReleaseDC(nullptr, dc);
    ASSERT_GT(names.Count(), 1);
    // A strict comparison proves order and uniqueness at once: two equal neighbours would compare
    // as 0. The comparison ignores case, so names that differ only in case count as duplicates.
    for (Integer i = 1; i < names.Count(); ++i)
        EXPECT_LT(AnsiCompareText(names.Strings(i - 1), names.Strings(i)), 0) << names.Strings(i);
    // Some family of the test machine is scalable: its object marks it.
    bool trueType = false;
    for (Integer i = 0; i < names.Count(); ++i)
        trueType = trueType || names.IntegerObject(i) == 1;
    EXPECT_TRUE(trueType);
    auto* combo = NewItem<TdxBarFontNameCombo>("fcFill");
    // No name was added by hand: the combo fills itself, and the count must match the direct
    // enumeration above.
    EXPECT_EQ(combo->GetItems()->Count(), names.Count());
    EXPECT_EQ(combo->GetDropDownCount(), 12);
    EXPECT_EQ(combo->GetWidth(), 160);
    EXPECT_TRUE(combo->GetSorted());
}

TEST_F(ExtraItems2, FontDialogStartsFromTheTextAndSetsIt)
{
    auto* combo = NewItem<TdxBarFontNameCombo>("fcDialog");
    combo->SetText("Tahoma");
    // The prepared answer names another family than the one in the text, so Courier New can reach
    // the combo only through the confirmed dialog.
    SetNextDialogAnswer(AnswerFontDialog("Courier New", 10));
    combo->Click();
    EXPECT_EQ(combo->GetText(), "Courier New");
}

// --- Spin edit ---

TEST_F(ExtraItems2, SpinValueLimitsTruncationAndPrefix)
{
    auto* spin = NewItem<TdxBarSpinEdit>("seSpin");
    EXPECT_EQ(spin->GetText(), "0");
    struct Row
    {
        TdxBarSpinEditValueType type;
        double min, max;
        const char* prefix;
        TdxBarSpinEditPrefixPlace place;
        double value;
        const char* text;
        double read;
    };
    // Limits of 0 and 0 mean no limits, which is why 12345 stands. An integer drops its fraction
    // towards zero, so -7.9 becomes -7 and not -8. The prefix goes before or after the number by
    // its place and is not part of the value. 3.25 within -1 to 1 becomes 1 and shows as \"1 m\".
    for (const Row& r : {
             Row{svtInteger, 1, 10, "", ppEnd, 15, "10", 10},
             Row{svtInteger, 1, 10, "", ppEnd, -3, "1", 1},
             Row{svtInteger, 0, 0, "", ppEnd, 12345, "12345", 12345},
             Row{svtInteger, 0, 0, "", ppEnd, -7.9, "-7", -7},
             Row{svtInteger, 0, 0, " kg", ppEnd, 42, "42 kg", 42},
             Row{svtInteger, 0, 0, "No ", ppStart, 5, "No 5", 5},
             Row{svtFloat, 0, 0, "", ppEnd, 2.5, "2,5", 2.5},
             Row{svtFloat, -1, 1, " m", ppEnd, 3.25, "1 m", 1},
         }) {
        spin->SetValueType(r.type);
        // Takes the limits back to 0 and 0 before the row sets its own. Each limit can push the
        // other and the value, so what is left of the row before could otherwise reach into this
        // one.
        spin->SetMinValue(0);
        spin->SetMaxValue(0);
        spin->SetMaxValue(r.max);
        spin->SetMinValue(r.min);
        spin->SetPrefix(r.prefix);
        spin->SetPrefixPlace(r.place);
        spin->SetValue(r.value);
        EXPECT_EQ(spin->GetText(), r.text) << r.value;
        EXPECT_DOUBLE_EQ(double(spin->GetValue()), r.read) << r.text;
        // The text reads back through the prefix.
        spin->SetText(r.text);
        EXPECT_EQ(spin->GetText(), r.text);
    }
}

TEST_F(ExtraItems2, SpinTextParseIncrementAndTypeSwitch)
{
    FormatSettingsScope scope(FormatSettings());
    // The expected text \"2,7\" below needs a comma as the decimal separator, whatever the
    // machine's own settings are.
    FormatSettings().DecimalSeparator = ',';
    auto* spin = NewItem<TdxBarSpinEdit>("seRules");
    spin->SetMaxValue(10);
    spin->SetMinValue(1);
    spin->SetText("15");
    EXPECT_EQ(spin->GetText(), "10");
    spin->SetText("abc");  // no number: refused
    EXPECT_EQ(spin->GetText(), "10");
    EXPECT_DOUBLE_EQ(double(spin->Parse("abc")), 1.0);  // a failed parse reads MinValue

    // An integer spin edit cannot step by a fraction: 0.5 is taken but reads as 1. After the
    // switch to svtFloat the same 0.5 is kept.
    spin->SetIncrement(0.5);
    EXPECT_DOUBLE_EQ(double(spin->GetIncrement()), 1.0);
    spin->SetValueType(svtFloat);
    spin->SetIncrement(0.5);
    EXPECT_DOUBLE_EQ(double(spin->GetIncrement()), 0.5);
    // A negative increment is not kept either. It falls back to 1, which is also the step the
    // buttons use further down.
    spin->SetIncrement(-2);
    EXPECT_DOUBLE_EQ(double(spin->GetIncrement()), 1.0);

    spin->SetMinValue(0);
    spin->SetMaxValue(0);
    spin->SetValue(2.7);
    EXPECT_EQ(spin->GetText(), "2,7");
    // Changing the type converts the value at once: 2.7 loses its fraction and the text follows,
    // without a new SetValue.
    spin->SetValueType(svtInteger);
    EXPECT_EQ(spin->GetText(), "2");

    // The limits move each other.
    spin->SetMaxValue(20);
    // The range is 0 to 20 and the value 2. A minimum of 30 lifts the maximum to 30, and the value
    // is then brought into the range 30 to 30.
    spin->SetMinValue(30);
    EXPECT_DOUBLE_EQ(double(spin->GetMaxValue()), 30.0);
    EXPECT_EQ(spin->GetText(), "30");
    // The same the other way round: a maximum of -5 pulls the minimum down from 30 to -5 and the
    // value with it.
    spin->SetMaxValue(-5);
    EXPECT_DOUBLE_EQ(double(spin->GetMinValue()), -5.0);
    EXPECT_EQ(spin->GetText(), "-5");

    // Buttons step by the increment within the limits.
    spin->SetMaxValue(3);
    spin->SetValue(2);
    std::vector<int> clicked;
    spin->OnButtonClick = TdxBarSpinEditButtonClickEvent(
        [&](TdxBarSpinEdit*, TdxBarSpinEditButton b) { clicked.push_back(int(b)); });
    spin->ButtonClick(sbUp);
    // The first click goes from 2 to 3. The second would give 4 and is held at the maximum.
    spin->ButtonClick(sbUp);
    EXPECT_EQ(spin->GetText(), "3");
    spin->ButtonClick(sbDown);
    EXPECT_EQ(spin->GetText(), "2");
    // The event comes for each click, also for the second sbUp, which did not change the value.
    // sbUp is 1 and sbDown is 2.
    EXPECT_EQ(clicked, (std::vector<int>{1, 1, 2}));
}

TEST_F(ExtraItems2, SpinKeyFilter)
{
    FormatSettingsScope scope(FormatSettings());
    FormatSettings().DecimalSeparator = ',';
    auto* spin = NewItem<TdxBarSpinEdit>("seKeys");
    struct Row
    {
        TdxBarSpinEditValueType type;
        double min;
        char key;
        bool passes;
    };
    // Digits pass, and so do the control characters 8, 3, 22 and 24 for backspace, copy, paste and
    // cut, while Enter, 13, does not. The minus needs a negative minimum. The decimal separator
    // needs the float type and must be the one in the settings, here the comma.
    for (const Row& r : {Row{svtInteger, 0, '7', true}, Row{svtInteger, 0, 8, true}, Row{svtInteger, 0, 3, true},
                         Row{svtInteger, 0, 22, true}, Row{svtInteger, 0, 24, true}, Row{svtInteger, 0, 'a', false},
                         Row{svtInteger, 0, ' ', false}, Row{svtInteger, 0, '-', false},
                         Row{svtInteger, -1, '-', true}, Row{svtInteger, 0, ',', false},
                         Row{svtFloat, 0, ',', true}, Row{svtFloat, 0, '.', false}, Row{svtInteger, 0, 13, false}}) {
        spin->SetValueType(r.type);
        // The maximum goes first so that the row's minimum is the last limit set and stands as
        // given: -1 leaves the range -1 to 0.
        spin->SetMaxValue(0);
        spin->SetMinValue(r.min);
        // KeyPress takes the character by reference and sets it to 0 to refuse it, so it works on
        // a copy and the row keeps the key for the comparison and the message.
        char key = r.key;
        spin->KeyPress(key);
        EXPECT_EQ(key != 0, r.passes) << int(r.key) << " type " << int(r.type);
    }
}

TEST(SpinRepeat, FirstDelayIsNeverBelowTenMilliseconds)
{
    struct Row
    {
        UINT doubleClick, first;
    };
    // The delay is the double-click time less 100, but at least 10: 500 gives 400 and 110 gives
    // 10. The times are unsigned, so for 50 or 0 a plain subtraction would wrap round to a huge
    // delay.
    for (const Row& r : {Row{500, 400}, Row{200, 100}, Row{110, 10}, Row{100, 10}, Row{50, 10}, Row{0, 10}})
        EXPECT_EQ(SpinFirstRepeatDelay(r.doubleClick), r.first) << r.doubleClick;
}

// --- Progress ---

TEST_F(ExtraItems2, ProgressRangeAndPosition)
{
    auto* progress = NewItem<TdxBarProgressItem>("piProgress");
    EXPECT_EQ(progress->GetBorderStyle(), sbsLowered);
    progress->SetPosition(150);
    EXPECT_EQ(progress->GetPosition(), 100);
    progress->SetPosition(-5);
    EXPECT_EQ(progress->GetPosition(), 0);
    progress->SetPosition(80);
    // Lowering the maximum takes the position along, from 80 to 50, so the position never lies
    // outside the range.
    progress->SetMax(50);
    EXPECT_EQ(progress->GetPosition(), 50);
    progress->SetMax(-10);  // below Min: the range becomes -10 .. -10
    EXPECT_EQ(progress->GetMin(), -10);
    EXPECT_EQ(progress->GetPosition(), -10);
    progress->SetMin(20);  // above Max: Max follows
    EXPECT_EQ(progress->GetMax(), 20);
    EXPECT_EQ(progress->GetPosition(), 20);
}

TEST(ProgressGeometry, ThicknessLengthAndPlace)
{
    struct Thick
    {
        int across, border, thickness;
    };
    // What is left beside the bar depends on the room: 22 with a border of 1 gives 14, which is 3
    // more on each side, and 16 gives 10, which is 2 more. Where the borders take up all the room
    // the thickness is 0, never negative.
    for (const Thick& t : {Thick{22, 1, 14}, Thick{21, 1, 13}, Thick{16, 1, 10}, Thick{17, 1, 11}, Thick{20, 2, 12},
                           Thick{2, 1, 0}, Thick{0, 1, 0}})
        EXPECT_EQ(ProgressBarThickness(t.across, t.border), t.thickness) << t.across << "/" << t.border;
    struct Len
    {
        bool natural;
        int along, staticWidth;
        bool caption;
        int length;
    };
    // At its natural size the bar is 150 long whatever room there is. Otherwise it fills what the
    // static part leaves: 200 - 60 = 140, less 2 with a caption and less 4 without. 50 - 60 would
    // be negative and gives 0.
    for (const Len& l : {Len{true, 400, 60, true, 150}, Len{false, 200, 60, true, 138}, Len{false, 200, 60, false, 136},
                         Len{false, 50, 60, true, 0}})
        EXPECT_EQ(ProgressBarLength(l.natural, l.along, l.staticWidth, l.caption), l.length) << l.along;
    // Across, the bar is centred: (22 - 14) / 2 = 4, so it runs from 4 to 18. Along, it is placed
    // from the far end: it stops 6 before 310 and starts 150 earlier, at 154. The vertical case
    // passes 0 in place of 3 and stops 3 before the end.
    EXPECT_EQ(ProgressBarRect({10, 0, 310, 22}, false, 1, 3, 150, 14), (TRect{154, 4, 304, 18}));
    EXPECT_EQ(ProgressBarRect({0, 10, 22, 310}, true, 1, 0, 150, 14), (TRect{4, 157, 18, 307}));
}

int CountWindowPixels(HWND wnd, const TRect& r, COLORREF colour)
{
    // Counts on the painted window itself. The right and bottom edges are outside the rectangle,
    // so neighbouring rectangles would not count a pixel twice.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += test_driver::ReadWindowPixel(wnd, {x, y}) == colour;
    return n;
}

TEST_F(ExtraItems2, EmptyProgressRangeDrawsAnEmptyBar)
{
    auto* progress = NewItem<TdxBarProgressItem>("piEmpty", "Load");
    progress->SetColor(clRed);
    progress->SetSmooth(true);
    Toolbar({progress});
    auto* control = ControlOf<TdxBarProgressControl>(progress);
    ASSERT_NE(control, nullptr);
    HWND bar = control->GetBarControl()->Handle();
    const TRect r = control->GetBarRect();
    ASSERT_EQ(r.Width(), 150);
    progress->SetPosition(100);
    // Painting happens in the message loop, so the pixels may be read only after the pending
    // messages have run.
    test_driver::PumpUntilIdle();
    // The full bar is checked first. It shows that red can be found in this rectangle at all, so
    // the count of 0 further down means an empty bar and not a wrong place.
    EXPECT_GT(CountWindowPixels(bar, r, RGB(255, 0, 0)), 100);
    // With the range 0 to 0 the position 100 is brought down to 0, and there is no span left to
    // take a share of, so nothing may be filled.
    progress->SetMax(0);  // Max equal to Min
    test_driver::PumpUntilIdle();
    EXPECT_EQ(progress->GetPosition(), 0);
    EXPECT_EQ(CountWindowPixels(bar, r, RGB(255, 0, 0)), 0);
}

TEST_F(ExtraItems2, ProgressUpdatesRepaintWithoutRelayout)
{
    auto* progress = NewItem<TdxBarProgressItem>("piQuiet", "Step");
    Toolbar({progress});
    auto* control = ControlOf<TdxBarProgressControl>(progress);
    ASSERT_NE(control, nullptr);
    const TRect before = control->GetItemRect();
    progress->SetPosition(40);
    progress->SetSmooth(true);
    test_driver::PumpUntilIdle();
    // The same control keeps the same place: nothing was laid out again.
    EXPECT_EQ(ControlOf<TdxBarProgressControl>(progress), control);
    EXPECT_EQ(control->GetItemRect(), before);
}

// --- Recently used list ---

TEST_F(ExtraItems2, MRUMaxItemCountTrimsFromTheEnd)
{
    auto* mru = NewItem<TdxBarMRUListItem>("mruFiles");
    EXPECT_EQ(mru->GetMaxItemCount(), 5);
    // The default limit is 5, so it is lifted before seven entries go in.
    mru->SetMaxItemCount(0);
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g"})
        mru->GetItems()->Add(s);
    EXPECT_EQ(mru->GetItems()->Count(), 7);  // 0 keeps them all
    // The entries are kept from the front, so the first three stay and \"d\" to \"g\" are dropped.
    mru->SetMaxItemCount(3);
    EXPECT_EQ(mru->GetItems()->Text(), "a\r\nb\r\nc\r\n");
    // A negative limit is stored as 0, that is, no limit. Entries trimmed earlier do not come
    // back, so three remain.
    mru->SetMaxItemCount(-4);
    EXPECT_EQ(mru->GetMaxItemCount(), 0);
    EXPECT_EQ(mru->GetItems()->Count(), 3);
}

TEST_F(ExtraItems2, MRURemoveItemByTextOrObject)
{
    auto* mru = NewItem<TdxBarMRUListItem>("mruRemove");
    TObject marker;
    mru->GetItems()->Add("one");
    mru->GetItems()->AddObject("two", &marker);
    mru->GetItems()->Add("three");
    // \"one\" and \"three\" were added without an object. A null object in the call must not match
    // them, or an unknown text would remove a wrong entry.
    mru->RemoveItem("missing", nullptr);
    EXPECT_EQ(mru->GetItems()->Count(), 3);
    // The text is in no entry here, so the entry is found by its object alone, which belongs to
    // \"two\".
    mru->RemoveItem("", &marker);
    EXPECT_EQ(mru->GetItems()->Text(), "one\r\nthree\r\n");
    mru->RemoveItem("three", nullptr);
    EXPECT_EQ(mru->GetItems()->Text(), "one\r\n");
}

TEST_F(ExtraItems2, MRUShortensLongPathsInTheMiddle)
{
    HDC dc = GetDC(nullptr);
    // Measures a text as one line without drawing it. DT_NOPREFIX makes an ampersand count as an
    // ordinary character, as it would be in a file name.
    auto width = [dc](const AnsiString& s) {
        TRect r{0, 0, 0, 0};
        DrawText(dc, s.c_str(), int(s.size()), &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
        return r.Width();
    };
    AnsiString path = "C:\\";
    // Builds a path of at least 2000 characters, far too wide for the list. Using the current
    // length as the number gives each folder a different name.
    while (path.size() < 2000)
        path += "folder" + std::to_string(path.size()) + "\\";
    path += "report.txt";
    const AnsiString shown = ShortenMRUPath(path);
    EXPECT_LT(shown.size(), path.size());
    EXPECT_LE(width(shown), kMRUDisplayWidth);
    EXPECT_NE(shown.find("..."), AnsiString::npos);
    // The last ten characters are exactly the file name, and with the three of the drive checked
    // next, the dots can only have replaced something in between.
    EXPECT_EQ(shown.substr(shown.size() - 10), "report.txt");  // the file name stays
    EXPECT_EQ(shown.substr(0, 3), "C:\\");
    // A path that fits comes back unchanged, without dots.
    EXPECT_EQ(ShortenMRUPath("C:\\a.txt"), "C:\\a.txt");
    ReleaseDC(nullptr, dc);
}

TEST_F(ExtraItems2, MRUClickedEntryLeavesTheListWhenAsked)
{
    auto* mru = NewItem<TdxBarMRUListItem>("mruClick");
    for (const char* s : {"first", "second", "third"})
        mru->GetItems()->Add(s);
    mru->SetItemIndex(1);
    // RemoveItemOnClick has not been set yet, so a click on the second entry leaves all three in
    // the list.
    mru->Click();
    EXPECT_EQ(mru->GetItems()->Count(), 3);
    mru->RemoveItemOnClick = true;
    mru->SetItemIndex(1);
    mru->Click();
    EXPECT_EQ(mru->GetItems()->Text(), "first\r\nthird\r\n");
    // The selected entry is gone, and the selection must not slide on to \"third\", which has
    // moved to its index.
    EXPECT_EQ(mru->GetItemIndex(), -1);
    mru->OpeningClick();  // opening the list removes nothing
    EXPECT_EQ(mru->GetItems()->Count(), 2);
}

// --- Image combo ---

const char* const kImageComboForm = R"(object fmBars: TBarsTestForm
  object BarManager: TdxBarManager
    object icLong: TdxBarImageCombo
      Category = 0
      Visible = ivAlways
      Items.Strings = (
        'Map'
        'List')
      ImageIndexes = (
        3
        1
        7
        9)
    end
    object icShort: TdxBarImageCombo
      Category = 0
      Visible = ivAlways
      Items.Strings = (
        'One'
        'Two'
        'Three')
      ImageIndexes = (
        5)
    end
  end
end
)";

TEST_F(ExtraItems2, ImageIndexesReadSafelyAndRoundTrip)
{
    // The description brings its own bar manager and combos, so it is read into a new form. Form
    // is set again at once, so that the member does not go on pointing to the deleted one.
    delete Form;
    Form = new TBarsTestForm(nullptr);
    ReadComponentText(Form, kImageComboForm);
    auto* longList = dynamic_cast<TdxBarImageCombo*>(Form->FindComponent("icLong"));
    auto* shortList = dynamic_cast<TdxBarImageCombo*>(Form->FindComponent("icShort"));
    ASSERT_TRUE(longList && shortList);
    // Four image indexes stand against two strings. The surplus 7 and 9 are passed over and add no
    // entries.
    EXPECT_EQ(longList->GetItems()->Count(), 2);
    EXPECT_EQ(longList->GetItemImageIndex(0), 3);
    EXPECT_EQ(longList->GetItemImageIndex(1), 1);
    EXPECT_EQ(shortList->GetItemImageIndex(0), 5);
    // Only the first of the three strings has an image index in the description. The others read
    // as -1, no image, as does an index past the strings.
    EXPECT_EQ(shortList->GetItemImageIndex(1), -1);
    EXPECT_EQ(shortList->GetItemImageIndex(2), -1);
    EXPECT_EQ(shortList->GetItemImageIndex(3), -1);  // past the strings
    // Always written, one value per string.
    const AnsiString written = WriteComponentText(Form);
    // The short list is written filled up to its three strings, with -1 where nothing was given,
    // instead of the single value that was read.
    EXPECT_NE(written.find("ImageIndexes = (\n        5\n        -1\n        -1)"), AnsiString::npos) << written;
    TBarsTestForm again(nullptr);
    ReadComponentText(&again, written);
    // Reading the written text and writing it again must give the very same text, so the filled-up
    // form is stable from then on.
    EXPECT_EQ(WriteComponentText(&again), written);
}

TEST_F(ExtraItems2, ImageComboDrawsImagesAndMeasuresRows)
{
    TImageList images(Form);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap glyph;
    LoadExtraGlyph(glyph, "DXBARIMAGECOMBO");
    images.AddMasked(&glyph, clFuchsia);
    auto* combo = NewItem<TdxBarImageCombo>("icDraw");
    combo->GetItems()->Add("With");
    combo->GetItems()->Add("Beyond");
    combo->SetItemImageIndex(0, 0);
    // The list holds one image, so 5 points beyond it, while index 0 of the other entry is valid.
    // The two rows cover both cases.
    combo->SetItemImageIndex(1, 5);
    combo->SetImages(&images);
    TBitmap canvasBitmap;
    canvasBitmap.SetSize(120, 40);
    TCanvas* c = canvasBitmap.GetCanvas();
    // A row is as high as the 16 pixel image and 2 more, or as the text if that is higher.
    EXPECT_EQ(combo->MeasureItem(c, 0), std::max(c->TextHeight("0"), 18));
    // The image box takes 16 + 2 = 18 of the width and the text comes on top. Without text only
    // the 18 remain.
    EXPECT_EQ(combo->MeasureItemWidth(c, 0), c->TextWidth("With") + 18);
    combo->SetShowText(false);
    EXPECT_EQ(combo->MeasureItemWidth(c, 0), 18);
    combo->SetShowText(true);
    c->GetBrush()->SetColor(clWhite);
    combo->DrawItem(c, 0, {0, 0, 120, 20}, {});
    EXPECT_NE(c->GetPixels(1 + 3, 4), clWhite);  // the picture's motif at the box's left
    // An index beyond the list draws no image and, not editing, gives the box no width.
    c->FillRect({0, 20, 120, 40});
    combo->DrawItem(c, 1, {0, 20, 120, 40}, {});
    // Looks for painted pixels in columns 3 to 9 of the second row. If the 18 pixel box were kept
    // free for the missing image, the text would start after it and this strip would stay white.
    bool picture = false;
    for (int x = 3; x < 10; ++x)
        for (int y = 22; y < 38; ++y)
            picture = picture || c->GetPixels(x, y) != clWhite;
    EXPECT_TRUE(picture);  // the text starts at once
    // The image list is a local of this test and ends before the form with the combo does, so the
    // combo must let go of it first.
    combo->SetImages(nullptr);
}

TEST_F(ExtraItems2, ImageComboDialogLayout)
{
    auto* combo = NewItem<TdxBarImageCombo>("icDialog");
    for (const char* s : {"a", "b", "c"})
        combo->GetItems()->Add(s);
    const auto l = combo->CalcDialogLayout(7, 13, 20, 100);
    // BW = 84, BH = MulDiv(13, 5, 3) = 22, f = 5; three rows of 20 beat f + 2 BH = 47.
    EXPECT_EQ(l.List, (TRect{5, 5, 105, 65}));
    EXPECT_EQ(l.OkButton, (TRect{110, 5, 194, 27}));
    // The buttons stand right of the list, at 105 + 5 = 110, and end at 110 + 84 = 194. The second
    // starts one gap below the first, at 27 + 5 = 32. One more gap of 5 gives the client size 199
    // by 70.
    EXPECT_EQ(l.CancelButton, (TRect{110, 32, 194, 54}));
    EXPECT_EQ(l.ClientWidth, 199);
    EXPECT_EQ(l.ClientHeight, 70);
}
} // namespace

// The colour, font and image combos draw and measure their rows through the owner-draw handlers
// when they are set (the colour combo's row still measures its swatch into the width), and by
// their own rules otherwise.
TEST_F(ExtraItems2, CombosGiveTheirRowsToTheOwnerDrawHandlers)
{
    TImageList images(Form);
    images.SetWidth(16);
    // An image of 24 makes the image combo's own row at least 26 high, so it can be told apart
    // from the height that goes to the handler.
    images.SetHeight(24);
    TBitmap glyph;
    glyph.SetSize(16, 24);
    images.AddMasked(&glyph, clFuchsia);
    auto* colour = NewItem<TdxBarColorCombo>("ccOwner");
    auto* font = NewItem<TdxBarFontNameCombo>("fcOwner");
    // The object slot carries the number 1, the mark of a scalable family, and no real object, so
    // it must not be used as a pointer.
    font->GetItems()->AddObject("Sans", reinterpret_cast<TObject*>(1));
    auto* image = NewItem<TdxBarImageCombo>("icOwner");
    image->GetItems()->Add("First");
    image->SetItemImageIndex(0, 0);
    image->SetImages(&images);
    TBitmap bitmap;
    bitmap.SetSize(120, 20);
    TCanvas* c = bitmap.GetCanvas();
    const Integer qq = c->TextHeight("Qq");
    struct Case
    {
        const char* Name;
        TdxBarCustomCombo* Combo;
        Integer OwnHeight;
    };
    // Without a handler each kind measures by its own rule: the colour combo adds 4 to the text
    // height, the font combo gives 0 and the image combo takes the larger of text and image with 2
    // added.
    for (const Case& k : {Case{"colour", colour, c->TextHeight("0") + 4}, Case{"font", font, 0},
                          Case{"image", image, std::max(c->TextHeight("0"), 24 + 2)}}) {
        SCOPED_TRACE(k.Name);
        TdxBarCustomCombo* combo = k.Combo;
        EXPECT_EQ(combo->DoMeasureItem(c, 0), k.OwnHeight);
        // The handler adds to the height it is given instead of setting one, so the result also
        // shows which height it received.
        combo->OnMeasureItem = TdxBarMeasureItemEvent([](TdxBarCustomCombo*, Integer, Integer& height) { height += 7; });
        EXPECT_EQ(combo->DoMeasureItem(c, 0), qq + 7) << "the base height, then the handler";
        // A set item height replaces the text height as the base, so the handler gets 12 and makes
        // it 19. Back at 0, the text height counts again.
        combo->FItemHeight = 12;
        EXPECT_EQ(combo->DoMeasureItem(c, 0), 19);
        combo->FItemHeight = 0;

        std::vector<Integer> indexes;
        combo->OnDrawItem = TdxBarDrawItemEvent([&](TdxBarCustomCombo* sender, Integer index, TRect rect, TOwnerDrawState) {
            indexes.push_back(index);
            // The handler is given no canvas of its own. It draws on the sender's list canvas,
            // which during the call must be the one the row is drawn on.
            EXPECT_EQ(sender->GetListCanvas(), c);
            c->GetBrush()->SetColor(clLime);
            c->FillRect(rect);
        });
        c->GetBrush()->SetColor(clWhite);
        c->FillRect({0, 0, 120, 20});
        combo->DoDrawItem(c, 0, {0, 0, 120, 20}, {});
        EXPECT_EQ(indexes, std::vector<Integer>{0});
        // Where the swatch, glyph or picture would be, the handler's colour.
        EXPECT_EQ(c->GetPixels(5, 10), clLime);
        // Without the handlers the combo draws its own row again.
        combo->OnDrawItem = nullptr;
        combo->OnMeasureItem = nullptr;
        // Only the brush is set here and the bitmap is not filled, so the handler's lime is still
        // on it. The combo's own row has to paint over that pixel for the check to pass.
        c->GetBrush()->SetColor(clWhite);
        combo->DoDrawItem(c, 0, {0, 0, 120, 20}, {});
        EXPECT_NE(c->GetPixels(5, 10), clLime);
        // The count is still one from the first drawing, so the second did not call the handler
        // that was taken away.
        EXPECT_EQ(indexes.size(), 1u);
    }
    image->SetImages(nullptr);
}

// On a toolbar the entry a combo without editor shows is drawn by OnDrawItem when it is set, in
// place of the kind's own look (swatch, font mark, picture or plain text), and by that look again,
// pixel for pixel, once the handler is gone.
TEST_F(ExtraItems2, TheShownEntryGoesToTheOwnerDrawHandler)
{
    TImageList images(Form);
    images.SetWidth(16);
    images.SetHeight(16);
    TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
    glyph.GetCanvas()->FillRect({0, 0, 16, 16});
    images.AddMasked(&glyph, clFuchsia);
    auto* colour = NewItem<TdxBarColorCombo>("ccShown");
    colour->SetColor(clRed);
    auto* font = NewItem<TdxBarFontNameCombo>("fcShown");
    // The list is emptied so that \"Sans\" is entry 0 and the shown font does not depend on the
    // machine.
    font->GetItems()->Clear();
    font->GetItems()->AddObject("Sans", reinterpret_cast<TObject*>(1));
    font->SetItemIndex(0);
    auto* image = NewItem<TdxBarImageCombo>("icShown");
    image->GetItems()->Add("First");
    image->SetItemImageIndex(0, 0);
    image->SetImages(&images);
    image->SetItemIndex(0);
    auto* plain = NewItem<TdxBarCombo>("cbShown");
    plain->GetItems()->Add("Север"_cp);
    plain->SetItemIndex(0);
    const std::initializer_list<TdxBarCustomCombo*> combos{colour, font, image, plain};
    for (TdxBarCustomCombo* combo : combos)
        combo->SetWidth(140);
    // Room for the four on one row: a personalised toolbar too short for them shows only the
    // most recently used links, and the others get no place to draw in.
    Form->SetWidth(700);
    Toolbar({colour, font, image, plain});

    for (TdxBarCustomCombo* combo : combos) {
        SCOPED_TRACE(combo->Name());
        auto* control = ControlOf<TdxBarComboControl>(combo);
        ASSERT_NE(control, nullptr);
        const TRect box = control->GetParts()[kEditPartBox];
        // The samples below lie 3 and 6 pixels inside the box. In a narrower box they would meet
        // the frame or leave no row to compare.
        ASSERT_GT(box.Width(), 12) << "the combo has no place on the toolbar";
        HWND bar = control->GetBarControl()->Handle();
        const int middle = (box.Top + box.Bottom) / 2;
        // Reads one line of pixels through the middle of the box, leaving out 3 at each end so
        // that the frame does not count.
        auto row = [&] {
            std::vector<COLORREF> pixels;
            for (int x = box.Left + 3; x < box.Right - 3; ++x)
                pixels.push_back(test_driver::ReadWindowPixel(bar, {x, middle}));
            return pixels;
        };
        // Repaints the control and waits until the messages are done, so that the pixels read next
        // belong to the current handler and not to the drawing before.
        auto repaint = [&] {
            control->Repaint();
            test_driver::PumpUntilIdle();
        };
        repaint();
        // The look without a handler is kept here and compared with the last drawing of this pass.
        const std::vector<COLORREF> own = row();

        std::vector<Integer> drawn;
        combo->OnDrawItem = TdxBarDrawItemEvent([&](TdxBarCustomCombo* sender, Integer index, TRect rect, TOwnerDrawState) {
            drawn.push_back(index);
            TCanvas* canvas = sender->GetListCanvas();
            canvas->GetBrush()->SetColor(clLime);
            canvas->FillRect(rect);
        });
        repaint();
        ASSERT_FALSE(drawn.empty());
        // The window may be painted more than once, so the number of calls is left open, but each
        // call must be for the entry the combo shows.
        EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [&](Integer i) { return i == combo->GetItemIndex(); }));
        // One sample is near the left edge, where a swatch, mark or picture would be, the other in
        // the middle of the box, so the handler's rectangle has to cover both.
        EXPECT_EQ(test_driver::ReadWindowPixel(bar, {box.Left + 6, middle}), COLORREF(ColorToRGB(clLime)));
        EXPECT_EQ(test_driver::ReadWindowPixel(bar, {(box.Left + box.Right) / 2, middle}),
                  COLORREF(ColorToRGB(clLime)));

        // The handler holds a reference to the list of drawn indexes, which ends with this pass of
        // the loop, so it must be taken off before then. The list is cleared so that any later
        // call would show.
        combo->OnDrawItem = nullptr;
        drawn.clear();
        repaint();
        EXPECT_TRUE(drawn.empty());
        EXPECT_EQ(row(), own);
    }
    // The image list is a local of this test, so the combo has to drop it before the list goes out
    // of scope.
    image->SetImages(nullptr);
}
