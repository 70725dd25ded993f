/*
 * Checks the routines that keep strings, numbers, grid column widths and window placement in
 * either an ini file or the registry. The store is passed as a plain object and its type decides
 * how it is handled; anything else yields defaults. Placement tests save a form, alter the form or
 * the stored entries, and read back. Positions are kept under a plain key and one suffixed with
 * the screen resolution, here 800x600, and the suffixed one wins.
 */
#include "utilctl/store_routines.h"

#include "platform/classes/ini_files.h"
#include "platform/forms/grids.h"
#include "platform/rtl/string_list.h"
#include "platform/user/monitors.h"
#include "tests/utilctl/placement_test_support.h"

#include <memory>

namespace
{
using StoreRoutines = PlacementTest;

const AnsiString kKey = "\\Software\\Тальвир\\Карта"_cp;
const AnsiString kSection = "Слои"_cp;

TEST_F(StoreRoutines, IniValuesInMatchingQuotesGetOneMorePairAndReadBackUnchanged)
{
    struct Case { const char* value; const char* inFile; };
    // Reading drops one matching outer pair, so a quoted value is written with an extra pair to
    // come back whole. A lone quote is both the first and the last character but is no pair, so it
    // stays as it is.
    const Case cases[] = {
        {"'abc'", "\"'abc'\""},
        {"\"abc\"", "\"\"abc\"\""},
        {"'abc\"", "'abc\""},  // quotes that do not match are left alone
        {"plain", "plain"},
        {"'", "'"},
    };
    TIniFile ini(IniFile("quotes.ini"));
    for (const Case& c : cases) {
        StoreWriteString(&ini, "S", "V", c.value);
        // A memory ini file loads its contents when it is created, so a new one is opened after
        // each write to see the quotes as stored.
        TMemIniFile raw(IniFile("quotes.ini"));
        EXPECT_EQ(raw.ReadString("S", "V", ""), c.inFile) << c.value;
        EXPECT_EQ(StoreReadString(&ini, "S", "V", ""), c.value) << c.value;
    }
    // The settings store keeps values as they are.
    TRegIniFile registry(kKey);
    StoreWriteString(&registry, kSection, "V", "'abc'");
    EXPECT_EQ(registry.ReadString(kSection, "V", ""), "'abc'");
}

TEST_F(StoreRoutines, AnyOtherObjectReadsDefaultsAndIgnoresWrites)
{
    TStringList notAStore;
    StoreWriteString(&notAStore, "S", "V", "x");
    StoreWriteInteger(nullptr, "S", "V", 5);
    EXPECT_EQ(StoreReadString(&notAStore, "S", "V", "default"), "default");
    EXPECT_EQ(StoreReadInteger(nullptr, "S", "V", 7), 7);
    // The list is a valid object but no store; its count shows that the write did not end up in it
    // as a line.
    EXPECT_EQ(notAStore.Count(), 0);
}

TEST_F(StoreRoutines, ResolutionValueIsPreferredAndThePlainOneServesOtherScreens)
{
    EXPECT_EQ(ScreenResolutionSuffix(), "(800x600)");
    TRegIniFile registry(kKey);
    // One call fills both keys, so that another resolution can still find the last saved position.
    WriteResolutionString(&registry, kSection, "NormPos", "1,2,3,4");
    EXPECT_EQ(registry.ReadString(kSection, "NormPos(800x600)", ""), "1,2,3,4");
    EXPECT_EQ(registry.ReadString(kSection, "NormPos", ""), "1,2,3,4");

    // Saved last at another resolution: the plain key holds that, the suffixed key this screen's.
    registry.WriteString(kSection, "NormPos", "9,9,9,9");
    EXPECT_EQ(ReadResolutionString(&registry, kSection, "NormPos"), "1,2,3,4");
    // With the suffixed entry gone, the read falls back to the plain one.
    registry.DeleteKey(kSection, "NormPos(800x600)");
    EXPECT_EQ(ReadResolutionString(&registry, kSection, "NormPos"), "9,9,9,9");
}

TEST_F(StoreRoutines, DefaultSectionNamesFollowTheOwnerAndParent)
{
    auto* form = new TForm(nullptr);
    auto* grid = new TDrawGrid(form);
    grid->SetName("dgLayers");
    grid->SetParent(form);
    auto* panel = new TPanel(nullptr);
    panel->SetName("pnHost");
    auto* inner = new TDrawGrid(panel);
    inner->SetName("dgInner");
    inner->SetParent(panel);
    auto* timer = new TComponent(form);
    timer->SetName("tmTick");
    auto* loose = new TComponent(nullptr);
    loose->SetName("cmLoose");

    // An unnamed form gives its class name. A control is joined to its form or panel without a
    // dot, a component that is not a control gets a dot, and one without an owner gives its bare
    // name.
    EXPECT_EQ(DefaultSectionName(nullptr), "");
    EXPECT_EQ(DefaultSectionName(form), "TForm");
    EXPECT_EQ(DefaultSectionName(grid), "TFormdgLayers");
    EXPECT_EQ(DefaultSectionName(inner), "pnHostdgInner");
    EXPECT_EQ(DefaultSectionName(timer), "TForm.tmTick");
    EXPECT_EQ(DefaultSectionName(loose), "cmLoose");
    // These two have no owner and are deleted by hand; the form frees its grid and timer, and the
    // panel its inner grid.
    delete loose;
    delete panel;
    delete form;
}

TEST_F(StoreRoutines, GridColumnWidthsRoundTripAndMissingOnesStay)
{
    auto* form = new TForm(nullptr);
    auto* grid = new TDrawGrid(form);
    grid->SetParent(form);
    grid->SetColCount(3);
    grid->SetColWidths(0, 40);
    grid->SetColWidths(1, 90);
    grid->SetColWidths(2, 120);
    TIniFile ini(IniFile("grid.ini"));
    WriteGridColumnWidths(*grid, &ini, "Grid");
    // The keys count from zero, so Item1 holds the second column.
    EXPECT_EQ(ini.ReadInteger("Grid", "Item1", 0), 90);

    // Adds a column that was not saved and sets every width to 10, so that restored widths can be
    // told from ones left alone.
    grid->SetColCount(4);
    for (Integer i = 0; i < 4; ++i)
        grid->SetColWidths(i, 10);
    ReadGridColumnWidths(*grid, &ini, "Grid");
    EXPECT_EQ(grid->GetColWidths(0), 40);
    EXPECT_EQ(grid->GetColWidths(1), 90);
    EXPECT_EQ(grid->GetColWidths(2), 120);
    EXPECT_EQ(grid->GetColWidths(3), 10);  // nothing stored for it
    delete form;
}

TEST_F(StoreRoutines, ImplausibleStoredWidthsKeepTheCurrentOnes)
{
    // Widths from an edited file that no screen could show would overflow the grid's arithmetic.
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 300, 200);
    auto* grid = new TDrawGrid(form);
    grid->SetParent(form);
    grid->SetColCount(3);
    TIniFile ini(IniFile("grid.ini"));
    ini.WriteInteger("Grid", "Item0", 2147483647);
    ini.WriteInteger("Grid", "Item1", -5);
    ini.WriteInteger("Grid", "Item2", 2000);
    ReadGridColumnWidths(*grid, &ini, "Grid");
    // The grid's default width of 64 stays for the huge and the negative entry. 2000 is accepted
    // although the form is only 300 wide.
    EXPECT_EQ(grid->GetColWidths(0), 64);
    EXPECT_EQ(grid->GetColWidths(1), 64);
    EXPECT_EQ(grid->GetColWidths(2), 2000);
    // Showing the form and moving to the last column makes the grid work with the widths it
    // accepted.
    form->Show();
    grid->SetCol(2);
    test_driver::PumpUntilIdle();
    delete form;
}

