#pragma once

class TComponent;

// A component hears (TComponent::Notification with opRemove) of every sibling leaving their
// owner, unless it declines here. One that declines must link with FreeNotification to every
// component it keeps a pointer to: of a sibling's going it is then told only when the two are
// linked, and it is still told of its own removal; while it owns components it hears everything,
// to pass it on. An owner of n components that decline is emptied with n notices instead of
// n²/2. May be changed at any time; the choice ends with the component.
void HearSiblingRemovals(TComponent* component, bool value);
bool HearsSiblingRemovals(const TComponent* component);
