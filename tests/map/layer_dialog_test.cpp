/*
 * Drives a map's layer manager and its layer properties dialog with simulated clicks and keys,
 * then checks the map, the grid, the stored settings and the message boxes. The fixture starts the
 * platform and owns the map; tests fill the map, show the dialog and reach its parts by component
 * name. A modal window holds up the call that opens it, so answers and steps are queued before
 * that call. The layer at index i stands in grid row i + 1, with the columns number, name, visible
 * and selectable counted from 0.
 */
#include "map/grid_layer.h"
#include "map/layer_dialog.h"
#include "map/layer_props_dialog.h"
#include "map/map.h"
#include "map/map_layers.h"
#include "map/map_objects.h"
#include "map/map_surface.h"
#include "map_test_support.h"

#include "platform/classes/registry.h"
#include "platform/classes/settings_store.h"
#include "platform/forms/actions.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/forms.h"
#include "platform/forms/grids.h"
#include "platform/forms/menus.h"
#include "platform/forms/message_box.h"
#include "platform/forms/open_save_dialog.h"
#include "platform/forms/platform_startup.h"
#include "platform/forms/std_buttons.h"
#include "platform/forms/std_combo_box.h"
#include "platform/forms/std_edit.h"
#include "platform/forms/std_speed_button.h"
#include "platform/forms/std_tool_bar.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/png_dump.h"
#include "platform/rtl/float_text.h"
#include "platform/gdi/blits.h"
#include "platform/forms/bitmap.h"
#include "platform/user/display_backend.h"
#include "platform/user/virtual_keys.h"
#include "utilctl/font_combo.h"
#include "utilctl/form_placement.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The root under which both dialogs keep their placement; the placement tests append the dialog's
// own subkey to it and read the result back.
const AnsiString kMapKey = "\\Software\\Тальвир\\Карта"_cp;

// The dialogs on a headless screen, with their placement kept in a settings store in memory and
// every file and colour dialog answered by the test.
class MapDialogTest : public ::testing::Test
{
protected:
    // The backend comes first, since the class registrations and the dialogs run on it. The fresh
    // settings store keeps placements of one test out of the next, and clearing the shown message
    // boxes makes back() speak of this test alone.
    void SetUp() override
    {
        HeadlessConfig config;
        config.ScreenWidth = 1024;
        config.ScreenHeight = 768;
        InitializePlatform(CreateHeadlessBackend(config));
        UseSettingsStore(std::make_unique<SettingsStore>());
        RegisterSpinAndFontClasses(); // with the spin and font glyphs
        RegisterMapDialogClasses();
        ClearShownMessageBoxes();
    }

    // Leftover idle actions and queued answers are dropped before the last pump, so a step that a
    // failed test left behind cannot run during it. The classes are unregistered in the reverse
    // order of their registration. FMap is a fixture member and is destroyed after all this, when
    // the platform is already finalized.
    void TearDown() override
    {
        UnregisterMapDialogClasses();
        UnregisterSpinAndFontClasses();
        test_driver::ClearIdleActions();
        ClearDialogAnswers();
        ClearMessageBoxAnswers();
        test_driver::PumpUntilIdle();
        FinalizePlatform();
        UseSettingsStore(nullptr);
        // These two are globals that outlive the dialog, so a test that switches the colours off
        // or picks another colour type must not pass that on to the next one.
        LayerDlgShowColors = true;
        LayerDlgColorType = 1;
    }

    // Gives ids 1 to 3 at indices 0 to 2, so A, B and C stand in grid rows 1, 2 and 3. Index 0 is
    // drawn first.
    void AddThreeLayers()
    {
        AddLayer(FMap, 1, "A");
        AddLayer(FMap, 2, "B");
        AddLayer(FMap, 3, "C");
    }

    // Shows the dialog for FMap without a host window and pumps the queue, so that posted work is
    // done before a test looks at the result. Repeated calls give back the same instance until
    // FreeLayerDlg is called.
    TfmLayerDlg* Show()
    {
        ShowLayerDlg(&FMap, nullptr);
        test_driver::PumpUntilIdle();
        return LayerDlg();
    }

