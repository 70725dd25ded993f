#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

// Fails a test that leaves the test program's current folder elsewhere (a file dialog answered
// with a scratch file moves it there): screenshots and printed files named relative to it would
// land in that folder for every later test. The folder is put back for the next test.
class CurrentFolderGuard : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        // A folder the test made and removed again cannot even be named.
        std::error_code error;
        const std::filesystem::path now = std::filesystem::current_path(error);
        if (!error && now == FStart)
            return;
        ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left the current folder at "
                      << (error ? std::filesystem::path("a folder that is gone") : now);
        std::filesystem::current_path(FStart, error);
    }

private:
    const std::filesystem::path FStart = std::filesystem::current_path();
};

// Watches every test of a program whose fixtures include this, once.
inline const bool kCurrentFolderGuarded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderGuard);
    return true;
}();
