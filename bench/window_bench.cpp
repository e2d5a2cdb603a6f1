// The Calculate command's window work with full lists: 300 history items,
// 300 results lines and 94 user variables, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "mainwindow/mainwindow.h"
#include "session/history.h"
#include "tables/tables.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"

namespace {

using namespace vorbex;

void FillVariables() {
    for (int i = 0; VariableCount() < kSpareSlot; ++i) SetVariable(("v" + std::to_string(i)).c_str(), 1.0L / (i + 3));
}

// Part of the start-up's speed: the command history's pop-up list, seldom
// opened, is made when it first pops up, not at start-up nor by Enter.
bool PopUpListMade() { return Form1->Widgets().CBox1->findChild<QListView*>() != nullptr; }

void BM_CalculateCommand(benchmark::State& state) {
    StartUp();
    if (PopUpListMade()) state.SkipWithError("the pop-up list was made at start-up");
    Settings& settings = Form1->CurrentSettings();
    settings.commandHistoryLength = 300;
    settings.resultsHistoryLength = 300;
    FillVariables();
    varform->RefreshGrid();
    QComboBox* box = Form1->Widgets().CBox1;
    for (int i = 0; i < 300; ++i) {
        box->lineEdit()->setText(QString("(1+2)*sin(%1)/7-12.5").arg(i));
        Form1->Button2Click();
    }
    const QString text = state.range(0) ? "v1=(1+2)*sin(3)/7-12.5" : "(1+2)*sin(3)/7-12.5";
    for (auto _ : state) {
        box->lineEdit()->setText(text);
        Form1->Button2Click();
        QApplication::processEvents();
    }
    if (Form1->Widgets().ListBox1->Count() != 300) state.SkipWithError("the list was not trimmed");
    if (PopUpListMade()) state.SkipWithError("Enter made the pop-up list");
    ShutDown();
}
BENCHMARK(BM_CalculateCommand)->Arg(0)->Arg(1)->ArgName("assignment")->Unit(benchmark::kMicrosecond);

// The first Enter after a start with a history file of 60,000 commands and
// results: both lists are cut to their lengths at once.
void BM_FirstEnterAfterLongHistory(benchmark::State& state) {
    HistoryLists lists;
    for (int i = 0; i < 60000; ++i) {
        lists.results.push_back("line " + std::to_string(i) + " = " + std::to_string(i));
        lists.commands.push_back("item " + std::to_string(i));
    }
    if (SaveHistoryFile(lists) != 0) state.SkipWithError("the history file could not be written");
    for (auto _ : state) {
        state.PauseTiming();
        StartUp();
        Form1->Widgets().CBox1->lineEdit()->setText("1+1");
        state.ResumeTiming();
        Form1->Button2Click();
        QApplication::processEvents();
        state.PauseTiming();
        const bool cut = Form1->Widgets().CBox1->count() == Form1->CurrentSettings().commandHistoryLength;
        Form1->CurrentSettings().autoSaveHistory = 0;
        ShutDown();
        if (!cut) state.SkipWithError("the history was not cut");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstEnterAfterLongHistory)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Every file is a bare name; work where nothing of the user's lies.
    char folder[] = "/tmp/vorbex-window-bench-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
