#include "tests/support/test_data.h"

#include <cstdlib>

std::string TestDataPath(const std::string& relative)
{
    // CI copies shared/ beside the clone; a different location can be named explicitly.
    if (const char* root = std::getenv("PROJECT_SHARED_TESTDATA"))
        return std::string(root) + "/" + relative;
    return std::string(PROJECT_SHARED_TESTDATA) + "/" + relative;
}

std::string OwnTestDataPath(const std::string& relative)
{
    return std::string(PROJECT_TESTS_DIR) + "/data/" + relative;
}
