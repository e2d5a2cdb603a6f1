// A German locale, where "," is the decimal point, generated into a folder of its
// own (no root needed) and switched to for one test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorbex::testing {

class CommaLocale {
public:
    // Call with ASSERT_TRUE in SetUp.
    ::testing::AssertionResult Enter() {
        char pattern[] = "/tmp/vorbex-locale-XXXXXX";
        if (!mkdtemp(pattern)) return ::testing::AssertionFailure() << "no folder for the locale";
        dir_ = pattern;
        const std::string command = "localedef -i de_DE -f UTF-8 " + dir_ + "/de_DE.UTF-8 >/dev/null 2>&1";
        // localedef may warn and still write the locale; setlocale decides.
        (void)std::system(command.c_str());
        setenv("LOCPATH", dir_.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return ::testing::AssertionFailure() << "cannot set de_DE.UTF-8";
        if (std::string(std::localeconv()->decimal_point) != ",")
            return ::testing::AssertionFailure() << "the locale's decimal point is not a comma";
        return ::testing::AssertionSuccess();
    }

    void Leave() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
        dir_.clear();
    }

private:
    std::string dir_;
};

}  // namespace vorbex::testing
