/*
 * Gives lookup-combo tests a nine-row table in memory and helpers to drive a combo bound to it.
 * SetUp fills the table and puts a data source over it, NewLookup binds a combo to that source,
 * Focus shows the combo and clicks into it, and Selection reads what its editor has selected. All
 * combos of a test share the one source, and so its current row.
 */
#pragma once

#include "controls/ribbon/bar_db_items_unit.h"
#include "controls/ribbon/bar_lookup_combo.h"
#include "controls/ribbon/bar_lookup_grid.h"
#include "platform/forms/data_source.h"
#include "platform/forms/mem_data_set.h"
#include "tests/controls/ribbon/extra_items2_test_support.h"

#include <memory>

// Toolbars with the lookup combo registered and a small data set of towns: Id (key), Name and
// Region, the rows in Id order.
class LookupCombos : public ExtraItems2
{
protected:
    void SetUp() override
    {
        ExtraItems2::SetUp();
        Towns = std::make_unique<TMemDataSet>();
        Towns->AddField("Id", ftInteger);
        Towns->AddField("Name", ftString, 16);
        Towns->AddField("Region", ftString, 12);
        Towns->Open();
        const char* const rows[][2] = {
            {"Архангельск", "Поморье"}, {"Вологда", "Север"},     {"Котлас", "Поморье"},
            {"Мурманск", "Кольский"},   {"Онега", "Поморье"},     {"Петрозаводск", "Карелия"},
            {"Северодвинск", "Поморье"}, {"Сыктывкар", "Коми"},   {"Череповец", "Север"},
        };
        // Keys run from 1 to 9 in the order of the list, which is also the alphabetical order of
        // the names.
        Integer id = 1;
        for (const auto& row : rows)
            Towns->AppendRecord({id++, AnsiString(Utf8ToCp1251(row[0])), AnsiString(Utf8ToCp1251(row[1]))});
        // Appending moves the cursor, so it is put back on the row with Id 1 for a known start.
        Towns->First();
        Source = std::make_unique<TDataSource>(nullptr);
        Source->SetDataSet(Towns.get());
    }
    void TearDown() override
    {
        // Taken down from user to used: form, source, table. Form is cleared because the base
        // TearDown deletes it again.
        delete Form;
        Form = nullptr;
        Source.reset();
        Towns.reset();
        ExtraItems2::TearDown();
    }
    TdxBarLookupCombo* NewLookup(const char* name, const char* listField = "Name")
    {
        auto* combo = NewItem<TdxBarLookupCombo>(name);
        combo->SetWidth(160);
        combo->SetKeyField("Id");
        combo->SetListField(listField);
        combo->SetListSource(Source.get());
        return combo;
    }
    // Puts a toolbar with the combo up and gives its editor the focus.
    TdxBarLookupComboControl* Focus(TdxBarLookupCombo* combo)
    {
        Toolbar({combo});
        auto* control = ControlOf<TdxBarLookupComboControl>(combo);
        if (control != nullptr)
            test_driver::Click(PartCentre(control, kEditPartBox));
        return control;
    }
    // Start and end offsets of the selection, the end one past the last selected character; equal
    // values mean a bare caret.
    static std::pair<DWORD, DWORD> Selection(TdxBarLookupComboControl* control)
    {
        DWORD start = 0, end = 0;
        SendMessage(control->GetEditHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    std::unique_ptr<TMemDataSet> Towns;
    std::unique_ptr<TDataSource> Source;
};
