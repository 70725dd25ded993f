#pragma once

#include <filesystem>
#include <string>

// Paths of test inputs under the repository's tests/data. TestDataPath names the third-party
// picture suites kept there (pngsuite/, gifsuite/); OwnTestDataPath the project's own fixtures.
std::string TestDataPath(const std::string& relative);
std::string OwnTestDataPath(const std::string& relative);

// The whole file's bytes; "" when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);