    // Looks the component up by name in the current dialog, so the dialog has to exist already. A
    // wrong name or type is recorded as a failure through EXPECT, because the ASSERT macros work
    // only in functions that return void.
    template <typename T = TControl> T* Part(const char* name)
    {
        auto* found = dynamic_cast<T*>(LayerDlg()->FindComponent(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TDrawGrid* Grid() { return Part<TDrawGrid>("dgLayers"); }
    // Reads the state that the last action update left. A test that moves the row from code
    // therefore calls UpdateActions before it asks.
    bool Enabled(const char* action) { return Part<TAction>(action)->GetEnabled(); }
    void ClickTool(const char* name) { form_test_driver::Click(Part<TControl>(name)); }

    ThsMap FMap;
    TempFolder FFolder;
};

using LayerDialogTest = MapDialogTest;

TEST_F(LayerDialogTest, OpensOnceForAMapWithWhatItDoesNotOfferHidden)
{
    try {
        // A null map has to throw; the next line is reached only if it did not, and turns that
        // into a failure.
        ShowLayerDlg(nullptr, nullptr);
        ADD_FAILURE() << "no map accepted";
    } catch (const EhsMapError& error) {
        EXPECT_EQ(error.Message(), "LayerControlDlg: invalid <layers> object!");
    }
    AddThreeLayers();
    TfmLayerDlg* dialog = Show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption(), "Состав информации на карте"_cp);
    EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
    EXPECT_EQ(Show(), dialog) << "the same window the second time";
    // A second map with one layer gives two rows, the heading and the layer, against four for
    // FMap. The dialog is turned back to FMap below, before this local map goes out of scope.
    ThsMap other;
    AddLayer(other, 9, "only");
    ShowLayerDlg(&other, nullptr);
    EXPECT_EQ(dialog->GetMap(), &other);
    EXPECT_EQ(Grid()->GetRowCount(), 2) << "the list of the other map";
    ShowLayerDlg(&FMap, nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 4);
    EXPECT_EQ(Grid()->GetRowCount(), 4);
    EXPECT_TRUE(Grid()->GetEnabled());
    // These commands exist in the form but are not offered, so their parts must still be found by
    // name while being invisible.
    for (const char* hidden : {"miLoadLayerDB", "miLoadLayerMIF", "miMassLoadLayerMIF", "miSaveAllMap"})
        EXPECT_FALSE(Part<TMenuItem>(hidden)->GetVisible()) << hidden;
    EXPECT_FALSE(Part<TControl>("tbLayerProps")->GetVisible());
    EXPECT_TRUE(Part<TMenuItem>("miLoadLayerLR")->GetVisible());
}

// A region switch frees the region's map while its layer manager may be on screen: the dialog
// lets the map go, hidden with an empty list, and nothing reads the freed layers.
TEST_F(LayerDialogTest, AMapThatGoesTakesItsListAwayAndNothingReadsIt)
{
    // Held by pointer so that the test can destroy the map at a chosen moment, while the dialog
    // still shows it.
    auto going = std::make_unique<ThsMap>();
    AddLayer(*going, 9, "only");
    ShowLayerDlg(going.get(), nullptr);
    test_driver::PumpUntilIdle();
    TfmLayerDlg* dialog = LayerDlg();
    ASSERT_TRUE(dialog->GetVisible());
    going.reset();
    EXPECT_EQ(dialog->GetMap(), nullptr);
    EXPECT_FALSE(dialog->GetVisible());
    // Two rows is the smallest list: an empty one keeps a blank row under the heading, and the
    // disabled grid tells it from a list with one layer.
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    EXPECT_FALSE(Grid()->GetEnabled());
    // Runs whatever paint or update work is still waiting, which is when a leftover pointer to the
    // freed layers would be used.
    test_driver::PumpUntilIdle();
    AddThreeLayers();
    EXPECT_EQ(Show(), dialog);
    EXPECT_EQ(Grid()->GetRowCount(), 4) << "shown again for a map, the list is that map's";
}

TEST_F(LayerDialogTest, TheMapOpensItsLayerManagerOnlyWhenNotUpdating)
{
    AddThreeLayers();
    FMap.BeginUpdate();
    try {
        // The refusal must come before the dialog is created, which the null LayerDlg() further
        // down confirms. Once EndUpdate has balanced BeginUpdate, the same call succeeds.
        FMap.LayerDlg(nullptr);
        ADD_FAILURE() << "opened while updating";
    } catch (const EhsMapError& error) {
        EXPECT_EQ(error.Message(), "ThsMap.LayerDlg: Пожалуйста, подождите - карта обновляется."_cp);
    }
    EXPECT_EQ(LayerDlg(), nullptr);
    FMap.EndUpdate();
    FMap.LayerDlg(nullptr);
    ASSERT_NE(LayerDlg(), nullptr);
    EXPECT_EQ(LayerDlg()->GetMap(), &FMap);
    EXPECT_TRUE(IsWindowVisible(LayerDlg()->GetHandle()));
}

TEST_F(LayerDialogTest, AMapWithoutLayersShowsOneDisabledRowAndNoCommands)
{
    Show();
    // The row count equals that of a map with one layer, so the disabled grid and the disabled
    // commands are what mark the empty map.
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    EXPECT_FALSE(Grid()->GetEnabled());
    for (const char* action : {"actnLayerRemove", "actnLayerProps", "actnLayerToTop", "actnLayerUp",
                               "actnLayerDown", "actnLayerToBottom"})
        EXPECT_FALSE(Enabled(action)) << action;
}

// Up means later in the drawing order and so further down the grid. From A,B,C with row 1 current,
// Up gives B,A,C and moves the current row to 2, so that the next command acts on the same layer A
// again.
TEST_F(LayerDialogTest, TheMoveButtonsReorderTheLayersAndTheRowFollows)
{
    AddThreeLayers();
    Show();
    Grid()->SetRow(1);
    LayerDlg()->UpdateActions();
    EXPECT_FALSE(Enabled("actnLayerDown")) << "row 1 is drawn first";
    EXPECT_FALSE(Enabled("actnLayerToBottom"));
    ClickTool("tbLayerUp");
    EXPECT_EQ(Order(FMap), "B,A,C");
    EXPECT_EQ(Grid()->GetRow(), 2);
    EXPECT_TRUE(LayerDlg()->IsModified());
    EXPECT_TRUE(Enabled("actnApply"));
    // To the top is the end of the order: A goes from index 1 to index 2, which is row 3.
    ClickTool("tbLayerToTop");
    EXPECT_EQ(Order(FMap), "B,C,A");
    Grid()->SetRow(3);
    LayerDlg()->UpdateActions();
    EXPECT_FALSE(Enabled("actnLayerUp")) << "the last row is drawn last";
    // Down undoes one step: A goes from row 3 back to row 2, and To the bottom then takes it to
    // index 0, which restores A,B,C.
    ClickTool("tbLayerDown");
    EXPECT_EQ(Order(FMap), "B,A,C");
    EXPECT_EQ(Grid()->GetRow(), 2);
    ClickTool("tbLayerToBottom");
    EXPECT_EQ(Order(FMap), "A,B,C");
    ClickTool("tbApply");
    EXPECT_FALSE(LayerDlg()->IsModified());
    EXPECT_FALSE(Enabled("actnApply"));
}

TEST_F(LayerDialogTest, ClickingTheFlagCellsTogglesThemAndTheMapIsRedrawnOnApply)
{
    AddThreeLayers();
    // A surface on the same map stands for the visible map window; its OnChange counts how often
    // the dialog makes the map redraw.
    ThsMapSurface view(nullptr, 100, 100);
    view.SetMap(&FMap);
    int redrawn = 0;
    view.OnChange = [&](TObject*) { ++redrawn; };
    Show();
    // CellRect takes the column first and the row second: this is the visible flag of index 0, and
    // the next is the selectable flag of index 1.
    const TRect visibleCell = Grid()->CellRect(2, 1);
    const TRect selectableCell = Grid()->CellRect(3, 2);
    const auto click = [&](const TRect& cell) {
        // The clock is moved by hand, so without this step two clicks on one cell would fall
        // within the double-click time and open the properties instead.
        test_driver::AdvanceClock(1000); // two clicks, not a double click
        test_driver::Click(form_test_driver::ScreenPointOf(
            Grid(), {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}));
    };
    click(visibleCell);
    EXPECT_FALSE(FMap.GetLayerByIndex(0)->IsVisible());
    // Leaving the flag cell makes the next click on it a change of current cell, a different path
    // from pressing a cell that is already current.
    click(Grid()->CellRect(1, 1)); // the grid reports a click when the current cell changes
    EXPECT_FALSE(FMap.GetLayerByIndex(0)->IsVisible()) << "the name cell toggles nothing";
    click(visibleCell);
    EXPECT_TRUE(FMap.GetLayerByIndex(0)->IsVisible()) << "twice: visible again";
    click(selectableCell);
    EXPECT_FALSE(FMap.GetLayerByIndex(1)->IsSelectable());
    EXPECT_TRUE(LayerDlg()->IsModified());
    EXPECT_EQ(redrawn, 0) << "not before the changes are applied";
    // Closing applies what was changed.
    ClickTool("tbClose");
    EXPECT_FALSE(IsWindowVisible(LayerDlg()->GetHandle()));
    EXPECT_FALSE(LayerDlg()->IsModified());
    EXPECT_GT(redrawn, 0);
    // The counter is declared after the view and so is destroyed before it. Detaching the map here
    // lets a last change notice reach the callback while the counter still exists.
    view.SetMap(nullptr);
}

// The grid counts a press on its current cell as a click, so the second press toggles back.
TEST_F(LayerDialogTest, ClickingTheVisibleCellOfALayerTwiceLeavesItVisible)
{
    AddThreeLayers();
    Show();
    // Row 2 is the layer at index 1. Its neighbours are checked at the end to show that the clicks
    // touched no other row.
    const TRect cell = Grid()->CellRect(2, 2);
    const TPoint centre =
        form_test_driver::ScreenPointOf(Grid(), {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    test_driver::AdvanceClock(1000);
    test_driver::Click(centre);
    EXPECT_FALSE(FMap.GetLayerByIndex(1)->IsVisible()) << "the first click hides it";
    test_driver::AdvanceClock(1000); // a second click, not a double click
    test_driver::Click(centre);
    EXPECT_TRUE(FMap.GetLayerByIndex(1)->IsVisible()) << "the second shows it again";
    EXPECT_TRUE(FMap.GetLayerByIndex(0)->IsVisible());
    EXPECT_TRUE(FMap.GetLayerByIndex(2)->IsVisible());
    EXPECT_TRUE(LayerDlg()->IsModified());
}

TEST_F(LayerDialogTest, ADoubleClickOnARowEditsItsLayer)
{
    AddThreeLayers();
    Show();
    AnsiString shown;
    // The double click opens a modal dialog and returns when it has closed, so the steps inside it
    // are queued first. The ASSERT leaves just this lambda; the name then stays empty and the
    // checks below fail as well.
    test_driver::QueueIdleAction([&] {
        TCustomForm* props = form_test_driver::FindForm("fmLayerPropsDlg");
        ASSERT_NE(props, nullptr);
        auto* name = static_cast<TEdit*>(form_test_driver::FindControl(props, "eLayerName"));
        // Taken before the new name is typed, so it shows which layer the double click picked: row
        // 3 holds C.
        shown = name->GetText();
        name->SetText("renamed");
        form_test_driver::Click(form_test_driver::FindControl(props, "btnOK"));
    });
    const TRect cell = Grid()->CellRect(1, 3);
    test_driver::AdvanceClock(1000);
    test_driver::DoubleClick(
        form_test_driver::ScreenPointOf(Grid(), {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}));
    EXPECT_EQ(shown, "C");
    EXPECT_EQ(Order(FMap), "A,B,renamed");
    EXPECT_TRUE(LayerDlg()->IsModified());
    EXPECT_TRUE(Enabled("actnApply"));
}

TEST_F(LayerDialogTest, RemoveFreesALayerButNeverAReservedOne)
{
    AddLayer(FMap, 1, "A");
    // The id is what makes the layer reserved, not its name, and the empty list leaves it without
    // objects.
    AddLayer(FMap, kNotesLayerId, "notes", {});
    Show();
    Grid()->SetRow(2);
    LayerDlg()->UpdateActions();
    EXPECT_FALSE(Enabled("actnLayerRemove")) << "the notes layer";
    QueueMessageBoxAnswer(mrOk);
    // Calls the handler past its disabled action, so the refusal has to be made in the handler
    // too. The answer queued above closes the message box it shows.
    LayerDlg()->siLayerRemoveClick(nullptr); // even when asked directly
    EXPECT_EQ(FMap.GetLayerCount(), 2);
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_NE(ShownMessageBoxes().back().Text.find("удалить его нельзя"_cp), std::string::npos);
    Grid()->SetRow(1);
    LayerDlg()->UpdateActions();
    ASSERT_TRUE(Enabled("actnLayerRemove"));
    ClickTool("tbLayerRemove");
    EXPECT_EQ(Order(FMap), "notes");
    // One layer is left, which makes two rows, and the current row 1 was the one removed.
    EXPECT_EQ(Grid()->GetRowCount(), 2);
}

TEST_F(LayerDialogTest, ConvertMakesAGridAboveTheSourceAndRefusesAGrid)
{
    AddLayer(FMap, 1, "Дома"_cp);
    AddLayer(FMap, 2, "C");
    Show();
    Grid()->SetRow(1);
    // The closing message is modal, so its answer has to be waiting before the button is pressed.
    QueueMessageBoxAnswer(mrOk);
    ClickTool("tbConvert");
    // The grid copy goes in at index 1, straight after its source and before C, so it is drawn
    // above the source. The source is hidden but stays in the map, which makes three layers and
    // four rows.
    EXPECT_EQ(Order(FMap), "Дома,Дома (копия),C"_cp);
    EXPECT_EQ(FMap.GetLayerByIndex(1)->GetLayerKind(), kLayerKindGrid);
    EXPECT_FALSE(FMap.GetLayerByIndex(0)->IsVisible());
    EXPECT_EQ(Grid()->GetRowCount(), 4);
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Преобразование слоя завершено"_cp);

    // Row 2 is now the grid copy made above, and a grid layer is refused as a source: the message
    // changes and the count stays at 3.
    Grid()->SetRow(2);
    QueueMessageBoxAnswer(mrOk);
    ClickTool("tbConvert");
    EXPECT_EQ(ShownMessageBoxes().back().Text, "Преобразовать слой данного типа невозможно"_cp);
    EXPECT_EQ(ShownMessageBoxes().back().Caption, "Преобразовать слой"_cp);
    EXPECT_EQ(FMap.GetLayerCount(), 3);
}

TEST_F(LayerDialogTest, LayerFilesAreSavedAndLoadedThroughTheFileDialogs)
{
    AddThreeLayers();
    Show();
    Grid()->SetRow(2);
    const AnsiString file = FFolder.File("b.lr");
    // The answer is taken by the next file dialog that opens. The zero count of pending answers
    // afterwards shows that the command really opened one.
    SetNextDialogAnswer(AnswerFileDialog(file));
    Part<TMenuItem>("miSaveLayerLR")->Click();
    EXPECT_EQ(PendingDialogAnswers(), 0u);
    EXPECT_EQ(Part<TSaveDialog>("SaveDialog")->GetFilter(), "Слои карты (*.lr)|*.lr"_cp);

    SetNextDialogAnswer(AnswerFileDialog(file));
    Part<TMenuItem>("miLoadLayerLR")->Click();
    // A loaded layer is appended and may repeat a name that is already there: saving row 2 and
    // loading it again gives a second B at index 3.
    EXPECT_EQ(Order(FMap), "A,B,C,B");
    EXPECT_EQ(Grid()->GetRowCount(), 5);
    // The object count shows that the contents went through the file, not just the name.
    EXPECT_EQ(FMap.GetLayerByIndex(3)->GetObjectCount(), Integer(kTown.size()));

    SetNextDialogAnswer(AnswerCancel());
    Part<TMenuItem>("miLoadLayerLR")->Click();
    EXPECT_EQ(FMap.GetLayerCount(), 4) << "cancelled";
}

TEST_F(LayerDialogTest, TheWholeMapIsSavedThroughTheSaveDialog)
{
    AddThreeLayers();
    Show();
    const AnsiString file = FFolder.File("all.map");
    SetNextDialogAnswer(AnswerFileDialog(file));
    Part<TMenuItem>("miSaveAllMap")->Click(); // hidden, yet its command works
    EXPECT_EQ(Part<TSaveDialog>("SaveDialog")->GetFilter(), "Карты (*.map)|*.map"_cp);
    // Loading into a separate map tests the file itself; FMap would hold the layers whether or not
    // they had been written.
    ThsMap copy;
    copy.LoadFromFile(file);
    EXPECT_EQ(Order(copy), "A,B,C");
    EXPECT_EQ(copy.GetLayerByIndex(2)->GetObjectCount(), Integer(kTown.size()));
    EXPECT_EQ(Order(FMap), "A,B,C") << "the map itself is unchanged";
}

TEST_F(LayerDialogTest, LoadingAMapAsksWhetherToReplaceAndRefusesGridMaps)
{
    ThsMap other;
    AddLayer(other, 11, "x");
    AddLayer(other, 12, "y");
    AddLayer(other, 13, "z");
    const AnsiString plain = FFolder.File("plain.map");
    other.SaveToFile(plain);
    // Done after the plain file was written, so the two files come from the same map and only the
    // second holds a grid layer. Row 1 is the layer x.
    ConvertLayerRowToGrid(other, 1);
    const AnsiString withGrid = FFolder.File("grid.map");
    other.SaveToFile(withGrid);
    // Five layers named m stand for the open map, so that adding the file's three and replacing by
    // them give different counts.
    for (Integer i = 0; i < 5; ++i)
        AddLayer(FMap, i + 1, "m");
    Show();

    // With No the file's layers are added, 5 + 3 = 8. With Yes the open ones go first, which
    // leaves the file's 3.
    struct Case
    {
        TModalResult answer;
        Integer layers;
    };
    // The order matters: Yes comes last and starts from the 8 layers that No left. It leaves
    // x,y,z, which the refused load at the end is compared with.
    for (const Case& c : {Case{mrNo, 8}, Case{mrYes, 3}}) {
        SCOPED_TRACE(c.answer);
        // The command uses two answers in turn, the file from the dialog and then the reply to the
        // question about the open layers.
        SetNextDialogAnswer(AnswerFileDialog(plain));
        QueueMessageBoxAnswer(c.answer);
        Part<TMenuItem>("N5")->Click();
        EXPECT_EQ(ShownMessageBoxes().back().Text, "Удалить открытые слои?"_cp);
        EXPECT_EQ(ShownMessageBoxes().back().Caption, "Загрузка карты"_cp);
        EXPECT_EQ(FMap.GetLayerCount(), c.layers);
        EXPECT_EQ(Grid()->GetRowCount(), c.layers + 1);
    }

    SetNextDialogAnswer(AnswerFileDialog(withGrid));
    QueueMessageBoxAnswer(mrOk);
    Part<TMenuItem>("N5")->Click();
    EXPECT_NE(ShownMessageBoxes().back().Text.find("сеточные слои"_cp), std::string::npos);
    // The refusal must come before the map is touched: these are still the names from the Yes case
    // above.
    EXPECT_EQ(Order(FMap), "x,y,z") << "nothing loaded";
}

TEST_F(LayerDialogTest, TheColourColumnSettingsOutliveTheDialog)
{
    AddThreeLayers();
    Show();
    // The colours start shown, as the teardown of the fixture restores them, so one click hides
    // them. The button's picture changes with the state.
    ClickTool("tbShowColors");
    EXPECT_FALSE(LayerDlgShowColors);
    EXPECT_EQ(Part<TToolButton>("tbShowColors")->GetImageIndex(), 23);
    Part<TMenuItem>("miColorTypeSign")->Click();
    EXPECT_EQ(LayerDlgColorType, 3);
    EXPECT_TRUE(Part<TMenuItem>("miColorTypeSign")->GetChecked());
    EXPECT_FALSE(Part<TMenuItem>("miColorTypeArea")->GetChecked());
    // Frees the instance, so the next Show builds a new one, which can know the settings only from
    // the globals.
    FreeLayerDlg();
    Show();
    EXPECT_FALSE(LayerDlgShowColors);
    EXPECT_EQ(Part<TToolButton>("tbShowColors")->GetImageIndex(), 23);
    EXPECT_TRUE(Part<TMenuItem>("miColorTypeSign")->GetChecked());
}

TEST_F(LayerDialogTest, TheNumberColumnShowsTheChosenColourOfEachLayer)
{
    ThsMapLayer* layer = AddLayer(FMap, 1, "A");
    // Three different colours on one layer let a single pixel tell which of them the column uses.
    // A COLORREF has red in its low byte, so 0x0000FF is red and 0xFF0000 is blue.
    layer->SetBrush({0x0000FF, clNone, 0});
    layer->SetPen({1, 0, 0xFF0000});
    layer->SetSignColor(0x00FF00);
    Show();
    const TRect cell = Grid()->CellRect(0, 1);
    // Reads the pixel one step inside the top left corner of the number cell, to get the fill and
    // not the border or the digits. The pump comes first because a menu command may only have
    // marked the cell for repainting.
    const auto corner = [&] {
        test_driver::PumpUntilIdle();
        return form_test_driver::ReadPixel(Grid(), {cell.Left + 1, cell.Top + 1});
    };
    EXPECT_EQ(corner(), COLORREF(0x0000FF)) << "area colour";
    Part<TMenuItem>("miColorTypeLine")->Click();
    EXPECT_EQ(corner(), COLORREF(0xFF0000)) << "line colour";
    Part<TMenuItem>("miColorTypeSign")->Click();
    EXPECT_EQ(corner(), COLORREF(0x00FF00)) << "sign colour";
    ClickTool("tbShowColors");
    EXPECT_NE(corner(), COLORREF(0x00FF00)) << "colours hidden";
}

// The program's own layers have four-digit ids (2010, 2030): the number column widens to show them
// whole, the name column gives up the width, and short ids keep the column as it was.
TEST_F(LayerDialogTest, TheNumberColumnIsWideEnoughForEveryLayerId)
{
    AddLayer(FMap, 1, "A");
    Show();
    const Integer narrow = Grid()->GetColWidths(0);
    const Integer whole = Grid()->GetClientWidth();
    // Adds up the column widths without the grid lines, so that the totals before and after can be
    // compared directly.
    const auto columnsWidth = [&] {
        Integer sum = 0;
        for (Integer col = 0; col < Grid()->GetColCount(); ++col)
            sum += Grid()->GetColWidths(col);
        return sum;
    };
    const Integer before = columnsWidth();
    EXPECT_GE(narrow, Grid()->GetCanvas()->TextWidth("1"));

    AddLayer(FMap, 2030, "заметки"_cp);
    // The layer was added behind the dialog's back, so the list has to be rebuilt before the new
    // id can widen the column.
    LayerDlg()->RefreshList();
    // The width has to hold the digits plus four pixels, so the check follows the grid's own font
    // and not a fixed number.
    EXPECT_GE(Grid()->GetColWidths(0), Grid()->GetCanvas()->TextWidth("2030") + 4) << "2030 is cut";
    EXPECT_GT(Grid()->GetColWidths(0), narrow);
    EXPECT_EQ(columnsWidth(), before) << "the name column gave the width up";
    EXPECT_LE(columnsWidth(), whole);
}

TEST_F(LayerDialogTest, CtrlEnterOpensThePropertiesOfTheCurrentLayer)
{
    AddThreeLayers();
    Show();
    Grid()->SetRow(2);
    LayerDlg()->UpdateActions();
    AnsiString seen;
    // Ctrl+Enter opens the properties modally, so the step that reads the name and cancels is
    // queued before the key is sent.
    test_driver::QueueIdleAction([&] {
        TCustomForm* props = form_test_driver::FindForm("fmLayerPropsDlg");
        ASSERT_NE(props, nullptr);
        seen = form_test_driver::ReadText(form_test_driver::FindControl(props, "eLayerName"));
        props->SetModalResult(mrCancel);
    });
    Grid()->SetFocus();
    // Clears the changed mark first, so that the check at the end speaks of the cancelled
    // properties dialog alone.
    LayerDlg()->Apply(); // moving to row 2 counted as a change
    form_test_driver::PressKey(VK_RETURN, test_driver::kCtrl);
    EXPECT_EQ(seen, "B");
    EXPECT_FALSE(LayerDlg()->IsModified()) << "cancelled";
}

TEST_F(LayerDialogTest, EscapeClosesTheDialogAndAppliesAsItsCloseButtonDoes)
{
    AddThreeLayers();
    // Escape hides the window and keeps the instance, which is why the pointer can still be asked
    // for its state after the dialog has closed.
    TfmLayerDlg* dialog = Show();
    Grid()->SetFocus();
    Grid()->SetRow(3);
    ClickTool("tbLayerToTop");
    form_test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
    EXPECT_FALSE(dialog->IsModified()) << "the reordering was applied on the way out";
}

// The program shows the dialog inside its main window. The keys then start where the user opened
// it from, and reach the dialog only as a child: it must take them all the same, and give them
// back there once it is closed.
TEST_F(LayerDialogTest, ShownInsideAWindowItHasTheKeysAndEscapeClosesIt)
{
    AddThreeLayers();
    // The host has no owner, so the test deletes it at the end; the edit is owned by the host and
    // goes with it.
    auto* host = new TForm(nullptr);
    host->SetBounds(0, 0, 700, 500);
    // With key preview the host gets the keys of its child windows before they do, so its counter
    // can tell which keys passed through it.
    host->SetKeyPreview(true);
    int hostKeys = 0;
    host->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++hostKeys; };
    auto* opener = new TEdit(host);
    opener->SetParent(host);
    host->Show();
    // The focus is set before the dialog is shown, because the place it came from is the place it
    // must return to.
    opener->SetFocus();
    test_driver::PumpUntilIdle();
    ShowLayerDlg(&FMap, host);
    test_driver::PumpUntilIdle();
    TfmLayerDlg* dialog = LayerDlg();
    EXPECT_EQ(GetFocus(), Grid()->GetHandle()) << "the list of layers has the keys once shown";
    form_test_driver::PressKey(VK_DOWN);
    EXPECT_EQ(Grid()->GetRow(), 2) << "the arrows move in the list";
    // The arrow moved the current row from 1 to 2, so this moves B to the end and A,B,C becomes
    // A,C,B.
    ClickTool("tbLayerToTop");
    form_test_driver::PressKey(VK_ESCAPE);
    test_driver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(dialog->GetHandle()));
    EXPECT_FALSE(dialog->IsModified()) << "the reordering was applied on the way out";
    EXPECT_EQ(Order(FMap), "A,C,B");
    // Its keys were its own: the window around it saw the arrow, not the Escape that closed it.
    EXPECT_EQ(hostKeys, 1);
    EXPECT_EQ(GetFocus(), opener->GetHandle()) << "the keys are back where the dialog was opened from";
    // Opened again and closed by its close command, it gives them back all the same.
    ShowLayerDlg(&FMap, host);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), Grid()->GetHandle());
    // Calls the close handler directly, with no key pressed, so that giving the focus back is
    // shown not to depend on Escape.
    dialog->siCloseClick(dialog);
    test_driver::PumpUntilIdle();
    EXPECT_EQ(GetFocus(), opener->GetHandle());
    // The dialog is shown inside the host, so it is freed before the host is deleted.
    FreeLayerDlg();
    delete host;
}

