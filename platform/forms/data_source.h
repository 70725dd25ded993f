#pragma once

#include "platform/classes/component.h"

#include <vector>

class TDataLink;
class TDataSet;

// What links a data set to the controls that show it: every data link of the source hears the
// data set's notices while the source is enabled.
class TDataSource : public TComponent
{
    DECLARE_CLASS(TDataSource, TComponent)

public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    const std::vector<TDataLink*>& DataLinks() const { return FDataLinks; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataLink;
    friend class TDataSet;
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);
    // Every link re-reads whether it is active.
    void UpdateLinks();

    TDataSet* FDataSet = nullptr;  // link; SetDataSet calls FreeNotification
    std::vector<TDataLink*> FDataLinks;
    bool FEnabled = true;
};
