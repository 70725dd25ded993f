/*
 * Feeds a two-level card report, with rubrics as master rows and the communication records under
 * each as detail rows. Moving the rubric dataset selects that rubric in the shared communication
 * list, which CommFirst, IsCommEof and GetValue then read, so the selection has to come before the
 * detail rows are walked. GetValue turns a field name and the two current record numbers into
 * text.
 */
#include "app/print_card_report.h"

#include "app/report_texts.h"
#include "directory/comm_list.h"
#include "directory/org_list.h"
#include "directory/region_data.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/variant.h"
#include "report/report_dataset.h"

namespace {
constexpr std::size_t kCodedCommentSkip = 2;
constexpr std::size_t kCodedCommentWidth = 264;

// The kept communication record of a row of the detail source, when there is one.
bool KeptComm(Integer row, TCommRecord& record)
{
    // The row is checked against the list's present count, so a record number outside it makes
    // GetValue give an empty text.
    TCommList* comms = CommList();
    if (!comms || row < 0 || row >= comms->GetCommCount())
        return false;
    comms->GetComm(row, record);
    return true;
}
} // namespace

// For kind 10 at most 264 characters are kept after the code: "12abc" gives "abc", 300 characters
// give the 3rd to the 266th, and two or fewer give an empty text.
AnsiString CardCommentText(Integer kind, const AnsiString& comment)
{
    if (kind == 11)
        return {};
    if (kind == 10)
        return comment.size() <= kCodedCommentSkip ? AnsiString()
                                                   : comment.substr(kCodedCommentSkip, kCodedCommentWidth);
    return comment;
}

CardReportSource::CardReportSource(Integer orgRow, const TStrings* rubricNames)
    : FOrgRow(orgRow), FRubricNames(rubricNames)
{
}

Integer CardReportSource::RubricCount() const
{
    return FRubricNames ? FRubricNames->Count() : 0;
}

void CardReportSource::RubricFirst(TfrDataset& rubrics)
{
    rubrics.RangeEndCount = RubricCount();
    if (CommList())
        CommList()->SelectRubric(rubrics.RecNo());
}

void CardReportSource::RubricNext(TfrDataset& rubrics)
{
    // Past the last rubric the selection is left alone: with three rubrics, record number 3 is the
    // end and the list stays on rubric 2.
    if (!IsRubricEof(rubrics) && CommList())
        CommList()->SelectRubric(rubrics.RecNo());
}

bool CardReportSource::IsRubricEof(const TfrDataset& rubrics) const
{
    return rubrics.RecNo() >= RubricCount();
}

void CardReportSource::CommFirst(TfrDataset& comms)
{
    comms.RangeEndCount = CommList() ? CommList()->GetCommCount() : 0;
}

bool CardReportSource::IsCommEof(const TfrDataset& comms) const
{
    const Integer count = CommList() ? CommList()->GetCommCount() : 0;
    return comms.RecNo() >= 0 && comms.RecNo() >= count;
}

bool CardReportSource::GetValue(const AnsiString& name, Variant& value, const TfrDataset& rubrics,
                                const TfrDataset& comms) const
{
    TOrgList* orgs = OrgList();
    const bool haveOrg = orgs && FOrgRow >= 0 && FOrgRow < orgs->GetOrgCount();
    AnsiString text;
    TCommRecord record;
    if (name == "OrgName") {
        if (haveOrg) {
            TOrgRecord org;
            orgs->GetOrg(FOrgRow, org);
            text = AnsiString(org.Name());
        }
    } else if (name == "OrgAddress") {
        if (haveOrg)
            orgs->GetAddressText(FOrgRow, text);
    } else if (name == "RubricName") {
        const Integer row = rubrics.RecNo();
        if (row >= 0 && row < RubricCount())
            text = FRubricNames->Strings(row);
    } else if (name == "Comms") {
        if (KeptComm(comms.RecNo(), record))
            text = AnsiString(record.Number());
    } else if (name == "CommType") {
        if (KeptComm(comms.RecNo(), record))
            text = CommList()->GetKindName(comms.RecNo());
    } else if (name == "Comment") {
        if (KeptComm(comms.RecNo(), record))
            text = CardCommentText(record.Kind(), AnsiString(record.Comment()));
    } else if (name == "OrgFooter") {
        text = PublisherNotice();
    } else {
        return false;
    }
    // Known names get here even with no record behind them and then yield an empty text; false is
    // kept for unknown names, whose value stays untouched.
    value = Variant(text);
    return true;
}