// From the keyboard the arrows only move through the list (the grid reports each move as a click,
// which must not toggle the flag cell it lands on), and the blank does what a click on a flag cell
// does: in the selectable column it toggles that flag, elsewhere it shows or hides the layer.
TEST_F(LayerDialogTest, ArrowsMoveThroughTheFlagsAndTheBlankTogglesThem)
{
    AddThreeLayers();
    Show();
    Grid()->SetFocus();
    Grid()->SetRow(1);
    // The path runs through (2,1), (2,2), (3,2) and (3,3), written as column and row, so it lands
    // on flag cells of all three layers.
    form_test_driver::PressKey(VK_RIGHT);
    ASSERT_EQ(Grid()->GetCol(), 2);
    form_test_driver::PressKey(VK_DOWN);
    form_test_driver::PressKey(VK_RIGHT);
    form_test_driver::PressKey(VK_DOWN);
    ASSERT_EQ(Grid()->GetCol(), 3);
    ASSERT_EQ(Grid()->GetRow(), 3);
    // After four arrow moves both flags of each layer must be as they started, though the grid
    // reported the moves as clicks.
    for (Integer i = 0; i < 3; ++i) {
        EXPECT_TRUE(FMap.GetLayerByIndex(i)->IsVisible()) << i;
        EXPECT_TRUE(FMap.GetLayerByIndex(i)->IsSelectable()) << i;
    }
    // The current cell is column 3 in row 3, so this toggles the selectable flag of index 2 and
    // leaves its visible flag alone.
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_FALSE(FMap.GetLayerByIndex(2)->IsSelectable());
    EXPECT_TRUE(FMap.GetLayerByIndex(2)->IsVisible());
    EXPECT_TRUE(LayerDlg()->IsModified());
    // Two steps left go from column 3 to the name column. The blank works there too, though a
    // mouse click on a name toggles nothing.
    form_test_driver::PressKey(VK_LEFT);
    form_test_driver::PressKey(VK_LEFT);
    ASSERT_EQ(Grid()->GetCol(), 1);
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_FALSE(FMap.GetLayerByIndex(2)->IsVisible()) << "from the name the blank hides the layer";
    form_test_driver::PressKey(VK_SPACE);
    EXPECT_TRUE(FMap.GetLayerByIndex(2)->IsVisible()) << "twice: visible again";
    EXPECT_TRUE(FMap.GetLayerByIndex(0)->IsVisible());
    EXPECT_TRUE(FMap.GetLayerByIndex(1)->IsVisible());
}