// Window placement: a form saved at one place is put back there.
class WindowPlacement : public PlacementTest
{
protected:
    void SetUp() override
    {
        PlacementTest::SetUp();
        FForm = new TForm(nullptr);
        FForm->SetBounds(100, 80, 300, 200);
        FForm->Show();
        test_driver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what it set up.
        delete FForm;
        PlacementTest::TearDown();
    }
    TRect FormBounds() const { return Bounds(FForm->GetLeft(), FForm->GetTop(), FForm->GetWidth(), FForm->GetHeight()); }

    TForm* FForm = nullptr;
};

TEST_F(WindowPlacement, PositionAndStateRoundTripThroughBothStores)
{
    TRegIniFile registry(kKey);
    TIniFile ini(IniFile("placement.ini"));
    TObject* const stores[] = {&registry, &ini};
    for (TObject* store : stores) {
        // Puts the form back for the second store, which must give the same results as the first.
        FForm->SetWindowState(wsNormal);
        FForm->SetBounds(100, 80, 300, 200);
        WriteWindowPlacement(*FForm, store, kSection);
        // The corners are stored, not the size: 100 + 300 = 400 and 80 + 200 = 280.
        EXPECT_EQ(StoreReadString(store, kSection, "NormPos", ""), "100,80,400,280");
        EXPECT_EQ(StoreReadInteger(store, kSection, "PixelsPerInch", 0), 96);
        EXPECT_EQ(StoreReadInteger(store, kSection, "ShowCmd", 0), SW_SHOWNORMAL);

        // Moves the form away, so that the bounds found afterwards can only come from the store.
        FForm->SetBounds(10, 20, 150, 120);
        ReadWindowPlacement(*FForm, store, kSection, /*loadPosition=*/true, /*loadState=*/true);
        EXPECT_EQ(FormBounds(), Bounds(100, 80, 300, 200));
        EXPECT_EQ(FForm->GetWindowState(), wsNormal);
    }
}

