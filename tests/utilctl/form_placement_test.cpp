/*
 * Drives forms that carry a placement component through show, move, close and destruction, then
 * looks at the registry or an ini file to see what was kept. The fixture reads a form from a text
 * description, or a test builds one in code; the component restores on Show and saves on Close or
 * when a shown form is destroyed. Round-trip tests then make a second form from the same
 * description, so that only the store can carry values across. Forms still listed in the fixture
 * are deleted at tear-down, so a test that destroys one earlier must do it through Free.
 */
#include "utilctl/form_placement.h"

#include "platform/classes/form_reader.h"
#include "platform/classes/ini_files.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/menus.h"
#include "tests/utilctl/placement_test_support.h"
#include "utilctl/ini_link.h"
#include "utilctl/store_routines.h"
#include "utilctl/utility_routines.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// Must name the same key as the IniFileName lines in the descriptions, which spell it with single
// backslashes because they stand in raw strings. A section becomes a subkey below it.
const AnsiString kMapKey = "\\Software\\Тальвир\\Карта"_cp;

class FormPlacementTest : public PlacementTest
{
protected:
    void SetUp() override
    {
        PlacementTest::SetUp();
        RegisterPlacementClasses();
    }
    void TearDown() override
    {
        // Destroying a form that is still shown saves its placement, so the forms go first, while
        // the classes and the base fixture's set-up are still there.
        for (TForm* form : FForms)
            delete form;
        UnregisterPlacementClasses();
        PlacementTest::TearDown();
    }
    // A form read from a description; its placement component takes over the form's events
    // when it is loaded, as on a real dialog.
    TForm* LoadForm(const std::string& body, const std::function<void(TForm*)>& beforeLoading = {})
    {
        auto* form = new TForm(nullptr);
        // Listed before the description is read, so that TearDown still deletes the form if
        // reading throws.
        FForms.push_back(form);
        // Runs before the placement component exists. A handler bound here is already on the form
        // when the component takes over the events, which is what the refused-close test relies
        // on.
        if (beforeLoading)
            beforeLoading(form);
        // The body lands inside the form's object, so it has to end with a line break before the
        // closing "end". The bounds 100, 80, 300, 200 are what a form keeps when nothing is
        // restored.
        ReadComponentText(form, "object fmLayerDlg: TForm\n  Left = 100\n  Top = 80\n  Width = 300\n"
                                "  Height = 200\n" + body + "end\n");
        return form;
    }
    void Free(TForm* form)
    {
        // Taken off the list first, or TearDown would delete the form a second time.
        std::erase(FForms, form);
        delete form;
    }
    template <typename T = TFormPlacement>
    static T* PlacementOf(TForm* form, const char* name = "fsLayerDlg")
    {
        // A component of another class gives null. Callers use the result unchecked, so the name
        // and T have to match the description.
        return dynamic_cast<T*>(form->FindComponent(name));
    }
    static TRect BoundsOf(TForm* form)
    {
        // Bounds takes a width and a height while TRect holds edges: 140, 90, 320, 240 becomes the
        // rectangle from (140, 90) to (460, 330).
        return Bounds(form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight());
    }

    // Forms made without an owner; this list is what gets them deleted.
    std::vector<TForm*> FForms;
};

// The layer manager's storage: the settings store under the map's key.
const std::string kRegistryStorage = R"(
  object fsLayerDlg: TFormStorage
    IniFileName = '\Software\Тальвир\Карта'
    IniSection = 'Слои'
    UseRegistry = True
  end
)";

TEST_F(FormPlacementTest, PlacementRoundTripsThroughTheSettingsStore)
{
    TForm* form = LoadForm(kRegistryStorage);
    form->Show();
    form->SetBounds(140, 90, 320, 240);
    form->Close();
    Free(form);
    // Comes after the form is closed and freed, so its save is complete. The values checked below
    // have to outlast this call.
    RestartSettings();

    TRegistry registry(KEY_READ);
    // Looks at the raw values in the section's subkey, without the component, so a save and a
    // restore that agree on a wrong name would still fail.
    ASSERT_TRUE(registry.OpenKeyReadOnly(kMapKey + "\\Слои"_cp));
    for (const char* name : {"FormVersion", "Flags", "ShowCmd", "PixelsPerInch", "MinMaxPos", "NormPos",
                             "NormPos(800x600)", "Visible"})
        EXPECT_TRUE(registry.ValueExists(name)) << name;

    form = LoadForm(kRegistryStorage);
    form->Show();
    // The description says 100, 80, 300, 200, so these bounds can only have come from the store.
    EXPECT_EQ(BoundsOf(form), Bounds(140, 90, 320, 240));
    EXPECT_TRUE(PlacementOf(form)->IsRestored());
}

