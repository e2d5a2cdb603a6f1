// The engine fixture with a function of x from a text, for the function tools' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "functiontools/function.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {

class FunctionToolTest : public EngineTest {
protected:
    // The function of `text`; a text that fails its check fails the test and
    // gives the function 0, so the test goes on without undefined behaviour.
    static FunctionOfX Function(const std::string& text) {
        std::string fault;
        auto f = FunctionOfX::Parse(text, fault);
        if (f) return *f;
        ADD_FAILURE() << text << ": " << fault;
        return *FunctionOfX::Parse("0", fault);
    }
};

}  // namespace vorbex::testing
