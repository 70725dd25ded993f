#include "tests/support/test_data.h"

#include <fstream>
#include <iterator>

std::string OwnTestDataPath(const std::string& relative)
{
    return std::string(PROJECT_TESTS_DIR) + "/data/" + relative;
}

std::string TestDataPath(const std::string& relative)
{
    // The picture suites are kept in the repository beside its own fixtures, so a clone anywhere
    // finds them.
    return OwnTestDataPath(relative);
}

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
