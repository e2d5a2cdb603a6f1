// Start-up and shutdown: the windows made and shown, the settings applied and
// saved, the saves at exit, and the session's signals.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/filestore.h"
#include "engine/engine.h"
#include "mainwindow/emblem.h"
#include "options/optionform.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/signals.h"
#include "platform/widgets.h"
#include "plotwindow/plotform.h"
#include "session/filecommands.h"
#include "session/samefolder.h"
#include "settings/plotplace.h"
#include "tables/datafile.h"
#include "tablewindows/funcform.h"
#include "tablewindows/sysvarform.h"
#include "tablewindows/varform.h"

namespace vorbex {

MainForm* Form1 = nullptr;
VarForm* varform = nullptr;
SysVarForm* sysvarform = nullptr;
FuncForm* funcform = nullptr;
OptionForm* optionform = nullptr;
PlotForm* plotform = nullptr;

namespace {

WindowBounds BoundsOf(const platform::Form& window) {
    const QRect outer = window.OuterBounds();
    return {outer.x(), outer.y(), outer.width(), outer.height()};
}

}  // namespace

ScreenSize CurrentScreen() {
    const QSize screen = platform::ScreenSize();
    return {screen.width(), screen.height()};
}

void MainForm::ApplyStartupSettings() {
    // A missing or damaged file leaves the defaults and the design layout.
    SettingsFileData stored;
    std::string bytes;
    if (ReadWholeFile(kSettingsFile, bytes, kSettingsFileCap) ||
        ParseSettingsFile(bytes, SettingsSource::kSettings, CurrentScreen(), stored)) {
        FitOnScreen(*this);
    } else {
        ApplyWindowLayout(stored);
        settings_ = stored.settings;
        settingsAtStart_ = std::move(bytes);
    }
    // Before the checks: a damaged bold-font value leaves the fonts as they are.
    ApplyFontStyle();
    CheckStartupSettings(settings_);
    widgets_.metr->SetItemIndex(settings_.angleUnit);
    SetAngleUnit(settings_.angleUnit);
}

void MainForm::LoadStartupHistory() {
    if (settings_.autoLoadHistory != 1) {
        // The exit save then replaces the file as it is now, unless another program writes it.
        StampHistoryFile(history_);
        return;
    }
    const FileProblem failed = LoadHistoryFile(history_);
    // At a first start the history file is only not made yet.
    if (firstStart_)
        ShowStatus("");
    else if (failed)
        ShowStatus(kHistoryStartupError);
    ShowHistory(HistoryChange::Replaced());
}

void MainForm::ApplyFontStyle() {
    if (settings_.boldFont != 0 && settings_.boldFont != 1) return;
    const QFont font = platform::DesignFont(settings_.boldFont == 1);
    for (platform::Form* window :
         std::initializer_list<platform::Form*>{this, varform, sysvarform, funcform, plotform}) {
        if (window) window->setFont(font);
    }
}

std::string MainForm::FormDestroy() {
    std::string unsaved;
    const auto note = [&unsaved](const std::string& line) {
        if (!line.empty()) unsaved.append(line).push_back('\n');
    };
    // After a log-out nobody may be there to answer: another program's file is kept.
    OverwriteQuestion ask;
    if (!EndedBySession()) ask = AskBeforeReplacing();
    if (settings_.autoSaveHistory == 1) note(SaveHistoryAtEnd(history_, ask));
    if (settings_.autoSaveData == 1) note(SaveDataFileAtEnd(ask));
    if (const FileProblem problem = SaveSettingsFile()) note(NotSavedText(kSettingsFile, FileProblemText(problem)));
    // Only a window that was opened has a place to keep; the file stays as it is otherwise.
    if (plotform) {
        PlotPlace place = plotform->Place();
        place.bounds = SavedBounds(*plotform, place.bounds);
        if (const FileProblem problem = SavePlotPlace(kPlotPlaceFile, place))
            note(NotSavedText(kPlotPlaceFile, FileProblemText(problem)));
    }
    return unsaved;
}

FileProblem MainForm::SaveSettingsFile() {
    SettingsFileData stored = StoredLayout();
    stored.settings = settings_;
    const std::string bytes = EncodeSettingsFile(stored);
    // A run that changed nothing leaves what another instance may have written since.
    if (!settingsAtStart_.empty() && bytes == settingsAtStart_) return 0;
    return WriteFileAtomically(kSettingsFile, bytes);
}

SettingsFileData MainForm::StoredLayout() const {
    SettingsFileData layout;
    layout.mainWindow = SavedBounds(*this, BoundsOf(*this));
    layout.variables = varform->WindowLayout();
    layout.variables.bounds = SavedBounds(*varform, layout.variables.bounds);
    layout.systemVariables = sysvarform->WindowLayout();
    layout.systemVariables.bounds = SavedBounds(*sysvarform, BoundsOf(*sysvarform));
    layout.functions = funcform->WindowLayout();
    layout.functions.bounds = SavedBounds(*funcform, BoundsOf(*funcform));
    return layout;
}

WindowBounds MainForm::FitOnScreen(const platform::Form& window, const WindowBounds& given,
                                   const WindowBounds& stored) {
    const QRect area = platform::AvailableArea(QRect(given.left, given.top, given.width, given.height));
    const WindowBounds fitted = vorbex::FitOnScreen(given, {area.x(), area.y(), area.width(), area.height()});
    fittedPlaces_[&window] = {stored, fitted};
    return fitted;
}

void MainForm::FitOnScreen(platform::Form& window) {
    const WindowBounds given = BoundsOf(window);
    const WindowBounds fitted = FitOnScreen(window, given, given);
    if (fitted != given) window.SetOuterBounds(fitted.left, fitted.top, fitted.width, fitted.height);
}

WindowBounds MainForm::SavedBounds(const platform::Form& window, const WindowBounds& now) const {
    const auto place = fittedPlaces_.find(&window);
    return place == fittedPlaces_.end() ? now : BoundsToSave(place->second, now);
}

void MainForm::ApplyWindowLayout(const SettingsFileData& layout) {
    const WindowBounds& main = layout.mainWindow;
    const WindowBounds fitted = FitOnScreen(*this, main, main);
    SetOuterBounds(fitted.left, fitted.top, fitted.width, fitted.height);
    if (varform) {
        ApplySideWindowLayout(layout);
    } else {
        startupLayout_ = layout;
    }
}

void MainForm::ApplySideWindowLayout(const SettingsFileData& layout) {
    const ScreenSize screen = CurrentScreen();
    for (auto [window, side] : {std::pair{static_cast<SideWindow*>(varform), layout.variables},
                                std::pair{static_cast<SideWindow*>(sysvarform), layout.systemVariables},
                                std::pair{static_cast<SideWindow*>(funcform), layout.functions}}) {
        // The Variables window records the bounds it is given: they are its place until the user moves it.
        const WindowBounds stored = side.bounds;
        CheckSideWindowBounds(side.bounds, screen);
        side.bounds = FitOnScreen(*window, side.bounds, stored);
        window->ApplyLayout(side);
    }
}

namespace {

bool endedBySession = false;
// Held while the program runs, so that another one started in the same folder can say so.
FolderClaim folderClaim;

constexpr const char* kSharedFolderText =
    "Another Vorbex Calculator is already working in this folder, on the same files. Before either replaces a "
    "file that the other has saved, it asks you.";

}  // namespace

void StartUp() {
    endedBySession = false;
    const QString programFolder = QCoreApplication::applicationDirPath();
    platform::SetHelpFile(
        QString::fromLatin1(kHelpFile),
        {programFolder, programFolder + QStringLiteral("/" VORBEX_SHARE_FROM_BIN), QStringLiteral(VORBEX_SHARE_DIR)});
    QApplication::setWindowIcon(EmblemIcon());
    const bool sharedFolder = folderClaim.Take();
    Form1 = new MainForm();
    platform::InstallHelpKey(Form1, [] { ShowStatus(kHelpMissing); });
    Form1->ApplyStartupSettings();
    // The frame is known only once the window is shown; the outer bounds are meant with it.
    const QRect bounds = Form1->OuterBounds();
    Form1->show();
    Form1->SetOuterBounds(bounds);
    Form1->ApplySizeLimits();
    Form1->activateWindow();
    Form1->Widgets().CBox1->setFocus();
    // While the window manager maps the window: the lines are in the lists before the first paint.
    Form1->LoadStartupHistory();
    // Built while the window manager maps the main window, and before any event can reach them.
    const Settings& settings = Form1->CurrentSettings();
    varform = new VarForm(settings);
    sysvarform = new SysVarForm(settings);
    funcform = new FuncForm(settings);
    Form1->AttachSideWindows();
    // Once the main window is on the screen: it appears sooner, and they are mapped as its own.
    Form1->WhenOnScreen([sharedFolder] {
        varform->show();
        // The other two once the first is framed: they are mapped in the frame it got, which the
        // window manager may not have announced (metacity's tool windows).
        varform->WhenOnScreen([sharedFolder] {
            sysvarform->show();
            funcform->show();
            if (sharedFolder) platform::ShowNoticeBox(Form1, QString::fromLatin1(kSharedFolderText));
            // A window manager may give the focus to the newest window; the user types into the main one.
            Form1->activateWindow();
        });
    });
}

void EndOnSessionSignals() {
    const auto end = [] {
        endedBySession = true;
        if (Form1) Form1->Exit1Click();
    };
    platform::DeliverSignals({SIGTERM, SIGHUP, SIGINT}, [end](int) { end(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, end, Qt::DirectConnection);
    // The toolkit ends the program when the display goes; File > Exit's saves come first,
    // with the windows' places as last seen and nobody to answer.
    platform::WhenDisplayLost([] {
        endedBySession = true;
        if (Form1) std::fputs(Form1->FormDestroy().c_str(), stderr);
    });
}

bool EndedBySession() { return endedBySession; }

int ShutDown() {
    platform::WhenDisplayLost(nullptr);  // the saves are made here from now on
    if (!Form1) return 0;
    const std::string unsaved = Form1->FormDestroy();
    if (!unsaved.empty()) {
        std::fputs(unsaved.c_str(), stderr);
        if (!endedBySession) {
            std::string text = unsaved;
            text.pop_back();
            platform::ShowErrorBox(Form1, QString::fromStdString(text));
        }
    }
    delete plotform;
    plotform = nullptr;
    delete optionform;
    optionform = nullptr;
    delete funcform;
    funcform = nullptr;
    delete sysvarform;
    sysvarform = nullptr;
    delete varform;
    varform = nullptr;
    delete Form1;
    Form1 = nullptr;
    folderClaim.Release();
    return unsaved.empty() ? 0 : 1;
}

}  // namespace vorbex
