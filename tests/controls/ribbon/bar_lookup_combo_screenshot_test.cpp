// A two-column lookup grid dropped down over Cyrillic data: from a toolbar in the Office 2003 look
// and from a ribbon group in the skinned look, side by side.
#include "controls/bars/bar_manager.h"
#include "controls/ribbon/bar_db_items_unit.h"
#include "controls/ribbon/bar_lookup_combo.h"
#include "controls/ribbon/bar_lookup_grid.h"
#include "platform/forms/data_source.h"
#include "platform/forms/mem_data_set.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/gdi/blits.h"
#include "tests/controls/foundation/foundation_test_support.h"
#include "tests/controls/ribbon/ribbon_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Both combos of the picture look up the same in-memory organisations through the one Source, so
// they share a single cursor. The base fixture provides the ribbon form and its manager. This
// class adds the records, the data source and a second form, and takes them down again in the
// reverse order of use.
class LookupComboScreenshot : public RibbonTest
{
protected:
    void SetUp() override
    {
        RibbonTest::SetUp();
        InitializeBarDBItemsUnit();
        Organisations.AddField("Id", ftInteger);
        Organisations.AddField("Name", ftString, 18);
        Organisations.AddField("Phone", ftString, 9);
        Organisations.Open();
        const char* const rows[][2] = {
            {"Аптека «Здоровье»", "20-14-55"},  {"Библиотека им. Ломоносова", "21-30-02"},
            {"Гостиница «Двина»", "28-85-11"},  {"Драмтеатр", "20-84-97"},
            {"Краеведческий музей", "20-75-98"}, {"Поликлиника № 1", "65-03-40"},
            {"Почтамт", "21-70-10"},            {"Речной вокзал", "20-43-27"},
            {"Ювелирный салон", "20-11-05"},
        };
        // Ids count up from 1 in the order of the rows, so a key equals its record number: key 5
        // is the museum, the fifth row.
        Integer id = 1;
        for (const auto& row : rows)
            Organisations.AppendRecord({id++, AnsiString(Utf8ToCp1251(row[0])), AnsiString(Utf8ToCp1251(row[1]))});
        // Appending leaves the cursor away from the start. Going back to the first record means
        // that a grid opening on the fifth does so because of the key.
        Organisations.First();
        Source.SetDataSet(&Organisations);
    }
    void TearDown() override
    {
        // The forms go first because the combos on them still point at Source. Office is null when
        // an early assertion ended the test, and deleting null does nothing.
        delete Office;
        Office = nullptr;
        delete Form;
        Form = nullptr;
        Source.SetDataSet(nullptr);
        FinalizeBarDBItemsUnit();
        RibbonTest::TearDown();
    }
    // The field names are set before the source, and the key comes last, when there is a list to
    // find it in.
    TdxBarLookupCombo* NewLookup(TdxBarManager* manager, const char* name)
    {
        auto* combo = static_cast<TdxBarLookupCombo*>(manager->CreateItem(ClassOf<TdxBarLookupCombo>()));
        combo->SetName(name);
        combo->SetCaption("Организация"_cp);
        combo->SetWidth(190);
        combo->SetKeyField("Id");
        combo->SetListField("Name;Phone");
        combo->SetListSource(&Source);
        combo->SetKeyValue(5);
        return combo;
    }
    // An item has one control for each link that shows it, so the links are searched for a lookup
    // control. The cast gives null for a link without one. The pump lets the opened grid paint
    // before it is copied; null tells the caller that nothing was dropped down.
    static TdxBarLookupComboControl* DropDown(TdxBarLookupCombo* combo)
    {
        for (Integer i = 0; i < combo->GetLinkCount(); ++i)
            if (auto* control = dynamic_cast<TdxBarLookupComboControl*>(combo->GetLink(i)->GetControl())) {
                control->SetDroppedDown(true);
                test_driver::PumpUntilIdle();
                return control;
            }
        return nullptr;
    }