TEST_F(FormPlacementTest, PlacementAndLinksRoundTripThroughAnIniFile)
{
    const std::string body = "  object fsLayerDlg: TFormPlacement\n    IniFileName = '" + IniFile("layers.ini") +
                             "'\n    IniSection = 'Layers'\n  end\n";
    std::vector<std::string> log;
    // The links are locals: the first form is freed before them, while the second one lives on
    // until TearDown, after they are gone. Both orders of destruction are exercised.
    TIniLink first;
    TIniLink second;
    auto attach = [&](TForm* form) {
        first.OnSave = TNotifyEvent([&](TObject* sender) {
            auto* link = static_cast<TIniLink*>(sender);
            log.push_back("first save " + link->RootSection());
            // RootSection already ends in a backslash, so adding "Grid" gives the nested section
            // "Layers\Grid" that is read back from the file below.
            StoreWriteInteger(link->StoreObject(), link->RootSection() + "Grid", "Item0", 77);
        });
        first.OnLoad = TNotifyEvent([&](TObject* sender) {
            auto* link = static_cast<TIniLink*>(sender);
            // The default 0 tells the two runs apart: the log says "first load 0" while nothing is
            // stored and "first load 77" after the save.
            log.push_back("first load " +
                          std::to_string(StoreReadInteger(link->StoreObject(), link->RootSection() + "Grid", "Item0", 0)));
        });
        second.OnSave = TNotifyEvent([&](TObject*) { log.push_back("second save"); });
        second.OnLoad = TNotifyEvent([&](TObject*) { log.push_back("second load"); });
        // The order of attaching is the order in which the logs below expect the links to be
        // called.
        first.AttachStore(PlacementOf(form));
        second.AttachStore(PlacementOf(form));
    };

    TForm* form = LoadForm(body);
    // Has to precede Show, because Show restores the placement and fires the links' OnLoad.
    attach(form);
    form->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"first load 0", "second load"}));
    form->SetBounds(60, 50, 280, 210);
    log.clear();
    form->Close();
    EXPECT_EQ(log, (std::vector<std::string>{"first save Layers\\", "second save"}));
    EXPECT_EQ(first.StoreObject(), nullptr);  // the store is open only while saving
    Free(form);
    // The link drops its pointer when the placement dies with its form; otherwise it would point
    // at freed memory.
    EXPECT_EQ(first.Placement(), nullptr);

    // Opened only after the form has closed, since a TMemIniFile reads the whole file when it is
    // constructed.
    TMemIniFile ini(IniFile("layers.ini"));
    // NormPos holds left, top, right and bottom: 60 + 280 = 340 and 50 + 210 = 260.
    EXPECT_EQ(ini.ReadString("Layers", "NormPos", ""), "60,50,340,260");
    EXPECT_EQ(ini.ReadInteger("Layers\\Grid", "Item0", 0), 77);

    log.clear();
    form = LoadForm(body);
    attach(form);
    form->Show();
    EXPECT_EQ(BoundsOf(form), Bounds(60, 50, 280, 210));
    EXPECT_EQ(log, (std::vector<std::string>{"first load 77", "second load"}));
}

TEST_F(FormPlacementTest, OlderStoredVersionRestoresNothingButTheNextSaveWritesEverything)
{
    const std::string body = "  object fsLayerDlg: TFormPlacement\n    IniFileName = '" + IniFile("v.ini") +
                             "'\n    Version = 2\n  end\n";
    {
        TIniFile ini(IniFile("v.ini"));
        // The description gives no IniSection, so the section takes the form's class name. Version
        // 1 is below the description's Version = 2, which is what makes the stored position
        // unusable.
        ini.WriteInteger("TForm", "FormVersion", 1);
        ini.WriteString("TForm", "NormPos", "10,10,110,110");
    }
    TForm* form = LoadForm(body);
    TIniLink link;
    bool linkLoaded = false;
    link.OnLoad = TNotifyEvent([&](TObject*) { linkLoaded = true; });
    link.AttachStore(PlacementOf(form));
    form->Show();
    // The stored 10,10,110,110 is ignored and the designed bounds stay.
    EXPECT_EQ(BoundsOf(form), Bounds(100, 80, 300, 200));
    EXPECT_FALSE(linkLoaded);
    // IsRestored tells that the restore step has run, not that it found anything to apply.
    EXPECT_TRUE(PlacementOf(form)->IsRestored());

    form->Close();
    TMemIniFile ini(IniFile("v.ini"));
    EXPECT_EQ(ini.ReadInteger("TForm", "FormVersion", 0), 2);
    // The designed bounds replace the old entry: 100 + 300 = 400 and 80 + 200 = 280.
    EXPECT_EQ(ini.ReadString("TForm", "NormPos", ""), "100,80,400,280");
}

