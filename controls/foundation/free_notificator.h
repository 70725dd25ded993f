#pragma once

#include "platform/classes/component.h"
#include "platform/rtl/delegate.h"

using TcxFreeNotificationEvent = TDelegate<void(TComponent* component)>;

// Reports the destruction of the components it subscribed to through OnFreeNotification.
class TcxFreeNotificator : public TComponent
{
    DECLARE_CLASS(TcxFreeNotificator, TComponent)

public:
    explicit TcxFreeNotificator(TComponent* owner) : TComponent(owner) {}

    // nullptr is ignored by both.
    void Subscribe(TComponent* component);
    void Unsubscribe(TComponent* component);

    TcxFreeNotificationEvent OnFreeNotification;

protected:
    void Notification(TComponent* component, TOperation operation) override;
};
