#pragma once

#include "directory/linear_storage.h"

// A record list that keeps something made from its records (an index): every change made through
// the storage's own calls tells the list first, so that what it made is dropped and made again from
// the records as they are.
class TWatchedStorage : public TLinearStorage
{
public:
    using TLinearStorage::TLinearStorage;
    using TLinearStorage::LoadFromStream;

    void SetCount(Cardinal newCount) override
    {
        RecordsChanging();
        TLinearStorage::SetCount(newCount);
    }
    void Clear() override
    {
        RecordsChanging();
        TLinearStorage::Clear();
    }
    void Append(const void* source, Cardinal n) override
    {
        RecordsChanging();
        TLinearStorage::Append(source, n);
    }
    void WriteItems(const void* source, Cardinal start, Cardinal n) override
    {
        RecordsChanging();
        TLinearStorage::WriteItems(source, start, n);
    }
    void LoadFromStream(TStream* stream, bool compressed, Cardinal count) override
    {
        RecordsChanging();
        TLinearStorage::LoadFromStream(stream, compressed, count);
    }

protected:
    virtual void RecordsChanging() = 0;
};
