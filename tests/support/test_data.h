#pragma once

#include <string>

// Paths of test inputs: the shared corpora beside the repository and the repository's own tests/data.
std::string TestDataPath(const std::string& relative);
std::string OwnTestDataPath(const std::string& relative);
