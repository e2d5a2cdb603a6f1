// The main window's commands: Calculate, the results list, and the File, View,
// Options and Help menus.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <optional>
#include <string>

#include "base/filestore.h"
#include "engine/engine.h"
#include "mainwindow/aboutbox.h"
#include "options/optionform.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/helptopics.h"
#include "plotwindow/plotform.h"
#include "session/calccommand.h"
#include "session/filecommands.h"
#include "session/resultclick.h"
#include "settings/plotplace.h"
#include "tables/datafile.h"
#include "tables/filestamp.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"
#include "tablewindows/variabledialog.h"

namespace vorbex {

namespace {

const QString kDataFileFilter = QStringLiteral("Variables and Functions (*.clc)");

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested.
bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// Starts the dialog from the current data file. An empty result means that no file was chosen, and
// callers must test for it before using the path.
std::optional<std::string> AskDataFile(QWidget* parent, platform::FileDialogRequest::Kind kind) {
    const auto path =
        platform::ShowFileDialog(parent, {kind, QString::fromStdString(CurrentDataFile), kDataFileFilter});
    if (!path) return std::nullopt;
    return path->toStdString();
}

}  // namespace

// The Calculate command.
void MainForm::Button2Click() {
    const std::string text = widgets_.CBox1->currentText().toStdString();
    std::string line;
    const CommandResult result = RunCalculation(text, settings_.decimalPlaces, line);
    if (result.status != CommandStatus::Done) return;
    ShowHistory(
        RecordCalculation(history_, text, line, settings_.commandHistoryLength, settings_.resultsHistoryLength));
    // The new line goes to the screen before the rest is drawn: it is what the user waits for.
    widgets_.ListBox1->viewport()->repaint();
    if (result.assigned) varform->RefreshGrid();
    sysvarform->RefreshGrid();
    // A formula may use the variable just assigned, or X, Y and Z, which every
    // calculation moves; a hidden window samples nothing.
    if (plotform) plotform->RedrawCurves();
    ApplyEnterMode();
}

// The result tells the caller whether the key was used up; keys other than Enter are left to it.
bool MainForm::CBox1KeyDown(const QKeyEvent& key) {
    if (!IsEnter(key)) return false;
    Button2Click();
    return true;
}

// Relies on the list box rows standing in the same order as history_.results. Gives null when no
// row is selected (-1) or the row is past the end. The pointer leads into the vector, so it must
// not be kept across a change to the results.
const std::string* MainForm::CurrentResultLine() const {
    const int row = widgets_.ListBox1->CurrentRow();
    if (row < 0 || row >= static_cast<int>(history_.results.size())) return nullptr;
    return &history_.results[static_cast<std::size_t>(row)];
}

// A negative mode copies the whole line. Other modes go through TakeResultLine with an empty
// command text, so nothing typed in the command box gets into the clipboard.
void MainForm::CopyResultLine(int mode) {
    const std::string* line = CurrentResultLine();
    if (!line) return;
    // The value alone is what "Copy result to com. line" would take.
    const std::string text = mode < 0 ? *line : TakeResultLine(mode, *line, std::string());
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// The current command text is passed along because the click mode decides how the result line and
// that text make the new command.
void MainForm::ListBox1DblClick() {
    const std::string* line = CurrentResultLine();
    if (!line) return;
    SetCommandText(QString::fromStdString(
        TakeResultLine(settings_.clickOnResultMode, *line, widgets_.CBox1->currentText().toStdString())));
    widgets_.CBox1->setFocus();
}

bool MainForm::ListBox1KeyDown(const QKeyEvent& key) {
    if (!IsEnter(key)) return false;
    ListBox1DblClick();
    return true;
}

void MainForm::Open1Click() {
    ShowStatus(kStatusOk);
    if (const auto path = AskDataFile(this, platform::FileDialogRequest::Kind::Open)) {
        OpenDataFile(*path, history_);
        ShowHistory(HistoryChange::Replaced());
    }
    RefreshAllGrids();
}

void MainForm::Merge1Click() {
    ShowStatus(kStatusOk);
    if (const auto path = AskDataFile(this, platform::FileDialogRequest::Kind::Open)) MergeDataFile(*path);
    RefreshAllGrids();
}

// Before replacing a file that another program wrote since, as the exit saves do.
void MainForm::Save1Click() {
    if (std::string refusal;
        DataFileChangedOnDisk() && !MayReplaceChangedFile(CurrentDataFile, AskBeforeReplacing(), refusal)) {
        return;
    }
    static_cast<void>(SaveCurrentDataFile());  // the status line says how it went
}

void MainForm::SaveAs1Click() {
    if (const auto path = AskDataFile(this, platform::FileDialogRequest::Kind::Save)) {
        static_cast<void>(SaveDataFileAs(*path));  // the status line says how it went
    }
    RefreshAllGrids();
}

void MainForm::Openhistory1Click() {
    if (LoadHistoryFile(history_)) ShowStatus(kHistoryLoadingError);
    ShowHistory(HistoryChange::Replaced());
}

void MainForm::Savehistory1Click() {
    if (std::string refusal;
        HistoryFileChangedOnDisk(history_) && !MayReplaceChangedFile(kHistoryFile, AskBeforeReplacing(), refusal)) {
        return;
    }
    if (SaveHistoryCommand(history_)) ShowStatus(kHistorySavingError);
}

void MainForm::Clearhistory1Click() {
    ClearHistory(history_);
    ShowHistory(HistoryChange::Replaced());
}

void MainForm::Close1Click() {
    CloseAll(history_);
    ShowHistory(HistoryChange::Replaced());
    // The system variables have not changed, so their window is left alone.
    varform->RefreshGrid();
    funcform->RefreshGrid();
}

void MainForm::Exit1Click() { close(); }

void MainForm::Variables1Click() {
    // A checkable item has already flipped its mark when it is chosen.
    SetSideWindowShown(menu_.Variables1, varform, menu_.Variables1->isChecked());
}

void MainForm::Functions1Click() { SetSideWindowShown(menu_.Functions1, funcform, menu_.Functions1->isChecked()); }

void MainForm::SystemVars1Click() { SetSideWindowShown(menu_.SystemVars1, sysvarform, menu_.SystemVars1->isChecked()); }

void MainForm::Plot1Click() { OpenPlot(funcform->CurrentName()); }

void MainForm::OpenPlot(const QString& name) {
    if (!plotform) {
        plotform = new PlotForm(settings_);
        plotform->SetOwner(this);
        // Where it was at the end of the last run, on the screen as it is now.
        if (std::optional<PlotPlace> place = LoadPlotPlace(kPlotPlaceFile)) {
            const WindowBounds stored = place->bounds;
            CheckSideWindowBounds(place->bounds, CurrentScreen());
            place->bounds = FitOnScreen(*plotform, place->bounds, stored);
            plotform->ApplyPlace(*place);
        } else {
            FitOnScreen(*plotform);
        }
        connect(plotform, &PlotForm::TakeToCommandLine, this, [this](const QString& text) {
            // Into the command text at the cursor, as if typed there.
            QLineEdit* edit = widgets_.CBox1->lineEdit();
            edit->insert(text);
            activateWindow();
            widgets_.CBox1->setFocus();
        });
        connect(plotform, &PlotForm::StoreAsVariable, this, [](const QString& shown, long double value) {
            platform::RunCommand([&] { OpenVariableDialogWithValue(*varform, shown, value); });
        });
    }
    plotform->show();
    plotform->raise();
    plotform->activateWindow();
    // The keys then move the plot at once; without a function, the formula is typed first.
    if (!name.isEmpty() && plotform->AddFunction(name)) {
        plotform->Widgets().plot->setFocus();
    } else {
        plotform->Widgets().formula->setFocus();
    }
}

void MainForm::ShowAll1Click() {
    SetSideWindowShown(menu_.Functions1, funcform, true);
    SetSideWindowShown(menu_.SystemVars1, sysvarform, true);
    SetSideWindowShown(menu_.Variables1, varform, true);
}

void MainForm::HideAll1Click() {
    SetSideWindowShown(menu_.Functions1, funcform, false);
    SetSideWindowShown(menu_.SystemVars1, sysvarform, false);
    SetSideWindowShown(menu_.Variables1, varform, false);
}

void MainForm::OriginalSize1Click() {
    if (plotform) plotform->ApplyPlace({kPlotWindowDesign, std::nullopt});
    SettingsFileData layout;
    if (LoadSettingsFile(kLayoutFile, SettingsSource::kLayout, CurrentScreen(), layout)) {
        ShowStatus("Can't open file '" + kLayoutFile + "'");
        return;
    }
    ApplyWindowLayout(layout);
}

void MainForm::metrClick(int index) {
    SetAngleUnit(index);
    settings_.angleUnit = index;
    if (plotform) plotform->ValuesChanged();
}

void MainForm::opt1Click() { ShowOptions(OptionForm::kGeneralPage); }

void MainForm::History1Click() { ShowOptions(OptionForm::kHistoryPage); }

// The font follows the dialog whether it was closed with OK or Cancel.
void MainForm::ShowOptions(int page) {
    // Built on first use: nothing reads it before, and start-up is quicker without it.
    if (!optionform) optionform = new OptionForm(settings_, this);
    optionform->ShowOptions(page);
    ApplyFontStyle();
}

void MainForm::Contents1Click() {
    if (!platform::ShowHelp(platform::kMainWindowTopic)) ShowStatus(kHelpMissing);
}

// The box lives on the stack, so ShowModal must not return before the box is closed. It is
// destroyed ahead of its parent, which therefore never deletes it.
void MainForm::About1Click() {
    AboutBox box(this);
    platform::ShowModal(box);
}

// Menu marks and windows change together here; showing a window by another path would leave its
// mark wrong.
void MainForm::SetSideWindowShown(QAction* item, SideWindow* window, bool shown) {
    item->setChecked(shown);
    window->setVisible(shown);
}

OverwriteQuestion MainForm::AskBeforeReplacing() {
    return [this](const std::string& path) {
        const QString text = QStringLiteral(
                                 "Another program has changed '%1' since this calculator loaded or saved it.\n\n"
                                 "Replace it with what this calculator holds, or keep the other program's file?")
                                 .arg(QString::fromStdString(path));
        return platform::AskQuestion(this, text, QStringLiteral("&Replace"), QStringLiteral("&Keep"));
    };
}

void MainForm::RefreshAllGrids() {
    varform->RefreshGrid();
    funcform->RefreshGrid();
    sysvarform->RefreshGrid();
}

}  // namespace vorbex
