// EngineTest in a fresh temporary folder of its own, which is the current
// directory for the test, since every bare file name is resolved against it;
// the data file is the default one there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/filestore.h"
#include "support/engine_fixture.h"
#include "tables/datafile.h"

namespace vorbex::testing {

class FolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "vorbex-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::current_path(folder);
        // The data file is named relative to this folder; every test starts with the default.
        CurrentDataFile = kDefaultDataFile;
    }
    void TearDown() override {
        CurrentDataFile = kDefaultDataFile;
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        EngineTest::TearDown();
    }

    static void WriteRaw(const std::string& path, const std::string& bytes) {
        ASSERT_EQ(WriteFileAtomically(path, bytes), 0) << path;
    }
    static std::string ReadRaw(const std::string& path) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(path, bytes, std::size_t{64} << 20), 0) << path;
        return bytes;
    }
    // The names in the folder, sorted.
    static std::vector<std::string> FolderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path previous;
    std::filesystem::path folder;
};

}  // namespace vorbex::testing