TEST_F(WindowPlacement, OtherPixelsPerInchRestoresTheStateButNotThePosition)
{
    TIniFile ini(IniFile("placement.ini"));
    WriteWindowPlacement(*FForm, &ini, kSection);
    // A position saved at 120 pixels per inch does not fit the current 96, so it is skipped while
    // the state is still applied.
    ini.WriteInteger(kSection, "PixelsPerInch", 120);
    ini.WriteInteger(kSection, "ShowCmd", SW_SHOWMAXIMIZED);
    FForm->SetBounds(10, 20, 150, 120);

    ReadWindowPlacement(*FForm, &ini, kSection, true, true);
    EXPECT_EQ(FForm->GetWindowState(), wsMaximized);
    // The normal bounds can be seen only once the form is no longer maximized.
    FForm->SetWindowState(wsNormal);
    EXPECT_EQ(FormBounds(), Bounds(10, 20, 150, 120));
}

TEST_F(WindowPlacement, DialogTakesThePositionButKeepsItsSize)
{
    TIniFile ini(IniFile("placement.ini"));
    WriteWindowPlacement(*FForm, &ini, kSection);  // 100,80 300x200
    FForm->SetBorderStyle(bsDialog);
    FForm->SetBounds(10, 20, 150, 120);

    ReadWindowPlacement(*FForm, &ini, kSection, /*loadPosition=*/true, /*loadState=*/false);
    // Left and top come from the store; 150 by 120 is the dialog's own size, not the saved 300 by
    // 200.
    EXPECT_EQ(FormBounds(), Bounds(100, 80, 150, 120));
}

