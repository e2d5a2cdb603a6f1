// A fresh engine and fresh tables for every test, with the status lines recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace vorbex::testing {

class RecordingStatus : public StatusLine {
public:
    void SetText(std::string_view text) override { texts.emplace_back(text); }
    std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
    std::vector<std::string> texts;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = EngineState{};
        report = ErrorReport{};
        report.mainStatus = &mainStatus;
        report.functionDialogStatus = &dialogStatus;
        ResetTables();
    }
    void TearDown() override {
        engine = EngineState{};
        report = ErrorReport{};
    }

    // Runs the request on `text` as the Calculate command hands it over.
    const CalcResult& Calc(const std::string& text) { return CalculateText(text); }

    // Adds or sets a user function or variable directly in the table.
    void DefineFunction(const char* name, const char* formula) { SetFunction(name, formula); }
    void DefineVariable(const char* name, long double value) { SetVariable(name, value); }

    RecordingStatus mainStatus;
    RecordingStatus dialogStatus;
};

}  // namespace vorbex::testing