    TMemDataSet Organisations;
    TDataSource Source{nullptr};
    TForm* Office = nullptr;
};

TEST_F(LookupComboScreenshot, TwoColumnGridInTheOffice2003AndRibbonLooks)
{
    // The ribbon look: the combo in a group of a tab.
    NewRibbonForm(460, 330);
    Form->SetCaption("Справочник"_cp);
    TdxRibbonTab* tab = AddTab("Поиск"_cp);
    TdxBar* bar = NewBar("Search");
    bar->SetCaption("Организации"_cp);
    TdxBarLookupCombo* ribbonCombo = NewLookup(Manager, "lcRibbon");
    bar->GetItemLinks()->AddItem(ribbonCombo);
    AddGroup(tab, bar);
    Ribbon->SetActiveTab(tab);
    test_driver::PumpUntilIdle();
    TdxBarLookupComboControl* ribbonControl = DropDown(ribbonCombo);
    ASSERT_NE(ribbonControl, nullptr);
    ASSERT_TRUE(ribbonCombo->GetDroppedDown());
    HWND ribbonGrid = ribbonCombo->GetGrid()->Handle();

    // The Office 2003 look: the same combo on a toolbar of a plain form.
    Office = new TForm(nullptr);
    Office->SetBounds(540, 50, 460, 330);
    Office->SetCaption("Справочник"_cp);
    auto* officeManager = new TdxBarManager(Office);
    officeManager->SetStyle(bmsOffice11);
    TdxBar* toolbar = officeManager->GetBars()->AddBar();
    toolbar->SetCaption("Поиск"_cp);
    TdxBarLookupCombo* officeCombo = NewLookup(officeManager, "lcOffice");
    officeCombo->SetShowCaption(true);
    toolbar->GetItemLinks()->AddItem(officeCombo);
    toolbar->SetDockingStyle(dsTop);
    toolbar->SetVisible(true);
    Office->Show();
    test_driver::PumpUntilIdle();
    TdxBarLookupComboControl* officeControl = DropDown(officeCombo);
    ASSERT_NE(officeControl, nullptr);
    ASSERT_TRUE(officeCombo->GetDroppedDown());
    HWND officeGrid = officeCombo->GetGrid()->Handle();
    EXPECT_EQ(officeCombo->GetGrid()->GetFieldList().size(), 2u);
    // The active record counts from the grid's first shown row and FirstRecord is the record in
    // that row. Their sum is a position counted from zero, so key 5 gives 4.
    EXPECT_EQ(officeCombo->GetGrid()->GetActiveRecord() + officeCombo->GetGrid()->GetDataLink()->FirstRecord(), 4)
        << "the grid opens on the key's record";

    // The rectangles are in screen coordinates and the ribbon form's corner becomes the sheet's
    // origin. The width therefore relies on the Office form standing to the right: from 40 to 1000
    // gives 960, plus a margin of 10.
    RECT ribbonRect, officeRect;
    ::GetWindowRect(Form->Handle(), &ribbonRect);
    ::GetWindowRect(Office->Handle(), &officeRect);
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(officeRect.Right - ribbonRect.Left + 10, std::max(ribbonRect.Bottom, officeRect.Bottom) - ribbonRect.Top + 10);
    TCanvas* c = sheet.GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect({0, 0, sheet.GetWidth(), sheet.GetHeight()});
    // Each grid follows its own form because a later copy covers an earlier one. In the other
    // order the form would paint over its drop-down.
    for (HWND wnd : {Form->Handle(), ribbonGrid, Office->Handle(), officeGrid}) {
        RECT r;
        ::GetWindowRect(wnd, &r);
        CopyWindowAt(wnd, sheet, r.Left - ribbonRect.Left, r.Top - ribbonRect.Top);
    }
    SaveScreenshot(sheet, "bar_lookup_combo");
    officeControl->SetDroppedDown(false);
    ribbonControl->SetDroppedDown(false);
}
} // namespace
