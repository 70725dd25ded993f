/*
 * Moves report bands through their records, whether events, a plain count or a database table
 * supply them. The base class counts steps and raises the events; the table version moves the
 * table's cursor and then calls the base, so handlers see the new record. For a table, Init comes
 * before the walk because it notes the starting record, and Exit comes after it.
 */
#include "report/report_dataset.h"

#include "platform/rtl/class_tables.h"
#include "report/report_strings.h"
#include "report/report_table.h"

IMPLEMENT_CLASS(TfrDataset)
// The application feeds a user data source through these, bound by name from its form description.
template <>
void ClassDescription<TfrUserDataset>::Describe(TClassTables& t)
{
    t.Field("OnCheckEOF", &TfrDataset::OnCheckEOF);
    t.Field("OnFirst", &TfrDataset::OnFirst);
    t.Field("OnNext", &TfrDataset::OnNext);
    t.Field("OnPrior", &TfrDataset::OnPrior);
}
IMPLEMENT_CLASS(TfrUserDataset)
IMPLEMENT_CLASS(TfrDBDataSet)

void TfrDataset::First()
{
    FRecNo = 0;
    if (OnFirst)
        OnFirst(this);
}

void TfrDataset::Next()
{
    ++FRecNo;
    // With RangeEndCount 3 the steps to records 1 and 2 raise OnNext, while the step to 3 ends the
    // range and raises nothing.
    if (!(RangeEnd == reCount && FRecNo >= RangeEndCount) && OnNext)
        OnNext(this);
}

void TfrDataset::Prior()
{
    --FRecNo;
    if (OnPrior)
        OnPrior(this);
}

bool TfrDataset::Eof()
{
    bool eof = RangeEnd == reCount && FRecNo >= RangeEndCount;
    // The handler receives the answer of the count and may overrule it either way.
    if (OnCheckEOF)
        OnCheckEOF(this, eof);
    return eof;
}

void TfrDBDataSet::SetDataSet(ReportTable* value)
{
    if (FDataSet == value)
        return;
    // The notification moves along with the link, so Notification can clear the pointer when the
    // table is destroyed.
    if (FDataSet != nullptr)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = value;
    if (FDataSet != nullptr)
        FDataSet->FreeNotification(this);
}

void TfrDBDataSet::Notification(TComponent* component, TOperation operation)
{
    TfrDataset::Notification(component, operation);
    if (operation == opRemove && component == FDataSet)
        FDataSet = nullptr;
}

ReportTable& TfrDBDataSet::RequireDataSet() const
{
    if (FDataSet == nullptr)
        throw EDSError(AnsiString(SUnableToOpenDataset) + Name());
    return *FDataSet;
}

void TfrDBDataSet::Init()
{
    ReportTable& table = RequireDataSet();
    // The table is opened before the bookmark is taken, and OnOpen may still move the cursor that
    // the bookmark notes.
    if (OpenDataSource)
        table.Open();
    if (OnOpen)
        OnOpen(this);
    FSavedPosition = table.GetBookmark();
    FHasSavedPosition = true;
    FEndOfRange = false;
}

void TfrDBDataSet::Exit()
{
    ReportTable& table = RequireDataSet();
    if (FHasSavedPosition) {
        // The cursor goes back just for ranges tied to the current record, and before the table
        // may be closed.
        if (RangeBegin == rbCurrent || RangeEnd == reCurrent)
            table.GotoBookmark(FSavedPosition);
        FHasSavedPosition = false;
    }
    if (OnClose)
        OnClose(this);
    if (CloseDataSource)
        table.Close();
}

void TfrDBDataSet::First()
{
    ReportTable& table = RequireDataSet();
    if (RangeBegin == rbFirst)
        table.First();
    else
        table.GotoBookmark(FSavedPosition);
    FEndOfRange = false;
    TfrDataset::First();
}

void TfrDBDataSet::Next()
{
    ReportTable& table = RequireDataSet();
    FEndOfRange = false;
    // Compared before the cursor moves: the noted record is itself part of the range, and the end
    // is reported after the step that leaves it.
    if (RangeEnd == reCurrent && table.GetBookmark() == FSavedPosition)
        FEndOfRange = true;
    table.Next();
    TfrDataset::Next();
}

void TfrDBDataSet::Prior()
{
    RequireDataSet().Prior();
    TfrDataset::Prior();
}

bool TfrDBDataSet::Eof()
{
    // The first of three ends stops the walk: the base's count or event, the end of the table, or
    // the noted record passed.
    return TfrDataset::Eof() || RequireDataSet().Eof() || FEndOfRange;
}

// Has no handlers, so the count alone ends it; a count of 0 is at its end from the start.
std::unique_ptr<TfrUserDataset> MakeCountedDataSource(Integer count)
{
    auto dataset = std::make_unique<TfrUserDataset>(nullptr);
    dataset->RangeEnd = reCount;
    dataset->RangeEndCount = count;
    return dataset;
}
