#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <span>
#include <string_view>

class Variant;

// One communication record as the list report looks at it.
struct ListCommEntry
{
    Integer Kind = 0;
    std::string_view Number;
};

// The phone, fax and e-mail columns of one organisation's row.
struct ListComms
{
    AnsiString Phone;
    AnsiString Fax;
    AnsiString EMail;
};

// The first phone (kinds 1, 4, 7), fax (2, 6) and e-mail (8) of records in their order. A number
// written as the "no number" filler "000 0000" stands for none, so a later real number is taken.
ListComms ChooseListComms(std::span<const ListCommEntry> records);

// The data source and values of the found-list report: it walks the shown rows of the organisation
// list with a row counter of its own and answers the report's variables for the current row. The
// main window's ListDataset and ListReport handlers forward here.
class ListReportSource
{
public:
    // The title and footer texts of this print: the search description and the window's caption.
    // Where no search narrowed the list (none ran, or one with every field empty) the description
    // is empty and the list holds every organisation of the region: the title says so.
    void SetTexts(const AnsiString& title, const AnsiString& footer);

    void First();
    void Next();
    void Prior();
    // The end is tested before any row is read, so an empty list prints no row.
    bool IsEof() const;
    Integer GetRow() const { return FRow; }

    // Answers "Name", "Address", "Phone", "Fax", "EMail", "ListTitle" and "ListFooter"; false for
    // other names, which the report engine answers.
    bool GetValue(const AnsiString& name, Variant& value) const;

private:
    void ReadRow();

    Integer FRow = 0;
    bool FHasRow = false;
    AnsiString FTitle, FFooter;
    AnsiString FName, FAddress;
    ListComms FComms;
};