TEST_F(WindowPlacement, OffScreenPositionIsPulledBackIntoTheWorkArea)
{
    SetWorkAreaBottomStrip(40);  // work area 800 x 560
    struct Case { const char* normPos; TRect expected; };
    // The size is kept if it fits, and the form is moved just far enough: 800 - 300 = 500 across
    // and 560 - 200 = 360 down. Negative corners move to 0.
    const Case cases[] = {
        {"2000,1500,2300,1700", Bounds(500, 360, 300, 200)},
        {"-900,-50,-600,150", Bounds(0, 0, 300, 200)},
        {"700,100,1000,300", Bounds(500, 100, 300, 200)},
        {"0,0,1200,900", Bounds(0, 0, 800, 560)},  // larger than the screen: shrunk to fit
    };
    TIniFile ini(IniFile("placement.ini"));
    // Saves a complete placement first, so that each case replaces only the position.
    WriteWindowPlacement(*FForm, &ini, kSection);
    for (const Case& c : cases) {
        ini.WriteString(kSection, "NormPos(800x600)", c.normPos);
        ReadWindowPlacement(*FForm, &ini, kSection, true, false);
        EXPECT_EQ(FormBounds(), c.expected) << c.normPos;
    }
    // The work area is shared state, so the strip must not remain for later tests.
    ResetWorkArea();
}

TEST_F(WindowPlacement, MalformedNumbersFallBackToTheFormsOwnBounds)
{
    TIniFile ini(IniFile("placement.ini"));
    WriteWindowPlacement(*FForm, &ini, kSection);
    ini.WriteString(kSection, "NormPos(800x600)", "50,x,abc,300");  // top and right unreadable
    ReadWindowPlacement(*FForm, &ini, kSection, true, false);
    // left 50, top from the form (80), right from the form (100 + 300), bottom 300.
    EXPECT_EQ(FormBounds(), Rect(50, 80, 400, 300));
}

TEST_F(WindowPlacement, ExtremeNumbersStillLeaveTheFormOnTheScreen)
{
    // An edited file may hold any 32-bit numbers; the rectangle they make must not overflow.
    const char* const lists[] = {"-2147483648,-2147483648,2147483647,2147483647",
                                 "2147483647,2147483647,-2147483648,-2147483648",
                                 "2147483000,0,2147483647,100",
                                 "60,501679,400,280"};  // top below the bottom: no place at all
    TIniFile ini(IniFile("placement.ini"));
    WriteWindowPlacement(*FForm, &ini, kSection);
    // Dialogs keep their own size and so treat the rectangle differently; both border styles get
    // every list.
    for (TFormBorderStyle border : {bsSizeable, bsDialog}) {
        FForm->SetBorderStyle(border);
        for (const char* list : lists) {
            ini.WriteString(kSection, "NormPos(800x600)", list);
            ini.WriteString(kSection, "MinMaxPos(800x600)", list);
            ReadWindowPlacement(*FForm, &ini, kSection, true, false);
            const TRect bounds = FormBounds();
            // No exact place is required, only that all four edges lie within the 800 by 600
            // screen.
            EXPECT_TRUE(bounds.Left >= 0 && bounds.Top >= 0 && bounds.Right <= 800 && bounds.Bottom <= 600)
                << list << " gives " << bounds.Left << "," << bounds.Top << "," << bounds.Right << ","
                << bounds.Bottom;
        }
    }
}

TEST_F(WindowPlacement, NothingIsReadWithoutPositionOrState)
{
    TIniFile ini(IniFile("placement.ini"));
    ini.WriteString(kSection, "NormPos", "0,0,10,10");
    ini.WriteInteger(kSection, "ShowCmd", SW_SHOWMAXIMIZED);
    // With both flags false, neither the stored rectangle nor the maximized state may be applied,
    // so the form keeps the bounds from SetUp.
    ReadWindowPlacement(*FForm, &ini, kSection, false, false);
    EXPECT_EQ(FormBounds(), Bounds(100, 80, 300, 200));
    EXPECT_EQ(FForm->GetWindowState(), wsNormal);
}
}  // namespace