TEST_F(LayerDialogTest, InsertDropsTheAddMenuDown)
{
    AddThreeLayers();
    Show();
    int dropped = 0;
    // Takes over the menu's popup event to count how often it opens.
    Part<TPopupMenu>("pmLayerInsert")->OnPopup = [&](TObject*) { ++dropped; };
    // An open popup menu runs its own loop and holds up PressKey, so the Escape that closes it is
    // queued beforehand.
    test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
    Grid()->SetFocus();
    form_test_driver::PressKey(VK_INSERT);
    EXPECT_EQ(dropped, 1);
}

TEST_F(LayerDialogTest, DraggingARowOntoAnotherSwapsTheirLayers)
{
    AddThreeLayers();
    Show();
    // Rows are dragged by their number cell.
    const TRect from = Grid()->CellRect(0, 1);
    const TRect to = Grid()->CellRect(0, 3);
    form_test_driver::Drag(Grid(), {(from.Left + from.Right) / 2, (from.Top + from.Bottom) / 2},
                           {(to.Left + to.Right) / 2, (to.Top + to.Bottom) / 2});
    // The two layers change places. Moving A to the end would give B,C,A instead.
    EXPECT_EQ(Order(FMap), "C,B,A");
    EXPECT_TRUE(LayerDlg()->IsModified());
}

