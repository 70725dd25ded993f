#pragma once

#include "platform/forms/data_set.h"
#include "platform/rtl/object.h"

class TDataSource;

// A control's view of a data source: a window of BufferCount records around the current one
// (its rows), and the four notices. The window scrolls as little as possible when the cursor
// steps, centres on the record after a jump (Locate, a bookmark) and is always as full as the
// records allow.
class TDataLink : public TObject
{
    DECLARE_CLASS(TDataLink, TObject)

public:
    TDataLink() = default;
    ~TDataLink() override;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* value);
    // The source's data set, nil without one.
    TDataSet* GetDataSet() const;
    // A source that is enabled, with an open data set.
    bool GetActive() const { return FActive; }

    Integer GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(Integer value);
    // The row of the current record (0 when not active); setting it makes the fields read
    // that row's record until it is set back.
    Integer GetActiveRecord() const;
    void SetActiveRecord(Integer value);
    // Rows that hold a record: at most BufferCount (0 when not active).
    Integer GetRecordCount() const;
    // The record index shown in row 0.
    Integer FirstRecord() const { return FFirstRecord; }
    Integer MoveBy(Integer distance);

protected:
    // The source became active or inactive.
    virtual void ActiveChanged() {}
    // The records or the cursor changed in a way the rows cannot follow by scrolling.
    virtual void DataSetChanged() {}
    // The cursor stepped; the rows moved by distance (positive: towards the end).
    virtual void DataSetScrolled(Integer) { DataSetChanged(); }
    // The fields changed.
    virtual void LayoutChanged() { DataSetChanged(); }
    // A value of the current record changed (field nil: the whole record).
    virtual void RecordChanged(TField*) {}

private:
    friend class TDataSet;
    friend class TDataSource;
    void UpdateActive();
    void DataEvent(TDataEvent event, Integer info);
    // Keeps the current record within the rows; answers how far row 0 moved.
    Integer SyncWindow(bool centre);

    TDataSource* FDataSource = nullptr;  // link; the source forgets its links when it goes
    Integer FBufferCount = 1;
    Integer FFirstRecord = 0;
    bool FActive = false;
};
