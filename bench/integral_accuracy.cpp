// How close the integrals come to the true values and whether their error
// estimates hold: reads cases "formula<TAB>from<TAB>to<TAB>unit<TAB>reference"
// (the reference from mpmath at 40 digits; bench/integral_accuracy.py writes
// them) and prints, per case, the value, the true error, the estimate and the
// evaluations. Reports; it does not fail.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/builtins.h"
#include "engine/engine.h"
#include "functiontools/integral.h"

namespace {

// Splits at tabs and keeps empty fields in the middle, so "a<TAB><TAB>b" gives three. A tab at the
// very end adds no empty field, and an empty line gives none at all, which main then skips as too
// short.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) out.push_back(field);
    return out;
}

}  // namespace

int main() {
    using namespace vorbex;
    std::string line;
    int cases = 0, honest = 0, faults = 0;
    std::printf("%-22s %-6s %-6s %-4s %-24s %-9s %-9s %-9s %s\n", "f", "from", "to", "unit", "value", "true err",
                "estimate", "rel.err", "evals");
    while (std::getline(std::cin, line)) {
        const auto fields = Fields(line);
        if (fields.size() < 5) continue;
        // The unit is a global setting, so it is set for each case before anything is parsed or
        // integrated. Whatever is not "deg" counts as radians.
        SetAngleUnit(fields[3] == "deg" ? kDeg : kRad);
        std::string fault;
        const auto f = FunctionOfX::Parse(fields[0], fault);
        const auto from = ReadArgument(fields[1], true, fault), to = ReadArgument(fields[2], true, fault);
        if (!f || !from || !to) {
            std::printf("%s: %s\n", fields[0].c_str(), fault.c_str());
            continue;
        }
        const IntegralResult r = Integrate(*f, *from, *to);
        // Counted before the fault check, so the total includes the faults. Lines that are too
        // short or do not parse are not in it.
        ++cases;
        if (!r.ok) {
            ++faults;
            std::printf("%-22s %-6s %-6s %-4s fault after %ld evaluations: %s (expected %s)\n", fields[0].c_str(),
                        fields[1].c_str(), fields[2].c_str(), fields[3].c_str(), r.evaluations, r.fault.c_str(),
                        fields[4].c_str());
            continue;
        }
        // The 40 digits are rounded to a long double here, so a true error in the value's last
        // place may partly be this rounding.
        const long double reference = std::strtold(fields[4].c_str(), nullptr);
        const long double trueError = std::fabs(r.value - reference);
        // An estimate equal to the true error still holds, so an exact value with an estimate of 0
        // is honest. A NaN on either side compares false and is marked as too small.
        if (trueError <= r.error) ++honest;
        std::printf("%-22s %-6s %-6s %-4s %-24.19Lg %-9.2Lg %-9.2Lg %-9.2Lg %ld%s\n", fields[0].c_str(),
                    fields[1].c_str(), fields[2].c_str(), fields[3].c_str(), r.value, trueError, r.error,
                    reference != 0 ? trueError / std::fabs(reference) : trueError, r.evaluations,
                    trueError <= r.error ? "" : "  ESTIMATE TOO SMALL");
    }
    std::printf("%d cases: %d values with an honest estimate, %d faults\n", cases, honest, faults);
    return 0;
}
