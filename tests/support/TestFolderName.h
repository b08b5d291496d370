// A name for the current test that is safe as one folder name: parameterised and typed tests
// carry a '/' in their names ("Suite/Row0"), which would make a nested folder that a fixture's
// clean-up of the inner folder leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace TestSupport {

// The current test's suite and name joined by '-', with every '/' turned into '-'.
inline std::string CurrentTestFolderName()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace TestSupport
