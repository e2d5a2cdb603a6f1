// The roots and the extrema of the cases bench/roots_accuracy.py sends, one
// a line as "roots|extrema<TAB>rad|deg<TAB>FORMULA<TAB>A<TAB>B"; answers each
// with its points at 21 digits ("x" or "min|max x y" lines), then "end".
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/builtins.h"
#include "engine/engine.h"
#include "functiontools/extrema.h"
#include "functiontools/roots.h"
#include "tables/tables.h"

int main() {
    vorbex::ResetTables();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string tool, unit, formula, from, to, fault;
        std::getline(in, tool, '\t');
        std::getline(in, unit, '\t');
        std::getline(in, formula, '\t');
        std::getline(in, from, '\t');
        std::getline(in, to, '\t');
        // Set anew for each line, since the unit is global and would otherwise carry over from the
        // case before.
        vorbex::SetAngleUnit(unit == "deg" ? vorbex::kDeg : vorbex::kRad);
        const auto f = vorbex::FunctionOfX::Parse(formula, fault);
        // The bounds have to be plain numbers: stold evaluates nothing and would read "2*3" as 2.
        const long double a = std::stold(from), b = std::stold(to);
        if (!f) {
            std::printf("fault %s\n", fault.c_str());
        } else if (tool == "roots") {
            const vorbex::RootsResult r = vorbex::FindRoots(*f, a, b);
            // 21 significant digits are enough to read an 80-bit long double back without change.
            for (const long double x : r.roots) std::printf("%.21Lg\n", x);
            std::printf("evaluations %ld %ld\n", r.evaluations, r.mostPerBracket);
        } else {
            const vorbex::ExtremaResult r = vorbex::FindExtrema(*f, a, b);
            for (const auto& e : r.extrema) std::printf("%s %.21Lg %.21Lg\n", e.maximum ? "max" : "min", e.x, e.y);
            // The 0 fills the place that mostPerBracket has for roots, so both tools answer with a
            // line of the same form.
            std::printf("evaluations %ld 0\n", r.evaluations);
        }
        std::printf("end\n");
        // Output to a pipe is held back in a buffer. A sender that waits for "end" before it sends
        // the next case would wait for ever without this flush.
        std::fflush(stdout);
    }
}