TEST_F(LayerDialogTest, AConversionThatFailsLeavesTheSourceShownAndWhole)
{
    // Both objects have left and right at 5, so the layer is 30 high but has no width, and no grid
    // can be made from it.
    AddLayer(FMap, 1, "posts", {{5, 0, 5, 10}, {5, 20, 5, 30}});
    Show();
    Grid()->SetRow(1);
    QueueMessageBoxAnswer(mrOk); // the error reaches the application's message box
    ClickTool("tbConvert");
    EXPECT_EQ(FMap.GetLayerCount(), 1);
    // A conversion that succeeds hides its source, so a failed one must not have got that far, or
    // must have undone it.
    EXPECT_TRUE(FMap.GetLayerByIndex(0)->IsVisible());
    EXPECT_EQ(FMap.GetLayerByIndex(0)->GetObjectCount(), 2);
    // The update that the conversion began must be ended on the error path too; a map left
    // updating refuses to open its layer manager.
    EXPECT_FALSE(FMap.IsUpdating());
}

TEST_F(LayerDialogTest, PlacementIsStoredUnderTheMapKey)
{
    AddThreeLayers();
    TfmLayerDlg* dialog = Show();
    // The arguments are left, top, width and height, so the window covers 120,90 to 580,480.
    // Bounds() in the check below takes them in the same order.
    dialog->SetBounds(120, 90, 460, 390);
    // The layers have one-digit ids, so a width of 31 is wide enough to be kept as it is when the
    // dialog opens again.
    Grid()->SetColWidths(0, 31);
    // Closing is what writes the placement; the key is read back while the dialog is hidden but
    // not yet freed.
    dialog->Close();
    test_driver::PumpUntilIdle();
    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKeyReadOnly(kMapKey + "\\Слои"_cp));
    EXPECT_TRUE(registry.ValueExists("NormPos"));

    // A new instance takes its place and the column widths back.
    FreeLayerDlg();
    dialog = Show();
    EXPECT_EQ(dialog->GetBoundsRect(), Bounds(120, 90, 460, 390));
    EXPECT_EQ(Grid()->GetColWidths(0), 31);
}

