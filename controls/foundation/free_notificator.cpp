/*
 * Passes the removal notices a component receives on to an event, so that code which isn't a
 * component itself can learn of them.
 */
#include "controls/foundation/free_notificator.h"

IMPLEMENT_CLASS(TcxFreeNotificator)

void TcxFreeNotificator::Subscribe(TComponent* component)
{
    if (component != nullptr)
        component->FreeNotification(this);
}

void TcxFreeNotificator::Unsubscribe(TComponent* component)
{
    if (component != nullptr)
        component->RemoveFreeNotification(this);
}

void TcxFreeNotificator::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Insertions are ignored, and without a handler nothing is reported.
    if (operation == opRemove && OnFreeNotification)
        OnFreeNotification(component);
}
