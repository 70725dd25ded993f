/*
 * Keeps a window of record rows over the data set behind a data source and passes that data set's
 * events on to virtual methods. UpdateActive decides whether the link is live, and SyncWindow then
 * keeps the current record inside the rows. While the link is inactive, row and record queries
 * answer 0.
 */
#include "platform/forms/data_link.h"

#include "platform/forms/data_source.h"

#include <algorithm>

IMPLEMENT_CLASS(TDataLink)

TDataLink::~TDataLink()
{
    if (FDataSource != nullptr)
        FDataSource->RemoveDataLink(this);
    FDataSource = nullptr;
}

void TDataLink::SetDataSource(TDataSource* value)
{
    if (value == FDataSource)
        return;
    if (FDataSource != nullptr)
        FDataSource->RemoveDataLink(this);
    FDataSource = value;
    // The old source has dropped the link by now, so the link is registered with one source at a
    // time.
    if (FDataSource != nullptr)
        FDataSource->AddDataLink(this);
    UpdateActive();
}

TDataSet* TDataLink::GetDataSet() const
{
    return FDataSource != nullptr ? FDataSource->GetDataSet() : nullptr;
}

void TDataLink::UpdateActive()
{
    TDataSet* dataSet = GetDataSet();
    const bool active = FDataSource != nullptr && FDataSource->GetEnabled() && dataSet != nullptr &&
                        dataSet->GetActive();
    if (active == FActive)
        return;
    // FActive is set before SyncWindow, which does nothing useful on an inactive link, and the
    // window is in place before ActiveChanged runs.
    FActive = active;
    FFirstRecord = 0;
    if (FActive)
        SyncWindow(false);
    ActiveChanged();
}

Integer TDataLink::SyncWindow(bool centre)
{
    TDataSet* dataSet = GetDataSet();
    const Integer old = FFirstRecord;
    if (!FActive || dataSet == nullptr) {
        FFirstRecord = 0;
        return 0;
    }
    const Integer count = dataSet->InternalRecordCount();
    const Integer current = std::max(dataSet->CurrentRecord(), 0);
    // With 5 rows and record 20 current, centring puts record 18 in row 0. Without centring, a
    // window starting at 0 moves to 1 when the cursor reaches record 5, and the answer is 1.
    if (centre)
        FFirstRecord = current - (FBufferCount - 1) / 2;
    else if (current < FFirstRecord)
        FFirstRecord = current;
    else if (current >= FFirstRecord + FBufferCount)
        FFirstRecord = current - FBufferCount + 1;
    // As full as the records allow.
    FFirstRecord = std::clamp(FFirstRecord, 0, std::max(count - FBufferCount, 0));
    return FFirstRecord - old;
}

void TDataLink::SetBufferCount(Integer value)
{
    // At least one row is kept, so the window arithmetic never works with an empty window.
    value = std::max(value, 1);
    if (value == FBufferCount)
        return;
    FBufferCount = value;
    SyncWindow(false);
}

Integer TDataLink::GetActiveRecord() const
{
    TDataSet* dataSet = GetDataSet();
    if (!FActive || dataSet == nullptr || dataSet->CurrentRecord() < 0)
        return 0;
    return dataSet->ReadRecord() - FFirstRecord;
}

void TDataLink::SetActiveRecord(Integer value)
{
    TDataSet* dataSet = GetDataSet();
    if (!FActive || dataSet == nullptr)
        return;
    const Integer record = FFirstRecord + value;
    // The chosen record is kept in the data set, so it affects every reader of its fields, not
    // just this link. The current record is stored as -1, which makes reads follow the cursor
    // again.
    dataSet->FReadRecord = record == dataSet->CurrentRecord() ? -1 : record;
}

Integer TDataLink::GetRecordCount() const
{
    TDataSet* dataSet = GetDataSet();
    if (!FActive || dataSet == nullptr)
        return 0;
    // Three records in a window of five rows give 3; a hundred give 5.
    return std::clamp(dataSet->InternalRecordCount() - FFirstRecord, 0, FBufferCount);
}

Integer TDataLink::MoveBy(Integer distance)
{
    TDataSet* dataSet = GetDataSet();
    return FActive && dataSet != nullptr ? dataSet->MoveBy(distance) : 0;
}

void TDataLink::DataEvent(TDataEvent event, Integer info)
{
    switch (event) {
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(info); break;
    case deLayoutChange: LayoutChanged(); break;
    // Both events arrive as a change of the whole record: the particular field is not passed on.
    case deRecordChange:
    case deFieldChange: RecordChanged(nullptr); break;
    default: break;
    }
}
