#pragma once

// The timer service's limits, for tests that need timer creation to fail.

// How many timers may exist at once (default kDefaultTimerCapacity); SetTimer beyond it fails
// with ERROR_NO_TIMERS_AVAILABLE.
inline constexpr int kDefaultTimerCapacity = 10000;
void SetTimerCapacity(int capacity);
// Timers alive now, window-less ones included.
int ActiveTimerCount();
// Installed hook filters, of every kind.
int ActiveHookCount();