// ---- the properties dialog -----------------------------------------------------------------------

class LayerPropsDialogTest : public MapDialogTest
{
protected:
    // Runs the dialog for layer; act drives it while it is shown.
    bool Run(ThsMapCustomLayer* layer, const std::function<void(TCustomForm*)>& act)
    {
        // The steps are copied into the queued action, which finds the dialog by name once it is
        // on screen and hands it over.
        test_driver::QueueIdleAction([act] {
            TCustomForm* form = form_test_driver::FindForm("fmLayerPropsDlg");
            ASSERT_NE(form, nullptr);
            act(form);
        });
        // Should the steps leave the dialog open, it is cancelled rather than left waiting.
        test_driver::QueueIdleAction([] {
            // Runs after the steps above, so it finds a form only if they left it open. Without
            // the cancel, the modal call below would not return.
            if (TCustomForm* form = form_test_driver::FindForm("fmLayerPropsDlg")) {
                ADD_FAILURE() << "the dialog stayed open";
                form->SetModalResult(mrCancel);
            }
        });
        // Returns when the dialog has closed, so both actions are queued before it. An exception
        // raised on confirming passes straight through, and the teardown then drops whatever is
        // still queued.
        const bool confirmed = ShowLayerPropsDlg(layer);
        // The dialog may close before the second step runs: it must not wait for the next one.
        test_driver::ClearIdleActions();
        return confirmed;
    }
    static TControl* Control(TCustomForm* form, const char* name)
    {
        TControl* control = form_test_driver::FindControl(form, name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Puts the text straight into the edit without keys or focus, so it works whichever control
    // has the focus.
    static void Type(TCustomForm* form, const char* edit, const AnsiString& text)
    {
        static_cast<TEdit*>(Control(form, edit))->SetText(text);
    }
    // OK stays off until a setting changes, so the tests change something before they call this.
    static void Confirm(TCustomForm* form) { form_test_driver::Click(Control(form, "btnOK")); }
};

TEST_F(LayerPropsDialogTest, OpensWithTheLayersSettingsAndOKOffUntilSomethingChanges)
{
    ThsMapLayer* layer = AddLayer(FMap, 42, "roads");
    layer->SetFont({"Arial", 6, 0, clNone, 0, 2, 0});
    // The starting values are the opposite of what is expected, so the checks fail if the steps
    // never ran.
    bool okAtFirst = true;
    bool okAfterChange = false;
    bool italic = false;
    bool bold = true;
    AnsiString number;
    const bool confirmed = Run(layer, [&](TCustomForm* form) {
        okAtFirst = Control(form, "btnOK")->GetEnabled();
        number = form_test_driver::ReadText(Control(form, "eLayerNo"));
        italic = static_cast<TSpeedButton*>(Control(form, "sbFontItalic"))->GetDown();
        bold = static_cast<TSpeedButton*>(Control(form, "sbFontBold"))->GetDown();
        // Ticks the box, which was off in the new layer; this one change is what turns OK on.
        form_test_driver::Click(Control(form, "cbLayerEditable"));
        okAfterChange = Control(form, "btnOK")->GetEnabled();
        Confirm(form);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okAfterChange);
    EXPECT_EQ(number, "42");
    EXPECT_TRUE(italic) << "style 6";
    EXPECT_FALSE(bold);
    EXPECT_TRUE(layer->GetFlag(kLayerEditable));
    EXPECT_EQ(layer->GetFont().Style, 6) << "written back unchanged";
    EXPECT_EQ(layer->GetFont().Alignment, 2);
}

// The dialog opens with the keys in the name: a name typed at once and Return rename the layer.
TEST_F(LayerPropsDialogTest, ANameTypedAsTheDialogAppearsAndReturnRenameTheLayer)
{
    ThsMapLayer* layer = AddLayer(FMap, 42, "roads");
    const bool confirmed = Run(layer, [](TCustomForm*) {
        // No control is focused and no text is cleared first, so the result is exactly the new
        // name only if the old one is selected when the dialog opens.
        form_test_driver::TypeText("rivers");
        form_test_driver::PressKey(VK_RETURN);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(layer->GetName(), "rivers");
}

// Confirming after a change that is taken back again writes every setting as the layer had it:
// each control gives back what it was filled with, even where it cannot show the value.
TEST_F(LayerPropsDialogTest, ConfirmingWithoutRealChangesWritesEverySettingBackAsItWas)
{
    ThsMapLayer* layer = AddLayer(FMap, 42, "roads");
    layer->SetFlag(kLayerSelectable, false);
    layer->SetFlag(kLayerEditable, true);
    layer->SetUseScale(true);
    // Has more digits than a short display would keep, so reading it back from rounded text would
    // change the value.
    layer->SetScaleMin(1234.567f);
    layer->SetScaleMax(50000);
    layer->SetSignType(164);
    layer->SetSignColor(0x00AA00);
    layer->SetSignSize(12);
    layer->SetPen({2, 6, 0x445566}); // a pen style the list does not name
    layer->SetDoubleLine(true);
    layer->SetPen2({4, 1, clNone});
    layer->SetLineScalable(true);
    layer->SetLineMetricWidth(0.125f);
    layer->SetBrush({clBtnFace, 0x0000FF, 3});
    layer->SetFont({"Нет такого шрифта"_cp, 5, 0x112233, clNone, 2, 1, 30});
    layer->SetLabelLineStyle(2);
    // The whole layer is kept as bytes, so the comparison also covers settings that have no check
    // of their own below.
    TMemoryStream before;
    layer->SaveToStream(&before);
    const bool confirmed = Run(layer, [&](TCustomForm* form) {
        // Two clicks leave the flag as it was, but the first of them turns OK on, so the dialog
        // can be confirmed and writes everything back.
        form_test_driver::Click(Control(form, "cbLayerEditable"));
        form_test_driver::Click(Control(form, "cbLayerEditable"));
        Confirm(form);
    });
    EXPECT_TRUE(confirmed);
    TMemoryStream after;
    layer->SaveToStream(&after);
    EXPECT_EQ(StreamBytes(after), StreamBytes(before));
    // The byte comparison says only that something differs; these checks name the settings most
    // likely to be lost on the way through the controls.
    EXPECT_EQ(layer->GetFont().Name, "Нет такого шрифта"_cp);
    EXPECT_FLOAT_EQ(layer->GetScaleMin(), 1234.567f);
    EXPECT_FLOAT_EQ(layer->GetLineMetricWidth(), 0.125f);
    EXPECT_EQ(layer->GetPen().Style, 6);
}

TEST_F(LayerPropsDialogTest, ColoursRoundTripAndAreChosenOrClearedThroughTheirButtons)
{
    ThsMapLayer* layer = AddLayer(FMap, 1, "area");
    // clBtnFace is a symbolic system colour; turning it into the RGB value it stands for at the
    // moment would lose its link to the system's settings.
    layer->SetBrush({clBtnFace, 0x00FF00, 2});
    layer->SetSignColor(clNone);
    const bool confirmed = Run(layer, [&](TCustomForm* form) {
        // The colour dialog opens inside the click on the next line, so its answer has to be ready
        // by then.
        SetNextDialogAnswer(AnswerColorDialog(0x123456));
        form_test_driver::Click(Control(form, "sbLineColor"));
        form_test_driver::Click(Control(form, "sbAreaBackColorClear"));
        Confirm(form);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(layer->GetPen().Color, 0x123456) << "chosen";
    EXPECT_EQ(layer->GetBrush().BackColor, clNone) << "cleared";
    EXPECT_EQ(layer->GetBrush().Color, clBtnFace) << "a system colour comes back as itself";
    EXPECT_EQ(layer->GetSignColor(), clNone) << "so does no colour";
}

// Each "C" button clears the colour on its own row and no other.
TEST_F(LayerPropsDialogTest, EachClearButtonClearsItsOwnColour)
{
    struct Case
    {
        const char* button;
        int colour; // index into the colours read below
    };
    const Case cases[] = {{"sbLineColorClear", 0},    {"SpeedButton2", 1},     {"sbAreaColorClear", 2},
                          {"sbAreaBackColorClear", 3}, {"sbFontColorClear", 4}, {"sbFontBackColorClear", 5},
                          {"sbSignColorClear", 6}};
    // The order of this list defines the index in the cases: sbAreaColorClear has 2, which is the
    // brush colour here.
    const auto colours = [](ThsMapCustomLayer* layer) {
        return std::vector<TColor>{layer->GetPen().Color,      layer->GetPen2().Color,
                                   layer->GetBrush().Color,    layer->GetBrush().BackColor,
                                   layer->GetFont().Color,     layer->GetFont().BackColor,
                                   layer->GetSignColor()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each round adds another layer with id 1. The checks go through the returned pointer, so
        // the repeated id does not matter.
        ThsMapLayer* layer = AddLayer(FMap, 1, "colours");
        // Seven different colours make a button that clears the wrong row visible. For index 2 the
        // expected list is 1, 2, clNone, 4, 5, 6, 7.
        layer->SetPen({1, 0, 0x000001});
        layer->SetPen2({1, 0, 0x000002});
        layer->SetBrush({0x000003, 0x000004, 0});
        layer->SetFont({"", 0, 0x000005, 0x000006, 0, 0, 0});
        layer->SetSignColor(0x000007);
        std::vector<TColor> expected = colours(layer);
        expected[std::size_t(c.colour)] = clNone;
        Run(layer, [&](TCustomForm* form) {
            form_test_driver::Click(Control(form, c.button));
            Confirm(form);
        });
        EXPECT_EQ(colours(layer), expected);
    }
}

TEST_F(LayerPropsDialogTest, ShowsItsTexts)
{
    struct Case
    {
        const char* control;
        AnsiString text;
    };
    const Case cases[] = {
        {"gbLayer", "Слой"_cp},
        {"cbLayerVisible", "Видимый"_cp},
        {"cbLayerSelectable", "Выделяемый"_cp},
        {"cbLayerEditable", "Изменяемый"_cp},
        {"cbUseScale", "Ограничение масштаба"_cp},
        {"gbLine", "Линейные объекты"_cp},
        {"cbDoubleLine", "Вторая линия"_cp},
        {"cbLineScalable", "Масштабировать линии"_cp},
        {"gbArea", "Площадные объекты"_cp},
        {"lAreaColor", "Цвет"_cp},
        {"lAreaBackColor", "Цвет (back)"_cp},
        {"gbText", "Текстовые объекты"_cp},
        {"lFontColor", "Цвет"_cp},
        {"lFontBackColor", "Цвет фона"_cp},
        {"gbPoint", "Точечные объекты"_cp},
        {"lSignColor", "Цвет"_cp},
        {"GroupBox1", "Объекты"_cp},
        {"btnObjectList", "Список"_cp},
        {"btnCancel", "Отмена"_cp},
    };
    ThsMapLayer* layer = AddLayer(FMap, 1, "texts");
    Run(layer, [&](TCustomForm* form) {
        EXPECT_EQ(form->GetCaption(), "Свойства слоя"_cp);
        for (const Case& c : cases)
            EXPECT_EQ(form_test_driver::ReadCaption(Control(form, c.control)), c.text) << c.control;
        auto* signs = static_cast<TComboBox*>(Control(form, "cbSignType"));
        EXPECT_EQ(signs->GetItems()->Count(), 223);
        EXPECT_EQ(signs->GetFont()->GetName(), "Wingdings") << "the signs are shown as they are drawn";
        // The texts are only read, so the dialog is cancelled here, before the second step of Run
        // would report it as left open.
        form->SetModalResult(mrCancel);
    });
}

// The style combos draw a sample of each item: a line in the item's pen style, a box in its brush
// style.
TEST_F(LayerPropsDialogTest, StyleItemsDrawTheirSamples)
{
    ThsMapLayer* layer = AddLayer(FMap, 1, "area");
    Run(layer, [&](TCustomForm* form) {
        auto* dialog = static_cast<TfmLayerPropsDlg*>(form);
        auto* lines = static_cast<TComboBox*>(Control(form, "cbLineStyle"));
        auto* fills = static_cast<TComboBox*>(Control(form, "cbAreaFillStyle"));
        // The draw handlers are called directly with this rectangle, so the test knows where each
        // sample lies without dropping the lists down. Its middle line is y = 9.
        const TRect item{0, 0, 100, 18};
        // Reads from the control's own window, where the handler has just drawn. The device
        // context is released again after each pixel.
        const auto pixel = [](TWinControl* control, int x, int y) {
            HDC dc = GetDC(control->GetHandle());
            const COLORREF value = GetPixel(dc, x, y);
            ReleaseDC(control->GetHandle(), dc);
            return value;
        };
        // Counts black pixels on the middle line from x = 4 to 21. That is 18 places, so an
        // unbroken line gives 18.
        const auto inkAlongMiddle = [&](TWinControl* control) {
            int ink = 0;
            for (int x = 4; x < 22; ++x)
                ink += pixel(control, x, 9) == 0;
            return ink;
        };
        dialog->cbLineStyleDrawItem(lines, 0, item, {});
        EXPECT_EQ(inkAlongMiddle(lines), 18) << "solid";
        // Drawn over the solid sample in the same place, so the gaps show only if the handler
        // clears the item first. The clear style below needs this as well.
        dialog->cbLineStyleDrawItem(lines, 2, item, {});
        const int dotted = inkAlongMiddle(lines);
        EXPECT_GT(dotted, 0);
        EXPECT_LT(dotted, 18) << "dotted";
        dialog->cbLineStyleDrawItem(lines, 5, item, {});
        EXPECT_EQ(inkAlongMiddle(lines), 0) << "clear";

        dialog->cbAreaFillStyleDrawItem(fills, 0, item, {});
        EXPECT_EQ(pixel(fills, 12, 9), COLORREF(0)) << "solid fill";
        dialog->cbAreaFillStyleDrawItem(fills, 1, item, {});
        // The point 12,9 lies inside the box and 2,2 on its frame, so an empty fill is told apart
        // from a sample that was not drawn.
        EXPECT_EQ(pixel(fills, 12, 9), COLORREF(0xFFFFFF)) << "clear fill";
        EXPECT_EQ(pixel(fills, 2, 2), COLORREF(0)) << "inside its black frame";
        form->SetModalResult(mrCancel);
    });
}

TEST_F(LayerPropsDialogTest, NoSignChosenKeepsTheOldSign)
{
    ThsMapLayer* layer = AddLayer(FMap, 1, "points");
    layer->SetSignType(20); // outside the list: shown as no choice
    Run(layer, [&](TCustomForm* form) {
        EXPECT_EQ(static_cast<TComboBox*>(Control(form, "cbSignType"))->GetItemIndex(), -1);
        // Another setting has to change to turn OK on, and that confirmation must not write the
        // missing choice of -1 over sign 20.
        Type(form, "eLayerName", "points2");
        Confirm(form);
    });
    EXPECT_EQ(layer->GetName(), "points2");
    EXPECT_EQ(layer->GetSignType(), 20);
}

TEST_F(LayerPropsDialogTest, ABadNumberIsRefusedBeforeAnythingIsWritten)
{
    ThsMapLayer* layer = AddLayer(FMap, 5, "roads");
    // The conversion error leaves the modal call and passes through Run. The name was valid and
    // typed first, yet it must not be written, so the number has to be checked before the first
    // setting is stored.
    EXPECT_THROW(Run(layer,
                     [&](TCustomForm* form) {
                         Type(form, "eLayerName", "renamed");
                         Type(form, "eLayerNo", "5x");
                         Confirm(form);
                     }),
                 EConvertError);
    EXPECT_EQ(layer->GetName(), "roads");
    EXPECT_EQ(layer->GetId(), 5);
    EXPECT_EQ(form_test_driver::FindForm("fmLayerPropsDlg"), nullptr) << "freed";
}

TEST_F(LayerPropsDialogTest, CancelChangesNothingAndThePositionIsStored)
{
    ThsMapLayer* layer = AddLayer(FMap, 5, "roads");
    const bool confirmed = Run(layer, [&](TCustomForm* form) {
        Type(form, "eLayerName", "renamed");
        // Moves the dialog but keeps its size; the placement is stored although the dialog is
        // cancelled.
        form->SetBounds(50, 40, form->GetWidth(), form->GetHeight());
        form_test_driver::Click(Control(form, "btnCancel"));
    });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(layer->GetName(), "roads");
    TRegistry registry(KEY_READ);
    ASSERT_TRUE(registry.OpenKeyReadOnly(kMapKey + "\\Свойства слоя"_cp));
    EXPECT_TRUE(registry.ValueExists("NormPos"));
}

} // namespace

TEST_F(LayerPropsDialogTest, BoundsAreShownAtSinglePrecisionEachInItsOwnPlace)
{
    struct Case
    {
        TFloatRect Bounds;
        std::vector<AnsiString> Shown; // empty: only the places and the values are checked
    };
    // The first case fixes the texts: seven significant digits, with fewer decimals as the whole
    // part grows, so 2943.932373 becomes 2943,932.
    const Case cases[] = {
        {{816.1355590820312f, 441.02020263671875f, 2943.932373046875f, 2382.320556640625f},
         {"816,1356", "441,0202", "2943,932", "2382,321"}},
        // Values whose seven digits would run into the next one get fewer digits.
        {{0.0001234568f, -0.0001234568f, 12345.67f, 1.234567e-9f}, {}},
        {{-1.234567e30f, -9876543.0f, 3.4e38f, 0.5f}, {}},
    };
    for (const Case& c : cases) {
        ThsMapLayer* layer = AddLayer(FMap, 3, "streets", {c.Bounds});
        std::vector<AnsiString> shown;
        std::vector<TRect> places;
        Integer boxWidth = 0;
        Run(layer, [&](TCustomForm* form) {
            // The names follow the order left, top, right, bottom, which is the order of the
            // expected texts and of the values compared at the end.
            for (const char* name : {"lX1", "lY1", "lX2", "lY2"}) {
                TControl* label = Control(form, name);
                shown.push_back(form_test_driver::ReadCaption(label));
                places.push_back(label->GetBoundsRect());
                boxWidth = label->GetParent()->GetClientWidth();
            }
            // What the user sees of the object box, for a look.
            form->Repaint();
            TControl* box = Control(form, "GroupBox1");
            const TRect r = box->GetBoundsRect();
            TBitmap picture;
            picture.SetPixelFormat(pf32bit);
            picture.SetSize(r.Width(), r.Height());
            HDC window = GetDC(form->GetHandle());
            BitBlt(picture.GetCanvas()->GetHandle(), 0, 0, r.Width(), r.Height(), window, r.Left, r.Top, SRCCOPY);
            ReleaseDC(form->GetHandle(), window);
            SaveSurfaceAsPng(picture.GetHandle(), "layer_props_bounds.png");
            form->SetModalResult(mrCancel);
        });
        if (!c.Shown.empty()) {
            EXPECT_EQ(shown, c.Shown);
        }
        const float values[] = {c.Bounds.Left, c.Bounds.Top, c.Bounds.Right, c.Bounds.Bottom};
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Each label must end before the next one begins. The last has no neighbour and is
            // held only by the width of the box.
            if (i + 1 < places.size()) {
                EXPECT_LT(places[i].Right, places[i + 1].Left) << shown[i] << " runs into " << shown[i + 1];
            }
            EXPECT_LE(places[i].Right, boxWidth) << shown[i];
            const double read = StrToFloat(shown[i]);
            // One per cent leaves room for labels that had to drop digits, while a lost sign,
            // exponent or place still fails.
            EXPECT_NEAR(read, values[i], std::abs(values[i]) * 0.01) << shown[i];
        }
        // The next case adds its layer under the same id 3, so this one goes first; its pointer is
        // not used after this.
        FMap.RemoveLayerById(3);
    }
}