TEST_F(FormPlacementTest, ReadingUnderAnotherRootCreatesNoKeyAnywhere)
{
    const std::string body = R"(
  object fsLayerDlg: TFormStorage
    IniFileName = '\Software\Тальвир\Карта'
    RegistryRoot = prLocalMachine
    UseRegistry = True
  end
)";
    TForm* form = LoadForm(body);
    form->Show();
    EXPECT_TRUE(PlacementOf(form)->IsRestored());
    // A single read outside the restore must also open the key for reading only and fall back to
    // the default.
    EXPECT_EQ(PlacementOf(form)->ReadSectionEntry("Anything", "none"), "none");
    for (HKEY root : {HKEY(HKEY_LOCAL_MACHINE), HKEY(HKEY_CURRENT_USER)}) {
        TRegistry registry(KEY_READ);
        registry.SetRootKey(root);
        // Tests the topmost key of the path, so a half-created path is noticed as well. This needs
        // a registry that is empty when the test starts.
        EXPECT_FALSE(registry.KeyExists("\\Software")) << "root " << std::hex << reinterpret_cast<std::uintptr_t>(root);
    }

    // Saving does create it, under the chosen root only.
    form->Close();
    TRegistry machine(KEY_READ);
    machine.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(machine.KeyExists(kMapKey + "\\TForm"));
    // No root is set here: TRegistry starts out at HKEY_CURRENT_USER, the root that must stay
    // untouched.
    TRegistry user(KEY_READ);
    EXPECT_FALSE(user.KeyExists("\\Software"));
}

TEST_F(FormPlacementTest, RefusedCloseSavesNothingAndDestructionSavesOnceAsVisible)
{
    // The form's handler captures both variables by reference, so they have to outlive the form.
    // allowClose stays false for the whole test.
    bool allowClose = false;
    int ownQueries = 0;
    TForm* form = LoadForm(R"(
  object fsLayerDlg: TFormStorage
    IniFileName = '\Software\Тальвир\Карта'
    IniSection = 'Свойства слоя'
    UseRegistry = True
  end
)",
                           [&](TForm* f) {
                               // The form's own handler, bound before the placement takes over.
                               f->OnCloseQuery = TCloseQueryEvent([&](TObject*, bool& canClose) {
                                   ++ownQueries;
                                   canClose = allowClose;
                               });
                           });
    int saves = 0;
    PlacementOf(form)->OnSavePlacement = TNotifyEvent([&](TObject*) { ++saves; });
    form->Show();
    form->SetBounds(30, 30, 300, 200);
    form->Close();
    // The placement's close query still asks the handler it took over from. That handler refuses,
    // so no save happens and the window stays up.
    EXPECT_EQ(ownQueries, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(IsWindowVisible(form->GetHandle()));

    // The form was never closed, so its destruction is the last chance to save, and it is still
    // visible at that moment.
    Free(form);
    EXPECT_EQ(saves, 1);
    TRegIniFile registry(kMapKey, KEY_READ);
    // Read with the default false, so true must really be stored. The position follows the last
    // move: 30 + 300 = 330 and 30 + 200 = 230.
    EXPECT_TRUE(registry.ReadBool("Свойства слоя"_cp, "Visible", false));
    EXPECT_EQ(registry.ReadString("Свойства слоя"_cp, "NormPos", ""), "30,30,330,230");
}

