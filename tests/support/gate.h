#pragma once

// A gate that threads wait at until the test opens it. It opens by itself after a time limit, so
// that a test whose opening never comes fails instead of hanging.
#include <chrono>
#include <condition_variable>
#include <mutex>

class Gate
{
public:
    explicit Gate(std::chrono::seconds limit = std::chrono::seconds(30)) : FLimit(limit) {}

    void Wait()
    {
        std::unique_lock<std::mutex> lock(FLock);
        FOpened.wait_for(lock, FLimit, [this] { return FOpen; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FOpen = true;
        FOpened.notify_all();
    }

private:
    std::chrono::seconds FLimit;
    std::mutex FLock;
    std::condition_variable FOpened;
    bool FOpen = false;
};
