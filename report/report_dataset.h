#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"

#include <memory>

class ReportTable;

enum TRangeBegin
{
    rbFirst,
    rbCurrent
};
enum TRangeEnd
{
    reLast,
    reCurrent,
    reCount
};

using TCheckEOFEvent = TDelegate<void(TObject* sender, bool& eof)>;

// A data source of a band: a cursor that the band walks record by record. The base leaves the
// records to the application, which answers through the events; RecNo counts the steps.
class TfrDataset : public TComponent
{
    DECLARE_CLASS(TfrDataset, TComponent)

public:
    explicit TfrDataset(TComponent* owner) : TComponent(owner) {}

    virtual void Init() {}
    virtual void Exit() {}
    virtual void First();
    virtual void Next();
    virtual void Prior();
    virtual bool Eof();

    TRangeBegin RangeBegin = rbFirst;
    TRangeEnd RangeEnd = reLast;
    Integer RangeEndCount = 0;
    TNotifyEvent OnFirst;
    TNotifyEvent OnNext;
    TNotifyEvent OnPrior;
    TCheckEOFEvent OnCheckEOF;

    Integer RecNo() const { return FRecNo; }

private:
    Integer FRecNo = 0;
};

// The data source the application feeds through the events (the program's three reports).
class TfrUserDataset : public TfrDataset
{
    DECLARE_CLASS(TfrUserDataset, TfrDataset)

public:
    explicit TfrUserDataset(TComponent* owner) : TfrDataset(owner) {}
};

// A data source of count records that nothing feeds: bands that print a number of times.
std::unique_ptr<TfrUserDataset> MakeCountedDataSource(Integer count);

// A data source over a database table; RangeBegin rbCurrent and RangeEnd reCurrent start and end
// at the record that was current when the walk began.
class TfrDBDataSet : public TfrDataset
{
    DECLARE_CLASS(TfrDBDataSet, TfrDataset)

public:
    explicit TfrDBDataSet(TComponent* owner) : TfrDataset(owner) {}

    ReportTable* GetDataSet() const { return FDataSet; }
    void SetDataSet(ReportTable* value);
    // The table, or EDSError "Unable to open dataset <name>" without one.
    ReportTable& RequireDataSet() const;

    void Init() override;
    void Exit() override;
    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() override;

    bool OpenDataSource = true;
    bool CloseDataSource = false;
    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    ReportTable* FDataSet = nullptr;  // link; SetDataSet calls FreeNotification
    Integer FSavedPosition = -1;
    bool FHasSavedPosition = false;
    bool FEndOfRange = false;
};