TEST_F(FormPlacementTest, ClosedFormIsNotSavedAgainWhenDestroyed)
{
    TForm* form = LoadForm(kRegistryStorage);
    int saves = 0;
    PlacementOf(form)->OnSavePlacement = TNotifyEvent([&](TObject*) { ++saves; });
    form->Show();
    form->Close();
    EXPECT_EQ(saves, 1);
    // Close has already saved, and a second save here would run on a form that is going away.
    Free(form);
    EXPECT_EQ(saves, 1);
    TRegIniFile registry(kMapKey, KEY_READ);
    // Read with the default true, so false must really be stored: the closing form counts as not
    // visible.
    EXPECT_FALSE(registry.ReadBool("Слои"_cp, "Visible", true));
}

TEST_F(FormPlacementTest, NeverShownFormIsNeverSaved)
{
    TForm* form = LoadForm(kRegistryStorage);
    Free(form);
    TRegistry registry(KEY_READ);
    // Not even the key may appear, so an empty section would fail too.
    EXPECT_FALSE(registry.KeyExists(kMapKey));
}

TEST_F(FormPlacementTest, PreventResizeBlocksSizingBordersAndGreysTheSystemMenu)
{
    TForm* form = LoadForm(R"(
  object fsLayerDlg: TFormPlacement
    PreventResize = True
    UseRegistry = True
  end
)");
    form->Show();
    const HWND wnd = form->GetHandle();
    EXPECT_FALSE(form->GetBorderIcons().Contains(biMaximize));
    // A point two pixels inside the right border, in screen coordinates as WM_NCHITTEST wants
    // them: 100 + 300 - 2 = 398 across and 80 + 100 = 180 down.
    const LPARAM rightBorder = MAKELPARAM(form->GetLeft() + form->GetWidth() - 2, form->GetTop() + 100);
    EXPECT_EQ(SendMessage(wnd, WM_NCHITTEST, 0, rightBorder), HTNOWHERE);

    MINMAXINFO info{};
    SendMessage(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Smallest and largest track size are both pinned to the current 300 x 200; one coordinate of
    // each is checked.
    EXPECT_EQ(info.ptMinTrackSize.X, 300);
    EXPECT_EQ(info.ptMaxTrackSize.Y, 200);

    // A system menu popping up (high word of lParam set): Size and Maximize turn grey.
    const HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_SIZE, "Size");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Maximize");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Minimize");
    SendMessage(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_TRUE(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(menu);

    PlacementOf(form)->SetPreventResize(false);  // the icons change: the window is made again
    test_driver::PumpUntilIdle();
    // The handle is asked for again because wnd named the window that was replaced. The same point
    // now counts as the sizing border.
    EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, rightBorder), HTRIGHT);
    EXPECT_TRUE(form->GetBorderIcons().Contains(biMaximize));
}

TEST_F(FormPlacementTest, SizeLimitsReachTheWindowThroughTheHook)
{
    TForm* form = LoadForm(R"(
  object fsLayerDlg: TFormPlacement
    MinMaxInfo.MinTrackWidth = 250
    MinMaxInfo.MaxTrackHeight = 400
    UseRegistry = True
  end
)");
    form->Show();
    MINMAXINFO info{};
    // Four different numbers, so a field that is overwritten or swapped shows up. Only the two
    // limits named in the description may change.
    info.ptMinTrackSize = {10, 11};
    info.ptMaxTrackSize = {900, 901};
    SendMessage(form->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.X, 250);
    EXPECT_EQ(info.ptMinTrackSize.Y, 11);  // no limit set: left as the window computed it
    EXPECT_EQ(info.ptMaxTrackSize.Y, 400);
    EXPECT_EQ(info.ptMaxTrackSize.X, 900);
}

