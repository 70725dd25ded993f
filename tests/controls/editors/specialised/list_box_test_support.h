/*
 * Supplies the list box tests with a shared Build, which makes the form the list's owner and adds
 * the cities in the unsorted order that their expected indexes rely on.
 */
#pragma once

#include "controls/editors/specialised/list_box.h"
#include "tests/controls/editors/specialised/specialised_test_support.h"

// A shown form with a list box of four cities.
class ListBoxFormTest : public SpecialisedFormTest
{
protected:
    TcxListBox* Build()
    {
        auto* list = new TcxListBox(Form);
        list->SetParent(Form);
        list->SetBounds(10, 10, 150, 120);
        for (const AnsiString& text : {"Архангельск"_cp, "Мурманск"_cp, "Тверь"_cp, "Псков"_cp})
            list->GetItems()->Add(text);
        ShowForm();
        return list;
    }
};
