// The Calculate command's window work with full lists: 300 history items,
// 300 results lines and 94 user variables, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QThreadPool>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "mainwindow/mainwindow.h"
#include "plotwindow/plotform.h"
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
    // Written once for all the rounds, which is why each round turns off autoSaveHistory before
    // ShutDown: a save there could replace the long file with the shortened lists.
    if (SaveHistoryFile(lists) != 0) state.SkipWithError("the history file could not be written");
    for (auto _ : state) {
        state.PauseTiming();
        StartUp();
        Form1->Widgets().CBox1->lineEdit()->setText("1+1");
        state.ResumeTiming();
        Form1->Button2Click();
        QApplication::processEvents();
        state.PauseTiming();
        // Taken while the form is still up; the result is only reported after ShutDown.
        const bool cut = Form1->Widgets().CBox1->count() == Form1->CurrentSettings().commandHistoryLength;
        Form1->CurrentSettings().autoSaveHistory = 0;
        ShutDown();
        if (!cut) state.SkipWithError("the history was not cut");
        state.ResumeTiming();
    }
}
// The count is fixed because each round needs a costly untimed start, and the library would
// otherwise choose the number of rounds from the timed part alone.
BENCHMARK(BM_FirstEnterAfterLongHistory)->Iterations(5)->Unit(benchmark::kMillisecond);

// A pan step of the Plot window, sampled and painted, for three formulas of
// 98 characters (the longest a function takes) in a plot of 800x500 pixels; a
// frame at 60 Hz is 16.7 ms.
void BM_PlotPanStep(benchmark::State& state) {
    // As in the program (platform::Application): the painter's one helper thread.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    StartUp();
    const char* formulas[] = {
        "sin(x)*cos(x/2)+sqrt(abs(x))/(1+x^2)-ln(1+abs(x))*exp(abs(x)/7)+tan(x/9)/3+atan(x)*x/(2+x^2)+x/999",
        "x^3/50-x^2/9+x/3-1+sin(3*x)/4+cos(5*x)/5-sin(7*x)/7+cos(9*x)/9-sin(11*x)/11+cos(13*x)/13+x/99+x/99",
        "1/(x-1)+1/(x+2)-1/(x-3.5)+exp(sin(x))/3-sqrt(abs(cos(x)))+int(x)/4-abs(x-2)/5+x^2/(x^2+1)-0.5+x/99",
    };
    Form1->OpenPlot(QString());
    for (const char* formula : formulas) {
        if (std::string(formula).size() != 98) state.SkipWithError("a formula is not 98 characters");
        if (!plotform->AddFunction(QString::fromLatin1(formula))) state.SkipWithError("a formula failed its check");
    }
    PlotView* plot = plotform->Widgets().plot;
    plotform->resize(plotform->width() + 800 - plot->width(), plotform->height() + 500 - plot->height());
    QApplication::processEvents();
    if (plot->size() != QSize(800, 500)) state.SkipWithError("the plot is not 800x500");
    int step = 0;
    for (auto _ : state) {
        // Right and left in turn, so the view stays where the curves are.
        plot->Pan(step++ % 2 ? -0.1 : 0.1, 0);
        plot->repaint();
    }
    ShutDown();
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
}
BENCHMARK(BM_PlotPanStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set in the environment. Qt reads the variable when the
    // QApplication is built, so this must come first.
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