TEST_F(FormPlacementTest, StoredPropertiesAndScrambledValuesRoundTrip)
{
    const std::string body = "  object fsLayerDlg: TFormStorage\n    IniFileName = '" + IniFile("props.ini") +
                             "'\n    StoredProps.Strings = ('pnInfo.Caption' 'pnGone.Caption')\n"
                             "    StoredValues = <\n      item\n        Name = 'Secret'\n        KeyString = 'k'\n"
                             "      end>\n  end\n  object pnInfo: TPanel\n    Caption = 'designed'\n  end\n";
    TForm* form = LoadForm(body);
    auto* storage = PlacementOf<TFormStorage>(form);
    EXPECT_EQ(storage->GetStoredProps()->Text(), "pnInfo.Caption\r\n");  // pnGone does not exist
    form->Show();
    // Changed after Show, because Show restores the stored properties.
    dynamic_cast<TPanel*>(form->FindComponent("pnInfo"))->SetCaption("changed");
    storage->SetStoredValue("Secret", Variant(AnsiString("pass")));
    form->Close();
    Free(form);

    TMemIniFile ini(IniFile("props.ini"));
    // The dot between component and property becomes an underscore in the entry's name.
    EXPECT_EQ(ini.ReadString("TForm", "pnInfo_Caption", ""), "changed");
    // A value with a KeyString is written scrambled with that key; the last check of the round
    // trip shows it coming back as plain text.
    EXPECT_EQ(ini.ReadString("TForm", "Secret", ""), ScrambleText("k", "pass"));

    form = LoadForm(body);
    form->Show();
    EXPECT_EQ(dynamic_cast<TPanel*>(form->FindComponent("pnInfo"))->GetCaption(), "changed");
    EXPECT_EQ(VarToStr(PlacementOf<TFormStorage>(form)->GetStoredValue("Secret")), "pass");

    // A component that goes takes its lines with it.
    delete form->FindComponent("pnInfo");
    EXPECT_EQ(PlacementOf<TFormStorage>(form)->GetStoredProps()->Count(), 0);
}

TEST_F(FormPlacementTest, StoredValueNamesAreUniqueIgnoringCase)
{
    TForm* form = LoadForm(kRegistryStorage);
    TStoredValues* values = PlacementOf<TFormStorage>(form)->GetStoredValues();
    // Setting a name that is not in the list yet adds an item for it, here at index 0.
    values->SetValue("Width", Variant(Integer(5)));
    auto* other = static_cast<TStoredValue*>(values->Add());
    try {
        other->SetName("WIDTH");
        FAIL() << "a duplicate name was accepted";
    } catch (const EStringListError& error) {
        EXPECT_EQ(error.Message(), "Список строк не допускает повторов"_cp);
    }
    // The lookup ignores case as well, and the first item keeps its place after the refused
    // rename.
    EXPECT_EQ(values->IndexOfName("width"), 0);
}

TEST_F(FormPlacementTest, PlacementMadeInCodeRestoresTheActiveControl)
{
    const AnsiString iniName = IniFile("active.ini");
    auto makeForm = [&] {
        auto* form = new TForm(nullptr);
        FForms.push_back(form);
        for (const char* name : {"edFirst", "edSecond"}) {
            auto* edit = new TEdit(form);
            // The active control is stored by name, so each edit needs one.
            edit->SetName(name);
            edit->SetParent(form);
        }
        auto* placement = new TFormPlacement(form);
        placement->SetIniFileName(iniName);
        placement->SetOptions(TPlacementOptions{fpPosition, fpActiveControl});
        // No reader loads this form, so the take-over has to be asked for before Show; without it
        // neither the restore nor the save would be triggered.
        placement->TakeOverFormEvents();
        return form;
    };
    TForm* form = makeForm();
    form->Show();
    // The second edit is chosen because a form's default focus would not land there.
    form->SetActiveControl(dynamic_cast<TWinControl*>(form->FindComponent("edSecond")));
    form->Close();
    Free(form);
    EXPECT_EQ(TMemIniFile(iniName).ReadString("TForm", "ActiveControl", ""), "edSecond");

    form = makeForm();
    form->Show();
    EXPECT_EQ(form->GetActiveControl(), form->FindComponent("edSecond"));
}
TEST_F(FormPlacementTest, SingleValuesOpenTheStoreOnlyForTheirCall)
{
    auto* form = new TForm(nullptr);
    FForms.push_back(form);
    auto* placement = new TFormPlacement(form);
    placement->SetIniFileName(IniFile("single.ini"));
    placement->SetIniSection("Map");
    placement->WriteSectionInteger("Zoom", 3);
    // Ini readers such as the Windows profile functions strip a pair of enclosing quotes, so a
    // value that has its own must still come back with them.
    placement->WriteSectionEntry("Title", "'quoted'");
    EXPECT_EQ(placement->StoreObject(), nullptr);
    // A new TMemIniFile reads from disk, so the write must have reached the file by the time the
    // call returned.
    EXPECT_EQ(TMemIniFile(IniFile("single.ini")).ReadString("Map", "Zoom", ""), "3");
    EXPECT_EQ(placement->ReadSectionInteger("Zoom", 0), 3);
    EXPECT_EQ(placement->ReadSectionEntry("Title", ""), "'quoted'");
    EXPECT_EQ(placement->ReadSectionEntry("Missing", "none"), "none");
}
}  // namespace
