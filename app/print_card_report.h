#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

class TStrings;
class TfrDataset;
class Variant;

// The card report's two data sources and its values: each rubric of the organisation (the master)
// prints the communication records kept for it (the detail). The card window's RubricDataSet,
// CommDataSet and CardReport handlers forward here; the communication list holds the card's
// organisation selected.
class CardReportSource
{
public:
    // The organisation's row in the organisation list and its rubric names (a link: the card
    // window owns the list and keeps it while the card is open).
    CardReportSource(Integer orgRow, const TStrings* rubricNames);

    void RubricFirst(TfrDataset& rubrics);
    void RubricNext(TfrDataset& rubrics);
    bool IsRubricEof(const TfrDataset& rubrics) const;
    void CommFirst(TfrDataset& comms);
    bool IsCommEof(const TfrDataset& comms) const;

    // Answers "OrgName", "OrgAddress", "RubricName", "Comms", "CommType", "Comment" and "OrgFooter"
    // (the publisher's notice) for the sources' current rows; false for other names.
    bool GetValue(const AnsiString& name, Variant& value, const TfrDataset& rubrics,
                  const TfrDataset& comms) const;

private:
    Integer RubricCount() const;

    Integer FOrgRow;
    const TStrings* FRubricNames;
};

// The text a communication record's comment prints as: none for kind 11, from its third character
// for kind 10 (whose first two hold a code), the comment itself for other kinds.
AnsiString CardCommentText(Integer kind, const AnsiString& comment);
