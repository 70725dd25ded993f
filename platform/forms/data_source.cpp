/*
 * Ties a data source to one data set and to the links that listen through it. SetDataSet moves the
 * source from the old data set's FDataSources list to the new one's, and a real change of data set
 * or enabled state ends in UpdateLinks. When the data set is freed first, Notification drops the
 * pointer through the same path.
 */
#include "platform/forms/data_source.h"

#include "platform/forms/data_link.h"
#include "platform/forms/data_set.h"

#include <algorithm>

IMPLEMENT_CLASS(TDataSource)

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    SetDataSet(nullptr);
    // The loop walks a copy, so a link may leave FDataLinks during UpdateActive. FDataSource is
    // cleared first, so UpdateActive already finds no source.
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks)) {
        link->FDataSource = nullptr;
        link->UpdateActive();
    }
}

void TDataSource::SetDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    if (FDataSet != nullptr) {
        std::erase(FDataSet->FDataSources, this);
        FDataSet->RemoveFreeNotification(this);
    }
    FDataSet = value;
    if (FDataSet != nullptr) {
        FDataSet->FDataSources.push_back(this);
        FDataSet->FreeNotification(this);
    }
    UpdateLinks();
}

void TDataSource::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateLinks();
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet)
        SetDataSet(nullptr);
}

void TDataSource::AddDataLink(TDataLink* link)
{
    FDataLinks.push_back(link);
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    std::erase(FDataLinks, link);
}

void TDataSource::UpdateLinks()
{
    for (TDataLink* link : std::vector<TDataLink*>(FDataLinks))
        link->UpdateActive();
}
