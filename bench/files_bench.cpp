// Loading and saving a data file with full tables and a history file of 300 + 300 lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/state.h"
#include "session/history.h"
#include "tables/datafile.h"
#include "tables/tables.h"

namespace {

using namespace vorbex;

// Every file is a bare name, so the benchmark works in a folder of its own.
class Folder {
public:
    // Puts the process in a fresh folder for as long as the object lives. Each benchmark makes its
    // Folder first, before it touches a file, so that what it saves lands there.
    Folder() {
        // mkdtemp writes the unique name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vorbex-bench-XXXXXX";
        path_ = mkdtemp(pattern);
        // The old folder must be read before the change of folder, as the destructor needs it to
        // go back.
        if (getcwd(previous_, sizeof previous_) == nullptr || chdir(path_.c_str()) != 0) std::abort();
    }
    ~Folder() {
        // Going back comes before the removal: otherwise the process would stand in a deleted
        // folder, and the getcwd of the next Folder would fail.
        if (chdir(previous_) != 0) std::abort();
        std::system(("rm -rf '" + path_ + "'").c_str());
    }

private:
    std::string path_;
    char previous_[4096];
};

void FillTables() {
    ResetTables();
    // Both loops stop on the table's own count and not on i, so whatever entries ResetTables
    // leaves are counted in, and both tables end at exactly kSpareSlot.
    for (int i = 0; VariableCount() < kSpareSlot; ++i) {
        SetVariable(("v" + std::to_string(i)).c_str(), 1.0L / (i + 3), "a comment of some thirty characters");
    }
    for (int i = 0; FunctionCount() < kSpareSlot; ++i) {
        SetFunction(("f" + std::to_string(i)).c_str(), "sin(x)^2+cos(x)^2*x/3-sqrt(abs(x))+X*Y", "a comment");
    }
}

HistoryLists FullHistory() {
    HistoryLists lists;
    for (int i = 0; i < 300; ++i) {
        lists.results.push_back("(1+2)*sin(" + std::to_string(i) + ")/7-12.5 = 0.1234567890123456");
        lists.commands.push_back("(1+2)*sin(" + std::to_string(i) + ")/7-12.5");
    }
    return lists;
}

void BM_SaveDataFile(benchmark::State& state) {
    Folder folder;
    FillTables();
    for (auto _ : state) {
        if (SaveDataFile()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDataFile)->Unit(benchmark::kMicrosecond);

void BM_LoadDataFile(benchmark::State& state) {
    Folder folder;
    FillTables();
    if (SaveDataFile()) state.SkipWithError("save failed");
    for (auto _ : state) {
        // The reset is part of the measured time. Without it the counts below would already be
        // right before the load, and lost records would go unnoticed.
        ResetTables();
        report.errorCode = kOk;
        if (LoadDataFile()) state.SkipWithError("load failed");
        if (VariableCount() != kSpareSlot || FunctionCount() != kSpareSlot) state.SkipWithError("load lost records");
    }
}
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMicrosecond);

void BM_SaveHistoryFile(benchmark::State& state) {
    Folder folder;
    const HistoryLists lists = FullHistory();
    for (auto _ : state) {
        if (SaveHistoryFile(lists)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveHistoryFile)->Unit(benchmark::kMicrosecond);

void BM_LoadHistoryFile(benchmark::State& state) {
    Folder folder;
    if (SaveHistoryFile(FullHistory())) state.SkipWithError("save failed");
    HistoryLists lists;
    for (auto _ : state) {
        // The same lists object serves every pass, so the size check also catches a load that
        // appends: the second pass would then hold 600 lines.
        if (LoadHistoryFile(lists) || lists.results.size() != 300) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadHistoryFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
